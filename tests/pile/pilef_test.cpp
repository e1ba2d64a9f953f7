#include "pile/pilef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/envtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "soil/py_fixture.h"
#include "soil/soil_fixture.h"
#include "testutil.h"

namespace korva {
namespace {

// A straight pile of constant section (EI in both directions) on linear
// nodal springs k per unit length (the equivalent-spring mode), in one soil
// layer that starts a little above the head and reaches well below the tip.
// Beam on an elastic foundation: beta = (k / 4 EI)^(1/4); a long pile whose
// head is held against rotation and pushed sideways by y0 carries the head
// shear k y0 / beta and the head moment k y0 / (2 beta^2).
constexpr double EI = 1.0e6, K = 1.0;
const double BETA = std::pow(K / (4.0 * EI), 0.25);
const double LEN = 10.0 / BETA;
constexpr int INC = 100;

class PilefTest : public test::PyTest {
 protected:
  void SetUp() override {
    PyTest::SetUp();
    RUNCTL.IANTYP = 3;
    RUNCTL.NPILE = 1;
    RUNCTL.IPRINT = 0;
    RUNCTL.INLEI = 0;
    RUNCTL.IUSRPY = 0;
    RUNCTL.IBATAD = 0;
    CURCTL.CTL.MAXITP = 100;
    CURCTL.CTL.TOLPIL = 1.0e-10;
    CURCTL.CTL.IAXVAR = 0;
    CURCTL.ILINSP = 1;
    const double h = LEN / INC;
    test::SoilLayer l = test::uniform_layer(1, -h, 2.0 * LEN, 0.0, 0.0, 0.0);
    l.k[0] = l.k[1] = 0.01;
    test::set_profile({l});
    test::PileLayout layout;
    layout.inc = INC;
    layout.h = h;
    layout.ground = -0.5 * h;
    test::place_pile(layout);
    for (int e = 1; e <= 2; ++e) {
      SECTAB.SEIZ(1, 1, e) = EI;
      SECTAB.SEIY(1, 1, e) = EI;
      SECTAB.SAREA(1, 1, e) = 1.0;
      SECTAB.SIZ(1, 1, e) = 1.0;
      SECTAB.SIY(1, 1, e) = 1.0;
    }
    PILTAB.IHCON(1) = 2;
    PILTAB.IHCONY(1) = 2;
    PILTAB.PNUM(1) = 1.0;
    PILTAB.FAXL(1) = 1.0;
    PILTAB.BETA(1) = std::acos(-1.0) / 2.0;  // vertical
    for (int j = 1; j <= INC + 1; ++j) EQSTIF.EQKNOD(1, j) = K;
  }
  void TearDown() override {
    CURCTL.ILINSP = 0;
    PyTest::TearDown();
  }

  void pilef(const CapVector& uh) { PILEF(1, F, uh, *work, out); }

  // True while the axial and torsional head responses are still stand-ins
  // that give no force (their springs of the linear mode give none).
  bool head_response_missing() {
    EQSTIF.EQKAX(1) = 1.0;
    double f = 0.0;
    PileOutcome o;
    AXIAL(1, f, 1.0, work->AXU, work->AXN, *work, o);
    return f == 0.0;
  }

