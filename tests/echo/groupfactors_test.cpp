// The group reduction factors of the echo, from whole runs of the minimal
// 3D model with two piles 4 ft (two 24-in diameters) apart along Y, and of
// a 2D model with one row standing for three piles. Expected factors from
// the spacing rules by hand:
//   side by side at 2b: 0.64 x 2^0.34 = 0.8101
//   in line at 2b:      leading 0.70 x 2^0.26 = 0.8382, trailing 0.48 x 2^0.38 = 0.6246
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "echo/echo.h"
#include "input/loads.h"
#include "common/status.h"
#include "testutil.h"

namespace korva {
namespace {

std::string b(int n) { return std::string(std::size_t(n), ' '); }

void replace(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The minimal model with a pile at Y = 4 ft put before its own pile at the
// origin (pile 1 at Y = 4 ft, pile 2 at the origin), the group option and the
// lateral load along Y given.
std::string two_piles(const std::string& option, const std::string& load_y,
                      const std::string& defined = "") {
  std::string text = test::fixture("minimal-3d.inp");
  replace(text, " 1 3 0 0 0 0 0 1 0 0 0 0 0", " 1 3 0 0 0 0 0 " + option + " 0 0 0 0 0");
  if (!defined.empty()) {
    replace(text, "0 0 0 0 0 0 0 0 0 0\nPILE CAP", "0 0 0 0 0 0 0 0 0 0\n" + defined + "\nPILE CAP");
  }
  replace(text, " 0.0 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0",
          " 0.0 " + load_y + " 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
  replace(text, "PILE ARRANGEMENT\n 1\n",
          "PILE ARRANGEMENT\n 2\n"
          " 2 2 1 0 0 0 0 0 1 1\n 0.0 0.0 0.7 1.0 0.9 1.0 1.0\n 0.0 4.0 0.0 0.0 90.0 0.0 0.0\n");
  return text;
}

// The echo lines from three lines above the Table K heading to the end.
std::vector<std::string> table_k(const test::InputRun& run) {
  const auto lines = test::read_lines(test::run_file(run.dir, 6));
  auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("* TABLE K *") != std::string::npos;
  });
  if (first == lines.end()) return {};
  return {first - 3, lines.end()};
}

// R(12,4) of the factors used here: four decimals.
std::string f(const char* v) { return b(12 - int(std::string(v).size())) + v; }
std::string row(int p, const char* pf, const char* yf) {
  return b(12) + b(4) + std::to_string(p) + b(5) + f(pf) + b(1) + f(yf) + " ";
}

const std::string HEAD = b(5) + "* TABLE K *   REDUCTION FACTORS        ";
const std::string TITLE = b(7) + "REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS";
const std::string BLANKS = b(40);
const std::string COLUMNS = b(7) + "     GROUP NO     P-FACTOR     Y-FACTOR        ";
const std::string DIAMETER = b(7) + "PILE DIAMETER =     24.000  IN";

// The file may hold more after the block: compare the block's own lines.
void expect_block(const test::InputRun& run, const std::vector<std::string>& expected) {
  const auto got = table_k(run);
  ASSERT_GE(got.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + long(expected.size())), expected);
}

TEST(EchoGroupFactors, ComputedForTheLoadAlongY) {
  struct Case {
    const char* load;
    const char* label;
    const char* p1;
    const char* p2;
  };
  // Pile 1 is ahead in +Y: it leads under a positive load, trails under a
  // negative one. Along Z the two piles stand side by side.
  const Case cases[] = {{"10000.0", "(+)", "0.8382", "0.6246"},
                        {"-10000.0", "(-)", "0.6246", "0.8382"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.load);
    test::InputRun run(two_piles("1", c.load));
    ASSERT_EQ(run.status, 0);
    expect_block(run, {"", "", "", HEAD, "", DIAMETER, "",
                       TITLE + " ALONG Y-DIRECTION",
                       b(7) + "ESTIMATED ASSUMING MOVEMENT IN THE DIRECTION OF Y-FORCE " + c.label,
                       BLANKS, COLUMNS, "", row(1, c.p1, "1.0000"), row(2, c.p2, "1.0000"),
                       "", TITLE + " ALONG Z-DIRECTION",
                       b(7) + "ESTIMATED ASSUMING MOVEMENT IN THE DIRECTION OF Z-FORCE (+)",
                       BLANKS, COLUMNS, "", row(1, "0.8101", "1.0000"),
                       row(2, "0.8101", "1.0000")});
  }
}

TEST(EchoGroupFactors, NotConsidered) {
  test::InputRun run(two_piles("0", "10000.0"));
  ASSERT_EQ(run.status, 0);
  expect_block(run, {"", "", "", HEAD, "", TITLE, b(7) + "ARE NOT CONSIDERED        ", ""});
}

// Options 2 and 4 list the input factors of both directions (pile 1: 0.7 and
// 1.0 along Y, 0.9 and 1.0 along Z; pile 2: 1.0), nothing computed.
TEST(EchoGroupFactors, GivenInTheInput) {
  for (const char* option : {"2", "4"}) {
    SCOPED_TRACE(option);
    test::InputRun run(two_piles(option, "10000.0", std::string(option) == "4" ? " 1.0 1.0" : ""));
    ASSERT_EQ(run.status, 0);
    expect_block(run, {"", "", "", HEAD, "", TITLE + " ALONG Y-DIRECTION", BLANKS, COLUMNS, "",
                       row(1, "0.7000", "1.0000"), row(2, "1.0000", "1.0000"), "",
                       TITLE + " ALONG Z-DIRECTION", BLANKS, COLUMNS, "",
                       row(1, "0.9000", "1.0000"), row(2, "1.0000", "1.0000")});
  }
}

// Option 3: the defined movement rules, not the load (positive here); a
// negative Z movement is labelled (-); a zero Y movement counts as positive.
TEST(EchoGroupFactors, DefinedMovement) {
  test::InputRun run(two_piles("3", "10000.0", " 0.0 -1.0"));
  ASSERT_EQ(run.status, 0);
  expect_block(run, {"", "", "", HEAD, "", DIAMETER, "", TITLE + " ALONG Y-DIRECTION",
                     b(7) + "ESTIMATED BASED ON DEFINED MOVEMENT IN THE Y-DIRECTION OF (+)",
                     BLANKS, COLUMNS, "", row(1, "0.8382", "1.0000"), row(2, "0.6246", "1.0000"),
                     "", TITLE + " ALONG Z-DIRECTION",
                     b(7) + "ESTIMATED BASED ON DEFINED MOVEMENT IN THE Z-DIRECTION OF (-)",
                     BLANKS, COLUMNS, "", row(1, "0.8101", "1.0000"), row(2, "0.8101", "1.0000")});
  // Under a negative load the defined positive Y movement still rules.
  test::InputRun negative(two_piles("3", "-10000.0", " 1.0 1.0"));
  ASSERT_EQ(negative.status, 0);
  const auto got = table_k(negative);
  ASSERT_GE(got.size(), 14u);
  EXPECT_EQ(got[12], row(1, "0.8382", "1.0000"));
  EXPECT_EQ(got[13], row(2, "0.6246", "1.0000"));
}

// An option outside 0 to 4 in 3D prints no Table K.
TEST(EchoGroupFactors, UnknownOptionIn3DPrintsNothing) {
  test::InputRun run(two_piles("5", "10000.0"));
  EXPECT_TRUE(table_k(run).empty());
}


// The 2D model of three rows 10 m apart (beyond every bound between rows),
// 300-mm H piles (b = 0.3 m): row 1 stands for three piles at 0.6 m (2b),
// row 2 for two piles at 0.6 m, row 3 for one pile. Row 1: middle pile
// 0.8101^2 = 0.6562, outer piles 0.8101 (the pair at 4b is capped), mean
// 0.7588; row 2: both piles 0.8101; row 3: 1.0.
std::string three_rows(const std::string& option) {
  std::string text = test::fixture("echo-2d.inp");
  replace(text, " 2 2 0 0 0 1 0 0 0", " 2 2 0 0 0 1 0 " + option + " 0");
  replace(text, " 0.0 1.5 1.0 1.0 1.0\n 2.0 -1.0 0.0 0.0", " 0.0 0.6 1.0 1.0 1.0\n 2.0 -10.0 0.0 0.0");
  replace(text, " 20000.0 2.0 0.8 1.0 0.5", " 20000.0 0.6 0.8 1.0 0.5");
  replace(text, " 1.0 1.0 -10.0 0.0", " 1.0 10.0 -10.0 0.0");
  return text;
}

TEST(EchoGroupFactors, TwoDimensionalRows) {
  test::InputRun run(three_rows("1"));
  ASSERT_EQ(run.status, status::OK) << RUNCTL.ERRDET;
  expect_block(run, {"", "", "", HEAD, "", b(7) + "PILE DIAMETER =    300.000  MM", "", TITLE,
                     BLANKS, COLUMNS, "", row(1, "0.7588", "1.0000"), row(2, "0.8101", "1.0000"),
                     row(3, "1.0000", "1.0000")});
}

// In 2D, the input factors (rows 1 and 3: 1.0, row 2: 0.8) under option 2 and
// under an option outside 0 to 4 (no diameter line either way).
TEST(EchoGroupFactors, TwoDimensionalInputFactors) {
  for (const char* option : {"2", "7"}) {
    SCOPED_TRACE(option);
    test::InputRun run(three_rows(option));
    expect_block(run, {"", "", "", HEAD, "", TITLE, BLANKS, COLUMNS, "",
                       row(1, "1.0000", "1.0000"), row(2, "0.8000", "1.0000"),
                       row(3, "1.0000", "1.0000")});
  }
}


// ---- the factors kept for the p-y curves (the block on its own) ----

// 3D, option 1: two 1-unit piles in line along Y at 2 (pile 2 ahead in +Y).
// Along Y pile 1 trails (0.48 x 2^0.38) and pile 2 leads (0.70 x 2^0.26);
// along Z they stand side by side (0.64 x 2^0.34).
class EchoCombination : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tables_.status(), 0);
    renew(SECTAB);
    renew(LCASE);
    SECTAB.SDIAM(1, 1, 1) = 1.0;
    RUNCTL.IANTYP = 3;
    RUNCTL.IGRPRF = 1;
    RUNCTL.NPILE = 2;
    for (int p = 1; p <= 2; ++p) {
      PILTAB.IPROP(p) = 1;
      PILTAB.PNUM(p) = 1.0;
    }
    PILTAB.YHEAD(2) = 2.0;
    LCASE.NLCASE = 1;
    LCASE.LCSCAL(1) = 1.0;
    LCASE.LCNCON(1) = 1;
  }
  void TearDown() override {
    renew(SECTAB);
    renew(LCASE);
  }
  test::RunTables tables_;
};

