// The level parts of the piles' axial and torsional curves as the iteration
// of the rigid cap meets them: the cut-back of a Newton correction that would
// throw a pile onto one, and the piles that a state leaves beyond an end.
#include "solver/curve_ends.h"

#include <algorithm>
#include <cmath>

#include "common/envtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/vectors.h"
#include "pile/curves.h"
#include "pile/headforce.h"
#include "pile/ptrans.h"
#include "solver/group.h"
#include "solver/stepping.h"

namespace korva {

namespace {

// The share of a curve's span within which a pile past an end stands on it
// (read_curve), and, twice that, the band before an end beyond which the
// curve drops to nothing from which a pile moves on where the load pushes
// it. A pile cut back there lands on the end itself, where it carries the
// end's force.
constexpr double END_MARGIN = CURVE_END_BAND;
// The same share before a level part that goes on from the value the
// curve reached (a level stretch, or an end whose value is kept): the pile
// lands at its start, where it carries what the level part carries, and the
// least movement that carries it.
constexpr double LEVEL_MARGIN = 1.0e-9;

// The head movements of pile p along its axis and about it for the cap
// vector U of n components (a displacement or a change of one: the head
// movements are linear in it). Two dimensions have no twist.
struct AxisMovements {
  double axial = 0.0;
  double twist = 0.0;
};

// The head movements of pile p in its own axes for the cap vector U of n
// components: n of them, the movement along the axis first (in three
// dimensions the twist fourth).
void head_movements(int32_t p, const double* U, int32_t n, double h[6]) {
  if (n == 3) {
    double T[9];
    pile_transform_2d(p, T);
    const PlaneVector u{{U[0], U[1], U[2]}};
    const PileHeadPlaneVector d = head_displacement_2d(T, u);
    std::copy_n(d.data(), 3, h);
    return;
  }
  double T[36], Tt[36], R[36], Rt[36];
  PTRANS(p, T, Tt, R, Rt);
  CapVector u;
  std::copy_n(U, 6, u.data());
  const PileHeadVector d = to_pile_axes(Rt, at_pile_head(Tt, u));
  std::copy_n(d.data(), 6, h);
}

AxisMovements axis_movements(int32_t p, const double* U, int32_t n) {
  double h[6] = {};
  head_movements(p, U, n, h);
  return {h[0], n == 3 ? 0.0 : h[3]};
}

// Whether the torque of pile p enters its force on the cap: a head pinned
// in either lateral direction transmits none.
bool carries_torque(int32_t p) { return PILTAB.IHCON(p) != 1 && PILTAB.IHCONY(p) != 1; }

// Where a pile stands against a level part of curve c at movement v, for a
// change dv of it. The curve is level (its force no longer changes with the
// movement) over a stretch between two points of equal value, and beyond
// either end, where it keeps its end value (control item 19 = 1) or drops
// to nothing: there the stiffness of the pile along its axis (or about it)
// is zero. `share` is the part of dv that keeps a pile on a rising part
// short of the first level part it would enter (1 when it enters none, or
// stands on a level part already); `at_end` (+1 moving up the curve, -1
// down) when it stands at the start of the level part it would enter, `to`
// the movement it lands at when held there (on an end beyond which the
// curve drops to nothing, the end itself). Where that level part is a
// stretch away from the origin beyond which the curve rises again (its
// force grows on in magnitude), `crossable` is set, `far` is the stretch's
// far end and `across` the movement just past it where a pile carried
// across lands; `on_stretch` where the pile stands on such a stretch
// already. With `every_stretch` every stretch counts, otherwise only
// those a pile is carried across; without `kept_ends` an end whose value
// is kept (item 19 = 1) is not met.
struct EndMeeting {
  double share = 1.0;
  int at_end = 0;
  double to = 0.0;
  bool crossable = false;
  bool on_stretch = false;
  bool drops = false;  // the level part met is an end beyond which the curve drops to nothing
  double far = 0.0;
  double across = 0.0;
};

// The points a curve may have.
constexpr int MAX_POINTS = std::max(MXCRVP, MXUSRP);

EndMeeting meet_end(const PileCurve& c, double v, double dv, bool every_stretch, bool kept_ends) {
  EndMeeting m;
  const int n = c.size();
  if (n < 2 || n > MAX_POINTS || !(dv != 0.0)) return m;
  const auto x = [&](int i) { return c.x[std::size_t(i - 1)]; };
  const auto y = [&](int i) { return c.y[std::size_t(i - 1)]; };
  // Segment i runs from point i - 1 to point i (i = 2 .. n); the stretches
  // that count, run by run of equal values.
  bool counted[MAX_POINTS + 1] = {};
  const auto flat = [&](int i) { return x(i) > x(i - 1) && y(i) == y(i - 1); };
  for (int a = 1; a < n;) {
    int b = a;
    while (b < n && flat(b + 1)) ++b;
    if (b > a) {
      const bool crossed = (y(a) > 0.0 && b < n && y(b + 1) > y(b)) || (y(a) < 0.0 && a > 1 && y(a - 1) < y(a));
      for (int i = a + 1; i <= b; ++i) counted[i] = every_stretch || crossed;
    }
    a = b > a ? b : a + 1;
  }
  const auto level = [&](int i) { return counted[i]; };
  const double span = x(n) - x(1);
  if (!(span > 0.0)) return m;
  // Beyond an end the curve keeps its end value (control item 19 = 1) or
  // drops to nothing.
  const bool keep_end = RUNCTL.ICRVMX == 1;
  // The share of the change dv from movement v that lands a pile at the
  // first level part (or end) met going on from point `from` in the sense
  // of dv: 1 where the change stops short of it, or it is an end whose
  // value is kept and such ends are not met.
  const auto share_to_next_level_part = [&](int from, double v, double dv) {
    int j = from;
    if (dv > 0.0) {
      while (j < n && !level(j + 1)) ++j;
      if ((j == n && keep_end && !kept_ends) || v + dv <= x(j)) return 1.0;
      const bool drops = j == n && !keep_end;
      return ((drops ? x(j) : x(j) - LEVEL_MARGIN * span) - v) / dv;
    }
    while (j > 1 && !level(j)) --j;
    if ((j == 1 && keep_end && !kept_ends) || v + dv >= x(j)) return 1.0;
    const bool drops = j == 1 && !keep_end;
    return ((drops ? x(j) : x(j) + LEVEL_MARGIN * span) - v) / dv;
  };
  // Past an end by no more than the band the pile stands on it.
  if (v > x(n) && v - x(n) <= END_MARGIN * span) v = x(n);
  if (v < x(1) && x(1) - v <= END_MARGIN * span) v = x(1);
  if (v < x(1) || v > x(n)) return m;
  for (int i = 2; i <= n; ++i) {
    if (!(level(i) && v > x(i - 1) && v < x(i))) continue;
    // On a stretch: where it leads on, away from the origin, to a part
    // where the curve rises again, the pile may be carried across it.
    int a = i - 1, b = i;
    while (a > 1 && level(a)) --a;
    while (b < n && level(b + 1)) ++b;
    if (dv > 0.0 && y(i) > 0.0 && b < n && y(b + 1) > y(b)) {
      m.far = x(b);
      m.across = m.far + END_MARGIN * span;
    } else if (dv < 0.0 && y(i) < 0.0 && a > 1 && y(a - 1) < y(a)) {
      m.far = x(a);
      m.across = m.far - END_MARGIN * span;
    } else {
      return m;
    }
    m.crossable = m.on_stretch = true;
    // Beyond the stretch the curve rises to the next level part it meets
    // or to its end: a correction that would carry the pile past that too
    // is cut back to it, as one from any rising part is, so that the pile
    // reaches it only along the load's path, never in one leap across the
    // rise.
    m.share = share_to_next_level_part(dv > 0.0 ? b : a, v, dv);
    return m;
  }
  // The start of the first level part in the direction of the change.
  double start = 0.0;
  double margin = 0.0;
  if (dv > 0.0) {
    int i = 1;
    while (x(i) < v) ++i;
    while (i < n && !level(i + 1)) ++i;
    if (i == n && keep_end && !kept_ends) return m;
    start = x(i);
    if (v + dv <= start) return m;
    const bool drops = i == n && !keep_end;
    m.drops = drops;
    margin = (drops ? END_MARGIN : LEVEL_MARGIN) * span;
    m.to = drops ? start : start - margin;
    if (v >= start - 2.0 * margin) {
      m.at_end = 1;
    } else {
      m.share = (m.to - v) / dv;
    }
    if (i < n) {
      int j = i + 1;
      while (j < n && level(j + 1)) ++j;
      if (j < n && y(i) > 0.0 && y(j + 1) > y(j)) {
        m.crossable = true;
        m.far = x(j);
        m.across = m.far + END_MARGIN * span;
      }
    }
  } else {
    int i = n;
    while (x(i) > v) --i;
    while (i > 1 && !level(i)) --i;
    if (i == 1 && keep_end && !kept_ends) return m;
    start = x(i);
    if (v + dv >= start) return m;
    const bool drops = i == 1 && !keep_end;
    m.drops = drops;
    margin = (drops ? END_MARGIN : LEVEL_MARGIN) * span;
    m.to = drops ? start : start + margin;
    if (v <= start + 2.0 * margin) {
      m.at_end = -1;
    } else {
      m.share = (m.to - v) / dv;
    }
    if (i > 1) {
      int j = i - 1;
      while (j > 1 && level(j)) --j;
      if (j > 1 && y(i) < 0.0 && y(j - 1) < y(j)) {
        m.crossable = true;
        m.far = x(j);
        m.across = m.far - END_MARGIN * span;
      }
    }
  }
  return m;
}

// The axial movement (torsion false) or twist of pile p for the cap vector
// U, and its gradient a: the change of that movement per unit of each cap
// component.
double movement_of(int32_t p, bool torsion, const double* U, int32_t n) {
  const AxisMovements m = axis_movements(p, U, n);
  return torsion ? m.twist : m.axial;
}

void gradient(int32_t p, bool torsion, int32_t n, double a[6]) {
  for (int32_t k = 0; k < n; ++k) {
    double e[6] = {};
    e[k] = 1.0;
    a[k] = movement_of(p, torsion, e, n);
  }
}

// Whether the out-of-balance load Q (in the sense of the applied load)
// pushes pile p on into the level part it stands at (`end` +1 up the curve,
// -1 down it): a larger force of the pile in that sense would reduce Q, the
// moments taken about the group's centre and measured against the group's
// size (g). `more` is what the pile's force on the cap grows by where it
// stands at the level part's start rather than where it is: Q is measured
// with the pile carrying that force. The pile's movement gradient a (per
// unit movement of the origin) acts like a load: about the centre it is the
// gradient per unit movement of the centre.
bool pushed_on(const double* Q, const double a[6], int end, int32_t n, const GroupFrame& g, double more = 0.0) {
  double q[6] = {}, qc[6], ac[6];
  for (int32_t k = 0; k < n; ++k) q[k] = Q[k] - more * a[k];
  load_at(q, qc, n, g.centre);
  load_at(a, ac, n, g.centre);
  double w = 0.0;
  for (int32_t k = 0; k < n; ++k) w += qc[k] * ac[k] / (is_rotation(k, n) ? g.size * g.size : 1.0);
  return end * w > 0.0;
}

// What pile p's force on the cap along (or about) its axis grows by from
// movement v to movement `to` of curve c: the curve's values there, times
// the factor on the pile's axial force and the piles the entry stands for.
double force_growth(int32_t p, bool torsion, const PileCurve& c, double v, double to) {
  const double grown = read_curve(c, to).value - read_curve(c, v).value;
  return grown * (torsion ? 1.0 : PILTAB.FAXL(p)) * PILTAB.PNUM(p);
}

// Holds the movement of pile p at `to`: the least change of dU (a movement
// of the group's centre, its rotations measured as the movement they give
// at the group's size) after which the pile's movement from `v` lands
// there.
void hold_at(const double a[6], double v, double to, double* dU, int32_t n, const GroupFrame& g) {
  double ac[6];
  load_at(a, ac, n, g.centre);
  double ad = 0.0, aa = 0.0;
  for (int32_t k = 0; k < n; ++k) {
    const double m = is_rotation(k, n) ? 1.0 / (g.size * g.size) : 1.0;
    ad += a[k] * dU[k];
    aa += ac[k] * ac[k] * m;
  }
  if (!(aa > 0.0)) return;
  const double excess = (v + ad - to) / aa;
  double change[6] = {}, at_origin[6];
  for (int32_t k = 0; k < n; ++k) change[k] = -excess * ac[k] * (is_rotation(k, n) ? 1.0 / (g.size * g.size) : 1.0);
  const double back[3] = {-g.centre[0], -g.centre[1], -g.centre[2]};
  movement_at(change, at_origin, n, back);
  for (int32_t k = 0; k < n; ++k) dU[k] += at_origin[k];
}

// Runs f(p, torsion, curve) over the curves of every pile that the iteration
// meets: the axial curve, and in three dimensions the torque curve of a head
// that transmits torque.
template <class F>
void each_curve(int32_t n, F f) {
  const int32_t npile = pile_count();
  for (int32_t p = 1; p <= npile; ++p) {
    f(p, false, axial_curve(PILTAB.ILSCRV(p)));
    if (n == 6 && carries_torque(p)) f(p, true, torque_curve(PILTAB.ITRCRV(p)));
  }
}

// Passes over the piles that stand at a level part while the correction is
// held.
constexpr int HOLD_PASSES = 3;
// Passes, at most, that bring the piles carried across their stretches and
// those held at once to where each lands, and the share of a curve's span
// within which a pile has landed.
constexpr int CARRY_PASSES = 200;
constexpr double LANDED = 1.0e-9;

// A pile whose movement the correction must bring to `to`.
struct Landing {
  int32_t p;
  bool torsion;
  double to;
  double tolerance;
};

// Each change of the correction dU that lands one pile moves the others:
// the changes are repeated, pile by pile, until every pile lands within its
// tolerance (the least change that lands them all, where they can all
// land), at most CARRY_PASSES times.
void land(const std::vector<Landing>& landings, const double* U, double* dU, int32_t n, const GroupFrame& g) {
  for (int pass = 0; pass < CARRY_PASSES; ++pass) {
    bool landed = true;
    for (const Landing& l : landings) {
      const double v = movement_of(l.p, l.torsion, U, n);
      if (std::fabs(v + movement_of(l.p, l.torsion, dU, n) - l.to) <= l.tolerance) continue;
      double a[6] = {};
      gradient(l.p, l.torsion, n, a);
      hold_at(a, v, l.to, dU, n, g);
      landed = false;
    }
    if (landed) break;
  }
}

}  // namespace

bool cut_back_at_curve_ends(const double* U, double* dU, const double* Q, int32_t n, bool balanced,
                            bool* held_where_force_kept) {
  if (held_where_force_kept != nullptr) *held_where_force_kept = false;
  // Both solvers meet the ends where a curve drops to nothing and the
  // stretches a pile may be carried across; only the plane solver meets
  // every stretch and an end whose value is kept (curve_ends.h).
  const bool plane = n == 3;
  if (CURCTL.ILINSP == 1) return false;
  // A pile thrown from a rising part of its curve onto a level part: the
  // whole correction is cut back so that it lands at the start of that
  // part.
  double share = 1.0;
  each_curve(n, [&](int32_t p, bool torsion, const PileCurve& c) {
    const double v = movement_of(p, torsion, U, n);
    share = std::min(share, meet_end(c, v, movement_of(p, torsion, dU, n), plane, true).share);
  });
  share = std::max(share, 0.0);
  if (share < 1.0)
    for (int32_t i = 0; i < n; ++i) dU[i] *= share;
  // A load beyond the range of numbers balances nothing, whatever a measure
  // of it that overflowed says.
  double qq = 0.0;
  for (int32_t i = 0; i < n; ++i) qq += Q[i] * Q[i];
  if (!std::isfinite(qq)) balanced = false;
  // A pile standing at the start of a level part goes into it only where
  // the out-of-balance load pushes it on, and not where the state balances
  // the load as it stands (the load is carried there); elsewhere it is held
  // there, and the rest of the correction goes on.
  const GroupFrame g = group_frame();
  bool held = false;
  bool kept = true;            // every row held stands where its force is kept on
  std::vector<Landing> holds;  // the plane solver's holds (none in three dimensions)
  for (int pass = 0; pass < HOLD_PASSES; ++pass) {
    bool any = false;
    each_curve(n, [&](int32_t p, bool torsion, const PileCurve& c) {
      const double v = movement_of(p, torsion, U, n);
      const EndMeeting m = meet_end(c, v, movement_of(p, torsion, dU, n), plane, plane);
      if (m.at_end == 0) return;
      double a[6] = {};
      gradient(p, torsion, n, a);
      // Measured with the pile on the level part's start, carrying its
      // force there (an end's force).
      const bool pushed = pushed_on(Q, a, m.at_end, n, g, force_growth(p, torsion, c, v, m.to));
      if (pushed && !balanced) return;
      hold_at(a, v, m.to, dU, n, g);
      if (plane) {
        // The plane solver lands its holds together below.
        if (m.drops) kept = false;
        const double span = c.x[std::size_t(c.size() - 1)] - c.x[0];
        const auto same = [&](const Landing& l) { return l.p == p && l.torsion == torsion; };
        const auto known = std::find_if(holds.begin(), holds.end(), same);
        if (known == holds.end()) {
          holds.push_back({p, torsion, m.to, LANDED * span});
        } else {
          known->to = m.to;
        }
      }
      // A state that balances the load as it stands keeps its pile there
      // and is tested as it is: its correction is only rounding.
      if (!pushed) any = true;
    });
    if (!any) break;
    held = true;
  }
  // Holding one pile moves the others held before it. The plane solver
  // holds its rows at every level part, kept ends included, where a held
  // state that balances its load is the step's solution (take_increment):
  // its holds are repeated, row by row, until every held row stands where
  // it is held (the least change that holds them all), so that rows held
  // alike (a symmetric group on its curves' ends) stay alike and the cap
  // stays where they hold it. In three dimensions piles are held only at
  // ends beyond which their curves drop and at stretches they may be
  // carried across, and the passes above leave them as they stand.
  land(holds, U, dU, n, g);
  if (held_where_force_kept != nullptr) *held_where_force_kept = !holds.empty() && kept;
  return held || share < 1.0;
}

namespace {

// Lists pile p's curve c when movement v stands beyond one of its ends.
void add_if_beyond(std::vector<PileBeyondCurve>& beyond, int32_t p, bool torsion, const PileCurve& c,
                   double v) {
  const CurveSide side = curve_side(c, v);
  if (side == CurveSide::on_curve) return;
  const bool last = side == CurveSide::beyond_last;
  const double end = last ? c.x[std::size_t(c.size() - 1)] : c.x[0];
  beyond.push_back({p, torsion, last, v, end});
}

}  // namespace

namespace {

// How the piles stand along their axes, each at the axial movement
// axial(p) of its head: whether every pile has given out (each beyond an
// end of its axial curve or on it, one at least beyond), and whether one
// of them stands on its end.
struct AxialStand {
  bool given_out = false;
  bool one_on_end = false;
};

template <class Axial>
AxialStand axial_stand(Axial axial) {
  AxialStand s;
  if (CURCTL.ILINSP == 1) return s;
  const int32_t npile = pile_count();
  bool beyond = false;
  for (int32_t p = 1; p <= npile; ++p) {
    const double v = axial(p);
    // A head that does not move along its axis takes no axial force.
    if (v == 0.0) return s;
    const PileCurve c = axial_curve(PILTAB.ILSCRV(p));
    if (curve_side(c, v) != CurveSide::on_curve) {
      beyond = true;
    } else if (on_curve_end(c, v)) {
      s.one_on_end = true;
    } else {
      return s;
    }
  }
  s.given_out = beyond;
  return s;
}

AxialStand axial_stand(const double* U, int32_t n) {
  return axial_stand([&](int32_t p) { return axis_movements(p, U, n).axial; });
}

}  // namespace

bool every_pile_beyond_axial_curve(const double* U, int32_t n) { return axial_stand(U, n).given_out; }

bool carry_across_level_stretches(const double* U, double* dU, const double* Q, int32_t n) {
  if (CURCTL.ILINSP == 1) return false;
  const GroupFrame g = group_frame();
  // The piles on a stretch that the load pushes across, and where each
  // lands: a ten-thousandth of the curve's span past its far end.
  std::vector<Landing> landings;
  each_curve(n, [&](int32_t p, bool torsion, const PileCurve& c) {
    const double v = movement_of(p, torsion, U, n);
    double a[6] = {};
    gradient(p, torsion, n, a);
    for (const int dir : {1, -1}) {
      if (!pushed_on(Q, a, dir, n, g)) continue;
      const EndMeeting m = meet_end(c, v, dir, n == 3, n == 3);
      if (!m.crossable || (m.at_end == 0 && !m.on_stretch)) continue;
      const double span = c.x[std::size_t(c.size() - 1)] - c.x[0];
      landings.push_back({p, torsion, m.across, LANDED * span});
    }
  });
  if (landings.empty()) return false;
  for (int32_t i = 0; i < n; ++i) dU[i] = 0.0;
  land(landings, U, dU, n, g);
  return true;
}

std::vector<PileBeyondCurve> piles_beyond_curve_ends(const double* U, int32_t n) {
  std::vector<PileBeyondCurve> beyond;
  if (CURCTL.ILINSP == 1) return beyond;
  const int32_t npile = pile_count();
  for (int32_t p = 1; p <= npile; ++p) {
    const AxisMovements at = axis_movements(p, U, n);
    // A head that does not move along its axis takes no axial force and
    // reads no curve.
    if (at.axial != 0.0) add_if_beyond(beyond, p, false, axial_curve(PILTAB.ILSCRV(p)), at.axial);
    if (n == 6 && carries_torque(p))
      add_if_beyond(beyond, p, true, torque_curve(PILTAB.ITRCRV(p)), at.twist);
  }
  return beyond;
}

std::vector<PileBeyondCurve> piles_beyond_curve_ends_at_heads(const std::vector<CapVector>& heads) {
  std::vector<PileBeyondCurve> beyond;
  if (CURCTL.ILINSP == 1) return beyond;
  const int32_t npile = std::min(pile_count(), int32_t(heads.size()));
  for (int32_t p = 1; p <= npile; ++p) {
    double T[36], Tt[36], R[36], Rt[36];
    PTRANS(p, T, Tt, R, Rt);
    const PileHeadVector h = to_pile_axes(Rt, heads[std::size_t(p - 1)]);
    if (h[0] != 0.0) add_if_beyond(beyond, p, false, axial_curve(PILTAB.ILSCRV(p)), h[0]);
    if (carries_torque(p)) add_if_beyond(beyond, p, true, torque_curve(PILTAB.ITRCRV(p)), h[3]);
  }
  return beyond;
}


namespace {

// The share of a unit movement within which the cap's movement along the
// piles' axes moves each pile by as much along its axis and by nothing else.
constexpr double PARALLEL = 1.0e-9;

// The cap movement d (n components) that moves every pile by a unit along
// its axis and changes no other movement of any head: a translation along
// the axis that all the piles share. False where the piles are not parallel
// (or there are none).
bool along_the_piles(int32_t n, double d[6]) {
  const int32_t npile = pile_count();
  if (npile < 1) return false;
  double a[6] = {};
  gradient(1, false, n, a);
  const int32_t translations = n == 3 ? 2 : 3;
  double aa = 0.0;
  for (int32_t k = 0; k < translations; ++k) aa += a[k] * a[k];
  if (!(aa > 0.0)) return false;
  for (int32_t k = 0; k < 6; ++k) d[k] = k < translations ? a[k] / aa : 0.0;
  for (int32_t p = 1; p <= npile; ++p) {
    double h[6] = {};
    head_movements(p, d, n, h);
    if (!(std::fabs(h[0] - 1.0) <= PARALLEL)) return false;
    for (int32_t k = 1; k < n; ++k)
      if (!(std::fabs(h[k]) <= PARALLEL)) return false;
  }
  return true;
}

}  // namespace

bool group_reaches(const double* U, double* shift, int32_t n) {
  for (int32_t k = 0; k < n; ++k) shift[k] = 0.0;
  const AxialStand stand = axial_stand(U, n);
  if (!stand.given_out) return true;
  // Beyond their ends the curves drop to nothing: a pile brought back onto
  // one would carry its end's force, another state.
  if (RUNCTL.ICRVMX != 1) return false;
  double d[6] = {};
  if (!along_the_piles(n, d)) return false;
  // The pile nearest its end, and how far past it it stands (beyond the
  // last point positive, below the first negative). Along the piles' axes
  // nothing holds the cap, so where it stands there is the iteration's
  // drift: a pile in bearing stands on its end where there is one, as
  // under a plate, the pile nearest its end in pull-out otherwise; a state
  // with a pile on its end and none in bearing beyond stands there already.
  const int32_t npile = pile_count();
  double bearing = HUGE_VAL, pullout = -HUGE_VAL;
  for (int32_t p = 1; p <= npile; ++p) {
    const PileCurve c = axial_curve(PILTAB.ILSCRV(p));
    const double v = axis_movements(p, U, n).axial;
    if (curve_side(c, v) == CurveSide::beyond_last) {
      bearing = std::min(bearing, v - c.x[std::size_t(c.size() - 1)]);
    } else {
      pullout = std::max(pullout, v - c.x[0]);
    }
  }
  if (stand.one_on_end && !std::isfinite(bearing)) return true;
  const double nearest = std::isfinite(bearing) ? bearing : pullout;
  if (!std::isfinite(nearest)) return false;
  for (int32_t k = 0; k < n; ++k) shift[k] = -nearest * d[k];
  return true;
}

bool group_reaches_at_heads(const std::vector<CapVector>& heads) {
  const AxialStand stand = axial_stand([&](int32_t p) {
    if (p > int32_t(heads.size())) return 0.0;
    double T[36], Tt[36], R[36], Rt[36];
    PTRANS(p, T, Tt, R, Rt);
    return to_pile_axes(Rt, heads[std::size_t(p - 1)])[0];
  });
  if (!stand.given_out) return true;
  double d[6] = {};
  return stand.one_on_end && RUNCTL.ICRVMX == 1 && along_the_piles(6, d);
}

}  // namespace korva

