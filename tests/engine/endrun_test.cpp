// The end-of-run report, the per-case timing block and the report header,
// written into files of a temporary directory.
#include <gtest/gtest.h>

#include "common/banner.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/listdirected.h"
#include "common/platform.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/timing.h"
#include "common/unitnumbers.h"
#include "engine/engine.h"
#include "testutil.h"

namespace korva {
namespace {

using test::read_lines;
using test::TempDir;

// Opens the units that the end of a run writes, on files named after them.
class EndOfRun : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_control();
    clear_field_overflows();
    for (int rec = 5; rec <= 28; ++rec) {
      std::string name = "f";
      name += std::to_string(rec);
      FILNAM.NAME[rec] = dir.file(name);
    }
    open_unit(unit::RUNTIME, FILNAM.NAME[namesdat::RUNTIME]);
    open_unit(unit::RESULTS, FILNAM.NAME[namesdat::RESULTS]);
    open_unit(unit::SUMMARY, FILNAM.NAME[namesdat::SUMMARY]);
    open_unit(unit::SUMLINES, FILNAM.NAME[namesdat::SUMLINES]);
    RUNTIM.NPROC = 8;
  }
  void TearDown() override { close_all_units(); }
  std::vector<std::string> lines(int rec) { return read_lines(FILNAM.NAME[rec]); }
  TempDir dir;
};

TEST_F(EndOfRun, EveryStatusCodePrintsItsLines) {
  const std::pair<int32_t, std::vector<std::string>> cases[] = {
      {0, {"     ANALYSIS COMPLETED"}},
      {1, {"     * ERROR IN ANALYSIS *", "     1, UNKNOWN CODE"}},
      {2, {"     * ERROR IN ANALYSIS *", "     2, UNKNOWN CODE"}},
      {3, {"     * ERROR IN ANALYSIS *", "     PILE LENGTH EXTENDS BELOW THE BOTTOM", "     OF THE DEEPEST LAYER, NODE"}},
      {4, {"      *** ANALYSIS STOPPED BY USER ***"}},
      {7, {"     * ERROR IN ANALYSIS *", std::string(16, ' ') + "7, UNKNOWN CODE"}},
      {-1, {"     * ERROR IN ANALYSIS *", std::string(15, ' ') + "-1, UNKNOWN CODE"}},
      {12, {"     * ERROR IN ANALYSIS *", "     12, UNKNOWN CODE"}},
      {13, {"     * ERROR IN ANALYSIS *", "     PILE LENGTH EXTENDS BELOW THE BOTTOM", "     OF THE DEEPEST LAYER, NODE2D"}},
      {14, {"     * ERROR IN ANALYSIS *", "     DETERMINANT OF STIFFNESS MATRIX IS ZERO"}},
      {21, {"     * ERROR IN ANALYSIS *", "     WEAK ROCK, THE COHESIVE STRENGTH IS ZERO"}},
      {22, {"     * ERROR IN ANALYSIS *", "     CURRENT DEPTH IS BEYOND THE EXTENT", "     OF INPUT CURVE FOR UNIT WEIGHT"}},
      {23, {"     * ERROR IN ANALYSIS *", "     CURRENT DEPTH IS BEYOND THE EXTENT", "     OF INPUT CURVE FOR COHESION"}},
      {24, {"     * ERROR IN ANALYSIS *", "     CURRENT DEPTH IS BEYOND THE EXTENT", "     OF INPUT CURVE FOR FRICTION ANGLE"}},
      {25, {"     * ERROR IN ANALYSIS *", "     CURRENT DEPTH IS BEYOND THE EXTENT", "     OF INPUT CURVE FOR SIDE FRICTION"}},
      {26, {"     * ERROR IN ANALYSIS *", "     CURRENT DEPTH IS BEYOND THE EXTENT", "     OF INPUT CURVE FOR TIP RESISTANCE"}},
      {27, {"     * ERROR IN ANALYSIS *", "     CURRENT DEPTH IS BEYOND THE EXTENT", "     OF INPUT CURVE FOR FRICTION ANGLE"}},
      {28, {"     * ERROR IN ANALYSIS *", "     SILT, THE FRICTION ANGLE IS ZERO"}},
      {29, {"     * ERROR IN ANALYSIS *", "     SILT, SLOPE ANGLE GREATER THAN FRICTION ANGLE"}},
      {30, {"     * ERROR IN ANALYSIS *", "     SAND, THE FRICTION ANGLE IS ZERO"}},
      {31, {"     * ERROR IN ANALYSIS *", "     SAND, SLOPE ANGLE GREATER THAN FRICTION ANGLE"}},
      {32, {"     * ERROR IN ANALYSIS *", "      LS CURVE, E50 VALUE IS ZERO"}},
      {33, {"     * ERROR IN ANALYSIS *", "       LS CURVE, COHESION VALUE IS ZERO"}},
      {34, {"     * ERROR IN ANALYSIS *", "      TORQUE CURVE, E50 VALUE IS ZERO"}},
      {35, {"     * ERROR IN ANALYSIS *", "      TORQUE CURVE, COHESION VALUE IS ZERO"}},
      {36, {"     * ERROR IN ANALYSIS *", "      CONVERGENCE ERROR, ", "      WHILE COMPUTING AXIAL FORCES ALONG PILE"}},
      {37, {"     * ERROR IN ANALYSIS *", std::string(15, ' ') + "37, UNKNOWN CODE"}},
  };
  for (const auto& [code, message] : cases) {
    SetUp();
    int32_t status = code;
    ENDRUN(status);
    auto runtime = lines(10);
    // A record of four blanks (five with the record's own), the message, two timing lines.
    ASSERT_EQ(runtime.size(), message.size() + 3) << "code " << code;
    EXPECT_EQ(runtime[0], "     ");
    for (std::size_t k = 0; k < message.size(); ++k) EXPECT_EQ(runtime[k + 1], message[k]) << "code " << code;
  }
}

