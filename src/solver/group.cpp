// Force and stiffness of the pile group at the cap origin, summed over the
// piles in parallel.
#include "solver/group.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/anctl.h"
#include "common/envtables.h"
#include "common/groupframe.h"
#include "common/numeric.h"
#include "common/platform.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "pile/pilef.h"
#include "pile/ptrans.h"
#include "soil/py.h"
#include "solver/stepping.h"

namespace korva {

GROUPWK_T GROUPWK;

void reset_group_work() { renew(GROUPWK); }

int32_t pile_count() { return std::clamp(RUNCTL.NPILE, 0, MXPILE); }

namespace {

// Piles are handed out one at a time as threads free up, so that a thread
// slowed by other work on its core holds back only its own pile. Which
// thread analyses a pile does not matter: every pile writes its own row and
// outcome, and the group totals are summed after the loop in pile order.
constexpr int PILE_CHUNK = 1;

// The Newton iteration of a step after which the difference steps of the
// cap's stiffness span the pile tolerance.
constexpr int32_t RESOLVED_DIFFERENCES_AFTER = 20;

void clear_outcome(PileOutcome& o) {
  o.status = 0;
  o.IPILER = 0;
  o.node = NodeFailure{};
  o.noclose = LlpWarning{};
  o.soil.pending.clear();  // keeps its storage for the next loop
  o.head = {};
  o.nhead = 0;
}

void ensure_work(int32_t nthreads) {
  while (GROUPWK.work.size() < std::size_t(nthreads))
    GROUPWK.work.push_back(std::make_unique<PileWork>());
}

// Sets the thread count of the coming loop over npile piles and readies one
// work struct per thread and a clear outcome per pile; returns the count.
int32_t prepare_loop(int32_t npile) {
  SETTHR(CURCTL.CTL.NTHREQ, npile, 0);
  const int32_t nthreads = std::max(1, omp_get_max_threads());
  ensure_work(nthreads);
  if (GROUPWK.outcome.size() < std::size_t(npile)) GROUPWK.outcome.resize(std::size_t(npile));
  for (int32_t p = 1; p <= npile; ++p) clear_outcome(GROUPWK.outcome[std::size_t(p - 1)]);
  return nthreads;
}

// Runs body(p, work, outcome) for piles 1 .. npile in parallel (piles handed
// out in chunks of PILE_CHUNK, the thread count by SETTHR) and adds the wall
// time to `timer`.
template <class Body>
void pile_loop(int32_t npile, double& timer, Body body) {
  const int32_t nthreads = prepare_loop(npile);
  const double t0 = wall_clock();
#pragma omp parallel for schedule(dynamic, PILE_CHUNK) num_threads(nthreads)
  for (int32_t p = 1; p <= npile; ++p) {
    body(p, *GROUPWK.work[std::size_t(omp_get_thread_num())], GROUPWK.outcome[std::size_t(p - 1)]);
  }
  timer += wall_clock() - t0;
}

// What one pile's evaluations reported, on one thread, after the loop.
void finish_pile(PileOutcome& o, int32_t& status) {
  if (status == 0 && o.status != 0) status = o.status;
  RUNCTL.IPILER = merge_pile_error(RUNCTL.IPILER, o.IPILER);
  if (!o.soil.pending.empty()) write_soil_warnings(o.soil);
  write_node_failure(o.node);
  write_llp_warning(o.noclose, CURCTL.IMODE, ANCTL.IINCPT);
  if (RUNCTL.IWRN25 == 1) {
    const int32_t n = std::clamp(o.nhead, 0, int32_t(o.head.size()));
    for (int32_t k = 0; k < n; ++k) write_head_warning(o.head[std::size_t(k)]);
  }
  o.nhead = 0;
}

void finish_piles(int32_t npile, int32_t& status) {
  for (int32_t p = 1; p <= npile; ++p) finish_pile(GROUPWK.outcome[std::size_t(p - 1)], status);
}

// C = A B, 6 x 6 by columns.
void mat6_product(double* C, const double* A, const double* B) {
  for (int j = 0; j < 6; ++j) {
    for (int i = 0; i < 6; ++i) {
      double s = 0.0;
      for (int k = 0; k < 6; ++k) s += A[6 * k + i] * B[6 * j + k];
      C[6 * j + i] = s;
    }
  }
}

}  // namespace

void pile_transform_2d(int32_t p, double T[9]) {
  const double b = PILTAB.BATTER(p);
  const double x = PILTAB.XOFF(p), y = PILTAB.YOFF(p);
  const double c = std::cos(b), s = std::sin(b);
  const double columns[9] = {c, s, x * s - y * c, -s, c, x * c + y * s, 0.0, 0.0, 1.0};
  std::copy(columns, columns + 9, T);
}

int32_t resolved_differences_iteration(int32_t iteration) {
  return std::max(iteration, RESOLVED_DIFFERENCES_AFTER + 1);
}

void difference_steps(const CapVector& dU, int32_t iteration, int32_t flag, double& hT,
                      double& hR) {
  // Single-precision constants carried in double: the base translation step
  // (inches; in SI the same length in metres), the factor of the small
  // translation step, and the rotation step (1e-7 times 1e-4).
  const double h0 =
      RUNCTL.IUNITS == 2 ? double(1.0e-7f) * double(0.0254f) : double(1.0e-7f);
  const double shrink = double(1.0e-4f);
  const double hrot = double(1.0e-7f) * double(1.0e-4f);
  if (flag == 1) {
    hT = h0;
    hR = hrot;
    return;
  }
  if (iteration <= 2) {
    hT = h0 * shrink;
    hR = hrot;
    return;
  }
  // The last increment as the group's centre moves.
  const GroupFrame frame = group_frame();
  double moved[6];
  movement_at(dU.data(), moved, 6, frame.centre);
  double tnorm, rnorm;
  VNORM(moved, tnorm, rnorm);
  hT = 100.0 * h0 > tnorm ? h0 * shrink : h0;
  hR = rnorm < 100.0 * hrot ? hrot * double(0.01f) : hrot;
  // A step that has not closed by now is iterating on the piles'
  // resolution: their forces are solved to the pile tolerance only, and a
  // difference over a far smaller movement reads their rounding (a jump
  // where a pile's own iteration takes one pass more) as stiffness. The
  // steps then span the pile tolerance.
  if (iteration > RESOLVED_DIFFERENCES_AFTER) {
    const double tol = std::max(CURCTL.CTL.TOLPIL, 0.0);
    hT = std::max(hT, tol);
    hR = std::max(hR, tol / frame.size);
  }
}

namespace {

// The start of a group force of n components: F and the piles' rows of
// PFORCE cleared. Returns the number of piles.
int32_t clear_group_force(double* F, int n) {
  for (int i = 0; i < n; ++i) F[i] = 0.0;
  const int32_t npile = pile_count();
  for (int32_t p = 1; p <= npile; ++p)
    for (int i = 1; i <= n; ++i) PILMAT.PFORCE(p, i, 1) = 0.0;
  return npile;
}

}  // namespace

double pile_force_magnitudes(int32_t n) {
  const int32_t forces = n == 3 ? 2 : 3;
  const int32_t npile = pile_count();
  double sum = 0.0;
  for (int32_t p = 1; p <= npile; ++p) {
    double f2 = 0.0;
    for (int32_t i = 1; i <= forces; ++i) f2 += PILMAT.PFORCE(p, i, 1) * PILMAT.PFORCE(p, i, 1);
    sum += std::sqrt(f2);
  }
  return sum;
}

void FVEC(CapVector& F, const CapVector& U, int32_t& status) {
  const CapVector Uc = U;
  const int32_t npile = clear_group_force(F.data(), 6);
  if (npile < 1) return;
  PILMAT_T& M = PILMAT;

  pile_loop(npile, RUNTIM.TPARAL, [&](int32_t p, PileWork& w, PileOutcome& o) {
    double T[36], Tt[36], R[36], Rt[36];
    PTRANS(p, T, Tt, R, Rt);
    CapVector fh;
    PILEF(p, fh, at_pile_head(Tt, Uc), w, o);
    if (o.status == 0) {
      const CapVector f0 = at_cap_origin(T, fh);
      for (int i = 1; i <= 6; ++i) M.PFORCE(p, i, 1) = f0[i - 1];
    }
  });

  for (int32_t p = 1; p <= npile; ++p)
    for (int i = 1; i <= 6; ++i) F[i - 1] += M.PFORCE(p, i, 1);
  finish_piles(npile, status);
}

void FVEC2D(PlaneVector& F, const PlaneVector& U, int32_t& status) {
  const PlaneVector Uc = U;
  const int32_t npile = clear_group_force(F.data(), 3);
  if (npile < 1) return;
  PILMAT_T& M = PILMAT;

  // The results and equivalent-stiffness passes count as printing time.
  double& timer = RUNCTL.IPRINT == 0 ? RUNTIM.TPARAL : RUNTIM.TPRINT;
  pile_loop(npile, timer, [&](int32_t p, PileWork& w, PileOutcome& o) {
    double T[9];
    pile_transform_2d(p, T);
    PlaneVector f;
    PILEF2D(p, f, head_displacement_2d(T, Uc), T, w, o);
    if (o.status == 0) {
      for (int i = 1; i <= 3; ++i) M.PFORCE(p, i, 1) = f[i - 1];
    }
  });

  // Each component is the sum of the rows rounded once: the rows of a
  // symmetric group cancel exactly, so a group that the load does not sway
  // gives no sway of round-off that the Newton iteration could amplify.
  for (int i = 1; i <= 3; ++i) {
    ExactSum sum;
    for (int32_t p = 1; p <= npile; ++p) sum.add(M.PFORCE(p, i, 1));
    F[i - 1] = sum.value();
  }
  finish_piles(npile, status);
}

namespace {

// The stiffness of pile p at its head displacement uh by central
// differences over the translation step hT and the rotation step hR.
void pile_stiffness(int32_t p, double Kh[36], const CapVector& uh, double hT, double hR, PileWork& w,
                    PileOutcome& out) {
  const double h[6] = {hT, hT, hT, hR, hR, hR};
  // The twelve analyses of the pile differ only in its head displacement:
  // they share the p-y curves that the first of them keeps.
  PyCache& curves = w.llp.py;
  curves.clear();
  curves.held = true;
  CapVector Fplus[6], Fminus[6];
  for (int j = 0; j < 6; ++j) {
    CapVector up = uh;
    up[j] = uh[j] + h[j];
    PILEF(p, Fplus[j], up, w, out);
  }
  for (int j = 0; j < 6; ++j) {
    CapVector up = uh;
    up[j] = uh[j] - h[j];
    PILEF(p, Fminus[j], up, w, out);
  }
  curves.held = false;
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) Kh[6 * j + i] = (Fplus[j][i] - Fminus[j][i]) / h[j] * 0.5;
}

}  // namespace

