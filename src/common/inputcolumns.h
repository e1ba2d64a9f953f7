// The columns of the input tables whose values are kept by column number:
// for each table, the names of its columns and one definition per column of
// what it holds, the unit in which the input gives it, and where in the input
// data file it is read (the section, the record of the row, the item of the
// record). Each table has a namespace of its own holding both: pil3r::HEAD_X
// names a column of PILROW.PIL3R, pil3r::COLUMNS defines them all, in the
// order of their records and items. The reader stores each record's items
// in the columns that the definition gives, the unit conversion converts
// every column by its unit, and the echo and the model tables name the
// columns through these names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/soiltype.h"
#include "common/unitconv.h"

namespace korva {

// The kind of a value as the input gives it. The first six are given in
// units of the input that the unit conversion changes, each through its own
// converter (input_converter); the others are given in internal units, or
// have none, and are left as read.
enum class InputUnit : uint8_t {
  GEOMETRY_LENGTH,  // feet or metres (CNVF1)
  SOIL_STRESS,      // per square foot, or kPa (CNVF2)
  UNIT_WEIGHT,      // per cubic foot, or kN per cubic metre (CNVF3)
  SECTION_LENGTH,   // inches or millimetres (CNVM3)
  SECTION_AREA,     // square inches or square millimetres (CNVM6)
  SECOND_MOMENT,    // inches or millimetres to the fourth (CNVM12)
  DISPLACEMENT,       // a displacement or a movement, in internal units
  FORCE,
  FORCE_PER_LENGTH,
  MOMENT,
  STRESS,             // a modulus or strength of a section's material
  ROTATIONAL_SPRING,  // moment per radian
  TORSIONAL_STIFFNESS,
  SUBGRADE_MODULUS,   // force per length cubed
  ANGLE,              // degrees
  FACTOR,             // dimensionless: a multiplier, a strain, a ratio
  CODE,               // an integer: a number of another table, a count, a switch
  NOT_USED,           // stored, read by no part of the engine
};

// The converter that takes a value given in `unit` to internal units;
// nullptr for a value that is left as read.
inline double (*input_converter(InputUnit unit))(double) {
  switch (unit) {
    case InputUnit::GEOMETRY_LENGTH: return CNVF1;
    case InputUnit::SOIL_STRESS: return CNVF2;
    case InputUnit::UNIT_WEIGHT: return CNVF3;
    case InputUnit::SECTION_LENGTH: return CNVM3;
    case InputUnit::SECTION_AREA: return CNVM6;
    case InputUnit::SECOND_MOMENT: return CNVM12;
    default: return nullptr;
  }
}

// The runs in which a column is converted; in the others it is left as read.
enum class ConvertedIn : uint8_t {
  EVERY_RUN,
  RUN_3D,    // a three-dimensional analysis (the third coordinate, Iy)
  NOT_ROCK,  // a soil layer other than vuggy limestone and weak rock (soil types 6 and 9)
};

// One column of an input table.
struct InputColumn {
  int32_t k;                // the column's index in the table
  std::string_view name;    // what it holds
  InputUnit unit;           // the kind of the value as given
  int32_t section;          // section of the input data file
  std::string_view record;  // the record of the row, as messages name it ("" for the row's one record)
  int32_t item;             // the number the input manual gives it in that record; 0 where it names it only
  ConvertedIn converted = ConvertedIn::EVERY_RUN;
  std::string_view word = "ITEM";  // what the input manual calls the numbered values of the record
};

// The number and name of column c as messages and the input manual name it
// ("ITEM 2 (PILE LENGTH)", "VALUE 15 (MOMENT CAPACITY ABOUT Z)"), or its
// name alone where the manual gives it no number ("MOMENT OPTION").
inline std::string column_item(const InputColumn& c) {
  if (c.item == 0) return std::string(c.name);
  return std::string(c.word) + " " + std::to_string(c.item) + " (" + std::string(c.name) + ")";
}

// The row, record, item and name of column c of a table ("PILE PROPERTY 2,
// RECORD 2, ITEM 2 (PPLEN, PILE LENGTH)").
inline std::string column_place(const std::string& row, const InputColumn& c) {
  std::string s = row;
  if (!c.record.empty()) s += ", " + std::string(c.record);
  return s + ", " + column_item(c);
}

// True when the unit conversion converts column `c` in a run of that kind
// (`two_d`), for a soil layer of type `soil_type` where the column is one of
// a soil layer.
inline bool converted_in_run(const InputColumn& c, bool two_d, int32_t soil_type = soiltype::NONE) {
  if (input_converter(c.unit) == nullptr) return false;
  switch (c.converted) {
    case ConvertedIn::EVERY_RUN: return true;
    case ConvertedIn::RUN_3D: return !two_d;
    case ConvertedIn::NOT_ROCK:
      return soil_type != soiltype::VUGGY_LIMESTONE && soil_type != soiltype::WEAK_ROCK;
  }
  return false;
}

// Calls `f(k)` for each column k of `table` given in `unit` that a run of
// that kind (`two_d`) converts, in the order of the table.
template <class F>
void for_columns_in(std::span<const InputColumn> table, InputUnit unit, bool two_d, F f) {
  for (const InputColumn& c : table) {
    if (c.unit == unit && converted_in_run(c, two_d)) f(c.k);
  }
}

// ---- Section 2: the pile-cap record, RUNCTL.CAPDIM[k] ----
namespace capdim {
enum Column : int { LENGTH = 1, WIDTH, THICKNESS, EQUIVALENT_DIAMETER, STORED };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {LENGTH, "LENGTH ALONG Y", GEOMETRY_LENGTH, 2, "RECORD 1", 1},
    {WIDTH, "WIDTH ALONG Z", GEOMETRY_LENGTH, 2, "RECORD 1", 2},
    {THICKNESS, "THICKNESS ALONG X", GEOMETRY_LENGTH, 2, "RECORD 1", 3},
    {EQUIVALENT_DIAMETER, "EQUIVALENT DIAMETER", GEOMETRY_LENGTH, 2, "RECORD 1", 4},
    {STORED, "NOT USED", NOT_USED, 2, "RECORD 1", 5},
};
}  // namespace capdim

