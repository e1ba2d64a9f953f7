// Weak rock criterion: an initial straight line of slope Kir up to yA, then
// the fourth-root curve p = 0.5 pur (y / yrm)^(1/4), which reaches the
// ultimate resistance pur at 16 yrm, yrm = krm D. The ultimate resistance
// grows from alpha_r qur D with the depth xr into the rock (measured from the
// top of the layer) to 5.2 alpha_r qur D below xr = 3 D, alpha_r = 1 - RQD / 150;
// the initial slope from 100 Er to 500 Er over the same depth. One sweep over
// the nodes with the section diameter, no equivalent depth; static and cyclic
// loading give the same curve.
#include <cmath>

#include "common/status.h"

#include "soil/py_skeleton.h"

namespace korva {

namespace {

using py_detail::Multipliers;
using py_detail::PyNode;
using py_detail::PyPoint;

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

// The weak rock curve at one node. One pass with the section diameter, no
// equivalent depth: the depth into the rock is measured from the top of the
// layer.
struct WeakRockCurve {
  static constexpr py_detail::Course COURSE{
      .kind = soiltype::WEAK_ROCK, .cap_pass = false, .equivalent_depth = false,
      .clear_above_ground = true};

  // Rock at the node: half the strength, the strength factor of the RQD, the
  // average strength (of the profile above the node), the unit weight, krm
  // and Er.
  double s = 0.0, alpha = 0.0, s_top = 0.0, cavg = 0.0, gam = 0.0, krm = 0.0, Er = 0.0;
  // Running integral of the half-strength over depth from the layer's first
  // node, with the half-strength of the node evaluated before.
  double integral = 0.0, s_prev = 0.0;
  // The curve.
  double pur = 0.0, Kir = 0.0, yrm = 0.0, yA = 0.0;

  bool soil(const PyNode& n, int32_t& status, SoilWarnings& warn) {
    s = 0.5 * COHES(n.X, status, warn);
    if (status != 0) return false;
    alpha = 1.0 - RQDCUR(n.X) * RQD_FRACTION;
    // A rock without strength has no curve (at the layer's first node too:
    // there it would leave 0 / 0 for the modulus). Its warning is the
    // pile's, written by the caller after the loop over the piles.
    if (s < NO_STRENGTH) {
      warn.pending.push_back({SoilWarningKind::ROCK_NO_STRENGTH});
      status = status::WEAK_ROCK_STRENGTH;
      return false;
    }
    if (PYWHL.IPYWHL == 1) {
      s_top = 0.5 * COHES(n.laytop, status, warn);
      if (status != 0) return false;
    }
    cavg = COHAVG(n.X, status, warn);
    gam = GAMAVG(n.X, status, warn);
    if (status != 0) return false;
    krm = E50CUR(n.X);
    Er = ERCUR(n.X);
    return true;
  }

  void constants(const PyNode& n) {
    // Average half-strength of the rock above the node.
    double s_avg = s;
    if (n.node != n.first) {
      integral += 0.5 * (s_prev + s) * (n.X - NODEX(n.pile, n.node - 1));
      s_avg = integral / (n.X - NODEX(n.pile, n.first));
    }
    s_prev = s;
    if (PYWHL.IPYWHL == 1) s_avg = 0.5 * (s + s_top);
    if (n.layer == 1) s_avg = 0.5 * cavg;

    const double D = n.D;
    const double xr = std::min(n.depth, n.X - n.laytop) + INTO_ROCK;
    if (xr <= 3.0 * D) {
      pur = 2.0 * alpha * s_avg * (D + NEAR_SURFACE * xr);
      Kir = Er * (100.0 + 400.0 * xr / (3.0 * D));
    } else {
      pur = DEEP * alpha * s_avg * D;
      Kir = 500.0 * Er;
    }
    yrm = krm * D;
    yA = std::pow(pur / (2.0 * std::pow(yrm, 0.25) * Kir), FOUR_THIRDS);
  }

  // The layer sum steps by the pile's first increment, each node once.
  void add_resistance(double& sum, const PyNode& n) const {
    if (n.node != n.first) sum += n.h * pur;
    if (n.node == n.last) sum += (n.laybot - n.X) * pur;
  }

  double p(double y) const {
    if (y < yA) return Kir * y;
    return std::min(pur, 0.5 * pur * std::pow(y / yrm, 0.25));
  }

  // On the initial line the modulus is its own slope, without multipliers
  // (also where a curve without slope or reach leaves no secant at y = 0).
  PyPoint point(double y, const Multipliers& m) const {
    const double pv = p(y);
    return {pv, (y >= yA && y > 0.0) ? m.secant(pv, y) : Kir, false, false};
  }

  double default_point(int k) const {
    if (k <= 1) return yA;
    if (k <= 15) return yA + DEFAULT_FRACTIONS[k - 2] * (16.0 * yrm - yA);
    return k == 16 ? 16.0 * yrm : 20.0 * yrm;
  }

  void write_header(const PyNode& n) const {
    const UNITLB_T& u = UNITLB;
    write_formatted(unit::ECHO, FMT_HEAD, u.ULENB2(), u.ULENS2(), u.UFOUT3(), u.USLASH(),
                    u.ULEN2(), u.UPOW(), u.USQR(), u.UFOUT3(), u.USLASH(), u.ULEN2(), "  ", " ",
                    u.UFOUT3(), u.USLASH(), u.ULENB2(), u.UPOW(), u.UCUB(), UNITFT(n.depth),
                    UNITM3(n.D), UNITKI(s), UNITKI(pur), UNITKI(UNITF3(gam)), krm, u.ULEN2(),
                    u.UFOUT3(), u.USLASH(), u.ULEN2());
  }

  void write_point(double y, double pv) const {
    write_formatted(unit::ECHO, FMT_ECHO_POINT, y, UNITKI(pv));
    write_formatted(unit::PLOT, FMT_PLOT_POINT, y, pv);
  }
};

using py_detail::generate;

}  // namespace

void PYROCK(PyPile& pile, int32_t L, int32_t& ISTAT) { generate<WeakRockCurve>(pile, L, ISTAT); }

}  // namespace korva
