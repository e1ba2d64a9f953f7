// The pile-head stiffness by static condensation, against closed forms: the
// Schur complement of a small matrix, a beam on an elastic foundation, a
// free beam that adds nothing to its head spring, and the head connections.
#include <gtest/gtest.h>

#include <cmath>

#include "capstiffness/capstiffness.h"
#include "capstiffness/condense.h"

namespace korva {
namespace {

double at(const double* K, int n, int i, int j) { return K[(j - 1) * n + (i - 1)]; }

TEST(Condens, GivesTheSchurComplementOrAZeroPivotFlag) {
  // K = [4 2 1; 2 5 3; 1 3 6] condensed onto DOF 3:
  // 6 - [1 3] [4 2; 2 5]^-1 [1; 3] = 6 - (1*5 - 2*3 - 2*3 + 3*4*3... ) by hand:
  // inverse of [4 2; 2 5] = [5 -2; -2 4] / 16; [1 3] that [1; 3] =
  // (5 - 6 - 6 + 36) / 16 = 29 / 16, so KC = 6 - 29/16 = 67/16.
  double K[9] = {4, 2, 1, 2, 5, 3, 1, 3, 6};
  double KC[1];
  int32_t flag = -1;
  CONDENS(K, KC, 3, 1, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_NEAR(KC[0], 67.0 / 16.0, 1e-12);

  double Z[9] = {0, 2, 1, 2, 5, 3, 1, 3, 6};
  double ZC[1] = {7.0};
  CONDENS(Z, ZC, 3, 1, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(ZC[0], 0.0);
}

// A uniform pile of n increments of length h on nodal springs k h (half at
// the ends) of a foundation modulus k.
HeadNodes uniform_pile(int n, double h, double EI, double k) {
  HeadNodes nd;
  nd.n = n;
  nd.h = h;
  for (int i = 1; i <= n + 1; ++i) {
    nd.EIz[i - 1] = EI;
    nd.EIy[i - 1] = EI;
    nd.S[i - 1] = (i == 1 || i == n + 1) ? 0.5 * k * h : k * h;
  }
  return nd;
}

TEST(CondenseHead, LongElasticPileMatchesTheBeamOnAnElasticFoundation) {
  // Semi-infinite beam, beta = (k / 4EI)^(1/4): a fixed head needs
  // 4 EI beta^3 per unit deflection and 2 EI beta^2 of moment; the head
  // rotation alone 2 EI beta (Hetenyi). Free head: k / (2 beta) = 2 EI beta^3.
  const double EI = 1.0e10, k = 1000.0;
  const double beta = std::pow(k / (4.0 * EI), 0.25);  // 0.01257 per inch, beta L = 12.6
  const HeadNodes nd = uniform_pile(200, 5.0, EI, k);
  double H[9];
  HeadEnds fixed;
  ASSERT_TRUE(condense_head(nd, true, 0, fixed, H));
  EXPECT_NEAR(at(H, 3, 2, 2), 4.0 * EI * beta * beta * beta, 0.01 * 4.0 * EI * beta * beta * beta);
  EXPECT_NEAR(std::fabs(at(H, 3, 2, 3)), 2.0 * EI * beta * beta, 0.01 * 2.0 * EI * beta * beta);
  EXPECT_NEAR(at(H, 3, 3, 3), 2.0 * EI * beta, 0.01 * 2.0 * EI * beta);
  EXPECT_NEAR(at(H, 3, 2, 3), at(H, 3, 3, 2), 1e-9 * std::fabs(at(H, 3, 2, 3)));

  HeadEnds pinned;
  pinned.IHCON = 1;
  double P[9];
  ASSERT_TRUE(condense_head(nd, true, 0, pinned, P));
  EXPECT_NEAR(P[4], 2.0 * EI * beta * beta * beta, 0.01 * 2.0 * EI * beta * beta * beta);
  EXPECT_EQ(at(P, 3, 3, 3), 0.0);
  EXPECT_EQ(at(P, 3, 2, 3), 0.0);

  // A spring of 0 is the pinned head exactly; a very stiff one the fixed head.
  HeadEnds zero_spring;
  zero_spring.IHCON = 3;
  double Z[9];
  ASSERT_TRUE(condense_head(nd, true, 0, zero_spring, Z));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Z[i], P[i]) << i;
  HeadEnds stiff_spring;
  stiff_spring.IHCON = 3;
  stiff_spring.HSPRZ = 1.0e6 * at(H, 3, 3, 3);
  double S[9];
  ASSERT_TRUE(condense_head(nd, true, 0, stiff_spring, S));
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(S[i], H[i], 1e-5 * std::fabs(H[4]) + 1e-5 * std::fabs(H[i])) << i;
}

TEST(CondenseHead, OneIncrementPile) {
  // One increment, no spring at the tip: the beam moves as a rigid body, so
  // the head keeps only its own spring, 30 along the lateral direction, and
  // nothing against a rotation.
  HeadNodes nd;
  nd.n = 1;
  nd.h = 120.0;
  nd.EIz[0] = nd.EIz[1] = 2.0e9;
  nd.S[0] = 30.0;
  nd.S[1] = 0.0;
  double H[9];
  ASSERT_TRUE(condense_head(nd, true, 0, HeadEnds{}, H));
  EXPECT_NEAR(at(H, 3, 2, 2), 30.0, 1e-6);
  EXPECT_NEAR(at(H, 3, 3, 3), 0.0, 1e-3);
  EXPECT_NEAR(at(H, 3, 2, 3), 0.0, 1e-6);

  // With a tip spring s2 the head sees the springs in series through the
  // rigid-body motion of a stiff beam: lateral s1 + s2 when the head rotation
  // is held (a rigid beam translates), within the beam's flexibility.
  nd.S[1] = 50.0;
  nd.EIz[0] = nd.EIz[1] = 1.0e15;
  ASSERT_TRUE(condense_head(nd, true, 0, HeadEnds{}, H));
  EXPECT_NEAR(at(H, 3, 2, 2), 80.0, 1e-4);
}

TEST(CondenseHead, ThreeDimensionsBendInBothPlanesAndReleaseEachRotation) {
  const HeadNodes nd = uniform_pile(40, 12.0, 5.0e9, 800.0);
  double H2[9], H3[36];
  ASSERT_TRUE(condense_head(nd, true, 0, HeadEnds{}, H2));
  ASSERT_TRUE(condense_head(nd, false, 0, HeadEnds{}, H3));
  // Lateral y with rotation about z (DOFs 2, 6), lateral z with rotation
  // about y (3, 5), the coupling of the second plane of the opposite sign.
  EXPECT_DOUBLE_EQ(at(H3, 6, 2, 2), at(H2, 3, 2, 2));
  EXPECT_DOUBLE_EQ(at(H3, 6, 6, 6), at(H2, 3, 3, 3));
  EXPECT_DOUBLE_EQ(at(H3, 6, 2, 6), at(H2, 3, 2, 3));
  EXPECT_DOUBLE_EQ(at(H3, 6, 3, 3), at(H2, 3, 2, 2));
  EXPECT_DOUBLE_EQ(at(H3, 6, 5, 5), at(H2, 3, 3, 3));
  EXPECT_DOUBLE_EQ(at(H3, 6, 3, 5), -at(H2, 3, 2, 3));
  EXPECT_EQ(at(H3, 6, 2, 3), 0.0);

  HeadEnds ends;
  ends.IHCON = 1;   // releases the rotation about z
  ends.IHCONY = 1;  // and about y
  ASSERT_TRUE(condense_head(nd, false, 0, ends, H3));
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(at(H3, 6, i, 5), 0.0);
    EXPECT_EQ(at(H3, 6, 6, i), 0.0);
  }
  EXPECT_GT(at(H3, 6, 2, 2), 0.0);
  EXPECT_LT(at(H3, 6, 2, 2), at(H2, 3, 2, 2));
}

TEST(CondenseHead, AxialForceLowersTheLateralStiffness) {
  const HeadNodes base = uniform_pile(40, 12.0, 5.0e9, 800.0);
  HeadNodes loaded = base;
  loaded.P = 2.0e5;
  double H0[9], H1[9], Hoff[9];
  ASSERT_TRUE(condense_head(base, true, 1, HeadEnds{}, H0));
  ASSERT_TRUE(condense_head(loaded, true, 1, HeadEnds{}, H1));
  ASSERT_TRUE(condense_head(loaded, true, 0, HeadEnds{}, Hoff));
  EXPECT_LT(at(H1, 3, 2, 2), at(H0, 3, 2, 2));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Hoff[i], H0[i]) << "the switch off ignores the force";
}

}  // namespace
}  // namespace korva
