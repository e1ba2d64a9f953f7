// Storage of pile results and their envelopes, and the turn of a pile-axis
// vector into structure axes, on tables created for the test.
#include "pile/results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "common/envtables.h"
#include "common/inputtables.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "testutil.h"

namespace korva {
namespace {

constexpr double PI = 3.141592653589793;

class ResultStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tables_.status(), 0);
    renew(SECTAB);
    reset_envelope_tables();
  }
  void TearDown() override {
    renew(SECTAB);
    reset_envelope_tables();
  }
  test::RunTables tables_;
};

// Six values v, v + 1, ..., v + 5 (v + i for component i + 1).
std::array<double, 6> six(double v) { return {v, v + 1, v + 2, v + 3, v + 4, v + 5}; }

TEST_F(ResultStore, PileTopEnvelopesThreeDimensions) {
  const PTRES_T& T = PTRES;
  const int p = 2;
  // Global displacements from -10, local from -20, global reactions from
  // -30, local from -40; the stress -50. Then every value 5 smaller.
  struct Case {
    int32_t ncasea;
    double shift;
    double gmax, gmin, lmax, lmin, gcur;  // of column 1
  };
  const Case cases[] = {
      // The first result sets both envelopes to itself, not to 0.
      {1, 0.0, -10.0, -10.0, -20.0, -20.0, -10.0},
      // A smaller one: the maximum stays, the minimum and the current take it.
      {2, -5.0, -10.0, -15.0, -20.0, -25.0, -15.0},
      // A larger one than both, in the same series.
      {3, 8.0, -2.0, -15.0, -12.0, -25.0, -2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ncasea);
    ENVRES.NCASEA = c.ncasea;
    const auto gd = six(-10 + c.shift), ld = six(-20 + c.shift);
    const auto gr = six(-30 + c.shift), lr = six(-40 + c.shift);
    PILENV(p, -50 + c.shift, CapVector{{gd[0], gd[1], gd[2], gd[3], gd[4], gd[5]}},
           PileHeadVector{{ld[0], ld[1], ld[2], ld[3], ld[4], ld[5]}},
           CapVector{{gr[0], gr[1], gr[2], gr[3], gr[4], gr[5]}},
           PileHeadVector{{lr[0], lr[1], lr[2], lr[3], lr[4], lr[5]}});
    EXPECT_EQ(T.PTGMX(p, 1), c.gmax);
    EXPECT_EQ(T.PTGMN(p, 1), c.gmin);
    EXPECT_EQ(T.PTLMX(p, 1), c.lmax);
    EXPECT_EQ(T.PTLMN(p, 1), c.lmin);
    EXPECT_EQ(T.PTGC(p, 1), c.gcur);
    // The column layout: displacements 1-6, reactions 7-12, the stress 13.
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(T.PTGC(p, i), gd[std::size_t(i - 1)]);
      EXPECT_EQ(T.PTLC(p, i), ld[std::size_t(i - 1)]);
      EXPECT_EQ(T.PTGC(p, 6 + i), gr[std::size_t(i - 1)]);
      EXPECT_EQ(T.PTLC(p, 6 + i), lr[std::size_t(i - 1)]);
    }
    EXPECT_EQ(T.PTGC(p, 13), -50 + c.shift);
    EXPECT_EQ(T.PTLC(p, 13), -50 + c.shift);
  }
  EXPECT_EQ(T.PTGMX(p, 13), -42.0);
  EXPECT_EQ(T.PTLMN(p, 13), -55.0);
  EXPECT_EQ(T.PTGC(1, 1), 0.0);  // other piles are not touched
}

TEST_F(ResultStore, EqualValuesLeaveTheExtreme) {
  // +0 and -0 are equal: a stored +0 stays +0 in both envelopes.
  ENVRES.NCASEA = 1;
  PILENV2D(1, {.gdisp = {{0.0, 0, 0}}, .ldisp = {}, .greac = {}, .lreac = {}});
  ENVRES.NCASEA = 2;
  PILENV2D(1, {.gdisp = {{-0.0, 0, 0}}, .ldisp = {}, .greac = {}, .lreac = {}});
  EXPECT_FALSE(std::signbit(PTRES.PTGMX(1, 1)));
  EXPECT_FALSE(std::signbit(PTRES.PTGMN(1, 1)));
  EXPECT_TRUE(std::signbit(PTRES.PTGC(1, 1)));  // the current value is the new one
}

