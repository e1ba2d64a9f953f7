// Two-dimensional solver of one load case, combination or point: the
// rigid cap has three degrees of freedom at the origin (vertical and
// horizontal translation, rotation about Z). The load is applied in steps by
// the stepping driver of the solvers (solver/stepping.h); within a step,
// Newton iterations drive the applied load minus the force that the piles
// carry (and the passive resistance of an embedded cap) to zero, with a cap
// stiffness formed by central differences of the group force FVEC2D. The
// reports of the case follow in solve_end.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "common/capdata.h"
#include "common/groupframe.h"
#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/listdirected.h"
#include "common/numeric.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "solver/capelements.h"
#include "solver/curve_ends.h"
#include "solver/group.h"
#include "solver/solve_state.h"
#include "solver/solver.h"
#include "solver/unheld.h"

namespace korva {

namespace {

// Difference steps of the translations (inches, or the same length in
// metres) and of the rotation, and the floor below which an increment or
// the sum of a step's increments counts as converged: single-precision
// values carried in double.
const double STEP_ENGLISH = double(1.0e-5f);
const double STEP_SI = double(2.54e-7f);
const double STEP_ROTATION = double(1.0e-8f);
const double FLOOR = double(1.0e-10f);
// A 3 x 3 cap stiffness whose determinant is at most this in magnitude is
// singular.
const double SINGULAR_DET = double(1.0e-14f);

// The iteration of a step from which the increment guard holds.
constexpr int32_t GUARD_FROM = 10;

const Format FMT_STIFFNESS_ROW("('SS  ',I1,3E18.10)");
const Format FMT_AUGMENTED_ROW("('SE  ',I1,6E18.10)");
const Format FMT_VECTOR3("(A5,3E18.10)");
const Format FMT_VECTOR6("(A5,6E18.10)");

// The passive resistance Q of an embedded cap at U, after the group force
// evaluation at U (which refreshed the piles' ground lines and cap-level
// resistances); H and the position of its line of action are kept when
// `report` is set. Q is zero without an embedded cap of method 0 or 1.
void cap_passive(SolveState& s, const PlaneVector& U, PlaneVector& Q, bool report,
                 int32_t& status) {
  Q = PlaneVector{};
  if (RUNCTL.ICAPOP <= 0) return;
  double H = 0.0;
  double position = RUNCTL.NPILE >= 1 ? PILTAB.XOFF(RUNCTL.NPILE) : 0.0;
  if (CAPPAS.IPASMD == 0) {
    PASTRAP2D(Q, U, H, position);
  } else if (CAPPAS.IPASMD == 1) {
    PELSUM2D(Q, U, status);
    H = 0.0 - Q[1];  // with the sign of the cap's movement, as the equivalent load's
    position = std::fabs(Q[1]) > 0.0 ? Q[2] / Q[1]
                                     : (RUNCTL.NPILE >= 1 ? PILTAB.XHEAD(RUNCTL.NPILE) : 0.0);
  } else {
    return;
  }
  if (report) {
    s.H[0] = H;
    s.position = position;
  }
}

// Before the force that collects the warnings: the loads follow the
// iteration's fraction.
void prepare_iteration(SolveState& s) {
  s.trace_stage = 0;
  apply_load_fraction(s.TCUR, s.last_fraction, s.iteration);
}

// The group force of the plane triple of U into the packed places of F.
void packed_plane_force(CapVector& F, const CapVector& U, int32_t& status) {
  PlaneVector f;
  FVEC2D(f, plane_of_packed(U), status);
  store_packed(F, f);
}

void collect_force(SolveState& s, int32_t& status) {
  packed_plane_force(s.F, s.U, status);
  record_pile_forces(s);
}

// The inverse of a 3 x 3 matrix by cofactors; false when its determinant is
// too small to divide by.
bool invert3(const double K[9], double inv[9]) {
  const ColMatrix k{const_cast<double*>(K), 3};
  const double det = k(1, 1) * (k(2, 2) * k(3, 3) - k(2, 3) * k(3, 2)) +
                     k(1, 2) * (k(2, 3) * k(3, 1) - k(2, 1) * k(3, 3)) +
                     k(1, 3) * (k(2, 1) * k(3, 2) - k(2, 2) * k(3, 1));
  if (!(std::fabs(det) > SINGULAR_DET)) return false;
  const ColMatrix r{inv, 3};
  for (int32_t i = 1; i <= 3; ++i) {
    for (int32_t j = 1; j <= 3; ++j) {
      // Cofactor of (j, i): the adjugate is the transposed cofactor matrix.
      const int32_t r1 = j % 3 + 1, r2 = (j + 1) % 3 + 1;
      const int32_t c1 = i % 3 + 1, c2 = (i + 1) % 3 + 1;
      r(i, j) = (k(r1, c1) * k(r2, c2) - k(r1, c2) * k(r2, c1)) / det;
    }
  }
  return true;
}

// Solves the cap system for the increment dU: the point-of-definition path
// through the augmented system, the others by the inverse of K, which is
// left in Kinv. False when the matrix is singular.
bool solve_increment(SolveState& s, double Kinv[9]) {
  const int32_t it = s.iteration;
  const ColMatrix K{s.K, 3};
  // The matrix as assembled, before a movement that nothing holds was held.
  std::copy_n(s.pd_path == 0 ? s.Kassembled : s.K, 9, s.Kcopy);
  s.trace_stage = 2;
  // In moving soil the pile heads follow the soil, and their p-y curves are
  // read at y - s near zero, where a stiff clay's curve rises without
  // bound: the differences of the pile forces there are of the size of the
  // piles' own tolerance, and their asymmetry (which piles, springs on a
  // beam, do not have) can turn the increment against the out-of-balance
  // load. The matrix is then made symmetric at every iteration.
  if (it == 1 || s.soil_movement == 1) symmetrise(K, 3);
  if (s.pd_path == 1) {
    if (it == 1) limit_coupling(K, 3);
    PDMAT2D(s.A, s.K, s.pd_point, s.pd_flags);
    std::copy_n(s.A, 36, s.A_built);
    s.trace_stage = 3;
    int32_t singular = 0;
    MATINV(s.A, 6, 6, singular);
    if (singular != 0) return false;
    PDRHS2D(s.r1, s.r2, s.R.data(), s.F.data(), s.pd_values, s.U.data(), s.pd_point, s.pd_flags);
    AMUL6N(s.y, s.A, s.r1, 1);
    std::copy_n(s.y, 3, s.dU.data());
    return true;
  }
  if (!invert3(s.K, Kinv)) return false;
  AMUL3(s.dU.data(), Kinv, s.R.data());
  return true;
}

// Whether the increments are bounded by the guard of the stepping: on the
// ordinary path (the point of definition's increments follow prescribed
// values) and without soil movement (whose ramp changes the pile forces
// between iterations whatever the cap does), as in three dimensions, and
// from iteration GUARD_FROM of a step on. The plane solver's Newton matrix
// is a central difference at the current state: at the unloaded state of a
// step it meets the steep start of the p-y curves, and its first increments
// may go past equilibrium while the ordinary iteration still closes in a
// few more. A step that has not closed by iteration GUARD_FROM cycles about
// a kink of the piles' response or within their own tolerance, and the
// guard bounds it.
bool increment_guarded(const SolveState& s) {
  return s.pd_path == 0 && movement_settled(s.soil_movement, s.iteration) && s.iteration >= GUARD_FROM;
}

// The share of the cap's largest stiffness within which the matrix has no
// stiffness along a movement: rounding beside it.
constexpr double NO_STIFFNESS_SHARE = 1.0e-9;

// The part of the out-of-balance load R that the cap's matrix K leaves
// unanswered, into Q: R projected on the movements K has no stiffness along
// (the eigenvectors of its symmetric part whose eigenvalues are rounding
// beside the largest), a rotation weighted as the movement it gives at the
// group's size, a moment as the force it gives there. Where piles stand on
// a level stretch of their curves and nothing else holds the cap along
// them, this is the load that drives them along the stretch; the rest the
// stiffness left (the piles' bending, the other piles) answers, and a
// moment that only the piles' bending takes does not hold a row back on
// its stretch. Q is R where K has stiffness along every movement.
void load_unanswered(const double K[9], const double* R, double Q[3]) {
  std::copy_n(R, 3, Q);
  const double L = rotation_length();
  const double w[3] = {1.0, 1.0, 1.0 / L};
  double S[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) S[3 * j + i] = 0.5 * (K[3 * j + i] + K[3 * i + j]) * w[i] * w[j];
  double lambda[3], V[9];
  symmetric_eigen(S, 3, 3, lambda, V, 3);
  const double largest = std::max(std::fabs(lambda[0]), std::fabs(lambda[2]));
  if (!(largest > 0.0) || !all_finite(lambda, 3)) return;
  double free[3] = {};
  int count = 0;
  for (int k = 0; k < 3; ++k) {
    if (!(std::fabs(lambda[k]) <= NO_STIFFNESS_SHARE * largest)) continue;
    double along = 0.0;
    for (int i = 0; i < 3; ++i) along += V[3 * k + i] * R[i] * w[i];
    for (int i = 0; i < 3; ++i) free[i] += along * V[3 * k + i];
    ++count;
  }
  if (count == 0) return;
  for (int i = 0; i < 3; ++i) Q[i] = free[i] / w[i];
}

// The Newton iteration after the force that collected the warnings.
IterationEnd solve_iteration(SolveState& s, int32_t& status) {
  load_of_fraction(s);

  // The embedded cap resists with Q; the resisting force is F - Q.
  PlaneVector Q;
  cap_passive(s, plane_of_packed(s.U), Q, true, status);
  store_packed(s.Fp, Q);
  if (status != 0) return IterationEnd::leave;
  for (int i = 0; i < 3; ++i) {
    s.F[i] -= s.Fp[i];
    s.R[i] = s.P_iter[i] - s.F[i];
  }
  s.trace_stage = 1;

  // The last increment went too far past equilibrium along its line: it is
  // halved, and the iteration goes on from the halved iterate (R, the
  // out-of-balance load, is in the sense of the applied load).
  const bool guarded = increment_guarded(s);
  if (s.iteration == 1) start_step(s.guard);
  if (guarded && increment_overshoots(s.guard, s.R.data(), s.dU.data(), 3)) {
    halve_taken_increment(s);
    s.measures = measure_increment(s.dU.data(), s.dUstep.data(), 3);
    return iteration_verdict(s.iteration, s.soil_movement, false, s.tolerance.refined_at);
  }

  // Stiffness by central differences of the group force (less the
  // derivative of Q) at six states: X - h, Y - h, rotation - r, then +,
  // each a movement of the group's centre (a rotation about it), so that
  // the steps move the piles alike wherever the origin is drawn.
  const GroupFrame frame = group_frame();
  double h = RUNCTL.IUNITS == 2 ? STEP_SI : STEP_ENGLISH;
  double hr = STEP_ROTATION;
  // In moving soil the heads follow the soil, where a curve read at the
  // deflection relative to the soil rises from zero as a root: Newton's
  // correction overshoots at any distance below the steps, so that the cap
  // could come no nearer its balance than they are. From the third
  // iteration the steps follow the cap's last movement, down to the pile
  // tolerance (a smaller step reads the piles' rounding).
  if (s.soil_moves && s.iteration > 2) {
    const double last = std::max(std::hypot(s.dU[0], s.dU[1]), std::fabs(s.dU[2]) * frame.size);
    const double tol = std::max(CURCTL.CTL.TOLPIL, 0.0);
    h = std::min(h, std::max(last, tol));
    hr = std::min(hr, std::max(last, tol) / frame.size);
  }
  const double step[3] = {h, h, hr};
  PlaneVector Fs[2][3];
  PlaneVector Qs[2][3];
  for (int sign = 0; sign < 2; ++sign) {
    for (int j = 0; j < 3; ++j) {
      PlaneVector Uc = plane_of_packed(s.U);
      double du[3];
      centre_step(frame, j, sign == 0 ? -step[j] : step[j], du, 3);
      for (int i = 0; i < 3; ++i) Uc[i] += du[i];
      FVEC2D(Fs[sign][j], Uc, status);
      if (status != 0) return IterationEnd::leave;
      cap_passive(s, Uc, Qs[sign][j], false, status);
      if (status != 0) return IterationEnd::leave;
    }
  }
  double A[9];
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const double dF = (Fs[1][j][i] - Fs[0][j][i]) * 0.5 / step[j];
      const double dQ = (Qs[1][j][i] - Qs[0][j][i]) * 0.5 / step[j];
      A[3 * j + i] = dF - dQ;
    }
  }
  origin_matrix(frame, A, s.K, 3);
  PYWHL.IPYCAP = 0;
  if (pile_failed()) return IterationEnd::pile_failure;
  if (!all_finite(s.K, 9) || !all_finite(s.R.data(), 3)) return IterationEnd::diverged;
  if (s.pd_path == 0) {
    std::copy_n(s.K, 9, s.Kassembled);
    if (!hold_unheld_components(s, 1.0, status)) return IterationEnd::leave;
  }

