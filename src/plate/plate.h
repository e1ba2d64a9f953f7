// The flexible pile cap: a plate on the piles, solved in place of the rigid
// cap when the flexible-cap option is set.
#pragma once

#include <cstdint>

namespace korva {

// Runs the flexible-cap model of the case with the full load P at the cap
// origin (forces along X, Y, Z, moments about X, Y, Z). Nothing passes back
// to the rigid-cap solver.
void FLEXCAP(const double P[6]);

}  // namespace korva
