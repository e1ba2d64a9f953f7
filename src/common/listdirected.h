// Free-form (list-directed) records: the one reader of free-form input and
// the writer of free-form records (runtime-file messages, progress lines).
//
// Reading. One read takes the next values of the unit into a list of items,
// starting at the next record: values are separated by blanks, commas or
// tabs, may run over several records (blank records are skipped), and the
// rest of the last record read is skipped, so that a read of fixed-format
// text (read_record) can follow on the same unit. A slash ends the read
// early, leaving the remaining items unchanged; an empty field between two
// commas and a null `r*` leave their items unchanged; `r*value` repeats a
// value. Integers must be written as integers; reals take any numeric form
// (1, 1., .5, 1e3, 1.5D2, 1.5+3). Character values are quoted ('...' or
// "...", a doubled quote standing for one, the closing quote on the same
// record) or bare words ended by a blank, a tab, a comma or a slash. A
// carriage return at the end of a record is ignored. A read of no items
// skips one record.
//
// A value that cannot be read (a quote left open at the end of its record
// included), or the end of the file before the last item, returns an error
// (IO_END for the end of the file) and fills a ReadError with the record
// number, the column and the item expected, and the record on which the
// read began; items read before the failure keep their new values, the
// failing item and those after it are unchanged. A read that succeeds but
// leaves values on its last record (after its last item, text that begins
// with a number) says where in the ReadError, for a warning; text that
// begins with a word is a note and is skipped without a word. A value of
// one to three digits directly followed by a comma and three digits
// (10,000.0) is noted in the ReadError as a number that a thousands
// separator split, for a warning; values that commas separate otherwise
// (0.0,100.0) are not.
//
// Writing. A record begins with one blank, followed by the items with no
// separators of their own (a record without items is empty): a character item unchanged, an integer
// right-aligned in 12 columns, a real in 25 columns in the form of the edit
// descriptor 1PG25.16 (fixed notation with 16 significant digits when the
// rounded magnitude lies in [0.1, 1.0E+16), else 1.xxxxxxxxxxxxxxxxE+yy).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

// One item of a free-form read: where the value goes.
struct ListItem {
  enum class Kind { integer, real, text };
  Kind kind;
  void* target;
  int length;  // text items: the length of the character variable

  static ListItem of(int32_t& v) { return {Kind::integer, &v, 0}; }
  static ListItem of(double& v) { return {Kind::real, &v, 0}; }
  // A character variable of `length` characters: a value is cut to it or
  // padded with blanks.
  static ListItem of(std::string& v, int length) { return {Kind::text, &v, length}; }
};

// A number written with separators of digit groups (10,000.0, 1,200,
// 1,00,000.0): an integer of one to three digits, then commas and groups of
// two or three digits, the last of three. The commas separate values, so
// the reader takes the parts as values of their own.
struct SplitNumber {
  long record = 0;                 // record number in the file
  int column = 0;                  // column of its first character (1 = first)
  std::string text;                // the number as written
  std::vector<std::string> parts;  // the values it is read as
  bool threes = true;              // every group after the first has three digits
};

struct ReadError {
  long record = 0;        // record number in the file (1 = first record)
  int column = 0;         // column of the value (1 = first), 0 at the end of the file
  std::string expected;   // "an integer", "a real number", "a character value"
  std::string found;      // the text that could not be read ("" at the end of the file)
  int item = 0;           // 1-based index of the item in the read
  int status = 0;         // what the read returned: EINVAL for a bad value,
                          // IO_END, or the unit's own error code
  long first_record = 0;  // the record holding the read's first value (0: none found)
  int items = 0;          // the number of items of the read
  // After a read that succeeded: the column (1 = first) of values left
  // unread on its last record, `record`, and their text; 0 when none.
  int leftover_column = 0;
  std::string leftover;
  // Numbers met by the read (whether or not it filled its items) that a
  // comma splits as a thousands separator would: each once.
  std::vector<SplitNumber> split_numbers;
};

// Reads one free-form record set from a unit into the items.
// Returns 0, IO_END (end of the file before the last item) or a positive
// error (a value that cannot be read, or the unit's own error).
int read_list(int unit, std::span<const ListItem> items, ReadError& error);

// Convenience form: read_list(unit, error, a, b, c) for integer and real
// variables.
template <class... T>
int read_values(int unit, ReadError& error, T&... targets) {
  const ListItem items[] = {ListItem::of(targets)...};
  return read_list(unit, items, error);
}

// The same reader over lines held in memory (line i is record i + 1).
// `next_line` is the index of the first line to read; on return it is the
// index of the line after the last one read.
int read_list_lines(std::span<const std::string> lines, std::size_t& next_line,
                    std::span<const ListItem> items, ReadError& error);

// A value as a message shows it: a long one (a bad token of any length) by
// its first 40 characters and "...".
std::string shown_value(std::string_view value);

// A readable message for an error: "line 12, column 7: expected an integer,
// found '1.0'", or "line 12: end of file while expecting a real number (item 3)".
std::string describe(const ReadError& error);

// ---- writing ----

// The items of one free-form output record.
class ListRecord {
 public:
  ListRecord& operator<<(std::string_view text);
  ListRecord& operator<<(const char* text) { return *this << std::string_view(text); }
  ListRecord& operator<<(int32_t value);
  ListRecord& operator<<(double value);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Writes one free-form record on the unit; returns the unit's status.
int write_list(int unit, const ListRecord& record);

}  // namespace korva
