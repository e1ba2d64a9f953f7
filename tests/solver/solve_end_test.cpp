// The end of a three-dimensional solve: the status lines, the cap tables of
// a full and of a partial solution, the copy of the pile warnings, the
// records of the estimation scratch files, the pushover and target paths,
// the reduction-factor and passive-resistance tables, and a results pass
// that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/anctl.h"
#include "common/capdata.h"
#include "common/envtables.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/unitnumbers.h"
#include "report/report_fixture.h"
#include "solver/solve_state.h"

namespace korva {
namespace {

using Lines = std::vector<std::string>;

// The group force of the passes after the stepping, as a stand-in: it
// records the pass word it ran with and can end with a fatal status.
struct ForceCalls {
  int calls = 0;
  int32_t iprint = -1;
  int32_t fatal = 0;
};
ForceCalls calls;

void recording_force(CapVector& F, const CapVector&, int32_t& status) {
  ++calls.calls;
  calls.iprint = RUNCTL.IPRINT;
  for (int i = 0; i < 6; ++i) F[i] = 0.0;
  if (calls.fatal != 0) status = calls.fatal;
}

bool has(const Lines& all, const std::string& line) {
  return std::find(all.begin(), all.end(), line) != all.end();
}
bool any_contains(const Lines& all, const std::string& text) {
  return std::any_of(all.begin(), all.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}
long index_of(const Lines& all, const std::string& line) {
  const auto it = std::find(all.begin(), all.end(), line);
  return it == all.end() ? -1 : long(it - all.begin());
}
Lines slice(const Lines& all, long first, std::size_t n) {
  if (first < 0 || std::size_t(first) + n > all.size()) return {};
  return Lines(all.begin() + first, all.begin() + first + long(n));
}
std::string blanks(int n) { return std::string(std::size_t(n), ' '); }
// A value right-aligned in a field of w columns.
std::string field(const std::string& v, int w) { return blanks(w - int(v.size())) + v; }

// Load in pounds and inch-pounds, displacement in inches and radians.
const double LOAD[6] = {1000, -2000, 0, 12000, 0, 0};
const double DISP[6] = {0.5, 0.25, 0, 0.02, 0, 0};

class SolveEnd : public test::ReportTest {
 protected:
  void SetUp() override {
    test::ReportTest::SetUp();
    reset_analysis_state();
    for (const auto& [u, name] : extra_files()) ASSERT_EQ(open_unit(u, dir.file(name)), 0) << name;
    FILNAM.NAME[namesdat::PWARN] = dir.file("pwarn");
    calls = ForceCalls{};
    s.force = recording_force;
    s.P = P;
    s.load_out = load_out;
    s.disp_out = disp_out;
    CURCTL.ICASE = 1;
    CURCTL.CTL.IAXVAR = 1;
    ENVRES.NCASEA = 1;
  }
  // The report, runtime and scratch files of one case of a table, in a
  // folder of its own.
  void open_files_in(const test::TempDir& here) {
    FILNAM.NAME[namesdat::TMPTAB] = here.file("tmptab");
    for (const auto& [u, name] : test::report_files()) ASSERT_EQ(open_unit(u, here.file(name)), 0);
    for (const auto& [u, name] : extra_files()) ASSERT_EQ(open_unit(u, here.file(name)), 0);
  }
  static std::vector<std::pair<int, std::string>> extra_files() {
    return {{unit::RUNTIME, "runtime"}, {unit::FLEXSCR, "flex"}, {unit::ESTSCR, "est"}, {unit::KMATRIX, "kmatrix"}};
  }
  // A solve that reached the full load in `steps` steps and `iterations`
  // iterations of the last one.
  void full_load(int steps, int iterations) {
    std::copy(LOAD, LOAD + 6, s.P0.c);
    std::copy(LOAD, LOAD + 6, s.P_iter.c);
    std::copy(DISP, DISP + 6, s.U.c);
    std::copy(DISP, DISP + 6, s.Ustart.c);
    s.outcome = 1;
    s.last_fraction = 1.0;
    s.TCUR = 1.0 + s.DTCUR;
    s.step = steps;
    s.iteration = iterations;
  }
  void run() {
    status = 0;
    solve_end(s, status);
  }

  SolveState s;
  double P[6] = {}, load_out[6] = {}, disp_out[6] = {};
  int32_t status = 0;
};

// ---- the rows of the cap tables, hand-formatted ----

// OUTBLK 5 and three values in fields of 19 (output results and summary files).
std::string row19(const std::string& a, const std::string& b, const std::string& c) {
  return blanks(5) + field(a, 19) + field(b, 19) + field(c, 19) + " ";
}

// The cap table of the output results file for the load (kips) and
// displacement rows given.
Lines results_cap_table(const std::string& loads, const std::string& moments, const std::string& transl,
                        const std::string& rot, int iterations) {
  std::string it = std::to_string(iterations);
  return {"", "", "", "     * TABLE L *   COMPUTATION ON PILE CAP",
          "", "", "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
          "", "", blanks(11) + "VERT. LOAD,KIPS" + blanks(4) + "HOR. LOAD Y,KIPS" + blanks(3) + "HOR. LOAD Z,KIPS",
          loads,
          "", blanks(10) + "MOMENT X ,KIP-IN" + blanks(4) + "MOMENT Y,KIP-IN" + blanks(4) + "MOMENT Z,KIP-IN",
          moments,
          "", "", "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *",
          "", "", blanks(10) + "  VERTICAL ,IN" + blanks(6) + "HORIZONTAL Y,IN" + blanks(5) + "HORIZONTAL Z,IN",
          transl,
          "", blanks(10) + "ANGLE ROT. X,RAD" + blanks(4) + "ANGLE ROT. Y,RAD" + blanks(4) + "ANGLE ROT. Z,RAD",
          rot,
          "", "", blanks(10) + "NUMBER OF GLOBAL ITERATIONS = " + field(it, 4)};
}

const std::string LOADS_FULL = row19("1.00000", "-2.00000", "0.00000");
const std::string MOMENTS_FULL = row19("12.0000", "0.00000", "0.00000");
const std::string TRANSL = row19("0.50000", "0.25000", "0.00000");
const std::string ROT = row19("0.0200000", "0.00000", "0.00000");

TEST_F(SolveEnd, FullLoadAtStepOne) {
  full_load(1, 3);
  run();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lines("status"), (Lines{"    1 ANALYSIS COMPLETED"}));

  const Lines results = lines("results");
  const Lines table = results_cap_table(LOADS_FULL, MOMENTS_FULL, TRANSL, ROT, 3);
  EXPECT_EQ(slice(results, 0, table.size()), table);
  EXPECT_FALSE(any_contains(results, "COULD NOT GET SOLUTION"));

  // The summary file: the same blocks without the iteration count.
  const Lines summary = lines("summary");
  EXPECT_EQ(slice(summary, 0, table.size() - 3), Lines(table.begin(), table.end() - 3));

  EXPECT_EQ(lines("runtime"), (Lines{"", blanks(10) + "NUMBER OF GLOBAL ITERATIONS =    3", ""}));

  // Summary lines file: fields of 15 with 5 digits after 7 blanks.
  const std::string z15 = field("0.00000", 15);
  const Lines sumlines = {
      "", "     * TABLE L *   COMPUTATION ON PILE CAP",
      "", "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      blanks(11) + "LOAD X,KIP" + blanks(5) + "LOAD Y,KIP" + blanks(5) + "LOAD Z,KIP" + blanks(3) + " MOM X,KIP-IN" +
          blanks(2) + " MOM Y,KIP-IN" + blanks(2) + " MOM Z,KIP-IN",
      blanks(7) + field("1.00000", 15) + field("-2.00000", 15) + z15 + field("12.0000", 15) + z15 + z15 + " ",
      "", "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *",
      blanks(12) + "DISP X,IN" + blanks(6) + "DISP Y,IN" + blanks(6) + "DISP Z,IN" + blanks(5) + " ROT X,RAD" +
          blanks(5) + " ROT Y,RAD" + blanks(5) + " ROT Z,RAD",
      blanks(7) + field("0.50000", 15) + field("0.25000", 15) + z15 + field("0.0200000", 15) + z15 + z15 + " ",
  };
  EXPECT_EQ(slice(lines("sumlines"), 0, sumlines.size()), sumlines);

  // Second report file: raw values in fields of 18 with 8 digits and 5 blanks.
  const std::string z18 = field("0.00000000", 18) + blanks(5);
  const Lines report2 = {
      "     * TABLE L *   COMPUTATION ON PILE CAP",
      "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      field("1000.00000", 18) + blanks(5) + field("-2000.00000", 18) + blanks(5) + z18 + field("12000.0000", 18) +
          blanks(5) + z18 + z18 + " ",
      "* DISPLACEMENT OF PILE CAP AT ORIGIN *",
      field("0.50000000", 18) + blanks(5) + field("0.25000000", 18) + blanks(5) + z18 +
          field("0.0200000000", 18) + blanks(5) + z18 + z18 + " ",
      "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE",  // the results writer follows
  };
  EXPECT_EQ(slice(lines("report2"), 0, report2.size()), report2);

  // One results pass; the envelopes take the case; the load of the case.
  EXPECT_EQ(calls.calls, 1);
  EXPECT_EQ(calls.iprint, 1);
  EXPECT_EQ(RUNCTL.IPRINT, 0);
  EXPECT_EQ(ENVRES.NCASEA, 2);
  EXPECT_EQ(ENVRES.CAPENVA(CAPMXL, 4), 12000.0);
  EXPECT_EQ(ENVRES.CAPENVA(CAPMXD, 1), 0.5);
  EXPECT_EQ(std::vector<double>(P, P + 6), std::vector<double>(LOAD, LOAD + 6));
}

TEST_F(SolveEnd, AbandonedAfterTwoStepsReportsHalfTheLoad) {
  // Steps at 0.25 and 0.5 converged; step 3 at 0.75 failed for good.
  RUNCTL.NPILE = 1;
  PILTAB.NDLPT(1) = 1;
  LDPROF.DLY0(1, 1) = 10.0;
  LDPROF.DLY(1, 1) = 7.5;
  std::copy(LOAD, LOAD + 6, s.P0.c);
  for (int i = 0; i < 6; ++i) s.P_iter[i] = 0.75 * LOAD[i];
  std::copy(DISP, DISP + 6, s.U.c);
  s.outcome = -1;
  s.last_fraction = 0.5;
  s.TCUR = double(1.1f);
  s.step = 3;
  s.iteration = 6;
  run();

  const std::string percent = "   50.00";
  const Lines warning = {"", "     ** WARNING **    KORVA COULD NOT GET SOLUTION FOR 100% OF THE LOAD",
                         blanks(5) + blanks(15) + "  RESULTS ARE FOR " + percent + "% OF THE TOTAL LOAD", ""};
  EXPECT_EQ(lines("status"), (Lines{"    2 SOLUTION AT " + percent + " % OF THE TOTAL LOAD"}));

  // U and P at the fraction 0.5: 500 lb, -1000 lb, 6000 in-lb.
  const Lines results = lines("results");
  const Lines table = results_cap_table(row19("0.50000", "-1.00000", "0.00000"), row19("6.00000", "0.00000", "0.00000"),
                                        TRANSL, ROT, 6);
  EXPECT_EQ(slice(results, 0, table.size()), table);
  EXPECT_EQ(slice(results, long(table.size()), warning.size()), warning);
  const Lines summary = lines("summary");
  EXPECT_EQ(slice(summary, long(table.size()) - 3, warning.size()), warning);
  const Lines runtime = lines("runtime");
  EXPECT_EQ(slice(runtime, 3, warning.size()), warning);

  EXPECT_EQ(P[0], 500.0);
  EXPECT_EQ(P[3], 6000.0);
  // The distributed loads of the results pass follow the reported fraction.
  EXPECT_EQ(LDPROF.DLY(1, 1), 5.0);
  // Two force evaluations at the state reported: one that collects that
  // state's own pile warnings (the last iteration belonged to the step that
  // failed), then the results pass.
  EXPECT_EQ(calls.calls, 2);
}

TEST_F(SolveEnd, LoadFactorAboveOneReportsTheUnloadedCap) {
  std::copy(LOAD, LOAD + 6, s.P0.c);
  s.outcome = 0;  // the stepping was not run
  s.TCUR = s.DTCUR = 1.5;
  run();
  const Lines results = lines("results");
  const std::string zeros = row19("0.00000", "0.00000", "0.00000");
  const Lines table = results_cap_table(zeros, zeros, zeros, zeros, 0);
  EXPECT_EQ(slice(results, 0, table.size()), table);
  EXPECT_TRUE(has(results, blanks(20) + "  RESULTS ARE FOR     0.00% OF THE TOTAL LOAD"));
  EXPECT_EQ(lines("status"), (Lines{"    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD"}));
}

TEST_F(SolveEnd, AbandonedInStepOneWritesNoTables) {
  struct Case {
    int32_t istflp, iincpt;
  };
  for (const Case c : {Case{0, 0}, Case{0, 2}, Case{1, 0}, Case{2, 0}}) {
    SCOPED_TRACE(c.istflp * 10 + c.iincpt);
    close_all_units();
    test::TempDir here;
    ASSERT_NO_FATAL_FAILURE(open_files_in(here));
    calls = ForceCalls{};
    ANCTL.ISTFLP = c.istflp;
    ANCTL.IINCPT = c.iincpt;
    ANCTL.IPOINT = 2;
    ANCTL.IDOF = 4;
    ANCTL.PNTFAC(2) = 0.5;
    TGTHIST.ITGSW = 1;
    TGTHIST.ITGST = 2;
    std::copy(LOAD, LOAD + 6, s.P0.c);
    s.outcome = -1;
    s.last_fraction = 0.0;
    s.step = 1;
    run();
    close_all_units();
    auto read = [&](const char* name) { return test::read_lines(here.file(name)); };

    EXPECT_EQ(read("status"), (Lines{"    3 NO CONVERGENCE ON PILE CAP"}));
    EXPECT_EQ(calls.calls, 0);
    EXPECT_EQ(TGTHIST.ITGST, -1);
    EXPECT_TRUE(read("report2").empty());
    EXPECT_FALSE(any_contains(read("results"), "TABLE"));
    EXPECT_FALSE(any_contains(read("summary"), "TABLE"));
    const Lines not_achieved = {"    ** SOLUTION NOT ACHIEVED ", "    ** NO CONVERGENCE ON PILE CAP"};
    if (c.iincpt > 0) {
      EXPECT_EQ(read("summary"), (Lines{"", "       N:    2  FACTOR :    0.5000", not_achieved[0], not_achieved[1]}));
      EXPECT_EQ(read("results"), not_achieved);
    } else {
      EXPECT_TRUE(read("summary").empty());
      EXPECT_TRUE(read("results").empty());
    }
    // The estimation points: negative point numbers and zeros; a
    // flexibility point also the unit vector of its component.
    const std::string z = "   " + field("0.0000000", 14) + blanks(4);
    std::string seven = "     " + field("-4", 5) + "  " + field("0.0000000", 14) + blanks(4);
    for (int k = 0; k < 6; ++k) seven += z;
    std::string six = "     " + field("-4", 5) + "  " + field("0.0000000", 14) + blanks(4);
    for (int k = 0; k < 5; ++k) six += z;
    const Lines est = c.istflp > 0 ? Lines{seven, six} : Lines{};
    EXPECT_EQ(read("est"), est);
    const std::string unit2 = "     " + field("4", 5) + "  " + field("0.0000000", 14) + blanks(4) + "   " +
                              field("1.0000000", 14) + blanks(4) + z + z + z + z;
    EXPECT_EQ(read("flex"), c.istflp == 2 ? Lines{unit2} : Lines{});
  }
}

// ---- estimation scratch records ----

// A real of the scratch records: the general form with 8 significant digits
// in 18 columns (fixed notation in 14 columns and 4 blanks).
std::string g18(const std::string& fixed) { return field(fixed, 14) + blanks(4); }
std::string scratch(int idof, const std::vector<std::string>& values) {
  std::string out = "     " + field(std::to_string(idof), 5) + "  ";
  for (std::size_t k = 0; k < values.size(); ++k) out += (k ? "   " : "") + values[k];
  return out;
}

TEST_F(SolveEnd, EstimationRecordsOfConvergedPoints) {
  struct Case {
    const char* what;
    int32_t istflp;
    double pk;      // load component IPOINT = 2 of the last iteration
    double uk;      // displacement component 2
    Lines est, flex;
  };
  const std::string z = g18("0.0000000");
  const std::string f1 = g18("100.00000"), f2 = g18("200.00000"), f3 = g18("300.00000"), f4 = g18("400.00000"),
                    f5 = g18("500.00000"), f6 = g18("600.00000");
  const std::vector<Case> cases = {
      // Flexibility column: displacements over the load 2.0.
      {"flexibility", 2, 2.0, 0.25,
       {scratch(4, {g18("2.0000000"), g18("0.50000000"), g18("0.25000000"), z, z, z, z}),
        scratch(4, {g18("0.25000000"), g18("0.12500000"), z, z, z, z})},
       {scratch(4, {g18("0.25000000"), g18("0.12500000"), z, z, z, z})}},
      // A load component below 1.0E-14: the displacements undivided.
      {"flexibility, no load", 2, 1.0e-15, 0.25,
       {scratch(4, {field("1.00000000E-15", 18), g18("0.50000000"), g18("0.25000000"), z, z, z, z}),
        scratch(4, {g18("0.50000000"), g18("0.25000000"), z, z, z, z})},
       {scratch(4, {g18("0.50000000"), g18("0.25000000"), z, z, z, z})}},
      // Stiffness column: forces (in the sense of the load) over U(2) = 0.5.
      {"stiffness", 1, 10.0, 0.5,
       {scratch(4, {g18("0.50000000"), f1, f2, f3, f4, f5, f6}),
        scratch(4, {f2, g18("400.00000"), g18("600.00000"), g18("800.00000"), g18("1000.0000"), g18("1200.0000")})},
       {}},
      {"stiffness, no load", 1, 0.0, 0.5,
       {scratch(4, {g18("0.50000000"), f1, f2, f3, f4, f5, f6}), scratch(4, {f1, f2, f3, f4, f5, f6})}, {}},
      // A displacement of zero is not divided by either.
      {"stiffness, no displacement", 1, 10.0, 0.0,
       {scratch(4, {z, f1, f2, f3, f4, f5, f6}), scratch(4, {f1, f2, f3, f4, f5, f6})}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    close_all_units();
    test::TempDir here;
    ASSERT_NO_FATAL_FAILURE(open_files_in(here));
    calls = ForceCalls{};
    ANCTL.ISTFLP = c.istflp;
    ANCTL.IPOINT = 2;
    ANCTL.IDOF = 4;
    full_load(1, 2);
    const double U[6] = {c.istflp == 2 ? 0.5 : 0.0, c.uk, 0, 0, 0, 0};
    std::copy(U, U + 6, s.U.c);
    for (int i = 0; i < 6; ++i) {
      s.P_iter[i] = 0.0;
      s.F[i] = -100.0 * (i + 1);
    }
    s.P_iter[1] = c.pk;
    run();
    close_all_units();
    EXPECT_EQ(test::read_lines(here.file("est")), c.est);
    EXPECT_EQ(test::read_lines(here.file("flex")), c.flex);
    EXPECT_EQ(test::read_lines(here.file("status")), (Lines{"    1 ANALYSIS COMPLETED"}));
    EXPECT_EQ(calls.calls, 0);  // no results pass, no tables
    EXPECT_TRUE(test::read_lines(here.file("results")).empty());
    EXPECT_EQ(ENVRES.NCASEA, 1);
  }
}

// ---- pile warnings ----

TEST_F(SolveEnd, PileWarningsAreCopiedAfterTheStepping) {
  // Two bearing warnings and one torsion warning: nine records, and one
  // more in the file that the counters do not cover.
  std::string file;
  for (int r = 1; r <= 10; ++r) file += "RECORD " + std::to_string(r) + "\n";
  test::write_file(FILNAM.NAME[namesdat::PWARN], file);
  struct Case {
    int32_t imode, icrvmx;
    bool to_results;
  };
  for (const Case c : {Case{0, 0, true}, Case{0, 1, true}, Case{1, 0, false}}) {
    SCOPED_TRACE(c.imode * 10 + c.icrvmx);
    close_all_units();
    test::TempDir here;
    ASSERT_NO_FATAL_FAILURE(open_files_in(here));
    CURCTL.IMODE = c.imode;
    RUNCTL.ICRVMX = c.icrvmx;
    RUNCTL.NWBRG = 2;
    RUNCTL.NWPUL = 0;
    RUNCTL.NWTOR = 1;
    RUNCTL.IPILER = 0;
    TGTHIST.ITGSW = 1;
    TGTHIST.ITGST = 2;
    full_load(1, 2);
    run();
    close_all_units();
    EXPECT_EQ(RUNCTL.IPILER, 3);
    // A target point with warnings is reported like an ordinary case.
    EXPECT_EQ(TGTHIST.ITGST, -1);

    Lines records;
    for (int r = 1; r <= 9; ++r) records.push_back(test::pad("RECORD " + std::to_string(r), 256));
    const Lines runtime = test::read_lines(here.file("runtime"));
    const Lines runtime_head =
        c.icrvmx == 1 ? Lines{"", "     ** WARNING **  SOME PILES REACHED MAXIMUM IN BEARING!", "",
                              "     ** WARNING **  SOME PILES REACHED MAXIMUM IN TORSION!"}
                      : Lines{"", "     ** WARNING **  SOME PILES MAY FAIL IN BEARING!", "",
                              "     ** WARNING **  SOME PILES MAY FAIL IN TORSION!"};
    EXPECT_EQ(slice(runtime, 0, 4), runtime_head);
    EXPECT_EQ(slice(runtime, 4, 9), records);
    EXPECT_FALSE(any_contains(runtime, "RECORD 10"));

    const Lines results = test::read_lines(here.file("results"));
    if (c.to_results) {
      const Lines head = {"", "     ** WARNING **  SOME PILES MAY FAIL IN BEARING!",
                          blanks(20) + "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
                          blanks(20) + "MAXIMUM DISPLACEMENT DEFINED IN AXIAL LOAD-DISPLACEMENT CURVE",
                          "", "     ** WARNING **  SOME PILES MAY FAIL IN TORSION!",
                          blanks(20) + "TORSIONAL ROTATION ESTIMATED IS LARGER/SMALLER",
                          blanks(20) + "THAN MAXIMUM/MINIMUM ROTATION DEFINED IN TORQUE-ROTATION CURVE"};
      EXPECT_EQ(slice(results, 0, 8), head);
      EXPECT_EQ(slice(results, 8, 9), records);
      EXPECT_EQ(results.at(17), "");  // TABLE L follows
    } else {
      EXPECT_FALSE(any_contains(results, "WARNING"));
      EXPECT_FALSE(any_contains(results, "RECORD"));
    }
  }
}

// A loaded-state or target point whose last iteration issued pile
// warnings gives no stiffness: its status line says it failed and why
// (with the share of its load when the solve stopped short), and a target
// trial shows on the runtime file its deflection against the target.
TEST_F(SolveEnd, APointFailedByPileWarningsSaysSo) {
  test::write_file(FILNAM.NAME[namesdat::PWARN], "RECORD 1\nRECORD 2\nRECORD 3\n");
  const std::string failed = "    11 POINT FAILED: PILE WARNINGS IN ITS LAST ITERATION, NO STIFFNESS";
  struct Case {
    const char* what;
    int32_t itgsw, state;
    double fraction;
    std::string status, target_line;
    double trial_factor = 1.0;
  } const cases[] = {
      // Target 1.0 in along Y, computed 0.25 in: an error of 75 %.
      {"a target trial", 1, 2, 1.0, failed,
       "     STIFFNESS ESTIMATION,  COMPUTED DEF.:      0.2500 TARGET DEF.:      1.0000 ERROR(%):     "
       "75.0000"},
      {"the last trial of a search", 1, 1, 1.0, failed,
       "     STIFFNESS ESTIMATION,  MAX. ITER. REACHED,  COMPUTED DEF.:      0.2500 TARGET DEF.:      "
       "1.0000 ERROR(%):     75.0000"},
      {"a point at a load level", 1, 3, 1.0, failed, ""},
      {"a point that stopped at 75 % of its load", 1, 3, 0.75,
       "    11 POINT FAILED AT    75.00 % OF ITS LOAD: PILE WARNINGS IN ITS LAST ITERATION, NO STIFFNESS", ""},
      // A trial's share is of the load of its own factor, not of the point's
      // or the case's load: the line names the factor.
      {"a trial that stopped at 75 % of the load of its factor", 1, 2, 0.75,
       "    11 POINT FAILED AT    75.00 % OF THE LOAD OF TRIAL FACTOR 4.29709: PILE WARNINGS IN ITS LAST "
       "ITERATION, NO STIFFNESS",
       "     STIFFNESS ESTIMATION,  COMPUTED DEF.:      0.2500 TARGET DEF.:      1.0000 ERROR(%):     "
       "75.0000",
       4.29709},
      {"a case under its total load", 0, 0, 1.0, "    1 ANALYSIS COMPLETED", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    close_all_units();
    test::TempDir here;
    ASSERT_NO_FATAL_FAILURE(open_files_in(here));
    RUNCTL.NWBRG = 1;
    RUNCTL.NWPUL = 0;
    RUNCTL.NWTOR = 0;
    RUNCTL.IPILER = 0;
    TGTHIST.ITGSW = c.itgsw;
    TGTHIST.ITGST = c.state;
    TGTHIST.ITGCMP = 2;
    TGTHIST.TGTDEF = 1.0;
    TGTHIST.TGTTOL = 1.0;
    TGTHIST.TGTCUR = c.trial_factor;
    full_load(1, 2);
    s.last_fraction = c.fraction;
    if (c.fraction < 1.0) s.outcome = -1;
    run();
    close_all_units();
    EXPECT_EQ(test::read_lines(here.file("status")), (Lines{c.status}));
    const Lines runtime = test::read_lines(here.file("runtime"));
    if (c.target_line.empty()) {
      EXPECT_FALSE(any_contains(runtime, "COMPUTED DEF.")) << c.what;
    } else {
      EXPECT_TRUE(has(runtime, c.target_line)) << c.what;
    }
    if (c.itgsw == 1) {
      EXPECT_EQ(TGTHIST.ITGST, -1);
    }
  }
}

TEST_F(SolveEnd, NoWarningsLeaveTheErrorWordAlone) {
  RUNCTL.IPILER = 4;
  full_load(1, 2);
  run();
  EXPECT_EQ(RUNCTL.IPILER, 4);
  EXPECT_EQ(lines("runtime").size(), 3u);
}

// ---- pushover and target deflection ----

TEST_F(SolveEnd, PushoverStepHandsBackTheSolution) {
  ANCTL.IINCPT = 1;
  ANCTL.IPOINT = 3;
  ANCTL.NPOINT = 5;
  ANCTL.PNTFAC(3) = 0.5;
  full_load(2, 4);
  run();
  EXPECT_EQ(lines("status"), (Lines{"    1 ANALYSIS COMPLETED"}));
  EXPECT_EQ(std::vector<double>(load_out, load_out + 6), std::vector<double>(LOAD, LOAD + 6));
  EXPECT_EQ(std::vector<double>(disp_out, disp_out + 6), std::vector<double>(DISP, DISP + 6));
  const Lines summary = lines("summary");
  EXPECT_EQ(slice(summary, 0, 2), (Lines{"", "       N:    3  FACTOR :    0.5000"}));
  EXPECT_FALSE(any_contains(lines("results"), "TABLE L"));
  EXPECT_EQ(calls.calls, 1);
  EXPECT_EQ(calls.iprint, 1);
  EXPECT_EQ(ENVRES.NCASEA, 1);
  EXPECT_EQ(RUNCTL.IPRINT, 0);
}

TEST_F(SolveEnd, TargetDeflectionPoint) {
  struct Case {
    const char* what;
    int32_t state;
    double tolerance;
    int32_t state_after;
    Lines status;
    bool stiffness;  // the equivalent stiffness follows
  };
  const std::vector<Case> cases = {
      {"outside the tolerance", 2, 1.0, 2, {"    10 ANALYSIS COMPLETED"}, false},
      {"within the tolerance", 2, 10.0, 0, {"    1 ANALYSIS COMPLETED"}, true},
      // The last trial: the point's stiffness follows whether or not the
      // target is met, and its status line says which (the error 5 %).
      {"at the iteration limit, not met", 1, 1.0, 1, {"    10 TARGET NOT MET, ERROR       5.00 % OF THE TARGET"},
       true},
      {"at the iteration limit, met", 1, 10.0, 0, {"    1 ANALYSIS COMPLETED"}, true},
      {"final pass", 3, 1.0, 0, {"    1 ANALYSIS COMPLETED"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    close_all_units();
    test::TempDir here;
    ASSERT_NO_FATAL_FAILURE(open_files_in(here));
    calls = ForceCalls{};
    TGTHIST.ITGSW = 1;
    TGTHIST.ITGST = c.state;
    TGTHIST.ITGCMP = 2;
    TGTHIST.TGTDEF = 1.0;
    TGTHIST.TGTTOL = c.tolerance;
    full_load(1, 2);
    s.U[1] = 1.05;  // 5 % beyond the target
    for (int i = 0; i < 6; ++i) s.Kcopy[7 * i] = 1000.0;
    run();
    close_all_units();
    EXPECT_EQ(test::read_lines(here.file("status")), c.status);
    EXPECT_EQ(TGTHIST.ITGST, c.state_after);
    EXPECT_EQ(TGTHIST.TGTCMP, 1.05);
    EXPECT_EQ(load_out[3], 12000.0);
    EXPECT_EQ(disp_out[1], 1.05);
    const Lines runtime = test::read_lines(here.file("runtime"));
    const std::string values = " COMPUTED DEF.: " + field("1.0500", 11) + " TARGET DEF.: " + field("1.0000", 11) +
                               " ERROR(%): " + field("5.0000", 11);
    if (c.state == 2) {
      EXPECT_EQ(runtime, (Lines{"", "     STIFFNESS ESTIMATION, " + values}));
    } else if (c.state == 1) {
      EXPECT_EQ(runtime, (Lines{"", "     STIFFNESS ESTIMATION,  MAX. ITER. REACHED, " + values}));
    } else {
      EXPECT_TRUE(runtime.empty());
    }
    Lines eqstiff;
    if (c.stiffness) {
      eqstiff.push_back("     * EQV. STIFFNESS MATRIX AT ORIGIN *");
      for (int i = 0; i < 6; ++i) {
        std::string row = blanks(5);
        for (int j = 0; j < 6; ++j) row += field(i == j ? "1000.00" : "0.00000", 19);
        eqstiff.push_back(row + " ");
      }
    }
    EXPECT_EQ(test::read_lines(here.file("eqstiff")), eqstiff);
    EXPECT_EQ(calls.calls, c.stiffness ? 1 : 0);
    if (c.stiffness) {
      EXPECT_EQ(calls.iprint, 2);
    }
    EXPECT_TRUE(test::read_lines(here.file("results")).empty());
  }
}

// A target of 0 or below the pile tolerance is too small for a share of it
// to mean anything: the last trial's runtime line and the verdict give the
// deflection reached (0.0025 in) and its difference from the target. A
// target at the tolerance keeps the error in per cent: (0.0025 - 0.00001) /
// 0.00001 = 24900 %.
TEST_F(SolveEnd, ATargetTooSmallForAShareOfItGivesTheDeflectionAndItsDifference) {
  const std::string head = "     STIFFNESS ESTIMATION,  MAX. ITER. REACHED,  COMPUTED DEF.: ";
  struct Case {
    double target;
    std::string runtime, status;
  } const cases[] = {
      {0.0, head + " 2.5000E-03 TARGET DEF.:  0.0000E+00 DIFFERENCE:  2.5000E-03",
       "    10 TARGET NOT MET, DEFLECTION REACHED  2.50000E-03,  2.50000E-03 FROM THE TARGET"},
      {1.0e-12, head + " 2.5000E-03 TARGET DEF.:  1.0000E-12 DIFFERENCE:  2.5000E-03",
       "    10 TARGET NOT MET, DEFLECTION REACHED  2.50000E-03,  2.50000E-03 FROM THE TARGET"},
      {-1.0e-6, head + " 2.5000E-03 TARGET DEF.: -1.0000E-06 DIFFERENCE:  2.5010E-03",
       "    10 TARGET NOT MET, DEFLECTION REACHED  2.50000E-03,  2.50100E-03 FROM THE TARGET"},
      {1.0e-5, head + "     0.0025 TARGET DEF.:      0.0000 ERROR(%):  24900.0000",
       "    10 TARGET NOT MET, ERROR   24900.00 % OF THE TARGET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    close_all_units();
    test::TempDir here;
    ASSERT_NO_FATAL_FAILURE(open_files_in(here));
    TGTHIST.ITGSW = 1;
    TGTHIST.ITGST = 1;
    TGTHIST.ITGCMP = 2;
    TGTHIST.TGTDEF = c.target;
    TGTHIST.TGTTOL = 1.0;
    CURCTL.CTL.TOLPIL = 1.0e-5;
    full_load(1, 2);
    s.U[1] = 0.0025;
    run();
    close_all_units();
    EXPECT_EQ(test::read_lines(here.file("status")), (Lines{c.status}));
    EXPECT_EQ(test::read_lines(here.file("runtime")), (Lines{"", c.runtime}));
  }
}

TEST_F(SolveEnd, TargetPointBeforeItsLoopIsAnOrdinaryCase) {
  TGTHIST.ITGSW = 1;
  TGTHIST.ITGST = 0;
  TGTHIST.ITGCMP = 1;
  full_load(1, 2);
  run();
  EXPECT_EQ(lines("status"), (Lines{"    1 ANALYSIS COMPLETED"}));
  EXPECT_EQ(TGTHIST.TGTCMP, 0.5);
  EXPECT_EQ(load_out[0], 1000.0);
  EXPECT_TRUE(any_contains(lines("results"), "TABLE L"));
}

// ---- a results pass that fails ----

TEST_F(SolveEnd, FatalStatusOfTheResultsPassStopsBeforeTheWriters) {
  struct Case {
    const char* what;
    int32_t iincpt, itgst;
  };
  for (const Case c : {Case{"case", 0, 0}, Case{"pushover", 1, 0}, Case{"target", 0, 2}}) {
    SCOPED_TRACE(c.what);
    close_all_units();
    test::TempDir here;
    ASSERT_NO_FATAL_FAILURE(open_files_in(here));
    calls = ForceCalls{};
    calls.fatal = 13;
    ANCTL.IINCPT = c.iincpt;
    ANCTL.IPOINT = 1;
    TGTHIST.ITGSW = c.itgst > 0 ? 1 : 0;
    TGTHIST.ITGST = c.itgst;
    TGTHIST.ITGCMP = 1;
    TGTHIST.TGTDEF = 0.5;
    TGTHIST.TGTTOL = 1.0;
    ENVRES.NCASEA = 1;
    full_load(1, 2);
    run();
    close_all_units();
    EXPECT_EQ(status, 13);
    EXPECT_EQ(calls.calls, 1);
    EXPECT_EQ(RUNCTL.IPRINT, 0);
    EXPECT_TRUE(test::read_lines(here.file("status")).empty());
    EXPECT_EQ(ENVRES.NCASEA, 1);
    // No writer ran: no pile tables, no pushover step, no equivalent
    // stiffnesses of the piles.
    EXPECT_FALSE(any_contains(test::read_lines(here.file("report2")), "TABLE M"));
    EXPECT_FALSE(any_contains(test::read_lines(here.file("summary")), "FACTOR :"));
    EXPECT_FALSE(any_contains(test::read_lines(here.file("summary")), "GLOBAL STRUCTURAL"));
  }
}

// ---- reduction factors and passive resistance ----

TEST_F(SolveEnd, ReductionFactorTable) {
  struct Case {
    int32_t option;
    Lines movement;
  };
  const std::vector<Case> cases = {
      {2, {"       ESTIMATED USING MOVEMENT IN THE DIRECTION OF PILE CAP DISPLACEMENTS", blanks(40)}},
      {3, {"       USING A PREDEFINED MOVEMENT" + blanks(40)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    close_all_units();
    test::TempDir here;
    ASSERT_NO_FATAL_FAILURE(open_files_in(here));
    RUNCTL.IGRPRF = c.option;
    RUNCTL.NPILE = 2;
    PILTAB.PFAC(1) = 0.85;
    PILTAB.YFAC(1) = 1.0;
    PILTAB.PFAC(2) = 0.5;
    PILTAB.YFAC(2) = 1.25;
    full_load(1, 2);
    run();
    close_all_units();
    Lines expected = {"", "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS, COMBINED Y AND Z DIRECTIONS"};
    expected.insert(expected.end(), c.movement.begin(), c.movement.end());
    expected.push_back("            GROUP NO     P-FACTOR     Y-FACTOR        ");
    expected.push_back("");
    expected.push_back(blanks(12) + "    1" + blanks(5) + field("0.8500", 12) + " " + field("1.0000", 12) + " ");
    expected.push_back(blanks(12) + "    2" + blanks(5) + field("0.5000", 12) + " " + field("1.2500", 12) + " ");
    EXPECT_EQ(slice(test::read_lines(here.file("results")), 0, expected.size()), expected);
    EXPECT_EQ(slice(test::read_lines(here.file("summary")), 0, expected.size()), expected);
    const Lines report2 = {
        "       *REDUCTION FACTORS FOR CLOSELY-SPACED PILE*",
        field("1", 10) + blanks(4) + field("0.85000000", 18) + blanks(4) + field("1.00000000", 18) + " ",
        field("2", 10) + blanks(4) + field("0.50000000", 18) + blanks(4) + field("1.25000000", 18) + " ",
    };
    EXPECT_EQ(slice(test::read_lines(here.file("report2")), 0, 3), report2);
  }
}

TEST_F(SolveEnd, PassiveResistanceAndTableMByOutputLevel) {
  struct Case {
    int32_t level;
    bool passive, table_m;
  };
  for (const Case c : {Case{-1, false, false}, Case{0, true, false}, Case{1, true, true}}) {
    SCOPED_TRACE(c.level);
    close_all_units();
    test::TempDir here;
    ASSERT_NO_FATAL_FAILURE(open_files_in(here));
    calls = ForceCalls{};
    RUNCTL.ICAPOP = 1;
    CAPPAS.IPASMD = 0;
    RUNCTL.CAPDIM[2] = 120.0;  // 10 ft
    CURCTL.CTL.IOUTLV = c.level;
    full_load(1, 2);
    s.H[0] = 500.0;
    s.H[1] = 250.0;
    s.position = 24.0;  // 2 ft
    run();
    close_all_units();
    const Lines passive = {
        "", "", "     * PASSIVE RESISTANCE IN PILE CAP *",
        "", blanks(13) + "HOR. LOAD Y,KIP" + blanks(4) + "HOR. LOAD Z,KIP" + blanks(6) + "POSITION, FT" + blanks(6) +
                "EQ. DIAM, FT",
        blanks(5) + field("0.50000", 19) + field("0.25000", 19) + field("2.00000", 19) + field("10.0000", 19) + " ",
    };
    const Lines table_m = {"", "", "", "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE"};
    for (const char* name : {"results", "summary"}) {
      const Lines all = test::read_lines(here.file(name));
      const long at = index_of(all, "     * PASSIVE RESISTANCE IN PILE CAP *");
      EXPECT_EQ(at >= 0, c.passive) << name;
      if (at >= 2) {
        EXPECT_EQ(slice(all, at - 2, passive.size()), passive) << name;
      }
      EXPECT_EQ(has(all, table_m[3]), c.table_m) << name;
    }
    EXPECT_EQ(has(test::read_lines(here.file("sumlines")), table_m[3]), c.table_m);
    // The second report file has the passive line at every level.
    const Lines report2 = test::read_lines(here.file("report2"));
    const long at = index_of(report2, "* PASSIVE RESISTANCE IN PILE CAP *");
    ASSERT_GE(at, 0);
    EXPECT_EQ(report2.at(std::size_t(at) + 1), field("500.000000", 18) + blanks(5) + field("250.000000", 18) +
                                                   blanks(5) + field("24.0000000", 18) + " ");
    EXPECT_EQ(calls.calls, 1);  // the results pass comes at every level
  }
}

}  // namespace
}  // namespace korva
