// Stand-ins of routines that the analysis loop calls and that are built
// later. Each does nothing (the 2D solver only marks a loaded-state point
// of the stiffness estimation as failed): the loop around them is complete, and a run
// writes everything else a case produces.
#include "analysis/analysis.h"
#include "common/anctl.h"

namespace korva {

void solve2d_standin(int32_t /*KIND*/, int32_t& /*PYFLG*/, int32_t& /*STATUS*/,
                     double* /*load_out*/, double* /*disp_out*/, double* /*FLOAD*/,
                     double* /*BCFRC*/, double* /*BCDISP*/, double* /*BCLOC*/,
                     int32_t* /*BCIFLG*/) {
  // Nothing is solved: a loaded-state point of the cap stiffness estimation
  // is marked failed, so that no stiffness is read back for it.
  if (TGTHIST.ITGSW == 1) TGTHIST.ITGST = -1;
}

void envewr2d_standin(int32_t /*KIND*/, int32_t /*MM*/) {}

}  // namespace korva
