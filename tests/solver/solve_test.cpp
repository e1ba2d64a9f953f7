// The three-dimensional solver with a group model of known response in
// place of the piles: linear (or cubic) springs at given head positions,
// carried to the cap origin as a rigid cap carries them. The model records
// every call, so the tests see the load steps, the iterations and the
// states at which the solver evaluates the group.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/anctl.h"
#include "common/capdata.h"
#include "common/envtables.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "engine/engine.h"
#include "input/input.h"
#include "soil/py_fixture.h"
#include "soil/soil_fixture.h"
#include "solver/group.h"
#include "solver/solver.h"
#include "testutil.h"

namespace korva {
namespace {

using Lines = std::vector<std::string>;

// ---- the spring group ----

struct Spring {
  double r[3];  // head position (X, Y, Z) relative to the cap origin
  double k[6];  // axial/lateral translational springs, then rotational springs
};

struct Call {
  char kind;      // 'F' force, 'K' stiffness, 'J' factor Jacobian, 'D' factor direction
  int iteration;  // the iteration passed (0 for a force call)
  double U[6];
};

struct SpringGroup {
  std::vector<Spring> springs;
  double cubic = 0.0;          // translational force -(k u + cubic u^3)
  double scale = 1.0;          // the derivative reported is scale times the true one
  bool zero_stiffness = false; // report a zero derivative
  int zero_stiffness_from = 0;  // from this iteration of every step on (0: never)
  int fail_calls = 0;          // the first n force calls set the pile error word
  int fail_code = 1;           // to this code
  int stop_at_call = 0;        // the force call that writes a stop request
  double passive_k = 0.0;      // a lateral spring of the embedded cap along Y
  std::vector<Call> calls;
  std::vector<std::string> progress;  // the progress file at every force call
  std::vector<double> movement;       // LDPROF.SMY(1, 1) at every force call
  std::vector<int> warnings_open;     // IWRN25 at every force call
  std::string progress_file, stop_file;
};
SpringGroup G;

// Head displacement of spring s for the cap displacement U: u + theta x r.
void head_displacement(const Spring& s, const double U[6], double h[6]) {
  const double* t = U + 3;
  h[0] = U[0] + t[1] * s.r[2] - t[2] * s.r[1];
  h[1] = U[1] + t[2] * s.r[0] - t[0] * s.r[2];
  h[2] = U[2] + t[0] * s.r[1] - t[1] * s.r[0];
  h[3] = t[0];
  h[4] = t[1];
  h[5] = t[2];
}

// Head forces f carried to the origin: forces unchanged, moments plus r x f.
void add_at_origin(const Spring& s, const double f[6], double F[6]) {
  for (int i = 0; i < 6; ++i) F[i] += f[i];
  F[3] += s.r[1] * f[2] - s.r[2] * f[1];
  F[4] += s.r[2] * f[0] - s.r[0] * f[2];
  F[5] += s.r[0] * f[1] - s.r[1] * f[0];
}

void group_force(const double U[6], double F[6]) {
  std::fill(F, F + 6, 0.0);
  for (const Spring& s : G.springs) {
    double h[6], f[6];
    head_displacement(s, U, h);
    for (int i = 0; i < 6; ++i) f[i] = -s.k[i] * h[i] - (i < 3 ? G.cubic * h[i] * h[i] * h[i] : 0.0);
    add_at_origin(s, f, F);
  }
}

void record(char kind, int iteration, const double U[6]) {
  Call c{kind, iteration, {}};
  std::copy(U, U + 6, c.U);
  G.calls.push_back(c);
}

void spring_force(CapVector& F, const CapVector& U, int32_t&) {
  record('F', 0, U.data());
  G.progress.push_back(test::read_file(G.progress_file));
  G.movement.push_back(RUNCTL.NPILE >= 1 ? LDPROF.SMY(1, 1) : 0.0);
  G.warnings_open.push_back(RUNCTL.IWRN25);
  group_force(U.data(), F.data());
  if (int(G.progress.size()) <= G.fail_calls) RUNCTL.IPILER = G.fail_code;
  if (int(G.progress.size()) == G.stop_at_call) test::write_file(G.stop_file, "1\n");
}

// The derivative of the force by columns: each column the change of F for a
// unit change of one cap component (exact for the linear and cubic springs).
void spring_stiffness(double K[36], const CapVector& U, const CapVector&, int32_t it, int32_t,
                      int32_t&) {
  record('K', it, U.data());
  std::fill(K, K + 36, 0.0);
  if (G.zero_stiffness || (G.zero_stiffness_from > 0 && it >= G.zero_stiffness_from)) return;
  for (int j = 0; j < 6; ++j) {
    double e[6] = {0, 0, 0, 0, 0, 0};
    e[j] = 1.0;
    double col[6] = {0, 0, 0, 0, 0, 0};
    for (const Spring& s : G.springs) {
      double h[6], dh[6], df[6];
      head_displacement(s, U.data(), h);
      head_displacement(s, e, dh);
      for (int i = 0; i < 6; ++i) df[i] = -(s.k[i] + (i < 3 ? 3.0 * G.cubic * h[i] * h[i] : 0.0)) * dh[i];
      add_at_origin(s, df, col);
    }
    for (int i = 0; i < 6; ++i) K[6 * j + i] = G.scale * col[i];
  }
}

void factor_jacobian(double K[36], const CapVector& U, const CapVector&, const CapVector&,
                     int32_t it, int32_t, int32_t, int32_t&) {
  record('J', it, U.data());
  std::fill(K, K + 36, 0.0);
}
void factor_direction(const CapVector& U, const CapVector&, int32_t it, int32_t) {
  record('D', it, U.data());
}

// The embedded cap: a linear spring along Y with its derivative.
void passive_load(CapVector& Fp, const CapVector& U, int32_t&) {
  Fp = CapVector{};
  Fp[1] = -G.passive_k * U[1];
}
void passive_jacobian(double Kp[36], const CapVector&, const CapVector&, int32_t, int32_t,
                      int32_t&) {
  std::fill(Kp, Kp + 36, 0.0);
  Kp[6 * 1 + 1] = -G.passive_k;
}
void passive_element(CapVector& Fp, const CapVector& U, int32_t& status) {
  passive_load(Fp, U, status);
}
void passive_element_jacobian(double Kp[36], CapVector& U, const CapVector& dU, int32_t it,
                              int32_t f, int32_t& status) {
  passive_jacobian(Kp, U, dU, it, f, status);
}

// Springs of known stiffness: their matrix alone says what they hold.
std::array<bool, 6> every_component_holdable(int32_t, double) { return {true, true, true, true, true, true}; }

const GroupModel SPRINGS{spring_force,   spring_stiffness, factor_jacobian,  factor_direction,
                         passive_load,   passive_jacobian, passive_element,  passive_element_jacobian,
                         every_component_holdable};

// ---- the fixture ----

class Solve : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_input_tables();
    reset_run_control();
    reset_envelope_tables();
    reset_analysis_state();
    reset_whole_curve_controls();
    int32_t status = 0;
    ALLOCALL(status);
    ASSERT_EQ(status, 0);
    RUNCTL.IUNITS = 1;
    RUNCTL.IANTYP = 3;
    UNITLBL(1, 0);
    COLLBL(3);
    FILNAM.NAME[namesdat::PROGRESS] = dir.file("progress");
    FILNAM.NAME[namesdat::TMPTAB] = dir.file("tmptab");
    FILNAM.NAME[namesdat::STOPREQ] = dir.file("stop");
    FILNAM.NAME[namesdat::PWARN] = dir.file("pilewarn");
    for (const auto& [u, name] : files()) ASSERT_EQ(open_unit(u, dir.file(name)), 0) << name;

