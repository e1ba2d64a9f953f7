// Reading the records of the input data file (unit 15). Every record is
// either one free-form read or one fixed 80-character line. A record that
// cannot be read, an early end of the file and a count beyond a limit of the
// engine set a run status of the engine's own and a message that names the
// input file, the section, the line, the item and what was expected; the
// caller returns and the run ends through its end-of-run report.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/inputcolumns.h"
#include "common/listdirected.h"
#include "common/runctl.h"

namespace korva {

// The section being read, for the messages: its number (0 before the
// numbered sections) and its name. It starts clean in every run.
struct READSEC_T {
  int32_t NUMBER = 0;
  std::string NAME;
  long FIRST = 0;  // the line of the first value of the last record read
  std::vector<long> HEADLN;  // per pile row, the line of the record that gives its head
  // The lines of the records that the checks after the whole file name, by
  // section number and by the record's name in messages ("PILE 2, RECORD 1").
  std::map<std::pair<int32_t, std::string>, long> LINES;
};
extern READSEC_T READSEC;

// The sections of the input data file in their file order: the number
// under which messages and the input manual (docs/input.md) name each, its
// name, and what makes it present.
struct InputSection {
  int32_t number;
  std::string_view name;
  std::string_view present;  // "always", or the control item or count that asks for it
};
std::span<const InputSection> input_sections();

// The items of the control record (section 1) in their order: the cell that
// each is read into, by name and by place.
struct ControlItem {
  std::string_view cell;
  int32_t RUNCTL_T::*value;
};
std::span<const ControlItem> control_items();

// Names the section being read (its number in input_sections(), 0 for the
// title lines), for messages and for the runtime file.
void begin_section(int number);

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

// The items of one record built item by item: a record that mixes the
// cells of several tables, or whose length is a count of the input.
class RecordItems {
 public:
  template <class T>
  RecordItems& add(T& target) {
    items_.push_back(ListItem::of(target));
    return *this;
  }
  // Adds cell(first) .. cell(last); `cell(k)` returns a reference to a cell.
  template <class Cell>
  RecordItems& each(int first, int last, Cell cell) {
    for (int k = first; k <= last; ++k) items_.push_back(ListItem::of(cell(k)));
    return *this;
  }
  // Adds the cells of the columns of `table` that record `record` of a row
  // holds, in the order of the table (the order of their items);
  // `cell(k)` returns a reference to the cell of column k.
  template <class Cell>
  RecordItems& columns(std::span<const InputColumn> table, std::string_view record, Cell cell) {
    for (const InputColumn& c : table) {
      if (c.record == record) items_.push_back(ListItem::of(cell(c.k)));
    }
    return *this;
  }
  bool read(int32_t& status, std::string_view what) const {
    return read_items(status, what, items_);
  }

 private:
  std::vector<ListItem> items_;
};

// Keeps the line of the first value of the last record read under the
// record's name in the current section, for a check after the whole file
// has been read (record_line).
void keep_record_line(std::string_view record);
// The line kept for `record` of `section`, 0 when none was kept.
long record_line(int32_t section, std::string_view record);

// Reads one whole line of 80 characters (a name or a title).
bool read_line80(int32_t& status, std::string_view what, std::string& line);

// Checks a count just read against the limit of its table: above the limit
// the run ends with a message that names the count and the limit (status
// 44), below 0 with one that names the count and its range (status 46),
// both at the line of the count's record.
bool check_count(int32_t& status, std::string_view what, int32_t count, int32_t limit);
// The same for a count whose records are read and discarded, without a limit.
bool check_count_not_negative(int32_t& status, std::string_view what, int32_t count);

// Warns of a value that the run can use but that likely is not what the
// input means: the place (file, section, and `line`, or the line of the
// last record read when `line` is 0), then `what` and `why`, on the runtime
// file and, at the end of the run, on standard error. The run goes on.
void warn_value(std::string_view what, std::string_view why, long line = 0);

// After the last section read (`last`): where the file goes on with a line
// that holds anything, a section that the control record does not ask for
// may stand there, and the run does not read it. The first such line is
// named once, with the sections that are read there only when asked for;
// nothing is said where no such section could follow (after section 22).
void warn_unread_rest(int32_t last);

// A code of the input outside its list. `list` names the listed values
// ("1 PINNED, 2 FIXED, 3 ROTATIONAL SPRING"). check_code refuses a code
// outside `first` .. `last` (status 46) where the run would read it in a
// way the input cannot have meant; warn_code says of a code that the run
// reads by a rule of its own what it is taken as (`taken_as`), and the run
// goes on. Both name the file, the section and `line` (or the line of the
// first value of the last record read when `line` is 0).
bool check_code(int32_t& status, std::string_view what, int32_t code, int32_t first, int32_t last,
                std::string_view list, long line = 0);
void warn_code(std::string_view what, int32_t code, std::string_view list, std::string_view taken_as,
               long line = 0);

// Refuses a control value that has no meaning (status 46, with the message)
// at `line`, or at the line of the last record read when `line` is 0.
void refuse_value(int32_t& status, std::string_view what, std::string_view why, long line = 0);
// Refuses an item that a check after the whole file has been read finds
// wrong, with the run status `code`: a reference to an item that the input
// does not define (status 45), a cross section whose stiffness cannot be
// formed for want of a dimension or material value (status 57). The message
// names the section set by begin_section and `line`, the line of the record
// that holds the item (record_line; 0 names none), then `what` (the row and
// item) and `why` (what is wrong or missing, and what exists).
void refuse_after_reading(int32_t& status, int32_t code, std::string_view what, std::string_view why,
                          long line = 0);

// Refuses a value that is no finite number once converted to internal units
// (status 42, as a value that cannot be read): the message names the input
// data file, the group of values and the value as read.
void refuse_converted_value(int32_t& status, std::string_view group, double value);
// Refuses the same way a quantity formed from values that convert (`what`
// names it: the moment of a load case at the cap origin, say).
void refuse_derived_value(int32_t& status, std::string_view group, std::string_view what);

// The line number of the last record read, for messages of later checks.
long input_line();
// The line number of the first value of the last record read.
long input_first_line();

}  // namespace korva