TEST_F(ResultStore, PileTopTwoDimensionsWritesSevenColumns) {
  PTRES_T& T = PTRES;
  for (int i = 8; i <= 13; ++i) T.PTGC(1, i) = T.PTLC(1, i) = T.PTGMX(1, i) = T.PTLMN(1, i) = 7.0;
  ENVRES.NCASEA = 1;
  PILENV2D(1, {.gdisp = {{1, 2, 3}}, .ldisp = {{11, 12, 13}}, .greac = {{4, 5, 6}},
               .lreac = {{14, 15, 16}}, .stress = 9});
  const double global[7] = {1, 2, 3, 4, 5, 6, 9};
  const double local[7] = {11, 12, 13, 14, 15, 16, 9};
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(T.PTGC(1, i), global[i - 1]) << i;
    EXPECT_EQ(T.PTGMX(1, i), global[i - 1]) << i;
    EXPECT_EQ(T.PTLC(1, i), local[i - 1]) << i;
    EXPECT_EQ(T.PTLMN(1, i), local[i - 1]) << i;
  }
  for (int i = 8; i <= 13; ++i) {
    EXPECT_EQ(T.PTGC(1, i), 7.0) << i;
    EXPECT_EQ(T.PTLC(1, i), 7.0) << i;
    EXPECT_EQ(T.PTGMX(1, i), 7.0) << i;
    EXPECT_EQ(T.PTLMN(1, i), 7.0) << i;
  }
}

// In a run that prints an envelope of its load cases (or combinations) the
// store folds the slots into the envelopes; in a run that prints none it
// leaves the envelopes alone.
TEST_F(ResultStore, AlongPileSlotsOfThePile) {
  auto store = [](bool envelopes) {
    ALPRES_T& A = ALPRES;
    const int p = 3;
    // Every slot of the rows holds 5 before the store.
    for (int j = 1; j <= MXNODE; ++j) {
      for (int k = 1; k <= NALPQ; ++k) A.ALPC(p, j, k) = A.ALPMX(p, j, k) = A.ALPMN(p, j, k) = 5.0;
    }
    ALPREC rec;
    for (int k = 1; k <= NALPQ; ++k) {
      for (int j = 1; j <= MXNODE; ++j) rec(k, j) = -(100.0 * k + j);
    }
    struct Case {
      const char* what;
      int32_t jlast, ncasea;
      double shift;
    };
    const Case cases[] = {
        {"first result", 14, 1, 0.0},     // 10 increments: slots 4 to 14
        {"a larger result", 14, 2, 1.0},
        {"no slot stored", 3, 2, 50.0},   // jlast below 4: nothing changes
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ALPREC r = rec;
      for (auto& row : r.q) {
        for (double& v : row) v += c.shift;
      }
      ENVRES.NCASEA = c.ncasea;
      ALPSTO(p, c.jlast, r);
    }
    for (int k = 1; k <= NALPQ; ++k) {
      for (int j = 1; j <= MXNODE; ++j) {
        const double v = -(100.0 * k + j);
        if (j >= 4 && j <= 14) {
          EXPECT_EQ(A.ALPC(p, j, k), v + 1.0);
          EXPECT_EQ(A.ALPMX(p, j, k), envelopes ? v + 1.0 : 5.0);
          EXPECT_EQ(A.ALPMN(p, j, k), envelopes ? v : 5.0);
        } else {
          EXPECT_EQ(A.ALPC(p, j, k), 5.0);
          EXPECT_EQ(A.ALPMX(p, j, k), 5.0);
          EXPECT_EQ(A.ALPMN(p, j, k), 5.0);
        }
      }
    }
  };
  for (const bool printed : {true, false}) {
    SCOPED_TRACE(printed ? "envelopes printed" : "no envelope printed");
    ENVCTL.IENVLC = printed ? 1 : 0;
    store(printed);
  }
  ENVCTL.IENVLC = 0;
}

TEST_F(ResultStore, AlongPileSlotsBeyondTheTableAreNotWritten) {
  ALPREC rec;
  for (int j = 1; j <= MXNODE; ++j) rec(1, j) = j;
  ENVRES.NCASEA = 1;
  ALPSTO(1, MXNODE + 5, rec);
  EXPECT_EQ(ALPRES.ALPC(1, MXNODE, 1), double(MXNODE));
}

// A node array whose slot j holds 1000 k + j, and flags whose slot j holds j.
std::array<double, MXNODE> values(int k) {
  std::array<double, MXNODE> a{};
  for (int j = 1; j <= MXNODE; ++j) a[std::size_t(j - 1)] = 1000.0 * k + j;
  return a;
}
std::array<int32_t, MXNODE> flags(int k) {
  std::array<int32_t, MXNODE> a{};
  for (int j = 1; j <= MXNODE; ++j) a[std::size_t(j - 1)] = k + j % 2;
  return a;
}

