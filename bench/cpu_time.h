// Processor time of the whole benchmark process, for the counters that the
// benchmarks report beside the wall time: on a shared machine the processor
// time per evaluation holds still when the wall time does not.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace korva::bench {

// Processor time of the whole process (every thread), user and system, in seconds.
inline double process_cpu() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1.0e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// The process's processor time per evaluation (`cpu_ms`, all threads), per
// item of an evaluation (`cpu_us_per_item`, when items > 0), and the cores it
// had on average (`cores`, processor over wall time): on a busy machine a
// thread count above the free cores shows as fewer cores than threads.
inline void cpu_counters(benchmark::State& state, double cpu0, int items = 0) {
  const double cpu = process_cpu() - cpu0;
  const double per_evaluation = cpu / double(state.iterations());
  state.counters["cpu_ms"] = 1.0e3 * per_evaluation;
  if (items > 0) state.counters["cpu_us_per_item"] = 1.0e6 * per_evaluation / double(items);
  state.counters["cores"] = benchmark::Counter(cpu, benchmark::Counter::kIsRate);
}

}  // namespace korva::bench
