// The conversion of the input to internal units, on input tables filled by
// the test; and the TABLE J2 profile scaled and placed on a pile.
#include <gtest/gtest.h>

#include <cmath>

#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "engine/engine.h"
#include "input/input.h"
#include "input/loads.h"
#include "testutil.h"

namespace korva {
namespace {

class Conversion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tables.status(), 0);
  }
  test::RunTables tables;
};

TEST_F(Conversion, EnglishGeometryInFeetAndSoilPerCubicFoot) {
  RUNCTL.IUNITS = 1;
  RUNCTL.IANTYP = 3;
  RUNCTL.CAPDIM[1] = 10.0;
  RUNCTL.CAPDIM[5] = 7.0;
  INPCNT.NPIL3D = 2;
  PILROW.PIL3R(2, 8) = 10.0;   // head X, ft
  PILROW.PIL3R(2, 11) = 30.0;  // an angle stays in degrees
  LAYIN.NLAYIN = 2;
  LAYIN.LYTYPE(1) = 4;
  LAYIN.LYTYPE(2) = 9;  // weak rock keeps its second value as read
  for (int l = 1; l <= 2; ++l) {
    LAYIN.LYXBOT(l) = 5.0;
    LAYIN.LYVAL(l, 2, 1) = 1728.0;  // unit weight per cubic foot
    LAYIN.LYVAL(l, 1, 2) = 144.0;
    LAYIN.LYVAL(l, 1, 8) = 144.0;   // side friction per square foot
    LAYIN.LYVAL(l, 1, 3) = 30.0;    // a friction angle stays
  }
  int32_t status = 0;
  UNITCV(status);
  EXPECT_EQ(RUNCTL.NPILE, 2);
  EXPECT_EQ(RUNCTL.CAPDIM[1], 120.0);
  EXPECT_EQ(RUNCTL.CAPDIM[5], 7.0);
  EXPECT_EQ(PILROW.PIL3R(2, 8), 120.0);
  EXPECT_EQ(PILROW.PIL3R(2, 11), 30.0);
  EXPECT_EQ(LAYIN.LYXBOT(1), 60.0);
  EXPECT_EQ(LAYIN.LYVAL(1, 2, 1), 1.0);
  EXPECT_EQ(LAYIN.LYVAL(1, 1, 2), 1.0);
  EXPECT_EQ(LAYIN.LYVAL(2, 1, 2), 144.0);
  EXPECT_EQ(LAYIN.LYVAL(2, 1, 8), 1.0);
  EXPECT_EQ(LAYIN.LYVAL(1, 1, 3), 30.0);
}

TEST_F(Conversion, SiSectionsInMillimetres) {
  RUNCTL.IUNITS = 2;
  RUNCTL.IANTYP = 3;
  XSECIN.NXSEC = 1;
  XSECIN.XETOP(1, 1) = 600.0;   // diameter, mm
  XSECIN.XETOP(1, 10) = 1.0e6;  // area, mm^2
  XSECIN.XETOP(1, 11) = 1.0e12;
  XSECIN.XETOP(1, 12) = 1.0e12;
  XSECIN.XETOP(1, 17) = 2.0e8;  // a modulus stays
  XSECIN.XNRBV(1, 100, 4) = 25.0;  // even an unused bar slot
  PILPRP.NPPROP = 1;
  PILPRP.PPLEN(1) = 20.0;  // metres stay
  int32_t status = 0;
  UNITCV(status);
  EXPECT_DOUBLE_EQ(XSECIN.XETOP(1, 1), 0.6);
  EXPECT_DOUBLE_EQ(XSECIN.XETOP(1, 10), 1.0);
  EXPECT_DOUBLE_EQ(XSECIN.XETOP(1, 11), 1.0);
  EXPECT_DOUBLE_EQ(XSECIN.XETOP(1, 12), 1.0);
  EXPECT_EQ(XSECIN.XETOP(1, 17), 2.0e8);
  EXPECT_DOUBLE_EQ(XSECIN.XNRBV(1, 100, 4), 0.025);
  EXPECT_EQ(PILPRP.PPLEN(1), 20.0);
}

TEST_F(Conversion, TwoDimensionsConvertTwoCoordinates) {
  RUNCTL.IUNITS = 1;
  RUNCTL.IANTYP = 2;
  LCASE.NLCASE = 1;
  LCASE.LCNCON(1) = 1;
  for (int k = 7; k <= 9; ++k) LCASE.LCCONC(1, 1, k) = 1.0;
  XSECIN.NXSEC = 1;
  XSECIN.XETOP(1, 12) = 5.0;  // Iy is not used in 2D
  INPCNT.NPIL2D = 3;
  int32_t status = 0;
  UNITCV(status);
  EXPECT_EQ(RUNCTL.NPILE, 3);
  EXPECT_EQ(LCASE.LCCONC(1, 1, 7), 12.0);
  EXPECT_EQ(LCASE.LCCONC(1, 1, 8), 12.0);
  EXPECT_EQ(LCASE.LCCONC(1, 1, 9), 1.0);
  EXPECT_EQ(XSECIN.XETOP(1, 12), 5.0);
}

TEST_F(Conversion, TableJ2ProfileOnAPile) {
  RUNCTL.IANTYP = 3;
  SMOVPRF.NSMJ2 = 2;
  SMOVPRF.SMJDEP(2) = 10.0;
  SMOVPRF.SMJRDY(2) = 0.4;
  SMOVPRF.SMJRDZ(2) = 0.2;
  LCASE.LCSCAL(3) = 0.5;
  SMFACT(0);  // a combination: the movements as read
  EXPECT_EQ(SMOVPRF.SMJFCY(2), 0.4);
  SMFACT(3);
  EXPECT_EQ(SMOVPRF.SMJFCY(2), 0.2);
  EXPECT_EQ(SMOVPRF.SMJFCZ(2), 0.1);
  // The solver sets the current movements; a vertical pile (beta 90, alpha
  // and theta 0) takes Y on its y axis and Z on its z axis.
  SMOVPRF.SMJMVY(2) = 0.2;
  SMOVPRF.SMJMVZ(2) = 0.1;
  PILTAB.BETA(5) = 3.141592653589793 / 2;
  SMJ2P(5);
  EXPECT_EQ(SMPROF.SMPDEP(5, 2), 10.0);
  EXPECT_NEAR(SMPROF.SMPY(5, 2), 0.2, 1.0e-15);
  EXPECT_NEAR(SMPROF.SMPZ(5, 2), 0.1, 1.0e-15);
  EXPECT_EQ(SMPROF.SMPY(4, 2), 0.0);  // only its own row
}

}  // namespace
}  // namespace korva
