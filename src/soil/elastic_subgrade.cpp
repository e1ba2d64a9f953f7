// Elastic subgrade and vuggy limestone criteria: two curves that do not
// depend on the depth of the node. The elastic subgrade is the straight line
// p = D ES y up to the stress transfer limit p = D ST; vuggy limestone is a
// steep initial line of slope 2000 su up to 0.0004 D, a flatter line of slope
// 100 su up to the strength D su (at 0.0024 D), then the residual reaction
// 3.38 D gamma'. Both run one pass over the nodes of the layer with the
// section diameter, add nothing to the layer resistance (so they take no part
// in the equivalent depth of deeper layers) and print no small-deflection
// warning.
#include <cmath>

#include "soil/py_skeleton.h"

namespace korva {

namespace {

using py_detail::PyArrays;

const double Y1_RATIO = double(0.0004f);   // y1 / D of vuggy limestone
const double RESIDUAL = double(3.38f);     // residual reaction / (D gamma')
const double STEP_RATIO = double(0.003125f);  // point step / D of an unlimited subgrade

const Format FMT_ELASTIC_HEAD(
    "(/,10X,'DEPTH BELOW GS',5X,'DIAM',8X,'ST',11X,'ES',/,16X,A2,12X,A2,6X,A3,A1,A2,A2,A1,5X,A3,"
    "A1,A2,A2,A1,1X,/,10X,F10.2,5X,F10.3,E11.2,3X,E11.2,/,/,38X,'Y',19X,'P',/,38X,A2,15X,A3,A1,"
    "A2)");
const Format FMT_VUGGY_HEAD(
    "(/,10X,'DEPTH BELOW GS',5X,'DIAM',8X,'C',7X,/,16X,A2,12X,A2,5X,A3,A1,A2,A2,A1,1X,/,10X,F10.2,"
    "5X,F10.3,E10.1,/,38X,'Y',19X,'P',/,38X,A2,15X,A3,A1,A2)");
const Format FMT_PLOT_POINT("(1P,1X,2(E15.8,2X))");

// The elastic subgrade at one node: ST the maximum stress transfer, ES the
// modulus of subgrade reaction.
struct ElasticCurve {
  double ST = 0.0, ES = 0.0;
  double D = 0.0, kb = 0.0, pmax = 0.0, yel = 0.0;
  bool limited = false;  // a positive stress transfer with a positive modulus

  bool soil(double X, int32_t& status, SoilWarnings& warn) {
    ST = COHES(X, status, warn);
    if (status != 0) return false;
    ES = SOILK(X);
    (void)GAMAVG(X, status, warn);
    return status == 0;
  }
  void constants(double d) {
    D = d;
    kb = D * ES;
    pmax = D * ST;
    limited = ST > 0.0 && ES > 0.0;
    yel = limited ? ST / ES : 0.0;
  }
  double p(double y) const {
    if (limited && y >= yel) return pmax;
    return kb * y;
  }
  // Only a deflection of exactly zero takes the initial modulus.
  bool small(double y) const { return y == 0.0; }
  double small_modulus() const { return kb; }
  double default_point(int k) const {
    const double dy = limited ? yel / 10.0 : STEP_RATIO * D;
    return (k - 1) * dy;
  }
  void write_header(double depth) const {
    const UNITLB_T& u = UNITLB;
    write_formatted(unit::ECHO, FMT_ELASTIC_HEAD, u.ULENB2(), u.ULENS2(), u.UFOUT3(), u.USLASH(),
                    u.ULEN2(), u.UPOW(), u.USQR(), u.UFOUT3(), u.USLASH(), u.ULEN2(), u.UPOW(),
                    u.UCUB(), UNITFT(depth), UNITM3(D), UNITKI(ST), UNITKI(ES), u.ULEN2(),
                    u.UFOUT3(), u.USLASH(), u.ULEN2());
  }
};

// Vuggy limestone at one node: qu the compressive strength, su = qu / 2.
struct VuggyCurve {
  double su = 0.0, gam = 0.0;
  double D = 0.0, Esi = 0.0, y1 = 0.0, p1 = 0.0, y2 = 0.0, pr = 0.0;

