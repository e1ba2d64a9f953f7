// The pile table and the section table that the input echo builds, and
// their report tables D and E on the output echo file.
//
// Fixtures: tests/data/echo-3d.inp (English units in kips, 3D, axial-load
// factors printed) and echo-2d.inp (SI, 2D); a test switches their units or
// options by editing the control record. Expected values follow from the
// rows of the fixtures by the building rules (lengths in inches in English
// units, metres in SI); expected report lines are laid out field by field:
// b(n) is n blanks, r(w, text) a field of w columns holding text on the
// right, the text being what the field writer prints for the value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/capdata.h"
#include "common/constants.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "echo/echo.h"
#include "engine/engine.h"
#include "input/input.h"
#include "common/status.h"
#include "testutil.h"

namespace korva {
namespace {

constexpr double PI = 3.141592653589793;

// ---- building inputs from a fixture ----

using test::split_lines;

std::string join_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Replaces whole lines: each pair replaces the first line equal to its first
// text by its second.
std::string with_lines(const std::string& text,
                       const std::vector<std::pair<std::string, std::string>>& edits) {
  std::vector<std::string> lines = split_lines(text);
  for (const auto& [old_line, new_line] : edits) {
    bool found = false;
    for (std::string& line : lines) {
      if (line == old_line) {
        line = new_line;
        found = true;
        break;
      }
    }
    if (!found) ADD_FAILURE() << "no line '" << old_line << "'";
  }
  return join_lines(lines);
}

// Replaces the records of a section of the input: the lines between the
// header line and the next header.
std::string with_section(const std::string& text, const std::string& header,
                         const std::string& next_header, const std::string& records) {
  std::vector<std::string> lines = split_lines(text);
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != header) out.push_back(lines[i++]);
  if (i == lines.size()) ADD_FAILURE() << "no section '" << header << "'";
  out.push_back(header);
  for (const std::string& r : split_lines(records)) out.push_back(r);
  ++i;
  while (i < lines.size() && lines[i] != next_header) ++i;
  while (i < lines.size()) out.push_back(lines[i++]);
  return join_lines(out);
}

// The control records of the fixtures, and their variants.
const std::string CONTROL_3D_ENGLISH = " 1 3 0 0 0 1 1 0 0 0 1 0 0 0 0 0 0 0 0 1 0 0 0 0";
const std::string CONTROL_3D_SI = " 2 3 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
const std::string CONTROL_2D_SI = " 2 2 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
const std::string CONTROL_2D_ENGLISH = " 1 2 0 0 0 1 0 0 0 0 1 0 0 0 0 0 0 0 0 1 0 0 0 0";

std::string fixture_3d() { return test::fixture("echo-3d.inp"); }
std::string fixture_2d() { return test::fixture("echo-2d.inp"); }

// ---- the tables as the echo leaves them ----

// Reads and converts an input as a run does, then builds the pile table and
// the section table; the tables stay for the test.
class EchoTables : public ::testing::Test {
 protected:
  int32_t build(const std::string& text) {
    int32_t status = 0;
    FREEALL(status);  // a second build in one test starts from new tables
    test::write_names_dat(dir_);
    test::write_file(test::run_file(dir_, 5), text);
    test::InDirectory here(dir_);
    reset_run_control();
    reset_input_tables();
    ALLOCALL(status);
    if (status != 0) return status;
    OPENFILES(status);
    if (status == 0) READIN(status);
    if (status == 0) UNITCV(status);
    if (status == 0) build_pile_table(status);
    if (status == 0) build_section_table(status);
    close_all_units();
    return status;
  }

  void TearDown() override {
    int32_t status = 0;
    FREEALL(status);
  }

  test::TempDir dir_;
};

TEST_F(EchoTables, ThreeDimensionalPileRows) {
  ASSERT_EQ(build(fixture_3d()), 0) << RUNCTL.ERRDET;
  const PILTAB_T& T = PILTAB;
  EXPECT_EQ(RUNCTL.NPILE, 3);
  EXPECT_EQ(MODCOM.PI, 3.141592653589793);

  struct Pile {
    int32_t ihcon, ihcony, ilscrv, ilsgen, itrcrv, itrgen;
    double xhead, yhead, zhead, faxl;
  };
  // Heads in feet times 12.
  const Pile piles[3] = {
      {2, 2, 1, 0, 1, 0, 24.0, 0.0, 0.0, 0.75},
      {3, 1, 0, 1, 0, 1, 0.0, -30.0, 12.0, 1.0},
      {1, 3, 0, 2, 1, 0, 12.0, 30.0, -12.0, 1.25},
  };
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const Pile& p = piles[i - 1];
    EXPECT_EQ(T.IHCON(i), p.ihcon);
    EXPECT_EQ(T.IHCONY(i), p.ihcony);
    EXPECT_EQ(T.ILSCRV(i), p.ilscrv);
    EXPECT_EQ(T.ILSGEN(i), p.ilsgen);
    EXPECT_EQ(T.ITRCRV(i), p.itrcrv);
    EXPECT_EQ(T.ITRGEN(i), p.itrgen);
    EXPECT_EQ(T.XHEAD(i), p.xhead);
    EXPECT_EQ(T.XOFF(i), p.xhead);
    EXPECT_EQ(T.YHEAD(i), p.yhead);
    EXPECT_EQ(T.ZHEAD(i), p.zhead);
    EXPECT_EQ(T.FAXL(i), p.faxl);
    EXPECT_EQ(T.PNUM(i), 1.0);  // every 3D row is one pile
    EXPECT_EQ(T.ANGPX(i), 0.0);
  }
  EXPECT_EQ(T.IPROP(2), 2);
  EXPECT_EQ(T.HSPRZ(2), 5000.0);
  EXPECT_EQ(T.HSPRY(2), 250.0);
  EXPECT_EQ(T.GROUND(2), 6.0);

