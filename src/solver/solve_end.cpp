// The end of a solve in three or two dimensions: the pile warnings of the last
// iteration, then, by the kind of point, the not-converged records, the
// records of the stiffness estimation scratch files, the pushover step, the
// target-deflection records or the reports of the case (the cap tables at
// the origin, the group reduction factors, the passive resistance of the
// cap, the results pass and the results writer), and the status-file line.
// This file decides what a case gets and with which values; the records
// themselves are written by the report writers.
//
// A results pass (or equivalent-stiffness pass) that ends with a fatal run
// status returns at once: no writer runs on the incomplete results and no
// status line claims a solution.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/anctl.h"
#include "common/capdata.h"
#include "common/constants.h"
#include "common/envtables.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/numeric.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/status.h"
#include "common/text.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "input/loads.h"
#include "report/report.h"
#include "solver/capelements.h"
#include "solver/curve_ends.h"
#include "solver/group.h"
#include "solver/solve_state.h"
#include "solver/solver.h"

namespace korva {

namespace {

// Records of one warning in the pile warnings file.
constexpr int WARNING_RECORDS = 3;

// The threshold below which a load component (or a cap displacement) is
// not divided by: the single-precision 1.0E-14.
constexpr double SMALL = double(1.0e-14f);

// Component k (1..6) of a cap vector; 0 outside the six components.
double component(const CapVector& v, int32_t k) { return k >= 1 && k <= 6 ? v[k - 1] : 0.0; }

// The group force evaluation of the passes after the stepping.
// The piles are solved to the tolerance of the last converged step, which
// may be finer than the case's.
void force_pass(const SolveState& s, CapVector& F, const CapVector& U, int32_t& status) {
  const double asked = CURCTL.CTL.TOLPIL;
  if (s.tolerance.converged > 0.0) CURCTL.CTL.TOLPIL = s.tolerance.converged;
  if (s.force != nullptr) {
    s.force(F, U, status);
  } else {
    FVEC(F, U, status);
  }
  CURCTL.CTL.TOLPIL = asked;
}

// The along-pile results of the results pass are derived from the section
// and soil values at a solution whose cap displacements are finite; a value
// that is not (a stress through an area of 1E-300, say) refuses the run,
// naming the first such value in pile and node order, before any report
// prints it.
void along_pile_results_finite(int32_t& status) {
  const int32_t npile = std::min(RUNCTL.NPILE, MXPROW);
  for (int32_t p = 1; p <= npile; ++p) {
    const int32_t set = PILTAB.IPROP(p);
    const int32_t inc = set >= 1 && set <= MXPSET ? SECTAB.INC(set) : 0;
    if (inc < 1 || inc > MXINC) continue;
    const int32_t jlast = std::min(inc + 4, MXNODE);
    for (int32_t j = 4; j <= jlast; ++j) {
      for (int32_t k = 1; k <= NALPQ; ++k) {
        if (std::isfinite(ALPRES.ALPC(p, j, k))) continue;
        status = status::BAD_VALUE;
        const std::string name = std::string(trim(COLHDR.COLNM1(k))) + " " +
                                 std::string(trim(COLHDR.COLNM2(k)));
        add_error_detail(std::string(trim(name)) + " OF PILE " + std::to_string(p) +
                         " (PILE PROPERTY SET " + std::to_string(set) + "), NODE " +
                         std::to_string(j - 3) + ":");
        add_error_detail("  NO FINITE NUMBER; THE SECTION OR SOIL VALUES IT IS DERIVED FROM ARE OUT OF RANGE");
        return;
      }
    }
  }
}

// One pass of the force evaluation at the solution with the pass word
// `pass` (1 results, 2 equivalent stiffnesses), with the temporary table
// file open around it. The results of a pass enter the envelopes only where
// `own` says they are the case's or combination's own result.
void results_pass(const SolveState& s, int32_t pass, int32_t& status, bool own = false) {
  CapVector F;
  open_unit(unit::TMPTAB, FILNAM.NAME[namesdat::TMPTAB]);
  RUNCTL.IPRINT = pass;
  ENVRES.IFOLDA = own ? 1 : 0;
  force_pass(s, F, s.U, status);
  ENVRES.IFOLDA = 1;
  close_unit(unit::TMPTAB);
  if (status == 0 && pass == 1) along_pile_results_finite(status);
}

// The distributed loads and soil movements of the results pass, the soil
// movement profile with them, follow the load that is reported, the last
// converged fraction.
void follow_reported_load(const SolveState& s) {
  step_table_j2(s.last_fraction);
  DLSTEP(s.last_fraction);
  SMSTEP(s.last_fraction);
}

// The load that belongs to the state reached: the last converged fraction
// of the full load (the whole load when the stepping reached it).
void converged_load(const SolveState& s, double P[6]) {
  for (int i = 0; i < 6; ++i) P[i] = s.last_fraction * s.P0[i];
}

// The group factors of the state reported, where that is not the state of
// the last iteration: they follow the direction of the cap's movement, and
// the last iteration's stood on the step that failed.
void follow_reported_direction(const SolveState& s) {
  if (RUNCTL.IGRPRF <= 0 || s.ncap != 6 || s.model == nullptr) return;
  CapVector P;
  converged_load(s, P.data());
  s.model->factor_direction(s.U, P, s.iteration, s.torsion_only);
}

// ---- passive resistance of the state reported ----

// The vertical coordinate given to the line of action of a passive load
// without a horizontal part: the head of the last pile.
double last_pile_head() {
  return RUNCTL.NPILE >= 1 && RUNCTL.NPILE <= MXPILE ? PILTAB.XHEAD(RUNCTL.NPILE) : 0.0;
}

// The report values of the passive force Fp of an embedded cap in three
// dimensions (a resisting force, in the sense of the group force), as an
// iteration keeps them: the passive load along Y and Z signed as the cap
// moves, and the vertical coordinate of its line of action, from its larger
// horizontal part (Y where the two are equal).
void passive_report_values(const CapVector& Fp, double H[2], double& position) {
  H[0] = 0.0 - Fp[1];
  H[1] = 0.0 - Fp[2];
  const double fy = std::fabs(Fp[1]), fz = std::fabs(Fp[2]);
  if (fy > 0.0 && fy >= fz) {
    position = Fp[5] / Fp[1];
  } else if (fz > 0.0) {
    position = -(Fp[4] / Fp[2]);
  } else {
    position = last_pile_head();
  }
}

// The passive resistance of an embedded cap (the equivalent lateral load or
// the passive-resistance element) at the state reported, where that is not
// the state of the last iteration: a stepping that stopped short reports the
// last converged state, and the passive load its last iteration kept stood
// on the step that failed, far from the state whose piles the results pass
// prints. The cap carries the share it reports with the piles' forces and
// this load together. Evaluated as an iteration evaluates it, after the
// group force at that state with its loads and group factors (which refresh
// the piles' ground lines and cap-level resistances that the equivalent load
// reads); the counters of the stepping stand as they were.
void passive_of_reported_state(SolveState& s, int32_t& status) {
  if (RUNCTL.ICAPOP <= 0 || CAPPAS.IPASMD > 1) return;
  if (s.outcome != -1 || !(s.last_fraction > 0.0)) return;
  follow_reported_load(s);
  follow_reported_direction(s);
  const int32_t ipiler = RUNCTL.IPILER, ipycap = PYWHL.IPYCAP;
  const int32_t warned[3] = {RUNCTL.NWBRG, RUNCTL.NWPUL, RUNCTL.NWTOR};
  if (s.ncap == 3) {
    CapVector F;
    force_pass(s, F, s.U, status);
    if (status == 0) {
      const PlaneVector U = plane_of_packed(s.U);
      PlaneVector Q;
      if (CAPPAS.IPASMD == 0) {
        PASTRAP2D(Q, U, s.H[0], s.position);
      } else {
        PELSUM2D(Q, U, status);
        // With the sign of the cap's movement, as the equivalent load's.
        s.H[0] = 0.0 - Q[1];
        s.position = std::fabs(Q[1]) > 0.0 ? Q[2] / Q[1] : last_pile_head();
      }
    }
  } else if (s.model != nullptr) {
    CapVector Fp;
    if (CAPPAS.IPASMD == 0) {
      // The equivalent load runs its own group force evaluation at U, with
      // the piles solved as the results pass solves them.
      const double asked = CURCTL.CTL.TOLPIL;
      if (s.tolerance.converged > 0.0) CURCTL.CTL.TOLPIL = s.tolerance.converged;
      s.model->cap_load(Fp, s.U, status);
      CURCTL.CTL.TOLPIL = asked;
    } else {
      s.model->cap_element(Fp, s.U, status);
    }
    if (status == 0) passive_report_values(Fp, s.H, s.position);
  }
  RUNCTL.IPILER = ipiler;
  PYWHL.IPYCAP = ipycap;
  RUNCTL.NWBRG = warned[0];
  RUNCTL.NWPUL = warned[1];
  RUNCTL.NWTOR = warned[2];
}

// ---- pile warnings of the state reported ----

// The pile warnings of the state reported, where that is not the state of
// the last iteration: a stepping that stopped short reports the last
// converged state, and its last iteration belonged to the step that failed.
// One force evaluation at that state, with its loads, collects them as an
// iteration does; the pile error word of the stepping is kept.
void collect_state_warnings(const SolveState& s, int32_t& status) {
  follow_reported_load(s);
  follow_reported_direction(s);
  RUNCTL.NWBRG = RUNCTL.NWPUL = RUNCTL.NWTOR = 0;
  if (!open_pile_warnings(status)) return;
  const int32_t ipiler = RUNCTL.IPILER;
  RUNCTL.IWRN25 = 1;
  CapVector F;
  force_pass(s, F, s.U, status);
  RUNCTL.IWRN25 = 0;
  RUNCTL.IPILER = ipiler;
  close_pile_warnings();
}

// The pile warnings of a state whose copy on the output results file
// waits for the block of its pushover step.
struct HeldWarnings {
  int32_t counts[3] = {};
  int64_t records = 0;
};

// The plane solver copies the pile warnings to the output results file in
// every analysis, and has no torsion; a pushover step's stand there with
// its own block, after its heading (`held` receives them).
void copy_pile_warnings(const SolveState& s, HeldWarnings& held, int32_t& status) {
  const bool plane = s.ncap == 3;
  const bool step = ANCTL.IINCPT > 0;
  const bool to_results = !step && (plane || CURCTL.IMODE <= 0);
  // A point whose last iteration issued warnings has failed, whatever state
  // it reports.
  const bool last_warned = RUNCTL.NWBRG > 0 || RUNCTL.NWPUL > 0 || (!plane && RUNCTL.NWTOR > 0);
  if (s.outcome == -1 && s.last_fraction > 0.0) {
    collect_state_warnings(s, status);
    if (status != 0) return;
  }
  const int32_t counts[3] = {RUNCTL.NWBRG, RUNCTL.NWPUL, plane ? 0 : RUNCTL.NWTOR};
  for (int k = 0; k < 3; ++k) {
    if (counts[k] <= 0) continue;
    write_pile_warning(k, to_results, plane);
    RUNCTL.IPILER = 3;
  }
  if (RUNCTL.IPILER == 3) {
    // The whole records of the warnings, in the order of the file.
    const int64_t records =
        int64_t(WARNING_RECORDS) * (int64_t(counts[0] > 0 ? counts[0] : 0) +
                                    (counts[1] > 0 ? counts[1] : 0) + (counts[2] > 0 ? counts[2] : 0));
    copy_pile_warning_records(records, to_results);
    if (plane && step) {
      std::copy(counts, counts + 3, held.counts);
      held.records = records;
    }
  }
  if (TGTHIST.ITGSW == 1 && last_warned) {
    TGTHIST.ITGST = -1;
    TGTHIST.failed_on_warnings = true;
    TGTHIST.stopped_short = false;
  }
}

// The held pile warnings of a plane pushover step on the output results
// file, under the step's heading.
void release_warnings(const HeldWarnings& held) {
  for (int k = 0; k < 2; ++k) {
    if (held.counts[k] > 0) write_pile_warning(k, true, true, false);
  }
  if (held.records > 0) copy_pile_warning_records(held.records, true, false);
}

// A loaded-state or target point that the pile warnings of its last
// iteration failed: it is reported as a case is, under a status line of
// its own, and gives no stiffness.
bool failed_point() { return TGTHIST.ITGSW == 1 && TGTHIST.ITGST < 0 && TGTHIST.failed_on_warnings; }

// ---- records of the scratch files of the stiffness estimation ----

// Whether the state reached falls short of the whole load of the solve.
bool falls_short(const SolveState& s) { return s.last_fraction < 1.0 - MODCOM.EPS14; }

// The piles that a completed state leaves beyond the end of their curves
// (none for a state that falls short: its share says what it is).
std::vector<PileBeyondCurve> completed_beyond(const SolveState& s) {
  if (falls_short(s)) return {};
  return piles_beyond_curve_ends(s.U.data(), s.ncap);
}

// A point whose load stepping reached a solution. U is the solution. When
// the stepping reached the whole load, P, U and F are those of the last
// iteration, the force written in the sense of the load (the plane solver's
// F already has it). When it stopped short, the last iteration is the one
// that failed: the records carry the load of the state reached, the last
// converged fraction of the full load, which the piles' force balances there.
void estimation_records(const SolveState& s) {
  const int n = s.ncap;
  const double sense = n == 3 ? 1.0 : -1.0;
  const int32_t k = ANCTL.IPOINT;
  const int32_t idof = ANCTL.IDOF;
  CapVector P = s.P_iter, F;
  for (int i = 0; i < n; ++i) F[i] = sense * s.F[i];
  if (falls_short(s)) {
    for (int i = 0; i < n; ++i) P[i] = F[i] = s.last_fraction * s.P0[i];
  }
  const double a = std::fabs(component(P, k));
  double v[7];
  if (ANCTL.ISTFLP == 1) {
    const double uk = component(s.U, k);
    v[0] = uk;
    for (int i = 0; i < n; ++i) v[1 + i] = F[i];
    write_scratch_record(unit::ESTSCR, idof, v, n + 1);
    // A ratio needs a load to go with it and a displacement to divide by.
    const bool raw = a < SMALL || std::fabs(uk) < SMALL;
    for (int i = 0; i < n; ++i) v[i] = raw ? F[i] : F[i] / uk;
    write_scratch_record(unit::ESTSCR, idof, v, n);
  } else {
    const double pk = component(P, k);
    v[0] = pk;
    for (int i = 0; i < n; ++i) v[1 + i] = s.U[i];
    write_scratch_record(unit::ESTSCR, idof, v, n + 1);
    const bool raw = a < SMALL;
    for (int i = 0; i < n; ++i) v[i] = raw ? s.U[i] : s.U[i] / pk;
    write_scratch_record(unit::ESTSCR, idof, v, n);
    write_scratch_record(unit::FLEXSCR, idof, v, n);
  }
}

// A point of the stiffness estimation whose load stepping failed.
void failed_estimation_records(int n) {
  const int32_t idof = ANCTL.IDOF;
  const double zeros[7] = {};
  write_scratch_record(unit::ESTSCR, -idof, zeros, n + 1);
  write_scratch_record(unit::ESTSCR, -idof, zeros, n);
  if (ANCTL.ISTFLP == 2) {
    double e[6] = {};
    const int32_t k = ANCTL.IPOINT;
    if (k >= 1 && k <= n) e[k - 1] = 1.0;
    write_scratch_record(unit::FLEXSCR, idof, e, n);
  }
}

// The point's load factor (0 outside the table).
double point_factor(int32_t point) {
  return point >= 1 && point <= MXPNTF ? ANCTL.PNTFAC(point) : 0.0;
}

void not_converged(const SolveState& s) {
  if (ANCTL.ISTFLP == 1 || ANCTL.ISTFLP == 2) failed_estimation_records(s.ncap);
  if (s.gave_out) write_gave_out_reason();
  write_status_line(SolveStatus::no_convergence);
  if (ANCTL.IINCPT > 0) write_step_not_achieved(ANCTL.IPOINT, point_factor(ANCTL.IPOINT));
  if (TGTHIST.ITGSW != 1) return;
  TGTHIST_T& t = TGTHIST;
  // With the controlled component alone scaled, a trial that reached no
  // share of its load stopped short of it at 0 %: while trials remain, the
  // search goes on below its factor; where it has no further trial, it ends
  // here without a state.
  if (t.ITGST == 2 && t.TGTSGL != 0 && t.next_trial != nullptr) {
    if (t.next_trial(true, 0.0)) return;
    write_target_verdict({false, {}, false, t.why_ended, t.stop_share, t.stop_factor});
    t.ITGST = -1;
    t.failed_on_warnings = false;
    t.stopped_short = true;
    return;
  }
  t.ITGST = -1;
  t.failed_on_warnings = false;
  t.stopped_short = false;
}

// ---- cap tables ----


// The load of the case at the state reached, in the sense of the applied
// load: the converged fraction of the full load, or on the
// point-of-definition path the load that held the prescribed values there.
void final_load(const SolveState& s, double P[6]) {
  if (s.pd_path == 1 && s.ncap == 3) {
    COPYV3(s.r2_converged, P);
  } else if (s.pd_path == 1) {
    NEGV6(s.r2_converged, P);
  } else {
    converged_load(s, P);
  }
}

void give_back(const SolveState& s, const double P[6]) {
  for (int i = 0; i < s.ncap; ++i) {
    if (s.load_out != nullptr) s.load_out[i] = P[i];
    if (s.disp_out != nullptr) s.disp_out[i] = s.U[i];
  }
}

// The point-of-definition block: the load and displacement at the point,
// the prescribed load components written into P at the origin.
void point_of_definition(SolveState& s, double P[6]) {
  if (s.pd_path != 1 || s.pd_point == nullptr || s.pd_flags == nullptr) return;
  int32_t shown = 0;
  double UP[6], FP[6];
  final_load(s, P);
  if (s.ncap == 3) {
    char row1[3], row2[3];
    PTDEF2D(s.U.data(), P, s.pd_point, UP, FP, s.pd_loads_step.data(), s.pd_flags, shown);
    FIXMARK2D(s.pd_flags, row1, row2);
    if (shown == 1) {
      PDBLOCK2D(unit::RESULTS, s.pd_point, FP, UP, row1, row2);
      PDBLOCK2D(unit::SUMMARY, s.pd_point, FP, UP, row1, row2);
    }
    return;
  }
  char row1[6], row2[6];
  PTDEF(s.U.data(), P, s.pd_point, UP, FP, s.pd_loads_step.data(), s.pd_flags, shown);
  FIXMARK(s.pd_flags, row1, row2);
  if (shown == 1) {
    PDBLOCK(unit::RESULTS, 1, s.pd_point, FP, UP, row1, row2);
    PDBLOCK(unit::SUMMARY, 0, s.pd_point, FP, UP, row1, row2);
  }
}

// The case reports. A plane case has no TABLE L and TABLE M headings on
// the summary lines file. `trial_state` is the target state word before
// the solve (1 or 2 a trial of a target search).
void case_reports(SolveState& s, int32_t trial_state, int32_t& status) {
  const int n = s.ncap;
  const bool plane = n == 3;
  if (RUNCTL.IGRPRF > 0) write_reduction_factors(plane);

  // The load of the last converged fraction.
  const double f = s.last_fraction;
  double P[6] = {};
  for (int i = 0; i < n; ++i) {
    P[i] = f * s.P0[i];
    s.pd_loads_step[i] = s.pd_loads != nullptr ? s.pd_loads[i] * f : 0.0;
    if (s.pd_values != nullptr) s.pd_values[i] = s.pd_values0[i] * f;
  }

  if (!plane) write_table_l_heading(unit::SUMLINES);
  write_table_l_heading(unit::RESULTS);

  point_of_definition(s, P);
  if (s.P != nullptr) {
    for (int i = 0; i < n; ++i) s.P[i] = P[i];
  }

  write_cap_table(unit::RESULTS, CapTable::case_report, n, P, s.U.data());
  write_iteration_count(s.iteration, plane);
  write_cap_table(unit::SUMLINES, CapTable::summary_lines, n, P, s.U.data());

  if (TGTHIST.ITGCMP > 0) TGTHIST.TGTCMP = component(s.U, TGTHIST.ITGCMP);

  write_table_l_heading(unit::SUMMARY);
  write_cap_table(unit::SUMMARY, CapTable::case_report, n, P, s.U.data());
  write_table_l_heading(unit::REPORT2);
  write_cap_table(unit::REPORT2, CapTable::report2, n, P, s.U.data());

  // The envelopes hold the case's own result (under its total load, or the
  // share it ended at) and the combination's: a failed stiffness point or
  // target trial reported here is a state beside the case, not its result.
  const bool own = TGTHIST.ITGSW != 1;
  const bool partial = falls_short(s);
  const double percent = 100.0 * f;
  if (own) {
    note_envelope_entry(partial ? percent : 100.0);
    if (plane) {
      CAPENV2D(P, s.U.data());
    } else {
      CAPENV(P, s.U.data());
    }
  }

  // A completed state that leaves piles beyond the end of their curves says
  // so beside the state and on its status line.
  const std::vector<PileBeyondCurve> beyond =
      partial ? std::vector<PileBeyondCurve>{} : piles_beyond_curve_ends(s.U.data(), n);
  if (partial) {
    write_partial_warning(percent);
    if (s.gave_out) write_gave_out_reason();
    follow_reported_load(s);
    passive_of_reported_state(s, status);
    if (status != 0) return;
  } else if (!beyond.empty()) {
    write_beyond_curves_warning(beyond);
    if (own) note_envelope_beyond();
  }

  RUNCTL.IPRINT = 1;
  if (RUNCTL.ICAPOP > 0 && CAPPAS.IPASMD <= 1) write_passive_resistance(s.H, s.position, plane);
  if (CURCTL.CTL.IOUTLV > 0) write_table_m_headings(!plane);

  results_pass(s, 1, status, own);
  if (status != 0) return;
  if (failed_point() && partial && (trial_state == 1 || trial_state == 2)) {
    write_status_line(SolveStatus::trial_failed, percent, TGTHIST.TGTCUR);
  } else if (failed_point()) {
    write_status_line(SolveStatus::point_failed, partial ? percent : 0.0);
  } else if (!beyond.empty()) {
    write_beyond_curves_status(beyond);
  } else {
    write_status_line(partial ? SolveStatus::partial : SolveStatus::completed, percent);
  }

  ENVRES.IOUTLW = CURCTL.CTL.IOUTLV;
  ENVRES.NPRVW = CURCTL.CTL.NPREVN;
  if (plane) {
    ENVEWR2D(0, 0);
  } else {
    ENVEWR(0, 0);
  }
  if (own && ANCTL.ISTFLP == 0) ++ENVRES.NCASEA;
}

// ---- target deflection ----

// The relative error of deflection uk against the target; a deflection
// equal to the target (also both zero) has none, any other deflection of a
// zero target an infinite one (the search's test of the target).
double target_error(double uk, double target) {
  return uk == target ? 0.0 : std::fabs((uk - target) / target);
}

// How deflection uk misses the target, as the files state it: a target 0
// or below the pile tolerance is too small for a share of it to mean
// anything, and the miss is the deflection reached and its difference.
TargetMiss target_miss(double uk, double target) {
  const bool absolute = !(std::fabs(target) >= CURCTL.CTL.TOLPIL) || target == 0.0;
  return {uk, target, absolute, absolute ? 0.0 : 100.0 * target_error(uk, target)};
}

// The trial of a target search that failed on the pile warnings of its last
// iteration still reached a deflection: the runtime file shows it against
// the target as for every other trial. `state` is the trial's state word
// before the warnings turned it to -1 (2 a trial, 1 the last one).
void failed_trial_line(const SolveState& s, int32_t state) {
  const TGTHIST_T& t = TGTHIST;
  if (state != 1 && state != 2) return;
  const double uk = component(s.U, t.ITGCMP);
  write_target_line(state == 1, target_miss(uk, t.TGTDEF));
}

// The equivalent-stiffness pass at the solution and the pile blocks of the
// equivalent stiffness file. False when the pass left a fatal run status.
bool equivalent_stiffness_pass(const SolveState& s, int32_t& status) {
  results_pass(s, 2, status);
  if (status != 0) return false;
  ENVRES.IOUTLW = CURCTL.CTL.IOUTLV;
  ENVRES.NPRVW = CURCTL.CTL.NPREVN;
  if (s.ncap == 3) {
    EQSTWR2D();
  } else {
    EQSTWR();
  }
  RUNCTL.IPRINT = 0;
  return true;
}

// The equivalent stiffness at the origin of the point and the pile blocks
// of the equivalent stiffness file, then the point's status line.
void equivalent_stiffness(const SolveState& s, SolveStatus line, double percent, int32_t& status) {
  write_equivalent_matrix(CURCTL.ILINSP == 0 ? unit::EQSTIFF : unit::KMATRIX, s.Kcopy, s.ncap);
  if (equivalent_stiffness_pass(s, status)) write_status_line(line, percent);
}

// The last trial of a search that leaves its target unmet: its verdict,
// and the point's stiffness at the state reached. A trial that stopped short
// of its load while only the controlled component is scaled carried the
// other loads at that share too: no state of the search, so the point gets
// no stiffness (it is listed as a failed point).
void target_unmet(const SolveState& s, bool no_state, bool limit, const TargetMiss& miss, int32_t& status) {
  TGTHIST_T& t = TGTHIST;
  const bool tried = t.why_ended == TGTHIST_T::Ended::factor_tried;
  const TargetVerdict verdict{!no_state, miss, limit, t.why_ended, t.stop_share,
                              tried ? t.next_factor : t.stop_factor};
  if (no_state) {
    write_target_verdict(verdict);
    t.ITGST = -1;
    t.failed_on_warnings = false;
    t.stopped_short = true;
    return;
  }
  write_equivalent_matrix(CURCTL.ILINSP == 0 ? unit::EQSTIFF : unit::KMATRIX, s.Kcopy, s.ncap);
  if (!equivalent_stiffness_pass(s, status)) return;
  write_target_verdict(verdict);
}

// The records of a target-deflection point in states 1 and above. A trial
// that stopped short of its load says so on its status line; a point whose
// last trial leaves the target unmet says that instead, with the error and
// what ended its search. While trials remain, the search is asked whether
// it has a next factor: a search that has none ends on this trial.
void target_records(const SolveState& s, int32_t& status) {
  TGTHIST_T& t = TGTHIST;
  const double uk = component(s.U, t.ITGCMP);
  const double target = t.TGTDEF;
  const double e = target_error(uk, target);
  const TargetMiss miss = target_miss(uk, target);
  const bool partial = falls_short(s);
  // With the controlled component alone scaled, a trial that stopped short
  // is no state of the search: it never meets the target.
  const bool no_state = partial && t.TGTSGL != 0;
  const bool met = !no_state && !(e > t.TGTTOL / 100.0);
  const double percent = 100.0 * s.last_fraction;
  SolveStatus line = partial ? SolveStatus::partial : SolveStatus::completed;
  // A trial whose state leaves piles beyond the end of their curves says
  // so beside its deflection.
  const std::vector<PileBeyondCurve> beyond = completed_beyond(s);
  if (!beyond.empty()) write_beyond_curves_warning(beyond, false);
  if (t.ITGST == 2) {
    write_target_line(false, miss);
    t.TGTCMP = uk;
    if (!met) {
      if (t.next_trial == nullptr || t.next_trial(partial, percent)) {
        write_status_line(partial ? SolveStatus::partial : SolveStatus::target_open, percent);
        return;
      }
      t.ITGST = 1;
      target_unmet(s, no_state, false, miss, status);
      return;
    }
    t.ITGST = 0;
  } else if (t.ITGST == 1) {
    write_target_line(true, miss);
    t.TGTCMP = uk;
    // The last trial: the point ends here, its target met or not.
    if (met) {
      t.ITGST = 0;
    } else {
      if (no_state) {
        t.stop_factor = t.TGTCUR;
        t.stop_share = percent;
      }
      target_unmet(s, no_state, true, miss, status);
      return;
    }
  } else {
    t.TGTCMP = uk;
    if (t.ITGST == 3) t.ITGST = 0;
  }
  equivalent_stiffness(s, line, percent, status);
}

// ---- pushover step ----

// A pushover step: the load and displacement of the state reached, the
// results pass there, the status line, and the step's tables. A step that
// stops short of its load reports the converged fraction of it, says so on
// the status file as a case does and under the step's cap table; one that
// completes with piles beyond the end of their curves says that as a case
// does. The step's pile warnings (`held`, plane) stand under its cap table.
// A step's state is no result of its case: the envelopes hold the case's
// total load alone.
void pushover_step(const SolveState& s, const HeldWarnings& held, int32_t& status) {
  double P[6];
  final_load(s, P);
  give_back(s, P);
  const bool partial = falls_short(s);
  if (partial) follow_reported_load(s);
  const double percent = 100.0 * s.last_fraction;
  const std::vector<PileBeyondCurve> beyond = completed_beyond(s);
  results_pass(s, 1, status);
  if (status != 0) return;
  if (!beyond.empty()) {
    write_beyond_curves_status(beyond);
  } else {
    write_status_line(partial ? SolveStatus::partial : SolveStatus::completed, percent);
  }
  const double* load = s.load_out != nullptr ? s.load_out : P;
  PUSHSTP(RUNCTL.IANTYP, ANCTL.IPOINT, point_factor(ANCTL.IPOINT), load, s.U.data());
  if (partial) write_step_partial(percent);
  if (partial && s.gave_out) write_gave_out_reason();
  release_warnings(held);
  if (!beyond.empty()) write_beyond_curves_warning(beyond);
  if (s.ncap == 3) {
    ENVEWR2DP();
  } else {
    ENVEWRP();
  }
}

}  // namespace

void prove_state_taken(SolveState& s) {
  const SolveState::Tested& t = s.taken;
  if (!t.valid || !(s.last_fraction > 0.0) || ANCTL.ISTFLP != 0 || s.pd_path != 0 || RUNCTL.ICAPOP > 0)
    return;
  const int32_t n = s.ncap;
  // The loads along the piles and the group factors of the state reached,
  // where the last iteration belonged to a step that failed.
  if (falls_short(s)) {
    follow_reported_load(s);
    follow_reported_direction(s);
  }
  // The piles' force as the results pass forms it; the counters of the
  // stepping stand as they were.
  const int32_t ipiler = RUNCTL.IPILER, ipycap = PYWHL.IPYCAP;
  const int32_t warned[3] = {RUNCTL.NWBRG, RUNCTL.NWPUL, RUNCTL.NWTOR};
  int32_t failed = 0;
  CapVector F, P, R;
  force_pass(s, F, s.U, failed);
  RUNCTL.IPILER = ipiler;
  PYWHL.IPYCAP = ipycap;
  RUNCTL.NWBRG = warned[0];
  RUNCTL.NWPUL = warned[1];
  RUNCTL.NWTOR = warned[2];
  // A pile that fails there fails the results pass as well, which says so.
  if (failed != 0) return;
  for (int32_t i = 0; i < n; ++i) {
    P[i] = s.last_fraction * s.P0[i];
    R[i] = n == 3 ? P[i] - F[i] : -(P[i] + F[i]);
  }
  CapIterate c;
  c.n = n;
  c.R = R.data();
  c.P = P.data();
  c.F = F.data();
  c.along_piles = t.along_piles;
  for (const bool rot : {false, true}) {
    const double bound = std::max(t.accepted[rot ? 1 : 0], balance_allowance(c, rot));
    if (out_of_balance(c, rot) <= bound) continue;
    s.U = t.U;
    s.Ustart = t.U;
    return;
  }
}

void solve_end(SolveState& s, int32_t& status) {
  const int32_t trial_state = TGTHIST.ITGST;
  HeldWarnings held;
  copy_pile_warnings(s, held, status);
  if (status != 0) {
    RUNCTL.IPRINT = 0;
    return;
  }
  ANCTL.PCTSHT = s.last_fraction > 0.0 && falls_short(s) ? 100.0 * s.last_fraction : 0.0;
  ANCTL.BEYOND = 0;

  if (s.outcome == -1 && !(s.last_fraction > 0.0)) {
    not_converged(s);
    release_warnings(held);
  } else if (ANCTL.ISTFLP == 1 || ANCTL.ISTFLP == 2) {
    // A point of the estimation: its state, where it leaves piles beyond
    // the end of their curves, is named on the results file and its status
    // line; the estimation's tables mark what was taken there.
    estimation_records(s);
    const std::vector<PileBeyondCurve> beyond = completed_beyond(s);
    if (!beyond.empty()) {
      ANCTL.BEYOND = 1;
      write_beyond_curves_warning(beyond, false);
      write_beyond_curves_status(beyond);
    } else {
      write_status_line(falls_short(s) ? SolveStatus::partial : SolveStatus::completed,
                        100.0 * s.last_fraction);
    }
  } else if (ANCTL.IINCPT > 0) {
    pushover_step(s, held, status);
  } else if (TGTHIST.ITGSW == 1 && TGTHIST.ITGST > 0) {
    double P[6];
    converged_load(s, P);
    give_back(s, P);
    target_records(s, status);
  } else {
    if (TGTHIST.ITGSW == 1) {
      double P[6];
      converged_load(s, P);
      give_back(s, P);
      if (failed_point()) failed_trial_line(s, trial_state);
    }
    case_reports(s, trial_state, status);
  }
  RUNCTL.IPRINT = 0;
}

void flexible_cap_outcome(double fraction, bool gave_out) {
  if (fraction >= 1.0 - MODCOM.EPS14) {
    write_status_line(SolveStatus::completed);
  } else if (!(fraction > 0.0)) {
    if (gave_out) write_gave_out_reason();
    write_status_line(SolveStatus::no_convergence);
  } else {
    write_partial_warning(100.0 * fraction);
    if (gave_out) write_gave_out_reason();
    write_status_line(SolveStatus::partial, 100.0 * fraction);
  }
}

void flexible_cap_written() { write_status_line(SolveStatus::model_written); }

void stopped_status_line(double fraction) {
  write_status_line(SolveStatus::stopped, fraction > 0.0 ? 100.0 * fraction : 0.0);
}

}  // namespace korva
