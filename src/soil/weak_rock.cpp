// Weak rock criterion: an initial straight line of slope Kir up to yA, then
// the fourth-root curve p = 0.5 pur (y / yrm)^(1/4), which reaches the
// ultimate resistance pur at 16 yrm, yrm = krm D. The ultimate resistance
// grows from alpha_r qur D with the depth xr into the rock (measured from the
// top of the layer) to 5.2 alpha_r qur D below xr = 3 D, alpha_r = 1 - RQD / 150;
// the initial slope from 100 Er to 500 Er over the same depth. One sweep over
// the nodes with the section diameter, no equivalent depth; static and cyclic
// loading give the same curve.
#include <cmath>

#include "soil/py_skeleton.h"

namespace korva {

namespace {

using py_detail::PyArrays;

const double RQD_FRACTION = double(1.0f / 150.0f);
const double NEAR_SURFACE = double(1.4f);
const double DEEP = double(10.4f);
const double INTO_ROCK = double(1.0e-8f);
const double FOUR_THIRDS = 4.0 / 3.0;
const double NO_STRENGTH = 1e-10;

// Fractions of the way from yA to 16 yrm of default points 2..15.
const double DEFAULT_FRACTIONS[14] = {0.01f, 0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.2f,
                                      0.3f,  0.4f,  0.5,   0.6f,  0.7f,  0.8f, 0.9f};

const Format FMT_HEAD(
    "(/,/,14X,'DEPTH',5X,'DIAM',7X,'C',8X,' PU ',3X,'GAMMA AVG',6X,'KRM',/,16X,A2,7X,A2,4X,3(A3,"
    "A1,A2,A2,A1,1X),/,10X,F10.2,F10.3,3E10.2,E12.3,/,37X,'Y',19X,'P',/,37X,A2,16X,A3,A1,A2)");
const Format FMT_ECHO_POINT("(21X,2E20.3)");
const Format FMT_PLOT_POINT("(1P,2(2X,E15.8))");

// Status of a weak rock without compressive strength.
constexpr int32_t STATUS_NO_STRENGTH = 21;

// The weak rock curve at one node.
struct WeakRockCurve {
  double pur = 0.0, Kir = 0.0, yrm = 0.0, yA = 0.0;