    CURCTL.ICASE = 1;
    LCASE.NLCASE = 1;
    CURCTL.CTL.FINCR = 1.0;
    CURCTL.CTL.FINCMN = 0.01;
    CURCTL.CTL.MAXITC = 100;
    CURCTL.CTL.TOLCAP = 1.0e-5;
    RUNTIM.NTHRUN = 1;
    RUNTIM.NPROC = 1;

    G = SpringGroup{};
    G.progress_file = FILNAM.NAME[namesdat::PROGRESS];
    G.stop_file = FILNAM.NAME[namesdat::STOPREQ];
    // One pile at the origin; powers of two keep the linear solution exact.
    G.springs.push_back({{0, 0, 0}, {64, 64, 64, 512, 512, 512}});
  }
  void TearDown() override {
    close_all_units();
    int32_t status = 0;
    FREEALL(status);
  }

  static std::vector<std::pair<int, std::string>> files() {
    return {{unit::RUNTIME, "runtime"}, {unit::RESULTS, "results"}, {unit::DEBUG, "debug"},
            {unit::SUMMARY, "summary"}, {unit::REPORT2, "report2"}, {unit::STATUS, "status"},
            {unit::SUMLINES, "sumlines"}};
  }

  // Solves a load case with the load P at the origin.
  void solve(const double P0[6], int32_t combination = 0) {
    std::copy(P0, P0 + 6, P.c);
    SOLVE(combination, status, load_out, disp_out, P, pd_loads, pd_values, pd_point, pd_flags,
          SPRINGS);
  }

  Lines lines(const std::string& name) {
    close_all_units();
    return test::read_lines(dir.file(name));
  }
  // The lines of the runtime file that begin with the text.
  Lines runtime_lines_with(const std::string& head) {
    Lines out;
    for (const auto& l : lines("runtime")) {
      if (l.rfind(head, 0) == 0) out.push_back(l);
    }
    return out;
  }
  // The iterations of the force calls, counted within their steps from the
  // stiffness calls that follow them.
  std::vector<int> stiffness_iterations() const {
    std::vector<int> out;
    for (const Call& c : G.calls) {
      if (c.kind == 'K') out.push_back(c.iteration);
    }
    return out;
  }
  std::vector<int> iterations_of(char kind) const {
    std::vector<int> out;
    for (const Call& c : G.calls) {
      if (c.kind == kind) out.push_back(c.iteration);
    }
    return out;
  }
  int force_calls() const {
    return int(std::count_if(G.calls.begin(), G.calls.end(), [](const Call& c) { return c.kind == 'F'; }));
  }
  // The cap displacement of the last force call (the solution after the last step).
  const double* last_U() const {
    for (auto it = G.calls.rbegin(); it != G.calls.rend(); ++it) {
      if (it->kind == 'F') return it->U;
    }
    return nullptr;
  }

  test::TempDir dir;
  int32_t status = 0;
  CapVector P;
  CapVector load_out, disp_out;
  CapVector pd_loads, pd_values;
  double pd_point[3] = {};
  int32_t pd_flags[6] = {};
};

std::string step_line(int n, const std::string& tcur, const std::string& dtcur) {
  std::string num = std::to_string(n);
  return "     STEP " + std::string(5 - num.size(), ' ') + num + ", TCUR " + tcur + ", DTCUR " + dtcur;
}

// ---- load steps ----

TEST_F(Solve, LoadStepsFollowTheIncrementFactor) {
  struct Case {
    double fincr;
    Lines steps;
  };
  // F10.4 of the fractions: 0.3 + 0.3 + 0.3 is 0.8999999999999999, printed
  // 0.9000, and the step after it is clipped to the full load.
  const Case cases[] = {
      {1.0, {step_line(1, "    1.0000", "    1.0000")}},
      {0.3,
       {step_line(1, "    0.3000", "    0.3000"), step_line(2, "    0.6000", "    0.3000"),
        step_line(3, "    0.9000", "    0.3000"), step_line(4, "    1.0000", "    0.3000")}},
      {1.5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fincr);
    TearDown();
    SetUp();
    CURCTL.CTL.FINCR = c.fincr;
    const double load[6] = {128, 0, 0, 0, 0, 0};
    solve(load);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(runtime_lines_with("     STEP"), c.steps);
    // A linear group converges in iteration 2 of every step.
    EXPECT_EQ(stiffness_iterations().size(), 2 * c.steps.size());
    if (c.steps.empty()) {
      EXPECT_EQ(force_calls(), 0);
    }
  }
}

