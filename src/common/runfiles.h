// The run's files, each once: the record of Names.dat that names it and the
// unit by which every routine addresses it.
#pragma once

namespace korva {

// One row a file: name, Names.dat record, unit, what the file is. The record
// constants (namesdat::, common/filenames.h) and the unit constants (unit::,
// common/unitnumbers.h) are both made from this list.
#define KORVA_RUN_FILES(ROW)                                   \
  ROW(INPUT, 5, 15)     /* input data file */                  \
  ROW(ECHO, 6, 32)      /* output echo file */                 \
  ROW(RESULTS, 7, 16)   /* output results file */              \
  ROW(SUMMARY, 8, 18)   /* output summary file */              \
  ROW(PLOT, 9, 17)      /* plot output file */                 \
  ROW(RUNTIME, 10, 10)  /* runtime file */                     \
  ROW(STATUS, 11, 19)   /* status file */                      \
  ROW(REPORT2, 12, 14)  /* second report file */               \
  ROW(PROGRESS, 13, 21) /* progress file */                    \
  ROW(CRVLST, 14, 20)   /* curve listing file */               \
  ROW(FLEXSCR, 15, 11)  /* flexibility scratch file */         \
  ROW(ESTSCR, 16, 12)   /* estimation scratch file */          \
  ROW(TMPTAB, 17, 13)   /* temporary table file */             \
  ROW(STOPREQ, 18, 22)  /* stop-request file */                \
  ROW(EQSTIFF, 19, 23)  /* equivalent stiffness file */        \
  ROW(KMATRIX, 20, 24)  /* stiffness matrix file */            \
  ROW(PWARN, 21, 25)    /* pile warnings file */               \
  ROW(DEBUG, 22, 26)    /* debug trace file */                 \
  ROW(AXDIST, 23, 27)   /* axial distribution file */          \
  ROW(EXPORT, 24, 28)   /* curve export file */                \
  ROW(POINTS, 25, 29)   /* points file */                      \
  ROW(SUMLINES, 26, 30) /* summary lines file */               \
  ROW(MPHITXT, 27, 33)  /* moment-curvature text file */       \
  ROW(TZGEN, 28, 34)    /* generated t-z curve file */

// Records of Names.dat that name the run's files, by the file they name.
namespace namesdat {
#define KORVA_RECORD_OF(name, record, unit_number) inline constexpr int name = record;
KORVA_RUN_FILES(KORVA_RECORD_OF)
#undef KORVA_RECORD_OF
}  // namespace namesdat

// Units of the run's files (the channel numbers by which every routine
// addresses them), by the file they address.
namespace unit {
#define KORVA_UNIT_OF(name, record, unit_number) inline constexpr int name = unit_number;
KORVA_RUN_FILES(KORVA_UNIT_OF)
#undef KORVA_UNIT_OF
}  // namespace unit

}  // namespace korva
