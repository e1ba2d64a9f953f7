/*
 * Defines the one shared instance of each input table and renews them together between runs; a
 * table added to the header needs both a definition and a renew line here.
 */
#include "common/inputtables.h"

namespace korva {

LCASE_T LCASE;
CASEBC_T CASEBC;
LCOMB_T LCOMB;
ENVCTL_T ENVCTL;
INPCNT_T INPCNT;
PILPRP_T PILPRP;
XSECIN_T XSECIN;
LAYIN_T LAYIN;
PYREQ_T PYREQ;
PYUSR_T PYUSR;
USRAXL_T USRAXL;
USRTOR_T USRTOR;
MPHI_T MPHI;
CRVSETS_T CRVSETS;
DEPRF_T DEPRF;
SMOVPRF_T SMOVPRF;
CRVSTO_T CRVSTO;

void reset_input_tables() {
  renew(LCASE);
  renew(CASEBC);
  renew(LCOMB);
  renew(ENVCTL);
  // Only the counts are renewed here; the LDSETS and PILROW rows they count are not touched by
  // this function.
  renew(INPCNT);
  renew(PILPRP);
  renew(XSECIN);
  renew(LAYIN);
  renew(PYREQ);
  renew(PYUSR);
  renew(USRAXL);
  renew(USRTOR);
  renew(MPHI);
  renew(CRVSETS);
  renew(DEPRF);
  renew(SMOVPRF);
  renew(CRVSTO);
}

}  // namespace korva