TEST_F(Solve, FailedStepIsRetriedWithHalfTheIncrement) {
  CURCTL.CTL.FINCR = 0.5;
  CURCTL.CTL.FINCMN = 0.1;
  G.fail_calls = 1;  // the first evaluation reports a lateral pile analysis without closure
  const double load[6] = {128, 0, 0, 0, 0, 0};
  solve(load);
  EXPECT_EQ(status, 0);
  // 0.5 fails; 0.25 keeps step number 1; then 0.5, 0.75 and 1.0 with 0.25.
  const Lines expected = {step_line(1, "    0.5000", "    0.5000"), step_line(1, "    0.2500", "    0.2500"),
                          step_line(2, "    0.5000", "    0.2500"), step_line(3, "    0.7500", "    0.2500"),
                          step_line(4, "    1.0000", "    0.2500")};
  EXPECT_EQ(runtime_lines_with("     STEP"), expected);
  // No iteration lines for the failed iteration: the first step line is
  // followed directly by the blank line of the retried step.
  const Lines all = lines("runtime");
  const auto first = std::find(all.begin(), all.end(), expected[0]);
  ASSERT_NE(first, all.end());
  ASSERT_LT(first + 2, all.end());
  EXPECT_EQ(*(first + 1), "");
  EXPECT_EQ(*(first + 2), expected[1]);
  // Each step starts from the last converged state: the displacement at
  // the first derivative of the retried and later steps is the full
  // displacement 128 / 64 = 2 times 0, 0.25, 0.5 and 0.75.
  std::vector<double> starts;
  for (const Call& c : G.calls) {
    if (c.kind == 'K' && c.iteration == 1) starts.push_back(c.U[0]);
  }
  EXPECT_EQ(starts, (std::vector<double>{0.0, 0.5, 1.0, 1.5}));
}

TEST_F(Solve, FailureOfTheClippedLastStepRetriesBelowTheLastConvergedFraction) {
  // Steps of 0.3: 0.3, 0.6, 0.9 converge; the clipped step at 1.0 fails
  // once (the seventh force evaluation is its first), and the retry runs at
  // 1.0 - 0.15 = 0.85.
  CURCTL.CTL.FINCR = 0.3;
  CURCTL.CTL.FINCMN = 0.1;
  struct FailSeventh {
    static void force(CapVector& F, const CapVector& U, int32_t& s) {
      spring_force(F, U, s);
      if (G.progress.size() == 7) RUNCTL.IPILER = 5;
    }
  };
  GroupModel model = SPRINGS;
  model.force = FailSeventh::force;
  const double load[6] = {128, 0, 0, 0, 0, 0};
  std::copy(load, load + 6, P.c);
  SOLVE(0, status, load_out, disp_out, P, pd_loads, pd_values, pd_point, pd_flags, model);
  const Lines steps = runtime_lines_with("     STEP");
  ASSERT_GE(steps.size(), 5u);
  EXPECT_EQ(steps[3], step_line(4, "    1.0000", "    0.3000"));
  EXPECT_EQ(steps[4], step_line(4, "    0.8500", "    0.1500"));
  EXPECT_EQ(steps.back(), step_line(5, "    1.0000", "    0.1500"));
}

TEST_F(Solve, AbandonedSteppingWarnsByThePileErrorWord) {
  struct Case {
    int code;  // pile error word of the failing evaluations (0: iteration limit)
    Lines warning;
  };
  const Case cases[] = {
      {1, {"", "", "     ** WARNING **  NO CLOSURE ON LATERAL PILE ANALYSIS    ", ""}},
      {5, {"", "", "     ** WARNING **  P-Y CURVES DO NOT EXTEND LENGTH OF PILE(S)", ""}},
      {0, {"", "", "     ** WARNING **  PILE CAP DISPL DOES NOT CONVERGE AFTER,    3  ITERATIONS", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TearDown();
    SetUp();
    CURCTL.CTL.FINCMN = 0.6;  // the first halving (0.5) abandons
    CURCTL.CTL.MAXITC = 3;
    CURCTL.CTL.TOLCAP = 1.0e-30;
    if (c.code == 0) {
      G.scale = 2.5;  // the error shrinks by 0.6 per iteration: no convergence in 4
    } else {
      G.fail_calls = 1000;
      G.fail_code = c.code;
    }
    const double load[6] = {64, 0, 0, 0, 0, 0};
    solve(load);
    EXPECT_EQ(status, 0);
    const Lines run = lines("runtime");
    ASSERT_GE(run.size(), 4u);
    EXPECT_EQ(Lines(run.end() - 4, run.end()), c.warning);
    // A plain analysis also has it on the output results file.
    const Lines results = lines("results");
    ASSERT_GE(results.size(), 4u);
    EXPECT_EQ(Lines(results.begin(), results.begin() + 4), c.warning);
    // The iteration limit runs MAXITC + 1 iterations; a pile failure stops
    // the step in its first.
    EXPECT_EQ(force_calls(), c.code == 0 ? 4 : 1);
  }
}

TEST_F(Solve, AbandonmentWarningStaysOffTheResultsFileInEstimationAndPushover) {
  struct Case {
    int imode, iincpt;
  };
  for (const Case c : {Case{1, 0}, Case{0, 1}}) {
    TearDown();
    SetUp();
    CURCTL.IMODE = c.imode;
    ANCTL.IINCPT = c.iincpt;
    CURCTL.CTL.FINCMN = 0.6;
    G.fail_calls = 1000;
    const double load[6] = {64, 0, 0, 0, 0, 0};
    solve(load);
    for (const auto& l : lines("results")) EXPECT_EQ(l.find("** WARNING **"), std::string::npos) << l;
    const Lines run = runtime_lines_with("     ** WARNING **");
    EXPECT_EQ(run, Lines{"     ** WARNING **  NO CLOSURE ON LATERAL PILE ANALYSIS    "});
  }
}

// ---- iterations and convergence ----

TEST_F(Solve, IterationOneIsNeverTested) {
  // MAXITC 1: a step still runs two iterations. With a derivative 2.5 times
  // too large the step does not converge in them and fails.
  CURCTL.CTL.MAXITC = 1;
  CURCTL.CTL.FINCMN = 0.6;
  G.scale = 2.5;
  const double load[6] = {64, 0, 0, 0, 0, 0};
  solve(load);
  EXPECT_EQ(stiffness_iterations(), (std::vector<int>{1, 2}));
  EXPECT_EQ(runtime_lines_with("     ITERATION"), (Lines{"     ITERATION    1", "     ITERATION    2"}));
}

TEST_F(Solve, SoilMovementRampsOverTenIterationsAndTestsFromTwelve) {
  RUNCTL.NPILE = 1;
  LDPROF.SMY(1, 1) = 0.5;
  CURCTL.CTL.MAXITC = 1;  // smaller than the untested iterations
  // The row stands for no real pile: it leaves the group after the twelfth
  // evaluation, before the results pass of the end of the solve.
  struct LastMovement {
    static void force(CapVector& F, const CapVector& U, int32_t& s) {
      spring_force(F, U, s);
      if (G.progress.size() == 12) RUNCTL.NPILE = 0;
    }
  };
  GroupModel model = SPRINGS;
  model.force = LastMovement::force;
  const double load[6] = {128, 0, 0, 0, 0, 0};
  std::copy(load, load + 6, P.c);
  SOLVE(0, status, load_out, disp_out, P, pd_loads, pd_values, pd_point, pd_flags, model);
  // A linear group would converge in iteration 2; the step runs 12.
  ASSERT_EQ(force_calls(), 12);
  // The movement follows the ramp n / 10 of the step's fraction 1.0 from
  // the last converged fraction 0, then the full fraction.
  for (int n = 1; n <= 12; ++n) {
    EXPECT_DOUBLE_EQ(G.movement[n - 1], 0.5 * (n <= 10 ? n / 10.0 : 1.0)) << n;
  }
}

TEST_F(Solve, FloorsOfTheIncrement) {
  // A derivative s times the true one leaves the fraction q = 1 - 1/s of the
  // error after every iteration. With the solution 1 and TOLCAP 0 the
  // increment of iteration n is (1 - q) q^(n-1), the step sum 1 - q^n.
  //   q = 0.1: 0.9e-11 at n = 12, 0.9e-12 <= 1.0E-12 at n = 13.
  //   q = 0.6: below 1.0E-8 from n = 36 (0.4 x 0.6^35 = 6.7e-9), above
  //   1.0E-12 until n = 53, so the coarse floor ends the step at n = 41.
  struct Case {
    double scale;
    int converged_at;
  };
  for (const Case c : {Case{1.0 / 0.9, 13}, Case{2.5, 41}}) {
    SCOPED_TRACE(c.scale);
    TearDown();
    SetUp();
    CURCTL.CTL.TOLCAP = 0.0;
    G.scale = c.scale;
    const double load[6] = {64, 0, 0, 0, 0, 0};
    solve(load);
    const std::vector<int> its = stiffness_iterations();
    ASSERT_FALSE(its.empty());
    EXPECT_EQ(its.back(), c.converged_at);
    EXPECT_EQ(int(its.size()), c.converged_at);  // one step, no failure
  }
}

TEST_F(Solve, AlternativeTolerancesConvergeInIterationTwo) {
  CURCTL.CTL.TOLCAP = 0.0;
  CURCTL.CTL.IALTOL = 1;
  CURCTL.CTL.TOLCAD = 10.0;
  CURCTL.CTL.TOLCAR = 10.0;
  G.scale = 2.5;
  const double load[6] = {64, 0, 0, 512, 0, 0};
  solve(load);
  EXPECT_EQ(stiffness_iterations(), (std::vector<int>{1, 2}));
  // The MaxDsp line follows the two error lines: iteration 2 moves by 0.4 x 0.6.
  const Lines m = runtime_lines_with("                   - MaxDsp");
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1], "                   - MaxDsp   0.24000E+00, MaxRot   0.24000E+00");
}

