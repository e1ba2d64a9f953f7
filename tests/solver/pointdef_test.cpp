// Point of definition of cap loads and displacements: the augmented system,
// its right-hand side, the values at the point, the marker rows and the
// printed block.
//
// Expected matrices are written out from the rigid-body relation of a cap
// point (x, y, z) with X vertical:
//   X: U1 - y U6 + z U5,  Y: U2 - z U4 + x U6,  Z: U3 - x U5 + y U4,
// and the expected systems are solved independently of the augmented matrix
// (plain inversion of K, or checks of the equations that the solution must
// satisfy). The printed lines are assembled from the block's layout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/fileunits.h"
#include "common/numeric.h"
#include "common/runctl.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "input/input.h"
#include "solver/capelements.h"
#include "testutil.h"

namespace korva {
namespace {

// A symmetric, diagonally dominant cap matrix (the sign does not matter to
// the augmented system).
void sample_stiffness(double K[36]) {
  for (int j = 1; j <= 6; ++j) {
    for (int i = 1; i <= 6; ++i) {
      // Storage is column by column, so entry (i, j) sits at 6 (j - 1) + i - 1: (2, 1) is K[1] and
      // (1, 2) is K[6], both 1/3. The diagonal runs from 100 to 600 while the off-diagonal terms
      // of a row add up to less than 1.1, so the matrix can be inverted.
      K[6 * (j - 1) + i - 1] = (i == j) ? 100.0 * i : 1.0 / (i + j);
    }
  }
}

// The rigid-body coefficients of a point: row i gives displacement i of the
// point as a combination of U.
void rigid(const double P[3], double C[6][6]) {
  const double x = P[0], y = P[1], z = P[2];
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) C[i][j] = i == j ? 1.0 : 0.0;
  // Only the three translation rows get coupling terms. The rotation rows stay identity because a
  // rigid cap turns by the same angles at every point. C is indexed row first, unlike the
  // column-ordered K and M.
  C[0][5] = -y;
  C[0][4] = z;
  C[1][3] = -z;
  C[1][5] = x;
  C[2][4] = -x;
  C[2][3] = y;
}

// Takes one-based row and column numbers of the 12 by 12 matrix stored by columns: (7, 1) is M[6]
// and (1, 7) is M[72].
double at12(const double* M, int i, int j) { return M[12 * (j - 1) + i - 1]; }

// Builds the expected matrix block by block: K at the upper left, then for each component either a
// constraint row with its mirrored column or a lone 1 on the diagonal. Comparisons are exact
// because each expected entry is a copied value, a coordinate with its sign, 0 or 1.
TEST(PointOfDefinition, AugmentedMatrixFollowsTheFlags) {
  double K[36];
  sample_stiffness(K);
  const double P[3] = {2.0, 3.0, 5.0};
  struct Case {
    const char* what;
    int32_t flags[6];
  };
  const Case cases[] = {
      {"every load prescribed", {1, 1, 1, 1, 1, 1}},
      {"every displacement prescribed", {0, 0, 0, 0, 0, 0}},
      {"mixed", {1, 0, 1, 0, 0, 1}},
      {"a flag of 2 counts as a prescribed load", {2, 0, 0, 0, 0, 0}},
  };
  double C[6][6];
  rigid(P, C);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double M[144];
    PDMAT(M, K, P, c.flags);
    double E[12][12] = {};
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) E[i][j] = K[6 * j + i];
    for (int i = 0; i < 6; ++i) {
      if (c.flags[i] != 0) {
        // A prescribed load adds no constraint, so its extra unknown is tied to its right-hand
        // side by a lone 1. With neither this 1 nor a constraint the row would be all zeros and
        // the matrix could not be inverted.
        E[6 + i][6 + i] = 1.0;
      } else {
        for (int j = 0; j < 6; ++j) {
          E[6 + i][j] = C[i][j];
          // The mirrored column carries the constraint force into the equilibrium rows. For z = 5,
          // row 7 has 5 in column 5, so the force on X also enters the fifth equilibrium row with
          // factor 5.
          E[j][6 + i] = C[i][j];
        }
      }
    }
    for (int i = 1; i <= 12; ++i)
      for (int j = 1; j <= 12; ++j) EXPECT_EQ(at12(M, i, j), E[i - 1][j - 1]) << i << "," << j;
  }
}

