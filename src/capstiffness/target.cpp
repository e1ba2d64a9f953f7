// The output of one point of the estimation at loaded states (its line,
// target line, load and displacement at the cap origin) and the next trial
// factor of a target-deflection point.
#include <cmath>

#include "capstiffness/capstiffness.h"
#include "common/anctl.h"
#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/runctl.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "report/report.h"

namespace korva {

namespace {

const Format FMT_POINT_REPORT2("(4X,'    1','   N:',I5,'  FACTOR :',F10.4)");
const Format FMT_LOAD_REPORT2("(7X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
const Format FMT_DISP_REPORT2("(7X,'* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
const Format FMT_LOAD_ROW("(2X,' LOAD',$)");
const Format FMT_DISP_ROW("(2X,' DISP',$)");
const Format FMT_TARGET_NAME("(5X,A,'  TARGET =',$)");
const Format FMT_UNIT_LABEL("(' ',A2,$)");
const Format FMT_COMPUTED("(' , COMPUTED =',$)");
const Format FMT_NOT_MET("(' , NOT MET',$)");
const Format FMT_FAILED_REPORT2("(4X,'   -1','   N:',I5,'  FACTOR :',F10.4)");
const Format FMT_FAILED_NOTE("('    ** POINT',I5,' FAILED: ',A,', NO STIFFNESS')");

// A single pair whose displacement is not above this magnitude gives no
// secant: the single-precision 1.0E-4.
constexpr double SMALL_DISPLACEMENT = double(1.0e-4f);

void report2_row(const CapVector& v, int n) {
  const int u = unit::REPORT2;
  OUTBLK(u, 7);
  for (int i = 0; i < n; ++i) {
    OUTREAL(u, 18, 8, v[i]);
    OUTBLK(u, 5);
  }
  OUTEOL(u);
}

void load_disp_rows(int u, const CapVector& load, const CapVector& disp, int n) {
  write_formatted(u, FMT_LOAD_ROW);
  for (int i = 0; i < n; ++i) OUTREAL(u, 15, 5, UNITKI(load[i]));
  OUTEOL(u);
  write_formatted(u, FMT_DISP_ROW);
  for (int i = 0; i < n; ++i) OUTREAL(u, 15, 5, disp[i]);
  OUTEOL(u);
}

}  // namespace

void TGTWR(int u, int32_t basis, int32_t d, int32_t IANTYP, double computed, double target,
           bool met) {
  if (basis == 0) return;
  const bool two_d = IANTYP == 2;
  // The name of the controlled DOF and whether its values are lengths.
  const char* name = nullptr;
  bool length = false;
  switch (d) {
    case 1: name = "  DISPLACEMENT X,"; length = true; break;
    case 2: name = "  DISPLACEMENT Y,"; length = true; break;
    case 3:
      name = two_d ? "      ROTATION Z," : "  DISPLACEMENT Z,";
      length = !two_d;
      break;
    case 4: name = "      ROTATION X,"; break;
    case 5: name = "      ROTATION Y,"; break;
    case 6: name = "      ROTATION Z,"; break;
    default: break;
  }
  if (name != nullptr) {
    write_formatted(u, FMT_TARGET_NAME, name);
    OUTREAL(u, 13, 5, target);
    if (length) write_formatted(u, FMT_UNIT_LABEL, UNITLB.ULEN2());
  }
  write_formatted(u, FMT_COMPUTED);
  OUTREAL(u, 13, 5, computed);
  if (d < 3 || (d == 3 && !two_d)) write_formatted(u, FMT_UNIT_LABEL, UNITLB.ULEN2());
  if (!met) write_formatted(u, FMT_NOT_MET);
  OUTEOL(u);
}

void EQVLDWR(int32_t IANTYP, int32_t point, double factor, int32_t basis, int32_t d,
             double computed, double target, const CapVector& load, const CapVector& disp,
             const PointOutcome& outcome) {
  const int n = IANTYP == 2 ? 3 : 6;
  write_formatted(unit::REPORT2, FMT_POINT_REPORT2, point, factor);
  TGTWR(unit::RESULTS, basis, d, IANTYP, computed, target, outcome.met);
  TGTWR(unit::SUMMARY, basis, d, IANTYP, computed, target, outcome.met);
  write_formatted(unit::REPORT2, FMT_LOAD_REPORT2);
  report2_row(load, n);
  write_formatted(unit::REPORT2, FMT_DISP_REPORT2);
  report2_row(disp, n);
  for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) {
    load_disp_rows(u, load, disp, n);
    if (outcome.short_percent > 0.0) write_share_reached(u, outcome.short_percent, "POINT");
  }
}

void failed_point_lines(int32_t point, double factor) {
  write_formatted(unit::REPORT2, FMT_FAILED_REPORT2, point, factor);
  const TGTHIST_T& t = TGTHIST;
  const char* cause = t.failed_on_warnings ? "PILE WARNINGS IN ITS LAST ITERATION"
                      : t.stopped_short    ? "ITS LAST TRIAL STOPPED SHORT OF ITS LOAD"
                                           : "NO CONVERGENCE ON PILE CAP";
  for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) write_formatted(u, FMT_FAILED_NOTE, point, cause);
}

void TGTFAC(int32_t& IFAIL) {
  IFAIL = 0;
  TGTHIST_T& t = TGTHIST;
  const int32_t N = t.TGTCNT < MXTGT ? t.TGTCNT : MXTGT;
  const double T = t.TGTDEF;
  if (N <= 0) {
    t.TGTCUR = 0.0;
    return;
  }
  if (N == 1) {
    t.TGTCUR = std::fabs(t.TGTX(1)) > SMALL_DISPLACEMENT ? T * t.TGTF(1) / t.TGTX(1) : 1.0;
    return;
  }
  // The newest pair goes before the first pair of a larger factor.
  for (int32_t i = 1; i <= N - 1; ++i) {
    if (t.TGTF(i) > t.TGTF(N)) {
      const double x = t.TGTX(N), y = t.TGTF(N);
      for (int32_t k = N; k > i; --k) {
        t.TGTX(k) = t.TGTX(k - 1);
        t.TGTF(k) = t.TGTF(k - 1);
      }
      t.TGTX(i) = x;
      t.TGTF(i) = y;
      break;
    }
  }
  // The pairs that bracket the target, or the first or last two. The pairs
  // stand by signed factor, and their displacements are compared as
  // measured in the sense in which the response moves as the factor grows
  // (from the pair of the smallest factor to that of the largest; along the
  // target while they move alike): a target that needs a negative factor, or
  // one against the sense of the load, brackets as a target along it does.
  const double rise = t.TGTX(N) - t.TGTX(1);
  const double along = rise < 0.0 ? -1.0 : rise > 0.0 ? 1.0 : (T < 0.0 ? -1.0 : 1.0);
  const auto x = [&](int32_t k) { return along * t.TGTX(k); };
  const double target = along * T;
  int32_t a = 1, b = 2;
  if (x(1) >= target) {
    a = 1;
    b = 2;
  } else if (target >= x(N)) {
    a = N - 1;
    b = N;
  } else {
    for (int32_t j = 2; j <= N; ++j) {
      if (x(j) >= target) {
        a = j - 1;
        b = j;
        break;
      }
    }
  }
  const double dx = t.TGTX(b) - t.TGTX(a);
  if (dx == 0.0) {
    IFAIL = 1;
    return;
  }
  t.TGTCUR = t.TGTF(a) + (T - t.TGTX(a)) * (t.TGTF(b) - t.TGTF(a)) / dx;
}

}  // namespace korva
