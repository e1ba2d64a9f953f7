#include "analysis/analysis.h"
#include "common/runctl.h"

namespace korva {

// Placeholder of the analysis loop: no case is analysed yet.
void ANALYS(int32_t ipyprt, int32_t& /*status*/) { RUNCTL.IPYPRT = ipyprt; }

}  // namespace korva
