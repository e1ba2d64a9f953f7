// Elastic subgrade and vuggy limestone criteria through the generation of one
// pile. Expected values from the curves evaluated here by hand:
// elastic subgrade p = D ES y up to D ST at ST / ES; vuggy limestone, su = qu / 2,
// p = 2000 su y to 0.0004 D (0.8 D su), then 100 su per unit deflection up to
// D su at 0.0024 D, then 3.38 D gamma'. Units: inches and pounds.
#include <gtest/gtest.h>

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

const double Y1_SP = 0.00039999998989515007;  // 0.0004 in single precision
const double RESIDUAL_SP = 3.380000114440918;  // 3.38 in single precision

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class DepthlessCurves : public test::PyTest {
 protected:
  void TearDown() override {
    RUNCTL.IPYPRT = 0;  // run controls that a case changed
    RUNCTL.IUNITS = 1;
    test::PyTest::TearDown();
  }
  // One layer 0..600 in of the code, the pile of 20 increments of 24 in, D = 24 in.
  void one_layer(int code, double coh, double k, double gam = 0.05) {
    test::SoilLayer l = test::uniform_layer(code, 0.0, 600.0, gam, coh, 0.0);
    l.k[0] = l.k[1] = k;
    test::set_profile({l});
    test::place_pile(pile_);
  }
  PileLayout pile_;
};

// ---- elastic subgrade ----

TEST_F(DepthlessCurves, ElasticSubgradeLineAndLimit) {
  // ST = 2 psi, ES = 100 pci, D = 24: kb = 2400, pmax = 48, yel = 0.02.
  struct Case {
    const char* what;
    double st, es, y, p;
  };
  const Case cases[] = {
      {"on the line", 2.0, 100.0, 0.01, 24.0},
      {"just below the limit deflection", 2.0, 100.0, 0.02 * (1.0 - 1e-9), 48.0 * (1.0 - 1e-9)},
      {"at the limit deflection: pmax", 2.0, 100.0, 0.02, 48.0},
      {"beyond: pmax", 2.0, 100.0, 0.5, 48.0},
      {"no stress limit: no bound", 0.0, 100.0, 10.0, 24000.0},
      {"no modulus: no reaction", 2.0, 0.0, 0.3, 0.0},
  };
  for (const Case& c : cases) {
    one_layer(12, c.st, c.es);
    PyCall call(21, c.y);
    call.run(pile_);
    ASSERT_EQ(call.status, 0) << c.what;
    for (const int node : {2, 9, 21}) {  // the same at every depth
      EXPECT_NEAR(-call.pn(node), c.p, 1e-12 * 24000.0) << c.what << " node " << node;
      EXPECT_NEAR(call.es(node), c.p / c.y, 1e-9 * 2400.0) << c.what << " node " << node;
    }
  }
}

TEST_F(DepthlessCurves, ElasticSubgradeModulusNearZeroDeflection) {
  one_layer(12, 2.0, 100.0);
  PILTAB.PFAC(1) = 2.0;
  PILTAB.YFAC(1) = 0.5;
  struct Case {
    double y, es, pn;
  };
  const Case cases[] = {
      {0.0, 2400.0 / 0.5, 0.0},                       // kb / YFAC, without the p-multiplier
      {1.0e-20, 2400.0 * 2.0 / 0.5, -2400.0e-20 * 2.0},  // the general rule, however small y
      {0.001, 2400.0 * 2.0 / 0.5, -2.4 * 2.0},
  };
  for (const Case& c : cases) {
    PyCall call(21, c.y);
    call.run(pile_);
    EXPECT_NEAR(call.es(5), c.es, 1e-12 * c.es) << c.y;
    EXPECT_NEAR(call.pn(5), c.pn, 1e-12 * std::fabs(c.pn)) << c.y;
  }
}

// ---- vuggy limestone ----

TEST_F(DepthlessCurves, VuggyLimestoneBranches) {
  // qu = 4 psi (su = 2), gamma' = 0.05 pci, D = 24: Esi = 4000, y1 = 0.0096,
  // p1 = 0.8 D su = 38.4, y2 = 0.0576, D su = 48, residual 3.38 x 24 x 0.05.
  one_layer(6, 4.0, 0.0);
  const double D = 24.0, su = 2.0;
  const double y1 = Y1_SP * D, y2 = 0.0024 * D;
  const double pr = RESIDUAL_SP * D * 0.05;
  struct Case {
    const char* what;
    double y, p, tol;
  };
  const Case cases[] = {
      {"initial line", 0.005, 2000.0 * su * 0.005, 1e-12},
      {"at y1: 0.8 D su", y1, 0.8 * D * su, 1e-7},
      {"half way to y2", (y1 + y2) / 2.0, 0.9 * D * su, 1e-6},
      {"just below y2: D su", y2 * (1.0 - 1e-6), D * su, 1e-6},
      {"beyond y2: residual", y2 * (1.0 + 1e-6), pr, 1e-12},
      {"far beyond: residual", 3.0, pr, 1e-12},
  };
  for (const Case& c : cases) {
    PyCall call(21, c.y);
    call.run(pile_);
    ASSERT_EQ(call.status, 0);
    for (const int node : {3, 21}) {
      EXPECT_NEAR(-call.pn(node), c.p, c.tol * c.p) << c.what << " node " << node;
      EXPECT_NEAR(call.es(node), c.p / c.y, c.tol * c.p / c.y) << c.what;
    }
  }
  // At y = 0 the initial modulus 2000 su / YFAC.
  PILTAB.PFAC(1) = 3.0;
  PILTAB.YFAC(1) = 0.5;
  PyCall call(21, 0.0);
  call.run(pile_);
  EXPECT_DOUBLE_EQ(call.es(7), 2000.0 * su / 0.5);
  EXPECT_EQ(call.pn(7), 0.0);
}

