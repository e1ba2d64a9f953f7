// Whole runs of the entry on the example input data files of examples/, in a
// temporary working directory: every analysis completes, the piles carry the
// load applied at the cap origin, a symmetric group answers a load along Y
// symmetrically, and the reports do not depend on the number of threads.
//
// The checks read the second report file, which holds the raw values in the
// engine's internal units (English: pounds and inches; SI: kilonewtons and
// metres): per analysis the equivalent load at the origin and, per pile, the
// pile-top displacements and reactions in the structure axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/platform.h"
#include "testutil.h"

namespace korva {
namespace {

using test::read_file;
using test::read_lines;
using test::run_file;

constexpr int RESULTS_REC = 7, SUMMARY_REC = 8, STATUS_REC = 11, REPORT2_REC = 12;

std::string example(const std::string& name) {
  return read_file(std::string(KORVA_TEST_DATA) + "/../../examples/" + name);
}

// The example with every load case and combination asking for `threads`
// threads (the third value of their first control record).
std::string with_threads(std::string text, int threads) {
  const std::string from = "\n 0 0 0 1 0 100 100";
  const std::string to = "\n 0 0 " + std::to_string(threads) + " 1 0 100 100";
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
    text.replace(at, from.size(), to);
  return text;
}

std::vector<double> numbers(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  std::string item;
  while (in >> item) v.push_back(std::strtod(item.c_str(), nullptr));
  return v;
}

// One analysis as the second report file gives it.
struct Analysis {
  std::string heading;              // "LOAD CASE :     1", "LOAD COMB. :     1"
  std::vector<double> load;         // equivalent load at the origin (6)
  std::map<int, std::vector<double>> top;  // pile -> 6 displacements, 6 reactions, stress
};

std::vector<Analysis> analyses(const std::vector<std::string>& report2) {
  std::vector<Analysis> out;
  Analysis* current = nullptr;
  int pile = 0;
  for (std::size_t k = 0; k < report2.size(); ++k) {
    const std::string& l = report2[k];
    if (l.rfind("LOAD CASE :", 0) == 0 || l.rfind("LOAD COMB. :", 0) == 0) {
      out.push_back({l, {}, {}});
      current = &out.back();
    } else if (l.rfind("LOAD CASE ENV", 0) == 0 || l.rfind("LOAD COMB. ENV", 0) == 0) {
      current = nullptr;  // envelopes are not analyses
    } else if (current != nullptr && k + 1 < report2.size()) {
      if (l == "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") current->load = numbers(report2[k + 1]);
      if (l.rfind("* PILE GROUP *", 0) == 0) pile = std::atoi(l.c_str() + 14);
      if (l == "       * PILE TOP DISP. AND REACT. GLOBAL") current->top[pile] = numbers(report2[k + 1]);
    }
  }
  return out;
}

// A run of an example, kept for every test of the suite.
struct ExampleRun {
  std::unique_ptr<test::InputRun> run;
  std::vector<Analysis> results;
  std::string file(int rec) const { return read_file(run_file(run->dir, rec)); }
};

ExampleRun run_example(const std::string& text) {
  ExampleRun r;
  r.run = std::make_unique<test::InputRun>(text);
  r.results = analyses(read_lines(run_file(r.run->dir, REPORT2_REC)));
  return r;
}

// The lines of a report without those that state the time or the thread use.
std::string without_timing(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("Execution Time") != std::string::npos || line.find("Number Processors") != std::string::npos ||
        line.find("processing :") != std::string::npos)
      continue;
    out += line + "\n";
  }
  return out;
}

// Head coordinates (internal units) of the piles of an example, X, Y, Z.
using Heads = std::vector<std::array<double, 3>>;

// 2 x 2 group: heads at Y, Z = -3 ft or +3 ft (36 in), X = 0.
const Heads HEADS_2X2 = {{0.0, -36.0, -36.0}, {0.0, -36.0, 36.0}, {0.0, 36.0, -36.0}, {0.0, 36.0, 36.0}};
// Battered group: heads at Y = -2.5, 0, 2.5 m and Z = -1.5, 1.5 m, X = 0.
const Heads HEADS_BATTERED = {{0.0, -2.5, -1.5}, {0.0, -2.5, 1.5}, {0.0, 0.0, -1.5},
                              {0.0, 0.0, 1.5},   {0.0, 2.5, -1.5},  {0.0, 2.5, 1.5}};

