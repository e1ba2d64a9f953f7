// The checks of the run's file names as the operating system will open them.
// The engine refuses a run whose names clash; the runner uses the same
// checks before it touches a file that Names.dat names.
#pragma once

#include <string>
#include <vector>

namespace korva {

// The problems of the names of Names.dat records 5 to 28 (`name[5]` to
// `name[28]`, without trailing blanks; a blank record names no file), one
// line each, none when the run may use them. The names are taken as the
// operating system will open them, from the working directory: a symbolic
// link is followed even when the file it points to does not exist yet, and
// a name that holds a NUL character is refused (the system would open a
// file named by its part before the NUL). Refused:
// - a file the run writes named by two records, or named like the input
//   data file or the moment-curvature text file;
// - the stop-request file named like any other file of the run (the host
//   writes it);
// - a file the run writes, or the stop-request file, that is Names.dat or
//   one of the fixed files of the flexible cap's plate solution (kslab.dat,
//   fort.9, fort2, fort3, fort4 and the plate model files flexcap-caseN.*,
//   flexcap-combN.*), all in the working directory.
std::vector<std::string> run_name_problems(const std::string* name);

}  // namespace korva
