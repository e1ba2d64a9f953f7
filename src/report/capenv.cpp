// The pile-cap envelope and the clearing of the envelope accumulators.
#include <cmath>

#include "common/envtables.h"
#include "common/numeric.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "pile/results.h"
#include "report/report.h"

namespace korva {

namespace {

// Folds n components of the cap load and displacement into CAPENVA.
void fold_cap(const double* load, const double* disp, int n) {
  auto& E = ENVRES.CAPENVA;
  if (ENVRES.NCASEA == 1) {
    for (int k = 1; k <= n; ++k) {
      E(CAPMXL, k) = load[k - 1];
      E(CAPMNL, k) = load[k - 1];
      E(CAPMXD, k) = disp[k - 1];
      E(CAPMND, k) = disp[k - 1];
    }
  }
  for (int k = 1; k <= n; ++k) {
    KEEPMAX(E(CAPMXL, k), load[k - 1]);
    KEEPMIN(E(CAPMNL, k), load[k - 1]);
    KEEPMAX(E(CAPMXD, k), disp[k - 1]);
    KEEPMIN(E(CAPMND, k), disp[k - 1]);
  }
}

// Sets a cell to zero. A cell that already reads zero is not written, so
// that clearing the node slots of a large table does not commit the pages
// that the run never touched.
void clear(double& v) {
  if (v != 0.0 || std::signbit(v)) v = 0.0;
}

// Clears pile-top values 1..ntop of piles 1..NPILE and, in a run that
// prints envelopes, their along-pile quantities 1..nq in the node slots that
// their results are stored in (the other slots of their rows are never
// written).
void clear_pile_envelopes(int ntop, int nq) {
  const int32_t npile = RUNCTL.NPILE < MXPILE ? RUNCTL.NPILE : MXPILE;
  const bool along = along_pile_envelopes();
  for (int32_t p = 1; p <= npile; ++p) {
    for (int k = 1; k <= ntop; ++k) {
      clear(PTRES.PTGMX(p, k));
      clear(PTRES.PTGMN(p, k));
      clear(PTRES.PTLMX(p, k));
      clear(PTRES.PTLMN(p, k));
    }
    if (!along) continue;
    const int32_t last = result_slot_last(p);
    for (int32_t j = 1; j <= last; ++j) {
      for (int q = 1; q <= nq; ++q) {
        clear(ALPRES.ALPMX(p, j, q));
        clear(ALPRES.ALPMN(p, j, q));
      }
    }
  }
}

}  // namespace

void CAPENV(const double load[6], const double disp[6]) { fold_cap(load, disp, 6); }

void CAPENV2D(const double load[3], const double disp[3]) { fold_cap(load, disp, 3); }

void ENVINIT() {
  for (int b = 1; b <= 4; ++b) {
    for (int k = 1; k <= NCAPDF; ++k) ENVRES.CAPENVA(b, k) = 0.0;
  }
  clear_pile_envelopes(NPTOP, NALPQ);
}

void ENVINIT2D() {
  for (int b = 1; b <= 4; ++b) {
    for (int k = 1; k <= 3; ++k) ENVRES.CAPENVA(b, k) = 0.0;
  }
  clear_pile_envelopes(7, 8);
}

}  // namespace korva
