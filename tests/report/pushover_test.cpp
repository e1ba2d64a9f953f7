// The writers of a pushover step: the step heading with the cap load and
// displacement, the per-pile blocks, the summary tables of extremes, the
// plastic-hinge marks and table, the output levels, and the same files for
// one and for two threads.
#include <gtest/gtest.h>

#include <algorithm>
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

using Lines = std::vector<std::string>;

bool has(const Lines& all, const std::string& line) {
  return std::find(all.begin(), all.end(), line) != all.end();
}
long index_of(const Lines& all, const std::string& line) {
  const auto it = std::find(all.begin(), all.end(), line);
  return it == all.end() ? -1 : long(it - all.begin());
}
int count_prefix(const Lines& all, const std::string& prefix) {
  int n = 0;
  for (const auto& l : all) n += l.rfind(prefix, 0) == 0;
  return n;
}

class Pushover : public test::ReportTest {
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
};

// ---- step heading ----

// Cap load in pounds and inch-pounds, cap displacement in inches and radians.
const double LOAD[6] = {1000, -2000, 0, 12000, 0, 0};
const double DISP[6] = {0.5, 0.25, 0, 0.02, 0, 0};

TEST_F(Pushover, StepHeadingOnTheThreeFiles) {
  PUSHSTP(3, 3, 0.5, LOAD, DISP);

  // Step 3 at factor 0.5: "   N:", I5, "  FACTOR :", F10.4 after 4 blanks.
  const std::string step = "       N:    3  FACTOR :    0.5000";
  // Headings with kips (F3 "KIP") and inches (L2 "IN").
  const std::string load_head = std::string(12, ' ') + "   FX,KIP" + std::string(6, ' ') + "   FY,KIP" +
                                std::string(6, ' ') + "   FZ,KIP" + std::string(4, ' ') + "   MX,KIP-IN" +
                                "   " + "   MY,KIP-IN" + "   " + "   MZ,KIP-IN";
  const std::string disp_head = std::string(12, ' ') + "   UX,IN" + std::string(7, ' ') + "   UY,IN" +
                                std::string(7, ' ') + "   UZ,IN" + std::string(7, ' ') + "   RX,RAD" +
                                std::string(6, ' ') + "   RY,RAD" + std::string(6, ' ') + "   RZ,RAD";
  // Loads after UNITKI in fields of 15 with 5 digits: 1.00000, -2.00000,
  // 0.00000, 12.0000 (one decimal less from 10 up).
  const std::string Z = "        0.00000";
  const std::string load_row = "       " + std::string("        1.00000") + "       -2.00000" + Z +
                               "        12.0000" + Z + Z + " ";
  // Displacements unconverted: 0.02 lies below 0.1, two decimals more.
  const std::string disp_row = "       " + std::string("        0.50000") + "        0.25000" + Z +
                               "      0.0200000" + Z + Z + " ";
  const Lines expected = {"", step, "", "      * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", load_head,
                          load_row, "", "      * DISPLACEMENT OF PILE CAP AT ORIGIN *", disp_head, disp_row};
  const Lines summary = lines("summary");
  EXPECT_EQ(summary, expected);
  EXPECT_EQ(lines("results"), expected);

  // The second report file: unconverted values in fields of 18 with 8
  // digits, each followed by 5 blanks.
  const std::string Z18 = "        0.00000000     ";
  const Lines report2 = {
      "        1   N:    3  FACTOR :    0.5000",
      "      * COMPUTATION ON PILE CAP *",
      "      * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      "       " + std::string("        1000.00000     ") + "       -2000.00000     " + Z18 +
          "        12000.0000     " + Z18 + Z18 + " ",
      "      * DISPLACEMENT OF PILE CAP AT ORIGIN *",
      "       " + std::string("        0.50000000     ") + "        0.25000000     " + Z18 +
          "      0.0200000000     " + Z18 + Z18 + " ",
  };
  EXPECT_EQ(lines("report2"), report2);
}

