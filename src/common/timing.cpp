// The timing lines of the runtime file: the execution time and the threads
// used, at the end of the run and after every load case or combination.
#include "common/timing.h"

#include <cstdint>

#include "common/fileunits.h"
#include "common/format.h"
#include "common/runctl.h"
#include "common/unitnumbers.h"

namespace korva {

namespace {

const Format FMT_MS("(A24,I5,A3)");
const Format FMT_SEC("(A24,I5,A4,I5,A3)");
const Format FMT_MIN("(A24,I5,A4,I5,A4,I5,A3)");
const Format FMT_HR("(A24,I8,A3,I5,A4,I5,A4,I5,A3)");
const Format FMT_THREADS("(A24,I3,A1,I2)");
const Format FMT_SPLIT("(A24,F10.3,A4)");

const char* const EXEC_TIME = "     Execution Time    :";

// The execution-time line of t seconds.
void execution_time_line(double t) {
  const int64_t s = int64_t(t);
  const int64_t ms = int64_t((t - double(s)) * 1000.0);
  const int64_t m = s / 60;
  const int64_t h = m / 60;
  if (t < 1.0) {
    write_formatted(unit::RUNTIME, FMT_MS, EXEC_TIME, int64_t(t * 1000.0), " ms");
  } else if (t < 60.0) {
    write_formatted(unit::RUNTIME, FMT_SEC, EXEC_TIME, s, "sec", ms, " ms");
  } else if (t < 3600.0) {
    write_formatted(unit::RUNTIME, FMT_MIN, EXEC_TIME, m, " min", s % 60, " sec", ms, " ms");
  } else {
    write_formatted(unit::RUNTIME, FMT_HR, EXEC_TIME, h, " hr", m % 60, " min", s % 60, " sec", ms,
                    " ms");
  }
}

void thread_line(int32_t threads) {
  write_formatted(unit::RUNTIME, FMT_THREADS, "     Number Processors :", threads, "/",
                  RUNTIM.NPROC);
}

}  // namespace

void EXTIME() {
  execution_time_line(RUNTIM.TELAPS);
  thread_line(RUNTIM.NTHRUN);
}

void TIMREP(int32_t /*kind*/) {
  execution_time_line(RUNTIM.TCASE);
  thread_line(RUNTIM.NTHUSD);
  RUNTIM.TSERIAL = RUNTIM.TCASE - RUNTIM.TPARAL - RUNTIM.TPRINT;
  write_formatted(unit::RUNTIME, FMT_SPLIT, "     Serial processing :", RUNTIM.TSERIAL, " sec");
  write_formatted(unit::RUNTIME, FMT_SPLIT, "     Paral. processing :", RUNTIM.TPARAL, " sec");
  write_formatted(unit::RUNTIME, FMT_SPLIT, "     Print. processing :", RUNTIM.TPRINT, " sec");
}

}  // namespace korva
