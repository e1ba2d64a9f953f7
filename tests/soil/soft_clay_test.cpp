// Soft clay criteria through the generation of one pile. Expected values come
// from an independent evaluation of the criterion written here: the ultimate
// resistance (3 + gamma' z / c + J z / D) c D capped at 9 c D, the cube-root
// law p = 0.5 pu (y / y50)^(1/3) about y50 = 2.5 e50 D, pu beyond 8 y50
// (static), 0.72 pu beyond 3 y50 and the fall to 0.72 pu z / zr at 15 y50
// above zr = 6 c D / (J c + gamma' D) (cyclic). Units: inches and pounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/fileunits.h"
#include "common/listdirected.h"
#include "common/runctl.h"
#include "common/unitnumbers.h"
#include "input/input.h"
#include "soil/py_fixture.h"

namespace korva {
namespace {

using test::PileLayout;
using test::PyCall;

// The constants as the criteria use them: single-precision values widened.
const double THIRD_SP = 0.3333333432674408;
const double TWO_THIRDS_SP = 0.6666666865348816;
const double CYCLIC_SP = 0.7200000286102295;

struct SoftClayRef {
  double c, gam, e50, J, D;
  bool cyclic = false;

  double pu(double z) const {
    const double np = 3.0 + gam * z / c + J * z / D;
    return std::min(np, 9.0) * c * D;
  }
  double y50() const { return 2.5 * e50 * D; }
  double zr() const { return 6.0 * c * D / (J * c + gam * D); }
  double p(double z, double y) const {
    const double y50v = y50();
    if (y <= 3.0 * y50v || (!cyclic && y <= 8.0 * y50v)) return 0.5 * pu(z) * std::cbrt(y / y50v);
    if (!cyclic) return pu(z);
    const double pc = 0.72 * pu(z);
    if (z >= zr()) return pc;
    const double pr = pc * z / zr();
    if (y <= 15.0 * y50v) return pc + (y - 3.0 * y50v) * (pr - pc) / (12.0 * y50v);
    return pr;
  }
  // Secant modulus of the curve at y = 1.0E-14.
  double es0(double z) const {
    return 0.5 * pu(z) * std::pow(y50() / 1.0e-14, TWO_THIRDS_SP) / y50();
  }
};

class SoftClay : public test::PyTest {
 protected:
  // One soft clay layer 0..600 in, the pile of 20 increments of 24 in, D = 24 in,
  // the ground line at the head.
  void one_layer(int code, double c_top, double c_bot, double gam, double e50, double J = 0.0,
                 double k = 0.0) {
    test::SoilLayer l = test::uniform_layer(code, 0.0, 600.0, gam, c_top, 0.0);
    l.coh[1] = c_bot;
    l.e50[0] = l.e50[1] = e50;
    l.j[0] = l.j[1] = J;
    l.k[0] = l.k[1] = k;
    test::set_profile({l});
    test::place_pile(pile_);
  }
  double depth(int node) const { return (node - 1) * pile_.h - pile_.ground; }

