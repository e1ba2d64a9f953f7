// The input echo: prints the input tables and builds the model data.
#pragma once

#include <cstdint>

namespace korva {

// Prints every input table to the output echo file and builds the model
// tables; a non-zero status from a curve generation ends it at once.
void ECHOIN(int32_t& status);

}  // namespace korva
