// Axial load transfer along a pile: the integration from tip to head against
// the closed forms of an elastic pile on linear springs, the start from the
// generated series and its edges, the bounds of both iterations, and the
// node curves and tip curve built from a uniform profile (hand values
// beside each case).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/constants.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "engine/engine.h"
#include "loadtransfer/loadtransfer.h"
#include "soil/soil_fixture.h"

namespace korva {
namespace {

using test::uniform_layer;

// Pile 1, head and ground line at X = 0; set 1: one section 600 long, 100
// increments, area 100, modulus 1e6 (AE = 1e8), perimeter 1, diameter 12.
constexpr double LEN = 600.0;
constexpr int INC = 100;
constexpr double AE = 1.0e8;

class Transfer : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_control();
    RUNCTL.IUNITS = 1;
    MODCOM.EPSDEP = 1.0e-6;
    int32_t status = 0;
    ALLOCALL(status);
    ASSERT_EQ(status, 0);
    renew(SECTAB);
    set_section(100.0, 1.0e6);
    work = std::make_unique<AxialTransferWork>();
    disp = std::make_unique<AxialNodeList>();
    force = std::make_unique<AxialNodeList>();
    // Generated series: head movements -10..10, tip movements half of them.
    series(0.5);
  }
  void TearDown() override {
    int32_t status = 0;
    FREEALL(status);
    renew(SECTAB);
    renew(SOILPRF);
  }

  static void set_section(double area, double emod) {
    SECTAB.IPTYPE(1) = 1;
    SECTAB.LEN(1) = LEN;
    SECTAB.INC(1) = INC;
    SECTAB.NSECT(1) = 1;
    SECTAB.XBOT(1, 1) = LEN;
    for (int e = 1; e <= 2; ++e) {
      SECTAB.SAREA(1, 1, e) = area;
      SECTAB.SEMOD(1, 1, e) = emod;
      SECTAB.SPERIM(1, 1, e) = 1.0;
      SECTAB.SDIAM(1, 1, e) = 12.0;
    }
  }
  static void series(double tip_ratio) {
    for (int i = 1; i <= 19; ++i) {
      AXCRV.AXGHW(1, i) = double(i - 10) * 10.0 / 9.0;
      AXCRV.AXGTW(1, i) = tip_ratio * AXCRV.AXGHW(1, i);
    }
  }
  // Linear t-z springs t = kt z at every node and a linear tip spring kb.
  void linear_springs(double kt, double kb) {
    axial_section_lists(1, *work);
    for (int k = 1; k <= INC + 1; ++k) {
      TzCurve& c = work->TZ(k);
      c.TZDEP = double(k - 1) * LEN / INC;
      c.TZNPT = 2;
      c.TZZ(1) = 0.0;
      c.TZT(1) = 0.0;
      c.TZZ(2) = 1000.0;
      c.TZT(2) = kt * 1000.0;
    }
    for (int i = 1; i <= NTZPT; ++i) {
      work->QW.QWW(i) = double(i - 1) * 100.0;
      work->QW.QWQ(i) = kb * work->QW.QWW(i);
    }
  }
  void run(double wh) {
    AXLTR(1, 1, wh, *work, *disp, *force, ipiler);
  }

  std::unique_ptr<AxialTransferWork> work;
  std::unique_ptr<AxialNodeList> disp, force;
  int32_t ipiler = 0;
};

