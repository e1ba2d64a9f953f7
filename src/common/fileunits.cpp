#include "common/fileunits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/wholefile.h"

namespace korva {

namespace {

constexpr std::size_t WRITE_CHUNK = 1 << 16;  // bytes handed to the system at once
constexpr std::size_t READ_CHUNK = 1 << 16;

// One entry of the unit table. The logical position of the file is either
// the end of the write buffer (writing) or the read cursor (reading).
struct UnitEntry {
  int fd = -1;
  std::string name;
  FileForm form = FileForm::formatted;
  bool writing = false;     // the file ends at wbuf_off + wbuf.size()
  bool line_open = false;   // the last write did not end its record
  bool written = false;     // something was written since the opening
  bool created = false;     // the opening created the file
  off_t wbuf_off = 0;       // file offset of wbuf[0]
  std::string wbuf;
  off_t rbuf_off = 0;       // file offset of rbuf[0]
  std::size_t rpos = 0;     // read cursor in rbuf
  std::string rbuf;
  long record = 0;          // records read since the start of the file
  FileAccess access = FileAccess::write;
  // `renew`, `replace`: how the unit reaches its file (wholefile.h). Written
  // through the name (`way.whole`), the buffer holds the whole content until
  // the closing.
  WholeFile way;
  bool regular = true;      // a regular file (else a device: never cut)
  int error = 0;            // the first write failure of this opening
  long lines = 0;           // lines ended by writes since the opening
  int overflow_entry = -1;  // its line kept with the fields too narrow, -1 none yet
  std::vector<int> open_entries;  // kept lines that later writes continue
  std::mutex lock;
};

const std::string no_name;

}  // namespace

// The unit table of the run: one entry per unit number. ENDRUN closes every
// unit at the end of a run, and the run driver again at the start of the
// next one, so that no run inherits an open file.
// The write failures of the units opened for writing are kept for the end
// of the run; units written from different threads may fail at once.
struct UNITTAB_T {
  std::array<UnitEntry, MAX_UNIT + 1> UNIT;
  std::mutex FAILLOCK;
  std::vector<WriteFailure> FAILED;
  std::vector<FieldOverflow> OVERFLOWS;  // under FAILLOCK as well
};
UNITTAB_T UNITTAB;

namespace {

// Keeps the first write failure of the unit's opening and returns `rc`.
// Failures are kept of the files that the run writes, not of those it only
// reads or writes for the host to follow.
bool kept_failures(FileAccess access) {
  return access == FileAccess::write || access == FileAccess::renew || access == FileAccess::replace;
}

int failed(UnitEntry& u, int rc) {
  if (rc == 0 || u.error != 0) return rc;
  u.error = rc;
  if (kept_failures(u.access)) {
    std::lock_guard<std::mutex> hold(UNITTAB.FAILLOCK);
    UNITTAB.FAILED.push_back({int(&u - UNITTAB.UNIT.data()), u.name, rc});
  }
  return rc;
}

// A file to be written that cannot be opened is kept with the write
// failures: whoever ignored it, the end of the run names it.
int open_failed(int unit, const std::string& name, FileAccess access, int rc) {
  if (kept_failures(access)) {
    std::lock_guard<std::mutex> hold(UNITTAB.FAILLOCK);
    UNITTAB.FAILED.push_back({unit, name, rc, true});
  }
  return rc;
}

// Fields of this thread that printed asterisks since the count was taken.
thread_local FieldsTooNarrow too_narrow;
// The unit whose fields too narrow echo input values on this thread, 0 none.
thread_local int input_echo_unit = 0;

// Kept lines that the text continues: the text up to its first line end
// completes them; a text that ends the record (`ends`) ends them as well.
void continue_kept_lines(UnitEntry& u, std::string_view text, bool ends) {
  if (u.open_entries.empty()) return;
  const std::size_t nl = text.find('\n');
  std::lock_guard<std::mutex> hold(UNITTAB.FAILLOCK);
  for (int k : u.open_entries) UNITTAB.OVERFLOWS[std::size_t(k)].text += text.substr(0, nl);
  if (nl != std::string_view::npos || ends) u.open_entries.clear();
}

// Keeps the line of the unit that the text about to be written puts fields
// too narrow in. The line is the one where the first of them begins, when
// asterisks stand at that place of the text; otherwise the text's last
// line. A result keeps the first such line of the opening with its number
// and text, and later ones add to its count of fields; the echo of an input
// value keeps every such line.
void keep_too_narrow(UnitEntry& u, std::string_view text) {
  if (too_narrow.fields == 0) return;
  const FieldsTooNarrow t = take_fields_too_narrow();
  const int unit = int(&u - UNITTAB.UNIT.data());
  const bool input_value = unit == input_echo_unit;
  const std::size_t at = t.at < text.size() && text[t.at] == '*' ? t.at : text.size();
  const std::size_t before = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
  const std::size_t from = before == std::string_view::npos ? 0 : before + 1;
  std::lock_guard<std::mutex> hold(UNITTAB.FAILLOCK);
  if (input_value || u.overflow_entry < 0) {
    std::string line;
    // The text continues a line that is open: its start is in the buffer
    // (as much of it as was not yet handed to the system).
    if (from == 0 && u.line_open) {
      const std::size_t nl = u.wbuf.rfind('\n');
      line = u.wbuf.substr(nl == std::string::npos ? 0 : nl + 1);
    }
    const std::size_t to = text.find('\n', at);
    line += text.substr(from, (to == std::string_view::npos ? text.size() : to) - from);
    // Its line in the file: the records read before it (a file continued at
    // its end), the lines written, and the lines of the text before it.
    const long number = u.record + u.lines + long(std::count(text.begin(), text.begin() + long(from), '\n')) + 1;
    const int kept = int(UNITTAB.OVERFLOWS.size());
    UNITTAB.OVERFLOWS.push_back({unit, u.name, number, line, 0, input_value, t.value, t.field});
    if (!input_value) u.overflow_entry = kept;
    // Writes to come complete a line that this text leaves open.
    if (to == std::string_view::npos) u.open_entries.push_back(kept);
    UNITTAB.OVERFLOWS.back().fields = t.fields;
    return;
  }
  UNITTAB.OVERFLOWS[std::size_t(u.overflow_entry)].fields += t.fields;
}

UnitEntry* entry(int unit) {
  if (unit < 1 || unit > MAX_UNIT) return nullptr;
  UnitEntry& u = UNITTAB.UNIT[unit];
  return u.fd < 0 ? nullptr : &u;
}

int flush_writes(UnitEntry& u) {
  if (!u.writing || u.wbuf.empty() || u.way.whole) return 0;
  int rc = write_all(u.fd, u.wbuf.data(), u.wbuf.size(), u.wbuf_off);
  u.wbuf_off += off_t(u.wbuf.size());
  u.wbuf.clear();
  return failed(u, rc);
}

off_t position(const UnitEntry& u) {
  return u.writing ? u.wbuf_off + off_t(u.wbuf.size()) : u.rbuf_off + off_t(u.rpos);
}

// Leaves writing mode: ends an open line, hands the buffer to the system and
// puts the read cursor at the end of what was written.
int stop_writing(UnitEntry& u) {
  if (!u.writing) return 0;
  if (u.line_open) {
    u.wbuf.push_back('\n');
    u.line_open = false;
  }
  off_t end = u.wbuf_off + off_t(u.wbuf.size());
  int rc = flush_writes(u);
  u.writing = false;
  u.rbuf.clear();
  u.rpos = 0;
  u.rbuf_off = end;
  return rc;
}

int seek_for_reading(UnitEntry& u, off_t pos) {
  int rc = stop_writing(u);
  u.rbuf.clear();
  u.rpos = 0;
  u.rbuf_off = pos;
  return rc;
}

// Enters writing mode: the file is cut at the current position, so that what
// is written replaces the content from there (a device is not cut).
int start_writing(UnitEntry& u) {
  if (u.writing) return 0;
  off_t pos = position(u);
  if (u.regular && u.way.over < 0 && ftruncate(u.fd, pos) != 0) return failed(u, errno);
  u.rbuf.clear();
  u.rpos = 0;
  u.wbuf_off = pos;
  u.writing = true;
  u.written = true;
  return 0;
}

int append(UnitEntry& u, const char* p, std::size_t n) {
  int rc = start_writing(u);
  if (rc != 0) return rc;
  u.wbuf.append(p, n);
  if (u.wbuf.size() >= WRITE_CHUNK) rc = flush_writes(u);
  return rc;
}

// Makes at least `need` unread bytes available in rbuf when the file has them.
// Returns 0 or an error; fewer bytes mean the end of the file.
int fill(UnitEntry& u, std::size_t need) {
  if (u.rbuf.size() - u.rpos >= need) return 0;
  if (u.rpos > 0) {
    u.rbuf.erase(0, u.rpos);
    u.rbuf_off += off_t(u.rpos);
    u.rpos = 0;
  }
  while (u.rbuf.size() < need) {
    std::size_t have = u.rbuf.size();
    std::size_t want = std::max(READ_CHUNK, need - have);
    u.rbuf.resize(have + want);
    ssize_t k = pread(u.fd, u.rbuf.data() + have, want, u.rbuf_off + off_t(have));
    if (k < 0) {
      u.rbuf.resize(have);
      if (errno == EINTR) continue;
      return errno;
    }
    u.rbuf.resize(have + std::size_t(k));
    if (k == 0) break;
  }
  return 0;
}

// Opens a file that the host writes and the run polls, for reading and
// writing as before; a missing file is created empty, but never through a
// symbolic link to a missing file (a creation with O_EXCL follows no link).
// Returns the descriptor, -1 with errno set, or IO_DANGLING_LINK.
int open_polled(const std::string& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
    // The name exists without a file behind it: a dangling link, unless
    // the file was created meanwhile (then the next attempt opens it).
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && stat(path.c_str(), &st) != 0) {
      return IO_DANGLING_LINK;
    }
  }
  errno = EEXIST;
  return -1;
}

