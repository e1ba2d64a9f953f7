// The state of one solve in three or two dimensions that the end-of-solve sequence
// reads: the arguments of SOLVE, the cap vectors of the last iteration, the
// stepping counters and outcome, the convergence measures, the Newton matrix
// as assembled, the passive force of an embedded cap and the vectors of the
// point-of-definition path.
//
// SOLVE fills it during the load stepping, writes the final progress pair
// and then calls solve_end, which copies the pile warnings, writes the cap
// tables, the status line and the scratch-file records and runs the results
// pass. The analysis-loop cells that select the end-of-solve path (ISTFLP,
// IINCPT, NPOINT, IPOINT, IDOF, the point factors, the target-deflection
// cells) are the run-wide families of common/anctl.h; IMODE, ICASE and
// ICOMB are in CURCTL (common/envtables.h).
//
// Cap vectors hold six components (translations X, Y, Z, rotations about X,
// Y, Z; for forces: three forces, then three moments); matrices are 6 x 6 by
// columns, element (i, j) at 6 (j - 1) + i - 1. A two-dimensional solve
// uses the first three components (the packed form of common/vectors.h: the
// plane triple in places 1 to 3) and a 3 x 3 matrix (ncap below).
#pragma once

#include <cstdint>

#include "common/vectors.h"

#include "solver/stepping.h"

namespace korva {

class Format;
struct GroupModel;

struct SolveState {
  // ---- arguments of SOLVE ----
  int32_t combination = 0;            // 0 a load case, 1 a load combination
  double* load_out = nullptr;         // 6: the applied load handed back (pushover, target)
  double* disp_out = nullptr;         // 6: the cap displacement handed back with it
  double* P = nullptr;                // 6: the load argument; P = fraction x P0 is written here
  const double* pd_loads = nullptr;   // 6: loads prescribed at the point of definition
  double* pd_values = nullptr;        // 6: prescribed values; fraction x entry copy written here
  const double* pd_point = nullptr;   // 3: coordinates of the point of definition
  const int32_t* pd_flags = nullptr;  // 6: per component 0 displacement, 1 load prescribed

  // Entry copies: the full load at the origin and the prescribed values.
  CapVector P0;
  CapVector pd_values0;
  // Point-of-definition loads times TCUR of the last iteration (for the report).
  CapVector pd_loads_step;
  // 1 when the case takes the point-of-definition path (a load case whose
  // prescribed-value flag is set), else 0.
  int32_t pd_path = 0;

  // ---- cap vectors of the last iteration ----
  CapVector U;            // cap displacement (the solution when the stepping converged)
  CapVector Ustart;       // U at the start of the current step (last converged state)
  CapVector P_iter;       // applied load of the last iteration, TCUR x P0 (also in *P)
  CapVector F;            // group force on the cap (plus the passive force), last iteration
  CapVector R;            // out-of-balance force -(P + F)
  CapVector dU;           // increment of the last iteration
  CapVector dUstep;       // sum of the increments since the start of the step
  // The sum of the magnitudes of the piles' forces on the cap at U, from the
  // evaluation that collected the warnings.
  double pile_forces = 0.0;
  // Whether the case loads its piles along their length (distributed loads,
  // soil movement sets or a soil movement profile), and the sum of the
  // magnitudes of the piles' forces on the cap that those loads give with
  // the cap held where the current step starts (its first iteration): what
  // such a case carries where its cap carries no load (stepping.h,
  // CapIterate::along_piles).
  bool loaded_along_piles = false;
  double along_piles = 0.0;
  // Whether the soil moves, by soil movement sets or the profile.
  bool soil_moves = false;

  // ---- stepping ----
  double TCUR = 0.0;           // load fraction of the current step (1.1 after abandonment)
  double DTCUR = 0.0;          // increment of the fraction
  double last_fraction = 0.0;  // last converged fraction (0 when no step converged)
  int32_t step = 0;            // step number
  int32_t iteration = 0;       // number of the last iteration (0 when no step ran)
  // 1 full load reached, -1 stepping abandoned, 0 stepping not run (FINCR above 1).
  int32_t outcome = 0;
  // A step converged to a state where every pile stands beyond the end of
  // its axial curve and was refused (group_holds): the group gave out.
  bool gave_out = false;

  // ---- bounds of the Newton increments (ordinary path) ----
  IncrementGuard guard;

  // ---- convergence measures of the last iteration ----
  CapMeasures measures;
  CapVector correction;  // Newton correction of the last iteration (zero at a step's start)
  CapVector applied;     // the movement the cap took at the last iteration
  // The out-of-balance load of the last iteration that formed one, and the
  // movement the cap took from there (its correction as cut back, or the
  // half of it taken back); valid from the second iteration of a step.
  CapVector R_last;
  CapVector moved_last;
  bool have_R_last = false;
  // Set for the rest of a step once a matrix of it answered the cap's last
  // movement far more stiffly than the piles did: its later matrices are
  // differenced over steps that span the pile tolerance.
  bool differences_resolved = false;
  // The pile tolerance of the steps, refined where an iteration could not
  // improve on a state out of balance (step_converged).
  PileTolerance tolerance;
  // The iterate whose balance a converged step's test read, where the
  // step's last correction then moved the cap on from it, and the
  // out-of-balance the test accepted there (translations, rotations; about
  // the group's centre): of the iteration that converged last (`tested`),
  // and of the last step taken (`taken`), against which the state the
  // solve prints is proven (prove_state_taken).
  struct Tested {
    CapVector U;
    double accepted[2] = {};
    double along_piles = 0.0;  // what the loads along the piles put on them at that step
    bool valid = false;
  };
  Tested tested, taken;

