// The loop over the load cases and combinations, followed through whole runs
// of the entry with a recording solver in place of the group solvers: the
// report headings, progress lines, stop polls, skipped cases, the load handed
// to the solver and the timing blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "common/anctl.h"
#include "common/capdata.h"
#include "common/envtables.h"
#include "common/filenames.h"
#include "common/inputtables.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/status.h"
#include "testutil.h"

namespace korva {
namespace {

using test::pad;
using test::read_file;
using test::read_lines;
using test::run_file;

constexpr int RESULTS_REC = 7, STATUS_REC = 11, PROGRESS_REC = 13, KMATRIX_REC = 20;

// ---- input data: the one-pile model of tests/data with the cases given ----

struct CaseSpec {
  std::string name;
  double fy = 10000.0;  // horizontal load along Y at the origin, pounds
  int skip = 0;
  bool prescribed = false;
  std::string load = {};  // a whole concentrated-load record, in place of fy
  std::string flags = " 0 0 0 0 0 0";  // of the prescribed values: 0 displacement, 1 load
};

struct CombSpec {
  std::string name;
  int member = 1;
  double factor = 1.0;
  int skip = 0;
};

std::string switches() {
  std::string s;
  for (int k = 0; k < 25; ++k) s += " 1";
  return s + "\n";
}

std::string case_block(const CaseSpec& c) {
  std::string t = " 0 0 0 1 0 100 100\n 0.00001 0.00001 0.1 0.001\n" + c.name + "\n";
  t += std::string(" 1 0 0 0 0 0 0 ") + (c.prescribed ? "1" : "0") + "\n";
  t += " 2 1 1.0 0 0.0 0.0 0 " + std::to_string(c.skip) + " 0 0 0\n 0\n" + switches();
  if (c.prescribed) {
    t += " 0\n 0\n 0\n";  // no concentrated load, no distributed load, no point value
    // Every component prescribed as a displacement: 0.5 in along Y, the rest 0.
    t += c.flags + "\n 0.0 0.0 0.5 0.0 0.0 0.0\n 0.0 0.0 0.0 0.0 0.0 0.0\n 0.0 0.0 0.0\n";
  } else {
    const std::string load =
        c.load.empty() ? " 0.0 " + std::to_string(c.fy) + " 0.0 0.0 0.0 0.0 0.0 0.0 0.0" : c.load;
    t += " 1\n" + load + "\n 0\n 0\n";
  }
  return t + " 0\n 0\n";
}

std::string comb_block(const CombSpec& b) {
  std::string t = " 0 0 0 1 0 100 100\n 0.00001 0.00001 0.1 0.001\n" + b.name + "\n";
  t += " 1.0 1.0 1\n 2 1 0 0.0 0.0 0 " + std::to_string(b.skip) + " 0\n 0\n" + switches();
  return t + " 1\n " + std::to_string(b.member) + " " + std::to_string(b.factor) + "\n";
}

// The minimal one-pile model with its load-case and combination sections
// replaced.
std::string model(const std::vector<CaseSpec>& cases, const std::vector<CombSpec>& combs = {},
                  const std::string& fixture = "minimal-3d.inp") {
  const std::string base = test::fixture(fixture);
  const auto from = base.find("LOAD CASES\n");
  const auto to = base.find("DISTRIBUTED LOAD SETS\n");
  std::string t = "LOAD CASES\n " + std::to_string(cases.size()) + " 0 0 0 0\n";
  for (const auto& c : cases) t += case_block(c);
  t += "LOAD COMBINATIONS\n " + std::to_string(combs.size()) + " 0 0 0 0\n";
  for (const auto& b : combs) t += comb_block(b);
  return base.substr(0, from) + t + base.substr(to);
}

// ---- a solver that records its calls ----

struct SolveCall {
  int32_t kind, icase, icomb, ipoint, npoint;
  double fload[6];
  std::string progress;  // the progress file while the solver runs
  int32_t flags[6];      // of the prescribed values
};

struct Recorder {
  std::vector<SolveCall> calls;
  int stop_at_case = 0;        // the host writes a stop request while this case is solved
  bool solver_sees_stop = false;  // the solver's own poll finds it (status 4)
};
Recorder REC;

void recording_solver(int32_t KIND, int32_t& /*PYFLG*/, int32_t& STATUS, CapVector& /*UCAP*/,
                      CapVector& /*FCAP*/, CapVector& FLOAD, CapVector&, CapVector&, double*,
                      int32_t* BCIFLG) {
  SolveCall c{KIND, CURCTL.ICASE, CURCTL.ICOMB, ANCTL.IPOINT, ANCTL.NPOINT, {}, {}, {}};
  std::copy(FLOAD.c, FLOAD.c + 6, c.fload);
  std::copy(BCIFLG, BCIFLG + 6, c.flags);
  c.progress = read_file(FILNAM.FNPROG());
  REC.calls.push_back(c);
  if (KIND == 0 && CURCTL.ICASE == REC.stop_at_case) {
    test::write_file(FILNAM.FNSTOP(), "1\n");
    if (REC.solver_sees_stop) STATUS = status::STOPPED;
  }
}

class AnalysisLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    REC = Recorder{};
    group_solvers = {recording_solver, recording_solver};
  }
  void TearDown() override { group_solvers = run_group_solvers(); }
};

