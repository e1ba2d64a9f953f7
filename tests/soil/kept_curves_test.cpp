// The p-y curves kept between the iterations of one analysis of a pile: the
// later generations of the analysis give what a generation from scratch
// gives, bit for bit, for every criterion; they read the kept curves (not
// the soil profile) until the store is cleared for a new analysis; and a
// generation that raises a soil warning keeps nothing, so every iteration
// writes its warnings as before.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/soiltype.h"
#include "soil/py_fixture.h"

namespace korva {
namespace {

using test::PileLayout;
using test::PyCall;

// Every property of the profile non-zero, so that every criterion has a
// curve: c = 3, gamma' = 0.02, phi = 0.5 rad, k = 100, Er = 1000,
// e50 (krm) = 0.005, J (RQD) = 0.5.
test::SoilLayer layer(int code, double top, double bottom) {
  test::SoilLayer l = test::uniform_layer(code, top, bottom, 0.02, 3.0, 0.5);
  for (int j = 0; j < 2; ++j) l.k[j] = 100.0, l.er[j] = 1000.0, l.e50[j] = 0.005, l.j[j] = 0.5;
  return l;
}

// The deflections of iteration `it` (1, 2, 3): different at every node and
// in every iteration, some below DEFMIN.
std::vector<double> deflections(int it) {
  std::vector<double> y(21);
  for (int n = 0; n < 21; ++n) y[std::size_t(n)] = it == 3 && n % 5 == 0 ? 0.0 : 0.03 * it * (21 - n);
  return y;
}

class KeptCurves : public test::PyTest {
 protected:
  void TearDown() override {
    RUNCTL.ICAPOP = 0;
    RUNCTL.IDEPRF = 0;
    RUNCTL.IEQDEP = 0;
    renew(DEPRF);
    test::PyTest::TearDown();
  }

  // One generation on `call` with the deflections of iteration `it`,
  // keeping its curves in `cache` (none: from scratch). The moduli and
  // reactions start at values of their own, which a node that no layer
  // evaluates keeps.
  static void generate(PyCall& call, int it, PyCache* cache, const PileLayout& p) {
    call.YN = deflections(it);
    std::fill(call.ESN.begin(), call.ESN.end(), 7.0 + it);
    std::fill(call.PN.begin(), call.PN.end(), -7.0 - it);
    PyPile py = call.of(p.set, p.pile);
    py.cache = cache;
    PYGEN(py, call.status);
  }

