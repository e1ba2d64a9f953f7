// Lookups of the soil profile by depth. Expected values are hand
// calculations on the three-layer profile below (straight lines between the
// two points of a layer, the rules at shared boundaries and below the last
// point), written beside each case.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/constants.h"
#include "common/runctl.h"
#include "common/soilprf.h"
#include "soil/soil.h"
#include "soil/soil_fixture.h"

namespace korva {
namespace {

using test::SoilLayer;

// Points: 1 at 0, 2 and 3 at 100 (a shared boundary), 4 at 200, then a gap
// down to 250 (point 5) and the last point 6 at 300.
//
//   layer code depths   gam      coh  phi    k       Er         e50      J      skin tip
//   1     1    0-100    .03/.05  5/7  0/0    20/40   0          .02/.01  0      1/2  10/20
//   2     4    100-200  .06/.06  1/1  .5/.7  50/150  0          0        0      3/5  30/40
//   3     9    250-300  .07/.07  8/8  .2/.3  0       1000/2000  .0005    40/60  6/6  50/50
std::vector<SoilLayer> three_layers() {
  SoilLayer a{1, 0.0, 100.0};
  a.gam[0] = 0.03, a.gam[1] = 0.05, a.coh[0] = 5.0, a.coh[1] = 7.0, a.k[0] = 20.0, a.k[1] = 40.0;
  a.e50[0] = 0.02, a.e50[1] = 0.01, a.skin[0] = 1.0, a.skin[1] = 2.0, a.tip[0] = 10.0,
  a.tip[1] = 20.0;
  SoilLayer b{4, 100.0, 200.0};
  b.gam[0] = b.gam[1] = 0.06, b.coh[0] = b.coh[1] = 1.0, b.phi[0] = 0.5, b.phi[1] = 0.7;
  b.k[0] = 50.0, b.k[1] = 150.0, b.skin[0] = 3.0, b.skin[1] = 5.0, b.tip[0] = 30.0,
  b.tip[1] = 40.0;
  SoilLayer c{9, 250.0, 300.0};
  c.gam[0] = c.gam[1] = 0.07, c.coh[0] = c.coh[1] = 8.0, c.phi[0] = 0.2, c.phi[1] = 0.3;
  c.er[0] = 1000.0, c.er[1] = 2000.0, c.e50[0] = c.e50[1] = 0.0005, c.j[0] = 40.0,
  c.j[1] = 60.0;
  c.skin[0] = c.skin[1] = 6.0, c.tip[0] = c.tip[1] = 50.0;
  return {a, b, c};
}

class SoilLookups : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_control();
    MODCOM.EPSDEP = 1.0e-6;
    RUNCTL.IUNITS = 1;
    test::set_profile(three_layers());
  }
  void TearDown() override { renew(SOILPRF); }
};

struct Case {
  double x;
  double expected;
};

constexpr double JUST_BELOW = 300.0 + 5.0e-9;  // within 1.0E-8 of the last point
constexpr double BELOW = 300.0 + 2.0e-8;       // beyond it

TEST_F(SoilLookups, LayerOfADepth) {
  const std::pair<double, int32_t> cases[] = {
      {-1.0, 0},   {0.0, 1},      {50.0, 1}, {100.0, 1},  // a shared boundary: the upper layer
      {100.5, 4},  {200.0, 4},    {225.0, 0},             // in the gap
      {250.0, 9},  {300.0, 9},    {JUST_BELOW, 0},
  };
  for (const auto& [x, code] : cases) EXPECT_EQ(SOILTYP(x), code) << x;
}

TEST_F(SoilLookups, PointValuesWithoutStatus) {
  const Case k[] = {
      {-10.0, 18.0},      // above the profile: the first segment extended, 20 - 2
      {50.0, 30.0},
      {100.0, 45.0},      // shared boundary: the mean of 40 and 50
      {150.0, 100.0},
      {200.0, 150.0},     // a point whose next point is deeper: its own value
      {225.0, 75.0},      // the gap: 150 down to 0 over 50
      {300.0, 0.0},
      {JUST_BELOW, 0.0},  // below the last point: 0, however close
  };
  for (const Case& c : k) EXPECT_DOUBLE_EQ(SOILK(c.x), c.expected) << c.x;

  // e50 at the shared boundary: 0.01 above, 0 below: the value that is not 0.
  EXPECT_DOUBLE_EQ(E50CUR(100.0), 0.01);
  EXPECT_DOUBLE_EQ(E50CUR(50.0), 0.015);
  EXPECT_DOUBLE_EQ(E50CUR(JUST_BELOW), 0.0);
  EXPECT_DOUBLE_EQ(ERCUR(250.0), 1000.0);  // the top of layer 3 after the gap
  EXPECT_DOUBLE_EQ(ERCUR(275.0), 1500.0);
  EXPECT_DOUBLE_EQ(ERCUR(JUST_BELOW), 0.0);
  EXPECT_DOUBLE_EQ(JCUR(300.0), 60.0);
  EXPECT_DOUBLE_EQ(RQDCUR(275.0), 50.0);
  EXPECT_DOUBLE_EQ(JCUR(JUST_BELOW), 0.0);
}

