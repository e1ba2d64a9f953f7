// The curve export file at the end of a run: the run header, then for every
// pile its section, p-y, axial and (in three dimensions) torsional blocks.
#include <string>

#include "analysis/analysis.h"
#include "common/exportfile.h"
#include "common/fileunits.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "loadtransfer/loadtransfer.h"
#include "soil/pycurves.h"

namespace korva {

namespace {

// One block of pile k, with a status of its own: a block that fails does not
// cut short the blocks after it, and the first failure is the run's. The
// block's status is returned.
int32_t block(void (*routine)(int32_t, int32_t&), int32_t k, int32_t& status) {
  int32_t block_status = 0;
  routine(k, block_status);
  if (status == 0) status = block_status;
  return block_status;
}

}  // namespace

void write_curve_export(int32_t& status) {
  RUNCTL_T& R = RUNCTL;
  EXPFIL.IOERR = 0;
  export_integers(R.NPILE, R.IANTYP, R.IUNITS);
  PYWHL.IPYSTO = 1;
  if (R.NPILE <= 0) {
    R.IPYPRT = 0;
  } else {
    R.IPYPRT = 1;
    // The curves are generated on this thread, pile after pile (the whole
    // curves pass through the shared curve store), so the blocks follow
    // the pile order.
    // A curve beyond the range of numbers ends the export there: the run
    // is refused, and nothing of it is written.
    for (int32_t k = 1; k <= R.NPILE && EXPFIL.IOERR == 0; ++k) {
      block(SECTPLT, k, status);
      if (block(PYPLOT, k, status) == status::BAD_VALUE) break;
      if (block(TZPLOT, k, status) == status::BAD_VALUE) break;
      if (R.IANTYP == 3 && block(TQPLOT, k, status) == status::BAD_VALUE) break;
    }
  }
  const int rc = flush_unit(unit::EXPORT);
  if (EXPFIL.IOERR == 0) EXPFIL.IOERR = rc;
  // The end of the run names the file and the reason, as it does for every
  // file of the run whose writes failed.
  if (EXPFIL.IOERR != 0) status = status::FILE_WRITE;
}

}  // namespace korva
