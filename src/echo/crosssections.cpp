// The cross sections of the output echo: every cross section with the lines
// of its kind ("* PILE CROSS SECTIONS *"), then the property tables of the
// elastic and of the nonlinear sections ("* PILE CROSS SECTIONS PROPERTIES
// *"). Prints only: the cross sections and the section table stay as they
// are.
//
// Where the values of a cross section are found (the input tables, as read
// and converted): the columns of XETOP / XEBOT of an elastic section and of
// XNDIM, XNMAT, XNRBR, XNTRR, XNSTR and XNRBV / XNSTV of a nonlinear one
// are named and defined in common/inputcolumns.h (xetop, xndim, xnmat,
// xnrbr, xntrr, xnstr, xnbar); besides them:
//   elastic section: XEPER the perimeter, XEOPT the specified-moment-capacity
//     flag, XEVAL2 / XEVAL3 the plastic moment and shear capacity of the
//     second axis, XETAPR the taper indicator; for a steel shape XEINT1 its
//     family code, XEREAL the wall thickness, XEINT3 the diameter-label flag
//     and XSSHAP the designation.
//   nonlinear section: XNTYP the type; XNOPT 1 the embedded steel kind, 2 the
//     I/H selector, 3 the family code of the steel shape, XNSHAP its
//     designation; rebars XNRBI 2 layout, 5 count; confinement XNCONF, XNTRI
//     3 transverse type, 4 count, 5 and 6 legs in Y and Z; switches XNFLG 3
//     and 4 the moment-curvature sets, 5 the equivalent-diameter switch, 8
//     strain hardening, XNSH 2 ESH, 3 ESU, XNPS 1 FU/FY (printed as the
//     initial prestressing force of a prestressed pile), 2 the fraction of
//     prestress losses, 3 the strand modulus; strands XNSTI 1 type, 3 layout,
//     5 count. Its equivalent values (diameter, area, perimeter, second
//     moments, GJ, modulus, capacities) are those that the section table
//     takes (cross_section_values).
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/text.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"
#include "input/input.h"

