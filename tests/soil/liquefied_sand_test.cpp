// Liquefied sand criterion through the generation of one pile. Expected values
// from an independent evaluation written here: zm (m) the depth in the first
// layer, gamma' z / 10 kPa below it; C = 2.85 (zm + 1)^-0.41, B = 2.80 (zm + 1)^0.11,
// A = 3.0E-7 (zm + 1)^6.05; Pd = Dm / 0.3 below 0.3 m, else 3.81 ln Dm + 5.6;
// p = min(pu, Pd min(A (B y_mm)^C, 15, p150)), pu = Pd min(p150, 15, p500), and
// in English units y in inches converted to mm and p times 5.7143 (kN/m to lb/in).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// The decimal constants as the criterion holds them: single precision, widened.
const double C0 = 2.85f, C_EXP = -0.41f, B0 = 2.80f, B_EXP = 0.11f, A0 = 3.0e-7f, A_EXP = 6.05f;
const double D_REF = 0.3f, INCH_M = 0.0254f, INCH_MM = 25.4f, KNM_LBIN = 5.7143f;

struct LiqRef {
  bool english;
  double zm, D;  // zm in metres, D in the run's units
  double C() const { return C0 * std::pow(zm + 1.0, C_EXP); }
  double B() const { return B0 * std::pow(zm + 1.0, B_EXP); }
  double A() const { return A0 * std::pow(zm + 1.0, A_EXP); }
  double Dm() const { return english ? INCH_M * D : D; }
  double Pd() const { return Dm() < D_REF ? Dm() / D_REF : 3.81 * std::log(Dm()) + 5.6; }
  double ref(double y_mm) const { return A() * std::pow(B() * y_mm, C()); }
  double scale() const { return english ? KNM_LBIN : 1.0; }
  double pu() const { return scale() * Pd() * std::min({ref(150.0), 15.0, ref(500.0 * Dm())}); }
  double p(double y) const {
    const double y_mm = english ? INCH_MM * y : 1000.0 * y;
    return std::min(pu(), scale() * Pd() * std::min({ref(y_mm), 15.0, ref(150.0)}));
  }
};

class LiquefiedSand : public test::PyTest {
 protected:
  void TearDown() override {
    RUNCTL.IPYPRT = 0;  // run controls that a case changed
    RUNCTL.IUNITS = 1;
    test::PyTest::TearDown();
  }
  // SI: the pile of 20 increments of 1 m, D = 0.6 m; liquefied sand 0..10 m and
  // 10..20 m, gamma' = 8 kN/m3.
  void si(double D = 0.6) {
    RUNCTL.IUNITS = 2;
    pile_.h = 1.0;
    pile_.D = D;
    test::set_profile({test::uniform_layer(11, 0.0, 10.0, 8.0, 1.0, 0.0),
                       test::uniform_layer(11, 10.0, 20.0, 8.0, 1.0, 0.0)});
    test::place_pile(pile_);
  }
  // English: one layer 0..600 in, D = 24 in, gamma' = 0.05 pci.
  void english() {
    RUNCTL.IUNITS = 1;
    pile_ = PileLayout{};
    test::set_profile({test::uniform_layer(11, 0.0, 600.0, 0.05, 1.0, 0.0)});
    test::place_pile(pile_);
  }
  PileLayout pile_;
};

