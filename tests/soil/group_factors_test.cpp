// Group reduction factors: the pair rules at their spacing bounds, leading
// and trailing piles, side-by-side and skewed pairs, 2D rows standing for
// several piles, and the average diameter. Expected values are the closed
// forms of the rules, with the rounded hand values beside them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/constants.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "soil/soil.h"
#include "testutil.h"

namespace korva::test {
namespace {

struct Pile {
  double y = 0.0, z = 0.0;
  double pnum = 1.0, spacing = 0.0;
  int32_t set = 1;
};

class GroupFactors : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tables_.status(), 0);
    renew(SECTAB);
    SECTAB.SDIAM(1, 1, 1) = 1.0;  // b = 1: coordinates are spacing ratios
    SECTAB.SDIAM(2, 1, 1) = 3.0;
    RUNCTL.IANTYP = 3;
    RUNCTL.IAVDIA = 0;
  }
  void TearDown() override { renew(SECTAB); }

  void layout(const std::vector<Pile>& piles) {
    RUNCTL.NPILE = int32_t(piles.size());
    for (int32_t i = 1; i <= RUNCTL.NPILE; ++i) {
      const Pile& p = piles[std::size_t(i - 1)];
      PILTAB.YHEAD(i) = p.y;
      PILTAB.ZHEAD(i) = p.z;
      PILTAB.PNUM(i) = p.pnum;
      PILTAB.SPACNG(i) = p.spacing;
      PILTAB.IPROP(i) = p.set;
      PILTAB.PFAC(i) = PILTAB.YFAC(i) = PILTAB.PFACZ(i) = PILTAB.YFACZ(i) = -9.0;
    }
  }

  RunTables tables_;
};

// 0.64 r^0.34, 0.70 r^0.26, 0.48 r^0.38 with the constants in single precision.
double side(double r) { return std::min(1.0, double(0.64f) * std::pow(r, double(0.34f))); }
double lead(double r) { return std::min(1.0, double(0.70f) * std::pow(r, double(0.26f))); }
double trail(double r) { return std::min(1.0, double(0.48f) * std::pow(r, double(0.38f))); }

// The factor of a direction between Y and Z is the length of the weighted
// pair (0.6 x 3, 0.8 x 4): sqrt(1.8^2 + 3.2^2) = sqrt(13.48). A factor of
// 1E200 along Y alone (c = 1, s = 0) is 1E200, though its square is beyond
// the largest number; so is the pair (3E200, 4E200) at c = s = 1, 5E200.
TEST(CombinedFactor, IsTheLengthOfTheWeightedPairAlsoBeyondSquaredRange) {
  EXPECT_EQ(combined_factor(3.0, 4.0, 0.6, 0.8), std::sqrt(std::pow(3.0 * 0.6, 2) + std::pow(4.0 * 0.8, 2)));
  EXPECT_NEAR(combined_factor(3.0, 4.0, 0.6, 0.8), std::sqrt(13.48), 1e-12);
  EXPECT_EQ(combined_factor(1e200, 7.0, 1.0, 0.0), 1e200);
  EXPECT_NEAR(combined_factor(3e200, 4e200, 1.0, 1.0) / 5e200, 1.0, 1e-15);
}

TEST_F(GroupFactors, SinglePileIsNotReduced) {
  layout({{5.0, 7.0}});
  PMULTY(1.0);
  PMULTZ(-1.0);
  EXPECT_EQ(PILTAB.PFAC(1), 1.0);
  EXPECT_EQ(PILTAB.YFAC(1), 1.0);
  EXPECT_EQ(PILTAB.PFACZ(1), 1.0);
  EXPECT_EQ(PILTAB.YFACZ(1), 1.0);
  EXPECT_EQ(PILTAB.YOFF(1), 5.0);
}

