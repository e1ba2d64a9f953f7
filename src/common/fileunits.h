// The unit table: every file of a run is addressed by its unit number.
//
// A unit is opened by name with status "unknown": a missing file is created
// empty, an existing file keeps its content until the first write, which
// replaces the content from the current position on (so a file that a run
// opens and never writes keeps its bytes). A file that the run only reads is
// opened for reading alone and must exist. Files are sequential, formatted
// (text records ended by a line feed) or unformatted (records framed by a
// 4-byte length before and after their items).
//
// Every operation returns 0 on success, IO_END at the end of the file, one of
// the table's own codes below, or a positive error code (an errno value);
// nothing throws and nothing aborts. The first failed write, flush or close
// of a unit opened for writing is also kept in the list of write failures,
// so that the end of the run can name every file that was not written
// completely, whoever ignored the failure.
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
constexpr int IO_TOO_LONG = -2;     // a record longer than MAX_RECORD_LENGTH
constexpr int IO_NOT_REGULAR = -3;  // a file to be read is a device, a pipe or a socket
constexpr int IO_DANGLING_LINK = -4;  // a symbolic link to a missing file, not created through it

// No record of a file that the run reads comes near this length: a longer
// one is refused instead of read into memory without limit.
constexpr std::size_t MAX_RECORD_LENGTH = 1 << 16;

enum class FileForm { formatted, unformatted };

enum class FileAccess {
  // A file the run writes (and may read back): opened for reading and
  // writing, a missing file created empty; its write failures are kept.
  write,
  // A file the run only reads: opened for reading alone; it must exist and
  // be a regular file.
  read,
  // A file the run reads only by its own name (a record the run keeps
  // beside a file it writes): like `read`, but a symbolic link in its place
  // is refused (ELOOP) instead of followed.
  read_unlinked,
  // A file the run only reads from its start to its end and that the user
  // may name as they please (a plate model): opened for reading alone, as
  // `read`, without waiting for a writer; a device or a pipe is read as it
  // comes (a folder is refused).
  read_stream,
  // A file the host writes and the run only reads (the stop request): a
  // missing file is created empty, but never through a symbolic link to a
  // missing file (IO_DANGLING_LINK); it must be a regular file.
  poll,
  // A file written only for the host to follow (the progress file): like
  // `write`, but its failures are the writer's own affair and not kept.
  follow,
  // A file the run writes anew beside the user's files (the record of a
  // plate model's writer). A regular file of one link that the run's user
  // may write is written through its name, which keeps all the user set on
  // it: its whole new content in one write over the old at the closing (a
  // new content shorter than the old is made up by a last line of blanks
  // without a line end, and the file is then cut to its length), so that
  // it holds the old content or the new at every moment. Anything else under the
  // name (nothing, a link, a file the user may not write) gives way to a
  // new file without a name, given the mode, group and owner of a regular
  // file it replaces as far as the run's user may, which takes the name at
  // the closing when every write succeeded: a file that a second (hard) or
  // symbolic link there shares keeps its bytes. Where the folder's file
  // system makes no file without a name, the new file is kept in memory
  // and made under the name at the closing, once what stood there went. The opening refuses a file
  // the folder does not let the run remove (another user's file in a
  // folder that lets only a file's owner remove it: EPERM), and a folder
  // that takes no new file (EACCES). Failures are kept as those of `write`.
  renew,
  // A file the run writes whole in the place of what stood under the name
  // (a plate model): where the name is missing, or a regular file of one
  // link whose mode, group and owner the new file can be given and whose
  // folder takes a new file and lets the run remove it, written as a new
  // file without a name that takes the name at the closing, when written
  // whole: a write cut short (a full disk) leaves the name as it was, and
  // a run stopped at any moment leaves no file of its own. Where the name
  // is a link (symbolic, or a file of several names), a file whose group
  // or owner the run's user cannot give (another user's file, a group the
  // user is not in), or the folder takes no new file or its file system
  // makes none without a name, written through the name (created when
  // missing): cut at the first write, its whole content written in one
  // write at the closing; a write that fails there leaves the file empty,
  // never a part of its new content. Failures are kept. The mechanism is
  // that of wholefile.h.
  replace,
};

