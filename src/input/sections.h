// The readers of the sections of the input data file, called by READIN in
// file order. Each reads its section's header (when the section is present)
// and records, and returns with the status set on the first failure.
#pragma once

#include <cstdint>

namespace korva {

// Sections 1 to 4: control, pile cap, load cases, load combinations.
void read_control_section(int32_t& status);
void read_pile_cap_section(int32_t& status);
void read_load_cases(int32_t& status);
void read_load_combinations(int32_t& status);

// Sections 5 to 22, in file order with their conditions of presence, then the
// checks of every reference between the tables once the whole file is read.
void read_sections_5_to_22(int32_t& status);

}  // namespace korva
