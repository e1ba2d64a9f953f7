// The first sections of the input data file: titles, control record, pile
// cap, load cases and load combinations, read by whole runs of the entry.
#include <gtest/gtest.h>

#include "common/capdata.h"
#include "common/constants.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/status.h"
#include "testutil.h"

namespace korva {
namespace {

using test::InputRun;

// Control items 1 to 24 of a three-dimensional run in English units.
const char* const CONTROL = " 1 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
const char* const CAP = " 10.0 12.0 3.0 4.5 7.0 0";

// One plain load case: a lateral load at the cap.
const char* const CASE1 =
    " 0 0 2 1 0 100 50\n"
    " 0.00001 0.0001 0.25 0.001\n"
    "LATERAL LOAD AT THE CAP\n"
    " 1 0 0 0 0 0 0 0\n"
    " 2 1 1.5 0 0.0 0.0 1 0 0 0 0\n"
    " 0\n"
    " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25\n"
    " 1\n"
    " 1.0 10000.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0\n"
    " 0\n"
    " 0\n"
    " 0\n"
    " 0\n";

// The sections after the combinations, each empty, for a 3D run with no
// cross sections.
const char* const TAIL =
    "DISTRIBUTED LOAD SETS\n 0\n"
    "SOIL MOVEMENT SETS\n 0\n"
    "PILE ARRANGEMENT\n 0\n"
    "PILE PROPERTIES\n 0\n"
    "CROSS SECTIONS\n 0\n"
    "SOIL LAYERS\n 0\n"
    "PILES WITH GENERATED AXIAL CURVES\n 0\n"
    "PILES WITH GENERATED TORQUE CURVES\n 0\n"
    "MOMENT-CURVATURE SETS\n 0\n";

struct Input {
  std::string control = CONTROL;
  std::string control_extra;  // records after the control record
  std::string cap = CAP;
  std::string cap_extra;      // records after the cap record
  std::string cases_count = " 1 0 0 0 0";
  std::string cases = CASE1;
  std::string combinations = " 0 0 0 0 0\n";
  std::string tail = TAIL;
  bool ends_after_cases = false;  // the file ends inside the load cases

