// The input echo: prints the input tables and builds the model data.
#pragma once

#include <cstdint>

namespace korva {

// Prints every input table to the output echo file and builds the model
// tables; a non-zero status from a curve generation ends it at once.
void ECHOIN(int32_t& status);

// ---- blocks of the echo ----

// The pile table: copies the pile arrangement rows into PILTAB (angles in
// radians, batter, head offsets), sets the row NPILE+1 of the pile-cap
// passive-resistance element and its CAPELM cells, sets NPILE and PI, and
// prints "* TABLE D *". Sets no status.
void build_pile_table(int32_t& status);

// The section table: renews SECTAB and builds it from the pile properties
// and the cross sections (set NPSET+1 is the passive-resistance element's),
// and prints "* TABLE E *" and "* PILE SECTIONS *". The echo of the cross
// sections follows it: what the table does after its printing writes no
// line. Sets no status.
void build_section_table(int32_t& status);

// The values of cross section c at its top (end 1) or bottom (end 2) that
// the section table takes, in internal units.
struct CrossSectionValues {
  double diameter = 0.0, area = 0.0, perimeter = 0.0;
  double iz = 0.0, iy = 0.0, gj = 0.0, modulus = 0.0;
  double mz = 0.0, vz = 0.0;  // plastic moment and shear capacity, first axis
  double my = 0.0, vy = 0.0;  // the same, second axis
};
CrossSectionValues cross_section_values(int c, int end);

// A nonlinear cross section (concrete, prestressed, cased and steel piles,
// and a user-defined EI section) has its equivalent values derived from its
// shape, dimensions and materials, or for a user-defined EI section from its
// external diameter and moment-curvature sets (equivalent_section.cpp states
// the rules).
bool derives_equivalent_values(int c);
CrossSectionValues nonlinear_section_values(int c);
// Whether ms names a user moment-curvature set (section 17); the set's
// flexural rigidity at zero curvature (M / phi of the first point off the
// origin of its curve at zero axial load, linear between the two curves
// that bracket it; 0 without such a point) and its largest moment there.
bool user_set_defined(int32_t ms);
double user_set_rigidity(int32_t ms);
double user_set_capacity(int32_t ms);
// The modulus of concrete of strength fc (internal units).
double concrete_modulus(double fc);
// The nominal moment capacity of bending axis 1 (first) or 2 (second) of
// cross section c from its moment-curvature curves at zero axial load; 0
// without curves.
double section_moment_capacity(int c, int axis);

// The cross sections: every cross section with the lines of its kind, then
// the property tables of the elastic and of the nonlinear sections. Prints
// only; sets no status.
void echo_cross_sections(int32_t& status);

// The soil profile: builds SOILPRF from the soil layers and the ground line
// of the passive-resistance element (row NPILE+1), prints "* TABLE F *" with
// the estimated defaults of the values entered as zero, and the list of the
// requested p-y curves. A lookup beyond the profile while the defaults of
// side friction and tip resistance are formed sets the status (22 to 26) and
// ends the table at once.
void build_soil_profile(int32_t& status);

// The curve tables: "* TABLE G *" (user p-y curves), "* TABLE H *" (user
// axial curves and the load-settlement curves generated from the soil, with
// their plot output blocks) and, in 3D, "* TABLE I *" (the same for torque
// rotation); copies the user axial and torque curves into their working
// tables, generates AXCRV and TRCRV and points the piles without user curves
// at them. A status of a curve generation ends the table at once.
void echo_curve_tables(int32_t& status);

// The moment-curvature tables: renews MPHSEC and builds it from the user
// sets (when the nonlinear flexural rigidity is asked for, printing
// "* TABLE J *") and from the moment-curvature data of the nonlinear cross
// sections, numbered on as the section table numbers them (copying the
// moment-curvature text file after "  INTERNALLY GENERATED MOMENT
// CURVATURE" when a set was generated); then prints "* TABLE J1 *" (depth
// reduction factors) and "* TABLE J2 *" (the soil movement profile) when
// the input has them. Sets an allocation status when the tables cannot be
// created, and TOO_MANY when the sets do not fit in the table.
void build_moment_curvature_tables(int32_t& status);

// Table C: every load case with its loads and controls; completes empty
// lists of stiffness levels and pushover factors with their defaults.
void echo_load_cases(int32_t& status);

// The loading and control-parameter lines of a case or combination.
struct SolutionControls;
void echo_controls(const SolutionControls& controls);
// The output-level lines of a case, a combination or an envelope.
void echo_output_level(int32_t level, int32_t step);

// The envelope requests, every load combination, and the distributed-load
// and soil-movement sets.
void echo_combinations_and_sets(int32_t& status);

// The echo's header (title, analysis type, options, units system) and the
// pile cap options; sets the cap width of the analysis.
void echo_general_options(int32_t& status);

}  // namespace korva

namespace korva {

// The group reduction factors: by the reduction-factor option, computes
// them from the pile spacing for the direction of the first load case's
// equivalent load or of the defined movement, or takes them from the pile
// table, prints "* TABLE K *", and in 3D keeps the factors of each
// direction and combines them into those of the p-y curves. Sets no status.
void echo_group_factors(int32_t& status);

}  // namespace korva
