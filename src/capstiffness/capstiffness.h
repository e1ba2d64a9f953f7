// The cap stiffness estimation and the pushover headings: the headings and
// the per-DOF set-up of the estimation, the stiffness matrices of the
// flexibility estimation and its load-displacement tables, the point output
// of the estimation at loaded states with the target line and the next
// trial factor of a target deflection, the pushover heading, the read-back
// of the equivalent stiffness file, the stiffness of the group at the cap
// origin and the pile-head stiffness by static condensation.
//
// Cap degrees of freedom: n = 6 in three dimensions (translations X, Y, Z,
// rotations about X, Y, Z; X vertical), n = 3 in two (X, Y, rotation about
// Z). Matrices are stored by columns. Values are in internal units; the
// output results and summary files print forces through UNITKI.
//
// Files (unit numbers of common/runctl.h): the output results, output
// summary, second report, runtime, status, stiffness matrix and points files
// are open while these routines run; the flexibility scratch file is opened
// by the analysis loop at the start of a flexibility case and the
// estimation scratch file before the points of each DOF; the equivalent
// stiffness file is opened by name by its reader.
#pragma once

#include <cstdint>

#include "common/inputtables.h"
#include "common/runtables.h"
#include "common/table.h"
#include "common/vectors.h"

namespace korva {

// Which (DOF, point) pairs of the current flexibility case were not
// estimated: a DOF skipped for a zero load (all its points) or a point whose
// solve did not converge. The analysis loop clears it at the start of every
// flexibility case; CSEDOF and CSETAB set it; CSEOUT reads it, so a genuine
// displacement per unit load of 1.0 is never taken for a missing one. It
// also holds, per pair, the per cent of its load at which the point's solve
// stopped short (0 when it carried the whole load): its records then carry
// the load the piles carried, and the tables and matrices mark it; and
// whether the point's solve completed in a state that leaves piles beyond
// the end of their curves, which the tables and matrices mark too.
struct CSEFLG_T {
  FixedTable<int32_t, NCAPDF, MXPTV> NOTEST;  // (DOF, point): 1 not estimated
  FixedTable<double, NCAPDF, MXPTV> PCTSHT;   // (DOF, point): per cent reached when short
  FixedTable<int32_t, NCAPDF, MXPTV> BEYOND;  // (DOF, point): 1 piles beyond their curves' end
};
inline CSEFLG_T CSEFLG;

// ---- headings and per-DOF set-up (headings.cpp) ----

// Heading of the estimation at loaded states with its tables of units;
// ITGT 0: the points are fractions of the total load, else found from a
// target deflection. IANTYP 2 gives the three-term tables.
void CSEHEAD(int32_t ITGT, int32_t IANTYP);
// Heading of DOF j (1..n) of the flexibility estimation of N points.
// ISKIP is set to 1 when the load component j is too small to be used (its
// status lines, unit-vector scratch records and second-report lines are
// written), else 0.
void CSEDOF(int32_t j, int32_t IANTYP, int32_t N, int32_t n, const CapVector& load,
            int32_t& ISKIP);
// Heading of an incremental (pushover) analysis.
void PUSHHEAD();

// ---- flexibility estimation (flexibility.cpp) ----

// The stiffness matrix of every point of a flexibility case, read back from
// the flexibility scratch file (open, positioned after its last record);
// printed only when ISW1 is 1; ISW2 1 estimates the diagonal terms alone.
// PF holds the N point factors.
void CSEOUT(int32_t ISW1, int32_t ISW2, int32_t N, int32_t n, const double* PF);
// The load-displacement and flexibility tables of DOF d after its N points
// (MODE 2; any other mode does nothing). SCROPN follows whether the
// estimation scratch file is open.
void CSETAB(int32_t MODE, int32_t d, int32_t N, int32_t IANTYP, int32_t n, int32_t& SCROPN);

// ---- point output and target deflection (target.cpp) ----

// How the solve of a loaded-state point ended: the share of its load reached
// when it stopped short (0: it did not), and whether its last trial met the
// target of a target point.
struct PointOutcome {
  double short_percent = 0.0;
  bool met = true;
};

// The point line of the second report file, the target line, the load and
// the displacement of the cap at the origin of a loaded-state point (n = 3
// or 6 values each; the point's heading on the results and summary files
// stands before its solve). A
// point with a target (basis not 0) names its controlled DOF d with the
// target and the computed displacement, and whether it was met. A point
// whose solve stopped short of its load says so under its load and
// displacement.
void EQVLDWR(int32_t IANTYP, int32_t point, double factor, int32_t basis, int32_t d,
             double computed, double target, const CapVector& load, const CapVector& disp,
             const PointOutcome& outcome);
// A loaded-state point that failed (its solve, the pile warnings of its
// last iteration, or a target search that ended on a trial that stopped
// short of its load while only the controlled component is scaled, as
// TGTHIST says): listed with -1 on the second report file, and where its
// stiffness would stand on the summary and results files, the failure and
// its cause.
void failed_point_lines(int32_t point, double factor);
// The target line of the controlled DOF d on unit u (nothing for basis 0);
// a target not `met` is said so at its end.
void TGTWR(int u, int32_t basis, int32_t d, int32_t IANTYP, double computed, double target,
           bool met = true);
// The next trial factor of a target deflection into TGTHIST.TGTCUR, from
// the history of trials (the newest pair is first put in its place by
// factor). IFAIL is set to 1, with TGTCUR left as it was, when the two
// pairs that bracket the target have the same displacement (no finite
// factor follows), else 0.
void TGTFAC(int32_t& IFAIL);

// ---- loaded-state stiffness (eqstfrd.cpp, captstf.cpp) ----

// Reads the equivalent stiffness file back into the pile springs EQKHD,
// EQKAX, EQKTOR and EQKNOD. A file that cannot be read, or that ends
// before the block of the last pile, sets `status` and a detail.
void EQSTFRD(int32_t& status);
// The stiffness of all piles at the cap origin for the loaded state of the
// last solve into K (6 x 6 by columns, the leading n x n block used),
// written to the stiffness matrix file, the points file and the reports
// with the point's load and displacement (and its target line: basis and
// d, and the point's outcome as EQVLDWR takes them). ISW 1 includes the axial-force terms of the condensation. A zero
// pivot of a pile's condensation sets `status` (the first pile in pile
// order) and nothing is printed.
void CAPTSTF(int32_t& status, int32_t ISW, int32_t point, double factor, int32_t basis, int32_t d,
             const CapVector& load, const CapVector& disp, const PointOutcome& outcome,
             double K[36]);
// Two-dimensional transformation matrices of pile p (3 x 3 by columns):
// A carries head forces to the cap origin, B turns pile axes into
// structure axes, C and D their transposes.
void PTRANS2D(int32_t p, double A[9], double B[9], double C[9], double D[9]);

// ---- pile-head stiffness by static condensation (condensation.cpp) ----

// Beam-column element of length L with the axial force P (terms added when
// ISW is 1; a compressive P > 0 lowers the lateral stiffness). 3D: 12 x 12
// (DOFs per end: axial, lateral y, lateral z, torsion, rotation about y,
// rotation about z); 2D: 6 x 6 (axial, lateral, rotation).
void BCSTIF(double EIz, double EIy, double EA, double GJ, double L, double P, int32_t ISW,
            double KE[144]);
void BCSTIF2D(double EI, double EA, double L, double P, int32_t ISW, double KE[36]);
// Condenses the n x n matrix K (by columns, overwritten) onto its last m
// DOFs into KC (m x m). IFLAG 1 (KC zero) when a pivot is zero, else 0.
void CONDENS(double* K, double* KC, int32_t n, int32_t m, int32_t& IFLAG);
// Head stiffness of pile p in pile axes (3D 6 x 6, 2D 3 x 3) from the
// springs of EQSTFRD; ISW 1 includes the axial-force terms. A zero pivot
// (an element without bending rigidity, a released head rotation without
// stiffness) sets `status` to status::CONDENSATION and leaves K zero.
void PHSTIF(int32_t p, int32_t ISW, int32_t& status, double K[36]);
void PHSTIF2D(int32_t p, int32_t ISW, int32_t& status, double K[9]);

}  // namespace korva
