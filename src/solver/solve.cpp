// Three-dimensional solver of one load case, combination or point: the load
// is applied at the cap origin in steps of the load fraction, and within a
// step Newton iterations on the six cap degrees of freedom drive the applied
// load plus the force of the piles (and of an embedded cap's soil) on the cap
// to zero. A step that does not converge is retried from the last converged
// state with half the increment, until the increment falls below the
// smallest one allowed. The reports of the case follow in solve_end.
//
// The Newton matrix is the derivative of the force that the piles exert on
// the cap, the negative of the usual stiffness, so the increment is
// dU = K^-1 R with the out-of-balance force R = -(P + F).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "common/anctl.h"
#include "common/capdata.h"
#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/groupframe.h"
#include "common/inputtables.h"
#include "common/listdirected.h"
#include "common/numeric.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/soilprf.h"
#include "common/unitconv.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "input/loads.h"
#include "soil/soil.h"
#include "solver/capelements.h"
#include "solver/curve_ends.h"
#include "solver/group.h"
#include "solver/solve_state.h"
#include "solver/solver.h"
#include "solver/unheld.h"

namespace korva {

namespace {

constexpr GroupModel ENGINE_MODEL{FVEC,    STIFF,  RFJAC,  REDFDIR,
                                  PASTRAP, PASTJAC, PELSUM, PELJAC,
                                  holdable_components, free_cap_movements};

// Floors below which an increment, or the sum of the increments of a step,
// counts as converged: the fine one always, the coarse one from the
// iteration after LAST_FINE_ITERATION. Both are single-precision values.
constexpr double FLOOR_FINE = double(1.0e-12f);
constexpr double FLOOR_COARSE = double(1.0e-8f);
constexpr int32_t LAST_FINE_ITERATION = 40;
// The derivative of the reduction factors enters after iteration 10; for a
// pure torsion only up to iteration 20.
constexpr int32_t FACTOR_JACOBIAN_AFTER = 10;
constexpr int32_t FACTOR_JACOBIAN_TORSION_LAST = 20;

// ---- records of the debug trace file ----

const Format FMT_MATRIX_ROW("('SE ',I2,12E13.5)");
const Format FMT_VECTOR6("(A5,6E13.5)");
const Format FMT_VECTOR12("(A5,12E13.5)");

// The trace of an iteration that reached the cap system: its number and the
// rows of the augmented matrix as built (a stiffness-column point solves no
// system and writes neither), then, when the increment was applied, the
// vectors of the iteration.
void write_trace(const SolveState& s, IterationEnd end) {
  const bool applied = end == IterationEnd::converged || end == IterationEnd::go_on ||
                       end == IterationEnd::exhausted;
  if (!applied && end != IterationEnd::singular) return;
  const bool augmented = ANCTL.ISTFLP != 1 && s.pd_path == 1;
  if (ANCTL.ISTFLP != 1) {
    write_record(unit::DEBUG);
    write_list(unit::DEBUG, ListRecord() << s.iteration);
  }
  if (augmented) {
    for (int i = 1; i <= 12; ++i) {
      double row[12];
      for (int j = 1; j <= 12; ++j) row[j - 1] = s.A_built[12 * (j - 1) + (i - 1)];
      write_formatted(unit::DEBUG, FMT_MATRIX_ROW, i, std::span<const double>(row, 12));
    }
  }
  if (!applied) return;
  if (augmented) {
    double resist[12];
    for (int i = 0; i < 12; ++i) resist[i] = -(s.r1[i] + s.r2[i]);
    write_formatted(unit::DEBUG, FMT_VECTOR12, "DDUV ", std::span<const double>(s.y, 12));
    write_formatted(unit::DEBUG, FMT_VECTOR12, "DFUV ", std::span<const double>(s.r1, 12));
    write_formatted(unit::DEBUG, FMT_VECTOR12, "UDUV ", std::span<const double>(s.y_step, 12));
    write_formatted(unit::DEBUG, FMT_VECTOR12, "DUV  ", std::span<const double>(s.y_case, 12));
    write_formatted(unit::DEBUG, FMT_VECTOR12, "FFUV ", std::span<const double>(resist, 12));
    write_formatted(unit::DEBUG, FMT_VECTOR12, "RUV  ", std::span<const double>(s.r2, 12));
    return;
  }
  write_trace_vectors(s, FMT_VECTOR6);
}

// Before the force that collects the warnings: the reduction factors follow
// the current direction of the cap movement, and the loads follow the
// iteration's fraction.
void prepare_iteration(SolveState& s) {
  if (RUNCTL.IGRPRF > 0) {
    // The load argument as the last iteration left it (the full load before
    // the first).
    CapVector P;
    std::copy_n(s.P, 6, P.data());
    s.model->factor_direction(s.U, P, s.iteration, s.torsion_only);
  }
  apply_load_fraction(s.TCUR, s.last_fraction, s.iteration);
}

void collect_force(SolveState& s, int32_t& status) {
  s.model->force(s.F, s.U, status);
  record_pile_forces(s);
}

// The vertical coordinate of the line of action of the passive force Fp:
// from its larger horizontal part (Y where the two are equal), so that a
// part that is only rounding beside the other never sets it; the head of the
// last pile when the force has no horizontal part.
double passive_position(const CapVector& Fp) {
  const double fy = std::fabs(Fp[1]), fz = std::fabs(Fp[2]);
  if (fy > 0.0 && fy >= fz) return Fp[5] / Fp[1];
  if (fz > 0.0) return -(Fp[4] / Fp[2]);
  return RUNCTL.NPILE >= 1 ? PILTAB.XHEAD(RUNCTL.NPILE) : 0.0;
}

// The passive resistance of an embedded cap: its force and derivative join
// F and K; H and the position of its line of action are kept for the report.
void add_passive_resistance(SolveState& s, const CapVector& Ukeep, int32_t& status) {
  const GroupModel& m = *s.model;
  const int32_t it = s.iteration;
  if (CAPPAS.IPASMD == 0) {
    m.cap_load(s.Fp, s.U, status);
    if (status == 0) m.cap_load_jacobian(s.Kp, s.U, s.dU, it, s.stiffness_flag, status);
  } else {
    m.cap_element(s.Fp, s.U, status);
    if (status == 0) m.cap_element_jacobian(s.Kp, s.U, s.dU, it, s.stiffness_flag, status);
  }
  s.U = Ukeep;
  if (status != 0) return;
  for (int i = 0; i < 6; ++i) s.F[i] += s.Fp[i];
  for (int i = 0; i < 36; ++i) s.K[i] += s.Kp[i];
  // The passive load is reported as the cap pushes on the soil, with the
  // signs of the cap's movement along Y and Z: the opposite of the
  // resisting force that joins F (and no negative zero).
  s.H[0] = 0.0 - s.Fp[1];
  s.H[1] = 0.0 - s.Fp[2];
  s.position = passive_position(s.Fp);
}

// Solves the cap system for the increment dU: a stiffness-column point moves
// only cap component IPOINT; the point-of-definition path solves the
// augmented system, the others K dU = R. False when the matrix is singular.
bool solve_increment(SolveState& s) {
  const int32_t it = s.iteration;
  const ColMatrix K{s.K, 6};
  if (ANCTL.ISTFLP == 1) {
    const int32_t p = ANCTL.IPOINT;
    const double kpp = (p >= 1 && p <= 6) ? K(p, p) : 0.0;
    if (kpp == 0.0 || !std::isfinite(kpp)) return false;
    s.dU = CapVector{};
    s.dU[p - 1] = s.R[p - 1] / kpp;
    return true;
  }
  // The matrix as assembled, before a movement that nothing holds was held.
  std::copy_n(s.pd_path == 0 ? s.Kassembled : s.K, 36, s.Kcopy);
  if (it == 1) symmetrise(K, 6);
  int32_t singular = 0;
  if (s.pd_path == 1) {
    if (it == 1) limit_coupling(K, 6);
    PDMAT(s.A, s.K, s.pd_point, s.pd_flags);
    std::copy_n(s.A, 144, s.A_built);
    MATINV(s.A, 12, 12, singular);
    if (singular != 0) return false;
    PDRHS(s.r1, s.r2, s.R.data(), s.F.data(), s.pd_values, s.U.data(), s.pd_point, s.pd_flags);
    AMUL12(s.y, s.A, s.r1);
    std::copy_n(s.y, 6, s.dU.data());
    return true;
  }
  MATINV(s.K, 6, 6, singular);
  if (singular != 0) return false;
  AMUL6(s.dU.data(), s.K, s.R.data());
  return true;
}

// Whether the increments are bounded by the guard of the stepping: on the
// ordinary path (not a stiffness-column point, no point of definition, whose
// increments follow prescribed values) and, with soil movement, once its
// ramp has ended (until then the pile forces change between iterations
// whatever the cap does).
bool increment_guarded(const SolveState& s) {
  return ANCTL.ISTFLP != 1 && s.pd_path == 0 && movement_settled(s.soil_movement, s.iteration);
}

// The Newton iteration after the force that collected the warnings: the
// applied load of the fraction, the Newton matrix with its passive and
// reduction-factor terms, the increment, the update and the convergence test.
IterationEnd solve_iteration(SolveState& s, int32_t& status) {
  const GroupModel& m = *s.model;
  const int32_t it = s.iteration;
  load_of_fraction(s);

  const CapVector Ukeep = s.U;
  if (it == 1) s.differences_resolved = false;
  m.stiffness(s.K, s.U, s.dU, s.differences_resolved ? resolved_differences_iteration(it) : it,
              s.stiffness_flag, status);
  s.U = Ukeep;
  if (status != 0) return IterationEnd::leave;

  const int32_t method = CAPPAS.IPASMD;
  if (RUNCTL.ICAPOP > 0 && (method == 0 || method == 1)) {
    add_passive_resistance(s, Ukeep, status);
    if (status != 0) return IterationEnd::leave;
  }

  if (RUNCTL.IGRPRF > 0 && it > FACTOR_JACOBIAN_AFTER &&
      (it <= FACTOR_JACOBIAN_TORSION_LAST || s.torsion_only != 1)) {
    m.factor_jacobian(s.Kr, s.U, s.dU, s.P_iter, it, s.stiffness_flag, s.torsion_only, status);
    s.U = Ukeep;
    if (status != 0) return IterationEnd::leave;
    for (int i = 0; i < 36; ++i) s.K[i] += s.Kr[i];
  }

  for (int i = 0; i < 6; ++i) s.R[i] = -(s.P_iter[i] + s.F[i]);
  PYWHL.IPYCAP = 0;
  if (pile_failed()) return IterationEnd::pile_failure;
  if (!all_finite(s.K, 36) || !all_finite(s.R.data(), 6)) return IterationEnd::diverged;
  if (ANCTL.ISTFLP != 1 && s.pd_path == 0) {
    std::copy_n(s.K, 36, s.Kassembled);
    if (!hold_unheld_components(s, -1.0, status)) return IterationEnd::leave;
  }

  // The out-of-balance load in the sense of the applied load.
  double Q[6];
  for (int i = 0; i < 6; ++i) Q[i] = -s.R[i];
  const bool guarded = increment_guarded(s);
  if (it == 1) start_step(s.guard);
  if (guarded && increment_overshoots(s.guard, Q, s.dU.data(), 6)) {
    halve_taken_increment(s);
    s.measures = measure_increment(s.dU.data(), s.dUstep.data(), 6);
    return iteration_verdict(it, s.soil_movement, false, s.tolerance.refined_at);
  }
  bool solved = solve_increment(s);
  // A matrix singular where the load pushes piles across level stretches of
  // their curves: they are carried across (solver/curve_ends.h).
  s.carried = !solved && ANCTL.ISTFLP != 1 && s.pd_path == 0 && !balanced_as_it_stands(s) &&
              carry_across_level_stretches(s.U.data(), s.dU.data(), Q, 6);
  if (s.carried) {
    solved = true;
    if (guarded) s.guard.work = load_work(Q, s.dU.data(), 6);
  } else if (guarded) {
    solved = guard_increment(s.guard, solved, s.K, s.R.data(), Q, s.dU.data(), 6);
  }
  if (!solved) {
    RUNCTL.IPILER = 2;
    return IterationEnd::singular;
  }

  const bool augmented = ANCTL.ISTFLP != 1 && s.pd_path == 1;
  if (!all_finite(s.dU.data(), 6) || (augmented && !all_finite(s.y, 12))) return IterationEnd::diverged;

  const double floor = it > LAST_FINE_ITERATION ? FLOOR_COARSE : FLOOR_FINE;
  const bool converged = step_converged(s, guarded, ANCTL.ISTFLP != 1 && s.pd_path == 0, floor);

  const bool whole = take_increment(s, augmented, floor);
  s.measures = measure_increment(s.dU.data(), s.dUstep.data(), 6);
  return iteration_verdict(it, s.soil_movement, (converged && whole) || s.held_in_balance,
                           s.tolerance.refined_at);
}

constexpr NewtonIteration<SolveState> NEWTON_3D{prepare_iteration, collect_force, solve_iteration,
                                                write_trace, true, take_back_failed_trial,
                                                group_holds, group_given_out};

}  // namespace

const GroupModel& engine_group_model() { return ENGINE_MODEL; }

void start_solve(SolveState& s, int32_t n, int32_t combination, double* load_out, double* disp_out,
                 double* P, const double* pd_loads, double* pd_values, const double* pd_point,
                 const int32_t* pd_flags) {
  s.ncap = n;
  s.combination = combination;
  s.load_out = load_out;
  s.disp_out = disp_out;
  s.P = P;
  s.pd_loads = pd_loads;
  s.pd_values = pd_values;
  s.pd_point = pd_point;
  s.pd_flags = pd_flags;
  const int32_t icase = CURCTL.ICASE;
  s.pd_path = (combination == 0 && icase >= 1 && icase <= MXCASE && LCASE.LCSPEC(icase) > 0) ? 1 : 0;

  std::copy_n(P, n, s.P0.data());
  std::copy_n(pd_values, n, s.pd_values0.data());
  s.TCUR = s.DTCUR = CURCTL.CTL.FINCR;
  RUNCTL.IPILER = 0;
  PYWHL.IPYWHL = 0;

  write_solver_opening();

  SOILPRF.FACJ2 = 1.0;
  DLSAVE();
  SMSAVE(s.soil_movement);
  s.loaded_along_piles = loads_along_piles();
  s.soil_moves = s.soil_movement == 1 || profile_moves();
  s.last_fraction = 0.0;
  s.step = 0;
}

namespace {

// The load of the solve about the point s.drawn_at. Where the solve carries
// its case's or combination's load as the input gives it, its moments are
// taken from the loads' own points, so that they keep every digit of the
// loads' offsets from the group (a group and its moved twin carry the same
// numbers); any other load (a point's, a pushover's) is moved as it stands.
void load_about_drawn_point(SolveState& s) {
  const int32_t n = s.ncap;
  const int32_t icase = CURCTL.ICASE, icomb = CURCTL.ICOMB;
  CapVector at_origin, about;
  if (s.combination == 0 && icase >= 1 && icase <= std::min(LCASE.NLCASE, MXCASE)) {
    EQLOADC(icase, at_origin);
    EQLOADC(icase, about, s.drawn_at);
  } else if (s.combination != 0 && icomb >= 1 && icomb <= std::min(LCOMB.NLCOMB, MXCOMB)) {
    EQLOADM(icomb, at_origin);
    EQLOADM(icomb, about, s.drawn_at);
  }
  // The cap components of the solve (the plane triple first in two dimensions).
  const auto packed = [n](const CapVector& v, int32_t i) { return n == 3 && i == 2 ? v[5] : v[i]; };
  bool as_given = true;
  for (int32_t i = 0; i < n; ++i) as_given = as_given && s.P0[i] == packed(at_origin, i);
  if (as_given) {
    for (int32_t i = 0; i < n; ++i) s.P0[i] = s.P[i] = packed(about, i);
  } else {
    load_at(s.P0.data(), s.P0.data(), n, s.drawn_at);
    load_at(s.P, s.P, n, s.drawn_at);
  }
}

}  // namespace

bool run_steps_about_centre(SolveState& s, bool (*steps)(SolveState&, int32_t&), int32_t& status) {
  const CentredGroup centred(s.pd_path == 0 && RUNCTL.ICAPOP <= 0);
  if (!centred.moved()) {
    if (!steps(s, status)) return false;
    prove_state_taken(s);
    return true;
  }
  const int32_t n = s.ncap;
  std::copy_n(centred.at(), 3, s.drawn_at);
  load_about_drawn_point(s);
  const bool done = steps(s, status);
  if (done) prove_state_taken(s);
  for (CapVector* v : {&s.U, &s.Ustart, &s.dU, &s.dUstep, &s.correction, &s.applied, &s.moved_last})
    at_origin(s, v->data(), v->data(), true);
  for (CapVector* v : {&s.P0, &s.P_iter, &s.F, &s.R, &s.R_last}) at_origin(s, v->data(), v->data(), false);
  at_origin(s, s.P, s.P, false);
  for (double* K : {s.Kcopy, s.Kassembled}) {
    double k[36];
    matrix_at_origin(s, K, k);
    std::copy_n(k, n * n, K);
  }
  std::fill_n(s.drawn_at, 3, 0.0);
  return done;
}

void at_origin(const SolveState& s, const double* v, double* out, bool movement) {
  const double origin[3] = {-s.drawn_at[0], -s.drawn_at[1], -s.drawn_at[2]};
  if (origin[0] == 0.0 && origin[1] == 0.0 && origin[2] == 0.0)
    std::copy_n(v, s.ncap, out);
  else if (movement)
    movement_at(v, out, s.ncap, origin);
  else
    load_at(v, out, s.ncap, origin);
}

void write_trace_vectors(const SolveState& s, const Format& fmt) {
  // The trace shows the cap at the origin, as the reports do.
  const auto vector = [&s, &fmt](const char* name, const CapVector& v, bool movement) {
    double w[6];
    at_origin(s, v.data(), w, movement);
    write_formatted(unit::DEBUG, fmt, name, std::span<const double>(w, std::size_t(s.ncap)));
  };
  vector("DDV  ", s.dU, true);
  vector("DFV  ", s.R, false);
  vector("UDV  ", s.dUstep, true);
  vector("DV   ", s.U, true);
  vector("FV   ", s.P_iter, false);
  vector("RV   ", s.F, false);
}

void matrix_at_origin(const SolveState& s, const double* K, double* out) {
  const double origin[3] = {-s.drawn_at[0], -s.drawn_at[1], -s.drawn_at[2]};
  if (origin[0] == 0.0 && origin[1] == 0.0 && origin[2] == 0.0)
    std::copy_n(K, s.ncap * s.ncap, out);
  else
    matrix_at(K, out, s.ncap, origin);
}

void record_pile_forces(SolveState& s) {
  s.pile_forces = pile_force_magnitudes(s.ncap);
  // The cap stands where the step started at its first iteration.
  if (s.iteration == 1) s.along_piles = s.loaded_along_piles ? s.pile_forces : 0.0;
}

void load_of_fraction(SolveState& s) {
  const int32_t n = s.ncap;
  for (int i = 0; i < n; ++i) s.P_iter[i] = s.TCUR * s.P0[i];
  std::copy_n(s.P_iter.data(), n, s.P);
  if (s.pd_path == 1) {
    for (int i = 0; i < n; ++i) {
      s.pd_loads_step[i] = s.pd_loads[i] * s.TCUR;
      s.pd_values[i] = s.pd_values0[i] * s.TCUR;
    }
  }
}

namespace {

// The passive resistance of an embedded cap whose model resists the cap's
// movement (models 0 and 1), which the cap carries with the piles' forces;
// none otherwise.
const double* passive_load(const SolveState& s) {
  return RUNCTL.ICAPOP > 0 && (CAPPAS.IPASMD == 0 || CAPPAS.IPASMD == 1) ? s.Fp.data() : nullptr;
}

}  // namespace

bool balanced_as_it_stands(const SolveState& s) {
  const int32_t n = s.ncap;
  if (s.pd_path != 0 || s.soil_movement != 0 || (n == 6 && ANCTL.ISTFLP == 1)) return false;
  CapIterate c;
  c.n = n;
  c.R = s.R.data();
  c.P = s.P_iter.data();
  c.F = s.F.data();
  c.passive = passive_load(s);
  return out_of_balance(c, false) <= balance_allowance(c, false) &&
         out_of_balance(c, true) <= balance_allowance(c, true);
}

bool take_increment(SolveState& s, bool augmented, double floor) {
  const int32_t n = s.ncap;
  // The out-of-balance load in the sense of the applied load (the plane
  // solver's R has it).
  double Q[6] = {};
  for (int i = 0; i < n; ++i) Q[i] = n == 3 ? s.R[i] : -s.R[i];
  const auto largest = [&] {
    double t = 0.0, r = 0.0;
    (n == 6 ? CAPMAX : CAPMAX2D)(s.dU.data(), t, r);
    return std::max(t, r);
  };
  const double whole = largest();
  const bool balanced = balanced_as_it_stands(s);
  bool kept = false;
  const bool cut = s.carried || cut_back_at_curve_ends(s.U.data(), s.dU.data(), Q, n, balanced, &kept);
  // Piles held where they stand, at the start of level parts whose force
  // goes on beyond, at a state that balances its load as it stands: what is
  // left of the correction is rounding, every further iteration would hold
  // them there again, and moving on along the level parts would change no
  // force. (Where a held pile stands on an end beyond which its curve drops
  // to nothing, the load may be past what the piles carry: the step proves
  // its balance by the ordinary test.)
  s.held_in_balance = !s.carried && balanced && kept && whole > floor && largest() <= floor;
  if (cut) {
    if (augmented)
      for (int i = 0; i < n; ++i) s.y[i] = s.dU[i];
    // The guard measures the next state against the work of the increment
    // applied.
    if (s.guard.work > 0.0) s.guard.work = load_work(Q, s.dU.data(), n);
  }
  for (int i = 0; i < n; ++i) {
    s.U[i] += s.dU[i];
    s.dUstep[i] += s.dU[i];
  }
  s.moved_last = s.dU;
  if (augmented) {
    for (int i = 0; i < n; ++i) s.y_step[i] += s.y[i];
    for (int i = n; i < 2 * n; ++i) s.y_step[i] = s.y[i];
    for (int i = 0; i < 2 * n; ++i) s.y_case[i] = s.y_case_start[i] + s.y_step[i];
  }
  return !cut;
}

void keep_out_of_balance(SolveState& s) {
  s.R_last = s.R;
  s.have_R_last = true;
}

namespace {

// The half of the increment just taken back is what the cap moved.
void moved_half_back(SolveState& s) {
  for (int32_t i = 0; i < s.ncap; ++i) s.applied[i] = -s.dU[i];
}

}  // namespace

void halve_taken_increment(SolveState& s) {
  keep_out_of_balance(s);
  halve_increment(s.guard, s.U.data(), s.dUstep.data(), s.dU.data(), s.ncap);
  moved_half_back(s);
  s.moved_last = s.applied;
}

bool take_back_failed_trial(SolveState& s) {
  // Only a lateral analysis that did not close tells of the trial state;
  // user p-y curves that miss a node miss it wherever the cap stands.
  if (RUNCTL.IPILER != 1) return false;
  if (s.iteration <= 1 || s.pd_path != 0 || s.guard.taken_back >= MAX_TAKEN_BACK) return false;
  ++s.guard.taken_back;
  take_back_half(s.guard, s.U.data(), s.dUstep.data(), s.dU.data(), s.ncap);
  moved_half_back(s);
  // The trial state formed no out-of-balance load to measure from.
  s.have_R_last = false;
  return true;
}

bool step_converged(SolveState& s, bool guarded, bool balance, double floor) {
  const int32_t n = s.ncap;
  // The test reads the iterate before the increment and the whole Newton
  // correction, before the guard took its share.
  CapVector correction{};
  for (int i = 0; i < n; ++i) correction[i] = guarded ? s.dU[i] / s.guard.factor : s.dU[i];
  CapIterate at;
  at.n = n;
  at.R = s.R.data();
  at.P = s.P_iter.data();
  at.F = s.F.data();
  at.K = s.Kcopy;
  at.dU = correction.data();
  at.U = s.U.data();
  at.balance = balance;
  at.floor = floor;
  // After the piles were solved finer, the corrections and loads of the
  // coarser piles tell nothing of the iteration's course.
  const bool history = s.iteration > 1 && !s.tolerance.history_cleared;
  s.tolerance.history_cleared = false;
  at.previous = history ? s.correction.data() : nullptr;
  at.applied = s.iteration > 1 ? s.dU.data() : nullptr;
  at.applied_previous = history ? s.applied.data() : nullptr;
  const bool secant = history && s.have_R_last;
  at.R_previous = secant ? s.R_last.data() : nullptr;
  at.moved_since = secant ? s.moved_last.data() : nullptr;
  at.passive = passive_load(s);
  // In moving soil the cap balances its load as it does anywhere; only
  // where its piles, solved as finely as a step solves them, still leave it
  // out of balance and the iteration can no longer improve on its state
  // with them does it carry the movement's load within what the case's own
  // pile tolerance resolves.
  at.soil_moves = s.soil_moves && s.tolerance.movement_allowance;
  at.soil_pile_tol = s.tolerance.asked;
  at.pile_forces = s.pile_forces;
  at.along_piles = s.along_piles;
  bool stopped = false, overstated = false, on_rounding = false, unresolved = false, finer = false;
  at.finer = &finer;
  at.stopped = &stopped;
  at.overstated = &overstated;
  at.on_rounding = &on_rounding;
  at.unresolved = &unresolved;
  if (!history) s.tolerance.least_out_of_balance[0] = s.tolerance.least_out_of_balance[1] = HUGE_VAL;
  at.least = s.tolerance.least_out_of_balance;
  at.accepted = s.tested.accepted;
  const bool converged = cap_converged(at);
  // The iterate is the state of a converged step only where its correction
  // is not applied; otherwise it is kept to prove the state printed by.
  s.tested.valid = converged && balance && !on_rounding;
  if (s.tested.valid) {
    s.tested.U = s.U;
    s.tested.along_piles = s.along_piles;
  }
  // In moving soil the out-of-balance load also follows the movement's
  // ramp, and with prescribed movements it holds their reactions: what a
  // movement of the cap did to it is read only where the balance is tested.
  if (at.balance && !at.soil_moves && overstated) s.differences_resolved = true;
  // A cap that stopped out of balance was held back by the bounds of its
  // increments, not by the piles: the next increment is the whole one
  // again.
  if (stopped && !converged && guarded) s.guard.factor = 1.0;
  s.correction = correction;
  s.applied = s.dU;
  keep_out_of_balance(s);
  // A state accepted on the piles' rounding is the iterate tested.
  if (converged && on_rounding && balance) s.dU = CapVector{};
  // An iteration that can no longer improve on a state out of balance
  // beyond rounding, or whose correction stands within what the piles
  // resolve there, goes on with its piles solved ten times finer, which
  // resolves their forces finer; past PILE_REFINEMENTS the step that can no
  // longer improve fails, or in moving soil goes on within the allowance
  // of the movement (CapIterate::soil_moves). Not while a soil movement is
  // still ramped in: the out-of-balance load then follows the ramp whatever
  // the cap does.
  if ((unresolved || (finer && !converged)) && balance && movement_settled(s.soil_movement, s.iteration)) {
    PileTolerance& t = s.tolerance;
    if (t.refinements < PILE_REFINEMENTS) {
      ++t.refinements;
      CURCTL.CTL.TOLPIL *= 0.1;
      t.refined_to = CURCTL.CTL.TOLPIL;
      t.refined_at = s.iteration;
      t.history_cleared = true;
    } else if (unresolved && s.soil_moves && !t.movement_allowance) {
      t.movement_allowance = true;
    } else if (unresolved) {
      t.unresolved = true;
    }
  }
  return converged;
}

bool group_given_out(const SolveState& s) {
  // The points of a stiffness or flexibility column and the loaded-state
  // and target points say how they fail on their own status lines, from the
  // pile warnings of their last iteration.
  if (s.pd_path != 0 || ANCTL.ISTFLP != 0 || TGTHIST.ITGSW == 1) return false;
  double shift[6] = {};
  return !group_reaches(s.U.data(), shift, s.ncap);
}

namespace {

// The step is taken: its tested iterate becomes the state the solve may
// fall back to, unless the group has given out there (every pile beyond
// the end of its axial curve), which no step is accepted at.
void take_tested_iterate(SolveState& s) {
  s.taken = s.tested;
  if (s.taken.valid && every_pile_beyond_axial_curve(s.taken.U.data(), s.ncap)) s.taken.valid = false;
}

}  // namespace

bool group_holds(SolveState& s) {
  const int32_t n = s.ncap;
  // A step refused leaves the state taken by the step before it.
  if (s.pd_path != 0 || (n == 6 && ANCTL.ISTFLP == 1)) {
    if (every_pile_beyond_axial_curve(s.U.data(), n)) return false;
    take_tested_iterate(s);
    return true;
  }
  // A state with the same pile forces where a pile stands on its curve.
  double shift[6] = {};
  if (!group_reaches(s.U.data(), shift, n)) return false;
  take_tested_iterate(s);
  for (int32_t i = 0; i < n; ++i) {
    s.U[i] += shift[i];
    s.dUstep[i] += shift[i];
    // The state moved along the piles' axes is no longer the one tested.
    if (shift[i] != 0.0) s.taken.valid = false;
  }
  return true;
}

void reset_case_counters() {
  RUNCTL.NWBRG = RUNCTL.NWPUL = RUNCTL.NWTOR = 0;
  RUNCTL.IWRN25 = 0;
  PYWHL.IPYCAP = 0;
}

void SOLVE(int32_t combination, int32_t& status, CapVector& load_out, CapVector& disp_out,
           CapVector& P, const CapVector& pd_loads, CapVector& pd_values, const double pd_point[3],
           const int32_t pd_flags[6], const GroupModel& model) {
  reset_case_counters();
  if (!increment_factor_usable(combination, status)) return;

  SolveState s;
  s.model = &model;
  start_solve(s, 6, combination, load_out.data(), disp_out.data(), P.data(), pd_loads.data(),
              pd_values.data(), pd_point, pd_flags);
  s.torsion_only = TORONLY(s.P0.data());
  s.stiffness_flag = SMOVPRF.NSMJ2 > 0 ? 1 : (s.pd_path == 1 ? 1 : 0);

  const auto steps = [](SolveState& state, int32_t& st) { return run_load_steps(state, NEWTON_3D, st); };
  if (!run_steps_about_centre(s, steps, status)) {
    if (status == status::STOPPED) stopped_status_line(s.last_fraction);
    return;
  }
  solve_end(s, status);
  RUNCTL.IPRINT = 0;
}

}  // namespace korva
