// Distributed load and soil movement at the nodes of a pile, from profiles
// filled by the test. Pile 2 has its head at XOFF = 3 and 4 increments of
// 5: nodes at 0, 5, 10, 15, 20 below the head.
#include "pile/nodeloads.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/runtables.h"
#include "common/sectab.h"
#include "testutil.h"

namespace korva {
namespace {

class NodeLoads : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tables.status(), 0);
    renew(SECTAB);
    SECTAB.INC(1) = 4;
    PILTAB.IPROP(2) = 1;
    PILTAB.XOFF(2) = 3.0;
    for (int j = 1; j <= 5; ++j) NODTAB.XNODE(2, j) = 3.0 + 5.0 * (j - 1);
  }
  // A distributed-load profile of pile 2 along Y, and the values at the nodes.
  std::vector<double> loads(std::vector<std::pair<double, double>> profile) {
    PILTAB.NDLPT(2) = int32_t(profile.size());
    for (std::size_t k = 0; k < profile.size(); ++k) {
      LDPROF.DLDEP(2, int(k) + 1) = profile[k].first;
      LDPROF.DLY(2, int(k) + 1) = profile[k].second;
    }
    std::vector<double> v(5, -1.0);
    DLNODY(2, v.data());
    return v;
  }
  test::RunTables tables;
};

TEST_F(NodeLoads, ProfilesAtTheNodes) {
  // Ends inside the profile, beyond them zero.
  EXPECT_EQ(loads({{5, 1}, {15, 3}}), (std::vector<double>{0, 1, 2, 3, 0}));
  // A profile that starts below the head.
  EXPECT_EQ(loads({{10, 4}, {20, 8}}), (std::vector<double>{0, 0, 4, 6, 8}));
  // A step at 10: the node at the step takes the first of the two values.
  EXPECT_EQ(loads({{0, 0}, {10, 5}, {10, 8}, {20, 8}}), (std::vector<double>{0, 2.5, 5, 8, 8}));
  // The first two points share a coordinate: the mean of their values.
  EXPECT_EQ(loads({{0, 2}, {0, 6}, {20, 6}}), (std::vector<double>{4, 6, 6, 6, 6}));
}

TEST_F(NodeLoads, SoilMovementAlongZ) {
  PILTAB.NSMPT(2) = 2;
  LDPROF.SMDEP(2, 1) = 0.0;
  LDPROF.SMDEP(2, 2) = 20.0;
  LDPROF.SMZ(2, 1) = 1.0;
  LDPROF.SMZ(2, 2) = 0.0;
  std::vector<double> v(5);
  SMNODZ(2, v.data());
  EXPECT_EQ(v, (std::vector<double>{1.0, 0.75, 0.5, 0.25, 0.0}));
}

}  // namespace
}  // namespace korva
