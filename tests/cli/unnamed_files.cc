// A preloaded library for the tests that stands for a file system that makes
// no file without a name (network shares, FAT, exFAT, some user-space file
// systems): with KORVA_TEST_UNNAMED_FILES=EOPNOTSUPP (or EISDIR, or EINVAL,
// as such systems and older kernels answer) in the environment, every
// opening of a file without a name (O_TMPFILE) fails with that error.
// Without the variable every call goes through.
// With KORVA_TEST_CALL_LOG=FILE it also appends to FILE, one line per call,
// the calls that put a file or a name on the disk, in the order they
// happen: "create PATH" (an opening that created a file), "pwrite PATH
// N", "ftruncate PATH N", "fsync PATH" (a folder's path for a folder),
// "link PATH", "unlink PATH"; a file is named by what its descriptor
// points to (a file without a name as "FOLDER/#N (deleted)").
// The wrappers below are the functions themselves, not the checked inline
// forms that the headers give in their place.
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The error that the opening of a file without a name fails with, 0 none.
int refusal(int flags) {
  if ((flags & O_TMPFILE) != O_TMPFILE) return 0;
  const char* name = std::getenv("KORVA_TEST_UNNAMED_FILES");
  if (name == nullptr) return 0;
  if (std::strcmp(name, "EISDIR") == 0) return EISDIR;
  if (std::strcmp(name, "EINVAL") == 0) return EINVAL;
  return EOPNOTSUPP;
}

// The mode argument of an opening that creates a file.
mode_t mode_of(int flags, va_list args) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using Open = int (*)(const char*, int, ...);
using OpenAt = int (*)(int, const char*, int, ...);

// What the descriptor `fd` points to.
std::string path_of(int fd) {
  char buf[4096];
  const std::string entry = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = readlink(entry.c_str(), buf, sizeof buf);
  return n > 0 ? std::string(buf, std::size_t(n)) : "?";
}

// The path `path` as reached from the folder `dir` (AT_FDCWD: the working
// folder).
std::string path_from(int dir, const char* path) {
  if (path == nullptr) return "?";
  if (path[0] == '/') return path;
  char cwd[4096];
  const std::string base = dir == AT_FDCWD ? (getcwd(cwd, sizeof cwd) != nullptr ? cwd : "?") : path_of(dir);
  return base + "/" + path;
}

// Appends one line to the call log, when the environment asks for one; the
// errno of the call is kept.
void log_call(const std::string& what) {
  const char* name = std::getenv("KORVA_TEST_CALL_LOG");
  if (name == nullptr) return;
  const int kept = errno;
  static const Open real_open = next<Open>("open");
  const int fd = real_open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd >= 0) {
    const std::string line = what + "\n";
    [[maybe_unused]] const ssize_t n = ::write(fd, line.data(), line.size());
    ::close(fd);
  }
  errno = kept;
}

}  // namespace

// The opening function `fn`, of the type `Real` and the parameters
// `params` (the flags, then the mode of a file it creates, last), whose
// path is reached from the folder `from`; the arguments after `from` name
// those before the flags.
#define KORVA_OPENING(fn, Real, params, from, ...)                             \
  extern "C" __attribute__((visibility("default"))) int fn params {            \
    va_list mode_arg;                                                           \
    va_start(mode_arg, flags);                                                  \
    const mode_t mode = mode_of(flags, mode_arg);                               \
    va_end(mode_arg);                                                           \
    if (const int e = refusal(flags)) {                                         \
      errno = e;                                                                \
      return -1;                                                                \
    }                                                                           \
    static const Real real = next<Real>(#fn);                                   \
    struct stat before;                                                         \
    const bool stood = fstatat(from, path, &before, AT_SYMLINK_NOFOLLOW) == 0;  \
    const int fd = real(__VA_ARGS__, flags, mode);                              \
    if (fd >= 0 && (flags & O_CREAT) != 0 && !stood)                            \
      log_call("create " + path_of(fd));                                        \
    return fd;                                                                  \
  }

KORVA_OPENING(open, Open, (const char* path, int flags, ...), AT_FDCWD, path)
KORVA_OPENING(open64, Open, (const char* path, int flags, ...), AT_FDCWD, path)
KORVA_OPENING(openat, OpenAt, (int dir, const char* path, int flags, ...), dir, dir, path)
KORVA_OPENING(openat64, OpenAt, (int dir, const char* path, int flags, ...), dir, dir, path)

// The call `fn`, of the result `Ret`, the parameters `params` (ending in
// the noexcept that the C library's declaration of it carries) and the
// arguments `args`, logged as `what` when it succeeds.
#define KORVA_LOGGED(Ret, fn, params, args, what)                              \
  extern "C" __attribute__((visibility("default"))) Ret fn params {            \
    using Real = Ret(*) params;                                                 \
    static const Real real = next<Real>(#fn);                                   \
    const Ret rc = real args;                                                   \
    if (rc >= 0) log_call(what);                                                \
    return rc;                                                                  \
  }

KORVA_LOGGED(ssize_t, pwrite, (int fd, const void* p, size_t n, off_t at), (fd, p, n, at),
             "pwrite " + path_of(fd) + " " + std::to_string(n))
KORVA_LOGGED(ssize_t, pwrite64, (int fd, const void* p, size_t n, off_t at), (fd, p, n, at),
             "pwrite " + path_of(fd) + " " + std::to_string(n))
KORVA_LOGGED(int, ftruncate, (int fd, off_t n) noexcept, (fd, n), "ftruncate " + path_of(fd) + " " + std::to_string(n))
KORVA_LOGGED(int, ftruncate64, (int fd, off_t n) noexcept, (fd, n),
             "ftruncate " + path_of(fd) + " " + std::to_string(n))
KORVA_LOGGED(int, fsync, (int fd), (fd), "fsync " + path_of(fd))
KORVA_LOGGED(int, linkat, (int from_dir, const char* from, int dir, const char* path, int flags) noexcept,
             (from_dir, from, dir, path, flags), "link " + path_from(dir, path))
KORVA_LOGGED(int, unlink, (const char* path) noexcept, (path), "unlink " + path_from(AT_FDCWD, path))
