// The one instance of each run-wide table family. The tables hold no memory
// until ALLOCALL creates them at the start of a run.
#include "common/runtables.h"

namespace korva {

PILTAB_T PILTAB;
PILTRG_T PILTRG;
PILROW_T PILROW;
NODTAB_T NODTAB;
PYLAY_T PYLAY;
LDSETS_T LDSETS;
LDPROF_T LDPROF;
SMPROF_T SMPROF;
PILMAT_T PILMAT;
PTRES_T PTRES;
ALPRES_T ALPRES;
EQSTIF_T EQSTIF;
HINGES_T HINGES;
AXCRV_T AXCRV;
TRCRV_T TRCRV;

}  // namespace korva
