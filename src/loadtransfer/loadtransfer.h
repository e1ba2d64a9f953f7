// The rules of the axial soil springs of a pile, shared by every generator of
// t-z and q-w curves (the load-settlement curves of the input echo, the
// axial load transfer, the torque-rotation curves and the curve export):
// the maximum unit skin friction at a coordinate, the friction angle of a
// curve, the t-z shapes, the soil and end bearing at the tip and the q-w
// shapes; and UNITRES, the unit values that the soil data table shows where
// the profile leaves skin friction or tip resistance at zero.
//
// Units are internal: inches and pounds (unit skin friction in psi) or
// metres and kilonewtons (kPa); movements that the shapes state in inches
// are multiplied by 0.0254 in SI. A units system other than SI computes as
// English does.
//
// The pile type of a property set is IPTYPE: 2 a drilled shaft; any other
// value is taken as a driven pile.
//
// Threads: the rules read the soil profile, the pile table and the section
// table and write only the caller's curves, status cell and warnings (see
// soil/soil.h), so generators may call them from the loops over the piles.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/table.h"
#include "soil/soil.h"

namespace korva {

inline constexpr int MXTZPT = 50;  // point slots of a curve
inline constexpr int NTZPT = 10;   // points of every t-z and q-w curve (point 1 the origin)

// One t-z curve: points 1..TZNPT of movement TZZ and unit skin friction TZT.
struct TzCurve {
  FixedTable<double, MXTZPT> TZZ;
  FixedTable<double, MXTZPT> TZT;
  int32_t TZNPT = 0;
  double TZMAX = 0.0;  // maximum unit skin friction
  double TZPHI = 0.0;  // friction angle of the curve, degrees
  double TZDEP = 0.0;  // coordinate of the curve (X, the frame of the pile heads)
  int32_t TZCOD = 0;   // soil type code; 0 above the ground line or outside the profile
};

// The q-w curve of a pile tip: point i (1..10) holds the movement QWW and the
// force QWQ of the rules' point i-1 (point 1 the origin).
struct QwCurve {
  FixedTable<double, NTZPT> QWW;
  FixedTable<double, NTZPT> QWQ;
  double WMAX = 0.0;  // 0.05 D: the movement at which the end bearing counts as mobilised
};

// ---- maximum unit skin friction ----

// Driven pile at coordinate x with soil type `code`, depth z below the
// ground line (taken as 1.0 below 1.0E-10): alpha c_u for clay, 0.1 c_u for
// rock, 0.8 gamma z tan(phi - 0.087) for sand, both terms for silt; a code
// without a rule keeps `tp`. With `batter_term` sand takes
// 0.8 gamma z tan(phi - 0.087) cos(i) + gamma z tan(phi - 0.087) sin(i), i
// the pile's `inclination` from the vertical (radians, 0 or more).
// GAMAVG, PHICUR and COHES are read for every code.
double driven_skin_friction(int32_t code, double x, double zg, bool batter_term,
                            double inclination, double tp, int32_t& status, SoilWarnings& warn);
// Drilled shaft: 0.55 c_u for clay, 0.1 c_u for rock, beta gamma z_g for
// sand, both for silt; beta = 1.5 - 0.135 sqrt(z_ft) held in [0.25, 1.2],
// z_ft the depth `zft_depth` in feet (at least 1.0E-7); a code without a rule
// keeps `tp`.
double drilled_skin_friction(int32_t code, double x, double zg, double zft_depth, double tp,
                             int32_t& status, SoilWarnings& warn);
// The maximum unit skin friction of a curve of pile p at x: SKINMX(x), or,
// below 1.0E-10, the rule of the pile type (codes 5 and 12 keep SKINMX).
// Above the ground line `code` becomes 0; code 0 gives 0. `zft_depth` is the
// depth from which the drilled-shaft factor takes its depth in feet.
double tz_skin_max(int32_t pile, int32_t iptype, int32_t& code, double x, double zft_depth,
                   int32_t& status, SoilWarnings& warn);
// Friction angle of a curve at x, degrees: BPHICR(x) x 180 / 3.1416.
double tz_friction_angle(double x, int32_t& status, SoilWarnings& warn);

// ---- t-z shapes: points 1..10 of the curve from its TZMAX ----

void TZSHCLAY(double D, TzCurve& c);  // drilled shaft, clay-like soil
void TZSHSAND(double D, TzCurve& c);  // drilled shaft, sand
void TZDRSAND(TzCurve& c);            // driven pile, sand: hyperbolic by TZPHI; TZMAX >= 0.001
void TZDRRAT(double D, TzCurve& c);   // driven pile, codes 5 and 12
void TZDRCLAY(TzCurve& c);            // driven pile, the other codes
// The shape of the pile type and the curve's code (and friction angle), with
// D the diameter at the top of the first section. A drilled shaft in code 5
// soil with a friction angle of exactly 1 degree has no shape: it gets the
// movements of the clay shape and no friction.
void tz_shape(int32_t iptype, double D, TzCurve& c);

// The whole t-z curve of pile p at x with soil type `code`: maximum unit
// skin friction, friction angle and shape. A curve at the ground line
// (`ground_value`) takes 1.0E-6 as its maximum unit skin friction.
void tz_curve(int32_t pile, int32_t iptype, double D, double x, int32_t code, double zft_depth,
              bool ground_value, TzCurve& c, int32_t& status, SoilWarnings& warn);
// The curves at the soil layers of pile p (property set `set`): two at the
// ground line (with the code of layer 1), then per layer one just below its
// top (the ground line for layer 1), one in the middle and one just above
// its bottom: 3 NLAYER + 2 curves in `curves` (never more than it holds),
// their number in n.
void tz_layer_curves(int32_t pile, int32_t set, std::span<TzCurve> curves, int& n,
                     int32_t& status, SoilWarnings& warn);
// The listing of curves 1..n on unit u: per curve its number, point count
// and coordinate (printed length), then its points, the skin friction times
// `t_factor` and the movement divided by `z_divisor` (the head radius of the
// torsional form, else 1).
void list_tz_curve_points(int u, const TzCurve* curves, int n, double t_factor, double z_divisor);
// Whether the values of curves 1..n as listed (skin friction times
// `t_factor`, movement over `z_divisor`, coordinate) are all finite; if not,
// refuses the run (status 42) naming the first curve that is not, within
// `what` (the generated curve and pile it belongs to).
bool layer_curves_finite(const TzCurve* curves, int n, double t_factor, double z_divisor,
                         std::string_view what, int32_t& status);

// ---- the tip ----

// Soil and end bearing at the tip of pile p.
struct TipSoil {
  double XT = 0.0;    // tip coordinate
  double ZT = 0.0;    // tip depth below the ground line
  int32_t CODE = 0;   // tip soil code (3 for a cohesive tip without friction)
  double E50 = 0.0;   // e50 at the tip (the clay default when the profile has none)
  double CU = 0.0;    // cohesion at the tip
  double PHIT = 0.0;  // friction angle at the tip, radians
  double QMAX = 0.0;  // end bearing (force)
  double QTIP = 0.0;  // tip resistance entered (per unit of area), where the rule reads it
};

// The coordinate of a tip Lv below its head at `head` (Lv the vertical
// length of a pile of `inc` increments): where it lies within the boundary
// share of the node spacing of a layer's top or bottom, that top or bottom,
// as for every node, so that rounding never decides the layer of its end
// bearing.
double tip_coordinate(double head, double Lv, int32_t inc);
// The layer that holds a tip at xt: the first layer whose bottom lies below
// xt, else the last layer (0 without layers); and its soil code.
int32_t tip_layer(double xt);
int32_t tip_layer_code(double xt);
// The detail of a generated `curve` k of pile p refused at its tip (status
// 32 to 35): the layer that holds the tip, why the tip has no e50 or no end
// bearing as its rule decided it from the soil there (XT, CU and PHIT of
// `tip`) and the section's `area` at the tip, and what to enter to change it.
void tip_refusal_detail(std::string_view curve, int32_t k, int32_t pile, int32_t set, const TipSoil& tip,
                        double area, int32_t status);
// The detail of a generated `curve` k of pile p that met a depth beyond the
// soil profile (status 22 to 27, the depth that the last of `warn` names):
// the depth, and the bottom of the soil layers with the last layer.
void beyond_profile_detail(std::string_view curve, int32_t k, int32_t pile, int32_t set, const SoilWarnings& warn,
                           int32_t status);
// Bearing factor Nq of a sand tip by its friction angle (radians).
double sand_bearing_factor(double phi);
// End bearing of a drilled shaft in sand by the friction angle: 0.1 below 30
// degrees (the area does not enter), else a unit value times `area`.
double drilled_sand_bearing(double phi, double area);
// The tip of pile p with property set `set` and tip area `area`: its
// coordinate and depth (shortened by the batter with IBATAD = 1), soil code,
// e50, cohesion, friction angle and end bearing.
void tip_soil(int32_t pile, int32_t set, double area, TipSoil& tip, int32_t& status,
              SoilWarnings& warn);
// The q-w curve of a tip of soil code `code` and end bearing qmax: D the
// diameter at the top of the first section, Dt at the top of the last, phic
// the friction angle (degrees) of the tip's t-z curve. A driven pile with a
// clay-like tip other than code 5 needs e50 and qmax: status 32 or 33 with
// the warning, and no curve, when either is zero.
void qw_curve(int32_t iptype, int32_t code, double D, double Dt, double qmax, double e50,
              double phic, QwCurve& qw, int32_t& status, SoilWarnings& warn);

// ---- unit values for the soil data table ----

// At coordinate X of the profile with soil type `code`: where SKINMX(X) is
// below 1.0E-10, side = 1 and the unit skin friction of a driven pile and of
// a drilled shaft by the rules (depth below the top of the profile); where
// TIPMX(X) is below 1.0E-10, tip = 1 and the unit tip resistance of both.
// Otherwise the flag is 0 and both values 0.
void UNITRES(int32_t code, double X, int32_t& side, double& tdriven, double& tdrilled,
             int32_t& tip, double& qdriven, double& qdrilled, int32_t& status,
             SoilWarnings& warn);

// ---- axial load transfer along a pile ----
//
// For one pile and an imposed head movement (positive downward, negative for
// pull-out): TZPROF builds a t-z curve at every node, QWTIP the q-w curve of
// the tip, and AXLTR finds the tip movement whose movement integrated from
// the tip up to the head equals the head movement, with the axial force and
// movement at every node. The three run in this order on the caller's work
// storage; nothing survives a call. They read the model tables only and
// write their arguments, so the loops over the piles may call them.

inline constexpr int MXTZC = 212;   // node curves of the work storage (INC + 1 used)
inline constexpr int MXSECL = 250;  // entries of the section lists (2 NSECT used)
inline constexpr int MXAXSL = 207;  // node result slots (slot 4 the head, INC + 4 the tip)

// A section list: per section j, entry 2j-1 at its top, 2j at its bottom.
using SectionList = FixedTable<double, MXSECL>;

// The caller's work storage of one load transfer.
struct AxialTransferWork {
  FixedTable<TzCurve, MXTZC> TZ;  // node curves: TZDEP their vertical coordinates
  // Per section j: entry 2j-1 its top, 2j its bottom. SECBND the distance
  // along the axis from the pile head; SECAE area times modulus.
  SectionList SECAE;
  SectionList SECBND;
  SectionList SECPER;
  SectionList SECDIA;
  QwCurve QW;  // tip movement QWW, tip force QWQ
};

// Node results of one load transfer: movement and axial force per slot.
using AxialNodeList = FixedTable<double, MXAXSL>;

// The section lists of property set `set` into the work storage.
void axial_section_lists(int32_t set, AxialTransferWork& w);

// The INC + 1 node curves of pile p (property set `set`) and the section
// lists. A lookup beyond its curve sets the status and ends the routine.
void TZPROF(int32_t pile, int32_t set, int32_t& status, AxialTransferWork& w,
            SoilWarnings& warn);

// The q-w curve of the tip for the sign of the head movement wh (pull-out:
// a tip area of 1.0E-4); the first two node coordinates become the ground
// line. The default e50 at the tip comes from E50SOFT with the units system
// of the run. Status from the lookups, 32 or 33 for a clay tip without e50
// or end bearing (with the warning).
void QWTIP(int32_t pile, int32_t set, double wh, int32_t& status, AxialTransferWork& w,
           SoilWarnings& warn);

// ---- the pieces of a tip-to-head pass, shared by the generated curves ----

// Unit skin friction of one curve at movement z: linear between its points,
// the last point's value beyond the last point.
double curve_friction(const TzCurve& c, double z);
// The node curve that the friction at vertical coordinate x reads: the
// first of the node curves 1..nc of the work storage at or below x, curve
// nc below the last. A pass looks up its segments one after another with
// one walk, which steps from the curve found last where the coordinates of
// the curves are in order (a pass costs then a step or two per segment) and
// searches from curve 1 otherwise.
struct NodeCurveWalk {
  int nc = 0;
  bool ordered = false;
  int k = 0;  // the curve found last
};
NodeCurveWalk node_curve_walk(const AxialTransferWork& w, int nc);
int node_curve(const AxialTransferWork& w, NodeCurveWalk& walk, double x);
// Unit skin friction at movement z and vertical coordinate x, with curve k
// the node curve of x: interpolated in x between curve k - 1 and curve k
// around x, curve k itself at its coordinate or below the last curve, 0
// above the first curve.
double node_friction(const AxialTransferWork& w, int k, double z, double x);
// A section list's value at distance s along the axis from the head (SECBND
// in `bnd`): linear within the section that holds s, the bottom value of the
// upper section at a boundary.
double section_list_value(const SectionList& bnd, const SectionList& v, int nsect, double s);
// Tip force at tip movement wt: linear on the q-w curve, extrapolated along
// its last segment beyond the last point, 0 at or before the origin.
double tip_force(const QwCurve& qw, double wt);
// One pass from the tip to the head of pile p (property set `set`) for a tip
// movement magnitude wt: slot INC + 4 - (N - 1) of the node lists receives
// the movement and force at the bottom of the N-th segment from the tip
// (slot INC + 4 the tip), slot 4 those at the head, negated when `negate`;
// `head` the head movement (a magnitude). Returns false, with the slots
// filled so far, when a segment's middle movement does not settle in
// MXAXMID passes.
bool transfer_pass(int32_t pile, int32_t set, const AxialTransferWork& w, double wt, bool negate,
                   AxialNodeList& disp, AxialNodeList& force, double& head);

// The load transfer for head movement wh: fills slots 4 (head) to INC + 4
// (tip) of `disp` and `force`. When the tip movement does not converge in 26
// cycles, or the movement at a segment's middle does not settle in
// MXAXMID passes, the pile error word `ipiler` becomes 4 and the lists hold
// the last pass. It never touches a run status.
inline constexpr int MXAXCY = 26;    // cycles on the tip movement
inline constexpr int MXAXMID = 200;  // passes on a segment's middle movement
void AXLTR(int32_t pile, int32_t set, double wh, const AxialTransferWork& w, AxialNodeList& disp,
           AxialNodeList& force, int32_t& ipiler);

// ---- generated pile-head curves, at input time ----
//
// Both generators run on one thread while the input echo builds the model.
// A pass returns NGENBR points of one branch of the pile-head curve as
// magnitudes: pass 1 the pull-out (axial) or first (torsional) branch, pass 2
// the compression or second branch. The caller stores pass 1 negated and
// reversed below the origin and pass 2 above it. On a non-zero status the
// pass returns without points (n and the lists untouched).

inline constexpr int NGENBR = 9;  // points of a generated branch
using GeneratedBranch = std::span<double, NGENBR>;

// The end of a generator's pass: the warnings of the pass written, then, when
// the status is 0, the NGENBR head forces and head movements of the pass
// handed back as the branch's points (n = NGENBR).
void hand_back_branch(SoilWarnings& warn, int32_t status, std::span<const double, NGENBR> forces,
                      std::span<const double, NGENBR> movements, int32_t& n,
                      GeneratedBranch force_points, GeneratedBranch movement_points);

// The pile-head load-settlement branch of generated axial curve k, for pile
// p with property set `set`: the t-z curves at the soil layers (listed on
// the curve listing file in pass 1), the t-z curves at the nodes (listed on
// the generated t-z curve file in pass 1), the q-w curve of the tip (tip
// area 1.0E-4 in pass 1; listed in pass 2), and the load transfer from the
// tip up for nine tip movements (the axial distribution file), giving the
// head loads and movements (the load-settlement table on the curve listing
// file). Also fills the points of the pass in the working series of row
// `set` (AXGHQ, AXGHW, AXGTQ, AXGTW): pass 1 points 9 down to 1 negated,
// pass 2 points 11 to 19. Status: the soil lookups (22 to 27, with their
// warnings), 32 or 33 at a clay tip of a driven pile (with the warning),
// 36 when the movement at a segment's middle does not settle.
void TZGEN(int32_t set, int32_t pass, int32_t k, int32_t pile, int32_t& status, int32_t& n,
           GeneratedBranch loads, GeneratedBranch movements);

// The torque-rotation branch of generated curve k for pile p with property
// set `set`: the t-z curves of the shaft in torsional form, the torque
// carried from a torque-free tip up to the head for nine tip rotations, and
// the head torques and rotations (both passes give the same values; the
// curve listing file shows the layer curves in pass 1 and the head table,
// negated in pass 1, in both). Status: the soil lookups (22 to 27), 34 or 35
// at a clay tip of a driven pile (with the warning), TORSION_RIGIDITY after
// the message for a section without torsional rigidity, TORQUE_CURVE when
// the pile has no radius or a segment's middle rotation does not settle.
inline constexpr int MXTQMID = 200;  // passes on a segment's middle rotation
void TQGEN(int32_t set, int32_t pass, int32_t k, int32_t pile, int32_t& status, int32_t& n,
           GeneratedBranch torques, GeneratedBranch rotations);

// ---- the axial and torsional blocks of the curve export file ----
//
// Both run after the analysis on the driver's thread, pile after pile, with
// IEXPST + 1 stations from the head to the tip spaced LEN / IEXPST apart;
// a station whose segment middle lies less than 1.0E-6 below the ground
// line has no spring. A soil lookup beyond its curve (22 to 27, its warning
// written at once) ends the block with the records written so far; TZPLOT
// also stops with 32 or 33 at a clay tip of a driven pile. Neither changes
// the run-wide PI.

// The axial block (kind 2) of pile p: per station the node spring over the
// half segments next to it (19 points); the tip node adds the end bearing.
void TZPLOT(int32_t p, int32_t& STATUS);
// The torsional block (kind 3) of pile p: the same stations with
// torque-rotation springs; the tip holds the half segment above it.
void TQPLOT(int32_t p, int32_t& STATUS);

}  // namespace korva
