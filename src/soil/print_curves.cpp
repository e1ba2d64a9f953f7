// Printing of the p-y curves that the input requests (TABLE N): the check of
// every request against the pile, the pile cap and the soil profile, the
// line that refuses or announces each one, and the curve itself, generated
// whole at the requested depth by moving node 1 of the pile there.
#include <algorithm>
#include <string>
#include <vector>

#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/status.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "soil/py.h"
#include "soil/pycurves.h"

namespace korva {

namespace {

// What became of a request.
enum RequestStatus : int32_t {
  GENERATE = 0,
  GENERATE_AT_CAP = 1,
  SECOND_AT_CAP = 2,
  ABOVE_GROUND = 3,
  BELOW_TIP = 4,
  ABOVE_CAP = 5,
  ABOVE_HEAD = 6,
};

const Format FMT_COUNT_ECHO("(/,/,5X,'* GENERATED P-Y CURVES *',/,/,5X,'NUMBER OF CURVES  :',I5)");
const Format FMT_COUNT_PLOT("(5X,'* GENERATED P-Y CURVES *',/,5X,I5)");
const Format FMT_REQUEST_PLOT("(I5,I5,I5)");
const Format FMT_SECOND_AT_CAP(
    "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'AT PILE CAP LEVEL, DEPTH  =',F10.2,1X,A2,"
    "/,/,9X,'CURVE NOT GENERATED SINCE ONLY ONE CURVE ',/,9X,'AT PILE CAP LEVEL CAN BE PRINTED ')");
const Format FMT_DEPTH_REFUSED(
    "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'PILE GROUP NUMBER         =',I5,/,/,9X,"
    "'CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ',F10.2,1X,A2,',',/,9X,A,F10.2,1X,A2)");
const Format FMT_BELOW_SOIL(
    "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'PILE GROUP NUMBER         =',I5,/,/,9X,"
    "'CURVE NOT GENERATED SINCE REQUIRED DEPTH,     ',F10.2,1X,A2,',',/,9X,"
    "'IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM, ',F10.2,1X,A2)");
const Format FMT_USER_SET(
    "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'PILE GROUP NUMBER         =',I5,/,/,9X,"
    "'CURVE NOT GENERATED SINCE A USER DEFINED P-Y CURVE',/,9X,'IS SET FOR THIS PILE (',I3,')')");
const Format FMT_USER_LAYER(
    "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'PILE GROUP NUMBER         =',I5,/,/,9X,"
    "'CURVE NOT GENERATED SINCE REQUIRED DEPTH,     ',F10.2,1X,A2,',',/,9X,'IS WITHIN LAYER ',"
    "I3,', WHICH IS SET AS USER DEFINED P-Y CURVES')");
const Format FMT_AT_CAP(
    "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'AT PILE CAP LEVEL, DEPTH  =',F10.2,1X,A2,"
    "/,/,9X,'NUMBER OF POINTS ON CURVE =',I5)");
const Format FMT_AT_DEPTH(
    "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'PILE GROUP NUMBER         =',I5,/,/,9X,"
    "'DEPTH BELOW ORIGIN        =',F10.2,1X,A2,/,/,9X,'NUMBER OF POINTS ON CURVE =',I5)");
const Format FMT_CRITERION("(/,9X,'P-Y CURVE COMPUTED USING ',A)");

const char* const T_ABOVE_GROUND = "IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE, ";
const char* const T_BELOW_TIP = "IS BELOW TIP OF REQUIRED PILE, ";
const char* const T_ABOVE_CAP = "IS ABOVE TOP OF PILE CAP, ";
const char* const T_ABOVE_HEAD = "IS ABOVE TOP OF REQUIRED PILE, ";
const char* const T_ABOVE_SOIL = "IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP, ";

const double AT_GROUND = double(1.0e-6f);

// The status of every request from the pile and the pile cap.
void request_statuses(std::vector<int32_t>& st) {
  const RUNCTL_T& R = RUNCTL;
  PYREQ_T& Q = PYREQ;
  const double capthk = R.CAPDIM[capdim::THICKNESS];
  for (int r = 1; r <= Q.NPYREQ; ++r) {
    const int32_t p = Q.PRPILE(r);
    const double d = Q.PRDEPT(r);
    const double xoff = PILTAB.XOFF(p);
    int32_t s = GENERATE;
    if (d - PILTAB.GROUND(p) - xoff <= AT_GROUND) s = ABOVE_GROUND;
    if (SECTAB.LEN(PILTAB.IPROP(p)) + xoff < d) s = BELOW_TIP;
    if (R.ICAPOP < 1) {
      if (d <= xoff) s = ABOVE_HEAD;
    } else if (d <= xoff - capthk) {
      s = ABOVE_CAP;
    }
    st[std::size_t(r)] = s;
  }
  if (R.ICAPOP <= 0) return;
  // Curves at pile-cap level: with the cap's own option only the first.
  int at_cap = 0;
  for (int r = 1; r <= Q.NPYREQ; ++r) {
    const int32_t p = Q.PRPILE(r);
    const double d = Q.PRDEPT(r);
    const double xoff = PILTAB.XOFF(p);
    if (st[std::size_t(r)] != GENERATE || d < xoff - capthk || d > xoff) continue;
    ++at_cap;
    st[std::size_t(r)] = (R.ICAPOP == 1 && at_cap > 1) ? SECOND_AT_CAP : GENERATE_AT_CAP;
  }
}

}  // namespace

void PYPRT(int32_t& ISTAT) {
  PYREQ_T& Q = PYREQ;
  SOILPRF.NLAYER = LAYIN.NLAYIN;
  const int32_t nlayer = std::clamp(SOILPRF.NLAYER, 0, int32_t(MXLAYS));
  PYWHL.IPYWHL = 1;
  const int32_t nreq = std::clamp(Q.NPYREQ, 0, int32_t(MXPYRQ));
  std::vector<int32_t> st(std::size_t(nreq) + 1, GENERATE);
  request_statuses(st);

  const std::string_view len = UNITLB.ULENB2();
  // The lines of a request and the count of requests echo the input (the
  // count, a request's pile, depth and number of points) and the
  // coordinates of the pile, the cap and the soil that the request is
  // checked against: a value too wide for its field is warned of, the run
  // loses no result by it. The curves themselves are results.
  write_input_echo(unit::ECHO, FMT_COUNT_ECHO, Q.NPYREQ);
  write_input_echo(unit::PLOT, FMT_COUNT_PLOT, Q.NPYREQ);
  for (int r = 1; r <= nreq; ++r) {
    const int32_t p = Q.PRPILE(r);
    const double d = Q.PRDEPT(r);
    const double xoff = PILTAB.XOFF(p);
    const int32_t np = Q.PRNDEF(r) == 0 ? 17 : Q.PRNDEF(r);
    move_node_one(p, d, nlayer);
    PYWHL.NPYPTS = Q.PRNDEF(r);
    PYWHL.IPYREQ = r;
    // The curve and the line that names its criterion come from one layer:
    // the one node 1 now belongs to (a layer's top belongs to the layer
    // below).
    const int32_t layer = node_one_layer(d, nlayer);
    const int32_t code = layer > 0 ? SOILPRF.LAYCOD(layer) : 0;

    const auto refused = [&](const Format& fmt, const auto&... items) {
      write_input_echo(unit::ECHO, fmt, r, items...);
      write_input_echo(unit::PLOT, FMT_REQUEST_PLOT, r, p, 0);
    };
    const auto depth_refused = [&](const char* why, double ref) {
      refused(FMT_DEPTH_REFUSED, p, UNITFT(d), len, why, UNITFT(ref), len);
    };
    switch (st[std::size_t(r)]) {
      case SECOND_AT_CAP: refused(FMT_SECOND_AT_CAP, UNITFT(d), len); continue;
      case ABOVE_GROUND: depth_refused(T_ABOVE_GROUND, PILTAB.GROUND(p) + xoff); continue;
      case BELOW_TIP: depth_refused(T_BELOW_TIP, xoff + SECTAB.LEN(PILTAB.IPROP(p))); continue;
      case ABOVE_CAP: depth_refused(T_ABOVE_CAP, xoff - RUNCTL.CAPDIM[capdim::THICKNESS]); continue;
      case ABOVE_HEAD: depth_refused(T_ABOVE_HEAD, xoff); continue;
      default: break;
    }
    if (nlayer < 1 || d <= SOILPRF.LAYTOP(1)) {
      depth_refused(T_ABOVE_SOIL, SOILPRF.LAYTOP(1));
      continue;
    }
    if (d >= SOILPRF.LAYBOT(nlayer)) {
      refused(FMT_BELOW_SOIL, p, UNITFT(d), len, UNITFT(SOILPRF.LAYBOT(nlayer)), len);
      continue;
    }
    if (PILTAB.IPYSET(p) >= 1 && RUNCTL.IUSRPY == 1) {
      refused(FMT_USER_SET, p, PILTAB.IPYSET(p));
      continue;
    }
    if (code == 5) {
      refused(FMT_USER_LAYER, p, UNITFT(d), len, layer);
      continue;
    }

    if (st[std::size_t(r)] == GENERATE_AT_CAP) {
      write_input_echo(unit::ECHO, FMT_AT_CAP, r, UNITFT(d), len, np);
    } else {
      write_input_echo(unit::ECHO, FMT_AT_DEPTH, r, p, UNITFT(d), len, np);
    }
    write_input_echo(unit::PLOT, FMT_REQUEST_PLOT, r, p, np);
    // (A layer of user curves, code 5, was refused above.)
    if (code >= 1 && code <= 14) write_formatted(unit::ECHO, FMT_CRITERION, py_criterion_text(code));
    // Each curve starts clean: a lookup that failed on one request ends only
    // that curve, and the first failure is the one the run reports.
    int32_t curve_status = 0;
    generate_node_one(p, curve_status);
    if (ISTAT == 0) ISTAT = curve_status;
    // A curve beyond the range of numbers ends the printing: the run is
    // refused.
    if (curve_status == status::BAD_VALUE) return;
  }
}

}  // namespace korva