TEST_F(Solve, LinearGroupConvergesInIterationTwoInEquilibrium) {
  // Three piles off the origin with different springs: every component is
  // coupled through the offsets, and the load has all six components.
  G.springs = {{{0.0, 3.0, -2.0}, {900, 40, 35, 5000, 8000, 7000}},
               {{0.0, -3.0, 1.0}, {1100, 55, 30, 6000, 9000, 6500}},
               {{-1.0, 0.5, 4.0}, {800, 45, 50, 5500, 7500, 8000}}};
  const double load[6] = {-3000, 150, -90, 400, -700, 1200};
  solve(load);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stiffness_iterations(), (std::vector<int>{1, 2}));
  // Applied load plus the spring forces carried to the origin.
  const double* U = last_U();
  double F[6];
  group_force(U, F);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(load[i] + F[i], 0.0, 1e-9 * 3000) << i;
}

TEST_F(Solve, NonlinearGroupEndsInEquilibriumWithinTheTolerance) {
  // Cubic springs: at convergence the last increment is at most TOLCAP of
  // the step sum, so the remaining out-of-balance force is at most the
  // largest tangent times TOLCAP times the displacement (far less with the
  // quadratic convergence of the exact derivative).
  G.springs = {{{0.0, 2.0, 0.0}, {100, 20, 20, 300, 300, 300}}, {{0.0, -2.0, 0.0}, {100, 20, 20, 300, 300, 300}}};
  G.cubic = 40.0;
  CURCTL.CTL.FINCR = 0.5;
  const double load[6] = {-400, 60, 0, 0, 0, 0};
  solve(load);
  EXPECT_EQ(status, 0);
  const double* U = last_U();
  double F[6];
  group_force(U, F);
  // Evaluate at the final displacement after the last update: the last
  // force call preceded it, so rebuild it from the step's calls.
  double tangent = 0.0;
  for (int i = 0; i < 3; ++i) tangent = std::max(tangent, 2 * (100 + 3 * 40.0 * U[i] * U[i]));
  const double bound = tangent * CURCTL.CTL.TOLCAP * std::sqrt(U[0] * U[0] + U[1] * U[1]) + 1e-9;
  for (int i = 0; i < 6; ++i) EXPECT_LE(std::fabs(load[i] + F[i]), bound) << i;
}

TEST_F(Solve, StiffnessColumnPointMovesOnlyItsComponent) {
  ANCTL.ISTFLP = 1;
  ANCTL.IPOINT = 2;
  G.springs = {{{0.0, 1.0, 2.0}, {64, 64, 64, 512, 512, 512}}};
  const double load[6] = {64, 128, 32, 16, 8, 4};
  solve(load);
  EXPECT_EQ(status, 0);
  for (const Call& c : G.calls) {
    for (int i = 0; i < 6; ++i) {
      if (i != 1) {
        EXPECT_EQ(c.U[i], 0.0);
      }
    }
  }
  // Component 2 alone: R(2) / K(2, 2) with the head's Y spring, 128 / 64 = 2.
  EXPECT_DOUBLE_EQ(last_U()[1], 2.0);
  // No matrix is inverted, so no iteration header in the debug trace; the
  // six vector lines are written all the same.
  const Lines debug = lines("debug");
  ASSERT_FALSE(debug.empty());
  EXPECT_EQ(debug[0].substr(0, 5), "DDV  ");
}

