// Liquefied sand criterion: the empirical power law p = A (B y)^C of a
// reference pile of 0.3 m (y in millimetres, p in kilonewtons per metre),
// whose coefficients follow the reference depth zm (the depth in metres in
// the first layer, the effective vertical stress over 10 kPa below it),
// bounded by 15 kN/m and by its value at 150 mm, scaled to the pile by the
// diameter factor Pd and limited by pu. English input is converted to those
// units here and the result converted back. Static and cyclic loading give
// the same curve; no equivalent depth, no small-deflection modulus.
#include <cmath>

#include "soil/py_skeleton.h"

namespace korva {

namespace {

using py_detail::PyArrays;

const double C0 = double(2.85f), C_EXP = double(-0.41f);
const double B0 = double(2.80f), B_EXP = double(0.11f);
const double A0 = double(3.0e-7f), A_EXP = double(6.05f);
const double D_REF = double(0.3f);
const double PD_SLOPE = double(3.81f), PD_AT_1M = double(5.6f);
const double INCH_M = double(0.0254f);
const double PSI_KPA = double(0.6894f);
const double HALF_INCH_MM = double(12.7f);
const double INCH_MM = double(25.4f);
const double KNM_LBIN = double(5.7143f);

// Fractions of ylim of the 17 default points of a whole curve.
const double DEFAULT_FRACTIONS[17] = {0.0001f, 0.02f, 0.04f, 0.08f, 0.1f, 0.15f, 0.2f, 0.25,  0.3f,
                                      0.4f,    0.5,   0.6f,  0.7f,  0.8f, 0.9f,  1.0,  1.1f};

const Format FMT_HEAD(
    "(/,9X,'Depth below ground surface       = ',F12.3,1X,A2,/,9X,'Diameter                   "
    "      = ',F12.3,1X,A2,/,9X,'Gamma Avg                        = ',F12.5,1X,A3,A1,2A2,A1,/,9X,"
    "'Pu                               = ',F12.3,1X,A3,A1,A2,/,26X,'         y, ',A2,'          "
    "  p, ',A3,A1,A2,/,30X,'------------       -------------')");
const Format FMT_PLOT_POINT("(7X,1P,2E20.8)");

enum class Units { SI, ENGLISH, OTHER };

// The liquefied sand curve at one node.
struct LiquefiedSandCurve {
  Units units = Units::SI;
  double zm = 0.0, A = 0.0, B = 0.0, C = 0.0, Dm = 0.0, Pd = 0.0, p150 = 0.0, p500 = 0.0,
         pu = 0.0, ylim = 0.0;

  // z0 the depth below the ground line, gam the average effective unit weight.
  void constants(int32_t L, double z0, double gam, double D) {
    const bool english = units == Units::ENGLISH;
    if (L == 1) {
      zm = english ? INCH_M * z0 : z0;
    } else {
      zm = english ? PSI_KPA * gam * z0 : gam * z0 / 10.0;
    }
    C = C0 * std::pow(zm + 1.0, C_EXP);
    B = B0 * std::pow(zm + 1.0, B_EXP);
    A = A0 * std::pow(zm + 1.0, A_EXP);
    Dm = english ? INCH_M * D : D;
    Pd = Dm < D_REF ? Dm / D_REF : PD_SLOPE * std::log(Dm) + PD_AT_1M;
    p150 = A * std::pow(150.0 * B, C);
    p500 = english ? A * std::pow(HALF_INCH_MM * B * D, C) : A * std::pow(500.0 * B * Dm, C);
    switch (units) {
      case Units::SI: pu = Pd * std::min({p150, 15.0, p500}); break;
      case Units::ENGLISH: pu = KNM_LBIN * Pd * std::min({p150, 15.0, p500}); break;
      case Units::OTHER: pu = Pd * std::min(p150, p500); break;
    }
    ylim = std::min(150.0, std::pow(15.0 / A, 1.0 / C) / B) / 1000.0;
  }

  double p(double y) const {
    switch (units) {
      case Units::SI: {
        const double pa = A * std::pow(1000.0 * B * y, C);
        return std::min(pu, Pd * std::min({pa, 15.0, p150}));
      }
      case Units::ENGLISH: {
        const double pa = A * std::pow(INCH_MM * B * y, C);
        return std::min(pu, KNM_LBIN * Pd * std::min({pa, 15.0, p150}));
      }
      case Units::OTHER: break;
    }
    const double pa = A * std::pow(1000.0 * B * y, C);
    return std::min(pu, Pd * std::min(pa, p150));
  }