// Writes the whole content of a unit written through its name in one
// write (write_through_name).
int write_whole(UnitEntry& u) {
  const off_t length = off_t(u.wbuf.size());
  const int rc = write_through_name(u.fd, u.way, u.wbuf, u.wbuf_off);
  u.wbuf_off += length;
  return failed(u, rc);
}

// Puts a unit written whole through its name on the disk: the file, and
// the folder where its opening created the name and it is not there yet.
int sync_whole(UnitEntry& u) {
  int rc = sync_file(u.fd);
  if (rc == 0 && u.way.created && !u.way.named) rc = sync_folder(u.name);
  u.way.named = u.way.named || (rc == 0 && u.way.created);
  return rc;
}

// Closes the unit: what it wrote is written out (`keep`), or abandoned.
int finish_unit(UnitEntry& u, bool keep) {
  if (!keep) {
    u.wbuf.clear();
    u.line_open = false;
  }
  if (u.line_open) {
    u.wbuf.push_back('\n');
    u.line_open = false;
    ++u.lines;
  }
  u.open_entries.clear();
  int rc = u.way.whole ? (u.writing && !u.wbuf.empty() ? write_whole(u) : 0) : flush_writes(u);
  // A file written whole whose earlier write or truncation failed is not
  // written whole, whatever its last write did: its closing says so, so
  // that what must change with it does not.
  if (rc == 0 && keep && (u.way.whole || u.way.unnamed)) rc = u.error;
  // A file written whole through its name is on the disk, and its name
  // with it, when it is closed, as a new file is when it takes the name.
  if (rc == 0 && keep && u.way.whole && u.regular) rc = failed(u, sync_whole(u));
  // A file written whole through its name that could not be written whole
  // is left empty: no part of its new content reads as the whole.
  if (u.way.whole && u.regular && (rc != 0 || u.error != 0)) static_cast<void>(ftruncate(u.fd, 0));
  // A new file is on the disk before it takes the name, so that the name
  // never holds it cut short; it takes the name only when written whole.
  if (u.way.unnamed && keep && rc == 0) rc = failed(u, name_new_file(u.way, u.fd, u.name));
  if (::close(u.fd) != 0 && rc == 0) rc = failed(u, errno);
  u.fd = -1;
  u.name.clear();
  u.writing = false;
  u.way = WholeFile();
  u.wbuf.clear();
  u.wbuf.shrink_to_fit();
  u.rbuf.clear();
  u.rbuf.shrink_to_fit();
  return rc;
}

}  // namespace