TEST_F(SoilLookups, CohesionTakesTheLowerLayerAtABoundary) {
  const Case cases[] = {
      {-10.0, 4.8},       // 5 - 2 x 10/100
      {50.0, 6.0},
      {100.0, 1.0},       // the top value of layer 2
      {200.0, 1.0},
      {225.0, 4.5},       // the gap: 1 up to 8 over 50
      {300.0, 8.0},
      {JUST_BELOW, 8.0},  // the last segment extended by less than 1.0E-8
  };
  for (const Case& c : cases) {
    int32_t status = 0;
    SoilWarnings warn;
    EXPECT_DOUBLE_EQ(COHES(c.x, status, warn), c.expected) << c.x;
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(warn.pending.empty());
  }
  // A lower layer without cohesion leaves the upper layer's bottom value.
  SOILPRF.PRFCOH(3) = 0.0;
  int32_t status = 0;
  SoilWarnings warn;
  EXPECT_DOUBLE_EQ(COHES(100.0, status, warn), 7.0);
}

TEST_F(SoilLookups, FrictionAngleExtendsFarBelowTheProfile) {
  const Case cases[] = {
      {100.0, 0.5},         // mean rule: layer 1 has no angle, layer 2 starts at 0.5
      {150.0, 0.6},
      {200.0, 0.7},
      {300.0, 0.3},
      {350.0, 0.4},         // 0.2 to 0.3 over 250..300, extended 50 further
      {300.0 + 5.0e7, 1.0e5 + 0.3},
  };
  for (const Case& c : cases) {
    int32_t status = 0;
    SoilWarnings warn;
    EXPECT_NEAR(PHICUR(c.x, status, warn), c.expected, 1e-9 * std::fabs(c.expected)) << c.x;
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(warn.pending.empty());
  }
}

TEST_F(SoilLookups, StrictSearchTakesTheLowerLayer) {
  struct Strict {
    const char* name;
    double (*lookup)(double, int32_t&, SoilWarnings&);
    double x;
    double expected;
  };
  const Strict cases[] = {
      {"skin", SKINMX, 50.0, 1.5},    {"skin", SKINMX, 100.0, 3.0},  // the top of layer 2
      {"skin", SKINMX, 200.0, 5.0},   {"skin", SKINMX, 300.0, 6.0},
      {"skin", SKINMX, JUST_BELOW, 6.0},
      {"tip", TIPMX, 100.0, 30.0},    {"tip", TIPMX, 275.0, 50.0},
      {"tip", TIPMX, JUST_BELOW, 50.0},
      {"bphi", BPHICR, 100.0, 0.5},   {"bphi", BPHICR, 300.0, 0.3},
  };
  for (const Strict& c : cases) {
    int32_t status = 0;
    SoilWarnings warn;
    EXPECT_DOUBLE_EQ(c.lookup(c.x, status, warn), c.expected) << c.name << " " << c.x;
    EXPECT_EQ(status, 0) << c.name;
  }
}

TEST_F(SoilLookups, StrictSearchAveragesASegmentOfNoLength) {
  // A first layer without thickness: above it the two values' mean.
  SoilLayer thin{4, 0.0, 0.0};
  thin.skin[0] = 2.0, thin.skin[1] = 4.0;
  SoilLayer deep{4, 0.0, 100.0};
  test::set_profile({thin, deep});
  int32_t status = 0;
  SoilWarnings warn;
  EXPECT_DOUBLE_EQ(SKINMX(-5.0, status, warn), 3.0);
}

