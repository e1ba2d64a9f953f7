// Silt criterion through the generation of one pile. Expected values come
// from an independent evaluation written here from the criterion's formulas:
// puf the smaller of the wedge and flow-around resistances (the true depth as
// outer factor), puc = min(gamma z / c + 3 + 0.5 z / D, 9) c D, pu = A puf,
// pm = 1.5 puf + puc, and the three curve shapes by where the initial line
// k z y meets the parabola, the straight line or the plateau. Units: inches
// and pounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/fileunits.h"
#include "common/runctl.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "input/input.h"
#include "soil/py_fixture.h"

namespace korva {
namespace {

using test::PileLayout;
using test::PyCall;

const double PI_D = 3.141592653589793;
// The single-precision 0.4 widened to double. A plain 0.4 differs from it by about 1.5e-8
// relative, which the 1e-9 tolerances below would notice wherever this term weighs in the
// resistance. The f suffixes in the tables keep the same rounding.
const double K0_SP = 0.4000000059604645;
double deg(double d) { return d * PI_D / 180.0; }
std::string sp(int n) { return std::string(std::size_t(n), ' '); }

// The breakpoints are unevenly spaced, by 0.5 up to 3 and by 1 after it, so a lookup has to search
// for its interval instead of computing an index.
const double XBT[10] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
const double AS[10] = {2.83f, 2.48f, 2.11f, 1.76f, 1.48f, 1.23f, 1.06f, 0.90f, 0.88f, 0.88f};
const double AC[10] = {0.75f, 0.93f, 1.07f, 1.11f, 1.03f, 0.98f, 0.94f, 0.90f, 0.88f, 0.88f};

// Linear interpolation from the first breakpoint strictly above r. At a breakpoint the weight is
// 0: r = 1 gives j = 3 and returns v[2], 2.11 in AS. Beyond 6 no breakpoint is found, j stays 9
// and the last interval is extended; its two entries are equal, so the result stays at 0.88.
double table(const double* v, double r) {
  int j = 9;
  for (int i = 1; i < 10; ++i) {
    if (XBT[i] > r) {
      j = i;
      break;
    }
  }
  return v[j - 1] + (v[j] - v[j - 1]) * (r - XBT[j - 1]) / (XBT[j] - XBT[j - 1]);
}

struct SiltRef {
  double gam, c, phi, k, D;
  bool cyclic = false;

  // Both resistances carry the factor z, so puf is 0 at the ground surface, and both vanish when
  // phi is 0. For gamma = 0.036, phi = 30 deg, D = 24 and z = 120 the wedge gives about 1267.5 and
  // the flow-around 2980, so the wedge governs.
  double puf(double z) const {
    const double a = phi / 2, b = PI_D / 4 + phi / 2, ka = std::pow(std::tan(PI_D / 4 - phi / 2), 2);
    const double tb = std::tan(b), tp = std::tan(phi), ta = std::tan(a), tbp = std::tan(b - phi);
    const double pst = gam * z *
                       (K0_SP * z * tp * std::sin(b) / (tbp * std::cos(a)) - ka * D +
                        tb / tbp * (D + z * tb * ta) + K0_SP * z * tb * (tp * std::sin(b) - ta));
    const double psd = (ka * (std::pow(tb, 8) - 1) + K0_SP * tp * std::pow(tb, 4)) * D * z * gam;
    return std::min(pst, psd);
  }
  // Needs c above 0, as it divides by it. For gamma = 0.036, c = 2, D = 24 and z = 120 the factor
  // is 2.16 + 3 + 2.5 = 7.66, giving 367.68 lb/in; the cap of 9 takes over near z = 154.5.
  double puc(double z) const { return std::min(gam * z / c + 3 + 0.5 * z / D, 9.0) * c * D; }
  double pu(double z) const { return table(cyclic ? AC : AS, z / D) * puf(z); }
  // The cohesive part enters pm but not pu, so pm can exceed pu and the segment from ym to yu then
  // falls instead of rising.
  double pm(double z) const { return 1.5 * puf(z) + puc(z); }

