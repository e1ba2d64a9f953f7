// The pile-cap passive-resistance element: the embedded depth of the cap as
// one more, very stiff member in pile-table row NPILE + 1. It is a vertical
// column of N + 1 nodes from the top of the cap down through its thickness
// L, as wide as the cap; it moves rigidly with the cap, and every node
// carries a lateral p-y spring from the soil profile for the node's
// movement. The solvers add its force on the cap (and in three dimensions
// its tangent) to the terms of the piles.
//
// The element is evaluated on the solver's thread, outside the parallel
// loops over the piles, so its node rows, its p-y rows and the cap-spring
// flag of the p-y criteria are written while no pile analysis runs; its
// soil warnings and its fatal node message are written as they arise.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "common/capdata.h"
#include "common/envtables.h"
#include "common/inputtables.h"
#include "common/numeric.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/status.h"
#include "pile/nodes.h"
#include "pile/pilef.h"
#include "pile/ptrans.h"
#include "soil/py.h"
#include "soil/soil.h"
#include "solver/capelements.h"
#include "solver/group.h"

namespace korva {

namespace {

// The element's row, its number of increments N and its node spacing h.
// A row beyond the node tables or an increment count outside 1 .. MXINC
// cannot be divided into nodes: the run ends with a clear message.
struct Geometry {
  int32_t e = 0;
  int32_t n = 0;
  double h = 0.0;
};

bool element_geometry(Geometry& g, int32_t& status) {
  g.e = RUNCTL.NPILE + 1;
  g.n = CAPPAS.NPASIN;
  if (g.e < 1 || g.e > MXPILE) {
    if (status == 0) {
      status = status::TOO_MANY;
      add_error_detail("PILE-CAP PASSIVE-RESISTANCE ELEMENT: THE PILES FILL THE NODE TABLES (" +
                       std::to_string(RUNCTL.NPILE) + " PILES, AT MOST " +
                       std::to_string(MXPILE - 1) + " WITH THE ELEMENT)");
    }
    return false;
  }
  if (g.n < 1 || g.n > MXINC) {
    if (status == 0) {
      status = status::BAD_CONTROL;
      add_error_detail("PASSIVE-RESISTANCE RECORD, NUMBER OF INCREMENTS = " +
                       std::to_string(g.n) + ", EXPECTED 1 TO " + std::to_string(MXINC));
    }
    return false;
  }
  g.h = CAPELM.ELLEN / g.n;
  return true;
}

// The start of every force evaluation: the force F (n terms) zeroed and the
// element's row e; false, with the geometry's message, when the piles leave
// the element no row in the node tables.
bool element_row(double* F, int n, int32_t& e, int32_t& status) {
  for (int i = 0; i < n; ++i) F[i] = 0.0;
  e = RUNCTL.NPILE + 1;
  if (e >= 1 && e <= MXPILE) return true;
  Geometry g;
  element_geometry(g, status);
  return false;
}

// The transformations of the element in three dimensions: cap origin to
// element head (T, transposed Tt) and structure to element axes (R, Rt).
struct Transforms {
  double T[36], Tt[36], R[36], Rt[36];
};

bool element_row_3d(double F[6], int32_t& e, Transforms& t, int32_t& status) {
  if (!element_row(F, 6, e, status)) return false;
  PTRANS(e, t.T, t.Tt, t.R, t.Rt);
  return true;
}

// The property set of the element: the set after the input's sets.
int32_t element_set() { return std::clamp(PILPRP.NPPROP, 0, MXPPRP) + 1; }

// Weight of node j (1 .. n + 1) in the integration along the element, and
// its lever from the head: the centroid of the node's share of the length.
double node_weight(int32_t j, int32_t n, double h) { return (j == 1 || j == n + 1) ? h / 2 : h; }
double node_lever(int32_t j, int32_t n, double h) {
  if (j == 1) return h / 4;
  if (j == n + 1) return n * h - h / 4;
  return (j - 1) * h;
}

// Secant moduli k of the element's springs for the node movements s (3D:
// the resultant of the two lateral movements; 2D: the signed movement).
// Returns false when the p-y generation failed (its code in status).
bool element_springs(const Geometry& g, PELWRK_T& w, int32_t& status) {
  const int32_t nodes = g.n + 1;
  PYWHL.IPYCAP = 1;
  if (CURCTL.ILINSP == 1) {
    // The linear springs read back from the equivalent stiffness file.
    for (int32_t j = 1; j <= nodes; ++j) w.k[std::size_t(j - 1)] = EQSTIF.EQKNOD(g.e, j);
  } else {
    std::fill(w.k.begin(), w.k.end(), 0.0);
    std::fill(w.zero.begin(), w.zero.end(), 0.0);
    int32_t st = 0;
    PyPile py{element_set(), g.e, g.e, w.s, w.k, w.zero, w.zero, w.esm, w.pn, w.warn};
    PYGEN(py, st);
    if (!w.warn.pending.empty()) write_soil_warnings(w.warn);
    if (st != 0) {
      PYWHL.IPYCAP = 0;
      if (status == 0) status = st;
      return false;
    }
  }
  PYWHL.IPYCAP = 0;
  return true;
}

}  // namespace

void PELNODE(int32_t& status) {
  Geometry g;
  if (!element_geometry(g, status)) return;
  NODTAB_T& T = NODTAB;
  const SOILPRF_T& S = SOILPRF;
  const int32_t e = g.e, nodes = g.n + 1;
  const int32_t nlayer = std::clamp(S.NLAYER, 0, MXLAYS);

  T.DNODE(e, 1) = PILTAB.XHEAD(e);

  // Springs from user p-y curves: the nodes only, no layer holds them.
  if (RUNCTL.IUSRPY == 1) {
    for (int32_t j = 2; j <= nodes; ++j) T.DNODE(e, j) = T.DNODE(e, j - 1) + g.h;
    for (int32_t L = 1; L <= nlayer; ++L) {
      T.NDLAYF(e, L) = 0;
      T.NDLAYL(e, L) = 0;
    }
    return;
  }

  // F(L) the first node of layer L (L = 1 .. nlayer + 1), P(L) the last.
  int32_t F[MXLAYS + 2] = {};
  int32_t P[MXLAYS + 1] = {};
  auto top = [&](int32_t L) { return L <= nlayer ? S.LAYTOP(L) : S.LAYBOT(nlayer); };
  int32_t L = 1;
  for (int32_t j = 1; j <= nodes; ++j) {
    if (j >= 2) {
      T.DNODE(e, j) = T.DNODE(e, j - 1) + g.h;
      // The element is as stiff as the cap: no tolerance below the profile.
      if (nlayer < 1 || T.DNODE(e, j) > S.LAYBOT(nlayer)) {
        NodeFailure failure{true, CAPELM.ELLEN};
        write_node_failure(failure);
        if (status == 0) status = status::NODE_BELOW_PROFILE;
        return;
      }
    }
    // A node at or below the top of a layer starts it; a node below several
    // layer tops starts the deepest of them (the ones passed over hold no
    // node).
    while (L <= nlayer && T.DNODE(e, j) >= top(L)) {
      F[L] = j;
      ++L;
    }
  }
  F[L] = nodes;

  for (int32_t k = 1; k <= nlayer; ++k) {
    if (T.DNODE(e, nodes) <= S.LAYBOT(k)) {
      P[k] = nodes;
      if (F[k + 1] == nodes) F[k + 1] = 0;
    } else {
      P[k] = F[k + 1] - 1;
    }
  }
  if (nlayer >= 1) P[nlayer] = nodes;
  for (int32_t k = nlayer; k >= 2; --k) {
    if (P[k] == P[k - 1] && F[k] == 0) P[k] = 0;
  }
  // A layer passed over between two nodes holds none of them.
  for (int32_t k = 1; k <= nlayer; ++k) {
    if (F[k] < 1 || P[k] < F[k]) F[k] = P[k] = 0;
  }
  for (int32_t k = 1; k <= nlayer; ++k) {
    T.NDLAYF(e, k) = F[k];
    T.NDLAYL(e, k) = P[k];
  }
}

void PELNODE2D(int32_t& status) { PELNODE(status); }

void PELSOIL(double y0, double r1, double z0, double r2, double& o1, double& o2, double& o3,
             double& o4, int32_t& status) {
  o1 = o2 = o3 = o4 = 0.0;
  Geometry g;
  if (!element_geometry(g, status)) return;
  PELWRK_T& w = PELWRK;
  const int32_t n = g.n, nodes = g.n + 1;
  const double h = g.h;
  // The element turns rigidly about its head.
  for (int32_t j = 1; j <= nodes; ++j) {
    const std::size_t i = std::size_t(j - 1);
    w.y[i] = y0 + (j - 1) * h * r1;
    w.z[i] = z0 - (j - 1) * h * r2;
    w.s[i] = std::sqrt(w.y[i] * w.y[i] + w.z[i] * w.z[i]);
  }
  if (!element_springs(g, w, status)) return;

  double Vy = 0.0, Vz = 0.0, Sy = 0.0, Sz = 0.0;
  for (int32_t j = 1; j <= nodes; ++j) {
    const std::size_t i = std::size_t(j - 1);
    const double wt = node_weight(j, n, h), c = node_lever(j, n, h);
    const double py = w.k[i] * w.y[i], pz = w.k[i] * w.z[i];
    Vy += py * wt;
    Vz += pz * wt;
    Sy += py * wt * c;
    Sz += pz * wt * c;
  }
  o1 = -Vy;
  o2 = -Vz;
  o3 = -Sy;
  o4 = Sz;
}

void PELSOIL2D(double y0, double r, double& V, double& M, int32_t& status) {
  V = M = 0.0;
  Geometry g;
  if (!element_geometry(g, status)) return;
  PELWRK_T& w = PELWRK;
  const int32_t n = g.n, nodes = g.n + 1;
  const double h = g.h;
  for (int32_t j = 1; j <= nodes; ++j) {
    const std::size_t i = std::size_t(j - 1);
    w.y[i] = y0 + (j - 1) * h * r;
    w.s[i] = w.y[i];
  }
  if (!element_springs(g, w, status)) return;

  double Vs = 0.0, Ms = 0.0;
  for (int32_t j = 1; j <= nodes; ++j) {
    const std::size_t i = std::size_t(j - 1);
    const double p = w.k[i] * w.y[i];
    const double wt = node_weight(j, n, h);
    Vs += p * wt;
    Ms += p * wt * node_lever(j, n, h);
  }
  V = -Vs;
  M = -Ms;
}

void PELFOR(double F[6], const double u[6], int32_t& status) {
  int32_t e = 0;
  Transforms t;
  if (!element_row_3d(F, e, t, status)) return;
  double v[6];
  AMUL6(v, t.Rt, u);  // head displacement in element axes
  PELNODE(status);
  double o1 = 0.0, o2 = 0.0, o3 = 0.0, o4 = 0.0;
  if (status == 0) PELSOIL(v[1], v[5], v[2], v[4], o1, o2, o3, o4, status);
  if (status != 0) return;
  // No axial force and no torque.
  const double pn = PILTAB.PNUM(e);
  const double g[6] = {0.0, pn * o1, pn * o2, 0.0, pn * o4, pn * o3};
  AMUL6(F, t.R, g);
}

void PELSUM(CapVector& F, const CapVector& U, int32_t& status) {
  int32_t e = 0;
  Transforms t;
  if (!element_row_3d(F.data(), e, t, status)) return;
  double u[6], f[6];
  AMUL6(u, t.Tt, U.data());  // displacement of the element head
  PELFOR(f, u, status);
  if (status != 0) return;
  AMUL6(F.data(), t.T, f);  // the head force moved to the origin, with its moments
}

void PELSUM2D(PlaneVector& F, const PlaneVector& U, int32_t& status) {
  int32_t e = 0;
  if (!element_row(F.data(), 3, e, status)) return;
  double T[9];
  pile_transform_2d(e, T);
  const PileHeadPlaneVector u = head_displacement_2d(T, U);
  PELNODE2D(status);
  double V = 0.0, M = 0.0;
  if (status == 0) PELSOIL2D(u[1], u[2], V, M, status);
  if (status != 0) return;
  const double pn = PILTAB.PNUM(e);
  // The element head's force moved to the origin: F += T g.
  const PlaneVector f = at_origin_2d(T, {{0.0, pn * V, pn * M}});
  for (int i = 0; i < 3; ++i) F[i] += f[i];
}

void element_jacobian(double K[36], CapVector& U, const CapVector& V, int32_t iter, int32_t flag,
                      int32_t& status, ElementForceFn element) {
  double bt = 0.0, br = 0.0;
  difference_steps(V, iter, flag, bt, br);
  const double b[6] = {bt, bt, bt, br, br, br};
  const std::array<double, 6> U0{U[0], U[1], U[2], U[3], U[4], U[5]};

  // Only the element's own force is evaluated at the perturbed states: the
  // element reads nothing of the piles, so the group force of the piles at
  // those states would not change the tangent.
  CapVector Fplus[6], Fminus[6];
  for (int sign = 0; sign < 2; ++sign) {
    for (int k = 0; k < 6; ++k) {
      U[k] = sign == 0 ? U0[std::size_t(k)] + b[k] : U0[std::size_t(k)] - b[k];
      element(sign == 0 ? Fplus[k] : Fminus[k], U, status);
      U[k] = U0[std::size_t(k)];
    }
  }
  for (int k = 0; k < 6; ++k) {
    for (int i = 0; i < 6; ++i) K[6 * k + i] = (Fplus[k][i] - Fminus[k][i]) / (2.0 * b[k]);
  }
  for (int i = 0; i < 6; ++i) U[i] = U0[std::size_t(i)];
}

void PELJAC(double K[36], CapVector& U, const CapVector& V, int32_t iter, int32_t flag,
            int32_t& status) {
  element_jacobian(K, U, V, iter, flag, status, PELSUM);
}

}  // namespace korva