  PileLayout pile_;
};

TEST_F(SoftClay, CurveAgreesWithAnIndependentEvaluation) {
  struct Layer {
    int code;
    double J;
  };
  for (const Layer lay : {Layer{1, 0.5}, Layer{13, 0.25}}) {
    one_layer(lay.code, 3.0, 5.0, 0.02, 0.01, lay.J);
    for (const int istatc : {1, 0}) {
      CURCTL.CTL.ISTATC = istatc;
      for (const double y : {0.01, 0.5, 1.8, 3.0, 6.0, 12.0}) {
        PyCall call(21, y);
        call.run(pile_);
        ASSERT_EQ(call.status, 0);
        for (const int node : {2, 5, 9, 15, 21}) {
          const double z = depth(node);
          const SoftClayRef ref{3.0 + 2.0 * z / 600.0, 0.02, 0.01, lay.J, 24.0, istatc == 0};
          const double p = ref.p(z, y);
          EXPECT_NEAR(call.pn(node), -p, 1e-6 * p)
              << "code " << lay.code << " cyclic " << (istatc == 0) << " y " << y << " node " << node;
          EXPECT_NEAR(call.es(node), p / y, 1e-6 * p / y);
        }
      }
    }
  }
}

TEST_F(SoftClay, UltimateResistanceCappedOnlyAboveNine) {
  // c = 4, gamma' = 0.25, D = 8: Np = 3 + z / 16 + z / 16, exactly 9 at z = 48.
  pile_.D = 8.0;
  pile_.h = 16.0;
  one_layer(1, 4.0, 4.0, 0.25, 0.01);
  PyCall call(21, 10.0);  // far beyond 8 y50 = 1.6: p = pu
  call.run(pile_);
  struct Case {
    int node;
    double pu;
  };
  const Case cases[] = {
      {3, 7.0 * 4.0 * 8.0},  // z = 32: Np = 7
      {4, 9.0 * 4.0 * 8.0},  // z = 48: Np exactly 9
      {5, 9.0 * 4.0 * 8.0},  // z = 64: Np = 11, capped
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(call.pn(c.node), -c.pu) << c.node;
}

TEST_F(SoftClay, DeflectionsAtTheBranchPoints) {
  one_layer(1, 3.0, 3.0, 0.02, 0.01);
  const SoftClayRef ref{3.0, 0.02, 0.01, 0.5, 24.0};
  const double y50 = 2.5 * 0.01 * 24.0;
  const double y3 = 3.0 * y50, y8 = 8.0 * y50, y15 = 15.0 * y50;
  const double zr = ref.zr();  // about 218: node 9 (z = 192) above it, node 11 (z = 240) below
  const double pu9 = ref.pu(192.0), pu11 = ref.pu(240.0);
  const double pr9 = CYCLIC_SP * pu9 * 192.0 / zr;
  struct Case {
    const char* what;
    int istatc, node;
    double y, p;
    double tol;
  };
  const Case cases[] = {
      {"static at y3: cube-root law", 1, 11, y3, 0.5 * pu11 * std::cbrt(3.0), 1e-6},
      {"static at y8: cube-root law, not pu", 1, 11, y8, 0.5 * pu11 * std::pow(8.0, THIRD_SP),
       1e-13},
      {"static beyond y8: pu", 1, 11, y8 * (1.0 + 1e-9), pu11, 1e-13},
      {"cyclic at y3: cube-root law", 0, 11, y3, 0.5 * pu11 * std::cbrt(3.0), 1e-6},
      {"cyclic above y3 below zr: 0.72 pu", 0, 11, y3 * (1.0 + 1e-9), CYCLIC_SP * pu11, 1e-13},
      {"cyclic above zr, half way to y15", 0, 9, (y3 + y15) / 2.0,
       CYCLIC_SP * pu9 + (pr9 - CYCLIC_SP * pu9) / 2.0, 1e-12},
      {"cyclic above zr at y15: the linear branch ends at pr", 0, 9, y15, pr9, 1e-12},
      {"cyclic above zr beyond y15: pr", 0, 9, 2.0 * y15, pr9, 1e-12},
  };
  for (const Case& c : cases) {
    CURCTL.CTL.ISTATC = c.istatc;
    PyCall call(21, c.y);
    call.run(pile_);
    EXPECT_NEAR(-call.pn(c.node), c.p, c.tol * c.p) << c.what;
  }
}

TEST_F(SoftClay, CyclicBelowTheCriticalDepthHoldsSeventyTwoPercent) {
  one_layer(1, 3.0, 3.0, 0.02, 0.01);
  CURCTL.CTL.ISTATC = 0;
  const SoftClayRef ref{3.0, 0.02, 0.01, 0.5, 24.0};
  const double y3 = 3.0 * 2.5 * 0.01 * 24.0;
  for (const double y : {1.0001 * y3, 2.0 * y3, 5.0 * y3, 50.0 * y3}) {
    PyCall call(21, y);
    call.run(pile_);
    for (int node = 11; node <= 21; ++node) {  // z from 240 >= zr
      ASSERT_GE(depth(node), ref.zr());
      EXPECT_NEAR(-call.pn(node) / ref.pu(depth(node)), CYCLIC_SP, 1e-13) << y << " " << node;
    }
  }
}

TEST_F(SoftClay, FirstIterationGivesTheSmallDeflectionModulus) {
  // No e50 given and c = 3 psi (432 psf, below 500 psf): e50 = 0.02 (single precision).
  one_layer(1, 3.0, 3.0, 0.02, 0.0);
  PyCall call(21, 0.0, -1.0);
  call.run(pile_);
  const SoftClayRef ref{3.0, 0.02, double(0.02f), 0.5, 24.0};
  EXPECT_EQ(call.es(1), -1.0);  // at the ground line: the caller's value
  for (int node = 2; node <= 21; ++node) {
    EXPECT_NEAR(call.es(node), ref.es0(depth(node)), 1e-12 * ref.es0(depth(node))) << node;
    EXPECT_EQ(call.pn(node), 0.0);
  }
}

TEST_F(SoftClay, DefaultStrainByTheCohesionBound) {
  struct Case {
    double c, e50;
  };
  // 500 psf is 3.4722222 psi, just below the bound 3.472222328186035; the
  // defaults are single-precision values.
  const Case cases[] = {
      {500.0 / 144.0, 0.02f}, {501.0 / 144.0, 0.01f}, {1000.0 / 144.0, 0.01f}, {1500.0 / 144.0, 0.005f}};
  for (const Case& c : cases) {
    one_layer(1, c.c, c.c, 0.02, 0.0);
    PyCall call(21, 0.0);
    call.run(pile_);
    const SoftClayRef ref{c.c, 0.02, c.e50, 0.5, 24.0};
    EXPECT_NEAR(call.es(5), ref.es0(depth(5)), 1e-12 * ref.es0(depth(5))) << c.c;
  }
}

TEST_F(SoftClay, InitialStraightLineGoverns) {
  // A very small k: p = k z y, and ESN = k z PFAC / YFAC from DEFMIN on.
  const double k = 1.0e-4;
  one_layer(14, 3.0, 3.0, 0.02, 0.01, 0.5, k);
  PILTAB.PFAC(1) = 2.0;
  PILTAB.YFAC(1) = 0.5;
  for (const double y : {1.0e-3, 0.5, 5.0}) {
    PyCall call(21, y);
    call.run(pile_);
    for (const int node : {2, 9, 21}) {
      const double kz = k * depth(node);
      EXPECT_NEAR(call.es(node), kz * 2.0 / 0.5, 1e-12 * kz) << y << " " << node;
      EXPECT_NEAR(call.pn(node), -kz * y * 2.0, 1e-12 * kz * y) << y << " " << node;
    }
  }
  // Below DEFMIN the modulus is k z without multipliers.
  PyCall call(21, 0.0);
  call.run(pile_);
  EXPECT_NEAR(call.es(9), k * depth(9), 1e-15);
}

TEST_F(SoftClay, DefaultSubgradeModulusOfTheInitialLine) {
  struct Case {
    double c;
    int istatc;
    double k;
  };
  // Classes of 1000 psf (6.94444 psi): static 250/500/1000/2000, cyclic 100/200/400/800.
  const Case cases[] = {{3.0, 1, 250.0}, {3.0, 0, 100.0}, {8.0, 1, 500.0}, {20.0, 0, 400.0},
                        {40.0, 1, 2000.0}};
  for (const Case& c : cases) {
    one_layer(14, c.c, c.c, 0.02, 0.01, 0.5, 0.0);
    CURCTL.CTL.ISTATC = c.istatc;
    PyCall call(21, 0.0);
    call.run(pile_);
    EXPECT_DOUBLE_EQ(call.es(9), c.k * depth(9)) << c.c << " " << c.istatc;
  }
}

// ---- whole curves ----

class SoftClayWholeCurve : public SoftClay {
 protected:
  void SetUp() override {
    SoftClay::SetUp();
    UNITLBL(1, 0);  // English labels, pounds
    RUNCTL.IPYPRT = 1;
    PYWHL.IPYWHL = 1;
    one_layer(1, 3.0, 3.0, 0.02, 0.01);
    // Only node 6 (X = 120) generated, as the printing of a request does.
    for (int L = 1; L <= MXLAYS; ++L) NODTAB.NDLAYF(1, L) = NODTAB.NDLAYL(1, L) = 0;
    NODTAB.NDLAYF(1, 1) = NODTAB.NDLAYL(1, 1) = 6;
  }
  void TearDown() override {
    close_all_units();
    SoftClay::TearDown();
  }
  void print() {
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

// z = 120 in = 10 ft, D = 24 in, c = 3 psi = 432 psf, gamma' = 0.02 pci = 34.56 pcf:
// pu = (3 + 0.8 + 2.5) 3 x 24 = 453.6 lb/in; y50 = 0.6 in, y8 = 4.8 in.
TEST_F(SoftClayWholeCurve, HeaderAndDefaultPoints) {
  print();
  const std::vector<std::string> head = {
      "",
      "         DEPTH BELOW GS      DIAM         C         GAMMA         E50",
      "               FT             IN       LBS/FT**2    LBS/FT**3",
      "             10.00          24.000    0.4320E+03   0.3456E+02   0.1000E-01",
      "             EQ. DEPTH =   10.00 FT",
      "",
      std::string(37, ' ') + "Y,IN" + std::string(13, ' ') + "P,LBS/IN",
  };
  ASSERT_EQ(echo_.size(), head.size() + 17);
  for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(echo_[k], head[k]) << k;
  const auto point = [](const char* y, const char* p) {
    return std::string(21, ' ') + test::pad("", 20 - std::string(y).size()) + y +
           test::pad("", 20 - std::string(p).size()) + p + " ";
  };
  EXPECT_EQ(echo_[head.size()], point("0.00000", "0.00000"));        // point 1: y = 0
  EXPECT_EQ(echo_[head.size() + 12], point("2.40000", "360.023"));   // 0.5 y8: 0.5 pu 4^(1/3) = 360.0226
  EXPECT_EQ(echo_[head.size() + 15], point("4.80000", "453.600"));   // y8: pu
  EXPECT_EQ(echo_[head.size() + 16], point("5.76000", "453.600"));   // 1.2 y8

  // Plot file: X, then the 17 points (1P,2(1X,E15.8)).
  ASSERT_EQ(plot_.size(), 18u);
  EXPECT_EQ(plot_[0], (ListRecord() << 120.0).text());
  EXPECT_EQ(plot_[1], "  0.00000000E+00  0.00000000E+00");
  EXPECT_EQ(plot_[16].substr(0, 17), "  4.80000000E+00 ");
  EXPECT_NEAR(std::stod(plot_[16].substr(17)), 453.6, 1e-5);
}

TEST_F(SoftClayWholeCurve, RequestedPointsWarnBelowTheSmallestDeflection) {
  PYREQ.NPYREQ = 1;
  PYREQ.PRNDEF(1) = 2;
  PYREQ.PRDEF(1, 1) = 0.6;
  PYREQ.PRDEF(1, 2) = 0.0;
  PYWHL.NPYPTS = 2;
  PYWHL.IPYREQ = 1;
  print();
  ASSERT_EQ(echo_.size(), 7u + 2u + 4u);
  const SoftClayRef ref{3.0, 0.02, 0.01, 0.5, 24.0};
  EXPECT_EQ(echo_[8], std::string(21, ' ') + "             0.00000             0.00000 ");
  EXPECT_EQ(echo_[9], "");
  EXPECT_EQ(echo_[10], std::string(29, ' ') + "**** WARNING ****");
  EXPECT_EQ(echo_[11], "     DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM");
  const std::string lead = "     USED A SOIL MODULUS OF ";
  ASSERT_EQ(echo_[12].substr(0, lead.size()), lead);
  EXPECT_NEAR(std::stod(echo_[12].substr(lead.size())), ref.es0(120.0), 1e-4 * ref.es0(120.0));
  // Point 1 at y50: p = 0.5 pu = 226.8.
  EXPECT_EQ(echo_[7], std::string(21, ' ') + "             0.60000             226.800 ");
}

TEST_F(SoftClayWholeCurve, StoredForTheExport) {
  PYWHL.IPYSTO = 1;
  RUNCTL.IPYPRT = 1;
  PILTAB.YFAC(1) = 2.0;
  PILTAB.PFAC(1) = 0.5;
  ASSERT_EQ(open_unit(unit::ECHO, dir_.file("echo")), 0);
  PyCall call(21);
  call.run(pile_);
  close_all_units();
  EXPECT_TRUE(test::read_lines(dir_.file("echo")).empty());
  EXPECT_EQ(PYWHL.PYVIS, 1);
  EXPECT_EQ(PYWHL.PYBLW, 1);
  EXPECT_EQ(PYWHL.PYZSTO, 120.0);
  const SoftClayRef ref{3.0, 0.02, 0.01, 0.5, 24.0};
  // Point 13 at 0.5 y8 = 4 y50, stored with the multipliers: (2 y, 0.5 p).
  EXPECT_DOUBLE_EQ(PYWHL.PYSTOY(13), 2.0 * 2.4);
  EXPECT_NEAR(PYWHL.PYSTOP(13), 0.5 * ref.p(120.0, 2.4), 1e-7 * 180.0);
  EXPECT_EQ(PYWHL.PYSTOY(1), 0.0);
  EXPECT_EQ(PYWHL.PYSTOP(1), 0.0);
}

}  // namespace
}  // namespace korva
