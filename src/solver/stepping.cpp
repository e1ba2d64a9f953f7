// Records and small rules of the load stepping that the cap solvers share:
// the progress pairs, the runtime lines of the steps and iterations, the
// warnings of a singular matrix and of an abandoned stepping, the pile
// warnings file, the stop poll, the load of a fraction and the matrix rules
// of a step's first iteration.
#include "solver/stepping.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/anctl.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/progress.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/unitnumbers.h"
#include "input/loads.h"

namespace korva {

namespace {

// Soil movement is ramped in over the first iterations of a step, and the
// step is not tested for convergence before the ramp has settled.
constexpr int32_t RAMP_ITERATIONS = 10;
constexpr int32_t LAST_UNTESTED_WITH_MOVEMENT = 11;

const Format FMT_OPENING("(/,'     GLOBAL ITERATIONS')");
const Format FMT_STEP("(/,5X,'STEP ',I5,', TCUR ',F10.4,', DTCUR ',F10.4)");
const Format FMT_ITERATION("(5X,'ITERATION ',I4)");
const Format FMT_ERRDSP("(19X,'- ErrDsp ',E13.5,', IncDsp ',E13.5,', TotDsp ',E13.5)");
const Format FMT_ERRROT("(19X,'- ErrRot ',E13.5,', IncRot ',E13.5,', TotRot ',E13.5)");
const Format FMT_MAXDSP("(19X,'- MaxDsp ',E13.5,', MaxRot ',E13.5)");
const Format FMT_REFINED(
    "(19X,'- OUT OF BALANCE WHERE THE CAP CANNOT IMPROVE: PILES SOLVED TO ',E13.5)");
const Format FMT_UNRESOLVED("(19X,'- OUT OF BALANCE WHERE THE CAP CANNOT IMPROVE: THE STEP FAILS')");
const Format FMT_SINGULAR_RESULTS(
    "(5X,'** WARNING **  ','DETERMINANT OF STIFFNESS MATRIX IS ZERO',/)");
const Format FMT_SINGULAR_RUNTIME(
    "(/,/,5X,'** WARNING **  ','DETERMINANT OF STIFFNESS MATRIX IS ZERO',/)");
const Format FMT_ABANDON_TEXT("(/,/,5X,'** WARNING **  ',A,/)");
const Format FMT_ABANDON_ITERATIONS(
    "(/,/,5X,'** WARNING **  ','PILE CAP DISPL DOES NOT CONVERGE AFTER,',I5,2X,'ITERATIONS',/)");
const Format FMT_DETAIL_VALUE("(1PG14.6)");

const Format FMT_PROGRESS_CASE("(A,I3,'/',I3,' (',I2,'/',I2,' proc.)')");
const Format FMT_PROGRESS_STEP("(' STEP:',I5)");
const Format FMT_PROGRESS_POINT("(' POINT:',I3,'/',I3,' STEP:',I5)");
const Format FMT_PROGRESS_DOF("(' DOF:',I3,'/',I3,' STEP:',I5)");
const Format FMT_PROGRESS_TCUR_WIDE("(' TCUR:',F10.4)");
const Format FMT_PROGRESS_TCUR_NARROW("(' TCUR:',F9.3)");
const Format FMT_PROGRESS_ITERATION("(' ITERATION:',I5)");

}  // namespace

CapMeasures measure_increment(const double* dU_origin, const double* dUstep_origin, int32_t ndof) {
  CapMeasures m;
  // Measured as the group's centre moves, so that a rotation does not count
  // its offset from the origin as a translation.
  const GroupFrame g = group_frame();
  double dU[6] = {}, dUstep[6] = {};
  movement_at(dU_origin, dU, ndof, g.centre);
  movement_at(dUstep_origin, dUstep, ndof, g.centre);
  if (ndof == 3) {
    VNORM2D(dU, m.IncDsp, m.IncRot);
    VNORM2D(dUstep, m.TotDsp, m.TotRot);
    CAPMAX2D(dU, m.MaxDsp, m.MaxRot);
  } else {
    VNORM(dU, m.IncDsp, m.IncRot);
    VNORM(dUstep, m.TotDsp, m.TotRot);
    CAPMAX(dU, m.MaxDsp, m.MaxRot);
  }
  m.ErrDsp = m.TotDsp != 0.0 ? m.IncDsp / m.TotDsp : m.IncDsp;
  m.ErrRot = m.TotRot != 0.0 ? m.IncRot / m.TotRot : m.IncRot;
  return m;
}

bool measures_finite(const CapMeasures& m) {
  const double v[8] = {m.ErrDsp, m.IncDsp, m.TotDsp, m.ErrRot, m.IncRot, m.TotRot, m.MaxDsp, m.MaxRot};
  return all_finite(v, 8);
}

double rotation_length() {
  double L = 0.0;
  const int32_t npile = std::clamp(RUNCTL.NPILE, 0, MXPILE);
  for (int32_t p = 1; p <= npile; ++p) {
    const PILTAB_T& T = PILTAB;
    L = std::max(L, std::sqrt(T.XHEAD(p) * T.XHEAD(p) + T.YHEAD(p) * T.YHEAD(p) + T.ZHEAD(p) * T.ZHEAD(p)));
    const int32_t set = T.IPROP(p);
    if (set >= 1 && set <= MXPSET) L = std::max(L, std::fabs(SECTAB.SDIAM(set, 1, 1)));
  }
  return L > 0.0 && std::isfinite(L) ? L : 1.0;
}

bool is_rotation(int32_t i, int32_t n) { return n == 3 ? i == 2 : i >= 3; }

namespace {

// The Euclidean norm of the translations (rotations false) or of the
// rotations of a cap vector.
double half_norm(const double* v, int32_t n, bool rotations) {
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i)
    if (is_rotation(i, n) == rotations) s += v[i] * v[i];
  return std::sqrt(s);
}

double half_largest(const double* v, int32_t n, bool rotations) {
  double m = 0.0;
  for (int32_t i = 0; i < n; ++i)
    if (is_rotation(i, n) == rotations) m = std::max(m, std::fabs(v[i]));
  return m;
}

// An iterate with its vectors and matrix moved to the group's centre: the
// movements as the centre moves, the loads (and the answers of K) about it.
struct Centred {
  CapIterate c;
  double R[6], P[6], F[6], passive[6], R_previous[6];
  double dU[6], U[6], previous[6], applied[6], applied_previous[6], moved_since[6];
  double K[36];
  Centred(const CapIterate& in, const double centre[3]) : c(in) {
    const int32_t n = in.n;
    const auto load = [&](const double* from, double* to) -> const double* {
      if (from == nullptr) return nullptr;
      load_at(from, to, n, centre);
      return to;
    };
    const auto move = [&](const double* from, double* to) -> const double* {
      if (from == nullptr) return nullptr;
      movement_at(from, to, n, centre);
      return to;
    };
    c.R = load(in.R, R);
    c.P = load(in.P, P);
    c.F = load(in.F, F);
    c.passive = load(in.passive, passive);
    c.R_previous = load(in.R_previous, R_previous);
    c.dU = move(in.dU, dU);
    c.U = move(in.U, U);
    c.previous = move(in.previous, previous);
    c.applied = move(in.applied, applied);
    c.applied_previous = move(in.applied_previous, applied_previous);
    c.moved_since = move(in.moved_since, moved_since);
    if (in.K == nullptr) return;
    matrix_at(in.K, K, n, centre);
    c.K = K;
  }
  Centred(const Centred&) = delete;
  Centred& operator=(const Centred&) = delete;
};

// What the cap carries at the iterate c (measured at the group's centre,
// the group's size L), for the translations (a force) or the rotations (a
// moment).
double carried_load(const CapIterate& c, bool rotations, double L) {
  const int32_t n = c.n;
  // What the cap carries: the load applied, the force of the piles, the
  // passive resistance of an embedded cap, and in moving soil the load of
  // the movement, K U; and what the loads along the piles put on them.
  double KU[6] = {};
  if (c.soil_moves && c.K != nullptr && c.U != nullptr)
    for (int32_t j = 0; j < n; ++j)
      for (int32_t i = 0; i < n; ++i) KU[i] += c.K[n * j + i] * c.U[j];
  const double* carriers[4] = {c.P, c.F, c.passive, KU};
  auto carried_half = [&](bool rot) {
    double m = 0.0;
    for (const double* v : carriers)
      if (v != nullptr) m = std::max(m, half_norm(v, n, rot));
    return m;
  };
  double carried = std::max(carried_half(false), c.along_piles);
  if (rotations) carried = std::max(carried_half(true), L * carried);
  return carried;
}

}  // namespace

