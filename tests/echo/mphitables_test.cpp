// The moment-curvature step of the input echo: the tables MPHSEC built from
// the user sets and from the nonlinear cross sections, and "* TABLE J *",
// "* TABLE J1 *" and "* TABLE J2 *" on the output echo file.
//
// Most tests fill the input tables themselves and run the step on an open
// echo file (English units, pounds: moments print as LBS-IN); one whole run
// reads tests/data/mphi-2d.inp (SI) and checks where the tables stand in
// the echo. Expected lines are laid out field by field: b(n) is n blanks,
// r(w, text) a field of w columns holding text on the right, the text being
// what the real-field writer prints for the value (5 significant digits).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/mphsec.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"
#include "input/input.h"
#include "testutil.h"

namespace korva {
namespace {

std::string b(int n) { return std::string(std::size_t(n), ' '); }
std::string r(int w, const std::string& text) { return b(w - int(text.size())) + text; }

// The lines of the echo from the first line equal to `title` on.
std::vector<std::string> from(const std::vector<std::string>& echo, const std::string& title) {
  const auto at = std::find(echo.begin(), echo.end(), title);
  if (at == echo.end()) {
    ADD_FAILURE() << "no line '" << title << "'";
    return {};
  }
  return {at, echo.end()};
}

// A point row of Table J or J2: number, then two or three values.
std::string point_row(int k, const std::vector<std::string>& values) {
  std::string line = b(10) + r(5, std::to_string(k)) + b(11) + r(12, values[0]);
  for (std::size_t i = 1; i < values.size(); ++i) line += b(9) + r(12, values[i]);
  return line + " ";
}

const std::string TITLE_J = "     * TABLE J *   MOMENT CURVATURE SETS    ";
const std::string TITLE_J1 = "     * TABLE J1 *  REDUCTION FACTORS ALONG DEPTH  ";
const std::string TITLE_J2 = "     * TABLE J2 *  SOIL MOVEMENT DATA       ";
const std::string GENERATED = "       INTERNALLY GENERATED MOMENT CURVATURE";

using Points = std::vector<std::pair<double, double>>;  // (moment, curvature)

class MomentCurvatureStep : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_control();
    reset_input_tables();
    int32_t status = 0;
    ALLOCALL(status);
    ASSERT_EQ(status, 0);
    renew(SECTAB);
    RUNCTL.IUNITS = 1;
    RUNCTL.IANTYP = 2;
    UNITLBL(1, 0);
  }
  void TearDown() override {
    close_all_units();
    int32_t status = 0;
    FREEALL(status);
    renew(SECTAB);
    renew(MPHSEC);
  }

  // User set s with curves of (axial load, points).
  static void user_set(int s, const std::vector<std::pair<double, Points>>& curves) {
    test::user_moment_curvature_set(s, curves);
  }
  // Curve c of entry i, axis a: the first family's load and points.
  static void family1(int i, int a, int c, double load, const Points& points) {
    CRVSETS.NSCS1 = std::max(CRVSETS.NSCS1, i);
    CRVSETS.SC1NCRV(i, a) = std::max(CRVSETS.SC1NCRV(i, a), c);
    CRVSETS.SC1H1(i, a, c) = load;
    CRVSETS.SC1NPT(i, a, c) = int32_t(points.size());
    for (int k = 1; k <= int(points.size()); ++k) {
      CRVSETS.SC1A(i, a, c, k) = points[std::size_t(k - 1)].first;
      CRVSETS.SC1B(i, a, c, k) = points[std::size_t(k - 1)].second;
    }
  }
  // Curve c of entry i, axis a, of the second family: yield indices, the
  // moment of point 0 (non-symmetric sections) and the points.
  static void family2(int i, int a, int c, int32_t i1, int32_t i2, double m0, const Points& points) {
    CRVSETS.NSCS2 = std::max(CRVSETS.NSCS2, i);
    CRVSETS.SC2NCRV(i, a) = std::max(CRVSETS.SC2NCRV(i, a), c);
    CRVSETS.SC2I1(i, a, c) = i1;
    CRVSETS.SC2I2(i, a, c) = i2;
    CRVSETS.SC2H3(i, a, c) = m0;
    CRVSETS.SC2NPT(i, a, c) = int32_t(points.size());
    for (int k = 1; k <= int(points.size()); ++k) {
      CRVSETS.SC2A(i, a, c, k) = points[std::size_t(k - 1)].first;
      CRVSETS.SC2B(i, a, c, k) = points[std::size_t(k - 1)].second;
    }
  }
  // Cross section c: nonlinear of type `type` (0: elastic), with the
  // elastic-perfectly-plastic flag.
  static void cross_section(int c, int32_t type, int32_t epp) {
    XSECIN.NXSEC = std::max(XSECIN.NXSEC, c);
    XSECIN.XSKIND(c) = type > 0 ? 1 : 0;
    XSECIN.XNTYP(c) = type;
    XSECIN.XEOPT(c) = epp;
  }

