// p-y curve generation for one pile: the layer loop, the dispatch by soil
// type code, the ground-line step, and the depth factors of TABLE J1.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/filenames.h"
#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/readerror.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/soiltype.h"
#include "common/status.h"
#include "common/text.h"
#include "common/unitconv.h"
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

// The plan of a generation just kept, node by node: the last step of each
// node, as the replay of the layers leaves the node's values, then the
// ground-line step. Only where every layer visited was kept, no step is of
// the pile-cap pass (its point also writes PUCAP), the soil does not move
// (the points then also write ESMN) and every array holds every node.
void plan_by_node(PyCache& c, const PyPile& pile, bool all_kept, int32_t nodes, double g) {
  const int32_t IPILE = pile.IPILE;
  c.by_node = false;
  if (!all_kept || SMOVPRF.NSMJ2 > 0 || PILTAB.NSMPT(IPILE) > 0 || !pile.holds(nodes)) return;
  std::fill(c.node_step, c.node_step + nodes, PyCache::NONE);
  std::fill(c.node_cleared, c.node_cleared + nodes, false);
  for (int32_t s = 0; s < c.count; ++s) {
    const PyKeptNode& k = c.steps[s];
    if (k.pass == 1 || k.node < 1 || k.node > nodes) return;
    const std::size_t e = std::size_t(k.node - 1);
    c.node_step[e] = k.pass == 0 ? c.node_step[e] : s;
    c.node_cleared[e] = k.pass == 0;
  }
  for (int32_t n = 1; n <= nodes; ++n) {
    if (NODTAB.DNODE(IPILE, n) < g) c.node_cleared[n - 1] = true;
  }
  c.nodes = nodes;
  c.by_node = true;
}

// The kept generation again, node by node by its plan, and the layer sums
// it left: every value as the replay of the layers and the ground-line step
// give it.
void replay_by_node(const PyCache& c, PyPile& pile) {
  for (int32_t i = 1; i <= c.nodes; ++i) {
    const std::size_t e = std::size_t(i - 1);
    const int32_t s = c.node_step[e];
    if (s != PyCache::NONE) {
      const PyKeptNode& k = c.steps[s];
      k.point(k, pile.YN[e], pile.ESN[e], pile.PN[e]);
    }
    if (c.node_cleared[e]) pile.ESN[e] = 0.0;
  }
  for (int32_t L = 1; L <= MXLAYS; ++L) {
    if (c.kept[L] && c.sum_written[L]) PYLAY.LAYRES(pile.IPILE, L) = c.layres[L];
  }
}

}  // namespace

const char* py_criterion_text(int32_t code) { return criterion(code).text; }

bool py_unbounded_initial_slope(int32_t IPILE, int32_t n, int32_t& code) {
  bool held = false;
  const int32_t nlayer = std::min(SOILPRF.NLAYER, int32_t(MXLAYS));
  for (int32_t L = 1; L <= nlayer; ++L) {
    const int32_t first = NODTAB.NDLAYF(IPILE, L), last = NODTAB.NDLAYL(IPILE, L);
    if ((first != 0 || last != 0) && first <= n && n <= last) {
      held = true;
      code = SOILPRF.LAYCOD(L);
    }
  }
  if (!held) return false;
  const PyCriterion routine = criterion(code).routine;
  return routine == PYSCLAY || routine == PYSCLJ || routine == PYSTFC;
}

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
  if (cache != nullptr && cache->state == PyCache::State::ready && cache->by_node &&
      ISTAT == 0) {
    replay_by_node(*cache, pile);
    PYLAY.GRNDX(IPILE) = g - NODTAB.DNODE(IPILE, 1);
    return;
  }

  const int32_t nlayer = std::min(SOILPRF.NLAYER, int32_t(MXLAYS));
  bool all_kept = true;
  for (int32_t L = 1; L <= nlayer; ++L) {
    const bool holds_nodes = NODTAB.NDLAYF(IPILE, L) != 0 ||
                             (RUNCTL.IPYPRT != 1 && NODTAB.NDLAYL(IPILE, L) != 0);
    if (!holds_nodes) continue;
    criterion(SOILPRF.LAYCOD(L)).routine(pile, L, ISTAT);
    if (cache != nullptr && !cache->kept[L]) all_kept = false;
  }
  bool filled = false;
  if (cache != nullptr && cache->state == PyCache::State::filling) {
    filled = ISTAT == 0 && pile.warn.pending.size() == warnings;
    cache->state = filled ? PyCache::State::ready : PyCache::State::off;
  }
  if (ISTAT != 0) return;

  const int32_t nodes = std::min({inc + 1, int32_t(MXNODE), int32_t(pile.ESN.size())});
  for (int32_t n = 1; n <= nodes; ++n) {
    if (NODTAB.DNODE(IPILE, n) < g) pile.ESN[std::size_t(n - 1)] = 0.0;
  }
  PYLAY.GRNDX(IPILE) = g - NODTAB.DNODE(IPILE, 1);
  if (filled) plan_by_node(*cache, pile, all_kept, nodes, g);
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

