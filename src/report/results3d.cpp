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

// What the call writes and with which controls.
struct WriterCall {
  int32_t KIND = 0;
  int32_t IENVF = 0;
  int32_t top_level = 0;    // output level of the pile-top tables (0: none)
  int32_t along_level = 0;  // output level of the along-pile table (0: none)
  int32_t step = 0;         // node print step of the along-pile table
};

// Work item 0: the pile's block of the second report file.
void write_report2_block(const PileSnapshot& s) {
  const int u = unit::REPORT2;
  const double stress = s.TG[12];
  write_formatted(u, FMT_PILE, s.ip);
  write_formatted(u, FMT_TOP_GLOBAL_REPORT2);
  report2_row(s.TG, stress);
  write_formatted(u, FMT_TOP_LOCAL_REPORT2);
  report2_row(s.TL, stress);
  write_formatted(u, FMT_EFFECTS_REPORT2);
  ALPDAT(s.last, s.ILSCRV, CURCTL.IAXVAR, CURCTL.ICOMB, RUNCTL.IANTYP, s.HINC, s.V);
}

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
  const double stress = UNITKI(s.TG[12]);
  double rec[7];
  write_top_record(s.ip, s.TG, 6);
  for (int k = 0; k < 6; ++k) rec[k] = UNITKI(s.TG[6 + k]);
  rec[6] = stress;
  write_top_record(s.ip, rec, 7);
  write_top_record(s.ip, s.TL, 6);
  for (int k = 0; k < 6; ++k) rec[k] = UNITKI(s.TL[6 + k]);
  write_top_record(s.ip, rec, 7);

  const int u = unit::RESULTS;
  if (call.top_level >= 1) {
    write_formatted(u, FMT_PILE_RESULTS, s.ip);
    write_formatted(u, FMT_TOP_TITLE);
    write_formatted(u, FMT_GLOBAL_AXES);
    results_top_tables(s.TG, s.TG[12], true);
    write_formatted(u, FMT_PILE_AXES);
    results_top_tables(s.TL, s.TG[12], false);
  }
  if (call.along_level >= 1) {
    write_formatted(u, FMT_EFFECTS);
    PrintSwitches sw;
    PRTSW(call.IENVF, s.ILSCRV, CURCTL.IAXVAR, RUNCTL.IANTYP, sw);
    ALPHDR(0, sw);
    ALPTAB(sw, s.last, call.step, s.HINC, s.V);
  }
  ALPEXT(s.ip, s.last, s.HINC, s.V);
}

// Envelope headings on four files and the cap table from CAPENVA.
void envelope_headings(int32_t KIND, int32_t MM) {
  const std::string_view E = KIND == 1 ? "LOAD CASE ENV : " : "LOAD COMB. ENV : ";
  const std::string_view N = KIND == 1 ? "CASE NAME     : " : "COMB. NAME     : ";
  const std::string_view d = MM == 1 ? "1" : "2";
  const std::string_view T = MM == 1 ? "MINIMUM ENVELOPE" : "MAXIMUM ENVELOPE";
  write_formatted(unit::RESULTS, FMT_ENV_TITLE, E, d, N, T);
  write_formatted(unit::SUMMARY, FMT_ENV_TITLE, E, d, N, T);
  write_formatted(unit::REPORT2, FMT_ENV_REPORT2, E, d);
  write_formatted(unit::STATUS, FMT_ENV_STATUS, E, d, T);

  const int load_block = MM == 1 ? CAPMNL : CAPMXL;
  const int disp_block = MM == 1 ? CAPMND : CAPMXD;
  double L[NCAPDF], D[NCAPDF];
  for (int k = 1; k <= NCAPDF; ++k) {
    L[k - 1] = ENVRES.CAPENVA(load_block, k);
    D[k - 1] = ENVRES.CAPENVA(disp_block, k);
  }
  write_table_l_heading(unit::RESULTS);
  write_cap_table(unit::RESULTS, CapTable::envelope_results, NCAPDF, L, D);
  write_table_l_heading(unit::SUMMARY);
  write_cap_table(unit::SUMMARY, CapTable::envelope_summary, NCAPDF, L, D);
  write_table_m_headings();
  write_table_l_heading(unit::REPORT2);
  write_cap_table(unit::REPORT2, CapTable::report2, NCAPDF, L, D);
}

}  // namespace

void ENVEWR(int32_t KIND, int32_t MM) {
  const int32_t npile = RUNCTL.NPILE < MXPILE ? RUNCTL.NPILE : MXPILE;

  // The axial indicator of the summary tables: 1 when every pile has a user
  // load-settlement curve (or there is no pile), else -1.
  int32_t ILSFLG = 1;
  for (int32_t p = 1; p <= npile; ++p) {
    if (PILTAB.ILSCRV(p) <= 0) {
      ILSFLG = -1;
      break;
    }
  }

  WriterCall call;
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

  if (MM >= 1) envelope_headings(KIND, MM);
  write_table_m_report2_heading();

  // The snapshot is 48 KB: it lives on the heap (no pile is written when
  // it cannot be had).
  std::unique_ptr<PileSnapshot> snapshot(new (std::nothrow) PileSnapshot);
  open_unit(unit::TMPTAB, FILNAM.NAME[namesdat::TMPTAB]);
  for (int32_t p = 1; p <= npile && snapshot; ++p) {
    PileSnapshot& s = *snapshot;
    take_snapshot(s, p, MM);
    SETTHR(CURCTL.NTHREQ, npile, 1);
    const double start = omp_get_wtime();
#pragma omp parallel for schedule(static)
    for (int item = 0; item < 2; ++item) {
      if (item == 0) {
        write_report2_block(s);
      } else {
        write_results_block(s, call);
      }
    }
    RUNTIM.TPRINT += omp_get_wtime() - start;
  }
  close_unit(unit::TMPTAB);

  PrintSwitches sw;
  PRTSW(call.IENVF, ILSFLG, CURCTL.IAXVAR, RUNCTL.IANTYP, sw);
  SUMWR(npile, sw);
}

}  // namespace korva
