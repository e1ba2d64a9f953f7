// The flexible cap through the whole run: a very stiff cap carries its load
// to the piles as the rigid cap does, a thin cap dishes, the write-only mode
// keeps one model per case, and a plate model that cannot be used ends the
// run with an error status and a message.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "common/filenames.h"
#include "common/status.h"
#include "plate/platemodel.h"
#include "testutil.h"

namespace korva {
namespace {

struct Group {
  int n = 2;              // n x n piles
  double spacing = 6.0;   // ft
  double spacing_z = 0.0; // ft, across Z (0: as along Y)
  int factors = 0;        // group reduction factors (control item 8)
  double cap = 10.0;      // cap length and width, ft
  double thick = 3.0;     // ft
  int flex = 0;           // flexible-cap option
  int mesh = 2;           // elements along each side
  double E = 3.6e9, nu = 0.2;
  std::string centre = "0.0 0.0";  // of the mesh, along Y and Z, ft
  double y = 0.0, z = 0.0;         // of the group's middle, ft
  std::string load = " 100000.0 10000.0 0.0 0.0 250000.0 0.0 0.0 0.0 0.0";
};

// The one-pile fixture with the control item of the flexible cap, the cap,
// one load case and an n x n group of fixed-head piles in place of its own.
std::string input(const Group& g) {
  std::string t = test::fixture("minimal-3d.inp");
  const auto replace_line = [&](const std::string& from, const std::string& to) {
    const auto at = t.find(from);
    t.replace(at, from.size(), to);
  };
  replace_line(" 1 3 0 0 0 0 0 1 0",
               " 1 3 0 " + std::to_string(g.flex) + " 0 0 0 " + std::to_string(g.factors) + " 0");
  std::ostringstream cap;
  cap << " " << g.cap << " " << g.cap << " " << g.thick << " 0.0 0.0 0";
  if (g.flex > 0) cap << "\n " << g.centre << " " << g.mesh << " " << g.mesh << " " << g.E << " " << g.nu;
  replace_line(" 10.0 10.0 3.0 0.0 0.0 0", cap.str());
  replace_line(" 0.00001 0.00001 0.1 0.001\nLATERAL", " 0.00001 0.00001 0.5 0.01\nLATERAL");
  replace_line(" 0.0 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0", g.load);
  std::ostringstream piles;
  piles << "PILE ARRANGEMENT\n " << g.n * g.n << "\n";
  for (int i = 0; i < g.n; ++i)
    for (int j = 0; j < g.n; ++j) {
      const double across = g.spacing_z > 0.0 ? g.spacing_z : g.spacing;
      const double y = g.y + (i - (g.n - 1) / 2.0) * g.spacing, z = g.z + (j - (g.n - 1) / 2.0) * across;
      piles << " 2 2 1 0 0 0 0 0 1 1\n 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n 0.0 " << y << " " << z
            << " 0.0 90.0 0.0 0.0\n";
    }
  const auto from = t.find("PILE ARRANGEMENT\n"), to = t.find("PILE PROPERTIES\n");
  return t.substr(0, from) + piles.str() + t.substr(to);
}

std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  std::string w;
  while (in >> w) v.push_back(std::stod(w));
  return v;
}

// Pile-head displacements and forces in structure axes, pile by pile.
struct Piles {
  std::vector<std::vector<double>> disp, force;
};

// The resultant on the cap of the piles' forces (structure axes) whose heads
// stand at Y[p], Z[p] on the plane of the cap origin: the forces, then their
// moments plus the moments of the forces about the origin, r x f with r =
// (0, Y, Z); and the sums of the magnitudes of the forces and of the moments.
struct CapResultant {
  double sum[6] = {};
  double forces = 0.0, moments = 0.0;
};

CapResultant resultant_about_origin(const std::vector<std::vector<double>>& force, const double* Y,
                                    const double* Z) {
  CapResultant r;
  for (std::size_t p = 0; p < force.size(); ++p) {
    const auto& f = force[p];
    for (int k = 0; k < 6; ++k) r.sum[k] += f[std::size_t(k)];
    r.sum[3] += Y[p] * f[2] - Z[p] * f[1];
    r.sum[4] += Z[p] * f[0];
    r.sum[5] += -Y[p] * f[0];
    r.forces += std::hypot(f[0], f[1], f[2]);
    r.moments += std::hypot(f[3], f[4], f[5]);
  }
  return r;
}

// Rigid cap: the rows after the structure-axis headings of TABLE M (the
// pile-axis headings have a lower-case x).
Piles rigid_piles(const test::InputRun& run) {
  Piles p;
  const auto lines = test::read_lines(test::run_file(run.dir, 7));
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    if (lines[k].find("DISP. X,IN") != std::string::npos) p.disp.push_back(numbers(lines[k + 1]));
    if (lines[k].find("FOR. X,") != std::string::npos) p.force.push_back(numbers(lines[k + 1]));
  }
  return p;
}

// Flexible cap: the final pile evaluation on the plate trace, the force
// being that of the pile on the cap.
Piles flexible_piles(const test::TempDir& dir) {
  Piles p;
  const auto lines = test::read_lines(dir.file("fort.9"));
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    if (lines[k + 1].rfind("FFF", 0) != 0) continue;
    p.disp.push_back(numbers(lines[k].substr(3)));
    p.force.push_back(numbers(lines[k + 1].substr(3)));
  }
  return p;
}
Piles flexible_piles(const test::InputRun& run) { return flexible_piles(run.dir); }

// Values of node `node` of the last step of the plate results file.
std::vector<double> plate_node(const test::InputRun& run, int node) {
  const auto lines = test::read_lines(run.dir.file("flexcap-case1.res"));
  std::vector<double> last;
  for (const auto& l : lines) {
    const auto v = numbers(l.rfind("STEP", 0) == 0 || l.find('_') != std::string::npos ? "" : l);
    if (v.size() == 15 && int(v[0]) == node) last = v;
  }
  return last;
}

void expect_close(double flex, double rigid, double scale, const char* what) {
  EXPECT_NEAR(flex, rigid, 0.02 * scale) << what;
}

TEST(FlexibleCap, VeryStiffCapCarriesTheLoadAsTheRigidCap) {
  for (int n : {2, 3}) {
    SCOPED_TRACE(n);
    Group g;
    g.n = n;
    g.spacing = n == 2 ? 6.0 : 3.5;
    const test::InputRun rigid(input(g));
    ASSERT_EQ(rigid.status, 0);
    g.flex = 1;
    const test::InputRun flex(input(g));
    ASSERT_EQ(flex.status, 0);
    EXPECT_EQ(test::read_lines(test::run_file(flex.dir, 11)).back(), "    1 ANALYSIS COMPLETED");

    const Piles r = rigid_piles(rigid), f = flexible_piles(flex);
    ASSERT_EQ(int(r.disp.size()), n * n);
    ASSERT_EQ(int(f.disp.size()), n * n);
    // Scales: the largest vertical and lateral values of the group.
    double dv = 0, dl = 0, fv = 0, fl = 0;
    for (int p = 0; p < n * n; ++p) {
      dv = std::max(dv, std::fabs(r.disp[p][0]));
      dl = std::max(dl, std::fabs(r.disp[p][1]));
      fv = std::max(fv, std::fabs(r.force[p][0]));
      fl = std::max(fl, std::fabs(r.force[p][1]));
    }
    for (int p = 0; p < n * n; ++p) {
      SCOPED_TRACE(p + 1);
      expect_close(f.disp[p][0], r.disp[p][0], dv, "vertical displacement");
      expect_close(f.disp[p][1], r.disp[p][1], dl, "lateral displacement");
      expect_close(f.disp[p][2], r.disp[p][2], dl, "lateral displacement Z");
      // The rigid-cap table prints the reaction on the pile, the trace the
      // force of the pile on the cap.
      expect_close(-f.force[p][0], r.force[p][0], fv, "axial force");
      expect_close(-f.force[p][1], r.force[p][1], fl, "lateral force");
    }
    // The cap displacement at the origin: the plate's centre node
    // (UZ points up, the group's vertical X down).
    const auto lines = test::read_lines(test::run_file(rigid.dir, 7));
    std::vector<double> origin;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k)
      if (lines[k].find("VERTICAL ,IN") != std::string::npos) origin = numbers(lines[k + 1]);
    ASSERT_EQ(origin.size(), 3u);
    const auto centre = plate_node(flex, g.mesh / 2 * (3 * g.mesh + 2) + g.mesh + 1);
    ASSERT_EQ(centre.size(), 15u);
    EXPECT_NEAR(-centre[3], origin[0], 0.02 * std::fabs(origin[0]));
    EXPECT_NEAR(centre[1], origin[1], 0.02 * std::fabs(origin[1]));
  }
}

// The SI groups of tests/data (nine fixed-head pipe piles at 1.5 m under a
// 4 x 4 m cap) with the flexible cap of option `flex` (0: the rigid cap),
// a mesh x mesh plate of Young's modulus E and thickness t, the load
// record `load` (FX, FY, MZ, FZ, MY, MX at the origin; empty: the
// fixture's) and, with `one_pile`, only the centre pile.
struct SiCap {
  std::string fixture = "flexcap-nine-piles-si.inp";
  int flex = 0, mesh = 4;
  double E = 3.0e7, t = 1.5;
  std::string load;
  bool one_pile = false;
};

std::string si_input(const SiCap& c) {
  std::string t = test::fixture(c.fixture);
  const auto replace = [&](const std::string& from, const std::string& to) {
    const auto at = t.find(from);
    if (at != std::string::npos) t.replace(at, from.size(), to);
  };
  replace(" 2 3 0 0 0 0 ", " 2 3 0 " + std::to_string(c.flex) + " 0 0 ");
  std::ostringstream cap;
  cap << "\n 4.0 4.0 " << c.t << " 0.0 0.0 0";
  if (c.flex > 0) cap << "\n 0.0 0.0 " << c.mesh << " " << c.mesh << " " << c.E << " 0.2";
  const auto at = t.find("\n 4.0 4.0 ");
  t.replace(at, t.find('\n', at + 1) - at, cap.str());
  if (!c.load.empty()) {
    const auto end = t.find("     FX (down)"), begin = t.rfind('\n', end) + 1;
    t.replace(begin, end - begin, c.load);
  }
  if (c.one_pile) {
    const auto from = t.find(" 9\n", t.find("PILE ARRANGEMENT")), to = t.find("PILE PROPERTIES");
    t.replace(from, to - from,
              " 1\n 2 2 1 0 0 0 0 0 1 1\n 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n 0.0 0.0 0.0 0.0 90.0 0.0 0.0\n");
  }
  return t;
}

// Every pile's six forces of `b`, times `sign`, against those of `a`, to
// `share` of the largest force and of the largest moment of `a`.
void expect_forces_match(const Piles& a, const Piles& b, double sign, double share) {
  ASSERT_EQ(a.force.size(), b.force.size());
  double F = 0.0, M = 0.0;
  for (const auto& p : a.force) {
    ASSERT_EQ(p.size(), 6u);
    for (int k = 0; k < 3; ++k) F = std::max(F, std::fabs(p[std::size_t(k)]));
    for (int k = 3; k < 6; ++k) M = std::max(M, std::fabs(p[std::size_t(k)]));
  }
  for (std::size_t p = 0; p < a.force.size(); ++p)
    for (std::size_t k = 0; k < 6; ++k)
      EXPECT_NEAR(sign * b.force[p][k], a.force[p][k], share * (k < 3 ? F : M))
          << "pile " << p + 1 << ", component " << k + 1;
}

// Every pile's six forces of the flexible cap against the rigid cap's (the
// rigid cap's table prints the reaction on the pile, the trace the force of
// the pile on the cap).
void expect_forces_close(const Piles& rigid, const Piles& flex, double share) {
  expect_forces_match(rigid, flex, -1.0, share);
}

// The case solved with the rigid cap and then with the flexible cap of
// Young's modulus E, each to its full load; the plate's log with them.
struct RigidAndFlexible {
  Piles rigid, flex;
  std::vector<std::string> log;
};

RigidAndFlexible rigid_and_flexible(SiCap c, double E) {
  RigidAndFlexible out;
  const test::InputRun rigid(si_input(c));
  EXPECT_EQ(rigid.status, 0);
  c.flex = 1;
  c.E = E;
  const test::InputRun flex(si_input(c));
  EXPECT_EQ(flex.status, 0) << flex.end_message().front();
  EXPECT_EQ(test::read_lines(test::run_file(flex.dir, 11)).back(), "    1 ANALYSIS COMPLETED");
  out.rigid = rigid_piles(rigid);
  out.flex = flexible_piles(flex);
  out.log = test::read_lines(flex.dir.file("flexcap-case1.log"));
  return out;
}

// Piles whose sections reach past the plate's edge (two rows at Y = -4.5
// and 4.5 ft under the 10 ft cap, 24-in piles: 6 in past each edge) under
// 40 kips along Z, parallel to those edges, on a very stiff plate. A
// translation gives them no twist, so by symmetry and statics each carries
// 10 kips along Z and no torque, as under the rigid cap, and the forces of
// the piles on the cap balance the load.
TEST(FlexibleCap, PilesPastThePlatesEdgeCarryTheirShareWithoutTwist) {
  Group g;
  g.spacing = 9.0;
  g.spacing_z = 4.0;
  g.mesh = 4;
  g.E = 3.6e11;
  g.load = " 0.0 0.0 0.0 40000.0 0.0 0.0 0.0 0.0 0.0";
  const test::InputRun rigid(input(g));
  ASSERT_EQ(rigid.status, 0);
  g.flex = 1;
  const test::InputRun flex(input(g));
  ASSERT_EQ(flex.status, 0);
  EXPECT_EQ(test::read_lines(test::run_file(flex.dir, 11)).back(), "    1 ANALYSIS COMPLETED");
  const Piles r = rigid_piles(rigid), f = flexible_piles(flex);
  ASSERT_EQ(f.force.size(), 4u);
  double sum[3] = {};
  for (std::size_t p = 0; p < 4; ++p) {
    SCOPED_TRACE(p + 1);
    // The force of the pile on the cap: 10 kips against the load.
    EXPECT_NEAR(f.force[p][2], -10000.0, 100.0);
    // No torque: below 1 % of 10 kips times the pile's 12-in radius.
    EXPECT_LT(std::fabs(f.force[p][3]), 1200.0);
    for (int k = 0; k < 3; ++k) sum[k] += f.force[p][std::size_t(k)];
  }
  EXPECT_NEAR(sum[0], 0.0, 40.0);
  EXPECT_NEAR(sum[1], 0.0, 40.0);
  EXPECT_NEAR(sum[2], -40000.0, 40.0);
  expect_forces_close(r, f, 0.01);
}

// A flexible-cap case takes the group reduction factors of its own load:
// the second of two cases gives the pile forces it gives alone, and the
// results file says what the factors follow. A 2 x 2 group of 24-in piles
// at 6 ft (3 diameters, where leading, trailing and side-by-side piles get
// different factors) under a very stiff plate.
TEST(FlexibleCap, ACaseTakesTheGroupFactorsOfItsOwnLoad) {
  Group g;
  g.flex = 1;
  g.factors = 1;
  g.E = 3.6e11;
  const std::string first = " 0.0 15000.0 0.0 -8000.0 0.0 0.0 0.0 0.0 0.0";
  const std::string second = " 0.0 -6000.0 0.0 15000.0 0.0 0.0 0.0 0.0 0.0";
  g.load = second;
  const std::string alone_text = input(g);
  // The case block, repeated with the first load before it.
  const auto from = alone_text.find(" 0 0 0 1 0 100 100\n"), to = alone_text.find("LOAD COMBINATIONS");
  const std::string block = alone_text.substr(from, to - from);
  std::string pair_text = alone_text;
  pair_text.replace(from, to - from, test::replaced(block, second, first) + block);
  pair_text = test::replaced(pair_text, "LOAD CASES\n 1 0 0 0 0", "LOAD CASES\n 2 0 0 0 0");

  const test::InputRun pair(pair_text), alone(alone_text);
  ASSERT_EQ(pair.status, 0);
  ASSERT_EQ(alone.status, 0);
  const Piles both = flexible_piles(pair), one = flexible_piles(alone);
  ASSERT_EQ(both.force.size(), 8u);
  ASSERT_EQ(one.force.size(), 4u);
  double F = 0.0, M = 0.0;
  for (const auto& p : one.force) {
    for (int k = 0; k < 3; ++k) F = std::max(F, std::fabs(p[std::size_t(k)]));
    for (int k = 3; k < 6; ++k) M = std::max(M, std::fabs(p[std::size_t(k)]));
  }
  for (std::size_t p = 0; p < 4; ++p)
    for (std::size_t k = 0; k < 6; ++k)
      EXPECT_NEAR(both.force[4 + p][k], one.force[p][k], 0.005 * (k < 3 ? F : M))
          << "pile " << p + 1 << ", component " << k + 1;
  const auto results = test::read_lines(test::run_file(pair.dir, 7));
  EXPECT_EQ(std::count(results.begin(), results.end(),
                       "       ESTIMATED USING MOVEMENT IN THE DIRECTION OF THE APPLIED LOAD"),
            2);
  EXPECT_EQ(std::count(results.begin(), results.end(),
                       "       (THE FLEXIBLE CAP'S CASE TAKES THE FACTORS OF ITS OWN LOAD)"),
            2);
}

// Torsion of the cap reaches the piles: a very stiff cap under all six
// components, and one pile alone under a cap, give every pile the forces
// and the twisting moment of the rigid cap. The torsion of 60 kN-m is
// carried by the heads' torsion (about 0.3 kN-m a pile) and by lateral
// forces whose moments about the centre balance the rest.
TEST(FlexibleCap, TorsionOfAVeryStiffCapReachesThePiles) {
  struct Case {
    bool one_pile;
    const char* load;
  };
  for (const Case& k : {Case{false, " 900.0 10.0 10.0 5.0 10.0 60.0 0.0 0.0 0.0"},
                        Case{true, " 100.0 10.0 10.0 5.0 10.0 6.0 0.0 0.0 0.0"}}) {
    SCOPED_TRACE(k.one_pile ? "one pile" : "nine piles");
    SiCap c;
    c.load = k.load;
    c.one_pile = k.one_pile;
    const RigidAndFlexible run = rigid_and_flexible(c, 3.0e11);
    const Piles &r = run.rigid, &f = run.flex;
    ASSERT_EQ(r.force.size(), k.one_pile ? 1u : 9u);
    expect_forces_close(r, f, 0.02);
    // Each head's twisting moment on its own: 2 % of the rigid cap's.
    for (std::size_t p = 0; p < r.force.size(); ++p)
      EXPECT_NEAR(-f.force[p][3], r.force[p][3], 0.02 * std::fabs(r.force[p][3])) << "pile " << p + 1;
  }
}

