// The table family of the group reduction factors: the p-multipliers kept
// between calls of PMULTY and PMULTZ (soil.h), created clean at the start of
// every run (reset_group_factor_cache, from the run driver).
#pragma once

#include <cstdint>
#include <vector>

#include "soil/soil.h"

namespace korva {

// The kept p-multipliers with the layout they came from: every value that
// the pair loop reads (the counts and options, and per row its pile count,
// plan position, row spacing, property set and head diameter), compared bit
// for bit at every call.
struct GRPFCC_T {
  std::vector<uint64_t> layout;
  std::vector<uint64_t> scratch;  // the layout of the current call
  // [axis: 0 Y, 1 Z][sense: 0 negative, 1 zero, 2 positive]
  bool valid[2][3] = {};
  std::vector<double> rows[2][3];
  // What the last combination of the factors followed (report headings).
  FactorBasis basis = FactorBasis::displacement;
};
extern GRPFCC_T GRPFCC;

}  // namespace korva
