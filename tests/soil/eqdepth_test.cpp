// Equivalent depth of a layer below the first, from the resistance S that the
// layers above gave the pile (LAYRES of the pile). Expected values: h = 0
// without resistance above; the clay integrals a h^2 + b h of the ultimate
// resistance written out here; the linear continuation beyond the critical
// depth.
#include <gtest/gtest.h>

#include <cmath>

#include "soil/py_fixture.h"

namespace korva {
namespace {

class EquivalentDepth : public test::PyTest {
 protected:
  void SetUp() override {
    test::PyTest::SetUp();
    // Two layers; the code of layer 2 is set per case. Pile 3, set 1, D = 24.
    test::set_profile({test::uniform_layer(1, 0.0, 120.0, 0.02, 3.0, 0.6),
                       test::uniform_layer(1, 120.0, 600.0, 0.03, 6.0, 0.6)});
    pile_.pile = 3;
    test::place_pile(pile_);
    PYLAY.GRNDX(3) = 0.0;
  }
  double run(int code, double S) {
    SOILPRF.LAYCOD(2) = code;
    PYLAY.LAYRES(3, 1) = S;
    PYLAY.EQDLAY(3, 2) = -1.0;
    EQDEPTH(3, 2, 1, soil_);
    return PYLAY.EQDLAY(3, 2);
  }

  test::PileLayout pile_;
  EqDepthSoil soil_ = sand_and_clay();

  static EqDepthSoil sand_and_clay() {
    EqDepthSoil s;
    const double pi = 3.141592653589793;
    s.D = 24.0, s.CU = 6.0, s.CA = 5.0, s.GAM = 0.03, s.AJ = 0.5, s.ZN = 120.0;
    s.PHI = 35.0 * pi / 180.0;
    s.ALF = s.PHI / 2.0;
    s.BET = pi / 4.0 + s.PHI / 2.0;
    s.AK0 = 0.4;
    s.AKA = std::pow(std::tan(pi / 4.0 - s.PHI / 2.0), 2);
    s.TB2 = std::pow(std::tan(s.BET), 2);
    const double r[10] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0};
    for (int k = 0; k < 10; ++k) s.XBT[k] = r[k];
    return s;
  }
};

TEST_F(EquivalentDepth, NothingAboveGivesZero) {
  for (const int istatc : {1, 0}) {
    CURCTL.CTL.ISTATC = istatc;
    for (const int code : {1, 0, 13, 14, 3, 10, 2, 4, 8, 7}) {
      EXPECT_EQ(run(code, 0.0), 0.0) << "code " << code << " istatc " << istatc;
    }
  }
}

TEST_F(EquivalentDepth, SoftClayClosedForms) {
  // c = 6, gamma' = 0.03, D = 24, J = 0.5: pu(z) = 3 c D + (gamma' D + c / 2) z,
  // whose integral from 0 to h is b h + a h^2; zr = 6 c D / (c / 2 + gamma' D).
  const double a = 0.25 * 6.0 + 0.5 * 0.03 * 24.0, b = 3.0 * 6.0 * 24.0;
  const double zr = 6.0 * 6.0 * 24.0 / (0.5 * 6.0 + 0.03 * 24.0);
  const double R = (a * zr + b) * zr, pm = 9.0 * 6.0 * 24.0;
  const double c72 = 0.7200000286102295;
  struct Case {
    const char* what;
    int code, istatc;
    double S, h;
  };
  const double S1 = 0.5 * R;
  const double root1 = (std::sqrt(b * b + 4.0 * a * S1) - b) / (2.0 * a);
  const Case cases[] = {
      {"static, above zr", 1, 1, S1, root1},
      {"J of the profile, same J", 13, 1, S1, root1},
      {"static, beyond zr", 1, 1, 1.5 * R, zr + 0.5 * R / pm},
      {"cyclic, 0.72 R < S", 1, 0, 0.9 * R, zr + (0.9 * R - c72 * R) / (c72 * pm)},
      {"cyclic, 0.72 R >= S: the static root", 14, 0, S1, root1},
  };
  for (const Case& c : cases) {
    CURCTL.CTL.ISTATC = c.istatc;
    EXPECT_NEAR(run(c.code, c.S), c.h, 1e-9 * c.h) << c.what;
  }
  // The static root: the integral of pu from 0 to h is S.
  const double h = root1;
  EXPECT_NEAR(3.0 * 6.0 * 24.0 * h + (0.03 * 24.0 + 3.0) * h * h / 2.0, S1, 1e-9 * S1);
}

TEST_F(EquivalentDepth, StiffClayWithoutFreeWater) {
  // zr = (9 c - 3 ca) D / (c / 2 + gamma' D); beyond it 9 c D per unit depth.
  const double a = 0.25 * 6.0 + 0.5 * 0.03 * 24.0, b = 3.0 * 6.0 * 24.0;
  const double zr = (9.0 * 6.0 - 3.0 * 5.0) * 24.0 / (0.5 * 6.0 + 0.03 * 24.0);
  const double R = (a * zr + b) * zr;
  EXPECT_NEAR(run(3, R + 1296.0 * 10.0), zr + 10.0, 1e-9 * zr);
  EXPECT_NEAR(run(10, 0.25 * R), (std::sqrt(b * b + R * a) - b) / (2.0 * a), 1e-9 * zr);
}

TEST_F(EquivalentDepth, SteppedFormsGrowWithTheResistanceAbove) {
  // Sand, API sand, silt and stiff clay with free water integrate in steps:
  // more resistance above gives a deeper layer top, continued beyond zr.
  for (const int code : {2, 4, 8, 7}) {
    double last = 0.0;
    for (const double S : {1.0e3, 1.0e4, 1.0e5, 1.0e6, 1.0e7}) {
      const double h = run(code, S);
      EXPECT_TRUE(std::isfinite(h)) << code;
      EXPECT_GT(h, last) << "code " << code << " S " << S;
      last = h;
    }
  }
}

}  // namespace
}  // namespace korva
