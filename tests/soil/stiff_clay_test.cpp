// Stiff clay criteria through the generation of one pile. Expected values
// come from an independent evaluation written here from the criteria's
// formulas: with free water, pu = min((2 ca + gamma' z) D + 2.83 ca z, 11 c D),
// the five static and three cyclic branches about y50 = e50 D with As and Ac
// of the depth ratio, capped by k z y; without free water, pu = min((gamma' D
// + 0.5 ca) z + 3 D ca, 9 D c) and the quarter-power curve about
// y50 = 2.5 e50 D. Units: inches and pounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/fileunits.h"
#include "common/runctl.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "input/input.h"
#include "soil/py_fixture.h"

namespace korva {
namespace {

using test::PileLayout;
using test::PyCall;

std::string sp(int n) { return std::string(std::size_t(n), ' '); }

const double C2_83 = double(2.83f), C0_411 = double(0.411f), C4_1 = double(4.1f),
             C0_45 = double(0.45f), C0_6 = double(0.6f), C1_8 = double(1.8f),
             C0_936 = double(0.936f), C0_055 = double(0.055f), C0_085 = double(0.085f),
             C0_102 = double(0.102f), C1_225 = double(1.225f), C0_418 = double(0.418f);

// As (ratios 0..5) and Ac (ratios 0..3), extended by the last segment.
double As_of(double r) {
  const double R[6] = {0, 1, 2, 3, 4, 5};
  const double V[6] = {0.223f, 0.46f, 0.55f, 0.59f, 0.6f, 0.6f};
  int j = 5;
  for (int i = 1; i < 6; ++i) {
    if (R[i] > r) {
      j = i;
      break;
    }
  }
  return V[j - 1] + (V[j] - V[j - 1]) * (r - R[j - 1]) / (R[j] - R[j - 1]);
}
double Ac_of(double r) {
  const double R[4] = {0, 1, 2, 3};
  const double V[4] = {0.2f, 0.29f, 0.3f, 0.3f};
  int j = 3;
  for (int i = 1; i < 4; ++i) {
    if (R[i] > r) {
      j = i;
      break;
    }
  }
  return V[j - 1] + (V[j] - V[j - 1]) * (r - R[j - 1]) / (R[j] - R[j - 1]);
}

struct WaterRef {
  double c, ca, gam, e50, k, D;
  bool cyclic = false;
  double pu(double z) const {
    return std::min((2 * ca + gam * z) * D + C2_83 * ca * z, 11 * c * D);
  }
  double p(double z, double y) const {
    const double u = pu(z), As = As_of(z / D), Ac = Ac_of(z / D), y50 = e50 * D;
    double v;
    if (!cyclic) {
      const double B = As * y50;
      if (y <= B) {
        v = 0.5 * u * std::sqrt(y / y50);
      } else if (y <= 6 * B) {
        v = 0.5 * u * std::sqrt(y / y50) - C0_055 * u * std::pow(y / B - 1, 1.25);
      } else if (y <= 18 * B) {
        v = 0.5 * u * std::sqrt(6 * As) - C0_411 * u - 0.0625 * u * (y - 6 * B) / y50;
      } else {
        v = u * (0.5 * std::sqrt(6 * As) - C0_411 - 0.75 * As);
      }
    } else {
      const double yp = C4_1 * Ac * y50;
      if (y <= C0_6 * yp) {
        v = Ac * u * (1 - std::pow(std::fabs((y - C0_45 * yp) / (C0_45 * yp)), 2.5));
      } else if (y <= C1_8 * yp) {
        v = C0_936 * Ac * u - C0_085 * u * (y - C0_6 * yp) / y50;
      } else {
        v = C0_936 * Ac * u - C0_102 * u * yp / y50;
      }
    }
    return std::min(v, k * z * y);
  }
};

struct DryRef {
  double c, ca, gam, e50, D;
  double N = 1.0;
  bool cyclic = false;
  double pu(double z) const { return std::min((gam * D + 0.5 * ca) * z + 3 * D * ca, 9 * D * c); }
  double y50() const { return 2.5 * e50 * D; }
  double p(double z, double y) const {
    if (!cyclic) return y <= 16 * y50() ? 0.5 * pu(z) * std::pow(y / y50(), 0.25) : pu(z);
    const double w = (1 + C0_6 * std::log10(N)) * y50();
    return std::min(0.5 * pu(z) * std::pow(y / w, 0.25), pu(z));
  }
};

class StiffClay : public test::PyTest {
 protected:
  void one_layer(int code, double c, double gam, double e50, double k) {
    test::SoilLayer l = test::uniform_layer(code, 0.0, 600.0, gam, c, 0.0);
    l.e50[0] = l.e50[1] = e50;
    l.k[0] = l.k[1] = k;
    test::set_profile({l});
    test::place_pile(pile_);
  }
  double depth(int node) const { return (node - 1) * pile_.h - pile_.ground; }
  PyCall run(double y) {
    PyCall call(21, y, -1.0);
    call.run(pile_);
    EXPECT_EQ(call.status, 0);
    return call;
  }

