// Printing of requested p-y curves (TABLE N): the curves at the requested
// depths against an independent evaluation of the soft clay criterion, and
// the lines that refuse a request.
//
// Model (inches and pounds): one soft clay layer from X = 0 to 600 in with
// c = 3 psi, gamma' = 0.02 pci, e50 = 0.01 (J = 0.5); pile 1 of 20
// increments of 24 in (tip at X = 480 in), D = 24 in, head at X = 0, the
// ground line 24 in below the head. The depth below the ground line of a
// requested depth X is z = X - 24 and the soft clay curve is
//   pu = min(3 + gamma' z / c + J z / D, 9) c D,   y50 = 2.5 e50 D = 0.6 in,
//   p = 0.5 pu (y / y50)^(1/3) up to 8 y50, then pu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/fileunits.h"
#include "common/inputtables.h"
#include "input/input.h"
#include "soil/py_fixture.h"
#include "soil/pycurves.h"

namespace korva {
namespace {

using test::PileLayout;

double pu_ref(double z) {
  const double c = 3.0, gam = 0.02, J = 0.5, D = 24.0;
  return std::min(3.0 + gam * z / c + J * z / D, 9.0) * c * D;
}
double p_ref(double z, double y) {
  const double y50 = 0.6;
  if (y > 8.0 * y50) return pu_ref(z);
  return 0.5 * pu_ref(z) * std::cbrt(y / y50);
}

// True when `block` stands in `lines` as consecutive lines.
bool holds_block(const std::vector<std::string>& lines, const std::vector<std::string>& block) {
  return std::search(lines.begin(), lines.end(), block.begin(), block.end()) != lines.end();
}

// The lines of a request's heading: two blank lines, then each given line
// after one blank line.
std::vector<std::string> request_block(const std::vector<std::string>& lines) {
  std::vector<std::string> b = {"", ""};
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0 && lines[k].rfind("         IS ", 0) != 0 &&
        lines[k].rfind("         AT PILE CAP LEVEL CAN", 0) != 0) {
      b.push_back("");
    }
    b.push_back(lines[k]);
  }
  return b;
}

class PrintedCurves : public test::PyTest {
 protected:
  void SetUp() override {
    test::PyTest::SetUp();
    UNITLBL(1, 0);  // English labels, pounds
    RUNCTL.IPYPRT = 1;
    test::SoilLayer l = test::uniform_layer(1, 0.0, 600.0, 0.02, 3.0, 0.0);
    l.e50[0] = l.e50[1] = 0.01;
    l.j[0] = l.j[1] = 0.5;
    test::set_profile({l});
    LAYIN.NLAYIN = 1;
    pile_.ground = 24.0;
    test::place_pile(pile_);
    PileLayout user = pile_;
    user.pile = 2;
    test::place_pile(user);
  }
  void TearDown() override {
    close_all_units();
    renew(PYREQ);
    renew(LAYIN);
    test::PyTest::TearDown();
  }
  void request(int32_t pile, double depth, std::vector<double> deflections = {}) {
    const int r = ++PYREQ.NPYREQ;
    PYREQ.PRPILE(r) = pile;
    PYREQ.PRDEPT(r) = depth;
    PYREQ.PRNDEF(r) = int32_t(deflections.size());
    for (std::size_t k = 0; k < deflections.size(); ++k) PYREQ.PRDEF(r, int(k) + 1) = deflections[k];
  }
  void print() {
    ASSERT_EQ(open_unit(unit::ECHO, dir_.file("echo")), 0);
    ASSERT_EQ(open_unit(unit::PLOT, dir_.file("plot")), 0);
    PYPRT(status_);
    close_all_units();
    echo_ = test::read_lines(dir_.file("echo"));
    plot_ = test::read_lines(dir_.file("plot"));
  }
  // The points (y, p) that the plot file holds after the record of request r.
  std::vector<std::pair<double, double>> plotted(int r, int32_t pile, int np, double& x) const {
    char head[32];
    std::snprintf(head, sizeof head, "%5d%5d%5d", r, pile, np);
    const auto at = std::find(plot_.begin(), plot_.end(), std::string(head));
    std::vector<std::pair<double, double>> pts;
    if (at == plot_.end() || plot_.end() - at < np + 2) return pts;
    x = std::stod(*(at + 1));
    for (int k = 0; k < np; ++k) {
      std::istringstream in(*(at + 2 + k));
      double y = 0.0, p = 0.0;
      in >> y >> p;
      pts.emplace_back(y, p);
    }
    return pts;
  }