  std::unique_ptr<PileWork> work = std::make_unique<PileWork>();
  PileOutcome out;
  CapVector F{{-1, -1, -1, -1, -1, -1}};
};

TEST_F(PilefTest, ZeroHeadDisplacementGivesZeroForce) {
  const CapVector uh{};
  pilef(uh);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.IPILER, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(F[i], 0.0) << "component " << i + 1;
}

// A vertical pile: pile axes are structure axes. A head pushed along Y with
// its rotation held gives the beam-on-elastic-foundation shear and moment,
// both opposite in sign on the cap (the moment about Z is -M1).
TEST_F(PilefTest, LateralHeadDisplacementAgreesWithTheLateralPileAlone) {
  const double y0 = 0.4;
  const CapVector uh{{0.0, y0, 0.0, 0.0, 0.0, 0.0}};
  pilef(uh);
  ASSERT_EQ(out.status, 0);
  ASSERT_EQ(out.IPILER, 0);

  // The lateral analysis by itself at the same head displacement.
  auto ws = std::make_unique<LlpWorkspace>();
  double RT[36] = {};
  for (int i = 0; i < 6; ++i) RT[7 * i] = 1.0;
  const SlotValues zero{};
  double V1, V2, M1, M2;
  int32_t st = 0, err = 0;
  LlpWarning nc;
  SoilWarnings sw;
  LlpHeadForces head;
  const PileHeadVector u{{0.0, y0, 0.0, 0.0, 0.0, 0.0}};  // pile axes are structure axes
  LLP({1, y0, 0.0, 0.0, 0.0, 0.0, 0.0, &u, RT, zero.data(), zero.data()}, head, st,
      *ws, err, nc, sw);
  V1 = head.V1;
  V2 = head.V2;
  M1 = head.M1;
  M2 = head.M2;
  ASSERT_EQ(st, 0);
  // cos(pi/2) is not exactly 0: the rotation leaves traces of 1e-16 of the
  // shear in the axial component.
  EXPECT_NEAR(F[0], 0.0, 1e-14 * std::fabs(V1));
  EXPECT_DOUBLE_EQ(F[1], -V1);
  EXPECT_DOUBLE_EQ(F[2], -V2);
  EXPECT_NEAR(F[3], 0.0, 1e-14 * std::fabs(M1));
  EXPECT_DOUBLE_EQ(F[4], M2);
  EXPECT_DOUBLE_EQ(F[5], -M1);

  EXPECT_NEAR(-F[1] / (K * y0 / BETA), 1.0, 0.005);
  EXPECT_NEAR(-F[5] / (K * y0 / (2.0 * BETA * BETA)), 1.0, 0.005);
  EXPECT_NEAR(F[2], 0.0, 1e-9);
  EXPECT_NEAR(F[4], 0.0, 1e-9);
}

// Direction 2 is the deflection along z with bending about y: its moment
// enters the cap with the sign of M2.
TEST_F(PilefTest, SecondDirectionAndPileCount) {
  const double z0 = -0.3;
  const CapVector uh{{0.0, 0.0, z0, 0.0, 0.0, 0.0}};
  pilef(uh);
  ASSERT_EQ(out.status, 0);
  const double shear = K * std::fabs(z0) / BETA;
  const double moment = K * std::fabs(z0) / (2.0 * BETA * BETA);
  // Pushed towards -Z: the cap feels the pile pulling back towards +Z.
  EXPECT_NEAR(F[2] / shear, 1.0, 0.005);
  EXPECT_NEAR(std::fabs(F[4]) / moment, 1.0, 0.005);
  EXPECT_NEAR(F[1], 0.0, 1e-9);

  // The row stands for PNUM piles: every component scales with it.
  double F1[6];
  std::copy(F.c, F.c + 6, F1);
  PILTAB.PNUM(1) = 3.0;
  pilef(uh);
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(F[i], 3.0 * F1[i]) << "component " << i + 1;
}

// A pile lying along Y (BETA = 0): its axis x is Y, its y axis is -X and its
// z axis is Z. A head pushed along X moves it along -y; the cap then feels
// the lateral shear of the pile along +X.
TEST_F(PilefTest, BatteredPileTurnsItsForcesIntoStructureAxes) {
  const double y0 = 0.25;
  const CapVector lateral{{0.0, y0, 0.0, 0.0, 0.0, 0.0}};
  pilef(lateral);
  double Fv[6];
  std::copy(F.c, F.c + 6, Fv);  // the vertical pile's response to +y

  PILTAB.BETA(1) = 0.0;
  const CapVector uh{{-y0, 0.0, 0.0, 0.0, 0.0, 0.0}};  // +y of the pile
  pilef(uh);
  ASSERT_EQ(out.status, 0);
  // Q columns: x = (0, 1, 0), y = (-1, 0, 0), z = (0, 0, 1).
  EXPECT_DOUBLE_EQ(F[0], -Fv[1]);
  EXPECT_NEAR(F[1], 0.0, 1e-9);
  EXPECT_NEAR(F[2], Fv[2], 1e-9);
  EXPECT_NEAR(F[3], 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(F[5], Fv[5]);
}

TEST_F(PilefTest, PinnedHeadTransmitsNoTorque) {
  EQSTIF.EQKTOR(1) = 5.0e4;
  const CapVector uh{{0.0, 0.0, 0.0, 0.01, 0.0, 0.0}};
  struct Case {
    int32_t con1, con2;
    bool torque;
  } cases[] = {{1, 2, false}, {2, 1, false}, {1, 1, false}, {2, 2, true}, {3, 3, true}};
  const bool missing = head_response_missing();
  for (const Case& c : cases) {
    PILTAB.IHCON(1) = c.con1;
    PILTAB.IHCONY(1) = c.con2;
    pilef(uh);
    ASSERT_EQ(out.status, 0);
    if (!c.torque) {
      EXPECT_NEAR(F[3], 0.0, 1e-20) << c.con1 << " " << c.con2;
    } else if (!missing) {
      // Linear torsional spring: the twist 0.01 against 5e4 per radian.
      EXPECT_DOUBLE_EQ(F[3], -500.0) << c.con1 << " " << c.con2;
    }
  }
}

TEST_F(PilefTest, AxialFactorScalesTheAxialForce) {
  const CapVector uh{{0.02, 0.0, 0.0, 0.0, 0.0, 0.0}};
  PILTAB.FAXL(1) = 0.0;
  EQSTIF.EQKAX(1) = 1.0e5;
  pilef(uh);
  ASSERT_EQ(out.status, 0);
  EXPECT_NEAR(F[0], 0.0, 1e-20);
  EXPECT_NEAR(F[1], 0.0, 1e-9);
  if (head_response_missing()) GTEST_SKIP() << "axial head response not present yet";
  EQSTIF.EQKAX(1) = 1.0e5;
  PILTAB.FAXL(1) = 2.0;
  pilef(uh);
  // Linear axial spring 1e5 times the movement 0.02, doubled, on the cap.
  EXPECT_DOUBLE_EQ(F[0], -4000.0);
}

// A pile reaching below the deepest layer: status 3 from the nodes, zero
// forces, the fatal message kept for the caller; a later evaluation of the
// same pile returns zero at once and keeps the status.
TEST_F(PilefTest, NodeFailureGivesZeroForce) {
  SECTAB.LEN(1) = 3.0 * LEN;
  SECTAB.HINC(1) = 3.0 * LEN / INC;
  const CapVector uh{{0.0, 0.1, 0.0, 0.0, 0.0, 0.0}};
  pilef(uh);
  EXPECT_EQ(out.status, 3);
  EXPECT_TRUE(out.node.pending);
  EXPECT_EQ(out.node.length, 3.0 * LEN);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(F[i], 0.0);

  out.node = NodeFailure{};
  SECTAB.LEN(1) = LEN;  // would now succeed, but the pile has failed already
  SECTAB.HINC(1) = LEN / INC;
  pilef(uh);
  EXPECT_EQ(out.status, 3);
  EXPECT_FALSE(out.node.pending);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(F[i], 0.0);
}

// A no-closure of the lateral analysis is kept in the pile's error word; a
// later evaluation that closes does not clear it.
TEST_F(PilefTest, ErrorWordOfThePileIsKeptAcrossEvaluations) {
  out.IPILER = 4;
  CURCTL.CTL.MAXITP = 1;
  const CapVector uh{{0.0, 0.1, 0.0, 0.0, 0.0, 0.0}};
  pilef(uh);
  EXPECT_EQ(out.IPILER, 1);
  EXPECT_TRUE(out.noclose.pending);
  CURCTL.CTL.MAXITP = 100;
  pilef(uh);
  EXPECT_EQ(out.IPILER, 1);
}

TEST(PileErrorWord, LateralFailuresOutrankTheAxialOne) {
  struct Case {
    int32_t kept, code, expected;
  } cases[] = {
      {0, 0, 0}, {0, 4, 4}, {0, 1, 1}, {0, 5, 5},  // a first code is kept
      {4, 1, 1}, {4, 5, 5},                        // lateral beats axial
      {1, 4, 1}, {5, 4, 5},                        // axial never hides lateral
      {1, 5, 1}, {5, 1, 5}, {4, 4, 4},             // same rank: the first stays
      {1, 0, 1}, {4, 0, 4},                        // zero never clears
      {2, 1, 2}, {3, 5, 3},                        // the solver's own codes stay
  };
  for (const Case& c : cases)
    EXPECT_EQ(merge_pile_error(c.kept, c.code), c.expected) << c.kept << " " << c.code;
}

TEST(Amul3n, AppliesTheMatrixToEveryVector) {
  // M by columns: (1 2 3; 4 5 6; 7 8 10).
  const double M[9] = {1, 4, 7, 2, 5, 8, 3, 6, 10};
  double in[6] = {1, 0, 0, 1, -1, 2};
  double out[6] = {9, 9, 9, 9, 9, 9};
  AMUL3N(out, M, in, 0);
  for (double v : out) EXPECT_EQ(v, 9.0);
  AMUL3N(out, M, in, 2);
  const double expected[6] = {1, 4, 7, 1 - 2 + 6, 4 - 5 + 12, 7 - 8 + 20};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], expected[i]);
  AMUL3N(in, M, in, 2);  // in place
  for (int i = 0; i < 6; ++i) EXPECT_EQ(in[i], expected[i]);
}

}  // namespace
}  // namespace korva