TEST_F(DepthlessCurves, VuggyLimestoneWithoutStrengthStaysFinite) {
  one_layer(6, 0.0, 0.0);
  for (const double y : {0.0, 0.01, 0.05, 1.0}) {
    PyCall call(21, y);
    call.run(pile_);
    EXPECT_TRUE(std::isfinite(call.es(5))) << y;
    EXPECT_TRUE(std::isfinite(call.pn(5))) << y;
  }
  PyCall call(21, 1.0);
  call.run(pile_);
  EXPECT_NEAR(-call.pn(5), RESIDUAL_SP * 24.0 * 0.05, 1e-12);
}

// ---- both ----

TEST_F(DepthlessCurves, AboveTheGroundLineAndLayerResistance) {
  pile_.ground = 60.0;  // nodes 1..3 (X = 0, 24, 48) above the ground line
  for (const int code : {6, 12}) {
    one_layer(code, 4.0, 100.0);
    PYLAY.LAYRES(1, 1) = 55.0;
    PyCall call(21, 0.01, 777.0);
    call.run(pile_);
    ASSERT_EQ(call.status, 0);
    for (const int node : {1, 2, 3}) {
      EXPECT_EQ(call.es(node), 0.0) << code << " " << node;
      EXPECT_EQ(call.pn(node), 0.0) << code << " " << node;
    }
    EXPECT_GT(call.es(4), 0.0) << code;
    EXPECT_EQ(PYLAY.LAYRES(1, 1), 0.0) << code;
  }
}

TEST_F(DepthlessCurves, LookupBeyondTheProfileStops) {
  for (const int code : {6, 12}) {
    one_layer(code, 4.0, 100.0);
    SOILPRF.LAYBOT(1) = 1000.0;  // nodes beyond the cohesion curve's last point
    SOILPRF.PRFDEP(2) = SOILPRF.GAMDEP(2) = 300.0;
    SOILPRF.PRFBOT = SOILPRF.GAMBOT = 300.0;
    test::place_pile(pile_);
    PyCall call(21, 0.01, 777.0);
    call.run(pile_);
    EXPECT_NE(call.status, 0) << code;
    EXPECT_EQ(call.es(14), 0.0) << code;    // X = 312: cleared before the lookup that failed
    EXPECT_EQ(call.es(15), 777.0) << code;  // the rest untouched
  }
}

TEST_F(DepthlessCurves, StoredCurveKindIsSix) {
  RUNCTL.IPYPRT = 1;
  PYWHL.IPYWHL = 1;
  PYWHL.IPYSTO = 1;
  for (const int code : {6, 12}) {
    one_layer(code, 4.0, 100.0);
    for (int L = 1; L <= MXLAYS; ++L) NODTAB.NDLAYF(1, L) = NODTAB.NDLAYL(1, L) = 0;
    NODTAB.NDLAYF(1, 1) = NODTAB.NDLAYL(1, 1) = 6;
    PYWHL.PYVIS = 0;
    PyCall call(21);
    call.run(pile_);
    EXPECT_EQ(PYWHL.PYVIS, 6) << code;
    EXPECT_EQ(PYWHL.PYZSTO, 120.0);
  }
}

// ---- whole curves ----

class DepthlessWholeCurve : public DepthlessCurves {
 protected:
  void SetUp() override {
    DepthlessCurves::SetUp();
    UNITLBL(1, 0);  // English labels, pounds
    RUNCTL.IPYPRT = 1;
    PYWHL.IPYWHL = 1;
  }
  void TearDown() override {
    close_all_units();
    DepthlessCurves::TearDown();
  }
  // Only node 6 (X = 120 in = 10 ft) generated.
  void print(int code, double coh, double k) {
    one_layer(code, coh, k);
    for (int L = 1; L <= MXLAYS; ++L) NODTAB.NDLAYF(1, L) = NODTAB.NDLAYL(1, L) = 0;
    NODTAB.NDLAYF(1, 1) = NODTAB.NDLAYL(1, 1) = 6;
    ASSERT_EQ(open_unit(unit::ECHO, dir_.file("echo")), 0);
    ASSERT_EQ(open_unit(unit::PLOT, dir_.file("plot")), 0);
    PyCall call(21);
    call.run(pile_);
    ASSERT_EQ(call.status, 0);
    close_all_units();
    echo_ = test::read_lines(dir_.file("echo"));
    plot_ = test::read_lines(dir_.file("plot"));
  }
  static std::string point(const std::string& y, const std::string& p) {
    return std::string(21, ' ') + std::string(20 - y.size(), ' ') + y +
           std::string(20 - p.size(), ' ') + p + " ";
  }

