// Unit numbers of the run's files.
#pragma once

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
}  // namespace unit

}  // namespace korva
