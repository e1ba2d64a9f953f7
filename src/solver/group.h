// The pile group seen from the rigid cap: the force that all piles exert on
// the cap for a trial cap displacement, its derivative (the cap stiffness),
// and the derivative of the direction-dependent group reduction factors.
//
// Vectors are six reals in structure axes at the cap origin: translations
// along X (vertical), Y, Z, then rotations about X, Y, Z; forces, then
// moments. Matrices are 6 x 6 by columns (element (i, j) at 6 (j - 1) + i - 1).
// The piles run in parallel; each pile's contribution goes to its own row of
// PILMAT and the sums are formed after the loop in pile order, so F and K do
// not depend on the thread count. The run status is reduced after the loop:
// the first failing pile in pile order sets it.
#pragma once
#include <cstdint>

namespace korva {

// Group force F at the origin for the cap displacement U (U is not changed).
void FVEC(double F[6], const double U[6], int32_t& status);

// Derivative K of the group force with respect to U at the origin (the
// negative of the usual group stiffness). dU is the previous Newton step,
// iteration the solver's iteration counter, flag 1 for the full difference
// steps in every iteration.
void STIFF(double K[36], const double U[6], const double dU[6], int32_t iteration, int32_t flag,
           int32_t& status);

// Derivative Kh of pile p's head force for the head displacement uh
// (structure axes, at the head), by central differences of PILEF.
void PSTIFF(int32_t p, double Kh[36], const double uh[6], const double dU[6], int32_t iteration,
            int32_t flag, int32_t& status);

// Derivative of the group force with the direction-dependent reduction
// factors refreshed at each perturbed state (P the applied load).
void RFJAC(double K[36], const double U[6], const double dU[6], const double P[6],
           int32_t iteration, int32_t flag, int32_t torsion_only, int32_t& status);

}  // namespace korva
