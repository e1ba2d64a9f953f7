// Values that the input manual, docs/input.md, measures on the stiffness
// example: the target search whose extrapolated trial lies beyond the
// group's capacity and the two remedies with their trial counts, and how
// far the stiffness at a loaded state times the displacement reached stands
// from the load. Each value is read from the manual's text and checked by
// hand and against the run.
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

// The trials of the first point of a target search: from the status file
// the ITER number, the factor as printed and the status line after it; from
// the runtime file the load at the origin and the deflection reached with
// its error in per cent.
struct Trial {
  int iter = 0;
  std::string factor, verdict;
  std::vector<double> load;
  double deflection = 0.0, error = 0.0;
};
std::vector<Trial> first_point_trials(const test::InputRun& run) {
  const auto stat = test::read_lines(test::run_file(run.dir, STATUS_REC));
  std::vector<Trial> trials;
  const std::string iter = "      STIFFNESS ESTIMATION, ITER :";
  for (std::size_t k = test::find_line(stat, iter); k + 1 < stat.size(); k = test::find_line(stat, iter, k + 1)) {
    if (test::find_line(stat, "ANALYSIS DUE TO TOTAL LOAD") < k) break;
    Trial t;
    t.iter = std::stoi(stat[k].substr(iter.size(), 6));
    t.factor = stat[k].substr(stat[k].find("FACTOR :") + 8);
    t.factor.erase(0, t.factor.find_first_not_of(' '));
    t.verdict = stat[k + 1];
    trials.push_back(t);
  }
  std::size_t n = 0;
  for (std::size_t k = 0; k < run.runtime.size() && n < trials.size(); ++k) {
    const std::string& l = run.runtime[k];
    if (l.rfind("     LOAD :", 0) == 0) trials[n].load = test::numbers(l, 11);
    const auto at = l.find("COMPUTED DEF.:");
    if (at == std::string::npos) continue;
    trials[n].deflection = std::stod(l.substr(at + 15, 11));  // F11.4 after "COMPUTED DEF.: "
    trials[n].error = std::stod(l.substr(l.find("ERROR(%):") + 9));
    ++n;
  }
  return trials;
}

