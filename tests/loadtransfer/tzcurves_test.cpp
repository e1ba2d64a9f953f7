// t-z curves: the shapes against their tables, the maximum unit skin
// friction by the pile type, the friction angle and the curves at the soil
// layers. Expected values are the shape tables and hand calculations of the
// rules on uniform soil (written beside each case).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/constants.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/status.h"
#include "engine/engine.h"
#include "loadtransfer/loadtransfer.h"
#include "soil/soil_fixture.h"

namespace korva {
namespace {

using test::uniform_layer;

constexpr double F(float v) { return double(v); }

class TzCurves : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_control();
    RUNCTL.IUNITS = 1;
    MODCOM.EPSDEP = 1.0e-6;
    int32_t status = 0;
    ALLOCALL(status);
    ASSERT_EQ(status, 0);
    renew(SECTAB);
    // Pile 1: head and ground line at X = 0; property set 1 a driven pile
    // of 24 inches.
    SECTAB.IPTYPE(1) = 1;
    SECTAB.NSECT(1) = 1;
    SECTAB.SDIAM(1, 1, 1) = 24.0;
  }
  void TearDown() override {
    int32_t status = 0;
    FREEALL(status);
    renew(SECTAB);
    renew(SOILPRF);
  }
};

// Points 2..10 of a curve divided by the scales of its table.
void expect_points(const TzCurve& c, double zscale, const double (&z)[9], const double (&t)[9],
                   const std::string& name) {
  ASSERT_EQ(c.TZNPT, 10) << name;
  EXPECT_EQ(c.TZZ(1), 0.0) << name;
  EXPECT_EQ(c.TZT(1), 0.0) << name;
  for (int j = 0; j < 9; ++j) {
    EXPECT_NEAR(c.TZZ(j + 2) / zscale, z[j], 1e-6 * z[j]) << name << " point " << j + 2;
    EXPECT_NEAR(c.TZT(j + 2) / c.TZMAX, t[j], 1e-6) << name << " point " << j + 2;
  }
}

TEST_F(TzCurves, ShapesFollowTheirTables) {
  const double shaft_z[9] = {0.001, 0.002, 0.003, 0.005, 0.006, 0.008, 0.012, 0.016, 0.1};
  const double shaft_clay[9] = {0.51, 0.72, 0.90, 0.925, 0.945, 0.955, 0.925, 0.90, 0.835};
  const double shaft_sand[9] = {0.335, 0.58, 0.72, 0.86, 0.91, 0.95, 0.965, 0.96, 0.95};
  const double ratio_z[9] = {0.0016, 0.0031, 0.0057, 0.008, 0.01, 0.02, 0.03, 0.05, 0.1};
  const double ratio_t[9] = {0.30, 0.50, 0.75, 0.90, 1.0, 0.8, 0.8, 0.8, 0.8};
  const double clay_z[9] = {0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 10.0};
  const double clay_t[9] = {0.18, 0.38, 0.79, 0.97, 1.0, 0.97, 0.93, 0.93, 0.93};
  TzCurve c;
  c.TZMAX = 2.0;
  TZSHCLAY(24.0, c);
  expect_points(c, 24.0, shaft_z, shaft_clay, "TZSHCLAY");
  TZSHSAND(24.0, c);
  expect_points(c, 24.0, shaft_z, shaft_sand, "TZSHSAND");
  TZDRRAT(36.0, c);
  expect_points(c, 36.0, ratio_z, ratio_t, "TZDRRAT");
  TZDRCLAY(c);
  expect_points(c, 1.0, clay_z, clay_t, "TZDRCLAY");
  RUNCTL.IUNITS = 2;  // movements in metres
  TZDRCLAY(c);
  expect_points(c, 0.0254, clay_z, clay_t, "TZDRCLAY, SI");
}

