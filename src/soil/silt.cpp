// Silt criterion: a soil with cohesion and friction. The ultimate resistance
// pu = A puf has the frictional part puf of the sand wedge and flow-around
// mechanisms; the resistance pm = 1.5 puf + puc at ym = D / 60 adds the
// cohesive part puc of the soft-clay form. The curve starts on the initial
// line k z y and, by where that line meets the rest, follows one of three
// shapes: parabola, straight line and plateau (1); straight line and plateau
// (2); plateau only (3); every segment capped by k z y.
#include <algorithm>
#include <cmath>

#include "common/status.h"

#include "soil/sand_wedge.h"

namespace korva {

namespace {

using py_detail::PyNode;
using py_detail::SmallDeflection;

using py_detail::SAND_PI;

const double ZERO_SINE = double(1.0e-10f);

const Format FMT_HEAD(
    "(/,/,5X,'DEPTH',6X,'DIAM',6X,'PHI',2X,'GAMMA AVG',8X,'A',9X,'B',5X,'Puc',7X,'Puf',/,7X,A2,"
    "8X,A2,12X,A3,A1,A2,A2,A1,22X,A3,A1,A2,4X,A3,A1,A2,/,2F10.2,F10.1,E10.3,2F10.2,2E10.3)");

struct SiltHeader {
  double depth, D, phi, gam, A, B, puc, puf, z;
};

void write_silt_header(const SiltHeader& h) {
  const UNITLB_T& u = UNITLB;
  const int e = unit::ECHO;
  write_formatted(e, FMT_HEAD, u.ULENB2(), u.ULENS2(), u.UFOUT3(), u.USLASH(), u.ULENB2(),
                  u.UPOW(), u.UCUB(), u.UFOUT3(), u.USLASH(), u.ULEN2(), u.UFOUT3(), u.USLASH(),
                  u.ULEN2(), UNITFT(h.depth), UNITM3(h.D), h.phi * 180.0 / SAND_PI,
                  UNITKI(UNITF3(h.gam)), h.A, h.B, UNITKI(h.puc), UNITKI(h.puf));
  py_detail::write_depth_and_units(h.z, py_detail::FMT_UNITS_BELOW_37);
}

// The smaller of a segment and the initial line (the line where the segment
// is not a number).
double capped(double v, double line) { return v < line ? v : line; }

struct SiltCurve {
  static constexpr py_detail::Course COURSE{.kind = soiltype::SILT};

  int32_t istatc = CURCTL.CTL.ISTATC;
  bool cap_pass_tables = RUNCTL.ICAPOP > 0;
  // Soil at the node.
  double gam = 0.0, c = 0.0, phi = 0.0, k = 0.0;
  // The curve; the shape and its parameters carry over to a node at zero depth.
  double z = 0.0, kx = 0.0, puf = 0.0, puc = 0.0, A = 0.0, B = 0.0, pu = 0.0, pu_prev = 0.0,
         pu_last = 0.0, pm = 0.0, yu = 0.0, ym = 0.0;
  int shape = 1;
  double m = 0.0, n = 0.0, C = 0.0, yk = 0.0, yi = 0.0, yp = 0.0;

  bool soil(const PyNode& node, int32_t& status, SoilWarnings& warn) {
    if (!py_detail::c_phi_soil(node, status, warn, gam, c, phi)) return false;
    if (py_detail::no_friction_below_first(node, phi)) {
      status = status::SILT_ZERO_PHI;
    } else if (1.0 - std::cos(phi) * std::cos(phi) < ZERO_SINE) {
      status = status::SILT_SLOPE_ANGLE;
    }
    // The friction angle ends the pile (zero, or a vanishing sine); the warning is written by the caller with the pile's
    // others.
    if (status != 0) {
      warn.pending.push_back({status == status::SILT_ZERO_PHI ? SoilWarningKind::SILT_ZERO_PHI
                                                              : SoilWarningKind::SILT_SLOPE_ANGLE});
      return false;
    }
    k = SOILK(node.X);
    if (k <= 0.0) KCPHI(gam, c, phi, k, run_units(), istatc);
    return true;
  }

  void eqdepth_soil(EqDepthSoil& s) const {
    py_detail::fill_sand_eqdepth_soil(gam, phi, py_detail::SAND_K0, s);
    s.CU = c;
  }

  void constants(const PyNode& node) {
    z = node.z;
    const double D = node.D;
    const double z0 = node.depth;
    kx = k * z;
    const py_detail::SandResistance r = py_detail::sand_resistance(phi, gam, z0, z, z0, D);
    puf = std::min(r.pst, r.psd);
    if (c > 0.0) {
      const double Np = gam * z / c + 3.0 + 0.5 * z / D;
      puc = Np < 9.0 ? Np * c * D : 9.0 * c * D;
    } else {
      puc = 0.0;
    }
    const py_detail::SandCoefficients ab =
        py_detail::sand_coefficients(node, z, istatc == 1, cap_pass_tables);
    A = ab.A;
    B = ab.B;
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

using py_detail::generate;

}  // namespace

void PYSILT(PyPile& pile, int32_t L, int32_t& ISTAT) { generate<SiltCurve>(pile, L, ISTAT); }

}  // namespace korva
