// Whole runs of stiffness points whose tables can be worked by hand: six
// vertical piles on one user axial curve (the head force is the curve's
// value at the head's settlement), loaded along X only, so the cap settles
// by the settlement of one pile under a sixth of the load and does not move
// otherwise. Points that ask for more than the piles carry stop short.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testutil.h"

namespace korva {
namespace {

using test::find_line;
using test::numbers;
using test::read_lines;
using test::run_file;

constexpr int RESULTS_REC = 7, SUMMARY_REC = 8, STATUS_REC = 11, REPORT2_REC = 12;

// The axial curve of every pile: 2000 kN at 10 mm, 3000 kN at 20 mm, then
// flat, so the group carries at most 6 x 3000 = 18000 kN. A pile force Q
// settles by
//   Q <= 2000:         s = Q / 200000 kN/m
//   2000 <= Q <= 3000: s = 0.01 + (Q - 2000) / 100000 kN/m.
double settlement(double Q) { return Q <= 2000.0 ? Q / 2.0e5 : 0.01 + (Q - 2000.0) / 1.0e5; }

const std::string MODELS[] = {"six-piles-axial-capacity-si.inp", "six-piles-axial-capacity-2d-si.inp"};

bool plane(const std::string& model) { return model.find("-2d-") != std::string::npos; }

TEST(AxialCapacityPoints, FlexibilityTablesMatchTheSettlementOfOnePileUnderASixthOfTheLoad) {
  // The load 1000 kN along X at the point values 3, 12 and 21. The third
  // point (21000 kN, 3500 kN a pile) is beyond the curve: in load steps of
  // 0.5 (smallest 0.25) the steps at 0.5 and 0.75 converge and 1.0 twice
  // does not; in steps of 0.25 (smallest 0.1) those at 0.25, 0.5 and 0.75
  // converge, 1.0 and 0.875 (18375 kN) do not. Both stop at 75 %, where the
  // piles carry 15750 kN, 2625 kN each:
  //   s = 0.01 + 625 / 100000 = 0.01625 m, S11 = 0.01625 / 15750 = 1.031746E-06 m/kN,
  // and its stiffness is the secant 15750 / 0.01625 = 969230.8 kN/m.
  // The first two points: 500 and 2000 kN a pile, s = 0.0025 and 0.01 m,
  // S11 = 8.33333E-07 m/kN, K11 = 6 x 200000 = 1.2E6 kN/m.
  const double loads[3] = {3000.0, 12000.0, 15750.0};
  const double stiffness[3] = {1.2e6, 1.2e6, 15750.0 / settlement(2625.0)};
  for (const std::string& name : MODELS) {
    for (const std::string steps : {" 0.5 0.25 ", " 0.25 0.1 "}) {
      SCOPED_TRACE(name + steps);
      std::string input = test::fixture(name);
      input.replace(input.find(" 0.5 0.25 "), 10, steps);
      test::InputRun run(input);
      ASSERT_EQ(run.status, 0) << run.end_message().back();
      const std::size_t n = plane(name) ? 3 : 6;

      // The status file: the third point's line says where it stopped.
      const auto status = read_lines(run_file(run.dir, STATUS_REC));
      const std::size_t third = find_line(status, "      DOF :     1 POINT :     3");
      ASSERT_LT(third + 1, status.size());
      EXPECT_EQ(status[third + 1], "    2 SOLUTION AT    75.00 % OF THE TOTAL LOAD");

      // Second report file: point, load, displacement along the DOF, the n
      // displacements, in internal units.
      const auto r2 = read_lines(run_file(run.dir, REPORT2_REC));
      const std::size_t rows = find_line(r2, "     CAP FLEX., 1, FORCE X");
      ASSERT_LT(rows + 3, r2.size());
      for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const auto v = numbers(r2[rows + 1 + std::size_t(i)]);
        ASSERT_EQ(v.size(), 3 + n);
        EXPECT_EQ(v[0], i + 1);
        EXPECT_NEAR(v[1], loads[i], 1e-9 * loads[i]);
        const double s = settlement(loads[i] / 6.0);
        EXPECT_NEAR(v[2], s, 1e-5 * s);
        EXPECT_NEAR(v[3], s, 1e-5 * s);
        for (std::size_t k = 4; k < v.size(); ++k) EXPECT_NEAR(v[k], 0.0, 1e-12);
      }

      // Output results file: the load-displacement table, then the
      // flexibility table; the third point of each marked with its share.
      const std::string mark = "    ** SOLUTION AT    75.00 % OF THE POINT'S LOAD";
      const auto res = read_lines(run_file(run.dir, RESULTS_REC));
      std::size_t at = find_line(res, "     DOF   : 1 (FORCE X)");
      at = find_line(res, "FORCE, KN", at);
      ASSERT_LT(at + 8, res.size());
      const std::size_t first = at + (n == 6 ? 2 : 1);
      for (int i = 0; i < 3; ++i) {
        const auto head = numbers(res[first + 2 * std::size_t(i)]);
        ASSERT_EQ(head.size(), 2u) << res[first + 2 * std::size_t(i)];
        EXPECT_EQ(head[0], i + 1);
        EXPECT_NEAR(head[1], loads[i], 5e-6 * loads[i]);
        const auto disp = numbers(res[first + 2 * std::size_t(i) + 1]);
        ASSERT_EQ(disp.size(), n);
        const double s = settlement(loads[i] / 6.0);
        EXPECT_NEAR(disp[0], s, 5e-6 * s);
      }
      EXPECT_EQ(res[first + 6], mark);
      for (const int rec : {RESULTS_REC, SUMMARY_REC}) {
        SCOPED_TRACE(rec);
        const auto lines = read_lines(run_file(run.dir, rec));
        const std::size_t title = find_line(lines, "S11", find_line(lines, "DOF   : 1 (FORCE X)"));
        ASSERT_LT(title + 5, lines.size());
        for (int i = 0; i < 3; ++i) {
          const auto v = numbers(lines[title + 2 + std::size_t(i)]);
          ASSERT_EQ(v.size(), 1 + n);
          EXPECT_EQ(v[0], i + 1);
          const double S11 = settlement(loads[i] / 6.0) / loads[i];
          EXPECT_NEAR(v[1], S11, 5e-6 * S11);
        }
        EXPECT_EQ(lines[title + 5], mark);
        // The stiffness matrix of the third point says its column is the
        // secant at the load the piles carried.
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             "     WARNING : DOF 1 WAS SOLVED TO    75.00 % OF ITS LOAD AT THIS POINT;"),
                  1);
        // Nothing prints the 21000 kN the third point asked for.
        for (const std::string& l : lines) EXPECT_EQ(l.find("21000"), std::string::npos) << l;
      }

