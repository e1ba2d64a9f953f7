// The flexible-cap dispatch: the case's plate model is written, and in the
// solving modes solved, in place of the rigid-cap solution.
#include <sys/stat.h>

#include <span>
#include <string>
#include <vector>

#include "common/constants.h"
#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/listdirected.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "input/loads.h"
#include "plate/plate.h"
#include "plate/platemodel.h"
#include "report/report.h"
#include "soil/soil.h"
#include "solver/solver.h"

namespace korva {

namespace {

const Format FMT_COMPUTATION("(/,/,/,17X,'*****',5X,'COMPUTATION RESULTS',5X,'*****',/)");
const Format FMT_TABLE_I("(/,/,/,5X,'* TABLE I *   COMPUTATION ON INDIVIDUAL PILE')");
const Format FMT_MODEL("(/,5X,'PLATE MODEL ',A,1X,A,A)");
const Format FMT_WHERE("(5X,'PLATE RESULTS IN ',A,' (REPORT), ',A,' (STEP BLOCKS) AND ',A,' (STEPS)')");
const Format FMT_FORCES("(5X,'FORCES OF THE PILES ON THE CAP IN ',A,' (LINES FFF, STRUCTURE AXES)')");
const Format FMT_NO_FORCES("(5X,'NO PLATE STEP CONVERGED: ',A,' HOLDS NO FORCES OF THE PILES OF THIS CASE')");
const Format FMT_STOPPED_BEFORE(
    "(5X,'PLATE STOPPED BY THE USER BEFORE ITS FIRST STEP CONVERGED: ',A,' HOLDS NO FORCES OF THE PILES OF THIS "
    "CASE')");
const Format FMT_STOPPED_AFTER(
    "(5X,'PLATE STOPPED BY THE USER AFTER ',I0,' CONVERGED STEP',A,', THE LAST AT ',F6.2,"
    "' % OF THE TOTAL LOAD: THEIR BLOCKS STAND IN ',A,' AND ',A,/,"
    "5X,'THE STOP CAME BEFORE THE PILES WERE EVALUATED AT THE LAST STEP: ',A,' HOLDS NO FORCES OF THE PILES OF "
    "THIS CASE')");
const Format FMT_UNCLOSED(
    "(5X,'PILES NOT CLOSED AT THE FINAL PLATE DISPLACEMENT (THEIR LATERAL ANALYSIS FAILED THERE):',/,"
    "(5X,15I6))");
const Format FMT_NO_SOLUTION("(5X,'THEIR FORCES IN ',A,' ARE NO SOLUTION: THE CASE IS NOT SOLVED')");
const Format FMT_MODEL_KEPT("(/,5X,'PLATE MODEL ',A,' LEFT AS IT STOOD: IT HOLDS THE MODEL OF THIS INPUT')");

// What tells whether the run wrote a file: the file under the name, its
// size and the time of its last change; none where no file stands.
struct FileMark {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec changed{};
};

FileMark file_mark(const std::string& name) {
  struct stat st{};
  FileMark m;
  if (::stat(name.c_str(), &st) != 0) return m;
  m = {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
  return m;
}

bool same_mark(const FileMark& a, const FileMark& b) {
  return a.exists && b.exists && a.dev == b.dev && a.ino == b.ino && a.size == b.size &&
         a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec;
}

}  // namespace

void FLEXCAP(const CapVector& P, int32_t& status) {
  if (RUNCTL.IFLXCP == 2) {
    plate_model_origin(P, false, status);
    if (status == 0) SLABWR(P, status);
    if (status == 0) flexible_cap_written();
    return;
  }
  write_list(unit::PLOT, ListRecord() << CURCTL.IMODE);
  write_list(unit::PLOT, ListRecord() << RUNCTL.NPILE << int32_t(1) << RUNCTL.IUNITS);
  for (int u : {unit::RESULTS, unit::SUMMARY}) {
    write_formatted(u, FMT_COMPUTATION);
    write_formatted(u, FMT_TABLE_I);
  }
  const PlateFiles f = plate_file_names();
  const PlateModelOrigin origin = plate_model_origin(P, true, status);
  if (status != 0) return;
  // A model that already holds the bytes of this input is left as it
  // stands: the runtime file says it was written only where it was.
  const FileMark before = file_mark(f.model);
  if (origin == PlateModelOrigin::input) {
    SLABWR(P, status);
  } else {
    SLABNM(status);
  }
  if (status != 0) return;
  const char* how = origin == PlateModelOrigin::input ? "WRITTEN TO" : "READ FROM";
  const std::string whose = origin == PlateModelOrigin::edited    ? ", AS EDITED AFTER THIS INPUT WROTE IT"
                            : origin == PlateModelOrigin::foreign ? ", NOT WRITTEN BY THIS INPUT"
                                                                  : "";
  for (int u : {unit::RESULTS, unit::SUMMARY}) write_formatted(u, FMT_MODEL, how, f.model, whose);
  if (origin == PlateModelOrigin::input && same_mark(before, file_mark(f.model))) {
    write_formatted(unit::RUNTIME, FMT_MODEL_KEPT, f.model);
  } else {
    write_formatted(unit::RUNTIME, FMT_MODEL, how, f.model, whose);
  }
  flush_unit(unit::RUNTIME);
  for (int u : {unit::RESULTS, unit::SUMMARY}) write_formatted(u, FMT_WHERE, f.report, f.results, f.log);
  // The group reduction factors of the case's own load (the plate has no
  // single cap displacement to follow), never those another case left.
  if (RUNCTL.IGRPRF > 0) {
    REDFDIR(CapVector{}, P, 1, 0);
    write_reduction_factors();
  }
  // The piles take the case's soil-movement profile of TABLE J2 at its
  // full value, times the case's scale factor, as they take its other
  // movements and distributed loads: the plate steps its own loads only.
  step_table_j2(1.0);
  double fraction = 0.0;
  int32_t steps = 0;
  std::vector<int32_t> unclosed;
  PlateEnd end;
  PLSOLV(fraction, steps, unclosed, status, origin == PlateModelOrigin::input, &end);
  // The piles are evaluated, on the trace, at the last converged step only,
  // once the stepping ran to its end: a stop leaves the steps that
  // converged before it, without the piles' forces.
  const bool forces = status == 0 && fraction > 0.0;
  for (int u : {unit::RESULTS, unit::SUMMARY}) {
    if (status == status::STOPPED && steps > 0) {
      write_formatted(u, FMT_STOPPED_AFTER, steps, steps == 1 ? "" : "S", 100.0 * fraction, f.results, f.report,
                      PLATE_TRACE);
    } else if (status == status::STOPPED) {
      write_formatted(u, FMT_STOPPED_BEFORE, PLATE_TRACE);
    } else {
      write_formatted(u, forces ? FMT_FORCES : FMT_NO_FORCES, PLATE_TRACE);
    }
  }
  if (status == status::STOPPED) stopped_status_line(steps > 0 ? fraction : 0.0);
  // A pile that did not close where the plate stopped gives a force that
  // balances nothing: the case has no solution to report, whatever the
  // plate's own convergence said.
  if (status == 0 && !unclosed.empty()) {
    for (int u : {unit::RUNTIME, unit::RESULTS, unit::SUMMARY}) {
      write_formatted(u, FMT_UNCLOSED, std::span<const int32_t>(unclosed));
      write_formatted(u, FMT_NO_SOLUTION, PLATE_TRACE);
    }
    flush_unit(unit::RUNTIME);
  }
  if (status != 0) return;
  const double reached = unclosed.empty() ? fraction : 0.0;
  // A completed case whose piles stand beyond the end of their curves says
  // so and names them, as a case of the rigid cap does.
  if (reached >= 1.0 - MODCOM.EPS14 && !end.beyond.empty()) {
    write_beyond_curves_warning(end.beyond);
    write_beyond_curves_status(end.beyond);
  } else {
    flexible_cap_outcome(reached, end.gave_out && unclosed.empty());
  }
}

}  // namespace korva
