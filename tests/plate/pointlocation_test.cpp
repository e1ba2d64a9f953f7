// Locating points in the plate mesh: a pile on a node of the cap's mesh is
// found whatever the mesh, although the model file keeps the node
// coordinates to four decimals; a point on a shared side goes to the
// lower-numbered element; a point beyond the plate lies in no element.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/format.h"
#include "plate/platemodel.h"

namespace korva {
namespace {

const Format FMT_COORDINATE("(F12.4)");
const Format FMT_POINT("(E13.5)");

// A value as the model file holds it and the free-form reader gives it back.
double read_back(const Format& f, double v) { return std::strtod(format_text(f, v).c_str(), nullptr); }

// The cap's regular mesh of NX x NX 8-node elements over an L x L square
// centred on the origin, numbered and placed as the cap writer does it:
// rows from the top, full rows of corners and mid-sides, half rows of
// mid-sides, coordinates as running sums written F12.4.
struct CapMesh {
  explicit CapMesh(int32_t NX, double L) {
    PLCTL = PLCTL_T{};
    PLCTL_T& c = PLCTL;
    c.NPOIN = (2 * NX + 1) * (NX + 1) + (NX + 1) * NX;
    c.NELEM = NX * NX;
    c.NNODE = 8;
    c.NEVAB = 48;
    c.NMATS = 1;
    c.NGAUS = 2;
    create_plate_tables();
    PLMOD_T& m = PLMOD;
    const double dx = L / (2.0 * NX), dy = -L / (2.0 * NX);
    int32_t k = 0;
    const auto node = [&](double x, double y) {
      ++k;
      m.X(k, 1) = read_back(FMT_COORDINATE, x);
      m.X(k, 2) = read_back(FMT_COORDINATE, y);
    };
    double Y = L / 2.0;
    for (int32_t j = 1; j <= NX + 1; ++j) {
      double X = -L / 2.0;
      for (int32_t i = 1; i <= NX + 1; ++i) {
        node(X, Y);
        X += dx;
        if (i <= NX) node(X, Y), X += dx;
      }
      Y += dy;
      if (j > NX) break;
      X = -L / 2.0;
      for (int32_t i = 1; i <= NX + 1; ++i) node(X, Y), X += 2.0 * dx;
      Y += dy;
    }
    for (int32_t j = 1; j <= NX; ++j)
      for (int32_t i = 1; i <= NX; ++i) {
        const int32_t B = (j - 1) * (3 * NX + 2), e = (j - 1) * NX + i;
        const int32_t n[8] = {B + 3 * NX + 2 * i + 1, B + 3 * NX + 2 * i + 3, B + 2 * i + 1, B + 2 * i - 1,
                              B + 3 * NX + 2 * i + 2, B + 2 * NX + i + 2,     B + 2 * i,     B + 2 * NX + i + 1};
        for (int s = 1; s <= 8; ++s) m.CON(e, s) = n[s - 1];
      }
  }
  ~CapMesh() { release_plate_tables(); }
};

// The plane position of natural point (s, t) of element e.
void position(int32_t e, double s, double t, double& x, double& y) {
  element_geometry(e);
  PLSHAP(s, t, 8);
  x = y = 0.0;
  for (int i = 0; i < 8; ++i) {
    x += PLWORK.SHAPE[i] * PLWORK.ELCOD[i][0];
    y += PLWORK.SHAPE[i] * PLWORK.ELCOD[i][1];
  }
}

// Locates the points xy (x, y pairs) in the mesh and checks that each point
// found lies in its element's closed square at its own position, to `tol`;
// returns the number of points not found.
int32_t locate_at_their_positions(std::vector<double> xy, double tol) {
  const std::vector<double> given = xy;
  const int32_t n = int32_t(xy.size() / 2);
  std::vector<int32_t> el(std::size_t(n), -1);
  PLLOCP(n, xy, el);
  int32_t missing = 0;
  for (int32_t k = 0; k < n; ++k) {
    SCOPED_TRACE(std::to_string(given[std::size_t(2 * k)]) + ", " + std::to_string(given[std::size_t(2 * k + 1)]));
    if (el[std::size_t(k)] < 1) {
      ++missing;
      continue;
    }
    const double s = xy[std::size_t(2 * k)], t = xy[std::size_t(2 * k + 1)];
    EXPECT_LE(std::fabs(s), 1.0);
    EXPECT_LE(std::fabs(t), 1.0);
    double x, y;
    position(el[std::size_t(k)], s, t, x, y);
    EXPECT_NEAR(x, given[std::size_t(2 * k)], tol);
    EXPECT_NEAR(y, given[std::size_t(2 * k + 1)], tol);
  }
  return missing;
}

TEST(PlatePointLocation, PilesOnTheCornerNodesOfEveryMeshAreFound) {
  const double L = 4.0;  // m
  for (int32_t NX = 2; NX <= 32; ++NX) {
    SCOPED_TRACE(NX);
    const CapMesh mesh(NX, L);
    // A pile on every element corner, its position as the pile record
    // (E13.5) keeps it.
    std::vector<double> xy;
    for (int32_t i = 0; i <= NX; ++i)
      for (int32_t j = 0; j <= NX; ++j) {
        xy.push_back(read_back(FMT_POINT, -L / 2.0 + i * L / NX));
        xy.push_back(read_back(FMT_POINT, -L / 2.0 + j * L / NX));
      }
    // The natural point found is the pile's position, to the rounding of
    // the model file (half a unit of the fourth decimal).
    EXPECT_EQ(locate_at_their_positions(xy, 1.0e-4), 0);
  }
}

// A point on an element's centre line has the natural coordinate 0 there,
// which the location's iteration meets a rounding away from 0: every such
// point is found, in the element that holds it, at its own position. The
// caps of 2.4 m in 6 x 6 elements (centre lines at +-0.2, +-0.6, +-1.0 m)
// and of 3 m in 5 x 5 (at 0, +-0.6, +-1.2 m), with points on centre lines
// in both directions, on one and on a side or a corner in the other.
TEST(PlatePointLocation, PointsOnTheCentreLinesOfElementsAreFound) {
  struct Case {
    int32_t NX;
    double L;
    std::vector<double> along;  // positions on the centre lines of one direction
    std::vector<double> across; // positions of the other: centre lines, sides, corners
  };
  for (const Case& k : {Case{6, 2.4, {-1.0, -0.6, -0.2, 0.2, 0.6, 1.0}, {-0.7, -0.6, -0.4, 0.0, 0.7, 1.2}},
                        Case{5, 3.0, {-1.2, -0.6, 0.0, 0.6, 1.2}, {-1.2, -0.9, -0.3, 0.0, 0.3, 1.5}}}) {
    SCOPED_TRACE(k.NX);
    const CapMesh mesh(k.NX, k.L);
    std::vector<double> xy;
    for (double a : k.along)
      for (double b : k.across) {
        for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
          xy.push_back(read_back(FMT_POINT, x));
          xy.push_back(read_back(FMT_POINT, y));
        }
      }
    EXPECT_EQ(locate_at_their_positions(xy, 1.0e-9), 0);
  }
}

TEST(PlatePointLocation, SharedSidesGoToTheLowerElementAndOutsidePointsToNone) {
  // 2 x 2 elements of 1 m: element 1 top left, 2 top right, 3 and 4 below.
  const CapMesh mesh(2, 2.0);
  std::vector<double> xy = {
      0.0,  0.5,   // on the side between elements 1 and 2
      0.0,  0.0,   // the centre node, a corner of all four
      0.5,  -0.25,  // inside element 4
      1.001, 0.0,  // 1 mm beyond the right edge
      0.0,  -1.0 - 2.0e-6,  // 2 micrometres below the bottom edge: beyond the slack
  };
  std::vector<int32_t> el(5, -1);
  PLLOCP(5, xy, el);
  EXPECT_EQ(el[0], 1);
  EXPECT_EQ(el[1], 1);
  EXPECT_EQ(el[2], 4);
  EXPECT_NEAR(xy[4], 0.0, 1e-12);
  EXPECT_NEAR(xy[5], 0.5, 1e-12);
  // Unlocated points keep their plane coordinates.
  EXPECT_EQ(el[3], 0);
  EXPECT_EQ(xy[6], 1.001);
  EXPECT_EQ(el[4], 0);
  EXPECT_EQ(xy[9], -1.0 - 2.0e-6);
}

TEST(PlatePointLocation, APointARoundingBeyondTheMeshEdgeIsPutOnIt) {
  const CapMesh mesh(2, 2.0);
  // A quarter of a micrometre beyond the right edge of element 2 (natural
  // 1 + 5E-7), at mid-height of its side.
  std::vector<double> xy = {1.0 + 2.5e-7, 0.5};
  std::vector<int32_t> el(1, -1);
  PLLOCP(1, xy, el);
  EXPECT_EQ(el[0], 2);
  EXPECT_EQ(xy[0], 1.0);
  EXPECT_NEAR(xy[1], 0.0, 1e-9);
}

}  // namespace
}  // namespace korva
