// Jacobian of the group force when the group reduction factors follow the
// direction of the cap movement: the factors are formed again at every
// perturbed cap displacement before the group force is evaluated there
// (whether the translation tells a direction is decided at the state the
// steps start from, so that a step across a translation of rounding size
// does not flip the factors' sense).
#include <algorithm>

#include "common/groupframe.h"
#include "common/runctl.h"
#include "soil/soil.h"
#include "solver/group.h"

namespace korva {

void RFJAC(double K[36], const CapVector& U, const CapVector& dU, const CapVector& P,
           int32_t iteration, int32_t flag, int32_t torsion_only, int32_t& status) {
  for (int k = 0; k < 36; ++k) K[k] = 0.0;
  // Without reduction factors that follow the movement there is nothing to
  // differentiate.
  if (RUNCTL.IGRPRF < 1 || RUNCTL.IGRPRF > 4) return;
  double hT, hR;
  difference_steps(dU, iteration, flag, hT, hR);
  const double h[6] = {hT, hT, hT, hR, hR, hR};
  // Each step a movement of the group's centre (a rotation about it), so
  // that the steps move the piles alike wherever the origin is drawn.
  const GroupFrame frame = group_frame();
  CapVector Fplus[6], Fminus[6], Up;
  for (const double sign : {1.0, -1.0}) {
    for (int j = 0; j < 6; ++j) {
      Up = U;
      double du[6];
      centre_step(frame, j, sign * h[j], du, 6);
      for (int i = 0; i < 6; ++i) Up[i] = U[i] + du[i];
      group_factors_near(Up, U, P, iteration, torsion_only);
      FVEC(sign > 0.0 ? Fplus[j] : Fminus[j], Up, status);
    }
  }
  double A[36];
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) A[6 * j + i] = (Fplus[j][i] - Fminus[j][i]) / h[j] * 0.5;
  origin_matrix(frame, A, K, 6);
}

}  // namespace korva
