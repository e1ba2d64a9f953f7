// Codes of the input outside the lists that their rules give: the run keeps
// the rule that takes such a code (a units code other than 1 and 2 is read
// and computed as English with pounds, under generic labels; an analysis
// type other than 2 and 3 reads no pile arrangement rows and no section 14;
// a soil type code outside 1 to 14 gives the p-y curves of soft clay) and
// says once, on the runtime file and on standard error, what the code is
// taken as. The other warnings of the reader reach standard error as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/status.h"
#include "testutil.h"

namespace korva {
namespace {

using test::read_file;
using test::read_lines;
using test::run_file;
using test::TempDir;
using test::write_file;

constexpr int RUNTIME_REC = 10, REPORT2_REC = 12, PLOT_REC = 9;

std::string example(const std::string& name) {
  return read_file(std::string(KORVA_TEST_DATA) + "/../../examples/" + name);
}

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

// The input with `from` replaced by `to` (once; the text must hold it).
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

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
  const std::string minimal = example("minimal.inp");
  const std::string curves = example("py-curves-export.inp");
  const std::string plane = example("bridge-bent-2d.inp");
  const std::string si = example("battered-group-si.inp");
  // minimal.inp without the rows of its pile arrangement and without
  // section 14, as a file of an analysis type other than 2 and 3 is read.
  const std::string no_rows =
      replaced(replaced(minimal, "PILE ARRANGEMENT\n 1\n 2 2 1 0 0 0 0 0 1 1\n 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
                                 " 0.0 0.0 0.0 0.0 90.0 0.0 0.0\n",
                        "PILE ARRANGEMENT\n"),
               "PILES WITH GENERATED TORQUE CURVES\n 1\n 1\n", "");
  const std::string units =
      " IS NEITHER 1 (ENGLISH) NOR 2 (SI): THE INPUT IS READ IN ENGLISH UNITS (FEET, INCHES, POUNDS), "
      "THE REPORTS LABEL LENGTHS L AND FORCES F";
  const std::string soil =
      " IS NOT A CODE 1 TO 14: THE P-Y CURVES OF THE LAYER ARE TAKEN AS THOSE OF SOFT CLAY (CODE 1); "
      "THE AXIAL AND TORSIONAL CURVES APPLY THE RULES OF NO SOIL TYPE TO IT";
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
       "SOIL LAYER 1, RECORD 1: SOIL TYPE CODE 15" + soil, py_curves},
      {"soil type code 0", curves, "\n 1 1                           layer 1",
       "\n 1 0                           layer 1", status::OK, "SECTION 10 (SOIL LAYERS), LINE 48",
       "SOIL LAYER 1, RECORD 1: SOIL TYPE CODE 0" + soil, py_curves},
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

}  // namespace
}  // namespace korva
