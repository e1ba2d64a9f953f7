// The loop over the load cases and the load combinations.
#pragma once

#include <cstdint>
#include <string_view>

namespace korva {

// Analyses every load case, then every combination; `ipyprt` is the p-y
// printing mode saved by the run driver, restored before the p-y curves are
// printed at the end. `status` is 0 after a complete analysis, 4 after a
// stop request, or the failure code a solver left in it.
void ANALYS(int32_t ipyprt, int32_t& status);

// A group solver as the loop calls it, three- or two-dimensional:
// (KIND 0 load case ICASE, 1 load combination; a cell the 2D solver
// overwrites; the run status; the load and the displacement of the cap at
// the origin that the solver hands back to the point loops (6 each); the
// load at the cap origin (6); the prescribed cap forces, displacements,
// their point and the displacement-or-force flags).
using GroupSolver = void (*)(int32_t KIND, int32_t& PYFLG, int32_t& STATUS, double load_out[6],
                             double disp_out[6], double FLOAD[6], double BCFRC[6],
                             double BCDISP[6], double BCLOC[6], int32_t BCIFLG[6]);

// The solvers the loop calls. A run uses the group solvers of src/solver/;
// a test may put its own here to follow the loop without a pile model, and
// must put the run's back (`run_group_solvers()`).
struct GroupSolvers {
  GroupSolver solve3d;
  GroupSolver solve2d;
};
extern GroupSolvers group_solvers;
GroupSolvers run_group_solvers();

// ---- features not built yet (analysis/standins.cpp) ----

// Where the analysis loop looks for features not built yet: before a load
// case or a load combination is analysed.
enum class NotBuiltAt { load_case, combination };

// For each feature not built in this version that the run asks for, writes
// "* ... IS NOT AVAILABLE IN THIS VERSION *" on the results and runtime
// files and names it, with the case or combination, in the error detail;
// then the status is NOT_AVAILABLE and the result true.
bool refuse_not_built(NotBuiltAt at, int32_t& status);
// Writes the curve export file (unit 28, opened by the input reader): the
// run header (NPILE, IANTYP, IUNITS), then pile by pile the section, p-y,
// axial and, in three dimensions, torsional blocks. Leaves IPYSTO at 1 and
// IPYPRT at 1 (0 without piles). A block that fails leaves its status (the
// first one in pile order is kept) and the later blocks are still written;
// a write that fails ends the file and sets FILE_WRITE, naming the file.
void write_curve_export(int32_t& status);

// ---- stand-ins of routines built later (analysis/standins.cpp) ----
// Each does nothing yet; the loop already calls them where they belong. They
// carry names of their own, so that the routines they stand for can land
// beside them.

// Stand-in of the two-dimensional group solver SOLVE2D.
void solve2d_standin(int32_t KIND, int32_t& PYFLG, int32_t& STATUS, double load_out[6],
                     double disp_out[6], double FLOAD[6], double BCFRC[6], double BCDISP[6],
                     double BCLOC[6], int32_t BCIFLG[6]);
// Stand-in of ENVEWR2D, the two-dimensional envelope writer of the load cases
// (KIND 1) or combinations (KIND 2), minimum (MM 1) or maximum (MM 2).
void envewr2d_standin(int32_t KIND, int32_t MM);

}  // namespace korva
