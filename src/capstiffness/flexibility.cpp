// The flexibility estimation of the cap stiffness: the load-displacement
// and flexibility tables of each DOF after its points, and the stiffness
// matrix of every point from the flexibility columns of all DOFs.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "capstiffness/capstiffness.h"
#include "capstiffness/units.h"
#include "common/fieldwriters.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/listdirected.h"
#include "common/numeric.h"
#include "common/runctl.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "report/report.h"

namespace korva {

namespace {

// ---- CSEOUT ----

const Format FMT_HEAD_REPORTS("(/,/,5X,'* PILE CAP STIFFNESS ESTIMATION *')");
const Format FMT_HEAD("(5X,'* PILE CAP STIFFNESS ESTIMATION *')");
const Format FMT_UNITS("(/,4X,'UNITS')");
const Format FMT_DIAG_PAIRS6("(2X,5X,6(9X,'K',I1,I1,3X))");
const Format FMT_DIAG_UNITS6(
    "(11X,3X,A3,A1,A2,9X,A3,A1,A2,9X,A3,A1,A2,7X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,"
    "A3)");
// The repeat count may exceed the numbers passed, as output ends with the last item. Fourteen
// characters lead the line and each column takes 18, which matches the three-DOF rows:
// FMT_ROW_LEAD (12) plus two blanks, then 14 for the value and 4 blanks.
const Format FMT_DOF_COLUMNS3("(5X,' DOF ',4X,7(I9,9X))");
const Format FMT_UNITS3_FORCE("(5X,I5,4X,4X,A3,A1,A2,12X,A3,A1,A2,13X,A3,A1,A3)");
const Format FMT_UNITS3_MOMENT("(5X,I5,4X,6X,A3,15X,A3,11X,A3,A1,A2,A1,A3)");
const Format FMT_DIAG_PAIRS3("(5X,'     ',3X,3(7X,'K',I1,I1,8X))");
const Format FMT_DIAG_UNITS3("(18X,A3,A1,A2,12X,A3,A1,A2,10X,A3,A1,A2,A1,A3)");
const Format FMT_POINT_REPORTS("(/,4X,'   N:',I5,'  FACTOR :',F10.4)");
const Format FMT_POINT_REPORT2("(4X,'   N:',I5,'  FACTOR :',F10.4)");
// The closing $ holds the line open, so that the values written by OUTREAL and OUTBLK follow on
// the same line. Each use must therefore end with OUTEOL.
const Format FMT_DIAGONAL_LEAD("(5X,5X,2X,$)");
const Format FMT_ROW_LEAD("(5X,I5,2X,$)");
// Each A3,A2 pair takes a label such as K22 and its two-character separator, for six components at
// most. CSEOUT builds the items in that order.
const Format FMT_NOT_ESTIMATED("(/,5X,'WARNING : STIFFNESS VALUES FOR COMPONENT(S): ',6(A3,A2))");
const Format FMT_NOT_ESTIMATED_WHY(
    "(5X,'WERE NOT ESTIMATED SINCE THERE WAS ','NO CONVERGENCE ON PILE CAP ',"
    "'OR APPLIED FORCE AT CAP IS ZERO')");
const Format FMT_VALUE_ONE("(5X,'VALUE OF 1.0 IS PRINTED FOR THE STIFFNESS(ES)',/)");
const Format FMT_SHORT_COLUMN(
    "(/,5X,'WARNING : DOF ',I1,' WAS SOLVED TO ',F8.2,' % OF ITS LOAD AT THIS POINT;',/,5X,"
    "'          ITS FLEXIBILITIES ARE TAKEN AT THE LOAD THE PILES CARRIED')");
const Format FMT_BEYOND_COLUMN(
    "(/,5X,'WARNING : DOF ',I1,' WAS SOLVED AT THIS POINT TO A STATE THAT LEAVES PILES',/,5X,"
    "'          BEYOND THE END OF THEIR CURVES; ITS FLEXIBILITIES ARE TAKEN THERE')");
const Format FMT_SINGULAR(
    "(5X,'** WARNING **  THE FLEXIBILITY MATRIX OF THIS POINT IS SINGULAR:',/,5X,"
    "'               NO STIFFNESS MATRIX IS ESTIMATED AT THIS POINT')");

// ---- CSETAB ----

const Format FMT_LD3_FORCE(
    "(/,5X,'    N',5X,'FORCE,',A3,1X,/,5X,'     ',5X,'DISP X,',A2,1X,5X,'DISP Y,',A2,1X,5X,"
    "'DISP Z,',A2,1X,5X,'ROT X,',A3,1X,5X,'ROT Y,',A3,1X,5X,'ROT Z,',A3)");
const Format FMT_LD3_MOMENT(
    "(/,5X,'    N',2X,'MOMENT,',A3,A1,A2,/,5X,'     ',5X,'DISP X,',A2,1X,5X,'DISP Y,',A2,1X,5X,"
    "'DISP Z,',A2,1X,5X,'ROT X,',A3,1X,5X,'ROT Y,',A3,1X,5X,'ROT Z,',A3)");
const Format FMT_LD2_FORCE(
    "(/,5X,'    N',7X,'FORCE,',A3,5X,'VERT. DISP,',A2,4X,'HOR. DISP Y,',A2,4X,'ROTATION Z,',A3)");
const Format FMT_LD2_MOMENT(
    "(/,5X,'    N',5X,'MOMENT,',A3,A1,A2,3X,'VERT. DISP,',A2,4X,'HOR. DISP Y,',A2,4X,"
    "'ROTATION Z,',A3)");
// The point number is expected positive. The scratch records carry it negated for a failed point,
// so callers pass -p.
const Format FMT_NO_CONVERGENCE("(5X,I5,5X,'NO CONVERGENCE ON PILE CAP')");
const Format FMT_FLEX_TITLE_RESULTS3("(/,5X,'    N',6(9X,A1,I1,I1,3X))");
const Format FMT_FLEX_TITLE("(/,5X,'    N',2X,6(9X,A1,I1,I1,6X))");
const Format FMT_FLEX3_FORCE(
    "(1X,'       ',1X,7X,A2,A1,A3,2X,7X,A2,A1,A3,2X,7X,A2,A1,A3,2X,6X,A3,A1,A3,2X,6X,A3,A1,A3,2X,6X,"
    "A3,A1,A3)");
const Format FMT_FLEX3_MOMENT(
    "(1X,'       ',1X,5X,A2,A1,A2,A1,A3,1X,5X,A2,A1,A2,A1,A3,1X,5X,A2,A1,A2,A1,A3,1X,5X,A3,A1,A2,A1,"
    "A3,5X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3)");
const Format FMT_FLEX2_FORCE("(5X,'     ',5X,5X,A2,A1,A3,7X,5X,A2,A1,A3,7X,4X,A3,A1,A3,7X)");
const Format FMT_FLEX2_MOMENT(
    "(5X,'     ',5X,4X,A2,A1,A2,A1,A3,9X,A2,A1,A2,A1,A3,8X,A3,A1,A2,A1,A3,8X)");

// The single-precision 0.1 against which UNITKI(1.0) tells that forces
// are printed in kips.
constexpr double KIPS_TEST = double(0.1f);

// Element (i, j), counted from 1, of a matrix stored by columns with a leading dimension of 6
// whatever n is. For example, (2, 3) is K[13]. A 3 x 3 matrix thus sits in the top left corner of
// the 36 places, and MATINV is given the same 6.
inline double& at(double* K, int32_t i, int32_t j) { return K[(j - 1) * 6 + (i - 1)]; }

// Reads one scratch record free-form: the point number and `count` reals
// (the rest of the record is skipped). False when it cannot be read.
bool read_scratch(int u, int32_t& p, double* v, int count) {
  // Eight places hold the point number and at most seven reals, which is what CSETAB asks for with
  // six DOFs: the load and six displacements. A larger count would overrun the array.
  ListItem items[8];
  items[0] = ListItem::of(p);
  for (int i = 0; i < count; ++i) items[1 + i] = ListItem::of(v[i]);
  ReadError error;
  return read_list(u, std::span<const ListItem>(items, std::size_t(count + 1)), error) == 0;
}

// Writes the units that head the stiffness output, in the layout that print_point_matrix later
// uses for the same n and diagonal. Any n other than 3 takes the six-DOF layout, whose diagonal
// units line is fixed at six columns.
void units_block(int u, int32_t n, bool diagonal) {
  const UNITLB_T& lb = UNITLB;
  const auto F = lb.UFOUT3(), L = lb.ULEN2(), R = lb.URAD(), D = lb.UDASH(), S = lb.USLASH();
  write_formatted(u, FMT_UNITS);
  const int32_t pairs[6] = {1, 1, 2, 2, 3, 3};
  const int32_t pairs6[12] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
  if (n != 3) {
    if (diagonal) {
      // Two digits make one label, so 2 * n integers are passed: 1, 1, 2, 2 print as K11 and K22.
      write_formatted(u, FMT_DIAG_PAIRS6, std::span<const int32_t>(pairs6, std::size_t(2 * n)));
      write_formatted(u, FMT_DIAG_UNITS6, F, S, L, F, S, L, F, S, L, F, D, L, S, R, F, D, L, S, R, F,
                      D, L, S, R);
    } else {
      dof_columns(u, n);
      stiffness_unit_rows(u, false);
    }
  } else if (diagonal) {
    write_formatted(u, FMT_DIAG_PAIRS3, std::span<const int32_t>(pairs, 6));
    write_formatted(u, FMT_DIAG_UNITS3, F, S, L, F, S, L, F, D, L, S, R);
  } else {
    const int32_t numbers[3] = {1, 2, 3};
    write_formatted(u, FMT_DOF_COLUMNS3, std::span<const int32_t>(numbers, 3));
    // Rows 1 and 2 are forces: per length in the first two columns, per radian in the third. Row 3
    // is the moment, hence its own format below.
    for (int32_t i = 1; i <= 2; ++i) write_formatted(u, FMT_UNITS3_FORCE, i, F, S, L, F, S, L, F, S, R);
    write_formatted(u, FMT_UNITS3_MOMENT, 3, F, F, F, D, L, S, R);
  }
}

// The diagonal terms of one point on the output results file or the output
// summary file, forces through UNITKI.
void diagonal_matrix(int u, double* K, int32_t n) {
  const int32_t pairs[12] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
  if (n != 3) {
    write_formatted(u, FMT_DIAG_PAIRS6, std::span<const int32_t>(pairs, std::size_t(2 * n)));
    OUTBLK(u, 7);
    for (int32_t i = 1; i <= n; ++i) OUTREAL(u, 15, 5, UNITKI(at(K, i, i)));
    OUTEOL(u);
    return;
  }
  write_formatted(u, FMT_DIAG_PAIRS3, std::span<const int32_t>(pairs, 6));
  write_formatted(u, FMT_DIAGONAL_LEAD);
  OUTBLK(u, 12);
  for (int32_t i = 1; i <= n; ++i) {
    OUTREAL(u, 14, 5, UNITKI(at(K, i, i)));
    OUTBLK(u, 4);
  }
  OUTEOL(u);
}

// The stiffness matrix of point ip printed on the two reports: the
// full-matrix layouts write their column line on the results file first,
// then the rows alternate between the two files; the diagonal layouts write
// their two lines on each file in turn.
void print_point_matrix(double* K, int32_t n, bool diagonal) {
  if (diagonal) {
    diagonal_matrix(unit::RESULTS, K, n);
    diagonal_matrix(unit::SUMMARY, K, n);
    return;
  }
  const int32_t numbers[6] = {1, 2, 3, 4, 5, 6};
  for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) {
    if (n == 3) {
      write_formatted(u, FMT_DOF_COLUMNS3, std::span<const int32_t>(numbers, 3));
    } else {
      dof_columns(u, n);
    }
  }
  // One row on each file in turn.
  for (int32_t r = 1; r <= n; ++r) {
    for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) {
      if (n == 3) {
        write_formatted(u, FMT_ROW_LEAD, r);
        OUTBLK(u, 2);
        for (int32_t c = 1; c <= n; ++c) {
          OUTREAL(u, 14, 5, UNITKI(at(K, r, c)));
          OUTBLK(u, 4);
        }
      } else {
        // Two blanks and a five-wide row number make 7 characters, the same lead as the column
        // line of dof_columns, and both go on in steps of 15. A change of width here has to be
        // made there too.
        OUTBLK(u, 2);
        OUTINT(u, 5, r);
        for (int32_t c = 1; c <= n; ++c) OUTREAL(u, 15, 5, UNITKI(at(K, r, c)));
      }
      OUTEOL(u);
    }
  }
}

}  // namespace