// K of the hyperbolic sand curve, psf per inch, by the friction angle.
TEST_F(TzCurves, DrivenSandCurveIsHyperbolic) {
  const double z_in[9] = {0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 2.5};
  struct Case {
    double phi, K;
  };
  const Case cases[] = {
      {25.0, 6000.0},
      {28.0, 6000.0},
      {29.5, 6000.0 + F(1333.3f) * 1.5},
      {31.5, 10000.0},
      {33.0, 12000.0},  // rising from 10000 at 32 to 14000 at 34
      {34.0, 14000.0},
      {34.5, 14000.0},
      {36.5, 14000.0 + F(1333.3f) * 1.5},
      {40.0, 18000.0},
  };
  for (const Case& k : cases) {
    TzCurve c;
    c.TZMAX = 3.0;  // psi
    c.TZPHI = k.phi;
    TZDRSAND(c);
    for (int j = 0; j < 9; ++j) {
      const double z = F(float(z_in[j]));
      EXPECT_DOUBLE_EQ(c.TZZ(j + 2), z);
      EXPECT_NEAR(c.TZT(j + 2), z / (z / 3.0 + 144.0 / k.K), 1e-12) << k.phi << " " << j;
    }
  }
  // No friction: 0.001, also in the curve's own maximum.
  TzCurve c;
  c.TZPHI = 30.0;
  TZDRSAND(c);
  EXPECT_EQ(c.TZMAX, F(0.001f));
  // SI: computed in pounds per square foot and inches, back in kPa and metres.
  RUNCTL.IUNITS = 2;
  c.TZMAX = 50.0;
  c.TZPHI = 40.0;
  TZDRSAND(c);
  const double s = F(20.88f);
  EXPECT_NEAR(c.TZT(10), 2.5 / (2.5 / (s * 50.0) + 1.0 / 18000.0) / s, 1e-12);
  EXPECT_NEAR(c.TZZ(10), 2.5 * 0.0254, 1e-8);
}

TEST_F(TzCurves, ShapeByPileTypeAndSoil) {
  // Point 2 tells the shapes apart: (z, t / TZMAX).
  struct Shape {
    double z, t;
  };
  const Shape shaft_clay{0.001 * 24.0, 0.51}, shaft_sand{0.001 * 24.0, 0.335},
      ratio{0.0016 * 24.0, 0.30}, driven_clay{0.01, 0.18}, driven_sand{0.01, -1.0};
  struct Case {
    int32_t iptype, code;
    double phi;
    Shape shape;
  };
  const Case cases[] = {
      {1, 0, 0.0, driven_clay},  {1, 1, 0.0, driven_clay}, {1, 9, 0.0, driven_clay},
      {1, 11, 0.0, driven_clay}, {1, 4, 30.0, driven_sand}, {1, 7, 30.0, driven_sand},
      {1, 8, 30.0, driven_sand}, {1, 5, 30.0, ratio},      {1, 12, 0.0, ratio},
      {2, 0, 0.0, shaft_clay},   {2, 3, 0.0, shaft_clay},  {2, 4, 30.0, shaft_sand},
      {2, 7, 30.0, shaft_sand},  {2, 5, 2.0, shaft_sand},  {2, 5, 0.5, shaft_clay},
      {2, 12, 30.0, shaft_clay}, {2, 11, 0.0, shaft_clay},
  };
  for (const Case& k : cases) {
    TzCurve c;
    c.TZCOD = k.code;
    c.TZPHI = k.phi;
    c.TZMAX = 2.0;
    tz_shape(k.iptype, 24.0, c);
    EXPECT_NEAR(c.TZZ(2), k.shape.z, 1e-7) << k.iptype << " " << k.code;
    if (k.shape.t > 0.0) {
      EXPECT_NEAR(c.TZT(2) / 2.0, k.shape.t, 1e-7) << k.iptype << " " << k.code;
    }
  }
  // A drilled shaft in code 5 soil at exactly 1 degree: no friction.
  TzCurve c;
  c.TZCOD = 5;
  c.TZPHI = 1.0;
  c.TZMAX = 2.0;
  tz_shape(2, 24.0, c);
  EXPECT_EQ(c.TZNPT, 10);
  EXPECT_EQ(c.TZMAX, 2.0);
  for (int j = 1; j <= 10; ++j) EXPECT_EQ(c.TZT(j), 0.0);
  EXPECT_NEAR(c.TZZ(10), 0.1 * 24.0, 1e-6);
}

