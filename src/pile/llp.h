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
#include <array>
#include <cstdint>

#include "common/runtables.h"
#include "common/vectors.h"
#include "pile/results.h"
#include "soil/py.h"
#include "soil/soil.h"

namespace korva {

using SlotValues = std::array<double, MXNODE>;
using SlotFlags = std::array<int32_t, MXNODE>;

// The head condition of one direction: the connection code (1 pinned, 2
// fixed, any other a rotational spring of stiffness r), the prescribed head
// deflection yh and the head rotation argument th.
struct LlpHead {
  int32_t code = 1;
  double yh = 0.0, th = 0.0, r = 0.0;
};

// The working arrays of one direction.
struct LlpDirection {
  LlpHead head;           // its head condition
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
  SlotValues yres2;                // second deflection component where the soil moves (3D)
  SlotValues AXU, AXN;             // copies of the axial response
  SlotValues STRESS, RB, RS;
  SlotValues Ry, RM, RV, RP, XG, YG, ZG, RG;
  ALPREC record;
  PyCache py;  // the p-y curves of the pile analysed, kept between its iterations
};

// The no-closure warning of one pile, kept until the caller writes it.
struct LlpWarning {
  bool pending = false;
  int32_t iterations = 0;  // MAXITP of the case
  int32_t pile = 0;
};

// What LLP reads: the pile, its prescribed head state and its axial response.
struct LlpInput {
  int32_t p = 0;                // pile-table row
  double yh1 = 0.0, th1 = 0.0;  // direction 1: head deflection, minus the rotation about z
  double yh2 = 0.0, th2 = 0.0;  // direction 2: head deflection, the rotation about y
  double P = 0.0, T = 0.0;      // axial head force and torque
  const PileHeadVector* u = nullptr;  // head displacement in pile axes
  const double* RT = nullptr;   // 36: pile axes to cap axes, by columns
  const double* AXU = nullptr;  // MXNODE: axial displacement per node slot (read only)
  const double* AXN = nullptr;  // MXNODE: axial force per node slot (read only)
};

// The head shears and head moments of LLP, in pile axes.
struct LlpHeadForces {
  double V1 = 0.0, V2 = 0.0, M1 = 0.0, M2 = 0.0;
};

// Lateral response of pile in.p to the head deflections yh1, yh2 and the
// head rotation arguments th1 and th2, under the axial head force P and
// torque T. Returns the head shears V1, V2 and head moments M1, M2 in
// `head`; by RUNCTL.IPRINT also stores the pile's results (1) or its
// equivalent stiffnesses (2), with the head displacement u and the matrix
// RT.
// No closure within MAXITP iterations: IPILER = 1, the warning is recorded
// in `noclose`, and the head results are 0. A soil lookup that fails inside
// PYGEN sets `status` (its warning in `warn`); LLP then returns with zero
// head results. A pile with a user p-y set (IUSRPY = 1, IPYSET > 0) takes
// its moduli from PYUSRP instead, whatever the linear-spring switch, with the
// cap displacement MODCOM.CAPDEF for the pile-cap pass; curves that end above
// a node set IPILER to 5 (their message in `warn`) and the pile goes on. INC
// 0 is refused the same way as a pile without nodes: the head results are 0
// and nothing else is done.
void LLP(const LlpInput& in, LlpHeadForces& head, int32_t& status, LlpWorkspace& ws,
         int32_t& IPILER, LlpWarning& noclose, SoilWarnings& warn);

// What LLP2D reads: the pile of a two-dimensional analysis, its prescribed
// head state in pile axes and its axial response.
struct Llp2dInput {
  int32_t p = 0;                // pile-table row
  // Head displacement in pile axes: the axial movement, the lateral
  // deflection yt and the head rotation th (the slope of the deflection at
  // the head).
  PileHeadPlaneVector d;
  double P = 0.0;               // axial head force (the axial response times FAXL)
  const double* T = nullptr;    // 9: the pile's matrix by columns from head forces to the cap origin
  const double* AXU = nullptr;  // MXNODE: axial displacement per node slot (read only)
  const double* AXN = nullptr;  // MXNODE: axial force per node slot (read only)
};

// The lateral head force and the head moment of LLP2D.
struct Llp2dHeadForces {
  double V = 0.0, M = 0.0;
};

// Lateral response of pile in.p of a two-dimensional analysis, bent in the
// plane, to the head deflection yt and head rotation th of in.d under the axial
// head force P. Returns the lateral head force and the head moment in
// `head` (0 unless the call ends normally). By RUNCTL.IPRINT also stores
// the pile's results (1; the first two rows of T give the head forces along
// X and Y) or its equivalent stiffnesses (2, while the linear springs are
// not in use). Failures as for LLP: no closure within MAXITP solutions sets
// IPILER = 1 and records the warning in `noclose`; a soil lookup that fails
// inside PYGEN sets `status`.
void LLP2D(const Llp2dInput& in, Llp2dHeadForces& head, int32_t& status, LlpWorkspace& ws,
           int32_t& IPILER, LlpWarning& noclose, SoilWarnings& warn);

// Solves one direction for the current moduli, rigidities, axial forces and
// loads: the pentadiagonal system of slots 5 .. n (n = INC + 4) by the
// recurrence from the head down, the head rows of slots 3 and 4 already in
// A, B, C. Fills y over slots 1 .. n + 3 and saves the previous deflection.
void llp_solve_direction(LlpDirection& d, const SlotValues& k, const SlotValues& Q, int32_t n,
                         double h);

// Solves both directions. Where their matrices are the same (equal
// rigidities and head rows, as for a round pile that bends elastically),
// the recurrence coefficients are formed once and serve both; the
// deflections are, bit for bit, those of two separate solves. The second
// direction's A and B beyond its head rows are then not written.
void llp_solve_directions(LlpDirection& d1, LlpDirection& d2, const SlotValues& k,
                          const SlotValues& Q, int32_t n, double h);

// Writes a pending no-closure warning and clears it: on the runtime file
// only when the cap stiffness is being estimated (IMODE > 0) or a pushover
// point runs (IINCPT > 0), otherwise on the output results file and then on
// the runtime file. Called on one thread, after the loop, in pile order.
void write_llp_warning(LlpWarning& noclose, int32_t IMODE, int32_t IINCPT);

}  // namespace korva
