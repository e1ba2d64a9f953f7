/*
 * Copies one pile's rows from the shared result tables into a snapshot and prints pile-top rows in
 * fixed columns.
 */
#include "report/pilesnapshot.h"

#include "common/fieldwriters.h"
#include "common/sectab.h"
#include "common/unitnumbers.h"

namespace korva {

void pile_nodes(int32_t p, int32_t& last, double& HINC) {
  const int32_t set = PILTAB.IPROP(p);
  int32_t inc = -1;
  HINC = 0.0;
  if (set >= 1 && set <= MXPSET) {
    inc = SECTAB.INC(set);
    HINC = SECTAB.HINC(set);
  }
  // An increment of -1 gives last = 3, so loops starting at slot 4 do nothing; the upper clamp
  // stops last at MXNODE.
  if (inc + 4 > MXNODE) inc = MXNODE - 4;
  if (inc < -1) inc = -1;
  last = inc + 4;
}

void take_snapshot(PileSnapshot& s, int32_t p, int32_t MM) {
  const auto& G = MM < 1 ? PTRES.PTGC : (MM == 1 ? PTRES.PTGMN : PTRES.PTGMX);
  const auto& L = MM < 1 ? PTRES.PTLC : (MM == 1 ? PTRES.PTLMN : PTRES.PTLMX);
  const auto& A = MM < 1 ? ALPRES.ALPC : (MM == 1 ? ALPRES.ALPMN : ALPRES.ALPMX);
  s.ip = p;
  for (int k = 1; k <= NPTOP; ++k) {
    s.TG[k - 1] = G(p, k);
    s.TL[k - 1] = L(p, k);
  }
  // Must precede the copy, which s.last bounds; slots beyond it keep their earlier contents when a
  // snapshot is reused.
  pile_nodes(p, s.last, s.HINC);
  for (int q = 1; q <= NALPQ; ++q) {
    for (int32_t j = 4; j <= s.last; ++j) s.V(q, j) = A(p, j, q);
  }
  s.ILSCRV = PILTAB.ILSCRV(p);
}

void report2_row(const double* top, double stress, int n) {
  const int u = unit::REPORT2;
  OUTBLK(u, 5);
  for (int k = 0; k < n; ++k) {
    OUTREAL(u, 15, 8, top[k]);
    OUTBLK(u, 2);
  }
  OUTBLK(u, 5);
  // With n = 3 this prints top[3] to top[5]; the stress arrives separately.
  for (int k = n; k < 2 * n; ++k) {
    OUTREAL(u, 15, 8, top[k]);
    OUTBLK(u, 2);
  }
  OUTREAL(u, 15, 8, stress);
  OUTEOL(u);
}

}  // namespace korva
