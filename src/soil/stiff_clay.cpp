// Stiff clay criteria.
//
// With free water (PYSTFW): the ultimate resistance min((2 ca + gamma' z) D +
// 2.83 ca z, 11 c D), the empirical coefficients As (static) and Ac (cyclic)
// of the depth ratio, a five-branch static curve about y50 = e50 D and a
// three-branch cyclic curve, both capped by the initial line k z y.
//
// Without free water (PYSTFC, and PYSTFK capped by k z y): the ultimate
// resistance min((gamma' D + 0.5 ca) z + 3 D ca, 9 D c), the quarter-power
// curve 0.5 pu (y / y50)^(1/4) about y50 = 2.5 e50 D up to pu at 16 y50,
// widened under cyclic loading by the number of load cycles N.
//
// ca is the average strength of the layer above the node (of the profile in
// the first layer).
#include <cmath>

#include "soil/py_skeleton.h"

namespace korva {

namespace {

using py_detail::PyNode;
using py_detail::SmallDeflection;

enum class StiffClayKind { FREE_WATER, NO_FREE_WATER, INITIAL_K };
using enum StiffClayKind;

const double F2_83 = double(2.83f);
const double F0_411 = double(0.411f);
const double F1_225 = double(1.225f);
const double F0_75 = 0.75;
const double F0_936 = double(0.936f);
const double F0_418 = double(0.418f);
const double F0_055 = double(0.055f);
const double F4_1 = double(4.1f);
const double F0_45 = double(0.45f);
const double F0_6 = double(0.6f);
const double F1_8 = double(1.8f);
const double F1_4 = double(1.4f);
const double F0_085 = double(0.085f);
const double F0_102 = double(0.102f);
const double F0_05 = double(0.05f);
const double F9_6 = double(9.6f);

const Format FMT_WATER_HEAD(
    "(/,9X,'DEPTH BELOW GS',6X,'DIAM',8X,'C',9X,'CAVG',6X,'GAMMA',8X,'E50',/,15X,A2,13X,A2,5X,"
    "2(A3,A1,2A2,A1,2X),A3,A1,2A2,A1,/,9X,F10.2,5X,F10.3,3(1X,E10.2),E12.4)");
const Format FMT_WATER_COEFFICIENTS(
    "(9X,'AS =',F5.2,',',4X,'AC =',F5.2,',',4X,'EQ. DEPTH =',F8.2,1X,A2)");
const Format FMT_DRY_HEAD(
    "(/,10X,'DEPTH BELOW GS',5X,'DIAM',8X,'C',7X,'CAVG',6X,'GAMMA',7X,'E50',/,16X,A2,12X,A2,5X,"
    "3(A3,A1,A2,A2,A1,1X),/,10X,F10.2,5X,F10.3,3E10.2,E12.4)");

struct StiffClayHeader {
  StiffClayKind kind;
  double depth, D, c, ca, gam, e50, As, Ac, z;
};

void write_stiff_clay_header(const StiffClayHeader& h) {
  const UNITLB_T& u = UNITLB;
  const int e = unit::ECHO;
  const double c = UNITKI(UNITF2(h.c));
  const double ca = UNITKI(UNITF2(h.ca));
  const double gam = UNITKI(UNITF3(h.gam));
  const bool water = h.kind == StiffClayKind::FREE_WATER;
  write_formatted(e, water ? FMT_WATER_HEAD : FMT_DRY_HEAD, u.ULENB2(), u.ULENS2(), u.UFOUT3(),
                  u.USLASH(), u.ULENB2(), u.UPOW(), u.USQR(), u.UFOUT3(), u.USLASH(), u.ULENB2(),
                  u.UPOW(), u.USQR(), u.UFOUT3(), u.USLASH(), u.ULENB2(), u.UPOW(), u.UCUB(),
                  UNITFT(h.depth), UNITM3(h.D), c, ca, gam, h.e50);
  if (water) {
    write_formatted(e, FMT_WATER_COEFFICIENTS, h.As, h.Ac, UNITFT(h.z), u.ULENB2());
    write_formatted(e, py_detail::FMT_UNITS_AFTER_NAMES, u.ULEN2(), u.UFOUT3(), u.USLASH(),
                    u.ULEN2());
  } else {
    py_detail::write_depth_and_units(h.z, py_detail::FMT_UNITS_BELOW_38);
  }
}

// The stiff clay curves at one node.
struct StiffClayCurve {
  StiffClayKind kind;
  int32_t istatc = CURCTL.CTL.ISTATC;
  double ncycle = CURCTL.CTL.load_cycles();
  bool cap_pass_tables = RUNCTL.ICAPOP > 0;  // pass 1 reads As, Ac with the cap width
  // Soil at the node.
  double c = 0.0, ca = 0.0, gam = 0.0, e50 = 0.0, k = 0.0;
  // Running strength integral of the layer: the strength and node last looked up.
  double S = 0.0, c_prev = 0.0;
  int32_t last_node = 0;
  // The curve.
  double z = 0.0, pu = 0.0, pu_prev = 0.0, pu_last = 0.0, y50 = 0.0, kz = 0.0, As = 0.0,
         Ac = 0.0, B = 0.0, yp = 0.0, y16 = 0.0, ycyc = 0.0, es_small = 0.0;

