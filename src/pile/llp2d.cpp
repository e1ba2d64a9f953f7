// Laterally loaded pile in two dimensions: the finite-difference
// beam-column on nonlinear p-y springs of LLP, bent in the one lateral
// direction of the plane, under a prescribed head deflection and rotation.
// The elimination, the head rows and the head results are those of the
// three-dimensional analysis (pile/llp.h); what differs is the start (the
// moduli of a straight deflected shape), the stresses of one bending
// direction and the results stored in the plane.
#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "common/envtables.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/sectab.h"
#include "input/loads.h"
#include "pile/curves.h"
#include "pile/flexural.h"
#include "pile/llp.h"
#include "pile/nodeloads.h"
#include "pile/sections.h"
#include "soil/py.h"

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

void results_pass_2d(int32_t p, double yt, double th, double P, double V, const double u[3],
                     const double T[9], bool movement, LlpWorkspace& ws, int32_t n) {
  LlpDirection& d = ws.d1;
  const double M4 = d.M[3];
  // Head forces and displacements in structure axes.
  const double F1 = T[0] * P + T[3] * V + T[6] * M4;
  const double F2 = T[1] * P + T[4] * V + T[7] * M4;
  const double cb = std::cos(PILTAB.BATTER(p)), sb = std::sin(PILTAB.BATTER(p));
  const double X1 = u[0] * cb - yt * sb;
  const double X2 = u[0] * sb + yt * cb;
  PILENV2D(p, X1, X2, th, u[0], yt, th, F1, F2, M4, P, V, M4, ws.STRESS[3]);

  const bool axial_from_head = CURCTL.IAXVAR == 0 || PILTAB.ILSCRV(p) > 0;
  const double ca = std::cos(PILTAB.ALPHA(p)), sa = std::sin(PILTAB.ALPHA(p));
  for (int32_t j = 4; j <= n; ++j) {
    d.M[j - 1] = -d.M[j - 1];
    if (movement) d.P[j - 1] = ws.PS[j - 4];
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
  STOALP2D(ws.record, all(d.y), all(d.M), all(d.V), all(d.P), all(ws.STRESS), all(d.EI),
           all(ws.RB), all(ws.RS), all(ws.AXU), all(ws.AXN), all(ws.XG), all(ws.YG), all(d.W),
           all(d.S), std::span<const int32_t, MXNODE>(d.hinge));
  ALPSTO(p, n, ws.record);
}

}  // namespace

