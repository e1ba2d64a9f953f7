// Matrix inversion, matrix-vector products and the cap-vector routines of
// the solvers.
#include <cmath>
#include <cstdint>

#include "common/numeric.h"

namespace korva {

void MATINV(double* A, int32_t N, int32_t LDA, int32_t& IFLAG) {
  IFLAG = 0;
  if (N <= 0) return;
  // The pivot bookkeeping holds MATINV_MAXN indices, and a leading dimension
  // below the order would reach past the caller's array.
  if (N > MATINV_MAXN || LDA < N) {
    IFLAG = 1;
    return;
  }
  const ColMatrix a{A, LDA};

  // IPIV: how often each index has served as pivot column; INDXR, INDXC: the
  // pivot row and column of each step (element 0 unused).
  int32_t IPIV[MATINV_MAXN + 1] = {};
  int32_t INDXR[MATINV_MAXN + 1] = {};
  int32_t INDXC[MATINV_MAXN + 1] = {};
  int32_t IROW = 0;
  int32_t ICOL = 0;

  for (int32_t i = 1; i <= N; ++i) {
    // Pivot search over the rows and columns not yet used. The comparison
    // admits equality, so the last candidate of largest magnitude wins; a
    // candidate that is not a number never wins.
    double BIG = 0.0;
    bool found = false;
    for (int32_t j = 1; j <= N; ++j) {
      if (IPIV[j] == 1) continue;
      for (int32_t k = 1; k <= N; ++k) {
        if (IPIV[k] == 0) {
          if (std::fabs(a(j, k)) >= BIG) {
            BIG = std::fabs(a(j, k));
            IROW = j;
            ICOL = k;
            found = true;
          }
        } else if (IPIV[k] > 1) {
          IFLAG = 1;
          return;
        }
      }
    }
    // Every remaining candidate is not a number: no pivot, a singular matrix.
    if (!found) {
      IFLAG = 1;
      return;
    }

    IPIV[ICOL] += 1;
    if (IROW != ICOL) {
      for (int32_t l = 1; l <= N; ++l) {
        const double t = a(IROW, l);
        a(IROW, l) = a(ICOL, l);
        a(ICOL, l) = t;
      }
    }
    INDXR[i] = IROW;
    INDXC[i] = ICOL;

    if (a(ICOL, ICOL) == 0.0) {
      IFLAG = 1;
      return;
    }
    const double PIVINV = 1.0 / a(ICOL, ICOL);
    a(ICOL, ICOL) = 1.0;
    for (int32_t l = 1; l <= N; ++l) a(ICOL, l) *= PIVINV;

    for (int32_t ll = 1; ll <= N; ++ll) {
      if (ll == ICOL) continue;
      const double DUM = a(ll, ICOL);
      a(ll, ICOL) = 0.0;
      for (int32_t l = 1; l <= N; ++l) a(ll, l) -= a(ICOL, l) * DUM;
    }
  }

  // Undo the row exchanges as column exchanges, last step first.
  for (int32_t l = N; l >= 1; --l) {
    if (INDXR[l] == INDXC[l]) continue;
    for (int32_t k = 1; k <= N; ++k) {
      const double t = a(k, INDXR[l]);
      a(k, INDXR[l]) = a(k, INDXC[l]);
      a(k, INDXC[l]) = t;
    }
  }
}

void AMUL6N(double* OUT, const double* A, const double* IN, int32_t K) {
  for (int32_t j = 0; j < K; ++j) {
    double x[6];
    for (int i = 0; i < 6; ++i) x[i] = IN[6 * j + i];
    double* y = OUT + 6 * j;
    for (int i = 0; i < 6; ++i) y[i] = 0.0;
    for (int k = 0; k < 6; ++k) {
      for (int i = 0; i < 6; ++i) y[i] += A[6 * k + i] * x[k];
    }
  }
}

namespace {

// y = A x by columns: y starts at zero and column j times x(j) is added for
// j = 1..n in turn.
template <int n>
void multiply_by_columns(double* y, const double* A, const double* x) {
  for (int i = 0; i < n; ++i) y[i] = 0.0;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) y[i] += A[n * j + i] * x[j];
  }
}

}  // namespace

void AMUL3(double* y, const double* A, const double* x) { multiply_by_columns<3>(y, A, x); }
void AMUL6(double* y, const double* A, const double* x) { multiply_by_columns<6>(y, A, x); }
void AMUL12(double* y, const double* A, const double* x) { multiply_by_columns<12>(y, A, x); }

void VNORM(const double* v, double& TNORM, double& RNORM) {
  TNORM = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  RNORM = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
}

void VNORM2D(const double* v, double& TNORM, double& RNORM) {
  TNORM = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  RNORM = std::fabs(v[2]);
}

namespace {
double larger(double a, double b) { return b > a ? b : a; }
}  // namespace

void CAPMAX(const double* v, double& TMAX, double& RMAX) {
  TMAX = larger(larger(std::fabs(v[0]), std::fabs(v[1])), std::fabs(v[2]));
  RMAX = larger(larger(std::fabs(v[3]), std::fabs(v[4])), std::fabs(v[5]));
}

void CAPMAX2D(const double* v, double& TMAX, double& RMAX) {
  TMAX = larger(std::fabs(v[0]), std::fabs(v[1]));
  RMAX = std::fabs(v[2]);
}

bool all_finite(const double* v, std::ptrdiff_t n) {
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    if (!std::isfinite(v[i])) return false;
  }
  return true;
}

int32_t integer_part(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return int32_t(v);
}

void NEGV6(const double* v, double* w) {
  for (int i = 0; i < 6; ++i) w[i] = -v[i];
}

void COPYV3(const double* v, double* w) {
  for (int i = 0; i < 3; ++i) w[i] = v[i];
}

}  // namespace korva
