// The three-dimensional results writer of an analysed case and of the
// envelopes over load cases and over combinations.
//
// Piles are written one after the other, each in a parallel region of two
// work items: item 0 writes the pile's block of the second report file,
// item 1 its records of the temporary table file and its block of the
// output results file. Each file has a single writer and the piles follow
// one another, so every file is the same for any thread count.
#include <omp.h>

#include <memory>
#include <new>
#include <span>
#include <string_view>

#include "common/envtables.h"
#include "common/fieldwriters.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/numeric.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "report/pilesnapshot.h"
#include "report/report.h"

namespace korva {

namespace {

// ---- formats ----

const Format FMT_ENV_TITLE("(/,/,/,5X,A,A,/,5X,A,A)");
const Format FMT_ENV_REPORT2("(A,A)");
const Format FMT_ENV_STATUS("(A,A,/,6X,A,/,'    1 CALCULATED AND PRINTED')");
const Format FMT_ENV_FLEXIBLE("(/,5X,'THE ENVELOPE LEAVES OUT ',I0,' FLEXIBLE-CAP ',A,"
                              "': THEIR RESULTS ARE IN THEIR PLATE FILES')");
const Format FMT_ENV_NO_TABLE("(5X,'NO ',A,' WITH THE RIGID CAP: NO ENVELOPE TABLE')");
// Under the envelope's cap table: the cases or combinations that fell
// short of their load and whose results, at the share reached, stand in it.
const Format FMT_ENV_SHORT(
    "(/,5X,'** WARNING **  ','  THE ENVELOPE INCLUDES THE RESULTS OF ',A,' THAT FELL SHORT OF THEIR LOAD:')");
const Format FMT_ENV_SHORT_ONE("(5X,'               ','  ',A,I4,': RESULTS FOR ',F8.2,'% OF ITS LOAD')");
const Format FMT_ENV_BEYOND(
    "(/,5X,'** WARNING **  ','  THE ENVELOPE INCLUDES THE RESULTS OF ',A,' THAT COMPLETED',/,5X,"
    "'               ','  WITH PILES BEYOND THE END OF THEIR CURVES:')");
const Format FMT_ENV_BEYOND_ONE("(5X,'               ','  ',A,I4)");


// Second report file, one pile.
const Format FMT_PILE("('* PILE GROUP *',I6)");
const Format FMT_TOP_GLOBAL_REPORT2("(7X,'* PILE TOP DISP. AND REACT. GLOBAL')");
const Format FMT_TOP_LOCAL_REPORT2("(7X,'* PILE TOP DISP. AND REACT. LOCAL')");
const Format FMT_EFFECTS_REPORT2("(8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')");

// Output results file, one pile.
const Format FMT_PILE_RESULTS("(/,/,7X,'* PILE GROUP *',I6)");
const Format FMT_TOP_TITLE("(/,/,8X,'* PILE TOP DISPLACEMENTS AND REACTIONS *',/)");
const Format FMT_GLOBAL_AXES(
    "(/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,'---------------------------------------',/)");
const Format FMT_PILE_AXES(
    "(/,/,7X,'THE PILE COORDINATE SYSTEM (LOCAL AXES)',/,7X,'---------------------------------------',/)");
const Format FMT_DISP_GLOBAL(
    "(/,5X,' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'DISP. Z,',A2,3X,'ROT. X,',A3,3X,'ROT. Y,',A3,3X,"
    "'ROT. Z,',A3)");
const Format FMT_DISP_LOCAL(
    "(/,5X,' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,3X,'ROT. x,',A3,3X,'ROT. y,',A3,3X,"
    "'ROT. z,',A3)");
const Format FMT_FORCE_GLOBAL(
    "(/,5X,' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'FOR. Z,',A3,2X,'MOM X,',A3,A1,A2,1X,'MOM Y,',A3,A1,A2,"
    "1X,'MOM Z,',A3,A1,A2)");
const Format FMT_FORCE_LOCAL(
    "(/,5X,'  AXIAL,',A3,3X,'LAT. y,',A3,3X,'LAT. z,',A3,2X,'MOM x,',A3,A1,A2,1X,'MOM y,',A3,A1,A2,"
    "1X,'MOM z,',A3,A1,A2)");
const Format FMT_STRESS("(/,5X,'STR,',A3,A1,A2,A2,A1)");
const Format FMT_EFFECTS("(/,/,8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ',/)");

// Work item 0: the pile's block of the second report file.
void write_report2_block(const PileSnapshot& s, const WriterCall&) { report2_pile_block(s, 6); }

// A value row of the pile-top tables: 3 blanks and a field of 13 per value.
void results_row(const double* v, int n) {
  const int u = unit::RESULTS;
  for (int k = 0; k < n; ++k) {
    OUTBLK(u, 3);
    OUTREAL(u, 13, 4, v[k]);
  }
  OUTEOL(u);
}

// The pile-top tables of one coordinate system on the output results file.
void results_top_tables(const double* top, double stress, bool global) {
  const int u = unit::RESULTS;
  const UNITLB_T& lb = UNITLB;
  const auto L2 = lb.ULEN2(), R3 = lb.URAD(), F3 = lb.UFOUT3(), D1 = lb.UDASH();
  write_formatted(u, global ? FMT_DISP_GLOBAL : FMT_DISP_LOCAL, L2, L2, L2, R3, R3, R3);
  results_row(top, 6);
  write_formatted(u, global ? FMT_FORCE_GLOBAL : FMT_FORCE_LOCAL, F3, F3, F3, F3, D1, L2, F3, D1,
                  L2, F3, D1, L2);
  double forces[6];
  for (int k = 0; k < 6; ++k) forces[k] = UNITKI(top[6 + k]);
  results_row(forces, 6);
  write_formatted(u, FMT_STRESS, F3, lb.USLASH(), L2, lb.UPOW(), lb.USQR());
  const double s = UNITKI(stress);
  results_row(&s, 1);
}

// Work item 1: the pile's records of the temporary table file and its block
// of the output results file.
void write_results_block(const PileSnapshot& s, const WriterCall& call) {
  top_records(s, 6);
  if (call.top_level >= 1) {
    pile_top_title(s.ip);
    results_top_tables(s.TG, s.TG[12], true);
    axes_title(false);
    results_top_tables(s.TL, s.TG[12], false);
  }
  along_pile_table(s, call);
}

// The cases (KIND 1) or combinations of the envelope that fell short of
// their load, each with the share it reached, then those that completed in
// a state that leaves piles beyond the end of their curves, under the cap
// table on unit u.
void envelope_shortfalls(int u, int32_t KIND) {
  const int32_t n = KIND == 1 ? LCASE.NLCASE : LCOMB.NLCOMB;
  const char* what = KIND == 1 ? "LOAD CASES" : "LOAD COMBINATIONS";
  const char* one = KIND == 1 ? "LOAD CASE" : "LOAD COMBINATION";
  bool any = false;
  for (int32_t k = 1; k <= n && k <= MXCASE; ++k) {
    const double share = ENVRES.SHORTA(k);
    if (share == 0.0) continue;
    if (!any) write_formatted(u, FMT_ENV_SHORT, what);
    any = true;
    write_formatted(u, FMT_ENV_SHORT_ONE, one, k, share);
  }
  any = false;
  for (int32_t k = 1; k <= n && k <= MXCASE; ++k) {
    if (ENVRES.BEYONDA(k) == 0) continue;
    if (!any) write_formatted(u, FMT_ENV_BEYOND, what);
    any = true;
    write_formatted(u, FMT_ENV_BEYOND_ONE, one, k);
  }
}

// The envelope headings on the output results, output summary, second
// report and status files (KIND 1 load cases, else combinations; MM 1
// minimum, else maximum), then the cap table of the envelope from CAPENVA
// with n components and the TABLE M headings.
// False when the envelope has no table: every case of its series that was
// analysed went to the flexible cap, whose piles' results stay in the plate
// files and never reach the envelope tables.
bool envelope_headings(int32_t KIND, int32_t MM, int32_t n) {
  const std::string_view E = KIND == 1 ? "LOAD CASE ENV : " : "LOAD COMB. ENV : ";
  const std::string_view N = KIND == 1 ? "CASE NAME     : " : "COMB. NAME     : ";
  const std::string_view d = MM == 1 ? "1" : "2";
  const std::string_view T = MM == 1 ? "MINIMUM ENVELOPE" : "MAXIMUM ENVELOPE";
  write_formatted(unit::RESULTS, FMT_ENV_TITLE, E, d, N, T);
  write_formatted(unit::SUMMARY, FMT_ENV_TITLE, E, d, N, T);
  write_formatted(unit::REPORT2, FMT_ENV_REPORT2, E, d);
  write_formatted(unit::STATUS, FMT_ENV_STATUS, E, d, T);
  if (ENVRES.NFLEXA > 0) {
    // NCASEA counts up from 1 with every case folded into the tables.
    const bool none = ENVRES.NCASEA <= 1;
    const std::string_view what = KIND == 1 ? "LOAD CASES" : "LOAD COMBINATIONS";
    const std::string_view other = KIND == 1 ? "OTHER LOAD CASE ANALYSED" : "OTHER LOAD COMBINATION ANALYSED";
    for (int u : {unit::RESULTS, unit::SUMMARY, unit::REPORT2}) {
      write_formatted(u, FMT_ENV_FLEXIBLE, ENVRES.NFLEXA, what);
      if (none) write_formatted(u, FMT_ENV_NO_TABLE, other);
    }
    if (none) return false;
  }

  const int load_block = MM == 1 ? CAPMNL : CAPMXL;
  const int disp_block = MM == 1 ? CAPMND : CAPMXD;
  double L[NCAPDF], D[NCAPDF];
  for (int k = 1; k <= NCAPDF; ++k) {
    L[k - 1] = ENVRES.CAPENVA(load_block, k);
    D[k - 1] = ENVRES.CAPENVA(disp_block, k);
  }
  write_table_l_heading(unit::RESULTS);
  write_cap_table(unit::RESULTS, CapTable::envelope_results, n, L, D);
  envelope_shortfalls(unit::RESULTS, KIND);
  write_table_l_heading(unit::SUMMARY);
  write_cap_table(unit::SUMMARY, CapTable::envelope_summary, n, L, D);
  envelope_shortfalls(unit::SUMMARY, KIND);
  write_table_m_headings();
  write_table_l_heading(unit::REPORT2);
  write_cap_table(unit::REPORT2, CapTable::report2, n, L, D);
  return true;
}

// The axial indicator of the summary tables: 1 when every pile 1 .. npile
// has a user load-settlement curve (or there is no pile), else -1.
int32_t settlement_curve_flag(int32_t npile) {
  for (int32_t p = 1; p <= npile; ++p) {
    if (PILTAB.ILSCRV(p) <= 0) return -1;
  }
  return 1;
}

// The output levels and node step of a call: the case's (KIND 0, from
// IOUTLW and NPRVW), the load-case envelopes' (1) or the combination
// envelopes' (2, the along-pile table from level 2 only).
void writer_levels(int32_t KIND, WriterCall& call) {
  call.KIND = KIND;
  call.IENVF = KIND != 0 ? 1 : 0;
  switch (KIND) {
    case 0:
      call.top_level = call.along_level = ENVRES.IOUTLW;
      call.step = ENVRES.NPRVW;
      break;
    case 1:
      call.top_level = call.along_level = ENVCTL.ENVOLC;  // IOUTE1
      call.step = ENVCTL.ENVNPC;                          // NPRVE1
      break;
    case 2:
      call.top_level = ENVCTL.ENVOLB;                     // IOUTE2
      call.along_level = ENVCTL.ENVOLB >= 2 ? ENVCTL.ENVOLB : 0;
      call.step = ENVCTL.ENVNPB;                          // NPRVE2
      break;
    default:
      break;
  }
}

// Every pile of a call, one after the other, each in a parallel region of
// two work items.
void write_pile_blocks(int32_t npile, int32_t MM, const WriterCall& call, PileBlockWriter item0,
                       PileBlockWriter item1) {
  // The snapshot is 48 KB: it lives on the heap (no pile is written when
  // it cannot be had).
  std::unique_ptr<PileSnapshot> snapshot(new (std::nothrow) PileSnapshot);
  write_table_m_report2_heading();
  open_unit(unit::TMPTAB, FILNAM.NAME[namesdat::TMPTAB]);
  for (int32_t p = 1; p <= npile && snapshot; ++p) {
    PileSnapshot& s = *snapshot;
    take_snapshot(s, p, MM);
    SETTHR(CURCTL.CTL.NTHREQ, npile, 1);
    const double start = omp_get_wtime();
#pragma omp parallel for schedule(static)
    for (int item = 0; item < 2; ++item) {
      if (item == 0) {
        item0(s, call);
      } else {
        item1(s, call);
      }
    }
    RUNTIM.TPRINT += omp_get_wtime() - start;
  }
  close_unit(unit::TMPTAB);
}

}  // namespace

void pile_top_title(int32_t ip) {
  write_formatted(unit::RESULTS, FMT_PILE_RESULTS, ip);
  write_formatted(unit::RESULTS, FMT_TOP_TITLE);
  axes_title(true);
}

void axes_title(bool global) {
  write_formatted(unit::RESULTS, global ? FMT_GLOBAL_AXES : FMT_PILE_AXES);
}

void along_pile_table(const PileSnapshot& s, const WriterCall& call) {
  if (call.along_level >= 1) {
    write_formatted(unit::RESULTS, FMT_EFFECTS);
    PrintSwitches sw;
    PRTSW(call.IENVF, s.ILSCRV, CURCTL.CTL.IAXVAR, RUNCTL.IANTYP, sw);
    ALPHDR(0, sw);
    ALPTAB(sw, s.last, call.step, s.HINC, s.V);
  }
  ALPEXT(s.ip, s.last, s.HINC, s.V);
}

void report2_pile_block(const PileSnapshot& s, int n) {
  const int u = unit::REPORT2;
  const double stress = s.TG[2 * n];
  write_formatted(u, FMT_PILE, s.ip);
  write_formatted(u, FMT_TOP_GLOBAL_REPORT2);
  report2_row(s.TG, stress, n);
  write_formatted(u, FMT_TOP_LOCAL_REPORT2);
  report2_row(s.TL, stress, n);
  write_formatted(u, FMT_EFFECTS_REPORT2);
  ALPDAT(s.last, s.ILSCRV, CURCTL.CTL.IAXVAR, CURCTL.ICOMB, RUNCTL.IANTYP, s.HINC, s.V);
}

void top_records(const PileSnapshot& s, int n) {
  const double stress = UNITKI(s.TG[2 * n]);
  double rec[7];
  for (const double* top : {s.TG, s.TL}) {
    write_top_record(s.ip, top, n);
    for (int k = 0; k < n; ++k) rec[k] = UNITKI(top[n + k]);
    rec[n] = stress;
    write_top_record(s.ip, rec, n + 1);
  }
}

void write_results(int32_t KIND, int32_t MM, int32_t n, PileBlockWriter item0,
                   PileBlockWriter item1, SummaryWriter summary) {
  const int32_t npile = RUNCTL.NPILE < MXPILE ? RUNCTL.NPILE : MXPILE;
  const int32_t ILSFLG = settlement_curve_flag(npile);
  WriterCall call;
  writer_levels(KIND, call);

  if (MM >= 1 && !envelope_headings(KIND, MM, n)) return;
  write_pile_blocks(npile, MM, call, item0, item1);

  PrintSwitches sw;
  PRTSW(call.IENVF, ILSFLG, CURCTL.CTL.IAXVAR, RUNCTL.IANTYP, sw);
  summary(npile, sw);
}

void ENVEWR(int32_t KIND, int32_t MM) {
  write_results(KIND, MM, 6, write_report2_block, write_results_block, SUMWR);
}

}  // namespace korva