  PileLayout pile_;
};

TEST_F(StiffClay, FreeWaterCurveAgreesWithAnIndependentEvaluation) {
  // k = 500 caps the curve near the surface, k = 1e6 nowhere.
  for (const double k : {500.0, 1.0e6}) {
    one_layer(2, 10.0, 0.03, 0.005, k);
    for (const int istatc : {1, 0}) {
      CURCTL.CTL.ISTATC = istatc;
      for (const double y : {0.005, 0.05, 0.2, 0.5, 1.0, 3.0}) {
        const PyCall call = run(y);
        for (const int node : {2, 3, 5, 6, 10, 21}) {
          const double z = depth(node);
          const WaterRef ref{10.0, 10.0, 0.03, 0.005, k, 24.0, istatc == 0};
          const double p = ref.p(z, y);
          EXPECT_NEAR(call.pn(node), -p, 1e-9 * std::fabs(p))
              << "k " << k << " cyclic " << (istatc == 0) << " y " << y << " node " << node;
          EXPECT_NEAR(call.es(node), p / y, 1e-9 * std::fabs(p / y));
        }
      }
    }
  }
}

TEST_F(StiffClay, FreeWaterStaticBranchPoints) {
  // Node 6: z = 120 = 5 D, As = 0.6, pu = 11 c D = 2640; no cap by k z y.
  one_layer(2, 10.0, 0.03, 0.005, 1.0e6);
  const double pu = 2640.0, As = double(0.6f), y50 = 0.005 * 24.0, B = As * y50;
  const auto p_at = [&](double y) { return -run(y).pn(6); };
  const double up = std::numeric_limits<double>::infinity();
  // Continuous at B and at 18 B, where the residual is reached.
  EXPECT_NEAR(p_at(std::nextafter(B, up)), p_at(B), 1e-9 * pu);
  const double residual = pu * (0.5 * std::sqrt(6 * As) - C0_411 - 0.75 * As);
  EXPECT_NEAR(p_at(18 * B), residual, 1e-9 * pu);
  EXPECT_NEAR(p_at(std::nextafter(18 * B, up)), residual, 1e-9 * pu);
  EXPECT_NEAR(p_at(100.0), residual, 1e-9 * pu);
  // At 6 B the third branch starts (0.055 x 5^1.25 - 0.411) pu above the second.
  const double jump = p_at(std::nextafter(6 * B, up)) - p_at(6 * B);
  EXPECT_NEAR(jump, (C0_055 * std::pow(5.0, 1.25) - C0_411) * pu, 1e-9 * pu);
  EXPECT_NEAR(jump / pu, 0.00022, 0.00001);
}

TEST_F(StiffClay, FreeWaterCyclicPeakAndResidual) {
  one_layer(2, 10.0, 0.03, 0.005, 1.0e6);
  CURCTL.CTL.ISTATC = 0;
  const double pu = 2640.0, Ac = double(0.3f), y50 = 0.12, yp = C4_1 * Ac * y50;
  EXPECT_EQ(run(0.0).pn(6), 0.0);
  EXPECT_NEAR(-run(C0_45 * yp).pn(6), Ac * pu, 1e-9 * pu);
  const double residual = C0_936 * Ac * pu - C0_102 * pu * yp / y50;
  for (const double f : {1.01, 2.0, 40.0}) {
    EXPECT_NEAR(-run(f * C1_8 * yp).pn(6), residual, 1e-9 * pu) << f;
  }
}

TEST_F(StiffClay, FreeWaterLayerSumIsATrapezoidTimesTheResidualFactor) {
  one_layer(2, 10.0, 0.03, 0.005, 500.0);
  for (const int istatc : {1, 0}) {
    CURCTL.CTL.ISTATC = istatc;
    run(0.3);
    // Nodes 2..21 every 24 in, each with a tributary length of 24.
    double sum = 0.0, prev = 0.0;
    for (int node = 2; node <= 21; ++node) {
      const double z = depth(node);
      const WaterRef ref{10.0, 10.0, 0.03, 0.005, 500.0, 24.0};
      const double As = As_of(z / 24.0), Ac = Ac_of(z / 24.0);
      const double A = istatc == 1 ? C1_225 * std::sqrt(As) - C0_411 - 0.75 * As
                                   : C0_936 * Ac - C0_418 * As;
      sum += 0.5 * (prev + ref.pu(z)) * A * 24.0;
      prev = ref.pu(z);
    }
    EXPECT_NEAR(PYLAY.LAYRES(1, 1), sum, 1e-9 * std::fabs(sum)) << istatc;
  }
}

TEST_F(StiffClay, WithoutFreeWaterCurveAgreesWithAnIndependentEvaluation) {
  struct Case {
    int istatc;
    int32_t N;
  };
  for (const Case lc : {Case{1, 1}, Case{0, 1}, Case{0, 10}, Case{0, 200}}) {
    one_layer(3, 10.0, 0.03, 0.005, 0.0);
    CURCTL.CTL.ISTATC = lc.istatc;
    CURCTL.CTL.NCYCLE = lc.N;
    for (const double y : {0.01, 0.3, 1.0, 4.0, 5.0, 10.0}) {
      const PyCall call = run(y);
      for (const int node : {2, 4, 8, 21}) {
        const double z = depth(node);
        const DryRef ref{10.0, 10.0, 0.03, 0.005, 24.0, double(lc.N), lc.istatc == 0};
        const double p = ref.p(z, y);
        EXPECT_NEAR(call.pn(node), -p, 1e-9 * p) << lc.istatc << " N " << lc.N << " y " << y;
      }
    }
  }
  CURCTL.CTL.NCYCLE = 1;
}

TEST_F(StiffClay, WithoutFreeWaterReachesTheUltimateResistance) {
  // Node 2: z = 24, pu = (0.03 x 24 + 5) 24 + 720 = 857.28 < 9 c D = 2160.
  one_layer(3, 10.0, 0.03, 0.005, 0.0);
  const double y50 = 2.5 * 0.005 * 24.0, pu = (0.03 * 24.0 + 5.0) * 24.0 + 720.0;
  const double up = std::numeric_limits<double>::infinity();
  EXPECT_DOUBLE_EQ(-run(16 * y50).pn(2), pu);  // static: 0.5 pu 16^(1/4) = pu
  CURCTL.CTL.ISTATC = 0;
  CURCTL.CTL.NCYCLE = 10;
  const double y25 = 16 * (1 + C0_6) * y50;  // 25.6 y50
  EXPECT_DOUBLE_EQ(-run(std::nextafter(y25, up)).pn(2), pu);
  EXPECT_LT(-run(25.5 * y50).pn(2), pu);
  CURCTL.CTL.NCYCLE = 1;
}

TEST_F(StiffClay, SmallDeflectionModuli) {
  // Zero deflection: codes 2 and 10 give k z, code 3 the secant modulus of
  // the static curve at 1.0E-14.
  for (const int code : {2, 3, 10}) {
    one_layer(code, 10.0, 0.03, 0.005, 500.0);
    const PyCall call = run(0.0);
    for (const int node : {2, 9}) {
      const double z = depth(node);
      const DryRef dry{10.0, 10.0, 0.03, 0.005, 24.0};
      const double es = code == 3 ? 0.5 * dry.pu(z) * std::pow(dry.y50() / 1.0e-14, 0.75) / dry.y50()
                                  : 500.0 * z;
      EXPECT_NEAR(call.es(node), es, 1e-12 * es) << code;
      EXPECT_EQ(call.pn(node), 0.0);
    }
  }
}

TEST_F(StiffClay, InitialLineCapsCodeTen) {
  one_layer(10, 10.0, 0.03, 0.005, 20.0);
  for (const double y : {0.05, 1.0, 6.0}) {
    const PyCall call = run(y);
    const double z = depth(4);
    const DryRef ref{10.0, 10.0, 0.03, 0.005, 24.0};
    const double p = std::min(ref.p(z, y), 20.0 * z * y);
    EXPECT_NEAR(call.pn(4), -p, 1e-9 * p) << y;
  }
}

TEST_F(StiffClay, DefaultStrainAndModulusByTheCohesionBand) {
  // The bands are bounded by the single-precision 6.94444465637207 psi and its
  // multiples: 6.944444 and 13.888889 lie below their bounds, 27.777779 above.
  struct Case {
    double c, e50, k_static, k_cyclic;
  };
  const Case cases[] = {
      {6.0, 0.011f, 250.0, 100.0},          {6.944444, 0.011f, 250.0, 100.0},
      {6.95, 0.007f, 500.0, 200.0},         {13.888889, 0.007f, 500.0, 200.0},
      {20.0, 0.005f, 1000.0, 400.0},        {27.777779, 0.004f, 2000.0, 800.0},
  };
  for (const Case& c : cases) {
    for (const int istatc : {1, 0}) {
      CURCTL.CTL.ISTATC = istatc;
      one_layer(10, c.c, 0.03, 0.0, 0.0);
      const double z = depth(3);
      EXPECT_DOUBLE_EQ(run(0.0).es(3), (istatc == 1 ? c.k_static : c.k_cyclic) * z) << c.c;
    }
    CURCTL.CTL.ISTATC = 1;
    one_layer(3, c.c, 0.03, 0.0, 0.0);
    const DryRef ref{c.c, c.c, 0.03, c.e50, 24.0};
    EXPECT_NEAR(-run(1.0).pn(3), ref.p(48.0, 1.0), 1e-9 * ref.p(48.0, 1.0)) << c.c;
  }
}

TEST_F(StiffClay, AverageStrengthOfADeeperLayer) {
  // Layer 2 from 120 with c rising linearly from 4 to 24 psi at 600; with the
  // true depth as equivalent depth ca is the mean of c at the layer top and at
  // the node (the trapezoid is exact for a straight line).
  test::SoilLayer top = test::uniform_layer(3, 0.0, 120.0, 0.03, 4.0, 0.0);
  test::SoilLayer low = test::uniform_layer(3, 120.0, 600.0, 0.03, 4.0, 0.0);
  low.coh[1] = 24.0;
  top.e50[0] = top.e50[1] = low.e50[0] = low.e50[1] = 0.005;
  test::set_profile({top, low});
  test::place_pile(pile_);
  const PyCall call = run(50.0);  // on the plateau: p = pu
  for (const int node : {6, 8, 15}) {
    const double z = depth(node);
    const double c = 4.0 + 20.0 * (z - 120.0) / 480.0;
    const DryRef ref{c, 0.5 * (4.0 + c), 0.03, 0.005, 24.0};
    EXPECT_NEAR(call.pn(node), -ref.pu(z), 1e-9 * ref.pu(z)) << node;
  }
}

TEST_F(StiffClay, AverageStrengthBelowAGroundLineInsideTheLayer) {
  // Ground 130 below the head; layer 2 from 120 with c = 4 + 20 (X - 120) / 480.
  // Node 6 (X = 120), the layer's first, lies above the ground line, so the
  // layer's equivalent depth is not fixed and stays 0: z = X - 120. Node 7
  // (X = 144, z = 24, c = 5): with free water the strength is integrated from
  // node 6 on, ca = (4 + 5) / 2; without it from the last strength looked up
  // (none in this call), ca = (0 + 5) / 2.
  pile_.ground = 130.0;
  test::SoilLayer top = test::uniform_layer(2, 0.0, 120.0, 0.03, 4.0, 0.0);
  for (const int code : {2, 3}) {
    test::SoilLayer low = test::uniform_layer(code, 120.0, 600.0, 0.03, 4.0, 0.0);
    low.coh[1] = 24.0;
    top.e50[0] = top.e50[1] = low.e50[0] = low.e50[1] = 0.005;
    low.k[0] = low.k[1] = 1.0e6;
    test::set_profile({top, low});
    test::place_pile(pile_);
    const double y = 100.0;  // the residual (code 2) or the plateau (code 3)
    const PyCall call = run(y);
    const double expected = code == 2 ? WaterRef{5.0, 4.5, 0.03, 0.005, 1.0e6, 24.0}.p(24.0, y)
                                      : DryRef{5.0, 2.5, 0.03, 0.005, 24.0}.pu(24.0);
    EXPECT_NEAR(call.pn(7), -expected, 1e-9 * expected) << code;
  }
}

TEST_F(StiffClay, FreeWaterAtZeroDepthGivesNothing) {
  // Layer 1 without strength gives no resistance, so layer 2 starts at an
  // equivalent depth of 0: at its first node p = 0 and Es = 0 at every y.
  test::SoilLayer top = test::uniform_layer(2, 0.0, 120.0, 0.03, 0.0, 0.0);
  test::SoilLayer low = test::uniform_layer(2, 120.0, 600.0, 0.03, 10.0, 0.0);
  top.e50[0] = top.e50[1] = low.e50[0] = low.e50[1] = 0.005;
  top.k[0] = top.k[1] = low.k[0] = low.k[1] = 500.0;
  test::set_profile({top, low});
  test::place_pile(pile_);
  RUNCTL.IEQDEP = 1;
  for (const double y : {0.0, 0.1, 5.0}) {
    const PyCall call = run(y);
    EXPECT_EQ(call.es(6), 0.0) << y;
    EXPECT_EQ(call.pn(6), 0.0) << y;
    EXPECT_GT(call.es(7), 0.0) << y;
  }
  RUNCTL.IEQDEP = 0;
}

class StiffClayWholeCurve : public StiffClay {
 protected:
  void TearDown() override {
    close_all_units();
    StiffClay::TearDown();
  }
  void print(int code) {
    UNITLBL(1, 0);
    RUNCTL.IPYPRT = 1;
    PYWHL.IPYWHL = 1;
    one_layer(code, 10.0, 0.03, 0.005, 500.0);
    for (int L = 1; L <= MXLAYS; ++L) NODTAB.NDLAYF(1, L) = NODTAB.NDLAYL(1, L) = 0;
    NODTAB.NDLAYF(1, 1) = NODTAB.NDLAYL(1, 1) = 6;
    ASSERT_EQ(open_unit(unit::ECHO, dir_.file("echo")), 0);
    ASSERT_EQ(open_unit(unit::PLOT, dir_.file("plot")), 0);
    PyCall call(21);
    call.run(pile_);
    ASSERT_EQ(call.status, 0);
    close_all_units();
    echo_ = test::read_lines(dir_.file("echo"));
  }

