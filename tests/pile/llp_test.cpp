#include "pile/llp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/mphsec.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/sections.h"
#include "common/unitnumbers.h"
#include "pile/llp_steps.h"
#include "soil/py_fixture.h"
#include "soil/soil_fixture.h"
#include "testutil.h"

namespace korva {
namespace {

using test::PileLayout;

// A straight vertical pile of constant section (flexural rigidity EI in both
// directions, area 1) in one soil layer that starts a little above the head.
class LlpTest : public test::PyTest {
 protected:
  void SetUp() override {
    PyTest::SetUp();
    RUNCTL.IANTYP = 3;
    RUNCTL.IPRINT = 0;
    RUNCTL.INLEI = 0;
    RUNCTL.IUSRPY = 0;
    CURCTL.CTL.MAXITP = 100;
    CURCTL.CTL.TOLPIL = 1.0e-10;
    CURCTL.CTL.IAXVAR = 0;
    CURCTL.ILINSP = 0;
  }
  void TearDown() override {
    RUNCTL.IPRINT = 0;
    PyTest::TearDown();
  }

  // Elastic subgrade: the first solution takes the starting moduli of the
  // profile, every later one the constant nodal spring k of EQKNOD.
  void elastic_pile(int inc, double len, double EI, double k, int code1, int code2) {
    layout.inc = inc;
    layout.h = len / inc;
    layout.ground = -0.5 * layout.h;
    test::SoilLayer l = test::uniform_layer(1, -layout.h, 2.0 * len, 0.0, 0.0, 0.0);
    l.k[0] = l.k[1] = 0.01;
    test::set_profile({l});
    test::place_pile(layout);
    set_rigidity(EI);
    PILTAB.IHCON(1) = code1;
    PILTAB.IHCONY(1) = code2;
    CURCTL.ILINSP = 1;
    for (int j = 1; j <= inc + 1; ++j) EQSTIF.EQKNOD(1, j) = k;
  }
  void set_rigidity(double EI) {
    for (int e = 1; e <= 2; ++e) {
      SECTAB.SEIZ(1, 1, e) = EI;
      SECTAB.SEIY(1, 1, e) = EI;
      SECTAB.SAREA(1, 1, e) = 1.0;
      SECTAB.SIZ(1, 1, e) = 1.0;
      SECTAB.SIY(1, 1, e) = 1.0;
    }
  }
  void run(double yh1, double th1, double yh2, double th2, double P = 0.0) {
    const PileHeadVector u{{u0, yh1, yh2, 0.0, th2, -th1}};
    double RT[36] = {};
    for (int i = 0; i < 6; ++i) RT[i * 7] = 1.0;
    double AXU[MXNODE] = {}, AXN[MXNODE] = {};
    LlpHeadForces head;
    LLP({1, yh1, th1, yh2, th2, P, 0.0, &u, RT, AXU, AXN}, head, status,
        *ws, ipiler, noclose, warn);
    V1 = head.V1;
    V2 = head.V2;
    M1 = head.M1;
    M2 = head.M2;
  }
  double max_abs_moment1() const {
    double m = 0.0;
    for (int j = 4; j <= layout.inc + 4; ++j) m = std::max(m, std::fabs(ws->d1.M[j - 1]));
    return m;
  }