// Pile on linear springs ks per length (P = 1, so ks = kt) with a tip spring
// kb: lambda = sqrt(ks / AE); head stiffness
//   K = AE l (kb + AE l tanh(l L)) / (AE l + kb tanh(l L)),
// tip movement w_t = w_h / (cosh(l L) + kb / (AE l) sinh(l L)).
TEST_F(Transfer, LinearSpringsMatchTheClosedForm) {
  struct Case {
    double ks, kb, wh;
  };
  const Case cases[] = {{100.0, 2.0e4, 0.5}, {100.0, 2.0e4, 3.0}, {400.0, 5.0e5, 1.0},
                        {100.0, 2.0e4, -0.5}};
  series(0.8);  // brackets every case's tip movement (0.18 to 0.76 of the head)
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wh);
    linear_springs(c.ks, c.kb);
    ipiler = 0;
    run(c.wh);
    const double lam = std::sqrt(c.ks / AE);
    const double el = AE * lam, lL = lam * LEN;
    const double K = el * (c.kb + el * std::tanh(lL)) / (el + c.kb * std::tanh(lL));
    const double wt = c.wh / (std::cosh(lL) + c.kb / el * std::sinh(lL));
    EXPECT_EQ(ipiler, 0);
    EXPECT_NEAR((*disp)(4), c.wh, 1.0e-3 * std::fabs(c.wh));
    EXPECT_NEAR((*force)(4), K * c.wh, 0.005 * std::fabs(K * c.wh));
    EXPECT_NEAR((*disp)(INC + 4), wt, 0.005 * std::fabs(wt));
    EXPECT_NEAR((*force)(INC + 4), c.kb * (*disp)(INC + 4), 1.0e-6 * std::fabs(c.kb * wt));
    // Force and movement fall monotonically in magnitude from head to tip,
    // with the sign of the head movement.
    for (int j = 5; j <= INC + 4; ++j) {
      EXPECT_LT(std::fabs((*force)(j)), std::fabs((*force)(j - 1)));
      EXPECT_LT(std::fabs((*disp)(j)), std::fabs((*disp)(j - 1)));
      EXPECT_EQ(std::signbit((*disp)(j)), std::signbit(c.wh));
    }
  }
}

// Without skin friction the force is the tip force Q all along the pile:
// w_h = w_t + Q L / AE with Q = kb w_t, so Q = w_h / (1 / kb + L / AE); a
// node at distance s from the head moves w_t + Q (L - s) / AE.
TEST_F(Transfer, NoSkinFrictionIsTipPlusElasticShortening) {
  const double kb = 2.0e4;
  linear_springs(0.0, kb);
  series(0.9);  // the tip moves 1 / 1.12 of the head
  run(2.0);
  const double Q = 2.0 / (1.0 / kb + LEN / AE);  // 2 / (5e-5 + 6e-6) = 35714.3
  const double wt = Q / kb;
  EXPECT_EQ(ipiler, 0);
  for (int j = 4; j <= INC + 4; ++j) {
    const double s = double(j - 4) * LEN / INC;
    EXPECT_NEAR((*force)(j), Q, 2.0e-4 * Q);
    EXPECT_NEAR((*disp)(j), wt + Q * (LEN - s) / AE, 2.0e-4 * 2.0);
  }
}

// Beyond the generated series the end point's tip movement is used for one
// cycle: series end 10 with tip 5; head movement 20. Q = kb 5 = 1e5, the
// head moves 5 + 1e5 x 600 / 1e8 = 5.6 (not 20), and the error word stays.
TEST_F(Transfer, BeyondTheSeriesRunsOneCycleFromItsEnd) {
  linear_springs(0.0, 2.0e4);
  run(20.0);
  EXPECT_EQ(ipiler, 0);
  EXPECT_NEAR((*force)(4), 1.0e5, 1.0);
  EXPECT_NEAR((*disp)(4), 5.6, 1.0e-5);
  run(-20.0);  // the first point: tip -5, every value negated
  EXPECT_EQ(ipiler, 0);
  EXPECT_NEAR((*force)(4), -1.0e5, 1.0);
  EXPECT_NEAR((*disp)(4), -5.6, 1.0e-5);
}

// A head movement equal to the last point of the series lies in its last
// interval and is iterated: with the series' tip 10 at head 10 (which alone
// would give a head of 10 + 2e5 x 600 / 1e8 = 11.2), the head converges to 10.
TEST_F(Transfer, LastPointOfTheSeriesIsInRange) {
  linear_springs(0.0, 2.0e4);
  AXCRV.AXGTW(1, 19) = 10.0;
  run(10.0);
  EXPECT_EQ(ipiler, 0);
  EXPECT_NEAR((*disp)(4), 10.0, 1.0e-2);
}