TEST_F(Solve, SingularMatrixFailsTheStepAtOnce) {
  G.zero_stiffness = true;
  CURCTL.CTL.FINCMN = 0.6;
  const double load[6] = {64, 0, 0, 0, 0, 0};
  solve(load);
  EXPECT_EQ(status, 0);
  const Lines run = lines("runtime");
  const Lines tail(run.end() - 4, run.end());
  // The zero-determinant warning; the abandonment after it has none of its own.
  EXPECT_EQ(tail, (Lines{"", "", "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO", ""}));
  EXPECT_EQ(runtime_lines_with("     ITERATION"), Lines{});
  const Lines results = lines("results");
  ASSERT_GE(results.size(), 2u);
  EXPECT_EQ(Lines(results.begin(), results.begin() + 2),
            (Lines{"     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO", ""}));
}

// A cap movement that no spring resists: one spring at the origin without
// a twisting spring leaves the rotation about X without stiffness. No load
// drives it, so it is held still and the rest is solved as usual (the
// linear springs give U = P / k exactly); a load on it is refused, naming
// the component and what would hold it.
TEST_F(Solve, AMovementNothingHoldsIsHeldStillUnlessLoaded) {
  struct Case {
    const char* what;
    double load[6];
    int32_t status;
  };
  const Case cases[] = {
      {"along Y", {0, 128, 0, 0, 0, 0}, 0},
      {"along Z", {0, 0, 128, 0, 0, 0}, 0},
      {"along Z with moments about Y and Z", {64, 0, 128, 0, 1024, -512}, 0},
      {"a torque", {0, 128, 0, 256, 0, 0}, status::NOT_WITH_OPTION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    G.springs = {{{0, 0, 0}, {64, 64, 64, 0, 512, 512}}};
    solve(c.load);
    EXPECT_EQ(status, c.status);
    if (c.status != 0) {
      EXPECT_NE(RUNCTL.ERRDET.find("LOAD CASE 1: ITS MOMENT ABOUT X AT THE CAP ORIGIN, 256"), std::string::npos)
          << RUNCTL.ERRDET;
      EXPECT_NE(RUNCTL.ERRDET.find("ROTATION ABOUT X, WHICH NOTHING HOLDS"), std::string::npos);
      EXPECT_NE(RUNCTL.ERRDET.find("TORQUE CURVE"), std::string::npos);
      continue;
    }
    EXPECT_EQ(stiffness_iterations(), (std::vector<int>{1, 2}));
    const double* U = last_U();
    ASSERT_NE(U, nullptr);
    EXPECT_EQ(U[3], 0.0);
    for (int i : {0, 1, 2}) EXPECT_DOUBLE_EQ(U[i], c.load[i] / 64.0) << i;
    for (int i : {4, 5}) EXPECT_DOUBLE_EQ(U[i], c.load[i] / 512.0) << i;
    EXPECT_EQ(lines("status").back(), "    1 ANALYSIS COMPLETED");
  }
}

TEST_F(Solve, ReductionFactorJacobianByIteration) {
  // Convergence at iteration 41 (see FloorsOfTheIncrement); the direction
  // rule runs in every iteration, the Jacobian from iteration 11, for a pure
  // torsion only up to 20.
  struct Case {
    double load[6];
    int last_jacobian;
  };
  const Case cases[] = {{{0, 0, 0, 512, 0, 0}, 20}, {{0, 64, 0, 512, 0, 0}, 41}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last_jacobian);
    TearDown();
    SetUp();
    RUNCTL.IGRPRF = 1;
    CURCTL.CTL.TOLCAP = 0.0;
    G.scale = 2.5;
    solve(c.load);
    std::vector<int> direction(41), jacobian;
    for (int n = 1; n <= 41; ++n) direction[n - 1] = n;
    for (int n = 11; n <= c.last_jacobian; ++n) jacobian.push_back(n);
    EXPECT_EQ(iterations_of('D'), direction);
    EXPECT_EQ(iterations_of('J'), jacobian);
  }
}

TEST_F(Solve, EmbeddedCapAddsItsPassiveForce) {
  // A passive spring of 64 along Y beside the pile's 64: the Y displacement
  // is 128 / (64 + 64) = 1, for both ways of modelling the passive force.
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    TearDown();
    SetUp();
    RUNCTL.ICAPOP = 1;
    CAPPAS.IPASMD = method;
    G.passive_k = 64.0;
    const double load[6] = {0, 128, 0, 0, 0, 0};
    solve(load);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(last_U()[1], 1.0);
  }
  // Another method leaves the passive force out: 128 / 64 = 2.
  TearDown();
  SetUp();
  RUNCTL.ICAPOP = 1;
  CAPPAS.IPASMD = 2;
  G.passive_k = 64.0;
  const double load[6] = {0, 128, 0, 0, 0, 0};
  solve(load);
  EXPECT_DOUBLE_EQ(last_U()[1], 2.0);
}

// ---- records ----

TEST_F(Solve, RuntimeLinesOfOneStep) {
  // 128 along X on a spring of 64: iteration 1 moves 2 (error 1), iteration
  // 2 finds no out-of-balance force.
  const double load[6] = {128, 0, 0, 0, 0, 0};
  solve(load);
  const std::string Z = "  0.00000E+00";
  const Lines expected = {
      "",
      "     GLOBAL ITERATIONS",
      "",
      step_line(1, "    1.0000", "    1.0000"),
      "     ITERATION    1",
      "                   - ErrDsp   0.10000E+01, IncDsp   0.20000E+01, TotDsp   0.20000E+01",
      "                   - ErrRot " + Z + ", IncRot " + Z + ", TotRot " + Z,
      "     ITERATION    2",
      "                   - ErrDsp " + Z + ", IncDsp " + Z + ", TotDsp   0.20000E+01",
      "                   - ErrRot " + Z + ", IncRot " + Z + ", TotRot " + Z,
  };
  const Lines run = lines("runtime");
  ASSERT_GE(run.size(), expected.size());
  EXPECT_EQ(Lines(run.begin(), run.begin() + long(expected.size())), expected);
}

