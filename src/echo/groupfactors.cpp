// The group reduction factors of the echo: the p-multipliers and
// y-multipliers of closely spaced piles, computed from the pile spacing for
// the direction of the first load case's equivalent load (or of the defined
// movement), or given per pile in the input. In three dimensions the factors
// of the two directions are kept and combined into those of the p-y curves.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "common/constants.h"
#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"
#include "soil/soil.h"

namespace korva {

namespace {

const Format FMT_HEADING("(/,/,/,5X,'* TABLE K *   REDUCTION FACTORS        ')");
const Format FMT_NOT_CONSIDERED(
    "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS',"
    "/,7X,'ARE NOT CONSIDERED        ',/)");
const Format FMT_DIAMETER("(/,7X,'PILE DIAMETER = ',F10.3,1X,A3)");
const Format FMT_AVERAGE("(/,7X,'AVERAGE DIAMETER IS USED TO GET RATIO S/B')");
const Format FMT_TITLE("(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS')");
const Format FMT_TITLE_DIR("(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS',1X,A17)");
const Format FMT_ASSUMED("(7X,'ESTIMATED ASSUMING MOVEMENT IN',1X,'THE DIRECTION OF ',A1,'-FORCE ',A3)");
const Format FMT_DEFINED("(7X,'ESTIMATED BASED ON DEFINED MOVEMENT IN',1X,'THE ',A1,'-DIRECTION OF ',A3)");
const Format FMT_COLUMNS(
    "(7X,'                                 ',"
    "/,7X,'     GROUP NO     P-FACTOR     Y-FACTOR        ',/)");

double sign_of(double v) { return v < 0.0 ? -1.0 : 1.0; }
std::string_view label_of(double v) { return v < 0.0 ? "(-)" : "(+)"; }

void heading(int u) { write_formatted(u, FMT_HEADING); }

// The diameter at the top of the first section of pile 1's property set.
void diameter_line(int u) {
  const InputEchoScope input(u);
  double d = 0.0;
  if (RUNCTL.NPILE >= 1) {
    const int32_t s = PILTAB.IPROP(1);
    if (s >= 1 && s <= MXPSET) d = SECTAB.SDIAM(s, 1, 1);
  }
  write_formatted(u, FMT_DIAMETER, UNITM3(d), UNITLB.ULENS());
}

// The column heading and one row per pile.
void factor_rows(int u, const Table<double, MXPROW>& pfac, const Table<double, MXPROW>& yfac) {
  write_formatted(u, FMT_COLUMNS);
  const int32_t npile = std::clamp(RUNCTL.NPILE, 0, MXPILE);
  for (int32_t p = 1; p <= npile; ++p) {
    OUTBLK(u, 12);
    OUTINT(u, 5, p);
    OUTBLK(u, 5);
    OUTREAL(u, 12, 4, pfac(p));
    OUTBLK(u, 1);
    OUTREAL(u, 12, 4, yfac(p));
    OUTEOL(u);
  }
}

// One direction's block (axis "Y" or "Z"); `defined` selects the line of a
// defined movement, otherwise that of the load's direction.
void direction_block(int u, std::string_view axis, bool defined, std::string_view label,
                     const Table<double, MXPROW>& pfac, const Table<double, MXPROW>& yfac) {
  write_formatted(u, FMT_TITLE_DIR, axis == "Y" ? "ALONG Y-DIRECTION" : "ALONG Z-DIRECTION");
  write_formatted(u, defined ? FMT_DEFINED : FMT_ASSUMED, axis, label);
  factor_rows(u, pfac, yfac);
}

// The factors of the p-y curves from those along Y (in PFAC, YFAC) and
// along Z, weighted by the direction cosines of (a, b), which are not both 0.
void save_and_combine(double a, double b) {
  PILTAB_T& P = PILTAB;
  const int32_t npile = std::clamp(RUNCTL.NPILE, 0, MXPILE);
  for (int32_t p = 1; p <= npile; ++p) {
    P.PFACY(p) = P.PFAC(p);
    P.YFACY(p) = P.YFAC(p);
  }
  const double n = std::sqrt(a * a + b * b);
  const double c = a / n;
  const double s = b / n;
  for (int32_t p = 1; p <= npile; ++p) {
    P.PFAC(p) = combined_factor(P.PFACY(p), P.PFACZ(p), c, s);
    P.YFAC(p) = combined_factor(P.YFACY(p), P.YFACZ(p), c, s);
  }
}

void echo_2d(int u) {
  const int32_t option = RUNCTL.IGRPRF;
  if (option == 0) {
    heading(u);
    write_formatted(u, FMT_NOT_CONSIDERED);
    return;
  }
  const CapVector& eq = LCASE.LCEQL(1);
  if (option == 1) PMULTY(sign_of(eq[1]));
  if (option == 3) PMULTY(sign_of(MODCOM.GRFAC1));
  heading(u);
  if ((option == 1 || option == 3) && RUNCTL.IAVDIA == 0) diameter_line(u);
  write_formatted(u, FMT_TITLE);
  factor_rows(u, PILTAB.PFAC, PILTAB.YFAC);
}

void echo_3d(int u) {
  PILTAB_T& P = PILTAB;
  const int32_t option = RUNCTL.IGRPRF;
  if (option == 0) {
    heading(u);
    write_formatted(u, FMT_NOT_CONSIDERED);
    return;
  }
  if (option == 1) {
    const CapVector& eq = LCASE.LCEQL(1);
    PMULTY(sign_of(eq[1]));
    PMULTZ(sign_of(eq[2]));
    heading(u);
    if (RUNCTL.IAVDIA != 0) {
      write_formatted(u, FMT_AVERAGE);
    } else {
      diameter_line(u);
    }
    direction_block(u, "Y", false, label_of(eq[1]), P.PFAC, P.YFAC);
    direction_block(u, "Z", false, label_of(eq[2]), P.PFACZ, P.YFACZ);
    double a = std::abs(eq[1]), b = std::abs(eq[2]);
    if (a == 0.0 && b == 0.0) {
      a = std::abs(eq[5]);
      b = std::abs(eq[4]);
    }
    if (a == 0.0 && b == 0.0) a = b = 1.0;
    save_and_combine(a, b);
    return;
  }
  if (option == 3) {
    // The defined movement rules: the senses come from the input factors.
    const double my = MODCOM.GRFAC1, mz = MODCOM.GRFAC2;
    PMULTY(sign_of(my));
    PMULTZ(sign_of(mz));
    heading(u);
    if (RUNCTL.IAVDIA == 0) diameter_line(u);
    direction_block(u, "Y", true, label_of(my), P.PFAC, P.YFAC);
    direction_block(u, "Z", true, label_of(mz), P.PFACZ, P.YFACZ);
    double a = std::abs(my), b = std::abs(mz);
    if (a == 0.0 && b == 0.0) a = b = 1.0;
    save_and_combine(a, b);
    return;
  }
  if (option == 2 || option == 4) {
    heading(u);
    write_formatted(u, FMT_TITLE_DIR, "ALONG Y-DIRECTION");
    factor_rows(u, P.PFACY, P.YFACY);
    write_formatted(u, FMT_TITLE_DIR, "ALONG Z-DIRECTION");
    factor_rows(u, P.PFACZ, P.YFACZ);
  }
  // Any other option prints nothing here.
}

}  // namespace

void echo_group_factors(int32_t& status) {
  (void)status;
  // The factors are computed from the pile spacing (or taken from the pile
  // table); only the diameter line echoes an input value.
  const InputEchoScope computed(0);
  const int u = unit::ECHO;
  if (RUNCTL.IANTYP == 2) {
    echo_2d(u);
  } else {
    echo_3d(u);
  }
}

}  // namespace korva