  // A matrix whose increment works against the out-of-balance load gives
  // way to the last matrix that moved the cap along it. A singular one ends
  // the step: the corrections are cut back at the level parts of the piles'
  // curves (solver/curve_ends.h), so that below what the group carries the
  // piles stay where their curves still rise, and a matrix singular all the
  // same says that the load drives them where no stiffness is left; no
  // state that the last matrix would lead to balances it. A state that
  // balances the load as it stands (piles at a level part carrying what is
  // asked of them) takes no correction, and the step is tested there; piles
  // that the load the matrix leaves unanswered pushes across level stretches
  // of their curves are carried across, and the step goes on from there.
  double Kinv[9];
  bool solved = solve_increment(s, Kinv);
  if (guarded && solved) solved = guard_increment(s.guard, solved, Kinv, s.R.data(), s.R.data(), s.dU.data(), 3);
  s.carried = false;
  if (!solved && s.pd_path == 0) {
    if (balanced_as_it_stands(s)) {
      s.dU = CapVector{};
      s.guard.work = 0.0;
      solved = true;
    } else {
      double Q[3];
      load_unanswered(s.K, s.R.data(), Q);
      if (carry_across_level_stretches(s.U.data(), s.dU.data(), Q, 3)) {
        s.guard.work = guarded ? load_work(s.R.data(), s.dU.data(), 3) : 0.0;
        s.carried = solved = true;
      }
    }
  }
  if (!solved) {
    RUNCTL.IPILER = 2;
    return IterationEnd::singular;
  }