// Every status that the engine returns by name has a message of its own:
// none of them ends a run under the fallback of a code without an entry.
TEST(StatusMessages, EveryNamedStatusHasItsOwnText) {
  const int32_t named[] = {
      status::NODE_BELOW_PROFILE, status::NODE_BELOW_PROFILE_2D, status::ZERO_DETERMINANT,
      status::WEAK_ROCK_STRENGTH, status::BEYOND_UNIT_WEIGHT,    status::BEYOND_COHESION,
      status::BEYOND_FRICTION,    status::BEYOND_SKIN_FRICTION,  status::BEYOND_TIP_RESISTANCE,
      status::BEYOND_STRENGTH_PHI, status::SILT_ZERO_PHI,        status::SILT_SLOPE_ANGLE,
      status::SAND_ZERO_PHI,      status::SAND_SLOPE_ANGLE,      status::TIP_E50,
      status::TIP_COHESION,       status::TORQUE_TIP_E50,        status::TORQUE_TIP_COHESION,
      status::AXIAL_CONVERGENCE,  status::NAMES_FILE,            status::FILE_OPEN,
      status::BAD_VALUE,          status::EARLY_END,             status::TOO_MANY,
      status::MISSING_ITEM,       status::BAD_CONTROL,           status::TORSION_RIGIDITY,
      status::TORQUE_CURVE,       status::PLATE_MODEL,           status::PLATE_PIVOT,
      status::PLATE_AREA,         status::FILE_WRITE,            status::INTERNAL,
      status::CONDENSATION,       status::NOT_WITH_OPTION,       status::SECTION_VALUES,
      status::PLATE_MODEL_VALUE,  status::PLATE_MODEL_END,
  };
  for (const int32_t code : named) {
    const std::vector<std::string> message = status_message(code);
    ASSERT_GE(message.size(), 2u) << "code " << code;
    EXPECT_EQ(message[0], "    * ERROR IN ANALYSIS *") << "code " << code;
    for (const std::string& line : message)
      EXPECT_EQ(line.find("UNKNOWN CODE"), std::string::npos) << "code " << code << ": " << line;
  }
}

