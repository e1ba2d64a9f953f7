// Equivalent lateral load of an embedded cap and its derivative, with a
// group force model that leaves chosen ground lines and cap-level
// resistances in the pile rows (as the piles' p-y curves do) and records the
// states it is evaluated at.
//
// Expected loads by hand from the trapezoidal pressure: soil height a above
// the pile heads, cap thickness t, pressure pbot at the heads:
//   a > t: ptop = (a - t) pbot / a, d = t;  else ptop = 0, d = a;
//   Fm = (pbot + ptop) d / 2;
//   Mm = (ptop (d/2 - x0) + (pbot - ptop)/2 (d/3 - x0)) d,  x0 the head X of
//   the last pile;
// acting with its whole size against the horizontal movement (U2, U3) of
// length r, along its direction cosines cy = U2 / r and cz = U3 / r:
//   Fp2 = -Fm cy, Fp3 = -Fm cz, Fp5 = -Mm cz, Fp6 = Mm cy,
// so that the load does not depend on how the axes are turned.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "common/runctl.h"
#include "common/runtables.h"
#include "solver/capelements.h"
#include "testutil.h"

namespace korva {
namespace {

// The model of the group: fixed ground lines, cap-level resistances that
// may grow with U1, and a junk force that must not be used.
struct FakeGroup {
  std::vector<double> ground, pucap;
  double pucap_per_u1 = 0.0;
  std::vector<std::array<double, 6>> states;
};
FakeGroup fake;

void fake_force(CapVector& F, const CapVector& U, int32_t& /*status*/) {
  fake.states.push_back({U[0], U[1], U[2], U[3], U[4], U[5]});
  for (std::size_t p = 0; p < fake.ground.size(); ++p) {
    PYLAY.GRNDX(int(p) + 1) = fake.ground[p];
    PYLAY.PUCAP(int(p) + 1) = fake.pucap[p] + fake.pucap_per_u1 * U[0];
  }
  for (int i = 0; i < 6; ++i) F[i] = 1.0e6 * (i + 1);
}

// Single-precision constants of the difference steps, carried in double.
const double H0 = 1.0000000116860974e-7;
const double H0_SI = 2.539999998986295e-9;
const double SHRINK = 9.999999747378752e-5;
const double HROT = 9.999999864239723e-12;
const double HROT_SMALL = 9.999999640722308e-14;

class EmbeddedCap : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tables_.status(), 0);
    reset_cap_passive_cells();
    RUNCTL.NPILE = 2;
    RUNCTL.IUNITS = 1;
    RUNCTL.CAPDIM[3] = 2.0;   // cap thickness t
    PILTAB.XHEAD(1) = 7.0;    // not read: the moment takes the last pile's head
    PILTAB.XHEAD(2) = 1.0;    // x0
    fake = FakeGroup{};
  }
  void TearDown() override {
    fake = FakeGroup{};
    reset_cap_passive_cells();
  }
  // Two piles whose means are the given ground line and resistance (ground
  // lines near the embedment limit are the same for both, so that the mean
  // is exact).
  void soil(double ground_mean, double pbot_mean) {
    const double spread = std::fabs(ground_mean) >= 1.0 ? 1.0 : 0.0;
    fake.ground = {ground_mean - spread, ground_mean + spread};
    fake.pucap = {pbot_mean - 2.0, pbot_mean + 2.0};
  }
  test::RunTables tables_;
};

