// The records that close the solve of a case, combination or point: the
// status-file lines, the pile warnings of the last iteration, the records
// of the estimation scratch files, the lines of a pushover step that found
// no solution, the target-deflection lines, the equivalent stiffness matrix
// at the origin, the group reduction factors, the passive resistance of an
// embedded cap, the number of iterations and the partial-solution warning.
// The solver decides which of them a case gets; the texts live here.
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/envtables.h"
#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/filenames.h"
#include "common/inputcolumns.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/text.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "report/report.h"
#include "soil/group_factors.h"

namespace korva {

namespace {

// ---- status file ----

const Format FMT_STATUS_COMPLETED("('    1 ANALYSIS COMPLETED')");
const Format FMT_STATUS_PARTIAL("('    2 SOLUTION AT ',F8.2,' % OF THE TOTAL LOAD')");
const Format FMT_STATUS_NO_CONVERGENCE("('    3 NO CONVERGENCE ON PILE CAP')");
const Format FMT_STATUS_TARGET_OPEN("('    10 ANALYSIS COMPLETED')");
const Format FMT_STATUS_TARGET_NOT_MET("('    10 TARGET NOT MET, ',A)");
// How far the state reached lies from the target, in the lines above: a
// share of the target, or, for a target too small for a share of it, the
// deflection reached and its difference from the target.
const Format FMT_MISS_SHARE("('ERROR ',F10.2,' % OF THE TARGET')");
const Format FMT_MISS_ABSOLUTE("('DEFLECTION REACHED ',1PE12.5,', ',1PE12.5,' FROM THE TARGET')");
// A search that ended without meeting its target, and why: its trials stop
// short of their load (the share and factor of the one nearest the trials
// that carried theirs), or its next factor is one it tried, whose state is
// known. Where the search ended on a trial that stopped short while only the
// controlled component is scaled, the point has no state of the search and
// no stiffness.
const Format FMT_VERDICT_BEYOND(
    "('    10 TARGET NOT MET, ',A,': TRIALS STOP SHORT AT ',F8.2,"
    "' % OF THE LOAD OF TRIAL FACTOR ',F0.5,', THE TARGET LIES BEYOND WHAT THE GROUP CARRIED')");
const Format FMT_VERDICT_LIMIT_SHORT(
    "('    10 TARGET NOT MET, ',A,' AT THE TRIAL LIMIT; A TRIAL STOPPED "
    "SHORT AT ',F8.2,' % OF THE LOAD OF TRIAL FACTOR ',F0.5)");
const Format FMT_VERDICT_TRIED(
    "('    10 TARGET NOT MET, ',A,': ITS NEXT TRIAL FACTOR ',F0.5,"
    "' IS ONE ALREADY TRIED')");
const Format FMT_VERDICT_BEYOND_NO_STATE(
    "('    10 TARGET NOT MET: TRIALS STOP SHORT AT ',F8.2,' % OF THE LOAD OF TRIAL FACTOR ',F0.5,"
    "', THE TARGET LIES BEYOND WHAT THE GROUP CARRIED; NO STIFFNESS')");
const Format FMT_VERDICT_LIMIT_NO_STATE(
    "('    10 TARGET NOT MET AT THE TRIAL LIMIT: ITS LAST TRIAL STOPPED SHORT AT ',F8.2,"
    "' % OF THE LOAD OF TRIAL FACTOR ',F0.5,'; NO STIFFNESS')");
const Format FMT_STATUS_STOPPED("('    4 ANALYSIS STOPPED BY THE USER')");
const Format FMT_STATUS_STOPPED_AT("('    4 ANALYSIS STOPPED BY THE USER AT ',F8.2,' % OF THE TOTAL LOAD')");
const Format FMT_STATUS_MODEL_WRITTEN("('     9 PLATE MODEL WRITTEN, NOT ANALYZED')");
// A loaded-state or target point whose last iteration issued pile warnings:
// it gives no stiffness, whether its solve carried the whole load or a share.
const Format FMT_STATUS_POINT_FAILED(
    "('    11 POINT FAILED: PILE WARNINGS IN ITS LAST ITERATION, NO STIFFNESS')");
const Format FMT_STATUS_POINT_FAILED_SHORT(
    "('    11 POINT FAILED AT ',F8.2,' % OF ITS LOAD: PILE WARNINGS IN ITS LAST ITERATION, NO "
    "STIFFNESS')");
// A trial of a target search multiplies the point's load by its own factor:
// the share reached is of that trial's load, which the line names.
const Format FMT_STATUS_TRIAL_FAILED_SHORT(
    "('    11 POINT FAILED AT ',F8.2,' % OF THE LOAD OF TRIAL FACTOR ',F0.5,': PILE WARNINGS IN "
    "ITS LAST ITERATION, NO STIFFNESS')");

// A completed state with piles beyond the end of their curves: the heading,
// one line a pile and curve, and what such a state is.
const Format FMT_BEYOND_HEAD(
    "(/,5X,'** WARNING **  ','THE STATE REACHED LEAVES PILES BEYOND THE END OF THEIR CURVES:')");
const Format FMT_BEYOND_PILE("(20X,'PILE',I5,2X,A,' CURVE, ',A,' POINT ',1PE12.4,1X,A,', ',A,1PE12.4,1X,A)");
const Format FMT_BEYOND_TO_ZERO(
    "(20X,'BEYOND ITS END A CURVE DROPS TO ZERO (CONTROL ITEM 19 = 0): THE STATE REACHED',/,20X,"
    "'THERE CAN DEPEND ON THE LOAD INCREMENT AND THE CAP TOLERANCE',/)");
const Format FMT_BEYOND_END_VALUE(
    "(20X,'BEYOND ITS END A CURVE KEEPS ITS END VALUE (CONTROL ITEM 19 = 1)',/)");
const Format FMT_STATUS_BEYOND("('    12 ANALYSIS COMPLETED, PILES BEYOND THE END OF THEIR CURVES: ',A)");
const Format FMT_BEYOND_ENTRY("('PILE ',I0,1X,A,1X,A,' POINT ',1PE11.4,1X,A)");
// The mark under a row of the flexibility estimation taken at such a state.
const Format FMT_BEYOND_MARK("('    ** PILES BEYOND THE END OF THEIR CURVES IN THE POINT''S STATE')");
// The piles the status line names; the rest are counted.
constexpr std::size_t BEYOND_NAMED = 10;

// ---- pile warnings ----

const Format FMT_WARNING_FIRST("(/,5X,'** WARNING **  ',A)");
const Format FMT_WARNING_SECOND("(20X,A)");
const Format FMT_WARNING_THIRD("(20X,A,A)");
const Format FMT_WARNING_MAXIMUM("(/,5X,'** WARNING **  ','SOME PILES REACHED MAXIMUM',A)");

struct WarningKind {
  std::string_view first, second, third, fourth, maximum;
};
constexpr WarningKind WARNING_KINDS[3] = {
    {"SOME PILES MAY FAIL IN BEARING!", "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
     "MAXIMUM DISPLACEMENT DEFINED", " IN AXIAL LOAD-DISPLACEMENT CURVE", " IN BEARING!"},
    {"SOME PILES MAY FAIL IN PULL OUT!", "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
     "MINIMUM DISPLACEMENT DEFINED", " IN AXIAL LOAD-DISPLACEMENT CURVE", " IN PULL OUT!"},
    {"SOME PILES MAY FAIL IN TORSION!", "TORSIONAL ROTATION ESTIMATED IS LARGER/SMALLER",
     "THAN MAXIMUM/MINIMUM ROTATION DEFINED", " IN TORQUE-ROTATION CURVE", " IN TORSION!"},
};
// Two dimensions: bearing and pull-out only, in the texts of the plane.
constexpr WarningKind WARNING_KINDS_2D[2] = {
    {"SOME PILES, MAY FAIL IN BEARING!", "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
     "MAXIMUM DISPLACEMENT DEFINED", " IN LOAD-SETTLEMENT CURVE", ""},
    {"SOME PILES, MAY FAIL IN PULL OUT!", "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
     "MINIMUM DISPLACEMENT DEFINED", " IN LOAD-SETTLEMENT CURVE", ""},
};
// Length of one record of the pile warnings file.
constexpr int WARNING_RECORD_LENGTH = 256;

// ---- scratch files and pushover lines ----

// The point number, then up to seven reals in the general form with 8
// significant digits, 18 columns each and 3 blanks between.
const Format FMT_SCRATCH("(5X,I5,2X,1P,7(G18.8,:,3X))");
const Format FMT_STEP_LINE("(/,4X,'   N:',I5,'  FACTOR :',F10.4)");
const Format FMT_SHARE_REACHED("('    ** SOLUTION AT ',F8.2,' % OF THE ',A,'''S LOAD')");
const Format FMT_NOT_ACHIEVED("('    ** SOLUTION NOT ACHIEVED ',/,'    ** NO CONVERGENCE ON PILE CAP')");

// ---- target deflection ----

const Format FMT_TARGET(
    "(/,5X,'STIFFNESS ESTIMATION, ',' COMPUTED DEF.: ',F11.4,' TARGET DEF.: ',F11.4,' ERROR(%): ',"
    "F11.4)");
const Format FMT_TARGET_LIMIT(
    "(/,5X,'STIFFNESS ESTIMATION, ',' MAX. ITER. REACHED, ',' COMPUTED DEF.: ',F11.4,"
    "' TARGET DEF.: ',F11.4,' ERROR(%): ',F11.4)");
// A target too small for a share of it: the deflections in the exponent
// form that shows them, and their difference.
const Format FMT_TARGET_ABSOLUTE(
    "(/,5X,'STIFFNESS ESTIMATION, ',' COMPUTED DEF.: ',1PE11.4,' TARGET DEF.: ',1PE11.4,"
    "' DIFFERENCE: ',1PE11.4)");
const Format FMT_TARGET_LIMIT_ABSOLUTE(
    "(/,5X,'STIFFNESS ESTIMATION, ',' MAX. ITER. REACHED, ',' COMPUTED DEF.: ',1PE11.4,"
    "' TARGET DEF.: ',1PE11.4,' DIFFERENCE: ',1PE11.4)");
const Format FMT_EQV_MATRIX("(5X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");

// ---- case reports ----

const Format FMT_FACTORS_TITLE(
    "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,'GROUPS, COMBINED Y AND Z DIRECTIONS')");
const Format FMT_FACTORS_TITLE_2D("(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,'GROUPS')");
const Format FMT_FACTORS_PREDEFINED(
    "(7X,'USING A PREDEFINED MOVEMENT',7X,'                                 ')");
const Format FMT_FACTORS_ESTIMATED(
    "(7X,'ESTIMATED USING MOVEMENT IN',1X,'THE DIRECTION OF PILE CAP DISPLACEMENTS',/,7X,"
    "'                                 ')");
const Format FMT_FACTORS_LOAD(
    "(7X,'ESTIMATED USING MOVEMENT IN',1X,'THE DIRECTION OF THE APPLIED LOAD',/,7X,A)");
const Format FMT_FACTORS_NONE(
    "(7X,'ESTIMATED WITHOUT A DIRECTION OF MOVEMENT',1X,'(NO TRANSLATION, NO HORIZONTAL LOAD):',/,7X,"
    "'Y AND Z FACTORS COMBINED ALIKE',A)");
const Format FMT_FACTORS_HEAD("(7X,'     GROUP NO     P-FACTOR     Y-FACTOR        ',/)");
const Format FMT_FACTORS_REPORT2("(7X,'*REDUCTION FACTORS FOR CLOSELY-SPACED PILE*')");
const Format FMT_ITERATIONS_RESULTS("(/,/,10X,'NUMBER OF GLOBAL ITERATIONS = ',I4)");
const Format FMT_ITERATIONS_RESULTS_2D("(/,/,10X,'NUMBER OF ITERATIONS = ',I3)");
const Format FMT_ITERATIONS_RUNTIME("(/,10X,'NUMBER OF GLOBAL ITERATIONS = ',I4,/)");
const Format FMT_PARTIAL(
    "(/,5X,'** WARNING **  ','  KORVA COULD NOT GET SOLUTION FOR 100% OF THE LOAD',/,5X,"
    "'               ','  RESULTS ARE FOR ',F8.2,'% OF THE TOTAL LOAD',/)");
const Format FMT_GAVE_OUT(
    "(22X,'A LARGER SHARE OF THE LOAD LEAVES EVERY PILE BEYOND THE END OF ITS AXIAL CURVE:',/,22X,"
    "'THE LOAD EXCEEDS WHAT THE PILES CARRY ALONG THEIR AXES',/)");
const Format FMT_PASSIVE_TITLE("(/,/,5X,'* PASSIVE RESISTANCE IN PILE CAP *')");
const Format FMT_PASSIVE_HEAD(
    "(/,13X,'HOR. LOAD Y,',A3,4X,'HOR. LOAD Z,',A3,6X,'POSITION,',A3,6X,'EQ. DIAM,',A3)");
const Format FMT_PASSIVE_HEAD_2D(
    "(/,14X,'HORI. LOAD,',A3,6X,'POSITION,',A3,6X,'EQ. DIAM,',A3)");
const Format FMT_PASSIVE_REPORT2("('* PASSIVE RESISTANCE IN PILE CAP *')");

}  // namespace

void write_status_line(SolveStatus s, double percent, double factor) {
  switch (s) {
    case SolveStatus::completed: write_formatted(unit::STATUS, FMT_STATUS_COMPLETED); break;
    case SolveStatus::partial: write_formatted(unit::STATUS, FMT_STATUS_PARTIAL, percent); break;
    case SolveStatus::no_convergence: write_formatted(unit::STATUS, FMT_STATUS_NO_CONVERGENCE); break;
    case SolveStatus::target_open: write_formatted(unit::STATUS, FMT_STATUS_TARGET_OPEN); break;
    case SolveStatus::model_written: write_formatted(unit::STATUS, FMT_STATUS_MODEL_WRITTEN); break;
    case SolveStatus::point_failed:
      if (percent > 0.0) {
        write_formatted(unit::STATUS, FMT_STATUS_POINT_FAILED_SHORT, percent);
      } else {
        write_formatted(unit::STATUS, FMT_STATUS_POINT_FAILED);
      }
      break;
    case SolveStatus::trial_failed:
      write_formatted(unit::STATUS, FMT_STATUS_TRIAL_FAILED_SHORT, percent, factor);
      break;
    case SolveStatus::stopped:
      if (percent > 0.0) {
        write_formatted(unit::STATUS, FMT_STATUS_STOPPED_AT, percent);
      } else {
        write_formatted(unit::STATUS, FMT_STATUS_STOPPED);
      }
      break;
  }
}

namespace {

std::string miss_text(const TargetMiss& m) {
  if (m.absolute) return format_text(FMT_MISS_ABSOLUTE, m.computed, m.computed - m.target);
  return format_text(FMT_MISS_SHARE, m.percent);
}

}  // namespace

void write_target_verdict(const TargetVerdict& v) {
  using Ended = TGTHIST_T::Ended;
  const int u = unit::STATUS;
  if (!v.state) {
    write_formatted(u, v.limit ? FMT_VERDICT_LIMIT_NO_STATE : FMT_VERDICT_BEYOND_NO_STATE, v.share, v.factor);
    return;
  }
  const std::string miss = miss_text(v.miss);
  if (v.why == Ended::trials_stop_short) {
    write_formatted(u, FMT_VERDICT_BEYOND, miss, v.share, v.factor);
  } else if (v.why == Ended::factor_tried) {
    write_formatted(u, FMT_VERDICT_TRIED, miss, v.factor);
  } else if (v.limit && v.share >= 0.0) {
    write_formatted(u, FMT_VERDICT_LIMIT_SHORT, miss, v.share, v.factor);
  } else {
    write_formatted(u, FMT_STATUS_TARGET_NOT_MET, miss);
  }
}

void write_pile_warning(int32_t kind, bool to_results, bool plane, bool to_runtime) {
  if (kind < 0 || kind > (plane ? 1 : 2)) return;
  const WarningKind& w = plane ? WARNING_KINDS_2D[kind] : WARNING_KINDS[kind];
  if (to_results) {
    write_formatted(unit::RESULTS, FMT_WARNING_FIRST, w.first);
    write_formatted(unit::RESULTS, FMT_WARNING_SECOND, w.second);
    write_formatted(unit::RESULTS, FMT_WARNING_THIRD, w.third, w.fourth);
  }
  if (!to_runtime) return;
  if (RUNCTL.ICRVMX == 1 && !plane) {
    write_formatted(unit::RUNTIME, FMT_WARNING_MAXIMUM, w.maximum);
  } else {
    write_formatted(unit::RUNTIME, FMT_WARNING_FIRST, w.first);
  }
  flush_unit(unit::RUNTIME);
}

// A file that holds fewer records gives the records it has.
void copy_pile_warning_records(int64_t records, bool to_results, bool to_runtime) {
  if (open_unit(unit::PWARN, FILNAM.NAME[namesdat::PWARN]) != 0) return;
  std::string record;
  for (int64_t r = 0; r < records; ++r) {
    if (read_record(unit::PWARN, record, WARNING_RECORD_LENGTH) != 0) break;
    if (to_results) write_record(unit::RESULTS, record);
    if (to_runtime) write_record(unit::RUNTIME, record);
  }
  close_unit(unit::PWARN);
  if (to_runtime) flush_unit(unit::RUNTIME);
}

void write_scratch_record(int u, int32_t idof, const double* v, int n) {
  write_formatted(u, FMT_SCRATCH, idof, std::span<const double>(v, std::size_t(n)));
}

void write_step_not_achieved(int32_t point, double factor) {
  write_formatted(unit::SUMMARY, FMT_STEP_LINE, point, factor);
  write_formatted(unit::SUMMARY, FMT_NOT_ACHIEVED);
  write_formatted(unit::RESULTS, FMT_NOT_ACHIEVED);
}

void write_share_reached(int u, double percent, const char* whose) {
  write_formatted(u, FMT_SHARE_REACHED, percent, whose);
}

void write_step_partial(double percent) {
  write_share_reached(unit::SUMMARY, percent, "STEP");
  write_share_reached(unit::RESULTS, percent, "STEP");
}

void write_target_line(bool limit_reached, const TargetMiss& m) {
  if (m.absolute) {
    write_formatted(unit::RUNTIME, limit_reached ? FMT_TARGET_LIMIT_ABSOLUTE : FMT_TARGET_ABSOLUTE, m.computed,
                    m.target, m.computed - m.target);
  } else {
    write_formatted(unit::RUNTIME, limit_reached ? FMT_TARGET_LIMIT : FMT_TARGET, m.computed, m.target, m.percent);
  }
  flush_unit(unit::RUNTIME);
}

void write_equivalent_matrix(int u, const double* K, int n) {
  write_formatted(u, FMT_EQV_MATRIX);
  for (int i = 0; i < n; ++i) {
    OUTBLK(u, 5);
    for (int j = 0; j < n; ++j) OUTREAL(u, 19, 5, K[n * j + i]);
    OUTEOL(u);
  }
}

namespace {

// The line under the factors' title that says what they follow.
void write_factor_basis(int u) {
  if (RUNCTL.IGRPRF == 3 || RUNCTL.IGRPRF == 4) {
    write_formatted(u, FMT_FACTORS_PREDEFINED);
    return;
  }
  switch (GRPFCC.basis) {
    case FactorBasis::load:
      write_formatted(u, FMT_FACTORS_LOAD,
                      RUNCTL.IFLXCP > 0 ? "(THE FLEXIBLE CAP'S CASE TAKES THE FACTORS OF ITS OWN LOAD)"
                                        : "(THE CAP DOES NOT TRANSLATE BEYOND THE ROUNDING OF THE SOLUTION)");
      break;
    case FactorBasis::none:
      write_formatted(u, FMT_FACTORS_NONE, RUNCTL.IGRPRF == 1 ? ", EACH THE MEAN OF BOTH SENSES" : "");
      break;
    default: write_formatted(u, FMT_FACTORS_ESTIMATED); break;
  }
}

}  // namespace

void write_reduction_factors(bool plane) {
  const int32_t npile = RUNCTL.NPILE < MXPILE ? RUNCTL.NPILE : MXPILE;
  for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) {
    write_formatted(u, plane ? FMT_FACTORS_TITLE_2D : FMT_FACTORS_TITLE);
    write_factor_basis(u);
    write_formatted(u, FMT_FACTORS_HEAD);
  }
  write_formatted(unit::REPORT2, FMT_FACTORS_REPORT2);
  for (int32_t p = 1; p <= npile; ++p) {
    const double pf = PILTAB.PFAC(p), yf = PILTAB.YFAC(p);
    for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) {
      OUTBLK(u, 12);
      OUTINT(u, 5, p);
      OUTBLK(u, 5);
      OUTREAL(u, 12, 4, pf);
      OUTBLK(u, 1);
      OUTREAL(u, 12, 4, yf);
      OUTEOL(u);
    }
    const int u = unit::REPORT2;
    OUTINT(u, 10, p);
    OUTBLK(u, 4);
    OUTREAL(u, 18, 8, pf);
    OUTBLK(u, 4);
    OUTREAL(u, 18, 8, yf);
    OUTEOL(u);
  }
}

