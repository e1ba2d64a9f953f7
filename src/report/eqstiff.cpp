// The pile blocks of the equivalent stiffness file.
#include "common/envtables.h"
#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/unitnumbers.h"
#include "report/report.h"

namespace korva {

namespace {

const Format FMT_PILE("('* PILE GROUP *',I6)");
const Format FMT_TOP_TITLE("(7X,'* PILE TOP EQUIVALENT STIFFNESSES')");
const Format FMT_NODE_TITLE("(7X,'* EQUIVALENT STIFFNESSES ALONG PILE')");

// Increments of the pile's property set (-1 when the pile has no valid set:
// no node lines).
int32_t pile_increments(int32_t p) {
  const int32_t s = PILTAB.IPROP(p);
  if (s < 1 || s > MXPSET) return -1;
  const int32_t inc = SECTAB.INC(s);
  return inc + 4 <= MXNODE ? inc : MXNODE - 4;
}

// ndir: lateral directions (3D 2, 2D 1); the node spacing is EQSTOP(p, ndir + 2).
void write_pile_blocks(int ndir) {
  const int u = unit::EQSTIFF;
  if (CURCTL.ILINSP != 0) return;
  const int32_t npile = RUNCTL.NPILE < MXPILE ? RUNCTL.NPILE : MXPILE;
  for (int32_t p = 1; p <= npile; ++p) {
    write_formatted(u, FMT_PILE, p);
    write_formatted(u, FMT_TOP_TITLE);
    for (int k = 1; k <= ndir + 1; ++k) OUTREAL(u, 17, 8, EQSTIF.EQSTOP(p, k));
    OUTEOL(u);
    write_formatted(u, FMT_NODE_TITLE);
    OUTBLK(u, 6);
    OUTREAL(u, 16, 8, EQSTIF.EQSTOP(p, ndir + 2));
    OUTEOL(u);
    const int32_t inc = pile_increments(p);
    for (int32_t j = 4; j <= inc + 4; ++j) {
      OUTBLK(u, 6);
      OUTREAL(u, 16, 8, EQSTIF.EQSNOD(p, j, 1));
      for (int k = 2; k <= ndir + 1; ++k) OUTREAL(u, 17, 8, EQSTIF.EQSNOD(p, j, k));
      OUTEOL(u);
    }
  }
}

}  // namespace

void EQSTWR() { write_pile_blocks(2); }

void EQSTWR2D() { write_pile_blocks(1); }

}  // namespace korva
