// Print switches, headings, the along-pile table of one pile and the
// numbers of one pile on the second report file.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "report/report.h"
#include "report/report_fixture.h"

namespace korva {
namespace {

using test::framed;

class AlongPile : public test::ReportTest {};

std::set<int> switched_on(const PrintSwitches& sw) {
  std::set<int> on;
  for (int k = 1; k <= NALPQ; ++k) {
    if (sw(k) > 0) on.insert(k);
  }
  return on;
}

std::set<int> range(int from, int to, std::set<int> except = {}) {
  std::set<int> s;
  for (int k = from; k <= to; ++k) {
    if (!except.count(k)) s.insert(k);
  }
  return s;
}

// ---- PRTSW ----

TEST_F(AlongPile, PrintSwitchesFollowTheCaseAndTheAvailability) {
  // Every input switch on for case 2 and combination 3; the load-case
  // envelope switches every odd quantity on, the combination envelope every
  // even one.
  for (int k = 1; k <= NPRSW; ++k) {
    LCASE.LCPRSW(2, k) = 1;
    LCOMB.CBPRSW(3, k) = 1;
    ENVCTL.ENVSW(1, k) = k % 2;
    ENVCTL.ENVSW(2, k) = 1 - k % 2;
  }
  const std::set<int> only3d = {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23};
  const std::set<int> axial = {1, 5, 6, 7, 8, 18};
  std::set<int> odd, even;
  for (int k = 1; k <= 25; ++k) (k % 2 ? odd : even).insert(k);
  auto minus = [](std::set<int> a, const std::set<int>& b) {
    for (int k : b) a.erase(k);
    return a;
  };

  struct Case {
    const char* what;
    int32_t ienvf, icase, icomb, iaxflg, iaxvar, iantyp;
    std::set<int> expected;
  };
  const Case cases[] = {
      {"load case: no demand/capacity", 0, 2, 0, -1, 1, 3, range(1, 23)},
      {"combination: demand/capacity", 0, 3, 3, -1, 1, 3, range(1, 25)},
      {"user axial curve", 0, 2, 0, 1, 1, 3, minus(range(1, 23), axial)},
      {"no axial variation", 0, 3, 3, -1, 0, 3, minus(range(1, 25), axial)},
      {"two dimensions", 0, 3, 3, -1, 1, 2, minus(range(1, 25), only3d)},
      {"load-case envelope", 1, 2, 0, -1, 1, 3, minus(odd, {25})},
      {"combination envelope", 1, 2, 3, -1, 1, 3, even},
      {"case outside the table", 0, 0, 0, -1, 1, 3, {}},
  };
  for (const Case& c : cases) {
    CURCTL.ICASE = c.icase;
    CURCTL.ICOMB = c.icomb;
    PrintSwitches sw;
    for (int k = 1; k <= NALPQ; ++k) sw(k) = 7;  // whatever it held is replaced
    PRTSW(c.ienvf, c.iaxflg, c.iaxvar, c.iantyp, sw);
    EXPECT_EQ(switched_on(sw), c.expected) << c.what;
    for (int k = 26; k <= NALPQ; ++k) EXPECT_EQ(sw(k), 0) << c.what;
  }
}

// ---- ALPHDR ----

struct HeadingCase {
  const char* what;
  int32_t iunits, ikips, iantyp, mode;
  std::vector<int> on;
  std::vector<std::string> lines;  // the three heading lines, then the stars line if any
  int file_unit;
  const char* file;
};

TEST_F(AlongPile, HeadingsInEveryUnitsSystemAndLayout) {
  const std::string x = "     x    ", b10(10, ' ');
  const std::string pile = " PILE ", b6(6, ' ');
  const std::string st10(10, '*'), st6(6, '*');
  const HeadingCase cases[] = {
      {"3D kips, one pile's table", 1, 1, 3, 0, {2, 9, 15, 19, 20},
       {"  " + framed(x) + framed("  DISPL.  ") + framed("  MOMENT  ") + framed("SOIL REACT") +
            framed("   TOTAL  ") + framed("FLEX. RIG.") + " ",
        "  " + framed(b10) + framed("   y-DIR  ") + framed("   z-DIR  ") + framed("   y-DIR  ") +
            framed("  STRESS  ") + framed("   z-DIR  ") + " ",
        "  " + framed("    FT    ") + framed("    IN    ") + framed("  KIP-IN  ") +
            framed("  KIP/IN  ") + framed(" KIP/IN**2") + framed(" KIP-IN**2") + " ",
        "  " + framed(st10) + framed(st10) + framed(st10) + framed(st10) + framed(st10) +
            framed(st10) + " "},
       unit::RESULTS, "results"},
      {"3D pounds, summary extremes", 1, 0, 3, 1, {12, 18, 24},
       {"   " + framed(pile) + framed("   SHEAR  ") + framed(" AXIAL F. ") + framed(" DEM./CAP.") + " ",
        "   " + framed(b6) + framed("   y-DIR  ") + framed("   x-DIR  ") + framed("  MOMENT  ") + " ",
        "   " + framed(b6) + framed("    LBS   ") + framed("    LBS   ") + framed(b10) + " ",
        "   " + framed(st6) + framed(st10) + framed(st10) + framed(st10) + " "},
       unit::SUMMARY, "summary"},
      {"2D SI, summary lines", 2, 0, 2, 2, {9, 12, 15, 19, 20, 22},
       {"   " + framed(pile) + framed("  BENDING ") + framed("   SHEAR  ") + framed("   SOIL   ") +
            framed("   TOTAL  ") + framed(" FLEXURAL ") + framed("DISTRIBUT.") + " ",
        "   " + framed(b6) + framed("  MOMENT  ") + framed("   FORCE  ") + framed(" REACTION ") +
            framed("  STRESS  ") + framed(" RIGIDITY ") + framed("   LOAD   ") + " ",
        "   " + framed(b6) + framed("   KN- M  ") + framed("     KN   ") + framed("   KN/ M  ") +
            framed("  KN/ M**2") + framed("  KN- M**2") + framed("   KN/ M  ") + " ",
        "   " + framed(st6) + framed(st10) + framed(st10) + framed(st10) + framed(st10) +
            framed(st10) + framed(st10) + " "},
       unit::SUMLINES, "sumlines"},
      {"2D SI, one pile's table: depth in metres", 2, 0, 2, 0, {1},
       {"  " + framed(x) + framed("  DISPL.  ") + " ", "  " + framed(b10) + framed("   x-DIR  ") + " ",
        "  " + framed("     M    ") + framed("     M    ") + " ", "  " + framed(st10) + framed(st10) + " "},
       unit::RESULTS, "results"},
      {"pushover on the output results file: no stars", 1, 1, 3, 3, {26},
       {"       " + framed(pile) + framed(" ROTATION ") + " ", "       " + framed(b6) + framed("   z-DIR  ") + " ",
        "       " + framed(b6) + framed("   RAD    ") + " "},
       unit::RESULTS, "results"},
      {"pushover on the output summary file, every switch off", 1, 1, 3, 4, {},
       {"       " + framed(pile) + " ", "       " + framed(b6) + " ", "       " + framed(b6) + " "},
       unit::SUMMARY, "summary"},
  };
  for (const HeadingCase& c : cases) {
    SCOPED_TRACE(c.what);
    set_units(c.iunits, c.ikips, c.iantyp);
    ASSERT_EQ(open_unit(c.file_unit, dir.file(c.file)), 0);
    PrintSwitches sw;
    for (int k : c.on) sw(k) = 1;
    ALPHDR(c.mode, sw);
    std::vector<std::string> expected = {" "};  // the line end first: one blank
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(lines(c.file), expected);
  }
}

// ---- ALPTAB ----

// A pile of INC 10 (nodes 4..14) at one foot spacing; quantity 2 holds the
// node number in inches, quantity 9 a moment of 1000 pound-inches per node.
class AlongPileTable : public AlongPile {
 protected:
  void SetUp() override {
    AlongPile::SetUp();
    for (int j = 4; j <= 14; ++j) {
      V(2, j) = j;
      V(9, j) = 1000.0 * j;
    }
    sw(2) = 1;
    sw(9) = 1;
  }
  // The row of node j: a blank, the depth in feet, then quantity 2 and
  // quantity 9 in kip-inches, each in 12 columns with 4 digits.
  std::string row(int j) {
    std::string r(1, ' ');
    r += fixed12(double(j - 4));
    r += fixed12(j);
    r += fixed12(j);
    return r;
  }
  static std::string fixed12(double v) {
    // Values 0 to 14 with 4 digits: below 10 (k = 0) four decimals, from 10
    // (k = 1) three.
    char buf[32];
    std::snprintf(buf, sizeof buf, v < 10.0 ? "%12.4f" : "%12.3f", v);
    return buf;
  }
  AlongPileBlock V;
  PrintSwitches sw;
};

TEST_F(AlongPileTable, NodeStepSelectsTheRows) {
  struct Case {
    int32_t N, step;
    std::vector<int> nodes;
  };
  const Case cases[] = {
      {14, 3, {4, 7, 10, 13}},        // the tip is not a multiple of the step
      {14, 10, {4, 14}},
      {14, 25, {4, 14}},              // a step beyond the pile: head and tip
      {14, 1, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {14, 0, {4}},                   // a step below 1: the head only
      {14, -2, {4}},
      {4, 3, {4}},                    // a pile of one node
      {3, 3, {}},                     // no node: no row
  };
  for (const Case& c : cases) {
    // A file of its own per case: a unit that is never written keeps its file.
    const std::string name = "results-" + std::to_string(c.N) + "-" + std::to_string(c.step);
    ASSERT_EQ(open_unit(unit::RESULTS, dir.file(name)), 0);
    ALPTAB(sw, c.N, c.step, 12.0, V);
    std::vector<std::string> expected;
    for (int j : c.nodes) expected.push_back(row(j));
    EXPECT_EQ(lines(name), expected) << "N " << c.N << ", step " << c.step;
  }
}

TEST_F(AlongPileTable, RowsHoldExactlyThePlacedCharacters) {
  for (int k = 1; k <= NALPQ; ++k) sw(k) = 0;
  ALPTAB(sw, 14, 5, 12.0, V);
  // Every switch off: the depth alone, 13 characters.
  EXPECT_EQ(lines("results"), (std::vector<std::string>{" " + fixed12(0.0), " " + fixed12(5.0),
                                                         " " + fixed12(10.0)}));
  ASSERT_EQ(open_unit(unit::RESULTS, dir.file("results")), 0);
  for (int k = 1; k <= 25; ++k) sw(k) = 1;
  ALPTAB(sw, 4, 1, 12.0, V);
  EXPECT_EQ(lines("results").at(0).size(), 13u + 25u * 12u);
}

// ---- ALPDAT ----

std::string flags_record(const std::set<int>& off) {
  std::string r = "        29";
  for (int k = 1; k <= NALPQ; ++k) r += off.count(k) ? "    0" : "    1";
  return r;
}

TEST_F(AlongPile, AvailabilityFlags) {
  struct Case {
    const char* what;
    int32_t ilscrv, iaxvar, icomb, iantyp;
    std::set<int> off;
  };
  const Case cases[] = {
      {"load case", 0, 1, 0, 3, {24, 25}},
      {"combination", -2, 1, 4, 3, {}},
      {"user axial curve", 3, 1, 4, 3, {1, 5, 6, 7, 8, 18}},
      {"no axial variation", 0, 0, 0, 3, {1, 5, 6, 7, 8, 18, 24, 25}},
      {"two dimensions", 0, 1, 4, 2, {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23, 27, 29}},
  };
  AlongPileBlock V;
  for (const Case& c : cases) {
    ASSERT_EQ(open_unit(unit::REPORT2, dir.file("report2")), 0);
    ALPDAT(3, c.ilscrv, c.iaxvar, c.icomb, c.iantyp, 12.0, V);  // no node: the flags alone
    EXPECT_EQ(lines("report2"), std::vector<std::string>{flags_record(c.off)}) << c.what;
  }
}

TEST_F(AlongPile, NodeRecordsInTheGeneralForm) {
  // Two nodes 6 inches apart; a combination with a user axial curve: 23
  // quantities and the depth, 16 columns each after 6 blanks.
  AlongPileBlock V;
  V(2, 4) = 1.0e-51;   // below 1e-50: written as 0
  V(3, 4) = 1.0e-50;   // kept
  V(4, 4) = -2.5;
  V(9, 4) = 123456789.0;  // 9 digits: the exponent form
  V(2, 5) = 0.1;
  V(4, 5) = 0.0999999999;  // rounds to 0.1 at 8 digits: plain
  V(9, 5) = 12000.0;      // no conversion on this file
  ALPDAT(5, 1, 1, 2, 3, 6.0, V);
  const std::string zero = "   0.0000000    ";
  auto record = [&](const std::string& depth, std::vector<std::pair<int, std::string>> fields) {
    std::string r = "      " + depth;
    for (int k = 1; k <= NALPQ; ++k) {
      if (k == 1 || (k >= 5 && k <= 8) || k == 18) continue;
      std::string f = zero;
      for (const auto& [q, t] : fields) {
        if (q == k) f = t;
      }
      r += f;
    }
    return r;
  };
  const std::vector<std::string> expected = {
      flags_record({1, 5, 6, 7, 8, 18}),
      record(zero, {{3, "  1.00000000E-50"}, {4, "  -2.5000000    "}, {9, "  1.23456789E+08"}}),
      record("   6.0000000    ", {{2, "  0.10000000    "}, {4, "  0.10000000    "}, {9, "   12000.000    "}}),
  };
  EXPECT_EQ(lines("report2"), expected);
}

}  // namespace
}  // namespace korva