      // The stiffness matrices (second report file): K11 of each point.
      for (int i = 0; i < 3; ++i) {
        const std::size_t k = find_line(r2, "       N:    " + std::to_string(i + 1) + "  FACTOR :");
        ASSERT_LT(k + 2, r2.size());
        const auto row = numbers(r2[k + 2]);
        ASSERT_EQ(row.size(), 1 + n);
        EXPECT_NEAR(row[1], stiffness[i], 1e-5 * stiffness[i]) << "point " << i + 1;
      }
    }
  }
}

// The model with its case turned into a stiffness estimation at one loaded
// state: 21000 kN along X, the point level 1.0, and the target block of
// `target` (none when empty).
std::string loaded_state(const std::string& model, const std::string& target) {
  std::string input = test::fixture(model);
  const std::size_t from = input.find(" 0 1 1 0 0 0 0 0 ");
  const std::size_t to = input.find(" 0                           no pushover factors");
  std::string c = " 0 11 0 0 0 0 0 0\n 0 5 1.0 0 0.0 0.0 0 0 0 0 0\n 0\n";
  for (int k = 0; k < 25; ++k) c += " 1";
  c += "\n 1\n 21000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n 0\n";
  c += target.empty() ? " 1\n 1.0\n" : " 13\n 1.0\n" + target;
  return input.substr(0, from) + c + input.substr(to);
}

// The LOAD and DISP rows of a loaded-state point on the output results or
// summary file, and the line after them.
struct PointRows {
  std::vector<double> load, disp;
  std::string after;
};
PointRows point_rows(const std::vector<std::string>& lines) {
  PointRows r;
  std::size_t k = 0;
  // The row of numbers, not the units line of the heading.
  while (k < lines.size() && (lines[k].rfind("   LOAD ", 0) != 0 || numbers(lines[k].substr(7)).empty())) ++k;
  if (k + 2 >= lines.size()) return r;
  r.load = numbers(lines[k].substr(7));
  r.disp = numbers(lines[k + 1].substr(7));
  r.after = lines[k + 2];
  return r;
}