// Four fixed-head pipes at (+-1.5, +-1.5) m under a 4 x 4 x 0.5 m cap, a
// torque of 60 kN-m about the vertical alone, the piles solved to 1E-5 m.
// Near its full load the plate's Newton iteration cycles between two states
// on the rounding of the pile forces (a correction half taken back, then
// the other half again). A plate far stiffer than its piles (E 3E10 and
// 3E13 kPa) still reaches the whole load as the rigid cap does: by
// symmetry each pile carries a quarter of the torque, and the forces of the
// piles on the cap balance it, sum over the piles of MX + Y FZ - Z FY = -60
// kN-m, to the 0.5 % that the balance of the accepted state leaves; each
// pile's forces are the rigid cap's to 2 % of the largest.
TEST(FlexibleCap, AStiffPlateUnderATorqueReachesTheWholeLoad) {
  const std::string rigid_text = test::fixture("flexcap-stiff-torque-si.inp");
  const test::InputRun rigid(rigid_text);
  ASSERT_EQ(rigid.status, 0);
  const Piles r = rigid_piles(rigid);
  ASSERT_EQ(r.force.size(), 4u);
  const double at[4][2] = {{-1.5, -1.5}, {-1.5, 1.5}, {1.5, -1.5}, {1.5, 1.5}};
  for (const char* E : {"3e+10", "3e+13"}) {
    SCOPED_TRACE(std::string("E ") + E);
    std::string t = rigid_text;
    t.replace(t.find(" 2 3 0 0 0"), 10, " 2 3 0 1 0");
    const std::string cap = " 4 4 0.5 0.0 0.0 0\n";
    t.insert(t.find(cap) + cap.size(), std::string(" 0 0 8 8 ") + E + " 0.2\n");
    const test::InputRun flex(t);
    ASSERT_EQ(flex.status, 0) << flex.end_message().front();
    EXPECT_EQ(test::read_lines(test::run_file(flex.dir, 11)).back(), "    1 ANALYSIS COMPLETED");
    const Piles f = flexible_piles(flex);
    ASSERT_EQ(f.force.size(), 4u);
    double torque = 0.0;
    for (std::size_t p = 0; p < 4; ++p) {
      const auto& F = f.force[p];
      const double own = F[3] + at[p][0] * F[2] - at[p][1] * F[1];
      EXPECT_NEAR(own, -15.0, 0.005 * 15.0) << "pile " << p + 1;
      torque += own;
    }
    EXPECT_NEAR(torque, -60.0, 0.005 * 60.0);
    expect_forces_close(r, f, 0.02);
  }
}

// The twist of a pile follows the cap's mean in-plane rotation over the
// pile's section, so the share of the torsion that the piles' heads carry
// does not drift as the mesh is refined. Fixture: a 4 x 4 m concrete cap
// (E 3.0E+07 kPa, G = E / 2.4 = 1.25E+07 kPa) on nine fixed-head 324 mm
// pipes at 1.5 m with a linear torque curve of 1.0E+05 kN-m/rad each,
// 400 kN down, 40 kN along Y and 60 kN-m of torsion at the origin, in one
// load step. The
// reference is the same input solved with the rigid cap. A rigid disc of
// radius r0 = 0.162 m in a plate of thickness t turns T / (4 pi G t r0²)
// relative to the plate around it: 1/(4 pi 1.25E7 0.5 0.0262) = 4.9E-7 rad
// per kN-m for t = 0.5 m; against the pile's 1.0E-05 rad per kN-m that is
// 5 %, and the plate itself turns somewhat more than the rigid cap; so the
// flexible cap's sum lies within 8 % of the rigid cap's at every mesh, and
// the sums of meshes 16 and 32 agree to 2 % (a point coupling loses a
// third of the sum between meshes 8 and 32). A very stiff plate gives
// every pile the rigid cap's six forces.
TEST(FlexibleCap, TorsionOfTheHeadsStaysPutAsTheMeshIsRefined) {
  SiCap c;
  c.fixture = "flexcap-torsion-si.inp";
  const auto twist_sum = [](const Piles& p, double sign) {
    double sum = 0.0;
    for (const auto& f : p.force) sum += sign * f[3];
    return sum;
  };
  for (double t : {0.5, 1.0}) {
    SCOPED_TRACE("thickness " + std::to_string(t));
    c.t = t;
    c.flex = 0;
    const test::InputRun rigid(si_input(c));
    ASSERT_EQ(rigid.status, 0);
    const Piles r = rigid_piles(rigid);
    ASSERT_EQ(r.force.size(), 9u);
    const double reference = twist_sum(r, 1.0);
    // Most of the torsion goes through the heads (4 kN-m a pile).
    EXPECT_GT(reference, 30.0);
    std::vector<double> sums;
    c.flex = 1;
    for (int mesh : {8, 16, 32}) {
      SCOPED_TRACE("mesh " + std::to_string(mesh));
      c.mesh = mesh;
      const test::InputRun flex(si_input(c));
      ASSERT_EQ(flex.status, 0);
      EXPECT_EQ(test::read_lines(test::run_file(flex.dir, 11)).back(), "    1 ANALYSIS COMPLETED");
      const Piles f = flexible_piles(flex);
      ASSERT_EQ(f.force.size(), 9u);
      sums.push_back(twist_sum(f, -1.0));
      EXPECT_NEAR(sums.back(), reference, 0.08 * reference);
    }
    EXPECT_NEAR(sums[2], sums[1], 0.02 * sums[1]);
  }
  c.t = 0.5;
  c.mesh = 16;
  c.flex = 0;
  const RigidAndFlexible stiff = rigid_and_flexible(c, 3.0e11);
  expect_forces_close(stiff.rigid, stiff.flex, 0.001);
  for (std::size_t p = 0; p < stiff.rigid.force.size(); ++p)
    for (std::size_t k = 0; k < 6; ++k)
      EXPECT_NEAR(-stiff.flex.force[p][k], stiff.rigid.force[p][k], 0.001 * std::fabs(stiff.rigid.force[p][k]) + 1e-3)
          << "pile " << p + 1 << ", component " << k + 1;
}

// Fixed heads under nearly rigid caps converge under a vertical load: the
// cap's rotations are rounding, and so are their changes. Their pile forces
// are the rigid cap's to 5 %.
TEST(FlexibleCap, NearlyRigidCapsOnFixedHeadsConverge) {
  struct Case {
    const char* fixture;
    double t, E;
  };
  for (const Case& k : {Case{"flexcap-nine-piles-si.inp", 0.5, 3.0e11},
                        Case{"flexcap-nine-small-piles-si.inp", 1.5, 3.0e7}}) {
    SCOPED_TRACE(std::string(k.fixture) + ", thickness " + std::to_string(k.t));
    SiCap c;
    c.fixture = k.fixture;
    c.t = k.t;
    const RigidAndFlexible run = rigid_and_flexible(c, k.E);
    // Ten steps of a few iterations each.
    EXPECT_LT(std::count_if(run.log.begin(), run.log.end(),
                            [](const std::string& l) { return l.rfind("ITER", 0) == 0; }),
              60);
    const Piles &r = run.rigid, &f = run.flex;
    ASSERT_EQ(r.force.size(), 9u);
    ASSERT_EQ(f.force.size(), 9u);
    double F = 0.0;
    for (const auto& p : r.force) F = std::max(F, std::fabs(p[0]));
    for (std::size_t p = 0; p < 9; ++p)
      for (std::size_t j = 0; j < 3; ++j)
        EXPECT_NEAR(-f.force[p][j], r.force[p][j], 0.05 * F) << "pile " << p + 1;
  }
}

TEST(FlexibleCap, ThinCapDishesUnderItsCentralLoad) {
  Group g;
  g.flex = 1;
  g.spacing = 8.0;
  g.thick = 0.5;
  g.E = 3.6e6;
  g.mesh = 4;
  g.load = " 100000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
  const test::InputRun flex(input(g));
  ASSERT_EQ(flex.status, 0);
  const Piles f = flexible_piles(flex);
  const auto centre = plate_node(flex, g.mesh / 2 * (3 * g.mesh + 2) + g.mesh + 1);
  ASSERT_EQ(centre.size(), 15u);
  ASSERT_EQ(f.disp.size(), 4u);
  // The plate bends between the piles: its centre settles more than the
  // pile heads by more than 2 % of their settlement (a very stiff cap of
  // the same group settles evenly, as the test above shows).
  for (const auto& d : f.disp) EXPECT_GT(-centre[3], 1.02 * d[0]);
}

// Write-only mode: every case keeps its own model, the mesh and its node
// lists as laid down, and the torsion carried by eight tangential forces
// inside the cap whose moment is the torsion.
TEST(FlexibleCap, WriteOnlyKeepsTheModelOfEveryCase) {
  Group g;
  g.flex = 2;
  g.mesh = 1;
  g.n = 1;
  g.load = " 100000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
  std::string t = input(g);
  // A second case: the same load with a torsion of 1.0E+05 lb-in about X.
  const auto from = t.find("LATERAL LOAD AT THE CAP"), to = t.find("LOAD COMBINATIONS");
  std::string second = " 0 0 0 1 0 100 100\n 0.00001 0.00001 0.5 0.01\n" + t.substr(from, to - from);
  second.replace(second.find(g.load), g.load.size(), " 100000.0 0.0 0.0 0.0 0.0 1.0e5 0.0 0.0 0.0");
  t.insert(to, second);
  t.replace(t.find("LOAD CASES\n 1 0 0 0 0"), 21, "LOAD CASES\n 2 0 0 0 0");
  const test::InputRun run(t);
  ASSERT_EQ(run.status, 0) << run.end_message().front();
  // Nothing was analysed: each case's status line says that its model was
  // written, its code 9 in columns 1-6 as on every status line of code 9 or
  // 10, and no report file has a line of the case's plate.
  const auto stat = test::read_lines(test::run_file(run.dir, 11));
  EXPECT_EQ(std::count(stat.begin(), stat.end(), "     9 PLATE MODEL WRITTEN, NOT ANALYZED"), 2);
  EXPECT_EQ(std::count(stat.begin(), stat.end(), "    1 ANALYSIS COMPLETED"), 0);
  EXPECT_EQ(test::read_file(test::run_file(run.dir, 7)).find("PLATE"), std::string::npos);

  const auto one = test::read_lines(run.dir.file("flexcap-case1.dat"));
  ASSERT_EQ(one.size(), 3u + 1u + 8u + 1u + 1u + 1u);
  EXPECT_EQ(one[0], " TEST OF KORVA5_FC");
  EXPECT_EQ(numbers(one[1]), (std::vector<double>{8, 1, 1, 8, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1}));
  EXPECT_EQ(numbers(one[3]), (std::vector<double>{1, 1, 1, 6, 8, 3, 1, 7, 5, 2, 4}));
  // The 10 x 10 ft cap in inches: rows at y = 60, 0, -60.
  EXPECT_EQ(numbers(one[4]), (std::vector<double>{1, 1, -60, 60}));
  EXPECT_EQ(numbers(one[8]), (std::vector<double>{5, 5, 60, 0}));
  EXPECT_EQ(numbers(one[11]), (std::vector<double>{8, 8, 60, -60}));
  // The vertical load acts across the plate (its normal points up).
  EXPECT_EQ(numbers(one[13]), (std::vector<double>{0, 0, 0, 0, -100000, 0, 0, 0}));

  const auto two = test::read_lines(run.dir.file("flexcap-case2.dat"));
  ASSERT_EQ(two.size(), one.size() + 8u);
  EXPECT_EQ(numbers(two[1])[10], 9);
  double moment = 0.0;
  for (std::size_t k = 14; k < 22; ++k) {
    const auto v = numbers(two[k]);
    EXPECT_LT(std::hypot(v[0], v[1]), 60.0);
    moment += v[0] * v[3] - v[1] * v[2];
  }
  EXPECT_NEAR(moment, -1.0e5, 1.0);
  EXPECT_TRUE(test::read_lines(run.dir.file("flexcap-case2.key")).size() > 10u);
  EXPECT_EQ(test::read_lines(run.dir.file("kslab.dat"))[1], test::pad("flexcap-case2.dat", 75));
}

// Under the flexible cap's heading the results and summary files say where
// the plate's results are; the trace heads the piles' lines with their
// columns, axes and units, and the plate report pairs its axes with the
// group's.
TEST(FlexibleCap, TheReportsSayWhereThePlateResultsAre) {
  Group g;
  g.flex = 1;
  const test::InputRun run(input(g));
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> where = {
      "     * TABLE I *   COMPUTATION ON INDIVIDUAL PILE",
      "",
      "     PLATE MODEL WRITTEN TO flexcap-case1.dat",
      "     PLATE RESULTS IN flexcap-case1.rep (REPORT), flexcap-case1.res (STEP BLOCKS) AND flexcap-case1.log (STEPS)",
      "     FORCES OF THE PILES ON THE CAP IN fort.9 (LINES FFF, STRUCTURE AXES)"};
  for (int record : {7, 8}) {
    const auto lines = test::read_lines(test::run_file(run.dir, record));
    const auto at = std::search(lines.begin(), lines.end(), where.begin(), where.end());
    EXPECT_NE(at, lines.end()) << "record " << record;
  }
  const auto trace = test::read_lines(run.dir.file("fort.9"));
  for (const char* heading :
       {" DDD  THE PLATE AT THE PILE'S POINT: UX, UY, UZ (IN), ROTX, ROTY (RAD),",
        "      MEAN IN-PLANE ROTATION OVER THE PILE'S SECTION (RAD)",
        " DD2  THE PILE HEAD IN STRUCTURE AXES (X VERTICAL, DOWN): ALONG X, Y, Z (IN), ABOUT X, Y, Z (RAD)",
        " FFF  THE FORCE OF THE PILE ON THE CAP IN STRUCTURE AXES: ALONG X, Y, Z (LBS), ABOUT X, Y, Z (LBS-IN)"})
    EXPECT_NE(std::find(trace.begin(), trace.end(), heading), trace.end()) << heading;
  const auto rep = test::read_lines(run.dir.file("flexcap-case1.rep"));
  EXPECT_NE(std::find(rep.begin(), rep.end(),
                      " PLATE AXES IN THE PILE GROUP: X = GROUP Y, Y = GROUP -Z, Z (UP) = GROUP -X; XZ-ROT. "
                      "TURNS ABOUT GROUP Z, YZ-ROT. ABOUT GROUP Y"),
            rep.end());
}