int open_unit(int unit, std::string_view name, FileForm form = FileForm::formatted,
              FileAccess access = FileAccess::write);
// Tells, without creating or changing anything, whether a file that the run
// will open for writing later can be: 0 when it exists and opens for writing,
// or is missing from a folder that exists and may be written, else the error
// (EISDIR for a directory, EACCES, ENOENT for a missing folder, ...).
int check_writable(std::string_view name);
// Empties a regular file that an earlier run left under `name`, so that a
// file this run writes keeps nothing of that run even when this run ends
// before writing it. A missing name stays missing; a symbolic link (and
// what it points to), a device, a pipe or a folder is left as it is.
// Returns 0, or the error of a regular file that cannot be emptied.
int empty_earlier_file(std::string_view name);
// The same for the file of an open unit that nothing was written to since
// its opening: the very file the unit opened is cut, whatever stands under
// its name now, and only when the opening found it (a file the opening
// created holds nothing of an earlier run, and what another program wrote
// into it since is not the run's to cut). Returns 0 or the error.
int empty_earlier_unit_file(int unit);
// Writes `text` as the whole content of `name`, a file that the host writes
// and the run polls (the stop request): only into a regular file that is the
// name itself, never through a symbolic link, and never into a pipe, a
// device or a socket (none is opened in a way that waits for a reader, and
// nothing is written into it). A missing name is created, never through a
// dangling link. Returns 0, ELOOP for a symbolic link, EISDIR for a folder,
// IO_NOT_REGULAR for anything else that is not a regular file, or the error
// of the opening or the write.
int write_host_file(std::string_view name, std::string_view text);
// Puts a new regular file holding `text` in the place of `name` when the
// name holds a symbolic link or a pipe: the file is written without a name
// and takes the name in place of the link or the pipe, so that nothing is
// written through the link (the file it points to keeps its bytes) or into
// the pipe, and a runner stopped meanwhile leaves no file. Returns 0,
// IO_NOT_REGULAR when the name holds anything else (nothing is replaced),
// or the error.
int replace_with_host_file(std::string_view name, std::string_view text);
// The text of a status of the unit table ("No space left on device", "the
// file is not a regular file", ...).
std::string unit_error_text(int code);
// Ends an open line, writes what is buffered and closes; a unit that is not
// open is left alone.
int close_unit(int unit);
bool unit_is_open(int unit);
// Closes the unit; a file that its opening created and that nothing was
// written to since is removed, so that the run leaves no empty file of its
// own making under that name. It is removed only while it is still its own:
// the very file the opening created (compared by identity at the moment of
// removal, not by name) and still empty. A file put under the name since,
// by the user or another run, or written into by anyone, stays. A unit
// written anew (`renew`, `replace`) is abandoned: its new file without a
// name goes, a content not yet written through the name is not written,
// and the name keeps what it held (a file that its opening created, to be
// written through its name, goes as an unwritten one). Returns 0 or the
// error of the closing or the removal.
int discard_unit(int unit);
// Takes the name of a unit written whole (`renew`, `replace`) away from
// what stood there before the unit's closing gives it the new file: a new
// file without a name is written out and synced (a failure leaves the name
// as it was), then the file that stood under the name is removed, only
// while it is still the file the opening found there, and the folder
// synced; a file written through its name is cut and synced, with its
// folder where the opening created the name. Until the closing the name
// holds nothing, or an empty file, on the disk as well. Returns 0 or the
// error, which is kept as the unit's. The closing of such a unit syncs
// what it wrote, and the folder where it gave or created a name.
int clear_unit_name(int unit);
// True when `name` holds exactly `bytes`: a regular file (reached through
// a symbolic link only when `follow_link`) of that content. A file that
// cannot be read is taken as holding something else.
bool file_holds(std::string_view name, std::string_view bytes, bool follow_link);
// True when the open unit is a regular file (false for a device, a pipe,
// or a unit that is not open).
bool unit_is_regular(int unit);
// True when the open unit, opened to write a file whole (`renew`,
// `replace`), writes through the name instead of a new file that takes the
// name at the closing.
bool unit_writes_through_name(int unit);
// True when the open unit was written since it was opened (a file that the
// run opened and never wrote still holds what an earlier run left in it).
bool unit_written(int unit);
// The first failed write, flush or truncation of the unit since it was
// opened (0 when none, or when the unit is not open).
int unit_write_error(int unit);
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
// line feed is dropped). A record longer than MAX_RECORD_LENGTH returns
// IO_TOO_LONG with its first MAX_RECORD_LENGTH characters in `text`.
int read_record(int unit, std::string& text);
// Reads the next bytes of the file as they stand, at most `most` of them:
// 0 with at least one byte in `bytes`, or IO_END at the end of the file.
int read_bytes(int unit, std::string& bytes, std::size_t most);
// Reads the next record as a field of `width` characters: a shorter record is
// padded with blanks, a longer one is cut (up to MAX_RECORD_LENGTH, as above).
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

