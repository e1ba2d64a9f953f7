// The timing lines of the runtime file.
#pragma once

#include <cstdint>

namespace korva {

// The two end-of-run timing lines (execution time, threads) on the runtime file.
void EXTIME();
// The timing block of one load case or combination on the runtime file.
void TIMREP(int32_t kind);

}  // namespace korva