// A series whose interval does not hold the answer keeps every update inside
// it: the cycles end after their bound with the error word 4.
TEST_F(Transfer, NoConvergenceSetsThePileErrorWord) {
  linear_springs(0.0, 2.0e4);
  series(0.001);  // true tip movement 5 / 1.12 = 4.46; the interval holds ~0.005
  run(5.0);
  EXPECT_EQ(ipiler, 4);
  EXPECT_GT((*disp)(4), 0.0);
  EXPECT_LT((*disp)(4), 0.01);
}

// A segment whose friction drops to zero past a movement that its own
// friction pushes it beyond never settles: with AE = 1e4, h = 6, P = 1 and no
// tip force, the middle moves t h^2 / (8 AE) = 4000 x 36 / 8e4 = 1.8 past the
// bottom at t = 4000 and back at t = 0. The bound ends it with the error word.
TEST_F(Transfer, SegmentThatDoesNotSettleIsBounded) {
  set_section(1.0, 1.0e4);
  linear_springs(0.0, 0.0);
  for (int k = 1; k <= INC + 1; ++k) {
    TzCurve& c = work->TZ(k);
    c.TZNPT = 5;
    const double z[] = {0.0, 1.0e-6, 0.5, 0.500001, 1000.0};
    const double t[] = {0.0, 4000.0, 4000.0, 0.0, 0.0};
    for (int i = 1; i <= 5; ++i) {
      c.TZZ(i) = z[i - 1];
      c.TZT(i) = t[i - 1];
    }
  }
  run(0.3);
  EXPECT_EQ(ipiler, 4);
}

// ---- node curves and tip curve from the profile ----

// Clay layer (code 10) from X = 0 to 1000: cohesion 5 psi, no friction
// angle, unit weight 0.05, maximum unit skin friction 2; ground line 60
// below the head; 10 increments (nodes every 60).
class TransferCurves : public Transfer {
 protected:
  void SetUp() override {
    Transfer::SetUp();
    SECTAB.INC(1) = 10;
    PILTAB.XOFF(1) = 0.0;
    PILTAB.GROUND(1) = 60.0;
  }
};

TEST_F(TransferCurves, NodeCurvesAtTheNodes) {
  test::set_profile({uniform_layer(10, 0.0, 1000.0, 0.05, 5.0, 0.0, 2.0)});
  int32_t status = 0;
  SoilWarnings warn;
  TZPROF(1, 1, status, *work, warn);
  ASSERT_EQ(status, 0);
  for (int k = 1; k <= 11; ++k) EXPECT_DOUBLE_EQ(work->TZ(k).TZDEP, 60.0 * (k - 1));
  EXPECT_EQ(work->TZ(1).TZMAX, 0.0);                   // above the ground line
  EXPECT_EQ(work->TZ(2).TZMAX, double(1.0e-6f));      // second node, at the ground line
  EXPECT_EQ(work->TZ(5).TZMAX, 2.0);                   // the profile's value
  EXPECT_EQ(work->TZ(5).TZNPT, 10);
  EXPECT_DOUBLE_EQ(work->TZ(5).TZZ(6), double(0.08f));  // driven clay shape: peak at 0.08
  EXPECT_DOUBLE_EQ(work->TZ(5).TZT(6), 2.0);
  // Section lists: one section 0..600, AE 1e8 at both ends.
  EXPECT_EQ(work->SECBND(1), 0.0);
  EXPECT_EQ(work->SECBND(2), 600.0);
  EXPECT_EQ(work->SECAE(1), AE);
  EXPECT_EQ(work->SECAE(2), AE);
}

