// Node generation on pile and section tables filled by the test: the node
// positions, the first and last node of every soil layer, and the fatal
// error of a pile that reaches below the deepest layer.
//
// Pile 1, property set 1 of one section; soil layers given by their tops and
// bottoms (X coordinates, downward). Expected layer limits follow the
// layer-walk rules by hand (comments beside the cases).
#include "pile/nodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/fileunits.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/unitnumbers.h"
#include "input/input.h"
#include "testutil.h"

namespace korva {
namespace {

struct Layer {
  double top, bottom;
};

class NodeGeneration : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tables_.status(), 0);
    renew(SECTAB);
    renew(SOILPRF);
    RUNCTL.NPILE = 1;
  }
  void TearDown() override {
    close_all_units();
    renew(SECTAB);
    renew(SOILPRF);
  }

  void profile(const std::vector<Layer>& layers) {
    SOILPRF.NLAYER = int32_t(layers.size());
    for (int L = 1; L <= SOILPRF.NLAYER; ++L) {
      SOILPRF.LAYTOP(L) = layers[std::size_t(L - 1)].top;
      SOILPRF.LAYBOT(L) = layers[std::size_t(L - 1)].bottom;
    }
  }
  // Pile p with its head at `head` (XHEAD and XOFF) on property set p.
  void pile(int p, double head, double len, int32_t inc) {
    PILTAB.IPROP(p) = p;
    PILTAB.XHEAD(p) = head;
    PILTAB.XOFF(p) = head;
    SECTAB.NSECT(p) = 1;
    SECTAB.LEN(p) = len;
    SECTAB.INC(p) = inc;
    SECTAB.HINC(p) = len / inc;
  }

  test::RunTables tables_;
};

