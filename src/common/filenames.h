// The names of the run's files, as Names.dat gives them.
#pragma once

#include <string>

#include "common/runfiles.h"

namespace korva {

// File names of the run, from Names.dat: the version text (record 1) and the
// names of records 5 to 28, without their trailing blanks.
struct FILNAM_T {
  static constexpr int FIRST = 5;
  static constexpr int LAST = 28;
  std::string VERSION;             // 12 characters, as read (blank-padded)
  std::string NAME[LAST + 1];      // NAME[5] .. NAME[28]
  const std::string& FNPROG() const { return NAME[namesdat::PROGRESS]; }  // progress file
  const std::string& FNSTOP() const { return NAME[namesdat::STOPREQ]; }  // stop-request file
};
extern FILNAM_T FILNAM;

}  // namespace korva
