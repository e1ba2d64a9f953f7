// What the engine asks of the operating system besides files: splitting a
// path, the date and time of day, and the wall clock.
#pragma once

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

}  // namespace korva
