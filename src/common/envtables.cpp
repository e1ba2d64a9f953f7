#include "common/envtables.h"

namespace korva {

ENVRES_T ENVRES;
CASCTL_T CASCTL;

void reset_envelope_tables() {
  renew(ENVRES);
  renew(CASCTL);
}

}  // namespace korva
