// The flexible pile cap: a plate on the piles, solved in place of the rigid
// cap when the flexible-cap option is set.
#pragma once

#include <cstdint>

#include "common/vectors.h"

namespace korva {

// The flexible-cap model of the current case or combination with its full
// load P at the cap origin (forces along X, Y, Z, moments about X, Y, Z):
// with the write-only option (2) the plate model of the case is written;
// with any other positive option the case's model is solved: the model of
// its input, written first, or the user's edit of it, or a model the user
// brought (plate_model_origin in plate/platemodel.h says which), and the
// case gets its status line. A failure sets the run status.
void FLEXCAP(const CapVector& P, int32_t& status);

}  // namespace korva
