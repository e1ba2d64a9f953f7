// The hinges of one pile of a two-dimensional pushover step: one marker at
// the top node of each run of yielded nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "report/report.h"
#include "testutil.h"

namespace korva {
namespace {

TEST(Hingcnt2d, OneMarkerAtTheTopOfEachRunOfYieldedNodes) {
  test::RunTables tables;
  ASSERT_EQ(tables.status(), 0);
  struct Case {
    int32_t last;
    std::vector<int32_t> yielded;  // node slots whose section has yielded
    std::vector<int32_t> markers;  // slots that keep a marker
  };
  const Case cases[] = {
      {4, {4}, {4}},                     // a single node
      {12, {6, 7, 8, 11}, {6, 11}},      // two runs
      {9, {4, 5, 6, 7, 8, 9}, {4}},      // every node
      {9, {5, 7}, {5, 7}},               // a gap makes two hinges
      {9, {}, {}},                       // no yielded node
  };
  auto V = std::make_unique<AlongPileBlock>();
  for (const Case& c : cases) {
    for (int32_t j = 1; j <= MXNODE; ++j) (*V)(28, j) = 0.0;
    for (int32_t j : c.yielded) (*V)(28, j) = 1.0;
    int32_t hinged = 5;
    HINGCNT2D(2, hinged, c.last, *V);
    EXPECT_EQ(HINGES.NHINGZ(2), int32_t(c.markers.size())) << c.last;
    EXPECT_EQ(hinged, c.markers.empty() ? 5 : 6);
    for (int32_t j = 4; j <= c.last; ++j) {
      const bool marker = std::find(c.markers.begin(), c.markers.end(), j) != c.markers.end();
      EXPECT_EQ(HINGES.HINGZ(2, j) > 0.0, marker) << "slot " << j;
    }
  }
  // Below slot 4 nothing of the pile: no hinge, the row and counter untouched.
  HINGES.HINGZ(3, 4) = 7.0;
  HINGES.NHINGZ(3) = 2;
  int32_t hinged = 0;
  HINGCNT2D(3, hinged, 3, *V);
  EXPECT_EQ(HINGES.NHINGZ(3), 0);
  EXPECT_EQ(HINGES.HINGZ(3, 4), 7.0);
  EXPECT_EQ(hinged, 0);
}

}  // namespace
}  // namespace korva