// The two remedies of the search that fails near capacity, and the trial at
// 0 of the first, each as the manual counts and measures it; the counts are
// the ITER lines of the status file, which number the trials from 0.
TEST(PointSearchManual, TheRemediesMeetTheTargetInTheTrialsTheManualCounts) {
  const std::string text = test::input_manual();
  const auto one = test::stated_numbers(
      text,
      R"(the 1\.0 in target is met in (\d+) trials \(ITER 0 to (\d+) on the status file; value 10 counts the trial at 0, and with (\d+) the point ends "10 TARGET NOT MET, ERROR (\S+) % OF THE TARGET"\), at the factor (\S+) on the load along Y \((\S+) kips; its moment about the origin stays as entered\), with an error of (\S+) %)");
  ASSERT_EQ(one.size(), 7u) << "the first remedy of docs/input.md, section 3";
  const auto zero = test::stated_numbers(
      text,
      R"(on the example below with value 12 = 1, the (\S+) kips down and the wind's moment of (\S+) kip-in about Z at the origin, which move the cap (\S+) in along Y\))");
  ASSERT_EQ(zero.size(), 3u) << "the trial at 0 under value 12 = 1 of docs/input.md, section 3";
  const auto line = test::stated_numbers(
      text, R"(the target less that movement over the growth from 0 to 1\.0 \((\S+) on the example below, from (\S+) in at 0 and (\S+) in at 1\.0\))");
  ASSERT_EQ(line.size(), 3u) << "the second factor under value 12 = 1 of docs/input.md, section 3";
  // By hand: the counts agree, the load along Y is the factor times 40
  // kips, the moment is the wind's 40 kips 3 ft (36 in) above the origin,
  // and the line through the first two trials meets the target of 1.0 in
  // at the factor stated (to the four decimals of the deflections).
  EXPECT_EQ(one[1], one[0] - 1.0);
  EXPECT_EQ(one[2], one[0] - 1.0);
  EXPECT_NEAR(one[5], 40.0 * one[4], 0.05);
  EXPECT_EQ(zero[0], 400.0);
  EXPECT_EQ(zero[1], -40.0 * 36.0);
  EXPECT_NEAR((1.0 - line[1]) / (line[2] - line[1]), line[0], 0.005);

  // The first case made the target case, the targeted component scaled alone.
  const auto block = [](double trials, double single) {
    return std::vector<double>{1.0, 1, 2, 0, 1.0, 0, 0, 0, 0, 2, trials, 0, single};
  };
  const test::InputRun run(stiffness_example(block(15, 1)));
  ASSERT_EQ(run.status, status::OK);
  const auto trials = first_point_trials(run);
  ASSERT_EQ(trials.size(), std::size_t(one[0]));
  EXPECT_EQ(trials.back().iter, int(one[1]));
  EXPECT_EQ(trials.back().factor, fixed(one[4], 5));
  EXPECT_EQ(trials.back().verdict, "    1 ANALYSIS COMPLETED");
  EXPECT_NEAR(trials.back().error, one[6], 0.005);
  // Its trial at 0: the dead load and the wind's moment, in pounds and lb-in.
  ASSERT_EQ(trials[0].load.size(), 6u);
  EXPECT_EQ(trials[0].load[0], 1000.0 * zero[0]);
  EXPECT_EQ(trials[0].load[1], 0.0);
  EXPECT_EQ(trials[0].load[5], 1000.0 * zero[1]);
  EXPECT_EQ(fixed(trials[0].deflection, 4), fixed(zero[2], 4));
  EXPECT_EQ(fixed(trials[0].deflection, 4), fixed(line[1], 4));
  EXPECT_EQ(fixed(trials[1].deflection, 4), fixed(line[2], 4));
  EXPECT_EQ(trials[2].factor, fixed(line[0], 5));

  const test::InputRun limited(stiffness_example(block(one[2], 1)));
  ASSERT_EQ(limited.status, status::OK);
  const auto stat = test::read_lines(test::run_file(limited.dir, STATUS_REC));
  char not_met[64];
  std::snprintf(not_met, sizeof not_met, "    10 TARGET NOT MET, ERROR %10.2f %% OF THE TARGET", one[3]);
  EXPECT_LT(test::find_line(stat, not_met), stat.size()) << not_met;

  // The second remedy: the case's load raised, the whole load scaled.
  const auto two = test::stated_numbers(
      text,
      R"(with (\S+) kips down and (\S+) kips of wind the trial at 1\.0 reaches (\S+) in, and the 1\.0 in target is met in (\d+) trials \(ITER 0 to (\d+)\), at the factor (\S+), with an error of (\S+) %)");
  ASSERT_EQ(two.size(), 7u) << "the second remedy of docs/input.md, section 3";
  EXPECT_EQ(two[4], two[3] - 1.0);
  std::string raised = test::replaced(stiffness_example(block(15, 0)), "\n 400000.0 0.0 0.0 ",
                                      "\n " + std::to_string(1000.0 * two[0]) + " 0.0 0.0 ");
  raised = test::replaced(raised, "\n 0.0 40000.0 0.0 ", "\n 0.0 " + std::to_string(1000.0 * two[1]) + " 0.0 ");
  const test::InputRun second(raised);
  ASSERT_EQ(second.status, status::OK);
  const auto again = first_point_trials(second);
  ASSERT_EQ(again.size(), std::size_t(two[3]));
  EXPECT_EQ(fixed(again[1].deflection, 4), fixed(two[2], 4));
  EXPECT_EQ(again.back().iter, int(two[4]));
  EXPECT_EQ(again.back().factor, fixed(two[5], 5));
  EXPECT_EQ(again.back().verdict, "    1 ANALYSIS COMPLETED");
  EXPECT_NEAR(again.back().error, two[6], 0.005);
}

