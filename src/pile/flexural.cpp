#include "pile/flexural.h"

#include <algorithm>
#include <cmath>

#include "common/mphsec.h"
#include "common/runctl.h"
#include "common/sectab.h"
#include "common/sections.h"

namespace korva {

namespace {

// Curvatures below this magnitude are taken as zero.
const double ZERO_CURVATURE = double(1.0e-15f);

// The curve of an axial-load level: index l of the c with P(c) <= P < P(c+1),
// 1 at or below the first level, m at or above the last (m >= 1).
int load_level(int ms, int m, double P) {
  const MPHSEC_T& T = MPHSEC;
  if (m == 1 || P <= T.MPLOAD(ms, 1)) return 1;
  if (P >= T.MPLOAD(ms, m)) return m;
  for (int c = 1; c < m; ++c) {
    if (T.MPLOAD(ms, c) <= P && P < T.MPLOAD(ms, c + 1)) return c;
  }
  return 1;
}

// The secant moment over curvature at curvature phi of a curve of n points
// (moment M(k), curvature F(k), k = 1 .. n): the moment interpolated
// linearly between the points, the last moment kept beyond the last point,
// the first segment's slope at and below a first point at the origin. False
// when the curve gives no finite value (no points, or no segment from the
// origin).
template <class Moment, class Curvature>
bool points_secant(int n, Moment M, Curvature F, double phi, double& value) {
  if (n <= 0) return false;
  if (phi <= F(1)) {
    if (F(1) == 0.0) {
      if (n < 2 || F(2) == 0.0) return false;
      value = M(2) / F(2);
    } else if (F(1) < 0.0) {
      value = M(1) / phi;
    } else {
      value = M(1) / F(1);
    }
    return true;
  }
  for (int k = 2; k <= n; ++k) {
    if (phi > F(k)) continue;
    if (phi == 0.0) {
      value = F(k) != 0.0 ? M(k) / F(k) : M(k - 1) / F(k - 1);
    } else {
      const double m = M(k - 1) + (phi - F(k - 1)) * (M(k) - M(k - 1)) / (F(k) - F(k - 1));
      value = m / phi;
    }
    return true;
  }
  // Beyond the last point the moment stays. A zero curvature beyond a curve
  // of negative curvatures takes the secant of its last point.
  if (phi == 0.0) {
    if (F(n) == 0.0) return false;
    value = M(n) / F(n);
  } else {
    value = M(n) / phi;
  }
  return true;
}

// The secant of curve l of set ms at curvature phi, from its points.
bool curve_secant(int ms, int l, double phi, double& value) {
  const MPHSEC_T& T = MPHSEC;
  return points_secant(
      std::min(int(T.MPNPT(ms, l)), MXMPTS), [&](int k) { return T.MPM(ms, l, k); },
      [&](int k) { return T.MPPHI(ms, l, k); }, phi, value);
}

// The yield pair of curve l of the elastic-perfectly-plastic set ms that
// governs curvature phi: point 2 of its yield table, or for non-symmetric
// sections point 2 at negative curvatures and point 4 at the others.
struct YieldPair {
  double My = 0.0, phiy = 0.0;
  bool negative = false;  // the pair of negative curvatures
};
YieldPair yield_pair(int ms, int l, double phi) {
  const MPHSEC_T& T = MPHSEC;
  YieldPair y;
  y.negative = RUNCTL.INSYM != 0 && phi < 0.0;
  const int k = RUNCTL.INSYM != 0 && phi >= 0.0 ? 4 : 2;
  y.My = T.MPEM(ms, l, k);
  y.phiy = T.MPEPH(ms, l, k);
  return y;
}

// The secant of curve l of the elastic-perfectly-plastic set ms at
// curvature phi: the curve from the origin to its yield pair, the yield
// moment kept beyond it (on the side of negative curvatures, from the yield
// pair to the origin). Read by the same rule as any curve, so that the
// curve gives what its points written out with a plateau give.
bool plastic_curve_secant(int ms, int l, double phi, double& value) {
  const YieldPair y = yield_pair(ms, l, phi);
  const double M[2] = {y.negative ? y.My : 0.0, y.negative ? 0.0 : y.My};
  const double F[2] = {y.negative ? y.phiy : 0.0, y.negative ? 0.0 : y.phiy};
  return points_secant(
      2, [&](int k) { return M[k - 1]; }, [&](int k) { return F[k - 1]; }, phi, value);
}

// The curves of set ms that an axial force P takes: curve l alone, or
// (`between`) curves l and l + 1, which bracket P, linear in the axial
// force between them.
struct LoadLevels {
  int l = 1;
  bool between = false;
  double P = 0.0;  // the axial force
};
// The levels of set ms that P takes; false, v left alone, for a set
// without curves.
bool load_levels(int ms, double P, LoadLevels& v) {
  const MPHSEC_T& T = MPHSEC;
  const int m = std::min(int(T.MPNC(ms)), MXMCRV);
  if (m <= 0) return false;
  v.l = load_level(ms, m, P);
  v.between = v.l < m && P > T.MPLOAD(ms, v.l);
  v.P = P;
  return true;
}

// A value of curve l + 1 and l combined linearly in the axial force.
double between_levels(int ms, const LoadLevels& v, double E1, double E2) {
  const MPHSEC_T& T = MPHSEC;
  const double span = T.MPLOAD(ms, v.l + 1) - T.MPLOAD(ms, v.l);
  return span != 0.0 ? E2 - (T.MPLOAD(ms, v.l + 1) - v.P) * (E2 - E1) / span : E1;
}

// EI of a node from the curves of set ms that the axial force takes (v),
// linear in the axial force between the two curves that bracket it, each
// curve read by `secant` (a curve without a value gives the node's
// rigidity, the upper curve of a pair the lower curve's value).
template <class Secant>
void rigidity_between_curves(int ms, const LoadLevels& v, double phi, double& EI, Secant secant) {
  double E1 = EI;
  if (!secant(ms, v.l, phi, E1)) E1 = EI;
  if (v.between) {
    double E2 = E1;
    if (!secant(ms, v.l + 1, phi, E2)) E2 = E1;
    EI = between_levels(ms, v, E1, E2);
  } else {
    EI = E1;
  }
}

// The section's own elastic-perfectly-plastic rule: elastic below the yield
// curvature phiy, yielded at and beyond it with the moment My kept.
void section_rule(double phiy, double My, double phi, double& EI, int32_t& yielded) {
  if (phiy > phi) {
    yielded = 0;
    if (phiy > 0.0) EI = My / phiy;
  } else {
    yielded = 1;
    if (phi > 0.0) EI = My / phi;
  }
}

// The rigidity and yield flag of the node at x of pile p, property set s,
// about axis 0 (`first`) or 1, at curvature phi.
void node_rigidity(int32_t p, int32_t s, double x, bool first, double P, double phi, double& EI,
                   int32_t& yielded) {
  const int32_t ms = first ? PMCSETZ(p, s, x) : PMCSETY(p, s, x);
  if (ms < 1 || ms > MXMPHI) {
    // No moment-curvature set: the section's own flag decides.
    if (PEPP(p, s, x) == 0) {
      yielded = 0;
    } else if (first) {
      section_rule(PYCURZ(p, s, x), PMNZ(p, s, x), phi, EI, yielded);
    } else {
      section_rule(PYCURY(p, s, x), PMNY(p, s, x), phi, EI, yielded);
    }
  } else if (MPHSEC.MPEPP(ms) == 1) {
    EIEPP(ms, P, phi, EI, yielded);
  } else if (LoadLevels v; load_levels(ms, P, v)) {
    rigidity_between_curves(ms, v, phi, EI, curve_secant);
  }
}

// The second difference of deflection y at slot `at`, spacing h.
double second_difference(std::span<const double, MXNODE> y, std::size_t at, double h) {
  return (y[at + 1] - 2.0 * y[at] + y[at - 1]) / (h * h);
}

// A curvature by the sign rule of the run (its size unless control item 10
// is 1), and 0 below ZERO_CURVATURE.
double bounded_curvature(double phi) {
  if (RUNCTL.INSYM != 1) phi = std::fabs(phi);
  if (std::fabs(phi) < ZERO_CURVATURE) phi = 0.0;
  return phi;
}

// True when the section at x bends alike about both axes (EIPILE_BIAXIAL).
bool same_about_both_axes(int32_t p, int32_t s, double x) {
  if (RUNCTL.INSYM == 1) return false;
  const int32_t mz = PMCSETZ(p, s, x), my = PMCSETY(p, s, x);
  const bool setz = mz >= 1 && mz <= MXMPHI, sety = my >= 1 && my <= MXMPHI;
  if (setz && sety) return MPHSEC.MPSAME(mz) != 0 && MPHSEC.MPSAME(mz) == MPHSEC.MPSAME(my);
  if (setz || sety) return false;
  return PEPP(p, s, x) != 0 && PYCURZ(p, s, x) == PYCURY(p, s, x) && PMNZ(p, s, x) == PMNY(p, s, x);
}

// The property set of a pile, its number of increments (its nodes are the
// slots 4 .. inc + 4) and its node spacing.
struct PileNodes {
  int32_t s = 0;
  int inc = 0;
  double h = 0.0;
};

// False for a pile without a valid property set.
bool pile_nodes(int32_t p, PileNodes& n) {
  n.s = PILTAB.IPROP(p);
  if (n.s < 1 || n.s > MXPSET || SECTAB.INC(n.s) < 1) return false;
  n.inc = std::min(int(SECTAB.INC(n.s)), MXINC);
  n.h = SECTAB.HINC(n.s);
  return true;
}

}  // namespace

void EIEPP(int32_t ms, double P, double phi, double& EI, int32_t& yielded) {
  LoadLevels v;
  if (!load_levels(ms, P, v)) return;
  rigidity_between_curves(ms, v, phi, EI, plastic_curve_secant);
  // Yielded once the curvature reaches the yield curvature at the axial
  // force, linear between the curves as the rigidity.
  const YieldPair y1 = yield_pair(ms, v.l, phi);
  const double phiy = v.between ? between_levels(ms, v, y1.phiy, yield_pair(ms, v.l + 1, phi).phiy) : y1.phiy;
  const bool elastic = y1.negative ? phi > phiy : phiy > phi;
  yielded = elastic ? 0 : 1;
}

void EIPILE(int32_t p, int32_t axis, double P, std::span<double, MXNODE> EI,
            std::span<const double, MXNODE> y, std::span<int32_t, MXNODE> yielded) {
  PileNodes n;
  if (!pile_nodes(p, n)) return;
  for (int j = 4; j <= n.inc + 4; ++j) {
    const std::size_t at = std::size_t(j - 1);
    const double phi = bounded_curvature(second_difference(y, at, n.h));
    node_rigidity(p, n.s, NODTAB.XNODE(p, j - 3), axis == 0, P, phi, EI[at], yielded[at]);
  }
}

void EIPILE_BIAXIAL(int32_t p, double P, std::span<double, MXNODE> EI1,
                    std::span<const double, MXNODE> y1, std::span<int32_t, MXNODE> yielded1,
                    std::span<double, MXNODE> EI2, std::span<const double, MXNODE> y2,
                    std::span<int32_t, MXNODE> yielded2) {
  PileNodes n;
  if (!pile_nodes(p, n)) return;
  for (int j = 4; j <= n.inc + 4; ++j) {
    const std::size_t at = std::size_t(j - 1);
    const double x = NODTAB.XNODE(p, j - 3);
    const double c1 = second_difference(y1, at, n.h), c2 = second_difference(y2, at, n.h);
    double phi1 = bounded_curvature(c1), phi2 = bounded_curvature(c2);
    // A section that bends alike about both axes: the resultant curvature.
    if (same_about_both_axes(p, n.s, x)) phi1 = phi2 = bounded_curvature(std::sqrt(c1 * c1 + c2 * c2));
    node_rigidity(p, n.s, x, true, P, phi1, EI1[at], yielded1[at]);
    node_rigidity(p, n.s, x, false, P, phi2, EI2[at], yielded2[at]);
  }
}

}  // namespace korva
