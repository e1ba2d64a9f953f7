// The plate model's control cells and tables, created by the plate solver
// for one model and released at its end.
#include "plate/platemodel.h"

namespace korva {

// Holds the plate model in two globals, the counts in PLCTL and the tables in PLMOD. The counts
// have to be set first, because create_plate_tables sizes the tables from them and fills them with
// zeros. CON then reaches the connectivity through the same counts, and release_plate_tables
// resets both globals together, so no count outlives its table.
PLCTL_T PLCTL;
PLMOD_T PLMOD;

// Both indices start at 1 and the nodes of one element lie together: with NNODE = 4, e = 3 and k =
// 2 give entry 4*2+1 = 9.
int32_t& PLMOD_T::CON(int32_t e, int32_t k) {
  return ELCON[std::size_t(PLCTL.NNODE * (e - 1) + k - 1)];
}

void create_plate_tables() {
  const PLCTL_T& c = PLCTL;
  PLMOD_T& m = PLMOD;
  // A negative count gives an empty table; converted directly to size_t it would become a huge
  // size.
  const auto n = [](int32_t k) { return std::size_t(k > 0 ? k : 0); };
  const std::size_t np = n(c.NPOIN), ne = n(c.NELEM), nv = n(c.NEVAB);
  m.PCOORD.assign(2 * np, 0.0);
  m.NODLAB.assign(np, 0);
  m.ELLAB.assign(ne, 0);
  m.ELMAT.assign(ne, 0);
  m.ELCON.assign(n(c.NNODE) * ne, 0);
  m.MATPRP.assign(3 * n(c.NMATS), 0.0);
  m.RSTNOD.assign(n(c.NVFIX), 0);
  m.RSTCOD.assign(6 * n(c.NVFIX), 0);
  m.RSTVAL.assign(6 * n(c.NVFIX), 0.0);
  m.NLNOD.assign(n(c.NNLOD), 0);
  m.NLVAL.assign(6 * n(c.NNLOD), 0.0);
  m.NSNOD.assign(n(c.NNSTI), 0);
  m.NSVAL.assign(6 * n(c.NNSTI), 0.0);
  m.DLEL.assign(n(c.NDLOD), 0);
  m.DLVAL.assign(6 * n(c.NDLOD), 0.0);
  m.DSEL.assign(n(c.NDSTI), 0);
  m.DSVAL.assign(6 * n(c.NDSTI), 0.0);
  m.CLXY.assign(2 * n(c.NCLOD), 0.0);
  m.CLVAL.assign(6 * n(c.NCLOD), 0.0);
  m.CLEL.assign(n(c.NCLOD), 0);
  m.CSXY.assign(2 * n(c.NCSTI), 0.0);
  m.CSVAL.assign(6 * n(c.NCSTI), 0.0);
  m.CSEL.assign(n(c.NCSTI), 0);
  m.PPXY.assign(2 * n(c.NCTSTI), 0.0);
  m.PPEL.assign(n(c.NCTSTI), 0);
  m.EDLREC.assign(3 * n(c.NELOD), 0);
  m.EDLVAL.assign(3 * n(c.NELOD), 0.0);
  m.EDSREC.assign(3 * n(c.NESTI), 0);
  m.EDSVAL.assign(3 * n(c.NESTI), 0.0);
  for (auto* v : {&m.ASDIS, &m.TSDIS, &m.DSDIS, &m.RESID}) v->assign(6 * np, 0.0);
  m.ELOAD.assign(nv * ne, 0.0);
  m.ESPRF.assign(nv * ne, 0.0);
  m.ELDEXT.assign(nv * ne, 0.0);
  m.ESTIF.assign(nv * nv * ne, 0.0);
  m.STRSUM.assign(8 * np, 0.0);
  m.WGTSUM.assign(np, 0.0);
}

void release_plate_tables() {
  PLMOD = PLMOD_T{};
  PLCTL = PLCTL_T{};
}

}  // namespace korva
