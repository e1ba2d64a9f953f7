// Silt criterion: a soil with cohesion and friction. The ultimate resistance
// pu = A puf has the frictional part puf of the sand wedge and flow-around
// mechanisms; the resistance pm = 1.5 puf + puc at ym = D / 60 adds the
// cohesive part puc of the soft-clay form. The curve starts on the initial
// line k z y and, by where that line meets the rest, follows one of three
// shapes: parabola, straight line and plateau (1); straight line and plateau
// (2); plateau only (3); every segment capped by k z y.
#include <algorithm>
#include <cmath>

#include "soil/py_skeleton.h"

namespace korva {

namespace {

using py_detail::PyNode;
using py_detail::SmallDeflection;

const double PI_D = 3.141592653589793;
const double K0_SILT = double(0.4f);
const double ZERO_PHI = 1.0e-10;
const double ZERO_SINE = double(1.0e-10f);

const double XBT[10] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
const double SILTAS[10] = {2.83f, 2.48f, 2.11f, 1.76f, 1.48f, 1.23f, 1.06f, 0.90f, 0.88f, 0.88f};
const double SILTBS[10] = {2.14f, 1.83f, 1.54f, 1.27f, 1.05f, 0.86f, 0.71f, 0.53f, 0.50f, 0.50f};
const double SILTAC[10] = {0.75f, 0.93f, 1.07f, 1.11f, 1.03f, 0.98f, 0.94f, 0.90f, 0.88f, 0.88f};
const double SILTBC[10] = {0.53f, 0.72f, 0.83f, 0.86f, 0.82f, 0.77f, 0.70f, 0.55f, 0.55f, 0.55f};

const Format FMT_HEAD(
    "(/,/,5X,'DEPTH',6X,'DIAM',6X,'PHI',2X,'GAMMA AVG',8X,'A',9X,'B',5X,'Puc',7X,'Puf',/,7X,A2,"
    "8X,A2,12X,A3,A1,A2,A2,A1,22X,A3,A1,A2,4X,A3,A1,A2,/,2F10.2,F10.1,E10.3,2F10.2,2E10.3)");
const Format FMT_EQ_DEPTH("(13X,'EQ. DEPTH =',F8.2,1X,A2)");
const Format FMT_POINT_UNITS("(/,37X,'Y',19X,'P',/,37X,A2,16X,A3,A1,A2)");


struct SiltHeader {
  double depth, D, phi, gam, A, B, puc, puf, z;
};

void write_silt_header(const SiltHeader& h) {
  const UNITLB_T& u = UNITLB;
  const int e = unit::ECHO;
  write_formatted(e, FMT_HEAD, u.ULENB2(), u.ULENS2(), u.UFOUT3(), u.USLASH(), u.ULENB2(),
                  u.UPOW(), u.UCUB(), u.UFOUT3(), u.USLASH(), u.ULEN2(), u.UFOUT3(), u.USLASH(),
                  u.ULEN2(), UNITFT(h.depth), UNITM3(h.D), h.phi * 180.0 / PI_D,
                  UNITKI(UNITF3(h.gam)), h.A, h.B, UNITKI(h.puc), UNITKI(h.puf));
  write_formatted(e, FMT_EQ_DEPTH, UNITFT(h.z), u.ULENB2());
  write_formatted(e, FMT_POINT_UNITS, u.ULEN2(), u.UFOUT3(), u.USLASH(), u.ULEN2());
}

// The smaller of a segment and the initial line (the line where the segment
// is not a number).
double capped(double v, double line) { return v < line ? v : line; }

struct SiltCurve {
  static constexpr int32_t KIND = 7;
  static constexpr bool EQUIVALENT_DEPTH = true;

