// A preloaded library for the tests that stands for a file system that makes
// no file without a name (network shares, FAT, exFAT, some user-space file
// systems): with KORVA_TEST_UNNAMED_FILES=EOPNOTSUPP (or EISDIR, or EINVAL,
// as such systems and older kernels answer) in the environment, every
// opening of a file without a name (O_TMPFILE) fails with that error.
// Without the variable every call goes through.
// The wrappers below are the functions themselves, not the checked inline
// forms that the headers give in their place.
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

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

}  // namespace

// The opening function `fn`, of the type `Real` and the parameters
// `params` (the flags, then the mode of a file it creates, last); the
// arguments after `params` name those before the flags.
#define KORVA_OPENING(fn, Real, params, ...)                                   \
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
    return real(__VA_ARGS__, flags, mode);                                      \
  }

KORVA_OPENING(open, Open, (const char* path, int flags, ...), path)
KORVA_OPENING(open64, Open, (const char* path, int flags, ...), path)
KORVA_OPENING(openat, OpenAt, (int dir, const char* path, int flags, ...), dir, path)
KORVA_OPENING(openat64, OpenAt, (int dir, const char* path, int flags, ...), dir, path)
