// What the engine asks of the operating system besides files: splitting a
// path, the date and time of day, and the wall clock.
#pragma once

#include <signal.h>

#include <string>
#include <string_view>

namespace korva {

// A path split into drive ("C:" or ""), directory (with its trailing
// separator, or ""), file name and extension (with its dot, or ""); both /
// and \ separate directories.
struct PathParts {
  std::string drive, dir, name, ext;
};
PathParts split_path(std::string_view path);

struct DateTime {
  int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
// The local date and time, or the fixed one set for a test.
DateTime local_date_time();
// Tests fix the clock with a value; nullptr gives the system clock back.
void set_fixed_date_time(const DateTime* when);
// English month name of month 1..12, independent of the locale.
std::string_view month_name(int month);

// Seconds of the wall clock of the parallel run time.
double wall_clock();

// The maximum thread count of the parallel run time as the process started
// (the thread counts that a run sets do not change it).
int max_thread_count();

// How many threads, the calling one included, can run at once, up to
// `wanted`: the others are started together, waiting, and then ended. A
// thread that the system refuses (a process limit, an address-space limit)
// ends the count, so that a parallel region given this many threads never
// needs one that cannot be had.
int startable_threads(int wanted);

// For the life of the object a write beyond the process's file-size limit
// fails with an error (which the unit table reports, naming the file)
// instead of ending the process with the signal SIGXFSZ; the host's own
// handling of the signal is restored afterwards.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored();
  ~FileSizeSignalIgnored();
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  struct sigaction saved_ {};
  bool changed_ = false;
};

}  // namespace korva
