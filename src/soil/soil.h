// The soil side that other folders call: the lookups of the soil profile by
// depth, the coefficient tables of the p-y criteria, the free-field soil
// movement at the nodes and the node coordinates of a pile, and the default
// soil parameters.
//
// Depth x is the vertical coordinate X of the soil profile (common/soilprf.h),
// in internal units.
//
// Threads. The lookups run inside the parallel loops over the piles (through
// the p-y criteria, the lateral pile analyses and the axial load transfer).
// They read the soil profile, the pile tables and the section table, and
// write only what the caller hands them:
// - `status`, the caller's status cell for its pile: a lookup only ever sets
//   it to its own code (22 to 27) and never clears it; the caller tests it
//   after each call and returns at once when it is not 0;
// - `warn`, the caller's SoilWarnings for its pile: a lookup that must warn
//   appends one record there and writes nothing itself.
// After the loop over the piles the caller writes the warnings of every pile
// with write_soil_warnings, pile by pile in pile order, so the reports are the
// same for every thread count; for example a solver keeps one SoilWarnings and
// one status per pile row, and after the loop, on one thread, writes the
// warnings of piles 1..NPILE in order and reduces the statuses. A caller on
// one thread (the input echo, the curve export) writes them right after the
// call that raised them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/vectors.h"

