// The loop over the load cases and the load combinations.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/vectors.h"

namespace korva {

// Analyses every load case, then every combination; `ipyprt` is the p-y
// printing mode saved by the run driver, restored before the p-y curves are
// printed at the end. `status` is 0 after a complete analysis, 4 after a
// stop request, or the failure code a solver left in it.
void ANALYS(int32_t ipyprt, int32_t& status);

// A group solver as the loop calls it, three- or two-dimensional:
// (KIND 0 load case ICASE, 1 load combination; a cell the 2D solver
// overwrites; the run status; the load and the displacement of the cap at
// the origin that the solver hands back to the point loops; the load at the
// cap origin; the prescribed cap forces, displacements, their point (x, y,
// z) and the displacement-or-force flags). The two-dimensional solver takes
// and gives its cap vectors and flags packed for the plane
// (packed_for_plane of common/vectors.h).
using GroupSolver = void (*)(int32_t KIND, int32_t& PYFLG, int32_t& STATUS, CapVector& load_out,
                             CapVector& disp_out, CapVector& FLOAD, CapVector& BCFRC,
                             CapVector& BCDISP, double BCLOC[6], int32_t BCIFLG[6]);

// The solvers the loop calls. A run uses the group solvers of src/solver/;
// a test may put its own here to follow the loop without a pile model, and
// must put the run's back (`run_group_solvers()`).
struct GroupSolvers {
  GroupSolver solve3d;
  GroupSolver solve2d;
};
extern GroupSolvers group_solvers;
GroupSolvers run_group_solvers();

// Writes the curve export file (unit 28, opened by the input reader): the
// run header (NPILE, IANTYP, IUNITS), then pile by pile the section, p-y,
// axial and, in three dimensions, torsional blocks. Leaves IPYSTO at 1 and
// IPYPRT at 1 (0 without piles). A block that fails leaves its status (the
// first one in pile order is kept) and the later blocks are still written;
// a write that fails ends the file and sets FILE_WRITE (the end-of-run
// report names the file).
void write_curve_export(int32_t& status);

}  // namespace korva
