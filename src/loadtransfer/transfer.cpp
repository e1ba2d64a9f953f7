// Axial load transfer along a pile: t-z curves at the nodes, the q-w curve
// of the tip, and the integration from the tip up to the head with the
// search for the tip movement that gives the imposed head movement.
#include <cmath>

#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/soiltype.h"
#include "loadtransfer/loadtransfer.h"

namespace korva {

namespace {

// Vertical length of the pile (shortened by the batter when depths are
// adjusted for batter piles).
double vertical_length(int32_t pile, int32_t set) {
  double L = SECTAB.LEN(set);
  if (RUNCTL.IBATAD == 1) L = L * std::cos(PILTAB.BATTER(pile));
  return L;
}

}  // namespace

// Unit skin friction of one curve at movement z: linear between its points,
// the last point's value beyond the last point.
double curve_friction(const TzCurve& c, double z) {
  const int n = c.TZNPT;
  if (n < 1) return 0.0;
  for (int i = 1; i <= n; ++i) {
    if (c.TZZ(i) > z) {
      if (i == 1) return c.TZT(1);
      const double dz = c.TZZ(i) - c.TZZ(i - 1);
      if (dz == 0.0) return c.TZT(i);
      return c.TZT(i - 1) + (z - c.TZZ(i - 1)) * (c.TZT(i) - c.TZT(i - 1)) / dz;
    }
  }
  return c.TZT(n);
}

NodeCurveWalk node_curve_walk(const AxialTransferWork& w, int nc) {
  NodeCurveWalk walk;
  walk.nc = nc;
  walk.k = nc >= 1 ? 1 : nc;
  walk.ordered = nc >= 1;
  for (int i = 2; i <= nc && walk.ordered; ++i) walk.ordered = w.TZ(i - 1).TZDEP <= w.TZ(i).TZDEP;
  return walk;
}

int node_curve(const AxialTransferWork& w, NodeCurveWalk& walk, double x) {
  const int nc = walk.nc;
  int k = walk.k;
  if (walk.ordered) {
    // Coordinates in order: the first curve at or below x is found by a
    // step up or down from the last one found.
    if (w.TZ(k).TZDEP >= x) {
      while (k > 1 && w.TZ(k - 1).TZDEP >= x) --k;
    } else {
      while (k < nc && w.TZ(k).TZDEP < x) ++k;
    }
  } else {
    k = nc;
    for (int i = 1; i <= nc; ++i) {
      if (w.TZ(i).TZDEP >= x) {
        k = i;
        break;
      }
    }
  }
  walk.k = k;
  return k;
}

double node_friction(const AxialTransferWork& w, int k, double z, double x) {
  const TzCurve& ck = w.TZ(k);
  if (ck.TZDEP > x) {
    if (k == 1) return 0.0;
    const TzCurve& cu = w.TZ(k - 1);
    const double tu = curve_friction(cu, z);
    const double tl = curve_friction(ck, z);
    const double dx = ck.TZDEP - cu.TZDEP;
    if (dx == 0.0) return tl;
    return tu + (x - cu.TZDEP) * (tl - tu) / dx;
  }
  return curve_friction(ck, z);
}

double section_list_value(const SectionList& bnd, const SectionList& v, int nsect, double s) {
  const int last = 2 * nsect;
  int m = last;
  for (int i = 2; i <= last; ++i) {
    if (bnd(i) >= s) {
      m = i;
      break;
    }
  }
  const double ds = bnd(m) - bnd(m - 1);
  if (ds == 0.0) return v(m - 1);
  const double r = (s - bnd(m - 1)) / ds;
  return v(m - 1) + r * (v(m) - v(m - 1));
}

namespace {

// Perimeter and axial rigidity at distance s along the axis from the head,
// linear within the section that holds s.
void section_at(const AxialTransferWork& w, int nsect, double s, double& per, double& ae) {
  per = section_list_value(w.SECBND, w.SECPER, nsect, s);
  ae = section_list_value(w.SECBND, w.SECAE, nsect, s);
}

}  // namespace

// Tip force at tip movement wt: linear on the q-w curve, extrapolated from
// its last segment beyond the last point, 0 at or before the origin.
double tip_force(const QwCurve& qw, double wt) {
  int i = NTZPT;
  for (int j = 1; j <= NTZPT; ++j) {
    if (qw.QWW(j) >= wt) {
      i = j;
      break;
    }
  }
  if (i == 1) return 0.0;
  const double dw = qw.QWW(i) - qw.QWW(i - 1);
  if (dw == 0.0) return qw.QWQ(i);
  return qw.QWQ(i - 1) + (wt - qw.QWW(i - 1)) * (qw.QWQ(i) - qw.QWQ(i - 1)) / dw;
}

bool transfer_pass(int32_t pile, int32_t set, const AxialTransferWork& w, double wt, bool negate,
                   AxialNodeList& disp, AxialNodeList& force, double& head) {
  const int32_t inc = SECTAB.INC(set);
  const int32_t nsect = SECTAB.NSECT(set);
  const double h = SECTAB.LEN(set) / double(inc);
  const double hv = vertical_length(pile, set) / double(inc);
  const int nc = inc + 1;
  const double sign = negate ? -1.0 : 1.0;

  double Fb = tip_force(w.QW, wt);
  double Wb = wt;
  double xc = PILTAB.XOFF(pile) + vertical_length(pile, set) - 0.5 * hv;
  double sc = SECTAB.LEN(set) - 0.5 * h;
  NodeCurveWalk walk = node_curve_walk(w, nc);
  for (int seg = inc; seg >= 1; --seg) {
    double ws = Wb;
    double Ft = Fb;
    double Wt = Wb;
    bool settled = false;
    const int k = node_curve(w, walk, xc);
    for (int it = 1; it <= MXAXMID; ++it) {
      const double t = node_friction(w, k, ws, xc);
      double P = 0.0;
      double AE = 0.0;
      section_at(w, nsect, sc, P, AE);
      const double f = t * P * h;
      Ft = Fb + f;
      Wt = Wb + (Fb + 0.5 * f) * h / AE;
      const double wm = Wb + (Fb + (Fb + Ft) / 2.0) * (h / 4.0) / AE;
      if (std::fabs(wm - ws) > double(1.0e-4f)) {
        ws = wm;
        continue;
      }
      settled = true;
      break;
    }
    disp(seg + 4) = sign * Wb;
    force(seg + 4) = sign * Fb;
    if (seg == 1) {
      disp(4) = sign * Wt;
      force(4) = sign * Ft;
    }
    if (!settled) return false;
    Wb = Wt;
    Fb = Ft;
    xc -= hv;
    sc -= h;
  }
  head = Wb;
  return true;
}

void axial_section_lists(int32_t set, AxialTransferWork& w) {
  const SECTAB_T& T = SECTAB;
  w.SECBND(1) = 0.0;
  for (int j = 1; j <= T.NSECT(set); ++j) {
    w.SECBND(2 * j) = T.XBOT(set, j);
    if (2 * j + 1 <= MXSECL) w.SECBND(2 * j + 1) = w.SECBND(2 * j);
    for (int e = 1; e <= 2; ++e) {
      const int m = 2 * j - 2 + e;
      w.SECAE(m) = T.SAREA(set, j, e) * T.SEMOD(set, j, e);
      w.SECPER(m) = T.SPERIM(set, j, e);
      w.SECDIA(m) = T.SDIAM(set, j, e);
    }
  }
}

void TZPROF(int32_t pile, int32_t set, int32_t& status, AxialTransferWork& w,
            SoilWarnings& warn) {
  axial_section_lists(set, w);
  const int32_t inc = SECTAB.INC(set);
  const int32_t iptype = SECTAB.IPTYPE(set);
  const double D = SECTAB.SDIAM(set, 1, 1);
  const double x0 = PILTAB.XOFF(pile);
  const double Lv = vertical_length(pile, set);
  const double within = ON_BOUNDARY_SHARE * std::fabs(Lv / double(inc));
  for (int k = 1; k <= inc + 1; ++k) {
    const double x = at_layer_boundary(x0 + double(k - 1) * Lv / double(inc), within);
    // The drilled-shaft depth factor takes its depth from the pile head.
    tz_curve(pile, iptype, D, x, node_soil_type(x, k == inc + 1), x - x0, k <= 2, w.TZ(k), status,
             warn);
    if (status != 0) return;
  }
}

void QWTIP(int32_t pile, int32_t set, double wh, int32_t& status, AxialTransferWork& w,
           SoilWarnings& warn) {
  const SECTAB_T& T = SECTAB;
  const double ground = PILTAB.XOFF(pile) + PILTAB.GROUND(pile);
  w.TZ(1).TZDEP = ground;
  w.TZ(2).TZDEP = ground;
  axial_section_lists(set, w);

  const int32_t nsect = T.NSECT(set);
  const int32_t iptype = T.IPTYPE(set);
  const double D = T.SDIAM(set, 1, 1);
  const double Dt = T.SDIAM(set, nsect, 1);
  // Pull-out: the tip carries practically nothing.
  const double area = wh >= 0.0 ? T.SAREA(set, nsect, 2) : double(1.0e-4f);

  TipSoil tip;
  tip_soil(pile, set, area, tip, status, warn);
  if (status != 0) return;
  // The default e50 of the tip is that of soft clay, in the units of the run.
  tip.E50 = E50CUR(tip.XT);
  if (tip.E50 <= 0.0) E50SOFT(tip.CU, tip.E50, run_units());

  // A silt tip takes the sand value alone, and a code 12 tip without a
  // profile value takes the sand value too.
  if (tip.CODE == soiltype::SILT || tip.CODE == soiltype::ELASTIC_SUBGRADE) {
    const double qp = TIPMX(tip.XT, status, warn) * area;
    if (status != 0) return;
    if (qp < double(1.0e-10f)) {
      if (iptype == 2) {
        tip.QMAX = drilled_sand_bearing(tip.PHIT, area);
      } else {
        const double gamma = GAMAVG(tip.XT, status, warn);
        if (status != 0) return;
        tip.QMAX = sand_bearing_factor(tip.PHIT) * gamma * tip.ZT * area;
      }
    }
  }
  const int32_t inc = T.INC(set);
  qw_curve(iptype, tip.CODE, D, Dt, tip.QMAX, tip.E50, w.TZ(inc + 1).TZPHI, w.QW, status, warn);
}

void AXLTR(int32_t pile, int32_t set, double wh, const AxialTransferWork& w, AxialNodeList& disp,
           AxialNodeList& force, int32_t& ipiler) {
  const AXCRV_T& A = AXCRV;
  constexpr int NG = 19;  // points of the generated series, point 10 the origin

  // Start from the generated series of the property set.
  double w0 = 0.0;
  bool out_of_range = false;
  double Hlo = 0.0, Wlo = 0.0, Hhi = 0.0, Whi = 0.0;
  if (wh < A.AXGHW(set, 1)) {
    w0 = A.AXGTW(set, 1);
    out_of_range = true;
  } else if (wh > A.AXGHW(set, NG)) {
    w0 = A.AXGTW(set, NG);
    out_of_range = true;
  } else {
    int j = NG;
    for (int i = 2; i <= NG; ++i) {
      if (A.AXGHW(set, i) > wh) {
        j = i;
        break;
      }
    }
    Hlo = A.AXGHW(set, j - 1);
    Wlo = A.AXGTW(set, j - 1);
    Hhi = A.AXGHW(set, j);
    Whi = A.AXGTW(set, j);
    w0 = Hhi == Hlo ? Whi : Wlo + (wh - Hlo) * (Whi - Wlo) / (Hhi - Hlo);
  }

  int failed = 0;
  for (int cycle = 1;; ++cycle) {
    const double m = std::fabs(w0);
    const double d = m < double(1.0e-6f) ? 0.5 * m : double(1.0e-6f);
    const bool negate = w0 <= 0.0;
    const double sign = negate ? -1.0 : 1.0;
    double H1 = 0.0, H2 = 0.0, H3 = 0.0;
    if (!transfer_pass(pile, set, w, m - d, negate, disp, force, H1) ||
        !transfer_pass(pile, set, w, m + d, negate, disp, force, H2) ||
        !transfer_pass(pile, set, w, m, negate, disp, force, H3)) {
      ipiler = 4;
      return;
    }
    H1 *= sign;
    H2 *= sign;
    H3 *= sign;

    const double r = wh - H3;
    if (out_of_range) return;
    bool converged = false;
    if (std::fabs(wh) < double(1.0e-14f)) {
      converged = std::fabs(r) <= double(1.0e-4f);
    } else {
      const double rel = std::fabs(r / wh);
      converged = rel <= double(1.0e-4f) || (cycle >= 12 && rel <= double(1.0e-3f));
    }
    if (converged) return;
    if (++failed >= MXAXCY) {
      ipiler = 4;
      return;
    }

    // Safeguarded Newton step on the tip movement.
    if (H3 > wh) {
      Hhi = H3;
      Whi = w0;
    } else {
      Hlo = H3;
      Wlo = w0;
    }
    const double wrf =
        Hhi == Hlo ? 0.5 * (Wlo + Whi) : Wlo + (wh - Hlo) * (Whi - Wlo) / (Hhi - Hlo);
    if (H2 == H1) {
      w0 = wrf;
    } else {
      const double step = r * 2.0 * d / (H2 - H1);
      const double wn = wh >= 0.0 ? m + step : -m - step;
      w0 = (Wlo <= wn && wn <= Whi) ? wn : wrf;
    }
  }
}

}  // namespace korva
