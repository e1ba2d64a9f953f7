// A pile with its nodes laid out by hand for the tests of the p-y curve
// generation: straight and vertical, head at X = XOFF, nodes every h down to
// the tip, one section of constant diameter, multipliers 1. The layers of the
// profile get the nodes that lie within them (a node on a boundary shared by
// two layers belongs to the lower one).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/capdata.h"
#include "common/constants.h"
#include "common/envtables.h"
#include "common/filenames.h"
#include "common/inputtables.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/unitnumbers.h"
#include "soil/py.h"
#include "soil/soil.h"
#include "soil/soil_fixture.h"
#include "testutil.h"

namespace korva::test {

struct PileLayout {
  int32_t pile = 1;
  int32_t set = 1;
  int32_t inc = 20;
  double h = 24.0;
  double D = 24.0;
  double xoff = 0.0;
  double ground = 0.0;  // distance from the head to the ground line
};

// Section table of property set `set`: one section of constant diameter.
inline void set_section(int32_t set, int32_t inc, double len, double D) {
  SECTAB.NSECT(set) = 1;
  SECTAB.INC(set) = inc;
  SECTAB.LEN(set) = len;
  SECTAB.HINC(set) = len / inc;
  SECTAB.XTOP(set, 1) = 0.0;
  SECTAB.XBOT(set, 1) = len;
  SECTAB.XTOP(set, 2) = 1.2 * len;
  SECTAB.SDIAM(set, 1, 1) = D;
  SECTAB.SDIAM(set, 1, 2) = D;
}

// The pile's row, its nodes and their layers (call after set_profile).
inline void place_pile(const PileLayout& p) {
  set_section(p.set, p.inc, p.h * p.inc, p.D);
  PILTAB.IPROP(p.pile) = p.set;
  PILTAB.XOFF(p.pile) = p.xoff;
  PILTAB.XHEAD(p.pile) = p.xoff;
  PILTAB.GROUND(p.pile) = p.ground;
  PILTAB.PFAC(p.pile) = 1.0;
  PILTAB.YFAC(p.pile) = 1.0;
  for (int j = 1; j <= p.inc + 1; ++j) {
    NODTAB.DNODE(p.pile, j) = p.xoff + (j - 1) * p.h;
    NODTAB.XNODE(p.pile, j) = p.xoff + (j - 1) * p.h;
  }
  for (int L = 1; L <= MXLAYS; ++L) {
    NODTAB.NDLAYF(p.pile, L) = 0;
    NODTAB.NDLAYL(p.pile, L) = 0;
  }
  const SOILPRF_T& S = SOILPRF;
  for (int j = 1; j <= p.inc + 1; ++j) {
    const double x = NODTAB.DNODE(p.pile, j);
    for (int L = S.NLAYER; L >= 1; --L) {
      const bool inside = x >= S.LAYTOP(L) && (x < S.LAYBOT(L) || (L == S.NLAYER && x <= S.LAYBOT(L)));
      if (!inside) continue;
      if (NODTAB.NDLAYF(p.pile, L) == 0) NODTAB.NDLAYF(p.pile, L) = j;
      NODTAB.NDLAYL(p.pile, L) = j;
      break;
    }
  }
}

// The node arrays of one call, node n at element n - 1.
struct PyCall {
  std::vector<double> YN, ESN, SMN1, SMN2, ESMN, PN;
  std::vector<double> YN2;  // the second deflection component of a pile in 3D (or none)
  int32_t status = 0;
  SoilWarnings warn;

  explicit PyCall(int nodes, double y = 0.0, double es = 0.0)
      : YN(nodes, y), ESN(nodes, es), SMN1(nodes, 0.0), SMN2(nodes, 0.0), ESMN(nodes, 0.0),
        PN(nodes, 0.0) {}

  // The generation of pile `pile` with property set `set` on these arrays.
  PyPile of(int32_t set, int32_t pile) {
    return PyPile{set, pile, pile, YN, ESN, SMN1, SMN2, ESMN, PN, warn, nullptr, YN2};
  }
  void run(const PileLayout& p) {
    PyPile py = of(p.set, p.pile);
    PYGEN(py, status);
  }
  double es(int node) const { return ESN[std::size_t(node - 1)]; }
  double pn(int node) const { return PN[std::size_t(node - 1)]; }
};

// Run-wide tables created and every table the generation reads clean:
// English units, static loading, no depth factors, no equivalent depth.
class PyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tables_.status(), 0);
    renew(SECTAB);
    renew(SOILPRF);
    renew(CURCTL);
    renew(SMOVPRF);
    reset_whole_curve_controls();
    RUNCTL.IUNITS = 1;
    CURCTL.CTL.ISTATC = 1;
  }
  void TearDown() override {
    renew(SECTAB);
    renew(SOILPRF);
    renew(CURCTL);
    reset_whole_curve_controls();
  }

  RunTables tables_;
};

}  // namespace korva::test