  PileLayout layout;
  double u0 = 0.0;  // axial head displacement
  std::unique_ptr<LlpWorkspace> ws = std::make_unique<LlpWorkspace>();
  double V1 = -1, V2 = -1, M1 = -1, M2 = -1;
  int32_t status = 0, ipiler = 0;
  LlpWarning noclose;
  SoilWarnings warn;
};

// Beam on an elastic foundation (k per unit length per deflection):
// beta = (k / 4 EI)^(1/4); a long pile under a head shear H deflects
// y0 = 2 H beta / k with a free head, its largest moment 0.3224 H / beta
// (at beta x = pi/4: H/beta e^(-pi/4) sin(pi/4) = 0.32240 H / beta); with a
// head fixed against rotation y0 = H beta / k and the head moment
// H / (2 beta). Here EI = 1e6, k = 1: beta = 0.022361, 1/beta = 44.72, and
// the pile is 10 / beta long.
constexpr double EI = 1.0e6, K = 1.0, H = 1000.0;
const double BETA = std::pow(K / (4.0 * EI), 0.25);
const double LEN = 10.0 / BETA;

TEST_F(LlpTest, FreeHeadMatchesTheBeamOnAnElasticFoundation) {
  elastic_pile(200, LEN, EI, K, 1, 1);
  run(2.0 * H * BETA / K, 0.0, 0.0, 0.0);
  ASSERT_EQ(ipiler, 0);
  EXPECT_NEAR(V1 / H, 1.0, 0.005);
  EXPECT_NEAR(max_abs_moment1() / (0.3224 * H / BETA), 1.0, 0.005);
  EXPECT_NEAR(M1, 0.0, 1e-6 * H / BETA);  // pinned: no head moment
  EXPECT_DOUBLE_EQ(V2, 0.0);
  EXPECT_DOUBLE_EQ(M2, 0.0);
}

TEST_F(LlpTest, FixedHeadMatchesTheBeamOnAnElasticFoundation) {
  elastic_pile(200, LEN, EI, K, 2, 2);
  run(H * BETA / K, 0.0, 0.0, 0.0);
  ASSERT_EQ(ipiler, 0);
  EXPECT_NEAR(V1 / H, 1.0, 0.005);
  EXPECT_NEAR(M1 / (H / (2.0 * BETA)), 1.0, 0.005);
}

TEST_F(LlpTest, ErrorFallsFourfoldWhenTheIncrementHalves) {
  double err[2];
  const int incs[2] = {50, 100};
  for (int r = 0; r < 2; ++r) {
    elastic_pile(incs[r], LEN, EI, K, 2, 2);
    run(H * BETA / K, 0.0, 0.0, 0.0);
    err[r] = std::fabs(V1 / H - 1.0);
  }
  EXPECT_GT(err[0] / err[1], 3.0);
  EXPECT_LT(err[0] / err[1], 5.0);
}

TEST_F(LlpTest, FixedHeadReproducesThePrescribedSlope) {
  elastic_pile(40, LEN, EI, K, 2, 2);
  const double th1 = 0.003, th2 = -0.002;
  run(0.5, th1, -0.2, th2);
  ASSERT_EQ(ipiler, 0);
  const double h = layout.h;
  EXPECT_NEAR((ws->d1.y[4] - ws->d1.y[2]) / (2.0 * h), -th1, 1e-12);
  EXPECT_NEAR((ws->d2.y[4] - ws->d2.y[2]) / (2.0 * h), -th2, 1e-12);
  EXPECT_DOUBLE_EQ(ws->d1.y[3], 0.5);
  EXPECT_DOUBLE_EQ(ws->d2.y[3], -0.2);
}

TEST_F(LlpTest, RotationalSpringBetweenPinnedAndFixed) {
  elastic_pile(40, LEN, EI, K, 1, 1);
  run(1.0, 0.0, 0.0, 0.0);
  const double pinned = V1;
  PILTAB.IHCON(1) = 2;
  run(1.0, 0.0, 0.0, 0.0);
  const double fixed = V1, fixed_m = M1;
  PILTAB.IHCON(1) = 3;
  PILTAB.HSPRZ(1) = 0.0;
  run(1.0, 0.0, 0.0, 0.0);
  EXPECT_NEAR(V1, pinned, 1e-9 * std::fabs(pinned));
  PILTAB.HSPRZ(1) = 1.0e16;
  run(1.0, 0.0, 0.0, 0.0);
  EXPECT_NEAR(V1, fixed, 1e-6 * std::fabs(fixed));
  EXPECT_NEAR(M1, fixed_m, 1e-6 * std::fabs(fixed_m));
  const double v3 = V1;
  PILTAB.IHCON(1) = 7;  // any other code is a spring too
  run(1.0, 0.0, 0.0, 0.0);
  EXPECT_EQ(V1, v3);
}

// A spring far softer than the pile carries a moment of its stiffness times
// the head's turn against it: a change of the cap's rotation by 1E-9 rad
// changes the head moment by the spring's stiffness times 1E-9, where the
// deflections' curvature at a head that moves 10 in would read rounding of
// some 1E-11 lb-in.
TEST_F(LlpTest, SoftSpringMomentFollowsTheRotationExactly) {
  elastic_pile(40, LEN, EI, K, 3, 1);
  const double r = 1.0e-3, dth = 1.0e-9;
  PILTAB.HSPRZ(1) = r;
  run(10.0, 1.0e-3, 0.0, 0.0);
  const double m0 = M1;
  run(10.0, 1.0e-3 + dth, 0.0, 0.0);
  // The head's own slope changes by a share r / (the pile's rotational
  // stiffness, some EI beta) of the turn: below 1E-7 here.
  EXPECT_NEAR((M1 - m0) / dth, -r, 1.0e-2 * r);
}

TEST_F(LlpTest, UndisplacedPinnedPileClosesAtTheSecondIteration) {
  elastic_pile(20, LEN, EI, K, 1, 1);
  CURCTL.CTL.MAXITP = 2;
  run(0.0, 0.0, 0.0, 0.0);
  EXPECT_EQ(ipiler, 0);
  EXPECT_FALSE(noclose.pending);
  EXPECT_EQ(V1, 0.0);
  EXPECT_EQ(M1, 0.0);
  for (int j = 1; j <= 27; ++j) EXPECT_EQ(ws->d1.y[j - 1], 0.0);
}

TEST_F(LlpTest, OneIterationNeverCloses) {
  elastic_pile(20, LEN, EI, K, 1, 1);
  CURCTL.CTL.MAXITP = 1;
  run(0.0, 0.0, 0.0, 0.0);
  EXPECT_EQ(ipiler, 1);
  ASSERT_TRUE(noclose.pending);
  EXPECT_EQ(noclose.iterations, 1);
  EXPECT_EQ(noclose.pile, 1);
}

TEST_F(LlpTest, NoClosureLeavesZeroHeadResults) {
  // The solutions of iterations 2 and 3 agree exactly (same springs), so a
  // difference equal to the tolerance 0 is not closure.
  elastic_pile(20, LEN, EI, K, 1, 1);
  CURCTL.CTL.TOLPIL = 0.0;
  CURCTL.CTL.MAXITP = 4;
  V1 = V2 = M1 = M2 = 99.0;
  run(1.0, 0.0, 1.0, 0.0);
  EXPECT_EQ(ipiler, 1);
  EXPECT_TRUE(noclose.pending);
  EXPECT_EQ(V1, 0.0);
  EXPECT_EQ(V2, 0.0);
  EXPECT_EQ(M1, 0.0);
  EXPECT_EQ(M2, 0.0);
  // A tolerance just above the difference closes at the third iteration.
  noclose = LlpWarning{};
  ipiler = 0;
  CURCTL.CTL.TOLPIL = 1.0e-300;
  CURCTL.CTL.MAXITP = 3;
  run(1.0, 0.0, 1.0, 0.0);
  EXPECT_EQ(ipiler, 0);
  EXPECT_GT(V1, 0.0);
}

TEST_F(LlpTest, ZeroIncrementsAreRefused) {
  elastic_pile(20, LEN, EI, K, 1, 1);
  SECTAB.INC(1) = 0;
  run(1.0, 0.0, 1.0, 0.0);
  EXPECT_EQ(V1, 0.0);
  EXPECT_EQ(M1, 0.0);
  EXPECT_EQ(ipiler, 0);
  EXPECT_EQ(status, 0);
}

TEST_F(LlpTest, EqualRigiditiesRespondAlikeInBothDirections) {
  elastic_pile(40, LEN, EI, K, 2, 2);
  run(0.3, 0.001, 0.0, 0.0);
  const double v = V1, m = M1;
  run(0.0, 0.0, 0.3, 0.001);
  EXPECT_EQ(V2, v);
  EXPECT_EQ(M2, m);
  EXPECT_EQ(V1, 0.0);
}

// Solving both directions together gives, bit for bit, the deflections of
// two separate solves: where the matrices are the same (equal rigidities
// and head rows) they share its recurrence coefficients, otherwise each is
// solved on its own. Rigidities, moduli, axial forces and loads vary along
// the pile so that no coefficient is trivial.
TEST(LlpSolveDirections, BothDirectionsGiveWhatSeparateSolvesGive) {
  struct Case {
    const char* what;
    int code1, code2;   // head connection codes
    double ei2_scale;   // rigidity of direction 2 over that of direction 1
  };
  const Case cases[] = {
      {"same matrix", 2, 2, 1.0},
      {"same matrix, rotational springs", 3, 3, 1.0},
      {"other rigidities", 2, 2, 1.5},
      {"other head code", 2, 1, 1.0},
  };
  const int32_t inc = 30, n = inc + 4;
  const double h = 12.0;
  SlotValues k{}, Q{};
  for (int32_t j = 3; j <= inc + 6; ++j) {
    k[j - 1] = 40.0 + 3.0 * j;
    Q[j - 1] = -2.0e3 + 10.0 * j;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto d1 = std::make_unique<LlpDirection>();
    auto d2 = std::make_unique<LlpDirection>();
    for (int32_t j = 3; j <= inc + 6; ++j) {
      d1->EI[j - 1] = 1.0e9 * (1.0 + 0.01 * j);
      d2->EI[j - 1] = d1->EI[j - 1] * c.ei2_scale;
      d1->W[j - 1] = j % 3 == 0 ? 5.0 : 0.0;
      d2->W[j - 1] = j % 4 == 0 ? -7.0 : 0.0;
      d1->y[j - 1] = 0.01 * j;  // the previous solution, kept as yold
      d2->y[j - 1] = -0.02 * j;
    }
    d1->head = {c.code1, 0.8, 0.002, 5.0e7};
    d2->head = {c.code2, -0.3, 0.001, 5.0e7};
    head_rows(*d1, h);
    head_rows(*d2, h);
    auto s1 = std::make_unique<LlpDirection>(*d1);
    auto s2 = std::make_unique<LlpDirection>(*d2);
    llp_solve_direction(*s1, k, Q, n, h);
    llp_solve_direction(*s2, k, Q, n, h);
    llp_solve_directions(*d1, *d2, k, Q, n, h);
    for (int32_t j = 1; j <= n + 3; ++j) {
      EXPECT_EQ(d1->y[j - 1], s1->y[j - 1]) << "slot " << j;
      EXPECT_EQ(d2->y[j - 1], s2->y[j - 1]) << "slot " << j;
    }
    for (int32_t j = 4; j <= n; ++j) {
      EXPECT_EQ(d1->yold[j - 1], s1->yold[j - 1]) << "slot " << j;
      EXPECT_EQ(d2->yold[j - 1], s2->yold[j - 1]) << "slot " << j;
    }
    // The loads differ, so the deflections of the two directions do too.
    EXPECT_NE(d1->y[9], d2->y[9]);
  }
}

TEST_F(LlpTest, AxialForceOfTheHeadAlongThePileWithoutAxialVariation) {
  elastic_pile(20, LEN, EI, K, 1, 1);
  RUNCTL.IPRINT = 1;
  ENVRES.NCASEA = 1;
  CURCTL.CTL.IAXVAR = 0;
  run(0.1, 0.0, 0.0, 0.0, -250.0);
  ASSERT_EQ(ipiler, 0);
  for (int j = 4; j <= 24; ++j) {
    EXPECT_EQ(ws->Q[j - 1], -250.0);
    EXPECT_EQ(ALPRES.ALPC(1, j, 1), 0.0);
    EXPECT_EQ(ALPRES.ALPC(1, j, 18), -250.0);
    EXPECT_EQ(ALPRES.ALPC(1, j, 2), ws->d1.y[j - 1]);
    // Load cases store no demand-to-capacity ratios.
    EXPECT_EQ(ALPRES.ALPC(1, j, 24), 0.0);
  }
  // Pile-top forces in pile axes: axial force, the two shears, ...
  EXPECT_EQ(PTRES.PTLC(1, 7), -250.0);
  EXPECT_EQ(PTRES.PTLC(1, 8), V1);
  EXPECT_EQ(PTRES.PTLC(1, 12), M1);
  // Stored moments are EI times the curvature.
  const double h = layout.h;
  const double curv = (ws->d1.y[4] - 2 * ws->d1.y[5] + ws->d1.y[6]) / (h * h);
  EXPECT_NEAR(ALPRES.ALPC(1, 6, 9), EI * curv, 1e-9 * std::fabs(EI * curv) + 1e-12);
}

TEST_F(LlpTest, EquivalentStiffnessPass) {
  elastic_pile(20, LEN, EI, K, 1, 1);
  CURCTL.ILINSP = 1;
  RUNCTL.IPRINT = 2;
  run(0.1, 0.0, 0.0, 0.0, 10.0);
  EXPECT_EQ(EQSTIF.EQSTOP(1, 1), 0.0);  // linear springs: nothing written
}


// Uniform soil movement s0 with the head displaced by s0: the pile moves with
// the soil, no reaction is left and the head carries no shear or moment. The
// first solution carries no soil-movement load.
TEST_F(LlpTest, SoilMovementActsFromTheSecondIteration) {
  elastic_pile(20, LEN, EI, K, 1, 1);
  const double s0 = 0.4;
  PILTAB.NSMPT(1) = 2;
  LDPROF.SMDEP(1, 1) = 0.0;
  LDPROF.SMDEP(1, 2) = LEN;
  LDPROF.SMY(1, 1) = LDPROF.SMY(1, 2) = s0;
  LDPROF.SMZ(1, 1) = LDPROF.SMZ(1, 2) = 0.0;
  CURCTL.CTL.MAXITP = 1;
  run(s0, 0.0, 0.0, 0.0);
  EXPECT_EQ(ipiler, 1);
  EXPECT_LT(std::fabs(ws->d1.y[23]), 0.1 * s0);  // tip: the head's deflection has died out
  noclose = LlpWarning{};
  ipiler = 0;
  CURCTL.CTL.MAXITP = 10;
  run(s0, 0.0, 0.0, 0.0);
  ASSERT_EQ(ipiler, 0);
  for (int j = 4; j <= 24; ++j) EXPECT_NEAR(ws->d1.y[j - 1], s0, 1e-12);
  EXPECT_NEAR(V1, 0.0, 1e-9);
  EXPECT_NEAR(M1, 0.0, 1e-6);
  PILTAB.NSMPT(1) = 0;
}

// A uniform distributed load q on uniform springs k: the pile deflects q / k
// everywhere and the head shear (reactions less loads) is 0.
TEST_F(LlpTest, UniformDistributedLoadOnUniformSprings) {
  elastic_pile(20, LEN, EI, K, 1, 1);
  const double q = 3.0;
  PILTAB.NDLPT(1) = 2;
  LDPROF.DLDEP(1, 1) = 0.0;
  LDPROF.DLDEP(1, 2) = LEN;
  LDPROF.DLY(1, 1) = LDPROF.DLY(1, 2) = 0.0;
  LDPROF.DLZ(1, 1) = LDPROF.DLZ(1, 2) = q;
  run(0.0, 0.0, q / K, 0.0);
  ASSERT_EQ(ipiler, 0);
  for (int j = 4; j <= 24; ++j) EXPECT_NEAR(ws->d2.y[j - 1], q / K, 1e-12);
  EXPECT_NEAR(V2, 0.0, 1e-9);
  EXPECT_EQ(V1, 0.0);
  PILTAB.NDLPT(1) = 0;
}

// A 24-inch pile, 480 inches long in 20 increments, in static soft clay
// (c = 3 psi, unit weight 0.02 pci, e50 = 0.01) from the head down.
class LlpSoftClay : public LlpTest {
 protected:
  void SetUp() override {
    LlpTest::SetUp();
    test::SoilLayer l = test::uniform_layer(1, 0.0, 1000.0, 0.02, 3.0, 0.0);
    l.e50[0] = l.e50[1] = 0.01;
    test::set_profile({l});
    test::place_pile(layout);
    set_rigidity(1.0e10);
    PILTAB.IHCON(1) = 2;
    PILTAB.IHCONY(1) = 2;
    CURCTL.CTL.TOLPIL = 1.0e-9;
  }
  // The section elastic-perfectly plastic at the yield moment My about both
  // axes (yield curvature My / EI), with the nonlinear rigidity on.
  static void elastic_plastic_section(double My) {
    for (int e = 1; e <= 2; ++e) {
      SECTAB.SMNZ(1, 1, e) = SECTAB.SMNY(1, 1, e) = My;
      SECTAB.SYCRZ(1, 1, e) = SECTAB.SYCRY(1, 1, e) = My / 1.0e10;
    }
    SECTAB.IEPP(1, 1) = 1;
    RUNCTL.INLEI = 1;
  }
};

// Static soft clay with J = 0.5 (hand formula): pu and the cube-root curve.
double p_soft(double z, double y) {
  const double c = 3.0, gam = 0.02, D = 24.0, y50 = 2.5 * 0.01 * D;
  const double pu = std::min(3.0 + gam * z / c + 0.5 * z / D, 9.0) * c * D;
  if (y > 8.0 * y50) return pu;
  return 0.5 * pu * std::cbrt(y / y50);
}

TEST_F(LlpSoftClay, ConvergedReactionsLieOnTheCurves) {
  run(0.8, 0.0, 0.0, 0.0);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(ipiler, 0);
  EXPECT_GT(V1, 0.0);
  for (int j = 5; j <= 24; ++j) {
    const double z = (j - 4) * 24.0;
    const double y = std::fabs(ws->d1.y[j - 1]);
    if (y < 1e-3) continue;
    const double p = ws->k[j - 1] * y;
    EXPECT_NEAR(p / p_soft(z, y), 1.0, 1e-5) << "slot " << j;
  }
}

TEST_F(LlpSoftClay, DirectionsAreAlikeAndShareTheResultantSprings) {
  const double r = 0.8;
  run(r, 0.0, 0.0, 0.0);
  ASSERT_EQ(ipiler, 0);
  const double v = V1, m = M1;
  run(0.0, 0.0, r, 0.0);
  ASSERT_EQ(ipiler, 0);
  EXPECT_DOUBLE_EQ(V2, v);
  EXPECT_DOUBLE_EQ(M2, m);
  // At 45 degrees both components are alike, and their resultant is the
  // response to the same resultant deflection in one direction.
  run(r / std::sqrt(2.0), 0.0, r / std::sqrt(2.0), 0.0);
  ASSERT_EQ(ipiler, 0);
  EXPECT_DOUBLE_EQ(V1 / V2, 1.0);
  EXPECT_DOUBLE_EQ(M1 / M2, 1.0);
  EXPECT_NEAR(std::hypot(V1, V2) / v, 1.0, 1e-6);
  EXPECT_NEAR(std::hypot(M1, M2) / m, 1.0, 1e-6);
}


TEST_F(LlpSoftClay, EquivalentStiffnessPassStoresSecantsOfTheSprings) {
  RUNCTL.IPRINT = 2;
  u0 = 0.05;
  run(0.8, 0.0, 0.0, 0.0, 400.0);
  ASSERT_EQ(ipiler, 0);
  EXPECT_EQ(EQSTIF.EQSTOP(1, 1), 400.0);
  EXPECT_EQ(EQSTIF.EQSTOP(1, 2), 400.0 / 0.05);
  EXPECT_EQ(EQSTIF.EQSTOP(1, 4), 24.0);
  // A node that moves less than a billionth of the head's largest movement
  // (0.8 in) moves only by rounding: both directions take the curve's
  // modulus at zero deflection, the secant at 1.0E-14 in.
  const double still = 1.0e-9 * 0.8;
  int moving = 0, resting = 0;
  for (int j = 4; j <= 24; ++j) {
    EXPECT_EQ(EQSTIF.EQSNOD(1, j, 1), (j - 4) * 24.0);
    const double y = ws->d1.y[j - 1];
    const double z = (j - 4) * 24.0;
    if (std::fabs(y) > still) {
      ++moving;
      EXPECT_NEAR(EQSTIF.EQSNOD(1, j, 2), ws->k[j - 1], 1e-9 * ws->k[j - 1]);
      EXPECT_EQ(EQSTIF.EQSNOD(1, j, 3), 0.0);  // no deflection in direction 2
    } else if (z > 0.0) {
      ++resting;
      const double k0 = p_soft(z, 1.0e-14) / 1.0e-14;
      EXPECT_NEAR(EQSTIF.EQSNOD(1, j, 2), k0, 1e-5 * k0) << "slot " << j;
      EXPECT_EQ(EQSTIF.EQSNOD(1, j, 3), EQSTIF.EQSNOD(1, j, 2)) << "slot " << j;
    }
  }
  EXPECT_GT(moving, 0);
  EXPECT_GT(resting, 0);  // the deepest nodes of this stiff pile
}

TEST(LlpWarningText, NoClosureLineOnBothFiles) {
  test::TempDir dir;
  test::InDirectory here(dir);
  ASSERT_EQ(open_unit(unit::RESULTS, "results.txt"), 0);
  ASSERT_EQ(open_unit(unit::RUNTIME, "runtime.txt"), 0);
  LlpWarning w{true, 7, 3};
  write_llp_warning(w, 0, 0);
  EXPECT_FALSE(w.pending);
  LlpWarning quiet{true, 1, 12};
  write_llp_warning(quiet, 2, 0);  // cap stiffness estimation: runtime file only
  close_unit(unit::RESULTS);
  close_unit(unit::RUNTIME);
  const std::string line7 =
      "     ** WARNING **  NO CLOSURE OF A LLP AFTER     7  ITERATIONS          PILE GROUP    3";
  const std::string line1 =
      "     ** WARNING **  NO CLOSURE OF A LLP AFTER     1  ITERATIONS          PILE GROUP   12";
  EXPECT_EQ(test::read_lines(dir.file("results.txt")),
            (std::vector<std::string>{"", "", line7}));
  EXPECT_EQ(test::read_lines(dir.file("runtime.txt")),
            (std::vector<std::string>{"", "", line7, "", "", line1}));
}


// Elastic-perfectly-plastic section (yield moment My, yield curvature
// My / EI): a fixed head pushed far enough yields, and the converged head
// moment is the yield moment.
TEST_F(LlpSoftClay, YieldedHeadCarriesTheYieldMoment) {
  const double My = 2.0e6;
  elastic_plastic_section(My);
  CURCTL.CTL.IEIPRV = 0;
  CURCTL.CTL.MAXITP = 200;
  run(2.0, 0.0, 0.0, 0.0);
  ASSERT_EQ(ipiler, 0);
  EXPECT_EQ(ws->d1.hinge[3], 1);
  EXPECT_NEAR(M1 / My, 1.0, 1e-4);
  // The section is the same about both axes: it has yielded as a whole.
  EXPECT_EQ(ws->d2.hinge[3], 1);
  EXPECT_EQ(M2, 0.0);
  RUNCTL.INLEI = 0;
}

// A rotational head spring r on a section that yields at the head: the
// spring carries the head moment, so the head moment is r times the rotation
// across the spring (the head slope less the prescribed one), and here the
// yield moment, whatever iteration the rigidity is taken from, in three
// dimensions and in the plane. A stiff spring (1E9 lb-in/rad) on a pile
// pushed 2 in turns the head by far more than My / r = 0.002 rad if the
// spring were elastic, so the head yields.
TEST_F(LlpSoftClay, HeadSpringCarriesTheMomentOfAYieldedHead) {
  const double My = 2.0e6, r = 1.0e9, h = 24.0;
  elastic_plastic_section(My);
  CURCTL.CTL.MAXITP = 300;
  PILTAB.IHCON(1) = PILTAB.IHCONY(1) = 3;
  PILTAB.HSPRZ(1) = PILTAB.HSPRY(1) = r;
  const double th = 0.001;  // the slope the cap prescribes at the head
  for (bool plane : {false, true}) {
    for (int eiprv : {0, 1}) {
      SCOPED_TRACE(std::string(plane ? "plane" : "3D") + ", previous EI " + std::to_string(eiprv));
      CURCTL.CTL.IEIPRV = eiprv;
      double M = 0.0;
      if (plane) {
        RUNCTL.IANTYP = 2;
        const double T[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
        double AXU[MXNODE] = {}, AXN[MXNODE] = {};
        Llp2dHeadForces head;
        LLP2D({1, {{0.0, 2.0, th}}, 0.0, T, AXU, AXN}, head, status, *ws, ipiler, noclose, warn);
        M = head.M;
        RUNCTL.IANTYP = 3;
      } else {
        run(2.0, -th, 0.0, 0.0);  // direction 1 takes minus the slope
        M = M1;
      }
      ASSERT_EQ(ipiler, 0);
      ASSERT_EQ(status, 0);
      EXPECT_EQ(ws->d1.hinge[3], 1);
      const double slope = (ws->d1.y[4] - ws->d1.y[2]) / (2.0 * h);
      EXPECT_NEAR(std::fabs(M) / (r * std::fabs(slope - th)), 1.0, 1e-6);
      EXPECT_NEAR(std::fabs(M) / My, 1.0, 1e-3);
    }
  }
  RUNCTL.INLEI = 0;
  SECTAB.IEPP(1, 1) = 0;
}

// A section that cracks (moment-curvature curves: uncracked EI 1E10 up to
// 2E6 lb-in, then softer), with sets 1 (about z) and 2 (about y). Round:
// both sets hold the same curve; otherwise set 2 is twice as strong.
void cracking_sets(bool round) {
  renew(MPHSEC);
  ASSERT_EQ(MPHSEC.create(), 0);
  const double pts[4][2] = {{0.0, 0.0}, {2.0e6, 2.0e-4}, {4.0e6, 2.0e-3}, {5.0e6, 1.0e-2}};
  for (int ms = 1; ms <= 2; ++ms) {
    const double f = ms == 2 && !round ? 2.0 : 1.0;
    MPHSEC.MPNC(ms) = 1;
    MPHSEC.MPNPT(ms, 1) = 4;
    for (int k = 1; k <= 4; ++k) {
      MPHSEC.MPM(ms, 1, k) = f * pts[k - 1][0];
      MPHSEC.MPPHI(ms, 1, k) = pts[k - 1][1];
    }
  }
  MPHSEC.MPSAME(1) = 1;
  MPHSEC.MPSAME(2) = round ? 1 : 2;
  SECTAB.MCSETZ(1, 1) = 1;
  SECTAB.MCSETY(1, 1) = 2;
  RUNCTL.INLEI = 1;
}

// A round section that cracks answers a push in any direction alike: the
// head pushed 2 in at 45 degrees carries the shear and moment of the same
// push along Y, turned, and both axes crack alike (EI from the resultant
// curvature). A section twice as strong about y keeps its own rigidity
// about each axis: pushed along Y it stays uncracked about y.
TEST_F(LlpSoftClay, RoundSectionTurnsWithTheLoad) {
  const double r = 2.0;
  for (int eiprv : {0, 1}) {
    SCOPED_TRACE("previous EI " + std::to_string(eiprv));
    CURCTL.CTL.IEIPRV = eiprv;
    CURCTL.CTL.MAXITP = 300;
    cracking_sets(true);
    run(r, 0.0, 0.0, 0.0);
    ASSERT_EQ(ipiler, 0);
    const double v = V1, m = M1;
    for (int j = 4; j <= 24; ++j) EXPECT_EQ(ws->d2.EI[j - 1], ws->d1.EI[j - 1]) << "slot " << j;
    EXPECT_LT(ws->d1.EI[3], 0.5e10);  // the head cracked
    run(r / std::sqrt(2.0), 0.0, r / std::sqrt(2.0), 0.0);
    ASSERT_EQ(ipiler, 0);
    EXPECT_NEAR(std::hypot(V1, V2) / v, 1.0, 1e-6);
    EXPECT_NEAR(std::hypot(M1, M2) / m, 1.0, 1e-6);
    EXPECT_NEAR(V1 / V2, 1.0, 1e-12);

    cracking_sets(false);
    run(r, 0.0, 0.0, 0.0);
    ASSERT_EQ(ipiler, 0);
    EXPECT_LT(ws->d1.EI[3], 0.5e10);
    for (int j = 4; j <= 24; ++j) EXPECT_EQ(ws->d2.EI[j - 1], 2.0e10) << "slot " << j;
  }
  RUNCTL.INLEI = 0;
  SECTAB.MCSETZ(1, 1) = SECTAB.MCSETY(1, 1) = 0;
  renew(MPHSEC);
}

TEST_F(LlpSoftClay, ElasticSectionKeepsItsRigidityWithTheNonlinearOption) {
  run(0.8, 0.0, 0.3, 0.0);
  const double v1 = V1, m2 = M2;
  RUNCTL.INLEI = 1;
  for (int eiprv : {0, 1}) {
    CURCTL.CTL.IEIPRV = eiprv;
    run(0.8, 0.0, 0.3, 0.0);
    EXPECT_EQ(V1, v1);
    EXPECT_EQ(M2, m2);
  }
  RUNCTL.INLEI = 0;
}

// With the variation of the axial load the slots take the axial force of the
// axial response, the fictitious head slot that of the head.
TEST_F(LlpTest, AxialForceAlongThePileFromTheAxialResponse) {
  elastic_pile(20, LEN, EI, K, 1, 1);
  CURCTL.CTL.IAXVAR = 1;
  PILTAB.ILSCRV(1) = -1;
  const PileHeadVector u{};
  double RT[36] = {};
  double AXU[MXNODE] = {}, AXN[MXNODE] = {};
  for (int j = 4; j <= 24; ++j) AXN[j - 1] = -100.0 + j;
  LlpHeadForces head;
  LLP({1, 0.1, 0.0, 0.0, 0.0, -96.0, 0.0, &u, RT, AXU, AXN}, head, status,
      *ws, ipiler, noclose, warn);
  V1 = head.V1;
  V2 = head.V2;
  M1 = head.M1;
  M2 = head.M2;
  ASSERT_EQ(ipiler, 0);
  EXPECT_EQ(ws->Q[2], -96.0);
  for (int j = 4; j <= 24; ++j) EXPECT_EQ(ws->Q[j - 1], -100.0 + j);
  PILTAB.ILSCRV(1) = 0;
}

// No rigidity, no springs and no axial force below the head: every pivot of
// the elimination is zero, the rows give zero deflection, and the head
// carries no shear.
TEST_F(LlpTest, ZeroPivotsGiveZeroRows) {
  elastic_pile(10, 100.0, 0.0, 0.0, 2, 2);
  run(1.0, 0.0, 0.0, 0.0);
  EXPECT_EQ(V1, 0.0);
  EXPECT_EQ(M1, 0.0);
  for (int j = 5; j <= 17; ++j) EXPECT_EQ(ws->d1.y[j - 1], 0.0);
}


// Piles run in a parallel loop, each thread with its own workspace and each
// pile with its own codes, give what one thread gives; a workspace carries
// nothing from one call to the next.
TEST_F(LlpSoftClay, ParallelPilesMatchTheSerialLoop) {
  constexpr int NP = 6;
  for (int p = 2; p <= NP; ++p) {
    PileLayout l = layout;
    l.pile = p;
    test::place_pile(l);
    PILTAB.IHCON(p) = p % 2 == 0 ? 1 : 2;
    PILTAB.IHCONY(p) = 2;
  }
  double V[2][NP + 1][2] = {};
  for (int pass = 0; pass < 2; ++pass) {
    const bool parallel = pass == 1;
#pragma omp parallel num_threads(3) if (parallel)
    {
      auto mine = std::make_unique<LlpWorkspace>();
#pragma omp for schedule(static)
      for (int p = 2; p <= NP; ++p) {
        const PileHeadVector u{};
        double RT[36] = {};
        double AXU[MXNODE] = {}, AXN[MXNODE] = {};
        double v1, m2;
        int32_t st = 0, err = 0;
        LlpWarning nc;
        SoilWarnings sw;
        LlpHeadForces head;
        LLP({p, 0.2 * p, 0.0, 0.1 * p, 0.0, 0.0, 0.0, &u, RT, AXU, AXN}, head, st,
            *mine, err, nc, sw);
        v1 = head.V1;
        m2 = head.M2;
        V[pass][p][0] = err == 0 && st == 0 ? v1 : -1.0;
        V[pass][p][1] = m2;
      }
    }
  }
  for (int p = 2; p <= NP; ++p) {
    EXPECT_GT(V[0][p][0], 0.0);
    EXPECT_EQ(V[0][p][0], V[1][p][0]);
    EXPECT_EQ(V[0][p][1], V[1][p][1]);
  }
}


// With soil movement the stored reaction of a node is its curve's p at the
// deflection relative to the soil, r = y - s, laid along r (here, the pile
// held at its head, against the movement); the resultant column is the
// resultant of the two; the reactions sum to the head shears; and the load
// column shows the distributed load alone.
TEST_F(LlpSoftClay, ResultsWithSoilMovement) {
  PILTAB.NSMPT(1) = 2;
  LDPROF.SMDEP(1, 1) = 0.0;
  LDPROF.SMDEP(1, 2) = 480.0;
  LDPROF.SMY(1, 1) = LDPROF.SMY(1, 2) = 0.6;
  LDPROF.SMZ(1, 1) = LDPROF.SMZ(1, 2) = 0.8;
  RUNCTL.IPRINT = 1;
  ENVRES.NCASEA = 1;
  run(0.0, 0.0, 0.0, 0.0);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(ipiler, 0);
  double sum1 = 0.0, sum2 = 0.0;
  for (int j = 4; j <= 24; ++j) {
    const double p1 = ALPRES.ALPC(1, j, 15), p2 = ALPRES.ALPC(1, j, 16);
    const double w = (j == 4 || j == 24) ? 12.0 : 24.0;  // trapezoid over 24 in
    sum1 += w * p1;
    sum2 += w * p2;
    EXPECT_EQ(ALPRES.ALPC(1, j, 22), 0.0);
    EXPECT_EQ(ALPRES.ALPC(1, j, 23), 0.0);
    EXPECT_NEAR(ALPRES.ALPC(1, j, 17), std::hypot(p1, p2), 1e-12 * std::hypot(p1, p2));
    const double r1 = ws->d1.y[j - 1] - 0.6, r2 = ws->d2.y[j - 1] - 0.8;
    const double r = std::hypot(r1, r2);
    if (j == 4 || r < 1e-3) continue;
    const double p = p_soft((j - 4) * 24.0, r);
    EXPECT_NEAR(p1, p * r1 / r, 1e-6 * p) << "slot " << j;
    EXPECT_NEAR(p2, p * r2 / r, 1e-6 * p) << "slot " << j;
  }
  // The results table holds single-precision values.
  EXPECT_NEAR(sum1, V1, 1e-6 * std::fabs(V1));
  EXPECT_NEAR(sum2, V2, 1e-6 * std::fabs(V2));
  // The soil drags the pile along the movement: both head shears resist it.
  EXPECT_LT(V1, 0.0);
  EXPECT_NEAR(V2 / V1, 0.8 / 0.6, 1e-6);
  PILTAB.NSMPT(1) = 0;
}

// ---- a pile in moving soil: the curves read at y - s ----

// The soft-clay pile above with a pinned head under a soil movement of s0 at
// the head falling to 0 at 150 in, along the unit direction (c, sn) in 3D
// (along the plane's lateral axis with c = +-1 in two dimensions), its head
// held at yh along the same direction.
class LlpMovingSoil : public LlpSoftClay {
 protected:
  void SetUp() override {
    LlpSoftClay::SetUp();
    PILTAB.IHCON(1) = PILTAB.IHCONY(1) = 1;
    RUNCTL.IPRINT = 1;
    ENVRES.NCASEA = 1;
  }
  void TearDown() override {
    PILTAB.NSMPT(1) = 0;
    RUNCTL.IANTYP = 3;
    LlpSoftClay::TearDown();
  }
  static void movement(double s1, double s2, double depth = 150.0) {
    PILTAB.NSMPT(1) = 3;
    const double dep[3] = {0.0, depth, 480.0}, f[3] = {1.0, 0.0, 0.0};
    for (int k = 1; k <= 3; ++k) {
      LDPROF.SMDEP(1, k) = dep[k - 1];
      LDPROF.SMY(1, k) = s1 * f[k - 1];
      LDPROF.SMZ(1, k) = s2 * f[k - 1];
    }
  }
  // A direction of the movement and of the head: in the plane or in 3D, along
  // the unit vector (c, sn).
  struct Along {
    const char* what;
    bool plane;
    double c, sn;
  };
  // The soil moving s0 and the head held at yh along `a`.
  void run_along(const Along& a, double s0, double yh) {
    movement(s0 * a.c, s0 * a.sn);
    if (a.plane) {
      run_plane(yh * a.c);
    } else {
      run(yh * a.c, 0.0, yh * a.sn, 0.0);
    }
  }
  void run_plane(double yt) {
    RUNCTL.IANTYP = 2;
    const double T[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    double AXU[MXNODE] = {}, AXN[MXNODE] = {};
    Llp2dHeadForces head;
    LLP2D({1, {{0.0, yt, 0.0}}, 0.0, T, AXU, AXN}, head, status, *ws, ipiler, noclose, warn);
    V1 = head.V;
    V2 = 0.0;
    RUNCTL.IANTYP = 3;
  }
};

// Along the movement the pile answers alike whatever way the soil moves and
// however the model is turned: in the plane the run with -s0 (head at -yh)
// mirrors the run with +s0 node by node, deflections and reactions, and a
// pile in 3D moved along Y, along Z or obliquely, either way, gives the
// plane's answer along the movement and nothing across it. The head is
// held against the soil (yh opposite to s0), so the pile moves both with and
// against the soil along its length.
TEST_F(LlpMovingSoil, MirroredAndTurnedModelsGiveTheSameAnswer) {
  const double s0 = 0.5, yh = -0.2;
  movement(s0, 0.0);
  run_plane(yh);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(ipiler, 0);
  const LlpDirection ref = ws->d1;
  const double vref = V1;
  const Along cases[] = {{"plane, -s0", true, -1.0, 0.0},      {"3D along +Y", false, 1.0, 0.0},
                         {"3D along -Y", false, -1.0, 0.0},    {"3D along -Z", false, 0.0, -1.0},
                         {"3D at 150 degrees", false, std::cos(2.618), std::sin(2.618)}};
  for (const Along& c : cases) {
    SCOPED_TRACE(c.what);
    run_along(c, s0, yh);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(ipiler, 0);
    const double scale = std::fabs(vref) * 1e-6;
    EXPECT_NEAR(V1 * c.c + V2 * c.sn, vref, scale);
    EXPECT_NEAR(V2 * c.c - V1 * c.sn, 0.0, scale);
    for (int j = 4; j <= 24; ++j) {
      const double y1 = ws->d1.y[j - 1], y2 = ws->d2.y[j - 1];
      const double p1 = ws->d1.P[j - 1], p2 = ws->d2.P[j - 1];
      EXPECT_NEAR(y1 * c.c + y2 * c.sn, ref.y[j - 1], 1e-8) << "slot " << j;
      EXPECT_NEAR(y2 * c.c - y1 * c.sn, 0.0, 1e-8) << "slot " << j;
      EXPECT_NEAR(p1 * c.c + p2 * c.sn, ref.P[j - 1], 1e-4) << "slot " << j;
      EXPECT_NEAR(p2 * c.c - p1 * c.sn, 0.0, 1e-4) << "slot " << j;
    }
  }
}

// The soil moves along Z and the pile is pushed along Y: the curve of each
// node is read at the size of y - s, the vector from the soil to the pile,
// and its reaction acts along that vector. The reference is the hand
// formula of static soft clay at |y - s| (p_soft above).
TEST_F(LlpMovingSoil, CurveIsReadAtTheDeflectionRelativeToTheSoil) {
  movement(0.0, 0.4, 480.0);
  run(0.8, 0.0, 0.0, 0.0);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(ipiler, 0);
  int checked = 0;
  for (int j = 5; j <= 24; ++j) {
    const int i = j - 3;
    const double z = (j - 4) * 24.0;
    const double r1 = ws->d1.y[j - 1] - ws->d1.s[i - 1];
    const double r2 = ws->d2.y[j - 1] - ws->d2.s[i - 1];
    const double r = std::hypot(r1, r2);
    if (r < 1e-3) continue;
    const double p = p_soft(z, r);
    EXPECT_NEAR(ws->k[j - 1] * r / p, 1.0, 1e-5) << "slot " << j;
    EXPECT_NEAR(ws->d1.P[j - 1] / (p * r1 / r), 1.0, 1e-5) << "slot " << j;
    EXPECT_NEAR(ws->d2.P[j - 1] / (p * r2 / r), 1.0, 1e-5) << "slot " << j;
    ++checked;
  }
  EXPECT_GE(checked, 8);
}

// On a linear soil (elastic subgrade, p = D ES y: 24 in x 100 pci = 2400
// lb/in2) the reaction is k (y - s) at every node, in 3D along Y, along an
// oblique movement and in the plane, with the pile pushed against the soil
// (y and s of opposite signs along the movement).
TEST_F(LlpMovingSoil, ReactionOnALinearSoilIsKTimesYLessS) {
  test::SoilLayer l = test::uniform_layer(12, 0.0, 1000.0, 0.02, 0.0, 0.0);
  l.k[0] = l.k[1] = 100.0;
  test::set_profile({l});
  const double k = 2400.0, s0 = 0.5, yh = -0.3;
  const Along cases[] = {{"3D along Y", false, 1.0, 0.0},
                         {"3D oblique", false, 0.6, 0.8},
                         {"plane", true, 1.0, 0.0},
                         {"plane, -s0", true, -1.0, 0.0}};
  for (const Along& c : cases) {
    SCOPED_TRACE(c.what);
    run_along(c, s0, yh);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(ipiler, 0);
    for (int j = 5; j <= 24; ++j) {
      const int i = j - 3;
      for (const LlpDirection* d : {&ws->d1, &ws->d2}) {
        if (c.plane && d == &ws->d2) continue;
        const double expected = k * (d->y[j - 1] - d->s[i - 1]);
        EXPECT_NEAR(d->P[j - 1], expected, 1e-4) << "slot " << j;
      }
    }
  }
}

// ---- piles with a user p-y set ----

// A pile that names a user p-y set takes the moduli of its curves, whatever
// the linear-spring switch: here the nodal springs of EQKNOD are four times
// stiffer than the curves and must not be used.
class LlpUserCurves : public LlpTest {
 protected:
  void SetUp() override {
    LlpTest::SetUp();
    renew(PYUSR);
    RUNCTL.IUSRPY = 1;
    PILTAB.IPYSET(1) = 1;
  }
  void TearDown() override {
    renew(PYUSR);
    RUNCTL.IUSRPY = 0;
    PILTAB.IPYSET(1) = 0;
    LlpTest::TearDown();
  }
  // Set 1: the same curve (points y, p) at X = 0 and at X = bottom.
  static void user_set(double bottom, const std::vector<std::pair<double, double>>& pts) {
    PYUSR.NPYUSR = 1;
    PYUSR.PUNCRV(1) = 2;
    for (int j = 1; j <= 2; ++j) {
      PYUSR.PUXCRV(1, j) = j == 1 ? 0.0 : bottom;
      PYUSR.PUNPT(1, j) = int(pts.size());
      for (std::size_t k = 0; k < pts.size(); ++k) {
        PYUSR.PUY(1, j, int(k + 1)) = pts[k].first;
        PYUSR.PUP(1, j, int(k + 1)) = pts[k].second;
      }
    }
  }
};

// Straight user curves p = K y all along: the beam on an elastic foundation
// of the free head above.
TEST_F(LlpUserCurves, StraightCurvesGiveTheBeamOnAnElasticFoundation) {
  elastic_pile(200, LEN, EI, 4.0 * K, 1, 1);
  user_set(2.0 * LEN, {{0.0, 0.0}, {1000.0, 1000.0 * K}});
  run(2.0 * H * BETA / K, 0.0, 0.0, 0.0);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(ipiler, 0);
  // p / y of a straight line: K up to the rounding of the interpolation.
  for (int j = 4; j <= 204; ++j) EXPECT_NEAR(ws->k[j - 1], K, 1e-6) << "slot " << j;
  EXPECT_NEAR(V1 / H, 1.0, 0.005);
  EXPECT_NEAR(max_abs_moment1() / (0.3224 * H / BETA), 1.0, 0.005);
  EXPECT_TRUE(warn.pending.empty());
}

// A curved user p-y curve: at closure every node's reaction k y lies on the
// curve at its deflection (linear between the points).
TEST_F(LlpUserCurves, ConvergedReactionsLieOnTheUserCurve) {
  const std::vector<std::pair<double, double>> pts = {{0.0, 0.0}, {0.1, 40.0}, {0.5, 100.0}, {2.0, 160.0},
                                                      {100.0, 160.0}};
  const auto p_user = [&pts](double y) {
    for (std::size_t k = 1; k < pts.size(); ++k) {
      if (y <= pts[k].first) {
        const auto [y0, p0] = pts[k - 1];
        const auto [y1, p1] = pts[k];
        return p0 + (p1 - p0) * (y - y0) / (y1 - y0);
      }
    }
    return pts.back().second;
  };
  test::set_profile({test::uniform_layer(1, 0.0, 1000.0, 0.02, 3.0, 0.0)});
  test::place_pile(layout);  // 20 increments of 24 to X = 480
  set_rigidity(1.0e8);
  PILTAB.IHCON(1) = 2;
  PILTAB.IHCONY(1) = 2;
  CURCTL.CTL.TOLPIL = 1.0e-9;
  user_set(480.0, pts);
  run(0.6, 0.0, 0.8, 0.0);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(ipiler, 0);
  int checked = 0;
  for (int j = 4; j <= 24; ++j) {
    const double y1 = ws->d1.y[j - 1], y2 = ws->d2.y[j - 1];
    const double y = std::sqrt(y1 * y1 + y2 * y2);
    if (y < 1e-3) continue;
    EXPECT_NEAR(ws->k[j - 1] * y / p_user(y), 1.0, 1e-6) << "slot " << j;
    ++checked;
  }
  EXPECT_GE(checked, 3);
  EXPECT_GT(V1, 0.0);
  EXPECT_NEAR(V2 / V1, 0.8 / 0.6, 1e-9);  // one resultant spring per node
}

// User curves that end above the lower nodes: the pile error word 5 and the
// pile's message in its warnings; the analysis of the pile goes on.
TEST_F(LlpUserCurves, CurvesEndingAboveTheTipWarnAndGoOn) {
  elastic_pile(20, 480.0, 1.0e8, 1.0, 2, 2);
  CURCTL.ILINSP = 0;
  user_set(240.0, {{0.0, 0.0}, {10.0, 100.0}});
  run(0.5, 0.0, 0.0, 0.0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ipiler, 5);
  ASSERT_FALSE(warn.pending.empty());
  EXPECT_EQ(warn.pending.front().kind, SoilWarningKind::USER_CURVES_SHORT);
  EXPECT_EQ(warn.pending.front().pile, 1);
  EXPECT_NEAR(ws->k[3], 10.0, 1e-12);  // the head node on the curves: 100 / 10
  EXPECT_GT(V1, 0.0);
}

// ---- two dimensions ----

class Llp2dTest : public LlpTest {
 protected:
  void run2d(double yt, double th, double P = 0.0) {
    const double T[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    double AXU[MXNODE] = {}, AXN[MXNODE] = {};
    Llp2dHeadForces head;
    LLP2D({1, {{u0, yt, th}}, P, T, AXU, AXN}, head, status, *ws, ipiler, noclose, warn);
    V = head.V;
    M = head.M;
  }
  double V = 0.0, M = 0.0;
};

// The beam on an elastic foundation (constants above): a free head under H
// deflects 2 H beta / k, its largest moment 0.3224 H / beta; a head held
// against rotation deflects H beta / k, its head moment H / (2 beta), in
// the sense that bends the pile back towards zero slope.
TEST_F(Llp2dTest, HeadConditionsMatchTheBeamOnAnElasticFoundation) {
  struct Case {
    int32_t code;
    double yt, moment;
  } cases[] = {{1, 2.0 * H * BETA / K, 0.3224 * H / BETA}, {2, H * BETA / K, H / (2.0 * BETA)}};
  for (const Case& c : cases) {
    elastic_pile(200, LEN, EI, K, c.code, 1);
    run2d(c.yt, 0.0);
    ASSERT_EQ(ipiler, 0) << c.code;
    EXPECT_NEAR(V / H, 1.0, 0.005) << c.code;
    EXPECT_NEAR(max_abs_moment1() / c.moment, 1.0, 0.005) << c.code;
    if (c.code == 1) {
      EXPECT_NEAR(M, 0.0, 1e-6 * H / BETA);
    } else {
      EXPECT_NEAR(std::fabs(M) / c.moment, 1.0, 0.005);
    }
  }
}

// The prescribed rotation is the slope of the deflection at the head:
// (y(5) - y(3)) / 2h = th for a fixed head; a spring of zero stiffness is a
// pinned head.
TEST_F(Llp2dTest, RotationIsTheSlopeAtTheHead) {
  elastic_pile(40, LEN, EI, K, 2, 1);
  run2d(0.5, 0.003);
  ASSERT_EQ(ipiler, 0);
  EXPECT_NEAR((ws->d1.y[4] - ws->d1.y[2]) / (2.0 * layout.h), 0.003, 1e-12);
  EXPECT_DOUBLE_EQ(ws->d1.y[3], 0.5);

  PILTAB.IHCON(1) = 1;
  run2d(0.5, 0.003);
  const double pinned = V;
  PILTAB.IHCON(1) = 3;
  PILTAB.HSPRZ(1) = 0.0;
  run2d(0.5, 0.003);
  EXPECT_NEAR(V, pinned, 1e-9 * std::fabs(pinned));
}

// The plane analysis is direction 1 of the three-dimensional one, whose
// rotation argument is minus the slope: the same pile gives the same head
// force and moment, with a rotational head spring and an axial force.
TEST_F(Llp2dTest, SameAsTheFirstDirectionInThreeDimensions) {
  elastic_pile(60, LEN, EI, K, 3, 3);
  PILTAB.HSPRZ(1) = PILTAB.HSPRY(1) = 2.0e7;
  run(0.4, -0.002, 0.0, 0.0, -500.0);
  ASSERT_EQ(ipiler, 0);
  const double v3 = V1, m3 = M1;
  run2d(0.4, 0.002, -500.0);
  ASSERT_EQ(ipiler, 0);
  EXPECT_NEAR(V, v3, 1e-7 * std::fabs(v3));
  EXPECT_NEAR(M, m3, 1e-7 * std::fabs(m3));
}

// The first solution never ends the iterations: with MAXITP 1 the pile does
// not close, and its head forces are 0.
TEST_F(Llp2dTest, OneSolutionNeverClosesAndGivesNoHeadForces) {
  elastic_pile(20, LEN, EI, K, 1, 1);
  CURCTL.CTL.MAXITP = 1;
  run2d(1.0, 0.0);
  EXPECT_EQ(ipiler, 1);
  EXPECT_TRUE(noclose.pending);
  EXPECT_EQ(noclose.pile, 1);
  EXPECT_EQ(V, 0.0);
  EXPECT_EQ(M, 0.0);
}

// Stress |M| e / I + |Q| / A and the ratios, stored for a combination only:
// EI = 1e6 with I = 1 (E = 1e6), diameter 24 (e = 12), A = 1; capacity
// Mn = 2 |M(head)| with RFBEND 0.5 gives the ratio 1.
TEST_F(Llp2dTest, ResultsPassStoresStressAndRatiosOfACombination) {
  elastic_pile(40, LEN, EI, K, 2, 1);
  run2d(0.5, 0.0, -300.0);
  ASSERT_EQ(ipiler, 0);
  const double Mh = std::fabs(M);
  for (int e = 1; e <= 2; ++e) {
    SECTAB.SMN(1, 1, e) = 2.0 * Mh;
    SECTAB.SVN(1, 1, e) = 0.0;  // no capacity: no ratio
  }
  CURCTL.RFBEND = 0.5;
  CURCTL.RFSHR = 1.0;
  ENVRES.NCASEA = 1;
  for (int32_t comb : {0, 2}) {
    CURCTL.ICOMB = comb;
    RUNCTL.IPRINT = 1;
    run2d(0.5, 0.0, -300.0);
    RUNCTL.IPRINT = 0;
    ASSERT_EQ(ipiler, 0);
    const double D = PDIAM(1, 1, 0.0);
    EXPECT_NEAR(ALPRES.ALPC(1, 4, 19), Mh * D / 2.0 + 300.0, 1e-9 * Mh * D);
    EXPECT_NEAR(ALPRES.ALPC(1, 4, 24), comb == 0 ? 0.0 : 1.0, 1e-12) << comb;
    EXPECT_EQ(ALPRES.ALPC(1, 4, 25), 0.0);
    EXPECT_DOUBLE_EQ(ALPRES.ALPC(1, 4, 2), 0.5);      // deflection at the head
    EXPECT_DOUBLE_EQ(ALPRES.ALPC(1, 4, 18), -300.0);  // axial force
    EXPECT_DOUBLE_EQ(PTRES.PTGC(1, 7), ALPRES.ALPC(1, 4, 19));
  }
  CURCTL.ICOMB = 0;
}

}  // namespace
}  // namespace korva
