// Codes of the input outside the lists that their rules give: the run keeps
// the rule that takes such a code (a units code other than 1 and 2 is read
// and computed as English with pounds, under generic labels; an analysis
// type other than 2 and 3 reads no pile arrangement rows and no section 14;
// a soil type code outside 1 to 14 gives the p-y curves of soft clay, and
// its axial and torsional curves no side friction for code 0 and the side
// friction entered for the others) and says once, on the runtime file and
// on standard error, what the code is taken as and what the layer's curves
// use. The other warnings of the reader reach standard error as well.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/status.h"
#include "testutil.h"

namespace korva {
namespace {

using test::read_file;
using test::replaced;
using test::read_lines;
using test::run_file;
using test::TempDir;
using test::write_file;

constexpr int ECHO_REC = 6, RUNTIME_REC = 10, REPORT2_REC = 12, PLOT_REC = 9;

// A whole run of the input text, with what it wrote to standard error.
struct WholeRun {
  TempDir dir;
  int32_t status = 0;
  std::string console;

  explicit WholeRun(const std::string& input) {
    test::write_names_dat(dir);
    write_file(run_file(dir, 5), input);
    testing::internal::CaptureStderr();
    {
      test::InDirectory here(dir);
      status = IKORVA();
    }
    console = testing::internal::GetCapturedStderr();
  }
  std::string file(int rec) const { return read_file(run_file(dir, rec)); }
};

// The text from the first line that begins with `mark` on; the lines of
// the report header (its date and time) are not compared.
std::string from_line(const std::string& text, const std::string& mark) {
  const std::size_t at = text.find("\n" + mark);
  return at == std::string::npos ? std::string() : text.substr(at + 1);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(InputCodes, ACodeOutsideItsListKeepsItsRuleAndIsWarnedOfOnce) {
  const std::string minimal = test::example_input("minimal.inp");
  const std::string curves = test::example_input("py-curves-export.inp");
  const std::string plane = test::example_input("bridge-bent-2d.inp");
  const std::string si = test::example_input("battered-group-si.inp");
  // minimal.inp without the rows of its pile arrangement and without
  // section 14, as a file of an analysis type other than 2 and 3 is read.
  const std::string no_rows =
      replaced(replaced(minimal, "PILE ARRANGEMENT\n 1\n 2 2 1 0 0 0 0 0 1 1\n 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
                                 " 0.0 0.0 0.0 0.0 90.0 0.0 0.0\n",
                        "PILE ARRANGEMENT\n"),
               "PILES WITH GENERATED TORQUE CURVES\n 1\n 1\n", "");
  const std::string units =
      " IS NEITHER 1 (ENGLISH) NOR 2 (SI): THE INPUT IS READ IN ENGLISH UNITS (FEET, INCHES, POUNDS), "
      "THE REPORTS LABEL LENGTHS L AND FORCES F; K AND E50 ARE NOT ESTIMATED (K STAYS 0, E50 0, OR 0.001 UNDER "
      "SOIL CODES 1, 7, 13 AND 14): ENTER THEM";
  // A soil type code outside the list: code 0 is no soil to the axial and
  // torsional curves, any other such code keeps the side friction entered.
  const std::string py = " IS NOT A CODE 1 TO 14: THE P-Y CURVES OF THE LAYER ARE TAKEN AS THOSE OF SOFT CLAY (CODE 1); ";
  const std::string tip =
      "; A PILE TIP IN IT TAKES THE TIP RESISTANCE ENTERED (0: 9 C WHERE IT HAS A COHESION AND NO FRICTION ANGLE, "
      "ELSE NONE, AND THE SAND RULE IN THE CURVE EXPORT FILE) ON THE CURVE OF CLAY, WHICH AT A DRIVEN PILE TAKES "
      "THE E50 ENTERED (NONE IS ESTIMATED)";
  const std::string no_soil =
      py + "ITS AXIAL AND TORSIONAL CURVES CARRY NO SIDE FRICTION IN IT (THE SIDE FRICTION THAT TABLE F PRINTS FOR "
           "IT IS NOT USED)" + tip;
  const std::string entered =
      py + "ITS AXIAL AND TORSIONAL CURVES TAKE THE SIDE FRICTION ENTERED (0: NONE, NOTHING IS ESTIMATED) ON THE "
           "CURVE SHAPES OF CLAY" + tip;
  enum Same { none, report2, py_curves };
  struct Case {
    const char* what;
    const std::string& input;
    std::string from, to;
    int32_t status;
    std::string place, warning;  // no warning when empty
    Same same;                   // what equals the run of the input with the listed code
  } const cases[] = {
      {"units code 3", minimal, "\n 1 3 0 0", "\n 3 3 0 0", status::OK, "SECTION 1 (CONTROL), LINE 4",
       "CONTROL RECORD, ITEM 1 (IUNITS): UNITS CODE 3" + units, report2},
      {"units code 0", minimal, "\n 1 3 0 0", "\n 0 3 0 0", status::OK, "SECTION 1 (CONTROL), LINE 4",
       "CONTROL RECORD, ITEM 1 (IUNITS): UNITS CODE 0" + units, report2},
      {"units code -2", minimal, "\n 1 3 0 0", "\n -2 3 0 0", status::OK, "SECTION 1 (CONTROL), LINE 4",
       "CONTROL RECORD, ITEM 1 (IUNITS): UNITS CODE -2" + units, report2},
      // Section 7 taken as empty: the generated axial curve of pile 1 names
      // a pile that does not exist.
      {"analysis type 4", no_rows, "\n 1 3 0 0", "\n 1 4 0 0", status::MISSING_ITEM, "SECTION 1 (CONTROL), LINE 4",
       "CONTROL RECORD, ITEM 2 (IANTYP): ANALYSIS TYPE 4 IS NEITHER 2 (TWO-DIMENSIONAL) NOR 3 (THREE-DIMENSIONAL): "
       "THE PILE ARRANGEMENT (SECTION 7) IS TAKEN AS HOLDING NO PILES AND SECTION 14 AS ABSENT",
       none},
      {"soil type code 15", curves, "\n 1 1                           layer 1",
       "\n 1 15                          layer 1", status::OK, "SECTION 10 (SOIL LAYERS), LINE 48",
       "SOIL LAYER 1, RECORD 1: SOIL TYPE CODE 15" + entered, py_curves},
      {"soil type code -1", curves, "\n 1 1                           layer 1",
       "\n 1 -1                          layer 1", status::OK, "SECTION 10 (SOIL LAYERS), LINE 48",
       "SOIL LAYER 1, RECORD 1: SOIL TYPE CODE -1" + entered, py_curves},
      {"soil type code 0", curves, "\n 1 1                           layer 1",
       "\n 1 0                           layer 1", status::OK, "SECTION 10 (SOIL LAYERS), LINE 48",
       "SOIL LAYER 1, RECORD 1: SOIL TYPE CODE 0" + no_soil, py_curves},
      // A number left on the line of a record goes the same way.
      {"a number left on a line", minimal, "\n 1 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n",
       "\n 1 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 7\n", status::OK, "SECTION 1 (CONTROL), LINE 4, COLUMN 50",
       "CONTROL RECORD TAKES 24 VALUES; THE REST OF THE LINE IS NOT READ: '7'", none},
      // Codes of the lists draw no warning: units 1 and 2, analysis types 3
      // and 2, the soil types of the examples.
      {"English, 3D, soft clay", curves, "", "", status::OK, "", "", none},
      {"English, 3D, sand", minimal, "", "", status::OK, "", "", none},
      {"English, 2D", plane, "", "", status::OK, "", "", none},
      {"SI, 3D", si, "", "", status::OK, "", "", none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WholeRun run(replaced(c.input, c.from, c.to));
    EXPECT_EQ(run.status, c.status);
    const std::string runtime = run.file(RUNTIME_REC);
    if (c.warning.empty()) {
      EXPECT_EQ(occurrences(runtime, "** WARNING **"), 0u) << runtime;
      EXPECT_EQ(occurrences(run.console, "** WARNING **"), 0u) << run.console;
      continue;
    }
    const std::string at = "INPUT DATA FILE run.r05, " + c.place + ":";
    EXPECT_EQ(occurrences(runtime, "\n     ** WARNING **  " + at + "\n" + std::string(20, ' ') + c.warning + "\n"),
              1u)
        << runtime;
    EXPECT_EQ(occurrences(run.console, "** WARNING **  " + at + "\n  " + c.warning + "\n"), 1u) << run.console;
    EXPECT_EQ(occurrences(run.console, "** WARNING **"), 1u) << run.console;
    if (c.same == none) continue;
    // The run with code 1: English units (pounds, IKIPS 0 in minimal.inp),
    // soft clay.
    const WholeRun listed(c.input);
    ASSERT_EQ(listed.status, status::OK);
    if (c.same == report2) {
      // The second report prints the results in internal units.
      const std::string mark = "** COMPUTATION RESULTS **";
      const std::string here = from_line(run.file(REPORT2_REC), mark);
      EXPECT_FALSE(here.empty());
      EXPECT_EQ(here, from_line(listed.file(REPORT2_REC), mark));
    } else {
      const std::string mark = "     * GENERATED P-Y CURVES *";
      const std::string here = from_line(run.file(PLOT_REC), mark);
      EXPECT_FALSE(here.empty());
      EXPECT_EQ(here, from_line(listed.file(PLOT_REC), mark));
    }
  }
}


// A code outside its list that the run would read in a way the input cannot
// have meant, a negative count, a soil layer whose bottom lies above its top
// and a pile head below the soil end the run with status 46 at the line of
// their own record (examples/minimal.inp: the count of load cases on line
// 8, the concentrated loads' on 16, the soil layers' on 47), never at a
// record after them; a code that every part of the run reads as a listed
// one is taken so, with a warning that names it, its list and what it is
// taken as. One row per kind, the place as docs/input.md gives it.
TEST(InputCodes, ACodeOrCountThatCannotBeMeantIsRefusedAtItsOwnLine) {
  const std::string minimal = test::example_input("minimal.inp");
  const std::string control = "\n 1 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  struct Case {
    const char* what;
    std::string from, to;
    int32_t status;
    std::string place, text;  // the refusal's detail, or the warning
  } const cases[] = {
      {"p-y printing 2", control, "\n 1 3 0 0 0 0 0 1 0 0 0 2 0 0 0 0 0 0 0 0 0 0 0 0\n", status::BAD_CONTROL,
       "SECTION 1 (CONTROL), LINE 4",
       "CONTROL RECORD, ITEM 12 (IPYPRT): CODE 2 IS NOT IN ITS LIST (-1 EVERY LAYER EVALUATED, 0 NONE, 1 THE "
       "CURVES OF SECTION 11)"},
      {"loading 2", "\n 0 0 0 1 0 100 100\n", "\n 0 0 0 2 0 100 100\n", status::BAD_CONTROL,
       "SECTION 3 (LOAD CASES), LINE 9",
       "LOAD CASE 1, RECORD 1, ITEM 4 (LOADING): CODE 2 IS NOT IN ITS LIST (0 CYCLIC, 1 STATIC)"},
      {"prescribed cap values 2", "\n 1 0 0 0 0 0 0 0\n", "\n 1 0 0 0 0 0 0 2\n", status::BAD_CONTROL,
       "SECTION 3 (LOAD CASES), LINE 12",
       "LOAD CASE 1, RECORD 4, ITEM 8 (PRESCRIBED CAP VALUES): CODE 2 IS NOT IN ITS LIST (0 NONE, 1 THE RECORDS "
       "OF PRESCRIBED VALUES FOLLOW)"},
      {"head connection -1", "\n 2 2 1 0 0 0 0 0 1 1\n", "\n -1 2 1 0 0 0 0 0 1 1\n", status::BAD_CONTROL,
       "SECTION 7 (PILE ARRANGEMENT), LINE 30",
       "PILE 1, RECORD 1, ITEM 1 (HEAD CONNECTION ABOUT Z): CODE -1 IS NOT IN ITS LIST (1 PINNED, 2 FIXED, 3 "
       "ROTATIONAL SPRING)"},
      {"axial-load variation 2", "\n 2 1 1.0 0 0.0 0.0 0 0 0 0 0\n", "\n 2 1 1.0 0 0.0 0.0 2 0 0 0 0\n",
       status::BAD_CONTROL, "SECTION 3 (LOAD CASES), LINE 13",
       "LOAD CASE 1, RECORD 5, AXIAL-LOAD VARIATION: CODE 2 IS NOT IN ITS LIST (0 OFF, 1 ON)"},
      {"pile type 3", "\n 100 50.0 1\n", "\n 100 50.0 3\n", status::BAD_CONTROL,
       "SECTION 8 (PILE PROPERTIES), LINE 36",
       "PILE PROPERTY 1, RECORD 2, ITEM 3 (PILE TYPE): CODE 3 IS NOT IN ITS LIST (1 DRIVEN PILE, 2 DRILLED SHAFT)"},
      {"section kind 2", "\n 1 1 1 0\n PIPE24", "\n 1 1 1 2\n PIPE24", status::BAD_CONTROL,
       "SECTION 9 (CROSS SECTIONS), LINE 40",
       "CROSS SECTION 1, RECORD 1, ITEM 4 (KIND): CODE 2 IS NOT IN ITS LIST (0 ELASTIC, 1 NONLINEAR)"},
      {"load cases -1", "LOAD CASES\n 1 0 0 0 0\n", "LOAD CASES\n -1 0 0 0 0\n", status::BAD_CONTROL,
       "SECTION 3 (LOAD CASES), LINE 8", "LOAD CASES, COUNT -1: A COUNT OF 0 TO 100 IS NEEDED"},
      {"concentrated loads -1", "\n 1\n 0.0 10000.0", "\n -1\n 0.0 10000.0", status::BAD_CONTROL,
       "SECTION 3 (LOAD CASES), LINE 16", "LOAD CASE 1, CONCENTRATED LOADS, COUNT -1: A COUNT OF 0 TO 100 IS NEEDED"},
      {"soil layers -1", "SOIL LAYERS\n 1\n", "SOIL LAYERS\n -1\n", status::BAD_CONTROL,
       "SECTION 10 (SOIL LAYERS), LINE 47", "SOIL LAYERS, COUNT -1: A COUNT OF 0 TO 20 IS NEEDED"},
      {"a layer's bottom above its top", "\n 0.0 100.0\n", "\n 0.0 -10.0\n", status::BAD_CONTROL,
       "SECTION 10 (SOIL LAYERS), LINE 49",
       "SOIL LAYER 1, RECORD 2, TOP X = 0.00000 FT AND BOTTOM X = -10.0000 FT: THE LAYER'S BOTTOM LIES ABOVE ITS "
       "TOP: GIVE THE TOP FIRST, X INCREASING DOWNWARD"},
      {"a head below the soil", "\n 0.0 0.0 0.0 0.0 90.0 0.0 0.0\n", "\n 150.0 0.0 0.0 0.0 90.0 0.0 0.0\n",
       status::BAD_CONTROL, "SECTION 7 (PILE ARRANGEMENT), LINE 32",
       "PILE 1, RECORD 3, ITEM 1 (HEAD X) 150.000 FT: THE HEAD LIES BELOW THE SOIL LAYERS (SECTION 10), WHICH "
       "END AT X = 100.000 FT, THE BOTTOM OF SOIL LAYER 1: THE PILE STANDS IN NO SOIL"},
      {"binary export 2", control, "\n 1 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 2\n", status::OK,
       "SECTION 1 (CONTROL), LINE 4",
       "CONTROL RECORD, ITEM 24 (IUNF28): CODE 2 IS NOT IN ITS LIST (0 TEXT, 1 BINARY RECORDS): TAKEN AS 1 "
       "(BINARY RECORDS)"},
      {"load type -1", "\n 1 0 0 0 0 0 0 0\n", "\n -1 0 0 0 0 0 0 0\n", status::OK,
       "SECTION 3 (LOAD CASES), LINE 12",
       "LOAD CASE 1, RECORD 4, ITEM 1 (LOAD TYPE): CODE -1 IS NOT IN ITS LIST (0 DEAD TO 11 TEMPERATURE): TAKEN "
       "AS \"SPECIAL, SP\", THE NAME PRINTED UNDER THE CASE"},
      {"analysis mode -100", "\n 1 0 0 0 0 0 0 0\n", "\n 1 -100 0 0 0 0 0 0\n", status::OK,
       "SECTION 3 (LOAD CASES), LINE 12",
       "LOAD CASE 1, RECORD 4, ITEM 2 (ANALYSIS MODE): CODE -100 IS NOT IN ITS LIST (0 PLAIN ANALYSIS, 1 TO 10 "
       "FLEXIBILITY ESTIMATION, 11 OR MORE STIFFNESS AT LOADED STATES): TAKEN AS 0 (PLAIN ANALYSIS)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string input = replaced(minimal, c.from, c.to);
    ASSERT_NE(input, minimal);
    const WholeRun run(input);
    EXPECT_EQ(run.status, c.status);
    const std::string runtime = run.file(RUNTIME_REC);
    const std::string at = "INPUT DATA FILE run.r05, " + c.place + ":";
    if (c.status == status::OK) {
      EXPECT_EQ(occurrences(runtime, "\n     ** WARNING **  " + at + "\n" + std::string(20, ' ') + c.text + "\n"), 1u)
          << runtime;
      EXPECT_EQ(occurrences(run.console, "** WARNING **  " + at + "\n  " + c.text + "\n"), 1u) << run.console;
    } else {
      EXPECT_EQ(occurrences(runtime, "\n     " + at + "\n       " + c.text + "\n"), 1u) << runtime;
      EXPECT_EQ(occurrences(runtime, "** WARNING **"), 0u) << runtime;
    }
  }
}

// The 19 points of the generated axial (TABLE H) or torque (TABLE I) curve
// of the echo: the rows under the line that holds `heading`.
std::vector<std::vector<double>> curve_rows(const std::vector<std::string>& echo, const std::string& heading) {
  std::vector<std::vector<double>> rows;
  for (std::size_t k = test::find_line(echo, heading) + 1; k < echo.size(); ++k) {
    auto v = test::numbers(echo[k]);
    if (v.size() != 2) break;
    rows.push_back(v);
  }
  return rows;
}

TEST(InputCodes, ASoilTypeCodeOutsideItsListHasTheAxialAndTorqueCurvesItsWarningNames) {
  // minimal.inp (a driven 24-in pipe pile, 50 ft, generated axial and torque
  // curves) with its one layer given a soil type code and the values of its
  // two points: unit weight 57.6 pcf, c, phi, k, Er, e50, J, side friction
  // and tip resistance (psf).
  const std::string minimal = test::example_input("minimal.inp");
  const std::string sand = " 57.6 0.0 35.0 90.0 0.0 0.0 0.0 0.0 0.0\n";
  const auto input = [&](int code, const std::string& values) {
    std::string text = replaced(minimal, "\n 1 4\n", "\n 1 " + std::to_string(code) + "\n");
    return replaced(replaced(text, sand, values), sand, values);
  };
  const std::string clay = " 57.6 500.0 0.0 0.0 0.0 0.01 0.0 400.0 9000.0\n";
  const std::string clay_nothing_entered = " 57.6 500.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0\n";
  const std::string clay_without_e50 = " 57.6 500.0 0.0 0.0 0.0 0.0 0.0 400.0 9000.0\n";
  const std::string sand_with_e50 = " 57.6 0.0 35.0 90.0 0.0 0.01 0.0 0.0 0.0\n";
  // The clay with a friction angle of 35 degrees as well, with and without
  // the tip resistance entered.
  const std::string clay_with_friction = " 57.6 500.0 35.0 0.0 0.0 0.01 0.0 400.0 9000.0\n";
  const std::string clay_with_friction_no_tip = " 57.6 500.0 35.0 0.0 0.0 0.01 0.0 400.0 0.0\n";
  const std::string axial = "AXIAL LOAD,LBS", torque = "TORS.MOMEN,LBS-IN";

  // Code 1 with the same values: the reference of the codes that keep the
  // side friction entered.
  const WholeRun soft_clay(input(1, clay));
  ASSERT_EQ(soft_clay.status, status::OK);
  const auto clay_echo = test::split_lines(soft_clay.file(ECHO_REC));
  ASSERT_EQ(curve_rows(clay_echo, axial).size(), 19u);

  enum Expect { as_code_1, tip_alone, refused };
  struct Case {
    int code;
    const std::string& values;
    Expect expect;
    // tip_alone: the pull-out force at the last point of the axial curve, the
    // tip's end bearing on the area of 1.0E-4 in2 that the pull-out branch
    // gives the tip (the clay tip curve is flat beyond 8 D e50 = 8 x 24 x
    // 0.01 = 1.92 in); a side friction entered and unused stands in TABLE F.
    double pull_out = 0.0;
    std::string side_friction_row = {};
    int32_t status = status::OK;  // refused: the run status
    // refused: why the tip has no e50 or end bearing, and what to enter
    std::string why = {}, remedy = {};
  } const cases[] = {
      {15, clay, as_code_1},
      {-1, clay, as_code_1},
      // A friction angle besides the cohesion: the tip resistance entered
      // counts as under code 1, which reads no friction angle.
      {15, clay_with_friction, as_code_1},
      // No side friction: 9000 psf = 62.5 psi at the tip alone.
      {0, clay, tip_alone, 62.5e-4, " ULTIMATE UNIT SIDE FRICTION   (LBS/FT**2)        400.000           400.000"},
      // Nothing entered: no side friction, and at the cohesive tip without
      // a friction angle 9 c = 4500 psf = 31.25 psi.
      {15, clay_nothing_entered, tip_alone, 31.25e-4},
      {0, clay_nothing_entered, tip_alone, 31.25e-4},
      // The e50 of the tip is not estimated (code 1 estimates it), and a tip
      // without cohesion or tip resistance entered has no end bearing.
      {15, clay_without_e50, refused, 0.0, "", status::TIP_E50, "  THE E50 THERE IS 0 AND NONE IS ESTIMATED FOR IT",
       "ENTER THE LAYER'S E50 (VALUE 6 OF ITS RECORDS)"},
      {0, clay_without_e50, refused, 0.0, "", status::TIP_E50, "  THE E50 THERE IS 0 AND NONE IS ESTIMATED FOR IT",
       "ENTER THE LAYER'S E50 (VALUE 6 OF ITS RECORDS)"},
      // Without the tip resistance the cohesion of 500 psf counts only
      // without the friction angle: the friction angle is why the tip has
      // none, and entering a cohesion would not change it.
      {15, clay_with_friction_no_tip, refused, 0.0, "", status::TIP_COHESION,
       "9 C ONLY WITHOUT A FRICTION ANGLE: ITS FRICTION ANGLE THERE IS 35.0000 DEGREES (VALUE 3)",
       "  ENTER THE LAYER'S TIP RESISTANCE (VALUE 9), OR ITS FRICTION ANGLE (VALUE 3) AS 0"},
      // No cohesion: a cohesion gives the tip 9 c only with the friction
      // angle taken away as well.
      {-1, sand_with_e50, refused, 0.0, "", status::TIP_COHESION, "IS 0.00000 PSI, NOT ABOVE 0.1 PSI",
       "  ENTER THE LAYER'S TIP RESISTANCE (VALUE 9), OR ITS COHESION (VALUE 2) WITH ITS FRICTION ANGLE (VALUE 3), "
       "35.0000 DEGREES THERE, AS 0"},
  };
  EXPECT_EQ(WholeRun(input(1, clay_without_e50)).status, status::OK);
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + ", values" + c.values);
    const WholeRun run(input(c.code, c.values));
    EXPECT_EQ(occurrences(run.console, "SOIL TYPE CODE " + std::to_string(c.code) + " IS NOT A CODE 1 TO 14"), 1u);
    EXPECT_EQ(run.status, c.status);
    if (c.expect == refused) {
      // The refusal names the curve, its pile and the layer that holds the
      // tip of the 50-ft pile, the profile's one layer, and what to enter.
      const std::string runtime = run.file(RUNTIME_REC);
      EXPECT_NE(runtime.find("GENERATED AXIAL CURVE 1 OF PILE 1 (PILE PROPERTY SET 1): ITS TIP, AT X = 50.0000 FT, "
                             "STANDS IN SOIL LAYER 1 (SECTION 10, SOIL TYPE CODE " +
                             std::to_string(c.code) + "):"),
                std::string::npos)
          << runtime;
      // Then why the tip has none, and what to enter: on the same line for
      // the e50, on the line after it for the end bearing.
      // (The runtime file gives each detail line a record's blank and four.)
      const auto lines = test::split_lines(runtime);
      const std::size_t at = test::find_line(lines, "    GENERATED AXIAL CURVE 1 OF PILE 1 ");
      ASSERT_LT(at + 2, lines.size()) << runtime;
      EXPECT_NE(lines[at + 1].find(c.why), std::string::npos) << lines[at + 1];
      if (c.status == status::TIP_COHESION) {
        EXPECT_EQ(lines[at + 1].rfind("       THE TIP HAS NO END BEARING THERE: NO TIP RESISTANCE IS ENTERED", 0), 0u);
        EXPECT_EQ(lines[at + 2], "     " + c.remedy);
      } else {
        EXPECT_NE(lines[at + 1].find(c.remedy), std::string::npos) << lines[at + 1];
      }
    }
    if (c.expect == refused || run.status != status::OK) continue;
    const auto echo = test::split_lines(run.file(ECHO_REC));
    if (c.expect == as_code_1) {
      EXPECT_EQ(curve_rows(echo, axial), curve_rows(clay_echo, axial));
      EXPECT_EQ(curve_rows(echo, torque), curve_rows(clay_echo, torque));
      continue;
    }
    const auto rows = curve_rows(echo, axial);
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_NEAR(rows[0][1], -c.pull_out, 1.0e-5 * c.pull_out);  // pull-out: a negative force
    // The torque curve: at most what the ground-line value of 1.0E-6 psi at
    // the pile head gives (against 1.4E6 lb-in with 400 psf).
    const auto torques = curve_rows(echo, torque);
    ASSERT_EQ(torques.size(), 19u);
    for (const auto& t : torques) EXPECT_LT(std::fabs(t[1]), 0.01) << t[0];
    if (!c.side_friction_row.empty()) {
      EXPECT_NE(test::find_line(echo, c.side_friction_row), echo.size());
    }
  }
}

// The tip of a torque curve in clay takes 9 c whatever tip resistance is
// entered: a stiff clay (code 3) with the tip resistance entered and no
// cohesion carries its axial curve on the tip resistance, and its torque
// curve is refused asking for the cohesion alone.
TEST(InputCodes, ATorqueCurveRefusedInClayAsksForTheCohesionAlone) {
  const std::string sand = " 57.6 0.0 35.0 90.0 0.0 0.0 0.0 0.0 0.0\n";
  const std::string clay = " 57.6 0.0 0.0 0.0 0.0 0.01 0.0 400.0 9000.0\n";
  const std::string input =
      replaced(replaced(replaced(test::example_input("minimal.inp"), "\n 1 4\n", "\n 1 3\n"), sand, clay), sand, clay);
  const WholeRun run(input);
  EXPECT_EQ(run.status, status::TORQUE_TIP_COHESION);
  const auto lines = test::split_lines(run.file(RUNTIME_REC));
  const std::size_t at = test::find_line(lines, "    GENERATED TORQUE CURVE 1 OF PILE 1 ");
  ASSERT_LT(at + 2, lines.size());
  EXPECT_NE(lines[at + 1].find("THE TIP OF A TORQUE CURVE IN CLAY TAKES 9 C, AND THE COHESION THERE"),
            std::string::npos)
      << lines[at + 1];
  EXPECT_EQ(lines[at + 2], "       ENTER THE LAYER'S COHESION (VALUE 2)");
}

// A tip resistance entered acts on the section's area at the tip: where the
// cross section there has no area (a cohesion of 0 leaving no 9 c either),
// the tip has no end bearing for want of the area, and the refusal says so
// and asks for the area, never for the tip resistance that is entered
// (1000 psf = 6.94444 psi). So for every tip rule that reads the tip
// resistance: the clay-like tips (1, 6, 15), and the sand-like ones (4 sand,
// 8 API sand, 11 liquefied sand, with the layer's friction angle of 35
// degrees), whose rules would go on to carry the tip through no area. With
// its area the same layer passes the tip.
TEST(InputCodes, ATipWithoutAreaIsRefusedForItsAreaNotForAValueEntered) {
  const std::string sand = " 57.6 0.0 35.0 90.0 0.0 0.0 0.0 0.0 0.0\n";
  const std::string clay = " 57.6 0.0 0.0 0.0 0.0 0.01 0.0 400.0 1000.0\n";
  const std::string sand_tip = " 57.6 0.0 35.0 90.0 0.0 0.0 0.0 0.0 1000.0\n";
  const std::string area = " 11.2E6 36.91 2549.4", no_area = " 11.2E6 0.0 2549.4";
  for (const int code : {1, 6, 15, 4, 8, 11}) {
    SCOPED_TRACE("soil type code " + std::to_string(code));
    const std::string& layer = code == 1 || code == 6 || code == 15 ? clay : sand_tip;
    const std::string input = replaced(
        replaced(replaced(test::example_input("minimal.inp"), "\n 1 4\n", "\n 1 " + std::to_string(code) + "\n"),
                 sand, layer),
        sand, layer);
    const WholeRun run(replaced(input, area, no_area));
    EXPECT_EQ(run.status, status::TIP_COHESION);
    const auto lines = test::split_lines(run.file(RUNTIME_REC));
    const std::size_t at = test::find_line(lines, "    GENERATED AXIAL CURVE 1 OF PILE 1 ");
    ASSERT_LT(at + 2, lines.size());
    EXPECT_EQ(lines[at + 1],
              "       THE TIP HAS NO END BEARING THERE: THE TIP RESISTANCE ENTERED (VALUE 9 OF THE LAYER'S RECORDS) IS "
              "6.94444 PSI, BUT IT ACTS ON THE PILE SECTION'S AREA AT THE TIP, WHICH IS 0.00000 IN**2");
    EXPECT_EQ(lines[at + 2], "       GIVE THE CROSS SECTION AT THE TIP ITS AREA");
    // The heading under the code names the area, not the cohesion.
    EXPECT_NE(test::find_line(lines, "       LS CURVE, THE PILE SECTION'S AREA AT THE TIP IS NOT ABOVE ZERO"),
              lines.size());
    EXPECT_EQ(run.file(RUNTIME_REC).find("COHESION VALUE IS ZERO"), std::string::npos);
    EXPECT_NE(WholeRun(input).status, status::TIP_COHESION);
  }
}

}  // namespace
}  // namespace korva
