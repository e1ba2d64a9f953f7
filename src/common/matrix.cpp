// Matrix inversion, the eigenvalues of a small symmetric matrix,
// matrix-vector products and the cap-vector routines of the solvers.
#include <cmath>
#include <cstddef>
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

void symmetric_eigen(const double* A, int32_t N, int32_t LDA, double* VALUES, double* V, int32_t LDV) {
  if (N < 1 || N > SYMMETRIC_EIGEN_MAXN || LDA < N || LDV < N) return;
  constexpr int32_t M = SYMMETRIC_EIGEN_MAXN;
  constexpr int32_t MAX_SWEEPS = 50;
  // Working copies a (the block, rotated towards diagonal form) and v (the
  // product of the rotations), both with element (i, j) at [j][i].
  double a[M][M], v[M][M];
  for (int32_t j = 0; j < N; ++j) {
    for (int32_t i = 0; i < N; ++i) {
      a[j][i] = A[std::ptrdiff_t(j) * LDA + i];
      v[j][i] = i == j ? 1.0 : 0.0;
    }
  }
  for (int32_t sweep = 1; sweep <= MAX_SWEEPS; ++sweep) {
    double off = 0.0;
    for (int32_t q = 1; q < N; ++q)
      for (int32_t p = 0; p < q; ++p) off += std::fabs(a[q][p]);
    if (off == 0.0 || !std::isfinite(off)) break;
    for (int32_t q = 1; q < N; ++q) {
      for (int32_t p = 0; p < q; ++p) {
        const double apq = a[q][p];
        if (apq == 0.0) continue;
        const double app = a[p][p], aqq = a[q][q];
        // A term that no longer changes either diagonal term is rounding:
        // after the first sweeps it is dropped instead of rotated away.
        const double g = 100.0 * std::fabs(apq);
        if (sweep > 4 && std::fabs(app) + g == std::fabs(app) && std::fabs(aqq) + g == std::fabs(aqq)) {
          a[q][p] = a[p][q] = 0.0;
          continue;
        }
        // The rotation (c, s) that clears the term (p, q): t = tan of its
        // angle, the smaller root of t^2 + 2 tau t - 1 = 0.
        const double tau = (aqq - app) / (2.0 * apq);
        const double t = (tau >= 0.0 ? 1.0 : -1.0) / (std::fabs(tau) + std::hypot(1.0, tau));
        const double c = 1.0 / std::sqrt(1.0 + t * t), s = t * c;
        for (int32_t k = 0; k < N; ++k) {
          const double akp = a[p][k], akq = a[q][k];
          a[p][k] = c * akp - s * akq;
          a[q][k] = s * akp + c * akq;
        }
        for (int32_t k = 0; k < N; ++k) {
          const double apk = a[k][p], aqk = a[k][q];
          a[k][p] = c * apk - s * aqk;
          a[k][q] = s * apk + c * aqk;
        }
        a[p][p] = app - t * apq;
        a[q][q] = aqq + t * apq;
        a[q][p] = a[p][q] = 0.0;
        for (int32_t k = 0; k < N; ++k) {
          const double vkp = v[p][k], vkq = v[q][k];
          v[p][k] = c * vkp - s * vkq;
          v[q][k] = s * vkp + c * vkq;
        }
      }
    }
  }
  // Ascending order; of equal values the earlier column first.
  int32_t order[M];
  for (int32_t k = 0; k < N; ++k) order[k] = k;
  for (int32_t k = 1; k < N; ++k) {
    const int32_t o = order[k];
    int32_t m = k;
    for (; m > 0 && a[order[m - 1]][order[m - 1]] > a[o][o]; --m) order[m] = order[m - 1];
    order[m] = o;
  }
  for (int32_t k = 0; k < N; ++k) {
    VALUES[k] = a[order[k]][order[k]];
    for (int32_t i = 0; i < N; ++i) V[std::ptrdiff_t(k) * LDV + i] = v[order[k]][i];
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
