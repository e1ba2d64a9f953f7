// The load-stepping driver with a cap of three degrees of freedom (the form
// of a two-dimensional solver), and the matrix and measure rules it shares
// with the solvers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/anctl.h"
#include "common/envtables.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/groupframe.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/unitnumbers.h"
#include "solver/solve_state.h"
#include "solver/stepping.h"
#include "testutil.h"

namespace korva {
namespace {

// A solver of three cap components whose "solution" moves U(1) by the
// change of the load fraction; it fails the first attempt at the fraction
// `fail_at`, and with `piles_fail` every force call sets the pile error word.
struct State3 {
  int32_t combination = 0, step = 0, iteration = 0, outcome = 0, soil_movement = 0;
  double TCUR = 0.0, DTCUR = 0.0, last_fraction = 0.0;
  double U[3] = {}, Ustart[3] = {}, dU[3] = {}, dUstep[3] = {};
  double y_step[6] = {}, y_case[6] = {}, y_case_start[6] = {};
  double r2[6] = {}, r2_converged[6] = {};
  CapMeasures measures;
  bool gave_out = false;
  PileTolerance tolerance;

  double fail_at = -1.0;
  bool piles_fail = false;
  int force_calls = 0;
  std::vector<double> fractions;  // TCUR of every step attempt
  std::vector<int> steps;         // its step number
};

void prepare(State3& s) {
  if (s.iteration == 1) {
    s.fractions.push_back(s.TCUR);
    s.steps.push_back(s.step);
  }
}
void collect(State3& s, int32_t&) {
  ++s.force_calls;
  if (s.piles_fail) RUNCTL.IPILER = 5;
}
IterationEnd solve(State3& s, int32_t&) {
  if (s.TCUR == s.fail_at) {
    s.fail_at = -1.0;
    return IterationEnd::exhausted;
  }
  s.dU[0] = s.iteration == 1 ? s.TCUR - s.last_fraction : 0.0;
  for (int i = 0; i < 3; ++i) {
    s.U[i] += s.dU[i];
    s.dUstep[i] += s.dU[i];
  }
  s.measures = measure_increment(s.dU, s.dUstep, 3);
  return iteration_verdict(s.iteration, s.soil_movement, s.measures.IncDsp == 0.0);
}
void trace(const State3&, IterationEnd) {}

constexpr NewtonIteration<State3> STEPS3{prepare, collect, solve, trace, false};

class Stepping : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_input_tables();
    reset_run_control();
    reset_envelope_tables();
    reset_analysis_state();
    FILNAM.NAME[13] = dir.file("progress");
    FILNAM.NAME[18] = dir.file("stop");
    FILNAM.NAME[21] = dir.file("pilewarn");
    ASSERT_EQ(open_unit(unit::RUNTIME, dir.file("runtime")), 0);
    ASSERT_EQ(open_unit(unit::RESULTS, dir.file("results")), 0);
    CURCTL.ICASE = 1;
    LCASE.NLCASE = 1;
    CURCTL.CTL.FINCMN = 0.1;
    CURCTL.CTL.MAXITC = 10;
  }
  void TearDown() override { close_all_units(); }

  bool run(State3& s, double fincr) {
    CURCTL.CTL.FINCR = fincr;
    s.TCUR = s.DTCUR = fincr;
    return run_load_steps(s, STEPS3, status);
  }

  test::TempDir dir;
  int32_t status = 0;
};

TEST_F(Stepping, FailedStepIsRetriedWithHalfTheIncrementOnThreeComponents) {
  // FINCR 0.5, FINCMN 0.1, the first step fails: 0.5 (failed), then 0.25,
  // 0.5, 0.75, 1.0 with the halved increment, the step number kept by the
  // retry; U(1) sums the converged fractions' changes to the full load.
  State3 s;
  s.fail_at = 0.5;
  ASSERT_TRUE(run(s, 0.5));
  EXPECT_EQ(s.fractions, (std::vector<double>{0.5, 0.25, 0.5, 0.75, 1.0}));
  EXPECT_EQ(s.steps, (std::vector<int>{1, 1, 2, 3, 4}));
  EXPECT_EQ(s.outcome, 1);
  EXPECT_EQ(s.last_fraction, 1.0);
  EXPECT_DOUBLE_EQ(s.U[0], 1.0);
  EXPECT_EQ(s.U[1], 0.0);
  EXPECT_EQ(s.U[2], 0.0);
}

