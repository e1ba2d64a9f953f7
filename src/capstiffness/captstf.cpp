// The stiffness of the pile group at the cap origin at a loaded state:
// every pile condensed to its head, turned into structure axes and carried
// to the origin, the piles summed in pile order; then the matrix on the
// stiffness matrix file and the reports, and the springs used on the points
// file.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>


#include "capstiffness/capstiffness.h"
#include "capstiffness/units.h"
#include "common/anctl.h"
#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/listdirected.h"
#include "common/numeric.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/status.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "pile/pilef.h"
#include "pile/ptrans.h"
#include "solver/solver.h"

namespace korva {

namespace {

const Format FMT_NPILES("(5X,'NPILES=',I5)");
const Format FMT_PILE_TRACE("(5X,'PILE=',I5,5X,'NNODES=',I5)");
const Format FMT_EQV_MATRIX("(5X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");
const Format FMT_MATRIX_RESULTS("(/,10X,'* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *')");
const Format FMT_MATRIX_SUMMARY("(/,10X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");

inline double& at(double* K, int32_t ld, int32_t i, int32_t j) { return K[(j - 1) * ld + (i - 1)]; }

// The share of a row of the matrix by which the springs of nodes that take
// the modulus at zero deflection of a curve with no finite slope must
// change it before the run warns of them.
constexpr double UNBOUNDED_ROW_SHARE = 0.05;

// Pile p's matrix at the cap origin into M (6 by 6, column by column): O R
// Kp R' O' in three dimensions, PNUM times A B Kp D C in two.
void pile_matrix_at_origin(int32_t p, bool two_d, int32_t ISW, int32_t& status, double M[36]) {
  if (two_d) {
    double A[9], B[9], C[9], D[9], Kp[9], t1[9], t2[9];
    PTRANS2D(p, A, B, C, D);
    PHSTIF2D(p, ISW, status, Kp);
    AMUL3N(t1, B, Kp, 3);
    AMUL3N(t2, t1, D, 3);
    AMUL3N(t1, A, t2, 3);
    AMUL3N(t2, t1, C, 3);
    const double count = PILTAB.PNUM(p);
    for (int32_t j = 1; j <= 3; ++j) {
      for (int32_t i = 1; i <= 3; ++i) at(M, 6, i, j) = count * at(t2, 3, i, j);
    }
    return;
  }
  double O[36], Ot[36], R[36], Rt[36], Kp[36], t1[36], t2[36];
  PTRANS(p, O, Ot, R, Rt);
  PHSTIF(p, ISW, status, Kp);
  AMUL6N(t1, Rt, Ot, 6);
  AMUL6N(t2, Kp, t1, 6);
  AMUL6N(t1, R, t2, 6);
  AMUL6N(t2, O, t1, 6);
  for (int32_t j = 1; j <= 6; ++j) {
    for (int32_t i = 1; i <= 6; ++i) at(M, 6, i, j) = at(t2, 6, i, j);
  }
}

// Pile p's matrix at the cap origin into PCAPK(p).
void pile_at_origin(int32_t p, bool two_d, int32_t ISW, int32_t& status) {
  double M[36] = {};
  pile_matrix_at_origin(p, two_d, ISW, status, M);
  const int32_t n = two_d ? 3 : 6;
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t i = 1; i <= n; ++i) PILMAT.PCAPK(p, i, j) = at(M, 6, i, j);
  }
}

// The largest share, over the rows of the n by n matrix K, by which D
// changes a row: the largest term of the row of D over the largest term of
// that row of K (rows of K without a term are passed over). Both 6 by 6,
// column by column.
double largest_row_change(const double* D, const double* K, int32_t n) {
  double share = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    double row = 0.0, change = 0.0;
    for (int32_t j = 1; j <= n; ++j) {
      row = std::max(row, std::fabs(K[(j - 1) * 6 + (i - 1)]));
      change = std::max(change, std::fabs(D[(j - 1) * 6 + (i - 1)]));
    }
    if (row > 0.0) share = std::max(share, change / row);
  }
  return share;
}

