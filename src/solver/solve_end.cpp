// The end of a three-dimensional solve: the pile warnings of the last
// iteration, then, by the kind of point, the not-converged records, the
// records of the stiffness estimation scratch files, the pushover step, the
// target-deflection records or the reports of the case (the cap tables at
// the origin, the group reduction factors, the passive resistance of the
// cap, the results pass and the results writer), and the status-file line.
//
// A results pass (or equivalent-stiffness pass) that ends with a fatal run
// status returns at once: no writer runs on the incomplete results and no
// status line claims a solution.
#include <cmath>
#include <cstdint>
#include <string>
#include <span>
#include <string_view>

#include "common/anctl.h"
#include "common/envtables.h"
#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/numeric.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/unitconv.h"
#include "input/loads.h"
#include "report/report.h"
#include "solver/capelements.h"
#include "solver/group.h"
#include "solver/solve_state.h"
#include "solver/solver.h"

namespace korva {

namespace {

// ---- status file ----

const Format FMT_STATUS_COMPLETED("('    1 ANALYSIS COMPLETED')");
const Format FMT_STATUS_PARTIAL("('    2 SOLUTION AT ',F8.2,' % OF THE TOTAL LOAD')");
const Format FMT_STATUS_NO_CONVERGENCE("('    3 NO CONVERGENCE ON PILE CAP')");
const Format FMT_STATUS_TARGET_OPEN("('    10 ANALYSIS COMPLETED')");

// ---- pile warnings ----

const Format FMT_WARNING_FIRST("(/,5X,'** WARNING **  ',A)");
const Format FMT_WARNING_SECOND("(20X,A)");
const Format FMT_WARNING_THIRD("(20X,A,A)");
const Format FMT_WARNING_MAXIMUM("(/,5X,'** WARNING **  ','SOME PILES REACHED MAXIMUM',A)");

struct WarningKind {
  std::string_view first, second, third, fourth, maximum;
};
constexpr WarningKind WARNING_KINDS[3] = {
    {"SOME PILES MAY FAIL IN BEARING!", "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
     "MAXIMUM DISPLACEMENT DEFINED", " IN AXIAL LOAD-DISPLACEMENT CURVE", " IN BEARING!"},
    {"SOME PILES MAY FAIL IN PULL OUT!", "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
     "MINIMUM DISPLACEMENT DEFINED", " IN AXIAL LOAD-DISPLACEMENT CURVE", " IN PULL OUT!"},
    {"SOME PILES MAY FAIL IN TORSION!", "TORSIONAL ROTATION ESTIMATED IS LARGER/SMALLER",
     "THAN MAXIMUM/MINIMUM ROTATION DEFINED", " IN TORQUE-ROTATION CURVE", " IN TORSION!"},
};
// Records of one warning in the pile warnings file, and their length.
constexpr int WARNING_RECORDS = 3;
constexpr int WARNING_RECORD_LENGTH = 256;

// ---- scratch files and pushover lines ----

// The point number, then up to seven reals in the general form with 8
// significant digits, 18 columns each and 3 blanks between.
const Format FMT_SCRATCH("(5X,I5,2X,1P,7(G18.8,:,3X))");
const Format FMT_STEP_LINE("(/,4X,'   N:',I5,'  FACTOR :',F10.4)");
const Format FMT_NOT_ACHIEVED("('    ** SOLUTION NOT ACHIEVED ',/,'    ** NO CONVERGENCE ON PILE CAP')");

// ---- target deflection ----

const Format FMT_TARGET(
    "(/,5X,'STIFFNESS ESTIMATION, ',' COMPUTED DEF.: ',F11.4,' TARGET DEF.: ',F11.4,' ERROR(%): ',"
    "F11.4)");
const Format FMT_TARGET_LIMIT(
    "(/,5X,'STIFFNESS ESTIMATION, ',' MAX. ITER. REACHED, ',' COMPUTED DEF.: ',F11.4,"
    "' TARGET DEF.: ',F11.4,' ERROR(%): ',F11.4)");
const Format FMT_EQV_MATRIX("(5X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");

// ---- case reports ----

const Format FMT_FACTORS_TITLE(
    "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,'GROUPS, COMBINED Y AND Z DIRECTIONS')");
const Format FMT_FACTORS_PREDEFINED(
    "(7X,'USING A PREDEFINED MOVEMENT',7X,'                                 ')");
const Format FMT_FACTORS_ESTIMATED(
    "(7X,'ESTIMATED USING MOVEMENT IN',1X,'THE DIRECTION OF PILE CAP DISPLACEMENTS',/,7X,"
    "'                                 ')");
const Format FMT_FACTORS_HEAD("(7X,'     GROUP NO     P-FACTOR     Y-FACTOR        ',/)");
const Format FMT_FACTORS_REPORT2("(7X,'*REDUCTION FACTORS FOR CLOSELY-SPACED PILE*')");

const Format FMT_TABLE_L("(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
const Format FMT_TABLE_L_LINES("(/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
const Format FMT_TABLE_L_REPORT2("(5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
const Format FMT_LOAD_TITLE("(/,/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
const Format FMT_LOAD_FORCES("(/,/,11X,'VERT. LOAD,',A4,4X,'HOR. LOAD Y,',A4,3X,'HOR. LOAD Z,',A4)");
const Format FMT_LOAD_MOMENTS(
    "(/,10X,'MOMENT X ,',A3,A1,A2,4X,'MOMENT Y,',A3,A1,A2,4X,'MOMENT Z,',A3,A1,A2)");
const Format FMT_DISP_TITLE("(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
const Format FMT_DISP_TRANSL(
    "(/,/,10X,'  VERTICAL ,',A2,6X,'HORIZONTAL Y,',A2,5X,'HORIZONTAL Z,',A2)");
const Format FMT_DISP_ROT("(/,10X,'ANGLE ROT. X,',A3,4X,'ANGLE ROT. Y,',A3,4X,'ANGLE ROT. Z,',A3)");
const Format FMT_ITERATIONS_RESULTS("(/,/,10X,'NUMBER OF GLOBAL ITERATIONS = ',I4)");
const Format FMT_ITERATIONS_RUNTIME("(/,10X,'NUMBER OF GLOBAL ITERATIONS = ',I4,/)");
const Format FMT_LOAD_TITLE_LINES("(/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
const Format FMT_LOAD_HEAD_LINES(
    "(11X,'LOAD X,',A3,5X,'LOAD Y,',A3,5X,'LOAD Z,',A3,3X,' MOM X,',A3,A1,A2,2X,' MOM Y,',A3,A1,A2,"
    "2X,' MOM Z,',A3,A1,A2)");
const Format FMT_DISP_TITLE_LINES("(/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
const Format FMT_DISP_HEAD_LINES(
    "(12X,'DISP X,',A2,6X,'DISP Y,',A2,6X,'DISP Z,',A2,5X,' ROT X,',A3,5X,' ROT Y,',A3,5X,"
    "' ROT Z,',A3)");
const Format FMT_LOAD_REPORT2("('* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
const Format FMT_DISP_REPORT2("('* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
const Format FMT_PARTIAL(
    "(/,5X,'** WARNING **  ','  KORVA COULD NOT GET SOLUTION FOR 100% OF THE LOAD',/,5X,"
    "'               ','  RESULTS ARE FOR ',F8.2,'% OF THE TOTAL LOAD',/)");
const Format FMT_PASSIVE_TITLE("(/,/,5X,'* PASSIVE RESISTANCE IN PILE CAP *')");
const Format FMT_PASSIVE_HEAD(
    "(/,13X,'HOR. LOAD Y,',A3,4X,'HOR. LOAD Z,',A3,6X,'POSITION,',A3,6X,'EQ. DIAM,',A3)");
const Format FMT_PASSIVE_REPORT2("('* PASSIVE RESISTANCE IN PILE CAP *')");
const Format FMT_TABLE_M("(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
const Format FMT_TABLE_M_LINES("(/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");

// The threshold below which a load component (or a cap displacement) is
// not divided by: the single-precision 1.0E-14.
constexpr double SMALL = double(1.0e-14f);

void status_line(const Format& f) { write_formatted(unit::STATUS, f); }

// Component k (1..6) of a cap vector; 0 outside the six components.
double component(const double* v, int32_t k) { return k >= 1 && k <= 6 ? v[k - 1] : 0.0; }

void scratch_record(int u, int32_t idof, const double* v, int n) { write_scratch_record(u, idof, v, n); }

// The group force evaluation of the passes after the stepping.
void force_pass(const SolveState& s, double F[6], const double U[6], int32_t& status) {
  if (s.force != nullptr) {
    s.force(F, U, status);
  } else {
    FVEC(F, U, status);
  }
}

// One pass of the force evaluation at the solution with the pass word
// `pass` (1 results, 2 equivalent stiffnesses), with the temporary table
// file open around it.
void results_pass(const SolveState& s, int32_t pass, int32_t& status) {
  double F[6];
  open_unit(unit::TMPTAB, FILNAM.NAME[17]);
  RUNCTL.IPRINT = pass;
  force_pass(s, F, s.U, status);
  close_unit(unit::TMPTAB);
}

// ---- pile warnings of the last iteration ----

void copy_pile_warnings() {
  const bool to_results = CURCTL.IMODE <= 0 && ANCTL.IINCPT <= 0;
  const int32_t counts[3] = {RUNCTL.NWBRG, RUNCTL.NWPUL, RUNCTL.NWTOR};
  for (int k = 0; k < 3; ++k) {
    if (counts[k] <= 0) continue;
    const WarningKind& w = WARNING_KINDS[k];
    if (to_results) {
      write_formatted(unit::RESULTS, FMT_WARNING_FIRST, w.first);
      write_formatted(unit::RESULTS, FMT_WARNING_SECOND, w.second);
      write_formatted(unit::RESULTS, FMT_WARNING_THIRD, w.third, w.fourth);
    }
    if (RUNCTL.ICRVMX == 1) {
      write_formatted(unit::RUNTIME, FMT_WARNING_MAXIMUM, w.maximum);
    } else {
      write_formatted(unit::RUNTIME, FMT_WARNING_FIRST, w.first);
    }
    flush_unit(unit::RUNTIME);
    RUNCTL.IPILER = 3;
  }
  if (RUNCTL.IPILER != 3) return;

  // The whole records of the warnings, in the order of the file; a file
  // that holds fewer records gives the records it has.
  const int64_t records =
      int64_t(WARNING_RECORDS) * (int64_t(counts[0] > 0 ? counts[0] : 0) +
                                  (counts[1] > 0 ? counts[1] : 0) + (counts[2] > 0 ? counts[2] : 0));
  if (open_unit(unit::PWARN, FILNAM.NAME[21]) == 0) {
    std::string record;
    for (int64_t r = 0; r < records; ++r) {
      if (read_record(unit::PWARN, record, WARNING_RECORD_LENGTH) != 0) break;
      if (to_results) write_record(unit::RESULTS, record);
      write_record(unit::RUNTIME, record);
    }
    close_unit(unit::PWARN);
    flush_unit(unit::RUNTIME);
  }
  if (TGTHIST.ITGSW == 1) TGTHIST.ITGST = -1;
}

// ---- records of the scratch files of the stiffness estimation ----

// A point whose load stepping reached a solution. P, U and F are those of
// the last iteration; the force is written in the sense of the load.
void estimation_records(const SolveState& s) {
  const int32_t k = ANCTL.IPOINT;
  const int32_t idof = ANCTL.IDOF;
  const double a = std::fabs(component(s.P_iter, k));
  double v[7];
  if (ANCTL.ISTFLP == 1) {
    const double uk = component(s.U, k);
    v[0] = uk;
    for (int i = 0; i < 6; ++i) v[1 + i] = -s.F[i];
    scratch_record(unit::ESTSCR, idof, v, 7);
    // A ratio needs a load to go with it and a displacement to divide by.
    const bool raw = a < SMALL || std::fabs(uk) < SMALL;
    for (int i = 0; i < 6; ++i) v[i] = raw ? -s.F[i] : -s.F[i] / uk;
    scratch_record(unit::ESTSCR, idof, v, 6);
  } else {
    const double pk = component(s.P_iter, k);
    v[0] = pk;
    for (int i = 0; i < 6; ++i) v[1 + i] = s.U[i];
    scratch_record(unit::ESTSCR, idof, v, 7);
    const bool raw = a < SMALL;
    for (int i = 0; i < 6; ++i) v[i] = raw ? s.U[i] : s.U[i] / pk;
    scratch_record(unit::ESTSCR, idof, v, 6);
    scratch_record(unit::FLEXSCR, idof, v, 6);
  }
}

// A point of the stiffness estimation whose load stepping failed.
void failed_estimation_records() {
  const int32_t idof = ANCTL.IDOF;
  const double zeros[7] = {};
  scratch_record(unit::ESTSCR, -idof, zeros, 7);
  scratch_record(unit::ESTSCR, -idof, zeros, 6);
  if (ANCTL.ISTFLP == 2) {
    double e[6] = {};
    const int32_t k = ANCTL.IPOINT;
    if (k >= 1 && k <= 6) e[k - 1] = 1.0;
    scratch_record(unit::FLEXSCR, idof, e, 6);
  }
}

// The point's load factor (0 outside the table).
double point_factor(int32_t point) {
  return point >= 1 && point <= MXPNTF ? ANCTL.PNTFAC(point) : 0.0;
}

void not_converged(const SolveState&) {
  if (ANCTL.ISTFLP == 1 || ANCTL.ISTFLP == 2) failed_estimation_records();
  status_line(FMT_STATUS_NO_CONVERGENCE);
  if (ANCTL.IINCPT > 0) {
    write_formatted(unit::SUMMARY, FMT_STEP_LINE, ANCTL.IPOINT, point_factor(ANCTL.IPOINT));
    write_formatted(unit::SUMMARY, FMT_NOT_ACHIEVED);
    write_formatted(unit::RESULTS, FMT_NOT_ACHIEVED);
  }
  if (TGTHIST.ITGSW == 1) TGTHIST.ITGST = -1;
}

// ---- cap tables ----

// The load of the case at the point of the sequence: that of the last
// iteration, or on the point-of-definition path the load that held the
// prescribed values, in the sense of the applied load.
void final_load(const SolveState& s, double P[6]) {
  if (s.pd_path == 1) {
    NEGV6(s.r2, P);
  } else {
    for (int i = 0; i < 6; ++i) P[i] = s.P_iter[i];
  }
}

void give_back(const SolveState& s, const double P[6]) {
  for (int i = 0; i < 6; ++i) {
    if (s.load_out != nullptr) s.load_out[i] = P[i];
    if (s.disp_out != nullptr) s.disp_out[i] = s.U[i];
  }
}

// Three values after OUTBLK 5 in fields of 19 with 5 digits.
void row3(int u, const double* v, bool forces) {
  OUTBLK(u, 5);
  for (int i = 0; i < 3; ++i) OUTREAL(u, 19, 5, forces ? UNITKI(v[i]) : v[i]);
  OUTEOL(u);
}

// The load and displacement at the origin on the output results or summary file.
void origin_blocks(int u, const double P[6], const double U[6]) {
  const UNITLB_T& lb = UNITLB;
  const auto F4 = lb.UFOUT(), F3 = lb.UFOUT3(), D1 = lb.UDASH(), L2 = lb.ULEN2(), R3 = lb.URAD();
  write_formatted(u, FMT_LOAD_TITLE);
  write_formatted(u, FMT_LOAD_FORCES, F4, F4, F4);
  row3(u, P, true);
  write_formatted(u, FMT_LOAD_MOMENTS, F3, D1, L2, F3, D1, L2, F3, D1, L2);
  row3(u, P + 3, true);
  write_formatted(u, FMT_DISP_TITLE);
  write_formatted(u, FMT_DISP_TRANSL, L2, L2, L2);
  row3(u, U, false);
  write_formatted(u, FMT_DISP_ROT, R3, R3, R3);
  row3(u, U + 3, false);
}

// Six values after OUTBLK 7 in fields of 15 with 5 digits (summary lines file).
void row6_lines(const double* v, bool forces) {
  const int u = unit::SUMLINES;
  OUTBLK(u, 7);
  for (int i = 0; i < 6; ++i) OUTREAL(u, 15, 5, forces ? UNITKI(v[i]) : v[i]);
  OUTEOL(u);
}

// Six values, unconverted, each in a field of 18 with 8 digits and 5 blanks.
void row6_report2(const double* v) {
  const int u = unit::REPORT2;
  for (int i = 0; i < 6; ++i) {
    OUTREAL(u, 18, 8, v[i]);
    OUTBLK(u, 5);
  }
  OUTEOL(u);
}

void reduction_factors() {
  const int32_t npile = RUNCTL.NPILE < MXPILE ? RUNCTL.NPILE : MXPILE;
  for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) {
    write_formatted(u, FMT_FACTORS_TITLE);
    write_formatted(u, RUNCTL.IGRPRF == 3 || RUNCTL.IGRPRF == 4 ? FMT_FACTORS_PREDEFINED
                                                                : FMT_FACTORS_ESTIMATED);
    write_formatted(u, FMT_FACTORS_HEAD);
  }
  write_formatted(unit::REPORT2, FMT_FACTORS_REPORT2);
  for (int32_t p = 1; p <= npile; ++p) {
    const double pf = PILTAB.PFAC(p), yf = PILTAB.YFAC(p);
    for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) {
      OUTBLK(u, 12);
      OUTINT(u, 5, p);
      OUTBLK(u, 5);
      OUTREAL(u, 12, 4, pf);
      OUTBLK(u, 1);
      OUTREAL(u, 12, 4, yf);
      OUTEOL(u);
    }
    const int u = unit::REPORT2;
    OUTINT(u, 10, p);
    OUTBLK(u, 4);
    OUTREAL(u, 18, 8, pf);
    OUTBLK(u, 4);
    OUTREAL(u, 18, 8, yf);
    OUTEOL(u);
  }
}

void passive_resistance(const SolveState& s) {
  const UNITLB_T& lb = UNITLB;
  if (CURCTL.IOUTLV >= 0) {
    const double v[4] = {UNITKI(s.H[0]), UNITKI(s.H[1]), UNITFT(s.position), UNITFT(RUNCTL.CAPDIM[2])};
    for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) {
      write_formatted(u, FMT_PASSIVE_TITLE);
      write_formatted(u, FMT_PASSIVE_HEAD, lb.UFOUT3(), lb.UFOUT3(), lb.ULENB(), lb.ULENB2());
      OUTBLK(u, 5);
      for (double x : v) OUTREAL(u, 19, 5, x);
      OUTEOL(u);
    }
  }
  const int u = unit::REPORT2;
  write_formatted(u, FMT_PASSIVE_REPORT2);
  OUTREAL(u, 18, 8, s.H[0]);
  OUTBLK(u, 5);
  OUTREAL(u, 18, 8, s.H[1]);
  OUTBLK(u, 5);
  OUTREAL(u, 18, 8, s.position);
  OUTEOL(u);
}

void case_reports(SolveState& s, int32_t& status) {
  if (RUNCTL.IGRPRF > 0) reduction_factors();

  // The load of the last converged fraction.
  const double f = s.last_fraction;
  double P[6];
  for (int i = 0; i < 6; ++i) {
    P[i] = f * s.P0[i];
    s.pd_loads_step[i] = s.pd_loads != nullptr ? s.pd_loads[i] * f : 0.0;
    if (s.pd_values != nullptr) s.pd_values[i] = s.pd_values0[i] * f;
  }

  write_formatted(unit::SUMLINES, FMT_TABLE_L_LINES);
  write_formatted(unit::RESULTS, FMT_TABLE_L);

  if (s.pd_path == 1 && s.pd_point != nullptr && s.pd_flags != nullptr) {
    NEGV6(s.r2, P);
    double UP[6], FP[6];
    int32_t shown = 0;
    char row1[6], row2[6];
    PTDEF(s.U, P, s.pd_point, UP, FP, s.pd_loads_step, s.pd_flags, shown);
    FIXMARK(s.pd_flags, row1, row2);
    if (shown == 1) {
      PDBLOCK(unit::RESULTS, 1, s.pd_point, FP, UP, row1, row2);
      PDBLOCK(unit::SUMMARY, 0, s.pd_point, FP, UP, row1, row2);
    }
  }
  if (s.P != nullptr) {
    for (int i = 0; i < 6; ++i) s.P[i] = P[i];
  }

  origin_blocks(unit::RESULTS, P, s.U);
  write_formatted(unit::RESULTS, FMT_ITERATIONS_RESULTS, s.iteration);
  write_formatted(unit::RUNTIME, FMT_ITERATIONS_RUNTIME, s.iteration);
  flush_unit(unit::RUNTIME);

  const UNITLB_T& lb = UNITLB;
  const auto F3 = lb.UFOUT3(), D1 = lb.UDASH(), L2 = lb.ULEN2(), R3 = lb.URAD();
  write_formatted(unit::SUMLINES, FMT_LOAD_TITLE_LINES);
  write_formatted(unit::SUMLINES, FMT_LOAD_HEAD_LINES, F3, F3, F3, F3, D1, L2, F3, D1, L2, F3, D1, L2);
  row6_lines(P, true);
  write_formatted(unit::SUMLINES, FMT_DISP_TITLE_LINES);
  write_formatted(unit::SUMLINES, FMT_DISP_HEAD_LINES, L2, L2, L2, R3, R3, R3);
  row6_lines(s.U, false);

  if (TGTHIST.ITGCMP > 0) TGTHIST.TGTCMP = component(s.U, TGTHIST.ITGCMP);

  write_formatted(unit::SUMMARY, FMT_TABLE_L);
  origin_blocks(unit::SUMMARY, P, s.U);

  write_formatted(unit::REPORT2, FMT_TABLE_L_REPORT2);
  write_formatted(unit::REPORT2, FMT_LOAD_REPORT2);
  row6_report2(P);
  write_formatted(unit::REPORT2, FMT_DISP_REPORT2);
  row6_report2(s.U);

  CAPENV(P, s.U);

  const bool partial = f < 1.0 - MODCOM.EPS14;
  const double percent = 100.0 * f;
  if (partial) {
    for (int u : {int(unit::RUNTIME), int(unit::RESULTS), int(unit::SUMMARY)}) {
      write_formatted(u, FMT_PARTIAL, percent);
    }
    flush_unit(unit::RUNTIME);
    // The profiles of the results pass follow the load that is reported.
    DLSTEP(f);
    SMSTEP(f);
  }

  RUNCTL.IPRINT = 1;
  if (RUNCTL.ICAPOP > 0 && CAPPAS.IPASMD <= 1) passive_resistance(s);
  if (CURCTL.IOUTLV > 0) {
    write_formatted(unit::RESULTS, FMT_TABLE_M);
    write_formatted(unit::SUMMARY, FMT_TABLE_M);
    write_formatted(unit::SUMLINES, FMT_TABLE_M_LINES);
  }

  results_pass(s, 1, status);
  if (status != 0) return;
  if (partial) {
    write_formatted(unit::STATUS, FMT_STATUS_PARTIAL, percent);
  } else {
    status_line(FMT_STATUS_COMPLETED);
  }

  ENVRES.IOUTLW = CURCTL.IOUTLV;
  ENVRES.NPRVW = CURCTL.NPREVN;
  ENVEWR(0, 0);
  if (ANCTL.ISTFLP == 0) ++ENVRES.NCASEA;
}

// ---- target deflection ----

// The equivalent stiffness at the origin of the point and the pile blocks
// of the equivalent stiffness file.
void equivalent_stiffness(const SolveState& s, int32_t& status) {
  const int u = CURCTL.ILINSP == 0 ? unit::EQSTIFF : unit::KMATRIX;
  write_formatted(u, FMT_EQV_MATRIX);
  for (int i = 0; i < 6; ++i) {
    OUTBLK(u, 5);
    for (int j = 0; j < 6; ++j) OUTREAL(u, 19, 5, s.Kcopy[6 * j + i]);
    OUTEOL(u);
  }
  results_pass(s, 2, status);
  if (status != 0) return;
  ENVRES.IOUTLW = CURCTL.IOUTLV;
  ENVRES.NPRVW = CURCTL.NPREVN;
  EQSTWR();
  RUNCTL.IPRINT = 0;
  status_line(FMT_STATUS_COMPLETED);
}

// The records of a target-deflection point in states 1 and above.
void target_records(const SolveState& s, int32_t& status) {
  TGTHIST_T& t = TGTHIST;
  const double uk = component(s.U, t.ITGCMP);
  const double target = t.TGTDEF;
  // The relative error; a deflection equal to the target (also both zero)
  // has none, any other deflection of a zero target an infinite one.
  const double e = uk == target ? 0.0 : std::fabs((uk - target) / target);
  if (t.ITGST == 2) {
    write_formatted(unit::RUNTIME, FMT_TARGET, uk, target, 100.0 * e);
    flush_unit(unit::RUNTIME);
    t.TGTCMP = uk;
    if (e > t.TGTTOL / 100.0) {
      status_line(FMT_STATUS_TARGET_OPEN);
      return;
    }
    t.ITGST = 0;
  } else if (t.ITGST == 1) {
    write_formatted(unit::RUNTIME, FMT_TARGET_LIMIT, uk, target, 100.0 * e);
    flush_unit(unit::RUNTIME);
    t.TGTCMP = uk;
  } else {
    t.TGTCMP = uk;
    if (t.ITGST == 3) t.ITGST = 0;
  }
  equivalent_stiffness(s, status);
}

}  // namespace

void write_scratch_record(int u, int32_t idof, const double* v, int n) {
  write_formatted(u, FMT_SCRATCH, idof, std::span<const double>(v, std::size_t(n)));
}

void solve_end(SolveState& s, int32_t& status) {
  copy_pile_warnings();

  if (s.outcome == -1 && !(s.last_fraction > 0.0)) {
    not_converged(s);
  } else if (ANCTL.ISTFLP == 1 || ANCTL.ISTFLP == 2) {
    estimation_records(s);
    status_line(FMT_STATUS_COMPLETED);
  } else if (ANCTL.IINCPT > 0) {
    double P[6];
    final_load(s, P);
    give_back(s, P);
    results_pass(s, 1, status);
    if (status == 0) {
      status_line(FMT_STATUS_COMPLETED);
      const double* load = s.load_out != nullptr ? s.load_out : P;
      PUSHSTP(RUNCTL.IANTYP, ANCTL.IPOINT, point_factor(ANCTL.IPOINT), load, s.U);
      ENVEWRP();
    }
  } else if (TGTHIST.ITGSW == 1 && TGTHIST.ITGST > 0) {
    double P[6];
    for (int i = 0; i < 6; ++i) P[i] = s.P_iter[i];
    give_back(s, P);
    target_records(s, status);
  } else {
    if (TGTHIST.ITGSW == 1) {
      double P[6];
      for (int i = 0; i < 6; ++i) P[i] = s.P_iter[i];
      give_back(s, P);
    }
    case_reports(s, status);
  }
  RUNCTL.IPRINT = 0;
}

}  // namespace korva