// Runs of inputs one after another in one working directory.
struct Workdir {
  test::TempDir dir;
  // Runs the input data file `base`.inp as it stands.
  // `names` replaces single records of Names.dat: {record, name}.
  int32_t run(const std::string& base = "run", std::vector<std::pair<int, std::string>> names = {}) {
    test::write_names_dat(dir, base, std::move(names));
    test::InDirectory here(dir);
    return IKORVA();
  }
  int32_t run(const std::string& text, const std::string& base,
              std::vector<std::pair<int, std::string>> names = {}) {
    test::write_file(test::run_file(dir, 5, base), text);
    return run(base, std::move(names));
  }
  // The runtime file holds the text.
  bool says(const std::string& text, const std::string& base) const {
    return test::read_file(test::run_file(dir, 10, base)).find(text) != std::string::npos;
  }
  std::string file(const std::string& name) const { return dir.file(name); }
  bool has_line(int record, const std::string& text, const std::string& base) const {
    const auto lines = test::read_lines(test::run_file(dir, record, base));
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  // The line on the runtime, results and summary files.
  bool reports(const std::string& text, const std::string& base) const {
    return has_line(10, text, base) && has_line(7, text, base) && has_line(8, text, base);
  }
  // The input's own model solved: the results and summary files say it was
  // written to the model file, and so does the runtime file where the run
  // wrote it; where the model already held it (`stood`), the runtime file
  // says it was left as it stood.
  bool reports_own_model(const std::string& base, bool stood) const {
    const std::string written = "     PLATE MODEL WRITTEN TO flexcap-case1.dat";
    const std::string kept = "     PLATE MODEL flexcap-case1.dat LEFT AS IT STOOD: IT HOLDS THE MODEL OF THIS INPUT";
    return has_line(7, written, base) && has_line(8, written, base) && has_line(10, stood ? kept : written, base) &&
           !has_line(10, stood ? written : kept, base);
  }
  // The vertical load that the piles take from the cap (the trace gives the
  // piles' forces on the cap, the vertical X pointing down).
  double pile_load() const {
    double v = 0.0;
    for (const auto& f : flexible_piles(dir).force) v -= f[0];
    return v;
  }
};

// The plate carries its vertical load V on the piles alone: the piles'
// vertical forces sum to V (statics), to the plate's tolerance.
void expect_pile_load(const Workdir& w, double V) { EXPECT_NEAR(w.pile_load(), V, 0.005 * V); }

// Each input solves the plate model of its own load: a.inp (400 kips) and
// then b.inp (800 kips) in one folder, each model written from its input;
// the same input again gives the same pile forces, digit for digit.
TEST(FlexibleCap, EveryInputSolvesTheModelOfItsOwnLoad) {
  Group g;
  g.flex = 1;
  Workdir w;
  const std::string written = "     PLATE MODEL WRITTEN TO flexcap-case1.dat";
  g.load = " 400000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
  ASSERT_EQ(w.run(input(g), "a"), 0);
  EXPECT_TRUE(w.reports(written, "a"));
  expect_pile_load(w, 400000.0);
  const auto first = test::read_lines(w.file("fort.9"));

  g.load = " 800000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
  ASSERT_EQ(w.run(input(g), "b"), 0);
  EXPECT_TRUE(w.reports(written, "b"));
  expect_pile_load(w, 800000.0);

  ASSERT_EQ(w.run("a"), 0);
  EXPECT_TRUE(w.reports(written, "a"));
  const auto again = test::read_lines(w.file("fort.9"));
  std::vector<std::string> fff[2];
  for (int k = 0; k < 2; ++k)
    for (const auto& l : k == 0 ? first : again)
      if (l.rfind("FFF", 0) == 0) fff[k].push_back(l);
  EXPECT_EQ(fff[0].size(), 4u);
  EXPECT_EQ(fff[1], fff[0]);
}

// The workflow of the model files: a write-only run, the user edits the
// load record of the model, the input is switched to the solving mode: the
// edit is solved, and the reports say so. The input's load then changes:
// neither the edit nor the input's model is chosen, the run is refused
// naming the file, and the edit is kept. Without the record of its writer
// the file is the user's own and is solved as it stands; once it is removed,
// the input's model is written and solved.
TEST(FlexibleCap, AnEditIsSolvedAndNeverLostOrChosenSilently) {
  Group g;
  g.load = " 400000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
  Workdir w;
  g.flex = 2;
  ASSERT_EQ(w.run(input(g), "run"), 0);
  EXPECT_TRUE(w.has_line(11, "     9 PLATE MODEL WRITTEN, NOT ANALYZED", "run"));

  // The cap load acts across the plate, against its normal: -400000 lb.
  std::string model = test::read_file(w.file("flexcap-case1.dat"));
  const std::string load = "-0.40000E+06", half = "-0.20000E+06";
  ASSERT_EQ(model.find(load), model.rfind(load));
  ASSERT_NE(model.find(load), std::string::npos);
  model.replace(model.find(load), load.size(), half);
  test::write_file(w.file("flexcap-case1.dat"), model);

  g.flex = 1;
  ASSERT_EQ(w.run(input(g), "run"), 0);
  EXPECT_TRUE(w.reports("     PLATE MODEL READ FROM flexcap-case1.dat, AS EDITED AFTER THIS INPUT WROTE IT", "run"));
  EXPECT_TRUE(w.has_line(11, "    1 ANALYSIS COMPLETED", "run"));
  expect_pile_load(w, 200000.0);
  EXPECT_EQ(test::read_file(w.file("flexcap-case1.dat")), model);

  // The input's load changes after the edit: refused in either mode.
  g.load = " 800000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
  for (int flex : {1, 2}) {
    SCOPED_TRACE(flex);
    g.flex = flex;
    EXPECT_EQ(w.run(input(g), "run"), status::PLATE_MODEL);
    EXPECT_TRUE(w.has_line(10, "     PLATE MODEL FILE flexcap-case1.dat: EDITED AFTER IT WAS WRITTEN, AND THE "
                               "INPUT'S MODEL OF THE CASE HAS CHANGED SINCE", "run"));
    EXPECT_EQ(test::read_file(w.file("flexcap-case1.dat")), model);
  }

  // No record of the writer: the user's own model, solved as it stands.
  std::filesystem::remove(w.file("flexcap-case1.origin"));
  g.flex = 1;
  ASSERT_EQ(w.run(input(g), "run"), 0);
  EXPECT_TRUE(w.reports("     PLATE MODEL READ FROM flexcap-case1.dat, NOT WRITTEN BY THIS INPUT", "run"));
  expect_pile_load(w, 200000.0);

  // The write-only mode does not replace it either.
  g.flex = 2;
  EXPECT_EQ(w.run(input(g), "run"), status::PLATE_MODEL);
  EXPECT_EQ(test::read_file(w.file("flexcap-case1.dat")), model);

  std::filesystem::remove(w.file("flexcap-case1.dat"));
  g.flex = 1;
  ASSERT_EQ(w.run(input(g), "run"), 0);
  EXPECT_TRUE(w.reports("     PLATE MODEL WRITTEN TO flexcap-case1.dat", "run"));
  expect_pile_load(w, 800000.0);
}

// Pile point p is pile p of the input: a model of a group of four or of
// nine piles under an input of five is refused, naming the model file and
// both counts.
TEST(FlexibleCap, AModelOfAnotherGroupIsRefused) {
  for (int n : {2, 3}) {
    SCOPED_TRACE(n);
    Group g;
    g.n = n;
    g.cap = 14.0;  // nine piles at 6 ft centres stand within 6 ft of the middle
    g.flex = 2;
    Workdir w;
    ASSERT_EQ(w.run(input(g), "run"), 0);
    // The user's own model (no record of its writer) under five piles: the
    // input's piles and a fifth at its centre.
    std::filesystem::remove(w.file("flexcap-case1.origin"));
    g.n = 2;
    g.flex = 1;
    std::string t = input(g);
    t.replace(t.find("PILE ARRANGEMENT\n 4\n"), 21,
              "PILE ARRANGEMENT\n 5\n 2 2 1 0 0 0 0 0 1 1\n 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
              " 0.0 0.0 0.0 0.0 90.0 0.0 0.0\n");
    EXPECT_EQ(w.run(t, "run"), status::PLATE_MODEL);
    EXPECT_TRUE(w.has_line(10, "     PLATE MODEL FILE flexcap-case1.dat, CONTROL RECORD:", "run"));
    EXPECT_TRUE(w.has_line(10, "       NCTSTI " + std::to_string(n * n) +
                                   " PILE POINTS, THE INPUT HAS 5 PILES: EXPECTED ONE PILE POINT PER PILE",
                           "run"));
  }
}

// The inputs of the record tests: a.inp with 400 kips down at the cap
// centre, b.inp with 800 kips, both solving their flexible cap.
std::string vertical_load(double V) {
  Group g;
  g.flex = 1;
  std::ostringstream load;
  load << " " << V << " 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
  g.load = load.str();
  return input(g);
}

// a.inp solved in a folder of its own: its model and the record of its
// writer stand beside it.
struct SolvedA : Workdir {
  std::string model, record;
  SolvedA() {
    EXPECT_EQ(run(vertical_load(400000.0), "a"), 0);
    model = test::read_file(file("flexcap-case1.dat"));
    record = test::read_file(file("flexcap-case1.origin"));
  }
  std::string origin() const { return file("flexcap-case1.origin"); }
  // The user edits the model: half the load. Returns the edited text.
  std::string edit_model() const {
    std::string edit = model;
    const std::string load = "-0.40000E+06";
    const auto at = edit.find(load);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) edit.replace(at, load.size(), "-0.20000E+06");
    test::write_file(file("flexcap-case1.dat"), edit);
    return edit;
  }
  // b.inp is refused as the record says, and nothing of a.inp's model is
  // solved for it or written over.
  void expect_b_refused(const std::string& why) {
    EXPECT_EQ(run(vertical_load(800000.0), "b"), status::PLATE_MODEL);
    EXPECT_TRUE(says("\n     PLATE MODEL RECORD flexcap-case1.origin: " + why, "b")) << why;
    EXPECT_TRUE(says("     NOTHING IS WRITTEN OR SOLVED: REMOVE IT", "b"));
    EXPECT_FALSE(says("ANALYSIS COMPLETED", "b"));
    EXPECT_TRUE(flexible_piles(dir).force.empty());
    EXPECT_EQ(test::read_file(file("flexcap-case1.dat")), model);
  }
};

// The record a line of which is replaced.
std::string with_line(const std::string& record, std::size_t line, const std::string& text) {
  auto lines = test::split_lines(record);
  lines.at(line - 1) = text;
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// A record of the model file's writer that exists but cannot be read whole
// is no absent record: each damage of the record that a.inp's solve left
// refuses b.inp in the same folder (800 kips), naming the record and why,
// instead of solving a.inp's model (400 kips) for it as a model of the
// user's own. A link is not followed, a pipe not opened.
TEST(FlexibleCap, ADamagedRecordOfTheModelsWriterIsRefused) {
  namespace fs = std::filesystem;
  struct Damage {
    const char* what;
    std::function<void(const SolvedA&)> make;
    const char* why;
  };
  const Damage damages[] = {
      {"cut short", [](const SolvedA& w) { test::write_file(w.origin(), test::split_lines(w.record)[0] + "\n"); },
       "ENDS AFTER LINE 1"},
      {"emptied", [](const SolvedA& w) { test::write_file(w.origin(), ""); }, "IS EMPTY"},
      {"other text", [](const SolvedA& w) { test::write_file(w.origin(), "a note\nof the user\nof three lines\n"); },
       "LINE 1 IS NOT THE TITLE"},
      {"a fourth line of other text", [](const SolvedA& w) { test::write_file(w.origin(), w.record + "a note\n"); },
       "LINE 4 IS NOT A DIGEST"},
      {"two lines more", [](const SolvedA& w) { test::write_file(w.origin(), w.record + "\n\n"); },
       "HOLDS MORE THAN THE 4 LINES"},
      // The hash of the model in 16 hexadecimal digits, then the line count
      // right-aligned in 12 columns: -5 in its place.
      {"a negative line count",
       [](const SolvedA& w) {
         const std::string l = test::split_lines(w.record)[1];
         test::write_file(w.origin(), with_line(w.record, 2, l.substr(0, 17) + std::string(10, ' ') + "-5" + l.substr(29)));
       },
       "LINE 2 GIVES -5 LINES"},
      {"a hash of other digits",
       [](const SolvedA& w) {
         const std::string l = test::split_lines(w.record)[2];
         test::write_file(w.origin(), with_line(w.record, 3, " 0123456789abcdeg" + l.substr(17)));
       },
       "LINE 3 IS NOT A DIGEST"},
      {"50 MB", [](const SolvedA& w) { fs::resize_file(w.origin(), 50'000'000); }, "HOLDS 50000000 BYTES"},
      {"a directory",
       [](const SolvedA& w) {
         fs::remove(w.origin());
         fs::create_directory(w.origin());
       },
       "IS A DIRECTORY"},
      {"a dangling link",
       [](const SolvedA& w) {
         fs::remove(w.origin());
         fs::create_symlink("no-such.origin", w.origin());
       },
       "IS A SYMBOLIC LINK"},
      {"a link loop",
       [](const SolvedA& w) {
         fs::remove(w.origin());
         fs::create_symlink("flexcap-case1.origin", w.origin());
       },
       "IS A SYMBOLIC LINK"},
      {"a link to the record",
       [](const SolvedA& w) {
         fs::rename(w.origin(), w.file("kept.origin"));
         fs::create_symlink("kept.origin", w.origin());
       },
       "IS A SYMBOLIC LINK"},
      {"a pipe",
       [](const SolvedA& w) {
         fs::remove(w.origin());
         ASSERT_EQ(mkfifo(w.origin().c_str(), 0600), 0);
       },
       "IS A PIPE"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    SolvedA w;
    d.make(w);
    const bool regular = fs::is_regular_file(fs::symlink_status(w.origin()));
    const std::string damaged = regular ? test::read_file(w.origin()) : "";
    w.expect_b_refused(d.why);
    if (regular) {
      EXPECT_EQ(test::read_file(w.origin()), damaged);
    }
    if (fs::exists(w.file("kept.origin"))) {
      EXPECT_EQ(test::read_file(w.file("kept.origin")), w.record);
    }
  }
}

TEST(FlexibleCap, ARecordTheUserCannotReadIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop a read by root";
  SolvedA w;
  std::filesystem::permissions(w.origin(), std::filesystem::perms::none);
  w.expect_b_refused("CANNOT BE READ (Permission denied)");
  std::filesystem::permissions(w.origin(), std::filesystem::perms::owner_all);
}

// The two ways on from a damaged record, as its message says: without the
// record the model file is the user's own and is solved as it stands (a.inp's
// 400 kips); without the model file b.inp's own model is written and
// solved, and a damaged record that is a regular file is replaced by the
// record of its writer. A record that is no regular file is not written
// through or over: it must be removed first.
TEST(FlexibleCap, ADamagedRecordIsRemovedOrReplacedAsItsMessageSays) {
  {
    SolvedA w;
    test::write_file(w.origin(), "");
    std::filesystem::remove(w.origin());
    ASSERT_EQ(w.run(vertical_load(800000.0), "b"), 0);
    EXPECT_TRUE(w.reports("     PLATE MODEL READ FROM flexcap-case1.dat, NOT WRITTEN BY THIS INPUT", "b"));
    expect_pile_load(w, 400000.0);
  }
  {
    SolvedA w;
    test::write_file(w.origin(), "");
    std::filesystem::remove(w.file("flexcap-case1.dat"));
    ASSERT_EQ(w.run(vertical_load(800000.0), "b"), 0);
    EXPECT_TRUE(w.reports("     PLATE MODEL WRITTEN TO flexcap-case1.dat", "b"));
    expect_pile_load(w, 800000.0);
    // The record is b.inp's now: the same input again solves its model,
    // which it leaves as it stands.
    ASSERT_EQ(w.run("b"), 0);
    EXPECT_TRUE(w.reports_own_model("b", true));
  }
  {
    SolvedA w;
    std::filesystem::remove(w.origin());
    std::filesystem::create_symlink("user-notes.txt", w.origin());
    test::write_file(w.file("user-notes.txt"), "notes\n");
    std::filesystem::remove(w.file("flexcap-case1.dat"));
    EXPECT_EQ(w.run(vertical_load(800000.0), "b"), status::PLATE_MODEL);
    EXPECT_TRUE(w.says("\n     PLATE MODEL RECORD flexcap-case1.origin: IS A SYMBOLIC LINK", "b"));
    EXPECT_FALSE(std::filesystem::exists(w.file("flexcap-case1.dat")));
    EXPECT_EQ(test::read_file(w.file("user-notes.txt")), "notes\n");
  }
}

// A Names.dat name that is a file of the plate solution by another
// spelling, or by a second (hard) link, is refused, naming both, and the
// record of the model's writer and the user's edit of the model keep their
// bytes: a fixed file of the plate solution at the start (status 40,
// nothing written, the message on standard error), a plate file of a case
// once the input says that the run solves that case on a plate (status 40
// on the runtime file; the refused flexible-cap run leaves no plate results
// of the earlier one).
TEST(FlexibleCap, ANamesDatNameThatIsAPlateFileByIdentityIsRefused) {
  SolvedA w;
  const std::string edit = w.edit_model();
  std::filesystem::create_hard_link(w.file("flexcap-case1.dat"), w.file("trace.txt"));
  struct Name {
    std::string name, file;
    bool at_start;
  };
  for (const Name& n : std::vector<Name>{{"./fort.9", "fort.9", true},
                                         {"./flexcap-case1.origin", "flexcap-case1.origin", false},
                                         {"trace.txt", "flexcap-case1.dat", false}}) {
    SCOPED_TRACE(n.name);
    const std::string fort9 = test::read_file(w.file("fort.9"));
    // With no runtime file open, the message goes to standard error.
    testing::internal::CaptureStderr();
    EXPECT_EQ(w.run(vertical_load(800000.0), "b", {{22, n.name}}), status::NAMES_FILE);
    const std::string message =
        testing::internal::GetCapturedStderr() + (n.at_start ? "" : test::read_file(test::run_file(w.dir, 10, "b")));
    EXPECT_NE(message.find("Names.dat RECORD 22 NAMES '" + n.name + "', THE FILE " + n.file +
                           " OF THE FLEXIBLE CAP'S PLATE SOLUTION"),
              std::string::npos)
        << message;
    EXPECT_EQ(test::read_file(w.origin()), w.record);
    EXPECT_EQ(test::read_file(w.file("flexcap-case1.dat")), edit);
    if (n.at_start) EXPECT_EQ(test::read_file(w.file("fort.9")), fort9);
    else EXPECT_EQ(test::read_file(w.file("fort.9")), "");
  }
}

// Names that a run does not write or read as plate files are its own to
// use: a rigid-cap run may name its debug trace flexcap-case01.dat or
// flexcap-comb007.rep (no run writes those names), or even flexcap-case1.dat
// (only a flexible-cap run writes it), twice in a row; a flexible-cap run
// whose debug trace is its own plate report flexcap-case1.rep is refused
// once its input is read. The stop-request file, which the host writes
// before the input is read, is never a plate file of a case.
TEST(FlexibleCap, OnlyThePlateFilesOfTheRunAreRefusedAsSuch) {
  for (const char* name : {"flexcap-case01.dat", "flexcap-comb007.rep", "flexcap-case1.dat"}) {
    SCOPED_TRACE(name);
    Workdir w;
    for (int again = 0; again < 2; ++again) EXPECT_EQ(w.run(test::fixture("minimal-3d.inp"), "r", {{22, name}}), 0);
  }
  {
    Workdir w;
    EXPECT_EQ(w.run(vertical_load(400000.0), "f", {{22, "flexcap-case1.rep"}}), status::NAMES_FILE);
    EXPECT_TRUE(w.says("Names.dat RECORD 22 NAMES 'flexcap-case1.rep', THE FILE flexcap-case1.rep OF THE "
                       "FLEXIBLE CAP'S PLATE SOLUTION", "f"));
    EXPECT_FALSE(std::filesystem::exists(w.file("flexcap-case1.dat")));
  }
  {
    Workdir w;
    testing::internal::CaptureStderr();
    EXPECT_EQ(w.run(test::fixture("minimal-3d.inp"), "r", {{18, "flexcap-comb3.log"}}), status::NAMES_FILE);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("Names.dat RECORD 18 NAMES 'flexcap-comb3.log', WHICH MAY BE THE FILE "
                           "flexcap-comb3.log OF THE FLEXIBLE CAP'S PLATE SOLUTION"),
              std::string::npos)
        << message;
  }
}

// A file of the run that may be a plate file of a case is left as it was
// until the input is read; when the run created it at its start and never
// wrote it (refused by the plate-name check or by its input, or stopped),
// it is removed, so that no empty file is taken later for the user's model.
TEST(FlexibleCap, ARunLeavesNoEmptyFileUnderAPlateFilesName) {
  namespace fs = std::filesystem;
  {
    Workdir w;
    EXPECT_EQ(w.run(vertical_load(400000.0), "f", {{22, "flexcap-case1.dat"}}), status::NAMES_FILE);
    EXPECT_FALSE(fs::exists(w.file("flexcap-case1.dat")));
    // The same input with a debug trace of its own solves its own model.
    EXPECT_EQ(w.run("f"), 0);
    expect_pile_load(w, 400000.0);
  }
  {
    // A rigid-cap input that ends after its title.
    Workdir w;
    EXPECT_EQ(w.run("NOT AN INPUT\n", "r", {{23, "flexcap-case2.dat"}}), status::EARLY_END);
    EXPECT_FALSE(fs::exists(w.file("flexcap-case2.dat")));
  }
  {
    // A file that stood there before the run is the user's: it stays.
    Workdir w;
    test::write_file(w.file("flexcap-case2.dat"), "");
    EXPECT_EQ(w.run("NOT AN INPUT\n", "r", {{23, "flexcap-case2.dat"}}), status::EARLY_END);
    EXPECT_TRUE(fs::exists(w.file("flexcap-case2.dat")));
  }
}

// An empty file under the model's name is no model (nobody edits a model
// down to nothing). Whatever left it there, a completed or refused rigid-cap
// run whose work files opened around their use (the stiffness matrix, the
// pile warnings), whose moment-curvature text file (only read) or whose
// points file named through a symbolic link were never written, the next
// flexible-cap run in the folder writes and solves the model of its input
// there and says so in a warning.
TEST(FlexibleCap, AnEmptyModelFileIsNoModel) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    int record;
    const char* name;
    std::string input;
    int32_t status;
  };
  const std::string rigid = test::fixture("minimal-3d.inp");
  const Case cases[] = {
      {"the stiffness matrix file", 20, "flexcap-case1.dat", rigid, 0},
      {"the pile warnings file", 21, "flexcap-case1.dat", rigid, 0},
      {"the moment-curvature text file", 27, "flexcap-case1.dat", rigid, 0},
      {"the same, of a refused run", 27, "flexcap-case1.dat", "NOT AN INPUT\n", status::EARLY_END},
      {"a points file that is a link", 25, "points.link", rigid, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    fs::create_symlink("flexcap-case1.dat", w.file("points.link"));
    EXPECT_EQ(w.run(c.input, "r", {{c.record, c.name}}), c.status);
    ASSERT_TRUE(fs::exists(w.file("flexcap-case1.dat")));
    ASSERT_EQ(fs::file_size(w.file("flexcap-case1.dat")), 0u);
    ASSERT_EQ(w.run(vertical_load(400000.0), "a"), 0);
    EXPECT_TRUE(w.says("\n PLATE MODEL FILE flexcap-case1.dat IS EMPTY, SO IT HOLDS NO MODEL: THE MODEL OF THE INPUT "
                       "IS WRITTEN IN ITS PLACE\n",
                       "a"));
    EXPECT_TRUE(w.reports("     PLATE MODEL WRITTEN TO flexcap-case1.dat", "a"));
    expect_pile_load(w, 400000.0);
    // The model now stands with its record: no warning on the next run.
    ASSERT_EQ(w.run("a"), 0);
    EXPECT_FALSE(w.says("IS EMPTY", "a"));
  }
}

