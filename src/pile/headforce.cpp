// The pile-head vectors of the three- and two-dimensional single-pile
// analyses and their conversions: the one place where a head state changes
// axes, where the head moments of the two lateral directions take their
// order and sign, and where the force of the piles on the cap is formed.
#include "pile/headforce.h"

#include <cmath>

#include "common/numeric.h"
#include "pile/pilef.h"

namespace korva {

namespace {

// M v for a 6 x 6 matrix M by columns, in the axes of the result.
template <class Out, class In>
Out product(const double M[36], const In& v) {
  Out r;
  AMUL6(r.data(), M, v.data());
  return r;
}

}  // namespace

PileHeadVector to_pile_axes(const double Rt[36], const CapVector& v) {
  return product<PileHeadVector>(Rt, v);
}

CapVector to_structure_axes(const double R[36], const PileHeadVector& v) {
  return product<CapVector>(R, v);
}

CapVector at_pile_head(const double Tt[36], const CapVector& U) { return product<CapVector>(Tt, U); }

CapVector at_cap_origin(const double T[36], const CapVector& f) { return product<CapVector>(T, f); }

LlpInput lateral_input(int32_t p, const PileHeadVector& u, double P, double T, const double RT[36],
                       const double* AXU, const double* AXN) {
  return {p, u[1], -u[5], u[2], u[4], P, T, &u, RT, AXU, AXN};
}

PileHeadVector head_force(double P, double T, const LlpHeadForces& head) {
  return {{P, head.V1, head.V2, T, -head.M2, head.M1}};
}

PileHeadVector reaction_on_cap(const PileHeadVector& f, double n) {
  PileHeadVector r;
  for (int k = 0; k < 6; ++k) r[k] = -(f[k] * n);
  return r;
}

PileHeadPlaneVector head_displacement_2d(const double T[9], const PlaneVector& U) {
  PileHeadPlaneVector d;
  for (int r = 0; r < 3; ++r) d[r] = T[3 * r] * U[0] + T[3 * r + 1] * U[1] + T[3 * r + 2] * U[2];
  return d;
}

PlaneVector at_origin_2d(const double T[9], const PileHeadPlaneVector& f) {
  PlaneVector F;
  AMUL3N(F.data(), T, f.data(), 1);
  return F;
}

PileHeadPlaneVector carried_force_2d(double Q, const Llp2dHeadForces& head, double n) {
  return {{Q * n, head.V * n, head.M * n}};
}

PlaneVector head_force_in_plane(const double T[9], const PileHeadPlaneVector& f) {
  const double P = f[0], V = f[1], M = f[2];
  return {{T[0] * P + T[3] * V + T[6] * M, T[1] * P + T[4] * V + T[7] * M, M}};
}

PlaneVector head_displacement_in_plane(double batter, const PileHeadPlaneVector& d) {
  const double cb = std::cos(batter), sb = std::sin(batter);
  return {{d[0] * cb - d[1] * sb, d[0] * sb + d[1] * cb, d[2]}};
}

}  // namespace korva