  bool soil(double X, int32_t& status, SoilWarnings& warn) {
    const double qu = COHES(X, status, warn);
    if (status != 0) return false;
    su = 0.5 * qu;
    (void)COHAVG(X, status, warn);
    gam = GAMAVG(X, status, warn);
    if (status != 0) return false;
    (void)E50CUR(X);
    return true;
  }
  void constants(double d) {
    D = d;
    Esi = 2000.0 * su;
    y1 = Y1_RATIO * D;
    p1 = Esi * y1;
    // Without strength the second line has no slope: it ends where it ends
    // for any strength, at 0.0024 D.
    y2 = su > 0.0 ? (D * su - p1) / (100.0 * su) + y1 : y1 + (D - 2000.0 * y1) / 100.0;
    pr = RESIDUAL * D * gam;
  }
  double p(double y) const {
    if (y < y1) return Esi * y;
    if (y < y2) return p1 + 100.0 * su * (y - y1);
    return pr;
  }
  bool small(double y) const { return y < MODCOM.DEFMIN; }
  double small_modulus() const { return Esi; }
  double default_point(int k) const { return (k - 1) * y2 / 15.0; }
  void write_header(double depth) const {
    const UNITLB_T& u = UNITLB;
    write_formatted(unit::ECHO, FMT_VUGGY_HEAD, u.ULENB2(), u.ULENS2(), u.UFOUT3(), u.USLASH(),
                    u.ULEN2(), u.UPOW(), u.USQR(), UNITFT(depth), UNITM3(D), UNITKI(su),
                    u.ULEN2(), u.UFOUT3(), u.USLASH(), u.ULEN2());
  }
};

// One printed point of a whole curve: the echo line and the plot record.
void write_point(double y, double p) {
  OUTBLK(unit::ECHO, 21);
  OUTREAL(unit::ECHO, 20, 5, y);
  OUTREAL(unit::ECHO, 20, 5, UNITKI(p));
  OUTEOL(unit::ECHO);
  write_formatted(unit::PLOT, FMT_PLOT_POINT, y, p);
}

// The one-pass course of both criteria over the nodes of pile IPILE in
// layer L.
template <class C>
void depthless_layer(C curve, int32_t IPSET, int32_t L, int32_t& ISTAT, int32_t IPILE,
                     int32_t IPFROW, const PyArrays& a, SoilWarnings& warn) {
  const RUNCTL_T& R = RUNCTL;
  const PYWHL_T& W = PYWHL;
  const bool whole = W.IPYWHL == 1;
  const double xoff = PILTAB.XOFF(IPILE);
  const double ground = PILTAB.GROUND(IPILE);
  const double pfac = PILTAB.PFAC(IPFROW);
  const double yfac = PILTAB.YFAC(IPFROW);
  const bool depth_factors = R.IDEPRF == 1 && PILTAB.IRFSET(IPILE) > 0;
  const bool movement = SMOVPRF.NSMJ2 > 0 || PILTAB.NSMPT(IPILE) > 0;

  const int32_t first = NODTAB.NDLAYF(IPILE, L);
  const int32_t last = std::min({NODTAB.NDLAYL(IPILE, L), SECTAB.INC(IPSET) + 1,
                                 int32_t(MXNODE)});
  PYLAY.LAYRES(IPILE, L) = 0.0;
  const int npts = py_detail::point_count(whole);

  for (int32_t i = first; i <= last; ++i) {
    const bool held = a.holds(i);
    const std::size_t e = std::size_t(i - 1);
    if (held) a.ESN[e] = 0.0;
    const double X = NODEX(IPILE, i);
    const double XA = NODEZ(IPILE, i);
    double pfd = 1.0, yfd = 1.0;
    if (depth_factors) {
      int32_t irf = 0;
      PYFDEP(IPILE, irf, X, pfd, yfd);
    }
    PYLAY.GRNDX(IPILE) = ground + xoff;
    const double depth = X - ground - xoff;
    if (whole && W.IPYSTO == 1) {
      PYWHL.PYVIS = 6;
      PYWHL.PYBLW = depth >= py_detail::BELOW_GROUND ? 1 : 0;
      PYWHL.PYZSTO = depth;
    }
    if (depth < py_detail::BELOW_GROUND) continue;  // above the ground line
    if (!curve.soil(X, ISTAT, warn)) return;
    curve.constants(PDIAM(IPILE, IPSET, XA));
    if (!held) continue;

    if (whole && W.IPYSTO == 0) {
      curve.write_header(depth);
      write_list(unit::PLOT, ListRecord() << X);
    }
    const double ys = movement ? std::sqrt(a.SMN1[e] * a.SMN1[e] + a.SMN2[e] * a.SMN2[e]) : 0.0;
    for (int k = 1; k <= npts; ++k) {
      double y = whole ? py_detail::point_deflection(curve, k) : std::fabs(a.YN[e]);
      if (R.IPYPRT == 0 && movement) y = std::fabs(a.YN[e] - ys);
      const double p = curve.p(y);
      double es = curve.small(y) ? curve.small_modulus() / yfac : p * pfac / y / yfac;
      if (depth_factors) es = es * pfd / yfd;
      a.ESN[e] = es;
      py_detail::store_reaction(a, e, es, ys, p * pfac, movement, depth_factors, pfd);
      if (!whole) continue;
      py_detail::whole_curve_point(k, y * yfac, p * pfac, depth_factors, yfd, pfd, write_point);
    }
  }
}

}  // namespace

void PYELAS(int32_t IPSET, int32_t L, int32_t& ISTAT, int32_t IPILE, int32_t IPFROW,
            std::span<const double> YN, std::span<double> ESN, std::span<const double> SMN1,
            std::span<const double> SMN2, std::span<double> ESMN, std::span<double> PN,
            SoilWarnings& warn) {
  depthless_layer(ElasticCurve{}, IPSET, L, ISTAT, IPILE, IPFROW, {YN, ESN, SMN1, SMN2, ESMN, PN},
                  warn);
}

void PYVUGGY(int32_t IPSET, int32_t L, int32_t& ISTAT, int32_t IPILE, int32_t IPFROW,
             std::span<const double> YN, std::span<double> ESN, std::span<const double> SMN1,
             std::span<const double> SMN2, std::span<double> ESMN, std::span<double> PN,
             SoilWarnings& warn) {
  depthless_layer(VuggyCurve{}, IPSET, L, ISTAT, IPILE, IPFROW, {YN, ESN, SMN1, SMN2, ESMN, PN},
                  warn);
}

}  // namespace korva
