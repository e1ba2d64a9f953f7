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
#include <string>

#include "common/anctl.h"
#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/listdirected.h"
#include "common/numeric.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/soilprf.h"
#include "common/status.h"
#include "common/unitconv.h"
#include "engine/engine.h"
#include "input/loads.h"
#include "plate/plate.h"
#include "soil/soil.h"
#include "solver/capelements.h"
#include "solver/group.h"
#include "solver/solve_state.h"
#include "solver/solver.h"

namespace korva {

namespace {

constexpr GroupModel ENGINE_MODEL{FVEC, STIFF, RFJAC, REDFDIR, PASTRAP, PASTJAC, PELSUM, PELJAC};

// Floors below which an increment, or the sum of the increments of a step,
// counts as converged: the fine one always, the coarse one from the
// iteration after LAST_FINE_ITERATION. Both are single-precision values.
constexpr double FLOOR_FINE = double(1.0e-12f);
constexpr double FLOOR_COARSE = double(1.0e-8f);
constexpr int32_t LAST_FINE_ITERATION = 40;
// Soil movement is ramped in over the first iterations of a step, and the
// step is not tested for convergence before the ramp has settled.
constexpr int32_t RAMP_ITERATIONS = 10;
constexpr int32_t LAST_UNTESTED_WITH_MOVEMENT = 11;
// The derivative of the reduction factors enters after iteration 10; for a
// pure torsion only up to iteration 20.
constexpr int32_t FACTOR_JACOBIAN_AFTER = 10;
constexpr int32_t FACTOR_JACOBIAN_TORSION_LAST = 20;
// Load fraction that ends an abandoned stepping.
constexpr double FRACTION_ABANDONED = double(1.1f);
// Bounds of the loops: step attempts of one solve (a load increment of
// 1.0E-4 with every step retried a few times stays well inside), and
// iterations of one step whatever the iteration limit of the input asks.
constexpr int32_t MAX_STEP_ATTEMPTS = 10000;
constexpr int32_t MAX_STEP_ITERATIONS = 100000;

// ---- records of the runtime, results and debug trace files ----

const Format FMT_OPENING("(/,'     GLOBAL ITERATIONS')");
const Format FMT_STEP("(/,5X,'STEP ',I5,', TCUR ',F10.4,', DTCUR ',F10.4)");
const Format FMT_ITERATION("(5X,'ITERATION ',I4)");
const Format FMT_ERRDSP("(19X,'- ErrDsp ',E13.5,', IncDsp ',E13.5,', TotDsp ',E13.5)");
const Format FMT_ERRROT("(19X,'- ErrRot ',E13.5,', IncRot ',E13.5,', TotRot ',E13.5)");
const Format FMT_MAXDSP("(19X,'- MaxDsp ',E13.5,', MaxRot ',E13.5)");
const Format FMT_SINGULAR_RESULTS(
    "(5X,'** WARNING **  ','DETERMINANT OF STIFFNESS MATRIX IS ZERO',/)");
const Format FMT_SINGULAR_RUNTIME(
    "(/,/,5X,'** WARNING **  ','DETERMINANT OF STIFFNESS MATRIX IS ZERO',/)");
const Format FMT_ABANDON_TEXT("(/,/,5X,'** WARNING **  ',A,/)");
const Format FMT_ABANDON_ITERATIONS(
    "(/,/,5X,'** WARNING **  ','PILE CAP DISPL DOES NOT CONVERGE AFTER,',I5,2X,'ITERATIONS',/)");
const Format FMT_MATRIX_ROW("('SE ',I2,12E13.5)");
const Format FMT_VECTOR6("(A5,6E13.5)");
const Format FMT_VECTOR12("(A5,12E13.5)");
const Format FMT_DETAIL_VALUE("(1PG14.6)");

// ---- the progress file ----

const Format FMT_PROGRESS_CASE("(A,I3,'/',I3,' (',I2,'/',I2,' proc.)')");
const Format FMT_PROGRESS_STEP("(' STEP:',I5)");
const Format FMT_PROGRESS_POINT("(' POINT:',I3,'/',I3,' STEP:',I5)");
const Format FMT_PROGRESS_DOF("(' DOF:',I3,'/',I3,' STEP:',I5)");
const Format FMT_PROGRESS_TCUR_WIDE("(' TCUR:',F10.4)");
const Format FMT_PROGRESS_TCUR_NARROW("(' TCUR:',F9.3)");
const Format FMT_PROGRESS_ITERATION("(' ITERATION:',I5)");

enum class Progress { iteration, step_end, final };

// Writes the progress pair: the case line and the step line of the point
// loop, then an empty record. The file holds only the latest pair; a file
// that cannot be opened or written is passed over.
void write_progress(const SolveState& s, Progress kind) {
  std::string first = format_text(
      FMT_PROGRESS_CASE, s.combination == 0 ? "- ANALYSIS FOR LOAD CASE " : "- ANALYSIS FOR LOAD COMB ",
      CURCTL.ICASE, s.combination == 0 ? LCASE.NLCASE : LCOMB.NLCOMB, RUNTIM.NTHRUN, RUNTIM.NPROC);

  std::string second;
  bool wide = false;
  if (ANCTL.NPOINT == 1 || ANCTL.IPOINT == ANCTL.NPOINT) {
    second = format_text(FMT_PROGRESS_STEP, s.step);
    wide = true;
  } else if (ANCTL.IINCPT == 1) {
    second = format_text(FMT_PROGRESS_POINT, ANCTL.IPOINT, ANCTL.NPOINT - 1, s.step);
  } else if (TGTHIST.ITGSW == 1) {
    second = format_text(FMT_PROGRESS_POINT, ANCTL.IPOINT, ANCTL.IDOF, s.step);
  } else {
    second = format_text(FMT_PROGRESS_DOF, ANCTL.IPOINT, ANCTL.IDOF, s.step);
  }
  const Format& tcur = wide ? FMT_PROGRESS_TCUR_WIDE : FMT_PROGRESS_TCUR_NARROW;
  switch (kind) {
    case Progress::iteration:
      second += format_text(tcur, s.TCUR);
      second += format_text(FMT_PROGRESS_ITERATION, s.iteration);
      break;
    case Progress::step_end:
      second += format_text(tcur, s.last_fraction);
      second += " COMPLETED";
      break;
    case Progress::final:
      second += " COMPLETED";
      break;
  }

  write_progress_records({first, second}, 1);
}

// ---- small matrix and vector helpers (6 x 6 by columns) ----

double& at(double* K, int i, int j) { return K[6 * (j - 1) + (i - 1)]; }

void set_zero(double* v, int n) { std::fill(v, v + n, 0.0); }
void copy(const double* from, double* to, int n) { std::copy(from, from + n, to); }

// Each off-diagonal pair takes the mean of the two.
void symmetrise(double* K) {
  for (int j = 2; j <= 6; ++j) {
    for (int i = 1; i < j; ++i) {
      const double mean = 0.5 * (at(K, i, j) + at(K, j, i));
      at(K, i, j) = mean;
      at(K, j, i) = mean;
    }
  }
}

// Limits the coupling terms of a symmetric K row by row: a term larger in
// magnitude than half the row's diagonal is set, with its mirror, to that
// bound with its own sign. After the six rows every term is within half of
// both diagonals that it couples.
void limit_coupling(double* K) {
  for (int i = 1; i <= 6; ++i) {
    const double bound = 0.5 * std::fabs(at(K, i, i));
    for (int j = 1; j <= 6; ++j) {
      if (j == i || !(std::fabs(at(K, i, j)) > bound)) continue;
      const double v = std::copysign(bound, at(K, i, j));
      at(K, i, j) = v;
      at(K, j, i) = v;
    }
  }
}

// ---- the working cells of one call that solve_end does not read ----

struct Work {
  double K[36];            // Newton matrix; inverted in place
  double Kp[36];           // passive term
  double Kr[36];           // reduction-factor term
  double A[144];           // augmented matrix of the point of definition; inverted in place
  double y_case_start[12]; // case sum of y at the start of the step
};

enum class StepEnd { converged, failed, leave };

void write_singular_warning() {
  write_formatted(unit::RESULTS, FMT_SINGULAR_RESULTS);
  write_formatted(unit::RUNTIME, FMT_SINGULAR_RUNTIME);
  flush_unit(unit::RUNTIME);
}

// The warning that ends an abandoned stepping, chosen by the pile error
// word: none after a singular matrix.
void write_abandon_warning() {
  const int32_t code = RUNCTL.IPILER;
  if (code == 2) return;
  const bool on_results = CURCTL.IMODE <= 0 && ANCTL.IINCPT <= 0;
  auto put = [&](int u) {
    if (code == 1) {
      write_formatted(u, FMT_ABANDON_TEXT, "NO CLOSURE ON LATERAL PILE ANALYSIS    ");
    } else if (code == 5) {
      write_formatted(u, FMT_ABANDON_TEXT, "P-Y CURVES DO NOT EXTEND LENGTH OF PILE(S)");
    } else {
      write_formatted(u, FMT_ABANDON_ITERATIONS, CURCTL.MAXITC);
    }
  };
  if (on_results) put(unit::RESULTS);
  put(unit::RUNTIME);
  flush_unit(unit::RUNTIME);
}

void write_iteration_lines(const SolveState& s) {
  write_formatted(unit::RUNTIME, FMT_ITERATION, s.iteration);
  flush_unit(unit::RUNTIME);
  write_formatted(unit::RUNTIME, FMT_ERRDSP, s.ErrDsp, s.IncDsp, s.TotDsp);
  write_formatted(unit::RUNTIME, FMT_ERRROT, s.ErrRot, s.IncRot, s.TotRot);
  if (CURCTL.IALTOL == 1) write_formatted(unit::RUNTIME, FMT_MAXDSP, s.MaxDsp, s.MaxRot);
  flush_unit(unit::RUNTIME);
}

void write_trace_vectors(const SolveState& s, bool augmented) {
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
  write_formatted(unit::DEBUG, FMT_VECTOR6, "DDV  ", std::span<const double>(s.dU, 6));
  write_formatted(unit::DEBUG, FMT_VECTOR6, "DFV  ", std::span<const double>(s.R, 6));
  write_formatted(unit::DEBUG, FMT_VECTOR6, "UDV  ", std::span<const double>(s.dUstep, 6));
  write_formatted(unit::DEBUG, FMT_VECTOR6, "DV   ", std::span<const double>(s.U, 6));
  write_formatted(unit::DEBUG, FMT_VECTOR6, "FV   ", std::span<const double>(s.P_iter, 6));
  write_formatted(unit::DEBUG, FMT_VECTOR6, "RV   ", std::span<const double>(s.F, 6));
}

// One half (translations or rotations) of the convergence test.
bool part_converged(double err, double inc, double tot, double largest, double alt_tol,
                    int32_t iteration) {
  if (err <= CURCTL.TOLCAP) return true;
  if (inc <= FLOOR_FINE || tot <= FLOOR_FINE) return true;
  if (iteration > LAST_FINE_ITERATION && (inc <= FLOOR_COARSE || tot <= FLOOR_COARSE)) return true;
  return CURCTL.IALTOL == 1 && largest <= alt_tol;
}

// A pile failure or a singular matrix: the iteration counts as the one after
// the limit, without convergence, so the step fails at once.
StepEnd fail_iteration(SolveState& s) {
  s.iteration = std::min(CURCTL.MAXITC, MAX_STEP_ITERATIONS) + 1;
  return StepEnd::failed;
}

bool pile_failed() { return RUNCTL.IPILER == 1 || RUNCTL.IPILER == 5; }

// The iterations of one load step, from the state at its start.
StepEnd run_iterations(SolveState& s, Work& w, const GroupModel& m, int32_t& status) {
  const int32_t limit = std::min(CURCTL.MAXITC, MAX_STEP_ITERATIONS);
  while (s.iteration <= MAX_STEP_ITERATIONS) {
    ++s.iteration;
    const int32_t it = s.iteration;
    RUNCTL.IPILER = 0;
    RUNCTL.NWBRG = RUNCTL.NWPUL = RUNCTL.NWTOR = 0;

    write_progress(s, Progress::iteration);
    if (stop_requested()) {
      status = status::STOPPED;
      return StepEnd::leave;
    }

    // The reduction factors follow the current direction of the cap movement.
    if (RUNCTL.IGRPRF > 0) m.factor_direction(s.U, s.P, it, s.torsion_only);

    RUNCTL.IWRN25 = 1;
    const int npts = std::min(SMOVPRF.NSMJ2, MXSMJ2);
    for (int k = 1; k <= npts; ++k) {
      SMOVPRF.SMJMVY(k) = SMOVPRF.SMJFCY(k) * s.TCUR;
      SMOVPRF.SMJMVZ(k) = SMOVPRF.SMJFCZ(k) * s.TCUR;
    }
    // Distributed loads follow the fraction of the step; soil movements are
    // ramped from the last converged fraction over the first iterations.
    const double ramp = it <= RAMP_ITERATIONS
                            ? s.last_fraction + it * (s.TCUR - s.last_fraction) / RAMP_ITERATIONS
                            : s.TCUR;
    DLSTEP(s.TCUR);
    SMSTEP(ramp);

    // The one evaluation of the iteration that collects the pile warnings;
    // the file then holds the warnings of the latest iteration.
    if (open_unit(unit::PWARN, FILNAM.NAME[21]) != 0) {
      RUNCTL.IWRN25 = 0;
      status = status::FILE_OPEN;
      add_error_detail("FILE OF Names.dat RECORD 21 (PILE WARNINGS) CANNOT BE OPENED: '" +
                       FILNAM.NAME[21] + "'");
      return StepEnd::leave;
    }
    m.force(s.F, s.U, status);
    close_unit(unit::PWARN);
    RUNCTL.IWRN25 = 0;
    if (status != 0) return StepEnd::leave;
    if (pile_failed()) return fail_iteration(s);

    for (int i = 0; i < 6; ++i) s.P_iter[i] = s.TCUR * s.P0[i];
    copy(s.P_iter, s.P, 6);
    if (s.pd_path == 1) {
      for (int i = 0; i < 6; ++i) {
        s.pd_loads_step[i] = s.pd_loads[i] * s.TCUR;
        s.pd_values[i] = s.pd_values0[i] * s.TCUR;
      }
    }

    double Ukeep[6];
    copy(s.U, Ukeep, 6);
    m.stiffness(w.K, s.U, s.dU, it, s.stiffness_flag, status);
    copy(Ukeep, s.U, 6);
    if (status != 0) return StepEnd::leave;

    // Passive resistance of an embedded cap.
    const int32_t method = CAPPAS.IPASMD;
    if (RUNCTL.ICAPOP > 0 && (method == 0 || method == 1)) {
      if (method == 0) {
        m.cap_load(s.Fp, s.U, status);
        if (status == 0) m.cap_load_jacobian(w.Kp, s.U, s.dU, it, s.stiffness_flag, status);
      } else {
        m.cap_element(s.Fp, s.U, status);
        if (status == 0) m.cap_element_jacobian(w.Kp, s.U, s.dU, it, s.stiffness_flag, status);
      }
      copy(Ukeep, s.U, 6);
      if (status != 0) return StepEnd::leave;
      for (int i = 0; i < 6; ++i) s.F[i] += s.Fp[i];
      for (int i = 0; i < 36; ++i) w.K[i] += w.Kp[i];
      s.H[0] = std::fabs(s.Fp[1]);
      s.H[1] = std::fabs(s.Fp[2]);
      if (std::fabs(s.Fp[1]) > 0.0) {
        s.position = s.Fp[5] / s.Fp[1];
      } else if (std::fabs(s.Fp[2]) > 0.0) {
        s.position = -(s.Fp[4] / s.Fp[2]);
      } else {
        s.position = RUNCTL.NPILE >= 1 ? PILTAB.XHEAD(RUNCTL.NPILE) : 0.0;
      }
    }

    if (RUNCTL.IGRPRF > 0 && it > FACTOR_JACOBIAN_AFTER &&
        (it <= FACTOR_JACOBIAN_TORSION_LAST || s.torsion_only != 1)) {
      m.factor_jacobian(w.Kr, s.U, s.dU, s.P_iter, it, s.stiffness_flag, s.torsion_only, status);
      copy(Ukeep, s.U, 6);
      if (status != 0) return StepEnd::leave;
      for (int i = 0; i < 36; ++i) w.K[i] += w.Kr[i];
    }

    for (int i = 0; i < 6; ++i) s.R[i] = -(s.P_iter[i] + s.F[i]);
    PYWHL.IPYCAP = 0;
    if (pile_failed()) return fail_iteration(s);

    bool augmented = false;
    if (ANCTL.ISTFLP == 1) {
      // A point of a stiffness column: only cap component IPOINT moves.
      const int32_t p = ANCTL.IPOINT;
      const double kpp = (p >= 1 && p <= 6) ? at(w.K, p, p) : 0.0;
      if (kpp == 0.0 || !std::isfinite(kpp)) {
        write_singular_warning();
        RUNCTL.IPILER = 2;
        return fail_iteration(s);
      }
      set_zero(s.dU, 6);
      s.dU[p - 1] = s.R[p - 1] / kpp;
    } else {
      write_record(unit::DEBUG);
      write_list(unit::DEBUG, ListRecord() << it);
      copy(w.K, s.Kcopy, 36);
      if (it == 1) symmetrise(w.K);
      int32_t singular = 0;
      if (s.pd_path == 1) {
        augmented = true;
        if (it == 1) limit_coupling(w.K);
        PDMAT(w.A, w.K, s.pd_point, s.pd_flags);
        for (int i = 1; i <= 12; ++i) {
          double row[12];
          for (int j = 1; j <= 12; ++j) row[j - 1] = w.A[12 * (j - 1) + (i - 1)];
          write_formatted(unit::DEBUG, FMT_MATRIX_ROW, i, std::span<const double>(row, 12));
        }
        MATINV(w.A, 12, 12, singular);
        if (singular == 0) {
          PDRHS(s.r1, s.r2, s.R, s.F, s.pd_values, s.U, s.pd_point, s.pd_flags);
          AMUL12(s.y, w.A, s.r1);
          copy(s.y, s.dU, 6);
        }
      } else {
        MATINV(w.K, 6, 6, singular);
        if (singular == 0) AMUL6(s.dU, w.K, s.R);
      }
      if (singular != 0) {
        write_singular_warning();
        RUNCTL.IPILER = 2;
        return fail_iteration(s);
      }
    }

    for (int i = 0; i < 6; ++i) {
      s.U[i] += s.dU[i];
      s.dUstep[i] += s.dU[i];
    }
    if (augmented) {
      for (int i = 0; i < 6; ++i) s.y_step[i] += s.y[i];
      for (int i = 6; i < 12; ++i) s.y_step[i] = s.y[i];
      for (int i = 0; i < 12; ++i) s.y_case[i] = w.y_case_start[i] + s.y_step[i];
    }
    write_trace_vectors(s, augmented);

    VNORM(s.dU, s.IncDsp, s.IncRot);
    VNORM(s.dUstep, s.TotDsp, s.TotRot);
    CAPMAX(s.dU, s.MaxDsp, s.MaxRot);
    s.ErrDsp = s.TotDsp != 0.0 ? s.IncDsp / s.TotDsp : s.IncDsp;
    s.ErrRot = s.TotRot != 0.0 ? s.IncRot / s.TotRot : s.IncRot;
    write_iteration_lines(s);

    if (it == 1) continue;
    if (s.soil_movement == 1 && it <= LAST_UNTESTED_WITH_MOVEMENT) continue;
    const bool translations =
        part_converged(s.ErrDsp, s.IncDsp, s.TotDsp, s.MaxDsp, CURCTL.TOLCAD, it);
    const bool rotations =
        part_converged(s.ErrRot, s.IncRot, s.TotRot, s.MaxRot, CURCTL.TOLCAR, it);
    if (translations && rotations) return StepEnd::converged;
    if (it > limit) return StepEnd::failed;
  }
  return StepEnd::failed;
}

}  // namespace

const GroupModel& engine_group_model() { return ENGINE_MODEL; }

void SOLVE(int32_t combination, int32_t& status, double load_out[6], double disp_out[6],
           double P[6], const double pd_loads[6], double pd_values[6], const double pd_point[3],
           const int32_t pd_flags[6], const GroupModel& model) {
  RUNCTL.NWBRG = RUNCTL.NWPUL = RUNCTL.NWTOR = 0;
  RUNCTL.IWRN25 = 0;
  PYWHL.IPYCAP = 0;

  if (RUNCTL.IFLXCP > 0) {
    FLEXCAP(P, status);
    RUNCTL.IPRINT = 0;
    return;
  }

  // A load fraction that never grows would never end the stepping; the
  // input refuses such a factor, and so does the solver for any caller.
  if (!(CURCTL.FINCR > 0.0)) {
    status = status::BAD_CONTROL;
    add_error_detail(std::string(combination == 0 ? "LOAD CASE " : "LOAD COMBINATION ") +
                     std::to_string(CURCTL.ICASE) + ": LOAD INCREMENT FACTOR " +
                     format_text(FMT_DETAIL_VALUE, CURCTL.FINCR) +
                     ", EXPECTED A VALUE ABOVE 0");
    return;
  }

  SolveState s;
  Work w{};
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

  copy(P, s.P0, 6);
  copy(pd_values, s.pd_values0, 6);
  s.TCUR = s.DTCUR = CURCTL.FINCR;
  RUNCTL.IPILER = 0;
  PYWHL.IPYWHL = 0;

  write_formatted(unit::RUNTIME, FMT_OPENING);
  flush_unit(unit::RUNTIME);

  SOILPRF.FACJ2 = 1.0;
  s.torsion_only = TORONLY(s.P0);
  DLSAVE();
  SMSAVE(s.soil_movement);
  s.last_fraction = 0.0;
  s.step = 0;
  s.stiffness_flag = SMOVPRF.NSMJ2 > 0 ? 1 : (s.pd_path == 1 ? 1 : 0);

  if (CURCTL.FINCR > 1.0) {
    s.iteration = 0;
    s.outcome = 0;
  } else {
    int32_t attempts = 0;
    while (s.TCUR <= 1.0) {
      ++attempts;
      ++s.step;
      write_formatted(unit::RUNTIME, FMT_STEP, s.step, s.TCUR, s.DTCUR);
      flush_unit(unit::RUNTIME);

      set_zero(s.dU, 6);
      set_zero(s.dUstep, 6);
      set_zero(s.y_step, 12);
      s.iteration = 0;

      const StepEnd end = run_iterations(s, w, model, status);
      if (end == StepEnd::leave) return;

      bool abandon = false;
      if (end == StepEnd::converged) {
        s.last_fraction = s.TCUR;
        for (int i = 0; i < 6; ++i) s.Ustart[i] += s.dUstep[i];
        copy(s.Ustart, s.U, 6);
        for (int i = 0; i < 12; ++i) w.y_case_start[i] += s.y_step[i];
        copy(w.y_case_start, s.y_case, 12);
        s.TCUR += s.DTCUR;
        if (s.TCUR > 1.0 && s.last_fraction < 1.0 - MODCOM.EPS14) s.TCUR = 1.0;
        s.outcome = 1;
      } else {
        s.DTCUR *= 0.5;
        copy(s.Ustart, s.U, 6);
        copy(w.y_case_start, s.y_case, 12);
        s.outcome = -1;
        // An increment that has vanished can never reach the full load.
        abandon = CURCTL.FINCMN > s.DTCUR || !(s.DTCUR > 0.0);
        if (!abandon) {
          s.TCUR -= s.DTCUR;
          --s.step;
        }
      }
      if (!abandon && s.TCUR <= 1.0 && attempts >= MAX_STEP_ATTEMPTS) abandon = true;
      if (abandon) {
        write_abandon_warning();
        s.TCUR = FRACTION_ABANDONED;
        s.outcome = -1;
      }
      write_progress(s, Progress::step_end);
    }
  }

  write_progress(s, Progress::final);
  solve_end(s, status);
  RUNCTL.IPRINT = 0;
}

}  // namespace korva
