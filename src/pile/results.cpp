/*
 * Stores what the pile analyses produce for one pile in the result tables, as current values and
 * as running extremes. Pile-top values take one path: PILENV or PILENV2D packs them into flat
 * arrays and store_top writes and folds them. Values along the pile take another: STOALP or
 * STOALP2D fills an ALPREC, which ALPSTO then writes slot by slot. Both paths consult the case
 * counter and fold switch in ENVRES, so these must be set before a store.
 */
#include "pile/results.h"

#include <algorithm>
#include <cmath>

#include "common/envtables.h"
#include "common/inputtables.h"
#include "common/numeric.h"
#include "common/sectab.h"

namespace korva {

namespace {

// Folds the n pile-top values G (structure axes) and L (pile axes) of pile p
// into the envelopes and makes them the current values.
void store_top(int32_t p, int n, const double G[], const double L[]) {
  PTRES_T& T = PTRES;
  for (int i = 1; i <= n; ++i) {
    T.PTGC(p, i) = G[i - 1];
    T.PTLC(p, i) = L[i - 1];
  }
  if (ENVRES.IFOLDA != 1) return;
  // Seeds both extremes with the value itself: a first -3 gives maximum and minimum -3, and a
  // later 5 raises only the maximum. A second store of the same pile while NCASEA is still 1
  // starts its envelopes over.
  if (ENVRES.NCASEA == 1) {
    for (int i = 1; i <= n; ++i) {
      T.PTGMX(p, i) = T.PTGMN(p, i) = G[i - 1];
      T.PTLMX(p, i) = T.PTLMN(p, i) = L[i - 1];
    }
  }
  for (int i = 1; i <= n; ++i) {
    KEEPMAX(T.PTGMX(p, i), G[i - 1]);
    KEEPMIN(T.PTGMN(p, i), G[i - 1]);
    KEEPMAX(T.PTLMX(p, i), L[i - 1]);
    KEEPMIN(T.PTLMN(p, i), L[i - 1]);
  }
}

// Quantity k is 1-based and fills row k - 1. The span has the fixed length MXNODE, so the whole
// row is overwritten, unused slots included.
void copy_values(ALPREC& record, int k, NodeValues v) {
  std::copy(v.begin(), v.end(), record.q[k - 1]);
}

void copy_flags(ALPREC& record, int k, NodeFlags v) {
  for (int j = 1; j <= MXNODE; ++j) record(k, j) = double(v[std::size_t(j - 1)]);
}

}  // namespace

void PILENV(int32_t p, double stress, const CapVector& gdisp, const PileHeadVector& ldisp,
            const CapVector& greac, const PileHeadVector& lreac) {
  double G[NPTOP], L[NPTOP];
  for (int i = 0; i < 6; ++i) {
    G[i] = gdisp[i];
    L[i] = ldisp[i];
    G[6 + i] = greac[i];
    L[6 + i] = lreac[i];
  }
  G[12] = stress;
  L[12] = stress;
  store_top(p, NPTOP, G, L);
}

// The stress lands in column 7 here but in column 13 after PILENV, so a reader of the tables must
// know which analysis ran.
void PILENV2D(int32_t p, const PileTop2D& top) {
  const double G[7] = {top.gdisp[0], top.gdisp[1], top.gdisp[2], top.greac[0],
                       top.greac[1], top.greac[2], top.stress};
  const double L[7] = {top.ldisp[0], top.ldisp[1], top.ldisp[2], top.lreac[0],
                       top.lreac[1], top.lreac[2], top.stress};
  store_top(p, 7, G, L);
}

bool along_pile_envelopes() { return ENVCTL.IENVLC > 0 || ENVCTL.IENVLB > 0; }

void ALPSTO(int32_t p, int32_t jlast, const ALPREC& record) {
  ALPRES_T& A = ALPRES;
  // Slots 1 to 3 hold no node, so a last slot below 4 means there is nothing to store.
  const int32_t last = std::min(jlast, MXNODE);
  if (last < 4) return;
  if (along_pile_envelopes() && ENVRES.IFOLDA == 1) {
    if (ENVRES.NCASEA == 1) {
      for (int j = 4; j <= last; ++j) {
        for (int k = 1; k <= NALPQ; ++k) A.ALPMX(p, j, k) = A.ALPMN(p, j, k) = record(k, j);
      }
    }
    for (int j = 4; j <= last; ++j) {
      for (int k = 1; k <= NALPQ; ++k) {
        KEEPMAX(A.ALPMX(p, j, k), record(k, j));
        KEEPMIN(A.ALPMN(p, j, k), record(k, j));
      }
    }
  }
  for (int j = 4; j <= last; ++j) {
    for (int k = 1; k <= NALPQ; ++k) A.ALPC(p, j, k) = record(k, j);
  }
}

// All 29 quantities are assigned, so a reused record needs no clearing first.
void STOALP(ALPREC& record, const NodeResults& r) {
  copy_values(record, 1, r.ux);
  copy_values(record, 2, r.uy);
  copy_values(record, 3, r.uz);
  copy_values(record, 4, r.uyz);
  copy_values(record, 5, r.UX);
  copy_values(record, 6, r.UY);
  copy_values(record, 7, r.UZ);
  copy_values(record, 8, r.UYZ);
  copy_values(record, 9, r.mz);
  copy_values(record, 10, r.my);
  copy_values(record, 11, r.myz);
  copy_values(record, 12, r.vy);
  copy_values(record, 13, r.vz);
  copy_values(record, 14, r.vyz);
  copy_values(record, 15, r.py);
  copy_values(record, 16, r.pz);
  copy_values(record, 17, r.pyz);
  copy_values(record, 18, r.axial_force);
  copy_values(record, 19, r.stress);
  copy_values(record, 20, r.eiz);
  copy_values(record, 21, r.eiy);
  copy_values(record, 22, r.wy);
  copy_values(record, 23, r.wz);
  copy_values(record, 24, r.moment_ratio);
  copy_values(record, 25, r.shear_ratio);
  copy_values(record, 26, r.rotz);
  copy_values(record, 27, r.roty);
  copy_flags(record, 28, r.hingez);
  copy_flags(record, 29, r.hingey);
}

void STOALP2D(ALPREC& record, const NodeResults2D& r) {
  // ALPSTO writes every quantity of the record, so values left from an earlier use would otherwise
  // reach the tables.
  record = ALPREC{};
  copy_values(record, 1, r.ux);
  copy_values(record, 2, r.uy);
  copy_values(record, 5, r.UX);
  copy_values(record, 6, r.UY);
  copy_values(record, 9, r.moment);
  copy_values(record, 12, r.shear);
  copy_values(record, 15, r.soil_reaction);
  copy_values(record, 18, r.axial_force);
  copy_values(record, 19, r.stress);
  copy_values(record, 20, r.ei);
  copy_values(record, 22, r.w);
  copy_values(record, 24, r.moment_ratio);
  copy_values(record, 25, r.shear_ratio);
  copy_values(record, 26, r.rotation);
  copy_flags(record, 28, r.hinge);
}

// Applies the same rotation as the 3 x 3 block of R in PTRANS, written out: first THETA about the
// pile axis (t1, t2), then BETA, then ALPHA. With all angles zero, (a, b, c) becomes X = -b, Y =
// a, Z = c.
void PROTV(int32_t p, double a, double b, double c, double& X, double& Y, double& Z) {
  const double th = PILTAB.THETA(p), be = PILTAB.BETA(p), al = PILTAB.ALPHA(p);
  const double t1 = b * std::cos(th) - c * std::sin(th);
  const double t2 = b * std::sin(th) + c * std::cos(th);
  X = a * std::sin(be) - t1 * std::cos(be);
  const double t3 = a * std::cos(be) + t1 * std::sin(be);
  Y = t3 * std::cos(al) - t2 * std::sin(al);
  Z = t3 * std::sin(al) + t2 * std::cos(al);
}

int32_t result_slot_last(int32_t p) {
  const int32_t s = PILTAB.IPROP(p);
  // The tip is node INC + 1 and node i sits in slot i + 3, so INC = 20 gives slot 24. The range
  // test comes first because it guards the read of SECTAB.
  return s >= 1 && s <= MXPSET ? std::clamp(SECTAB.INC(s) + 4, 4, MXNODE) : MXNODE;
}

void clear_current_results(int32_t p) {
  for (int i = 1; i <= NPTOP; ++i) {
    PTRES.PTGC(p, i) = 0.0;
    PTRES.PTLC(p, i) = 0.0;
  }
  // The slots that a store of this pile writes (its nodes); the others
  // are never written for it, and are left alone.
  const int32_t last = result_slot_last(p);
  // This bound has to agree with the jlast given to ALPSTO: slots stored beyond it would keep
  // their old values.
  for (int j = 4; j <= last; ++j) {
    for (int k = 1; k <= NALPQ; ++k) ALPRES.ALPC(p, j, k) = 0.0;
  }
}

}  // namespace korva