  int32_t istatc = 1;
  bool cap_pass_tables = false;
  // Soil at the node.
  double gam = 0.0, c = 0.0, phi = 0.0, k = 0.0;
  // The curve; the shape and its parameters carry over to a node at zero depth.
  double z = 0.0, kx = 0.0, puf = 0.0, puc = 0.0, A = 0.0, B = 0.0, pu = 0.0, pu_prev = 0.0,
         pu_last = 0.0, pm = 0.0, yu = 0.0, ym = 0.0;
  int shape = 1;
  double m = 0.0, n = 0.0, C = 0.0, yk = 0.0, yi = 0.0, yp = 0.0;

  bool soil(const PyNode& node, int32_t& status, SoilWarnings& warn) {
    gam = GAMAVG(node.X, status, warn);
    if (status != 0) return false;
    c = COHES(node.X, status, warn);
    if (status != 0) return false;
    phi = PHICUR(node.X, status, warn);
    if (status != 0) return false;
    if (node.node != NODTAB.NDLAYF(node.pile, node.layer) && phi < ZERO_PHI) {
      status = 28;
    } else if (1.0 - std::cos(phi) * std::cos(phi) < ZERO_SINE) {
      status = 29;
    }
    // The friction angle ends the pile with status 28 (zero) or 29
    // (vanishing sine); the warning is written by the caller with the pile's
    // others.
    if (status != 0) {
      warn.pending.push_back(
          {status == 28 ? SoilWarningKind::SILT_ZERO_PHI : SoilWarningKind::SILT_SLOPE_ANGLE});
      return false;
    }
    k = SOILK(node.X);
    if (k <= 0.0) KCPHI(gam, c, phi, k, run_units(), istatc);
    return true;
  }

  void eqdepth_soil(const PyNode& node, EqDepthSoil& s) const {
    const double tb = std::tan(PI_D / 4.0 + phi / 2.0);
    s.D = node.D;
    s.CU = c;
    s.GAM = gam;
    s.PHI = phi;
    s.ALF = phi / 2.0;
    s.BET = PI_D / 4.0 + phi / 2.0;
    s.AK0 = K0_SILT;
    s.AKA = std::pow(std::tan(PI_D / 4.0 - phi / 2.0), 2);
    s.TB2 = tb * tb;
    s.ZN = node.depth;
    std::copy(std::begin(XBT), std::end(XBT), std::begin(s.XBT));
  }

  void constants(const PyNode& node) {
    z = node.z;
    const double D = node.D;
    const double z0 = node.depth;
    kx = k * z;
    const double alpha = phi / 2.0, beta = PI_D / 4.0 + phi / 2.0;
    const double ka = std::pow(std::tan(PI_D / 4.0 - phi / 2.0), 2);
    const double tb = std::tan(beta), tp = std::tan(phi), ta = std::tan(alpha);
    const double tbp = std::tan(beta - phi), sb = std::sin(beta);
    const double pst = gam * z0 *
                       (K0_SILT * z * tp * sb / (tbp * std::cos(alpha)) - ka * D +
                        (tb / tbp) * (D + z * tb * ta) + K0_SILT * z * tb * (tp * sb - ta));
    const double psd =
        (ka * (std::pow(tb, 8) - 1.0) + K0_SILT * tp * std::pow(tb, 4)) * D * z0 * gam;
    puf = std::min(pst, psd);
    if (c > 0.0) {
      const double Np = gam * z / c + 3.0 + 0.5 * z / D;
      puc = Np < 9.0 ? Np * c * D : 9.0 * c * D;
    } else {
      puc = 0.0;
    }
    const bool statics = istatc == 1;
    const std::span<const double, 10> tA(statics ? SILTAS : SILTAC, 10);
    const std::span<const double, 10> tB(statics ? SILTBS : SILTBC, 10);
    const std::span<const double, 10> R(XBT);
    const double x = PYLAY.GRNDX(node.pile) + z;
    if (cap_pass_tables && node.pass == 1) {
      A = XBTABD(node.pile, node.set, x, D, tA, R);
      B = XBTABD(node.pile, node.set, x, D, tB, R);
    } else {
      A = XBTAB(node.pile, node.set, x, tA, R);
      B = XBTAB(node.pile, node.set, x, tB, R);
    }
    pu = A * puf;
    pm = 1.5 * puf + puc;
    yu = 3.0 * D / 80.0;
    ym = D / 60.0;
    pu_prev = pu_last;
    pu_last = pu;
    if (z > 0.0) {
      m = (pu - pm) / (yu - ym);
      n = pm / (std::fabs(m) * ym);
      C = pm / std::pow(ym, 1.0 / n);
      yk = std::pow(C / kx, n / (n - 1.0));
      if (yk >= 0.0 && yk < ym) {
        shape = 1;
      } else {
        yi = (pm - m * ym) / (kx - m);
        if (yi >= ym && yi < yu) {
          shape = 2;
        } else {
          yp = pu / kx;
          shape = yp >= yu ? 3 : 1;
        }
      }
    } else {
      yk = 2.0 * D;
    }
  }

