// Sand criteria through the generation of one pile. Expected values come from
// an independent evaluation written here from the criteria's formulas:
// sand: pu = A min(pst, psd), pm = B min(pst, psd), the parabola C y^(1/n)
// between the initial line k z y and ym = D / 60, the straight line to pu at
// yu = 3 D / 80, all capped by k z y; API sand: A pu tanh(k z y / (A pu)) with
// pu from C1, C2, C3. Units: inches and pounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/fileunits.h"
#include "common/listdirected.h"
#include "common/runctl.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "input/input.h"
#include "soil/py_fixture.h"

namespace korva {
namespace {

using test::PileLayout;
using test::PyCall;

const double PI_D = 3.141592653589793;
const double K0_SP = 0.4000000059604645;
double deg(double d) { return d * PI_D / 180.0; }

// The coefficient tables at the depth ratios 0 .. 6 (single-precision values).
const double XBT[10] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
const double AS[10] = {2.83f, 2.48f, 2.11f, 1.76f, 1.48f, 1.23f, 1.06f, 0.90f, 0.88f, 0.88f};
const double BS[10] = {2.14f, 1.83f, 1.54f, 1.27f, 1.05f, 0.86f, 0.71f, 0.53f, 0.50f, 0.50f};
const double AC[10] = {0.75f, 0.93f, 1.07f, 1.11f, 1.03f, 0.98f, 0.94f, 0.90f, 0.88f, 0.88f};
const double BC[10] = {0.53f, 0.72f, 0.83f, 0.86f, 0.82f, 0.77f, 0.70f, 0.55f, 0.55f, 0.55f};

double table(const double* v, double r) {
  int j = 9;
  for (int i = 1; i < 10; ++i) {
    if (XBT[i] > r) {
      j = i;
      break;
    }
  }
  return v[j - 1] + (v[j] - v[j - 1]) * (r - XBT[j - 1]) / (XBT[j] - XBT[j - 1]);
}

struct SandRef {
  double gam, phi, k, D;
  bool cyclic = false;

  double pst(double z) const {
    const double a = phi / 2, b = PI_D / 4 + phi / 2, ka = std::pow(std::tan(PI_D / 4 - phi / 2), 2);
    const double tb = std::tan(b), tp = std::tan(phi), ta = std::tan(a), tbp = std::tan(b - phi);
    return gam * z *
           (K0_SP * z * tp * std::sin(b) / (tbp * std::cos(a)) - ka * D + tb / tbp * (D + z * tb * ta) +
            K0_SP * z * tb * (tp * std::sin(b) - ta));
  }
  double psd(double z) const {
    const double b = PI_D / 4 + phi / 2, ka = std::pow(std::tan(PI_D / 4 - phi / 2), 2);
    const double tb = std::tan(b);
    return (ka * (std::pow(tb, 8) - 1) + K0_SP * std::tan(phi) * std::pow(tb, 4)) * D * z * gam;
  }
  // The deep resistance takes the true depth z0, the rest the curve's depth z.
  double z0 = -1.0;
  double ps(double z) const { return std::min(pst(z), psd(z0 < 0.0 ? z : z0)); }
  double A(double z) const { return table(cyclic ? AC : AS, z / D); }
  double B(double z) const { return table(cyclic ? BC : BS, z / D); }
  double pu(double z) const { return A(z) * ps(z); }
  double pm(double z) const { return B(z) * ps(z); }
  double ym() const { return D / 60; }
  double yu() const { return 3 * D / 80; }
  double m(double z) const { return (pu(z) - pm(z)) / (yu() - ym()); }
  double n(double z) const { return pm(z) / (m(z) * ym()); }
  double C(double z) const { return pm(z) / std::pow(ym(), 1 / n(z)); }
  double yk(double z) const { return std::pow(C(z) / (k * z), n(z) / (n(z) - 1)); }
  double p(double z, double y) const {
    double v;
    if (y >= yu()) {
      v = pu(z);
    } else if (y >= ym()) {
      v = pm(z) + m(z) * (y - ym());
    } else if (y > yk(z)) {
      v = C(z) * std::pow(y, 1 / n(z));
    } else {
      v = k * z * y;
    }
    return std::min(v, k * z * y);
  }
};

class Sand : public test::PyTest {
 protected:
  void one_layer(int code, double gam, double phi, double k, double phi_bottom = -1.0) {
    test::SoilLayer l = test::uniform_layer(code, 0.0, 600.0, gam, 0.0, phi);
    if (phi_bottom >= 0.0) l.phi[1] = phi_bottom;
    l.k[0] = l.k[1] = k;
    test::set_profile({l});
    test::place_pile(pile_);
  }
  double depth(int node) const { return (node - 1) * pile_.h - pile_.ground; }

