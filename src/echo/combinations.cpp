// The echo blocks after the load cases: the envelope requests, every load
// combination with its member cases and controls, and the distributed-load
// and soil-movement sets.
#include "common/envtables.h"
#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"

namespace korva {

namespace {

constexpr int U = unit::ECHO;

const Format FMT_ENVELOPE("(/,/,5X,A,/)");
const Format FMT_COMBS("(/,/,/,5X,'** LOAD COMBINATIONS **',/,/,/,5X,'NUMBER OF LOAD COMB. :',I5)");
const Format FMT_COMB_HEAD("(/,5X,'LOAD COMB. : ',I5,/,5X,'COMB. NAME : ',A80)");
const Format FMT_TEXT("(5X,A)");
const Format FMT_FACTORS("(5X,'BENDING RF : ',1PE12.5,/,5X,'SHEAR RF   : ',1PE12.5,/)");
const Format FMT_MEMBER_HEAD("(5X,'  NL     LOAD NUMBER         LOAD NAME','                  LOAD FACTOR')");
const Format FMT_MEMBER_ROW("(5X,I4,I10,10X,A26,5X,$)");
const Format FMT_MEMBER_WARNING("(/,5X,'** WARNING **  ',A,/,20X,A,/)");
const Format FMT_SETS("(/,/,/,5X,A,/,/,/,5X,'NUMBER OF SETS :',I5)");
const Format FMT_SET_HEAD("(/,5X,A,I5)");
const Format FMT_DL_UNITS("(5X,15X,'(',A2,')',8X,'(',A3,'/',A2,')')");
const Format FMT_SM_UNITS("(5X,15X,'(',A2,')',10X,'(',A2,')')");

void envelope(const char* title, int32_t level, int32_t step) {
  write_formatted(U, FMT_ENVELOPE, title);
  CURCTL.CTL.IOUTLV = level;
  CURCTL.CTL.NPREVN = step;
  echo_output_level(level, step);
}

// A member case with prescribed cap values brings a combination only its
// distributed loads and soil movements: its load at the cap comes from the
// prescribed values, which a combination never applies, so neither they nor
// the case's concentrated loads enter. Said once per member, in the echo
// under the members and on the runtime file.
void unused_prescribed_values(int b, int j) {
  const int32_t c = LCOMB.CBCASE(b, j);
  if (c < 1 || c > MXCASE || LCASE.LCSPEC(c) != 1) return;
  const std::string first = "LOAD COMB. " + std::to_string(b) + ", MEMBER " + std::to_string(j) +
                            ": LOAD CASE " + std::to_string(c) +
                            " HAS PRESCRIBED CAP VALUES (SECTION 3, RECORD 11)";
  const std::string second =
      "THE COMBINATION USES NEITHER THEM NOR THE CASE'S CONCENTRATED LOADS, ONLY ITS DISTRIBUTED "
      "LOADS AND SOIL MOVEMENTS";
  write_formatted(U, FMT_MEMBER_WARNING, first, second);
  write_formatted(unit::RUNTIME, FMT_MEMBER_WARNING, first, second);
  flush_unit(unit::RUNTIME);
  add_input_warning("** WARNING **  " + first + "\n  " + second);
}

void combination(int b) {
  write_formatted(U, FMT_COMB_HEAD, b, LCOMB.CBNAME(b));
  if (LCOMB.CBSKIP(b) == 1) write_formatted(U, FMT_TEXT, "NOTE: LOAD COMB. WILL NOT BE ANALYZED");
  write_formatted(U, FMT_FACTORS, LCOMB.CBRFB(b), LCOMB.CBRFS(b));
  if (LCOMB.CBNMEM(b) > 0) {
    write_formatted(U, FMT_MEMBER_HEAD);
    for (int j = 1; j <= LCOMB.CBNMEM(b); ++j) {
      const int32_t c = LCOMB.CBCASE(b, j);
      // The input refuses a member that names no load case.
      const std::string name = c >= 1 && c <= MXCASE ? LCASE.LCNAME(c) : std::string();
      write_formatted(U, FMT_MEMBER_ROW, j, c, name);
      OUTREAL(U, 12, 5, LCOMB.CBFACT(b, j));
      OUTEOL(U);
    }
    for (int j = 1; j <= LCOMB.CBNMEM(b); ++j) unused_prescribed_values(b, j);
  }
  copy_combination_controls(b);
  echo_controls(CURCTL.CTL);
}

// The points of a set: depth, and a load per length or a movement.
template <class Table>
void set_points(const Table& set, int32_t count, int s, bool load) {
  const UNITLB_T& l = UNITLB;
  if (count <= 0) return;
  if (load) {
    write_formatted(U, FMT_TEXT, "  NL           DEPTH         LOAD ");
    write_formatted(U, FMT_DL_UNITS, l.ULENB2(), l.UFOUT3(), l.ULEN2());
  } else {
    write_formatted(U, FMT_TEXT, "  NL           DEPTH         MOVE ");
    write_formatted(U, FMT_SM_UNITS, l.ULENB2(), l.ULEN2());
  }
  for (int p = 1; p <= count; ++p) {
    OUTBLK(U, 5);
    OUTINT(U, 4, p);
    OUTBLK(U, 4);
    OUTREAL(U, 12, 4, UNITFT(set(s, p, ldset::DEPTH)));
    OUTBLK(U, 2);
    OUTREAL(U, 12, 4, load ? UNITKI(set(s, p, ldset::VALUE)) : set(s, p, ldset::VALUE));
    OUTEOL(U);
  }
}

}  // namespace

void echo_combinations_and_sets(int32_t& /*status*/) {
  const ENVCTL_T& e = ENVCTL;
  if (e.IENVLC > 0) envelope("** LOAD CASES ENVELOPES **", e.ENVOLC, e.ENVNPC);
  if (LCOMB.NLCOMB > 0) {
    write_formatted(U, FMT_COMBS, LCOMB.NLCOMB);
    for (int b = 1; b <= LCOMB.NLCOMB; ++b) combination(b);
  }
  if (e.IENVLB > 0) envelope("** LOAD COMBINATION ENVELOPES **", e.ENVOLB, e.ENVNPB);

  if (INPCNT.NDLSTS > 0) {
    write_formatted(U, FMT_SETS, "** SETS OF DISTRIBUTED LOAD **", INPCNT.NDLSTS);
    for (int s = 1; s <= INPCNT.NDLSTS; ++s) {
      write_formatted(U, FMT_SET_HEAD, "DIST. LOAD SET : ", s);
      set_points(LDSETS.DLSET, LDSETS.NDLSET(s), s, true);
    }
  }
  if (INPCNT.NSMSTS > 0) {
    write_formatted(U, FMT_SETS, "** SETS OF SOIL MOVEMENT **", INPCNT.NSMSTS);
    for (int s = 1; s <= INPCNT.NSMSTS; ++s) {
      write_formatted(U, FMT_SET_HEAD, "SOIL MOVE. SET : ", s);
      set_points(LDSETS.SMSET, LDSETS.NSMSET(s), s, false);
    }
  }
}

}  // namespace korva