int open_unit(int unit, std::string_view name, FileForm form, FileAccess access) {
  if (unit < 1 || unit > MAX_UNIT) return EBADF;
  if (UNITTAB.UNIT[unit].fd >= 0) close_unit(unit);
  std::string path(name);
  if (path.empty()) return ENOENT;
  // A file to be written is opened for writing or not at all. A file only
  // read is opened without waiting for a writer, so that a pipe named in its
  // place is refused instead of blocking the run.
  const bool only_read =
      access == FileAccess::read || access == FileAccess::read_unlinked || access == FileAccess::read_stream;
  const int no_link = access == FileAccess::read_unlinked ? O_NOFOLLOW : 0;
  WholeFile w;
  int fd = only_read                      ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | no_link)
           : access == FileAccess::poll  ? open_polled(path)
           : access == FileAccess::renew ? open_renewed(path, w)
           : access == FileAccess::replace ? open_replacing(path, w)
                                         : create_or_open(path, w.created);
  if (fd == IO_DANGLING_LINK) return IO_DANGLING_LINK;
  if (fd < 0) return open_failed(unit, path, access, errno);
  struct stat st;
  if (fstat(fd, &st) != 0) {
    const int rc = errno;
    ::close(fd);
    return open_failed(unit, path, access, rc);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return open_failed(unit, path, access, EISDIR);
  }
  const bool regular = S_ISREG(st.st_mode);
  if (!regular && ((only_read && access != FileAccess::read_stream) || access == FileAccess::poll)) {
    ::close(fd);
    return IO_NOT_REGULAR;
  }
  if (only_read) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  UnitEntry& u = UNITTAB.UNIT[unit];
  u.access = access;
  u.way = w;
  u.regular = regular;
  u.error = 0;
  u.fd = fd;
  u.name = path;
  u.form = form;
  u.writing = false;
  u.written = false;
  u.created = w.created;
  u.line_open = false;
  u.wbuf.clear();
  u.rbuf.clear();
  u.rpos = 0;
  u.rbuf_off = 0;
  u.wbuf_off = 0;
  u.record = 0;
  u.lines = 0;
  u.overflow_entry = -1;
  u.open_entries.clear();
  take_fields_too_narrow();
  return 0;
}