TEST_F(Solve, DebugTraceOfAnIteration) {
  const double load[6] = {128, 0, 0, 0, 0, 0};
  solve(load);
  const Lines debug = lines("debug");
  const std::string Z = "  0.00000E+00";
  const std::string Z5 = Z + Z + Z + Z + Z;
  const std::string N = " -0.00000E+00";
  const std::string N5 = N + N + N + N + N;
  // An empty record, the iteration number in free form, then the six vectors.
  const Lines expected = {
      "",
      "            1",
      "DDV    0.20000E+01" + Z5,
      // R = -(P + F): the zero components are -(0 + 0), a negative zero.
      "DFV   -0.12800E+03" + N5,
      "UDV    0.20000E+01" + Z5,
      "DV     0.20000E+01" + Z5,
      "FV     0.12800E+03" + Z5,
      "RV   " + Z + Z5,
  };
  ASSERT_GE(debug.size(), expected.size());
  EXPECT_EQ(Lines(debug.begin(), debug.begin() + 8), expected);
}

TEST_F(Solve, ProgressPairsOfThePointLoops) {
  struct Case {
    int32_t combination, npoint, ipoint, iincpt, itgsw, idof;
    std::string first, second;  // the pair of iteration 2
  };
  const Case cases[] = {
      {0, 1, 0, 0, 0, 0, "- ANALYSIS FOR LOAD CASE   1/  3 ( 2/ 4 proc.)",
       " STEP:    1 TCUR:    1.0000 ITERATION:    2"},
      {1, 1, 0, 0, 0, 0, "- ANALYSIS FOR LOAD COMB   1/  5 ( 2/ 4 proc.)",
       " STEP:    1 TCUR:    1.0000 ITERATION:    2"},
      {0, 5, 2, 1, 0, 0, "- ANALYSIS FOR LOAD CASE   1/  3 ( 2/ 4 proc.)",
       " POINT:  2/  4 STEP:    1 TCUR:    1.000 ITERATION:    2"},
      {0, 5, 2, 0, 1, 9, "- ANALYSIS FOR LOAD CASE   1/  3 ( 2/ 4 proc.)",
       " POINT:  2/  9 STEP:    1 TCUR:    1.000 ITERATION:    2"},
      {0, 7, 3, 0, 0, 4, "- ANALYSIS FOR LOAD CASE   1/  3 ( 2/ 4 proc.)",
       " DOF:  3/  4 STEP:    1 TCUR:    1.000 ITERATION:    2"},
      {0, 7, 7, 1, 0, 4, "- ANALYSIS FOR LOAD CASE   1/  3 ( 2/ 4 proc.)",
       " STEP:    1 TCUR:    1.0000 ITERATION:    2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    TearDown();
    SetUp();
    LCASE.NLCASE = 3;
    LCOMB.NLCOMB = 5;
    RUNTIM.NTHRUN = 2;
    RUNTIM.NPROC = 4;
    ANCTL.NPOINT = c.npoint;
    ANCTL.IPOINT = c.ipoint;
    ANCTL.IINCPT = c.iincpt;
    ANCTL.IDOF = c.idof;
    TGTHIST.ITGSW = c.itgsw;
    const double load[6] = {128, 0, 0, 0, 0, 0};
    solve(load, c.combination);
    ASSERT_GE(G.progress.size(), 2u);
    EXPECT_EQ(G.progress[1], c.first + "\n" + c.second + "\n\n");
    // After the solve the file holds the final pair.
    const std::string final_second = c.second.substr(0, c.second.find(" STEP:") + 11) + " COMPLETED";
    EXPECT_EQ(test::read_file(dir.file("progress")), c.first + "\n" + final_second + "\n\n");
  }
}

TEST_F(Solve, WarningsAreCollectedOnlyByTheFirstEvaluation) {
  const double load[6] = {128, 0, 0, 0, 0, 0};
  solve(load);
  EXPECT_EQ(G.warnings_open, (std::vector<int>{1, 1}));
  EXPECT_EQ(RUNCTL.IWRN25, 0);
  EXPECT_EQ(RUNCTL.IPRINT, 0);
}

// ---- leaving early ----

TEST_F(Solve, StopRequestReturnsAtOnce) {
  // The request is written during the second evaluation: the poll of the
  // next iteration sees it. Nothing follows the last iteration lines.
  G.scale = 2.5;
  G.stop_at_call = 2;
  const double load[6] = {64, 0, 0, 0, 0, 0};
  solve(load);
  EXPECT_EQ(status, status::STOPPED);
  EXPECT_EQ(force_calls(), 2);
  EXPECT_EQ(RUNCTL.IWRN25, 0);
  const Lines run = lines("runtime");
  ASSERT_FALSE(run.empty());
  EXPECT_EQ(run.back().substr(0, 27), "                   - ErrRot");
  // The progress file still shows iteration 3, where the poll stopped.
  EXPECT_EQ(test::read_file(dir.file("progress")),
            "- ANALYSIS FOR LOAD CASE   1/  1 ( 1/ 1 proc.)\n STEP:    1 TCUR:    1.0000 ITERATION:    3\n\n");
}

TEST_F(Solve, StopRequestBeforeTheFirstEvaluation) {
  test::write_file(dir.file("stop"), "1\n");
  const double load[6] = {64, 0, 0, 0, 0, 0};
  solve(load);
  EXPECT_EQ(status, status::STOPPED);
  EXPECT_EQ(force_calls(), 0);
  // No step was accepted: the status line says the stop alone.
  EXPECT_EQ(lines("status"), (Lines{"    4 ANALYSIS STOPPED BY THE USER"}));
}

// A stop during the second of four load steps (a quarter of the load each,
// the stiffness reported 2.5 times too high so that every step iterates):
// the status line gives the share of the step accepted before it.
TEST_F(Solve, AStopAfterAnAcceptedStepSaysItsShareOnTheStatusLine) {
  G.scale = 2.5;
  CURCTL.CTL.FINCR = 0.25;
  const double load[6] = {64, 0, 0, 0, 0, 0};
  solve(load);
  ASSERT_EQ(status, 0);
  int first_of_step_2 = 0;
  for (std::size_t k = 0; k < G.progress.size() && first_of_step_2 == 0; ++k)
    if (G.progress[k].find(" STEP:    2 ") != std::string::npos) first_of_step_2 = int(k) + 1;
  ASSERT_GT(first_of_step_2, 0);

  TearDown();
  SetUp();
  G.scale = 2.5;
  CURCTL.CTL.FINCR = 0.25;
  G.stop_at_call = first_of_step_2;
  solve(load);
  EXPECT_EQ(status, status::STOPPED);
  EXPECT_EQ(lines("status").back(), "    4 ANALYSIS STOPPED BY THE USER AT    25.00 % OF THE TOTAL LOAD");
}

TEST_F(Solve, LoadIncrementOfZeroIsRefused) {
  CURCTL.CTL.FINCR = 0.0;
  const double load[6] = {64, 0, 0, 0, 0, 0};
  solve(load);
  EXPECT_EQ(status, status::BAD_CONTROL);
  EXPECT_TRUE(G.calls.empty());
}

TEST_F(Solve, FatalPileStatusReturnsAtOnce) {
  struct Fatal {
    static void force(CapVector& F, const CapVector& U, int32_t& s) {
      spring_force(F, U, s);
      s = 13;
    }
  };
  GroupModel model = SPRINGS;
  model.force = Fatal::force;
  const double load[6] = {64, 0, 0, 0, 0, 0};
  std::copy(load, load + 6, P.c);
  SOLVE(0, status, load_out, disp_out, P, pd_loads, pd_values, pd_point, pd_flags, model);
  EXPECT_EQ(status, 13);
  EXPECT_EQ(force_calls(), 1);
  EXPECT_TRUE(iterations_of('K').empty());
  EXPECT_EQ(RUNCTL.IWRN25, 0);
}

}  // namespace
}  // namespace korva

