#include "common/numeric.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "common/runctl.h"

namespace korva {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A matrix given row by row, stored by columns with leading dimension lda;
// the entries outside the n x n block hold `fill`.
std::vector<double> by_columns(int n, int lda, const std::vector<double>& rows, double fill = 0.0) {
  std::vector<double> a(std::size_t(lda) * n, fill);
  auto it = rows.begin();
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) a[std::size_t(j - 1) * lda + (i - 1)] = *it++;
  }
  return a;
}

// ---- MATINV ----

struct InverseCase {
  const char* what;
  int n, lda;
  std::vector<double> matrix, inverse;  // row by row
};

TEST(NumericMatrix, InverseOfKnownMatrices) {
  // Inverses by hand (cofactors over the determinant).
  const InverseCase cases[] = {
      {"identity inside a larger array",
       3,
       6,
       {1, 0, 0, 0, 1, 0, 0, 0, 1},
       {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      // det = 1; not symmetric, so a transposed storage shows.
      {"3x3 with det 1", 3, 3, {1, 2, 3, 0, 1, 4, 5, 6, 0}, {-24, 18, 5, 20, -15, -4, -5, 4, 1}},
      {"3x3 with det 1, lda 4",
       3,
       4,
       {1, 2, 3, 0, 1, 4, 5, 6, 0},
       {-24, 18, 5, 20, -15, -4, -5, 4, 1}},
      {"diagonal", 3, 3, {2, 0, 0, 0, -4, 0, 0, 0, 0.5}, {0.5, 0, 0, 0, -0.25, 0, 0, 0, 2}},
      // Pivot off the diagonal: rows exchanged, then columns exchanged back.
      {"anti-diagonal", 2, 2, {0, 1, 2, 0}, {0, 0.5, 1, 0}},
      // All magnitudes tie: the last candidate (2, 2) is the first pivot.
      {"ties", 2, 2, {1, 1, 1, -1}, {0.5, 0.5, 0.5, -0.5}},
      {"order 1", 1, 1, {4}, {0.25}},
  };
  for (const InverseCase& c : cases) {
    SCOPED_TRACE(c.what);
    const double fill = 7.5;  // outside the block: must stay as it is
    std::vector<double> a = by_columns(c.n, c.lda, c.matrix, fill);
    const std::vector<double> expected = by_columns(c.n, c.lda, c.inverse, fill);
    int32_t iflag = -1;
    MATINV(a.data(), c.n, c.lda, iflag);
    EXPECT_EQ(iflag, 0);
    for (std::size_t p = 0; p < a.size(); ++p) EXPECT_NEAR(a[p], expected[p], 1e-12) << p;
  }
}

TEST(NumericMatrix, InverseOfOrder12TimesMatrixIsIdentity) {
  // A diagonally dominant, non-symmetric matrix of order 12.
  constexpr int n = 12;
  std::vector<double> a(n * n);
  const ColMatrix m{a.data(), n};
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) m(i, j) = (i == j) ? 20.0 + i : std::sin(i + 2.0 * j);
  }
  std::vector<double> inv = a;
  int32_t iflag = -1;
  MATINV(inv.data(), n, n, iflag);
  ASSERT_EQ(iflag, 0);
  const ColMatrix b{inv.data(), n};
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      double s = 0.0;
      for (int k = 1; k <= n; ++k) s += m(i, k) * b(k, j);
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-13) << i << "," << j;
    }
  }
}

struct SingularCase {
  const char* what;
  int n, lda;
  std::vector<double> a;  // by columns
};

TEST(NumericMatrix, SingularOrRefusedMatricesSetTheFlag) {
  const SingularCase cases[] = {
      {"zero row", 3, 3, by_columns(3, 3, {1, 2, 3, 0, 0, 0, 4, 5, 6})},
      {"zero of order 1", 1, 1, {0.0}},
      {"every element not a number", 2, 2, {NaN, NaN, NaN, NaN}},
      // After the first pivot every remaining candidate is not a number.
      {"not a number after the first step", 2, 2, by_columns(2, 2, {1, NaN, NaN, NaN})},
      {"order above 50", 51, 51, std::vector<double>(51 * 51, 1.0)},
      {"leading dimension below the order", 3, 2, std::vector<double>(6, 1.0)},
  };
  for (const SingularCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> a = c.a;
    int32_t iflag = 0;
    MATINV(a.data(), c.n, c.lda, iflag);
    EXPECT_EQ(iflag, 1);
  }
}