double balance_allowance(const CapIterate& c, bool rotations) {
  const GroupFrame g = group_frame();
  const Centred at(c, g.centre);
  return CURCTL.CTL.TOLCAP * carried_load(at.c, rotations, g.size);
}

double out_of_balance(const CapIterate& c, bool rotations) {
  const GroupFrame g = group_frame();
  const Centred at(c, g.centre);
  return half_norm(at.c.R, c.n, rotations);
}

// A cap movement at most this share of the pile tolerance is far below what
// the piles resolve.
constexpr double STOPPED_SHARE = 1.0e-2;

namespace {

// How much larger than the piles' own answer a matrix's answer to the last
// movement may be before the matrix counts as one differenced across a jump.
constexpr double OVERSTATED = 10.0;

// The share of the least out-of-balance load of a step so far below which
// an iteration's load counts as still shrinking.
constexpr double IMPROVING_SHARE = 0.9;
// The share of the least out-of-balance load of a step so far above which
// an iteration's load falls no faster than linearly.
constexpr double SLOW_SHARE = 0.05;

// The share of the last movement by which the cap still stands off balance
// where the iteration converges linearly: the out-of-balance load kept the
// share rho of itself over that movement, so the balance lies rho / (1 -
// rho) of it further on (behind, rho below 0, at most the movement itself).
// Moments count over the rotation length, so that one measure spans
// translations and rotations. 0 where the load did not shrink (rho 1 or
// more: no estimate) or there was no movement to read.
double remaining_share(const CapIterate& c, double L) {
  if (c.R_previous == nullptr || c.moved_since == nullptr) return 0.0;
  double rr = 0.0, pp = 0.0;
  for (int32_t i = 0; i < c.n; ++i) {
    const double w = is_rotation(i, c.n) ? 1.0 / L : 1.0;
    rr += c.R[i] * c.R_previous[i] * w * w;
    pp += c.R_previous[i] * c.R_previous[i] * w * w;
  }
  if (!(pp > 0.0)) return 0.0;
  const double rho = rr / pp;
  if (!(rho < 1.0)) return 0.0;
  return std::fabs(rho) / (1.0 - rho);
}

// Whether the matrix of the iteration answers the cap's last movement (from
// the iterate of R_previous) with a load change far larger than the piles
// gave: a matrix differenced across a jump of a pile's force (its own
// iteration closing one pass earlier on one side of a difference step) is
// far too stiff along some line, and a correction solved with it falls far
// short of balance. False where there is no movement to read or it was
// within the pile tolerance.
bool matrix_overstates(const CapIterate& c, double L, double pile_tol) {
  if (c.R_previous == nullptr || c.moved_since == nullptr || c.K == nullptr) return false;
  const int32_t n = c.n;
  double moved = 0.0, predicted = 0.0, observed = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const double w = is_rotation(i, n) ? 1.0 / L : 1.0;
    double Kd = 0.0;
    for (int32_t j = 0; j < n; ++j) Kd += c.K[n * j + i] * c.moved_since[j];
    predicted += Kd * Kd * w * w;
    const double dR = c.R[i] - c.R_previous[i];
    observed += dR * dR * w * w;
    const double m = c.moved_since[i] * (is_rotation(i, n) ? L : 1.0);
    moved += m * m;
  }
  if (!(std::sqrt(moved) > pile_tol)) return false;
  return std::sqrt(predicted) > OVERSTATED * std::sqrt(observed);
}