TEST_F(Stepping, PileFailureFailsTheStepAndAbandonsBelowTheSmallestIncrement) {
  // Every force call sets the pile error word 5: 1.0 fails, the halved
  // increment 0.5 is at least FINCMN 0.1 (retry at 0.5), and so on until
  // the halved increment falls below it: after attempts at 1.0, 0.5, 0.25
  // and 0.125 the increment 0.0625 ends the stepping.
  State3 s;
  s.piles_fail = true;
  ASSERT_TRUE(run(s, 1.0));
  EXPECT_EQ(s.fractions, (std::vector<double>{1.0, 0.5, 0.25, 0.125}));
  EXPECT_EQ(s.force_calls, 4);  // the rest of a failed iteration is skipped
  EXPECT_EQ(s.outcome, -1);
  EXPECT_EQ(s.TCUR, double(1.1f));
  EXPECT_EQ(s.last_fraction, 0.0);
  // The iteration counts as the one after the limit.
  EXPECT_EQ(s.iteration, CURCTL.CTL.MAXITC + 1);
  const std::string runtime = (close_all_units(), test::read_file(dir.file("runtime")));
  EXPECT_NE(runtime.find("** WARNING **  P-Y CURVES DO NOT EXTEND LENGTH OF PILE(S)"),
            std::string::npos);
}

// A minimum of 0 or below is none, and a tiny minimum is reached only
// after the increment no longer moves the load: either way the halving of a
// step that keeps failing ends once the increment falls below 1E-12 of the
// full load. From 1.0 that is after the attempt at 2^-39 (1.8E-12): its half,
// 2^-40 (9.1E-13), ends the stepping, 40 attempts in all.
TEST_F(Stepping, WithoutAMinimumTheHalvingEndsWhereTheIncrementNoLongerMovesTheLoad) {
  for (double fincmn : {0.0, -1.0e30, 1.0e-300}) {
    SCOPED_TRACE(fincmn);
    CURCTL.CTL.FINCMN = fincmn;
    State3 s;
    s.piles_fail = true;
    ASSERT_TRUE(run(s, 1.0));
    ASSERT_EQ(s.fractions.size(), 40u);
    EXPECT_EQ(s.fractions.back(), std::ldexp(1.0, -39));
    EXPECT_EQ(s.outcome, -1);
    EXPECT_EQ(s.TCUR, double(1.1f));
    EXPECT_EQ(s.last_fraction, 0.0);
  }
}

// 10000 increments of 0.0001 sum to 0.9999999999999062 (rounding), 9.4E-14
// short of the full load: that is the full load, reached in 10000 steps, the
// most a solve takes, with no step of rounding size after them.
TEST_F(Stepping, IncrementsThatSumToTheFullLoadUpToRoundingReachIt) {
  CURCTL.CTL.FINCMN = 0.00001;
  State3 s;
  ASSERT_TRUE(run(s, 0.0001));
  EXPECT_EQ(s.fractions.size(), 10000u);
  EXPECT_EQ(s.step, 10000);
  EXPECT_EQ(s.outcome, 1);
  EXPECT_EQ(s.last_fraction, 1.0);
  // A shortfall beyond rounding is a step of its own: 0.3, 0.6, 0.9, 1.0.
  State3 t;
  ASSERT_TRUE(run(t, 0.3));
  ASSERT_EQ(t.fractions.size(), 4u);
  EXPECT_EQ(t.fractions.back(), 1.0);
  EXPECT_EQ(t.last_fraction, 1.0);
}

TEST(SteppingRules, LimitCouplingOfAThreeByThreeMatrix) {
  // Rows in turn: row 1 bounds |K12|, |K13| by 0.5 |K11| = 2, so K12 = 3
  // becomes 2 and K13 = -5 becomes -2 (mirrors too); row 2 bounds by
  // 0.5 |K22| = 1: K21 = 2 becomes 1, K23 = 0.5 stays; row 3 bounds by
  // 0.5 |-8| = 4: nothing above it. Diagonal unchanged.
  double a[9] = {4, 3, -5,    // column 1
                 3, 2, 0.5,   // column 2
                 -5, 0.5, -8};  // column 3
  limit_coupling(ColMatrix{a, 3}, 3);
  const double expected[9] = {4, 1, -2, 1, 2, 0.5, -2, 0.5, -8};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(a[i], expected[i]) << i;
}

TEST(SteppingRules, SymmetriseTakesTheMeanOfEachPair) {
  double a[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};  // K(2,1) = 2, K(1,2) = 4, ...
  symmetrise(ColMatrix{a, 3}, 3);
  const double expected[9] = {1, 3, 5, 3, 5, 7, 5, 7, 9};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(a[i], expected[i]) << i;
}

TEST(SteppingRules, MeasuresOfTwoAndThreeDimensionalIncrements) {
  // Three components: translations (3, 4) have norm 5, the rotation -2;
  // step sum (6, 8, 4): norms 10 and 4, so Err = 0.5 for both.
  const double dU3[3] = {3, 4, -2}, sum3[3] = {6, 8, 4};
  const CapMeasures m3 = measure_increment(dU3, sum3, 3);
  EXPECT_EQ(m3.IncDsp, 5.0);
  EXPECT_EQ(m3.IncRot, 2.0);
  EXPECT_EQ(m3.ErrDsp, 0.5);
  EXPECT_EQ(m3.ErrRot, 0.5);
  EXPECT_EQ(m3.MaxDsp, 4.0);
  EXPECT_EQ(m3.MaxRot, 2.0);
  // Six components with a zero step sum: Err falls back to Inc.
  const double dU6[6] = {0, 3, -4, 0, 0, 1}, sum6[6] = {};
  const CapMeasures m6 = measure_increment(dU6, sum6, 6);
  EXPECT_EQ(m6.ErrDsp, 5.0);
  EXPECT_EQ(m6.ErrRot, 1.0);
  EXPECT_EQ(m6.MaxDsp, 4.0);
}

