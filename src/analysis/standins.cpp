// Stand-ins of routines that the analysis loop calls and that are built
// later. Each does nothing: the loop around them is complete, and a run
// writes everything else a case produces.
#include "analysis/analysis.h"

namespace korva {

void solve2d_standin(int32_t /*KIND*/, int32_t& /*PYFLG*/, int32_t& /*STATUS*/, double* /*UCAP*/,
                     double* /*FCAP*/, double* /*FLOAD*/, double* /*BCFRC*/, double* /*BCDISP*/,
                     double* /*BCLOC*/, int32_t* /*BCIFLG*/) {}

void points_before_last_standin(int32_t& /*status*/) {}

void envewr2d_standin(int32_t /*KIND*/, int32_t /*MM*/) {}

}  // namespace korva
