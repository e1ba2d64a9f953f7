// The common course of every generated p-y criterion over the nodes of one
// pile in one soil layer: passes, node loop, depth and equivalent depth,
// layer sum, point loop and outputs. A criterion supplies its curve as a
// small value type C with:
//
//   static constexpr Course COURSE;            where its course departs from
//                                              the common one (below)
//   bool soil(const PyNode&, int32_t& status, SoilWarnings&);
//       the soil properties at the node (false once a lookup set the status)
//   void constants(const PyNode&);             the curve at the node
//   double p(double y) const;                  the curve
//   double default_point(int k) const;         deflection of point k of 17
//   void write_header(const PyNode&) const;    echo header of a whole curve
//
// and, where it keeps the common rules, with:
//
//   void eqdepth_soil(EqDepthSoil&) const;     its soil for the equivalent depth
//   double static_resistance() const;          ultimate resistance per length
//   double cyclic_resistance() const;          the same under cyclic loading
//   SmallDeflection small(double y) const;     below DEFMIN
//   double small_modulus() const;              printed with the warning
//
// or, where it has rules of its own, with:
//
//   void add_resistance(double& sum, const PyNode&);    the layer sum
//   PyPoint point(double y, const Multipliers&) const;  modulus and resistance
//   void write_point(double y, double p) const;         a printed point
//
// Only the criteria's own files include this header.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <span>
#include <type_traits>

#include "common/capdata.h"
#include "common/constants.h"
#include "common/envtables.h"
#include "common/fieldwriters.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/listdirected.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/sections.h"
#include "common/soilprf.h"
#include "common/soiltype.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "soil/py.h"
#include "soil/soil.h"

namespace korva::py_detail {

// Depth below the ground line from which a node is evaluated.
inline const double BELOW_GROUND = double(1.0e-6f);

// Where the course of a criterion departs from the common one.
struct Course {
  int32_t kind = 0;  // curve kind of the export cells
  // A pile-cap pass (ICAPOP > 0) with the cap width as the diameter, also
  // while the springs of the cap element are generated; without it one pass
  // with the section diameter and no cap-zone skipping.
  bool cap_pass = true;
  // Below layer 1 the curve depth is the equivalent depth.
  bool equivalent_depth = true;
  // The modulus of every node of the layer is cleared before the ground-line
  // test, so a node above the ground line ends with 0.
  bool clear_above_ground = false;
  // Outside whole-curve mode the deflection is read through the y-multiplier.
  bool deflection_over_yfac = false;
  // The points of the pile-cap pass are printed or stored without
  // multipliers.
  bool bare_cap_points = true;
};

// A node of the pile as the criterion sees it.
struct PyNode {
  int32_t pile = 0, set = 0, layer = 0, node = 0, pass = 0;
  int32_t first = 0;   // the layer's first node
  int32_t last = 0;    // the layer's last node
  double laytop = 0.0, laybot = 0.0;  // depth coordinates of the layer
  double h = 0.0;      // the pile's first increment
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

// Multiples of the reference deflection (8 y50 of soft clay, 16 y50 of the
// quarter-power stiff clay curve) of the 17 default points of a whole curve.
inline const double CLAY_DEFAULT_POINTS[17] = {0.0,   0.00025f, 0.0025f, 0.0075f, 0.02f, 0.04f,
                                               0.06f, 0.1f,     0.15f,   0.225f,  0.3f,  0.4f,
                                               0.5,   0.65f,    0.8f,    1.0,     1.2f};

// The multipliers of a node: PFAC and YFAC of the pile's row, and the depth
// factors where they apply.
struct Multipliers {
  double pfac = 1.0, yfac = 1.0, pfd = 1.0, yfd = 1.0;
  bool depth_factors = false;

