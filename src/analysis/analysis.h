// The loop over the load cases and the load combinations.
#pragma once

#include <cstdint>

namespace korva {

// Analyses every load case, then every combination; `ipyprt` is the p-y
// printing mode saved by the run driver, restored before the p-y curves are
// printed at the end.
void ANALYS(int32_t ipyprt, int32_t& status);

}  // namespace korva
