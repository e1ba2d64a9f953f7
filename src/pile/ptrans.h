// Transformation matrices of a pile, which the single-pile analyses share
// with the solvers of the pile group.
//
// Matrices are 6 x 6, stored by columns (element (i, j) at position
// 6 (j - 1) + i - 1 of the 36 values), as in common/numeric.h.
#pragma once
#include <cstdint>

namespace korva {

// Transformation matrices of pile-table row p (1 .. NPILE, or NPILE + 1 for
// the pile-cap passive-resistance element), from its head coordinates and
// its angles ALPHA, BETA, THETA:
//   T   pile-head forces and moments (structure axes) to the cap origin;
//   Tt  the transpose of T: a cap-origin displacement to the head's;
//   R   pile axes to structure axes (one 3 x 3 rotation on both halves);
//   Rt  the transpose of R: structure axes to pile axes.
// Every one of the 144 values is written. The routine reads row p of the
// pile table only and writes only its arguments, so the per-pile parallel
// loops call it for any number of piles at once.
void PTRANS(int32_t p, double T[36], double Tt[36], double R[36], double Rt[36]);

}  // namespace korva
