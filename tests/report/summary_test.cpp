// The three-dimensional summary tables, read back from a temporary table
// file written here by hand, on the output summary file and the summary
// lines file; and the extreme rows of a two-dimensional table.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/unitnumbers.h"
#include "report/report.h"
#include "report/report_fixture.h"

namespace korva {
namespace {

using test::framed;
using Lines = std::vector<std::string>;

// ---- the temporary table file, in its writer's columns ----

// Records 1 to 4: 5 blanks, the pile in 6 columns, 6 blanks, the 12-column
// values two blanks apart.
std::string top(const std::string& pile6, const Lines& fields) {
  std::string r = "     " + pile6 + "      ";
  for (std::size_t k = 0; k < fields.size(); ++k) r += (k ? "  " : "") + fields[k];
  return r;
}
// Records 5 and 7: a blank, the pile in 8 columns, 2 blanks, 29 values each
// after 2 blanks; quantities not given are zero.
std::string extremes(const std::string& pile8, const std::map<int, std::string>& given) {
  std::string r = " " + pile8 + "  ";
  for (int k = 1; k <= NALPQ; ++k) r += "  " + (given.count(k) ? given.at(k) : " 0.00000E+00");
  return r;
}
// Records 6 and 8: 5 blanks, x(FT), a blank, 29 distances each after 3 blanks.
std::string depths(const std::map<int, std::string>& given) {
  std::string r = "     x(FT) ";
  for (int k = 1; k <= NALPQ; ++k) r += "   " + (given.count(k) ? given.at(k) : "     0.0000");
  return r;
}

const std::string Z = "  0.0000    ";  // zero in the general form

// Three piles. Ties: column 1 of the displacements (piles 1 and 2 share the
// maximum), column 2 (piles 2 and 3 share the minimum), columns of zeros.
// Negative values in every table.
Lines three_piles() {
  Lines f;
  const std::string p[4] = {"", "     1", "     2", "     3"};
  const std::string p8[4] = {"", "       1", "       2", "       3"};
  // Record 1: displacements and rotations, structure axes.
  const Lines r1[4] = {{},
                       {" 0.50000    ", " -1.0000    ", Z, " 1.50000E-02", Z, "  2.0000    "},
                       {" 0.50000    ", " -2.0000    ", Z, "-2.50000E-02", Z, "  1.0000    "},
                       {" 0.25000    ", " -2.0000    ", Z, " 3.50000E-02", Z, "  1.0000    "}};
  // Record 2: forces and moments (kips, kip-inches) and the stress.
  const Lines r2[4] = {{},
                       {"  10.000    ", " -5.0000    ", Z, "  150.00    ", " -20.000    ", Z, "  12.500    "},
                       {"  12.500    ", " -5.0000    ", "  1.0000    ", "  150.00    ", " -30.000    ", Z, "  2.5000    "},
                       {" -1.0000    ", " -6.0000    ", Z, " 1.50000E+05", " -30.000    ", Z, "  12.500    "}};
  const std::string axial[4] = {"", "  1.0000    ", "  2.0000    ", "  3.0000    "};
  const std::string lateral[4] = {"", " -1.0000    ", " -2.0000    ", " -3.0000    "};
  // Records 5 to 8: quantities 2, 9 and 19 (the rest zero).
  const std::map<int, std::string> mins[4] = {
      {},
      {{2, "-0.50000E+00"}, {9, "-0.12000E+02"}, {19, " 0.50000E+01"}},
      {{2, "-0.15000E+01"}, {9, "-0.30000E+01"}, {19, " 0.50000E+01"}},
      {{2, "-0.15000E+01"}, {9, "-0.20000E+02"}, {19, " 0.50000E+01"}}};
  const std::map<int, std::string> maxs[4] = {
      {},
      {{2, " 0.50000E+00"}, {9, " 0.12000E+02"}, {19, " 0.50000E+01"}},
      {{2, " 0.15000E+01"}, {9, " 0.30000E+02"}, {19, " 0.75000E+01"}},
      {{2, " 0.25000E+00"}, {9, " 0.30000E+02"}, {19, " 0.75000E+01"}}};
  const std::map<int, std::string> dmins[4] = {{},
                                               {{2, "     1.0000"}, {9, "     4.0000"}},
                                               {{2, "     2.0000"}, {9, "     5.0000"}},
                                               {{2, "     3.0000"}, {9, "     6.0000"}}};
  const std::map<int, std::string> dmaxs[4] = {{},
                                               {{2, "     7.0000"}, {9, "    10.0000"}},
                                               {{2, "     8.0000"}, {9, "    11.0000"}},
                                               {{2, "     9.0000"}, {9, "    12.0000"}}};
  for (int i = 1; i <= 3; ++i) {
    f.push_back(top(p[i], r1[i]));
    f.push_back(top(p[i], r2[i]));
    f.push_back(top(p[i], {axial[i], Z, Z, Z, Z, Z}));
    f.push_back(top(p[i], {lateral[i], Z, Z, Z, Z, Z, r2[i][6]}));
    f.push_back(extremes(p8[i], mins[i]));
    f.push_back(depths(dmins[i]));
    f.push_back(extremes(p8[i], maxs[i]));
    f.push_back(depths(dmaxs[i]));
  }
  return f;
}

std::string joined(const Lines& lines) {
  std::string t;
  for (const auto& l : lines) t += l + "\n";
  return t;
}

// ---- the expected report lines ----

// A row of pile-top values: 5 blanks, the pile in 6, 5 blanks, 13-column fields, a blank.
std::string pile_row(const std::string& pile6, const Lines& v) {
  std::string r = "     " + pile6 + "     ";
  for (const auto& x : v) r += x;
  return r + " ";
}
std::string label_row(const std::string& label, const Lines& v) {
  std::string r = "     " + label;
  for (const auto& x : v) r += x;
  return r + " ";
}
// The pile line under a minimum or maximum row: up to six piles.
std::string piles(const Lines& p) {
  std::string r = "       Pile N.     ";
  for (std::size_t k = 0; k < p.size(); ++k) r += (k ? "       " : "") + p[k];
  return r;
}
std::string along_piles(const Lines& p) {
  std::string r = "   Pile N.  ";
  for (const auto& x : p) r += x + "      ";
  return r + " ";
}

const std::string STARS = "  ***********";
const std::string Z13 = "       0.0000";

class SummaryTables : public test::ReportTest {
 protected:
  void SetUp() override {
    test::ReportTest::SetUp();
    test::write_file(FILNAM.NAME[namesdat::TMPTAB], joined(three_piles()));
    sw(2) = 1;
    sw(9) = 1;
    sw(19) = 2;
    sw(5) = -1;  // not greater than 0: hidden
  }
  // ALPHDR layout 1 or 2 of quantities 2, 9 and 19 in kips.
  static Lines along_headings() {
    return {" ",
            "   " + framed(" PILE ") + framed("  DISPL.  ") + framed("  MOMENT  ") + framed("   TOTAL  ") + " ",
            "   " + framed("      ") + framed("   y-DIR  ") + framed("   z-DIR  ") + framed("  STRESS  ") + " ",
            "   " + framed("      ") + framed("    IN    ") + framed("  KIP-IN  ") + framed(" KIP/IN**2") + " ",
            "   " + framed("******") + framed("**********") + framed("**********") + framed("**********") + " "};
  }
  PrintSwitches sw;
};

TEST_F(SummaryTables, ThreePilesOnBothFiles) {
  SUMWR(3, sw);
  const std::string p1 = "     1", p2 = "     2", p3 = "     3";

  Lines summary = {"", "", "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM",
                   "       ---------------------------------------", ""};
  auto add = [](Lines& to, const Lines& more) { to.insert(to.end(), more.begin(), more.end()); };

  // Structure axes: displacements.
  const Lines disp_min = {"       0.2500", "      -2.0000", Z13, "    -0.025000", Z13, "       1.0000"};
  const Lines disp_max = {"       0.5000", "      -1.0000", Z13, "     0.035000", Z13, "       2.0000"};
  const Lines disp_rows = {
      "       * PILE TOP DISPLACEMENTS, GLOBAL *",
      "                  " + std::string(" DISP. X,IN   DISP. Y,IN   DISP. Z,IN   ROT. X,RAD   ROT. Y,RAD   ROT. Z,RAD"),
      "                " + STARS + STARS + STARS + STARS + STARS + STARS};
  const Lines disp_extremes = {label_row("  MINIMUM  ", disp_min), piles({p3, p2, p1, p2, p1, p2}),
                               label_row("  MAXIMUM  ", disp_max), piles({p1, p1, p1, p3, p1, p1})};
  add(summary, {"       * PILE TOP DISPLACEMENTS *", "",
                "      PILE GROUP   DISP. X,IN   DISP. Y,IN   DISP. Z,IN   ROT. X,RAD   ROT. Y,RAD   ROT. Z,RAD",
                "      **********" + STARS + STARS + STARS + STARS + STARS + STARS,
                pile_row(p1, {"       0.5000", "      -1.0000", Z13, "     0.015000", Z13, "       2.0000"}),
                pile_row(p2, {"       0.5000", "      -2.0000", Z13, "    -0.025000", Z13, "       1.0000"}),
                pile_row(p3, {"       0.2500", "      -2.0000", Z13, "     0.035000", Z13, "       1.0000"}),
                ""});
  add(summary, disp_extremes);

  // Structure axes: reactions.
  const std::string force_heading =
      " FOR. X,KIP   FOR. Y,KIP   FOR. Z,KIP MOM X,KIP-IN MOM Y,KIP-IN MOM Z,KIP-IN";
  const Lines react_extremes = {
      label_row("  MINIMUM  ", {"      -1.0000", "      -6.0000", Z13, "       150.00", "      -30.000", Z13}),
      piles({p3, p3, p1, p1, p2, p1}),
      label_row("  MAXIMUM  ", {"       12.500", "      -5.0000", "       1.0000", "   1.5000E+05", "      -20.000", Z13}),
      piles({p2, p1, p2, p3, p1, p1})};
  add(summary, {"", "       * PILE TOP REACTIONS *", "", "      PILE GROUP  " + force_heading,
                "      **********" + STARS + STARS + STARS + STARS + STARS + STARS,
                pile_row(p1, {"       10.000", "      -5.0000", Z13, "       150.00", "      -20.000", Z13}),
                pile_row(p2, {"       12.500", "      -5.0000", "       1.0000", "       150.00", "      -30.000", Z13}),
                pile_row(p3, {"      -1.0000", "      -6.0000", Z13, "   1.5000E+05", "      -30.000", Z13}),
                ""});
  add(summary, react_extremes);

  // Pile axes.
  add(summary, {"", "", "       THE PILE COORDINATE SYSTEM (LOCAL AXES)",
                "       ---------------------------------------", ""});
  const Lines local_extremes = {label_row("  MINIMUM  ", {"       1.0000", Z13, Z13, Z13, Z13, Z13}),
                                piles({p1, p1, p1, p1, p1, p1}),
                                label_row("  MAXIMUM  ", {"       3.0000", Z13, Z13, Z13, Z13, Z13}),
                                piles({p3, p1, p1, p1, p1, p1})};
  add(summary, {"       * PILE TOP DISPLACEMENTS *", "",
                "      PILE GROUP   DISP. x,IN   DISP. y,IN   DISP. z,IN   ROT. x,RAD   ROT. y,RAD   ROT. z,RAD",
                "      **********" + STARS + STARS + STARS + STARS + STARS + STARS,
                pile_row(p1, {"       1.0000", Z13, Z13, Z13, Z13, Z13}),
                pile_row(p2, {"       2.0000", Z13, Z13, Z13, Z13, Z13}),
                pile_row(p3, {"       3.0000", Z13, Z13, Z13, Z13, Z13}), ""});
  add(summary, local_extremes);
  const std::string local_force_heading =
      "  AXIAL,KIP    LAT. y,KIP   LAT. z,KIP MOM x,KIP-IN MOM y,KIP-IN MOM z,KIP-IN";
  const Lines axial_extremes = {label_row("  MINIMUM  ", {"      -3.0000", Z13, Z13, Z13, Z13, Z13}),
                                piles({p3, p1, p1, p1, p1, p1}),
                                label_row("  MAXIMUM  ", {"      -1.0000", Z13, Z13, Z13, Z13, Z13}),
                                piles({p1, p1, p1, p1, p1, p1})};
  add(summary, {"", "       * PILE TOP REACTIONS *", "", "      PILE GROUP " + local_force_heading,
                "      **********" + STARS + STARS + STARS + STARS + STARS + STARS,
                pile_row(p1, {"      -1.0000", Z13, Z13, Z13, Z13, Z13}),
                pile_row(p2, {"      -2.0000", Z13, Z13, Z13, Z13, Z13}),
                pile_row(p3, {"      -3.0000", Z13, Z13, Z13, Z13, Z13}), ""});
  add(summary, axial_extremes);
  // The stress: its column alone, no title, nothing on the summary lines file.
  add(summary, {"", "      PILE GROUP   STRESS,KIP/IN**2", "      **********  ****************",
                pile_row(p1, {"       12.500"}), pile_row(p2, {"       2.5000"}),
                pile_row(p3, {"       12.500"}), "", label_row("  MINIMUM  ", {"       2.5000"}),
                piles({p2}), label_row("  MAXIMUM  ", {"       12.500"}), piles({p1})});

  // Extremes along the piles.
  const std::string effects = "       * EFFECTS FOR LATERALLY LOADED PILE *   ";
  add(summary, {"", effects, "", "       * MINIMUM VALUES AND LOCATIONS *"});
  add(summary, along_headings());
  const Lines min_rows = {"      Min.     -1.5000     -20.000      5.0000 ", along_piles({p2, p3, p1})};
  add(summary, {"        1      -0.5000     -12.000      5.0000 ", label_row("x(FT)", {"      1.0000", "      4.0000", "      0.0000"}),
                "        2      -1.5000     -3.0000      5.0000 ", label_row("x(FT)", {"      2.0000", "      5.0000", "      0.0000"}),
                "        3      -1.5000     -20.000      5.0000 ", label_row("x(FT)", {"      3.0000", "      6.0000", "      0.0000"}),
                ""});
  add(summary, min_rows);
  add(summary, {"", "       * MAXIMUM VALUES AND LOCATIONS *"});
  add(summary, along_headings());
  const Lines max_rows = {"      Max.      1.5000      30.000      7.5000 ", along_piles({p2, p2, p2})};
  add(summary, {"        1       0.5000      12.000      5.0000 ", label_row("x(FT)", {"      7.0000", "      10.000", "      0.0000"}),
                "        2       1.5000      30.000      7.5000 ", label_row("x(FT)", {"      8.0000", "      11.000", "      0.0000"}),
                "        3       0.2500      30.000      7.5000 ", label_row("x(FT)", {"      9.0000", "      12.000", "      0.0000"}),
                ""});
  add(summary, max_rows);
  EXPECT_EQ(lines("summary"), summary);

  // The summary lines file: titles, headings and the minimum and maximum
  // rows, never a pile's row.
  Lines sumlines = {""};
  add(sumlines, disp_rows);
  add(sumlines, disp_extremes);
  add(sumlines, {"", "       * PILE TOP REACTIONS, GLOBAL *", "                  " + force_heading,
                 "                " + STARS + STARS + STARS + STARS + STARS + STARS});
  add(sumlines, react_extremes);
  add(sumlines, {"", "       * PILE TOP DISPLACEMENTS, LOCAL *",
                 "                  " + std::string(" DISP. x,IN   DISP. y,IN   DISP. z,IN   ROT. x,RAD   ROT. y,RAD   ROT. z,RAD"),
                 "                " + STARS + STARS + STARS + STARS + STARS + STARS});
  add(sumlines, local_extremes);
  add(sumlines, {"", "       * PILE TOP REACTIONS, LOCAL *", "                 " + local_force_heading,
                 "                " + STARS + STARS + STARS + STARS + STARS + STARS});
  add(sumlines, axial_extremes);
  add(sumlines, {"", effects});
  add(sumlines, along_headings());
  add(sumlines, min_rows);
  add(sumlines, max_rows);
  EXPECT_EQ(lines("sumlines"), sumlines);
}

TEST_F(SummaryTables, OnePileIsBothMinimumAndMaximum) {
  TABWR(1, 1, 1, sw);
  const Lines got = lines("summary");
  ASSERT_GE(got.size(), 5u);
  const Lines tail(got.end() - 5, got.end());
  const Lines v = {"       0.5000", "      -1.0000", Z13, "     0.015000", Z13, "       2.0000"};
  const std::string p1 = "     1";
  EXPECT_EQ(tail, (Lines{"", label_row("  MINIMUM  ", v), piles({p1, p1, p1, p1, p1, p1}),
                         label_row("  MAXIMUM  ", v), piles({p1, p1, p1, p1, p1, p1})}));
}

TEST_F(SummaryTables, EverySwitchOffLeavesTheLeadingFields) {
  PrintSwitches off;
  TABWR(3, 2, 1, off);
  const Lines got = lines("summary");
  const Lines expected = {"", "       * MAXIMUM VALUES AND LOCATIONS *", " ", "   " + framed(" PILE ") + " ",
                          "   " + framed("      ") + " ", "   " + framed("      ") + " ",
                          "   " + framed("******") + " ", "        1  ", "     x(FT) ", "",
                          "      Max. ", "   Pile N.   "};
  EXPECT_EQ(got, expected);
}

TEST_F(SummaryTables, MissingOrShortFileGivesTheRowsRead) {
  // Only the first pile's records exist, though three piles are asked for.
  Lines one = three_piles();
  one.resize(8);
  test::write_file(FILNAM.NAME[namesdat::TMPTAB], joined(one));
  TABWR(2, 3, 3, sw);
  const Lines got = lines("summary");
  EXPECT_EQ(got, (Lines{"", "      PILE GROUP   STRESS,KIP/IN**2", "      **********  ****************",
                        pile_row("     1", {"       12.500"}), "", label_row("  MINIMUM  ", {"       12.500"}),
                        piles({"     1"}), label_row("  MAXIMUM  ", {"       12.500"}), piles({"     1"})}));

  // No file at all: the headings and the rows of the empty state.
  FILNAM.NAME[namesdat::TMPTAB] = dir.file("no-such-dir/tmptab");
  ASSERT_EQ(open_unit(unit::SUMMARY, dir.file("summary2")), 0);
  TABWR(1, 1, 3, sw);
  const Lines none = lines("summary2");
  ASSERT_EQ(none.size(), 9u);
  EXPECT_EQ(none[4], "");
  EXPECT_EQ(none[5], label_row("  MINIMUM  ", {Z13}));
}

// Two dimensions: the minimum and maximum rows of a pile-top table and the
// piles under them, the same on both files. Every pile position is followed
// by 7 blanks, the last one too, and the row ends there.
TEST_F(SummaryTables, TwoDimensionalExtremeRowsPutSevenBlanksAfterEveryPile) {
  set_units(1, 1, 2);
  // Reactions in structure axes (record 2): force X, force Y (a tie), moment,
  // stress; the other records zero.
  const Lines reactions[3] = {{},
                              {" 0.50000    ", " -1.0000    ", "  3.0000    ", "  12.500    "},
                              {"  2.0000    ", " -1.0000    ", " -4.0000    ", "  2.5000    "}};
  Lines file;
  for (int i = 1; i <= 2; ++i) {
    const std::string p = "     " + std::to_string(i);
    for (int r = 1; r <= 8; ++r) file.push_back(top(p, r == 2 ? reactions[i] : Lines{Z, Z, Z, Z}));
  }
  test::write_file(FILNAM.NAME[namesdat::TMPTAB], joined(file));
  TABWR2D(1, 2, 2, sw);

  // Values in 11 columns each followed by 2 blanks and the line end's blank;
  // the piles in 6 columns each followed by 7 blanks, under the values. The
  // first pile wins the tie of force Y.
  const std::string lead = "         ";
  const std::string after = std::string(7, ' ');
  const Lines extremes = {
      lead + "MINIMUM   " + "     0.5000  " + "    -1.0000  " + "    -4.0000  " + "     2.5000  " + " ",
      lead + "Pile G.   " + "     1" + after + "     1" + after + "     2" + after + "     2" + after,
      lead + "MAXIMUM   " + "     2.0000  " + "    -1.0000  " + "     3.0000  " + "     12.500  " + " ",
      lead + "Pile G.   " + "     2" + after + "     1" + after + "     1" + after + "     1" + after};
  for (const char* name : {"summary", "sumlines"}) {
    SCOPED_TRACE(name);
    const Lines got = lines(name);
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(Lines(got.end() - 4, got.end()), extremes);
  }
}

// Two dimensions: the heading of a displacement table ends in the 2 blanks
// after its rotation label, on both files; the reaction heading ends at its
// stress unit.
TEST_F(SummaryTables, TwoDimensionalHeadingsKeepTheirLastBlanks) {
  set_units(1, 1, 2);
  Lines file;
  for (int r = 1; r <= 8; ++r) file.push_back(top("     1", Lines{Z, Z, Z, Z}));
  test::write_file(FILNAM.NAME[namesdat::TMPTAB], joined(file));
  TABWR2D(1, 1, 1, sw);
  TABWR2D(2, 2, 1, sw);
  const std::string disp = " DISP. X,IN   DISP. Y,IN   ROT. Z,RAD  ";
  const std::string react = "  AXIAL,KIP   LAT. y,KIP   MOM z,KIP-IN  STRESS,KIP/IN**2";
  const Lines summary = lines("summary");
  ASSERT_GE(summary.size(), 4u);
  EXPECT_EQ(summary[0], "       * PILE TOP DISPLACEMENTS *");
  EXPECT_EQ(summary[1], "");
  EXPECT_EQ(summary[2], "       PILE GROUP " + disp);
  EXPECT_EQ(summary[3], "       **********  ***********  ***********  ***********");
  EXPECT_EQ(std::count(summary.begin(), summary.end(), "       PILE GROUP " + react), 1);
  const Lines sumlines = lines("sumlines");
  ASSERT_GE(sumlines.size(), 4u);
  EXPECT_EQ(sumlines[1], "       * PILE TOP DISPLACEMENTS, GLOBAL *");
  EXPECT_EQ(sumlines[2], std::string(18, ' ') + disp);
  EXPECT_EQ(sumlines[3], std::string(17, ' ') + "  ***********  ***********  ***********");
  EXPECT_EQ(std::count(sumlines.begin(), sumlines.end(), std::string(18, ' ') + react), 1);
}

}  // namespace
}  // namespace korva
