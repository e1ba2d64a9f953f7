// Run-wide cells of the embedded cap's equivalent lateral load.
#include "solver/capelements.h"

namespace korva {

CAPPAV_T CAPPAV;

PELWRK_T PELWRK;

void reset_cap_passive_cells() {
  CAPPAV = CAPPAV_T{};
  renew(PELWRK);
}

}  // namespace korva
