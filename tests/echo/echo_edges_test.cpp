// Edge cases of the echo's first blocks: the cap width of the analysis, the
// equivalent moment of an eccentric vertical load, the full lists of default
// stiffness levels and pushover factors, and the end marker word set beside
// the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/constants.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"
#include "input/loads.h"
#include "testutil.h"

namespace korva {
namespace {

std::string b(int n) { return std::string(std::size_t(n), ' '); }

using test::replaced;

// The cap width of the analysis: in 3D the diagonal of the plan (4 and 3
// give 5) whatever the cap option; an embedded cap (option above 0) with an
// equivalent diameter takes that diameter; in 2D only the second rule.
TEST(EchoEdges, DerivedCapWidth) {
  struct Case {
    int antyp, icapop;
    double diameter, width;
  };
  const Case cases[] = {
      {3, 0, 0.0, 5.0}, {3, 1, 0.0, 5.0}, {3, 2, 0.0, 5.0}, {3, 0, 2.0, 5.0},
      {3, 2, 2.0, 2.0}, {2, 0, 0.0, 3.0}, {2, 0, 2.0, 3.0}, {2, 2, 2.0, 2.0},
  };
  test::RunTables tables;
  test::TempDir dir;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "IANTYP " << k.antyp << " ICAPOP " << k.icapop << " diameter "
                                    << k.diameter);
    RUNCTL.IUNITS = 2;
    RUNCTL.IANTYP = k.antyp;
    RUNCTL.ICAPOP = k.icapop;
    RUNCTL.CAPDIM[1] = 4.0;
    RUNCTL.CAPDIM[2] = 3.0;
    RUNCTL.CAPDIM[3] = 1.0;
    RUNCTL.CAPDIM[4] = k.diameter;
    ASSERT_EQ(open_unit(unit::ECHO, dir.file("echo")), 0);
    int32_t status = 0;
    echo_general_options(status);
    close_unit(unit::ECHO);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(RUNCTL.CAPDIM[2], k.width);
  }
}

// A vertical load of 10 kN at Y = 2 m (SI, 3D) has the moment about Z
// Fy X - Fx Y = -20 kN-m at the origin; with a scale factor of 2 the
// equivalent load is 20 kN and -40 kN-m.
TEST(EchoEdges, EccentricVerticalLoadGivesAMomentAboutZ) {
  std::string text = test::fixture("minimal-3d.inp");
  text = replaced(text, "\n 1 3 0 0 0", "\n 2 3 0 0 0");
  // Scale factor 2; the case is echoed but not analysed.
  text = replaced(text, " 2 1 1.0 0 0.0 0.0 0 0 0 0 0\n", " 2 1 2.0 0 0.0 0.0 0 1 0 0 0\n");
  text = replaced(text, " 0.0 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n", " 10.0 0.0 0.0 0.0 0.0 0.0 0.0 2.0 0.0\n");
  test::InputRun run(text);
  ASSERT_EQ(run.status, 0) << RUNCTL.ERRDET;
  const CapVector& eq = LCASE.LCEQL(1);  // formed once, with the input in internal units
  const double expected[6] = {20.0, 0.0, 0.0, 0.0, 0.0, -40.0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(eq[k], expected[k]) << k;

  const auto lines = test::read_lines(test::run_file(run.dir, 6));
  const auto heading = std::find(lines.begin(), lines.end(),
                                 b(11) + " MOMENT X, KN- M" + b(3) + " MOMENT Y, KN- M" + b(3) + " MOMENT Z, KN- M");
  ASSERT_NE(heading, lines.end());
  ASSERT_NE(heading + 1, lines.end());
  // R(18,5): zero with 5 decimals; 40 has log10 = 1, so 4 decimals.
  EXPECT_EQ(*(heading + 1), b(8) + b(11) + "0.00000" + b(11) + "0.00000" + b(10) + "-40.0000 ");
  const auto forces = heading - 2;
  EXPECT_EQ(*forces, b(8) + b(11) + "20.0000" + b(11) + "0.00000" + b(11) + "0.00000 ");
}

// Stiffness mode 1 without levels and a pushover without factors: the ten
// default levels 0.1 (single precision) and log10(j), and the ten factors
// 0.1 (single precision) and j / 10, kept in the case.
TEST(EchoEdges, FullListsOfDefaultLevelsAndFactors) {
  std::string text = test::fixture("minimal-3d.inp");
  text = replaced(text, " 1 0 0 0 0 0 0 0\n 2 1 1.0 0 0.0 0.0 0 0 0 0 0\n",
                  " 1 1 0 0 0 0 0 0\n 2 1 1.0 0 0.0 0.0 0 0 0 1 0\n");
  test::InputRun run(text);
  ASSERT_EQ(run.status, 0) << RUNCTL.ERRDET;
  ASSERT_EQ(LCASE.LCNPTV(1), 10);
  ASSERT_EQ(LCASE.LCNPSF(1), 10);
  EXPECT_EQ(LCASE.LCPTV(1, 1), double(0.1f));
  EXPECT_EQ(LCASE.LCPSF(1, 1), double(0.1f));
  for (int j = 2; j <= 10; ++j) {
    EXPECT_NEAR(LCASE.LCPTV(1, j), std::log10(double(j)), 1e-15) << j;
    EXPECT_NEAR(LCASE.LCPSF(1, j), j / 10.0, 1e-15) << j;
  }
  EXPECT_NEAR(LCASE.LCPTV(1, 3), 0.47712, 5e-6);
  EXPECT_EQ(LCASE.LCPTV(1, 10), 1.0);
  EXPECT_EQ(LCASE.LCPSF(1, 10), 1.0);
}

// The echo sets the end marker word in a cell of its own: the title beside
// it keeps every character.
TEST(EchoEdges, EndMarkerLeavesTheTitleAlone) {
  const std::string title = "MINIMAL EXAMPLE: ONE VERTICAL STEEL PIPE PILE UNDER A LATERAL LOAD";
  test::InputRun run(test::fixture("minimal-3d.inp"));
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(RUNCTL.TITLES[0].find("END"), std::string::npos);
  EXPECT_EQ(MODCOM.ENDMRK, "END ");
  EXPECT_EQ(test::pad(RUNCTL.TITLES[0], 80), test::pad(title, 80));
  const auto lines = test::read_lines(test::run_file(run.dir, 6));
  EXPECT_NE(std::find(lines.begin(), lines.end(), b(5) + test::pad(title, 80)), lines.end());
}

}  // namespace
}  // namespace korva