// ---- Section 2: the flexible-cap record, cells of CAPDAT (common/capdata.h)
// read by name in the order of their items ----
namespace flexcap {
enum Column : int { PLATE_X = 1, PLATE_Y, ELEMENTS_X, ELEMENTS_Y, MODULUS, POISSON };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {PLATE_X, "Y OF THE MESH CENTRE", GEOMETRY_LENGTH, 2, "FLEXIBLE-CAP RECORD", 1},
    {PLATE_Y, "Z OF THE MESH CENTRE", GEOMETRY_LENGTH, 2, "FLEXIBLE-CAP RECORD", 2},
    {ELEMENTS_X, "ELEMENTS ALONG THE LENGTH", CODE, 2, "FLEXIBLE-CAP RECORD", 3},
    {ELEMENTS_Y, "ELEMENTS ACROSS THE WIDTH", CODE, 2, "FLEXIBLE-CAP RECORD", 4},
    {MODULUS, "YOUNG'S MODULUS OF THE CAP", STRESS, 2, "FLEXIBLE-CAP RECORD", 5},
    {POISSON, "POISSON'S RATIO OF THE CAP", FACTOR, 2, "FLEXIBLE-CAP RECORD", 6},
};
}  // namespace flexcap

// ---- Section 3: a concentrated load of a load case, LCASE.LCCONC(c, j, k),
// one record per load ----
namespace lcconc {
enum Column : int { FX = 1, FY, MZ, FZ, MY, MX, X, Y, Z };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {FX, "FORCE X", FORCE, 3, "", 1},
    {FY, "FORCE Y", FORCE, 3, "", 2},
    {MZ, "MOMENT Z", MOMENT, 3, "", 3},
    {FZ, "FORCE Z", FORCE, 3, "", 4},
    {MY, "MOMENT Y", MOMENT, 3, "", 5},
    {MX, "MOMENT X", MOMENT, 3, "", 6},
    {X, "POINT OF APPLICATION X", GEOMETRY_LENGTH, 3, "", 7},
    {Y, "POINT OF APPLICATION Y", GEOMETRY_LENGTH, 3, "", 8},
    {Z, "POINT OF APPLICATION Z", GEOMETRY_LENGTH, 3, "", 9, RUN_3D},
};
}  // namespace lcconc

// ---- Section 3: the point to which a case's prescribed cap values refer,
// CASEBC.BCXYZ(c, k), one record ----
namespace bcxyz {
enum Column : int { X = 1, Y, Z };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {X, "POINT X", GEOMETRY_LENGTH, 3, "POINT OF THE PRESCRIBED VALUES", 1},
    {Y, "POINT Y", GEOMETRY_LENGTH, 3, "POINT OF THE PRESCRIBED VALUES", 2},
    {Z, "POINT Z", GEOMETRY_LENGTH, 3, "POINT OF THE PRESCRIBED VALUES", 3, RUN_3D},
};
}  // namespace bcxyz

// ---- Sections 5 and 6: a point of a distributed-load set, LDSETS.DLSET(s,
// p, k), and of a soil-movement set, LDSETS.SMSET(s, p, k), one record per
// point ----
namespace ldset {
enum Column : int { DEPTH = 1, VALUE };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn DLSET[] = {
    {DEPTH, "DEPTH", GEOMETRY_LENGTH, 5, "", 1},
    {VALUE, "DISTRIBUTED LOAD", FORCE_PER_LENGTH, 5, "", 2},
};
inline constexpr InputColumn SMSET[] = {
    {DEPTH, "DEPTH", GEOMETRY_LENGTH, 6, "", 1},
    {VALUE, "SOIL MOVEMENT", DISPLACEMENT, 6, "", 2},
};
}  // namespace ldset

