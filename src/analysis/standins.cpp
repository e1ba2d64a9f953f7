// Stand-ins of routines that the analysis loop calls and that are built
// later. Each does nothing: the loop around them is complete, and a run
// writes everything else a case produces. A case that asks for one of them
// is refused through the table of features not built yet.
#include <string>

#include "analysis/analysis.h"
#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/unitnumbers.h"

namespace korva {

namespace {

const Format FMT_NOT_BUILT("(/,5X,'* ',A,' IS NOT AVAILABLE IN THIS VERSION *')");

// A loaded-state case whose target block asks for a target cap deflection.
bool asks_target() {
  const int32_t c = CURCTL.ICASE;
  const int32_t n = CURCTL.NPTVAL;
  if (CURCTL.IMODE < 11 || n <= 12 || n > MXPTV) return false;
  return int32_t(LCASE.LCPTV(c, n - 12 + 1)) == 1;
}

struct NotBuilt {
  NotBuiltAt at;
  const char* feature;
  bool (*asked)();
};

// The features that an input can ask for and that this version does not
// build yet: where the analysis loop looks for them, their name, and whether
// the current case, combination or run asks for them. A feature leaves the
// table when it is built.
const NotBuilt NOT_BUILT[] = {
    {NotBuiltAt::every_analysis, "TWO-DIMENSIONAL ANALYSIS",
     [] { return RUNCTL.IANTYP == 2 && group_solvers.solve2d == solve2d_standin; }},
    {NotBuiltAt::load_case, "CAP STIFFNESS ESTIMATION",
     [] { return CURCTL.IMODE >= 1 && !asks_target(); }},
    {NotBuiltAt::load_case, "TARGET CAP DEFLECTION", asks_target},
    {NotBuiltAt::load_case, "PUSHOVER ANALYSIS", [] { return CURCTL.IPUSH > 0; }},
};

}  // namespace

bool refuse_not_built(NotBuiltAt at, int32_t& status) {
  bool refused = false;
  for (const NotBuilt& row : NOT_BUILT) {
    const bool here = row.at == at || row.at == NotBuiltAt::every_analysis;
    if (!here || !row.asked()) continue;
    write_formatted(unit::RESULTS, FMT_NOT_BUILT, row.feature);
    write_formatted(unit::RUNTIME, FMT_NOT_BUILT, row.feature);
    flush_unit(unit::RUNTIME);
    std::string where;
    if (at == NotBuiltAt::load_case) where = "LOAD CASE " + std::to_string(CURCTL.ICASE) + ": ";
    if (at == NotBuiltAt::combination) where = "LOAD COMBINATION " + std::to_string(CURCTL.ICOMB) + ": ";
    add_error_detail(where + row.feature + " IS NOT AVAILABLE IN THIS VERSION");
    status = status::NOT_AVAILABLE;
    refused = true;
  }
  return refused;
}

void solve2d_standin(int32_t /*KIND*/, int32_t& /*PYFLG*/, int32_t& /*STATUS*/, double* /*UCAP*/,
                     double* /*FCAP*/, double* /*FLOAD*/, double* /*BCFRC*/, double* /*BCDISP*/,
                     double* /*BCLOC*/, int32_t* /*BCIFLG*/) {}

void points_before_last_standin(int32_t& /*status*/) {}

void envewr2d_standin(int32_t /*KIND*/, int32_t /*MM*/) {}

}  // namespace korva