TEST_F(SoilLookups, DepthsBeyondTheCurvesWarnAndSetTheirStatus) {
  struct Beyond {
    const char* name;
    double (*lookup)(double, int32_t&, SoilWarnings&);
    double x;
    int32_t status;
    SoilWarningKind kind;
  };
  const Beyond cases[] = {
      {"GAMAVG", GAMAVG, BELOW, 22, SoilWarningKind::UNIT_WEIGHT},
      {"COHES", COHES, BELOW, 23, SoilWarningKind::COHESION},
      {"PHICUR", PHICUR, 300.0 + 2.0e8, 24, SoilWarningKind::PHI},
      {"SKINMX", SKINMX, BELOW, 25, SoilWarningKind::SKIN_FRICTION},
      {"TIPMX", TIPMX, BELOW, 26, SoilWarningKind::TIP_RESISTANCE},
      // No tolerance below the last point.
      {"BPHICR", BPHICR, JUST_BELOW, 27, SoilWarningKind::STRENGTH_PHI},
      {"COHES, not a number", COHES, std::numeric_limits<double>::quiet_NaN(), 23,
       SoilWarningKind::COHESION},
  };
  for (const Beyond& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t status = 0;
    SoilWarnings warn;
    EXPECT_EQ(c.lookup(c.x, status, warn), 0.0);
    EXPECT_EQ(status, c.status);
    ASSERT_EQ(warn.pending.size(), 1u);
    EXPECT_EQ(warn.pending[0].kind, c.kind);
    if (!std::isnan(c.x)) {
      EXPECT_EQ(warn.pending[0].x, c.x);
    }
  }
  // The cohesion warning carries the point count and the last depth.
  int32_t status = 0;
  SoilWarnings warn;
  COHES(BELOW, status, warn);
  EXPECT_EQ(warn.pending[0].npt, 6);
  EXPECT_EQ(warn.pending[0].xlast, 300.0);
}

TEST_F(SoilLookups, AStatusIsNeverCleared) {
  int32_t status = 7;
  SoilWarnings warn;
  EXPECT_DOUBLE_EQ(COHES(50.0, status, warn), 6.0);
  EXPECT_DOUBLE_EQ(GAMAVG(50.0, status, warn), 0.035);
  EXPECT_EQ(status, 7);
}

TEST_F(SoilLookups, AverageUnitWeightFromTheTop) {
  const Case cases[] = {
      {-1.0, 0.0},                    // above the profile
      {5.0e-7, 0.03},                 // within 1.0E-6 of the top: the first positive value
      {50.0, 0.035},                  // 0.03 to 0.04 at mid-layer
      {100.0, 0.04},
      {150.0, 7.0 / 150.0},           // (0.04 x 100 + 0.06 x 50) / 150
      {300.0, 16.75 / 300.0},         // 4 + 6 + 3.25 (the gap) + 3.5
      {JUST_BELOW, 16.75 / JUST_BELOW},
  };
  for (const Case& c : cases) {
    int32_t status = 0;
    SoilWarnings warn;
    EXPECT_NEAR(GAMAVG(c.x, status, warn), c.expected, 1e-15) << c.x;
    EXPECT_EQ(status, 0);
  }
  // A top point without unit weight: the first positive one of the curve.
  SOILPRF.PRFGAM(1) = 0.0;
  int32_t status = 0;
  SoilWarnings warn;
  EXPECT_DOUBLE_EQ(GAMAVG(5.0e-7, status, warn), 0.05);
}

TEST_F(SoilLookups, AverageCohesionFromTheTop) {
  const Case cases[] = {
      {-1.0, 0.0},
      {50.0, 5.5},
      {5.0e-7, 5.0 + 2.0 * 5.0e-9},  // near the top: the cohesion at the depth
      {300.0, 1325.0 / 300.0},       // 600 + 100 + 225 (the gap) + 400
  };
  for (const Case& c : cases) {
    int32_t status = 0;
    SoilWarnings warn;
    EXPECT_NEAR(COHAVG(c.x, status, warn), c.expected, 1e-12) << c.x;
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(warn.pending.empty());
  }
}

TEST_F(SoilLookups, AverageCohesionBelowTheProfileExtendsTheLastSegment) {
  int32_t status = 0;
  SoilWarnings warn;
  // (1325 + 8 x 100) / 400: the last segment is flat at 8.
  EXPECT_DOUBLE_EQ(COHAVG(400.0, status, warn), 2125.0 / 400.0);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(warn.pending.size(), 1u);
  EXPECT_EQ(warn.pending[0].kind, SoilWarningKind::AVERAGE_COHESION);

  // A constant cohesion stays constant however deep.
  test::set_profile({test::uniform_layer(1, 0.0, 100.0, 0.05, 10.0, 0.0)});
  EXPECT_DOUBLE_EQ(COHAVG(500.0, status, warn), 10.0);
  // A sloping last segment is extended: 10 to 20 over 100, to 30 at 200;
  // the average is then 20.
  SOILPRF.PRFCOH(2) = 20.0;
  EXPECT_DOUBLE_EQ(COHAVG(200.0, status, warn), 20.0);
  EXPECT_EQ(status, 0);
}

