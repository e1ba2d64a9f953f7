// The common course of every generated p-y criterion over the nodes of one
// pile in one soil layer: passes, node loop, depth and equivalent depth,
// layer sum, point loop and outputs. A criterion supplies only its curve, as
// a small value type C with:
//
//   static constexpr int32_t KIND;             curve kind of the export cells
//   static constexpr bool EQUIVALENT_DEPTH;    below layer 1 the curve depth is
//                                              the equivalent depth
//   bool soil(const PyNode&, int32_t& status, SoilWarnings&);
//       the soil properties at the node (false once a lookup set the status)
//   void eqdepth_soil(const PyNode&, EqDepthSoil&) const;
//   void constants(const PyNode&);             the curve at the node's depth z
//   double static_resistance() const;          ultimate resistance per length
//   double cyclic_resistance() const;          the same under cyclic loading
//   double p(double y) const;                  the curve, y >= DEFMIN
//   SmallDeflection small(double y) const;     below DEFMIN
//   double small_modulus() const;              printed with the warning
//   double default_point(int k) const;         deflection of point k of 17
//   void write_header(const PyNode&) const;    echo header of a whole curve
//
// Only the criteria's own files include this header.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "common/capdata.h"
#include "common/constants.h"
#include "common/envtables.h"
#include "common/fieldwriters.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/listdirected.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/sections.h"
#include "common/soilprf.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "soil/py.h"
#include "soil/soil.h"