  if (!all_finite(s.dU.data(), 3) || (s.pd_path == 1 && !all_finite(s.y, 6))) return IterationEnd::diverged;

  const bool converged = step_converged(s, guarded, s.pd_path == 0, FLOOR);

  const bool whole = take_increment(s, s.pd_path == 1, FLOOR);
  s.measures = measure_increment(s.dU.data(), s.dUstep.data(), 3);
  return iteration_verdict(s.iteration, s.soil_movement, (converged && whole) || s.held_in_balance,
                           s.tolerance.refined_at);
}

// The debug trace of an iteration: its number once it reached the
// stiffness, the rows of K as assembled and of the augmented matrix as far
// as they were formed, and the vectors when the increment was applied.
void write_trace(const SolveState& s, IterationEnd end) {
  if (s.trace_stage < 1) return;
  const int u = unit::DEBUG;
  write_record(u);
  write_list(u, ListRecord() << s.iteration);
  // The trace shows the cap at the origin, as the reports do.
  double K[9];
  matrix_at_origin(s, s.Kcopy, K);
  if (s.trace_stage >= 2) {
    for (int i = 1; i <= 3; ++i) {
      const double row[3] = {K[i - 1], K[i + 2], K[i + 5]};
      write_formatted(u, FMT_STIFFNESS_ROW, i, std::span<const double>(row, 3));
    }
  }
  if (s.trace_stage >= 3) {
    for (int i = 1; i <= 6; ++i) {
      double row[6];
      for (int j = 1; j <= 6; ++j) row[j - 1] = s.A_built[6 * (j - 1) + (i - 1)];
      write_formatted(u, FMT_AUGMENTED_ROW, i, std::span<const double>(row, 6));
    }
  }
  const bool applied = end == IterationEnd::converged || end == IterationEnd::go_on ||
                       end == IterationEnd::exhausted;
  if (!applied) return;
  if (s.pd_path == 1) {
    double sum[6];
    for (int i = 0; i < 6; ++i) sum[i] = s.r1[i] + s.r2[i];
    write_formatted(u, FMT_VECTOR6, "DDUV ", std::span<const double>(s.y, 6));
    write_formatted(u, FMT_VECTOR6, "DFUV ", std::span<const double>(s.r1, 6));
    write_formatted(u, FMT_VECTOR6, "UDUV ", std::span<const double>(s.y_step, 6));
    write_formatted(u, FMT_VECTOR6, "DUV  ", std::span<const double>(s.y_case, 6));
    write_formatted(u, FMT_VECTOR6, "FFUV ", std::span<const double>(sum, 6));
    write_formatted(u, FMT_VECTOR6, "RUV  ", std::span<const double>(s.r2, 6));
    return;
  }
  write_trace_vectors(s, FMT_VECTOR3);
}