double trail2() { return double(0.48f) * std::pow(2.0, double(0.38f)); }
double lead2() { return double(0.70f) * std::pow(2.0, double(0.26f)); }
double side2() { return double(0.64f) * std::pow(2.0, double(0.34f)); }

// A vertical load only: both senses +, equal weights: sqrt((fy^2 + fz^2) / 2).
TEST_F(EchoCombination, VerticalLoadWeighsBothDirectionsEqually) {
  LCASE.LCCONC(1, 1, 1) = 100.0;
  equivalent_case_loads();
  int32_t status = 0;
  echo_group_factors(status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(PILTAB.PFACY(1), trail2(), 1e-15);
  EXPECT_NEAR(PILTAB.PFACZ(1), side2(), 1e-15);
  EXPECT_NEAR(PILTAB.PFAC(1), std::sqrt((trail2() * trail2() + side2() * side2()) / 2.0), 1e-15);
  EXPECT_NEAR(PILTAB.PFAC(2), std::sqrt((lead2() * lead2() + side2() * side2()) / 2.0), 1e-15);
  EXPECT_NEAR(PILTAB.YFAC(1), 1.0, 1e-15);
}

// No horizontal load: the moments weigh the directions, |Mz| for Y and |My|
// for Z: a moment about Z alone gives the factors along Y.
TEST_F(EchoCombination, MomentAboutZWeighsY) {
  LCASE.LCCONC(1, 1, 3) = 50.0;  // moment about Z
  equivalent_case_loads();
  int32_t status = 0;
  echo_group_factors(status);
  EXPECT_NEAR(PILTAB.PFAC(1), trail2(), 1e-15);
  EXPECT_NEAR(PILTAB.PFAC(2), lead2(), 1e-15);
}

// A load along Y of 3 and along Z of -4: Y for +Y, Z for -Z, weights 0.6, 0.8.
TEST_F(EchoCombination, LoadWeights) {
  LCASE.LCCONC(1, 1, 2) = 3.0;
  LCASE.LCCONC(1, 1, 4) = -4.0;
  equivalent_case_loads();
  int32_t status = 0;
  echo_group_factors(status);
  EXPECT_NEAR(PILTAB.PFAC(1), std::hypot(trail2() * 0.6, side2() * 0.8), 1e-15);
}

}  // namespace
}  // namespace korva
