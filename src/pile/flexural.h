// Nonlinear flexural rigidity: the secant EI of every node of a pile from
// the curvature of its deflected shape, by the section's moment-curvature
// set (curves at several axial-load levels), by an elastic-perfectly-plastic
// moment-curvature set, or by the section's own elastic-perfectly-plastic
// flag with its yield moment and yield curvature; and the yield flag of
// every node.
//
// Node arrays hold node slot j (1 .. MXNODE) at element j - 1; the nodes of
// a pile are the slots 4 .. INC + 4 (head to tip), slots 3 and INC + 5 the
// fictitious nodes next to them.
//
// Threads. Called inside the parallel loops over the piles: reads the model
// tables (section table, node table, MPHSEC) and writes only the caller's
// arrays.
#pragma once

#include <cstdint>
#include <span>

#include "common/runtables.h"

namespace korva {

// Pile p, bending axis 0 (the first, about Z; the only one in two
// dimensions) or 1 (the second, about Y), axial force P. EI holds the
// caller's current values and receives the new ones; y is the deflection of
// the bending direction; yielded receives 1 or 0 where a rule sets it (a
// node governed by a moment-curvature curve keeps its flag). A node whose
// rule has no finite value (a zero yield curvature at zero curvature, a
// curve without points) keeps its EI.
void EIPILE(int32_t p, int32_t axis, double P, std::span<double, MXNODE> EI,
            std::span<const double, MXNODE> y, std::span<int32_t, MXNODE> yielded);

// Both bending axes of a pile in three dimensions: EI1, y1, yielded1 about
// Z (axis 0), EI2, y2, yielded2 about Y (axis 1), as EIPILE gives them for
// each axis, except at a node whose section is the same about both axes: a
// section of one moment-curvature curve set for both (sets of the same
// curves), or the section's own elastic-perfectly-plastic rule with the same
// yield moment and yield curvature about both. Such a section bends alike in
// every direction, so both axes take their rigidity and yield flag from the
// resultant curvature, the root of the sum of the squares of the two, and
// its answer turns with the load. With non-symmetric sections (control item
// 10 = 1) the curvature keeps its sign and every section keeps its axes.
void EIPILE_BIAXIAL(int32_t p, double P, std::span<double, MXNODE> EI1,
                    std::span<const double, MXNODE> y1, std::span<int32_t, MXNODE> yielded1,
                    std::span<double, MXNODE> EI2, std::span<const double, MXNODE> y2,
                    std::span<int32_t, MXNODE> yielded2);

// The secant EI and the yield flag of the elastic-perfectly-plastic
// moment-curvature set ms at curvature phi under the axial force P. Each
// curve is elastic up to its yield pair and keeps the yield moment beyond
// it, read as the same curve written out with a point on its plateau is
// read (EIPILE), and EI is linear in the axial force between the two curves
// that bracket P (the first curve below the lowest load, the last above the
// highest); the node has yielded once phi reaches the yield curvature at P,
// linear between the curves alike. EI is left as it was where a curve has
// no finite value (a zero yield curvature at zero curvature); a set without
// curves leaves the node as it stands.
void EIEPP(int32_t ms, double P, double phi, double& EI, int32_t& yielded);

}  // namespace korva
