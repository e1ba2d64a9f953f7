// Run-control cells: the file names of the run, the timing and thread cells,
// the run switches, and the detail text of an engine error. They are reset
// at the start of every run, so that two runs in one process write the same
// files.
#pragma once

#include <cstdint>
#include <string>

namespace korva {

// Units of the run's files (the channel numbers by which every routine
// addresses them).
namespace unit {
inline constexpr int RUNTIME = 10;     // runtime file
inline constexpr int FLEXSCR = 11;     // flexibility scratch file
inline constexpr int ESTSCR = 12;      // estimation scratch file
inline constexpr int TMPTAB = 13;      // temporary table file
inline constexpr int REPORT2 = 14;     // second report file
inline constexpr int INPUT = 15;       // input data file
inline constexpr int RESULTS = 16;     // output results file
inline constexpr int PLOT = 17;        // plot output file
inline constexpr int SUMMARY = 18;     // output summary file
inline constexpr int STATUS = 19;      // status file
inline constexpr int CRVLST = 20;      // curve listing file
inline constexpr int PROGRESS = 21;    // progress file
inline constexpr int STOPREQ = 22;     // stop-request file
inline constexpr int EQSTIFF = 23;     // equivalent stiffness file
inline constexpr int KMATRIX = 24;     // stiffness matrix file
inline constexpr int PWARN = 25;       // pile warnings file
inline constexpr int DEBUG = 26;       // debug trace file
inline constexpr int AXDIST = 27;      // axial distribution file
inline constexpr int EXPORT = 28;      // curve export file
inline constexpr int POINTS = 29;      // points file
inline constexpr int SUMLINES = 30;    // summary lines file
inline constexpr int NAMES = 31;       // Names.dat
inline constexpr int ECHO = 32;        // output echo file
inline constexpr int MPHITXT = 33;     // moment-curvature text file
inline constexpr int TZGEN = 34;       // generated t-z curve file
}  // namespace unit

// File names of the run, from Names.dat: the version text (record 1) and the
// names of records 5 to 28, without their trailing blanks.
struct FILNAM_T {
  static constexpr int FIRST = 5;
  static constexpr int LAST = 28;
  std::string VERSION;             // 12 characters, as read (blank-padded)
  std::string NAME[LAST + 1];      // NAME[5] .. NAME[28]
  const std::string& FNPROG() const { return NAME[13]; }  // progress file
  const std::string& FNSTOP() const { return NAME[18]; }  // stop-request file
};
extern FILNAM_T FILNAM;

// Timing and thread cells of the run (seconds of the wall clock).
struct RUNTIM_T {
  double TELAPS = 0.0;   // clock at the start; at the end, the elapsed time of the run
  double TACCUM = 0.0;   // run time accounted for by the per-case timing blocks
  double TPARAL = 0.0;   // wall time in the parallel solution regions
  double TPRINT = 0.0;   // wall time in the results writers
  double TSERIAL = 0.0;  // serial time of the last case
  double TCASE = 0.0;    // time of the case or combination just finished
  int32_t NPROC = 1;     // maximum thread count of the parallel run time
  int32_t NTHUSD = 1;    // largest thread count set since the last reset
  int32_t NTHRUN = 1;    // largest thread count set in the run
};
extern RUNTIM_T RUNTIM;

// Run switches.
struct RUNCTL_T {
  int32_t METHOD = 2;   // solver method switch
  int32_t ITRMOD = 1;   // pile transformation mode switch
  int32_t IPYPRT = 0;   // p-y curve printing mode (control item 12)
  int32_t IPRINT = 0;   // pass word of the pile analyses
  // Lines that name what failed (file, section, record, value expected),
  // written by the end-of-run report under the message of an engine code.
  std::string ERRDET;
};
extern RUNCTL_T RUNCTL;

// Adds a line to the detail of the run's error (each line is printed as it
// stands, after four blanks).
void add_error_detail(const std::string& line);

// Puts every run-control cell back to its state before a run.
void reset_run_control();

}  // namespace korva