TEST(PointOfDefinition, DisplacementRowsHoldTheTabulatedCoefficients) {
  // Rows 7 to 12 of the matrix for the point (2, 3, 5), every displacement
  // prescribed, as listed column by column.
  double K[36] = {};
  const double P[3] = {2.0, 3.0, 5.0};
  const int32_t flags[6] = {0, 0, 0, 0, 0, 0};
  double M[144];
  PDMAT(M, K, P, flags);
  const double rows[6][6] = {
      {1, 0, 0, 0, 5, -3},  // 1 at 1, z at 5, -y at 6
      {0, 1, 0, -5, 0, 2},  // 1 at 2, -z at 4, x at 6
      {0, 0, 1, 3, -2, 0},  // 1 at 3, y at 4, -x at 5
      {0, 0, 0, 1, 0, 0},
      {0, 0, 0, 0, 1, 0},
      {0, 0, 0, 0, 0, 1},
  };
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) {
      EXPECT_EQ(at12(M, 6 + i, j), rows[i - 1][j - 1]) << i << "," << j;
      // The transposed entry is checked along with the row, since the constraint rows and the
      // constraint-force columns must hold the same coefficients.
      EXPECT_EQ(at12(M, j, 6 + i), rows[i - 1][j - 1]) << i << "," << j;
    }
    for (int j = 7; j <= 12; ++j) EXPECT_EQ(at12(M, 6 + i, j), 0.0);
  }
}

// With every load prescribed the system splits into K and an identity block, so the first six
// results must equal inverse(K) dF and the last six must vanish, wherever the point lies. Fres is
// non-zero here to show that it does not enter the solution.
TEST(PointOfDefinition, AllLoadsPrescribedGivesThePlainIncrement) {
  double K[36];
  sample_stiffness(K);
  const double P[3] = {4.0, -1.0, 2.5};
  const int32_t flags[6] = {1, 1, 1, 1, 1, 1};
  const double dF[6] = {10.0, -3.0, 2.0, 0.5, -7.0, 1.25};
  const double Fres[6] = {1, 2, 3, 4, 5, 6};
  const double upre[6] = {};
  const double U[6] = {0.1, 0.2, -0.3, 0.01, 0.02, -0.03};

  double M[144];
  PDMAT(M, K, P, flags);
  // Starting from -1 means the check for 0 passes only if MATINV has set the flag itself. MATINV
  // replaces M by its inverse, which is why AMUL12 below can multiply M by the right-hand side
  // directly.
  int32_t singular = -1;
  MATINV(M, 12, 12, singular);
  ASSERT_EQ(singular, 0);
  double R[12], OUT[12], w[12];
  PDRHS(R, OUT, dF, Fres, upre, U, P, flags);
  for (int i = 6; i < 12; ++i) {
    EXPECT_EQ(R[i], 0.0);
    EXPECT_EQ(OUT[i], 0.0);
  }
  AMUL12(w, M, R);

  double Kinv[36];
  std::copy(K, K + 36, Kinv);
  MATINV(Kinv, 6, 6, singular);
  ASSERT_EQ(singular, 0);
  double plain[6];
  AMUL6(plain, Kinv, dF);
  for (int i = 0; i < 6; ++i) {
    // The tolerance is relative for large results and absolute near zero, because the bound grows
    // with 1 + |plain|.
    EXPECT_NEAR(w[i], plain[i], 1e-14 * (1.0 + std::fabs(plain[i]))) << i;
    EXPECT_NEAR(w[6 + i], 0.0, 1e-14) << i;
  }
}