TEST_F(EndOfRun, ExecutionTimeLines) {
  const std::pair<double, const char*> cases[] = {
      {0.25, "     Execution Time    :  250 ms"},
      {59.9995, "     Execution Time    :   59 sec  999 ms"},
      {3725.5, "     Execution Time    :       1 hr    2 min    5 sec  500 ms"},
      {61.0, "     Execution Time    :    1 min    1 sec    0 ms"},
  };
  for (const auto& [t, line] : cases) {
    SetUp();
    RUNTIM.TELAPS = t;
    RUNTIM.NTHRUN = 3;
    int32_t status = 0;
    ENDRUN(status);
    auto runtime = lines(10);
    ASSERT_EQ(runtime.size(), 4u);
    EXPECT_EQ(runtime[2], line);
    EXPECT_EQ(runtime[3], "     Number Processors :  3/ 8");
  }
}

TEST_F(EndOfRun, CaseTimingBlockSplitsTheTime) {
  RUNTIM.TCASE = 2.5;
  RUNTIM.TPARAL = 2.0;
  RUNTIM.TPRINT = 1.0;
  RUNTIM.NTHUSD = 2;
  TIMREP(0);
  EXPECT_DOUBLE_EQ(RUNTIM.TSERIAL, -0.5);  // printed with its sign
  close_unit(unit::RUNTIME);
  const std::vector<std::string> expected = {
      "     Execution Time    :    2 sec  500 ms", "     Number Processors :  2/ 8",
      "     Serial processing :    -0.500 sec",    "     Paral. processing :     2.000 sec",
      "     Print. processing :     1.000 sec"};
  EXPECT_EQ(lines(10), expected);
}

TEST_F(EndOfRun, SummaryLinesAreCopiedUnderTheirHeading) {
  write_record(unit::SUMLINES, "");
  write_record(unit::SUMLINES, "abc");
  write_record(unit::SUMLINES, std::string(150, 'x'));
  int32_t status = 0;
  ENDRUN(status);
  const std::vector<std::string> expected = {
      "", "", "", "",
      std::string(17, ' ') + "*****" + std::string(5, ' ') + "SUMMARY FOR LOAD CASES AND COMBINATIONS " +
          std::string(5, ' ') + "*****",
      "  ", "abc ", std::string(120, 'x') + " "};
  EXPECT_EQ(lines(8), expected);
}

TEST_F(EndOfRun, EmptySummaryLinesStillGiveTheHeading) {
  int32_t status = 0;
  ENDRUN(status);
  EXPECT_EQ(lines(8).size(), 5u);
}

// The summary lines file of an earlier run, which this run opened but never
// wrote (it was refused at its input, say): its lines are not copied under
// this run's heading.
TEST_F(EndOfRun, SummaryLinesOfAnEarlierRunAreNotCopied) {
  close_unit(unit::SUMLINES);
  test::write_file(FILNAM.NAME[namesdat::SUMLINES], "  TABLE L OF AN EARLIER RUN\n");
  open_unit(unit::SUMLINES, FILNAM.NAME[namesdat::SUMLINES]);
  int32_t status = 43;
  ENDRUN(status);
  const std::vector<std::string> summary = lines(8);
  ASSERT_EQ(summary.size(), 5u);
  EXPECT_EQ(summary[4].find("SUMMARY FOR LOAD CASES AND COMBINATIONS"), 27u);
}

