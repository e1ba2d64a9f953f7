// One run from the entry to the end-of-run report, in a temporary working
// directory with Names.dat and the files that the test writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "common/fileunits.h"
#include "common/platform.h"
#include "common/status.h"
#include "common/table.h"
#include "common/text.h"
#include "engine/engine.h"
#include "testutil.h"

extern "C" int32_t IKORVA();

namespace korva {
namespace {

using test::read_file;
using test::read_lines;
using test::run_file;
using test::TempDir;
using test::write_file;

constexpr int RUNTIME_REC = 10, RESULTS_REC = 7, SUMMARY_REC = 8, PROGRESS_REC = 13, STOP_REC = 18;

int32_t run_in(const TempDir& dir) {
  test::InDirectory here(dir);
  return IKORVA();
}

bool any_unit_open() {
  for (int u = 1; u <= MAX_UNIT; ++u) {
    if (unit_is_open(u)) return true;
  }
  return false;
}

TEST(Run, StopRequestAtTheStartEndsTheRunWithStatus4) {
  TempDir dir;
  test::write_names_dat(dir);
  write_file(run_file(dir, 5), "TITLE\n");
  write_file(run_file(dir, STOP_REC), "1\n");
  EXPECT_EQ(run_in(dir), status::STOPPED);
  EXPECT_FALSE(any_unit_open());

  const auto runtime = read_lines(run_file(dir, RUNTIME_REC));
  ASSERT_GE(runtime.size(), 4u);
  const std::size_t n = runtime.size();
  EXPECT_EQ(runtime[n - 4], "     ");
  EXPECT_EQ(runtime[n - 3], "      *** ANALYSIS STOPPED BY USER ***");
  EXPECT_EQ(runtime[n - 2].rfind("     Execution Time    :", 0), 0u);
  EXPECT_EQ(runtime[n - 1].rfind("     Number Processors :", 0), 0u);
  // The input was not read: the reader's header is nowhere.
  EXPECT_EQ(read_file(run_file(dir, RESULTS_REC)), "      \n      *** ANALYSIS STOPPED BY USER ***\n");
  const std::string summary = read_file(run_file(dir, SUMMARY_REC));
  EXPECT_EQ(summary.rfind("      \n      *** ANALYSIS STOPPED BY USER ***\n", 0), 0u);
  // The input data file keeps its bytes.
  EXPECT_EQ(read_file(run_file(dir, 5)), "TITLE\n");
}

TEST(Run, OnlyTheValueOneIsAStopRequest) {
  const std::pair<const char*, bool> cases[] = {
      {"0\n", false}, {"2\n", false}, {" \n", false}, {"", false},
      {"STOP\n", false}, {" \n1\n", true}, {"1", true}, {"1.0\n", false},
  };
  for (const auto& [content, stops] : cases) {
    TempDir dir;
    test::write_names_dat(dir);
    write_file(run_file(dir, 5), test::fixture("minimal-3d.inp"));
    write_file(run_file(dir, STOP_REC), content);
    EXPECT_EQ(run_in(dir), stops ? status::STOPPED : status::OK) << "stop file [" << content << "]";
    EXPECT_EQ(read_file(run_file(dir, STOP_REC)), content) << "the engine never writes it";
  }
}

TEST(Run, MissingStopFileIsCreatedEmptyAndProgressShowsTheStart) {
  TempDir dir;
  test::write_names_dat(dir);
  write_file(run_file(dir, 5), test::fixture("minimal-3d.inp"));
  EXPECT_EQ(run_in(dir), status::OK);
  ASSERT_TRUE(std::filesystem::exists(run_file(dir, STOP_REC)));
  EXPECT_EQ(read_file(run_file(dir, STOP_REC)), "");
  // Each progress line replaces the last: the run ends on its case's line.
  EXPECT_EQ(read_file(run_file(dir, PROGRESS_REC)),
            "- ANALYSIS FOR LOAD CASE   1/  1 FINISHED\n\n\n");
  const auto runtime = read_lines(run_file(dir, RUNTIME_REC));
  ASSERT_GE(runtime.size(), 4u);
  EXPECT_EQ(runtime[runtime.size() - 3], "     ANALYSIS COMPLETED");
}

TEST(Run, ProgressFileThatCannotBeWrittenDoesNotStopTheRun) {
  TempDir dir;
  test::write_names_dat(dir, "run", {{PROGRESS_REC, "no/such/dir/progress.txt"}});
  write_file(run_file(dir, 5), test::fixture("minimal-3d.inp"));
  EXPECT_EQ(run_in(dir), status::OK);
  EXPECT_FALSE(std::filesystem::exists(dir.file("no")));
}

TEST(Run, FailedTableCreationTouchesNoFile) {
  TempDir dir;
  test::write_names_dat(dir);
  const std::string names = read_file(dir.file("Names.dat"));
  set_table_creation_failure(3);
  const int32_t rc = run_in(dir);
  set_table_creation_failure(0);
  EXPECT_GT(rc, 0);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
  EXPECT_EQ(read_file(dir.file("Names.dat")), names);
}

TEST(Run, MissingOrShortNamesFileIsAnErrorOfTheRun) {
  {
    TempDir dir;
    EXPECT_EQ(run_in(dir), status::NAMES_FILE);
    EXPECT_FALSE(std::filesystem::exists(dir.file("Names.dat")));
  }
  {
    TempDir dir;
    test::write_names_dat(dir, "run", {}, 12);
    EXPECT_EQ(run_in(dir), status::NAMES_FILE);
    EXPECT_FALSE(any_unit_open());
  }
}

TEST(Run, FileThatCannotBeOpenedEndsTheRunWithItsName) {
  TempDir dir;
  test::write_names_dat(dir, "run", {{RESULTS_REC, "missing/results.out"}});
  write_file(run_file(dir, 5), "TITLE\n");
  EXPECT_EQ(run_in(dir), status::FILE_OPEN);
  EXPECT_FALSE(any_unit_open());
  const std::string runtime = read_file(run_file(dir, RUNTIME_REC));
  EXPECT_NE(runtime.find("     * ERROR IN ANALYSIS *\n"), std::string::npos);
  EXPECT_NE(runtime.find("RECORD 7"), std::string::npos);
  EXPECT_NE(runtime.find("missing/results.out"), std::string::npos);
}

TEST(Run, TwoRunsInOneProcessWriteTheSameFiles) {
  const DateTime when{2021, 3, 5, 9, 7, 30};
  set_fixed_date_time(&when);
  std::map<std::string, std::string> first;
  for (int pass = 0; pass < 2; ++pass) {
    TempDir dir;
    test::write_names_dat(dir);
    write_file(run_file(dir, 5), test::fixture("minimal-3d.inp"));
    ASSERT_EQ(run_in(dir), status::OK);
    for (int rec = 5; rec <= 28; ++rec) {
      std::string text;
      for (const std::string& line : read_lines(run_file(dir, rec))) {
        // Wall-clock times differ from run to run; everything else may not.
        const bool timing = line.find("Execution Time") != std::string::npos ||
                            line.find("Number Processors") != std::string::npos ||
                            line.find("processing :") != std::string::npos;
        if (!timing) {
          text += line + "\n";
        }
      }
      if (pass == 0) {
        first[std::to_string(rec)] = text;
      } else {
        EXPECT_EQ(text, first[std::to_string(rec)]) << "record " << rec;
      }
    }
  }
  set_fixed_date_time(nullptr);
}

// A run refused at its input after a complete run in the same folder: its
// summary file holds its own banner and heading, none of the earlier run's
// cap and pile tables (TABLE L and M), which stay in the summary lines file
// that the refused run never wrote.
TEST(Run, ARefusedRunShowsNoTableOfAnEarlierRun) {
  TempDir dir;
  test::write_names_dat(dir);
  const std::string input = test::fixture("minimal-3d.inp");
  write_file(run_file(dir, 5), input);
  ASSERT_EQ(run_in(dir), status::OK);
  const auto has_table = [&](const char* table) {
    return read_file(run_file(dir, SUMMARY_REC)).find(table) != std::string::npos;
  };
  ASSERT_TRUE(has_table("* TABLE L *"));
  ASSERT_TRUE(has_table("* TABLE M *"));

  const std::string control = "\n 1 3 0 0 0 0 0 1 ";
  std::string refused = input;
  ASSERT_NE(refused.find(control), std::string::npos);
  refused.replace(refused.find(control), control.size(), "\n 1 3 0 0 X 0 0 1 ");
  write_file(run_file(dir, 5), refused);
  EXPECT_EQ(run_in(dir), status::BAD_VALUE);
  EXPECT_FALSE(has_table("* TABLE L *"));
  EXPECT_FALSE(has_table("* TABLE M *"));
  const auto summary = read_lines(run_file(dir, SUMMARY_REC));
  ASSERT_FALSE(summary.empty());
  EXPECT_EQ(summary.back().find("SUMMARY FOR LOAD CASES AND COMBINATIONS"), 27u);
}

// A complete run of the minimal example, then the same input with a letter
// O in place of the zero of the cap length ("1O.0"): the second run is
// refused at its input (status 42). Every file the run writes is then either
// absent or the refused run's own: each file of the first run gets a marker
// line at its end (an empty one gets only the marker), and no file keeps
// it. The status file holds the refusal alone, the code and the line of its
// message: "    42 A VALUE OF THE INPUT DATA FILE, OR ONE FORMED FROM ITS VALUES, CANNOT BE READ OR USED". The files
// the run only reads keep their bytes, and so does a file that a written
// name reaches through a symbolic link.
TEST(Run, ARefusedRunLeavesNoFileOfAnEarlierRun) {
  constexpr int INPUT_REC = 5, STATUS_REC = 11, DEBUG_REC = 22, MPHI_REC = 27;
  TempDir dir, elsewhere;
  const std::string linked = elsewhere.file("debug-trace.txt");
  std::filesystem::create_symlink(linked, dir.file("debug.link"));
  test::write_names_dat(dir, "run", {{DEBUG_REC, "debug.link"}});
  const auto name_of = [&](int rec) {
    return rec == DEBUG_REC ? linked : run_file(dir, rec);
  };
  const std::string input =
      read_file(std::string(KORVA_TEST_DATA) + "/../../examples/minimal.inp");
  write_file(run_file(dir, INPUT_REC), input);
  ASSERT_EQ(run_in(dir), status::OK);
  ASSERT_NE(read_file(run_file(dir, STATUS_REC)).find("    1 ANALYSIS COMPLETED"),
            std::string::npos);

  const std::string marker = "LEFT BY THE EARLIER RUN\n";
  for (int rec = 6; rec <= 28; ++rec) {
    if (rec == STOP_REC || rec == MPHI_REC) continue;
    write_file(name_of(rec), read_file(name_of(rec)) + marker);
  }
  const std::string stop = "0\n", mphi = "MOMENT-CURVATURE TEXT\n";
  write_file(run_file(dir, STOP_REC), stop);
  write_file(run_file(dir, MPHI_REC), mphi);
  std::string refused = input;
  const std::string cap = "\n 10.0 10.0 3.0 ";
  ASSERT_NE(refused.find(cap), std::string::npos);
  refused.replace(refused.find(cap), cap.size(), "\n 1O.0 10.0 3.0 ");
  write_file(run_file(dir, INPUT_REC), refused);

  EXPECT_EQ(run_in(dir), status::BAD_VALUE);
  for (int rec = 6; rec <= 28; ++rec) {
    if (rec == STOP_REC || rec == MPHI_REC || rec == DEBUG_REC) continue;
    const std::string name = name_of(rec);
    if (!std::filesystem::exists(name)) continue;
    EXPECT_EQ(read_file(name).find(marker), std::string::npos) << "record " << rec;
  }
  EXPECT_EQ(read_file(run_file(dir, STATUS_REC)),
            "    42 A VALUE OF THE INPUT DATA FILE, OR ONE FORMED FROM ITS VALUES, CANNOT BE READ OR USED\n");
  EXPECT_EQ(read_file(run_file(dir, INPUT_REC)), refused);
  EXPECT_EQ(read_file(run_file(dir, STOP_REC)), stop);
  EXPECT_EQ(read_file(run_file(dir, MPHI_REC)), mphi);
  EXPECT_NE(read_file(linked).find(marker), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("debug.link")));
}

// A stop requested before the run starts, after a complete run in the
// folder: the files that receive the stop message are written anew, the
// status file holds the stop alone (code 4 and the message), and every
// other file keeps the earlier run's bytes. Refused for a work file in the
// same state (41), the run leaves none of the earlier run's content.
TEST(Run, AStopAtTheStartKeepsTheFilesItDoesNotWrite) {
  constexpr int ECHO_REC = 6, STATUS_REC = 11, KMATRIX_REC = 20, MPHI_REC = 27;
  TempDir dir;
  test::write_names_dat(dir);
  write_file(run_file(dir, 5), test::fixture("minimal-3d.inp"));
  ASSERT_EQ(run_in(dir), status::OK);
  std::map<int, std::string> before;
  for (int rec = 6; rec <= 28; ++rec) {
    if (std::filesystem::exists(run_file(dir, rec))) before[rec] = read_file(run_file(dir, rec));
  }
  ASSERT_NE(before[ECHO_REC].size(), 0u);

  write_file(run_file(dir, STOP_REC), "1\n");
  EXPECT_EQ(run_in(dir), status::STOPPED);
  EXPECT_EQ(read_file(run_file(dir, STATUS_REC)), "    4 *** ANALYSIS STOPPED BY USER ***\n");
  EXPECT_EQ(read_file(run_file(dir, RESULTS_REC)), "      \n      *** ANALYSIS STOPPED BY USER ***\n");
  for (const auto& [rec, content] : before) {
    if (rec == RUNTIME_REC || rec == RESULTS_REC || rec == SUMMARY_REC || rec == STATUS_REC ||
        rec == PROGRESS_REC || rec == STOP_REC || rec == MPHI_REC)
      continue;
    EXPECT_EQ(read_file(run_file(dir, rec)), content) << "record " << rec;
  }

  std::filesystem::remove(run_file(dir, KMATRIX_REC));
  std::filesystem::create_directory(run_file(dir, KMATRIX_REC));
  EXPECT_EQ(run_in(dir), status::FILE_OPEN);
  EXPECT_EQ(read_file(run_file(dir, ECHO_REC)), "");
  EXPECT_EQ(read_file(run_file(dir, STATUS_REC)), "    41 A FILE OF THE RUN CANNOT BE OPENED\n");
}

// A run refused for its files also says so on its status file: a folder
// where a work file should be (41: the earlier run's lines are gone, the
// refusal stands alone), and a results file on a full device, found only
// when the files are closed (52: the refusal follows this run's own lines).
TEST(Run, ARunRefusedForItsFilesSaysSoOnTheStatusFile) {
  constexpr int STATUS_REC = 11, KMATRIX_REC = 20;
  {
    TempDir dir;
    test::write_names_dat(dir);
    write_file(run_file(dir, 5), test::fixture("minimal-3d.inp"));
    ASSERT_EQ(run_in(dir), status::OK);
    std::filesystem::remove(run_file(dir, KMATRIX_REC));
    std::filesystem::create_directory(run_file(dir, KMATRIX_REC));
    EXPECT_EQ(run_in(dir), status::FILE_OPEN);
    EXPECT_EQ(read_file(run_file(dir, STATUS_REC)), "    41 A FILE OF THE RUN CANNOT BE OPENED\n");
  }
  {
    TempDir dir;
    test::write_names_dat(dir, "run", {{RESULTS_REC, "/dev/full"}});
    write_file(run_file(dir, 5), test::fixture("minimal-3d.inp"));
    EXPECT_EQ(run_in(dir), status::FILE_WRITE);
    const auto lines = read_lines(run_file(dir, STATUS_REC));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "    1 ANALYSIS COMPLETED");
    EXPECT_EQ(lines.back(), "    52 A FILE OF THE RUN CANNOT BE WRITTEN COMPLETELY");
  }
}