// ---- bounded Newton increments ----

// The increment of the solver's matrix against the out-of-balance load Q,
// on two components with Q = -R (the sense of the three-dimensional solver:
// its matrix is the derivative of the pile force on the cap, its increment
// dU = Kinv R).
TEST(IncrementGuard, ProperIncrementsAreKeptOthersTakeTheLastProperInverse) {
  const double R[2] = {-10.0, 4.0};
  const double Q[2] = {10.0, -4.0};
  // A proper matrix: -diag(1/2, 1/4) inverted is diag(-2, -4), giving
  // dU = (20, -16) with Q.dU = 200 + 64 = 264 > 0.
  const double Kproper[4] = {-2.0, 0.0, 0.0, -4.0};
  // A matrix of the wrong sign in its first direction: dU = (-20, -16),
  // Q.dU = -200 + 64 < 0.
  const double Kwrong[4] = {2.0, 0.0, 0.0, -4.0};

  IncrementGuard g;
  double dU[2];
  // A singular matrix before any proper one: no increment to be had.
  EXPECT_FALSE(guard_increment(g, false, Kproper, R, Q, dU, 2));
  EXPECT_FALSE(g.have_good);

  dU[0] = 20.0;
  dU[1] = -16.0;
  ASSERT_TRUE(guard_increment(g, true, Kproper, R, Q, dU, 2));
  EXPECT_TRUE(g.have_good);
  EXPECT_DOUBLE_EQ(dU[0], 20.0);
  EXPECT_DOUBLE_EQ(dU[1], -16.0);
  EXPECT_DOUBLE_EQ(g.work, 264.0);

  struct Row {
    const char* what;
    bool solved;
    double dU0, dU1;  // the solver's own increment
  };
  const Row rows[] = {
      {"increment against the load", true, -20.0, -16.0},
      {"singular matrix", false, 0.0, 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    dU[0] = row.dU0;
    dU[1] = row.dU1;
    ASSERT_TRUE(guard_increment(g, row.solved, Kwrong, R, Q, dU, 2));
    // The last proper inverse: (-2 x -10, -4 x 4) = (20, -16).
    EXPECT_DOUBLE_EQ(dU[0], 20.0);
    EXPECT_DOUBLE_EQ(dU[1], -16.0);
    EXPECT_DOUBLE_EQ(g.Kinv_good[0], -2.0);  // kept, not replaced by the wrong one
  }
}

// An increment that ends past equilibrium along its line is halved when the
// load at its end works against it by more than the load at its start
// worked for it; the later increments of the step take the halved share,
// which doubles again after an increment that fell well short.
TEST(IncrementGuard, OvershootHalvesTheIncrementAndTheShareOfTheStep) {
  IncrementGuard g;
  start_step(g);
  g.work = 10.0;  // Q0.dU at the start of the increment dU = (1, 0)
  double dU[2] = {1.0, 0.0};
  struct Row {
    double q;        // Q1 along dU at its end
    bool overshoot;  // halved
  };
  const Row rows[] = {{-10.5, true}, {-9.5, false}, {0.0, false}, {4.0, false}};
  for (const Row& row : rows) {
    const double Q1[2] = {row.q, 123.0};  // the other component does no work on dU
    EXPECT_EQ(increment_overshoots(g, Q1, dU, 2), row.overshoot) << row.q;
  }

  double U[2] = {5.0, 1.0}, dUstep[2] = {3.0, 0.5};
  g.factor = 1.0;
  halve_increment(g, U, dUstep, dU, 2);
  EXPECT_DOUBLE_EQ(dU[0], 0.5);
  EXPECT_DOUBLE_EQ(U[0], 4.5);
  EXPECT_DOUBLE_EQ(dUstep[0], 2.5);
  EXPECT_DOUBLE_EQ(U[1], 1.0);
  EXPECT_DOUBLE_EQ(g.work, 5.0);
  EXPECT_DOUBLE_EQ(g.factor, 0.5);
  EXPECT_EQ(g.halvings, 1);

  // The next proper increment of the step is applied at half its length:
  // dU = Kinv R = (2, 0), half of it (1, 0), work 10 x 1.
  const double R[2] = {-10.0, 0.0}, Q[2] = {10.0, 0.0};
  const double Kinv[4] = {-0.2, 0.0, 0.0, -1.0};
  double next[2] = {2.0, 0.0};
  ASSERT_TRUE(guard_increment(g, true, Kinv, R, Q, next, 2));
  EXPECT_DOUBLE_EQ(next[0], 1.0);
  EXPECT_DOUBLE_EQ(g.work, 10.0);
  // It ended with the load still doing 6 of those 10 on it (more than half
  // undone): the share doubles back to the whole increment.
  const double Q1[2] = {6.0, 0.0};
  EXPECT_FALSE(increment_overshoots(g, Q1, next, 2));
  EXPECT_DOUBLE_EQ(g.factor, 1.0);

  // A new step starts with the whole increment and no work to compare.
  g.factor = 0.25;
  start_step(g);
  EXPECT_DOUBLE_EQ(g.factor, 1.0);
  EXPECT_EQ(g.halvings, 0);
  const double far[2] = {-1.0e9, 0.0};
  EXPECT_FALSE(increment_overshoots(g, far, next, 2));
}

// The halvings of one step are bounded.
TEST(IncrementGuard, HalvingsOfAStepAreBounded) {
  IncrementGuard g;
  start_step(g);
  double U[1] = {1.0}, dUstep[1] = {1.0}, dU[1] = {1.0};
  const double Q1[1] = {-1.0e30};
  int halved = 0;
  g.work = 1.0;
  while (increment_overshoots(g, Q1, dU, 1) && halved < 1000) {
    halve_increment(g, U, dUstep, dU, 1);
    g.work = 1.0;
    ++halved;
  }
  EXPECT_EQ(halved, MAX_HALVINGS);
}

}  // namespace
}  // namespace korva

