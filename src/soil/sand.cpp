// Sand criteria.
//
// PYSAND: the ultimate resistance is the smaller of the wedge resistance near
// the surface and the flow-around resistance at depth, times the empirical
// coefficient A of the depth ratio (B gives the resistance pm at D / 60); the
// curve is the initial line k z y, a power-law parabola up to ym = D / 60, a
// straight line to pu at yu = 3 D / 80 and the plateau, all capped by k z y.
//
// PYAPIS: the ultimate resistance from the coefficients C1, C2, C3 of the
// friction angle, shallow above the transition depth and deep below it,
// times A = max(0.9, 3 - 0.8 z / D) under static loading (0.9 cyclic); the
// curve is A pu tanh(k z y / (A pu)).
#include <algorithm>
#include <cmath>

#include "soil/py_skeleton.h"

namespace korva {

namespace {

using py_detail::PyNode;
using py_detail::SmallDeflection;

const double PI_D = 3.141592653589793;
const double K0_SAND = double(0.4f);
const double SINGLE_1_2 = double(1.2f);

// Depth ratios of the coefficient tables and the coefficients A and B.
const double XBT[10] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
const double SANDAS[10] = {2.83f, 2.48f, 2.11f, 1.76f, 1.48f, 1.23f, 1.06f, 0.90f, 0.88f, 0.88f};
const double SANDBS[10] = {2.14f, 1.83f, 1.54f, 1.27f, 1.05f, 0.86f, 0.71f, 0.53f, 0.50f, 0.50f};
const double SANDAC[10] = {0.75f, 0.93f, 1.07f, 1.11f, 1.03f, 0.98f, 0.94f, 0.90f, 0.88f, 0.88f};
const double SANDBC[10] = {0.53f, 0.72f, 0.83f, 0.86f, 0.82f, 0.77f, 0.70f, 0.55f, 0.55f, 0.55f};

double square(double v) { return v * v; }

// The angles and earth-pressure coefficients of a friction angle.
struct SandAngles {
  double alpha = 0.0, beta = 0.0, ka = 0.0, tb = 0.0;
  explicit SandAngles(double phi)
      : alpha(phi / 2.0), beta(PI_D / 4.0 + phi / 2.0),
        ka(square(std::tan(PI_D / 4.0 - phi / 2.0))), tb(std::tan(beta)) {}
};

void fill_eqdepth_soil(const PyNode& n, double gam, double phi, double K0, EqDepthSoil& s) {
  const SandAngles a(phi);
  s.D = n.D;
  s.GAM = gam;
  s.PHI = phi;
  s.ALF = a.alpha;
  s.BET = a.beta;
  s.AK0 = K0;
  s.AKA = a.ka;
  s.TB2 = a.tb * a.tb;
  s.ZN = n.depth;
  std::copy(std::begin(XBT), std::end(XBT), std::begin(s.XBT));
}

// k of the profile, or the default of sand from the friction angle.
double sand_k(double X, double phi, double gam) {
  double k = SOILK(X);
  if (k <= 0.0) KSANDD(phi, gam, k, run_units());
  return k;
}

const Format FMT_SAND_HEAD(
    "(/,11X,'DEPTH BELOW GS',6X,'DIAM',6X,'PHI',5X,'GAMMA',10X,'A',9X,'B',15X,'PCT',7X,'PCD',/,"
    "17X,A2,13X,A2,13X,A3,A1,A2,A2,A1,/,10X,F10.2,5X,2F10.2,E10.2,2F10.2,10X,2E10.2)");
const Format FMT_APIS_HEAD(
    "(/,/,5X,'DEPTH',6X,'DIAM',6X,'PHI',2X,'GAMMA AVG',8X,'A',9X,'B',5X,'PCT',7X,'PCD',/,7X,A2,"
    "8X,A2,12X,A3,A1,A2,A2,A1,/,2F10.2,F10.1,E10.3,2F10.2,2E10.3)");
const Format FMT_EQ_DEPTH("(13X,'EQ. DEPTH =',F8.2,1X,A2)");
const Format FMT_SAND_UNITS("(/,38X,'Y',19X,'P',/,38X,A2,15X,A3,A1,A2)");
const Format FMT_APIS_UNITS("(/,37X,'Y',19X,'P',/,37X,A2,16X,A3,A1,A2)");

// The parameter lines of a whole curve of either criterion.
struct SandHeader {
  bool api;
  double depth, D, phi, gam, A, B, p1, p2, z;
};

void write_sand_header(const SandHeader& h) {
  const UNITLB_T& u = UNITLB;
  const int e = unit::ECHO;
  const double phid = h.phi * 180.0 / PI_D;
  const double gam = UNITKI(UNITF3(h.gam));
  write_formatted(e, h.api ? FMT_APIS_HEAD : FMT_SAND_HEAD, u.ULENB2(), u.ULENS2(), u.UFOUT3(),
                  u.USLASH(), u.ULENB2(), u.UPOW(), u.UCUB(), UNITFT(h.depth), UNITM3(h.D), phid,
                  gam, h.A, h.B, UNITKI(h.p1), UNITKI(h.p2));
  write_formatted(e, FMT_EQ_DEPTH, UNITFT(h.z), u.ULENB2());
  write_formatted(e, h.api ? FMT_APIS_UNITS : FMT_SAND_UNITS, u.ULEN2(), u.UFOUT3(), u.USLASH(),
                  u.ULEN2());
}

// ---- sand ----

struct SandCurve {
  static constexpr int32_t KIND = 4;
  static constexpr bool EQUIVALENT_DEPTH = true;

