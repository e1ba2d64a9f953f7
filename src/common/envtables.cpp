#include "common/envtables.h"

namespace korva {

ENVRES_T ENVRES;
CURCTL_T CURCTL;

void reset_envelope_tables() {
  renew(ENVRES);
  renew(CURCTL);
}

}  // namespace korva
