// Distributed loads and soil movements placed on the pile nodes, on tables
// filled by the test: piles of property set 1 with 4 increments over 100.
#include <gtest/gtest.h>

#include <cmath>

#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "engine/engine.h"
#include "input/loads.h"
#include "testutil.h"

namespace korva {
namespace {

constexpr double PI = 3.141592653589793;

class Profiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tables.status(), 0);
    renew(SECTAB);
    RUNCTL.IANTYP = 3;
    RUNCTL.NPILE = 8;
    SECTAB.INC(1) = 4;
    SECTAB.LEN(1) = 100.0;
    for (int p = 1; p <= 8; ++p) {
      PILTAB.IPROP(p) = 1;
      PILTAB.BETA(p) = PI / 2;  // vertical
    }
    // Set 1: (0, 10) and (100, 20).
    LDSETS.NDLSET(1) = 2;
    LDSETS.DLSET(1, 1, 1) = 0.0;
    LDSETS.DLSET(1, 1, 2) = 10.0;
    LDSETS.DLSET(1, 2, 1) = 100.0;
    LDSETS.DLSET(1, 2, 2) = 20.0;
    LDSETS.NSMSET(1) = 2;
    LDSETS.SMSET(1, 1, 1) = 0.0;
    LDSETS.SMSET(1, 1, 2) = 1.0;
    LDSETS.SMSET(1, 2, 1) = 100.0;
    LDSETS.SMSET(1, 2, 2) = 1.0;
    LCASE.LCSCAL(1) = 1.0;
  }
  test::RunTables tables;
  // A distributed-load (or soil-movement) record of case 1.
  void add_record(bool load, int axis, int ini, int end, int inc, int set_y, double fy, int set_z, double fz) {
    int32_t& n = load ? LCASE.LCNDST(1) : LCASE.LCNSMV(1);
    ASSIGN& r = load ? LCASE.LCDIST(1, ++n) : LCASE.LCSMOV(1, ++n);
    r = ASSIGN{n, axis, ini, end, inc, set_y, fy, set_z, fz};
  }
};

TEST_F(Profiles, SetValuesBetweenItsPointsOnly) {
  EXPECT_EQ(dlset_value(1, 50.0), 15.0);
  EXPECT_EQ(dlset_value(1, 100.0 + 5.0e-9), 20.0);
  EXPECT_EQ(dlset_value(1, 100.0 - 5.0e-9), 20.0);
  EXPECT_EQ(dlset_value(1, 100.001), 0.0);
  EXPECT_EQ(dlset_value(1, -1.0), 0.0);
  EXPECT_EQ(dlset_value(0, 50.0), 0.0);
  LDSETS.NDLSET(2) = 1;  // one point is no set
  EXPECT_EQ(dlset_value(2, 0.0), 0.0);
}

TEST_F(Profiles, PileRangesOfARecord) {
  struct Case {
    int ini, end, inc;
    std::vector<int> piles;
  };
  const Case cases[] = {
      {3, 0, 0, {3}}, {7, 3, 0, {3, 7}}, {3, 7, 2, {3, 5, 7}}, {0, 4, 1, {}}, {2, 5, -1, {1, 2}},
  };
  for (const Case& c : cases) {
    reset_input_tables();
    LCASE.LCSCAL(1) = 1.0;
    add_record(true, 0, c.ini, c.end, c.inc, 1, 1.0, 0, 0.0);
    DLOADC(1);
    std::vector<int> loaded;
    for (int p = 1; p <= 8; ++p) {
      if (PILTAB.NDLPT(p) > 0) loaded.push_back(p);
    }
    EXPECT_EQ(loaded, c.piles) << c.ini << " " << c.end << " " << c.inc;
  }
}

