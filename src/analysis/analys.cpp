// The loop over the load cases and the load combinations: the report
// headings of every case, the progress lines and stop polls through which the
// host follows and stops the run, the copy of each case's controls, its load
// set-up at the cap origin and on the pile nodes, the solve, the timing block,
// the envelopes after each series, and at the end the p-y curve printing and
// the curve export.
#include <algorithm>
#include <initializer_list>
#include <string>

#include "analysis/analysis.h"
#include "analysis/loop.h"
#include "common/anctl.h"
#include "common/envtables.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/platform.h"
#include "common/progress.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/timing.h"
#include "common/unitnumbers.h"
#include "input/input.h"
#include "input/loads.h"
#include "plate/plate.h"
#include "report/report.h"
#include "soil/pycurves.h"
#include "solver/solver.h"

namespace korva {

namespace {

const Format FMT_PROCEEDING("(/,/,/,5X,'COMPUTATION IS PROCEEDING......')");
const Format FMT_RESULTS_HEAD("(/,/,/,/,17X,'*****',5X,'COMPUTATION RESULTS',5X,'*****',/)");
const Format FMT_RESULTS_TITLE("(/,/,5X,A80)");
const Format FMT_TITLE("(A80)");
const Format FMT_TEXT("(A)");
const Format FMT_SERIES_LINES("(/,/,17X,'*****',5X,A,5X,'*****')");
const Format FMT_SERIES_REPORT("(/,/,/,/,17X,'*****',5X,A,5X,'*****')");
const Format FMT_CASE_REPORT("(/,/,/,5X,'LOAD CASE : ',I5,/,5X,'CASE NAME : ',A80,/,5X,'LOAD TYPE : ',A32)");
const Format FMT_CASE_RUNTIME("(/,/,/,5X,'LOAD CASE : ',I5,/,5X,'CASE NAME : ',A80)");
const Format FMT_CASE_NUMBER("('LOAD CASE : ',I5)");
const Format FMT_CASE_LINES("(/,5X,'LOAD CASE : ',I5)");
const Format FMT_COMB_REPORT("(/,/,/,5X,'LOAD COMB. : ',I5,/,5X,'COMB. NAME : ',A80)");
const Format FMT_COMB_NUMBER("('LOAD COMB. : ',I5)");
const Format FMT_COMB_LINES("(/,5X,'LOAD COMB : ',I5)");
const Format FMT_NOTE("(5X,A)");
const Format FMT_TOTAL_LOAD("(6X,'ANALYSIS DUE TO TOTAL LOAD')");
const Format FMT_CASE_FINISHED("('     ANALYSIS FOR LOAD CASE ',I3,'/',I3,' FINISHED',/)");
const Format FMT_COMB_FINISHED("('     ANALYSIS FOR LOAD COMB. ',I3,'/',I3,' FINISHED',/)");
const Format FMT_PROGRESS_CASE("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,A)");
const Format FMT_PROGRESS_COMB("('- ANALYSIS FOR LOAD COMB. ',I3,'/',I3,A)");
// A case or combination that a stop left unstarted, on the status file.
const Format FMT_NOT_STARTED("(6X,'ANALYSIS NOT STARTED')");
const Format FMT_STATUS_NOT_STARTED("('    4 ANALYSIS STOPPED BY THE USER BEFORE IT STARTED')");
const Format FMT_TABLE_N("(/,/,/,/,/,5X,'* TABLE N *   PRINTED P-Y CURVES')");

// Writes one record on the report units given.
template <class... A>
void write_on(std::initializer_list<int> units, const Format& fmt, const A&... args) {
  for (int u : units) write_formatted(u, fmt, args...);
}

void write_runtime(const Format& fmt, auto&&... args) {
  write_formatted(unit::RUNTIME, fmt, args...);
  flush_unit(unit::RUNTIME);
}

void progress(const Format& fmt, int32_t number, int32_t count, const char* what) {
  write_progress_records({format_text(fmt, number, count, what)}, 2);
}

// A stop request ends the loop: the work files the loop holds open are
// closed (the stiffness matrix file only while the load cases run).
bool stopped(LoopState& s, bool cases, int32_t& status) {
  if (!stop_requested()) return false;
  status = korva::status::STOPPED;
  if (cases) close_unit(unit::KMATRIX);
  if (s.SCROPN == 1) {
    close_unit(unit::ESTSCR);
    s.SCROPN = 0;
  }
  return true;
}

// Analyses load case c: its points, the last one under the total load.
bool analyse_case(LoopState& s, int32_t c, int32_t& status) {
  write_formatted(unit::SUMLINES, FMT_CASE_LINES, c);
  write_formatted(unit::DEBUG, FMT_CASE_NUMBER, c);
  copy_case_controls(c);
  CURCTL.ILINSP = 0;
  if (!case_points_allowed(c, status)) return false;

  const bool prescribed = LCASE.LCSPEC(c) == 1;
  s.FLOAD = LCASE.LCEQL(c);
  if (prescribed) CAPBC(c, s.FLOAD, s.BCFRC, s.BCDISP, s.BCLOC, s.BCIFLG);
  if (CURCTL.IMODE <= 0) {
    DLOADC(c);
    SMOVEC(c);
  } else {
    DLZERO();
    SMZERO();
  }
  refill_base_copies(s, prescribed);
  return case_points(s, c, prescribed, status);
}

// Solves the loop's current load once with the solver of the model's
// dimension (kind 0 a point of load case c, 1 a combination with c = 0).
// False on a non-zero status, with the estimation scratch file closed.
bool run_solver(LoopState& s, int32_t kind, int32_t c, int32_t& status) {
  status = 0;
  if (SMOVPRF.NSMJ2 > 0) SMFACT(c);
  if (two_d()) {
    group_solvers.solve2d(kind, s.PYFLG, status, s.cap_load, s.cap_disp, s.FLOAD, s.BCFRC,
                          s.BCDISP, s.BCLOC, s.BCIFLG);
    flush_unit(unit::RUNTIME);
  } else {
    group_solvers.solve3d(kind, s.PYFLG, status, s.cap_load, s.cap_disp, s.FLOAD, s.BCFRC,
                          s.BCDISP, s.BCLOC, s.BCIFLG);
  }
  if (status == 0) return true;
  if (s.SCROPN == 1) {
    close_unit(unit::ESTSCR);
    s.SCROPN = 0;
  }
  return false;
}

// Analyses load combination b once under its total load; the prescribed cap
// values of the load cases never apply to a combination.
bool analyse_combination(LoopState& s, int32_t b, int32_t& status) {
  write_formatted(unit::SUMLINES, FMT_COMB_LINES, b);
  copy_combination_controls(b);
  ANCTL.IPOINT = 1;
  ANCTL.IDOF = 1;
  ANCTL.ISTFLP = 0;
  ANCTL.IINCPT = 0;
  CURCTL.ILINSP = 0;

  EQLOADM(b, s.FLOAD);
  DLOADM(b);
  SMOVEM(b);
  refill_base_copies(s, false);

  EQLOADM(b, s.FLOAD);
  DLOADM(b);
  EQLOADD(s.FLOAD);
  SMOVEM(b);
  refill_base_copies(s, false);
  s.FLOAD = s.FLOADB;
  total_load_status_line();
  return run_solver(s, 1, 0, status);
}

// The timing block of the case or combination just finished; the next block
// covers only what follows.
void case_timing() {
  const double elapsed = wall_clock() - RUNTIM.TELAPS;
  RUNTIM.TCASE = elapsed - RUNTIM.TACCUM;
  TIMREP(0);
  RUNTIM.TACCUM = elapsed;
  RUNTIM.TPARAL = 0.0;
  RUNTIM.TSERIAL = 0.0;
  RUNTIM.TPRINT = 0.0;
}

void series_headings(const char* title) {
  write_formatted(unit::SUMLINES, FMT_SERIES_LINES, title);
  write_on({unit::RESULTS, unit::SUMMARY}, FMT_SERIES_REPORT, title);
  write_on({unit::REPORT2, unit::STATUS}, FMT_TEXT, title);
  ENVRES.NCASEA = 1;
  ENVRES.NFLEXA = 0;
  ENVRES.SHORTA.clear();
  ENVRES.BEYONDA.clear();
  if (two_d()) {
    ENVINIT2D();
  } else {
    ENVINIT();
  }
}

void envelopes(int32_t kind) {
  for (int32_t mm = 1; mm <= 2; ++mm) {
    if (two_d()) {
      ENVEWR2D(kind, mm);
    } else {
      ENVEWR(kind, mm);
    }
  }
}

void not_analysed_status_lines() {
  write_formatted(unit::STATUS, FMT_TEXT, "       ANALYSIS TO NOT RUN   ");
  write_formatted(unit::STATUS, FMT_TEXT, "     9 ANALYSIS NOT PERFORMED");
}

void not_analysed(const char* note) {
  write_on({unit::RESULTS, unit::SUMMARY}, FMT_NOTE, note);
  write_runtime(FMT_NOTE, note);
  not_analysed_status_lines();
}

// The load cases and combinations that a stop left unstarted, from case
// `first_case` and combination `first_comb` on: each gets its heading on
// the status file and a coded line of the stop (a case marked not to be
// analysed the lines it has in every run), so that the file says of every
// case and combination of the input what became of it, however early the
// stop came (while the input was read, say).
void unstarted_status_lines(int32_t first_case, int32_t first_comb) {
  const auto series = [](const char* title, int32_t first, int32_t n, const Format& heading, auto skip) {
    if (first == 1 && n >= 1) write_formatted(unit::STATUS, FMT_TEXT, title);
    for (int32_t k = std::max(first, int32_t(1)); k <= n; ++k) {
      write_formatted(unit::STATUS, heading, k);
      if (skip(k)) {
        not_analysed_status_lines();
      } else {
        write_formatted(unit::STATUS, FMT_NOT_STARTED);
        write_formatted(unit::STATUS, FMT_STATUS_NOT_STARTED);
      }
    }
  };
  series("LOAD CASES RESULTS ", first_case, LCASE.NLCASE, FMT_CASE_NUMBER,
         [](int32_t c) { return LCASE.LCSKIP(c) == 1; });
  series("LOAD COMBINATIONS RESULTS ", first_comb, LCOMB.NLCOMB, FMT_COMB_NUMBER,
         [](int32_t b) { return LCOMB.CBSKIP(b) == 1; });
}

// The load cases, one after the other. False when the loop must end (a stop
// request or a solver failure); the stiffness matrix file is then closed.
// `headed` is the last case whose heading stands on the status file.
bool case_loop(LoopState& s, int32_t& status, int32_t& headed) {
  const int32_t n = LCASE.NLCASE;
  for (int32_t c = 1; c <= n; ++c) {
    CURCTL.ICASE = c;
    progress(FMT_PROGRESS_CASE, c, n, " STARTED");
    if (stopped(s, true, status)) return false;
    CURCTL.ICOMB = 0;
    CURCTL.IMODE = 0;
    if (c == 1) series_headings("LOAD CASES RESULTS ");

    const std::string& name = LCASE.LCNAME(c);
    write_on({unit::RESULTS, unit::SUMMARY}, FMT_CASE_REPORT, c, name, LDTYPE(LCASE.LCTYPE(c)));
    write_runtime(FMT_CASE_RUNTIME, c, name);
    write_on({unit::REPORT2, unit::STATUS}, FMT_CASE_NUMBER, c);
    headed = c;
    if (LCASE.LCSKIP(c) == 1) {
      not_analysed("NOTE: LOAD CASE WILL NOT BE ANALYZED");
      continue;
    }
    if (!analyse_case(s, c, status)) return false;

    progress(FMT_PROGRESS_CASE, c, n, " FINISHED");
    write_runtime(FMT_CASE_FINISHED, c, n);
    case_timing();
    if (stopped(s, true, status)) return false;
  }
  return true;
}

bool combination_loop(LoopState& s, int32_t& status, int32_t& headed) {
  const int32_t n = LCOMB.NLCOMB;
  for (int32_t b = 1; b <= n; ++b) {
    CURCTL.ICASE = b;
    progress(FMT_PROGRESS_COMB, b, n, " STARTED");
    if (stopped(s, false, status)) return false;
    CURCTL.ICOMB = b;
    CURCTL.IMODE = 0;
    if (b == 1) series_headings("LOAD COMBINATIONS RESULTS ");

    write_on({unit::RESULTS, unit::SUMMARY}, FMT_COMB_REPORT, b, LCOMB.CBNAME(b));
    write_runtime(FMT_COMB_REPORT, b, LCOMB.CBNAME(b));
    write_on({unit::REPORT2, unit::STATUS}, FMT_COMB_NUMBER, b);
    headed = b;
    if (LCOMB.CBSKIP(b) == 1) {
      not_analysed("NOTE: LOAD COMB WILL NOT BE ANALYZED");
      continue;
    }
    if (!analyse_combination(s, b, status)) return false;

    progress(FMT_PROGRESS_COMB, b, n, " FINISHED");
    write_runtime(FMT_COMB_FINISHED, b, n);
    case_timing();
    if (stopped(s, false, status)) return false;
  }
  return true;
}

// The group solvers as the loop calls them (the three-dimensional one has
// no use for the 2D solver's printing cell). With the flexible-cap option a
// three-dimensional case goes to the plate model instead of the rigid-cap
// solver.
void solve3d_run(int32_t KIND, int32_t& /*PYFLG*/, int32_t& STATUS, CapVector& load_out,
                 CapVector& disp_out, CapVector& FLOAD, CapVector& BCFRC, CapVector& BCDISP,
                 double BCLOC[6], int32_t BCIFLG[6]) {
  if (RUNCTL.IFLXCP > 0) {
    reset_case_counters();
    ++ENVRES.NFLEXA;
    FLEXCAP(FLOAD, STATUS);
    RUNCTL.IPRINT = 0;
    return;
  }
  SOLVE(KIND, STATUS, load_out, disp_out, FLOAD, BCFRC, BCDISP, BCLOC, BCIFLG);
}

// The plane triples of the packed vectors go to the solver and come back
// into them; the point of definition (x, y) and the flags take the first
// places as they are.
void solve2d_run(int32_t KIND, int32_t& PYFLG, int32_t& STATUS, CapVector& load_out,
                 CapVector& disp_out, CapVector& FLOAD, CapVector& BCFRC, CapVector& BCDISP,
                 double BCLOC[6], int32_t BCIFLG[6]) {
  PlaneVector load = plane_of_packed(load_out), disp = plane_of_packed(disp_out);
  PlaneVector P = plane_of_packed(FLOAD), values = plane_of_packed(BCDISP);
  SOLVE2D(KIND, PYFLG, STATUS, load, disp, P, plane_of_packed(BCFRC), values, BCLOC, BCIFLG);
  store_packed(load_out, load);
  store_packed(disp_out, disp);
  store_packed(FLOAD, P);
  store_packed(BCDISP, values);
}

}  // namespace

// The base copies of the load at the origin and of the prescribed cap
// displacements; a 2D solver reads the moment about Z in the third place,
// and with it the flag that tells whether the rotation or the moment is
// prescribed.
void refill_base_copies(LoopState& s, bool prescribed) {
  s.FLOADB = two_d() ? packed_for_plane(s.FLOAD) : s.FLOAD;
  if (!prescribed) return;
  if (two_d()) {
    s.BCDISB = packed_for_plane(s.BCDISP);
    pack_flags_for_plane(s.BCIFLG);
  } else {
    s.BCDISB = s.BCDISP;
  }
}

// The whole load set-up of a load case: the load at the origin (with the
// prescribed cap values when the case has them), the distributed loads and
// soil movements on the pile nodes, and the axial resultants of the
// distributed loads added to the load at the origin.
void case_load_setup(LoopState& s, int32_t c, bool prescribed) {
  s.FLOAD = LCASE.LCEQL(c);
  if (prescribed) CAPBC(c, s.FLOAD, s.BCFRC, s.BCDISP, s.BCLOC, s.BCIFLG);
  DLOADC(c);
  EQLOADD(s.FLOAD);
  SMOVEC(c);
}

// Solves the current point of load case c once. Returns false when the
// solver left a non-zero status: the loop then ends with it.
bool solve_case_point(LoopState& s, int32_t c, int32_t& status) {
  open_unit(unit::EQSTIFF, FILNAM.NAME[namesdat::EQSTIFF]);
  write_formatted(unit::EQSTIFF, FMT_CASE_NUMBER, c);
  const bool solved = run_solver(s, 0, c, status);
  close_unit(unit::EQSTIFF);
  if (!solved) close_unit(unit::KMATRIX);
  return solved;
}

GroupSolvers run_group_solvers() { return {solve3d_run, solve2d_run}; }
GroupSolvers group_solvers = run_group_solvers();

void total_load_status_line() { write_formatted(unit::STATUS, FMT_TOTAL_LOAD); }

void ANALYS(int32_t ipyprt, int32_t& status) {
  LoopState s;

  write_formatted(unit::RUNTIME, FMT_PROCEEDING);
  write_on({unit::RESULTS, unit::SUMMARY}, FMT_RESULTS_HEAD);
  write_on({unit::RESULTS, unit::SUMMARY}, FMT_RESULTS_TITLE, RUNCTL.TITLES[0]);
  write_formatted(unit::REPORT2, FMT_TEXT, "** COMPUTATION RESULTS **");
  write_formatted(unit::REPORT2, FMT_TITLE, RUNCTL.TITLES[0]);
  write_formatted(unit::STATUS, FMT_TEXT, "COMPUTATION RESULTS");
  write_formatted(unit::STATUS, FMT_TITLE, RUNCTL.TITLES[0]);
  ENVRES.NCASEA = 0;
  ENVRES.NFLEXA = 0;
  CURCTL.ILINSP = 0;
  reset_analysis_state();  // the point and target cells start clean in every run

  // The stiffness matrix file stays open while the load cases run. A stop
  // leaves the cases and combinations after the last one headed unstarted.
  int32_t cases_headed = 0, combinations_headed = 0;
  open_unit(unit::KMATRIX, FILNAM.NAME[namesdat::KMATRIX]);
  if (!case_loop(s, status, cases_headed)) {
    if (status == korva::status::STOPPED) unstarted_status_lines(cases_headed + 1, 1);
    return;
  }
  close_unit(unit::KMATRIX);
  if (ENVCTL.IENVLC > 0) envelopes(1);

  if (!combination_loop(s, status, combinations_headed)) {
    if (status == korva::status::STOPPED) unstarted_status_lines(LCASE.NLCASE + 1, combinations_headed + 1);
    return;
  }
  if (ENVCTL.IENVLB > 0) envelopes(2);

  // The requested p-y curves and the curve export, after every analysis.
  RUNCTL.IPYPRT = ipyprt;
  if (RUNCTL.IPYPRT != 0) {
    PYWHL.IPYSTO = 0;
    write_formatted(unit::ECHO, FMT_TABLE_N);
    PYPRT(status);
  }
  // A printed curve beyond the range of numbers has refused the run.
  if (RUNCTL.ICRV28 == 1 && status != status::BAD_VALUE) write_curve_export(status);
  if (RUNCTL.IPYPRT == 1) RUNCTL.IPYPRT = 0;
  RUNCTL.IPRINT = 0;
}

}  // namespace korva
