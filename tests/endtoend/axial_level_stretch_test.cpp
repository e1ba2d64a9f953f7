// Whole runs of groups whose piles meet a level part of their axial curves
// under a vertical load, in two and three dimensions, checked against the
// curves by hand: a level stretch in the middle of a user curve that a load
// below what the piles carry crosses, and generated curves whose end value
// is kept (control item 19 = 1) under exactly the load they carry there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "testutil.h"
#include "endtoend/case_reports.h"

namespace korva {
namespace {

using test::cap_settlement;
using test::case_status;
using test::find_line;
using test::numbers;
using test::read_lines;
using test::run_file;

constexpr int ECHO_REC = 6, RESULTS_REC = 7;

// The vertical and lateral force and the moment about the cap's origin of
// the pile-head forces printed in the results file (global axes), the piles
// standing at `y` (in two dimensions each printed pile for `count` piles).
struct PrintedGroupForce {
  double vertical = 0.0, lateral = 0.0, moment = 0.0;
  std::size_t piles = 0;
};

PrintedGroupForce printed_group_force(const test::InputRun& run, bool plane, const std::vector<double>& y,
                                      double count) {
  PrintedGroupForce f;
  const auto res = read_lines(run_file(run.dir, RESULTS_REC));
  const char* const heads = "THE GLOBAL STRUCTURAL COORDINATE SYSTEM";
  for (std::size_t at = find_line(res, heads); at < res.size() && f.piles < y.size();
       at = find_line(res, heads, at + 1)) {
    // Two dimensions: X, Y, slope, force X, force Y, moment on one line;
    // three: the displacements, then the forces and moments, each six.
    std::vector<std::vector<double>> rows;
    for (std::size_t k = at + 1; k < res.size() && rows.size() < (plane ? 1u : 2u); ++k)
      if (const auto v = numbers(res[k]); v.size() >= 6) rows.push_back(v);
    if (rows.size() < (plane ? 1u : 2u)) break;
    const std::vector<double>& v = rows.back();
    const double fx = plane ? v[3] : v[0], fy = plane ? v[4] : v[1], mz = v[5];
    f.vertical += count * fx;
    f.lateral += count * fy;
    f.moment += count * (mz - y[f.piles] * fx);
    ++f.piles;
  }
  return f;
}

// Four vertical piles (in two dimensions two rows of two) fixed into a cap,
// on a user axial curve: 2000 kN at 10 mm, level at 2000 kN to 30 mm,
// rising again to 3000 kN at 40 mm, beyond which it drops to nothing (item
// 19 = 0). Each pile carries a quarter of the load, and above the stretch
// settles by
//   s = 0.03 + (Q - 2000) / 100000 kN/m.
// The steps reach the stretch's start at 2000 kN a pile and go on across it.
// A lateral load bends the fixed heads, and the moment on the heads loads
// one row more than the other by as much as it unloads that: the rows stand
// on the rising part on either side of the cap's origin, which settles as
// under the vertical load alone. The printed pile-head forces carry the load
// within the bound of the cap's balance (1E-4 of it, the moment measured at
// the group's size of 1 m).
TEST(AxialLevelStretch, ALoadBelowWhatThePilesCarryCrossesTheStretchToTheHandSettlement) {
  struct Row {
    double per_pile;   // kN
    double lateral;    // kN along Y
    const char* load;  // the group's, four times that, and the lateral load
    const char* increment;
  };
  const Row rows[] = {{2400.0, 0.0, " 9600.0 0.0 0.0", " 1.0 "},    {2500.0, 0.0, " 10000.0 0.0 0.0", " 0.07 "},
                      {2600.0, 0.0, " 10400.0 0.0 0.0", " 0.3 "},   {2900.0, 0.0, " 11600.0 0.0 0.0", " 0.13 "},
                      {2900.0, 0.0, " 11600.0 0.0 0.0", " 0.1 "},   {2900.0, 0.0, " 11600.0 0.0 0.0", " 0.02 "},
                      {2400.0, 50.0, " 9600.0 50.0 0.0", " 0.13 "}};
  struct Model {
    const char* file;
    bool plane;
    std::vector<double> y;  // of each printed pile, m
    double count;           // piles each stands for
  };
  const Model models[] = {{"four-piles-level-stretch-2d.inp", true, {-1.0, 1.0}, 2.0},
                          {"four-piles-level-stretch-3d.inp", false, {-1.0, -1.0, 1.0, 1.0}, 1.0}};
  for (const Model& m : models) {
    for (const Row& r : rows) {
      SCOPED_TRACE(m.file);
      SCOPED_TRACE(r.load);
      SCOPED_TRACE(r.increment);
      std::string input = test::fixture(m.file);
      input = test::replaced(input, " 10000.0 0.0 0.0", r.load);
      input = test::replaced(input, " 0.07 ", r.increment);
      test::InputRun run(input);
      ASSERT_EQ(run.status, 0);
      EXPECT_EQ(case_status(run), "    1 ANALYSIS COMPLETED");
      const double s = 0.03 + (r.per_pile - 2000.0) / 1.0e5;
      EXPECT_NEAR(cap_settlement(run), s, 1e-4 * s);
      const double load = 4.0 * r.per_pile, bound = 1e-4 * load;
      const PrintedGroupForce f = printed_group_force(run, m.plane, m.y, m.count);
      ASSERT_EQ(f.piles, m.y.size());
      EXPECT_NEAR(f.vertical, load, bound);
      EXPECT_NEAR(f.lateral, r.lateral, bound);
      EXPECT_NEAR(f.moment, 0.0, bound * 1.0);
    }
  }
}

// Past the curve's end at 3000 kN a pile the piles carry nothing: 3100 kN
// a pile ends short, at a share whose load the piles carry, at most
// 3000 / 3100 = 96.77 %, with the cap on the rising part beyond the stretch.
TEST(AxialLevelStretch, ALoadAboveWhatThePilesCarryEndsShortBeyondTheStretch) {
  for (const char* model : {"four-piles-level-stretch-2d.inp", "four-piles-level-stretch-3d.inp"}) {
    SCOPED_TRACE(model);
    std::string input = test::fixture(model);
    input = test::replaced(input, " 10000.0 0.0 0.0", " 12400.0 0.0 0.0");
    input = test::replaced(input, " 0.07 ", " 0.1 ");
    test::InputRun run(input);
    ASSERT_EQ(run.status, 0);
    const std::string line = case_status(run);
    ASSERT_EQ(line.rfind("    2 SOLUTION AT ", 0), 0u) << line;
    const auto share = numbers(line.substr(18));
    ASSERT_FALSE(share.empty()) << line;
    EXPECT_LE(share[0], 100.0 * 3000.0 / 3100.0);
    EXPECT_GT(share[0], 100.0 * 2000.0 / 3100.0);
    // The settlement of a pile carrying share x 3100 kN above the stretch.
    const double s = 0.03 + (share[0] / 100.0 * 3100.0 - 2000.0) / 1.0e5;
    EXPECT_NEAR(cap_settlement(run), s, 2e-4);
  }
}

// Six vertical piles on generated axial curves whose end value is kept
// beyond the end (item 19 = 1), loaded with six times that value: the
// piles carry the load exactly at the curve's end, so the case completes
// there, within the rounding band the engine allows at an end (a
// ten-thousandth of the curve's span), in both dimensions alike and
// whatever the step the load is applied in: the rows, held on the end
// together, stay level.
TEST(AxialLevelStretch, SixPilesAtTheirCapacityWithTheEndKeptCompleteAtTheCurvesEnd) {
  for (const char* model : {"six-piles-at-curve-end-kept-2d.inp", "six-piles-at-curve-end-kept-3d.inp"}) {
    for (const char* increment : {"0.1", "0.3", "0.01"}) {
      SCOPED_TRACE(std::string(model) + ", increment " + increment);
      const std::string input = test::replaced(test::fixture(model), " 1e-05 1e-05 0.1 0.0001",
                                               std::string(" 1e-05 1e-05 ") + increment + " 0.0001");
      test::InputRun run(input);
      ASSERT_EQ(run.status, 0);
      EXPECT_EQ(case_status(run), "    1 ANALYSIS COMPLETED");
      // The generated curve as the echo lists it: its first and last points.
      const auto echo = read_lines(run_file(run.dir, ECHO_REC));
      const std::size_t head = find_line(echo, "DISPLACEMENT, IN       AXIAL LOAD,KIP");
      ASSERT_LT(head + 19, echo.size());
      const auto first = numbers(echo[head + 1]);
      const auto last = numbers(echo[head + 19]);
      ASSERT_EQ(first.size(), 2u);
      ASSERT_EQ(last.size(), 2u);
      EXPECT_NEAR(6.0 * last[1], 1279.62, 0.005);  // the load, kips, within the printed digits
      const double span = last[0] - first[0];
      EXPECT_NEAR(cap_settlement(run), last[0], 1e-4 * span);
    }
  }
}

}  // namespace
}  // namespace korva
