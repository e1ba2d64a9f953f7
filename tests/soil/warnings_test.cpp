// The warnings collected for a pile, written on the output results file and
// the runtime file in the order they were raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fileunits.h"
#include "common/listdirected.h"
#include "common/soilprf.h"
#include "common/unitnumbers.h"
#include "soil/soil.h"
#include "soil/soil_fixture.h"
#include "testutil.h"

namespace korva {
namespace {

// Whole lines are compared, so the 29 leading blanks are part of what the tests check.
const std::string STARS = std::string(29, ' ') + "**** WARNING ****";

// Each test gets both output units open on files in its own temporary directory. The tests raise
// warnings into a SoilWarnings, write them with write_soil_warnings, then compare the files line
// by line.
class SoilWarningFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(open_unit(unit::RESULTS, dir_.file("results")), 0);
    ASSERT_EQ(open_unit(unit::RUNTIME, dir_.file("runtime")), 0);
  }
  void TearDown() override {
    close_all_units();
    // Some tests set a soil profile in this shared state; renewing it keeps one test's layer out
    // of the next.
    renew(SOILPRF);
  }
  // Closes the units before reading, so the file is complete. runtime() does not close anything,
  // so call results() first.
  std::vector<std::string> results() {
    close_all_units();
    return test::read_lines(dir_.file("results"));
  }
  std::vector<std::string> runtime() { return test::read_lines(dir_.file("runtime")); }

  test::TempDir dir_;
};

TEST_F(SoilWarningFiles, ALookupBeyondItsCurve) {
  test::set_profile({test::uniform_layer(4, 0.0, 120.0, 0.05, 0.0, 0.6)});
  int32_t status = 0;
  SoilWarnings warn;
  // X = 150 lies 30 below the layer's bottom at 120, so both lookups run past their data.
  SKINMX(150.0, status, warn);  // status 25
  COHAVG(150.0, status, warn);  // below the profile: results file only
  write_soil_warnings(warn);
  // Writing also empties the list, so a second call would not repeat these warnings.
  EXPECT_TRUE(warn.pending.empty());

  const std::vector<std::string> res = results();
  const std::vector<std::string> expected_res = {
      "",
      STARS,
      "     THE VALUE OF X = 0.150E+03 IS BEYOND THE EXTENT OF",
      "     THE INPUT MAXIMUM SKIN FRICTION",
      "",
      STARS,
      "     THE VALUE OF X = 0.150E+03IS BEYOND THE EXTENT OF THE",
      "     INPUT FOR AVERAGE COHESION",
  };
  EXPECT_EQ(res, expected_res);
  // The first four lines are the skin friction warning; the cohesion average must not appear here.
  const std::vector<std::string> expected_run(expected_res.begin(), expected_res.begin() + 4);
  EXPECT_EQ(runtime(), expected_run);
}

TEST_F(SoilWarningFiles, TheCohesionWarningIsFramedOnTheRuntimeFile) {
  test::set_profile({test::uniform_layer(1, 0.0, 120.0, 0.05, 5.0, 0.0)});
  int32_t status = 0;
  SoilWarnings warn;
  COHES(130.0, status, warn);
  EXPECT_EQ(status, 23);
  write_soil_warnings(warn);

  const std::vector<std::string> body = {
      "", STARS, "     THE VALUE OF X = 0.130E+03 IS BEYOND THE EXTENT OF",
      "     THE INPUT FOR COHESION"};
  // The results file gets the message alone, without the numeric records around it on the runtime
  // file.
  EXPECT_EQ(results(), body);
  // Before it the depth and the limit of the search, after it the point
  // count and the last depth.
  std::vector<std::string> expected = {(ListRecord() << 130.0 << 120.0 + double(1.0e-8f)).text()};
  expected.insert(expected.end(), body.begin(), body.end());
  // The uniform layer gives two points, the last at its bottom, 120.
  expected.push_back((ListRecord() << int32_t(2) << 120.0).text());
  EXPECT_EQ(runtime(), expected);
}

TEST_F(SoilWarningFiles, TipCurveWarnings) {
  SoilWarnings warn;
  // The warnings are queued directly, so no profile or lookup is needed; their order here is the
  // order expected in both files.
  warn.pending.push_back(SoilWarning{SoilWarningKind::TIP_E50});
  warn.pending.push_back(SoilWarning{SoilWarningKind::TIP_COHESION});
  write_soil_warnings(warn);
  const std::vector<std::string> expected = {
      "", STARS, "     THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE",
      "", STARS, "     THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"};
  EXPECT_EQ(results(), expected);
  EXPECT_EQ(runtime(), expected);
}

}  // namespace
}  // namespace korva
