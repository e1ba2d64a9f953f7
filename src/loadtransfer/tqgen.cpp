// Generation of the pile-head torque-rotation curves at input time: the
// skin friction t-z curves of the shaft turned into torsional curves (a
// torque per unit length T = t R at a twist q = z / R, R the head radius) and
// the torque carried from a torque-free tip up to the head through the
// torsional rigidity GJ of the sections, for nine tip rotations.
#include <cmath>
#include <memory>
#include <string>

#include "common/fileunits.h"
#include "common/format.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/soiltype.h"
#include "common/status.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "loadtransfer/loadtransfer.h"

namespace korva {

namespace {

// Curves at the soil layers: three per layer.
inline constexpr int MXLAYC = 3 * MXSLAY;

// Tip rotations times the head radius, inches.
constexpr double TIP_ARC_IN[NGENBR] = {1.0e-4f, 0.001f, 0.005f, 0.01f, 0.05f,
                                       0.1f,    0.5f,   1.0,    2.0};

// The storage of one call: nothing is kept between calls.
struct TqgenWork {
  TzCurve layer[MXLAYC];
  AxialTransferWork w;  // node curves, section bounds and perimeters
  SectionList SECGJ;    // torsional rigidity at the top (2j-1) and bottom (2j) of section j
  double TIPROT[NGENBR] = {};
  double HEADT[NGENBR] = {};
  double HEADR[NGENBR] = {};
};

const Format FMT_TQ_TITLE("(/,/,5X,'T-q CURVES, PILE PROPERTY:',I3,/)");
const Format FMT_TQ_HEAD("(10X,'CURVE',3X,'N. POINTS',5X,'DEPTH',11X,'T Value',9X,'q Value')");
const Format FMT_TQ_UNITS("(32X,'(',A3,')',10X,'(',A3,'/',A2,')',9X,'(','RAD',')')");
const Format FMT_GJ_VALUE("(1PE12.4)");
const Format FMT_GJ_ZERO("(/,/,'       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO',/,/)");
const Format FMT_TIP_WARNING("(/,29X,'**** WARNING ****',/,5X,A)");
const Format FMT_HEAD_TITLE(
    "(/,/,/,8X,'TOP  MOM.     TOP MOVEMENT     TIP MOVEMENT',5X,'TIP  MOM.')");
const Format FMT_HEAD_UNITS("(9X,A3,'-',A2,11X,'RAD',14X,'RAD',9X,A2,'-',A3)");
const Format FMT_HEAD_ROW("(D17.4,3D16.4)");

// The listing of the layer curves in torsional form.
void list_layer_curves(int32_t k, const TzCurve* curves, int n, double R) {
  const UNITLB_T& L = UNITLB;
  const int u = unit::CRVLST;
  write_formatted(u, FMT_TQ_TITLE, k);
  write_formatted(u, FMT_TQ_HEAD);
  write_formatted(u, FMT_TQ_UNITS, L.ULENB(), L.UFRC3(), L.ULEN2());
  list_tz_curve_points(u, curves, n, R, R);
}

// The head torques and rotations of the nine tip rotations; every value
// negated in the first pass (a zero stays an unsigned zero).
void list_head_table(const TqgenWork& g, int32_t pass) {
  const UNITLB_T& L = UNITLB;
  const int u = unit::CRVLST;
  const auto shown = [pass](double v) { return pass == 1 ? 0.0 - v : v; };
  write_formatted(u, FMT_HEAD_TITLE);
  write_formatted(u, FMT_HEAD_UNITS, L.UFRC3(), L.ULEN2(), L.ULEN2(), L.UFRC3());
  for (int i = 0; i < NGENBR; ++i) {
    write_formatted(u, FMT_HEAD_ROW, shown(g.HEADT[i]), shown(g.HEADR[i]), shown(g.TIPROT[i]),
                    shown(0.0));
  }
}

// Both files that carry the generator's messages.
void to_results_and_runtime(const Format& fmt) {
  write_formatted(unit::RESULTS, fmt);
  write_formatted(unit::RUNTIME, fmt);
}

// The curves at the soil layers: per layer one just below its top (the
// ground line for the first layer), one in the middle and one just above its
// bottom. Only the first takes the ground-line skin friction, and the
// drilled-shaft depth factor measures its depth from the first curve.
void layer_curves(int32_t pile, int32_t set, TzCurve* curves, int& n, int32_t& status,
                  SoilWarnings& warn) {
  const SOILPRF_T& S = SOILPRF;
  const int32_t iptype = SECTAB.IPTYPE(set);
  const double D = SECTAB.SDIAM(set, 1, 1);
  const double d = si() ? double(0.00254f) : double(0.1f);
  const double first = PILTAB.XOFF(pile) + PILTAB.GROUND(pile) + d;
  n = 0;
  const auto add = [&](double x, int32_t code) {
    if (status != 0 || n >= MXLAYC) return;
    tz_curve(pile, iptype, D, x, code, x - first, n == 0, curves[n], status, warn);
    if (status == 0) ++n;
  };
  for (int i = 1; i <= S.NLAYER && status == 0; ++i) {
    const double top = (i == 1 ? PILTAB.XOFF(pile) + PILTAB.GROUND(pile) : S.LAYTOP(i)) + d;
    add(top, S.LAYCOD(i));
    add((top + S.LAYBOT(i)) / 2.0, S.LAYCOD(i));
    add(S.LAYBOT(i) - d, S.LAYCOD(i));
  }
}

// The t-z curves at the nodes, as the axial load transfer stands them;
// only the head node takes the ground-line skin friction.
void node_curves(int32_t pile, int32_t set, AxialTransferWork& w, int32_t& status,
                 SoilWarnings& warn, double Lv) {
  const int32_t inc = SECTAB.INC(set);
  const int32_t iptype = SECTAB.IPTYPE(set);
  const double D = SECTAB.SDIAM(set, 1, 1);
  const double x0 = PILTAB.XOFF(pile);
  const double within = ON_BOUNDARY_SHARE * std::fabs(Lv / double(inc));
  for (int k = 1; k <= inc + 1; ++k) {
    const double x = at_layer_boundary(x0 + double(k - 1) * Lv / double(inc), within);
    tz_curve(pile, iptype, D, x, node_soil_type(x, k == inc + 1), x - x0, k == 1, w.TZ(k), status,
             warn);
    if (status != 0) return;
  }
}

// The tip of a driven pile in clay must have an end bearing to carry: 34 or
// 35 with the warning when its e50 or its resistance is zero. The torque
// transfer itself starts from a torque-free tip. `tip` receives the tip's
// coordinate and cohesion, `area` the area its end bearing acts on.
void tip_checks(int32_t pile, int32_t set, int32_t pass, double Lv, TipSoil& tip, double& area,
                int32_t& status, SoilWarnings& warn) {
  const SECTAB_T& T = SECTAB;
  area = pass == 1 ? double(1.0e-4f) : T.SAREA(set, T.NSECT(set), 2);
  const double xt = tip_coordinate(PILTAB.XOFF(pile), Lv, T.INC(set));
  const int32_t code = tip_layer_code(xt);
  double e50 = E50CUR(xt);
  const double c = COHES(xt, status, warn);
  if (status != 0) return;
  tip.XT = xt;
  tip.CU = c;
  if (e50 <= 0.0) E50SOFT(c, e50, run_units());
  double q = 0.0;
  switch (code) {
    case soiltype::SOFT_CLAY:
    case soiltype::STIFF_CLAY_FREE_WATER:
    case soiltype::STIFF_CLAY_NO_FREE_WATER:
    case soiltype::STIFF_CLAY_INITIAL_K:
    case soiltype::SOFT_CLAY_J:
    case soiltype::SOFT_CLAY_INITIAL_K:
      q = 9.0 * c * area;
      break;
    default:
      PHICUR(xt, status, warn);
      if (status != 0) return;
      GAMAVG(xt, status, warn);
      if (status != 0) return;
      if (code == soiltype::VUGGY_LIMESTONE || code == soiltype::WEAK_ROCK) {
        tip.QTIP = TIPMX(xt, status, warn);
        q = tip.QTIP * area;
        if (status != 0) return;
        if (q < double(1.0e-10f)) q = 9.0 * c * area;
      }
      break;
  }
  const bool clay_tip =
      soiltype::one_of(code, {soiltype::SOFT_CLAY, soiltype::STIFF_CLAY_FREE_WATER,
                              soiltype::STIFF_CLAY_NO_FREE_WATER, soiltype::VUGGY_LIMESTONE,
                              soiltype::STIFF_CLAY_INITIAL_K, soiltype::SOFT_CLAY_J,
                              soiltype::SOFT_CLAY_INITIAL_K});
  if (T.IPTYPE(set) == 2 || !clay_tip) return;
  const char* text = nullptr;
  if (std::fabs(e50) < double(1.0e-14f)) {
    status = status::TORQUE_TIP_E50;
    text = "THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE";
  } else if (std::fabs(q) < double(1.0e-14f)) {
    status = status::TORQUE_TIP_COHESION;
    text = "THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE";
  }
  if (text == nullptr) return;
  write_soil_warnings(warn);
  write_formatted(unit::RESULTS, FMT_TIP_WARNING, text);
  write_formatted(unit::RUNTIME, FMT_TIP_WARNING, text);
}

// One settled segment after another from the tip (torque 0, rotation
// `theta_tip`) up to the head. False when a segment's middle rotation does
// not settle.
bool torsion_pass(int32_t pile, int32_t set, const TqgenWork& g, double R, double Lv,
                  double theta_tip, double& head_torque, double& head_rotation) {
  const int32_t inc = SECTAB.INC(set);
  const int32_t nsect = SECTAB.NSECT(set);
  const AxialTransferWork& w = g.w;
  const double h = SECTAB.LEN(set) / double(inc);
  const double hv = Lv / double(inc);
  double Tb = 0.0;
  double thb = theta_tip;
  double xc = PILTAB.XOFF(pile) + Lv - 0.5 * hv;
  double sc = SECTAB.LEN(set) - 0.5 * h;
  NodeCurveWalk walk = node_curve_walk(w, inc + 1);
  for (int seg = inc; seg >= 1; --seg) {
    const int k = node_curve(w, walk, xc);
    const double P = section_list_value(w.SECBND, w.SECPER, nsect, sc);
    const double GJ = section_list_value(w.SECBND, g.SECGJ, nsect, sc);
    double ths = thb;
    double Tt = Tb;
    double tht = thb;
    bool settled = false;
    for (int pass = 1; pass <= MXTQMID && !settled; ++pass) {
      const double t = node_friction(w, k, R * ths, xc);
      const double dT = t * P * R * h;
      Tt = Tb + dT;
      tht = thb + (Tb + 0.5 * dT) * h / GJ;
      const double thm = thb + (Tb + (Tb + Tt) / 2.0) * (h / 4.0) / GJ;
      if (std::fabs(thm - ths) > double(1.0e-4f)) {
        ths = thm;
      } else {
        settled = true;
      }
    }
    if (!settled) return false;
    Tb = Tt;
    thb = tht;
    xc -= hv;
    sc -= h;
  }
  head_torque = Tb;
  head_rotation = thb;
  return true;
}

void curve_failure(int32_t k, int32_t pile, const std::string& why, int32_t& status) {
  add_error_detail("GENERATED TORQUE-ROTATION CURVE " + std::to_string(k) + ", PILE " +
                   std::to_string(pile) + ":");
  add_error_detail(why);
  status = status::TORQUE_CURVE;
}

void generate(int32_t set, int32_t pass, int32_t k, int32_t pile, int32_t& status, TqgenWork& g,
              SoilWarnings& warn) {
  const SECTAB_T& T = SECTAB;
  const int32_t nsect = T.NSECT(set);
  double Lv = T.LEN(set);
  if (RUNCTL.IBATAD == 1) Lv = Lv * std::cos(PILTAB.BATTER(pile));
  const double R = T.SDIAM(set, 1, 1) / 2.0;
  if (!(R > 0.0)) {
    curve_failure(k, pile, "THE PILE HAS NO DIAMETER AT ITS HEAD (PROPERTY SET " +
                               std::to_string(set) + ")", status);
    return;
  }

  flush_unit(unit::RUNTIME);
  int nlay = 0;
  layer_curves(pile, set, g.layer, nlay, status, warn);
  write_soil_warnings(warn);
  flush_unit(unit::RUNTIME);
  if (status != 0) return;
  const std::string what = "GENERATED TORQUE-ROTATION CURVE " + std::to_string(k) + " OF PILE " +
                           std::to_string(pile) + " (PILE PROPERTY SET " + std::to_string(set) + ")";
  if (!layer_curves_finite(g.layer, nlay, R, R, what, status)) return;
  if (pass == 1) list_layer_curves(k, g.layer, nlay, R);
  flush_unit(unit::RUNTIME);

  axial_section_lists(set, g.w);
  for (int j = 1; j <= nsect; ++j) {
    g.SECGJ(2 * j - 1) = T.SGJ(set, j, 1);
    g.SECGJ(2 * j) = T.SGJ(set, j, 2);
  }
  node_curves(pile, set, g.w, status, warn, Lv);
  write_soil_warnings(warn);
  if (status != 0) return;

  // Without torsional rigidity the rotation along the pile has no bound.
  bool rigid = true;
  for (int j = 1; j <= nsect; ++j) {
    if (T.SGJ(set, j, 1) <= double(1.0e-6f) || T.SGJ(set, j, 2) <= double(1.0e-6f)) {
      to_results_and_runtime(FMT_GJ_ZERO);
      // The end-of-run message names the first such section.
      if (rigid) {
        const double gj = T.SGJ(set, j, 1) <= double(1.0e-6f) ? T.SGJ(set, j, 1) : T.SGJ(set, j, 2);
        std::string value = format_text(FMT_GJ_VALUE, gj);
        value.erase(0, value.find_first_not_of(' '));
        add_error_detail("PILE " + std::to_string(pile) + ", PILE PROPERTY SET " + std::to_string(set) +
                         ", SECTION " + std::to_string(j) + ": GJ = " + value +
                         " IN INTERNAL UNITS, EXPECTED A POSITIVE VALUE");
      }
      rigid = false;
    }
  }
  flush_unit(unit::RUNTIME);
  if (!rigid) {
    status = status::TORSION_RIGIDITY;
    return;
  }

  TipSoil tip;
  double area = 0.0;
  tip_checks(pile, set, pass, Lv, tip, area, status, warn);
  write_soil_warnings(warn);
  if (status == status::TORQUE_TIP_E50 || status == status::TORQUE_TIP_COHESION) {
    tip_refusal_detail("GENERATED TORQUE CURVE", k, pile, set, tip, area, status);
  }
  if (status != 0) return;

  for (int i = 0; i < NGENBR; ++i) {
    const double arc = si() ? TIP_ARC_IN[i] * double(0.0254f) : TIP_ARC_IN[i];
    g.TIPROT[i] = arc / R;
    if (!torsion_pass(pile, set, g, R, Lv, g.TIPROT[i], g.HEADT[i], g.HEADR[i])) {
      curve_failure(k, pile,
                    "THE ROTATION AT A SEGMENT'S MIDDLE DOES NOT SETTLE IN " +
                        std::to_string(MXTQMID) + " PASSES FOR TIP ROTATION " +
                        std::to_string(i + 1),
                    status);
      return;
    }
  }
  list_head_table(g, pass);
}

}  // namespace

void TQGEN(int32_t set, int32_t pass, int32_t k, int32_t pile, int32_t& status, int32_t& n,
           GeneratedBranch torques, GeneratedBranch rotations) {
  const auto g = std::make_unique<TqgenWork>();
  SoilWarnings warn;
  generate(set, pass, k, pile, status, *g, warn);
  beyond_profile_detail("GENERATED TORQUE CURVE", k, pile, set, warn, status);
  hand_back_branch(warn, status, g->HEADT, g->HEADR, n, torques, rotations);
}

}  // namespace korva
