// The pile-head force vector of the lateral, axial and torsional analyses in
// pile axes, and the force of the piles on the cap: the one place where the
// head moments of the two lateral directions take their order and sign.
#include "pile/llp.h"

namespace korva {

PileHeadVector head_force(double P, double T, const LlpHeadForces& head) {
  return {{P, head.V1, head.V2, T, -head.M2, head.M1}};
}

PileHeadVector reaction_on_cap(const PileHeadVector& f, double n) {
  PileHeadVector r;
  for (int k = 0; k < 6; ++k) r[k] = -(f[k] * n);
  return r;
}

}  // namespace korva