// An input value that the run accepted but whose echo field is too narrow
// (printed as asterisks) leaves the analysis sound: the run completes, and
// the runtime file warns of the value, its field and the line of the echo.
// 2147483647 load cycles in an F10.0 field need 11 columns; a node print
// step of 1000000 in an I5 field needs 7.
TEST(Run, AnInputValueTooLargeForItsEchoFieldIsWarnedOf) {
  constexpr int ECHO_REC = 6, STATUS_REC = 11;
  struct Case {
    const char *record, *replaced, *echoed, *value, *field;
  } const cases[] = {
      {"\n 0 0 0 1 0 100 100\n", "\n 0 0 0 0 2147483647 100 100\n", "     NO. OF CYCLES =**********",
       "2147483647", "F10.0"},
      {"\n 2 1 1.0 0 0.0 0.0 0 0 0 0 0\n", "\n 2 1000000 1.0 0 0.0 0.0 0 0 0 0 0\n",
       "         PRINT RESULTS EVERY ***** NODE(S)", "1000000", "I5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TempDir dir;
    test::write_names_dat(dir);
    std::string input = test::fixture("minimal-3d.inp");
    ASSERT_NE(input.find(c.record), std::string::npos);
    input.replace(input.find(c.record), std::string(c.record).size(), c.replaced);
    write_file(run_file(dir, 5), input);
    EXPECT_EQ(run_in(dir), status::OK);
    EXPECT_FALSE(any_unit_open());
    const auto echo = read_lines(run_file(dir, ECHO_REC));
    const auto at = std::find(echo.begin(), echo.end(), c.echoed);
    ASSERT_NE(at, echo.end());
    const std::size_t line = std::size_t(at - echo.begin()) + 1;
    const std::string runtime = read_file(run_file(dir, RUNTIME_REC));
    const std::string echo_name = std::filesystem::path(run_file(dir, ECHO_REC)).filename().string();
    EXPECT_NE(runtime.find(" **** WARNING ****\n THE INPUT VALUE " + std::string(c.value) + " DOES NOT FIT ITS FIELD (" +
                           c.field + ") ON LINE " + std::to_string(line) + " OF FILE '" + echo_name +
                           "': PRINTED AS ASTERISKS\n   " + std::string(c.echoed).substr(std::string(c.echoed).find_first_not_of(' ')) +
                           "\n     \n     ANALYSIS COMPLETED\n"),
              std::string::npos)
        << runtime;
    const auto lines = read_lines(run_file(dir, STATUS_REC));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "    1 ANALYSIS COMPLETED");
  }
}

