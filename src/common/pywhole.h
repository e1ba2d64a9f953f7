// Whole-curve controls of the p-y curve generation and the curve store.
//
// During an analysis every control is 0 and each call of the p-y generation
// evaluates one point per node, at the node's current deflection. The
// printing of requested curves and the curve export set the controls around
// their calls and let the generation produce whole curves: printed on the
// output echo and plot output files, or stored here for the export.
//
// Threads. The controls are written only outside the parallel loops over the
// piles; the curve store and the export cells (PYVIS, PYBLW, PYZSTO) are
// written only in whole-curve mode, which runs on the driver's thread.
// IPYCAP is set by the solver around the spring generation of the pile-cap
// passive-resistance element, which is not run concurrently with the piles.
//
// The family starts clean in every run: reset_whole_curve_controls() puts it
// back (the curve export leaves IPYSTO at 1 and the printing IPYWHL at 1).
#pragma once

#include <cstdint>

#include "common/table.h"

namespace korva {

inline constexpr int MXPYCP = 50;  // points of a stored whole curve

struct PYWHL_T {
  int32_t IPYWHL = 0;  // 1 while whole curves are generated (printing or export)
  int32_t IPYSTO = 0;  // 1: the points of a whole curve go to the store, not to the files
  int32_t NPYPTS = 0;  // points of a requested curve; 0: the criterion's 17 default points
  int32_t IPYREQ = 0;  // the print request (row of PYREQ) whose deflections are used
  int32_t IPYCAP = 0;  // 1 while the springs of the pile-cap element are generated

  // Export cells of the node visited (written while IPYSTO = 1).
  int32_t PYVIS = 0;    // curve kind of the criterion
  int32_t PYBLW = 0;    // 1 when the node lies at least 1.0E-6 below the ground line
  double PYZSTO = 0.0;  // depth of the node below the ground line
  // The stored curve: deflection and soil resistance of point k.
  FixedTable<double, MXPYCP> PYSTOY;
  FixedTable<double, MXPYCP> PYSTOP;
};
inline PYWHL_T PYWHL;

inline void reset_whole_curve_controls() { renew(PYWHL); }

}  // namespace korva