  test::TempDir dir_;
  std::vector<std::string> echo_;
};

// Node 6: z = 10 ft, D = 24 in, c = ca = 10 psi = 1440 psf, gamma' = 0.03 pci
// = 51.84 pcf, e50 = 0.005; As = 0.60 and Ac = 0.30 at the depth ratio 5.
TEST_F(StiffClayWholeCurve, FreeWaterHeader) {
  print(2);
  const std::vector<std::string> head = {
      "",
      sp(9) + "DEPTH BELOW GS" + sp(6) + "DIAM" + sp(8) + "C" + sp(9) + "CAVG" + sp(6) + "GAMMA" +
          sp(8) + "E50",
      sp(15) + "FT" + sp(13) + "IN" + sp(5) + "LBS/FT**2  LBS/FT**2  LBS/FT**3",
      sp(9) + "     10.00" + sp(5) + "    24.000" + "   0.14E+04   0.14E+04   0.52E+02" +
          "  0.5000E-02",
      "         AS = 0.60,    AC = 0.30,    EQ. DEPTH =   10.00 FT",
      "",
      std::string(37, ' ') + "Y,IN" + std::string(13, ' ') + "P,LBS/IN",
  };
  ASSERT_EQ(echo_.size(), head.size() + 17);
  for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(echo_[k], head[k]) << k;
  // Static default point 17 at 26 As y50 = 1.872: the residual of pu = 2640.
  const std::string last = echo_.back();
  EXPECT_EQ(last.substr(0, 41), std::string(21, ' ') + "             1.87200");
}

TEST_F(StiffClayWholeCurve, WithoutFreeWaterHeader) {
  print(3);
  const std::vector<std::string> head = {
      "",
      sp(10) + "DEPTH BELOW GS" + sp(5) + "DIAM" + sp(8) + "C" + sp(7) + "CAVG" + sp(6) + "GAMMA" +
          sp(7) + "E50",
      sp(16) + "FT" + sp(12) + "IN" + sp(5) + "LBS/FT**2 LBS/FT**2 LBS/FT**3",  // the closing 1X writes nothing
      sp(10) + "     10.00" + sp(5) + "    24.000" + "  0.14E+04  0.14E+04  0.52E+02" +
          "  0.5000E-02",
      "             EQ. DEPTH =   10.00 FT",
      "",
      std::string(38, ' ') + "Y" + std::string(19, ' ') + "P",
      std::string(38, ' ') + "IN" + std::string(15, ' ') + "LBS/IN",
  };
  ASSERT_EQ(echo_.size(), head.size() + 17);
  for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(echo_[k], head[k]) << k;
}

TEST_F(StiffClayWholeCurve, StoredKindsAndDefaultPoints) {
  PYWHL.IPYSTO = 1;
  struct Case {
    int code, istatc;
    double point2, point17;
  };
  const double y50w = 0.12, As = double(0.6f), Ac = double(0.3f), y50 = 0.3;
  const double yp = C4_1 * Ac * y50w;
  const Case cases[] = {
      {2, 1, 0.5 * As * y50w, 26 * As * y50w},
      {2, 0, double(0.05f) * yp, 10 * yp},
      {3, 1, double(0.00025f) * 16 * y50, double(1.2f) * 16 * y50},
      {10, 1, double(0.00025f) * 16 * y50, double(1.2f) * 16 * y50},
  };
  for (const Case& c : cases) {
    CURCTL.CTL.ISTATC = c.istatc;
    print(c.code);
    EXPECT_EQ(PYWHL.PYVIS, c.code);
    EXPECT_NEAR(PYWHL.PYSTOY(2), c.point2, 1e-12) << c.code;
    EXPECT_NEAR(PYWHL.PYSTOY(17), c.point17, 1e-12) << c.code;
  }
}

}  // namespace
}  // namespace korva