TEST_F(ResultStore, RecordOfAThreeDimensionalAnalysis) {
  std::array<std::array<double, MXNODE>, NALPQ + 1> v;
  for (int k = 1; k <= NALPQ; ++k) v[std::size_t(k)] = values(k);
  const auto f28 = flags(0), f29 = flags(1);
  ALPREC rec;
  auto q = [&](int k) { return std::span<const double, MXNODE>(v[std::size_t(k)]); };
  STOALP(rec, {q(1), q(2), q(3), q(4), q(5), q(6), q(7), q(8), q(9), q(10), q(11), q(12), q(13),
               q(14), q(15), q(16), q(17), q(18), q(19), q(20), q(21), q(22), q(23), q(24), q(25),
               q(26), q(27), f28, f29});
  for (int k = 1; k <= 27; ++k) {
    for (int j = 1; j <= MXNODE; ++j) ASSERT_EQ(rec(k, j), 1000.0 * k + j) << k << " " << j;
  }
  for (int j = 1; j <= MXNODE; ++j) {
    EXPECT_EQ(rec(28, j), double(j % 2));
    EXPECT_EQ(rec(29, j), double(1 + j % 2));
  }
}

TEST_F(ResultStore, RecordOfATwoDimensionalAnalysis) {
  std::array<std::array<double, MXNODE>, NALPQ + 1> v;
  for (int k = 1; k <= NALPQ; ++k) v[std::size_t(k)] = values(k);
  auto q = [&](int k) { return std::span<const double, MXNODE>(v[std::size_t(k)]); };
  ALPREC rec;
  for (auto& row : rec.q) {
    for (double& x : row) x = 3.0;  // a record used before
  }
  STOALP2D(rec, {q(1), q(2), q(5), q(6), q(9), q(12), q(15), q(18), q(19), q(20), q(22), q(24),
                 q(25), q(26), flags(1)});
  const int unused[] = {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23, 27, 29};
  for (int k = 1; k <= NALPQ; ++k) {
    const bool zero = std::find(std::begin(unused), std::end(unused), k) != std::end(unused);
    for (int j = 1; j <= MXNODE; ++j) {
      const double expected = zero ? 0.0 : k == 28 ? double(1 + j % 2) : 1000.0 * k + j;
      ASSERT_EQ(rec(k, j), expected) << k << " " << j;
    }
  }
}

TEST_F(ResultStore, PileAxesToStructureAxes) {
  struct Case {
    const char* what;
    double alpha, beta, theta;
    double X, Y, Z;  // of (a, b, c) = (1, 2, 3)
  };
  const Case cases[] = {
      {"vertical pile", 0.0, PI / 2, 0.0, 1.0, 2.0, 3.0},
      // beta 0: the axis lies along Y, the first lateral direction against X.
      {"horizontal pile", 0.0, 0.0, 0.0, -2.0, 1.0, 3.0},
      // theta 90: the lateral directions turn, b along Z and c against Y.
      {"vertical, turned", 0.0, PI / 2, PI / 2, 1.0, -3.0, 2.0},
      // alpha 90 turns Y into Z and Z into -Y.
      {"vertical, alpha 90", PI / 2, PI / 2, 0.0, 1.0, -3.0, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PILTAB.ALPHA(1) = c.alpha;
    PILTAB.BETA(1) = c.beta;
    PILTAB.THETA(1) = c.theta;
    double X = 0, Y = 0, Z = 0;
    PROTV(1, 1.0, 2.0, 3.0, X, Y, Z);
    EXPECT_NEAR(X, c.X, 1e-14);
    EXPECT_NEAR(Y, c.Y, 1e-14);
    EXPECT_NEAR(Z, c.Z, 1e-14);
  }
}

TEST_F(ResultStore, ClearingTheCurrentResultsOfAPile) {
  const int p = 2;
  PILTAB.IPROP(p) = 1;
  SECTAB.INC(1) = 10;
  for (int i = 1; i <= NPTOP; ++i) PTRES.PTGC(p, i) = PTRES.PTLC(p, i) = PTRES.PTGMX(p, i) = 4.0;
  for (int j = 1; j <= MXNODE; ++j) {
    for (int k = 1; k <= NALPQ; ++k) ALPRES.ALPC(p, j, k) = ALPRES.ALPMN(p, j, k) = 4.0;
  }
  PTRES.PTGC(p + 1, 1) = 4.0;
  clear_current_results(p);
  for (int i = 1; i <= NPTOP; ++i) {
    EXPECT_EQ(PTRES.PTGC(p, i), 0.0);
    EXPECT_EQ(PTRES.PTLC(p, i), 0.0);
    EXPECT_EQ(PTRES.PTGMX(p, i), 4.0);  // envelopes stay
  }
  for (int j = 1; j <= MXNODE; ++j) {
    for (int k = 1; k <= NALPQ; ++k) {
      EXPECT_EQ(ALPRES.ALPC(p, j, k), j >= 4 && j <= 14 ? 0.0 : 4.0);
      EXPECT_EQ(ALPRES.ALPMN(p, j, k), 4.0);
    }
  }
  EXPECT_EQ(PTRES.PTGC(p + 1, 1), 4.0);
}

}  // namespace
}  // namespace korva
