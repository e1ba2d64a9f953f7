// The plate model of the pile cap as files: the plate solver's file list,
// the plate model file (a regular mesh of 8-node elements over the cap, one
// material, the cap load as concentrated loads, one point per pile) and its
// keyword form. Each case has files of its own, named after the case.
//
// Beside each plate model file the run keeps the record of its writer: the
// content hash and line count of the model that the input produced and of
// the file as it was written. With it a run tells whether the file is the
// model of its own input, the user's edit of it, or neither (see
// plate_model_origin).
//
// The model and its record change as one, and the run leaves no file of
// its own beside them. The new model is written whole as a file without a
// name (or, where it must be written through its name, kept whole until
// its one write); then the name of the model is cleared (the file that
// stood there removed, or cut to nothing); then the record is written
// (through its name, in one write over the old, or as a file without a
// name that takes the record's name); then the model takes its name.
// Wherever a kill or a full disk stops the run, the model that stands is
// the one its record describes, or there is none (an empty file is none),
// and a file without a name goes with the run. A model that is neither what
// its record says was written (nor, in a record an earlier release left
// while it replaced the model, the file it replaced) is the user's.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "common/capdata.h"
#include "common/envtables.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/listdirected.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "common/runnames.h"
#include "common/runtables.h"
#include "common/status.h"
#include "common/text.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "plate/plate.h"
#include "plate/platemodel.h"

