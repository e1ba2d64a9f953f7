// The example of a nonlinear cross section in the input manual, docs/input.md:
// the reinforced concrete bored pile of section 9. Its two blocks (section 9,
// and sections 17 to 19 with the moment-curvature curve) are taken from the
// manual as it gives them and put into the rest of its input
// (tests/data/rc-pile-si.inp, one pile in sand under 100 kN along Y with the
// nonlinear flexural rigidity on). The values that the manual's text states
// for the echo and for the flexural rigidity along the pile are read from
// the text too: each must be what the run prints, and what a hand
// calculation from the section and its curve gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "testutil.h"

namespace korva {
namespace {

constexpr double PI = std::numbers::pi;

// The text of the example: from its heading to the next section.
std::string example_text() {
  const std::string manual = test::input_manual();
  const std::size_t at = manual.find("\n### Example: a reinforced concrete bored pile\n");
  if (at == std::string::npos) return {};
  return manual.substr(at, manual.find("\n## ", at + 1) - at);
}

// The fenced blocks of the example, in order.
std::vector<std::string> example_blocks() {
  const std::string manual = example_text();
  std::vector<std::string> blocks;
  std::size_t at = 0;
  const std::size_t next_heading = manual.size();
  while (true) {
    const std::size_t open = manual.find("\n```\n", at);
    if (open == std::string::npos || open > next_heading) break;
    const std::size_t close = manual.find("\n```\n", open + 4);
    if (close == std::string::npos) break;
    blocks.push_back(manual.substr(open + 5, close + 1 - (open + 5)));
    at = close + 4;
  }
  return blocks;
}

// The input of the example: the fixture with its section 9 and its sections
// 17 to 19 replaced by the manual's blocks.
std::string example_input(const std::vector<std::string>& blocks) {
  const std::string rest = test::fixture("rc-pile-si.inp");
  const std::size_t sections = rest.find("CROSS SECTIONS\n"), soil = rest.find("SOIL LAYERS\n");
  const std::size_t curves = rest.find("MOMENT-CURVATURE SETS\n");
  if (sections == std::string::npos || soil == std::string::npos || curves == std::string::npos) return {};
  return rest.substr(0, sections) + blocks[0] + rest.substr(soil, curves - soil) + blocks[1];
}

// The numbers that the text of the example states where it reads as
// `pattern`.
std::vector<double> stated(const std::string& pattern) { return test::stated_numbers(example_text(), pattern); }

// The moment of a curve (points of moment and curvature) at curvature phi,
// linear between its points.
double curve_moment(const std::vector<std::vector<double>>& curve, double phi) {
  for (std::size_t k = 1; k < curve.size(); ++k) {
    if (phi <= curve[k][1]) {
      const auto &a = curve[k - 1], &b = curve[k];
      return a[0] + (phi - a[1]) * (b[0] - a[0]) / (b[1] - a[1]);
    }
  }
  return curve.back()[0];
}

// The number after the label of an echo line "LABEL : value UNIT".
double echo_value(const std::vector<std::string>& echo, const std::string& label) {
  const std::size_t at = test::find_line(echo, label);
  if (at == echo.size()) return NAN;
  const auto v = test::numbers(echo[at], echo[at].find(':') + 1);
  return v.empty() ? NAN : v[0];
}

TEST(NonlinearSectionManual, TheBoredPileIsEchoedAsTheManualDescribesIt) {
  const auto blocks = example_blocks();
  ASSERT_EQ(blocks.size(), 2u) << "the two example blocks of docs/input.md";
  const std::string input = example_input(blocks);
  ASSERT_FALSE(input.empty());

  test::TempDir dir;
  test::write_names_dat(dir);
  test::write_file(test::run_file(dir, 5), input);
  int32_t status = 0;
  {
    test::InDirectory here(dir);
    status = IKORVA();
  }
  ASSERT_EQ(status, 0);
  const auto echo = test::read_lines(test::run_file(dir, 6));

  // As given: a round shaft of 600 mm, fc 30 MPa, ten bars of 20 mm (one
  // bar's area pi 20^2 / 4), fy 500 MPa, 75 mm cover.
  EXPECT_NE(test::find_line(echo, " CROSS SECTION TYPE  : ROUND CONCRETE SHAFT"), echo.size());
  // The text quotes these two lines of the echo.
  const auto diameter = stated(R"(\"EXTERNAL DIAMETER : (\S+) MM\")");
  const auto fc = stated(R"(\"CONCRETE FC : (\S+) KN/ M\*\*2\")");
  ASSERT_EQ(diameter.size(), 1u);
  ASSERT_EQ(fc.size(), 1u);
  EXPECT_DOUBLE_EQ(diameter[0], 600.0);
  EXPECT_DOUBLE_EQ(fc[0], 30000.0);
  EXPECT_DOUBLE_EQ(echo_value(echo, " EXTERNAL DIAMETER   :"), diameter[0]);
  EXPECT_DOUBLE_EQ(echo_value(echo, " CONCRETE FC         :"), fc[0]);
  EXPECT_DOUBLE_EQ(echo_value(echo, " NUMBER REBARS       :"), 10.0);
  EXPECT_DOUBLE_EQ(echo_value(echo, " DIAMETER REINF.     :"), 20.0);
  EXPECT_NEAR(echo_value(echo, " AREA REINFORCEMENT  :"), PI * 20.0 * 20.0 / 4.0, 0.01);
  EXPECT_DOUBLE_EQ(echo_value(echo, " FY REINFORCEMENT    :"), 5.0e5);
  EXPECT_DOUBLE_EQ(echo_value(echo, " COVER               :"), 75.0);
  // The bar centres on the radius 300 - 75 - 10 = 215 mm, 36 degrees apart.
  const std::size_t first_bar = test::find_line(echo, " - REBAR    1");
  ASSERT_LT(first_bar + 9, echo.size());
  for (int j = 0; j < 10; ++j) {
    const auto c = test::numbers(echo[first_bar + std::size_t(j)], echo[first_bar + std::size_t(j)].find(':') + 1);
    ASSERT_EQ(c.size(), 2u) << echo[first_bar + std::size_t(j)];
    EXPECT_NEAR(std::hypot(c[0], c[1]), 215.0, 0.01) << "bar " << j + 1;
    EXPECT_NEAR(std::atan2(c[1], c[0]), std::remainder(2.0 * PI * j / 10.0, 2.0 * PI), 1.0e-4) << "bar " << j + 1;
  }

  // Derived, as the text states them: Ec = 4700 sqrt(30) MPa, in kPa; in
  // the table row the diameter, the perimeter pi D, the area pi D^2 / 4
  // (mm), Iz and Iy 0, GJ = Ec / 2.4 x pi D^4 / 32 (kN-m2), the two curve
  // indexes 0, Mn the largest moment of the curve, Vn 0.
  const auto ec_text = stated(R"(\"EQ\. YOUNG MODULUS : (\S+)\")");
  const auto row_text = stated(R"(the perimeter (\S+) \(.*? the area (\S+) mm² .*? GJ (\S+) kN-m² .*? Mn (\S+), )");
  ASSERT_EQ(ec_text.size(), 1u);
  ASSERT_EQ(row_text.size(), 4u);
  const double ec = 4700.0 * std::sqrt(30.0) * 1000.0;
  EXPECT_NEAR(ec_text[0], ec, 1.0e-5 * ec);
  EXPECT_DOUBLE_EQ(echo_value(echo, " EQ. YOUNG MODULUS   :"), ec_text[0]);
  const std::size_t row = test::find_line(echo, "NONLINEAR SECTIONS") + 3;
  ASSERT_LT(row, echo.size());
  const auto v = test::numbers(echo[row]);
  ASSERT_EQ(v.size(), 11u) << echo[row];
  EXPECT_EQ(v[0], 1.0);
  EXPECT_DOUBLE_EQ(v[1], 600.0);
  EXPECT_DOUBLE_EQ(v[2], row_text[0]);
  EXPECT_NEAR(row_text[0], PI * 600.0, 0.05);
  EXPECT_DOUBLE_EQ(v[3], row_text[1]);
  EXPECT_NEAR(row_text[1], PI * 600.0 * 600.0 / 4.0, 5.0);
  EXPECT_EQ(v[4], 0.0);
  EXPECT_EQ(v[5], 0.0);
  EXPECT_DOUBLE_EQ(v[6], row_text[2]);
  EXPECT_NEAR(row_text[2], ec / 2.4 * PI * std::pow(0.6, 4) / 32.0, 5.0);
  // The curve of the block, (moment, curvature) from the origin on.
  std::vector<std::vector<double>> curve;
  for (const std::string& line : test::split_lines(blocks[1])) {
    const auto p = test::numbers(line);
    if (p.size() == 2 && (!curve.empty() || (p[0] == 0.0 && p[1] == 0.0))) curve.push_back(p);
    if (curve.size() == 7) break;
  }
  ASSERT_EQ(curve.size(), 7u);
  EXPECT_DOUBLE_EQ(v[9], row_text[3]);
  EXPECT_DOUBLE_EQ(row_text[3], curve.back()[0]);
  EXPECT_EQ(v[10], 0.0);

  // Along the pile (x, deflection, moment z, flexural rigidity z).
  const auto out = test::read_lines(test::run_file(dir, 7));
  std::size_t at = test::find_line(out, "* EFFECTS FOR LATERALLY LOADED PILE *");
  ASSERT_LT(at + 7, out.size());
  at += 7;
  std::vector<std::vector<double>> nodes;
  for (; at < out.size(); ++at) {
    const auto n = test::numbers(out[at]);
    if (n.size() != 4) break;
    nodes.push_back(n);
  }
  ASSERT_EQ(nodes.size(), 101u);
  const double h = 0.2;  // 20 m in 100 increments

  // Below the cracking point of the curve the uncracked Ec Ig: the value
  // the text gives, at every node whose moment stays well below the
  // cracking moment.
  const auto uncracked = stated(R"(last: (\S+) kN-m² where that curvature stays below the cracking point of the curve \((\S+) 1/m\))");
  ASSERT_EQ(uncracked.size(), 2u);
  const double ecig = ec * PI * std::pow(0.6, 4) / 64.0;
  EXPECT_NEAR(uncracked[0], ecig, 0.5e-4 * ecig);
  EXPECT_DOUBLE_EQ(uncracked[1], curve[1][1]);
  const double cracking_moment = curve[1][0];
  int below = 0;
  for (const auto& n : nodes) {
    if (std::fabs(n[2]) < 0.8 * cracking_moment) {
      ++below;
      EXPECT_EQ(n[3], uncracked[0]) << "x = " << n[0];
    }
  }
  EXPECT_GT(below, 50);

  // At the largest moment, the cracked secant of the curve: the moment of
  // the curve at the curvature M / EI.
  const auto largest_text = stated(R"(about (\S+) kN-m² at the largest moment of (\S+) kN-m under 100 kN along Y, (\S+) m down)");
  ASSERT_EQ(largest_text.size(), 3u);
  const auto largest = *std::max_element(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) {
    return std::fabs(a[2]) < std::fabs(b[2]);
  });
  EXPECT_NEAR(largest[3], largest_text[0], 0.02 * largest_text[0]);
  EXPECT_NEAR(std::fabs(largest[2]), largest_text[1], 0.5);
  EXPECT_NEAR(largest[0], largest_text[2], 1.0e-9);
  const double phi = std::fabs(largest[2]) / largest[3];
  ASSERT_GT(phi, curve[2][1]);
  ASSERT_LT(phi, curve[3][1]);
  EXPECT_NEAR(std::fabs(largest[2]), curve_moment(curve, phi), 0.01 * std::fabs(largest[2]));