TEST_F(LiquefiedSand, CurveAgreesWithAnIndependentEvaluation) {
  si();
  for (const double y : {0.001, 0.01, 0.05, 0.2, 1.0}) {
    PyCall call(21, y);
    call.run(pile_);
    ASSERT_EQ(call.status, 0);
    struct Node {
      int node;
      double zm;
    };
    // Nodes 3, 8 of layer 1 (zm = z); 12, 20 of layer 2 (zm = 8 z / 10).
    for (const Node n : {Node{3, 2.0}, Node{8, 7.0}, Node{12, 8.0 * 11.0 / 10.0},
                         Node{20, 8.0 * 19.0 / 10.0}}) {
      const LiqRef ref{false, n.zm, 0.6};
      const double p = ref.p(y);
      EXPECT_NEAR(-call.pn(n.node), p, 1e-6 * p) << "y " << y << " node " << n.node;
      EXPECT_NEAR(call.es(n.node), p / y, 1e-6 * p / y) << "y " << y << " node " << n.node;
    }
  }
  english();
  PILTAB.PFAC(1) = 3.0;
  PILTAB.YFAC(1) = 2.0;
  for (const double yn : {0.02, 0.4, 4.0}) {
    PyCall call(21, yn);
    call.run(pile_);
    for (const int node : {2, 9, 21}) {
      const double z = (node - 1) * 24.0;
      const LiqRef ref{true, INCH_M * z, 24.0};
      const double y = yn / 2.0;  // the deflection through the y-multiplier
      const double pf = 3.0 * ref.p(y);
      EXPECT_NEAR(-call.pn(node), pf, 1e-6 * pf) << "y " << yn << " node " << node;
      EXPECT_NEAR(call.es(node), pf / y / 2.0, 1e-6 * pf / y) << "y " << yn << " node " << node;
    }
  }
}

// Where the soil moves, the curve is read at the deflection relative to the
// soil through the y-multiplier, (y - s) / YFAC, as it is read at y / YFAC
// where the soil is still: the same modulus at the same y - s, whatever
// part of it the soil's movement is.
TEST_F(LiquefiedSand, MovingSoilReadsTheRelativeDeflectionThroughTheYMultiplier) {
  english();
  PILTAB.PFAC(1) = 3.0;
  PILTAB.YFAC(1) = 2.0;
  for (const double r : {0.02, 0.4, -4.0}) {
    PyCall still(21, r);
    still.run(pile_);
    PILTAB.NSMPT(1) = 2;
    PyCall moving(21, r + 0.5);
    std::fill(moving.SMN1.begin(), moving.SMN1.end(), 0.5);
    moving.run(pile_);
    PILTAB.NSMPT(1) = 0;
    for (const int node : {2, 9, 21}) {
      const double z = (node - 1) * 24.0;
      const LiqRef ref{true, INCH_M * z, 24.0};
      const double pf = 3.0 * ref.p(std::fabs(r) / 2.0);
      EXPECT_NEAR(still.es(node), pf / std::fabs(r), 1e-6 * pf / std::fabs(r)) << r << " node " << node;
      EXPECT_NEAR(moving.es(node), still.es(node), 1e-12 * still.es(node)) << r << " node " << node;
    }
  }
}

TEST_F(LiquefiedSand, DiameterFactorAtTheReferenceDiameter) {
  struct Case {
    double D, Pd, tol;
  };
  const Case cases[] = {
      {0.3, 0.3 / 0.30000001192092896, 1e-12},      // just below the single-precision 0.3
      {0.30000001192092896, 1.0129, 1e-4},           // the logarithmic branch
      {0.15, 0.5, 1e-7},
      {1.0, 5.6, 1e-6},
  };
  for (const Case& c : cases) {
    si(c.D);
    const double y = 0.001;  // on the power law, below every bound
    PyCall call(21, y);
    call.run(pile_);
    const LiqRef ref{false, 4.0, c.D};
    const double pa = ref.ref(1000.0 * y);
    ASSERT_LT(pa, 15.0);
    EXPECT_NEAR(-call.pn(5) / pa, c.Pd, c.tol) << c.D;
  }
  EXPECT_NEAR(0.3 / 0.30000001192092896, 0.99999996, 1e-8);
}

TEST_F(LiquefiedSand, ZeroDeflectionAndLargeDeflection) {
  si();
  PyCall zero(21, 0.0, 777.0);
  zero.run(pile_);
  for (int node = 1; node <= 21; ++node) {
    EXPECT_EQ(zero.es(node), 0.0) << node;
    EXPECT_EQ(zero.pn(node), 0.0) << node;
  }
  // Far beyond the bounds the reaction holds and the modulus falls as 1 / y.
  PyCall one(21, 2.0), two(21, 4.0);
  one.run(pile_);
  two.run(pile_);
  EXPECT_DOUBLE_EQ(one.pn(6), two.pn(6));
  EXPECT_NEAR(one.es(6), 2.0 * two.es(6), 1e-12 * one.es(6));
}