  // yk, yi and yp are the deflections where the line kx y meets the parabola, the straight segment
  // and the plateau. Shape 1, 2 or 3 names the one the curve joins after the line.
  struct Curve {
    int shape;
    double kx, pu, pm, ym, yu, m, n, C, yk, yi, yp;
  };
  // Needs z above 0, since kx is a divisor.
  Curve curve(double z) const {
    Curve s{};
    s.kx = k * z, s.pu = pu(z), s.pm = pm(z), s.ym = D / 60, s.yu = 3 * D / 80;
    s.m = (s.pu - s.pm) / (s.yu - s.ym);
    // The absolute slope keeps n positive on a falling segment. With these ym and yu, n = 1.25 pm
    // / |pu - pm|, which stays above 1 because pu is less than 1.9 pm, so the exponent n / (n - 1)
    // below is usable.
    s.n = s.pm / (std::fabs(s.m) * s.ym);
    s.C = s.pm / std::pow(s.ym, 1 / s.n);
    s.yk = std::pow(s.C / s.kx, s.n / (s.n - 1));
    s.yi = (s.pm - s.m * s.ym) / (s.kx - s.m);
    s.yp = s.pu / s.kx;
    // The order of the tests matters, as the parabola is tried first. Static, at z = 120 with the
    // parameters of the tests below: k = 2000 gives yk of about 0.0007, below ym = 0.4, so shape
    // 1; k = 40 gives yi = 0.449, between ym and yu = 0.9, so shape 2; k = 2 gives yi = 1.25 and
    // yp = 4.65, so shape 3.
    if (s.yk >= 0 && s.yk < s.ym) {
      s.shape = 1;
    } else if (s.yi >= s.ym && s.yi < s.yu) {
      s.shape = 2;
    } else {
      s.shape = s.yp >= s.yu ? 3 : 1;
    }
    return s;
  }
  // Follows the initial line up to the joining point, then the rest of the chosen shape, never
  // above the line. With k = 40, z = 120 and y = 0.5, shape 2 starts from 4800 x 0.449 = 2156 and
  // falls along m to about 2038, below the line's 2400.
  double p(double z, double y) const {
    const Curve s = curve(z);
    const double line = s.kx * y;
    double v;
    if (s.shape == 1) {
      if (y <= s.yk) return line;
      v = y <= s.ym ? s.C * std::pow(y, 1 / s.n) : (y <= s.yu ? s.pm + s.m * (y - s.ym) : s.pu);
    } else if (s.shape == 2) {
      if (y <= s.yi) return line;
      v = y <= s.yu ? s.kx * s.yi + s.m * (y - s.yi) : s.pu;
    } else {
      if (y <= s.yp) return line;
      v = s.pu;
    }
    return std::min(v, line);
  }
};

class Silt : public test::PyTest {
 protected:
  // A negative phi_bottom means a uniform angle; 0 can't serve as that marker because the status
  // test passes it as a real value. Changes to pile_ must come before this call, which places the
  // pile.
  void one_layer(double gam, double c, double phi, double k, double top = 0.0,
                 double bottom = 600.0, double phi_bottom = -1.0) {
    test::SoilLayer l = test::uniform_layer(7, top, bottom, gam, c, phi);
    if (phi_bottom >= 0.0) l.phi[1] = phi_bottom;
    l.k[0] = l.k[1] = k;
    test::set_profile({l});
    test::place_pile(pile_);
  }
  // Nodes count from 1 at the pile head, and ground is the distance from the head down to the
  // surface.
  double depth(int node) const { return (node - 1) * pile_.h - pile_.ground; }