TEST_F(Pushover, StepHeadingOfATwoDimensionalAnalysis) {
  set_units(2, 0, 2);  // SI: kilonewtons and metres
  const double load[3] = {10, 2.5, -4};
  const double disp[3] = {0.05, 0, 0.5};
  PUSHSTP(2, 12, 1.25, load, disp);
  const Lines summary = lines("summary");
  ASSERT_EQ(summary.size(), 10u);
  EXPECT_EQ(summary[1], "       N:   12  FACTOR :    1.2500");
  EXPECT_EQ(summary[4], std::string(12, ' ') + "   FX, KN" + std::string(6, ' ') + "   FY, KN" +
                            std::string(2, ' ') + "   MZ, KN- M");
  // 10 kN: two digits before the point, 4 decimals; 0.05 below 0.1: 7 decimals.
  EXPECT_EQ(summary[5], "       " + std::string("        10.0000") + "        2.50000" + "       -4.00000 ");
  EXPECT_EQ(summary[8], std::string(12, ' ') + "   UX, M" + std::string(7, ' ') + "   UY, M" +
                            std::string(7, ' ') + "   RZ,RAD");
  EXPECT_EQ(summary[9], "       " + std::string("      0.0500000") + "        0.00000" + "        0.50000 ");
  const Lines report2 = lines("report2");
  ASSERT_EQ(report2.size(), 6u);
  EXPECT_EQ(report2[3], "       " + std::string("        10.0000000     ") + "        2.50000000     " +
                            "       -4.00000000      ");
}

// ---- hinge runs ----

TEST(HingeRuns, OneMarkerPerRunOfYieldedSlots) {
  struct Case {
    std::vector<double> in;
    std::vector<double> out;
    int runs;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {0, 0, 0}, 0},
      {{1}, {1}, 1},                                   // the head alone
      {{1, 1, 1, 1}, {1, 0, 0, 0}, 1},                 // every slot
      {{0, 1, 0, 1}, {0, 1, 0, 1}, 2},                 // two runs with a gap
      {{0, 0, 1, 1, 1, 0, 0, 1}, {0, 0, 1, 0, 0, 0, 0, 1}, 2},
      {{-1, 0.5, 0.5, -1}, {-1, 0.5, 0, -1}, 1},       // only values above 0 count
  };
  for (const auto& c : cases) {
    std::vector<double> v = c.in;
    EXPECT_EQ(mark_hinge_runs(v.data(), int32_t(v.size())), c.runs);
    EXPECT_EQ(v, c.out);
  }
}

// ---- a step of a group ----

class PushoverStep : public Pushover {
 protected:
  void SetUp() override {
    Pushover::SetUp();
    group(1, 20);  // nodes 4 .. 24, 12 inches apart
    LCASE.LCPRSW(1, 2) = 1;
    CURCTL.CTL.IOUTLV = 2;
  }
  static void yield(int p, int q, std::initializer_list<int> slots) {
    for (int j : slots) ALPRES.ALPC(p, j, q) = 1.0;
  }
  // A hinge row: 5 blanks, the pile in 6 columns, 5 blanks, the direction,
  // 5 blanks and the depth in a field of 13 with 4 digits.
  static std::string row(int p, const std::string& dir, const std::string& depth13) {
    std::string pile = std::to_string(p);
    return "     " + std::string(6 - pile.size(), ' ') + pile + "     " + dir + "     " + depth13 + " ";
  }
};