void write_passive_resistance(const double H[2], double position, bool plane) {
  const UNITLB_T& lb = UNITLB;
  const int nh = plane ? 1 : 2;
  if (CURCTL.CTL.IOUTLV >= 0) {
    double v[4];
    for (int k = 0; k < nh; ++k) v[k] = UNITKI(H[k]);
    v[nh] = UNITFT(position);
    v[nh + 1] = UNITFT(RUNCTL.CAPDIM[capdim::WIDTH]);
    for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) {
      write_formatted(u, FMT_PASSIVE_TITLE);
      if (plane) {
        write_formatted(u, FMT_PASSIVE_HEAD_2D, lb.UFOUT3(), lb.ULENB(), lb.ULENB2());
      } else {
        write_formatted(u, FMT_PASSIVE_HEAD, lb.UFOUT3(), lb.UFOUT3(), lb.ULENB(), lb.ULENB2());
      }
      OUTBLK(u, plane ? 10 : 5);
      for (int k = 0; k < nh + 2; ++k) OUTREAL(u, plane ? 18 : 19, 5, v[k]);
      OUTEOL(u);
    }
  }
  const int u = unit::REPORT2;
  write_formatted(u, FMT_PASSIVE_REPORT2);
  for (int k = 0; k < nh; ++k) {
    OUTREAL(u, 18, 8, H[k]);
    OUTBLK(u, 5);
  }
  OUTREAL(u, 18, 8, position);
  OUTEOL(u);
}

