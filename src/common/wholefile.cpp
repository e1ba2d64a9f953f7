#include "common/wholefile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korva {

namespace {

constexpr std::size_t COPY_CHUNK = 1 << 16;  // bytes copied from a file kept in memory at once

// The folder of `path`, where a new file for it is made.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The errors by which a file system says that it makes no file without a
// name: it does not offer the kind (EOPNOTSUPP), or the system does not know
// it and takes the opening for one of the folder (EISDIR) or for a bad one
// (EINVAL).
bool no_unnamed_files(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// The errors by which a file system says that it cannot sync a file or a
// folder (some network and user-space file systems).
bool cannot_sync(int error) { return error == EINVAL || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS; }

// Makes a new regular file without a name for `path`, to be given the name
// once written whole: a run stopped before that leaves nothing, as the
// system removes a file that has no name when it is closed. It is made in
// the folder of `path`; where the folder's file system makes none without a
// name and `in_memory` is allowed, it is kept in memory (`w.in_memory`),
// once the folder shows that it takes a new file. Returns the descriptor,
// or -1 with errno set (EACCES: the folder takes no new file; EOPNOTSUPP and
// the like: its file system makes none without a name, and the memory may
// not serve).
int make_unnamed(const std::string& path, WholeFile& w, bool in_memory) {
  const std::string folder = folder_of(path);
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd >= 0 || !in_memory || !no_unnamed_files(errno)) return fd;
  if (access(folder.c_str(), W_OK | X_OK) != 0) return -1;
  const int kept = memfd_create("new file", MFD_CLOEXEC);
  w.in_memory = kept >= 0;
  return kept;
}

// Gives the name `path` to the file without a name `fd`, made in its
// folder. The name must be free: a file under it is never replaced by
// this. Returns 0 or the error (EEXIST: something took the name).
int link_unnamed(int fd, const std::string& path) {
  if (linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
  // A user without the privilege to link a descriptor reaches the file
  // through its entry in /proc.
  if (errno != ENOENT && errno != EPERM) return errno;
  const std::string entry = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// Whether the run may remove the file `old` that stands under `path`: in a
// folder that lets only a file's owner remove it (the sticky bit of a
// shared folder), another user's file may not be (EPERM). Returns 0 or the
// error.
int may_remove(const std::string& path, const struct stat& old) {
  struct stat dir;
  if (stat(folder_of(path).c_str(), &dir) != 0) return errno;
  const uid_t me = geteuid();
  return (dir.st_mode & S_ISVTX) != 0 && me != 0 && old.st_uid != me && dir.st_uid != me ? EPERM : 0;
}

// Gives the new file `fd` the mode, group and owner of the file `old` that
// it replaces: the group and owner first, as a change of them clears the
// set-id bits that the mode then gives back. Returns 0, or the error of the
// first that cannot be given (EPERM: another user's file, a group the
// run's user is not in); the others are still given.
int take_attributes(int fd, const struct stat& old) {
  struct stat now;
  if (fstat(fd, &now) != 0) return errno;
  int rc = 0;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && fchown(fd, old.st_uid, old.st_gid) != 0) {
    rc = errno;
    // The group alone may still be given (an owner's own group).
    if (now.st_gid != old.st_gid) static_cast<void>(fchown(fd, uid_t(-1), old.st_gid));
  }
  if (fchmod(fd, old.st_mode & 07777) != 0 && rc == 0) rc = errno;
  return rc;
}

// A new file without a name in the place of what stands under `path`
// (`w.old`, when `w.stood`), given what the user set on a regular file there
// as far as `attributes` allows: 0 when all of it, else the error of what
// was not given (a file kept in memory is given it when it is made under
// the name). The file that stands must be one the run may remove. Returns
// 0 with the descriptor in `fd`, or the error.
int open_unnamed(const std::string& path, WholeFile& w, bool in_memory, int& fd, int& attributes) {
  attributes = 0;
  fd = make_unnamed(path, w, in_memory);
  if (fd < 0) return errno;
  w.unnamed = true;
  if (w.stood && S_ISREG(w.old.st_mode) && !w.in_memory) attributes = take_attributes(fd, w.old);
  const int rc = w.stood ? may_remove(path, w.old) : 0;
  if (rc != 0) {
    ::close(fd);
    fd = -1;
    w.unnamed = w.in_memory = false;
  }
  return rc;
}

// Makes the file kept in memory `fd` under the free name `path`: created
// there, given what the user set on the file it replaces as far as the
// run's user may, written and synced. A file it made and could not write
// whole is removed again, while it is still that file. Returns 0 or the
// error (EEXIST: something took the name).
int make_named_copy(const WholeFile& w, int fd, const std::string& path) {
  const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (out < 0) return errno;
  if (w.stood && S_ISREG(w.old.st_mode)) static_cast<void>(take_attributes(out, w.old));
  int rc = 0;
  std::string buf(COPY_CHUNK, '\0');
  for (off_t at = 0;;) {
    const ssize_t k = pread(fd, buf.data(), buf.size(), at);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      rc = k < 0 ? errno : 0;
      break;
    }
    if ((rc = write_all(out, buf.data(), std::size_t(k), at)) != 0) break;
    at += k;
  }
  if (rc == 0) rc = sync_file(out);
  struct stat made {};
  const bool known = fstat(out, &made) == 0;
  if (::close(out) != 0 && rc == 0) rc = errno;
  struct stat now;
  if (rc != 0 && known && lstat(path.c_str(), &now) == 0 && now.st_dev == made.st_dev && now.st_ino == made.st_ino)
    static_cast<void>(::unlink(path.c_str()));
  return rc;
}

}  // namespace

