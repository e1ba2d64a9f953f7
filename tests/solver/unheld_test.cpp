// The cap movements that a group's head connections and positions can hold,
// decided from geometry alone, and the movements whose rows of the Newton
// matrix are rounding.
#include "solver/stepping.h"
#include "solver/unheld.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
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

// The distance of the unit vector u from the span of `vectors` (n
// components each), by Gram-Schmidt.
double distance_from_span(std::vector<double> u, std::vector<std::vector<double>> vectors) {
  const std::size_t n = u.size();
  for (std::size_t k = 0; k < vectors.size(); ++k) {
    std::vector<double>& b = vectors[k];
    for (std::size_t q = 0; q < k; ++q) {
      double dot = 0.0;
      for (std::size_t i = 0; i < n; ++i) dot += b[i] * vectors[q][i];
      for (std::size_t i = 0; i < n; ++i) b[i] -= dot * vectors[q][i];
    }
    double size = 0.0;
    for (double x : b) size += x * x;
    for (double& x : b) x /= std::sqrt(size);
    double dot = 0.0;
    for (std::size_t i = 0; i < n; ++i) dot += u[i] * b[i];
    for (std::size_t i = 0; i < n; ++i) u[i] -= dot * b[i];
  }
  double size = 0.0;
  for (double x : u) size += x * x;
  return std::sqrt(size);
}

