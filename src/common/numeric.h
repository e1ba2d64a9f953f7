// Small numeric routines shared by the solvers, the single-pile analysis,
// the results writers, the cap stiffness estimation and the flexible cap.
//
// Matrices are stored by columns, as the solvers hold them: a matrix is a
// pointer to its first element and a leading dimension LDA, and element
// (i, j), counted from 1, lies at position (j - 1) * LDA + (i - 1) of the
// array. So `double K[36]` is a 6 x 6 matrix with LDA 6, and a 6 x 6 block
// in the corner of a 12 x 12 array is (array, LDA 12). ColMatrix gives that
// element access in the engine's 1-based form.
//
// Vectors are pointers to their first component: v[0] is component 1. Cap
// vectors hold the translations X (vertical), Y, Z and then the rotations
// about X, Y, Z (for a load: three forces, then three moments); in two
// dimensions the vertical and horizontal translations and the rotation.
//
// None of these routines keeps state; all but SETTHR touch only their
// arguments and may run inside the per-pile parallel loops.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korva {

// Element access of a matrix stored by columns with leading dimension lda.
struct ColMatrix {
  double* a;
  int32_t lda;
  double& operator()(int32_t i, int32_t j) const {
    return a[std::ptrdiff_t(j - 1) * lda + (i - 1)];
  }
};

// ---- matrices ----

// Largest order MATINV inverts (the size of its pivot bookkeeping).
inline constexpr int32_t MATINV_MAXN = 50;

// Inverts in place the leading N x N block of A (leading dimension LDA) by
// Gauss-Jordan elimination with full pivoting; elements outside the block
// are not touched. IFLAG is 0 when A holds the inverse, 1 when the matrix is
// singular: a zero pivot, or a step where every remaining candidate is not a
// number (A is then partly reduced and must not be used). N <= 0 does
// nothing (IFLAG 0); N above MATINV_MAXN or LDA below N is refused with
// IFLAG 1 and A unchanged.
void MATINV(double* A, int32_t N, int32_t LDA, int32_t& IFLAG);

// Eigenvalues and eigenvectors of the symmetric leading N x N block of A
// (leading dimension LDA, only the block read; A is not changed) by cyclic
// Jacobi rotations: VALUES[k] is the k-th eigenvalue in ascending order and
// column k of V (leading dimension LDV) its eigenvector, of unit length;
// the columns are orthogonal. The sweeps end when every term off the
// diagonal is cleared or has become rounding beside the diagonal terms it
// couples, and after at most 50 sweeps (a few do for the solvers' sizes).
// N from 1 to SYMMETRIC_EIGEN_MAXN; any other N, or LDA or LDV below N, does
// nothing.
inline constexpr int32_t SYMMETRIC_EIGEN_MAXN = 12;
void symmetric_eigen(const double* A, int32_t N, int32_t LDA, double* VALUES, double* V, int32_t LDV);

// OUT(:, j) = A * IN(:, j) for j = 1..K: A is 6 x 6, IN and OUT are 6 x K,
// all stored by columns with leading dimension 6. Each vector of IN is read
// before its result is written, so OUT may be the same array as IN. Nothing
// happens for K <= 0.
void AMUL6N(double* OUT, const double* A, const double* IN, int32_t K);

// y = A x for a square A of order 3, 6 or 12 stored by columns with leading
// dimension equal to the order. y must not share storage with A or x.
void AMUL3(double* y, const double* A, const double* x);
void AMUL6(double* y, const double* A, const double* x);
void AMUL12(double* y, const double* A, const double* x);

// ---- cap vectors ----

// Euclidean norms of the translations (components 1-3) and of the
// rotations (4-6) of a cap vector of six.
void VNORM(const double* v, double& TNORM, double& RNORM);
// Two dimensions: norm of components 1 and 2, and |v(3)|.
void VNORM2D(const double* v, double& TNORM, double& RNORM);
// Largest absolute translation (1-3) and rotation (4-6) of a cap vector.
void CAPMAX(const double* v, double& TMAX, double& RMAX);
// Two dimensions: the larger of |v(1)| and |v(2)|, and |v(3)|.
void CAPMAX2D(const double* v, double& TMAX, double& RMAX);
// w = -v, six components (a zero becomes a negative zero).
void NEGV6(const double* v, double* w);
// Whether the n values of v are all finite numbers (no NaN, no infinity).
bool all_finite(const double* v, std::ptrdiff_t n);
// w = v, three components.
void COPYV3(const double* v, double* w);
// The integer part of a real that stands for a count or a code (a number of
// trials, a DOF, a number of piles): truncated toward zero, and beyond the
// range of integers the nearer end of it (a value that is not a number: 0).
int32_t integer_part(double v);