void LLP2D(int32_t p, double yt, double th, double P, double& V, double& M, int32_t& status,
           const double u[3], const double T[9], const double AXU[MXNODE],
           const double AXN[MXNODE], LlpWorkspace& ws, int32_t& IPILER, LlpWarning& noclose,
           SoilWarnings& warn) {
  const int32_t s = PILTAB.IPROP(p);
  const int32_t inc = SECTAB.INC(s);
  if (inc < 1 || inc > MXINC) return;
  const int32_t n = inc + 4;
  const int32_t last = inc + 7;
  const double h = SECTAB.HINC(s);
  LlpDirection& d = ws.d1;
  LlpDirection& other = ws.d2;  // its soil movement: the second direction, always 0

  // 1.-2. Copies of the axial response, working arrays cleared, soil
  // movement on the nodes (the second direction's stays 0).
  const bool movement = llp_start(p, last, AXU, AXN, ws, false);
  const std::span<double> PS(ws.PS.data(), MXNODE);
  const std::span<double> s1(d.s.data(), MXNODE);
  const std::span<double> s2(other.s.data(), MXNODE);
  const std::span<double> ES(ws.ES.data(), MXNODE);
  const std::span<double> work(ws.work.data(), MXNODE);
  const std::span<double> yres(ws.yres.data(), MXNODE);

  // 3. Distributed load, by slot.
  if (PILTAB.NDLPT(p) != 0) {
    DLNODY(p, ws.work.data());
    for (int32_t i = 1; i <= inc + 1; ++i) d.q[i + 2] = d.W[i + 2] = ws.work[i - 1];
    clear_slots(ws.work, last);
  }

  // 4. Starting moduli: for user curves one unit per unit length below the
  // head; otherwise the curves at a straight line from the head deflection
  // to none at the tip.
  const bool user_curves = RUNCTL.IUSRPY == 1 && PILTAB.IPYSET(p) > 0;
  auto moduli_from_nodes = [&](bool& failed) {
    failed = false;
    if (CURCTL.ILINSP == 0) {
      PYGEN(s, status, p, p, yres, ES, s1, s2, work, PS, warn);
      if (status != 0) {
        failed = true;
        return;
      }
    } else {
      EQKPIL(p, all(ws.ES));
    }
    for (int32_t i = 1; i <= inc + 1; ++i) ws.k[i + 2] = ws.ES[i - 1];
  };
  if (user_curves) {
    for (int32_t j = 4; j <= n; ++j) ws.k[j - 1] = (j - 4) * h;
  } else {
    for (int32_t i = 1; i <= inc + 1; ++i)
      ws.yres[i - 1] = yt * (1.0 - double(float(i - 1) / float(inc)));
    bool failed = false;
    moduli_from_nodes(failed);
    if (failed) return;
  }

  // 5. Axial force of the slots.
  if (CURCTL.IAXVAR == 1 && PILTAB.ILSCRV(p) <= 0) {
    ws.Q[2] = ws.AXN[3];
    for (int32_t j = 4; j <= inc + 6; ++j) ws.Q[j - 1] = ws.AXN[std::min(j, n) - 1];
  } else {
    for (int32_t j = 3; j <= inc + 6; ++j) ws.Q[j - 1] = P;
  }

  // 6. Elastic rigidities (the fictitious slots take the head or tip value),
  // then, for nonlinear rigidity, those of zero curvature.
  for (int32_t j = 3; j <= inc + 6; ++j) {
    const int32_t node = std::clamp(j - 3, 1, inc + 1);
    d.EI[j - 1] = d.EInext[j - 1] = PEIZ(p, s, NODTAB.XNODE(p, node));
  }
  const bool nonlinear_ei = RUNCTL.INLEI > 0;
  auto eipile = [&](SlotValues& EI) {
    EIPILE(p, 0, P, all(EI), all(std::as_const(d.y)), std::span<int32_t, MXNODE>(d.hinge));
  };
  if (nonlinear_ei) eipile(d.EI);

  // 7. Head rows, formed once; th is the slope of the deflection at the head.
  head_rows(d, PILTAB.IHCON(p), yt, -th, PILTAB.HSPRZ(p), h);

  const int32_t maxitp = CURCTL.MAXITP;
  const double tol = CURCTL.TOLPIL;
  bool done = false;
  for (int32_t it = 1; it <= maxitp; ++it) {
    if (nonlinear_ei && CURCTL.IEIPRV == 1) eipile(d.EI);
    llp_solve_direction(d, ws.k, ws.Q, n, h);
    if (nonlinear_ei && CURCTL.IEIPRV == 0) eipile(d.EInext);
    if (it > 1 && closed(d, n, tol)) {
      done = true;
      break;
    }
    if (it == maxitp) break;

    // New moduli from the new deflections.
    if (user_curves) {
      PYUSRP(p, all(std::as_const(d.y)), ES, s1, s2, work, PS, MODCOM.CAPDEF, IPILER, warn);
      for (int32_t j = 4; j <= n; ++j) ws.k[j - 1] = ws.ES[j - 1];
    } else {
      for (int32_t i = 1; i <= inc + 1; ++i) ws.yres[i - 1] = d.y[i + 2];
      bool failed = false;
      moduli_from_nodes(failed);
      if (failed) return;
    }
    // Soil movement enters as the force of each node's spring on the pile.
    if (movement) {
      for (int32_t i = 1; i <= inc + 1; ++i) d.W[i + 2] = ws.k[i + 2] * d.s[i - 1] + d.q[i + 2];
    }
    for (int32_t j = 4; j <= inc + 5; ++j) d.EI[j - 1] = d.EInext[j - 1];
  }
  if (!done) {
    noclose.pending = true;
    noclose.iterations = maxitp;
    noclose.pile = p;
    IPILER = 1;
    return;
  }

  V = direction_results(d, ws.k, ws.Q, n, h);
  M = d.M[3];
  stresses_and_ratios_2d(p, s, ws, n);

  const int32_t pass = RUNCTL.IPRINT;
  if (pass == 1) {
    results_pass_2d(p, yt, th, P, V, u, T, movement, ws, n);
  } else if (pass == 2 && CURCTL.ILINSP == 0) {
    EQSTIF.EQSTOP(p, 1) = P;
    EQSTIF.EQSTOP(p, 2) = std::fabs(u[0]) > LLP_TINY ? P / u[0] : 0.0;
    EQSTIF.EQSTOP(p, 3) = h;
    for (int32_t j = 4; j <= n; ++j) {
      const double y = d.y[j - 1];
      EQSTIF.EQSNOD(p, j, 1) = (j - 4) * h;
      EQSTIF.EQSNOD(p, j, 2) = std::fabs(y) > LLP_TINY ? d.P[j - 1] / y : 0.0;
    }
  }
}

}  // namespace korva
