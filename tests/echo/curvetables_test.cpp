// The curve tables of the echo: Table G, the user and generated curves of
// Tables H and I with their plot output blocks, the curve references of the
// piles and the working copies of the user curves.
//
// The model is the one of tests/loadtransfer/generated_fixture.h; its
// generated axial curve has closed-form end points (see tzgen_test.cpp):
// point 19 = (2 + 400 (2000 + F_s / 2) / AE, 2000 + F_s) = (2.0049103 in,
// 12240.0002 lb) and point 1 = -(2 + 400 (0.01 + F_s / 2) / AE, 0.01 + F_s)
// = (-2.0035310 in, -10240.0102 lb), F_s = 0.8 x 2 psi x 16 in x 400 in.
// Rows are laid out field by field; a real printed by the field writer
// keeps 5 (echo) or 8 (plot) significant digits in fixed notation (a value
// below 1 keeps n decimals: 0.25 prints as 0.25000 with n = 5).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/runctl.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "loadtransfer/generated_fixture.h"

namespace korva {
namespace {

std::string b(int n) { return std::string(std::size_t(n), ' '); }

class CurveTables : public test::GeneratedCurves {
 protected:
  // Two piles on set 1: pile 1 with generated curves 1, pile 2 as given.
  void model(int32_t ls2, int32_t tr2) {
    soil(5);
    piles(2);
    profile();
    PILTAB.ILSGEN(1) = 1;
    PILTAB.ITRGEN(1) = 1;
    PILTAB.ILSCRV(2) = ls2;
    PILTAB.ITRCRV(2) = tr2;
    INPCNT.NLSGIN = 1;
    PILROW.LSGIN(1) = 1;
    INPCNT.NTRGIN = 1;
    PILROW.TRGIN(1) = 1;
  }
  // The echo and plot lines of the curve tables.
  int32_t run() {
    const std::size_t before = lines(unit::ECHO).size();
    int32_t status = 0;
    echo_curve_tables(status);
    const std::vector<std::string> all = lines(unit::ECHO);
    echo.assign(all.begin() + long(std::min(before, all.size())), all.end());
    plot = lines(unit::PLOT);
    return status;
  }
  std::size_t at(const std::string& line) const {
    const auto it = std::find(echo.begin(), echo.end(), line);
    EXPECT_NE(it, echo.end()) << "no line '" << line << "'";
    return std::size_t(it - echo.begin());
  }
  bool has(const std::vector<std::string>& v, const std::string& text) const {
    return std::any_of(v.begin(), v.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  std::vector<std::string> echo, plot;
};

TEST_F(CurveTables, GeneratedCurvesThroughTheOrigin) {
  model(0, 0);
  ASSERT_EQ(run(), 0);
  // Pile 1 uses generated curves 1; pile 2, without a generated number, none.
  EXPECT_EQ(PILTAB.ILSCRV(1), -1);
  EXPECT_EQ(PILTAB.ITRCRV(1), -1);
  EXPECT_EQ(PILTAB.ILSCRV(2), 0);
  EXPECT_EQ(PILROW.LSGLST(1), 1);
  EXPECT_EQ(PILROW.TRGLST(1), 1);

  const AXCRV_T& A = AXCRV;
  const TRCRV_T& T = TRCRV;
  ASSERT_EQ(A.NAXPT(1), 19);
  ASSERT_EQ(T.NTRPT(1), 19);
  EXPECT_EQ(A.AXDISP(1, 10), 0.0);
  EXPECT_EQ(A.AXLOAD(1, 10), 0.0);
  for (int i = 1; i <= 9; ++i) {
    EXPECT_LT(A.AXDISP(1, i), 0.0);
    EXPECT_LT(A.AXLOAD(1, i), 0.0);
    EXPECT_GT(A.AXDISP(1, 10 + i), 0.0);
    EXPECT_GT(A.AXLOAD(1, 10 + i), 0.0);
    // The two torque passes are alike: the curve is odd about the origin.
    EXPECT_EQ(T.TRROT(1, i), -T.TRROT(1, 20 - i)) << i;
    EXPECT_EQ(T.TRTORQ(1, i), -T.TRTORQ(1, 20 - i)) << i;
  }
  EXPECT_EQ(T.TRROT(1, 10), 0.0);
  // The working series of set 1 mirror the stored curve.
  for (int i = 1; i <= 19; ++i) {
    EXPECT_EQ(A.AXGHW(1, i), A.AXDISP(1, i)) << i;
    EXPECT_EQ(A.AXGHQ(1, i), A.AXLOAD(1, i)) << i;
  }

  // Table H.
  const std::size_t h = at("     * TABLE H *   AXIAL LOAD VS DISPLACEMENT ");
  const std::vector<std::string> head = {
      "     * TABLE H *   AXIAL LOAD VS DISPLACEMENT ",
      "",
      "     AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY ",
      "",
      "       NUM OF CURVES  1",
      "",
      "        CURVE  1          NUM OF POINTS 19",
      "",
      "       DISPLACEMENT, IN       AXIAL LOAD,LBS",
      b(10) + "    -2.00353" + b(9) + "    -10240.0" + " "};
  ASSERT_GE(echo.size(), h + head.size() + 18);
  EXPECT_EQ(std::vector<std::string>(echo.begin() + long(h), echo.begin() + long(h + head.size())),
            head);
  EXPECT_EQ(echo[h + 18], b(10) + "     0.00000" + b(9) + "     0.00000" + " ");
  EXPECT_EQ(echo[h + 27], b(10) + "     2.00491" + b(9) + "     12240.0" + " ");
  EXPECT_EQ(echo[h - 3], "");  // three blank lines before the title
  EXPECT_EQ(echo[h - 1], "");
  // Table I follows, with the torque heading.
  const std::size_t i = at("     * TABLE I *   TORS. MOM. VS ANGLE ROT. ");
  EXPECT_EQ(echo[i + 2], "     TORQUE-ROTATION CURVES GENERATED INTERNALLY ");
  EXPECT_EQ(echo[i + 8], "         ROT. ANGLE,Rad.     TORS.MOMEN,LBS-IN");

  // Plot output file: load first, then movement, internal units.
  ASSERT_GE(plot.size(), 4u);
  EXPECT_EQ(plot[0], "     * AXIAL LOAD-DISPLACEMENT CURVES *");
  EXPECT_EQ(plot[1], "         1");
  EXPECT_EQ(plot[2], "         1    1   19");
  EXPECT_EQ(plot[3], b(10) + "    1" + b(11) + "    -10240.0102" + b(9) + "    -2.00353104" + " ");
  EXPECT_EQ(plot[21], b(10) + "   19" + b(11) + "     12240.0002" + b(9) + "     2.00491034" + " ");
  EXPECT_EQ(plot[22], "     * TORQUE-ROTATION CURVES *");
  EXPECT_EQ(plot[24], "         1    1   19");
  EXPECT_EQ(plot.size(), 44u);

  // The generated t-z curve file: per curve an empty record and (k, p, s),
  // then the node curves.
  const std::vector<std::string> tz = lines(unit::TZGEN);
  ASSERT_GE(tz.size(), 3u);
  EXPECT_EQ(tz[0], "");
  EXPECT_EQ(tz[1], " " + b(11) + "1" + b(11) + "1" + b(11) + "1");
  EXPECT_FALSE(unit_is_open(unit::TZGEN));
}

TEST_F(CurveTables, WhenCurvesAreGenerated) {
  struct Case {
    const char* name;
    int32_t ls1, nlayers, count, iantyp;
    bool axial_block, torque_table;
  };
  const Case cases[] = {
      // Every pile has a user curve: nothing generated, no plot block.
      {"all user curves", 1, 1, 1, 3, false, true},
      // No soil layers: the references stay 0.
      {"no soil layers", 0, 0, 1, 3, false, true},
      // A pile without a curve but an empty list: the block with 0 curves.
      {"empty list", 0, 1, 0, 3, true, true},
      // Two dimensions: no Table I.
      {"two dimensions", 1, 1, 1, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      std::filesystem::remove(entry.path());
    }
    SetUp();
    model(1, 1);
    PILTAB.ILSGEN(1) = c.count > 0 ? 1 : 0;
    PILTAB.ITRGEN(1) = c.count > 0 ? 1 : 0;
    RUNCTL.IANTYP = c.iantyp;
    PILTAB.ILSCRV(1) = c.ls1;
    PILTAB.ITRCRV(1) = c.ls1;
    LAYIN.NLAYIN = c.nlayers;
    INPCNT.NLSGIN = c.count;
    INPCNT.NTRGIN = c.count;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(PILTAB.ILSCRV(1), c.ls1);
    EXPECT_EQ(AXCRV.NAXPT(1), 0);
    EXPECT_EQ(has(echo, "AXIAL LOAD-DISPLACEMENT CURVES GENERATED"), c.axial_block);
    EXPECT_EQ(has(echo, "* TABLE I *"), c.torque_table);
    if (c.axial_block) {
      const std::size_t g = at("     AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY ");
      EXPECT_EQ(echo[g + 2], "       NUM OF CURVES  0");
      ASSERT_GE(plot.size(), 2u);
      EXPECT_EQ(plot[0], "     * AXIAL LOAD-DISPLACEMENT CURVES *");
      EXPECT_EQ(plot[1], "         0");
      EXPECT_TRUE(std::filesystem::exists(file(unit::TZGEN)));
    } else {
      EXPECT_FALSE(has(plot, "AXIAL LOAD-DISPLACEMENT"));
    }
  }
}

TEST_F(CurveTables, UserCurvesAreCopiedOnlyWhenTheRunUsesThem) {
  model(1, 1);
  PILTAB.ILSCRV(1) = 1;
  PILTAB.ITRCRV(1) = 1;
  USRAXL.NUSRAX = 1;
  USRAXL.UANPT(1) = 2;
  USRAXL.UADISP(1, 2) = 0.5;
  USRAXL.UALOAD(1, 2) = 2500.0;
  USRTOR.NUSRTR = 1;
  USRTOR.UTNPT(1) = 2;
  USRTOR.UTROT(1, 2) = 0.01;
  USRTOR.UTTORQ(1, 2) = 500.0;
  RUNCTL.IUSRAX = 0;
  RUNCTL.IUSRTR = 1;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(AXCRV.UAXNP(1), 0);
  EXPECT_FALSE(has(echo, "USER DEFINED AXIAL"));
  EXPECT_EQ(TRCRV.UTRNP(1), 2);
  EXPECT_EQ(TRCRV.UTRRT(1, 2), 0.01);
  EXPECT_EQ(TRCRV.UTRTQ(1, 2), 500.0);
  const std::size_t u = at("     USER DEFINED TORQUE-ROTATION CURVE");
  const std::vector<std::string> expected = {
      "     USER DEFINED TORQUE-ROTATION CURVE",
      "",
      "       NUM OF CURVES  1",
      "",
      "        CURVE  1          NUM OF POINTS  2",
      "",
      "         ROT. ANGLE,Rad.     TORS.MOMEN,LBS-IN",
      b(10) + "     0.00000" + b(9) + "     0.00000" + " ",
      b(10) + " 1.00000E-02" + b(9) + "     500.000" + " "};
  ASSERT_GE(echo.size(), u + expected.size());
  EXPECT_EQ(std::vector<std::string>(echo.begin() + long(u),
                                     echo.begin() + long(u + expected.size())),
            expected);
}

TEST_F(CurveTables, TableG) {
  model(1, 1);
  RUNCTL.IUSRPY = 1;
  PYUSR.NPYUSR = 1;
  PYUSR.PUNCRV(1) = 1;
  PYUSR.PUXCRV(1, 1) = 120.0;  // 10 ft
  PYUSR.PUNPT(1, 1) = 2;
  PYUSR.PUP(1, 1, 2) = 150.5;
  PYUSR.PUY(1, 1, 2) = 0.25;
  ASSERT_EQ(run(), 0);
  const std::vector<std::string> expected = {
      "",
      "",
      "",
      "     * TABLE G *   INPUT P-Y CURVES",
      "",
      "       NUM OF SETS :  1",
      "",
      "",
      "       SET  1          NUM OF CURVES  1",
      "",
      "",
      "        CURVE       1      DISTANCE FROM ORIGIN (X-COORD.)      10.0000 FT",
      " ",
      "            POINT             P LBS                 Y IN",
      b(10) + "    1" + b(11) + "     0.00000" + b(9) + "     0.00000" + " ",
      b(10) + "    2" + b(11) + "     150.500" + b(9) + "     0.25000" + " ",
      "",
      "",
      "",
      "     * TABLE H *   AXIAL LOAD VS DISPLACEMENT "};
  ASSERT_GE(echo.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(echo.begin(), echo.begin() + long(expected.size())),
            expected);
}

TEST_F(CurveTables, AFailedGenerationEndsTheTablesAndClosesTheCurveFile) {
  model(0, 0);
  // Soft clay without cohesion under a driven pile: no end bearing.
  soil(1, 0.0, 0.0, SKIN, 0.0);
  renew(SOILPRF);
  profile();
  EXPECT_EQ(run(), 33);
  EXPECT_FALSE(unit_is_open(unit::TZGEN));
  EXPECT_FALSE(has(echo, "GENERATED INTERNALLY"));
  EXPECT_FALSE(has(echo, "* TABLE I *"));
  EXPECT_TRUE(plot.empty());
}

}  // namespace
}  // namespace korva
