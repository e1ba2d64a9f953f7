// The level parts of the piles' axial and torsional curves as the iteration
// of the rigid cap meets them.
//
// Where a pile's axial curve (the load-settlement curve) or its
// torque-rotation curve is level, the pile's force no longer depends on how
// far it moved: its stiffness there is zero, and any movement on the level
// part "balances" a load whatever the movement. Beyond an end a curve is
// level at nothing when control item 19 is 0, so that a movement past the
// end balances a load the pile does not carry; at its end value when item
// 19 is 1; and a stretch between two points of equal value is level too. A
// Newton correction of the cap that would carry a pile from a rising part
// of such a curve onto a level part is therefore cut back, so that the pile
// lands just short of it: before an end where the curve drops to nothing a
// ten-thousandth of the curve's span short of it (past the difference steps
// of the cap's stiffness, which there still sees the curve), before a level
// part that goes on from the value reached at its start, the least movement
// that carries that value. From there the pile goes on only when the
// out-of-balance load, with the pile standing there, still pushes it on:
// the load drives it there, the Newton step did not throw it. A group
// loaded below what its piles carry is so kept on the rising parts of their
// curves, where its stiffness holds, and one loaded beyond it passes onto
// the level parts, where no stiffness is left to carry more.
//
// A level stretch beyond which the curve rises again (its force grows on,
// away from the origin) is no end of what the pile carries. A pile that the
// out-of-balance load pushes on goes into it, and where the other piles (or
// the piles' bending) hold the cap, a state on the stretch balances the
// load or the iteration carries the pile on beyond it. Where nothing else
// holds the cap along the load, its matrix is singular on the stretch: the
// piles that the load pushes on are then carried across the stretch whole,
// to just past its far end, where the curve rises again and the cap's
// stiffness holds, and the iteration goes on from there. A load below what
// the piles carry on the rising part beyond is so met there.
//
// Both solvers meet the ends where a curve drops to nothing and the
// stretches a pile is carried across. Every other level part (a stretch
// that the curve does not rise from again, an end whose value is kept, item
// 19 = 1) only the plane solver meets: the three-dimensional one's guard of
// the increments stands the last proper matrix in for one that such a part
// made singular. The plane solver ends a step whose matrix is singular all
// the same, unless its state already balances the load or piles are carried
// across stretches (solver/solve2d.cpp).
//
// Cap vectors have n components: 6 in three dimensions (translations along
// X, Y, Z, rotations about X, Y, Z), 3 in two (X, Y, rotation about Z).
#pragma once

#include <cstdint>
#include <vector>

#include "common/vectors.h"
#include "pile/curves.h"

namespace korva {

// Cuts the Newton correction dU of the cap at displacement U back, in place,
// so that no pile passes from a rising part of its axial or torsional curve
// onto a level part (in three dimensions, n = 6, only past an end where the
// curve drops to nothing or onto a stretch that the curve rises from again;
// nothing is cut while the linear springs of the equivalent stiffnesses
// act): the whole correction is shortened so that such a pile
// lands at the start of the level part (on an end beyond which the curve
// drops to nothing, the end itself, where it carries the end's force). A
// pile standing at its start (within twice a ten-thousandth of the curve's
// span of it, or past an end within the band where it stands on it) goes
// into it only where the out-of-balance load Q (in the sense of the applied
// load), measured with the pile carrying the level part's force, pushes it
// on, where a larger force of the pile in that sense would reduce Q, the
// moments measured against the group's size, and never where the state
// balances the load as it stands (`balanced`); elsewhere the correction is changed as
// little as it can be (a rotation counted as the movement it gives at that
// size) so that the pile stays there, and the rest of it goes on. A pile
// already on a level part moves freely. True when the correction was
// changed. `held_where_force_kept`, where given, is set when the plane
// solver held rows, each brought to the start of a level part whose force
// goes on beyond it (a stretch, or an end whose value is kept): moving on
// along it would change no row's force.
bool cut_back_at_curve_ends(const double* U, double* dU, const double* Q, int32_t n, bool balanced,
                            bool* held_where_force_kept = nullptr);

// Where the cap's matrix is singular at U (no stiffness left along the load)
// and the out-of-balance load Q pushes piles that stand on a level stretch
// of their axial or torsional curve (or at its start) on across it, away
// from the origin, to where the curve rises again: sets dU to the least
// change of U (rotations counted as the movement they give at the group's
// size) that lands each of them a ten-thousandth of its curve's span past
// the stretch's far end, and returns true; false, with dU untouched, where
// no pile is so pushed.
bool carry_across_level_stretches(const double* U, double* dU, const double* Q, int32_t n);

// The piles that stand beyond an end of their axial or torsional curve at
// the cap displacement U, in pile order, the axial curve before the torque
// curve of a pile; those the single-pile responses warn of, less those past
// an end by no more than a ten-thousandth of the curve's span (rounding at
// the end). The torque curve of a head pinned in either direction carries no
// torque and is not listed.
std::vector<PileBeyondCurve> piles_beyond_curve_ends(const double* U, int32_t n);

// The same where each pile's head moves on its own (the flexible cap):
// heads[p - 1] is the displacement of pile p's head in structure axes.
std::vector<PileBeyondCurve> piles_beyond_curve_ends_at_heads(const std::vector<CapVector>& heads);

// Whether every pile has given out along its axis at the cap displacement
// U: each stands beyond an end of its axial curve (bearing or pull-out,
// past it by more than a ten-thousandth of the curve's span) or on it, and
// one at least beyond, whatever control item 19 keeps there; in two
// dimensions a pile is a row. What such a state still carries, the piles
// carry in bending however far the cap goes, and a state where some piles
// stop on their ends while the others go on is one of many (a symmetric
// group turns to reach it). False without piles, where every pile stands
// on its end (the load is carried there), and on the linear springs of the
// equivalent stiffnesses.
bool every_pile_beyond_axial_curve(const double* U, int32_t n);

// A level part of a pile's axial curve (or torque curve) on which the pile
// stands: points `first` to `last` (from 1) of equal value, from abscissa
// `from` to `to`, and the pile's movement (or twist) on it.
struct LevelPart {
  int32_t pile = 0;
  bool torsion = false;
  int32_t first = 0, last = 0;
  double from = 0.0, to = 0.0;
  double value = 0.0;
  double movement = 0.0;
};

// The piles whose movement along (or twist about) their axis at the cap
// displacement U changes with cap component i (0 .. n - 1) and stands on a
// level part of its curve, in pile order: there the pile's force does not
// change with the cap's movement, and gives the cap no stiffness along the
// component. A curve without force about its origin (a slack) is such a
// part at the start of a case.
std::vector<LevelPart> piles_on_level_parts(const double* U, int32_t n, int32_t i);

// Whether the group reaches the state U: not where every pile stands
// beyond an end of its axial curve (every_pile_beyond_axial_curve), unless
// a state with the same pile forces and a pile on its curve carries the
// same load. That state exists where the curves keep their end values
// beyond their ends (control item 19 = 1) and the piles are parallel: the
// cap then moves along their axes, changing no other movement of any head
// and no pile's force, until the pile nearest its end stands on it. `shift`
// receives that movement of the cap (n components; zero where U is reached
// as it stands, or not at all).
bool group_reaches(const double* U, double* shift, int32_t n);

// The same where each pile's head moves on its own (the flexible cap):
// heads[p - 1] is the displacement of pile p's head in structure axes. The
// plate is not moved: it reaches the state where a pile already stands on
// its end with item 19 = 1 and the piles parallel.
bool group_reaches_at_heads(const std::vector<CapVector>& heads);

}  // namespace korva