// Side by side across the load axis (PMULTY: same Y, Z apart).
TEST_F(GroupFactors, SideBySideAtSpacingRatios) {
  struct Case { double ratio, expected, hand; };
  const Case cases[] = {
      {2.0, side(2.0), 0.8101},
      {3.0, side(3.0), 0.9298},
      {3.70, side(3.70), 0.9985},  // just below the cap at 3.716
      {3.73, 1.0, 1.0},
      {5.0, 1.0, 1.0},
      {5.01, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    layout({{0.0, 0.0}, {0.0, c.ratio}});
    PMULTY(1.0);
    EXPECT_NEAR(PILTAB.PFAC(1), c.expected, 1e-15);
    EXPECT_NEAR(PILTAB.PFAC(2), c.expected, 1e-15);
    EXPECT_NEAR(PILTAB.PFAC(1), c.hand, 5e-5);
    EXPECT_EQ(PILTAB.YFAC(1), 1.0);
  }
  // The cap: 0.64 r^0.34 = 1 at r = (1/0.64)^(1/0.34) = 3.716.
  EXPECT_LT(side(3.715), 1.0);
  EXPECT_EQ(side(3.717), 1.0);
}

// Side by side holds while the in-line offset is below 1.0E-5 of b.
TEST_F(GroupFactors, NearlySideBySideBound) {
  layout({{0.0, 0.0}, {0.5e-5, 2.0}});
  PMULTY(1.0);
  EXPECT_NEAR(PILTAB.PFAC(1), side(2.0), 1e-15);
  EXPECT_NEAR(PILTAB.PFAC(2), side(2.0), 1e-15);
}

// In line along Y at 2b: the pile ahead in the sense of the loading leads.
TEST_F(GroupFactors, LeadingAndTrailingInLine) {
  struct Case { double direction; double p1, p2; };
  // Pile 2 is at +2b: ahead for direction +1.
  const Case cases[] = {
      {1.0, trail(2.0), lead(2.0)},
      {-1.0, lead(2.0), trail(2.0)},
      {0.0, trail(2.0), trail(2.0)},  // no sense: both count as trailing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    layout({{0.0, 0.0}, {2.0, 0.0}});
    PMULTY(c.direction);
    EXPECT_NEAR(PILTAB.PFAC(1), c.p1, 1e-15);
    EXPECT_NEAR(PILTAB.PFAC(2), c.p2, 1e-15);
  }
  layout({{0.0, 0.0}, {2.0, 0.0}});
  PMULTY(1.0);
  EXPECT_NEAR(PILTAB.PFAC(2), 0.8382, 5e-5);
  EXPECT_NEAR(PILTAB.PFAC(1), 0.6246, 5e-5);
}

// In line beyond 8b and at the trailing cap (0.48 r^0.38 = 1 at r = 6.90).
TEST_F(GroupFactors, InLineSpacingBounds) {
  struct Case { double ratio, trailing, leading; };
  const Case cases[] = {
      {6.8, trail(6.8), 1.0},
      {7.0, 1.0, 1.0},
      {8.0, 1.0, 1.0},
      {8.5, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    layout({{0.0, 0.0}, {c.ratio, 0.0}});
    PMULTY(1.0);
    EXPECT_NEAR(PILTAB.PFAC(1), c.trailing, 1e-15);
    EXPECT_NEAR(PILTAB.PFAC(2), c.leading, 1e-15);
  }
  EXPECT_LT(trail(6.8), 1.0);
}

// Skewed at dy = dz = 2: r = 2.828, theta = 45 degrees.
TEST_F(GroupFactors, SkewedPair) {
  const double r = std::sqrt(8.0);
  const double c = std::cos(std::atan(1.0)), s = std::sin(std::atan(1.0));
  const double leading = std::sqrt(std::pow(side(r) * s, 2) + std::pow(lead(r) * c, 2));
  const double trailing = std::sqrt(std::pow(side(r) * s, 2) + std::pow(trail(r) * c, 2));
  layout({{0.0, 0.0}, {2.0, 2.0}});
  PMULTY(1.0);
  EXPECT_NEAR(PILTAB.PFAC(2), leading, 1e-15);
  EXPECT_NEAR(PILTAB.PFAC(1), trailing, 1e-15);
  EXPECT_NEAR(PILTAB.PFAC(2), 0.9143, 1e-4);
  EXPECT_NEAR(PILTAB.PFAC(1), 0.8180, 5e-5);
  // No sense of loading: a skewed pair counts as leading for both piles.
  PMULTY(0.0);
  EXPECT_NEAR(PILTAB.PFAC(1), leading, 1e-15);
  EXPECT_NEAR(PILTAB.PFAC(2), leading, 1e-15);
  // Beyond 8b: no reduction.
  layout({{0.0, 0.0}, {6.0, 5.4}});
  PMULTY(1.0);
  EXPECT_EQ(PILTAB.PFAC(1), 1.0);
  EXPECT_EQ(PILTAB.PFAC(2), 1.0);
}

// PMULTZ swaps the axes: in line along Z, side by side along Y.
TEST_F(GroupFactors, AlongZ) {
  layout({{0.0, 0.0}, {0.0, 2.0}, {3.0, 0.0}});
  PMULTZ(1.0);
  // Pile 1: trailing pile 2 at 2b (in line along Z), beside pile 3 at 3b.
  EXPECT_NEAR(PILTAB.PFACZ(1), trail(2.0) * side(3.0), 1e-15);
  // Pile 2 leads pile 1; pile 3 is 2b behind it along Z and 3b across (skewed,
  // pile 2 leading).
  const double r = std::sqrt(13.0), th = std::atan(3.0 / 2.0);
  const double skew = std::sqrt(std::pow(side(r) * std::sin(th), 2) +
                                std::pow(lead(r) * std::cos(th), 2));
  EXPECT_NEAR(PILTAB.PFACZ(2), lead(2.0) * std::min(1.0, skew), 1e-15);
  EXPECT_EQ(PILTAB.YFACZ(3), 1.0);
  EXPECT_EQ(PILTAB.PFAC(1), -9.0);  // PMULTZ leaves the Y factors alone
}

// A 2D row of three piles at 2b: offsets 0, +2b, -2b.
TEST_F(GroupFactors, TwoDimensionalRowOfThree) {
  RUNCTL.IANTYP = 2;
  layout({{0.0, 0.0, 3.0, 2.0}});
  PMULTY(1.0);
  const double middle = side(2.0) * side(2.0);  // 0.6562
  const double outer = side(2.0) * 1.0;         // 0.8101; the pair at 4b is capped
  EXPECT_NEAR(PILTAB.PFAC(1), (middle + 2.0 * outer) / 3.0, 1e-15);
  EXPECT_NEAR(PILTAB.PFAC(1), 0.7588, 5e-5);
  EXPECT_NEAR(middle, 0.6562, 5e-5);
  EXPECT_EQ(PILTAB.YFAC(1), 1.0);
}

// A 2D row of two piles at 2b (offsets +b, -b) in line with a single pile.
TEST_F(GroupFactors, TwoDimensionalEvenRowAndSecondRow) {
  RUNCTL.IANTYP = 2;
  layout({{0.0, 0.0, 2.0, 2.0}, {3.0, 0.0, 1.5, 9.0}});  // 1.5 counts as one pile
  PMULTY(1.0);
  // Row 1 piles at (0, +1), (0, -1): side by side at 2; each skewed to the
  // row-2 pile at (3, 0): dy = -3, dz = 1 trailing.
  const double r = std::sqrt(10.0), th = std::atan(1.0 / 3.0);
  const double skew_trail = std::min(1.0, std::sqrt(std::pow(side(r) * std::sin(th), 2) +
                                                    std::pow(trail(r) * std::cos(th), 2)));
  const double skew_lead = std::min(1.0, std::sqrt(std::pow(side(r) * std::sin(th), 2) +
                                                   std::pow(lead(r) * std::cos(th), 2)));
  EXPECT_NEAR(PILTAB.PFAC(1), side(2.0) * skew_trail, 1e-15);
  EXPECT_NEAR(PILTAB.PFAC(2), skew_lead * skew_lead, 1e-15);
  EXPECT_EQ(PILTAB.YOFF(2), 3.0);
}

TEST_F(GroupFactors, PilesAtOnePlaceGetZero) {
  layout({{1.0, 1.0}, {1.0, 1.0}});
  PMULTY(1.0);
  EXPECT_EQ(PILTAB.PFAC(1), 0.0);
  EXPECT_EQ(PILTAB.PFAC(2), 0.0);
}

// IAVDIA = 1: the ratio uses the mean head diameter of the pair, (1 + 3) / 2.
TEST_F(GroupFactors, AverageDiameter) {
  layout({{0.0, 0.0, 1.0, 0.0, 1}, {0.0, 4.0, 1.0, 0.0, 2}});
  RUNCTL.IAVDIA = 1;
  PMULTY(1.0);
  EXPECT_NEAR(PILTAB.PFAC(1), side(2.0), 1e-15);
  EXPECT_NEAR(PILTAB.PFAC(2), side(2.0), 1e-15);
  // Without it, the diameter of pile 1's set for every pair: ratio 4, capped.
  RUNCTL.IAVDIA = 0;
  PMULTY(1.0);
  EXPECT_EQ(PILTAB.PFAC(2), 1.0);
}

// A row that stands for no pile shadows nothing and keeps the factors 1.
TEST_F(GroupFactors, RowWithoutPiles) {
  RUNCTL.IANTYP = 2;
  layout({{0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.5, 0.0}});
  PMULTY(1.0);
  EXPECT_EQ(PILTAB.PFAC(1), 1.0);
  EXPECT_EQ(PILTAB.PFAC(2), 1.0);
  EXPECT_EQ(PILTAB.YFAC(2), 1.0);
}

// More than 2000 virtual piles: every one is counted (a 2D row of 2101 piles
// at 10b, beyond every bound).
TEST_F(GroupFactors, LargeRowIsCountedWhole) {
  RUNCTL.IANTYP = 2;
  layout({{0.0, 0.0, 2101.0, 10.0}, {0.0, 0.0, 1.0, 0.0}});
  PMULTY(1.0);
  // The lone pile stands beside the middle pile of row 1 (offset 0): factor 0.
  EXPECT_EQ(PILTAB.PFAC(2), 0.0);
  EXPECT_NEAR(PILTAB.PFAC(1), 2100.0 / 2101.0, 1e-12);
}


// ---- factors for the direction of the cap movement ----

// Two piles with input factors: pile 1 0.6 along Y and 0.8 along Z
// (y-multipliers 0.9 and 0.5), pile 2 equal factors 0.7 both ways.
class DirectionFactors : public GroupFactors {
 protected:
  void given(int32_t option, double my = 1.0, double mz = 1.0) {
    layout({{0.0, 0.0}, {0.0, 2.0}});
    RUNCTL.IGRPRF = option;
    MODCOM.GRFAC1 = my;
    MODCOM.GRFAC2 = mz;
    PILTAB.PFACY(1) = 0.6;
    PILTAB.PFACZ(1) = 0.8;
    PILTAB.YFACY(1) = 0.9;
    PILTAB.YFACZ(1) = 0.5;
    PILTAB.PFACY(2) = PILTAB.PFACZ(2) = 0.7;
    PILTAB.YFACY(2) = PILTAB.YFACZ(2) = 1.0;
  }
  void TearDown() override {
    RUNCTL.IGRPRF = 0;
    MODCOM.GRFAC1 = MODCOM.GRFAC2 = 1.0;
    GroupFactors::TearDown();
  }
};

TEST_F(DirectionFactors, WeightsByOption) {
  struct Case {
    const char* what;
    int32_t option;
    double my, mz;
    double u2, u3, p2, p3;
    int32_t iteration, torsion;
    double c, s;  // expected direction cosines
  };
  const double h = 1.0 / std::sqrt(2.0);
  const Case cases[] = {
      {"Z displacement only", 2, 1, 1, 0.0, 0.3, 5.0, 0.0, 1, 0, 0.0, 1.0},
      {"equal displacements", 2, 1, 1, 0.2, 0.2, 0.0, 0.0, 1, 0, h, h},
      {"U2 = -U3", 2, 1, 1, 0.2, -0.2, 0.0, 0.0, 1, 0, h, h},
      {"zero displacement, load along Z", 2, 1, 1, 0.0, 0.0, 0.0, 7.0, 1, 0, 0.0, 1.0},
      // Nothing tells a direction: both directions count alike, so that a
      // model turned about the vertical gets the turned factors.
      {"zero displacement, no horizontal load", 2, 1, 1, 0.0, 0.0, 0.0, 0.0, 1, 0, h, h},
      {"defined movement 3 and 4", 4, 3.0, -4.0, 1.0, 0.0, 0.0, 0.0, 1, 0, 0.6, 0.8},
      {"defined movement zero", 4, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1, 0, h, h},
      {"pure torsion, iteration 21", 2, 1, 1, 0.5, 0.0, 0.0, 0.0, 21, 1, h, h},
      {"pure torsion, iteration 20", 2, 1, 1, 0.5, 0.0, 0.0, 0.0, 20, 1, 1.0, 0.0},
      {"pure torsion, option 4 unchanged", 4, 0.0, 2.0, 0.5, 0.0, 0.0, 0.0, 21, 1, 0.0, 1.0},
      // Displacements whose squares leave the range of numbers keep their
      // direction: 3 and 4 times 1E-300 (squares below the smallest
      // number) and times 1E200 (squares beyond the largest).
      {"displacements of 3E-300 and 4E-300", 2, 1, 1, 3e-300, 4e-300, 0.0, 0.0, 1, 0, 0.6, 0.8},
      {"displacements of 3E200 and -4E200", 2, 1, 1, 3e200, -4e200, 0.0, 0.0, 1, 0, 0.6, 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    given(c.option, c.my, c.mz);
    const CapVector U{0.0, c.u2, c.u3, 0.0, 0.0, 0.0};
    const CapVector P{0.0, c.p2, c.p3, 0.0, 0.0, 0.0};
    REDFDIR(U, P, c.iteration, c.torsion);
    EXPECT_NEAR(PILTAB.PFAC(1), std::hypot(0.6 * c.c, 0.8 * c.s), 1e-15);
    EXPECT_NEAR(PILTAB.YFAC(1), std::hypot(0.9 * c.c, 0.5 * c.s), 1e-15);
    EXPECT_NEAR(PILTAB.PFAC(2), 0.7, 1e-15);  // equal factors: any direction
  }
}

TEST_F(DirectionFactors, OptionZeroChangesNothing) {
  given(0);
  PILTAB.PFAC(1) = 0.25;
  const CapVector U{0.0, 1.0, 1.0, 0.0, 0.0, 0.0};
  REDFDIR(U, U, 1, 0);
  EXPECT_EQ(PILTAB.PFAC(1), 0.25);
}

// Option 1: the factors from spacing for the sense of the cap displacement.
// Two piles in line along Y at 2b (pile 2 ahead in +Y), 3D.
TEST_F(DirectionFactors, SpacingFactorsFollowTheSense) {
  struct Case { double u2; double p1, p2; };
  const Case cases[] = {{-0.1, lead(2.0), trail(2.0)},
                        {0.0, trail(2.0), lead(2.0)},  // zero counts as positive
                        {0.1, trail(2.0), lead(2.0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.u2);
    layout({{0.0, 0.0}, {2.0, 0.0}});
    RUNCTL.IGRPRF = 1;
    const CapVector U{0.0, c.u2, 0.0, 0.0, 0.0, 0.0};
    const CapVector P{0.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    REDFDIR(U, P, 1, 0);
    // Weights along Y alone: the p-y factors are those along Y.
    EXPECT_NEAR(PILTAB.PFACY(1), c.p1, 1e-15);
    EXPECT_NEAR(PILTAB.PFAC(1), c.p1, 1e-15);
    EXPECT_NEAR(PILTAB.PFAC(2), c.p2, 1e-15);
    // Along Z the piles stand side by side at 2b.
    EXPECT_NEAR(PILTAB.PFACZ(1), side(2.0), 1e-15);
  }
}

// Option 1 where the cap does not translate: the translation of a twisting
// cap is rounding noise, and its sign and size must not choose the factors.
// Two piles in line along Y at 2b (pile 2 ahead in +Y), at Y = -1 and 1
// about the origin with their heads at its level, so that a twist about X
// moves the group's centre by nothing; the cap turns 1E-3 rad about X,
// which moves each pile by 1E-3 along Z, and translates by a few rounding
// units or by a sound amount.
TEST_F(DirectionFactors, ATranslationOfRoundingSizeChoosesNothing) {
  const double mean = (lead(2.0) + trail(2.0)) / 2.0;
  const double h = 1.0 / std::sqrt(2.0);
  struct Case {
    const char* what;
    double u2, u3, p2, p3;
    double p1, p2f;  // expected p-multipliers of piles 1 and 2
  };
  const Case cases[] = {
      // No direction: along each axis the mean of both senses (pair in
      // line along Y, side by side along Z), both axes alike.
      {"noise +Y, no horizontal load", 1e-17, 0.0, 0.0, 0.0, std::hypot(mean * h, side(2.0) * h),
       std::hypot(mean * h, side(2.0) * h)},
      {"noise -Y, no horizontal load", -1e-17, 3e-18, 0.0, 0.0, std::hypot(mean * h, side(2.0) * h),
       std::hypot(mean * h, side(2.0) * h)},
      // The load's horizontal force gives the sense and the weights.
      {"noise +Y, load along -Y", 1e-17, 0.0, -5.0, 0.0, lead(2.0), trail(2.0)},
      {"noise -Y, load along +Y", -1e-17, 0.0, 5.0, 0.0, trail(2.0), lead(2.0)},
      // A translation of 1E-3 of the largest movement (0.001 x 1E-3) is
      // still noise; a little more is the cap's own, and it leads.
      {"translation 0.98E-3 of the twist's movement", -0.98e-6, 0.0, 5.0, 0.0, trail(2.0), lead(2.0)},
      {"translation 1.03E-3 of the twist's movement", -1.03e-6, 0.0, 5.0, 0.0, lead(2.0), trail(2.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layout({{-1.0, 0.0}, {1.0, 0.0}});
    RUNCTL.IGRPRF = 1;
    const CapVector U{0.0, c.u2, c.u3, 1e-3, 0.0, 0.0};
    const CapVector P{0.0, c.p2, c.p3, 0.0, 0.0, 0.0};
    REDFDIR(U, P, 1, 0);
    EXPECT_NEAR(PILTAB.PFAC(1), c.p1, 1e-15);
    EXPECT_NEAR(PILTAB.PFAC(2), c.p2f, 1e-15);
  }
}

// A pure torsion late in a step fixes the factors without a sense: a torque
// and its opposite get the same factors, equal on a symmetric pair.
TEST_F(DirectionFactors, ALatePureTorsionTakesFactorsWithoutASense) {
  const double h = 1.0 / std::sqrt(2.0);
  const double expected = std::hypot((lead(2.0) + trail(2.0)) / 2.0 * h, side(2.0) * h);
  for (const double u2 : {0.3, -0.3}) {
    SCOPED_TRACE(u2);
    layout({{0.0, 0.0}, {2.0, 0.0}});
    RUNCTL.IGRPRF = 1;
    const CapVector U{0.0, u2, 0.0, 0.0, 0.0, 0.0};
    REDFDIR(U, CapVector{}, 21, 1);
    EXPECT_NEAR(PILTAB.PFAC(1), expected, 1e-15);
    EXPECT_NEAR(PILTAB.PFAC(2), expected, 1e-15);
  }
}

}  // namespace
}  // namespace korva::test
