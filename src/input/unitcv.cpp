#include "input/input.h"

namespace korva {

// Placeholder: no input is read yet, so there is nothing to convert.
void UNITCV(int32_t& /*status*/) {}

// Placeholders: the unit labels and column headings are not built yet.
void UNITLBL(int32_t /*mode*/, int32_t /*kips*/) {}
void COLLBL(int32_t /*antyp*/) {}

}  // namespace korva
