// The input data file reader and the unit conversion.
#pragma once

#include <cstdint>

namespace korva {

// Writes the report header, then reads the whole input data file into the
// input tables (status 0 when it has read the whole file).
void READIN(int32_t& status);

// Converts the input to internal units, once, right after reading.
void UNITCV(int32_t& status);

}  // namespace korva
