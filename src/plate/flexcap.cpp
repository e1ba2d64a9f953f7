// The flexible-cap dispatch: the case's plate model is written, and in the
// solving modes solved, in place of the rigid-cap solution.
#include <filesystem>
#include <string>
#include <system_error>

#include "common/envtables.h"
#include "common/filenames.h"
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
const Format FMT_MODEL("(/,5X,'PLATE MODEL ',A,1X,A)");
const Format FMT_WHERE(
    "(5X,'PLATE RESULTS IN ',A,' (REPORT), ',A,' (STEP BLOCKS) AND ',A,' (STEPS)',/,5X,"
    "'FORCES OF THE PILES ON THE CAP IN ',A,' (LINES FFF, STRUCTURE AXES)')");

// The case's plate model is solved as it stands when it is newer than the
// input data file: written by a write-only run, or edited after the input
// last changed. Otherwise (no model, an older one, or times that cannot be
// read) the model is written from the input, so that a model that no
// longer matches the input is never solved.
bool model_is_newer(const std::string& model) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(model, ec) || ec) return false;
  const auto written = fs::last_write_time(model, ec);
  if (ec) return false;
  const auto input = fs::last_write_time(FILNAM.NAME[namesdat::INPUT], ec);
  if (ec) return false;
  return written > input;
}

}  // namespace

void FLEXCAP(const CapVector& P, int32_t& status) {
  if (RUNCTL.IFLXCP == 2) {
    SLABWR(P, status);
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
  const bool edited = model_is_newer(f.model);
  if (edited) {
    SLABNM(status);
  } else {
    SLABWR(P, status);
  }
  if (status != 0) return;
  const char* how = edited ? "READ FROM" : "WRITTEN TO";
  for (int u : {unit::RUNTIME, unit::RESULTS, unit::SUMMARY}) write_formatted(u, FMT_MODEL, how, f.model);
  flush_unit(unit::RUNTIME);
  for (int u : {unit::RESULTS, unit::SUMMARY})
    write_formatted(u, FMT_WHERE, f.report, f.results, f.log, PLATE_TRACE);
  double fraction = 0.0;
  PLSOLV(fraction, status);
  if (status == 0) flexible_cap_outcome(fraction);
}

}  // namespace korva
