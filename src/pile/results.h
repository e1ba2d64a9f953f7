// Storage of a pile's results: the pile-top values (PTRES) and the values
// along the pile (ALPRES) of the current case, folded into their maximum and
// minimum envelopes. The layout of both tables is in common/runtables.h:
// pile-top columns 1-6 displacements and rotations, 7-12 forces and moments,
// 13 the stress (two dimensions: 1-3, 4-6 and 7); along-pile node slot j
// holds node j - 3 (slot 4 the head), quantity k = 1 .. 29.
//
// The first result since the envelopes were reset (ENVRES.NCASEA = 1)
// initialises them; later ones replace an extreme only when strictly beyond
// it (KEEPMAX, KEEPMIN). Results stored while ENVRES.IFOLDA is not 1 (a
// pushover step's, a failed stiffness point's or target trial's) become
// the current values only.
//
// Threads. The stores run inside the parallel loop over the piles of the
// results pass; each call writes only row p of the tables and reads NCASEA
// and IFOLDA.
#pragma once

#include <cstdint>
#include <span>

#include "common/runtables.h"
#include "common/vectors.h"

namespace korva {

// A lateral analysis's node array: node slot j (1 .. MXNODE) at element j - 1.
using NodeValues = std::span<const double, MXNODE>;
using NodeFlags = std::span<const int32_t, MXNODE>;

// The along-pile results of one pile as a lateral analysis hands them over:
// quantity k of node slot j.
struct ALPREC {
  double q[NALPQ][MXNODE] = {};
  double& operator()(int k, int j) { return q[k - 1][j - 1]; }
  double operator()(int k, int j) const { return q[k - 1][j - 1]; }
};

// Three dimensions: pile-top results of pile p, six values each (structure
// axes G, pile axes L), and the stress.
void PILENV(int32_t p, double stress, const CapVector& gdisp, const PileHeadVector& ldisp,
            const CapVector& greac, const PileHeadVector& lreac);

// Two dimensions: the pile-top values of pile p, each triple in the order X
// (along the pile axis for the local values), Y, rotation about Z: the
// displacements and the reactions in structure axes (global, columns 1-3
// and 4-6) and in pile axes (local), and the stress (column 7). Columns 8
// to 13 are not written.
struct PileTop2D {
  PlaneVector gdisp;          // X1, X2, X3
  PileHeadPlaneVector ldisp;  // L1, L2, L3
  PlaneVector greac;          // F1, F2, F3
  PileHeadPlaneVector lreac;  // R1, R2, R3
  double stress = 0.0;
};
void PILENV2D(int32_t p, const PileTop2D& top);

// Whether the run prints an envelope of its load cases or of its load
// combinations: only then are the along-pile envelopes ALPMX and ALPMN kept
// (and cleared at the start of a series); nothing else reads them, and a
// large group saves their pages.
bool along_pile_envelopes();

// Along-pile results of pile p for node slots 4 .. jlast (INC + 4 of its
// property set): the current values, and the envelopes where the run prints
// them; nothing when jlast < 4, slots beyond MXNODE are never written. The
// analysis type and the caller's value that the lateral analyses pass are
// not part of the store.
void ALPSTO(int32_t p, int32_t jlast, const ALPREC& record);

// The node arrays of a three-dimensional lateral analysis, one per along-pile
// quantity k (in the order of k): pile axes x (along the pile), y and z,
// structure axes X, Y, Z, resultants across the pile (y-z, Y-Z). STOALP
// assembles the record from them, each array copied whole into its
// quantity (the hinge flags are stored as reals).
struct NodeResults {
  NodeValues ux, uy, uz, uyz;      // 1-4 displacement, pile axes
  NodeValues UX, UY, UZ, UYZ;      // 5-8 displacement, structure axes
  NodeValues mz, my, myz;          // 9-11 moment
  NodeValues vy, vz, vyz;          // 12-14 shear
  NodeValues py, pz, pyz;          // 15-17 soil reaction
  NodeValues axial_force;          // 18
  NodeValues stress;               // 19 total stress
  NodeValues eiz, eiy;             // 20-21 flexural rigidity
  NodeValues wy, wz;               // 22-23 distributed load
  NodeValues moment_ratio;         // 24 moment demand over capacity
  NodeValues shear_ratio;          // 25 shear demand over capacity
  NodeValues rotz, roty;           // 26-27 rotation
  NodeFlags hingez, hingey;        // 28-29 plastic-hinge flags
};
void STOALP(ALPREC& record, const NodeResults& r);

// The same in two dimensions, the quantities that two dimensions have; the
// whole record is set to 0 first, so the others are stored as 0.
struct NodeResults2D {
  NodeValues ux, uy;               // 1-2 displacement, pile axes
  NodeValues UX, UY;               // 5-6 displacement, structure axes
  NodeValues moment;               // 9
  NodeValues shear;                // 12
  NodeValues soil_reaction;        // 15
  NodeValues axial_force;          // 18
  NodeValues stress;               // 19
  NodeValues ei;                   // 20
  NodeValues w;                    // 22 distributed load
  NodeValues moment_ratio;         // 24
  NodeValues shear_ratio;          // 25
  NodeValues rotation;             // 26
  NodeFlags hinge;                 // 28
};
void STOALP2D(ALPREC& record, const NodeResults2D& r);

// Turns a vector of pile p in pile axes (a along the axis, b and c across
// it) into structure axes X, Y, Z by the pile's angles.
void PROTV(int32_t p, double a, double b, double c, double& X, double& Y, double& Z);

// The last node slot that the stores of pile p's results write: INC + 4 of
// its property set (every slot, MXNODE, when the set lies outside the
// section table). The stores begin at slot 4.
int32_t result_slot_last(int32_t p);

// Sets the current results of pile p to 0: its rows of PTGC and PTLC and
// the node slots 4 .. INC + 4 of its row of ALPC.
// The solver runs it for every pile before a results pass, so that a pile
// whose results do not reach the store in that pass shows no results of an
// earlier case as current ones. The envelopes are not touched.
void clear_current_results(int32_t p);

}  // namespace korva
