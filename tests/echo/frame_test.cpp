// The first blocks of the output echo: header, options, units system, the
// pile cap options and the derived cap width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/runctl.h"
#include "testutil.h"

namespace korva {
namespace {

// The minimal model with its control record and pile cap lines replaced.
std::string model(const std::string& control, const std::string& cap) {
  std::string text = test::fixture("minimal-3d.inp");
  const auto replace_line_after = [&text](const std::string& header, const std::string& line) {
    const std::size_t at = text.find(header + "\n") + header.size() + 1;
    const std::size_t end = text.find('\n', at);
    text.replace(at, end - at, line);
  };
  replace_line_after("CONTROL", control);
  replace_line_after("PILE CAP", cap);
  return text;
}

std::vector<std::string> echo_lines(const test::InputRun& run) {
  return test::read_lines(test::run_file(run.dir, 6));
}

// The lines from the "INPUT INFORMATION" heading to the Table C heading.
std::vector<std::string> frame(const std::vector<std::string>& lines) {
  auto first = std::find_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("INPUT INFORMATION") != std::string::npos; });
  auto last = std::find_if(first, lines.end(),
                           [](const std::string& l) { return l.find("* TABLE C *") != std::string::npos; });
  return {first, last};
}

TEST(EchoFrame, HeaderOptionsAndCapDimensions) {
  // English units, 3D, batter adjustment and curve extension on; a cap of
  // 10 x 10 x 3 ft that is not embedded.
  test::InputRun run(model(" 1 3 0 0 0 0 0 1 0 0 0 0 0 0 1 0 0 1 0 0 0 0 0 0", " 10.0 10.0 3.0 0.0 0.0 0"));
  ASSERT_EQ(run.status, 0);
  const std::string title = test::pad("MINIMAL EXAMPLE: ONE VERTICAL STEEL PIPE PILE UNDER A LATERAL LOAD", 80);
  const std::vector<std::string> expected = {
      std::string(16, ' ') + "*****     INPUT INFORMATION     *****",
      "", "", "     " + title,
      "", "     ANALYSIS TYPE = 3D ANALYSIS",
      "", "     ADJUST DEPTH FOR BATTER PILES",
      "", "     GENERATE LOAD-DISP (AND T-R) CURVES BASED ON SOIL PROFILE",
      "", "     EXTEND INTERPOLATION FOR L-DP (AND T-R) CURVES",
      "", "     UNITS SYSTEM  = ENGL",
      "", "", "", "     * TABLE B *  PILE CAP OPTIONS",
      "",
      "     LENGTH,YY    ( FT ) =   1.0000E+01   ",
      "     WIDTH, ZZ    ( FT ) =   1.0000E+01   ",
      "     THICKNESS,XX ( FT ) =   3.0000E+00",
      "", "     * PILE CAP DIMENSIONS ARE NOT CONSIDERED",
      "       FOR THE PILE GROUP ANALYSIS ",
      "", "", "", ""};
  EXPECT_EQ(frame(echo_lines(run)), expected);
  // The cap width of the analysis is the diagonal of the plan: 120 x sqrt 2 in.
  EXPECT_DOUBLE_EQ(RUNCTL.CAPDIM[2], std::sqrt(120.0 * 120.0 + 120.0 * 120.0));
}

TEST(EchoFrame, EmbeddedCapWithTheFhdParameters) {
  // SI, 3D, pile cap option 3 with springs and given FHD parameters; an
  // equivalent diameter of 2 m becomes the cap width.
  std::string text = model(" 2 3 3 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", " 4.0 3.0 1.0 2.0 0.0 0");
  text.insert(text.find("LOAD CASES\n"), " 1 2 6 500.0 80.0 0.05\n");
  test::InputRun run(text);
  ASSERT_EQ(run.status, 0) << RUNCTL.ERRDET;
  const auto lines = frame(echo_lines(run));
  const std::vector<std::string> tail(lines.end() - 17, lines.end() - 7);
  const std::vector<std::string> expected = {
      "     EQ. DIAMETER (  M ) =   2.0000E+00",
      "", "     * PILE CAP IS EMBEDDED AND PASSIVE EARTH",
      "       RESISTANCE IN FRONT OF PILE CAP WILL BE CONSIDERED",
      "", "     - USING EQUIVALENT LATERAL SPRING",
      "       INCREMENTS =     6",
      "     - USE FHD MODEL, PARAMETERS:    ",
      "       K50    ( KN/ M/ M) =   5.0000E+02   ",
      "       F ULT  ( KN/ M)    =   8.0000E+01   "};
  EXPECT_EQ(tail, expected);
  EXPECT_EQ(lines[lines.size() - 7], "       Y MAX  ( M)        =   5.0000E-02");
  // The run builds no FHD model, and says so under it.
  const std::vector<std::string> warning(lines.end() - 6, lines.end() - 3);
  EXPECT_EQ(warning, (std::vector<std::string>{
                         "     ** WARNING **  THE FHD MODEL IS NOT BUILT: THE PASSIVE RESISTANCE",
                         "       TAKES ITS P-Y CURVES FROM THE SOIL DATA, AS UNDER SOIL MODEL 0",
                         "       (K50, F ULT AND Y MAX ARE NOT USED)"}));
  EXPECT_EQ(RUNCTL.CAPDIM[2], 2.0);
}

TEST(EchoFrame, EmbeddedCapWithAModelOutsideItsList) {
  // Option 2 with the passive-resistance model 2: the echo prints it as
  // springs, as it prints any model other than 0, and warns that the cap
  // takes no passive resistance.
  std::string text = model(" 2 3 2 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", " 4.0 3.0 1.0 0.0 0.0 0");
  text.insert(text.find("LOAD CASES\n"), " 2 4\n");
  test::InputRun run(text);
  ASSERT_EQ(run.status, 0) << RUNCTL.ERRDET;
  const auto lines = frame(echo_lines(run));
  const std::size_t at = test::find_line(lines, "- USING EQUIVALENT LATERAL SPRINGS");
  ASSERT_LT(at + 3, lines.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin() + long(at), lines.begin() + long(at) + 4),
            (std::vector<std::string>{"     - USING EQUIVALENT LATERAL SPRINGS", "       INCREMENTS =     4",
                                      "     ** WARNING **  MODEL 2 IS NEITHER 0 (LOAD) NOR 1 (SPRINGS):",
                                      "       THE CAP TAKES NO PASSIVE RESISTANCE"}));
}

TEST(EchoFrame, NoCapOptionsWithoutDimensions) {
  test::InputRun run(model(" 1 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", " 0.0 0.0 0.0 0.0 0.0 0"));
  ASSERT_EQ(run.status, 0);
  const auto lines = frame(echo_lines(run));
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("TABLE B") != std::string::npos; }));
}

}  // namespace
}  // namespace korva