namespace korva::py_detail {

// Depth below the ground line from which a node is evaluated.
inline const double BELOW_GROUND = double(1.0e-6f);

// A node of the pile as the criterion sees it.
struct PyNode {
  int32_t pile = 0, set = 0, layer = 0, node = 0, pass = 0;
  double X = 0.0;      // depth coordinate
  double XA = 0.0;     // coordinate along the pile axis
  double depth = 0.0;  // true depth below the ground line
  double z = 0.0;      // depth used by the curve (the equivalent depth below layer 1)
  double D = 0.0;      // diameter (the cap width at cap level)
};

// The rule of a criterion below DEFMIN: the modulus (without multipliers),
// the resistance, and whether it is the pile-cap resistance.
struct SmallDeflection {
  double es = 0.0;
  double p = 0.0;
  bool cap_resistance = true;
};

// The caller's node arrays.
struct PyArrays {
  std::span<const double> YN;
  std::span<double> ESN;
  std::span<const double> SMN1, SMN2;
  std::span<double> ESMN, PN;
  // True when node i (1-based) has an entry in every array.
  bool holds(int32_t i) const {
    const std::size_t n = std::size_t(i);
    return i >= 1 && n <= YN.size() && n <= ESN.size() && n <= SMN1.size() && n <= SMN2.size() &&
           n <= ESMN.size() && n <= PN.size();
  }
};

// The outputs of node element e once its modulus es is set: the
// soil-movement term, and the reaction pf (the resistance times the
// p-multiplier) with the node's depth factor, its sign opposite to the
// deflection relative to the moving soil ys.
inline void store_reaction(const PyArrays& a, std::size_t e, double es, double ys, double pf,
                           bool movement, bool depth_factors, double pfd) {
  if (RUNCTL.IPYPRT == 0 && movement) a.ESMN[e] = es * ys;
  double pn = a.YN[e] > ys ? -pf : pf;
  if (depth_factors) pn *= pfd;
  a.PN[e] = pn;
}

// Point k of a whole curve (deflection yo and resistance po, with the
// node's multipliers), scaled by the depth factors: kept for the curve
// export, or printed by the criterion's own writer.
template <class Write>
void whole_curve_point(int k, double yo, double po, bool depth_factors, double yfd, double pfd,
                       Write write) {
  if (depth_factors) {
    yo *= yfd;
    po *= pfd;
  }
  if (PYWHL.IPYSTO == 1) {
    PYWHL.PYSTOY(k) = yo;
    PYWHL.PYSTOP(k) = po;
  } else {
    write(yo, po);
  }
}

inline const Format FMT_SMALL_DEFLECTION(
    "(/,29X,'**** WARNING ****',/,5X,'DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM',/,5X,"
    "'USED A SOIL MODULUS OF ',E12.4)");
inline const Format FMT_PLOT_POINT("(1P,2(1X,E15.8))");

// One printed point of a whole curve: the echo line, the plot record and,
// for a point below DEFMIN after the first, the warning with the modulus.
inline void write_curve_point(int k, double y, double p, bool small, double es_small) {
  OUTBLK(unit::ECHO, 21);
  OUTREAL(unit::ECHO, 20, 5, y);
  OUTREAL(unit::ECHO, 20, 5, UNITKI(p));
  OUTEOL(unit::ECHO);
  write_formatted(unit::PLOT, FMT_PLOT_POINT, y, p);
  if (small && k >= 2) write_formatted(unit::ECHO, FMT_SMALL_DEFLECTION, es_small);
}

// Number of points of the curve of a node and the deflection of point k.
inline int point_count(bool whole) {
  if (!whole) return 1;
  const PYWHL_T& w = PYWHL;
  if (w.NPYPTS == 0) return 17;
  const int limit = w.IPYSTO == 1 ? MXEXPD : MXPYDF;
  return std::min({w.NPYPTS, limit, MXPYCP});
}

template <class C>
double point_deflection(const C& curve, int k) {
  const PYWHL_T& w = PYWHL;
  if (w.NPYPTS < 1) return curve.default_point(k);
  if (w.IPYSTO == 0) {
    if (w.IPYREQ < 1 || w.IPYREQ > MXPYRQ) return 0.0;
    return PYREQ.PRDEF(w.IPYREQ, k);
  }
  return CRVSTO.EXPYL(k);
}

// Equivalent depth of the top of layer L > 1, fixed at the first evaluation
// of the layer in an analysis: the true depth of the layer top when control
// item 16 is off or item 17 asks for it, else EQDEPTH.
template <class C>
void fix_equivalent_depth(const C& curve, const PyNode& n) {
  const RUNCTL_T& R = RUNCTL;
  const int32_t L = n.layer;
  if (R.IPYPRT != 0 || PYLAY.EQDLAY(n.pile, L) >= double(1.0e-6f)) return;
  if (R.IEQDEP == 0 || (R.IEQSAM == 1 && SOILPRF.LAYCOD(L - 1) == SOILPRF.LAYCOD(L))) {
    PYLAY.EQDLAY(n.pile, L) = SOILPRF.LAYTOP(L) - PILTAB.GROUND(n.pile) - PILTAB.XOFF(n.pile);
    return;
  }
  EqDepthSoil soil;
  curve.eqdepth_soil(n, soil);
  EQDEPTH(n.pile, L, n.set, soil);
}

// The criterion of curve type C over the nodes of pile IPILE in layer L.
template <class C>
void generate_layer(C curve, int32_t IPSET, int32_t L, int32_t& ISTAT, int32_t IPILE,
                    int32_t IPFROW, const PyArrays& a, SoilWarnings& warn) {
  const RUNCTL_T& R = RUNCTL;
  const PYWHL_T& W = PYWHL;
  const bool whole = W.IPYWHL == 1;
  const int32_t istatc = CURCTL.ISTATC;
  const double defmin = MODCOM.DEFMIN;
  const double capwid = R.CAPDIM[2];
  const double capthk = R.CAPDIM[3];
  const double xoff = PILTAB.XOFF(IPILE);
  const double ground = PILTAB.GROUND(IPILE);
  const double pfac = PILTAB.PFAC(IPFROW);
  const double yfac = PILTAB.YFAC(IPFROW);
  const bool depth_factors = R.IDEPRF == 1 && PILTAB.IRFSET(IPILE) > 0;
  const bool movement = SMOVPRF.NSMJ2 > 0 || PILTAB.NSMPT(IPILE) > 0;
  const double laytop = SOILPRF.LAYTOP(L);
  const double laybot = SOILPRF.LAYBOT(L);

  const int32_t first = NODTAB.NDLAYF(IPILE, L);
  const int32_t last = std::min({NODTAB.NDLAYL(IPILE, L), SECTAB.INC(IPSET) + 1,
                                 int32_t(MXNODE)});
  if (first > last) return;  // no node of the pile in the layer
  const double h = NODEX(IPILE, first + 1) - NODEX(IPILE, first);
  const int npts = point_count(whole);

  for (int32_t pass = R.ICAPOP > 0 ? 1 : 2; pass <= 2; ++pass) {
    double sum = 0.0;
    for (int32_t i = first; i <= last; ++i) {
      if (pass == 1 && i > 1) break;
      if (i == first) {
        sum = 0.0;
        PYLAY.LAYRES(IPILE, L) = 0.0;
      }
      PyNode n;
      n.pile = IPILE, n.set = IPSET, n.layer = L, n.node = i, n.pass = pass;
      n.X = NODEX(IPILE, i);
      n.XA = NODEZ(IPILE, i);
      double pfd = 1.0, yfd = 1.0;
      if (depth_factors) {
        int32_t irf = 0;
        PYFDEP(IPILE, irf, n.X, pfd, yfd);
      }
      PYLAY.GRNDX(IPILE) = ground + xoff;
      n.depth = n.X - ground - xoff;
      if (whole && W.IPYSTO == 1) {
        PYWHL.PYVIS = C::KIND;
        PYWHL.PYBLW = n.depth >= BELOW_GROUND ? 1 : 0;
        PYWHL.PYZSTO = n.depth;
      }
      if (n.depth < BELOW_GROUND) continue;  // above the ground line
      if (whole && R.ICAPOP > 0) {
        const bool in_cap = n.X >= xoff - capthk && n.X <= xoff;
        if (pass == 1 && !in_cap) break;
        if (pass == 2 && in_cap) continue;
      }
      n.D = (pass == 1 || W.IPYCAP == 1) ? capwid : PDIAM(IPILE, IPSET, n.XA);
      if (!curve.soil(n, ISTAT, warn)) return;
      n.z = n.depth;
      if (C::EQUIVALENT_DEPTH && L > 1) {
        if (i == first) fix_equivalent_depth(curve, n);
        n.z = n.X - laytop + PYLAY.EQDLAY(IPILE, L);
      }
      curve.constants(n);

      // Resistance of the pile in the layer, node by node.
      double t = std::min(h, n.X - laytop);
      if (n.X + h > laybot) t += laybot - n.X;
      if (istatc == 1) {
        sum += t * curve.static_resistance();
      } else if (istatc == 0) {
        sum += t * curve.cyclic_resistance();
      }
      PYLAY.LAYRES(IPILE, L) = sum;

      if (!a.holds(i)) continue;  // not a node of the caller's arrays
      const std::size_t e = std::size_t(i - 1);
      if (whole && W.IPYSTO == 0) {
        curve.write_header(n);
        write_list(unit::PLOT, ListRecord() << n.X);
      }
      a.ESN[e] = 0.0;
      const double ys = movement ? std::sqrt(a.SMN1[e] * a.SMN1[e] + a.SMN2[e] * a.SMN2[e]) : 0.0;
      for (int k = 1; k <= npts; ++k) {
        double y = whole ? point_deflection(curve, k) : std::fabs(a.YN[e]);
        if (R.IPYPRT == 0 && movement) y = std::fabs(a.YN[e] - ys);
        double p = 0.0;
        bool cap_resistance = true;
        const bool small = y < defmin;
        if (!small) {
          p = curve.p(y);
          double es = p * pfac / y / yfac;
          if (depth_factors) es = es * pfd / yfd;
          a.ESN[e] = es;
        } else {
          const SmallDeflection s = curve.small(y);
          a.ESN[e] = s.es;
          p = s.p;
          cap_resistance = s.cap_resistance;
        }
        if (R.ICAPOP == 1 && pass == 1 && cap_resistance) PYLAY.PUCAP(IPILE) = p;
        store_reaction(a, e, a.ESN[e], ys, p * pfac, movement, depth_factors, pfd);
        if (!whole) continue;
        double yo = y, po = p;
        if (!(R.ICAPOP == 1 && pass == 1)) {
          yo = y * yfac;
          po = p * pfac;
          if (depth_factors) {
            yo *= yfd;
            po *= pfd;
          }
        }
        if (W.IPYSTO == 1) {
          PYWHL.PYSTOY(k) = yo;
          PYWHL.PYSTOP(k) = po;
        } else {
          write_curve_point(k, yo, po, small, curve.small_modulus());
        }
      }
    }
  }
}

}  // namespace korva::py_detail
