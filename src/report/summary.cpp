// The three-dimensional summary tables: one row per pile read back from the
// temporary table file, and the minimum and maximum of every column with
// the pile at which it occurs, on the output summary file; the titles,
// headings and minimum and maximum rows also on the summary lines file.
#include <span>
#include <string>

#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/numeric.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "report/report.h"

namespace korva {

namespace {

// A record ends after its last transmitted character: no heading ends in
// blanks of its own.
const Format FMT_GLOBAL_AXES(
    "(/,/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,'---------------------------------------',/)");
const Format FMT_PILE_AXES(
    "(/,/,7X,'THE PILE COORDINATE SYSTEM (LOCAL AXES)',/,7X,'---------------------------------------',/)");
const Format FMT_EFFECTS("(/,7X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')");

const Format FMT_DISP_TITLE("(7X,'* PILE TOP DISPLACEMENTS *')");
const Format FMT_REACT_TITLE("(/,7X,'* PILE TOP REACTIONS *')");
const Format FMT_DISP_GLOBAL_LINES("(/,7X,'* PILE TOP DISPLACEMENTS, GLOBAL *')");
const Format FMT_REACT_GLOBAL_LINES("(/,7X,'* PILE TOP REACTIONS, GLOBAL *')");
const Format FMT_DISP_LOCAL_LINES("(/,7X,'* PILE TOP DISPLACEMENTS, LOCAL *')");
const Format FMT_REACT_LOCAL_LINES("(/,7X,'* PILE TOP REACTIONS, LOCAL *')");
const Format FMT_MIN_TITLE("(/,7X,'* MINIMUM VALUES AND LOCATIONS *')");
const Format FMT_MAX_TITLE("(/,7X,'* MAXIMUM VALUES AND LOCATIONS *')");

// Column headings: D displacements (structure axes upper case, pile axes
// lower case), F reactions in structure axes, L in pile axes, S the stress;
// the summary lines form has blanks for the row label and the first stars.
const Format FMT_D_GLOBAL(
    "(/,5X,' PILE GROUP  ',' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'DISP. Z,',A2,3X,'ROT. X,',A3,3X,"
    "'ROT. Y,',A3,3X,'ROT. Z,',A3,/,6X,'**********',6(2X,'***********'))");
const Format FMT_D_GLOBAL_LINES(
    "(5X,'             ',' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'DISP. Z,',A2,3X,'ROT. X,',A3,3X,"
    "'ROT. Y,',A3,3X,'ROT. Z,',A3,/,6X,'          ',6(2X,'***********'))");
const Format FMT_D_LOCAL(
    "(/,5X,' PILE GROUP  ',' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,3X,'ROT. x,',A3,3X,"
    "'ROT. y,',A3,3X,'ROT. z,',A3,/,6X,'**********',6(2X,'***********'))");
const Format FMT_D_LOCAL_LINES(
    "(5X,'             ',' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,3X,'ROT. x,',A3,3X,"
    "'ROT. y,',A3,3X,'ROT. z,',A3,/,6X,'          ',6(2X,'***********'))");
const Format FMT_F(
    "(/,5X,' PILE GROUP  ',' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'FOR. Z,',A3,1X,'MOM X,',A3,A1,A2,1X,"
    "'MOM Y,',A3,A1,A2,1X,'MOM Z,',A3,A1,A2,/,6X,'**********',6(2X,'***********'))");
const Format FMT_F_LINES(
    "(5X,'             ',' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'FOR. Z,',A3,1X,'MOM X,',A3,A1,A2,1X,"
    "'MOM Y,',A3,A1,A2,1X,'MOM Z,',A3,A1,A2,/,6X,'          ',6(2X,'***********'))");
const Format FMT_L(
    "(/,5X,' PILE GROUP ','  AXIAL,',A3,4X,'LAT. y,',A3,3X,'LAT. z,',A3,1X,'MOM x,',A3,A1,A2,1X,"
    "'MOM y,',A3,A1,A2,1X,'MOM z,',A3,A1,A2,/,6X,'**********',6(2X,'***********'))");
const Format FMT_L_LINES(
    "(5X,'            ','  AXIAL,',A3,4X,'LAT. y,',A3,3X,'LAT. z,',A3,1X,'MOM x,',A3,A1,A2,1X,"
    "'MOM y,',A3,A1,A2,1X,'MOM z,',A3,A1,A2,/,6X,'          ',6(2X,'***********'))");
const Format FMT_S(
    "(/,5X,' PILE GROUP ',2X,'STRESS,',A3,A1,A2,A2,A1,/,6X,'**********',2X,'****************')");

// Two dimensions. Every row and heading of the two-dimensional summary and
// pushover step tables ends with the blanks that its layout gives after its
// last field, written as text (an X edit at the end of a record writes
// nothing): the displacement headings end in 2 blanks, each value of the
// MINIMUM and MAXIMUM rows is followed by 2 blanks (and the row by the one
// blank of OUTEOL), and each pile of the "  Pile G. " rows by 7 blanks, the
// last one included. The two kinds of tables write these rows and headings
// only through top_heading_2d and write_top_extremes_2d below.
//
// Heading lines: the row label (" PILE GROUP ", or blanks on the summary
// lines file) and the columns: displacements (structure axes X, Y, pile axes
// x, y) and reactions with the stress as a fourth column.
const Format FMT_D2_GLOBAL("(6X,A,' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'ROT. Z,',A3,'  ')");
const Format FMT_D2_LOCAL("(6X,A,' DISP. x,',A2,3X,'DISP. y,',A2,3X,'ROT. z,',A3,'  ')");
const Format FMT_F2_GLOBAL(
    "(6X,A,' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'MOM Z,',A3,A1,A2,2X,'STRESS,',A3,A1,A2,A2,A1)");
const Format FMT_F2_LOCAL(
    "(6X,A,'  AXIAL,',A3,3X,'LAT. y,',A3,3X,'MOM z,',A3,A1,A2,2X,'STRESS,',A3,A1,A2,A2,A1)");
// Underlines under the row label (asterisks, or blanks on the summary lines
// file) and the columns.
const Format FMT_D2_UNDERLINE("(7X,A,3(2X,'***********'))");
const Format FMT_F2_UNDERLINE("(7X,A,2(2X,'***********'),2X,'************',2X,'****************')");
const Format FMT_MINIMUM_2D("(7X,'  MINIMUM ',2X,$)");
const Format FMT_MAXIMUM_2D("(7X,'  MAXIMUM ',2X,$)");
// The piles under the values, 13 columns per entry.
const Format FMT_PILES_2D("(7X,'  Pile G. ',2X,4(I6,'       '))");

const Format FMT_MINIMUM("(5X,'  MINIMUM  ',$)");
const Format FMT_MAXIMUM("(5X,'  MAXIMUM  ',$)");
// Up to six piles; the line ends after the last one.
const Format FMT_PILES("(5X,'  Pile N. ',4X,6(I6,:,7X),I7)");
const Format FMT_MIN_ALONG("(6X,'Min.',$)");
const Format FMT_MAX_ALONG("(6X,'Max.',$)");
const Format FMT_PILES_ALONG("(3X,'Pile N.  ',$)");
const Format FMT_DEPTH_LABEL("(5X,A5,$)");

// The headings of a pile-top table (D, F, L or S) in the form of the output
// summary file and, except for the stress, of the summary lines file.
void top_headings(int32_t COORD, int32_t ITEM) {
  const UNITLB_T& u = UNITLB;
  const int S = unit::SUMMARY, SL = unit::SUMLINES;
  const auto L2 = u.ULEN2(), R3 = u.URAD(), F3 = u.UFOUT3(), D1 = u.UDASH();
  if (ITEM == 1) {
    write_formatted(S, FMT_DISP_TITLE);
    write_formatted(S, COORD == 1 ? FMT_D_GLOBAL : FMT_D_LOCAL, L2, L2, L2, R3, R3, R3);
    write_formatted(SL, COORD == 1 ? FMT_DISP_GLOBAL_LINES : FMT_DISP_LOCAL_LINES);
    write_formatted(SL, COORD == 1 ? FMT_D_GLOBAL_LINES : FMT_D_LOCAL_LINES, L2, L2, L2, R3, R3, R3);
  } else if (ITEM == 2) {
    write_formatted(S, FMT_REACT_TITLE);
    write_formatted(S, COORD == 1 ? FMT_F : FMT_L, F3, F3, F3, F3, D1, L2, F3, D1, L2, F3, D1, L2);
    write_formatted(SL, COORD == 1 ? FMT_REACT_GLOBAL_LINES : FMT_REACT_LOCAL_LINES);
    write_formatted(SL, COORD == 1 ? FMT_F_LINES : FMT_L_LINES, F3, F3, F3, F3, D1, L2, F3, D1, L2,
                    F3, D1, L2);
  } else {
    write_formatted(S, FMT_S, F3, u.USLASH(), L2, u.UPOW(), u.USQR());
  }
}

// The "Min." or "Max." row of an along-pile extremes table and its pile row
// on one file.
void along_extreme_rows(int unit_no, bool minimum, const double* v, const int32_t* piles,
                        const PrintSwitches& SW) {
  write_formatted(unit_no, minimum ? FMT_MIN_ALONG : FMT_MAX_ALONG);
  for (int k = 1; k <= NALPQ; ++k) {
    if (SW(k) > 0) OUTREAL(unit_no, 12, 4, v[k - 1]);
  }
  OUTEOL(unit_no);
  write_formatted(unit_no, FMT_PILES_ALONG);
  for (int k = 1; k <= NALPQ; ++k) {
    if (SW(k) <= 0) continue;
    OUTINT(unit_no, 6, piles[k - 1]);
    OUTBLK(unit_no, 6);
  }
  OUTEOL(unit_no);
}

// The headings of a two-dimensional pile-top table on the output summary
// file and the summary lines file.
void top_headings_2d(int32_t COORD, int32_t ITEM) {
  const int S = unit::SUMMARY, SL = unit::SUMLINES;
  const bool global = COORD == 1;
  const Format& underline = ITEM == 1 ? FMT_D2_UNDERLINE : FMT_F2_UNDERLINE;
  write_formatted(S, ITEM == 1 ? FMT_DISP_TITLE : FMT_REACT_TITLE);
  write_record(S);
  top_heading_2d(S, COORD, ITEM, true);
  write_formatted(S, underline, "**********");
  if (ITEM == 1) {
    write_formatted(SL, global ? FMT_DISP_GLOBAL_LINES : FMT_DISP_LOCAL_LINES);
  } else {
    write_formatted(SL, global ? FMT_REACT_GLOBAL_LINES : FMT_REACT_LOCAL_LINES);
  }
  top_heading_2d(SL, COORD, ITEM, false);
  write_formatted(SL, underline, "          ");
}

// The summary tables of a case or envelope, each by `table`: structure
// axes, pile axes (with the stress table of three dimensions), and the
// extremes along the piles.
using SummaryTable = void (*)(int32_t COORD, int32_t ITEM, int32_t NPILE, const PrintSwitches& SW);
void summary_tables(int32_t NPILE, const PrintSwitches& SW, SummaryTable table, bool stress) {
  write_formatted(unit::SUMMARY, FMT_GLOBAL_AXES);
  table(1, 1, NPILE, SW);
  table(1, 2, NPILE, SW);
  write_formatted(unit::SUMMARY, FMT_PILE_AXES);
  table(2, 1, NPILE, SW);
  table(2, 2, NPILE, SW);
  if (stress) table(2, 3, NPILE, SW);
  write_formatted(unit::SUMMARY, FMT_EFFECTS);
  write_formatted(unit::SUMLINES, FMT_EFFECTS);
  table(3, 1, NPILE, SW);
  table(3, 2, NPILE, SW);
}

}  // namespace

void write_top_extremes(int u, int32_t nstart, int32_t nval, const double* vmin, const double* vmax,
                        const int32_t* imin, const int32_t* imax) {
  const std::size_t n = std::size_t(nval - nstart + 1);
  write_formatted(u, FMT_MINIMUM);
  for (int32_t k = nstart; k <= nval; ++k) OUTREAL(u, 13, 4, vmin[k - 1]);
  OUTEOL(u);
  write_formatted(u, FMT_PILES, std::span<const int32_t>(imin + nstart - 1, n));
  write_formatted(u, FMT_MAXIMUM);
  for (int32_t k = nstart; k <= nval; ++k) OUTREAL(u, 13, 4, vmax[k - 1]);
  OUTEOL(u);
  write_formatted(u, FMT_PILES, std::span<const int32_t>(imax + nstart - 1, n));
}

void top_heading_2d(int u, int32_t COORD, int32_t ITEM, bool label) {
  const UNITLB_T& lb = UNITLB;
  const auto L2 = lb.ULEN2(), R3 = lb.URAD(), F3 = lb.UFOUT3(), D1 = lb.UDASH();
  const char* row = label ? " PILE GROUP " : "            ";
  const bool global = COORD == 1;
  if (ITEM == 1) {
    write_formatted(u, global ? FMT_D2_GLOBAL : FMT_D2_LOCAL, row, L2, L2, R3);
  } else {
    write_formatted(u, global ? FMT_F2_GLOBAL : FMT_F2_LOCAL, row, F3, F3, F3, D1, L2, F3,
                    lb.USLASH(), L2, lb.UPOW(), lb.USQR());
  }
}

void write_top_extremes_2d(int u, int32_t n, const double* vmin, const double* vmax,
                           const int32_t* imin, const int32_t* imax) {
  for (int m = 0; m < 2; ++m) {
    write_formatted(u, m == 0 ? FMT_MINIMUM_2D : FMT_MAXIMUM_2D);
    for (int32_t k = 0; k < n; ++k) {
      OUTREAL(u, 11, 4, (m == 0 ? vmin : vmax)[k]);
      OUTBLK(u, 2);
    }
    OUTEOL(u);
    const int32_t* piles = m == 0 ? imin : imax;
    write_formatted(u, FMT_PILES_2D, std::span<const int32_t>(piles, std::size_t(n)));
  }
}

void SUMWR2D(int32_t NPILE, const PrintSwitches& SW) { summary_tables(NPILE, SW, TABWR2D, false); }

void TABWR2D(int32_t COORD, int32_t ITEM, int32_t NPILE, const PrintSwitches& SW) {
  // The extremes along the piles are the same table as in three dimensions.
  if (COORD == 3) {
    TABWR(COORD, ITEM, NPILE, SW);
    return;
  }
  if ((COORD != 1 && COORD != 2) || (ITEM != 1 && ITEM != 2)) return;
  const int value_record = 2 * (COORD - 1) + ITEM;
  const int32_t n = ITEM == 1 ? 3 : 4;
  const int S = unit::SUMMARY;
  top_headings_2d(COORD, ITEM);

  double VMIN[6] = {}, VMAX[6] = {};
  int32_t IMIN[6] = {1, 1, 1, 1, 1, 1}, IMAX[6] = {1, 1, 1, 1, 1, 1};
  FieldReader in;
  read_pile_records(NPILE, [&](int32_t I, int r, const std::string& record) {
    if (r != value_record) return;
    int32_t ip = 0;
    double VAL[6];
    read_top_record_2d(in, record, ip, VAL);
    OUTBLK(S, 7);
    OUTINT(S, 6, ip);
    OUTBLK(S, 6);
    for (int32_t k = 0; k < n; ++k) {
      OUTREAL(S, 11, 4, VAL[k]);
      OUTBLK(S, 2);
    }
    OUTEOL(S);
    MNMXIDX(I, n, IMIN, IMAX, VAL, VMIN, VMAX);
  });
  write_record(S);
  write_top_extremes_2d(S, n, VMIN, VMAX, IMIN, IMAX);
  write_top_extremes_2d(unit::SUMLINES, n, VMIN, VMAX, IMIN, IMAX);
}

void SUMWR(int32_t NPILE, const PrintSwitches& SW) { summary_tables(NPILE, SW, TABWR, true); }

void TABWR(int32_t COORD, int32_t ITEM, int32_t NPILE, const PrintSwitches& SW) {
  // The record of a pile's eight that holds the table's values, and for the
  // along-pile extremes the record of their depths.
  int value_record = 0;
  int depth_record = 0;
  if (COORD == 1 && (ITEM == 1 || ITEM == 2)) {
    value_record = ITEM;
  } else if (COORD == 2 && ITEM >= 1 && ITEM <= 3) {
    value_record = ITEM == 1 ? 3 : 4;
  } else if (COORD == 3 && (ITEM == 1 || ITEM == 2)) {
    value_record = ITEM == 1 ? 5 : 7;
    depth_record = value_record + 1;
  } else {
    return;
  }
  const bool along = COORD == 3;
  const bool stress = COORD == 2 && ITEM == 3;
  const bool minimum = ITEM == 1;
  const int S = unit::SUMMARY;

  // 1. Title and column headings.
  if (!along) {
    top_headings(COORD, ITEM);
  } else {
    write_formatted(S, minimum ? FMT_MIN_TITLE : FMT_MAX_TITLE);
    ALPHDR(1, SW);
    if (minimum) ALPHDR(2, SW);
  }

  // 2. Working state.
  double VAL[NALPQ] = {}, DEPTH[NALPQ] = {}, VMIN[NALPQ] = {}, VMAX[NALPQ] = {};
  int32_t IMIN[NALPQ], IMAX[NALPQ];
  for (int k = 0; k < NALPQ; ++k) IMIN[k] = IMAX[k] = 1;
  int32_t NVAL = 1;
  const int32_t row_values = along ? NALPQ : (stress ? 7 : 6);

  // 3.-5. One row per pile read back from the temporary table file.
  FieldReader in;
  std::string label;
  read_pile_records(NPILE, [&](int32_t I, int r, const std::string& record) {
    if (r == value_record) {
      int32_t ip = 0;
      NVAL = row_values;
      if (along) {
        read_extreme_record(in, record, ip, VAL);
        OUTBLK(S, 1);
        OUTINT(S, 8, ip);
        OUTBLK(S, 1);
        for (int k = 1; k <= NALPQ; ++k) {
          if (SW(k) > 0) OUTREAL(S, 12, 4, VAL[k - 1]);
        }
      } else {
        read_top_record(in, record, NVAL, ip, VAL);
        OUTBLK(S, 5);
        OUTINT(S, 6, ip);
        OUTBLK(S, 5);
        for (int32_t k = stress ? NVAL : 1; k <= NVAL; ++k) OUTREAL(S, 13, 4, VAL[k - 1]);
      }
      OUTEOL(S);
      MNMXIDX(I, NVAL, IMIN, IMAX, VAL, VMIN, VMAX);
    } else if (r == depth_record) {
      read_depth_record(in, record, label, DEPTH);
      write_formatted(S, FMT_DEPTH_LABEL, label);
      for (int k = 1; k <= NALPQ; ++k) {
        if (SW(k) > 0) OUTREAL(S, 12, 4, DEPTH[k - 1]);
      }
      OUTEOL(S);
    }
  });
  write_record(S);

  // 6. The minimum and maximum rows.
  if (!along) {
    const int32_t nstart = stress ? NVAL : 1;
    write_top_extremes(S, nstart, NVAL, VMIN, VMAX, IMIN, IMAX);
    if (!stress) write_top_extremes(unit::SUMLINES, nstart, NVAL, VMIN, VMAX, IMIN, IMAX);
  } else {
    for (int unit_no : {S, int(unit::SUMLINES)}) {
      along_extreme_rows(unit_no, minimum, minimum ? VMIN : VMAX, minimum ? IMIN : IMAX, SW);
    }
  }
}

}  // namespace korva
