// Routines of the run driver that other folders call.
#pragma once

#include <cstdint>

namespace korva {

// ---- creation and release of the run-wide tables (tables.cpp) ----

// Creates every run-wide table (common/runtables.h), each one zero: the
// result and input-set tables (ALLOCRES), then the model tables (ALLOCMOD),
// then the node-layer and curve tables (ALLOCCRV). Each creation stores its
// status in `status`; the first non-zero status stops the creation, every
// table created so far is released again, and `status` keeps the positive
// allocation status.
void ALLOCALL(int32_t& status);

// Releases every run-wide table: those of ALLOCCRV, then ALLOCMOD, then
// ALLOCRES. Each release stores its status in `status` and the first
// non-zero one stops the release, so `status` is 0 after a complete release
// whatever it held before.
void FREEALL(int32_t& status);

}  // namespace korva
