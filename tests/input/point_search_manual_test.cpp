// Values that the input manual, docs/input.md, measures on the stiffness
// example: the target search whose extrapolated trial lies beyond the
// group's capacity, and how far the stiffness at a loaded state times the
// displacement reached stands from the load. Each value is read from the
// manual's text and checked by hand and against the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/status.h"
#include "testutil.h"

namespace korva {
namespace {

constexpr int SUMMARY_REC = 8, STATUS_REC = 11;

using test::replaced;

// The stiffness example with the point values of its first case replaced.
std::string stiffness_example(const std::vector<double>& values) {
  std::string record;
  record.append(" ").append(std::to_string(values.size())).append("\n");
  for (double v : values) record.append(" ").append(std::to_string(v)).append("\n");
  return replaced(test::example_input("group-2x2-stiffness-pushover.inp"),
                  " 3                           three load levels\n 0.25\n 0.5\n 1.0\n", record);
}

std::string fixed(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

TEST(PointSearchManual, AnExtrapolatedTrialBeyondTheCapacityFailsThePointOnItsOwnLoad) {
  const auto v = test::stated_numbers(
      test::input_manual(),
      R"(the trial at 1\.0 \(400 kips down, 40 kips of wind\) carries it (\S+) in along Y, and the line through these two gives the factor 1\.0 / \S+ = (\S+) \((\S+) kips down, (\S+) kips across\)\. That trial stops with bearing warnings at (\S+) in, past the target, and the point ends "11 POINT FAILED AT (\S+) % OF THE LOAD OF TRIAL FACTOR (\S+): \.\.\.")");
  ASSERT_EQ(v.size(), 7u) << "the target search near capacity of docs/input.md, section 3";
  // By hand: the trials at 0 (no deflection) and 1.0 span a line whose
  // factor at the target of 1.0 in is 1.0 / deflection at 1.0; its load is
  // that factor times 400 and 40 kips.
  EXPECT_NEAR(v[1], 1.0 / v[0], 5.0e-4 * v[1]);
  EXPECT_NEAR(v[2], 400.0 * v[1], 0.5);
  EXPECT_NEAR(v[3], 40.0 * v[1], 0.5);
  EXPECT_GT(v[4], 1.0);  // the trial stopped past the target
  EXPECT_EQ(v[6], v[1]);

  // The first case made the target case: the level 1.0, a target of 1.0 in
  // along Y, tolerance 2 %, at most 15 trials.
  const test::InputRun run(stiffness_example({1.0, 1, 2, 0, 1.0, 0, 0, 0, 0, 2, 15, 0, 0}));
  ASSERT_EQ(run.status, status::OK);
  const auto stat = test::read_lines(test::run_file(run.dir, STATUS_REC));
  const std::string failed = "    11 POINT FAILED AT    " + fixed(v[5], 2) + " % OF THE LOAD OF TRIAL FACTOR " +
                             fixed(v[6], 5) + ": PILE WARNINGS IN ITS LAST ITERATION, NO STIFFNESS";
  const std::size_t at = test::find_line(stat, failed);
  ASSERT_LT(at, stat.size()) << failed;
  EXPECT_EQ(stat[at - 1], "      STIFFNESS ESTIMATION, ITER :     2 FACTOR :      " + fixed(v[6], 5));
  EXPECT_LT(test::find_line(run.runtime, "COMPUTED DEF.:      " + fixed(v[0], 4) + " TARGET DEF.:      1.0000"),
            run.runtime.size());
  EXPECT_LT(test::find_line(run.runtime, "COMPUTED DEF.:      " + fixed(v[4], 4) + " TARGET DEF.:      1.0000"),
            run.runtime.size());
}

// Row Y of each point's matrix times the point's displacement, against the
// point's load along Y, from the summary file.
struct RowY {
  double ku, load;
};
std::vector<RowY> row_y(const test::InputRun& run) {
  const auto sum = test::read_lines(test::run_file(run.dir, SUMMARY_REC));
  std::vector<RowY> rows;
  const std::size_t first = test::find_line(sum, "       N:    1  FACTOR :");  // past the units heading
  for (std::size_t k = test::find_line(sum, "   LOAD ", first); k < sum.size();
       k = test::find_line(sum, "   LOAD ", k + 1)) {
    const auto load = test::numbers(sum[k], 7);  // after " LOAD"
    const auto disp = test::numbers(sum[k + 1], 7);
    const auto y = test::numbers(sum[k + 6], 7);  // the matrix row of DOF 2, after its number
    if (load.size() != 6 || disp.size() != 6 || y.size() != 6) break;
    double ku = 0.0;
    for (std::size_t j = 0; j < 6; ++j) ku += y[j] * disp[j];
    rows.push_back({ku, load[1]});
  }
  return rows;
}

TEST(PointSearchManual, TheStiffnessAtALoadedStateMissesTheLoadByWhatTheManualMeasures) {
  const std::string text = test::input_manual();
  const auto v = test::stated_numbers(
      text,
      R"(row Y of the matrix times the displacement gives (\S+) and (\S+) kips against the 40 and 76 kips applied, \+(\S+) % and \+(\S+) % \(at 1\.9: (\S+) × (\S+) - (\S+) × (\S+)\); row X gives the vertical load\. With value 11 = 1 \(the same two levels and a block of zeros but for value 11\) the gap of row Y is \+(\S+) % and \+(\S+) %)");
  ASSERT_EQ(v.size(), 10u) << "the loaded-state stiffness of docs/input.md, section 3";
  // By hand: the product of the row and the displacement, and the gaps.
  EXPECT_NEAR(v[4] * v[5] - v[6] * v[7], v[1], 0.01);
  EXPECT_NEAR(100.0 * (v[0] / 40.0 - 1.0), v[2], 0.05);
  EXPECT_NEAR(100.0 * (v[1] / 76.0 - 1.0), v[3], 0.05);

  // The levels 1.0 and 1.9 of the first case; then with value 11 = 1.
  const test::InputRun plain(stiffness_example({1.0, 1.9}));
  ASSERT_EQ(plain.status, status::OK);
  const auto rows = row_y(plain);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0].load, 40.0);
  EXPECT_EQ(rows[1].load, 76.0);
  EXPECT_NEAR(rows[0].ku, v[0], 0.005);
  EXPECT_NEAR(rows[1].ku, v[1], 0.005);
  const test::InputRun axial(stiffness_example({1.0, 1.9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
  ASSERT_EQ(axial.status, status::OK);
  const auto with_axial = row_y(axial);
  ASSERT_GE(with_axial.size(), 2u);
  EXPECT_NEAR(100.0 * (with_axial[0].ku / 40.0 - 1.0), v[8], 0.05);
  EXPECT_NEAR(100.0 * (with_axial[1].ku / 76.0 - 1.0), v[9], 0.05);
}

}  // namespace
}  // namespace korva