  // Angles in radians; the batter is the complement of BETA.
  EXPECT_NEAR(T.BATTER(1), 0.0, 1e-15);          // BETA 90: vertical
  EXPECT_DOUBLE_EQ(T.BATTER(2), PI / 6.0);       // BETA 60
  EXPECT_DOUBLE_EQ(T.BATTER(3), PI / 12.0);      // BETA 75
  EXPECT_DOUBLE_EQ(T.BETA(2), PI / 3.0);
  EXPECT_DOUBLE_EQ(T.ALPHA(2), PI / 18.0);       // 10 degrees
  EXPECT_DOUBLE_EQ(T.THETA(2), PI / 6.0);        // 30 degrees

  // The multipliers along Y serve as the pile's p- and y-multipliers too.
  EXPECT_EQ(T.PFAC(2), 0.8);
  EXPECT_EQ(T.PFACY(2), 0.8);
  EXPECT_EQ(T.YFAC(2), 1.1);
  EXPECT_EQ(T.YFACY(2), 1.1);
  EXPECT_EQ(T.PFACZ(2), 0.9);
  EXPECT_EQ(T.YFACZ(2), 1.2);

  // The element: 1.5 ft = 18 in above the highest head (X 0).
  const int e = 4;
  EXPECT_EQ(T.XHEAD(e), -18.0);
  EXPECT_EQ(T.XOFF(e), -18.0);
  EXPECT_EQ(T.YHEAD(e), 0.0);
  EXPECT_EQ(T.ZHEAD(e), 0.0);
  EXPECT_EQ(T.ALPHA(e), 0.0);
  EXPECT_EQ(T.BETA(e), 1.5707963267948966);
  EXPECT_EQ(T.THETA(e), 0.0);
  EXPECT_EQ(T.BATTER(e), 0.0);
  EXPECT_EQ(T.PNUM(e), 1.0);
  EXPECT_EQ(T.IPROP(e), 0);
  EXPECT_EQ(T.PFAC(e), 1.0);
  EXPECT_EQ(T.YFACZ(e), 1.0);
  EXPECT_EQ(CAPELM.XHDEL, -18.0);
  EXPECT_EQ(CAPELM.ELLEN, 18.0);
  EXPECT_EQ(CAPELM.ELWID, RUNCTL.CAPDIM[2]);  // the cap width as the echo leaves it
}

TEST_F(EchoTables, TwoDimensionalPileRows) {
  ASSERT_EQ(build(fixture_2d()), 0) << RUNCTL.ERRDET;
  const PILTAB_T& T = PILTAB;
  EXPECT_EQ(RUNCTL.NPILE, 3);

  const double pnum[3] = {3.0, 2.0, 1.0};
  const double xhead[3] = {2.0, 0.0, 1.0};
  const double yhead[3] = {-1.0, 0.5, 1.0};
  const double faxl[3] = {1.0, 0.5, 1.25};  // copied, though not printed here
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(T.PNUM(i), pnum[i - 1]);
    EXPECT_EQ(T.XHEAD(i), xhead[i - 1]);
    EXPECT_EQ(T.XOFF(i), xhead[i - 1]);
    EXPECT_EQ(T.YHEAD(i), yhead[i - 1]);
    EXPECT_EQ(T.YOFF(i), yhead[i - 1]);
    EXPECT_EQ(T.FAXL(i), faxl[i - 1]);
    EXPECT_EQ(T.BATTER(i), T.ALPHA(i));  // the slope is the batter
    // The columns of a 3D analysis keep the reader's values.
    EXPECT_EQ(T.PFACY(i), 1.0);
    EXPECT_EQ(T.YFACY(i), 1.0);
    EXPECT_EQ(T.PFACZ(i), 1.0);
    EXPECT_EQ(T.BETA(i), 0.0);
  }
  EXPECT_EQ(T.ALPHA(1), 0.0);
  EXPECT_DOUBLE_EQ(T.ALPHA(2), PI / 4.0);  // slope 45 degrees
  EXPECT_DOUBLE_EQ(T.ALPHA(3), -PI / 18.0);
  EXPECT_EQ(T.SPACNG(1), 1.5);
  EXPECT_EQ(T.HSPRZ(2), 20000.0);
  EXPECT_EQ(T.PFAC(2), 0.8);
  EXPECT_EQ(T.GROUND(2), 0.25);
  EXPECT_EQ(T.ILSCRV(1), 1);
  EXPECT_EQ(T.ILSGEN(2), 1);

  // Heads at X = 2, 0 and 1 under a cap 1.5 thick: the element's head at -1.5.
  EXPECT_EQ(T.XHEAD(4), -1.5);
  EXPECT_EQ(T.XOFF(4), -1.5);
  EXPECT_EQ(T.PNUM(4), 1.0);
  EXPECT_EQ(T.BATTER(4), 0.0);
  EXPECT_EQ(CAPELM.XHDEL, -1.5);
  EXPECT_EQ(CAPELM.ELLEN, 1.5);
  EXPECT_EQ(CAPELM.ELWID, RUNCTL.CAPDIM[2]);
}