// The p-y curves that the input asks to be printed: the line of a request
// echoes its depth (F10.2 in feet) and its number of points (I5, also on the
// plot output file). A depth of 1.0E7 ft needs 11 columns
// ("10000000.00"), one of -1.0E6 ft as well ("-1000000.00"): each request is
// refused (below the tip, above the head of the 50-ft pile) and its line
// prints the depth as asterisks (a number of points is a count of at most
// 25, and a negative one is refused where it is read). The run keeps its
// status, warns of each such line on the runtime file and on
// standard error, and prints the curve of the other request (30 ft).
TEST(Run, AnInputValueOfAPrintedPyCurveTooWideForItsFieldIsWarnedOf) {
  constexpr int ECHO_REC = 6, PLOT_REC = 9, STATUS_REC = 11;
  struct Lost {
    int rec;
    const char* line;  // the line of the file, as written
  };
  struct Case {
    const char *what, *record, *replaced, *value, *field;
    std::vector<Lost> lost;
  } const cases[] = {
      {"a depth of 1.0E7 ft", "\n 1 10.0 ", "\n 1 1.0E7 ", "1E+07", "F10.2",
       {{ECHO_REC, "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ********** FT,"}}},
      {"a depth of -1.0E6 ft", "\n 1 10.0 ", "\n 1 -1.0E6 ", "-1E+06", "F10.2",
       {{ECHO_REC, "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ********** FT,"}}},
  };
  const std::string example = read_file(std::string(KORVA_TEST_DATA) + "/../../examples/py-curves-export.inp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    test::write_names_dat(dir);
    std::string input = example;
    const std::size_t at = input.find(c.record);
    ASSERT_NE(at, std::string::npos);
    input.replace(at, std::string(c.record).size(), c.replaced);
    write_file(run_file(dir, 5), input);
    testing::internal::CaptureStderr();
    const int32_t status = run_in(dir);
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, status::OK);
    const std::string runtime = read_file(run_file(dir, RUNTIME_REC));
    for (const Lost& l : c.lost) {
      const auto lines = read_lines(run_file(dir, l.rec));
      const auto found = std::find(lines.begin(), lines.end(), l.line);
      ASSERT_NE(found, lines.end()) << l.line;
      const std::string name = std::filesystem::path(run_file(dir, l.rec)).filename().string();
      const std::string text = std::string(l.line).substr(std::string(l.line).find_first_not_of(' '));
      const std::string warned = "THE INPUT VALUE " + std::string(c.value) + " DOES NOT FIT ITS FIELD (" + c.field +
                                 ") ON LINE " + std::to_string(found - lines.begin() + 1) + " OF FILE '" + name +
                                 "': PRINTED AS ASTERISKS";
      EXPECT_NE(runtime.find(" **** WARNING ****\n " + warned + "\n   " + text + "\n"), std::string::npos)
          << runtime;
      EXPECT_NE(console.find("**** WARNING ****\n" + warned + "\n  " + text + "\n"), std::string::npos)
          << console;
    }
    EXPECT_EQ(runtime.find("CANNOT BE WRITTEN COMPLETELY"), std::string::npos) << runtime;
    EXPECT_NE(runtime.find("\n     \n     ANALYSIS COMPLETED\n"), std::string::npos) << runtime;
    const auto statuses = read_lines(run_file(dir, STATUS_REC));
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), "    1 ANALYSIS COMPLETED");
    // The request at 30 ft is printed whole: its heading, its criterion and
    // its points on the plot output file, the last at y = 12 in on the
    // plateau pu = 9 c b = 9 x 3.4722 psi x 24 in = 750 lb/in.
    const std::string echo = read_file(run_file(dir, ECHO_REC));
    EXPECT_NE(echo.find("         DEPTH BELOW ORIGIN        =     30.00 FT\n\n"
                        "         NUMBER OF POINTS ON CURVE =    4\n\n"
                        "         P-Y CURVE COMPUTED USING SOFT CLAY CRITERIA"),
              std::string::npos)
        << echo;
    const std::string plot = read_file(run_file(dir, PLOT_REC));
    EXPECT_NE(plot.find("    2    1    4\n"), std::string::npos) << plot;
    EXPECT_NE(plot.find("  1.20000000E+01  7.50000000E"), std::string::npos) << plot;
  }
}