// The line of a record that names the model of its input (line 2), as the
// fourth line of a record written while its run replaced that model: the
// same hash and line count, and how the model was replaced.
std::string replacing_line(const std::string& record, const std::string& how) {
  std::string line = test::split_lines(record).at(1);
  const std::string what = "THE MODEL OF THE INPUT: HASH, LINES";
  const auto at = line.find(what);
  EXPECT_NE(at, std::string::npos) << line;
  return at == std::string::npos ? line : line.replace(at, what.size(), how);
}

// Every entry of the folder whose name holds ".new".
std::vector<std::string> new_files(const Workdir& w) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(w.dir.path()))
    if (e.path().filename().string().find(".new") != std::string::npos) found.push_back(e.path().filename());
  return found;
}

// A model or record whose write is cut short (a full disk; here a file-size
// limit) leaves nothing that a later run would take for the user's model:
// the run ends with status 52, and with room again either input solves its
// own model. A model written as a new file is written whole before anything
// under the names changes: cut there, the model and its record keep what
// they held (nothing, or a.inp's). A model that is a second name of a file
// is written through it, after its record: cut at the model, the model is
// left empty beside b.inp's record (an empty model is none, whatever its
// record). A limit below the record's size cuts the run before it reaches
// the plate files, which keep what they held.
TEST(FlexibleCap, AModelCutShortLeavesNoPartOfItself) {
  namespace fs = std::filesystem;
  enum class After { absent, empty, a_inp, b_inp };
  struct Case {
    const char* what;
    bool held, linked;
    rlim_t limit;
    After model, record;
  } const cases[] = {
      {"nothing, cut at the model", false, false, 1000, After::absent, After::absent},
      {"a.inp's model, cut at the model", true, false, 1000, After::a_inp, After::a_inp},
      {"a.inp's model, linked, cut at the model", true, true, 1000, After::empty, After::b_inp},
      {"a.inp's model, linked, cut before the plate files", true, true, 200, After::a_inp, After::a_inp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SolvedA w;
    if (!c.held) {
      fs::remove(w.file("flexcap-case1.dat"));
      fs::remove(w.origin());
    }
    if (c.linked) fs::create_hard_link(w.file("flexcap-case1.dat"), w.file("kept.dat"));
    test::write_file(test::run_file(w.dir, 5, "b"), vertical_load(800000.0));
    {
      test::FileSizeLimit limit(c.limit);
      EXPECT_EQ(w.run("b"), status::FILE_WRITE);
    }
    const auto left = [](const std::string& name) -> std::optional<std::string> {
      if (!fs::exists(name)) return std::nullopt;
      return test::read_file(name);
    };
    const std::optional<std::string> cut_model = left(w.file("flexcap-case1.dat")), cut_record = left(w.origin());
    EXPECT_TRUE(new_files(w).empty());

    // Either input solves its own model from what the cut run left (a
    // model that already holds a.inp's is left as it stands).
    const bool a_stood = c.held && cut_model == w.model;
    ASSERT_EQ(w.run("a"), 0);
    EXPECT_TRUE(w.reports_own_model("a", a_stood));
    expect_pile_load(w, 400000.0);
    const auto restore = [](const std::string& name, const std::optional<std::string>& text) {
      if (text) test::write_file(name, *text);
      else fs::remove(name);
    };
    restore(w.file("flexcap-case1.dat"), cut_model);
    restore(w.origin(), cut_record);
    ASSERT_EQ(w.run("b"), 0);
    EXPECT_TRUE(w.reports_own_model("b", false));
    expect_pile_load(w, 800000.0);
    const std::string b_record = test::read_file(w.origin());
    EXPECT_EQ(test::split_lines(b_record).size(), 3u);

    const auto expected = [&](After a, const std::string& of_a) -> std::optional<std::string> {
      if (a == After::absent) return std::nullopt;
      return a == After::empty ? "" : a == After::a_inp ? of_a : b_record;
    };
    EXPECT_EQ(cut_model, expected(c.model, w.model));
    EXPECT_EQ(cut_record, expected(c.record, w.record));
    if (c.linked) {
      EXPECT_EQ(test::read_file(w.file("kept.dat")), test::read_file(w.file("flexcap-case1.dat")));
    }
  }
}

// The model and the record of its writer change as one: whatever moment a
// kill stops a run of b.inp that replaces a.inp's model, the next run of
// either input solves its own model, never the other's as an edit or as a
// model the user brought. A kill leaves: no model (its name cleared)
// beside a.inp's record or b.inp's, or, where the model is written through
// its name, an empty model beside either; b.inp's record written over a
// longer one is followed by blanks for a moment. A run of an earlier release left
// b.inp's record with a fourth line naming the file it replaced: beside
// a.inp's model (the file replaced) or b.inp's (the model written), that
// too is a run's own. No run leaves or removes a file under another name:
// the user's copies of the models, as flexcap-case1.dat.new0 and .new1,
// and notes as .new2, stay byte for byte.
TEST(FlexibleCap, AModelAndItsRecordChangeAsOne) {
  SolvedA a;
  ASSERT_EQ(a.run(vertical_load(800000.0), "b"), 0);
  const std::string b_model = test::read_file(a.file("flexcap-case1.dat"));
  const std::string b_record = test::read_file(a.origin());
  const std::string renamed = b_record + replacing_line(a.record, "THE FILE IT REPLACES: HASH, LINES") + "\n";
  const std::string through =
      b_record + replacing_line(a.record, "THE FILE IT REPLACES, WRITTEN THROUGH ITS NAME: HASH, LINES") + "\n";
  struct State {
    const char* what;
    std::optional<std::string> model;
    std::string record;
  } const states[] = {
      {"killed with the model's name cleared, before the record", std::nullopt, a.record},
      {"killed before the model took its name", std::nullopt, b_record},
      {"killed with the model cut, before the record", "", a.record},
      {"killed before the model was written through its name", "", b_record},
      {"killed before b.inp's record, written over a longer one, was cut to its length", std::nullopt,
       b_record + std::string(40, ' ')},
      {"the same, after the model took its name", b_model, b_record + std::string(40, ' ')},
      {"an earlier release, killed before the new model took its name", a.model, renamed},
      {"an earlier release, killed before the record's second write", b_model, renamed},
      {"an earlier release, killed after the model was written through its name", b_model, through},
  };
  const std::pair<const char*, std::string> kept[] = {
      {"flexcap-case1.dat.new0", a.model}, {"flexcap-case1.dat.new1", b_model}, {"flexcap-case1.dat.new2", "notes\n"}};
  for (const State& st : states) {
    for (const bool b : {false, true}) {
      SCOPED_TRACE(std::string(st.what) + (b ? ", b.inp next" : ", a.inp next"));
      Workdir w;
      test::write_file(test::run_file(w.dir, 5, "a"), vertical_load(400000.0));
      test::write_file(test::run_file(w.dir, 5, "b"), vertical_load(800000.0));
      if (st.model) test::write_file(w.file("flexcap-case1.dat"), *st.model);
      test::write_file(w.file("flexcap-case1.origin"), st.record);
      for (const auto& [name, text] : kept) test::write_file(w.file(name), text);
      ASSERT_EQ(w.run(b ? "b" : "a"), 0);
      EXPECT_TRUE(w.reports_own_model(b ? "b" : "a", st.model == (b ? b_model : a.model)));
      expect_pile_load(w, b ? 800000.0 : 400000.0);
      EXPECT_EQ(test::read_file(w.file("flexcap-case1.dat")), b ? b_model : a.model);
      EXPECT_EQ(test::read_file(w.file("flexcap-case1.origin")), b ? b_record : a.record);
      EXPECT_EQ(new_files(w).size(), 3u);
      for (const auto& [name, text] : kept) EXPECT_EQ(test::read_file(w.file(name)), text) << name;
    }
  }
}

// A model that is neither what its record says was written nor what it
// says was replaced is the user's: an edit made after a run of an earlier
// release was killed, beside the four-line record it left (replacing
// a.inp's model by a new file, or b.inp's written through its name), is
// solved by either input as a model brought, with its own load, and kept
// byte for byte; credited to no input.
TEST(FlexibleCap, AnEditAfterAKillIsTheUsersAndKept) {
  SolvedA a;
  ASSERT_EQ(a.run(vertical_load(800000.0), "b"), 0);
  const std::string b_model = test::read_file(a.file("flexcap-case1.dat"));
  const std::string b_record = test::read_file(a.origin());
  struct State {
    const char* what;
    std::string edit, record;
    double load;  // the edit's cap load
  } const states[] = {
      {"a.inp's model edited, replaced by a new file",
       test::replaced(a.model, "-0.40000E+06", "-0.20000E+06"),
       b_record + replacing_line(a.record, "THE FILE IT REPLACES: HASH, LINES") + "\n", 200000.0},
      {"b.inp's model edited, written through its name",
       test::replaced(b_model, "-0.80000E+06", "-0.60000E+06"),
       b_record + replacing_line(a.record, "THE FILE IT REPLACES, WRITTEN THROUGH ITS NAME: HASH, LINES") + "\n",
       600000.0},
  };
  for (const State& st : states) {
    for (const char* input : {"a", "b", "a"}) {
      SCOPED_TRACE(std::string(st.what) + ", " + input);
      Workdir w;
      test::write_file(test::run_file(w.dir, 5, "a"), vertical_load(400000.0));
      test::write_file(test::run_file(w.dir, 5, "b"), vertical_load(800000.0));
      test::write_file(w.file("flexcap-case1.dat"), st.edit);
      test::write_file(w.file("flexcap-case1.origin"), st.record);
      ASSERT_EQ(w.run(input), 0);
      EXPECT_TRUE(w.reports("     PLATE MODEL READ FROM flexcap-case1.dat, NOT WRITTEN BY THIS INPUT", input));
      expect_pile_load(w, st.load);
      EXPECT_EQ(test::read_file(w.file("flexcap-case1.dat")), st.edit);
      EXPECT_EQ(test::read_file(w.file("flexcap-case1.origin")), st.record);
    }
  }
}

// Only a file that is byte for byte the input's model is taken for it. A
// copy of the model with other line ends (CRLF, or no line feed after its
// last line) brought without a record is a model brought: solved as it
// stands and never rewritten. Beside the record of the input that wrote
// the model, it is an edit of that input's model (solved as such), and the
// input of another model is refused it; the file keeps its bytes.
TEST(FlexibleCap, OnlyTheInputsModelByteForByteIsTakenForIt) {
  struct Case {
    const char* what;
    bool recorded;
    const char* input;
    int32_t status;
    const char* said;
  } const cases[] = {
      {"brought, a.inp", false, "a", 0, "     PLATE MODEL READ FROM flexcap-case1.dat, NOT WRITTEN BY THIS INPUT"},
      {"brought, b.inp", false, "b", 0, "     PLATE MODEL READ FROM flexcap-case1.dat, NOT WRITTEN BY THIS INPUT"},
      {"a.inp's record, a.inp", true, "a", 0,
       "     PLATE MODEL READ FROM flexcap-case1.dat, AS EDITED AFTER THIS INPUT WROTE IT"},
      {"a.inp's record, b.inp", true, "b", status::PLATE_MODEL,
       "     PLATE MODEL FILE flexcap-case1.dat: EDITED AFTER IT WAS WRITTEN, AND THE INPUT'S MODEL OF THE CASE "
       "HAS CHANGED SINCE"},
  };
  SolvedA solved;
  std::string crlf;
  for (const std::string& l : test::split_lines(solved.model)) crlf += l + "\r\n";
  const std::string no_last_feed = solved.model.substr(0, solved.model.size() - 1);
  for (const std::string& text : {crlf, no_last_feed}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (text == crlf ? ", CRLF" : ", no last line feed"));
      Workdir w;
      test::write_file(test::run_file(w.dir, 5, "a"), vertical_load(400000.0));
      test::write_file(test::run_file(w.dir, 5, "b"), vertical_load(800000.0));
      test::write_file(w.file("flexcap-case1.dat"), text);
      if (c.recorded) test::write_file(w.file("flexcap-case1.origin"), solved.record);
      EXPECT_EQ(w.run(c.input), c.status);
      if (c.status == 0) {
        EXPECT_TRUE(w.reports(c.said, c.input));
        expect_pile_load(w, 400000.0);
      } else {
        EXPECT_TRUE(w.has_line(10, c.said, c.input));
      }
      EXPECT_EQ(test::read_file(w.file("flexcap-case1.dat")), text);
    }
  }
}