  // Runs the step on a fresh echo file, with `text` as the moment-curvature
  // text file, and returns the echo's lines.
  std::vector<std::string> run(const std::string& text = "", int32_t expected = 0) {
    test::write_file(dir_.file("mphi.txt"), text);
    EXPECT_EQ(open_unit(unit::ECHO, dir_.file("echo")), 0);
    EXPECT_EQ(open_unit(unit::MPHITXT, dir_.file("mphi.txt")), 0);
    int32_t status = 0;
    build_moment_curvature_tables(status);
    EXPECT_EQ(status, expected);
    close_all_units();
    return test::read_lines(dir_.file("echo"));
  }

  test::TempDir dir_;
};

TEST_F(MomentCurvatureStep, TableJOfTheUserSets) {
  RUNCTL.INLEI = 1;
  user_set(1, {{150.0, {{0, 0}, {2000, 0.25}, {2000, 1.0}}}});
  user_set(2, {{-10.0, {{0, 0}, {100, 0.25}, {150, 0.5}, {150, 1.0}}},
               {10.0, {{0, 0}, {200, 0.25}, {200, 1.0}}}});
  const std::vector<std::string> echo = run();
  const std::string head = b(12) + "POINT" + b(14) + "MOMENT" + b(13) + "CURVATURE";
  const std::string units = b(30) + " LBS-IN" + b(13) + "RADIAN/IN";
  const std::vector<std::string> expected = {
      TITLE_J, "", "", "       USER DEFINED MOMENT CURVATURE", "", "       NUM OF SETS :  2",
      "", "", "       CURVE SET  1          NUM OF CURVES  1", "",
      "", "        CURVE  1              AXIAL LOAD     0.150D+03 LBS", "", head, units,
      point_row(1, {"0.00000", "0.00000"}), point_row(2, {"2000.00", "0.25000"}),
      point_row(3, {"2000.00", "1.00000"}),
      "", "", "       CURVE SET  2          NUM OF CURVES  2", "",
      "", "        CURVE  1              AXIAL LOAD    -0.100D+02 LBS", "", head, units,
      point_row(1, {"0.00000", "0.00000"}), point_row(2, {"100.000", "0.25000"}),
      point_row(3, {"150.000", "0.50000"}), point_row(4, {"150.000", "1.00000"}),
      "", "        CURVE  2              AXIAL LOAD     0.100D+02 LBS", "", head, units,
      point_row(1, {"0.00000", "0.00000"}), point_row(2, {"200.000", "0.25000"}),
      point_row(3, {"200.000", "1.00000"})};
  EXPECT_EQ(from(echo, TITLE_J), expected);
  // Three blank lines before the title.
  ASSERT_GE(echo.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(echo.begin(), echo.begin() + 4),
            (std::vector<std::string>{"", "", "", TITLE_J}));

  const MPHSEC_T& T = MPHSEC;
  EXPECT_EQ(T.NMPSET, 2);
  EXPECT_EQ(T.MPNC(2), 2);
  EXPECT_EQ(T.MPLOAD(2, 1), -10.0);
  EXPECT_EQ(T.MPNPT(2, 1), 4);
  EXPECT_EQ(T.MPM(2, 1, 3), 150.0);
  EXPECT_EQ(T.MPPHI(2, 2, 2), 0.25);
  // Set 1 is elastic-perfectly-plastic and keeps its curve as yield table;
  // set 2 has a curve whose moment rises past its second point: an
  // ordinary set.
  EXPECT_EQ(T.MPEPP(1), 1);
  EXPECT_EQ(T.MPENPT(1, 1), 3);
  EXPECT_EQ(T.MPEM(1, 1, 2), 2000.0);
  EXPECT_EQ(T.MPEPH(1, 1, 2), 0.25);
  EXPECT_EQ(T.MPEPH(1, 1, 3), 1.0);
  EXPECT_EQ(T.MPEPP(2), 0);
}

