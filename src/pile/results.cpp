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
  for (int i = 1; i <= n; ++i) {
    T.PTGC(p, i) = G[i - 1];
    T.PTLC(p, i) = L[i - 1];
  }
}

void copy_values(ALPREC& record, int k, NodeValues v) {
  std::copy(v.begin(), v.end(), record.q[k - 1]);
}

void copy_flags(ALPREC& record, int k, NodeFlags v) {
  for (int j = 1; j <= MXNODE; ++j) record(k, j) = double(v[std::size_t(j - 1)]);
}

}  // namespace

void PILENV(int32_t p, double stress, const double gdisp[6], const double ldisp[6],
            const double greac[6], const double lreac[6]) {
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

void PILENV2D(int32_t p, double X1, double X2, double X3, double L1, double L2, double L3,
              double F1, double F2, double F3, double R1, double R2, double R3, double stress) {
  const double G[7] = {X1, X2, X3, F1, F2, F3, stress};
  const double L[7] = {L1, L2, L3, R1, R2, R3, stress};
  store_top(p, 7, G, L);
}

bool along_pile_envelopes() { return ENVCTL.IENVLC > 0 || ENVCTL.IENVLB > 0; }

void ALPSTO(int32_t p, int32_t jlast, const ALPREC& record) {
  ALPRES_T& A = ALPRES;
  const int32_t last = std::min(jlast, MXNODE);
  if (last < 4) return;
  if (along_pile_envelopes()) {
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

void STOALP(ALPREC& record, NodeValues q2, NodeValues q3, NodeValues q9, NodeValues q10,
            NodeValues q12, NodeValues q13, NodeValues q15, NodeValues q16, NodeValues q19,
            NodeValues q20, NodeValues q21, NodeValues q4, NodeValues q11, NodeValues q17,
            NodeValues q14, NodeValues q24, NodeValues q25, NodeValues q1, NodeValues q18,
            NodeValues q5, NodeValues q6, NodeValues q7, NodeValues q8, NodeValues q22,
            NodeValues q23, NodeValues q26, NodeValues q27, NodeFlags q28, NodeFlags q29) {
  copy_values(record, 1, q1);
  copy_values(record, 2, q2);
  copy_values(record, 3, q3);
  copy_values(record, 4, q4);
  copy_values(record, 5, q5);
  copy_values(record, 6, q6);
  copy_values(record, 7, q7);
  copy_values(record, 8, q8);
  copy_values(record, 9, q9);
  copy_values(record, 10, q10);
  copy_values(record, 11, q11);
  copy_values(record, 12, q12);
  copy_values(record, 13, q13);
  copy_values(record, 14, q14);
  copy_values(record, 15, q15);
  copy_values(record, 16, q16);
  copy_values(record, 17, q17);
  copy_values(record, 18, q18);
  copy_values(record, 19, q19);
  copy_values(record, 20, q20);
  copy_values(record, 21, q21);
  copy_values(record, 22, q22);
  copy_values(record, 23, q23);
  copy_values(record, 24, q24);
  copy_values(record, 25, q25);
  copy_values(record, 26, q26);
  copy_values(record, 27, q27);
  copy_flags(record, 28, q28);
  copy_flags(record, 29, q29);
}

void STOALP2D(ALPREC& record, NodeValues q2, NodeValues q9, NodeValues q12, NodeValues q15,
              NodeValues q19, NodeValues q20, NodeValues q24, NodeValues q25, NodeValues q1,
              NodeValues q18, NodeValues q5, NodeValues q6, NodeValues q22, NodeValues q26,
              NodeFlags q28) {
  record = ALPREC{};
  copy_values(record, 1, q1);
  copy_values(record, 2, q2);
  copy_values(record, 5, q5);
  copy_values(record, 6, q6);
  copy_values(record, 9, q9);
  copy_values(record, 12, q12);
  copy_values(record, 15, q15);
  copy_values(record, 18, q18);
  copy_values(record, 19, q19);
  copy_values(record, 20, q20);
  copy_values(record, 22, q22);
  copy_values(record, 24, q24);
  copy_values(record, 25, q25);
  copy_values(record, 26, q26);
  copy_flags(record, 28, q28);
}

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
  for (int j = 4; j <= last; ++j) {
    for (int k = 1; k <= NALPQ; ++k) ALPRES.ALPC(p, j, k) = 0.0;
  }
}

}  // namespace korva