  test::TempDir dir_;
  std::vector<std::string> echo_, plot_;
};

TEST_F(DepthlessWholeCurve, ElasticSubgradeHeaderAndPoints) {
  print(12, 2.0, 100.0);  // yel = 0.02: points every 0.002 to 0.032
  const std::vector<std::string> head = {
      "",
      std::string(10, ' ') + "DEPTH BELOW GS" + std::string(5, ' ') + "DIAM" + std::string(8, ' ') +
          "ST" + std::string(11, ' ') + "ES",
      std::string(16, ' ') + "FT" + std::string(12, ' ') + "IN" + std::string(6, ' ') +
          "LBS/IN**2" + std::string(5, ' ') + "LBS/IN**3",
      // 10X,F10.2,5X,F10.3,E11.2,3X,E11.2
      std::string(15, ' ') + "10.00" + std::string(9, ' ') + "24.000" + std::string(3, ' ') +
          "0.20E+01" + std::string(6, ' ') + "0.10E+03",
      "",
      std::string(38, ' ') + "Y" + std::string(19, ' ') + "P",
      std::string(38, ' ') + "IN" + std::string(15, ' ') + "LBS/IN",
  };
  ASSERT_EQ(echo_.size(), head.size() + 17);
  for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(rtrim(echo_[k]), head[k]) << k;
  EXPECT_EQ(echo_[head.size()], point("0.00000", "0.00000"));
  EXPECT_EQ(echo_[head.size() + 3], point("6.00000E-03", "14.4000"));  // 3 dy: on the line
  EXPECT_EQ(echo_[head.size() + 10], point("0.0200000", "48.0000"));  // yel: pmax
  EXPECT_EQ(echo_[head.size() + 16], point("0.0320000", "48.0000"));  // 1.6 yel

  ASSERT_EQ(plot_.size(), 18u);
  EXPECT_EQ(plot_[0], (ListRecord() << 120.0).text());
  EXPECT_EQ(rtrim(plot_[1]), "  0.00000000E+00   0.00000000E+00");
  EXPECT_EQ(rtrim(plot_[11]), "  2.00000000E-02   4.80000000E+01");
}

TEST_F(DepthlessWholeCurve, ElasticSubgradeWithoutLimitEndsAtOneTwentiethOfTheDiameter) {
  print(12, 0.0, 100.0);
  ASSERT_EQ(plot_.size(), 18u);
  // 16 x 0.003125 x 24 = 1.2 in, p = 2400 x 1.2 = 2880, with 0.003125 in single
  // precision (0.0031250000465661287): 1.2000000178813934 and 2880.0000429153442.
  EXPECT_EQ(rtrim(plot_[17]), "  1.20000002E+00   2.88000004E+03");
}

TEST_F(DepthlessWholeCurve, VuggyLimestoneHeaderAndPoints) {
  print(6, 4.0, 0.0);  // su = 2 psi, y2 = 0.0576: points every 0.00384
  const std::vector<std::string> head = {
      "",
      std::string(10, ' ') + "DEPTH BELOW GS" + std::string(5, ' ') + "DIAM" + std::string(8, ' ') +
          "C",
      std::string(16, ' ') + "FT" + std::string(12, ' ') + "IN" + std::string(5, ' ') +
          "LBS/IN**2",
      // 10X,F10.2,5X,F10.3,E10.1
      std::string(15, ' ') + "10.00" + std::string(9, ' ') + "24.000" + std::string(3, ' ') +
          "0.2E+01",
      std::string(38, ' ') + "Y" + std::string(19, ' ') + "P",
      std::string(38, ' ') + "IN" + std::string(15, ' ') + "LBS/IN",
  };
  ASSERT_EQ(echo_.size(), head.size() + 17);
  for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(rtrim(echo_[k]), head[k]) << k;
  EXPECT_EQ(echo_[head.size()], point("0.00000", "0.00000"));
  // Point 17 at 16/15 y2 = 0.06144: the residual 3.38 x 24 x 0.05 = 4.056.
  EXPECT_EQ(echo_[head.size() + 16], point("0.0614400", "4.05600"));
  // Point 2 at y2 / 15 = 0.00384 on the initial line: 4000 x 0.00384 = 15.36.
  EXPECT_EQ(echo_[head.size() + 1], point("3.84000E-03", "15.3600"));
  ASSERT_EQ(plot_.size(), 18u);
  EXPECT_EQ(plot_[0], (ListRecord() << 120.0).text());
  EXPECT_EQ(rtrim(plot_[1]), "  0.00000000E+00   0.00000000E+00");
}

}  // namespace
}  // namespace korva
