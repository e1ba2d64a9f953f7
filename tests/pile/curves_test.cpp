// Curve selection, initial slopes and nodal springs on tables filled by the
// test.
#include "pile/curves.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/runtables.h"
#include "common/sectab.h"
#include "testutil.h"

namespace korva {
namespace {

class PileCurves : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tables_.status(), 0);
    renew(SECTAB);
  }
  void TearDown() override { renew(SECTAB); }
  test::RunTables tables_;
};

struct Points {
  std::vector<double> x, y;
};

void generated_axial(int k, const Points& c) {
  AXCRV.NAXPT(k) = int32_t(c.x.size());
  for (std::size_t i = 0; i < c.x.size(); ++i) {
    AXCRV.AXDISP(k, int(i) + 1) = c.x[i];
    AXCRV.AXLOAD(k, int(i) + 1) = c.y[i];
  }
}

TEST_F(PileCurves, InitialSlopes) {
  // User axial curve 1 and user torque curve 2 (as the echo copies them);
  // generated axial curve 3 and torque curve 1.
  AXCRV.UAXNP(1) = 3;
  const double ua_x[3] = {-0.02, 0.0, 0.04}, ua_y[3] = {-50.0, 0.0, 120.0};
  for (int i = 1; i <= 3; ++i) {
    AXCRV.UAXDS(1, i) = ua_x[i - 1];
    AXCRV.UAXLD(1, i) = ua_y[i - 1];
  }
  TRCRV.UTRNP(2) = 2;
  TRCRV.UTRRT(2, 1) = 0.0;
  TRCRV.UTRTQ(2, 1) = 0.0;
  TRCRV.UTRRT(2, 2) = 0.5;
  TRCRV.UTRTQ(2, 2) = 40.0;
  generated_axial(3, {{-0.5, 0.0, 0.5}, {-100.0, 0.0, 150.0}});
  TRCRV.NTRPT(1) = 3;
  const double tr_x[3] = {-0.25, -0.125, -0.0625}, tr_y[3] = {-10.0, -6.0, -2.0};
  for (int i = 1; i <= 3; ++i) {
    TRCRV.TRROT(1, i) = tr_x[i - 1];
    TRCRV.TRTORQ(1, i) = tr_y[i - 1];
  }
  generated_axial(4, {{0.1}, {5.0}});

  struct Case {
    const char* what;
    bool torque;
    int32_t ref;
    double slope;
  };
  const Case cases[] = {
      // The segment that reaches the origin from below: (0 + 100) / 0.5.
      {"generated axial curve", false, -3, 200.0},
      {"user axial curve", false, 1, 50.0 / 0.02},
      // Only the second point is not negative: the first segment.
      {"user torque curve", true, 2, 80.0},
      // Every abscissa negative: the last segment, 4 / 0.0625.
      {"all abscissae negative", true, -1, 64.0},
      {"a single point has no slope", false, -4, 0.0},
      {"no curve", false, 0, 0.0},
      {"a user curve that does not exist", true, 3, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double s = -1.0;
    if (c.torque) {
      PILTAB.ITRCRV(1) = c.ref;
      TQSLOPE(1, s);
    } else {
      PILTAB.ILSCRV(1) = c.ref;
      AXSLOPE(1, s);
    }
    EXPECT_DOUBLE_EQ(s, c.slope);
  }
}

TEST_F(PileCurves, NodalSpringsOfThePileNodesOnly) {
  PILTAB.IPROP(2) = 1;
  SECTAB.INC(1) = 4;
  for (int j = 1; j <= 7; ++j) EQSTIF.EQKNOD(2, j) = 10.0 * j;
  std::array<double, MXNODE> V;
  V.fill(-1.0);
  EQKPIL(2, V);
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(V[std::size_t(j - 1)], 10.0 * j);
  for (int j = 6; j <= MXNODE; ++j) EXPECT_EQ(V[std::size_t(j - 1)], -1.0);
}

}  // namespace
}  // namespace korva