namespace korva {
namespace {

// The iterate of a plane cap whose vectors and matrix the caller holds.
CapIterate plane_iterate(const double* R, const double* P, const double* F, const double* K,
                         const double* dU, const double* U, bool soil_moves) {
  CapIterate at;
  at.n = 3;
  at.R = R;
  at.P = P;
  at.F = F;
  at.K = K;
  at.dU = dU;
  at.U = U;
  at.floor = 1.0e-10;
  at.soil_moves = soil_moves;
  return at;
}

// The test that ends a step, on a plane cap (vertical and horizontal
// translation, rotation) at the origin without piles (rotation length 1),
// a horizontal stiffness of 1000 and a cap tolerance of 1E-5 or 1E-3 with a
// pile tolerance of 1E-5.
TEST(CapConvergence, BalancedAndSettledWithinWhatThePilesResolve) {
  struct Case {
    const char* what;
    double tolcap, P, F, K, dU, U, previous;
    bool converged;
    double passive = 0.0;     // an embedded cap's passive resistance, where given
    bool soil_moves = false;  // the soil moves: the cap carries K U as well
    // The movements the cap took at this iteration and the one before,
    // where given.
    double moved = -1.0, moved_before = -1.0;
  };
  const Case cases[] = {
      // Out of balance by 0.05 of 100 (5E-4), corrected by 5E-5 of 0.1 (5E-4).
      {"balanced and settled within 1E-3", 1.0e-3, 100.0, 99.95, 1000.0, 5.0e-5, 0.1, 1.0e-3, true},
      {"the same asks more of 1E-5", 1.0e-5, 100.0, 99.95, 1000.0, 5.0e-5, 0.1, 1.0e-3, false},
      // Piles at their capacity carry 95 of 100: a matrix stiff from
      // rounding gives a tiny correction of a cap that ran far; it is no
      // solution, whatever its movement.
      {"past capacity", 1.0e-3, 100.0, 95.0, 1.0e9, 5.0e-9, 10.0, 4.0e-9, false},
      // Cycling between two states 3E-6 apart, out of balance by the
      // force of that movement: within what piles solved to 1E-5 resolve.
      {"cycling within the pile tolerance", 1.0e-5, 100.0, 100.003, 1000.0, -3.0e-6, 0.1, 3.0e-6, true},
      {"creeping the same way", 1.0e-5, 100.0, 100.003, 1000.0, -3.0e-6, 0.1, -3.0e-6, false},
      {"cycling wider than the pile tolerance", 1.0e-5, 100.0, 100.03, 1000.0, -3.0e-5, 0.1, 3.0e-5, false},
      // A free pile that the soil moves by 0.25 carries no load at its
      // head: out of balance by 0.002 against the 2.5E5 that holding it
      // still would take (1E6 x 0.25), corrected by 2E-9 of 0.25.
      {"a free pile in moving soil", 1.0e-5, 0.0, -0.002, 1.0e6, 2.0e-9, 0.25, 2.0e-9, true, 0.0, true},
      {"the same judged by its head force alone", 1.0e-5, 0.0, -0.002, 1.0e6, 2.0e-9, 0.25, 2.0e-9, false},
      // An unloaded embedded cap whose pile the soil drags: the face takes
      // 5000 and the piles' force less it is 0.01.
      {"a cap whose face takes what the piles carry", 1.0e-5, 0.0, 0.01, 1.0e6, 1.0e-8, 0.25, 1.0e-8, true,
       5000.0},
      {"the same judged by the force less the face's", 1.0e-5, 0.0, 0.01, 1.0e6, 1.0e-8, 0.25, 1.0e-8, false},
      // The cap has stopped: it moved 1E-9 and 2E-9 (far below the pile
      // tolerance of 1E-5) while the correction stays 4E-6; out of balance
      // by 0.004 of 100, less than the 0.01 a movement of 1E-5 brings
      // (1000 x 1E-5; the secant 100 / 0.1 gives the same).
      {"stopped within the pile tolerance's load", 1.0e-5, 100.0, 99.996, 1000.0, 4.0e-6, 0.1, 4.0e-6, true,
       0.0, false, 1.0e-9, 2.0e-9},
      {"stopped out of balance by more", 1.0e-5, 100.0, 99.98, 1000.0, 2.0e-5, 0.1, 2.0e-5, false,
       0.0, false, 1.0e-9, 2.0e-9},
      {"still moving", 1.0e-5, 100.0, 99.996, 1000.0, 4.0e-6, 0.1, 4.0e-6, false, 0.0, false, 4.0e-6, 4.0e-6},
      // Stopped only now, after a movement of 1E-6: the whole correction
      // of 4E-6 is within the pile tolerance, one of 4E-5 is not.
      {"stopped now, correction within the pile tolerance", 1.0e-5, 100.0, 99.996, 1000.0, 4.0e-6, 0.1,
       4.0e-6, true, 0.0, false, 1.0e-9, 1.0e-6},
      {"stopped now, correction beyond it", 1.0e-5, 100.0, 99.996, 1000.0, 4.0e-5, 0.1, 4.0e-5, false, 0.0,
       false, 1.0e-9, 1.0e-6},
      // Past capacity the matrix is stiff from rounding and the cap stops:
      // 1E9 x 1E-5 would pass the 5 out of balance, the secant 100 / 10
      // times 1E-5 does not.
      {"stopped past capacity", 1.0e-3, 100.0, 95.0, 1.0e9, 5.0e-9, 10.0, 4.0e-9, false, 0.0, false, 1.0e-9,
       1.0e-9},
  };
  reset_run_control();
  RUNCTL.NPILE = 0;
  CURCTL.CTL.TOLPIL = 1.0e-5;
  CURCTL.CTL.IALTOL = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CURCTL.CTL.TOLCAP = c.tolcap;
    const double P[3] = {0.0, c.P, 0.0}, F[3] = {0.0, c.F, 0.0}, R[3] = {0.0, c.P - c.F, 0.0};
    const double K[9] = {1000.0, 0.0, 0.0, 0.0, c.K, 0.0, 0.0, 0.0, 1.0e5};
    const double dU[3] = {0.0, c.dU, 0.0}, U[3] = {0.0, c.U, 0.0}, previous[3] = {0.0, c.previous, 0.0};
    const double passive[3] = {0.0, c.passive, 0.0};
    CapIterate at = plane_iterate(R, P, F, K, dU, U, c.soil_moves);
    at.previous = previous;
    if (c.passive != 0.0) at.passive = passive;
    const double moved[3] = {0.0, c.moved, 0.0}, moved_before[3] = {0.0, c.moved_before, 0.0};
    if (c.moved >= 0.0) {
      at.applied = moved;
      at.applied_previous = moved_before;
    }
    EXPECT_EQ(cap_converged(at), c.converged);
  }
  reset_run_control();
}


// The group's size is measured about its centre, so it does not grow with
// the group's distance from the origin: a 2 x 2 group at 1.5 spacing, its
// heads at the origin's level, is 0.75 sqrt(2) across from its centre
// wherever it is drawn.
TEST(GroupFrame, TheSizeDoesNotGrowWithTheDistanceFromTheOrigin) {
  const test::RunTables tables;
  const double offsets[][2] = {{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0e3}, {1.0e5, 0.0}, {7.0e4, 7.0e4}};
  for (const auto& o : offsets) {
    SCOPED_TRACE(testing::Message() << "moved " << o[0] << " along Y and " << o[1] << " along Z");
    RUNCTL.NPILE = 4;
    const double heads[4][2] = {{-0.75, -0.75}, {-0.75, 0.75}, {0.75, -0.75}, {0.75, 0.75}};
    for (int p = 1; p <= 4; ++p) {
      PILTAB.XHEAD(p) = 0.0;
      PILTAB.YHEAD(p) = heads[p - 1][0] + o[0];
      PILTAB.ZHEAD(p) = heads[p - 1][1] + o[1];
    }
    const GroupFrame g = group_frame();
    EXPECT_NEAR(g.size, 0.75 * std::sqrt(2.0), 1.0e-9);
    EXPECT_NEAR(g.centre[1], o[0], 1.0e-9);
    EXPECT_NEAR(g.centre[2], o[1], 1.0e-9);
  }
}

// A group drawn away from the origin is iterated with its heads drawn from
// a point near its centre: the 2 x 2 group at 1.5 spacing (size 0.75
// sqrt(2)) moved by whole metres stands, while it is iterated, exactly
// where the centred group stands, so that both compute the same numbers;
// within half its size of the origin it is left where it is; afterwards
// its heads are those read, to the last bit.
TEST(GroupFrame, AGroupFarFromTheOriginIsIteratedAboutItsCentre) {
  const test::RunTables tables;
  struct Row {
    double y, z;  // the offset of the group
    bool moved;   // whether it is iterated about its centre
  };
  const Row rows[] = {{0.0, 0.0, false}, {0.5, 0.0, false}, {1.0, 0.0, true}, {100.0, 0.0, true},
                      {0.0, 1.0e3, true}, {1.0e5, 7.0e4, true}};
  const double heads[4][2] = {{-0.75, -0.75}, {-0.75, 0.75}, {0.75, -0.75}, {0.75, 0.75}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "moved " << r.y << " along Y and " << r.z << " along Z");
    RUNCTL.NPILE = 4;
    for (int p = 1; p <= 4; ++p) {
      PILTAB.XHEAD(p) = 0.0;
      PILTAB.YHEAD(p) = PILTAB.YOFF(p) = heads[p - 1][0] + r.y;
      PILTAB.ZHEAD(p) = heads[p - 1][1] + r.z;
    }
    {
      const CentredGroup centred(true);
      EXPECT_EQ(centred.moved(), r.moved);
      for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(PILTAB.YHEAD(p), r.moved ? heads[p - 1][0] : heads[p - 1][0] + r.y);
        EXPECT_EQ(PILTAB.ZHEAD(p), r.moved ? heads[p - 1][1] : heads[p - 1][1] + r.z);
        EXPECT_EQ(PILTAB.YOFF(p), PILTAB.YHEAD(p));
      }
      if (r.moved) {
        EXPECT_EQ(centred.at()[1], r.y);
        EXPECT_EQ(centred.at()[2], r.z);
      }
    }
    for (int p = 1; p <= 4; ++p) {
      EXPECT_EQ(PILTAB.YHEAD(p), heads[p - 1][0] + r.y);
      EXPECT_EQ(PILTAB.ZHEAD(p), heads[p - 1][1] + r.z);
      EXPECT_EQ(PILTAB.YOFF(p), heads[p - 1][0] + r.y);
    }
    // A solve that does not want it moves nothing.
    const CentredGroup unwanted(false);
    EXPECT_FALSE(unwanted.moved());
  }
}

