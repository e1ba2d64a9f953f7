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

}  // namespace

void copy_case_controls(int32_t c) {
  CURCTL_T& k = CURCTL;
  k.NTHREQ = LCASE.LCNTHR(c);
  k.ISTATC = LCASE.LCSTAT(c);
  k.NCYCLE = load_cycles(LCASE.LCNCYC(c));
  k.MAXITC = LCASE.LCMXIC(c);
  k.MAXITP = LCASE.LCMXIP(c);
  k.IOUTLV = LCASE.LCOUTL(c);
  k.NPREVN = LCASE.LCNPRV(c);
  k.IALTOL = LCASE.LCALTT(c);
  k.IAXVAR = LCASE.LCAXVR(c);
  k.IEIPRV = LCASE.LCEIPV(c);
  k.TOLCAP = LCASE.LCTOLC(c);
  k.TOLPIL = LCASE.LCTOLP(c);
  k.FINCR = LCASE.LCFINC(c);
  k.FINCMN = LCASE.LCFMIN(c);
  k.TOLCAD = LCASE.LCTOLD(c);
  k.TOLCAR = LCASE.LCTOLR(c);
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
  k.NTHREQ = LCOMB.CBNTHR(b);
  k.ISTATC = LCOMB.CBSTAT(b);
  k.NCYCLE = load_cycles(LCOMB.CBNCYC(b));
  k.MAXITC = LCOMB.CBMXIC(b);
  k.MAXITP = LCOMB.CBMXIP(b);
  k.IOUTLV = LCOMB.CBOUTL(b);
  k.NPREVN = LCOMB.CBNPRV(b);
  k.IALTOL = LCOMB.CBALTT(b);
  k.IAXVAR = LCOMB.CBAXVR(b);
  k.IEIPRV = LCOMB.CBEIPV(b);
  k.TOLCAP = LCOMB.CBTOLC(b);
  k.TOLPIL = LCOMB.CBTOLP(b);
  k.FINCR = LCOMB.CBFINC(b);
  k.FINCMN = LCOMB.CBFMIN(b);
  k.TOLCAD = LCOMB.CBTOLD(b);
  k.TOLCAR = LCOMB.CBTOLR(b);
  k.RFBEND = LCOMB.CBRFB(b);
  k.RFSHR = LCOMB.CBRFS(b);
  k.IMODE = 0;
  ANCTL.NPOINT = 1;
  RUNTIM.NTHUSD = 1;
}

}  // namespace korva
