// p-y curves of one pile: the generation of the secant soil moduli at the
// nodes (PYGEN), the criteria it dispatches to by the soil type code of each
// layer, the depth factors of TABLE J1 (PYFDEP) and the equivalent depth of a
// layer below the first (EQDEPTH).
//
// Node arrays hold node n (1 the head .. INC+1 the tip of the pile's property
// set) at element n - 1, as the other node routines of soil.h. Per node:
//   YN    deflection: in the plane the signed deflection; in 3D the
//         resultant of the two lateral deflections, or, where YN2 is given,
//         the first lateral component;
//   YN2   the second lateral component of the deflection in 3D (given by
//         the lateral analysis where the soil moves; empty otherwise);
//   ESN   secant modulus out: p x PFAC / (y x YFAC) [x pfd / yfd];
//   SMN1, SMN2  the two components of the free-field soil movement;
//   ESMN  ESN times the soil-movement magnitude out (analysis calls of a case
//         with soil movement only);
//   PN    soil reaction out: p x PFAC [x pfd], negative where the node
//         deflects more than the soil moves.
// Where the soil moves, an analysis reads the curve at the pile's
// deflection relative to the soil, y - s (soil.h, relative_deflection): the
// signed difference in the plane, the difference of the lateral vectors in
// 3D; PN is negative where the node is ahead of the soil.
// Entries of nodes that no layer covers are left as the caller set them;
// nothing is written past the end of an array.
//
// Threads. The lateral solvers call PYGEN inside their parallel loops over
// the piles. A call writes only the caller's node arrays, its status and
// SoilWarnings, and the rows of its own pile in PYLAY (LAYRES, EQDLAY, GRNDX,
// PUCAP); the pile-cap element uses its own row (NPILE + 1). The running
// state of a criterion (the layer sum, the values of the node) is local to
// the call. The criteria read run constants only: PI is a constant of the
// code (they never store into MODCOM.PI), and the number of load cycles is
// CURCTL.CTL.load_cycles(), the count of the controls that the analysis loop
// takes from the case or combination before the loops, raised to at least 1
// (copy_case_controls, copy_combination_controls; its default is 1); no
// criterion changes it inside the loops. Warnings of the soil
// lookups go to the caller's SoilWarnings (soil.h), written after the loop in
// pile order. The whole-curve mode (common/pywhole.h) prints and stores from
// the driver's thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/runtables.h"
#include "soil/soil.h"

namespace korva {

// ---- the curves of one pile analysis, kept between its iterations ----

// Everything of a node's curve that does not depend on the deflection (the
// soil at the node, the criterion's constants, the depth factors) is the
// same at every iteration of one analysis of a pile. The first generation of
// an analysis keeps, node by node and in its order, the curve of every node
// it evaluates, the moduli it clears and the layer sums; the later ones of
// the same analysis evaluate the kept curves at the new deflections with the
// same operations in the same order, so that they give the same moduli and
// reactions bit for bit. A generation that raised a soil warning or a
// status, or that the store cannot hold, keeps nothing: the analysis then
// generates every curve anew at every iteration, as it writes the warnings
// of every iteration. One store per thread, cleared at the start of every
// analysis of a pile (`clear`) unless the caller holds it over several
// analyses of the same pile that differ only in the pile-head displacement;
// whole-curve printing never uses it.

// Bytes of the largest curve of a criterion at one node.
inline constexpr std::size_t PY_CURVE_BYTES = 256;

struct PyKeptNode;
// The modulus ES and the reaction PN of a kept curve at the node deflection
// YN, as a generation without soil movement gives them.
using PyKeptPoint = void (*)(const PyKeptNode& k, double YN, double& ES, double& PN);

// One step of a kept generation: the modulus of node `node` set to 0
// (pass 0), or the curve of the node in pass 1 (the pile-cap pass) or 2,
// with the node's multipliers and the rule that evaluates the curve.
struct PyKeptNode {
  int32_t node = 0;
  int32_t pass = 0;
  double pfd = 1.0, yfd = 1.0;
  double pfac = 1.0, yfac = 1.0;
  bool depth_factors = false;
  PyKeptPoint point = nullptr;
  alignas(std::max_align_t) unsigned char curve[PY_CURVE_BYTES];
};

struct PyCache {
  enum class State : int32_t { empty, filling, ready, off };
  // A node appears once per pass, and only node 1 in the pile-cap pass of a
  // layer; a modulus cleared above the ground line takes one more step.
  static constexpr int32_t STEPS = 2 * MXNODE + MXLAYS;

