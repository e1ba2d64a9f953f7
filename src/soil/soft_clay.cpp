// Soft clay criteria: the ultimate resistance (3 + gamma' z / c + J z / D) c D
// capped at 9 c D, the cube-root curve p = 0.5 pu (y / y50)^(1/3) about
// y50 = 2.5 e50 D, held at pu beyond 8 y50 under static loading; under
// cyclic loading held at 0.72 pu beyond 3 y50 and, above the critical depth
// zr, falling to 0.72 pu z / zr at 15 y50. PYSCLAY takes J = 0.5, PYSCLJ the
// J of the profile, PYSCLK the latter capped by the straight line k z y.
#include <cmath>

#include "soil/py_skeleton.h"

namespace korva {

namespace {

using py_detail::PyNode;
using py_detail::SmallDeflection;

enum class SoftClayKind { FIXED_J, PROFILE_J, INITIAL_K };
using enum SoftClayKind;

const double ONE_THIRD = double(1.0f / 3.0f);
const double TWO_THIRDS = double(2.0f / 3.0f);
const double CYCLIC = double(0.72f);

// Echo header of a whole curve: parameter line, equivalent depth, point units.
const Format FMT_HEAD(
    "(/,9X,'DEPTH BELOW GS',6X,'DIAM',9X,'C',9X,'GAMMA',9X,'E50',/,15X,A2,13X,A2,7X,A3,A1,A2,A2,"
    "A1,4X,A3,A1,A2,A2,A1)");
const Format FMT_HEAD_J(
    "(/,9X,'DEPTH BELOW GS',6X,'DIAM',9X,'C',9X,'GAMMA',9X,'E50',11X,'J',/,15X,A2,13X,A2,7X,A3,"
    "A1,A2,A2,A1,4X,A3,A1,A2,A2,A1)");
const Format FMT_VALUES("(8X,F10.2,6X,F10.3,3X,E11.4,2X,E11.4,1X,E12.4)");
const Format FMT_VALUES_J("(8X,F10.2,6X,F10.3,3X,E11.4,2X,E11.4,1X,E12.4,E12.4)");

struct SoftClayHeader {
  SoftClayKind kind;
  double depth, D, c, gam, e50, J, z;
};

void write_soft_clay_header(const SoftClayHeader& h) {
  const UNITLB_T& u = UNITLB;
  const int e = unit::ECHO;
  const double c = UNITKI(UNITF2(h.c));
  const double gam = UNITKI(UNITF3(h.gam));
  if (h.kind == SoftClayKind::FIXED_J) {
    write_formatted(e, FMT_HEAD, u.ULENB2(), u.ULENS2(), u.UFOUT3(), u.USLASH(), u.ULENB2(),
                    u.UPOW(), u.USQR(), u.UFOUT3(), u.USLASH(), u.ULENB2(), u.UPOW(), u.UCUB());
    write_formatted(e, FMT_VALUES, UNITFT(h.depth), UNITM3(h.D), c, gam, h.e50);
  } else {
    write_formatted(e, FMT_HEAD_J, u.ULENB2(), u.ULENS2(), u.UFOUT3(), u.USLASH(), u.ULENB2(),
                    u.UPOW(), u.USQR(), u.UFOUT3(), u.USLASH(), u.ULENB2(), u.UPOW(), u.UCUB());
    write_formatted(e, FMT_VALUES_J, UNITFT(h.depth), UNITM3(h.D), c, gam, h.e50, h.J);
  }
  py_detail::write_depth_and_units(h.z, py_detail::FMT_UNITS_AFTER_NAMES);
}

// The soft clay curve at one node.
struct SoftClayCurve {
  static constexpr py_detail::Course COURSE{.kind = soiltype::SOFT_CLAY};