// ---- Section 7: a row of a 2D pile arrangement, PILROW.PIL2I(p, k) from
// its record 1 and PILROW.PIL2R(p, k) from its records 2 and 3 ----
namespace pil2i {
enum Column : int {
  HEAD_CONNECTION = 1,  // 1 pinned, 2 fixed, 3 rotational spring
  PILES_IN_ROW,
  PROPERTY,
  PY_SET,
  AXIAL_CURVE,
  DEPTH_FACTOR_SET,
  GENERATED_AXIAL_CURVE,
};
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {HEAD_CONNECTION, "HEAD CONNECTION", CODE, 7, "RECORD 1", 1},
    {PILES_IN_ROW, "PILES IN THE ROW", CODE, 7, "RECORD 1", 2},
    {PROPERTY, "PILE PROPERTY", CODE, 7, "RECORD 1", 3},
    {PY_SET, "P-Y SET", CODE, 7, "RECORD 1", 4},
    {AXIAL_CURVE, "LOAD-SETTLEMENT CURVE", CODE, 7, "RECORD 1", 5},
    {DEPTH_FACTOR_SET, "DEPTH-FACTOR SET", CODE, 7, "RECORD 1", 6},
    {GENERATED_AXIAL_CURVE, "GENERATED AXIAL CURVE", CODE, 7, "RECORD 1", 7},
};
}  // namespace pil2i
namespace pil2r {
enum Column : int {
  HEAD_SPRING = 1,
  SPACING,
  P_MULTIPLIER,
  Y_MULTIPLIER,
  AXIAL_FACTOR,
  HEAD_X,  // vertical coordinate of the head
  HEAD_Y,  // horizontal coordinate of the head
  SLOPE,   // degrees
  GROUND,
};
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {HEAD_SPRING, "ROTATIONAL SPRING AT THE HEAD", ROTATIONAL_SPRING, 7, "RECORD 2", 1},
    {SPACING, "SPACING OF THE PILES OF THE ROW", GEOMETRY_LENGTH, 7, "RECORD 2", 2},
    {P_MULTIPLIER, "P-MULTIPLIER", FACTOR, 7, "RECORD 2", 3},
    {Y_MULTIPLIER, "Y-MULTIPLIER", FACTOR, 7, "RECORD 2", 4},
    {AXIAL_FACTOR, "AXIAL-LOAD FACTOR", FACTOR, 7, "RECORD 2", 5},
    {HEAD_X, "HEAD, VERTICAL COORDINATE", GEOMETRY_LENGTH, 7, "RECORD 3", 1},
    {HEAD_Y, "HEAD, HORIZONTAL COORDINATE", GEOMETRY_LENGTH, 7, "RECORD 3", 2},
    {SLOPE, "SLOPE, DEGREES", ANGLE, 7, "RECORD 3", 3},
    {GROUND, "GROUND COORDINATE", GEOMETRY_LENGTH, 7, "RECORD 3", 4},
};
}  // namespace pil2r

// ---- Section 7: a pile of a 3D pile arrangement, PILROW.PIL3I(p, k) from
// its record 1 and PILROW.PIL3R(p, k) from its records 2 and 3 ----
namespace pil3i {
enum Column : int {
  HEAD_CONNECTION_Z = 1,  // about the Z-Z axis, codes as in 2D
  HEAD_CONNECTION_Y,      // about the Y-Y axis
  PROPERTY,
  PY_SET,
  AXIAL_CURVE,
  TORQUE_CURVE,
  DEPTH_FACTOR_SET,
  STORED,
  GENERATED_AXIAL_CURVE,
  GENERATED_TORQUE_CURVE,
};
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {HEAD_CONNECTION_Z, "HEAD CONNECTION ABOUT Z", CODE, 7, "RECORD 1", 1},
    {HEAD_CONNECTION_Y, "HEAD CONNECTION ABOUT Y", CODE, 7, "RECORD 1", 2},
    {PROPERTY, "PILE PROPERTY", CODE, 7, "RECORD 1", 3},
    {PY_SET, "P-Y SET", CODE, 7, "RECORD 1", 4},
    {AXIAL_CURVE, "LOAD-SETTLEMENT CURVE", CODE, 7, "RECORD 1", 5},
    {TORQUE_CURVE, "TORQUE-ROTATION CURVE", CODE, 7, "RECORD 1", 6},
    {DEPTH_FACTOR_SET, "DEPTH-FACTOR SET", CODE, 7, "RECORD 1", 7},
    {STORED, "NOT USED", NOT_USED, 7, "RECORD 1", 8},
    {GENERATED_AXIAL_CURVE, "GENERATED AXIAL CURVE", CODE, 7, "RECORD 1", 9},
    {GENERATED_TORQUE_CURVE, "GENERATED TORQUE CURVE", CODE, 7, "RECORD 1", 10},
};
}  // namespace pil3i
namespace pil3r {
enum Column : int {
  SPRING_Z = 1,  // printed "SPz"
  SPRING_Y,      // printed "SPy"
  P_MULTIPLIER_Y,
  Y_MULTIPLIER_Y,
  P_MULTIPLIER_Z,
  Y_MULTIPLIER_Z,
  AXIAL_FACTOR,
  HEAD_X,
  HEAD_Y,
  HEAD_Z,
  ALPHA,  // degrees
  BETA,
  THETA,
  GROUND,
};
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {SPRING_Z, "ROTATIONAL SPRING ABOUT Z", ROTATIONAL_SPRING, 7, "RECORD 2", 1},
    {SPRING_Y, "ROTATIONAL SPRING ABOUT Y", ROTATIONAL_SPRING, 7, "RECORD 2", 2},
    {P_MULTIPLIER_Y, "P-MULTIPLIER ALONG Y", FACTOR, 7, "RECORD 2", 3},
    {Y_MULTIPLIER_Y, "Y-MULTIPLIER ALONG Y", FACTOR, 7, "RECORD 2", 4},
    {P_MULTIPLIER_Z, "P-MULTIPLIER ALONG Z", FACTOR, 7, "RECORD 2", 5},
    {Y_MULTIPLIER_Z, "Y-MULTIPLIER ALONG Z", FACTOR, 7, "RECORD 2", 6},
    {AXIAL_FACTOR, "AXIAL-LOAD FACTOR", FACTOR, 7, "RECORD 2", 7},
    {HEAD_X, "HEAD X", GEOMETRY_LENGTH, 7, "RECORD 3", 1},
    {HEAD_Y, "HEAD Y", GEOMETRY_LENGTH, 7, "RECORD 3", 2},
    {HEAD_Z, "HEAD Z", GEOMETRY_LENGTH, 7, "RECORD 3", 3},
    {ALPHA, "ANGLE ALPHA, DEGREES", ANGLE, 7, "RECORD 3", 4},
    {BETA, "ANGLE BETA, DEGREES", ANGLE, 7, "RECORD 3", 5},
    {THETA, "ANGLE THETA, DEGREES", ANGLE, 7, "RECORD 3", 6},
    {GROUND, "GROUND COORDINATE", GEOMETRY_LENGTH, 7, "RECORD 3", 7},
};
}  // namespace pil3r