  PileLayout pile_;
  test::TempDir dir_;
  int32_t status_ = 0;
  std::vector<std::string> echo_, plot_;
};

TEST_F(PrintedCurves, CurvesAtTwoDepthsFollowTheSoftClayCriterion) {
  request(1, 120.0);                   // the 17 default points, z = 96 in
  request(1, 240.0, {0.6, 1.2, 6.0});  // y50, 2 y50 and beyond 8 y50, z = 216 in
  print();
  ASSERT_EQ(status_, 0);

  EXPECT_TRUE(holds_block(echo_, {"", "", "     * GENERATED P-Y CURVES *", "",
                                  "     NUMBER OF CURVES  :    2"}));
  EXPECT_EQ(plot_[0], "     * GENERATED P-Y CURVES *");
  EXPECT_EQ(plot_[1], "         2");
  EXPECT_TRUE(holds_block(echo_, request_block({
                                     "         CURVE NUMBER              =    1",
                                     "         PILE GROUP NUMBER         =    1",
                                     "         DEPTH BELOW ORIGIN        =     10.00 FT",
                                     "         NUMBER OF POINTS ON CURVE =   17",
                                     "         P-Y CURVE COMPUTED USING SOFT CLAY CRITERIA",
                                 })));
  EXPECT_TRUE(holds_block(echo_, {"         DEPTH BELOW ORIGIN        =     20.00 FT", "",
                                  "         NUMBER OF POINTS ON CURVE =    3"}));

  struct Curve {
    int r, np;
    double X;
  };
  for (const Curve c : {Curve{1, 17, 120.0}, Curve{2, 3, 240.0}}) {
    double x = 0.0;
    const auto pts = plotted(c.r, 1, c.np, x);
    ASSERT_EQ(int(pts.size()), c.np) << c.r;
    EXPECT_DOUBLE_EQ(x, c.X);
    for (const auto& [y, p] : pts) {
      const double ref = p_ref(c.X - 24.0, y);
      EXPECT_NEAR(p, ref, 0.005 * ref + 1e-9) << "request " << c.r << " y " << y;
    }
  }
  // At y50 the resistance is half the ultimate: pu = 8.94 x 72 = 643.68 lb/in at z = 216 in.
  double x = 0.0;
  const auto pts = plotted(2, 1, 3, x);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_NEAR(pts[0].second, 0.5 * 643.68, 1e-5);
  EXPECT_NEAR(pts[2].second, 643.68, 1e-5);
}

