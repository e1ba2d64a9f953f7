// Response of one pile to a displacement of its head: the head displacement
// is turned into the pile's axes, the axial, torsional and lateral analyses
// run at it, and the head reactions, times the number of piles of the row,
// are turned back into structure axes as the force of the pile on the cap.
#include "pile/pilef.h"

#include "common/numeric.h"
#include "common/runtables.h"
#include "pile/ptrans.h"

namespace korva {

namespace {

bool lateral_failure(int32_t code) { return code == 1 || code == 5; }

}  // namespace

int32_t merge_pile_error(int32_t kept, int32_t code) {
  if (code == 0) return kept;
  if (kept == 0) return code;
  if (kept == 4 && lateral_failure(code)) return code;
  return kept;
}

void PILEF(int32_t p, CapVector& F, const CapVector& uh, PileWork& w, PileOutcome& out) {
  F = CapVector{};
  // An earlier evaluation of this pile failed: nothing more is formed.
  if (out.status != 0) return;

  // T and Tt (the offsets to the cap origin) are the caller's business; R
  // carries pile axes to structure axes, Rt the way back.
  double T[36], Tt[36], R[36], Rt[36];
  PTRANS(p, T, Tt, R, Rt);
  const PileHeadVector u = to_pile_axes(Rt, uh);

  // The error word of this evaluation alone, merged into the pile's word at
  // the end: within one evaluation a no-closure of the lateral analysis
  // overwrites a load transfer that did not converge.
  const int32_t kept = out.IPILER;
  out.IPILER = 0;

  // Axial response; the load transfer leaves AXU and AXN by node slot.
  double P = 0.0;
  AXIAL(p, P, u[0], w.AXU, w.AXN, w, out);
  P = P * PILTAB.FAXL(p);

  // Torsion; a head pinned in either direction transmits no torque.
  double Tq = 0.0;
  TORQUE(p, Tq, u, out);
  if (PILTAB.IHCON(p) == 1 || PILTAB.IHCONY(p) == 1) Tq = 0.0;

  // A tip-curve status of the load transfer does not stop the pile: the
  // node generation starts from a clear status.
  out.status = 0;
  NODE(p, out.status, out.node);

  LlpHeadForces head;
  // Without its nodes the pile has no lateral analysis to run.
  if (out.status == 0) {
    LLP(lateral_input(p, u, P, Tq, R, w.AXU.data(), w.AXN.data()), head, out.status, w.llp,
        out.IPILER, out.noclose, out.soil);
  }
  out.IPILER = merge_pile_error(kept, out.IPILER);
  if (out.status != 0) return;

  // Reactions of the head on the cap, pile axes, then structure axes.
  const double n = PILTAB.PNUM(p);
  F = to_structure_axes(R, reaction_on_cap(head_force(P, Tq, head), n));
}

void PILEF2D(int32_t p, PlaneVector& F, const PileHeadPlaneVector& d, const double T[9],
             PileWork& w, PileOutcome& out) {
  F = PlaneVector{};
  if (out.status != 0) return;
  const int32_t kept = out.IPILER;
  out.IPILER = 0;

  double Q = 0.0;
  AXIAL2D(p, Q, d[0], w.AXU, w.AXN, w, out);
  Q = Q * PILTAB.FAXL(p);

  // As in three dimensions, a tip-curve status of the load transfer does
  // not stop the pile.
  out.status = 0;
  NODE2D(p, out.status, out.node);
  Llp2dHeadForces head;
  if (out.status == 0) {
    LLP2D({p, d, Q, T, w.AXU.data(), w.AXN.data()}, head, out.status, w.llp, out.IPILER,
          out.noclose, out.soil);
  }
  out.IPILER = merge_pile_error(kept, out.IPILER);
  if (out.status != 0) return;

  F = at_origin_2d(T, carried_force_2d(Q, head, PILTAB.PNUM(p)));
}

void AMUL3N(double* out, const double M[9], const double* in, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const double x = in[3 * i], y = in[3 * i + 1], z = in[3 * i + 2];
    for (int r = 0; r < 3; ++r) out[3 * i + r] = M[r] * x + M[r + 3] * y + M[r + 6] * z;
  }
}

}  // namespace korva