  // Newton matrix as assembled in the last iteration that reached the solve,
  // before the first-iteration symmetrising and limits.
  double Kcopy[36] = {};
  double Kassembled[36] = {};  // K before the movements nothing holds are held
  // The iteration's correction carries piles across level stretches of
  // their curves where the matrix was singular (solver/curve_ends.h): it is
  // taken whole, and the step goes on from there.
  bool carried = false;
  // The cut-back at the ends of the piles' curves held the cap where it
  // stands, at a state that balances its load as it stands: the step has
  // converged there (take_increment).
  bool held_in_balance = false;
  bool held[6] = {};           // the cap movements some iteration showed stiffness in
  bool holdable[6] = {};       // the cap movements some pile's connection or position can hold
  bool holdable_known = false; // holdable is set (once per solve)
  int32_t nfree = 0;           // the movements off the cap's axes that nothing holds
  double free[36] = {};        // their directions, ncap components each (solver/unheld.h)

  // ---- embedded cap ----
  CapVector Fp;            // passive force of the last iteration
  double H[2] = {};        // -Fp2 and -Fp3: passive load along Y and Z, signed as the cap moves
  double position = 0.0;   // vertical coordinate of its line of action

  // ---- point-of-definition path (zero on the other path) ----
  double y[12] = {};       // augmented solution of the last iteration
  double r1[12] = {};      // augmented right-hand side (R of the point-of-definition rules)
  double r2[12] = {};      // augmented resisting vector (OUT of those rules)
  double r2_converged[12] = {};  // r2 of the iteration that closed the last converged step
  double y_step[12] = {};  // sum of y over the step
  double y_case[12] = {};  // sum of y over the case
  double y_case_start[12] = {};  // case sum of y at the start of the step

  // ---- flags ----
  int32_t torsion_only = 0;     // 1 when P0 is a pure torsion about X
  int32_t soil_movement = 0;    // 1 when any pile has a non-zero soil movement
  int32_t stiffness_flag = 0;   // flag passed to the stiffness routines

  // ---- working cells of the Newton iteration ----
  const GroupModel* model = nullptr;  // the group seen by the stepping
  double K[36] = {};      // Newton matrix; inverted in place
  double Kp[36] = {};     // passive term
  double Kr[36] = {};     // reduction-factor term
  double A[144] = {};     // augmented matrix of the point of definition; inverted in place
  double A_built[144] = {};  // A as built, for the debug trace

  // The point the iteration is drawn about, in the drawing's coordinates:
  // the group's centre while the load steps run about it (CentredGroup,
  // common/groupframe.h), zero otherwise. Every cap vector and matrix of the
  // state is about it then, and about the origin again for the end of the
  // solve.
  double drawn_at[3] = {0.0, 0.0, 0.0};
  // ---- two dimensions ----
  // Cap degrees of freedom of the solve: 6, or 3 for SOLVE2D (vertical and
  // horizontal translation, rotation about Z, in the first three places of
  // every cap vector; the Newton matrix 3 x 3 by columns in the first nine).
  int32_t ncap = 6;
  // How far the last iteration of SOLVE2D wrote its debug trace: 0 nothing,
  // 1 its number, 2 the rows of K, 3 the rows of the augmented matrix.
  int32_t trace_stage = 0;