// ---- Section 8: a pile property, cells of PILPRP read by name in the order
// of their items: its record 2, and the record of each of its sections ----
namespace pilprp {
enum Column : int { INCREMENTS = 1, LENGTH, TYPE };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {INCREMENTS, "NUMBER OF INCREMENTS", CODE, 8, "RECORD 2", 1},
    {LENGTH, "PILE LENGTH", GEOMETRY_LENGTH, 8, "RECORD 2", 2},
    {TYPE, "PILE TYPE", CODE, 8, "RECORD 2", 3},
};
}  // namespace pilprp
namespace ppsec {
enum Column : int { FROM = 1, TO, CROSS_SECTION };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {FROM, "FROM", GEOMETRY_LENGTH, 8, "", 1},
    {TO, "TO", GEOMETRY_LENGTH, 8, "", 2},
    {CROSS_SECTION, "CROSS SECTION", CODE, 8, "", 3},
};
}  // namespace ppsec

// ---- Section 9: an elastic cross section, XSECIN.XETOP(s, k) from its
// records 1 and 2 of top values (values 1 to 8 and 9 to 18, numbered as the
// input manual numbers them) and XSECIN.XEBOT(s, k) in the same places of
// its records 3 and 4 of bottom values (the perimeter and the further
// values that follow in records 2 and 4 are cells of their own) ----
namespace xetop {
enum Column : int {
  DIAMETER = 1,
  INTERNAL_DIAMETER,
  EXTERNAL_WIDTH,
  EXTERNAL_DEPTH,
  INTERNAL_WIDTH,
  INTERNAL_DEPTH,
  FLANGE_THICKNESS,
  WEB_THICKNESS,
  SHEAR_MODULUS,
  AREA,
  IZ,  // second moment about the first bending axis
  IY,  // second moment about the second bending axis
  VALUE_13,
  GJ,
  PLASTIC_MOMENT_Z,  // plastic moment, first axis
  SHEAR_CAPACITY_Z,  // shear capacity, first axis
  ELASTIC_MODULUS,
  VALUE_18,
};
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {DIAMETER, "DIAMETER", SECTION_LENGTH, 9, "RECORD 1", 1, EVERY_RUN, "VALUE"},
    {INTERNAL_DIAMETER, "INTERNAL DIAMETER", SECTION_LENGTH, 9, "RECORD 1", 2, EVERY_RUN, "VALUE"},
    {EXTERNAL_WIDTH, "EXTERNAL WIDTH", SECTION_LENGTH, 9, "RECORD 1", 3, EVERY_RUN, "VALUE"},
    {EXTERNAL_DEPTH, "EXTERNAL DEPTH", SECTION_LENGTH, 9, "RECORD 1", 4, EVERY_RUN, "VALUE"},
    {INTERNAL_WIDTH, "INTERNAL WIDTH", SECTION_LENGTH, 9, "RECORD 1", 5, EVERY_RUN, "VALUE"},
    {INTERNAL_DEPTH, "INTERNAL DEPTH", SECTION_LENGTH, 9, "RECORD 1", 6, EVERY_RUN, "VALUE"},
    {FLANGE_THICKNESS, "FLANGE THICKNESS", SECTION_LENGTH, 9, "RECORD 1", 7, EVERY_RUN, "VALUE"},
    {WEB_THICKNESS, "WEB THICKNESS", SECTION_LENGTH, 9, "RECORD 1", 8, EVERY_RUN, "VALUE"},
    {SHEAR_MODULUS, "SHEAR MODULUS G", STRESS, 9, "RECORD 2", 9, EVERY_RUN, "VALUE"},
    {AREA, "AREA", SECTION_AREA, 9, "RECORD 2", 10, EVERY_RUN, "VALUE"},
    {IZ, "IZ", SECOND_MOMENT, 9, "RECORD 2", 11, EVERY_RUN, "VALUE"},
    {IY, "IY", SECOND_MOMENT, 9, "RECORD 2", 12, RUN_3D, "VALUE"},
    {VALUE_13, "NOT USED", NOT_USED, 9, "RECORD 2", 13, EVERY_RUN, "VALUE"},
    {GJ, "TORSIONAL RIGIDITY GJ", TORSIONAL_STIFFNESS, 9, "RECORD 2", 14, EVERY_RUN, "VALUE"},
    {PLASTIC_MOMENT_Z, "MOMENT CAPACITY ABOUT Z", MOMENT, 9, "RECORD 2", 15, EVERY_RUN, "VALUE"},
    {SHEAR_CAPACITY_Z, "SHEAR CAPACITY ALONG Y", FORCE, 9, "RECORD 2", 16, EVERY_RUN, "VALUE"},
    {ELASTIC_MODULUS, "YOUNG'S MODULUS E", STRESS, 9, "RECORD 2", 17, EVERY_RUN, "VALUE"},
    {VALUE_18, "NOT USED", NOT_USED, 9, "RECORD 2", 18, EVERY_RUN, "VALUE"},
};
}  // namespace xetop
// The cells of an elastic section that follow its columns in its record 2,
// values 9 to 18, read by name (the input manual names them without a
// number): at the top all five, at the bottom (XEBPER, XEBVL2, XEBVL3) the
// first and the third and fourth.
namespace xecells {
enum Column : int { PERIMETER = 1, MOMENT_FLAG, PLASTIC_MOMENT_Y, SHEAR_CAPACITY_Y, TAPER };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {PERIMETER, "PERIMETER", SECTION_LENGTH, 9, "RECORD 2", 0},
    {MOMENT_FLAG, "MOMENT OPTION", CODE, 9, "RECORD 2", 0},
    {PLASTIC_MOMENT_Y, "MOMENT CAPACITY ABOUT Y", MOMENT, 9, "RECORD 2", 0},
    {SHEAR_CAPACITY_Y, "SHEAR CAPACITY ALONG Z", FORCE, 9, "RECORD 2", 0},
    {TAPER, "TAPER FLAG", CODE, 9, "RECORD 2", 0},
};
}  // namespace xecells

