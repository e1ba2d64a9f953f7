// Free-field soil movement at the nodes of a pile and the node routines.
// Expected movements are hand interpolations in the TABLE J2 profile placed
// on the pile, times the scale factor FACJ2.
#include <gtest/gtest.h>

#include <vector>

#include "common/inputtables.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "engine/engine.h"
#include "soil/soil.h"

namespace korva {
namespace {

// Pile 3, property set 2 of 4 increments: nodes at depths 0, 10, 20, 30, 40,
// the ground line at 10 (head at 0, GROUND 10). The profile has a jump at
// depth 20: points (10, 1.0), (20, 0.5), (20, 0.3), (35, 0.0) in Y and
// twice those in Z. FACJ2 = 2.
class NodeMovement : public ::testing::Test {
 protected:
  void SetUp() override {
    int32_t status = 0;
    ALLOCALL(status);
    ASSERT_EQ(status, 0);
    renew(SECTAB);
    renew(SOILPRF);
    renew(SMOVPRF);
    PILTAB.IPROP(3) = 2;
    PILTAB.XOFF(3) = 0.0;
    PILTAB.GROUND(3) = 10.0;
    SECTAB.INC(2) = 4;
    for (int j = 1; j <= 5; ++j) {
      NODTAB.DNODE(3, j) = 10.0 * (j - 1);
      NODTAB.XNODE(3, j) = 100.0 + 12.0 * (j - 1);
    }
    const double dep[4] = {10.0, 20.0, 20.0, 35.0};
    const double my[4] = {1.0, 0.5, 0.3, 0.0};
    SMOVPRF.NSMJ2 = 4;
    for (int k = 1; k <= 4; ++k) {
      SMPROF.SMPDEP(3, k) = dep[k - 1];
      SMPROF.SMPY(3, k) = my[k - 1];
      SMPROF.SMPZ(3, k) = 2.0 * my[k - 1];
    }
    SOILPRF.FACJ2 = 2.0;
  }
  void TearDown() override {
    int32_t status = 0;
    FREEALL(status);
    renew(SECTAB);
    renew(SOILPRF);
    renew(SMOVPRF);
  }
};

TEST_F(NodeMovement, MovementAtTheNodes) {
  std::vector<double> y(8, -9.0), z(8, -9.0);
  SMTABY(3, y);
  SMTABZ(3, z);
  // Node 1 above the ground line; node 2 at the ground line and the first
  // point; node 3 at the jump takes the first of the two points; node 4
  // interpolates from the second (0.3 to 0 over 20..35: 0.1 at 30); node 5
  // lies below the last point. Nodes past the tip are not written.
  const double expected[8] = {0.0, 2.0 * 1.0, 2.0 * 0.5, 2.0 * 0.1, 0.0, -9.0, -9.0, -9.0};
  for (int j = 0; j < 8; ++j) {
    EXPECT_NEAR(y[std::size_t(j)], expected[j], 1e-15) << "node " << j + 1;
    const double ez = j < 5 ? 2.0 * expected[j] : -9.0;
    EXPECT_NEAR(z[std::size_t(j)], ez, 1e-15) << "node " << j + 1;
  }
}

TEST_F(NodeMovement, ANodeJustAboveTheGroundLineHasNoMovement) {
  PILTAB.GROUND(3) = 10.5;
  std::vector<double> y(5, -9.0);
  SMTABY(3, y);
  EXPECT_EQ(y[1], 0.0);  // depth 10: inside the profile, above the ground line
  EXPECT_EQ(y[2], 1.0);
}

TEST_F(NodeMovement, PointsCloserThanTheToleranceAreAveraged) {
  // The first two points at one depth: a node there takes their mean.
  SMPROF.SMPDEP(3, 2) = 10.0 + 1.0e-6;
  SMPROF.SMPDEP(3, 1) = 10.0 + 1.0e-6;
  NODTAB.DNODE(3, 2) = 10.0 + 1.0e-6;
  std::vector<double> y(5, -9.0);
  SMTABY(3, y);
  EXPECT_DOUBLE_EQ(y[1], 2.0 * (1.0 + 0.5) / 2.0);
}

TEST_F(NodeMovement, ShortArraysAreNotOverrun) {
  std::vector<double> y(6, -9.0);
  SMTABY(3, std::span<double>(y).first(2));
  EXPECT_EQ(y[1], 2.0);
  EXPECT_EQ(y[2], -9.0);
  ZNODE(3, std::span<double>(y).first(3));
  EXPECT_EQ(y[2], 0.0);
  EXPECT_EQ(y[3], -9.0);
}

TEST_F(NodeMovement, ClearingTheNodes) {
  for (auto clear : {ZNODE, ZNODEY, ZNODEZ}) {
    std::vector<double> a(7, 5.0);
    clear(3, a);
    for (int j = 0; j < 7; ++j) EXPECT_EQ(a[std::size_t(j)], j < 5 ? 0.0 : 5.0) << j;
  }
}

TEST_F(NodeMovement, NodeCoordinatesAboveTheHead) {
  NODTAB.DNODE(3, 1) = 3.0;
  NODTAB.DNODE(3, 2) = 5.0;
  EXPECT_EQ(NODEX(3, 2), 5.0);
  EXPECT_EQ(NODEX(3, 1), 3.0);
  EXPECT_EQ(NODEX(3, 0), 2.0 * 3.0 - 5.0);
  EXPECT_EQ(NODEX(3, -1), 3.0 * 3.0 - 2.0 * 5.0);
  EXPECT_EQ(NODEZ(3, 4), 136.0);
  EXPECT_EQ(NODEZ(3, 0), 88.0);
  EXPECT_EQ(NODEZ(3, -1), 76.0);
}

}  // namespace
}  // namespace korva