namespace korva {

std::vector<LevelPart> piles_on_level_parts(const double* U, int32_t n, int32_t i) {
  std::vector<LevelPart> found;
  if (CURCTL.ILINSP == 1 || i < 0 || i >= n) return found;
  const double L = rotation_length();
  each_curve(n, [&](int32_t p, bool torsion, const PileCurve& c) {
    double a[6] = {};
    gradient(p, torsion, n, a);
    // A pile whose movement along or about its axis a unit movement of the
    // component (a rotation counted at the group's size) does not change.
    if (!(std::fabs(a[i]) * (is_rotation(i, n) ? L : 1.0) > 1.0e-6)) return;
    const int32_t m = c.size();
    const double v = movement_of(p, torsion, U, n);
    const auto x = [&](int k) { return c.x[std::size_t(k - 1)]; };
    const auto y = [&](int k) { return c.y[std::size_t(k - 1)]; };
    for (int k = 2; k <= m; ++k) {
      if (!(y(k) == y(k - 1) && x(k) > x(k - 1) && v >= x(k - 1) && v <= x(k))) continue;
      int first = k - 1, last = k;
      while (first > 1 && y(first - 1) == y(first)) --first;
      while (last < m && y(last + 1) == y(last)) ++last;
      found.push_back({p, torsion, first, last, x(first), x(last), y(k), v});
      return;
    }
  });
  return found;
}

}  // namespace korva