// ---- Section 9: a nonlinear cross section. Its record "TYPE AND
// DIMENSIONS" holds the type, then XSECIN.XNDIM(s, k); its record
// "MATERIALS AND OPTIONS" XSECIN.XNMAT(s, k), then the options ----
namespace xndim {
enum Column : int {
  EXTERNAL_WIDTH = 1,
  EXTERNAL_DEPTH,
  EXTERNAL_DIAMETER,
  VOID_DIAMETER,
  CORNER_CHAMFER,
  WEB_THICKNESS,
  FLANGE_THICKNESS,
  CASING_DIAMETER,
  CASING_THICKNESS,
  STEEL_DIAMETER,
};
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {EXTERNAL_WIDTH, "EXTERNAL WIDTH", SECTION_LENGTH, 9, "TYPE AND DIMENSIONS", 2},
    {EXTERNAL_DEPTH, "EXTERNAL DEPTH", SECTION_LENGTH, 9, "TYPE AND DIMENSIONS", 3},
    {EXTERNAL_DIAMETER, "EXTERNAL DIAMETER", SECTION_LENGTH, 9, "TYPE AND DIMENSIONS", 4},
    {VOID_DIAMETER, "VOID DIAMETER", SECTION_LENGTH, 9, "TYPE AND DIMENSIONS", 5},
    {CORNER_CHAMFER, "CORNER CHAMFER", SECTION_LENGTH, 9, "TYPE AND DIMENSIONS", 6},
    {WEB_THICKNESS, "WEB THICKNESS", SECTION_LENGTH, 9, "TYPE AND DIMENSIONS", 7},
    {FLANGE_THICKNESS, "FLANGE THICKNESS", SECTION_LENGTH, 9, "TYPE AND DIMENSIONS", 8},
    {CASING_DIAMETER, "CASING DIAMETER", SECTION_LENGTH, 9, "TYPE AND DIMENSIONS", 9},
    {CASING_THICKNESS, "CASING THICKNESS", SECTION_LENGTH, 9, "TYPE AND DIMENSIONS", 10},
    {STEEL_DIAMETER, "STEEL DIAMETER", SECTION_LENGTH, 9, "TYPE AND DIMENSIONS", 11},
};
}  // namespace xndim
namespace xnmat {
enum Column : int { STEEL_THICKNESS = 1, FC, CASING_ES, CASING_FY, STEEL_ES, STEEL_FY };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {STEEL_THICKNESS, "STEEL WALL THICKNESS", SECTION_LENGTH, 9, "MATERIALS AND OPTIONS", 1},
    {FC, "CONCRETE STRENGTH FC", STRESS, 9, "MATERIALS AND OPTIONS", 2},
    {CASING_ES, "ES OF THE CASING", STRESS, 9, "MATERIALS AND OPTIONS", 3},
    {CASING_FY, "FY OF THE CASING", STRESS, 9, "MATERIALS AND OPTIONS", 4},
    {STEEL_ES, "STEEL MODULUS ES", STRESS, 9, "MATERIALS AND OPTIONS", 5},
    {STEEL_FY, "FY OF THE STEEL", STRESS, 9, "MATERIALS AND OPTIONS", 6},
};
}  // namespace xnmat

