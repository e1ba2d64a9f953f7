// Values that the input manual, docs/input.md, works by hand on the
// examples: the side friction of a driven pile in soft clay (alpha has no
// upper limit), the computed p-multiplier of a pile of the 2 x 2 group, the
// total stress along a nonlinear and an elastic pile, the estimates of e50
// and k at the limits of the cohesion, and the values with which a soil
// type code outside the lists gives the results of code 1. Each value is
// read from the manual's text and must be what the rule gives by hand and
// what the run prints.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "common/status.h"
#include "testutil.h"

namespace korva {
namespace {

constexpr int ECHO_REC = 6, RESULTS_REC = 7;

using test::replaced;

// The rows of the first table along a pile of the results file: the lines
// of `columns` numbers below its header.
std::vector<std::vector<double>> along_pile(const test::InputRun& run, std::size_t columns) {
  const auto out = test::read_lines(test::run_file(run.dir, RESULTS_REC));
  std::vector<std::vector<double>> rows;
  for (std::size_t k = test::find_line(out, "* EFFECTS FOR LATERALLY LOADED PILE *") + 7; k < out.size(); ++k) {
    const auto n = test::numbers(out[k]);
    if (n.size() != columns) break;
    rows.push_back(n);
  }
  return rows;
}

TEST(WorkedExamplesManual, TheSideFrictionOfADrivenPileInSoftClayTakesAlphaAboveOne) {
  const auto v = test::stated_numbers(
      test::input_manual(),
      R"(100 ft down, ψ = 500 / \(57\.6 × 100\) = (\S+), α = (\S+) and the side friction (\S+) \(P\) psf, and at its top \(z = 1 in\) ψ = (\S+), α = (\S+) and (\S+) \(P\))");
  ASSERT_EQ(v.size(), 6u) << "the alpha example of docs/input.md, section 10";
  // By hand, in psi and inches: c = 500 psf, gamma' = 57.6 pcf; 100 ft
  // down psi = c / (gamma' z) is below 1 (alpha = 0.5 / sqrt(psi), above
  // 1); at the top z = 1 in gives psi above 1 (alpha = 0.5 / psi^0.25), and
  // c is not below 3.47 psi, so alpha stays below 0.5.
  const double c = 500.0 / 144.0, gamma = 57.6 / 1728.0;
  const double psi_bottom = c / (gamma * 1200.0), psi_top = c / (gamma * 1.0);
  const double alpha_bottom = 0.5 / std::sqrt(psi_bottom), alpha_top = 0.5 / std::pow(psi_top, 0.25);
  EXPECT_NEAR(v[0], psi_bottom, 5.0e-5);
  EXPECT_NEAR(v[1], alpha_bottom, 5.0e-3);
  EXPECT_GT(alpha_bottom, 1.0);
  EXPECT_NEAR(v[2], alpha_bottom * 500.0, 1.0e-3);
  EXPECT_NEAR(v[3], psi_top, 0.5);
  EXPECT_NEAR(v[4], alpha_top, 5.0e-4);
  EXPECT_NEAR(v[5], alpha_top * 500.0, 1.0e-3);

  // minimal.inp with its layer a soft clay of 500 psf, phi and k 0.
  const std::string sand = " 57.6 0.0 35.0 90.0 0.0 0.0 0.0 0.0 0.0\n";
  const std::string clay = " 57.6 500.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n";
  const test::InputRun run(
      replaced(replaced(replaced(test::example_input("minimal.inp"), "\n 1 4\n", "\n 1 1\n"), sand, clay), sand, clay));
  ASSERT_EQ(run.status, status::OK);
  const auto echo = test::read_lines(test::run_file(run.dir, ECHO_REC));
  const std::size_t row = test::find_line(echo, " ULTIMATE UNIT SIDE FRICTION   (LBS/FT**2)");
  ASSERT_LT(row, echo.size());
  EXPECT_EQ(test::stated_numbers(echo[row], R"(\) +(\S+) \(P\) +(\S+) \(P\))"), (std::vector<double>{v[5], v[2]}))
      << echo[row];
}

TEST(WorkedExamplesManual, TheTrailingPileOfTheTwoByTwoGroupTakesItsComputedPMultiplier) {
  const auto v = test::stated_numbers(
      test::input_manual(),
      R"(r = 72 / 14 = (\S+), f = 0\.48 × \S+ = (\S+); pile 2 .*? r = (\S+) and θ = 45°, gives fs = 0\.64 × \S+ = (\S+) and fi = 0\.48 × \S+ = (\S+), both held at 1, so f = 1\. Pile 1 takes \S+ × 1 × 1 = (\S+), as TABLE K .*? get 0\.70 × \S+ = (\S+), held at 1\.0000)");
  ASSERT_EQ(v.size(), 7u) << "the p-multiplier example of docs/input.md, section 1";
  // By hand: 14-in piles at 72 in; pile 1 trails pile 3 in line, pile 2
  // stands beside it beyond 5 diameters, pile 4 on the diagonal.
  const double r = 72.0 / 14.0, diagonal = r * std::numbers::sqrt2;
  EXPECT_NEAR(v[0], r, 5.0e-4);
  EXPECT_NEAR(v[1], 0.48 * std::pow(r, 0.38), 5.0e-5);
  EXPECT_NEAR(v[2], diagonal, 5.0e-4);
  EXPECT_NEAR(v[3], 0.64 * std::pow(diagonal, 0.34), 5.0e-4);
  EXPECT_NEAR(v[4], 0.48 * std::pow(diagonal, 0.38), 5.0e-4);
  EXPECT_GT(v[3], 1.0);
  EXPECT_GT(v[4], 1.0);
  EXPECT_DOUBLE_EQ(v[5], v[1]);
  EXPECT_NEAR(v[6], 0.70 * std::pow(r, 0.26), 5.0e-4);
  EXPECT_GT(v[6], 1.0);

  // TABLE K along Y, and the factors under the wind (case 2) in the results.
  const test::InputRun run(test::example_input("group-2x2-clay-over-sand.inp"));
  ASSERT_EQ(run.status, status::OK);
  const auto factors = [](const std::vector<std::string>& lines, std::size_t from) {
    std::vector<double> p;
    for (std::size_t k = test::find_line(lines, "GROUP NO", from) + 2; k < lines.size(); ++k) {
      const auto n = test::numbers(lines[k]);
      if (n.size() != 3) break;
      p.push_back(n[1]);
    }
    return p;
  };
  const std::vector<double> expected{v[5], v[5], 1.0, 1.0};  // piles 1 and 2 at Y = -3 ft trail
  const auto echo = test::read_lines(test::run_file(run.dir, ECHO_REC));
  EXPECT_EQ(factors(echo, test::find_line(echo, "ALONG Y-DIRECTION")), expected);
  const auto out = test::read_lines(test::run_file(run.dir, RESULTS_REC));
  EXPECT_EQ(factors(out, test::find_line(out, "     LOAD CASE :     2")), expected);
}

TEST(WorkedExamplesManual, TheTotalStressOfANonlinearSectionHasNoBendingPart) {
  const std::string text = test::input_manual();
  const auto bored = test::stated_numbers(
      text, R"(under 300 kN down and 100 kN along Y prints (\S+) kPa \(300 kN / (\S+) m²\) at every node, its largest moment of (\S+) kN-m included)");
  const auto pipe = test::stated_numbers(
      text,
      R"(under 100 kips down and its 10 kips along Y prints (\S+) psi at the head \(100,000 lb / 36\.91 in²\) and (\S+) psi 0\.5 ft down, where the moment of (\S+) lb-in adds \S+ × 24 / \(2 × 2549\.4\) = (\S+) psi)");
  ASSERT_EQ(bored.size(), 3u) << "the total stress examples of docs/input.md, section 3";
  ASSERT_EQ(pipe.size(), 4u) << "the total stress examples of docs/input.md, section 3";
  const std::string switches_19_and_20 = " 0 1 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 1 1 0 0 0 0 0\n";

  // The bored pile of section 9 (tests/data/rc-pile-si.inp): 300 kN down
  // over the area pi 0.6^2 / 4, whatever its moment.
  const double area = std::numbers::pi * 0.36 / 4.0;
  EXPECT_NEAR(bored[1], area, 5.0e-6);
  EXPECT_NEAR(bored[0], 300.0 / area, 0.05);
  const test::InputRun rc(replaced(
      replaced(test::fixture("rc-pile-si.inp"), " 0 1 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n",
               switches_19_and_20),
      "\n 0.0 100.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n", "\n 300.0 100.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"));
  ASSERT_EQ(rc.status, status::OK);
  const auto nodes = along_pile(rc, 5);  // x, deflection, moment, total stress, rigidity
  ASSERT_EQ(nodes.size(), 101u);
  double largest = 0.0;
  for (const auto& n : nodes) {
    EXPECT_EQ(n[3], bored[0]) << "x = " << n[0];
    largest = std::max(largest, std::fabs(n[2]));
  }
  EXPECT_EQ(largest, bored[2]);

  // The elastic pipe of minimal.inp: 100 kips over 36.91 in2, plus M D / 2 I.
  EXPECT_NEAR(pipe[0], 100000.0 / 36.91, 0.05);
  EXPECT_NEAR(pipe[3], pipe[2] * 24.0 / (2.0 * 2549.4), 0.05);
  EXPECT_NEAR(pipe[1], 100000.0 / 36.91 + pipe[3], 0.1);
  const test::InputRun elastic(replaced(
      replaced(test::example_input("minimal.inp"), " 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n",
               " 0 1 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0\n"),
      "\n 0.0 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n", "\n 100000.0 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"));
  ASSERT_EQ(elastic.status, status::OK);
  const auto pile = along_pile(elastic, 4);  // x, deflection, moment, total stress
  ASSERT_GT(pile.size(), 2u);
  EXPECT_EQ(pile[0][3], pipe[0]);
  EXPECT_EQ(pile[1][0], 0.5);
  EXPECT_EQ(pile[1][2], pipe[2]);
  EXPECT_EQ(pile[1][3], pipe[1]);
}

// The cohesion limits of the e50 and k estimates are 500 and 1000 psf as
// single precision holds them in psi, a hair above the round values: a
// cohesion of exactly 500, 1000 or 4000 psf falls in the class below the
// limit. The manual's statement is read, its limits are checked by hand and
// the estimates of TABLE F of minimal.inp with one layer per cohesion.
TEST(WorkedExamplesManual, ARoundCohesionTakesTheEstimateOfTheClassBelowItsLimit) {
  const std::string text = test::input_manual();
  const auto limits = test::stated_numbers(
      text, R"(a hair above the round value \((\S+) psf, (\S+) kPa; (\S+) psf, (\S+) kPa\))");
  ASSERT_EQ(limits.size(), 4u) << "the limits of the estimates of docs/input.md, section 10";
  // By hand: the limits in psi (English) and kPa (SI) held in single
  // precision, 1 psf = 0.0478802589803 kPa.
  const auto held = [](double v) { return double(float(v)); };
  EXPECT_NEAR(limits[0], held(500.0 / 144.0) * 144.0, 5.0e-7);
  EXPECT_NEAR(limits[1], held(500.0 * 0.0478802589803), 5.0e-7);
  EXPECT_NEAR(limits[2], held(1000.0 / 144.0) * 144.0, 5.0e-6);
  EXPECT_NEAR(limits[3], held(1000.0 * 0.0478802589803), 5.0e-7);
  const auto v = test::stated_numbers(
      text,
      R"(a cohesion of exactly (\S+) psf takes the e50 (\S+), of (\S+) psf (\S+) \(codes 2, 3, 10: (\S+) and k (\S+) pci\) and of (\S+) psf (\S+); (\S+) psf takes (\S+)\.)");
  ASSERT_EQ(v.size(), 10u) << "the estimates at the limits of docs/input.md, section 10";
  EXPECT_LT(v[0] / 144.0, held(500.0 / 144.0));
  EXPECT_LT(v[2] / 144.0, held(1000.0 / 144.0));
  EXPECT_LT(v[6] / 144.0, 8.0 * held(500.0 / 144.0));
  EXPECT_GT(v[8] / 144.0, held(500.0 / 144.0));

  // One 10-ft layer per cohesion (soil type code, c), e50 and k entered as 0.
  const struct {
    int code;
    double c, e50, k;  // k: the static estimate, 0 for none
  } layers[] = {{1, v[0], v[1], 0.0}, {1, v[2], v[3], 0.0}, {3, v[2], v[4], 0.0},
                {2, v[2], v[4], v[5]}, {1, v[6], v[7], 0.0}, {1, v[8], v[9], 0.0}};
  std::string soil = " " + std::to_string(std::size(layers)) + "\n";
  int i = 0;
  for (const auto& l : layers) {
    const std::string row = " 57.6 " + std::to_string(l.c) + " 0.0 0.0 0.0 0.0 0.0 400.0 0.0\n";
    soil += " " + std::to_string(i + 1) + " " + std::to_string(l.code) + "\n " + std::to_string(10 * i) + ".0 " +
            std::to_string(10 * i + 10) + ".0\n 2 9\n" + row + row;
    ++i;
  }
  const std::string sand = " 1\n 1 4\n 0.0 100.0\n 2 9\n 57.6 0.0 35.0 90.0 0.0 0.0 0.0 0.0 0.0\n"
                           " 57.6 0.0 35.0 90.0 0.0 0.0 0.0 0.0 0.0\n";
  const test::InputRun run(replaced(test::example_input("minimal.inp"), sand, soil));
  ASSERT_EQ(run.status, status::OK);
  const auto echo = test::read_lines(test::run_file(run.dir, ECHO_REC));
  std::size_t at = 0;
  for (const auto& l : layers) {
    SCOPED_TRACE("code " + std::to_string(l.code) + ", c = " + std::to_string(l.c));
    at = test::find_line(echo, " UNDRAINED COHESION, C ", at + 1);
    ASSERT_LT(at, echo.size());
    const auto c = test::stated_numbers(echo[at], R"(\) +(\S+) +(\S+))");  // printed to 6 digits
    ASSERT_EQ(c.size(), 2u) << echo[at];
    EXPECT_NEAR(c[0], l.c, 1.0e-5 * l.c);
    const std::size_t e50 = test::find_line(echo, " STRAIN AT 50% STRESS ", at);
    ASSERT_LT(e50, echo.size());
    EXPECT_EQ(test::stated_numbers(echo[e50], R"(STRESS +(\S+) \(E\) +(\S+) \(E\))"),
              (std::vector<double>{l.e50, l.e50}))
        << echo[e50];
    if (l.k > 0.0) {
      EXPECT_EQ(test::stated_numbers(echo[at + 1], R"(\) +(\S+) \(K\) +(\S+) \(K\))"),
                (std::vector<double>{l.k, l.k}))
          << echo[at + 1];
    }
  }
}

// A soil type code outside the lists is taken as code 1 by the p-y curves,
// and its axial and torsional curves take what is entered: with the values
// the manual names (code 1 reads none of the others, code 15 keeps them)
// code 15 gives the results of code 1 to the last digit. Each report of the
// two runs of minimal.inp, past its date, is the same.
TEST(WorkedExamplesManual, ACodeOutsideTheListsGivesTheResultsOfCode1WithTheValuesTheManualNames) {
  const auto v = test::stated_numbers(
      test::input_manual(),
      R"(with c = (\S+) psf, e50 = (\S+), the side friction entered \((\S+) psf\) and the friction angle and k 0, code 15 on `examples/minimal.inp` gives the results of code 1 to the last digit)");
  ASSERT_EQ(v.size(), 3u) << "the code 15 claim of docs/input.md, section 10";
  const std::string sand = " 57.6 0.0 35.0 90.0 0.0 0.0 0.0 0.0 0.0\n";
  const std::string clay = " 57.6 " + std::to_string(v[0]) + " 0.0 0.0 0.0 " + std::to_string(v[1]) + " 0.0 " +
                           std::to_string(v[2]) + " 0.0\n";
  const auto input = [&](int code) {
    return replaced(replaced(replaced(test::example_input("minimal.inp"), "\n 1 4\n", "\n 1 " + std::to_string(code) + "\n"),
                             sand, clay),
                    sand, clay);
  };
  const test::InputRun code_1(input(1)), code_15(input(15));
  ASSERT_EQ(code_1.status, status::OK);
  ASSERT_EQ(code_15.status, status::OK);
  const auto past_date = [](const test::InputRun& run, int rec) {
    const std::string text = test::read_file(test::run_file(run.dir, rec));
    const std::size_t date = text.find("Date:");
    return date == std::string::npos ? text : text.substr(text.find('\n', date));
  };
  for (int rec : {RESULTS_REC, 8, 11, 12}) EXPECT_EQ(past_date(code_15, rec), past_date(code_1, rec)) << rec;
}

}  // namespace
}  // namespace korva
