// The steps of the laterally loaded pile that the analyses in three
// dimensions (LLP) and in two (LLP2D) share: the start of a call, the soil
// moduli of the generated curves, the iterations, the head rows and the
// results of a solved direction. A plane pile is bent in direction 1 alone;
// direction 2 and its soil movement stay 0. Used by pile/llp.cpp and
// pile/llp2d.cpp only.
#pragma once
#include <algorithm>
#include <cstdint>
#include <span>

#include "common/runtables.h"
#include "pile/llp.h"
#include "soil/soil.h"

namespace korva {

// The smallest magnitude that the ratios, capacities and equivalent
// stiffnesses count as non-zero (a single-precision constant).
inline constexpr double LLP_TINY = double(1.0e-14f);

inline std::span<double, MXNODE> all(SlotValues& a) { return std::span<double, MXNODE>(a); }
inline std::span<const double, MXNODE> all(const SlotValues& a) {
  return std::span<const double, MXNODE>(a);
}

// Zeroes slots 1 .. last of an array.
template <class A>
void clear_slots(A& a, int32_t last) {
  std::fill(a.begin(), a.begin() + last, typename A::value_type{});
}

// What the steps of one call share about the pile.
struct LlpPile {
  int32_t p;          // pile-table row
  int32_t s;          // its property set
  int32_t inc;        // number of increments (slots 4 .. inc + 4 hold the pile)
  bool user_curves;   // moduli from the user p-y set of the pile
  bool nonlinear_ei;  // rigidities from the moment-curvature data
  bool plane;         // a pile of a two-dimensional analysis
};

// The pile p of a call in three dimensions or in the plane; inc is 0 when
// the pile has no increments or more than a table holds.
LlpPile llp_pile(int32_t p, bool plane);

// The start of a call: copies of the axial response AXU, AXN, cleared
// working arrays, the free-field soil movement on the nodes (the TABLE J2
// profile, replaced by the case's own movement of the pile), the
// distributed load, the axial force of the slots (from the axial response,
// or P) and the rigidities of zero curvature. True when the pile has soil
// movement. The soil moduli are the caller's.
bool llp_set_up(const LlpPile& pile, const double* AXU, const double* AXN, double P,
                LlpWorkspace& ws);

// The moduli of the generated p-y curves (or of the linear springs) for the
// node deflections ws.yres (node i at element i - 1), into the slots of
// ws.k; with `components` ws.yres and ws.yres2 hold the two lateral
// components of the deflection of a pile in 3D where the soil moves. False
// when a soil lookup failed (`status` set).
bool llp_node_moduli(const LlpPile& pile, LlpWorkspace& ws, int32_t& status, SoilWarnings& warn,
                     bool components = false);

// A lateral deflection at most this share of the largest movement of the
// pile head is rounding of the cap's solution, not a movement of the pile
// (a pile that the cap presses straight down moves sideways only by
// rounding).
inline constexpr double ROUNDING_SHARE = 1.0e-9;

// The largest lateral deflection that is rounding for a pile head that
// moves by `head` (its translations in pile axes): ROUNDING_SHARE of the
// largest, and never below LLP_TINY.
double llp_rounding_limit(std::span<const double> head);

// The moduli of the pile's curves at zero deflection, by slot into k0 (the
// modulus that the p-y step takes below its smallest deflection; a node
// that no curve reaches keeps its modulus of ws.k). Uses the p-y arrays of
// ws as scratch; the moduli ws.k stay.
void llp_zero_deflection_moduli(const LlpPile& pile, LlpWorkspace& ws, SlotValues& k0);

// Notes on pile p's rows of EQSTIF.EQUNB, EQUNBC and EQUNBN that the node
// of slot j, which does not move sideways, takes the modulus k0 at zero
// deflection of a curve with no finite slope there (the first such node of
// the pile, from the head, names the criterion); `head_still`: the pile's
// head does not move sideways either. The clearing starts the pile's pass.
void llp_note_unbounded_modulus(int32_t p, int32_t j, double k0, bool head_still);
void llp_clear_unbounded_moduli(int32_t p);

// Head rows of one direction from its head condition d.head: slot 4 holds
// the prescribed deflection yh, slot 3 the condition by the connection code:
// 1 zero curvature, 2 the slope (y(5) - y(3)) / 2h = -th, otherwise the
// moment of a rotational spring r against that slope. The spring row takes
// the head rigidity d.EI of slot 4 as it stands, so the iterations renew it
// whenever the rigidities change: the head moment EI(4) times the head
// curvature is then r times the rotation across the spring, cracked or not.
void head_rows(LlpDirection& d, double h);

enum class Closure { closed, open, failed };

// The iterations with the moduli and rigidities of the last deflections,
// until the deflections of two successive solutions agree (within
// MAXITP solutions), or a soil lookup fails. A call that does not close
// records its no-closure warning and sets IPILER to 1.
Closure llp_iterate(const LlpPile& pile, double P, bool movement, LlpWorkspace& ws,
                    int32_t& status, int32_t& IPILER, LlpWarning& noclose, SoilWarnings& warn);

// Slopes, moments, shears and soil reactions of a solved direction, and its
// head shear (the trapezoidal resultant of the soil reactions less the
// applied loads).
double direction_results(LlpDirection& d, const SlotValues& k, const SlotValues& Q, int32_t n,
                         double h);

// The soil reactions of a solved direction in moving soil, slots 4 .. n: the
// spring of the last solution acting on the deflection relative to the
// soil, k (y - s). They are the reactions the solution balances: with the
// distributed load they integrate to the head shear and moment.
void moving_soil_reactions(LlpDirection& d, const SlotValues& k, int32_t n);

}  // namespace korva