TEST(NumericMatrix, RefusedOrEmptyMatrixIsLeftAsItIs) {
  for (int n : {0, -1, 51}) {
    std::vector<double> a(51 * 51);
    for (std::size_t p = 0; p < a.size(); ++p) a[p] = double(p % 7) - 3.0;
    const std::vector<double> before = a;
    int32_t iflag = -1;
    MATINV(a.data(), n, 51, iflag);
    EXPECT_EQ(iflag, n > 50 ? 1 : 0) << n;
    EXPECT_EQ(a, before) << n;
  }
}

// ---- eigenvalues ----

TEST(NumericMatrix, EigenvaluesOfSmallSymmetricMatrices) {
  // Eigenpairs in closed form: the second-difference matrix of order 3 has
  // 2 - 2 cos(k pi / 4), k = 1, 2, 3, that is 2 - sqrt(2), 2, 2 + sqrt(2),
  // with (1, sqrt(2), 1) / 2, (1, 0, -1) / sqrt(2), (1, -sqrt(2), 1) / 2;
  // g g^T with g = (1, 2, 2) has 9 along g and 0 twice across it.
  const double r2 = std::sqrt(2.0);
  struct Case {
    const char* what;
    int n, lda;
    std::vector<double> matrix;  // row by row
    std::vector<double> values;
    std::vector<std::vector<double>> vectors;  // empty: not checked (a repeated value)
  };
  const Case cases[] = {
      {"diagonal, not in order", 3, 3, {5, 0, 0, 0, -1, 0, 0, 0, 2}, {-1, 2, 5}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
      {"two by two", 2, 2, {2, 1, 1, 2}, {1, 3}, {{1 / r2, -1 / r2}, {1 / r2, 1 / r2}}},
      {"second differences inside a larger array", 3, 5, {2, -1, 0, -1, 2, -1, 0, -1, 2},
       {2 - r2, 2, 2 + r2}, {{0.5, r2 / 2, 0.5}, {1 / r2, 0, -1 / r2}, {0.5, -r2 / 2, 0.5}}},
      {"rank one", 3, 3, {1, 2, 2, 2, 4, 4, 2, 4, 4}, {0, 0, 9}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> a = by_columns(c.n, c.lda, c.matrix, 7.0);
    const std::vector<double> before = a;
    std::vector<double> values(c.n), v(c.n * c.n);
    symmetric_eigen(a.data(), c.n, c.lda, values.data(), v.data(), c.n);
    EXPECT_EQ(a, before);
    for (int k = 0; k < c.n; ++k) {
      EXPECT_NEAR(values[k], c.values[k], 1e-14) << k;
      // A v = lambda v, and the columns orthonormal.
      for (int i = 0; i < c.n; ++i) {
        double av = 0.0;
        for (int j = 0; j < c.n; ++j) av += c.matrix[i * c.n + j] * v[k * c.n + j];
        EXPECT_NEAR(av, values[k] * v[k * c.n + i], 1e-14) << k << " " << i;
      }
      for (int m = 0; m < c.n; ++m) {
        double dot = 0.0;
        for (int i = 0; i < c.n; ++i) dot += v[k * c.n + i] * v[m * c.n + i];
        EXPECT_NEAR(dot, k == m ? 1.0 : 0.0, 1e-14) << k << " " << m;
      }
      if (c.vectors.empty()) continue;
      // The sign of an eigenvector is free.
      double along = 0.0;
      for (int i = 0; i < c.n; ++i) along += v[k * c.n + i] * c.vectors[k][i];
      const double sign = along < 0.0 ? -1.0 : 1.0;
      for (int i = 0; i < c.n; ++i) EXPECT_NEAR(sign * v[k * c.n + i], c.vectors[k][i], 1e-14) << k << " " << i;
    }
  }
  // Orders it does not take leave the outputs alone.
  double a[4] = {1, 0, 0, 1}, values[2] = {9, 9}, v[4] = {9, 9, 9, 9};
  symmetric_eigen(a, 0, 2, values, v, 2);
  symmetric_eigen(a, 2, 1, values, v, 2);
  symmetric_eigen(a, SYMMETRIC_EIGEN_MAXN + 1, 2, values, v, 2);
  EXPECT_EQ(values[0], 9.0);
  EXPECT_EQ(v[3], 9.0);
}

// ---- products ----

TEST(NumericMatrix, ProductsReadTheMatrixByColumns) {
  // A(i, j) = i + n (j - 1) is stored as 1, 2, 3, ...; with x = e_n - e_1,
  // y(i) = A(i, n) - A(i, 1) = n (n - 1) for every i (a matrix read by rows
  // would give n - 1).
  struct Case {
    int n;
    void (*mul)(double*, const double*, const double*);
  };
  for (const Case& c : {Case{3, AMUL3}, Case{6, AMUL6}, Case{12, AMUL12}}) {
    std::vector<double> a(c.n * c.n), x(c.n, 0.0), y(c.n, -1.0);
    for (std::size_t p = 0; p < a.size(); ++p) a[p] = double(p + 1);
    x[0] = -1.0;
    x[c.n - 1] = 1.0;
    c.mul(y.data(), a.data(), x.data());
    for (int i = 0; i < c.n; ++i) EXPECT_EQ(y[i], double(c.n * (c.n - 1))) << c.n << " " << i;
  }
}

TEST(NumericMatrix, SixBySixAppliedToVectorsInPlace) {
  // A turns a cap vector by 90 degrees about X: Y goes to Z and Z to -Y, for
  // the translations and for the rotations alike.
  const double c = std::cos(std::numbers::pi / 2), s = std::sin(std::numbers::pi / 2);
  double A[36] = {};
  const ColMatrix m{A, 6};
  for (int b : {0, 3}) {
    m(b + 1, b + 1) = 1.0;
    m(b + 2, b + 2) = c;
    m(b + 2, b + 3) = -s;
    m(b + 3, b + 2) = s;
    m(b + 3, b + 3) = c;
  }
  // Two vectors; the result is written over them.
  double v[12] = {1, 2, 3, 4, 5, 6, 0, 1, 0, 0, 0, -1};
  const double expected[12] = {1, -3, 2, 4, -6, 5, 0, 0, 1, 0, 1, 0};
  AMUL6N(v, A, v, 2);
  for (int p = 0; p < 12; ++p) EXPECT_NEAR(v[p], expected[p], 1e-15) << p;

  double untouched[6] = {9, 9, 9, 9, 9, 9};
  AMUL6N(untouched, A, v, 0);
  for (double u : untouched) EXPECT_EQ(u, 9.0);
}

// ---- cap vectors ----

TEST(NumericMatrix, CapVectorNormsAndLargestComponents) {
  double t = 0, r = 0;
  const double v3[3] = {3, 4, -2};
  VNORM2D(v3, t, r);
  EXPECT_EQ(t, 5.0);
  EXPECT_EQ(r, 2.0);
  const double v6[6] = {1, -2, 2, 0, -3, 4};
  VNORM(v6, t, r);
  EXPECT_EQ(t, 3.0);
  EXPECT_EQ(r, 5.0);
  const double w6[6] = {1, -7, 2, 0.5, -0.1, 0.3};
  CAPMAX(w6, t, r);
  EXPECT_EQ(t, 7.0);
  EXPECT_EQ(r, 0.5);
  const double w3[3] = {-3, 2, -5};
  CAPMAX2D(w3, t, r);
  EXPECT_EQ(t, 3.0);
  EXPECT_EQ(r, 5.0);
}

TEST(NumericMatrix, NegatedAndCopiedVectors) {
  const double v[6] = {1, -2, 0.0, 4, -0.0, 6};
  double w[6] = {};
  NEGV6(v, w);
  const double neg[6] = {-1, 2, -0.0, -4, 0.0, -6};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(w[i], neg[i]) << i;
    EXPECT_EQ(std::signbit(w[i]), std::signbit(neg[i])) << i;
  }
  double c[3] = {};
  COPYV3(v, c);
  EXPECT_EQ(c[0], 1.0);
  EXPECT_EQ(c[1], -2.0);
  EXPECT_EQ(c[2], 0.0);
}

// ---- SETTHR ----

class NumericThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_threads_ = omp_get_max_threads();
    saved_ = RUNTIM;
    RUNTIM.NTHUSD = 1;
    RUNTIM.NTHRUN = 1;
  }
  void TearDown() override {
    omp_set_num_threads(saved_threads_);
    RUNTIM = saved_;
  }

 private:
  int saved_threads_ = 1;
  RUNTIM_T saved_;
};

