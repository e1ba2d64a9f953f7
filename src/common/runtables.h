// The run-wide tables: per pile, per node, per load set, per curve and per
// result. They have fixed extents, which are the limits of the engine, and
// are created at the start of every run (ALLOCALL) and released at its end
// (FREEALL); in between every subsystem reads and writes them directly.
//
// Each family is a struct named <family>_T with one global instance named as
// the family, so code writes PILTAB.XHEAD(ip), NODTAB.XNODE(ip, j),
// ALPRES.ALPC(ip, slot, q). Indices start at 1 and come in the engine's order
// (pile first). Storage keeps the first index slowest (table.h), so what one
// pile row owns is contiguous.
//
// A pile row is 1..NPILE for the piles and NPILE+1 for the pile-cap
// passive-resistance element. Every table reads as zero when it is created;
// the p-y criteria rely on that for EQDLAY (the equivalent depth of a layer
// slot is computed only while its entry is still below 1.0E-6).
//
// Counts read from the input are checked against the extents below where
// they are read.
#pragma once

#include <cstdint>

#include "common/table.h"

namespace korva {

// ---- extents: the limits of the engine ----

inline constexpr int MXPILE = 2500;  // piles; rows of the node, profile and hinge tables
inline constexpr int MXPROW = 2501;  // pile rows: the piles plus the passive-resistance element
inline constexpr int MXNODE = 207;   // node slots per pile (at most 200 increments + 7)
inline constexpr int MXPROF = 201;   // points per load set and per load profile on a pile
inline constexpr int MXLSET = 2500;  // distributed-load sets, and soil-movement sets
inline constexpr int MXSMPP = 25;    // points of the soil-movement profile (table J2) per pile
inline constexpr int MXLAYS = 40;    // soil-layer slots per pile (two per input layer)
inline constexpr int MXCRVP = 50;    // points per generated curve
inline constexpr int MXGCRV = 2501;  // generated curves of each kind
inline constexpr int MXUSRC = 50;    // user axial and torque-rotation curves
inline constexpr int MXUSRP = 50;    // points per user axial or torque-rotation curve
inline constexpr int NALPQ = 29;     // along-pile result quantities
inline constexpr int NPTOP = 13;     // pile-top result values
inline constexpr int NCAPDF = 6;     // components of a cap load or displacement vector
inline constexpr int NPIL2I = 7;     // integer columns of a 2D pile arrangement row
inline constexpr int NPIL2R = 9;     // real columns of a 2D pile arrangement row
inline constexpr int NPIL3I = 10;    // integer columns of a 3D pile arrangement row
inline constexpr int NPIL3R = 14;    // real columns of a 3D pile arrangement row

// ---- PILTAB: the pile table, one entry per pile row ----
struct PILTAB_T {
  // Head connection codes: 1 pinned, 2 fixed, 3 rotational spring.
  Table<int32_t, MXPROW> IHCON;   // lateral direction 1 (2D "CONNECT", 3D "CONN.Z-Z"), spring HSPRZ
  Table<int32_t, MXPROW> IHCONY;  // lateral direction 2 of a 3D pile ("CONN.Y-Y"), spring HSPRY
  Table<int32_t, MXPROW> IPROP;   // pile property set
  Table<int32_t, MXPROW> IPYSET;  // user p-y curve set; 0 = curves from the soil profile
  // Curves: positive a user curve, negative minus the generated curve number.
  Table<int32_t, MXPROW> ILSCRV;  // axial load-settlement curve
  Table<int32_t, MXPROW> ITRCRV;  // torque-rotation curve (3D); 0 none
  Table<int32_t, MXPROW> IRFSET;  // depth reduction-factor table; 0 none
  Table<int32_t, MXPROW> ILSGEN;  // generated axial curve number (input column)
  Table<int32_t, MXPROW> ITRGEN;  // generated torque-rotation curve number (input column)
  Table<int32_t, MXPROW> NDLPT;   // points of the pile's distributed-load profile this case; 0 none
  Table<int32_t, MXPROW> NSMPT;   // points of the pile's soil-movement profile this case; 0 none
  Table<double, MXPROW> PNUM;     // piles that the row stands for (2D "NO OF PILE"; 1.0 in 3D)
  Table<double, MXPROW> HSPRZ;    // rotational head spring, direction 1 (code 3)
  Table<double, MXPROW> HSPRY;    // rotational head spring, direction 2 (code 3)
  Table<double, MXPROW> PFAC;     // p-multiplier of the p-y curves
  Table<double, MXPROW> YFAC;     // y-multiplier of the p-y curves
  Table<double, MXPROW> PFACY;    // p-multiplier along Y
  Table<double, MXPROW> YFACY;    // y-multiplier along Y
  Table<double, MXPROW> PFACZ;    // p-multiplier along Z
  Table<double, MXPROW> YFACZ;    // y-multiplier along Z
  Table<double, MXPROW> FAXL;     // factor on the pile's axial force
  Table<double, MXPROW> XHEAD;    // pile-head coordinates (X vertical)
  Table<double, MXPROW> YHEAD;
  Table<double, MXPROW> ZHEAD;
  Table<double, MXPROW> ALPHA;    // pile angles in radians
  Table<double, MXPROW> BETA;
  Table<double, MXPROW> THETA;
  Table<double, MXPROW> ANGPX;    // fourth pile angle, always 0
  Table<double, MXPROW> GROUND;   // distance from the pile head to the ground line
  Table<double, MXPROW> XOFF;     // origin of the pile's own coordinate (copy of XHEAD)
  Table<double, MXPROW> YOFF;     // 2D horizontal position (copy of YHEAD)
  Table<double, MXPROW> BATTER;   // batter angle in radians
  Table<double, MXPROW> SPACNG;   // spacing of the piles that a 2D row stands for
  Table<double, MXPROW> DLRES;    // resultant of the distributed load in the current case
};

// ---- PILTRG: cosine and sine of the pile angles ----
struct PILTRG_T {
  Table<double, MXPROW> COSAL;
  Table<double, MXPROW> SINAL;
  Table<double, MXPROW> COSBT;
  Table<double, MXPROW> SINBT;
  Table<double, MXPROW> COSTH;
  Table<double, MXPROW> SINTH;
};

// ---- PILROW: the pile arrangement rows as read (row = input row) ----
struct PILROW_T {
  Table<int32_t, MXPROW, NPIL2I> PIL2I;  // 2D rows, integer columns
  Table<double, MXPROW, NPIL2R> PIL2R;   // 2D rows, real columns
  Table<int32_t, MXPROW, NPIL3I> PIL3I;  // 3D rows, integer columns
  Table<double, MXPROW, NPIL3R> PIL3R;   // 3D rows, real columns
  // Piles whose axial and torque-rotation curves are generated from the soil.
  Table<int32_t, MXPROW> LSGIN;
  Table<int32_t, MXPROW> TRGIN;
  // Working copies: entry k is the pile of generated curve k.
  Table<int32_t, MXPROW> LSGLST;
  Table<int32_t, MXPROW> TRGLST;
};

// ---- NODTAB: nodes of the piles (pile, node 1 = head .. INC+1 = tip) ----
// Row NPILE+1 holds the nodes of the passive-resistance element, so with the
// element at most MXPILE-1 piles fit.
struct NODTAB_T {
  Table<double, MXPILE, MXNODE> XNODE;  // node coordinate along the pile axis
  Table<double, MXPILE, MXNODE> DNODE;  // node depth used against the soil profile
  // First and last node of the pile in each layer slot (pile, layer); 0 none.
  // The first may be 0 or negative when the head lies below the profile top.
  Table<int32_t, MXPROW, MXLAYS> NDLAYF;
  Table<int32_t, MXPROW, MXLAYS> NDLAYL;
};

// ---- PYLAY: per pile and layer slot data of the p-y criteria ----
struct PYLAY_T {
  Table<double, MXPROW, MXLAYS> LAYRES;  // soil resistance of the pile in each layer slot
  Table<double, MXPROW, MXLAYS> EQDLAY;  // equivalent depth of each layer slot; 0 at run start
  // Written at every p-y generation of the pile (one cache line each).
  PileCells<double, MXPROW> PUCAP;       // soil reaction of the pile at pile-cap level
  PileCells<double, MXPROW> GRNDX;       // coordinate of the ground line of the pile
};

// ---- LDSETS: load sets of the input (set, point, 1 depth | 2 value) ----
struct LDSETS_T {
  Table<int32_t, MXLSET> NDLSET;             // points of each distributed-load set
  Table<double, MXLSET, MXPROF, 2> DLSET;    // distributed-load sets: depth, load
  Table<int32_t, MXLSET> NSMSET;             // points of each soil-movement set
  Table<double, MXLSET, MXPROF, 2> SMSET;    // soil-movement sets: depth, movement
};

// ---- LDPROF: load profiles of the current case on each pile (pile, point) ----
// Counts in PILTAB.NDLPT and PILTAB.NSMPT.
struct LDPROF_T {
  Table<double, MXPILE, MXPROF> DLDEP;  // distributed load: depth, Y and Z component
  Table<double, MXPILE, MXPROF> DLY;
  Table<double, MXPILE, MXPROF> DLZ;
  Table<double, MXPILE, MXPROF> DLY0;   // DLY, DLZ before load stepping; the solvers rescale from them
  Table<double, MXPILE, MXPROF> DLZ0;
  Table<double, MXPILE, MXPROF> SMDEP;  // soil movement: depth, Y and Z component
  Table<double, MXPILE, MXPROF> SMY;
  Table<double, MXPILE, MXPROF> SMZ;
  Table<double, MXPILE, MXPROF> SMY0;   // SMY, SMZ before load stepping
  Table<double, MXPILE, MXPROF> SMZ0;
};

// ---- SMPROF: soil-movement profile of table J2 on each pile (pile, point) ----
struct SMPROF_T {
  Table<double, MXPROW, MXSMPP> SMPDEP;  // coordinate of the point along the pile
  Table<double, MXPROW, MXSMPP> SMPY;    // movement in Y
  Table<double, MXPROW, MXSMPP> SMPZ;    // movement in Z
};

// ---- PILMAT: force and stiffness of each pile at the cap origin ----
// A 2D analysis uses three of the six components.
struct PILMAT_T {
  Table<double, MXPROW, NCAPDF, 1> PFORCE;       // force vector
  Table<double, MXPROW, NCAPDF, NCAPDF> PSTIFM;  // tangent stiffness
  Table<double, MXPROW, NCAPDF, NCAPDF> PCAPK;   // stiffness transformed to the cap origin
};

// ---- PTRES: pile-top results (pile, value) ----
// 6 displacements and rotations, 6 forces and moments, the pile-top stress
// (2D: columns 1 to 7, 3 displacements, 3 forces, the stress).
struct PTRES_T {
  Table<double, MXPROW, NPTOP> PTGC;   // current case, structure axes
  Table<double, MXPROW, NPTOP> PTLC;   // current case, pile axes
  Table<double, MXPROW, NPTOP> PTGMX;  // envelopes of PTGC
  Table<double, MXPROW, NPTOP> PTGMN;
  Table<double, MXPROW, NPTOP> PTLMX;  // envelopes of PTLC
  Table<double, MXPROW, NPTOP> PTLMN;
};

// ---- ALPRES: along-pile results (pile, node slot, quantity) ----
struct ALPRES_T {
  Table<double, MXPROW, MXNODE, NALPQ> ALPC;   // current case
  Table<double, MXPROW, MXNODE, NALPQ> ALPMX;  // maximum envelope
  Table<double, MXPROW, MXNODE, NALPQ> ALPMN;  // minimum envelope
};

// ---- EQSTIF: equivalent stiffnesses ----
struct EQSTIF_T {
  Table<double, MXPROW, 4> EQSTOP;          // pile-top values of the lateral pile analysis
  Table<double, MXPROW, MXNODE, 3> EQSNOD;  // values along the pile (pile, node slot, 3)
  // Read back from the equivalent stiffness file:
  Table<double, MXPROW> EQKHD;              // first pile-top value
  Table<double, MXPROW> EQKAX;              // pile-top axial stiffness
  Table<double, MXPROW> EQKTOR;             // pile-top torsional stiffness
  Table<double, MXPROW, MXNODE> EQKNOD;     // nodal lateral springs derived from them
  // Set by the lateral pass where nodes of the pile that do not move
  // sideways take the modulus at zero deflection of a curve with no finite
  // slope there: EQUNB 2 when the pile's head does not move sideways
  // either, 1 when only nodes below it do, 0 when none takes such a
  // modulus; EQUNBC the soil type code of the first such node (from the
  // head); EQUNBN 1 at each such node (pile, node from the head). The cap
  // stiffness clears EQUNB of a pile whose head moves where those nodes
  // leave its matrix as it would be without their springs.
  Table<int32_t, MXPROW> EQUNB;
  Table<int32_t, MXPROW> EQUNBC;
  Table<int32_t, MXPROW, MXNODE> EQUNBN;
};

// ---- HINGES: plastic-hinge depths of the pushover writers (pile, hinge) ----
struct HINGES_T {
  Table<double, MXPILE, MXNODE> HINGY;  // Y-direction hinge depths
  Table<double, MXPILE, MXNODE> HINGZ;  // Z-direction hinge depths
  Table<int32_t, MXPROW> NHINGY;        // their counts
  Table<int32_t, MXPROW> NHINGZ;
};

// ---- AXCRV: axial load-settlement curves of the piles (curve k, point) ----
// A generated curve k holds 2n+1 points: the pull-out branch negated and in
// reverse order (points 1..n), the origin (n+1), the compression branch.
// The working series AXGH*, AXGT* hold one row per property set: the 19
// head and tip points of the curve last generated for a pile of that set,
// point 10 the origin, rising with the point number.
struct AXCRV_T {
  Table<int32_t, MXGCRV> NAXPT;           // 2n+1 points: the curve mirrored through the origin
  Table<double, MXGCRV, MXCRVP> AXLOAD;   // axial load
  Table<double, MXGCRV, MXCRVP> AXDISP;   // axial movement
  Table<double, MXGCRV, MXCRVP> AXGHQ;    // generated pile-head load and movement series
  Table<double, MXGCRV, MXCRVP> AXGHW;
  Table<double, MXGCRV, MXCRVP> AXGTQ;    // generated tip load and movement series
  Table<double, MXGCRV, MXCRVP> AXGTW;
  // Working copies of the user curves (curve j, point i), filled by the
  // echo only when the run uses user axial curves; no points otherwise.
  Table<int32_t, MXUSRC> UAXNP;           // points of the curve
  Table<double, MXUSRC, MXUSRP> UAXLD;    // load
  Table<double, MXUSRC, MXUSRP> UAXDS;    // displacement
};

// ---- TRCRV: torque-rotation curves of the piles (curve k, point) ----
// The generated curves have the layout of AXCRV's.
struct TRCRV_T {
  Table<int32_t, MXGCRV> NTRPT;           // 2n+1 points
  Table<double, MXGCRV, MXCRVP> TRTORQ;   // torque
  Table<double, MXGCRV, MXCRVP> TRROT;    // twist angle
  // Working copies of the user curves, filled by the echo only when the run
  // uses user torque-rotation curves.
  Table<int32_t, MXUSRC> UTRNP;           // points of the curve
  Table<double, MXUSRC, MXUSRP> UTRTQ;    // torque
  Table<double, MXUSRC, MXUSRP> UTRRT;    // twist angle, radians
};

extern PILTAB_T PILTAB;
extern PILTRG_T PILTRG;
extern PILROW_T PILROW;
extern NODTAB_T NODTAB;
extern PYLAY_T PYLAY;
extern LDSETS_T LDSETS;
extern LDPROF_T LDPROF;
extern SMPROF_T SMPROF;
extern PILMAT_T PILMAT;
extern PTRES_T PTRES;
extern ALPRES_T ALPRES;
extern EQSTIF_T EQSTIF;
extern HINGES_T HINGES;
extern AXCRV_T AXCRV;
extern TRCRV_T TRCRV;

}  // namespace korva
