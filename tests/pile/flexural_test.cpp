// Nonlinear flexural rigidity on tables filled by the test.
//
// Pile 1: head at 0, property set 1 of one section, 10 increments of 1, so
// slot j is the node at x = j - 4. A deflection y = phi n^2 / 2 (n the node
// offset from the head) has the second difference phi at every node; the
// curvatures and yield curvatures are powers of two, so every quotient is
// exact and the hand values below hold exactly.
#include "pile/flexural.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "common/mphsec.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "testutil.h"

namespace korva {
namespace {

constexpr double P9 = 1.0 / 512.0;   // 2^-9
constexpr double P8 = 1.0 / 256.0;   // 2^-8
constexpr double P10 = 1.0 / 1024.0;  // 2^-10

using Nodes = std::array<double, MXNODE>;
using Flags = std::array<int32_t, MXNODE>;

// The slots of pile 1's nodes (head 4 to tip 14) and their fictitious
// neighbours.
constexpr int FIRST = 4, LAST = 14;

class FlexuralRigidity : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tables_.status(), 0);
    renew(SECTAB);
    renew(MPHSEC);
    ASSERT_EQ(MPHSEC.create(), 0);
    PILTAB.IPROP(1) = 1;
    PILTAB.XOFF(1) = 0.0;
    SECTAB_T& S = SECTAB;
    S.NSECT(1) = 1;
    S.LEN(1) = 10.0;
    S.INC(1) = 10;
    S.HINC(1) = 1.0;
    S.XTOP(1, 1) = 0.0;
    S.XBOT(1, 1) = 10.0;
    S.XTOP(1, 2) = 12.0;
    for (int j = 1; j <= 11; ++j) NODTAB.XNODE(1, j) = j - 1;
  }
  void TearDown() override {
    renew(SECTAB);
    renew(MPHSEC);
  }

  // A deflected shape of curvature phi at every node.
  static Nodes bent(double phi) {
    Nodes y{};
    for (int j = FIRST - 1; j <= LAST + 1; ++j) {
      const double n = j - FIRST;
      y[std::size_t(j - 1)] = phi * n * n / 2.0;
    }
    return y;
  }

  // EI and the flags after EIPILE, from EI 7 and flags `flag` everywhere.
  void run(int32_t axis, double P, double phi, int32_t flag = 9) {
    EI_.fill(7.0);
    yielded_.fill(flag);
    const Nodes y = bent(phi);
    EIPILE(1, axis, P, EI_, y, yielded_);
  }
  double ei(int j = 8) const { return EI_[std::size_t(j - 1)]; }
  int32_t yielded(int j = 8) const { return yielded_[std::size_t(j - 1)]; }

  // Set ms: curves of (axial load, points of (moment, curvature)).
  struct Curve {
    double load;
    std::vector<std::pair<double, double>> points;
  };
  static void set(int ms, const std::vector<Curve>& curves) {
    MPHSEC.MPNC(ms) = int32_t(curves.size());
    for (int l = 1; l <= MPHSEC.MPNC(ms); ++l) {
      const Curve& c = curves[std::size_t(l - 1)];
      MPHSEC.MPLOAD(ms, l) = c.load;
      MPHSEC.MPNPT(ms, l) = int32_t(c.points.size());
      for (int k = 1; k <= MPHSEC.MPNPT(ms, l); ++k) {
        MPHSEC.MPM(ms, l, k) = c.points[std::size_t(k - 1)].first;
        MPHSEC.MPPHI(ms, l, k) = c.points[std::size_t(k - 1)].second;
      }
    }
  }
  // Elastic-perfectly-plastic set ms: per curve its load and its yield table.
  static void plastic_set(int ms, const std::vector<Curve>& curves) {
    MPHSEC.MPEPP(ms) = 1;
    MPHSEC.MPNC(ms) = int32_t(curves.size());
    for (int l = 1; l <= MPHSEC.MPNC(ms); ++l) {
      const Curve& c = curves[std::size_t(l - 1)];
      MPHSEC.MPLOAD(ms, l) = c.load;
      MPHSEC.MPENPT(ms, l) = int32_t(c.points.size());
      for (int k = 1; k <= MPHSEC.MPENPT(ms, l); ++k) {
        MPHSEC.MPEM(ms, l, k) = c.points[std::size_t(k - 1)].first;
        MPHSEC.MPEPH(ms, l, k) = c.points[std::size_t(k - 1)].second;
      }
    }
  }

  Nodes EI_{};
  Flags yielded_{};
  test::RunTables tables_;
};

