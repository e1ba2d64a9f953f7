// The state of the analysis loop that its point loops share with it, and
// the steps of a point: the load set-up, the base copies and the solve.
#pragma once

#include <cstdint>

#include "common/runctl.h"
#include "common/vectors.h"

namespace korva {

// The state of one call of the loop: the load vectors handed to the solver
// with their base copies, the prescribed cap values, and the load and
// displacement of the cap at the origin that the solver hands back at the
// end of a pushover step or a loaded-state point.
//
// The load set-up forms FLOAD and BCDISP in structure axes. A
// two-dimensional model hands its solver the packed form (packed_for_plane
// of common/vectors.h: the component about Z in the third place): the base
// copies FLOADB and BCDISB are packed, so are FLOAD and BCDISP once refilled
// from them, the prescribed forces BCFRC as the set-up gives them, and the
// vectors the solver hands back.
struct LoopState {
  CapVector FLOAD;   // the load at the origin
  CapVector FLOADB;  // its base copy
  CapVector BCFRC;   // forces prescribed at the point of definition
  CapVector BCDISP;  // prescribed cap displacements (or forces, by BCIFLG)
  double BCLOC[6] = {};  // the point of definition: x, y, z
  int32_t BCIFLG[6] = {};
  CapVector BCDISB;  // base copy of BCDISP
  CapVector cap_load;  // load and displacement of the cap handed back
  CapVector cap_disp;
  int32_t PYFLG = 0;
  int32_t SCROPN = 0;  // 1 while the estimation scratch file is open
};

// The base copies of the load at the origin and of the prescribed cap
// displacements; a 2D solver reads the moment about Z in the third place.
void refill_base_copies(LoopState& s, bool prescribed);
// The whole load set-up of load case c: the load at the origin (with the
// prescribed cap values when the case has them), the distributed loads and
// soil movements on the pile nodes, and the axial resultants of the
// distributed loads added to the load at the origin.
void case_load_setup(LoopState& s, int32_t c, bool prescribed);
// Solves the current point of load case c once with s.FLOAD. False when the
// solver left a non-zero status: the loop then ends with it.
bool solve_case_point(LoopState& s, int32_t c, int32_t& status);

// The status file's line of an analysis under the total load.
void total_load_status_line();
// True for a two-dimensional model.
inline bool two_d() { return RUNCTL.IANTYP == 2; }

// ---- the point loops of a load case (points.cpp) ----

// False, with the status and its detail, for a case that asks for points
// its model cannot run (a stiffness estimation, target deflection or
// pushover with the flexible cap of a three-dimensional model, whose solver
// gives none of their records; a two-dimensional model ignores the option).
bool case_points_allowed(int32_t c, int32_t& status);
// Runs every point of load case c (its controls in CURCTL, its first load
// set-up and base copies in s): the points of the stiffness estimation or
// the pushover steps, then the analysis under the total load.
bool case_points(LoopState& s, int32_t c, bool prescribed, int32_t& status);

}  // namespace korva
