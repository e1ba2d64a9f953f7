/*
 * Holds the single instances of the run-wide cells and gathers error and warning text in RUNCTL,
 * which reset_run_control discards by assigning fresh defaults.
 */
#include "common/runctl.h"

#include "common/capdata.h"
#include "common/constants.h"
#include "common/filenames.h"
#include "common/fileunits.h"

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

void add_input_warning(const std::string& text) {
  // The count rises even when the text is dropped: a 21st warning makes NINWRN 21 while INWARN
  // stays at 20, leaving one to report as unlisted.
  if (++RUNCTL.NINWRN <= RUNCTL_T::MXINWR) RUNCTL.INWARN.push_back(text);
}

void add_open_failure(int record, int error) {
  add_error_detail("FILE OF Names.dat RECORD " + std::to_string(record) + " CANNOT BE OPENED: '" +
                   FILNAM.NAME[record] + "' (" + unit_error_text(error) + ")");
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