TEST_F(EchoTables, SetsAndTheElementSet) {
  ASSERT_EQ(build(fixture_3d()), 0) << RUNCTL.ERRDET;
  const SECTAB_T& S = SECTAB;
  // Set 1: one section over the whole pile of 50 ft = 600 in, 40 increments.
  EXPECT_EQ(S.NSECT(1), 1);
  EXPECT_EQ(S.INC(1), 40);
  EXPECT_EQ(S.LEN(1), 600.0);
  EXPECT_EQ(S.IPTYPE(1), 1);
  EXPECT_EQ(S.XTOP(1, 1), 0.0);
  EXPECT_EQ(S.XBOT(1, 1), 600.0);
  EXPECT_EQ(S.XTOP(1, 2), double(1.2f) * 600.0);  // the sentinel in position 2
  EXPECT_EQ(S.HINC(1), 15.0);
  // Set 2: two sections, 0..240 in of cross section 2, 240..720 in of 1.
  EXPECT_EQ(S.NSECT(2), 2);
  EXPECT_EQ(S.IPTYPE(2), 2);
  EXPECT_EQ(S.XBOT(2, 1), 240.0);
  EXPECT_EQ(S.XTOP(2, 2), 240.0);
  EXPECT_EQ(S.XBOT(2, 2), 720.0);
  EXPECT_EQ(S.IXSEC(2, 1), 2);
  EXPECT_EQ(S.IXSEC(2, 2), 1);
  EXPECT_EQ(S.XTOP(2, 3), double(1.2f) * 720.0);
  EXPECT_EQ(S.HINC(2), 12.0);

  // Set 3 belongs to the passive-resistance element: one section as long as
  // the cap is thick (18 in), two increments (the reader's default), the cap
  // width for its diameter and both second moments.
  const int e = 3;
  const double width = RUNCTL.CAPDIM[2];
  EXPECT_EQ(width, 36.0);
  EXPECT_EQ(S.NSECT(e), 1);
  EXPECT_EQ(S.INC(e), 2);
  EXPECT_EQ(S.LEN(e), 18.0);
  EXPECT_EQ(S.IPTYPE(e), 0);
  EXPECT_EQ(S.XTOP(e, 1), 0.0);
  EXPECT_EQ(S.XBOT(e, 1), 18.0);
  EXPECT_EQ(S.IXSEC(e, 1), 0);
  EXPECT_EQ(S.XTOP(e, 2), double(1.2f) * 18.0);
  EXPECT_EQ(S.HINC(e), 9.0);
  for (int end = 1; end <= 2; ++end) {
    EXPECT_EQ(S.SDIAM(e, 1, end), width);
    EXPECT_EQ(S.SIZ(e, 1, end), width);
    EXPECT_EQ(S.SIY(e, 1, end), width);
    EXPECT_EQ(S.SEMOD(e, 1, end), 0.0);
    EXPECT_EQ(S.SAREA(e, 1, end), 0.0);
    EXPECT_EQ(S.SEIZ(e, 1, end), 0.0);
  }
  EXPECT_EQ(S.MCSETZ(e, 1), 0);
  EXPECT_EQ(S.NSECT(e + 1), 0);  // the sets after it stay empty
}

