#include "echo/echo.h"

namespace korva {

// The input echo, its blocks in their order. Only some of the blocks are
// built so far; the others come later.
void ECHOIN(int32_t& status) {
  echo_general_options(status);
  if (status == 0) echo_load_cases(status);
  if (status == 0) echo_combinations_and_sets(status);
  if (status == 0) build_pile_table(status);
  if (status == 0) build_section_table(status);
  if (status == 0) echo_cross_sections(status);
  if (status == 0) build_soil_profile(status);
  if (status == 0) echo_curve_tables(status);
  if (status == 0) build_moment_curvature_tables(status);
  if (status == 0) echo_group_factors(status);
}

}  // namespace korva