constexpr NewtonIteration<SolveState> NEWTON_2D{prepare_iteration, collect_force, solve_iteration,
                                                write_trace, false, take_back_failed_trial,
                                                group_holds, group_given_out};

}  // namespace

void SOLVE2D(int32_t combination, int32_t& pyprt, int32_t& status, PlaneVector& load_out,
             PlaneVector& disp_out, PlaneVector& P, const PlaneVector& pd_loads,
             PlaneVector& pd_values, const double pd_point[2], const int32_t pd_flags[3]) {
  RUNCTL.IPRINT = 0;
  reset_case_counters();
  pyprt = RUNCTL.IPYPRT;
  RUNCTL.IPYPRT = 0;
  if (!increment_factor_usable(combination, status)) return;

  SolveState s;
  s.force = packed_plane_force;
  start_solve(s, 3, combination, load_out.data(), disp_out.data(), P.data(), pd_loads.data(),
              pd_values.data(), pd_point, pd_flags);
  const auto steps = [](SolveState& state, int32_t& st) { return run_load_steps(state, NEWTON_2D, st); };
  if (!run_steps_about_centre(s, steps, status)) {
    if (status == status::STOPPED) stopped_status_line(s.last_fraction);
    return;
  }
  solve_end(s, status);
}

}  // namespace korva
