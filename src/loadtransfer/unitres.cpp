// Unit skin friction and unit tip resistance at a coordinate of the soil
// profile, for both pile types, where the profile leaves them at zero.
#include "common/soilprf.h"
#include "common/soiltype.h"
#include "loadtransfer/loadtransfer.h"

namespace korva {

void UNITRES(int32_t code, double X, int32_t& side, double& tdriven, double& tdrilled,
             int32_t& tip, double& qdriven, double& qdrilled, int32_t& status,
             SoilWarnings& warn) {
  side = 0;
  tip = 0;
  tdriven = tdrilled = qdriven = qdrilled = 0.0;

  // Depth below the top of the profile.
  double z = X - SOILPRF.LAYTOP(1);
  if (z < double(1.0e-10f)) z = 1.0;

  const double tp = SKINMX(X, status, warn);
  if (status != 0) return;
  if (tp < double(1.0e-10f)) {
    side = 1;
    tdriven = driven_skin_friction(code, X, z, false, 0.0, tp, status, warn);
    if (status != 0) return;
    tdrilled = drilled_skin_friction(code, X, z, z, tp, status, warn);
    if (status != 0) return;
  }

  const double qp = TIPMX(X, status, warn);
  if (status != 0) return;
  if (!(qp < double(1.0e-10f))) return;
  tip = 1;
  const double cu = COHES(X, status, warn);
  if (status != 0) return;
  const double phi = PHICUR(X, status, warn);
  if (status != 0) return;
  int32_t c = code;
  if (cu > double(0.1f) && phi < double(1.0e-4f)) c = soiltype::STIFF_CLAY_NO_FREE_WATER;
  const double cohesive = 9.0 * cu;
  switch (c) {
    case soiltype::SAND:
    case soiltype::SILT:
    case soiltype::API_SAND: {
      const double gamma = GAMAVG(X, status, warn);
      if (status != 0) return;
      qdriven = sand_bearing_factor(phi) * gamma * z;
      qdrilled = drilled_sand_bearing(phi, 1.0);
      if (c == soiltype::SILT) {
        qdriven += cohesive;
        qdrilled += cohesive;
      }
      break;
    }
    case soiltype::SOFT_CLAY:
    case soiltype::STIFF_CLAY_FREE_WATER:
    case soiltype::STIFF_CLAY_NO_FREE_WATER:
    case soiltype::USER_CURVES:
    case soiltype::VUGGY_LIMESTONE:
    case soiltype::WEAK_ROCK:
    case soiltype::STIFF_CLAY_INITIAL_K:
    case soiltype::LIQUEFIED_SAND:
    case soiltype::SOFT_CLAY_J:
    case soiltype::SOFT_CLAY_INITIAL_K:
      qdriven = cohesive;
      qdrilled = cohesive;
      break;
    default:  // the elastic subgrade and codes without a rule
      break;
  }
}

}  // namespace korva