// The options that follow the materials, XSECIN.XNOPT(s, k).
namespace xnopt {
enum Column : int { EMBEDDED_STEEL = 1, IH_SELECTOR, SHAPE_FAMILY, OPTION_4 };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {EMBEDDED_STEEL, "EMBEDDED STEEL SECTION", CODE, 9, "MATERIALS AND OPTIONS", 7},
    {IH_SELECTOR, "I OR H SECTION", CODE, 9, "MATERIALS AND OPTIONS", 8},
    {SHAPE_FAMILY, "FAMILY OF THE STEEL SHAPE", CODE, 9, "MATERIALS AND OPTIONS", 9},
    {OPTION_4, "OPTION 4", CODE, 9, "MATERIALS AND OPTIONS", 10},
};
}  // namespace xnopt
// The integers of the longitudinal reinforcement, XSECIN.XNRBI(s, k),
// ahead of its real values.
namespace xnrbi {
enum Column : int { VALUE_1 = 1, LAYOUT, VALUE_3, VALUE_4, COUNT };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {VALUE_1, "VALUE 1", CODE, 9, "LONGITUDINAL REINFORCEMENT", 1},
    {LAYOUT, "LAYOUT (2 BY COORDINATES)", CODE, 9, "LONGITUDINAL REINFORCEMENT", 2},
    {VALUE_3, "VALUE 3", CODE, 9, "LONGITUDINAL REINFORCEMENT", 3},
    {VALUE_4, "VALUE 4", CODE, 9, "LONGITUDINAL REINFORCEMENT", 4},
    {COUNT, "NUMBER OF REBARS", CODE, 9, "LONGITUDINAL REINFORCEMENT", 5},
};
}  // namespace xnrbi
// The integers of the transverse reinforcement, XSECIN.XNTRI(s, k), ahead
// of its real values.
namespace xntri {
enum Column : int { VALUE_1 = 1, VALUE_2, TYPE, COUNT, LEGS_Y, LEGS_Z };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {VALUE_1, "VALUE 1", CODE, 9, "TRANSVERSE REINFORCEMENT", 1},
    {VALUE_2, "VALUE 2", CODE, 9, "TRANSVERSE REINFORCEMENT", 2},
    {TYPE, "TYPE OF THE TRANSVERSE REINFORCEMENT", CODE, 9, "TRANSVERSE REINFORCEMENT", 3},
    {COUNT, "NUMBER OF TRANSVERSE REBARS", CODE, 9, "TRANSVERSE REINFORCEMENT", 4},
    {LEGS_Y, "LEGS ALONG Y", CODE, 9, "TRANSVERSE REINFORCEMENT", 5},
    {LEGS_Z, "LEGS ALONG Z", CODE, 9, "TRANSVERSE REINFORCEMENT", 6},
};
}  // namespace xntri
// The integers of the prestressing strands, XSECIN.XNSTI(s, k), ahead of
// their real values.
namespace xnsti {
enum Column : int { TYPE = 1, VALUE_2, LAYOUT, VALUE_4, COUNT };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {TYPE, "STRAND TYPE", CODE, 9, "PRESTRESSING STRANDS", 1},
    {VALUE_2, "VALUE 2", CODE, 9, "PRESTRESSING STRANDS", 2},
    {LAYOUT, "LAYOUT (2 BY COORDINATES)", CODE, 9, "PRESTRESSING STRANDS", 3},
    {VALUE_4, "VALUE 4", CODE, 9, "PRESTRESSING STRANDS", 4},
    {COUNT, "NUMBER OF STRANDS", CODE, 9, "PRESTRESSING STRANDS", 5},
};
}  // namespace xnsti
// The switches of a nonlinear section, XSECIN.XNFLG(s, k), the first items
// of its last record.
namespace xnflg {
enum Column : int {
  VALUE_1 = 1,
  VALUE_2,
  MPHI_SET_Z,  // moment-curvature set of the first axis
  MPHI_SET_Y,  // of the second axis
  EQUIVALENT_DIAMETER,
  VALUE_6,
  VALUE_7,
  STRAIN_HARDENING,
};
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {VALUE_1, "SWITCH 1", CODE, 9, "SWITCHES AND STRAIN VALUES", 1},
    {VALUE_2, "SWITCH 2", CODE, 9, "SWITCHES AND STRAIN VALUES", 2},
    {MPHI_SET_Z, "MOMENT-CURVATURE SET, FIRST AXIS", CODE, 9, "SWITCHES AND STRAIN VALUES", 3},
    {MPHI_SET_Y, "MOMENT-CURVATURE SET, SECOND AXIS", CODE, 9, "SWITCHES AND STRAIN VALUES", 4},
    {EQUIVALENT_DIAMETER, "EQUIVALENT-DIAMETER SWITCH", CODE, 9, "SWITCHES AND STRAIN VALUES", 5},
    {VALUE_6, "SWITCH 6", CODE, 9, "SWITCHES AND STRAIN VALUES", 6},
    {VALUE_7, "SWITCH 7", CODE, 9, "SWITCHES AND STRAIN VALUES", 7},
    {STRAIN_HARDENING, "STRAIN HARDENING", CODE, 9, "SWITCHES AND STRAIN VALUES", 8},
};
}  // namespace xnflg
// The strains of the strain-hardening model, XSECIN.XNSH(s, k), after the
// switches.
namespace xnsh {
enum Column : int { VALUE_1 = 1, ESH, ESU };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {VALUE_1, "VALUE 1", FACTOR, 9, "SWITCHES AND STRAIN VALUES", 9},
    {ESH, "STRAIN AT THE ONSET OF HARDENING", FACTOR, 9, "SWITCHES AND STRAIN VALUES", 10},
    {ESU, "ULTIMATE STRAIN", FACTOR, 9, "SWITCHES AND STRAIN VALUES", 11},
};
}  // namespace xnsh
// The values after the stored integer of the last record, XSECIN.XNPS(s, k).
namespace xnps {
enum Column : int { FU_FY = 1, LOSSES, STRAND_MODULUS };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {FU_FY, "ULTIMATE TO YIELD STRENGTH", FACTOR, 9, "SWITCHES AND STRAIN VALUES", 13},
    {LOSSES, "FRACTION OF PRESTRESS LOSSES", FACTOR, 9, "SWITCHES AND STRAIN VALUES", 14},
    {STRAND_MODULUS, "STRAND MODULUS", STRESS, 9, "SWITCHES AND STRAIN VALUES", 15},
};
}  // namespace xnps

