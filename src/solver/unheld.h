// Cap movements that nothing holds, alike for the three-dimensional cap (six
// components) and the two-dimensional one (vertical and horizontal
// translation, rotation about Z): such a movement is held still where no
// load drives it, and a load on it beyond the cap's tolerance is refused.
#pragma once

#include <array>
#include <cstdint>

namespace korva {

struct SolveState;

// The cap components (the first `n`, 6 or 3) that some pile, or the embedded
// cap's passive resistance, can hold, decided from the piles' head
// connections and their geometry alone: a component is holdable when a unit
// movement of it (a rotation taken as the movement it gives at length L)
// moves some pile's head along a direction the pile resists (its axis, its
// two lateral directions, its twist where neither head direction is pinned,
// a bending rotation whose head is fixed or on a spring) by more than a
// millionth. Rounding of the pile's direction cosines never makes a movement
// holdable.
std::array<bool, 6> holdable_components(int32_t n, double L);

// The movements of the cap that nothing holds beyond the components outside
// `holdable` (those of holdable_components): with g the movement of a pile
// head along a direction the pile resists, for unit movements of the
// holdable components (weighted as there), they are the null space of the
// sum of g g^T over the piles and their resisted directions, a component
// the embedded cap's passive resistance may hold excluded. They are written
// as the first columns of V (n components each, weighted: a rotation times
// L, unit length, orthogonal), and their count is returned. A single
// pinned-head pile off the origin leaves free the rotations about every
// line through its head; pinned heads in a row, the rotation about the row's
// line.
int32_t free_cap_movements(int32_t n, double L, const std::array<bool, 6>& holdable, double V[36]);

// The components of the n x n Newton matrix K (by columns) whose row and
// column are rounding beside its largest term, each term divided by the
// length L once per rotation it joins.
std::array<bool, 6> unheld_components(const double* K, int32_t n, double L);
// The components of K (at the cap origin) that show no stiffness either at
// the origin (rotations over the length L of rotation_length) or at the
// group's centre (group_frame, rotations over the group's size): about the
// origin the rotations of a group drawn far from it take stiffness from
// their offset, beside which a rotation the piles hold about the group's
// own axes looks like rounding; about the centre of a group that cannot
// turn about its own head (a single pinned pile) the turning shows none,
// though a turning about the origin moves the head (the movements off the
// axes then say what nothing holds, free_cap_movements).
std::array<bool, 6> unheld_at_group(const double* K, int32_t n, double L);

// Holds the cap movements of s (s.ncap components) that nothing holds: a
// movement is held once it is holdable and some iteration's matrix shows it
// stiffness; every other one gets a plain diagonal term of the sign `sense`
// (-1 where the Newton matrix is the derivative of the force on the cap, +1
// where it is the stiffness) and no out-of-balance force, so that the
// increment leaves it at zero. A load on such a movement cannot be carried
// and stays out of balance: within what the balance test of the cap
// accepts under the case's whole load (balance_allowance) it is left so;
// beyond that the status becomes 56 with the component, its value, that
// allowance and what would hold it, and the result is false.
bool hold_unheld_components(SolveState& s, double sense, int32_t& status);

}  // namespace korva
