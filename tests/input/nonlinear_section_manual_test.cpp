// The example of a nonlinear cross section in the input manual, docs/input.md:
// the reinforced concrete bored pile of section 9. Its two blocks (section 9,
// and sections 17 to 19 with the moment-curvature curve) are taken from the
// manual as it gives them and put into the rest of its input
// (tests/data/rc-pile-si.inp, one pile in sand under 100 kN along Y with the
// nonlinear flexural rigidity on). The echo must show the section the text
// describes and the values that a hand calculation gives, and the
// flexural rigidity along the pile the uncracked line of the curve below the
// cracking moment and the curve's secant beyond it.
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

// The fenced blocks after the heading of the example, in order.
std::vector<std::string> example_blocks() {
  const std::string manual = test::read_file(std::string(KORVA_TEST_DATA) + "/../../docs/input.md");
  std::vector<std::string> blocks;
  std::size_t at = manual.find("\n### Example: a reinforced concrete bored pile\n");
  if (at == std::string::npos) return blocks;
  const std::size_t next_heading = manual.find("\n## ", at);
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
  EXPECT_DOUBLE_EQ(echo_value(echo, " EXTERNAL DIAMETER   :"), 600.0);
  EXPECT_DOUBLE_EQ(echo_value(echo, " CONCRETE FC         :"), 30000.0);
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

  // Derived: Ec = 4700 sqrt(30) MPa, in kPa.
  const double ec = 4700.0 * std::sqrt(30.0) * 1000.0;
  EXPECT_NEAR(echo_value(echo, " EQ. YOUNG MODULUS   :"), ec, 1.0e-5 * ec);
  // The table row: diameter, perimeter pi D, area pi D^2 / 4 (mm), Iz and Iy
  // 0, GJ = Ec / 2.4 x pi D^4 / 32 (kN-m2), the two curve indexes 0, Mn the
  // largest moment of the curve, Vn 0.
  const std::size_t row = test::find_line(echo, "NONLINEAR SECTIONS") + 3;
  ASSERT_LT(row, echo.size());
  const auto v = test::numbers(echo[row]);
  ASSERT_EQ(v.size(), 11u) << echo[row];
  EXPECT_EQ(v[0], 1.0);
  EXPECT_DOUBLE_EQ(v[1], 600.0);
  EXPECT_NEAR(v[2], PI * 600.0, 0.05);
  EXPECT_NEAR(v[3], PI * 600.0 * 600.0 / 4.0, 5.0);
  EXPECT_EQ(v[4], 0.0);
  EXPECT_EQ(v[5], 0.0);
  EXPECT_NEAR(v[6], ec / 2.4 * PI * std::pow(0.6, 4) / 32.0, 5.0);
  EXPECT_DOUBLE_EQ(v[9], 342.40);
  EXPECT_EQ(v[10], 0.0);

  // Along the pile (x, deflection, moment z, flexural rigidity z): below
  // the cracking moment of the curve (72.01 kN-m) the uncracked Ec Ig; at
  // the largest moment the secant of the curve, the moment of the curve at
  // the curvature M / EI.
  const double ecig = ec * PI * std::pow(0.6, 4) / 64.0;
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
  int uncracked = 0;
  for (const auto& n : nodes) {
    if (std::fabs(n[2]) < 0.8 * 72.01) {
      ++uncracked;
      EXPECT_NEAR(n[3], ecig, 1.0e-3 * ecig) << "x = " << n[0];
    }
  }
  EXPECT_GT(uncracked, 50);
  const auto largest = *std::max_element(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) {
    return std::fabs(a[2]) < std::fabs(b[2]);
  });
  EXPECT_GT(std::fabs(largest[2]), 1.5 * 72.01);
  EXPECT_LT(largest[3], ecig / 3.0);
  // The curve between (111.8, 0.003) and (250.3, 0.007).
  const double phi = std::fabs(largest[2]) / largest[3];
  ASSERT_GT(phi, 0.003);
  ASSERT_LT(phi, 0.007);
  EXPECT_NEAR(std::fabs(largest[2]), 111.8 + (phi - 0.003) * (250.3 - 111.8) / 0.004, 0.01 * std::fabs(largest[2]));
}

}  // namespace
}  // namespace korva