TEST(AxialCapacityPoints, ALoadedStateBeyondTheGroupCapacityGivesTheLoadThePilesCarried) {
  // 21000 kN asked, 18000 kN the most the piles carry: the solve stops at
  // 75 % (see the flexibility test above), where each pile carries 2625 kN
  // and settles 0.01625 m. The point's LOAD row gives those 15750 kN beside
  // that settlement, the line under it the share, the status line too; its
  // stiffness is the piles' secant there, 6 x 2625 / 0.01625 = 969230.8 kN/m.
  for (const std::string& name : MODELS) {
    SCOPED_TRACE(name);
    test::InputRun run(loaded_state(name, ""));
    ASSERT_EQ(run.status, 0) << run.end_message().back();
    const auto status = read_lines(run_file(run.dir, STATUS_REC));
    const std::size_t point = find_line(status, "      STIFFNESS ESTIMATION, POINT :    1/   1");
    ASSERT_LT(point + 2, status.size());
    EXPECT_EQ(status[point + 2], "    2 SOLUTION AT    75.00 % OF THE TOTAL LOAD");
    const std::size_t n = plane(name) ? 3 : 6;
    for (const int rec : {RESULTS_REC, SUMMARY_REC}) {
      SCOPED_TRACE(rec);
      const PointRows r = point_rows(read_lines(run_file(run.dir, rec)));
      ASSERT_EQ(r.load.size(), n);
      ASSERT_EQ(r.disp.size(), n);
      EXPECT_NEAR(r.load[0], 15750.0, 0.05);
      EXPECT_NEAR(r.disp[0], 0.01625, 5e-6 * 0.01625);
      EXPECT_EQ(r.after, "    ** SOLUTION AT    75.00 % OF THE POINT'S LOAD");
    }
    const auto r2 = read_lines(run_file(run.dir, REPORT2_REC));
    const std::size_t k = find_line(r2, "        1   N:    1  FACTOR :");
    ASSERT_LT(k + 6, r2.size());
    EXPECT_NEAR(numbers(r2[k + 2]).at(0), 15750.0, 1e-9 * 15750.0);
    const auto row = numbers(r2[k + 6]);
    ASSERT_EQ(row.size(), 1 + n);
    EXPECT_NEAR(row[1], 6.0 * 2625.0 / 0.01625, 1e-5 * 969230.8);
  }
}

TEST(AxialCapacityPoints, ATargetMetByATrialThatStoppedShortShowsTheFactorApplied) {
  // The target: 0.01625 m along X within 1 per cent. The first trial after
  // the one at factor 0 asks for the whole 21000 kN and stops at 75 %, where
  // the cap settles exactly that: the trial meets the target at the factor
  // 0.75 it applied, which the status file gives beside the share reached.
  const std::string target =
      " 1.0\n 1.0\n 0.01625\n 0.0\n 0.0\n 0.0\n 0.0\n 0.0\n 1.0\n 10\n 0\n 0\n";
  for (const std::string& name : MODELS) {
    SCOPED_TRACE(name);
    test::InputRun run(loaded_state(name, target));
    ASSERT_EQ(run.status, 0) << run.end_message().back();
    const auto status = read_lines(run_file(run.dir, STATUS_REC));
    const std::size_t trial = find_line(status, "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000");
    ASSERT_LT(trial + 3, status.size());
    EXPECT_EQ(status[trial + 1], "    2 SOLUTION AT    75.00 % OF THE TOTAL LOAD");
    EXPECT_EQ(status[trial + 2], "      STIFFNESS ESTIMATION, ITER :     1 FACTOR APPLIED :      0.75000");
    EXPECT_EQ(status[trial + 3], "      ANALYSIS DUE TO TOTAL LOAD");
    const auto res = read_lines(run_file(run.dir, RESULTS_REC));
    const std::size_t line = find_line(res, "       DISPLACEMENT X,  TARGET =");
    ASSERT_LT(line, res.size());
    EXPECT_EQ(res[line].find("NOT MET"), std::string::npos) << res[line];
    const PointRows r = point_rows(res);
    ASSERT_FALSE(r.load.empty());
    EXPECT_NEAR(r.load[0], 15750.0, 0.05);
  }
}

}  // namespace
}  // namespace korva
