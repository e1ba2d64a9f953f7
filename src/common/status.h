// Run status codes. The run status is one integer cell passed by reference
// down the call chain: a routine that fails stores its code and returns, and
// every caller tests it after each call. The end-of-run report turns the
// code into its message (the one table of messages is in the engine).
#pragma once

#include <cstdint>

namespace korva::status {

inline constexpr int32_t OK = 0;
inline constexpr int32_t STOPPED = 4;  // the user asked for a stop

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

}  // namespace korva::status
