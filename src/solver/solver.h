// Three-dimensional solver of one load case, combination or point.
#pragma once
#include <array>
#include <cstdint>

#include "common/vectors.h"

namespace korva {

// The group model seen by the solver: the force the piles exert on the cap
// for a cap displacement, its derivative, the derivative with the reduction
// factors following the movement, the direction rule of the reduction
// factors, and the passive terms of an embedded cap (the equivalent lateral
// load, or the passive-resistance element). SOLVE uses the engine's routines
// unless the caller hands it another model, so that a test can put a model
// of known response in place of the piles; every member but the last must
// be set.
struct GroupModel {
  void (*force)(CapVector& F, const CapVector& U, int32_t& status);
  void (*stiffness)(double K[36], const CapVector& U, const CapVector& dU, int32_t iteration,
                    int32_t flag, int32_t& status);
  void (*factor_jacobian)(double K[36], const CapVector& U, const CapVector& dU,
                          const CapVector& P, int32_t iteration, int32_t flag,
                          int32_t torsion_only, int32_t& status);
  void (*factor_direction)(const CapVector& U, const CapVector& P, int32_t iteration,
                           int32_t torsion_only);
  void (*cap_load)(CapVector& Fp, const CapVector& U, int32_t& status);
  void (*cap_load_jacobian)(double Kp[36], const CapVector& U, const CapVector& dU,
                            int32_t iteration, int32_t flag, int32_t& status);
  void (*cap_element)(CapVector& Fp, const CapVector& U, int32_t& status);
  void (*cap_element_jacobian)(double Kp[36], CapVector& U, const CapVector& dU,
                               int32_t iteration, int32_t flag, int32_t& status);
  // The cap components (the first n) that the group's connections and
  // positions can hold, for the rotation length L (solver/unheld.h): a
  // movement outside them is held still whatever stiffness of rounding size
  // the matrix shows.
  std::array<bool, 6> (*holdable)(int32_t n, double L);
  // The movements off the cap's axes that the group's connections and
  // positions leave free (solver/unheld.h), none where not set.
  int32_t (*free_movements)(int32_t n, double L, const std::array<bool, 6>& holdable, double V[36]) = nullptr;
};

// FVEC, STIFF, RFJAC, REDFDIR, PASTRAP, PASTJAC, PELSUM, PELJAC, the
// components the piles' head connections and positions can hold and the
// movements they leave free.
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
// Clears what a case counts from its start: the warning counts of the piles
// (bearing, pull-out, torsion), the flag of the warning on the cap element
// and the cap-spring flag of the p-y criteria. SOLVE and SOLVE2D clear them
// first, and so does the analysis loop before it hands a case to the
// flexible cap.
void reset_case_counters();

void SOLVE(int32_t combination, int32_t& status, CapVector& load_out, CapVector& disp_out,
           CapVector& P, const CapVector& pd_loads, CapVector& pd_values, const double pd_point[3],
           const int32_t pd_flags[6], const GroupModel& model = engine_group_model());

// Finds the cap displacement at the origin of a two-dimensional case (three
// degrees of freedom: vertical and horizontal translation, rotation about
// Z) by load steps and Newton iterations on a cap stiffness from central
// differences of FVEC2D, then runs the end-of-solve sequence. Arguments as
// for SOLVE with the plane triple for every cap vector, the point of
// definition (x, y) and three flags;
// `pyprt` receives the p-y printing mode on entry, which the solver clears.
void SOLVE2D(int32_t combination, int32_t& pyprt, int32_t& status, PlaneVector& load_out,
             PlaneVector& disp_out, PlaneVector& P, const PlaneVector& pd_loads,
             PlaneVector& pd_values, const double pd_point[2], const int32_t pd_flags[3]);

// The outcome of a case that the flexible cap solved, as the rigid-cap
// solver reports its own: the status line of the full load (fraction 1),
// the warning and status line of a partial solution, or the status line of
// no convergence (fraction 0). `gave_out`: a step was not taken because
// every pile stood beyond the end of its axial curve there, which the
// partial warning and the status line of no convergence then say, as for
// the rigid cap.
void flexible_cap_outcome(double fraction, bool gave_out = false);
// The status line of a case whose plate model was only written (the
// write-only flexible-cap option): nothing was analysed.
void flexible_cap_written();
// The status line of a case, combination or point that a stop request
// ended, with the share of its load of the last step accepted before the
// stop (`fraction`, 0 when none was).
void stopped_status_line(double fraction);

}  // namespace korva