  PileLayout pile_;
};

TEST_F(Sand, CurveAgreesWithAnIndependentEvaluation) {
  // k = 1 pci makes the initial line meet the curve beyond ym (the parabola unused).
  for (const double k : {150.0, 1.0}) {
    one_layer(4, 0.036, deg(35.0), k);
    for (const int istatc : {1, 0}) {
      CURCTL.CTL.ISTATC = istatc;
      for (const double y : {0.01, 0.1, 0.3, 0.4, 0.6, 0.9, 2.0}) {
        PyCall call(21, y);
        call.run(pile_);
        ASSERT_EQ(call.status, 0);
        for (const int node : {2, 4, 6, 9, 15, 21}) {
          const double z = depth(node);
          const SandRef ref{0.036, deg(35.0), k, 24.0, istatc == 0};
          if (k == 1.0) {
            ASSERT_GT(ref.yk(z), ref.ym()) << node;
          }
          const double p = ref.p(z, y);
          EXPECT_NEAR(call.pn(node), -p, 1e-9 * std::max(p, 1.0))
              << "k " << k << " cyclic " << (istatc == 0) << " y " << y << " node " << node;
          EXPECT_NEAR(call.es(node), p / y, 1e-9 * std::max(p / y, 1.0));
        }
      }
    }
  }
}

TEST_F(Sand, CoefficientsBeyondADepthRatioOfSix) {
  // Node 21: z = 480 = 20 D. A = 0.88; B = 0.50 static, 0.55 cyclic. With a
  // stiff initial line p(ym) = pm = B ps and p(yu) = pu = A ps.
  one_layer(4, 0.036, deg(35.0), 1.0e6);
  const SandRef ref{0.036, deg(35.0), 1.0e6, 24.0};
  struct Case {
    int istatc;
    double y, coefficient;
  };
  const Case cases[] = {{1, 0.4, 0.50f}, {0, 0.4, 0.55f}, {1, 0.9, 0.88f}, {0, 3.0, 0.88f}};
  for (const Case& c : cases) {
    CURCTL.CTL.ISTATC = c.istatc;
    PyCall call(21, c.y);
    call.run(pile_);
    EXPECT_NEAR(call.pn(21), -c.coefficient * ref.ps(480.0), 1e-9 * ref.ps(480.0)) << c.y;
  }
}

TEST_F(Sand, SmallDeflectionGivesTheInitialModulus) {
  one_layer(4, 0.036, deg(35.0), 150.0);
  PyCall call(21, 0.0, -1.0);
  call.run(pile_);
  for (const int node : {2, 10, 21}) {
    EXPECT_DOUBLE_EQ(call.es(node), 150.0 * depth(node));
    EXPECT_EQ(call.pn(node), 0.0);
  }
}

TEST_F(Sand, DefaultSubgradeModulusFromTheFrictionAngle) {
  // phi = 35 deg, k = 0: set 1 above 0.045 pci, set 2 below.
  const double pd = 35.0;
  struct Case {
    double gam, k;
  };
  const Case cases[] = {
      {0.05, (double(0.4168f) * pd - double(8.1254f)) * pd - double(83.664f)},
      {0.036, ((double(0.0166f) * pd - double(1.55262f)) * pd + double(58.42955f)) * pd -
                  769.1835327148438},
  };
  for (const Case& c : cases) {
    one_layer(4, c.gam, deg(pd), 0.0);
    PyCall call(21, 0.0);
    call.run(pile_);
    EXPECT_NEAR(call.es(5), c.k * 96.0, 1e-9 * c.k * 96.0) << c.gam;
  }
}

TEST_F(Sand, NoResistanceAtZeroEquivalentDepth) {
  // Layer 1 without friction gives no resistance, so layer 2 starts at an
  // equivalent depth of 0: at its first node (X = 120) p = 0 and Es = 0.
  test::SoilLayer top = test::uniform_layer(4, 0.0, 120.0, 0.036, 0.0, 0.0);
  test::SoilLayer low = test::uniform_layer(4, 120.0, 600.0, 0.036, 0.0, deg(35.0));
  top.k[0] = top.k[1] = low.k[0] = low.k[1] = 150.0;
  test::set_profile({top, low});
  test::place_pile(pile_);
  RUNCTL.IEQDEP = 1;
  for (const double y : {0.0, 0.1, 5.0}) {
    PyCall call(21, y, -1.0);
    call.run(pile_);
    ASSERT_EQ(call.status, 0);
    // The layer above gives only round-off resistance: the equivalent depth
    // is 0 to within it.
    EXPECT_NEAR(call.es(6), 0.0, 1e-9) << y;
    EXPECT_NEAR(call.pn(6), 0.0, 1e-9) << y;
    // Node 7 evaluates the curve at z = 24 (the equivalent depth 0 plus 24).
    const SandRef ref{0.036, deg(35.0), 150.0, 24.0, false, 144.0};
    if (y > 0.0) {
      EXPECT_NEAR(call.pn(7), -ref.p(24.0, y), 1e-9 * ref.p(24.0, y)) << y;
    }
  }
  RUNCTL.IEQDEP = 0;
}

// ---- API sand ----

struct ApiRef {
  double gam, phi, k, D;
  bool cyclic = false;