// ---- threads ----

// Number of processors that the parallel run time reports.
int32_t processor_count();

// Sets the thread count of the next per-pile parallel region, with `nproc`
// processors: the request NTHREQ capped at nproc when it is not 0, else
// nproc - 2 above three processors, nproc - 1 on two or three, 1 on one;
// then capped at NPILE (the items of the loop), and at 2 when LIMIT2 is 1;
// never below 1. Raises RUNTIM.NTHUSD and RUNTIM.NTHRUN to the count.
void SETTHR(int32_t NTHREQ, int32_t NPILE, int32_t LIMIT2, int32_t nproc);
// The same with the processors of the machine.
void SETTHR(int32_t NTHREQ, int32_t NPILE, int32_t LIMIT2);

// ---- envelopes and extremes ----

// E becomes V when V is smaller (KEEPMIN) or greater (KEEPMAX); E is kept
// when they are equal or either is not a number.
void KEEPMIN(double& E, double V);
void KEEPMAX(double& E, double V);

// Folds row IROW of NVAL values VAL into the column minima VMIN and maxima
// VMAX and the rows IMIN, IMAX at which they occur (arrays of NVAL). Row 1
// seeds every column; later rows replace an extreme only when strictly
// beyond it, so of equal extremes the first row keeps it and a value that is
// not a number changes nothing. NVAL below 1 does nothing.
void MNMXIDX(int32_t IROW, int32_t NVAL, int32_t* IMIN, int32_t* IMAX, const double* VAL,
             double* VMIN, double* VMAX);

// MNMXIDX with a location carried with each value: LOC(k) is the location
// of R(k) (the depth of a pile's extreme), and LOCMIN, LOCMAX receive the
// location of the current minimum and maximum of each column.
void MNMXLOC(int32_t ROW, int32_t N, const double* R, const double* LOC, int32_t* IMIN,
             int32_t* IMAX, double* VMIN, double* VMAX, double* LOCMIN, double* LOCMAX);

// ---- curves given by points ----

// Ordinate of the curve of n points (x[0..n-1] increasing, y[0..n-1]) at
// abscissa v: linear between the first point k from the second on with
// x[k] >= v and the point before it; below the first point along the first
// segment, beyond the last along the last. Where the two points share their
// abscissa the ordinate of the later one is taken; a curve of one point is
// that point's ordinate.
double curve_ordinate(const double* x, const double* y, int32_t n, double v);

// The sum of two curves of n points each, (xa, ya) and (xb, yb): the base is
// the curve whose last abscissa is smaller (a when they are equal); the sum
// keeps the base's abscissas in xs and at each adds to the base's ordinate
// the other curve's ordinate there (curve_ordinate), in ys.
void add_curves(const double* xa, const double* ya, const double* xb, const double* yb,
                int32_t n, double* xs, double* ys);

// ---- difference steps and lengths ----

// Scales the translation and rotation steps H1, H2 of a finite-difference
// Jacobian against the forces V(1..3) and moments V(4..6): nothing when
// IFLAG is 1; with NDIM above 2, H1 times 1.0E-4 when 100 H1 exceeds the
// force magnitude and H2 times 0.01 when 100 H2 exceeds the moment
// magnitude; otherwise H1 times 1.0E-4 alone. Both factors are the
// single-precision values.
void TOLSCL(const double* V, double& H1, double& H2, int32_t IFLAG, int32_t NDIM);

// Length of the vector (A, B), a component of magnitude below 1.0E-24 taken
// as zero.
double VLEN2(double A, double B);

// ---- sums ----

// A sum rounded once: values are added exactly (as non-overlapping partial
// sums) and value() is the exact total rounded to the nearest double. So
// the total does not depend on the order of the values, and values that
// cancel in pairs (the piles of a symmetric group) give exactly 0. A value
// that is not finite makes the total the plain sum of the values.
class ExactSum {
 public:
  void add(double x);
  double value() const;

 private:
  static constexpr int MAXP = 64;  // partials of doubles never exceed about 40
  double partial_[MAXP] = {};
  int n_ = 0;
  double plain_ = 0.0;
  bool finite_ = true;
};

}  // namespace korva