TEST_F(MomentCurvatureStep, ElasticPerfectlyPlasticDetection) {
  RUNCTL.INLEI = 1;
  struct Case {
    const char* what;
    int32_t insym;
    Points points;
    int32_t epp;
  };
  const Case cases[] = {
      {"origin, yield point, end of the same moment", 0, {{0, 0}, {50, 0.1}, {50, 0.9}}, 1},
      {"more points on the plateau", 0, {{0, 0}, {50, 0.1}, {50, 0.5}, {50, 0.9}}, 1},
      {"a point above the plateau", 0, {{0, 0}, {50, 0.1}, {55, 0.5}, {50, 0.9}}, 0},
      {"first point not the origin", 0, {{0, 0.01}, {50, 0.1}, {50, 0.9}}, 0},
      {"end of another moment", 0, {{0, 0}, {50, 0.1}, {60, 0.9}}, 0},
      {"non-symmetric, five points", 1,
       {{-50, -0.9}, {-50, -0.1}, {0, 0}, {40, 0.1}, {40, 0.8}}, 1},
      {"non-symmetric, origin not in the middle", 1,
       {{-50, -0.9}, {-50, -0.1}, {0, 0.01}, {40, 0.1}, {40, 0.8}}, 0},
      {"non-symmetric, positive end of another moment", 1,
       {{-50, -0.9}, {-50, -0.1}, {0, 0}, {40, 0.1}, {45, 0.8}}, 0},
      {"non-symmetric, three points", 1, {{0, 0}, {50, 0.1}, {50, 0.9}}, 0},
      {"non-symmetric, more points on both plateaus", 1,
       {{-50, -0.9}, {-50, -0.5}, {-50, -0.1}, {0, 0}, {40, 0.1}, {40, 0.4}, {40, 0.8}}, 1},
      {"non-symmetric, a negative point below the plateau", 1,
       {{-50, -0.9}, {-45, -0.5}, {-50, -0.1}, {0, 0}, {40, 0.1}, {40, 0.8}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RUNCTL.INSYM = c.insym;
    // A first curve that passes either test, then the case's curve.
    const Points pass = c.insym == 1 ? Points{{-1, -1}, {-1, -0.5}, {0, 0}, {1, 0.5}, {1, 1}}
                                     : Points{{0, 0}, {1, 0.5}, {1, 1}};
    user_set(1, {{0.0, pass}, {10.0, c.points}});
    user_set(2, {});  // a set without curves passes
    run();
    EXPECT_EQ(MPHSEC.MPEPP(1), c.epp);
    EXPECT_EQ(MPHSEC.MPEPP(2), 1);
    if (c.epp == 1) {
      // The yield table: the ends, the yield points and the origin.
      const int n = int(c.points.size()), o = c.insym == 1 ? n / 2 + 1 : 1;
      const std::vector<int> table = c.insym == 1 ? std::vector<int>{1, o - 1, o, o + 1, n}
                                                  : std::vector<int>{1, 2, n};
      ASSERT_EQ(MPHSEC.MPENPT(1, 2), int(table.size()));
      for (int k = 1; k <= int(table.size()); ++k) {
        EXPECT_EQ(MPHSEC.MPEM(1, 2, k), c.points[std::size_t(table[k - 1] - 1)].first) << k;
        EXPECT_EQ(MPHSEC.MPEPH(1, 2, k), c.points[std::size_t(table[k - 1] - 1)].second) << k;
      }
    }
  }
}

TEST_F(MomentCurvatureStep, GeneratedSetsFollowTheSectionTableNumbers) {
  // Three dimensions, one user set and no Table J (INLEI 0). Cross sections:
  // 1 nonlinear and elastic-perfectly-plastic, 2 elastic, 3 a user-defined
  // EI section (type 10), 4 nonlinear: sets 2, 3 (section 1) and 4, 5
  // (section 4).
  RUNCTL.IANTYP = 3;
  RUNCTL.INLEI = 0;
  user_set(1, {{0.0, {{0, 0}, {1, 1}}}});
  cross_section(1, 1, 1);
  cross_section(2, 0, 0);
  cross_section(3, 10, 0);
  cross_section(4, 2, 0);
  XSECIN.XNFLG(3, 3) = 1;  // a user-defined EI section names a user set
  family1(1, 1, 1, 5.0, {{10, 0.1}, {20, 0.2}});
  family1(1, 2, 1, -5.0, {{11, 0.1}});
  family1(1, 2, 2, 5.0, {{12, 0.1}, {13, 0.2}, {14, 0.3}});
  family1(2, 1, 1, 99.0, {{99, 0.1}});  // an elastic section: no set
  family1(3, 1, 1, 98.0, {{98, 0.1}});  // type 10: no set
  family1(4, 1, 1, 7.0, {{70, 0.7}});
  family1(4, 2, 1, 8.0, {{80, 0.8}});
  // Yield points of section 1: index 2 of (30, .3), (40, .4), (50, .5).
  family2(1, 1, 1, 2, 0, 0.0, {{30, 0.3}, {40, 0.4}, {50, 0.5}});
  family2(1, 2, 1, 1, 0, 0.0, {{31, 0.3}, {41, 0.4}});
  family2(1, 2, 2, 3, 0, 0.0, {{32, 0.3}, {42, 0.4}, {52, 0.5}});

  // The section table of one property set with one section per cross
  // section gives the numbers that the analysis uses.
  PILPRP.NPPROP = 1;
  PILPRP.PPNSEC(1) = 4;
  PILPRP.PPINC(1) = 4;
  PILPRP.PPLEN(1) = 40.0;
  for (int k = 1; k <= 4; ++k) {
    PILPRP.PPFROM(1, k) = 10.0 * (k - 1);
    PILPRP.PPTO(1, k) = 10.0 * k;
    PILPRP.PPXSEC(1, k) = k;
  }
  ASSERT_EQ(open_unit(unit::ECHO, dir_.file("table-e")), 0);
  int32_t status = 0;
  build_section_table(status);
  close_all_units();

  const std::vector<std::string> echo =
      run("FIRST LINE OF THE SECTION CURVES   \n\n  THIRD LINE\n");
  EXPECT_EQ(std::find(echo.begin(), echo.end(), TITLE_J), echo.end());
  const std::vector<std::string> expected = {
      "", "", GENERATED, "", "FIRST LINE OF THE SECTION CURVES ", " ", "  THIRD LINE "};
  EXPECT_EQ(echo, expected);

  const MPHSEC_T& T = MPHSEC;
  EXPECT_EQ(T.NMPSET, 1);
  EXPECT_EQ(T.MPNC(1), 0);  // user sets are taken only for Table J
  EXPECT_EQ(SECTAB.MCSETZ(1, 1), 2);
  EXPECT_EQ(SECTAB.MCSETY(1, 1), 3);
  EXPECT_EQ(SECTAB.MCSETZ(1, 4), 4);
  EXPECT_EQ(SECTAB.MCSETY(1, 4), 5);
  struct Set {
    int ms, curves;
    double load, first_moment;
    int32_t epp;
  };
  const Set sets[] = {{2, 1, 5.0, 10.0, 1}, {3, 2, -5.0, 11.0, 1}, {4, 1, 7.0, 70.0, 0},
                      {5, 1, 8.0, 80.0, 0}, {6, 0, 0.0, 0.0, 0}};
  for (const Set& s : sets) {
    SCOPED_TRACE(s.ms);
    EXPECT_EQ(T.MPNC(s.ms), s.curves);
    EXPECT_EQ(T.MPLOAD(s.ms, 1), s.load);
    EXPECT_EQ(T.MPM(s.ms, 1, 1), s.first_moment);
    EXPECT_EQ(T.MPEPP(s.ms), s.epp);
  }
  EXPECT_EQ(T.MPNPT(3, 2), 3);
  EXPECT_EQ(T.MPPHI(3, 2, 3), 0.3);
  // Yield tables: the origin, the point at the yield index, the last point.
  struct Yield {
    int ms, l;
    double m[3], phi[3];
  };
  const Yield yields[] = {{2, 1, {0, 40, 50}, {0, 0.4, 0.5}},
                          {3, 1, {0, 31, 41}, {0, 0.3, 0.4}},
                          {3, 2, {0, 52, 52}, {0, 0.5, 0.5}}};
  for (const Yield& y : yields) {
    SCOPED_TRACE(y.ms * 10 + y.l);
    EXPECT_EQ(T.MPENPT(y.ms, y.l), 3);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(T.MPEM(y.ms, y.l, k), y.m[k - 1]);
      EXPECT_EQ(T.MPEPH(y.ms, y.l, k), y.phi[k - 1]);
    }
  }
}

// Sets of the same curves point for point are marked alike (the first of
// them), so that a section with such sets about both axes bends alike in
// every direction. Three dimensions: user sets 1 and 2 alike, 3 one moment
// off; cross section 1 (sets 4, 5) one curve of its own about both axes, 2
// (sets 6, 7) that curve about z and a stronger one about y, 3 (sets 8, 9)
// section 1's curves again.
TEST_F(MomentCurvatureStep, SetsOfTheSameCurvesAreMarkedAlike) {
  RUNCTL.IANTYP = 3;
  RUNCTL.INLEI = 1;
  const Points curve = {{0, 0}, {10, 0.1}, {20, 0.5}}, own = {{0, 0}, {10, 0.1}, {30, 0.5}};
  user_set(1, {{0.0, curve}});
  user_set(2, {{0.0, curve}});
  user_set(3, {{0.0, {{0, 0}, {10, 0.1}, {21, 0.5}}}});
  for (int c = 1; c <= 3; ++c) {
    cross_section(c, 2, 0);
    family1(c, 1, 1, 0.0, own);
    family1(c, 2, 1, 0.0, c == 2 ? Points{{0, 0}, {20, 0.1}, {60, 0.5}} : own);
  }
  run("CURVES\n");
  const int32_t same[] = {1, 1, 3, 4, 4, 4, 7, 4, 4};
  for (int ms = 1; ms <= 9; ++ms) EXPECT_EQ(MPHSEC.MPSAME(ms), same[ms - 1]) << "set " << ms;
  EXPECT_EQ(MPHSEC.MPSAME(10), 0);  // no set built
}

TEST_F(MomentCurvatureStep, NonSymmetricYieldTable) {
  RUNCTL.INSYM = 1;
  cross_section(1, 1, 1);
  family1(1, 1, 1, 0.0, {{-50, -0.5}, {0, 0}, {50, 0.5}});
  // Point 0 carries the moment -60; yield indices 1 and 3; last point 4.
  family2(1, 1, 1, 1, 3, -60.0, {{-50, -0.5}, {-40, -0.4}, {40, 0.4}, {50, 0.5}});
  const std::vector<std::string> echo = run("");
  // An empty text file: the heading alone.
  EXPECT_EQ(echo, (std::vector<std::string>{"", "", GENERATED, ""}));
  const double m[5] = {-60, -50, 0, 40, 50}, phi[5] = {0, -0.5, 0, 0.4, 0.5};
  EXPECT_EQ(MPHSEC.MPENPT(1, 1), 5);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(MPHSEC.MPEM(1, 1, k), m[k - 1]) << k;
    EXPECT_EQ(MPHSEC.MPEPH(1, 1, k), phi[k - 1]) << k;
  }
}

