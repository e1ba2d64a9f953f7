// The equivalent values of nonlinear cross sections (concrete, prestressed,
// cased and steel piles), derived from their geometry and materials, and the
// section table that takes them.
//
// Expected values are hand calculations from the closed forms of each shape
// (written out in each row's comment), in internal units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/sectab.h"
#include "common/sections.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"
#include "testutil.h"

namespace korva {
namespace {

class EquivalentSection : public ::testing::Test {
 protected:
  // A nonlinear cross section of the given type; returns its number.
  static int add_section(int type) {
    const int c = ++XSECIN.NXSEC;
    XSECIN.XSKIND(c) = 1;
    XSECIN.XNTYP(c) = type;
    return c;
  }

  // Adds a first-family moment-curvature curve of cross section i, axis a.
  static void add_curve(int i, int a, double load, const std::vector<std::pair<double, double>>& points) {
    CRVSETS_T& C = CRVSETS;
    C.NSCS1 = std::max(C.NSCS1, i);
    const int c = ++C.SC1NCRV(i, a);
    C.SC1H1(i, a, c) = load;
    C.SC1NPT(i, a, c) = int32_t(points.size());
    for (int k = 1; k <= int(points.size()); ++k) {
      C.SC1A(i, a, c, k) = points[std::size_t(k - 1)].first;
      C.SC1B(i, a, c, k) = points[std::size_t(k - 1)].second;
    }
  }

