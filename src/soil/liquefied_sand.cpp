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

using py_detail::Multipliers;
using py_detail::PyNode;
using py_detail::PyPoint;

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

// The liquefied sand curve at one node: the course of the common skeleton
// without equivalent depth, without the pile-cap resistance and without a
// small-deflection rule; outside whole-curve mode the deflection is read
// through the y-multiplier.
struct LiquefiedCurve {
  static constexpr py_detail::Course COURSE{.kind = soiltype::LIQUEFIED_SAND,
                                            .equivalent_depth = false,
                                            .clear_above_ground = true,
                                            .deflection_over_yfac = true,
                                            .bare_cap_points = false};

  Units units = RUNCTL.IUNITS == 1 ? Units::ENGLISH : RUNCTL.IUNITS >= 2 ? Units::SI : Units::OTHER;
  double gam = 0.0;  // average effective unit weight
  double zm = 0.0, A = 0.0, B = 0.0, C = 0.0, Dm = 0.0, Pd = 0.0, p150 = 0.0, p500 = 0.0,
         pu = 0.0, pu_prev = 0.0, ylim = 0.0;

  // The cohesion lookups act only through their checks and warnings.
  bool soil(const PyNode& n, int32_t& status, SoilWarnings& warn) {
    (void)COHES(n.X, status, warn);
    if (status != 0) return false;
    (void)COHAVG(n.X, status, warn);
    gam = GAMAVG(n.X, status, warn);
    return status == 0;
  }

  void constants(const PyNode& n) {
    const double z0 = n.depth, D = n.D;
    const bool english = units == Units::ENGLISH;
    if (n.layer == 1) {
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

  // The layer sum: trapezoids over the pile's first increment.
  void add_resistance(double& sum, const PyNode& n) {
    if (n.node != n.first) sum += n.h * (pu_prev + pu) / 2.0;
    if (n.node == n.last) sum += (n.laybot - n.X) * pu;
    pu_prev = pu;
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

  // No deflection, no modulus.
  PyPoint point(double y, const Multipliers& m) const {
    const double pv = p(y);
    return {pv, y > 0.0 ? m.secant(pv, y) : m.with_depth(0.0), false, false};
  }

  double default_point(int k) const {
    const double y = DEFAULT_FRACTIONS[k - 1] * ylim;
    return units == Units::ENGLISH ? y * 1000.0 / INCH_MM : y;
  }

  void write_header(const PyNode& n) const {
    const UNITLB_T& u = UNITLB;
    write_formatted(unit::ECHO, FMT_HEAD, UNITFT(n.depth), u.ULENB2(), UNITM3(n.D), u.ULENS2(),
                    UNITKI(UNITF3(gam)), u.UFOUT3(), u.USLASH(), u.ULENB2(), u.UPOW(), u.UCUB(),
                    UNITKI(pu), u.UFOUT3(), u.USLASH(), u.ULEN2(), u.ULEN2(), u.UFOUT3(),
                    u.USLASH(), u.ULEN2());
  }

  void write_point(double y, double pv) const {
    OUTBLK(unit::ECHO, 27);
    OUTREAL(unit::ECHO, 14, 5, y);
    OUTREAL(unit::ECHO, 20, 5, UNITKI(pv));
    OUTEOL(unit::ECHO);
    write_formatted(unit::PLOT, FMT_PLOT_POINT, y, pv);
  }
};

using py_detail::generate;

}  // namespace

void PYLIQS(PyPile& pile, int32_t L, int32_t& ISTAT) { generate<LiquefiedCurve>(pile, L, ISTAT); }

}  // namespace korva
