// The frictional resistance that the sand and silt criteria share: the
// angles and earth-pressure coefficients of the friction angle, the wedge
// resistance near the surface and the flow-around resistance at depth, and
// the empirical coefficients A and B of the depth ratio. Only the files of
// those criteria include this header.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

#include "soil/py_skeleton.h"

namespace korva::py_detail {

inline const double SAND_PI = 3.141592653589793;
inline const double SAND_K0 = double(0.4f);

// Depth ratios of the coefficient tables and the coefficients A and B under
// static and cyclic loading.
inline const double XBT[10] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
inline const double SAND_AS[10] = {2.83f, 2.48f, 2.11f, 1.76f, 1.48f,
                                   1.23f, 1.06f, 0.90f, 0.88f, 0.88f};
inline const double SAND_BS[10] = {2.14f, 1.83f, 1.54f, 1.27f, 1.05f,
                                   0.86f, 0.71f, 0.53f, 0.50f, 0.50f};
inline const double SAND_AC[10] = {0.75f, 0.93f, 1.07f, 1.11f, 1.03f,
                                   0.98f, 0.94f, 0.90f, 0.88f, 0.88f};
inline const double SAND_BC[10] = {0.53f, 0.72f, 0.83f, 0.86f, 0.82f,
                                   0.77f, 0.70f, 0.55f, 0.55f, 0.55f};

inline double square(double v) { return v * v; }

// The angles and earth-pressure coefficients of a friction angle.
struct SandAngles {
  double alpha = 0.0, beta = 0.0, ka = 0.0, tb = 0.0;
  explicit SandAngles(double phi)
      : alpha(phi / 2.0), beta(SAND_PI / 4.0 + phi / 2.0),
        ka(square(std::tan(SAND_PI / 4.0 - phi / 2.0))), tb(std::tan(beta)) {}
};

// The soil of a frictional layer's first node for its equivalent depth.
inline void fill_sand_eqdepth_soil(double gam, double phi, double K0, EqDepthSoil& s) {
  const SandAngles a(phi);
  s.GAM = gam;
  s.PHI = phi;
  s.ALF = a.alpha;
  s.BET = a.beta;
  s.AK0 = K0;
  s.AKA = a.ka;
  s.TB2 = a.tb * a.tb;
  std::copy(std::begin(XBT), std::end(XBT), std::begin(s.XBT));
}

// The wedge resistance pst (gamma' times `lead` times the wedge term) and the
// flow-around resistance psd of friction angle phi at curve depth z, true
// depth z0 and diameter D.
struct SandResistance {
  double pst = 0.0, psd = 0.0;
};
inline SandResistance sand_resistance(double phi, double gam, double lead, double z, double z0,
                                      double D) {
  const SandAngles a(phi);
  const double K0 = SAND_K0;
  const double tb = a.tb, tp = std::tan(phi), ta = std::tan(a.alpha);
  const double tbp = std::tan(a.beta - phi), sb = std::sin(a.beta);
  SandResistance r;
  r.pst = gam * lead *
          (K0 * z * tp * sb / (tbp * std::cos(a.alpha)) - a.ka * D +
           (tb / tbp) * (D + z * tb * ta) + K0 * z * tb * (tp * sb - ta));
  r.psd = (a.ka * (std::pow(tb, 8) - 1.0) + K0 * tp * std::pow(tb, 4)) * D * z0 * gam;
  return r;
}

// The coefficients A and B at curve depth z of the node; with the pile-cap
// option on, pass 1 reads them with the cap width.
struct SandCoefficients {
  double A = 0.0, B = 0.0;
};
inline SandCoefficients sand_coefficients(const PyNode& n, double z, bool statics,
                                          bool cap_pass_tables) {
  const std::span<const double, 10> tA(statics ? SAND_AS : SAND_AC, 10);
  const std::span<const double, 10> tB(statics ? SAND_BS : SAND_BC, 10);
  const std::span<const double, 10> R(XBT);
  const double x = PYLAY.GRNDX(n.pile) + z;
  if (cap_pass_tables && n.pass == 1) {
    return {XBTABD(n.pile, n.set, x, n.D, tA, R), XBTABD(n.pile, n.set, x, n.D, tB, R)};
  }
  return {XBTAB(n.pile, n.set, x, tA, R), XBTAB(n.pile, n.set, x, tB, R)};
}

// The unit weight, cohesion and friction angle at the node, for the criteria
// with both (false once a lookup set the status).
inline bool c_phi_soil(const PyNode& n, int32_t& status, SoilWarnings& warn, double& gam,
                       double& c, double& phi) {
  gam = GAMAVG(n.X, status, warn);
  if (status != 0) return false;
  c = COHES(n.X, status, warn);
  if (status != 0) return false;
  phi = PHICUR(n.X, status, warn);
  return status == 0;
}

// No friction at a node below the layer's first node.
inline bool no_friction_below_first(const PyNode& n, double phi) {
  return n.node != n.first && phi < 1.0e-10;
}

}  // namespace korva::py_detail