// Whether the out-of-balance load of c is within what an iteration at the
// piles' rounding may leave, for the translations (each force) or the
// rotations (each moment over the rotation length L): the larger of TOLCAP
// and ROUNDING_SHARE of the larger of the load (its force, or its moment
// over L, or what the loads along the piles put on them) and the sum of the
// piles' force magnitudes.
bool within_rounding_bound(const CapIterate& c, double L, bool rotations) {
  const int32_t n = c.n;
  double load = c.P != nullptr ? std::max(half_norm(c.P, n, false), half_norm(c.P, n, true) / L) : 0.0;
  load = std::max(load, c.along_piles);
  const double bound = std::max(CURCTL.CTL.TOLCAP, ROUNDING_SHARE) * std::max(load, c.pile_forces);
  for (int32_t i = 0; i < n; ++i) {
    if (is_rotation(i, n) != rotations) continue;
    if (!(std::fabs(c.R[i]) / (rotations ? L : 1.0) <= bound)) return false;
  }
  return true;
}


}  // namespace

bool cap_converged(const CapIterate& at_origin) {
  // Measured at the group's centre.
  const GroupFrame g = group_frame();
  const Centred centred(at_origin, g.centre);
  const CapIterate& c = centred.c;
  const int32_t n = c.n;
  const double L = g.size;
  // Whether the out-of-balance load of the translations and of the
  // rotations shrinks markedly below the least of the step so far: an
  // iteration that closes in linearly, with movements far below the piles'
  // tolerance, still improves on its state; one that cycles about a state
  // it cannot improve on does not, however its load swings.
  // Whether it closes in no faster than linearly: its out-of-balance load
  // still above a twentieth of the least before, where Newton's iteration on
  // a sharp matrix falls by orders of magnitude.
  bool improving[2] = {false, false}, slow[2] = {false, false};
  if (c.least != nullptr) {
    for (const bool rot : {false, true}) {
      const double out_of_balance = half_norm(c.R, n, rot);
      double& least = c.least[rot ? 1 : 0];
      improving[rot ? 1 : 0] = out_of_balance <= IMPROVING_SHARE * least;
      slow[rot ? 1 : 0] = out_of_balance > SLOW_SHARE * least;
      least = std::min(least, out_of_balance);
    }
  }
  const double share = remaining_share(c, L);
  const double tol = CURCTL.CTL.TOLCAP;
  const double resolution = c.soil_moves && c.soil_pile_tol > 0.0 ? c.soil_pile_tol : CURCTL.CTL.TOLPIL;
  const double pile_tol = std::max(resolution, 0.0);
  const bool overstated = matrix_overstates(c, L, pile_tol);
  if (c.overstated != nullptr) *c.overstated = overstated;
  if (c.accepted != nullptr) c.accepted[0] = c.accepted[1] = HUGE_VAL;
  for (const bool rot : {false, true}) {
    // The alternative tolerances bound the largest component of the
    // correction instead, as the user asked.
    if (CURCTL.CTL.IALTOL == 1 && half_largest(c.dU, n, rot) <= (rot ? CURCTL.CTL.TOLCAR : CURCTL.CTL.TOLCAD))
      continue;
    const double inc = half_norm(c.dU, n, rot);
    // A correction that turns back on the one before without shrinking to
    // half of it: the iteration cycles on the piles' rounding, and the
    // balance lies between the iterate and its corrected state.
    bool cycling = false;
    if (c.previous != nullptr) {
      double dot = 0.0;
      for (int32_t i = 0; i < n; ++i)
        if (is_rotation(i, n) == rot) dot += c.dU[i] * c.previous[i];
      cycling = dot < 0.0 && inc >= 0.5 * half_norm(c.previous, n, rot);
    }
    // The cap has stopped: what it moves now is far below what the piles
    // resolve, and so was what it moved at the iteration before, or the
    // whole correction is within the pile tolerance: no further iteration
    // changes the state it holds.
    const double pile_movement = rot ? pile_tol / L : pile_tol;
    const double far_below = STOPPED_SHARE * pile_movement;
    const bool stopped = c.applied != nullptr && c.applied_previous != nullptr &&
                         half_norm(c.applied, n, rot) <= far_below &&
                         (half_norm(c.applied_previous, n, rot) <= far_below || inc <= pile_movement);
    if (stopped && c.stopped != nullptr) *c.stopped = true;
    const bool at_resolution = cycling || stopped;
    // A correction within what the piles resolve tells the cap no more than
    // their rounding: where the iterate is out of balance beyond the bound
    // of rounding and its load falls no faster than linearly (the matrix
    // differenced from the piles' forces is no sharper than they are
    // solved), the piles must be solved finer for the cap to find its
    // balance.
    if (c.balance && !c.soil_moves && c.finer != nullptr && inc <= pile_movement && slow[rot ? 1 : 0] &&
        !within_rounding_bound(c, L, rot))
      *c.finer = true;
    const double resolved = at_resolution ? pile_movement : 0.0;
    if (!(inc <= tol * half_norm(c.U, n, rot) || inc <= std::max(c.floor, resolved) || stopped)) return false;
    if (!c.balance) continue;
    // The Newton correction measures the distance to balance only as well as
    // the matrix holds: a matrix differenced across a jump of a pile's force
    // (its own iteration closing one pass earlier on one side) can be far
    // too stiff, and its correction far too small. The movement the cap took
    // last and what it did to the out-of-balance load measure the distance
    // as the piles answer it; where the iteration closes in slowly, that
    // distance too must be within the tolerance. A movement within what the
    // piles resolve reads their rounding, and tells nothing.
    if (!at_resolution && !c.soil_moves && c.moved_since != nullptr) {
      if (overstated) return false;
      const double moved = half_norm(c.moved_since, n, rot);
      if (moved > pile_movement && moved * share > std::max(tol * half_norm(c.U, n, rot), c.floor))
        return false;
    }
    // The out-of-balance load that a cap movement of the floor (and, while
    // the iteration cycles or has stopped, of the pile tolerance) brings,
    // where that leaves the load within the bound of rounding: a matrix made
    // stiff by rounding (piles at a stiff curve's peak) brings far more.
    // An iteration whose out-of-balance load still shrinks markedly goes on
    // to balance its load within the tolerance, its correction taken. In
    // moving soil the cap carries the movement's load, which the bound of
    // rounding does not measure: what the piles resolve bounds it alone.
    const bool still_improving = at_resolution && !c.soil_moves && improving[rot ? 1 : 0];
    const bool resolves = c.soil_moves || (within_rounding_bound(c, L, rot) && !still_improving);
    double floor_load[6] = {};
    for (int32_t i = 0; i < n; ++i) {
      for (int32_t j = 0; j < n; ++j) {
        const double d = std::max(c.floor, at_resolution ? (is_rotation(j, n) ? pile_tol / L : pile_tol) : 0.0);
        floor_load[i] += std::fabs(c.K[n * j + i]) * d;
      }
    }
    const double carried = carried_load(c, rot, L);
    double resolved_load = resolves ? half_norm(floor_load, n, rot) : 0.0;
    if (resolves && stopped && !cycling) {
      // A cap that stopped because its matrix is stiff from rounding (piles
      // at their capacity) has not found what the piles resolve: the load a
      // movement of the pile tolerance brings is then no more than the
      // state's secant, what the cap carries over its whole movement, gives.
      const double moved = half_norm(c.U, n, rot);
      if (moved > 0.0) resolved_load = std::min(resolved_load, carried / moved * pile_movement);
    }
    const double out_of_balance = half_norm(c.R, n, rot);
    const double accepted = std::max(tol * carried, resolved_load);
    if (!(out_of_balance <= accepted)) {
      // An iteration that can no longer improve on its state, still out of
      // balance beyond what rounding leaves: the piles are not resolved
      // finely enough for the cap to find its balance.
      if (at_resolution && !resolves && !still_improving && c.unresolved != nullptr) *c.unresolved = true;
      return false;
    }
    // The iterate is the state accepted where its balance rests on the
    // bound of rounding, and where the iteration cycles: the balance then
    // lies between the iterate and its corrected state, and only the
    // iterate's load was measured, so that a correction as long as the one
    // it turned back on could print a state the test never saw.
    const bool on_rounding = (at_resolution && out_of_balance > tol * carried) || cycling;
    if (on_rounding && !c.soil_moves && c.on_rounding != nullptr) *c.on_rounding = true;
    if (c.accepted != nullptr) c.accepted[rot ? 1 : 0] = accepted;
  }
  return true;
}