  // What a generation leaves: the node arrays and the pile's p-y rows.
  static std::vector<double> outcome(const PyCall& c) {
    std::vector<double> v = c.ESN;
    v.insert(v.end(), c.PN.begin(), c.PN.end());
    v.insert(v.end(), c.ESMN.begin(), c.ESMN.end());
    for (int L = 1; L <= 2; ++L) v.push_back(PYLAY.LAYRES(1, L));
    v.push_back(PYLAY.EQDLAY(1, 2));
    v.push_back(PYLAY.PUCAP(1));
    v.push_back(PYLAY.GRNDX(1));
    v.push_back(double(c.status));
    return v;
  }
};

TEST_F(KeptCurves, LaterIterationsGiveWhatAGenerationFromScratchGives) {
  // Every criterion of the generator (user curves, code 5, are read from
  // their tables and not kept), under the plain course, with the p- and
  // y-multipliers and the depth factors of TABLE J1, and under the pile-cap
  // pass with soil movement and the depth factors. Without a pile-cap pass
  // and soil movement the kept curves are evaluated node by node (each node
  // by the last step that evaluated it, then cleared where a later step or
  // the ground line clears it); otherwise layer by layer.
  DEPRF.NDRFS = 1;
  DEPRF.DRNPT(1) = 2;
  DEPRF.DRDEP(1, 1) = 50.0, DEPRF.DRPF(1, 1) = 0.5, DEPRF.DRYF(1, 1) = 0.8;
  DEPRF.DRDEP(1, 2) = 300.0, DEPRF.DRPF(1, 2) = 1.0, DEPRF.DRYF(1, 2) = 1.2;
  PileLayout pile;
  auto cache = std::make_unique<PyCache>();
  // The ground line 12 above the head, or at node 2 (node 1 above it).
  for (const double ground : {-12.0, 24.0})
  for (int code = soiltype::FIRST; code <= soiltype::LAST; ++code) {
    if (code == soiltype::USER_CURVES) continue;
    pile.ground = ground;
    for (const int course : {0, 1, 2}) {
      const bool rich = course == 2, factors = course >= 1;
      const char* name[] = {", plain", ", multipliers", ", cap pass"};
      SCOPED_TRACE(std::string(py_criterion_text(code)) + name[course] + ", ground " +
                   std::to_string(ground));
      test::set_profile({layer(code, 0.0, 120.0), layer(code, 120.0, 600.0)});
      test::place_pile(pile);
      RUNCTL.IEQDEP = 1;
      RUNCTL.ICAPOP = rich ? 1 : 0;
      RUNCTL.CAPDIM[2] = 60.0;
      RUNCTL.IDEPRF = factors ? 1 : 0;
      PILTAB.IRFSET(1) = factors ? 1 : 0;
      PILTAB.PFAC(1) = course == 1 ? 0.7 : 1.0;
      PILTAB.YFAC(1) = course == 1 ? 1.3 : 1.0;
      PILTAB.NSMPT(1) = rich ? 2 : 0;

      // The equivalent depth is fixed at the first generation of the case.
      PYLAY.EQDLAY(1, 2) = 0.0;
      cache->clear();
      PyCall kept(21);
      for (int it = 1; it <= 3; ++it) {
        PyCall scratch(21);
        if (rich) {
          for (PyCall* c : {&kept, &scratch}) {
            std::fill(c->SMN1.begin(), c->SMN1.end(), 0.01 * it);
            std::fill(c->SMN2.begin(), c->SMN2.end(), -0.02);
          }
        }
        PYLAY.PUCAP(1) = 0.0;
        generate(scratch, it, nullptr, pile);
        const std::vector<double> want = outcome(scratch);
        PYLAY.PUCAP(1) = 0.0;
        generate(kept, it, cache.get(), pile);
        EXPECT_EQ(outcome(kept), want) << "iteration " << it;
        EXPECT_EQ(kept.status, 0);
        EXPECT_EQ(cache->state, PyCache::State::ready) << "iteration " << it;
        EXPECT_EQ(cache->by_node, !rich) << "iteration " << it;
      }
    }
  }
  PILTAB.PFAC(1) = PILTAB.YFAC(1) = 1.0;
  PILTAB.IRFSET(1) = 0;
  PILTAB.NSMPT(1) = 0;
}

TEST_F(KeptCurves, KeptUntilTheStoreIsClearedForANewAnalysis) {
  // Soft clay: doubling the strength after the first generation changes
  // nothing while the curves are kept, and doubles the resistance once the
  // store is cleared. At node 21 (z = 480, D = 24, gamma' = 0.02, J = 0.5)
  // Np = 3 + gamma' z / c + J z / D is 16.2 for c = 3 and 14.6 for c = 6,
  // capped at 9 both times: pu = 9 c D, and p = 0.5 pu (y / y50)^(1/3) with
  // y50 = 2.5 e50 D unchanged doubles with c.
  test::set_profile({layer(1, 0.0, 600.0)});
  PileLayout pile;
  test::place_pile(pile);
  auto cache = std::make_unique<PyCache>();
  PyCall call(21);
  generate(call, 1, cache.get(), pile);
  const double p_first = call.pn(21);
  ASSERT_NE(p_first, 0.0);

  for (int r = 1; r <= 2 * SOILPRF.NLAYER; ++r) SOILPRF.PRFCOH(r) = 6.0;
  generate(call, 1, cache.get(), pile);
  EXPECT_EQ(call.pn(21), p_first);

  cache->clear();
  generate(call, 1, cache.get(), pile);
  EXPECT_NEAR(call.pn(21), 2.0 * p_first, 1e-12 * std::fabs(p_first));
}

TEST_F(KeptCurves, AGenerationThatWarnsKeepsNothing) {
  // Stiff clay in the first layer reads the average strength of the
  // profile; the pile's last node lies 5e-9 below the profile's last point
  // (within the strength lookup's reach of 1e-8, beyond the average's): each
  // generation warns once about the average strength and goes on.
  test::set_profile({layer(soiltype::STIFF_CLAY_NO_FREE_WATER, 0.0, 480.0)});
  PileLayout pile;
  test::place_pile(pile);
  NODTAB.DNODE(1, 21) = NODTAB.XNODE(1, 21) = 480.0 + 5.0e-9;
  NODTAB.NDLAYL(1, 1) = 21;
  auto cache = std::make_unique<PyCache>();
  PyCall kept(21), scratch(21);
  for (int it = 1; it <= 3; ++it) {
    generate(scratch, it, nullptr, pile);
    generate(kept, it, cache.get(), pile);
    EXPECT_EQ(kept.ESN, scratch.ESN) << it;
    EXPECT_EQ(cache->state, PyCache::State::off) << it;
  }
  EXPECT_EQ(scratch.status, 0);
  ASSERT_EQ(scratch.warn.pending.size(), 3u);
  ASSERT_EQ(kept.warn.pending.size(), 3u);
  for (const SoilWarning& w : kept.warn.pending) EXPECT_EQ(w.kind, SoilWarningKind::AVERAGE_COHESION);
}

}  // namespace
}  // namespace korva
