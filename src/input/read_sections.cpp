#include "input/sections.h"

namespace korva {

// Placeholder: sections 5 to 22 are not read yet.
void read_sections_5_to_22(int32_t& /*status*/) {}

}  // namespace korva