// The convergence test of a plane cap measured at the group: two piles at
// Y = d - 1.5 and d + 1.5 (size 1.5) under 500 down and 100 along Y at the
// group, cap tolerance 1E-3, settled, out of balance by a moment about the
// group of 0.5 or 1.0: within or beyond 1E-3 of the force carried (the
// load's, sqrt(500^2 + 100^2) = 509.9) over the group's size, 0.765. The same
// state drawn with its origin d away (movements at the origin: X + theta d;
// moments about it: M - d FX; the matrix by the same change of variables)
// gets the centred state's verdict and measures, however far d is.
TEST(GroupFrame, AGroupDrawnAwayFromTheOriginConvergesAsAboutIt) {
  const test::RunTables tables;
  CURCTL.CTL.TOLPIL = 1.0e-5;
  CURCTL.CTL.TOLCAP = 1.0e-3;
  CURCTL.CTL.IALTOL = 0;
  struct Case {
    double moment;  // out of balance about the group
    bool converged;
  };
  const Case cases[] = {{0.5, true}, {1.0, false}};
  for (const double d : {0.0, 1.0, 100.0, 1.0e3, 1.0e5}) {
    RUNCTL.NPILE = 2;
    for (int p = 1; p <= 2; ++p) {
      PILTAB.XHEAD(p) = 0.0;
      PILTAB.YHEAD(p) = d + (p == 1 ? -1.5 : 1.5);
      PILTAB.ZHEAD(p) = 0.0;
    }
    const auto movement = [d](const double* u, double* o) {
      o[0] = u[0] + u[2] * d;
      o[1] = u[1];
      o[2] = u[2];
    };
    const auto load = [d](const double* f, double* o) {
      o[0] = f[0];
      o[1] = f[1];
      o[2] = f[2] - d * f[0];
    };
    // K at the origin = A^T Kc A, A the centre's movement per origin movement.
    const double Kc[9] = {1000.0, 0.0, 0.0, 0.0, 1000.0, 0.0, 0.0, 0.0, 1.0e5};
    const double A[3][3] = {{1.0, 0.0, -d}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    double K[9] = {};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
          for (int l = 0; l < 3; ++l) K[3 * j + i] += A[k][i] * Kc[3 * l + k] * A[l][j];
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "d " << d << ", moment " << c.moment);
      const double Pc[3] = {500.0, 100.0, 0.0}, Rc[3] = {0.0, 0.0, c.moment};
      const double Fc[3] = {Pc[0] - Rc[0], Pc[1] - Rc[1], Pc[2] - Rc[2]};
      const double dUc[3] = {0.0, 5.0e-5, 5.0e-7}, Uc[3] = {0.0, 0.1, 1.0e-3};
      double P[3], F[3], R[3], dU[3], U[3];
      load(Pc, P);
      load(Fc, F);
      load(Rc, R);
      movement(dUc, dU);
      movement(Uc, U);
      EXPECT_EQ(cap_converged(plane_iterate(R, P, F, K, dU, U, false)), c.converged);
      const CapMeasures m = measure_increment(dU, U, 3);
      EXPECT_NEAR(m.IncDsp, 5.0e-5, 1.0e-12);
      EXPECT_NEAR(m.ErrDsp, 5.0e-4, 1.0e-9);
      EXPECT_NEAR(m.ErrRot, 5.0e-4, 1.0e-9);
    }
  }
}

