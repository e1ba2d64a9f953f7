#include "common/inputtables.h"

namespace korva {

LCASE_T LCASE;
CASEBC_T CASEBC;
LCOMB_T LCOMB;
ENVCTL_T ENVCTL;

void reset_input_tables() {
  renew(LCASE);
  renew(CASEBC);
  renew(LCOMB);
  renew(ENVCTL);
}

}  // namespace korva
