// The point loops of a load case followed through whole runs of the entry
// with a recording solver in place of the group solvers: which points are
// solved, under which load, and the lines the loops write around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "common/anctl.h"
#include "common/envtables.h"
#include "common/runctl.h"
#include "common/status.h"
#include "testutil.h"

namespace korva {
namespace {

using test::read_lines;
using test::run_file;

constexpr int STATUS_REC = 11, POINTS_REC = 25;

struct PointCase {
  int mode = 0;
  std::vector<double> values;   // point values
  std::vector<double> factors;  // pushover factors
  std::string keep = " 0 0 0 0 0 0 0 0";
  // FX (down), FY, MZ, FZ, MY, MX at the cap origin, pounds and pound-inches.
  std::string load = " 1000.0 2000.0 3000.0 4000.0 5000.0 6000.0 0.0 0.0 0.0";
};

std::string case_text(const PointCase& c) {
  std::string t = " 0 0 0 1 0 100 100\n 0.00001 0.00001 0.1 0.001\nPOINT LOOP CASE\n";
  t += " 1 " + std::to_string(c.mode) + " 0 0 0 0 0 0\n";
  t += " 2 1 1.0 0 0.0 0.0 0 0 0 " + std::string(c.factors.empty() ? "0" : "1") + " 0\n 0\n";
  for (int k = 0; k < 25; ++k) t += " 1";
  t += "\n 1\n" + c.load + "\n 0\n " + std::to_string(c.values.size()) + "\n";
  for (double v : c.values) t += std::string(" ") + std::to_string(v) + "\n";
  t += std::string(" ") + std::to_string(c.factors.size()) + "\n";
  for (double f : c.factors) t += std::string(" ") + std::to_string(f) + "\n";
  if (!c.factors.empty()) t += c.keep + "\n";
  return t + " 0\n";
}

std::string model(const PointCase& c, bool flexible_cap = false) {
  std::string base = test::fixture("minimal-3d.inp");
  if (flexible_cap) {
    base.replace(base.find(" 1 3 0 0 "), 9, " 1 3 0 1 ");
    const std::string cap = " 10.0 10.0 3.0 0.0 0.0 0\n";
    base.insert(base.find(cap) + cap.size(), " 0.0 0.0 2 2 3.0E6 0.2\n");
  }
  const auto from = base.find("LOAD CASES\n");
  const auto to = base.find("DISTRIBUTED LOAD SETS\n");
  return base.substr(0, from) + "LOAD CASES\n 1 0 0 0 0\n" + case_text(c) +
         "LOAD COMBINATIONS\n 0 0 0 0 0\n" + base.substr(to);
}

// The same pile as one row of a two-dimensional model, with the
// flexible-cap option (control item 4) and its record set.
std::string plane_model_with_flexible_cap(const PointCase& c) {
  std::string input = model(c, true);
  const auto swap = [&input](const std::string& from, const std::string& to) {
    input.replace(input.find(from), from.size(), to);
  };
  swap("\n 1 3 0 1 ", "\n 1 2 0 1 ");
  swap(" 2 2 1 0 0 0 0 0 1 1\n 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n 0.0 0.0 0.0 0.0 90.0 0.0 0.0\n",
       " 2 1 1 0 0 0 1\n 0.0 1.0 1.0 1.0 1.0\n 0.0 0.0 0.0 0.0\n");
  swap("PILES WITH GENERATED TORQUE CURVES\n 1\n 1\n", "");
  return input;
}

struct Solve {
  int32_t ipoint, npoint, idof, istflp, iincpt;
  double fload[6];
};
std::vector<Solve> SOLVES;

void recording_solver(int32_t, int32_t&, int32_t&, CapVector&, CapVector&, CapVector& FLOAD,
                      CapVector&, CapVector&, double*, int32_t*) {
  Solve s{ANCTL.IPOINT, ANCTL.NPOINT, ANCTL.IDOF, ANCTL.ISTFLP, ANCTL.IINCPT, {}};
  std::copy(FLOAD.c, FLOAD.c + 6, s.fload);
  SOLVES.push_back(s);
}

class PointLoops : public ::testing::Test {
 protected:
  void SetUp() override {
    SOLVES.clear();
    group_solvers = {recording_solver, recording_solver};
  }
  void TearDown() override { group_solvers = run_group_solvers(); }
};

int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
  return int(std::count_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// The cap load of the case at the origin: X, Y, Z, MX, MY, MZ.
const double FULL[6] = {1000.0, 2000.0, 4000.0, 6000.0, 5000.0, 3000.0};

TEST_F(PointLoops, PushoverStepsScaleWhatIsNotKept) {
  PointCase c;
  c.factors = {0.5, 1.0, 2.0};
  c.keep = " 0 0 1 0 0 0 0 0";  // the moment about Z held at its full value
  test::InputRun run(model(c));
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(SOLVES.size(), 4u) << "three steps and the total load";
  for (int k = 0; k < 4; ++k) {
    const double f = k < 3 ? c.factors[std::size_t(k)] : 1.0;
    EXPECT_EQ(SOLVES[std::size_t(k)].ipoint, k + 1);
    EXPECT_EQ(SOLVES[std::size_t(k)].npoint, 4);
    EXPECT_EQ(SOLVES[std::size_t(k)].iincpt, k < 3 ? 1 : 0);
    for (int i = 0; i < 6; ++i) {
      const double expected = i == 5 ? FULL[5] : f * FULL[i];
      EXPECT_DOUBLE_EQ(SOLVES[std::size_t(k)].fload[i], expected) << "step " << k + 1 << " comp " << i + 1;
    }
  }
  const auto points = read_lines(run_file(run.dir, POINTS_REC));
  EXPECT_EQ(points, (std::vector<std::string>{"     POINT=    1", "     POINT=    2", "     POINT=    3"}));
  const auto status = read_lines(run_file(run.dir, STATUS_REC));
  EXPECT_EQ(count_prefix(status, "      INCREMENTAL/PUSHOVER ANALYSIS, POINT :    2/   3 FACTOR :      1.00000"), 1);
  EXPECT_EQ(count_prefix(status, "      ANALYSIS DUE TO TOTAL LOAD"), 1);
  EXPECT_EQ(count_prefix(run.runtime, "     * INCREMENTAL/PUSHOVER ANALYSIS *"), 1);
}

TEST_F(PointLoops, FlexibilityLoadsOneComponentAtATime) {
  PointCase c;
  c.mode = 5;
  c.values = {0.25, 0.5, 0.75, 1.0};
  test::InputRun run(model(c));
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(SOLVES.size(), 25u) << "six DOFs of four points, then the total load";
  for (int j = 1; j <= 6; ++j) {
    for (int p = 1; p <= 4; ++p) {
      const Solve& s = SOLVES[std::size_t((j - 1) * 4 + p - 1)];
      EXPECT_EQ(s.ipoint, j);
      EXPECT_EQ(s.idof, p);
      EXPECT_EQ(s.istflp, 2);
      EXPECT_EQ(s.npoint, 7);
      for (int i = 1; i <= 6; ++i) {
        EXPECT_DOUBLE_EQ(s.fload[i - 1], i == j ? c.values[std::size_t(p - 1)] * FULL[j - 1] : 0.0);
      }
    }
  }
  EXPECT_EQ(SOLVES.back().ipoint, 7);
  EXPECT_EQ(SOLVES.back().istflp, 0);
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(SOLVES.back().fload[i], FULL[i]);
}

TEST_F(PointLoops, AFlexibilityDofWithoutLoadIsSkipped) {
  PointCase c;
  c.mode = 1;
  c.values = {0.5, 1.0};
  c.load = " 1000.0 2000.0 3000.0 0.0 5000.0 6000.0 0.0 0.0 0.0";  // no force along Z
  test::InputRun run(model(c));
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(SOLVES.size(), 11u) << "five DOFs of two points, then the total load";
  EXPECT_TRUE(std::none_of(SOLVES.begin(), SOLVES.end(), [](const Solve& s) { return s.ipoint == 3; }));
  const auto status = read_lines(run_file(run.dir, STATUS_REC));
  EXPECT_EQ(count_prefix(status, "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO"), 2);
  EXPECT_EQ(count_prefix(status, "      DOF :     3 POINT :     2"), 1);
  // Its unit vectors hold the place of the two solves on the scratch file.
  const auto flex = read_lines(run_file(run.dir, 15));
  ASSERT_EQ(flex.size(), 2u);
  EXPECT_EQ(flex[0].substr(0, 12), "         1  ");
}

// A stiffness estimation or a pushover with the flexible cap is refused
// before any point is solved, naming what the case asks for and the value
// that asks for it: the analysis mode of record 4, the pushover flag of
// record 5 (with the mode 0, the flag alone), or both.
TEST_F(PointLoops, EstimationWithTheFlexibleCapIsRefused) {
  const std::string head = "LOAD CASE 1: ";
  const std::string flexible = " WITH THE FLEXIBLE PILE CAP (CONTROL ITEM 4) CANNOT BE ANALYSED; EXPECTED ";
  struct Row {
    int mode;
    std::vector<double> factors;
    std::string said;
  } const rows[] = {
      {11, {}, head + "A STIFFNESS ESTIMATION" + flexible + "ANALYSIS MODE 0 (RECORD 4), NOT 11"},
      {0, {0.5, 1.0}, head + "A PUSHOVER ANALYSIS" + flexible + "PUSHOVER FLAG 0 (RECORD 5), NOT 1"},
      {3, {0.5, 1.0},
       head + "A STIFFNESS ESTIMATION AND A PUSHOVER ANALYSIS" + flexible +
           "ANALYSIS MODE 0 (RECORD 4), NOT 3, AND PUSHOVER FLAG 0 (RECORD 5), NOT 1"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.said);
    SOLVES.clear();
    PointCase c;
    c.mode = r.mode;
    if (r.mode > 0) c.values = {0.5, 1.0};
    c.factors = r.factors;
    test::InputRun run(model(c, true));
    EXPECT_EQ(run.status, status::NOT_WITH_OPTION);
    EXPECT_TRUE(SOLVES.empty());
    const auto end = run.end_message();
    ASSERT_GE(end.size(), 3u);
    // A detail line of the message: four blanks, after the record's own.
    EXPECT_EQ(end[2], "     " + r.said);
  }
}

// A two-dimensional analysis ignores the flexible-cap option: its pushover
// steps and the points of its flexibility estimation are solved as without
// it.
TEST_F(PointLoops, APlaneModelIgnoresTheFlexibleCapOptionInItsPoints) {
  PointCase push;
  push.factors = {0.5, 1.0};
  PointCase flexibility;
  flexibility.mode = 5;
  flexibility.values = {0.5, 1.0};
  for (const auto& [c, solves] : {std::pair{push, 3u}, std::pair{flexibility, 7u}}) {
    SCOPED_TRACE(c.mode);
    SOLVES.clear();
    test::InputRun run(plane_model_with_flexible_cap(c));
    EXPECT_EQ(run.status, 0) << (run.end_message().size() > 2 ? run.end_message()[2] : "");
    // Two pushover steps, or three DOFs of two points; then the total load.
    EXPECT_EQ(SOLVES.size(), solves);
  }
}

}  // namespace
}  // namespace korva