// ---- real piles: linear springs along the piles ----

namespace korva {
namespace {

std::vector<std::array<double, 6>> fvec_states;

void recording_fvec(CapVector& F, const CapVector& U, int32_t& status) {
  fvec_states.push_back({U[0], U[1], U[2], U[3], U[4], U[5]});
  FVEC(F, U, status);
}

// Vertical piles of one property set on linear springs k per unit length
// (EI 1e6, k 1, 200 increments over 10 / beta), fixed to the cap, with
// axial and torsional head springs.
class SolveWithPiles : public test::PyTest {
 protected:
  static constexpr double EI = 1.0e6, K = 1.0, KAX = 2.0e4, KTOR = 3.0e5;
  static constexpr int INC = 200;
  const double BETA = std::pow(K / (4.0 * EI), 0.25);

  void SetUp() override {
    PyTest::SetUp();
    reset_envelope_tables();
    reset_analysis_state();
    RUNCTL.IANTYP = 3;
    RUNCTL.IKIPS = 0;
    UNITLBL(1, 0);
    COLLBL(3);
    CURCTL.CTL.MAXITP = 100;
    CURCTL.CTL.TOLPIL = 1.0e-10;
    CURCTL.ILINSP = 1;
    CURCTL.ICASE = 1;
    LCASE.NLCASE = 1;
    CURCTL.CTL.FINCR = 1.0;
    CURCTL.CTL.FINCMN = 0.01;
    CURCTL.CTL.MAXITC = 100;
    CURCTL.CTL.TOLCAP = 1.0e-6;
    CURCTL.CTL.IOUTLV = 0;
    CURCTL.CTL.NPREVN = 1;
    FILNAM.NAME[namesdat::PROGRESS] = dir.file("progress");
    FILNAM.NAME[namesdat::TMPTAB] = dir.file("tmptab");
    FILNAM.NAME[namesdat::STOPREQ] = dir.file("stop");
    FILNAM.NAME[namesdat::PWARN] = dir.file("pilewarn");
    for (const auto& [u, name] : std::vector<std::pair<int, std::string>>{
             {unit::RUNTIME, "runtime"}, {unit::RESULTS, "results"}, {unit::DEBUG, "debug"},
             {unit::SUMMARY, "summary"}, {unit::REPORT2, "report2"}, {unit::STATUS, "status"},
             {unit::SUMLINES, "sumlines"}}) {
      ASSERT_EQ(open_unit(u, dir.file(name)), 0) << name;
    }
    const double len = 10.0 / BETA;
    test::SoilLayer l = test::uniform_layer(1, -len / INC, 2.0 * len, 0.0, 0.0, 0.0);
    l.k[0] = l.k[1] = 0.01;
    test::set_profile({l});
    test::set_section(1, INC, len, 24.0);
    for (int e = 1; e <= 2; ++e) {
      SECTAB.SEIZ(1, 1, e) = SECTAB.SEIY(1, 1, e) = EI;
      SECTAB.SAREA(1, 1, e) = SECTAB.SIZ(1, 1, e) = SECTAB.SIY(1, 1, e) = 1.0;
    }
    fvec_states.clear();
  }
  void TearDown() override {
    close_all_units();
    CURCTL.ILINSP = 0;
    RUNCTL.NPILE = 0;
    PyTest::TearDown();
  }

  void add_pile(int32_t p, double y, double z) {
    RUNCTL.NPILE = std::max(RUNCTL.NPILE, p);
    PILTAB.IPROP(p) = 1;
    PILTAB.XHEAD(p) = PILTAB.XOFF(p) = 0.0;
    PILTAB.YHEAD(p) = y;
    PILTAB.ZHEAD(p) = z;
    PILTAB.ALPHA(p) = 0.0;
    PILTAB.BETA(p) = std::acos(-1.0) / 2.0;
    PILTAB.THETA(p) = 0.0;
    PILTAB.IHCON(p) = PILTAB.IHCONY(p) = 2;
    PILTAB.PNUM(p) = PILTAB.FAXL(p) = 1.0;
    PILTAB.PFAC(p) = PILTAB.YFAC(p) = 1.0;
    for (int j = 1; j <= INC + 1; ++j) EQSTIF.EQKNOD(p, j) = K;
    EQSTIF.EQKAX(p) = KAX;
    EQSTIF.EQKTOR(p) = KTOR;
  }

  // Solves the case; returns the cap displacement of the last iteration's
  // evaluation (a linear group is solved by iteration 1 up to the
  // difference steps, iteration 2 only confirms it).
  std::array<double, 6> solve(const double load[6]) {
    CapVector P, lo, du, pl, pv;
    double pp[3] = {};
    int32_t pf[6] = {};
    std::copy(load, load + 6, P.c);
    GroupModel model = engine_group_model();
    model.force = recording_fvec;
    SOLVE(0, status, lo, du, P, pl, pv, pp, pf, model);
    return fvec_states.empty() ? std::array<double, 6>{} : fvec_states.back();
  }

