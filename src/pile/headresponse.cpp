// Axial and torsional responses of a pile head: the axial force for a
// movement along the pile axis (AXIAL, AXIAL2D) and the torque for a twist
// about it (TORQUE), read off the pile's curves, from the linear springs of
// the equivalent stiffnesses, or, for the axial force with the variation of
// the axial load along the pile, from the load transfer along the pile.
//
// A movement past an end of a curve by no more than a ten-thousandth of the
// curve's span (CURVE_END_BAND) stands on that end and is read there, the
// load transfer too. A movement beyond an end is not an error: it gives the
// end value (control item ICRVMX = 1) or no resistance at all, and, during the
// one warning-collecting force evaluation of an iteration (IWRN25 = 1), a
// warning that the caller writes to the pile warnings file after the loop
// over the piles, in pile order (write_head_warning).
//
// A pile without a curve (reference 0 in the pile table: neither a user
// curve nor a generated one was assigned, or a reference to a curve without
// points) has nothing to resist with along or about its axis: it takes no
// axial force and no torque, with no warning and no load transfer. Only the
// linear springs of the equivalent stiffnesses still act on it, as on every
// pile while they are in use.
#include <cmath>

#include "common/envtables.h"
#include "common/format.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/unitnumbers.h"
#include "loadtransfer/loadtransfer.h"
#include "pile/curves.h"
#include "pile/pilef.h"