// Writes the diagonal terms on one line and then the whole n x n matrix by rows. The values do not
// pass through UNITKI, unlike those of print_point_matrix, so the two outputs can differ in force
// unit. The indexing is that of at(), written out because K is const here.
void report2_matrix(const double* K, int32_t n) {
  const int u = unit::REPORT2;
  write_formatted(u, FMT_DIAGONAL_LEAD);
  OUTBLK(u, 2);
  for (int32_t i = 1; i <= n; ++i) {
    OUTREAL(u, 18, 8, K[(i - 1) * 6 + (i - 1)]);
    OUTBLK(u, 4);
  }
  OUTEOL(u);
  for (int32_t r = 1; r <= n; ++r) {
    write_formatted(u, FMT_ROW_LEAD, r);
    OUTBLK(u, 2);
    for (int32_t c = 1; c <= n; ++c) {
      OUTREAL(u, 18, 8, K[(c - 1) * 6 + (r - 1)]);
      OUTBLK(u, 4);
    }
    OUTEOL(u);
  }
}

// Builds the flexibility matrix of each load point, one column per DOF, from the scratch file and
// inverts it in place to get the stiffness. It relies on NOTEST, PCTSHT and BEYOND being set for
// all DOFs, so CSEDOF and CSETAB have to run first. PF must hold a factor for each point printed.
// Nothing is written unless ISW1 is 1 and n is within 1 to NCAPDF.
void CSEOUT(int32_t ISW1, int32_t ISW2, int32_t N, int32_t n, const double* PF) {
  if (ISW1 != 1) return;
  if (n < 1 || n > NCAPDF) return;
  const bool diagonal = ISW2 == 1;
  const int32_t points = std::clamp(N, int32_t(0), int32_t(MXPTV));
  for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) write_formatted(u, FMT_HEAD_REPORTS);
  write_formatted(unit::REPORT2, FMT_HEAD);
  write_formatted(unit::RUNTIME, FMT_HEAD);
  flush_unit(unit::RUNTIME);
  // The unit may still be open from the writing of the records; it is closed here because the loop
  // below opens it anew for each point.
  close_unit(unit::FLEXSCR);
  units_block(unit::RESULTS, n, diagonal);
  units_block(unit::SUMMARY, n, diagonal);

  for (int32_t ip = 1; ip <= points; ++ip) {
    double K[36] = {};
    bool flagged[NCAPDF] = {};
    int32_t c = 0;
    // The records lie by DOF and, within a DOF, by point, and the loops below count them from DOF
    // 1, point 1. Reading must therefore start at the head of the file for every point. With 6
    // DOFs and 10 points that is 60 records per point, 600 in all.
    open_unit(unit::FLEXSCR, FILNAM.NAME[namesdat::FLEXSCR]);
    for (int32_t j = 1; j <= n; ++j) {
      // The record of (j, ip): the last of the first ip records of j's block.
      double v[NCAPDF] = {};
      int32_t p = 0;
      bool read = true;
      // All records of the block are read, not just the first ip, so that the next j starts at its
      // own block. With 4 points and ip = 2, v ends up with record 2, and records 3 and 4 are only
      // passed over. This needs exactly `points` records per DOF, which is why CSEDOF also writes
      // them for a DOF without load.
      for (int32_t r = 1; r <= points; ++r) {
        double w[NCAPDF] = {};
        const bool ok = read_scratch(unit::FLEXSCR, p, w, n);
        if (r <= ip) {
          read = ok;
          std::copy(w, w + n, v);
        }
      }
      // A DOF skipped for its zero load, a point whose solve failed, or a
      // record that is missing: the unit vector of j stands in its place.
      if (CSEFLG.NOTEST(j, ip) == 1 || !read) {
        // The unit vector keeps a missing column from making the matrix singular. As column j is
        // then a unit vector, column j of the inverse is the same one, so Kjj comes out as 1.0
        // even when the other columns are full.
        std::fill(v, v + n, 0.0);
        v[j - 1] = 1.0;
        flagged[j - 1] = true;
        ++c;
      }
      for (int32_t i = 1; i <= n; ++i) at(K, i, j) = 0.0;
      // With the diagonal option the coupling terms are left at zero before the inversion, so each
      // stiffness is the reciprocal of its own flexibility: 0.002 gives 500. With the full matrix
      // the coupling between DOFs enters every term, and the diagonal generally differs from that
      // reciprocal.
      if (diagonal) {
        at(K, j, j) = v[j - 1];
      } else {
        for (int32_t i = 1; i <= n; ++i) at(K, i, j) = v[i - 1];
      }
    }
    close_unit(unit::FLEXSCR);
    int32_t singular = 0;
    MATINV(K, n, 6, singular);
    // A pivot so small that the inverse leaves the range of numbers (a
    // column of flexibilities that rounding left next to zero): singular.
    if (singular == 0 && !all_finite(K, 36)) singular = 1;

    for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) {
      write_formatted(u, FMT_POINT_REPORTS, ip, PF[ip - 1]);
    }
    write_formatted(unit::REPORT2, FMT_POINT_REPORT2, ip, PF[ip - 1]);
    if (singular != 0) {
      for (int u : {int(unit::RESULTS), int(unit::SUMMARY), int(unit::RUNTIME)}) {
        write_formatted(u, FMT_SINGULAR);
      }
      flush_unit(unit::RUNTIME);
      // K holds no usable inverse here, so the matrix and the notes on its columns are passed
      // over, and the next point is taken up.
      continue;
    }
    report2_matrix(K, n);
    // Forces printed in kips: a stand-in 1.0 is scaled so that it prints as 1.0.
    if (UNITKI(1.0) < KIPS_TEST) {
      for (int32_t j = 1; j <= n; ++j) {
        if (flagged[j - 1]) at(K, j, j) *= 1000.0;
      }
    }
    print_point_matrix(K, n, diagonal);

    if (c > 0) {
      std::string labels[NCAPDF], separators[NCAPDF];
      int32_t k = 0;
      for (int32_t j = 1; j <= n; ++j) {
        if (!flagged[j - 1]) continue;
        labels[k] = std::string("K") + std::to_string(j) + std::to_string(j);
        separators[k] = ", ";
        ++k;
      }
      // The last separator becomes blanks so that the list does not end in a comma: DOFs 2 and 5
      // give "K22, K55". Since c > 0, at least one label exists and k - 1 is a valid index.
      separators[k - 1] = "  ";
      std::vector<std::string> items;
      for (int32_t i = 0; i < k; ++i) {
        items.push_back(labels[i]);
        items.push_back(separators[i]);
      }
      for (int u : {int(unit::SUMMARY), int(unit::RESULTS)}) {
        write_formatted(u, FMT_NOT_ESTIMATED, items);
        write_formatted(u, FMT_NOT_ESTIMATED_WHY);
        write_formatted(u, FMT_VALUE_ONE);
      }
    }
    // Columns whose solve stopped short: the secant at the load reached.
    for (int32_t j = 1; j <= n; ++j) {
      const double percent = CSEFLG.PCTSHT(j, ip);
      // Flagged columns are left out because their flexibilities were replaced by the unit vector,
      // so a note on the load reached would not describe what was printed. A percentage of zero
      // means there is nothing to report.
      if (flagged[j - 1] || !(percent > 0.0)) continue;
      for (int u : {int(unit::SUMMARY), int(unit::RESULTS)}) write_formatted(u, FMT_SHORT_COLUMN, j, percent);
    }
    // Columns whose solve completed with piles beyond the end of their
    // curves: the flexibilities of that state.
    for (int32_t j = 1; j <= n; ++j) {
      if (flagged[j - 1] || CSEFLG.BEYOND(j, ip) == 0) continue;
      for (int u : {int(unit::SUMMARY), int(unit::RESULTS)}) write_formatted(u, FMT_BEYOND_COLUMN, j);
    }
  }
}

