/*
 * Resolves a pile's curve reference to a view of the points in the model tables, then takes a
 * slope from that view or interpolates in it. The side test and the end test both go through
 * read_curve, so they share its tolerance at the ends and cannot disagree with the value it
 * returns. References and set numbers out of range give an empty curve or an early return, and the
 * tables are only read.
 */
#include "pile/curves.h"

#include <algorithm>
#include <cmath>

#include "common/runctl.h"
#include "common/sectab.h"

namespace korva {

namespace {

// Bounds the stored count to the table's row, so a span cannot run past it; a negative count gives
// an empty curve.
int count_of(int32_t n, int limit) { return std::clamp(int(n), 0, limit); }

// The spans copy nothing: x and y must each start n adjacent values that outlive the curve.
PileCurve points(const double* x, const double* y, int n) {
  return {std::span<const double>(x, std::size_t(n)), std::span<const double>(y, std::size_t(n))};
}

double initial_slope(const PileCurve& c) {
  const int n = c.size();
  if (n < 2) return 0.0;
  // Stays at the last point when the abscissas from the second on are all negative. For abscissas
  // -2, -1, 0, 3 the loop stops at 3, giving the segment from -1 to 0.
  int k = n;  // 1-based index of the point that ends the segment
  for (int i = 2; i <= n; ++i) {
    if (c.x[std::size_t(i - 1)] >= 0.0) {
      k = i;
      break;
    }
  }
  const std::size_t b = std::size_t(k - 1), a = b - 1;
  return (c.y[b] - c.y[a]) / (c.x[b] - c.x[a]);
}

}  // namespace

// The user curves are the echo's working copies: a run that does not use
// user curves of a kind has none of that kind.
PileCurve user_axial_curve(int32_t k) {
  const AXCRV_T& A = AXCRV;
  if (k < 1 || k > MXUSRC) return {};
  return points(&A.UAXDS(k, 1), &A.UAXLD(k, 1), count_of(A.UAXNP(k), MXUSRP));
}

PileCurve user_torque_curve(int32_t k) {
  const TRCRV_T& T = TRCRV;
  if (k < 1 || k > MXUSRC) return {};
  return points(&T.UTRRT(k, 1), &T.UTRTQ(k, 1), count_of(T.UTRNP(k), MXUSRP));
}

namespace {

// The band of curve c's span within which a movement stands on an end;
// none for a curve without span.
double end_band(const PileCurve& c) {
  const int n = c.size();
  if (n < 2) return 0.0;
  const double first = c.x[0], last = c.x[std::size_t(n - 1)];
  return last > first ? CURVE_END_BAND * (last - first) : 0.0;
}

}  // namespace

CurveReading read_curve(const PileCurve& c, double v) {
  CurveReading r;
  r.at = v;
  const int n = c.size();
  if (n < 1) return r;
  const auto x = [&](int i) { return c.x[std::size_t(i - 1)]; };
  const auto y = [&](int i) { return c.y[std::size_t(i - 1)]; };
  const double band = end_band(c);
  int interval = 0;
  for (int i = 2; i <= n && interval == 0; ++i)
    if (x(i) >= v) interval = i;
  const bool keep_end = RUNCTL.ICRVMX == 1;
  if (interval == 0 && v > x(n)) {
    if (v - x(n) > band) {
      r.side = CurveSide::beyond_last;
      r.value = keep_end ? y(n) : 0.0;
      return r;
    }
    // Within the band the movement is pulled back to the end, so rounding does not drop the load
    // to zero. With abscissas 0 to 10 the band is 0.001: 10.0005 is read at 10, while 10.002 is
    // beyond.
    r.at = x(n);
    interval = n;
  }
  if (v < x(1)) {
    if (x(1) - v > band) {
      r.side = CurveSide::below_first;
      r.value = keep_end ? y(1) : 0.0;
      return r;
    }
    r.at = x(1);
    interval = n >= 2 ? 2 : 0;
  }
  if (interval > 0) {
    const int i = interval;
    const double dx = x(i) - x(i - 1);
    // A repeated abscissa would divide by zero, so the earlier point's value is taken.
    r.value = dx == 0.0 ? y(i - 1) : y(i - 1) + (r.at - x(i - 1)) * (y(i) - y(i - 1)) / dx;
  } else if (n == 1 && r.at == x(1)) {
    r.value = y(1);
  }
  return r;
}

CurveSide curve_side(const PileCurve& c, double v) { return read_curve(c, v).side; }

bool on_curve_end(const PileCurve& c, double v) {
  const int n = c.size();
  if (n < 2 || curve_side(c, v) != CurveSide::on_curve) return false;
  const double first = c.x[0], last = c.x[std::size_t(n - 1)];
  const double band = end_band(c);
  return std::fabs(v - last) <= band || std::fabs(v - first) <= band;
}

PileCurve axial_curve(int32_t ref) {
  if (ref > 0) return user_axial_curve(ref);
  // Reference -3 gives generated curve 3; reference 0 fails the range test and gives no points.
  const int32_t k = -ref;
  if (k < 1 || k > MXGCRV) return {};
  const AXCRV_T& A = AXCRV;
  return points(&A.AXDISP(k, 1), &A.AXLOAD(k, 1), count_of(A.NAXPT(k), MXCRVP));
}

PileCurve torque_curve(int32_t ref) {
  if (ref > 0) return user_torque_curve(ref);
  const int32_t k = -ref;
  if (k < 1 || k > MXGCRV) return {};
  const TRCRV_T& T = TRCRV;
  return points(&T.TRROT(k, 1), &T.TRTORQ(k, 1), count_of(T.NTRPT(k), MXCRVP));
}

void AXSLOPE(int32_t p, double& s) { s = initial_slope(axial_curve(PILTAB.ILSCRV(p))); }

void TQSLOPE(int32_t p, double& s) { s = initial_slope(torque_curve(PILTAB.ITRCRV(p))); }

void EQKPIL(int32_t p, std::span<double, MXNODE> V) {
  const int32_t s = PILTAB.IPROP(p);
  if (s < 1 || s > MXPSET) return;
  // One node more than increments, held to the length of V.
  const int nodes = std::clamp(int(SECTAB.INC(s)) + 1, 0, MXNODE);
  for (int j = 1; j <= nodes; ++j) V[std::size_t(j - 1)] = EQSTIF.EQKNOD(p, j);
}

}  // namespace korva