TEST_F(MomentCurvatureStep, TooManySetsAreRefused) {
  MPHI.NMPHI = MXMPHI;
  cross_section(1, 1, 0);
  family1(1, 1, 1, 0.0, {{1, 1}});
  run("", status::TOO_MANY);
}

TEST_F(MomentCurvatureStep, TableJ1) {
  RUNCTL.IDEPRF = 1;
  DEPRF.NDRFS = 2;
  DEPRF.DRNPT(1) = 2;
  DEPRF.DRDEP(1, 1) = 0.0;
  DEPRF.DRPF(1, 1) = 0.5;
  DEPRF.DRYF(1, 1) = 1.0;
  DEPRF.DRDEP(1, 2) = 120.0;  // 10 ft
  DEPRF.DRPF(1, 2) = 1.0;
  DEPRF.DRYF(1, 2) = 1.0;
  DEPRF.DRNPT(2) = 1;
  DEPRF.DRDEP(2, 1) = 240.0;
  DEPRF.DRPF(2, 1) = 0.25;
  DEPRF.DRYF(2, 1) = 0.75;
  auto row = [](const std::string& d, const std::string& p, const std::string& y) {
    return b(11) + r(12, d) + b(9) + r(12, p) + b(9) + r(12, y) + " ";
  };
  const std::string head = b(12) + "     DEPTH,FT" + b(10) + "P-FACTOR   " + b(10) + "Y-FACTOR   ";
  const std::vector<std::string> expected = {
      "", "", "", TITLE_J1, "", "       NUM OF SETS :  2",
      "", "          SET  1          NUM OF POINTS  2", "", head,
      row("0.00000", "0.50000", "1.00000"), row("10.0000", "1.00000", "1.00000"),
      "", "          SET  2          NUM OF POINTS  1", "", head,
      row("20.0000", "0.25000", "0.75000")};
  EXPECT_EQ(run(), expected);

  DEPRF.NDRFS = 0;  // the title alone
  EXPECT_EQ(run(), (std::vector<std::string>{"", "", "", TITLE_J1}));
}