// The real values of the longitudinal reinforcement, XSECIN.XNRBR(s, k),
// items 6 to 10 of the record "LONGITUDINAL REINFORCEMENT" (after the five
// integers XNRBI).
namespace xnrbr {
enum Column : int { AREA = 1, DIAMETER, COVER, ES, FY };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {AREA, "AREA OF THE REINFORCEMENT", SECTION_AREA, 9, "LONGITUDINAL REINFORCEMENT", 6},
    {DIAMETER, "BAR DIAMETER", SECTION_LENGTH, 9, "LONGITUDINAL REINFORCEMENT", 7},
    {COVER, "COVER", SECTION_LENGTH, 9, "LONGITUDINAL REINFORCEMENT", 8},
    {ES, "ES OF THE REINFORCEMENT", STRESS, 9, "LONGITUDINAL REINFORCEMENT", 9},
    {FY, "FY OF THE REINFORCEMENT", STRESS, 9, "LONGITUDINAL REINFORCEMENT", 10},
};
}  // namespace xnrbr

// The real values of the transverse reinforcement, XSECIN.XNTRR(s, k),
// items 7 to 10 of the record "TRANSVERSE REINFORCEMENT" (after the six
// integers XNTRI).
namespace xntrr {
enum Column : int { AREA = 1, DIAMETER, SPACING, FY };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {AREA, "AREA OF THE TRANSVERSE REINFORCEMENT", SECTION_AREA, 9, "TRANSVERSE REINFORCEMENT", 7},
    {DIAMETER, "DIAMETER", SECTION_LENGTH, 9, "TRANSVERSE REINFORCEMENT", 8},
    {SPACING, "SPACING", SECTION_LENGTH, 9, "TRANSVERSE REINFORCEMENT", 9},
    {FY, "FY OF THE TRANSVERSE REINFORCEMENT", STRESS, 9, "TRANSVERSE REINFORCEMENT", 10},
};
}  // namespace xntrr

// The real values of the prestressing strands, XSECIN.XNSTR(s, k), items 6
// to 10 of the record "STRANDS" (after the five integers XNSTI).
namespace xnstr {
enum Column : int { AREA = 1, DIAMETER, COVER, FU, FORCE_AFTER_LOSSES };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {AREA, "STRAND AREA", SECTION_AREA, 9, "PRESTRESSING STRANDS", 6},
    {DIAMETER, "STRAND DIAMETER", SECTION_LENGTH, 9, "PRESTRESSING STRANDS", 7},
    {COVER, "COVER", SECTION_LENGTH, 9, "PRESTRESSING STRANDS", 8},
    {FU, "FU OF THE STRANDS", STRESS, 9, "PRESTRESSING STRANDS", 9},
    {FORCE_AFTER_LOSSES, "FORCE AFTER LOSSES", FORCE, 9, "PRESTRESSING STRANDS", 10},
};
}  // namespace xnstr