struct ThreadCase {
  int32_t nproc, request, npile, limit2, expected;
};

TEST_F(NumericThreads, CountFollowsProcessorsRequestPilesAndLimit) {
  const ThreadCase cases[] = {
      // Automatic: leave two processors above three, one on two or three.
      {1, 0, 100, 0, 1},
      {2, 0, 100, 0, 1},
      {3, 0, 100, 0, 2},
      {4, 0, 100, 0, 2},
      {8, 0, 100, 0, 6},
      // A request is capped by the processors only.
      {8, 16, 100, 0, 8},
      {8, 3, 100, 0, 3},
      // Never more threads than piles.
      {8, 0, 3, 0, 3},
      // The two-item regions of the results writers.
      {8, 0, 100, 1, 2},
      {8, 1, 100, 1, 1},
      // Never below one thread.
      {8, -3, 100, 0, 1},
      {8, 0, 0, 0, 1},
      {1, 0, 100, 1, 1},
  };
  for (const ThreadCase& c : cases) {
    SETTHR(c.request, c.npile, c.limit2, c.nproc);
    EXPECT_EQ(omp_get_max_threads(), c.expected) << c.nproc << " processors, request " << c.request
                                                 << ", " << c.npile << " piles, limit " << c.limit2;
  }
}

TEST_F(NumericThreads, UsedCountsOnlyRise) {
  SETTHR(0, 100, 0, 8);  // 6 threads
  EXPECT_EQ(RUNTIM.NTHUSD, 6);
  EXPECT_EQ(RUNTIM.NTHRUN, 6);
  SETTHR(0, 100, 1, 8);  // 2 threads: the maxima stay
  EXPECT_EQ(omp_get_max_threads(), 2);
  EXPECT_EQ(RUNTIM.NTHUSD, 6);
  EXPECT_EQ(RUNTIM.NTHRUN, 6);
  RUNTIM.NTHUSD = 1;  // reset per case; the run's maximum is kept
  SETTHR(3, 100, 0, 8);
  EXPECT_EQ(RUNTIM.NTHUSD, 3);
  EXPECT_EQ(RUNTIM.NTHRUN, 6);
}

