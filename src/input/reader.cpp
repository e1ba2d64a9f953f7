#include "input/reader.h"

#include <cerrno>

#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/listdirected.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/unitnumbers.h"

namespace korva {

READSEC_T READSEC;

namespace {

const Format FMT_READING("(5X,'READING ',A80)");
const Format FMT_VALUE("(1PE25.16E3)");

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

// Sets the status and adds the place and the refused item with the reason.
void refuse_at(int32_t& status, int32_t code, long line, std::string_view what, std::string_view why) {
  status = code;
  add_error_detail(where(line) + ":");
  add_error_detail("  " + std::string(what) + ": " + std::string(why));
}

}  // namespace

void begin_section(int number, std::string_view name) {
  READSEC.NUMBER = number;
  READSEC.NAME = name;
}

long input_line() { return unit_record_number(unit::INPUT); }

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

bool read_items(int32_t& status, std::string_view what, std::span<const ListItem> items) {
  ReadError error;
  int rc = read_list(unit::INPUT, items, error);
  if (rc == 0) return true;
  refuse_read(status, rc, error, what, items.size() > 1, where);
  return false;
}

bool check_count(int32_t& status, std::string_view what, int32_t count, int32_t limit) {
  if (count <= limit) return true;
  status = status::TOO_MANY;
  add_error_detail(where(input_line()) + ":");
  add_error_detail("  " + std::string(what) + ": " + std::to_string(count) +
                   " GIVEN, THE PROGRAM TAKES AT MOST " + std::to_string(limit));
  return false;
}

void refuse_value(int32_t& status, std::string_view what, std::string_view why) {
  refuse_at(status, status::BAD_CONTROL, input_line(), what, why);
}

void refuse_after_reading(int32_t& status, int32_t code, std::string_view what, std::string_view why) {
  // The whole file has been read: the section names the place, not a line.
  refuse_at(status, code, 0, what, why);
}

void refuse_converted_value(int32_t& status, std::string_view group, double value) {
  status = status::BAD_VALUE;
  add_error_detail(place(0, group, 0) + ":");
  std::string text = format_text(FMT_VALUE, value);
  text.erase(0, text.find_first_not_of(' '));
  add_error_detail("  THE VALUE " + text + " IS NO FINITE NUMBER IN INTERNAL UNITS");
}

}  // namespace korva
