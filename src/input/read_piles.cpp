// Sections 5 to 8 and 10 of the input data file: the distributed-load and
// soil-movement sets, the pile arrangement, the pile properties and the soil
// layers.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/capdata.h"
#include "common/groupframe.h"
#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/soiltype.h"
#include "common/text.h"
#include "common/unitconv.h"
#include "input/reader.h"
#include "input/sections.h"

namespace korva {

namespace {

using LoadSetPoints = Table<double, MXLSET, MXPROF, 2>;

// A family of load sets: the count, then per set its point count and one
// record of depth and value per point.
bool read_load_sets(int32_t& status, const std::string& kind, int32_t& nsets,
                    Table<int32_t, MXLSET>& npoints, std::span<const InputColumn> columns,
                    LoadSetPoints& points) {
  if (!read_rec(status, kind + "S, COUNT", nsets)) return false;
  if (!check_count(status, kind + "S", nsets, MXLSET)) return false;
  for (int s = 1; s <= nsets; ++s) {
    const std::string what = kind + " " + std::to_string(s);
    if (!read_rec(status, what + ", POINTS, COUNT", npoints(s))) return false;
    if (!check_count(status, what + ", POINTS", npoints(s), MXPROF)) return false;
    for (int p = 1; p <= npoints(s); ++p) {
      if (!RecordItems()
               .columns(columns, "", [&](int k) -> auto& { return points(s, p, k); })
               .read(status, what + ", POINT " + std::to_string(p))) {
        return false;
      }
    }
  }
  return true;
}

// The piles' rows share the node tables with the pile-cap passive-resistance
// element when it is modelled (an embedded cap whose passive resistance is
// taken by equivalent lateral springs, method 1): its nodes take the row after
// the last pile, so one pile fewer fits.
bool check_pile_count(int32_t& status, const std::string& what, int32_t count) {
  if (RUNCTL.ICAPOP > 0 && CAPPAS.IPASMD == 1) {
    return check_count(status, what + " (WITH THE PILE-CAP PASSIVE-RESISTANCE ELEMENT)", count,
                       MXPILE - 1);
  }
  return check_count(status, what, count, MXPILE);
}

// The records of a row whose cells the tables define, in their order.
std::vector<std::string_view> records_of(std::initializer_list<std::span<const InputColumn>> tables) {
  std::vector<std::string_view> records;
  for (const std::span<const InputColumn> table : tables) {
    for (const InputColumn& c : table) {
      if (std::find(records.begin(), records.end(), c.record) == records.end()) records.push_back(c.record);
    }
  }
  return records;
}

// The head connections of pile row p just read in `record`: a code outside
// 1 to 3 would be taken as a rotational spring by the pile's analysis and as
// fixed by its condensation to the head.
template <class Ints>
bool check_head_connections(int32_t& status, std::span<const InputColumn> columns, Ints& ints, int p,
                            const std::string& what, std::string_view record) {
  for (const InputColumn& c : columns) {
    if (c.record != record || c.name.find("HEAD CONNECTION") == std::string_view::npos) continue;
    if (!check_code(status, column_place(what, c), ints(p, c.k), 1, 3, "1 PINNED, 2 FIXED, 3 ROTATIONAL SPRING")) {
      return false;
    }
  }
  return true;
}

// The rows of the pile arrangement: the count, then per pile its record of
// integers and its two records of real values, each record holding the
// columns that the tables' definitions give it. `after_record` sees each
// record as soon as it is read (pile, record, what it is called) and
// returns false where it refuses a value of it.
// `head_x` is the real column of the head's vertical coordinate, whose
// record's line is kept for later checks.
template <class Ints, class Reals, class AfterRecord>
bool read_pile_rows(int32_t& status, const char* what_row, int32_t& n,
                    std::span<const InputColumn> int_columns, Ints& ints,
                    std::span<const InputColumn> real_columns, Reals& reals, int head_x, AfterRecord after_record) {
  if (!read_rec(status, std::string(what_row) + "S, COUNT", n)) return false;
  if (!check_pile_count(status, std::string(what_row) + "S", n)) return false;
  for (int p = 1; p <= n; ++p) {
    std::string what = what_row;
    what += ' ' + std::to_string(p);
    const auto int_cell = [&](int k) -> auto& { return ints(p, k); };
    const auto real_cell = [&](int k) -> auto& { return reals(p, k); };
    for (const std::string_view record : records_of({int_columns, real_columns})) {
      if (!RecordItems()
               .columns(int_columns, record, int_cell)
               .columns(real_columns, record, real_cell)
               .read(status, what + ", " + std::string(record))) {
        return false;
      }
      keep_record_line(what + ", " + std::string(record));
      if (!check_head_connections(status, int_columns, ints, p, what, record)) return false;
      if (record == real_columns[head_x - 1].record) READSEC.HEADLN.push_back(input_first_line());
      if (!after_record(p, record, what + ", " + std::string(record))) return false;
    }
  }
  return true;
}

// A p-multiplier scales the soil resistance of the pile's p-y curves: 0
// takes the resistance away, and one below 0 would turn it into a push
// along the pile's movement, which no soil gives. `what` names the record.
bool check_p_multiplier(int32_t& status, const std::string& what, const InputColumn& c, double value) {
  if (value >= 0.0) return true;
  refuse_value(status, what + ", " + column_item(c) + " " + value_text(value),
               "A P-MULTIPLIER MUST BE 0 OR ABOVE: BELOW 0 THE SOIL WOULD PUSH THE PILE ALONG ITS MOVEMENT",
               input_first_line());
  return false;
}

bool read_rows_2d(int32_t& status) {
  return read_pile_rows(status, "PILE ROW", INPCNT.NPIL2D, pil2i::COLUMNS, PILROW.PIL2I, pil2r::COLUMNS,
                        PILROW.PIL2R, pil2r::HEAD_X, [&](int p, std::string_view record, const std::string& what) {
                          const InputColumn& c = pil2r::COLUMNS[pil2r::P_MULTIPLIER - 1];
                          return record != c.record ||
                                 check_p_multiplier(status, what, c, PILROW.PIL2R(p, pil2r::P_MULTIPLIER));
                        });
}

// Without group reduction factors (control item 8 = 0) a three-dimensional
// analysis gives every pile's p-y curves its multipliers along Y, whatever
// the direction of movement: a multiplier along Z other than 1 is named,
// with the options that would use it.
void warn_unused_z_multipliers(int p, const std::string& what) {
  if (RUNCTL.IGRPRF != 0) return;
  std::string unused;
  for (const int k : {pil3r::P_MULTIPLIER_Z, pil3r::Y_MULTIPLIER_Z}) {
    const double v = PILROW.PIL3R(p, k);
    if (v == 1.0) continue;
    const InputColumn& c = pil3r::COLUMNS[k - 1];
    unused += (unused.empty() ? "" : ", ") + column_item(c) + " " + value_text(v);
  }
  if (unused.empty()) return;
  warn_value(what, unused +
                       " NOT USED: WITH CONTROL ITEM 8 (GROUP REDUCTION FACTORS) = 0 THE P-Y CURVES TAKE THE "
                       "MULTIPLIERS ALONG Y (ITEMS 3 AND 4) IN EVERY DIRECTION; CONTROL ITEM 8 = 2 (OR 4, WITH "
                       "ITS DIRECTION RECORD) WOULD COMBINE THOSE ALONG Y AND Z FOR THE DIRECTION OF MOVEMENT",
             input_first_line());
}

// The p-multiplier along Z is used only with group reduction factors
// (control item 8 not 0); without them it is named as not used.
bool read_rows_3d(int32_t& status) {
  return read_pile_rows(status, "PILE", INPCNT.NPIL3D, pil3i::COLUMNS, PILROW.PIL3I, pil3r::COLUMNS,
                        PILROW.PIL3R, pil3r::HEAD_X, [&](int p, std::string_view record, const std::string& what) {
                          const InputColumn& y = pil3r::COLUMNS[pil3r::P_MULTIPLIER_Y - 1];
                          const InputColumn& z = pil3r::COLUMNS[pil3r::P_MULTIPLIER_Z - 1];
                          if (record != y.record) return true;
                          warn_unused_z_multipliers(p, what);
                          return check_p_multiplier(status, what, y, PILROW.PIL3R(p, pil3r::P_MULTIPLIER_Y)) &&
                                 (RUNCTL.IGRPRF == 0 ||
                                  check_p_multiplier(status, what, z, PILROW.PIL3R(p, pil3r::P_MULTIPLIER_Z)));
                        });
}

bool read_property(int32_t& status, int p) {
  PILPRP_T& P = PILPRP;
  const std::string what = "PILE PROPERTY " + std::to_string(p);
  if (!read_rec(status, what + ", RECORD 1", P.PPNUM(p), P.PPNSEC(p))) return false;
  keep_record_line(what + ", RECORD 1");
  if (!check_count(status, what + ", SECTIONS", P.PPNSEC(p), MXPSEC)) return false;
  if (!read_rec(status, what + ", RECORD 2", P.PPINC(p), P.PPLEN(p), P.PPTYPE(p))) return false;
  keep_record_line(what + ", RECORD 2");
  if (!check_count(status, what + ", INCREMENTS", P.PPINC(p), MXPINC)) return false;
  // The curves of a pile take a type other than 1 and 2 as a driven pile's,
  // the echo as neither.
  if (!check_code(status, what + ", RECORD 2, ITEM 3 (PILE TYPE)", P.PPTYPE(p), 1, 2, "1 DRIVEN PILE, 2 DRILLED SHAFT")) {
    return false;
  }
  P.PPFROM(p, 0) = 0.0;
  for (int j = 1; j <= P.PPNSEC(p); ++j) {
    const std::string section = what + ", SECTION " + std::to_string(j);
    if (!read_rec(status, section, P.PPFROM(p, j), P.PPTO(p, j), P.PPXSEC(p, j))) return false;
    keep_record_line(section);
  }
  return true;
}

// What the run makes of a layer whose soil type code is outside the list:
// its p-y curves are those of soft clay. The t-z curves, from which the
// axial and torsional curves are built, take code 0 for no soil, without
// side friction, and any other such code with the side friction entered,
// none estimated, on the clay shapes. A pile tip in the layer keeps the tip
// resistance entered, unless that is 0 and the tip is cohesive without a
// friction angle (then 9 c, as at every tip); a driven pile's clay tip curve
// needs the e50, which no rule estimates for such a code; and the curve
// export's tip spring takes the sand end bearing where the tip has none.
std::string outside_code_use(int32_t code) {
  const std::string side =
      code == soiltype::NONE
          ? "ITS AXIAL AND TORSIONAL CURVES CARRY NO SIDE FRICTION IN IT (THE SIDE FRICTION THAT TABLE F PRINTS "
            "FOR IT IS NOT USED)"
          : "ITS AXIAL AND TORSIONAL CURVES TAKE THE SIDE FRICTION ENTERED (0: NONE, NOTHING IS ESTIMATED) ON "
            "THE CURVE SHAPES OF CLAY";
  return "SOIL TYPE CODE " + std::to_string(code) + " IS NOT A CODE " + std::to_string(soiltype::FIRST) +
         " TO " + std::to_string(soiltype::LAST) +
         ": THE P-Y CURVES OF THE LAYER ARE TAKEN AS THOSE OF SOFT CLAY (CODE " +
         std::to_string(soiltype::SOFT_CLAY) + "); " + side +
         "; A PILE TIP IN IT TAKES THE TIP RESISTANCE ENTERED (0: 9 C WHERE IT HAS A COHESION AND NO FRICTION "
         "ANGLE, ELSE NONE, AND THE SAND RULE IN THE CURVE EXPORT FILE) ON THE CURVE OF CLAY, WHICH AT A DRIVEN "
         "PILE TAKES THE E50 ENTERED (NONE IS ESTIMATED)";
}

// A layer's bottom lies below its top, and its top not above the bottom of
// the layer before it: the soil profile is one column of layers from the top
// down, whose property curves the lookups search by depth. Layers may touch
// or leave a gap (no soil there).
bool check_layer_extent(int32_t& status, const std::string& what, int l) {
  LAYIN_T& L = LAYIN;  // read only (its accessors are not const)
  const std::string unit(trim(UNITLB.ULENB2()));
  const auto at = [&](double x) { return "X = " + value_text(x) + " " + unit; };
  if (L.LYXBOT(l) < L.LYXTOP(l)) {
    refuse_value(status, what + ", RECORD 2, TOP " + at(L.LYXTOP(l)) + " AND BOTTOM " + at(L.LYXBOT(l)),
                 "THE LAYER'S BOTTOM LIES ABOVE ITS TOP: GIVE THE TOP FIRST, X INCREASING DOWNWARD");
    return false;
  }
  if (l > 1 && L.LYXTOP(l) < L.LYXBOT(l - 1)) {
    refuse_value(status, what + ", RECORD 2, TOP " + at(L.LYXTOP(l)),
                 "THE LAYER OVERLAPS SOIL LAYER " + std::to_string(l - 1) + ", WHOSE BOTTOM LIES AT " +
                     at(L.LYXBOT(l - 1)) + ": THE LAYERS FOLLOW EACH OTHER FROM THE TOP DOWN");
    return false;
  }
  return true;
}

bool read_layer(int32_t& status, int l) {
  LAYIN_T& L = LAYIN;
  const std::string what = "SOIL LAYER " + std::to_string(l);
  if (!read_rec(status, what + ", RECORD 1", L.LYNUM(l), L.LYTYPE(l))) return false;
  if (L.LYTYPE(l) < soiltype::FIRST || L.LYTYPE(l) > soiltype::LAST) {
    warn_value(what + ", RECORD 1", outside_code_use(L.LYTYPE(l)));
  }
  if (!read_rec(status, what + ", RECORD 2", L.LYXTOP(l), L.LYXBOT(l))) return false;
  if (!check_layer_extent(status, what, l)) return false;
  if (!read_rec(status, what + ", RECORD 3", L.LYNPT(l), L.LYNVAL(l))) return false;
  if (!check_count(status, what + ", POINTS", L.LYNPT(l), MXLYPT)) return false;
  // A negative number of values reads each point record as an empty record:
  // stored files may hold it, so it is taken as 0, with a warning.
  if (L.LYNVAL(l) < 0) {
    warn_value(what + ", RECORD 3, ITEM 2 (VALUES PER POINT) " + std::to_string(L.LYNVAL(l)),
               "A NEGATIVE NUMBER OF VALUES IS TAKEN AS 0: THE POINT RECORDS ARE READ AS EMPTY RECORDS AND THE "
               "LAYER'S VALUES STAY 0",
               input_first_line());
  }
  const int nval = std::max(0, L.LYNVAL(l));
  if (!check_count(status, what + ", VALUES PER POINT", nval, MXLYVL)) return false;
  for (int j = 1; j <= L.LYNPT(l); ++j) {
    if (!RecordItems().each(1, nval, [&](int k) -> auto& { return L.LYVAL(l, j, k); })
             .read(status, what + (j == 1 ? ", TOP VALUES" : ", BOTTOM VALUES"))) {
      return false;
    }
  }
  return true;
}

}  // namespace

void read_distributed_load_sets(int32_t& status) {
  begin_section(5);
  if (!read_section_header(status)) return;
  read_load_sets(status, "DISTRIBUTED-LOAD SET", INPCNT.NDLSTS, LDSETS.NDLSET, ldset::DLSET, LDSETS.DLSET);
}

void read_soil_movement_sets(int32_t& status) {
  begin_section(6);
  if (!read_section_header(status)) return;
  read_load_sets(status, "SOIL-MOVEMENT SET", INPCNT.NSMSTS, LDSETS.NSMSET, ldset::SMSET, LDSETS.SMSET);
}

// The digits of the numbers the run reads and computes with, and the fewest
// that the places of a group far from the origin should keep.
constexpr double NUMBER_DIGITS = 16.0;
constexpr double DIGITS_KEPT = 10.0;

// A group drawn far from the origin, by more than 10^6 times its size (the
// farthest head from its centre). The cap is iterated about a point near
// the group's centre and measured there, so the solution loses nothing to
// the offset; what it costs is in the coordinates as read: a number holds
// about 16 digits, and a head (or a load's point) 10^k times the group's
// size from the origin holds its place within the group to about 16 - k of
// them. The pile head farthest from the origin and what its coordinates
// cost are named.
void warn_far_coordinates(int32_t n, bool two_d) {
  const auto head = [two_d](int32_t p, int k) {
    if (two_d) return k == 0 ? PILROW.PIL2R(p, pil2r::HEAD_X) : (k == 1 ? PILROW.PIL2R(p, pil2r::HEAD_Y) : 0.0);
    return PILROW.PIL3R(p, k == 0 ? pil3r::HEAD_X : (k == 1 ? pil3r::HEAD_Y : pil3r::HEAD_Z));
  };
  const GroupFrame g = frame_of(n, head, [](int32_t) { return 0.0; });
  int32_t far = 0;
  int far_k = 1;
  double largest = 0.0;
  for (int32_t p = 1; p <= n; ++p)
    for (int k = 0; k < (two_d ? 2 : 3); ++k)
      if (std::fabs(head(p, k)) > largest) {
        largest = std::fabs(head(p, k));
        far = p;
        far_k = k;
      }
  if (far == 0 || !std::isfinite(largest)) return;
  const double cost = std::log10(largest / g.size);
  if (!(cost > NUMBER_DIGITS - DIGITS_KEPT)) return;
  const int32_t lost = int32_t(std::lround(cost));
  const char* axis = far_k == 0 ? "X" : (far_k == 1 ? "Y" : "Z");
  const std::size_t at = std::size_t(far - 1);
  warn_value(std::string(two_d ? "PILE ROW " : "PILE ") + std::to_string(far) + ", HEAD " + axis + " " +
                 value_text(head(far, far_k)),
             "THE LARGEST COORDINATE, " + value_text(largest / g.size) +
                 " TIMES THE GROUP'S SIZE (" + value_text(g.size) + ", ITS FARTHEST HEAD FROM ITS CENTRE): IT COSTS "
                 "ABOUT " + std::to_string(lost) + " OF THE " + std::to_string(int(NUMBER_DIGITS)) +
                 " DIGITS OF THE COORDINATES AS READ, SO THE PLACES OF THE PILE HEADS AND OF THE LOADS' POINTS "
                 "WITHIN THE GROUP KEEP ABOUT " + std::to_string(std::max(0, int(NUMBER_DIGITS) - lost)) +
                 "; THE CAP IS SOLVED ABOUT A POINT NEAR THE GROUP'S CENTRE AND LOSES NOTHING MORE. WITH THE "
                 "ORIGIN DRAWN AT OR NEAR THE GROUP THE PLACES KEEP THEM ALL",
             at < READSEC.HEADLN.size() ? READSEC.HEADLN[at] : 0);
}

// The header is always present; the rows only for a 2D or a 3D analysis.
void read_pile_arrangement(int32_t& status) {
  begin_section(7);
  if (!read_section_header(status)) return;
  if (RUNCTL.IANTYP == 2) {
    if (read_rows_2d(status)) warn_far_coordinates(INPCNT.NPIL2D, true);
  } else if (RUNCTL.IANTYP == 3) {
    if (read_rows_3d(status)) warn_far_coordinates(INPCNT.NPIL3D, false);
  }
}

void read_pile_properties(int32_t& status) {
  begin_section(8);
  if (!read_section_header(status)) return;
  if (!read_rec(status, "PILE PROPERTIES, COUNT", PILPRP.NPPROP)) return;
  if (!check_count(status, "PILE PROPERTIES", PILPRP.NPPROP, MXPPRP)) return;
  for (int p = 1; p <= PILPRP.NPPROP; ++p) {
    if (!read_property(status, p)) return;
  }
}

void read_soil_layers(int32_t& status) {
  begin_section(10);
  if (!read_section_header(status)) return;
  if (!read_rec(status, "SOIL LAYERS, COUNT", LAYIN.NLAYIN)) return;
  if (!check_count(status, "SOIL LAYERS", LAYIN.NLAYIN, MXLAYR)) return;
  for (int l = 1; l <= LAYIN.NLAYIN; ++l) {
    if (!read_layer(status, l)) return;
  }
}

}  // namespace korva