namespace {

// The column of the pile row that gives the multiplier in effect (`p_side`:
// the p-multiplier, else the y-multiplier), nullptr where the group option
// computes it from the pile spacing. In 3D the options that combine the
// factors along Y and along Z for the direction of movement name the larger
// of the two; without combination the factors along Y are the curve's.
const InputColumn* multiplier_column(int32_t pile, bool p_side) {
  const int32_t option = RUNCTL.IGRPRF;
  if (option == 1 || option == 3) return nullptr;
  if (RUNCTL.IANTYP == 2) return &pil2r::COLUMNS[(p_side ? pil2r::P_MULTIPLIER : pil2r::Y_MULTIPLIER) - 1];
  int k = p_side ? pil3r::P_MULTIPLIER_Y : pil3r::Y_MULTIPLIER_Y;
  const int kz = p_side ? pil3r::P_MULTIPLIER_Z : pil3r::Y_MULTIPLIER_Z;
  if ((option == 2 || option == 4) && std::fabs(PILROW.PIL3R(pile, kz)) > std::fabs(PILROW.PIL3R(pile, k))) k = kz;
  return &pil3r::COLUMNS[k - 1];
}

}  // namespace

void refuse_whole_curve_point(const WholeCurvePoint& w, int32_t& ISTAT) {
  ISTAT = status::BAD_VALUE;
  const std::string curve = "POINT " + std::to_string(w.k) + " OF THE P-Y CURVE " +
                            (PYWHL.IPYSTO == 0 ? "PRINTED" : "EXPORTED") + " FOR PILE " +
                            std::to_string(w.pile) + " AT X = " + value_text(UNITFT(w.X)) + " " +
                            std::string(trim(UNITLB.ULENB2()));
  const std::string file = "INPUT DATA FILE " + FILNAM.NAME[namesdat::INPUT];
  const auto refuse = [&](const std::string& place, const std::string& what, double value) {
    add_error_detail(place + ":");
    add_error_detail("  " + what + " " + exact_value_text(value) + " MAKES " + curve + " NO FINITE NUMBER");
  };
  // The point is formed as y x YFAC [x yfd] and p x PFAC [x pfd].
  if (!std::isfinite(w.y) || !std::isfinite(w.p)) {
    add_error_detail(curve + ":");
    add_error_detail("  NO FINITE NUMBER; THE SOIL LAYER OR PILE VALUES IT IS GENERATED FROM ARE OUT OF RANGE");
    return;
  }
  const bool y_side = !std::isfinite(w.y * w.yfac);
  if (y_side || !std::isfinite(w.p * w.pfac)) {
    const std::string row = file + ", SECTION 7 (PILE ARRANGEMENT), " +
                            (RUNCTL.IANTYP == 2 ? "PILE ROW " : "PILE ") + std::to_string(w.pile);
    if (const InputColumn* c = multiplier_column(w.pile, !y_side)) {
      const double value = RUNCTL.IANTYP == 2 ? PILROW.PIL2R(w.pile, c->k) : PILROW.PIL3R(w.pile, c->k);
      refuse(column_place(row, *c), "THE VALUE", value);
    } else {
      refuse(row, y_side ? "THE Y-MULTIPLIER FROM THE PILE SPACING" : "THE P-MULTIPLIER FROM THE PILE SPACING",
             y_side ? w.yfac : w.pfac);
    }
    return;
  }
  const bool y_depth = !std::isfinite(w.y * w.yfac * w.yfd);
  refuse(file + ", DEPTH REDUCTION FACTORS, SET " + std::to_string(PILTAB.IRFSET(w.pile)),
         y_depth ? "THE Y-MULTIPLIER AT THIS DEPTH" : "THE P-MULTIPLIER AT THIS DEPTH", y_depth ? w.yfd : w.pfd);
}

}  // namespace korva