void PSTIFF(int32_t p, double Kh[36], const CapVector& uh, const CapVector& dU, int32_t iteration,
            int32_t flag, PileWork& w, PileOutcome& out) {
  double hT, hR;
  difference_steps(dU, iteration, flag, hT, hR);
  pile_stiffness(p, Kh, uh, hT, hR, w, out);
}

void PSTIFF(int32_t p, double Kh[36], const CapVector& uh, const CapVector& dU, int32_t iteration,
            int32_t flag, int32_t& status) {
  ensure_work(1);
  PileOutcome out;
  PSTIFF(p, Kh, uh, dU, iteration, flag, *GROUPWK.work[0], out);
  finish_pile(out, status);
}

void pile_force(int32_t p, CapVector& F, const CapVector& uh, int32_t& status) {
  ensure_work(1);
  PileOutcome out;
  PILEF(p, F, uh, *GROUPWK.work[0], out);
  finish_pile(out, status);
}

void STIFF(double K[36], const CapVector& U, const CapVector& dU, int32_t iteration, int32_t flag,
           int32_t& status) {
  for (int k = 0; k < 36; ++k) K[k] = 0.0;
  const CapVector Uc = U, dUc = dU;
  const int32_t npile = pile_count();
  PILMAT_T& M = PILMAT;
  for (int32_t p = 1; p <= npile; ++p)
    for (int j = 1; j <= 6; ++j)
      for (int i = 1; i <= 6; ++i) M.PSTIFM(p, i, j) = 0.0;
  if (npile < 1) return;

  // The steps are the group's: formed once, not pile by pile.
  double hT, hR;
  difference_steps(dUc, iteration, flag, hT, hR);
  pile_loop(npile, RUNTIM.TPARAL, [&](int32_t p, PileWork& w, PileOutcome& o) {
    double T[36], Tt[36], R[36], Rt[36];
    PTRANS(p, T, Tt, R, Rt);
    double Kh[36], TKh[36], K0[36];
    pile_stiffness(p, Kh, at_pile_head(Tt, Uc), hT, hR, w, o);
    // A pile that failed on the way keeps its row zero.
    if (o.status == 0) {
      mat6_product(TKh, T, Kh);
      mat6_product(K0, TKh, Tt);
      for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) M.PSTIFM(p, i, j) = K0[6 * (j - 1) + i - 1];
    }
  });

  for (int32_t p = 1; p <= npile; ++p)
    for (int j = 1; j <= 6; ++j)
      for (int i = 1; i <= 6; ++i) K[6 * (j - 1) + i - 1] += M.PSTIFM(p, i, j);
  finish_piles(npile, status);
}

}  // namespace korva