// A rebar or a strand of a nonlinear section, XSECIN.XNRBV(s, j, k) and
// XSECIN.XNSTV(s, j, k): one record per bar, items 2 to 5 after the bar's
// number as written.
namespace xnbar {
enum Column : int { AREA = 1, COORDINATE_1, COORDINATE_2, DIAMETER };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {AREA, "AREA", SECTION_AREA, 9, "", 2},
    {COORDINATE_1, "COORDINATE 1", SECTION_LENGTH, 9, "", 3},
    {COORDINATE_2, "COORDINATE 2", SECTION_LENGTH, 9, "", 4},
    {DIAMETER, "DIAMETER", SECTION_LENGTH, 9, "", 5},
};
}  // namespace xnbar

// ---- Section 10: a point of a soil layer, LAYIN.LYVAL(l, j, k), named by
// soilcol (common/soiltype.h): the X coordinate of the point from the
// layer's record 2 (item 1 the top, item 2 the bottom), the property values
// from the record of the point (record 4 the top, record 5 the bottom). The
// meaning of values 2 to 7 depends on the soil type. ----
namespace soilcol {
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {X, "X COORDINATE", GEOMETRY_LENGTH, 10, "RECORD 2", 1},
    {GAMMA, "EFFECTIVE UNIT WEIGHT", UNIT_WEIGHT, 10, "VALUES", 1},
    {COHESION, "COHESION OR STRENGTH", SOIL_STRESS, 10, "VALUES", 2, NOT_ROCK},
    {PHI, "FRICTION ANGLE", ANGLE, 10, "VALUES", 3},
    {K, "SUBGRADE MODULUS K", SUBGRADE_MODULUS, 10, "VALUES", 4},
    {ER, "MODULUS OF ROCK", STRESS, 10, "VALUES", 5},
    {E50, "STRAIN AT 50 PERCENT", FACTOR, 10, "VALUES", 6},
    {J, "J FACTOR", FACTOR, 10, "VALUES", 7},
    {SKIN, "ULTIMATE UNIT SIDE FRICTION", SOIL_STRESS, 10, "VALUES", 8},
    {TIP, "ULTIMATE UNIT TIP RESISTANCE", SOIL_STRESS, 10, "VALUES", 9},
};
}  // namespace soilcol

// ---- Sections 11, 12, 20 and 21: the curve tables, cells read by name in
// the order of their items ----

// A p-y print request, PYREQ: its record of pile and depth.
namespace pyreq {
enum Column : int { PILE = 1, DEPTH };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {PILE, "PILE NUMBER", CODE, 11, "PILE AND DEPTH", 1},
    {DEPTH, "DEPTH X OF THE CURVE", GEOMETRY_LENGTH, 11, "PILE AND DEPTH", 2},
};
}  // namespace pyreq

// A curve of a user p-y set, PYUSR: its X coordinate (a record of its own),
// then a record of p and y per point.
namespace pyusr {
enum Column : int { X = 1, P, Y };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {X, "X ALONG THE PILE WHERE THE CURVE APPLIES", GEOMETRY_LENGTH, 12, "X COORDINATE", 1},
    {P, "P", FORCE_PER_LENGTH, 12, "POINT", 1},
    {Y, "Y", DISPLACEMENT, 12, "POINT", 2},
};
}  // namespace pyusr

// A point of a depth reduction-factor set, DEPRF, one record per point.
namespace deprf {
enum Column : int { DEPTH = 1, P_MULTIPLIER, Y_MULTIPLIER };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {DEPTH, "DEPTH", GEOMETRY_LENGTH, 20, "", 1},
    {P_MULTIPLIER, "P-MULTIPLIER", FACTOR, 20, "", 2},
    {Y_MULTIPLIER, "Y-MULTIPLIER", FACTOR, 20, "", 3},
};
}  // namespace deprf

// A point of the soil movement profile, SMOVPRF, one record per point.
namespace smovprf {
enum Column : int { DEPTH = 1, MOVEMENT_Y, MOVEMENT_Z };
using enum InputUnit;
using enum ConvertedIn;
inline constexpr InputColumn COLUMNS[] = {
    {DEPTH, "DEPTH", GEOMETRY_LENGTH, 21, "", 1},
    {MOVEMENT_Y, "FREE-FIELD SOIL MOVEMENT ALONG Y", DISPLACEMENT, 21, "", 2},
    {MOVEMENT_Z, "FREE-FIELD SOIL MOVEMENT ALONG Z", DISPLACEMENT, 21, "", 3},
};
}  // namespace smovprf

// The converter of column k of `table` in a run of that kind (`two_d`),
// nullptr where the column is left as read.
inline double (*column_converter(std::span<const InputColumn> table, int k, bool two_d))(double) {
  const InputColumn& c = table[std::size_t(k - table.front().k)];
  return converted_in_run(c, two_d) ? input_converter(c.unit) : nullptr;
}

}  // namespace korva