namespace korva {

namespace {

constexpr int U = unit::ECHO;

const Format FMT_TITLE("(/,5X,'* PILE CROSS SECTIONS *')");
const Format FMT_NUMBER("(/,5X,' CROSS SECTION       : ',I5)");
const Format FMT_NAME_LINE("(5X,A,A32)");
const Format FMT_TEXT("(5X,A)");
const Format FMT_TWO_TEXTS("(5X,A,5X,A)");
const Format FMT_LABEL("(5X,A,$)");
const Format FMT_UNIT_END("(' ',A)");
const Format FMT_TYPE_SPEC("(5X,' TYPE',16X,': ',' ELASTIC WITH',/,28X,' SPEC. MOMENT CAPACITY')");
const Format FMT_TAPERED("(5X,' TAPERED SECTION       ','         TOP                  BOTTOM')");
const Format FMT_PAIR_MIDDLE("(1X,A,A,$)");
const Format FMT_COORDS_HEAD("(5X,A,7X,' ',A2,13X,' ',A2)");
const Format FMT_MANUAL_HEAD("(5X,A,6X,' ',A2,'^2',12X,' ',A2,13X,' ',A2,13X,' ',A2)");
const Format FMT_BAR("(5X,A,I4,A,' : ',$)");
const Format FMT_PROPS_TITLE("(/,5X,'* PILE CROSS SECTIONS PROPERTIES *')");
const Format FMT_ELASTIC_TITLE("(/,5X,'         ELASTIC SECTIONS         ')");
const Format FMT_NONLINEAR_TITLE("(/,5X,'         NONLINEAR SECTIONS       ')");
const Format FMT_ELASTIC_HEAD_3D(
    "(/,2X,'  SECT',9X,'DIAM,',A2,3X,2X,'PERIM,',A2,1X,2X,'AREA,',A,2X,' Iz,',A,3X,' Iy,',A,"
    "2X,' GJ,',A,2X,' Mn,',A,3X,' Vn,',A)");
const Format FMT_ELASTIC_HEAD_2D(
    "(/,5X,'  SECT',11X,'DIAM,',A2,5X,3X,'PERIM,',A2,4X,'AREA,',A,4X,'  I,',A,4X,' Mn,',A,5X,' Vn,',A)");
const Format FMT_NONLINEAR_HEAD_3D(
    "(/,2X,'  SECT',4X,'DIAM,',A2,3X,'PERIM,',A2,1X,'AREA,',A,2X,' Iz,',A,2X,' Iy,',A,1X,' GJ,',A,"
    "2X,' EIz IND ',' EIy IND ',1X,' Mn,',A,3X,' Vn,',A)");
const Format FMT_NONLINEAR_HEAD_2D(
    "(/,5X,'  SECT',11X,'DIAM,',A2,5X,'PERIM,',A2,4X,'AREA,',A,4X,'  I,',A,4X,' EI INDEX ',4X,' Mn,',A,"
    "5X,' Vn,',A)");
const Format FMT_ROW_LEAD("(A,$)");

// ---- the kinds of values: unit printed and converter ----

enum class Kind { length, area, stress, moment, force, none };

std::string unit_of(Kind kind) {
  const UNITLB_T& l = UNITLB;
  const auto join = [](std::initializer_list<std::string_view> cells) {
    std::string s;
    for (std::string_view c : cells) s.append(c);
    return s;
  };
  switch (kind) {
    case Kind::length: return std::string(l.ULENS2());
    case Kind::area: return join({l.ULENS2(), l.UPOW(), l.USQR()});
    case Kind::stress: return join({l.UFOUT3(), l.USLASH(), l.ULEN2(), l.UPOW(), l.USQR()});
    case Kind::moment: return join({l.UFOUT3(), l.UDASH(), l.ULEN2()});
    case Kind::force: return std::string(l.UFOUT3());
    case Kind::none: break;
  }
  return {};
}

double converted(Kind kind, double x) {
  switch (kind) {
    case Kind::length: return UNITM3(x);
    case Kind::area: return UNITM6(x);
    case Kind::stress:
    case Kind::moment:
    case Kind::force: return UNITKI(x);
    case Kind::none: break;
  }
  return x;
}

// The kind of column k of an input table, by the unit of its definition.
Kind kind_of(std::span<const InputColumn> table, int k) {
  switch (table[std::size_t(k - table.front().k)].unit) {
    case InputUnit::SECTION_LENGTH: return Kind::length;
    case InputUnit::SECTION_AREA: return Kind::area;
    case InputUnit::STRESS: return Kind::stress;
    case InputUnit::MOMENT: return Kind::moment;
    case InputUnit::FORCE: return Kind::force;
    default: return Kind::none;
  }
}

// A value of a column of a cross section with the kind of that column.
struct ColumnValue {
  double x;
  Kind kind;
};
ColumnValue column(int c, xndim::Column k) { return {XSECIN.XNDIM(c, k), kind_of(xndim::COLUMNS, k)}; }
ColumnValue column(int c, xnmat::Column k) { return {XSECIN.XNMAT(c, k), kind_of(xnmat::COLUMNS, k)}; }
ColumnValue column(int c, xnrbr::Column k) { return {XSECIN.XNRBR(c, k), kind_of(xnrbr::COLUMNS, k)}; }
ColumnValue column(int c, xntrr::Column k) { return {XSECIN.XNTRR(c, k), kind_of(xntrr::COLUMNS, k)}; }
ColumnValue column(int c, xnstr::Column k) { return {XSECIN.XNSTR(c, k), kind_of(xnstr::COLUMNS, k)}; }
ColumnValue column(int c, xnsh::Column k) { return {XSECIN.XNSH(c, k), kind_of(xnsh::COLUMNS, k)}; }
ColumnValue column(int c, xnps::Column k) { return {XSECIN.XNPS(c, k), kind_of(xnps::COLUMNS, k)}; }

// The units of the property tables' headings.
std::string fourth_power_unit() {
  const UNITLB_T& l = UNITLB;
  return std::string(l.ULENS2()) + std::string(l.UPOW()) + std::string(l.UQUAD());
}
std::string gj_unit() {
  const UNITLB_T& l = UNITLB;
  return std::string(l.UFOUT3()) + std::string(l.UDASH()) + std::string(l.ULEN2()) + std::string(l.UPOW()) +
         std::string(l.USQR());
}

// ---- the line forms ----

// Value line: label, the value in 13 columns, a blank and the unit. A value
// of no unit ends right after the number.
void value_line(std::string_view label, double x, Kind kind) {
  write_formatted(U, FMT_LABEL, label);
  OUTREAL(U, 13, 5, converted(kind, x));
  if (kind == Kind::none) {
    write_record(U);
  } else {
    write_formatted(U, FMT_UNIT_END, unit_of(kind));
  }
}

void value_line(std::string_view label, ColumnValue v) { value_line(label, v.x, v.kind); }

// A value line of an equivalent value that the section's shape, dimensions
// and materials give: computed, not echoed.
void derived_line(std::string_view label, double x, Kind kind) {
  const InputEchoScope computed(0);
  value_line(label, x, kind);
}

// Count line: label and the number in 13 columns.
void count_line(std::string_view label, int32_t n) {
  write_formatted(U, FMT_LABEL, label);
  OUTINT(U, 13, n);
  write_record(U);
}

// Pair line of a tapered section: the top value with its unit, a gap, the
// bottom value with its unit.
void pair_line(std::string_view label, double top, double bottom, Kind kind) {
  const std::string unit = unit_of(kind);
  const std::string gap(kind == Kind::length ? 7 : (kind == Kind::moment ? 3 : 0), ' ');
  write_formatted(U, FMT_LABEL, label);
  OUTREAL(U, 13, 5, converted(kind, top));
  write_formatted(U, FMT_PAIR_MIDDLE, unit, gap);
  OUTREAL(U, 13, 5, converted(kind, bottom));
  write_formatted(U, FMT_UNIT_END, unit);
}

void pair_line(std::string_view label, ColumnValue top, ColumnValue bottom) {
  pair_line(label, top.x, bottom.x, top.kind);
}

void text_line(std::string_view text) { write_formatted(U, FMT_TEXT, text); }

// A text of the input as a character variable of 80 characters holds it,
// printed in 32 columns: its first 32 characters.
void name_line(std::string_view label, const std::string& name) {
  write_formatted(U, FMT_NAME_LINE, label, fixed_length(name, 80));
}

// ---- labels ----

constexpr std::string_view EQ_DIAMETER = " EQUIVALENT DIAMETER : ";
constexpr std::string_view EXT_DIAMETER = " EXTERNAL DIAMETER   : ";
constexpr std::string_view INT_DIAMETER = " INTERNAL DIAMETER   : ";
constexpr std::string_view EXT_WIDTH = " EXTERNAL WIDTH      : ";
constexpr std::string_view EXT_DEPTH = " EXTERNAL DEPTH      : ";
constexpr std::string_view INT_WIDTH = " INTERNAL WIDTH      : ";
constexpr std::string_view INT_DEPTH = " INTERNAL DEPTH      : ";
constexpr std::string_view FLANGE = " FLANGE THICKNESS    : ";
constexpr std::string_view WEB = " WEB THICKNESS       : ";
constexpr std::string_view YOUNG = " YOUNG MODULUS       : ";
constexpr std::string_view SHEAR = " SHEAR MODULUS       : ";
constexpr std::string_view PLASTIC = " PLASTIC MOMENT      : ";
constexpr std::string_view PLASTIC_ZZ = " PLASTIC MOMENT ZZ   : ";
constexpr std::string_view PLASTIC_YY = " PLASTIC MOMENT YY   : ";
constexpr std::string_view SHAPE_TYPE = " CROSS SECTION TYPE  :";
constexpr std::string_view AISC_NAME = " AISC SECTION NAME   : ";
constexpr std::string_view STEEL_DIAMETER = " DIAMETER STEEL      : ";
constexpr std::string_view STEEL_THICKNESS = " THICKNESS STEEL     : ";
constexpr std::string_view EQ_YOUNG = " EQ. YOUNG MODULUS   : ";
constexpr std::string_view COVER = " COVER               : ";

const char* elastic_shape_name(int32_t shape) {
  switch (shape) {
    case 0: return " GENERAL SECTION  ";
    case 1: return " CIRCULAR PIPE    ";
    case 2: return " RECTANGULAR PIPE ";
    case 3: return " I SECTION        ";
    case 4: return " H SECTION        ";
    default: return "";
  }
}

const char* steel_family_name(int32_t family) {
  switch (family) {
    case 0: return " AISC SECTION (W) ";
    case 1: return " AISC SECTION (M) ";
    case 2: return " AISC SECTION (S) ";
    case 3: return " AISC SECTION (HP)";
    case 11: return " AISC SECTION (HSS) ";
    case 12: return " AISC SECTION (PIPE)";
    default: return " AISC SECTION       ";
  }
}

const char* nonlinear_type_name(int32_t type, int32_t ih_selector) {
  switch (type) {
    case 1: return " RECTANGULAR CONCRETE PILE  ";
    case 2: return " ROUND CONCRETE SHAFT       ";
    case 3: return " ROUND CONC. SHAFT, CASING (AND STEEL SECTION)";
    case 4: return " ROUND PRESTRESSED PILE     ";
    case 5: return " SQUARE PRESTRESSED PILE    ";
    case 6: return " OCTOGONAL PRESTRESSED PILE ";
    case 7: return " STEEL PIPE PILE            ";
    case 8: return ih_selector != 0 ? " STEEL H SECTION PILE       " : " STEEL I SECTION PILE       ";
    case 9: return " STEEL AISC SECTION PILE    ";
    case 10: return " USER DEFINED EI            ";
    default: return "";
  }
}

const char* embedded_steel_text(int32_t kind, int32_t ih_selector) {
  switch (kind) {
    case 0: return " EMBEDDED STEEL SECT : NONE";
    case 1: return " EMBEDDED STEEL SECT : PIPE";
    case 2:
      if (ih_selector == 0) return " EMBEDDED STEEL SECT : I   ";
      if (ih_selector == 1) return " EMBEDDED STEEL SECT : H   ";
      return nullptr;
    case 3: return " EMBEDDED STEEL SECT : AISC";
    default: return nullptr;
  }
}

const char* layout_name(int32_t layout, bool strands) {
  switch (layout) {
    case 0: return " CIRCULAR    ";
    case 1: return strands ? " SQUARE      " : " RECTANGULAR ";
    case 2: return " MANUAL      ";
    default: return "";
  }
}

const char* strand_type_name(int32_t type) {
  switch (type) {
    case 1: return " GRADE 250 LO-LAX      ";
    case 2: return " GRADE 270 LO-LAX      ";
    case 3: return " GRADE 300 LO-LAX      ";
    case 4: return " SMOOTH 145            ";
    case 5: return " SMOOTH 160            ";
    case 6: return " DEFORMED 150          ";
    case 7: return " DEFORMED 157          ";
    case 8: return " DEFORMED 160          ";
    case 9: return " CARBON FIBER COMPOSITE CABLE(CFCC)";
    default: return " USER-DEFINED          ";
  }
}

bool three_d() { return RUNCTL.IANTYP == 3; }

// ---- elastic sections ----

// The values of an elastic section at its top (end 1) or bottom (end 2).
struct ElasticEnd {
  int c;
  int end;
  ColumnValue column(xetop::Column k) const {
    return {end == 1 ? XSECIN.XETOP(c, k) : XSECIN.XEBOT(c, k), kind_of(xetop::COLUMNS, k)};
  }
  double my() const { return end == 1 ? XSECIN.XEVAL2(c) : XSECIN.XEBVL2(c); }
};

void elastic_section(int c) {
  const XSECIN_T& X = XSECIN;
  const int32_t shape = X.XSSUB(c);
  const int32_t moment_flag = X.XEOPT(c);
  const ElasticEnd top{c, 1};
  const ElasticEnd bottom{c, 2};

  if (moment_flag == 0) {
    text_line(" TYPE                :  ELASTIC");
  } else {
    write_formatted(U, FMT_TYPE_SPEC);
  }

  if (X.XETAPR(c) == 0) {
    if (shape == 5) {
      write_formatted(U, FMT_TEXT, std::string(SHAPE_TYPE) + steel_family_name(X.XEINT1(c)));
      name_line(AISC_NAME, X.XSSHAP(c));
      value_line(X.XEINT3(c) == 0 ? EQ_DIAMETER : EXT_DIAMETER, top.column(xetop::DIAMETER));
      if (X.XEINT1(c) > 11) {
        value_line(INT_DIAMETER, top.column(xetop::INTERNAL_DIAMETER));
        value_line(" THICKNESS           : ", X.XEREAL(c), Kind::length);
      } else {
        value_line(EXT_WIDTH, top.column(xetop::EXTERNAL_WIDTH));
        value_line(EXT_DEPTH, top.column(xetop::EXTERNAL_DEPTH));
        value_line(FLANGE, top.column(xetop::FLANGE_THICKNESS));
        value_line(WEB, top.column(xetop::WEB_THICKNESS));
      }
    } else {
      write_formatted(U, FMT_TEXT, std::string(SHAPE_TYPE) + elastic_shape_name(shape));
      switch (shape) {
        case 0: value_line(EQ_DIAMETER, top.column(xetop::DIAMETER)); break;
        case 1:
          value_line(EXT_DIAMETER, top.column(xetop::DIAMETER));
          value_line(INT_DIAMETER, top.column(xetop::INTERNAL_DIAMETER));
          break;
        case 2:
          value_line(EQ_DIAMETER, top.column(xetop::DIAMETER));
          value_line(EXT_WIDTH, top.column(xetop::EXTERNAL_WIDTH));
          value_line(EXT_DEPTH, top.column(xetop::EXTERNAL_DEPTH));
          value_line(INT_WIDTH, top.column(xetop::INTERNAL_WIDTH));
          value_line(INT_DEPTH, top.column(xetop::INTERNAL_DEPTH));
          break;
        case 3:
        case 4:
          value_line(EQ_DIAMETER, top.column(xetop::DIAMETER));
          value_line(EXT_WIDTH, top.column(xetop::EXTERNAL_WIDTH));
          value_line(EXT_DEPTH, top.column(xetop::EXTERNAL_DEPTH));
          value_line(FLANGE, top.column(xetop::FLANGE_THICKNESS));
          value_line(WEB, top.column(xetop::WEB_THICKNESS));
          break;
        default: break;  // a shape of no name has no lines
      }
    }
    value_line(YOUNG, top.column(xetop::ELASTIC_MODULUS));
    if (three_d() && shape != 0) value_line(SHEAR, top.column(xetop::SHEAR_MODULUS));
    if (moment_flag == 1) {
      if (three_d()) {
        value_line(PLASTIC_ZZ, top.column(xetop::PLASTIC_MOMENT_Z));
        value_line(PLASTIC_YY, top.my(), Kind::moment);
      } else {
        value_line(PLASTIC, top.column(xetop::PLASTIC_MOMENT_Z));
      }
    }
    return;
  }

  // A tapered section: top and bottom value of each quantity on one line.
  const char* name = shape >= 0 && shape <= 3 ? elastic_shape_name(shape) : " H SECTION        ";
  write_formatted(U, FMT_TEXT, std::string(SHAPE_TYPE) + name);
  write_formatted(U, FMT_TAPERED);
  const auto pair = [&](std::string_view label, xetop::Column k) {
    pair_line(label, top.column(k), bottom.column(k));
  };
  pair(shape == 1 ? EXT_DIAMETER : EQ_DIAMETER, xetop::DIAMETER);
  if (shape == 1) {
    pair(INT_DIAMETER, xetop::INTERNAL_DIAMETER);
  } else if (shape == 2) {
    pair(EXT_WIDTH, xetop::EXTERNAL_WIDTH);
    pair(EXT_DEPTH, xetop::EXTERNAL_DEPTH);
    pair(INT_WIDTH, xetop::INTERNAL_WIDTH);
    pair(INT_DEPTH, xetop::INTERNAL_DEPTH);
  } else if (shape != 0) {
    pair(EXT_WIDTH, xetop::EXTERNAL_WIDTH);
    pair(EXT_DEPTH, xetop::EXTERNAL_DEPTH);
    pair(FLANGE, xetop::FLANGE_THICKNESS);
    pair(WEB, xetop::WEB_THICKNESS);
  }
  pair_line(YOUNG, top.column(xetop::ELASTIC_MODULUS), bottom.column(xetop::ELASTIC_MODULUS));
  if (three_d() && shape != 0) {
    pair_line(SHEAR, top.column(xetop::SHEAR_MODULUS), bottom.column(xetop::SHEAR_MODULUS));
  }
  if (moment_flag == 1) {
    if (three_d()) {
      pair_line(PLASTIC_ZZ, top.column(xetop::PLASTIC_MOMENT_Z), bottom.column(xetop::PLASTIC_MOMENT_Z));
      pair_line(PLASTIC_YY, top.my(), bottom.my(), Kind::moment);
    } else {
      pair_line(PLASTIC, top.column(xetop::PLASTIC_MOMENT_Z), bottom.column(xetop::PLASTIC_MOMENT_Z));
    }
  }
}

// ---- nonlinear sections ----

// Number of rebars or strands that the tables hold.
int bar_count(int32_t n) { return std::clamp(int(n), 0, MXXBAR); }

// The four lines of a steel I or H section.
void ih_lines(int c) {
  value_line(EXT_WIDTH, column(c, xndim::EXTERNAL_WIDTH));
  value_line(EXT_DEPTH, column(c, xndim::EXTERNAL_DEPTH));
  value_line(FLANGE, column(c, xndim::FLANGE_THICKNESS));
  value_line(WEB, column(c, xndim::WEB_THICKNESS));
}

void pipe_lines(int c) {
  value_line(STEEL_DIAMETER, column(c, xndim::STEEL_DIAMETER));
  value_line(STEEL_THICKNESS, column(c, xnmat::STEEL_THICKNESS));
}

// A steel shape of the tables: its designation, and its pipe or I/H lines;
// the equivalent diameter line only when asked for.
void steel_shape_lines(int c, bool with_diameter) {
  const XSECIN_T& X = XSECIN;
  name_line(AISC_NAME, X.XNSHAP(c));
  if (with_diameter) derived_line(EQ_DIAMETER, cross_section_values(c, 1).diameter, Kind::length);
  if (steel_shape_is_pipe(c)) {
    pipe_lines(c);
  } else {
    ih_lines(c);
  }
}

// The table of bar (or strand) positions: by coordinates for the circular
// and rectangular layouts, by area, diameter and coordinates for a manual
// layout.
void bar_table(int c, bool strands, int32_t layout, int n) {
  const XSECIN_T& X = XSECIN;
  const auto& values = strands ? X.XNSTV : X.XNRBV;
  // A value of bar j, printed in the unit of its column.
  const auto value = [&](int j, xnbar::Column k) {
    return converted(kind_of(xnbar::COLUMNS, k), values(c, j, k));
  };
  const std::string_view mm = UNITLB.ULENS2();
  const std::string_view lead = strands ? " - STRAND " : " - REBAR ";
  const std::string gap(strands ? 6 : 7, ' ');
  const bool manual = layout == 2;
  if (manual) {
    const char* label = strands ? " STRAND A , D, COORDS: " : " REINF. A , D, COORDS: ";
    write_formatted(U, FMT_MANUAL_HEAD, label, mm, mm, mm, mm);
  } else {
    const char* label = strands ? " STRAND COORDS       : " : " REINF. COORDS       : ";
    write_formatted(U, FMT_COORDS_HEAD, label, mm, mm);
  }
  for (int j = 1; j <= n; ++j) {
    write_formatted(U, FMT_BAR, lead, j, gap);
    if (manual) {
      OUTREAL(U, 13, 5, value(j, xnbar::AREA));
      OUTBLK(U, 3);
      OUTREAL(U, 13, 5, value(j, xnbar::DIAMETER));
      OUTBLK(U, 3);
    }
    OUTREAL(U, 13, 5, value(j, xnbar::COORDINATE_1));
    OUTBLK(U, 3);
    OUTREAL(U, 13, 5, value(j, xnbar::COORDINATE_2));
    write_record(U);
  }
}

void rebar_block(int c) {
  const XSECIN_T& X = XSECIN;
  const int n = bar_count(X.XNRBI(c, xnrbi::COUNT));
  const int32_t layout = X.XNRBI(c, xnrbi::LAYOUT);
  const bool by_layout = layout == 0 || layout == 1;
  count_line(" NUMBER REBARS       : ", X.XNRBI(c, xnrbi::COUNT));
  if (by_layout) {
    value_line(" DIAMETER REINF.     : ", column(c, xnrbr::DIAMETER));
    value_line(" AREA REINFORCEMENT  : ", column(c, xnrbr::AREA));
  }
  value_line(" ES REINFORCEMENT    : ", column(c, xnrbr::ES));
  value_line(" FY REINFORCEMENT    : ", column(c, xnrbr::FY));
  write_formatted(U, FMT_TWO_TEXTS, " REINF. LAYOUT       : ", layout_name(layout, false));
  if (by_layout) {
    value_line(COVER, column(c, xnrbr::COVER));
    bar_table(c, false, layout, n);
  } else if (layout == 2) {
    bar_table(c, false, layout, n);
  }
}

void confinement_block(int c, int32_t type) {
  const XSECIN_T& X = XSECIN;
  text_line(" CONFINED SECTION      ");
  if (type == 2) {
    const int32_t kind = X.XNTRI(c, xntri::TYPE);
    if (kind == 0) write_formatted(U, FMT_TWO_TEXTS, " TRANSV. REINF. TYPE : ", " SPIRAL      ");
    if (kind == 1) write_formatted(U, FMT_TWO_TEXTS, " TRANSV. REINF. TYPE : ", " HOOP        ");
  }
  count_line(" NUMBER TR. REBARS   : ", X.XNTRI(c, xntri::COUNT));
  if (type == 1) {
    count_line(" NUMBER LEGS Y       : ", X.XNTRI(c, xntri::LEGS_Y));
    count_line(" NUMBER LEGS Z       : ", X.XNTRI(c, xntri::LEGS_Z));
  }
  value_line(" DIAMETER TR. REINF. : ", column(c, xntrr::DIAMETER));
  value_line(" AREA TRANSV. REINF. : ", column(c, xntrr::AREA));
  value_line(" SPACING TR. REINF.  : ", column(c, xntrr::SPACING));
  value_line(" FY TRANSV. REINF.   : ", column(c, xntrr::FY));
  if (X.XNFLG(c, xnflg::STRAIN_HARDENING) > 0) {
    text_line(" USE STRAIN HARDENING MODEL ");
    value_line(" ESH                 : ", column(c, xnsh::ESH));
    value_line(" ESU                 : ", column(c, xnsh::ESU));
    value_line(" FU/FY               : ", column(c, xnps::FU_FY));
  }
}

void strand_block(int c) {
  const XSECIN_T& X = XSECIN;
  const int n = bar_count(X.XNSTI(c, xnsti::COUNT));
  const int32_t layout = X.XNSTI(c, xnsti::LAYOUT);
  const bool by_layout = layout == 0 || layout == 1;
  count_line(" NUMBER STRANDS      : ", X.XNSTI(c, xnsti::COUNT));
  if (by_layout) {
    value_line(" DIAMETER STRAND     : ", column(c, xnstr::DIAMETER));
    value_line(" AREA STRAND         : ", column(c, xnstr::AREA));
  }
  write_formatted(U, FMT_TWO_TEXTS, " STRAND TYPE         : ", strand_type_name(X.XNSTI(c, xnsti::TYPE)));
  value_line(" FU STRAND           : ", column(c, xnstr::FU));
  value_line(" ES STRAND           : ", column(c, xnps::STRAND_MODULUS));
  // A prestressed section prints the ratio of its strain-hardening model as
  // the initial prestressing force, with the unit of a force.
  value_line(" INITIAL PRESS. FORCE: ", X.XNPS(c, xnps::FU_FY), Kind::force);
  // The fraction of losses has no unit: its line ends after one blank.
  write_formatted(U, FMT_LABEL, " FRACT. PRESS. LOSSES: ");
  OUTREAL(U, 13, 5, X.XNPS(c, xnps::LOSSES));
  write_formatted(U, FMT_UNIT_END, "");
  value_line(" FORCE AFTER LOSSES  : ", column(c, xnstr::FORCE_AFTER_LOSSES));
  write_formatted(U, FMT_TWO_TEXTS, " STRAND LAYOUT       : ", layout_name(layout, true));
  if (by_layout) {
    value_line(COVER, column(c, xnstr::COVER));
    bar_table(c, true, layout, n);
  } else if (layout == 2) {
    bar_table(c, true, layout, n);
  }
}

void nonlinear_section(int c) {
  const XSECIN_T& X = XSECIN;
  const int32_t type = X.XNTYP(c);
  const int32_t embedded = X.XNOPT(c, xnopt::EMBEDDED_STEEL);
  const int32_t ih = X.XNOPT(c, xnopt::IH_SELECTOR);
  const CrossSectionValues eq = cross_section_values(c, 1);

  text_line(" TYPE                :  NONLINEAR");
  write_formatted(U, FMT_TEXT, std::string(SHAPE_TYPE) + nonlinear_type_name(type, ih));
  switch (type) {
    case 1:
      derived_line(EQ_DIAMETER, eq.diameter, Kind::length);
      value_line(EXT_WIDTH, column(c, xndim::EXTERNAL_WIDTH));
      value_line(EXT_DEPTH, column(c, xndim::EXTERNAL_DEPTH));
      break;
    case 2: value_line(EXT_DIAMETER, column(c, xndim::EXTERNAL_DIAMETER)); break;
    case 3: value_line(" CONCRETE DIAMETER   : ", column(c, xndim::EXTERNAL_DIAMETER)); break;
    case 4:
      value_line(EXT_DIAMETER, column(c, xndim::EXTERNAL_DIAMETER));
      value_line(" VOID DIAMETER       : ", column(c, xndim::VOID_DIAMETER));
      break;
    case 5:
      derived_line(EQ_DIAMETER, eq.diameter, Kind::length);
      value_line(EXT_WIDTH, column(c, xndim::EXTERNAL_WIDTH));
      value_line(" CORNER CHAMFER      : ", column(c, xndim::CORNER_CHAMFER));
      value_line(" VOID DIAMETER       : ", column(c, xndim::VOID_DIAMETER));
      break;
    case 6:
      derived_line(EQ_DIAMETER, eq.diameter, Kind::length);
      value_line(EXT_WIDTH, column(c, xndim::EXTERNAL_WIDTH));
      value_line(" VOID DIAMETER       : ", column(c, xndim::VOID_DIAMETER));
      break;
    default: break;
  }

  if (type >= 1 && type <= 6) value_line(" CONCRETE FC         : ", column(c, xnmat::FC));
  if (type == 3) {
    if (X.XNDIM(c, xndim::CASING_DIAMETER) > 0.0 && X.XNDIM(c, xndim::CASING_THICKNESS) > 0.0) {
      value_line(" DIAMETER CASING     : ", column(c, xndim::CASING_DIAMETER));
      value_line(" THICKNESS CASING    : ", column(c, xndim::CASING_THICKNESS));
      value_line(" ES CASING           : ", column(c, xnmat::CASING_ES));
      value_line(" FY CASING           : ", column(c, xnmat::CASING_FY));
    } else {
      text_line(" DIAMETER CASING     : NO CASING");
    }
    if (const char* text = embedded_steel_text(embedded, ih)) text_line(text);
    if (embedded == 1) pipe_lines(c);
    if (embedded == 2) ih_lines(c);
    if (embedded == 3) steel_shape_lines(c, false);
  }
  if (type == 7) pipe_lines(c);
  if (type == 8) {
    derived_line(EQ_DIAMETER, eq.diameter, Kind::length);
    ih_lines(c);
  }
  if (type == 9) steel_shape_lines(c, X.XNFLG(c, xnflg::EQUIVALENT_DIAMETER) == 0);
  if ((type >= 7 && type <= 9) || (type == 3 && embedded > 0)) {
    value_line(" ES STEEL            : ", column(c, xnmat::STEEL_ES));
    value_line(" FY STEEL            : ", column(c, xnmat::STEEL_FY));
  }
  if (type >= 1 && type <= 3) {
    if (X.XNRBI(c, xnrbi::COUNT) > 0) rebar_block(c);
    derived_line(EQ_YOUNG, eq.modulus, Kind::stress);
  }
  if ((type == 1 || type == 2) && X.XNCONF(c) > 0) confinement_block(c, type);
  if (type >= 4 && type <= 6) {
    if (X.XNSTI(c, xnsti::COUNT) > 0) strand_block(c);
    derived_line(EQ_YOUNG, eq.modulus, Kind::stress);
  }
  if (type == 10) {
    // A user-defined EI section: its external diameter, and the modulus that
    // gives the circle of that diameter its set's rigidity.
    value_line(EQ_DIAMETER, column(c, xndim::EXTERNAL_DIAMETER));
    // With a moment-curvature set of the first axis the modulus is shown
    // only in three dimensions and only when the second axis has no set.
    const bool modulus =
        X.XNFLG(c, xnflg::MPHI_SET_Z) == 0 || (three_d() && X.XNFLG(c, xnflg::MPHI_SET_Y) == 0);
    if (modulus) derived_line(YOUNG, eq.modulus, Kind::stress);
  }
}

// ---- property tables ----

// One row of the elastic table: the top values (end 1) or, for a tapered
// section, the bottom values (end 2).
void elastic_row(int c, int end, bool tapered) {
  const CrossSectionValues v = cross_section_values(c, end);
  if (three_d()) {
    if (end == 1) {
      OUTBLK(U, 2);
      OUTINT(U, 5, c);
      OUTBLK(U, 1);
      write_formatted(U, FMT_ROW_LEAD, tapered ? " TOP" : "    ");
    } else {
      write_formatted(U, FMT_ROW_LEAD, "         BOT");
    }
    OUTREAL(U, 12, 4, UNITM3(v.diameter));
    OUTREAL(U, 14, 5, UNITM3(v.perimeter));
    OUTREAL(U, 12, 4, UNITM6(v.area));
    OUTREAL(U, 12, 4, UNITM12(v.iz));
    OUTREAL(U, 12, 4, UNITM12(v.iy));
    OUTBLK(U, 1);
    OUTREAL(U, 12, 4, UNITKI(v.gj));
    OUTREAL(U, 12, 4, UNITKI(v.mz));
    OUTREAL(U, 12, 4, UNITKI(v.vz));
  } else {
    if (end == 1) {
      OUTBLK(U, 5);
      OUTINT(U, 5, c);
      OUTBLK(U, 1);
      write_formatted(U, FMT_ROW_LEAD, tapered ? " TOP " : "     ");
    } else {
      write_formatted(U, FMT_ROW_LEAD, "            BOT ");
    }
    OUTREAL(U, 14, 5, UNITM3(v.diameter));
    OUTREAL(U, 14, 5, UNITM3(v.perimeter));
    OUTREAL(U, 14, 5, UNITM6(v.area));
    OUTREAL(U, 14, 5, UNITM12(v.iz));
    OUTREAL(U, 14, 5, UNITKI(v.mz));
    OUTREAL(U, 14, 5, UNITKI(v.vz));
  }
  OUTEOL(U);
}

void elastic_table(int n) {
  const XSECIN_T& X = XSECIN;
  const UNITLB_T& l = UNITLB;
  const std::string area = unit_of(Kind::area), i4 = fourth_power_unit();
  const std::string moment = unit_of(Kind::moment), force = unit_of(Kind::force);
  write_formatted(U, FMT_ELASTIC_TITLE);
  if (three_d()) {
    write_formatted(U, FMT_ELASTIC_HEAD_3D, l.ULENS2(), l.ULENS2(), area, i4, i4, gj_unit(), moment, force);
  } else {
    write_formatted(U, FMT_ELASTIC_HEAD_2D, l.ULENS2(), l.ULENS2(), area, i4, moment, force);
  }
  for (int c = 1; c <= n; ++c) {
    if (X.XSKIND(c) != 0) continue;
    const bool tapered = X.XETAPR(c) > 0;
    elastic_row(c, 1, tapered);
    if (tapered) elastic_row(c, 2, tapered);
  }
}

// The values of a nonlinear section are derived from its shape, dimensions
// and materials: a computed table.
void nonlinear_table(int n) {
  const InputEchoScope computed(0);
  const XSECIN_T& X = XSECIN;
  const UNITLB_T& l = UNITLB;
  const std::string area = unit_of(Kind::area), i4 = fourth_power_unit();
  const std::string moment = unit_of(Kind::moment), force = unit_of(Kind::force);
  write_formatted(U, FMT_NONLINEAR_TITLE);
  if (three_d()) {
    write_formatted(U, FMT_NONLINEAR_HEAD_3D, l.ULENS2(), l.ULENS2(), area, i4, i4, gj_unit(), moment, force);
  } else {
    write_formatted(U, FMT_NONLINEAR_HEAD_2D, l.ULENS2(), l.ULENS2(), area, i4, moment, force);
  }
  for (int c = 1; c <= n; ++c) {
    if (X.XSKIND(c) != 1) continue;
    const CrossSectionValues v = cross_section_values(c, 1);
    // A user-defined EI section shows its moment-curvature sets; an axis
    // without a set shows its second moment of area.
    const bool user_ei = X.XNTYP(c) == 10;
    const int32_t index_z = user_ei ? X.XNFLG(c, xnflg::MPHI_SET_Z) : 0;
    const int32_t index_y = user_ei ? X.XNFLG(c, xnflg::MPHI_SET_Y) : 0;
    const double iz = user_ei && index_z == 0 ? v.iz : 0.0;
    const double iy = user_ei && index_y == 0 ? v.iy : 0.0;
    if (three_d()) {
      OUTBLK(U, 2);
      OUTINT(U, 5, c);
      OUTBLK(U, 1);
      OUTREAL(U, 11, 4, UNITM3(v.diameter));
      OUTREAL(U, 11, 4, UNITM3(v.perimeter));
      OUTREAL(U, 11, 4, UNITM6(v.area));
      OUTREAL(U, 11, 4, UNITM12(iz));
      OUTREAL(U, 11, 4, UNITM12(iy));
      OUTBLK(U, 2);
      OUTREAL(U, 11, 4, UNITKI(v.gj));
      OUTBLK(U, 2);
      OUTINT(U, 5, index_z);
      OUTBLK(U, 4);
      OUTINT(U, 5, index_y);
      OUTBLK(U, 4);
      OUTREAL(U, 11, 4, UNITKI(v.mz));
      OUTREAL(U, 11, 4, UNITKI(v.vz));
    } else {
      OUTBLK(U, 5);
      OUTINT(U, 5, c);
      OUTBLK(U, 6);
      OUTREAL(U, 14, 5, UNITM3(v.diameter));
      OUTREAL(U, 14, 5, UNITM3(v.perimeter));
      OUTREAL(U, 14, 5, UNITM6(v.area));
      OUTREAL(U, 14, 5, UNITM12(iz));
      OUTBLK(U, 5);
      OUTINT(U, 5, index_z);
      OUTREAL(U, 14, 5, UNITKI(v.mz));
      OUTREAL(U, 14, 5, UNITKI(v.vz));
    }
    OUTEOL(U);
  }
}

}  // namespace

void echo_cross_sections(int32_t& /*status*/) {
  const XSECIN_T& X = XSECIN;
  const int n = std::clamp(int(X.NXSEC), 0, MXXSEC);
  write_formatted(U, FMT_TITLE);
  bool any_elastic = false, any_nonlinear = false;
  for (int c = 1; c <= n; ++c) {
    write_formatted(U, FMT_NUMBER, c);
    name_line(" SECTION NAME        : ", X.XSNAME(c));
    if (X.XSKIND(c) == 0) {
      any_elastic = true;
      elastic_section(c);
    } else {
      any_nonlinear = true;
      nonlinear_section(c);
    }
  }
  write_formatted(U, FMT_PROPS_TITLE);
  if (any_elastic) elastic_table(n);
  if (any_nonlinear) nonlinear_table(n);
}

}  // namespace korva