// The last movement of the cap and what it did to the out-of-balance load
// measure how far the cap still stands off balance, whatever the matrix:
// plane cap at the origin without piles, horizontal movement 0.1 under 100,
// cap tolerance 1E-3 (so 1E-4 of movement and 0.1 of load), pile tolerance
// 1E-5. The Newton correction of every row is 5E-6, within the tolerance.
TEST(CapConvergence, TheLastMovementMeasuresTheDistanceToBalance) {
  struct Case {
    const char* what;
    double R_before, R;  // out-of-balance load before the movement and after it
    double moved;        // the movement between the two
    double K;            // the matrix of this iteration
    bool converged;
    bool soil_moves = false;
  };
  const Case cases[] = {
      // The movement took half the out-of-balance load away: as far again
      // to go, 2E-4 (beyond 1E-4) or 5E-5 (within it).
      {"closing in slowly, far off", 0.2, 0.1, 2.0e-4, 1000.0, false},
      {"closing in slowly, near", 0.2, 0.1, 5.0e-5, 1000.0, true},
      // 0.99 of it gone: 1/99 of 2E-4 to go.
      {"closing in fast", 10.0, 0.1, 2.0e-4, 1000.0, true},
      // Past balance, the load turned back at half its size: the balance
      // lies a third of the movement behind, 2E-4 of 6E-4, or 2E-5 of 6E-5.
      {"past balance, far", 0.2, -0.1, 6.0e-4, 1000.0, false},
      {"past balance, near", 0.2, -0.1, 6.0e-5, 1000.0, true},
      // The load did not shrink: no estimate; nor over a movement within
      // the pile tolerance, which reads the piles' rounding; nor in moving
      // soil, where the load follows the movement's ramp too.
      {"load that did not shrink", 0.05, 0.1, 2.0e-4, 1000.0, true},
      {"movement within the pile tolerance", 0.2, 0.1, 5.0e-6, 1000.0, true},
      {"moving soil", 0.2, 0.1, 2.0e-4, 1000.0, true, true},
      // A matrix of 1E6 answers the movement of 2E-4 with 200 where the
      // piles gave 9.9: differenced across a jump, its correction says
      // nothing. 1E5 answers it with 20, within ten times the piles'.
      {"matrix far stiffer than the piles' answer", 10.0, 0.1, 2.0e-4, 1.0e6, false},
      {"matrix within ten times it", 10.0, 0.1, 2.0e-4, 1.0e5, true},
  };
  reset_run_control();
  RUNCTL.NPILE = 0;
  CURCTL.CTL.TOLPIL = 1.0e-5;
  CURCTL.CTL.IALTOL = 0;
  CURCTL.CTL.TOLCAP = 1.0e-3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double P[3] = {0.0, 100.0, 0.0}, F[3] = {0.0, 100.0 - c.R, 0.0}, R[3] = {0.0, c.R, 0.0};
    const double R_before[3] = {0.0, c.R_before, 0.0};
    const double K[9] = {1000.0, 0.0, 0.0, 0.0, c.K, 0.0, 0.0, 0.0, 1.0e5};
    const double dU[3] = {0.0, 5.0e-6, 0.0}, U[3] = {0.0, 0.1, 0.0};
    const double moved[3] = {0.0, c.moved, 0.0};
    CapIterate at = plane_iterate(R, P, F, K, dU, U, c.soil_moves);
    at.R_previous = R_before;
    at.moved_since = moved;
    EXPECT_EQ(cap_converged(at), c.converged);
    // Without the movement to read, the correction and the balance alone
    // judge, and every row converges.
    at.R_previous = nullptr;
    at.moved_since = nullptr;
    EXPECT_TRUE(cap_converged(at));
  }
  reset_run_control();
}

