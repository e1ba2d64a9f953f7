// Stand-ins of routines that the analysis loop calls and that are built
// later. Each does nothing (the 2D solver only marks a loaded-state point
// of the stiffness estimation as failed): the loop around them is complete,
// and a run writes everything else a case produces. A case that asks for
// one of them is refused through the table of features not built yet.
#include <string>

#include "analysis/analysis.h"
#include "common/anctl.h"
#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/unitnumbers.h"

namespace korva {

namespace {

const Format FMT_NOT_BUILT("(/,5X,'* ',A,' IS NOT AVAILABLE IN THIS VERSION *')");

struct NotBuilt {
  const char* feature;
  bool (*asked)();
};

// The features that an input can ask for and that this version does not
// build yet, looked for before every load case and combination: their name
// and whether the run asks for them. A feature leaves the table when it is
// built.
const NotBuilt NOT_BUILT[] = {
    {"TWO-DIMENSIONAL ANALYSIS",
     [] { return RUNCTL.IANTYP == 2 && group_solvers.solve2d == solve2d_standin; }},
};

}  // namespace

bool refuse_not_built(NotBuiltAt at, int32_t& status) {
  bool refused = false;
  for (const NotBuilt& row : NOT_BUILT) {
    if (!row.asked()) continue;
    write_formatted(unit::RESULTS, FMT_NOT_BUILT, row.feature);
    write_formatted(unit::RUNTIME, FMT_NOT_BUILT, row.feature);
    flush_unit(unit::RUNTIME);
    const std::string where = at == NotBuiltAt::load_case
                                  ? "LOAD CASE " + std::to_string(CURCTL.ICASE) + ": "
                                  : "LOAD COMBINATION " + std::to_string(CURCTL.ICOMB) + ": ";
    add_error_detail(where + row.feature + " IS NOT AVAILABLE IN THIS VERSION");
    status = status::NOT_AVAILABLE;
    refused = true;
  }
  return refused;
}

void solve2d_standin(int32_t /*KIND*/, int32_t& /*PYFLG*/, int32_t& /*STATUS*/,
                     double* /*load_out*/, double* /*disp_out*/, double* /*FLOAD*/,
                     double* /*BCFRC*/, double* /*BCDISP*/, double* /*BCLOC*/,
                     int32_t* /*BCIFLG*/) {
  // Nothing is solved: a loaded-state point of the cap stiffness estimation
  // is marked failed, so that no stiffness is read back for it.
  if (TGTHIST.ITGSW == 1) TGTHIST.ITGST = -1;
}

void envewr2d_standin(int32_t /*KIND*/, int32_t /*MM*/) {}

}  // namespace korva