bool movement_settled(int32_t soil_movement, int32_t iteration) {
  return soil_movement == 0 || iteration > LAST_UNTESTED_WITH_MOVEMENT;
}

IterationEnd iteration_verdict(int32_t iteration, int32_t soil_movement, bool converged, int32_t refined_at) {
  if (iteration == 1) return IterationEnd::go_on;
  if (soil_movement == 1 && iteration <= LAST_UNTESTED_WITH_MOVEMENT) return IterationEnd::go_on;
  if (converged) return IterationEnd::converged;
  const int32_t limit = std::min(CURCTL.CTL.MAXITC, stepping_detail::MAX_STEP_ITERATIONS);
  // In moving soil the refinements come with the movement's allowance,
  // which a step spends only within the iterations the case allows.
  const int32_t spent = soil_movement == 0 ? iteration - std::clamp(refined_at, 0, iteration) : iteration;
  return spent > limit ? IterationEnd::exhausted : IterationEnd::go_on;
}

double load_work(const double* Q, const double* dU, int32_t n) {
  double w = 0.0;
  for (int32_t i = 0; i < n; ++i) w += Q[i] * dU[i];
  return w;
}

bool increment_overshoots(IncrementGuard& g, const double* Q, const double* dU, int32_t n) {
  if (!(g.work > 0.0)) return false;
  const double w = load_work(Q, dU, n);
  if (w < -g.work && g.halvings < MAX_HALVINGS) return true;
  // Short of equilibrium along the line by at least half of what the share
  // leaves of a straight line (a share f applied leaves 1 - f of the work
  // undone where the matrix is right): the share may grow again. A share of
  // one half that the line bears out is doubled, so that an iteration whose
  // matrix is right is not left to close in by halves.
  if (w >= 0.5 * (1.0 - g.factor) * g.work) g.factor = std::min(1.0, 2.0 * g.factor);
  return false;
}

