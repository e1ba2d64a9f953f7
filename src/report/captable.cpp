// The table of the load and displacement of the pile cap at the origin, in
// every form the reports print it (case reports, envelopes, summary lines,
// second report file, pushover steps, input echo), and the TABLE L and
// TABLE M headings.
//
// A form is data: the title of each part, the heading line over each row of
// values with the unit labels of its components, and the value row (blanks
// before it, field width and digits, blanks after each value, whether loads
// pass through UNITKI). Six components print as two rows of three under
// their own headings, or as one row of six; three components (a
// two-dimensional cap: forces X, Y and the moment Z; translations X, Y and
// the rotation Z) as one row.
#include <span>
#include <string_view>

#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/runctl.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "report/report.h"

namespace korva {

namespace {

// ---- TABLE L and TABLE M ----

const Format FMT_TABLE_L("(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
const Format FMT_TABLE_L_LINES("(/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
const Format FMT_TABLE_L_REPORT2("(5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
const Format FMT_TABLE_M("(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
const Format FMT_TABLE_M_LINES("(/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
const Format FMT_TABLE_M_REPORT2("('* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");

// ---- titles ----

const Format FMT_LOAD_TITLE("(/,/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
const Format FMT_DISP_TITLE("(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
const Format FMT_LOAD_TITLE_LINES("(/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
const Format FMT_DISP_TITLE_LINES("(/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
const Format FMT_LOAD_REPORT2("('* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
const Format FMT_DISP_REPORT2("('* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
const Format FMT_LOAD_PUSHOVER("(/,6X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
const Format FMT_DISP_PUSHOVER("(/,6X,'* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
const Format FMT_LOAD_PUSHOVER_REPORT2("(6X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
const Format FMT_DISP_PUSHOVER_REPORT2("(6X,'* DISPLACEMENT OF PILE CAP AT ORIGIN *')");

// ---- headings ----

const Format FMT_CASE_FORCES("(/,/,11X,'VERT. LOAD,',A4,4X,'HOR. LOAD Y,',A4,3X,'HOR. LOAD Z,',A4)");
const Format FMT_CASE_MOMENTS(
    "(/,10X,'MOMENT X ,',A3,A1,A2,4X,'MOMENT Y,',A3,A1,A2,4X,'MOMENT Z,',A3,A1,A2)");
const Format FMT_CASE_TRANSL("(/,/,10X,'  VERTICAL ,',A2,6X,'HORIZONTAL Y,',A2,5X,'HORIZONTAL Z,',A2)");
const Format FMT_CASE_ROT("(/,10X,'ANGLE ROT. X,',A3,4X,'ANGLE ROT. Y,',A3,4X,'ANGLE ROT. Z,',A3)");
const Format FMT_LINES_LOAD(
    "(11X,'LOAD X,',A3,5X,'LOAD Y,',A3,5X,'LOAD Z,',A3,3X,' MOM X,',A3,A1,A2,2X,' MOM Y,',A3,A1,A2,"
    "2X,' MOM Z,',A3,A1,A2)");
const Format FMT_LINES_DISP(
    "(12X,'DISP X,',A2,6X,'DISP Y,',A2,6X,'DISP Z,',A2,5X,' ROT X,',A3,5X,' ROT Y,',A3,5X,"
    "' ROT Z,',A3)");
const Format FMT_PUSHOVER_LOAD(
    "(12X,'   FX,',A3,6X,'   FY,',A3,6X,'   FZ,',A3,4X,'   MX,',A3,A1,A2,3X,'   MY,',A3,A1,A2,3X,"
    "'   MZ,',A3,A1,A2)");
const Format FMT_PUSHOVER_DISP(
    "(12X,'   UX,',A2,7X,'   UY,',A2,7X,'   UZ,',A2,7X,'   RX,',A3,6X,'   RY,',A3,6X,'   RZ,',A3)");
const Format FMT_PUSHOVER_LOAD_2D("(12X,'   FX,',A3,6X,'   FY,',A3,2X,'   MZ,',A3,A1,A2)");
const Format FMT_PUSHOVER_DISP_2D("(12X,'   UX,',A2,7X,'   UY,',A2,7X,'   RZ,',A3)");
const Format FMT_ECHO_FORCES("(/,11X,' VER.LOAD X,',A3,5X,'HOR.LOAD Y,',A3,5X,'HOR.LOAD Z,',A3)");
const Format FMT_ECHO_MOMENTS(
    "(/,11X,' MOMENT X,',A3,A1,A2,3X,' MOMENT Y,',A3,A1,A2,3X,' MOMENT Z,',A3,A1,A2)");
const Format FMT_ECHO_LOAD_2D("(/,13X,' VER.LOAD X,',A3,3X,' HOR.LOAD Y,',A3,3X,' MOMENT,',A3,A1,A2)");

// The value row: `lead` blanks, then each value in OUTREAL(width, digits)
// followed by `after` blanks.
struct ValueRow {
  int lead, width, digits, after;
};

// The heading lines of one part: two lines (each over a row of half the
// components) or one line over a row of all of them; none on the second
// report file.
struct PartHeads {
  const Format* first = nullptr;
  const Format* second = nullptr;
};

struct Form {
  const Format* load_title;
  const Format* disp_title;
  PartHeads load6, disp6;  // six components
  PartHeads load3, disp3;  // three components
  int force_label;         // width of the force label of the force components (4 or 3)
  ValueRow row;
  bool convert;            // loads through UNITKI
};

const Form CASE{&FMT_LOAD_TITLE, &FMT_DISP_TITLE,
                {&FMT_CASE_FORCES, &FMT_CASE_MOMENTS}, {&FMT_CASE_TRANSL, &FMT_CASE_ROT},
                {}, {}, 4, {5, 19, 5, 0}, true};
const Form ENVELOPE_RESULTS{&FMT_LOAD_TITLE, &FMT_DISP_TITLE,
                            {&FMT_CASE_FORCES, &FMT_CASE_MOMENTS}, {&FMT_CASE_TRANSL, &FMT_CASE_ROT},
                            {}, {}, 4, {8, 18, 5, 0}, true};
const Form ENVELOPE_SUMMARY{&FMT_LOAD_TITLE, &FMT_DISP_TITLE,
                            {&FMT_CASE_FORCES, &FMT_CASE_MOMENTS}, {&FMT_CASE_TRANSL, &FMT_CASE_ROT},
                            {}, {}, 4, {5, 19, 4, 0}, true};
const Form LINES{&FMT_LOAD_TITLE_LINES, &FMT_DISP_TITLE_LINES,
                 {&FMT_LINES_LOAD}, {&FMT_LINES_DISP}, {}, {}, 3, {7, 15, 5, 0}, true};
const Form REPORT2{&FMT_LOAD_REPORT2, &FMT_DISP_REPORT2, {}, {}, {}, {}, 3, {0, 18, 8, 5}, false};
const Form PUSHOVER{&FMT_LOAD_PUSHOVER, &FMT_DISP_PUSHOVER,
                    {&FMT_PUSHOVER_LOAD}, {&FMT_PUSHOVER_DISP},
                    {&FMT_PUSHOVER_LOAD_2D}, {&FMT_PUSHOVER_DISP_2D}, 3, {7, 15, 5, 0}, true};
const Form PUSHOVER_REPORT2{&FMT_LOAD_PUSHOVER_REPORT2, &FMT_DISP_PUSHOVER_REPORT2,
                            {}, {}, {}, {}, 3, {7, 18, 8, 5}, false};
const Form ECHO{&FMT_LOAD_TITLE, nullptr, {&FMT_ECHO_FORCES, &FMT_ECHO_MOMENTS}, {},
                {&FMT_ECHO_LOAD_2D}, {}, 3, {8, 18, 5, 0}, true};

const Form& form_of(CapTable t) {
  switch (t) {
    case CapTable::case_report: return CASE;
    case CapTable::envelope_results: return ENVELOPE_RESULTS;
    case CapTable::envelope_summary: return ENVELOPE_SUMMARY;
    case CapTable::summary_lines: return LINES;
    case CapTable::report2: return REPORT2;
    case CapTable::pushover: return PUSHOVER;
    case CapTable::pushover_report2: return PUSHOVER_REPORT2;
    case CapTable::echo: return ECHO;
  }
  return CASE;
}

// What a component is, for its unit labels.
enum class Kind { force, moment, length, rotation };

// The kind of component k (0-based) of a load or displacement of n components.
Kind kind_of(bool load, int n, int k) {
  const bool turning = n == 3 ? k == 2 : k >= 3;
  if (load) return turning ? Kind::moment : Kind::force;
  return turning ? Kind::rotation : Kind::length;
}

// Writes heading `f` with the unit labels of components first..last-1.
void heading(int u, const Format& f, const Form& form, bool load, int n, int first, int last) {
  const UNITLB_T& lb = UNITLB;
  FmtItem items[12];
  int m = 0;
  auto text = [&](std::string_view s) { items[m++] = {FmtItem::Kind::text, 0, 0.0, s}; };
  for (int k = first; k < last; ++k) {
    switch (kind_of(load, n, k)) {
      case Kind::force: text(form.force_label == 4 ? lb.UFOUT() : lb.UFOUT3()); break;
      case Kind::moment:
        text(lb.UFOUT3());
        text(lb.UDASH());
        text(lb.ULEN2());
        break;
      case Kind::length: text(lb.ULEN2()); break;
      case Kind::rotation: text(lb.URAD()); break;
    }
  }
  write_formatted_items(u, f, std::span<const FmtItem>(items, std::size_t(m)));
}

void values(int u, const Form& form, bool load, const double* v, int first, int last) {
  const ValueRow& r = form.row;
  if (r.lead > 0) OUTBLK(u, r.lead);
  for (int k = first; k < last; ++k) {
    OUTREAL(u, r.width, r.digits, load && form.convert ? UNITKI(v[k]) : v[k]);
    if (r.after > 0) OUTBLK(u, r.after);
  }
  OUTEOL(u);
}

void part(int u, const Form& form, const Format* title, const PartHeads& heads, bool load, int n,
          const double* v) {
  if (title != nullptr) write_formatted(u, *title);
  if (heads.second == nullptr) {
    if (heads.first != nullptr) heading(u, *heads.first, form, load, n, 0, n);
    values(u, form, load, v, 0, n);
    return;
  }
  const int half = n / 2;
  heading(u, *heads.first, form, load, n, 0, half);
  values(u, form, load, v, 0, half);
  heading(u, *heads.second, form, load, n, half, n);
  values(u, form, load, v, half, n);
}

}  // namespace

void write_cap_table(int u, CapTable t, int32_t n, const double* load, const double* disp) {
  const Form& form = form_of(t);
  const bool three = n == 3;
  part(u, form, form.load_title, three ? form.load3 : form.load6, true, n, load);
  if (disp != nullptr) part(u, form, form.disp_title, three ? form.disp3 : form.disp6, false, n, disp);
}

void write_table_l_heading(int u) {
  if (u == unit::SUMLINES) {
    write_formatted(u, FMT_TABLE_L_LINES);
  } else if (u == unit::REPORT2) {
    write_formatted(u, FMT_TABLE_L_REPORT2);
  } else {
    write_formatted(u, FMT_TABLE_L);
  }
}

void write_table_m_headings() {
  write_formatted(unit::RESULTS, FMT_TABLE_M);
  write_formatted(unit::SUMMARY, FMT_TABLE_M);
  write_formatted(unit::SUMLINES, FMT_TABLE_M_LINES);
}

void write_table_m_report2_heading() { write_formatted(unit::REPORT2, FMT_TABLE_M_REPORT2); }

}  // namespace korva
