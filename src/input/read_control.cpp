// Sections 1 and 2 of the input data file: the control record, the
// reduction factors of the group, and the pile cap.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/capdata.h"
#include "common/constants.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "input/input.h"
#include "input/reader.h"
#include "input/sections.h"

namespace korva {

namespace {

// Opens the curve export file, whether or not curves are asked for:
// unformatted when control item 24 is non-zero.
void open_curve_export(int32_t& status) {
  const FileForm form = RUNCTL.IUNF28 != 0 ? FileForm::unformatted : FileForm::formatted;
  const std::string& name = FILNAM.NAME[namesdat::EXPORT];
  int rc = name.empty() ? ENOENT : open_unit(unit::EXPORT, name, form);
  if (rc != 0) {
    status = status::FILE_OPEN;
    add_open_failure(namesdat::EXPORT, rc);
  }
}

// The legacy list of the pile-cap record: read and discarded.
bool skip_legacy_list(int32_t& status) {
  if (!read_rec(status, "LEGACY PILE-CAP LIST, COUNT", RUNCTL.ICAPLS)) return false;
  if (!check_count_not_negative(status, "LEGACY PILE-CAP LIST", RUNCTL.ICAPLS)) return false;
  for (int b = 1; b <= RUNCTL.ICAPLS; ++b) {
    const std::string block = "LEGACY PILE-CAP LIST, BLOCK " + std::to_string(b);
    int32_t m = 0;
    if (!read_rec(status, block + ", COUNT", m)) return false;
    if (!check_count_not_negative(status, block, m)) return false;
    for (int k = 1; k <= m; ++k) {
      double discarded = 0.0;
      if (!read_rec(status, block + ", VALUE " + std::to_string(k), discarded)) return false;
    }
  }
  return true;
}

// The codes of the control record and their lists. A code outside its
// list that every part of the run reads as one listed value is taken as
// that value, with a warning (`taken_as`); one that parts of the run would
// read differently (`taken_as` empty) is refused.
struct ControlCode {
  int item;  // 1 .. 24
  int32_t first, last;
  std::string_view list;
  std::string_view taken_as;
};
constexpr int32_t ANY_ABOVE = INT32_MAX;
constexpr ControlCode CONTROL_CODES[] = {
    {3, 0, ANY_ABOVE, "0 NO SOIL RESISTANCE AT THE CAP, 1 OR MORE AN EMBEDDED CAP", "0 (NO SOIL RESISTANCE AT THE CAP)"},
    {4, 0, ANY_ABOVE, "0 RIGID CAP, 2 PLATE MODEL WRITTEN ONLY, OTHER POSITIVE VALUES PLATE SOLVED", "0 (RIGID CAP)"},
    {5, 0, 1, "0 NONE, 1 USER P-Y CURVES IN SECTION 12", "0 (SECTION 12 ABSENT, NO USER P-Y CURVES)"},
    {6, 0, 1, "0 NONE, 1 USER AXIAL CURVES IN SECTION 15", "0 (SECTION 15 ABSENT)"},
    {7, 0, 1, "0 NONE, 1 USER TORQUE-ROTATION CURVES IN SECTION 16", "0 (SECTION 16 ABSENT)"},
    {8, 0, 4, "0 NONE, 1 TO 4 GROUP REDUCTION FACTORS",
     "AN OPTION OF NONE OF THE LISTED RULES: NO FACTORS ARE COMPUTED OR COMBINED FOR A DIRECTION"},
    {9, 0, ANY_ABOVE, "0 ELASTIC EI, ABOVE 0 NONLINEAR EI", "0 (ELASTIC EI)"},
    {10, 0, 1, "0 SYMMETRIC, 1 NON-SYMMETRIC SECTIONS", ""},
    {11, 0, 1, "0 NO, 1 THE ECHO PRINTS THE AXIAL-LOAD FACTORS", "1 (THE ECHO PRINTS THE AXIAL-LOAD FACTORS)"},
    {12, -1, 1, "-1 EVERY LAYER EVALUATED, 0 NONE, 1 THE CURVES OF SECTION 11", ""},
    {14, 0, 1, "0 THE FIRST PILE'S DIAMETER, 1 THE AVERAGE", ""},
    {15, 0, 1, "0 DEPTHS ALONG THE PILE, 1 ALONG THE VERTICAL", "0 (DEPTHS ALONG THE PILE)"},
    {16, 0, 1, "0 TRUE DEPTH, 1 EQUIVALENT DEPTH", "1 (EQUIVALENT DEPTH)"},
    {17, 0, 1, "0 NO, 1 A LAYER OF THE SAME SOIL TYPE AS THE ONE ABOVE STARTS AT ITS TRUE DEPTH", "0"},
    {18, 0, 1, "0 NO, 1 THE ECHO PRINTS THE EXTENDED INTERPOLATION LINES", "0 (NOT PRINTED)"},
    {19, 0, 1, "0 A CURVE DROPS TO ZERO BEYOND ITS ENDS, 1 IT KEEPS ITS END VALUE", "0 (A CURVE DROPS TO ZERO BEYOND ITS ENDS)"},
    {20, 0, 1, "0 POUNDS, 1 KIPS", "0 (POUNDS)"},
    {21, 0, 1, "0 NONE, 1 DEPTH REDUCTION FACTORS IN SECTION 20", "0 (SECTION 20 ABSENT, NO DEPTH FACTORS)"},
    {22, 0, 1, "0 NONE, 1 SOIL MOVEMENT PROFILE IN SECTION 21", "0 (SECTION 21 ABSENT, NO SOIL MOVEMENT PROFILE)"},
    {23, 0, 1, "0 NONE, 1 CURVE EXPORT SELECTION IN SECTION 22", "0 (SECTION 22 ABSENT, NO CURVES EXPORTED)"},
    {24, 0, 1, "0 TEXT, 1 BINARY RECORDS", "1 (BINARY RECORDS)"},
};

// Codes of the control record outside their lists: the units code and the
// analysis type keep the rules that the input takes them by, as do the
// codes with a rule of their own above; the run says once what each is
// taken as. The others end the run (status 46).
bool check_control_codes(int32_t& status, const RUNCTL_T& c) {
  const long line = input_first_line();
  if (c.IUNITS != 1 && c.IUNITS != 2) {
    warn_value("CONTROL RECORD, ITEM 1 (IUNITS)",
               "UNITS CODE " + std::to_string(c.IUNITS) +
                   " IS NEITHER 1 (ENGLISH) NOR 2 (SI): THE INPUT IS READ IN ENGLISH UNITS (FEET, INCHES, "
                   "POUNDS), THE REPORTS LABEL LENGTHS L AND FORCES F; K AND E50 ARE NOT ESTIMATED (K "
                   "STAYS 0, E50 0, OR 0.001 UNDER SOIL CODES 1, 7, 13 AND 14): ENTER THEM",
               line);
  }
  if (c.IANTYP != 2 && c.IANTYP != 3) {
    warn_value("CONTROL RECORD, ITEM 2 (IANTYP)",
               "ANALYSIS TYPE " + std::to_string(c.IANTYP) +
                   " IS NEITHER 2 (TWO-DIMENSIONAL) NOR 3 (THREE-DIMENSIONAL): THE PILE ARRANGEMENT "
                   "(SECTION 7) IS TAKEN AS HOLDING NO PILES AND SECTION 14 AS ABSENT",
               line);
  }
  for (const ControlCode& k : CONTROL_CODES) {
    const ControlItem& item = control_items()[std::size_t(k.item - 1)];
    const int32_t code = c.*item.value;
    if (code >= k.first && code <= k.last) continue;
    const std::string what = "CONTROL RECORD, ITEM " + std::to_string(k.item) + " (" + std::string(item.cell) + ")";
    if (k.taken_as.empty()) {
      if (!check_code(status, what, code, k.first, k.last, k.list, line)) return false;
    } else {
      warn_code(what, code, k.list, k.taken_as, line);
    }
  }
  return true;
}

// The passive record's soil model other than 0 asks for the FHD model,
// which the run does not build: the cap's passive resistance comes from the
// p-y curves of the soil layers whatever the record says.
std::string fhd_model_text(int32_t soil_model) {
  return "SOIL MODEL " + std::to_string(soil_model) +
         " ASKS FOR THE FHD MODEL, WHICH THE PROGRAM DOES NOT BUILD: THE PASSIVE RESISTANCE OF THE CAP "
         "TAKES ITS P-Y CURVES FROM THE SOIL LAYERS, AS UNDER SOIL MODEL 0" +
         (soil_model == 1 ? std::string() : std::string(", AND K50, F ULT AND Y MAX ARE NOT USED"));
}

}  // namespace

void read_control_section(int32_t& status) {
  begin_section(1);
  if (!read_section_header(status)) return;
  RUNCTL_T& c = RUNCTL;
  RecordItems control;
  for (const ControlItem& item : control_items()) control.add(c.*item.value);
  if (!control.read(status, "CONTROL RECORD")) return;
  if (!check_control_codes(status, c)) return;
  MODCOM.GRFAC1 = 1.0;
  MODCOM.GRFAC2 = 1.0;
  if (c.IGRPRF == 3 || c.IGRPRF == 4) {
    if (!read_rec(status, "GROUP REDUCTION FACTORS", MODCOM.GRFAC1, MODCOM.GRFAC2)) return;
  }

  MODCOM.NEXPTZ = 19;
  open_curve_export(status);
  if (status != 0) return;
  UNITLBL(c.IUNITS == 2 ? -1 : (c.IUNITS == 1 ? 1 : 0), c.IKIPS);
  COLLBL(c.IANTYP);
}

namespace {

// The plate of the flexible cap has at least one element each way and at
// most MXPLEL in all; only a three-dimensional analysis builds it (a
// two-dimensional one ignores the flexible cap).
bool check_plate_elements(int32_t& status) {
  const CAPDAT_T& f = CAPDAT;
  if (RUNCTL.IANTYP != 3) return true;
  const std::string what = "FLEXIBLE-CAP RECORD, " + column_item(flexcap::COLUMNS[flexcap::ELEMENTS_X - 1]) +
                           " AND " + column_item(flexcap::COLUMNS[flexcap::ELEMENTS_Y - 1]);
  const std::string mesh = std::to_string(f.NXCAP) + " BY " + std::to_string(f.NYCAP) + " ELEMENTS";
  if (f.NXCAP < 1 || f.NYCAP < 1) {
    refuse_value(status, what, mesh + " GIVEN; THE PLATE NEEDS AT LEAST 1 ELEMENT EACH WAY");
    return false;
  }
  const int64_t n = int64_t(f.NXCAP) * f.NYCAP;
  return check_count(status, what + ", " + mesh, int32_t(std::min<int64_t>(n, INT32_MAX)), MXPLEL);
}

}  // namespace

void read_pile_cap_section(int32_t& status) {
  begin_section(2);
  if (!read_section_header(status)) return;
  RUNCTL_T& c = RUNCTL;
  const std::string_view record = "RECORD 1";
  if (!RecordItems()
           .columns(capdim::COLUMNS, record, [&](int k) -> auto& { return c.CAPDIM[k]; })
           .add(c.ICAPLS)
           .read(status, record)) {
    return;
  }
  keep_record_line(record);
  if (c.ICAPLS != 0 && c.ICAPLS != 1) {
    warn_code("RECORD 1, ITEM 6 (LEGACY-LIST FLAG)", c.ICAPLS, "0 NONE, 1 A LEGACY LIST FOLLOWS", "0 (NONE)");
  }
  if (c.ICAPLS == 1 && !skip_legacy_list(status)) return;

  CAPPAS_T& p = CAPPAS;
  p.IPASMD = 0;
  p.NPASIN = 2;
  if (c.ICAPOP == 2) {
    if (!read_rec(status, "PASSIVE-RESISTANCE RECORD", p.IPASMD, p.NPASIN)) return;
  } else if (c.ICAPOP > 2) {
    if (!read_rec(status, "PASSIVE-RESISTANCE RECORD", p.IPASMD, p.IPASSL, p.NPASIN, p.PASK50,
                  p.PASFUL, p.PASYMX)) {
      return;
    }
    if (p.IPASSL != 0) warn_value("PASSIVE-RESISTANCE RECORD, VALUE 2 (SOIL MODEL)", fhd_model_text(p.IPASSL));
  }
  if (c.ICAPOP >= 2 && p.IPASMD != 0 && p.IPASMD != 1) {
    warn_value("PASSIVE-RESISTANCE RECORD, VALUE 1 (MODEL)",
               "PASSIVE-RESISTANCE MODEL " + std::to_string(p.IPASMD) +
                   " IS NEITHER 0 (EQUIVALENT LATERAL LOAD) NOR 1 (EQUIVALENT LATERAL SPRINGS): THE CAP "
                   "TAKES NO PASSIVE RESISTANCE");
  }
  // The springs of the passive-resistance element sit on the nodes of its
  // increments over the cap's thickness, which the node tables of a pile
  // hold.
  if (c.ICAPOP >= 2 && p.IPASMD == 1 && (p.NPASIN < 1 || p.NPASIN > MXPINC)) {
    refuse_value(status,
                 "PASSIVE-RESISTANCE RECORD, VALUE " + std::to_string(c.ICAPOP == 2 ? 2 : 3) +
                     " (NUMBER OF INCREMENTS) " + std::to_string(p.NPASIN),
                 "THE EQUIVALENT LATERAL SPRINGS TAKE 1 TO " + std::to_string(MXPINC) + " INCREMENTS OVER THE CAP'S "
                 "THICKNESS",
                 input_first_line());
    return;
  }
  if (c.IFLXCP > 0) {
    CAPDAT_T& f = CAPDAT;
    if (!read_rec(status, "FLEXIBLE-CAP RECORD", f.CAPXO, f.CAPYO, f.NXCAP, f.NYCAP, f.ECAP,
                  f.PRCAP)) {
      return;
    }
    if (!check_plate_elements(status)) return;
  }
}

}  // namespace korva
