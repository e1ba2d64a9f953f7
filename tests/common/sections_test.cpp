// Section properties along a pile, on a section table filled by the test.
#include "common/sections.h"

#include <gtest/gtest.h>

#include "common/runtables.h"
#include "common/sectab.h"

namespace korva {
namespace {

// Pile 4 has its head at XOFF = 2.0 and property set 3: two sections,
// 0..10 and 10..25, LEN 25, sentinel 30.
class SectionLookups : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(PILTAB.XOFF.create(), 0);
    PILTAB.XOFF(4) = 2.0;
    renew(SECTAB);
    SECTAB_T& t = SECTAB;
    t.NSECT(3) = 2;
    t.LEN(3) = 25.0;
    t.XTOP(3, 1) = 0.0;
    t.XBOT(3, 1) = 10.0;
    t.XTOP(3, 2) = 10.0;
    t.XBOT(3, 2) = 25.0;
    t.XTOP(3, 3) = 1.2f * 25.0;
    // Iz: section 1 from 100 to 200, section 2 from 300 to 600.
    t.SIZ(3, 1, 1) = 100.0;
    t.SIZ(3, 1, 2) = 200.0;
    t.SIZ(3, 2, 1) = 300.0;
    t.SIZ(3, 2, 2) = 600.0;
    t.SDIAM(3, 1, 1) = 24.0;
    t.SDIAM(3, 1, 2) = 24.0;
    t.SDIAM(3, 2, 1) = 18.0;
    t.SDIAM(3, 2, 2) = 0.0;  // tapers to nothing at the tip
    t.SEMOD(3, 1, 1) = 29000.0;
    t.SEMOD(3, 2, 1) = 4000.0;
    t.ISHAPE(3, 1) = 1;
    t.ISHAPE(3, 2) = 2;
    t.MCSETZ(3, 1) = 5;
    t.MCSETZ(3, 2) = 6;
    t.IEPP(3, 2) = 1;
  }
  void TearDown() override { PILTAB.XOFF.release(); }
};

TEST_F(SectionLookups, LinearValuesFollowRuleA) {
  // x is measured in the frame of XOFF = 2: u = x - 2.
  const std::pair<double, double> iz[] = {
      {1.0, 100.0},    // above the head: section 1's top
      {2.0, 100.0},    // at the head, through the interpolation
      {7.0, 150.0},    // mid-point of section 1: the mean
      {12.0, 200.0},   // the boundary: section 1's bottom
      {17.0, 400.0},   // a third into section 2
      {28.0, 600.0},   // below the last section: its bottom value
  };
  for (const auto& [x, value] : iz) EXPECT_DOUBLE_EQ(PIZ(4, 3, x), value) << x;
}

// A section written from 0 to 0 has no length: at its coordinate it gives
// its top value (not the 0/0 of a slope over no length), and below it the
// rule of a coordinate below the last section holds.
TEST_F(SectionLookups, ASectionOfNoLengthGivesItsTopValue) {
  SECTAB_T& t = SECTAB;
  t.NSECT(3) = 1;
  t.XBOT(3, 1) = 0.0;
  EXPECT_EQ(PIZ(4, 3, 2.0), 100.0);
  EXPECT_EQ(PIZ(4, 3, 12.0), 200.0);
  EXPECT_EQ(PDIAM(4, 3, 2.0), 24.0);
}

TEST_F(SectionLookups, PerSectionValuesAtTheBoundary) {
  // At u = 10 rule A keeps section 1, rule B moves to section 2.
  EXPECT_EQ(PSHAPE(4, 3, 12.0), 1);
  EXPECT_EQ(PEMOD(4, 3, 12.0), 4000.0);
  EXPECT_EQ(PMCSETZ(4, 3, 12.0), 6);
  EXPECT_EQ(PEPP(4, 3, 12.0), 1);
  // Just above the boundary both rules take section 1.
  EXPECT_EQ(PEMOD(4, 3, 11.999), 29000.0);
  EXPECT_EQ(PMCSETZ(4, 3, 11.999), 5);
  // Above the head and below the tip (within the sentinel).
  EXPECT_EQ(PEMOD(4, 3, -5.0), 29000.0);
  EXPECT_EQ(PSHAPE(4, 3, -5.0), 1);
  EXPECT_EQ(PEMOD(4, 3, 29.0), 4000.0);
  EXPECT_EQ(PSHAPE(4, 3, 29.0), 2);
}

TEST_F(SectionLookups, DiameterFloor) {
  EXPECT_DOUBLE_EQ(PDIAM(4, 3, 17.0), 12.0);  // 18 down to 0 over 15: a third in
  // At the tip the diameter is 0: the top diameter of the last section instead.
  EXPECT_EQ(PDIAM(4, 3, 27.0), 18.0);
  // Exactly 1.0E-5 in double precision is above the single-precision bound.
  // Below the tip the bottom value is taken as it stands.
  SECTAB.SDIAM(3, 2, 2) = 1.0e-5;
  EXPECT_EQ(PDIAM(4, 3, 28.0), 1.0e-5);
  SECTAB.SDIAM(3, 2, 2) = 9.99e-6;
  EXPECT_EQ(PDIAM(4, 3, 28.0), 18.0);
}

}  // namespace
}  // namespace korva
