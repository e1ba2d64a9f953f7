// Run status codes. The run status is one integer cell passed by reference
// down the call chain: a routine that fails stores its code and returns, and
// every caller tests it after each call. The end-of-run report turns the
// code into its message (the one table of messages is in the engine).
#pragma once

#include <cstdint>

namespace korva::status {

inline constexpr int32_t OK = 0;
inline constexpr int32_t NODE_BELOW_PROFILE = 3;  // a pile node lies below the deepest layer
inline constexpr int32_t STOPPED = 4;  // the user asked for a stop
// The line that ends the reports of a stopped run (as a list-directed
// record: a blank before it).
inline constexpr const char* STOP_MESSAGE = "     *** ANALYSIS STOPPED BY USER ***";
inline constexpr int32_t NODE_BELOW_PROFILE_2D = 13;  // the same, a pile of the 2D model
inline constexpr int32_t ZERO_DETERMINANT = 14;  // the determinant of the stiffness matrix is zero

// Codes of the soil and curve rules: a value they need is zero, or a depth
// lies beyond the input curve of the soil profile.
inline constexpr int32_t WEAK_ROCK_STRENGTH = 21;    // weak rock without cohesive strength
inline constexpr int32_t BEYOND_UNIT_WEIGHT = 22;    // depth beyond the unit-weight curve
inline constexpr int32_t BEYOND_COHESION = 23;       // depth beyond the cohesion curve
inline constexpr int32_t BEYOND_FRICTION = 24;       // depth beyond the friction-angle curve
inline constexpr int32_t BEYOND_SKIN_FRICTION = 25;  // depth beyond the side-friction curve
inline constexpr int32_t BEYOND_TIP_RESISTANCE = 26; // depth beyond the tip-resistance curve
inline constexpr int32_t BEYOND_STRENGTH_PHI = 27;   // depth beyond the friction angle of the strength
inline constexpr int32_t SILT_ZERO_PHI = 28;         // silt whose friction angle is zero
inline constexpr int32_t SILT_SLOPE_ANGLE = 29;      // silt whose slope angle exceeds its friction angle
inline constexpr int32_t SAND_ZERO_PHI = 30;         // sand whose friction angle is zero
inline constexpr int32_t SAND_SLOPE_ANGLE = 31;      // sand whose slope angle exceeds its friction angle
inline constexpr int32_t TIP_E50 = 32;               // load-settlement curve: e50 at the tip is zero
inline constexpr int32_t TIP_COHESION = 33;          // load-settlement curve: cohesion at the tip is zero
inline constexpr int32_t TORQUE_TIP_E50 = 34;        // torque curve: e50 at the tip is zero
inline constexpr int32_t TORQUE_TIP_COHESION = 35;   // torque curve: cohesion at the tip is zero
inline constexpr int32_t AXIAL_CONVERGENCE = 36;     // the axial forces along the pile do not settle

// Codes of the engine's own, for input and files that the run cannot use.
inline constexpr int32_t NAMES_FILE = 40;     // Names.dat missing or incomplete
inline constexpr int32_t FILE_OPEN = 41;      // a file of the run cannot be opened
inline constexpr int32_t BAD_VALUE = 42;      // a value of the input cannot be read
inline constexpr int32_t EARLY_END = 43;      // the input ends before its last record
inline constexpr int32_t TOO_MANY = 44;       // a count beyond the limits of the engine
inline constexpr int32_t MISSING_ITEM = 45;   // a reference to an item that does not exist
inline constexpr int32_t BAD_CONTROL = 46;    // a control value with no meaning
inline constexpr int32_t TORSION_RIGIDITY = 47;  // a generated torque curve meets a section without GJ
inline constexpr int32_t TORQUE_CURVE = 48;   // a generated torque curve cannot be formed
inline constexpr int32_t PLATE_MODEL = 49;    // the checks of the plate model refuse it
inline constexpr int32_t PLATE_PIVOT = 50;    // a zero pivot in the plate's equations
inline constexpr int32_t PLATE_AREA = 51;     // a plate element of zero or negative area
inline constexpr int32_t FILE_WRITE = 52;     // a file of the run cannot be written completely
// 53 is retired (a feature an input asked for and this version did not build).
inline constexpr int32_t INTERNAL = 54;       // the run ended on an exception (memory exhausted, say)
inline constexpr int32_t CONDENSATION = 55;   // a pile cannot be condensed to its head (zero pivot)
inline constexpr int32_t NOT_WITH_OPTION = 56;  // a case asks for what its model cannot give
inline constexpr int32_t SECTION_VALUES = 57; // a nonlinear cross section lacks a dimension or material
inline constexpr int32_t PLATE_MODEL_VALUE = 58;  // a value of the plate model file cannot be read
inline constexpr int32_t PLATE_MODEL_END = 59;    // the plate model file ends before its last record

}  // namespace korva::status
