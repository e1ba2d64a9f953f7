// Coefficient tables of the p-y criteria by the depth ratio (x - GRNDX) / b.
// Expected values are the tables' own points and straight lines between them.
#include <gtest/gtest.h>

#include <array>

#include "common/runtables.h"
#include "common/sectab.h"
#include "engine/engine.h"
#include "soil/soil.h"

namespace korva {
namespace {

// Pile 2 with its head at X = 4, property set 1: one section of 100, its
// diameter 24 at the top and 12 at the bottom; the ground line at X = 10.
class CoefficientTables : public ::testing::Test {
 protected:
  void SetUp() override {
    int32_t status = 0;
    ALLOCALL(status);
    ASSERT_EQ(status, 0);
    renew(SECTAB);
    PILTAB.XOFF(2) = 4.0;
    PYLAY.GRNDX(2) = 10.0;
    SECTAB.NSECT(1) = 1;
    SECTAB.LEN(1) = 100.0;
    SECTAB.XTOP(1, 1) = 0.0;
    SECTAB.XBOT(1, 1) = 100.0;
    SECTAB.XTOP(1, 2) = 120.0;
    SECTAB.SDIAM(1, 1, 1) = 24.0;
    SECTAB.SDIAM(1, 1, 2) = 12.0;
  }
  void TearDown() override {
    int32_t status = 0;
    FREEALL(status);
    renew(SECTAB);
  }
};

TEST_F(CoefficientTables, StaticAndCyclicCoefficientsWithAGivenDiameter) {
  struct Case {
    double ratio, as, ac;
  };
  const Case cases[] = {
      {-0.5, 0.223 - 0.5 * (0.46 - 0.223), 0.2 - 0.5 * 0.09},  // first segment extended
      {0.0, 0.223, 0.2},
      {0.5, 0.3415, 0.245},
      {1.5, 0.505, 0.295},
      {4.0, 0.6, 0.3},
      {7.0, 0.6, 0.3},  // beyond the tables: their last values repeat
  };
  for (const Case& c : cases) {
    const double x = 10.0 + c.ratio * 12.0;
    EXPECT_NEAR(ASTABD(2, 1, x, 12.0), c.as, 1e-7) << c.ratio;
    EXPECT_NEAR(ACTABD(2, 1, x, 12.0), c.ac, 1e-7) << c.ratio;
  }
}

TEST_F(CoefficientTables, DiameterAtTheDepth) {
  // At X = 40 (36 below the head) the diameter is 24 - 12 x 0.36 = 19.68,
  // and the ratio (40 - 10) / 19.68.
  const double b = 19.68;
  const double r = 30.0 / b;
  EXPECT_NEAR(ASTAB(2, 1, 40.0), 0.46 + (0.55 - 0.46) * (r - 1.0), 1e-7);
  EXPECT_NEAR(ACTAB(2, 1, 40.0), 0.29 + (0.3 - 0.29) * (r - 1.0), 1e-7);
  EXPECT_DOUBLE_EQ(ASTAB(2, 1, 40.0), ASTABD(2, 1, 40.0, b));
}

TEST_F(CoefficientTables, CallersTable) {
  const std::array<double, 10> R = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
  const std::array<double, 10> Y = {2.0, 1.9, 1.8, 1.7, 1.6, 1.5, 1.4, 1.2, 1.0, 0.88};
  // b = 12: ratio 0.25 between the first two points; 3.5 in (3, 4); 8 beyond.
  EXPECT_NEAR(XBTABD(2, 1, 13.0, 12.0, Y, R), 1.95, 1e-12);
  EXPECT_NEAR(XBTABD(2, 1, 52.0, 12.0, Y, R), 1.3, 1e-12);
  EXPECT_NEAR(XBTABD(2, 1, 106.0, 12.0, Y, R), 0.88 - 2.0 * 0.12, 1e-12);
  // The diameter at the depth: at X = 16 it is 24 - 12 x 0.12 = 22.56.
  EXPECT_NEAR(XBTAB(2, 1, 16.0, Y, R), 2.0 - 0.2 * (6.0 / 22.56), 1e-12);
}

}  // namespace
}  // namespace korva