int count(const std::vector<std::string>& lines, const std::string& line) {
  return int(std::count(lines.begin(), lines.end(), line));
}

int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
  return int(std::count_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

const std::string TITLE = "MINIMAL EXAMPLE: ONE VERTICAL STEEL PIPE PILE UNDER A LATERAL LOAD";

TEST_F(AnalysisLoop, NoLoadCasesWritesOnlyTheStartLines) {
  test::InputRun run(model({}));
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(REC.calls.empty());
  // The progress file still shows the start of the run.
  EXPECT_EQ(read_file(run_file(run.dir, PROGRESS_REC)), " - ANALYSIS STARTED\n\n");
  // The status file: its heading and the title, nothing else.
  EXPECT_EQ(read_file(run_file(run.dir, STATUS_REC)),
            "COMPUTATION RESULTS\n" + pad(TITLE, 80) + "\n");
  // The stiffness matrix file was opened (so it exists) and nothing was written.
  EXPECT_EQ(read_file(run_file(run.dir, KMATRIX_REC)), "");
  // Runtime: three empty lines and the line that says the computation runs.
  const auto& rt = run.runtime;
  const auto at = std::find(rt.begin(), rt.end(), "     COMPUTATION IS PROCEEDING......");
  ASSERT_NE(at, rt.end());
  ASSERT_GE(at - rt.begin(), 3);
  EXPECT_EQ(*(at - 1), "");
  EXPECT_EQ(*(at - 2), "");
  EXPECT_EQ(*(at - 3), "");
  EXPECT_EQ(count_prefix(rt, "     Execution Time    :"), 1) << "only the end-of-run line";
  EXPECT_EQ(run.end_message().at(0), "     ANALYSIS COMPLETED");
  // Results file: the heading block with the title.
  const auto res = read_lines(run_file(run.dir, RESULTS_REC));
  const auto h = std::find(res.begin(), res.end(), std::string(17, ' ') + "*****     COMPUTATION RESULTS     *****");
  ASSERT_NE(h, res.end());
  ASSERT_LT(h + 4, res.end());
  EXPECT_EQ(*(h + 1), "");
  EXPECT_EQ(*(h + 2), "");
  EXPECT_EQ(*(h + 3), "");
  EXPECT_EQ(*(h + 4), "     " + pad(TITLE, 80));
  EXPECT_EQ(count(res, std::string(17, ' ') + "*****     LOAD CASES RESULTS      *****"), 0);
}

TEST_F(AnalysisLoop, FirstCaseNotAnalysedIsReportedAndSkipped) {
  test::InputRun run(model({{"SKIPPED CASE", 10000.0, 1}, {"SECOND CASE", 2000.0}}));
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(REC.calls.size(), 1u);
  EXPECT_EQ(REC.calls[0].icase, 2);
  // The series headings and case lines come first, then the note and the two
  // status lines of the skipped case.
  EXPECT_EQ(read_file(run_file(run.dir, STATUS_REC)),
            "COMPUTATION RESULTS\n" + pad(TITLE, 80) + "\n" +
                "LOAD CASES RESULTS \n"
                "LOAD CASE :     1\n"
                "       ANALYSIS TO NOT RUN   \n"
                "     9 ANALYSIS NOT PERFORMED\n"
                "LOAD CASE :     2\n"
                "      ANALYSIS DUE TO TOTAL LOAD\n");
  const auto res = read_lines(run_file(run.dir, RESULTS_REC));
  const auto h = std::find(res.begin(), res.end(), std::string(17, ' ') + "*****     LOAD CASES RESULTS      *****");
  ASSERT_NE(h, res.end());
  ASSERT_LT(h + 7, res.end());
  EXPECT_EQ(*(h + 1), "");
  EXPECT_EQ(*(h + 2), "");
  EXPECT_EQ(*(h + 3), "");
  EXPECT_EQ(*(h + 4), "     LOAD CASE :     1");
  EXPECT_EQ(*(h + 5), "     CASE NAME : " + pad("SKIPPED CASE", 80));
  EXPECT_EQ((h + 6)->substr(0, 17), "     LOAD TYPE : ");
  EXPECT_EQ(h[6].size(), 17u + 32u);
  EXPECT_EQ(*(h + 7), "     NOTE: LOAD CASE WILL NOT BE ANALYZED");
  // The runtime file: the note, one FINISHED line (case 2), one timing block.
  const auto& rt = run.runtime;
  EXPECT_EQ(count(rt, "     NOTE: LOAD CASE WILL NOT BE ANALYZED"), 1);
  EXPECT_EQ(count(rt, "     ANALYSIS FOR LOAD CASE   1/  2 FINISHED"), 0);
  EXPECT_EQ(count(rt, "     ANALYSIS FOR LOAD CASE   2/  2 FINISHED"), 1);
  EXPECT_EQ(count_prefix(rt, "     Serial processing :"), 1);
  // Case 2 is the only analysed case: its STARTED line is in the progress
  // file while it is solved.
  EXPECT_EQ(REC.calls[0].progress, "- ANALYSIS FOR LOAD CASE   2/  2 STARTED\n\n\n");
}

TEST_F(AnalysisLoop, StopRequestDuringCase3Of5) {
  struct Row {
    bool solver_sees_stop;  // found by the solver's own poll, or only after the case
    const char* last_progress;
    bool case3_finished;
  };
  const Row rows[] = {
      {true, "- ANALYSIS FOR LOAD CASE   3/  5 STARTED\n\n\n", false},
      {false, "- ANALYSIS FOR LOAD CASE   3/  5 FINISHED\n\n\n", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.solver_sees_stop ? "solver finds the stop" : "stop after the solver's last poll");
    REC = Recorder{};
    REC.stop_at_case = 3;
    REC.solver_sees_stop = row.solver_sees_stop;
    std::vector<CaseSpec> cases;
    for (int c = 1; c <= 5; ++c) cases.push_back({"CASE " + std::to_string(c)});
    test::InputRun run(model(cases, {{"COMBINATION 1", 1, 1.0}}));

    EXPECT_EQ(run.status, status::STOPPED);
    ASSERT_EQ(REC.calls.size(), 3u) << "cases 1 to 3 solved, case 4 never started";
    EXPECT_EQ(REC.calls[2].icase, 3);
    EXPECT_EQ(read_file(run_file(run.dir, PROGRESS_REC)), row.last_progress);
    const auto& rt = run.runtime;
    EXPECT_EQ(count(rt, "     ANALYSIS FOR LOAD CASE   2/  5 FINISHED"), 1);
    EXPECT_EQ(count(rt, "     ANALYSIS FOR LOAD CASE   3/  5 FINISHED"), row.case3_finished ? 1 : 0);
    EXPECT_EQ(count_prefix(rt, "     Serial processing :"), row.case3_finished ? 3 : 2);
    EXPECT_EQ(count(rt, "     LOAD CASE :     4"), 0);
    EXPECT_EQ(count(rt, "     LOAD COMB. :     1"), 0);
    EXPECT_EQ(run.end_message().at(0), "      *** ANALYSIS STOPPED BY USER ***");
  }
}

TEST_F(AnalysisLoop, CombinationNeverTakesTheCasesPrescribedValues) {
  // Case 1 prescribes the cap displacements; case 2 is a horizontal load of
  // 10000 lb; the combination is 1.5 times case 2.
  test::InputRun run(model({{"PRESCRIBED CAP MOVEMENT", 0.0, 0, true}, {"LATERAL LOAD", 10000.0}},
                           {{"1.5 TIMES CASE 2", 2, 1.5}}));
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(REC.calls.size(), 3u);
  EXPECT_EQ(REC.calls[0].kind, 0);
  EXPECT_EQ(REC.calls[1].kind, 0);
  EXPECT_EQ(REC.calls[1].fload[1], 10000.0);
  const SolveCall& comb = REC.calls[2];
  EXPECT_EQ(comb.kind, 1) << "a combination is solved without the prescribed values";
  EXPECT_EQ(comb.icomb, 1);
  EXPECT_EQ(comb.icase, 1);
  EXPECT_EQ(comb.npoint, 1);
  const double expected[6] = {0.0, 15000.0, 0.0, 0.0, 0.0, 0.0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(comb.fload[k], expected[k]) << "component " << k + 1;
  EXPECT_EQ(comb.progress, "- ANALYSIS FOR LOAD COMB.   1/  1 STARTED\n\n\n");
}

TEST_F(AnalysisLoop, ProgressRuntimeAndStatusLinesOfACaseAndACombination) {
  test::InputRun run(model({{"LATERAL LOAD", 10000.0}}, {{"TWICE THE LATERAL LOAD", 1, 2.0}}));
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(REC.calls.size(), 2u);
  EXPECT_EQ(REC.calls[0].progress, "- ANALYSIS FOR LOAD CASE   1/  1 STARTED\n\n\n");
  EXPECT_EQ(REC.calls[0].ipoint, 1);
  EXPECT_EQ(REC.calls[0].npoint, 1);
  EXPECT_EQ(read_file(run_file(run.dir, PROGRESS_REC)), "- ANALYSIS FOR LOAD COMB.   1/  1 FINISHED\n\n\n");

  EXPECT_EQ(read_file(run_file(run.dir, STATUS_REC)),
            "COMPUTATION RESULTS\n" + pad(TITLE, 80) + "\n" +
                "LOAD CASES RESULTS \n"
                "LOAD CASE :     1\n"
                "      ANALYSIS DUE TO TOTAL LOAD\n"
                "LOAD COMBINATIONS RESULTS \n"
                "LOAD COMB. :     1\n"
                "      ANALYSIS DUE TO TOTAL LOAD\n");

  // The runtime file from the case lines to the end of the combination's
  // timing block: (/,/,/,5X,...) case lines, the FINISHED line with its empty
  // record, then the timing block: execution time, threads (A24,I3,A1,I2),
  // and the three (A24,F10.3,A4) lines.
  const auto& rt = run.runtime;
  const auto at = std::find(rt.begin(), rt.end(), "     LOAD CASE :     1");
  ASSERT_NE(at, rt.end());
  ASSERT_LT(at + 24, rt.end());
  const std::vector<std::string> blank3 = {"", "", ""};
  EXPECT_EQ(std::vector<std::string>(at - 3, at), blank3);
  EXPECT_EQ(at[1], "     CASE NAME : " + pad("LATERAL LOAD", 80));
  EXPECT_EQ(at[2], "     ANALYSIS FOR LOAD CASE   1/  1 FINISHED");
  EXPECT_EQ(at[3], "");
  EXPECT_EQ(at[4].substr(0, 24), "     Execution Time    :");
  EXPECT_EQ(at[5].substr(0, 24), "     Number Processors :");
  EXPECT_EQ(at[5].size(), 30u);
  EXPECT_EQ(at[5][27], '/');
  EXPECT_EQ(at[6].substr(0, 24), "     Serial processing :");
  EXPECT_EQ(at[6].size(), 38u);
  EXPECT_EQ(at[6].substr(34), " sec");
  EXPECT_EQ(at[7].substr(0, 24), "     Paral. processing :");
  EXPECT_EQ(at[7], "     Paral. processing :     0.000 sec") << "no parallel region ran";
  EXPECT_EQ(at[8], "     Print. processing :     0.000 sec");
  EXPECT_EQ(std::vector<std::string>(at + 9, at + 12), blank3);
  EXPECT_EQ(at[12], "     LOAD COMB. :     1");
  EXPECT_EQ(at[13], "     COMB. NAME : " + pad("TWICE THE LATERAL LOAD", 80));
  EXPECT_EQ(at[14], "     ANALYSIS FOR LOAD COMB.   1/  1 FINISHED");
  EXPECT_EQ(at[15], "");
  EXPECT_EQ(at[16].substr(0, 24), "     Execution Time    :");

  // The combination's load: twice the case's 10000 lb along Y.
  EXPECT_EQ(REC.calls[1].fload[1], 20000.0);
}

TEST_F(AnalysisLoop, PrintingModeIsRestoredAtTheEnd) {
  // Control item 12: -1 asks for the p-y curve printing without print
  // requests; the mode is off while the cases run and restored at the end,
  // where the TABLE N heading and the count of printed curves (none) close
  // the echo. Mode 0 prints nothing.
  struct Row {
    const char* item12;
    int32_t ipyprt;
    bool table_n;
  };
  for (const Row& row : {Row{"-1", -1, true}, Row{"0", 0, false}}) {
    std::string text = model({{"LATERAL LOAD"}});
    const std::string control = " 1 3 0 0 0 0 0 1 0 0 0 0 0";
    const auto at = text.find(control);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, control.size(), std::string(" 1 3 0 0 0 0 0 1 0 0 0 ") + row.item12 + " 0");
    test::InputRun run(text);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(RUNCTL.IPYPRT, row.ipyprt);
    const auto echo = read_lines(run_file(run.dir, 6));
    ASSERT_GE(echo.size(), 11u);
    const std::vector<std::string> tail(echo.end() - 11, echo.end());
    const std::vector<std::string> table_n = {"", "", "", "", "", "     * TABLE N *   PRINTED P-Y CURVES",
                                              "", "", "     * GENERATED P-Y CURVES *", "",
                                              "     NUMBER OF CURVES  :    0"};
    EXPECT_EQ(tail == table_n, row.table_n) << row.item12;
  }
}

TEST_F(AnalysisLoop, TwoDimensionalSolverReadsTheMomentAboutZThird) {
  // SI model of three pile rows: a vertical load of 1000 kN, a horizontal
  // load of 200 kN and a moment of 300 kN-m, applied 1 m below the origin
  // (X = 1 m): the moment about Z at the origin is 300 + 1 x 200 = 500 kN-m.
  CaseSpec c{"VERTICAL, HORIZONTAL AND MOMENT"};
  c.load = " 1000.0 200.0 300.0 0.0 0.0 0.0 1.0 0.0 0.0";
  test::InputRun run(model({c}, {{"TWICE CASE 1", 1, 2.0}}, "echo-2d.inp"));
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(REC.calls.size(), 2u);
  const double expected[2][3] = {{1000.0, 200.0, 500.0}, {2000.0, 400.0, 1000.0}};
  for (int n = 0; n < 2; ++n) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(REC.calls[n].fload[k], expected[n][k]) << n << " " << k;
  }
}

