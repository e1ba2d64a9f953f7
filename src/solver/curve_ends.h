// The ends of the piles' axial and torsional curves as the iteration of the
// rigid cap meets them.
//
// Beyond the end of its axial curve (the load-settlement curve) or of its
// torque-rotation curve a pile resists with nothing when control item 19 is
// 0: its force there no longer depends on how far it moved, so any movement
// past the end "balances" a load that the pile does not carry. A Newton
// correction of the cap that would carry a pile from inside such a curve to
// beyond its end is therefore cut back, so that the pile lands just inside
// that end, a ten-thousandth of the curve's span short of it (past the
// difference steps of the cap's stiffness, which there still sees the
// curve). From there the pile goes on past the end only when the next
// correction, formed with the pile standing at its end, still carries it
// on: the load drives it there, the Newton step did not throw it.
//
// Cap vectors have n components: 6 in three dimensions (translations along
// X, Y, Z, rotations about X, Y, Z), 3 in two (X, Y, rotation about Z).
#pragma once

#include <cstdint>
#include <vector>

#include "pile/curves.h"

namespace korva {

// Cuts the Newton correction dU of the cap at displacement U back, in place,
// so that no pile passes from inside its axial or torsional curve beyond an
// end where the curve drops to zero (control item 19 = 0; nothing is cut
// when item 19 is 1 or the linear springs of the equivalent stiffnesses
// act): the whole correction is shortened so that such a pile lands just
// inside the end. A pile standing at an end (within two of those
// ten-thousandths of it) goes past it only where the out-of-balance load Q
// (in the sense of the applied load) pushes it on, where a larger force of
// the pile in that sense would reduce Q, the moments measured against the
// group's size; elsewhere the correction is changed as little as it can be
// (a rotation counted as the movement it gives at that size) so that the
// pile stays at the end, and the rest of it goes on. A pile already beyond
// an end moves freely. True when the correction was changed.
bool cut_back_at_curve_ends(const double* U, double* dU, const double* Q, int32_t n);

// The piles that stand beyond an end of their axial or torsional curve at
// the cap displacement U, in pile order, the axial curve before the torque
// curve of a pile; those the single-pile responses warn of, less those past
// an end by no more than a ten-thousandth of the curve's span (rounding at
// the end). The torque curve of a head pinned in either direction carries no
// torque and is not listed.
std::vector<PileBeyondCurve> piles_beyond_curve_ends(const double* U, int32_t n);

}  // namespace korva
