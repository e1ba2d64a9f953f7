// t-z curves: the maximum unit skin friction at a coordinate by the pile
// type, the friction angle of a curve, and the normalised shapes.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/fileunits.h"
#include "common/format.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/soiltype.h"
#include "common/status.h"
#include "common/unitconv.h"
#include "loadtransfer/loadtransfer.h"

namespace korva {

namespace {

// Liquefied sand is grouped with the clays, so it takes its friction from the cohesion and
// tz_shape gives it a clay shape.
bool clay_code(int32_t code) {
  using namespace soiltype;
  return one_of(code, {SOFT_CLAY, STIFF_CLAY_FREE_WATER, STIFF_CLAY_NO_FREE_WATER,
                       STIFF_CLAY_INITIAL_K, LIQUEFIED_SAND, SOFT_CLAY_J, SOFT_CLAY_INITIAL_K});
}
bool rock_code(int32_t code) {
  return code == soiltype::VUGGY_LIMESTONE || code == soiltype::WEAK_ROCK;
}
bool sand_code(int32_t code) { return code == soiltype::SAND || code == soiltype::API_SAND; }

// Inches to the internal length.
double from_inches(double z) { return si() ? z * double(0.0254f) : z; }

// Points 2..10 of a curve: movements and ratios of TZMAX.
void fill(TzCurve& c, const double (&z)[9], const double (&ratio)[9]) {
  c.TZNPT = NTZPT;
  c.TZZ(1) = 0.0;
  c.TZT(1) = 0.0;
  for (int j = 0; j < 9; ++j) {
    c.TZZ(j + 2) = z[j];
    // The ratios are multiplied out here, so TZMAX must hold its final value before the call;
    // changing it later leaves the points as they are.
    c.TZT(j + 2) = ratio[j] * c.TZMAX;
  }
}

// Movements that scale with the diameter.
void scaled(double D, const double (&zd)[9], double (&z)[9]) {
  for (int j = 0; j < 9; ++j) z[j] = zd[j] * D;
}

constexpr double SHAFT_Z_D[9] = {0.001f, 0.002f, 0.003f, 0.005f, 0.006f,
                                 0.008f, 0.012f, 0.016f, 0.1f};
constexpr double SHAFT_CLAY_T[9] = {0.51f, 0.72f, 0.90f, 0.925f, 0.945f,
                                    0.955f, 0.925f, 0.90f, 0.835f};
constexpr double SHAFT_SAND_T[9] = {0.335f, 0.58f, 0.72f, 0.86f, 0.91f,
                                    0.95f, 0.965f, 0.96f, 0.95f};
constexpr double RATIO_Z_D[9] = {0.0016f, 0.0031f, 0.0057f, 0.008f, 0.01f,
                                 0.02f, 0.03f, 0.05f, 0.1f};
constexpr double RATIO_T[9] = {0.30f, 0.50f, 0.75f, 0.90f, 1.0, 0.8f, 0.8f, 0.8f, 0.8f};
constexpr double DRIVEN_CLAY_Z_IN[9] = {0.01f, 0.02f, 0.04f, 0.06f, 0.08f,
                                        0.12f, 0.16f, 0.5, 10.0};
constexpr double DRIVEN_CLAY_T[9] = {0.18f, 0.38f, 0.79f, 0.97f, 1.0, 0.97f, 0.93f, 0.93f, 0.93f};
constexpr double DRIVEN_SAND_Z_IN[9] = {0.01f, 0.02f, 0.04f, 0.06f, 0.08f,
                                        0.12f, 0.16f, 0.5, 2.5};

// Initial stiffness of the driven-pile sand curve, psf per inch, by the
// friction angle in degrees: piecewise linear from 6000 at 28 degrees to
// 18000 at 38, flat between 31 and 32 (10000) and between 34 and 35 (14000).
double sand_stiffness(double phi) {
  // The rounded slope gives 9999.9 at 31 degrees, so a negligible step remains where the flat part
  // begins. An angle of 30 degrees gives about 8667, one of 33 gives 12000.
  if (phi <= 28.0) return 6000.0;
  if (phi <= 31.0) return 6000.0 + double(1333.3f) * (phi - 28.0);
  if (phi <= 32.0) return 10000.0;
  if (phi <= 34.0) return 10000.0 + 2000.0 * (phi - 32.0);
  if (phi <= 35.0) return 14000.0;
  if (phi <= 38.0) return 14000.0 + double(1333.3f) * (phi - 35.0);
  return 18000.0;
}

}  // namespace

// Reads unit weight, friction angle and cohesion before looking at the soil code, so a failed
// lookup ends the call even where the rule for that soil would not use the value. x serves the
// lookups, zg the overburden.
double driven_skin_friction(int32_t code, double x, double zg, bool batter_term,
                            double inclination, double tp, int32_t& status, SoilWarnings& warn) {
  const double gamma = GAMAVG(x, status, warn);
  if (status != 0) return 0.0;
  const double phi = PHICUR(x, status, warn);
  if (status != 0) return 0.0;
  const double cu = COHES(x, status, warn);
  if (status != 0) return 0.0;

  // At or above the ground line the depth becomes one length unit, which keeps the overburden from
  // vanishing in the ratio below.
  const double z = zg < double(1.0e-10f) ? 1.0 : zg;
  const double load = gamma * z;
  // The floor keeps the division by the root of psi finite when the cohesion is zero.
  double psi = double(1.0e-10f);
  if (load > 0.0) {
    psi = std::max(psi, cu / load);
  } else if (cu > 0.0) {
    psi = HUGE_VAL;  // no overburden: the cohesion dominates
  }
  // Both forms give 0.5 at psi = 1, so alpha has no jump there. With cu four times the overburden,
  // alpha is 0.5 / 4^0.25 = 0.354.
  double alpha = psi > 1.0 ? 0.5 / std::pow(psi, 0.25) : 0.5 / std::sqrt(psi);
  const double soft = si() ? 24.0 : double(3.47f);
  // Soft clay adheres fully. In SI units, cu = 20 over an overburden of 5 gives psi = 4 and alpha
  // = 0.354, which is raised to 1, so the friction is 20 instead of 7.1.
  if (alpha < 0.5 && cu < soft) alpha = 1.0;

  // The angle is in radians here; 0.087 is about 5 degrees taken off it for the pile's surface.
  const double friction = double(0.8f) * gamma * z * std::tan(phi - double(0.087f));
  if (clay_code(code)) return alpha * cu;
  if (rock_code(code)) return double(0.1f) * cu;
  if (sand_code(code)) {
    if (!batter_term) return friction;
    return friction * std::cos(inclination) +
           gamma * z * std::tan(phi - double(0.087f)) * std::sin(inclination);
  }
  if (code == soiltype::SILT) return friction + alpha * cu;
  return tp;
}

// Two depths enter: zft_depth sets beta, while zg, measured from the ground line, sets the
// overburden. They differ when the caller measures the first from the pile head.
double drilled_skin_friction(int32_t code, double x, double zg, double zft_depth, double tp,
                             int32_t& status, SoilWarnings& warn) {
  const double feet = si() ? zft_depth / double(0.3048f) : zft_depth / 12.0;
  // The lower limit keeps the square root defined for a depth of zero or less.
  const double zft = std::max(double(1.0e-7f), feet);
  // At 25 feet beta is 1.5 - 0.135 * 5 = 0.825. The upper limit governs down to about 4.9 feet,
  // the lower one from about 86 feet.
  const double beta =
      std::clamp(double(1.5f) - double(0.135f) * std::sqrt(zft), 0.25, double(1.2f));

  double gamma = 0.0;
  // Unlike the driven rule, only the values that belong to the soil are looked up, so a sand is
  // not stopped by its cohesion.
  if (sand_code(code) || code == soiltype::SILT) {
    gamma = GAMAVG(x, status, warn);
    if (status != 0) return 0.0;
    PHICUR(x, status, warn);  // read as the rule reads it; the angle does not enter
    if (status != 0) return 0.0;
  }
  double cu = 0.0;
  if (clay_code(code) || rock_code(code) || code == soiltype::SILT) {
    cu = COHES(x, status, warn);
    if (status != 0) return 0.0;
  }
  if (clay_code(code)) return double(0.55f) * cu;
  if (rock_code(code)) return double(0.1f) * cu;
  if (sand_code(code)) return beta * gamma * zg;
  if (code == soiltype::SILT) return double(0.55f) * cu + beta * gamma * zg;
  return tp;
}

// A value entered in the profile takes precedence over the rules, but not above the ground line:
// there code is set to NONE, which the caller sees through the reference.
double tz_skin_max(int32_t pile, int32_t iptype, int32_t& code, double x, double zft_depth,
                   int32_t& status, SoilWarnings& warn) {
  const double tp = SKINMX(x, status, warn);
  if (status != 0) return 0.0;
  const double zg = x - PILTAB.XOFF(pile) - PILTAB.GROUND(pile);
  if (zg < 0.0) {
    code = soiltype::NONE;
    return 0.0;
  }
  if (code == soiltype::NONE) return 0.0;
  // The negated test also lets a NaN through as the entered value instead of replacing it by a
  // computed one.
  if (!(tp < double(1.0e-10f))) return tp;
  // iptype is a pile type, not a soil: this value selects the drilled-shaft rule, and other values
  // the driven one.
  if (iptype == soiltype::STIFF_CLAY_FREE_WATER) {
    if (code == soiltype::USER_CURVES || code == soiltype::ELASTIC_SUBGRADE) return tp;
    return drilled_skin_friction(code, x, zg, zft_depth, tp, status, warn);
  }
  // The batter term takes the pile's inclination from the vertical, which
  // way it leans does not matter: BATTER is pi/2 - BETA in three dimensions
  // (negative for BETA above 90) and the signed slope in two, so a pile and
  // its mirror image differ only in its sign.
  const double inclination = std::fabs(PILTAB.BATTER(pile));
  // The rule runs even for the two codes whose result is dropped below, so its lookups can still
  // set status for them.
  const double t =
      driven_skin_friction(code, x, zg, RUNCTL.IBATAD == 1, inclination, tp, status, warn);
  return (code == soiltype::USER_CURVES || code == soiltype::ELASTIC_SUBGRADE) ? tp : t;
}

// Degrees are needed by sand_stiffness and by the 1-degree test in tz_shape. The result is
// meaningful only if status is still 0.
double tz_friction_angle(double x, int32_t& status, SoilWarnings& warn) {
  const double phi = BPHICR(x, status, warn);
  return phi * 180.0 / double(3.1416f);
}

void TZSHCLAY(double D, TzCurve& c) {
  double z[9];
  scaled(D, SHAFT_Z_D, z);
  fill(c, z, SHAFT_CLAY_T);
}

void TZSHSAND(double D, TzCurve& c) {
  double z[9];
  scaled(D, SHAFT_Z_D, z);
  fill(c, z, SHAFT_SAND_T);
}

void TZDRRAT(double D, TzCurve& c) {
  double z[9];
  scaled(D, RATIO_Z_D, z);
  fill(c, z, RATIO_T);
}

void TZDRCLAY(TzCurve& c) {
  double z[9];
  for (int j = 0; j < 9; ++j) z[j] = from_inches(DRIVEN_CLAY_Z_IN[j]);
  fill(c, z, DRIVEN_CLAY_T);
}

// Hyperbola with initial slope K that approaches TZMAX without reaching it. TZPHI must be set
// first, since K follows from it.
void TZDRSAND(TzCurve& c) {
  // The replacement is stored in the curve and keeps the division by tmax below from failing.
  if (c.TZMAX <= double(1.0e-15f)) c.TZMAX = double(0.001f);
  const double K = sand_stiffness(c.TZPHI);
  const double tmax = c.TZMAX;
  c.TZNPT = NTZPT;
  c.TZZ(1) = 0.0;
  c.TZT(1) = 0.0;
  for (int j = 0; j < 9; ++j) {
    const double z = DRIVEN_SAND_Z_IN[j];  // inches
    if (si()) {
      // In pounds per square foot and inches, then back to kPa and metres.
      const double psf = double(20.88f);
      c.TZT(j + 2) = z / (z / (psf * tmax) + 1.0 / K) / psf;
      c.TZZ(j + 2) = z * double(0.0254f);
    } else {
      // 144 turns K from square feet to square inches. With tmax = 5 and K = 10000, a movement of
      // 0.12 inch gives 0.12 / (0.024 + 0.0144) = 3.125.
      c.TZT(j + 2) = z / (z / tmax + 144.0 / K);
      c.TZZ(j + 2) = z;
    }
  }
}

// Needs TZCOD, TZPHI and TZMAX already set. Code NONE ends in a clay shape, where its TZMAX of 0
// yields a full set of points without friction.
void tz_shape(int32_t iptype, double D, TzCurve& c) {
  const int32_t code = c.TZCOD;
  const bool sand = sand_code(code) || code == soiltype::SILT;
  if (iptype != soiltype::STIFF_CLAY_FREE_WATER) {
    if (sand) {
      TZDRSAND(c);
    } else if (code == soiltype::USER_CURVES || code == soiltype::ELASTIC_SUBGRADE) {
      TZDRRAT(D, c);
    } else {
      TZDRCLAY(c);
    }
    return;
  }
  // For user curves on a shaft the angle decides: above 1 degree the sand shape, below it the clay
  // shape.
  if (sand || (code == soiltype::USER_CURVES && c.TZPHI > 1.0)) {
    TZSHSAND(D, c);
  } else if (code == soiltype::USER_CURVES && !(c.TZPHI < 1.0)) {
    // Neither shape: a curve without friction.
    const double tmax = c.TZMAX;
    // A zero maximum during the fill makes the friction of every point zero; the real maximum is
    // put back afterwards, so TZMAX still reports it.
    c.TZMAX = 0.0;
    TZSHCLAY(D, c);
    c.TZMAX = tmax;
  } else {
    TZSHCLAY(D, c);
  }
}

// The order matters: the maximum may change the code, the code decides whether an angle is read,
// and the shape uses all three. When status is set the curve is only partly filled.
void tz_curve(int32_t pile, int32_t iptype, double D, double x, int32_t code, double zft_depth,
              bool ground_value, TzCurve& c, int32_t& status, SoilWarnings& warn) {
  c.TZDEP = x;
  c.TZCOD = code;
  c.TZPHI = 0.0;
  c.TZMAX = tz_skin_max(pile, iptype, c.TZCOD, x, zft_depth, status, warn);
  if (status != 0) return;
  if (c.TZCOD != soiltype::NONE) {
    // Tiny but above the limit at which TZDRSAND would substitute its own minimum; it overrides an
    // entered value too.
    if (ground_value) c.TZMAX = double(1.0e-6f);
    c.TZPHI = tz_friction_angle(x, status, warn);
    if (status != 0) return;
  }
  tz_shape(iptype, D, c);
}

// Fills two curves at the ground line and three per layer, so two layers need room for eight.
// Depths for the shaft factor run from the ground line here.
void tz_layer_curves(int32_t pile, int32_t set, std::span<TzCurve> curves, int& n,
                     int32_t& status, SoilWarnings& warn) {
  const SOILPRF_T& S = SOILPRF;
  const int32_t iptype = SECTAB.IPTYPE(set);
  const double D = SECTAB.SDIAM(set, 1, 1);
  // Inset of 0.1 inch that keeps the upper and lower curves inside their layer, off the boundary
  // shared with the neighbour.
  const double d = si() ? double(0.00254f) : double(0.1f);
  const double ground = PILTAB.XOFF(pile) + PILTAB.GROUND(pile);
  n = 0;
  const auto add = [&](double x, int32_t code, bool at_ground) {
    // After an error or once the span is full, further calls do nothing, so n counts completed
    // curves only.
    if (status != 0 || n >= int(curves.size())) return;
    tz_curve(pile, iptype, D, x, code, x - ground, at_ground, curves[std::size_t(n)], status,
             warn);
    if (status == 0) ++n;
  };
  const int32_t first_code = S.NLAYER > 0 ? S.LAYCOD(1) : 0;
  add(ground, first_code, true);
  add(ground, first_code, true);
  for (int i = 1; i <= S.NLAYER; ++i) {
    // The first layer starts at the ground line whatever its own top is. With ground at 0 and a
    // bottom at 100 inches, the curves lie at 0.1, 50.05 and 99.9.
    const double top = (i == 1 ? ground : S.LAYTOP(i)) + d;
    add(top, S.LAYCOD(i), false);
    add((top + S.LAYBOT(i)) / 2.0, S.LAYCOD(i), false);
    add(S.LAYBOT(i) - d, S.LAYCOD(i), false);
  }
}

namespace {
const Format FMT_CURVE("(8X,I5,I11,D16.4)");
const Format FMT_POINT("(40X,D17.4,D16.4)");
}  // namespace

// The factor and divisor act on the printed numbers only; the curves keep their own units.
void list_tz_curve_points(int u, const TzCurve* curves, int n, double t_factor, double z_divisor) {
  for (int i = 0; i < n; ++i) {
    const TzCurve& c = curves[i];
    write_formatted(u, FMT_CURVE, i + 1, c.TZNPT, UNITFT(c.TZDEP));
    for (int j = 1; j <= c.TZNPT; ++j) {
      write_formatted(u, FMT_POINT, c.TZT(j) * t_factor, c.TZZ(j) / z_divisor);
    }
  }
}

// Tests the same scaled numbers that list_tz_curve_points prints, so call it first with the same
// factors. It stops at the first bad curve, and status is left alone when all are finite.
bool layer_curves_finite(const TzCurve* curves, int n, double t_factor, double z_divisor,
                         std::string_view what, int32_t& status) {
  for (int i = 0; i < n; ++i) {
    const TzCurve& c = curves[i];
    bool finite = std::isfinite(UNITFT(c.TZDEP));
    for (int j = 1; j <= c.TZNPT && finite; ++j) {
      finite = std::isfinite(c.TZT(j) * t_factor) && std::isfinite(c.TZZ(j) / z_divisor);
    }
    if (finite) continue;
    status = status::BAD_VALUE;
    add_error_detail("T-Z CURVE " + std::to_string(i + 1) + " AT THE SOIL LAYERS, " + std::string(what) + ":");
    add_error_detail("  NO FINITE NUMBER; THE SOIL LAYER OR PILE VALUES IT IS GENERATED FROM ARE OUT OF RANGE");
    return false;
  }
  return true;
}

}  // namespace korva