  bool statics() const { return istatc == 1; }

  // One node of the strength integral of the layer.
  void advance(const PyNode& n, int32_t first, int32_t j, double cj) {
    if (j == first) {
      S = 0.0;
    } else {
      S += 0.5 * (c_prev + cj) * (NODEX(n.pile, j) - NODEX(n.pile, j - 1));
    }
    c_prev = cj;
  }

  bool soil(const PyNode& n, int32_t& status, SoilWarnings& warn) {
    const int32_t first = NODTAB.NDLAYF(n.pile, n.layer);
    const int32_t i = n.node;
    if (kind == StiffClayKind::FREE_WATER && i > first) {
      // The free-water criterion integrates the strength over every node of
      // the layer, also those above the ground line that are not evaluated.
      const int32_t from = (last_node >= first && last_node < i) ? last_node + 1 : first;
      for (int32_t j = from; j < i; ++j) {
        const double cj = COHES(NODEX(n.pile, j), status, warn);
        if (status != 0) return false;
        advance(n, first, j, cj);
      }
    }
    c = COHES(n.X, status, warn);
    if (status != 0) return false;
    advance(n, first, i, c);
    last_node = i;
    if (n.layer == 1) {
      ca = COHAVG(n.X, status, warn);
    } else if (PYWHL.IPYWHL == 1) {
      const double ctop = COHES(SOILPRF.LAYTOP(n.layer), status, warn);
      if (status != 0) return false;
      ca = 0.5 * (c + ctop);
    } else {
      ca = i == first ? c : S / (n.X - NODEX(n.pile, first));
    }
    gam = GAMAVG(n.X, status, warn);
    if (status != 0) return false;
    const UnitSystem units = run_units();
    e50 = E50CUR(n.X);
    if (e50 <= 0.0) E50CLAY(c, e50, 2, units);
    if (kind != StiffClayKind::NO_FREE_WATER) k = py_detail::clay_k(n.X, c, units, istatc);
    return true;
  }

  void eqdepth_soil(EqDepthSoil& s) const { s.CU = c, s.CA = ca, s.GAM = gam; }

  void constants(const PyNode& n) {
    z = n.z;
    const double D = n.D;
    if (kind == StiffClayKind::FREE_WATER) {
      if (z < py_detail::BELOW_GROUND) z = 0.0;
      const double xeq = z + PYLAY.GRNDX(n.pile);
      if (cap_pass_tables && n.pass == 1) {
        As = ASTABD(n.pile, n.set, xeq, D);
        Ac = ACTABD(n.pile, n.set, xeq, D);
      } else {
        As = ASTAB(n.pile, n.set, xeq);
        Ac = ACTAB(n.pile, n.set, xeq);
      }
      pu = std::min((2.0 * ca + gam * z) * D + F2_83 * ca * z, 11.0 * c * D);
      y50 = e50 * D;
      B = As * y50;
      yp = F4_1 * Ac * y50;
    } else {
      pu = std::min((gam * D + 0.5 * ca) * z + 3.0 * D * ca, 9.0 * D * c);
      y50 = 2.5 * e50 * D;
      const double lg = std::log10(ncycle);
      y16 = statics() ? 16.0 * y50 : (16.0 + F9_6 * lg) * y50;
      ycyc = (1.0 + F0_6 * lg) * y50;
      es_small = y50 > 0.0 ? 0.5 * pu * std::pow(y50 / MODCOM.DEFMIN, 0.75) / y50 : 0.0;
    }
    pu_prev = pu_last;
    pu_last = pu;
    kz = k * z;
  }

  // The layer sum of the free-water criterion is a trapezoid over the nodes
  // times the residual factor of the loading.
  double static_resistance() const {
    if (kind != StiffClayKind::FREE_WATER) return pu;
    return 0.5 * (pu_prev + pu) * (F1_225 * std::sqrt(As) - F0_411 - F0_75 * As);
  }
  double cyclic_resistance() const {
    if (kind != StiffClayKind::FREE_WATER) return pu;
    return 0.5 * (pu_prev + pu) * (F0_936 * Ac - F0_418 * As);
  }