namespace korva {

// ---- warnings of single piles ----

enum class SoilWarningKind : int32_t {
  UNIT_WEIGHT,       // GAMAVG below its curve (status 22)
  COHESION,          // COHES or COHAVG near the top (status 23); KINIT's cohesion step (no status)
  AVERAGE_COHESION,  // COHAVG below the profile: results file only, no status
  PHI,               // PHICUR (status 24)
  SKIN_FRICTION,     // SKINMX (status 25)
  TIP_RESISTANCE,    // TIPMX (status 26)
  STRENGTH_PHI,      // BPHICR (status 27)
  TIP_E50,           // q-w curve of a clay tip with zero e50 (status 32)
  TIP_COHESION,      // q-w curve of a clay tip with zero end bearing (status 33)
  // Criteria that stop a pile's p-y curves; each goes to the output echo
  // file and the runtime file, in the order given:
  ROCK_NO_STRENGTH,  // weak rock without compressive strength (status 21): echo, runtime
  SILT_ZERO_PHI,     // silt with no friction angle (status 28): echo, runtime
  SILT_SLOPE_ANGLE,  // silt whose friction angle has a vanishing sine (status 29): runtime, echo
  SAND_ZERO_PHI,     // API sand with no friction angle (status 30): runtime, echo
  // User p-y curves that end above a node of the pile (pile error word 5):
  // on the output results file and the runtime file, naming the pile.
  USER_CURVES_SHORT,
};

// One pending warning: its kind and the numbers that its lines print (the
// depth x; for the cohesion warning also the point count and the depth of
// the last point of the profile; for the user curves the pile).
struct SoilWarning {
  SoilWarningKind kind;
  double x = 0.0;
  int32_t npt = 0;
  double xlast = 0.0;
  int32_t pile = 0;
};

// The warnings raised for one pile, in the order they were raised. The list
// holds nothing until a warning is raised (the lookups do not allocate on
// their normal path).
struct SoilWarnings {
  std::vector<SoilWarning> pending;
};

// Writes the pending warnings in their order on the files of their kind
// (the lookups' warnings on the output results file and the runtime file,
// the average-cohesion warning on the results file only, the criteria's
// stops on the output echo file and the runtime file), flushes the runtime
// file and empties the list.
void write_soil_warnings(SoilWarnings& warn);

// ---- lookups of the soil profile by depth ----
//
// Without layers no depth lies within the profile: the lookups that take a
// status warn and set it, the others give 0 (KINIT too, without a warning).

// Type code of the layer that holds x (the upper layer on a shared
// boundary); 0 above, below or between the layers.
int32_t SOILTYP(double x);
// Type code of the layer that a pile node at x belongs to, as its p-y
// curves take it: a node on a layer's top belongs to the layer below, where
// the strength lookups of a shared boundary also stand; the pile's tip
// (`tip` true) on a layer's bottom belongs to the layer above. 0 above,
// below or between the layers.
int32_t node_soil_type(double x, bool tip);

// Point values, linear within a layer; 0 below the last point. On a shared
// boundary the mean of the two layers' values, or the one that is not below
// 1.0E-20. Above the profile the first segment is extended.
double SOILK(double x);
double ERCUR(double x);
double E50CUR(double x);
double JCUR(double x);    // the J factor
double RQDCUR(double x);  // the same curve: RQD of weak rock

// Cohesion at x (the lower layer's top value on a shared boundary);
// status 23 more than 1.0E-8 below the profile.
double COHES(double x, int32_t& status, SoilWarnings& warn);
// Friction angle (radians) at x; the last segment is extended 1.0E+8 below
// the profile, status 24 beyond.
double PHICUR(double x, int32_t& status, SoilWarnings& warn);
// Strict search (a shared boundary takes the lower layer's top value):
// maximum unit skin friction (status 25) and tip resistance (status 26) up to
// 1.0E-8 below the profile; friction angle of the axial curves (status 27)
// down to the last point.
double SKINMX(double x, int32_t& status, SoilWarnings& warn);
double TIPMX(double x, int32_t& status, SoilWarnings& warn);
double BPHICR(double x, int32_t& status, SoilWarnings& warn);

// Averages from the top of the profile down to x; 0 above the profile.
// GAMAVG: status 22 more than 1.0E-8 below its curve. COHAVG: below the
// profile the last segment is extended, with a warning and no status.
double GAMAVG(double x, int32_t& status, SoilWarnings& warn);
double COHAVG(double x, int32_t& status, SoilWarnings& warn);

// Starting subgrade modulus at x: k of the profile, or, where its magnitude
// is at most 1.0E-4, a k from the cohesion (50, 100, 500, 1000 or 2000
// pounds per cubic inch for 500, 1000, 2000, 4000 psf; times 271.5 in SI).
// 0 above the profile and without layers. Below the profile the cohesion
// warning is raised and the cohesion taken as 0; no status.
double KINIT(double x, SoilWarnings& warn);

// ---- coefficient tables of the p-y criteria ----

// Coefficient As (static) and Ac (cyclic) of the stiff clay with free water
// at the depth ratio (x - GRNDX(pile)) / b, b the pile diameter at x (of
// property set `set`), or the caller's diameter for the D forms.
double ASTAB(int32_t pile, int32_t set, double x);
double ACTAB(int32_t pile, int32_t set, double x);
double ASTABD(int32_t pile, int32_t set, double x, double b);
double ACTABD(int32_t pile, int32_t set, double x, double b);
// The caller's 10-point table Y against the depth ratio R, at the depth ratio
// of x; ratios outside R extend the first or last segment.
double XBTAB(int32_t pile, int32_t set, double x, std::span<const double, 10> Y,
             std::span<const double, 10> R);
double XBTABD(int32_t pile, int32_t set, double x, double b, std::span<const double, 10> Y,
              std::span<const double, 10> R);

// ---- nodes of a pile ----

// A node array of a pile holds node j (1 the head .. INC+1 the tip of the
// pile's property set) at element j - 1. The routines write nodes 1..INC+1,
// never past the end of the array.

// Free-field soil movement in Y (SMTABY) or Z (SMTABZ) at every node, from
// the TABLE J2 profile placed on the pile, times FACJ2: 0 above the ground
// line and outside the profile.
void SMTABY(int32_t pile, std::span<double> out);
void SMTABZ(int32_t pile, std::span<double> out);
// The deflection of a node relative to the free-field soil, r = y - s, as
// a p-y curve is read where the soil moves: in the plane the signed
// difference of the deflection y1 and the movement s1 (y2 and s2 absent,
// 0), in three dimensions the difference of the two lateral vectors (y1,
// y2) and (s1, s2). `size` is |r|, the deflection the curve is read at.
// `ahead` tells the sign of the node's soil reaction as the p-y routines
// return it (negative where the node is ahead): in the plane the pile is
// ahead where r > 0; in three dimensions where r points along the movement
// (r . s > 0), and where the soil at the node does not move, wherever the
// node deflects. A pile and its mirror image give the same size and
// opposite signs in the plane.
struct RelativeDeflection {
  double size = 0.0;
  bool ahead = false;
};
RelativeDeflection relative_deflection(double y1, double s1);
RelativeDeflection relative_deflection(double y1, double y2, double s1, double s2);

// Sets every node of the array to 0 (one behaviour under three names).
void ZNODE(int32_t pile, std::span<double> out);
void ZNODEY(int32_t pile, std::span<double> out);
void ZNODEZ(int32_t pile, std::span<double> out);
// Depth (NODEX, from DNODE) and axial coordinate (NODEZ, from XNODE) of node
// j; for j <= 0 the first node spacing is extended above the head.
double NODEX(int32_t pile, int32_t j);
double NODEZ(int32_t pile, int32_t j);

// ---- default soil parameters ----

// The units system in which a default is formed: 1 English (psi, pounds per
// cubic inch), 2 SI (kPa, kN per cubic metre); any other code selects the
// fall-backs of each routine. A routine that forms a default takes it as a
// value of its own type, so that a soil type code cannot stand in its place.
enum class UnitSystem : int32_t { ENGLISH = 1, SI = 2 };
// The units system of the run (control item 1).
UnitSystem run_units();

// e50 of soft clay from the cohesion c: 0.02, 0.01, 0.005, 0.005, 0.004 by
// the class of 500 psf; 0.001 with other units.
void E50SOFT(double c, double& e50, UnitSystem units);
// e50 by the clay kind of the soil type: soft clay (1, 7, 13, 14), stiff clay
// (2, 3, 10; other units leave e50 unchanged); other types leave it unchanged.
void E50CLAY(double c, double& e50, int32_t type, UnitSystem units);
// e50 = e50in; when e50in is not positive, estimated = 1 and e50 by E50CLAY.
void E50DEF(double c, double e50in, double& e50, UnitSystem units, int32_t type,
            int32_t& estimated);
// k of sand from the friction angle (radians) and the unit weight (which
// tells submerged from above the water table). Other units store nothing.
void KSANDD(double phi, double gamma, double& k, UnitSystem units);
// Static and cyclic k: both the input; when the input is not positive,
// estimated = 1 and the defaults of the soil type.
void KDEFLT(double c, double phi, double gamma, double kin, double& kstat, double& kcyc,
            UnitSystem units, int32_t type, int32_t& estimated, int32_t& cyclic);
// Default k of a soil with cohesion and friction: ak = the cohesion term
// (istatc 1 static, 0 cyclic), then the friction term added.
void KCPHI(double gamma, double c, double phi, double& ak, UnitSystem units, int32_t istatc);
// k of stiff clay by the class of 1000 psf (250, 500, 1000, 2000 static;
// 100, 200, 400, 800 cyclic; pounds per cubic inch or kN per cubic metre).
// False, and k unchanged, with other units.
bool stiff_clay_k(double c, UnitSystem units, bool cyclic, double& k);

}  // namespace korva

