/*
 * Holds the run's soil profile and snaps a depth to its nearest layer boundary.
 */
#include "common/soilprf.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace korva {

SOILPRF_T SOILPRF;

double at_layer_boundary(double x, double within) {
  const SOILPRF_T& S = SOILPRF;
  double at = x, off = within;
  for (int L = 1; L <= std::clamp(S.NLAYER, 0, MXSLAY); ++L) {
    for (const double b : {S.LAYTOP(L), S.LAYBOT(L)}) {
      const double d = std::fabs(x - b);
      // As off shrinks to the best distance, an equally distant later boundary still wins.
      if (d <= off) {
        at = b;
        off = d;
      }
    }
  }
  return at;
}

}  // namespace korva