TEST_F(EchoTables, PropertyColumnsInThreeDimensions) {
  ASSERT_EQ(build(fixture_3d()), 0) << RUNCTL.ERRDET;
  const SECTAB_T& S = SECTAB;

  // Cross section 1 (set 1, section 1): constant values, moment capacity
  // specified. Mn from 300 and 400 is 500, Vn from 60 and 80 is 100.
  const double eiz1 = 2549.0 * 29000.0;
  for (int end = 1; end <= 2; ++end) {
    SCOPED_TRACE(end);
    EXPECT_EQ(S.SDIAM(1, 1, end), 24.0);
    EXPECT_EQ(S.SAREA(1, 1, end), 36.9);
    EXPECT_EQ(S.SPERIM(1, 1, end), 75.4);
    EXPECT_EQ(S.SIZ(1, 1, end), 2549.0);
    EXPECT_EQ(S.SIY(1, 1, end), 2549.0);
    EXPECT_EQ(S.SGJ(1, 1, end), 5098.0);
    EXPECT_EQ(S.SEMOD(1, 1, end), 29000.0);
    EXPECT_EQ(S.SMNZ(1, 1, end), 300.0);
    EXPECT_EQ(S.SMNY(1, 1, end), 400.0);
    EXPECT_EQ(S.SMN(1, 1, end), 500.0);
    EXPECT_EQ(S.SVNZ(1, 1, end), 60.0);
    EXPECT_EQ(S.SVNY(1, 1, end), 80.0);
    EXPECT_EQ(S.SVN(1, 1, end), 100.0);
    EXPECT_EQ(S.SEIZ(1, 1, end), eiz1);
    EXPECT_EQ(S.SEIY(1, 1, end), eiz1);
    EXPECT_DOUBLE_EQ(S.SYCRZ(1, 1, end), 300.0 / eiz1);
    EXPECT_DOUBLE_EQ(S.SYCRY(1, 1, end), 400.0 / eiz1);
  }
  EXPECT_EQ(S.IEPP(1, 1), 1);
  EXPECT_EQ(S.ISHAPE(1, 1), 0);
  EXPECT_EQ(S.INOSTR(1, 1), 0);
  EXPECT_EQ(S.MCSETZ(1, 1), 0);  // an elastic section has no moment-curvature set

  // Cross section 2 (set 2, section 1): tapered from D 20 to D 10, no
  // specified capacity. Top: Iz 0 becomes 0.0491 x 20^4; Iy entered as the
  // single-precision bound itself stays. Bottom: Iz entered as 1.0E-10 (a
  // double just below the bound) becomes 0.0491 x 10^4; Iy 500 stays.
  const double floor_top = double(0.0491f) * 160000.0;
  const double floor_bottom = double(0.0491f) * 10000.0;
  EXPECT_EQ(S.SDIAM(2, 1, 1), 20.0);
  EXPECT_EQ(S.SDIAM(2, 1, 2), 10.0);
  EXPECT_DOUBLE_EQ(S.SIZ(2, 1, 1), floor_top);
  EXPECT_EQ(S.SIY(2, 1, 1), double(1.0e-10f));
  EXPECT_DOUBLE_EQ(S.SIZ(2, 1, 2), floor_bottom);
  EXPECT_EQ(S.SIY(2, 1, 2), 500.0);
  // The rigidities use the floored values and the modulus of each end.
  EXPECT_EQ(S.SEMOD(2, 1, 1), 4000.0);
  EXPECT_EQ(S.SEMOD(2, 1, 2), 3000.0);
  EXPECT_DOUBLE_EQ(S.SEIZ(2, 1, 1), floor_top * 4000.0);
  EXPECT_DOUBLE_EQ(S.SEIZ(2, 1, 2), floor_bottom * 3000.0);
  EXPECT_DOUBLE_EQ(S.SEIY(2, 1, 2), 500.0 * 3000.0);
  EXPECT_EQ(S.SAREA(2, 1, 2), 20.0);
  EXPECT_EQ(S.SPERIM(2, 1, 2), 31.4);
  EXPECT_EQ(S.SGJ(2, 1, 2), 800.0);
  EXPECT_EQ(S.SMN(2, 1, 1), 100.0);  // no second-axis capacity: the first axis alone
  EXPECT_EQ(S.SMNZ(2, 1, 2), 80.0);
  EXPECT_EQ(S.SVN(2, 1, 2), 8.0);
  EXPECT_EQ(S.ISHAPE(2, 1), 1);  // the taper indicator
  EXPECT_EQ(S.IEPP(2, 1), 0);
  EXPECT_EQ(S.SYCRZ(2, 1, 1), 0.0);  // no specified capacity: no yield curvature
  EXPECT_EQ(S.SYCRY(2, 1, 1), 0.0);
  // Nothing fills the width columns.
  EXPECT_EQ(S.SWIDZ(2, 1), 0.0);
  EXPECT_EQ(S.SWIDY(2, 1), 0.0);
}

TEST_F(EchoTables, PropertyColumnsInTwoDimensions) {
  ASSERT_EQ(build(fixture_2d()), 0) << RUNCTL.ERRDET;
  const SECTAB_T& S = SECTAB;
  // Cross section 1 (SI): Iz 1.2E8 mm^4 = 1.2E-4 m^4, E 2.0E8, plastic
  // moments 300 and 400 with the capacity specified: in 2D Mn is the
  // first-axis moment and the second-axis columns are zero.
  const double eiz = 1.2e-4 * 2.0e8;
  EXPECT_DOUBLE_EQ(S.SIZ(1, 1, 1), 1.2e-4);
  EXPECT_DOUBLE_EQ(S.SEIZ(1, 1, 1), eiz);
  EXPECT_EQ(S.SMN(1, 1, 1), 300.0);
  EXPECT_EQ(S.SVN(1, 1, 1), 50.0);
  EXPECT_EQ(S.SMNZ(1, 1, 1), 300.0);
  EXPECT_EQ(S.SMNY(1, 1, 1), 0.0);
  EXPECT_EQ(S.SVNY(1, 1, 1), 0.0);
  EXPECT_DOUBLE_EQ(S.SYCRZ(1, 1, 1), 300.0 / eiz);
  EXPECT_EQ(S.SYCRY(1, 1, 2), 0.0);
  // Cross section 2: D 600 mm, Iz and Iy 0: 0.0491 x 0.6^4 for both.
  const double floor = double(0.0491f) * (0.6 * 0.6 * 0.6 * 0.6);
  EXPECT_EQ(S.SDIAM(2, 1, 1), 0.6);
  EXPECT_DOUBLE_EQ(S.SIZ(2, 1, 1), floor);
  EXPECT_DOUBLE_EQ(S.SIY(2, 1, 2), floor);
  EXPECT_DOUBLE_EQ(S.SEIZ(2, 1, 1), floor * 3.0e7);
  // The element's set: a 2D cap of width 4 m, thickness 1.5 m.
  EXPECT_EQ(S.LEN(3), 1.5);
  EXPECT_EQ(S.SDIAM(3, 1, 1), RUNCTL.CAPDIM[2]);
}