// Prints the two tables of DOF d by going through the estimation scratch file twice: first the
// loads and displacements, then the flexibilities. Each point has two records there, the load with
// n displacements and then n flexibilities, both led by the point number. It also sets NOTEST for
// points that failed, which CSEOUT reads later. SCROPN tells the caller whether the scratch unit
// is open, and follows each open and close.
void CSETAB(int32_t MODE, int32_t d, int32_t N, int32_t IANTYP, int32_t n, int32_t& SCROPN) {
  if (MODE != 2) return;
  if (n < 1 || n > NCAPDF || d < 1 || d > n) return;
  const bool two_d = IANTYP == 2;
  // Moments are DOFs 4 to 6 in three dimensions but DOF 3 in two; the choice sets the units of the
  // headings.
  const bool moment = two_d ? d == 3 : d >= 4;
  const int32_t points = std::clamp(N, int32_t(0), int32_t(MXPTV));
  const UNITLB_T& lb = UNITLB;
  const auto F = lb.UFOUT3(), L = lb.ULEN2(), R = lb.URAD(), D = lb.UDASH(), S = lb.USLASH();
  const int u16 = unit::RESULTS, u18 = unit::SUMMARY, u14 = unit::REPORT2;

  // Closing and opening again brings the reading back to the first record.
  close_unit(unit::ESTSCR);
  SCROPN = 0;
  open_unit(unit::ESTSCR, FILNAM.NAME[namesdat::ESTSCR]);
  SCROPN = 1;
  if (!two_d) {
    if (moment) {
      write_formatted(u16, FMT_LD3_MOMENT, F, D, L, L, L, L, R, R, R);
    } else {
      write_formatted(u16, FMT_LD3_FORCE, F, L, L, L, R, R, R);
    }
  } else if (moment) {
    write_formatted(u16, FMT_LD2_MOMENT, F, D, L, L, L, R);
  } else {
    write_formatted(u16, FMT_LD2_FORCE, F, L, L, R);
  }

  for (int32_t i = 1; i <= points; ++i) {
    int32_t p = 0;
    double v[1 + NCAPDF] = {};
    if (!read_scratch(unit::ESTSCR, p, v, 1 + n)) break;
    const double force = v[0];
    const double* disp = v + 1;
    // The sign of the point number carries the outcome of the solve: positive for a point with
    // results, otherwise the number negated. A record led by -3 prints as point 3 without
    // convergence.
    if (p > 0) {
      if (!two_d) {
        OUTBLK(u16, 5);
        OUTINT(u16, 5, p);
        OUTREAL(u16, 15, 5, UNITKI(force));
        OUTEOL(u16);
        OUTBLK(u16, 10);
        for (int32_t k = 0; k < n; ++k) OUTREAL(u16, 15, 5, disp[k]);
        OUTEOL(u16);
      } else {
        write_formatted(u16, FMT_ROW_LEAD, p);
        OUTBLK(u16, 5);
        OUTREAL(u16, 14, 5, UNITKI(force));
        OUTEOL(u16);
        OUTBLK(u16, 29);
        for (int32_t k = 0; k < n; ++k) {
          OUTREAL(u16, 14, 5, disp[k]);
          OUTBLK(u16, 4);
        }
        OUTEOL(u16);
      }
      if (CSEFLG.PCTSHT(d, i) > 0.0) write_share_reached(u16, CSEFLG.PCTSHT(d, i), "POINT");
      if (CSEFLG.BEYOND(d, i) != 0) write_beyond_mark(u16);
    } else {
      write_formatted(u16, FMT_NO_CONVERGENCE, -p);
      // CSEOUT finds the mark by the place of the record, i, and then puts the unit vector in
      // place of this column.
      CSEFLG.NOTEST(d, i) = 1;
    }
    // The second report gets a row for failed points as well, with the sign of p kept, as in the
    // rows CSEDOF writes for a DOF without load. The displacement of the loaded DOF comes first
    // and again among the n that follow, and no value is converted.
    write_formatted(u14, FMT_ROW_LEAD, p);
    OUTBLK(u14, 2);
    OUTREAL(u14, 18, 8, force);
    OUTBLK(u14, 4);
    OUTREAL(u14, 18, 8, disp[d - 1]);
    OUTBLK(u14, 4);
    for (int32_t k = 0; k < n; ++k) {
      OUTREAL(u14, 18, 8, disp[k]);
      OUTBLK(u14, 4);
    }
    OUTEOL(u14);
    double skip[NCAPDF];
    // A count of 0 reads just the point number and so steps over the flexibility record of this
    // point. It overwrites p, so it has to stay after the last use of p.
    if (!read_scratch(unit::ESTSCR, p, skip, 0)) break;
  }
  close_unit(unit::ESTSCR);
  SCROPN = 0;

  // The flexibility table: S(j, d) is the displacement j per unit load d.
  std::vector<FmtItem> title;
  // The loaded DOF is the second index, so the table is one column of the flexibility matrix laid
  // out as a row: d = 2 gives S12, S22, S32 and so on.
  for (int32_t j = 1; j <= n; ++j) {
    title.push_back({FmtItem::Kind::text, 0, 0.0, "S"});
    title.push_back({FmtItem::Kind::integer, j, 0.0, {}});
    title.push_back({FmtItem::Kind::integer, d, 0.0, {}});
  }
  auto units_line = [&](int u) {
    if (!two_d) {
      if (moment) {
        write_formatted(u, FMT_FLEX3_MOMENT, L, S, L, D, F, L, S, L, D, F, L, S, L, D, F, R, S, L, D,
                        F, R, S, L, D, F, R, S, L, D, F);
      } else {
        write_formatted(u, FMT_FLEX3_FORCE, L, S, F, L, S, F, L, S, F, R, S, F, R, S, F, R, S, F);
      }
    } else if (moment) {
      write_formatted(u, FMT_FLEX2_MOMENT, L, S, L, D, F, L, S, L, D, F, R, S, L, D, F);
    } else {
      write_formatted(u, FMT_FLEX2_FORCE, L, S, F, L, S, F, R, S, F);
    }
  };
  write_formatted_items(u16, two_d ? FMT_FLEX_TITLE : FMT_FLEX_TITLE_RESULTS3, title);
  units_line(u16);
  write_formatted_items(u18, FMT_FLEX_TITLE, title);
  units_line(u18);

  // The second pass starts again from the first record, since the first pass read through the same
  // file.
  open_unit(unit::ESTSCR, FILNAM.NAME[namesdat::ESTSCR]);
  SCROPN = 1;
  for (int32_t i = 1; i <= points; ++i) {
    int32_t p = 0;
    double v[1 + NCAPDF] = {};
    // The first read takes the load record and its values are discarded; the second overwrites p
    // and v with the flexibility record. Dropping either read would put the table out of step with
    // the points.
    if (!read_scratch(unit::ESTSCR, p, v, n)) break;
    if (!read_scratch(unit::ESTSCR, p, v, n)) break;
    for (int u : {u16, u18}) {
      if (p <= 0) {
        write_formatted(u, FMT_NO_CONVERGENCE, -p);
      } else if (!two_d) {
        OUTBLK(u, 5);
        OUTINT(u, 5, p);
        // A flexibility has the force in its denominator, so it goes through UNITIK, where the
        // forces of the first table go through UNITKI.
        for (int32_t k = 0; k < n; ++k) OUTREAL(u, 15, 5, UNITIK(v[k]));
        OUTEOL(u);
      } else {
        write_formatted(u, FMT_ROW_LEAD, p);
        OUTBLK(u, 5);
        for (int32_t k = 0; k < n; ++k) {
          OUTREAL(u, 14, 5, UNITIK(v[k]));
          OUTBLK(u, 4);
        }
        OUTEOL(u);
      }
      if (p > 0 && CSEFLG.PCTSHT(d, i) > 0.0) write_share_reached(u, CSEFLG.PCTSHT(d, i), "POINT");
      if (p > 0 && CSEFLG.BEYOND(d, i) != 0) write_beyond_mark(u);
    }
  }
  close_unit(unit::ESTSCR);
  SCROPN = 0;
}

}  // namespace korva
