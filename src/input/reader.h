// Reading the records of the input data file (unit 15). Every record is
// either one free-form read or one fixed 80-character line. A record that
// cannot be read, an early end of the file and a count beyond a limit of the
// engine set a run status of the engine's own and a message that names the
// input file, the section, the line, the item and what was expected; the
// caller returns and the run ends through its end-of-run report.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/listdirected.h"

namespace korva {

// Names the section being read, for messages and for the runtime file.
void begin_section(int number, std::string_view name);

// Reads the header line of the current section (80 characters; its text is
// not tested) and writes "     READING " and the header to the runtime file.
bool read_section_header(int32_t& status);

// Reads one free-form record into the items. `what` names the record in a
// message ("LOAD CASE 2, CONCENTRATED LOAD 3").
bool read_items(int32_t& status, std::string_view what, std::span<const ListItem> items);

template <class... T>
bool read_rec(int32_t& status, std::string_view what, T&... targets) {
  const ListItem items[] = {ListItem::of(targets)...};
  return read_items(status, what, items);
}

// Reads one whole line of 80 characters (a name or a title).
bool read_line80(int32_t& status, std::string_view what, std::string& line);

// Checks a count just read against the limit of its table: above the limit
// the run ends with a message that names the count and the limit.
bool check_count(int32_t& status, std::string_view what, int32_t count, int32_t limit);

// Refuses a control value that has no meaning (status 46, with the message).
void refuse_value(int32_t& status, std::string_view what, std::string_view why);

// The line number of the last record read, for messages of later checks.
long input_line();

}  // namespace korva