// ---- write failures ----

// A unit opened for writing whose write, flush or close failed, or that could
// not be opened for writing at all: the unit, the name of its file and the
// error (the first one of that opening).
struct WriteFailure {
  int unit;
  std::string name;
  int error;
  bool opening = false;  // the file could not even be opened for writing
};
// The write failures since the last clear, in the order they happened.
std::vector<WriteFailure> write_failures();
void clear_write_failures();

// ---- fields too narrow for their values ----

// A numeric field whose value does not fit its width prints asterisks: the
// formatter counts such fields here, per thread, with the place in the text
// it formats where the first of them begins, that field's value and its
// edit descriptor; the unit that next receives text from the thread takes
// the count, so that the end of the run can name the line where a value was
// lost.
struct FieldsTooNarrow {
  int fields = 0;
  std::size_t at = 0;
  std::string value;  // the first field's value ("1000000", "1E-06")
  std::string field;  // and its descriptor ("I5", "F11.4")
};
void count_field_too_narrow(std::size_t at, std::string_view value, std::string_view field);
// The count of this thread, which restarts at none.
FieldsTooNarrow take_fields_too_narrow();
// Puts back a count taken before a text that is no line of a file.
void restore_fields_too_narrow(const FieldsTooNarrow& kept);

// While an object of this kind lives, the fields too narrow that its thread
// writes on `unit` echo values of the input (the run accepted them; only
// their echo is cut): each is kept on its own, to be warned of, and is no
// value lost from a report. A nested object for unit 0 marks a table that
// the echo computes, whose fields count as results again.
class InputEchoScope {
 public:
  explicit InputEchoScope(int unit);
  ~InputEchoScope();
  InputEchoScope(const InputEchoScope&) = delete;
  InputEchoScope& operator=(const InputEchoScope&) = delete;

 private:
  int kept_;
};

// A line of a file written with a numeric field that did not fit its width
// (printed as asterisks), with its line number and text. For a result: the
// first such line of each opening of a unit and the number of such fields
// in the file. For the echo of an input value: each line on its own, with
// the number of such fields on it.
struct FieldOverflow {
  int unit;
  std::string name;
  long line;
  std::string text;
  long fields;
  bool input_value = false;  // the echo of an input value
  std::string value;         // the first field's value and descriptor
  std::string field;
};
// The lines since the last clear, in the order they were first met.
std::vector<FieldOverflow> field_overflows();
void clear_field_overflows();

// Writes text to the standard error of the process (messages that no file
// of the run can carry); returns 0 or an errno value.
int write_standard_error(std::string_view text);

}  // namespace korva
