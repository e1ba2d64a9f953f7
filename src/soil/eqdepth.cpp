// Equivalent depth of the top of a layer below the first: the depth h at
// which the soil of the layer alone would have given the pile the integrated
// ultimate resistance S that the layers above gave it. Closed forms for the
// clays; 40 or 50 steps of the integral for stiff clay with free water, sand,
// API sand and silt, continued linearly with the deep resistance beyond the
// critical depth.
#include <algorithm>
#include <cmath>
#include <span>

#include "common/envtables.h"
#include "common/runtables.h"
#include "common/soilprf.h"
#include "common/soiltype.h"
#include "soil/py.h"
#include "soil/soil.h"

namespace korva {

namespace {

double f(float v) { return double(v); }

// h beyond the critical depth zr with the resistance per length `rate`; a
// layer without resistance there stays at zr.
double beyond(double zr, double S, double R, double rate) {
  return rate > 0.0 ? zr + (S - R) / rate : zr;
}

// The root of a h^2 + b h = S (the soft and stiff clay integral above zr).
double clay_root(double a, double b, double S) {
  if (a <= 0.0) return b > 0.0 ? S / b : 0.0;
  return (std::sqrt(b * b + 4.0 * a * S) - b) / (2.0 * a);
}

double soft_clay_depth(const EqDepthSoil& s, double J, bool fixed_j, bool cyclic, double S) {
  const double denom = J * s.CU + s.GAM * s.D;
  const double zr = denom != 0.0 ? 6.0 * s.CU * s.D / denom : 0.0;
  const double a = 0.25 * s.CU + 0.5 * s.GAM * s.D;
  const double b = 3.0 * s.CU * s.D;
  double R = fixed_j ? (a * zr + b) * zr : ((J * s.D * s.GAM + 0.25 * s.CU) * zr + b) * zr;
  double pm = 9.0 * s.CU * s.D;
  if (cyclic) {
    R *= f(0.72f);
    pm *= f(0.72f);
  }
  if (R < S) return beyond(zr, S, R, pm);
  return clay_root(a, b, S);
}

double stiff_clay_depth(const EqDepthSoil& s, double S) {
  const double denom = 0.5 * s.CU + s.GAM * s.D;
  const double zr = denom != 0.0 ? (9.0 * s.CU - 3.0 * s.CA) * s.D / denom : 0.0;
  const double a = 0.25 * s.CU + 0.5 * s.GAM * s.D;
  const double b = 3.0 * s.CU * s.D;
  const double R = (a * zr + b) * zr;
  if (R < S) return beyond(zr, S, R, 9.0 * s.CU * s.D);
  return clay_root(a, b, S);
}

// The crossing of S within the step from Rprev at z - dz to R at z (the
// fraction first, so that S = 0 gives exactly z - dz = 0 at the first step).
double crossing(double z, double dz, double S, double R, double Rprev) {
  return z + dz * ((S - R) / (R - Rprev));
}

double stiff_clay_free_water_depth(int32_t pile, int32_t set, const EqDepthSoil& s, bool cyclic,
                                   double S) {
  const double denom = s.GAM * s.D + f(2.83f) * s.CA;
  const double zr = denom != 0.0 ? (11.0 * s.CU - 2.0 * s.CA) * s.D / denom : 0.0;
  const double dz = zr / 40.0;
  const double g = PYLAY.GRNDX(pile);
  double R = 0.0, Rprev = 0.0, A = 0.0;
  for (int i = 1; i <= 40; ++i) {
    const double Xi = g + double(i) * dz;
    const double As = ASTAB(pile, set, Xi);
    const double zi = Xi - g;
    A = cyclic ? f(0.936f) * ACTAB(pile, set, Xi) - f(0.418f) * As
               : f(1.225f) * std::sqrt(As) - f(0.411f) - f(0.75f) * As;
    R = R + dz * A * ((s.GAM * s.D + f(2.83f) * s.CA) * zi + 2.0 * s.CA * s.D);
    if (R > S) return crossing(zi, dz, S, R, Rprev);
    Rprev = R;
  }
  return beyond(zr, S, R, 11.0 * s.CU * A * s.D);
}

// The friction terms shared by the sand, API sand and silt forms.
struct SandTerms {
  double tanB, Tbp, C1, C2, C3, zr;
};

SandTerms sand_terms(const EqDepthSoil& s) {
  SandTerms t{};
  t.tanB = std::tan(s.BET);
  t.Tbp = std::tan(s.BET - s.PHI);
  t.C1 = t.tanB * (s.TB2 * std::tan(s.ALF) +
                   s.AK0 * (std::tan(s.PHI) * std::sin(s.BET) * (1.0 + 1.0 / std::cos(s.ALF)) -
                            std::tan(s.ALF)));
  t.C2 = s.TB2 - s.AKA;
  t.C3 = s.TB2 * s.TB2 * (s.TB2 + s.AK0 * std::tan(s.PHI)) - s.AKA;
  t.zr = t.C1 != 0.0 ? (t.C3 - t.C2) * s.D / t.C1 : 0.0;
  return t;
}

const double SAND_CYCLIC[10] = {0.75f, 0.93f, 1.07f, 1.11f, 1.03f, 0.98f, 0.94f, 0.90f, 0.88f, 0.88f};
const double SAND_STATIC[10] = {2.83f, 2.48f, 2.11f, 1.76f, 1.48f, 1.23f, 1.06f, 0.90f, 0.88f, 0.88f};

enum class Granular { SAND, API_SAND, SILT };

double granular_depth(Granular kind, int32_t pile, int32_t set, const EqDepthSoil& s, bool cyclic,
                      double S) {
  const SandTerms t = sand_terms(s);
  const double dz = t.zr / 50.0;
  const double g = PYLAY.GRNDX(pile);
  const std::span<const double, 10> table(cyclic ? SAND_CYCLIC : SAND_STATIC, 10);
  const std::span<const double, 10> ratios(s.XBT, 10);
  double R = 0.0, Rprev = 0.0;
  for (int i = 1; i <= 50; ++i) {
    const double zi = double(i) * dz;
    if (kind == Granular::API_SAND) {
      const double A = cyclic ? f(0.9f) : std::max(3.0 - f(0.8f) * zi / s.D, f(0.9f));
      R = R + A * s.GAM * s.D * s.D * dz * (t.C2 * zi / s.D + t.C1 * (zi / s.D) * (zi / s.D));
    } else {
      const double A = XBTAB(pile, set, g + zi, table, ratios);
      if (kind == Granular::SAND) {
        R = R + A * s.GAM * dz * zi *
                    (s.AK0 * zi * std::tan(s.PHI) * std::sin(s.BET) / (t.Tbp * std::cos(s.ALF)) -
                     s.AKA * s.D + (t.tanB / t.Tbp) * (s.D + zi * t.tanB * std::tan(s.ALF)) +
                     s.AK0 * zi * t.tanB * (std::tan(s.PHI) * std::sin(s.BET) - std::tan(s.ALF)));
      } else {
        R = R + dz * ((3.0 * s.D + 0.5 * zi) * s.CU +
                      A * s.GAM * s.D * s.D * (t.C1 * (zi / s.D) * (zi / s.D) + t.C2 * zi / s.D) +
                      s.GAM * s.D * zi);
      }
    }
    if (R > S) return crossing(zi, dz, S, R, Rprev);
    Rprev = R;
  }
  double rate = f(0.88f) * s.ZN * t.C3 * s.GAM * s.D;
  if (kind == Granular::SILT) rate += 9.0 * s.CU * s.D;
  return beyond(t.zr, S, R, rate);
}

}  // namespace

void EQDEPTH(int32_t IPILE, int32_t L, int32_t IPSET, const EqDepthSoil& soil) {
  using namespace soiltype;
  double S = 0.0;
  for (int32_t l = 1; l <= L - 1; ++l) S += PYLAY.LAYRES(IPILE, l);
  const bool cyclic = CURCTL.CTL.ISTATC == 0;
  double h = 0.0;
  switch (SOILPRF.LAYCOD(L)) {
    case SOFT_CLAY_J:
    case SOFT_CLAY_INITIAL_K:
      h = soft_clay_depth(soil, soil.AJ, false, cyclic, S);
      break;
    case STIFF_CLAY_NO_FREE_WATER:
    case STIFF_CLAY_INITIAL_K:
      h = stiff_clay_depth(soil, S);
      break;
    case STIFF_CLAY_FREE_WATER:
      h = stiff_clay_free_water_depth(IPILE, IPSET, soil, cyclic, S);
      break;
    case SAND:
      h = granular_depth(Granular::SAND, IPILE, IPSET, soil, cyclic, S);
      break;
    case API_SAND:
      h = granular_depth(Granular::API_SAND, IPILE, IPSET, soil, cyclic, S);
      break;
    case SILT:
      h = granular_depth(Granular::SILT, IPILE, IPSET, soil, cyclic, S);
      break;
    default:
      h = soft_clay_depth(soil, 0.5, true, cyclic, S);
      break;
  }
  PYLAY.EQDLAY(IPILE, L) = h;
}

}  // namespace korva
