// A preloaded library for the tests of a stop signal that reaches the runner
// at a set point of its work: with KORVA_TEST_SIGNAL_ON_READ=SIGNAL:NAME in
// the environment (SIGNAL a number), the first opening for reading only of a
// file whose path ends in NAME raises SIGNAL in the process; the opening then
// goes on (when the process still runs). Without the variable every call
// goes through.
// The wrappers below are the functions themselves, not the checked inline
// forms that the headers give in their place.
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

std::atomic<bool> raised{false};

// Raises the signal of the variable when `path`, opened with `flags`, is
// the file it names, the first time only.
void signal_on_read(const char* path, int flags) {
  const char* spec = std::getenv("KORVA_TEST_SIGNAL_ON_READ");
  if (spec == nullptr || path == nullptr || (flags & O_ACCMODE) != O_RDONLY || raised.load()) return;
  const char* colon = std::strchr(spec, ':');
  if (colon == nullptr) return;
  const std::string_view name(colon + 1), p(path);
  if (name.empty() || !p.ends_with(name) || raised.exchange(true)) return;
  const int kept = errno;
  raise(std::atoi(spec));
  errno = kept;
}

mode_t mode_of(int flags, va_list args) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

using Open = int (*)(const char*, int, ...);
using OpenAt = int (*)(int, const char*, int, ...);

}  // namespace

// The opening function `fn` of the type `Real` and the parameters `params`
// (the flags, then the mode of a file it creates, last); the arguments
// after `Real` name those before the flags.
#define KORVA_OPENING(fn, Real, params, ...)                                  \
  extern "C" __attribute__((visibility("default"))) int fn params {          \
    va_list mode_arg;                                                         \
    va_start(mode_arg, flags);                                                \
    const mode_t mode = mode_of(flags, mode_arg);                             \
    va_end(mode_arg);                                                         \
    signal_on_read(path, flags);                                              \
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, #fn));   \
    return real(__VA_ARGS__, flags, mode);                                    \
  }

KORVA_OPENING(open, Open, (const char* path, int flags, ...), path)
KORVA_OPENING(open64, Open, (const char* path, int flags, ...), path)
KORVA_OPENING(openat, OpenAt, (int dir, const char* path, int flags, ...), dir, path)
KORVA_OPENING(openat64, OpenAt, (int dir, const char* path, int flags, ...), dir, path)
