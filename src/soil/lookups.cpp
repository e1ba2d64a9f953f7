// Lookups of the soil profile by depth: the layer of a depth, point values,
// averages from the top of the profile and the starting subgrade modulus.
//
// Two searches serve the point values. The first (SOILK, ERCUR, E50CUR, JCUR,
// PHICUR, COHES and the steps of KINIT) takes the first point at or below x
// and has a rule of its own for a depth on a boundary shared by two layers;
// the second (SKINMX, TIPMX, BPHICR) takes the first point strictly below x,
// so a shared boundary belongs to the lower layer.
#include <cmath>

#include "common/constants.h"
#include "common/runctl.h"
#include "common/soilprf.h"
#include "common/soiltype.h"
#include "common/status.h"
#include "soil/soil.h"

namespace korva {

namespace {

using Curve = FixedTable<double, MXSPNT>;

// How a point lookup joins the two values of a shared boundary: `mean` (the
// mean, or the one value that is not below 1.0E-20) or `lower` (the lower
// layer's top value unless it is below 1.0E-20).
enum class Join { mean, lower };

constexpr double NEGLIGIBLE = 1.0e-20;
constexpr double FAR_BELOW = 1.0e+8;  // PHICUR extends its last segment this far

// The first point i (2..n) at or below x; 0 when x lies below the last point.
int first_at_or_below(double x) {
  const SOILPRF_T& S = SOILPRF;
  for (int i = 2; i <= S.NPTPRF; ++i) {
    if (S.PRFDEP(i) >= x) return i;
  }
  return 0;
}

// v on the segment (i-1, i) at x, extended beyond its ends. A segment of no
// length (a layer without thickness) gives the mean of its two values.
double on_segment(const Curve& v, int i, double x) {
  const SOILPRF_T& S = SOILPRF;
  const double x0 = S.PRFDEP(i - 1);
  const double dx = S.PRFDEP(i) - x0;
  if (dx == 0.0) return (v(i - 1) + v(i)) / 2.0;
  return v(i - 1) + (v(i) - v(i - 1)) * (x - x0) / dx;
}

// The first search's value of v at x, point i found (or taken) for x.
double value_at(const Curve& v, double x, int i, Join join) {
  const SOILPRF_T& S = SOILPRF;
  const int n = S.NPTPRF;
  if (x == S.PRFDEP(n)) return v(i);
  if (x == S.PRFDEP(i)) {
    if (i < n && S.PRFDEP(i + 1) == S.PRFDEP(i)) {
      const double a = v(i);      // bottom of the upper layer
      const double b = v(i + 1);  // top of the lower layer
      if (join == Join::lower) return b < NEGLIGIBLE ? a : b;
      if (b < NEGLIGIBLE) return a;
      if (a < NEGLIGIBLE) return b;
      return (a + b) / 2.0;
    }
    return v(i);
  }
  return on_segment(v, i, x);
}

// Point lookups without a status: 0 below the last point.
double point_value(const Curve& v, double x) {
  const int i = first_at_or_below(x);
  return i == 0 ? 0.0 : value_at(v, x, i, Join::mean);
}

void raise(SoilWarnings& warn, SoilWarningKind kind, double x) {
  warn.pending.push_back(SoilWarning{kind, x, 0, 0.0});
}

void raise_cohesion(SoilWarnings& warn, double x) {
  warn.pending.push_back(
      SoilWarning{SoilWarningKind::COHESION, x, SOILPRF.NPTPRF, SOILPRF.PRFBOT});
}

// Cohesion by the first search, down to 1.0E-8 below the profile; false
// (and no value) beyond.
bool cohesion_at(double x, double& c) {
  const SOILPRF_T& S = SOILPRF;
  int i = first_at_or_below(x);
  if (i == 0) {
    if (S.NPTPRF < 2 || !(x <= S.PRFBOT + double(1.0e-8f))) return false;
    i = S.NPTPRF;
  }
  c = value_at(S.PRFCOH, x, i, Join::lower);
  return true;
}

// The second search: v at x with a strict search; beyond the last point
// plus `below` the warning of `kind` and `code` in the status.
double strict_value(const Curve& v, double x, double below, SoilWarningKind kind, int32_t code,
                    int32_t& status, SoilWarnings& warn) {
  const SOILPRF_T& S = SOILPRF;
  const int n = S.NPTPRF;
  int i = 0;
  for (int k = 2; k <= n; ++k) {
    if (S.PRFDEP(k) > x) {
      i = k;
      break;
    }
  }
  if (i == 0) {
    if (n < 2 || !(x <= S.PRFBOT + below)) {
      raise(warn, kind, x);
      status = code;
      return 0.0;
    }
    i = n;
  }
  if (S.PRFDEP(i) - S.PRFDEP(i - 1) < MODCOM.EPSDEP) return (v(i - 1) + v(i)) / 2.0;
  return on_segment(v, i, x);
}

// The integral of v over the depths X from the top of the curve down to x,
// divided by d = x - X(1), by trapezoids, while x lies within the curve
// (`inside` true); else the sum over the whole curve (`inside` false).
double trapezoid_sum(const Curve& X, const Curve& v, int n, double x, double d, bool& inside) {
  double sum = 0.0;
  inside = false;
  for (int i = 2; i <= n; ++i) {
    const double dx = X(i) - X(i - 1);
    if (X(i) > x) {
      inside = true;
      if (dx < MODCOM.EPSDEP) return sum;
      const double u = x - X(i - 1);
      return sum + u * (2.0 * v(i - 1) + u * (v(i) - v(i - 1)) / dx) / (2.0 * d);
    }
    sum += (v(i - 1) + v(i)) / 2.0 * dx / d;
  }
  return sum;
}

}  // namespace

int32_t SOILTYP(double x) {
  const SOILPRF_T& S = SOILPRF;
  if (S.NLAYER < 1) return soiltype::NONE;
  if (x < S.LAYTOP(1) || x > S.LAYBOT(S.NLAYER)) return soiltype::NONE;
  for (int i = 1; i <= S.NLAYER; ++i) {
    if (S.LAYTOP(i) <= x && x <= S.LAYBOT(i)) return S.LAYCOD(i);
  }
  return soiltype::NONE;
}

int32_t node_soil_type(double x, bool tip) {
  const SOILPRF_T& S = SOILPRF;
  if (!tip) {
    for (int i = 1; i <= S.NLAYER; ++i) {
      if (S.LAYTOP(i) <= x && x < S.LAYBOT(i)) return S.LAYCOD(i);
    }
  }
  return SOILTYP(x);
}

double SOILK(double x) { return point_value(SOILPRF.PRFK, x); }
double ERCUR(double x) { return point_value(SOILPRF.PRFER, x); }
double E50CUR(double x) { return point_value(SOILPRF.PRFE50, x); }
double JCUR(double x) { return point_value(SOILPRF.PRFJ, x); }
double RQDCUR(double x) { return JCUR(x); }

double COHES(double x, int32_t& status, SoilWarnings& warn) {
  double c = 0.0;
  if (!cohesion_at(x, c)) {
    raise_cohesion(warn, x);
    status = status::BEYOND_COHESION;
    return 0.0;
  }
  return c;
}

double PHICUR(double x, int32_t& status, SoilWarnings& warn) {
  const SOILPRF_T& S = SOILPRF;
  int i = first_at_or_below(x);
  if (i == 0) {
    if (S.NPTPRF < 2 || !(x <= S.PRFBOT + FAR_BELOW)) {
      raise(warn, SoilWarningKind::PHI, x);
      status = status::BEYOND_FRICTION;
      return 0.0;
    }
    i = S.NPTPRF;
  }
  return value_at(S.PRFPHI, x, i, Join::mean);
}

double SKINMX(double x, int32_t& status, SoilWarnings& warn) {
  return strict_value(SOILPRF.PRFSKN, x, double(1.0e-8f), SoilWarningKind::SKIN_FRICTION,
                      status::BEYOND_SKIN_FRICTION,
                      status, warn);
}

double TIPMX(double x, int32_t& status, SoilWarnings& warn) {
  return strict_value(SOILPRF.PRFTIP, x, double(1.0e-8f), SoilWarningKind::TIP_RESISTANCE,
                      status::BEYOND_TIP_RESISTANCE,
                      status, warn);
}

double BPHICR(double x, int32_t& status, SoilWarnings& warn) {
  return strict_value(SOILPRF.PRFPHI, x, 0.0, SoilWarningKind::STRENGTH_PHI,
                      status::BEYOND_STRENGTH_PHI, status, warn);
}

double GAMAVG(double x, int32_t& status, SoilWarnings& warn) {
  const SOILPRF_T& S = SOILPRF;
  const int n = S.NPTGAM;
  if (n < 2) {  // no layers: every depth lies beyond the curve
    raise(warn, SoilWarningKind::UNIT_WEIGHT, x);
    status = status::BEYOND_UNIT_WEIGHT;
    return 0.0;
  }
  const double x0 = S.LAYTOP(1);
  if (x < x0) return 0.0;
  const double d = x - x0;
  if (d < MODCOM.EPSDEP) {
    for (int i = 1; i <= n; ++i) {
      if (S.PRFGAM(i) > 0.0) return S.PRFGAM(i);
    }
    return S.PRFGAM(n);
  }
  bool inside = false;
  const double sum = trapezoid_sum(S.GAMDEP, S.PRFGAM, n, x, d, inside);
  if (inside || x <= S.GAMBOT + double(1.0e-8f)) return sum;
  raise(warn, SoilWarningKind::UNIT_WEIGHT, x);
  status = status::BEYOND_UNIT_WEIGHT;
  return 0.0;
}

double COHAVG(double x, int32_t& status, SoilWarnings& warn) {
  const SOILPRF_T& S = SOILPRF;
  const int n = S.NPTPRF;
  if (n < 2) return COHES(x, status, warn);  // no layers: the cohesion warning
  const double x0 = S.LAYTOP(1);
  if (x < x0) return 0.0;
  const double d = x - x0;
  if (d < MODCOM.EPSDEP) return COHES(x, status, warn);
  bool inside = false;
  const double sum = trapezoid_sum(S.PRFDEP, S.PRFCOH, n, x, d, inside);
  if (inside || x <= S.PRFBOT) return sum;
  // Below the profile: the last segment extended down to x.
  raise(warn, SoilWarningKind::AVERAGE_COHESION, x);
  const double dx = S.PRFDEP(n) - S.PRFDEP(n - 1);
  if (dx < MODCOM.EPSDEP) return sum;
  const double below = x - S.PRFDEP(n);
  const double cx = S.PRFCOH(n) + below * (S.PRFCOH(n) - S.PRFCOH(n - 1)) / dx;
  return sum + below * (S.PRFCOH(n) + cx) / 2.0 / d;
}

double KINIT(double x, SoilWarnings& warn) {
  const SOILPRF_T& S = SOILPRF;
  if (S.NPTPRF < 2) return 0.0;  // no soil: no subgrade modulus
  if (x < S.PRFDEP(1)) return 0.0;
  const double k = SOILK(x);
  if (std::fabs(k) > double(1.0e-4f)) return k;

  double c = 0.0;
  if (!cohesion_at(x, c)) {
    raise_cohesion(warn, x);
    c = 0.0;
  }
  const bool si = RUNCTL.IUNITS == 2;
  if (si) c = c / double(6.895f);  // kPa to psi
  // Classes of 500, 1000, 2000 and 4000 psf.
  double kc = 2000.0;
  if (c <= double(3.47f)) {
    kc = 50.0;
  } else if (c <= double(6.94f)) {
    kc = 100.0;
  } else if (c <= double(13.9f)) {
    kc = 500.0;
  } else if (c <= double(27.8f)) {
    kc = 1000.0;
  }
  if (si) kc = kc * 271.5;  // pounds per cubic inch to kN per cubic metre
  return kc;
}

}  // namespace korva