// ---- maximum unit skin friction ----

struct SkinCase {
  const char* name;
  int32_t code;
  double coh, phi, x;
  double expected;
};

TEST_F(TzCurves, DrivenPileSkinFriction) {
  const double sand = F(0.8f) * 0.05 * 100.0 * std::tan(0.6 - F(0.087f));
  const SkinCase cases[] = {
      // gamma z = 0.05 x 100 = 5: psi = 1 takes alpha = 0.5.
      {"clay, psi 1", 1, 5.0, 0.0, 100.0, 2.5},
      // psi = 5 / 2.5 = 2: alpha = 0.5 / 2^0.25.
      {"clay, psi 2", 2, 5.0, 0.0, 50.0, 0.5 / std::pow(2.0, 0.25) * 5.0},
      // psi = 0.5: alpha = 0.5 / sqrt(0.5).
      {"clay, psi 0.5", 13, 5.0, 0.0, 200.0, 0.5 / std::sqrt(0.5) * 5.0},
      // psi = 3 / 2.5 = 1.2 gives alpha below 0.5, and c below 3.47: alpha = 1.
      {"soft clay", 1, 3.0, 0.0, 50.0, 3.0},
      {"rock", 9, 500.0, 0.0, 100.0, F(0.1f) * 500.0},
      {"sand", 4, 0.0, 0.6, 100.0, sand},
      {"API sand", 8, 0.0, 0.6, 100.0, sand},
      {"silt", 7, 5.0, 0.6, 100.0, sand + 2.5},
      // At the ground line the depth is taken as 1.
      {"sand at the ground line", 4, 0.0, 0.6, 0.0, F(0.8f) * 0.05 * std::tan(0.6 - F(0.087f))},
      {"user curves keep the profile's value", 5, 5.0, 0.6, 100.0, 0.0},
      {"elastic subgrade too", 12, 5.0, 0.6, 100.0, 0.0},
  };
  for (const SkinCase& k : cases) {
    SCOPED_TRACE(k.name);
    test::set_profile({uniform_layer(k.code, 0.0, 1200.0, 0.05, k.coh, k.phi)});
    int32_t code = k.code, status = 0;
    SoilWarnings warn;
    EXPECT_NEAR(tz_skin_max(1, 1, code, k.x, k.x, status, warn), k.expected, 1e-12);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(code, k.code);
  }
}

// The batter term takes the pile's inclination from the vertical: a pile
// leaning 0.2 rad one way (BATTER 0.2: BETA below 90, or a positive 2D slope)
// and its mirror image (BATTER -0.2: BETA above 90, or a negative slope) carry
// the same skin friction. By hand, at z = 100 in with gamma 0.05 pci and phi
// 0.6 rad: f = 0.05 x 100 x tan(0.6 - 0.087) = 5 x 0.56330 = 2.81652 psi;
// 0.8 f cos 0.2 + f sin 0.2 = 2.20830 + 0.55956 = 2.76786 psi (the signed
// angle would give 1.64875 psi to the mirror image).
TEST_F(TzCurves, BatterTermOfDrivenSand) {
  RUNCTL.IBATAD = 1;
  for (const double batter : {0.2, -0.2}) {
    SCOPED_TRACE(batter);
    PILTAB.BATTER(1) = batter;
    test::set_profile({uniform_layer(4, 0.0, 1200.0, 0.05, 0.0, 0.6)});
    int32_t code = 4, status = 0;
    SoilWarnings warn;
    EXPECT_NEAR(tz_skin_max(1, 1, code, 100.0, 100.0, status, warn), 2.76786, 1e-5);
    const double f = 0.05 * 100.0 * std::tan(0.6 - F(0.087f));
    code = 7;  // silt has no batter term
    test::set_profile({uniform_layer(7, 0.0, 1200.0, 0.05, 5.0, 0.6)});
    EXPECT_NEAR(tz_skin_max(1, 1, code, 100.0, 100.0, status, warn), F(0.8f) * f + 2.5, 1e-12);
  }
}