// Sum of the pile-top reactions carried to the cap origin: the forces, and
// the moments plus the moment of each force about the origin (r x F).
std::array<double, 6> group_force(const Analysis& a, const Heads& heads) {
  std::array<double, 6> s{};
  for (const auto& [p, v] : a.top) {
    const auto& r = heads.at(std::size_t(p - 1));
    const double fx = v[6], fy = v[7], fz = v[8];
    s[0] += fx;
    s[1] += fy;
    s[2] += fz;
    s[3] += v[9] + r[1] * fz - r[2] * fy;
    s[4] += v[10] + r[2] * fx - r[0] * fz;
    s[5] += v[11] + r[0] * fy - r[1] * fx;
  }
  return s;
}

// Bridge bent in the plane: heads at X = 0 and Y = -9, -3, 3, 9 ft.
const std::vector<double> HEADS_BENT_Y = {-108.0, -36.0, 36.0, 108.0};

// Two dimensions: the sum of the pile-top reactions (X, Y, moment) carried
// to the origin, a pile-top row holding the displacements X, Y and the
// slope, then the forces X, Y and the moment.
std::array<double, 3> group_force_2d(const Analysis& a, const std::vector<double>& y) {
  std::array<double, 3> s{};
  for (const auto& [p, v] : a.top) {
    const double fx = v[3], fy = v[4];
    s[0] += fx;
    s[1] += fy;
    s[2] += v[5] - y.at(std::size_t(p - 1)) * fx;  // heads at X = 0
  }
  return s;
}

const DateTime WHEN{2026, 12, 14, 9, 30, 0};

class Examples : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    set_fixed_date_time(&WHEN);  // the report headers carry the date and time
    group = std::make_unique<ExampleRun>(run_example(with_threads(example("group-2x2-clay-over-sand.inp"), 1)));
    battered = std::make_unique<ExampleRun>(run_example(example("battered-group-si.inp")));
    bent = std::make_unique<ExampleRun>(run_example(with_threads(example("bridge-bent-2d.inp"), 1)));
  }
  static void TearDownTestSuite() {
    set_fixed_date_time(nullptr);
    group.reset();
    battered.reset();
    bent.reset();
  }
  static std::unique_ptr<ExampleRun> group, battered, bent;
};
std::unique_ptr<ExampleRun> Examples::group, Examples::battered, Examples::bent;

TEST_F(Examples, EveryAnalysisCompletes) {
  for (const ExampleRun* r : {group.get(), battered.get(), bent.get()}) {
    EXPECT_EQ(r->run->status, 0);
    EXPECT_EQ(r->run->end_message().at(0), "     ANALYSIS COMPLETED");
    // Two load cases and one combination, each with its completion line.
    const auto status = test::split_lines(r->file(STATUS_REC));
    EXPECT_EQ(std::count(status.begin(), status.end(), "    1 ANALYSIS COMPLETED"), 3);
    ASSERT_EQ(r->results.size(), 3u);
  }
  EXPECT_EQ(group->results[2].heading, "LOAD COMB. :     1");
}

TEST_F(Examples, PilesCarryTheLoadAppliedAtTheOrigin) {
  struct Row {
    const ExampleRun* run;
    const Heads* heads;
    double lever;  // the largest distance of a head from the origin
  };
  const Row rows[] = {{group.get(), &HEADS_2X2, std::sqrt(2.0) * 36.0},
                      {battered.get(), &HEADS_BATTERED, std::sqrt(2.5 * 2.5 + 1.5 * 1.5)}};
  // The cap is in equilibrium to the tolerance on its convergence (1E-5 in
  // the examples), measured on the largest force and on the largest moment
  // the loads can produce about the origin.
  const double tolcap = 1.0e-5;
  for (const Row& row : rows) {
    for (const Analysis& a : row.run->results) {
      SCOPED_TRACE(a.heading);
      ASSERT_EQ(a.load.size(), 6u);
      ASSERT_EQ(a.top.size(), row.heads->size());
      const auto f = group_force(a, *row.heads);
      const double pmax = std::max({std::abs(a.load[0]), std::abs(a.load[1]), std::abs(a.load[2])});
      const double mmax =
          std::max({std::abs(a.load[3]), std::abs(a.load[4]), std::abs(a.load[5])}) + pmax * row.lever;
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(f[k], a.load[k], tolcap * pmax) << "force " << k + 1;
      for (int k = 3; k < 6; ++k) EXPECT_NEAR(f[k], a.load[k], tolcap * mmax) << "moment " << k - 2;
    }
  }
}