  double free_water(double y) const {
    if (statics()) {
      if (y <= B) return 0.5 * pu * std::sqrt(y / y50);
      if (y <= 6.0 * B)
        return 0.5 * pu * std::sqrt(y / y50) - F0_055 * pu * std::pow(y / B - 1.0, 1.25);
      if (y <= 18.0 * B)
        return 0.5 * pu * std::sqrt(6.0 * As) - F0_411 * pu - 0.0625 * pu * (y - 6.0 * B) / y50;
      return pu * (0.5 * std::sqrt(6.0 * As) - F0_411 - F0_75 * As);
    }
    if (y <= F0_6 * yp) {
      const double r = std::fabs((y - F0_45 * yp) / (F0_45 * yp));
      return Ac * pu * (1.0 - std::pow(r, 2.5));
    }
    if (y <= F1_8 * yp) return F0_936 * Ac * pu - F0_085 * pu * (y - F0_6 * yp) / y50;
    return F0_936 * Ac * pu - F0_102 * pu * yp / y50;
  }

  double quarter_power(double y) const {
    if (y50 <= 0.0) return y > 0.0 ? pu : 0.0;  // no strain: at once on the plateau
    if (statics()) return y <= y16 ? 0.5 * pu * std::pow(y / y50, 0.25) : pu;
    return std::min(0.5 * pu * std::pow(y / ycyc, 0.25), pu);
  }

  double p(double y) const {
    if (kind == StiffClayKind::FREE_WATER) {
      // Without strain (no default outside English and SI units) the static
      // curve is the residual and the cyclic one is not a number: the line.
      const double v = free_water(y), line = kz * y;
      return v < line ? v : line;
    }
    const double v = quarter_power(y);
    return kind == StiffClayKind::INITIAL_K ? std::min(v, kz * y) : v;
  }

  SmallDeflection small(double y) const {
    if (kind == StiffClayKind::FREE_WATER) return {kz, kz * y, true};
    return {small_modulus(), p(y), true};
  }
  double small_modulus() const { return kind == StiffClayKind::NO_FREE_WATER ? es_small : kz; }

  double default_point(int i) const {
    if (kind != StiffClayKind::FREE_WATER) return y16 * py_detail::CLAY_DEFAULT_POINTS[i - 1];
    if (statics()) {
      const double b = As * y50;
      if (i <= 13) return (i - 1) * 0.5 * b;
      const double tail[4] = {10.0, 14.0, 18.0, 26.0};
      return tail[i - 14] * b;
    }
    if (i <= 13) return (i - 1) * F0_05 * yp;
    const double tail[4] = {1.0, F1_4, F1_8, 10.0};
    return tail[i - 14] * yp;
  }

  void write_header(const PyNode& n) const {
    write_stiff_clay_header({kind, n.depth, n.D, c, ca, gam, e50, As, Ac, z});
  }
};

// The three criteria, with the curve kind of the export cells (the soil type
// code).
constexpr int32_t export_kind(StiffClayKind kind) {
  switch (kind) {
    case FREE_WATER: return soiltype::STIFF_CLAY_FREE_WATER;
    case NO_FREE_WATER: return soiltype::STIFF_CLAY_NO_FREE_WATER;
    case INITIAL_K: break;
  }
  return soiltype::STIFF_CLAY_INITIAL_K;
}

template <StiffClayKind KIND>
struct StiffClayOf : StiffClayCurve {
  static constexpr py_detail::Course COURSE{.kind = export_kind(KIND)};
  StiffClayOf() : StiffClayCurve{KIND} {}
};

template <StiffClayKind KIND>
void stiff_clay(PyPile& pile, int32_t L, int32_t& ISTAT) {
  py_detail::generate_layer(StiffClayOf<KIND>{}, pile, L, ISTAT);
}

}  // namespace

void PYSTFW(PyPile& pile, int32_t L, int32_t& ISTAT) { stiff_clay<FREE_WATER>(pile, L, ISTAT); }
void PYSTFC(PyPile& pile, int32_t L, int32_t& ISTAT) { stiff_clay<NO_FREE_WATER>(pile, L, ISTAT); }
void PYSTFK(PyPile& pile, int32_t L, int32_t& ISTAT) { stiff_clay<INITIAL_K>(pile, L, ISTAT); }

}  // namespace korva