// Starts from a non-zero U, so the right-hand side has to carry only the remaining gap, upre - C
// U. Adding the solved increment w then gives C (U + w) = upre for each prescribed displacement.
TEST(PointOfDefinition, SolutionMeetsThePrescribedDisplacements) {
  // For a linear system one augmented solve lands the point on the
  // prescribed displacements and keeps the equilibrium rows of the loads.
  double K[36];
  sample_stiffness(K);
  struct Case {
    const char* what;
    double P[3];
    int32_t flags[6];
  };
  const Case cases[] = {
      {"every displacement, point at the origin", {0, 0, 0}, {0, 0, 0, 0, 0, 0}},
      {"mixed, point off the origin", {1.5, -2.0, 3.0}, {1, 0, 0, 1, 0, 1}},
      {"vertical load only", {0.5, 0.5, 0.5}, {1, 0, 0, 0, 0, 0}},
  };
  const double U[6] = {0.01, -0.02, 0.03, 0.001, -0.002, 0.003};
  const double upre[6] = {0.05, 0.04, -0.03, 0.002, 0.001, -0.004};
  const double dF[6] = {5.0, -2.0, 1.0, 0.3, -0.4, 0.7};
  const double Fres[6] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double pre[6];
    // Entries of upre at components with a prescribed load are cleared before the call, so PDRHS
    // receives zeros there. The checks below read upre only for components whose flag is 0.
    for (int i = 0; i < 6; ++i) pre[i] = c.flags[i] == 0 ? upre[i] : 0.0;
    double M[144], R[12], OUT[12], w[12];
    PDMAT(M, K, c.P, c.flags);
    int32_t singular = -1;
    MATINV(M, 12, 12, singular);
    ASSERT_EQ(singular, 0);
    PDRHS(R, OUT, dF, Fres, pre, U, c.P, c.flags);
    AMUL12(w, M, R);
    double C[6][6];
    rigid(c.P, C);
    double Un[6];
    // The first six results are increments of the cap displacements, so the earlier U must be
    // added; the last six are constraint forces and play no part in the new position.
    for (int i = 0; i < 6; ++i) Un[i] = U[i] + w[i];
    for (int i = 0; i < 6; ++i) {
      if (c.flags[i] != 0) {
        EXPECT_EQ(OUT[6 + i], 0.0);
        continue;
      }
      double up = 0.0;
      for (int j = 0; j < 6; ++j) up += C[i][j] * Un[j];
      EXPECT_NEAR(up, upre[i], 1e-13) << "component " << i + 1;
      EXPECT_EQ(OUT[6 + i], upre[i]);
    }
    // Equilibrium rows: K dU + sum of the constraint forces = dF.
    for (int i = 0; i < 6; ++i) {
      // Row i of K dU is completed by column i of C, that is the transpose, taken over the
      // prescribed displacements only. The tolerance is wider than for the displacements because K
      // has entries up to 600, which enlarge the rounding of w.
      double s = 0.0;
      for (int j = 0; j < 6; ++j) s += K[6 * j + i] * w[j];
      for (int k = 0; k < 6; ++k)
        if (c.flags[k] == 0) s += C[k][i] * w[6 + k];
      EXPECT_NEAR(s, dF[i], 1e-11) << "row " << i + 1;
    }
    // Of these cases only the first gets here. With all three coordinates zero C is the identity,
    // so the cap displacements themselves must equal the prescribed ones, a check that does not
    // rely on rigid().
    if (c.P[0] == 0.0 && c.flags[0] == 0) {
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(Un[i], upre[i], 1e-13);
    }
  }
}

