// Loads and displacements of the rigid cap prescribed at a point of
// definition other than the cap origin.
//
// For every cap degree of freedom either the load or the displacement at the
// point is given. The Newton update then solves an augmented system: the cap
// stiffness at the origin bordered by the rigid-body relation between the
// origin and the point, one extra row and column per degree of freedom. A
// degree of freedom with its load prescribed gets an identity row (its
// multiplier is zero); one with its displacement prescribed gets the
// coefficients of the rigid-body relation, mirrored into its column so that
// the matrix stays symmetric. Three dimensions: order 12; two: order 6.
#include <algorithm>

#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/numeric.h"
#include "common/unitconv.h"
#include "solver/capelements.h"

namespace korva {

namespace {

// Coefficients of the rigid-body relation: component i of the displacement
// of the point P is the sum of C[i][j] U(j). Three dimensions, X vertical.
void rigid_rows_3d(const double P[3], double C[6][6]) {
  const double x = P[0], y = P[1], z = P[2];
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) C[i][j] = (i == j) ? 1.0 : 0.0;
  }
  C[0][4] = z;
  C[0][5] = -y;
  C[1][3] = -z;
  C[1][5] = x;
  C[2][3] = y;
  C[2][4] = -x;
}

void rigid_rows_2d(const double P[2], double C[3][3]) {
  const double x = P[0], y = P[1];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) C[i][j] = (i == j) ? 1.0 : 0.0;
  }
  C[0][2] = -y;
  C[1][2] = x;
}

// The bordered matrix of order 2n from K (n x n) and the rigid rows C.
template <int n>
void bordered_matrix(double* M, const double* K, const double (&C)[n][n], const int32_t* flags) {
  constexpr int m = 2 * n;
  std::fill(M, M + m * m, 0.0);
  ColMatrix A{M, m};
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= n; ++i) A(i, j) = K[(j - 1) * n + (i - 1)];
  }
  for (int i = 1; i <= n; ++i) {
    const int r = n + i;
    if (flags[i - 1] != 0) {
      A(r, r) = 1.0;
      continue;
    }
    for (int j = 1; j <= n; ++j) {
      const double c = C[i - 1][j - 1];
      if (c == 0.0) continue;
      A(r, j) = c;
      A(j, r) = c;
    }
  }
}

template <int n>
void bordered_rhs(double* R, double* OUT, const double* dF, const double* Fres,
                  const double* UPRE, const double* U, const double (&C)[n][n],
                  const int32_t* flags) {
  for (int i = 0; i < n; ++i) {
    R[i] = dF[i];
    OUT[i] = Fres[i];
  }
  for (int i = 0; i < n; ++i) {
    if (flags[i] != 0) {
      R[n + i] = 0.0;
      OUT[n + i] = 0.0;
      continue;
    }
    double up = 0.0;
    for (int j = 0; j < n; ++j) up += C[i][j] * U[j];
    R[n + i] = UPRE[i] - up;
    OUT[n + i] = UPRE[i];
  }
}

template <int n>
void marker_rows(const int32_t* flags, char* row1, char* row2) {
  const char star = UNITLB.USTAR()[0];
  const char blank = UNITLB.UBLNK()[0];
  for (int i = 0; i < n; ++i) {
    row1[i] = flags[i] != 0 ? star : blank;
    row2[i] = flags[i] == 0 ? star : blank;
  }
}

// ---- the printed block ----

const Format FMT_PD_TITLE("(/,/,5X,'* POINT OF DEFINITION',' DISPLACEMENT/LOADS *')");
const Format FMT_PD_COORD3(
    "(/,/,10X,'  COORD. X ,',A2,6X,'   COORD. Y ,',A2,5X,'   COORD. Z ,',A2)");
const Format FMT_PD_COORD2("(/,/,10X,'  COORD. X ,',A2,6X,'   COORD. Y ,',A2)");
const Format FMT_PD_LOAD_TITLE("(/,/,5X,'* CONCENTRATED LOAD',' AT SPECIFIED POINT *')");
const Format FMT_PD_DISP_TITLE(
    "(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT SPECIFIED POINT *')");

// Three dimensions, with the markers (output results file).
const Format FMT_PD_FORCES_M(
    "(/,/,11X,'VERT. LOAD,',A4,A1,3X,'HOR. LOAD Y,',A4,A1,2X,'HOR. LOAD Z,',A4,A1)");
const Format FMT_PD_MOMENTS_M(
    "(/,10X,'MOMENT X ,',A3,A1,A2,A1,3X,'MOMENT Y,',A3,A1,A2,A1,3X,'MOMENT Z,',A3,A1,A2,A1)");
const Format FMT_PD_TRANSL_M(
    "(/,/,10X,'  VERTICAL ,',A2,A1,5X,'HORIZONTAL Y,',A2,A1,4X,'HORIZONTAL Z,',A2,A1)");
