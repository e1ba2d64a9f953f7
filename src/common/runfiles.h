// The run's files, each once: the record of Names.dat that names it and the
// unit by which every routine addresses it.
#pragma once

namespace korva {

// One row a file: name, Names.dat record, unit, the extension the runner
// gives it after the input's base name (none for the input data file itself)
// and what the file is. The record constants (namesdat::), the unit constants
// (unit::) and the runner's list of a run's files are all made from this list.
#define KORVA_RUN_FILES(ROW)                                      \
  ROW(INPUT, 5, 15, "", "input data file")                        \
  ROW(ECHO, 6, 32, ".echo", "output echo file")                   \
  ROW(RESULTS, 7, 16, ".out", "output results file")              \
  ROW(SUMMARY, 8, 18, ".sum", "output summary file")              \
  ROW(PLOT, 9, 17, ".plot", "plot output file")                   \
  ROW(RUNTIME, 10, 10, ".run", "runtime file")                    \
  ROW(STATUS, 11, 19, ".stat", "status file")                     \
  ROW(REPORT2, 12, 14, ".rep2", "second report file")             \
  ROW(PROGRESS, 13, 21, ".prog", "progress file")                 \
  ROW(CRVLST, 14, 20, ".crvl", "curve listing file")              \
  ROW(FLEXSCR, 15, 11, ".flex", "flexibility scratch file")       \
  ROW(ESTSCR, 16, 12, ".est", "estimation scratch file")          \
  ROW(TMPTAB, 17, 13, ".ttab", "temporary table file")            \
  ROW(STOPREQ, 18, 22, ".stop", "stop-request file")              \
  ROW(EQSTIFF, 19, 23, ".eqk", "equivalent stiffness file")       \
  ROW(KMATRIX, 20, 24, ".kmat", "stiffness matrix file")          \
  ROW(PWARN, 21, 25, ".warn", "pile warnings file")               \
  ROW(DEBUG, 22, 26, ".dbg", "debug trace file")                  \
  ROW(AXDIST, 23, 27, ".axd", "axial distribution file")          \
  ROW(EXPORT, 24, 28, ".cexp", "curve export file")               \
  ROW(POINTS, 25, 29, ".pts", "points file")                      \
  ROW(SUMLINES, 26, 30, ".suml", "summary lines file")            \
  ROW(MPHITXT, 27, 33, ".mphi", "moment-curvature text file")     \
  ROW(TZGEN, 28, 34, ".tzc", "generated t-z curve file")

// Records of Names.dat that name the run's files, by the file they name.
namespace namesdat {
#define KORVA_RECORD_OF(name, record, unit_number, ext, what) inline constexpr int name = record;
KORVA_RUN_FILES(KORVA_RECORD_OF)
#undef KORVA_RECORD_OF
}  // namespace namesdat

// Units of the run's files (the channel numbers by which every routine
// addresses them), by the file they address.
namespace unit {
#define KORVA_UNIT_OF(name, record, unit_number, ext, what) inline constexpr int name = unit_number;
KORVA_RUN_FILES(KORVA_UNIT_OF)
#undef KORVA_UNIT_OF
}  // namespace unit

}  // namespace korva