TEST_F(Profiles, PileAxesAndGroupAxes) {
  // Pile axes: the set values at x = 0, 25, 50, 75, 100 times the factor.
  add_record(true, 0, 1, 0, 0, 1, 2.0, 1, 1.0);
  // Group axes on a vertical pile with alpha = theta = 0: G goes to y, H to z.
  add_record(true, 1, 2, 0, 0, 1, 1.0, 0, 0.0);
  LCASE.LCDLOP(1) = 1;
  DLOADC(1);
  EXPECT_EQ(PILTAB.NDLPT(1), 5);
  const double set[5] = {10.0, 12.5, 15.0, 17.5, 20.0};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(LDPROF.DLDEP(1, k), 25.0 * (k - 1));
    EXPECT_EQ(LDPROF.DLY(1, k), 2.0 * set[k - 1]);
    EXPECT_EQ(LDPROF.DLZ(1, k), set[k - 1]);
    EXPECT_NEAR(LDPROF.DLY(2, k), set[k - 1], 1.0e-12);
    EXPECT_NEAR(LDPROF.DLZ(2, k), 0.0, 1.0e-12);
  }
  // The axial component of a vertical pile is nil (cos of a right angle).
  EXPECT_NEAR(PILTAB.DLRES(2), 0.0, 1.0e-9);
  EXPECT_EQ(RUNCTL.IDLON, 1);
  // A second record on the same pile adds up.
  add_record(true, 0, 1, 0, 0, 1, 1.0, 0, 0.0);
  DLOADC(1);
  EXPECT_EQ(LDPROF.DLY(1, 3), 3.0 * 15.0);
}

TEST_F(Profiles, TwoDimensionalBatterPile) {
  RUNCTL.IANTYP = 2;
  PILTAB.BATTER(1) = 30.0 * PI / 180.0;
  add_record(true, 1, 1, 0, 0, 1, 1.0, 0, 0.0);
  LCASE.LCDLOP(1) = 1;
  DLOADC(1);
  // The lateral part is G cos 30; the axial part G sin 30 is summed by
  // trapezoids: (10 + 20) / 2 x 100 = 1500 times sin 30.
  EXPECT_NEAR(LDPROF.DLY(1, 3), 15.0 * std::cos(PI / 6), 1.0e-12);
  EXPECT_NEAR(PILTAB.DLRES(1), 1500.0 * 0.5, 1.0e-9);
  EXPECT_EQ(LDPROF.DLZ(1, 3), 0.0);
}

TEST_F(Profiles, SoilMovementAxesAndSaving) {
  int32_t flag = -1;
  SMOVEC(1);
  SMSAVE(flag);
  EXPECT_EQ(flag, 0);
  // AXIS 1 is the pile's own axes for a soil movement: the set value as it is.
  add_record(false, 1, 4, 0, 0, 1, 0.5, 0, 0.0);
  SMOVEC(1);
  EXPECT_EQ(PILTAB.NSMPT(4), 5);
  EXPECT_EQ(LDPROF.SMY(4, 2), 0.5);
  SMSAVE(flag);
  EXPECT_EQ(flag, 1);
  SMSTEP(0.25);
  EXPECT_EQ(LDPROF.SMY(4, 2), 0.125);
  SMSCAL(2.0);
  EXPECT_EQ(LDPROF.SMY(4, 2), 0.25);
}

TEST_F(Profiles, CombinationsAddTheirFactoredMembers) {
  add_record(true, 0, 1, 0, 0, 1, 1.0, 0, 0.0);
  LCASE.LCSCAL(1) = 2.0;
  LCOMB.CBNMEM(1) = 2;
  LCOMB.CBCASE(1, 1) = 1;
  LCOMB.CBFACT(1, 1) = 1.5;
  LCOMB.CBCASE(1, 2) = 1;
  LCOMB.CBFACT(1, 2) = 0.5;
  DLOADM(1);
  EXPECT_EQ(LDPROF.DLY(1, 1), 10.0 * 2.0 * (1.5 + 0.5));
  DLSAVE();
  DLSTEP(0.5);
  EXPECT_EQ(LDPROF.DLY(1, 1), 20.0);
  DLZERO();
  EXPECT_EQ(LDPROF.DLY(1, 1), 0.0);
  EXPECT_EQ(PILTAB.NDLPT(1), 0);
}

}  // namespace
}  // namespace korva
