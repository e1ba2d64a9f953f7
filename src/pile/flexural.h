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

// The secant EI and the yield flag of the elastic-perfectly-plastic
// moment-curvature set ms at curvature phi, from its yield pair at zero
// axial load. EI is left as it was where the quotient has a zero divisor.
void EIEPP(int32_t ms, double phi, double& EI, int32_t& yielded);

}  // namespace korva