TEST_F(EchoTables, NoFlexuralRigidityGivesNoYieldCurvature) {
  // Cross section 1 of the 2D fixture with no second moment about z and no
  // diameter (its floor 0.0491 D^4 is then 0; a modulus of 0 is refused at
  // input) and its moment capacity specified: EIz is 0 and the yield
  // curvature stays 0 (finite).
  const std::string text = with_lines(
      fixture_2d(),
      {{" 300.0 0.0 300.0 300.0 0.0 0.0 10.0 10.0", " 0.0 0.0 300.0 300.0 0.0 0.0 10.0 10.0"},
       {" 0.0 10000.0 1.2E8 4.0E7 0.0 100.0 300.0 50.0 2.0E8 0.0 1200.0 1 400.0 80.0 0",
        " 0.0 10000.0 0.0 4.0E7 0.0 100.0 300.0 50.0 2.0E8 0.0 1200.0 1 400.0 80.0 0"}});
  ASSERT_EQ(build(text), 0) << RUNCTL.ERRDET;
  EXPECT_EQ(SECTAB.SEIZ(1, 1, 1), 0.0);
  EXPECT_EQ(SECTAB.IEPP(1, 1), 1);
  EXPECT_EQ(SECTAB.SYCRZ(1, 1, 1), 0.0);
  EXPECT_EQ(SECTAB.SYCRZ(1, 1, 2), 0.0);
}

// The property sets of the 3D fixture with a third set of 20 sections of
// 3 ft each (60 ft).
std::string twenty_sections() {
  std::string sets = " 3\n 1 1\n 40 50.0 1\n 0.0 50.0 1\n 2 2\n 60 60.0 2\n 0.0 20.0 2\n"
                     " 20.0 60.0 1\n 3 20\n 100 60.0 1";
  for (int k = 0; k < 20; ++k) {
    sets += "\n " + std::to_string(3 * k) + ".0 " + std::to_string(3 * k + 3) + ".0 1";
  }
  return with_section(fixture_3d(), "PILE PROPERTIES", "CROSS SECTIONS", sets);
}

TEST_F(EchoTables, SentinelFollowsTheLastSection) {
  ASSERT_EQ(build(twenty_sections()), 0) << RUNCTL.ERRDET;
  const SECTAB_T& S = SECTAB;
  EXPECT_EQ(S.NSECT(3), 20);
  EXPECT_EQ(S.XTOP(3, 20), 57.0 * 12.0);
  EXPECT_EQ(S.XBOT(3, 20), 720.0);
  EXPECT_EQ(S.XTOP(3, 21), double(1.2f) * 720.0);
  EXPECT_EQ(S.HINC(3), 7.2);
  // The element's set moves to 4.
  EXPECT_EQ(S.LEN(4), 18.0);
  EXPECT_EQ(S.XTOP(4, 2), double(1.2f) * 18.0);
}

TEST_F(EchoTables, EveryRunStartsFromAnEmptySectionTable) {
  ASSERT_EQ(build(twenty_sections()), 0) << RUNCTL.ERRDET;
  ASSERT_EQ(SECTAB.NSECT(3), 20);
  ASSERT_EQ(build(fixture_3d()), 0) << RUNCTL.ERRDET;
  // Set 3 is now the element's: one section, nothing left of the 20.
  EXPECT_EQ(SECTAB.NSECT(3), 1);
  EXPECT_EQ(SECTAB.XBOT(3, 20), 0.0);
  EXPECT_EQ(SECTAB.XTOP(3, 21), 0.0);
  EXPECT_EQ(SECTAB.SDIAM(3, 20, 1), 0.0);
  EXPECT_EQ(SECTAB.NSECT(4), 0);
}

// ---- moment-curvature set numbers ----

std::string elastic_section() {
  return " 1 1 0 0\n ELASTIC\n 12.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
         " 0.0 100.0 1000.0 1000.0 0.0 2000.0 0.0 0.0 29000.0 0.0 40.0 0 0.0 0.0 0\n"
         " 0 0 0.0 0 0 0\n NONE\n";
}

// A nonlinear section of the given type with no bars and no strands, 12 wide,
// 12 deep and 12 across, of concrete of strength 4.0; its switch record gives
// the set numbers z and y (third and fourth values).
std::string nonlinear_section(int type, int z, int y) {
  return " 1 1 0 1\n NONLINEAR\n " + std::to_string(type) + " 12.0 12.0 12.0 0 0 0 0 0 0 0\n" +
         " 0.0 4.0 0.0 0.0 29000.0 60.0 0 0 0 0\n CIRCLE\n 0 0 0 0 0 0.0 0.0 0.0 0.0 0.0 0\n" +
         " 0 0 0 0 0 0 0.0 0.0 0.0 0.0\n 0 0 0 0 0 0.0 0.0 0.0 0.0 0.0\n 0 0 0 0.0 0.0\n" +
         " 0 0 " + std::to_string(z) + " " + std::to_string(y) +
         " 0 0 0 0 0.0 0.0 0.0 0 0.0 0.0 0.0 0\n";
}