// The cap movements that no pile resists beyond the components the axis
// rule finds: a pinned head resists only its three translations (two in the
// plane), so what stays free turns the cap about a line through every
// pinned head, the origin moving by -theta x r for a head at r; a fixed
// head leaves nothing free. Each free movement is given here as the cap's
// (translations, rotations), weighted as the rule weighs them (a rotation
// times L), and compared as a space: the same number of them, each inside
// the space of the others.
TEST_F(Holdable, MovementsOffTheAxesThatNothingHolds) {
  struct Case {
    const char* what;
    int32_t n;
    std::vector<Pile> piles;
    // The free movements (t, theta): the translation at the origin, the
    // rotation (in two dimensions X, Y, rotation about Z).
    std::vector<std::vector<double>> free;
  };
  const Case cases[] = {
      // Head at r = (0, 36, 24): turning about X, Y or Z through the head,
      // -theta x r = (0, 24, -36), (-24, 0, 0), (36, 0, 0). Among them the
      // turning about the line from the origin to the head, (0, 3, 2) /
      // sqrt(13), which moves nothing at the origin.
      {"a pinned pile off both axes", 6, {{36, 24, 0, 1, 1, 0}},
       {{0, 24, -36, 1, 0, 0}, {-24, 0, 0, 0, 1, 0}, {36, 0, 0, 0, 0, 1}}},
      {"a battered pinned pile off both axes", 6, {{36, 24, BATTER, 1, 1, 0}},
       {{0, 24, -36, 1, 0, 0}, {-24, 0, 0, 0, 1, 0}, {36, 0, 0, 0, 0, 1}}},
      // Heads at +-(0, 36, 24): only the line through both.
      {"pinned piles on a line through the origin off the axes", 6,
       {{36, 24, 0, 1, 1, 0}, {-36, -24, -BATTER, 1, 1, 0}}, {{0, 0, 0, 0, 3, 2}}},
      // Heads at (0, 36, +-24): the line Y = 36 along Z.
      {"pinned piles on a line off the origin along Z", 6, {{36, 24, 0, 1, 1, 0}, {36, -24, 0, 1, 1, 0}},
       {{36, 0, 0, 0, 0, 1}}},
      // The line of the heads is the Y axis: its rotation is a component
      // the axis rule already finds.
      {"pinned piles on the Y axis", 6, {{-36, 0, -BATTER, 1, 1, 0}, {36, 0, BATTER, 1, 1, 0}}, {}},
      {"a pinned pile at the origin", 6, {{0, 0, 0, 1, 1, 0}}, {}},
      {"a fixed pile off both axes", 6, {{36, 24, 0, 2, 2, 0}}, {}},
      {"pinned piles off one line", 6, {{36, 24, 0, 1, 1, 0}, {-36, 24, 0, 1, 1, 0}, {0, -24, 0, 1, 1, 0}}, {}},
      // The plane: a pinned row at Y = 36 leaves the turning about its head,
      // -theta e_z x (0, 36) = (36, 0).
      {"a pinned row off the origin", 3, {{36, 0, 0, 1, 1, 0}}, {{36, 0, 1}}},
      {"a pinned row at the origin", 3, {{0, 0, 0, 1, 1, 0}}, {}},
      {"a fixed row off the origin", 3, {{36, 0, 0, 2, 2, 0}}, {}},
      {"two pinned rows", 3, {{36, 0, 0, 1, 1, 0}, {-36, 0, 0, 1, 1, 0}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set(c.piles);
    const double L = rotation_length();
    const auto n = std::size_t(c.n);
    // The expected movements, weighted and of unit length.
    std::vector<std::vector<double>> expected;
    for (std::vector<double> f : c.free) {
      double size = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        if (n == 6 ? i >= 3 : i == 2) f[i] *= L;
        size += f[i] * f[i];
      }
      for (double& x : f) x /= std::sqrt(size);
      expected.push_back(f);
    }
    double V[36];
    const int32_t count = free_cap_movements(c.n, L, holdable_components(c.n, L), V);
    ASSERT_EQ(count, int32_t(expected.size()));
    std::vector<std::vector<double>> found;
    for (int32_t k = 0; k < count; ++k) found.emplace_back(V + n * std::size_t(k), V + n * std::size_t(k + 1));
    for (const auto& v : found) EXPECT_NEAR(distance_from_span(v, expected), 0.0, 1e-9);
    for (const auto& f : expected) EXPECT_NEAR(distance_from_span(f, found), 0.0, 1e-9);
  }
}

// A group drawn far from the origin holds what it holds about it: four
// vertical pinned piles 1.5 m apart whose heads resist 1E5 along their axes
// and 1E4 across them, centred and 100 km along Y or Z. The matrix at the
// origin sums each head's forces for a unit movement of the origin (a head
// at r moves by t + theta x r) with their moments about the origin (r x F).
// About the origin the moved group's rotation about its own horizontal
// axes (2.25E5 over a size of 1.06) lies 1E-10 below its twist (4E5 x 1E10
// over 1E10); about the group's centre every movement is held.
TEST_F(Holdable, AGroupFarFromTheOriginHoldsWhatItHoldsAboutIt) {
  const double offsets[][2] = {{0.0, 0.0}, {1.0e5, 0.0}, {0.0, 1.0e5}};
  for (const auto& o : offsets) {
    SCOPED_TRACE(testing::Message() << "moved " << o[0] << " along Y and " << o[1] << " along Z");
    std::vector<Pile> piles;
    for (const double y : {-0.75, 0.75})
      for (const double z : {-0.75, 0.75}) piles.push_back({y + o[0], z + o[1], 0.0, 1, 1, 0.0});
    set(piles);
    double K[36] = {};
    const double stiffness[3] = {1.0e5, 1.0e4, 1.0e4};
    for (const Pile& q : piles) {
      const double r[3] = {0.0, q.y, q.z};
      for (int j = 0; j < 6; ++j) {
        double t[3] = {}, turn[3] = {};
        if (j < 3) t[j] = 1.0;
        else turn[j - 3] = 1.0;
        const double d[3] = {t[0] + turn[1] * r[2] - turn[2] * r[1], t[1] + turn[2] * r[0] - turn[0] * r[2],
                             t[2] + turn[0] * r[1] - turn[1] * r[0]};
        const double F[3] = {stiffness[0] * d[0], stiffness[1] * d[1], stiffness[2] * d[2]};
        const double M[3] = {r[1] * F[2] - r[2] * F[1], r[2] * F[0] - r[0] * F[2], r[0] * F[1] - r[1] * F[0]};
        for (int i = 0; i < 3; ++i) {
          K[6 * j + i] += F[i];
          K[6 * j + 3 + i] += M[i];
        }
      }
    }
    EXPECT_EQ(unheld_at_group(K, 6, rotation_length()), (Six{false, false, false, false, false, false}));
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