TEST_F(PushoverStep, ConsecutiveYieldedNodesFormOneHinge) {
  yield(1, 28, {10, 11, 12, 20});
  ENVEWRP();
  EXPECT_EQ(HINGES.NHINGZ(1), 2);
  EXPECT_GT(HINGES.HINGZ(1, 10), 0.0);
  EXPECT_EQ(HINGES.HINGZ(1, 11), 0.0);
  EXPECT_EQ(HINGES.HINGZ(1, 12), 0.0);
  EXPECT_GT(HINGES.HINGZ(1, 20), 0.0);
  EXPECT_EQ(HINGES.NHINGY(1), 0);

  // Slot 10 lies 6 x 12 in = 6 ft below the head, slot 20 16 ft.
  const Lines summary = lines("summary");
  const long title = index_of(summary, "       * FORMATION OF PLASTIC HINGES IN PILES *   ");
  ASSERT_GE(title, 1);
  const Lines table(summary.begin() + title - 1, summary.end());
  const Lines expected = {"", "       * FORMATION OF PLASTIC HINGES IN PILES *   ", "",
                          "        PILE     DIR          DEPTH  (FT)         ",
                          row(1, "Z-DIR", "       6.0000"), row(1, "Z-DIR", "       16.000")};
  EXPECT_EQ(table, expected);
  // Output level 2: the same table on the output results file.
  const Lines results = lines("results");
  ASSERT_GE(results.size(), expected.size());
  EXPECT_EQ(Lines(results.end() - long(expected.size()), results.end()), expected);
}

TEST_F(PushoverStep, YieldAtTheHeadHasDepthZeroAndDirectionsFollowEachOther) {
  group(2, 20);
  yield(1, 28, {4});
  yield(2, 28, {6});
  yield(1, 29, {24});
  yield(2, 29, {4, 5});
  ENVEWRP();
  const Lines summary = lines("summary");
  const long head = index_of(summary, "        PILE     DIR          DEPTH  (FT)         ");
  ASSERT_GE(head, 0);
  // Direction z for every pile, then direction y; pile order, head down.
  const Lines expected = {row(1, "Z-DIR", "       0.0000"), row(2, "Z-DIR", "       2.0000"),
                          row(1, "Y-DIR", "       20.000"), row(2, "Y-DIR", "       0.0000")};
  EXPECT_EQ(Lines(summary.begin() + head + 1, summary.end()), expected);
}