void write_iteration_count(int32_t iterations, bool plane) {
  write_formatted(unit::RESULTS, plane ? FMT_ITERATIONS_RESULTS_2D : FMT_ITERATIONS_RESULTS,
                  iterations);
  write_formatted(unit::RUNTIME, FMT_ITERATIONS_RUNTIME, iterations);
  flush_unit(unit::RUNTIME);
}

namespace {

// The unit of a pile's movement on the curve: a length along the axis, an
// angle about it.
std::string_view movement_unit(const PileBeyondCurve& b) {
  return trim(b.torsion ? UNITLB.URAD() : UNITLB.ULEN2());
}

}  // namespace

void write_beyond_curves_warning(const std::vector<PileBeyondCurve>& piles, bool summary) {
  for (int u : {int(unit::RUNTIME), int(unit::RESULTS), int(unit::SUMMARY)}) {
    if (u == unit::SUMMARY && !summary) continue;
    write_formatted(u, FMT_BEYOND_HEAD);
    for (const PileBeyondCurve& b : piles) {
      const std::string_view unit_text = movement_unit(b);
      write_formatted(u, FMT_BEYOND_PILE, b.pile, b.torsion ? "TORQUE" : " AXIAL",
                      b.last_end ? " LAST" : "FIRST", b.end, unit_text,
                      b.torsion ? "TWIST" : "AXIAL MOVEMENT", b.movement, unit_text);
    }
    write_formatted(u, RUNCTL.ICRVMX == 1 ? FMT_BEYOND_END_VALUE : FMT_BEYOND_TO_ZERO);
  }
  flush_unit(unit::RUNTIME);
}