// Which values too wide for their fields end a run with status 52: a result
// lost from a report (the results file, a computed table of the echo, the
// axial distribution listing) ends a completed run so; a stopped run stays
// stopped and an earlier error keeps its code, the lost value named all the
// same. The runtime file's trial and thread lines, the status and progress
// files and the echo of an input value never do; an echoed input value is
// warned of on the runtime file and on standard error. The values: 1000000
// needs 7 columns of an I5 field, an error of 7500000 % needs 12 of F11.4,
// 128 threads need 3 of I2.
TEST_F(EndOfRun, OnlyAResultLostFromAReportEndsTheRunWithStatus52) {
  const Format EVERY("(9X,'PRINT RESULTS EVERY ',I5,' NODE(S)')");
  const Format TRIAL("(/,5X,'STIFFNESS ESTIMATION, ',' ERROR(%): ',F11.4)");
  enum Scope { plain, input, computed };
  struct Case {
    const char* what;
    int rec, unit;
    Scope scope;
    int32_t status, ends;
    bool named, warned;
  } const cases[] = {
      {"a result", namesdat::RESULTS, unit::RESULTS, plain, status::OK, status::FILE_WRITE, true, false},
      {"a listing of the axial distribution", namesdat::AXDIST, unit::AXDIST, plain, status::OK,
       status::FILE_WRITE, true, false},
      {"a computed table of the echo", namesdat::ECHO, unit::ECHO, computed, status::OK, status::FILE_WRITE, true,
       false},
      {"a stopped run", namesdat::RESULTS, unit::RESULTS, plain, status::STOPPED, status::STOPPED, true, false},
      {"an earlier error", namesdat::RESULTS, unit::RESULTS, plain, status::ZERO_DETERMINANT,
       status::ZERO_DETERMINANT, true, false},
      {"the echo of an input value", namesdat::ECHO, unit::ECHO, input, status::OK, status::OK, false, true},
      {"the echo of an input value, stopped", namesdat::ECHO, unit::ECHO, input, status::STOPPED, status::STOPPED,
       false, true},
      {"a trial line of the runtime file", namesdat::RUNTIME, unit::RUNTIME, plain, status::OK, status::OK, false,
       false},
      {"the thread line of a case", namesdat::RUNTIME, unit::RUNTIME, plain, status::OK, status::OK, false, false},
      {"the status file", namesdat::STATUS, unit::STATUS, plain, status::OK, status::OK, false, false},
      {"the progress file", namesdat::PROGRESS, unit::PROGRESS, plain, status::OK, status::OK, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (!unit_is_open(c.unit)) {
      ASSERT_EQ(open_unit(c.unit, FILNAM.NAME[c.rec]), 0);
    }
    {
      // A computed table lies inside the echo of the input values.
      const InputEchoScope echo(c.scope == plain ? 0 : unit::ECHO);
      const InputEchoScope table(c.scope == input ? unit::ECHO : 0);
      if (std::string(c.what) == "the thread line of a case") {
        RUNTIM.NPROC = 128;
        RUNTIM.NTHUSD = 1;
        TIMREP(0);
      } else if (c.unit == unit::RUNTIME) {
        write_formatted(c.unit, TRIAL, 7.5e6);
      } else {
        write_formatted(c.unit, EVERY, 1000000);
      }
    }
    int32_t status = c.status;
    testing::internal::CaptureStderr();
    ENDRUN(status);
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.ends);
    std::string runtime;
    for (const std::string& l : lines(namesdat::RUNTIME)) runtime += l + "\n";
    const std::string lost = "FILE '" + FILNAM.NAME[c.rec] +
                             "' CANNOT BE WRITTEN COMPLETELY: 1 VALUE DOES NOT FIT THE FIELD IT IS PRINTED IN, "
                             "FIRST ON LINE 1:\n       PRINT RESULTS EVERY ***** NODE(S)\n";
    EXPECT_EQ(runtime.find(lost) != std::string::npos, c.named) << runtime;
    const std::string warning = "**** WARNING ****\nTHE INPUT VALUE 1000000 DOES NOT FIT ITS FIELD (I5) ON LINE 1 OF FILE '" +
                                FILNAM.NAME[c.rec] + "': PRINTED AS ASTERISKS\n  PRINT RESULTS EVERY ***** NODE(S)\n";
    EXPECT_EQ(console.find(warning) != std::string::npos, c.warned) << console;
    // On the runtime file each line is a record of its own, a blank before.
    std::string on_runtime;
    for (std::size_t at = 0, nl; (nl = warning.find('\n', at)) != std::string::npos; at = nl + 1) {
      on_runtime += ' ';
      on_runtime += warning.substr(at, nl - at + 1);
    }
    EXPECT_EQ(runtime.find(on_runtime + "     \n") != std::string::npos, c.warned) << runtime;
    // The thread lines keep their asterisks as the field prints them.
    if (RUNTIM.NPROC == 128) {
      EXPECT_NE(runtime.find("     Number Processors :  1/**\n"), std::string::npos) << runtime;
    }
  }
  RUNTIM.NPROC = 8;
}

