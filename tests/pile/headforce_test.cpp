#include "pile/headforce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "common/runtables.h"
#include "pile/ptrans.h"
#include "testutil.h"

namespace korva {
namespace {

// The vectors of different axes are different types: one is never taken
// for another without a conversion.
static_assert(!std::is_convertible_v<PileHeadVector, CapVector>);
static_assert(!std::is_convertible_v<CapVector, PileHeadVector>);
static_assert(!std::is_convertible_v<PlaneVector, PileHeadPlaneVector>);
static_assert(!std::is_convertible_v<PileHeadPlaneVector, PlaneVector>);

template <class V>
void expect_vector(const V& v, std::initializer_list<double> expected, const char* what) {
  int i = 0;
  for (double e : expected) {
    EXPECT_NEAR(v[i], e, 1e-12 * std::max(1.0, std::fabs(e))) << what << " component " << i + 1;
    ++i;
  }
}

// A pile battered in the X-Y plane (ALPHA = THETA = 0) with sin(BETA) = 0.8
// and cos(BETA) = 0.6: its axis points along (0.8, 0.6, 0) in structure
// axes, its first lateral axis along (-0.6, 0.8, 0), its second along Z.
class BatteredPile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tables_.status(), 0);
    PILTAB.BETA(1) = std::atan2(0.8, 0.6);
    PTRANS(1, T, Tt, R, Rt);
  }
  test::RunTables tables_;
  double T[36], Tt[36], R[36], Rt[36];
};

TEST_F(BatteredPile, HeadDisplacementGoesIntoPileAxesAndBack) {
  const CapVector U{{1.0, 2.0, 3.0, 0.1, 0.2, 0.3}};
  const PileHeadVector u = to_pile_axes(Rt, U);
  // Along the axis 0.8 * 1 + 0.6 * 2, across it -0.6 * 1 + 0.8 * 2; the
  // rotations alike; Z unchanged.
  expect_vector(u, {2.0, 1.0, 3.0, 0.2, 0.1, 0.3}, "pile axes");
  expect_vector(to_structure_axes(R, u), {1.0, 2.0, 3.0, 0.1, 0.2, 0.3}, "round trip");

  // The lateral analysis bends direction 1 about z (deflection u2, minus
  // the rotation u6) and direction 2 about y (deflection u3, rotation u5).
  const LlpInput in = lateral_input(1, u, 100.0, 5.0, R, nullptr, nullptr);
  EXPECT_EQ(in.yh1, u[1]);
  EXPECT_EQ(in.th1, -u[5]);
  EXPECT_EQ(in.yh2, u[2]);
  EXPECT_EQ(in.th2, u[4]);
  EXPECT_EQ(in.u, &u);
  EXPECT_EQ(in.P, 100.0);
  EXPECT_EQ(in.T, 5.0);
}

TEST_F(BatteredPile, ReactionOfTheHeadOnTheCapInStructureAxes) {
  LlpHeadForces head;
  head.V1 = 10.0;
  head.V2 = 20.0;
  head.M1 = 30.0;
  head.M2 = 40.0;
  const PileHeadVector f = head_force(100.0, 5.0, head);
  expect_vector(f, {100.0, 10.0, 20.0, 5.0, -40.0, 30.0}, "head force (P, V1, V2, T, -M2, M1)");
  // Two piles: (-P n, -V1 n, -V2 n, -T n, M2 n, -M1 n).
  const PileHeadVector r = reaction_on_cap(f, 2.0);
  expect_vector(r, {-200.0, -20.0, -40.0, -10.0, 80.0, -60.0}, "reaction");
  // X: 0.8 (-200) - 0.6 (-20); Y: 0.6 (-200) + 0.8 (-20); moments alike.
  expect_vector(to_structure_axes(R, r), {-148.0, -136.0, -40.0, -56.0, 58.0, -60.0},
                "reaction in structure axes");
}

TEST_F(BatteredPile, HeadAndOriginExchangeTheMomentsOfTheOffset) {
  PILTAB.XHEAD(1) = 1.0;
  PILTAB.YHEAD(1) = 2.0;
  PILTAB.ZHEAD(1) = 3.0;
  PTRANS(1, T, Tt, R, Rt);
  // A rotation (0, 0, 0.1) of the cap moves the head at (1, 2, 3) by
  // 0.1 (-2, 1, 0) = (-0.2, 0.1, 0).
  expect_vector(at_pile_head(Tt, CapVector{{0, 0, 0, 0, 0, 0.1}}), {-0.2, 0.1, 0, 0, 0, 0.1},
                "head displacement");
  // A force (10, 0, 0) at (1, 2, 3) has the moment (1, 2, 3) x (10, 0, 0)
  // = (0, 30, -20) about the origin.
  expect_vector(at_cap_origin(T, CapVector{{10, 0, 0, 0, 0, 0}}), {10, 0, 0, 0, 30, -20},
                "force at the origin");
}

// Two dimensions: a pile with cos(batter) = 0.6, sin(batter) = 0.8 whose
// head is at X = 10, Y = 5; T by columns (c, s, x s - y c), (-s, c,
// x c + y s), (0, 0, 1).
TEST(PlanePileHead, DisplacementAndForceInBothAxes) {
  const double b = std::atan2(0.8, 0.6);
  const double T[9] = {0.6, 0.8, 5.0, -0.8, 0.6, 10.0, 0.0, 0.0, 1.0};
  const PlaneVector U{{1.0, 2.0, 0.1}};
  const PileHeadPlaneVector d = head_displacement_2d(T, U);
  expect_vector(d, {2.7, 1.4, 0.1}, "head displacement, pile axes");
  // At the head the cap's rotation 0.1 about Z adds (-0.1 * 5, 0.1 * 10).
  expect_vector(head_displacement_in_plane(b, d), {0.5, 3.0, 0.1}, "head displacement, plane");

  // Two piles, each with axial force 100, shear 10 and moment 3.
  Llp2dHeadForces head;
  head.V = 10.0;
  head.M = 3.0;
  const PileHeadPlaneVector f = carried_force_2d(100.0, head, 2.0);
  expect_vector(f, {200.0, 20.0, 6.0}, "carried force");
  // (0.6 * 200 - 0.8 * 20, 0.8 * 200 + 0.6 * 20) = (104, 172) at the head;
  // at the origin the moment adds 10 * 172 - 5 * 104 = 1200.
  expect_vector(head_force_in_plane(T, f), {104.0, 172.0, 6.0}, "force at the head");
  expect_vector(at_origin_2d(T, f), {104.0, 172.0, 1206.0}, "force at the origin");
}

}  // namespace
}  // namespace korva