void write_beyond_curves_status(const std::vector<PileBeyondCurve>& piles) {
  std::string list;
  for (std::size_t k = 0; k < piles.size() && k < BEYOND_NAMED; ++k) {
    const PileBeyondCurve& b = piles[k];
    if (!list.empty()) list += "; ";
    list += format_text(FMT_BEYOND_ENTRY, b.pile, b.torsion ? "TORQUE" : "AXIAL", b.last_end ? "LAST" : "FIRST",
                        b.end, movement_unit(b));
  }
  if (piles.size() > BEYOND_NAMED) list += "; AND " + std::to_string(piles.size() - BEYOND_NAMED) + " MORE";
  write_formatted(unit::STATUS, FMT_STATUS_BEYOND, list);
}

void write_beyond_mark(int u) { write_formatted(u, FMT_BEYOND_MARK); }

void write_partial_warning(double percent) {
  for (int u : {int(unit::RUNTIME), int(unit::RESULTS), int(unit::SUMMARY)}) {
    write_formatted(u, FMT_PARTIAL, percent);
  }
  flush_unit(unit::RUNTIME);
}

void write_gave_out_reason() {
  for (int u : {int(unit::RUNTIME), int(unit::RESULTS), int(unit::SUMMARY)}) write_formatted(u, FMT_GAVE_OUT);
  flush_unit(unit::RUNTIME);
}

}  // namespace korva