// A plane case with prescribed values: the flag of the rotation (stored
// third) reaches the solver in the third place with the rotation itself.
TEST_F(AnalysisLoop, TwoDimensionalSolverReadsTheRotationFlagThird) {
  for (const char* flags : {" 0 0 1 0 0 0", " 1 1 0 0 0 0"}) {
    SCOPED_TRACE(flags);
    REC = Recorder{};
    CaseSpec c{"PRESCRIBED VALUES"};
    c.prescribed = true;
    c.flags = flags;
    test::InputRun run(model({c}, {}, "echo-2d.inp"));
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(REC.calls.size(), 1u);
    const int32_t f[3] = {flags[1] - '0', flags[3] - '0', flags[5] - '0'};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(REC.calls[0].flags[k], f[k]) << k;
  }
}

}  // namespace
}  // namespace korva

namespace korva {
namespace {

// The column map of the current-case controls: every cell from its own
// column of the case or combination row (distinct values per column).
TEST(CaseControls, CopiedColumnByColumn) {
  renew(LCASE);
  renew(LCOMB);
  renew(CURCTL);
  const int c = 3;
  SolutionControls& kc = LCASE.LCCTL(c);
  kc.NTHREQ = 2;  kc.ISTATC = 0;  kc.NCYCLE = 7;   kc.MAXITC = 11;
  kc.MAXITP = 13; kc.IOUTLV = 2;  kc.NPREVN = 5;   kc.IALTOL = 1;
  kc.IAXVAR = 1;  kc.IEIPRV = 1;  kc.TOLCAP = 0.25; kc.TOLPIL = 0.5;
  kc.FINCR = 0.125; kc.FINCMN = 0.0625; kc.TOLCAD = 0.75; kc.TOLCAR = 1.5;
  LCASE.LCMODE(c) = 12; LCASE.LCPUSH(c) = 1; LCASE.LCNPSF(c) = 4; LCASE.LCNPTV(c) = 6;
  CURCTL.RFBEND = 0.3;
  RUNTIM.NTHUSD = 8;
  copy_case_controls(c);
  const CURCTL_T& k = CURCTL;
  EXPECT_EQ(k.CTL.NTHREQ, 2);
  EXPECT_EQ(k.CTL.ISTATC, 0);
  EXPECT_EQ(k.CTL.load_cycles(), 7.0);
  EXPECT_EQ(k.CTL.MAXITC, 11);
  EXPECT_EQ(k.CTL.MAXITP, 13);
  EXPECT_EQ(k.CTL.IOUTLV, 2);
  EXPECT_EQ(k.CTL.NPREVN, 5);
  EXPECT_EQ(k.CTL.IALTOL, 1);
  EXPECT_EQ(k.CTL.IAXVAR, 1);
  EXPECT_EQ(k.CTL.IEIPRV, 1);
  EXPECT_EQ(k.CTL.TOLCAP, 0.25);
  EXPECT_EQ(k.CTL.TOLPIL, 0.5);
  EXPECT_EQ(k.CTL.FINCR, 0.125);
  EXPECT_EQ(k.CTL.FINCMN, 0.0625);
  EXPECT_EQ(k.CTL.TOLCAD, 0.75);
  EXPECT_EQ(k.CTL.TOLCAR, 1.5);
  EXPECT_EQ(k.RFBEND, 1.0) << "a load case takes the resistance factors 1.0";
  EXPECT_EQ(k.RFSHR, 1.0);
  EXPECT_EQ(k.IMODE, 12);
  EXPECT_EQ(k.IPUSH, 1);
  EXPECT_EQ(k.NPUSHP, 4);
  EXPECT_EQ(k.NPTVAL, 6);
  EXPECT_EQ(RUNTIM.NTHUSD, 1);

  const int b = 2;
  SolutionControls& kb = LCOMB.CBCTL(b);
  kb.NTHREQ = 3;  kb.ISTATC = 1;  kb.NCYCLE = 9;   kb.MAXITC = 17;
  kb.MAXITP = 19; kb.IOUTLV = 1;  kb.NPREVN = 4;   kb.IALTOL = 0;
  kb.IAXVAR = 0;  kb.IEIPRV = 0;  kb.TOLCAP = 2.5; kb.TOLPIL = 3.5;
  kb.FINCR = 0.2; kb.FINCMN = 0.02; kb.TOLCAD = 4.5; kb.TOLCAR = 5.5;
  LCOMB.CBRFB(b) = 0.9; LCOMB.CBRFS(b) = 0.8;
  ANCTL.NPOINT = 7;
  copy_combination_controls(b);
  EXPECT_EQ(k.CTL.NTHREQ, 3);
  EXPECT_EQ(k.CTL.ISTATC, 1);
  EXPECT_EQ(k.CTL.load_cycles(), 9.0);
  EXPECT_EQ(k.CTL.MAXITC, 17);
  EXPECT_EQ(k.CTL.MAXITP, 19);
  EXPECT_EQ(k.CTL.IOUTLV, 1);
  EXPECT_EQ(k.CTL.NPREVN, 4);
  EXPECT_EQ(k.CTL.IALTOL, 0);
  EXPECT_EQ(k.CTL.TOLCAP, 2.5);
  EXPECT_EQ(k.CTL.TOLPIL, 3.5);
  EXPECT_EQ(k.CTL.FINCR, 0.2);
  EXPECT_EQ(k.CTL.FINCMN, 0.02);
  EXPECT_EQ(k.CTL.TOLCAD, 4.5);
  EXPECT_EQ(k.CTL.TOLCAR, 5.5);
  EXPECT_EQ(k.RFBEND, 0.9);
  EXPECT_EQ(k.RFSHR, 0.8);
  EXPECT_EQ(k.IMODE, 0);
  EXPECT_EQ(ANCTL.NPOINT, 1);
  EXPECT_EQ(k.IPUSH, 1) << "a combination leaves the pushover switch alone";
  EXPECT_EQ(k.NPUSHP, 4);
  EXPECT_EQ(k.NPTVAL, 6);
  renew(LCASE);
  renew(LCOMB);
  renew(CURCTL);
  reset_analysis_state();
}

// The criteria count at least one load cycle: a count of 0 or below given
// with a cyclic case counts as one, a count above one as given.
TEST(CaseControls, LoadCyclesAreAtLeastOne) {
  struct Row {
    int32_t given;
    double used;
  };
  for (const Row r : {Row{-3, 1.0}, Row{0, 1.0}, Row{1, 1.0}, Row{2, 2.0}, Row{100, 100.0}}) {
    SolutionControls k;
    k.NCYCLE = r.given;
    EXPECT_EQ(k.load_cycles(), r.used) << r.given;
  }
  renew(CURCTL);
  EXPECT_EQ(CURCTL.CTL.load_cycles(), 1.0) << "before the first case";
}

// With the flexible-cap option the loop's three-dimensional solver hands the
// case to the plate model: the rigid-cap stepping never starts (it would
// refuse the load increment of 0 with its control status), the write-only
// cap writes the case's plate model in the working directory, the case's
// warning counts and cap-spring flag start from zero and the printing mode
// ends cleared.
TEST(FlexibleCap, TakesTheCaseInPlaceOfTheRigidCapSolver) {
  test::TempDir dir;
  reset_run_control();
  reset_whole_curve_controls();
  RUNCTL.IFLXCP = 2;
  RUNCTL.IPRINT = 1;
  RUNCTL.NWBRG = RUNCTL.NWPUL = RUNCTL.NWTOR = 3;
  RUNCTL.IWRN25 = 1;
  PYWHL.IPYCAP = 1;
  CURCTL.CTL.FINCR = 0.0;
  CAPDAT.NXCAP = CAPDAT.NYCAP = 1;
  CAPDAT.ECAP = 3.0e6;
  CAPDAT.PRCAP = 0.2;
  CAPDAT.CAPWID = RUNCTL.CAPDIM[1] = RUNCTL.CAPDIM[3] = 10.0;
  int32_t pyflg = 0, status = 0, flags[6] = {};
  CapVector ucap, fcap, load{{64, 0, 0, 0, 0, 0}}, frc, disp;
  double loc[6] = {};
  {
    test::InDirectory here(dir);
    run_group_solvers().solve3d(0, pyflg, status, ucap, fcap, load, frc, disp, loc, flags);
  }
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir.file("kslab.dat")));
  EXPECT_EQ(RUNCTL.IPRINT, 0);
  EXPECT_EQ(RUNCTL.NWBRG + RUNCTL.NWPUL + RUNCTL.NWTOR + RUNCTL.IWRN25 + PYWHL.IPYCAP, 0);
  CAPDAT = CAPDAT_T{};
  reset_run_control();
  renew(CURCTL);
}

}  // namespace
}  // namespace korva