const Format FMT_PD_ROT_M(
    "(/,10X,'ANGLE ROT. X,',A3,A1,3X,'ANGLE ROT. Y,',A3,A1,3X,'ANGLE ROT. Z,',A3,A1)");

// Three dimensions, without the markers (output summary file).
const Format FMT_PD_FORCES(
    "(/,/,11X,'VERT. LOAD,',A4,4X,'HOR. LOAD Y,',A4,3X,'HOR. LOAD Z,',A4)");
const Format FMT_PD_MOMENTS(
    "(/,10X,'MOMENT X ,',A3,A1,A2,4X,'MOMENT Y,',A3,A1,A2,4X,'MOMENT Z,',A3,A1,A2)");
const Format FMT_PD_TRANSL(
    "(/,/,10X,'  VERTICAL ,',A2,6X,'HORIZONTAL Y,',A2,5X,'HORIZONTAL Z,',A2)");
const Format FMT_PD_ROT("(/,10X,'ANGLE ROT. X,',A3,4X,'ANGLE ROT. Y,',A3,4X,'ANGLE ROT. Z,',A3)");

// Two dimensions (markers on both files).
const Format FMT_PD2_LOADS(
    "(/,13X,'VERT. LOAD,',A4,A1,3X,'HORI. LOAD,',A4,A1,3X,'MOMENT,',A3,A1,A2,A1)");
const Format FMT_PD2_DISP("(/,16X,'VERTICAL,',A2,A1,5X,'HORIZONTAL,',A2,A1,4X,'ROTATION,',A3,A1)");

// One value line: `lead` blanks, then the values in fields of `w` columns
// with 5 digits.
void value_line(int unit, int lead, int w, double a, double b, double c) {
  OUTBLK(unit, lead);
  OUTREAL(unit, w, 5, a);
  OUTREAL(unit, w, 5, b);
  OUTREAL(unit, w, 5, c);
  OUTEOL(unit);
}

void value_line2(int unit, int lead, int w, double a, double b) {
  OUTBLK(unit, lead);
  OUTREAL(unit, w, 5, a);
  OUTREAL(unit, w, 5, b);
  OUTEOL(unit);
}

}  // namespace

void PDMAT(double M[144], const double K[36], const double P[3], const int32_t flags[6]) {
  double C[6][6];
  rigid_rows_3d(P, C);
  bordered_matrix<6>(M, K, C, flags);
}

void PDMAT2D(double M[36], const double K[9], const double P[2], const int32_t flags[3]) {
  double C[3][3];
  rigid_rows_2d(P, C);
  bordered_matrix<3>(M, K, C, flags);
}

void PDRHS(double R[12], double OUT[12], const double dF[6], const double Fres[6],
           const double UPRE[6], const double U[6], const double P[3], const int32_t flags[6]) {
  double C[6][6];
  rigid_rows_3d(P, C);
  bordered_rhs<6>(R, OUT, dF, Fres, UPRE, U, C, flags);
}

void PDRHS2D(double R[6], double OUT[6], const double dF[3], const double Fres[3],
             const double UPRE[3], const double U[3], const double P[2], const int32_t flags[3]) {
  double C[3][3];
  rigid_rows_2d(P, C);
  bordered_rhs<3>(R, OUT, dF, Fres, UPRE, U, C, flags);
}

void PTDEF(const double U[6], double F[6], const double P[3], double UP[6], double FP[6],
           const double FPRE[6], const int32_t flags[6], int32_t& shown) {
  if (P[0] == 0.0 && P[1] == 0.0 && P[2] == 0.0) {
    shown = 0;
    return;
  }
  double C[6][6];
  rigid_rows_3d(P, C);
  for (int i = 0; i < 6; ++i) {
    double s = 0.0;
    for (int j = 0; j < 6; ++j) s += C[i][j] * U[j];
    UP[i] = s;
  }
  // Moments about the point of the load at the origin, as it was passed.
  const double x = P[0], y = P[1], z = P[2];
  const double moment[3] = {F[3] - y * F[2] + z * F[1], F[4] - z * F[0] + x * F[2],
                            F[5] - x * F[1] + y * F[0]};
  for (int i = 0; i < 3; ++i) {
    if (flags[i] == 1) {
      FP[i] = FPRE[i];
      F[i] = FPRE[i];
    } else {
      FP[i] = F[i];
    }
  }
  for (int i = 3; i < 6; ++i) FP[i] = flags[i] == 1 ? FPRE[i] : moment[i - 3];
  shown = 1;
}

void PTDEF2D(const double U[3], double F[3], const double P[2], double UP[3], double FP[3],
             const double FPRE[3], const int32_t flags[3], int32_t& shown) {
  if (P[0] == 0.0 && P[1] == 0.0) {
    shown = 0;
    return;
  }
  double C[3][3];
  rigid_rows_2d(P, C);
  for (int i = 0; i < 3; ++i) {
    double s = 0.0;
    for (int j = 0; j < 3; ++j) s += C[i][j] * U[j];
    UP[i] = s;
  }
  const double moment = F[2] - P[0] * F[1] + P[1] * F[0];
  for (int i = 0; i < 2; ++i) {
    if (flags[i] == 1) {
      FP[i] = FPRE[i];
      F[i] = FPRE[i];
    } else {
      FP[i] = F[i];
    }
  }
  FP[2] = flags[2] == 1 ? FPRE[2] : moment;
  shown = 1;
}

