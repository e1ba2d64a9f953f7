#include "common/envtables.h"

#include "common/anctl.h"
#include "common/inputtables.h"
#include "common/runctl.h"

namespace korva {

ENVRES_T ENVRES;
CURCTL_T CURCTL;

void reset_envelope_tables() {
  renew(ENVRES);
  renew(CURCTL);
}

namespace {

// The number of load cycles that the p-y criteria use: what the case or
// combination gives, at least 1 (a count of 0 or below means one cycle, so
// that no criterion meets the logarithm of a count below 1).
double load_cycles(int32_t n) { return n < 1 ? 1.0 : double(n); }

// The controls that a load case and a load combination both give.
void copy_solution_controls(const SolutionControls& s) {
  CURCTL_T& k = CURCTL;
  k.NTHREQ = s.NTHREQ;
  k.ISTATC = s.ISTATC;
  k.NCYCLE = load_cycles(s.NCYCLE);
  k.MAXITC = s.MAXITC;
  k.MAXITP = s.MAXITP;
  k.IOUTLV = s.IOUTLV;
  k.NPREVN = s.NPREVN;
  k.IALTOL = s.IALTOL;
  k.IAXVAR = s.IAXVAR;
  k.IEIPRV = s.IEIPRV;
  k.TOLCAP = s.TOLCAP;
  k.TOLPIL = s.TOLPIL;
  k.FINCR = s.FINCR;
  k.FINCMN = s.FINCMN;
  k.TOLCAD = s.TOLCAD;
  k.TOLCAR = s.TOLCAR;
}

}  // namespace

void copy_case_controls(int32_t c) {
  CURCTL_T& k = CURCTL;
  copy_solution_controls(LCASE.LCCTL(c));
  k.RFBEND = 1.0;
  k.RFSHR = 1.0;
  k.IMODE = LCASE.LCMODE(c);
  k.IPUSH = LCASE.LCPUSH(c);
  k.NPUSHP = LCASE.LCNPSF(c);
  k.NPTVAL = LCASE.LCNPTV(c);
  RUNTIM.NTHUSD = 1;
}

void copy_combination_controls(int32_t b) {
  CURCTL_T& k = CURCTL;
  copy_solution_controls(LCOMB.CBCTL(b));
  k.RFBEND = LCOMB.CBRFB(b);
  k.RFSHR = LCOMB.CBRFS(b);
  k.IMODE = 0;
  ANCTL.NPOINT = 1;
  RUNTIM.NTHUSD = 1;
}

}  // namespace korva
