// Creation and release of the run-wide tables, once per run: ALLOCALL at the
// start, FREEALL at the end, both on the driver's thread outside every
// parallel region.
//
// The tables fall into four groups, each created in a fixed order: the
// results and the input load sets (ALLOCRES), the model of the piles
// (ALLOCMOD), the node-layer, p-y layer and generated-curve tables
// (ALLOCCRV), and last the point tables of the moment-curvature sets and
// section curve sets of the input (ALLOCINP), which are released first.
// Each group's list is written once below and serves both its creation and
// its release.
#include "engine/engine.h"

#include "common/inputtables.h"
#include "common/runtables.h"

namespace korva {

namespace {

// Applies `op` to the tables of ALLOCRES, in their order of creation.
template <class Op>
void res_tables(Op op) {
  op(PTRES.PTGC, PTRES.PTLC, PTRES.PTGMX, PTRES.PTGMN, PTRES.PTLMX, PTRES.PTLMN,
     ALPRES.ALPC, ALPRES.ALPMX, ALPRES.ALPMN,
     EQSTIF.EQSTOP, EQSTIF.EQSNOD, EQSTIF.EQKHD, EQSTIF.EQKAX, EQSTIF.EQKTOR, EQSTIF.EQKNOD,
     EQSTIF.EQUNB, EQSTIF.EQUNBC, EQSTIF.EQUNBN,
     LDSETS.NDLSET, LDSETS.DLSET, LDSETS.NSMSET, LDSETS.SMSET,
     SMPROF.SMPDEP, SMPROF.SMPY, SMPROF.SMPZ);
}

// The tables of ALLOCMOD, in their order of creation.
template <class Op>
void mod_tables(Op op) {
  op(PILTAB.IHCON, PILTAB.IHCONY, PILTAB.IPROP, PILTAB.IPYSET, PILTAB.ILSCRV, PILTAB.ITRCRV,
     PILTAB.IRFSET, PILTAB.ILSGEN, PILTAB.ITRGEN, PILTAB.NDLPT, PILTAB.NSMPT,
     PILTAB.PNUM, PILTAB.HSPRZ, PILTAB.HSPRY, PILTAB.PFAC, PILTAB.YFAC, PILTAB.PFACY,
     PILTAB.YFACY, PILTAB.PFACZ, PILTAB.YFACZ, PILTAB.FAXL, PILTAB.XHEAD, PILTAB.YHEAD,
     PILTAB.ZHEAD, PILTAB.ALPHA, PILTAB.BETA, PILTAB.THETA, PILTAB.ANGPX, PILTAB.GROUND,
     PILTAB.XOFF, PILTAB.YOFF, PILTAB.BATTER, PILTAB.SPACNG, PILTAB.DLRES,
     PILTRG.COSAL, PILTRG.SINAL, PILTRG.COSBT, PILTRG.SINBT, PILTRG.COSTH, PILTRG.SINTH,
     PILMAT.PFORCE, PILMAT.PSTIFM, PILMAT.PCAPK,
     LDPROF.DLDEP, LDPROF.DLY, LDPROF.DLZ, LDPROF.DLY0, LDPROF.DLZ0,
     LDPROF.SMDEP, LDPROF.SMY, LDPROF.SMZ, LDPROF.SMY0, LDPROF.SMZ0,
     HINGES.HINGY, HINGES.HINGZ, HINGES.NHINGY, HINGES.NHINGZ,
     NODTAB.XNODE, NODTAB.DNODE,
     PILROW.PIL2I, PILROW.PIL2R, PILROW.PIL3I, PILROW.PIL3R,
     PILROW.LSGIN, PILROW.TRGIN, PILROW.LSGLST, PILROW.TRGLST);
}

// The tables of ALLOCCRV, in their order of creation.
template <class Op>
void crv_tables(Op op) {
  op(NODTAB.NDLAYF, NODTAB.NDLAYL,
     PYLAY.LAYRES, PYLAY.EQDLAY, PYLAY.PUCAP, PYLAY.GRNDX,
     AXCRV.NAXPT, AXCRV.AXLOAD, AXCRV.AXDISP, AXCRV.AXGHQ, AXCRV.AXGHW, AXCRV.AXGTQ,
     AXCRV.AXGTW, AXCRV.UAXNP, AXCRV.UAXLD, AXCRV.UAXDS,
     TRCRV.NTRPT, TRCRV.TRTORQ, TRCRV.TRROT, TRCRV.UTRNP, TRCRV.UTRTQ, TRCRV.UTRRT);
}

// The point tables of the input's curve families (MPHI, CRVSETS), in their
// order of creation.
template <class Op>
void inp_tables(Op op) {
  op(MPHI.MPMOMT, MPHI.MPCURV, CRVSETS.SC1AT, CRVSETS.SC1BT, CRVSETS.SC2AT, CRVSETS.SC2BT);
}

// Creates the tables one by one, storing each status in the status cell, and
// stops at the first non-zero one. A table still held from a run that did not
// reach its release is released first, so every table starts the run as zero
// (the p-y criteria need EQDLAY zero at the start of every run).
auto create_tables(int32_t& status) {
  return [&status](auto&... table) {
    (void)(((void)table.release(), (status = table.create()) == 0) && ...);
  };
}

// Releases the tables one by one, storing each status in the status cell, and
// stops at the first non-zero one.
auto release_tables(int32_t& status) {
  return [&status](auto&... table) { (void)(((status = table.release()) == 0) && ...); };
}

// Releases every table that is held, whatever the status of each release: the
// clean-up of a creation that failed part way.
void release_every_table() {
  const auto release = [](auto&... table) { ((void)table.release(), ...); };
  inp_tables(release);
  crv_tables(release);
  mod_tables(release);
  res_tables(release);
}

void ALLOCRES(int32_t& status) { res_tables(create_tables(status)); }
void ALLOCMOD(int32_t& status) { mod_tables(create_tables(status)); }
void ALLOCCRV(int32_t& status) { crv_tables(create_tables(status)); }
void ALLOCINP(int32_t& status) { inp_tables(create_tables(status)); }

void FREEINP(int32_t& status) { inp_tables(release_tables(status)); }
void FREECRV(int32_t& status) { crv_tables(release_tables(status)); }
void FREEMOD(int32_t& status) { mod_tables(release_tables(status)); }

}  // namespace

void ALLOCALL(int32_t& status) {
  ALLOCRES(status);
  if (status == 0) ALLOCMOD(status);
  if (status == 0) ALLOCCRV(status);
  if (status == 0) ALLOCINP(status);
  // A run whose tables cannot all be created ends at once; it leaves nothing
  // held, so the process does not keep the memory and the next run starts
  // clean. The status cell keeps the allocation status of the failure.
  if (status != 0) release_every_table();
}

void FREEALL(int32_t& status) {
  FREEINP(status);
  if (status == 0) FREECRV(status);
  if (status == 0) FREEMOD(status);
  if (status == 0) res_tables(release_tables(status));
}

}  // namespace korva