  State state = State::empty;
  bool held = false;  // kept over the analyses of one pile by their caller
  int32_t count = 0;
  // Per layer: whether its generation is kept, its steps [first, end) and
  // the layer sum it left (when it wrote one).
  bool kept[MXLAYS + 1] = {};
  int32_t first[MXLAYS + 1] = {}, end[MXLAYS + 1] = {};
  bool sum_written[MXLAYS + 1] = {};
  double layres[MXLAYS + 1] = {};
  PyKeptNode steps[STEPS];
  // The kept generation node by node, set with it where no point writes
  // more than its node's modulus and reaction (no pile-cap pass, no soil
  // movement): per node the last step that evaluates it (NONE: no layer
  // does, the caller's values stay) and whether its modulus is cleared
  // after that step (a later clearing, the ground-line step).
  static constexpr int32_t NONE = -1;
  bool by_node = false;
  int32_t nodes = 0;
  int32_t node_step[MXNODE] = {};
  bool node_cleared[MXNODE] = {};

  // Forgets the kept generation (a new analysis of a pile begins).
  void clear() { state = State::empty; }
};

// ---- generation for one pile ----

// One pile's p-y generation: the rows it reads and the node arrays it
// writes. The caller holds it for a whole analysis of the pile (on the
// thread that analyses the pile) and hands it to PYGEN at every iteration;
// PYGEN hands it on to the criterion of each layer. `cache`, where the
// caller has one, keeps the curves between the iterations of the analysis.
struct PyPile {
  int32_t IPSET = 0;   // property set of the diameter lookups
  int32_t IPILE = 0;   // row of the pile in NODTAB, PILTAB and PYLAY
  int32_t IPFROW = 0;  // row of PFAC and YFAC
  std::span<const double> YN;
  std::span<double> ESN;
  std::span<const double> SMN1, SMN2;
  std::span<double> ESMN, PN;
  SoilWarnings& warn;
  PyCache* cache = nullptr;
  std::span<const double> YN2 = {};  // second lateral component of the deflection (3D)