  double default_point(int k) const {
    const double y = DEFAULT_FRACTIONS[k - 1] * ylim;
    return units == Units::ENGLISH ? y * 1000.0 / INCH_MM : y;
  }
};

void write_liquefied_sand_header(double z0, double D, double gam, double pu) {
  const UNITLB_T& u = UNITLB;
  write_formatted(unit::ECHO, FMT_HEAD, UNITFT(z0), u.ULENB2(), UNITM3(D), u.ULENS2(),
                  UNITKI(UNITF3(gam)), u.UFOUT3(), u.USLASH(), u.ULENB2(), u.UPOW(), u.UCUB(),
                  UNITKI(pu), u.UFOUT3(), u.USLASH(), u.ULEN2(), u.ULEN2(), u.UFOUT3(), u.USLASH(),
                  u.ULEN2());
}

void write_liquefied_sand_point(double y, double p) {
  OUTBLK(unit::ECHO, 27);
  OUTREAL(unit::ECHO, 14, 5, y);
  OUTREAL(unit::ECHO, 20, 5, UNITKI(p));
  OUTEOL(unit::ECHO);
  write_formatted(unit::PLOT, FMT_PLOT_POINT, y, p);
}

void liquefied_sand_layer(int32_t IPSET, int32_t L, int32_t& ISTAT, int32_t IPILE,
                          int32_t IPFROW, const PyArrays& a, SoilWarnings& warn) {
  const RUNCTL_T& R = RUNCTL;
  const PYWHL_T& W = PYWHL;
  const bool whole = W.IPYWHL == 1;
  const double capwid = R.CAPDIM[2];
  const double capthk = R.CAPDIM[3];
  const double xoff = PILTAB.XOFF(IPILE);
  const double ground = PILTAB.GROUND(IPILE);
  const double pfac = PILTAB.PFAC(IPFROW);
  const double yfac = PILTAB.YFAC(IPFROW);
  const bool depth_factors = R.IDEPRF == 1 && PILTAB.IRFSET(IPILE) > 0;
  const bool movement = SMOVPRF.NSMJ2 > 0 || PILTAB.NSMPT(IPILE) > 0;
  const double laybot = SOILPRF.LAYBOT(L);

  LiquefiedSandCurve c;
  c.units = R.IUNITS == 1 ? Units::ENGLISH : R.IUNITS >= 2 ? Units::SI : Units::OTHER;

  const int32_t first = NODTAB.NDLAYF(IPILE, L);
  const int32_t layer_last = NODTAB.NDLAYL(IPILE, L);
  const int32_t last =
      std::min({layer_last, SECTAB.INC(IPSET) + 1, int32_t(MXNODE)});
  if (first > last) return;
  const double h = NODEX(IPILE, 2) - NODEX(IPILE, 1);
  const int npts = py_detail::point_count(whole);

  double pu_prev = 0.0;
  for (int32_t pass = R.ICAPOP > 0 ? 1 : 2; pass <= 2; ++pass) {
    double sum = 0.0;
    for (int32_t i = first; i <= last; ++i) {
      if (pass == 1 && i > 1) break;
      const bool is_first = i == first;
      if (is_first) {
        sum = 0.0;
        PYLAY.LAYRES(IPILE, L) = 0.0;
      }
      const double X = NODEX(IPILE, i);
      const double XA = NODEZ(IPILE, i);
      double pfd = 1.0, yfd = 1.0;
      if (depth_factors) {
        int32_t irf = 0;
        PYFDEP(IPILE, irf, X, pfd, yfd);
      }
      PYLAY.GRNDX(IPILE) = ground + xoff;
      const bool held = a.holds(i);
      const std::size_t e = std::size_t(i - 1);
      if (held) a.ESN[e] = 0.0;
      const double z0 = X - ground - xoff;
      if (whole && W.IPYSTO == 1) {
        PYWHL.PYVIS = 11;
        PYWHL.PYBLW = z0 >= py_detail::BELOW_GROUND ? 1 : 0;
        PYWHL.PYZSTO = z0;
      }
      if (z0 < py_detail::BELOW_GROUND) continue;  // above the ground line
      if (whole && R.ICAPOP > 0) {
        const bool in_cap = X >= xoff - capthk && X <= xoff;
        if (pass == 1 && !in_cap) break;
        if (pass == 2 && in_cap) continue;
      }
      const double D = (pass == 1 || W.IPYCAP == 1) ? capwid : PDIAM(IPILE, IPSET, XA);
      (void)COHES(X, ISTAT, warn);
      if (ISTAT != 0) return;
      (void)COHAVG(X, ISTAT, warn);
      const double gam = GAMAVG(X, ISTAT, warn);
      if (ISTAT != 0) return;
      c.constants(L, z0, gam, D);

      // Resistance of the pile in the layer, by trapezoids.
      if (!is_first) sum += h * (pu_prev + c.pu) / 2.0;
      if (i == layer_last) sum += (laybot - X) * c.pu;
      PYLAY.LAYRES(IPILE, L) = sum;
      pu_prev = c.pu;

      if (!held) continue;
      if (whole && W.IPYSTO == 0) {
        write_liquefied_sand_header(z0, D, gam, c.pu);
        write_list(unit::PLOT, ListRecord() << X);
      }
      const double ys = movement ? std::sqrt(a.SMN1[e] * a.SMN1[e] + a.SMN2[e] * a.SMN2[e]) : 0.0;
      for (int k = 1; k <= npts; ++k) {
        double y = whole ? py_detail::point_deflection(c, k) : std::fabs(a.YN[e]) / yfac;
        if (R.IPYPRT == 0 && movement) y = std::fabs(a.YN[e] - ys);
        const double pf = c.p(y) * pfac;
        double es = y > 0.0 ? pf / y / yfac : 0.0;
        if (depth_factors) es = es * pfd / yfd;
        a.ESN[e] = es;
        py_detail::store_reaction(a, e, es, ys, pf, movement, depth_factors, pfd);
        if (!whole) continue;
        py_detail::whole_curve_point(k, y * yfac, pf, depth_factors, yfd, pfd, write_liquefied_sand_point);
      }
    }
  }
}

}  // namespace

void PYLIQS(int32_t IPSET, int32_t L, int32_t& ISTAT, int32_t IPILE, int32_t IPFROW,
            std::span<const double> YN, std::span<double> ESN, std::span<const double> SMN1,
            std::span<const double> SMN2, std::span<double> ESMN, std::span<double> PN,
            SoilWarnings& warn) {
  liquefied_sand_layer(IPSET, L, ISTAT, IPILE, IPFROW, {YN, ESN, SMN1, SMN2, ESMN, PN}, warn);
}

}  // namespace korva
