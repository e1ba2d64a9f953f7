// Sections 5 to 22 of the input data file in their order, each under its
// condition of presence, and the checks of the references between the
// tables once the whole file is read.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/status.h"
#include "common/text.h"
#include "common/unitconv.h"
#include "input/input.h"
#include "input/reader.h"
#include "input/sections.h"

namespace korva {

namespace {

// The items that a reference may name: numbers 1 to `count`, and their names
// for a message.
struct Items {
  int32_t count;
  std::string_view one;   // "LOAD CASE"
  std::string_view many;  // "LOAD CASES"
};

std::string there_are(const Items& items) {
  const std::string many(items.many);
  if (items.count <= 0) return "THERE ARE NO " + many;
  if (items.count == 1) return "THERE IS 1 " + std::string(items.one);
  return "THERE ARE " + std::to_string(items.count) + " " + many;
}

// True when `value` names one of the items; otherwise the reference of `what`
// is refused with a message that says what exists, at `line`, the line of
// the record that holds the reference.
bool check_defined(int32_t& status, const std::string& what, int64_t value, const Items& items, long line) {
  if (value >= 1 && value <= items.count) return true;
  refuse_after_reading(status, status::MISSING_ITEM, what,
                       std::string(items.one) + " " + std::to_string(value) + " IS NOT DEFINED (" +
                           there_are(items) + ")",
                       line);
  return false;
}

// A value that the analysis can use only above 0 (`zero_too`: 0 is refused
// as well) or at 0 and above: `what` names its row, record and item, `unit`
// its unit as given, `need` what needs it, `line` the line of its record.
// False, with the run refused (status 46), when its sign is one the
// analysis cannot use.
bool check_sign(int32_t& status, const std::string& what, double value, std::string_view unit,
                bool zero_too, const std::string& need, long line) {
  if (value > 0.0 || (!zero_too && value == 0.0)) return true;
  refuse_after_reading(status, status::BAD_CONTROL, what,
                       value_text(value) + " " + std::string(unit) + " GIVEN; " + need +
                           (zero_too ? " NEEDS A VALUE ABOVE 0" : " NEEDS A VALUE OF 0 OR ABOVE"),
                       line);
  return false;
}

Items piles() {
  if (RUNCTL.IANTYP == 2) return {INPCNT.NPIL2D, "PILE ROW", "PILE ROWS"};
  return {INPCNT.NPIL3D, "PILE", "PILES"};
}

// The highest pile that an assignment reaches, 0 when it reaches none. Its
// piles are lo, lo + step, ... up to hi (lo and hi the first and last pile in
// increasing order, the last being the first when it is 0); a step of 0 takes
// the two end piles, a negative step walks down from lo to pile 1, and a
// range that starts at 0 or below places nothing.
int64_t last_pile(const ASSIGN& a) {
  const int64_t end = a.END_PILE != 0 ? a.END_PILE : a.INI_PILE;
  const int64_t lo = std::min<int64_t>(a.INI_PILE, end);
  const int64_t hi = std::max<int64_t>(a.INI_PILE, end);
  if (lo <= 0) return 0;
  int64_t step = a.INC_PILE;
  if (step == 0) step = lo == hi ? 1 : hi - lo;
  if (step < 0) return lo;
  return lo + (hi - lo) / step * step;
}

// A distributed-load or soil-movement assignment: a set number of 0 or below
// is no set; the set along Z is used only in 3D.
bool check_assignment(int32_t& status, const std::string& what, const ASSIGN& a,
                      const Items& sets) {
  const long line = record_line(3, what);
  if (a.SET_Y > 0 && !check_defined(status, what + ", SET ALONG Y", a.SET_Y, sets, line)) return false;
  if (RUNCTL.IANTYP != 2 && a.SET_Z > 0 &&
      !check_defined(status, what + ", SET ALONG Z", a.SET_Z, sets, line)) {
    return false;
  }
  const int64_t last = last_pile(a);
  return last == 0 || check_defined(status, what + ", PILE RANGE", last, piles(), line);
}

bool check_cases(int32_t& status) {
  begin_section(3);
  const LCASE_T& L = LCASE;
  const Items dlsets{INPCNT.NDLSTS, "DISTRIBUTED-LOAD SET", "DISTRIBUTED-LOAD SETS"};
  const Items smsets{INPCNT.NSMSTS, "SOIL-MOVEMENT SET", "SOIL-MOVEMENT SETS"};
  for (int c = 1; c <= L.NLCASE; ++c) {
    const std::string what = "LOAD CASE " + std::to_string(c);
    for (int k = 1; k <= L.LCNDST(c); ++k) {
      if (!check_assignment(status, what + ", DISTRIBUTED-LOAD ASSIGNMENT " + std::to_string(k),
                            L.LCDIST(c, k), dlsets)) {
        return false;
      }
    }
    for (int k = 1; k <= L.LCNSMV(c); ++k) {
      if (!check_assignment(status, what + ", SOIL-MOVEMENT ASSIGNMENT " + std::to_string(k),
                            L.LCSMOV(c, k), smsets)) {
        return false;
      }
    }
  }
  return true;
}

bool check_combinations(int32_t& status) {
  begin_section(4);
  const Items cases{LCASE.NLCASE, "LOAD CASE", "LOAD CASES"};
  for (int b = 1; b <= LCOMB.NLCOMB; ++b) {
    for (int k = 1; k <= LCOMB.CBNMEM(b); ++k) {
      const std::string what =
          "LOAD COMBINATION " + std::to_string(b) + ", MEMBER " + std::to_string(k);
      if (!check_defined(status, what, LCOMB.CBCASE(b, k), cases, record_line(4, what))) return false;
    }
  }
  return true;
}

// The columns of a pile row that name other tables.
struct PileRefs {
  int32_t prop, pyset, lscrv, trcrv, rfset, lsgen, trgen;
};

// The pile table of the input echo prints the numbers of a pile row in five
// columns, also those this run does not use (a depth-factor set without
// depth factors, say), and in two dimensions the piles a row stands for.
inline constexpr int32_t PRINTED_MIN = -9999, PRINTED_MAX = 99999;

bool check_printed_number(int32_t& status, const std::string& what, int32_t value, long line) {
  if (value >= PRINTED_MIN && value <= PRINTED_MAX) return true;
  refuse_after_reading(status, status::BAD_CONTROL, what,
                       std::to_string(value) + " GIVEN; THE PILE TABLE PRINTS IT: IT MUST LIE BETWEEN " +
                           std::to_string(PRINTED_MIN) + " AND " + std::to_string(PRINTED_MAX),
                       line);
  return false;
}

// A row of a two-dimensional arrangement stands for at least one pile, and
// for no more piles than the engine takes in a group.
bool check_piles_in_row(int32_t& status, const std::string& what, int32_t count, long line) {
  if (count >= 1 && count <= MXPILE) return true;
  refuse_after_reading(status, status::BAD_CONTROL, what,
                       std::to_string(count) + " GIVEN; A ROW STANDS FOR 1 TO " + std::to_string(MXPILE) + " PILES",
                       line);
  return false;
}

// The line of a record of pile row p ("RECORD 1").
long pile_record_line(const std::string& row, std::string_view record) {
  return record_line(7, row + ", " + std::string(record));
}

PileRefs pile_refs(int p) {
  const PILROW_T& R = PILROW;
  if (RUNCTL.IANTYP == 2) {
    const auto c = [&](pil2i::Column k) { return R.PIL2I(p, k); };
    return {c(pil2i::PROPERTY),         c(pil2i::PY_SET), c(pil2i::AXIAL_CURVE), 0,
            c(pil2i::DEPTH_FACTOR_SET), c(pil2i::GENERATED_AXIAL_CURVE), 0};
  }
  const auto c = [&](pil3i::Column k) { return R.PIL3I(p, k); };
  return {c(pil3i::PROPERTY),         c(pil3i::PY_SET),
          c(pil3i::AXIAL_CURVE),      c(pil3i::TORQUE_CURVE),
          c(pil3i::DEPTH_FACTOR_SET), c(pil3i::GENERATED_AXIAL_CURVE),
          c(pil3i::GENERATED_TORQUE_CURVE)};
}

// The set and curve numbers of pile row p fit the columns of the pile table.
bool check_printed_numbers(int32_t& status, int p, const std::string& what) {
  if (RUNCTL.IANTYP == 2) {
    for (const pil2i::Column k : {pil2i::PY_SET, pil2i::AXIAL_CURVE, pil2i::DEPTH_FACTOR_SET,
                                  pil2i::GENERATED_AXIAL_CURVE}) {
      const InputColumn& c = pil2i::COLUMNS[k - 1];
      if (!check_printed_number(status, column_place(what, c), PILROW.PIL2I(p, k), pile_record_line(what, c.record))) {
        return false;
      }
    }
    return true;
  }
  for (const pil3i::Column k : {pil3i::PY_SET, pil3i::AXIAL_CURVE, pil3i::TORQUE_CURVE,
                                pil3i::DEPTH_FACTOR_SET, pil3i::GENERATED_AXIAL_CURVE,
                                pil3i::GENERATED_TORQUE_CURVE}) {
    const InputColumn& c = pil3i::COLUMNS[k - 1];
    if (!check_printed_number(status, column_place(what, c), PILROW.PIL3I(p, k), pile_record_line(what, c.record))) {
      return false;
    }
  }
  return true;
}

// A pile row's property set always; its p-y set only with user p-y curves and
// its depth-factor set only with depth factors (0 is none for both); its user
// curves (0 is none, the generated curve applies); the number of its
// generated curves (0 being none), whether the curve applies or not: a
// number that names no curve of section 13 or 14 names nothing, also where a
// user curve or the want of soil layers leaves it unused.
bool check_pile_row(int32_t& status, int p, const Items& row) {
  const RUNCTL_T& C = RUNCTL;
  const PileRefs r = pile_refs(p);
  const bool d3 = C.IANTYP == 3;
  const std::string what = std::string(row.one) + " " + std::to_string(p);
  // Every reference of a row stands in its record 1.
  const long line = pile_record_line(what, "RECORD 1");
  if (!d3 && !check_piles_in_row(status, column_place(what, pil2i::COLUMNS[pil2i::PILES_IN_ROW - 1]),
                                 PILROW.PIL2I(p, pil2i::PILES_IN_ROW), line)) {
    return false;
  }
  return check_defined(status, what + ", PROPERTY", r.prop,
                       {PILPRP.NPPROP, "PILE PROPERTY", "PILE PROPERTIES"}, line) &&
         (C.IUSRPY != 1 || r.pyset == 0 ||
          check_defined(status, what + ", P-Y SET", r.pyset,
                        {PYUSR.NPYUSR, "USER P-Y SET", "USER P-Y SETS"}, line)) &&
         (r.lscrv == 0 ||
          check_defined(status, what + ", LOAD-SETTLEMENT CURVE", r.lscrv,
                        {USRAXL.NUSRAX, "USER AXIAL CURVE", "USER AXIAL CURVES"}, line)) &&
         (!d3 || r.trcrv == 0 ||
          check_defined(status, what + ", TORQUE-ROTATION CURVE", r.trcrv,
                        {USRTOR.NUSRTR, "USER TORQUE CURVE", "USER TORQUE CURVES"}, line)) &&
         (C.IDEPRF != 1 || r.rfset == 0 ||
          check_defined(status, what + ", DEPTH-FACTOR SET", r.rfset,
                        {DEPRF.NDRFS, "DEPTH-FACTOR SET", "DEPTH-FACTOR SETS"}, line)) &&
         (r.lsgen == 0 ||
          check_defined(status, what + ", GENERATED AXIAL CURVE", r.lsgen,
                        {INPCNT.NLSGIN, "GENERATED AXIAL CURVE", "GENERATED AXIAL CURVES"}, line)) &&
         (!d3 || r.trgen == 0 ||
          check_defined(status, what + ", GENERATED TORQUE CURVE", r.trgen,
                        {INPCNT.NTRGIN, "GENERATED TORQUE CURVE", "GENERATED TORQUE CURVES"}, line)) &&
         check_printed_numbers(status, p, what);
}

// The property set of a pile must describe a pile: at least one section
// and one increment (the node spacing is the length over the increments).
bool check_pile_property(int32_t& status, int p, const Items& row) {
  const int32_t k = pile_refs(p).prop;
  const std::string row_name = std::string(row.one) + " " + std::to_string(p);
  const std::string what = row_name + ", PROPERTY " + std::to_string(k);
  // At the line of the row that names the property.
  const long line = pile_record_line(row_name, "RECORD 1");
  if (PILPRP.PPNSEC(k) < 1) {
    refuse_value(status, what, "THE PROPERTY HAS NO SECTIONS", line);
    return false;
  }
  if (PILPRP.PPINC(k) < 1) {
    refuse_value(status, what, "THE PROPERTY HAS " + std::to_string(PILPRP.PPINC(k)) +
                                   " INCREMENTS, AT LEAST 1 IS NEEDED", line);
    return false;
  }
  return true;
}

bool check_pile_rows(int32_t& status) {
  if (RUNCTL.IANTYP != 2 && RUNCTL.IANTYP != 3) return true;
  begin_section(7);
  const Items rows = piles();
  for (int p = 1; p <= rows.count; ++p) {
    if (!check_pile_row(status, p, rows) || !check_pile_property(status, p, rows)) return false;
  }
  return true;
}

// The first pile row whose property is k, 0 when none is.
int first_pile_of(int32_t k) {
  if (RUNCTL.IANTYP != 2 && RUNCTL.IANTYP != 3) return 0;
  const Items rows = piles();
  for (int p = 1; p <= rows.count; ++p) {
    if (pile_refs(p).prop == k) return p;
  }
  return 0;
}

bool check_properties(int32_t& status) {
  begin_section(8);
  const Items sections{XSECIN.NXSEC, "CROSS SECTION", "CROSS SECTIONS"};
  for (int p = 1; p <= PILPRP.NPPROP; ++p) {
    // The length of a pile (a property that no pile uses is left as given).
    const std::string property = "PILE PROPERTY " + std::to_string(p);
    const InputColumn& length = pilprp::COLUMNS[pilprp::LENGTH - 1];
    if (const int pile = first_pile_of(p);
        pile > 0 && !check_sign(status, column_place(property, length), PILPRP.PPLEN(p), trim(UNITLB.ULENB2()), true,
                                std::string(piles().one) + " " + std::to_string(pile) + " OF THIS PROPERTY",
                                record_line(8, property + ", " + std::string(length.record)))) {
      return false;
    }
    for (int j = 1; j <= PILPRP.PPNSEC(p); ++j) {
      const std::string what = property + ", SECTION " + std::to_string(j);
      if (!check_defined(status, what, PILPRP.PPXSEC(p, j), sections, record_line(8, what))) return false;
    }
  }
  return true;
}

// A value of a nonlinear cross section that its stiffness needs, and the
// column it is given in.
struct NeededValue {
  const InputColumn* column;
  double value;
};

// The dimensions and materials from which the stiffness of a nonlinear cross
// section of a concrete, prestressed, cased or steel pile is formed; a
// user-defined EI section (type 10) needs none of them. A named steel shape
// (type 9, or embedded in a type 3 shaft) is built from its dimensions, its
// designation being only a label.
std::vector<NeededValue> needed_values(int c) {
  const XSECIN_T& X = XSECIN;
  // A dimension or a material, with its column.
  const auto dim = [&](xndim::Column k) { return NeededValue{&xndim::COLUMNS[k - 1], X.XNDIM(c, k)}; };
  const auto mat = [&](xnmat::Column k) { return NeededValue{&xnmat::COLUMNS[k - 1], X.XNMAT(c, k)}; };
  const NeededValue fc = mat(xnmat::FC);
  const NeededValue es = mat(xnmat::STEEL_ES);
  const std::vector<NeededValue> pipe = {dim(xndim::STEEL_DIAMETER), mat(xnmat::STEEL_THICKNESS), es};
  const std::vector<NeededValue> ih = {dim(xndim::EXTERNAL_WIDTH), dim(xndim::EXTERNAL_DEPTH),
                                       dim(xndim::FLANGE_THICKNESS), dim(xndim::WEB_THICKNESS), es};
  switch (X.XNTYP(c)) {
    case 1: return {dim(xndim::EXTERNAL_WIDTH), dim(xndim::EXTERNAL_DEPTH), fc};
    case 2:
    case 4: return {dim(xndim::EXTERNAL_DIAMETER), fc};
    // The external diameter of a cased pile is the diameter of its concrete;
    // an embedded named shape is built as a type 9 pile's.
    case 3: {
      std::vector<NeededValue> v = {dim(xndim::EXTERNAL_DIAMETER), fc};
      if (X.XNOPT(c, xnopt::EMBEDDED_STEEL) == 3) {
        const std::vector<NeededValue>& steel = steel_shape_is_pipe(c) ? pipe : ih;
        v.insert(v.end(), steel.begin(), steel.end());
      }
      return v;
    }
    case 5:
    case 6: return {dim(xndim::EXTERNAL_WIDTH), fc};
    case 7: return pipe;
    case 8: return ih;
    case 9: return steel_shape_is_pipe(c) ? pipe : ih;
    default: return {};
  }
}

// The unit in which the input gives a dimension or a material of a cross
// section.
std::string section_unit(const InputColumn& c) {
  return std::string(trim(c.unit == InputUnit::STRESS ? UNITLB.USTRS() : UNITLB.ULENS2()));
}

// A dimension or material of a nonlinear section as given, with its unit
// ("300.000 MM").
std::string given(const InputColumn& col, double v) { return value_text(v) + " " + section_unit(col); }

// The line of a record of cross section c, by the name it was read under
// ("TYPE AND DIMENSIONS", "TOP VALUES 9 TO 18").
long section_record_line(int c, std::string_view record) {
  return record_line(9, "CROSS SECTION " + std::to_string(c) + ", " + std::string(record));
}

// The diameter of an elastic section, at its top and at its bottom: the
// width of the pile against the soil, 0 or above (a tapered section may
// narrow to 0 at one end); and its Young's modulus, above 0: the bending and
// axial stiffness of the pile are its product with the section's second
// moments and area.
bool check_elastic_values(int32_t& status, int c) {
  const XSECIN_T& X = XSECIN;
  const std::string row = "CROSS SECTION " + std::to_string(c) + " (" + std::string(trim_right(X.XSNAME(c))) + ")";
  const InputColumn& d = xetop::COLUMNS[xetop::DIAMETER - 1];
  const InputColumn& e = xetop::COLUMNS[xetop::ELASTIC_MODULUS - 1];
  const std::string need = "THE WIDTH OF THE PILE AGAINST THE SOIL";
  const std::string stiffness = "THE STIFFNESS OF THE PILE";
  const std::string_view length = trim(UNITLB.ULENS2());
  const std::string_view stress = trim(UNITLB.USTRS());
  // The bottom's values are those of records 3 and 4 of a tapered section;
  // the top's otherwise, checked first.
  const bool tapered = X.XETAPR(c) > 0;
  const long top1 = section_record_line(c, "TOP VALUES 1 TO 8");
  const long top2 = section_record_line(c, "TOP VALUES 9 TO 18");
  const long bottom1 = tapered ? section_record_line(c, "BOTTOM VALUES 1 TO 8") : top1;
  const long bottom2 = tapered ? section_record_line(c, "BOTTOM VALUES 9 TO 18") : top2;
  return check_sign(status, column_place(row, d), X.XETOP(c, xetop::DIAMETER), length, false, need, top1) &&
         check_sign(status, row + ", RECORD 3, " + column_item(d), X.XEBOT(c, xetop::DIAMETER), length, false, need,
                    bottom1) &&
         check_sign(status, column_place(row, e), X.XETOP(c, xetop::ELASTIC_MODULUS), stress, true, stiffness,
                    top2) &&
         check_sign(status, row + ", RECORD 4, " + column_item(e), X.XEBOT(c, xetop::ELASTIC_MODULUS), stress, true,
                    stiffness, bottom2);
}

// A user-defined EI section is a round pile of its external diameter, the
// width of the pile against the soil, and bends as its moment-curvature
// sets of section 17 say: the first axis's set is needed, the second
// axis's (three dimensions) may be 0, taking the first's; each set given
// has a point off the origin on each curve, from which its rigidity at
// zero curvature is taken.
bool check_user_ei(int32_t& status, int c, const std::string& what) {
  const XSECIN_T& X = XSECIN;
  MPHI_T& M = MPHI;  // read only (its accessors are not const)
  const double d = X.XNDIM(c, xndim::EXTERNAL_DIAMETER);
  if (!(d > 0.0)) {
    const InputColumn& col = xndim::COLUMNS[xndim::EXTERNAL_DIAMETER - 1];
    refuse_after_reading(status, status::SECTION_VALUES, column_place(what, col),
                         value_text(d) + " " + std::string(trim(UNITLB.ULENS2())) +
                             " GIVEN; A USER-DEFINED EI SECTION NEEDS ITS EXTERNAL DIAMETER ABOVE 0,"
                             " THE WIDTH OF THE PILE AGAINST THE SOIL",
                         section_record_line(c, col.record));
    return false;
  }
  const int32_t sets = std::clamp(M.NMPHI, 0, MXMPHI);
  for (const xnflg::Column k : {xnflg::MPHI_SET_Z, xnflg::MPHI_SET_Y}) {
    const int32_t ms = X.XNFLG(c, k);
    const InputColumn& col = xnflg::COLUMNS[k - 1];
    const std::string place = column_place(what, col);
    const long line = section_record_line(c, col.record);
    if (k == xnflg::MPHI_SET_Y && (RUNCTL.IANTYP != 3 || ms == 0)) continue;
    if (ms < 1 || ms > sets) {
      const Items defined{sets, "MOMENT-CURVATURE SET", "MOMENT-CURVATURE SETS"};
      refuse_after_reading(status, status::SECTION_VALUES, place,
                           "SET " + std::to_string(ms) +
                               " GIVEN; A USER-DEFINED EI SECTION BENDS AS A SET OF SECTION 17 SAYS (" +
                               there_are(defined) + ")",
                           line);
      return false;
    }
    const int32_t curves = std::clamp(M.MPNCRV(ms), 0, MXMCRV);
    std::string lacking = curves == 0 ? " HAS NO CURVE" : "";
    for (int l = 1; l <= curves && lacking.empty(); ++l) {
      const int32_t n = std::clamp(M.MPNPT(ms, l), 0, MXMPTS);
      bool off_origin = false;
      for (int j = 1; j <= n && !off_origin; ++j) off_origin = M.MPCURV(ms, l, j) != 0.0;
      if (!off_origin) lacking = ", CURVE " + std::to_string(l) + ", HAS NO POINT OFF THE ORIGIN";
    }
    if (!lacking.empty()) {
      refuse_after_reading(status, status::SECTION_VALUES, place,
                           "SET " + std::to_string(ms) + lacking +
                               "; A USER-DEFINED EI SECTION TAKES ITS RIGIDITY FROM ITS SET",
                           line);
      return false;
    }
  }
  return true;
}

// Every cross section that a pile property uses has a diameter of 0 or
// above and a Young's modulus above 0 where it gives them, and every
// nonlinear one the values its stiffness is formed from (the values as
// given, in the input's units), each refused at the line of its record.
bool check_section_values(int32_t& status) {
  begin_section(9);
  const XSECIN_T& X = XSECIN;
  for (int c = 1; c <= X.NXSEC; ++c) {
    bool used = false;
    for (int p = 1; p <= PILPRP.NPPROP && !used; ++p)
      for (int j = 1; j <= PILPRP.PPNSEC(p); ++j) used = used || PILPRP.PPXSEC(p, j) == c;
    if (!used) continue;
    if (X.XSKIND(c) == 0) {
      if (!check_elastic_values(status, c)) return false;
      continue;
    }
    const std::string what = "CROSS SECTION " + std::to_string(c) + " (" + std::string(trim_right(X.XSNAME(c))) +
                             "), NONLINEAR TYPE " + std::to_string(X.XNTYP(c));
    if (X.XNTYP(c) == 10 && !check_user_ei(status, c, what)) return false;
    for (const NeededValue& v : needed_values(c)) {
      if (v.value > 0.0) continue;
      refuse_after_reading(status, status::SECTION_VALUES, column_place(what, *v.column),
                           given(*v.column, v.value) + " GIVEN, A POSITIVE VALUE IS NEEDED FOR THE STIFFNESS OF THE PILE",
                           section_record_line(c, v.column->record));
      return false;
    }
    // A section that cannot be built: a void as large as the pile, two
    // corner chamfers that take the whole width of a square pile.
    const InputColumn& void_col = xndim::COLUMNS[xndim::VOID_DIAMETER - 1];
    const InputColumn& outer_col = xndim::COLUMNS[xndim::EXTERNAL_DIAMETER - 1];
    const double void_d = X.XNDIM(c, xndim::VOID_DIAMETER), outer_d = X.XNDIM(c, xndim::EXTERNAL_DIAMETER);
    if (X.XNTYP(c) == 4 && void_d >= outer_d) {
      refuse_after_reading(status, status::SECTION_VALUES, column_place(what, void_col),
                           given(void_col, void_d) + " GIVEN, NOT SMALLER THAN " + column_item(outer_col) + " " +
                               given(outer_col, outer_d) + ": THE VOID WOULD TAKE THE WHOLE PILE",
                           section_record_line(c, void_col.record));
      return false;
    }
    const InputColumn& chamfer_col = xndim::COLUMNS[xndim::CORNER_CHAMFER - 1];
    const InputColumn& width_col = xndim::COLUMNS[xndim::EXTERNAL_WIDTH - 1];
    const double chamfer = X.XNDIM(c, xndim::CORNER_CHAMFER), width = X.XNDIM(c, xndim::EXTERNAL_WIDTH);
    if (X.XNTYP(c) == 5 && 2.0 * chamfer >= width) {
      refuse_after_reading(status, status::SECTION_VALUES, column_place(what, chamfer_col),
                           given(chamfer_col, chamfer) + " GIVEN: THE CHAMFERS AT THE TWO ENDS OF A SIDE TAKE " +
                               given(chamfer_col, 2.0 * chamfer) + ", NOT LESS THAN " + column_item(width_col) + " " +
                               given(width_col, width) + ", SO THE SIDE WOULD HAVE NO FLAT: GIVE A CHAMFER BELOW "
                               "HALF THE WIDTH",
                           section_record_line(c, chamfer_col.record));
      return false;
    }
  }
  return true;
}

bool check_print_requests(int32_t& status) {
  begin_section(11);
  for (int r = 1; r <= PYREQ.NPYREQ; ++r) {
    const std::string request = "PRINT REQUEST " + std::to_string(r);
    if (!check_defined(status, request, PYREQ.PRPILE(r), piles(), record_line(11, request + ", PILE AND DEPTH"))) {
      return false;
    }
  }
  return true;
}

// A list of piles with generated curves (section 13 or 14).
bool check_pile_list(int32_t& status, int section, int32_t count,
                     const Table<int32_t, MXPROW>& list) {
  begin_section(section);
  for (int k = 1; k <= count; ++k) {
    const std::string entry = "GENERATED CURVE " + std::to_string(k);
    if (!check_defined(status, entry, list(k), piles(), record_line(section, entry + ", PILE"))) return false;
  }
  return true;
}

// The pile cap's dimensions where the analysis uses them: the width (the
// diameter of its p-y curve) and the thickness of a cap that takes soil
// resistance, and the plan and thickness of the flexible cap's plate.
bool check_cap(int32_t& status) {
  begin_section(2);
  const RUNCTL_T& C = RUNCTL;
  const std::string_view unit = trim(UNITLB.ULENB2());
  const auto check = [&](capdim::Column k, bool zero_too, const std::string& need) {
    const InputColumn& c = capdim::COLUMNS[k - 1];
    return check_sign(status, column_place("PILE CAP", c), C.CAPDIM[k], unit, zero_too, need,
                      record_line(2, c.record));
  };
  if (C.ICAPOP >= 1) {
    const std::string need = "A CAP THAT TAKES SOIL RESISTANCE (CONTROL ITEM 3)";
    if (!check(capdim::WIDTH, false, need) || !check(capdim::THICKNESS, false, need)) return false;
  }
  if (C.IFLXCP > 0 && C.IANTYP == 3) {
    const std::string need = "THE PLATE OF THE FLEXIBLE CAP (CONTROL ITEM 4)";
    for (const capdim::Column k : {capdim::LENGTH, capdim::WIDTH, capdim::THICKNESS}) {
      if (!check(k, true, need)) return false;
    }
  }
  return true;
}

// The head of every pile lies within the soil layers' extent: a pile whose
// head lies below the bottom of the soil stands in no soil, and none of its
// curves can be formed.
bool check_heads_in_soil(int32_t& status) {
  LAYIN_T& L = LAYIN;  // read only (its accessors are not const)
  if ((RUNCTL.IANTYP != 2 && RUNCTL.IANTYP != 3) || L.NLAYIN < 1) return true;
  const bool plane = RUNCTL.IANTYP == 2;
  const Items rows = piles();
  const double bottom = L.LYXBOT(L.NLAYIN);
  const std::string unit(trim(UNITLB.ULENB2()));
  for (int p = 1; p <= rows.count; ++p) {
    const double x = plane ? PILROW.PIL2R(p, pil2r::HEAD_X) : PILROW.PIL3R(p, pil3r::HEAD_X);
    if (!(x > bottom)) continue;
    begin_section(7);
    const InputColumn& c = plane ? pil2r::COLUMNS[pil2r::HEAD_X - 1] : pil3r::COLUMNS[pil3r::HEAD_X - 1];
    const std::size_t k = std::size_t(p - 1);
    refuse_value(status, column_place(std::string(rows.one) + " " + std::to_string(p), c) + " " + value_text(x) + " " + unit,
                 "THE HEAD LIES BELOW THE SOIL LAYERS (SECTION 10), WHICH END AT X = " + value_text(bottom) + " " +
                     unit + ", THE BOTTOM OF SOIL LAYER " + std::to_string(L.NLAYIN) + ": THE PILE STANDS IN NO SOIL",
                 k < READSEC.HEADLN.size() ? READSEC.HEADLN[k] : 0);
    return false;
  }
  return true;
}

// Every reference between the tables and every value whose sign the
// analysis cannot use, once the whole file is read: the first reference that
// names an item the input does not define ends the run (status 45), the
// first such value too (status 46).
void check_input_references(int32_t& status) {
  if (!check_cap(status) || !check_cases(status) || !check_combinations(status) || !check_pile_rows(status) ||
      !check_heads_in_soil(status) ||
      !check_properties(status) || !check_section_values(status) || !check_print_requests(status)) {
    return;
  }
  if (!check_pile_list(status, 13, INPCNT.NLSGIN, PILROW.LSGIN)) return;
  check_pile_list(status, 14, INPCNT.NTRGIN, PILROW.TRGIN);
}

}  // namespace

void read_sections_5_to_22(int32_t& status) {
  const RUNCTL_T& c = RUNCTL;
  read_distributed_load_sets(status);
  if (status == 0) read_soil_movement_sets(status);
  if (status == 0) read_pile_arrangement(status);
  if (status == 0) read_pile_properties(status);
  if (status == 0) read_cross_sections(status);
  if (status == 0) read_soil_layers(status);
  if (status == 0 && c.IPYPRT == 1) read_py_print_requests(status);
  if (status == 0 && c.IUSRPY == 1) read_user_py_curves(status);
  if (status == 0) read_generated_axial_piles(status);
  if (status == 0 && c.IANTYP == 3) read_generated_torque_piles(status);
  if (status == 0 && c.IUSRAX == 1) read_user_axial_curves(status);
  if (status == 0 && c.IUSRTR == 1) read_user_torque_curves(status);
  if (status == 0) read_moment_curvature_sets(status);
  if (status == 0 && XSECIN.NXSEC > 0) read_section_curve_sets(1, status);
  if (status == 0 && XSECIN.NXSEC > 0) read_section_curve_sets(2, status);
  if (status == 0 && c.IDEPRF == 1) read_depth_factors(status);
  if (status == 0) {
    // The profile has no points unless its section is present.
    SMOVPRF.NSMJ2 = 0;
    if (c.IJ2SM == 1) read_soil_movement_profile(status);
  }
  if (status == 0 && c.ICRV28 == 1) read_curve_export_selection(status);
  // Section 22 is the last part of the file: what follows it is not read.
  // Before it, a section that the control record does not ask for is not
  // read either, and is named where the file goes on.
  if (status == 0) warn_unread_rest(READSEC.NUMBER);
  if (status == 0) check_input_references(status);
}

}  // namespace korva
