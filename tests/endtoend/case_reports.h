// Readings of a whole run's reports that the end-to-end tests of the cap's
// iteration share: the status line of its one load case and the cap's
// settlement.
#pragma once

#include <cmath>
#include <string>

#include "testutil.h"

namespace korva::test {

// The status line of the one load case (status file), or "" where none.
inline std::string case_status(const InputRun& run) {
  const auto lines = read_lines(run_file(run.dir, 11));
  for (std::size_t k = lines.size(); k-- > 0;) {
    if (lines[k].find(" ANALYSIS COMPLETED") != std::string::npos ||
        lines[k].find(" SOLUTION AT ") != std::string::npos ||
        lines[k].find(" NO CONVERGENCE") != std::string::npos)
      return lines[k];
  }
  return "";
}

// The vertical displacement of the cap at the origin (second report file,
// internal units), NAN where none is printed.
inline double cap_settlement(const InputRun& run) {
  const auto r2 = read_lines(run_file(run.dir, 12));
  const std::size_t at = find_line(r2, "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  if (at + 1 >= r2.size()) return NAN;
  const auto v = numbers(r2[at + 1]);
  return v.empty() ? NAN : v[0];
}

}  // namespace korva::test