  test::RunTables tables_;
};

// The value v within a relative 1e-6 of the hand value.
void near(double v, double hand, const char* what) {
  EXPECT_NEAR(v, hand, 1.0e-6 * std::fabs(hand) + 1.0e-12) << what;
}

struct Hand {
  double diameter, area, perimeter, iz, iy, gj, modulus;
};

void expect_values(const CrossSectionValues& v, const Hand& h) {
  near(v.diameter, h.diameter, "diameter");
  near(v.area, h.area, "area");
  near(v.perimeter, h.perimeter, "perimeter");
  near(v.iz, h.iz, "Iz");
  near(v.iy, h.iy, "Iy");
  near(v.gj, h.gj, "GJ");
  near(v.modulus, h.modulus, "modulus");
}

constexpr int ENGLISH = 1, SI = 2;

TEST_F(EquivalentSection, GrossSectionOfEachShape) {
  struct Case {
    const char* what;
    int units;
    int type;
    void (*fill)(int c);
    Hand hand;
  };
  const std::vector<Case> cases = {
      // Ec = 4700 sqrt(28) MPa = 2.4870062e7 kPa; A = pi 0.9^2 / 4, P = pi 0.9,
      // I = pi 0.9^4 / 64 = 0.032206233, GJ = Ec / 2.4 x pi 0.9^4 / 32.
      {"round concrete shaft, 0.9 m, fc 28 MPa", SI, 2,
       [](int c) { XSECIN.XNDIM(c, 3) = 0.9; XSECIN.XNMAT(c, 2) = 28000.0; },
       {0.9, 0.63617251, 2.8274334, 0.032206233, 0.032206233, 667475.86, 2.4870062e7}},
      // Width 0.3 along z, depth 0.5 along y: Iz = 0.3 x 0.5^3 / 12, Iy = 0.5 x
      // 0.3^3 / 12; J = 0.5 x 0.3^3 (1/3 - 0.21 x 0.6 (1 - 0.6^4 / 12)) =
      // 0.0028173708; Ec = 4700 sqrt(35) MPa; P = 2 (0.3 + 0.5).
      {"rectangular concrete pile 300 x 500 mm", SI, 1,
       [](int c) { XSECIN.XNDIM(c, 1) = 0.3; XSECIN.XNDIM(c, 2) = 0.5; XSECIN.XNMAT(c, 2) = 35000.0; },
       {0.3, 0.15, 1.6, 0.003125, 0.001125, 2.7805575e7 / 2.4 * 0.0028173708, 2.7805575e7}},
      // 18 in square, 0.75 in chamfers: A = 324 - 4 x 0.75^2 / 2 = 322.875;
      // each corner triangle c^4/36 + (c^2/2)(9 - 0.25)^2 = 21.540, I = 18^4/12
      // - 4 x 21.540 = 8661.832; J = 18^4 (1/3 - 0.21 (1 - 1/12)) = 14784.12
      // (chamfers neglected); Ec = 57000 sqrt(6000) = 4415201 psi; P = 72 - 6
      // + 3 sqrt(2).
      {"square prestressed pile 18 in, chamfer 0.75 in, fc 6000 psi", ENGLISH, 5,
       [](int c) { XSECIN.XNDIM(c, 1) = 18.0; XSECIN.XNDIM(c, 5) = 0.75; XSECIN.XNMAT(c, 2) = 6000.0; },
       {18.0, 322.875, 70.242641, 8661.8320, 8661.8320, 4415201.0 / 2.4 * 14784.12, 4415201.0}},
      // Octagon 24 in across the flats with an 11 in void: I = 0.0547379 x
      // 24^4 - pi 11^4 / 64 = 17442.018; A = 2 (sqrt2 - 1) 24^2 - pi 11^2 / 4;
      // J = A8^4 / (4 pi^2 x 2 I8) - pi 11^4 / 32 = 34718.98; side 24 tan(22.5).
      {"octagonal prestressed pile 24 in with an 11 in void, fc 5000 psi", ENGLISH, 6,
       [](int c) { XSECIN.XNDIM(c, 1) = 24.0; XSECIN.XNDIM(c, 4) = 11.0; XSECIN.XNMAT(c, 2) = 5000.0; },
       {24.0, 382.14085, 79.529004, 17442.018, 17442.018, 4030508.65 / 2.4 * 34718.984, 4030508.65}},
      // 24 x 0.5 in pipe: A = pi (24^2 - 23^2) / 4 = 36.913714, I = pi (24^4 -
      // 23^4) / 64 = 2549.3534, GJ = 29e6 / 2.6 x 2 I.
      {"steel pipe pile 24 x 0.5 in", ENGLISH, 7,
       [](int c) { XSECIN.XNDIM(c, 10) = 24.0; XSECIN.XNMAT(c, 1) = 0.5; XSECIN.XNMAT(c, 5) = 29.0e6; },
       {24.0, 36.913714, 75.398224, 2549.3534, 2549.3534, 29.0e6 / 2.6 * 5098.7067, 29.0e6}},
      // H section 14 x 14 in, flanges and web 0.5 in: A = 2 x 14 x 0.5 + 13 x
      // 0.5 = 20.5; Iz = (14 x 14^3 - 13.5 x 13^3) / 12 = 729.708; Iy = (2 x 0.5
      // x 14^3 + 13 x 0.5^3) / 12 = 228.802; J = (2 x 14 x 0.5^3 + 13.5 x
      // 0.5^3) / 3 = 1.7291667; the box perimeter 2 (14 + 14).
      {"steel H pile 14 x 14 in", ENGLISH, 8,
       [](int c) {
         XSECIN.XNDIM(c, 1) = 14.0; XSECIN.XNDIM(c, 2) = 14.0; XSECIN.XNDIM(c, 7) = 0.5;
         XSECIN.XNDIM(c, 6) = 0.5; XSECIN.XNMAT(c, 5) = 29.0e6;
       },
       {14.0, 20.5, 56.0, 729.70833, 228.80208, 29.0e6 / 2.6 * 1.7291667, 29.0e6}},
      // Concrete 1.25 m in a casing 1.25 m x 20 mm (Es 2e8 kPa), fc 30 MPa: Ec
      // = 4700 sqrt(30) MPa = 2.5742960e7 kPa; the disc 1.25 m: A = 1.2271846,
      // I = pi 1.25^4 / 64 = 0.11984225; the ring 1.21 - 1.25 m inside the
      // concrete adds (Es - Ec): A = pi (1.25^2 - 1.21^2) / 4 = 0.0772832, I =
      // pi (1.25^4 - 1.21^4) / 64 = 0.0146191. EA = Ec x 1.2271846 + (Es - Ec)
      // x 0.0772832 = 4.5058503e7, E = EA / 1.2271846 = 3.6716972e7; EI = Ec x
      // 0.11984225 + (Es - Ec) x 0.0146191 = 5632571.7, Iz = EI / E =
      // 0.15340513; GJ = Ec / 2.4 x 2 x 0.11984225 + (2e8 / 2.6 - Ec / 2.4) x
      // 2 x 0.0146191 = 4506385.7.
      {"concrete shaft in a steel casing", SI, 3,
       [](int c) {
         XSECIN.XNDIM(c, 3) = 1.25; XSECIN.XNDIM(c, 8) = 1.25; XSECIN.XNDIM(c, 9) = 0.02;
         XSECIN.XNMAT(c, 2) = 30000.0; XSECIN.XNMAT(c, 3) = 2.0e8;
       },
       {1.25, 1.2271846, 3.9269908, 0.15340513, 0.15340513, 4506385.7, 3.6716972e7}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    XSECIN.NXSEC = 0;
    RUNCTL.IUNITS = k.units;
    RUNCTL.IANTYP = 3;
    const int c = add_section(k.type);
    k.fill(c);
    ASSERT_TRUE(derives_equivalent_values(c));
    expect_values(nonlinear_section_values(c), k.hand);
    // Both ends of the section table's view are the derived values.
    expect_values(cross_section_values(c, 2), k.hand);
  }
}

// A user-defined EI section is a round pile of its external diameter (14 in)
// that bends as its sets say: the rigidity at zero curvature is M / phi of
// the first point off the origin at zero axial load. Set 1: curves at -100
// and 300 (first points 400 / 0.0001 = 4E6 and 800 / 0.0001 = 8E6), at zero
// load 4E6 + 100 x 4E6 / 400 = 5E6; their largest moments 900 and 1300 give
// 900 + 100 x 400 / 400 = 1000. Set 2, one curve: 3000 / 0.0002 = 1.5E7,
// largest moment 3500. The modulus gives the circle's pi D^4 / 64 the first
// axis's rigidity; GJ is the circle's pi D^4 / 32 with G = E / 2.4. An
// elastic section keeps its values as given.
TEST_F(EquivalentSection, UserDefinedEiSectionIsARoundPileOfItsSets) {
  RUNCTL.IUNITS = ENGLISH;
  test::user_moment_curvature_set(1, {{-100.0, {{0.0, 0.0}, {400.0, 1.0e-4}, {900.0, 1.0e-3}}},
                   {300.0, {{0.0, 0.0}, {800.0, 1.0e-4}, {1300.0, 1.0e-3}}}});
  test::user_moment_curvature_set(2, {{0.0, {{3000.0, 2.0e-4}, {3500.0, 1.0e-3}}}});
  const int user = add_section(10);
  XSECIN.XNDIM(user, 3) = 14.0;
  XSECIN.XNFLG(user, 3) = 1;
  const double pi = 3.141592653589793, d4 = 14.0 * 14.0 * 14.0 * 14.0;
  const double i = pi * d4 / 64.0, e = 5.0e6 / i;
  for (const int antyp : {2, 3}) {
    SCOPED_TRACE(antyp);
    RUNCTL.IANTYP = antyp;
    for (const int32_t y_set : {0, 2}) {
      XSECIN.XNFLG(user, 4) = y_set;
      EXPECT_TRUE(derives_equivalent_values(user));
      const CrossSectionValues v = cross_section_values(user, 1);
      near(v.diameter, 14.0, "diameter");
      near(v.area, pi * 49.0, "area");
      near(v.perimeter, 14.0 * pi, "perimeter");
      near(v.modulus, e, "modulus");
      near(v.iz, i, "Iz");
      // The second axis: its own set in 3D, else the first axis's rigidity.
      const bool own = antyp == 3 && y_set == 2;
      near(v.iy * v.modulus, own ? 1.5e7 : 5.0e6, "EIy");
      near(v.gj, e / 2.4 * pi * d4 / 32.0, "GJ");
      near(v.mz, 1000.0, "Mn, first axis");
      near(v.my, antyp == 3 ? (own ? 3500.0 : 1000.0) : 0.0, "Mn, second axis");
    }
  }

  const int elastic = add_section(2);
  XSECIN.XSKIND(elastic) = 0;
  XSECIN.XETOP(elastic, 1) = 24.0;
  EXPECT_FALSE(derives_equivalent_values(elastic));
  EXPECT_EQ(cross_section_values(elastic, 1).diameter, 24.0);
}

// The nominal moment capacity is the largest moment of the curves at zero
// axial load: between the curves at -200 and 300 (largest moments 1000 and
// 1500), 1000 + 200 x 500 / 500 = 1200; all loads above zero take the first
// curve, all below the last; no curves, no capacity. In two dimensions the
// second axis has none.
TEST_F(EquivalentSection, MomentCapacityFromTheCurvesAtZeroAxialLoad) {
  RUNCTL.IUNITS = SI;
  RUNCTL.IANTYP = 3;
  const int c = add_section(2);
  XSECIN.XNDIM(c, 3) = 0.9;
  XSECIN.XNMAT(c, 2) = 28000.0;
  add_curve(c, 1, -200.0, {{0.0, 0.0}, {800.0, 0.001}, {1000.0, 0.01}, {900.0, 0.02}});
  add_curve(c, 1, 300.0, {{0.0, 0.0}, {1500.0, 0.01}});
  add_curve(c, 1, 1000.0, {{0.0, 0.0}, {2000.0, 0.01}});
  add_curve(c, 2, 100.0, {{0.0, 0.0}, {700.0, 0.01}});
  add_curve(c, 2, 400.0, {{0.0, 0.0}, {900.0, 0.01}});
  EXPECT_DOUBLE_EQ(section_moment_capacity(c, 1), 1200.0);
  EXPECT_DOUBLE_EQ(section_moment_capacity(c, 2), 700.0);
  const CrossSectionValues v = nonlinear_section_values(c);
  EXPECT_DOUBLE_EQ(v.mz, 1200.0);
  EXPECT_DOUBLE_EQ(v.my, 700.0);
  EXPECT_EQ(v.vz, 0.0);

  const int below = add_section(2);
  add_curve(below, 1, -500.0, {{0.0, 0.0}, {300.0, 0.01}});
  add_curve(below, 1, -100.0, {{0.0, 0.0}, {-450.0, -0.01}});
  EXPECT_DOUBLE_EQ(section_moment_capacity(below, 1), 450.0);
  EXPECT_EQ(section_moment_capacity(below + 1, 1), 0.0);

  RUNCTL.IANTYP = 2;
  EXPECT_EQ(nonlinear_section_values(c).my, 0.0);
}

// The section table of a property set made of a derived cross section: the
// lookups give its diameter, area, second moments and EI = Ec Ig, and the
// nominal capacity of the curves.
TEST_F(EquivalentSection, SectionTableTakesTheDerivedValues) {
  RUNCTL.IUNITS = SI;
  RUNCTL.IANTYP = 3;
  const int c = add_section(2);
  XSECIN.XNDIM(c, 3) = 0.9;
  XSECIN.XNMAT(c, 2) = 28000.0;
  add_curve(c, 1, 0.0, {{0.0, 0.0}, {500.0, 0.0005}, {900.0, 0.005}});
  add_curve(c, 2, 0.0, {{0.0, 0.0}, {500.0, 0.0005}, {900.0, 0.005}});
  PILPRP.NPPROP = 1;
  PILPRP.PPNSEC(1) = 1;
  PILPRP.PPINC(1) = 10;
  PILPRP.PPLEN(1) = 20.0;
  PILPRP.PPTYPE(1) = 2;
  PILPRP.PPFROM(1, 1) = 0.0;
  PILPRP.PPTO(1, 1) = 20.0;
  PILPRP.PPXSEC(1, 1) = c;
  test::TempDir dir;
  ASSERT_EQ(open_unit(unit::ECHO, dir.file("table-e")), 0);
  int32_t status = 0;
  build_section_table(status);
  close_all_units();
  ASSERT_EQ(status, 0);
  const int p = 1, s = 1;
  const double x = 5.0;
  // EI = 2.4870062e7 x 0.032206233 = 800971.03 kN m^2.
  EXPECT_NEAR(PEIZ(p, s, x), 800971.03, 0.01);
  EXPECT_NEAR(PEIY(p, s, x), 800971.03, 0.01);
  EXPECT_NEAR(PDIAM(p, s, x), 0.9, 1e-12);
  EXPECT_NEAR(PAREA(p, s, x), 0.63617251, 1e-8);
  EXPECT_NEAR(PGJ(p, s, x), 667475.86, 0.01);
  EXPECT_DOUBLE_EQ(PMNZ(p, s, x), 900.0);
  EXPECT_DOUBLE_EQ(PMN(p, s, x), std::sqrt(2.0) * 900.0);
  EXPECT_EQ(PNOSTR(p, s, x), 1);
}

}  // namespace
}  // namespace korva