// Displacements and loads are prescribed alternately, so a component shifted by one place would
// show. R takes the gap still to be closed, while the companion list OUT takes the prescribed
// value itself: for X these are 0.39 and 0.5.
TEST(PointOfDefinition, RightHandSideAndCompanionList) {
  const double P[3] = {2.0, 3.0, 5.0};
  const int32_t flags[6] = {0, 1, 0, 1, 0, 1};
  const double dF[6] = {1, 2, 3, 4, 5, 6};
  const double Fres[6] = {-1, -2, -3, -4, -5, -6};
  const double upre[6] = {0.5, 0.0, -0.25, 0.0, 0.01, 0.0};
  const double U[6] = {0.1, 0.2, 0.3, 0.01, 0.02, 0.03};
  double R[12], OUT[12];
  PDRHS(R, OUT, dF, Fres, upre, U, P, flags);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(R[i], dF[i]);
    EXPECT_EQ(OUT[i], Fres[i]);
  }
  // X of the point: 0.1 - 3 (0.03) + 5 (0.02) = 0.11; Z: 0.3 - 2 (0.02) + 3 (0.01) = 0.29.
  EXPECT_NEAR(R[6], 0.5 - 0.11, 1e-15);
  EXPECT_EQ(R[7], 0.0);
  EXPECT_NEAR(R[8], -0.25 - 0.29, 1e-15);
  EXPECT_EQ(R[9], 0.0);
  // A rotation needs no coordinates: the gap is the prescribed 0.01 less the present 0.02, which
  // is -0.01.
  EXPECT_NEAR(R[10], 0.01 - 0.02, 1e-15);
  EXPECT_EQ(R[11], 0.0);
  const double out_expected[6] = {0.5, 0.0, -0.25, 0.0, 0.01, 0.0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(OUT[6 + i], out_expected[i]);
}

// The plane system has three unknowns: vertical, horizontal and rotation. With y = -1.5 the
// vertical row gets -y = 1.5 in the rotation column, mirrored at (3, 4). The horizontal load is
// prescribed, so x = 4 appears nowhere in the expected matrix.
TEST(PointOfDefinition, TwoDimensionalSystem) {
  const double K[9] = {10, 1, 2, 1, 20, 3, 2, 3, 30};
  const double P[2] = {4.0, -1.5};
  const int32_t flags[3] = {0, 1, 0};
  double M[36];
  PDMAT2D(M, K, P, flags);
  auto at6 = [&](int i, int j) { return M[6 * (j - 1) + i - 1]; };
  // i = 1: 1 at column 1, -y at 3; i = 3: 1 at column 3; i = 2: identity.
  const double E[6][6] = {
      {10, 1, 2, 1, 0, 0}, {1, 20, 3, 0, 0, 0},   {2, 3, 30, 1.5, 0, 1},
      {1, 0, 1.5, 0, 0, 0}, {0, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 0},
  };
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(at6(i, j), E[i - 1][j - 1]) << i << "," << j;

  const double dF[3] = {1, 2, 3}, Fres[3] = {7, 8, 9}, upre[3] = {0.2, 0.0, 0.01};
  const double U[3] = {0.1, 0.05, 0.02};
  double R[6], OUT[6];
  // Vertical and rotation rows hold gaps, 0.07 and -0.01, while the horizontal row stays zero
  // because its load is prescribed.
  PDRHS2D(R, OUT, dF, Fres, upre, U, P, flags);
  // Vertical of the point: 0.1 - (-1.5)(0.02) = 0.13.
  const double Rx[6] = {1, 2, 3, 0.2 - 0.13, 0.0, 0.01 - 0.02};
  const double Ox[6] = {7, 8, 9, 0.2, 0.0, 0.01};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(R[i], Rx[i], 1e-15) << i;
    EXPECT_EQ(OUT[i], Ox[i]) << i;
  }
}

