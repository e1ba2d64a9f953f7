// p-y curve generation for one pile: the layer loop, the dispatch by soil
// type code, the ground-line step, and the depth factors of TABLE J1.
#include <algorithm>

#include "common/inputtables.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/soiltype.h"
#include "soil/py.h"

namespace korva {

namespace {

struct CriterionEntry {
  PyCriterion routine;
  const char* text;
};

// The dispatch table by soil type code, from soiltype::FIRST.
const CriterionEntry CRITERIA[soiltype::LAST - soiltype::FIRST + 1] = {
    {PYSCLAY, "SOFT CLAY CRITERIA"},
    {PYSTFW, "STIFF CLAY WITH FREE WATER CRITERIA"},
    {PYSTFC, "STIFF CLAY WITHOUT FREE WATER CRITERIA"},
    {PYSAND, "SAND CRITERIA"},
    {user_curves_criterion,
     "P-Y CURVE COMPUTED BY INTERPOLATION BETWEEN USER-DEFINED P-Y CURVES"},
    {PYVUGGY, "VUGGY LIMESTONE CRITERIA"},
    {PYSILT, "SILT CRITERIA"},
    {PYAPIS, "API SAND CRITERIA"},
    {PYROCK, "WEAK ROCK CRITERIA"},
    {PYSTFK, "STIFF CLAY W/O FREE WATER, WITH INITIAL K VALUE"},
    {PYLIQS, "LIQUEFIED SAND CRITERIA"},
    {PYELAS, "ELASTIC SUBGRADE CRITERIA"},
    {PYSCLJ, "SOFT CLAY WITH USER DEFINED J CRITERIA"},
    {PYSCLK, "MOD. SOFT CLAY WITH INITIAL K VALUE CRITERIA"},
};

const CriterionEntry& criterion(int32_t code) {
  const bool own = code >= soiltype::FIRST && code <= soiltype::LAST;
  return CRITERIA[own ? code - soiltype::FIRST : soiltype::SOFT_CLAY - soiltype::FIRST];
}

}  // namespace

const char* py_criterion_text(int32_t code) { return criterion(code).text; }

void PYGEN(PyPile& pile, int32_t& ISTAT) {
  const int32_t IPILE = pile.IPILE;
  const int32_t inc = SECTAB.INC(pile.IPSET);
  // The ground line as a coordinate while the layers are generated.
  const double g = PILTAB.GROUND(IPILE) + PILTAB.XOFF(IPILE);
  PYLAY.GRNDX(IPILE) = g;

  // The first generation of an analysis keeps its curves for the later ones.
  PyCache* cache = PYWHL.IPYWHL == 1 ? nullptr : pile.cache;
  if (cache != nullptr && cache->state == PyCache::State::empty) {
    cache->state = PyCache::State::filling;
    cache->count = 0;
    std::fill(std::begin(cache->kept), std::end(cache->kept), false);
  }
  const std::size_t warnings = pile.warn.pending.size();

  const int32_t nlayer = std::min(SOILPRF.NLAYER, int32_t(MXLAYS));
  for (int32_t L = 1; L <= nlayer; ++L) {
    const bool holds_nodes = NODTAB.NDLAYF(IPILE, L) != 0 ||
                             (RUNCTL.IPYPRT != 1 && NODTAB.NDLAYL(IPILE, L) != 0);
    if (!holds_nodes) continue;
    criterion(SOILPRF.LAYCOD(L)).routine(pile, L, ISTAT);
  }
  if (cache != nullptr && cache->state == PyCache::State::filling) {
    const bool clean = ISTAT == 0 && pile.warn.pending.size() == warnings;
    cache->state = clean ? PyCache::State::ready : PyCache::State::off;
  }
  if (ISTAT != 0) return;

  const int32_t nodes = std::min({inc + 1, int32_t(MXNODE), int32_t(pile.ESN.size())});
  for (int32_t n = 1; n <= nodes; ++n) {
    if (NODTAB.DNODE(IPILE, n) < g) pile.ESN[std::size_t(n - 1)] = 0.0;
  }
  PYLAY.GRNDX(IPILE) = g - NODTAB.DNODE(IPILE, 1);
}

void PYFDEP(int32_t IPILE, int32_t& IRF, double X, double& PFD, double& YFD) {
  IRF = PILTAB.IRFSET(IPILE);
  PFD = 1.0;
  YFD = 1.0;
  const int32_t s = IRF;
  if (s <= 0 || s > MXDRFS) return;
  const DEPRF_T& T = DEPRF;
  const int32_t n = std::min(T.DRNPT(s), int32_t(MXDRPT));
  if (n < 1) return;
  if (X < T.DRDEP(s, 1) || X > T.DRDEP(s, n)) return;
  if (X == T.DRDEP(s, 1) || X == T.DRDEP(s, n)) {
    const int32_t j = X == T.DRDEP(s, 1) ? 1 : n;
    PFD = T.DRPF(s, j);
    YFD = T.DRYF(s, j);
    return;
  }
  int32_t j = 2;
  while (j < n && T.DRDEP(s, j) < X) ++j;
  const double d0 = T.DRDEP(s, j - 1);
  const double span = T.DRDEP(s, j) - d0;
  if (span == 0.0) {
    PFD = T.DRPF(s, j);
    YFD = T.DRYF(s, j);
    return;
  }
  const double f = (X - d0) / span;
  PFD = T.DRPF(s, j - 1) + (T.DRPF(s, j) - T.DRPF(s, j - 1)) * f;
  YFD = T.DRYF(s, j - 1) + (T.DRYF(s, j) - T.DRYF(s, j - 1)) * f;
}

}  // namespace korva
