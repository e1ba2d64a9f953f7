// Placeholder bodies until the single-pile response is built.
#include "pile/pilef.h"

namespace korva {

void PILEF(int32_t, double F[6], const double[6], PileWork&, PileOutcome&) {
  for (int i = 0; i < 6; ++i) F[i] = 0.0;
}
void AMUL3N(double* out, const double M[9], const double* in, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int r = 0; r < 3; ++r)
      out[3 * i + r] = M[r] * in[3 * i] + M[r + 3] * in[3 * i + 1] + M[r + 6] * in[3 * i + 2];
}

}  // namespace korva
