// The output echo holds its blocks in one fixed order: the header, the pile
// cap options, the load tables, the pile and section tables, the cross
// sections, the soil data, the curve tables, the moment-curvature tables and
// the group reduction factors. Each complete input shows every block that
// its options call for, and no block stands before one that precedes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testutil.h"

namespace korva {
namespace {

struct Block {
  const char* title;
  bool always;   // printed for every model of the dimension
  bool only_3d;  // a block of three-dimensional analyses
};

// The block titles in the order of the echo.
const Block BLOCKS[] = {
    {"*****     INPUT INFORMATION     *****", true, false},
    {"* TABLE B *  PILE CAP OPTIONS", false, false},
    {"* TABLE C *  LOAD AND CONTROL PARAMETERS", true, false},
    {"** LOAD CASES ENVELOPES **", false, false},
    {"** LOAD COMBINATIONS **", false, false},
    {"** LOAD COMBINATION ENVELOPES **", false, false},
    {"** SETS OF DISTRIBUTED LOAD **", false, false},
    {"** SETS OF SOIL MOVEMENT **", false, false},
    {"* TABLE D *   ARRANGEMENT OF PILE GROUPS", true, false},
    {"* TABLE E *   PILE GEOMETRY AND PROPERTIES", true, false},
    {"* PILE CROSS SECTIONS *", false, false},
    {"* TABLE F *   SOIL DATA", true, false},
    {"* DATA TO PRINT GENERATED P-Y CURVES *", false, false},
    {"* TABLE G *   INPUT P-Y CURVES", false, false},
    {"* TABLE H *   AXIAL LOAD VS DISPLACEMENT", true, false},
    {"* TABLE I *   TORS. MOM. VS ANGLE ROT.", true, true},
    {"* TABLE J *   MOMENT CURVATURE SETS", false, false},
    {"* TABLE J1 *  REDUCTION FACTORS ALONG DEPTH", false, false},
    {"* TABLE J2 *  SOIL MOVEMENT DATA", false, false},
    {"* TABLE K *   REDUCTION FACTORS", true, false},
};

// Line index of the first line that holds the title, or -1.
long find_title(const std::vector<std::string>& lines, const std::string& title) {
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].find(title) != std::string::npos) return long(k);
  }
  return -1;
}

TEST(EchoOrder, EveryBlockOfACompleteInputInItsPlace) {
  struct Model {
    const char* fixture;
    bool three_d;
    int at_least;  // blocks that its options call for
  };
  // The complete inputs switch on every optional block: cap options, cases,
  // envelopes, combinations, load and movement sets, cross sections, user
  // p-y curves, moment-curvature, depth factors and soil movement.
  const Model models[] = {{"full-3d.inp", true, 17}, {"full-2d.inp", false, 15}};
  for (const Model& m : models) {
    SCOPED_TRACE(m.fixture);
    test::InputRun run(test::fixture(m.fixture));
    const auto lines = test::read_lines(test::run_file(run.dir, 6));
    long previous = -1;
    const char* previous_title = "";
    int found = 0;
    for (const Block& b : BLOCKS) {
      const long at = find_title(lines, b.title);
      const bool required = b.always && (m.three_d || !b.only_3d);
      if (required) {
        EXPECT_GE(at, 0) << b.title;
      }
      if (!m.three_d && b.only_3d) {
        EXPECT_EQ(at, -1) << b.title;
      }
      if (at < 0) continue;
      ++found;
      EXPECT_GT(at, previous) << b.title << " stands before " << previous_title;
      previous = at;
      previous_title = b.title;
    }
    EXPECT_GE(found, m.at_least);
  }
}

}  // namespace
}  // namespace korva
