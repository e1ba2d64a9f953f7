#include "common/runctl.h"

#include "common/capdata.h"
#include "common/constants.h"
#include "common/filenames.h"

namespace korva {

FILNAM_T FILNAM;
RUNTIM_T RUNTIM;
RUNCTL_T RUNCTL;
MODCOM_T MODCOM;
CAPPAS_T CAPPAS;
CAPELM_T CAPELM;
CAPDAT_T CAPDAT;

void add_error_detail(const std::string& line) {
  RUNCTL.ERRDET += line;
  RUNCTL.ERRDET += '\n';
}

void reset_run_control() {
  FILNAM = FILNAM_T{};
  RUNTIM = RUNTIM_T{};
  RUNCTL = RUNCTL_T{};
  MODCOM = MODCOM_T{};
  CAPPAS = CAPPAS_T{};
  CAPELM = CAPELM_T{};
  CAPDAT = CAPDAT_T{};
}

}  // namespace korva