TEST_F(PrintedCurves, RefusedRequestsNameTheirReason) {
  PILTAB.IPYSET(2) = 1;
  RUNCTL.IUSRPY = 1;
  request(1, 12.0);   // above the ground line at X = 24
  request(1, 492.0);  // below the tip at X = 480
  request(2, 120.0);  // a pile with user curves
  request(1, 120.0);  // generated
  print();
  ASSERT_EQ(status_, 0);
  EXPECT_TRUE(holds_block(
      echo_, request_block({
                 "         CURVE NUMBER              =    1",
                 "         PILE GROUP NUMBER         =    1",
                 "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,        1.00 FT,",
                 "         IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE,       2.00 FT",
             })));
  EXPECT_TRUE(holds_block(echo_, request_block({
                                     "         CURVE NUMBER              =    2",
                                     "         PILE GROUP NUMBER         =    1",
                                     "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,       41.00 FT,",
                                     "         IS BELOW TIP OF REQUIRED PILE,      40.00 FT",
                                 })));
  EXPECT_TRUE(holds_block(echo_, request_block({
                                     "         CURVE NUMBER              =    3",
                                     "         PILE GROUP NUMBER         =    2",
                                     "         CURVE NOT GENERATED SINCE A USER DEFINED P-Y CURVE",
                                     "         IS SET FOR THIS PILE (  1)",
                                 })));
  // Each refusal marks its request with 0 points on the plot file; the
  // generated one follows with its depth and points.
  const std::vector<std::string> marks = {"    1    1    0", "    2    1    0", "    3    2    0",
                                          "    4    1   17"};
  std::vector<std::string> found;
  for (const std::string& l : plot_) {
    if (l.size() == 15 && l[0] == ' ' && l.find('.') == std::string::npos) found.push_back(l);
  }
  EXPECT_EQ(found, marks);
}

// A curve asked for on a layer boundary is the lower layer's (a layer's
// top belongs to the layer below), and the line above it names that
// layer's criterion. Soft clay to X = 240 in over an elastic subgrade of
// k = 10 pci limited at 100 psi (D x 100 = 2400 lb/in): at X = 240 the
// curve is p = D k y = 240 y, the line "ELASTIC SUBGRADE", not the clay's.
TEST_F(PrintedCurves, CurveOnALayerBoundaryIsLabelledWithItsOwnCriterion) {
  test::SoilLayer clay = test::uniform_layer(1, 0.0, 240.0, 0.02, 3.0, 0.0);
  clay.e50[0] = clay.e50[1] = 0.01;
  test::SoilLayer subgrade = test::uniform_layer(12, 240.0, 600.0, 0.02, 100.0, 0.0);
  subgrade.k[0] = subgrade.k[1] = 10.0;
  test::set_profile({clay, subgrade});
  LAYIN.NLAYIN = 2;
  test::place_pile(pile_);
  request(1, 240.0, {0.1, 1.0});
  print();
  ASSERT_EQ(status_, 0);
  EXPECT_TRUE(holds_block(echo_, {"         NUMBER OF POINTS ON CURVE =    2", "",
                                  "         P-Y CURVE COMPUTED USING ELASTIC SUBGRADE CRITERIA"}));
  double x = 0.0;
  const auto pts = plotted(1, 1, 2, x);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_DOUBLE_EQ(x, 240.0);
  EXPECT_NEAR(pts[0].second, 24.0, 1e-6);
  EXPECT_NEAR(pts[1].second, 240.0, 1e-5);
}

TEST_F(PrintedCurves, OnlyOneCurveAtPileCapLevelWithTheCapOption) {
  // The head below the ground line (GROUND < 0), a cap 24 in thick above it.
  PILTAB.GROUND(1) = -48.0;
  PILTAB.XOFF(1) = PILTAB.XHEAD(1) = 60.0;
  RUNCTL.CAPDIM[3] = 24.0;
  RUNCTL.CAPDIM[2] = 120.0;
  for (const int icapop : {1, 2}) {
    RUNCTL.ICAPOP = icapop;
    renew(PYREQ);
    request(1, 48.0);
    request(1, 54.0);
    print();
    EXPECT_TRUE(holds_block(echo_, {"         AT PILE CAP LEVEL, DEPTH  =      4.00 FT"}));
    const bool refused = holds_block(echo_, {"         CURVE NOT GENERATED SINCE ONLY ONE CURVE ",
                                             "         AT PILE CAP LEVEL CAN BE PRINTED "});
    EXPECT_EQ(refused, icapop == 1) << icapop;
    EXPECT_EQ(holds_block(echo_, {"         AT PILE CAP LEVEL, DEPTH  =      4.50 FT", "",
                                  "         NUMBER OF POINTS ON CURVE =   17"}),
              icapop == 2);
  }
}

}  // namespace
}  // namespace korva