// A model and a record that already hold what the run would write are left
// as they stand: the second run of an input solves without writing either
// (the same files, their times unchanged), so a model or record the user
// made read-only refuses nothing; nor does a folder the run may not write.
TEST(FlexibleCap, AModelAndRecordThatStandAreNotWrittenAgain) {
  namespace fs = std::filesystem;
  SolvedA w;
  const auto identity = [](const std::string& name) {
    struct stat st {};
    EXPECT_EQ(stat(name.c_str(), &st), 0);
    return std::make_tuple(st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  };
  const std::string model = w.file("flexcap-case1.dat");
  const auto model_before = identity(model), record_before = identity(w.origin());
  fs::permissions(model, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(w.origin(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_EQ(w.run("a"), 0);
  EXPECT_TRUE(w.reports_own_model("a", true));
  expect_pile_load(w, 400000.0);
  EXPECT_EQ(identity(model), model_before);
  EXPECT_EQ(identity(w.origin()), record_before);
  EXPECT_EQ(test::read_file(model), w.model);
  EXPECT_EQ(test::read_file(w.origin()), w.record);
  if (geteuid() != 0) {
    // Every file of the run stands now; the folder takes no new file.
    fs::permissions(w.dir.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(w.run("a"), 0);
    fs::permissions(w.dir.path(), fs::perms::owner_write, fs::perm_options::add);
  }
}

// The files that a run writes from its start (the echo, results, summary,
// runtime, status, second report and progress files) are written before the
// input says which plate files the run solves. Solve, edit the model, then
// name the model in one of those records, by its name, by a second hard link
// or as the record of its writer: the run is refused at its start (status
// 40, the message on standard error, as no runtime file is open), naming the
// record, the name, the plate file and the remedy, and it writes nothing:
// the edit and the record keep their bytes, and no other file of the run
// is created. Names that are no plate file's stay a rigid-cap run's own.
TEST(FlexibleCap, AFileWrittenFromTheStartMayNotBeAPlateFile) {
  namespace fs = std::filesystem;
  SolvedA w;
  const std::string edit = w.edit_model();
  fs::create_hard_link(w.file("flexcap-case1.dat"), w.file("notes.txt"));
  struct Name {
    int record;
    std::string name, plate;
  };
  const std::vector<Name> names = {
      {6, "flexcap-case1.dat", "flexcap-case1.dat"},    {7, "flexcap-case1.dat", "flexcap-case1.dat"},
      {8, "flexcap-case1.dat", "flexcap-case1.dat"},    {10, "flexcap-case1.dat", "flexcap-case1.dat"},
      {11, "flexcap-case1.dat", "flexcap-case1.dat"},   {12, "flexcap-case1.dat", "flexcap-case1.dat"},
      {13, "flexcap-case1.dat", "flexcap-case1.dat"},   {10, "notes.txt", "flexcap-case1.dat"},
      {11, "./flexcap-case1.origin", "flexcap-case1.origin"}};
  for (const Name& n : names) {
    SCOPED_TRACE(std::to_string(n.record) + " " + n.name);
    testing::internal::CaptureStderr();
    EXPECT_EQ(w.run(vertical_load(400000.0), "b", {{n.record, n.name}}), status::NAMES_FILE);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("Names.dat RECORD " + std::to_string(n.record) + " NAMES '" + n.name +
                           "', WHICH MAY BE THE FILE " + n.plate + " OF THE FLEXIBLE CAP'S PLATE SOLUTION\n"
                           "      NAME THE FILE OTHERWISE: THE RUN WRITES IT FROM ITS START, BEFORE ITS INPUT "
                           "SAYS WHICH PLATE FILES ARE ITS OWN"),
              std::string::npos)
        << message;
    EXPECT_EQ(test::read_file(w.file("flexcap-case1.dat")), edit);
    EXPECT_EQ(test::read_file(w.origin()), w.record);
    for (int record = 6; record <= 28; ++record) {
      if (record == n.record) continue;
      EXPECT_FALSE(fs::exists(test::run_file(w.dir, record, "b"))) << record;
    }
  }
  // The edit is solved when the records name files of their own.
  ASSERT_EQ(w.run("b"), 0);
  EXPECT_TRUE(w.reports("     PLATE MODEL READ FROM flexcap-case1.dat, AS EDITED AFTER THIS INPUT WROTE IT", "b"));
  expect_pile_load(w, 200000.0);

  for (int record : {6, 7, 8, 10, 11, 12, 13}) {
    for (const char* name : {"flexcap-case01.dat", "flexcap-comb007.rep"}) {
      SCOPED_TRACE(std::to_string(record) + " " + name);
      Workdir rigid;
      EXPECT_EQ(rigid.run(test::fixture("minimal-3d.inp"), "r", {{record, name}}), 0);
    }
  }
}

// A damaged record of the writer beside a model file that is byte for byte
// the model this input writes is no conflict: there is nothing to tell
// apart. The model is solved, the record written anew, and the runtime file
// says so once; the same input again runs as after any solve.
TEST(FlexibleCap, ADamagedRecordBesideTheInputsOwnModelIsWrittenAnew) {
  for (const bool emptied : {true, false}) {
    SCOPED_TRACE(emptied ? "emptied" : "two lines more");
    SolvedA w;
    test::write_file(w.origin(), emptied ? std::string() : w.record + "\n\n");
    ASSERT_EQ(w.run("a"), 0);
    const std::string runtime = test::read_file(test::run_file(w.dir, 10, "a"));
    const std::string said = "flexcap-case1.dat IS THE MODEL OF THIS INPUT: THE RECORD OF ITS WRITER IS WRITTEN ANEW";
    EXPECT_NE(runtime.find(said), std::string::npos) << runtime;
    EXPECT_EQ(runtime.find(said), runtime.rfind(said));
    EXPECT_NE(runtime.find(emptied ? "PLATE MODEL RECORD flexcap-case1.origin: IS EMPTY"
                                   : "PLATE MODEL RECORD flexcap-case1.origin: HOLDS MORE THAN"),
              std::string::npos);
    EXPECT_TRUE(w.has_line(11, "    1 ANALYSIS COMPLETED", "a"));
    expect_pile_load(w, 400000.0);
    EXPECT_EQ(test::read_file(w.origin()), w.record);
    EXPECT_EQ(test::read_file(w.file("flexcap-case1.dat")), w.model);
    ASSERT_EQ(w.run("a"), 0);
    EXPECT_FALSE(w.says(said, "a"));
  }
}

// The record of the model's writer is written as a file of its own, never
// through a second name. A record that is a second hard link of the model
// beside the input's own model counts as damaged and is written anew: the
// model keeps its bytes and the next run reads the record. A record the
// user keeps under a second name (a hard link kept.origin) keeps its bytes
// there when a run of another input writes its own record.
TEST(FlexibleCap, TheRecordOfTheWriterIsWrittenAsAFileOfItsOwn) {
  namespace fs = std::filesystem;
  {
    SolvedA w;
    fs::remove(w.origin());
    fs::create_hard_link(w.file("flexcap-case1.dat"), w.origin());
    ASSERT_EQ(w.run("a"), 0);
    EXPECT_TRUE(w.says("flexcap-case1.dat IS THE MODEL OF THIS INPUT: THE RECORD OF ITS WRITER IS WRITTEN ANEW", "a"));
    expect_pile_load(w, 400000.0);
    EXPECT_EQ(test::read_file(w.file("flexcap-case1.dat")), w.model);
    EXPECT_EQ(test::read_file(w.origin()), w.record);
    EXPECT_EQ(fs::hard_link_count(w.file("flexcap-case1.dat")), 1u);
    ASSERT_EQ(w.run("a"), 0);
    EXPECT_TRUE(w.reports_own_model("a", true));
    EXPECT_EQ(test::read_file(w.file("flexcap-case1.dat")), w.model);
  }
  {
    SolvedA w;
    fs::create_hard_link(w.origin(), w.file("kept.origin"));
    ASSERT_EQ(w.run(vertical_load(800000.0), "b"), 0);
    expect_pile_load(w, 800000.0);
    EXPECT_EQ(test::read_file(w.file("kept.origin")), w.record);
    EXPECT_NE(test::read_file(w.origin()), w.record);
  }
}

// A refused run leaves no plate results of an earlier solve that could be
// read as its own: solve, edit the model's load, change the input's load
// (refused, as neither can be chosen): the trace, the scratch files, the
// file list and the report, results and log files of both cases are empty,
// while the model and its edit, its keyword form and the record of its
// writer keep their bytes.
TEST(FlexibleCap, ARefusedRunLeavesNoPlateResultsOfAnEarlierSolve) {
  std::string t = test::read_file(std::string(KORVA_TEST_DATA) + "/../../examples/flexible-cap.inp");
  Workdir w;
  ASSERT_EQ(w.run(t, "a"), 0);
  const std::vector<std::string> results = {"fort.9", "fort2", "fort3", "kslab.dat",
                                            "flexcap-case1.rep", "flexcap-case1.res", "flexcap-case1.log",
                                            "flexcap-case2.rep", "flexcap-case2.res", "flexcap-case2.log"};
  for (const char* f : {"fort.9", "flexcap-case1.rep", "flexcap-case2.log"})
    ASSERT_GT(std::filesystem::file_size(w.file(f)), 0u) << f;
  std::string model = test::read_file(w.file("flexcap-case1.dat"));
  const std::string load = "-0.40000E+06";
  ASSERT_NE(model.find(load), std::string::npos);
  model.replace(model.find(load), load.size(), "-0.20000E+06");
  test::write_file(w.file("flexcap-case1.dat"), model);
  std::map<std::string, std::string> kept;
  for (const char* f : {"flexcap-case1.key", "flexcap-case1.origin", "flexcap-case2.dat", "flexcap-case2.key",
                        "flexcap-case2.origin"})
    kept[f] = test::read_file(w.file(f));

  const std::string from = "\n 400000.0 ", to = "\n 500000.0 ";
  ASSERT_NE(t.find(from), std::string::npos);
  t.replace(t.find(from), from.size(), to);
  EXPECT_EQ(w.run(t, "a"), status::PLATE_MODEL);
  for (const std::string& f : results) {
    EXPECT_TRUE(!std::filesystem::exists(w.file(f)) || std::filesystem::file_size(w.file(f)) == 0) << f;
  }
  EXPECT_EQ(test::read_file(w.file("flexcap-case1.dat")), model);
  for (const auto& [f, text] : kept) EXPECT_EQ(test::read_file(w.file(f)), text) << f;
}

// A pile outside the flexible cap's plate has no element to act on: the
// run is refused with a message that says so, names the pile and gives its
// position and the plate's extent in the input's axes (feet). The mesh
// spans Y from CAPXO - L/2 to CAPXO + L/2 and plate y from -CAPYO - W/2 to
// -CAPYO + W/2, plate y being the group's -Z: a 6 ft cap centred at Y = 4,
// Z = 4 spans 1 to 7 ft both ways and holds a pile at Y = 4, Z = 4, but not
// one at Y = 4, Z = -4.
Group one_pile_under_cap_at_4_4(double z, int flex) {
  Group g;
  g.flex = flex;
  g.n = 1;
  g.cap = 6.0;
  g.centre = "4.0 4.0";
  g.y = 4.0;
  g.z = z;
  return g;
}

TEST(FlexibleCap, APileOutsideThePlateIsRefusedInTheInputsAxes) {
  for (const double z : {4.0, -4.0}) {
    SCOPED_TRACE(z);
    // The pile inside: the model is written; outside: its solution refused.
    const test::InputRun run(input(one_pile_under_cap_at_4_4(z, z > 0.0 ? 2 : 1)));
    if (z > 0.0) {
      EXPECT_EQ(run.status, 0);
      continue;
    }
    EXPECT_EQ(run.status, status::PLATE_MODEL);
    const std::string runtime = test::read_file(test::run_file(run.dir, 10));
    const std::string lead = "FLEXIBLE-CAP RECORD: PILE ";
    const auto at = runtime.find(lead);
    ASSERT_NE(at, std::string::npos) << runtime;
    const std::string line = runtime.substr(at, runtime.find('\n', at) - at);
    // The pile, its Y and Z, then the plate's Y and Z from and to.
    std::vector<double> values;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
      if (word.back() == ',') word.pop_back();
      char* end = nullptr;
      const double v = std::strtod(word.c_str(), &end);
      if (end != word.c_str() && *end == '\0') values.push_back(v);
    }
    EXPECT_EQ(values, (std::vector<double>{1, 4, -4, 1, 7, 1, 7})) << line;
    for (const char* words_said : {" AT Y = ", ", Z = ", " FT LIES OUTSIDE THE CAP'S PLATE, WHICH SPANS Y = ", " AND Z = "})
      EXPECT_NE(line.find(words_said), std::string::npos) << words_said;
    EXPECT_EQ(runtime.find("NOT DEFINED"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(run.dir.file("flexcap-case1.dat")));
  }
}

// The write-only mode writes the model for the user to edit: a pile outside
// the input's plate is written as the input gives it, with a warning on the
// runtime file and standard error that names the pile, its position and the
// plate's extent, and says that the model cannot be solved until the plate
// is widened.
TEST(FlexibleCap, TheWriteOnlyModeWritesAPileOutsideThePlateWithAWarning) {
  testing::internal::CaptureStderr();
  const test::InputRun run(input(one_pile_under_cap_at_4_4(-4.0, 2)));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.status, 0);
  const std::string pile = "FLEXIBLE-CAP RECORD: PILE 1 AT Y = 4.00000, Z = -4.00000 FT LIES OUTSIDE THE CAP'S PLATE";
  const std::string how = "THE PLATE MODEL flexcap-case1.dat IS WRITTEN AS THE INPUT GIVES IT, BUT CANNOT BE SOLVED "
                          "UNTIL THE PLATE IS WIDENED IN THE MODEL OR IN THE INPUT";
  const std::string runtime = test::read_file(test::run_file(run.dir, 10));
  for (const std::string* text : {&pile, &how}) {
    EXPECT_NE(runtime.find(*text), std::string::npos) << runtime;
    EXPECT_NE(err.find(*text), std::string::npos) << err;
  }
  EXPECT_TRUE(std::filesystem::exists(run.dir.file("flexcap-case1.dat")));
  const auto status = test::read_lines(test::run_file(run.dir, 11));
  EXPECT_NE(std::find(status.begin(), status.end(), "     9 PLATE MODEL WRITTEN, NOT ANALYZED"), status.end());
}

// A model the user brings (no record of its writer) is solved as it
// stands, its piles located in its own plate: the two-pile input (a 4 x 2 m
// cap, a plate of 2 x 1 elements) with pile 2 moved to Y = 3 m, beside a
// model written for an 8 m plate of 4 x 1 elements. The model carries the
// input's 1200 kN down; the piles take it by statics.
TEST(FlexibleCap, ABroughtModelIsSolvedInItsOwnPlate) {
  std::string wide = test::fixture("flexcap-two-piles-si.inp");
  const auto edit = [](std::string& t, const std::string& from, const std::string& to) {
    const auto at = t.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    t.replace(at, from.size(), to);
  };
  std::string moved = wide;
  edit(moved, " 0.0 1.0 0.0 0.0 90.0 0.0 0.0\n", " 0.0 3.0 0.0 0.0 90.0 0.0 0.0\n");
  edit(wide, " 4.0 2.0 1.0 0.0 0.0 0\n 0.0 0.0 2 1", " 8.0 2.0 1.0 0.0 0.0 0\n 0.0 0.0 4 1");
  edit(wide, " 0.0 1.0 0.0 0.0 90.0 0.0 0.0\n", " 0.0 3.0 0.0 0.0 90.0 0.0 0.0\n");
  edit(wide, " 1200.0 60.0 ", " 1200.0 0.0 ");
  edit(moved, " 1200.0 60.0 ", " 1200.0 0.0 ");
  edit(wide, " 2 3 0 1 ", " 2 3 0 2 ");
  Workdir w;
  ASSERT_EQ(w.run(wide, "wide"), 0);
  std::filesystem::remove(w.file("flexcap-case1.origin"));
  const std::string model = test::read_file(w.file("flexcap-case1.dat"));

  ASSERT_EQ(w.run(moved, "run"), 0);
  EXPECT_TRUE(w.reports("     PLATE MODEL READ FROM flexcap-case1.dat, NOT WRITTEN BY THIS INPUT", "run"));
  EXPECT_TRUE(w.has_line(11, "    1 ANALYSIS COMPLETED", "run"));
  expect_pile_load(w, 1200.0);
  EXPECT_EQ(test::read_file(w.file("flexcap-case1.dat")), model);

  // The same input writing its own model: the pile outside its 4 m plate
  // is said, and the model written; solving it is refused.
  std::string write_only = moved;
  edit(write_only, " 2 3 0 1 ", " 2 3 0 2 ");
  std::filesystem::remove(w.file("flexcap-case1.dat"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(w.run(write_only, "run"), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("PILE 2 AT Y = 3.00000, Z = 0.00000 M LIES OUTSIDE THE "
                                                        "CAP'S PLATE, WHICH SPANS Y = -2.00000 TO 2.00000"),
            std::string::npos);
  EXPECT_TRUE(w.has_line(11, "     9 PLATE MODEL WRITTEN, NOT ANALYZED", "run"));
  EXPECT_EQ(w.run(moved, "run"), status::PLATE_MODEL);
  EXPECT_TRUE(w.says("PILE 2 AT Y = 3.00000, Z = 0.00000 M LIES OUTSIDE THE CAP'S PLATE", "run"));
}

// A model brought by the user (no record of its writer) whose count of
// concentrated loads NCLOD its records do not bear out: -1, or 0 with the
// load record still there, where the reader would take the load as pile
// point 1 and leave pile 4's record; both are refused, naming the model,
// the count and its value. Counted, the load is the model's -400 kips at
// the centre of four piles at the corners of a square: by statics and
// symmetry each pile carries 100 kips (the model is then the one the input
// writes, and is solved as such).
TEST(FlexibleCap, ABroughtModelWhoseCountsItsRecordsDoNotBearOutIsRefused) {
  const std::string model = test::fixture("plate-model-load-count-negative.flexcap-case1.dat");
  const std::string counts = "       0       0      -1       0       0       0       4       1\n";
  ASSERT_NE(model.find(counts), std::string::npos);
  const auto with_loads = [&](const char* n) {
    std::string t = model;
    t.replace(t.find(counts) + 16, 8, n);
    return t;
  };
  const std::string input = test::fixture("plate-model-load-count-negative.inp");
  {
    Workdir w;
    test::write_file(w.file("flexcap-case1.dat"), model);
    EXPECT_EQ(w.run(input, "run"), status::BAD_CONTROL);
    EXPECT_TRUE(w.has_line(10, "     PLATE MODEL FILE flexcap-case1.dat, CONTROL RECORD:", "run"));
    EXPECT_TRUE(w.has_line(10, "       NCLOD (CONCENTRATED LOADS): -1 GIVEN, EXPECTED A NUMBER OF RECORDS, 0 OR MORE",
                           "run"));
  }
  {
    Workdir w;
    test::write_file(w.file("flexcap-case1.dat"), with_loads("       0"));
    EXPECT_EQ(w.run(input, "run"), status::BAD_CONTROL);
    EXPECT_TRUE(
        w.has_line(10, "     PLATE MODEL FILE flexcap-case1.dat, AFTER ITS LAST COUNTED RECORD, LINE 90:", "run"));
    EXPECT_TRUE(w.says("NCLOD 0, NCSTI 0, NELOD 0, NESTI 0, NCTSTI 4): A COUNT IS BELOW THE NUMBER OF RECORDS", "run"));
  }
  {
    Workdir w;
    test::write_file(w.file("flexcap-case1.dat"), with_loads("       1"));
    ASSERT_EQ(w.run(input, "run"), 0);
    const Piles p = flexible_piles(w.dir);
    ASSERT_EQ(p.force.size(), 8u);  // cases 1 and 2
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(p.force[std::size_t(k)][0], -100000.0, 100.0) << k + 1;
  }
}

// The values of an edited plate model that the plate report and results
// file repeat are values the run accepted: one too wide for its field
// prints asterisks and draws the warning of the echo (value, field, file,
// line), and the run ends as it would with a value that fits. The two-pile
// input (DT 0.1, DTMIN 0.001, 100 iterations; a plate of 2 x 1 elements,
// element 1 on nodes 9 11 3 1 10 7 2 6, node 1 at X = -2, Y = 1) is
// written, edited and solved:
// - DT 99999.0 fits `F10.4`, 100000.0 needs 11 columns; either first step
//   lies beyond TEND = 1, so no step is solved and the case does not
//   converge, the same for both;
// - a node label of 9 digits needs 9 columns of the echo's `1X I8` and of
//   the results file's I5; an element label of 9 digits those of the
//   echo's I8 and of the stress table's 'ELEMENT NO.=' I5. Labels are only
//   printed: the case completes.
TEST(FlexibleCap, AModelValueTooWideForItsEchoIsWarnedOf) {
  struct Lost {
    const char* file;
    const char* line;  // the start of the line in the file
    const char *value, *field;
  };
  struct Case {
    const char *what, *record, *edited, *verdict;
    std::vector<Lost> lost;
  } const cases[] = {
      {"DT 99999.0", "\n    0.1000    0.0000", "\n   99999.0    0.0000", "    3 NO CONVERGENCE ON PILE CAP", {}},
      {"DT 100000.0", "\n    0.1000    0.0000", "\n  100000.0    0.0000", "    3 NO CONVERGENCE ON PILE CAP",
       {{"flexcap-case1.rep",
         "    DT =**********      TINI =    0.0000     TEND  =    1.0000     DTMIN =    0.0010     MAXITER =  100",
         "1E+05", "F10.4"}}},
      {"a node label of 9 digits", "\n       1       1     -2.0000      1.0000\n",
       "\n       1 123456789     -2.0000      1.0000\n", "    1 ANALYSIS COMPLETED",
       {{"flexcap-case1.rep", " ********      -2.0000       1.0000", "123456789", "I8"},
        {"flexcap-case1.res", "*****  ", "123456789", "I5"}}},
      {"an element label of 9 digits", "\n       1       1       1       9      11",
       "\n       1 987654321       1       9      11", "    1 ANALYSIS COMPLETED",
       {{"flexcap-case1.rep", "********       1       9      11       3       1      10       7       2       6",
         "987654321", "I8"},
        {"flexcap-case1.rep", "     ELEMENT NO.=*****", "987654321", "I5"}}},
  };
  std::string input = test::fixture("flexcap-two-piles-si.inp");
  const std::string solve = " 2 3 0 1 ", write_only = " 2 3 0 2 ";
  ASSERT_EQ(input.find(solve), input.rfind(solve));
  const std::size_t control = input.find(solve);
  ASSERT_NE(control, std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    input.replace(control, write_only.size(), write_only);
    ASSERT_EQ(w.run(input, "run"), 0);
    std::string model = test::read_file(w.file("flexcap-case1.dat"));
    const std::size_t at = model.find(c.record);
    ASSERT_NE(at, std::string::npos) << model;
    model.replace(at, std::string(c.record).size(), c.edited);
    test::write_file(w.file("flexcap-case1.dat"), model);

    input.replace(control, solve.size(), solve);
    testing::internal::CaptureStderr();
    EXPECT_EQ(w.run(input, "run"), 0);
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(w.reports("     PLATE MODEL READ FROM flexcap-case1.dat, AS EDITED AFTER THIS INPUT WROTE IT", "run"));
    const auto verdict = test::read_lines(test::run_file(w.dir, 11, "run"));
    ASSERT_FALSE(verdict.empty());
    EXPECT_EQ(verdict.back(), c.verdict);
    const std::string runtime = test::read_file(test::run_file(w.dir, 10, "run"));
    EXPECT_EQ(runtime.find("CANNOT BE WRITTEN COMPLETELY"), std::string::npos) << runtime;
    EXPECT_EQ(runtime.find("DOES NOT FIT ITS FIELD") == std::string::npos, c.lost.empty()) << runtime;
    for (const Lost& l : c.lost) {
      const auto lines = test::read_lines(w.file(l.file));
      const auto found = std::find_if(lines.begin(), lines.end(),
                                      [&](const std::string& s) { return s.rfind(l.line, 0) == 0; });
      ASSERT_NE(found, lines.end()) << l.line;
      const std::string warned = "THE INPUT VALUE " + std::string(l.value) + " DOES NOT FIT ITS FIELD (" + l.field +
                                 ") ON LINE " + std::to_string(found - lines.begin() + 1) + " OF FILE '" + l.file +
                                 "': PRINTED AS ASTERISKS\n";
      EXPECT_NE(runtime.find(" " + warned), std::string::npos) << runtime;
      EXPECT_NE(console.find("\n" + warned), std::string::npos) << console;
    }
  }
}

TEST(FlexibleCap, TorsionThresholdIsTheSinglePrecisionConstant) {
  for (const auto& [mx, nclod] : {std::pair{"1.0e-10", 1}, std::pair{"2.0e-10", 9}}) {
    Group g;
    g.flex = 2;
    g.mesh = 1;
    g.n = 1;
    g.load = std::string(" 100000.0 0.0 0.0 0.0 0.0 ") + mx + " 0.0 0.0 0.0";
    const test::InputRun run(input(g));
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(numbers(test::read_lines(run.dir.file("flexcap-case1.dat"))[1])[10], nclod) << mx;
  }
}

// A load the piles cannot carry (300 kips on each 24-in pipe in sand): the
// failing step is halved and retried,
// the stepping ends below the minimum step, and the case reports the share
// of the load that was solved, as the rigid cap does.
TEST(FlexibleCap, StepsHalvedDownToTheMinimumGiveAPartialSolution) {
  Group g;
  g.flex = 1;
  g.load = " 0.0 1200000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
  std::string t = input(g);
  t.replace(t.find(" 0 0 0 1 0 100 100"), 18, " 0 0 0 1 0 8 100");
  t.replace(t.find(" 0.00001 0.00001 0.5 0.01"), 25, " 0.00001 0.00001 0.5 0.2");
  const test::InputRun run(t);
  ASSERT_EQ(run.status, 0);
  const auto log = test::read_lines(run.dir.file("flexcap-case1.log"));
  std::vector<std::string> steps;
  for (const auto& l : log)
    if (l.rfind("STEP ", 0) == 0) steps.push_back(l);
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps[1], "STEP     2   TCUR   =    1.0000  DT =     0.5000");
  EXPECT_EQ(steps[2], "STEP     2   TCUR   =    0.7500  DT =     0.2500");
  EXPECT_EQ(log.back(), "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED");
  // The share solved is the time of the last converged step.
  std::string last;
  for (const auto& l : test::read_lines(run.dir.file("flexcap-case1.rep")))
    if (l.rfind("   STEP =", 0) == 0) last = l;
  const double percent = 100.0 * std::stod(last.substr(last.find("TIME =") + 6));
  const auto stat = test::read_lines(test::run_file(run.dir, 11));
  char line[64];
  std::snprintf(line, sizeof line, "    2 SOLUTION AT %8.2f %% OF THE TOTAL LOAD", percent);
  EXPECT_EQ(stat.back(), line);
  const auto results = test::read_file(test::run_file(run.dir, 7));
  EXPECT_NE(results.find("COULD NOT GET SOLUTION FOR 100% OF THE LOAD"), std::string::npos);
}

// A moment of 1E30 lb-in about Z on the example's flexible cap throws the
// plate's iterates beyond the range of numbers: every attempt at a step of
// its first case fails as one that does not converge, down to the minimum
// step, and the case has no solved share; the second case is solved. The
// log and the trace say so and print no NaN or infinity.
TEST(FlexibleCap, AnIterationBeyondTheRangeOfNumbersDoesNotConverge) {
  std::string t = test::read_file(std::string(KORVA_TEST_DATA) + "/../../examples/flexible-cap.inp");
  const std::string load = "\n 400000.0 0.0 0.0 0.0 ";
  const auto at = t.find(load);
  ASSERT_NE(at, std::string::npos);
  t.replace(at, load.size(), "\n 400000.0 0.0 1.0E30 0.0 ");
  const test::InputRun run(t);
  ASSERT_EQ(run.status, 0);
  std::vector<std::string> cases;
  for (const auto& l : test::read_lines(test::run_file(run.dir, 11)))
    if (l.size() > 5 && l.rfind("    ", 0) == 0 && l[4] >= '0' && l[4] <= '9') cases.push_back(l);
  EXPECT_EQ(cases, (std::vector<std::string>{"    3 NO CONVERGENCE ON PILE CAP", "    1 ANALYSIS COMPLETED"}));
  int diverged = 0, ended = 0;
  for (const char* name : {"flexcap-case1.log", "fort.9"}) {
    for (const auto& l : test::read_lines(run.dir.file(name))) {
      EXPECT_EQ(l.find("NaN"), std::string::npos) << name << ": " << l;
      EXPECT_EQ(l.find("Infinity"), std::string::npos) << name << ": " << l;
      if (l.find("NO FINITE SOLUTION: THE STEP DOES NOT CONVERGE") != std::string::npos) ++diverged;
      if (l.rfind("error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED", 0) == 0) ++ended;
    }
  }
  EXPECT_GT(diverged, 0);
  EXPECT_EQ(ended, 1);
}

// The example's cap lifted by 1E10 lb, far beyond what its four piles carry
// in pull-out even at the smallest step: no step balances, so neither case
// reads complete: each ends as a case that does not converge, and the log
// says why.
TEST(FlexibleCap, ACapWhosePilesDoNotCarryItsLoadDoesNotConverge) {
  std::string t = test::read_file(std::string(KORVA_TEST_DATA) + "/../../examples/flexible-cap.inp");
  const auto replace_all = [&](const std::string& from, const std::string& to) {
    for (auto at = t.find(from); at != std::string::npos; at = t.find(from, at + to.size())) t.replace(at, from.size(), to);
  };
  replace_all("\n 400000.0 ", "\n -1.0E10 ");
  // Ten iterations an attempt are enough to show it (the example allows 100).
  replace_all(" 0 0 0 1 0 100 100", " 0 0 0 1 0 10 100");
  const test::InputRun run(t);
  ASSERT_EQ(run.status, 0);
  std::vector<std::string> cases;
  for (const auto& l : test::read_lines(test::run_file(run.dir, 11)))
    if (l.size() > 5 && l.rfind("    ", 0) == 0 && l[4] >= '0' && l[4] <= '9') cases.push_back(l);
  EXPECT_EQ(cases, (std::vector<std::string>(2, "    3 NO CONVERGENCE ON PILE CAP")));
  // The piles are evaluated at a converged step only: the trace holds no
  // force of a pile, and the results and summary files do not point at any.
  EXPECT_TRUE(flexible_piles(run).force.empty());
  for (int record : {7, 8}) {
    const std::string text = test::read_file(test::run_file(run.dir, record));
    EXPECT_EQ(text.find("FORCES OF THE PILES ON THE CAP IN"), std::string::npos) << record;
    const std::string line = "\n     NO PLATE STEP CONVERGED: fort.9 HOLDS NO FORCES OF THE PILES OF THIS CASE\n";
    std::size_t said = 0;
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++said;
    EXPECT_EQ(said, 2u) << record;
  }
  const auto log = test::read_lines(run.dir.file("flexcap-case1.log"));
  EXPECT_EQ(log.back(), "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED");
}

// Answers a run's polls of its stop-request file one at a time: a poll
// opens the file for writing, which a read lease on the file holds up until
// the lease is given up. While the run waits there, `now` looks at the
// state of the run; once it says so, the file under the name holds a stop
// request for the next poll. Until then each poll leaves under the name a
// new empty file, leased in its turn, so that no poll passes unseen and the
// stop lands at a point of the run, not at a time.
class StopWhen {
 public:
  StopWhen(std::string name, std::function<bool()> now) : name_(std::move(name)), now_(std::move(now)) {
    old_ = signal(SIGIO, SIG_IGN);  // the breaks of the leases are looked for, not signalled
    fd_ = leased(name_);
    thread_ = std::thread([this] { loop(); });
  }
  ~StopWhen() {
    done_.store(true);
    thread_.join();
    if (fd_ >= 0) close(fd_);
    signal(SIGIO, old_);
  }
  StopWhen(const StopWhen&) = delete;
  StopWhen& operator=(const StopWhen&) = delete;
  bool leased() const { return leased_; }

 private:
  // A new empty file under `name`, opened for reading with a read lease.
  int leased(const std::string& name) {
    test::write_file(name, "");
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    leased_ = fd >= 0 && fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    return fd;
  }
  void loop() {
    while (!done_.load() && fd_ >= 0 && leased_) {
      if (fcntl(fd_, F_GETLEASE) == F_RDLCK) {
        usleep(1000);
        continue;
      }
      // A poll waits: the file it opens keeps its (empty) content, and the
      // next poll reads the one put under the name now.
      const std::string next = name_ + ".next";
      int fd = -1;
      if (now_()) {
        test::write_file(next, "1\n");
      } else {
        fd = leased(next);
      }
      std::rename(next.c_str(), name_.c_str());
      fcntl(fd_, F_SETLEASE, F_UNLCK);
      close(fd_);
      fd_ = fd;
    }
  }
  std::string name_;
  std::function<bool()> now_;
  sighandler_t old_ = SIG_DFL;
  int fd_ = -1;
  bool leased_ = false;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// The example's flexible-cap run stopped after the first plate step of
// case 1 converged (while the run waits at its first poll of the stop
// request in step 2, the file gets the request that the next poll reads),
// and stopped before any step converged (the request put there at the
// first poll inside the plate's stepping; case 2 is never started): the
// results and summary files
// say how many steps converged, at what share of the load (the steps are a
// tenth of it), where their blocks stand, and that fort.9 holds no forces
// of the piles (they are evaluated only after the last step); never that
// no step converged when one did.
TEST(FlexibleCap, AStoppedPlateSaysHowManyStepsConvergedAndWhereTheyStand) {
  struct Case {
    const char* what;
    std::function<bool()> now;
    std::size_t steps;
    const char* line;
    const char* status_line;  // the case's line on the status file
  };
  const Case cases[] = {
      {"after its first step", [] { return PLCTL.ISTEP >= 2; }, 1,
       "     PLATE STOPPED BY THE USER AFTER 1 CONVERGED STEP, THE LAST AT  10.00 % OF THE TOTAL LOAD: THEIR "
       "BLOCKS STAND IN flexcap-case1.res AND flexcap-case1.rep",
       "    4 ANALYSIS STOPPED BY THE USER AT    10.00 % OF THE TOTAL LOAD"},
      {"before its first step", [] { return PLCTL.NPOIN > 0; }, 0,
       "     PLATE STOPPED BY THE USER BEFORE ITS FIRST STEP CONVERGED: fort.9 HOLDS NO FORCES OF THE PILES OF "
       "THIS CASE",
       "    4 ANALYSIS STOPPED BY THE USER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    const std::string input = test::example_input("flexible-cap.inp");
    int32_t status = -1;
    {
      StopWhen stop(test::run_file(w.dir, namesdat::STOPREQ), c.now);
      ASSERT_TRUE(stop.leased());
      status = w.run(input, "run");
    }
    EXPECT_EQ(status, status::STOPPED);
    std::size_t blocks = 0;
    for (const auto& l : test::read_lines(w.file("flexcap-case1.res"))) blocks += l.rfind("STEP ", 0) == 0;
    EXPECT_EQ(blocks, c.steps);
    for (int record : {7, 8}) {
      SCOPED_TRACE(record);
      EXPECT_TRUE(w.has_line(record, c.line, "run"));
      if (c.steps > 0) {
        EXPECT_TRUE(w.has_line(record, "     THE STOP CAME BEFORE THE PILES WERE EVALUATED AT THE LAST STEP: fort.9 "
                                       "HOLDS NO FORCES OF THE PILES OF THIS CASE", "run"));
      }
      const std::string text = test::read_file(test::run_file(w.dir, record, "run"));
      EXPECT_EQ(text.find("NO PLATE STEP CONVERGED"), std::string::npos);
      EXPECT_EQ(text.find("FORCES OF THE PILES ON THE CAP IN"), std::string::npos);
    }
    EXPECT_TRUE(flexible_piles(w.dir).force.empty());
    // The case's line stands before the heading of case 2, which the stop
    // came before: its lines say so.
    const auto status_file = test::read_lines(test::run_file(w.dir, 11, "run"));
    const auto second = std::find(status_file.begin(), status_file.end(), "LOAD CASE :     2");
    ASSERT_NE(second, status_file.end());
    ASSERT_NE(second, status_file.begin());
    EXPECT_EQ(*(second - 1), c.status_line);
    EXPECT_EQ(std::vector<std::string>(second + 1, status_file.end()),
              (std::vector<std::string>{"      ANALYSIS NOT STARTED",
                                        "    4 ANALYSIS STOPPED BY THE USER BEFORE IT STARTED"}));
  }
}

// The status lines of the cases and combinations of a run, in order.
std::vector<std::string> case_lines(const test::InputRun& run) {
  std::vector<std::string> cases;
  for (const auto& l : test::read_lines(test::run_file(run.dir, 11)))
    if (l.size() > 5 && l.rfind("    ", 0) == 0 && l[4] >= '0' && l[4] <= '9') cases.push_back(l);
  return cases;
}

// Four fixed-head piles at +-0.75 m on a curve of +-200 kN at +-5 mm,
// level beyond its ends (item 19 = 1), under a stiff plate (E 3E13 kPa)
// and 1,500 kN m about Z, past their axial couple (4 x 200 kN x 0.75 m =
// 600 kN m): the case completes with every pile at its end force, the
// pushed row (y = -0.75 m) standing on its end, the pulled row beyond, and
// the piles' bending carrying the other 900 kN m, as on the rigid cap.
TEST(FlexibleCap, AStiffPlatePastItsPilesAxialCoupleCompletesWithThePushedRowOnItsEnd) {
  const test::InputRun run(test::fixture("four-piles-1500-kn-m-past-axial-couple-item-19-1-plate.inp"));
  ASSERT_EQ(run.status, 0);
  const auto cases = case_lines(run);
  ASSERT_EQ(cases.size(), 1u);
  EXPECT_EQ(cases[0].rfind("    12 ANALYSIS COMPLETED, PILES BEYOND THE END OF THEIR CURVES", 0), 0u) << cases[0];
  const Piles f = flexible_piles(run);
  ASSERT_EQ(f.force.size(), 4u);
  ASSERT_EQ(f.disp.size(), 4u);
  for (std::size_t p = 0; p < 4; ++p) {
    ASSERT_GE(f.force[p].size(), 6u);
    ASSERT_GE(f.disp[p].size(), 1u);
    const bool pushed = p < 2;
    // The forces of the piles on the cap: a pushed pile pushes it up.
    EXPECT_NEAR(f.force[p][0], pushed ? -200.0 : 200.0, 1e-6 * 200.0);
    if (pushed) {
      EXPECT_NEAR(f.disp[p][0], 0.005, 1e-4 * 0.01);
    } else {
      EXPECT_LT(f.disp[p][0], -0.005);
    }
  }
  const double Y[4] = {-0.75, -0.75, 0.75, 0.75}, Z[4] = {-0.75, 0.75, -0.75, 0.75};
  const CapResultant on_cap = resultant_about_origin(f.force, Y, Z);
  EXPECT_NEAR(on_cap.sum[0], 0.0, 1e-6 * 800.0);
  EXPECT_NEAR(on_cap.sum[5], -1500.0, 1e-4 * 1500.0);
}

// Nine fixed-head 324 mm pipes at 1.5 m under a 4 x 4 x 1 m plate (E 3E13
// kPa, 8 x 8 elements), on a user axial curve that peaks at 200 kN: the
// group carries at most 9 x 200 = 1,800 kN along the piles' axes. A load
// below that completes; one past it ends short at a share whose load is at
// most 1,800 kN (to 0.1 %), and the forces of the piles printed for that
// share carry it: the pile tops sum to the share times the load within the
// larger of the cap tolerance and 1E-4 of the load (and the 0.005 % to
// which the share is printed). Increments of 0.1 take the full load in ten
// steps, none repeated at the end.
TEST(FlexibleCap, PastWhatItsPilesCarryAPlateEndsShortInBalance) {
  struct Case {
    const char* file;
    std::vector<double> loads;  // kN, case by case
    double captol;
  };
  constexpr double CAPACITY = 9 * 200.0;
  for (const Case& k : {Case{"nine-piles-200-kn-stiff-curve-plate.inp", {1791.0, 1803.6, 1818.0, 1890.0}, 1.0e-5},
                        Case{"nine-piles-200-kn-curve-plate-1818-kn.inp", {1818.0}, 1.0e-3}}) {
    SCOPED_TRACE(k.file);
    const test::InputRun run(test::fixture(k.file));
    ASSERT_EQ(run.status, 0);
    const auto cases = case_lines(run);
    ASSERT_EQ(cases.size(), k.loads.size());
    const Piles f = flexible_piles(run);
    ASSERT_EQ(f.force.size(), 9 * k.loads.size());
    for (std::size_t i = 0; i < k.loads.size(); ++i) {
      const double load = k.loads[i];
      SCOPED_TRACE("load " + std::to_string(load));
      double share = 1.0;
      if (load <= CAPACITY) {
        EXPECT_EQ(cases[i], "    1 ANALYSIS COMPLETED");
      } else {
        ASSERT_EQ(cases[i].rfind("    2 SOLUTION AT ", 0), 0u) << cases[i];
        share = std::stod(cases[i].substr(18)) / 100.0;
        EXPECT_LE(share * load, CAPACITY * 1.001);
      }
      double carried = 0.0;
      for (std::size_t p = 0; p < 9; ++p) carried -= f.force[9 * i + p][0];
      EXPECT_NEAR(carried, share * load, (std::max(k.captol, 1.0e-4) + 5.0e-5) * load);
    }
    if (k.loads[0] <= CAPACITY) {
      std::vector<std::string> steps;
      for (const auto& l : test::read_lines(run.dir.file("flexcap-case1.log")))
        if (l.rfind("STEP ", 0) == 0) steps.push_back(l);
      ASSERT_EQ(steps.size(), 10u);
      EXPECT_EQ(steps.back(), "STEP    10   TCUR   =    1.0000  DT =     0.1000");
    }
  }
}

// A 2 x 2 SI group under a stiff plate, on a user axial curve that gives out
// at -200 kN in pull-out (-5 mm), control item 19 = 0: a moment about Z alone
// (case 2), and with a vertical load (case 3), pulls the piles on one side
// past that end while the others carry the load, as under the rigid cap
// (the input's rigid twin). Each case ends as the twin's does: case 1
// completes, cases 2 and 3 end 12 naming piles 3 and 4 beyond the first
// point of their axial curves, with the warning block on the results file.
TEST(FlexibleCap, PilesBeyondACurvesEndAreNamedAsUnderTheRigidCap) {
  const test::InputRun rigid(test::fixture("flexible-cap-piles-past-pull-out-end-rigid.inp"));
  const test::InputRun flex(test::fixture("flexible-cap-piles-past-pull-out-end.inp"));
  ASSERT_EQ(rigid.status, 0);
  ASSERT_EQ(flex.status, 0);
  const auto expected = case_lines(rigid);
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_EQ(expected[0], "    1 ANALYSIS COMPLETED");
  for (std::size_t i = 1; i < 3; ++i)
    EXPECT_EQ(expected[i], "    12 ANALYSIS COMPLETED, PILES BEYOND THE END OF THEIR CURVES: "
                           "PILE 3 AXIAL FIRST POINT -5.0000E-03 M; PILE 4 AXIAL FIRST POINT -5.0000E-03 M");
  EXPECT_EQ(case_lines(flex), expected);
  const std::string block = "THE STATE REACHED LEAVES PILES BEYOND THE END OF THEIR CURVES:";
  for (const test::InputRun* run : {&rigid, &flex}) {
    const std::string text = test::read_file(test::run_file(run->dir, 7));
    std::size_t said = 0;
    for (auto at = text.find(block); at != std::string::npos; at = text.find(block, at + 1)) ++said;
    EXPECT_EQ(said, 2u);
  }
}

// One 14 in pipe pile, 10 kips along Y, its head on rotational springs of
// 0.001, 1 and 100 lb-in/rad about both axes, under a 10 x 10 x 3 ft plate
// of E 3.6E6 or 3.6E9 psi. Springs that soft carry no moment worth the
// name: the head is as good as pinned, and the cap, which rests on that
// one pile, turns with the head's slope. The plate's equations hold its
// turn only through the springs, 1E-14 of their own terms and less, which
// their rounding loses; every case completes all the same, its head within
// 0.3 % of the pinned head's deflection under the rigid cap (the input's
// rigid twin) and its turn within 2 % of the rigid cap's on springs of 1
// lb-in/rad, which turns with the head's slope.
TEST(FlexibleCap, SoftRotationalHeadSpringsUnderAPlateGiveThePinnedHead) {
  const std::string pinned = test::fixture("soft-head-springs-pinned-twin-rigid.inp");
  const std::string springs = " 3 3 1 0 0 0 0 0 1 1\n ";
  const auto on_springs = [&](const std::string& k) {
    return test::replaced(pinned, " 1 1 1 0 0 0 0 0 1 1\n 0.0 0.0 1.0", springs + k + " " + k + " 1.0");
  };
  // The rigid cap's displacement at the origin: Y, and the turn about Z.
  const auto cap = [](const test::InputRun& run) {
    const auto lines = test::read_lines(test::run_file(run.dir, 7));
    double y = 0.0, turn = 0.0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i].find("HORIZONTAL Y,IN") != std::string::npos) y = numbers(lines[i + 1]).at(1);
      if (lines[i].find("ANGLE ROT. Z,RAD") != std::string::npos) turn = numbers(lines[i + 1]).at(2);
    }
    return std::pair{y, turn};
  };
  const test::InputRun rigid(pinned), rigid_springs(on_springs("1.0"));
  ASSERT_EQ(rigid.status, 0);
  ASSERT_EQ(rigid_springs.status, 0);
  const double y = cap(rigid).first, turn = cap(rigid_springs).second;
  ASSERT_GT(std::fabs(turn), 1.0e-3);
  EXPECT_NEAR(cap(rigid_springs).first, y, 1.0e-5);
  for (const char* E : {"3.6E6", "3.6E9"})
    for (const char* k : {"0.001", "1.0", "100.0"}) {
      SCOPED_TRACE(std::string("E ") + E + " psi, springs " + k + " lb-in/rad");
      std::string t = test::replaced(on_springs(k), " 1 3 0 0 0 0 0 1 0", " 1 3 0 1 0 0 0 1 0");
      t = test::replaced(t, " 10.0 10.0 3.0 0.0 0.0 0\n",
                         std::string(" 10.0 10.0 3.0 0.0 0.0 0\n 0.0 0.0 4 4 ") + E + " 0.2\n");
      const test::InputRun flex(t);
      ASSERT_EQ(flex.status, 0);
      EXPECT_EQ(case_lines(flex), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
      const Piles f = flexible_piles(flex);
      ASSERT_EQ(f.disp.size(), 1u);
      EXPECT_NEAR(f.disp[0][1], y, 0.003 * std::fabs(y));
      EXPECT_NEAR(f.disp[0][5], turn, 0.02 * std::fabs(turn));
    }
}

// The flexible cap stores no pile results: the case envelopes of the
// example's two flexible-cap cases say that they leave them out and print
// no table (of zeros).
TEST(FlexibleCap, EnvelopesLeaveOutFlexibleCapCases) {
  std::string t = test::read_file(std::string(KORVA_TEST_DATA) + "/../../examples/flexible-cap.inp");
  const std::string counts = "\n 2 0 0 0 0 ";
  ASSERT_NE(t.find(counts), std::string::npos);
  std::string sw;
  for (int k = 0; k < 25; ++k) sw += " 1";
  const auto at = t.find(counts);
  t.replace(at, t.find('\n', at + 1) - at, "\n 2 1 1 1 0\n" + sw);
  const test::InputRun run(t);
  ASSERT_EQ(run.status, 0) << run.end_message().front();
  for (int record : {7, 8}) {
    SCOPED_TRACE(record);
    const auto lines = test::read_lines(test::run_file(run.dir, record));
    for (const char* env : {"MINIMUM ENVELOPE", "MAXIMUM ENVELOPE"}) {
      const std::vector<std::string> heading = {
          std::string("     CASE NAME     : ") + env, "",
          "     THE ENVELOPE LEAVES OUT 2 FLEXIBLE-CAP LOAD CASES: THEIR RESULTS ARE IN THEIR PLATE FILES",
          "     NO OTHER LOAD CASE ANALYSED WITH THE RIGID CAP: NO ENVELOPE TABLE"};
      EXPECT_NE(std::search(lines.begin(), lines.end(), heading.begin(), heading.end()), lines.end()) << env;
    }
    for (const auto& l : lines) {
      EXPECT_EQ(l.find("* TABLE L *"), std::string::npos) << l;
      EXPECT_EQ(l.find("* TABLE M *"), std::string::npos) << l;
    }
  }
  const auto report2 = test::read_file(test::run_file(run.dir, 12));
  EXPECT_EQ(report2.find("TABLE L"), std::string::npos);
}

// A node whose coordinate the plate model file cannot hold (F12.4 after the
// node number or the coordinate before it, read free-form: -99999.9999 to
// 999999.9999 in the model's inches with a blank before it) is refused
// before any model is written, in the write-only mode as in the solving
// ones, naming the node, its coordinate in the model (inches) and in the
// group (feet), and the plate's extent. By hand, with the mesh of 2 x 2
// elements (nodes 1 to 5 on the top row, y = W/2 - CAPYO, x from CAPXO - L/2
// in steps of L/4; node 17 the first of the last row, y = -W/2 - CAPYO):
//   - the mesh and its pile 100,000 ft along Y (the group moved so), a 10 ft
//     cap: node 1 at x = 1,200,000 - 60 = 1,199,940 in, twelve digits that
//     ran into the node number;
//   - the mesh 1.0E+06 ft along Y: node 1 at 12,000,000 - 60 in;
//   - a cap 20,000 ft long centred on the origin: node 1 at x = -120,000 in;
//   - the same cap centred at Y = 5000 ft: x from -60,000 to 180,000 in is
//     held, and node 17 at y = -120,000 in (Z = 10,000 ft) is not.
TEST(FlexibleCap, ACoordinateTheModelFileCannotHoldIsRefused) {
  struct Row {
    const char* what;
    int flex;
    double cap;
    std::string centre;
    double y;
    int node;
    const char* axis;     // X or Y of the plate
    double in_model;      // in
    const char* group;    // Y or Z of the group
    double in_group;      // ft
    std::string spans;
  } const rows[] = {
      {"moved 100,000 ft, write-only", 2, 10.0, "100000.0 0.0", 1.0e5, 1, "X", 1199940.0, "Y", 99995.0,
       "Y = 99995.0 TO 100005. AND Z = -5.00000 TO 5.00000 FT"},
      {"moved 1.0E+06 ft, write-only", 2, 10.0, "1.0e6 0.0", 1.0e6, 1, "X", 1.2e7 - 60.0, "Y", 1.0e6 - 5.0,
       "Y = 999995. TO 1.000005E+06 AND Z = -5.00000 TO 5.00000 FT"},
      {"a cap 20,000 ft long, solved", 1, 20000.0, "0.0 0.0", 0.0, 1, "X", -120000.0, "Y", -10000.0,
       "Y = -10000.0 TO 10000.0 AND Z = -10000.0 TO 10000.0 FT"},
      {"a cap 20,000 ft wide, solved", 1, 20000.0, "5000.0 0.0", 0.0, 17, "Y", -120000.0, "Z", 10000.0,
       "Y = -5000.00 TO 15000.0 AND Z = -10000.0 TO 10000.0 FT"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Group g;
    g.flex = r.flex;
    g.n = 1;
    g.cap = r.cap;
    g.centre = r.centre;
    g.y = r.y;
    if (r.y != 0.0) g.load = " 100000.0 10000.0 0.0 0.0 0.0 0.0 0.0 " + std::to_string(r.y) + " 0.0";
    const test::InputRun run(input(g));
    EXPECT_EQ(run.status, status::BAD_VALUE);
    const std::string runtime = test::read_file(test::run_file(run.dir, 10));
    const std::string node = std::string("FLEXIBLE-CAP RECORD: NODE (\\d+) OF THE CAP'S PLATE, ") + r.axis +
                             " = (\\S+) IN \\(THE GROUP'S " + r.group + " = (\\S+) FT\\): ";
    const std::vector<double> said = test::stated_numbers(
        runtime, node + "THE PLATE MODEL FILE CANNOT HOLD THE COORDINATE, WHICH IT GIVES IN 12 COLUMNS WITH A BLANK "
                        "BEFORE IT: -99999.9999 TO 999999.9999 IN");
    ASSERT_EQ(said.size(), 3u) << runtime;
    EXPECT_EQ(said[0], r.node);
    EXPECT_NEAR(said[1], r.in_model, 1e-5 * std::fabs(r.in_model));
    EXPECT_NEAR(said[2], r.in_group, 1e-5 * std::fabs(r.in_group));
    EXPECT_NE(runtime.find("THE CAP'S PLATE SPANS " + r.spans + ": NO MODEL IS WRITTEN"), std::string::npos)
        << runtime;
    EXPECT_FALSE(std::filesystem::exists(run.dir.file("flexcap-case1.dat")));
  }
}

// The flexible cap takes the cap load at the cap origin, which must lie on
// the plate. A 2 x 2 group at 6 ft under a 10 ft cap, moved 10 ft along Y
// and Z with its mesh centre and its load of 400 kips down: the plate spans
// 5 to 15 ft both ways and leaves the origin out. Solving it is refused
// (status 49), naming the origin and the plate's extent and saying that the
// origin must lie on the plate; the write-only mode writes the model as the
// input gives it and warns so on the runtime file and standard error. A
// torsion about the origin (40 kips along Y at Z = 10 ft) is carried by
// forces on a circle about the origin inside the plate: with the origin off
// the plate, or on its edge (the mesh centre at Y = 5 ft), it cannot be
// applied, and the model is refused in both modes (status 49), saying why.
TEST(FlexibleCap, TheCapOriginMustLieOnThePlate) {
  const std::string off = "FLEXIBLE-CAP RECORD: THE CAP ORIGIN (Y = 0, Z = 0), WHERE THE PLATE TAKES THE CAP LOAD, "
                          "LIES OUTSIDE THE CAP'S PLATE, WHICH SPANS Y = 5.00000 TO 15.0000 AND Z = 5.00000 TO "
                          "15.0000 FT";
  const std::string torsion = "FLEXIBLE-CAP RECORD: THE CAP ORIGIN (Y = 0, Z = 0) LIES OUTSIDE THE CAP'S PLATE OR ON "
                              "ITS EDGE, AND THE PLATE SPANS ";
  const std::string why = " FT: THE TORSION OF THE CAP LOAD, CARRIED BY FORCES ON A CIRCLE ABOUT THE ORIGIN INSIDE "
                          "THE PLATE, CANNOT BE APPLIED; THE CAP ORIGIN MUST LIE ON THE PLATE, WITHIN ITS EDGES";
  const std::string down = " 400000.0 0.0 0.0 0.0 0.0 0.0 0.0 10.0 10.0";
  const std::string wind = " 400000.0 40000.0 0.0 0.0 0.0 0.0 0.0 10.0 10.0";
  struct Row {
    const char* what;
    int flex;
    std::string centre;
    double y, z;
    std::string load;
    int32_t status;
    std::vector<std::string> said;
    bool written;
  } const rows[] = {
      {"moved 10 ft, solved", 1, "10.0 10.0", 10.0, 10.0, down, status::PLATE_MODEL,
       {off, "  THE CAP ORIGIN MUST LIE ON THE PLATE: GIVE THE PILE HEADS AND THE POINTS OF THE LOADS FROM A POINT ON "
             "THE CAP, OR MOVE THE MESH CENTRE OF THE FLEXIBLE-CAP RECORD OVER THE ORIGIN"},
       false},
      {"moved 10 ft, written only", 2, "10.0 10.0", 10.0, 10.0, down, 0,
       {off, "  THE PLATE MODEL flexcap-case1.dat IS WRITTEN AS THE INPUT GIVES IT, BUT CANNOT BE SOLVED: THE CAP "
             "ORIGIN MUST LIE ON THE PLATE"},
       true},
      {"moved 10 ft, a torsion, solved", 1, "10.0 10.0", 10.0, 10.0, wind, status::PLATE_MODEL,
       {torsion + "Y = 5.00000 TO 15.0000 AND Z = 5.00000 TO 15.0000" + why}, false},
      {"moved 10 ft, a torsion, written only", 2, "10.0 10.0", 10.0, 10.0, wind, status::PLATE_MODEL,
       {torsion + "Y = 5.00000 TO 15.0000 AND Z = 5.00000 TO 15.0000" + why}, false},
      {"the origin on the edge, a torsion", 1, "5.0 0.0", 5.0, 0.0, " 400000.0 0.0 0.0 0.0 0.0 1.0E6 0.0 0.0 0.0",
       status::PLATE_MODEL, {torsion + "Y = 0.00000 TO 10.0000 AND Z = -5.00000 TO 5.00000" + why}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Group g;
    g.flex = r.flex;
    g.centre = r.centre;
    g.y = r.y;
    g.z = r.z;
    g.load = r.load;
    testing::internal::CaptureStderr();
    const test::InputRun run(input(g));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.status, r.status);
    const std::string runtime = test::read_file(test::run_file(run.dir, 10));
    for (const std::string& text : r.said) {
      EXPECT_NE(runtime.find(text), std::string::npos) << text << "\n" << runtime;
      if (r.written) {
        EXPECT_NE(err.find(text), std::string::npos) << text << "\n" << err;
      }
    }
    EXPECT_EQ(std::filesystem::exists(run.dir.file("flexcap-case1.dat")), r.written);
    EXPECT_EQ(runtime.find("LIES IN NO ELEMENT"), std::string::npos);
  }
}

// A file of the plate solution on a full disk (a link to the full device):
// the run ends with the status of a file that cannot be written completely
// and names the file and why, as for every other file of the run; nothing
// claims completion.
TEST(FlexibleCap, APlateFileOnAFullDiskEndsTheRunWithAWriteFailure) {
  Group g;
  g.flex = 1;
  const std::string text = input(g);
  for (const char* file : {"fort2", "fort3", "fort.9", "kslab.dat", "flexcap-case1.rep",
                           "flexcap-case1.res", "flexcap-case1.log"}) {
    SCOPED_TRACE(file);
    test::TempDir dir;
    test::write_names_dat(dir);
    test::write_file(test::run_file(dir, 5), text);
    std::filesystem::create_symlink("/dev/full", dir.file(file));
    int32_t status = 0;
    {
      test::InDirectory here(dir);
      status = IKORVA();
    }
    EXPECT_EQ(status, status::FILE_WRITE);
    const std::string runtime = test::read_file(test::run_file(dir, 10));
    EXPECT_NE(runtime.find("A FILE OF THE RUN CANNOT BE WRITTEN COMPLETELY"), std::string::npos)
        << runtime;
    EXPECT_NE(runtime.find("FILE '" + std::string(file) +
                           "' CANNOT BE WRITTEN COMPLETELY (No space left on device)"),
              std::string::npos)
        << runtime;
    EXPECT_EQ(runtime.find("ANALYSIS COMPLETED"), std::string::npos);
  }
}

// A number that is not finite reaching the plate's equations is named where
// it arises, not taken for a plate that is not held (the zero pivot of a
// plate without supports stays that, in the plate solver's tests). On the
// example's flexible cap:
// - pile 2 with its y-multiplier along Y 0 has p-y curves whose points all
//   stand at no deflection, so no finite head stiffness: status 42 names the
//   pile, the stiffness and the input value;
// - a model brought with node 4 (a mid-side node of element 2 alone, which
//   holds no pile or load) moved to Y = 1E160 or 1E300 gives element 2 no
//   finite geometry (1E160 squared is beyond the range of numbers): status
//   49 names the element and the node;
// - a model with a Young's modulus of 3.6E300 psi has finite element
//   matrices whose elimination leaves the range of numbers: status 49 names
//   the variable whose pivot is no finite number.
TEST(FlexibleCap, ANumberThatIsNotFiniteIsNamedWhereItReachesThePlate) {
  const std::string example =
      test::read_file(std::string(KORVA_TEST_DATA) + "/../../examples/flexible-cap.inp");
  const std::string pile_2 = " 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n 0.0 3.0 -3.0 ";
  ASSERT_NE(example.find(pile_2), std::string::npos);
  {
    Workdir w;
    EXPECT_EQ(w.run(test::replaced(example, pile_2, " 0.0 0.0 1.0 0.0 1.0 1.0 1.0\n 0.0 3.0 -3.0 "), "run"),
              status::BAD_VALUE);
    EXPECT_TRUE(w.says("\n     PLATE MODEL FILE flexcap-case1.dat, PILE POINT 2: PILE 2 OF THE INPUT (PILE PROPERTY "
                       "SET 1), PLATE STEP 1, ITERATION 0, THE HEAD DISPLACED BY ",
                       "run"));
    EXPECT_TRUE(w.says("\n       ITS HEAD STIFFNESS, ROW ", "run"));
    EXPECT_TRUE(w.says("), IS NaN, NO FINITE NUMBER, SO IT CANNOT ENTER THE PLATE'S EQUATIONS", "run"));
    EXPECT_TRUE(w.says("\n       INPUT DATA FILE run.r05, SECTION 7 (PILE ARRANGEMENT), PILE 2, RECORD 2, ITEM 4 (Y-MULTIPLIER "
                       "ALONG Y) IS 0",
                       "run"));
    EXPECT_FALSE(w.says("PIVOT", "run"));
  }
  Workdir w;
  ASSERT_EQ(w.run(example, "run"), 0);
  const std::string model = test::read_file(w.file("flexcap-case1.dat"));
  const std::string node_4 = "\n       4       4    -15.0000     60.0000\n";
  const std::string material = "\n       1  0.36000E+07  0.20000E+00  0.36000E+02\n";
  ASSERT_NE(model.find(node_4), std::string::npos);
  ASSERT_NE(model.find(material), std::string::npos);
  const struct {
    std::string from, to, said;
  } edits[] = {
      {node_4, "\n       4       4    -15.0000     1.0E+160\n",
       "ELEMENT 2 (LABEL 2), NODE 4 AT X = -1.5000000000000000E+001, Y = 1.0000000000000000E+160:"},
      {node_4, "\n       4       4    -15.0000     1.0E+300\n",
       "ELEMENT 2 (LABEL 2), NODE 4 AT X = -1.5000000000000000E+001, Y = 1.0000000000000001E+300:"},
      {material, "\n       1  0.36000E+300  0.20000E+00  0.36000E+02\n", ", NO FINITE NUMBER: THE ELIMINATION LEFT"},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.to);
    test::write_file(w.file("flexcap-case1.dat"), test::replaced(model, e.from, e.to));
    std::filesystem::remove(w.file("flexcap-case1.origin"));
    EXPECT_EQ(w.run("run"), status::PLATE_MODEL);
    EXPECT_TRUE(w.says("\n     THE PLATE MODEL OF THE FLEXIBLE CAP IS REFUSED\n", "run"));
    EXPECT_TRUE(w.says(e.said, "run"));
    EXPECT_TRUE(w.says("NO FINITE NUMBER", "run"));
    EXPECT_FALSE(w.says("ZERO PIVOT", "run"));
  }
}

// A plate far too soft beside its piles is refused as such before its
// elimination (its stiffness E t min(1, t² / A) / (1 - ν²) below 1E-12 of
// a pile's head stiffness), where one too soft for the range of numbers
// itself gives an element stiffness that is none, and one far too stiff
// leaves the elimination's range: each message says which way (the two-pile
// cap of 3.0E7 kPa and 1 m in SI units, its modulus or thickness changed in
// the input's flexible-cap records). A y-multiplier as good as 0 (1E-300)
// is named as one of 0 is.
TEST(FlexibleCap, APlateTooSoftOrTooStiffForTheRangeOfNumbersIsSaidToBeSo) {
  const std::string input = test::fixture("flexcap-two-piles-si.inp");
  const std::string material = "\n 0.0 0.0 2 1 3.0E7 0.2\n", cap = "\n 4.0 2.0 1.0 0.0 0.0 0\n";
  const std::string pile_2 = "\n 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n 0.0 1.0 0.0 0.0 90.0";
  const std::string too_soft = "THE PLATE IS FAR TOO SOFT BESIDE ITS PILES";
  const struct {
    std::string from, to;
    std::vector<std::string> said;
    std::string not_said;
    int32_t status;
  } cases[] = {
      {material, "\n 0.0 0.0 2 1 1.0E-300 0.2\n", {too_soft, "AND THE MATERIAL'S STIFFNESS IS TOO SMALL"}, "PIVOT",
       status::PLATE_MODEL},
      {cap, "\n 4.0 2.0 1.0E-200 0.0 0.0 0\n", {too_soft, "AND THE MATERIAL'S STIFFNESS IS TOO SMALL"}, "PIVOT",
       status::PLATE_MODEL},
      {cap, "\n 4.0 2.0 4.9E-324 0.0 0.0 0\n", {"NO FINITE NUMBER", " ARE TOO SMALL FOR THE RANGE OF NUMBERS"},
       "TOO LARGE", status::PLATE_MODEL},
      {material, "\n 0.0 0.0 2 1 1.0E+300 0.2\n", {"NO FINITE NUMBER", "ARE TOO LARGE FOR IT"}, "TOO SMALL",
       status::PLATE_MODEL},
      {pile_2, "\n 0.0 0.0 1.0 1.0E-300 1.0 1.0 1.0\n 0.0 1.0 0.0 0.0 90.0",
       {"NO FINITE NUMBER", "SECTION 7 (PILE ARRANGEMENT), PILE 2, RECORD 2, ITEM 4 (Y-MULTIPLIER ALONG Y) IS 1.000000-300, AS "
                            "GOOD AS 0, WHICH PUTS EVERY POINT OF THE PILE'S P-Y CURVES AT NO DEFLECTION"},
       "PIVOT", status::BAD_VALUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    Workdir w;
    EXPECT_EQ(w.run(test::replaced(input, c.from, c.to), "run"), c.status);
    for (const std::string& said : c.said) EXPECT_TRUE(w.says(said, "run")) << said;
    EXPECT_FALSE(w.says(c.not_said, "run"));
  }
}

// The centre-line fixture of tests/data (a 2.4 m cap of 6 x 6 elements of
// 0.4 m, piles at Y = +-0.6 m and Z = +-0.7 m), or the same group's load on
// a 3 m cap of 5 x 5 elements of 0.6 m with three piles at (Y, Z) = (-0.9,
// 0.9), (0.9, 0.9) and (0, -1.2) m, every pile moved by `off` m along Y and
// along Z.
std::string centre_line_input(bool three_m, double off) {
  std::string t = test::fixture("flexcap-centre-lines-si.inp");
  std::vector<std::pair<double, double>> piles = {{-0.6, -0.7}, {0.6, -0.7}, {-0.6, 0.7}, {0.6, 0.7}};
  if (three_m) {
    t = test::replaced(t, "\n 2.4 2.4 1.0 0.0 0.0 0\n 0.0 0.0 6 6 3.0E7 0.2\n",
                       "\n 3.0 3.0 1.0 0.0 0.0 0\n 0.0 0.0 5 5 3.0E7 0.2\n");
    piles = {{-0.9, 0.9}, {0.9, 0.9}, {0.0, -1.2}};
  }
  std::ostringstream block;
  block.precision(12);
  block << "PILE ARRANGEMENT\n " << piles.size() << "\n";
  for (const auto& [y, z] : piles)
    block << " 2 2 1 0 0 0 0 0 1 1\n 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n 0.0 " << y + off << " " << z + off
          << " 0.0 90.0 0.0 0.0\n";
  const auto from = t.find("PILE ARRANGEMENT"), to = t.find("PILE PROPERTIES");
  return t.substr(0, from) + block.str() + t.substr(to);
}

// Piles on the centre lines of the plate's elements, where a pile's natural
// coordinate is 0, and 1E-6 m off them (which the model file's five digits
// put back on them), are located and solved: their forces are those of the
// piles moved 1E-5 m, to 1E-3 of the largest.
TEST(FlexibleCap, PilesOnTheCentreLinesOfElementsAreSolved) {
  for (bool three_m : {false, true}) {
    SCOPED_TRACE(three_m ? "3 m cap, 5 x 5" : "2.4 m cap, 6 x 6");
    const test::InputRun moved(centre_line_input(three_m, 1.0e-5));
    ASSERT_EQ(moved.status, 0) << moved.end_message().front();
    const Piles reference = flexible_piles(moved);
    ASSERT_EQ(reference.force.size(), three_m ? 3u : 4u);
    for (double off : {0.0, 1.0e-6}) {
      SCOPED_TRACE(off);
      const test::InputRun run(centre_line_input(three_m, off));
      ASSERT_EQ(run.status, 0) << run.end_message().front();
      EXPECT_EQ(test::read_lines(test::run_file(run.dir, 11)).back(), "    1 ANALYSIS COMPLETED");
      expect_forces_match(reference, flexible_piles(run), 1.0, 1.0e-3);
    }
  }
}

// The soil-movement fixture of tests/data, after the flexible-cap example:
// its profile of section 21 (0.5 in along Y and 0.2 in along Z at the ground
// line, none from 12.5 ft down) alone in case 1, and with 150 kips down, 10
// kips along Y and 5 kips along Z in cases 2 and 3, the profile and the load
// scaled by 2.0 in case 2 and by 0.5 in case 3 (equal scaled loads). With
// a plate of Young's modulus E (psi), or the rigid cap for E = 0.
std::string profile_input(double E) {
  std::string t = test::fixture("flexcap-soil-movement.inp");
  const std::string plate = "\n 0.0 0.0 4 4 3.6E6 0.2 ";
  if (E > 0.0) {
    std::ostringstream e;
    e << "\n 0.0 0.0 4 4 " << E << " 0.2 ";
    return test::replaced(t, plate, e.str());
  }
  t = test::replaced(t, " 1 3 0 1 0 ", " 1 3 0 0 0 ");
  const auto at = t.find(plate);
  return t.erase(at, t.find('\n', at + 1) - at);
}

// The piles of case `c` (1 to 3) of the fixture's four.
Piles case_piles(const Piles& all, int c) {
  Piles p;
  for (int k = 4 * (c - 1); k < 4 * c; ++k) {
    p.disp.push_back(all.disp[std::size_t(k)]);
    p.force.push_back(all.force[std::size_t(k)]);
  }
  return p;
}

// A case loaded by a soil movement alone: the piles resist the movement
// against each other and the plate balances their forces, which sum to
// nothing (forces and moments about the cap origin, the heads at Y, Z =
// +-36 in), to 1E-3 of what they carry. So does the rigid cap.
TEST(FlexibleCap, ASoilMovementAloneIsCarriedInBalance) {
  const test::InputRun rigid(profile_input(0.0));
  ASSERT_EQ(rigid.status, 0);
  const test::InputRun flex(profile_input(3.6e6));
  ASSERT_EQ(flex.status, 0) << flex.end_message().front();
  for (const test::InputRun* run : {&rigid, &flex}) {
    const auto status = test::read_lines(test::run_file(run->dir, 11));
    EXPECT_EQ(std::count(status.begin(), status.end(), "    1 ANALYSIS COMPLETED"), 3);
  }
  const Piles all = flexible_piles(flex);
  ASSERT_EQ(all.force.size(), 12u);
  const Piles alone = case_piles(all, 1);
  const double Y[4] = {-36.0, 36.0, -36.0, 36.0}, Z[4] = {-36.0, -36.0, 36.0, 36.0};
  ASSERT_EQ(alone.force.size(), 4u);
  const CapResultant on_cap = resultant_about_origin(alone.force, Y, Z);
  const double* sum = on_cap.sum;
  const double forces = on_cap.forces, moments = on_cap.moments;
  // The movement pushes every pile: several kips in all.
  EXPECT_GT(forces, 5000.0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(sum[k], 0.0, 1.0e-3 * forces) << "force " << k + 1;
  for (int k = 3; k < 6; ++k) EXPECT_NEAR(sum[k], 0.0, 1.0e-3 * (moments + 144.0 * forces)) << "moment " << k - 2;
}

// Four 24 in pipes at 6 ft under a 12 x 12 x 3 ft plate in soft clay, the
// soil moving along Y from the movement's factor times 1 in at the ground
// line to nothing at 15 ft, under 400 kips down and a lateral load along Y.
// Every row completes, and the piles' forces on the cap carry its load:
// they sum to -400 kips along X, to minus the lateral load along Y and to
// nothing along Z, their moments about the cap origin (the heads at Y, Z =
// +-36 in) to nothing, within the larger of the cap tolerance (1E-5) and
// 1E-4 of the sum of their magnitudes, moments over the group's size
// (36 sqrt 2 in), and the five digits that fort.9 prints them to.
TEST(FlexibleCap, InMovingSoilThePlateCompletesInBalance) {
  struct Row {
    const char* factor;
    double lateral;  // lb
  };
  const double size = 36.0 * std::sqrt(2.0);
  for (const Row& r : {Row{"1.0", 30000.0}, Row{"0.75", 40000.0}, Row{"1.2", 40000.0}}) {
    SCOPED_TRACE(std::string(r.factor) + " in, " + std::to_string(r.lateral) + " lb");
    std::string t = test::fixture("flexible-cap-moving-soil.inp");
    t = test::replaced(t, " 1 2 1 4 1 1 1.0 1 0.0", std::string(" 1 2 1 4 1 1 ") + r.factor + " 1 0.0");
    t = test::replaced(t, " 400000.0 30000.0 ", " 400000.0 " + std::to_string(r.lateral) + " ");
    const test::InputRun run(t);
    ASSERT_EQ(run.status, 0) << run.end_message().front();
    EXPECT_EQ(case_lines(run), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
    const Piles f = flexible_piles(run);
    ASSERT_EQ(f.force.size(), 4u);
    const double Y[4] = {-36.0, -36.0, 36.0, 36.0}, Z[4] = {-36.0, 36.0, -36.0, 36.0};
    const CapResultant on_cap = resultant_about_origin(f.force, Y, Z);
    const double* sum = on_cap.sum;
    const double forces = on_cap.forces;
    const double bound = (1.0e-4 + 2.0e-5) * std::max(forces, std::hypot(400000.0, r.lateral));
    EXPECT_NEAR(sum[0], -400000.0, bound);
    EXPECT_NEAR(sum[1], -r.lateral, bound);
    EXPECT_NEAR(sum[2], 0.0, bound);
    for (int k = 3; k < 6; ++k) EXPECT_NEAR(sum[k] / size, 0.0, bound) << "moment " << k - 2;
  }
}

// The case's load scale factor scales its section-21 soil movement on the
// flexible cap as on the rigid cap: a very stiff plate gives every case the
// rigid cap's forces (to 1E-3 of the largest), so cases 2 and 3, of equal
// scaled loads but movements of 1.0 and 0.25 in along Y at the ground line,
// differ as the rigid cap's do. The fixture prints pounds, as the trace.
TEST(FlexibleCap, TheCaseScaleFactorScalesTheSoilMovementProfile) {
  const test::InputRun rigid(profile_input(0.0));
  ASSERT_EQ(rigid.status, 0);
  const test::InputRun flex(profile_input(3.6e11));
  ASSERT_EQ(flex.status, 0) << flex.end_message().front();
  const Piles r = rigid_piles(rigid), f = flexible_piles(flex);
  ASSERT_EQ(r.force.size(), 12u);
  ASSERT_EQ(f.force.size(), 12u);
  for (int c = 1; c <= 3; ++c) {
    SCOPED_TRACE(c);
    expect_forces_close(case_piles(r, c), case_piles(f, c), 1.0e-3);
  }
  // The movements differ, so the forces do: pile 1's moment about Z (the
  // fixed head's resistance to the movement along Y) by more than a third.
  for (const Piles* p : {&r, &f}) {
    const double m2 = p->force[4][5], m3 = p->force[8][5];
    EXPECT_GT(std::fabs(m2 - m3), std::max(std::fabs(m2), std::fabs(m3)) / 3.0);
  }
}

// A case whose piles did not close at the plate's final displacement has
// no solution to report: the flexible-cap example with pile 2's
// y-multiplier along Y 1E-20 (its p-y curves as good as rigid, so its
// lateral analysis never closes) ends short, and the runtime, results and
// summary files name pile 2 and say its forces are no solution. The
// example as it stands keeps its verdicts.
TEST(FlexibleCap, ACaseWhosePilesDidNotCloseEndsShort) {
  const std::string example = test::example_input("flexible-cap.inp");
  const std::string pile_2 = " 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n 0.0 3.0 -3.0 0.0 90.0";
  const test::InputRun stiff(test::replaced(example, pile_2, " 0.0 0.0 1.0 1E-20 1.0 1.0 1.0\n 0.0 3.0 -3.0 0.0 90.0"));
  ASSERT_EQ(stiff.status, 0);
  const auto status = test::read_lines(test::run_file(stiff.dir, 11));
  EXPECT_EQ(std::count(status.begin(), status.end(), "    1 ANALYSIS COMPLETED"), 0);
  EXPECT_EQ(std::count(status.begin(), status.end(), "    3 NO CONVERGENCE ON PILE CAP"), 2);
  for (int rec : {7, 8, 10}) {
    SCOPED_TRACE(rec);
    const auto lines = test::read_lines(test::run_file(stiff.dir, rec));
    std::vector<std::string> named;
    for (std::size_t k = 0; k + 2 < lines.size(); ++k)
      if (lines[k] == "     PILES NOT CLOSED AT THE FINAL PLATE DISPLACEMENT (THEIR LATERAL ANALYSIS FAILED THERE):") {
        named.push_back(lines[k + 1]);
        EXPECT_EQ(lines[k + 2], "     THEIR FORCES IN fort.9 ARE NO SOLUTION: THE CASE IS NOT SOLVED");
      }
    EXPECT_EQ(named, (std::vector<std::string>{"          2", "          2"}));
  }
  const test::InputRun as_is(example);
  ASSERT_EQ(as_is.status, 0);
  const auto verdicts = test::read_lines(test::run_file(as_is.dir, 11));
  EXPECT_EQ(std::count(verdicts.begin(), verdicts.end(), "    1 ANALYSIS COMPLETED"), 2);
  EXPECT_FALSE(std::any_of(as_is.runtime.begin(), as_is.runtime.end(),
                           [](const std::string& l) { return l.find("NOT CLOSED") != std::string::npos; }));
}

// The flexible-cap example (E = 3.6E6 psi, 36 in thick, 30 in elements, on
// four 24 in pipe piles) with its plate far too soft: a modulus of 1E-10,
// 1E-200, 1E-300 or 4.9E-324 psi, or a thickness of 1E-200 ft, gives the
// plate a stiffness E t / (1 - 0.2²) (t² / A is 1.44 above 1) below 1E-12
// of a pile's head stiffness, some 2E6 lb/in. Whichever way its elimination
// would fail (a pivot of 0 or none) or its iterations (no convergence at
// 1E-10), the run is refused naming the material, its values and its
// stiffness as too small, status 49. A plate held by piles that nothing
// makes too soft keeps its outcome (the example itself completes).
TEST(FlexibleCap, APlateFarTooSoftBesideItsPilesIsNamedTooSmallOnTheExample) {
  const std::string example = test::example_input("flexible-cap.inp");
  const std::string modulus = "\n 0.0 0.0 4 4 3.6E6 0.2 ", cap = "\n 10.0 10.0 3.0 0.0 0.0 0 ";
  const struct {
    std::string from, to;
    std::string stiffness;  // E t / (1 - 0.2²), lb/in, as the message prints it
  } cases[] = {
      {modulus, "\n 0.0 0.0 4 4 1E-10 0.2 ", "IS 3.750000E-09 LBS/IN, "},        // 1E-10 x 36 / 0.96
      {modulus, "\n 0.0 0.0 4 4 1E-200 0.2 ", "IS 3.750000-199 LBS/IN, "},       // 1E-200 x 36 / 0.96
      {modulus, "\n 0.0 0.0 4 4 1E-300 0.2 ", "IS 3.750000-299 LBS/IN, "},       // 1E-300 x 36 / 0.96
      {modulus, "\n 0.0 0.0 4 4 4.9E-324 0.2 ", "IS 1.877449-322 LBS/IN, "},     // 4.94E-324 x 38 (the nearest double)
      {cap, "\n 10.0 10.0 1E-200 0.0 0.0 0 ", "IS 0.00000 LBS/IN, "},             // (1.2E-199)³ / 900 leaves the range
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    const test::InputRun run(test::replaced(example, c.from, c.to));
    EXPECT_EQ(run.status, status::PLATE_MODEL);
    const std::string text = [&] {
      std::string t;
      for (const std::string& l : run.runtime) t += l + "\n";
      return t;
    }();
    EXPECT_NE(text.find("\n     PLATE MODEL FILE flexcap-case1.dat, MATERIAL 1:\n       THE PLATE IS FAR TOO SOFT "
                        "BESIDE ITS PILES: ITS STIFFNESS E T MIN(1, T2 / A) / (1 - NU2)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(c.stiffness), std::string::npos) << text;
    EXPECT_NE(text.find("AND THE MATERIAL'S STIFFNESS IS TOO SMALL"), std::string::npos);
    // The run wrote the model from the input: the message sends the user to
    // the input's section 2, not to the model file, which the next run would
    // solve as an edit while the input keeps the value.
    EXPECT_NE(text.find("\n       THE RUN WROTE THE MODEL FROM INPUT DATA FILE run.r05, SECTION 2 (PILE CAP): THE "
                        "MODULUS IS FLEXIBLE-CAP RECORD, ITEM 5 (YOUNG'S MODULUS OF THE CAP) "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(", THE THICKNESS RECORD 1, ITEM 3 (THICKNESS ALONG X) "), std::string::npos);
    EXPECT_EQ(text.find("PIVOT"), std::string::npos);
  }
}

}  // namespace
}  // namespace korva