  // True when node i (1-based) has an entry in every array.
  bool holds(int32_t i) const {
    const std::size_t n = std::size_t(i);
    return i >= 1 && n <= YN.size() && n <= ESN.size() && n <= SMN1.size() && n <= SMN2.size() &&
           n <= ESMN.size() && n <= PN.size() && (YN2.empty() || n <= YN2.size());
  }
  // The deflection of node e + 1 relative to the soil: in 3D of the two
  // components where YN2 is given, else of YN and the first movement.
  RelativeDeflection relative(std::size_t e) const {
    if (YN2.empty()) return relative_deflection(YN[e], SMN1[e]);
    return relative_deflection(YN[e], YN2[e], SMN1[e], SMN2[e]);
  }
};

// Evaluates the p-y curve of every node of the pile that lies in a soil
// layer and below the ground line, layer by layer in order, with the
// multipliers of row IPFROW and the diameters of property set IPSET. A soil
// lookup beyond its curve sets ISTAT (its warning in `warn`); the remaining
// layers then do nothing and the ground-line step is skipped. Otherwise the
// moduli of nodes above the ground line are set to 0 (a node exactly at it
// keeps the caller's value) and GRNDX(IPILE) becomes the distance of the
// ground line below node 1.
void PYGEN(PyPile& pile, int32_t& ISTAT);

// The criterion of a soil type code, as PYGEN dispatches it (every code
// outside 1..14 is soft clay), and the text that names it in the printed
// curves (code 5 names its two parts in one text).
const char* py_criterion_text(int32_t code);

// True where the curve that node n of pile IPILE takes (that of the last
// layer in order that holds the node, as PYGEN leaves it) rises from zero
// deflection with no finite slope: the soft clay criteria without an
// initial modulus (codes 1 and 13, and every code that PYGEN takes as soft
// clay) and stiff clay without free water (code 3), whose modulus below the
// smallest deflection evaluated is the secant there, a value with no
// physical meaning. `code` receives the layer's soil type code.
bool py_unbounded_initial_slope(int32_t IPILE, int32_t n, int32_t& code);

// ---- the criteria: the nodes of the pile in soil layer L ----

using PyCriterion = void (*)(PyPile& pile, int32_t L, int32_t& ISTAT);

// Soft clay (J = 0.5), soft clay with J of the profile, and the latter capped
// by the initial straight line k z y.
void PYSCLAY(PyPile& pile, int32_t L, int32_t& ISTAT);
void PYSCLJ(PyPile& pile, int32_t L, int32_t& ISTAT);
void PYSCLK(PyPile& pile, int32_t L, int32_t& ISTAT);

// ---- depth factors of TABLE J1 ----

// IRF = IRFSET(IPILE); PFD, YFD = the p- and y-factors of that set at depth
// coordinate X: 1.0 without a set and outside the set's depths, a point's
// own factors at its depth, linear between points. The caller decides
// whether depth factors are on (IDEPRF).
void PYFDEP(int32_t IPILE, int32_t& IRF, double X, double& PFD, double& YFD);

// ---- whole curves beyond the range of numbers ----

// A point of a whole p-y curve (printed or stored for the export) that is no
// finite number once its multipliers are applied: the pile, the node's depth
// coordinate X, the point k, its deflection y and resistance p before the
// multipliers, and the multipliers of the node (the depth factors only when
// `depth_factors`).
struct WholeCurvePoint {
  int32_t pile = 0;
  double X = 0.0;
  int k = 0;
  double y = 0.0, p = 0.0;
  double pfac = 1.0, yfac = 1.0, pfd = 1.0, yfd = 1.0;
  bool depth_factors = false;
};

// Refuses the run (status 42, as a value that is no finite number in
// internal units) on such a point: the message names the value that takes
// the point out of range (the p- or y-multiplier of the pile row, or the
// depth factor of its set) with where the input gives it, or the soil and
// pile values when the point is out of range without its multipliers.
void refuse_whole_curve_point(const WholeCurvePoint& w, int32_t& ISTAT);

// ---- equivalent depth of a layer below the first ----

// The soil of the node where layer L starts, as the criterion of the layer
// has it; each criterion fills what its code uses.
struct EqDepthSoil {
  double D = 0.0;    // diameter
  double CU = 0.0;   // undrained shear strength (clays, silt)
  double CA = 0.0;   // average undrained shear strength (stiff clays)
  double GAM = 0.0;  // effective unit weight
  double PHI = 0.0;  // friction angle, radians
  double ALF = 0.0;  // PHI / 2
  double BET = 0.0;  // pi / 4 + PHI / 2
  double AK0 = 0.0;  // 0.4
  double AKA = 0.0;  // tan^2(pi / 4 - PHI / 2)
  double TB2 = 0.0;  // tan^2 BET
  double ZN = 0.0;   // depth of the node below the ground line
  double AJ = 0.0;   // the J factor (codes 13 and 14)
  double XBT[10] = {};  // depth ratios of the coefficient tables (codes 4 and 7)
};

// Stores EQDLAY(IPILE, L): the depth at which the soil of layer L alone would
// have given the pile the resistance LAYRES(IPILE, 1..L-1) of the layers
// above (0 when they gave none).
void EQDEPTH(int32_t IPILE, int32_t L, int32_t IPSET, const EqDepthSoil& soil);

// Elastic subgrade (p = D ES y up to D ST) and vuggy limestone.
void PYELAS(PyPile& pile, int32_t L, int32_t& ISTAT);
void PYVUGGY(PyPile& pile, int32_t L, int32_t& ISTAT);

// Stiff clay with free water, without free water, and the latter capped by
// the initial straight line k z y.
void PYSTFW(PyPile& pile, int32_t L, int32_t& ISTAT);
void PYSTFC(PyPile& pile, int32_t L, int32_t& ISTAT);
void PYSTFK(PyPile& pile, int32_t L, int32_t& ISTAT);
// Sand (wedge and flow-around resistance with the A and B coefficients) and
// API sand (status 30 for a zero friction angle below the layer's first node).
void PYSAND(PyPile& pile, int32_t L, int32_t& ISTAT);
void PYAPIS(PyPile& pile, int32_t L, int32_t& ISTAT);
// Silt (status 28 for a zero friction angle below the layer's first node, 29
// for a vanishing sine of the friction angle at any node).
void PYSILT(PyPile& pile, int32_t L, int32_t& ISTAT);

// Weak rock; a rock without compressive strength sets status 21.
void PYROCK(PyPile& pile, int32_t L, int32_t& ISTAT);

// Liquefied sand.
void PYLIQS(PyPile& pile, int32_t L, int32_t& ISTAT);

// ---- user-defined p-y curves ----

// The moduli of pile pile.IPILE from its user curve set |IPYSET(IPILE)|,
// for the solvers in place of PYGEN: every array of `pile` holds node n at
// element n - 1, as for PYGEN (the solvers hand their deflections and
// moduli from their node slot 4 on). CAPDEF is the resultant lateral
// displacement of the pile cap (the deflection of the pile-cap pass).
// Curves that end above a node leave their message in pile.warn (written by
// the caller after the loop over the piles) and set the pile error word
// IPILER to 5; the later nodes keep the caller's values.
// Where the soil moves, the curves are read at the deflection relative to
// the soil as PYGEN reads them; YN2 then holds the second lateral component
// of the deflection in 3D, YN the first (empty in the plane and without
// movement). The call reads neither pile.IPSET, pile.IPFROW nor pile.cache:
// the pile's own rows give its set and multipliers, and its curves are read
// anew at every call.
void PYUSRP(PyPile& pile, double CAPDEF, int32_t& IPILER);
// The same curves for the nodes of soil layer L (every array holds node n at
// element n), and its form as a criterion of PYGEN (soil type code 5).
void PYUSER(PyPile& pile, int32_t L, int32_t& IPILER);
void user_curves_criterion(PyPile& pile, int32_t L, int32_t& ISTAT);

}  // namespace korva
