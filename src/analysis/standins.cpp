// The table of features that an input can ask for and that this version
// does not build: a case that asks for one of them is refused. Every
// feature is built now; the table stays for the next one.
#include <array>
#include <string>

#include "analysis/analysis.h"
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
const std::array<NotBuilt, 0> NOT_BUILT{};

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

}  // namespace korva
