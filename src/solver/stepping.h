// Load stepping of the cap solvers. The driver applies the load at the cap
// origin in steps of the load fraction TCUR, from FINCR up to 1, and retries
// a step that does not converge from the last converged state with half the
// increment, until the increment falls below FINCMN or no longer moves the
// load. Around every Newton
// iteration it writes the progress pair, polls the stop request, keeps the
// pile warnings file open for the one force evaluation that collects the
// warnings, and writes the iteration lines of the runtime file; the debug
// trace goes through the solver's own writer.
//
// A solver hands the driver its Newton iteration as routines that touch no
// file (NewtonIteration). The driver is a template over the solver's state,
// which must hold these members (the number of cap degrees of freedom is
// the length of the cap vectors: 6 in three dimensions, 3 in two):
//   int32_t combination, step, iteration, outcome, soil_movement;
//   double TCUR, DTCUR, last_fraction;
//   double U[n], Ustart[n], dU[n], dUstep[n];
//   double y_step[m], y_case[m], y_case_start[m];  (point-of-definition sums)
//   double r2[m], r2_converged[m];  (point-of-definition resisting vector)
//   CapMeasures measures;
//   bool gave_out;  (a converged step was refused by `accept`: set by the driver)
//   PileTolerance tolerance;  (the pile tolerance of the steps: the driver
//                 starts each step from the case's and ends a step the
//                 solver marks `unresolved`)
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "common/constants.h"
#include "common/envtables.h"
#include "common/groupframe.h"
#include "common/inputtables.h"
#include "common/numeric.h"
#include "common/runctl.h"
#include "common/status.h"

