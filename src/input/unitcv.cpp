#include "input/input.h"

namespace korva {

// Placeholder: no input is read yet, so there is nothing to convert.
void UNITCV(int32_t& /*status*/) {}

}  // namespace korva