  // The layer sum is a trapezoid over the nodes under every loading.
  double static_resistance() const { return 0.5 * (pu_prev + pu); }
  double cyclic_resistance() const { return 0.5 * (pu_prev + pu); }

  double p(double y) const {
    const double line = kx * y;
    switch (shape) {
      case 2:
        if (y <= yi) return line;
        if (y <= yu) return capped(kx * yi + m * (y - yi), line);
        return capped(pu, line);
      case 3:
        if (y <= yp) return line;
        return capped(pu, line);
      default:
        if (y <= yk) return line;
        if (y <= ym) return capped(C * std::pow(y, 1.0 / n), line);
        if (y <= yu) return capped(pm + m * (y - ym), line);
        return capped(pu, line);
    }
  }

  SmallDeflection small(double y) const { return {kx, p(y), true}; }
  double small_modulus() const { return kx; }

  double default_point(int i) const {
    const double f1_05 = double(1.05f), f1_1 = double(1.1f), f1_15 = double(1.15f),
                 f1_2 = double(1.2f);
    if (i == 1) return 0.0;
    if (shape == 3) {
      if (i <= 12) return (i - 1) * yp / 12.0;
      const double tail[5] = {1.0, f1_05, f1_1, f1_15, f1_2};
      return tail[i - 13] * yp;
    }
    if (shape == 2) {
      const double lead[8] = {0.125, 0.25, 0.375, 0.5, 0.625, 0.875, 1.0, 1.0};
      if (i <= 9) return lead[i - 2] * yi;
      if (i <= 14) return yi + (i - 9) * (yu - yi) / 6.0;
      const double tail[3] = {1.0, f1_1, f1_2};
      return tail[i - 15] * yu;
    }
    if (i >= 13) {
      const double tail[5] = {ym, (yu + 2.0 * ym) / 3.0, (2.0 * yu + ym) / 3.0, yu, f1_2 * yu};
      return tail[i - 13];
    }
    if (yk <= 0.75 * ym) {
      if (i == 2) return yk / 2.0;
      if (i == 3) return yk;
      return yk + (i - 3) * (ym - yk) / 10.0;
    }
    if (i <= 6) return (i - 1) * yk / 6.0;
    if (i == 7) return yk;
    return yk + (i - 7) * (ym - yk) / 6.0;
  }

  void write_header(const PyNode& node) const {
    write_silt_header({node.depth, node.D, phi, gam, A, B, puc, puf, z});
  }
};

}  // namespace

void PYSILT(int32_t IPSET, int32_t L, int32_t& ISTAT, int32_t IPILE, int32_t IPFROW,
            std::span<const double> YN, std::span<double> ESN, std::span<const double> SMN1,
            std::span<const double> SMN2, std::span<double> ESMN, std::span<double> PN,
            SoilWarnings& warn) {
  SiltCurve curve{};
  curve.istatc = CURCTL.ISTATC;
  curve.cap_pass_tables = RUNCTL.ICAPOP > 0;
  py_detail::generate_layer(curve, IPSET, L, ISTAT, IPILE, IPFROW,
                            {YN, ESN, SMN1, SMN2, ESMN, PN}, warn);
}

}  // namespace korva