namespace korva {

namespace {

const Format FMT_NAME("(A75)");
const Format FMT_CONTROL("(16I8)");
const Format FMT_TIME("(4F10.4,I10,E13.5)");
const Format FMT_ELEMENT("(11I8)");
const Format FMT_NODE_NUMBERS("(2I8,$)");
const Format FMT_MATERIAL("(I8,3E13.5)");
const Format FMT_POINT("(8E13.5)");
const Format FMT_KW_ELEMENT("('*',10I8)");
const Format FMT_KW_NODE("('*',I8,$)");
const Format FMT_KW_MATERIAL("('*','    ALL',3E13.5)");
const Format FMT_KW_POINT("('*',9E13.5)");
const Format FMT_F124("(F12.4)");
const Format FMT_ORIGIN_TITLE("(1X,'PLATE MODEL FILE ',A,', WRITTEN FROM THE INPUT DATA FILE ',A)");
const Format FMT_ORIGIN_DIGEST("(1X,A,I12,2X,A)");

constexpr double SMALL10 = double(1.0e-10f);

// A coordinate in 12 columns (F12.4), right after the node number or the
// coordinate before it.
std::string coordinate(double v) { return format_text(FMT_F124, v); }

// Whether the model file holds coordinate v: the reader takes the record
// in free form, so the field must keep a blank before the number, or the
// number runs into the node number before it (F12.4 holds -99999.9999 to
// 999999.9999 so, in the model's units: inches, or metres).
bool coordinate_held(double v) {
  const std::string f = coordinate(v);
  return f.front() == ' ' && f.find('*') == std::string::npos;
}

struct Mesh {
  int32_t NX, NY, NPOIN, NELEM;
  std::vector<double> x, y;  // node coordinates, 1-based
};

// The first line of a plate model as the run writes it.
std::string model_title() { return (ListRecord() << "TEST OF KORVA5_FC").text(); }

// The plate over the input's cap: its length L along plate x (the group's
// Y) and width W along plate y (the group's -Z), and the corner (X0, Y0) of
// its smallest x and largest y, where the mesh begins.
struct PlateExtent {
  double L, W, X0, Y0;
};

PlateExtent plate_extent() {
  const double L = RUNCTL.CAPDIM[capdim::LENGTH], W = CAPDAT.CAPWID;
  return {L, W, CAPDAT.CAPXO - L / 2.0, W / 2.0 - CAPDAT.CAPYO};
}

// Nodes row by row from the top (largest y), within a row by increasing x.
Mesh make_mesh(const PlateExtent& e) {
  const double L = e.L, W = e.W, X0 = e.X0, Y0 = e.Y0;
  Mesh m;
  m.NX = CAPDAT.NXCAP;
  m.NY = CAPDAT.NYCAP;
  m.NELEM = m.NX * m.NY;
  m.NPOIN = (2 * m.NX + 1) * (m.NY + 1) + (m.NX + 1) * m.NY;
  m.x.assign(std::size_t(m.NPOIN + 1), 0.0);
  m.y.assign(std::size_t(m.NPOIN + 1), 0.0);
  const double dx = L / (2.0 * m.NX), dy = -W / (2.0 * m.NY);
  int32_t k = 0;
  double Y = Y0;
  for (int32_t j = 1; j <= m.NY + 1; ++j) {
    double X = X0;
    for (int32_t i = 1; i <= m.NX + 1; ++i) {
      ++k, m.x[std::size_t(k)] = X, m.y[std::size_t(k)] = Y;
      X += dx;
      if (i <= m.NX) ++k, m.x[std::size_t(k)] = X, m.y[std::size_t(k)] = Y, X += dx;
    }
    Y += dy;
    if (j <= m.NY) {
      X = X0;
      for (int32_t i = 1; i <= m.NX + 1; ++i) ++k, m.x[std::size_t(k)] = X, m.y[std::size_t(k)] = Y, X += 2.0 * dx;
      Y += dy;
    }
  }
  return m;
}

// Node list of element (i, j), corners counter-clockwise, then mid-sides.
void element_nodes(int32_t NX, int32_t i, int32_t j, int32_t n[8]) {
  const int32_t B = (j - 1) * (3 * NX + 2);
  n[0] = B + 3 * NX + 2 * i + 1;
  n[1] = B + 3 * NX + 2 * i + 3;
  n[2] = B + 2 * i + 1;
  n[3] = B + 2 * i - 1;
  n[4] = B + 3 * NX + 2 * i + 2;
  n[5] = B + 2 * NX + i + 2;
  n[6] = B + 2 * i;
  n[7] = B + 2 * NX + i + 1;
}

struct Load {
  double x, y, c[6];
};

std::string plate_span_text();

// The cap load in plate axes at the cap origin, and the torsion as eight
// tangential forces on a circle inside the cap whose moment equals it.
bool cap_loads(const CapVector& P, const PlateExtent& e, std::vector<Load>& loads, int32_t& status) {
  const double* t = PLTURN;
  double f[6];
  for (int i = 0; i < 6; ++i) {
    f[i] = 0.0;
    for (int j = 0; j < 6; ++j) f[i] += t[6 * j + i] * P[j];
  }
  f[5] = 0.0;  // the torsion goes to the tangential forces
  loads.push_back({0.0, 0.0, {f[0], f[1], f[2], f[3], f[4], f[5]}});
  if (!(std::fabs(P[3]) > SMALL10)) return true;
  const double edge = std::min({-e.X0, e.X0 + e.L, e.Y0, e.W - e.Y0});
  if (!(edge > 0.0)) {
    status = status::PLATE_MODEL;
    add_error_detail("FLEXIBLE-CAP RECORD: THE CAP ORIGIN (Y = 0, Z = 0) LIES OUTSIDE THE CAP'S PLATE OR ON ITS "
                     "EDGE, AND THE PLATE SPANS " + plate_span_text() + ": THE TORSION OF THE CAP LOAD, CARRIED BY "
                     "FORCES ON A CIRCLE ABOUT THE ORIGIN INSIDE THE PLATE, CANNOT BE APPLIED; THE CAP ORIGIN MUST "
                     "LIE ON THE PLATE, WITHIN ITS EDGES");
    return false;
  }
  // Moment about the plate normal: minus the torsion about the vertical.
  const double r = edge / 2.0, Mz = -P[3], F = Mz / (8.0 * r);
  const double c = 0.7071067811865476;
  const double pts[8][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {c, c}, {-c, c}, {-c, -c}, {c, -c}};
  for (const auto& p : pts) loads.push_back({r * p[0], r * p[1], {-F * p[1], F * p[0], 0, 0, 0, 0}});
  return true;
}

// Pile p in plate axes, and its direction terms and head fixity.
void pile_point(int32_t p, double& x, double& y, double d[3], double& f) {
  x = PILTAB.YHEAD(p);
  y = -PILTAB.ZHEAD(p);
  d[0] = std::fabs(std::cos(PILTAB.ALPHA(p)));
  d[1] = std::fabs(std::cos(PILTAB.ANGPX(p)) * std::cos(PILTAB.BETA(p)));
  d[2] = std::fabs(std::sin(PILTAB.ANGPX(p)) * std::cos(PILTAB.BETA(p)));
  for (int k = 0; k < 3; ++k)
    if (d[k] < SMALL10) d[k] = 0.0;
  f = PILTAB.IHCON(p) == 1 ? 0.0 : 1.0;
}

// Whether the point (x, y) of the plate axes lies on the plate of the
// input's cap, its edges included.
bool on_plate(const PlateExtent& e, double x, double y) {
  const double tol = 1.0e-6 * (e.L + e.W);
  return x >= e.X0 - tol && x <= e.X0 + e.L + tol && y >= e.Y0 - e.W - tol && y <= e.Y0 + tol;
}

// The first pile that does not stand under the plate of the input's cap,
// 0 when every pile does: a pile outside it has no element to act on.
int32_t first_pile_outside(const PlateExtent& e) {
  for (int32_t p = 1; p <= RUNCTL.NPILE; ++p) {
    double x, y, d[3], f;
    pile_point(p, x, y, d, f);
    if (!on_plate(e, x, y)) return p;
  }
  return 0;
}

// What the model of the input's cap holds that keeps it from being solved
// or written: the first pile outside its plate (0 when none), the cap
// origin off it (where the plate takes the cap load), and the first node
// whose coordinate the model file cannot hold (0 when none).
struct ModelChecks {
  int32_t outside = 0;
  bool origin_off = false;
  int32_t unheld = 0;
  bool unheld_y = false;  // the node's y (the group's -Z), not its x, is the one not held
};

// The extent of the plate of the input's cap in the input's axes and
// units.
std::string plate_span_text() {
  const auto [L, W, X0, Y0] = plate_extent();
  const auto at = [](double v) { return value_text(UNITFT(v)); };
  return "Y = " + at(X0) + " TO " + at(X0 + L) + " AND Z = " + at(-Y0) + " TO " + at(W - Y0) + " " +
         std::string(trim(UNITLB.ULENB()));
}

// Pile p outside the plate: its position and the plate's extent in the
// input's axes and units.
std::string pile_outside_text(int32_t p) {
  const std::string unit(trim(UNITLB.ULENB()));
  const auto at = [](double v) { return value_text(UNITFT(v)); };
  return "PILE " + std::to_string(p) + " AT Y = " + at(PILTAB.YHEAD(p)) + ", Z = " + at(PILTAB.ZHEAD(p)) + " " +
         unit + " LIES OUTSIDE THE CAP'S PLATE, WHICH SPANS " + plate_span_text();
}

// The cap origin off the plate: the plate's extent in the input's axes.
std::string origin_off_text() {
  return "THE CAP ORIGIN (Y = 0, Z = 0), WHERE THE PLATE TAKES THE CAP LOAD, LIES OUTSIDE THE CAP'S PLATE, WHICH "
         "SPANS " + plate_span_text();
}

// A warning of the plate model files on the runtime file, kept for
// standard error at the end of the run with the input's other warnings:
// the analysis goes on.
void plate_warning(const std::vector<std::string>& lines) {
  std::string text = "**** WARNING ****";
  write_list(unit::RUNTIME, ListRecord() << text);
  for (const std::string& l : lines) {
    write_list(unit::RUNTIME, ListRecord() << l);
    text += "\n" + l;
  }
  flush_unit(unit::RUNTIME);
  add_input_warning(text);
}

// The run writes the model of its input. The cap origin off the input's
// plate, or a pile outside it, refuses it where the model would be solved;
// the write-only mode writes the model as the input gives it, for the user
// to widen, and warns. A node the model file cannot hold refuses it in
// both: the file would be read otherwise than written.
PlateModelOrigin input_model(const ModelChecks& k, bool solving, const std::string& model, int32_t& status) {
  if (solving && k.origin_off) {
    status = status::PLATE_MODEL;
    add_error_detail("FLEXIBLE-CAP RECORD: " + origin_off_text());
    add_error_detail("  THE CAP ORIGIN MUST LIE ON THE PLATE: GIVE THE PILE HEADS AND THE POINTS OF THE LOADS FROM "
                     "A POINT ON THE CAP, OR MOVE THE MESH CENTRE OF THE FLEXIBLE-CAP RECORD OVER THE ORIGIN");
    // A pile outside the plate as well is said with it.
    if (k.outside != 0) add_error_detail("FLEXIBLE-CAP RECORD: " + pile_outside_text(k.outside));
    return PlateModelOrigin::input;
  }
  if (k.unheld != 0) {
    const Mesh m = make_mesh(plate_extent());
    const double v = k.unheld_y ? m.y[std::size_t(k.unheld)] : m.x[std::size_t(k.unheld)];
    const double group = k.unheld_y ? -v : v;
    status = status::BAD_VALUE;
    add_error_detail("FLEXIBLE-CAP RECORD: NODE " + std::to_string(k.unheld) + " OF THE CAP'S PLATE, " +
                     (k.unheld_y ? "Y = " : "X = ") + value_text(v) + " " + std::string(trim(UNITLB.ULEN())) +
                     " (THE GROUP'S " + (k.unheld_y ? "Z = " : "Y = ") + value_text(UNITFT(group)) + " " +
                     std::string(trim(UNITLB.ULENB())) + "): THE PLATE MODEL FILE CANNOT HOLD THE COORDINATE, "
                     "WHICH IT GIVES IN 12 COLUMNS WITH A BLANK BEFORE IT: -99999.9999 TO 999999.9999 " +
                     std::string(trim(UNITLB.ULEN())));
    add_error_detail("  THE CAP'S PLATE SPANS " + plate_span_text() +
                     ": NO MODEL IS WRITTEN; A SMALLER CAP, OR A MESH CENTRE NEARER THE ORIGIN, KEEPS ITS NODES "
                     "WITHIN REACH");
    return PlateModelOrigin::input;
  }
  if (k.origin_off) {
    plate_warning({"FLEXIBLE-CAP RECORD: " + origin_off_text(),
                   "  THE PLATE MODEL " + model + " IS WRITTEN AS THE INPUT GIVES IT, BUT CANNOT BE SOLVED: THE "
                   "CAP ORIGIN MUST LIE ON THE PLATE"});
  }
  const int32_t outside = k.outside;
  if (outside == 0) return PlateModelOrigin::input;
  if (solving) {
    status = status::PLATE_MODEL;
    add_error_detail("FLEXIBLE-CAP RECORD: " + pile_outside_text(outside));
    add_error_detail("  THE PLATE CARRIES ONLY THE PILES UNDER IT: MOVE THE PILE, OR THE MESH CENTRE OF THE "
                     "FLEXIBLE-CAP RECORD, OR WIDEN THE CAP");
  } else {
    plate_warning({"FLEXIBLE-CAP RECORD: " + pile_outside_text(outside),
                   "  THE PLATE MODEL " + model + " IS WRITTEN AS THE INPUT GIVES IT, BUT CANNOT BE SOLVED "
                   "UNTIL THE PLATE IS WIDENED IN THE MODEL OR IN THE INPUT"});
  }
  return PlateModelOrigin::input;
}

// The plate model of the case as the lines of its file, and what keeps it
// from being solved or written (the checks); false with the status set
// when the flexible-cap record cannot give a model.
bool case_model(const CapVector& P, Mesh& m, std::vector<Load>& loads, std::vector<std::string>& lines,
                ModelChecks& checks, int32_t& status) {
  const double t = RUNCTL.CAPDIM[capdim::THICKNESS];
  if (CAPDAT.NXCAP < 1 || CAPDAT.NYCAP < 1 || int64_t(CAPDAT.NXCAP) * CAPDAT.NYCAP > MXPLEL) {
    status = status::BAD_CONTROL;
    add_error_detail("FLEXIBLE-CAP RECORD: " + std::to_string(CAPDAT.NXCAP) + " BY " +
                     std::to_string(CAPDAT.NYCAP) + " ELEMENTS, EXPECTED AT LEAST 1 BY 1 AND AT MOST " +
                     std::to_string(MXPLEL) + " ELEMENTS");
    return false;
  }
  const PlateExtent e = plate_extent();
  m = make_mesh(e);
  checks = {};
  checks.outside = first_pile_outside(e);
  checks.origin_off = !on_plate(e, 0.0, 0.0);
  for (int32_t k = 1; k <= m.NPOIN && checks.unheld == 0; ++k) {
    const bool x_held = coordinate_held(m.x[std::size_t(k)]);
    if (x_held && coordinate_held(m.y[std::size_t(k)])) continue;
    checks.unheld = k;
    checks.unheld_y = x_held;
  }
  loads.clear();
  if (!cap_loads(P, e, loads, status)) return false;
  const int32_t NCLOD = int32_t(loads.size()), npile = RUNCTL.NPILE;
  lines.clear();
  lines.push_back(model_title());
  lines.push_back(format_text(FMT_CONTROL, m.NPOIN, m.NELEM, 1, 8, 2, 0, 0, 0, 0, 0, NCLOD, 0, 0, 0, npile, 1));
  lines.push_back(
      format_text(FMT_TIME, CURCTL.CTL.FINCR, 0.0, 1.0, CURCTL.CTL.FINCMN, CURCTL.CTL.MAXITC, CURCTL.CTL.TOLCAP));
  for (int32_t j = 1; j <= m.NY; ++j)
    for (int32_t i = 1; i <= m.NX; ++i) {
      int32_t n[8];
      element_nodes(m.NX, i, j, n);
      const int32_t e = (j - 1) * m.NX + i;
      lines.push_back(format_text(FMT_ELEMENT, e, e, 1, std::span<const int32_t>(n, 8)));
    }
  for (int32_t k = 1; k <= m.NPOIN; ++k)
    lines.push_back(format_text(FMT_NODE_NUMBERS, k, k) + coordinate(m.x[std::size_t(k)]) +
                    coordinate(m.y[std::size_t(k)]));
  lines.push_back(format_text(FMT_MATERIAL, 1, CAPDAT.ECAP, CAPDAT.PRCAP, t));
  for (const Load& l : loads) lines.push_back(format_text(FMT_POINT, l.x, l.y, std::span<const double>(l.c, 6)));
  for (int32_t p = 1; p <= npile; ++p) {
    double x, y, d[3], f;
    pile_point(p, x, y, d, f);
    lines.push_back(format_text(FMT_POINT, x, y, std::span<const double>(d, 3), f, f, f));
  }
  return true;
}

// A text's content hash (64-bit FNV-1a over its bytes) and its count of
// lines: a line ended by a line feed, and a last line without one. The
// lines of a model as the writer writes them are each ended by a line
// feed, so that the hash of the lines is that of the file's bytes.
struct Digest {
  uint64_t hash = 14695981039346656037ull;
  int32_t lines = 0;
  bool open = false;  // the last line has no line feed yet
  void add_bytes(std::string_view bytes) {
    for (unsigned char c : bytes) {
      hash = (hash ^ c) * 1099511628211ull;
      if (c == '\n') ++lines;
      open = c != '\n';
    }
  }
  void add(std::string_view line) {
    add_bytes(line);
    add_bytes("\n");
  }
  int32_t line_count() const { return lines + (open ? 1 : 0); }
  bool operator==(const Digest& o) const { return hash == o.hash && line_count() == o.line_count(); }
};

Digest digest_of(const std::vector<std::string>& lines) {
  Digest d;
  for (const std::string& l : lines) d.add(l);
  return d;
}

// The digest of the file's bytes as they stand, read up to `most` lines:
// false when it cannot be read or has more lines (it then equals no digest
// of at most `most` lines). A carriage return or a missing last line feed
// is a byte of its own: such a file equals no model the writer wrote.
bool file_digest(const std::string& name, int32_t most, Digest& d) {
  if (open_unit(unit::PLMODEL, name, FileForm::formatted, FileAccess::read) != 0) return false;
  std::string bytes;
  int rc = 0;
  while ((rc = read_bytes(unit::PLMODEL, bytes, MAX_RECORD_LENGTH)) == 0 && d.line_count() <= most) d.add_bytes(bytes);
  close_unit(unit::PLMODEL);
  return rc == IO_END && d.line_count() <= most;
}

const char* const ORIGIN_DIGESTS[2] = {"THE MODEL OF THE INPUT: HASH, LINES", "THE FILE AS WRITTEN: HASH, LINES"};
// The fourth line of a record that runs of an earlier release wrote while
// they replaced the model: the file they replaced, by a new file renamed
// over it or through its name.
const char* const ORIGIN_REPLACING[2] = {"THE FILE IT REPLACES: HASH, LINES",
                                         "THE FILE IT REPLACES, WRITTEN THROUGH ITS NAME: HASH, LINES"};
// A record of the writer is its title and two digest lines (three in a
// record an earlier release left while it replaced the model), a few
// hundred bytes; a larger file is no such record and is not read.
constexpr long long MAX_ORIGIN_BYTES = 4096;
// The lines of the largest plate model the engine writes: the title, the
// control and time records, one line per element and node, the material,
// the cap load with the eight forces of its torsion, one line per pile.
constexpr int32_t MAX_MODEL_LINES = 3 + MXPLEL + MXPLNP + 1 + 9 + MXPILE;

std::string hex(uint64_t v) {
  char buf[17];
  const auto r = std::to_chars(buf, buf + 16, v, 16);
  std::string s(buf, r.ptr);
  return std::string(16 - s.size(), '0') + s;
}

// One digest line of the record as the writer writes it: the hash in 16
// hexadecimal digits, the line count and the text `what`; false when the
// line is not exactly that.
bool parse_digest(const std::string& line, const char* what, Digest& d) {
  if (line.size() < 17) return false;
  const char* p = line.data() + 1;
  const auto h = std::from_chars(p, p + 16, d.hash, 16);
  if (h.ec != std::errc() || h.ptr != p + 16) return false;
  const std::string count = std::string(trim_right(std::string_view(line).substr(17, 12)));
  const std::size_t lead = count.find_first_not_of(' ');
  if (lead == std::string::npos) return false;
  const auto n = std::from_chars(count.data() + lead, count.data() + count.size(), d.lines);
  if (n.ec != std::errc() || n.ptr != count.data() + count.size()) return false;
  return line == format_text(FMT_ORIGIN_DIGEST, hex(d.hash), d.lines, what);
}

// The record of the model file's writer, as found beside the model file.
struct OriginRecord {
  enum class State { none, read, damaged };
  State state = State::none;
  // A damaged record: why it cannot be used, and whether a run may write
  // its own record in its place (a regular file that can be written).
  std::string why;
  bool replaceable = false;
  // A record read whole: the digest of the model that the input produced
  // and of the file as written.
  Digest model, written;
  // A record an earlier release left while it replaced the model (its
  // fourth line): the digest of the file it replaced.
  bool replacing = false;
  Digest replaced;
};

// Reads the record of the writer of the model file `model` from the file
// `name`. The record is there or not by its own name: only a name that does
// not exist is no record. Whatever else stands there and cannot be read as
// a whole record (a link, which is not followed, a folder, a pipe, which is
// not opened, a file too large, unreadable, cut short, with other text or
// counts that no model has) is a damaged record, with the reason.
OriginRecord read_origin(const std::string& name, const std::string& model) {
  OriginRecord r;
  struct stat st;
  if (lstat(name.c_str(), &st) != 0) {
    if (errno == ENOENT) return r;
    r.state = OriginRecord::State::damaged;
    r.why = "CANNOT BE LOOKED AT (" + unit_error_text(errno) + ")";
    return r;
  }
  r.state = OriginRecord::State::damaged;
  if (!S_ISREG(st.st_mode)) {
    r.why = S_ISLNK(st.st_mode)    ? "IS A SYMBOLIC LINK, WHICH THE RUN NEITHER FOLLOWS NOR WRITES THROUGH"
            : S_ISDIR(st.st_mode)  ? "IS A DIRECTORY, NOT A RECORD OF THE MODEL FILE'S WRITER"
            : S_ISFIFO(st.st_mode) ? "IS A PIPE, NOT A RECORD OF THE MODEL FILE'S WRITER"
                                   : "IS A DEVICE OR A SOCKET, NOT A RECORD OF THE MODEL FILE'S WRITER";
    return r;
  }
  r.replaceable = check_writable(name) == 0;
  if (st.st_size > MAX_ORIGIN_BYTES) {
    r.why = "HOLDS " + std::to_string(static_cast<long long>(st.st_size)) +
            " BYTES, MORE THAN A RECORD OF THE MODEL FILE'S WRITER (AT MOST " + std::to_string(MAX_ORIGIN_BYTES) +
            ")";
    return r;
  }
  const int rc = open_unit(unit::PLRECD, name, FileForm::formatted, FileAccess::read_unlinked);
  if (rc != 0) {
    r.why = "CANNOT BE READ (" + unit_error_text(rc) + ")";
    return r;
  }
  std::string line[5];
  int got = 0, end = 0;
  // Blanks at the end of a line are no part of it, and a fourth line of
  // blanks is none: a record written over a longer one holds them for a
  // moment.
  while (got < 5 && (end = read_record(unit::PLRECD, line[got])) == 0) {
    line[got].resize(trim_right(line[got]).size());
    ++got;
  }
  if (got == 4 && line[3].empty()) got = 3;
  close_unit(unit::PLRECD);
  Digest* d[2] = {&r.model, &r.written};
  const std::string title = format_text(FMT_ORIGIN_TITLE, model, "");
  if (end != 0 && end != IO_END) {
    r.why = "CANNOT BE READ AT LINE " + std::to_string(got + 1) + " (" + unit_error_text(end) + ")";
  } else if (got == 0) {
    r.why = "IS EMPTY: A RECORD OF THE MODEL FILE'S WRITER HAS 3 LINES";
  } else if (got < 3) {
    r.why = "ENDS AFTER LINE " + std::to_string(got) + ": A RECORD OF THE MODEL FILE'S WRITER HAS 3 LINES";
  } else if (got > 4) {
    r.why = "HOLDS MORE THAN THE 4 LINES OF A RECORD OF THE MODEL FILE'S WRITER";
  } else if (line[0].rfind(title, 0) != 0 || line[0].size() == title.size()) {
    r.why = "LINE 1 IS NOT THE TITLE OF A RECORD OF THE WRITER OF " + model;
  } else {
    for (int k = 0; k < 2 && r.why.empty(); ++k) {
      const std::string at = "LINE " + std::to_string(k + 2);
      if (!parse_digest(line[k + 1], ORIGIN_DIGESTS[k], *d[k])) {
        r.why = at + " IS NOT A DIGEST AS THE WRITER GIVES IT (16 HEXADECIMAL DIGITS, A LINE COUNT, '" +
                ORIGIN_DIGESTS[k] + "')";
      } else if (d[k]->lines < 1 || d[k]->lines > MAX_MODEL_LINES) {
        r.why = at + " GIVES " + std::to_string(d[k]->lines) + " LINES: A PLATE MODEL FILE HAS 1 TO " +
                std::to_string(MAX_MODEL_LINES);
      }
    }
    if (r.why.empty() && got == 4) {
      for (int k = 0; k < 2 && !r.replacing; ++k) r.replacing = parse_digest(line[3], ORIGIN_REPLACING[k], r.replaced);
      if (!r.replacing) {
        r.why = std::string("LINE 4 IS NOT A DIGEST AS THE WRITER GIVES IT (16 HEXADECIMAL DIGITS, A LINE COUNT, '") +
                ORIGIN_REPLACING[0] + "' OR '" + ORIGIN_REPLACING[1] + "')";
      } else if (r.replaced.lines < 0 || r.replaced.lines > MAX_MODEL_LINES) {
        r.why = "LINE 4 GIVES " + std::to_string(r.replaced.lines) + " LINES: THE FILE REPLACED HAS 0 TO " +
                std::to_string(MAX_MODEL_LINES);
      }
    }
  }
  if (r.why.empty()) r.state = OriginRecord::State::read;
  return r;
}

bool open_for_writing(int unit, const std::string& name, const char* what, int32_t& status,
                      FileAccess access = FileAccess::write) {
  const int rc = open_unit(unit, name, FileForm::formatted, access);
  if (rc == 0) return true;
  status = status::FILE_OPEN;
  add_error_detail(std::string(what) + " " + name + ": CANNOT BE OPENED (" + unit_error_text(rc) + ")");
  return false;
}

// The text of a file as the writer writes its lines: each ended by a line
// feed.
std::string file_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// A file not written completely ends the case; the end of the run names it
// with the reason, as it names every file of the run whose writes failed.
bool close_written(int unit, int32_t& status) {
  if (close_unit(unit) == 0) return true;
  if (status == 0) status = status::FILE_WRITE;
  return false;
}

// Opens the record of the model's writer to be written anew: through its
// name where it is a regular file of one link that the run may write, so
// that it keeps what the user set on it as the model does; else as a new
// file without a name that takes the record's name at the closing, never
// through the name: a record that is a second name of the model, or of
// another file, leaves that file as it is. Where no new file can take its
// place, the run ends before anything is written, naming the record, the
// folder and the reason.
bool open_origin(const PlateFiles& names, int32_t& status) {
  const int rc = open_unit(unit::PLRECD, names.origin, FileForm::formatted, FileAccess::renew);
  if (rc == 0) return true;
  std::error_code ec;
  const std::string folder = std::filesystem::absolute(names.origin, ec).parent_path().string();
  status = status::FILE_OPEN;
  if (rc == EPERM) {
    add_error_detail("PLATE MODEL RECORD " + names.origin + ": MUST CHANGE, BUT IT IS ANOTHER USER'S FILE THAT " +
                     "THE RUN MAY NOT WRITE, IN THE FOLDER " + folder + ", WHICH LETS ONLY A FILE'S OWNER " +
                     "REMOVE OR REPLACE IT (" + unit_error_text(rc) + ")");
    add_error_detail("  NEITHER THE MODEL NOR ITS RECORD IS WRITTEN, AND THE CASE IS NOT SOLVED: ASK ITS OWNER "
                     "TO REMOVE IT OR LET YOU WRITE IT, OR RUN IN A FOLDER OF YOUR OWN");
  } else {
    add_error_detail("PLATE MODEL RECORD " + names.origin + ": MUST CHANGE, BUT NO NEW FILE CAN BE MADE IN " +
                     "THE FOLDER " + folder + " TO REPLACE IT (" + unit_error_text(rc) + ")");
    add_error_detail("  NEITHER THE MODEL NOR ITS RECORD IS WRITTEN, AND THE CASE IS NOT SOLVED: "
                     "RUN WHERE NEW FILES CAN BE MADE, OR LET THIS FOLDER TAKE THEM");
  }
  return false;
}

// Writes the record of the model's writer, opened by open_origin.
bool write_origin(const std::vector<std::string>& record, int32_t& status) {
  for (const std::string& l : record) write_record(unit::PLRECD, l);
  return close_written(unit::PLRECD, status);
}

// Writes the model of the input (`lines`) in the place of what stands under
// its name, and its record (`record`, unless it stands already) with it, so
// that the two change as one. A model that the run's user may not write is
// never replaced: the run stops before it writes anything. Otherwise both
// are opened (nothing changes yet), the model is written (as a new file
// without a name, or through its name), then the name of the model is
// cleared (the file that stood there removed, or cut), then the record is
// written, and then the model takes its name (or is written through it).
// At whatever moment a kill or a full disk stops the run, the model that
// stands is the one its record describes, or there is none (an empty file
// is none): a run's model never stands beside a record that does not
// describe it, and the run leaves no file of its own under another name.
bool replace_model(const PlateFiles& names, const std::vector<std::string>& lines,
                   const std::vector<std::string>& record, bool record_stands, int32_t& status) {
  struct stat st;
  if (lstat(names.model.c_str(), &st) == 0) {
    const int rc = check_writable(names.model);
    if (rc != 0) {
      status = status::FILE_OPEN;
      add_error_detail("PLATE MODEL FILE " + names.model + ": THE MODEL OF THE INPUT DIFFERS FROM IT, BUT IT MAY "
                       "NOT BE WRITTEN (" + unit_error_text(rc) + ")");
      add_error_detail("  NEITHER THE MODEL NOR ITS RECORD IS WRITTEN, AND THE CASE IS NOT SOLVED: MAKE IT "
                       "WRITABLE, OR REMOVE IT, TO WRITE THE MODEL OF THE INPUT");
      return false;
    }
  }
  if (!open_for_writing(unit::PLMODEL, names.model, "PLATE MODEL FILE", status, FileAccess::replace)) return false;
  if (!record_stands && !open_origin(names, status)) {
    discard_unit(unit::PLMODEL);
    return false;
  }
  for (const std::string& l : lines) write_record(unit::PLMODEL, l);
  if (clear_unit_name(unit::PLMODEL) != 0) {
    if (status == 0) status = status::FILE_WRITE;
    discard_unit(unit::PLRECD);
    discard_unit(unit::PLMODEL);
    return false;
  }
  if (!record_stands && !write_origin(record, status)) {
    discard_unit(unit::PLMODEL);
    return false;
  }
  return close_written(unit::PLMODEL, status);
}

}  // namespace

PlateFiles plate_file_names(bool combination, int32_t number) {
  const auto name = [&](int k) { return plate_case_file(combination, number, PLATE_CASE_EXTENSIONS[k]); };
  return {name(0), name(1), name(2), name(3), name(4), name(5)};
}

std::vector<std::string> plate_files_of_run() {
  std::vector<std::string> files;
  if (RUNCTL.IFLXCP <= 0 || RUNCTL.IANTYP == 2) return files;
  for (bool combination : {false, true}) {
    const int32_t count = std::min(combination ? LCOMB.NLCOMB : LCASE.NLCASE, combination ? MXCOMB : MXCASE);
    for (int32_t n = 1; n <= count; ++n)
      for (const char* ext : PLATE_CASE_EXTENSIONS) files.push_back(plate_case_file(combination, n, ext));
  }
  return files;
}

PlateFiles plate_file_names() { return plate_file_names(CURCTL.ICOMB != 0, CURCTL.ICASE); }

void empty_plate_results() {
  if (RUNCTL.IFLXCP <= 0 || RUNCTL.IANTYP == 2) return;
  for (const char* name : {PLATE_LIST, PLATE_TRACE, "fort2", "fort3", "fort4"}) empty_earlier_file(name);
  for (bool combination : {false, true}) {
    const int32_t count = std::min(combination ? LCOMB.NLCOMB : LCASE.NLCASE, combination ? MXCOMB : MXCASE);
    for (int32_t n = 1; n <= count; ++n) {
      const PlateFiles f = plate_file_names(combination, n);
      for (const std::string* name : {&f.report, &f.results, &f.log}) empty_earlier_file(*name);
    }
  }
}

void SLABNM(int32_t& status) {
  // The plate's files are files of their own: the start of the run refused
  // every Names.dat name that is one of them.
  const PlateFiles f = plate_file_names();
  if (!open_for_writing(unit::PLLIST, PLATE_LIST, "PLATE FILE LIST", status)) return;
  for (const std::string* n : {&f.keyword, &f.model, &f.report, &f.results, &f.log})
    write_formatted(unit::PLLIST, FMT_NAME, fixed_length(*n, 75));
  close_written(unit::PLLIST, status);
}

PlateModelOrigin plate_model_origin(const CapVector& P, bool solving, int32_t& status) {
  const PlateFiles f = plate_file_names();
  std::error_code ec;
  bool model_exists = std::filesystem::exists(f.model, ec);
  // Nobody edits a model down to nothing: an empty file under the model's
  // name is what a run left there (a file of the run opened and never
  // written, a run ended before it wrote the model), and the name is taken
  // as free.
  if (model_exists && std::filesystem::is_regular_file(f.model, ec) && std::filesystem::file_size(f.model, ec) == 0) {
    model_exists = false;
    plate_warning({"PLATE MODEL FILE " + f.model + " IS EMPTY, SO IT HOLDS NO MODEL: THE MODEL OF THE INPUT IS "
                   "WRITTEN IN ITS PLACE"});
  }
  const OriginRecord record = read_origin(f.origin, f.model);
  const bool damaged = record.state == OriginRecord::State::damaged;
  // A record that cannot be read whole is not taken for none: the file
  // could be another input's model, which nobody edited.
  const auto refuse_damaged = [&] {
    status = status::PLATE_MODEL;
    add_error_detail("PLATE MODEL RECORD " + f.origin + ": " + record.why);
    add_error_detail(model_exists ? "  NOTHING IS WRITTEN OR SOLVED: REMOVE IT TO SOLVE " + f.model +
                                        " AS A MODEL OF YOUR OWN, OR REMOVE " + f.model +
                                        " TO SOLVE THE MODEL OF THE INPUT"
                                  : "  NOTHING IS WRITTEN OR SOLVED: REMOVE IT, SO THAT THE RUN CAN WRITE THE "
                                    "MODEL OF THE INPUT AND ITS RECORD");
    return PlateModelOrigin::input;
  };
  if (damaged && !record.replaceable) return refuse_damaged();
  Mesh m;
  std::vector<Load> loads;
  std::vector<std::string> lines;
  ModelChecks checks;
  if (!case_model(P, m, loads, lines, checks, status)) return PlateModelOrigin::input;
  if (!model_exists) return input_model(checks, solving, f.model, status);
  const Digest input = digest_of(lines);
  const bool recorded = record.state == OriginRecord::State::read;
  const Digest &model = record.model, &written = record.written;
  Digest now;
  const bool readable =
      file_digest(f.model, std::max({input.lines, recorded ? written.lines : 0, record.replaced.lines}), now);
  // The file is exactly the model of this input, byte for byte: whoever
  // wrote it, writing it again changes nothing, and a damaged record beside
  // it is written anew with it.
  if (readable && now == input && file_holds(f.model, file_text(lines), true)) {
    if (damaged) {
      write_list(unit::RUNTIME, ListRecord() << "PLATE MODEL RECORD " + f.origin + ": " + record.why);
      write_list(unit::RUNTIME, ListRecord() << "  " + f.model +
                                                    " IS THE MODEL OF THIS INPUT: THE RECORD OF ITS WRITER "
                                                    "IS WRITTEN ANEW");
      flush_unit(unit::RUNTIME);
    }
    return input_model(checks, solving, f.model, status);
  }
  if (damaged) return refuse_damaged();
  const auto refuse = [&](const std::string& why, const std::string& how) {
    status = status::PLATE_MODEL;
    add_error_detail("PLATE MODEL FILE " + f.model + ": " + why);
    add_error_detail("  " + how);
    return PlateModelOrigin::input;
  };
  if (!recorded) {
    if (solving) return PlateModelOrigin::foreign;
    return refuse("NOT WRITTEN BY THIS INPUT (NO RECORD OF ITS WRITER IN " + f.origin + ")",
                  "THE WRITE-ONLY MODE DOES NOT REPLACE IT: REMOVE IT TO WRITE THE MODEL OF THE INPUT");
  }
  // Nobody changed the file since a run wrote it: the model of another
  // input, or of this one before it changed, is written again. So is the
  // file that a run of an earlier release, stopped while it replaced the
  // model, left: the model it wrote, or the file it replaced.
  if (readable && (now == written || (record.replacing && now == record.replaced)))
    return input_model(checks, solving, f.model, status);
  // Neither, beside such a record: nothing shows which input wrote the
  // file, which is the user's, solved as it stands.
  if (record.replacing) {
    if (solving) return PlateModelOrigin::foreign;
    return refuse("NEITHER THE MODEL A RUN WROTE NOR THE FILE IT REPLACED, AS " + f.origin + " GIVES THEM",
                  "THE WRITE-ONLY MODE DOES NOT REPLACE IT: REMOVE IT TO WRITE THE MODEL OF THE INPUT");
  }
  if (model == input) {
    if (solving) return PlateModelOrigin::edited;
    return refuse("EDITED AFTER THIS INPUT WROTE IT",
                  "THE WRITE-ONLY MODE DOES NOT REPLACE THE EDIT: SET THE SOLVING MODE TO SOLVE IT, "
                  "OR REMOVE THE FILE TO WRITE THE MODEL OF THE INPUT");
  }
  return refuse("EDITED AFTER IT WAS WRITTEN, AND THE INPUT'S MODEL OF THE CASE HAS CHANGED SINCE",
                "NEITHER IS SOLVED AND THE EDIT IS KEPT: REMOVE " + f.origin +
                    " TO SOLVE THE EDIT, OR REMOVE THE FILE TO SOLVE THE MODEL OF THE INPUT");
}

void SLABWR(const CapVector& P, int32_t& status) {
  // Plate x runs along the cap length (the group's Y), plate y across its
  // width (against the group's Z); the width is the one entered.
  const double t = RUNCTL.CAPDIM[capdim::THICKNESS];
  Mesh m;
  std::vector<Load> loads;
  std::vector<std::string> lines;
  ModelChecks checks;  // said by plate_model_origin, which chose to write the model
  if (!case_model(P, m, loads, lines, checks, status)) return;
  SLABNM(status);
  if (status != 0) return;
  const PlateFiles names = plate_file_names();
  const int32_t npile = RUNCTL.NPILE;

  // The record of the writer: the model of the input is the file as
  // written. A model or record that already holds exactly these bytes is
  // left as it stands, so that a folder or a file the user may not write
  // does not refuse a run that changes nothing there.
  const Digest digest = digest_of(lines);
  std::vector<std::string> record = {format_text(FMT_ORIGIN_TITLE, names.model, FILNAM.NAME[namesdat::INPUT])};
  for (const char* what : ORIGIN_DIGESTS)
    record.push_back(format_text(FMT_ORIGIN_DIGEST, hex(digest.hash), digest.lines, what));
  const bool model_stands = file_holds(names.model, file_text(lines), true);
  const bool record_stands = file_holds(names.origin, file_text(record), false);
  if (!model_stands && !replace_model(names, lines, record, record_stands, status)) return;
  if (model_stands && !record_stands && !(open_origin(names, status) && write_origin(record, status))) return;

  if (!open_for_writing(unit::PLKEYW, names.keyword, "KEYWORD MODEL FILE", status)) return;
  const int k = unit::PLKEYW;
  const auto kw = [&](const char* text) { write_list(k, ListRecord() << text); };
  for (const char* s : {"KORVA5_FC", "TITLE", "TEST OF KORVA5_FC", "ELEMENT_DATA", "QUAD8  REDUCED_INTEGRATION"}) kw(s);
  for (int32_t j = 1; j <= m.NY; ++j)
    for (int32_t i = 1; i <= m.NX; ++i) {
      int32_t n[8];
      element_nodes(m.NX, i, j, n);
      write_formatted(k, FMT_KW_ELEMENT, (j - 1) * m.NX + i, 1, std::span<const int32_t>(n, 8));
    }
  kw("END_ELEMENT_DATA");
  kw("NODE_DATA");
  for (int32_t n = 1; n <= m.NPOIN; ++n) {
    write_formatted(k, FMT_KW_NODE, n);
    write_record(k, coordinate(0.0) + coordinate(m.x[std::size_t(n)]) + coordinate(m.y[std::size_t(n)]));
  }
  kw("END_NODE_DATA");
  kw("MATERIAL_DATA");
  write_formatted(k, FMT_KW_MATERIAL, CAPDAT.ECAP, CAPDAT.PRCAP, t);
  kw("END_MATERIAL_DATA");
  kw("CONCENTRATED_LOAD_DATA");
  for (const Load& l : loads) write_formatted(k, FMT_KW_POINT, 0.0, l.x, l.y, std::span<const double>(l.c, 6));
  kw("END_CONCENTRATED_LOAD_DATA");
  kw("TOTAL_CONCENTRATED_STIFFNESS_DATA");
  for (int32_t p = 1; p <= npile; ++p) {
    double x, y, d[3], f;
    pile_point(p, x, y, d, f);
    write_formatted(k, FMT_KW_POINT, PILTAB.XHEAD(p), PILTAB.YHEAD(p), PILTAB.ZHEAD(p),
                    std::span<const double>(d, 3), f, f, f);
  }
  kw("END_TOTAL_CONCENTRATED_STIFFNESS_DATA");
  kw("TIME_STEPPING_DATA");
  write_formatted(k, FMT_TIME, CURCTL.CTL.FINCR, 0.0, 1.0, CURCTL.CTL.FINCMN, CURCTL.CTL.MAXITC, CURCTL.CTL.TOLCAP);
  kw("END_TIME_STEPPING_DATA");
  kw("END_DATA");
  close_written(k, status);
}

}  // namespace korva
