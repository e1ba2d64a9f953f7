// The three-dimensional results writer: the blocks of one pile on every
// file, the envelope headings and cap table, the output levels, and the
// same files for one and for two threads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/runctl.h"
#include "report/report.h"
#include "report/report_fixture.h"

namespace korva {
namespace {

using test::framed;
using Lines = std::vector<std::string>;

class ResultsWriter : public test::ReportTest {
 protected:
  // Piles 1..n on property set 1: INC increments of 12 inches.
  static void group(int n, int inc) {
    RUNCTL.NPILE = n;
    SECTAB.INC(1) = inc;
    SECTAB.HINC(1) = 12.0;
    for (int p = 1; p <= n; ++p) PILTAB.IPROP(p) = 1;
  }
  static void set_row(Table<double, MXPROW, NPTOP>& t, int p, const std::vector<double>& v) {
    for (std::size_t k = 0; k < v.size(); ++k) t(p, int(k) + 1) = v[k];
  }
  // The file's lines from `first` on (a block within the file).
  static Lines from(const Lines& all, std::size_t first, std::size_t n) {
    if (first + n > all.size()) return Lines(all.begin() + long(std::min(first, all.size())), all.end());
    return Lines(all.begin() + long(first), all.begin() + long(first + n));
  }
};

const std::string Z16 = "          0.0000";   // 3 blanks and a zero in 13 columns
const std::string Z15 = "     0.00000000  ";  // a zero of the second report file and its 2 blanks

// One pile of a plain load case: its pile-top values in both axes (pounds,
// inch-pounds), quantity 2 along the pile, output level 1, every node.
class OnePile : public ResultsWriter {
 protected:
  void SetUp() override {
    ResultsWriter::SetUp();
    group(1, 2);
    set_row(PTRES.PTGC, 1, {0.5, 0, 0, 0, 0, 0.02, 1000, -2000, 0, 12000, 0, 0, 250});
    set_row(PTRES.PTLC, 1, {0.25, 0, 0, 0, 0, 0, -500, 0, 0, 0, 0, 6000, 999});
    for (int j = 4; j <= 6; ++j) ALPRES.ALPC(1, j, 2) = 0.1 * j;
    CURCTL.ICASE = 1;
    CURCTL.CTL.IAXVAR = 1;
    LCASE.LCPRSW(1, 2) = 1;
    ENVRES.IOUTLW = 1;
    ENVRES.NPRVW = 1;
  }
};

TEST_F(OnePile, ResultsFileBlock) {
  ENVEWR(0, 0);
  const Lines expected = {
      "", "", "       * PILE GROUP *     1",
      "", "", "        * PILE TOP DISPLACEMENTS AND REACTIONS *", "",
      "", "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM", "       ---------------------------------------", "",
      "", "      DISP. X,IN   DISP. Y,IN   DISP. Z,IN   ROT. X,RAD   ROT. Y,RAD   ROT. Z,RAD",
      "          0.5000" + Z16 + Z16 + Z16 + Z16 + "        0.020000 ",
      "", "      FOR. X,KIP   FOR. Y,KIP   FOR. Z,KIP  MOM X,KIP-IN MOM Y,KIP-IN MOM Z,KIP-IN",
      "          1.0000         -2.0000" + Z16 + "          12.000" + Z16 + Z16 + " ",
      "", "     STR,KIP/IN**2", "          0.2500 ",
      "", "", "       THE PILE COORDINATE SYSTEM (LOCAL AXES)", "       ---------------------------------------", "",
      "", "      DISP. x,IN   DISP. y,IN   DISP. z,IN   ROT. x,RAD   ROT. y,RAD   ROT. z,RAD",
      "          0.2500" + Z16 + Z16 + Z16 + Z16 + Z16 + " ",
      "", "       AXIAL,KIP   LAT. y,KIP   LAT. z,KIP  MOM x,KIP-IN MOM y,KIP-IN MOM z,KIP-IN",
      "         -0.5000" + Z16 + Z16 + Z16 + Z16 + "          6.0000 ",
      "", "     STR,KIP/IN**2", "          0.2500 ",  // the structure-axes stress
      "", "", "        * EFFECTS FOR LATERALLY LOADED PILE *   ", "",
      " ",
      "  " + framed("     x    ") + framed("  DISPL.  ") + " ",
      "  " + framed("          ") + framed("   y-DIR  ") + " ",
      "  " + framed("    FT    ") + framed("    IN    ") + " ",
      "  " + framed("**********") + framed("**********") + " ",
      "       0.0000      0.4000", "       1.0000      0.5000", "       2.0000      0.6000",
  };
  EXPECT_EQ(lines("results"), expected);
}

TEST_F(OnePile, SecondReportFileTemporaryTableAndSummary) {
  ENVEWR(0, 0);
  const Lines report2 = lines("report2");
  const Lines head = {
      "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE",
      "* PILE GROUP *     1",
      "       * PILE TOP DISP. AND REACT. GLOBAL",
      // No unit conversion on this file: pounds and inch-pounds.
      "          0.50000000  " + Z15 + Z15 + Z15 + Z15 + "   0.0200000000  " + "     " +
          "     1000.00000  " + "    -2000.00000  " + Z15 + "     12000.0000  " + Z15 + Z15 +
          "     250.000000 ",
      "       * PILE TOP DISP. AND REACT. LOCAL",
      "          0.25000000  " + Z15 + Z15 + Z15 + Z15 + Z15 + "     " + "    -500.000000  " + Z15 +
          Z15 + Z15 + Z15 + "     6000.00000  " + "     250.000000 ",
      "        * EFFECTS FOR LATERALLY LOADED PILE *   ",
  };
  EXPECT_EQ(from(report2, 0, head.size()), head);
  EXPECT_EQ(report2.size(), head.size() + 1 + 3);  // the flag record and three nodes

  // Records 1 and 2 of the pile: values as printed, forces in kips.
  const std::string Z = "  0.0000    ";
  const Lines tmptab = lines("tmptab");
  ASSERT_EQ(tmptab.size(), 8u);
  EXPECT_EQ(tmptab[0], "          1      " + std::string(" 0.50000    ") + "  " + Z + "  " + Z + "  " + Z +
                           "  " + Z + "  " + " 2.00000E-02");
  EXPECT_EQ(tmptab[1], "          1      " + std::string("  1.0000    ") + "  " + " -2.0000    " + "  " + Z +
                           "  " + "  12.000    " + "  " + Z + "  " + Z + "  " + " 0.25000    ");
  EXPECT_EQ(tmptab[3].substr(tmptab[3].size() - 12), " 0.25000    ");  // the same stress
  EXPECT_EQ(tmptab[4].substr(0, 9), "        1");

  // The summary tables follow on the output summary file.
  const Lines summary = lines("summary");
  ASSERT_GT(summary.size(), 10u);
  EXPECT_EQ(summary[2], "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM");
  EXPECT_EQ(summary[9], "          1            0.5000       0.0000       0.0000       0.0000       0.0000     0.020000 ");
}

TEST_F(OnePile, OutputLevelZeroWritesNoPileBlockOnTheResultsFile) {
  group(3, 2);
  ENVRES.IOUTLW = 0;
  ENVEWR(0, 0);
  EXPECT_TRUE(lines("results").empty());
  // The second report file and the temporary table file have every pile.
  int blocks = 0;
  for (const auto& l : lines("report2")) blocks += l.rfind("* PILE GROUP *", 0) == 0;
  EXPECT_EQ(blocks, 3);
  EXPECT_EQ(lines("tmptab").size(), 24u);
  // So the summary tables are complete: three pile rows in each pile-top table.
  int rows = 0;
  for (const auto& l : lines("summary")) rows += l.rfind("          3     ", 0) == 0;
  EXPECT_EQ(rows, 5);
}

TEST_F(OnePile, PileTablesAndSummaryTablesTakeTheirOwnAxialRule) {
  // Pile 1 has a user axial curve, pile 2 a generated one: the summary
  // tables keep the axial quantities, pile 1's table drops them.
  group(2, 2);
  PILTAB.ILSCRV(1) = 3;
  PILTAB.ILSCRV(2) = -1;
  LCASE.LCPRSW(1, 1) = 1;
  LCASE.LCPRSW(1, 18) = 1;
  ENVEWR(0, 0);
  const std::string line1_pile1 = "  " + framed("     x    ") + framed("  DISPL.  ") + " ";
  const std::string line1_pile2 =
      "  " + framed("     x    ") + framed("  DISPL.  ") + framed("  DISPL.  ") + framed(" AXIAL F. ") + " ";
  std::vector<std::string> headings;
  const Lines results = lines("results");
  for (std::size_t k = 0; k + 1 < results.size(); ++k) {
    if (results[k] == " ") headings.push_back(results[k + 1]);
  }
  EXPECT_EQ(headings, (std::vector<std::string>{line1_pile1, line1_pile2}));
  bool summary_axial = false;
  for (const auto& l : lines("summary")) summary_axial |= l.find(" AXIAL F. ") != std::string::npos;
  EXPECT_TRUE(summary_axial);
}

// ---- envelopes ----

class Envelope : public ResultsWriter {
 protected:
  void SetUp() override {
    ResultsWriter::SetUp();
    group(1, 1);
    // Maximum blocks 1 and 2, minimum blocks 3 and 4.
    const double ml[6] = {1000, -2000, 0, 12000, 0, 0}, md[6] = {0.5, 0.25, 0, 0.02, 0, 0};
    for (int k = 1; k <= 6; ++k) {
      ENVRES.CAPENVA(CAPMXL, k) = ml[k - 1];
      ENVRES.CAPENVA(CAPMXD, k) = md[k - 1];
      ENVRES.CAPENVA(CAPMNL, k) = -ml[k - 1];
      ENVRES.CAPENVA(CAPMND, k) = -md[k - 1];
    }
    set_row(PTRES.PTGMX, 1, {0, 0, 0, 0, 0, 0, 3000, 0, 0, 0, 0, 0, 0});
    set_row(PTRES.PTGMN, 1, {0, 0, 0, 0, 0, 0, -4000, 0, 0, 0, 0, 0, 0});
    set_row(PTRES.PTGC, 1, {0, 0, 0, 0, 0, 0, 99, 0, 0, 0, 0, 0, 0});
    ENVCTL.ENVOLB = 1;  // combination envelopes: pile-top tables only
    ENVCTL.ENVOLC = 1;  // load-case envelopes: both tables
    CURCTL.ICOMB = 4;
  }
};

TEST_F(Envelope, MaximumOverCombinations) {
  ENVEWR(2, 2);
  EXPECT_EQ(lines("status"),
            (Lines{"LOAD COMB. ENV : 2", "      MAXIMUM ENVELOPE", "    1 CALCULATED AND PRINTED"}));

  const Lines results = lines("results");
  const Lines cap = {
      "", "", "", "     LOAD COMB. ENV : 2", "     COMB. NAME     : MAXIMUM ENVELOPE",
      "", "", "", "     * TABLE L *   COMPUTATION ON PILE CAP",
      "", "", "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      "", "", "           VERT. LOAD,KIPS    HOR. LOAD Y,KIPS   HOR. LOAD Z,KIPS",
      "                   1.00000          -2.00000           0.00000 ",
      "", "          MOMENT X ,KIP-IN    MOMENT Y,KIP-IN    MOMENT Z,KIP-IN",
      "                   12.0000           0.00000           0.00000 ",
      "", "", "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *",
      "", "", "            VERTICAL ,IN      HORIZONTAL Y,IN     HORIZONTAL Z,IN",
      "                   0.50000           0.25000           0.00000 ",
      "", "          ANGLE ROT. X,RAD    ANGLE ROT. Y,RAD    ANGLE ROT. Z,RAD",
      "                 0.0200000           0.00000           0.00000 ",
      "", "", "", "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE",
      "", "", "       * PILE GROUP *     1",
  };
  EXPECT_EQ(from(results, 0, cap.size()), cap);
  // Level 1 of a combination envelope: the pile-top tables from the maximum
  // envelope (3000 lb = 3 kips), no along-pile table.
  bool along = false, force = false;
  for (const auto& l : results) {
    along |= l.find("EFFECTS FOR LATERALLY") != std::string::npos;
    force |= l == "          3.0000" + Z16 + Z16 + Z16 + Z16 + Z16 + " ";
  }
  EXPECT_FALSE(along);
  EXPECT_TRUE(force);

  const Lines summary = lines("summary");
  EXPECT_EQ(from(summary, 0, 5), from(cap, 0, 5));
  EXPECT_EQ(summary[15], "                  1.0000            -2.0000             0.0000 ");

  const Lines report2 = lines("report2");
  const Lines report2_head = {
      "LOAD COMB. ENV : 2",
      "     * TABLE L *   COMPUTATION ON PILE CAP",
      "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      "        1000.00000            -2000.00000             0.00000000             12000.0000     "
      "        0.00000000             0.00000000      ",
      "* DISPLACEMENT OF PILE CAP AT ORIGIN *",
      "        0.50000000             0.25000000             0.00000000           0.0200000000     "
      "        0.00000000             0.00000000      ",
      "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE",
      "* PILE GROUP *     1",
  };
  EXPECT_EQ(from(report2, 0, report2_head.size()), report2_head);

  const Lines sumlines = lines("sumlines");
  EXPECT_EQ(from(sumlines, 0, 2), (Lines{"", "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE"}));
}

TEST_F(Envelope, MinimumOverLoadCases) {
  CURCTL.ICOMB = 0;
  ENVEWR(1, 1);
  EXPECT_EQ(lines("status"),
            (Lines{"LOAD CASE ENV : 1", "      MINIMUM ENVELOPE", "    1 CALCULATED AND PRINTED"}));
  const Lines results = lines("results");
  EXPECT_EQ(from(results, 3, 2), (Lines{"     LOAD CASE ENV : 1", "     CASE NAME     : MINIMUM ENVELOPE"}));
  EXPECT_EQ(results[15], "                  -1.00000           2.00000           0.00000 ");
  bool along = false, force = false;
  for (const auto& l : results) {
    along |= l.find("EFFECTS FOR LATERALLY") != std::string::npos;
    force |= l == "         -4.0000" + Z16 + Z16 + Z16 + Z16 + Z16 + " ";
  }
  EXPECT_TRUE(along);  // a load-case envelope at level 1 has both tables
  EXPECT_TRUE(force);
  EXPECT_EQ(lines("report2").at(0), "LOAD CASE ENV : 1");
}

// ---- threads ----

// A group of eight piles of 30 increments with values of every magnitude;
// every print switch on, output level 2, every second node.
void fill_group() {
  RUNCTL.NPILE = 8;
  SECTAB.INC(1) = 30;
  SECTAB.HINC(1) = 9.5;
  SECTAB.INC(2) = 7;
  SECTAB.HINC(2) = 1.25;
  for (int p = 1; p <= 8; ++p) {
    PILTAB.IPROP(p) = 1 + p % 2;
    PILTAB.ILSCRV(p) = p == 3 ? 2 : -p;
    for (int k = 1; k <= NPTOP; ++k) {
      const double v = std::sin(p * 7.0 + k) * std::pow(10.0, (p + k) % 9 - 3);
      PTRES.PTGC(p, k) = v;
      PTRES.PTLC(p, k) = -v / 3.0;
      PTRES.PTGMX(p, k) = 2.0 * v;
      PTRES.PTGMN(p, k) = -2.0 * v;
      PTRES.PTLMX(p, k) = v / 7.0;
      PTRES.PTLMN(p, k) = -v / 7.0;
    }
    for (int j = 4; j <= 34; ++j) {
      for (int q = 1; q <= NALPQ; ++q) {
        const double v = std::cos(p + 0.37 * j * q) * std::pow(10.0, (j + q) % 11 - 4);
        ALPRES.ALPC(p, j, q) = v;
        ALPRES.ALPMX(p, j, q) = v + 1.0;
        ALPRES.ALPMN(p, j, q) = v - 1.0;
      }
    }
  }
  for (int b = 1; b <= 4; ++b) {
    for (int k = 1; k <= 6; ++k) ENVRES.CAPENVA(b, k) = b * 100.0 - k;
  }
  for (int k = 1; k <= NPRSW; ++k) {
    LCASE.LCPRSW(1, k) = 1;
    LCOMB.CBPRSW(1, k) = 1;
    ENVCTL.ENVSW(1, k) = 1;
    ENVCTL.ENVSW(2, k) = 1;
  }
  CURCTL.ICASE = 1;
  CURCTL.CTL.IAXVAR = 1;
  ENVRES.IOUTLW = 2;
  ENVRES.NPRVW = 2;
  ENVCTL.ENVOLC = ENVCTL.ENVOLB = 2;
  ENVCTL.ENVNPC = ENVCTL.ENVNPB = 3;
}

// Runs a case, a combination and the four envelopes with the writer's
// files in `where`.
void write_everything(const test::TempDir& where) {
  FILNAM.NAME[namesdat::TMPTAB] = where.file("tmptab");
  for (const auto& [u, name] : test::report_files()) open_unit(u, where.file(name));
  CURCTL.ICOMB = 0;
  ENVEWR(0, 0);
  ENVEWR(1, 1);
  ENVEWR(1, 2);
  CURCTL.ICOMB = 1;
  ENVEWR(0, 0);
  ENVEWR(2, 1);
  ENVEWR(2, 2);
  close_all_units();
}

TEST_F(ResultsWriter, FilesAreTheSameForOneAndTwoThreads) {
  fill_group();
  test::TempDir one, two;
  CURCTL.CTL.NTHREQ = 1;
  write_everything(one);
  CURCTL.CTL.NTHREQ = 2;
  RUNTIM.NTHUSD = 1;
  write_everything(two);
  EXPECT_EQ(RUNTIM.NTHUSD, 2);  // the pile regions did run on two threads
  for (const char* name : {"results", "summary", "report2", "status", "sumlines", "tmptab"}) {
    const std::string a = test::read_file(one.file(name));
    EXPECT_GT(a.size(), 100u) << name;
    EXPECT_TRUE(a == test::read_file(two.file(name))) << name << " differs";
  }
}

}  // namespace
}  // namespace korva