void start_step(IncrementGuard& g) {
  g.work = 0.0;
  g.halvings = 0;
  g.taken_back = 0;
  g.factor = 1.0;
}

void take_back_half(IncrementGuard& g, double* U, double* dUstep, double* dU, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    dU[i] *= 0.5;
    U[i] -= dU[i];
    dUstep[i] -= dU[i];
  }
  g.work *= 0.5;
}

void halve_increment(IncrementGuard& g, double* U, double* dUstep, double* dU, int32_t n) {
  take_back_half(g, U, dUstep, dU, n);
  g.factor *= 0.5;
  ++g.halvings;
}

bool guard_increment(IncrementGuard& g, bool solved, const double* Kinv, const double* R,
                     const double* Q, double* dU, int32_t n) {
  if (solved && load_work(Q, dU, n) > 0.0) {
    std::copy_n(Kinv, n * n, g.Kinv_good);
    g.have_good = true;
  } else if (g.have_good) {
    for (int32_t i = 0; i < n; ++i) {
      double s = 0.0;
      for (int32_t j = 0; j < n; ++j) s += g.Kinv_good[n * j + i] * R[j];
      dU[i] = s;
    }
  } else if (!solved) {
    return false;
  }
  for (int32_t i = 0; i < n; ++i) dU[i] *= g.factor;
  g.work = load_work(Q, dU, n);
  return true;
}

