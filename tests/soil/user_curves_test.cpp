// User-defined p-y curves. Expected values by hand: the resistance of each
// bracketing curve linear between its points at the node's deflection, the
// secant moduli p / y interpolated by depth, PN the resistance of the deeper
// curve. Two curves: at X = 0 through (0.5, 60), (1, 100), (2, 150) and at
// X = 240 through (0, 0), (1, 200), (2, 300).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/capdata.h"
#include "common/fileunits.h"
#include "common/runctl.h"
#include "common/unitnumbers.h"
#include "soil/py_fixture.h"

namespace korva {
namespace {

using test::PileLayout;
using test::PyCall;

class UserCurves : public test::PyTest {
 protected:
  void SetUp() override {
    PyTest::SetUp();
    renew(PYUSR);
    PYUSR.NPYUSR = 1;
    add_curve(1, 0.0, {{0.5, 60.0}, {1.0, 100.0}, {2.0, 150.0}});
    add_curve(2, 240.0, {{0.0, 0.0}, {1.0, 200.0}, {2.0, 300.0}});
    PILTAB.IPYSET(1) = 1;
  }
  void TearDown() override {
    close_all_units();
    renew(PYUSR);
    PILTAB.IPYSET(1) = 0;
    RUNCTL.ICAPOP = 0;
    PyTest::TearDown();
  }
  struct Pt {
    double y, p;
  };
  static void add_curve(int j, double x, const std::vector<Pt>& pts) {
    PYUSR.PUNCRV(1) = j;
    PYUSR.PUXCRV(1, j) = x;
    PYUSR.PUNPT(1, j) = int(pts.size());
    for (std::size_t k = 0; k < pts.size(); ++k) {
      PYUSR.PUY(1, j, int(k + 1)) = pts[k].y;
      PYUSR.PUP(1, j, int(k + 1)) = pts[k].p;
    }
  }
  // One layer of code 5 from 0 to `bottom`.
  void layer(double bottom) {
    test::set_profile({test::uniform_layer(5, 0.0, bottom, 0.05, 1.0, 0.0)});
    test::place_pile(pile_);
  }
  PileLayout pile_;  // nodes every 24 in
};

TEST_F(UserCurves, InterpolatedAlongAndBetweenCurves) {
  layer(240.0);  // nodes 1..11, node 11 exactly at curve 2
  struct Case {
    const char* what;
    double y;
    int node;
    double es, pn;
  };
  const Case cases[] = {
      // Half way (X = 120): Es = (120 + 200) / 2 from 60 / 0.5 and 100 / 0.5.
      {"between the curves", 0.5, 6, 160.0, -100.0},
      // X = 48: weight 0.8 on curve 1.
      {"nearer the first curve", 1.5, 3, 0.2 * 250.0 / 1.5 + 0.8 * 125.0 / 1.5, -250.0},
      {"at a curve's depth: that curve alone", 1.5, 11, 250.0 / 1.5, -250.0},
      {"beyond the last point: flat", 4.0, 11, 300.0 / 4.0, -300.0},
      // Below the first point curve 1 extends its first segment: 60 - 80 (0.5 - 0.25) = 40.
      {"below the first point", 0.25, 6, 0.5 * 40.0 / 0.25 + 0.5 * 50.0 / 0.25, -50.0},
  };
  for (const Case& c : cases) {
    PyCall call(21, c.y);
    call.run(pile_);
    ASSERT_EQ(call.status, 0);
    EXPECT_NEAR(call.es(c.node), c.es, 1e-12 * c.es) << c.what;
    EXPECT_NEAR(call.pn(c.node), c.pn, 1e-12 * std::fabs(c.pn)) << c.what;
  }
  // Zero deflection is raised to DEFMIN: finite moduli.
  PyCall call(21, 0.0);
  call.run(pile_);
  EXPECT_TRUE(std::isfinite(call.es(6)));
  EXPECT_NEAR(call.es(6), 0.5 * 20.0 / 1.0e-14 + 0.5 * 200.0, 1e-6 * 1.0e15);
}

TEST_F(UserCurves, LayerResistanceFromTheLastPoints) {
  layer(240.0);
  PyCall call(21, 1.0);
  call.run(pile_);
  // pu by depth from 150 (X = 0) to 300 (X = 240), h = 24, nodes X = 0..240.
  double sum = 0.0;
  for (int n = 1; n <= 11; ++n) sum += 24.0 * (150.0 + 150.0 * (n - 1) * 24.0 / 240.0);
  EXPECT_NEAR(PYLAY.LAYRES(1, 1), sum, 1e-9 * sum);
}

TEST_F(UserCurves, CurvesThatEndAboveANode) {
  test::TempDir dir;
  ASSERT_EQ(open_unit(unit::RESULTS, dir.file("results")), 0);
  ASSERT_EQ(open_unit(unit::RUNTIME, dir.file("runtime")), 0);
  layer(480.0);
  PyCall call(21, 1.0, 777.0);
  int32_t err = 0;
  PyPile py = call.of(1, 1);
  PYUSER(py, 1, err);
  // The message waits with the pile's warnings until the caller writes them.
  EXPECT_EQ(test::read_file(dir.file("results")), "");
  ASSERT_EQ(call.warn.pending.size(), 1u);
  write_soil_warnings(call.warn);
  close_all_units();
  EXPECT_EQ(err, 5);
  EXPECT_NEAR(call.es(11), 200.0, 1e-12);  // X = 240 evaluated: 200 / 1
  EXPECT_EQ(call.es(12), 777.0);           // X = 264 below the last curve: untouched
  EXPECT_EQ(call.es(21), 777.0);
  const std::vector<std::string> want = {
      "", "", "  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE, PILE GROUP =     1"};
  EXPECT_EQ(test::read_lines(dir.file("results")), want);
  EXPECT_EQ(test::read_lines(dir.file("runtime")), want);
}

TEST_F(UserCurves, SingleCurveSetServesAloneDownToItsDepth) {
  PYUSR.PUNCRV(1) = 1;
  PYUSR.PUXCRV(1, 1) = 120.0;
  layer(120.0);  // nodes 1..6
  int32_t err = 0;
  PyCall call(21, 1.0, 777.0);
  PyPile py = call.of(1, 1);
  PYUSER(py, 1, err);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(call.warn.pending.empty());
  for (int n = 1; n <= 6; ++n) EXPECT_DOUBLE_EQ(call.es(n), 100.0) << n;
}

TEST_F(UserCurves, WholePileForTheSolvers) {
  // XOFF = -48: nodes 1 and 2 above the coordinate origin get ESN = 0.
  pile_.xoff = -48.0;
  pile_.inc = 12;  // nodes at -48 .. 240
  layer(240.0);
  PyCall call(13, 0.5, 777.0);
  int32_t err = 0;
  PyPile py = call.of(1, 1);
  PYUSRP(py, 0.0, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(call.es(1), 0.0);   // x = -48
  EXPECT_EQ(call.es(2), 0.0);   // x = -24
  EXPECT_DOUBLE_EQ(call.es(3), 120.0);   // x = 0: curve 1 alone, 60 / 0.5
  EXPECT_DOUBLE_EQ(call.es(13), 200.0);  // x = 240: curve 2 alone
  EXPECT_NEAR(call.es(8), 160.0, 1e-12);  // x = 120: (120 + 200) / 2
  EXPECT_DOUBLE_EQ(call.pn(8), -100.0);   // the deeper curve's resistance
}

TEST_F(UserCurves, PileCapPassBeforeTheCapHasMoved) {
  // Cap pass at 0.99 XOFF = 99 (weight (240 - 99) / 240 on curve 1) with
  // CAPDEF = 0 raised to DEFMIN: curve 1 extends its first segment to 20 at
  // y = 0, curve 2 gives 0, so PUCAP = 20 x 0.5875.
  pile_.xoff = 100.0;
  pile_.inc = 5;
  layer(240.0);
  // Option 1 and option 2 with the passive-resistance model 0 alike: both
  // build the cap's equivalent lateral load from this resistance.
  for (const int32_t icapop : {1, 2}) {
    SCOPED_TRACE(icapop);
    RUNCTL.ICAPOP = icapop;
    CAPPAS.IPASMD = 0;
    PYLAY.PUCAP(1) = -1.0;
    PyCall call(6, 0.5, 777.0);
    int32_t err = 0;
    PyPile py = call.of(1, 1);
    PYUSRP(py, 0.0, err);
    RUNCTL.ICAPOP = 0;
    EXPECT_EQ(err, 0);
    const double w = (240.0 - 0.99f * 100.0) / 240.0;
    EXPECT_NEAR(PYLAY.PUCAP(1), 20.0 * w, 1e-9);
    // Pass 2 replaces the cap pass's moduli: node 1 at x = 100, y = 0.5.
    const double w1 = (240.0 - 100.0) / 240.0;
    EXPECT_NEAR(call.es(1), 200.0 - (200.0 - 120.0) * w1, 1e-12);
  }
}

}  // namespace
}  // namespace korva