int check_writable(std::string_view name) {
  const std::string path(name);
  if (path.empty()) return ENOENT;
  const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return 0;
  }
  if (errno != ENOENT) return errno;
  // A missing file is created by the first opening: its folder must allow it.
  const std::size_t slash = path.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
  struct stat st;
  if (stat(folder.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  return access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

int empty_earlier_file(std::string_view name) {
  const std::string path(name);
  if (path.empty()) return 0;
  // Opened without following a link and without waiting for a writer: only
  // a regular file that is the name itself is cut.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int rc = errno;
    // A missing file, a link, a folder or a pipe that no one reads: nothing
    // of an earlier run to cut (the run's own opening reports what it meets).
    return rc == ENOENT || rc == ELOOP || rc == EISDIR || rc == ENXIO ? 0 : rc;
  }
  struct stat st;
  int rc = fstat(fd, &st) != 0 ? errno : 0;
  if (rc == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && ftruncate(fd, 0) != 0) rc = errno;
  ::close(fd);
  return rc;
}

int empty_earlier_unit_file(int unit) {
  UnitEntry* u = entry(unit);
  if (u == nullptr || u->created || u->written || !u->regular) return 0;
  if (ftruncate(u->fd, 0) != 0) return errno;
  u->rbuf.clear();
  u->rpos = 0;
  u->rbuf_off = 0;
  u->record = 0;
  return 0;
}

int write_host_file(std::string_view name, std::string_view text) {
  const std::string path(name);
  if (path.empty()) return ENOENT;
  constexpr int flags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = -1;
  // A missing name is created; O_EXCL follows no link, so a dangling link
  // that took its place meanwhile is not followed either (the next attempt
  // meets it as a link).
  for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
    fd = ::open(path.c_str(), flags);
    if (fd < 0 && errno == ENOENT) fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    // ENXIO: a pipe that no one reads, or a socket.
    return errno == ENXIO ? IO_NOT_REGULAR : errno;
  }
  struct stat st;
  int rc = fstat(fd, &st) != 0 ? errno : 0;
  if (rc == 0 && !S_ISREG(st.st_mode)) rc = S_ISDIR(st.st_mode) ? EISDIR : IO_NOT_REGULAR;
  if (rc == 0 && ftruncate(fd, 0) != 0) rc = errno;
  if (rc == 0) rc = write_all(fd, text.data(), text.size(), 0);
  if (::close(fd) != 0 && rc == 0) rc = errno;
  return rc;
}