// Clay tip (cohesion 5 > 0.1 without friction: code 3), no tip resistance
// in the profile: Q = 9 c A = 9 x 5 x 100 = 4500; the profile has no e50, so
// the soft-clay default by the run's units: 5 psi lies in [500, 1000) psf,
// e50 = 0.01, and the curve reaches Q at 8 Dt e50 = 8 x 12 x 0.01 = 0.96.
// (The soil code 3 handed as a units system would have given 0.001.)
TEST_F(TransferCurves, ClayTipUsesTheUnitsForItsDefaultE50) {
  test::set_profile({uniform_layer(10, 0.0, 1000.0, 0.05, 5.0, 0.0, 2.0)});
  int32_t status = 0;
  SoilWarnings warn;
  TZPROF(1, 1, status, *work, warn);
  QWTIP(1, 1, 1.0, status, *work, warn);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(work->TZ(1).TZDEP, 60.0);  // the first two curves at the ground line
  EXPECT_EQ(work->TZ(2).TZDEP, 60.0);
  EXPECT_NEAR(work->QW.QWW(9), 8.0 * 12.0 * double(0.01f), 1.0e-12);
  EXPECT_NEAR(work->QW.QWQ(9), 4500.0, 1.0e-9);
  // Pull-out: tip area 1e-4, Q = 9 x 5 x 1e-4.
  QWTIP(1, 1, -1.0, status, *work, warn);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(work->QW.QWQ(9), 45.0 * double(1.0e-4f), 1.0e-12);
}

TEST_F(TransferCurves, ClayTipWithoutBearingIsStatus33) {
  test::set_profile({uniform_layer(1, 0.0, 1000.0, 0.05, 0.0, 0.0, 2.0)});
  int32_t status = 0;
  SoilWarnings warn;
  TZPROF(1, 1, status, *work, warn);
  ASSERT_EQ(status, 0);
  QWTIP(1, 1, 1.0, status, *work, warn);
  EXPECT_EQ(status, 33);
  ASSERT_EQ(warn.pending.size(), 1u);
  EXPECT_EQ(warn.pending[0].kind, SoilWarningKind::TIP_COHESION);
}

// Silt tip (code 7, friction angle 0.3 rad = 17.2 degrees: Nq 8) without a
// profile value: the sand value alone, 8 gamma z A = 8 x 0.05 x 540 x 100 =
// 21600 (tip depth 600 - 60 below the ground line), no 9 c A term. The
// driven sand-like shape gives Q (w / 0.05 D)^0.5 below 31 degrees.
TEST_F(TransferCurves, SiltTipTakesTheSandValueAlone) {
  test::set_profile({uniform_layer(7, 0.0, 1000.0, 0.05, 5.0, 0.3, 2.0)});
  int32_t status = 0;
  SoilWarnings warn;
  TZPROF(1, 1, status, *work, warn);
  QWTIP(1, 1, 1.0, status, *work, warn);
  ASSERT_EQ(status, 0);
  const double w = work->QW.QWW(6);
  EXPECT_NEAR(work->QW.QWQ(6), 21600.0 * std::sqrt(w / (double(0.05f) * 12.0)), 1.0e-6);
}

