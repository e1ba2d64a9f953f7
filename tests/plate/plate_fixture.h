// A small plate model set up in the plate tables, without a model file: a
// patch of 2 x 2 elements of 4, 8 or 9 nodes, with the scratch files of the
// element routine and the frontal solver open in a temporary directory.
#pragma once

#include <functional>
#include <map>
#include <utility>

#include "common/fileunits.h"
#include "common/runctl.h"
#include "common/unitnumbers.h"
#include "plate/platemodel.h"
#include "testutil.h"

namespace korva::test {

struct PlatePatch {
  TempDir dir;
  // Node number of each grid position (i, j), 0..4 each (0..2 steps of 2 for 4 nodes).
  std::map<std::pair<int, int>, int32_t> node;

  // corner(i, j) gives the plane position of the element corners at the
  // even grid positions; mid-side and centre nodes sit at the means of
  // their corners.
  PlatePatch(int32_t nnode, const std::function<std::pair<double, double>(int, int)>& corner,
             double E = 3.0e6, double nu = 0.2, double t = 1.5) {
    PLCTL = PLCTL_T{};
    PLCTL_T& c = PLCTL;
    const bool quad = nnode > 4;
    int32_t n = 0;
    for (int j = 0; j <= 4; ++j)
      for (int i = 0; i <= 4; ++i) {
        const bool odd_i = i % 2 == 1, odd_j = j % 2 == 1;
        if (!quad && (odd_i || odd_j)) continue;
        if (nnode == 8 && odd_i && odd_j) continue;
        node[{i, j}] = ++n;
      }
    c.NPOIN = n;
    c.NELEM = 4;
    c.NMATS = 1;
    c.NNODE = nnode;
    c.NEVAB = 6 * nnode;
    c.NGAUS = nnode == 4 ? 2 : (nnode == 8 ? 2 : 3);
    create_plate_tables();
    PLMOD_T& m = PLMOD;
    for (auto& [ij, k] : node) {
      const auto [i, j] = ij;
      const int i0 = i - i % 2, j0 = j - j % 2, i1 = i0 + (i % 2) * 2, j1 = j0 + (j % 2) * 2;
      double x = 0.0, y = 0.0;
      for (int a : {i0, i1})
        for (int b : {j0, j1}) {
          const auto p = corner(a, b);
          x += p.first / 4.0;
          y += p.second / 4.0;
        }
      m.X(k, 1) = x;
      m.X(k, 2) = y;
      m.NODLAB[std::size_t(k - 1)] = k;
    }
    int32_t e = 0;
    for (int ej = 0; ej < 2; ++ej)
      for (int ei = 0; ei < 2; ++ei) {
        ++e;
        const int i = 2 * ei, j = 2 * ej;
        const std::pair<int, int> slots[9] = {{i, j},         {i + 2, j},     {i + 2, j + 2},
                                              {i, j + 2},     {i + 1, j},     {i + 2, j + 1},
                                              {i + 1, j + 2}, {i, j + 1},     {i + 1, j + 1}};
        const std::pair<int, int> slots4[4] = {{i, j}, {i + 2, j}, {i + 2, j + 2}, {i, j + 2}};
        for (int s = 1; s <= nnode; ++s)
          m.CON(e, s) = node[quad ? slots[s - 1] : slots4[s - 1]];
        m.ELMAT[std::size_t(e - 1)] = 1;
        m.ELLAB[std::size_t(e - 1)] = e;
      }
    m.PROP(1, 1) = E;
    m.PROP(1, 2) = nu;
    m.PROP(1, 3) = t;
    PLGAUS();
    open_unit(unit::PLSCR2, dir.file("fort2"), FileForm::unformatted);
    open_unit(unit::PLSCR3, dir.file("fort3"), FileForm::unformatted);
    open_unit(unit::PLSCR4, dir.file("fort4"), FileForm::unformatted);
    open_unit(unit::PLREP, dir.file("report"));
  }
  ~PlatePatch() {
    for (int u : {unit::PLSCR2, unit::PLSCR3, unit::PLSCR4, unit::PLREP}) close_unit(u);
    release_plate_tables();
  }

  // Prescribes every degree of freedom of the boundary nodes (code 1) with
  // the values of the field at their positions.
  void restrain_boundary(const std::function<void(double x, double y, double v[6])>& field) {
    std::vector<int32_t> nodes;
    for (auto& [ij, k] : node)
      if (ij.first == 0 || ij.first == 4 || ij.second == 0 || ij.second == 4) nodes.push_back(k);
    PLCTL.NVFIX = int32_t(nodes.size());
    PLMOD.RSTNOD.assign(nodes.size(), 0);
    PLMOD.RSTCOD.assign(6 * nodes.size(), 1);
    PLMOD.RSTVAL.assign(6 * nodes.size(), 0.0);
    for (std::size_t r = 0; r < nodes.size(); ++r) {
      PLMOD.RSTNOD[r] = nodes[r];
      field(PLMOD.X(nodes[r], 1), PLMOD.X(nodes[r], 2), &PLMOD.RSTVAL[6 * r]);
    }
  }
};

}  // namespace korva::test