// ---- envelopes and extremes ----

struct KeepCase {
  double e, v, min, max;  // held value, new value, results of KEEPMIN and KEEPMAX
};

TEST(NumericExtremes, KeepMinimumAndMaximum) {
  const KeepCase cases[] = {
      {1.0, 2.0, 1.0, 2.0}, {1.0, -2.0, -2.0, 1.0},
      {3.0, 3.0, 3.0, 3.0}, {-0.0, 0.0, -0.0, -0.0},  // equal values: the held one stays
      {NaN, 5.0, NaN, NaN},                           // not a number on either side: unchanged
      {5.0, NaN, 5.0, 5.0},
  };
  for (const KeepCase& c : cases) {
    double lo = c.e, hi = c.e;
    KEEPMIN(lo, c.v);
    KEEPMAX(hi, c.v);
    SCOPED_TRACE(testing::Message() << c.e << " with " << c.v);
    if (std::isnan(c.min)) {
      EXPECT_TRUE(std::isnan(lo));
      EXPECT_TRUE(std::isnan(hi));
    } else {
      EXPECT_EQ(lo, c.min);
      EXPECT_EQ(hi, c.max);
      EXPECT_EQ(std::signbit(lo), std::signbit(c.min));
      EXPECT_EQ(std::signbit(hi), std::signbit(c.max));
    }
  }
}

