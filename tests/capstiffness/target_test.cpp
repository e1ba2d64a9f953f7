// The next trial factor of a target-deflection point from its history.
#include <gtest/gtest.h>

#include <vector>

#include "capstiffness/capstiffness.h"
#include "common/anctl.h"

namespace korva {
namespace {

struct Pair {
  double x, f;
};

double next_factor(const std::vector<Pair>& pairs, double target, int32_t& fail) {
  reset_analysis_state();
  TGTHIST.TGTCNT = int32_t(pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    TGTHIST.TGTX(int(i + 1)) = pairs[i].x;
    TGTHIST.TGTF(int(i + 1)) = pairs[i].f;
  }
  TGTHIST.TGTDEF = target;
  TGTHIST.TGTCUR = -99.0;
  TGTFAC(fail);
  return TGTHIST.TGTCUR;
}

TEST(Tgtfac, InterpolatesOrExtrapolatesBetweenTheBracketingTrials) {
  struct Case {
    std::vector<Pair> pairs;
    double target, factor;
  };
  const Case cases[] = {
      {{}, 2.0, 0.0},                               // no trial yet: factor 0
      {{{5.0e-5, 0.5}}, 2.0, 1.0},                  // too small a displacement for a secant
      {{{2.0e-4, 0.5}}, 3.0e-4, 3.0e-4 * 0.5 / 2.0e-4},  // the secant
      {{{1.0, 0.5}, {3.0, 1.0}}, 2.0, 0.75},        // between the two
      {{{1.0, 0.5}, {3.0, 1.0}}, 4.0, 1.25},        // beyond the last
      {{{1.0, 0.5}, {3.0, 1.0}}, 0.5, 0.375},       // below the first
      {{{1.0, 0.5}, {3.0, 1.0}, {2.0, 0.8}}, 3.0, 1.0},  // a stored pair's own factor
  };
  for (const Case& c : cases) {
    int32_t fail = -1;
    EXPECT_DOUBLE_EQ(next_factor(c.pairs, c.target, fail), c.factor) << c.target;
    EXPECT_EQ(fail, 0);
  }
}

// A target in the negative direction of its DOF: the trials move the cap
// that way, further for a larger factor, and the factors follow as for the
// same target and trials in the positive direction.
TEST(Tgtfac, ANegativeTargetIsBracketedAsAPositiveOne) {
  struct Case {
    std::vector<Pair> pairs;  // positive displacements
    double target, factor;
  };
  const Case cases[] = {
      {{{2.0e-4, 0.5}}, 3.0e-4, 3.0e-4 * 0.5 / 2.0e-4},      // the secant
      {{{1.0, 0.5}, {3.0, 1.0}}, 2.0, 0.75},                 // between the two
      {{{1.0, 0.5}, {3.0, 1.0}, {2.0, 0.8}}, 3.0, 1.0},      // a stored pair's own factor
      {{{1.0, 0.5}, {3.0, 1.0}, {2.0, 0.8}}, 2.5, 0.9},      // between the last two
      {{{1.0, 0.5}, {3.0, 1.0}, {2.0, 0.8}}, 4.0, 1.2},      // beyond the last
      {{{1.0, 0.5}, {3.0, 1.0}, {2.0, 0.8}}, 0.5, 0.35},     // below the first
  };
  for (const double sign : {1.0, -1.0}) {
    for (const Case& c : cases) {
      std::vector<Pair> pairs = c.pairs;
      for (Pair& p : pairs) p.x *= sign;
      int32_t fail = -1;
      EXPECT_NEAR(next_factor(pairs, sign * c.target, fail), c.factor, 1e-12) << sign * c.target;
      EXPECT_EQ(fail, 0);
    }
  }
}

// A target that only a negative factor reaches: the trials at factors 0 and
// 1 move the cap away from it. The pairs stand by signed factor, and the
// displacements are compared in the sense in which they grow with the
// factor, so the newest trial brackets the target with its neighbour.
TEST(Tgtfac, ATargetThatNeedsANegativeFactorIsBracketedBySignedFactor) {
  struct Case {
    std::vector<Pair> pairs;
    double target, factor;
  };
  const double third = 2.0 / 3.0;
  const Case cases[] = {
      // Beyond the first two: 0 + (-0.02 - 0) x (1 - 0) / (0.03 - 0) = -2/3.
      {{{0.0, 0.0}, {0.03, 1.0}}, -0.02, -third},
      // The trial at -2/3 fell short of the target (-0.018): below every pair,
      // so the first two, (-0.018, -2/3) and (0, 0), extrapolate:
      // -2/3 + (-0.02 + 0.018) x (2/3) / 0.018 = -2/3 x 10/9 = -20/27.
      {{{0.0, 0.0}, {0.03, 1.0}, {-0.018, -third}}, -0.02, -20.0 / 27.0},
      // A trial beyond it (-0.024 at -0.8) brackets it with (0, 0):
      // -0.8 + (-0.02 + 0.024) x 0.8 / 0.024 = -2/3.
      {{{0.0, 0.0}, {0.03, 1.0}, {-0.024, -0.8}}, -0.02, -third},
      // A response against the load: the same trials mirrored, the target +0.02.
      {{{0.0, 0.0}, {-0.03, 1.0}}, 0.02, -third},
      {{{0.0, 0.0}, {-0.03, 1.0}, {0.018, -third}}, 0.02, -20.0 / 27.0},
  };
  for (const Case& c : cases) {
    int32_t fail = -1;
    EXPECT_NEAR(next_factor(c.pairs, c.target, fail), c.factor, 1e-12) << c.pairs.size() << " " << c.target;
    EXPECT_EQ(fail, 0);
  }
}

TEST(Tgtfac, PutsTheNewestTrialInItsPlaceByFactor) {
  int32_t fail = 0;
  next_factor({{1.0, 0.5}, {3.0, 1.0}, {0.4, 0.2}}, 0.7, fail);
  const double x[3] = {0.4, 1.0, 3.0}, f[3] = {0.2, 0.5, 1.0};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(TGTHIST.TGTX(i), x[i - 1]);
    EXPECT_EQ(TGTHIST.TGTF(i), f[i - 1]);
  }
  // 0.7 lies between 0.4 and 1.0: 0.2 + 0.3 * 0.3 / 0.6 = 0.35.
  EXPECT_DOUBLE_EQ(TGTHIST.TGTCUR, 0.35);
}

TEST(Tgtfac, TrialsOfEqualDisplacementGiveNoFactor) {
  // A cap that did not move in the controlled DOF under either trial.
  int32_t fail = 0;
  EXPECT_EQ(next_factor({{0.0, 0.0}, {0.0, 1.0}}, 0.5, fail), -99.0);
  EXPECT_EQ(fail, 1);
}

}  // namespace
}  // namespace korva
