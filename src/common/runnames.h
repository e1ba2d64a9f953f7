// Names.dat as the run reads it, and the checks of the run's file names as
// the operating system will open them. The engine refuses a run whose names
// clash; the runner reads Names.dat through the same routine and uses the
// same checks before it touches a file that Names.dat names, so that both
// see one set of names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/filenames.h"

namespace korva {

// Reads the 28 records of the run-file list `path` on the unit of
// Names.dat, with their fixed widths: record 1 into the version text (12
// characters), records 2 to 4 read past, records 5 to 28 into the name cells,
// each cut at 256 characters and used without its trailing blanks. A missing
// file is not created. Returns "" or the line that says what is wrong (a
// missing file, a missing or unreadable record); the names read before the
// fault stay in `names`.
std::string read_run_names(const std::string& path, FILNAM_T& names);

// Tries the stop-request file `name` as the polls open it (a missing file is
// created empty): 0 when a stop request can be made through it, else why not
// (a status of the unit table: a link loop, a missing folder, a device or a
// directory, a file the run may not open).
int check_stop_request_file(const std::string& name);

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
//   fort.9, fort2, fort3, fort4) in the working directory;
// - a file that the run writes from its start (the echo, results, summary,
//   runtime, status, second report and progress files), or the
//   stop-request file, that may be a plate file of a load case or
//   combination (possible_plate_case_file): these are written before the run
//   has read which plate files its input solves, and such a name may be the
//   user's edit of a plate model.
// Files are compared by identity: a name of another spelling, a link, or a
// second (hard) link to a file that stands there is that file. The other
// names that may be plate files of the cases are checked once the input
// says which the run solves (plate_file_problems).
std::vector<std::string> run_name_problems(const std::string* name);

// The files of the flexible cap's plate solution of one load case or
// combination: flexcap-caseN or flexcap-combN with one of these extensions
// (the keyword model, the model, the report, the results, the log, and the
// record of the model file's writer).
inline constexpr const char* PLATE_CASE_EXTENSIONS[] = {".key", ".dat", ".rep", ".res", ".log", ".origin"};
std::string plate_case_file(bool combination, int32_t number, std::string_view ext);

// The plate file of a load case or combination that `name`, taken as the
// operating system opens it, may be: its own name when it is one by the
// name a flexible-cap run gives it (N from 1 to the tables' extent, as the
// run writes it), or the file of such a name in the working directory that
// it is by identity; "" when it is none.
std::string possible_plate_case_file(const std::string& name);

// The problems of the names of Names.dat records 5 to 28 that are, by
// identity, one of `plate_files` (the plate files that this run writes or
// reads), one line each.
std::vector<std::string> plate_file_problems(const std::string* name, const std::vector<std::string>& plate_files);

}  // namespace korva