// The nodes of a pile whose head moves that take the modulus at zero
// deflection of a curve with no finite slope (EQSTIF.EQUNB 1) count only
// where their springs change the matrix: each such pile is condensed again
// without the springs of those nodes, and unless the piles together change
// a row of the group's matrix K by more than UNBOUNDED_ROW_SHARE, EQUNB is
// cleared. Between a spring of no stiffness and the very large one that
// the rule gives, the matrix then hardly depends on what those nodes take.
void judge_unbounded_moduli(const double* K, bool two_d, int32_t ISW, int32_t npile) {
  const int32_t n = two_d ? 3 : 6;
  double total[36] = {};
  std::vector<int32_t> judged;
  std::vector<double> own;
  for (int32_t p = 1; p <= npile; ++p) {
    if (EQSTIF.EQUNB(p) != 1) continue;
    const int32_t s = PILTAB.IPROP(p);
    const int32_t nodes = (s >= 1 && s <= MXPSET) ? std::min(SECTAB.INC(s), int32_t(MXNODE - 1)) + 1 : 0;
    std::vector<double> kept(std::size_t(nodes + 1), 0.0);
    for (int32_t k = 1; k <= nodes; ++k) {
      kept[std::size_t(k)] = EQSTIF.EQKNOD(p, k);
      if (EQSTIF.EQUNBN(p, k) != 0) EQSTIF.EQKNOD(p, k) = 0.0;
    }
    double M[36] = {}, D[36] = {}, rule[36] = {};
    int32_t status = 0;
    pile_matrix_at_origin(p, two_d, ISW, status, M);
    for (int32_t k = 1; k <= nodes; ++k) EQSTIF.EQKNOD(p, k) = kept[std::size_t(k)];
    for (int32_t j = 1; j <= n; ++j) {
      for (int32_t i = 1; i <= n; ++i) {
        rule[(j - 1) * 6 + (i - 1)] = PILMAT.PCAPK(p, i, j);
        D[(j - 1) * 6 + (i - 1)] = PILMAT.PCAPK(p, i, j) - at(M, 6, i, j);
        total[(j - 1) * 6 + (i - 1)] += D[(j - 1) * 6 + (i - 1)];
      }
    }
    judged.push_back(p);
    own.push_back(largest_row_change(D, rule, n));
  }
  // The piles named are those that change their own rows by as much, or,
  // where none does alone, every pile that changes them at all.
  const bool group = largest_row_change(total, K, n) > UNBOUNDED_ROW_SHARE;
  const bool alone = std::any_of(own.begin(), own.end(), [](double v) { return v > UNBOUNDED_ROW_SHARE; });
  for (std::size_t k = 0; k < judged.size(); ++k) {
    const bool named = group && (alone ? own[k] > UNBOUNDED_ROW_SHARE : own[k] > 0.0);
    if (!named) EQSTIF.EQUNB(judged[k]) = 0;
  }
}

// The springs each pile was condensed with, on the points file: the pile
// and its node count, its head springs, one line per node.
void trace_springs(int32_t p, bool two_d) {
  const int u = unit::POINTS;
  const int32_t s = PILTAB.IPROP(p);
  const int32_t inc = (s >= 1 && s <= MXPSET) ? std::min(SECTAB.INC(s), int32_t(MXNODE - 1)) : 0;
  write_formatted(u, FMT_PILE_TRACE, p, inc + 1);
  ListRecord head;
  head << EQSTIF.EQKAX(p);
  if (!two_d) head << EQSTIF.EQKTOR(p);
  write_list(u, head);
  for (int32_t i = 1; i <= inc + 1; ++i) write_list(u, ListRecord() << EQSTIF.EQKNOD(p, i));
}

// The rows of the matrix on the stiffness matrix file, unconverted.
void matrix_file_rows(const double* K, int32_t n) {
  const int u = unit::KMATRIX;
  for (int32_t i = 1; i <= n; ++i) {
    OUTBLK(u, 5);
    for (int32_t j = 1; j <= n; ++j) OUTREAL(u, 19, 5, K[(j - 1) * 6 + (i - 1)]);
    OUTEOL(u);
  }
}

}  // namespace

