// Headings of the cap stiffness estimation and of the pushover analysis,
// the tables of units of the estimation, and the set-up of one DOF of the
// flexibility estimation (with the records of a DOF that has no load).
#include <cmath>
#include <string>

#include "capstiffness/capstiffness.h"
#include "capstiffness/units.h"
#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/runctl.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "report/report.h"

namespace korva {

namespace {

const Format FMT_HEAD_REPORTS("(/,/,5X,'* PILE CAP STIFFNESS ESTIMATION *')");
const Format FMT_HEAD("(5X,'* PILE CAP STIFFNESS ESTIMATION *')");
const Format FMT_HEAD_RUNTIME("(/,5X,'* PILE CAP STIFFNESS ESTIMATION *')");
const Format FMT_BASIS_TOTAL("(5X,'- BASED ON TOTAL APPLIED LOAD  ')");
const Format FMT_BASIS_TARGET("(5X,'- BASED ON TARGET DEFLECTION   ')");
const Format FMT_UNITS_LOAD_DISP("(/,4X,'UNITS, LOAD AND DISP')");
const Format FMT_LOAD6("(2X,' LOAD',3X,3(6X,A3,6X),3(4X,A3,A1,A2,5X))");
const Format FMT_DISP6("(2X,' DISP',3X,3(6X,A2,7X),3(6X,A3,6X))");
const Format FMT_LOAD3("(2X,' LOAD',3X,2(6X,A3,6X),4X,A3,A1,A2,5X)");
const Format FMT_DISP3("(2X,' DISP',3X,2(6X,A2,7X),6X,A3,6X)");
const Format FMT_UNITS_STIFFNESS("(/,4X,'UNITS, STIFFNESS')");
const Format FMT_DOF_COLUMNS("(2X,'  DOF',6(I11,4X))");
const Format FMT_STIFF6_FORCE(
    "(2X,I5,3X,4X,A3,A1,A2,9X,A3,A1,A2,9X,A3,A1,A2,9X,A3,A1,A3,8X,A3,A1,A3,8X,A3,A1,A3)");
const Format FMT_STIFF6_MOMENT(
    "(2X,I5,3X,6X,A3,12X,A3,12X,A3,8X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3)");
const Format FMT_STIFF3_FORCE("(2X,I5,3X,4X,A3,A1,A2,9X,A3,A1,A2,9X,A3,A1,A3)");
const Format FMT_STIFF3_MOMENT("(2X,I5,3X,6X,A3,12X,A3,8X,A3,A1,A2,A1,A3)");

const Format FMT_DOF_NAME_RESULTS("(/,5X,A)");
const Format FMT_DOF_NAME_SUMMARY("(/,A)");
const Format FMT_DOF_SHORT("(5X,A)");
const Format FMT_NOT_CONSIDERED(
    "(/,'             DOF NOT CONSIDERED',' SINCE APPLIED FORCE AT CAP IS ZERO')");
const Format FMT_SKIP_POINT("(6X,'DOF : ',I5,' POINT : ',I5)");
const Format FMT_SKIP_STATUS("('    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO')");
const Format FMT_SKIP_REPORT2("(5X,I5,2X,$)");

const Format FMT_PUSH_REPORTS("(/,/,5X,'* INCREMENTAL/PUSHOVER ANALYSIS *')");
const Format FMT_PUSH("(5X,'* INCREMENTAL/PUSHOVER ANALYSIS *')");
const Format FMT_PUSH_RUNTIME("(/,5X,'* INCREMENTAL/PUSHOVER ANALYSIS *',/)");

// The names of the cap DOFs: the line of the reports and the short name of
// the second report file, in three dimensions and, for the third DOF, in two
// (where the third DOF is the moment about Z and keeps its number 3).
const char* const DOF_NAMES[6] = {"DOF   : 1 (FORCE X)",  "DOF   : 2 (FORCE Y)",
                                  "DOF   : 3 (FORCE Z)",  "DOF   : 4 (MOMENT X)",
                                  "DOF   : 5 (MOMENT Y)", "DOF   : 6 (MOMENT Z)"};
const char* const DOF_SHORT[6] = {"CAP FLEX., 1, FORCE X",  "CAP FLEX., 2, FORCE Y",
                                  "CAP FLEX., 3, FORCE Z",  "CAP FLEX., 4, MOMENT X",
                                  "CAP FLEX., 5, MOMENT Y", "CAP FLEX., 6, MOMENT Z"};
const char* const DOF_NAME_PLANE_3 = "DOF   : 3 (MOMENT Z)";
const char* const DOF_SHORT_PLANE_3 = "CAP FLEX., 3, MOMENT Z";

// A load component below this magnitude is taken as no load: the
// single-precision 1.0E-12.
constexpr double ZERO_FORCE = double(1.0e-12f);

void load_disp_units(int u, bool three_terms) {
  const UNITLB_T& lb = UNITLB;
  const auto F = lb.UFOUT3(), L = lb.ULEN2(), R = lb.URAD(), D = lb.UDASH();
  write_formatted(u, FMT_UNITS_LOAD_DISP);
  if (three_terms) {
    write_formatted(u, FMT_LOAD3, F, F, F, D, L);
    write_formatted(u, FMT_DISP3, L, L, R);
  } else {
    write_formatted(u, FMT_LOAD6, F, F, F, F, D, L, F, D, L, F, D, L);
    write_formatted(u, FMT_DISP6, L, L, L, R, R, R);
  }
}

}  // namespace

void stiffness_unit_rows(int u, bool three_terms) {
  const UNITLB_T& lb = UNITLB;
  const auto F = lb.UFOUT3(), L = lb.ULEN2(), R = lb.URAD(), D = lb.UDASH(), S = lb.USLASH();
  if (three_terms) {
    for (int32_t i = 1; i <= 2; ++i) write_formatted(u, FMT_STIFF3_FORCE, i, F, S, L, F, S, L, F, S, R);
    write_formatted(u, FMT_STIFF3_MOMENT, 3, F, F, F, D, L, S, R);
    return;
  }
  for (int32_t i = 1; i <= 3; ++i) {
    write_formatted(u, FMT_STIFF6_FORCE, i, F, S, L, F, S, L, F, S, L, F, S, R, F, S, R, F, S, R);
  }
  for (int32_t i = 4; i <= 6; ++i) {
    write_formatted(u, FMT_STIFF6_MOMENT, i, F, F, F, F, D, L, S, R, F, D, L, S, R, F, D, L, S, R);
  }
}

void dof_columns(int u, int32_t n) {
  const int32_t numbers[6] = {1, 2, 3, 4, 5, 6};
  write_formatted(u, FMT_DOF_COLUMNS, std::span<const int32_t>(numbers, std::size_t(n)));
}

void CSEHEAD(int32_t ITGT, int32_t IANTYP) {
  const bool three = IANTYP == 2;
  const int32_t n = three ? 3 : 6;
  write_formatted(unit::RESULTS, FMT_HEAD_REPORTS);
  write_formatted(unit::SUMMARY, FMT_HEAD_REPORTS);
  write_formatted(unit::REPORT2, FMT_HEAD);
  write_formatted(unit::RUNTIME, FMT_HEAD_RUNTIME);
  flush_unit(unit::RUNTIME);
  for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) {
    write_formatted(u, ITGT == 0 ? FMT_BASIS_TOTAL : FMT_BASIS_TARGET);
  }
  for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) load_disp_units(u, three);
  for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) {
    write_formatted(u, FMT_UNITS_STIFFNESS);
    dof_columns(u, n);
    stiffness_unit_rows(u, three);
  }
}

