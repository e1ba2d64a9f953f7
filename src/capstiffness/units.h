// Pieces of the estimation reports that several of its tables share.
#pragma once

#include <cstdint>

namespace korva {

// The column line "  DOF" with the numbers 1 to n (n at most 6).
void dof_columns(int u, int32_t n);
// The rows of the units of stiffness under that column line: three terms
// (two dimensions) or six.
void stiffness_unit_rows(int u, bool three_terms);

// A stiffness matrix at the cap origin (6 x 6 by columns, the leading n x n
// block) on the second report file, unconverted: the line of its diagonal
// terms, then one line per row.
void report2_matrix(const double* K, int32_t n);

}  // namespace korva