TEST_F(MomentCurvatureStep, TableJ2) {
  RUNCTL.IJ2SM = 1;
  SMOVPRF.NSMJ2 = 2;
  SMOVPRF.SMJDEP(1) = 0.0;
  SMOVPRF.SMJMVY(1) = 0.5;
  SMOVPRF.SMJMVZ(1) = 0.25;
  SMOVPRF.SMJDEP(2) = 60.0;  // 5 ft
  SMOVPRF.SMJMVY(2) = 0.0;
  SMOVPRF.SMJMVZ(2) = 1.0;
  struct Case {
    int32_t dims;
    std::vector<std::string> lines;
  };
  const std::string head = b(12) + "POINT" + b(9) + "DEPTH" + b(13) + "MOVE Y-DIR";
  const std::string units = b(12) + b(5) + b(11) + "FT" + b(18) + "IN";
  const Case cases[] = {
      {2, {"", "", "", TITLE_J2, head, units, point_row(1, {"0.00000", "0.50000"}),
           point_row(2, {"5.00000", "0.00000"})}},
      {3, {"", "", "", TITLE_J2, head + b(13) + "MOVE Z-DIR", units + b(18) + "IN",
           point_row(1, {"0.00000", "0.50000", "0.25000"}),
           point_row(2, {"5.00000", "0.00000", "1.00000"})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dims);
    RUNCTL.IANTYP = c.dims;
    EXPECT_EQ(run(), c.lines);
  }
}

TEST(MomentCurvatureEcho, TablesFollowTheSoilProfileInAWholeRun) {
  test::InputRun run(test::fixture("mphi-2d.inp"));
  ASSERT_EQ(run.status, status::OK) << RUNCTL.ERRDET;
  const std::vector<std::string> echo = test::read_lines(test::run_file(run.dir, 6));
  auto at = [&](const std::string& line) {
    return std::find(echo.begin(), echo.end(), line) - echo.begin();
  };
  const long f = at("     * TABLE F *   SOIL DATA"), j = at(TITLE_J), j1 = at(TITLE_J1),
             j2 = at(TITLE_J2);
  EXPECT_LT(f, j);
  EXPECT_LT(j, j1);
  EXPECT_LT(j1, j2);
  EXPECT_LT(j2, long(echo.size()));
  // SI: the load in kN, the moments in kN-M.
  EXPECT_NE(at("        CURVE  1              AXIAL LOAD     0.100D+03  KN"), long(echo.size()));
  EXPECT_NE(at(b(30) + "  KN- M" + b(13) + "RADIAN/ M"), long(echo.size()));
  EXPECT_NE(at(point_row(2, {"500.000", "0.25000"})), long(echo.size()));
  EXPECT_NE(at(point_row(1, {"0.00000", "0.50000"})), long(echo.size()));  // Table J2
}

}  // namespace
}  // namespace korva