// A result too large for the field a report prints it in is lost from the
// report (asterisks): the run that completed ends as one whose files could
// not be written completely, naming the file, the line and its text. Here a
// pile of 100000 ft: the axial distribution file lists the depths of its
// nodes in inches as F10.3, which holds at most 999999.999, and the head
// of the pile lies 1200000 in deep from its tip.
TEST(Run, AResultTooLargeForItsFieldEndsTheRunAsAFileNotWrittenCompletely) {
  constexpr int AXDIST_REC = 23, STATUS_REC = 11;
  TempDir dir;
  test::write_names_dat(dir);
  std::string input = test::fixture("minimal-3d.inp");
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"\n 100 50.0 1\n 0.0 50.0 1\n",
                                                                     "\n 100 100000.0 1\n 0.0 100000.0 1\n"},
                                 {"\n 0.0 100.0\n 2 9\n", "\n 0.0 200000.0\n 2 9\n"}}) {
    ASSERT_NE(input.find(from), std::string::npos) << from;
    input.replace(input.find(from), from.size(), to);
  }
  write_file(run_file(dir, 5), input);
  EXPECT_EQ(run_in(dir), status::FILE_WRITE);
  EXPECT_FALSE(any_unit_open());
  const auto axd = read_lines(run_file(dir, AXDIST_REC));
  std::size_t line = 0;
  for (std::size_t k = 0; k < axd.size() && line == 0; ++k) {
    if (axd[k].rfind("       1**********", 0) == 0) line = k + 1;
  }
  ASSERT_GT(line, 0u);
  const std::string runtime = read_file(run_file(dir, RUNTIME_REC));
  EXPECT_NE(runtime.find("A FILE OF THE RUN CANNOT BE WRITTEN COMPLETELY"), std::string::npos);
  EXPECT_NE(runtime.find("FILE '" + std::filesystem::path(run_file(dir, AXDIST_REC)).filename().string() +
                         "' CANNOT BE WRITTEN COMPLETELY: "),
            std::string::npos)
      << runtime;
  EXPECT_NE(runtime.find("FIRST ON LINE " + std::to_string(line) + ":\n       " + std::string(trim(axd[line - 1])) + "\n"),
            std::string::npos)
      << runtime;
  // The analysis itself completed; the status file says both.
  const auto lines = read_lines(run_file(dir, STATUS_REC));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "    1 ANALYSIS COMPLETED");
  EXPECT_EQ(lines.back(), "    52 A FILE OF THE RUN CANNOT BE WRITTEN COMPLETELY");
}

}  // namespace
}  // namespace korva