  test::TempDir dir;
  int32_t status = 0;
};

TEST_F(SolveWithPiles, SinglePileAtTheOriginRespondsAsAFreeHeadPile) {
  // The cap may rotate and carries no moment, so the fixed head carries none
  // either: a free-head pile on a beam on an elastic foundation, deflection
  // 2 H beta / k and slope 2 H beta^2 / k (long pile); axial and torsional
  // movements from the head springs. The axial load is applied on its own:
  // with the lateral load it would act on the bent pile.
  const double H = 100.0, V = 1000.0, T = 500.0;
  struct Case {
    double load[6];
    double U[6];  // expected; rotation about Z by its magnitude
    double tol;   // relative
  };
  const Case cases[] = {
      {{V, 0, 0, 0, 0, 0}, {V / KAX, 0, 0, 0, 0, 0}, 1e-6},
      {{0, H, 0, T, 0, 0},
       {0, 2.0 * H * BETA / K, 0, T / KTOR, 0, 2.0 * H * BETA * BETA / K},
       0.01},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    add_pile(1, 0.0, 0.0);
    const std::array<double, 6> U = solve(c.load);
    ASSERT_EQ(status, 0);
    EXPECT_LE(fvec_states.size(), 3u);
    for (int i = 0; i < 6; ++i) {
      const double got = i == 5 ? std::fabs(U[i]) : U[i];
      const double scale = std::fabs(c.U[i]);
      // Components that stay at rest: within the convergence floors.
      EXPECT_NEAR(got, c.U[i], c.U[i] == 0.0 ? 1e-9 : c.tol * scale) << "component " << i + 1;
    }
  }
}

TEST_F(SolveWithPiles, SymmetricTwoByTwoGroupSharesTheLoadEqually) {
  // Heads at Y, Z = +-30. Vertical load: the axial movements of a rotation
  // about Z would cancel in the vertical sum, so U1 = V / (4 kax) and each
  // pile carries V / 4. Lateral load along Y: the group is symmetric about
  // the X-Y plane, so nothing moves along Z or rotates about X or Y, and the
  // piles mirrored in that plane (1 and 3, 2 and 4) carry the same forces;
  // the rotation about Z pushes one pair down and pulls the other up by the
  // same axial force (which changes their lateral shares).
  const double H = 400.0, V = 4000.0;
  for (int lateral = 0; lateral <= 1; ++lateral) {
    TearDown();
    SetUp();
    add_pile(1, 30.0, 30.0);
    add_pile(2, -30.0, 30.0);
    add_pile(3, 30.0, -30.0);
    add_pile(4, -30.0, -30.0);
    const double load[6] = {lateral ? 0.0 : V, lateral ? H : 0.0, 0.0, 0.0, 0.0, 0.0};
    const std::array<double, 6> U = solve(load);
    ASSERT_EQ(status, 0);
    if (!lateral) {
      EXPECT_NEAR(U[0], V / (4.0 * KAX), 1e-6 * V / KAX);
    }
    EXPECT_NEAR(U[2], 0.0, 1e-9);
    EXPECT_NEAR(U[3], 0.0, 1e-12);
    EXPECT_NEAR(U[4], 0.0, 1e-12);
    CapVector F;
    int32_t s = 0;
    FVEC(F, {{U[0], U[1], U[2], U[3], U[4], U[5]}}, s);
    ASSERT_EQ(s, 0);
    if (!lateral) {
      for (int p = 1; p <= 4; ++p) EXPECT_NEAR(PILMAT.PFORCE(p, 1, 1), -V / 4.0, 1e-6 * V) << p;
    } else {
      EXPECT_NEAR(PILMAT.PFORCE(1, 2, 1), PILMAT.PFORCE(3, 2, 1), 1e-6 * H);
      EXPECT_NEAR(PILMAT.PFORCE(2, 2, 1), PILMAT.PFORCE(4, 2, 1), 1e-6 * H);
      EXPECT_NEAR(PILMAT.PFORCE(1, 1, 1), PILMAT.PFORCE(3, 1, 1), 1e-6 * H);
      EXPECT_NEAR(PILMAT.PFORCE(1, 1, 1), -PILMAT.PFORCE(2, 1, 1), 1e-6 * H);
    }
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(load[i] + F[i], 0.0, 1e-4 * H) << i;
  }
}

TEST_F(Solve, MatrixTooSoftIsBoundedByHalvingTheIncrement) {
  // The derivative reported is a tenth of the true one: a plain Newton
  // increment is ten times the exact one and the error grows ninefold, of
  // alternating sign, every iteration. The out-of-balance load at the end
  // of the first increment is -9 times the one at its start (it works
  // against the increment 9 times as hard as the first worked for it); at
  // the halved increments, 5, 2.5 and 1.25 times the exact one, it is -4,
  // -1.5 and -0.25 times it. Three halvings, and the step goes on at 1/8 of
  // each Newton increment: 1.25 times the remaining error, leaving -0.25 of
  // it every iteration.
  G.scale = 0.1;
  const double load[6] = {64, 128, 32, 16, 8, 4};
  solve(load);
  EXPECT_EQ(status, 0);
  // The springs at the origin: U = load / k.
  const double exact[6] = {1.0, 2.0, 0.5, 16.0 / 512, 8.0 / 512, 4.0 / 512};
  const double* U = last_U();
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(U[i], exact[i], 1.0e-4 * std::fabs(exact[i])) << i;
  // One step at the full load, no retry.
  EXPECT_EQ(runtime_lines_with("     STEP").size(), 1u);
  EXPECT_EQ(lines("status"), (Lines{"    1 ANALYSIS COMPLETED"}));
}

TEST_F(Solve, SingularMatrixAfterAProperOneTakesTheProperInverse) {
  // The derivative vanishes from iteration 2 of every step on, as where
  // every pile's curve has gone flat: the inverse of iteration 1's matrix
  // stands in for it (with linear springs its increment is the exact one,
  // here zero), so both steps converge in iteration 2 without a
  // zero-determinant warning or a retried step.
  G.zero_stiffness_from = 2;
  CURCTL.CTL.FINCR = 0.5;
  const double load[6] = {64, 128, 0, 0, 0, 512};
  solve(load);
  EXPECT_EQ(status, 0);
  const double* U = last_U();
  EXPECT_NEAR(U[0], 1.0, 1.0e-9);
  EXPECT_NEAR(U[1], 2.0, 1.0e-9);
  EXPECT_NEAR(U[5], 1.0, 1.0e-9);
  EXPECT_TRUE(runtime_lines_with("     ** WARNING **").empty());
  EXPECT_EQ(runtime_lines_with("     STEP").size(), 2u);
}

}  // namespace
}  // namespace korva