int write_all(int fd, const char* p, std::size_t n, off_t off) {
  while (n > 0) {
    ssize_t k = pwrite(fd, p, n, off);
    if (k < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += k;
    n -= std::size_t(k);
    off += k;
  }
  return 0;
}

int sync_file(int fd) {
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    return cannot_sync(errno) ? 0 : errno;
  }
  return 0;
}

int sync_folder(const std::string& path) {
  const int dir = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return 0;
  const int rc = sync_file(dir);
  ::close(dir);
  return rc;
}

int create_or_open(const std::string& path, bool& created) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  created = fd >= 0;
  if (fd >= 0 || errno != EEXIST) return fd;
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

// A plate model is written through its name rather than kept in memory
// where no file without a name can be made in its folder: it is cut to
// nothing before its record changes, so that a run stopped before its one
// write leaves an empty file, which is no model.
int open_replacing(const std::string& path, WholeFile& w) {
  w.stood = lstat(path.c_str(), &w.old) == 0;
  if (!w.stood && errno != ENOENT) return -1;
  if (!w.stood || (S_ISREG(w.old.st_mode) && w.old.st_nlink == 1)) {
    int fd = -1, attributes = 0;
    if (open_unnamed(path, w, false, fd, attributes) == 0 && attributes == 0) return fd;
    if (fd >= 0) ::close(fd);
    w.unnamed = false;
  }
  w.whole = true;
  return create_or_open(path, w.created);
}

int open_renewed(const std::string& path, WholeFile& w) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      w.whole = true;
      w.over = st.st_size;
      return fd;
    }
    ::close(fd);
  }
  w.stood = lstat(path.c_str(), &w.old) == 0;
  if (!w.stood && errno != ENOENT) return -1;
  int made = -1, attributes = 0;
  const int rc = open_unnamed(path, w, true, made, attributes);
  if (rc != 0) errno = rc;
  return made;
}

int write_through_name(int fd, const WholeFile& w, std::string& text, off_t at) {
  const off_t length = off_t(text.size());
  if (w.over > length) text.append(std::size_t(w.over - length), ' ');
  int rc = write_all(fd, text.data(), text.size(), at);
  if (rc == 0 && w.over >= 0 && ftruncate(fd, at + length) != 0) rc = errno;
  text.clear();
  return rc;
}

int remove_stood(WholeFile& w, const std::string& path) {
  if (!w.stood || w.cleared) return 0;
  struct stat now;
  if (lstat(path.c_str(), &now) == 0) {
    if (now.st_dev != w.old.st_dev || now.st_ino != w.old.st_ino) return EEXIST;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
  }
  w.cleared = true;
  return 0;
}

int name_new_file(WholeFile& w, int fd, const std::string& path) {
  int rc = sync_file(fd);
  if (rc == 0) rc = remove_stood(w, path);
  if (rc == 0) rc = w.in_memory ? make_named_copy(w, fd, path) : link_unnamed(fd, path);
  return rc != 0 ? rc : sync_folder(path);
}

int replace_entry_with_file(const std::string& path, const struct stat& st, std::string_view text) {
  WholeFile w;
  w.stood = true;
  w.old = st;
  const int fd = make_unnamed(path, w, true);
  if (fd < 0) return errno;
  int rc = write_all(fd, text.data(), text.size(), 0);
  if (rc == 0) rc = name_new_file(w, fd, path);
  if (::close(fd) != 0 && rc == 0) rc = errno;
  return rc;
}

}  // namespace korva