// ---- group reduction factors ----
//
// p-multipliers of closely spaced piles from the plan positions of all
// piles, their head diameters and the sense of the lateral loading
// (`direction`: its sign; the callers pass +1.0 or -1.0). PMULTY fills
// PFAC and YFAC (loading along Y), PMULTZ fills PFACZ and YFACZ (loading
// along Z, 3D); both set the y-multipliers to 1.0 and YOFF = YHEAD for every
// row that stands for at least one pile. A 2D row stands for PNUM piles
// placed symmetrically across the plane at the row's spacing. The list of
// virtual piles is sized to the group. A row that stands for no pile (PNUM
// below 1) shadows nothing and gets the factors 1.0. Called serially.
// Only the sign of `direction` counts (+, - or 0). The p-multipliers of
// each axis and sense are formed once for a layout of the group and reused,
// bit for bit the same, while every value they depend on stays the same; any
// change of the layout forms them again.
namespace korva {
void PMULTY(double direction);
void PMULTZ(double direction);
// Drops the kept p-multipliers (for the start of a run; a changed layout
// drops them by itself).
void reset_group_factor_cache();
}  // namespace korva

namespace korva {
// The factors of the p-y curves (PFAC, YFAC) for the direction of the cap
// movement, from those along Y (PFACY, YFACY) and along Z (PFACZ, YFACZ),
// by the reduction-factor option: 1 and 3 compute the factors of both
// directions from the spacing first, 2 and 4 take them from the input; 3
// and 4 weight the directions by the defined movement GRFAC1/GRFAC2, 1 and
// 2 by the cap displacement U (option 1 also takes its senses from it).
// Where U's horizontal translation is rounding noise beside the movement
// its settlement and rotations give the piles (or zero), it tells no
// direction: the load P's horizontal force gives the senses and weights,
// and without one the factors have no sense (option 1: the mean of both
// senses) and both directions count alike; so does a pure torsion beyond
// iteration 20. Option 0 (and any other) changes nothing.
void REDFDIR(const CapVector& U, const CapVector& P, int32_t iteration, int32_t torsion_only);
// What the factors of the last REDFDIR stand on.
enum class FactorBasis : int32_t {
  displacement,  // the direction of the cap displacement
  load,          // the direction of the applied load (the cap does not translate)
  none,          // no direction: no sense, Y and Z alike
  defined,       // the defined movement (options 3 and 4)
};
// REDFDIR at U, with the question whether the translation is noise asked of
// the state `decide_at` (a difference step from it keeps its basis).
void group_factors_near(const CapVector& U, const CapVector& decide_at, const CapVector& P,
                        int32_t iteration, int32_t torsion_only);
// The factor of a p-y curve from its values along Y and along Z weighted by
// the direction cosines c and s: the root of the sum of the squares, or,
// where a square leaves the range of numbers (a factor above 1E154), the
// same length formed without squaring.
double combined_factor(double along_y, double along_z, double c, double s);
}  // namespace korva