// Writes the progress pair: the case line and the step line of the point
// loop, then an empty record. The file holds only the latest pair; a file
// that cannot be opened or written is passed over.
void write_solver_progress(int32_t combination, int32_t step, double fraction, int32_t iteration,
                           Progress kind) {
  std::string first = format_text(
      FMT_PROGRESS_CASE, combination == 0 ? "- ANALYSIS FOR LOAD CASE " : "- ANALYSIS FOR LOAD COMB ",
      CURCTL.ICASE, combination == 0 ? LCASE.NLCASE : LCOMB.NLCOMB, RUNTIM.NTHRUN, RUNTIM.NPROC);

  std::string second;
  bool wide = false;
  if (ANCTL.NPOINT == 1 || ANCTL.IPOINT == ANCTL.NPOINT) {
    second = format_text(FMT_PROGRESS_STEP, step);
    wide = true;
  } else if (ANCTL.IINCPT == 1) {
    second = format_text(FMT_PROGRESS_POINT, ANCTL.IPOINT, ANCTL.NPOINT - 1, step);
  } else if (TGTHIST.ITGSW == 1) {
    second = format_text(FMT_PROGRESS_POINT, ANCTL.IPOINT, ANCTL.IDOF, step);
  } else {
    second = format_text(FMT_PROGRESS_DOF, ANCTL.IPOINT, ANCTL.IDOF, step);
  }
  const Format& tcur = wide ? FMT_PROGRESS_TCUR_WIDE : FMT_PROGRESS_TCUR_NARROW;
  switch (kind) {
    case Progress::iteration:
      second += format_text(tcur, fraction);
      second += format_text(FMT_PROGRESS_ITERATION, iteration);
      break;
    case Progress::step_end:
      second += format_text(tcur, fraction);
      second += " COMPLETED";
      break;
    case Progress::final:
      second += " COMPLETED";
      break;
  }

  write_progress_records({first, second}, 1);
}

void write_solver_opening() {
  write_formatted(unit::RUNTIME, FMT_OPENING);
  flush_unit(unit::RUNTIME);
}