namespace korva {

namespace {

// The three records of a warning: an empty record, the condition with the
// pile, and the movement against the limit with the resulting force.
const Format FMT_HEAD_WARNING(
    "(/5X,'** WARNING **  ',A,2X,'PILE GROUP',I5/20X,A,D12.4,' > ',D12.4,5X,A,D12.4)");

enum : int32_t { BEARING = 1, PULLOUT = 2, TORSION = 3 };

// The warning texts of one routine: for the side beyond the last point and
// the side below the first point, the text when the curve drops to zero
// (apparent failure) and when its end value holds (maximum reached).
struct CurveTexts {
  const char* beyond_failure;
  const char* beyond_maximum;
  int32_t beyond_counter;
  const char* below_failure;
  const char* below_maximum;
  int32_t below_counter;
  const char* move_label;
  const char* force_label;
};

constexpr CurveTexts AXIAL_TEXTS{"APPARENT FAILURE IN BEARING    ,",
                                 "REACHED MAXIMUM LOAD IN BEARING  ",
                                 BEARING,
                                 "APPARENT FAILURE IN PULL OUT    ",
                                 "REACHED MAXIMUM LOAD IN PULLOUT  ",
                                 PULLOUT,
                                 "AX. DISP.=",
                                 "AX. FORCE="};
constexpr CurveTexts AXIAL2D_TEXTS{"APPARENT FAILURE IN BEARING     ",
                                   "MAXIMUM LOAD REACHED IN BEARING  ",
                                   BEARING,
                                   "APPARENT FAILURE IN PULL OUT    ",
                                   "MAXIMUM LOAD REACHED IN PULLOUT  ",
                                   PULLOUT,
                                   "AX. DISP.=",
                                   "AX. FORCE="};
constexpr CurveTexts TORQUE_TEXTS{"APPARENT FAILURE IN TORSION     ",
                                  "MAXIMUM MOMENT REACHED IN TORSION ",
                                  TORSION,
                                  "APPARENT FAILURE IN TORSION     ",
                                  "MAXIMUM MOMENT REACHED IN TORSION ",
                                  TORSION,
                                  "ROTATION =",
                                  "T. MOMENT="};

// Keeps a warning of pile p in its outcome, while warnings are collected.
// The outcome holds one axial and one torsional warning per evaluation; a
// curve whose abscissae do not increase can ask for more, which are dropped
// here together with their count.
void record_warning(int32_t p, const char* condition, int32_t counter, const CurveTexts& texts,
                    double v, double limit, double value, PileOutcome& out) {
  if (RUNCTL.IWRN25 != 1) return;
  if (out.nhead < 0 || out.nhead >= int32_t(out.head.size())) return;
  HeadWarning& w = out.head[std::size_t(out.nhead++)];
  w.condition = condition;
  w.move_label = texts.move_label;
  w.force_label = texts.force_label;
  w.pile = p;
  w.movement = v;
  w.limit = limit;
  w.value = value;
  w.counter = counter;
}

// The value of curve c at movement v (read_curve), with the warnings of a
// movement beyond either end; `at` is the movement at which the curve was
// read (an end that v stands on within its band). Returns false when the
// routine ends there (a movement beyond the curve whose resistance drops to
// zero).
bool curve_value(int32_t p, const PileCurve& c, double v, const CurveTexts& texts, double& value,
                 double& at, PileOutcome& out) {
  const bool keep_end = RUNCTL.ICRVMX == 1;
  const CurveReading r = read_curve(c, v);
  value = r.value;
  at = r.at;
  if (r.side == CurveSide::on_curve) return true;
  const bool last = r.side == CurveSide::beyond_last;
  const double limit = last ? c.x[std::size_t(c.size() - 1)] : c.x[0];
  const char* condition = last ? (keep_end ? texts.beyond_maximum : texts.beyond_failure)
                               : (keep_end ? texts.below_maximum : texts.below_failure);
  record_warning(p, condition, last ? texts.beyond_counter : texts.below_counter, texts, v, limit,
                 value, out);
  return keep_end;
}

// The axial force of pile p for head movement d; `texts` are the warnings of
// the calling routine.
void axial_force(int32_t p, double& F, double d, SlotValues& AXU, SlotValues& AXN, PileWork& w,
                 PileOutcome& out, const CurveTexts& texts) {
  AXU.fill(0.0);
  AXN.fill(0.0);
  F = 0.0;
  if (CURCTL.ILINSP == 1) {
    F = EQSTIF.EQKAX(p) * d;
    if (d == 0.0) F = 0.0;
    return;
  }
  if (d == 0.0) return;

  const int32_t ref = PILTAB.ILSCRV(p);
  const PileCurve curve = axial_curve(ref);
  if (curve.size() < 1) return;  // no curve: no axial force
  double at = d;
  if (!curve_value(p, curve, d, texts, F, at, out)) return;

  // With the variation of the axial load along the pile, a generated curve
  // gives way to the load transfer for this very movement (the end it
  // stands on within the band).
  if (CURCTL.CTL.IAXVAR != 1 || ref > 0) return;
  const int32_t s = PILTAB.IPROP(p);
  if (s < 1 || s > MXPSET) return;
  int32_t status = 0;
  TZPROF(p, s, status, w.axial, out.soil);
  if (status == 0) QWTIP(p, s, at, status, w.axial, out.soil);
  if (status != 0) {
    // The curves could not be built from the soil profile: the run ends with
    // this status, and the force of the curve stands meanwhile.
    if (out.status == 0) out.status = status;
    return;
  }
  AxialNodeList disp, force;
  int32_t ipiler = 0;
  AXLTR(p, s, at, w.axial, disp, force, ipiler);
  if (ipiler != 0 && out.IPILER == 0) out.IPILER = ipiler;

  F = force(4);
  if (std::fabs(d) < double(1.0e-25f)) F = d;
  const double faxl = PILTAB.FAXL(p);
  for (int j = 1; j <= MXAXSL; ++j) {
    AXU[std::size_t(j - 1)] = disp(j);
    AXN[std::size_t(j - 1)] = force(j) * faxl;
  }
}

}  // namespace

void AXIAL(int32_t p, double& F, double d, SlotValues& AXU, SlotValues& AXN, PileWork& w,
           PileOutcome& out) {
  axial_force(p, F, d, AXU, AXN, w, out, AXIAL_TEXTS);
}

void AXIAL2D(int32_t p, double& F, double d, SlotValues& AXU, SlotValues& AXN, PileWork& w,
             PileOutcome& out) {
  axial_force(p, F, d, AXU, AXN, w, out, AXIAL2D_TEXTS);
}

void TORQUE(int32_t p, double& T, const PileHeadVector& u, PileOutcome& out) {
  const double theta = u[3];
  T = 0.0;
  if (CURCTL.ILINSP == 1) {
    T = EQSTIF.EQKTOR(p) * theta;
    if (theta == 0.0) T = 0.0;
    return;
  }
  // No zero shortcut: a twist of 0 is read off the curve like any other.
  const PileCurve curve = torque_curve(PILTAB.ITRCRV(p));
  if (curve.size() < 1) return;  // no curve: no torque
  double at = theta;
  curve_value(p, curve, theta, TORQUE_TEXTS, T, at, out);
}

void write_head_warning(const HeadWarning& w) {
  if (w.condition == nullptr || w.move_label == nullptr || w.force_label == nullptr) return;
  const int rc = write_formatted(unit::PWARN, FMT_HEAD_WARNING, w.condition, w.pile,
                                 w.move_label, w.movement, w.limit, w.force_label, w.value);
  if (rc != 0) return;  // the counters count the warnings in the file
  switch (w.counter) {
    case BEARING: ++RUNCTL.NWBRG; break;
    case PULLOUT: ++RUNCTL.NWPUL; break;
    case TORSION: ++RUNCTL.NWTOR; break;
    default: break;
  }
}

}  // namespace korva
