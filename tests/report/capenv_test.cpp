// The pile-cap envelope and the clearing of the envelope accumulators.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "report/report.h"
#include "report/report_fixture.h"

namespace korva {
namespace {

class CapEnvelope : public test::ReportTest {
 protected:
  // Block b of CAPENVA, components 1..n.
  static std::vector<double> block(int b, int n) {
    std::vector<double> v;
    for (int k = 1; k <= n; ++k) v.push_back(ENVRES.CAPENVA(b, k));
    return v;
  }
  // Folds a series of results as the solvers do: NCASEA 1 for the first,
  // counted up after each.
  static void series2d(const std::vector<std::vector<double>>& loads,
                       const std::vector<std::vector<double>>& disps) {
    ENVRES.NCASEA = 1;
    for (std::size_t i = 0; i < loads.size(); ++i) {
      CAPENV2D(loads[i].data(), disps[i].data());
      ++ENVRES.NCASEA;
    }
  }
};

TEST_F(CapEnvelope, SeriesInTwoDimensions) {
  using V = std::vector<double>;
  struct Case {
    const char* what;
    std::vector<V> loads, disps;
    V max_load, min_load, max_disp, min_disp;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"two cases", {{10, -5, 2}, {4, -8, 2}}, {{0.1, 0.2, 0.3}, {0.2, 0.1, 0.3}},
       {10, -5, 2}, {4, -8, 2}, {0.2, 0.2, 0.3}, {0.1, 0.1, 0.3}},
      {"one case: maximum and minimum alike", {{3, -1, 7}}, {{-0.5, 0.5, 0}},
       {3, -1, 7}, {3, -1, 7}, {-0.5, 0.5, 0}, {-0.5, 0.5, 0}},
      {"all negative: the maximum is the least negative", {{-3, -9, -1}, {-2, -12, -4}},
       {{-1, -1, -1}, {-2, -2, -2}}, {-2, -9, -1}, {-3, -12, -4}, {-1, -1, -1}, {-2, -2, -2}},
      {"a value that is not a number replaces nothing", {{1, 1, 1}, {nan, 5, nan}},
       {{0, 0, 0}, {nan, nan, -1}}, {1, 5, 1}, {1, 1, 1}, {0, 0, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Whatever the previous series left is not part of the new envelope.
    for (int b = 1; b <= 4; ++b) {
      for (int k = 1; k <= 6; ++k) ENVRES.CAPENVA(b, k) = 99.0;
    }
    series2d(c.loads, c.disps);
    EXPECT_EQ(block(CAPMXL, 3), c.max_load);
    EXPECT_EQ(block(CAPMNL, 3), c.min_load);
    EXPECT_EQ(block(CAPMXD, 3), c.max_disp);
    EXPECT_EQ(block(CAPMND, 3), c.min_disp);
    // Components 4 to 6 are not touched in two dimensions.
    EXPECT_EQ(ENVRES.CAPENVA(CAPMXL, 4), 99.0);
  }
}

TEST_F(CapEnvelope, SixComponentsInThreeDimensions) {
  const double l1[6] = {1, 2, 3, 4, 5, 6}, d1[6] = {-1, -2, -3, -4, -5, -6};
  const double l2[6] = {0, 2, 9, -4, 5, 7}, d2[6] = {-1, 0, -9, -4, -5, -7};
  ENVRES.NCASEA = 1;
  CAPENV(l1, d1);
  ENVRES.NCASEA = 2;
  CAPENV(l2, d2);
  EXPECT_EQ(block(CAPMXL, 6), (std::vector<double>{1, 2, 9, 4, 5, 7}));
  EXPECT_EQ(block(CAPMNL, 6), (std::vector<double>{0, 2, 3, -4, 5, 6}));
  EXPECT_EQ(block(CAPMXD, 6), (std::vector<double>{-1, 0, -3, -4, -5, -6}));
  EXPECT_EQ(block(CAPMND, 6), (std::vector<double>{-1, -2, -9, -4, -5, -7}));
}

TEST_F(CapEnvelope, ClearingTheAccumulators) {
  auto fill = [] {
    for (int b = 1; b <= 4; ++b) {
      for (int k = 1; k <= 6; ++k) ENVRES.CAPENVA(b, k) = 5.0;
    }
    for (int p = 1; p <= 3; ++p) {
      for (int k = 1; k <= NPTOP; ++k) {
        PTRES.PTGMX(p, k) = PTRES.PTGMN(p, k) = PTRES.PTLMX(p, k) = PTRES.PTLMN(p, k) = 5.0;
      }
      for (int j : {1, 4, 207}) {
        for (int q = 1; q <= NALPQ; ++q) ALPRES.ALPMX(p, j, q) = ALPRES.ALPMN(p, j, q) = 5.0;
      }
    }
  };

  // A run that prints an envelope of its load cases.
  ENVCTL.IENVLC = 1;

  // Two dimensions, no pile: CAPENVA 1 to 3 alone.
  fill();
  RUNCTL.NPILE = 0;
  ENVINIT2D();
  EXPECT_EQ(block(CAPMND, 6), (std::vector<double>{0, 0, 0, 5, 5, 5}));
  EXPECT_EQ(PTRES.PTGMX(1, 1), 5.0);
  EXPECT_EQ(ALPRES.ALPMN(1, 4, 1), 5.0);

  // Two dimensions, two piles: values 1-7 and quantities 1-8 of piles 1, 2.
  fill();
  RUNCTL.NPILE = 2;
  ENVINIT2D();
  for (int p = 1; p <= 3; ++p) {
    const double cleared = p <= 2 ? 0.0 : 5.0;
    EXPECT_EQ(PTRES.PTGMX(p, 7), cleared) << p;
    EXPECT_EQ(PTRES.PTLMN(p, 1), cleared) << p;
    EXPECT_EQ(PTRES.PTGMN(p, 8), 5.0) << p;
    EXPECT_EQ(ALPRES.ALPMX(p, 207, 8), cleared) << p;
    EXPECT_EQ(ALPRES.ALPMN(p, 1, 1), cleared) << p;
    EXPECT_EQ(ALPRES.ALPMX(p, 4, 9), 5.0) << p;
  }

  // Three dimensions: all of CAPENVA, every value and quantity of the piles.
  fill();
  RUNCTL.NPILE = 2;
  ENVINIT();
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(block(b, 6), std::vector<double>(6, 0.0)) << b;
  for (int p = 1; p <= 3; ++p) {
    const double cleared = p <= 2 ? 0.0 : 5.0;
    EXPECT_EQ(PTRES.PTGMX(p, 13), cleared) << p;
    EXPECT_EQ(PTRES.PTLMN(p, 8), cleared) << p;
    EXPECT_EQ(ALPRES.ALPMX(p, 207, 29), cleared) << p;
    EXPECT_EQ(ALPRES.ALPMN(p, 4, 9), cleared) << p;
  }

  // A pile of 10 increments has its results in slots 4 to 14: those are
  // cleared, the slots beyond are never written for it and are left alone.
  fill();
  RUNCTL.NPILE = 1;
  PILTAB.IPROP(1) = 1;
  SECTAB.INC(1) = 10;
  ALPRES.ALPMX(1, 14, 29) = ALPRES.ALPMN(1, 14, 1) = 5.0;
  ENVINIT();
  EXPECT_EQ(ALPRES.ALPMX(1, 4, 9), 0.0);
  EXPECT_EQ(ALPRES.ALPMX(1, 14, 29), 0.0);
  EXPECT_EQ(ALPRES.ALPMN(1, 14, 1), 0.0);
  EXPECT_EQ(ALPRES.ALPMX(1, 207, 29), 5.0);
  PILTAB.IPROP(1) = 0;
  renew(SECTAB);

  // A run that prints no envelope keeps no along-pile envelope: those rows
  // are left alone, the rest is cleared as before.
  ENVCTL.IENVLC = 0;
  fill();
  RUNCTL.NPILE = 2;
  ENVINIT();
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(block(b, 6), std::vector<double>(6, 0.0)) << b;
  EXPECT_EQ(PTRES.PTGMX(1, 13), 0.0);
  EXPECT_EQ(ALPRES.ALPMX(1, 4, 9), 5.0);
  EXPECT_EQ(ALPRES.ALPMN(2, 207, 29), 5.0);
}

}  // namespace
}  // namespace korva