TEST_F(TzCurves, DrilledShaftSkinFriction) {
  SECTAB.IPTYPE(1) = 2;
  // At 120 inches: 10 feet, beta = 1.5 - 0.135 sqrt(10).
  const double beta10 = F(1.5f) - F(0.135f) * std::sqrt(10.0);
  const SkinCase cases[] = {
      {"clay", 3, 5.0, 0.0, 120.0, F(0.55f) * 5.0},
      {"rock", 6, 500.0, 0.0, 120.0, F(0.1f) * 500.0},
      {"sand", 4, 0.0, 0.6, 120.0, beta10 * 0.05 * 120.0},
      {"silt", 7, 5.0, 0.6, 120.0, F(0.55f) * 5.0 + beta10 * 0.05 * 120.0},
      {"sand near the ground line: beta held at 1.2", 8, 0.0, 0.6, 1.0, F(1.2f) * 0.05},
  };
  for (const SkinCase& k : cases) {
    SCOPED_TRACE(k.name);
    test::set_profile({uniform_layer(k.code, 0.0, 12000.0, 0.05, k.coh, k.phi)});
    int32_t code = k.code, status = 0;
    SoilWarnings warn;
    EXPECT_NEAR(tz_skin_max(1, 2, code, k.x, k.x, status, warn), k.expected, 1e-12);
  }
  // Deep: beta held at 0.25 (1000 feet).
  int32_t status = 0;
  SoilWarnings warn;
  test::set_profile({uniform_layer(4, 0.0, 12000.0, 0.05, 0.0, 0.6)});
  EXPECT_NEAR(drilled_skin_friction(4, 100.0, 100.0, 12000.0, 0.0, status, warn),
              0.25 * 0.05 * 100.0, 1e-12);
  // SI: the depth in feet is depth / 0.3048.
  RUNCTL.IUNITS = 2;
  test::set_profile({uniform_layer(4, 0.0, 100.0, 18.0, 0.0, 0.6)});
  const double beta = F(1.5f) - F(0.135f) * std::sqrt(3.048 / F(0.3048f));
  EXPECT_NEAR(drilled_skin_friction(4, 3.048, 3.048, 3.048, 0.0, status, warn),
              beta * 18.0 * 3.048, 1e-12);
}