// A node on a layer boundary takes one layer's curve, type and strength
// alike: a node on a layer's top belongs to the layer below, the tip on a
// layer's bottom to the layer above. Nodes every 60 from X = 0, ground line
// at 60, unit weight 0.05 throughout.
// - Soft clay (cohesion 3) to 300 over sand (friction angle 0.6 rad): node 6
//   at 300 takes the sand's curve, t_max = 0.8 gamma z tan(phi - 0.087) with
//   z = 300 - 60 = 240 below the ground line, not the clay's alpha c.
// - Sand to 300 over stiff clay (code 3) with the side friction 5 entered:
//   node 6 takes the clay's curve, t_max 5 on the driven clay shape (peak
//   at z = 0.08), the curve of node 7 just below it.
// - Soft clay to 600 (the tip) over sand: the tip node 11 takes the clay's
//   curve, alpha c with psi = c / (gamma z) = 3 / (0.05 x 540) = 1 / 9,
//   alpha = 0.5 / sqrt(psi) = 1.5: t_max = 4.5.
TEST_F(TransferCurves, BoundaryNodeTakesOneLayersCurve) {
  const double sand_t = double(0.8f) * 0.05 * 240.0 * std::tan(0.6 - double(0.087f));
  struct Case {
    std::vector<test::SoilLayer> layers;
    int node;
    int32_t code;
    double tmax;
  };
  const Case cases[] = {
      {{uniform_layer(1, 0.0, 300.0, 0.05, 3.0, 0.0), uniform_layer(4, 300.0, 1000.0, 0.05, 0.0, 0.6)},
       6, 4, sand_t},
      {{uniform_layer(4, 0.0, 300.0, 0.05, 0.0, 0.6),
        uniform_layer(3, 300.0, 1000.0, 0.05, 10.0, 0.0, 5.0)},
       6, 3, 5.0},
      {{uniform_layer(1, 0.0, 600.0, 0.05, 3.0, 0.0), uniform_layer(4, 600.0, 1000.0, 0.05, 0.0, 0.6)},
       11, 1, 4.5},
  };
  for (const Case& c : cases) {
    test::set_profile(c.layers);
    int32_t status = 0;
    SoilWarnings warn;
    TZPROF(1, 1, status, *work, warn);
    ASSERT_EQ(status, 0);
    const TzCurve& t = work->TZ(c.node);
    EXPECT_EQ(t.TZDEP, 60.0 * (c.node - 1));
    EXPECT_EQ(t.TZCOD, c.code) << "node " << c.node;
    EXPECT_NEAR(t.TZMAX, c.tmax, 1.0e-12 * c.tmax) << "node " << c.node;
    if (c.code == 3) {
      for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(t.TZZ(i), work->TZ(c.node + 1).TZZ(i));
        EXPECT_EQ(t.TZT(i), work->TZ(c.node + 1).TZT(i));
      }
    }
  }
}

// The node curve of a coordinate is the first curve at or below it (the
// last curve below them all), wherever the walk stands, whatever order the
// coordinates come in; curves out of order are searched from the first.
TEST(NodeCurve, FirstCurveAtOrBelowTheCoordinate) {
  auto w = std::make_unique<AxialTransferWork>();
  // Curves 1..5 at 0, 10, 10, 20, 30.
  const double depth[5] = {0.0, 10.0, 10.0, 20.0, 30.0};
  for (int i = 1; i <= 5; ++i) w->TZ(i).TZDEP = depth[i - 1];
  struct Case {
    double x;
    int curve;
  };
  // By hand: 35 lies below every curve (5); 30 and 25 -> 5; 20 -> 4; 15 -> 4;
  // 10 -> 2 (the first of the two at 10); 5 -> 2; 0 and -3 -> 1.
  const Case walk_up_from_the_tip[] = {{35.0, 5}, {30.0, 5}, {25.0, 5}, {20.0, 4}, {15.0, 4},
                                       {10.0, 2}, {5.0, 2},  {0.0, 1},  {-3.0, 1}};
  NodeCurveWalk walk = node_curve_walk(*w, 5);
  EXPECT_TRUE(walk.ordered);
  for (const Case& c : walk_up_from_the_tip) EXPECT_EQ(node_curve(*w, walk, c.x), c.curve) << c.x;
  // Jumps both ways from wherever the walk stands.
  const Case jumps[] = {{25.0, 5}, {-1.0, 1}, {10.0, 2}, {12.0, 4}, {9.0, 2}, {40.0, 5}};
  for (const Case& c : jumps) EXPECT_EQ(node_curve(*w, walk, c.x), c.curve) << c.x;

  // Out of order (curve 3 at 2, above curve 2 at 10), by hand: 15 -> 4,
  // 8 -> 2, 1 -> 2 (curve 2 comes before curve 3), -1 -> 1, 31 -> 5.
  w->TZ(3).TZDEP = 2.0;
  walk = node_curve_walk(*w, 5);
  EXPECT_FALSE(walk.ordered);
  const Case unordered[] = {{15.0, 4}, {8.0, 2}, {1.0, 2}, {-1.0, 1}, {31.0, 5}};
  for (const Case& c : unordered) EXPECT_EQ(node_curve(*w, walk, c.x), c.curve) << c.x;
}

}  // namespace
}  // namespace korva
