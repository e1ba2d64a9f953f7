#include "echo/echo.h"

#include "common/fileunits.h"
#include "common/unitnumbers.h"

namespace korva {

// The input echo, its blocks in their order. Only some of the blocks are
// built so far; the others come later.
void ECHOIN(int32_t& status) {
  // The echo prints the input values as the run accepted them: a value too
  // wide for its field there is warned of, not lost from a result. The
  // tables that the echo computes are marked where they are printed.
  const InputEchoScope input(unit::ECHO);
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
