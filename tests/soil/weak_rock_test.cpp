// Weak rock criterion through the generation of one pile. Expected values from
// an independent evaluation written here: alpha_r = 1 - RQD / 150, s = qur / 2,
// xr the depth into the layer, pur = alpha_r qur D (1 + 1.4 xr / D) and
// Kir = Er (100 + 400 xr / 3D) down to xr = 3 D, below 5.2 alpha_r qur D and
// 500 Er; yrm = krm D, yA = (pur / (2 yrm^(1/4) Kir))^(4/3); p = Kir y below yA,
// else min(pur, 0.5 pur (y / yrm)^(1/4)). Units: inches and pounds.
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

struct RockRef {
  double qur, rqd, er, krm, D;
  double alpha() const { return 1.0 - rqd / 150.0; }
  double pur(double xr) const {
    if (xr <= 3.0 * D) return alpha() * qur * D * (1.0 + 1.4 * xr / D);
    return 5.2 * alpha() * qur * D;
  }
  double kir(double xr) const { return xr <= 3.0 * D ? er * (100.0 + 400.0 * xr / (3.0 * D)) : 500.0 * er; }
  double ya(double xr) const {
    return std::pow(pur(xr) / (2.0 * std::pow(krm * D, 0.25) * kir(xr)), 4.0 / 3.0);
  }
  double p(double xr, double y) const {
    if (y < ya(xr)) return kir(xr) * y;
    return std::min(pur(xr), 0.5 * pur(xr) * std::pow(y / (krm * D), 0.25));
  }
};

class WeakRock : public test::PyTest {
 protected:
  void TearDown() override {
    RUNCTL.IPYPRT = 0;  // run controls that a case changed
    RUNCTL.IUNITS = 1;
    test::PyTest::TearDown();
  }
  static test::SoilLayer rock(double top, double bottom, double qur, double rqd = 60.0) {
    test::SoilLayer l = test::uniform_layer(9, top, bottom, 0.05, qur, 0.0);
    l.j[0] = l.j[1] = rqd;  // the RQD curve
    l.er[0] = l.er[1] = 1.0e5;
    l.e50[0] = l.e50[1] = 0.0005;  // krm
    return l;
  }
  void layers(const std::vector<test::SoilLayer>& ls) {
    test::set_profile(ls);
    test::place_pile(pile_);
  }
  PileLayout pile_;  // D = 24, nodes every 24 in, ground line at the head
};

TEST_F(WeakRock, CurveAgreesWithAnIndependentEvaluation) {
  for (const double rqd : {60.0, 100.0}) {
    layers({rock(0.0, 600.0, 1000.0, rqd)});
    const RockRef ref{1000.0, rqd, 1.0e5, 0.0005, 24.0};
    for (const int istatc : {1, 0}) {  // the same curve for both
      CURCTL.CTL.ISTATC = istatc;
      for (const double y : {0.0001, 0.001, 0.01, 0.1, 0.5}) {
        PyCall call(21, y);
        call.run(pile_);
        ASSERT_EQ(call.status, 0);
        for (const int node : {2, 3, 5, 21}) {
          const double xr = (node - 1) * 24.0;
          const double p = ref.p(xr, y);
          EXPECT_NEAR(-call.pn(node), p, 1e-6 * p) << "rqd " << rqd << " y " << y << " node " << node;
          const double es = y < ref.ya(xr) ? ref.kir(xr) : p / y;
          EXPECT_NEAR(call.es(node), es, 1e-6 * es) << "rqd " << rqd << " y " << y << " node " << node;
        }
      }
    }
  }
}

TEST_F(WeakRock, EdgeCases) {
  const RockRef ref{1000.0, 60.0, 1.0e5, 0.0005, 24.0};
  layers({rock(0.0, 600.0, 1000.0)});
  PILTAB.PFAC(1) = 2.0;
  PILTAB.YFAC(1) = 0.5;
  {
    // First iteration: y = 0 lies on the initial line, ESN = Kir without multipliers.
    PyCall call(21, 0.0);
    call.run(pile_);
    EXPECT_NEAR(call.es(2), ref.kir(24.0), 1e-6 * ref.kir(24.0));
    EXPECT_EQ(call.pn(2), 0.0);
    EXPECT_EQ(call.es(1), 0.0);  // at the ground line
  }
  {
    // Beyond 16 yrm: pur with the multipliers; node 4 at xr just past 3 D
    // where both forms give 5.2 alpha_r qur D and 500 Er.
    PyCall call(21, 1.0);
    call.run(pile_);
    EXPECT_NEAR(-call.pn(4), 2.0 * 5.2 * 0.6 * 1000.0 * 24.0, 1e-6 * 150000.0);
    EXPECT_NEAR(-call.pn(4), 2.0 * 0.6 * 1000.0 * 24.0 * (1.0 + 1.4 * 3.0), 1e-6 * 150000.0);
    EXPECT_NEAR(call.es(4), 2.0 * ref.pur(72.0) / 1.0 / 0.5, 1e-6 * 300000.0);
  }
}