  double pu(double z) const {
    const double a = phi / 2, b = PI_D / 4 + phi / 2, ka = std::pow(std::tan(PI_D / 4 - phi / 2), 2);
    const double tb = std::tan(b), tp = std::tan(phi), ta = std::tan(a);
    const double c1 = tb * (0.4 * (std::sin(b) * (1 / std::cos(a) + 1) * tp - ta) + ta * tb * tb);
    const double c2 = tb * tb - ka;
    const double c3 = std::pow(tb, 4) * (0.4 * tp + tb * tb) - ka;
    const double zt = (c3 - c2) * D / c1;
    return z > zt ? c3 * D * gam * z : (c1 * z + c2 * D) * gam * z;
  }
  double A(double z) const {
    return cyclic ? double(0.9f) : std::max(double(0.9f), 3.0 - double(0.8f) * z / D);
  }
  double p(double z, double y) const { return A(z) * pu(z) * std::tanh(k * z * y / (A(z) * pu(z))); }
};

TEST_F(Sand, ApiCurveAgreesWithAnIndependentEvaluation) {
  one_layer(8, 0.04, deg(32.0), 90.0);
  for (const int istatc : {1, 0}) {
    CURCTL.CTL.ISTATC = istatc;
    for (const double y : {0.02, 0.2, 1.0, 4.0}) {
      PyCall call(21, y);
      call.run(pile_);
      ASSERT_EQ(call.status, 0);
      for (const int node : {2, 3, 7, 21}) {
        const double z = depth(node);
        const ApiRef ref{0.04, deg(32.0), 90.0, 24.0, istatc == 0};
        const double p = ref.p(z, y);
        EXPECT_NEAR(call.pn(node), -p, 1e-9 * p) << istatc << " y " << y << " node " << node;
        EXPECT_NEAR(call.es(node), p / y, 1e-9 * p / y);
      }
    }
  }
}

TEST_F(Sand, ApiFactorReachesItsFloorAtTwoAndFiveEighthsDiameters) {
  // D = 16, nodes every 21: node 3 at z = 42 = 2.625 D; node 2 at 1.3125 D.
  pile_.D = 16.0;
  pile_.h = 21.0;
  one_layer(8, 0.04, deg(32.0), 90.0);
  const ApiRef ref{0.04, deg(32.0), 90.0, 16.0};
  struct Case {
    int node;
    double A;
  };
  const Case cases[] = {{2, 3.0 - double(0.8f) * 1.3125}, {3, double(0.9f)}, {6, double(0.9f)}};
  PyCall call(21, 200.0);  // far on the plateau: p = A pu
  call.run(pile_);
  for (const Case& c : cases) {
    const double z = depth(c.node);
    EXPECT_NEAR(call.pn(c.node), -c.A * ref.pu(z), 1e-12 * ref.pu(z)) << c.node;
  }
}

class SandWholeCurve : public Sand {
 protected:
  void TearDown() override {
    close_all_units();
    Sand::TearDown();
  }
  void generate(int code, int first_node) {
    UNITLBL(1, 0);
    RUNCTL.IPYPRT = 1;
    PYWHL.IPYWHL = 1;
    one_layer(code, 0.036, deg(35.0), 150.0);
    for (int L = 1; L <= MXLAYS; ++L) NODTAB.NDLAYF(1, L) = NODTAB.NDLAYL(1, L) = 0;
    NODTAB.NDLAYF(1, 1) = NODTAB.NDLAYL(1, 1) = first_node;
    ASSERT_EQ(open_unit(unit::ECHO, dir_.file("echo")), 0);
    ASSERT_EQ(open_unit(unit::PLOT, dir_.file("plot")), 0);
    PyCall call(21);
    call.run(pile_);
    ASSERT_EQ(call.status, 0);
    close_all_units();
    echo_ = test::read_lines(dir_.file("echo"));
    plot_ = test::read_lines(dir_.file("plot"));
  }

