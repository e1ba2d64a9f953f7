// The example of the plate model file in the input manual, docs/input.md,
// against the model reader: the manual's example block, put beside the
// input it was written for (tests/data/flexcap-two-piles-si.inp), is solved
// as it stands, and the plate report echoes each value where the manual says
// it stands. The edits the manual describes (the modulus and thickness, the
// load, a support, a DTMIN of 0 or below) are read as it says, and the piles
// carry the load that the file holds, not the input's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "testutil.h"

namespace korva {
namespace {

// The first fenced block after the heading of the plate model file.
std::string manual_example() {
  const std::string manual = test::input_manual();
  const std::size_t heading = manual.find("\n### The plate model file\n");
  if (heading == std::string::npos) return {};
  const std::size_t open = manual.find("\n```\n", heading);
  if (open == std::string::npos) return {};
  const std::size_t close = manual.find("\n```\n", open + 4);
  if (close == std::string::npos) return {};
  return manual.substr(open + 5, close + 1 - (open + 5));
}

// Every item of a line that reads whole as a number, '=' counting as a blank.
std::vector<double> values(std::string line) {
  for (char& c : line)
    if (c == '=') c = ' ';
  std::vector<double> v;
  std::istringstream in(line);
  std::string item;
  while (in >> item) {
    char* end = nullptr;
    const double x = std::strtod(item.c_str(), &end);
    if (end != item.c_str() && *end == '\0') v.push_back(x);
  }
  return v;
}

// The model file as its records: the manual gives their order, and the
// counts record how many of each kind follow.
struct Model {
  std::vector<std::string> line;
  int count(int k) const { return int(values(line[1])[std::size_t(k - 1)]); }
  // Index of the first record of a kind, from the order in the manual:
  // title, counts, stepping, elements, nodes, supports, materials, loads.
  std::size_t nodes() const { return 3 + std::size_t(count(2)); }
  std::size_t supports() const { return nodes() + std::size_t(count(1)); }
  std::size_t materials() const { return supports() + std::size_t(count(6)); }
  std::size_t loads() const { return materials() + std::size_t(count(3)); }
  std::string text() const {
    std::string t;
    for (const auto& l : line) t += l + "\n";
    return t;
  }
};

// The input of the example with its load record replaced, run in a folder
// that holds `model` as the case's plate model file (no record of its
// writer: the file is solved as it stands).
struct ExampleRun {
  test::TempDir dir;
  int32_t status = 0;
  std::vector<std::string> rep, trace;

