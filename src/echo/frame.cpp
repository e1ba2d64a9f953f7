// The first blocks of the input echo: the "INPUT INFORMATION" header with
// the title, the analysis type, the option lines and the units system, and
// the pile cap options (Table B) with the derived cap width.
#include <cmath>

#include "common/capdata.h"
#include "common/constants.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/runctl.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"

namespace korva {

namespace {

// Echoes the run's general settings from the shared control tables to the echo unit, then changes
// one of them for the analysis. Control runs from echo_general_options through the header block to
// the cap block, which calls passive_lines only for an embedded cap. The printing helpers only
// read the shared tables. The closing steps overwrite CAPDIM[2], so the printing has to come first
// for the table to show the width as it was entered.
const Format FMT_HEADER("(/,/,/,/,/,/,16X,'*****',5X,'INPUT INFORMATION',5X,'*****')");
const Format FMT_TITLE("(/,/,5X,A80)");
const Format FMT_ANALYSIS("(/,5X,'ANALYSIS TYPE = ',I1,'D ANALYSIS')");
const Format FMT_OPTION("(/,5X,A)");
const Format FMT_UNITS("(/,5X,'UNITS SYSTEM  = ',A4)");
const Format FMT_TABLE_B("(/,/,/,5X,'* TABLE B *  PILE CAP OPTIONS',/)");
const Format FMT_DIMENSION("(5X,A,'( ',A2,' ) = ',1PE12.4,A)");
const Format FMT_LINE("(5X,A)");
const Format FMT_EMBEDDED(
    "(/,5X,'* PILE CAP IS EMBEDDED AND PASSIVE EARTH',"
    "/,5X,'  RESISTANCE IN FRONT OF PILE CAP WILL ','BE CONSIDERED',/)");
const Format FMT_NOT_CONSIDERED(
    "(/,5X,'* PILE CAP DIMENSIONS ARE NOT CONSIDERED',/,5X,'  FOR THE PILE GROUP ANALYSIS ',/)");
const Format FMT_INCREMENTS("(5X,'  INCREMENTS = ',I5)");
const Format FMT_K50("(5X,'  K50    (',A3,'/',A2,'/',A2,') = ',1PE12.4,'   ')");
const Format FMT_FULT("(5X,'  F ULT  (',A3,'/',A2,')    = ',1PE12.4,'   ')");
const Format FMT_YMAX("(5X,'  Y MAX  (',A2,')        = ',1PE12.4)");
const Format FMT_NO_MODEL(
    "(5X,'** WARNING **  MODEL ',I0,' IS NEITHER 0 (LOAD) NOR 1 (SPRINGS):',"
    "/,5X,'  THE CAP TAKES NO PASSIVE RESISTANCE')");
const Format FMT_FHD_NOT_BUILT(
    "(5X,'** WARNING **  THE FHD MODEL IS NOT BUILT: THE PASSIVE RESISTANCE',"
    "/,5X,'  TAKES ITS P-Y CURVES FROM THE SOIL DATA, AS UNDER SOIL MODEL 0')");

// Any code other than 1 or 2, zero and negative values included, is shown as OPEN. Each word has
// four characters and so fills the A4 field of FMT_UNITS.
const char* units_word(int32_t iunits) {
  switch (iunits) {
    case 1: return "ENGL";
    case 2: return "METR";
    default: return "OPEN";  // the generic units system
  }
}

void header_block(int u) {
  const RUNCTL_T& c = RUNCTL;
  write_formatted(u, FMT_HEADER);
  write_formatted(u, FMT_TITLE, c.TITLES[0]);
  write_formatted(u, FMT_ANALYSIS, c.IANTYP);
  if (c.IBATAD == 1) write_formatted(u, FMT_OPTION, "ADJUST DEPTH FOR BATTER PILES");
  if (c.IEXTRP == 1) {
    write_formatted(u, FMT_OPTION, "GENERATE LOAD-DISP (AND T-R) CURVES BASED ON SOIL PROFILE");
    write_formatted(u, FMT_OPTION, "EXTEND INTERPOLATION FOR L-DP (AND T-R) CURVES");
  }
  if (c.INSYM == 1) write_formatted(u, FMT_OPTION, "CONSIDER NON SYMMETRIC SECTIONS FOR NONLINEAR EI");
  write_formatted(u, FMT_UNITS, units_word(c.IUNITS));
}

// The passive resistance of an embedded cap: its lateral model and, for
// option 3, its soil model.
void passive_lines(int u) {
  const CAPPAS_T& p = CAPPAS;
  const int32_t option = RUNCTL.ICAPOP;
  // Cap options above 0 other than 2 and 3 still get the embedded note from cap_block, but no
  // model lines follow it.
  if (option != 2 && option != 3) return;
  if (p.IPASMD == 0) {
    write_formatted(u, FMT_LINE, "- USING EQUIVALENT LATERAL LOAD");
  } else {
    write_formatted(u, FMT_LINE, option == 2 ? "- USING EQUIVALENT LATERAL SPRINGS" : "- USING EQUIVALENT LATERAL SPRING");
    write_formatted(u, FMT_INCREMENTS, p.NPASIN);
    // A model number outside 0 and 1 has taken the springs branch, so its increments are already
    // printed when this warning qualifies them.
    if (p.IPASMD != 1) write_formatted(u, FMT_NO_MODEL, p.IPASMD);
  }
  if (option != 3) return;
  if (p.IPASSL == 0) {
    write_formatted(u, FMT_LINE, "- USE SOIL MODEL FROM SOIL DATA");
  } else if (p.IPASSL == 1) {
    write_formatted(u, FMT_LINE, "- USE FHD MODEL BASED ON SOIL PARAMETERS");
  } else {
    const UNITLB_T& l = UNITLB;
    write_formatted(u, FMT_LINE, "- USE FHD MODEL, PARAMETERS:    ");
    write_formatted(u, FMT_K50, l.UFRC3(), l.ULEN2(), l.ULEN2(), p.PASK50);
    write_formatted(u, FMT_FULT, l.UFRC3(), l.ULEN2(), p.PASFUL);
    write_formatted(u, FMT_YMAX, l.ULEN2(), p.PASYMX);
  }
  // This notice follows both FHD branches above. A soil model of 2, for example, first lists its
  // three parameters, then this notice, then the line saying that they are not used.
  if (p.IPASSL != 0) {
    write_formatted(u, FMT_FHD_NOT_BUILT);
    if (p.IPASSL != 1) write_formatted(u, FMT_LINE, "  (K50, F ULT AND Y MAX ARE NOT USED)");
  }
}

void cap_block(int u) {
  const RUNCTL_T& c = RUNCTL;
  const double* d = c.CAPDIM;
  // The table also appears for a cap that is not embedded, as long as its dimensions add up to
  // more than a tiny threshold. With ICAPOP = 0 and dimensions 3, 2 and 1 the sum is 6, so the
  // sizes are printed and followed by the "not considered" note.
  const bool shown = c.ICAPOP > 0 || d[1] + d[2] + d[3] > double(1.0e-10f);
  if (!shown) return;
  const std::string_view ft = UNITLB.ULENB2();
  write_formatted(u, FMT_TABLE_B);
  write_formatted(u, FMT_DIMENSION, "LENGTH,YY    ", ft, UNITFT(d[1]), "   ");
  write_formatted(u, FMT_DIMENSION, "WIDTH, ZZ    ", ft, UNITFT(d[2]), "   ");
  write_formatted(u, FMT_DIMENSION, "THICKNESS,XX ", ft, UNITFT(d[3]), "");
  // The diameter is printed whenever it is positive, even for a cap that is not embedded, although
  // echo_general_options uses it as the width only when ICAPOP is above 0.
  if (d[4] > 0.0) write_formatted(u, FMT_DIMENSION, "EQ. DIAMETER ", ft, UNITFT(d[4]), "");
  if (c.ICAPOP > 0) {
    write_formatted(u, FMT_EMBEDDED);
    passive_lines(u);
  } else {
    write_formatted(u, FMT_NOT_CONSIDERED);
  }
}

}  // namespace

void echo_general_options(int32_t& /*status*/) {
  MODCOM.ENDMRK = "END ";
  header_block(unit::ECHO);
  cap_block(unit::ECHO);

  // The cap width of the analysis: the diagonal of the plan in three
  // dimensions, the equivalent diameter of an embedded cap when it is given.
  double* d = RUNCTL.CAPDIM;
  // Sides of 3 and 4 give a width of 5. The result replaces its own input, so this must run once
  // per set of input data: a second pass would take 3 and 5 and give about 5.83.
  if (RUNCTL.IANTYP == 3) d[2] = std::sqrt(d[1] * d[1] + d[2] * d[2]);
  // This comes after the diagonal so that a given diameter wins in both two and three dimensions.
  if (RUNCTL.ICAPOP > 0 && d[4] > 0.0) d[2] = d[4];
}

}  // namespace korva