TEST_F(LiquefiedSand, LayerResistanceByTrapezoids) {
  si();
  PyCall call(21, 0.0);
  call.run(pile_);
  // Layer 1: nodes 1..10 (X = 0..9); node 1 at the ground line skipped, node 2
  // the first evaluated (previous pu 0 at the start: h (0 + pu2) / 2), the last
  // (X = 9) adds (10 - 9) pu10.
  const auto pu = [](int node) { return LiqRef{false, double(node - 1), 0.6}.pu(); };
  double sum = 0.5 * pu(2);
  for (int n = 3; n <= 10; ++n) sum += 0.5 * (pu(n - 1) + pu(n));
  sum += pu(10);
  EXPECT_NEAR(PYLAY.LAYRES(1, 1), sum, 1e-6 * sum);
}

TEST_F(LiquefiedSand, WholeCurveHeaderAndPoints) {
  test::TempDir dir;
  UNITLBL(1, 0);
  RUNCTL.IPYPRT = 1;
  PYWHL.IPYWHL = 1;
  english();
  for (int L = 1; L <= MXLAYS; ++L) NODTAB.NDLAYF(1, L) = NODTAB.NDLAYL(1, L) = 0;
  NODTAB.NDLAYF(1, 1) = NODTAB.NDLAYL(1, 1) = 6;  // X = 120 in = 10 ft
  ASSERT_EQ(open_unit(unit::ECHO, dir.file("echo")), 0);
  ASSERT_EQ(open_unit(unit::PLOT, dir.file("plot")), 0);
  PyCall call(21);
  call.run(pile_);
  close_all_units();
  ASSERT_EQ(call.status, 0);
  const auto echo = test::read_lines(dir.file("echo"));
  const auto plot = test::read_lines(dir.file("plot"));
  const auto sp = [](int n) { return std::string(std::size_t(n), ' '); };
  const LiqRef ref{true, INCH_M * 120.0, 24.0};
  char pu[16];
  std::snprintf(pu, sizeof pu, "%12.3f", ref.pu());
  const std::vector<std::string> head = {
      "",
      sp(9) + "Depth below ground surface       = " + sp(6) + "10.000 FT",
      sp(9) + "Diameter                         = " + sp(6) + "24.000 IN",
      sp(9) + "Gamma Avg                        = " + sp(4) + "86.40000 LBS/FT**3",
      sp(9) + "Pu                               = " + pu + " LBS/IN",
      sp(26) + "         y, IN            p, LBS/IN",
      sp(30) + "------------       -------------",
  };
  ASSERT_EQ(echo.size(), head.size() + 17);
  for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(echo[k], head[k]) << k;
  // Echo points: 27 blanks, y in a field of 14, p in a field of 20.
  EXPECT_EQ(echo[head.size()].size(), 27u + 14u + 20u + 1u);
  EXPECT_EQ(echo[head.size()].substr(0, 27), sp(27));
  ASSERT_EQ(plot.size(), 18u);
  EXPECT_EQ(plot[0], (ListRecord() << 120.0).text());
  // Point 16 at ylim (m) in inches; (7X,1P,2E20.8).
  const double ylim = std::min(150.0, std::pow(15.0 / ref.A(), 1.0 / ref.C()) / ref.B()) / 1000.0;
  const double y16 = ylim * 1000.0 / INCH_MM;
  const std::string& rec = plot[16];
  ASSERT_EQ(rec.size(), 47u);
  EXPECT_EQ(rec.substr(0, 7), sp(7));
  EXPECT_NEAR(std::stod(rec.substr(7, 20)), y16, 1e-6 * y16);
  EXPECT_NEAR(std::stod(rec.substr(27, 20)), ref.p(y16), 1e-6 * ref.p(y16));
}

}  // namespace
}  // namespace korva
