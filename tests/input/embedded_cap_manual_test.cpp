// What the input manual, docs/input.md, says of the embedded cap's passive
// resistance and of the multipliers that control item 8 = 0 leaves: the
// diameter of the cap-level p-y curve, the line of action of the equivalent
// lateral load, and the p- and y-multipliers of section 7 without computed
// group factors. Each value is read from the manual's text and must be what
// the rule gives by hand and what the run prints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/status.h"
#include "testutil.h"

namespace korva {
namespace {

constexpr int RESULTS_REC = 7, REPORT2_REC = 12;

using test::replaced;

// The numbers of the line below "PASSIVE RESISTANCE IN PILE CAP" in the
// results file (the load along Y and Z, or the horizontal load, the X of its
// line of action and the diameter, in the printed units).
std::vector<double> passive_row(const test::InputRun& run) {
  const auto out = test::read_lines(test::run_file(run.dir, RESULTS_REC));
  const std::size_t at = test::find_line(out, "* PASSIVE RESISTANCE IN PILE CAP *");
  return at + 3 < out.size() ? test::numbers(out[at + 3]) : std::vector<double>{};
}

// The cap displacement at the origin (second report file, internal units).
std::vector<double> cap_displacement(const test::InputRun& run) {
  const auto r2 = test::read_lines(test::run_file(run.dir, REPORT2_REC));
  const std::size_t at = test::find_line(r2, "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  return at + 1 < r2.size() ? test::numbers(r2[at + 1]) : std::vector<double>{};
}

TEST(EmbeddedCapManual, TheCapLevelCurveTakesThePlanDiagonalOrTheEquivalentDiameter) {
  const auto v = test::stated_numbers(test::input_manual(),
                                      R"(the diagonal of the cap's plan, √\(length² \+ width²\) \((\S+) m for a (\S+) m x (\S+) m cap\))");
  ASSERT_EQ(v.size(), 3u) << "the diameter of the cap-level curve in docs/input.md, section 2";
  EXPECT_NEAR(v[0], std::hypot(v[1], v[2]), 5.0e-4);

  // The six-pile cap of 7 m x 4 m: the diagonal in 3D, the width along Z in
  // 2D, and an equivalent diameter of 3 m in place of either.
  const std::string cap = " 7.0 4.0 1.5 0.0 0.0 0";
  const std::string with_diameter = " 7.0 4.0 1.5 3.0 0.0 0";
  struct Case {
    const char* input;
    std::string cap;
    double diameter;
  };
  const Case cases[] = {
      {"embedded-cap-si.inp", cap, std::hypot(7.0, 4.0)},
      {"embedded-cap-2d.inp", cap, 4.0},
      {"embedded-cap-si.inp", with_diameter, 3.0},
      {"embedded-cap-2d.inp", with_diameter, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + ":" + c.cap);
    const test::InputRun run(replaced(test::fixture(c.input), cap, c.cap));
    ASSERT_EQ(run.status, status::OK);
    const auto row = passive_row(run);
    ASSERT_GE(row.size(), 3u);
    EXPECT_NEAR(row.back(), c.diameter, 5.0e-6 * c.diameter);
  }
}

TEST(EmbeddedCapManual, TheEquivalentLoadActsAThirdOfTheSoilHeightAboveTheHeads) {
  const auto v = test::stated_numbers(
      test::input_manual(),
      R"(X = (\S+) m under `tests/data/embedded-cap-si\.inp` \(the ground (\S+) m\s+above the heads at X = 0, the cap (\S+) m thick\))");
  ASSERT_EQ(v.size(), 3u) << "the line of action in docs/input.md, section 2";
  // a = 1 m of soil above the heads, less than t = 1.5 m: the triangle over
  // d = a acts d / 3 above the heads.
  ASSERT_LT(v[1], v[2]);
  EXPECT_NEAR(v[0], -v[1] / 3.0, 5.0e-6);
  const test::InputRun run(test::fixture("embedded-cap-si.inp"));
  ASSERT_EQ(run.status, status::OK);
  const auto row = passive_row(run);
  ASSERT_EQ(row.size(), 4u);
  EXPECT_GT(row[0], 0.0);
  EXPECT_EQ(row[2], v[0]);
}

TEST(EmbeddedCapManual, WithoutComputedFactorsTheMultipliersAlongYApplyInEveryDirection) {
  const std::string manual = test::input_manual();
  ASSERT_NE(manual.find("0 none computed: the p- and y-multipliers of section 7 still apply as they stand (in "
                        "three dimensions those along Y, whatever the direction of movement; those along Z are "
                        "not used)"),
            std::string::npos)
      << "control item 8 in docs/input.md, section 1";

  // minimal.inp with control item 8 = 0 under 10 kips along Z: the pile's
  // multipliers along Y (0.5) govern, those along Z do not.
  const auto run_with = [](const std::string& multipliers) {
    std::string text = test::example_input("minimal.inp");
    text = replaced(text, " 1 3 0 0 0 0 0 1 0", " 1 3 0 0 0 0 0 0 0");
    text = replaced(text, " 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n", " 0.0 0.0 " + multipliers + " 1.0\n");
    text = replaced(text, " 0.0 10000.0 0.0 0.0 0.0", " 0.0 0.0 0.0 10000.0 0.0");
    const test::InputRun run(text);
    EXPECT_EQ(run.status, status::OK);
    const auto u = cap_displacement(run);
    return u.size() == 6 ? u[2] : 0.0;
  };
  const double along_y_only = run_with("0.5 1.0 1.0 1.0");
  const double both = run_with("0.5 1.0 0.5 1.0");
  const double along_z_only = run_with("1.0 1.0 0.5 1.0");
  const double none = run_with("1.0 1.0 1.0 1.0");
  EXPECT_GT(none, 0.0);
  EXPECT_EQ(along_y_only, both);
  EXPECT_EQ(along_z_only, none);
  EXPECT_GT(both, 1.2 * none);  // half the soil resistance moves the cap further
}

}  // namespace
}  // namespace korva
