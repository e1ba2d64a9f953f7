// Passive earth resistance of an embedded pile cap, modelled as an
// equivalent lateral load at the cap origin, and its derivative.
//
// The soil in front of the cap presses on it with a trapezoidal pressure:
// pbot, the mean cap-level resistance of the piles' p-y curves, at the level
// of the pile heads, falling linearly to zero at the ground surface, which
// lies a above the heads (a from the mean ground line of the piles). Over
// the cap thickness t the loaded height is the smaller of a and t. The
// resultant resists the horizontal movement of the cap: it acts with its
// whole size against the direction of that movement (its Y and Z parts in
// the proportion of the movement's direction cosines), with its moment
// about the origin, so that the load does not depend on how the model's
// axes are turned in plan.
//
// The ground lines and cap-level resistances are by-products of the piles'
// p-y curves, refreshed by every group force evaluation; so every
// evaluation of the load runs one.
#include <algorithm>
#include <cmath>

#include "common/inputcolumns.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "solver/capelements.h"
#include "solver/group.h"

namespace korva {

namespace {

// Below this mean ground-line coordinate the soil stands above the pile
// heads (single-precision 1e-6).
const double EMBED_LIMIT = double(1.0e-6f);
// Smallest horizontal cap movement that gives the load a direction
// (single-precision 1e-14).
const double MOVE_LIMIT = double(1.0e-14f);

// The load for U from the ground lines and cap-level resistances that the
// last group force evaluation left; sets the three cells.
void lateral_load(double Fp[6], const double U[6]) {
  for (int i = 0; i < 6; ++i) Fp[i] = 0.0;
  const CapPressure c = cap_pressure(PILTAB.XHEAD(std::clamp(RUNCTL.NPILE, 1, MXPILE)));
  const double Fm = c.R, Mm = c.M;

  const double u2 = U[1], u3 = U[2];
  CAPPAV.ULATCP = std::sqrt(u2 * u2 + u3 * u3);
  if (!(CAPPAV.ULATCP > MOVE_LIMIT)) return;
  // The direction cosines of the horizontal movement; the load points
  // against it.
  const double cy = u2 / CAPPAV.ULATCP;
  const double cz = u3 / CAPPAV.ULATCP;
  Fp[1] = -Fm * cy;
  Fp[2] = -Fm * cz;
  Fp[4] = -Mm * cz;
  Fp[5] = Mm * cy;
}

}  // namespace

CapPressure cap_pressure(double x0) {
  CapPressure c;
  const int32_t npile = RUNCTL.NPILE;
  if (npile < 1 || npile > MXPILE) {
    CAPPAV.GRNDAV = 0.0;
    CAPPAV.PUCAPAV = 0.0;
    return c;
  }
  double gsum = 0.0, psum = 0.0;
  for (int32_t p = 1; p <= npile; ++p) {
    gsum += PYLAY.GRNDX(p);
    psum += PYLAY.PUCAP(p);
  }
  CAPPAV.GRNDAV = gsum / npile;
  CAPPAV.PUCAPAV = psum / npile;
  if (!(CAPPAV.GRNDAV < -EMBED_LIMIT)) return c;
  const double a = std::fabs(CAPPAV.GRNDAV);
  const double t = RUNCTL.CAPDIM[capdim::THICKNESS];
  c.embedded = true;
  c.pbot = CAPPAV.PUCAPAV;
  c.d = a;
  if (a > t) {
    c.ptop = (a - t) * c.pbot / a;
    c.d = t;
  }
  // The rectangular part acts at d/2, the triangular part at d/3 above the
  // level of the pile heads; x0 carries both arms to the origin.
  c.R = (c.pbot + c.ptop) * 0.5 * c.d;
  c.M = (c.ptop * (c.d * 0.5 - x0) + 0.5 * (c.pbot - c.ptop) * (c.d / 3.0 - x0)) * c.d;
  return c;
}

void PASTRAP2D(PlaneVector& Q, const PlaneVector& U, double& H, double& position) {
  const double x0 = RUNCTL.NPILE >= 1 && RUNCTL.NPILE <= MXPILE ? PILTAB.XOFF(RUNCTL.NPILE) : 0.0;
  const CapPressure c = cap_pressure(x0);
  CAPPAV.ULATCP = std::fabs(U[1]);
  // The resistance follows the horizontal movement; no movement yet counts
  // as a positive one.
  const double s = U[1] < 0.0 ? -1.0 : 1.0;
  Q[0] = 0.0;
  Q[1] = -s * c.R;
  Q[2] = s * c.M;
  H = s * c.R;
  position = x0;
  if (c.R != 0.0) {
    const double d2 = c.d * c.d;
    position = x0 - (0.5 * c.ptop * d2 + (c.pbot - c.ptop) * d2 / 6.0) / std::fabs(c.R);
  }
}

void cap_lateral_load(CapVector& Fp, const CapVector& U, int32_t& status, GroupForceFn force) {
  CapVector Fg;
  const CapVector Uc = U;
  force(Fg, Uc, status);
  lateral_load(Fp.data(), U.data());
}

void cap_lateral_load_jacobian(double Kp[36], const CapVector& U, const CapVector& dU,
                               int32_t iteration, int32_t flag, int32_t& status,
                               GroupForceFn force) {
  double hT = 0.0, hR = 0.0;
  difference_steps(dU, iteration, flag, hT, hR);
  const double h[6] = {hT, hT, hT, hR, hR, hR};

  // The twelve states: every component increased, then every component
  // decreased, each state's group force evaluation refreshing the means.
  double Fplus[6][6], Fminus[6][6];
  CapVector Us, Fg;
  for (int sign = 0; sign < 2; ++sign) {
    for (int j = 0; j < 6; ++j) {
      for (int i = 0; i < 6; ++i) Us[i] = U[i];
      Us[j] = sign == 0 ? U[j] + h[j] : U[j] - h[j];
      force(Fg, Us, status);
      lateral_load(sign == 0 ? Fplus[j] : Fminus[j], Us.data());
    }
  }
  for (int j = 0; j < 6; ++j) {
    for (int i = 0; i < 6; ++i) Kp[6 * j + i] = (Fplus[j][i] - Fminus[j][i]) / h[j] * 0.5;
  }
}

void PASTRAP(CapVector& Fp, const CapVector& U, int32_t& status) {
  cap_lateral_load(Fp, U, status, FVEC);
}

void PASTJAC(double Kp[36], const CapVector& U, const CapVector& dU, int32_t iteration, int32_t flag,
             int32_t& status) {
  cap_lateral_load_jacobian(Kp, U, dU, iteration, flag, status, FVEC);
}

}  // namespace korva