  double with_depth(double es) const { return depth_factors ? es * pfd / yfd : es; }
  // The secant modulus of resistance p at deflection y. A product or
  // quotient by multipliers of exactly 1 leaves every value as it is, so it
  // is skipped.
  double secant(double p, double y) const {
    if (pfac == 1.0 && yfac == 1.0) return with_depth(p / y);
    return with_depth(p * pfac / y / yfac);
  }
};

// One point of the curve of a node: the resistance (without multipliers),
// the modulus, whether the small-deflection rule gave them, and whether the
// resistance is the pile-cap resistance of the cap pass.
struct PyPoint {
  double p = 0.0;
  double es = 0.0;
  bool small = false;
  bool cap_resistance = true;
};

// The common rule of a point: the curve and its secant from DEFMIN up, the
// criterion's small-deflection rule below.
template <class C>
PyPoint defmin_point(const C& curve, double y, const Multipliers& m) {
  if (y >= MODCOM.DEFMIN) {
    const double p = curve.p(y);
    return {p, m.secant(p, y), false, true};
  }
  const SmallDeflection s = curve.small(y);
  return {s.p, s.es, true, s.cap_resistance};
}

inline const Format FMT_SMALL_DEFLECTION(
    "(/,29X,'**** WARNING ****',/,5X,'DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM',/,5X,"
    "'USED A SOIL MODULUS OF ',E12.4)");
inline const Format FMT_PLOT_POINT("(1P,2(1X,E15.8))");

// The last lines of a criterion's header: the curve depth, and the units of
// the points in one of three layouts.
inline const Format FMT_EQ_DEPTH("(13X,'EQ. DEPTH =',F8.2,1X,A2)");
inline const Format FMT_UNITS_AFTER_NAMES("(/,37X,'Y,',A2,13X,'P,',A3,A1,A2)");
inline const Format FMT_UNITS_BELOW_37("(/,37X,'Y',19X,'P',/,37X,A2,16X,A3,A1,A2)");
inline const Format FMT_UNITS_BELOW_38("(/,38X,'Y',19X,'P',/,38X,A2,15X,A3,A1,A2)");

inline void write_depth_and_units(double z, const Format& units) {
  const UNITLB_T& u = UNITLB;
  write_formatted(unit::ECHO, FMT_EQ_DEPTH, UNITFT(z), u.ULENB2());
  write_formatted(unit::ECHO, units, u.ULEN2(), u.UFOUT3(), u.USLASH(), u.ULEN2());
}

// ---- what the clay criteria share ----

// k of the profile, or the default of stiff clay from the strength c under
// static or cyclic loading.
inline double clay_k(double X, double c, UnitSystem units, int32_t istatc) {
  double k = SOILK(X);
  if (k <= 0.0 && (istatc == 0 || istatc == 1)) stiff_clay_k(c, units, istatc == 0, k);
  return k;
}

// The echo line of a printed point: y, and p in the printed force unit.
inline void write_echo_point(double y, double p) {
  OUTBLK(unit::ECHO, 21);
  OUTREAL(unit::ECHO, 20, 5, y);
  OUTREAL(unit::ECHO, 20, 5, UNITKI(p));
  OUTEOL(unit::ECHO);
}

// One printed point of a whole curve: the echo line, the plot record and,
// for a point below DEFMIN after the first, the warning with the modulus.
inline void write_curve_point(int k, double y, double p, bool small, double es_small) {
  write_echo_point(y, p);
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
  soil.D = n.D;
  soil.ZN = n.depth;
  curve.eqdepth_soil(soil);
  EQDEPTH(n.pile, L, n.set, soil);
}

// The layer sum of a node: the criterion's own rule, or the ultimate
// resistance of the loading times the node's tributary length in the layer
// (h_layer the spacing of the layer's first nodes).
template <class C>
void add_resistance(C& curve, double& sum, const PyNode& n, double h_layer) {
  if constexpr (requires(C& c, double& s, const PyNode& d) { c.add_resistance(s, d); }) {
    curve.add_resistance(sum, n);
  } else {
    // The spacing above the node that lies in the layer; and below the
    // layer's last node the rest of the layer, down to its bottom, where
    // the next node lies at or beyond it (on it within rounding: that node
    // is the next layer's first, which counts nothing above itself).
    double t = std::min(h_layer, n.X - n.laytop);
    if (n.X + h_layer >= n.laybot - ON_BOUNDARY_SHARE * h_layer) t += n.laybot - n.X;
    const int32_t istatc = CURCTL.CTL.ISTATC;
    if (istatc == 1) {
      sum += t * curve.static_resistance();
    } else if (istatc == 0) {
      sum += t * curve.cyclic_resistance();
    }
  }
}

template <class C>
PyPoint evaluate_point(const C& curve, double y, const Multipliers& m) {
  if constexpr (requires(const C& c, const Multipliers& f) { c.point(y, f); }) {
    return curve.point(y, m);
  } else {
    return defmin_point(curve, y, m);
  }
}

template <class C>
void print_point(const C& curve, int k, double y, double p, bool small) {
  if constexpr (requires(const C& c) { c.write_point(y, p); }) {
    curve.write_point(y, p);
  } else {
    write_curve_point(k, y, p, small, curve.small_modulus());
  }
}

// The reaction of a node, the resistance with its multipliers: negative
// where the node is ahead (of the soil, or of its rest position where no
// soil movement is read).
inline double node_reaction(const PyPoint& pt, bool ahead, const Multipliers& m) {
  double pn = ahead ? -pt.p * m.pfac : pt.p * m.pfac;
  if (m.depth_factors) pn *= m.pfd;
  return pn;
}

// What the points of a node read besides the curve: whole-curve mode, the
// soil movement of the pile, the number of points of a node.
struct PointRun {
  bool whole = false;
  bool movement = false;
  int npts = 1;
};

// The modulus, the reaction (and the moving-soil modulus) of node e + 1 of
// the caller's arrays from its curve, in pass `pass`; in whole-curve mode
// every point of the curve, printed or stored. A whole-curve point that is
// no finite number once its multipliers are applied is neither printed nor
// stored: the points stop there, false is returned and `fault` (where
// given) receives the point.
template <class C>
bool node_points(const C& curve, PyPile& a, const Multipliers& m, int32_t pass, std::size_t e,
                 const PointRun& run, WholeCurvePoint* fault = nullptr) {
  constexpr Course K = C::COURSE;
  const RUNCTL_T& R = RUNCTL;
  const PYWHL_T& W = PYWHL;
  const bool whole = run.whole, movement = run.movement;
  a.ESN[e] = 0.0;
  const double ys = movement ? std::sqrt(a.SMN1[e] * a.SMN1[e] + a.SMN2[e] * a.SMN2[e]) : 0.0;
  // In an analysis with soil movement the curve is read at the deflection
  // relative to the soil.
  const bool relative = R.IPYPRT == 0 && movement;
  const RelativeDeflection rel = relative ? a.relative(e) : RelativeDeflection{};
  for (int k = 1; k <= run.npts; ++k) {
    // A curve read through the y-multiplier reads the deflection relative
    // to the soil through it too.
    double y = relative ? rel.size : std::fabs(a.YN[e]);
    if (whole && !relative) {
      y = point_deflection(curve, k);
    } else if (!whole && K.deflection_over_yfac) {
      y /= m.yfac;
    }
    const PyPoint pt = evaluate_point(curve, y, m);
    a.ESN[e] = pt.es;
    if (pass == 1 && pt.cap_resistance && equivalent_lateral_load(R.ICAPOP)) {
      PYLAY.PUCAP(a.IPILE) = pt.p;
    }
    if (relative) a.ESMN[e] = pt.es * ys;
    a.PN[e] = node_reaction(pt, relative ? rel.ahead : a.YN[e] > ys, m);
    if (!whole) continue;
    double yo = y, po = pt.p;
    if (!(K.bare_cap_points && R.ICAPOP == 1 && pass == 1)) {
      yo = y * m.yfac;
      po = pt.p * m.pfac;
      if (m.depth_factors) {
        yo *= m.yfd;
        po *= m.pfd;
      }
    }
    if (!std::isfinite(yo) || !std::isfinite(po)) {
      if (fault != nullptr) {
        fault->k = k;
        fault->y = y;
        fault->p = pt.p;
        fault->pfac = m.pfac;
        fault->yfac = m.yfac;
        fault->pfd = m.pfd;
        fault->yfd = m.yfd;
        fault->depth_factors = m.depth_factors;
      }
      return false;
    }
    if (W.IPYSTO == 1) {
      PYWHL.PYSTOY(k) = yo;
      PYWHL.PYSTOP(k) = po;
    } else {
      print_point(curve, k, yo, po, pt.small);
    }
  }
  return true;
}

// ---- the curves kept between the iterations of an analysis ----

template <class C>
constexpr bool keepable() {
  return std::is_trivially_copyable_v<C> && std::is_trivially_destructible_v<C> &&
         sizeof(C) <= PY_CURVE_BYTES &&
         alignof(C) <= alignof(std::max_align_t);
}

// Keeps one step of layer L's generation; a store that is full keeps
// nothing more for this analysis.
inline PyKeptNode* keep_step(PyCache& c, int32_t node, int32_t pass) {
  if (c.count >= PyCache::STEPS) {
    c.state = PyCache::State::off;
    return nullptr;
  }
  PyKeptNode& k = c.steps[c.count++];
  k.node = node;
  k.pass = pass;
  return &k;
}

// The point of kept curve k at node deflection yn without soil movement:
// the one point of node_points in an analysis.
template <class C>
void kept_point(const PyKeptNode& k, double yn, double& es, double& pn) {
  const C& curve = *std::launder(reinterpret_cast<const C*>(k.curve));
  const Multipliers m{k.pfac, k.yfac, k.pfd, k.yfd, k.depth_factors};
  double y = std::fabs(yn);
  if (C::COURSE.deflection_over_yfac) y /= m.yfac;
  const PyPoint pt = evaluate_point(curve, y, m);
  es = pt.es;
  pn = node_reaction(pt, yn > 0.0, m);
}

template <class C>
void keep_curve(PyCache& c, const C& curve, int32_t node, int32_t pass, const Multipliers& m) {
  PyKeptNode* k = keep_step(c, node, pass);
  if (k == nullptr) return;
  k->pfd = m.pfd;
  k->yfd = m.yfd;
  k->pfac = m.pfac;
  k->yfac = m.yfac;
  k->depth_factors = m.depth_factors;
  k->point = &kept_point<C>;
  ::new (static_cast<void*>(k->curve)) C(curve);
}

// Layer L again from its kept steps: the same moduli cleared, the kept
// curves evaluated at the new deflections, the same layer sum.
template <class C>
void replay_layer(PyPile& a, int32_t L, Multipliers m, const PointRun& run) {
  const PyCache& c = *a.cache;
  for (int32_t s = c.first[L]; s < c.end[L]; ++s) {
    const PyKeptNode& k = c.steps[s];
    const std::size_t e = std::size_t(k.node - 1);
    if (k.pass == 0) {
      a.ESN[e] = 0.0;
      continue;
    }
    const C& curve = *std::launder(reinterpret_cast<const C*>(k.curve));
    m.pfd = k.pfd;
    m.yfd = k.yfd;
    node_points(curve, a, m, k.pass, e, run);
  }
  if (c.sum_written[L]) PYLAY.LAYRES(a.IPILE, L) = c.layres[L];
}

// The criterion of curve type C over the nodes of pile a.IPILE in layer L.
template <class C>
void generate_layer(C curve, PyPile& a, int32_t L, int32_t& ISTAT) {
  constexpr Course K = C::COURSE;
  const RUNCTL_T& R = RUNCTL;
  const PYWHL_T& W = PYWHL;
  const int32_t IPILE = a.IPILE;
  const bool whole = W.IPYWHL == 1;
  const double capwid = R.CAPDIM[capdim::WIDTH];
  const double capthk = R.CAPDIM[capdim::THICKNESS];
  const double xoff = PILTAB.XOFF(IPILE);
  const double ground = PILTAB.GROUND(IPILE);
  Multipliers m;
  m.pfac = PILTAB.PFAC(a.IPFROW);
  m.yfac = PILTAB.YFAC(a.IPFROW);
  m.depth_factors = R.IDEPRF == 1 && PILTAB.IRFSET(IPILE) > 0;
  const bool movement = SMOVPRF.NSMJ2 > 0 || PILTAB.NSMPT(IPILE) > 0;
  const bool cap_pass = K.cap_pass && R.ICAPOP > 0;
  const PointRun run{whole, movement, point_count(whole)};

  static_assert(keepable<C>(), "the curve of a node fits the store of kept curves");
  PyCache* cache = whole ? nullptr : a.cache;
  if (cache != nullptr && cache->state == PyCache::State::ready && cache->kept[L]) {
    replay_layer<C>(a, L, m, run);
    return;
  }
  if (cache != nullptr && cache->state != PyCache::State::filling) cache = nullptr;
  bool sum_written = false;
  // Ends the layer's kept steps (the layer ran to its end).
  auto keep_layer = [&] {
    if (cache == nullptr || cache->state != PyCache::State::filling) return;
    cache->end[L] = cache->count;
    cache->kept[L] = true;
    cache->sum_written[L] = sum_written;
    cache->layres[L] = sum_written ? PYLAY.LAYRES(IPILE, L) : 0.0;
  };
  if (cache != nullptr) cache->first[L] = cache->count;

  PyNode n;
  n.pile = IPILE, n.set = a.IPSET, n.layer = L;
  n.first = NODTAB.NDLAYF(IPILE, L);
  n.last = NODTAB.NDLAYL(IPILE, L);
  n.laytop = SOILPRF.LAYTOP(L);
  n.laybot = SOILPRF.LAYBOT(L);
  const int32_t first = n.first;
  const int32_t last = std::min({n.last, SECTAB.INC(a.IPSET) + 1, int32_t(MXNODE)});
  if (first > last) {  // no node of the pile in the layer
    keep_layer();
    return;
  }
  n.h = NODEX(IPILE, 2) - NODEX(IPILE, 1);
  const double h_layer = NODEX(IPILE, first + 1) - NODEX(IPILE, first);

  for (int32_t pass = cap_pass ? 1 : 2; pass <= 2; ++pass) {
    double sum = 0.0;
    for (int32_t i = first; i <= last; ++i) {
      if (pass == 1 && i > 1) break;
      if (i == first) {
        sum = 0.0;
        PYLAY.LAYRES(IPILE, L) = 0.0;
        sum_written = true;
      }
      n.node = i, n.pass = pass;
      n.X = NODEX(IPILE, i);
      n.XA = NODEZ(IPILE, i);
      m.pfd = 1.0, m.yfd = 1.0;
      if (m.depth_factors) {
        int32_t irf = 0;
        PYFDEP(IPILE, irf, n.X, m.pfd, m.yfd);
      }
      PYLAY.GRNDX(IPILE) = ground + xoff;
      const bool held = a.holds(i);
      const std::size_t e = std::size_t(i - 1);
      if (K.clear_above_ground && held) {
        a.ESN[e] = 0.0;
        if (cache != nullptr) keep_step(*cache, i, 0);
      }
      n.depth = n.X - ground - xoff;
      if (whole && W.IPYSTO == 1) {
        PYWHL.PYVIS = K.kind;
        PYWHL.PYBLW = n.depth >= BELOW_GROUND ? 1 : 0;
        PYWHL.PYZSTO = n.depth;
      }
      if (n.depth < BELOW_GROUND) continue;  // above the ground line
      if (cap_pass && whole) {
        const bool in_cap = n.X >= xoff - capthk && n.X <= xoff;
        if (pass == 1 && !in_cap) break;
        if (pass == 2 && in_cap) continue;
      }
      const bool cap_width = K.cap_pass && (pass == 1 || W.IPYCAP == 1);
      n.D = cap_width ? capwid : PDIAM(IPILE, a.IPSET, n.XA);
      if (!curve.soil(n, ISTAT, a.warn)) return;
      n.z = n.depth;
      if constexpr (K.equivalent_depth) {
        if (L > 1) {
          if (i == first) fix_equivalent_depth(curve, n);
          n.z = n.X - n.laytop + PYLAY.EQDLAY(IPILE, L);
        }
      }
      curve.constants(n);
      add_resistance(curve, sum, n, h_layer);
      PYLAY.LAYRES(IPILE, L) = sum;
      sum_written = true;

      if (!held) continue;  // not a node of the caller's arrays
      if (whole && W.IPYSTO == 0) {
        curve.write_header(n);
        write_list(unit::PLOT, ListRecord() << n.X);
      }
      if (cache != nullptr) keep_curve(*cache, curve, i, pass, m);
      WholeCurvePoint fault;
      if (!node_points(curve, a, m, pass, e, run, &fault)) {
        fault.pile = IPILE;
        fault.X = n.X;
        refuse_whole_curve_point(fault, ISTAT);
        return;
      }
    }
  }
  keep_layer();
}

// The criterion routine of curve type C.
template <class C>
void generate(PyPile& pile, int32_t L, int32_t& ISTAT) {
  generate_layer(C{}, pile, L, ISTAT);
}

}  // namespace korva::py_detail
