// The flexible pile cap: a plate on the piles, solved in place of the rigid
// cap when the flexible-cap option is set.
#pragma once

#include <cstdint>

#include "common/vectors.h"

namespace korva {

// The flexible-cap model of the current case or combination with its full
// load P at the cap origin (forces along X, Y, Z, moments about X, Y, Z):
// with the write-only option (2) the plate model of the case is written;
// with any other positive option it is written and solved, and the case
// gets its status line. A failure sets the run status.
void FLEXCAP(const CapVector& P, int32_t& status);

}  // namespace korva
