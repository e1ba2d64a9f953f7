// User-defined p-y curves: the secant modulus at a node interpolated first
// along the two user curves whose depths bracket the node, at the node's
// deflection, then between the two curves by depth. PYUSRP serves a whole
// pile that names a user curve set; PYUSER is the criterion of a soil layer
// of code 5 that takes its curves from the pile's set.
#include <cmath>
#include <cstdlib>

#include "soil/py_skeleton.h"

namespace korva {

namespace {

const double CAP_LEVEL = double(0.99f);  // the cap pass evaluates at 0.99 XOFF


// The user curve set of a pile, with the counts held within the table.
struct UserSet {
  int32_t s = 0;       // 0: the pile has no usable set
  int32_t ncurve = 0;

  explicit UserSet(int32_t pile) {
    const int32_t set = std::abs(PILTAB.IPYSET(pile));
    if (set < 1 || set > MXPYST || set > PYUSR.NPYUSR) return;
    s = set;
    ncurve = std::clamp(PYUSR.PUNCRV(s), int32_t(0), int32_t(MXPYCV));
  }
  double depth(int32_t j) const { return PYUSR.PUXCRV(s, j); }

  // Resistance of curve i at deflection y: linear between its points, the
  // first segment extended below the first point, flat beyond the last.
  double p(int32_t i, double y) const {
    const int32_t n = std::clamp(PYUSR.PUNPT(s, i), int32_t(0), int32_t(MXPYPT));
    if (n < 1) return 0.0;
    if (n == 1) return PYUSR.PUP(s, i, 1);
    int32_t k = 2;
    while (k <= n && PYUSR.PUY(s, i, k) < y) ++k;
    if (k > n) return PYUSR.PUP(s, i, n);
    const double yk = PYUSR.PUY(s, i, k), yk1 = PYUSR.PUY(s, i, k - 1);
    const double pk = PYUSR.PUP(s, i, k), pk1 = PYUSR.PUP(s, i, k - 1);
    if (yk == y || yk == yk1) return pk;
    return pk - (pk - pk1) * (yk - y) / (yk - yk1);
  }
  double last_p(int32_t i) const {
    const int32_t n = std::clamp(PYUSR.PUNPT(s, i), int32_t(0), int32_t(MXPYPT));
    return n < 1 ? 0.0 : PYUSR.PUP(s, i, n);
  }
};

// The pair of curves that brackets position x: jl and j, with the depth
// weight w = dd / dj of the lower curve (0 when one curve serves alone).
struct Bracket {
  int32_t jl = 0, j = 0;
  double w = 0.0;
};

// Moves j on from where the previous node left it; false when the curves
// end above x (or the pile has none).
bool find_curves(const UserSet& u, double x, int32_t& j, Bracket& b) {
  if (u.ncurve < 1) return false;
  if (u.ncurve == 1) {  // one curve: it serves alone, down to its depth
    if (u.depth(1) < x) return false;
    b = {1, 1, 0.0};
    return true;
  }
  while (u.depth(j) < x) {
    if (++j > u.ncurve) return false;
  }
  b.j = j;
  b.jl = u.depth(j) == x ? j : j - 1;
  const double dj = u.depth(j) - u.depth(b.jl);
  b.w = (b.jl < j && dj != 0.0) ? (u.depth(j) - x) / dj : 0.0;
  if (dj == 0.0) b.jl = j;
  return true;
}

double by_depth(const Bracket& b, double vj, double vjl) { return vj - (vj - vjl) * b.w; }

// Curves that end above a node: the pile's message, written by the caller
// after the loop over the piles.
void warn_short_curves(int32_t pile, SoilWarnings& warn) {
  SoilWarning w{SoilWarningKind::USER_CURVES_SHORT};
  w.pile = pile;
  warn.pending.push_back(w);
}

// One node: the modulus, the resistance of the deeper curve and, for the cap
// pass, the interpolated resistance.
struct UserPoint {
  double es = 0.0, pj = 0.0, p = 0.0, pu = 0.0;
};

UserPoint evaluate(const UserSet& u, const Bracket& b, double y, double pfac, double yfac,
                   bool depth_factors, double pfd, double yfd) {
  UserPoint r;
  const double pj = u.p(b.j, y);
  const double pjl = b.jl == b.j ? pj : u.p(b.jl, y);
  double esj = pfac * pj / (y * yfac), esjl = pfac * pjl / (y * yfac);
  if (depth_factors) {
    esj = esj * pfd / yfd;
    esjl = esjl * pfd / yfd;
  }
  r.es = by_depth(b, esj, esjl);
  r.pj = pj;
  r.p = by_depth(b, pj, pjl);
  r.pu = by_depth(b, u.last_p(b.j), u.last_p(b.jl));
  return r;
}

}  // namespace

void PYUSER(PyPile& a, int32_t L, int32_t& IPILER) {
  const RUNCTL_T& R = RUNCTL;
  const int32_t IPILE = a.IPILE, IPSET = a.IPSET;
  if (R.IPYPRT == 0 || R.IPYPRT == 1) PYLAY.GRNDX(IPILE) = PILTAB.GROUND(IPILE) + PILTAB.XOFF(IPILE);
  const UserSet u(IPILE);
  const double xoff = PILTAB.XOFF(IPILE);
  const double pfac = PILTAB.PFAC(a.IPFROW);
  const double yfac = PILTAB.YFAC(a.IPFROW);
  const bool depth_factors = R.IDEPRF == 1 && PILTAB.IRFSET(IPILE) > 0;
  const bool movement = SMOVPRF.NSMJ2 > 0 || PILTAB.NSMPT(IPILE) > 0;
  const int32_t inc = SECTAB.INC(IPSET);
  const double h = inc > 0 ? SECTAB.LEN(IPSET) / inc : 0.0;
  const int32_t first = std::max(NODTAB.NDLAYF(IPILE, L), int32_t(1));
  const int32_t last = std::min({NODTAB.NDLAYL(IPILE, L), SECTAB.INC(IPSET) + 1,
                                 int32_t(MXNODE)});

  int32_t j = 2;
  for (int32_t pass = R.ICAPOP > 0 ? 1 : 2; pass <= 2; ++pass) {
    double sum = 0.0;
    for (int32_t i = first; i <= last; ++i) {
      if (pass == 1 && i > 1) break;
      if (i == first) sum = 0.0;
      if (!a.holds(i)) continue;
      const std::size_t e = std::size_t(i - 1);
      const bool cap = pass == 1 && equivalent_lateral_load(R.ICAPOP);
      const double dnode = NODTAB.DNODE(IPILE, i);
      const double x = cap ? CAP_LEVEL * xoff : dnode;
      double pfd = 1.0, yfd = 1.0;
      if (depth_factors) {
        int32_t irf = 0;
        PYFDEP(IPILE, irf, dnode, pfd, yfd);
      }
      const double ys = movement ? std::sqrt(a.SMN1[e] * a.SMN1[e] + a.SMN2[e] * a.SMN2[e]) : 0.0;
      const bool relative = R.IPYPRT == 0 && movement;
      const RelativeDeflection rel = relative ? a.relative(e) : RelativeDeflection{};
      double y = relative ? rel.size : std::fabs(a.YN[e]);
      y = std::max(y, MODCOM.DEFMIN);

      Bracket b;
      if (!find_curves(u, x, j, b)) {
        PYLAY.LAYRES(IPILE, L) = sum;
        warn_short_curves(IPILE, a.warn);
        IPILER = 5;
        return;
      }
      const UserPoint r = evaluate(u, b, y, pfac, yfac, depth_factors, pfd, yfd);
      sum += r.pu * h;
      PYLAY.LAYRES(IPILE, L) = sum;
      if (cap) PYLAY.PUCAP(IPILE) = r.p;
      a.ESN[e] = r.es;
      if (relative) a.ESMN[e] = r.es * ys;
      a.PN[e] = (relative ? rel.ahead : a.YN[e] > ys) ? -r.pj * pfac : r.pj * pfac;
    }
  }
}

void PYUSRP(PyPile& pile, double CAPDEF, int32_t& IPILER) {
  const int32_t IPILE = pile.IPILE;
  const RUNCTL_T& R = RUNCTL;
  if (R.IPYPRT == 0 || R.IPYPRT == 1) PYLAY.GRNDX(IPILE) = PILTAB.GROUND(IPILE) + PILTAB.XOFF(IPILE);
  const UserSet u(IPILE);
  const double xoff = PILTAB.XOFF(IPILE);
  const double pfac = PILTAB.PFAC(IPILE);
  const double yfac = PILTAB.YFAC(IPILE);
  const bool depth_factors = R.IDEPRF == 1 && PILTAB.IRFSET(IPILE) > 0;
  const bool movement = SMOVPRF.NSMJ2 > 0 || PILTAB.NSMPT(IPILE) > 0;
  const int32_t set = PILTAB.IPROP(IPILE);
  const int32_t inc = std::min(SECTAB.INC(set), int32_t(MXNODE) - 1);
  const double h = inc > 0 ? SECTAB.LEN(set) / SECTAB.INC(set) : 0.0;

  int32_t j = 2;
  for (int32_t pass = R.ICAPOP > 0 ? 1 : 2; pass <= 2; ++pass) {
    const int32_t last_slot = pass == 1 ? 5 : inc + 4;
    for (int32_t slot = 4; slot <= last_slot; ++slot) {
      const int32_t n = slot - 3;  // the node
      const std::size_t e = std::size_t(n - 1);
      if (!pile.holds(n)) break;
      const bool cap = pass == 1 && equivalent_lateral_load(R.ICAPOP);
      const double below_head = (slot - 4) * h;
      double x = xoff + below_head;
      if (x < 0.0) {
        pile.ESN[e] = 0.0;
        continue;
      }
      double pfd = 1.0, yfd = 1.0;
      if (depth_factors) {
        int32_t irf = 0;
        PYFDEP(IPILE, irf, below_head, pfd, yfd);
      }
      const double ys = movement ? std::sqrt(pile.SMN1[e] * pile.SMN1[e] + pile.SMN2[e] * pile.SMN2[e]) : 0.0;
      const RelativeDeflection rel = movement ? pile.relative(e) : RelativeDeflection{};
      double y = movement ? rel.size : std::fabs(pile.YN[e]);
      if (cap) {
        x = CAP_LEVEL * xoff;
        y = CAPDEF;
      }
      // Also the cap pass, before the cap has moved: no division by zero.
      y = std::max(y, MODCOM.DEFMIN);

      Bracket b;
      if (!find_curves(u, x, j, b)) {
        warn_short_curves(IPILE, pile.warn);
        IPILER = 5;
        return;
      }
      const UserPoint r = evaluate(u, b, y, pfac, yfac, depth_factors, pfd, yfd);
      if (cap) PYLAY.PUCAP(IPILE) = r.p;
      pile.ESN[e] = r.es;
      if (R.IPYPRT == 0 && movement) pile.ESMN[e] = r.es * ys;
      double pn = (movement ? rel.ahead : pile.YN[e] > ys) ? -r.pj * pfac : r.pj * pfac;
      if (depth_factors) pn *= pfd;
      pile.PN[e] = pn;
    }
  }
}

// The user curves as the criterion of a layer of code 5. PYGEN hands its
// criteria no pile error word: a curve set that ends above a node leaves its
// message with the pile's warnings and the remaining nodes of the layer with
// the caller's values, and the error word stays with this call.
void user_curves_criterion(PyPile& pile, int32_t L, int32_t&) {
  int32_t pile_error = 0;
  PYUSER(pile, L, pile_error);
}

}  // namespace korva
