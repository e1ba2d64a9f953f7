// Coefficient tables of the p-y criteria by the depth ratio: the depth below
// the pile's ground line divided by the pile diameter.
#include "common/runtables.h"
#include "common/sections.h"
#include "soil/soil.h"

namespace korva {

namespace {

// Coefficient As of the stiff clay with free water, static loading.
constexpr double AS_RATIO[6] = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0};
constexpr double AS_VALUE[6] = {0.223f, 0.46f, 0.55f, 0.59f, 0.6f, 0.6f};
// Coefficient Ac, cyclic loading.
constexpr double AC_RATIO[4] = {0.0, 1.0, 2.0, 3.0};
constexpr double AC_VALUE[4] = {0.2f, 0.29f, 0.3f, 0.3f};

// Y at r in the table of n points (R increasing): the first segment whose
// end lies beyond r, or the last one; extended at both ends.
double interpolate_ratio(const double* R, const double* Y, int n, double r) {
  int i = n;
  for (int k = 2; k <= n; ++k) {
    if (R[k - 1] > r) {
      i = k;
      break;
    }
  }
  const double r0 = R[i - 2];
  const double y0 = Y[i - 2];
  return y0 + (Y[i - 1] - y0) * (r - r0) / (R[i - 1] - r0);
}

double depth_ratio(int32_t pile, double x, double b) { return (x - PYLAY.GRNDX(pile)) / b; }

}  // namespace

double ASTABD(int32_t pile, int32_t /*set*/, double x, double b) {
  return interpolate_ratio(AS_RATIO, AS_VALUE, 6, depth_ratio(pile, x, b));
}

double ACTABD(int32_t pile, int32_t /*set*/, double x, double b) {
  return interpolate_ratio(AC_RATIO, AC_VALUE, 4, depth_ratio(pile, x, b));
}

double ASTAB(int32_t pile, int32_t set, double x) {
  return ASTABD(pile, set, x, PDIAM(pile, set, x));
}

double ACTAB(int32_t pile, int32_t set, double x) {
  return ACTABD(pile, set, x, PDIAM(pile, set, x));
}

double XBTABD(int32_t pile, int32_t /*set*/, double x, double b, std::span<const double, 10> Y,
              std::span<const double, 10> R) {
  return interpolate_ratio(R.data(), Y.data(), 10, depth_ratio(pile, x, b));
}

double XBTAB(int32_t pile, int32_t set, double x, std::span<const double, 10> Y,
             std::span<const double, 10> R) {
  return XBTABD(pile, set, x, PDIAM(pile, set, x), Y, R);
}

}  // namespace korva
