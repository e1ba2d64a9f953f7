// The cap movements that a group's head connections and positions can hold,
// decided from geometry alone, and the movements whose rows of the Newton
// matrix are rounding.
#include "solver/stepping.h"
#include "solver/unheld.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/runctl.h"
#include "common/runtables.h"
#include "testutil.h"

namespace korva {
namespace {

using test::RunTables;

constexpr double HALF_PI = 1.5707963267948966;
// 1:6 batter: the pile leans atan(1/6) from the vertical.
constexpr double BATTER = 0.16514867741462683;

struct Pile {
  double y, z;        // head position (X = 0)
  double lean;        // batter from the vertical, towards +Y
  int32_t conz, cony; // head connections: 1 pinned, 2 fixed, 3 spring
  double spring;      // rotational spring of code 3, both directions
};

class Holdable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(tables_.status(), 0); }
  void set(const std::vector<Pile>& piles) {
    RUNCTL.NPILE = int32_t(piles.size());
    RUNCTL.ICAPOP = 0;
    for (int32_t p = 1; p <= RUNCTL.NPILE; ++p) {
      const Pile& q = piles[std::size_t(p - 1)];
      PILTAB_T& T = PILTAB;
      T.XHEAD(p) = T.XOFF(p) = 0.0;
      T.YHEAD(p) = T.YOFF(p) = q.y;
      T.ZHEAD(p) = q.z;
      // Three dimensions: BETA from the horizontal, leaning towards +Y.
      T.ALPHA(p) = 0.0;
      T.BETA(p) = HALF_PI - q.lean;
      T.THETA(p) = 0.0;
      T.BATTER(p) = q.lean;
      T.IHCON(p) = q.conz;
      T.IHCONY(p) = q.cony;
      T.HSPRZ(p) = T.HSPRY(p) = q.spring;
      T.PNUM(p) = 1.0;
    }
  }
  RunTables tables_;
};

using Six = std::array<bool, 6>;

// Three dimensions: a rotation about an axis through the origin moves a head
// at r by theta x r; a pinned head resists no rotation of its own and no
// twist, a fixed one both.
TEST_F(Holdable, ThreeDimensionsFromConnectionsAndPositions) {
  struct Case {
    const char* what;
    std::vector<Pile> piles;
    Six holdable;
  };
  const Case cases[] = {
      {"one pinned pile at the origin", {{0, 0, 0, 1, 1, 0}}, {true, true, true, false, false, false}},
      {"one battered pinned pile at the origin", {{0, 0, BATTER, 1, 1, 0}}, {true, true, true, false, false, false}},
      {"one fixed pile at the origin", {{0, 0, 0, 2, 2, 0}}, {true, true, true, true, true, true}},
      {"pinned about z only", {{0, 0, 0, 1, 2, 0}}, {true, true, true, false, true, false}},
      // Only a pinned head stops the torque; springs of 0 resist no bending.
      {"springs of 0", {{0, 0, 0, 3, 3, 0.0}}, {true, true, true, true, false, false}},
      {"springs of some stiffness", {{0, 0, 0, 3, 3, 1.0e6}}, {true, true, true, true, true, true}},
      // Heads on the Y axis: a rotation about Y moves none of them.
      {"pinned piles on the Y axis", {{-36, 0, -BATTER, 1, 1, 0}, {36, 0, BATTER, 1, 1, 0}},
       {true, true, true, true, false, true}},
      {"a pinned pile off both axes", {{36, 24, 0, 1, 1, 0}}, {true, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set(c.piles);
    EXPECT_EQ(holdable_components(6, rotation_length()), c.holdable);
  }
}

// Two dimensions: a row of piles stands at one place of the plane, so a row
// of pinned piles at the origin, however many and however battered, holds
// no rotation; one away from the origin holds it through its axis.
TEST_F(Holdable, TwoDimensionsFromConnectionsAndPositions) {
  struct Case {
    const char* what;
    std::vector<Pile> piles;
    Six holdable;
  };
  const Case cases[] = {
      {"a pinned row at the origin", {{0, 0, 0, 1, 1, 0}}, {true, true, false}},
      {"a battered pinned row at the origin", {{0, 0, BATTER, 1, 1, 0}}, {true, true, false}},
      {"a fixed row at the origin", {{0, 0, 0, 2, 2, 0}}, {true, true, true}},
      {"a pinned row off the origin", {{36, 0, 0, 1, 1, 0}}, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set(c.piles);
    EXPECT_EQ(holdable_components(3, rotation_length()), c.holdable);
  }
}

// A row and column of the Newton matrix count as rounding beside its
// largest term (a rotation weighted by the length L, here 10).
TEST(UnheldComponents, RowsOfRoundingBesideTheLargestTerm) {
  // 3 x 3 by columns: the rotation's row and column 1E-10 of the rest at
  // L = 10 (1E-8 / 10 / 10 beside 1), then 1E-6 of it.
  double K[9] = {1.0, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 1.0e-8};
  EXPECT_EQ(unheld_components(K, 3, 10.0), (Six{false, false, true}));
  K[8] = 1.0e-4;
  EXPECT_EQ(unheld_components(K, 3, 10.0), (Six{false, false, false}));
}

}  // namespace
}  // namespace korva
