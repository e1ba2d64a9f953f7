// Converters between input, internal and printed units; the unit labels and
// the along-pile column headings of each units system.
#include "common/unitconv.h"

#include <gtest/gtest.h>

#include "common/runctl.h"
#include "input/input.h"

namespace korva {
namespace {

void set_units(int32_t iunits, int32_t ikips) {
  RUNCTL.IUNITS = iunits;
  RUNCTL.IKIPS = ikips;
  UNITLBL(iunits == 2 ? -1 : (iunits == 1 ? 1 : 0), ikips);
}

TEST(Units, InputConvertersByUnitsSystem) {
  set_units(2, 0);
  EXPECT_DOUBLE_EQ(CNVM3(600.0), 0.6);    // 600 mm
  EXPECT_DOUBLE_EQ(CNVM6(1.0e6), 1.0);    // mm^2 to m^2
  EXPECT_DOUBLE_EQ(CNVM12(1.0e12), 1.0);  // mm^4 to m^4
  EXPECT_EQ(CNVF1(10.0), 10.0);           // geometry already in metres
  EXPECT_EQ(CNVF2(7.0), 7.0);
  set_units(1, 0);
  EXPECT_EQ(CNVF1(10.0), 120.0);          // 10 ft is 120 in
  EXPECT_EQ(CNVF3(1728.0), 1.0);          // per cubic foot to per cubic inch
  EXPECT_EQ(CNVF2(144.0), 1.0);           // per square foot to per square inch
  EXPECT_EQ(CNVM3(600.0), 600.0);
  set_units(7, 0);                        // generic computes like English
  EXPECT_EQ(CNVF1(10.0), 120.0);
}

TEST(Units, OutputConvertersAndKips) {
  set_units(1, 1);
  EXPECT_EQ(UNITF3(1.0), 1728.0);  // 1 per cubic inch is 1728 per cubic foot
  EXPECT_EQ(UNITFT(120.0), 10.0);
  EXPECT_EQ(UNITKI(2500.0), 2.5);
  EXPECT_EQ(UNITIK(2.5), 2500.0);
  set_units(1, 0);
  EXPECT_EQ(UNITKI(2500.0), 2500.0);
  set_units(2, 1);  // kips mean nothing in SI
  EXPECT_EQ(UNITKI(2500.0), 2500.0);
  EXPECT_EQ(UNITM3(0.6), 600.0);
  EXPECT_DOUBLE_EQ(UNITM12(1.0), 1.0e12);
}

TEST(Units, LabelCellsOfEachSystem) {
  // The 52 characters of the cells in their order, per system.
  const std::string fixed = "/-**23  4RADDEG^";
  set_units(2, 1);
  EXPECT_EQ(std::string(UNITLB.text, 52), "  M  KN M KN" + fixed + " KPA  *  M MM MMM  KN KN");
  set_units(1, 0);
  EXPECT_EQ(std::string(UNITLB.text, 52), " IN LBSINLBS" + fixed + " PSI  * FT INFTIN LBSLBS");
  set_units(1, 1);
  EXPECT_EQ(std::string(UNITLB.text, 52), " IN LBSINLBS" + fixed + " PSI  * FT INFTINKIPSKIP");
  EXPECT_EQ(UNITLB.UFRC(), " LBS");  // the force of the input stays pounds
  set_units(0, 0);
  EXPECT_EQ(std::string(UNITLB.text, 52), "  L   F L  F" + fixed + "F/L^2 *  L  L L L   F  F");
}

TEST(Units, AlongPileHeadingsAndUnitLines) {
  set_units(1, 1);
  COLLBL(3);
  EXPECT_EQ(COLHDR.COLNM1(11), "  MOMENT  ");
  EXPECT_EQ(COLHDR.COLNM2(11), "  y-z-DIR ");
  EXPECT_EQ(COLHDR.COLUNT(1), "    IN    ");
  EXPECT_EQ(COLHDR.COLUNT(9), "  KIP-IN  ");
  EXPECT_EQ(COLHDR.COLUNT(12), "    KIP   ");
  EXPECT_EQ(COLHDR.COLUNT(15), "  KIP/IN  ");
  EXPECT_EQ(COLHDR.COLUNT(19), " KIP/IN**2");
  EXPECT_EQ(COLHDR.COLUNT(20), " KIP-IN**2");
  EXPECT_EQ(COLHDR.COLUNT(26), "   RAD    ");
  EXPECT_EQ(COLHDR.COLXH3, "    FT    ");
  EXPECT_EQ(COLHDR.COLXH1, "     x    ");
  EXPECT_EQ(COLHDR.COLPSEP, "******");

  set_units(2, 0);
  COLLBL(2);
  EXPECT_EQ(COLHDR.COLNM1(9), "  BENDING ");
  EXPECT_EQ(COLHDR.COLNM2(9), "  MOMENT  ");
  EXPECT_EQ(COLHDR.COLUNT(9), "   KN- M  ");
  EXPECT_EQ(COLHDR.COLUNT(19), "  KN/ M**2");
  EXPECT_EQ(COLHDR.COLXH3, "     M    ");
  // Quantities that a 2D run has no value for are blank on all three lines;
  // the ratios and hinges have no unit.
  const std::string blank(10, ' ');
  for (int k : {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23, 27, 29}) {
    EXPECT_EQ(COLHDR.COLNM1(k), blank) << k;
    EXPECT_EQ(COLHDR.COLNM2(k), blank) << k;
    EXPECT_EQ(COLHDR.COLUNT(k), blank) << k;
  }
  for (int k : {24, 25, 28}) EXPECT_EQ(COLHDR.COLUNT(k), blank) << k;
}

TEST(Units, TorqueOnlyLoad) {
  const double torque[6] = {0, 0, 0, 5, 0, 0};
  const double mixed[6] = {0, 0, 0, 5, 1.0e-13, 0};
  const double zero[6] = {0, 0, 0, 0, 0, 0};
  EXPECT_EQ(TORONLY(torque), 1);
  EXPECT_EQ(TORONLY(mixed), 0);
  EXPECT_EQ(TORONLY(zero), 0);
}

}  // namespace
}  // namespace korva