  int32_t istatc = 1;
  bool cap_pass_tables = false;  // pile-cap option on: pass 1 reads the tables with the cap width
  // Soil at the node.
  double gam = 0.0, phi = 0.0, k = 0.0;
  // The curve; m, n and C carry over to a node at zero depth.
  double z = 0.0, kx = 0.0, pst = 0.0, psd = 0.0, A = 0.0, B = 0.0, pu = 0.0, pm = 0.0, yu = 0.0,
         ym = 0.0, m = 0.0, n = 0.0, C = 0.0, yk = 0.0;

  bool soil(const PyNode& node, int32_t& status, SoilWarnings& warn) {
    gam = GAMAVG(node.X, status, warn);
    if (status != 0) return false;
    phi = PHICUR(node.X, status, warn);
    if (status != 0) return false;
    k = sand_k(node.X, phi, gam);
    return true;
  }

  void eqdepth_soil(const PyNode& node, EqDepthSoil& s) const {
    fill_eqdepth_soil(node, gam, phi, K0_SAND, s);
  }

  void constants(const PyNode& node) {
    z = node.z;
    const double D = node.D;
    const double z0 = node.depth;
    const SandAngles a(phi);
    const double tb = a.tb, tp = std::tan(phi), ta = std::tan(a.alpha);
    const double tbp = std::tan(a.beta - phi), sb = std::sin(a.beta);
    kx = k * z;
    pst = gam * z *
          (K0_SAND * z * tp * sb / (tbp * std::cos(a.alpha)) - a.ka * D +
           (tb / tbp) * (D + z * tb * ta) + K0_SAND * z * tb * (tp * sb - ta));
    const double tb4 = std::pow(tb, 4);
    psd = (a.ka * (std::pow(tb, 8) - 1.0) + K0_SAND * tp * tb4) * D * z0 * gam;
    const double ps = std::min(pst, psd);
    const bool statics = istatc == 1;
    const double* tA = statics ? SANDAS : SANDAC;
    const double* tB = statics ? SANDBS : SANDBC;
    const double x = PYLAY.GRNDX(node.pile) + z;
    const std::span<const double, 10> R(XBT);
    if (cap_pass_tables && node.pass == 1) {
      A = XBTABD(node.pile, node.set, x, D, std::span<const double, 10>(tA, 10), R);
      B = XBTABD(node.pile, node.set, x, D, std::span<const double, 10>(tB, 10), R);
    } else {
      A = XBTAB(node.pile, node.set, x, std::span<const double, 10>(tA, 10), R);
      B = XBTAB(node.pile, node.set, x, std::span<const double, 10>(tB, 10), R);
    }
    pu = A * ps;
    pm = B * ps;
    yu = 3.0 * D / 80.0;
    ym = D / 60.0;
    if (z > 0.0) {
      m = (pu - pm) / (yu - ym);
      n = pm / (m * ym);
      C = pm / std::pow(ym, 1.0 / n);
      yk = std::pow(C / kx, n / (n - 1.0));
    } else {
      yk = 2.0 * D;
    }
  }

  // The cyclic reduction is part of the cyclic coefficients.
  double static_resistance() const { return pu; }
  double cyclic_resistance() const { return pu; }

  double p(double y) const {
    double v;
    if (ym <= y) {
      v = y >= yu ? pu : pm + m * (y - ym);
    } else if (yk < y) {  // false when the parabola is undefined (no resistance)
      v = C * std::pow(y, 1.0 / n);
    } else {
      v = kx * y;
    }
    const double line = kx * y;
    return v < line ? v : line;  // also the line where v is not a number
  }

  SmallDeflection small(double y) const { return {kx, p(y), true}; }
  double small_modulus() const { return kx; }

  double default_point(int i) const {
    // ym / 10 also where the parabola is undefined (no resistance: yk is not a number).
    const double b = yk <= ym ? yk : ym / 10.0;
    if (i == 1) return 0.0;
    if (i == 2) return b / 2.0;
    if (i == 3) return b;
    if (i <= 12) return b + (i - 3) * (ym - b) / 10.0;
    switch (i) {
      case 13: return ym;
      case 14: return (yu + 2.0 * ym) / 3.0;
      case 15: return (2.0 * yu + ym) / 3.0;
      case 16: return yu;
      default: return SINGLE_1_2 * yu;
    }
  }