// Seven cross sections: 3 (type 2), 5 (type 10, user sets 1 and 2) and 7
// (type 1) nonlinear; property set 1 has one section of each; two user
// moment-curvature sets of one curve each.
std::string seven_sections(const std::string& base) {
  std::string sections = " 7\n" + elastic_section() + elastic_section() +
                         nonlinear_section(2, 9, 9) + elastic_section() +
                         nonlinear_section(10, 1, 2) + elastic_section() +
                         nonlinear_section(1, 9, 9);
  sections.pop_back();
  std::string sets = " 2\n 1 7\n 70 70.0 1";
  for (int k = 1; k <= 7; ++k) {
    sets += "\n " + std::to_string(10 * (k - 1)) + ".0 " + std::to_string(10 * k) + ".0 " +
            std::to_string(k);
  }
  sets += "\n 2 1\n 60 60.0 2\n 0.0 60.0 1";
  std::string text = with_section(base, "PILE PROPERTIES", "CROSS SECTIONS", sets);
  text = with_section(text, "CROSS SECTIONS", "SOIL LAYERS", sections);
  // Each user set has a curve with a point off the origin, from which the
  // user-defined EI section takes its rigidity.
  return with_section(text, "MOMENT-CURVATURE SETS", "SECTION CURVE SETS, FIRST FAMILY",
                      " 2\n 1 1\n 0.0\n 1 2\n 0.0 0.0\n 1000.0 0.001\n 2 1\n 0.0\n 1 2\n 0.0 0.0\n 1000.0 0.001");
}