  // The node the text names near the cracking point: a moment below the
  // cracking moment beside a cracked rigidity. The moment is that rigidity
  // times the curvature of the printed deflections, a curvature past the
  // cracking point, where the curve has the moment the text gives.
  const auto node_text = stated(R"(at x = (\S+) m the results print (\S+) kN-m and (\S+) kN-m² \(the curve gives (\S+) kN-m at the last curvature there, (\S+) 1/m\))");
  ASSERT_EQ(node_text.size(), 5u);
  const auto j = std::size_t(std::lround(node_text[0] / h));
  ASSERT_GT(j, 0u);
  ASSERT_LT(j + 1, nodes.size());
  EXPECT_NEAR(nodes[j][0], node_text[0], 1.0e-9);
  EXPECT_EQ(nodes[j][2], node_text[1]);
  EXPECT_EQ(nodes[j][3], node_text[2]);
  EXPECT_LT(node_text[1], cracking_moment);
  EXPECT_LT(node_text[2], ecig);
  const double curvature = (nodes[j - 1][1] - 2.0 * nodes[j][1] + nodes[j + 1][1]) / (h * h);
  EXPECT_NEAR(nodes[j][2], nodes[j][3] * curvature, 2.0e-3 * nodes[j][2]);
  EXPECT_NEAR(curvature, node_text[4], 0.01 * node_text[4]);
  EXPECT_GT(curvature, curve[1][1]);
  EXPECT_NEAR(curve_moment(curve, curvature), node_text[3], 0.05);
}

}  // namespace
}  // namespace korva
