// The pile tip: the soil there, its end bearing, and the q-w curve shapes.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "common/constants.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/soiltype.h"
#include "common/status.h"
#include "common/text.h"
#include "common/unitconv.h"
#include "loadtransfer/loadtransfer.h"

namespace korva {

namespace {

// Codes not listed here, NONE included, count as clay-like in qw_curve. The test picks both the
// drilled-shaft force table and the power-law curve of a driven pile.
bool sand_like_tip(int32_t code) {
  using namespace soiltype;
  return one_of(code, {SAND, SILT, API_SAND, WEAK_ROCK, LIQUEFIED_SAND, ELASTIC_SUBGRADE});
}

// Driven pile, sand-like tip: movements in inches.
constexpr double DRIVEN_SAND_W_IN[9] = {0.0001f, 0.005f, 0.01f, 0.05f, 0.1f,
                                        0.2f, 0.4f, 0.8f, 5.0};
// Drilled shaft: movements as fractions of the diameter, forces of Qmax.
constexpr double SHAFT_W_D[9] = {0.005f, 0.01f, 0.015f, 0.025f, 0.03f, 0.04f, 0.05f, 0.07f, 0.1f};
// The factors pass 1 at 0.05 of the diameter (1.015) and end at 1.46, so Qmax is no upper limit
// for a shaft tip in sand-like soil.
constexpr double SHAFT_SAND_Q[9] = {0.175f, 0.345f, 0.485f, 0.65f, 0.73f,
                                    0.88f, 1.015f, 1.195f, 1.46f};
// This table levels off at 0.99 and stays just short of Qmax.
constexpr double SHAFT_CLAY_Q[9] = {0.395f, 0.56f, 0.70f, 0.865f, 0.90f,
                                    0.95f,  0.97f, 0.98f, 0.99f};
// Driven pile in code 5 soil.
constexpr double USER_W_D[9] = {0.002f, 0.013f, 0.042f, 0.073f, 0.1f, 0.12f, 0.15f, 0.18f, 0.2f};
// The load is full from 0.1 of the diameter on; the last five points form a plateau.
constexpr double USER_Q[9] = {0.25, 0.5, 0.75, 0.9f, 1.0, 1.0, 1.0, 1.0, 1.0};

// Fills points 2 to 10 only; the caller has to set point 1, the origin. With D = 36 and the sand
// table, the first pair becomes w = 0.005 x 36 = 0.18 and q = 0.175 qmax.
void scaled_points(QwCurve& qw, double D, double qmax, const double (&wd)[9],
                   const double (&q)[9]) {
  for (int j = 0; j < 9; ++j) {
    qw.QWW(j + 2) = wd[j] * D;
    qw.QWQ(j + 2) = q[j] * qmax;
  }
}

}  // namespace

// Finds the layer by the first bottom lying strictly below xt, so a tip exactly on a boundary
// belongs to the lower layer. With bottoms at 10 and 20, xt = 10 gives layer 2. Without layers the
// result is 0, which callers must test before indexing the profile.
int32_t tip_layer(double xt) {
  const SOILPRF_T& S = SOILPRF;
  if (S.NLAYER < 1) return 0;
  for (int i = 1; i <= S.NLAYER; ++i) {
    if (xt < S.LAYBOT(i)) return i;
  }
  // A tip at or below the last bottom keeps the last layer: with bottoms at 10 and 20, xt = 25
  // still gives 2.
  return S.NLAYER;
}

// The boundary tolerance is a share of one pile segment, Lv / inc; an inc below 1 counts as 1 so
// the division stays defined. The q-w and torque curves must both take their tip from here, or
// they could read different layers.
double tip_coordinate(double head, double Lv, int32_t inc) {
  return at_layer_boundary(head + Lv, ON_BOUNDARY_SHARE * std::fabs(Lv / double(std::max(inc, 1))));
}

int32_t tip_layer_code(double xt) {
  const int32_t i = tip_layer(xt);
  return i == 0 ? soiltype::NONE : SOILPRF.LAYCOD(i);
}

namespace {

// Why the end bearing of a refused tip is none, as the tip's rule decided it,
// and what would give it one. A listed clay code (and vuggy limestone) takes
// the tip resistance entered, else 9 c; a code outside the lists takes the
// tip resistance entered, else 9 c only where the cohesion comes without a
// friction angle; the tip of a torque curve in clay takes 9 c alone. The end
// bearing acts on the section's area at the tip.
void no_bearing_detail(const TipSoil& tip, double area, int32_t status) {
  const int32_t code = tip_layer_code(tip.XT);
  const bool listed = code >= soiltype::FIRST && code <= soiltype::LAST;
  const bool cohesion_alone = status == status::TORQUE_TIP_COHESION && code != soiltype::VUGGY_LIMESTONE;
  // The limits for cohesion and friction angle must match those in tip_soil, or the message would
  // explain a different decision from the one taken.
  const bool cohesive = tip.CU > double(0.1f);
  // PHIT is in radians. The negated comparison also counts an angle that is not a number as
  // friction.
  const bool friction = !listed && !(tip.PHIT < double(1.0e-4f));
  const std::string cohesion = value_text(tip.CU) + (si() ? " KPA" : " PSI");
  const std::string angle = value_text(tip.PHIT * 180.0 / MODCOM.PI) + " DEGREES";
  // Whether the soil gives the tip a bearing per unit of area at all: the
  // tip resistance entered (which the torque curve in clay does not read),
  // or 9 c where the rule takes it.
  const bool entered = tip.QTIP > 0.0 && !cohesion_alone;
  // A listed code needs only a cohesion above zero, while one outside the list needs more than 0.1
  // and no friction angle.
  const bool soil_bears = entered || (listed ? tip.CU > 0.0 : cohesive && !friction);
  if (soil_bears && !(area > 0.0)) {
    const std::string per_area =
        entered ? "THE TIP RESISTANCE ENTERED (VALUE 9 OF THE LAYER'S RECORDS) IS " + value_text(tip.QTIP) +
                      (si() ? " KPA" : " PSI")
                : "ITS 9 C COMES FROM THE COHESION THERE (VALUE 2), " + cohesion;
    // The code is the tip's without cohesion; the heading names the area.
    const bool torque = status == status::TORQUE_TIP_COHESION || status == status::TORQUE_TIP_E50;
    RUNCTL.ERRHED = std::string(torque ? "     TORQUE CURVE" : "      LS CURVE") +
                    ", THE PILE SECTION'S AREA AT THE TIP IS NOT ABOVE ZERO";
    add_error_detail("  THE TIP HAS NO END BEARING THERE: " + per_area +
                     ", BUT IT ACTS ON THE PILE SECTION'S AREA AT THE TIP, WHICH IS " + value_text(area) + " " +
                     (si() ? "M**2" : "IN**2"));
    add_error_detail("  GIVE THE CROSS SECTION AT THE TIP ITS AREA");
  } else if (cohesion_alone) {
    add_error_detail("  THE TIP HAS NO END BEARING THERE: THE TIP OF A TORQUE CURVE IN CLAY TAKES 9 C, AND THE "
                     "COHESION THERE (VALUE 2 OF THE LAYER'S RECORDS) IS " + cohesion);
    add_error_detail("  ENTER THE LAYER'S COHESION (VALUE 2)");
  } else if (friction && cohesive) {
    add_error_detail("  THE TIP HAS NO END BEARING THERE: NO TIP RESISTANCE IS ENTERED (VALUE 9 OF THE LAYER'S "
                     "RECORDS), AND UNDER A SOIL TYPE CODE OUTSIDE 1 TO 14 THE LAYER'S COHESION GIVES THE TIP 9 C "
                     "ONLY WITHOUT A FRICTION ANGLE: ITS FRICTION ANGLE THERE IS " + angle + " (VALUE 3)");
    add_error_detail("  ENTER THE LAYER'S TIP RESISTANCE (VALUE 9), OR ITS FRICTION ANGLE (VALUE 3) AS 0");
  } else {
    add_error_detail("  THE TIP HAS NO END BEARING THERE: NO TIP RESISTANCE IS ENTERED (VALUE 9 OF THE LAYER'S "
                     "RECORDS), AND THE COHESION THERE (VALUE 2), WHICH GIVES THE TIP 9 C, IS " + cohesion +
                     (listed ? "" : si() ? ", NOT ABOVE 0.1 KPA" : ", NOT ABOVE 0.1 PSI"));
    add_error_detail(friction ? "  ENTER THE LAYER'S TIP RESISTANCE (VALUE 9), OR ITS COHESION (VALUE 2) WITH ITS "
                                "FRICTION ANGLE (VALUE 3), " + angle + " THERE, AS 0"
                              : "  ENTER THE LAYER'S TIP RESISTANCE (VALUE 9) OR ITS COHESION (VALUE 2)");
  }
}

}  // namespace

// Both E50 statuses get one fixed remedy; every other status is traced to its cause by
// no_bearing_detail, which needs the tip's XT, CU, PHIT and QTIP as the check left them.
void tip_refusal_detail(std::string_view curve, int32_t k, int32_t pile, int32_t set, const TipSoil& tip,
                        double area, int32_t status) {
  const int32_t layer = tip_layer(tip.XT);
  std::string where = std::string(curve) + " " + std::to_string(k) + " OF PILE " + std::to_string(pile) +
                      " (PILE PROPERTY SET " + std::to_string(set) + "): ITS TIP, AT X = " +
                      value_text(UNITFT(tip.XT)) + " " + std::string(trim(UNITLB.ULENB()));
  if (layer > 0) {
    where += ", STANDS IN SOIL LAYER " + std::to_string(layer) + " (SECTION 10, SOIL TYPE CODE " +
             std::to_string(SOILPRF.LAYCOD(layer)) + ")";
  }
  add_error_detail(where + ":");
  if (status == status::TIP_E50 || status == status::TORQUE_TIP_E50) {
    add_error_detail("  THE E50 THERE IS 0 AND NONE IS ESTIMATED FOR IT: ENTER THE LAYER'S E50 (VALUE 6 OF "
                     "ITS RECORDS)");
  } else {
    no_bearing_detail(tip, area, status);
  }
}

void beyond_profile_detail(std::string_view curve, int32_t k, int32_t pile, int32_t set, const SoilWarnings& warn,
                           int32_t status) {
  // The range test relies on the BEYOND codes being consecutive. The depth reported is that of the
  // last pending warning, so an empty list must return before back() is read.
  if (status < status::BEYOND_UNIT_WEIGHT || status > status::BEYOND_STRENGTH_PHI || warn.pending.empty()) return;
  const SOILPRF_T& S = SOILPRF;
  const std::string unit(trim(UNITLB.ULENB()));
  std::string where = std::string(curve) + " " + std::to_string(k) + " OF PILE " + std::to_string(pile) +
                      " (PILE PROPERTY SET " + std::to_string(set) + "): ITS SOIL IS NEEDED AT X = " +
                      value_text(UNITFT(warn.pending.back().x)) + " " + unit;
  if (S.NLAYER < 1) {
    where += ", AND THERE ARE NO SOIL LAYERS (SECTION 10)";
  } else {
    where += ", BELOW THE SOIL LAYERS (SECTION 10), WHICH END AT X = " + value_text(UNITFT(S.LAYBOT(S.NLAYER))) +
             " " + unit + ", THE BOTTOM OF SOIL LAYER " + std::to_string(S.NLAYER);
  }
  add_error_detail(where + ":");
  add_error_detail("  GIVE SOIL LAYERS DOWN TO THE PILE'S TIP, OR PLACE THE PILE WITHIN THEM");
}

// Takes phi in radians and interpolates in degrees. The pieces meet at 8, 12, 20, 40 and 50, so
// the factor has no jumps; 32 degrees gives 20 + 4 x 2 = 28.
double sand_bearing_factor(double phi) {
  const double p = double(57.296f) * phi;
  if (p <= 20.0) return 8.0;
  if (p <= 25.0) return 8.0 + double(0.8f) * (p - 20.0);
  if (p <= 30.0) return 12.0 + double(1.6f) * (p - 25.0);
  if (p <= 35.0) return 20.0 + 4.0 * (p - 30.0);
  if (p <= 40.0) return 40.0 + 2.0 * (p - 35.0);
  return 50.0;
}

// The bearing goes up in steps at about 30 and 36 degrees, without interpolation. Below the first
// step the result is a fixed 0.1 whatever the area. In inch units, phi = 0.55 and an area of 1000
// give 222200.
double drilled_sand_bearing(double phi, double area) {
  if (phi < double(0.5236f)) return double(0.1f);
  if (phi < double(0.628f)) return (si() ? 1530.0 : double(222.2f)) * area;
  return (si() ? 3830.0 : double(555.56f)) * area;
}

// An entered tip resistance wins; the rules by soil code apply only when it gives practically
// nothing. A nonzero status returns at once and leaves the later fields of tip unset by this call.
void tip_soil(int32_t pile, int32_t set, double area, TipSoil& tip, int32_t& status,
              SoilWarnings& warn) {
  double L = SECTAB.LEN(set);
  // For a battered pile the profile is read along the projected length: 100 at a batter of 0.2
  // radians becomes about 98.
  if (RUNCTL.IBATAD == 1) L = L * std::cos(PILTAB.BATTER(pile));
  tip.XT = tip_coordinate(PILTAB.XOFF(pile), L, SECTAB.INC(set));
  // XT is a profile coordinate, while ZT is the depth below the ground line. With XOFF = 10, L =
  // 100 and GROUND = 5, XT is 110 before any boundary adjustment and ZT is 95.
  tip.ZT = L - PILTAB.GROUND(pile);
  tip.CODE = tip_layer_code(tip.XT);

  tip.E50 = E50CUR(tip.XT);
  tip.CU = COHES(tip.XT, status, warn);
  if (status != 0) return;
  // The estimate needs the cohesion, so it follows COHES, and it uses the layer's own code, before
  // the change of code below.
  if (tip.E50 <= 0.0) E50CLAY(tip.CU, tip.E50, tip.CODE, run_units());
  tip.QTIP = TIPMX(tip.XT, status, warn);
  const double qp = tip.QTIP * area;
  if (status != 0) return;
  tip.PHIT = PHICUR(tip.XT, status, warn);
  if (status != 0) return;
  // Cohesion without friction makes the tip a clay whatever the layer's code, so a sand layer
  // entered that way gets 9 c instead of a friction bearing.
  if (tip.CU > double(0.1f) && tip.PHIT < double(1.0e-4f)) {
    tip.CODE = soiltype::STIFF_CLAY_NO_FREE_WATER;
  }

  tip.QMAX = qp;
  if (!(qp < double(1.0e-10f))) return;
  const double cohesive = 9.0 * tip.CU * area;
  switch (tip.CODE) {
    case soiltype::SOFT_CLAY:
    case soiltype::STIFF_CLAY_FREE_WATER:
    case soiltype::STIFF_CLAY_NO_FREE_WATER:
    case soiltype::STIFF_CLAY_INITIAL_K:
    case soiltype::SOFT_CLAY_J:
    case soiltype::SOFT_CLAY_INITIAL_K:
      tip.QMAX = cohesive;
      break;
    case soiltype::SAND:
    case soiltype::SILT:
    case soiltype::API_SAND:
      if (SECTAB.IPTYPE(set) == 2) {
        tip.QMAX = drilled_sand_bearing(tip.PHIT, area);
      } else {
        const double gamma = GAMAVG(tip.XT, status, warn);
        if (status != 0) return;
        // With 32 degrees, gamma = 0.06, ZT = 600 and an area of 100, this gives 28 x 0.06 x 600 x
        // 100 = 100800.
        tip.QMAX = sand_bearing_factor(tip.PHIT) * gamma * tip.ZT * area;
      }
      // Silt carries friction and cohesion together, so 9 c is added to either pile type's value.
      if (tip.CODE == soiltype::SILT) tip.QMAX += cohesive;
      break;
    case soiltype::USER_CURVES:
    case soiltype::VUGGY_LIMESTONE:
    case soiltype::WEAK_ROCK:
    case soiltype::LIQUEFIED_SAND: {
      const double again = TIPMX(tip.XT, status, warn) * area;
      if (status != 0) return;
      tip.QMAX = again < double(1.0e-10f) ? cohesive : again;
      break;
    }
    default:  // code 12 and codes without a rule keep the profile's value
      break;
  }
}

// Point 1 is the origin and each completed branch fills points 2 to 10. On a refusal only WMAX and
// point 1 have been set. Here phic is in degrees, unlike TipSoil's PHIT.
void qw_curve(int32_t iptype, int32_t code, double D, double Dt, double qmax, double e50,
              double phic, QwCurve& qw, int32_t& status, SoilWarnings& warn) {
  qw.WMAX = double(0.05f) * D;
  qw.QWW(1) = 0.0;
  qw.QWQ(1) = 0.0;
  if (iptype == soiltype::STIFF_CLAY_FREE_WATER) {
    scaled_points(qw, D, qmax, SHAFT_W_D, sand_like_tip(code) ? SHAFT_SAND_Q : SHAFT_CLAY_Q);
    return;
  }
  if (code == soiltype::USER_CURVES) {
    scaled_points(qw, D, qmax, USER_W_D, USER_Q);
    return;
  }
  if (sand_like_tip(code)) {
    double e = 0.25;
    if (phic <= 31.0) {
      e = 0.5;
    } else if (phic <= 38.0) {
      e = double(0.333f);
    }
    // The load equals qmax at w = 0.05 D and keeps rising beyond it. With D = 20 inches and e =
    // 0.5, w = 0.1 gives 0.316 qmax and w = 5 gives 2.236 qmax.
    const double wref = double(0.05f) * D;
    for (int j = 0; j < 9; ++j) {
      const double w = si() ? DRIVEN_SAND_W_IN[j] * double(0.0254f) : DRIVEN_SAND_W_IN[j];
      qw.QWW(j + 2) = w;
      qw.QWQ(j + 2) = qmax * std::pow(w / wref, e);
    }
    return;
  }
  // Clay-like tip of a driven pile: the curve reaches Qmax at 8 Dt e50.
  if (std::fabs(e50) < double(1.0e-14f)) {
    warn.pending.push_back(SoilWarning{SoilWarningKind::TIP_E50});
    status = status::TIP_E50;
    return;
  }
  if (std::fabs(qmax) < double(1.0e-14f)) {
    warn.pending.push_back(SoilWarning{SoilWarningKind::TIP_COHESION});
    status = status::TIP_COHESION;
    return;
  }
  // At w = wf the root is 2, so half of qmax times 2 meets the plateau exactly. With Dt = 20 and
  // e50 = 0.01, wf is 1.6, and the first point is w = 0.2 with 0.354 qmax.
  const double wf = 8.0 * Dt * e50;
  for (int j = 1; j <= 7; ++j) {
    const double w = double(j) / 8.0 * wf;
    qw.QWW(j + 1) = w;
    qw.QWQ(j + 1) = 0.5 * qmax * std::sqrt(w / (2.0 * Dt * e50));
  }
  qw.QWW(9) = wf;
  qw.QWQ(9) = qmax;
  // The last point repeats qmax far out, giving the curve a flat end from wf to 10 wf.
  qw.QWW(10) = 10.0 * wf;
  qw.QWQ(10) = qmax;
}

}  // namespace korva
