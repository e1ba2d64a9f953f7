// Pieces of the estimation reports that several of its tables share.
#pragma once

#include <cstdint>

namespace korva {

// The column line "  DOF" with the numbers 1 to n (n at most 6).
void dof_columns(int u, int32_t n);
// The rows of the units of stiffness under that column line: three terms
// (two dimensions) or six.
void stiffness_unit_rows(int u, bool three_terms);

}  // namespace korva