TEST_F(PushoverStep, HingeHeadingFollowsTheUnitsSystem) {
  struct Case {
    int iunits;
    std::string heading;
    std::string depth;  // slot 7: 3 increments
  };
  // SI and generic units: metres are printed as they are (3 x 0.5 m).
  const std::vector<Case> cases = {
      {1, "        PILE     DIR          DEPTH  (FT)         ", "       3.0000"},
      {2, "        PILE     DIR          DEPTH  (M)          ", "       1.5000"},
      {3, "        PILE     DIR          DEPTH  (M)          ", "       4.5000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iunits);
    close_all_units();
    test::TempDir here;
    FILNAM.NAME[namesdat::TMPTAB] = here.file("tmptab");
    for (const auto& [u, name] : test::report_files()) ASSERT_EQ(open_unit(u, here.file(name)), 0);
    set_units(c.iunits, 0, 3);
    SECTAB.HINC(1) = c.iunits == 1 ? 12.0 : (c.iunits == 2 ? 0.5 : 18.0);  // generic: inches to feet
    yield(1, 28, {7});
    ENVEWRP();
    close_all_units();
    const Lines summary = test::read_lines(here.file("summary"));
    ASSERT_GE(summary.size(), 2u);
    EXPECT_EQ(summary[summary.size() - 2], c.heading);
    EXPECT_EQ(summary.back(), row(1, "Z-DIR", c.depth));
  }
}

TEST_F(PushoverStep, NoYieldWritesNoHingeTable) {
  ENVEWRP();
  for (const char* name : {"summary", "results"}) {
    for (const auto& l : lines(name)) {
      EXPECT_EQ(l.find("PLASTIC HINGES"), std::string::npos) << name;
      EXPECT_EQ(l.find("DEPTH  ("), std::string::npos) << name;
    }
  }
  EXPECT_EQ(HINGES.NHINGZ(1), 0);
}

TEST_F(PushoverStep, OutputLevelsOfTheResultsFile) {
  yield(1, 28, {8});
  struct Case {
    int level;
    bool titles;   // the pile-top titles and headings
    bool rows;     // every extreme row, the effects heading and the hinge table
  };
  // No title or heading without its rows: at level 1 the step's tables
  // stand on the output summary file only, in three dimensions and in two.
  for (const int iantyp : {3, 2})
  for (const Case c : {Case{0, false, false}, Case{1, false, false}, Case{2, true, true}}) {
    SCOPED_TRACE(c.level * 10 + iantyp);
    close_all_units();
    set_units(1, 1, iantyp);
    test::TempDir here;
    FILNAM.NAME[namesdat::TMPTAB] = here.file("tmptab");
    for (const auto& [u, name] : test::report_files()) ASSERT_EQ(open_unit(u, here.file(name)), 0);
    CURCTL.CTL.IOUTLV = c.level;
    if (iantyp == 2) {
      ENVEWR2DP();
    } else {
      ENVEWRP();
    }
    close_all_units();
    const Lines results = test::read_lines(here.file("results"));
    EXPECT_EQ(has(results, "       * PILE TOP DISPLACEMENTS, LOCAL *"), c.titles);
    EXPECT_EQ(has(results, "       * PILE TOP REACTIONS, LOCAL *"), c.titles);
    const auto minimum_rows = [](const Lines& all) {
      return std::count_if(all.begin(), all.end(), [](const std::string& l) { return l.find("  MINIMUM ") != std::string::npos; });
    };
    EXPECT_EQ(minimum_rows(results), c.rows ? 2 : 0);
    EXPECT_EQ(has(results, "       * EFFECTS FOR LATERALLY LOADED PILE *   "), c.rows);
    EXPECT_EQ(count_prefix(results, "          Min."), c.rows ? 1 : 0);
    EXPECT_EQ(has(results, "       * FORMATION OF PLASTIC HINGES IN PILES *   "), c.rows);
    if (c.level < 2) {
      EXPECT_TRUE(results.empty());
    }
    // The output summary file has everything at every level.
    const Lines summary = test::read_lines(here.file("summary"));
    EXPECT_EQ(minimum_rows(summary), 2);
    EXPECT_TRUE(has(summary, "       * FORMATION OF PLASTIC HINGES IN PILES *   "));
    // Nothing on the summary lines file or the status file.
    EXPECT_TRUE(test::read_lines(here.file("sumlines")).empty());
    EXPECT_TRUE(test::read_lines(here.file("status")).empty());
  }
}

// ---- the per-pile files and the summary tables of extremes ----

class PushoverTables : public Pushover {
 protected:
  void SetUp() override {
    Pushover::SetUp();
    group(2, 2);  // nodes 4, 5, 6 at 0, 1 and 2 ft
    // Pile-top displacements in pile axes: x equal on both piles, y
    // smallest on pile 2; forces: axial 3000 lb on pile 2.
    PTRES.PTLC(1, 1) = 0.25;
    PTRES.PTLC(2, 1) = 0.25;
    PTRES.PTLC(1, 2) = 0.5;
    PTRES.PTLC(2, 2) = -1.0;
    PTRES.PTLC(1, 7) = -500.0;
    PTRES.PTLC(2, 7) = 3000.0;
    PTRES.PTGC(1, 13) = 250.0;
    // Quantity 2 along the piles.
    for (int j = 4; j <= 6; ++j) ALPRES.ALPC(1, j, 2) = 0.1 * j;
    ALPRES.ALPC(2, 5, 2) = -0.3;
    LCASE.LCPRSW(1, 2) = 1;
    CURCTL.CTL.IOUTLV = 2;
  }
};

// A field of 13 columns with 4 digits, as the extreme rows print it.
std::string f13(const std::string& v) { return std::string(13 - v.size(), ' ') + v; }
// The pile row of a pile-top table: six piles in 6 columns, 7 blanks apart.
std::string top_piles(std::initializer_list<int> piles) {
  std::string out = "     " + std::string("  Pile N. ") + "    ";
  bool first = true;
  for (int p : piles) {
    if (!first) out += "       ";
    out += "     " + std::to_string(p);
    first = false;
  }
  return out;
}

TEST_F(PushoverTables, ExtremesOverThePilesWithTheirPiles) {
  ENVEWRP();
  const Lines summary = lines("summary");
  const std::string Z = f13("0.0000");
  const std::string MIN = "     " + std::string("  MINIMUM  ");
  const std::string MAX = "     " + std::string("  MAXIMUM  ");
  // Table (2, 1): x is 0.25 on both piles (pile 1 kept), y from -1 (pile 2)
  // to 0.5 (pile 1); the other columns are zero on both piles.
  const long disp = index_of(summary, "       * PILE TOP DISPLACEMENTS, LOCAL *");
  ASSERT_GE(disp, 1);
  const auto at = [&](long k) { return summary.at(std::size_t(k)); };
  EXPECT_EQ(at(disp - 1), "");
  EXPECT_EQ(at(disp + 1), std::string(18, ' ') + " DISP. x,IN" + "   " + "DISP. y,IN" + "   " + "DISP. z,IN" +
                              "   " + "ROT. x,RAD" + "   " + "ROT. y,RAD" + "   " + "ROT. z,RAD");
  EXPECT_EQ(at(disp + 2), MIN + f13("0.2500") + f13("-1.0000") + Z + Z + Z + Z + " ");
  EXPECT_EQ(at(disp + 3), top_piles({1, 2, 1, 1, 1, 1}));
  EXPECT_EQ(at(disp + 4), MAX + f13("0.2500") + f13("0.5000") + Z + Z + Z + Z + " ");
  EXPECT_EQ(at(disp + 5), top_piles({1, 1, 1, 1, 1, 1}));

  // Table (2, 2): forces in kips.
  const long react = index_of(summary, "       * PILE TOP REACTIONS, LOCAL *");
  ASSERT_GE(react, 0);
  EXPECT_EQ(at(react + 1), std::string(17, ' ') + "  AXIAL,KIP" + "    " + "LAT. y,KIP" + "   " +
                               "LAT. z,KIP" + "  " + "MOM x,KIP-IN" + " " + "MOM y,KIP-IN" + " " +
                               "MOM z,KIP-IN");
  EXPECT_EQ(at(react + 2), MIN + f13("-0.5000") + Z + Z + Z + Z + Z + " ");
  EXPECT_EQ(at(react + 3), top_piles({1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(at(react + 4), MAX + f13("3.0000") + Z + Z + Z + Z + Z + " ");
  EXPECT_EQ(at(react + 5), top_piles({2, 1, 1, 1, 1, 1}));

  // Tables (3, 1) and (3, 2), quantity 2 only: the smallest minimum -0.3 on
  // pile 2 at 1 ft, the largest maximum 0.6 on pile 1 at 2 ft.
  const long effects = index_of(summary, "       * EFFECTS FOR LATERALLY LOADED PILE *   ");
  ASSERT_GE(effects, 0);
  const long min = index_of(summary, "          Min.     -0.3000 ");
  ASSERT_GT(min, effects);
  EXPECT_EQ(summary[std::size_t(min) + 1], "       Pile N.       2       ");
  EXPECT_EQ(summary[std::size_t(min) + 2], "         x(FT)      1.0000 ");
  EXPECT_EQ(summary[std::size_t(min) + 3], "          Max.      0.6000 ");
  EXPECT_EQ(summary[std::size_t(min) + 4], "       Pile N.       1       ");
  EXPECT_EQ(summary[std::size_t(min) + 5], "         x(FT)      2.0000 ");
  EXPECT_EQ(summary.size(), std::size_t(min) + 6);
}

TEST_F(PushoverTables, PileBlocksOfTheSecondReportFileAndTheTemporaryTable) {
  ENVEWRP();
  const Lines report2 = lines("report2");
  ASSERT_GE(report2.size(), 7u);
  EXPECT_EQ(report2[0], "      * COMPUTATION ON INDIVIDUAL PILE *");
  EXPECT_EQ(report2[1], "      * PILE GROUP *     1");
  EXPECT_EQ(report2[2], "      * PILE TOP DISP. AND REACT. GLOBAL");
  EXPECT_EQ(report2[4], "      * PILE TOP DISP. AND REACT. LOCAL");
  // Pile axes: 0.25 and 0.5 displacements, -500 lb axial force unconverted,
  // the stress of the structure axes.
  const std::string Z = "     0.00000000  ";
  EXPECT_EQ(report2[5], "          0.25000000  " + std::string("     0.50000000  ") + Z + Z + Z + Z + "     " +
                            "    -500.000000  " + Z + Z + Z + Z + Z + "     250.000000 ");
  EXPECT_EQ(report2[6], "      * EFFECTS FOR LATERALLY LOADED PILE *");
  // The flag record and three node records per pile.
  EXPECT_EQ(count_prefix(report2, "      * PILE GROUP *"), 2);
  EXPECT_EQ(report2.size(), 1u + 2u * (6u + 1u + 3u));
  // Eight records per pile.
  EXPECT_EQ(lines("tmptab").size(), 16u);
}

TEST_F(PushoverTables, AllSwitchesOffLeavesTheLabelsAlone) {
  LCASE.LCPRSW(1, 2) = 0;
  ENVEWRP();
  const Lines summary = lines("summary");
  EXPECT_TRUE(has(summary, "          Min. "));
  EXPECT_TRUE(has(summary, "       Pile N.   "));
  EXPECT_TRUE(has(summary, "         x(FT) "));
  EXPECT_TRUE(has(summary, "          Max. "));
}

// ---- threads ----

TEST_F(Pushover, FilesAreTheSameForOneAndTwoThreads) {
  RUNCTL.NPILE = 6;
  SECTAB.INC(1) = 25;
  SECTAB.HINC(1) = 7.5;
  SECTAB.INC(2) = 9;
  SECTAB.HINC(2) = 2.0;
  for (int p = 1; p <= 6; ++p) {
    PILTAB.IPROP(p) = 1 + p % 2;
    PILTAB.ILSCRV(p) = -p;
    for (int k = 1; k <= NPTOP; ++k) {
      PTRES.PTGC(p, k) = std::sin(p * 3.0 + k) * std::pow(10.0, (p + k) % 7 - 2);
      PTRES.PTLC(p, k) = std::cos(p * 5.0 + k) * std::pow(10.0, (p * k) % 6 - 2);
    }
    for (int j = 4; j <= 29; ++j) {
      for (int q = 1; q <= 27; ++q) ALPRES.ALPC(p, j, q) = std::cos(p + 0.41 * j * q) * std::pow(10.0, (j + q) % 9 - 3);
      ALPRES.ALPC(p, j, 28) = (j + p) % 5 < 2 ? 1.0 : 0.0;
      ALPRES.ALPC(p, j, 29) = (j * p) % 7 == 0 ? 1.0 : 0.0;
    }
  }
  for (int k = 1; k <= NPRSW; ++k) LCASE.LCPRSW(1, k) = 1;
  CURCTL.ICASE = 1;
  CURCTL.CTL.IAXVAR = 1;
  CURCTL.CTL.IOUTLV = 2;

  auto write_step = [&](const test::TempDir& where) {
    FILNAM.NAME[namesdat::TMPTAB] = where.file("tmptab");
    for (const auto& [u, name] : test::report_files()) open_unit(u, where.file(name));
    PUSHSTP(3, 2, 0.75, LOAD, DISP);
    ENVEWRP();
    close_all_units();
  };
  close_all_units();
  test::TempDir one, two;
  CURCTL.CTL.NTHREQ = 1;
  write_step(one);
  CURCTL.CTL.NTHREQ = 2;
  RUNTIM.NTHUSD = 1;
  write_step(two);
  EXPECT_EQ(RUNTIM.NTHUSD, 2);  // the pile regions did run on two threads
  for (const char* name : {"results", "summary", "report2", "tmptab"}) {
    const std::string a = test::read_file(one.file(name));
    EXPECT_GT(a.size(), 100u) << name;
    EXPECT_TRUE(a == test::read_file(two.file(name))) << name << " differs";
  }
}

// ---- a two-dimensional step ----

TEST_F(PushoverTables, TwoDimensionalStepHasThreeComponentsAndHingesAboutZ) {
  set_units(1, 1, 2);
  // 2D pile-top values: displacement x, y, rotation z, force x, y, moment z
  // and the stress in column 7. Smallest lateral displacement on pile 2.
  PTRES.PTLC(1, 2) = 0.5;
  PTRES.PTLC(2, 2) = -1.0;
  PTRES.PTLC(1, 4) = -500.0;
  PTRES.PTLC(2, 4) = 3000.0;
  PTRES.PTGC(1, 7) = 250.0;
  ALPRES.ALPC(2, 5, 28) = 1.0;  // pile 2 yields at 1 ft below its head
  ALPRES.ALPC(2, 6, 28) = 1.0;
  ENVEWR2DP();
  EXPECT_EQ(HINGES.NHINGZ(1), 0);
  EXPECT_EQ(HINGES.NHINGZ(2), 1);
  const Lines summary = lines("summary");
  const long disp = index_of(summary, "       * PILE TOP DISPLACEMENTS, LOCAL *");
  ASSERT_GE(disp, 0);
  // The heading ends in the 2 blanks after the rotation label, as in the
  // summary tables.
  EXPECT_EQ(summary[std::size_t(disp + 2)], "       PILE GROUP  DISP. x,IN   DISP. y,IN   ROT. z,RAD  ");
  // Minimum row: 7 blanks, the label, 2 blanks, three values of 11 columns
  // each followed by 2 blanks, the line end's blank; then the piles, 6
  // columns each followed by 7 blanks, the last one too, as in the summary
  // tables. Displacement x is 0.25 on both piles: the first pile is named.
  const std::string lead = std::string(7, ' ') + "  MINIMUM " + "  ";
  EXPECT_EQ(summary[std::size_t(disp + 3)],
            lead + "     0.2500  " + "    -1.0000  " + "     0.0000  " + " ");
  const std::string after = std::string(7, ' ');
  EXPECT_EQ(summary[std::size_t(disp + 4)],
            std::string(7, ' ') + "  Pile G. " + "  " + "     1" + after + "     2" + after + "     1" + after);
  const long react = index_of(summary, "       * PILE TOP REACTIONS, LOCAL *");
  ASSERT_GE(react, 0);
  EXPECT_EQ(summary[std::size_t(react + 2)],
            "       PILE GROUP   AXIAL,KIP   LAT. y,KIP   MOM z,KIP-IN  STRESS,KIP/IN**2");
  // The largest axial force, 3 kips, on pile 2; the stress of pile 1.
  EXPECT_EQ(summary[std::size_t(react + 5)], std::string(7, ' ') + "  MAXIMUM " + "  " +
                                                 "     3.0000  " + "     0.0000  " + "     0.0000  " +
                                                 "     0.2500  " + " ");
  // One hinge of pile 2 at slot 5, 12 in = 1 ft below its head: 5 blanks,
  // the pile, 5 blanks, a blank direction, 5 blanks, the depth in 13 columns.
  const long head = index_of(summary, "        PILE                  DEPTH  (FT)         ");
  ASSERT_GE(head, 0);
  EXPECT_EQ(summary[std::size_t(head + 1)],
            std::string(5, ' ') + "     2" + std::string(15, ' ') + "       1.0000" + " ");
}

}  // namespace
}  // namespace korva