  std::string text() const {
    std::string t = "FIRST TITLE LINE\nSECOND TITLE LINE\nCONTROL\n" + control + "\n" + control_extra +
                    "PILE CAP\n" + cap + "\n" + cap_extra + "LOAD CASES\n" + cases_count + "\n" + cases;
    return ends_after_cases ? t : t + "LOAD COMBINATIONS\n" + combinations + tail;
  }
};

TEST(ReadInput, TitlesControlAndTheReadingLines) {
  Input in;
  InputRun run(in.text());
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(RUNCTL.TITLES[0], test::pad("FIRST TITLE LINE", 80));
  EXPECT_EQ(RUNCTL.TITLES[1], test::pad("SECOND TITLE LINE", 80));
  EXPECT_EQ(RUNCTL.IUNITS, 1);
  EXPECT_EQ(RUNCTL.IANTYP, 3);
  EXPECT_EQ(RUNCTL.IGRPRF, 1);
  EXPECT_EQ(MODCOM.NEXPTZ, 19);
  EXPECT_EQ(MODCOM.ENDMRK, "END ");

  // The title echo and one READING line per section header, 80 characters each.
  const std::vector<std::string> expected = {
      "", std::string(12, ' ') + test::pad("FIRST TITLE LINE", 80), "", "",
      "     READING * TITLE AND VERSION",
      "     READING " + test::pad("CONTROL", 80),
      "     READING " + test::pad("PILE CAP", 80),
      "     READING " + test::pad("LOAD CASES", 80),
      "     READING " + test::pad("LOAD COMBINATIONS", 80)};
  auto at = std::find(run.runtime.begin(), run.runtime.end(), expected[1]);
  ASSERT_NE(at, run.runtime.end());
  ASSERT_GE(run.runtime.end() - at, long(expected.size()) - 1);
  EXPECT_EQ(std::vector<std::string>(at - 1, at - 1 + long(expected.size())), expected);
}

TEST(ReadInput, ReductionFactorRecordOnlyForOptions3And4) {
  for (int option : {1, 2, 5}) {
    Input in;
    in.control = " 1 3 0 0 0 0 0 " + std::to_string(option) + " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
    InputRun run(in.text());
    EXPECT_EQ(run.status, 0) << option;
    EXPECT_EQ(MODCOM.GRFAC1, 1.0);
    EXPECT_EQ(MODCOM.GRFAC2, 1.0);
  }
  for (int option : {3, 4}) {
    Input in;
    in.control = " 1 3 0 0 0 0 0 " + std::to_string(option) + " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
    in.control_extra = " 0.8, 0.65\n";
    InputRun run(in.text());
    EXPECT_EQ(run.status, 0) << option;
    EXPECT_EQ(MODCOM.GRFAC1, 0.8);
    EXPECT_EQ(MODCOM.GRFAC2, 0.65);
  }
}

TEST(ReadInput, PileCapRecordsFollowTheCapOptions) {
  struct Case {
    const char* icapop;
    const char* iflxcp;
    const char* cap;
    const char* extra;
    int32_t ipasmd, ipassl, npasin;
    double k50;
    int32_t nxcap;
  };
  const Case cases[] = {
      {"0", "0", CAP, "", 0, 0, 2, 0.0, 0},
      {"1", "0", CAP, "", 0, 0, 2, 0.0, 0},
      {"2", "0", CAP, " 1 5\n", 1, 0, 5, 0.0, 0},
      {"3", "0", CAP, " 1 2 6 0.5 7.5 0.25\n", 1, 2, 6, 0.5, 0},
      // Legacy list with a count of 0: one extra record.
      {"0", "0", " 10.0 12.0 3.0 4.5 7.0 1", " 0\n", 0, 0, 2, 0.0, 0},
      // Legacy list of two blocks of one and two values, then the flexible-cap
      // record (write-only: the plate model is written, not solved).
      {"0", "2", " 10.0 12.0 3.0 4.5 7.0 1", " 2\n 1\n 5.0\n 2\n 6.0\n 7.0\n -1.0 -2.0 8 6 4000.0 0.2\n",
       0, 0, 2, 0.0, 8},
  };
  for (const Case& c : cases) {
    Input in;
    in.control = std::string(" 1 3 ") + c.icapop + " " + c.iflxcp + " 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
    in.cap = c.cap;
    in.cap_extra = c.extra;
    InputRun run(in.text());
    // The records are read whatever follows; an embedded cap (options 2 and
    // 3) then needs soil below it, which this fixture has none of, so its
    // analysis ends with the node status of the cap's passive element.
    const bool embedded = std::string(c.icapop) == "2" || std::string(c.icapop) == "3";
    ASSERT_EQ(run.status, embedded ? 3 : 0) << c.icapop << " " << c.extra;
    // The run converts the cap's feet to inches after reading; item 5 stays.
    EXPECT_EQ(RUNCTL.CAPDIM[1], 120.0);
    EXPECT_EQ(RUNCTL.CAPDIM[4], 54.0);
    EXPECT_EQ(RUNCTL.CAPDIM[5], 7.0);
    EXPECT_EQ(CAPPAS.IPASMD, c.ipasmd);
    EXPECT_EQ(CAPPAS.IPASSL, c.ipassl);
    EXPECT_EQ(CAPPAS.NPASIN, c.npasin);
    EXPECT_EQ(CAPPAS.PASK50, c.k50);
    EXPECT_EQ(CAPDAT.NXCAP, c.nxcap);
    EXPECT_EQ(LCASE.NLCASE, 1);  // the load cases still start at their header
  }
}

TEST(ReadInput, LoadCaseFieldsInTheirOrder) {
  Input in;
  in.cases_count = " 1 1 2 3 0";
  in.cases = " 5 4 3 2 1 0 9 8 7 6 5 4 3 2 1 0 9 8 7 6 5 4 3 2 1\n" + std::string(CASE1);
  InputRun run(in.text());
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(ENVCTL.IENVLC, 1);
  EXPECT_EQ(ENVCTL.ENVOLC, 2);
  EXPECT_EQ(ENVCTL.ENVNPC, 3);
  EXPECT_EQ(ENVCTL.ENVSW(1, 1), 5);
  EXPECT_EQ(ENVCTL.ENVSW(1, 25), 1);
  EXPECT_EQ(ENVCTL.ENVSW(1, 26), 0);
  EXPECT_EQ(LCASE.LCCTL(1).NTHREQ, 2);
  EXPECT_EQ(LCASE.LCCTL(1).MAXITC, 100);
  EXPECT_EQ(LCASE.LCCTL(1).MAXITP, 50);
  EXPECT_EQ(LCASE.LCCTL(1).TOLPIL, 0.0001);
  EXPECT_EQ(LCASE.LCCTL(1).FINCR, 0.25);
  EXPECT_EQ(LCASE.LCNAME(1), test::pad("LATERAL LOAD AT THE CAP", 80));
  EXPECT_EQ(LCASE.LCTYPE(1), 1);
  EXPECT_EQ(LCASE.LCCTL(1).IOUTLV, 2);
  EXPECT_EQ(LCASE.LCCTL(1).NPREVN, 1);
  EXPECT_EQ(LCASE.LCSCAL(1), 1.5);
  EXPECT_EQ(LCASE.LCCTL(1).IAXVAR, 1);
  EXPECT_EQ(LCASE.LCPRSW(1, 1), 1);
  EXPECT_EQ(LCASE.LCPRSW(1, 25), 25);
  EXPECT_EQ(LCASE.LCNCON(1), 1);
  EXPECT_EQ(LCASE.LCCONC(1, 1, 2), 10000.0);
  EXPECT_EQ(LCASE.LCCONC(1, 1, 8), 8.0 * 12);  // the point in feet, converted to inches
  EXPECT_EQ(LCASE.LCCONC(1, 1, 9), 9.0 * 12);
}

TEST(ReadInput, RepeatedCountsTheSecondValueWins) {
  // Record 5 says 3 pushover factors and the count record says 0: no factor
  // records and no keep flags (no pushover, so the echo adds no default
  // factors).
  Input in;
  in.cases =
      " 0 0 0 1 0 100 100\n 0.00001 0.00001 0.1 0.001\nPUSHOVER COUNT REPLACED\n"
      " 1 0 0 0 0 0 0 0\n 2 1 1.0 0 0.0 0.0 0 0 0 0 3\n 0\n"
      " 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
      " 0\n 0\n 0\n 0\n 0\n";
  // A combination with 2 members in record 4 and 3 in the count record.
  in.combinations =
      " 1 0 0 0 0\n 0 0 0 1 0 100 100\n 0.00001 0.00001 0.1 0.001\nCOMBINATION ONE\n"
      " 0.9 0.75 2\n 2 1 0 0.0 0.0 0 0 0\n 0\n"
      " 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
      " 3\n 1 1.2\n 1 1.6\n 1 0.5\n";
  InputRun run(in.text());
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(LCASE.LCNPSF(1), 0);
  EXPECT_EQ(LCASE.LCKEEP(1, 1), 0);
  EXPECT_EQ(LCOMB.NLCOMB, 1);
  EXPECT_EQ(LCOMB.CBNAME(1), test::pad("COMBINATION ONE", 80));
  EXPECT_EQ(LCOMB.CBRFS(1), 0.75);
  EXPECT_EQ(LCOMB.CBNMEM(1), 3);
  EXPECT_EQ(LCOMB.CBFACT(1, 3), 0.5);
}

TEST(ReadInput, PrescribedCapValuesPushoverFactorsAndAssignments) {
  Input in;
  in.cases =
      " 0 0 0 1 0 100 100\n 0.00001 0.00001 0.1 0.001\nPRESCRIBED\n"
      " 1 0 0 0 0 0 1 1\n 2 1 1.0 0 0.0 0.0 0 0 0 1 2\n 0\n"
      " 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
      " 0\n"
      " 1\n 1 2 1 1 1 1 0.5 0 0.0\n"              // one distributed-load assignment
      " 2\n 0.5\n 1.0\n"                           // two point values
      " 0 1 1 0 0 0\n 0.01 0 0 5.0 0 0\n 0 0 0 0 0 0\n 1.0 2.0 3.0\n"  // prescribed values
      " 2\n 0.5\n 1.0\n 1 0 0 0 0 0 1 0\n"         // two pushover factors and the keep flags
      " 1\n 7 1 1 1 1 0 0.0 1 2.0\n";              // one soil-movement assignment
  // The assignments name load set 1 and pile 1: the minimal model's pile,
  // with one set of each kind.
  const std::string model = test::fixture("minimal-3d.inp");
  const std::string after_sets = model.substr(model.find("PILE ARRANGEMENT"));
  in.tail = "DISTRIBUTED LOAD SETS\n 1\n 2\n 0.0 1.0\n 10.0 1.0\n"
            "SOIL MOVEMENT SETS\n 1\n 2\n 0.0 0.5\n 10.0 0.5\n" + after_sets;
  InputRun run(in.text());
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(LCASE.LCNDST(1), 1);
  EXPECT_EQ(LCASE.LCDIST(1, 1).AXIS, 2);
  EXPECT_EQ(LCASE.LCDIST(1, 1).FACTOR_Y, 0.5);
  EXPECT_EQ(LCASE.LCNPTV(1), 2);
  EXPECT_EQ(LCASE.LCPTV(1, 2), 1.0);
  EXPECT_EQ(CASEBC.BCFLAG(1, 2), 1);
  EXPECT_EQ(CASEBC.BCVALA(1, 1), 0.01);
  EXPECT_EQ(CASEBC.BCVALA(1, 4), 5.0);
  EXPECT_EQ(CASEBC.BCXYZ(1, 3), 3.0 * 12);  // feet, converted to inches
  EXPECT_EQ(LCASE.LCNPSF(1), 2);
  EXPECT_EQ(LCASE.LCPSF(1, 2), 1.0);
  EXPECT_EQ(LCASE.LCKEEP(1, 7), 1);
  EXPECT_EQ(LCASE.LCNSMV(1), 1);
  EXPECT_EQ(LCASE.LCSMOV(1, 1).NUM, 7);
  EXPECT_EQ(LCASE.LCSMOV(1, 1).SET_Z, 1);
  EXPECT_EQ(LCASE.LCSMOV(1, 1).FACTOR_Z, 2.0);
}

TEST(ReadInput, NoLoadCasesStillReadsTheCombinations) {
  Input in;
  in.cases_count = " 0 0 0 0 0";
  in.cases = "";
  InputRun run(in.text());
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(LCASE.NLCASE, 0);
  EXPECT_EQ(ENVCTL.ENVSW(1, 1), 0);
}

TEST(ReadInput, CurveExportFileIsCreatedEvenWithoutCurves) {
  Input in;
  in.control = " 1 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1";  // ICRV28 0, IUNF28 1
  InputRun run(in.text());
  ASSERT_EQ(run.status, 0);
  const std::string exported = test::run_file(run.dir, 24);
  ASSERT_TRUE(std::filesystem::exists(exported));
  EXPECT_EQ(std::filesystem::file_size(exported), 0u);
}

// Input that cannot be used ends the run with the engine's own status and a
// message naming the file, the section, the line and the item.
TEST(ReadInput, MalformedInputEndsTheRunWithItsMessage) {
  struct Case {
    const char* what;
    std::string Input::*part;
    std::string text;
    int32_t status;
    const char* where;    // the location line of the message
    const char* message;  // the line after it
  };
  const std::string case_head = " 0 0 0 1 0 100 100\n 0.00001 0.00001 0.1 0.001\nNAME\n 1 0 0 0 0 0 0 0\n";
  const std::string case_mid = " 2 1 1.0 0 0.0 0.0 0 0 0 0 0\n 0\n 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
  // A plain case (no loads, points or factors) with its records 1 and 2.
  const auto plain_case = [&](const std::string& record1, const std::string& record2) {
    return record1 + "\n" + record2 + "\nNAME\n 1 0 0 0 0 0 0 0\n" + case_mid + " 0\n 0\n 0\n 0\n 0\n";
  };
  // The first four records of a case in analysis mode `mode`.
  const auto case_head_mode = [](int mode) {
    return " 0 0 0 1 0 100 100\n 0.00001 0.00001 0.1 0.001\nNAME\n 1 " + std::to_string(mode) + " 0 0 0 0 0 0\n";
  };
  const Case cases[] = {
      {"letter", &Input::control, " 1 3 0 0 X 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", status::BAD_VALUE,
       "INPUT DATA FILE run.r05, SECTION 1 (CONTROL), LINE 4, COLUMN 10:",
       "CONTROL RECORD, VALUE 5: EXPECTED AN INTEGER, FOUND 'X'"},
      // A bad token is shown by its start; a line beyond the longest record
      // is refused as it is read.
      {"long token", &Input::control, " 1 3 0 0 " + std::string(50000, 'X') + " 0", status::BAD_VALUE,
       "INPUT DATA FILE run.r05, SECTION 1 (CONTROL), LINE 4, COLUMN 10:",
       "CONTROL RECORD, VALUE 5: EXPECTED AN INTEGER, FOUND 'XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX...'"},
      {"million-character line", &Input::control, " 1 3 0 0 " + std::string(1000000, 'X'),
       status::BAD_VALUE, "INPUT DATA FILE run.r05, SECTION 1 (CONTROL), LINE 4:",
       "(a line longer than 65536 characters)"},
      // 1E308 feet is beyond the largest number in inches.
      {"infinite once converted", &Input::cap, " 1.0E308 12.0 3.0 4.5 7.0 0", status::BAD_VALUE,
       "INPUT DATA FILE run.r05, PILE CAP, RECORD 1, ITEM 1 (LENGTH ALONG Y):",
       "THE VALUE 1.0000000000000000E+308 IS NO FINITE NUMBER IN INTERNAL UNITS"},
      {"real for integer", &Input::cases_count, " 1.0 0 0 0 0", status::BAD_VALUE,
       "INPUT DATA FILE run.r05, SECTION 3 (LOAD CASES), LINE 8, COLUMN 2:",
       "LOAD CASES, COUNT RECORD, VALUE 1: EXPECTED AN INTEGER, FOUND '1.0'"},
      {"ends inside", &Input::cases, case_head, status::EARLY_END,
       "INPUT DATA FILE run.r05, SECTION 3 (LOAD CASES)",
       "THE FILE ENDS WHERE LOAD CASE 1, RECORD 5"},
      {"cases", &Input::cases_count, " 101 0 0 0 0", status::TOO_MANY,
       "INPUT DATA FILE run.r05, SECTION 3 (LOAD CASES), LINE 8:",
       "LOAD CASES: 101 GIVEN, THE PROGRAM TAKES AT MOST 100"},
      {"loads", &Input::cases, case_head + case_mid + " 101\n", status::TOO_MANY, "LINE 16:",
       "LOAD CASE 1, CONCENTRATED LOADS: 101 GIVEN, THE PROGRAM TAKES AT MOST 100"},
      {"assignments", &Input::cases, case_head + case_mid + " 0\n 101\n", status::TOO_MANY, "LINE 17:",
       "LOAD CASE 1, DISTRIBUTED-LOAD ASSIGNMENTS: 101 GIVEN, THE PROGRAM TAKES AT MOST 100"},
      {"points", &Input::cases, case_head + case_mid + " 0\n 0\n 26\n", status::TOO_MANY, "LINE 18:",
       "LOAD CASE 1, POINT VALUES: 26 GIVEN, THE PROGRAM TAKES AT MOST 25"},
      {"factors", &Input::cases, case_head + case_mid + " 0\n 0\n 0\n 26\n", status::TOO_MANY, "LINE 19:",
       "LOAD CASE 1, PUSHOVER FACTORS: 26 GIVEN, THE PROGRAM TAKES AT MOST 25"},
      {"movements", &Input::cases, case_head + case_mid + " 0\n 0\n 0\n 0\n 101\n", status::TOO_MANY,
       "LINE 20:", "LOAD CASE 1, SOIL-MOVEMENT ASSIGNMENTS: 101 GIVEN, THE PROGRAM TAKES AT MOST 100"},
      {"combinations", &Input::combinations, " 101 0 0 0 0\n", status::TOO_MANY,
       "SECTION 4 (LOAD COMBINATIONS)", "LOAD COMBINATIONS: 101 GIVEN, THE PROGRAM TAKES AT MOST 100"},
      {"members", &Input::combinations,
       " 1 0 0 0 0\n 0 0 0 1 0 100 100\n 0.00001 0.00001 0.1 0.001\nC\n 1.0 1.0 1\n 2 1 0 0.0 0.0 0 0 0\n 0\n"
       " 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n 101\n",
       status::TOO_MANY, "SECTION 4 (LOAD COMBINATIONS)",
       "LOAD COMBINATION 1, MEMBER CASES: 101 GIVEN, THE PROGRAM TAKES AT MOST 100"},
      {"zero increment", &Input::cases,
       plain_case(" 0 0 0 1 0 100 100", " 0.00001 0.00001 0.0 0.001"),
       status::BAD_CONTROL, "SECTION 3 (LOAD CASES), LINE 10:",
       "LOAD CASE 1, RECORD 2, ITEM 3, LOAD INCREMENT FACTOR 0.00000: IT MUST BE ABOVE ZERO"},
      // Ten thousand steps of 0.00009 reach 0.9 of the load.
      {"increment too small to reach the load", &Input::cases,
       plain_case(" 0 0 0 1 0 100 100", " 0.00001 0.00001 0.00009 0.00001"),
       status::BAD_CONTROL, "SECTION 3 (LOAD CASES), LINE 10:",
       "LOAD CASE 1, RECORD 2, ITEM 3, LOAD INCREMENT FACTOR 9.000000E-05: IT MUST BE AT LEAST 1/10000: A SOLVE APPLIES ITS "
       "LOAD IN AT MOST 10000 STEPS"},
      // The warnings of a step or pile that does not close print the limit
      // in five columns.
      {"cap iterations beyond five digits", &Input::cases,
       plain_case(" 0 0 0 1 0 100000 100", " 0.00001 0.00001 0.1 0.001"),
       status::BAD_CONTROL, "SECTION 3 (LOAD CASES), LINE 9:",
       "LOAD CASE 1, RECORD 1, ITEM 6, MAXIMUM ITERATIONS OF THE PILE CAP 100000: IT MUST BE 1 TO 99999"},
      // The factor of a point or a pushover step is printed as F10.4.
      {"flexibility factor beyond its printed field", &Input::cases,
       case_head_mode(1) + case_mid + " 0\n 0\n 2\n 1.0\n -2147483648\n 0\n 0\n", status::BAD_CONTROL,
       "SECTION 3 (LOAD CASES), LINE 20:",
       "LOAD CASE 1, POINT VALUE 2 -2.147484E+09: IT MUST LIE BETWEEN -9999.9999 AND 99999.9999"},
      {"pushover factor beyond its printed field", &Input::cases,
       case_head + " 2 1 1.0 0 0.0 0.0 0 0 0 1 1\n 0\n 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
           " 0\n 0\n 0\n 1\n 1.0E30\n 1 0 0 0 0 0 0 0\n 0\n",
       status::BAD_CONTROL, "SECTION 3 (LOAD CASES), LINE 20:",
       "LOAD CASE 1, PUSHOVER FACTOR 1 1.000000E+30: IT MUST LIE BETWEEN -9999.9999 AND 99999.9999"},
      // One load level, then the target block: basis 1, DOF 1, six
      // targets, tolerance 5 %, 1E30 trials, no axial terms, whole load.
      {"trials of a target beyond five digits", &Input::cases,
       case_head_mode(11) + case_mid + " 0\n 0\n 13\n 0.5\n 1\n 1\n 0.1\n 0\n 0\n 0\n 0\n 0\n 5.0\n 1E30\n 0\n 0\n"
           " 0\n 0\n",
       status::BAD_CONTROL, "SECTION 3 (LOAD CASES), LINE 29:",
       "LOAD CASE 1, POINT VALUE 11 (TRIALS OF A TARGET) 1.000000E+30: IT MUST LIE BETWEEN -9999 AND 99999"},
      // A limit of iterations below 1 lets no solution be made.
      {"no cap iterations", &Input::cases,
       plain_case(" 0 0 0 1 0 0 100", " 0.00001 0.00001 0.1 0.001"),
       status::BAD_CONTROL, "SECTION 3 (LOAD CASES), LINE 9:",
       "LOAD CASE 1, RECORD 1, ITEM 6, MAXIMUM ITERATIONS OF THE PILE CAP 0: IT MUST BE 1 TO 99999"},
      {"negative pile iterations", &Input::cases,
       plain_case(" 0 0 0 1 0 100 -2147483648", " 0.00001 0.00001 0.1 0.001"),
       status::BAD_CONTROL, "SECTION 3 (LOAD CASES), LINE 9:",
       "LOAD CASE 1, RECORD 1, ITEM 7, MAXIMUM ITERATIONS OF EACH PILE -2147483648: IT MUST BE 1 TO 99999"},
  };
  for (const Case& c : cases) {
    Input in;
    in.*c.part = c.text;
    in.ends_after_cases = c.status == status::EARLY_END;
    InputRun run(in.text());
    EXPECT_EQ(run.status, c.status) << c.what;
    const auto message = run.end_message();
    ASSERT_GE(message.size(), 6u) << c.what;
    EXPECT_EQ(message[0], "     * ERROR IN ANALYSIS *") << c.what;
    EXPECT_NE(message[2].find(c.where), std::string::npos) << c.what << ": " << message[2];
    EXPECT_NE(message[3].find(c.message), std::string::npos) << c.what << ": " << message[3];
    EXPECT_EQ(message[message.size() - 2].rfind("     Execution Time", 0), 0u) << c.what;
    for (int u = 1; u <= MAX_UNIT; ++u) EXPECT_FALSE(unit_is_open(u)) << c.what << " unit " << u;
    for (const std::string& line : run.runtime) EXPECT_LT(line.size(), 200u) << c.what;
  }
}


// The smallest load increment that reaches the full load in the steps of a
// solve, the largest iteration limits, and the factors at both ends of their
// printed field are valid input; the case is analysed (no piles: nothing to
// solve).
TEST(ReadInput, ControlsAndFactorsAtTheEndsOfTheirRangesAreAccepted) {
  Input in;
  in.cases =
      " 0 0 0 1 0 99999 99999\n 0.00001 0.00001 0.0001 0.0001\nNAME\n 1 1 0 0 0 0 0 0\n"
      " 2 1 1.0 0 0.0 0.0 0 0 0 1 2\n 0\n 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
      " 0\n 0\n 2\n 99999.9999\n -9999.9999\n 2\n -9999.9999\n 99999.9999\n 1 0 0 0 0 0 0 0\n 0\n";
  InputRun run(in.text());
  EXPECT_EQ(run.status, 0) << RUNCTL.ERRDET;
  EXPECT_EQ(LCASE.LCCTL(1).MAXITC, 99999);
  EXPECT_EQ(LCASE.LCPTV(1, 1), 99999.9999);
  EXPECT_EQ(LCASE.LCPSF(1, 1), -9999.9999);
}

// The line of the file that begins with `start` (1 = the first line).
long line_of(const std::string& text, const std::string& start) {
  const std::vector<std::string> lines = test::split_lines(text);
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (lines[k].rfind(start, 0) == 0) return long(k + 1);
  return 0;
}

// A record whose values run over several lines: the message names the line
// where the record began as well as the line where reading stopped, since a
// value missing on the first shows only on the second.
TEST(ReadInput, ARecordOverSeveralLinesNamesWhereItBegan) {
  struct Case {
    const char* what;
    std::string from, to;  // the part of the sections after the combinations replaced
    std::string begins;    // the line where the failing record begins
    std::string stops;     // the line where reading stops
    const char* where;     // the section of the message
    const char* message;   // the line after the location
    int values;            // the values the record needs
    const char* held;      // what the line where reading stopped holds there
  };
  const Case cases[] = {
      // Nine integers for ten: the tenth is sought on the next line.
      {"integer missing", "PILE ARRANGEMENT\n 0\n",
       "PILE ARRANGEMENT\n 1\n 2 2 1 0 0 0 0 0 1\n 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n 0.0 0.0 0.0 0.0 90.0 0.0 0.0\n",
       " 2 2 1 0 0 0 0 0 1", " 0.0 0.0 1.0", "SECTION 7 (PILE ARRANGEMENT)",
       "PILE 1, RECORD 1, VALUE 10: EXPECTED AN INTEGER, FOUND '0.0'", 10, "'0.0'"},
      // Seven dimensions for eight: the first record takes the first value
      // of the second and skips the rest of its line; the second then
      // begins on the line after and runs into the shape name.
      {"dimension missing", "CROSS SECTIONS\n 0\n",
       "CROSS SECTIONS\n 1\n 1 1 1 0\n PIPE24\n 24.0 23.0 24.0 24.0 0.0 0.5 0.5\n"
       " 11.2E6 36.91 2549.4 2549.4 0.0 5.7105E10 9.942E6 3.99E5 29.0E6 0.0 75.40 0 9.942E6 3.99E5 0\n"
       " 0 0 0.0 0 0 0\n NONE\n",
       " 0 0 0.0 0 0 0", " NONE", "SECTION 9 (CROSS SECTIONS)",
       "CROSS SECTION 1, TOP VALUES 9 TO 18 AND OPTIONS, VALUE 7: EXPECTED A REAL NUMBER, FOUND 'NONE'", 15,
       "'NONE'"},
  };
  for (const Case& c : cases) {
    Input in;
    in.tail.replace(in.tail.find(c.from), c.from.size(), c.to);
    const std::string text = in.text();
    const long begins = line_of(text, c.begins), stops = line_of(text, c.stops);
    ASSERT_TRUE(begins > 0 && stops > begins) << c.what;
    InputRun run(text);
    EXPECT_EQ(run.status, status::BAD_VALUE) << c.what;
    const auto message = run.end_message();
    ASSERT_GE(message.size(), 7u) << c.what;
    EXPECT_NE(message[2].find(std::string(c.where) + ", LINE " + std::to_string(stops) + ","), std::string::npos)
        << c.what << ": " << message[2];
    EXPECT_NE(message[3].find(c.message), std::string::npos) << c.what << ": " << message[3];
    const std::string started = "  THE RECORD BEGINS ON LINE " + std::to_string(begins) + " AND NEEDS " +
                                std::to_string(c.values) + " VALUES; READING STOPPED ON LINE " +
                                std::to_string(stops) + ", WHICH HOLDS " + c.held;
    EXPECT_NE(message[4].find(started), std::string::npos) << c.what << ": " << message[4];
  }
  // A record on one line keeps the two-line message.
  Input one_line;
  one_line.control = " 1 3 0 0 X 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
  InputRun run(one_line.text());
  const auto message = run.end_message();
  ASSERT_GE(message.size(), 5u);
  EXPECT_EQ(message[4].find("THE RECORD BEGINS"), std::string::npos) << message[4];
}

// Numbers left after the values of a record on its last line are not read:
// the run goes on, and the runtime file warns, naming the line and the
// column. A note that begins with a word, and what follows a slash, draw no
// warning.
// A two-dimensional analysis reads of a concentrated load its values 1 to 3
// (forces X and Y, moment about Z) and its point from values 7 and 8. A
// value that it does not read and that is not zero draws a warning naming
// it, so that a point written as values 4 and 5 is not ignored without a
// word; a three-dimensional analysis reads all nine.
TEST(ReadInput, ConcentratedLoadValuesThatAPlaneAnalysisDoesNotReadAreNamed) {
  const std::string why =
      " NOT USED: A TWO-DIMENSIONAL ANALYSIS READS FORCE X, FORCE Y AND MOMENT Z FROM VALUES 1 TO 3 AND THE "
      "POINT OF APPLICATION FROM VALUES 7 (X) AND 8 (Y)";
  struct Case {
    const char* antyp;
    const char* load;
    std::string named;  // "" for no warning
  };
  const Case cases[] = {
      {"2", " 0.0 100.0 50.0 3.0 1.5 0.0 0.0 0.0 0.0", "VALUE 4 (FORCE Z) 3.00000, VALUE 5 (MOMENT Y) 1.50000"},
      {"2", " 1.0 100.0 3.0 4.0 5.0 -6.0 7.0 8.0 9.0",
       "VALUE 4 (FORCE Z) 4.00000, VALUE 5 (MOMENT Y) 5.00000, VALUE 6 (MOMENT X) -6.00000, VALUE 9 (POINT OF "
       "APPLICATION Z) 9.00000"},
      {"2", " 0.0 100.0 50.0 0.0 0.0 0.0 3.0 1.5 0.0", ""},
      {"3", " 0.0 100.0 50.0 3.0 1.5 0.0 0.0 0.0 0.0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.antyp) + "D:" + c.load);
    Input in;
    in.control = std::string(" 1 ") + c.antyp + " 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
    std::string cases_text = CASE1;
    const std::string load3d = " 1.0 10000.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0\n";
    cases_text.replace(cases_text.find(load3d), load3d.size(), std::string(c.load) + "\n");
    in.cases = cases_text;
    if (std::string(c.antyp) == "2") {
      const std::string torque = "PILES WITH GENERATED TORQUE CURVES\n 0\n";
      in.tail.erase(in.tail.find(torque), torque.size());
    }
    InputRun run(in.text());
    ASSERT_EQ(run.status, 0);
    std::vector<std::string> warnings;
    for (std::size_t k = 0; k + 1 < run.runtime.size(); ++k) {
      if (run.runtime[k].rfind("     ** WARNING **  INPUT DATA FILE", 0) == 0)
        warnings.push_back(run.runtime[k] + "\n" + run.runtime[k + 1]);
    }
    if (c.named.empty()) {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
      continue;
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "     ** WARNING **  INPUT DATA FILE run.r05, SECTION 3 (LOAD CASES), LINE 17:\n" +
                               std::string(20, ' ') + "LOAD CASE 1, CONCENTRATED LOAD 1: " + c.named + why);
  }
}

TEST(ReadInput, NumbersLeftOnARecordsLineDrawAWarning) {
  struct Case {
    const char* cap;
    const char* left;  // the text the warning shows, "" for no warning
  };
  const Case cases[] = {
      {" 10.0 12.0 3.0 4.5 7.0 0 9.5", "9.5"},
      {" 10.0 12.0 3.0 4.5 7.0 0, 2*1 0   two more", "2*1 0   two more"},
      {" 10.0 12.0 3.0 4.5 7.0 0   cap 10 x 12 ft, 3 ft thick", ""},
      {" 10.0 12.0 3.0 4.5 7.0 0 / 9.5", ""},
      {" 10.0 12.0 3.0 4.5 7.0 0  ,  ", ""},
  };
  for (const Case& c : cases) {
    Input in;
    in.cap = c.cap;
    InputRun run(in.text());
    EXPECT_EQ(run.status, 0) << c.cap;
    EXPECT_EQ(RUNCTL.CAPDIM[1], 10.0 * 12.0) << c.cap;  // the values themselves are read
    std::vector<std::string> warnings;
    for (std::size_t k = 0; k + 1 < run.runtime.size(); ++k) {
      if (run.runtime[k].rfind("     ** WARNING **  INPUT DATA FILE", 0) == 0)
        warnings.push_back(run.runtime[k] + "\n" + run.runtime[k + 1]);
    }
    if (std::string(c.left).empty()) {
      EXPECT_TRUE(warnings.empty()) << c.cap << ": " << (warnings.empty() ? "" : warnings[0]);
      continue;
    }
    ASSERT_EQ(warnings.size(), 1u) << c.cap;
    const std::string column = std::to_string(std::string(c.cap).find(c.left) + 1);
    EXPECT_EQ(warnings[0], "     ** WARNING **  INPUT DATA FILE run.r05, SECTION 2 (PILE CAP), LINE 6, COLUMN " +
                               column + ":\n" + std::string(20, ' ') +
                               "RECORD 1 TAKES 6 VALUES; THE REST OF THE LINE IS NOT READ: '" + c.left + "'");
  }
}

}  // namespace
}  // namespace korva
