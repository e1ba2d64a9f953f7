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

// The readers of sections 5 to 22, each for a section that is present.
// Load sets, piles and soil (read_piles.cpp): sections 5, 6, 7, 8 and 10.
void read_distributed_load_sets(int32_t& status);
void read_soil_movement_sets(int32_t& status);
void read_pile_arrangement(int32_t& status);
void read_pile_properties(int32_t& status);
void read_soil_layers(int32_t& status);
// Cross sections and their curves (read_cross_sections.cpp): sections 9, 17,
// and 18 (family 1) and 19 (family 2).
void read_cross_sections(int32_t& status);
void read_moment_curvature_sets(int32_t& status);
void read_section_curve_sets(int family, int32_t& status);
// Curve tables and lists (read_curves.cpp): sections 11 to 16 and 20 to 22.
void read_py_print_requests(int32_t& status);
void read_user_py_curves(int32_t& status);
void read_generated_axial_piles(int32_t& status);
void read_generated_torque_piles(int32_t& status);
void read_user_axial_curves(int32_t& status);
void read_user_torque_curves(int32_t& status);
void read_depth_factors(int32_t& status);
void read_soil_movement_profile(int32_t& status);
void read_curve_export_selection(int32_t& status);

}  // namespace korva