  test::TempDir dir_;
  std::vector<std::string> echo_, plot_;
};

// Node 6: z = 120 in = 10 ft, D = 24 in, depth ratio 5: A = 0.88, B = 0.50;
// gamma = 0.036 pci = 62.208 pcf.
TEST_F(SandWholeCurve, SandHeader) {
  generate(4, 6);
  ASSERT_EQ(echo_.size(), 8u + 17u);
  EXPECT_EQ(echo_[0], "");
  EXPECT_EQ(echo_[1], std::string(11, ' ') + "DEPTH BELOW GS      DIAM      PHI     GAMMA" +
                          std::string(10, ' ') + "A         B" + std::string(15, ' ') +
                          "PCT       PCD");
  EXPECT_EQ(echo_[2], std::string(17, ' ') + "FT" + std::string(13, ' ') + "IN" +
                          std::string(13, ' ') + "LBS/FT**3");
  const std::string& v = echo_[3];
  EXPECT_EQ(v.substr(0, 75), std::string(10, ' ') + "     10.00" + std::string(5, ' ') +
                                 "     24.00     35.00  0.62E+02      0.88      0.50");
  const SandRef ref{0.036, deg(35.0), 150.0, 24.0};
  ASSERT_EQ(v.size(), 105u);
  EXPECT_NEAR(std::stod(v.substr(85, 10)), ref.pst(120.0), 0.01 * ref.pst(120.0));
  EXPECT_NEAR(std::stod(v.substr(95, 10)), ref.psd(120.0), 0.01 * ref.psd(120.0));
  EXPECT_EQ(echo_[4], "             EQ. DEPTH =   10.00 FT");
  EXPECT_EQ(echo_[5], "");
  EXPECT_EQ(echo_[6], std::string(38, ' ') + "Y" + std::string(19, ' ') + "P");
  EXPECT_EQ(echo_[7], std::string(38, ' ') + "IN" + std::string(15, ' ') + "LBS/IN");
  // Plot: X, then the points (1P,2(1X,E15.8)); the last at 1.2 yu = 1.08.
  ASSERT_EQ(plot_.size(), 18u);
  EXPECT_EQ(plot_[0], (ListRecord() << 120.0).text());
  EXPECT_EQ(plot_[17].substr(0, 17), "  1.08000004E+00 ");
}

TEST_F(SandWholeCurve, ApiSandHeader) {
  generate(8, 6);
  ASSERT_EQ(echo_.size(), 9u + 17u);
  EXPECT_EQ(echo_[0], "");
  EXPECT_EQ(echo_[1], "");
  EXPECT_EQ(echo_[2], "     DEPTH      DIAM      PHI  GAMMA AVG        A         B     PCT       PCD");
  EXPECT_EQ(echo_[3], "       FT        IN            LBS/FT**3");
  // z = 120: A = max(0.9, 3 - 0.8 x 5) = 0.9; B printed as 0.
  const std::string& v = echo_[4];
  EXPECT_EQ(v.substr(0, 60), "     10.00     24.00      35.0 0.622E+02      0.90      0.00");
  EXPECT_EQ(echo_[5], "             EQ. DEPTH =   10.00 FT");
  EXPECT_EQ(echo_[7], std::string(37, ' ') + "Y" + std::string(19, ' ') + "P");
  EXPECT_EQ(echo_[8], std::string(37, ' ') + "IN" + std::string(16, ' ') + "LBS/IN");
}

TEST_F(SandWholeCurve, DefaultPointsStored) {
  PYWHL.IPYSTO = 1;
  // Sand with yk > ym (k = 1 pci at z = 120): the points start from ym / 10.
  UNITLBL(1, 0);
  RUNCTL.IPYPRT = 1;
  PYWHL.IPYWHL = 1;
  one_layer(4, 0.036, deg(35.0), 1.0);
  for (int L = 1; L <= MXLAYS; ++L) NODTAB.NDLAYF(1, L) = NODTAB.NDLAYL(1, L) = 0;
  NODTAB.NDLAYF(1, 1) = NODTAB.NDLAYL(1, 1) = 6;
  PyCall call(21);
  call.run(pile_);
  EXPECT_EQ(PYWHL.PYVIS, 4);
  const double ym = 0.4, yu = 0.9;
  EXPECT_DOUBLE_EQ(PYWHL.PYSTOY(2), ym / 20);
  EXPECT_DOUBLE_EQ(PYWHL.PYSTOY(3), ym / 10);
  EXPECT_DOUBLE_EQ(PYWHL.PYSTOY(13), ym);
  EXPECT_DOUBLE_EQ(PYWHL.PYSTOY(16), yu);

  // API sand: point 11 at y95, where p = 0.95 A pu.
  one_layer(8, 0.036, deg(35.0), 150.0);
  NODTAB.NDLAYF(1, 1) = NODTAB.NDLAYL(1, 1) = 6;
  PyCall api(21);
  api.run(pile_);
  EXPECT_EQ(PYWHL.PYVIS, 8);
  const ApiRef ref{0.036, deg(35.0), 150.0, 24.0};
  const double apu = ref.A(120.0) * ref.pu(120.0);
  const double y0 = apu / (150.0 * 120.0);
  EXPECT_NEAR(PYWHL.PYSTOY(11), 1.8317806720733643 * y0, 1e-12 * y0);
  EXPECT_NEAR(PYWHL.PYSTOP(11), 0.95 * apu, 1e-6 * apu);
  EXPECT_NEAR(PYWHL.PYSTOP(13), 0.99 * apu, 1e-6 * apu);
  EXPECT_NEAR(PYWHL.PYSTOP(16), 0.9999 * apu, 1e-6 * apu);
}

TEST_F(Sand, ApiZeroFrictionStopsOnlyBelowTheFirstNode) {
  // Ground 12 below the head, layer from X = 24: node 2 is the layer's first.
  pile_.ground = 12.0;
  test::TempDir dir;
  ASSERT_EQ(open_unit(unit::ECHO, dir.file("echo")), 0);
  ASSERT_EQ(open_unit(unit::RUNTIME, dir.file("runtime")), 0);
  struct Case {
    double phi_top, phi_bottom;
    int status;
  };
  const Case cases[] = {{0.0, deg(30.0), 0}, {0.0, 0.0, 30}};
  for (const Case& c : cases) {
    test::SoilLayer l = test::uniform_layer(8, 24.0, 600.0, 0.04, 0.0, c.phi_top);
    l.phi[1] = c.phi_bottom;
    l.k[0] = l.k[1] = 90.0;
    test::set_profile({l});
    test::place_pile(pile_);
    PyCall call(21, 0.5, -7.0);
    call.run(pile_);
    write_soil_warnings(call.warn);  // as the caller does after its loop
    EXPECT_EQ(call.status, c.status);
    EXPECT_NEAR(call.es(2), 0.0, 1e-9);  // z = 12 with no friction: no resistance
    if (c.status == 30) {
      EXPECT_EQ(call.es(3), -7.0);  // untouched
    }
  }
  close_all_units();
  const std::vector<std::string> warning = {
      "", "       --------------------WARNING----------------------",
      "       THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO THE INPUT",
      "       DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN."};
  EXPECT_EQ(test::read_lines(dir.file("echo")), warning);
  EXPECT_EQ(test::read_lines(dir.file("runtime")), warning);
}

}  // namespace
}  // namespace korva
