// Laterally loaded pile in two dimensions: the finite-difference
// beam-column on nonlinear p-y springs of LLP, bent in the one lateral
// direction of the plane, under a prescribed head deflection and rotation.
// The start, the iterations, the head rows and the head results are those
// of the three-dimensional analysis (pile/llp_steps.h) for one direction;
// what differs is the starting moduli (those of a straight deflected
// shape), the stresses of one bending direction and the results stored in
// the plane.
#include <cmath>
#include <span>

#include "common/envtables.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/sectab.h"
#include "common/sections.h"
#include "pile/headforce.h"
#include "pile/llp.h"
#include "pile/llp_steps.h"
#include "pile/results.h"

namespace korva {

namespace {

// Stress and demand-to-capacity ratios of slots 4 .. n from the moments,
// shears and axial forces of direction 1 (moments not yet sign-flipped).
void stresses_and_ratios_2d(int32_t p, int32_t s, LlpWorkspace& ws, int32_t n) {
  const LlpDirection& d = ws.d1;
  const double rfb = CURCTL.RFBEND;
  const double rfs = CURCTL.RFSHR;
  for (int32_t j = 4; j <= n; ++j) {
    const double x = NODTAB.XNODE(p, j - 3);
    const double M = std::fabs(d.M[j - 1]);
    double sb = 0.0;
    if (PNOSTR(p, s, x) == 0) {
      const double e = PSHAPE(p, s, x) < 2 ? PDIAM(p, s, x) / 2.0 : PWIDZ(p, s, x) / 2.0;
      sb = M * e / PIZ(p, s, x);
    }
    ws.STRESS[j - 1] = sb + std::fabs(ws.Q[j - 1]) / PAREA(p, s, x);
    const double mn = PMN(p, s, x);
    ws.RB[j - 1] = (mn > LLP_TINY && rfb > LLP_TINY) ? M / (mn * rfb) : 0.0;
    const double vn = PVN(p, s, x);
    ws.RS[j - 1] = (vn > LLP_TINY && rfs > LLP_TINY) ? std::fabs(d.V[j - 1]) / (vn * rfs) : 0.0;
  }
}

void results_pass_2d(const Llp2dInput& in, double V, bool movement, LlpWorkspace& ws, int32_t n) {
  const int32_t p = in.p;
  const double P = in.P;
  LlpDirection& d = ws.d1;
  // Head forces and displacements in pile axes and in structure axes.
  const PileHeadPlaneVector force{{P, V, d.M[3]}};
  PILENV2D(p, {.gdisp = head_displacement_in_plane(PILTAB.BATTER(p), in.d), .ldisp = in.d,
               .greac = head_force_in_plane(in.T, force), .lreac = force,
               .stress = ws.STRESS[3]});

  const bool axial_from_head = CURCTL.CTL.IAXVAR == 0 || PILTAB.ILSCRV(p) > 0;
  const double ca = std::cos(PILTAB.ALPHA(p)), sa = std::sin(PILTAB.ALPHA(p));
  if (movement) moving_soil_reactions(d, ws.k, n);
  for (int32_t j = 4; j <= n; ++j) {
    d.M[j - 1] = -d.M[j - 1];
    if (axial_from_head) {
      ws.AXN[j - 1] = P;
      ws.AXU[j - 1] = 0.0;
    }
    ws.XG[j - 1] = ws.AXU[j - 1] * ca - d.y[j - 1] * sa;
    ws.YG[j - 1] = ws.AXU[j - 1] * sa + d.y[j - 1] * ca;
    if (CURCTL.ICOMB == 0) {
      ws.RB[j - 1] = 0.0;
      ws.RS[j - 1] = 0.0;
    }
  }
  // The stored distributed load leaves out the load of the soil movement.
  if (movement) {
    for (int32_t j = 4; j <= n; ++j) d.W[j - 1] = d.q[j - 1];
  }
  STOALP2D(ws.record, {.ux = all(ws.AXU), .uy = all(d.y), .UX = all(ws.XG), .UY = all(ws.YG),
                       .moment = all(d.M), .shear = all(d.V), .soil_reaction = all(d.P),
                       .axial_force = all(ws.AXN), .stress = all(ws.STRESS), .ei = all(d.EI),
                       .w = all(d.W), .moment_ratio = all(ws.RB), .shear_ratio = all(ws.RS),
                       .rotation = all(d.S), .hinge = NodeFlags(d.hinge)});
  ALPSTO(p, n, ws.record);
}

// The moduli before the first solution: for user curves one unit per unit
// length below the head; otherwise those of the curves at a straight line
// from the head deflection yt to none at the tip. False when a soil lookup
// failed (`status` set).
bool starting_moduli(const LlpPile& pile, double yt, LlpWorkspace& ws, int32_t& status,
                     SoilWarnings& warn) {
  const int32_t inc = pile.inc;
  const double h = SECTAB.HINC(pile.s);
  if (pile.user_curves) {
    for (int32_t j = 4; j <= inc + 4; ++j) ws.k[j - 1] = (j - 4) * h;
    return true;
  }
  for (int32_t i = 1; i <= inc + 1; ++i)
    ws.yres[i - 1] = yt * (1.0 - double(float(i - 1) / float(inc)));
  return llp_node_moduli(pile, ws, status, warn);
}

void equivalent_stiffness_pass_2d(const LlpPile& pile, double P, const PileHeadPlaneVector& u, LlpWorkspace& ws,
                                  int32_t n, double h) {
  const int32_t p = pile.p;
  const LlpDirection& d = ws.d1;
  EQSTIF.EQSTOP(p, 1) = P;
  EQSTIF.EQSTOP(p, 2) = std::fabs(u[0]) > LLP_TINY ? P / u[0] : 0.0;
  EQSTIF.EQSTOP(p, 3) = h;
  // A node that does not move sideways, within the rounding of the head's
  // movement, takes the modulus of its curve at zero deflection.
  const double limit = llp_rounding_limit(std::span<const double>(u.data(), 2));
  auto still = [&](int32_t j) { return std::fabs(d.y[j - 1]) <= limit; };
  SlotValues k0{};
  for (int32_t j = 4; j <= n; ++j) {
    if (!still(j)) continue;
    llp_zero_deflection_moduli(pile, ws, k0);
    break;
  }
  llp_clear_unbounded_moduli(p);
  for (int32_t j = 4; j <= n; ++j) {
    const double y = d.y[j - 1];
    EQSTIF.EQSNOD(p, j, 1) = (j - 4) * h;
    EQSTIF.EQSNOD(p, j, 2) = still(j) ? k0[j - 1] : d.P[j - 1] / y;
    if (still(j)) llp_note_unbounded_modulus(p, j, k0[j - 1], still(4));
  }
}

}  // namespace

void LLP2D(const Llp2dInput& in, Llp2dHeadForces& head, int32_t& status, LlpWorkspace& ws,
           int32_t& IPILER, LlpWarning& noclose, SoilWarnings& warn) {
  head = Llp2dHeadForces{};
  const LlpPile pile = llp_pile(in.p, true);
  if (pile.inc == 0) return;
  const int32_t p = pile.p, s = pile.s, n = pile.inc + 4;
  const double h = SECTAB.HINC(s);
  LlpDirection& d = ws.d1;

  const bool movement = llp_set_up(pile, in.AXU, in.AXN, in.P, ws);
  const double yt = in.d[1], th = in.d[2];
  if (!starting_moduli(pile, yt, ws, status, warn)) return;

  // Head rows (th is the slope of the deflection at the head); the
  // iterations renew them as the rigidities change.
  d.head = {PILTAB.IHCON(p), yt, -th, PILTAB.HSPRZ(p)};
  head_rows(d, h);

  if (llp_iterate(pile, in.P, movement, ws, status, IPILER, noclose, warn) != Closure::closed) {
    return;
  }

  head.V = direction_results(d, ws.k, ws.Q, n, h);
  head.M = d.M[3];

  const int32_t pass = RUNCTL.IPRINT;
  if (pass == 1) {
    // The stresses and capacity ratios are stored with the results only.
    stresses_and_ratios_2d(p, s, ws, n);
    results_pass_2d(in, head.V, movement, ws, n);
  } else if (pass == 2 && CURCTL.ILINSP == 0) {
    equivalent_stiffness_pass_2d(pile, in.P, in.d, ws, n, h);
  }
}

}  // namespace korva
