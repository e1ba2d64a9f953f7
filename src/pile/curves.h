// The axial and torque-rotation curves of a pile, their initial slopes, and
// the nodal lateral springs of the linear-spring analyses.
//
// A pile names its curves in the pile table: ILSCRV(p) the axial
// load-settlement curve, ITRCRV(p) the torque-rotation curve; k > 0 is user
// curve k, k < 0 generated curve -k (AXCRV, TRCRV), 0 none. A curve is a
// list of points, abscissa x (movement, twist angle) increasing, ordinate y
// (load, torque).
//
// Threads. Everything here only reads the model tables and writes the
// caller's results: it runs inside the parallel loops over the piles.
#pragma once

#include <cstdint>
#include <span>

#include "common/runtables.h"

namespace korva {

// The points of one curve; no points for a reference to no curve.
struct PileCurve {
  std::span<const double> x;
  std::span<const double> y;
  int32_t size() const { return int32_t(x.size()); }
};

// The share of a curve's span (its last abscissa less its first) within
// which a movement past an end stands on that end: the rounding of the
// iteration that brought the pile there, not a movement beyond it.
inline constexpr double CURVE_END_BAND = 1.0e-4;

// Where a movement v stands against curve c: beyond the last point when no
// point from the second on reaches v and v exceeds the last abscissa by more
// than the band, below the first point when v is less than the first
// abscissa by more than the band, on the curve otherwise (also for a curve
// without points). A curve of one point has no span and no band.
enum class CurveSide { on_curve, beyond_last, below_first };

// How a pile reads curve c at movement v, in the iteration, in every test of
// its state and in the reports alike: the side, the movement at which the
// curve is read (v, or the end v stands on within the band), and the value
// there. Beyond an end the value is the end's (control item 19 = 1) or
// nothing. On the curve it is linear between the first point from the
// second on whose abscissa reaches that movement and the point before (two
// points at one abscissa give the value of the first); a curve of one point
// is that point's value at it.
struct CurveReading {
  CurveSide side = CurveSide::on_curve;
  double at = 0.0;
  double value = 0.0;
};
CurveReading read_curve(const PileCurve& c, double v);
CurveSide curve_side(const PileCurve& c, double v);

// Whether movement v stands on an end of curve c: on the curve, within the
// band of its first or last point (either side). A curve of fewer than two
// points has no end to stand on.
bool on_curve_end(const PileCurve& c, double v);

// The curve that a reference of the pile table names.
PileCurve axial_curve(int32_t ref);
PileCurve torque_curve(int32_t ref);

// User curve k as the input echo copied it (only when the run uses user
// curves of the kind); no points for another k.
PileCurve user_axial_curve(int32_t k);
PileCurve user_torque_curve(int32_t k);

// The initial slope s of the axial (AXSLOPE) or torque-rotation (TQSLOPE)
// curve of pile p: the slope of the segment that reaches the origin from
// below (ending at the first point, from the second on, whose abscissa is
// not negative; the last segment when there is none). 0 for a curve of
// fewer than two points.
void AXSLOPE(int32_t p, double& s);
void TQSLOPE(int32_t p, double& s);

// V(j) = EQKNOD(p, j) for the nodes j = 1 .. INC + 1 of pile p, at element
// j - 1; the other entries of V are left as they are.
void EQKPIL(int32_t p, std::span<double, MXNODE> V);

// A pile that stands beyond an end of one of its curves.
struct PileBeyondCurve {
  int32_t pile = 0;
  bool torsion = false;   // the torque-rotation curve (else the axial curve)
  bool last_end = true;   // beyond the last point (else below the first)
  double movement = 0.0;  // axial movement or twist of the head (internal units)
  double end = 0.0;       // abscissa of the end passed
};

}  // namespace korva
