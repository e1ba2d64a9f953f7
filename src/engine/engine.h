// Routines of the run driver that other folders call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korva {

// ---- creation and release of the run-wide tables (tables.cpp) ----

// Creates every run-wide table (common/runtables.h), each one zero: the
// result and input-set tables (ALLOCRES), then the model tables (ALLOCMOD),
// then the node-layer and curve tables (ALLOCCRV), then the large input
// tables of the moment-curvature and curve sets. Each creation stores its
// status in `status`; the first non-zero status stops the creation, every
// table created so far is released again, and `status` keeps the positive
// allocation status.
void ALLOCALL(int32_t& status);

// Releases every run-wide table: the large input tables, those of ALLOCCRV,
// then ALLOCMOD, then ALLOCRES. Each release stores its status in `status` and the first
// non-zero one stops the release, so `status` is 0 after a complete release
// whatever it held before.
void FREEALL(int32_t& status);

// ---- the run (entry.cpp, rundrv.cpp) ----

// Runs one analysis in the working directory: creates the tables, opens the
// run's files, reads, converts and echoes the input, analyses the load cases
// and combinations, writes the end-of-run report and releases the tables.
// `status` receives the outcome: 0 completed, 4 stopped by the user, an error
// code otherwise, or the positive allocation status when the tables cannot
// be created.
void RUNDRV(int32_t& status);

// ---- run files (runfiles.cpp) ----

// Reads Names.dat, opens the report files of the run, writes the first
// progress line and polls the stop-request file once (status 4 on a stop).
void OPENFILES(int32_t& status);

// Once the input is read: refuses (status 40) a Names.dat name that is, by
// identity, one of `plate_files` (the plate files of the cases this run
// solves on a flexible cap), and empties the names that the start left as
// they were because they may be plate files of a case.
void CHECKPLATENAMES(const std::vector<std::string>& plate_files, int32_t& status);
// At the end of the run's phases: a file of the run that may be a plate file
// of a case (the run left it as it was until its input was read) and that
// the run created at its start and never wrote is removed, so that a run
// refused or ended before writing it leaves no empty file that a later
// flexible-cap run would take for the user's plate model.
void discard_unwritten_plate_names();

// ---- end of the run (endrun.cpp) ----

// Writes the stop message to the results and summary files after a stop,
// copies the summary lines into the output summary file, closes the report
// files, then writes the status message, the execution time and thread use
// to the runtime file and closes it. A file of the run that was not written
// completely turns a completed or stopped run into status 52 (an earlier
// error keeps its status) and is named; the message goes to standard error
// too when the runtime file cannot carry it or a file failed.
void ENDRUN(int32_t& status);

// The message lines of a run status code, as the runtime file shows them
// (each line is one free-form record).
std::vector<std::string> status_message(int32_t code);

}  // namespace korva