// PTDEF shifts displacements and loads from the origin to the point and puts prescribed loads in
// place of computed ones. A point exactly at the origin is the exception: shown becomes 0 and F,
// UP and FP stay untouched. There is no tolerance, so an offset of 1e-9 already counts as a
// separate point.
TEST(PointOfDefinition, ValuesAtThePoint) {
  const double U[6] = {0.1, 0.2, 0.3, 0.01, 0.02, 0.03};
  const double F0[6] = {100.0, 20.0, -30.0, 5.0, 6.0, 7.0};
  const double FPRE[6] = {111.0, 22.0, 33.0, 44.0, 55.0, 66.0};
  struct Case {
    const char* what;
    double P[3];
    int32_t flags[6];
    int32_t shown;
  };
  const Case cases[] = {
      {"point exactly at the origin, mixed flags", {0, 0, 0}, {1, 0, 1, 0, 1, 0}, 0},
      {"point just off the origin", {0, 0, 1e-9}, {1, 0, 1, 0, 1, 0}, 1},
      {"every displacement prescribed", {2, 3, 5}, {0, 0, 0, 0, 0, 0}, 1},
      {"every load prescribed", {2, 3, 5}, {1, 1, 1, 1, 1, 1}, 1},
      {"a flag of 2 does not prescribe the load here", {2, 3, 5}, {2, 2, 2, 2, 2, 2}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double F[6], UP[6], FP[6];
    std::copy(F0, F0 + 6, F);
    // The marker value -999 cannot result from the inputs, so finding it after the call proves
    // that UP and FP were not written.
    for (int i = 0; i < 6; ++i) UP[i] = FP[i] = -999.0;
    int32_t shown = -1;
    PTDEF(U, F, c.P, UP, FP, FPRE, c.flags, shown);
    EXPECT_EQ(shown, c.shown);
    if (c.shown == 0) {
      for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(F[i], F0[i]);
        EXPECT_EQ(UP[i], -999.0);
        EXPECT_EQ(FP[i], -999.0);
      }
      continue;
    }
    const double x = c.P[0], y = c.P[1], z = c.P[2];
    const double up[6] = {U[0] - y * U[5] + z * U[4], U[1] - z * U[3] + x * U[5],
                          U[2] - x * U[4] + y * U[3], U[3], U[4], U[5]};
    // Moments are carried over with the forces as passed in, F0, not with the prescribed ones. For
    // the point (2, 3, 5) the first is 5 - 3 (-30) + 5 (20) = 195, the second -554 and the third
    // 267.
    const double mom[3] = {F0[3] - y * F0[2] + z * F0[1], F0[4] - z * F0[0] + x * F0[2],
                           F0[5] - x * F0[1] + y * F0[0]};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(UP[i], up[i]) << i;
    for (int i = 0; i < 3; ++i) {
      // PTDEF takes a load as prescribed only when its flag equals 1, whereas PDMAT and FIXMARK
      // accept any non-zero flag. With a flag of 2 the computed load must therefore come through
      // unchanged.
      const bool pre = c.flags[i] == 1;
      EXPECT_EQ(FP[i], pre ? FPRE[i] : F0[i]) << i;
      EXPECT_EQ(F[i], pre ? FPRE[i] : F0[i]) << i;  // replaced exactly
      const bool mpre = c.flags[3 + i] == 1;
      EXPECT_DOUBLE_EQ(FP[3 + i], mpre ? FPRE[3 + i] : mom[i]) << 3 + i;
      // A prescribed moment goes to FP only. F keeps its moments about the origin, although its
      // three forces are overwritten when prescribed.
      EXPECT_EQ(F[3 + i], F0[3 + i]) << "moments at the origin are kept";
    }
  }
}

