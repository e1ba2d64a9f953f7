// Default soil parameters for values entered as zero: e50 of clay, k of sand,
// stiff clay and of a soil with cohesion and friction. Pure functions of
// their arguments.
#include "common/runctl.h"
#include "common/soiltype.h"
#include "soil/soil.h"

namespace korva {

namespace {

constexpr double PI_D = 3.141592653589793;

double degrees(double phi) { return phi * 180.0 / PI_D; }

// Unit cohesion of the two class schemes: 500 psf (soft clay) and 1000 psf
// (stiff clay), in psi or kPa.
double soft_unit(UnitSystem u) {
  return u == UnitSystem::SI ? double(23.94013023376465f) : double(3.472222328186035f);
}
double stiff_unit(UnitSystem u) {
  return u == UnitSystem::SI ? double(47.8802604675293f) : double(6.94444465637207f);
}

bool english_or_si(UnitSystem u) { return u == UnitSystem::ENGLISH || u == UnitSystem::SI; }

// Soft-clay class 1..5: below t, below 2t, below 4t, below 8t, above.
int soft_class(double c, double t) {
  if (c < t) return 1;
  if (c < 2.0 * t) return 2;
  if (c < 4.0 * t) return 3;
  if (c < 8.0 * t) return 4;
  return 5;
}

// Stiff-clay class 1..4: below t, below 2t, below 4t, above.
int stiff_class(double c, double t) {
  if (c < t) return 1;
  if (c < 2.0 * t) return 2;
  if (c < 4.0 * t) return 3;
  return 4;
}

constexpr double SOFT_E50[5] = {0.02f, 0.01f, 0.005f, 0.005f, 0.004f};
constexpr double STIFF_E50[4] = {0.011f, 0.007f, 0.005f, 0.004f};

// k of stiff clay by class: static and cyclic, pounds per cubic inch and
// kN per cubic metre.
constexpr double STIFF_K_STATIC_ENGLISH[4] = {250.0, 500.0, 1000.0, 2000.0};
constexpr double STIFF_K_STATIC_SI[4] = {67861.78125, 135723.5625, 271447.125, 542894.25};
constexpr double STIFF_K_CYCLIC_ENGLISH[4] = {100.0, 200.0, 400.0, 800.0};
constexpr double STIFF_K_CYCLIC_SI[4] = {27144.7109375, 54289.421875, 108578.84375, 217157.6875};

// The friction term of KCPHI: by the friction angle in degrees (up to 30,
// up to 36, above) and the unit weight (set 1 above the threshold).
constexpr double FRICTION_K_ENGLISH[2][3] = {{25.0, 90.0, 225.0}, {20.0, 60.0, 125.0}};
constexpr double FRICTION_K_SI[2][3] = {
    {6786.18017578125, 24430.240234375, 61075.6015625},
    {5428.93994140625, 16286.830078125, 33930.8984375}};

bool soft_clay_type(int32_t type) {
  using namespace soiltype;
  return one_of(type, {SOFT_CLAY, SILT, SOFT_CLAY_J, SOFT_CLAY_INITIAL_K});
}
bool stiff_clay_type(int32_t type) {
  using namespace soiltype;
  return one_of(type, {STIFF_CLAY_FREE_WATER, STIFF_CLAY_NO_FREE_WATER, STIFF_CLAY_INITIAL_K});
}

void stiff_e50(double c, double& e50, UnitSystem units) {
  if (!english_or_si(units)) return;
  e50 = STIFF_E50[stiff_class(c, stiff_unit(units)) - 1];
}

}  // namespace

UnitSystem run_units() { return UnitSystem(RUNCTL.IUNITS); }

void E50SOFT(double c, double& e50, UnitSystem units) {
  if (!english_or_si(units)) {
    e50 = double(0.001f);
    return;
  }
  e50 = SOFT_E50[soft_class(c, soft_unit(units)) - 1];
}

void E50CLAY(double c, double& e50, int32_t type, UnitSystem units) {
  if (soft_clay_type(type)) {
    E50SOFT(c, e50, units);
  } else if (stiff_clay_type(type)) {
    stiff_e50(c, e50, units);
  }
}

void E50DEF(double c, double e50in, double& e50, UnitSystem units, int32_t type,
            int32_t& estimated) {
  e50 = e50in;
  if (e50in > 0.0) {
    estimated = 0;
    return;
  }
  estimated = 1;
  E50CLAY(c, e50, type, units);
}

void KSANDD(double phi, double gamma, double& k, UnitSystem units) {
  if (!english_or_si(units)) return;
  const double p = degrees(phi);
  const bool si = units == UnitSystem::SI;
  const bool submerged = si ? gamma <= double(12.225f) : gamma <= double(0.045f);
  const double bend = 27.6423f;
  double value = 0.0;
  if (submerged) {
    if (p < bend) {
      value = 10.20672607421875 * p / bend;
    } else if (p >= bend && p <= 45.0) {
      value = ((double(0.0166f) * p - double(1.55262f)) * p + double(58.42955f)) * p -
              double(769.18353f);
    } else if (p > 45.0) {
      k = si ? 62097.7578125 : double(228.765564f);
      return;
    } else {
      return;  // not a number
    }
  } else {
    if (p < bend) {
      value = 10.206787109375 * p / bend;
    } else if (p >= bend && p <= 45.0) {
      value = (double(0.4168f) * p - double(8.1254f)) * p - double(83.664f);
    } else if (p > 45.0) {
      k = si ? 107143.7109375 : double(394.712982f);
      return;
    } else {
      return;
    }
  }
  k = si ? value * 271.4471435546875 : value;
}

bool stiff_clay_k(double c, UnitSystem units, bool cyclic, double& k) {
  if (!english_or_si(units)) return false;
  const int cls = stiff_class(c, stiff_unit(units)) - 1;
  const bool si = units == UnitSystem::SI;
  if (cyclic) {
    k = si ? STIFF_K_CYCLIC_SI[cls] : STIFF_K_CYCLIC_ENGLISH[cls];
  } else {
    k = si ? STIFF_K_STATIC_SI[cls] : STIFF_K_STATIC_ENGLISH[cls];
  }
  return true;
}

void KCPHI(double gamma, double c, double phi, double& ak, UnitSystem units, int32_t istatc) {
  if (!english_or_si(units)) return;
  const bool si = units == UnitSystem::SI;
  if (istatc == 0 || istatc == 1) stiff_clay_k(c, units, istatc == 0, ak);
  const double pd = degrees(phi);
  const int set = (si ? gamma > double(12.225f) : gamma > double(0.045f)) ? 0 : 1;
  const int col = pd <= 30.0 ? 0 : (pd <= 36.0 ? 1 : 2);
  ak += si ? FRICTION_K_SI[set][col] : FRICTION_K_ENGLISH[set][col];
}

void KDEFLT(double c, double phi, double gamma, double kin, double& kstat, double& kcyc,
            UnitSystem units, int32_t type, int32_t& estimated, int32_t& cyclic) {
  using namespace soiltype;
  kstat = kin;
  kcyc = kin;
  if (kin > 0.0) {
    estimated = 0;
    cyclic = 0;
    return;
  }
  estimated = 1;
  cyclic = 0;
  switch (type) {
    case STIFF_CLAY_FREE_WATER:
    case STIFF_CLAY_INITIAL_K:
    case SOFT_CLAY_INITIAL_K:
      stiff_clay_k(c, units, false, kstat);
      stiff_clay_k(c, units, true, kcyc);
      cyclic = 1;
      break;
    case SAND:
    case API_SAND:
      KSANDD(phi, gamma, kstat, units);
      break;
    case SILT:
      KCPHI(gamma, c, phi, kstat, units, 1);
      cyclic = 1;
      KCPHI(gamma, c, phi, kcyc, units, 0);
      break;
    default:
      break;
  }
}

}  // namespace korva
