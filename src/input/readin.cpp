// The input data file reader: the presets, the titles, and the sections in
// their file order.
#include "common/banner.h"
#include "common/constants.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/unitnumbers.h"
#include "input/input.h"
#include "input/reader.h"
#include "input/sections.h"

namespace korva {

namespace {

const Format FMT_TITLE_ECHO("(/,12X,A80,/,/)");
const Format FMT_READING_TITLE("(5X,'READING * TITLE AND VERSION')");

// Values that the reader sets itself before the titles.
void presets() {
  MODCOM.ENDMRK = "END ";
  MODCOM.EPS5 = 1.0e-5;
  MODCOM.EPSDEP = 1.0e-6;
  MODCOM.DEFMIN = 1.0e-14;
  // The p- and y-multipliers of every pile row: the echo later copies the
  // multipliers of the pile arrangement into the rows of its piles.
  for (int ip = 1; ip <= MXPROW; ++ip) {
    PILTAB.PFAC(ip) = 1.0;
    PILTAB.YFAC(ip) = 1.0;
    PILTAB.PFACY(ip) = 1.0;
    PILTAB.YFACY(ip) = 1.0;
    PILTAB.PFACZ(ip) = 1.0;
    PILTAB.YFACZ(ip) = 1.0;
  }
}

}  // namespace

void READIN(int32_t& status) {
  write_report_header();
  presets();

  begin_section(0);
  if (!read_line80(status, "TITLE LINE 1", RUNCTL.TITLES[0])) return;
  if (!read_line80(status, "TITLE LINE 2", RUNCTL.TITLES[1])) return;
  write_formatted(unit::RUNTIME, FMT_TITLE_ECHO, RUNCTL.TITLES[0]);
  write_formatted(unit::RUNTIME, FMT_READING_TITLE);
  flush_unit(unit::RUNTIME);

  read_control_section(status);
  if (status == 0) read_pile_cap_section(status);
  if (status == 0) read_load_cases(status);
  if (status == 0) read_load_combinations(status);
  if (status == 0) read_sections_5_to_22(status);
}

}  // namespace korva