TEST_F(FlexuralRigidity, SectionYieldRule) {
  // Elastic-perfectly-plastic section: first axis My 1024 at 2^-9 (EI
  // 524288), second axis My 1024 at 2^-8 (EI 262144).
  SECTAB.IEPP(1, 1) = 1;
  for (int end = 1; end <= 2; ++end) {
    SECTAB.SYCRZ(1, 1, end) = P9;
    SECTAB.SMNZ(1, 1, end) = 1024.0;
    SECTAB.SYCRY(1, 1, end) = P8;
    SECTAB.SMNY(1, 1, end) = 1024.0;
  }
  struct Case {
    const char* what;
    int32_t axis, insym;
    double phi, ei;
    int32_t yielded;
  };
  const Case cases[] = {
      {"straight pile: elastic value", 0, 0, 0.0, 524288.0, 0},
      {"below the yield curvature", 0, 0, P10, 524288.0, 0},
      {"at the yield curvature: yielded", 0, 0, P9, 524288.0, 1},
      {"twice the yield curvature", 0, 0, P8, 262144.0, 1},
      {"four times: half again", 0, 0, 2 * P8, 131072.0, 1},
      {"mirrored shape, same values", 0, 0, -P8, 262144.0, 1},
      {"second axis", 1, 0, P8, 262144.0, 1},
      {"second axis, elastic", 1, 0, P9, 262144.0, 0},
      {"non-symmetric: a negative curvature never yields", 0, 1, -4 * P8, 524288.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RUNCTL.INSYM = c.insym;
    run(c.axis, 0.0, c.phi);
    for (int j = FIRST; j <= LAST; ++j) {
      EXPECT_EQ(ei(j), c.ei) << j;
      EXPECT_EQ(yielded(j), c.yielded) << j;
    }
    EXPECT_EQ(ei(3), 7.0);  // the fictitious nodes are not touched
    EXPECT_EQ(ei(15), 7.0);
  }
}

TEST_F(FlexuralRigidity, SectionWithoutRuleKeepsItsRigidity) {
  struct Case {
    const char* what;
    int32_t epp;
    double yield_curvature;
    double ei;
    int32_t yielded;
  };
  const Case cases[] = {
      {"no set and no flag", 0, P9, 7.0, 0},
      // A flagged section without a yield curvature has no quotient at a
      // zero curvature: the node keeps its rigidity.
      {"flag without a yield curvature", 1, 0.0, 7.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SECTAB.IEPP(1, 1) = c.epp;
    SECTAB.SYCRZ(1, 1, 1) = SECTAB.SYCRZ(1, 1, 2) = c.yield_curvature;
    SECTAB.SMNZ(1, 1, 1) = SECTAB.SMNZ(1, 1, 2) = 1024.0;
    run(0, 0.0, 0.0, 1);
    EXPECT_EQ(ei(), c.ei);
    EXPECT_EQ(yielded(), c.yielded);
  }
}

TEST_F(FlexuralRigidity, MomentCurvatureCurves) {
  SECTAB.MCSETZ(1, 1) = 3;
  SECTAB.MCSETY(1, 1) = 4;
  // Two axial-load levels, 0 and 100; the second curve twice as stiff.
  set(3, {{0.0, {{0.0, 0.0}, {1000.0, P10}, {1500.0, P8}}},
          {100.0, {{0.0, 0.0}, {2000.0, P10}, {3000.0, P8}}}});
  set(4, {{0.0, {}}});  // a curve without points
  // Within the second segment of curve 1 at 2^-9: a third of the way from
  // 2^-10 to 2^-8, so M = 1000 + 500 / 3 and EI = M x 512.
  const double mid = (1000.0 + (P9 - P10) * (1500.0 - 1000.0) / (P8 - P10)) / P9;
  struct Case {
    const char* what;
    int32_t axis;
    double P, phi, ei;
  };
  const Case cases[] = {
      {"zero curvature: slope of the first segment", 0, 0.0, 0.0, 1000.0 * 1024},
      {"within a segment", 0, 0.0, P9, mid},
      {"beyond the last point", 0, 0.0, 4 * P8, 1500.0 * 64},
      {"twice beyond: half", 0, 0.0, 8 * P8, 1500.0 * 32},
      {"below the first level: first curve", 0, -50.0, 0.0, 1000.0 * 1024},
      {"halfway between the levels: the mean", 0, 50.0, 0.0, (1024000.0 + 2048000.0) / 2},
      {"a quarter of the way", 0, 25.0, 4 * P8, 1500.0 * 64 * 1.25},
      {"at the last level", 0, 100.0, 0.0, 2000.0 * 1024},
      {"above the last level", 0, 400.0, P8, 3000.0 * 256},
      {"a curve without points keeps the rigidity", 1, 0.0, P8, 7.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run(c.axis, c.P, c.phi, 1);
    EXPECT_DOUBLE_EQ(ei(), c.ei);
    EXPECT_EQ(yielded(), 1);  // a curve leaves the flag as it was
  }
}

TEST_F(FlexuralRigidity, ElasticPerfectlyPlasticSets) {
  // Set 5 at loads -100 and 100 with the yield pairs (800, 2^-9) and
  // (1200, 3 x 2^-9): elastic EI 409600 and 204800. Between the loads EI is
  // linear in the axial force, as for any set, and the yield curvature too.
  plastic_set(5, {{-100.0, {{0, 0}, {800.0, P9}, {800.0, 1.0}}},
                  {100.0, {{0, 0}, {1200.0, 3 * P9}, {1200.0, 1.0}}}});
  // Set 6, non-symmetric: negative pair (-1000, -2^-8), positive pair
  // (500, 2^-9): EI 256000 both.
  plastic_set(6, {{0.0, {{-1000, -1.0}, {-1000.0, -P8}, {0, 0}, {500.0, P9}, {500.0, 1.0}}}});
  // Set 7: a single curve away from zero load serves every axial force.
  plastic_set(7, {{50.0, {{0, 0}, {300.0, P9}, {300.0, 1.0}}}});
  struct Case {
    const char* what;
    int32_t ms, insym;
    double P, phi, ei;
    int32_t yielded;
  };
  const Case cases[] = {
      {"zero curvature halfway: the mean", 5, 0, 0.0, 0.0, (409600.0 + 204800.0) / 2, 0},
      {"three quarters of the way", 5, 0, 50.0, 0.0, 409600.0 - 0.75 * 204800.0, 0},
      // Curve 1 yielded (800 / 2^-8), curve 2 elastic; the yield curvature
      // halfway is 2^-8: yielded.
      {"at the yield curvature halfway", 5, 0, 0.0, P8, 204800.0, 1},
      {"just below it", 5, 0, 0.0, P8 - P10, (800.0 / (P8 - P10) + 204800.0) / 2, 0},
      {"at the first load", 5, 0, -100.0, 2 * P8, 800.0 * 128, 1},
      {"below the first load: the first curve", 5, 0, -500.0, P10, 409600.0, 0},
      {"at the last load", 5, 0, 100.0, 2 * P8, 1200.0 * 128, 1},
      {"above the last load: the last curve", 5, 0, 400.0, P8, 204800.0, 0},
      {"negative branch, elastic", 6, 1, 0.0, -P9, 256000.0, 0},
      {"negative branch, yielded", 6, 1, 0.0, -4 * P8, 64000.0, 1},
      {"positive branch, elastic", 6, 1, 0.0, 0.0, 256000.0, 0},
      {"positive branch, yielded", 6, 1, 0.0, P8, 128000.0, 1},
      {"single curve", 7, 0, 0.0, 0.0, 300.0 * 512, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RUNCTL.INSYM = c.insym;
    double EI = 7.0;
    int32_t flag = 9;
    EIEPP(c.ms, c.P, c.phi, EI, flag);
    EXPECT_DOUBLE_EQ(EI, c.ei);
    EXPECT_EQ(flag, c.yielded);
  }
  // Through the pile: the section's set decides before its own flag, at
  // the pile's axial force.
  RUNCTL.INSYM = 0;
  SECTAB.MCSETZ(1, 1) = 5;
  SECTAB.IEPP(1, 1) = 1;
  run(0, 1.0e6, 2 * P8);
  EXPECT_DOUBLE_EQ(ei(), 1200.0 * 128);
  EXPECT_EQ(yielded(), 1);
}

TEST_F(FlexuralRigidity, PlasticSetReadAsItsCurvesWithAPlateauPoint) {
  // Curves at -200, 0 and 200 of yield moments 1, 2 and 3 (x 1000): set 9
  // as elastic-perfectly-plastic curves of three points, set 10 the same
  // curves with a fourth point on the plateau, an ordinary set. Every
  // axial force and curvature gives both the same rigidity.
  const double load[] = {-200.0, 0.0, 200.0}, moment[] = {1000.0, 2000.0, 3000.0},
               yield[] = {P10, 3 * P10 / 2, 2 * P10};
  std::vector<Curve> three, four;
  for (int l = 0; l < 3; ++l) {
    three.push_back({load[l], {{0, 0}, {moment[l], yield[l]}, {moment[l], 0.5}}});
    four.push_back({load[l], {{0, 0}, {moment[l], yield[l]}, {moment[l], 0.25}, {moment[l], 0.5}}});
  }
  set(9, three);
  plastic_set(9, three);
  set(10, four);
  RUNCTL.INSYM = 0;
  for (const double P : {-300.0, -200.0, -150.0, -1.0, 0.0, 37.5, 199.0, 200.0, 250.0}) {
    for (const double phi : {0.0, P10 / 3, P10, 5 * P10 / 4, 7 * P10 / 4, P8, 0.3, 0.75}) {
      SCOPED_TRACE(testing::Message() << "P " << P << ", phi " << phi);
      SECTAB.MCSETZ(1, 1) = 9;
      run(0, P, phi);
      const double plastic = ei();
      SECTAB.MCSETZ(1, 1) = 10;
      run(0, P, phi);
      EXPECT_EQ(plastic, ei());
      // Beyond every yield curvature the moment is the yield moment at the
      // axial force, linear between the curves: 1000 + 5 (P + 200) within
      // the loads.
      if (phi >= P8) {
        const double Pc = std::clamp(P, -200.0, 200.0);
        EXPECT_NEAR(plastic * phi, 1000.0 + 5.0 * (Pc + 200.0), 1e-9) << "the moment";
      }
    }
  }
}

TEST_F(FlexuralRigidity, PlasticSetWithoutCurvesKeepsTheRigidity) {
  MPHSEC.MPEPP(8) = 1;
  double EI = 7.0;
  int32_t flag = 0;
  EIEPP(8, 0.0, 0.0, EI, flag);
  EXPECT_EQ(EI, 7.0);
}

}  // namespace
}  // namespace korva
