// Stand-ins of routines that the analysis loop calls and that are built
// later. Each does nothing: the loop around them is complete, and a run
// writes everything else a case produces.
#include "analysis/analysis.h"

namespace korva {

void points_before_last_standin(int32_t& /*status*/) {}

}  // namespace korva
