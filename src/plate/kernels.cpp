// Element kernels of the plate: shape functions of the 4-, 8- and 9-node
// quadrilaterals, the Jacobian, and the membrane and bending/shear rigidity
// and strain matrices at one integration point (Reissner-Mindlin plate).
#include <algorithm>
#include <cmath>
#include <string>

#include "common/fileunits.h"
#include "common/format.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "plate/platemodel.h"

namespace korva {

// Shared work area of one integration point, overwritten by the next. NNODE and ELCOD must be set
// first; then PLSHAP, JACOB2, the strain matrices and the rigidities, and last the products PLDBM
// and PLDBB.
PLWORK_T PLWORK;

namespace {

const Format FMT_JACOB2(
    "(/,/,' PROGRAM HALTED IN SUBROUTINE JACOB2',/,11X,' ZERO OR NEGATIVE AREA',/,10X,"
    "' ELEMENT NUMBER ',I5)");

// Natural coordinates of the nodes: corners counter-clockwise, mid-sides, centre.
constexpr double NODE_S[9] = {-1, 1, 1, -1, 0, 1, 0, -1, 0};
// Paired by index with NODE_S. The 4-node element uses the first four entries, the 8-node one the
// first eight.
constexpr double NODE_T[9] = {-1, -1, 1, 1, -1, 0, 1, 0, 0};

// One-dimensional quadratic Lagrange polynomial of the node at xi (-1, 0, 1)
// and its derivative.
double lagrange(double xi, double x) {
  // Only the sign of xi selects the polynomial. For xi = -1 it gives 1 at x = -1 and 0 at x = 0
  // and x = 1.
  if (xi < 0.0) return x * (x - 1.0) / 2.0;
  if (xi > 0.0) return x * (x + 1.0) / 2.0;
  return 1.0 - x * x;
}
double lagrange_d(double xi, double x) {
  if (xi < 0.0) return x - 0.5;
  if (xi > 0.0) return x + 0.5;
  return -2.0 * x;
}

}  // namespace

// Fills SHAPE and the derivatives by s and t in DERIV. The count nnode is an argument, while the
// other kernels read PLWORK.NNODE, so the two must agree. A count other than 4, 8 or 9 leaves the
// former values standing.
void PLSHAP(double s, double t, int32_t nnode) {
  PLWORK_T& w = PLWORK;
  if (nnode == 4) {
    for (int i = 0; i < 4; ++i) {
      const double si = NODE_S[i], ti = NODE_T[i];
      w.SHAPE[i] = (1.0 + s * si) * (1.0 + t * ti) / 4.0;
      w.DERIV[i][0] = si * (1.0 + t * ti) / 4.0;
      w.DERIV[i][1] = ti * (1.0 + s * si) / 4.0;
    }
  } else if (nnode == 8) {
    for (int i = 0; i < 8; ++i) {
      const double si = NODE_S[i], ti = NODE_T[i];
      if (i < 4) {
        // The third factor makes a corner function vanish at the mid-sides. For the corner (-1,
        // -1) it is 1 + 1 - 1 = 1 at the corner, and 0 + 1 - 1 = 0 at the mid-side (0, -1).
        w.SHAPE[i] = (1.0 + s * si) * (1.0 + t * ti) * (s * si + t * ti - 1.0) / 4.0;
        w.DERIV[i][0] = si * (1.0 + t * ti) * (2.0 * s * si + t * ti) / 4.0;
        w.DERIV[i][1] = ti * (1.0 + s * si) * (s * si + 2.0 * t * ti) / 4.0;
      } else if (si == 0.0) {
        // Mid-sides on the edges t = -1 and t = 1; the exact comparison holds because the table
        // stores a literal 0. The other two mid-sides take the branch below.
        w.SHAPE[i] = (1.0 - s * s) * (1.0 + t * ti) / 2.0;
        w.DERIV[i][0] = -s * (1.0 + t * ti);
        w.DERIV[i][1] = ti * (1.0 - s * s) / 2.0;
      } else {
        w.SHAPE[i] = (1.0 + s * si) * (1.0 - t * t) / 2.0;
        w.DERIV[i][0] = si * (1.0 - t * t) / 2.0;
        w.DERIV[i][1] = -t * (1.0 + s * si);
      }
    }
  } else if (nnode == 9) {
    for (int i = 0; i < 9; ++i) {
      // Each function is the product of one polynomial in s and one in t, so a derivative replaces
      // just one factor.
      const double ls = lagrange(NODE_S[i], s), lt = lagrange(NODE_T[i], t);
      w.SHAPE[i] = ls * lt;
      w.DERIV[i][0] = lagrange_d(NODE_S[i], s) * lt;
      w.DERIV[i][1] = ls * lagrange_d(NODE_T[i], t);
    }
  }
}

// Needs SHAPE and DERIV of the same point from PLSHAP. Gives the determinant and turns DERIV into
// the derivatives by x and y in CARTD. When the status is set, CARTD may be old or partly filled.
void JACOB2(int32_t ielem, double& det, int32_t kgasp, int32_t& status) {
  PLWORK_T& w = PLWORK;
  const int n = w.NNODE;
  double x = 0.0, y = 0.0, j11 = 0.0, j12 = 0.0, j21 = 0.0, j22 = 0.0;
  for (int i = 0; i < n; ++i) {
    x += w.SHAPE[i] * w.ELCOD[i][0];
    y += w.SHAPE[i] * w.ELCOD[i][1];
    // First row of the Jacobian holds the derivatives of x and y by s, second row those by t.
    j11 += w.DERIV[i][0] * w.ELCOD[i][0];
    j12 += w.DERIV[i][0] * w.ELCOD[i][1];
    j21 += w.DERIV[i][1] * w.ELCOD[i][0];
    j22 += w.DERIV[i][1] * w.ELCOD[i][1];
  }
  // The point's coordinates are kept for point numbers 1 to 9; another number, such as 0, skips
  // the storing.
  if (kgasp >= 1 && kgasp <= 9) {
    w.GPCOD[kgasp - 1][0] = x;
    w.GPCOD[kgasp - 1][1] = y;
  }
  // Ratio of real to natural area. A rectangle 2 long and 1 wide along the axes has j11 = 1 and
  // j22 = 0.5, so det = 0.5; times the natural area 4 this is its area 2.
  det = j11 * j22 - j12 * j21;
  // Coordinates too far apart for the range of numbers (a node at 1E300)
  // give no geometry at all, which is no question of the corners' order.
  if (!std::isfinite(det) || !std::isfinite(x) || !std::isfinite(y)) {
    refuse_element_geometry(ielem, "ITS JACOBIAN DETERMINANT", det, status);
    return;
  }
  if (!(det > 0.0)) {
    write_formatted(unit::PLREP, FMT_JACOB2, ielem);
    status = status::PLATE_AREA;
    add_error_detail(model_place(0, "ELEMENT " + std::to_string(ielem)) +
                     ": ZERO OR NEGATIVE AREA (ITS CORNERS MUST RUN COUNTER-CLOCKWISE)");
    return;
  }
  // Inverse of the Jacobian. For that same rectangle a11 = 1 and a22 = 2, so derivatives across
  // the shorter side double.
  const double a11 = j22 / det, a12 = -j12 / det, a21 = -j21 / det, a22 = j11 / det;
  for (int i = 0; i < n; ++i) {
    w.CARTD[i][0] = a11 * w.DERIV[i][0] + a12 * w.DERIV[i][1];
    w.CARTD[i][1] = a21 * w.DERIV[i][0] + a22 * w.DERIV[i][1];
    // A positive determinant close to zero can still make the division overflow, so the
    // derivatives are checked on their own.
    for (const double d : w.CARTD[i]) {
      if (!std::isfinite(d)) {
        refuse_element_geometry(ielem, "A DERIVATIVE OF ITS SHAPE FUNCTIONS", d, status);
        return;
      }
    }
  }
}

// Reads the coordinates from PLWORK, so it must be called while the failing element is still
// loaded there. Distance is the larger of |x| and |y|, and on a tie the earlier node is named.
void refuse_element_geometry(int32_t e, const std::string& quantity, double value, int32_t& status) {
  const PLWORK_T& w = PLWORK;
  // The node farthest out names where the coordinates left the range.
  int32_t far = 0;
  const auto reach = [](const auto& xy) { return std::max(std::fabs(xy[0]), std::fabs(xy[1])); };
  for (int k = 1; k < w.NNODE; ++k) {
    if (reach(w.ELCOD[k]) > reach(w.ELCOD[far])) far = k;
  }
  // PLFRNT marks entries of the connectivity by a negative sign, which abs removes. The index far
  // counts from 0, the columns of CON from 1.
  const int32_t node = std::abs(PLMOD.CON(e, far + 1));
  status = status::PLATE_MODEL;
  add_error_detail(model_place(0, "ELEMENT " + std::to_string(e) + " (LABEL " +
                                      std::to_string(PLMOD.ELLAB[std::size_t(e - 1)]) + "), NODE " +
                                      std::to_string(node) + " AT X = " + exact_value_text(w.ELCOD[far][0]) +
                                      ", Y = " + exact_value_text(w.ELCOD[far][1])) +
                   ":");
  add_error_detail("  " + quantity + " IS " + value_text(value) +
                   ", NO FINITE NUMBER, SO THE ELEMENT CANNOT ENTER THE PLATE'S EQUATIONS: ITS NODES LIE TOO FAR "
                   "APART FOR THE RANGE OF NUMBERS; GIVE THE NODE ITS PLACE IN THE PLATE");
}

// Plane-stress matrix of material m, without the thickness. The ratio nu must not be 1 or -1,
// where the divisor is zero. For nu = 0.25 the shear term is E / 0.9375 * 0.375 = 0.4 E, the usual
// E / (2 (1 + nu)).
void PLDMEM(int32_t m) {
  PLWORK_T& w = PLWORK;
  const double E = PLMOD.PROP(m, 1), nu = PLMOD.PROP(m, 2);
  const double c = E / (1.0 - nu * nu);
  w.DMEM[0][0] = w.DMEM[1][1] = c;
  w.DMEM[0][1] = w.DMEM[1][0] = c * nu;
  w.DMEM[0][2] = w.DMEM[2][0] = w.DMEM[1][2] = w.DMEM[2][1] = 0.0;
  w.DMEM[2][2] = c * (1.0 - nu) / 2.0;
}

// Rows and columns 0 to 2 are bending and twist, 3 and 4 transverse shear, with no coupling
// between the groups. The order must match the rows of BBND.
void PLDBND(int32_t m) {
  PLWORK_T& w = PLWORK;
  const double E = PLMOD.PROP(m, 1), nu = PLMOD.PROP(m, 2), t = PLMOD.PROP(m, 3);
  for (auto& row : w.DBND) {
    for (double& v : row) v = 0.0;
  }
  const double D = E * t * t * t / (12.0 * (1.0 - nu * nu));
  w.DBND[0][0] = w.DBND[1][1] = D;
  w.DBND[0][1] = w.DBND[1][0] = D * nu;
  w.DBND[2][2] = D * (1.0 - nu) / 2.0;
  // Shear modulus times the thickness times 5/6.
  w.DBND[3][3] = w.DBND[4][4] = E * t / (2.4f * (1.0 + nu));
}

// Two columns per node, the in-plane displacements along x and y; rows are the strains in x, in y
// and in shear. Clearing comes first because only the non-zero places are set. Needs CARTD from
// JACOB2.
void PLBMEM() {
  PLWORK_T& w = PLWORK;
  for (auto& row : w.BMEM) {
    for (double& v : row) v = 0.0;
  }
  for (int i = 0; i < w.NNODE; ++i) {
    const double dx = w.CARTD[i][0], dy = w.CARTD[i][1];
    w.BMEM[0][2 * i] = dx;
    w.BMEM[2][2 * i] = dy;
    w.BMEM[1][2 * i + 1] = dy;
    w.BMEM[2][2 * i + 1] = dx;
  }
}

// Three columns per node: the deflection and two rotations. Node index 2 takes columns 6, 7 and 8.
// Rows 0 to 2 are curvatures, from rotation derivatives alone.
void PLBBND() {
  PLWORK_T& w = PLWORK;
  for (auto& row : w.BBND) {
    for (double& v : row) v = 0.0;
  }
  for (int i = 0; i < w.NNODE; ++i) {
    const double dx = w.CARTD[i][0], dy = w.CARTD[i][1], N = w.SHAPE[i];
    const int c = 3 * i;
    w.BBND[3][c] = dx;
    w.BBND[4][c] = dy;
    w.BBND[0][c + 1] = -dx;
    w.BBND[2][c + 1] = -dy;
    // Transverse shear is the slope of the deflection less the rotation, so the rotation enters by
    // the shape function itself, not by a derivative.
    w.BBND[3][c + 1] = -N;
    w.BBND[1][c + 2] = -dy;
    w.BBND[2][c + 2] = -dx;
    w.BBND[4][c + 2] = -N;
  }
}

// Product of DMEM and BMEM, which gives membrane stresses from nodal displacements. Both factors
// must belong to the current material and point.
void PLDBM() {
  PLWORK_T& w = PLWORK;
  for (int i = 0; i < 3; ++i) {
    // Just the columns of the element's nodes are formed, 16 for 8 nodes; columns beyond them are
    // not cleared.
    for (int j = 0; j < 2 * w.NNODE; ++j) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += w.DMEM[i][k] * w.BMEM[k][j];
      w.DBMEM[i][j] = s;
    }
  }
}

// The bending and shear counterpart of PLDBM, 5 rows by 3 columns per node, to be called after
// PLDBND and PLBBND.
void PLDBB() {
  PLWORK_T& w = PLWORK;
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 3 * w.NNODE; ++j) {
      double s = 0.0;
      for (int k = 0; k < 5; ++k) s += w.DBND[i][k] * w.BBND[k][j];
      w.DBBND[i][j] = s;
    }
  }
}

}  // namespace korva
