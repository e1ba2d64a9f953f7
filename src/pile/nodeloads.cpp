#include "pile/nodeloads.h"

#include <cmath>

#include "common/runtables.h"
#include "common/sectab.h"

namespace korva {

namespace {

// Points closer than this along the pile are one point of a step.
constexpr double COINCIDENT = 1.0e-5;

// Interpolates the profile (coordinates c, values w, n points, both rows of
// pile p) at the pile's nodes. The search index only moves down the profile.
template <class Coord, class Value>
void at_nodes(int p, int n, const Coord& c, const Value& w, double v[]) {
  const int nodes = SECTAB.INC(PILTAB.IPROP(p)) + 1;
  int k = 2;
  for (int j = 1; j <= nodes; ++j) {
    const double u = NODTAB.XNODE(p, j) - PILTAB.XOFF(p);
    if (n < 1 || u < c(p, 1) || u > c(p, n)) {
      v[j - 1] = 0.0;
      continue;
    }
    if (n == 1) {  // a single point: its value at that point only
      v[j - 1] = w(p, 1);
      continue;
    }
    while (k < n && c(p, k) < u) ++k;
    const double c0 = c(p, k - 1), c1 = c(p, k), w0 = w(p, k - 1), w1 = w(p, k);
    v[j - 1] = std::fabs(c1 - c0) < COINCIDENT ? (w1 + w0) / 2.0 : w0 + (u - c0) * (w1 - w0) / (c1 - c0);
  }
}

}  // namespace

void DLNODY(int p, double v[]) { at_nodes(p, PILTAB.NDLPT(p), LDPROF.DLDEP, LDPROF.DLY, v); }
void DLNODZ(int p, double v[]) { at_nodes(p, PILTAB.NDLPT(p), LDPROF.DLDEP, LDPROF.DLZ, v); }
void SMNODY(int p, double v[]) { at_nodes(p, PILTAB.NSMPT(p), LDPROF.SMDEP, LDPROF.SMY, v); }
void SMNODZ(int p, double v[]) { at_nodes(p, PILTAB.NSMPT(p), LDPROF.SMDEP, LDPROF.SMZ, v); }

}  // namespace korva
