// The flexible-cap dispatch: the case's plate model is written, and in the
// solving modes solved, in place of the rigid-cap solution.
#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/listdirected.h"
#include "common/runctl.h"
#include "common/unitnumbers.h"
#include "plate/plate.h"
#include "plate/platemodel.h"
#include "solver/solver.h"

namespace korva {

namespace {

const Format FMT_COMPUTATION("(/,/,/,17X,'*****',5X,'COMPUTATION RESULTS',5X,'*****',/)");
const Format FMT_TABLE_I("(/,/,/,5X,'* TABLE I *   COMPUTATION ON INDIVIDUAL PILE')");

}  // namespace

void FLEXCAP(const double P[6], int32_t& status) {
  if (RUNCTL.IFLXCP == 2) {
    SLABWR(P, status);
    if (status == 0) flexible_cap_outcome(1.0);
    return;
  }
  write_list(unit::PLOT, ListRecord() << CURCTL.IMODE);
  write_list(unit::PLOT, ListRecord() << RUNCTL.NPILE << int32_t(1) << RUNCTL.IUNITS);
  for (int u : {unit::RESULTS, unit::SUMMARY}) {
    write_formatted(u, FMT_COMPUTATION);
    write_formatted(u, FMT_TABLE_I);
  }
  SLABWR(P, status);
  if (status != 0) return;
  double fraction = 0.0;
  PLSOLV(fraction, status);
  if (status == 0) flexible_cap_outcome(fraction);
}

}  // namespace korva