// ---- starting subgrade modulus ----

TEST_F(SoilLookups, StartingModulusFromTheCohesionInEnglishUnits) {
  // k = 0 throughout: the cohesion class decides, at the single-precision
  // thresholds 3.47, 6.94, 13.9 and 27.8 (13.9 and 27.8 as doubles lie above them).
  const Case cases[] = {
      {3.47, 50.0},   {3.48, 100.0},  {6.94, 100.0},   {6.95, 500.0},   {13.89, 500.0},
      {13.9, 1000.0}, {27.79, 1000.0}, {27.8, 2000.0}, {100.0, 2000.0}, {0.0, 50.0},
  };
  for (const Case& c : cases) {
    test::set_profile({test::uniform_layer(1, 0.0, 100.0, 0.05, c.x, 0.0)});
    SoilWarnings warn;
    EXPECT_EQ(KINIT(50.0, warn), c.expected) << "cohesion " << c.x;
    EXPECT_TRUE(warn.pending.empty());
  }
}

TEST_F(SoilLookups, StartingModulusInSIUnits) {
  RUNCTL.IUNITS = 2;
  // 100 kPa is 14.5 psi: the class of 1000, times 271.5.
  test::set_profile({test::uniform_layer(2, 0.0, 10.0, 18.0, 100.0, 0.0)});
  SoilWarnings warn;
  EXPECT_EQ(KINIT(5.0, warn), 1000.0 * 271.5);
  // 23.9 kPa is 3.466 psi: the lowest class.
  test::set_profile({test::uniform_layer(2, 0.0, 10.0, 18.0, 23.9, 0.0)});
  EXPECT_EQ(KINIT(5.0, warn), 50.0 * 271.5);
}

TEST_F(SoilLookups, StartingModulusFromTheProfile) {
  SoilLayer l = test::uniform_layer(4, 10.0, 110.0, 0.05, 0.0, 0.6);
  l.k[0] = 20.0, l.k[1] = 40.0;
  test::set_profile({l});
  SoilWarnings warn;
  EXPECT_EQ(KINIT(60.0, warn), 30.0);
  EXPECT_EQ(KINIT(5.0, warn), 0.0);  // above the profile
  // |k| at most 1.0E-4 falls back on the cohesion; the limit is the
  // single-precision 9.99999974737875E-5, so the double 1.0E-4 lies above it.
  SOILPRF.PRFK(1) = SOILPRF.PRFK(2) = 0.99e-4;
  EXPECT_EQ(KINIT(60.0, warn), 50.0);
  SOILPRF.PRFK(1) = SOILPRF.PRFK(2) = -0.99e-4;
  EXPECT_EQ(KINIT(60.0, warn), 50.0);
  SOILPRF.PRFK(1) = SOILPRF.PRFK(2) = 1.0e-4;
  EXPECT_EQ(KINIT(60.0, warn), 1.0e-4);
  EXPECT_TRUE(warn.pending.empty());
  // Below the profile: k is 0 and the cohesion is taken as 0, with the
  // cohesion warning and no status.
  SOILPRF.PRFK(1) = SOILPRF.PRFK(2) = 0.0;
  EXPECT_EQ(KINIT(200.0, warn), 50.0);
  ASSERT_EQ(warn.pending.size(), 1u);
  EXPECT_EQ(warn.pending[0].kind, SoilWarningKind::COHESION);
}

TEST_F(SoilLookups, WithoutLayers) {
  test::set_profile({});
  SoilWarnings warn;
  int32_t status = 0;
  EXPECT_EQ(SOILTYP(0.0), 0);
  EXPECT_EQ(SOILK(0.0), 0.0);
  EXPECT_EQ(KINIT(10.0, warn), 0.0);  // no soil, no springs, no warning
  EXPECT_TRUE(warn.pending.empty());
  EXPECT_EQ(COHES(10.0, status, warn), 0.0);
  EXPECT_EQ(status, 23);
  EXPECT_EQ(GAMAVG(10.0, status, warn), 0.0);
  EXPECT_EQ(status, 22);
  EXPECT_EQ(SKINMX(10.0, status, warn), 0.0);
  EXPECT_EQ(status, 25);
}

}  // namespace
}  // namespace korva