  void write_header(const PyNode& node) const {
    write_sand_header({false, node.depth, node.D, phi, gam, A, B, pst, psd, z});
  }
};

// ---- API sand ----

const double Y95 = 1.8317806720733643;
const double Y99 = 2.646652936935425;
const double Y9999 = 4.951635837554932;
const double API_DEPTH_FLOOR = double(1.0e-10f);
const double API_A_MIN = double(0.9f);
const double API_A_SLOPE = double(0.8f);


struct ApiSandCurve {
  static constexpr int32_t KIND = 8;
  static constexpr bool EQUIVALENT_DEPTH = true;

  int32_t istatc = 1;
  double gam = 0.0, c = 0.0, phi = 0.0, k = 0.0;
  double z = 0.0, pus = 0.0, pud = 0.0, A = 0.0, apu = 0.0, y0 = 0.0;

  bool soil(const PyNode& node, int32_t& status, SoilWarnings& warn) {
    gam = GAMAVG(node.X, status, warn);
    if (status != 0) return false;
    c = COHES(node.X, status, warn);
    if (status != 0) return false;
    phi = PHICUR(node.X, status, warn);
    if (status != 0) return false;
    if (node.node != NODTAB.NDLAYF(node.pile, node.layer) && phi < 1.0e-10) {
      // No friction below the layer's first node ends the pile with status
      // 30; its warning is written by the caller with the pile's others.
      warn.pending.push_back({SoilWarningKind::SAND_ZERO_PHI});
      status = 30;
      return false;
    }
    return true;
  }

  void eqdepth_soil(const PyNode& node, EqDepthSoil& s) const {
    fill_eqdepth_soil(node, gam, phi, 0.4, s);
    s.CU = c;
  }

  void constants(const PyNode& node) {
    z = node.z;
    const double D = node.D;
    const double z0 = node.depth;
    const SandAngles a(phi);
    const double K0 = 0.4;
    const double tb = a.tb, tp = std::tan(phi), ta = std::tan(a.alpha);
    const double tb2 = tb * tb;
    const double C1 =
        tb * (K0 * (std::sin(a.beta) * (1.0 / std::cos(a.alpha) + 1.0) * tp - ta) + ta * tb2);
    const double C2 = tb2 - a.ka;
    const double C3 = tb2 * tb2 * (K0 * tp + tb2) - a.ka;
    const double zt = (C3 - C2) * D / C1;
    pus = (C1 * z + C2 * D) * gam * z0;
    pud = C3 * D * gam * z0;
    const double pu = z > zt ? pud : pus;
    k = sand_k(node.X, phi, gam);
    A = istatc == 1 ? std::max(API_A_MIN, 3.0 - API_A_SLOPE * z / D) : API_A_MIN;
    apu = A * pu;
    y0 = z >= API_DEPTH_FLOOR ? apu / (k * z) : 0.0;
  }

  double static_resistance() const { return apu; }
  double cyclic_resistance() const { return apu; }

  double p(double y) const {
    if (z < API_DEPTH_FLOOR || apu == 0.0) return 0.0;  // no resistance: no 0 / 0
    return apu * std::tanh(y / y0);
  }

  SmallDeflection small(double y) const { return {k * z, p(y), true}; }
  double small_modulus() const { return k * z; }

  double default_point(int i) const {
    const double y95 = Y95 * y0, y99 = Y99 * y0, y9999 = Y9999 * y0;
    if (i <= 10) return (i - 1) * y95 / 10.0;
    switch (i) {
      case 11: return y95;
      case 12: return (y95 + y99) / 2.0;
      case 13: return y99;
      case 14: return (y9999 + 2.0 * y99) / 3.0;
      case 15: return (2.0 * y9999 + y99) / 3.0;
      case 16: return y9999;
      default: return SINGLE_1_2 * y9999;
    }
  }

  void write_header(const PyNode& node) const {
    write_sand_header({true, node.depth, node.D, phi, gam, A, 0.0, pus, pud, z});
  }
};

}  // namespace

void PYSAND(int32_t IPSET, int32_t L, int32_t& ISTAT, int32_t IPILE, int32_t IPFROW,
            std::span<const double> YN, std::span<double> ESN, std::span<const double> SMN1,
            std::span<const double> SMN2, std::span<double> ESMN, std::span<double> PN,
            SoilWarnings& warn) {
  SandCurve curve{};
  curve.istatc = CURCTL.ISTATC;
  curve.cap_pass_tables = RUNCTL.ICAPOP > 0;
  py_detail::generate_layer(curve, IPSET, L, ISTAT, IPILE, IPFROW,
                            {YN, ESN, SMN1, SMN2, ESMN, PN}, warn);
}

void PYAPIS(int32_t IPSET, int32_t L, int32_t& ISTAT, int32_t IPILE, int32_t IPFROW,
            std::span<const double> YN, std::span<double> ESN, std::span<const double> SMN1,
            std::span<const double> SMN2, std::span<double> ESMN, std::span<double> PN,
            SoilWarnings& warn) {
  ApiSandCurve curve{};
  curve.istatc = CURCTL.ISTATC;
  py_detail::generate_layer(curve, IPSET, L, ISTAT, IPILE, IPFROW,
                            {YN, ESN, SMN1, SMN2, ESMN, PN}, warn);
}

}  // namespace korva
