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

using py_detail::Multipliers;
using py_detail::PyNode;
using py_detail::PyPoint;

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

// What both curves share: one pass with the section diameter, no equivalent
// depth, nothing added to the layer resistance, and a plot record of their
// own for a printed point.
struct DepthlessCurve {
  static constexpr py_detail::Course COURSE{.kind = soiltype::VUGGY_LIMESTONE,
                                            .cap_pass = false,
                                            .equivalent_depth = false,
                                            .clear_above_ground = true};

  void add_resistance(double&, const PyNode&) const {}
  void write_point(double y, double p) const {
    py_detail::write_echo_point(y, p);
    write_formatted(unit::PLOT, FMT_PLOT_POINT, y, p);
  }
};

// The elastic subgrade at one node: ST the maximum stress transfer, ES the
// modulus of subgrade reaction.
struct ElasticCurve : DepthlessCurve {
  double ST = 0.0, ES = 0.0;
  double D = 0.0, kb = 0.0, pmax = 0.0, yel = 0.0;
  bool limited = false;  // a positive stress transfer with a positive modulus

  bool soil(const PyNode& n, int32_t& status, SoilWarnings& warn) {
    ST = COHES(n.X, status, warn);
    if (status != 0) return false;
    ES = SOILK(n.X);
    (void)GAMAVG(n.X, status, warn);
    return status == 0;
  }
  void constants(const PyNode& n) {
    D = n.D;
    kb = D * ES;
    pmax = D * ST;
    limited = ST > 0.0 && ES > 0.0;
    yel = limited ? ST / ES : 0.0;
  }
  double p(double y) const {
    if (limited && y >= yel) return pmax;
    return kb * y;
  }
  // Only a deflection of exactly zero takes the initial modulus, divided by
  // the y-multiplier alone.
  PyPoint point(double y, const Multipliers& m) const {
    const double pv = p(y);
    return {pv, y == 0.0 ? m.with_depth(kb / m.yfac) : m.secant(pv, y), false, false};
  }
  double default_point(int k) const {
    const double dy = limited ? yel / 10.0 : STEP_RATIO * D;
    return (k - 1) * dy;
  }
  void write_header(const PyNode& n) const {
    const UNITLB_T& u = UNITLB;
    write_formatted(unit::ECHO, FMT_ELASTIC_HEAD, u.ULENB2(), u.ULENS2(), u.UFOUT3(), u.USLASH(),
                    u.ULEN2(), u.UPOW(), u.USQR(), u.UFOUT3(), u.USLASH(), u.ULEN2(), u.UPOW(),
                    u.UCUB(), UNITFT(n.depth), UNITM3(D), UNITKI(ST), UNITKI(ES), u.ULEN2(),
                    u.UFOUT3(), u.USLASH(), u.ULEN2());
  }
};

// Vuggy limestone at one node: qu the compressive strength, su = qu / 2.
struct VuggyCurve : DepthlessCurve {
  double su = 0.0, gam = 0.0;
  double D = 0.0, Esi = 0.0, y1 = 0.0, p1 = 0.0, y2 = 0.0, pr = 0.0;

  bool soil(const PyNode& n, int32_t& status, SoilWarnings& warn) {
    const double qu = COHES(n.X, status, warn);
    if (status != 0) return false;
    su = 0.5 * qu;
    (void)COHAVG(n.X, status, warn);
    gam = GAMAVG(n.X, status, warn);
    if (status != 0) return false;
    (void)E50CUR(n.X);
    return true;
  }
  void constants(const PyNode& n) {
    D = n.D;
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
  // Below DEFMIN the initial modulus, divided by the y-multiplier alone.
  PyPoint point(double y, const Multipliers& m) const {
    const double pv = p(y);
    return {pv, y < MODCOM.DEFMIN ? m.with_depth(Esi / m.yfac) : m.secant(pv, y), false, false};
  }
  double default_point(int k) const { return (k - 1) * y2 / 15.0; }
  void write_header(const PyNode& n) const {
    const UNITLB_T& u = UNITLB;
    write_formatted(unit::ECHO, FMT_VUGGY_HEAD, u.ULENB2(), u.ULENS2(), u.UFOUT3(), u.USLASH(),
                    u.ULEN2(), u.UPOW(), u.USQR(), UNITFT(n.depth), UNITM3(D), UNITKI(su),
                    u.ULEN2(), u.UFOUT3(), u.USLASH(), u.ULEN2());
  }
};

using py_detail::generate;

}  // namespace

void PYELAS(PyPile& pile, int32_t L, int32_t& ISTAT) { generate<ElasticCurve>(pile, L, ISTAT); }
void PYVUGGY(PyPile& pile, int32_t L, int32_t& ISTAT) { generate<VuggyCurve>(pile, L, ISTAT); }

}  // namespace korva
