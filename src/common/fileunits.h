// The unit table: every file of a run is addressed by its unit number.
//
// A unit is opened by name with status "unknown": a missing file is created
// empty, an existing file keeps its content until the first write, which
// replaces the content from the current position on (so a file that a run
// opens and never writes keeps its bytes). Files are sequential, formatted
// (text records ended by a line feed) or unformatted (records framed by a
// 4-byte length before and after their items).
//
// Every operation returns 0 on success, IO_END at the end of the file, or a
// positive error code (an errno value); nothing throws and nothing aborts.
//
// Threads: the table itself is changed (open, close) only outside parallel
// regions. Different units may be written from different threads at once;
// when several threads write whole records to one unit, they hold its
// UnitLock for each record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

constexpr int MAX_UNIT = 99;  // units 1..MAX_UNIT
constexpr int IO_END = -1;    // end of file reached by a read

enum class FileForm { formatted, unformatted };

int open_unit(int unit, std::string_view name, FileForm form = FileForm::formatted);
// Ends an open line, writes what is buffered and closes; a unit that is not
// open is left alone.
int close_unit(int unit);
bool unit_is_open(int unit);
// The name by which the unit was opened ("" when it is not open).
const std::string& unit_file_name(int unit);
// Writes the buffered records of the unit to the operating system.
int flush_unit(int unit);
int rewind_unit(int unit);
// Steps back over the record before the current position.
int backspace_unit(int unit);
// Number of the record that the last read returned (1 = first record of the
// file); used by readers to name the line of a bad value.
long unit_record_number(int unit);

// ---- formatted records ----

// Reads the next record without its line end (a carriage return before the
// line feed is dropped).
int read_record(int unit, std::string& text);
// Reads the next record as a field of `width` characters: a shorter record is
// padded with blanks, a longer one is cut.
int read_record(int unit, std::string& text, int width);
// Writes text into the open line of the unit without ending it (a write that
// ends with `$` in a format).
int write_open(int unit, std::string_view text);
// Ends the open line (writing `text` first): one complete record.
int write_record(int unit, std::string_view text = {});
// True when the last write left the line open.
bool unit_line_open(int unit);

// ---- unformatted records ----

// The items of one unformatted record: 4-byte integers and 8-byte reals in
// the byte order of the machine.
class RecordBuilder {
 public:
  RecordBuilder& add(int32_t v) { return put(&v, sizeof v); }
  RecordBuilder& add(double v) { return put(&v, sizeof v); }
  const std::vector<char>& bytes() const { return bytes_; }
  void clear() { bytes_.clear(); }

 private:
  RecordBuilder& put(const void* p, std::size_t n);
  std::vector<char> bytes_;
};

int write_unformatted(int unit, const RecordBuilder& record);
// Reads one record's items into `items` (without the framing).
int read_unformatted(int unit, std::vector<char>& items);

// Holds the record lock of a unit for the life of the object, so that one
// whole record (or a group of records) from a thread is not interleaved with
// the records of other threads.
class UnitLock {
 public:
  explicit UnitLock(int unit);
  ~UnitLock();
  UnitLock(const UnitLock&) = delete;
  UnitLock& operator=(const UnitLock&) = delete;

 private:
  std::mutex* m_;
};

// Closes every unit (end of a run, or a test's clean-up).
void close_all_units();

}  // namespace korva
