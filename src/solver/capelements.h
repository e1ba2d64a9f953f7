// Cap-level terms of the pile-group solution that do not come from the
// piles themselves:
//   - the equivalent lateral load of an embedded cap and its derivative
//     (PASTRAP, PASTJAC);
//   - the pile-cap passive-resistance element, the cap's embedded depth
//     modelled as one stiff vertical member on lateral p-y springs (PELSUM,
//     PELSUM2D, PELJAC and the routines of the element itself);
//   - the point of definition of cap loads and displacements: the augmented
//     system that holds prescribed displacements at a point other than the
//     cap origin, the values at that point and their printed block (PDMAT,
//     PDRHS, PTDEF, FIXMARK and their two-dimensional twins, PDBLOCK).
//
// Vectors are cap vectors in structure axes: translations along X
// (vertical), Y, Z then rotations about X, Y, Z (forces, then moments); in
// two dimensions the vertical and horizontal translations and the rotation.
// Matrices are stored by columns with the leading dimension equal to their
// order (element (i, j), from 1, at (j - 1) * order + i - 1).
//
// Every routine here runs on the solver's thread, outside the per-pile
// parallel loops (the group force evaluations they make run their own).
#pragma once

#include <array>
#include <cstdint>

#include "common/runtables.h"
#include "common/vectors.h"
#include "soil/soil.h"