int replace_with_host_file(std::string_view name, std::string_view text) {
  const std::string path(name);
  if (path.empty()) return ENOENT;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno;
  if (!S_ISLNK(st.st_mode) && !S_ISFIFO(st.st_mode)) return IO_NOT_REGULAR;
  const int rc = replace_entry_with_file(path, st, text);
  // The run, polling the name, made a file there meanwhile: it is written.
  return rc == EEXIST ? write_host_file(name, text) : rc;
}

int close_unit(int unit) {
  UnitEntry* u = entry(unit);
  if (u == nullptr) return 0;
  return finish_unit(*u, true);
}

int clear_unit_name(int unit) {
  UnitEntry* u = entry(unit);
  if (u == nullptr) return EBADF;
  if (u->way.unnamed) {
    int rc = flush_writes(*u);
    if (rc == 0 && u->error == 0) rc = failed(*u, sync_file(u->fd));
    if (rc == 0 && u->error != 0) rc = u->error;
    if (rc != 0) return rc;
    // The file that stood under the name is gone from the disk too.
    const bool stood = u->way.stood && !u->way.cleared;
    rc = failed(*u, remove_stood(u->way, u->name));
    return rc == 0 && stood ? failed(*u, sync_folder(u->name)) : rc;
  }
  // Through the name: the file is cut (the first write did so already),
  // and the cut file is on the disk, with its name where the opening
  // created it, before what must change with it changes.
  if (!u->way.whole || u->way.over >= 0) return 0;
  const int rc = start_writing(*u);
  return rc != 0 ? rc : u->regular ? failed(*u, sync_whole(*u)) : 0;
}