TEST_F(NodeGeneration, LayerLimits) {
  const std::vector<Layer> to40 = {{0, 10}, {10, 20}, {20, 40}};
  const std::vector<Layer> to30 = {{0, 10}, {10, 20}, {20, 30}};
  struct Case {
    const char* what;
    std::vector<Layer> layers;
    double head, len;
    int32_t inc;
    int32_t first[3], last[3];
  };
  const Case cases[] = {
      // Nodes at 0, 5, ..., 30: 0-5 in layer 1, 10-15 in layer 2, 20-30 in 3.
      {"six increments", to40, 0.0, 30.0, 6, {1, 3, 5}, {2, 4, 7}},
      // Nodes at 0, 4, 8, 12: node 4 alone in layer 2, layer 3 empty.
      {"tip in layer 2", to40, 0.0, 12.0, 3, {1, 4, 0}, {3, 4, 0}},
      // Nodes at 0, 5, 10: the tip at the bottom of layer 1 belongs to it.
      {"tip on a layer bottom", to40, 0.0, 10.0, 2, {1, 0, 0}, {3, 0, 0}},
      // Nodes at 14, 19, 24, 29; grid point 0 at 9 is not below the top of
      // layer 2, grid point -1 at 4 is below the top of layer 1.
      {"head below the profile top", to30, 14.0, 15.0, 3, {-1, 2, 3}, {1, 2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    profile(c.layers);
    pile(1, c.head, c.len, c.inc);
    int32_t status = 0;
    NodeFailure failure;
    NODE(1, status, failure);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(failure.pending);
    for (int L = 1; L <= 3; ++L) {
      EXPECT_EQ(NODTAB.NDLAYF(1, L), c.first[L - 1]) << "layer " << L;
      EXPECT_EQ(NODTAB.NDLAYL(1, L), c.last[L - 1]) << "layer " << L;
    }
  }
}

TEST_F(NodeGeneration, PositionsByRepeatedAddition) {
  profile({{0, 10}, {10, 20}, {20, 40}});
  // A spacing of 0.1 is not exact in binary: node j is the sum of j - 1
  // additions, which differs from (j - 1) x 0.1 at some nodes; the depths
  // of the nodes that fall on the layer boundaries at 10 and 20 (nodes 81
  // and 181), within rounding, are those boundaries.
  pile(1, 2.0, 20.0, 200);
  int32_t status = 0;
  NodeFailure failure;
  NODE(1, status, failure);
  ASSERT_EQ(status, 0);
  double x = 2.0;
  for (int j = 1; j <= 201; ++j) {
    EXPECT_EQ(NODTAB.XNODE(1, j), x) << j;
    EXPECT_EQ(NODTAB.DNODE(1, j), j == 81 ? 10.0 : j == 181 ? 20.0 : x) << j;
    x += 0.1;
  }
  EXPECT_EQ(NODTAB.NDLAYF(1, 2), 81);
  EXPECT_EQ(NODTAB.NDLAYF(1, 3), 181);
  // The rows are a function of the model: a second call gives the same bits.
  std::vector<double> before;
  for (int j = 1; j <= 201; ++j) before.push_back(NODTAB.DNODE(1, j));
  std::vector<int32_t> limits;
  for (int L = 1; L <= 3; ++L) limits.insert(limits.end(), {NODTAB.NDLAYF(1, L), NODTAB.NDLAYL(1, L)});
  NODE(1, status, failure);
  for (int j = 1; j <= 201; ++j) EXPECT_EQ(NODTAB.DNODE(1, j), before[std::size_t(j - 1)]);
  for (int L = 1; L <= 3; ++L) {
    EXPECT_EQ(NODTAB.NDLAYF(1, L), limits[std::size_t(2 * L - 2)]);
    EXPECT_EQ(NODTAB.NDLAYL(1, L), limits[std::size_t(2 * L - 1)]);
  }
}

// A node on a layer boundary is on it however the spacings add up and in
// whatever units the boundary was given: English and SI put it in the same
// layer, and a boundary moved by far less than the spacing moves no node.
TEST_F(NodeGeneration, ANodeWithinRoundingOfABoundaryIsOnIt) {
  struct Case {
    const char* what;
    double boundary, len;
    int32_t inc;
    int32_t first2;  // first node of the lower layer (0: none)
    int32_t last1;   // last node of the upper layer
  };
  const double ft_in_m = 0.3048;
  const Case cases[] = {
      // 3.6 in apart: node 31 at 108 in (9 ft) begins the lower layer.
      {"9 ft in inches, 3.6 in apart", 108.0, 144.0, 40, 31, 30},
      // Twenty spacings of 1 ft, in inches and in metres: node 21 at the
      // boundary 20 ft down begins the lower layer in both.
      {"20 ft in inches", 240.0, 360.0, 30, 21, 20},
      {"20 ft in metres", 20.0 * ft_in_m, 30.0 * ft_in_m, 30, 21, 20},
      // A 10 ft pile with its tip on the boundary, and the boundary 1E-9 ft
      // lower or higher: the tip is the upper layer's last node, the lower
      // layer holds none.
      {"tip on the boundary", 120.0, 120.0, 100, 0, 101},
      {"boundary 1E-9 ft below the tip", 120.0 + 12.0e-9, 120.0, 100, 0, 101},
      {"boundary 1E-9 ft above the tip", 120.0 - 12.0e-9, 120.0, 100, 0, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    profile({{0.0, c.boundary}, {c.boundary, 2.0 * c.boundary}});
    pile(1, 0.0, c.len, c.inc);
    int32_t status = 0;
    NodeFailure failure;
    NODE(1, status, failure);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(NODTAB.NDLAYF(1, 1), 1);
    EXPECT_EQ(NODTAB.NDLAYL(1, 1), c.last1);
    EXPECT_EQ(NODTAB.NDLAYF(1, 2), c.first2);
    const int32_t on = c.first2 > 0 ? c.first2 : c.last1;
    EXPECT_EQ(NODTAB.DNODE(1, on), c.boundary);
  }
}

TEST_F(NodeGeneration, BatteredPileAdjustsOnlyTheDepths) {
  profile({{0, 10}, {10, 20}, {20, 40}});
  pile(1, 0.0, 30.0, 6);
  PILTAB.BATTER(1) = std::acos(0.6);  // depths advance by about 3
  RUNCTL.IBATAD = 1;
  int32_t status = 0;
  NodeFailure failure;
  NODE(1, status, failure);
  ASSERT_EQ(status, 0);
  const double h = 5.0, dh = 5.0 * std::cos(std::acos(0.6));
  double x = 0.0, d = 0.0;
  for (int j = 1; j <= 7; ++j) {
    EXPECT_EQ(NODTAB.XNODE(1, j), x) << j;
    EXPECT_EQ(NODTAB.DNODE(1, j), d) << j;
    x += h;
    d += dh;
  }
  // Depths 0, 3, ..., 18: layer 1 holds nodes 1-4, layer 2 nodes 5-7.
  EXPECT_EQ(NODTAB.NDLAYF(1, 1), 1);
  EXPECT_EQ(NODTAB.NDLAYL(1, 1), 4);
  EXPECT_EQ(NODTAB.NDLAYF(1, 2), 5);
  EXPECT_EQ(NODTAB.NDLAYL(1, 2), 7);
  EXPECT_EQ(NODTAB.NDLAYF(1, 3), 0);
  EXPECT_EQ(NODTAB.NDLAYL(1, 3), 0);
  // The same pile without the adjustment reaches a depth of 30.
  RUNCTL.IBATAD = 0;
  NODE(1, status, failure);
  EXPECT_EQ(NODTAB.DNODE(1, 7), 30.0);
}

TEST_F(NodeGeneration, UserCurvesNeedNoLayers) {
  profile({{0, 10}, {10, 20}});
  pile(1, 0.0, 60.0, 6);  // far below the profile
  RUNCTL.IUSRPY = 1;
  PILTAB.IPYSET(1) = 2;
  for (int L = 1; L <= 2; ++L) NODTAB.NDLAYF(1, L) = NODTAB.NDLAYL(1, L) = 9;
  int32_t status = 0;
  NodeFailure failure;
  NODE(1, status, failure);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(failure.pending);
  EXPECT_EQ(NODTAB.DNODE(1, 7), 60.0);
  for (int L = 1; L <= 2; ++L) {
    EXPECT_EQ(NODTAB.NDLAYF(1, L), 0);
    EXPECT_EQ(NODTAB.NDLAYL(1, L), 0);
  }
}

TEST_F(NodeGeneration, DepthCheckAtTheBottomOfTheDeepestLayer) {
  profile({{0, 10}, {10, 20}, {20, 40}});
  struct Case {
    const char* what;
    double head;  // the tip lies 40 below it
    int32_t status;
  };
  const Case cases[] = {
      {"tip on the bottom", 0.0, 0},
      {"tip below it by less than the tolerance", 5.0e-9, 0},
      // Within a millionth of the spacing of 10 the tip lies on the bottom.
      {"tip below it by rounding of the spacing", 2.0e-8, 0},
      {"tip below it by more", 2.0e-5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pile(1, c.head, 40.0, 4);
    int32_t status = 0;
    NodeFailure failure;
    NODE(1, status, failure);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(failure.pending, c.status != 0);
  }
}

TEST_F(NodeGeneration, StatusIsSetOnlyOnFailure) {
  // Both routines leave a status that the pile's earlier steps set, and
  // set their own code on failure; the head of NODE2D is XOFF.
  profile({{0, 10}, {10, 20}, {20, 25}});
  struct Case {
    const char* what;
    bool two_d;
    double xhead, xoff;
    int32_t before, after;
  };
  const Case cases[] = {
      {"3D success keeps the status", false, -5.0, 100.0, 36, 36},
      {"2D success keeps the status", true, 100.0, -5.0, 36, 36},
      {"3D failure", false, 0.0, -5.0, 0, 3},
      {"2D failure", true, -5.0, 0.0, 0, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pile(1, 0.0, 30.0, 6);
    PILTAB.XHEAD(1) = c.xhead;
    PILTAB.XOFF(1) = c.xoff;
    int32_t status = c.before;
    NodeFailure failure;
    if (c.two_d) {
      NODE2D(1, status, failure);
    } else {
      NODE(1, status, failure);
    }
    EXPECT_EQ(status, c.after);
    EXPECT_EQ(failure.pending, c.after != c.before);
    EXPECT_EQ(NODTAB.XNODE(1, 1), c.two_d ? c.xoff : c.xhead);
  }
}

TEST_F(NodeGeneration, NoLayersIsBelowTheProfile) {
  profile({});
  pile(1, 0.0, 30.0, 6);
  int32_t status = 0;
  NodeFailure failure;
  NODE(1, status, failure);
  EXPECT_EQ(status, 3);
  EXPECT_TRUE(failure.pending);
}

TEST_F(NodeGeneration, FatalMessageIsWrittenByTheCallerInPileOrder) {
  test::TempDir dir;
  RUNCTL.IUNITS = 1;
  UNITLBL(1, 0);
  ASSERT_EQ(open_unit(unit::RESULTS, dir.file("results")), 0);
  ASSERT_EQ(open_unit(unit::RUNTIME, dir.file("runtime")), 0);
  // Piles 1 and 3 reach below the profile (lengths 30 and 45), pile 2 not.
  profile({{0, 10}, {10, 20}, {20, 25}});
  RUNCTL.NPILE = 3;
  pile(1, 0.0, 30.0, 6);
  pile(2, 0.0, 20.0, 4);
  pile(3, 0.0, 45.0, 9);
  int32_t status[3] = {};
  NodeFailure failure[3];
  for (int p = 3; p >= 1; --p) NODE(p, status[p - 1], failure[p - 1]);  // any order
  EXPECT_EQ(status[0], 3);
  EXPECT_EQ(status[1], 0);
  EXPECT_EQ(status[2], 3);
  for (NodeFailure& f : failure) write_node_failure(f);
  for (const NodeFailure& f : failure) EXPECT_FALSE(f.pending);
  close_all_units();

  const std::string head = "     **** FATAL ERROR ****";
  const std::string bottom = "     BOTTOM OF THE DEEPEST LAYER.";
  const std::vector<std::string> expected = {
      "", "", "", head, "     THE PILE LENGTH,   0.30D+02( IN), EXTENDS BELOW THE", bottom,
      "", "", "", head, "     THE PILE LENGTH,   0.45D+02( IN), EXTENDS BELOW THE", bottom};
  EXPECT_EQ(test::read_lines(dir.file("results")), expected);
  EXPECT_EQ(test::read_lines(dir.file("runtime")), expected);
}

}  // namespace
}  // namespace korva