  SoftClayKind kind;
  int32_t istatc = CURCTL.CTL.ISTATC;
  // Soil at the node.
  double c = 0.0, gam = 0.0, e50 = 0.0, J = 0.5, k = 0.0;
  // The curve.
  double z = 0.0, pu = 0.0, y50 = 0.0, y3 = 0.0, y8 = 0.0, y15 = 0.0, zr = 0.0, pc = 0.0,
         pr = 0.0, es0 = 0.0, kz = 0.0;

  bool soil(const PyNode& n, int32_t& status, SoilWarnings& warn) {
    c = COHES(n.X, status, warn);
    if (status != 0) return false;
    gam = GAMAVG(n.X, status, warn);
    if (status != 0) return false;
    e50 = E50CUR(n.X);
    J = kind == SoftClayKind::FIXED_J ? 0.5 : JCUR(n.X);
    const UnitSystem units = run_units();
    if (e50 <= 0.0) E50SOFT(c, e50, units);
    if (kind == SoftClayKind::INITIAL_K) k = py_detail::clay_k(n.X, c, units, istatc);
    return true;
  }

  void eqdepth_soil(EqDepthSoil& s) const { s.CU = c, s.GAM = gam, s.AJ = J; }

  void constants(const PyNode& n) {
    z = n.z;
    const double D = n.D;
    const double Np = c > 0.0 ? 3.0 + gam * z / c + J * z / D : 0.0;
    pu = (Np > 9.0 ? 9.0 : Np) * c * D;
    y50 = 2.5 * e50 * D;
    y3 = 3.0 * y50;
    y8 = 8.0 * y50;
    y15 = 15.0 * y50;
    zr = 6.0 * c * D / (J * c + gam * D);
    if (!(zr >= MODCOM.EPSDEP)) zr = D;  // also without strength and weight (0 / 0)
    pc = CYCLIC * pu;
    pr = CYCLIC * pu * z / zr;
    es0 = y50 > 0.0 ? 0.5 * pu * std::pow(y50 / MODCOM.DEFMIN, TWO_THIRDS) / y50 : 0.0;
    kz = k * z;
  }

  double static_resistance() const { return pu; }
  double cyclic_resistance() const { return pc; }

  double cube_root_law(double y) const {
    if (y50 <= 0.0) return pu;
    return 0.5 * pu * std::pow(y / y50, ONE_THIRD);
  }

  double curve(double y) const {
    if (y <= y3) return cube_root_law(y);
    if (istatc == 1) return y <= y8 ? cube_root_law(y) : pu;
    if (z >= zr) return pc;
    if (y <= y15) return pc + (y - y3) * (pr - pc) / (y15 - y3);
    return pr;
  }

  double p(double y) const {
    const double v = curve(y);
    if (kind != SoftClayKind::INITIAL_K) return v;
    return std::min(v, kz * y);
  }

  SmallDeflection small(double y) const {
    if (kind != SoftClayKind::INITIAL_K) return {es0, y * es0, true};
    return {kz, std::min(cube_root_law(y), kz * y), false};
  }
  double small_modulus() const { return kind == SoftClayKind::INITIAL_K ? kz : es0; }

  double default_point(int n) const { return y8 * py_detail::CLAY_DEFAULT_POINTS[n - 1]; }

  void write_header(const PyNode& n) const {
    write_soft_clay_header({kind, n.depth, n.D, c, gam, e50, J, z});
  }
};

void soft_clay(SoftClayKind kind, PyPile& pile, int32_t L, int32_t& ISTAT) {
  py_detail::generate_layer(SoftClayCurve{kind}, pile, L, ISTAT);
}

}  // namespace

void PYSCLAY(PyPile& pile, int32_t L, int32_t& ISTAT) { soft_clay(FIXED_J, pile, L, ISTAT); }
void PYSCLJ(PyPile& pile, int32_t L, int32_t& ISTAT) { soft_clay(PROFILE_J, pile, L, ISTAT); }
void PYSCLK(PyPile& pile, int32_t L, int32_t& ISTAT) { soft_clay(INITIAL_K, pile, L, ISTAT); }

}  // namespace korva