TEST_F(EmbeddedCap, LoadForSoilHeightAndMovement) {
  struct Case {
    const char* what;
    double ground;            // mean ground-line coordinate (-a)
    CapVector U;
    double Fp[6];
  };
  // pbot = 10, t = 2, x0 = 1 in every case.
  // a = t = 2: Fm = 10, Mm = 10 (2/3 - 1) = -10/3.
  // a = 2t = 4: ptop = 5, Fm = 15 (0.75 pbot t), Mm = 2.5 (2/3 - 1) 2 = -5/3.
  // a = 1 < t: Fm = 5, Mm = 5 (1/3 - 1) = -10/3.
  const double M2 = -10.0 / 3.0, M4 = -5.0 / 3.0, M1 = -10.0 / 3.0;
  const double R2 = std::sqrt(2.0), R10 = std::sqrt(10.0), C30 = std::sqrt(3.0) / 2.0;
  const Case cases[] = {
      {"a = t, U2 positive", -2.0, {0, 1, 0, 0, 0, 0}, {0, -10, 0, 0, 0, M2}},
      {"a = 2t, U2 positive", -4.0, {0, 1, 0, 0, 0, 0}, {0, -15, 0, 0, 0, M4}},
      {"a < t, U2 positive", -1.0, {0, 1, 0, 0, 0, 0}, {0, -5, 0, 0, 0, M1}},
      // r = 0.3 sqrt(2): cy = -cz = 1/sqrt(2); the resultant is the whole Fm.
      {"U2 = -U3: the whole load, against the movement", -2.0, {0, 0.3, -0.3, 0, 0, 0},
       {0, -10 / R2, 10 / R2, 0, M2 / R2, M2 / R2}},
      // r = sqrt(10): cy = -1/sqrt(10), cz = 3/sqrt(10).
      {"U2 negative, U3 three times larger", -2.0, {0, -1, 3, 0, 0, 0},
       {0, 10 / R10, -30 / R10, 0, -3 * M2 / R10, -M2 / R10}},
      // 30 degrees from +Y: cy = cos 30, cz = sin 30.
      {"30 degrees from Y", -2.0, {0, C30, 0.5, 0, 0, 0},
       {0, -10 * C30, -5, 0, -0.5 * M2, M2 * C30}},
      {"Z only", -2.0, {0, 0, 1, 0, 0, 0}, {0, 0, -10, 0, -M2, 0}},
      {"no horizontal movement", -2.0, {1, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0}},
      {"horizontal movement below 1e-14", -2.0, {0, 9e-15, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
      {"ground line exactly at the embedment limit", -double(1.0e-6f), {0, 1, 0, 0, 0, 0},
       {0, 0, 0, 0, 0, 0}},
      {"ground line below the pile heads", 3.0, {0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
      // a = 2e-6: Fm = 10 x 1e-6, Mm = 5 (2e-6/3 - 1) 2e-6.
      {"ground line just above the embedment limit", -2.0e-6, {0, 1, 0, 0, 0, 0},
       {0, -1.0e-5, 0, 0, 0, 5.0 * (2.0e-6 / 3.0 - 1.0) * 2.0e-6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    soil(c.ground, 10.0);
    fake.states.clear();
    CapVector Fp;
    int32_t status = 0;
    cap_lateral_load(Fp, c.U, status, fake_force);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(fake.states.size(), 1u);  // one group force evaluation, at U
    for (int i = 0; i < 6; ++i) EXPECT_EQ(fake.states[0][std::size_t(i)], c.U[i]);
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(Fp[i], c.Fp[i], 1e-12 * (1.0 + std::fabs(c.Fp[i]))) << "component " << i + 1;
    }
    EXPECT_DOUBLE_EQ(CAPPAV.GRNDAV, c.ground);
    EXPECT_DOUBLE_EQ(CAPPAV.PUCAPAV, 10.0);
    EXPECT_DOUBLE_EQ(CAPPAV.ULATCP, std::hypot(c.U[1], c.U[2]));
  }
}

TEST_F(EmbeddedCap, SameLoadInEveryDirection) {
  // a = t: Fm = 10, Mm = -10/3 (x0 = 1). Whichever way the cap moves, the
  // load has its whole size, points straight against the movement, and acts
  // on one line, d/3 = 2/3 above the heads: (Fp6, -Fp5) = x (Fp2, Fp3) with
  // x = 1 - 2/3 = 1/3.
  soil(-2.0, 10.0);
  for (int deg = 0; deg < 360; deg += 15) {
    SCOPED_TRACE(deg);
    const double t = deg * std::acos(-1.0) / 180.0;
    const CapVector U{0.0, 0.2 * std::cos(t), 0.2 * std::sin(t), 0.0, 0.0, 0.0};
    CapVector Fp;
    int32_t status = 0;
    cap_lateral_load(Fp, U, status, fake_force);
    EXPECT_NEAR(std::hypot(Fp[1], Fp[2]), 10.0, 1e-12);
    EXPECT_NEAR(Fp[1] * U[2] - Fp[2] * U[1], 0.0, 1e-12);  // along the movement
    EXPECT_LT(Fp[1] * U[1] + Fp[2] * U[2], 0.0);            // against it
    EXPECT_NEAR(Fp[5], Fp[1] / 3.0, 1e-12);
    EXPECT_NEAR(-Fp[4], Fp[2] / 3.0, 1e-12);
  }
}

// Two dimensions, from the ground lines and resistances that the last group
// force left: ground lines -30 and -50 (a = 40 above the heads), resistances
// 10 and 30 (pbot = 20), t = 24: ptop = (40 - 24) 20 / 40 = 8, d = 24;
// R = (20 + 8) 0.5 24 = 336; with x0 = 0, M = 24 (8 x 12 + 0.5 x 12 x 8) =
// 3456; the line of action at -(0.5 x 8 x 576 + 12 x 576 / 6) / 336 =
// -3456 / 336. No horizontal movement counts as a positive one.
TEST_F(EmbeddedCap, PlaneLoadFollowsTheHorizontalMovement) {
  RUNCTL.CAPDIM[3] = 24.0;
  PILTAB.XOFF(2) = 0.0;
  PYLAY.GRNDX(1) = -30.0;
  PYLAY.GRNDX(2) = -50.0;
  PYLAY.PUCAP(1) = 10.0;
  PYLAY.PUCAP(2) = 30.0;
  struct Case {
    double u2, sign;
  } cases[] = {{0.0, 1.0}, {0.5, 1.0}, {-0.5, -1.0}};
  for (const Case& c : cases) {
    const PlaneVector U{0.1, c.u2, 0.01};
    PlaneVector Q{9, 9, 9};
    double H = 0.0, position = 0.0;
    PASTRAP2D(Q, U, H, position);
    EXPECT_EQ(Q[0], 0.0) << c.u2;
    EXPECT_DOUBLE_EQ(Q[1], -c.sign * 336.0) << c.u2;
    EXPECT_DOUBLE_EQ(Q[2], c.sign * 3456.0) << c.u2;
    EXPECT_DOUBLE_EQ(H, c.sign * 336.0) << c.u2;
    EXPECT_DOUBLE_EQ(position, -3456.0 / 336.0) << c.u2;
    EXPECT_DOUBLE_EQ(CAPPAV.ULATCP, std::fabs(c.u2));
  }
}

TEST_F(EmbeddedCap, MomentUsesTheHeadOfTheLastPileOnly) {
  soil(-2.0, 10.0);
  const CapVector U{0, 1, 0, 0, 0, 0};
  CapVector Fp;
  int32_t status = 0;
  PILTAB.XHEAD(1) = -50.0;
  PILTAB.XHEAD(2) = 0.0;  // x0 = 0: Mm = 10 (2/3) = 20/3
  cap_lateral_load(Fp, U, status, fake_force);
  EXPECT_NEAR(Fp[5], 20.0 / 3.0, 1e-13);
  PILTAB.XHEAD(1) = 50.0;
  cap_lateral_load(Fp, U, status, fake_force);
  EXPECT_NEAR(Fp[5], 20.0 / 3.0, 1e-13);
}

TEST_F(EmbeddedCap, DerivativeOfTheDirection) {
  // Constant means, a = t: Fm = 10, Mm = -10/3. With r = sqrt(U2^2 + U3^2):
  // Fp2 = -Fm U2/r, Fp3 = -Fm U3/r, Fp5 = -Mm U3/r, Fp6 = Mm U2/r, and
  // d(U2/r)/dU2 = U3^2/r^3, d(U2/r)/dU3 = d(U3/r)/dU2 = -U2 U3/r^3,
  // d(U3/r)/dU3 = U2^2/r^3.
  soil(-2.0, 10.0);
  const CapVector U{0.0, 1.0, 0.5, 0.0, 0.0, 0.0};
  const CapVector dU;
  const double Fm = 10.0, Mm = -10.0 / 3.0, u2 = 1.0, u3 = 0.5;
  const double r3 = std::pow(u2 * u2 + u3 * u3, 1.5);
  double E[6][6] = {};  // E[i][j]: d Fp(i) / d U(j)
  E[1][1] = -Fm * u3 * u3 / r3;
  E[1][2] = Fm * u2 * u3 / r3;
  E[2][1] = Fm * u2 * u3 / r3;
  E[2][2] = -Fm * u2 * u2 / r3;
  E[4][1] = Mm * u2 * u3 / r3;
  E[4][2] = -Mm * u2 * u2 / r3;
  E[5][1] = Mm * u3 * u3 / r3;
  E[5][2] = -Mm * u2 * u3 / r3;
  double Kp[36];
  int32_t status = 0;
  cap_lateral_load_jacobian(Kp, U, dU, 1, 1, status, fake_force);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(fake.states.size(), 12u);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(Kp[6 * j + i], E[i][j], 1e-6) << i + 1 << "," << j + 1;
  // The cells hold the last perturbed state (rotation Z decreased).
  EXPECT_DOUBLE_EQ(CAPPAV.ULATCP, std::hypot(1.0, 0.5));
}

TEST_F(EmbeddedCap, DerivativeRetakesTheMeansAtEveryState) {
  // pbot = 10 + 100 U1; a = t, so Fm = pbot and Mm = -pbot/3; the
  // direction cosines cy = U2/r, cz = U3/r do not change with U1.
  soil(-2.0, 10.0);
  fake.pucap_per_u1 = 100.0;
  const CapVector U{0.0, 1.0, 0.5, 0.0, 0.0, 0.0};
  const CapVector dU;
  const double cy = 1.0 / std::sqrt(1.25), cz = 0.5 / std::sqrt(1.25);
  double Kp[36];
  int32_t status = 0;
  cap_lateral_load_jacobian(Kp, U, dU, 1, 1, status, fake_force);
  const double col1[6] = {0.0, -100.0 * cy, -100.0 * cz, 0.0, 100.0 / 3.0 * cz, -100.0 / 3.0 * cy};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(Kp[i], col1[i], 1e-5) << "row " << i + 1;
}

TEST_F(EmbeddedCap, DerivativeIsZeroWhenNeverEmbedded) {
  soil(0.5, 10.0);
  const CapVector U{0.1, 1.0, 0.5, 0.01, 0.02, 0.03};
  const CapVector dU;
  double Kp[36];
  int32_t status = 0;
  cap_lateral_load_jacobian(Kp, U, dU, 1, 0, status, fake_force);
  for (int k = 0; k < 36; ++k) EXPECT_EQ(Kp[k], 0.0) << k;
}

TEST_F(EmbeddedCap, DifferenceStepsAndStateOrder) {
  soil(-2.0, 10.0);
  struct Case {
    const char* what;
    int32_t units, iteration, flag;
    CapVector dU;
    double hT, hR;
  };
  const Case cases[] = {
      {"full steps with the flag", 1, 1, 1, {}, H0, HROT},
      {"iteration 1", 1, 1, 0, {}, H0 * SHRINK, HROT},
      {"iteration 2", 1, 2, 0, {1, 1, 1, 1, 1, 1}, H0 * SHRINK, HROT},
      {"iteration 3, no previous step", 1, 3, 0, {}, H0 * SHRINK, HROT_SMALL},
      {"iteration 3, large previous step", 1, 3, 0, {1, 0, 0, 0, 0, 1}, H0, HROT},
      {"SI units", 2, 1, 1, {}, H0_SI, HROT},
  };
  const CapVector U;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RUNCTL.IUNITS = c.units;
    fake.states.clear();
    double Kp[36];
    int32_t status = 0;
    cap_lateral_load_jacobian(Kp, U, c.dU, c.iteration, c.flag, status, fake_force);
    ASSERT_EQ(fake.states.size(), 12u);
    for (int s = 0; s < 12; ++s) {
      const int k = s % 6;
      const double h = k < 3 ? c.hT : c.hR;
      for (int i = 0; i < 6; ++i) {
        const double want = i == k ? (s < 6 ? h : -h) : 0.0;
        EXPECT_EQ(fake.states[std::size_t(s)][std::size_t(i)], want) << "state " << s << " " << i;
      }
    }
  }
}

}  // namespace
}  // namespace korva
