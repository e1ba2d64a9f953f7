// Stand-in for the flexible-cap model until the plate solution is built: it
// writes nothing and returns, so a case with the flexible-cap option ends
// without load steps, reports or status line.
#include "plate/plate.h"

namespace korva {

void FLEXCAP(const double[6]) {}

}  // namespace korva
