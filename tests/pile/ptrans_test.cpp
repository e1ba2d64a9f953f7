/*
 * Checks the pile transformation matrices of PTRANS, and the MATINV inverse, against hand-worked
 * values and matrix identities. Each fixture test writes one pile's head position and angles into
 * PILTAB with set_row, then calls PTRANS, which reads that row and fills the head offset T, the
 * rotation R and their transposes. The row must therefore be set before the call. The MATINV tests
 * need no tables and multiply the inverse back by a kept copy of the matrix.
 */
#include "pile/ptrans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "common/numeric.h"
#include "common/runtables.h"
#include "testutil.h"

namespace korva {
namespace {

using test::RunTables;

// As BETA this stands the pile upright. Its cosine in doubles is about 6E-17, not 0, so rotations
// are compared to 1e-15.
constexpr double HALF_PI = 1.5707963267948966;

class PtransTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test writes to PILTAB after a
  // failed table setup.
  void SetUp() override { ASSERT_EQ(tables_.status(), 0); }
  void set_row(int p, double x, double y, double z, double alpha, double beta, double theta) {
    PILTAB.XHEAD(p) = x;
    PILTAB.YHEAD(p) = y;
    PILTAB.ZHEAD(p) = z;
    PILTAB.ALPHA(p) = alpha;
    PILTAB.BETA(p) = beta;
    PILTAB.THETA(p) = theta;
  }
  // Row i and column j count from 1 in a matrix stored by columns: el(M, 2, 1) is M[1] and el(M,
  // 1, 4) is M[18].
  static double el(const double* M, int i, int j) { return M[6 * (j - 1) + i - 1]; }
  RunTables tables_;
  double T[36], Tt[36], R[36], Rt[36];
};

TEST_F(PtransTest, VerticalPileHasTheIdentityRotation) {
  set_row(1, 2.0, 3.0, -4.0, 0.0, HALF_PI, 0.0);
  PTRANS(1, T, Tt, R, Rt);
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) {
      EXPECT_NEAR(el(R, i, j), i == j ? 1.0 : 0.0, 1e-15) << i << "," << j;
      EXPECT_NEAR(el(Rt, i, j), i == j ? 1.0 : 0.0, 1e-15) << i << "," << j;
    }
  }
}

TEST_F(PtransTest, HeadAtTheOriginHasTheIdentityOffset) {
  set_row(1, 0.0, 0.0, 0.0, 0.3, 1.2, -0.4);
  std::fill(T, T + 36, 7.0);  // every value is overwritten
  std::fill(Tt, Tt + 36, 7.0);
  PTRANS(1, T, Tt, R, Rt);
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) {
      EXPECT_EQ(el(T, i, j), i == j ? 1.0 : 0.0);
      EXPECT_EQ(el(Tt, i, j), i == j ? 1.0 : 0.0);
    }
  }
}

TEST_F(PtransTest, OffsetAddsTheMomentOfTheHeadForces) {
  // Head at (1, 2, 3), force (0, 0, 10) along Z: moment r x F = (20, -10, 0).
  set_row(1, 1.0, 2.0, 3.0, 0.0, HALF_PI, 0.0);
  PTRANS(1, T, Tt, R, Rt);
  const double F[6] = {0, 0, 10, 0, 0, 0};
  double M[6];
  AMUL6(M, T, F);
  EXPECT_DOUBLE_EQ(M[2], 10.0);
  EXPECT_DOUBLE_EQ(M[3], 20.0);
  EXPECT_DOUBLE_EQ(M[4], -10.0);
  EXPECT_DOUBLE_EQ(M[5], 0.0);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(el(Tt, i, j), el(T, j, i));
}

TEST_F(PtransTest, HorizontalPileAlongY) {
  set_row(1, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
  PTRANS(1, T, Tt, R, Rt);
  const double cols[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
  // The 3 x 3 blocks at offsets 0 and 3 turn forces and moments alike.
  for (int half = 0; half <= 3; half += 3) {
    for (int j = 1; j <= 3; ++j) {
      for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(el(R, half + i, half + j), cols[j - 1][i - 1], 1e-15);
      }
    }
  }
  EXPECT_EQ(el(R, 1, 4), 0.0);
  EXPECT_EQ(el(R, 4, 1), 0.0);
}

TEST_F(PtransTest, RotationTimesItsTransposeIsTheIdentity) {
  const double angles[][3] = {{0.3, 1.1, -0.7}, {-2.0, 0.2, 2.5}, {1.0, -0.5, 0.0}};
  for (const auto& a : angles) {
    set_row(1, 1.0, 2.0, 3.0, a[0], a[1], a[2]);
    PTRANS(1, T, Tt, R, Rt);
    for (int i = 1; i <= 6; ++i) {
      for (int j = 1; j <= 6; ++j) {
        double s = 0.0;
        for (int k = 1; k <= 6; ++k) s += el(R, i, k) * el(Rt, k, j);
        EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14);
        EXPECT_EQ(el(Rt, i, j), el(R, j, i));
      }
    }
  }
}

TEST_F(PtransTest, PileAxisOfABatteredPile) {
  // BETA is the angle of the axis from the horizontal plane, ALPHA turns the
  // batter from Y towards Z: axis (sin b, cos a cos b, sin a cos b).
  const double a = 0.4, b = 1.3;
  // The nonzero THETA shows that a turn about the pile's own axis leaves column 1 of R unchanged.
  set_row(1, 0.0, 0.0, 0.0, a, b, 0.9);
  PTRANS(1, T, Tt, R, Rt);
  EXPECT_NEAR(el(R, 1, 1), std::sin(b), 1e-15);
  EXPECT_NEAR(el(R, 2, 1), std::cos(a) * std::cos(b), 1e-15);
  EXPECT_NEAR(el(R, 3, 1), std::sin(a) * std::cos(b), 1e-15);
}

// MATINV times the matrix is the identity for well-conditioned matrices.
void check_inverse(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  std::vector<double> A(std::size_t(n * n)), B;
  // For n = 6 a diagonal term is at least 11 and the other five in its row sum to at most 5 in
  // magnitude, so the matrix cannot be singular.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) A[std::size_t(j * n + i)] = d(gen) + (i == j ? 2.0 * n : 0.0);
  B = A;
  // Starting at -1 proves that MATINV itself sets the flag to 0.
  int32_t iflag = -1;
  MATINV(B.data(), n, n, iflag);
  ASSERT_EQ(iflag, 0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      double s = 0.0;
      for (int k = 0; k < n; ++k) s += B[std::size_t(k * n + i)] * A[std::size_t(j * n + k)];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-13);
    }
  }
}

TEST(MatinvProduct, InverseTimesMatrixIsTheIdentity) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    check_inverse(6, seed);
    check_inverse(12, seed);
  }
}

}  // namespace
}  // namespace korva