// Covers the same rules in the plane: nothing changes at the origin, a prescribed force replaces
// both FP and F, and the moment is taken about the point.
TEST(PointOfDefinition, ValuesAtThePointTwoDimensions) {
  const double U[3] = {0.1, 0.2, 0.01};
  const double F0[3] = {50.0, -8.0, 4.0};
  const double FPRE[3] = {60.0, 9.0, 10.0};
  {
    const double P[2] = {0.0, 0.0};
    const int32_t flags[3] = {1, 1, 1};
    double F[3] = {F0[0], F0[1], F0[2]}, UP[3] = {}, FP[3] = {};
    int32_t shown = -1;
    PTDEF2D(U, F, P, UP, FP, FPRE, flags, shown);
    EXPECT_EQ(shown, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(F[i], F0[i]);
  }
  const double P[2] = {3.0, -2.0};
  const int32_t flags[3] = {0, 1, 0};
  double F[3] = {F0[0], F0[1], F0[2]}, UP[3] = {}, FP[3] = {};
  int32_t shown = -1;
  PTDEF2D(U, F, P, UP, FP, FPRE, flags, shown);
  EXPECT_EQ(shown, 1);
  // The vertical is U1 - y times the rotation, and y = -2 turns the sign: 0.1 + 0.02 = 0.12. The
  // horizontal adds x times the rotation: 0.2 + 0.03 = 0.23.
  EXPECT_DOUBLE_EQ(UP[0], 0.1 + 2.0 * 0.01);
  EXPECT_DOUBLE_EQ(UP[1], 0.2 + 3.0 * 0.01);
  EXPECT_EQ(UP[2], 0.01);
  EXPECT_EQ(FP[0], 50.0);
  EXPECT_EQ(FP[1], 9.0);
  EXPECT_EQ(F[1], 9.0);
  EXPECT_EQ(F[0], 50.0);
  // Moment: 4 - 3 (-8) + (-2)(50) = -72, from F as passed.
  EXPECT_DOUBLE_EQ(FP[2], -72.0);
  // The horizontal force is now 9 in F, yet the moment above used -8; with 9 it would have been 4
  // - 27 - 100 = -123. The moment in F remains the one about the origin.
  EXPECT_EQ(F[2], 4.0);
}

// ---- markers and the printed block ----

class PointBlock : public ::testing::Test {
 protected:
  // The unit settings and labels are global, so they are saved here and put back in TearDown;
  // otherwise the tests that run later in the same process would inherit them. The expected
  // headings below rely on these settings for their M and KN.
  void SetUp() override {
    saved_units_ = RUNCTL.IUNITS;
    saved_kips_ = RUNCTL.IKIPS;
    saved_labels_ = UNITLB;
    RUNCTL.IUNITS = 2;
    RUNCTL.IKIPS = 0;
    UNITLBL(-1, 0);
  }
  // Closing every unit first also covers a test that stopped at a failed ASSERT before reaching
  // lines_of, which normally closes its unit.
  void TearDown() override {
    close_all_units();
    RUNCTL.IUNITS = saved_units_;
    RUNCTL.IKIPS = saved_kips_;
    UNITLB = saved_labels_;
  }
  // The unit is closed before the file is read, so that buffered output has reached it. A test
  // must open the unit again to write more.
  std::vector<std::string> lines_of(int unit) {
    close_unit(unit);
    return test::read_lines(path_);
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so the calling test
  // would carry on.
  void open(int unit) { ASSERT_EQ(open_unit(unit, path_), 0); }

  // A value right-aligned in `w` columns.
  static std::string f(const std::string& s, int w = 19) {
    // The text must not be longer than w, because the subtraction is unsigned and would wrap to a
    // huge count. "1.50000" has 7 characters and gets 12 blanks in the default width of 19.
    return std::string(std::size_t(w) - s.size(), ' ') + s;
  }
  static std::string b(int n) { return std::string(std::size_t(n), ' '); }

  test::TempDir dir_;
  // Members are initialized in the order of declaration, so dir_ must stay above path_, which is
  // built from it.
  std::string path_ = dir_.file("block.txt");
  int32_t saved_units_ = 0, saved_kips_ = 0;
  UNITLB_T saved_labels_{};
};

// The two rows complement each other: row 1 stars the prescribed loads, row 2 the prescribed
// displacements. Each position has a star in exactly one of them, and a flag of -1 or 2 counts as
// a load just like 1.
TEST_F(PointBlock, MarkerRows) {
  struct Case {
    const char* what;
    int32_t flags[6];
    const char* row1;
    const char* row2;
  };
  const Case cases[] = {
      {"vertical load only", {1, 0, 0, 0, 0, 0}, "*     ", " *****"},
      {"every load", {1, 1, 1, 1, 1, 1}, "******", "      "},
      {"any non-zero flag is a load", {0, 2, 0, -1, 0, 0}, " * *  ", "* * **"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char r1[6], r2[6];
    FIXMARK(c.flags, r1, r2);
    // The rows fill their arrays completely with no closing null character, so the length has to
    // be given explicitly.
    EXPECT_EQ(std::string(r1, 6), c.row1);
    EXPECT_EQ(std::string(r2, 6), c.row2);
  }
  const int32_t f2[3] = {1, 0, 1};
  char r1[3], r2[3];
  FIXMARK2D(f2, r1, r2);
  EXPECT_EQ(std::string(r1, 3), "* *");
  EXPECT_EQ(std::string(r2, 3), " * ");
}

// Prints the same block with and without markers and compares it line by line. The values differ
// in sign and magnitude to expose a wrong column or format; the formatted numbers keep six digits,
// as in 1.50000, 12.5000 and 100.000.
TEST_F(PointBlock, ThreeDimensionsOnBothFiles) {
  const double P[3] = {1.5, -2.0, 12.5};
  const double FP[6] = {100.0, 0.0, -2.0, 1.5, 12.5, 0.0};
  const double UP[6] = {0.0, 1.5, -2.0, 0.0, 0.0, 12.5};
  const int32_t flags[6] = {1, 0, 0, 0, 0, 0};
  char r1[6], r2[6];
  FIXMARK(flags, r1, r2);
  const std::string v15 = f("1.50000"), vm2 = f("-2.00000"), v125 = f("12.5000"),
                    v0 = f("0.00000"), v100 = f("100.000");

  // Both passes write to the same unit and path, so the line count of the second pass holds only
  // if opening the unit replaces the earlier contents. The second argument of PDBLOCK alone
  // selects the heading style.
  for (int markers : {1, 0}) {
    SCOPED_TRACE(markers ? "output results file" : "output summary file");
    open(unit::RESULTS);
    PDBLOCK(unit::RESULTS, markers, P, FP, UP, r1, r2);
    const std::vector<std::string> got = lines_of(unit::RESULTS);
    std::vector<std::string> want = {
        "", "", b(5) + "* POINT OF DEFINITION DISPLACEMENT/LOADS *",
        "", "", b(10) + "  COORD. X , M" + b(6) + "   COORD. Y , M" + b(5) + "   COORD. Z , M",
        b(5) + v15 + vm2 + v125 + " ",
        "", "", b(5) + "* CONCENTRATED LOAD AT SPECIFIED POINT *",
        "", ""};
    if (markers) {
      // Load headings take their marks from r1. Only the vertical load is prescribed, so it gets
      // the star and the others a blank in the same place. Without markers the gap after each
      // heading is one blank wider, which keeps the headings aligned.
      want.push_back(b(11) + "VERT. LOAD,  KN*" + b(3) + "HOR. LOAD Y,  KN " + b(2) +
                     "HOR. LOAD Z,  KN ");
    } else {
      want.push_back(b(11) + "VERT. LOAD,  KN" + b(4) + "HOR. LOAD Y,  KN" + b(3) +
                     "HOR. LOAD Z,  KN");
    }
    want.push_back(b(5) + v100 + v0 + vm2 + " ");
    want.push_back("");
    if (markers) {
      want.push_back(b(10) + "MOMENT X , KN- M " + b(3) + "MOMENT Y, KN- M " + b(3) +
                     "MOMENT Z, KN- M ");
    } else {
      want.push_back(b(10) + "MOMENT X , KN- M" + b(4) + "MOMENT Y, KN- M" + b(4) +
                     "MOMENT Z, KN- M");
    }
    want.push_back(b(5) + v15 + v125 + v0 + " ");
    want.insert(want.end(), {"", "", b(5) + "* DISPLACEMENT OF GROUPED PILE FOUNDATION AT SPECIFIED POINT *",
                             "", ""});
    if (markers) {
      // Displacement headings take their marks from r2, the complement: the vertical has a blank,
      // while both horizontals and, further down, all three rotations carry a star.
      want.push_back(b(10) + "  VERTICAL , M " + b(5) + "HORIZONTAL Y, M*" + b(4) +
                     "HORIZONTAL Z, M*");
    } else {
      want.push_back(b(10) + "  VERTICAL , M" + b(6) + "HORIZONTAL Y, M" + b(5) +
                     "HORIZONTAL Z, M");
    }
    want.push_back(b(5) + v0 + v15 + vm2 + " ");
    want.push_back("");
    if (markers) {
      want.push_back(b(10) + "ANGLE ROT. X,RAD*" + b(3) + "ANGLE ROT. Y,RAD*" + b(3) +
                     "ANGLE ROT. Z,RAD*");
    } else {
      want.push_back(b(10) + "ANGLE ROT. X,RAD" + b(4) + "ANGLE ROT. Y,RAD" + b(4) +
                     "ANGLE ROT. Z,RAD");
    }
    want.push_back(b(5) + v0 + v0 + v125 + " ");
    // The sizes must match before the loop, which indexes got by the length of want; a shorter
    // file would otherwise be read past its end.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  }
}

// PDBLOCK2D has no switch for the markers, so they appear on the summary file too. Force and
// moment share one line, and the load and displacement values use 18 columns after 10 blanks,
// while the coordinates keep 19 columns after 5.
TEST_F(PointBlock, TwoDimensionsCarryTheMarkers) {
  const double P[2] = {1.5, -2.0};
  const double FP[3] = {100.0, -2.0, 12.5};
  const double UP[3] = {0.0, 1.5, 12.5};
  // Vertical load and moment are prescribed, so r1 is "* *" and r2 is " * ": stars fall on VERT.
  // LOAD and MOMENT, and among the displacements on HORIZONTAL only.
  const int32_t flags[3] = {1, 0, 1};
  char r1[3], r2[3];
  FIXMARK2D(flags, r1, r2);
  open(unit::SUMMARY);
  PDBLOCK2D(unit::SUMMARY, P, FP, UP, r1, r2);
  const std::vector<std::string> got = lines_of(unit::SUMMARY);
  const std::vector<std::string> want = {
      "", "", b(5) + "* POINT OF DEFINITION DISPLACEMENT/LOADS *",
      "", "", b(10) + "  COORD. X , M" + b(6) + "   COORD. Y , M",
      b(5) + f("1.50000") + f("-2.00000") + " ",
      "", "", b(5) + "* CONCENTRATED LOAD AT SPECIFIED POINT *",
      "", b(13) + "VERT. LOAD,  KN*" + b(3) + "HORI. LOAD,  KN " + b(3) + "MOMENT, KN- M*",
      b(10) + f("100.000", 18) + f("-2.00000", 18) + f("12.5000", 18) + " ",
      "", "", b(5) + "* DISPLACEMENT OF GROUPED PILE FOUNDATION AT SPECIFIED POINT *",
      "", b(16) + "VERTICAL, M " + b(5) + "HORIZONTAL, M*" + b(4) + "ROTATION,RAD ",
      b(10) + f("0.00000", 18) + f("1.50000", 18) + f("12.5000", 18) + " ",
  };
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

}  // namespace
}  // namespace korva