TEST(NumericExtremes, ColumnExtremesKeepTheFirstRowOfATie) {
  // Three rows of four columns: column 1 constant, column 2 negative values,
  // column 3 a tie of the maximum on rows 1 and 3, column 4 a not-a-number.
  const double rows[3][4] = {{2, -1, 5, 1}, {2, -4, 0, NaN}, {2, -3, 5, 3}};
  int32_t imin[4] = {}, imax[4] = {};
  double vmin[4] = {}, vmax[4] = {};
  for (int32_t r = 1; r <= 3; ++r) MNMXIDX(r, 4, imin, imax, rows[r - 1], vmin, vmax);
  const double emin[4] = {2, -4, 0, 1}, emax[4] = {2, -1, 5, 3};
  const int32_t eimin[4] = {1, 2, 2, 1}, eimax[4] = {1, 1, 1, 3};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(vmin[k], emin[k]) << k;
    EXPECT_EQ(vmax[k], emax[k]) << k;
    EXPECT_EQ(imin[k], eimin[k]) << k;
    EXPECT_EQ(imax[k], eimax[k]) << k;
  }
  // No columns: nothing changes.
  MNMXIDX(1, 0, imin, imax, rows[0], vmin, vmax);
  EXPECT_EQ(vmin[1], -4.0);
}

TEST(NumericExtremes, ExtremesCarryTheirLocation) {
  // Two columns over three piles; the locations are the depths of the values.
  const double r[3][2] = {{1, 5}, {1, 9}, {0, 9}};
  const double loc[3][2] = {{10, 20}, {11, 21}, {12, 22}};
  int32_t imin[2] = {}, imax[2] = {};
  double vmin[2] = {}, vmax[2] = {}, lmin[2] = {}, lmax[2] = {};
  for (int32_t row = 1; row <= 3; ++row) {
    MNMXLOC(row, 2, r[row - 1], loc[row - 1], imin, imax, vmin, vmax, lmin, lmax);
  }
  // Column 1: the maximum 1 ties on rows 1 and 2 (row 1 keeps it); the
  // minimum 0 comes with row 3.
  EXPECT_EQ(vmax[0], 1.0);
  EXPECT_EQ(imax[0], 1);
  EXPECT_EQ(lmax[0], 10.0);
  EXPECT_EQ(vmin[0], 0.0);
  EXPECT_EQ(imin[0], 3);
  EXPECT_EQ(lmin[0], 12.0);
  // Column 2: a new maximum on row 2 moves the maximum's row and location,
  // the tie on row 3 changes nothing, the minimum stays with row 1.
  EXPECT_EQ(vmax[1], 9.0);
  EXPECT_EQ(imax[1], 2);
  EXPECT_EQ(lmax[1], 21.0);
  EXPECT_EQ(vmin[1], 5.0);
  EXPECT_EQ(imin[1], 1);
  EXPECT_EQ(lmin[1], 20.0);
}

// ---- difference steps and lengths ----

struct StepCase {
  const char* what;
  double v[6];
  int32_t iflag, ndim;
  double h1, h2;  // after the call, from H1 = 1.0E-7, H2 = 1.0E-11
};