namespace korva {

// Convergence measures of one iteration: norms of the translations and of
// the rotations of the increment (Inc), of the step sum (Tot), their ratio
// (Err) and the largest single translation and rotation of the increment.
struct CapMeasures {
  double ErrDsp = 0.0, IncDsp = 0.0, TotDsp = 0.0;
  double ErrRot = 0.0, IncRot = 0.0, TotRot = 0.0;
  double MaxDsp = 0.0, MaxRot = 0.0;
};

// The measures of increment dU and step sum dUstep of a cap vector of
// `ndof` components (6: three translations, three rotations; 3: two
// translations and the rotation), both at the cap origin, measured as the
// group's centre moves (group_frame). A zero step sum leaves Err at Inc.
CapMeasures measure_increment(const double* dU, const double* dUstep, int32_t ndof);

// What the convergence test of a step reads after an iteration. The
// out-of-balance load R, the applied load P and the force of the piles F are
// those of the iterate U the iteration started from; K is the Newton matrix
// assembled there (n x n by columns) and dU the Newton correction it gave.
struct CapIterate {
  int32_t n = 6;                  // 6 (translations X, Y, Z, rotations) or 3 (X, Y, rotation)
  const double* R = nullptr;
  const double* P = nullptr;
  const double* F = nullptr;
  const double* K = nullptr;
  const double* dU = nullptr;
  const double* U = nullptr;
  // False where R also holds the reactions of prescribed cap movements (a
  // point of definition, a stiffness-column point): the correction alone is
  // tested there.
  bool balance = true;
  // The solver's floor below which a correction counts as converged.
  double floor = 0.0;
  // The Newton correction of the step's iteration before (none at its
  // first).
  const double* previous = nullptr;
  // The movements the cap takes at this iteration and took at the one
  // before (the corrections after the bounds of the increments; none
  // before the step's second iteration).
  const double* applied = nullptr;
  const double* applied_previous = nullptr;
  // Set where given when the cap has stopped (below), converged or not.
  bool* stopped = nullptr;
  // The passive resistance of an embedded cap as it joined F (none without
  // one): F then holds the piles' force less what the soil in front of the
  // cap takes, and the cap carries the larger of the two.
  const double* passive = nullptr;
  // Whether the soil moves and the piles, solved finest, cannot balance the
  // cap, the iteration unable to improve on its state: the piles then carry
  // the load that the movement puts on them, as the cap's stiffness K times
  // its movement U, whatever load the cap carries (a free pile in moving
  // soil carries none at its head).
  bool soil_moves = false;
  // Where above 0, the pile tolerance that bounds what the piles resolve in
  // moving soil: the case's own, once its piles were solved finer (a stiff
  // clay's curve read at the deflection relative to the soil, which rises
  // without bound from zero, answers piles solved finer with no less
  // rounding of their forces).
  double soil_pile_tol = 0.0;
  // The out-of-balance load of the iteration before and the movement the
  // cap took since (none at a step's first iteration, or where a failed
  // trial was taken back in between): how far the last movement brought the
  // cap towards balance.
  const double* R_previous = nullptr;
  const double* moved_since = nullptr;
  // Set where given to whether the matrix K answers that movement with a
  // load change far larger than the piles gave (differenced across a jump
  // of a pile's force), converged or not.
  bool* overstated = nullptr;
  // Set where given when the test accepted the iterate on the piles'
  // rounding (an iteration that cycles, or has stopped out of balance
  // beyond the tolerance): the iterate is then the state accepted, and the
  // correction, which the rounding of a matrix at the piles' capacity may
  // make far too long, is not applied.
  bool* on_rounding = nullptr;
  // Set where given when the iteration can no longer improve on the iterate
  // (it cycles or has stopped within what the piles resolve) but leaves it
  // out of balance beyond the bound of rounding: not converged.
  bool* unresolved = nullptr;
  // Set where given when the correction stands within what the piles
  // resolve while the iterate is still out of balance beyond the bound of
  // rounding, the iteration still improving: piles solved finer let it go
  // on to balance within the iterations the case allows.
  bool* finer = nullptr;
  // In and out where given: the least out-of-balance load of the
  // translations and of the rotations over the step's iterations so far
  // (infinity before the first), against which an iteration counts as still
  // improving; the iterate's own joins them.
  double* least = nullptr;
  // The sum of the magnitudes of the piles' forces on the cap at the
  // iterate: with the load, the measure of what an iteration that cannot
  // improve on its state may leave out of balance.
  double pile_forces = 0.0;
  // What the loads along the piles (distributed loads, soil movements) put
  // on them: the sum of the magnitudes of the piles' forces on the cap with
  // the cap held where the step started (0 where the case has none). A case
  // loaded only along its piles carries that, though its cap carries no
  // load and, at balance, its piles put none on the cap.
  double along_piles = 0.0;
  // Set where given, for the translations [0] and the rotations [1], to the
  // out-of-balance the balance test accepted at the iterate (about the
  // group's centre); infinite where it tested none (the correction alone,
  // or the alternative tolerances).
  double* accepted = nullptr;
};

// Whether component i of a cap vector of n components (6 in three
// dimensions, 3 in two) is a rotation.
bool is_rotation(int32_t i, int32_t n);

// The length that makes a rotation of the cap at its origin comparable with
// a translation there, for the rules that weigh the cap's movements and
// loads at the origin (the ends of the piles' curves, the movements nothing
// holds): the farthest pile head from the origin, or the widest pile where
// that is more (1 where the group has neither).
double rotation_length();

// The out-of-balance that the balance test of cap_converged accepts at the
// iterate c, for the translations (rotations false: a force) or for the
// rotations (a moment about the group's centre): TOLCAP times what the cap
// carries there. Only the loads of c are read (R, dU and the rest may be
// absent), so that a caller can ask what a load on its own would be
// allowed.
double balance_allowance(const CapIterate& c, bool rotations);
// The out-of-balance of the iterate c that balance_allowance bounds: the
// norm of the force of R, or of its moment about the group's centre.
double out_of_balance(const CapIterate& c, bool rotations);

// Whether the cap has converged, for translations and for rotations alike,
// measured at the group's centre (the movements as the centre moves, the
// moments about it), so that a group drawn away from the origin converges
// as it does about it:
// - balanced: the out-of-balance force is at most TOLCAP times the force the
//   piles carry (or the load applied, the passive resistance of an embedded
//   cap, or in moving soil the cap's stiffness times its movement: the
//   largest), the out-of-balance moment at most TOLCAP times the moment
//   carried or that force times the rotation length;
// - settled: the Newton correction is at most TOLCAP times the cap's whole
//   movement.
// Neither asks finer than the quantities are computed: the solver's floor
// of the correction (and the out-of-balance it brings) always; and where
// the correction turns back on the one before without shrinking to half of
// it (the iteration cycles on the piles' rounding, the balance lies between
// the iterate and its corrected state), or where the cap has stopped moving
// (this movement far below the pile tolerance, and the one before too or
// the whole correction within it: the iteration cannot improve on the state
// it holds), the pile tolerance
// TOLPIL (TOLPIL / length in a rotation) and the out-of-balance a cap
// movement of that size brings, the most piles solved to TOLPIL resolve;
// but never more out of balance than the larger of TOLCAP and
// ROUNDING_SHARE of the larger of the load and the sum of the piles' force
// magnitudes, in every component (a moment over the rotation length):
// near a stiff curve's peak a movement of the pile tolerance brings loads
// far larger than any rounding, and an iteration that turns back or stops
// with more than that left has not balanced the load (`unresolved`): the
// solver then solves its piles finer, and a step that cannot close even so
// fails and is retried with a smaller increment.
// With the alternative tolerances on, a half whose largest correction is
// within TOLCAD (translations) or TOLCAR (rotations) has converged, as the
// user asked in movement.
// Both are measured against the state of the case, never against the
// step's own movement, so a smaller step never makes the test harder; and a
// cap whose piles cannot carry the load stays out of balance however far it
// moves.
bool cap_converged(const CapIterate& c);

// The least share of what the cap carries that an iteration at the piles'
// rounding may leave out of balance (cap_converged; the flexible cap's
// steps alike).
inline constexpr double ROUNDING_SHARE = 1.0e-4;

// Times that a step whose iteration can no longer improve on a state out of
// balance solves its piles ten times finer before it fails (the rigid and
// the flexible cap).
inline constexpr int32_t PILE_REFINEMENTS = 3;

// The pile tolerance of a solve's steps. Each step starts from the case's
// (or the finest the failed step before it reached) and solves its piles a tenth of it
// finer for every time its iteration could no longer improve on a state out
// of balance beyond rounding, or its correction came within what the piles
// resolve, at most PILE_REFINEMENTS tenths below the case's; the reports
// evaluate the piles to the tolerance of the last converged step.
struct PileTolerance {
  double asked = 0.0;      // the case's
  double converged = 0.0;  // that of the last converged step
  // The tolerance the steps start from, and the refinements it holds: the
  // case's, or, until a step converges, the finest that a step which failed
  // after solving its piles finer reached (its retries do not spend their
  // iterations on the same refinements again).
  double start = 0.0;
  int32_t start_refinements = 0;
  int32_t refinements = 0;
  int32_t refined_at = 0;        // the step's iteration that last solved its piles finer (0: none)
  double refined_to = 0.0;       // set by a refinement of the last iteration (0: none)
  bool history_cleared = false;  // the next iteration reads no history of the coarser piles
  bool unresolved = false;       // the step cannot balance its load, even so: it fails
  // In moving soil, set where the piles solved finest still leave the cap
  // unable to improve on its state: the step may then end within what the
  // case's own pile tolerance resolves (CapIterate::soil_moves).
  bool movement_allowance = false;
  // The least out-of-balance load of the translations and of the rotations
  // over the iterations of the step (since its last refinement).
  double least_out_of_balance[2] = {};
};

// How one Newton iteration ended.
enum class IterationEnd {
  converged,     // the step has converged
  go_on,         // not converged: the next iteration follows
  exhausted,     // not converged and past the iteration limit: the step fails
  pile_failure,  // a pile failed (IPILER 1 or 5): the step fails at once
  singular,      // the cap matrix is singular (IPILER 2): the step fails at once
  diverged,      // the matrix, load or increment holds a value that is no finite
                 // number: the step fails at once, nothing of it is traced
  leave,         // the run status is set: the solver returns at once
};

// Whether a pile failed in the latest evaluation: it did not close (pile
// error word 1) or its p-y curves do not reach a node (5). The step then
// fails at once.
inline bool pile_failed() { return RUNCTL.IPILER == 1 || RUNCTL.IPILER == 5; }

// The verdict of an iteration whose increment was applied: iteration 1 is
// never tested, nor, with soil movement, any iteration up to 11; after the
// test, an iteration past the limit (MAXITC, bounded) fails the step. The
// limit counts the iterations since the piles were last solved finer
// (`refined_at`, the iteration of that refinement; 0 where none was): the
// iterations a step spent with coarser piles, which could not balance it,
// do not spend the user's limit, and the refinements are few
// (PILE_REFINEMENTS), so a step still ends. Not in moving soil, where the
// finest piles lead to the movement's allowance (CapIterate::soil_moves),
// which a step may take only within the case's own limit.
IterationEnd iteration_verdict(int32_t iteration, int32_t soil_movement, bool converged, int32_t refined_at = 0);

// The Newton iteration of a solver, in the order the driver calls it.
template <class State>
struct NewtonIteration {
  // The loads of the iteration's load fraction (and whatever the solver sets
  // before its first force evaluation).
  void (*prepare)(State& s);
  // The force evaluation during which the single piles write their warnings.
  void (*collect)(State& s, int32_t& status);
  // The rest of the iteration: stiffness, solution, update, measures and
  // verdict (iteration_verdict), or pile_failure when a pile failed during
  // the stiffness evaluations (the driver tests the pile error word after
  // `collect` itself).
  IterationEnd (*solve)(State& s, int32_t& status);
  // The debug trace records of the iteration, after `solve` (or after a pile
  // failure found by the driver).
  void (*trace)(const State& s, IterationEnd end);
  // Whether the progress file also gets the " COMPLETED" pairs after every
  // step and at the end of the stepping.
  bool completed_progress;
  // Where a pile failed at the state the last correction reached: takes
  // back half of that correction and returns true when the failure tells
  // of that trial state, so that the iteration goes on from there; false
  // where the step fails.
  bool (*take_back)(State& s) = nullptr;
  // Whether the state a step converged to may be accepted: false where the
  // group has given out there (every pile beyond the end of its axial
  // curve), so that the step fails and is retried with a smaller increment
  // as a step that does not converge. None: every converged step is.
  bool (*accept)(State& s) = nullptr;
  // Whether the iterate, with the iteration going on, stands where the
  // group has given out: the step then fails at once, as a converged state
  // refused by `accept` does (gave_out). None: never.
  bool (*given_out)(const State& s) = nullptr;
};

// ---- records of the stepping (stepping.cpp) ----

enum class Progress { iteration, step_end, final };

// The progress pair of the point loop and the empty record after it; the
// fraction is TCUR (iteration) or the last converged one (step end).
void write_solver_progress(int32_t combination, int32_t step, double fraction, int32_t iteration,
                           Progress kind);
// Runtime file: the opening line of the global iterations.
void write_solver_opening();
// Runtime file: the line at the start of every step.
void write_step_line(int32_t step, double TCUR, double DTCUR);
// Runtime file: the iteration number and its convergence measures.
void write_iteration_lines(int32_t iteration, const CapMeasures& m);
// Runtime file: after an iteration that could no longer improve on a state
// out of balance, the finer pile tolerance it goes on with, or (0) that the
// step fails.
void write_refinement_line(double tolpil);
// Results and runtime files: the zero-determinant warnings.
void write_singular_warning();
// The warning that ends an abandoned stepping, chosen by the pile error word.
void write_abandon_warning();
// Opens the pile warnings file for the evaluation that collects the warnings
// (false, with the run status set, when it cannot be opened) and closes it.
bool open_pile_warnings(int32_t& status);
void close_pile_warnings();
// Polls the stop-request file: true on a stop request.
bool poll_stop_request();
// Refuses a load increment factor that would never end the stepping.
bool increment_factor_usable(int32_t combination, int32_t& status);
// Sets the soil-movement points and rescales the distributed loads (with
// TCUR) and the soil movements (ramped from the last converged fraction
// over the first iterations) for iteration `iteration` of a step.
void apply_load_fraction(double TCUR, double last_fraction, int32_t iteration);

// ---- matrix rules of the first iteration of a step ----

// Each off-diagonal pair of the n x n matrix K takes the mean of the two.
void symmetrise(ColMatrix K, int32_t n);
// Limits the coupling terms of a symmetric K row by row: a term larger in
// magnitude than half the row's diagonal is set, with its mirror, to that
// bound with its own sign. After the n rows every term is within half of
// both diagonals that it couples.
void limit_coupling(ColMatrix K, int32_t n);

// ---- bounded Newton increments ----

// The Newton matrix of the cap is a central difference of the pile forces
// with very small steps. Where a pile's response saturates (a curve that
// stays flat past its end) the matrix is singular in that direction, and
// where a pile analysis closes after a different number of iterations on
// the two sides of a difference step it can be far too soft or of the wrong
// sign: the increment then throws the cap far out of range. A pile force
// resolved only to the pile tolerance also lets the iteration cycle between
// iterates that differ by about that tolerance. The guard keeps the iterate
// bounded with two rules, measured by the work of the out-of-balance load Q
// (applied load plus force of the piles on the cap, in the sense of the
// load) on an increment dU:
// - a proper increment moves the cap along Q (Q.dU > 0, which every
//   stiffness of a stable group gives); when the matrix of an iteration is
//   singular or its increment works against Q, the inverse of the last
//   matrix that gave a proper increment stands in for it (the plane solver
//   ends the step on a singular matrix instead, solver/solve2d.cpp);
// - at the new iterate the out-of-balance load may work against the
//   increment (the cap went past equilibrium along that line), but not by
//   more than the load worked for it at the start: an increment that
//   overshoots further is halved, the iteration goes on from the halved
//   iterate, and the later increments of the load step are applied at the
//   halved share (at most MAX_HALVINGS halvings a step); an increment that
//   leaves at least half of what the share leaves of a straight line
//   undone (1 - f of the work, for a share f) doubles the share again, up
//   to the whole increment. A well-behaved iteration never meets either
//   rule: its increments are proper and end near equilibrium.
struct IncrementGuard {
  double work = 0.0;          // Q.dU of the last increment, at the iterate it started from
  int32_t halvings = 0;       // halvings in the current step
  int32_t taken_back = 0;     // corrections taken back in it where a pile failed
  double factor = 1.0;        // share of the Newton increment applied (1, 1/2, 1/4, ...)
  bool have_good = false;     // Kinv_good holds the inverse of a proper matrix
  double Kinv_good[36] = {};  // that inverse, n x n by columns
};

inline constexpr int32_t MAX_HALVINGS = 40;
// Corrections of one step taken back where a pile's analysis failed at the
// state they reached.
inline constexpr int32_t MAX_TAKEN_BACK = 20;

// Q.dU over the n components.
double load_work(const double* Q, const double* dU, int32_t n);

// Whether the increment dU (whose work at its start the guard holds) must be
// halved now that the out-of-balance load at its end is Q; when it need not
// be, doubles the share of the next increments if dU fell well short.
bool increment_overshoots(IncrementGuard& g, const double* Q, const double* dU, int32_t n);

// Starts the bounds of a new load step.
void start_step(IncrementGuard& g);

// Halves the increment dU in place and takes the other half back from the
// cap vector U and the step sum dUstep, and halves the work measured on it.
void take_back_half(IncrementGuard& g, double* U, double* dUstep, double* dU, int32_t n);

// take_back_half, and halves the share of later increments.
void halve_increment(IncrementGuard& g, double* U, double* dUstep, double* dU, int32_t n);

// The increment dU = Kinv R of the solver's own matrix, checked against the
// out-of-balance load Q (solved false when the matrix was singular, Kinv its
// inverse when solved): a proper increment is kept and its inverse too;
// otherwise the increment of the last proper inverse stands in. False when
// there is no increment to be had (a singular matrix and no proper inverse
// yet).
bool guard_increment(IncrementGuard& g, bool solved, const double* Kinv, const double* R,
                     const double* Q, double* dU, int32_t n);

// Whether the increments of a step may be guarded from this iteration on:
// without soil movement always, with it once the movement's ramp has ended
// (until then the pile forces change whatever the cap does).
bool movement_settled(int32_t soil_movement, int32_t iteration);

// Whether the convergence measures are all finite numbers: an increment or
// step sum that overflowed or holds NaN has none.
bool measures_finite(const CapMeasures& m);

// ---- the driver ----

namespace stepping_detail {

// Bounds of the loops: step attempts of one solve (the input refuses a load
// increment factor that cannot reach the full load within them), and
// iterations of one step whatever the iteration limit of the input asks.
inline constexpr int32_t MAX_STEP_ATTEMPTS = MAX_LOAD_STEPS;
inline constexpr int32_t MAX_STEP_ITERATIONS = 100000;
// Load fraction that ends an abandoned stepping (single precision).
inline constexpr double FRACTION_ABANDONED = double(1.1f);

template <class A>
void clear(A& a) {
  std::fill(std::begin(a), std::end(a), 0.0);
}
template <class A, class B>
void assign(const A& from, B& to) {
  std::copy(std::begin(from), std::end(from), std::begin(to));
}

// Restores the pile tolerance of the case when the stepping ends, however
// it ends.
struct PileToleranceKept {
  double asked = CURCTL.CTL.TOLPIL;
  PileToleranceKept() = default;
  PileToleranceKept(const PileToleranceKept&) = delete;
  PileToleranceKept& operator=(const PileToleranceKept&) = delete;
  ~PileToleranceKept() { CURCTL.CTL.TOLPIL = asked; }
};

// The iterations of one load step, from the state at its start.
template <class State>
IterationEnd run_step(State& s, const NewtonIteration<State>& r, int32_t& status, bool& given_out) {
  while (s.iteration <= MAX_STEP_ITERATIONS) {
    ++s.iteration;
    RUNCTL.IPILER = 0;
    RUNCTL.NWBRG = RUNCTL.NWPUL = RUNCTL.NWTOR = 0;

    write_solver_progress(s.combination, s.step, s.TCUR, s.iteration, Progress::iteration);
    if (poll_stop_request()) {
      status = status::STOPPED;
      return IterationEnd::leave;
    }

    r.prepare(s);
    // The one evaluation of the iteration that collects the pile warnings;
    // the file then holds the warnings of the latest iteration.
    if (!open_pile_warnings(status)) return IterationEnd::leave;
    RUNCTL.IWRN25 = 1;
    r.collect(s, status);
    RUNCTL.IWRN25 = 0;
    close_pile_warnings();
    if (status != 0) return IterationEnd::leave;

    IterationEnd end = pile_failed() ? IterationEnd::pile_failure : r.solve(s, status);
    if (end == IterationEnd::leave) return end;
    if (end == IterationEnd::pile_failure && r.take_back != nullptr && r.take_back(s)) continue;
    // A cap that the iteration threw out of the range of numbers has no
    // state to go on from: the step fails as a step that does not converge.
    const bool applied = end == IterationEnd::converged || end == IterationEnd::go_on ||
                         end == IterationEnd::exhausted;
    if (applied && !measures_finite(s.measures)) end = IterationEnd::diverged;
    if (end == IterationEnd::singular) write_singular_warning();
    if (end != IterationEnd::diverged) r.trace(s, end);
    if (end == IterationEnd::pile_failure || end == IterationEnd::singular ||
        end == IterationEnd::diverged) {
      // The iteration counts as the one after the limit, without
      // convergence, so the step fails at once.
      s.iteration = std::min(CURCTL.CTL.MAXITC, MAX_STEP_ITERATIONS) + 1;
      return IterationEnd::exhausted;
    }
    write_iteration_lines(s.iteration, s.measures);
    if (s.tolerance.refined_to > 0.0) write_refinement_line(s.tolerance.refined_to);
    s.tolerance.refined_to = 0.0;
    // A step whose piles, solved finer still, leave the cap out of balance
    // where it can no longer improve fails as one that does not converge.
    if (end == IterationEnd::go_on && s.tolerance.unresolved) {
      write_refinement_line(0.0);
      return IterationEnd::exhausted;
    }
    // An iterate where the group has given out balances no load along the
    // piles: the step fails at once.
    if (end == IterationEnd::go_on && r.given_out != nullptr && r.given_out(s)) {
      given_out = true;
      return IterationEnd::exhausted;
    }
    if (end != IterationEnd::go_on) return end;
  }
  return IterationEnd::exhausted;
}

}  // namespace stepping_detail

// Runs the load steps of one solve from the state that the solver set up
// (TCUR = DTCUR = FINCR, U = Ustart = 0, step 0, last converged fraction 0).
// With FINCR above 1 no step runs (iteration 0, outcome 0). Returns false
// when the solver must return at once (a stop request or a fatal run status:
// no reports); otherwise the state holds the outcome (1 full load reached,
// -1 abandoned, 0 not run) and the solution at the last converged fraction.
template <class State>
bool run_load_steps(State& s, const NewtonIteration<State>& r, int32_t& status) {
  using namespace stepping_detail;
  if (CURCTL.CTL.FINCR > 1.0) {
    s.iteration = 0;
    s.outcome = 0;
  } else {
    int32_t attempts = 0;
    // Every step starts from the pile tolerance of the case, which it may
    // refine (step_converged); the case's is back when the stepping ends.
    const PileToleranceKept kept;
    s.tolerance.asked = s.tolerance.converged = s.tolerance.start = kept.asked;
    s.tolerance.start_refinements = 0;
    while (s.TCUR <= 1.0) {
      ++attempts;
      ++s.step;
      write_step_line(s.step, s.TCUR, s.DTCUR);
      CURCTL.CTL.TOLPIL = s.tolerance.start;
      s.tolerance.refinements = s.tolerance.start_refinements;
      s.tolerance.refined_at = 0;
      s.tolerance.unresolved = s.tolerance.history_cleared = s.tolerance.movement_allowance = false;

      clear(s.dU);
      clear(s.dUstep);
      clear(s.y_step);
      s.iteration = 0;

      bool given_out = false;
      IterationEnd end = run_step(s, r, status, given_out);
      if (end == IterationEnd::leave) return false;
      // A state the group does not reach is no step: it fails as one that
      // does not converge.
      const bool refused =
          given_out || (end == IterationEnd::converged && r.accept != nullptr && !r.accept(s));
      if (refused) {
        end = IterationEnd::exhausted;
        s.gave_out = true;
      }

      bool abandon = false;
      if (end == IterationEnd::converged) {
        s.tolerance.converged = CURCTL.CTL.TOLPIL;
        // The step after a converged one starts from the case's tolerance.
        s.tolerance.start = s.tolerance.asked;
        s.tolerance.start_refinements = 0;
        s.last_fraction = s.TCUR;
        for (std::size_t i = 0; i < std::size(s.U); ++i) s.Ustart[i] += s.dUstep[i];
        assign(s.Ustart, s.U);
        for (std::size_t i = 0; i < std::size(s.y_step); ++i) s.y_case_start[i] += s.y_step[i];
        assign(s.y_case_start, s.y_case);
        // The load that held the prescribed values at this converged state.
        assign(s.r2, s.r2_converged);
        // Increments that sum to the full load up to rounding have reached
        // it: another step would be one of rounding size, beyond the bound
        // of the steps when the increment was the smallest accepted.
        if (s.last_fraction < 1.0 - MODCOM.EPS14 && rounds_to_full_load(s.last_fraction, s.step))
          s.last_fraction = 1.0;
        s.TCUR += s.DTCUR;
        if (s.TCUR > 1.0 && s.last_fraction < 1.0 - MODCOM.EPS14) s.TCUR = 1.0;
        s.outcome = 1;
      } else {
        if (s.tolerance.refinements > s.tolerance.start_refinements) {
          s.tolerance.start = CURCTL.CTL.TOLPIL;
          s.tolerance.start_refinements = s.tolerance.refinements;
        }
        s.DTCUR *= 0.5;
        assign(s.Ustart, s.U);
        assign(s.y_case_start, s.y_case);
        s.outcome = -1;
        // A minimum of 0 or below is none: the halving then ends where the
        // increment no longer moves the load.
        abandon = CURCTL.CTL.FINCMN > s.DTCUR || increment_vanishes(s.last_fraction, s.DTCUR, 1.0);
        if (!abandon) {
          s.TCUR -= s.DTCUR;
          --s.step;
        }
      }
      if (!abandon && s.TCUR <= 1.0 && attempts >= MAX_STEP_ATTEMPTS) abandon = true;
      if (abandon) {
        // A step refused where the group gave out did converge: the end of
        // the case says why it stops short instead (solve_end).
        if (!refused) write_abandon_warning();
        s.TCUR = FRACTION_ABANDONED;
        s.outcome = -1;
      }
      if (r.completed_progress) {
        write_solver_progress(s.combination, s.step, s.last_fraction, s.iteration,
                              Progress::step_end);
      }
    }
  }
  if (r.completed_progress) {
    write_solver_progress(s.combination, s.step, s.TCUR, s.iteration, Progress::final);
  }
  return true;
}

}  // namespace korva