  ExampleRun(const Model& model, const std::string& load) {
    std::string input = test::fixture("flexcap-two-piles-si.inp");
    const std::string given = " 1200.0 60.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
    input.replace(input.find(given), given.size(), load);
    test::write_names_dat(dir);
    test::write_file(test::run_file(dir, 5), input);
    test::write_file(dir.file("flexcap-case1.dat"), model.text());
    {
      test::InDirectory here(dir);
      status = IKORVA();
    }
    rep = test::read_lines(dir.file("flexcap-case1.rep"));
    trace = test::read_lines(dir.file("fort.9"));
  }
  // The numbers of the `n` echo rows under the heading that holds `title`,
  // after `skip` lines (its line of column names).
  std::vector<std::vector<double>> rows(const std::string& title, int n, std::size_t skip = 1) const {
    std::vector<std::vector<double>> out;
    const std::size_t at = test::find_line(rep, title);
    for (std::size_t k = at + 1 + skip; k < rep.size() && int(out.size()) < n; ++k) out.push_back(values(rep[k]));
    return out;
  }
  // The piles' forces on the cap along X and Y, summed.
  std::vector<double> pile_sum() const {
    std::vector<double> sum(2, 0.0);
    for (const auto& l : trace) {
      if (l.rfind("FFF", 0) != 0) continue;
      const auto f = test::numbers(l, 3);
      for (std::size_t d = 0; d < 2 && d < f.size(); ++d) sum[d] += f[d];
    }
    return sum;
  }
};

Model example_model() {
  Model m;
  m.line = test::split_lines(manual_example());
  return m;
}

TEST(PlateModelManual, TheExampleIsReadAsTheManualDescribesIt) {
  const Model m = example_model();
  ASSERT_EQ(m.line.size(), 22u) << "the example block of docs/input.md";
  // The manual: 13 nodes, 2 elements, 1 material, 8 nodes an element, 2
  // Gauss points, no supports, one concentrated load, two pile points.
  EXPECT_EQ(values(m.line[1]), (std::vector<double>{13, 2, 1, 8, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 1}));

  // The input asks for 1500 kN down; the file holds 1200 kN down and 60 kN
  // along Y, and that is what the piles carry.
  const ExampleRun run(m, " 1500.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
  ASSERT_EQ(run.status, 0);
  const auto runtime = test::read_lines(test::run_file(run.dir, 10));
  EXPECT_NE(test::find_line(runtime, "PLATE MODEL READ FROM flexcap-case1.dat, NOT WRITTEN BY THIS INPUT"),
            runtime.size());

  // Steps of 0.1 from 0 to 1, the smallest 0.001, 100 iterations a step.
  const auto step = values(run.rep[test::find_line(run.rep, "    DT =")]);
  EXPECT_EQ(step, (std::vector<double>{0.1, 0.0, 1.0, 0.001, 100}));
  // Young's modulus 3.0E+07 kPa, Poisson's ratio 0.2, thickness 1.0 m.
  EXPECT_EQ(run.rows("MATERIAL PROPERTIES", 1)[0], (std::vector<double>{1, 3.0e7, 0.2, 1.0}));
  // At (0, 0): 60 kN along x (the group's Y), -1200 kN along z (down).
  EXPECT_EQ(run.rows("CONCENTRATED LOADS", 1)[0], (std::vector<double>{0, 0, 60, 0, -1200, 0, 0, 0}));
  // The piles at x = -1 and 1, y = 0 (their heads at Y = -1 and 1, Z = 0).
  const auto piles = run.rows("CONCENTRATED TOTAL STIFFNESSES", 2);
  EXPECT_EQ(piles[0], (std::vector<double>{-1, 0}));
  EXPECT_EQ(piles[1], (std::vector<double>{1, 0}));
  // Element 1: corners 9, 11, 3, 1 and mid-sides 10, 7, 2, 6.
  EXPECT_EQ(run.rows(" ELEMENT   PROPERTY", 1, 0)[0], (std::vector<double>{1, 1, 9, 11, 3, 1, 10, 7, 2, 6}));
  // Node 8 at x = 2, y = 0.
  EXPECT_EQ(run.rows("NODAL POINT COORDINATES", 8)[7], (std::vector<double>{8, 2, 0}));

  // Statics: the piles' forces on the cap balance the file's load (1200 kN
  // down, 60 kN along Y) to the plate's 0.1 %.
  const auto sum = run.pile_sum();
  EXPECT_NEAR(sum[0], -1200.0, 1.2);
  EXPECT_NEAR(sum[1], -60.0, 1.2);
}

TEST(PlateModelManual, TheEditsOfTheManualAreReadWhereItSays) {
  struct Edit {
    const char* what;
    std::function<void(Model&)> apply;
    std::function<void(const ExampleRun&)> check;
  };
  const Edit edits[] = {
      {"a softer, thinner cap and 2000 kN down",
       [](Model& m) {
         m.line[m.materials()] = "1 1.5E7 0.2 0.8";
         // 2000 kN down: -2000 in the fifth value of the load record.
         m.line[m.loads()] = "0.0 0.0 0.0 0.0 -2000.0 0.0 0.0 0.0";
       },
       [](const ExampleRun& run) {
         EXPECT_EQ(run.rows("MATERIAL PROPERTIES", 1)[0], (std::vector<double>{1, 1.5e7, 0.2, 0.8}));
         const auto sum = run.pile_sum();
         EXPECT_NEAR(sum[0], -2000.0, 2.0);
         EXPECT_NEAR(sum[1], 0.0, 2.0);
       }},
      {"node 13 held against vertical movement",
       [](Model& m) {
         std::string& counts = m.line[1];
         // The sixth count, NVFIX, becomes 1; the support follows the nodes.
         auto v = values(counts);
         v[5] = 1;
         std::ostringstream text;
         for (double x : v) text << ' ' << int(x);
         counts = text.str();
         m.line.insert(m.line.begin() + std::ptrdiff_t(m.supports()), "13 0 0 1 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0");
       },
       [](const ExampleRun& run) {
         EXPECT_NE(test::find_line(run.rep, " NVFIX =   1"), run.rep.size());
         const std::size_t held = test::find_line(run.rep, "RESTRAINED NODES") + 2;
         ASSERT_LT(held, run.rep.size());
         EXPECT_EQ(run.rep[held].substr(0, 16), "      13  001000");
         // The held node does not move along z (the plate report's last
         // block of displacements, node 13: node, u, v, w, ...).
         std::size_t at = 0;
         for (std::size_t k = 0; k < run.rep.size(); ++k)
           if (run.rep[k].find("DISPLACEMENTS") != std::string::npos) at = k;
         const auto node13 = values(run.rep[at + 3 + 12]);
         ASSERT_EQ(node13.size(), 7u);
         EXPECT_EQ(node13[0], 13.0);
         EXPECT_EQ(node13[3], 0.0);
       }},
      // DTMIN 0 or below: no smallest step, the model is solved all the same.
      {"DTMIN 0",
       [](Model& m) { m.line[2] = "0.1 0.0 1.0 0.0 100 0.00001"; },
       [](const ExampleRun& run) {
         EXPECT_EQ(values(run.rep[test::find_line(run.rep, "    DT =")]), (std::vector<double>{0.1, 0, 1, 0, 100}));
         EXPECT_NEAR(run.pile_sum()[0], -1200.0, 1.2);
       }},
      {"DTMIN -1",
       [](Model& m) { m.line[2] = "0.1 0.0 1.0 -1.0 100 0.00001"; },
       [](const ExampleRun& run) {
         EXPECT_EQ(values(run.rep[test::find_line(run.rep, "    DT =")]), (std::vector<double>{0.1, 0, 1, -1, 100}));
         EXPECT_NEAR(run.pile_sum()[0], -1200.0, 1.2);
       }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    Model m = example_model();
    ASSERT_EQ(m.line.size(), 22u);
    e.apply(m);
    const ExampleRun run(m, " 1200.0 60.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
    ASSERT_EQ(run.status, 0);
    e.check(run);
  }
}

}  // namespace
}  // namespace korva
