// Reader of the plate model file from its element records on: every record
// is checked against the tables before it is stored, echoed on the plate
// report file, the control values and the mesh are checked, the points given
// by their plane coordinates are located in the mesh, and the Gauss points
// are set. The echo repeats values that the run accepted from the model (the
// control echo also the ones the driver sets, which always fit): one too
// wide for its field is warned of and loses no result, while the lines the
// checks compute (diagnoses, front width) stay results.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "common/fileunits.h"
#include "common/format.h"
#include "common/listdirected.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/text.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "plate/platemodel.h"

namespace korva {

namespace {

// The thirteen I4 fields follow the argument order of the first echo in PLREAD, so a value added
// there needs a field here. An I4 field holds -999 to 9999; a wider value falls under the echo's
// warning rule.
const Format FMT_CONTROL1(
    "(/,/,' NPOIN =',I4,4X,' NELEM =',I4,4X,' NVFIX =',I4,4X,' NCASE =',I4,4X,' NTYPE =',I4,4X,"
    "' NNODE =',I4,4X,' NDOFN =',I4,/,/,' NMATS =',I4,4X,' NPROP =',I4,4X,' NGAUS =',I4,4X,"
    "' NDIME =',I4,4X,' NSTRE =',I4,4X,' NEVAB =',I4)");
const Format FMT_CONTROL2(
    "(/,' NNLOD =',I4,4X,' NNSTI =',I4,4X,' NDLOD =',I4,4X,' NDSTI =',I4,4X,' NCLOD =',I4,4X,"
    "' NCSTI =',I4,' NCTSTI =',I4)");
const Format FMT_CONTROL3(
    "(/,'    DT =',F10.4,4X,'  TINI =',F10.4,4X,' TEND  =',F10.4,4X,' DTMIN =',F10.4,4X,"
    "' MAXITER =',I5)");
const Format FMT_ELEMENTS("(/,/,' ELEMENT',3X,'PROPERTY',6X,'NODE NUMBERS')");
// Twelve fields leave room for the label, the material and up to nine nodes, eleven numbers in
// all, on one line.
const Format FMT_ELEMENT_ROW("(12I8)");
const Format FMT_NODES("(/,/,'   NODAL POINT COORDINATES',/,'     NODE',10X,'X',12X,'Y')");
const Format FMT_NODE_ROW("(1X,I8,2F13.4)");
const Format FMT_RESTRAINTS("(/,/,' RESTRAINED NODES',/,'    NODF',1X,' CODF ',6X,'FIXED VALUES')");
// The codes are printed with one character each, side by side, so only 0 to 9 fit their fields.
const Format FMT_RESTRAINT_ROW("(1X,I7,2X,6I1,6E13.5)");
const Format FMT_MATERIALS(
    "(/,/,'  MATERIAL PROPERTIES',/,'  NUMBER',7X,'YOUNG MODULUS POISSON RATIO','   THICKNESS   ')");
const Format FMT_MATERIAL_ROW("(1X,I5,7X,3E14.6)");
const Format FMT_NODAL_LOADS("(/,/,' NODAL LOADS',/,'    NODE,',6X,'     VALUES')");
const Format FMT_NODAL_STIFF("(/,/,' NODAL STIFFNESSES',/,'    NODE,',6X,'     VALUES')");
const Format FMT_DISTR_LOADS("(/,/,' DISTRIBUTED LOADS',/,'  ELEMENT',6X,'     VALUES')");
const Format FMT_DISTR_STIFF("(/,/,' DISTRIBUTED STIFFNESSES',/,'  ELEMENT',6X,'     VALUES')");
const Format FMT_VALUES_ROW("(1X,I7,2X,6E13.5)");
const Format FMT_CONC_LOADS("(/,/,' CONCENTRATED LOADS',/,'     X        Y ',6X,'     VALUES')");
const Format FMT_CONC_STIFF("(/,/,' CONCENTRATED STIFFNESSES',/,'     X        Y ',6X,'     VALUES')");
const Format FMT_CONC_ROW("(1X,2F10.4,2X,6E13.5)");
const Format FMT_EDGE_LOADS("(/,/,' EDGE LOADS',/,'   ELEM    SIDE    DOF  ',6X,'     VALUES')");
const Format FMT_EDGE_STIFF("(/,/,' EDGE STIFFNESS',/,'   ELEM    SIDE    DOF  ',6X,'     VALUES')");
const Format FMT_EDGE_ROW("(3I8,2X,3E13.5)");
const Format FMT_PILES("(/,/,' CONCENTRATED TOTAL STIFFNESSES',/,'       X          Y ')");
const Format FMT_PILE_ROW("(1X,2F10.4)");
const Format FMT_CHECK1("(/,/,' *** DIAGNOSIS BY CHECK1, ERROR',I3)");
const Format FMT_CHECK2("(/,/,' *** DIAGNOSIS BY CHECK2, ERROR',I3,6X,' ASSOCIATED NUMBER',I5)");
const Format FMT_NEVER("(/,' CHECK WHY NODE',I4,' NEVER APPEARS')");
const Format FMT_FRONT("(/,/,' MAXIMUM FRONTWIDTH ENCOUNTERED =',I5)");
const Format FMT_LISTING("(/,/,' NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS',/)");
const Format FMT_CARD("(5X,A80)");

// Both thresholds are single precision literals widened to double, so they are the float nearest
// to the decimal value. Writing them as double literals would shift the comparisons slightly.
constexpr double SMALL10 = double(1.0e-10f);
constexpr double SMALL30 = double(1.0e-30f);

// Builds the text of a number outside its table: for NODE, 12 and 10 it gives "NODE 12, EXPECTED 1
// TO 10".
std::string range(std::string_view what, int32_t v, int32_t hi) {
  return std::string(what) + " " + std::to_string(v) + ", EXPECTED 1 TO " + std::to_string(hi);
}

// The rest of the plate model file, after a diagnosis.
void list_rest() {
  // Reads on from wherever the file stands and so uses it up: nothing can be read from the model
  // afterwards. Any nonzero code of read_record ends the listing, and the count bounds it at
  // 1000000 lines.
  write_formatted(unit::PLREP, FMT_LISTING);
  std::string line;
  for (long k = 0; k < 1000000 && read_record(unit::PLMODEL, line, 80) == 0; ++k)
    write_formatted(unit::PLREP, FMT_CARD, line);
}

// Both checks end here with the same status code; only the name of the check in the text tells
// them apart. The single diagnoses must already be written to the report, since the message sends
// the user there.
void diagnosis_status(int32_t& status, const char* check) {
  status = status::PLATE_MODEL;
  add_error_detail("PLATE MODEL FILE " + PLCTL.MODNAM + ": REFUSED BY THE " + check +
                   " (THE DIAGNOSES ARE IN THE PLATE REPORT FILE " + unit_file_name(unit::PLREP) + ")");
}

// Reads `count` records of one spring or load kind given at a node or an
// element: number, six values.
bool read_numbered(int32_t& status, const char* section, int32_t count, int32_t limit,
                   std::vector<int32_t>& num, std::vector<double>& val, const Format& head,
                   bool element) {
  // A kind with no records reads nothing and prints no heading, so the next kind starts at the
  // same place in the file.
  if (count <= 0) return true;
  write_formatted(unit::PLREP, head);
  for (int32_t r = 1; r <= count; ++r) {
    // Starts outside 1 to limit, so a number that the record leaves unset is refused by the range
    // test below.
    int32_t k = 0;
    // Record r owns six consecutive values from 6*(r-1): record 3 fills val[12] to val[17]. They
    // are read straight into the table, before the number is checked; a refusal leaves them there,
    // but PLREAD returns on it.
    double* v = &val[std::size_t(6 * (r - 1))];
    const ListItem items[] = {ListItem::of(k), ListItem::of(v[0]), ListItem::of(v[1]), ListItem::of(v[2]),
                              ListItem::of(v[3]), ListItem::of(v[4]), ListItem::of(v[5])};
    if (!read_model_record(status, section, element ? "ELEMENT NUMBER AND SIX VALUES" : "NODE NUMBER AND SIX VALUES", items))
      return false;
    if (k < 1 || k > limit) {
      refuse_model_record(status, status::MISSING_ITEM, section, range(element ? "ELEMENT" : "NODE", k, limit));
      return false;
    }
    num[std::size_t(r - 1)] = k;
    // The table keeps the index k, while the echo shows the label the model gave it. The element
    // and node records must therefore have been read before this function is called.
    const int32_t label = element ? PLMOD.ELLAB[std::size_t(k - 1)] : PLMOD.NODLAB[std::size_t(k - 1)];
    write_input_echo(unit::PLREP, FMT_VALUES_ROW, label, std::span<const double>(v, 6));
  }
  return true;
}

bool read_points(int32_t& status, const char* section, int32_t count, std::vector<double>& xy,
                 std::vector<double>& val, const Format& head) {
  // No position is checked here. PLLOCP does that after the whole section is read, and it
  // overwrites the coordinates of the points it finds, so the echo in the loop below must come
  // first to show the plane coordinates.
  if (count <= 0) return true;
  write_formatted(unit::PLREP, head);
  for (int32_t r = 1; r <= count; ++r) {
    // Two strides run side by side: record 3 has its coordinates in xy[4] and xy[5] and its values
    // in val[12] to val[17].
    double* p = &xy[std::size_t(2 * (r - 1))];
    double* v = &val[std::size_t(6 * (r - 1))];
    const ListItem items[] = {ListItem::of(p[0]), ListItem::of(p[1]), ListItem::of(v[0]), ListItem::of(v[1]),
                              ListItem::of(v[2]), ListItem::of(v[3]), ListItem::of(v[4]), ListItem::of(v[5])};
    if (!read_model_record(status, section, "X, Y AND SIX VALUES", items)) return false;
    write_input_echo(unit::PLREP, FMT_CONC_ROW, p[0], p[1], std::span<const double>(v, 6));
  }
  return true;
}

bool read_edges(int32_t& status, const char* section, int32_t count, std::vector<int32_t>& rec,
                std::vector<double>& val, const Format& head) {
  if (count <= 0) return true;
  write_formatted(unit::PLREP, head);
  for (int32_t r = 1; r <= count; ++r) {
    // The three integers are element, side and degree of freedom, and here the values come in
    // threes as well: record 2 fills rec[3] to rec[5] and val[3] to val[5].
    int32_t* k = &rec[std::size_t(3 * (r - 1))];
    double* v = &val[std::size_t(3 * (r - 1))];
    const ListItem items[] = {ListItem::of(k[0]), ListItem::of(k[1]), ListItem::of(k[2]),
                              ListItem::of(v[0]), ListItem::of(v[1]), ListItem::of(v[2])};
    if (!read_model_record(status, section, "ELEMENT, SIDE, DEGREE OF FREEDOM AND THREE VALUES", items)) return false;
    std::string bad;
    // The tests form a chain, so a record with several bad numbers is refused for the first one
    // only.
    if (k[0] < 1 || k[0] > PLCTL.NELEM) bad = range("ELEMENT", k[0], PLCTL.NELEM);
    else if (k[1] < 1 || k[1] > 4) bad = range("SIDE", k[1], 4);
    else if (k[2] < 1 || k[2] > 6) bad = range("DEGREE OF FREEDOM", k[2], 6);
    if (!bad.empty()) {
      refuse_model_record(status, status::MISSING_ITEM, section, bad);
      return false;
    }
    write_input_echo(unit::PLREP, FMT_EDGE_ROW, k[0], k[1], k[2], std::span<const double>(v, 3));
  }
  return true;
}

// Points that lie in no element cannot carry their load, spring or pile.
bool refuse_unlocated(int32_t& status, const char* what, int32_t count, const std::vector<int32_t>& el,
                      const std::vector<double>& xy) {
  // Returns true when nothing was refused, as the callers expect, and stops at the first point
  // without an element.
  for (int32_t r = 1; r <= count; ++r) {
    // Element 0 is the mark PLLOCP leaves on a point it could not place. Such a point still has
    // its plane coordinates in xy, which is why the message below can print them as X and Y.
    if (el[std::size_t(r - 1)] != 0) continue;
    status = status::MISSING_ITEM;
    add_error_detail(model_place(0, what) + " " +
                     std::to_string(r) + " AT X = " + value_text(xy[std::size_t(2 * r - 2)]) +
                     ", Y = " + value_text(xy[std::size_t(2 * r - 1)]) +
                     ": THE POINT LIES IN NO ELEMENT OF THE PLATE");
    return false;
  }
  return true;
}

// The records end with the last pile point: a record after it is one that
// the counts of the control record leave out, and some record before it
// was then read as one of another kind (a load given but not counted is
// read as the first pile point, and the last pile's record is left). Blank
// lines and notes (lines that begin with a word) are no records.
bool refuse_unread_record(int32_t& status) {
  const PLCTL_T& c = PLCTL;
  std::string line;
  while (true) {
    const int rc = read_record(unit::PLMODEL, line);
    // The end of the file is the only way to success: every line before it must turn out to be
    // blank or a note.
    if (rc == IO_END) return true;
    // A line that is merely too long is still examined below, since it may be a record; any other
    // failure is refused as a read error.
    if (rc != 0 && rc != IO_TOO_LONG) {
      refuse_line(status, rc, unit_record_number(unit::PLMODEL) + 1, "THE END OF THE FILE",
                  [](long at) { return model_place(at, "AFTER ITS LAST COUNTED RECORD"); }, PLATE_MODEL_CODES);
      return false;
    }
    double value = 0.0;
    std::size_t next = 0;
    ReadError error;
    const ListItem item[] = {ListItem::of(value)};
    // A line counts as a record if one number can be read from its start. A failed read, or a
    // first_record still at 0, means there is none, and the loop goes on to the next line.
    if (read_list_lines(std::span<const std::string>(&line, 1), next, item, error) != 0 ||
        error.first_record == 0)
      continue;
    // All the counts that steer the reading are put in the message, because the surplus record can
    // belong to a kind far before the place where it came to light.
    const struct {
      const char* name;
      int32_t count;
    } kinds[] = {{"NELEM", c.NELEM}, {"NVFIX", c.NVFIX}, {"NMATS", c.NMATS}, {"NNLOD", c.NNLOD},
                 {"NNSTI", c.NNSTI}, {"NDLOD", c.NDLOD}, {"NDSTI", c.NDSTI}, {"NCLOD", c.NCLOD},
                 {"NCSTI", c.NCSTI}, {"NELOD", c.NELOD}, {"NESTI", c.NESTI}, {"NCTSTI", c.NCTSTI}};
    std::string given;
    for (const auto& k : kinds)
      given += (given.empty() ? "" : ", ") + std::string(k.name) + " " + std::to_string(k.count);
    refuse_model_record(status, status::BAD_CONTROL, "AFTER ITS LAST COUNTED RECORD",
                        "A RECORD THAT THE COUNTS OF THE CONTROL RECORD LEAVE UNREAD (" + given +
                            "): A COUNT IS BELOW THE NUMBER OF RECORDS OF ITS KIND, AND EVERY RECORD AFTER THOSE "
                            "IT COUNTS WAS READ AS ONE OF THE NEXT KIND OR LEFT");
    return false;
  }
}

}  // namespace

std::string model_place(long line, std::string_view section) {
  std::string s = "PLATE MODEL FILE " + PLCTL.MODNAM + ", " + std::string(section);
  if (line > 0) s += ", LINE " + std::to_string(line);
  return s;
}

// Every counted record of the model passes through here. On failure the status and the message are
// already set, so a caller only has to return at once.
bool read_model_record(int32_t& status, std::string_view section, std::string_view what,
                std::span<const ListItem> items) {
  ReadError error;
  const int rc = read_list(unit::PLMODEL, items, error);
  if (rc == 0) return true;
  refuse_read(status, rc, error, what, items.size() > 1,
              [section](long line) { return model_place(line, section); }, PLATE_MODEL_CODES);
  return false;
}

void refuse_model_record(int32_t& status, int32_t code, std::string_view section, std::string_view what) {
  status = code;
  // The line number is the unit's current record number, so this must be called before anything
  // more is read, or the message would point past the record it refuses.
  add_error_detail(model_place(unit_record_number(unit::PLMODEL), section) + ":");
  add_error_detail("  " + std::string(what));
}

// The switch sets the points up to the centre, and the loop mirrors them. For NGAUS 2 it copies
// point 0 to point 1 as +0.577350269 with weight 1; for NGAUS 3 it fills point 2 and leaves the
// centre alone. The weights add up to 2, the length of -1..1, but for rounding.
void PLGAUS() {
  PLCTL_T& c = PLCTL;
  switch (c.NGAUS) {
    case 1: c.GAUSSP[0] = 0.0, c.GAUSSW[0] = 2.0; break;
    case 2: c.GAUSSP[0] = -0.577350269f, c.GAUSSW[0] = 1.0; break;
    case 3:
      c.GAUSSP[0] = -0.774596669f, c.GAUSSW[0] = 0.555555556f;
      c.GAUSSP[1] = 0.0, c.GAUSSW[1] = 0.888888889f;
      break;
    // Other values leave the tables as they were. PLREAD gets here only after CHECK1 has held
    // NGAUS to 1 to 3.
    default: return;
  }
  for (int k = 1; k <= c.NGAUS / 2; ++k) {
    c.GAUSSP[c.NGAUS - k] = -c.GAUSSP[k - 1];
    c.GAUSSW[c.NGAUS - k] = c.GAUSSW[k - 1];
  }
}

// A point is taken in the first element, in element order, whose natural
// coordinates for it come out inside the closed square -1..1, whatever they
// are there (0 on a centre line, +-1 on a side or a corner). The model file
// keeps the coordinates to four decimals, so a point on a side or a corner
// shared by two elements can come out a rounding beyond +-1 in both: failing
// an element that holds it exactly, it goes to the element that it misses by
// the least, within LOCATE_SLACK, its natural coordinates put back on the side.
void PLLOCP(int32_t n, std::vector<double>& XY, std::vector<int32_t>& ELEM) {
  // The results replace the input: a located point has its natural coordinates in XY and its
  // element in ELEM. A second call on the same arrays would take natural coordinates for plane
  // ones. The nodes and elements must be in the tables, and ITER and PLWORK are used as shared
  // work space.
  PLCTL_T& c = PLCTL;
  // Measured in natural coordinates, where an element is 2 wide: on a rectangular element 4 long
  // it is 0.000002 of the model's length. A point at xi 1.0000004 is within it, one at 1.000002 is
  // not.
  constexpr double LOCATE_SLACK = 1.0e-6;
  // The best near miss of one point so far; e 0 means none yet.
  struct Near {
    int32_t e = 0;
    double excess = 0.0, xi = 0.0, eta = 0.0;
  };
  std::vector<Near> near(std::size_t(std::max(n, 0)));
  for (int32_t k = 1; k <= n; ++k) ELEM[std::size_t(k - 1)] = 0;
  // Counts the points that no element holds exactly, and ends the search early at 0. A near miss
  // does not lower it, because a later element may still hold the point exactly.
  int32_t left = n;
  for (int32_t e = 1; e <= c.NELEM && left > 0; ++e) {
    bool usable = true;
    for (int32_t s = 1; s <= c.NNODE; ++s) {
      // Taken in 64 bits, as the number is still unchecked and -2147483648 has no magnitude in 32.
      // Numbers outside the node table must not reach element_geometry.
      const int64_t node = std::abs(int64_t(PLMOD.CON(e, s)));
      if (node < 1 || node > c.NPOIN) usable = false;
    }
    if (!usable) continue;  // the mesh check refuses the element
    element_geometry(e);
    for (int32_t k = 1; k <= n; ++k) {
      if (ELEM[std::size_t(k - 1)] != 0) continue;
      const double X = XY[std::size_t(2 * k - 2)], Y = XY[std::size_t(2 * k - 1)];
      // Each trial starts at the element's centre, whatever came out for the point in the element
      // before.
      double xi = 0.0, eta = 0.0;
      c.ITER = 0;
      // Newton's iteration for the natural coordinates. x and y are the place the current guess
      // maps to; a and b are the derivatives of x and y along xi, cc and d those along eta.
      while (true) {
        PLSHAP(xi, eta, c.NNODE);
        double x = 0.0, y = 0.0, a = 0.0, b = 0.0, cc = 0.0, d = 0.0;
        for (int32_t i = 0; i < c.NNODE; ++i) {
          x += PLWORK.SHAPE[i] * PLWORK.ELCOD[i][0];
          y += PLWORK.SHAPE[i] * PLWORK.ELCOD[i][1];
          a += PLWORK.DERIV[i][0] * PLWORK.ELCOD[i][0];
          b += PLWORK.DERIV[i][0] * PLWORK.ELCOD[i][1];
          cc += PLWORK.DERIV[i][1] * PLWORK.ELCOD[i][0];
          d += PLWORK.DERIV[i][1] * PLWORK.ELCOD[i][1];
        }
        if (a == 0.0 || d == 0.0) break;
        // Solves a*dxi + cc*deta = X-x and b*dxi + d*deta = Y-y by elimination. In a square
        // element 4 wide centred at (2,2), the point (3,2) gives a = d = 2, b = cc = 0, so deta is
        // 0 and dxi is 1/2.
        const double deta = (a * (Y - y) - b * (X - x)) / (a * d - b * cc);
        const double dxi = ((X - x) - cc * deta) / a;
        xi += dxi;
        eta += deta;
        ++c.ITER;
        // The first step is never taken as settled, so even a point at the centre, whose first
        // change is 0, is accepted on the second pass at the earliest.
        if (c.ITER == 1) continue;
        // The natural coordinates are of the order of 1 inside the element,
        // so their changes are measured as they stand: a change relative to
        // the coordinate never settles where it comes out a rounding from 0
        // (a point on an element's centre line).
        if (std::fabs(dxi) < SMALL10 && std::fabs(deta) < SMALL10) {
          // How far the point lies outside the square along its worse direction: xi 0.3 and eta
          // -1.0000002 give 0.0000002, and a point inside gives a value below 0.
          const double excess = std::max(std::fabs(xi), std::fabs(eta)) - 1.0;
          Near& best = near[std::size_t(k - 1)];
          if (excess <= 0.0) {
            ELEM[std::size_t(k - 1)] = e;
            XY[std::size_t(2 * k - 2)] = xi;
            XY[std::size_t(2 * k - 1)] = eta;
            --left;
          } else if (excess <= LOCATE_SLACK && (best.e == 0 || excess < best.excess)) {
            // The comparison is strict, so of two elements missed by the same amount the earlier
            // one keeps the point. Clamping moves it onto the side, so no natural coordinate
            // stored here lies beyond 1.
            best = {e, excess, std::clamp(xi, -1.0, 1.0), std::clamp(eta, -1.0, 1.0)};
          }
          break;
        }
        // Gives up on this element only; the point is still tried in the elements after it.
        if (c.ITER >= 50) break;
      }
    }
  }
  // Near misses are settled only after all elements have been tried, so that an element holding
  // the point exactly wins even when it comes later in the order.
  for (int32_t k = 1; k <= n; ++k) {
    const Near& best = near[std::size_t(k - 1)];
    if (ELEM[std::size_t(k - 1)] != 0 || best.e == 0) continue;
    ELEM[std::size_t(k - 1)] = best.e;
    XY[std::size_t(2 * k - 2)] = best.xi;
    XY[std::size_t(2 * k - 1)] = best.eta;
  }
}

void CHECK1(int32_t& status) {
  PLCTL_T& c = PLCTL;
  int32_t* E = c.PLERR;
  // Entries 1 to 12 belong to this routine and 13 to 24 to CHECK2, which only adds to them. CHECK1
  // must therefore run first, or the counts of CHECK2 would start from old values.
  std::fill(E, E + 25, 0);
  E[1] = c.NPOIN <= 0;
  // More nodes than the elements have places for: 10 elements of 4 nodes allow at most 40. The
  // product is taken in 64 bits, as the counts have not been limited yet. With NELEM 0 or less and
  // NNODE above 0, any positive NPOIN fails here.
  E[2] = int64_t(c.NPOIN) > int64_t(c.NELEM) * c.NNODE;
  E[3] = c.NVFIX < 0 || c.NVFIX > c.NPOIN;
  E[4] = c.NCASE <= 0;
  E[5] = c.NTYPE < 0 || c.NTYPE > 2;
  // The elements have 4, 8 or 9 nodes.
  E[6] = c.NNODE != 4 && c.NNODE != 8 && c.NNODE != 9;
  // The upper bound 6 matches the six codes and six values that each restraint record has and the
  // stride of 6 in its tables.
  E[7] = c.NDOFN < 2 || c.NDOFN > 6;
  // This also catches an NELEM of 0 or less, which has no test of its own: no NMATS can then be
  // both above 0 and at most NELEM.
  E[8] = c.NMATS <= 0 || c.NMATS > c.NELEM;
  E[9] = c.NPROP < 3 || c.NPROP > 5;
  E[10] = c.NGAUS < 1 || c.NGAUS > 3;
  E[11] = c.NDIME < 1 || c.NDIME > 3;
  E[12] = c.NSTRE < 2 || c.NSTRE > 8;
  bool any = false;
  // Every failed test is reported, to the log and the report, before the model is refused, so one
  // run shows all the bad control values.
  for (int k = 1; k <= 12; ++k) {
    if (E[k] == 0) continue;
    any = true;
    for (int u : {unit::PLLOG, unit::PLREP}) write_formatted(u, FMT_CHECK1, k);
  }
  if (!any) return;
  list_rest();
  diagnosis_status(status, "CHECKS OF ITS CONTROL VALUES");
}

void CHECK2(int32_t& status) {
  PLCTL_T& c = PLCTL;
  PLMOD_T& m = PLMOD;
  int32_t* E = c.PLERR;
  // 60 is the least front width set; a wider mesh raises it to the width found plus 1. A width of
  // 72 gives 73, while 60 leaves it at 60.
  c.NFRMAX = 60;
  const int32_t np = c.NPOIN, ne = c.NELEM, nn = c.NNODE;
  // Entry e holds the change of the front width on reaching element e. Indices start at 1, so
  // entry 0 stays unused.
  std::vector<int32_t> incr(std::size_t(ne + 2), 0);
  for (int32_t i = 1; i <= np; ++i)
    for (int32_t j = i + 1; j <= np; ++j) {
      // Compares the coordinates exactly, so nodes that differ in the last digit are distinct.
      // E[13] counts pairs: three nodes at one place add 3.
      bool same = true;
      for (int32_t d = 1; d <= c.NDIME && same; ++d) same = m.X(i, d) == m.X(j, d);
      if (same) ++E[13];
    }
  for (int32_t e = 1; e <= ne; ++e) {
    const int32_t mat = m.ELMAT[std::size_t(e - 1)];
    if (mat < 1 || mat > c.NMATS) ++E[14];
    for (int32_t s = 1; s <= nn; ++s) {
      // This test has to come before the scan of the nodes below, which stores negative numbers in
      // CON; run after it, good nodes would be counted as out of range.
      const int32_t k = m.CON(e, s);
      if (k == 0) ++E[15];
      else if (k < 0 || k > np) ++E[16];
    }
  }
  for (int32_t node = 1; node <= np; ++node) {
    int32_t first_el = 0, last_el = 0, last_slot = 0;
    for (int32_t e = 1; e <= ne; ++e) {
      // Counts the node's places within one element. Each one after the first is an error, so a
      // node given three times in an element adds 2 to E[17].
      int32_t seen = 0;
      for (int32_t s = 1; s <= nn; ++s) {
        if (std::abs(int64_t(m.CON(e, s))) != node) continue;
        if (seen++ > 0) ++E[17];
        if (first_el == 0) {
          first_el = e;
          // The node's degrees of freedom enter the front with the first element that has it.
          incr[std::size_t(e)] += c.NDOFN;
        }
        last_el = e;
        last_slot = s;
      }
    }
    if (first_el == 0) {
      write_formatted(unit::PLREP, FMT_NEVER, node);
      ++E[18];
      // An unused node away from the origin is counted a second time, and once more for each
      // restraint record that names it. One left at 0, 0 without restraint is counted only in
      // E[18].
      if (std::fabs(m.X(node, 1)) + std::fabs(m.X(node, 2)) > SMALL30) ++E[19];
      for (int32_t r = 1; r <= c.NVFIX; ++r)
        if (m.RSTNOD[std::size_t(r - 1)] == node) ++E[20];
    } else {
      // The node leaves the front one element after its last, since it is still part of the front
      // while that last element is handled. In the last element of the mesh there is nothing left
      // to reduce.
      if (last_el < ne) incr[std::size_t(last_el + 1)] -= c.NDOFN;
      // The minus sign marks the place where the node appears for the last time; the loop near the
      // end of this routine takes the signs off again.
      m.CON(last_el, last_slot) = -node;
    }
  }
  // The running sum of the changes is the width at each element. Two 4-node elements sharing a
  // side, with NDOFN 3, give 12 at the first; at the second, two nodes enter and two leave, so it
  // stays 12.
  int32_t width = 0, maxw = 0;
  for (int32_t e = 1; e <= ne; ++e) {
    width += incr[std::size_t(e)];
    maxw = std::max(maxw, width);
  }
  write_formatted(unit::PLREP, FMT_FRONT, maxw);
  if (maxw > 60) c.NFRMAX = maxw + 1;
  for (int32_t r = 1; r <= c.NVFIX; ++r) {
    const int32_t node = m.RSTNOD[std::size_t(r - 1)];
    if (node < 1 || node > np) ++E[22];
    // Only the first NDOFN codes count: with NDOFN 3, the codes 0 0 0 1 1 1 hold nothing and the
    // record is an error.
    bool held = false;
    for (int d = 1; d <= c.NDOFN; ++d) held = held || m.RSTCOD[std::size_t(6 * (r - 1) + d - 1)] > 0;
    if (!held) ++E[23];
    // Each record is compared with those before it, so a node restrained twice is counted once and
    // one restrained three times adds 3.
    for (int32_t q = 1; q < r; ++q)
      if (m.RSTNOD[std::size_t(q - 1)] == node) ++E[24];
  }
  bool any = false;
  for (int k = 13; k <= 24; ++k) {
    if (E[k] == 0) continue;
    any = true;
    // The associated number is how often the error was found, not the number of a node or an
    // element.
    write_formatted(unit::PLREP, FMT_CHECK2, k, E[k]);
  }
  // A node number of -2147483648 has no magnitude in 32 bits; it stays as
  // read, and the check above has refused it.
  for (int32_t& k : m.ELCON) k = k == std::numeric_limits<int32_t>::min() ? k : std::abs(k);
  // The signs in the element table are off by now, so both ways out leave it with plain node
  // numbers.
  if (!any) return;
  list_rest();
  diagnosis_status(status, "CHECKS OF ITS MESH");
}

void PLREAD(int32_t& status) {
  PLCTL_T& c = PLCTL;
  // The control values must already be set, and status must be 0 on entry, because the checks
  // write it only on failure. The echo comes before CHECK1 so that the report shows the values a
  // refusal is about.
  write_input_echo(unit::PLREP, FMT_CONTROL1, c.NPOIN, c.NELEM, c.NVFIX, c.NCASE, c.NTYPE, c.NNODE, c.NDOFN,
                   c.NMATS, c.NPROP, c.NGAUS, c.NDIME, c.NSTRE, c.NEVAB);
  write_input_echo(unit::PLREP, FMT_CONTROL2, c.NNLOD, c.NNSTI, c.NDLOD, c.NDSTI, c.NCLOD, c.NCSTI, c.NCTSTI);
  write_input_echo(unit::PLREP, FMT_CONTROL3, c.DT, c.TINI, c.TEND, c.DTMIN, c.MAXITER);
  CHECK1(status);
  if (status != 0) return;

  // The tables of the model stay within the limits of the program.
  const struct {
    const char* what;
    int32_t count, limit;
  } counts[] = {{"NPOIN (NODES)", c.NPOIN, MXPLNP}, {"NELEM (ELEMENTS)", c.NELEM, MXPLEL},
                {"NMATS (MATERIALS)", c.NMATS, MXPLMT}, {"NVFIX (RESTRAINED NODES)", c.NVFIX, MXPLRC},
                {"NNLOD", c.NNLOD, MXPLRC}, {"NNSTI", c.NNSTI, MXPLRC}, {"NDLOD", c.NDLOD, MXPLRC},
                {"NDSTI", c.NDSTI, MXPLRC}, {"NCLOD", c.NCLOD, MXPLRC}, {"NCSTI", c.NCSTI, MXPLRC},
                {"NELOD", c.NELOD, MXPLRC}, {"NESTI", c.NESTI, MXPLRC}, {"NCTSTI (PILE POINTS)", c.NCTSTI, MXPLRC}};
  // A count of records below 0 is no number of records: the records it
  // stands for would be read as records of the kinds after it.
  const struct {
    const char* what;
    int32_t count;
  } records[] = {{"NNLOD (NODAL LOADS)", c.NNLOD},
                 {"NNSTI (NODAL STIFFNESSES)", c.NNSTI},
                 {"NDLOD (DISTRIBUTED LOADS)", c.NDLOD},
                 {"NDSTI (DISTRIBUTED STIFFNESSES)", c.NDSTI},
                 {"NCLOD (CONCENTRATED LOADS)", c.NCLOD},
                 {"NCSTI (CONCENTRATED STIFFNESSES)", c.NCSTI},
                 {"NELOD (EDGE LOADS)", c.NELOD},
                 {"NESTI (EDGE STIFFNESSES)", c.NESTI},
                 {"NCTSTI (PILE POINTS)", c.NCTSTI}};
  // Signs are tested before the limits, because the loop after this one only looks for counts that
  // are too large and would let a negative one pass.
  for (const auto& k : records) {
    if (k.count >= 0) continue;
    status = status::BAD_CONTROL;
    add_error_detail(model_place(0, "CONTROL RECORD") + ":");
    add_error_detail("  " + std::string(k.what) + ": " + std::to_string(k.count) +
                     " GIVEN, EXPECTED A NUMBER OF RECORDS, 0 OR MORE");
    return;
  }
  for (const auto& k : counts) {
    if (k.count <= k.limit) continue;
    status = status::TOO_MANY;
    add_error_detail(model_place(0, "CONTROL RECORD") + ":");
    add_error_detail("  " + std::string(k.what) + ": " + std::to_string(k.count) +
                     " GIVEN, THE PROGRAM TAKES AT MOST " + std::to_string(k.limit));
    return;
  }
  // The pile flag: 1 the piles carry the plate, 0 no pile is evaluated
  // (the pile points are read and stay unused); below 0 it has no meaning.
  if (c.IPILSP < 0) {
    status = status::BAD_CONTROL;
    add_error_detail(model_place(0, "CONTROL RECORD") + ":");
    add_error_detail("  IPILSP (PILE FLAG): " + std::to_string(c.IPILSP) +
                     " GIVEN, EXPECTED 1 (THE PILES CARRY THE PLATE) OR 0 (NO PILE IS EVALUATED)");
    return;
  }
  // Without piles, supports or springs nothing holds the plate: its
  // equations would have no solution.
  if (c.IPILSP == 0 && c.NVFIX <= 0 && c.NNSTI <= 0 && c.NDSTI <= 0 && c.NCSTI <= 0 && c.NESTI <= 0) {
    status = status::PLATE_PIVOT;
    add_error_detail(model_place(0, "CONTROL RECORD") + ":");
    add_error_detail("  IPILSP (PILE FLAG) 0: NO PILE IS EVALUATED, AND NVFIX 0, NNSTI 0, NDSTI 0, NCSTI 0 AND NESTI 0:"
                     " NO NODE IS RESTRAINED AND NO SPRING IS GIVEN: THE PLATE IS NOT HELD");
    return;
  }
  // Pile point p is pile p of the group: a model of another group would put
  // its piles' forces on the wrong piles, or leave piles carrying nothing.
  if ((c.IPILSP > 0 || c.NCTSTI > 0) && c.NCTSTI != RUNCTL.NPILE) {
    // Even with the pile flag at 0, pile points that are given must match the number of piles;
    // only a model with the flag at 0 and no pile points is let through without it.
    status = status::PLATE_MODEL;
    add_error_detail(model_place(0, "CONTROL RECORD") + ":");
    add_error_detail("  NCTSTI " + std::to_string(c.NCTSTI) + " PILE POINTS, THE INPUT HAS " +
                     std::to_string(RUNCTL.NPILE) + " PILES: EXPECTED ONE PILE POINT PER PILE");
    return;
  }
  // Comes after all tests of the counts, so the tables are created only for counts within the
  // limits, and before the first record, as the reading below stores straight into them.
  create_plate_tables();
  PLMOD_T& m = PLMOD;

  write_formatted(unit::PLREP, FMT_ELEMENTS);
  for (int32_t r = 1; r <= c.NELEM; ++r) {
    // Nine places are enough because CHECK1 has held NNODE to 4, 8 or 9.
    int32_t index = 0, label = 0, mat = 0, con[9] = {};
    std::vector<ListItem> items = {ListItem::of(index), ListItem::of(label), ListItem::of(mat)};
    for (int32_t s = 0; s < c.NNODE; ++s) items.push_back(ListItem::of(con[s]));
    if (!read_model_record(status, "ELEMENTS", "ELEMENT RECORD", items)) return;
    // The index given in the record chooses the row, so the records may come in any order. It is
    // checked before it is used, as a bad one would write outside the tables.
    if (index < 1 || index > c.NELEM) {
      refuse_model_record(status, status::MISSING_ITEM, "ELEMENTS", range("ELEMENT", index, c.NELEM));
      return;
    }
    m.ELLAB[std::size_t(index - 1)] = label;
    m.ELMAT[std::size_t(index - 1)] = mat;
    for (int32_t s = 1; s <= c.NNODE; ++s) m.CON(index, s) = con[s - 1];
    write_input_echo(unit::PLREP, FMT_ELEMENT_ROW, label, mat, std::span<const int32_t>(con, std::size_t(c.NNODE)));
  }

  // The node section ends with the record of node NPOIN, not after NPOIN records, so that record
  // has to be the last one. With NPOIN 50, the records 1, 2 and 50 already end the loop, and the
  // next record is read as a restraint.
  for (int32_t index = 0; index != c.NPOIN;) {
    int32_t label = 0;
    double x = 0.0, y = 0.0;
    if (!read_model_record(status, "NODES", "NODE RECORD", std::array{ListItem::of(index), ListItem::of(label),
                                                               ListItem::of(x), ListItem::of(y)}))
      return;
    if (index < 1 || index > c.NPOIN) {
      refuse_model_record(status, status::MISSING_ITEM, "NODES", range("NODE", index, c.NPOIN));
      return;
    }
    m.NODLAB[std::size_t(index - 1)] = label;
    m.X(index, 1) = x;
    m.X(index, 2) = y;
  }
  // The nodes are echoed in a pass of their own, which lists them by index whatever order the
  // records had.
  write_formatted(unit::PLREP, FMT_NODES);
  for (int32_t n = 1; n <= c.NPOIN; ++n)
    write_input_echo(unit::PLREP, FMT_NODE_ROW, m.NODLAB[std::size_t(n - 1)], m.X(n, 1), m.X(n, 2));

  write_formatted(unit::PLREP, FMT_RESTRAINTS);
  for (int32_t r = 1; r <= c.NVFIX; ++r) {
    int32_t node = 0;
    // Codes and values go straight into the tables, six per record, while the node number is
    // stored only after its range test.
    int32_t* code = &m.RSTCOD[std::size_t(6 * (r - 1))];
    double* v = &m.RSTVAL[std::size_t(6 * (r - 1))];
    std::vector<ListItem> items = {ListItem::of(node)};
    for (int d = 0; d < 6; ++d) items.push_back(ListItem::of(code[d]));
    for (int d = 0; d < 6; ++d) items.push_back(ListItem::of(v[d]));
    if (!read_model_record(status, "RESTRAINED NODES", "NODE, SIX CODES AND SIX VALUES", items)) return;
    if (node < 1 || node > c.NPOIN) {
      refuse_model_record(status, status::MISSING_ITEM, "RESTRAINED NODES", range("NODE", node, c.NPOIN));
      return;
    }
    m.RSTNOD[std::size_t(r - 1)] = node;
    write_input_echo(unit::PLREP, FMT_RESTRAINT_ROW, m.NODLAB[std::size_t(node - 1)],
                     std::span<const int32_t>(code, 6), std::span<const double>(v, 6));
  }

  write_formatted(unit::PLREP, FMT_MATERIALS);
  for (int32_t r = 1; r <= c.NMATS; ++r) {
    int32_t mat = 0;
    double p[3] = {};
    if (!read_model_record(status, "MATERIALS", "MATERIAL NUMBER AND THREE PROPERTIES",
                    std::array{ListItem::of(mat), ListItem::of(p[0]), ListItem::of(p[1]), ListItem::of(p[2])}))
      return;
    // The property tests below are written as negated comparisons so that a value that is not a
    // number fails them too; turned round to p <= 0 they would let it through.
    std::string bad;
    const std::string E(trim(UNITLB.USTRS())), L(trim(UNITLB.ULEN()));
    if (mat < 1 || mat > c.NMATS) bad = range("MATERIAL", mat, c.NMATS);
    else if (!(p[0] > 0.0)) bad = "YOUNG'S MODULUS " + value_text(p[0]) + " " + E + ", EXPECTED A VALUE ABOVE 0";
    else if (!(std::fabs(p[1]) < 1.0)) bad = "POISSON'S RATIO " + value_text(p[1]) + ", EXPECTED A VALUE BETWEEN -1 AND 1";
    else if (!(p[2] > 0.0)) bad = "THICKNESS " + value_text(p[2]) + " " + L + ", EXPECTED A VALUE ABOVE 0";
    if (!bad.empty()) {
      // Separates a wrong material number from a wrong property. Only the second names an existing
      // material, so only then is the remedy for that material added.
      const bool numbered = mat >= 1 && mat <= c.NMATS;
      refuse_model_record(status, numbered ? status::BAD_CONTROL : status::MISSING_ITEM, "MATERIALS", bad);
      if (numbered) add_error_detail(material_remedy(mat));
      return;
    }
    // The columns of PROP are Young's modulus, Poisson's ratio and thickness, in that order.
    for (int i = 1; i <= 3; ++i) m.PROP(mat, i) = p[i - 1];
    write_input_echo(unit::PLREP, FMT_MATERIAL_ROW, mat, std::span<const double>(p, 3));
  }

  // The order of these calls is the order of the sections in the file, which has nothing else to
  // tell them apart. Changing it would read one kind as another.
  if (!read_numbered(status, "NODAL LOADS", c.NNLOD, c.NPOIN, m.NLNOD, m.NLVAL, FMT_NODAL_LOADS, false)) return;
  if (!read_numbered(status, "NODAL STIFFNESSES", c.NNSTI, c.NPOIN, m.NSNOD, m.NSVAL, FMT_NODAL_STIFF, false)) return;
  if (!read_numbered(status, "DISTRIBUTED LOADS", c.NDLOD, c.NELEM, m.DLEL, m.DLVAL, FMT_DISTR_LOADS, true)) return;
  if (!read_numbered(status, "DISTRIBUTED STIFFNESSES", c.NDSTI, c.NELEM, m.DSEL, m.DSVAL, FMT_DISTR_STIFF, true)) return;
  if (!read_points(status, "CONCENTRATED LOADS", c.NCLOD, m.CLXY, m.CLVAL, FMT_CONC_LOADS)) return;
  // Needs the nodes and elements read above, and follows the echo of the section because it
  // replaces the plane coordinates.
  if (c.NCLOD > 0) PLLOCP(c.NCLOD, m.CLXY, m.CLEL);
  if (!read_points(status, "CONCENTRATED STIFFNESSES", c.NCSTI, m.CSXY, m.CSVAL, FMT_CONC_STIFF)) return;
  if (c.NCSTI > 0) PLLOCP(c.NCSTI, m.CSXY, m.CSEL);
  if (!read_edges(status, "EDGE LOADS", c.NELOD, m.EDLREC, m.EDLVAL, FMT_EDGE_LOADS)) return;
  if (!read_edges(status, "EDGE STIFFNESSES", c.NESTI, m.EDSREC, m.EDSVAL, FMT_EDGE_STIFF)) return;
  if (c.NCTSTI > 0) {
    write_formatted(unit::PLREP, FMT_PILES);
    for (int32_t r = 1; r <= c.NCTSTI; ++r) {
      double* p = &m.PPXY[std::size_t(2 * (r - 1))];
      if (!read_model_record(status, "PILE POINTS", "X AND Y", std::array{ListItem::of(p[0]), ListItem::of(p[1])})) return;
      write_input_echo(unit::PLREP, FMT_PILE_ROW, p[0], p[1]);
    }
    // Pile points are located whatever the pile flag says; whether a failure matters is decided at
    // the end.
    PLLOCP(c.NCTSTI, m.PPXY, m.PPEL);
  }
  // Has to follow CHECK1, which keeps NGAUS within the rules set there.
  PLGAUS();
  // Runs before the points without an element are refused: PLLOCP passes over elements with bad
  // node numbers, so a broken mesh would otherwise be reported as a point outside the plate.
  CHECK2(status);
  if (status != 0) return;
  // Comes before the tests of the points, because a count that is too low shifts later records
  // into the wrong kind, and a load read as a pile point could then be refused for its position
  // instead of for the count.
  if (!refuse_unread_record(status)) return;
  if (!refuse_unlocated(status, "CONCENTRATED LOAD", c.NCLOD, m.CLEL, m.CLXY)) return;
  if (!refuse_unlocated(status, "CONCENTRATED STIFFNESS", c.NCSTI, m.CSEL, m.CSXY)) return;
  // With the pile flag at 0 a pile point outside the plate is accepted, as it stays unused.
  // Otherwise the perimeters are located only once each pile point has its element.
  if (c.IPILSP > 0 && refuse_unlocated(status, "PILE POINT", c.NCTSTI, m.PPEL, m.PPXY) && c.NCTSTI > 0)
    locate_pile_perimeters(status);
}

}  // namespace korva