TEST(NumericSteps, DifferenceStepsScaledAgainstForcesAndMoments) {
  // The factors are the single-precision 1.0E-4 and 0.01:
  // 9.999999747378752E-5 and 0.009999999776482582.
  const double f4 = 9.999999747378752E-5, f2 = 0.009999999776482582;
  const StepCase cases[] = {
      {"flag 1 keeps both", {0, 0, 0, 0, 0, 0}, 1, 3, 1.0E-7, 1.0E-11},
      {"force 1000 and moment 500: both kept", {0, 600, 800, 300, 0, 400}, 0, 3, 1.0E-7, 1.0E-11},
      {"no force or moment: both scaled", {0, 0, 0, 0, 0, 0}, 0, 3, 1.0E-7 * f4, 1.0E-11 * f2},
      {"small moment only", {1000, 0, 0, 1.0E-10, 0, 0}, 0, 3, 1.0E-7, 1.0E-11 * f2},
      {"two dimensions: H1 always scaled", {1000, 0, 0, 1000, 0, 0}, 0, 2, 1.0E-7 * f4, 1.0E-11},
  };
  for (const StepCase& c : cases) {
    double h1 = 1.0E-7, h2 = 1.0E-11;
    TOLSCL(c.v, h1, h2, c.iflag, c.ndim);
    EXPECT_EQ(h1, c.h1) << c.what;
    EXPECT_EQ(h2, c.h2) << c.what;
  }
}

TEST(NumericSteps, LengthOfTwoVectorIgnoresTinyComponents) {
  struct Case {
    double a, b, length;
  };
  const Case cases[] = {
      {3.0, 4.0, 5.0},         {-3.0, -4.0, 5.0},
      {1.0E-30, 3.0, 3.0},     {1.0E-25, -1.0E-25, 0.0},  // both below 1.0E-24: zero, not 1.4E-25
      {2.0E-24, 0.0, 2.0E-24},
  };
  for (const Case& c : cases) EXPECT_EQ(VLEN2(c.a, c.b), c.length) << c.a << ", " << c.b;
}

}  // namespace
}  // namespace korva

namespace korva {
namespace {

// Curve (0, 0), (1, 10), (1, 20), (3, 40): linear between the points around
// an abscissa, along the end segments beyond the ends. Where the first two
// points share their abscissa (0, 0), (0, 5), (1, 10), the second one's
// ordinate holds there.
TEST(CurvesByPoints, OrdinateAtAnAbscissa) {
  const double x[4] = {0.0, 1.0, 1.0, 3.0};
  const double y[4] = {0.0, 10.0, 20.0, 40.0};
  struct Case {
    double v, expect;
  };
  for (const Case c : {Case{0.0, 0.0}, Case{0.5, 5.0}, Case{1.0, 10.0}, Case{2.0, 30.0},
                       Case{3.0, 40.0}, Case{4.0, 50.0}, Case{-1.0, -10.0}}) {
    EXPECT_DOUBLE_EQ(curve_ordinate(x, y, 4, c.v), c.expect) << c.v;
  }
  const double x0[3] = {0.0, 0.0, 1.0};
  const double y0[3] = {0.0, 5.0, 10.0};
  EXPECT_DOUBLE_EQ(curve_ordinate(x0, y0, 3, 0.0), 5.0);
}

// The sum takes the abscissas of the curve that ends first: a = (0, 0),
// (1, 1), (2, 2) and b = (0, 0), (2, 4), (4, 4) give at 0, 1, 2 the
// ordinates 0, 1 + 2, 2 + 4; with the curves swapped the same sum.
TEST(CurvesByPoints, SumKeepsTheShorterCurvesAbscissas) {
  const double xa[3] = {0.0, 1.0, 2.0}, ya[3] = {0.0, 1.0, 2.0};
  const double xb[3] = {0.0, 2.0, 4.0}, yb[3] = {0.0, 4.0, 4.0};
  const double expect[3] = {0.0, 3.0, 6.0};
  for (const bool swapped : {false, true}) {
    double xs[3], ys[3];
    if (swapped) {
      add_curves(xb, yb, xa, ya, 3, xs, ys);
    } else {
      add_curves(xa, ya, xb, yb, 3, xs, ys);
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(xs[i], xa[i]) << swapped << " " << i;
      EXPECT_DOUBLE_EQ(ys[i], expect[i]) << swapped << " " << i;
    }
  }
}

}  // namespace
}  // namespace korva
