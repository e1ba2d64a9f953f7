// Sections 9, 17, 18 and 19 of the input data file: the cross sections, the
// moment-curvature sets and the two families of section curve sets.
#include <climits>
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "input/input.h"
#include "input/reader.h"
#include "input/sections.h"

namespace korva {

namespace {

constexpr std::string_view ELASTIC_SHAPES =
    "0 GENERAL, 1 CIRCULAR PIPE, 2 RECTANGULAR PIPE, 3 I SECTION, 4 H SECTION, 5 NAMED STEEL SHAPE";
constexpr std::string_view STRAND_TYPES =
    "0 USER-DEFINED, 1 TO 3 GRADE 250, 270, 300 LOW-RELAXATION, 4 AND 5 SMOOTH 145 AND 160, 6 TO 8 DEFORMED 150, "
    "157, 160, 9 CARBON FIBRE CABLE";
constexpr std::string_view NONLINEAR_TYPES =
    "1 RECTANGULAR CONCRETE, 2 CIRCULAR SHAFT, 3 CASED SHAFT, 4 CIRCULAR PRESTRESSED, 5 SQUARE PRESTRESSED, "
    "6 OCTAGONAL PRESTRESSED, 7 STEEL PIPE, 8 STEEL I OR H, 9 NAMED STEEL SHAPE, 10 USER-DEFINED EI";

// A name read free-form as a record of its own, into a character variable of
// 80 characters.
bool read_name(int32_t& status, const std::string& what, std::string& name) {
  const ListItem item[] = {ListItem::of(name, 80)};
  return read_items(status, what, item);
}

// Sets rows 1 to n of a table to zero.
template <class Tab>
void zero_rows(Tab& table, int n) {
  const std::size_t per_row = Tab::count / std::size_t(Tab::extent(1));
  std::fill_n(table.data(), std::size_t(n) * per_row, 0.0);
}

// Rows 1 to n of every real table of the sections, so that a value that a
// section's kind does not read is zero.
void zero_real_rows(int n) {
  XSECIN_T& X = XSECIN;
  zero_rows(X.XETOP, n);
  zero_rows(X.XEPER, n);
  zero_rows(X.XEVAL2, n);
  zero_rows(X.XEVAL3, n);
  zero_rows(X.XEBOT, n);
  zero_rows(X.XEBPER, n);
  zero_rows(X.XEBVL2, n);
  zero_rows(X.XEBVL3, n);
  zero_rows(X.XEREAL, n);
  zero_rows(X.XNDIM, n);
  zero_rows(X.XNMAT, n);
  zero_rows(X.XNRBR, n);
  zero_rows(X.XNTRR, n);
  zero_rows(X.XNRBV, n);
  zero_rows(X.XNSTR, n);
  zero_rows(X.XNSTV, n);
  zero_rows(X.XNLSR, n);
  zero_rows(X.XNLIST, n);
  zero_rows(X.XNSH, n);
  zero_rows(X.XNPS, n);
}

// The moment option of an elastic section makes it elastic-perfectly
// plastic at its moment capacity only where the flexural rigidity is
// nonlinear (control item 9 above 0); with item 9 = 0 every section stays
// elastic whatever its moment, and a section that asks for the option is
// named with its capacities and what would use them, as the input manual
// names them in the section's record 2.
void warn_unused_moment_option(int s) {
  const XSECIN_T& X = XSECIN;
  if (RUNCTL.INLEI > 0 || X.XEOPT(s) == 0) return;
  const auto item = [](const InputColumn& c, double v) { return column_item(c) + " " + value_text(v); };
  std::string capacities = item(xetop::COLUMNS[xetop::PLASTIC_MOMENT_Z - 1], X.XETOP(s, xetop::PLASTIC_MOMENT_Z));
  if (RUNCTL.IANTYP == 3) capacities += " AND " + item(xecells::COLUMNS[xecells::PLASTIC_MOMENT_Y - 1], X.XEVAL2(s));
  const InputColumn& option = xecells::COLUMNS[xecells::MOMENT_FLAG - 1];
  warn_value("CROSS SECTION " + std::to_string(s) + ", " + std::string(option.record),
             column_item(option) + " " + std::to_string(X.XEOPT(s)) + ", WITH " + capacities +
                 ", NOT USED: WITH CONTROL ITEM 9 (NONLINEAR FLEXURAL RIGIDITY) = 0 EVERY SECTION STAYS "
                 "ELASTIC WHATEVER ITS MOMENT; CONTROL ITEM 9 ABOVE 0 WOULD HOLD THE SECTION'S MOMENT AT "
                 "ITS CAPACITY (THE DEMAND OVER CAPACITY OF MOMENT READS THE CAPACITY EITHER WAY)",
             input_first_line());
}

bool read_elastic(int32_t& status, const std::string& what, int s) {
  XSECIN_T& X = XSECIN;
  const auto top = [&](int k) -> auto& { return X.XETOP(s, k); };
  const auto bottom = [&](int k) -> auto& { return X.XEBOT(s, k); };
  // Records 1 and 2 (3 and 4 at the bottom) hold values 1 to 8 and 9 to 18.
  const std::string_view first = "RECORD 1", second = "RECORD 2";
  const auto values = [&](std::string_view end, std::string_view record) {
    return what + ", " + std::string(end) + (record == first ? " VALUES 1 TO 8" : " VALUES 9 TO 18");
  };
  // The lines of the four records are kept for the checks of the values
  // that a pile needs (elastic_record_line).
  if (!RecordItems().columns(xetop::COLUMNS, first, top).read(status, values("TOP", first))) return false;
  keep_record_line(values("TOP", first));
  if (!RecordItems()
           .columns(xetop::COLUMNS, second, top)
           .add(X.XEPER(s))
           .add(X.XEOPT(s))
           .add(X.XEVAL2(s))
           .add(X.XEVAL3(s))
           .add(X.XETAPR(s))
           .read(status, values("TOP", second) + " AND OPTIONS")) {
    return false;
  }
  keep_record_line(values("TOP", second));
  // The moment option makes the section elastic-perfectly plastic where it
  // is positive for the pile analyses and where it is 1 for the echo and
  // the yield tables of its moment-curvature set: one above 1 is taken as 1
  // throughout; one below 0 would be named as an option by the echo and
  // read as none by the analysis.
  const std::string option = what + ", RECORD 2, " + column_item(xecells::COLUMNS[xecells::MOMENT_FLAG - 1]);
  const std::string_view options = "0 ELASTIC, 1 ELASTIC-PERFECTLY PLASTIC AT ITS MOMENT CAPACITY";
  if (!check_code(status, option, X.XEOPT(s), 0, INT32_MAX, options)) return false;
  if (X.XEOPT(s) > 1) {
    warn_code(option, X.XEOPT(s), options, "1 (ELASTIC-PERFECTLY PLASTIC) IN EVERY PART OF THE RUN");
    X.XEOPT(s) = 1;
  }
  warn_unused_moment_option(s);
  // A negative taper flag would be read as untapered by some parts of the
  // run and not by others. A flag above 1 reads the bottom values as 1
  // does, and is taken as 1 from here on: the section table would otherwise
  // hold it as the mark of a section that is not round, whose bending
  // stress the pile analyses take from a width that no input gives.
  const std::string taper = what + ", RECORD 2, TAPER FLAG";
  if (!check_code(status, taper, X.XETAPR(s), 0, INT32_MAX, "0 UNTAPERED, 1 BOTTOM VALUES FOLLOW")) return false;
  if (X.XETAPR(s) > 1) {
    warn_code(taper, X.XETAPR(s), "0 UNTAPERED, 1 BOTTOM VALUES FOLLOW",
              "1 (BOTTOM VALUES FOLLOW) IN EVERY PART OF THE RUN, THE BENDING STRESS OF A ROUND SECTION INCLUDED");
    X.XETAPR(s) = 1;
  }
  if (X.XETAPR(s) > 0) {
    if (!RecordItems().columns(xetop::COLUMNS, first, bottom).read(status, values("BOTTOM", first))) {
      return false;
    }
    keep_record_line(values("BOTTOM", first));
    if (!RecordItems()
             .columns(xetop::COLUMNS, second, bottom)
             .add(X.XEBPER(s))
             .add(X.XEBVL2(s))
             .add(X.XEBVL3(s))
             .read(status, values("BOTTOM", second))) {
      return false;
    }
    keep_record_line(values("BOTTOM", second));
  } else {
    // A section of constant values: the bottom is the top.
    for (int k = 1; k <= NXETOP; ++k) X.XEBOT(s, k) = X.XETOP(s, k);
    X.XEBPER(s) = X.XEPER(s);
    X.XEBVL2(s) = X.XEVAL2(s);
    X.XEBVL3(s) = X.XEVAL3(s);
  }
  if (!read_rec(status, what + ", STEEL SHAPE RECORD", X.XEINT1(s), X.XEINT2(s), X.XEREAL(s),
                X.XEINT3(s), X.XEINT4(s), X.XEINT5(s))) {
    return false;
  }
  return read_name(status, what + ", STEEL SHAPE NAME", X.XSSHAP(s));
}

// The rebars or strands of a section: one record per bar of its number as
// written, then its values (xnbar::COLUMNS).
bool read_bars(int32_t& status, const std::string& what, int32_t count,
               FixedTable<int32_t, MXXSEC, MXXBAR>& number,
               FixedTable<double, MXXSEC, MXXBAR, 4>& values, int s) {
  for (int j = 1; j <= count; ++j) {
    if (!RecordItems()
             .add(number(s, j))
             .columns(xnbar::COLUMNS, "", [&](int k) -> auto& { return values(s, j, k); })
             .read(status, what + " " + std::to_string(j))) {
      return false;
    }
  }
  return true;
}

// The layout of the rebars or strands: 2 gives each bar by its coordinates,
// any other value is a circular layout; the echo prints 0 and 1 by their
// layout and another value by none, so such a value is taken as 0.
void take_layout_as_circular(const std::string& item, int32_t& layout) {
  if (layout >= 0 && layout <= 2) return;
  warn_code(item, layout, "0 CIRCULAR, 1 RECTANGULAR OR SQUARE, 2 BAR BY BAR", "0 (CIRCULAR)");
  layout = 0;
}

// The steel of a cased shaft (type 3) and the I or H section of a steel pile
// (type 8) or of a shaft's embedded section: an embedded kind outside its
// list would print the steel's lines and leave the steel out of the
// stiffness, an I or H selector outside its list would name a pile H and an
// embedded section neither.
bool check_steel_options(int32_t& status, const std::string& record, int s) {
  const XSECIN_T& X = XSECIN;
  const auto item = [&](xnopt::Column k) { return record + ", " + column_item(xnopt::COLUMNS[k - 1]); };
  const int32_t embedded = X.XNOPT(s, xnopt::EMBEDDED_STEEL);
  if (X.XNTYP(s) == 3 && !check_code(status, item(xnopt::EMBEDDED_STEEL), embedded, 0, 3,
                                     "0 NONE, 1 PIPE, 2 I OR H, 3 NAMED STEEL SHAPE")) {
    return false;
  }
  const bool ih = X.XNTYP(s) == 8 || (X.XNTYP(s) == 3 && embedded == 2);
  return !ih || check_code(status, item(xnopt::IH_SELECTOR), X.XNOPT(s, xnopt::IH_SELECTOR), 0, 1,
                           "0 I SECTION, 1 H SECTION");
}

bool read_nonlinear(int32_t& status, const std::string& what, int s) {
  XSECIN_T& X = XSECIN;
  // The records that hold real columns, as the definitions name them.
  const auto record = [&](std::string_view name) { return what + ", " + std::string(name); };
  const std::string_view dimensions = "TYPE AND DIMENSIONS", materials = "MATERIALS AND OPTIONS";
  const std::string_view longitudinal = "LONGITUDINAL REINFORCEMENT", transverse = "TRANSVERSE REINFORCEMENT";
  const std::string_view strands = "PRESTRESSING STRANDS";
  // The lines of the records whose values a pile needs are kept for their
  // checks once the whole file is read.
  if (!RecordItems()
           .add(X.XNTYP(s))
           .columns(xndim::COLUMNS, dimensions, [&](int k) -> auto& { return X.XNDIM(s, k); })
           .read(status, record(dimensions))) {
    return false;
  }
  keep_record_line(record(dimensions));
  // A type outside the list has no outline: the echo would number
  // moment-curvature sets for it and the curves of its piles would be formed
  // from no stiffness.
  if (!check_code(status, record(dimensions) + ", ITEM 1 (TYPE)", X.XNTYP(s), 1, 10, NONLINEAR_TYPES)) return false;
  if (!RecordItems()
           .columns(xnmat::COLUMNS, materials, [&](int k) -> auto& { return X.XNMAT(s, k); })
           .columns(xnopt::COLUMNS, materials, [&](int k) -> auto& { return X.XNOPT(s, k); })
           .read(status, record(materials))) {
    return false;
  }
  keep_record_line(record(materials));
  if (!check_steel_options(status, record(materials), s)) return false;
  if (!read_name(status, what + ", SHAPE NAME", X.XNSHAP(s))) return false;
  if (!RecordItems()
           .columns(xnrbi::COLUMNS, longitudinal, [&](int k) -> auto& { return X.XNRBI(s, k); })
           .columns(xnrbr::COLUMNS, longitudinal, [&](int k) -> auto& { return X.XNRBR(s, k); })
           .add(X.XNCONF(s))
           .read(status, record(longitudinal))) {
    return false;
  }
  if (!check_count(status, what + ", REBARS", X.XNRBI(s, xnrbi::COUNT), MXXBAR)) return false;
  // The echo prints the rebars of a concrete section (types 1 to 3).
  if (X.XNTYP(s) <= 3 && X.XNRBI(s, xnrbi::COUNT) > 0) {
    take_layout_as_circular(record(longitudinal) + ", " + column_item(xnrbi::COLUMNS[xnrbi::LAYOUT - 1]),
                            X.XNRBI(s, xnrbi::LAYOUT));
  }
  if (!RecordItems()
           .columns(xntri::COLUMNS, transverse, [&](int k) -> auto& { return X.XNTRI(s, k); })
           .columns(xntrr::COLUMNS, transverse, [&](int k) -> auto& { return X.XNTRR(s, k); })
           .read(status, record(transverse))) {
    return false;
  }
  // The echo names the transverse reinforcement of a confined round shaft.
  if (X.XNTYP(s) == 2 && X.XNCONF(s) > 0 &&
      !check_code(status, record(transverse) + ", " + column_item(xntri::COLUMNS[xntri::TYPE - 1]),
                  X.XNTRI(s, xntri::TYPE), 0, 1, "0 SPIRAL, 1 HOOP")) {
    return false;
  }
  if (!read_bars(status, what + ", REBAR", X.XNRBI(s, xnrbi::COUNT), X.XNRBNO, X.XNRBV, s)) return false;
  if (!RecordItems()
           .columns(xnsti::COLUMNS, strands, [&](int k) -> auto& { return X.XNSTI(s, k); })
           .columns(xnstr::COLUMNS, strands, [&](int k) -> auto& { return X.XNSTR(s, k); })
           .read(status, record(strands))) {
    return false;
  }
  if (!check_count(status, what + ", STRANDS", X.XNSTI(s, xnsti::COUNT), MXXBAR)) return false;
  // The echo prints the strands of a prestressed section (types 4 to 6): a
  // strand type outside its list it names as user-defined, as type 0.
  if (X.XNTYP(s) >= 4 && X.XNTYP(s) <= 6 && X.XNSTI(s, xnsti::COUNT) > 0) {
    const std::string item = record(strands) + ", " + column_item(xnsti::COLUMNS[xnsti::TYPE - 1]);
    int32_t& type = X.XNSTI(s, xnsti::TYPE);
    if (type < 0 || type > 9) {
      warn_code(item, type, STRAND_TYPES, "0 (USER-DEFINED)");
      type = 0;
    }
    take_layout_as_circular(record(strands) + ", " + column_item(xnsti::COLUMNS[xnsti::LAYOUT - 1]),
                            X.XNSTI(s, xnsti::LAYOUT));
  }
  if (!read_bars(status, what + ", STRAND", X.XNSTI(s, xnsti::COUNT), X.XNSTNO, X.XNSTV, s)) return false;
  if (!RecordItems()
           .each(1, 3, [&](int k) -> auto& { return X.XNLSI(s, k); })
           .each(1, 2, [&](int k) -> auto& { return X.XNLSR(s, k); })
           .read(status, what + ", LIST, COUNT RECORD")) {
    return false;
  }
  if (!check_count(status, what + ", LIST ENTRIES", X.XNLSI(s, 1), MXXBAR)) return false;
  for (int j = 1; j <= X.XNLSI(s, 1); ++j) {
    if (!read_rec(status, what + ", LIST ENTRY " + std::to_string(j), X.XNLIST(s, j))) return false;
  }
  const std::string_view switches = "SWITCHES AND STRAIN VALUES";
  if (!RecordItems()
           .columns(xnflg::COLUMNS, switches, [&](int k) -> auto& { return X.XNFLG(s, k); })
           .columns(xnsh::COLUMNS, switches, [&](int k) -> auto& { return X.XNSH(s, k); })
           .add(X.XNRSV(s))
           .columns(xnps::COLUMNS, switches, [&](int k) -> auto& { return X.XNPS(s, k); })
           .add(X.XNLAST(s))
           .read(status, record(switches))) {
    return false;
  }
  keep_record_line(record(switches));
  return true;
}

bool read_section(int32_t& status, int s) {
  XSECIN_T& X = XSECIN;
  const std::string what = "CROSS SECTION " + std::to_string(s);
  // The first two values go into one cell: the second stays.
  if (!read_rec(status, what + ", RECORD 1", X.XSRSV(s), X.XSRSV(s), X.XSSUB(s), X.XSKIND(s))) {
    return false;
  }
  if (!check_code(status, what + ", RECORD 1, ITEM 4 (KIND)", X.XSKIND(s), 0, 1, "0 ELASTIC, 1 NONLINEAR")) {
    return false;
  }
  // The shape names an elastic section in the echo, which prints the lines
  // of a shape of its list: a shape outside it would print no name and, when
  // tapered, the lines of an H section.
  if (X.XSKIND(s) == 0 &&
      !check_code(status, what + ", RECORD 1, ITEM 3 (ELASTIC SHAPE)", X.XSSUB(s), 0, 5, ELASTIC_SHAPES)) {
    return false;
  }
  if (!read_name(status, what + ", NAME", X.XSNAME(s))) return false;
  return X.XSKIND(s) == 0 ? read_elastic(status, what, s) : read_nonlinear(status, what, s);
}

bool read_mphi_set(int32_t& status, int s) {
  MPHI_T& M = MPHI;
  const std::string what = "MOMENT-CURVATURE SET " + std::to_string(s);
  if (!read_rec(status, what + ", RECORD 1", M.MPNUM(s), M.MPNCRV(s))) return false;
  if (!check_count(status, what + ", CURVES", M.MPNCRV(s), MXMCRV)) return false;
  for (int m = 1; m <= M.MPNCRV(s); ++m) {
    const std::string curve = what + ", CURVE " + std::to_string(m);
    if (!read_rec(status, curve + ", AXIAL LOAD", M.MPAXL(s, m))) return false;
    // The curve number and the point count go into one cell: the point
    // count, read second, stays.
    if (!read_rec(status, curve + ", POINTS, COUNT", M.MPNPT(s, m), M.MPNPT(s, m))) return false;
    if (!check_count(status, curve + ", POINTS", M.MPNPT(s, m), MXMPTS)) return false;
    for (int k = 1; k <= M.MPNPT(s, m); ++k) {
      if (!read_rec(status, curve + ", POINT " + std::to_string(k), M.MPMOM(s, m, k),
                    M.MPCURV(s, m, k))) {
        return false;
      }
    }
  }
  return true;
}

// The head records of one curve of a curve-set family: each value is a
// record of its own, the third values only for non-symmetric sections.
bool read_curve_heads(int32_t& status, int family, const std::string& what, int i, int a, int c) {
  CRVSETS_T& C = CRVSETS;
  const bool nonsym = RUNCTL.INSYM == 1;
  if (family == 1) {
    return read_rec(status, what + ", HEAD VALUE 1", C.SC1H1(i, a, c)) &&
           read_rec(status, what + ", HEAD VALUE 2", C.SC1H2(i, a, c)) &&
           (!nonsym || read_rec(status, what + ", HEAD VALUE 3", C.SC1H3(i, a, c)));
  }
  return read_rec(status, what + ", HEAD VALUE 1", C.SC2H1(i, a, c)) &&
         read_rec(status, what + ", HEAD VALUE 2", C.SC2H2(i, a, c)) &&
         (!nonsym || read_rec(status, what + ", HEAD VALUE 3", C.SC2H3(i, a, c))) &&
         read_rec(status, what + ", INTEGER HEAD VALUE 1", C.SC2I1(i, a, c)) &&
         (!nonsym || read_rec(status, what + ", INTEGER HEAD VALUE 2", C.SC2I2(i, a, c)));
}

// One bending axis of an entry: its count record, then its curves.
bool read_curve_set_axis(int32_t& status, int family, const std::string& entry, int i, int a) {
  CRVSETS_T& C = CRVSETS;
  auto& number = family == 1 ? C.SC1NUM : C.SC2NUM;
  auto& ncurves = family == 1 ? C.SC1NCRV : C.SC2NCRV;
  auto& npoints = family == 1 ? C.SC1NPT : C.SC2NPT;
  using PointCell = double& (CRVSETS_T::*)(int, int, int, int);
  const PointCell first = family == 1 ? &CRVSETS_T::SC1A : &CRVSETS_T::SC2A;
  const PointCell second = family == 1 ? &CRVSETS_T::SC1B : &CRVSETS_T::SC2B;

  const std::string what = entry + (a == 1 ? ", FIRST AXIS" : ", SECOND AXIS");
  if (!read_rec(status, what + ", COUNT RECORD", number(i, a), ncurves(i, a))) return false;
  if (!check_count(status, what + ", CURVES", ncurves(i, a), MXMCRV)) return false;
  for (int c = 1; c <= ncurves(i, a); ++c) {
    const std::string curve = what + ", CURVE " + std::to_string(c);
    if (!read_curve_heads(status, family, curve, i, a, c)) return false;
    int32_t curve_number = 0;  // read past
    if (!read_rec(status, curve + ", POINTS, COUNT", curve_number, npoints(i, a, c))) return false;
    if (!check_count(status, curve + ", POINTS", npoints(i, a, c), MXMPTS)) return false;
    for (int k = 1; k <= npoints(i, a, c); ++k) {
      if (!read_rec(status, curve + ", POINT " + std::to_string(k), (C.*first)(i, a, c, k),
                    (C.*second)(i, a, c, k))) {
        return false;
      }
    }
  }
  return true;
}

bool read_curve_set_entry(int32_t& status, int family, int i) {
  CRVSETS_T& C = CRVSETS;
  const std::string entry = "ENTRY " + std::to_string(i);
  if (!read_curve_set_axis(status, family, entry, i, 1)) return false;
  // The second axis has curves only in a 3D analysis.
  (family == 1 ? C.SC1NUM : C.SC2NUM)(i, 2) = 0;
  (family == 1 ? C.SC1NCRV : C.SC2NCRV)(i, 2) = 0;
  return RUNCTL.IANTYP != 3 || read_curve_set_axis(status, family, entry, i, 2);
}

}  // namespace

void read_cross_sections(int32_t& status) {
  begin_section(9);
  if (!read_section_header(status)) return;
  if (!read_rec(status, "CROSS SECTIONS, COUNT", XSECIN.NXSEC)) return;
  if (!check_count(status, "CROSS SECTIONS", XSECIN.NXSEC, MXXSEC)) return;
  if (XSECIN.NXSEC > 0) zero_real_rows(XSECIN.NXSEC);
  for (int s = 1; s <= XSECIN.NXSEC; ++s) {
    if (!read_section(status, s)) return;
  }
}

void read_moment_curvature_sets(int32_t& status) {
  begin_section(17);
  if (!read_section_header(status)) return;
  if (!read_rec(status, "MOMENT-CURVATURE SETS, COUNT", MPHI.NMPHI)) return;
  if (!check_count(status, "MOMENT-CURVATURE SETS", MPHI.NMPHI, MXMPHI)) return;
  for (int s = 1; s <= MPHI.NMPHI; ++s) {
    if (!read_mphi_set(status, s)) return;
  }
}

void read_section_curve_sets(int family, int32_t& status) {
  if (family == 1) {
    begin_section(18);
  } else {
    begin_section(19);
  }
  if (!read_section_header(status)) return;
  int32_t& n = family == 1 ? CRVSETS.NSCS1 : CRVSETS.NSCS2;
  if (!read_rec(status, "CURVE-SET ENTRIES, COUNT", n)) return;
  if (!check_count(status, "CURVE-SET ENTRIES", n, MXSCS)) return;
  for (int i = 1; i <= n; ++i) {
    if (!read_curve_set_entry(status, family, i)) return;
  }
}

bool steel_shape_is_pipe(int32_t c) { return XSECIN.XNOPT(c, xnopt::SHAPE_FAMILY) > 11; }

}  // namespace korva