int discard_unit(int unit) {
  UnitEntry* u = entry(unit);
  if (u == nullptr) return 0;
  // A file written anew is abandoned: a new file without a name goes with
  // its closing, a content not yet written through the name is not
  // written, and the name keeps what it held (nothing, where the opening
  // created the file).
  const bool abandoned = u->way.unnamed || u->way.whole;
  const bool unused = u->created && (abandoned || !u->written);
  const std::string name = u->name;
  struct stat opened {};
  const bool known = fstat(u->fd, &opened) == 0;
  const int rc = abandoned ? finish_unit(*u, false) : close_unit(unit);
  if (rc != 0 || !unused || !known) return rc;
  // Still the file this opening created, and still empty: anything else
  // under the name now is not the run's to remove.
  struct stat now;
  if (lstat(name.c_str(), &now) != 0) return errno == ENOENT ? 0 : errno;
  if (!S_ISREG(now.st_mode) || now.st_dev != opened.st_dev || now.st_ino != opened.st_ino || now.st_size != 0)
    return 0;
  if (::unlink(name.c_str()) != 0 && errno != ENOENT) return errno;
  return 0;
}

bool file_holds(std::string_view name, std::string_view bytes, bool follow_link) {
  const std::string path(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow_link ? 0 : O_NOFOLLOW));
  if (fd < 0) return false;
  struct stat st;
  bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == off_t(bytes.size());
  std::string buf(READ_CHUNK, '\0');
  off_t at = 0;
  while (same && at < off_t(bytes.size())) {
    const ssize_t k = pread(fd, buf.data(), buf.size(), at);
    if (k < 0 && errno == EINTR) continue;
    same = k > 0 && off_t(k) <= off_t(bytes.size()) - at &&
           bytes.compare(std::size_t(at), std::size_t(k), buf.data(), std::size_t(k)) == 0;
    at += k > 0 ? k : 0;
  }
  ::close(fd);
  return same;
}

int read_bytes(int unit, std::string& bytes, std::size_t most) {
  UnitEntry* u = entry(unit);
  if (u == nullptr) return EBADF;
  bytes.clear();
  int rc = fill(*u, std::max<std::size_t>(most, 1));
  if (rc != 0) return rc;
  const std::size_t n = std::min(most, u->rbuf.size() - u->rpos);
  if (n == 0) return IO_END;
  bytes.assign(u->rbuf, u->rpos, n);
  u->rpos += n;
  return 0;
}

void close_all_units() {
  for (int k = 1; k <= MAX_UNIT; ++k) close_unit(k);
}

bool unit_is_open(int unit) { return entry(unit) != nullptr; }

bool unit_is_regular(int unit) {
  UnitEntry* u = entry(unit);
  return u != nullptr && u->regular;
}

bool unit_writes_through_name(int unit) {
  UnitEntry* u = entry(unit);
  return u != nullptr && u->way.whole;
}

bool unit_written(int unit) {
  UnitEntry* u = entry(unit);
  return u != nullptr && u->written;
}

int unit_write_error(int unit) {
  UnitEntry* u = entry(unit);
  return u != nullptr ? u->error : 0;
}

const std::string& unit_file_name(int unit) {
  UnitEntry* u = entry(unit);
  return u ? u->name : no_name;
}

int flush_unit(int unit) {
  UnitEntry* u = entry(unit);
  if (u == nullptr) return EBADF;
  return flush_writes(*u);
}

int rewind_unit(int unit) {
  UnitEntry* u = entry(unit);
  if (u == nullptr) return EBADF;
  u->record = 0;
  return seek_for_reading(*u, 0);
}

int backspace_unit(int unit) {
  UnitEntry* u = entry(unit);
  if (u == nullptr) return EBADF;
  int rc = stop_writing(*u);
  if (rc != 0) return rc;
  off_t pos = position(*u);
  if (pos == 0) return 0;
  if (u->form == FileForm::unformatted) {
    int32_t len = 0;
    if (pos < 8 || pread(u->fd, &len, 4, pos - 4) != 4 || len < 0 || off_t(len) + 8 > pos) return EIO;
    pos -= off_t(len) + 8;
  } else {
    // pos - 1 holds the line feed of the record before; find the one before it.
    off_t p = pos - 1;
    char buf[4096];
    bool found = false;
    while (p > 0 && !found) {
      off_t from = p >= off_t(sizeof buf) ? p - off_t(sizeof buf) : 0;
      ssize_t k = pread(u->fd, buf, std::size_t(p - from), from);
      if (k <= 0) return k < 0 ? errno : EIO;
      for (ssize_t i = k - 1; i >= 0; --i) {
        if (buf[i] == '\n') {
          p = from + i + 1;
          found = true;
          break;
        }
      }
      if (!found) p = from;
    }
    pos = found ? p : 0;
  }
  if (u->record > 0) --u->record;
  return seek_for_reading(*u, pos);
}

