// The plate solution from a model file: reading, echo and checks, the load
// stepping, the frontal solver's reactions, and every way a model is
// refused with an error status and a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "plate/platemodel.h"
#include "testutil.h"

namespace korva {
namespace {

// A cantilever plate 4 x 2, thickness 0.5, of two 8-node elements (the
// 2 x 1 mesh of the cap writer: nodes 1-5 on y = 1, 6-8 on y = 0, 9-13 on
// y = -1), held along x = -2 and loaded at (2, 0) across its plane.
struct Model {
  std::string control = "13 2 1 8 2 3 0 0 0 0 1 0 0 0 0 0";
  std::string time = "0.5 0.0 1.0 0.1 10 1e-4";
  std::string elements = "1 1 1 9 11 3 1 10 7 2 6\n2 2 1 11 13 5 3 12 8 4 7\n";
  std::string nodes;
  std::string restraints = "1 1 1 1 1 1 1 0 0 0 0 0 0\n6 1 1 1 1 1 1 0 0 0 0 0 0\n9 1 1 1 1 1 1 0 0 0 0 0 0\n";
  std::string material = "1 3.0e6 0.2 0.5\n";
  std::string rest = "2.0 0.0 0 0 -100.0 0 0 0\n";
  Model() {
    const double y[3] = {1.0, 0.0, -1.0};
    int n = 0;
    std::ostringstream s;
    for (int r = 0; r < 3; ++r) {
      const int count = r == 1 ? 3 : 5;
      for (int k = 0; k < count; ++k) {
        const double x = r == 1 ? -2.0 + 2.0 * k : -2.0 + k;
        ++n;
        s << n << " " << n << " " << x << " " << y[r] << "\n";
      }
    }
    nodes = s.str();
  }
  std::string text() const {
    return " TEST\n" + control + "\n" + time + "\n" + elements + nodes + restraints + material + rest;
  }
};

struct Solve {
  test::TempDir dir;
  int32_t status = 0;
  double fraction = -1.0;
  int32_t steps = -1;
  std::vector<std::string> report, results, log;

  explicit Solve(const Model& m, bool list = true) {
    RUNCTL.ERRDET.clear();
    // The plate solved on its own, outside a run: no pile of the run's
    // tables (an earlier test's run may have left its count) sizes the
    // plate's turn.
    RUNCTL.NPILE = 0;
    if (list) {
      test::write_file(dir.file("kslab.dat"), "model.key\nmodel.dat\nplate.rep\nplate.res\nplate.log\n");
      test::write_file(dir.file("model.dat"), m.text());
    }
    {
      test::InDirectory here(dir);
      std::vector<int32_t> unclosed;
      PLSOLV(fraction, steps, unclosed, status);
      close_unit(unit::PLTRACE);
    }
    report = test::read_lines(dir.file("plate.rep"));
    results = test::read_lines(dir.file("plate.res"));
    log = test::read_lines(dir.file("plate.log"));
  }
  bool reports(const std::string& text) const {
    for (const auto& l : report)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  bool detail(const std::string& text) const { return RUNCTL.ERRDET.find(text) != std::string::npos; }
};

std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

// The last block of displacement (or reaction) rows of the report.
std::vector<std::vector<double>> last_rows(const Solve& s, const char* title) {
  std::size_t at = 0;
  for (std::size_t k = 0; k < s.report.size(); ++k)
    if (s.report[k].find(title) != std::string::npos) at = k;
  std::vector<std::vector<double>> rows;
  for (std::size_t k = at + 3; k < s.report.size() && rows.size() < 13; ++k) rows.push_back(numbers(s.report[k]));
  return rows;
}

TEST(PlateSolver, CantileverSolvedWithItsEchoReactionsAndSteps) {
  Model m;
  m.time = "0.3 0.0 1.0 0.1 10 1e-4";
  const Solve s(m);
  ASSERT_EQ(s.status, 0) << RUNCTL.ERRDET;
  EXPECT_DOUBLE_EQ(s.fraction, 1.0);
  EXPECT_EQ(s.report[0], " TEST" + std::string(67, ' '));
  EXPECT_EQ(s.report[3], " NPOIN =  13     NELEM =   2     NVFIX =   3     NCASE =   1     NTYPE =   0"
                         "     NNODE =   8     NDOFN =   6");
  EXPECT_TRUE(s.reports(" MAXIMUM FRONTWIDTH ENCOUNTERED =   48"));
  // Steps at 0.3, 0.6, 0.9 and the last one clipped to 1.0.
  std::vector<std::string> steps;
  for (const auto& l : s.report)
    if (l.rfind("   STEP =", 0) == 0) steps.push_back(l);
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0], "   STEP =    1   TIME =    0.3000");
  EXPECT_EQ(steps[2], "   STEP =    3   TIME =    0.9000");
  EXPECT_EQ(steps[3], "   STEP =    4   TIME =    1.0000");
  EXPECT_EQ(s.results.front(), "STEP_DATA");
  EXPECT_EQ(s.results.back(), "END_STEP_DATA");
  EXPECT_EQ(s.results.size(), 3u + 4u * 14u + 1u);