// An iteration that cycles within the pile tolerance (corrections of 3E-6
// turning back) on a matrix stiff from rounding (1E6, so that a movement of
// the pile tolerance 1E-5 brings 10 of load) is taken only where it leaves
// at most the larger of the cap tolerance (1E-5) and 1E-4 of what the cap
// carries out of balance, in every component: a moment over the group's
// size (1 here). Beyond that it has not found what the piles resolve
// (`unresolved`), unless its out-of-balance still falls below nine tenths of
// the least of its step. In moving soil what the piles resolve alone bounds
// it.
TEST(CapConvergence, AtThePilesRoundingTheLoadBoundsTheBalance) {
  struct Case {
    const char* what;
    double P_force, P_moment;  // the load: a horizontal force and a moment
    double R;                  // the horizontal out-of-balance force
    double pile_forces;        // the sum of the piles' force magnitudes
    bool converged, unresolved;
    // The least out-of-balance of the step so far: by default the same as
    // this one's (an iteration that no longer improves).
    double least = -1.0;
    bool soil_moves = false;
  };
  const Case cases[] = {
      // 1E-4 of 100 is 0.01.
      {"within 1E-4 of the load", 100.0, 0.0, 0.005, 100.0, true, false},
      {"beyond it, no longer improving", 100.0, 0.0, 0.05, 100.0, false, true},
      {"beyond it, swinging about the least of its step", 100.0, 0.0, 0.05, 100.0, false, true, 0.052},
      {"beyond it, still falling", 100.0, 0.0, 0.05, 100.0, false, false, 0.1},
      // The piles carry 500 on an unloaded cap (a couple): 1E-4 of it.
      {"the piles' forces measure an unloaded cap", 0.0, 0.0, 0.04, 500.0, true, false},
      {"beyond 1E-4 of them", 0.0, 0.0, 0.06, 500.0, false, true},
      // A moment of 1000 alone over a size of 1.
      {"a moment over the group's size", 0.0, 1000.0, 0.05, 0.0, true, false},
      // The soil carries the cap: 1E-5 of 1E6 x 0.1 bounds it, and the
      // load a movement of the pile tolerance brings.
      {"moving soil", 0.0, 0.0, 0.5, 0.0, true, false, -1.0, true},
  };
  reset_run_control();
  RUNCTL.NPILE = 0;
  CURCTL.CTL.TOLPIL = 1.0e-5;
  CURCTL.CTL.IALTOL = 0;
  CURCTL.CTL.TOLCAP = 1.0e-5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double P[3] = {0.0, c.P_force, c.P_moment}, R[3] = {0.0, c.R, 0.0};
    const double F[3] = {0.0, c.P_force - c.R, c.P_moment};
    const double K[9] = {1.0e6, 0.0, 0.0, 0.0, 1.0e6, 0.0, 0.0, 0.0, 1.0e6};
    const double dU[3] = {0.0, -3.0e-6, 0.0}, previous[3] = {0.0, 3.0e-6, 0.0};
    const double U[3] = {0.0, 0.1, 0.0};
    CapIterate at = plane_iterate(R, P, F, K, dU, U, c.soil_moves);
    at.previous = previous;
    at.pile_forces = c.pile_forces;
    const double before = c.least < 0.0 ? c.R : c.least;
    double least[2] = {before, 0.0};
    at.least = least;
    bool unresolved = false;
    at.unresolved = &unresolved;
    EXPECT_EQ(cap_converged(at), c.converged);
    EXPECT_EQ(unresolved, c.unresolved);
    // The iterate's own load joins the least of the step.
    EXPECT_EQ(least[0], std::min(before, c.R));
  }
  reset_run_control();
}