  PileLayout pile_;
};

TEST_F(Silt, CurveAgreesWithAnIndependentEvaluationInEveryShape) {
  // Collects the shapes the reference went through, so that a change of parameters that leaves one
  // of them untested fails at the end.
  std::set<int> shapes;
  for (const double k : {2.0, 40.0, 2000.0}) {
    one_layer(0.036, 2.0, deg(30.0), k);
    for (const int istatc : {1, 0}) {
      CURCTL.CTL.ISTATC = istatc;
      const SiltRef ref{0.036, 2.0, deg(30.0), k, 24.0, istatc == 0};
      // The values fall on both sides of ym = 0.4 and yu = 0.9. Zero is left out because Es is
      // checked as p / y, and node 1 because its depth is 0.
      for (const double y : {0.01, 0.2, 0.38, 0.5, 0.8, 1.5, 8.0}) {
        PyCall call(21, y);
        call.run(pile_);
        ASSERT_EQ(call.status, 0);
        for (const int node : {2, 3, 6, 11, 21}) {
          const double z = depth(node);
          shapes.insert(ref.curve(z).shape);
          const double p = ref.p(z, y);
          EXPECT_NEAR(call.pn(node), -p, 1e-9 * p)
              << "k " << k << " cyclic " << (istatc == 0) << " y " << y << " node " << node;
          EXPECT_NEAR(call.es(node), p / y, 1e-9 * p / y);
        }
      }
    }
  }
  EXPECT_EQ(shapes, (std::set<int>{1, 2, 3}));
}

TEST_F(Silt, InitialModulusAndDefaultModulus) {
  // Zero deflection: Es = k z; with k = 0 the default of KCPHI: static, c = 2
  // psi (below 6.944) gives 250, phi = 30 deg (first column), gamma 0.036
  // (below 0.045) adds 20.
  struct Case {
    double k, expected;
  };
  for (const Case c : {Case{40.0, 40.0}, Case{0.0, 270.0}}) {
    one_layer(0.036, 2.0, deg(30.0), c.k);
    // The -1 prefills the results, so a node that was skipped can't pass for a computed one.
    PyCall call(21, 0.0, -1.0);
    call.run(pile_);
    EXPECT_DOUBLE_EQ(call.es(5), c.expected * 96.0) << c.k;
    EXPECT_EQ(call.pn(5), 0.0);
  }
}

TEST_F(Silt, CoefficientBeyondADepthRatioOfSix) {
  // Node 21 at z = 20 D: pu = 0.88 puf; with a soft initial line the curve is
  // on the plateau at a large deflection.
  one_layer(0.036, 2.0, deg(30.0), 2000.0);
  const SiltRef ref{0.036, 2.0, deg(30.0), 2000.0, 24.0};
  // Both tables end in 0.88 and puf doesn't depend on the loading type, so one static reference
  // serves both runs. At y = 5, well past yu, the line is far above the plateau.
  for (const int istatc : {1, 0}) {
    CURCTL.CTL.ISTATC = istatc;
    PyCall call(21, 5.0);
    call.run(pile_);
    EXPECT_NEAR(call.pn(21), -double(0.88f) * ref.puf(480.0), 1e-9 * ref.puf(480.0));
  }
}

TEST_F(Silt, FrictionAngleStatuses) {
  // Ground 12 below the head; the layer starts at X = 24 (node 2, its first).
  pile_.ground = 12.0;
  test::TempDir dir;
  ASSERT_EQ(open_unit(unit::ECHO, dir.file("echo")), 0);
  ASSERT_EQ(open_unit(unit::RUNTIME, dir.file("runtime")), 0);
  struct Case {
    const char* what;
    double phi_top, phi_bottom;
    int status, stopped_at;
  };
  // The order fixes the expected text: status 29 writes the slope warning, 28 the zero-friction
  // one, and the last case nothing. The third case shows that a tiny nonzero angle is stopped like
  // zero. Node 21 lies at X = 480, the layer's bottom, where the second case reaches 0.
  const Case cases[] = {
      {"zero at the first node", 0.0, deg(30.0), 29, 2},
      {"zero at the last node", deg(30.0), 0.0, 28, 21},
      {"sine below 1e-5", 1.0e-6, 1.0e-6, 29, 2},
      {"friction throughout", deg(30.0), deg(20.0), 0, 0},
  };
  for (const Case& c : cases) {
    one_layer(0.036, 2.0, c.phi_top, 40.0, 24.0, 480.0, c.phi_bottom);
    PyCall call(21, 0.5, -7.0);
    call.run(pile_);
    write_soil_warnings(call.warn);  // as the caller does after its loop
    EXPECT_EQ(call.status, c.status) << c.what;
    if (c.stopped_at > 0) {
      EXPECT_EQ(call.es(c.stopped_at), -7.0) << c.what;                 // untouched
      if (c.stopped_at > 2) {
        EXPECT_GT(call.es(c.stopped_at - 1), 0.0);  // already done
      }
    }
  }
  // The units are closed before the files are read back, so that the text is complete on disk.
  close_all_units();
  const std::vector<std::string> zero = {
      "", "       --------------------WARNING----------------------",
      "       THE FRICTION ANGLE IS 0 FOR SILT ACCORING TO THE INPUT",
      "       DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN."};
  const std::vector<std::string> slope = {
      "", "", "       WARNING-------The Angle of the slope can not",
      "                     be greater than the internal  ",
      "                     friction angle of the silt.   ", ""};
  std::vector<std::string> expected = slope;
  expected.insert(expected.end(), zero.begin(), zero.end());
  expected.insert(expected.end(), slope.begin(), slope.end());
  EXPECT_EQ(test::read_lines(dir.file("echo")), expected);
  EXPECT_EQ(test::read_lines(dir.file("runtime")), expected);
}

TEST_F(Silt, NoResistanceAtZeroEquivalentDepth) {
  // Layer 1 (soft clay without strength) gives no resistance, so the silt of
  // layer 2 starts at an equivalent depth of 0: with no node above to take
  // the curve's shape from, its first node has p = 0 and Es = 0.
  test::SoilLayer top = test::uniform_layer(1, 0.0, 120.0, 0.036, 0.0, 0.0);
  test::SoilLayer low = test::uniform_layer(7, 120.0, 600.0, 0.036, 2.0, deg(30.0));
  top.e50[0] = top.e50[1] = 0.01;
  low.k[0] = low.k[1] = 40.0;
  test::set_profile({top, low});
  test::place_pile(pile_);
  // Global switch, set back to 0 after the loop so that the equivalent depth doesn't stay on.
  RUNCTL.IEQDEP = 1;
  for (const double y : {0.0, 0.1, 5.0}) {
    PyCall call(21, y, -1.0);
    call.run(pile_);
    ASSERT_EQ(call.status, 0);
    EXPECT_EQ(call.es(6), 0.0) << y;
    EXPECT_EQ(call.pn(6), 0.0) << y;
    // One node further down the equivalent depth is 24, so the resistance is back, even at y = 0,
    // where Es is the initial modulus.
    EXPECT_GT(call.es(7), 0.0) << y;
  }
  RUNCTL.IEQDEP = 0;
}

class SiltWholeCurve : public Silt {
 protected:
  void TearDown() override {
    close_all_units();
    Silt::TearDown();
  }
  // Generates the single curve at node 6, z = 120. The node ranges are emptied for every layer and
  // then set for layer 1, after one_layer, so that this choice stands when the run starts.
  void generate(double k) {
    UNITLBL(1, 0);
    RUNCTL.IPYPRT = 1;
    PYWHL.IPYWHL = 1;
    one_layer(0.036, 2.0, deg(30.0), k);
    for (int L = 1; L <= MXLAYS; ++L) NODTAB.NDLAYF(1, L) = NODTAB.NDLAYL(1, L) = 0;
    NODTAB.NDLAYF(1, 1) = NODTAB.NDLAYL(1, 1) = 6;
    PyCall call(21);
    call.run(pile_);
    ASSERT_EQ(call.status, 0);
  }
  test::TempDir dir_;
};

// Node 6: z = 10 ft, D = 24 in, phi = 30 deg, gamma = 62.208 pcf, ratio 5:
// A = 0.88, B = 0.50.
TEST_F(SiltWholeCurve, Header) {
  ASSERT_EQ(open_unit(unit::ECHO, dir_.file("echo")), 0);
  ASSERT_EQ(open_unit(unit::PLOT, dir_.file("plot")), 0);
  generate(40.0);
  close_all_units();
  const std::vector<std::string> echo = test::read_lines(dir_.file("echo"));
  // Nine header lines, then one line for each of the 17 points of the curve.
  ASSERT_EQ(echo.size(), 9u + 17u);
  EXPECT_EQ(echo[0], "");
  EXPECT_EQ(echo[1], "");
  EXPECT_EQ(echo[2], "     DEPTH      DIAM      PHI  GAMMA AVG        A         B     Puc       Puf");
  EXPECT_EQ(echo[3], sp(7) + "FT" + sp(8) + "IN" + sp(12) + "LBS/FT**3" + sp(22) + "LBS/IN" + sp(4) +
                         "LBS/IN");
  const std::string& v = echo[4];
  EXPECT_EQ(v.substr(0, 60), "     10.00     24.00      30.0 0.622E+02      0.88      0.50");
  const SiltRef ref{0.036, 2.0, deg(30.0), 40.0, 24.0};
  ASSERT_EQ(v.size(), 80u);
  // The printed figures are rounded, hence a tolerance of 0.5 percent instead of the 1e-9 used on
  // computed values.
  EXPECT_NEAR(std::stod(v.substr(60, 10)), ref.puc(120.0), 0.005 * ref.puc(120.0));
  EXPECT_NEAR(std::stod(v.substr(70, 10)), ref.puf(120.0), 0.005 * ref.puf(120.0));
  EXPECT_EQ(echo[5], "             EQ. DEPTH =   10.00 FT");
  EXPECT_EQ(echo[7], sp(37) + "Y" + sp(19) + "P");
  EXPECT_EQ(echo[8], sp(37) + "IN" + sp(16) + "LBS/IN");
}

TEST_F(SiltWholeCurve, DefaultPointsByShape) {
  PYWHL.IPYSTO = 1;
  for (const double k : {2.0, 40.0, 2000.0}) {
    generate(k);
    EXPECT_EQ(PYWHL.PYVIS, 7);
    const SiltRef::Curve s = SiltRef{0.036, 2.0, deg(30.0), k, 24.0}.curve(120.0);
    std::vector<double> y(17);
    if (s.shape == 3) {
      // Twelve equal steps along the line from 0, then yp itself and four points on the plateau up
      // to 1.2 yp.
      for (int j = 0; j < 12; ++j) y[j] = j * s.yp / 12;
      const double tail[5] = {1.0, 1.05f, 1.1f, 1.15f, 1.2f};
      for (int j = 0; j < 5; ++j) y[12 + j] = tail[j] * s.yp;
    } else if (s.shape == 2) {
      // The 0.75 step is absent and yi appears twice, which keeps the list at 17 points.
      const double lead[9] = {0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.875, 1, 1};
      for (int j = 0; j < 9; ++j) y[j] = lead[j] * s.yi;
      for (int j = 1; j <= 5; ++j) y[8 + j] = s.yi + j * (s.yu - s.yi) / 6;
      y[14] = s.yu, y[15] = double(1.1f) * s.yu, y[16] = double(1.2f) * s.yu;
    } else {
      // The spacing expected below is for a parabola that starts well before ym, so this condition
      // is checked first. y[0] stays 0 from the vector's initialisation.
      ASSERT_LE(s.yk, 0.75 * s.ym);
      y[1] = s.yk / 2, y[2] = s.yk;
      for (int j = 1; j <= 9; ++j) y[2 + j] = s.yk + j * (s.ym - s.yk) / 10;
      // The two points between ym and yu lie at the thirds: 0.567 and 0.733 for 0.4 and 0.9.
      y[12] = s.ym, y[13] = (s.yu + 2 * s.ym) / 3, y[14] = (2 * s.yu + s.ym) / 3;
      y[15] = s.yu, y[16] = double(1.2f) * s.yu;
    }
    for (int j = 0; j < 17; ++j)
      EXPECT_NEAR(PYWHL.PYSTOY(j + 1), y[j], 1e-12) << "k " << k << " shape " << s.shape << " " << j;
  }
}

}  // namespace
}  // namespace korva