// Row `dof` (1..6) of each point's matrix times the point's displacement,
// against the point's load of that DOF, from the summary file.
struct Row {
  double ku, load;
  double gap() const { return 100.0 * (ku / load - 1.0); }
};
std::vector<Row> matrix_row(const test::InputRun& run, int dof) {
  const auto sum = test::read_lines(test::run_file(run.dir, SUMMARY_REC));
  std::vector<Row> rows;
  const std::size_t first = test::find_line(sum, "       N:    1  FACTOR :");  // past the units heading
  for (std::size_t k = test::find_line(sum, "   LOAD ", first); k < sum.size();
       k = test::find_line(sum, "   LOAD ", k + 1)) {
    const auto load = test::numbers(sum[k], 7);  // after " LOAD"
    const auto disp = test::numbers(sum[k + 1], 7);
    const auto row = test::numbers(sum[k + 4 + std::size_t(dof)], 7);  // the matrix row, after its number
    if (load.size() != 6 || disp.size() != 6 || row.size() != 6) break;
    double ku = 0.0;
    for (std::size_t j = 0; j < 6; ++j) ku += row[j] * disp[j];
    rows.push_back({ku, load[std::size_t(dof - 1)]});
  }
  return rows;
}

TEST(PointSearchManual, TheStiffnessAtALoadedStateMissesTheLoadByWhatTheManualMeasures) {
  const std::string text = test::input_manual();
  const auto v = test::stated_numbers(
      text,
      R"(row Y of the matrix times the displacement gives (\S+) and (\S+) kips against the 40 and 76 kips applied, \+(\S+) % and \+(\S+) % \(at 1\.9: (\S+) × (\S+) - (\S+) × (\S+)\); row X gives the vertical load\. With value 11 = 1 \(the same two levels and a block of zeros but for value 11\) the gap of row Y is \+(\S+) % and \+(\S+) %\. Row 6, the moment about Z, gives (\S+) and (\S+) kip-in against the (\S+) and (\S+) kip-in of the wind's moment at the origin, (\S+) % and \+(\S+) % \((\S+) % and \+(\S+) % with value 11 = 1\))");
  ASSERT_EQ(v.size(), 18u) << "the loaded-state stiffness of docs/input.md, section 3";
  // By hand: the product of the row and the displacement, and the gaps.
  EXPECT_NEAR(v[4] * v[5] - v[6] * v[7], v[1], 0.01);
  EXPECT_NEAR(100.0 * (v[0] / 40.0 - 1.0), v[2], 0.05);
  EXPECT_NEAR(100.0 * (v[1] / 76.0 - 1.0), v[3], 0.05);
  // The wind of 40 kips 3 ft (36 in) above the origin, times the levels.
  EXPECT_EQ(v[12], -40.0 * 36.0);
  EXPECT_EQ(v[13], -1.9 * 40.0 * 36.0);
  EXPECT_NEAR(100.0 * (v[10] / v[12] - 1.0), v[14], 0.005);
  EXPECT_NEAR(100.0 * (v[11] / v[13] - 1.0), v[15], 0.05);

  // The levels 1.0 and 1.9 of the first case; then with value 11 = 1.
  const test::InputRun plain(stiffness_example({1.0, 1.9}));
  ASSERT_EQ(plain.status, status::OK);
  const auto rows = matrix_row(plain, 2);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0].load, 40.0);
  EXPECT_EQ(rows[1].load, 76.0);
  EXPECT_NEAR(rows[0].ku, v[0], 0.005);
  EXPECT_NEAR(rows[1].ku, v[1], 0.005);
  const auto moments = matrix_row(plain, 6);
  ASSERT_GE(moments.size(), 2u);
  EXPECT_EQ(moments[0].load, v[12]);
  EXPECT_EQ(moments[1].load, v[13]);
  EXPECT_NEAR(moments[0].ku, v[10], 0.05);
  EXPECT_NEAR(moments[1].ku, v[11], 0.05);
  const test::InputRun axial(stiffness_example({1.0, 1.9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
  ASSERT_EQ(axial.status, status::OK);
  const auto with_axial = matrix_row(axial, 2);
  ASSERT_GE(with_axial.size(), 2u);
  EXPECT_NEAR(with_axial[0].gap(), v[8], 0.05);
  EXPECT_NEAR(with_axial[1].gap(), v[9], 0.05);
  const auto moments_axial = matrix_row(axial, 6);
  ASSERT_GE(moments_axial.size(), 2u);
  EXPECT_NEAR(moments_axial[0].gap(), v[16], 0.005);
  EXPECT_NEAR(moments_axial[1].gap(), v[17], 0.005);
}

}  // namespace
}  // namespace korva
