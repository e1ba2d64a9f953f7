// Laterally loaded pile in three dimensions: the finite-difference
// beam-column on nonlinear p-y springs, bent in the two lateral directions
// of the pile axes at once, under a prescribed pile-head displacement.
//
// Direction 1 is the deflection along the pile's y axis with bending about
// z (IHCON, HSPRZ, PEIZ); direction 2 the deflection along z with bending
// about y (IHCONY, HSPRY, PEIY). Node arrays hold node slot j (1 .. MXNODE)
// at element j - 1: slot 4 is the head, slot INC + 4 the tip, slots 3,
// INC + 5 and INC + 6 the fictitious nodes of the difference scheme.
//
// Threads. LLP runs inside the parallel loops over the piles. It writes
// only its arguments, the caller's workspace and the rows of its own pile
// (EQSTOP, EQSNOD and the result tables). The pile error code, the
// no-closure warning and the soil warnings are the caller's cells of this
// pile: the caller reduces the codes and writes the warnings after the loop
// in pile order, so the reports do not depend on the thread count.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "common/runtables.h"
#include "pile/results.h"
#include "soil/soil.h"

namespace korva {

using SlotValues = std::array<double, MXNODE>;
using SlotFlags = std::array<int32_t, MXNODE>;

// The working arrays of one direction.
struct LlpDirection {
  SlotValues y, yold;     // deflection; deflection of the previous iteration
  SlotValues EI, EInext;  // rigidity of the solution; rigidity for the next one
  SlotFlags hinge;        // yield flag of the node
  SlotValues q, W;        // distributed load; load term (load plus soil movement)
  SlotValues A, B, C;     // recurrence y(m) = A y(m+1) + B y(m+2) + C
  SlotValues S, M, V, P;  // slope, moment, shear, soil reaction
  SlotValues s;           // free-field soil movement, node i at element i - 1
};

// Work arrays of LLP, made once per thread and handed to every call of that
// thread; a call starts by clearing what it uses, so nothing carries over.
struct LlpWorkspace {
  LlpDirection d1, d2;
  SlotValues k, Q;                 // secant soil modulus; axial force
  SlotValues ES, PS, work, yres;   // p-y routine arrays, node i at element i - 1
  SlotValues AXU, AXN;             // copies of the axial response
  SlotValues STRESS, RB, RS;
  SlotValues Ry, RM, RV, RP, XG, YG, ZG, RG;
  ALPREC record;
};

// The no-closure warning of one pile, kept until the caller writes it.
struct LlpWarning {
  bool pending = false;
  int32_t iterations = 0;  // MAXITP of the case
  int32_t pile = 0;
};

// Lateral response of pile p to the head deflections yh1, yh2 and the head
// rotation arguments th1 (minus the rotation about z) and th2 (the rotation
// about y), under the axial head force P and torque T. Returns the head
// shears V1, V2 and head moments M1, M2 in pile axes; by RUNCTL.IPRINT also
// stores the pile's results (1) or its equivalent stiffnesses (2).
// u is the head displacement in pile axes, RT the 6 x 6 matrix (by columns)
// from pile axes to cap axes, AXU and AXN the axial displacement and force
// per node slot from the axial response (read only).
// No closure within MAXITP iterations: IPILER = 1, the warning is recorded
// in `noclose`, and the head results are 0. A soil lookup that fails inside
// PYGEN sets `status` (its warning in `warn`); LLP then returns with zero
// head results. A pile with a user p-y set (IUSRPY = 1, IPYSET > 0) takes
// its moduli from PYUSRP instead, whatever the linear-spring switch, with the
// cap displacement MODCOM.CAPDEF for the pile-cap pass; curves that end above
// a node set IPILER to 5 (their message in `warn`) and the pile goes on. INC 0 is refused the same way as a pile without nodes: the
// head results are 0 and nothing else is done.
void LLP(int32_t p, double yh1, double th1, double yh2, double th2, double P, double T,
         double& V1, double& V2, double& M1, double& M2, int32_t& status, const double u[6],
         const double RT[36], const double AXU[MXNODE], const double AXN[MXNODE],
         LlpWorkspace& ws, int32_t& IPILER, LlpWarning& noclose, SoilWarnings& warn);

// Lateral response of pile p of a two-dimensional analysis to the head
// deflection yt and the head rotation th (the slope of the deflection along
// the pile axis at the head), both in pile axes, under the axial head force
// P. Returns the lateral head force V and the head moment M; V and M are
// written only when the call ends normally (the caller clears them). By
// RUNCTL.IPRINT also stores the pile's results (1; u the head displacement
// in pile axes, T the 3 x 3 matrix by columns from pile-head forces to the
// cap origin, whose first two rows give the forces along X and Y) or its
// equivalent stiffnesses (2, while the linear springs are not in use). AXU
// and AXN are the axial response per node slot. Failures as for LLP: no
// closure within MAXITP solutions sets IPILER = 1 and records the warning
// in `noclose`; a soil lookup that fails inside PYGEN sets `status`.
void LLP2D(int32_t p, double yt, double th, double P, double& V, double& M, int32_t& status,
           const double u[3], const double T[9], const double AXU[MXNODE],
           const double AXN[MXNODE], LlpWorkspace& ws, int32_t& IPILER, LlpWarning& noclose,
           SoilWarnings& warn);

// Solves one direction for the current moduli, rigidities, axial forces and
// loads: the pentadiagonal system of slots 5 .. n (n = INC + 4) by the
// recurrence from the head down, the head rows of slots 3 and 4 already in
// A, B, C. Fills y over slots 1 .. n + 3 and saves the previous deflection.
void llp_solve_direction(LlpDirection& d, const SlotValues& k, const SlotValues& Q, int32_t n,
                         double h);

// ---- pieces that the lateral analyses in two and three dimensions share ----

// The smallest magnitude that the ratios, capacities and equivalent
// stiffnesses count as non-zero (a single-precision constant).
inline constexpr double LLP_TINY = double(1.0e-14f);

inline std::span<double, MXNODE> all(SlotValues& a) { return std::span<double, MXNODE>(a); }
inline std::span<const double, MXNODE> all(const SlotValues& a) {
  return std::span<const double, MXNODE>(a);
}

// Zeroes slots 1 .. last of an array.
template <class A>
void clear_slots(A& a, int32_t last) {
  std::fill(a.begin(), a.begin() + last, typename A::value_type{});
}

// Zeroes slots 1 .. last of every working array of one direction.
void clear_direction(LlpDirection& d, int32_t last);

// The start of a call for pile p: copies the axial response AXU, AXN,
// clears the working arrays over slots 1 .. last (of direction 2 only its
// soil movement when `both` is false), and places the free-field soil
// movement on the nodes: the TABLE J2 profile, replaced by the case's own
// movement of the pile (direction 2 only when `both`). True when the pile
// has soil movement.
bool llp_start(int32_t p, int32_t last, const double AXU[MXNODE], const double AXN[MXNODE],
               LlpWorkspace& ws, bool both);

// Head rows of one direction: slot 4 holds the prescribed deflection yh,
// slot 3 the head condition by the connection code: 1 zero curvature, 2 the
// slope (y(5) - y(3)) / 2h = -th, otherwise the moment of a rotational
// spring r against that slope. The head rigidity is d.EI of slot 4.
void head_rows(LlpDirection& d, int32_t code, double yh, double th, double r, double h);

// True when every deflection of slots 4 .. n moved by less than tol in the
// last solution.
bool closed(const LlpDirection& d, int32_t n, double tol);

// Slopes, moments, shears and soil reactions of a solved direction, and its
// head shear (the trapezoidal resultant of the soil reactions less the
// applied loads).
double direction_results(LlpDirection& d, const SlotValues& k, const SlotValues& Q, int32_t n,
                         double h);

// Writes a pending no-closure warning and clears it: on the runtime file
// only when the cap stiffness is being estimated (IMODE > 0) or a pushover
// point runs (IINCPT > 0), otherwise on the output results file and then on
// the runtime file. Called on one thread, after the loop, in pile order.
void write_llp_warning(LlpWarning& noclose, int32_t IMODE, int32_t IINCPT);

}  // namespace korva
