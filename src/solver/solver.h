// Pile-group solution: the routines that the single-pile analyses share with
// the solvers of the pile group.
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

// ---- three-dimensional solver of one load case, combination or point ----

namespace korva {

// The group model seen by the solver: the force the piles exert on the cap
// for a cap displacement, its derivative, the derivative with the reduction
// factors following the movement, the direction rule of the reduction
// factors, and the passive terms of an embedded cap (the equivalent lateral
// load, or the passive-resistance element). SOLVE uses the engine's routines
// unless the caller hands it another model, so that a test can put a model
// of known response in place of the piles; every member must be set.
struct GroupModel {
  void (*force)(double F[6], const double U[6], int32_t& status);
  void (*stiffness)(double K[36], const double U[6], const double dU[6], int32_t iteration,
                    int32_t flag, int32_t& status);
  void (*factor_jacobian)(double K[36], const double U[6], const double dU[6], const double P[6],
                          int32_t iteration, int32_t flag, int32_t torsion_only, int32_t& status);
  void (*factor_direction)(const double U[6], const double P[6], int32_t iteration,
                           int32_t torsion_only);
  void (*cap_load)(double Fp[6], const double U[6], int32_t& status);
  void (*cap_load_jacobian)(double Kp[36], const double U[6], const double dU[6],
                            int32_t iteration, int32_t flag, int32_t& status);
  void (*cap_element)(double Fp[6], const double U[6], int32_t& status);
  void (*cap_element_jacobian)(double Kp[36], double U[6], const double dU[6], int32_t iteration,
                               int32_t flag, int32_t& status);
};

// FVEC, STIFF, RFJAC, REDFDIR, PASTRAP, PASTJAC, PELSUM, PELJAC.
const GroupModel& engine_group_model();

// Finds the cap displacement at the origin of a three-dimensional case by
// load steps and Newton iterations on the six cap degrees of freedom, then
// runs the end-of-solve sequence (reports, status line, results pass).
//   combination  0 a load case, 1 a load combination;
//   status       the run status: 4 after a stop request (returned at once,
//                no reports), or the code a single-pile routine stored;
//   load_out, disp_out  the applied load and cap displacement handed back
//                at the end of a pushover step or a target-deflection point;
//   P            in: the full load at the origin; out: the load of the
//                fraction reported;
//   pd_loads, pd_values, pd_point, pd_flags  loads, prescribed values,
//                coordinates and flags of the point of definition (a load
//                case whose prescribed-value flag is set); pd_values is
//                rescaled with the load fraction.
// With the flexible-cap option the case goes to the plate model instead.
void SOLVE(int32_t combination, int32_t& status, double load_out[6], double disp_out[6],
           double P[6], const double pd_loads[6], double pd_values[6], const double pd_point[3],
           const int32_t pd_flags[6], const GroupModel& model = engine_group_model());

}  // namespace korva
