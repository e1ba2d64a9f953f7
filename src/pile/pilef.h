// Response of one pile to a displacement of its head: the single entry of
// the three-dimensional single-pile analysis (axial, torsional and lateral
// responses) that the group force vector, the cap stiffness and the
// flexible cap call for every pile in their parallel loops.
//
// Threads. Everything a pile's evaluation reports goes into the pile's own
// PileOutcome instead of shared cells and files: its run status, its error
// word, its fatal node message, its soil warnings, its no-closure warning and
// the warnings of its axial and torsional curves. The caller of the loop
// reduces the outcomes after the loop in pile order (the first status in pile
// order wins; the error word by a fixed priority) and writes the warnings in
// pile order, so the reports and the results do not depend on the thread
// count. Work arrays live in a PileWork per thread: nothing is allocated per
// call.
#pragma once

#include <array>
#include <cstdint>

#include "loadtransfer/loadtransfer.h"
#include "pile/headforce.h"
#include "pile/llp.h"
#include "pile/nodes.h"
#include "soil/soil.h"

namespace korva {

// A warning of the axial or torsional head response (a movement beyond an
// end of the pile's curve), kept until the caller writes it to the pile
// warnings file as its three records.
struct HeadWarning {
  const char* condition = nullptr;  // the condition text, with its own blanks
  const char* move_label = nullptr; // "AX. DISP.=" or "ROTATION ="
  const char* force_label = nullptr;// "AX. FORCE=" or "T. MOMENT="
  int32_t pile = 0;
  double movement = 0.0;  // v
  double limit = 0.0;     // L
  double value = 0.0;     // the resulting force or torque
  int32_t counter = 0;    // 1 NWBRG, 2 NWPUL, 3 NWTOR
};

// What one pile's evaluations report, reduced by the caller after the loop.
struct PileOutcome {
  int32_t status = 0;   // run status of the pile
  int32_t IPILER = 0;   // pile error word of the pile
  NodeFailure node;
  LlpWarning noclose;
  SoilWarnings soil;
  // Head-response warnings of the warning-collecting evaluation (IWRN25 =
  // 1): an axial curve can give two (a curve whose abscissae do not increase
  // can pass both ends) and the torque curve one; room for four.
  std::array<HeadWarning, 4> head{};
  int32_t nhead = 0;
};

// Work arrays of the single-pile analysis, one per thread.
struct PileWork {
  LlpWorkspace llp;
  AxialTransferWork axial;
  SlotValues AXU{}, AXN{};
};

// Axial head force F of pile p for the axial head movement d (pile axes),
// three and two dimensions (they differ only in three warning texts); AXU
// and AXN receive the movement and axial force per node slot when the load
// transfer runs (AXN times FAXL), else 0.
void AXIAL(int32_t p, double& F, double d, SlotValues& AXU, SlotValues& AXN, PileWork& w,
           PileOutcome& out);
void AXIAL2D(int32_t p, double& F, double d, SlotValues& AXU, SlotValues& AXN, PileWork& w,
             PileOutcome& out);
// Torque T of pile p for the head displacements u (pile axes; u[3] the twist).
void TORQUE(int32_t p, double& T, const PileHeadVector& u, PileOutcome& out);

// Writes a head warning as its three records on the open pile warnings file
// and raises its counter. Called on one thread, in pile order.
void write_head_warning(const HeadWarning& w);

// Force F (cap axes, at the pile head, times PNUM) that pile p exerts on the
// cap for the head displacement uh (cap axes).
//
// The pile's status lives in out.status. A call made while it is nonzero (an
// earlier evaluation of the same pile failed fatally) leaves F zero and does
// nothing else. Otherwise the axial and torsional responses run first; a
// status that the axial load transfer leaves (a tip curve without e50 or end
// bearing) is then cleared before the nodes are generated, and the pile's
// forces are formed as usual. A status from the node generation or from a
// soil lookup of the lateral response gives F zero and stays in out.status.
// The error word of this call is merged into out.IPILER by
// merge_pile_error, so a later evaluation of the same pile never hides an
// earlier lateral failure.
void PILEF(int32_t p, CapVector& F, const CapVector& uh, PileWork& w, PileOutcome& out);

// Two dimensions: the force F (vertical, horizontal, moment about Z, times
// PNUM) that pile p carries at the cap origin for its head displacement d
// (axial movement, lateral deflection, rotation; pile axes), T the pile's
// 3 x 3 matrix by columns from head forces to the origin. The axial force
// times FAXL acts on the lateral analysis. Status and error word as for
// PILEF.
void PILEF2D(int32_t p, PlaneVector& F, const PileHeadPlaneVector& d, const double T[9],
             PileWork& w, PileOutcome& out);

// The pile error word kept when a second code meets the first. A lateral
// failure (1, the pile did not close; 5, its p-y curves do not reach a node)
// outranks an axial one (4, the load transfer did not converge); among codes
// of the same rank, and for every other code, the one already kept stays.
// Zero never replaces a code.
int32_t merge_pile_error(int32_t kept, int32_t code);

// out(i) = M in(i) for n 3-vectors; M 3 x 3 by columns. Nothing for n <= 0.
void AMUL3N(double* out, const double M[9], const double* in, int32_t n);

}  // namespace korva