  // Tip deflection of the cantilever: bending P L^3 / (3 D b) with the plate
  // rigidity D = E t^3 / (12 (1 - nu^2)) and shear P L / (5/6 G b t):
  // 100 * 64 / (3 * 3.2552e4 * 2) + 400 / (5/6 * 1.25e6 * 1) = 0.03277 + 0.00038.
  const auto disp = last_rows(s, "DISPLACEMENTS");
  EXPECT_NEAR(disp[7][3], -0.03315, 0.03 * 0.03315);  // node 8 at (2, 0)
  // The held edge carries the load: reactions sum to it, in force and moment.
  const auto reac = last_rows(s, "REACTIONS");
  // The load of 100 lies 4 from the held edge: the reaction moments of the
  // edge (the two in-plane rotation components) add up to 100 x 4 = 400.
  double fz = 0.0, m1 = 0.0, m2 = 0.0;
  for (int node : {1, 6, 9}) {
    fz += reac[std::size_t(node - 1)][3];
    m1 += reac[std::size_t(node - 1)][4];
    m2 += reac[std::size_t(node - 1)][5];
  }
  EXPECT_NEAR(fz, 100.0, 1e-6);
  EXPECT_NEAR(std::hypot(m1, m2), 400.0, 1e-5 * 400.0);
  for (int node : {2, 3, 4, 5, 7, 8, 10, 11, 12, 13})
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(reac[std::size_t(node - 1)][std::size_t(d)], 0.0);
}

TEST(PlateSolver, RenumberingTheElementsKeepsTheSolution) {
  Model a, b;
  b.elements = "2 2 1 9 11 3 1 10 7 2 6\n1 1 1 11 13 5 3 12 8 4 7\n";
  const Solve sa(a), sb(b);
  ASSERT_EQ(sa.status, 0);
  ASSERT_EQ(sb.status, 0);
  const auto da = last_rows(sa, "DISPLACEMENTS"), db = last_rows(sb, "DISPLACEMENTS");
  for (std::size_t n = 0; n < 13; ++n)
    for (std::size_t d = 1; d <= 6; ++d) EXPECT_NEAR(da[n][d], db[n][d], 1e-9 + 1e-9 * std::fabs(da[n][d]));
}

TEST(PlateSolver, NoStepWhenTheFirstStepPassesTheEnd) {
  Model m;
  m.time = "1.5 0.0 1.0 0.1 10 1e-4";
  const Solve s(m);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.fraction, 0.0);
  EXPECT_EQ(s.results, std::vector<std::string>{"END_STEP_DATA"});
}

