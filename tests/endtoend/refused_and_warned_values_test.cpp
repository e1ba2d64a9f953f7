// Codes outside their lists and values that the analysis cannot use, one row
// per kind: each is refused at its own line with the status of a control
// value that has no meaning (46), or of a reference to an item that is not
// there (45), or the run takes it as one listed value in every part and says
// so once where it stands. The ends that the input manual accepts stay
// accepted without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/status.h"
#include "testutil.h"

namespace korva {
namespace {

// Lines `line` .. `line` + `count` - 1 of a fixture (numbered from 1) replaced
// by `text` (which may hold several lines, or none); line 0 appends `text`.
struct LineEdit {
  int line;
  std::string text;
  int count = 1;
};

std::string edited_fixture(const char* fixture, const std::vector<LineEdit>& edits) {
  std::vector<std::string> lines = test::split_lines(test::fixture(fixture));
  // From the bottom up, so that the line numbers are those of the fixture.
  std::vector<LineEdit> sorted = edits;
  std::sort(sorted.begin(), sorted.end(), [](const LineEdit& a, const LineEdit& b) {
    return (a.line == 0 ? 1 << 30 : a.line) > (b.line == 0 ? 1 << 30 : b.line);
  });
  for (const LineEdit& e : sorted) {
    const std::vector<std::string> added = test::split_lines(e.text);
    if (e.line == 0) {
      lines.insert(lines.end(), added.begin(), added.end());
      continue;
    }
    const auto first = lines.begin() + (e.line - 1);
    lines.erase(first, first + e.count);
    lines.insert(lines.begin() + (e.line - 1), added.begin(), added.end());
  }
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// The warnings of the input data file on the runtime file: the place after
// "** WARNING **" and the text on the line below it.
struct Warning {
  std::string place, text;
};
std::vector<Warning> input_warnings(const std::vector<std::string>& runtime) {
  const std::string head = "     ** WARNING **  INPUT DATA FILE ";
  std::vector<Warning> found;
  for (std::size_t k = 0; k + 1 < runtime.size(); ++k) {
    if (runtime[k].rfind(head, 0) != 0) continue;
    const std::string& next = runtime[k + 1];
    found.push_back({runtime[k].substr(20), next.substr(next.find_first_not_of(' '))});
  }
  return found;
}

// minimal-3d.inp: line 4 the control record, 9 record 1 of load case 1, 30
// to 32 the pile's records, 40 record 1 of its cross section, 42 and 43 the
// section's records 1 and 2 (E the ninth value of line 43, the taper flag
// the last), 57 and 58 section 14, 64 the last line of the file.
const char* const M3 = "minimal-3d.inp";
const char* const F3 = "full-3d.inp";
const std::string ALL_25 = " 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1";
const std::string SECTION_1 = " 11.2E6 36.91 2549.4 2549.4 0.0 5.7105E10 9.942E6 3.99E5 ";
const std::string SECTION_1_END = " 0.0 75.40 0 9.942E6 3.99E5 ";
// The pile's p-multiplier along Y is the third value of line 31.
std::string multipliers(const char* p) { return std::string(" 0.0 0.0 ") + p + " 1.0 1.0 1.0 1.0"; }
// A nonlinear cross section of type `type` in place of lines 40 to 45 (its
// type record on line 42).
std::string nonlinear_section(const char* type) {
  return std::string(" 0 0 0 1\n USEREI24\n ") + type +
         " 0.0 0.0 24.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
         " 0.0 0.0 0.0 0.0 0.0 0.0 0 0 0 0\n NONE\n"
         " 0 0 0 0 0 0.0 0.0 0.0 0.0 0.0 0\n 0 0 0 0 0 0 0.0 0.0 0.0 0.0\n 0 0 0 0 0 0.0 0.0 0.0 0.0 0.0\n"
         " 0 0 0 0 0\n 0 0 1 0 0 0 0 0 0.0 0.0 0.0 0 0.0 0.0 0.0 0";
}

TEST(RefusedAndWarnedValues, AreRefusedOrTakenAtTheirLine) {
  const int32_t BAD = status::BAD_CONTROL, MISSING = status::MISSING_ITEM;
  const std::string file = "INPUT DATA FILE run.r05, ";
  struct Case {
    const char* what;
    const char* fixture;
    std::vector<LineEdit> edits;
    int32_t status;     // 0: accepted, with the warning below or with none
    std::string place;  // the place of the refusal or warning ("" for none)
    std::string text;   // the start of what it says
  } const cases[] = {
      // A flag above 1 reads the bottom records (here a pipe of 20 in) and is
      // the flag 1 of a tapered round section everywhere.
      {"a taper flag of 2", M3,
       {{43, SECTION_1 + "29.0E6" + SECTION_1_END + "2\n 20.0 19.0 20.0 20.0 0.0 0.0 0.5 0.5\n"
                 " 11.2E6 30.6 1450.0 1450.0 0.0 3.2E10 6.0E6 3.3E5 29.0E6 0.0 62.8 6.0E6 3.3E5"}},
       0, "SECTION 9 (CROSS SECTIONS), LINE 43:",
       "CROSS SECTION 1, RECORD 2, TAPER FLAG: CODE 2 IS NOT IN ITS LIST (0 UNTAPERED, 1 BOTTOM VALUES FOLLOW): "
       "TAKEN AS 1 (BOTTOM VALUES FOLLOW) IN EVERY PART OF THE RUN"},
      // The basis of a target block (its point value 2 here, line 22) is 0
      // or 1, read by truncation; 2 was headed as a target deflection and
      // solved as load levels.
      {"a target basis of 2", "envelope-with-target.inp", {{22, " 2"}}, BAD, "SECTION 3 (LOAD CASES), LINE 22:",
       "LOAD CASE 1, POINT VALUE 2 (BASIS OF THE TARGET BLOCK): CODE 2 IS NOT IN ITS LIST (0 THE TOTAL APPLIED LOAD, "
       "1 A TARGET DEFLECTION)"},
      {"a target basis of -1", "envelope-with-target.inp", {{22, " -1.0"}}, BAD, "SECTION 3 (LOAD CASES), LINE 22:",
       "LOAD CASE 1, POINT VALUE 2 (BASIS OF THE TARGET BLOCK): CODE -1 IS NOT IN ITS LIST"},
      {"a target basis of 1.5, read as 1", "envelope-with-target.inp", {{22, " 1.5"}}, 0, "", ""},
      // The pile takes user torque curve 1 (control item 7 = 1, section 16)
      // and names generated torque curve 4, of an empty section 14.
      {"a generated torque curve that section 14 does not hold", M3,
       {{4, " 1 3 0 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
        {30, " 2 2 1 0 0 1 0 0 1 4"},
        {57, " 0\nUSER TORQUE-ROTATION CURVES\n 1\n 1 3\n -300.0 -0.03\n 0.0 0.0\n 300.0 0.03", 2}},
       MISSING, "SECTION 7 (PILE ARRANGEMENT), LINE 30:",
       "PILE 1, GENERATED TORQUE CURVE: GENERATED TORQUE CURVE 4 IS NOT DEFINED (THERE ARE NO GENERATED TORQUE "
       "CURVES)"},
      // Control item 22 = 0: the profile after the last section is not read.
      {"a soil movement profile with control item 22 = 0", M3,
       {{0, "SOIL MOVEMENT PROFILE\n 2\n 0.0 1.0 0.0\n 10.0 0.0 0.0"}}, 0, "LINE 65:",
       "'SOIL MOVEMENT PROFILE' AND THE LINES AFTER IT ARE NOT READ (IGNORED): THE FILE GOES ON AFTER SECTION 19 "
       "(SECTION CURVE SETS, SECOND FAMILY), THE LAST SECTION READ; A SECTION AFTER IT IS READ ONLY WHEN THE INPUT "
       "ASKS FOR IT: SECTION 20 (DEPTH REDUCTION FACTORS) WITH CONTROL ITEM 21 = 1, SECTION 21 (SOIL MOVEMENT "
       "PROFILE) WITH CONTROL ITEM 22 = 1, SECTION 22 (CURVE EXPORT SELECTION) WITH CONTROL ITEM 23 = 1"},
      {"blank lines after the last section", M3, {{0, "\n   \n"}}, 0, "", ""},
      {"a p-multiplier of -1", M3, {{31, multipliers("-1.0")}}, BAD, "SECTION 7 (PILE ARRANGEMENT), LINE 31:",
       "PILE 1, RECORD 2, ITEM 3 (P-MULTIPLIER ALONG Y) -1.00000: A P-MULTIPLIER MUST BE 0 OR ABOVE"},
      {"a p-multiplier of 0: no soil resistance", M3, {{31, multipliers("0.0")}}, 0, "", ""},
      // Depth factors (control item 21 = 1, set 1 on the pile, line 68 the
      // first point of the set).
      {"a depth p-multiplier of -1", M3,
       {{4, " 1 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0"},
        {30, " 2 2 1 0 0 0 1 0 1 1"},
        {0, "DEPTH REDUCTION FACTORS\n 1\n 1 2\n 0.0 -1.0 1.0\n 100.0 1.0 1.0"}},
       BAD, "SECTION 20 (DEPTH REDUCTION FACTORS), LINE 68:",
       "DEPTH-FACTOR SET 1, POINT 1, VALUE 2 (P-MULTIPLIER) -1.00000: A P-MULTIPLIER MUST BE 0 OR ABOVE"},
      // Cyclic loading; a number below 1 is one cycle.
      {"a number of cycles of -1", M3, {{9, " 0 0 0 0 -1 100 100"}}, 0, "SECTION 3 (LOAD CASES), LINE 9:",
       "LOAD CASE 1, RECORD 1, ITEM 5 (NUMBER OF LOAD CYCLES) -1: A NUMBER BELOW 0 IS TAKEN AS 1 (ONE CYCLE), AS 0 "
       "IS"},
      {"a number of cycles of 0", M3, {{9, " 0 0 0 0 0 100 100"}}, 0, "", ""},
      {"an elastic shape of -1", M3, {{40, " 1 1 -1 0"}}, BAD, "SECTION 9 (CROSS SECTIONS), LINE 40:",
       "CROSS SECTION 1, RECORD 1, ITEM 3 (ELASTIC SHAPE): CODE -1 IS NOT IN ITS LIST (0 GENERAL, 1 CIRCULAR PIPE, 2 "
       "RECTANGULAR PIPE, 3 I SECTION, 4 H SECTION, 5 NAMED STEEL SHAPE)"},
      {"an elastic shape of 6", M3, {{40, " 1 1 6 0"}}, BAD, "SECTION 9 (CROSS SECTIONS), LINE 40:",
       "CROSS SECTION 1, RECORD 1, ITEM 3 (ELASTIC SHAPE): CODE 6 IS NOT IN ITS LIST"},
      {"an elastic shape of 0", M3, {{40, " 1 1 0 0"}}, 0, "", ""},
      // With nonlinear flexural rigidity (control item 9 = 1), where the
      // option is used.
      {"a moment option of 2", M3,
       {{4, " 1 3 0 0 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"}, {43, SECTION_1 + "29.0E6 0.0 75.40 2 9.942E6 3.99E5 0"}},
       0, "SECTION 9 (CROSS SECTIONS), LINE 43:",
       "CROSS SECTION 1, RECORD 2, MOMENT OPTION: CODE 2 IS NOT IN ITS LIST (0 ELASTIC, 1 ELASTIC-PERFECTLY PLASTIC AT "
       "ITS MOMENT CAPACITY): TAKEN AS 1 (ELASTIC-PERFECTLY PLASTIC) IN EVERY PART OF THE RUN"},
      {"a moment option of -1", M3, {{43, SECTION_1 + "29.0E6 0.0 75.40 -1 9.942E6 3.99E5 0"}}, BAD,
       "SECTION 9 (CROSS SECTIONS), LINE 43:", "CROSS SECTION 1, RECORD 2, MOMENT OPTION: CODE -1 IS NOT IN ITS LIST"},
      {"a Young's modulus of -1", M3, {{43, SECTION_1 + "-1.0" + SECTION_1_END + "0"}}, BAD,
       "SECTION 9 (CROSS SECTIONS), LINE 43:",
       "CROSS SECTION 1 (PIPE24), RECORD 2, VALUE 17 (YOUNG'S MODULUS E): -1.00000 PSI GIVEN; THE STIFFNESS OF THE "
       "PILE NEEDS A VALUE ABOVE 0"},
      {"a Young's modulus of 0", M3, {{43, SECTION_1 + "0.0" + SECTION_1_END + "0"}}, BAD,
       "SECTION 9 (CROSS SECTIONS), LINE 43:",
       "CROSS SECTION 1 (PIPE24), RECORD 2, VALUE 17 (YOUNG'S MODULUS E): 0.00000 PSI GIVEN"},
      {"a nonlinear section type of 12", M3, {{40, nonlinear_section("12"), 6}}, BAD,
       "SECTION 9 (CROSS SECTIONS), LINE 42:",
       "CROSS SECTION 1, TYPE AND DIMENSIONS, ITEM 1 (TYPE): CODE 12 IS NOT IN ITS LIST (1 RECTANGULAR CONCRETE, "},
      {"a nonlinear section type of 0", M3, {{40, nonlinear_section("0"), 6}}, BAD,
       "SECTION 9 (CROSS SECTIONS), LINE 42:", "CROSS SECTION 1, TYPE AND DIMENSIONS, ITEM 1 (TYPE): CODE 0 IS NOT"},
      {"a nonlinear section type of 11", M3, {{40, nonlinear_section("11"), 6}}, BAD,
       "SECTION 9 (CROSS SECTIONS), LINE 42:", "CROSS SECTION 1, TYPE AND DIMENSIONS, ITEM 1 (TYPE): CODE 11 IS NOT"},
      // The envelope over the cases (switch 1, its print switches below the
      // count record) prints by its output level as a case does.
      {"an envelope output level of -1", M3, {{8, " 1 1 -1 1 0\n" + ALL_25}},
       BAD, "SECTION 3 (LOAD CASES), LINE 8:",
       "LOAD CASES, COUNT RECORD, ITEM 3 (ENVELOPE OUTPUT LEVEL): CODE -1 IS NOT IN ITS LIST (0 CAP ONLY, 1 CAP AND "
       "PILE HEADS, 2 ALSO ALONG THE PILES)"},
      {"a number of threads of -1", M3, {{9, " 0 0 -1 1 0 100 100"}}, 0, "SECTION 3 (LOAD CASES), LINE 9:",
       "LOAD CASE 1, RECORD 1, ITEM 3 (THREADS) -1: A NUMBER BELOW 0 IS TAKEN AS 1 (ONE THREAD)"},
      {"a pushover flag of -1", M3, {{13, " 2 1 1.0 0 0.0 0.0 0 0 0 -1 0"}}, 0, "SECTION 3 (LOAD CASES), LINE 13:",
       "LOAD CASE 1, RECORD 5, ITEM 10 (PUSHOVER): CODE -1 IS NOT IN ITS LIST (0 OFF, 1 ON): TAKEN AS 0 (OFF)"},
      // Case 2 prescribes 20,000 lb along X at the cap (its flags on line 33).
      {"a prescribed cap flag of 2", "combination-prescribed-member.inp", {{33, " 2 1 1 1 1 1"}}, 0,
       "SECTION 3 (LOAD CASES), LINE 33:",
       "LOAD CASE 2, PRESCRIBED CAP FLAGS, ITEM 1: CODE 2 IS NOT IN ITS LIST (0 DISPLACEMENT PRESCRIBED, 1 LOAD "
       "GIVEN): TAKEN AS 1 (LOAD GIVEN)"},
      // Equivalent lateral springs (control item 3 = 2, model 1) on line 7.
      {"no increments of the cap's passive element", "embedded-cap-springs-z.inp", {{7, " 1 0"}}, BAD,
       "SECTION 2 (PILE CAP), LINE 7:",
       "PASSIVE-RESISTANCE RECORD, VALUE 2 (NUMBER OF INCREMENTS) 0: THE EQUIVALENT LATERAL SPRINGS TAKE 1 TO 200 "
       "INCREMENTS"},
      // Cross section 2 of full-3d.inp, a confined round shaft (type 2) of
      // two rebars given bar by bar: its type record on line 78, materials
      // and options 79, rebars 81, transverse bars 82, strands 85.
      {"a rebar layout of 5", F3, {{81, " 1 5 0 0 2 2.0 1.0 3.0 29000.0 60.0 1"}}, 0,
       "SECTION 9 (CROSS SECTIONS), LINE 81:",
       "CROSS SECTION 2, LONGITUDINAL REINFORCEMENT, ITEM 2 (LAYOUT (2 BY COORDINATES)): CODE 5 IS NOT IN ITS LIST (0 "
       "CIRCULAR, 1 RECTANGULAR OR SQUARE, 2 BAR BY BAR): TAKEN AS 0 (CIRCULAR)"},
      {"a transverse reinforcement type of 2", F3, {{82, " 0 0 2 2 0 0 0.2 0.5 6.0 60.0"}}, BAD,
       "SECTION 9 (CROSS SECTIONS), LINE 82:",
       "CROSS SECTION 2, TRANSVERSE REINFORCEMENT, ITEM 3 (TYPE OF THE TRANSVERSE REINFORCEMENT): CODE 2 IS NOT IN "
       "ITS LIST (0 SPIRAL, 1 HOOP)"},
      {"an embedded steel section of 4", F3,
       {{78, " 3 0.0 0.0 36.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"}, {79, " 0.0 4.0 0.0 0.0 29000.0 60.0 4 0 0 0"}}, BAD,
       "SECTION 9 (CROSS SECTIONS), LINE 79:",
       "CROSS SECTION 2, MATERIALS AND OPTIONS, ITEM 7 (EMBEDDED STEEL SECTION): CODE 4 IS NOT IN ITS LIST (0 NONE, "
       "1 PIPE, 2 I OR H, 3 NAMED STEEL SHAPE)"},
      {"an I or H selector of 2", F3,
       {{78, " 8 14.0 14.0 0.0 0.0 0.0 0.5 0.5 0.0 0.0 0.0"}, {79, " 0.0 4.0 0.0 0.0 29000.0 60.0 0 2 0 0"}}, BAD,
       "SECTION 9 (CROSS SECTIONS), LINE 79:",
       "CROSS SECTION 2, MATERIALS AND OPTIONS, ITEM 8 (I OR H SECTION): CODE 2 IS NOT IN ITS LIST (0 I SECTION, 1 H "
       "SECTION)"},
      // A round prestressed pile (type 4) prints its strand.
      {"a strand type of 12", F3,
       {{78, " 4 0.0 0.0 36.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"}, {85, " 12 0 2 0 1 0.153 0.5 2.0 270.0 20.0"}}, 0,
       "SECTION 9 (CROSS SECTIONS), LINE 85:",
       "CROSS SECTION 2, PRESTRESSING STRANDS, ITEM 1 (STRAND TYPE): CODE 12 IS NOT IN ITS LIST (0 USER-DEFINED, "},
  };
  // The warnings of each fixture as it stands, which an edit leaves.
  std::map<std::string, std::vector<Warning>> own;
  for (const Case& c : cases) {
    if (own.count(c.fixture) == 0) own[c.fixture] = input_warnings(test::InputRun(test::fixture(c.fixture)).runtime);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::InputRun run(edited_fixture(c.fixture, c.edits));
    EXPECT_EQ(run.status, c.status);
    std::vector<Warning> warnings;
    for (const Warning& w : input_warnings(run.runtime)) {
      const std::vector<Warning>& before = own[c.fixture];
      if (std::none_of(before.begin(), before.end(),
                       [&](const Warning& b) { return b.place == w.place && b.text == w.text; })) {
        warnings.push_back(w);
      }
    }
    if (c.status != 0) {
      const std::vector<std::string> message = run.end_message();
      ASSERT_GE(message.size(), 4u);
      EXPECT_EQ(message[0], "     * ERROR IN ANALYSIS *");
      EXPECT_EQ(message[2], "     " + file + c.place);
      EXPECT_EQ(message[3].rfind("       " + c.text, 0), 0u) << message[3];
      continue;
    }
    if (c.place.empty()) {
      EXPECT_TRUE(warnings.empty()) << warnings.front().place << " " << warnings.front().text;
      continue;
    }
    // Said once, at its line (beside the warnings of the fixture as it
    // stands).
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].place, file + c.place);
    EXPECT_EQ(warnings[0].text.rfind(c.text, 0), 0u) << warnings[0].text;
  }
}

// The lines of a report without its date and time line.
std::vector<std::string> report_lines(const test::InputRun& run, int record) {
  std::vector<std::string> lines;
  for (const std::string& l : test::read_lines(test::run_file(run.dir, record))) {
    if (l.find("Date:") == std::string::npos) lines.push_back(l);
  }
  return lines;
}

// A taper flag of 2 is the flag 1 of a tapered round section in every part
// of the run: the echo, and the results along the pile, whose bending stress
// is the moment over the section modulus of the pipe's diameter (the stress
// read the flag 2 as a section that is not round, of no width, and printed
// 1.9E-12 psi where flag 1 gives about 6E-8 psi and 110 psi).
TEST(RefusedAndWarnedValues, ATaperFlagOf2IsTheFlag1EverywhereTheStressIncluded) {
  const auto tapered = [](const char* flag) {
    return edited_fixture(M3, {{43, SECTION_1 + "29.0E6" + SECTION_1_END + flag +
                                        "\n 20.0 19.0 20.0 20.0 0.0 0.0 0.5 0.5\n"
                                        " 11.2E6 30.6 1450.0 1450.0 0.0 3.2E10 6.0E6 3.3E5 29.0E6 0.0 62.8 6.0E6 3.3E5"}});
  };
  const test::InputRun one(tapered("1"));
  const test::InputRun two(tapered("2"));
  ASSERT_EQ(one.status, 0);
  ASSERT_EQ(two.status, 0);
  // The echo (record 6) and the results (record 7), which print the stress
  // along the pile at every node (output level 2, line 13).
  for (int record : {6, 7}) {
    SCOPED_TRACE(record);
    EXPECT_EQ(report_lines(one, record), report_lines(two, record));
  }
}

}  // namespace
}  // namespace korva