  // Group force evaluation of the results and equivalent-stiffness passes
  // (FVEC when not set).
  void (*force)(CapVector& F, const CapVector& U, int32_t& status) = nullptr;
};

// The end-of-solve sequence of a three-dimensional solve: pile warnings,
// reports, status line, scratch and target records, results pass. `status`
// is the run status.
void solve_end(SolveState& s, int32_t& status);

// The start of a solve with n cap components (6 for SOLVE, 3 for SOLVE2D):
// the arguments (see SOLVE) and their entry copies, the point-of-definition
// path, the first load increment FINCR, the cleared pile error word, the
// solver's opening lines, the saved distributed-load and soil-movement
// profiles, and no step yet.
void start_solve(SolveState& s, int32_t n, int32_t combination, double* load_out, double* disp_out,
                 double* P, const double* pd_loads, double* pd_values, const double* pd_point,
                 const int32_t* pd_flags);

// Runs the load steps of the solve about the group's centre where the
// group stands away from the origin (on the ordinary path, without the
// passive resistance of an embedded cap, whose element stands at the
// origin): the state's loads and movements drawn about the centre for the
// steps and about the origin again after them, whatever their outcome.
bool run_steps_about_centre(SolveState& s, bool (*steps)(SolveState&, int32_t&), int32_t& status);
// A cap vector (movement true: a displacement, else a load) or a matrix of
// the iteration drawn about s.drawn_at, as at the origin.
void at_origin(const SolveState& s, const double* v, double* out, bool movement);
void matrix_at_origin(const SolveState& s, const double* K, double* out);
// The debug trace's cap vectors of an iteration on the ordinary path (the
// increment, the out-of-balance load, the step's sum, the displacement, the
// load and the piles' force), at the origin, each in the format fmt.
void write_trace_vectors(const SolveState& s, const Format& fmt);
// The sum of the magnitudes of the piles' forces on the cap from the group
// force just evaluated (pile_forces), and at a step's first iteration what
// the loads along the piles put on them (along_piles).
void record_pile_forces(SolveState& s);

// The applied load of the current fraction TCUR for the s.ncap cap
// components: P_iter = TCUR x P0, handed back in s.P, and on the
// point-of-definition path the prescribed loads and values of the fraction.
void load_of_fraction(SolveState& s);

// Applies the Newton increment dU to U and to the step sum; `augmented`
// when the increment came from the augmented system of the point of
// definition, whose solution y (ncap increments, then ncap loads) is summed
// over the step (the loads are taken as they are) and over the case. An
// increment that would throw a pile past the end of its axial or torsional
// curve is first cut back to that end (solver/curve_ends.h), the increments
// of y with it; false when it was, or when the increment carries piles
// across level stretches (`carried`), so that the step goes on from there.
// Where the cut-back holds the cap where it stands (what is left of the
// increment within `floor`) at a state that balances its load as it stands,
// it sets s.held_in_balance: the step has converged there.
bool take_increment(SolveState& s, bool augmented, double floor);

// Whether the iterate balances the load as it stands: its out-of-balance
// force and moment within what the balance test of the step accepts
// (balance_allowance), on the ordinary path and without soil movement
// (where the out-of-balance load also holds prescribed reactions or the
// movement's ramp, it is never taken as balanced here).
bool balanced_as_it_stands(const SolveState& s);

// A pile whose lateral analysis did not close (pile error word 1) at the
// state the last correction reached tells of that trial state, not of what
// the group carries: from the step's second iteration on, on the ordinary
// path, half of that correction is taken back (at most MAX_TAKEN_BACK times
// a step) and the iteration goes on from there. False where the step fails
// instead.
bool take_back_failed_trial(SolveState& s);

// Keeps the out-of-balance load R of this iteration for the next one's
// measure of how far the cap still stands off balance (step_converged).
void keep_out_of_balance(SolveState& s);

// Halves the increment that overshot (the guard's halve_increment) and
// records the half taken back as the movement since the kept load.
void halve_taken_increment(SolveState& s);

// Whether the step has converged at this iteration (cap_converged of the
// stepping), read before the increment is applied: the iterate U, its
// out-of-balance load R, applied load P_iter and pile force F (with the
// passive resistance Fp of an embedded cap), the matrix as assembled Kcopy
// and the whole Newton correction (dU before the guard, when `guarded`,
// took its share), against the correction of the iteration before; that
// correction is then kept for the next. `balance` false tests the
// correction alone; `floor` is the solver's floor of a correction. An
// iteration that can no longer improve on a state out of balance beyond
// rounding solves the piles ten times finer from the next iteration on (at
// most PILE_REFINEMENTS times a step), and then marks the step unresolved.
bool step_converged(SolveState& s, bool guarded, bool balance, double floor);

// Whether the group holds the state a step converged to: not where every
// pile stands beyond the end of its axial curve (solver/curve_ends.h).
// There the piles carry nothing more along their axes, and the state
// balances the load only by their bending, however far the cap has gone:
// the load exceeds what the group carries, and no step is accepted there.
// Where a state with the same pile forces has a pile on its curve (the
// curves level beyond their ends, the cap moved along parallel piles'
// axes: group_reaches), the step is taken there: U and the step's sum move
// to it.
bool group_holds(SolveState& s);

// Whether the iterate of a step has gone where the group gives out while
// the iteration goes on: every pile beyond the end of its axial curve, and
// no state with the same pile forces has a pile on its curve
// (group_reaches). No state there carries the load along the piles
// (group_holds refuses every one), and the Newton matrix holds no
// stiffness along them but rounding, whose corrections throw the cap out
// of all range, or turn a symmetric group until some piles come back onto
// their curves: the step fails at once. Not
// on the path of a point of definition, nor at the points of a stiffness
// or flexibility column or a loaded-state or target point.
bool group_given_out(const SolveState& s);

// The state a solve prints is the last step's iterate moved on by the
// correction its last iteration solved, which no test read. Where that
// state, its piles solved as the results pass solves them, leaves more out
// of balance than the step's test accepted at the iterate, the iterate the
// test read is the step's state (U). Once a solve, after its load steps,
// on the ordinary path of a case, combination, pushover step or target
// trial (an estimation point prints its own records).
void prove_state_taken(SolveState& s);

}  // namespace korva
