/*
 * Holds the run's envelope state and current-case cells, notes which results entered the envelopes
 * short of their load, and loads CURCTL from the input rows.
 */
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

void note_envelope_entry(double percent) {
  static_assert(MXCOMB <= MXCASE, "one row per combination");
  ENVRES_T& e = ENVRES;
  if (e.NCASEA == 1) {
    e.SHORTA.clear();
    e.BEYONDA.clear();
  }
  const int32_t k = CURCTL.ICASE;
  // The negated test also turns away a NaN.
  if (k < 1 || k > MXCASE || !(percent < 100.0)) return;
  double& share = e.SHORTA(k);
  // Zero means no shortfall yet, so the smallest share stays: 80, 60, 90 leave 60.
  if (share == 0.0 || percent < share) share = percent;
}

// Called before note_envelope_entry, the mark would be wiped by its clearing while NCASEA is 1.
void note_envelope_beyond() {
  const int32_t k = CURCTL.ICASE;
  if (k >= 1 && k <= MXCASE) ENVRES.BEYONDA(k) = 1;
}

void copy_case_controls(int32_t c) {
  CURCTL_T& k = CURCTL;
  k.CTL = LCASE.LCCTL(c);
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
  k.CTL = LCOMB.CBCTL(b);
  k.RFBEND = LCOMB.CBRFB(b);
  k.RFSHR = LCOMB.CBRFS(b);
  k.IMODE = 0;
  ANCTL.NPOINT = 1;
  RUNTIM.NTHUSD = 1;
}

}  // namespace korva
