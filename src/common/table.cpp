/*
 * Maps zeroed memory for the run-wide tables, reports failure as a positive status, and keeps one
 * shared countdown through which a test forces a failure.
 */
#include "common/table.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace korva {

namespace {
int creation_failure_countdown = 0;
}

void set_table_creation_failure(int nth) { creation_failure_countdown = nth; }

namespace table_detail {

void* reserve(std::size_t bytes, int32_t& status) {
  // With the countdown at 2, the first call maps and the second fails; at 0 it stays off.
  if (creation_failure_countdown > 0 && --creation_failure_countdown == 0) {
    status = ENOMEM;
    return nullptr;
  }
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                 -1, 0);
  if (p == MAP_FAILED) {
    // A zero status would read as success.
    status = errno > 0 ? errno : ENOMEM;
    return nullptr;
  }
  status = 0;
  return p;
}

void unreserve(void* p, std::size_t bytes) { munmap(p, bytes); }

void out_of_bounds(const char* what, long index, long extent) {
  std::fprintf(stderr, "table access out of bounds: %s %ld outside 1..%ld\n", what, index, extent);
  std::abort();
}

}  // namespace table_detail
}  // namespace korva
