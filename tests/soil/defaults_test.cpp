// Default soil parameters. Expected values are the class tables and the
// worked values of the rules (k of sand at 20, 30 and 50 degrees; the class
// limits held in single precision: 1000 psf is 6.94444465637207 psi, so
// 1000/144 = 6.944444... still lies in the first class).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

#include "soil/soil.h"

namespace korva {
namespace {

constexpr double PI = 3.141592653589793;
constexpr UnitSystem ENGLISH = UnitSystem::ENGLISH;
constexpr UnitSystem SI = UnitSystem::SI;
constexpr UnitSystem OTHER = UnitSystem(0);

constexpr double SOFT_T = 3.472222328186035;   // 500 psf in psi (single precision)
constexpr double STIFF_T = 6.94444465637207;   // 1000 psf in psi
constexpr double SOFT_T_SI = 23.94013023376465;
constexpr double STIFF_T_SI = 47.8802604675293;

// A friction angle in radians whose degrees (phi x 180 / pi) come out exactly d.
double radians_of(double d) {
  double phi = d * PI / 180.0;
  for (int k = 0; k < 8 && phi * 180.0 / PI != d; ++k) {
    phi = std::nextafter(phi, phi * 180.0 / PI < d ? 10.0 : -10.0);
  }
  return phi;
}

// The units system must be named: a soil type code does not convert to it.
static_assert(!std::is_invocable_v<decltype(&E50SOFT), double, double&, int32_t>);
static_assert(std::is_invocable_v<decltype(&E50SOFT), double, double&, UnitSystem>);
static_assert(!std::is_invocable_v<decltype(&E50CLAY), double, double&, int32_t, int32_t>);

TEST(DefaultSoil, SoftClayStrain) {
  struct Case {
    double c;
    UnitSystem u;
    double e50;
  };
  const Case cases[] = {
      {3.0, ENGLISH, 0.02f},
      {SOFT_T, ENGLISH, 0.01f},        // the limit belongs to the upper class
      {500.0 / 144.0, ENGLISH, 0.02f},  // just below the single-precision limit
      {2.5 * SOFT_T, ENGLISH, 0.005f},
      {5.0 * SOFT_T, ENGLISH, 0.005f},  // classes 3 and 4 share 0.005
      {8.0 * SOFT_T, ENGLISH, 0.004f},
      {23.9, SI, 0.02f},
      {SOFT_T_SI, SI, 0.01f},
      {100.0, SI, 0.005f},
      {3.0, OTHER, 0.001f},             // any other units: 0.001
      {1000.0, OTHER, 0.001f},
  };
  for (const Case& c : cases) {
    double e50 = -1.0;
    E50SOFT(c.c, e50, c.u);
    EXPECT_EQ(e50, c.e50) << c.c;
  }
}

TEST(DefaultSoil, ClayStrainByType) {
  struct Case {
    double c;
    int32_t type;
    UnitSystem u;
    double e50;
  };
  const double unchanged = 0.123;
  const Case cases[] = {
      {STIFF_T, 2, ENGLISH, 0.007f},
      {1000.0 / 144.0, 3, ENGLISH, 0.011f},
      {30.0, 10, ENGLISH, 0.004f},     // 4.3 times the limit
      {STIFF_T_SI, 2, SI, 0.007f},
      {20.0, 2, OTHER, unchanged},     // stiff clay with other units: unchanged
      {20.0, 13, OTHER, 0.001f},       // soft clay with other units: 0.001
      {2.0, 7, ENGLISH, 0.02f},
      {10.0, 14, ENGLISH, 0.005f},
      {10.0, 4, ENGLISH, unchanged},   // not a clay
      {10.0, 12, SI, unchanged},
  };
  for (const Case& c : cases) {
    double e50 = unchanged;
    E50CLAY(c.c, e50, c.type, c.u);
    EXPECT_EQ(e50, c.e50) << "type " << c.type << " c " << c.c;
  }
}

TEST(DefaultSoil, StrainEstimatedOnlyWithoutInput) {
  struct Case {
    double c, input;
    int32_t type;
    double e50;
    int32_t estimated;
  };
  const Case cases[] = {
      {10.0, 0.007, 1, 0.007, 0},
      {10.0, 0.0, 4, 0.0, 1},           // estimated, but sand has no e50 default
      {10.0, 0.0, 1, 0.005f, 1},        // 2.88 times the soft-clay limit
      {20.0, -1.0, 10, 0.005f, 1},      // 2.88 times the stiff-clay limit
  };
  for (const Case& c : cases) {
    double e50 = 99.0;
    int32_t estimated = 99;
    E50DEF(c.c, c.input, e50, ENGLISH, c.type, estimated);
    EXPECT_EQ(e50, c.e50) << c.type;
    EXPECT_EQ(estimated, c.estimated) << c.type;
  }
}

TEST(DefaultSoil, SandModulus) {
  struct Case {
    double degrees, gamma;
    UnitSystem u;
    double k, tolerance;
  };
  const Case cases[] = {
      {20.0, 0.04, ENGLISH, 7.385, 5e-4},         // submerged: 10.2067 x 20 / 27.6423
      {30.0, 0.04, ENGLISH, 34.545, 5e-4},
      {30.0, 0.05, ENGLISH, 47.694, 5e-4},        // above the water table
      {50.0, 0.045, ENGLISH, 228.765564f, 0.0},   // 0.045 itself is submerged
      {50.0, 0.0451, ENGLISH, 394.712982f, 0.0},
      {50.0, 12.0, SI, 62097.7578125, 0.0},
      {50.0, 13.0, SI, 107143.7109375, 0.0},
      {20.0, 12.225, SI, 7.3848603 * 271.4471435546875, 1e-3},
  };
  for (const Case& c : cases) {
    double k = -1.0;
    KSANDD(radians_of(c.degrees), c.gamma, k, c.u);
    EXPECT_NEAR(k, c.k, c.tolerance) << c.degrees << " " << c.gamma;
  }
  // The pieces meet at 27.6423 and 45 degrees.
  for (double gamma : {0.04, 0.05}) {
    double below = 0.0, at = 0.0, past45 = 0.0, at45 = 0.0;
    KSANDD(27.6422 * PI / 180.0, gamma, below, ENGLISH);
    KSANDD(double(27.6423f) * PI / 180.0, gamma, at, ENGLISH);
    KSANDD(45.0 * PI / 180.0, gamma, at45, ENGLISH);
    KSANDD(45.0001 * PI / 180.0, gamma, past45, ENGLISH);
    EXPECT_NEAR(below, at, 1e-4) << gamma;
    EXPECT_NEAR(at45, past45, 1e-4) << gamma;
  }
  // Other units, or an angle that is not a number, store nothing.
  double k = -1.0;
  KSANDD(0.6, 0.04, k, OTHER);
  EXPECT_EQ(k, -1.0);
  KSANDD(std::numeric_limits<double>::quiet_NaN(), 0.04, k, ENGLISH);
  EXPECT_EQ(k, -1.0);
}

TEST(DefaultSoil, ModulusOfCohesionAndFriction) {
  struct Case {
    double c, degrees, gamma;
    UnitSystem u;
    int32_t istatc;
    double k;
  };
  const Case cases[] = {
      {STIFF_T, 30.0, 0.05, ENGLISH, 1, 500.0 + 25.0},   // class 2; exactly 30: first column
      {STIFF_T, 36.0, 0.05, ENGLISH, 1, 500.0 + 90.0},   // exactly 36: second column
      {1.0, 40.0, 0.04, ENGLISH, 0, 100.0 + 125.0},      // cyclic class 1; set 2
      {30.0, 20.0, 0.04, ENGLISH, 1, 2000.0 + 20.0},
      {STIFF_T_SI, 33.0, 13.0, SI, 1, 135723.5625 + 24430.240234375},
      {10.0, 40.0, 12.0, SI, 0, 27144.7109375 + 33930.8984375},
  };
  for (const Case& c : cases) {
    double k = -1.0;
    KCPHI(c.gamma, c.c, radians_of(c.degrees), k, c.u, c.istatc);
    EXPECT_EQ(k, c.k) << c.c << " " << c.degrees;
  }
  // A loading code other than 0 and 1: the friction term is added to k.
  double k = 7.0;
  KCPHI(0.05, 10.0, radians_of(20.0), k, ENGLISH, 2);
  EXPECT_EQ(k, 7.0 + 25.0);
  // Other units change nothing.
  KCPHI(0.05, 10.0, radians_of(20.0), k, OTHER, 1);
  EXPECT_EQ(k, 32.0);
}

TEST(DefaultSoil, StaticAndCyclicModulus) {
  struct Case {
    const char* name;
    double c, degrees, gamma, input;
    UnitSystem u;
    int32_t type;
    double kstat, kcyc;
    int32_t estimated, cyclic;
  };
  const Case cases[] = {
      {"input given", 10.0, 0.0, 0.05, 5.0, ENGLISH, 2, 5.0, 5.0, 0, 0},
      {"stiff clay at the limit", STIFF_T, 0.0, 0.05, 0.0, ENGLISH, 2, 500.0, 200.0, 1, 1},
      {"stiff clay below the limit", 1000.0 / 144.0, 0.0, 0.05, 0.0, ENGLISH, 2, 250.0, 100.0,
       1, 1},
      {"stiff clay, SI", STIFF_T_SI, 0.0, 18.0, 0.0, SI, 10, 135723.5625, 54289.421875, 1, 1},
      {"modified soft clay", 4.0 * STIFF_T, 0.0, 0.05, 0.0, ENGLISH, 14, 2000.0, 800.0, 1, 1},
      {"stiff clay, other units", 10.0, 0.0, 0.05, 0.0, OTHER, 2, 0.0, 0.0, 1, 1},
      {"sand", 0.0, 30.0, 0.04, 0.0, ENGLISH, 4, 34.5449, 0.0, 1, 0},
      {"API sand keeps the cyclic input", 0.0, 30.0, 0.04, -1.0, ENGLISH, 8, 34.5449, -1.0, 1, 0},
      {"silt", 10.0, 33.0, 0.05, 0.0, ENGLISH, 7, 500.0 + 90.0, 200.0 + 90.0, 1, 1},
      {"soft clay has no k default", 10.0, 0.0, 0.05, 0.0, ENGLISH, 1, 0.0, 0.0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double ks = 99.0, kc = 99.0;
    int32_t est = 99, cyc = 99;
    KDEFLT(c.c, radians_of(c.degrees), c.gamma, c.input, ks, kc, c.u, c.type, est, cyc);
    EXPECT_NEAR(ks, c.kstat, 1e-4);
    EXPECT_EQ(kc, c.kcyc);
    EXPECT_EQ(est, c.estimated);
    EXPECT_EQ(cyc, c.cyclic);
  }
}

TEST(DefaultSoil, StiffClayModulusTable) {
  double k = -1.0;
  EXPECT_TRUE(stiff_clay_k(2.0 * STIFF_T, ENGLISH, false, k));
  EXPECT_EQ(k, 1000.0);
  EXPECT_TRUE(stiff_clay_k(2.0 * STIFF_T_SI, SI, true, k));
  EXPECT_EQ(k, 108578.84375);
  k = -1.0;
  EXPECT_FALSE(stiff_clay_k(10.0, OTHER, false, k));
  EXPECT_EQ(k, -1.0);
}

}  // namespace
}  // namespace korva
