// Node routines of a pile: the free-field soil movement of TABLE J2 at the
// nodes, clearing a node array, and node coordinates extended above the head.
#include <algorithm>
#include <cmath>

#include "common/inputtables.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "soil/soil.h"

namespace korva {

namespace {

// Number of nodes of the pile that fit the array.
int node_count(int32_t pile, std::span<double> out) {
  const int m = SECTAB.INC(PILTAB.IPROP(pile)) + 1;
  return std::min(m, int(out.size()));
}

// The movement of the profile column `move` (SMPY or SMPZ) at every node.
// The segment index k is carried from node to node: node depths do not
// decrease along the pile.
void movement_at_nodes(int32_t pile, const Table<double, MXPROW, MXSMPP>& move,
                       std::span<double> out) {
  const int m = node_count(pile, out);
  const double g = PILTAB.XOFF(pile) + PILTAB.GROUND(pile);
  const int n = std::min(SMOVPRF.NSMJ2, MXSMPP);
  const auto& dep = SMPROF.SMPDEP;
  const double f = SOILPRF.FACJ2;
  int k = 2;
  for (int j = 1; j <= m; ++j) {
    const double z = NODTAB.DNODE(pile, j);
    out[std::size_t(j - 1)] = 0.0;
    if (n < 1 || z < g || z < dep(pile, 1) || z > dep(pile, n)) continue;
    if (n == 1) {  // a profile of one point acts at its depth only
      out[std::size_t(j - 1)] = f * move(pile, 1);
      continue;
    }
    while (k < n && dep(pile, k) < z) ++k;
    const double dz = dep(pile, k) - dep(pile, k - 1);
    const double a = move(pile, k - 1);
    const double b = move(pile, k);
    if (std::fabs(dz) < double(1.0e-5f)) {
      out[std::size_t(j - 1)] = f * (a + b) / 2.0;
    } else {
      out[std::size_t(j - 1)] = f * (a + (z - dep(pile, k - 1)) * (b - a) / dz);
    }
  }
}

double extended(const Table<double, MXPILE, MXNODE>& v, int32_t pile, int32_t j) {
  if (j >= 1) return v(pile, j);
  return v(pile, 1) + double(j - 1) * (v(pile, 2) - v(pile, 1));
}

}  // namespace

void SMTABY(int32_t pile, std::span<double> out) { movement_at_nodes(pile, SMPROF.SMPY, out); }
void SMTABZ(int32_t pile, std::span<double> out) { movement_at_nodes(pile, SMPROF.SMPZ, out); }

void ZNODE(int32_t pile, std::span<double> out) {
  const int m = node_count(pile, out);
  for (int j = 1; j <= m; ++j) out[std::size_t(j - 1)] = 0.0;
}
void ZNODEY(int32_t pile, std::span<double> out) { ZNODE(pile, out); }
void ZNODEZ(int32_t pile, std::span<double> out) { ZNODE(pile, out); }

double NODEX(int32_t pile, int32_t j) { return extended(NODTAB.DNODE, pile, j); }
double NODEZ(int32_t pile, int32_t j) { return extended(NODTAB.XNODE, pile, j); }

RelativeDeflection relative_deflection(double y1, double s1) {
  const double r = y1 - s1;
  return {std::fabs(r), r > 0.0};
}

RelativeDeflection relative_deflection(double y1, double y2, double s1, double s2) {
  const double r1 = y1 - s1, r2 = y2 - s2;
  const double size = std::sqrt(r1 * r1 + r2 * r2);
  const bool moves = s1 != 0.0 || s2 != 0.0;
  return {size, moves ? r1 * s1 + r2 * s2 > 0.0 : size > 0.0};
}

}  // namespace korva
