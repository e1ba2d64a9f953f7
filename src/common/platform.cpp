/*
 * Wraps operating-system and OpenMP calls for the engine: splitting paths, telling the time,
 * finding thread counts and changing the handling of SIGXFSZ for a scope. A date set by
 * set_fixed_date_time stays in two variables here and overrides the system clock in
 * local_date_time until it is cleared. The thread probe really creates threads, parks them at a
 * gate and joins them before it returns.
 */
#include "common/platform.h"

#include <omp.h>
#include <pthread.h>

#include <condition_variable>
#include <ctime>
#include <mutex>
#include <vector>

namespace korva {

namespace {
bool fixed_clock = false;
DateTime fixed_when;
}  // namespace

PathParts split_path(std::string_view path) {
  PathParts p;
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    p.drive = std::string(path.substr(0, 2));
    path.remove_prefix(2);
  }
  std::size_t sep = path.find_last_of("/\\");
  std::string_view file = path;
  if (sep != std::string_view::npos) {
    p.dir = std::string(path.substr(0, sep + 1));
    file = path.substr(sep + 1);
  }
  // The directory is already cut off, so a dot in its name starts no extension:
  // "C:\a.d\pile.x.inp" gives "C:", "\a.d\", "pile.x" and ".inp".
  std::size_t dot = file.find_last_of('.');
  if (dot != std::string_view::npos) {
    p.ext = std::string(file.substr(dot));
    file = file.substr(0, dot);
  }
  p.name = std::string(file);
  return p;
}

DateTime local_date_time() {
  if (fixed_clock) return fixed_when;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void set_fixed_date_time(const DateTime* when) {
  fixed_clock = when != nullptr;
  if (when) fixed_when = *when;
}

std::string_view month_name(int month) {
  static constexpr std::string_view names[] = {"January", "February", "March",     "April",
                                               "May",     "June",     "July",      "August",
                                               "September", "October", "November", "December"};
  return month >= 1 && month <= 12 ? names[month - 1] : std::string_view();
}

double wall_clock() { return omp_get_wtime(); }

namespace {
// Read when the library is loaded, before any run sets a thread count.
const int initial_max_threads = omp_get_max_threads();
}  // namespace

int max_thread_count() { return initial_max_threads; }

namespace {

// The threads of a count wait here until the count is over.
struct ThreadGate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
};

void* wait_at_gate(void* arg) {
  ThreadGate& gate = *static_cast<ThreadGate*>(arg);
  std::unique_lock<std::mutex> hold(gate.m);
  // The test of `open` lets a thread that arrives after the notification pass at once, and sends
  // one woken without cause back to waiting.
  gate.cv.wait(hold, [&] { return gate.open; });
  return nullptr;
}

}  // namespace

int startable_threads(int wanted) {
  ThreadGate gate;
  std::vector<pthread_t> started;
  for (int k = 1; k < wanted; ++k) {
    pthread_t t;
    // With wanted 4 and the third creation refused, two threads were started and the result is 3;
    // wanted 1 or less starts none and gives 1.
    if (pthread_create(&t, nullptr, wait_at_gate, &gate) != 0) break;
    started.push_back(t);
  }
  {
    std::lock_guard<std::mutex> hold(gate.m);
    gate.open = true;
  }
  gate.cv.notify_all();
  // The gate is a local of this function, so every thread must have ended before it goes.
  for (pthread_t t : started) pthread_join(t, nullptr);
  return 1 + int(started.size());
}

FileSizeSignalIgnored::FileSizeSignalIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // saved_ holds the former handling only when this call succeeds, so the destructor restores it
  // only then.
  changed_ = sigaction(SIGXFSZ, &ignore, &saved_) == 0;
}

FileSizeSignalIgnored::~FileSizeSignalIgnored() {
  if (changed_) sigaction(SIGXFSZ, &saved_, nullptr);
}

}  // namespace korva