// A pile whose analysis fails at the state the last correction reached:
// half of that correction is taken back, the step's movement with it, and
// the movement taken back is what the cap moved at that iteration. Never at
// the step's first iteration (no correction yet), nor on the path of a point
// of definition (whose increments follow prescribed values), and at most
// MAX_TAKEN_BACK times a step.
TEST(IncrementGuard, AFailedTrialTakesBackHalfItsCorrection) {
  RUNCTL.IPILER = 1;  // a lateral analysis did not close
  SolveState s;
  s.ncap = 3;
  s.iteration = 2;
  s.U = CapVector{{1.0, 2.0, 0.5}};
  s.dUstep = CapVector{{0.6, 1.0, 0.25}};
  s.dU = CapVector{{0.4, -0.8, 0.2}};
  s.guard.work = 8.0;
  ASSERT_TRUE(take_back_failed_trial(s));
  const double U[3] = {0.8, 2.4, 0.4}, step[3] = {0.4, 1.4, 0.15}, dU[3] = {0.2, -0.4, 0.1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(s.U[i], U[i]) << i;
    EXPECT_DOUBLE_EQ(s.dUstep[i], step[i]) << i;
    EXPECT_DOUBLE_EQ(s.dU[i], dU[i]) << i;
    EXPECT_DOUBLE_EQ(s.applied[i], -dU[i]) << i;
  }
  EXPECT_DOUBLE_EQ(s.guard.work, 4.0);

  for (int k = 2; k <= MAX_TAKEN_BACK; ++k) EXPECT_TRUE(take_back_failed_trial(s)) << k;
  EXPECT_FALSE(take_back_failed_trial(s));
  start_step(s.guard);
  EXPECT_TRUE(take_back_failed_trial(s));

  s.iteration = 1;
  EXPECT_FALSE(take_back_failed_trial(s));
  s.iteration = 5;
  s.pd_path = 1;
  EXPECT_FALSE(take_back_failed_trial(s));
  // User p-y curves that miss a node miss it wherever the cap stands.
  s.pd_path = 0;
  RUNCTL.IPILER = 5;
  EXPECT_FALSE(take_back_failed_trial(s));
  RUNCTL.IPILER = 0;
}

}  // namespace
}  // namespace korva