TEST_F(EndOfRun, ReportHeaderForAFixedDate) {
  const DateTime when{2021, 3, 5, 9, 7, 30};
  set_fixed_date_time(&when);
  FILNAM.VERSION = "2019.1.4    ";
  FILNAM.NAME[namesdat::INPUT] = "C:\\RUNS\\model.inputs";
  FILNAM.NAME[namesdat::ECHO] = "/tmp/out/model.echo";
  for (int u : {unit::REPORT2, unit::ECHO}) open_unit(u, dir.file("u" + std::to_string(u)));
  write_report_header();
  set_fixed_date_time(nullptr);
  close_all_units();

  const std::string rule_eq = std::string(5, ' ') + std::string(73, '=');
  const std::string rule_dash = std::string(5, ' ') + std::string(73, '-');
  const std::string version = std::string(20, ' ') + "  KORVA for Windows, Version 2019.1.4    ";
  const std::string date = std::string(15, ' ') + "Date:  March 05, 2021     Time:  09:07:30";
  const std::vector<std::string> banner = {
      rule_eq, "", version, "", std::string(20, ' ') + "Analysis of a Group of Piles    ",
      std::string(20, ' ') + "Subjected to Axial and Lateral Loading ", "", rule_eq, "", ""};
  const std::vector<std::string> date_block = {
      rule_dash, std::string(26, ' ') + "Time and Date of Analysis", rule_dash, "", date};

  // Summary file: the banner and the date block, no file-name block.
  std::vector<std::string> summary = banner;
  summary.insert(summary.end(), date_block.begin(), date_block.end());
  EXPECT_EQ(lines(8), summary);

  // Runtime file: the version line and the date block.
  std::vector<std::string> runtime = {"", std::string(10, ' ') + "  KORVA for Windows, Version 2019.1.4    ", ""};
  runtime.insert(runtime.end(), date_block.begin(), date_block.end());
  EXPECT_EQ(lines(10), runtime);

  // Results file: the banner, the file-name block and the date block.
  std::vector<std::string> results = banner;
  const std::vector<std::string> names = {
      "     Path to file locations      : C:\\RUNS\\",
      "     Name of input data file     : model.input",  // extension cut to six characters
      "     Name of output echo file    : model.echo",
      "     Name of output results file : f7",
      "     Name of output summary file : f8",
      "     Name of plot output file    : f9",
      "     Name of runtime file        : f10", "", ""};
  results.insert(results.end(), names.begin(), names.end());
  results.insert(results.end(), date_block.begin(), date_block.end());
  EXPECT_EQ(lines(7), results);

  // Second report file: the same, then one empty record.
  std::vector<std::string> second = results;
  second.push_back("");
  EXPECT_EQ(read_lines(dir.file("u14")), second);
}

TEST(Paths, SplitIntoDriveDirectoryNameAndExtension) {
  struct Case {
    const char* path;
    PathParts parts;
  };
  const Case cases[] = {
      {"C:\\RUNS\\model.inp", {"C:", "\\RUNS\\", "model", ".inp"}},
      {"/home/u/a.b/model", {"", "/home/u/a.b/", "model", ""}},
      {"model.in.txt", {"", "", "model.in", ".txt"}},
      {"d:/x/", {"d:", "/x/", "", ""}},
  };
  for (const Case& c : cases) {
    PathParts p = split_path(c.path);
    EXPECT_EQ(p.drive, c.parts.drive) << c.path;
    EXPECT_EQ(p.dir, c.parts.dir) << c.path;
    EXPECT_EQ(p.name, c.parts.name) << c.path;
    EXPECT_EQ(p.ext, c.parts.ext) << c.path;
  }
}

}  // namespace
}  // namespace korva