long unit_record_number(int unit) {
  UnitEntry* u = entry(unit);
  return u ? u->record : 0;
}

int read_record(int unit, std::string& text) {
  UnitEntry* u = entry(unit);
  if (u == nullptr) return EBADF;
  if (u->writing) {
    int rc = stop_writing(*u);
    if (rc != 0) return rc;
  }
  text.clear();
  for (;;) {
    int rc = fill(*u, 1);
    if (rc != 0) return rc;
    if (u->rpos >= u->rbuf.size()) {
      // End of the file: a last record without its line feed still counts.
      if (text.empty()) return IO_END;
      break;
    }
    const char* start = u->rbuf.data() + u->rpos;
    std::size_t avail = u->rbuf.size() - u->rpos;
    const void* nl = std::memchr(start, '\n', avail);
    const std::size_t n = nl != nullptr ? std::size_t(static_cast<const char*>(nl) - start) : avail;
    // A carriage return may still follow the longest record.
    if (text.size() + n > MAX_RECORD_LENGTH + 1) {
      const std::size_t kept = MAX_RECORD_LENGTH - std::min(text.size(), MAX_RECORD_LENGTH);
      text.append(start, kept);
      u->rpos += kept;
      ++u->record;
      return IO_TOO_LONG;
    }
    text.append(start, n);
    if (nl != nullptr) {
      u->rpos += n + 1;
      break;
    }
    u->rpos += avail;
  }
  if (!text.empty() && text.back() == '\r') text.pop_back();
  ++u->record;
  if (text.size() > MAX_RECORD_LENGTH) {
    text.resize(MAX_RECORD_LENGTH);
    return IO_TOO_LONG;
  }
  return 0;
}

int read_record(int unit, std::string& text, int width) {
  int rc = read_record(unit, text);
  if (rc != 0) return rc;
  text.resize(std::size_t(width > 0 ? width : 0), ' ');
  return 0;
}

std::string unit_error_text(int code) {
  switch (code) {
    case 0: return "no error";
    case IO_END: return "end of file";
    case IO_TOO_LONG:
      return "a line longer than " + std::to_string(MAX_RECORD_LENGTH) + " characters";
    case IO_NOT_REGULAR: return "not a regular file";
    case IO_DANGLING_LINK: return "a symbolic link to a missing file, which the run does not create";
    default: return std::strerror(code);
  }
}

int write_open(int unit, std::string_view text) {
  UnitEntry* u = entry(unit);
  if (u == nullptr) return EBADF;
  continue_kept_lines(*u, text, false);
  keep_too_narrow(*u, text);
  int rc = append(*u, text.data(), text.size());
  u->lines += long(std::count(text.begin(), text.end(), '\n'));
  u->line_open = true;
  return rc;
}

int write_record(int unit, std::string_view text) {
  UnitEntry* u = entry(unit);
  if (u == nullptr) return EBADF;
  continue_kept_lines(*u, text, true);
  keep_too_narrow(*u, text);
  u->open_entries.clear();
  int rc = start_writing(*u);
  if (rc != 0) return rc;
  u->wbuf.append(text.data(), text.size());
  u->wbuf.push_back('\n');
  u->lines += long(std::count(text.begin(), text.end(), '\n')) + 1;
  u->line_open = false;
  if (u->wbuf.size() >= WRITE_CHUNK) rc = flush_writes(*u);
  return rc;
}

