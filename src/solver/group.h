// The pile group seen from the rigid cap: the force that all piles exert on
// the cap for a trial cap displacement, its derivative (the cap stiffness),
// and the derivative of the direction-dependent group reduction factors.
//
// Vectors are six reals in structure axes at the cap origin: translations
// along X (vertical), Y, Z, then rotations about X, Y, Z; forces, then
// moments. Matrices are 6 x 6 by columns (element (i, j) at 6 (j - 1) + i - 1).
//
// Threads. FVEC and STIFF run the piles in parallel (static schedule, the
// thread count by SETTHR capped at NPILE, their wall time added to
// RUNTIM.TPARAL). Each pile writes only its own row of PILMAT and its own
// PileOutcome; a thread reuses one PileWork for all its piles, so nothing is
// allocated per pile. After the loop one thread, in pile order:
// - sums the rows into F or K, so F, K and every row are the same, bit for
//   bit, for any thread count;
// - sets the run status from the first pile in pile order whose evaluation
//   failed (a status already nonzero on entry is kept); such a pile leaves
//   its row zero;
// - merges the piles' error words into RUNCTL.IPILER with merge_pile_error
//   (pile/pilef.h): a lateral failure (1, 5) is never hidden by an axial one
//   (4); otherwise the code already held, then the first in pile order, stays;
// - writes each pile's warnings as whole records: its soil warnings, its
//   fatal node message, its no-closure warning and, while RUNCTL.IWRN25 is 1,
//   its head-response warnings on the pile warnings file.
// Every pile is evaluated from a clear status of its own, whatever the run
// status on entry. The routines are called on one thread, outside any other
// parallel region.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "pile/pilef.h"

namespace korva {

// Work of the per-pile loops: one PileWork per thread, made when a thread
// count is first reached and kept for the later loops of the run, and one
// outcome record per pile row, cleared at the start of every loop.
struct GROUPWK_T {
  std::vector<std::unique_ptr<PileWork>> work;
  std::vector<PileOutcome> outcome;
};
extern GROUPWK_T GROUPWK;

// Releases the work of the loops (start of a run).
void reset_group_work();

// Group force F at the origin for the cap displacement U (U is not changed).
void FVEC(CapVector& F, const CapVector& U, int32_t& status);

// Two dimensions: the force F that the piles carry at the origin, in the
// sense of the applied load (vertical, horizontal, moment about Z), for the
// cap displacement U (vertical, horizontal translation, rotation about Z;
// not changed). Each pile's share is row p (components 1 to 3) of PFORCE.
// The wall time goes to TPARAL during the stepping (IPRINT 0), to TPRINT in
// the results and equivalent-stiffness passes.
void FVEC2D(PlaneVector& F, const PlaneVector& U, int32_t& status);

// The piles of the pile table, NPILE held to the table's size.
int32_t pile_count();

// The sum over the piles of the magnitudes of their forces on the cap (the
// force part of rows 1 to `n` of PFORCE: 3 translations of 6, 2 of 3), as
// the latest group force evaluation left them.
double pile_force_magnitudes(int32_t n);

// Two dimensions: the 3 x 3 matrix T (by columns) of pile-table row p (a
// pile, or the pile-cap passive-resistance element in row NPILE + 1) from
// its batter and its head coordinates XOFF (vertical) and YOFF
// (horizontal). T turns a head force (axial, lateral, moment) into the
// force at the cap origin; its transpose turns a cap displacement into the
// head displacement.
void pile_transform_2d(int32_t p, double T[9]);

// Derivative K of the group force with respect to U at the origin (the
// negative of the usual group stiffness). dU is the previous Newton step,
// iteration the solver's iteration counter, flag 1 for the full difference
// steps in every iteration.
void STIFF(double K[36], const CapVector& U, const CapVector& dU, int32_t iteration, int32_t flag,
           int32_t& status);

// Derivative Kh of pile p's head force for the head displacement uh
// (structure axes, at the head), by central differences of PILEF. For a
// caller on one thread: the pile's status, error word and warnings are
// reduced into `status`, RUNCTL.IPILER and the report files as by FVEC.
void PSTIFF(int32_t p, double Kh[36], const CapVector& uh, const CapVector& dU, int32_t iteration,
            int32_t flag, int32_t& status);

// Force F that pile p exerts on the cap for the head displacement uh
// (structure axes), for a caller on one thread: the pile's status, error word
// and warnings are reduced as by PSTIFF.
void pile_force(int32_t p, CapVector& F, const CapVector& uh, int32_t& status);

// The same for callers inside a per-pile parallel loop: the thread's work
// arrays and the pile's outcome record, which the caller reduces after its
// loop. Evaluations after the pile's status has become nonzero give zero
// forces; Kh is formed from them as they are.
void PSTIFF(int32_t p, double Kh[36], const CapVector& uh, const CapVector& dU, int32_t iteration,
            int32_t flag, PileWork& w, PileOutcome& out);

// Derivative of the group force with the direction-dependent reduction
// factors refreshed at each perturbed state (P the applied load). K is zero
// when the reduction-factor option is not 1 to 4.
void RFJAC(double K[36], const CapVector& U, const CapVector& dU, const CapVector& P,
           int32_t iteration, int32_t flag, int32_t torsion_only, int32_t& status);

// Difference steps of the Jacobians of the cap: the translation step hT and
// the rotation step hR for the previous Newton step dU, the iteration
// counter and the full-step flag, in the units of the run. From iteration
// 21 of a step on they are at least the pile tolerance (the rotation step
// that over the group's size, rotation_length).
void difference_steps(const CapVector& dU, int32_t iteration, int32_t flag, double& hT,
                      double& hR);

// The iteration number to hand the stiffness so that its difference steps
// span the pile tolerance, as from iteration 21: for a step whose matrix was
// found differenced across a jump of a pile's force.
int32_t resolved_differences_iteration(int32_t iteration);

}  // namespace korva