TEST_F(WeakRock, DepthIntoTheRockStartsAgainInEachLayerAndLayerResistance) {
  layers({rock(0.0, 120.0, 1000.0), rock(120.0, 600.0, 1000.0)});
  const RockRef ref{1000.0, 60.0, 1.0e5, 0.0005, 24.0};
  PyCall call(21, 1.0);  // beyond 16 yrm: p = pur
  call.run(pile_);
  ASSERT_EQ(call.status, 0);
  EXPECT_NEAR(-call.pn(6), ref.pur(0.0), 1e-6 * ref.pur(0.0));    // X = 120: top of layer 2
  EXPECT_NEAR(-call.pn(7), ref.pur(24.0), 1e-6 * ref.pur(24.0));  // same as node 2
  EXPECT_NEAR(-call.pn(2), ref.pur(24.0), 1e-6 * ref.pur(24.0));
  // Layer 1: nodes 2..5 after the first (node 1 at the ground line), each h pur,
  // and the last also (120 - 96) pur.
  const double sum1 = 24.0 * (ref.pur(24.0) + ref.pur(48.0) + ref.pur(72.0) + ref.pur(96.0)) +
                      24.0 * ref.pur(96.0);
  EXPECT_NEAR(PYLAY.LAYRES(1, 1), sum1, 1e-6 * sum1);
}

TEST_F(WeakRock, ZeroStrengthSetsStatus21) {
  test::TempDir dir;
  ASSERT_EQ(open_unit(unit::ECHO, dir.file("echo")), 0);
  ASSERT_EQ(open_unit(unit::RUNTIME, dir.file("runtime")), 0);
  layers({rock(0.0, 120.0, 1000.0), rock(120.0, 600.0, 0.0)});
  PyCall call(21, 0.01, 777.0);
  call.run(pile_);
  // The warning is the pile's: nothing is written until the caller writes it.
  EXPECT_EQ(test::read_file(dir.file("echo")), "");
  write_soil_warnings(call.warn);
  close_all_units();
  EXPECT_EQ(call.status, 21);
  EXPECT_GT(call.es(3), 0.0);      // layer 1 evaluated
  EXPECT_NE(call.es(3), 777.0);
  EXPECT_EQ(call.es(8), 777.0);    // layer 2 beyond the failing node untouched
  EXPECT_EQ(call.es(7), 0.0);      // the first node without strength (X = 144), cleared
  const std::vector<std::string> want = {
      "",
      "       --------------------WARNING----------------------",
      "       THE UNIAXIAL COMPRESION STRENGTH IS 0 FOR WEAK ROCK ",
      "       ACCORDING TO THE INPUT DATA.",
      "       PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.",
  };
  EXPECT_EQ(test::read_lines(dir.file("echo")), want);
  EXPECT_EQ(test::read_lines(dir.file("runtime")), want);
}

TEST_F(WeakRock, WholeCurveHeaderAndPoints) {
  test::TempDir dir;
  UNITLBL(1, 0);
  RUNCTL.IPYPRT = 1;
  PYWHL.IPYWHL = 1;
  layers({rock(0.0, 600.0, 1000.0)});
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
  // s = 500 psi, pur = 5.2 x 0.6 x 1000 x 24 = 74880, gamma 0.05 pci = 86.4 pcf, krm 0.0005.
  const std::vector<std::string> head = {
      "",
      "",
      sp(14) + "DEPTH" + sp(5) + "DIAM" + sp(7) + "C" + sp(8) + " PU " + sp(3) + "GAMMA AVG" + sp(6) +
          "KRM",
      sp(16) + "FT" + sp(7) + "IN" + sp(4) + "LBS/IN**2 LBS/IN    LBS/FT**3",
      sp(15) + "10.00" + sp(4) + "24.000" + sp(2) + "0.50E+03" + sp(2) + "0.75E+05" + sp(2) +
          "0.86E+02" + sp(3) + "0.500E-03",
      sp(37) + "Y" + sp(19) + "P",
      sp(37) + "IN" + sp(16) + "LBS/IN",
  };
  ASSERT_EQ(echo.size(), head.size() + 17);
  for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(echo[k], head[k]) << k;
  // Point 17 at 20 yrm = 0.24 in: pur.
  EXPECT_EQ(echo[head.size() + 16], sp(21) + sp(11) + "0.240E+00" + sp(11) + "0.749E+05");
  ASSERT_EQ(plot.size(), 18u);
  EXPECT_EQ(plot[0], (ListRecord() << 120.0).text());
  EXPECT_EQ(plot[17].substr(0, 17), "   2.40000000E-01");
  EXPECT_NEAR(std::stod(plot[17].substr(17)), 74880.0, 1e-6 * 74880.0);
  // Point 1 is yA, not 0.
  const RockRef ref{1000.0, 60.0, 1.0e5, 0.0005, 24.0};
  EXPECT_NEAR(std::stod(plot[1].substr(0, 17)), ref.ya(120.0), 1e-6 * ref.ya(120.0));
}

}  // namespace
}  // namespace korva
