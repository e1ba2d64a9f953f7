// The axial block (kind 2) and the torsional block (kind 3) of one pile in
// the curve export file: at each of the IEXPST + 1 stations from the head to
// the tip, the soil spring of the station's node over the half segments
// above and below it, made from the t-z curves at the segment middles and
// mirrored through the origin (19 points). The axial spring of the tip node
// also carries the end bearing of the tip's q-w curve on its compression
// side. Values are in the internal units of the run.
#include <algorithm>
#include <array>
#include <cmath>

#include "common/exportfile.h"
#include "common/inputtables.h"
#include "common/numeric.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "loadtransfer/loadtransfer.h"
#include "common/sections.h"

namespace korva {

namespace {

// Pi as the spring forces of the export use it (held in single precision).
// A constant of these blocks: the run-wide PI keeps its value.
const double PI_SPRING = double(3.1415927f);
const double BELOW_GROUND = double(1.0e-6f);

// A curve of ten points, point 0 the origin: the half-segment curve of a
// station or the spring of a node.
struct SpringCurve {
  std::array<double, NTZPT> a{};  // movement (or twist)
  std::array<double, NTZPT> f{};  // force (or torque)
};

// Station i of pile p (1 the head): its coordinate, the middle of the
// segment below it and that middle's depth below the ground line.
struct Station {
  double x = 0.0, m = 0.0, z = 0.0;
};

Station station(int32_t p, double h, int32_t i) {
  Station s;
  s.x = PILTAB.XHEAD(p) + (i - 1) * h;
  s.m = s.x + h / 2.0;
  s.z = s.m - PILTAB.XOFF(p) - PILTAB.GROUND(p);
  return s;
}

// Writes the station record of station i of pile p and its spring flag (1
// and 19 when the segment middle lies at least 1.0E-6 below the ground
// line, else 0 and 0); true when the station has a spring.
bool write_station(int32_t p, double h, int32_t i, Station& s) {
  s = station(p, h, i);
  export_station(i, s.x);
  const bool spring = s.z >= BELOW_GROUND;
  export_integers(spring ? 1 : 0, spring ? 19 : 0);
  return spring;
}

// Soil type code of the first layer whose bottom lies below x, else of the
// first layer.
int32_t station_code(double x) {
  const SOILPRF_T& S = SOILPRF;
  for (int L = 1; L <= S.NLAYER && L <= MXSLAY; ++L) {
    if (S.LAYBOT(L) > x) return S.LAYCOD(L);
  }
  return S.LAYCOD(1);
}

// The t-z curve of pile p at the middle of a segment.
bool segment_curve(int32_t p, const Station& s, TzCurve& tz, int32_t& status) {
  const int32_t set = PILTAB.IPROP(p);
  SoilWarnings warn;
  tz_curve(p, SECTAB.IPTYPE(set), SECTAB.SDIAM(set, 1, 1), s.m, station_code(s.m), s.z, false, tz,
           status, warn);
  write_soil_warnings(warn);
  return status == 0;
}

// The node spring of a station: its own half-segment curve `cur`, plus the
// one of the station above when that station had one.
SpringCurve node_spring(const SpringCurve& cur, const SpringCurve& above, bool has_above) {
  if (!has_above) return cur;
  SpringCurve s;
  add_curves(cur.a.data(), cur.f.data(), above.a.data(), above.f.data(), NTZPT, s.a.data(),
             s.f.data());
  return s;
}

// The q-w curve of the tip of pile p: coordinate XHEAD + LEN, soil code and
// friction angle of the t-z curve of the last segment.
bool tip_curve(int32_t p, const TzCurve& last, QwCurve& qw, int32_t& status) {
  const int32_t set = PILTAB.IPROP(p);
  const int32_t nsect = std::clamp(SECTAB.NSECT(set), 1, int32_t(MXSECT));
  const int32_t iptype = SECTAB.IPTYPE(set);
  const double zt = PILTAB.XHEAD(p) + SECTAB.LEN(set) - PILTAB.XOFF(p) - PILTAB.GROUND(p);
  const double xt = tip_coordinate(PILTAB.XHEAD(p), SECTAB.LEN(set), SECTAB.INC(set));
  const double area = SECTAB.SAREA(set, nsect, 2);
  int32_t code = last.TZCOD;
  SoilWarnings warn;
  const auto done = [&] {
    write_soil_warnings(warn);
    return status == 0;
  };

  double e50 = E50CUR(xt);
  const double cu = COHES(xt, status, warn);
  if (status != 0) return done();
  if (e50 <= 0.0) E50SOFT(cu, e50, run_units());
  const double qp = TIPMX(xt, status, warn) * area;
  if (status != 0) return done();
  const double phit = PHICUR(xt, status, warn);
  if (status != 0) return done();
  if (cu > double(0.1f) && phit < double(1.0e-4f)) code = 3;
  const bool cohesive = code == 1 || code == 2 || code == 3 || code == 10 || code == 13 ||
                        code == 14;
  double gamma = 0.0;
  if (!cohesive) {
    PHICUR(xt, status, warn);
    if (status != 0) return done();
    gamma = GAMAVG(xt, status, warn);
    if (status != 0) return done();
  }
  double qmax = qp;
  if (qp < double(1.0e-10f)) {
    if (cohesive) {
      qmax = 9.0 * cu * area;
    } else {
      qmax = iptype == 2 ? drilled_sand_bearing(phit, area)
                         : sand_bearing_factor(phit) * gamma * zt * area;
      if (code == 5 || code == 6 || code == 9 || code == 11) {
        const double again = TIPMX(xt, status, warn) * area;
        if (status != 0) return done();
        if (again < double(1.0e-10f)) qmax = 9.0 * cu * area;
      }
    }
  }
  qw_curve(iptype, code, SECTAB.SDIAM(set, 1, 1), SECTAB.SDIAM(set, nsect, 2), qmax, e50,
           last.TZPHI, qw, status, warn);
  return done();
}

// The block of `kind` of pile p: IEXPST + 1 stations from the head to the
// tip. Each station with a spring builds its own half-segment curve with
// `half_segment`(i, station, h, curve) (false when a lookup failed: the
// block ends there) and writes the node spring, that curve plus the one of
// the station above when that station had a spring, as 19 rows mirrored
// through the origin (row 10). The tip station builds none: its spring is the half
// segment above it (zero when that station had none), with `tip_extra`(z)
// added to the forces of its compression rows.
template <class HalfSegment, class TipExtra>
void spring_block(int32_t p, int32_t kind, HalfSegment half_segment, TipExtra tip_extra) {
  const int32_t n = CRVSTO.IEXPST;
  const double h = SECTAB.LEN(PILTAB.IPROP(p)) / n;
  export_integers(p, n + 1, kind);
  SpringCurve above;  // half-segment curve of the station above
  bool has_above = false;
  for (int32_t i = 1; i <= n + 1; ++i) {
    Station s;
    if (!write_station(p, h, i, s)) {
      has_above = false;
      continue;
    }
    const bool tip = i == n + 1;
    SpringCurve spring;
    if (tip) {
      if (has_above) spring = above;
    } else {
      SpringCurve half;
      if (!half_segment(i, s, h, half)) return;
      spring = node_spring(half, above, has_above);
      above = half;
      has_above = true;
    }
    for (int k = 1; k <= 9; ++k) {
      export_point(k, -spring.a[std::size_t(10 - k)], -spring.f[std::size_t(10 - k)]);
    }
    // The axial spring writes the origin as such; the torsional spring
    // writes its own first point (which the sum of two curves may move).
    if (kind == 2) {
      export_point(10, 0.0, 0.0);
    } else {
      export_point(10, spring.a[0], spring.f[0]);
    }
    for (int k = 11; k <= 19; ++k) {
      const double z = spring.a[std::size_t(k - 10)];
      const double f = spring.f[std::size_t(k - 10)];
      export_point(k, z, tip ? f + tip_extra(z) : f);
    }
  }
}

}  // namespace

void TZPLOT(int32_t p, int32_t& STATUS) {
  const int32_t set = PILTAB.IPROP(p);
  QwCurve qw;
  bool has_tip = false;
  const auto half_segment = [&](int32_t i, const Station& s, double h, SpringCurve& half) {
    TzCurve tz;
    if (!segment_curve(p, s, tz, STATUS)) return false;
    if (i == CRVSTO.IEXPST) {
      if (!tip_curve(p, tz, qw, STATUS)) return false;
      has_tip = true;
    }
    const double D = PDIAM(p, set, s.m);
    for (int j = 0; j < NTZPT; ++j) {
      half.a[std::size_t(j)] = tz.TZZ(j + 1);
      half.f[std::size_t(j)] = tz.TZT(j + 1) * 0.5 * PI_SPRING * D * h;
    }
    return true;
  };
  // The tip node adds the end bearing on its compression side.
  const auto tip_bearing = [&](double z) { return has_tip ? tip_force(qw, z) : 0.0; };
  spring_block(p, 2, half_segment, tip_bearing);
}

void TQPLOT(int32_t p, int32_t& STATUS) {
  const int32_t set = PILTAB.IPROP(p);
  const auto segment = [&](int32_t /*i*/, const Station& s, double h, SpringCurve& seg) {
    TzCurve tz;
    if (!segment_curve(p, s, tz, STATUS)) return false;
    const double D = PDIAM(p, set, s.m);
    const double R = D / 2.0;
    for (int j = 0; j < NTZPT; ++j) {
      seg.a[std::size_t(j)] = tz.TZZ(j + 1) / R;
      seg.f[std::size_t(j)] = tz.TZT(j + 1) * PI_SPRING * D * (h / 2.0) * R;
    }
    return true;
  };
  // No torsional resistance of the tip itself.
  spring_block(p, 3, segment, [](double) { return 0.0; });
}

}  // namespace korva
