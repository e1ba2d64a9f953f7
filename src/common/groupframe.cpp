#include "common/groupframe.h"

#include <algorithm>
#include <cmath>

#include "common/constants.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"

namespace korva {

GroupFrame group_frame() {
  const auto head = [](int32_t p, int k) {
    const PILTAB_T& T = PILTAB;
    return k == 0 ? T.XHEAD(p) : (k == 1 ? T.YHEAD(p) : T.ZHEAD(p));
  };
  const auto width = [](int32_t p) {
    const int32_t set = PILTAB.IPROP(p);
    return set >= 1 && set <= MXPSET ? SECTAB.SDIAM(set, 1, 1) : 0.0;
  };
  return frame_of(std::clamp(RUNCTL.NPILE, 0, MXPILE), head, width);
}

namespace {

// The point a group is drawn from for its iteration: its centre rounded to
// a multiple of a power of two an eighth of its size or less, so that the
// heads' plan coordinates less that point carry no rounding of their own
// where the drawing's coordinates and the offset are exact (a group and its
// twin moved by a whole length compute bit for bit alike).
double drawn_from(double centre, double size) {
  const double grid = std::ldexp(1.0, std::ilogb(size) - 3);
  const double at = std::round(centre / grid) * grid;
  return std::isfinite(at) ? at : 0.0;
}

bool drawn_away = false;  // a CentredGroup has moved the heads

}  // namespace

CentredGroup::CentredGroup(bool wanted) {
  if (!wanted || drawn_away) return;
  const GroupFrame g = group_frame();
  // Within half its size of the origin a group is drawn about the origin
  // itself: its heads' coordinates there cost no digits.
  if (!(std::hypot(g.centre[1], g.centre[2]) >= 0.5 * g.size)) return;
  at_[1] = drawn_from(g.centre[1], g.size);
  at_[2] = drawn_from(g.centre[2], g.size);
  if (at_[1] == 0.0 && at_[2] == 0.0) return;
  PILTAB_T& T = PILTAB;
  const int32_t n = std::clamp(RUNCTL.NPILE, 0, MXPILE);
  kept_.reserve(std::size_t(3 * n));
  for (int32_t p = 1; p <= n; ++p) {
    kept_.push_back(T.YHEAD(p));
    kept_.push_back(T.ZHEAD(p));
    kept_.push_back(T.YOFF(p));  // the plane model's copy of the horizontal position
    T.YHEAD(p) -= at_[1];
    T.ZHEAD(p) -= at_[2];
    T.YOFF(p) -= at_[1];
  }
  drawn_away = moved_ = true;
}

CentredGroup::~CentredGroup() {
  if (!moved_) return;
  PILTAB_T& T = PILTAB;
  const int32_t n = std::clamp(RUNCTL.NPILE, 0, MXPILE);
  std::size_t k = 0;
  for (int32_t p = 1; p <= n; ++p) {
    T.YHEAD(p) = kept_[k++];
    T.ZHEAD(p) = kept_[k++];
    T.YOFF(p) = kept_[k++];
  }
  drawn_away = false;
}

namespace {

// The six components of a cap vector of n components, and back.
void widen(const double* v, int32_t n, double w[6]) {
  if (n == 3) {
    const double u[6] = {v[0], v[1], 0.0, 0.0, 0.0, v[2]};
    std::copy_n(u, 6, w);
  } else {
    std::copy_n(v, 6, w);
  }
}

void narrow(const double w[6], int32_t n, double* v) {
  if (n == 3) {
    v[0] = w[0], v[1] = w[1], v[2] = w[5];
  } else {
    std::copy_n(w, 6, v);
  }
}

// a x b.
void cross(const double* a, const double* b, double* c) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

void movement_at(const double* u, double* moved, int32_t n, const double at[3]) {
  double w[6], turn[3];
  widen(u, n, w);
  cross(w + 3, at, turn);
  for (int k = 0; k < 3; ++k) w[k] += turn[k];
  narrow(w, n, moved);
}

void load_at(const double* f, double* moved, int32_t n, const double at[3]) {
  double w[6], arm[3];
  widen(f, n, w);
  cross(at, w, arm);
  for (int k = 0; k < 3; ++k) w[3 + k] -= arm[k];
  narrow(w, n, moved);
}

void matrix_at(const double* K, double* Kc, int32_t n, const double at[3]) {
  // Column j: the load about the point that a unit movement j of the point
  // brings, the origin moving by the rotation times its offset from it.
  const double back[3] = {-at[0], -at[1], -at[2]};
  for (int32_t j = 0; j < n; ++j) {
    double e[6] = {}, u[6], f[6] = {};
    e[j] = 1.0;
    movement_at(e, u, n, back);
    for (int32_t k = 0; k < n; ++k)
      for (int32_t i = 0; i < n; ++i) f[i] += K[n * k + i] * u[k];
    load_at(f, Kc + n * j, n, at);
  }
}

void centre_step(const GroupFrame& g, int32_t j, double h, double* u, int32_t n) {
  for (int32_t i = 0; i < n; ++i) u[i] = 0.0;
  u[j] = h;
  if (g.at_origin()) return;
  const double back[3] = {-g.centre[0], -g.centre[1], -g.centre[2]};
  double e[6];
  std::copy_n(u, n, e);
  movement_at(e, u, n, back);
}

void origin_matrix(const GroupFrame& g, const double* A, double* K, int32_t n) {
  if (g.at_origin()) {
    std::copy_n(A, n * n, K);
    return;
  }
  // Column k of K: A times the movement of the centre that a unit movement
  // k of the origin gives.
  for (int32_t k = 0; k < n; ++k) {
    double e[6] = {}, t[6];
    e[k] = 1.0;
    movement_at(e, t, n, g.centre);
    for (int32_t i = 0; i < n; ++i) {
      double s = 0.0;
      for (int32_t j = 0; j < n; ++j)
        if (t[j] != 0.0) s += A[n * j + i] * t[j];
      K[n * k + i] = s;
    }
  }
}

}  // namespace korva
