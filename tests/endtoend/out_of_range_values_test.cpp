// Values that read and convert but that the numbers of the analysis cannot
// carry: the run is refused where the first quantity derived from them is no
// finite number, naming that quantity and its pile, instead of printing and
// using curves of NaN with status 0; a load that throws the cap out of the
// range of numbers ends its case as one that does not converge, with no NaN
// or infinity printed anywhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/status.h"
#include "testutil.h"

namespace korva {
namespace {

// The fixture `input` with the first `from` in it replaced by `to`.
std::string changed_input(const char* input, const std::string& from, const std::string& to) {
  std::string text = test::fixture(input);
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(OutOfRangeValues, AreRefusedWhereTheyMakeANumberNotFinite) {
  const std::string layer = " 57.6 0.0 35.0 90.0 0.0 0.0 0.0 0.0 0.0\n";
  const std::string load = " 0.0 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n";
  struct Case {
    const char* what;
    std::string from, to;  // the text replaced in the input
    int32_t status;
    std::vector<std::string> message;  // lines of the end-of-run message after its head
    const char* input = "minimal-3d.inp";
  } const cases[] = {
      {"a unit weight of -1E308", layer, " -1E308 0.0 35.0 90.0 0.0 0.0 0.0 0.0 0.0\n",
       status::BAD_VALUE,
       {"     GENERATED AXIAL LOAD-SETTLEMENT CURVE 1 OF PILE 1 (PILE PROPERTY SET 1), POINT 1:",
        "       NO FINITE NUMBER; THE SOIL LAYER OR PILE VALUES IT IS GENERATED FROM ARE OUT OF RANGE"}},
      // Held in radians, -1E308 degrees times pi is beyond the largest number;
      // the value is named as read (1PE25.16E3).
      {"a friction angle of -1E308", layer, " 57.6 0.0 -1E308 90.0 0.0 0.0 0.0 0.0 0.0\n",
       status::BAD_VALUE,
       {"     INPUT DATA FILE run.r05, SOIL LAYERS, LAYER 1, POINT 1, VALUES, ITEM 3 (FRICTION ANGLE):",
        "       THE VALUE -1.0000000000000000E+308 IS NO FINITE NUMBER IN INTERNAL UNITS"}},
      // At the layer's second point: the place names that point.
      {"a friction angle of 1E308", layer + layer, layer + " 57.6 0.0 1E308 90.0 0.0 0.0 0.0 0.0 0.0\n",
       status::BAD_VALUE,
       {"     INPUT DATA FILE run.r05, SOIL LAYERS, LAYER 1, POINT 2, VALUES, ITEM 3 (FRICTION ANGLE):",
        "       THE VALUE 1.0000000000000000E+308 IS NO FINITE NUMBER IN INTERNAL UNITS"}},
      // GJ is the sixth value of the section's property line (lb in2).
      {"a torsional rigidity of -1", " 0.0 5.7105E10 ", " 0.0 -1.0 ", status::TORSION_RIGIDITY,
       {"     PILE 1, PILE PROPERTY SET 1, SECTION 1: GJ = -1.0000E+00 IN INTERNAL UNITS, EXPECTED A "
        "POSITIVE VALUE"}},
      // E is the ninth value of the property line: EIz = 2549.4 in4 x 1E308
      // psi is beyond the largest number; the values before it in the table
      // (diameter, area, perimeter, Iz, Iy, GJ, E) are finite. (A modulus of
      // 0 or below is refused at its line: see the table of refused values.)
      {"a modulus of elasticity of 1E308", " 3.99E5 29.0E6 ", " 3.99E5 1E308 ", status::BAD_VALUE,
       {"     FLEXURAL RIGIDITY, FIRST AXIS OF PILE PROPERTY SET 1, SECTION 1 (CROSS SECTION 1), TOP:",
        "       NO FINITE NUMBER; THE CROSS SECTION VALUES IT IS FORMED FROM ARE OUT OF RANGE"}},
      // 10 000 lb along Y applied 1E306 ft (1.2E307 in) along X from the
      // origin: its moment about Z there, 1.2E311 lb-in, is beyond the
      // largest number.
      {"a load 1E306 ft from the cap origin", load, " 0.0 10000.0 0.0 0.0 0.0 0.0 1E306 0.0 0.0\n",
       status::BAD_VALUE,
       {"     INPUT DATA FILE run.r05, LOAD CASES:",
        "       LOAD CASE 1: THE MOMENT ABOUT Z OF ITS LOADS AT THE CAP ORIGIN IS NO FINITE NUMBER IN "
        "INTERNAL UNITS"}},
      // The pile on user axial curves carries 1950 kN down its length: through
      // an area of 1E-300 mm2 (1E-306 m2) its stress of 1.95E309 kPa at the
      // head is beyond the largest number.
      {"a section area of 1E-300", " 0.0 23831.2 1.063255E9 ", " 0.0 1E-300 1.063255E9 ",
       status::BAD_VALUE,
       {"     TOTAL STRESS OF PILE 1 (PILE PROPERTY SET 1), NODE 1:",
        "       NO FINITE NUMBER; THE SECTION OR SOIL VALUES IT IS DERIVED FROM ARE OUT OF RANGE"},
       "saturating-curves.inp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::InputRun run(changed_input(c.input, c.from, c.to));
    EXPECT_EQ(run.status, c.status);
    const std::vector<std::string> message = run.end_message();
    ASSERT_GE(message.size(), 2u + c.message.size());
    EXPECT_EQ(message[0], "     * ERROR IN ANALYSIS *");
    for (std::size_t k = 0; k < c.message.size(); ++k) EXPECT_EQ(message[2 + k], c.message[k]);
  }
}

// Whether a line prints a number that is not finite.
bool prints_not_finite(const std::string& line) {
  for (const char* word : {"NaN", "Infinity"}) {
    if (line.find(word) != std::string::npos) return true;
  }
  return false;
}

// A load whose first fraction already throws the cap beyond the range of
// numbers (1E306 lb down, 1E305 lb at the first fraction of 0.1 or 0.2)
// fails every step down to the smallest increment: the case ends as one
// that does not converge, as the status line and the warning of the
// abandoned stepping say, and the run goes on to its end. Nothing prints
// the NaN or infinity of the diverging iterates.
TEST(OutOfRangeValues, ALoadThatThrowsTheCapOutOfRangeDoesNotConverge) {
  struct Case {
    const char* what;
    const char* input;
    std::string from, to;
    std::vector<std::string> status_lines;  // the case lines of the status file
  } const cases[] = {
      {"three dimensions", "minimal-3d.inp", " 0.0 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n",
       " 1E306 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n", {"    3 NO CONVERGENCE ON PILE CAP"}},
      // The first of the two cases diverges, and so does the combination
      // that holds its load; the second case and the envelopes are solved.
      {"two dimensions", "bent-plane-2d.inp", " 600000.0 0.0 0.0 0.0 ", " 1E306 0.0 0.0 0.0 ",
       {"    3 NO CONVERGENCE ON PILE CAP", "    1 ANALYSIS COMPLETED", "    1 CALCULATED AND PRINTED",
        "    1 CALCULATED AND PRINTED", "    3 NO CONVERGENCE ON PILE CAP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::InputRun run(changed_input(c.input, c.from, c.to));
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> lines;
    for (const std::string& l : test::read_lines(test::run_file(run.dir, 11))) {
      if (l.size() > 5 && l.rfind("    ", 0) == 0 && l[4] >= '0' && l[4] <= '9') lines.push_back(l);
    }
    EXPECT_EQ(lines, c.status_lines);
    bool warned = false;
    for (const std::string& l : run.runtime) {
      EXPECT_FALSE(prints_not_finite(l)) << l;
      // The warning of the abandoned stepping, or, where the iterate was
      // thrown beyond the end of every pile's axial curve, why its steps
      // failed at once.
      if (l.find("PILE CAP DISPL DOES NOT CONVERGE AFTER,  100  ITERATIONS") != std::string::npos ||
          l.find("LEAVES EVERY PILE BEYOND THE END OF ITS AXIAL CURVE") != std::string::npos)
        warned = true;
    }
    EXPECT_TRUE(warned);
    // The echo, results, summary, plot, second report, curve listing,
    // temporary table, equivalent stiffness, debug trace and summary lines.
    for (int record : {6, 7, 8, 9, 12, 14, 17, 19, 22, 26}) {
      for (const std::string& l : test::read_lines(test::run_file(run.dir, record))) {
        EXPECT_FALSE(prints_not_finite(l)) << "record " << record << ": " << l;
      }
    }
  }
}

// A multiplier of the p-y curves that is a number, but whose product with
// a point of a printed (TABLE N) or exported curve is none, refuses the run
// after the analysis, naming the multiplier where the input gives it and
// the point; no curve of infinities is printed or exported. In
// py-curves-export.inp (soft clay, c = 500 psf, 50 pcf, e50 = 0.02, pipe of
// 24 in) the curves at X = 10 ft are printed at y = 0.15, 1.2, 9.6 and 12 in,
// and exported at the middles of five intervals of 10 ft (the first at 5
// ft) at y = 0, 0.15, 1.2, 9.6 and 12 in.
TEST(OutOfRangeValues, CurveFactorsThatTakeAPrintedOrExportedCurveOutOfRangeAreRefused) {
  const std::string example =
      test::read_file(std::string(KORVA_TEST_DATA) + "/../../examples/py-curves-export.inp");
  const std::string row = " 0.0 0.0 1.0 1.0 1.0 1.0 1.0 ";
  const std::string control = " 1 3 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 1 0 0 1 0 ";
  const auto changed = [&](std::vector<std::pair<std::string, std::string>> edits) {
    std::string text = example;
    for (const auto& [from, to] : edits) {
      const std::size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
  };
  // Printing off (control item 12 = 0, no section 11): only the export.
  const std::pair<std::string, std::string> no_printing[] = {
      {control, " 1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 1 0 "},
      {example.substr(example.find("P-Y CURVE PRINT REQUESTS"),
                      example.find("PILES WITH GENERATED AXIAL") - example.find("P-Y CURVE PRINT REQUESTS")),
       ""}};
  const std::string place = "     INPUT DATA FILE run.r05, SECTION 7 (PILE ARRANGEMENT), PILE 1, RECORD 2, ";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
    std::vector<std::string> message;  // the lines after the head of the end-of-run message
  } const cases[] = {
      // p at y = 0.15 in: pu = (3 + 50 x 10 / 500 + 0.5 x 120 / 24) c D =
      // 6.5 x 3.47 x 24 = 541 lb/in, p = 0.5 pu (0.15 / 1.2)^(1/3) = 135 lb/in;
      // 135 x 1E308 is beyond the largest number (1.8E308).
      {"a p-multiplier of 1E308, printed", {{row, " 0.0 0.0 1E308 1.0 1.0 1.0 1.0 "}},
       {place + "ITEM 3 (P-MULTIPLIER ALONG Y):",
        "       THE VALUE 1.0000000000000000E+308 MAKES POINT 1 OF THE P-Y CURVE PRINTED FOR PILE 1 AT X = 10.0000 FT NO "
        "FINITE NUMBER"}},
      // y x -1E308: -1.5E307 and -1.2E308 at 0.15 and 1.2 in, beyond at 9.6 in.
      {"a y-multiplier of -1E308, printed", {{row, " 0.0 0.0 1.0 -1E308 1.0 1.0 1.0 "}},
       {place + "ITEM 4 (Y-MULTIPLIER ALONG Y):",
        "       THE VALUE -1.0000000000000000E+308 MAKES POINT 3 OF THE P-Y CURVE PRINTED FOR PILE 1 AT X = 10.0000 FT NO "
        "FINITE NUMBER"}},
      // 9.6 in x 1E308, the fourth exported deflection, is beyond the range.
      {"a y-multiplier of 1E308, exported",
       {no_printing[0], no_printing[1], {row, " 0.0 0.0 1.0 1E308 1.0 1.0 1.0 "}},
       {place + "ITEM 4 (Y-MULTIPLIER ALONG Y):",
        "       THE VALUE 1.0000000000000000E+308 MAKES POINT 4 OF THE P-Y CURVE EXPORTED FOR PILE 1 AT X = 5.00000 FT NO "
        "FINITE NUMBER"}},
      // The y-factor of depth-factor set 1 is 1E308 from 0 to 60 ft.
      {"a depth y-factor of 1E308, printed",
       {{control, " 1 3 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 1 1 0 1 0 "},
        {" 2 2 1 0 0 0 0 0 1 1 ", " 2 2 1 0 0 0 1 0 1 1 "},
        {"CURVE EXPORT SELECTION",
         "DEPTH REDUCTION FACTORS\n 1\n 1 2\n 0.0 1.0 1E308\n 60.0 1.0 1E308\nCURVE EXPORT SELECTION"}},
       {"     INPUT DATA FILE run.r05, DEPTH REDUCTION FACTORS, SET 1:",
        "       THE Y-MULTIPLIER AT THIS DEPTH 1.0000000000000000E+308 MAKES POINT 3 OF THE P-Y CURVE PRINTED FOR PILE 1 AT "
        "X = 10.0000 FT NO FINITE NUMBER"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::InputRun run(changed(c.edits));
    EXPECT_EQ(run.status, status::BAD_VALUE);
    const std::vector<std::string> message = run.end_message();
    ASSERT_GE(message.size(), 2u + c.message.size());
    EXPECT_EQ(message[1], "     A VALUE OF THE INPUT DATA FILE, OR ONE FORMED FROM ITS VALUES, CANNOT BE READ OR USED");
    for (std::size_t k = 0; k < c.message.size(); ++k) EXPECT_EQ(message[2 + k], c.message[k]);
    // The echo, the plot output file and the curve export file.
    for (int record : {6, 9, 24}) {
      for (const std::string& l : test::read_lines(test::run_file(run.dir, record))) {
        EXPECT_FALSE(prints_not_finite(l)) << "record " << record << ": " << l;
      }
    }
  }
}

}  // namespace
}  // namespace korva
