// Table C of the output echo: the load cases with their loads, defaults and
// control parameters, from whole runs of small models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/inputtables.h"
#include "testutil.h"

namespace korva {
namespace {

std::string b(int n) { return std::string(std::size_t(n), ' '); }

// The echo lines from the Table C heading to the Table D heading.
std::vector<std::string> table_c(const test::InputRun& run) {
  const auto lines = test::read_lines(test::run_file(run.dir, 6));
  const auto has = [](const char* text) {
    return [text](const std::string& l) { return l.find(text) != std::string::npos; };
  };
  auto first = std::find_if(lines.begin(), lines.end(), has("* TABLE C *"));
  auto last = std::find_if(first, lines.end(), has("* TABLE D *"));
  return {first, last};
}

TEST(EchoLoadCases, OneCaseWithAConcentratedLoad) {
  // The minimal model: one case of a lateral load of 10000 lb at the origin,
  // English units in pounds, static loading, results along the piles.
  test::InputRun run(test::fixture("minimal-3d.inp"));
  ASSERT_EQ(run.status, 0);
  const std::string zero10 = b(6) + "0.00";       // R(10,2) of zero: F10.2
  const std::string big10 = b(2) + "1.00E+04";    // 10000 is at or above 10^2: 1PE10.2
  const std::string zero18 = b(11) + "0.00000";   // R(18,5) of zero: F18.5
  const std::string ten18 = b(11) + "10000.0";    // log10 = 4: 5 - 4 = 1 decimal
  const std::vector<std::string> expected = {
      b(5) + "* TABLE C *  LOAD AND CONTROL PARAMETERS",
      "", "", b(5) + "** LOAD CASES **", "",
      "", b(5) + "NUMBER OF LOAD CASES :    1",
      "", "", b(5) + "LOAD CASE    :     1",
      b(5) + "CASE NAME    : " + test::pad("LATERAL LOAD AT THE CAP", 80),
      b(5) + "LOAD TYPE    : " + test::pad("Live, LL", 32),
      b(5) + "SCALE FACTOR : " + b(6) + "1.0000 ",
      "", b(5) + "* CONCENTRATED LOADS *", "",
      b(4) + "NL " + " VERT.LOAD HR.LOAD Y HR.LOAD Z" + "  MOMENT X  MOMENT Y  MOMENT Z" + "   COORD X   COORD Y   COORD Z",
      b(11) + "LBS" + b(7) + "LBS" + b(7) + "LBS" + b(6) + "LBS-IN" + b(4) + "LBS-IN" + b(4) + "LBS-IN" + b(1) +
          b(5) + "FT" + b(3) + b(5) + "FT" + b(3) + b(5) + "FT",
      b(2) + "   1" + b(1) + zero10 + big10 + zero10 + zero10 + zero10 + zero10 + zero10 + zero10 + zero10 + " ",
      "", "", b(5) + "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      "", b(11) + " VER.LOAD X,LBS" + b(5) + "HOR.LOAD Y,LBS" + b(5) + "HOR.LOAD Z,LBS",
      b(8) + zero18 + ten18 + zero18 + " ",
      "", b(11) + " MOMENT X,LBS-IN" + b(3) + " MOMENT Y,LBS-IN" + b(3) + " MOMENT Z,LBS-IN",
      b(8) + zero18 + zero18 + zero18 + " ",
      "", "", b(5) + "* THE LOADING IS STATIC *",
      "", "", b(5) + "* CONTROL PARAMETERS *",
      b(9) + "TOLERANCE ON CONVERGENCE OF PILE CAP MOVEMENT   " + b(4) + " = " + " 1.00000E-05",
      b(9) + "TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS  " + b(4) + " = " + " 1.00000E-05" + " IN",
      b(9) + "MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS =" + b(6) + "100",
      b(9) + "MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS   =" + b(6) + "100",
      b(9) + "FACTOR TO APPLY THE LOAD IN INCREMENTS" + b(14) + " = " + " 1.00000E-01",
      b(9) + "MINIMUM FACTOR FOR LOAD INCREMENTS    " + b(14) + " = " + " 1.00000E-03",
      b(9) + "PRINT RESULTS AT PILE CAP, PILE HEADS AND" + " ALONG PILES",
      b(9) + "PRINT RESULTS EVERY     1 NODE(S)",
      "", "", ""};
  EXPECT_EQ(table_c(run), expected);
}

TEST(EchoLoadCases, DefaultStiffnessLevelsAndPushoverFactors) {
  // Stiffness mode 1 with no levels and a pushover with no factors: ten
  // defaults each, kept in the case for the analysis.
  std::string text = test::fixture("minimal-3d.inp");
  const auto replace = [&text](const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
  };
  replace(" 1 0 0 0 0 0 0 0\n 2 1 1.0 0 0.0 0.0 0 0 0 0 0\n", " 1 1 0 0 0 0 0 0\n 2 1 1.0 0 0.0 0.0 0 0 0 1 0\n");
  test::InputRun run(text);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(LCASE.LCNPTV(1), 10);
  EXPECT_EQ(LCASE.LCPTV(1, 1), double(0.1f));
  EXPECT_DOUBLE_EQ(LCASE.LCPTV(1, 2), std::log10(2.0));
  EXPECT_EQ(LCASE.LCNPSF(1), 10);
  EXPECT_EQ(LCASE.LCPSF(1, 10), 1.0);
  const auto lines = table_c(run);
  const auto at = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line); };
  auto levels = at(b(5) + "* FOUNDATION STIFFNESS LOAD LEVELS *");
  ASSERT_NE(levels, lines.end());
  EXPECT_EQ(*(levels + 2), b(5) + "  NL       LOAD LEVEL");
  EXPECT_EQ(*(levels + 3), b(5) + "   1" + b(4) + b(6) + "0.10000 ");  // R(13,5): 0.1 has 5 decimals
  EXPECT_EQ(*(levels + 4), b(5) + "   2" + b(4) + b(6) + "0.30103 ");
  EXPECT_EQ(*(levels + 12), b(5) + "  10" + b(4) + b(6) + "1.00000 ");  // log10 = 0: 5 decimals
  auto keep = at("  -  UX, FX    WILL CHANGE FOR THE ANALYSIS");
  ASSERT_NE(keep, lines.end());
  EXPECT_EQ(*(keep + 7), "  -  SOIL MOVE WILL CHANGE FOR THE ANALYSIS");
  auto factors = at(b(5) + "* INCREMENTAL/PUSHOVER LOAD FACTORS *");
  ASSERT_NE(factors, lines.end());
  EXPECT_EQ(*(factors + 4), b(5) + "   2" + b(4) + b(6) + "0.20000 ");
}

TEST(EchoLoadCases, ElevenStiffnessValuesAreRefused) {
  std::string text = test::fixture("minimal-3d.inp");
  const std::string from = " 1 0 0 0 0 0 0 0\n";
  text.replace(text.find(from), from.size(), " 1 1 0 0 0 0 0 0\n");
  const std::string points = " 0\n 0\n 0\n 0\nLOAD COMBINATIONS";
  std::string eleven = " 11\n";
  for (int k = 1; k <= 11; ++k) eleven += " 0.1\n";
  text.replace(text.find(points), points.size(), " 0\n" + eleven + " 0\n 0\nLOAD COMBINATIONS");
  test::InputRun run(text);
  EXPECT_EQ(run.status, 46);
}

}  // namespace
}  // namespace korva