// Every model that cannot be used: the status and the words of the message.
TEST(PlateSolver, ModelsThatAreRefused) {
  struct Case {
    const char* what;
    std::function<void(Model&)> edit;
    int32_t status;
    const char* detail;
    const char* report;  // a line of the plate report, or ""
  };
  const Case cases[] = {
      // A model file that cannot be read is refused under the statuses of
      // the plate model file, not those of the input data file.
      {"a value that is not a number", [](Model& m) { m.material = "1 3.0e6 x 0.5\n"; },
       status::PLATE_MODEL_VALUE, "PLATE MODEL FILE model.dat, MATERIALS, LINE 22, COLUMN 9", ""},
      {"the file ends inside a section", [](Model& m) { m.rest = ""; }, status::PLATE_MODEL_END,
       "CONCENTRATED LOADS", ""},
      {"a model cut after its title",
       [](Model& m) { m.control = m.time = m.elements = m.nodes = m.restraints = m.material = m.rest = ""; },
       status::PLATE_MODEL_END, "PLATE MODEL FILE model.dat, CONTROL RECORD", ""},
      {"a step of 0", [](Model& m) { m.time = "0.0 0.0 1.0 0.1 10 1e-4"; }, status::BAD_CONTROL,
       "STEP DT 0.00000", ""},
      // At 1E17 a step of 1 is below the spacing of numbers (16): 1024 steps
      // on paper, none in fact.
      {"a step too small to move the time on", [](Model& m) { m.time = "1.0 1.0E17 1.00000000000001024E17 0.5 10 1e-4"; },
       status::BAD_CONTROL, "NO LONGER ADVANCES THE TIME FROM 1.000000E+17", ""},
      {"an end before the start", [](Model& m) { m.time = "0.5 1.0 0.5 0.1 10 1e-4"; }, status::BAD_CONTROL,
       "END TEND", ""},
      // 0.1 to 2147483647 in steps of 0.1: over 21 billion steps.
      {"an end beyond the steps a solve takes", [](Model& m) { m.time = "0.1 0.0 2147483647 0.001 10 1e-4"; },
       status::BAD_CONTROL,
       "STEP DT 0.100000 FROM TINI 0.00000 TO TEND 2.147484E+09, EXPECTED AT MOST 10000 STEPS", ""},
      {"an element of 5 nodes", [](Model& m) { m.control = "13 2 1 5 2 3 0 0 0 0 1 0 0 0 0 0"; },
       status::PLATE_MODEL, "CHECKS OF ITS CONTROL VALUES", " *** DIAGNOSIS BY CHECK1, ERROR  6"},
      {"an element index beyond the table",
       [](Model& m) { m.elements = "1 1 1 9 11 3 1 10 7 2 6\n3 2 1 11 13 5 3 12 8 4 7\n"; },
       status::MISSING_ITEM, "ELEMENT 3, EXPECTED 1 TO 2", ""},
      // The most negative node number has no magnitude in 32 bits.
      {"a node number of -2147483648",
       [](Model& m) { m.elements = "1 1 1 -2147483648 11 3 1 10 7 2 6\n2 2 1 11 13 5 3 12 8 4 7\n"; },
       status::PLATE_MODEL, "CHECKS OF ITS MESH", " *** DIAGNOSIS BY CHECK2, ERROR 16"},
      {"a node index beyond the table", [](Model& m) { m.nodes += "14 14 0 0\n"; m.nodes.erase(m.nodes.find("13 13"), 10); },
       status::MISSING_ITEM, "NODE 14, EXPECTED 1 TO 13", ""},
      {"a restrained node beyond the table", [](Model& m) { m.restraints.replace(0, 1, "0"); },
       status::MISSING_ITEM, "RESTRAINED NODES", ""},
      {"a material beyond the table", [](Model& m) { m.material = "2 3.0e6 0.2 0.5\n"; }, status::MISSING_ITEM,
       "MATERIAL 2, EXPECTED 1 TO 1", ""},
      {"a Poisson ratio of 1", [](Model& m) { m.material = "1 3.0e6 1.0 0.5\n"; }, status::BAD_CONTROL,
       "POISSON'S RATIO", ""},
      {"a zero thickness", [](Model& m) { m.material = "1 3.0e6 0.2 0.0\n"; }, status::BAD_CONTROL, "THICKNESS", ""},
      {"a modulus of 0", [](Model& m) { m.material = "1 0.0 0.2 0.5\n"; }, status::BAD_CONTROL, "YOUNG'S MODULUS", ""},
      {"a nodal load on a node beyond the table",
       [](Model& m) { m.control = "13 2 1 8 2 3 1 0 0 0 1 0 0 0 0 0"; m.rest = "20 0 0 1 0 0 0\n" + m.rest; },
       status::MISSING_ITEM, "NODAL LOADS", ""},
      {"a distributed load on an element beyond the table",
       [](Model& m) { m.control = "13 2 1 8 2 3 0 0 1 0 1 0 0 0 0 0"; m.rest = "3 0 0 1 0 0 0\n" + m.rest; },
       status::MISSING_ITEM, "DISTRIBUTED LOADS", ""},
      {"an edge load on side 5",
       [](Model& m) { m.control = "13 2 1 8 2 3 0 0 0 0 1 0 1 0 0 0"; m.rest += "1 5 3 1 1 1\n"; },
       status::MISSING_ITEM, "SIDE 5, EXPECTED 1 TO 4", ""},
      {"a load outside the plate", [](Model& m) { m.rest = "5.0 0.0 0 0 -100.0 0 0 0\n"; }, status::MISSING_ITEM,
       "CONCENTRATED LOAD 1 AT X =", ""},
      // Counts that the records do not bear out: a count below 0, and the
      // load record (line 23) left after the last record that the counts
      // take, here with no load counted.
      {"a negative count of loads", [](Model& m) { m.control = "13 2 1 8 2 3 0 0 0 0 -1 0 0 0 0 0"; },
       status::BAD_CONTROL, "NCLOD (CONCENTRATED LOADS): -1 GIVEN, EXPECTED A NUMBER OF RECORDS, 0 OR MORE", ""},
      {"a negative count of pile points, the piles not coupled",
       [](Model& m) { m.control = "13 2 1 8 2 3 0 0 0 0 1 0 0 0 -1 0"; }, status::BAD_CONTROL,
       "NCTSTI (PILE POINTS): -1 GIVEN", ""},
      {"a load record left unread", [](Model& m) { m.control = "13 2 1 8 2 3 0 0 0 0 0 0 0 0 0 0"; },
       status::BAD_CONTROL,
       "PLATE MODEL FILE model.dat, AFTER ITS LAST COUNTED RECORD, LINE 23:\n  A RECORD THAT THE COUNTS OF THE "
       "CONTROL RECORD LEAVE UNREAD (NELEM 2, NVFIX 3, NMATS 1, NNLOD 0, NNSTI 0, NDLOD 0, NDSTI 0, NCLOD 0,",
       ""},
      {"a node in no element",
       [](Model& m) {
         m.control = "14 2 1 8 2 3 0 0 0 0 1 0 0 0 0 0";
         m.nodes += "14 14 9.0 9.0\n";
       },
       status::PLATE_MODEL, "CHECKS OF ITS MESH", " *** DIAGNOSIS BY CHECK2, ERROR 18       ASSOCIATED NUMBER    1"},
      {"a node twice in one element", [](Model& m) { m.elements = "1 1 1 9 11 3 1 10 7 2 2\n2 2 1 11 13 5 3 12 8 4 7\n"; },
       status::PLATE_MODEL, "CHECKS OF ITS MESH", " *** DIAGNOSIS BY CHECK2, ERROR 17       ASSOCIATED NUMBER    1"},
      {"a restrained node listed three times",
       [](Model& m) { m.restraints = "1 1 1 1 1 1 1 0 0 0 0 0 0\n1 1 1 1 1 1 1 0 0 0 0 0 0\n1 1 1 1 1 1 1 0 0 0 0 0 0\n"; },
       status::PLATE_MODEL, "CHECKS OF ITS MESH", " *** DIAGNOSIS BY CHECK2, ERROR 24       ASSOCIATED NUMBER    3"},
      {"an element whose corners run clockwise",
       [](Model& m) { m.elements = "1 1 1 1 3 11 9 2 7 10 6\n2 2 1 11 13 5 3 12 8 4 7\n"; }, status::PLATE_AREA,
       "PLATE MODEL FILE model.dat, ELEMENT 1: ZERO OR NEGATIVE AREA", "           ELEMENT NUMBER     1"},
      {"a node count that six times would overflow",
       [](Model& m) { m.control = "13 2 1 -2147483648 2 3 0 0 0 0 1 0 0 0 0 0"; }, status::PLATE_MODEL,
       "PLATE MODEL FILE model.dat: REFUSED BY THE CHECKS OF ITS CONTROL VALUES",
       " *** DIAGNOSIS BY CHECK1, ERROR  6"},
      // The pile flag: below 0 it has no meaning; at 0 no pile is evaluated
      // (the model of this fixture, held by its restrained nodes), and a
      // plate without restrained nodes or springs is then held by nothing.
      {"a pile flag of -1", [](Model& m) { m.control = "13 2 1 8 2 3 0 0 0 0 1 0 0 0 0 -1"; }, status::BAD_CONTROL,
       "PLATE MODEL FILE model.dat, CONTROL RECORD:\n  IPILSP (PILE FLAG): -1 GIVEN, EXPECTED 1 (THE PILES CARRY "
       "THE PLATE) OR 0 (NO PILE IS EVALUATED)",
       ""},
      {"a plate held nowhere", [](Model& m) { m.control = "13 2 1 8 1 0 0 0 0 0 1 0 0 0 0 0"; m.restraints = ""; },
       status::PLATE_PIVOT,
       "PLATE MODEL FILE model.dat, CONTROL RECORD:\n  IPILSP (PILE FLAG) 0: NO PILE IS EVALUATED, AND NVFIX 0, "
       "NNSTI 0, NDSTI 0, NCSTI 0 AND NESTI 0: NO NODE IS RESTRAINED AND NO SPRING IS GIVEN: THE PLATE IS NOT HELD",
       ""},
      // Held by a spring alone, the plate is still short of supports in
      // some direction: its elimination names where.
      {"a plate held by one nodal spring",
       [](Model& m) {
         m.control = "13 2 1 8 1 0 0 1 0 0 1 0 0 0 0 0";
         m.restraints = "";
         m.rest = "1 0 0 1.0e6 0 0 0\n" + m.rest;
       },
       status::PLATE_PIVOT, "ZERO PIVOT FOR VARIABLE", "NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model m;
    c.edit(m);
    const Solve s(m);
    EXPECT_EQ(s.status, c.status);
    EXPECT_TRUE(s.detail(c.detail)) << RUNCTL.ERRDET;
    if (*c.report) {
      EXPECT_TRUE(s.reports(c.report));
    }
  }
}

// Blank lines and notes after the last record are no records: the model
// runs as without them.
TEST(PlateSolver, NotesAfterTheLastRecordAreNoRecords) {
  Model m;
  m.rest += "\n   \nEND OF THE MODEL, 1 LOAD\n";
  const Solve s(m);
  EXPECT_EQ(s.status, 0) << RUNCTL.ERRDET;
  EXPECT_EQ(s.fraction, 1.0);
}

// The smallest step a solve takes, 1/10000 of the load, with no minimum
// (DTMIN 0, as the writer gives a case whose minimum factor is 0 or one
// below the four decimals of its field): the 10000 steps sum to 9.4E-14
// short of TEND and the step that takes up the rounding remainder ends the
// stepping at TEND, within the attempts a solve takes.
TEST(PlateSolver, TheSmallestStepWithoutAMinimumReachesTheEnd) {
  Model m;
  m.time = "0.0001 0.0 1.0 0.0 10 1e-4";
  const Solve s(m);
  ASSERT_EQ(s.status, 0) << RUNCTL.ERRDET;
  EXPECT_EQ(s.fraction, 1.0);
  for (const auto& l : s.log) EXPECT_EQ(l.find("error"), std::string::npos) << l;
}

// A stop request ends the stepping at once, however many steps are left:
// a model of 5 000 steps stops in its first, with the stop status; its
// report and results files end with the run's stop line, the results
// without the END_STEP_DATA of a stepping that ran to its end.
TEST(PlateSolver, AStopRequestEndsTheStepping) {
  Model m;
  m.time = "2.0e-4 0.0 1.0 1.0e-6 10 1e-4";
  test::TempDir dir;
  test::write_file(dir.file("stop"), "1\n");
  const std::string before = FILNAM.NAME[namesdat::STOPREQ];
  FILNAM.NAME[namesdat::STOPREQ] = dir.file("stop");
  const Solve s(m);
  FILNAM.NAME[namesdat::STOPREQ] = before;
  EXPECT_EQ(s.status, status::STOPPED);
  EXPECT_EQ(s.fraction, 0.0);
  EXPECT_EQ(std::count_if(s.log.begin(), s.log.end(), [](const std::string& l) { return l.rfind("STEP", 0) == 0; }),
            1);
  EXPECT_EQ(s.results, std::vector<std::string>{"      *** ANALYSIS STOPPED BY USER ***"});
  ASSERT_FALSE(s.report.empty());
  EXPECT_EQ(s.report.back(), "      *** ANALYSIS STOPPED BY USER ***");
}

TEST(PlateSolver, MissingFileListOrModelFile) {
  {
    const Solve s(Model(), false);
    EXPECT_EQ(s.status, status::FILE_OPEN);
    EXPECT_TRUE(s.detail("PLATE FILE LIST kslab.dat: CANNOT BE OPENED"));
  }
  test::TempDir dir;
  test::write_file(dir.file("kslab.dat"), "a\nmissing.dat\nr\ns\nt\n");
  RUNCTL.ERRDET.clear();
  int32_t status = 0;
  double f = 0.0;
  int32_t steps = 0;
  {
    test::InDirectory here(dir);
    std::vector<int32_t> unclosed;
    PLSOLV(f, steps, unclosed, status);
  }
  EXPECT_EQ(status, status::FILE_OPEN);
  EXPECT_NE(RUNCTL.ERRDET.find("PLATE MODEL FILE missing.dat: CANNOT BE OPENED"), std::string::npos);
}

TEST(PlateGauss, SinglePrecisionAbscissaeAndWeights) {
  PLCTL.NGAUS = 2;
  PLGAUS();
  EXPECT_EQ(PLCTL.GAUSSP[0], -0.5773502588272095);
  EXPECT_EQ(PLCTL.GAUSSP[1], 0.5773502588272095);
  EXPECT_EQ(PLCTL.GAUSSW[1], 1.0);
  PLCTL.NGAUS = 3;
  PLGAUS();
  EXPECT_EQ(PLCTL.GAUSSP[2], 0.7745966911315918);
  EXPECT_EQ(PLCTL.GAUSSW[0], 0.5555555820465088);
  EXPECT_EQ(PLCTL.GAUSSW[1], 0.8888888955116272);
  PLCTL = PLCTL_T{};
}

}  // namespace
}  // namespace korva
