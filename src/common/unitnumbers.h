// Unit numbers of the run's files.
#pragma once

#include "common/runfiles.h"

namespace korva {

// Units of the run's files: common/runfiles.h, beside their Names.dat
// records. Below, the units of files that Names.dat does not name.
namespace unit {
inline constexpr int NAMES = 31;       // Names.dat
// Files of the flexible cap's plate solution (names of their own).
inline constexpr int PLLIST = 40;      // kslab.dat, the plate solver's file list
inline constexpr int PLKEYW = 41;      // keyword model file
inline constexpr int PLMODEL = 42;     // plate model file
inline constexpr int PLREP = 43;       // plate report file
inline constexpr int PLRES = 44;       // plate results file
inline constexpr int PLLOG = 45;       // plate log file
inline constexpr int PLSCR2 = 46;      // eliminated equations of the frontal solver
inline constexpr int PLSCR3 = 47;      // element records for the stress report
inline constexpr int PLSCR4 = 48;      // third scratch file (stays empty)
inline constexpr int PLTRACE = 49;     // plate trace file, open until the end of the run
inline constexpr int PLRECD = 50;      // record of the plate model file's writer
}  // namespace unit

}  // namespace korva
