#include "input/reader.h"

#include <cerrno>

#include "common/fileunits.h"
#include "common/format.h"
#include "common/listdirected.h"
#include "common/runctl.h"
#include "common/status.h"

namespace korva {

namespace {

const Format FMT_READING("(5X,'READING ',A80)");
const Format FMT_VALUE("(1PE24.16)");

// The section being read, for the messages.
int section_number = 0;
std::string section_name;

std::string where(long line) {
  std::string s = "INPUT DATA FILE " + FILNAM.NAME[5];
  if (section_number > 0) {
    s += ", SECTION " + std::to_string(section_number) + " (" + section_name + ")";
  } else if (!section_name.empty()) {
    s += ", " + section_name;
  }
  if (line > 0) s += ", LINE " + std::to_string(line);
  return s;
}

std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  }
  return s;
}

}  // namespace

void begin_section(int number, std::string_view name) {
  section_number = number;
  section_name = name;
}

long input_line() { return unit_record_number(unit::INPUT); }

bool read_line80(int32_t& status, std::string_view what, std::string& line) {
  int rc = read_record(unit::INPUT, line, 80);
  if (rc == 0) return true;
  status = rc == IO_END ? status::EARLY_END : status::BAD_VALUE;
  add_error_detail(where(input_line()) + ":");
  add_error_detail(rc == IO_END ? "  THE FILE ENDS WHERE " + std::string(what) + " IS EXPECTED"
                                : "  " + std::string(what) + " CANNOT BE READ (" +
                                      unit_error_text(rc) + ")");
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
  status = rc == IO_END ? status::EARLY_END : status::BAD_VALUE;
  std::string item = std::string(what);
  if (items.size() > 1) item += ", VALUE " + std::to_string(error.item);
  if (rc == IO_END) {
    add_error_detail(where(error.record) + ":");
    add_error_detail("  THE FILE ENDS WHERE " + item + " IS EXPECTED (" + upper(error.expected) + ")");
  } else if (error.column > 0) {
    add_error_detail(where(error.record) + ", COLUMN " + std::to_string(error.column) + ":");
    add_error_detail("  " + item + ": EXPECTED " + upper(error.expected) + ", FOUND '" +
                     shown_value(error.found) + "'");
  } else {
    add_error_detail(where(error.record) + ":");
    add_error_detail("  " + item + " CANNOT BE READ (" + describe(error) + ")");
  }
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
  status = status::BAD_CONTROL;
  add_error_detail(where(input_line()) + ":");
  add_error_detail("  " + std::string(what) + ": " + std::string(why));
}

void refuse_converted_value(int32_t& status, std::string_view group, double value) {
  status = status::BAD_VALUE;
  add_error_detail("INPUT DATA FILE " + FILNAM.NAME[5] + ", " + std::string(group) + ":");
  std::string text = format_text(FMT_VALUE, value);
  text.erase(0, text.find_first_not_of(' '));
  add_error_detail("  THE VALUE " + text + " IS NO FINITE NUMBER IN INTERNAL UNITS");
}

void refuse_reference(int32_t& status, std::string_view what, std::string_view why) {
  status = status::MISSING_ITEM;
  // The whole file has been read: the section names the place, not a line.
  add_error_detail(where(0) + ":");
  add_error_detail("  " + std::string(what) + ": " + std::string(why));
}

}  // namespace korva
