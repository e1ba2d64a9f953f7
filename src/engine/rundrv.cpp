// The run driver: the phases of one run in their fixed order, with one run
// status cell threaded through all of them.
#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "analysis/analysis.h"
#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/listdirected.h"
#include "common/mphsec.h"
#include "common/numeric.h"
#include "common/platform.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/soilprf.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"
#include "engine/engine.h"
#include "input/input.h"
#include "input/reader.h"
#include "plate/plate.h"
#include "soil/soil.h"
#include "solver/capelements.h"
#include "solver/group.h"

namespace korva {

namespace {

// Before the parallel work: how many threads the run can start, so that a
// parallel region never asks the OpenMP run time for a thread that the
// system refuses (which would end the process). With fewer than the loops
// could use, the run goes on with those and says so on the runtime file.
void limit_threads_to_startable() {
  const int32_t wanted = std::max(1, std::min(processor_count(), RUNCTL.NPILE + 1));
  RUNTIM.NTHAVL = startable_threads(wanted);
  if (RUNTIM.NTHAVL >= wanted) return;
  write_list(unit::RUNTIME, ListRecord() << "**** WARNING ****");
  write_list(unit::RUNTIME, ListRecord() << "ONLY " + std::to_string(RUNTIM.NTHAVL) + " OF " +
                                                std::to_string(wanted) +
                                                " THREADS CAN BE STARTED: THE ANALYSIS RUNS ON " +
                                                std::to_string(RUNTIM.NTHAVL));
  flush_unit(unit::RUNTIME);
}

// The phases between the opening of the files and the end of the run; each
// runs only while the status is 0.
void run_phases(int32_t& status) {
  OPENFILES(status);
  if (status == 0) {
    READIN(status);
    // The plate files that the input solves are now known: no Names.dat
    // name may be one of them.
    if (status == 0) CHECKPLATENAMES(plate_files_of_run(), status);
    // A flexible-cap run, even one refused at its input, leaves no plate
    // results of an earlier run (a stop requested at its start never gets
    // here: it keeps every file it did not write).
    empty_plate_results();
  }

  RUNTIM.NPROC = max_thread_count();
  RUNTIM.NTHUSD = 1;
  RUNTIM.NTHRUN = 1;

  if (status == 0) UNITCV(status);
  if (status == 0) ECHOIN(status);
  if (status == 0) limit_threads_to_startable();
  if (status == 0) {
    // The p-y curves are printed after the analysis: while the cases run the
    // printing mode is off, and the analysis loop restores it at its end.
    const int32_t ipyprt = RUNCTL.IPYPRT;
    RUNCTL.IPYPRT = 0;
    RUNCTL.IPRINT = 0;
    ANALYS(ipyprt, status);
  }
}

// An exception that reached the driver (memory exhausted, say) ends the run
// with status 54 and names what happened.
void internal_error(int32_t& status, const std::string& what) {
  status = status::INTERNAL;
  add_error_detail(what);
}

}  // namespace

void RUNDRV(int32_t& status) {
  status = 0;
  // A file-size limit makes a write fail, which ends the run with status 52
  // and the file's name, instead of ending the host.
  const FileSizeSignalIgnored no_size_signal;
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
  // run opens its files; the write failures and the fields too narrow of an
  // earlier run are forgotten.
  close_all_units();
  clear_write_failures();
  clear_field_overflows();

  const double start = wall_clock();
  RUNTIM.TELAPS = start;
  RUNTIM.TACCUM = 0.0;
  RUNTIM.TPARAL = 0.0;
  RUNTIM.TSERIAL = 0.0;
  RUNTIM.TPRINT = 0.0;

  ALLOCALL(status);
  if (status > 0) return;  // no file is touched; the tables are already released

  // The library never ends its host: an exception of a phase ends the run
  // through its normal end-of-run report.
  try {
    run_phases(status);
  } catch (const std::bad_alloc&) {
    internal_error(status, "THE MEMORY OF THE PROCESS IS EXHAUSTED");
  } catch (const std::exception& e) {
    internal_error(status, std::string("EXCEPTION: ") + e.what());
  } catch (...) {
    internal_error(status, "AN UNKNOWN EXCEPTION");
  }

  discard_unwritten_plate_names();
  RUNTIM.TELAPS = wall_clock() - start;
  ENDRUN(status);

  // The release has its own status: the entry reports the outcome of the
  // analysis, not the success of the release.
  int32_t release = 0;
  FREEALL(release);
  renew(MPHSEC);  // the moment-curvature point tables that the echo created
}

}  // namespace korva
