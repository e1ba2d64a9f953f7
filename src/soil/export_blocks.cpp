// The section block and the p-y block of one pile in the curve export file.
// Values are in the internal units of the run.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/constants.h"
#include "common/exportfile.h"
#include "common/inputtables.h"
#include "common/numeric.h"
#include "common/pywhole.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/sections.h"
#include "common/status.h"
#include "common/text.h"
#include "common/unitconv.h"
#include "soil/py.h"
#include "soil/pycurves.h"

namespace korva {

namespace {

const double BELOW_GROUND = double(1.0e-6f);

// A half-interval curve of the p-y block: n points of deflection and
// resistance.
struct HalfCurve {
  std::array<double, MXEXPD> y{};
  std::array<double, MXEXPD> p{};
};

// The whole curve of node 1 of pile k, kept by the criterion in the curve
// store: n points, zero where no criterion ran.
void node_one_curve(int32_t k, int n, HalfCurve& c, int32_t& STATUS) {
  for (int i = 1; i <= n; ++i) PYWHL.PYSTOY(i) = PYWHL.PYSTOP(i) = 0.0;
  generate_node_one(k, STATUS);
  for (int i = 1; i <= n; ++i) {
    c.y[std::size_t(i - 1)] = PYWHL.PYSTOY(i);
    c.p[std::size_t(i - 1)] = PYWHL.PYSTOP(i);
  }
}

// The exported curve of station j of pile k (at coordinate x, half
// intervals of dx / 2) holds finite numbers only; otherwise the run is
// refused (status 42) with the point, and false is returned. Each half
// curve is finite as the criteria formed it: what leaves the range here is
// the soil resistance over the half intervals, or the sum of two of them.
bool curve_finite(const HalfCurve& c, int n, int32_t k, int32_t j, double x, double dx, int32_t& STATUS) {
  for (int i = 0; i < n; ++i) {
    if (std::isfinite(c.y[std::size_t(i)]) && std::isfinite(c.p[std::size_t(i)])) continue;
    STATUS = status::BAD_VALUE;
    add_error_detail("POINT " + std::to_string(n + i) + " OF THE P-Y CURVE EXPORTED FOR PILE " + std::to_string(k) +
                     " AT STATION " + std::to_string(j) + " (X = " + value_text(UNITFT(x)) + " " +
                     std::string(trim(UNITLB.ULENB2())) + "):");
    add_error_detail("  NO FINITE NUMBER; THE SOIL RESISTANCE OVER THE HALF INTERVALS OF " + value_text(UNITFT(dx / 2.0)) +
                     " " + std::string(trim(UNITLB.ULENB2())) + " WITH THE P-MULTIPLIER " +
                     value_text(PILTAB.PFAC(k)) + " OF THE PILE IS OUT OF RANGE");
    return false;
  }
  return true;
}

}  // namespace

int32_t node_one_layer(double x, int32_t nlayer) {
  for (int L = 1; L <= nlayer; ++L) {
    if (SOILPRF.LAYBOT(L) > x) return L;
  }
  return 0;
}

void move_node_one(int32_t k, double xm, int32_t nlayer) {
  NODTAB_T& N = NODTAB;
  N.DNODE(k, 2) += xm - N.DNODE(k, 1);
  N.DNODE(k, 1) = xm;
  N.XNODE(k, 2) += xm - N.XNODE(k, 1);
  N.XNODE(k, 1) = xm;
  const int32_t s = node_one_layer(xm, nlayer);
  for (int L = 1; L <= nlayer; ++L) N.NDLAYF(k, L) = L == s ? 1 : 0;
  if (s == 0) {
    if (nlayer >= 1) N.NDLAYL(k, nlayer) = 1;
    return;
  }
  for (int L = s; L <= nlayer; ++L) N.NDLAYL(k, L) = 1;
}

void generate_node_one(int32_t k, int32_t& status) {
  const int32_t set = PILTAB.IPROP(k);
  const std::size_t nodes = std::size_t(std::clamp(SECTAB.INC(set) + 1, 2, int32_t(MXNODE)));
  std::vector<double> yn(nodes, 0.0), esn(nodes, 0.0), smn1(nodes, 0.0), smn2(nodes, 0.0),
      esmn(nodes, 0.0), pn(nodes, 0.0);
  SoilWarnings warn;
  PyPile py{set, k, k, yn, esn, smn1, smn2, esmn, pn, warn};
  PYGEN(py, status);
  write_soil_warnings(warn);
}

void SECTPLT(int32_t k, int32_t& /*STATUS*/) {
  const int32_t set = PILTAB.IPROP(k);
  const int32_t nst = CRVSTO.IEXPST;
  const bool three_d = RUNCTL.IANTYP != 2;
  export_integers(k, nst, 0);
  const double L = SECTAB.LEN(set);
  const double dx = L / nst;
  const double x0 = PILTAB.XHEAD(k), y0 = PILTAB.YHEAD(k);
  const double one[1] = {L};
  export_values(one);
  if (three_d) {
    const double a = PILTAB.ALPHA(k), b = PILTAB.BETA(k);
    const double head[3] = {x0, y0, PILTAB.ZHEAD(k)};
    const double e1[3] = {std::sin(b), std::cos(b) * std::cos(a), std::cos(b) * std::sin(a)};
    const double e2[3] = {-std::cos(b), std::sin(b) * std::cos(a), std::sin(b) * std::sin(a)};
    const double e3[3] = {0.0, -std::sin(a), std::cos(a)};
    export_values(head);
    export_values(e1);
    export_values(e2);
    export_values(e3);
  } else {
    const double t = MODCOM.PI * 0.5 - PILTAB.BATTER(k);
    const double head[2] = {x0, y0};
    const double e1[2] = {std::cos(t), std::sin(t)};
    const double e2[2] = {-std::sin(t), std::cos(t)};
    export_values(head);
    export_values(e1);
    export_values(e2);
  }
  double x = x0 + dx / 2.0;
  for (int32_t j = 1; j <= nst; ++j) {
    export_station(j, x);
    const double D = PDIAM(k, set, x), A = PAREA(k, set, x), Iz = PIZ(k, set, x);
    const double E = PEMOD(k, set, x);
    if (three_d) {
      const double v[6] = {D, A, Iz, PIY(k, set, x), E, PGJ(k, set, x)};
      export_values(v);
    } else {
      const double v[4] = {D, A, Iz, E};
      export_values(v);
    }
    x += dx;
  }
}

void PYPLOT(int32_t k, int32_t& STATUS) {
  CRVSTO_T& C = CRVSTO;
  PYWHL_T& W = PYWHL;
  SOILPRF.NLAYER = LAYIN.NLAYIN;
  const int32_t nlayer = std::clamp(SOILPRF.NLAYER, 0, int32_t(MXLAYS));
  W.IPYWHL = 1;
  const int32_t nst = C.IEXPST;
  export_integers(k, nst + 1, 1);

  int n = 17;
  W.NPYPTS = 0;
  if (C.IEXPYL >= 1) {
    W.NPYPTS = C.NEXPYL;
    if (C.NEXPYL != 0) n = C.NEXPYL;
  }
  n = std::clamp(n, 1, int(MXEXPD));
  const double dx = SECTAB.LEN(PILTAB.IPROP(k)) / nst;
  double x = PILTAB.XHEAD(k);
  HalfCurve prev, next, cur, sum;
  W.PYBLW = 0;
  for (int32_t j = 1; j <= nst + 1; ++j) {
    const int32_t blw_prev = W.PYBLW;
    W.PYBLW = 0;
    cur = HalfCurve{};
    prev = next;
    next = HalfCurve{};
    export_station(j, x);
    W.PYZSTO = x;
    double z = x;
    const HalfCurve* out = &prev;
    if (j <= nst) {
      move_node_one(k, x + dx / 2.0, nlayer);
      // Each curve starts clean: a failed lookup ends only its own curve,
      // and the first failure is the one the run reports.
      int32_t curve_status = 0;
      node_one_curve(k, n, cur, curve_status);
      if (STATUS == 0) STATUS = curve_status;
      // A curve beyond the range of numbers ends the block unwritten.
      if (curve_status == status::BAD_VALUE) return;
      for (int i = 0; i < n; ++i) cur.p[std::size_t(i)] *= dx / 2.0;
      next = cur;
      if (blw_prev == 1) {
        add_curves(cur.y.data(), cur.p.data(), prev.y.data(), prev.p.data(), n, sum.y.data(),
                   sum.p.data());
        out = &sum;
      } else {
        out = &cur;
      }
      z = W.PYZSTO;
    }
    const int32_t flag = z >= BELOW_GROUND ? 1 : 0;
    if (flag == 1 && !curve_finite(*out, n, k, j, x, dx, STATUS)) return;
    export_integers(flag, flag == 1 ? 2 * n - 1 : 0, W.PYVIS);
    if (flag == 1) {
      const HalfCurve& c = *out;
      for (int i = 1; i <= n - 1; ++i) {
        export_point(i, -c.y[std::size_t(n - i)], -c.p[std::size_t(n - i)]);
      }
      for (int i = 1; i <= n; ++i) {
        export_point(n - 1 + i, c.y[std::size_t(i - 1)], c.p[std::size_t(i - 1)]);
      }
    }
    x += dx;
  }
}

}  // namespace korva