TEST_F(Examples, MirrorPilesOfASymmetricGroupAnswerALoadAlongYAlike) {
  // Load case 2 of the 2 x 2 group is a load along Y (and its moment about
  // Z); the group is symmetric about the plane Z = 0, in which piles 1 and 2,
  // and 3 and 4, are mirror images. Mirrored, a translation or force keeps
  // its X and Y components and changes the sign of Z; a rotation or moment
  // keeps its Z component and changes the signs of X and Y.
  const Analysis& a = group->results.at(1);
  ASSERT_EQ(a.heading, "LOAD CASE :     2");
  const double mirror[13] = {1, 1, -1, -1, -1, 1, 1, 1, -1, -1, -1, 1, 1};
  double scale[13] = {};
  for (const auto& [p, v] : a.top)
    for (int k = 0; k < 13; ++k) scale[k] = std::max(scale[k], std::abs(v[std::size_t(k)]));
  for (auto [p, q] : {std::pair{1, 2}, std::pair{3, 4}}) {
    const auto& u = a.top.at(p);
    const auto& w = a.top.at(q);
    for (int k = 0; k < 13; ++k) {
      EXPECT_NEAR(u[std::size_t(k)], mirror[k] * w[std::size_t(k)], 1.0e-6 * scale[k] + 1.0e-12)
          << "piles " << p << " and " << q << ", value " << k + 1;
    }
  }
  // And the load along Y reaches every pile.
  for (const auto& [p, v] : a.top) EXPECT_GT(v[7], 0.0) << "pile " << p;
}

TEST_F(Examples, ReportsAreTheSameForOneAndFourThreads) {
  const std::pair<const char*, const ExampleRun*> runs[] = {
      {"group-2x2-clay-over-sand.inp", group.get()}, {"bridge-bent-2d.inp", bent.get()}};
  for (const auto& [name, one] : runs) {
    const ExampleRun four = run_example(with_threads(example(name), 4));
    ASSERT_EQ(four.run->status, 0) << name;
    for (int rec : {RESULTS_REC, SUMMARY_REC, REPORT2_REC, STATUS_REC}) {
      EXPECT_EQ(without_timing(four.file(rec)), without_timing(one->file(rec)))
          << name << ", Names.dat record " << rec;
    }
  }
}

// The plane bent: the load at the origin is carried by the piles (to the
// cap tolerance 1E-5 of the largest force, and of the largest moment it can
// produce about the origin), and under the dead load alone the symmetric
// bent neither moves sideways nor rotates, while its mirror piles answer
// alike.
TEST_F(Examples, PlaneBentCarriesItsLoadsAndDoesNotSwayUnderDeadLoad) {
  ASSERT_EQ(bent->results.size(), 3u);
  const double tolcap = 1.0e-5;
  for (const Analysis& a : bent->results) {
    SCOPED_TRACE(a.heading);
    ASSERT_EQ(a.load.size(), 3u);
    ASSERT_EQ(a.top.size(), 4u);
    const auto f = group_force_2d(a, HEADS_BENT_Y);
    const double pmax = std::max(std::abs(a.load[0]), std::abs(a.load[1]));
    const double mmax = std::abs(a.load[2]) + pmax * 108.0;
    EXPECT_NEAR(f[0], a.load[0], tolcap * pmax);
    EXPECT_NEAR(f[1], a.load[1], tolcap * pmax);
    EXPECT_NEAR(f[2], a.load[2], tolcap * mmax);
  }
  const Analysis& dead = bent->results.at(0);
  for (const auto& [p, v] : dead.top) {
    const auto& w = dead.top.at(5 - p);  // the mirror pile
    EXPECT_EQ(v[0], w[0]) << "pile " << p;   // settlement
    EXPECT_EQ(v[1], -w[1]) << "pile " << p;  // sideways movement
    EXPECT_EQ(v[3], w[3]) << "pile " << p;   // vertical force
    EXPECT_EQ(v[4], -w[4]) << "pile " << p;  // horizontal force
  }
  // The cap: no horizontal movement and no rotation at all.
  const auto report2 = read_lines(run_file(bent->run->dir, REPORT2_REC));
  const auto at = std::find(report2.begin(), report2.end(), "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  ASSERT_NE(at, report2.end());
  const std::vector<double> U = numbers(*(at + 1));
  ASSERT_EQ(U.size(), 3u);
  EXPECT_GT(U[0], 0.0);
  EXPECT_EQ(U[1], 0.0);
  EXPECT_EQ(U[2], 0.0);
}

}  // namespace
}  // namespace korva
