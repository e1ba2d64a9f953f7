// Thread count of the parallel regions, envelope and extreme updates,
// difference-step scaling and the guarded length of a 2-vector.
#include "common/numeric.h"

#include <omp.h>

#include <cmath>
#include <utility>

#include "common/runctl.h"

namespace korva {

int32_t processor_count() { return omp_get_num_procs(); }

void SETTHR(int32_t NTHREQ, int32_t NPILE, int32_t LIMIT2, int32_t nproc) {
  int32_t n;
  if (NTHREQ == 0) {
    if (nproc > 3) {
      n = nproc - 2;
    } else if (nproc == 2 || nproc == 3) {
      n = nproc - 1;
    } else {
      n = nproc;
    }
  } else {
    n = NTHREQ < nproc ? NTHREQ : nproc;
  }
  if (NPILE < n) n = NPILE;
  if (LIMIT2 == 1 && n > 2) n = 2;
  // Never more threads than the run found it can start, nor than the
  // OpenMP run time gives a region (OMP_THREAD_LIMIT), so that the thread
  // lines of the runtime file say what the loops ran on.
  if (RUNTIM.NTHAVL > 0 && n > RUNTIM.NTHAVL) n = RUNTIM.NTHAVL;
  if (n > omp_get_thread_limit()) n = omp_get_thread_limit();
  // A negative request or a loop without items still runs on one thread.
  if (n < 1) n = 1;

  if (n > RUNTIM.NTHUSD) RUNTIM.NTHUSD = n;
  if (n > RUNTIM.NTHRUN) RUNTIM.NTHRUN = n;
  omp_set_num_threads(n);
}

void SETTHR(int32_t NTHREQ, int32_t NPILE, int32_t LIMIT2) {
  SETTHR(NTHREQ, NPILE, LIMIT2, processor_count());
}

void KEEPMIN(double& E, double V) {
  if (V < E) E = V;
}

void KEEPMAX(double& E, double V) {
  if (V > E) E = V;
}

void MNMXIDX(int32_t IROW, int32_t NVAL, int32_t* IMIN, int32_t* IMAX, const double* VAL,
             double* VMIN, double* VMAX) {
  if (NVAL < 1) return;
  if (IROW == 1) {
    for (int32_t j = 0; j < NVAL; ++j) {
      IMIN[j] = 1;
      IMAX[j] = 1;
      VMIN[j] = VAL[j];
      VMAX[j] = VAL[j];
    }
  }
  for (int32_t j = 0; j < NVAL; ++j) {
    if (VAL[j] > VMAX[j]) {
      VMAX[j] = VAL[j];
      IMAX[j] = IROW;
    }
    if (VAL[j] < VMIN[j]) {
      VMIN[j] = VAL[j];
      IMIN[j] = IROW;
    }
  }
}

void MNMXLOC(int32_t ROW, int32_t N, const double* R, const double* LOC, int32_t* IMIN,
             int32_t* IMAX, double* VMIN, double* VMAX, double* LOCMIN, double* LOCMAX) {
  if (N <= 0) return;
  if (ROW == 1) {
    for (int32_t k = 0; k < N; ++k) {
      IMIN[k] = 1;
      IMAX[k] = 1;
      VMIN[k] = R[k];
      VMAX[k] = R[k];
      LOCMIN[k] = LOC[k];
      LOCMAX[k] = LOC[k];
    }
  }
  for (int32_t k = 0; k < N; ++k) {
    if (VMIN[k] > R[k]) {
      VMIN[k] = R[k];
      IMIN[k] = ROW;
      LOCMIN[k] = LOC[k];
    }
    if (R[k] > VMAX[k]) {
      VMAX[k] = R[k];
      IMAX[k] = ROW;
      LOCMAX[k] = LOC[k];
    }
  }
}

void TOLSCL(const double* V, double& H1, double& H2, int32_t IFLAG, int32_t NDIM) {
  if (IFLAG == 1) return;
  if (NDIM > 2) {
    const double F = std::sqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
    if (100.0 * H1 > F) H1 = H1 * double(1.0E-4f);
    const double M = std::sqrt(V[3] * V[3] + V[4] * V[4] + V[5] * V[5]);
    if (100.0 * H2 > M) H2 = H2 * double(0.01f);
  } else {
    H1 = H1 * double(1.0E-4f);
  }
}

double VLEN2(double A, double B) {
  const double a = std::fabs(A) < 1.0E-24 ? 0.0 : A;
  const double b = std::fabs(B) < 1.0E-24 ? 0.0 : B;
  return std::sqrt(a * a + b * b);
}

void ExactSum::add(double x) {
  plain_ += x;
  if (!std::isfinite(x)) finite_ = false;
  if (!finite_) return;
  // x joins the partials: each addition is split into its rounded sum and
  // the exact error, and the non-zero errors are kept.
  int i = 0;
  for (int k = 0; k < n_; ++k) {
    double y = partial_[k];
    if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
    const double hi = x + y;
    const double lo = y - (hi - x);
    if (lo != 0.0) partial_[i++] = lo;
    x = hi;
  }
  if (i < MAXP) {
    partial_[i++] = x;
  } else {
    partial_[MAXP - 1] += x;  // beyond the bound of doubles: cannot happen
  }
  n_ = i;
}

double ExactSum::value() const {
  if (!finite_) return plain_;
  if (n_ == 0) return 0.0;
  // From the largest partial down, until the rounding leaves a remainder;
  // then a half-way case is rounded by the sign of the next partial.
  int n = n_;
  double hi = partial_[--n];
  double lo = 0.0;
  while (n > 0) {
    const double x = hi;
    const double y = partial_[--n];
    hi = x + y;
    lo = y - (hi - x);
    if (lo != 0.0) break;
  }
  if (n > 0 && ((lo < 0.0 && partial_[n - 1] < 0.0) || (lo > 0.0 && partial_[n - 1] > 0.0))) {
    const double y = lo * 2.0;
    const double x = hi + y;
    if (y == x - hi) hi = x;
  }
  return hi;
}

double curve_ordinate(const double* x, const double* y, int32_t n, double v) {
  if (n < 1) return 0.0;
  if (n == 1) return y[0];
  int32_t k = 1;
  while (k < n - 1 && x[k] < v) ++k;
  const double span = x[k] - x[k - 1];
  if (span == 0.0) return y[k];
  return y[k - 1] + (y[k] - y[k - 1]) * (v - x[k - 1]) / span;
}

void add_curves(const double* xa, const double* ya, const double* xb, const double* yb,
                int32_t n, double* xs, double* ys) {
  if (n < 1) return;
  const bool a_base = xa[n - 1] <= xb[n - 1];
  const double* bx = a_base ? xa : xb;
  const double* by = a_base ? ya : yb;
  const double* ox = a_base ? xb : xa;
  const double* oy = a_base ? yb : ya;
  for (int32_t i = 0; i < n; ++i) {
    const double v = bx[i];
    ys[i] = by[i] + curve_ordinate(ox, oy, n, v);
    xs[i] = v;
  }
}

}  // namespace korva