void write_step_line(int32_t step, double TCUR, double DTCUR) {
  write_formatted(unit::RUNTIME, FMT_STEP, step, TCUR, DTCUR);
  flush_unit(unit::RUNTIME);
}

void write_iteration_lines(int32_t iteration, const CapMeasures& m) {
  write_formatted(unit::RUNTIME, FMT_ITERATION, iteration);
  flush_unit(unit::RUNTIME);
  write_formatted(unit::RUNTIME, FMT_ERRDSP, m.ErrDsp, m.IncDsp, m.TotDsp);
  write_formatted(unit::RUNTIME, FMT_ERRROT, m.ErrRot, m.IncRot, m.TotRot);
  if (CURCTL.CTL.IALTOL == 1) write_formatted(unit::RUNTIME, FMT_MAXDSP, m.MaxDsp, m.MaxRot);
  flush_unit(unit::RUNTIME);
}

void write_refinement_line(double tolpil) {
  if (tolpil > 0.0) {
    write_formatted(unit::RUNTIME, FMT_REFINED, tolpil);
  } else {
    write_formatted(unit::RUNTIME, FMT_UNRESOLVED);
  }
  flush_unit(unit::RUNTIME);
}

void write_singular_warning() {
  write_formatted(unit::RESULTS, FMT_SINGULAR_RESULTS);
  write_formatted(unit::RUNTIME, FMT_SINGULAR_RUNTIME);
  flush_unit(unit::RUNTIME);
}

// None after a singular matrix; on the results file only in a plain
// analysis outside a pushover run.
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
      write_formatted(u, FMT_ABANDON_ITERATIONS, CURCTL.CTL.MAXITC);
    }
  };
  if (on_results) put(unit::RESULTS);
  put(unit::RUNTIME);
  flush_unit(unit::RUNTIME);
}

bool open_pile_warnings(int32_t& status) {
  if (open_unit(unit::PWARN, FILNAM.NAME[namesdat::PWARN]) == 0) return true;
  status = status::FILE_OPEN;
  add_error_detail("FILE OF Names.dat RECORD 21 (PILE WARNINGS) CANNOT BE OPENED: '" +
                   FILNAM.NAME[namesdat::PWARN] + "'");
  return false;
}

void close_pile_warnings() { close_unit(unit::PWARN); }

bool poll_stop_request() { return stop_requested(); }

// A load fraction that never grows would never end the stepping; the input
// refuses such a factor, and so does the solver for any caller.
bool increment_factor_usable(int32_t combination, int32_t& status) {
  if (CURCTL.CTL.FINCR > 0.0) return true;
  status = status::BAD_CONTROL;
  add_error_detail(std::string(combination == 0 ? "LOAD CASE " : "LOAD COMBINATION ") +
                   std::to_string(CURCTL.ICASE) + ": LOAD INCREMENT FACTOR " +
                   format_text(FMT_DETAIL_VALUE, CURCTL.CTL.FINCR) + ", EXPECTED A VALUE ABOVE 0");
  return false;
}

// Distributed loads follow the fraction of the step; soil movements are
// ramped from the last converged fraction over the first iterations.
void apply_load_fraction(double TCUR, double last_fraction, int32_t iteration) {
  step_table_j2(TCUR);
  const double ramp = iteration <= RAMP_ITERATIONS
                          ? last_fraction + iteration * (TCUR - last_fraction) / RAMP_ITERATIONS
                          : TCUR;
  DLSTEP(TCUR);
  SMSTEP(ramp);
}

void symmetrise(ColMatrix K, int32_t n) {
  for (int32_t j = 2; j <= n; ++j) {
    for (int32_t i = 1; i < j; ++i) {
      const double mean = 0.5 * (K(i, j) + K(j, i));
      K(i, j) = mean;
      K(j, i) = mean;
    }
  }
}

void limit_coupling(ColMatrix K, int32_t n) {
  for (int32_t i = 1; i <= n; ++i) {
    const double bound = 0.5 * std::fabs(K(i, i));
    for (int32_t j = 1; j <= n; ++j) {
      if (j == i || !(std::fabs(K(i, j)) > bound)) continue;
      const double v = std::copysign(bound, K(i, j));
      K(i, j) = v;
      K(j, i) = v;
    }
  }
}

}  // namespace korva