void FIXMARK(const int32_t flags[6], char row1[6], char row2[6]) {
  marker_rows<6>(flags, row1, row2);
}

void FIXMARK2D(const int32_t flags[3], char row1[3], char row2[3]) {
  marker_rows<3>(flags, row1, row2);
}

void PDBLOCK(int unit, int32_t markers, const double P[3], const double FP[6], const double UP[6],
             const char row1[6], const char row2[6]) {
  const UNITLB_T& lb = UNITLB;
  auto m1 = [&](int k) { return std::string_view(row1 + k - 1, 1); };
  auto m2 = [&](int k) { return std::string_view(row2 + k - 1, 1); };

  write_formatted(unit, FMT_PD_TITLE);
  write_formatted(unit, FMT_PD_COORD3, lb.ULENB2(), lb.ULENB2(), lb.ULENB2());
  value_line(unit, 5, 19, UNITFT(P[0]), UNITFT(P[1]), UNITFT(P[2]));

  write_formatted(unit, FMT_PD_LOAD_TITLE);
  if (markers != 0) {
    write_formatted(unit, FMT_PD_FORCES_M, lb.UFOUT(), m1(1), lb.UFOUT(), m1(2), lb.UFOUT(), m1(3));
  } else {
    write_formatted(unit, FMT_PD_FORCES, lb.UFOUT(), lb.UFOUT(), lb.UFOUT());
  }
  value_line(unit, 5, 19, UNITKI(FP[0]), UNITKI(FP[1]), UNITKI(FP[2]));
  if (markers != 0) {
    write_formatted(unit, FMT_PD_MOMENTS_M, lb.UFOUT3(), lb.UDASH(), lb.ULEN2(), m1(4), lb.UFOUT3(),
                    lb.UDASH(), lb.ULEN2(), m1(5), lb.UFOUT3(), lb.UDASH(), lb.ULEN2(), m1(6));
  } else {
    write_formatted(unit, FMT_PD_MOMENTS, lb.UFOUT3(), lb.UDASH(), lb.ULEN2(), lb.UFOUT3(),
                    lb.UDASH(), lb.ULEN2(), lb.UFOUT3(), lb.UDASH(), lb.ULEN2());
  }
  value_line(unit, 5, 19, UNITKI(FP[3]), UNITKI(FP[4]), UNITKI(FP[5]));

  write_formatted(unit, FMT_PD_DISP_TITLE);
  if (markers != 0) {
    write_formatted(unit, FMT_PD_TRANSL_M, lb.ULEN2(), m2(1), lb.ULEN2(), m2(2), lb.ULEN2(), m2(3));
  } else {
    write_formatted(unit, FMT_PD_TRANSL, lb.ULEN2(), lb.ULEN2(), lb.ULEN2());
  }
  value_line(unit, 5, 19, UP[0], UP[1], UP[2]);
  if (markers != 0) {
    write_formatted(unit, FMT_PD_ROT_M, lb.URAD(), m2(4), lb.URAD(), m2(5), lb.URAD(), m2(6));
  } else {
    write_formatted(unit, FMT_PD_ROT, lb.URAD(), lb.URAD(), lb.URAD());
  }
  value_line(unit, 5, 19, UP[3], UP[4], UP[5]);
}

void PDBLOCK2D(int unit, const double P[2], const double FP[3], const double UP[3],
               const char row1[3], const char row2[3]) {
  const UNITLB_T& lb = UNITLB;
  auto m1 = [&](int k) { return std::string_view(row1 + k - 1, 1); };
  auto m2 = [&](int k) { return std::string_view(row2 + k - 1, 1); };

  write_formatted(unit, FMT_PD_TITLE);
  write_formatted(unit, FMT_PD_COORD2, lb.ULENB2(), lb.ULENB2());
  value_line2(unit, 5, 19, UNITFT(P[0]), UNITFT(P[1]));

  write_formatted(unit, FMT_PD_LOAD_TITLE);
  write_formatted(unit, FMT_PD2_LOADS, lb.UFOUT(), m1(1), lb.UFOUT(), m1(2), lb.UFOUT3(),
                  lb.UDASH(), lb.ULEN2(), m1(3));
  value_line(unit, 10, 18, UNITKI(FP[0]), UNITKI(FP[1]), UNITKI(FP[2]));

  write_formatted(unit, FMT_PD_DISP_TITLE);
  write_formatted(unit, FMT_PD2_DISP, lb.ULEN2(), m2(1), lb.ULEN2(), m2(2), lb.URAD(), m2(3));
  value_line(unit, 10, 18, UP[0], UP[1], UP[2]);
}

}  // namespace korva
