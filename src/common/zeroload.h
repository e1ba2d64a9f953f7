// The two curves of a moment-curvature set that bracket zero axial load, and
// a curve value at zero load interpolated linearly between them. The curves
// of a set stand in ascending order of their axial load; the nominal
// capacity of a section and the yield point of an elastic-perfectly-plastic
// set are both taken there.
#pragma once

namespace korva {

struct ZeroLoadCurves {
  int l1 = 1, l2 = 1;         // the bracketing curves (equal: that curve alone)
  double p1 = 0.0, p2 = 0.0;  // their axial loads, when they differ

  // The value at zero load from the value v1 of curve l1 and v2 of curve l2.
  double at_zero(double v1, double v2) const {
    return l1 == l2 ? v1 : v1 + (0.0 - p1) * (v2 - v1) / (p2 - p1);
  }
};

// The curves of a set of m curves (load(l): the axial load of curve l) that
// bracket zero: the first curve when there is at most one or the first load
// is not below zero, the last when the last load is not above zero, else the
// first pair l, l + 1 with load(l) <= 0 < load(l + 1).
template <class Load>
ZeroLoadCurves zero_load_curves(int m, Load load) {
  ZeroLoadCurves z;
  if (m <= 1 || load(1) >= 0.0) return z;
  if (load(m) <= 0.0) {
    z.l1 = z.l2 = m;
    return z;
  }
  for (int l = 1; l < m; ++l) {
    if (load(l) <= 0.0 && 0.0 < load(l + 1)) {
      z.l1 = l;
      z.l2 = l + 1;
      z.p1 = load(l);
      z.p2 = load(l + 1);
      break;
    }
  }
  return z;
}

}  // namespace korva