TEST_F(EchoTables, MomentCurvatureSetsOfTheNonlinearSections) {
  struct Case {
    const char* name;
    std::string text;
    int32_t z[7], y[7];
  };
  // Generated sets count on from the two user sets: in 3D two per section
  // (3 gets 3 and 4, 7 gets 5 and 6), in 2D one (3 gets 3, 7 gets 4; the
  // second axis, unused in 2D, keeps the number given). Section 5, a
  // user-defined EI section, keeps its user sets 1 and 2; elastic sections
  // have none.
  const Case cases[] = {
      {"3D", seven_sections(fixture_3d()), {0, 0, 3, 0, 1, 0, 5}, {0, 0, 4, 0, 2, 0, 6}},
      {"2D", seven_sections(fixture_2d()), {0, 0, 3, 0, 1, 0, 4}, {0, 0, 9, 0, 2, 0, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(build(c.text), 0) << RUNCTL.ERRDET;
    ASSERT_EQ(SECTAB.NSECT(1), 7);
    for (int k = 1; k <= 7; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(SECTAB.IXSEC(1, k), k);
      EXPECT_EQ(SECTAB.MCSETZ(1, k), c.z[k - 1]);
      EXPECT_EQ(SECTAB.MCSETY(1, k), c.y[k - 1]);
      const bool nonlinear = k == 3 || k == 5 || k == 7;
      EXPECT_EQ(SECTAB.INOSTR(1, k), nonlinear ? 1 : 0);
    }
  }
}

// ---- Tables D and E on the output echo file ----

std::string b(int n) { return std::string(std::size_t(n), ' '); }
std::string r(int w, const std::string& text) { return b(w - int(text.size())) + text; }
std::string r(int w, int value) { return r(w, std::to_string(value)); }

// A 3D integer row: connections, property, p-y set, the L-S and T-R curves
// with their markers, the reduction-factor set.
std::string int_row_3d(int i, const char* cz, const char* cy, int prop, int py, int ls,
                       const char* lsm, int tr, const char* trm, int rf) {
  return b(3) + r(5, i) + b(3) + b(4) + cz + b(4) + b(4) + cy + b(4) + b(1) + r(5, prop) + b(5) +
         b(1) + r(5, py) + b(6) + r(5, ls) + b(1) + lsm + b(4) + r(5, tr) + b(1) + trm + b(3) +
         b(1) + r(5, rf);
}

// A 3D real row of nine fields of 10 columns, ended by a blank.
std::string real_row_3d(int i, const std::vector<std::string>& f) {
  std::string line = b(4) + r(4, i) + b(1);
  for (const std::string& v : f) {
    line += b(1);
    line += r(10, v);
  }
  return line + " ";
}

std::string int_row_2d(int i, const char* conn, int pnum, int prop, int py, int ls,
                       const char* lsm, int rf) {
  return b(5) + r(5, i) + b(7) + conn + b(5) + r(5, pnum) + b(8) + r(5, prop) + b(7) +
         r(5, py) + b(7) + r(5, ls) + b(1) + lsm + b(7) + r(5, rf);
}

// A 2D real row of six fields of 13 columns, ended by a blank.
std::string real_row_2d(int i, const std::vector<std::string>& f) {
  std::string line = b(5) + r(5, i) + b(3);
  for (const std::string& v : f) line += r(13, v);
  return line + " ";
}

// Table E of two property sets, with the length labels of the units.
std::vector<std::string> table_e(const std::string& ft3, const std::string& ft2,
                                 const std::vector<std::string>& sets,
                                 const std::vector<std::string>& sections) {
  std::vector<std::string> lines = {
      "", "", "", b(5) + "* TABLE E *   PILE GEOMETRY AND PROPERTIES ",
      b(5) + "              PILE TYPE = 1 - DRIVEN PILE",
      b(5) + "                        = 2 - DRILLED SHAFT", "",
      b(7) + "PROP  " + " SECTS " + "  INC  " + "   PILE TYPE" + b(6) + "LENGTH," + ft3 + b(4)};
  lines.insert(lines.end(), sets.begin(), sets.end());
  lines.push_back("");
  lines.push_back(b(5) + "* PILE SECTIONS *");
  lines.push_back("");
  lines.push_back(b(7) + "PROP    " + "SECT" + b(6) + "FROM," + ft2 + b(9) + "TO," + ft2 + b(4) +
                  "CROSS SECT" + b(2));
  lines.insert(lines.end(), sections.begin(), sections.end());
  return lines;
}

std::string set_row(int s, int nsect, int inc, int type, const std::string& len) {
  return b(5) + r(5, s) + r(7, nsect) + r(8, inc) + r(11, type) + b(3) + r(16, len) + " ";
}

std::string section_row(int s, int k, const std::string& from, const std::string& to, int c) {
  return b(5) + r(5, s) + r(8, k) + b(1) + r(14, from) + r(15, to) + r(8, c) + " ";
}

// Tables D and E of the 3D fixture: the sets and sections do not change
// with the units, only the labels.
std::vector<std::string> table_e_3d(const std::string& ft3, const std::string& ft2) {
  return table_e(ft3, ft2,
                 {set_row(1, 1, 40, 1, "50.000"), set_row(2, 2, 60, 2, "60.000")},
                 {section_row(1, 1, "0.00000", "50.0000", 1),
                  section_row(2, 1, "0.00000", "20.0000", 2),
                  section_row(2, 2, "20.0000", "60.0000", 1)});
}

std::vector<std::string> table_e_2d(const std::string& ft3, const std::string& ft2) {
  return table_e(ft3, ft2,
                 {set_row(1, 1, 30, 1, "12.000"), set_row(2, 1, 40, 2, "15.000")},
                 {section_row(1, 1, "0.00000", "12.0000", 1),
                  section_row(2, 1, "0.00000", "15.0000", 2)});
}

std::vector<std::string> table_d_title() {
  return {"", "", "", b(5) + "* TABLE D *   ARRANGEMENT OF PILE GROUPS", ""};
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& c) {
  a.insert(a.end(), c.begin(), c.end());
  return a;
}

// Runs the input and returns the lines of the echo file from the three blank
// lines before "* TABLE D *" on, as many as expected.
std::vector<std::string> echo_tables(const std::string& text, std::size_t count) {
  test::InputRun run(text);
  EXPECT_EQ(run.status, status::OK);
  const std::vector<std::string> echo = test::read_lines(test::run_file(run.dir, 6));
  const std::string title = b(5) + "* TABLE D *   ARRANGEMENT OF PILE GROUPS";
  for (std::size_t k = 3; k < echo.size(); ++k) {
    if (echo[k] != title) continue;
    const std::size_t first = k - 3;
    const std::size_t last = std::min(echo.size(), first + count);
    return {echo.begin() + long(first), echo.begin() + long(last)};
  }
  ADD_FAILURE() << "no Table D in the echo file";
  return {};
}

void expect_lines(const std::vector<std::string>& got, const std::vector<std::string>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(got[k], expected[k]) << "line " << k + 1;
  }
}

TEST(EchoTablesReport, ThreeDimensionsEnglishWithAxialLoadFactors) {
  const std::vector<std::string> expected = concat(
      concat(table_d_title(),
             {b(3) + "  GROUP  CONN.Z-Z   CONN.Y-Y   PILE PROP " +
                  " P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET " + " FACT.AX.LD",
              int_row_3d(1, "FIX", "FIX", 1, 0, 1, "U", 1, "U", 0) + b(5) + b(1) + r(10, "0.7500"),
              int_row_3d(2, "RES", "PIN", 2, 0, 1, "G", 1, "G", 0) + b(5) + b(1) + r(10, "1.0000"),
              int_row_3d(3, "PIN", "RES", 1, 0, 2, "G", 1, "U", 0) + b(5) + b(1) + r(10, "1.2500"),
              "",
              b(5) + "GROUP" + b(1) + b(2) + "CorX," + "FT" + b(4) + "CorY," + "FT" + b(4) +
                  "CorZ," + "FT" + b(1) + " ALPHA," + "DEG" + b(1) + "  BETA," + "DEG" + b(1) +
                  " THETA," + "DEG" + b(2) + "GROUND," + "FT" + b(1) + "SPz," + "KIP" + "-" +
                  "IN" + b(1) + "SPy," + "KIP" + "-" + "IN",
              // Springs in kip-in: 5000 and 250 lb-in.
              real_row_3d(1, {"2.000", "0.000", "0.000", "0.000", "90.00", "0.000", "0.000",
                              "0.000", "0.000"}),
              real_row_3d(2, {"0.000", "-2.500", "1.000", "10.00", "60.00", "30.00", "0.500",
                              "5.000", "0.250"}),
              real_row_3d(3, {"1.000", "2.500", "-1.000", "0.000", "75.00", "0.000", "0.000",
                              "0.000", "0.000"})}),
      table_e_3d(" FT", "FT"));
  expect_lines(echo_tables(fixture_3d(), expected.size()), expected);
}

TEST(EchoTablesReport, ThreeDimensionsSiWithoutAxialLoadFactors) {
  const std::vector<std::string> expected = concat(
      concat(table_d_title(),
             {b(3) + "  GROUP  CONN.Z-Z   CONN.Y-Y   PILE PROP " +
                  " P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET ",
              int_row_3d(1, "FIX", "FIX", 1, 0, 1, "U", 1, "U", 0),
              int_row_3d(2, "RES", "PIN", 2, 0, 1, "G", 1, "G", 0),
              int_row_3d(3, "PIN", "RES", 1, 0, 2, "G", 1, "U", 0),
              "",
              b(5) + "GROUP" + b(1) + b(2) + "CorX," + " M" + b(4) + "CorY," + " M" + b(4) +
                  "CorZ," + " M" + b(1) + " ALPHA," + "DEG" + b(1) + "  BETA," + "DEG" + b(1) +
                  " THETA," + "DEG" + b(2) + "GROUND," + " M" + b(1) + "SPz," + " KN" + "-" +
                  " M" + b(1) + "SPy," + " KN" + "-" + " M",
              // 5000 needs four digits before the point: scientific notation.
              real_row_3d(1, {"2.000", "0.000", "0.000", "0.000", "90.00", "0.000", "0.000",
                              "0.000", "0.000"}),
              real_row_3d(2, {"0.000", "-2.500", "1.000", "10.00", "60.00", "30.00", "0.500",
                              "5.000E+03", "250.0"}),
              real_row_3d(3, {"1.000", "2.500", "-1.000", "0.000", "75.00", "0.000", "0.000",
                              "0.000", "0.000"})}),
      table_e_3d("  M", " M"));
  const std::string text = with_lines(fixture_3d(), {{CONTROL_3D_ENGLISH, CONTROL_3D_SI}});
  expect_lines(echo_tables(text, expected.size()), expected);
}

TEST(EchoTablesReport, TwoDimensionsSiWithoutAxialLoadFactors) {
  const std::vector<std::string> expected = concat(
      concat(table_d_title(),
             {b(7) + "GROUP   CONNECT   NO OF PILE   PILE PROP " +
                  "   P-Y CURVE    L-S CURVE    R-F-L SET",
              int_row_2d(1, "FIX", 3, 1, 0, 1, "U", 0),
              int_row_2d(2, "RES", 2, 2, 0, 1, "G", 0),
              int_row_2d(3, "PIN", 1, 1, 0, 0, "G", 0),
              "",
              b(7) + "GROUP" + b(5) + "VERT," + " M" + b(7) + "HOR," + " M" + b(4) + "SLOPE," +
                  " M" + "/" + " M" + b(3) + "GROUND," + " M" + b(2) + "SPRING," + " KN" + "-" +
                  " M" + b(2) + "SPACING," + " M",
              // The slope prints as its tangent: tan 45 = 1, tan -10 = -0.17633.
              real_row_2d(1, {"2.00000", "-1.00000", "0.00000", "0.00000", "0.00000", "1.50000"}),
              real_row_2d(2, {"0.00000", "0.50000", "1.00000", "0.25000", "20000.0", "2.00000"}),
              real_row_2d(3, {"1.00000", "1.00000", "-0.17633", "0.00000", "0.00000",
                              "0.00000"})}),
      table_e_2d("  M", " M"));
  expect_lines(echo_tables(fixture_2d(), expected.size()), expected);
}

TEST(EchoTablesReport, TwoDimensionsEnglishWithAxialLoadFactors) {
  const std::vector<std::string> expected = concat(
      concat(table_d_title(),
             {b(7) + "GROUP   CONNECT   NO OF PILE   PILE PROP " +
                  "   P-Y CURVE    L-S CURVE    R-F-L SET   " + "FACT. AXIAL LOAD",
              int_row_2d(1, "FIX", 3, 1, 0, 1, "U", 0) + b(6) + r(10, "1.0000"),
              int_row_2d(2, "RES", 2, 2, 0, 1, "G", 0) + b(6) + r(10, "0.5000"),
              int_row_2d(3, "PIN", 1, 1, 0, 0, "G", 0) + b(6) + r(10, "1.2500"),
              "",
              b(7) + "GROUP" + b(5) + "VERT," + "FT" + b(7) + "HOR," + "FT" + b(4) + "SLOPE," +
                  "IN" + "/" + "IN" + b(3) + "GROUND," + "FT" + b(2) + "SPRING," + "KIP" + "-" +
                  "IN" + b(2) + "SPACING," + "FT",
              // The spring of 20000 lb-in in kip-in.
              real_row_2d(1, {"2.00000", "-1.00000", "0.00000", "0.00000", "0.00000", "1.50000"}),
              real_row_2d(2, {"0.00000", "0.50000", "1.00000", "0.25000", "20.0000", "2.00000"}),
              real_row_2d(3, {"1.00000", "1.00000", "-0.17633", "0.00000", "0.00000",
                              "0.00000"})}),
      table_e_2d(" FT", "FT"));
  const std::string text = with_lines(fixture_2d(), {{CONTROL_2D_SI, CONTROL_2D_ENGLISH}});
  expect_lines(echo_tables(text, expected.size()), expected);
}

}  // namespace
}  // namespace korva
