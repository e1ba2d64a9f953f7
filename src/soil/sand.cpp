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

#include "common/status.h"

#include "soil/sand_wedge.h"

namespace korva {

namespace {

using py_detail::PyNode;
using py_detail::SmallDeflection;

using py_detail::SAND_PI;
using py_detail::SandAngles;

const double SINGLE_1_2 = double(1.2f);

// k of the profile, or the default of sand from the friction angle.
double sand_k(double X, double phi, double gam) {
  double k = SOILK(X);
  if (k <= 0.0) KSANDD(phi, gam, k, run_units());
  return k;
}

// The parameter lines of a whole curve of either criterion.
struct SandHeader {
  bool api;
  double depth, D, phi, gam, A, B, p1, p2, z;
};

const Format FMT_SAND_HEAD(
    "(/,11X,'DEPTH BELOW GS',6X,'DIAM',6X,'PHI',5X,'GAMMA',10X,'A',9X,'B',15X,'PCT',7X,'PCD',/,"
    "17X,A2,13X,A2,13X,A3,A1,A2,A2,A1,/,10X,F10.2,5X,2F10.2,E10.2,2F10.2,10X,2E10.2)");
const Format FMT_APIS_HEAD(
    "(/,/,5X,'DEPTH',6X,'DIAM',6X,'PHI',2X,'GAMMA AVG',8X,'A',9X,'B',5X,'PCT',7X,'PCD',/,7X,A2,"
    "8X,A2,12X,A3,A1,A2,A2,A1,/,2F10.2,F10.1,E10.3,2F10.2,2E10.3)");

void write_sand_header(const SandHeader& h) {
  const UNITLB_T& u = UNITLB;
  const double phid = h.phi * 180.0 / SAND_PI;
  const double gam = UNITKI(UNITF3(h.gam));
  write_formatted(unit::ECHO, h.api ? FMT_APIS_HEAD : FMT_SAND_HEAD, u.ULENB2(), u.ULENS2(),
                  u.UFOUT3(), u.USLASH(), u.ULENB2(), u.UPOW(), u.UCUB(), UNITFT(h.depth),
                  UNITM3(h.D), phid, gam, h.A, h.B, UNITKI(h.p1), UNITKI(h.p2));
  py_detail::write_depth_and_units(
      h.z, h.api ? py_detail::FMT_UNITS_BELOW_37 : py_detail::FMT_UNITS_BELOW_38);
}

// ---- sand ----

struct SandCurve {
  static constexpr py_detail::Course COURSE{.kind = soiltype::SAND};

  int32_t istatc = CURCTL.CTL.ISTATC;
  bool cap_pass_tables = RUNCTL.ICAPOP > 0;  // pass 1 reads the tables with the cap width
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

  void eqdepth_soil(EqDepthSoil& s) const {
    py_detail::fill_sand_eqdepth_soil(gam, phi, py_detail::SAND_K0, s);
  }

  void constants(const PyNode& node) {
    z = node.z;
    const double D = node.D;
    kx = k * z;
    const py_detail::SandResistance r = py_detail::sand_resistance(phi, gam, z, z, node.depth, D);
    pst = r.pst;
    psd = r.psd;
    const double ps = std::min(pst, psd);
    const py_detail::SandCoefficients ab =
        py_detail::sand_coefficients(node, z, istatc == 1, cap_pass_tables);
    A = ab.A;
    B = ab.B;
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
  static constexpr py_detail::Course COURSE{.kind = soiltype::API_SAND};

  int32_t istatc = CURCTL.CTL.ISTATC;
  double gam = 0.0, c = 0.0, phi = 0.0, k = 0.0;
  double z = 0.0, pus = 0.0, pud = 0.0, A = 0.0, apu = 0.0, y0 = 0.0;

  bool soil(const PyNode& node, int32_t& status, SoilWarnings& warn) {
    if (!py_detail::c_phi_soil(node, status, warn, gam, c, phi)) return false;
    if (py_detail::no_friction_below_first(node, phi)) {
      // No friction below the layer's first node ends the pile with status
      // 30; its warning is written by the caller with the pile's others.
      warn.pending.push_back({SoilWarningKind::SAND_ZERO_PHI});
      status = status::SAND_ZERO_PHI;
      return false;
    }
    return true;
  }

  void eqdepth_soil(EqDepthSoil& s) const {
    py_detail::fill_sand_eqdepth_soil(gam, phi, 0.4, s);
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

using py_detail::generate;

}  // namespace

void PYSAND(PyPile& pile, int32_t L, int32_t& ISTAT) { generate<SandCurve>(pile, L, ISTAT); }
void PYAPIS(PyPile& pile, int32_t L, int32_t& ISTAT) { generate<ApiSandCurve>(pile, L, ISTAT); }

}  // namespace korva
