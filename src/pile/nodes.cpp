#include "common/status.h"
#include "pile/nodes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/fileunits.h"
#include "common/format.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"

namespace korva {

namespace {

const Format FMT_BELOW_PROFILE(
    "(/,/,/,5X,'**** FATAL ERROR ****',"
    "/,5X,'THE PILE LENGTH, ',D10.2,'(',A3,')',', EXTENDS BELOW THE',"
    "/,5X,'BOTTOM OF THE DEEPEST LAYER.')");

// A node may lie this far below the bottom of the deepest layer.
const double BELOW_TOLERANCE = double(1.0e-8f);

// Grid points continued above a head that lies below the top of the
// profile: far more than any pile has between the profile top and its head.
constexpr int32_t MAX_GRID_ABOVE = 1000000;

// The nodes of pile p with its head at coordinate `head`; `code` is the
// status of a pile that reaches below the deepest layer.
void generate_nodes(int32_t p, double head, int32_t code, int32_t& status, NodeFailure& failure) {
  NODTAB_T& T = NODTAB;
  const SOILPRF_T& S = SOILPRF;
  const int32_t s = PILTAB.IPROP(p);
  if (s < 1 || s > MXPSET || SECTAB.INC(s) < 1) return;  // no pile to divide
  const int32_t inc = std::min(SECTAB.INC(s), MXINC);
  const int32_t n = inc + 1;
  const double h = SECTAB.LEN(s) / inc;
  const int32_t nlayer = std::clamp(S.NLAYER, 0, MXLAYS);

  for (int L = 1; L <= nlayer; ++L) {
    T.NDLAYF(p, L) = 0;
    T.NDLAYL(p, L) = 0;
  }
  const double dh = RUNCTL.IBATAD == 1 ? h * std::cos(PILTAB.BATTER(p)) : h;
  // A depth within a small share of the spacing of a layer's top or bottom
  // is that top or bottom: which layer a node lies in does not depend on how
  // the spacings add up. (The sums stay as they are: whatever the last bits
  // of a node's place, the solution is the same within its tolerances.)
  const double within = ON_BOUNDARY_SHARE * std::fabs(dh);
  auto on_boundary = [&](double x) { return at_layer_boundary(x, within); };
  T.XNODE(p, 1) = head;
  T.DNODE(p, 1) = on_boundary(head);
  double d = head;  // the sum of the depth spacings down to the node

  // Springs from a user p-y set: no layers, no depth check.
  if (RUNCTL.IUSRPY == 1 && PILTAB.IPYSET(p) > 0) {
    for (int j = 2; j <= n; ++j) {
      T.XNODE(p, j) = T.XNODE(p, j - 1) + h;
      d += dh;
      T.DNODE(p, j) = on_boundary(d);
    }
    return;
  }

  // The top of the layer after the deepest is the deepest layer's bottom;
  // without layers every node below the head lies below the profile.
  const double bottom = nlayer > 0 ? S.LAYBOT(nlayer) : std::numeric_limits<double>::lowest();
  auto top = [&](int L) { return L <= nlayer ? S.LAYTOP(L) : bottom; };

  // F(L): the first node of layer L, L = 1 .. nlayer + 1.
  int32_t F[MXLAYS + 2] = {};
  int L = 1;
  for (int j = 1; j <= n; ++j) {
    if (j >= 2) {
      T.XNODE(p, j) = T.XNODE(p, j - 1) + h;
      d += dh;
      T.DNODE(p, j) = on_boundary(d);
      if (T.DNODE(p, j) > bottom + BELOW_TOLERANCE) {
        failure.pending = true;
        failure.length = SECTAB.LEN(s);
        status = code;
        return;
      }
    }
    // One layer step per node at most: later nodes catch up.
    F[L] = j;
    if (!(T.DNODE(p, j) < top(L)) && L <= nlayer) {
      ++L;
      F[L] = j;
    }
  }
  // Layers that the walk did not arrive at.
  for (int k = L + 1; k <= nlayer; ++k) F[k] = F[L];

  // A head below the top of the profile: the grid goes on above the head
  // (points 0, -1, ...) and each layer from the head's upward keeps the
  // highest grid point strictly below its top.
  const double d1 = T.DNODE(p, 1);
  if (nlayer >= 1 && d1 > S.LAYTOP(1) && dh > 0.0) {
    int K = 1;
    for (int k = 1; k <= nlayer; ++k) {
      if (d1 <= S.LAYTOP(k)) break;
      K = k;
    }
    int32_t m = 0;
    double up = d1 - dh;
    double g = on_boundary(up);
    for (int32_t step = 0; step < MAX_GRID_ABOVE && K >= 1 && g >= S.LAYTOP(1); ++step) {
      if (g > S.LAYTOP(K)) {
        F[K] = m;
      } else {
        --K;
      }
      --m;
      up -= dh;
      g = on_boundary(up);
    }
  }

  for (int k = 1; k <= nlayer; ++k) T.NDLAYF(p, k) = F[k];
  for (int k = 1; k <= nlayer - 1; ++k) T.NDLAYL(p, k) = F[k + 1] - 1;
  for (int k = 1; k <= nlayer; ++k) {
    if (T.DNODE(p, n) <= S.LAYBOT(k)) T.NDLAYL(p, k) = n;
  }
  if (nlayer >= 1) T.NDLAYL(p, nlayer) = n;

  // A layer whose only node is the last node of the layer above holds no
  // node of its own.
  for (int k = nlayer; k >= 2; --k) {
    if (T.NDLAYL(p, k) == T.NDLAYF(p, k) && T.NDLAYL(p, k) == T.NDLAYL(p, k - 1)) {
      T.NDLAYF(p, k) = 0;
      T.NDLAYL(p, k) = 0;
    }
  }
}

}  // namespace

void NODE(int32_t p, int32_t& status, NodeFailure& failure) {
  generate_nodes(p, PILTAB.XHEAD(p), status::NODE_BELOW_PROFILE, status, failure);
}

void NODE2D(int32_t p, int32_t& status, NodeFailure& failure) {
  generate_nodes(p, PILTAB.XOFF(p), status::NODE_BELOW_PROFILE_2D, status, failure);
}

void write_node_failure(NodeFailure& failure) {
  if (!failure.pending) return;
  for (int u : {unit::RESULTS, unit::RUNTIME}) {
    write_formatted(u, FMT_BELOW_PROFILE, failure.length, UNITLB.ULEN());
  }
  failure = NodeFailure{};
}

}  // namespace korva
