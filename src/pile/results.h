// Storage of a pile's results: the pile-top values (PTRES) and the values
// along the pile (ALPRES) of the current case, folded into their maximum and
// minimum envelopes. The layout of both tables is in common/runtables.h:
// pile-top columns 1-6 displacements and rotations, 7-12 forces and moments,
// 13 the stress (two dimensions: 1-3, 4-6 and 7); along-pile node slot j
// holds node j - 3 (slot 4 the head), quantity k = 1 .. 29.
//
// The first result since the envelopes were reset (ENVRES.NCASEA = 1)
// initialises them; later ones replace an extreme only when strictly beyond
// it (KEEPMAX, KEEPMIN).
//
// Threads. The stores run inside the parallel loop over the piles of the
// results pass; each call writes only row p of the tables and reads NCASEA.
#pragma once

#include <cstdint>
#include <span>

#include "common/runtables.h"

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
void PILENV(int32_t p, double stress, const double gdisp[6], const double ldisp[6],
            const double greac[6], const double lreac[6]);

// Two dimensions: global displacements X1-X3, local L1-L3, global reactions
// F1-F3, local R1-R3, the stress. Columns 8 to 13 are not written.
void PILENV2D(int32_t p, double X1, double X2, double X3, double L1, double L2, double L3,
              double F1, double F2, double F3, double R1, double R2, double R3, double stress);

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

// Assembles the record of a three-dimensional analysis, each array copied
// whole into its quantity; the arguments are named by the quantity they
// fill (the hinge flags are stored as reals).
void STOALP(ALPREC& record, NodeValues q2, NodeValues q3, NodeValues q9, NodeValues q10,
            NodeValues q12, NodeValues q13, NodeValues q15, NodeValues q16, NodeValues q19,
            NodeValues q20, NodeValues q21, NodeValues q4, NodeValues q11, NodeValues q17,
            NodeValues q14, NodeValues q24, NodeValues q25, NodeValues q1, NodeValues q18,
            NodeValues q5, NodeValues q6, NodeValues q7, NodeValues q8, NodeValues q22,
            NodeValues q23, NodeValues q26, NodeValues q27, NodeFlags q28, NodeFlags q29);

// The same in two dimensions: the whole record is set to 0 first, so the
// quantities that two dimensions do not have are stored as 0.
void STOALP2D(ALPREC& record, NodeValues q2, NodeValues q9, NodeValues q12, NodeValues q15,
              NodeValues q19, NodeValues q20, NodeValues q24, NodeValues q25, NodeValues q1,
              NodeValues q18, NodeValues q5, NodeValues q6, NodeValues q22, NodeValues q26,
              NodeFlags q28);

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
