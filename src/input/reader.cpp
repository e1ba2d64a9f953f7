#include "input/reader.h"

#include <cctype>
#include <cerrno>
#include <iterator>

#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/listdirected.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/text.h"
#include "common/unitnumbers.h"

namespace korva {

READSEC_T READSEC;

namespace {

const Format FMT_READING("(5X,'READING ',A80)");
const Format FMT_LEFTOVER("(/,5X,'** WARNING **  ',A,/,20X,A)");

// The place of a message: the input data file, then the numbered section
// and its name or, number 0, the name alone (when there is one), then the
// line (when above 0).
std::string place(int32_t number, std::string_view name, long line) {
  std::string s = "INPUT DATA FILE " + FILNAM.NAME[namesdat::INPUT];
  if (number > 0) {
    s += ", SECTION " + std::to_string(number) + " (" + std::string(name) + ")";
  } else if (!name.empty()) {
    s += ", " + std::string(name);
  }
  if (line > 0) s += ", LINE " + std::to_string(line);
  return s;
}

// The place within the section being read.
std::string where(long line) { return place(READSEC.NUMBER, READSEC.NAME, line); }

// Writes a warning of the input data file on the runtime file, its place
// after "** WARNING **" and its text on the line below, and keeps it for
// standard error at the end of the run.
void warn(const std::string& at, const std::string& text) {
  write_formatted(unit::RUNTIME, FMT_LEFTOVER, at, text);
  flush_unit(unit::RUNTIME);
  add_input_warning("** WARNING **  " + at + "\n  " + text);
}

// Sets the status and adds the place and the refused item with the reason.
void refuse_at(int32_t& status, int32_t code, long line, std::string_view what, std::string_view why) {
  status = code;
  add_error_detail(where(line) + ":");
  add_error_detail("  " + std::string(what) + ": " + std::string(why));
}

}  // namespace

namespace {

constexpr InputSection SECTIONS[] = {
    {1, "CONTROL", "always"},
    {2, "PILE CAP", "always"},
    {3, "LOAD CASES", "always"},
    {4, "LOAD COMBINATIONS", "always"},
    {5, "DISTRIBUTED-LOAD SETS", "always"},
    {6, "SOIL-MOVEMENT SETS", "always"},
    {7, "PILE ARRANGEMENT", "always (records for analysis type 2 or 3)"},
    {8, "PILE PROPERTIES", "always"},
    {9, "CROSS SECTIONS", "always"},
    {10, "SOIL LAYERS", "always"},
    {11, "P-Y CURVE PRINT REQUESTS", "control item 12 = 1"},
    {12, "USER P-Y CURVES", "control item 5 = 1"},
    {13, "PILES WITH GENERATED AXIAL CURVES", "always"},
    {14, "PILES WITH GENERATED TORQUE CURVES", "control item 2 = 3"},
    {15, "USER AXIAL LOAD-DISPLACEMENT CURVES", "control item 6 = 1"},
    {16, "USER TORQUE-ROTATION CURVES", "control item 7 = 1"},
    {17, "MOMENT-CURVATURE SETS", "always"},
    {18, "SECTION CURVE SETS, FIRST FAMILY", "cross sections in section 9"},
    {19, "SECTION CURVE SETS, SECOND FAMILY", "cross sections in section 9"},
    {20, "DEPTH REDUCTION FACTORS", "control item 21 = 1"},
    {21, "SOIL MOVEMENT PROFILE", "control item 22 = 1"},
    {22, "CURVE EXPORT SELECTION", "control item 23 = 1"},
};

constexpr ControlItem CONTROL[] = {
    {"IUNITS", &RUNCTL_T::IUNITS}, {"IANTYP", &RUNCTL_T::IANTYP}, {"ICAPOP", &RUNCTL_T::ICAPOP},
    {"IFLXCP", &RUNCTL_T::IFLXCP}, {"IUSRPY", &RUNCTL_T::IUSRPY}, {"IUSRAX", &RUNCTL_T::IUSRAX},
    {"IUSRTR", &RUNCTL_T::IUSRTR}, {"IGRPRF", &RUNCTL_T::IGRPRF}, {"INLEI", &RUNCTL_T::INLEI},
    {"INSYM", &RUNCTL_T::INSYM},   {"IFAXPR", &RUNCTL_T::IFAXPR}, {"IPYPRT", &RUNCTL_T::IPYPRT},
    {"ICTL13", &RUNCTL_T::ICTL13}, {"IAVDIA", &RUNCTL_T::IAVDIA}, {"IBATAD", &RUNCTL_T::IBATAD},
    {"IEQDEP", &RUNCTL_T::IEQDEP}, {"IEQSAM", &RUNCTL_T::IEQSAM}, {"IEXTRP", &RUNCTL_T::IEXTRP},
    {"ICRVMX", &RUNCTL_T::ICRVMX}, {"IKIPS", &RUNCTL_T::IKIPS},   {"IDEPRF", &RUNCTL_T::IDEPRF},
    {"IJ2SM", &RUNCTL_T::IJ2SM},   {"ICRV28", &RUNCTL_T::ICRV28}, {"IUNF28", &RUNCTL_T::IUNF28},
};

}  // namespace

std::span<const InputSection> input_sections() { return SECTIONS; }

std::span<const ControlItem> control_items() { return CONTROL; }

void begin_section(int number) {
  READSEC.NUMBER = number;
  READSEC.NAME = number == 0 ? "TITLE LINES" : "";
  for (const InputSection& s : SECTIONS) {
    if (s.number == number) READSEC.NAME = s.name;
  }
}

long input_line() { return unit_record_number(unit::INPUT); }

long input_first_line() { return READSEC.FIRST; }

bool read_line80(int32_t& status, std::string_view what, std::string& line) {
  int rc = read_record(unit::INPUT, line, 80);
  if (rc == 0) return true;
  refuse_line(status, rc, input_line(), what, where);
  return false;
}

bool read_section_header(int32_t& status) {
  std::string header;
  if (!read_line80(status, "THE SECTION HEADER LINE", header)) return false;
  write_formatted(unit::RUNTIME, FMT_READING, header);
  flush_unit(unit::RUNTIME);
  return true;
}

namespace {

// Warns of each number of the read that a comma split as a thousands
// separator would: where a record fills with its parts, the values after it
// shift, and nothing else would show it.
void warn_split_numbers(const ReadError& error) {
  for (const SplitNumber& n : error.split_numbers) {
    std::string parts;
    for (std::size_t k = 0; k < n.parts.size(); ++k) {
      if (k > 0) parts += k + 1 == n.parts.size() ? " AND " : ", ";
      parts += n.parts[k];
    }
    // Digits grouped in threes are one value for certain; other groupings
    // leave the value meant open, and no value is suggested.
    std::string advice = ": A COMMA SEPARATES VALUES, IT IS NO SEPARATOR OF DIGIT GROUPS";
    if (n.threes) {
      std::string whole;
      for (const std::string& p : n.parts) whole += p;
      advice = ": A COMMA SEPARATES VALUES, IT IS NO THOUSANDS SEPARATOR (FOR ONE VALUE WRITE " +
               shown_value(whole) + ")";
    }
    warn(where(n.record) + ", COLUMN " + std::to_string(n.column) + ":",
         shown_value(n.text) + " READ AS " + shown_value(parts) + advice);
  }
}

}  // namespace

bool read_items(int32_t& status, std::string_view what, std::span<const ListItem> items) {
  ReadError error;
  int rc = read_list(unit::INPUT, items, error);
  warn_split_numbers(error);
  if (rc == 0) {
    READSEC.FIRST = error.first_record > 0 ? error.first_record : input_line();
    // Values after the last one that a record takes are not read; stored
    // files may rely on that, so the run goes on, with a warning.
    if (error.leftover_column > 0) {
      const std::string n = std::to_string(items.size());
      warn(where(error.record) + ", COLUMN " + std::to_string(error.leftover_column) + ":",
           std::string(what) + " TAKES " + n + (items.size() == 1 ? " VALUE" : " VALUES") +
               "; THE REST OF THE LINE IS NOT READ: '" + shown_value(error.leftover) + "'");
    }
    return true;
  }
  refuse_read(status, rc, error, what, items.size() > 1, where);
  return false;
}

bool check_count(int32_t& status, std::string_view what, int32_t count, int32_t limit) {
  // A negative count has no meaning: it would read none of its records, and
  // the records that follow would be taken for the next ones.
  if (count < 0) {
    refuse_value(status, std::string(what) + ", COUNT " + std::to_string(count),
                 "A COUNT OF 0 TO " + std::to_string(limit) + " IS NEEDED", input_first_line());
    return false;
  }
  if (count <= limit) return true;
  status = status::TOO_MANY;
  add_error_detail(where(input_line()) + ":");
  add_error_detail("  " + std::string(what) + ": " + std::to_string(count) +
                   " GIVEN, THE PROGRAM TAKES AT MOST " + std::to_string(limit));
  return false;
}

bool check_count_not_negative(int32_t& status, std::string_view what, int32_t count) {
  if (count >= 0) return true;
  refuse_value(status, std::string(what) + ", COUNT " + std::to_string(count), "A COUNT OF 0 OR MORE IS NEEDED",
               input_first_line());
  return false;
}

void warn_unread_rest(int32_t last) {
  const auto named = [](const InputSection& s) {
    return "SECTION " + std::to_string(s.number) + " (" + std::string(s.name) + ")";
  };
  std::string sections;
  for (const InputSection& s : SECTIONS) {
    if (s.number <= last || s.present == "always") continue;
    std::string present(s.present);
    for (char& ch : present) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    sections += (sections.empty() ? "" : ", ") + named(s) + " WITH " + present;
  }
  if (sections.empty() || last < 1 || last > int32_t(std::size(SECTIONS))) return;
  // Blank lines at the end are nothing; a line too long to read whole still
  // holds something.
  std::string text;
  int rc = 0;
  while ((rc = read_record(unit::INPUT, text)) == 0 && trim(text).empty()) {
  }
  if (rc != 0 && rc != IO_TOO_LONG) return;
  warn(place(0, "", input_line()) + ":",
       "'" + shown_value(trim(text)) + "' AND THE LINES AFTER IT ARE NOT READ (IGNORED): THE FILE GOES ON AFTER " +
           named(SECTIONS[std::size_t(last - 1)]) +
           ", THE LAST SECTION READ; A SECTION AFTER IT IS READ ONLY WHEN THE INPUT ASKS FOR IT: " + sections);
}

void warn_value(std::string_view what, std::string_view why, long line) {
  warn(where(line > 0 ? line : input_line()) + ":", std::string(what) + ": " + std::string(why));
}

void refuse_value(int32_t& status, std::string_view what, std::string_view why, long line) {
  refuse_at(status, status::BAD_CONTROL, line > 0 ? line : input_line(), what, why);
}

bool check_code(int32_t& status, std::string_view what, int32_t code, int32_t first, int32_t last,
                std::string_view list, long line) {
  if (code >= first && code <= last) return true;
  refuse_value(status, what,
               "CODE " + std::to_string(code) + " IS NOT IN ITS LIST (" + std::string(list) + ")",
               line > 0 ? line : input_first_line());
  return false;
}

void warn_code(std::string_view what, int32_t code, std::string_view list, std::string_view taken_as, long line) {
  warn_value(what,
             "CODE " + std::to_string(code) + " IS NOT IN ITS LIST (" + std::string(list) + "): TAKEN AS " +
                 std::string(taken_as),
             line > 0 ? line : input_first_line());
}

void refuse_after_reading(int32_t& status, int32_t code, std::string_view what, std::string_view why,
                          long line) {
  // The whole file has been read: the last line read is not the item's; the
  // line is the one kept for the record that holds it.
  refuse_at(status, code, line, what, why);
}

void keep_record_line(std::string_view record) {
  READSEC.LINES[{READSEC.NUMBER, std::string(record)}] = input_first_line();
}

long record_line(int32_t section, std::string_view record) {
  const auto it = READSEC.LINES.find({section, std::string(record)});
  return it == READSEC.LINES.end() ? 0 : it->second;
}

void refuse_converted_value(int32_t& status, std::string_view group, double value) {
  refuse_derived_value(status, group, "THE VALUE " + exact_value_text(value));
}

void refuse_derived_value(int32_t& status, std::string_view group, std::string_view what) {
  status = status::BAD_VALUE;
  add_error_detail(place(0, group, 0) + ":");
  add_error_detail("  " + std::string(what) + " IS NO FINITE NUMBER IN INTERNAL UNITS");
}

}  // namespace korva
