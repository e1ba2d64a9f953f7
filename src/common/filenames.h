// The names of the run's files, as Names.dat gives them.
#pragma once

#include <string>

namespace korva {

// Records of Names.dat that name the run's files, by the file they name
// (the unit of each file bears the same name in common/unitnumbers.h).
namespace namesdat {
inline constexpr int INPUT = 5;      // input data file
inline constexpr int ECHO = 6;       // output echo file
inline constexpr int RESULTS = 7;    // output results file
inline constexpr int SUMMARY = 8;    // output summary file
inline constexpr int PLOT = 9;       // plot output file
inline constexpr int RUNTIME = 10;   // runtime file
inline constexpr int STATUS = 11;    // status file
inline constexpr int REPORT2 = 12;   // second report file
inline constexpr int PROGRESS = 13;  // progress file
inline constexpr int CRVLST = 14;    // curve listing file
inline constexpr int FLEXSCR = 15;   // flexibility scratch file
inline constexpr int ESTSCR = 16;    // estimation scratch file
inline constexpr int TMPTAB = 17;    // temporary table file
inline constexpr int STOPREQ = 18;   // stop-request file
inline constexpr int EQSTIFF = 19;   // equivalent stiffness file
inline constexpr int KMATRIX = 20;   // stiffness matrix file
inline constexpr int PWARN = 21;     // pile warnings file
inline constexpr int DEBUG = 22;     // debug trace file
inline constexpr int AXDIST = 23;    // axial distribution file
inline constexpr int EXPORT = 24;    // curve export file
inline constexpr int POINTS = 25;    // points file
inline constexpr int SUMLINES = 26;  // summary lines file
inline constexpr int MPHITXT = 27;   // moment-curvature text file
inline constexpr int TZGEN = 28;     // generated t-z curve file
}  // namespace namesdat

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