namespace korva {

// ---- embedded cap: equivalent lateral load ----

// Run-wide cells written by every evaluation of the embedded cap's
// equivalent lateral load: the mean ground-line coordinate of the piles
// (negative when the ground surface lies above the pile heads), their mean
// soil resistance per unit length at cap level, and the norm of the cap's
// horizontal translation (also read by the p-y springs from user curves).
struct CAPPAV_T {
  double GRNDAV = 0.0;
  double PUCAPAV = 0.0;
  double ULATCP = 0.0;
};
extern CAPPAV_T CAPPAV;

// Work arrays of the passive-resistance element (node n at element n - 1)
// and its soil warnings, kept between its evaluations so that they are made
// once.
struct PELWRK_T {
  std::array<double, MXNODE> y{}, z{}, s{}, k{}, zero{}, esm{}, pn{};
  SoilWarnings warn;
};
extern PELWRK_T PELWRK;

// Puts the three cells and the element's work back to their state at the
// start of a run.
void reset_cap_passive_cells();

// Equivalent lateral load Fp at the origin (a resisting force, in the sense
// of the group force FVEC) for the cap displacement U. Runs one group force
// evaluation at U (its force is not used) to refresh the ground lines and
// cap-level resistances of the piles, and sets GRNDAV, PUCAPAV and ULATCP.
void PASTRAP(CapVector& Fp, const CapVector& U, int32_t& status);

// The soil pressure on an embedded cap from the ground lines and cap-level
// resistances of the piles that the last group force evaluation left: sets
// GRNDAV and PUCAPAV; when the mean ground line lies above the pile heads,
// the pressure pbot at the heads and ptop at the top of the loaded height
// d, the resultant R and its moment M about the origin (x0 the vertical
// coordinate of the pile heads).
struct CapPressure {
  bool embedded = false;
  double pbot = 0.0, ptop = 0.0, d = 0.0;
  double R = 0.0, M = 0.0;
};
CapPressure cap_pressure(double x0);

// Two dimensions: the equivalent load Q (vertical, horizontal, moment; a
// resisting force, in the sense of the group force FVEC2D) at U from the
// last group force evaluation, with the horizontal load H and the vertical
// coordinate of its line of action for the report. Sets GRNDAV, PUCAPAV and
// ULATCP = |U2|.
void PASTRAP2D(PlaneVector& Q, const PlaneVector& U, double& H, double& position);

// Derivative Kp (6 x 6) of PASTRAP's load with respect to U by central
// differences; dU, iteration and flag are those given to STIFF and scale the
// steps. Costs twelve group force evaluations.
void PASTJAC(double Kp[36], const CapVector& U, const CapVector& dU, int32_t iteration, int32_t flag,
             int32_t& status);

// A group force evaluation (FVEC or a model of known response that leaves
// its own ground lines and cap-level resistances in the pile rows).
using GroupForceFn = void (*)(CapVector& F, const CapVector& U, int32_t& status);

// PASTRAP and PASTJAC with `force` in place of FVEC.
void cap_lateral_load(CapVector& Fp, const CapVector& U, int32_t& status, GroupForceFn force);
void cap_lateral_load_jacobian(double Kp[36], const CapVector& U, const CapVector& dU,
                               int32_t iteration, int32_t flag, int32_t& status,
                               GroupForceFn force);

// ---- pile-cap passive-resistance element (pile-table row NPILE + 1) ----

// Force F of the element on the cap at the origin, for the cap displacement
// U at the origin; zero when status is not 0 on return.
void PELSUM(CapVector& F, const CapVector& U, int32_t& status);
// The same in two dimensions (vertical force, horizontal force, moment).
void PELSUM2D(PlaneVector& F, const PlaneVector& U, int32_t& status);
// Tangent K (6 x 6) of PELSUM at U by central differences; U is perturbed in
// place and restored. V, iter and flag scale the steps (TOLSCL).
void PELJAC(double K[36], CapVector& U, const CapVector& V, int32_t iter, int32_t flag,
            int32_t& status);
// A force on the cap at the origin for the cap displacement U (PELSUM, or a
// model of known response).
using ElementForceFn = void (*)(CapVector& F, const CapVector& U, int32_t& status);
// PELJAC with `element` in place of PELSUM, the force evaluated at each of
// the twelve perturbed states (every component increased, then every
// component decreased).
void element_jacobian(double K[36], CapVector& U, const CapVector& V, int32_t iter, int32_t flag,
                      int32_t& status, ElementForceFn element);
// Force F of the element at its head (structure axes) for its head
// displacement u (structure axes).
void PELFOR(double F[6], const double u[6], int32_t& status);
// Nodes and soil-layer ranges of the element.
void PELNODE(int32_t& status);
void PELNODE2D(int32_t& status);
// Soil reaction of the element for its head movement in element axes:
// lateral displacements y0, z0, rotations r1 (about the third axis) and r2
// (about the second); o1, o2 the forces along the second and third axes, o3
// the moment about the third axis, o4 the moment about the second.
void PELSOIL(double y0, double r1, double z0, double r2, double& o1, double& o2, double& o3,
             double& o4, int32_t& status);
// Two dimensions: lateral displacement y0 and rotation r; V and M out.
void PELSOIL2D(double y0, double r, double& V, double& M, int32_t& status);

// ---- point of definition ----

// Augmented matrix M (12 x 12) from the cap stiffness K (6 x 6), the point
// P (x, y, z) and the flags (0 displacement prescribed, otherwise load).
void PDMAT(double M[144], const double K[36], const double P[3], const int32_t flags[6]);
void PDMAT2D(double M[36], const double K[9], const double P[2], const int32_t flags[3]);

// Right-hand side R (12) and the companion list OUT (12) from the
// out-of-balance force dF, the resisting force Fres, the prescribed
// displacements UPRE, the cap displacement U, the point P and the flags.
void PDRHS(double R[12], double OUT[12], const double dF[6], const double Fres[6],
           const double UPRE[6], const double U[6], const double P[3], const int32_t flags[6]);
void PDRHS2D(double R[6], double OUT[6], const double dF[3], const double Fres[3],
             const double UPRE[3], const double U[3], const double P[2], const int32_t flags[3]);

// Displacement UP and load FP at the point from the displacement U and the
// load F at the origin; prescribed force components (flag 1) overwrite F at
// the origin. shown is 0 (nothing computed) for a point exactly at the
// origin, else 1.
void PTDEF(const double U[6], double F[6], const double P[3], double UP[6], double FP[6],
           const double FPRE[6], const int32_t flags[6], int32_t& shown);
void PTDEF2D(const double U[3], double F[3], const double P[2], double UP[3], double FP[3],
             const double FPRE[3], const int32_t flags[3], int32_t& shown);

// Marker rows: row1 '*' where the load is prescribed, row2 '*' where the
// displacement is prescribed, blanks elsewhere.
void FIXMARK(const int32_t flags[6], char row1[6], char row2[6]);
void FIXMARK2D(const int32_t flags[3], char row1[3], char row2[3]);

// Printed block of the point of definition on the open report unit `unit`.
// markers 1 prints the marker rows (output results file), 0 leaves them out
// (the three-dimensional output summary file). P the point, FP and UP the
// load and displacement at the point.
void PDBLOCK(int unit, int32_t markers, const double P[3], const double FP[6], const double UP[6],
             const char row1[6], const char row2[6]);
// Two dimensions: markers on both files.
void PDBLOCK2D(int unit, const double P[2], const double FP[3], const double UP[3],
               const char row1[3], const char row2[3]);

}  // namespace korva