void PTRANS2D(int32_t p, double A[9], double B[9], double C[9], double D[9]) {
  const double x = PILTAB.XOFF(p), y = PILTAB.YOFF(p), b = PILTAB.BATTER(p);
  const double cb = std::cos(b), sb = std::sin(b);
  // Row by row: A = [1 0 0; 0 1 0; -y x 1], B = [cb -sb 0; sb cb 0; 0 0 1].
  const double a_rows[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, -y, x, 1.0};
  const double b_rows[9] = {cb, -sb, 0.0, sb, cb, 0.0, 0.0, 0.0, 1.0};
  for (int32_t i = 1; i <= 3; ++i) {
    for (int32_t j = 1; j <= 3; ++j) {
      at(A, 3, i, j) = a_rows[(i - 1) * 3 + (j - 1)];
      at(B, 3, i, j) = b_rows[(i - 1) * 3 + (j - 1)];
      at(C, 3, j, i) = a_rows[(i - 1) * 3 + (j - 1)];
      at(D, 3, j, i) = b_rows[(i - 1) * 3 + (j - 1)];
    }
  }
}

void CAPTSTF(int32_t& status, int32_t ISW, int32_t point, double factor, int32_t basis, int32_t d,
             const CapVector& load, const CapVector& disp, const PointOutcome& outcome,
             double K[36]) {
  const bool two_d = RUNCTL.IANTYP == 2;
  const int32_t n = two_d ? 3 : 6;
  const int32_t npile = std::clamp(RUNCTL.NPILE, int32_t(0), int32_t(MXPILE));
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t i = 1; i <= n; ++i) at(K, 6, i, j) = 0.0;
  }
  for (int32_t p = 1; p <= npile; ++p) {
    for (int32_t i = 1; i <= n; ++i) {
      for (int32_t j = 1; j <= 6; ++j) PILMAT.PCAPK(p, i, j) = 0.0;
    }
  }
  write_formatted(unit::POINTS, FMT_NPILES, RUNCTL.NPILE);

  // Each pile fills only its own block and its own status cell.
  std::vector<int32_t> pile_status(std::size_t(npile), 0);
#pragma omp parallel for schedule(static)
  for (int32_t p = 1; p <= npile; ++p) pile_at_origin(p, two_d, ISW, pile_status[std::size_t(p - 1)]);

  for (int32_t p = 1; p <= npile; ++p) trace_springs(p, two_d);
  for (int32_t p = 1; p <= npile; ++p) {
    if (pile_status[std::size_t(p - 1)] != 0) {
      status = pile_status[std::size_t(p - 1)];
      add_error_detail("STIFFNESS AT LOADED STATE, POINT " + std::to_string(point) + ", PILE " +
                       std::to_string(p) +
                       ": A PIVOT OF THE PILE-HEAD CONDENSATION IS ZERO (AN INCREMENT WITHOUT "
                       "BENDING RIGIDITY, OR A RELEASED HEAD ROTATION WITHOUT STIFFNESS)");
      return;
    }
  }
  // The sum in pile order, the same for every thread count.
  for (int32_t p = 1; p <= npile; ++p) {
    for (int32_t j = 1; j <= n; ++j) {
      for (int32_t i = 1; i <= n; ++i) at(K, 6, i, j) += PILMAT.PCAPK(p, i, j);
    }
  }

  judge_unbounded_moduli(K, two_d, ISW, npile);

  write_formatted(unit::KMATRIX, FMT_EQV_MATRIX);
  matrix_file_rows(K, n);

  EQVLDWR(RUNCTL.IANTYP, point, factor, basis, d, TGTHIST.TGTCMP, TGTHIST.TGTDEF, load, disp,
          outcome);

  write_formatted(unit::RESULTS, FMT_MATRIX_RESULTS);
  write_formatted(unit::SUMMARY, FMT_MATRIX_SUMMARY);
  dof_columns(unit::RESULTS, n);
  dof_columns(unit::SUMMARY, n);
  for (int32_t i = 1; i <= n; ++i) {
    for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) {
      OUTBLK(u, 2);
      OUTINT(u, 5, i);
      for (int32_t j = 1; j <= n; ++j) OUTREAL(u, 15, 5, UNITKI(at(K, 6, i, j)));
      OUTEOL(u);
    }
  }

  report2_matrix(K, n);
}

}  // namespace korva
