// The run driver: the phases of one run in their fixed order, with one run
// status cell threaded through all of them.
#include "analysis/analysis.h"
#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/mphsec.h"
#include "common/platform.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/soilprf.h"
#include "echo/echo.h"
#include "engine/engine.h"
#include "input/input.h"
#include "input/reader.h"
#include "soil/soil.h"
#include "solver/capelements.h"
#include "solver/group.h"

namespace korva {

void RUNDRV(int32_t& status) {
  status = 0;
  // Every run starts from clean input and control tables, so that two runs
  // in one process give the same files.
  reset_run_control();
  reset_input_tables();
  reset_envelope_tables();
  renew(SOILPRF);
  reset_group_factor_cache();
  reset_whole_curve_controls();
  renew(READSEC);
  reset_cap_passive_cells();
  reset_group_work();
  // A unit that a host or an earlier run left open is closed before this
  // run opens its files.
  close_all_units();

  const double start = wall_clock();
  RUNTIM.TELAPS = start;
  RUNTIM.TACCUM = 0.0;
  RUNTIM.TPARAL = 0.0;
  RUNTIM.TSERIAL = 0.0;
  RUNTIM.TPRINT = 0.0;

  ALLOCALL(status);
  if (status > 0) return;  // no file is touched; the tables are already released

  OPENFILES(status);
  if (status == 0) READIN(status);

  RUNTIM.NPROC = max_thread_count();
  RUNTIM.NTHUSD = 1;
  RUNTIM.NTHRUN = 1;

  if (status == 0) UNITCV(status);
  if (status == 0) ECHOIN(status);
  if (status == 0) {
    // The p-y curves are printed after the analysis: while the cases run the
    // printing mode is off, and the analysis loop restores it at its end.
    const int32_t ipyprt = RUNCTL.IPYPRT;
    RUNCTL.IPYPRT = 0;
    RUNCTL.IPRINT = 0;
    ANALYS(ipyprt, status);
  }

  RUNTIM.TELAPS = wall_clock() - start;
  ENDRUN(status);

  // The release has its own status: the entry reports the outcome of the
  // analysis, not the success of the release.
  int32_t release = 0;
  FREEALL(release);
  renew(MPHSEC);  // the moment-curvature point tables that the echo created
}

}  // namespace korva
