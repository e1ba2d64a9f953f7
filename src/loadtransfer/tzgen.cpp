// Generation of the pile-head load-settlement curves at input time: the
// t-z curves of the pile, the q-w curve of its tip, and the load carried from
// the tip up to the head for nine prescribed tip movements, with the
// listings of the curve listing file, the axial distribution file and the
// generated t-z curve file.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "common/fileunits.h"
#include "common/format.h"
#include "common/listdirected.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/status.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "loadtransfer/loadtransfer.h"

namespace korva {

namespace {

// Curves at the soil layers: two at the ground line and three per layer.
inline constexpr int MXLAYC = 3 * MXSLAY + 2;

// Tip movements of the load transfer, inches; the ninth is at least 2 inches.
constexpr double TIP_MOVES_IN[NGENBR - 1] = {0.0001f, 0.001f, 0.005f, 0.01f,
                                              0.05f,   0.1f,   0.5f,   1.0};

// The storage of one call: nothing is kept between calls.
struct TzgenWork {
  TzCurve layer[MXLAYC];
  AxialTransferWork w;   // node curves, section lists, q-w curve
  AxialNodeList disp;    // one pass: movements at the segment ends
  AxialNodeList force;   // one pass: forces at the segment ends
  double WTIP[NGENBR] = {};
  double QTIP[NGENBR] = {};
  double HEADQ[NGENBR] = {};
  double HEADW[NGENBR] = {};
};

const Format FMT_TZ_TITLE("(/,/,5X,'T-Z CURVES, PILE PROPERTY:',I3,/)");
const Format FMT_TZ_HEAD("(10X,'CURVE',3X,'N. POINTS',5X,'DEPTH',11X,'T Value',9X,'Z Value')");
const Format FMT_TZ_UNITS("(32X,'(',A3,')',11X,'(',A5,')',10X,'(',A3,')')");
const Format FMT_QW_TITLE("(/,5X,'Q-W CURVE, PILE PROPERTY:',I3,/)");
const Format FMT_QW_HEAD("(9X,'Q Value',12X,'W Value')");
const Format FMT_QW_UNITS("(10X,'(',A3,')',14X,'(',A3,')')");
const Format FMT_QW_POINT("(D18.4,D19.4)");
const Format FMT_AX_TITLE("(/,5X,'T-Z CURVES, PILE PROPERTY:',I5,/)");
const Format FMT_AX_HEAD("(/,5X,'  N  ','  DEPTH ',5X,'AXIAL LOAD',11X,'MOVEMENT')");
const Format FMT_AX_UNITS("(13X,A3,12X,A3,16X,A3)");
const Format FMT_AX_ROW("(3X,I5,F10.3,2X,D15.7,5X,D15.7)");
const Format FMT_LS_HEAD(
    "(/,/,/,8X,'TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT',5X,'TIP  LOAD')");
const Format FMT_LS_UNITS("(11X,A3,13X,A3,14X,A3,12X,A3)");
const Format FMT_LS_ROW("(5X,4D15.7)");

// ---- listings ----

// A block of t-z curves: heading, units and per curve its number, point
// count and coordinate (printed length) with its points.
void list_tz_curves(int u, const TzCurve* curves, int n) {
  const UNITLB_T& L = UNITLB;
  write_formatted(u, FMT_TZ_HEAD);
  write_formatted(u, FMT_TZ_UNITS, L.ULENB(), L.USTRS(), L.ULEN());
  list_tz_curve_points(u, curves, n, 1.0, 1.0);
}

void list_qw_curve(int32_t k, const QwCurve& qw) {
  const UNITLB_T& L = UNITLB;
  write_formatted(unit::CRVLST, FMT_QW_TITLE, k);
  write_formatted(unit::CRVLST, FMT_QW_HEAD);
  write_formatted(unit::CRVLST, FMT_QW_UNITS, L.UFRC3(), L.ULEN());
  for (int j = 1; j <= NTZPT; ++j) write_formatted(unit::CRVLST, FMT_QW_POINT, qw.QWQ(j), qw.QWW(j));
}

// The rows of one pass on the axial distribution file, from the tip up:
// the bottom of every segment, then the head.
void list_distribution(int32_t set, const TzgenWork& g, double sign) {
  const UNITLB_T& L = UNITLB;
  const int32_t inc = SECTAB.INC(set);
  const double len = SECTAB.LEN(set);
  const double h = len / double(inc);
  write_formatted(unit::AXDIST, FMT_AX_HEAD);
  write_formatted(unit::AXDIST, FMT_AX_UNITS, L.ULEN(), L.UFRC3(), L.ULEN());
  for (int N = 1; N <= inc + 1; ++N) {
    const int slot = inc + 4 - (N - 1);
    write_formatted(unit::AXDIST, FMT_AX_ROW, N, len - double(N - 1) * h, sign * g.force(slot),
                    sign * g.disp(slot));
  }
}

void list_load_settlement(const TzgenWork& g, double sign) {
  const UNITLB_T& L = UNITLB;
  write_formatted(unit::CRVLST, FMT_LS_HEAD);
  write_formatted(unit::CRVLST, FMT_LS_UNITS, L.UFRC3(), L.ULEN(), L.ULEN(), L.UFRC3());
  for (int i = 0; i < NGENBR; ++i) {
    write_formatted(unit::CRVLST, FMT_LS_ROW, sign * g.HEADQ[i], sign * g.HEADW[i],
                    sign * g.WTIP[i], sign * g.QTIP[i]);
  }
}

// ---- the computation ----

// The t-z curves at the nodes of the pile, from the head down by steps of
// the vertical segment length; the drilled-shaft depth factor takes its depth
// from the pile head, and no node takes the ground-line value.
void node_curves(int32_t pile, int32_t set, AxialTransferWork& w, int32_t& status,
                 SoilWarnings& warn) {
  const int32_t inc = SECTAB.INC(set);
  const int32_t iptype = SECTAB.IPTYPE(set);
  const double D = SECTAB.SDIAM(set, 1, 1);
  double Lv = SECTAB.LEN(set);
  if (RUNCTL.IBATAD == 1) Lv = Lv * std::cos(PILTAB.BATTER(pile));
  const double hv = Lv / double(inc);
  const double x0 = PILTAB.XOFF(pile);
  // A node within a small share of a segment of a layer's top or bottom
  // lies on it.
  const double within = ON_BOUNDARY_SHARE * std::fabs(hv);
  double sum = x0;
  for (int m = 1; m <= inc + 1; ++m) {
    const double x = at_layer_boundary(sum, within);
    tz_curve(pile, iptype, D, x, node_soil_type(x, m == inc + 1), x - x0, false, w.TZ(m), status,
             warn);
    if (status != 0) return;
    sum += hv;
  }
}

void generate(int32_t set, int32_t pass, int32_t k, int32_t pile, int32_t& status, TzgenWork& g,
              SoilWarnings& warn) {
  const SECTAB_T& T = SECTAB;
  const int32_t inc = T.INC(set);
  const int32_t nsect = T.NSECT(set);
  AxialTransferWork& w = g.w;

  axial_section_lists(set, w);

  // The curves at the soil layers, for the listing.
  int nlay = 0;
  tz_layer_curves(pile, set, std::span<TzCurve>(g.layer, MXLAYC), nlay, status, warn);
  if (status != 0) return;
  const std::string what = "GENERATED AXIAL LOAD-SETTLEMENT CURVE " + std::to_string(k) + " OF PILE " +
                           std::to_string(pile) + " (PILE PROPERTY SET " + std::to_string(set) + ")";
  if (!layer_curves_finite(g.layer, nlay, 1.0, 1.0, what, status)) return;
  if (pass == 1) {
    write_formatted(unit::CRVLST, FMT_TZ_TITLE, k);
    list_tz_curves(unit::CRVLST, g.layer, nlay);
  }

  // The curves at the nodes, which carry the load transfer.
  node_curves(pile, set, w, status, warn);
  if (status != 0) return;
  if (pass == 1) {
    write_formatted(unit::TZGEN, FMT_TZ_TITLE, k);
    write_list(unit::TZGEN, ListRecord() << UNITFT(T.LEN(set)) << UNITFT(PILTAB.XOFF(pile))
                                         << UNITFT(PILTAB.GROUND(pile)));
    write_list(unit::TZGEN, ListRecord());
    list_tz_curves(unit::TZGEN, &w.TZ(1), inc + 1);
  }

  // The tip: pull-out leaves the tip practically without bearing.
  const double area = pass == 1 ? double(1.0e-4f) : T.SAREA(set, nsect, 2);
  TipSoil tip;
  tip_soil(pile, set, area, tip, status, warn);
  if (status != 0) return;
  qw_curve(T.IPTYPE(set), tip.CODE, T.SDIAM(set, 1, 1), T.SDIAM(set, nsect, 1), tip.QMAX,
           tip.E50, w.TZ(inc + 1).TZPHI, w.QW, status, warn);
  if (status == status::TIP_E50 || status == status::TIP_COHESION) {
    tip_refusal_detail("GENERATED AXIAL CURVE", k, pile, set, tip, area, status);
  }
  if (status != 0) return;
  // A tip resistance entered acts on the section's area at the tip: where
  // that area is none, the tip has no end bearing whatever the rule of its
  // soil, and the curve is refused for want of the area, as a clay tip's is
  // (the sand-like rules would go on to a load transfer through no area).
  if (pass == 2 && tip.QTIP > 0.0 && !(area > 0.0)) {
    status = status::TIP_COHESION;
    tip_refusal_detail("GENERATED AXIAL CURVE", k, pile, set, tip, area, status);
    return;
  }
  if (pass == 2) list_qw_curve(k, w.QW);

  // The nine tip movements.
  for (int i = 0; i < NGENBR - 1; ++i) {
    g.WTIP[i] = si() ? TIP_MOVES_IN[i] * double(0.0254f) : TIP_MOVES_IN[i];
  }
  const double two_inches = si() ? 2.0 * double(0.0254f) : 2.0;
  g.WTIP[NGENBR - 1] = std::max(w.QW.WMAX, two_inches);

  // The load transfer from the tip up for each tip movement.
  if (pass == 1) {
    write_formatted(unit::AXDIST, FMT_AX_TITLE, k);
    write_list(unit::AXDIST, ListRecord() << int32_t(NGENBR) << int32_t(1) << int32_t(NGENBR)
                                          << inc << T.LEN(set) / double(inc));
  }
  const double sign = pass == 1 ? -1.0 : 1.0;
  for (int i = 0; i < NGENBR; ++i) {
    g.QTIP[i] = tip_force(w.QW, g.WTIP[i]);
    double head = 0.0;
    const bool settled = transfer_pass(pile, set, w, g.WTIP[i], false, g.disp, g.force, head);
    if (!settled) {
      add_error_detail("GENERATED AXIAL CURVE " + std::to_string(k) + ", PILE " +
                       std::to_string(pile) + ": THE MOVEMENT AT A SEGMENT'S MIDDLE DOES NOT");
      add_error_detail("SETTLE IN " + std::to_string(MXAXMID) + " PASSES FOR TIP MOVEMENT " +
                       std::to_string(i + 1));
      status = status::AXIAL_CONVERGENCE;
      return;
    }
    list_distribution(set, g, sign);
    g.HEADQ[i] = g.force(4);
    g.HEADW[i] = head;
  }
  list_load_settlement(g, sign);

  // The working series of the property set, from which the load transfer of
  // the analysis takes its starting tip movement.
  AXCRV_T& A = AXCRV;
  for (int i = 1; i <= NGENBR; ++i) {
    const int pt = pass == 1 ? 10 - i : 10 + i;
    A.AXGHQ(set, pt) = sign * g.HEADQ[i - 1];
    A.AXGHW(set, pt) = sign * g.HEADW[i - 1];
    A.AXGTQ(set, pt) = sign * g.QTIP[i - 1];
    A.AXGTW(set, pt) = sign * g.WTIP[i - 1];
  }
}

}  // namespace

void TZGEN(int32_t set, int32_t pass, int32_t k, int32_t pile, int32_t& status, int32_t& n,
           GeneratedBranch loads, GeneratedBranch movements) {
  const auto g = std::make_unique<TzgenWork>();
  SoilWarnings warn;
  generate(set, pass, k, pile, status, *g, warn);
  beyond_profile_detail("GENERATED AXIAL CURVE", k, pile, set, warn, status);
  hand_back_branch(warn, status, g->HEADQ, g->HEADW, n, loads, movements);
}

void hand_back_branch(SoilWarnings& warn, int32_t status, std::span<const double, NGENBR> forces,
                      std::span<const double, NGENBR> movements, int32_t& n,
                      GeneratedBranch force_points, GeneratedBranch movement_points) {
  write_soil_warnings(warn);
  if (status != 0) return;
  n = NGENBR;
  std::copy(forces.begin(), forces.end(), force_points.begin());
  std::copy(movements.begin(), movements.end(), movement_points.begin());
}

}  // namespace korva
