#include <cmath>

#include "common/runtables.h"
#include "pile/ptrans.h"

namespace korva {

void PTRANS(int32_t p, double T[36], double Tt[36], double R[36], double Rt[36]) {
  const double x = PILTAB.XHEAD(p);
  const double y = PILTAB.YHEAD(p);
  const double z = PILTAB.ZHEAD(p);
  const double ca = std::cos(PILTAB.ALPHA(p));
  const double sa = std::sin(PILTAB.ALPHA(p));
  const double cb = std::cos(PILTAB.BETA(p));
  const double sb = std::sin(PILTAB.BETA(p));
  const double ct = std::cos(PILTAB.THETA(p));
  const double st = std::sin(PILTAB.THETA(p));

  auto at = [](int i, int j) { return 6 * (j - 1) + i - 1; };
  for (int k = 0; k < 36; ++k) {
    T[k] = 0.0;
    Tt[k] = 0.0;
    R[k] = 0.0;
    Rt[k] = 0.0;
  }
  for (int i = 1; i <= 6; ++i) {
    T[at(i, i)] = 1.0;
    Tt[at(i, i)] = 1.0;
  }
  // Moments of the head forces about the origin: (x, y, z) cross F.
  T[at(5, 1)] = z;
  T[at(6, 1)] = -y;
  T[at(4, 2)] = -z;
  T[at(6, 2)] = x;
  T[at(4, 3)] = y;
  T[at(5, 3)] = -x;
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) Tt[at(i, j)] = (i == j) ? 1.0 : T[at(j, i)];
  }

  // Direction cosines of the pile axes: column 1 the pile axis, columns 2
  // and 3 the two lateral axes of the cross section.
  const double Q[3][3] = {
      {sb, -cb * ct, cb * st},
      {ca * cb, ca * sb * ct - sa * st, -(ca * sb * st + sa * ct)},
      {sa * cb, sa * sb * ct + ca * st, ca * ct - sa * sb * st},
  };
  for (int half = 0; half <= 3; half += 3) {
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) {
        R[at(half + i, half + j)] = Q[i - 1][j - 1];
        Rt[at(half + i, half + j)] = Q[j - 1][i - 1];
      }
    }
  }
}

}  // namespace korva