bool unit_line_open(int unit) {
  UnitEntry* u = entry(unit);
  return u != nullptr && u->line_open;
}

RecordBuilder& RecordBuilder::put(const void* p, std::size_t n) {
  const char* c = static_cast<const char*>(p);
  bytes_.insert(bytes_.end(), c, c + n);
  return *this;
}

int write_unformatted(int unit, const RecordBuilder& record) {
  UnitEntry* u = entry(unit);
  if (u == nullptr) return EBADF;
  const auto& b = record.bytes();
  int32_t len = int32_t(b.size());
  char frame[4];
  std::memcpy(frame, &len, 4);
  int rc = append(*u, frame, 4);
  if (rc == 0) rc = append(*u, b.data(), b.size());
  if (rc == 0) rc = append(*u, frame, 4);
  return rc;
}

int read_unformatted(int unit, std::vector<char>& items) {
  UnitEntry* u = entry(unit);
  if (u == nullptr) return EBADF;
  if (u->writing) {
    int rc = stop_writing(*u);
    if (rc != 0) return rc;
  }
  int rc = fill(*u, 4);
  if (rc != 0) return rc;
  std::size_t avail = u->rbuf.size() - u->rpos;
  if (avail == 0) return IO_END;
  if (avail < 4) return EIO;
  int32_t len = 0;
  std::memcpy(&len, u->rbuf.data() + u->rpos, 4);
  if (len < 0) return EIO;
  rc = fill(*u, std::size_t(len) + 8);
  if (rc != 0) return rc;
  if (u->rbuf.size() - u->rpos < std::size_t(len) + 8) return EIO;
  int32_t tail = 0;
  std::memcpy(&tail, u->rbuf.data() + u->rpos + 4 + std::size_t(len), 4);
  if (tail != len) return EIO;
  const char* p = u->rbuf.data() + u->rpos + 4;
  items.assign(p, p + len);
  u->rpos += std::size_t(len) + 8;
  ++u->record;
  return 0;
}

std::vector<WriteFailure> write_failures() {
  std::lock_guard<std::mutex> hold(UNITTAB.FAILLOCK);
  return UNITTAB.FAILED;
}

void clear_write_failures() {
  std::lock_guard<std::mutex> hold(UNITTAB.FAILLOCK);
  UNITTAB.FAILED.clear();
}

void count_field_too_narrow(std::size_t at, std::string_view value, std::string_view field) {
  if (too_narrow.fields++ > 0) return;
  too_narrow.at = at;
  too_narrow.value = value;
  too_narrow.field = field;
}

FieldsTooNarrow take_fields_too_narrow() {
  const FieldsTooNarrow t = too_narrow;
  too_narrow = {};
  return t;
}

void restore_fields_too_narrow(const FieldsTooNarrow& kept) { too_narrow = kept; }

InputEchoScope::InputEchoScope(int unit) : kept_(input_echo_unit) { input_echo_unit = unit; }
InputEchoScope::~InputEchoScope() { input_echo_unit = kept_; }

std::vector<FieldOverflow> field_overflows() {
  std::lock_guard<std::mutex> hold(UNITTAB.FAILLOCK);
  return UNITTAB.OVERFLOWS;
}

void clear_field_overflows() {
  std::lock_guard<std::mutex> hold(UNITTAB.FAILLOCK);
  UNITTAB.OVERFLOWS.clear();
}

int write_standard_error(std::string_view text) {
  while (!text.empty()) {
    ssize_t k = ::write(STDERR_FILENO, text.data(), text.size());
    if (k < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(std::size_t(k));
  }
  return 0;
}

UnitLock::UnitLock(int unit)
    : m_(unit >= 1 && unit <= MAX_UNIT ? &UNITTAB.UNIT[unit].lock : nullptr) {
  if (m_) m_->lock();
}
UnitLock::~UnitLock() {
  if (m_) m_->unlock();
}

}  // namespace korva