  double p(double y) const {
    if (y < yA) return Kir * y;
    return std::min(pur, 0.5 * pur * std::pow(y / yrm, 0.25));
  }
  double default_point(int k) const {
    if (k <= 1) return yA;
    if (k <= 15) return yA + DEFAULT_FRACTIONS[k - 2] * (16.0 * yrm - yA);
    return k == 16 ? 16.0 * yrm : 20.0 * yrm;
  }
};

struct WeakRockHeader {
  double depth, D, s, pur, gam, krm;
};

void write_weak_rock_header(const WeakRockHeader& h) {
  const UNITLB_T& u = UNITLB;
  write_formatted(unit::ECHO, FMT_HEAD, u.ULENB2(), u.ULENS2(), u.UFOUT3(), u.USLASH(), u.ULEN2(),
                  u.UPOW(), u.USQR(), u.UFOUT3(), u.USLASH(), u.ULEN2(), "  ", " ", u.UFOUT3(),
                  u.USLASH(), u.ULENB2(), u.UPOW(), u.UCUB(), UNITFT(h.depth), UNITM3(h.D),
                  UNITKI(h.s), UNITKI(h.pur), UNITKI(UNITF3(h.gam)), h.krm, u.ULEN2(), u.UFOUT3(),
                  u.USLASH(), u.ULEN2());
}

void write_weak_rock_point(double y, double p) {
  write_formatted(unit::ECHO, FMT_ECHO_POINT, y, UNITKI(p));
  write_formatted(unit::PLOT, FMT_PLOT_POINT, y, p);
}

void weak_rock_layer(int32_t IPSET, int32_t L, int32_t& ISTAT, int32_t IPILE, int32_t IPFROW,
                     const PyArrays& a, SoilWarnings& warn) {
  const RUNCTL_T& R = RUNCTL;
  const PYWHL_T& W = PYWHL;
  const bool whole = W.IPYWHL == 1;
  const double xoff = PILTAB.XOFF(IPILE);
  const double ground = PILTAB.GROUND(IPILE);
  const double pfac = PILTAB.PFAC(IPFROW);
  const double yfac = PILTAB.YFAC(IPFROW);
  const bool depth_factors = R.IDEPRF == 1 && PILTAB.IRFSET(IPILE) > 0;
  const bool movement = SMOVPRF.NSMJ2 > 0 || PILTAB.NSMPT(IPILE) > 0;
  const double laytop = SOILPRF.LAYTOP(L);
  const double laybot = SOILPRF.LAYBOT(L);

  const int32_t first = NODTAB.NDLAYF(IPILE, L);
  const int32_t layer_last = NODTAB.NDLAYL(IPILE, L);
  const int32_t last =
      std::min({layer_last, SECTAB.INC(IPSET) + 1, int32_t(MXNODE)});
  const double h = NODEX(IPILE, 2) - NODEX(IPILE, 1);
  const double x_first = NODEX(IPILE, first);
  const int npts = py_detail::point_count(whole);

  double sum = 0.0;      // resistance of the pile in the layer
  double integral = 0.0; // of the half-strength over depth from the layer's first node
  double s_prev = 0.0;
  for (int32_t i = first; i <= last; ++i) {
    const bool is_first = i == first;
    if (is_first) PYLAY.LAYRES(IPILE, L) = sum;
    const double X = NODEX(IPILE, i);
    const double XA = NODEZ(IPILE, i);
    double pfd = 1.0, yfd = 1.0;
    if (depth_factors) {
      int32_t irf = 0;
      PYFDEP(IPILE, irf, X, pfd, yfd);
    }
    if (R.IPYPRT == 0 || R.IPYPRT == 1) PYLAY.GRNDX(IPILE) = ground + xoff;
    const bool held = a.holds(i);
    const std::size_t e = std::size_t(i - 1);
    if (held) a.ESN[e] = 0.0;
    const double z0 = X - ground - xoff;
    if (whole && W.IPYSTO == 1) {
      PYWHL.PYVIS = 9;
      PYWHL.PYBLW = z0 >= py_detail::BELOW_GROUND ? 1 : 0;
      PYWHL.PYZSTO = z0;
    }
    if (z0 < py_detail::BELOW_GROUND) continue;  // above the ground line

    const double D = PDIAM(IPILE, IPSET, XA);
    const double s = 0.5 * COHES(X, ISTAT, warn);
    if (ISTAT != 0) return;
    const double alpha = 1.0 - RQDCUR(X) * RQD_FRACTION;
    // A rock without strength has no curve (at the layer's first node too:
    // there it would leave 0 / 0 for the modulus). Its warning is the
    // pile's, written by the caller after the loop over the piles.
    if (s < NO_STRENGTH) {
      warn.pending.push_back({SoilWarningKind::ROCK_NO_STRENGTH});
      ISTAT = STATUS_NO_STRENGTH;
      return;
    }
    double s_top = 0.0;
    if (whole) {
      s_top = 0.5 * COHES(laytop, ISTAT, warn);
      if (ISTAT != 0) return;
    }
    const double cavg = COHAVG(X, ISTAT, warn);
    const double gam = GAMAVG(X, ISTAT, warn);
    if (ISTAT != 0) return;
    const double krm = E50CUR(X);
    const double Er = ERCUR(X);

    // Average half-strength of the rock above the node.
    double s_avg = s;
    if (!is_first) {
      integral += 0.5 * (s_prev + s) * (X - NODEX(IPILE, i - 1));
      s_avg = integral / (X - x_first);
    }
    s_prev = s;
    if (whole) s_avg = 0.5 * (s + s_top);
    if (L == 1) s_avg = 0.5 * cavg;

    WeakRockCurve c;
    const double xr = std::min(z0, X - laytop) + INTO_ROCK;
    if (xr <= 3.0 * D) {
      c.pur = 2.0 * alpha * s_avg * (D + NEAR_SURFACE * xr);
      c.Kir = Er * (100.0 + 400.0 * xr / (3.0 * D));
    } else {
      c.pur = DEEP * alpha * s_avg * D;
      c.Kir = 500.0 * Er;
    }
    if (!is_first) sum += h * c.pur;
    if (i == layer_last) sum += (laybot - X) * c.pur;
    PYLAY.LAYRES(IPILE, L) = sum;

    c.yrm = krm * D;
    c.yA = std::pow(c.pur / (2.0 * std::pow(c.yrm, 0.25) * c.Kir), FOUR_THIRDS);

    if (!held) continue;
    if (whole && W.IPYSTO == 0) {
      write_list(unit::PLOT, ListRecord() << X);
      write_weak_rock_header({z0, D, s, c.pur, gam, krm});
    }
    const double ys = movement ? std::sqrt(a.SMN1[e] * a.SMN1[e] + a.SMN2[e] * a.SMN2[e]) : 0.0;
    for (int k = 1; k <= npts; ++k) {
      double y = whole ? py_detail::point_deflection(c, k) : std::fabs(a.YN[e]);
      if (R.IPYPRT == 0 && movement) y = std::fabs(a.YN[e] - ys);
      const double p = c.p(y);
      // The initial line's own slope, without multipliers (also where a
      // curve without slope or reach leaves no secant at y = 0).
      double es = c.Kir;
      if (y >= c.yA && y > 0.0) {
        es = p * pfac / y / yfac;
        if (depth_factors) es = es * pfd / yfd;
      }
      a.ESN[e] = es;
      py_detail::store_reaction(a, e, es, ys, p * pfac, movement, depth_factors, pfd);
      if (!whole) continue;
      py_detail::whole_curve_point(k, y * yfac, p * pfac, depth_factors, yfd, pfd, write_weak_rock_point);
    }
  }
}

}  // namespace

void PYROCK(int32_t IPSET, int32_t L, int32_t& ISTAT, int32_t IPILE, int32_t IPFROW,
            std::span<const double> YN, std::span<double> ESN, std::span<const double> SMN1,
            std::span<const double> SMN2, std::span<double> ESMN, std::span<double> PN,
            SoilWarnings& warn) {
  weak_rock_layer(IPSET, L, ISTAT, IPILE, IPFROW, {YN, ESN, SMN1, SMN2, ESMN, PN}, warn);
}

}  // namespace korva