void CSEDOF(int32_t j, int32_t IANTYP, int32_t N, int32_t n, const CapVector& load,
            int32_t& ISKIP) {
  ISKIP = 0;
  if (j < 1 || j > n || n > NCAPDF) return;
  // In two dimensions place 3 is the moment about Z.
  const bool plane_moment = IANTYP == 2 && j == 3;
  const char* name = plane_moment ? DOF_NAME_PLANE_3 : DOF_NAMES[j - 1];
  const char* short_name = plane_moment ? DOF_SHORT_PLANE_3 : DOF_SHORT[j - 1];
  write_formatted(unit::RESULTS, FMT_DOF_NAME_RESULTS, name);
  write_formatted(unit::SUMMARY, FMT_DOF_NAME_SUMMARY, name);
  write_formatted(unit::REPORT2, FMT_DOF_SHORT, short_name);
  if (std::fabs(load[j - 1]) >= ZERO_FORCE) return;

  for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) write_formatted(u, FMT_NOT_CONSIDERED);
  const int32_t points = N < MXPTV ? N : MXPTV;
  for (int32_t ip = 1; ip <= points; ++ip) {
    write_formatted(unit::STATUS, FMT_SKIP_POINT, j, ip);
    write_formatted(unit::STATUS, FMT_SKIP_STATUS);
  }
  // The unit vector of j stands for every point of the DOF, so that the
  // flexibility scratch file holds N records per DOF.
  double e[NCAPDF] = {};
  e[j - 1] = 1.0;
  for (int32_t ip = 1; ip <= points; ++ip) {
    write_scratch_record(unit::FLEXSCR, ip, e, n);
    write_formatted(unit::REPORT2, FMT_SKIP_REPORT2, -ip);
    OUTBLK(unit::REPORT2, 2);
    OUTREAL(unit::REPORT2, 18, 8, 0.0);
    OUTEOL(unit::REPORT2);
    CSEFLG.NOTEST(j, ip) = 1;
  }
  ISKIP = 1;
}

void PUSHHEAD() {
  write_formatted(unit::RESULTS, FMT_PUSH_REPORTS);
  write_formatted(unit::SUMMARY, FMT_PUSH_REPORTS);
  write_formatted(unit::REPORT2, FMT_PUSH);
  write_formatted(unit::RUNTIME, FMT_PUSH_RUNTIME);
  flush_unit(unit::RUNTIME);
}

}  // namespace korva
