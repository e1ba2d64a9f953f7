// The envelope reports over load cases and over combinations: the header
// texts of each kind and extreme on every file, the status lines, the pile
// tables by output level, the axial indicator of the summary tables, and the
// independence of the load-case and the combination envelopes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/runctl.h"
#include "pile/results.h"
#include "report/report.h"
#include "report/report_fixture.h"

namespace korva {
namespace {

using Lines = std::vector<std::string>;

bool any_contains(const Lines& all, const std::string& text) {
  return std::any_of(all.begin(), all.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}
int count_prefix(const Lines& all, const std::string& prefix) {
  int n = 0;
  for (const auto& l : all) n += l.rfind(prefix, 0) == 0;
  return n;
}
std::string blanks(int n) { return std::string(std::size_t(n), ' '); }
std::string field(const std::string& v, int w) { return blanks(w - int(v.size())) + v; }

class Envelopes : public test::ReportTest {
 protected:
  // Piles 1..n on property set 1: INC increments of 12 inches.
  static void group(int n, int inc) {
    RUNCTL.NPILE = n;
    SECTAB.INC(1) = inc;
    SECTAB.HINC(1) = 12.0;
    for (int p = 1; p <= n; ++p) PILTAB.IPROP(p) = 1;
    CURCTL.ICASE = 1;
    CURCTL.CTL.IAXVAR = 1;
  }
  // Fresh report files in a directory of their own.
  void reopen(const test::TempDir& here) {
    close_all_units();
    FILNAM.NAME[namesdat::TMPTAB] = here.file("tmptab");
    for (const auto& [u, name] : test::report_files()) ASSERT_EQ(open_unit(u, here.file(name)), 0);
  }
};

TEST_F(Envelopes, HeaderTextsOfEachKindAndExtreme) {
  group(1, 2);
  struct Case {
    int32_t kind, mm;
    std::string title, name;
  };
  const std::vector<Case> cases = {
      {1, 1, "LOAD CASE ENV : 1", "CASE NAME     : MINIMUM ENVELOPE"},
      {1, 2, "LOAD CASE ENV : 2", "CASE NAME     : MAXIMUM ENVELOPE"},
      {2, 1, "LOAD COMB. ENV : 1", "COMB. NAME     : MINIMUM ENVELOPE"},
      {2, 2, "LOAD COMB. ENV : 2", "COMB. NAME     : MAXIMUM ENVELOPE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    test::TempDir here;
    reopen(here);
    CURCTL.ICOMB = c.kind == 2 ? 3 : 0;
    ENVEWR(c.kind, c.mm);
    close_all_units();
    const Lines head = {"", "", "", "     " + c.title, "     " + c.name};
    for (const char* file : {"results", "summary"}) {
      const Lines all = test::read_lines(here.file(file));
      ASSERT_GE(all.size(), 9u) << file;
      EXPECT_EQ(Lines(all.begin(), all.begin() + 5), head) << file;
      // TABLE L follows the header at once.
      EXPECT_EQ(all[8], "     * TABLE L *   COMPUTATION ON PILE CAP") << file;
    }
    const Lines report2 = test::read_lines(here.file("report2"));
    ASSERT_GE(report2.size(), 2u);
    EXPECT_EQ(report2[0], c.title);
    EXPECT_EQ(report2[1], "     * TABLE L *   COMPUTATION ON PILE CAP");
    const std::string name = c.name.substr(c.name.find(": ") + 2);
    EXPECT_EQ(test::read_lines(here.file("status")),
              (Lines{c.title, "      " + name, "    1 CALCULATED AND PRINTED"}));
    // The summary lines file begins with the TABLE M heading: neither the
    // header nor the cap table goes there.
    const Lines sumlines = test::read_lines(here.file("sumlines"));
    ASSERT_GE(sumlines.size(), 2u);
    EXPECT_EQ(sumlines[0], "");
    EXPECT_EQ(sumlines[1], "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
    EXPECT_FALSE(any_contains(sumlines, "TABLE L"));
    EXPECT_FALSE(any_contains(sumlines, "ENV :"));
  }
}

TEST_F(Envelopes, CombinationEnvelopesWriteSixStatusLines) {
  group(2, 2);
  CURCTL.ICOMB = 5;
  ENVEWR(2, 1);
  ENVEWR(2, 2);
  EXPECT_EQ(lines("status"), (Lines{"LOAD COMB. ENV : 1", "      MINIMUM ENVELOPE", "    1 CALCULATED AND PRINTED",
                                    "LOAD COMB. ENV : 2", "      MAXIMUM ENVELOPE", "    1 CALCULATED AND PRINTED"}));
}

TEST_F(Envelopes, TableLOfTheSummaryFile) {
  group(1, 2);
  // Minimum blocks: loads in pounds, displacements in inches.
  const double load[6] = {-1500, 250, 0, -36000, 0, 12}, disp[6] = {-0.125, 0, 0.75, 0, -0.001, 0};
  for (int k = 1; k <= 6; ++k) {
    ENVRES.CAPENVA(CAPMNL, k) = load[k - 1];
    ENVRES.CAPENVA(CAPMND, k) = disp[k - 1];
  }
  ENVEWR(1, 1);
  const Lines summary = lines("summary");
  ASSERT_GE(summary.size(), 34u);
  // OUTBLK 5, then fields of 19 with 4 digits; loads and moments in kips.
  // 0.012 kip-in lies below 0.1: two more decimals; 0.001 in below 0.01:
  // scientific.
  const Lines expected = {
      "", "", "", "     * TABLE L *   COMPUTATION ON PILE CAP",
      "", "", "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      "", "", blanks(11) + "VERT. LOAD,KIPS" + blanks(4) + "HOR. LOAD Y,KIPS" + blanks(3) + "HOR. LOAD Z,KIPS",
      blanks(5) + field("-1.5000", 19) + field("0.2500", 19) + field("0.0000", 19) + " ",
      "", blanks(10) + "MOMENT X ,KIP-IN" + blanks(4) + "MOMENT Y,KIP-IN" + blanks(4) + "MOMENT Z,KIP-IN",
      blanks(5) + field("-36.000", 19) + field("0.0000", 19) + field("0.012000", 19) + " ",
      "", "", "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *",
      "", "", blanks(10) + "  VERTICAL ,IN" + blanks(6) + "HORIZONTAL Y,IN" + blanks(5) + "HORIZONTAL Z,IN",
      blanks(5) + field("-0.1250", 19) + field("0.0000", 19) + field("0.7500", 19) + " ",
      "", blanks(10) + "ANGLE ROT. X,RAD" + blanks(4) + "ANGLE ROT. Y,RAD" + blanks(4) + "ANGLE ROT. Z,RAD",
      blanks(5) + field("0.0000", 19) + field("-1.0000E-03", 19) + field("0.0000", 19) + " ",
  };
  EXPECT_EQ(Lines(summary.begin() + 5, summary.begin() + 5 + long(expected.size())), expected);
  const Lines table_m = {"", "", "", "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE"};
  EXPECT_EQ(Lines(summary.begin() + 5 + long(expected.size()), summary.begin() + 9 + long(expected.size())), table_m);
}

TEST_F(Envelopes, OutputLevelsOfTheResultsFile) {
  group(2, 4);  // nodes 4 .. 8
  for (int k = 1; k <= NPRSW; ++k) ENVCTL.ENVSW(1, k) = ENVCTL.ENVSW(2, k) = k == 2 ? 1 : 0;
  ENVCTL.ENVNPC = ENVCTL.ENVNPB = 2;
  struct Case {
    int32_t kind, level;
    int blocks;     // pile blocks on the output results file
    int tables;     // along-pile tables on it
  };
  const std::vector<Case> cases = {
      {1, 0, 0, 0}, {2, 0, 0, 0},  // level 0: cap tables only
      {1, 1, 2, 2}, {2, 1, 2, 0},  // level 1: the combinations without along-pile tables
      {1, 2, 2, 2}, {2, 2, 2, 2},  // level 2: both
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.level);
    test::TempDir here;
    reopen(here);
    CURCTL.ICOMB = c.kind == 2 ? 1 : 0;
    ENVCTL.ENVOLC = ENVCTL.ENVOLB = c.level;
    ENVEWR(c.kind, 2);
    close_all_units();
    const Lines results = test::read_lines(here.file("results"));
    EXPECT_TRUE(any_contains(results, "* TABLE L *"));
    EXPECT_TRUE(any_contains(results, "* TABLE M *"));
    EXPECT_EQ(count_prefix(results, "       * PILE GROUP *"), c.blocks);
    EXPECT_EQ(count_prefix(results, "        * EFFECTS FOR LATERALLY LOADED PILE *"), c.tables);
    // Rows at the node print step 2: the nodes 4, 6 and 8 at 0, 2 and 4 ft.
    EXPECT_EQ(count_prefix(results, "       2.0000"), c.tables);
    EXPECT_EQ(count_prefix(results, "       4.0000"), c.tables);
    EXPECT_EQ(count_prefix(results, "       1.0000"), 0);
    // Whatever the level: every pile on the second report file and the
    // temporary table file, and the summary tables with both piles.
    EXPECT_EQ(count_prefix(test::read_lines(here.file("report2")), "* PILE GROUP *"), 2);
    EXPECT_EQ(test::read_lines(here.file("tmptab")).size(), 16u);
    const Lines summary = test::read_lines(here.file("summary"));
    EXPECT_TRUE(any_contains(summary, "THE GLOBAL STRUCTURAL COORDINATE SYSTEM"));
    EXPECT_EQ(count_prefix(summary, "          2     "), 5);  // pile 2 in every pile-top table
  }
}

TEST_F(Envelopes, OnePileWithoutUserAxialCurveKeepsTheAxialQuantities) {
  group(3, 2);
  for (int k = 1; k <= NPRSW; ++k) ENVCTL.ENVSW(1, k) = 0;
  ENVCTL.ENVSW(1, 18) = 1;  // axial force
  struct Case {
    int curve3;  // ILSCRV of pile 3
    bool axial;
  };
  for (const Case c : {Case{4, false}, Case{0, true}, Case{-2, true}}) {
    SCOPED_TRACE(c.curve3);
    test::TempDir here;
    reopen(here);
    PILTAB.ILSCRV(1) = 1;
    PILTAB.ILSCRV(2) = 2;
    PILTAB.ILSCRV(3) = c.curve3;
    ENVEWR(1, 2);
    close_all_units();
    EXPECT_EQ(any_contains(test::read_lines(here.file("summary")), " AXIAL F. "), c.axial);
  }
}

TEST_F(Envelopes, LoadCaseAndCombinationEnvelopesAreIndependent) {
  group(1, 1);
  auto analysed = [](double vertical, double disp, double moment) {
    const double P[6] = {vertical, 0, 0, 0, 0, 0}, U[6] = {disp, 0, 0, 0, 0, 0};
    CAPENV(P, U);
    const CapVector g{{disp, 0, 0, 0, 0, 0}}, r{{vertical, 0, 0, 0, 0, moment}};
    // A vertical pile: pile axes are structure axes.
    const PileHeadVector gl{{disp, 0, 0, 0, 0, 0}}, rl{{vertical, 0, 0, 0, 0, moment}};
    PILENV(1, 0.0, g, gl, r, rl);
    ++ENVRES.NCASEA;
  };
  // The load cases: 1000 and 3000 lb.
  ENVRES.NCASEA = 1;
  ENVINIT();
  CURCTL.ICOMB = 0;
  analysed(1000.0, 0.1, 500.0);
  analysed(3000.0, 0.3, -200.0);
  ENVEWR(1, 1);
  ENVEWR(1, 2);
  const double case_max = ENVRES.CAPENVA(CAPMXL, 1);
  // The combinations: one of 9000 lb, beyond every case.
  ENVRES.NCASEA = 1;
  ENVINIT();
  CURCTL.ICOMB = 1;
  analysed(9000.0, 0.9, 100.0);
  ENVEWR(2, 1);
  ENVEWR(2, 2);
  EXPECT_EQ(case_max, 3000.0);

  // Cap rows of the output results file: OUTBLK 8 and fields of 18 with 5
  // digits, loads in kips.
  auto load_row = [](const std::string& v) { return blanks(8) + field(v, 18) + field("0.00000", 18) + field("0.00000", 18) + " "; };
  const Lines results = lines("results");
  std::vector<std::string> vertical;
  for (std::size_t k = 0; k + 1 < results.size(); ++k) {
    if (results[k].find("VERT. LOAD,") != std::string::npos) vertical.push_back(results[k + 1]);
  }
  // Case minimum 1 kip, case maximum 3 kips, then the combination alone.
  EXPECT_EQ(vertical, (Lines{load_row("1.00000"), load_row("3.00000"), load_row("9.00000"), load_row("9.00000")}));

  // The pile-top moment about z in the second report file: the envelope
  // values of each report, unconverted.
  const Lines report2 = lines("report2");
  std::vector<std::string> global_rows;
  for (std::size_t k = 0; k + 1 < report2.size(); ++k) {
    if (report2[k] == "       * PILE TOP DISP. AND REACT. GLOBAL") global_rows.push_back(report2[k + 1]);
  }
  ASSERT_EQ(global_rows.size(), 4u);
  const auto moment = [](const std::string& row) { return row.substr(5 + 6 * 17 + 5 + 5 * 17, 15); };
  EXPECT_EQ(moment(global_rows[0]), field("-200.000000", 15));
  EXPECT_EQ(moment(global_rows[1]), field("500.000000", 15));
  EXPECT_EQ(moment(global_rows[2]), field("100.000000", 15));
  EXPECT_EQ(moment(global_rows[3]), field("100.000000", 15));
}

TEST_F(Envelopes, NoAnalysedCaseShowsTheZerosOfTheReset) {
  group(1, 1);
  ENVRES.CAPENVA(CAPMXL, 1) = 77.0;
  PTRES.PTGMX(1, 7) = 55.0;
  ENVINIT();
  ENVEWR(1, 2);
  const Lines results = lines("results");
  const std::string zeros = blanks(8) + field("0.00000", 18) + field("0.00000", 18) + field("0.00000", 18) + " ";
  EXPECT_EQ(results.at(15), zeros);
  EXPECT_FALSE(any_contains(lines("report2"), "55.0"));
}

}  // namespace
}  // namespace korva
