#include "pile/llp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>

#include "common/constants.h"
#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/numeric.h"
#include "common/runctl.h"
#include "common/sectab.h"
#include "common/sections.h"
#include "common/soilprf.h"
#include "common/unitnumbers.h"
#include "input/loads.h"
#include "pile/curves.h"
#include "pile/flexural.h"
#include "pile/headforce.h"
#include "pile/llp_steps.h"
#include "pile/nodeloads.h"
#include "soil/py.h"

namespace korva {

namespace {

const Format FMT_NO_CLOSURE(
    "(/,/,5X,'** WARNING **  ','NO CLOSURE OF A LLP AFTER ',I5,2X,'ITERATIONS',10X,"
    "'PILE GROUP',I5)");

void clear_direction(LlpDirection& d, int32_t last) {
  for (SlotValues* a : {&d.y, &d.yold, &d.EI, &d.EInext, &d.q, &d.W, &d.A, &d.B, &d.C, &d.S,
                        &d.M, &d.V, &d.P, &d.s})
    clear_slots(*a, last);
  clear_slots(d.hinge, last);
}

bool closed(const LlpDirection& d, int32_t n, double tol) {
  for (int32_t j = 4; j <= n; ++j) {
    if (!(std::fabs(d.y[j - 1] - d.yold[j - 1]) < tol)) return false;
  }
  return true;
}

void stresses_and_ratios(int32_t p, int32_t s, LlpWorkspace& ws, int32_t n) {
  const LlpDirection& d1 = ws.d1;
  const LlpDirection& d2 = ws.d2;
  for (int32_t j = 4; j <= n; ++j) {
    const double x = NODTAB.XNODE(p, j - 3);
    const double M1 = d1.M[j - 1], M2 = d2.M[j - 1];
    double sb = 0.0;
    if (PNOSTR(p, s, x) == 0) {
      if (PSHAPE(p, s, x) < 2) {
        const double D = PDIAM(p, s, x);
        const double a = M1 * D / (2.0 * PIZ(p, s, x));
        const double b = M2 * D / (2.0 * PIY(p, s, x));
        sb = std::sqrt(a * a + b * b);
      } else {
        sb = std::fabs(M1 * PWIDZ(p, s, x) / (2.0 * PIZ(p, s, x))) +
             std::fabs(M2 * PWIDY(p, s, x) / (2.0 * PIY(p, s, x)));
      }
    }
    ws.STRESS[j - 1] = std::fabs(ws.Q[j - 1]) / PAREA(p, s, x) + sb;

    const double mnz = PMNZ(p, s, x), mny = PMNY(p, s, x);
    const double rfb = CURCTL.RFBEND;
    if (mnz > LLP_TINY && mny > LLP_TINY && rfb > LLP_TINY) {
      const double a = M1 / mnz, b = M2 / mny;
      ws.RB[j - 1] = std::sqrt(a * a + b * b) / rfb;
    } else {
      ws.RB[j - 1] = 0.0;
    }
    const double vnz = PVNZ(p, s, x), vny = PVNY(p, s, x);
    const double rfs = CURCTL.RFSHR;
    if (vnz > LLP_TINY && vny > LLP_TINY && rfs > LLP_TINY) {
      const double a = d1.V[j - 1] / vnz, b = d2.V[j - 1] / vny;
      ws.RS[j - 1] = std::sqrt(a * a + b * b) / rfs;
    } else {
      ws.RS[j - 1] = 0.0;
    }
  }
}

void equivalent_stiffness_pass(const LlpPile& pile, double P, double T, const PileHeadVector& u,
                               LlpWorkspace& ws, int32_t n, double h) {
  const int32_t p = pile.p;
  EQSTIF.EQSTOP(p, 1) = P;
  if (std::fabs(u[0]) > LLP_TINY) {
    EQSTIF.EQSTOP(p, 2) = P / u[0];
  } else {
    double slope = 0.0;
    AXSLOPE(p, slope);
    EQSTIF.EQSTOP(p, 2) = slope;
  }
  if (std::fabs(u[3]) > LLP_TINY) {
    EQSTIF.EQSTOP(p, 3) = T / u[3];
  } else {
    double slope = 0.0;
    TQSLOPE(p, slope);
    EQSTIF.EQSTOP(p, 3) = slope;
  }
  EQSTIF.EQSTOP(p, 4) = h;
  // A node that does not move sideways, within the rounding of the head's
  // movement, takes the modulus of its curve at zero deflection in both
  // directions: every such node alike, whatever the rounding left it.
  const double limit = llp_rounding_limit(std::span<const double>(u.data(), 3));
  auto still = [&](int32_t j) { return VLEN2(ws.d1.y[j - 1], ws.d2.y[j - 1]) <= limit; };
  SlotValues k0{};
  for (int32_t j = 4; j <= n; ++j) {
    if (!still(j)) continue;
    llp_zero_deflection_moduli(pile, ws, k0);
    break;
  }
  llp_clear_unbounded_moduli(p);
  for (int32_t j = 4; j <= n; ++j) {
    const double y1 = ws.d1.y[j - 1], y2 = ws.d2.y[j - 1];
    EQSTIF.EQSNOD(p, j, 1) = (j - 4) * h;
    if (still(j)) {
      EQSTIF.EQSNOD(p, j, 2) = k0[j - 1];
      EQSTIF.EQSNOD(p, j, 3) = k0[j - 1];
      llp_note_unbounded_modulus(p, j, k0[j - 1], still(4));
      continue;
    }
    EQSTIF.EQSNOD(p, j, 2) = std::fabs(y1) > LLP_TINY ? ws.d1.P[j - 1] / y1 : 0.0;
    EQSTIF.EQSNOD(p, j, 3) = std::fabs(y2) > LLP_TINY ? ws.d2.P[j - 1] / y2 : 0.0;
  }
}

void results_pass(const LlpInput& in, const LlpHeadForces& head, bool movement, LlpWorkspace& ws,
                  int32_t n) {
  const int32_t p = in.p;
  const double P = in.P;
  LlpDirection& d1 = ws.d1;
  LlpDirection& d2 = ws.d2;
  const PileHeadVector Fl = head_force(P, in.T, head);
  PILENV(p, ws.STRESS[3], to_structure_axes(in.RT, *in.u), *in.u, to_structure_axes(in.RT, Fl),
         Fl);

  const bool axial_from_head = CURCTL.CTL.IAXVAR == 0 || PILTAB.ILSCRV(p) > 0;
  if (movement) {
    moving_soil_reactions(d1, ws.k, n);
    moving_soil_reactions(d2, ws.k, n);
  }
  for (int32_t j = 4; j <= n; ++j) {
    d1.M[j - 1] = -d1.M[j - 1];
    d2.M[j - 1] = -d2.M[j - 1];
    ws.Ry[j - 1] = VLEN2(d1.y[j - 1], d2.y[j - 1]);
    ws.RM[j - 1] = VLEN2(d1.M[j - 1], d2.M[j - 1]);
    ws.RV[j - 1] = VLEN2(d1.V[j - 1], d2.V[j - 1]);
    ws.RP[j - 1] = VLEN2(d1.P[j - 1], d2.P[j - 1]);
    if (axial_from_head) {
      ws.AXU[j - 1] = 0.0;
      ws.AXN[j - 1] = P;
    }
    PROTV(p, ws.AXU[j - 1], d1.y[j - 1], d2.y[j - 1], ws.XG[j - 1], ws.YG[j - 1],
          ws.ZG[j - 1]);
    ws.RG[j - 1] = VLEN2(ws.YG[j - 1], ws.ZG[j - 1]);
    if (CURCTL.ICOMB == 0) {
      ws.RB[j - 1] = 0.0;
      ws.RS[j - 1] = 0.0;
    }
  }
  if (movement) {
    for (int32_t j = 4; j <= n; ++j) {
      d1.W[j - 1] = d1.q[j - 1];
      d2.W[j - 1] = d2.q[j - 1];
    }
  }
  STOALP(ws.record, {.ux = all(ws.AXU), .uy = all(d1.y), .uz = all(d2.y), .uyz = all(ws.Ry),
                     .UX = all(ws.XG), .UY = all(ws.YG), .UZ = all(ws.ZG), .UYZ = all(ws.RG),
                     .mz = all(d1.M), .my = all(d2.M), .myz = all(ws.RM),
                     .vy = all(d1.V), .vz = all(d2.V), .vyz = all(ws.RV),
                     .py = all(d1.P), .pz = all(d2.P), .pyz = all(ws.RP),
                     .axial_force = all(ws.AXN), .stress = all(ws.STRESS),
                     .eiz = all(d1.EI), .eiy = all(d2.EI), .wy = all(d1.W), .wz = all(d2.W),
                     .moment_ratio = all(ws.RB), .shear_ratio = all(ws.RS),
                     .rotz = all(d1.S), .roty = all(d2.S),
                     .hingez = NodeFlags(d1.hinge), .hingey = NodeFlags(d2.hinge)});
  ALPSTO(p, n, ws.record);
}


// ---- the steps of a call ----

// The rigidities for the current deflections into EI1 (direction 1, or the
// plane's one direction) and EI2 (direction 2 in 3D, where a section that
// bends alike about both axes takes both from the resultant curvature).
void rigidities(const LlpPile& pile, double P, LlpWorkspace& ws, SlotValues& EI1, SlotValues& EI2) {
  LlpDirection& d1 = ws.d1;
  LlpDirection& d2 = ws.d2;
  if (pile.plane) {
    EIPILE(pile.p, 0, P, all(EI1), all(std::as_const(d1.y)), std::span<int32_t, MXNODE>(d1.hinge));
    return;
  }
  EIPILE_BIAXIAL(pile.p, P, all(EI1), all(std::as_const(d1.y)), std::span<int32_t, MXNODE>(d1.hinge),
                 all(EI2), all(std::as_const(d2.y)), std::span<int32_t, MXNODE>(d2.hinge));
}

// The soil movement of the nodes: that of the TABLE J2 profile, replaced by
// the movement of the case where the pile has one (of direction 1 alone in
// the plane). True when either applies.
bool node_soil_movement(int32_t p, bool plane, LlpWorkspace& ws) {
  const std::span<double> PS(ws.PS.data(), MXNODE);
  const std::span<double> s1(ws.d1.s.data(), MXNODE);
  const std::span<double> s2(ws.d2.s.data(), MXNODE);
  const bool j2 = SMOVPRF.NSMJ2 > 0;
  if (j2) {
    SMJ2P(p);
    ZNODE(p, PS);
    ZNODEY(p, s1);
    ZNODEZ(p, s2);
    SMTABY(p, s1);
    if (!plane) SMTABZ(p, s2);
  }
  if (PILTAB.NSMPT(p) > 0) {
    ZNODE(p, PS);
    ZNODEY(p, s1);
    ZNODEZ(p, s2);
    SMNODY(p, ws.d1.s.data());
    if (!plane) SMNODZ(p, ws.d2.s.data());
  }
  return j2 || PILTAB.NSMPT(p) > 0;
}

// The soil moduli of the user p-y set for the resultant deflections yres
// (node slots 4 .. inc + 4), or for the two components yres, yres2 of a
// pile in 3D where the soil moves (`components`).
void user_moduli(const LlpPile& pile, LlpWorkspace& ws, int32_t& IPILER, SoilWarnings& warn,
                 bool components) {
  // yres, yres2 and ES hold node n in slot n + 3: handed on from slot 4, so
  // that every array of the call holds node n at element n - 1.
  constexpr std::size_t from = 3, nodes = MXNODE - from;
  auto by_slot = [](SlotValues& v) { return std::span<double>(v.data() + from, nodes); };
  PyPile py{pile.s, pile.p, pile.p, by_slot(ws.yres), by_slot(ws.ES),
            std::span<double>(ws.d1.s.data(), MXNODE), std::span<double>(ws.d2.s.data(), MXNODE),
            std::span<double>(ws.work.data(), MXNODE), std::span<double>(ws.PS.data(), MXNODE), warn,
            nullptr, components ? std::span<const double>(by_slot(ws.yres2)) : std::span<const double>()};
  PYUSRP(py, MODCOM.CAPDEF, IPILER);
  for (int32_t j = 4; j <= pile.inc + 4; ++j) ws.k[j - 1] = ws.ES[j - 1];
}

// The soil moduli before the first solution. A pile with a user p-y set
// takes the moduli of its curves at zero deflection; otherwise the starting
// modulus times the depth below the ground line, none above the top of the
// first layer.
void initial_moduli(const LlpPile& pile, bool movement, LlpWorkspace& ws, int32_t& IPILER,
                    SoilWarnings& warn) {
  if (pile.user_curves) {
    user_moduli(pile, ws, IPILER, warn, movement && !pile.plane);
    return;
  }
  const int32_t p = pile.p;
  int32_t L = 1;
  for (int32_t j = 4; j <= pile.inc + 4; ++j) {
    const double z = NODTAB.DNODE(p, j - 3);
    if (L <= SOILPRF.NLAYER && SOILPRF.LAYTOP(L) <= z) ++L;
    ws.k[j - 1] = L == 1 ? 0.0 : KINIT(z, warn) * (z - PILTAB.XOFF(p) - PILTAB.GROUND(p));
  }
}

// The soil moduli for the new deflections: the user curves of the pile's
// set (whatever the linear-spring switch; deflections and moduli by node
// slot), or the generated curves (by node) or the linear springs. The
// curves take the resultant deflection, in the plane the deflection itself;
// where the soil moves, a pile in 3D hands them both components, so that
// they are read at the deflection relative to the soil. False when a soil
// lookup failed (`status` set).
bool update_moduli(const LlpPile& pile, bool movement, LlpWorkspace& ws, int32_t& status,
                   int32_t& IPILER, SoilWarnings& warn) {
  const int32_t inc = pile.inc;
  const LlpDirection& d1 = ws.d1;
  const LlpDirection& d2 = ws.d2;
  const bool components = movement && !pile.plane;
  // Slot j into element e of the deflections handed to the curves.
  auto deflection = [&](int32_t j, std::size_t e) {
    const double a = d1.y[j - 1], b = d2.y[j - 1];
    if (components) {
      ws.yres[e] = a;
      ws.yres2[e] = b;
    } else {
      ws.yres[e] = pile.plane ? a : std::sqrt(a * a + b * b);
    }
  };
  if (pile.user_curves) {
    for (int32_t j = 4; j <= inc + 4; ++j) deflection(j, std::size_t(j - 1));
    user_moduli(pile, ws, IPILER, warn, components);
    return true;
  }
  for (int32_t i = 1; i <= inc + 1; ++i) deflection(i + 3, std::size_t(i - 1));
  return llp_node_moduli(pile, ws, status, warn, components);
}

}  // namespace

LlpPile llp_pile(int32_t p, bool plane) {
  const int32_t s = PILTAB.IPROP(p);
  int32_t inc = SECTAB.INC(s);
  if (inc < 1 || inc > MXINC) inc = 0;
  return {p, s, inc, RUNCTL.IUSRPY == 1 && PILTAB.IPYSET(p) > 0, RUNCTL.INLEI > 0, plane};
}

bool llp_set_up(const LlpPile& pile, const double* AXU, const double* AXN, double P,
                LlpWorkspace& ws) {
  const int32_t p = pile.p, inc = pile.inc, n = inc + 4, last = inc + 7;
  const bool plane = pile.plane;
  LlpDirection& d1 = ws.d1;
  LlpDirection& d2 = ws.d2;

  std::copy(AXU, AXU + MXNODE, ws.AXU.begin());
  std::copy(AXN, AXN + MXNODE, ws.AXN.begin());
  clear_direction(d1, last);
  clear_direction(d2, last);
  for (SlotValues* a : {&ws.k, &ws.Q, &ws.ES, &ws.PS, &ws.work, &ws.yres, &ws.yres2, &ws.STRESS, &ws.RB,
                        &ws.RS, &ws.Ry, &ws.RM, &ws.RV, &ws.RP, &ws.XG, &ws.YG, &ws.ZG, &ws.RG})
    clear_slots(*a, last);

  const bool movement = node_soil_movement(p, plane, ws);
  if (!ws.py.held) ws.py.clear();

  if (PILTAB.NDLPT(p) != 0) {
    DLNODY(p, ws.work.data());
    for (int32_t i = 1; i <= inc + 1; ++i) d1.q[i + 2] = d1.W[i + 2] = ws.work[i - 1];
    if (!plane) {
      DLNODZ(p, ws.work.data());
      for (int32_t i = 1; i <= inc + 1; ++i) d2.q[i + 2] = d2.W[i + 2] = ws.work[i - 1];
    }
    clear_slots(ws.work, last);
  }

  // Axial force of the slots (those below the tip are not used).
  if (CURCTL.CTL.IAXVAR == 1 && PILTAB.ILSCRV(p) <= 0) {
    for (int32_t j = 4; j <= n; ++j) ws.Q[j - 1] = ws.AXN[j - 1];
    ws.Q[2] = ws.AXN[3];
  } else {
    for (int32_t j = 3; j <= inc + 6; ++j) ws.Q[j - 1] = P;
  }

  // Elastic rigidities; the fictitious slots take the head or tip value. In
  // the plane they are also the rigidities first prepared for the next
  // solution.
  for (int32_t j = 3; j <= inc + 6; ++j) {
    const int32_t node = std::clamp(j - 3, 1, inc + 1);
    const double x = NODTAB.XNODE(p, node);
    d1.EI[j - 1] = PEIZ(p, pile.s, x);
    if (plane) {
      d1.EInext[j - 1] = d1.EI[j - 1];
    } else {
      d2.EI[j - 1] = PEIY(p, pile.s, x);
    }
  }

  // Rigidities at zero curvature.
  if (pile.nonlinear_ei) {
    rigidities(pile, P, ws, d1.EI, d2.EI);
    if (!plane) {
      for (int32_t j = 3; j <= last; ++j) {
        d1.EInext[j - 1] = d1.EI[j - 1];
        d2.EInext[j - 1] = d2.EI[j - 1];
      }
    }
  }
  return movement;
}

bool llp_node_moduli(const LlpPile& pile, LlpWorkspace& ws, int32_t& status, SoilWarnings& warn,
                     bool components) {
  const int32_t p = pile.p;
  if (CURCTL.ILINSP == 0) {
    PyPile py{pile.s, p, p, std::span<double>(ws.yres.data(), MXNODE),
              std::span<double>(ws.ES.data(), MXNODE), std::span<double>(ws.d1.s.data(), MXNODE),
              std::span<double>(ws.d2.s.data(), MXNODE), std::span<double>(ws.work.data(), MXNODE),
              std::span<double>(ws.PS.data(), MXNODE), warn, &ws.py,
              components ? std::span<const double>(ws.yres2.data(), MXNODE)
                         : std::span<const double>()};
    PYGEN(py, status);
    if (status != 0) return false;
  } else {
    EQKPIL(p, all(ws.ES));
  }
  for (int32_t i = 1; i <= pile.inc + 1; ++i) ws.k[i + 2] = ws.ES[i - 1];
  return true;
}

double llp_rounding_limit(std::span<const double> head) {
  double largest = 0.0;
  for (const double v : head) largest = std::max(largest, std::fabs(v));
  return std::max(LLP_TINY, ROUNDING_SHARE * largest);
}

void llp_zero_deflection_moduli(const LlpPile& pile, LlpWorkspace& ws, SlotValues& k0) {
  const int32_t inc = pile.inc, last = inc + 7;
  k0 = ws.k;  // a node that no curve reaches keeps its modulus
  clear_slots(ws.yres, last);
  // The depths are those of the iterations, whose lookups all passed: any
  // warning here was written already, and a failure keeps the moduli.
  SoilWarnings again;
  int32_t IPILER = 0;
  // Where the soil moves, a pile in 3D is read at zero deflection relative
  // to the soil's whole movement, as the analysis reads it.
  const bool components = !pile.plane && (SMOVPRF.NSMJ2 > 0 || PILTAB.NSMPT(pile.p) > 0);
  clear_slots(ws.yres2, last);
  if (pile.user_curves) {
    user_moduli(pile, ws, IPILER, again, components);
    for (int32_t j = 4; j <= inc + 4; ++j) std::swap(k0[j - 1], ws.k[j - 1]);
    return;
  }
  for (int32_t i = 1; i <= inc + 1; ++i) ws.ES[i - 1] = ws.k[i + 2];
  int32_t status = 0;
  PyPile py{pile.s, pile.p, pile.p, std::span<double>(ws.yres.data(), MXNODE),
            std::span<double>(ws.ES.data(), MXNODE), std::span<double>(ws.d1.s.data(), MXNODE),
            std::span<double>(ws.d2.s.data(), MXNODE), std::span<double>(ws.work.data(), MXNODE),
            std::span<double>(ws.PS.data(), MXNODE), again, &ws.py,
            components ? std::span<const double>(ws.yres2.data(), MXNODE) : std::span<const double>()};
  PYGEN(py, status);
  if (status != 0) return;
  for (int32_t i = 1; i <= inc + 1; ++i) k0[i + 2] = ws.ES[i - 1];
}

void llp_clear_unbounded_moduli(int32_t p) {
  EQSTIF.EQUNB(p) = 0;
  EQSTIF.EQUNBC(p) = 0;
  for (int32_t i = 1; i <= MXNODE; ++i) EQSTIF.EQUNBN(p, i) = 0;
}

void llp_note_unbounded_modulus(int32_t p, int32_t j, double k0, bool head_still) {
  int32_t code = 0;
  if (!(k0 > 0.0) || !py_unbounded_initial_slope(p, j - 3, code)) return;
  EQSTIF.EQUNBN(p, j - 3) = 1;
  if (EQSTIF.EQUNB(p) != 0) return;
  EQSTIF.EQUNB(p) = head_still ? 2 : 1;
  EQSTIF.EQUNBC(p) = code;
}

void head_rows(LlpDirection& d, double h) {
  const int32_t code = d.head.code;
  const double yh = d.head.yh, th = d.head.th, r = d.head.r;
  d.A[0] = d.A[1] = d.B[0] = d.B[1] = d.C[0] = d.C[1] = 0.0;
  d.A[3] = d.B[3] = 0.0;
  d.C[3] = yh;
  d.A[2] = 0.0;
  if (code == 1) {
    d.B[2] = -1.0;
    d.C[2] = 2.0 * yh;
  } else if (code == 2) {
    d.B[2] = 1.0;
    d.C[2] = 2.0 * h * th;
  } else {
    const double EI4 = d.EI[3];
    d.B[2] = (h * r - 2.0 * EI4) / (2.0 * EI4 + h * r);
    d.C[2] = (2.0 * th * r * h * h + 4.0 * yh * EI4) / (2.0 * EI4 + h * r);
  }
}

Closure llp_iterate(const LlpPile& pile, double P, bool movement, LlpWorkspace& ws,
                    int32_t& status, int32_t& IPILER, LlpWarning& noclose, SoilWarnings& warn) {
  const bool both = !pile.plane;
  const int32_t inc = pile.inc, n = inc + 4;
  const double h = SECTAB.HINC(pile.s);
  LlpDirection& d1 = ws.d1;
  LlpDirection& d2 = ws.d2;
  const int32_t maxitp = CURCTL.CTL.MAXITP;
  const double tol = CURCTL.CTL.TOLPIL;
  for (int32_t it = 1; it <= maxitp; ++it) {
    if (pile.nonlinear_ei && CURCTL.CTL.IEIPRV == 1) {
      rigidities(pile, P, ws, d1.EI, d2.EI);
    }
    // The head rows of a rotational spring with the head rigidity of this
    // solution.
    if (pile.nonlinear_ei) {
      head_rows(d1, h);
      if (both) head_rows(d2, h);
    }
    if (both) {
      llp_solve_directions(d1, d2, ws.k, ws.Q, n, h);
    } else {
      llp_solve_direction(d1, ws.k, ws.Q, n, h);
    }
    if (pile.nonlinear_ei && CURCTL.CTL.IEIPRV == 0) {
      rigidities(pile, P, ws, d1.EInext, d2.EInext);
    }
    if (it > 1 && closed(d1, n, tol) && (!both || closed(d2, n, tol))) return Closure::closed;
    if (it == maxitp) break;

    if (!update_moduli(pile, movement, ws, status, IPILER, warn)) return Closure::failed;
    // Soil-movement load, with the moduli of the last deflections.
    if (movement) {
      for (int32_t i = 1; i <= inc + 1; ++i) {
        d1.W[i + 2] = ws.k[i + 2] * d1.s[i - 1] + d1.q[i + 2];
        if (both) d2.W[i + 2] = ws.k[i + 2] * d2.s[i - 1] + d2.q[i + 2];
      }
    }
    if (pile.nonlinear_ei) {
      for (int32_t j = 4; j <= n + 1; ++j) {
        d1.EI[j - 1] = d1.EInext[j - 1];
        if (both) d2.EI[j - 1] = d2.EInext[j - 1];
      }
    }
  }
  noclose.pending = true;
  noclose.iterations = maxitp;
  noclose.pile = pile.p;
  IPILER = 1;
  return Closure::open;
}

double direction_results(LlpDirection& d, const SlotValues& k, const SlotValues& Q, int32_t n,
                         double h) {
  auto y = [&](int32_t j) { return d.y[j - 1]; };
  for (int32_t j = 4; j <= n + 1; ++j) {
    d.S[j - 1] = (y(j + 1) - y(j - 1)) / (2.0 * h);
    d.M[j - 1] = -d.EI[j - 1] * (y(j - 1) - 2.0 * y(j) + y(j + 1)) / (h * h);
  }
  // A head on a rotational spring carries the spring's moment. The
  // curvature there is the second difference of deflections that may be a
  // million times larger, so its rounding would swamp the moment of a soft
  // spring and of a small change of the head's rotation; the spring's law,
  // which the head row imposes, gives the same moment with the rounding of
  // the slope times the spring instead. Of the two, the smaller rounding:
  // the spring's law where the spring is softer than the pile over a node
  // spacing, EI / h.
  if (d.head.code != 1 && d.head.code != 2 && d.head.r * h < d.EI[3])
    d.M[3] = -d.head.r * (d.head.th + d.S[3]);
  d.M[n + 1] = 0.0;
  d.V[3] = Q[3] * d.S[3] - (d.M[4] - d.M[3]) / h;
  for (int32_t j = 5; j <= n; ++j) {
    d.V[j - 1] = Q[j - 1] * d.S[j - 1] - (d.M[j] - d.M[j - 2]) / (2.0 * h);
  }
  double sum = 0.0;
  for (int32_t j = 4; j <= n; ++j) {
    d.P[j - 1] = k[j - 1] * y(j);
    const double w = (j == 4 || j == n) ? 0.5 : 1.0;
    sum += w * (d.P[j - 1] - d.W[j - 1]);
  }
  return h * sum;
}

void moving_soil_reactions(LlpDirection& d, const SlotValues& k, int32_t n) {
  for (int32_t j = 4; j <= n; ++j) d.P[j - 1] = k[j - 1] * (d.y[j - 1] - d.s[j - 4]);
}


namespace {

// Solves the directions ds[0 .. N - 1] that share one matrix: the rigidities
// and head rows of ds[0], the moduli k and the axial forces Q. Each keeps its
// own loads and head values (C of its head rows). The pivots and the
// coefficients A, B are formed once, in ds[0]; every direction's C and y are
// formed from them with the operations of a solve on its own, and its
// chains run side by side.
template <int N>
void solve_shared(LlpDirection* const (&ds)[N], const SlotValues& k, const SlotValues& Q,
                  int32_t n, double h) {
  // Slot j at index j - 1 throughout.
  LlpDirection& d0 = *ds[0];
  auto& A = d0.A;
  auto& B = d0.B;
  const auto& R = d0.EI;
  for (LlpDirection* d : ds) {
    for (int32_t j = 4; j <= n; ++j) d->yold[j - 1] = d->y[j - 1];
  }

  const double h2 = h * h;
  const double h4 = h2 * h2;
  // The coefficients of the two slots above m ride in registers from one
  // step to the next (A2, B2, C2 of slot m - 2; A1, B1, C1 of slot m - 1).
  double A2 = A[2], A1 = A[3], B2 = B[2], B1 = B[3];
  double C2[N], C1[N];
  for (int r = 0; r < N; ++r) {
    C2[r] = ds[r]->C[2];
    C1[r] = ds[r]->C[3];
  }
  for (int32_t m = 5; m <= n; ++m) {
    const double Rm1 = R[m - 2], Rm = R[m - 1], Rp1 = R[m];
    const double Qh2 = Q[m - 1] * h2;
    const double a = Rm1;
    const double b = -2.0 * Rm1 - 2.0 * Rm + Qh2;
    const double c = Rm1 + 4.0 * Rm + Rp1 - 2.0 * Qh2 + k[m - 1] * h4;
    const double dd = -2.0 * Rm - 2.0 * Rp1 + Qh2;
    const double e = Rp1;
    const double beta = b + a * A2;
    const double den = c + a * B2 + beta * A1;
    const double D = den == 0.0 ? 0.0 : -1.0 / den;
    const double Am = D * (dd + beta * B1);
    const double Bm = D * e;
    A[m - 1] = Am;
    B[m - 1] = Bm;
    A2 = A1, A1 = Am, B2 = B1, B1 = Bm;
    for (int r = 0; r < N; ++r) {
      const double f = ds[r]->W[m - 1] * h4;
      const double Cm = D * (a * C2[r] + beta * C1[r] - f);
      ds[r]->C[m - 1] = Cm;
      C2[r] = C1[r], C1[r] = Cm;
    }
  }

  // Tip rows: zero moment and zero shear with the axial-load term. A tip
  // without rigidity has no such rows: its fictitious nodes stay at 0.
  for (LlpDirection* d : ds) {
    d->y[n] = 0.0;
    d->y[n + 1] = 0.0;
  }
  const double Rn = R[n - 1];
  if (Rn != 0.0) {
    const double t = (Q[n - 1] * h2 - 2.0 * Rn) / Rn;
    const double g = A[n - 2] - 2.0;
    const double pi = A[n - 3] + t;
    const double lam = pi * A[n - 2] + B[n - 3];
    const double a11 = B[n - 2] + 1.0 + g * A[n - 1];
    const double a12 = g * B[n - 1];
    const double a21 = t - pi * B[n - 2] - lam * A[n - 1];
    const double a22 = 1.0 - lam * B[n - 1];
    const double det = a11 * a22 - a12 * a21;
    if (det != 0.0) {
      for (LlpDirection* d : ds) {
        const auto& C = d->C;
        const double r1 = -(g * C[n - 1] + C[n - 2]);
        const double r2 = lam * C[n - 1] + pi * C[n - 2] + C[n - 3];
        d->y[n] = (r1 * a22 - a12 * r2) / det;
        d->y[n + 1] = (a11 * r2 - a21 * r1) / det;
      }
    }
  }
  // Back from the tip, y of slots m + 1 and m + 2 in registers.
  double y1[N], y2[N];
  for (int r = 0; r < N; ++r) {
    ds[r]->y[n + 2] = 0.0;
    y1[r] = ds[r]->y[n];
    y2[r] = ds[r]->y[n + 1];
  }
  for (int32_t m = n; m >= 1; --m) {
    for (int r = 0; r < N; ++r) {
      const double v = A[m - 1] * y1[r] + B[m - 1] * y2[r] + ds[r]->C[m - 1];
      ds[r]->y[m - 1] = v;
      y2[r] = y1[r], y1[r] = v;
    }
  }
}

// True when the second direction's matrix is the first one's: the same
// rigidities, bit for bit, over the slots the recurrence reads, and the same
// head rows.
bool same_matrix(const LlpDirection& d1, const LlpDirection& d2, int32_t n) {
  const std::size_t bytes = std::size_t(n - 2) * sizeof(double);  // slots 4 .. n + 1
  return std::memcmp(&d1.EI[3], &d2.EI[3], bytes) == 0 &&
         std::memcmp(&d1.A[0], &d2.A[0], 4 * sizeof(double)) == 0 &&
         std::memcmp(&d1.B[0], &d2.B[0], 4 * sizeof(double)) == 0;
}

}  // namespace

void llp_solve_direction(LlpDirection& d, const SlotValues& k, const SlotValues& Q, int32_t n,
                         double h) {
  LlpDirection* const ds[1] = {&d};
  solve_shared(ds, k, Q, n, h);
}

void llp_solve_directions(LlpDirection& d1, LlpDirection& d2, const SlotValues& k,
                          const SlotValues& Q, int32_t n, double h) {
  if (same_matrix(d1, d2, n)) {
    LlpDirection* const ds[2] = {&d1, &d2};
    solve_shared(ds, k, Q, n, h);
    return;
  }
  llp_solve_direction(d1, k, Q, n, h);
  llp_solve_direction(d2, k, Q, n, h);
}

void LLP(const LlpInput& in, LlpHeadForces& head, int32_t& status, LlpWorkspace& ws,
         int32_t& IPILER, LlpWarning& noclose, SoilWarnings& warn) {
  // Head results are defined on every return.
  head = LlpHeadForces{};
  const LlpPile pile = llp_pile(in.p, false);
  if (pile.inc == 0) return;
  const int32_t p = pile.p, s = pile.s, n = pile.inc + 4;
  const double h = SECTAB.HINC(s);
  LlpDirection& d1 = ws.d1;
  LlpDirection& d2 = ws.d2;

  const bool movement = llp_set_up(pile, in.AXU, in.AXN, in.P, ws);
  initial_moduli(pile, movement, ws, IPILER, warn);

  // Head rows with the head rigidity of the set-up; the iterations renew
  // them as the rigidities change.
  d1.head = {PILTAB.IHCON(p), in.yh1, in.th1, PILTAB.HSPRZ(p)};
  d2.head = {PILTAB.IHCONY(p), in.yh2, in.th2, PILTAB.HSPRY(p)};
  head_rows(d1, h);
  head_rows(d2, h);

  if (llp_iterate(pile, in.P, movement, ws, status, IPILER, noclose, warn) != Closure::closed) {
    return;
  }

  const double Vh1 = direction_results(d1, ws.k, ws.Q, n, h);
  const double Vh2 = direction_results(d2, ws.k, ws.Q, n, h);
  head.V1 = Vh1;
  head.V2 = Vh2;
  head.M1 = d1.M[3];
  head.M2 = d2.M[3];

  const int32_t pass = RUNCTL.IPRINT;
  if (pass == 0) return;
  if (pass == 2) {
    if (CURCTL.ILINSP == 0) equivalent_stiffness_pass(pile, in.P, in.T, *in.u, ws, n, h);
    return;
  }
  // The stresses and capacity ratios are stored with the results only.
  stresses_and_ratios(p, s, ws, n);
  results_pass(in, head, movement, ws, n);
}

void write_llp_warning(LlpWarning& noclose, int32_t IMODE, int32_t IINCPT) {
  if (!noclose.pending) return;
  if (!(IMODE > 0 || IINCPT > 0)) {
    write_formatted(unit::RESULTS, FMT_NO_CLOSURE, noclose.iterations, noclose.pile);
  }
  write_formatted(unit::RUNTIME, FMT_NO_CLOSURE, noclose.iterations, noclose.pile);
  noclose = LlpWarning{};
}

}  // namespace korva