TEST_F(TzCurves, SkinFrictionFromTheProfileAndAboveTheGround) {
  test::set_profile({uniform_layer(1, 0.0, 1200.0, 0.05, 5.0, 0.0, 1.75)});
  int32_t code = 1, status = 0;
  SoilWarnings warn;
  EXPECT_EQ(tz_skin_max(1, 1, code, 100.0, 100.0, status, warn), 1.75);
  // The ground line 50 below the head: above it the code becomes 0.
  PILTAB.GROUND(1) = 50.0;
  EXPECT_EQ(tz_skin_max(1, 1, code, 20.0, 20.0, status, warn), 0.0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(tz_skin_max(1, 1, code, 100.0, 100.0, status, warn), 0.0);  // code 0: nothing
  EXPECT_EQ(status, 0);
  // A depth below the profile: SKINMX's status.
  code = 1;
  EXPECT_EQ(tz_skin_max(1, 1, code, 1300.0, 1300.0, status, warn), 0.0);
  EXPECT_EQ(status, 25);
}

TEST_F(TzCurves, FrictionAngleOfACurve) {
  test::set_profile({uniform_layer(4, 0.0, 1200.0, 0.05, 0.0, 0.6)});
  int32_t status = 0;
  SoilWarnings warn;
  EXPECT_DOUBLE_EQ(tz_friction_angle(100.0, status, warn), 0.6 * 180.0 / F(3.1416f));
}

TEST_F(TzCurves, CurvesAtTheSoilLayers) {
  // Head 24 above the ground line at X = 0; clay from 0 to 120, sand to 240.
  PILTAB.XOFF(1) = -24.0;
  PILTAB.GROUND(1) = 24.0;
  test::set_profile({uniform_layer(1, 0.0, 120.0, 0.05, 5.0, 0.0),
                     uniform_layer(4, 120.0, 240.0, 0.05, 0.0, 0.6)});
  std::vector<TzCurve> curves(10);
  int n = 0;
  int32_t status = 0;
  SoilWarnings warn;
  tz_layer_curves(1, 1, curves, n, status, warn);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(n, 8);  // 3 x 2 + 2
  const double d = F(0.1f);
  const double dep[8] = {0.0, 0.0, d, (d + 120.0) / 2.0, 120.0 - d,
                         120.0 + d, (120.0 + d + 240.0) / 2.0, 240.0 - d};
  const int32_t code[8] = {1, 1, 1, 1, 1, 4, 4, 4};
  for (int k = 0; k < 8; ++k) {
    EXPECT_DOUBLE_EQ(curves[std::size_t(k)].TZDEP, dep[k]) << k;
    EXPECT_EQ(curves[std::size_t(k)].TZCOD, code[k]) << k;
  }
  // The two ground-line curves carry 1.0E-6; the others their rules.
  EXPECT_EQ(curves[0].TZMAX, F(1.0e-6f));
  EXPECT_EQ(curves[1].TZMAX, F(1.0e-6f));
  int32_t c1 = 1;
  EXPECT_DOUBLE_EQ(curves[3].TZMAX, tz_skin_max(1, 1, c1, dep[3], dep[3], status, warn));
  EXPECT_DOUBLE_EQ(curves[6].TZPHI, 0.6 * 180.0 / F(3.1416f));
  EXPECT_NEAR(curves[6].TZZ(2), 0.01, 1e-9);  // the driven sand shape

  // SI: the curves stand 0.00254 m inside the layers.
  RUNCTL.IUNITS = 2;
  tz_layer_curves(1, 1, curves, n, status, warn);
  EXPECT_DOUBLE_EQ(curves[2].TZDEP, F(0.00254f));
  // Never more curves than the list holds.
  tz_layer_curves(1, 1, std::span<TzCurve>(curves).first(3), n, status, warn);
  EXPECT_EQ(n, 3);
}

// The layer curves are listed as they are checked: t times the factor, z
// over the divisor and the coordinate; the first curve with a value that is
// not finite refuses the run, named within its generated curve. Points past
// a curve's count are not listed and not checked.
TEST_F(TzCurves, LayerCurvesThatAreNotFiniteAreRefused) {
  const double inf = HUGE_VAL;
  struct Case {
    const char* what;
    int curve, point;  // the value changed (point 0: the coordinate)
    double value, t_factor;
    int refused;  // the curve named, 0 none
  } const cases[] = {
      {"all finite", 0, 0, 0.0, 1.0, 0},
      {"an infinite skin friction", 2, 3, inf, 1.0, 2},
      {"a NaN coordinate", 3, 0, std::nan(""), 1.0, 3},
      {"a friction finite until times the head radius", 1, 2, 1.0e300, 1.0e10, 1},
      {"an infinity past the last point", 2, 5, inf, 1.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TzCurve> curves(3);
    for (TzCurve& k : curves) {
      k.TZNPT = 4;
      for (int j = 1; j <= 4; ++j) {
        k.TZZ(j) = 0.1 * j;
        k.TZT(j) = 2.0 * j;
      }
    }
    if (c.curve > 0) {
      TzCurve& k = curves[std::size_t(c.curve - 1)];
      if (c.point == 0) {
        k.TZDEP = c.value;
      } else {
        k.TZT(c.point) = c.value;
      }
    }
    RUNCTL.ERRDET.clear();
    int32_t status = 0;
    const bool finite = layer_curves_finite(curves.data(), 3, c.t_factor, 1.0, "CURVE 4 OF PILE 2", status);
    EXPECT_EQ(finite, c.refused == 0);
    EXPECT_EQ(status, c.refused == 0 ? 0 : status::BAD_VALUE);
    EXPECT_EQ(RUNCTL.ERRDET,
              c.refused == 0 ? ""
                             : "T-Z CURVE " + std::to_string(c.refused) +
                                   " AT THE SOIL LAYERS, CURVE 4 OF PILE 2:\n  NO FINITE NUMBER; THE SOIL "
                                   "LAYER OR PILE VALUES IT IS GENERATED FROM ARE OUT OF RANGE\n");
  }
  RUNCTL.ERRDET.clear();
}

}  // namespace
}  // namespace korva
