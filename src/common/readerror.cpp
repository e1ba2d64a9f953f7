/*
 * Turns a failed read into a run status and detail lines passed to add_error_detail. refuse_read
 * serves free-form reads and takes position, expectation and found text from a ReadError;
 * refuse_line has only the return code and the line. Both must be called only after a failure,
 * since any code but IO_END is reported as an unreadable value.
 */
#include "common/readerror.h"

#include "common/fileunits.h"
#include "common/format.h"
#include "common/runctl.h"
#include "common/status.h"

namespace korva {

namespace {

// Changes only the letters a to z, whatever the locale: 'a' is 97 and becomes 65, 'A'.
std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  }
  return s;
}

const Format FMT_VALUE("(1PG14.6)");
const Format FMT_EXACT_VALUE("(1PE25.16E3)");

}  // namespace

std::string value_text(double v) {
  // G editing pads a value in fixed notation with blanks on the right.
  std::string s = format_text(FMT_VALUE, v);
  // The value 2.5 comes as "2.50000" with blanks on both sides. For text of blanks alone, npos + 1
  // wraps to 0 and everything is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s.erase(0, s.find_first_not_of(' '));
}

std::string exact_value_text(double v) {
  std::string s = format_text(FMT_EXACT_VALUE, v);
  return s.erase(0, s.find_first_not_of(' '));
}

void refuse_read(int32_t& status, int rc, const ReadError& error, std::string_view what,
                 bool several, const ReadPlace& place, const ReadCodes& codes) {
  status = rc == IO_END ? codes.end : codes.bad;
  std::string item = std::string(what);
  if (several) item += ", VALUE " + std::to_string(error.item);
  if (rc == IO_END) {
    add_error_detail(place(error.record) + ":");
    add_error_detail("  THE FILE ENDS WHERE " + item + " IS EXPECTED (" + upper(error.expected) + ")");
  } else if (error.column > 0) {
    // A column above 0 means there is a text to point at, so it is quoted beside what was
    // expected; with column 0 only the description of the error is given.
    add_error_detail(place(error.record) + ", COLUMN " + std::to_string(error.column) + ":");
    add_error_detail("  " + item + ": EXPECTED " + upper(error.expected) + ", FOUND '" +
                     shown_value(error.found) + "'");
  } else {
    add_error_detail(place(error.record) + ":");
    add_error_detail("  " + item + " CANNOT BE READ (" + describe(error) + ")");
  }
  // A record whose values run over several lines: where it began, since a
  // value missing there shows only where reading stopped.
  if (several && error.first_record > 0 && error.record > error.first_record) {
    add_error_detail("  THE RECORD BEGINS ON LINE " + std::to_string(error.first_record) + " AND NEEDS " +
                     std::to_string(error.items) + " VALUES; READING STOPPED ON LINE " +
                     std::to_string(error.record) + (rc == IO_END || error.column == 0
                                                         ? std::string()
                                                         : ", WHICH HOLDS '" + shown_value(error.found) + "'"));
  }
}

void refuse_line(int32_t& status, int rc, long line, std::string_view what, const ReadPlace& place,
                 const ReadCodes& codes) {
  status = rc == IO_END ? codes.end : codes.bad;
  add_error_detail(place(line) + ":");
  add_error_detail(rc == IO_END ? "  THE FILE ENDS WHERE " + std::string(what) + " IS EXPECTED"
                                : "  " + std::string(what) + " CANNOT BE READ (" +
                                      unit_error_text(rc) + ")");
}

}  // namespace korva
