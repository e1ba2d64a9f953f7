// The group's centre and size, and the cap vectors moved between the cap
// origin and that centre. The cap's displacement and load are kept at the
// origin, as the reports print them; the measures of the cap's iteration
// (its convergence, its balance, the steps of its difference matrices, the
// direction it moves in) are taken at the group's centre, so that none of
// them depends on where the origin is drawn.
//
// Cap vectors have n components: 6 (translations along X, Y, Z, rotations
// about X, Y, Z) or 3 (translations along X and Y, the rotation about Z).
// A rotation theta moves a point r by theta x r; a force F at r has the
// moment r x F about the origin.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace korva {

// The centre of the pile heads in plan (the mean of their Y and Z, at the
// level of the cap origin: X = 0; the origin where there is no pile), and
// the group's size, the length that makes a rotation comparable with a
// translation there: the farthest pile head from the centre, or the widest
// pile where that is more (1 where the group has neither).
struct GroupFrame {
  double centre[3] = {0.0, 0.0, 0.0};
  double size = 1.0;
  // Whether the centre is the origin itself: then nothing moves.
  bool at_origin() const { return centre[0] == 0.0 && centre[1] == 0.0 && centre[2] == 0.0; }
};
GroupFrame group_frame();

// The cap's iteration drawn about the group's centre: while a CentredGroup
// lives, the pile heads stand at their plan coordinates less a point `at`
// near the group's centre (the centre rounded to a multiple of a power of
// two an eighth of the group's size or less), so that the iteration
// computes the same numbers wherever the group is drawn: a group far from
// the origin loses no digits to its offset, and a group and its moved twin
// take the same path. Its end puts the heads back as they were read.
// Nothing moves (`at` zero) where the group's centre stands within half the
// group's size of the origin, or where `wanted` is false.
class CentredGroup {
 public:
  explicit CentredGroup(bool wanted);
  ~CentredGroup();
  CentredGroup(const CentredGroup&) = delete;
  CentredGroup& operator=(const CentredGroup&) = delete;
  bool moved() const { return moved_; }
  const double* at() const { return at_; }

 private:
  bool moved_ = false;
  double at_[3] = {0.0, 0.0, 0.0};
  std::vector<double> kept_;  // Y, Z and the plane position of every head as read
};

// The frame of n pile heads: head(p, k) is coordinate k (0 X, 1 Y, 2 Z) of
// the head of pile p (1 .. n), width(p) the pile's width (0 where unknown).
template <class Head, class Width>
GroupFrame frame_of(int32_t n, Head head, Width width) {
  GroupFrame g;
  if (n < 1) return g;
  double y = 0.0, z = 0.0;
  for (int32_t p = 1; p <= n; ++p) {
    y += head(p, 1);
    z += head(p, 2);
  }
  g.centre[1] = std::isfinite(y) ? y / n : 0.0;
  g.centre[2] = std::isfinite(z) ? z / n : 0.0;
  double L = 0.0;
  for (int32_t p = 1; p <= n; ++p) {
    const double dx = head(p, 0) - g.centre[0], dy = head(p, 1) - g.centre[1], dz = head(p, 2) - g.centre[2];
    L = std::max(L, std::sqrt(dx * dx + dy * dy + dz * dz));
    L = std::max(L, std::fabs(width(p)));
  }
  g.size = L > 0.0 && std::isfinite(L) ? L : 1.0;
  return g;
}

// A cap movement u at the origin as the point `at` moves: its translations
// plus the rotation times the point's offset.
void movement_at(const double* u, double* moved, int32_t n, const double at[3]);
// A load f at the origin as it acts at the point `at`: its moments about
// that point.
void load_at(const double* f, double* moved, int32_t n, const double at[3]);

// The matrix K (n x n by columns: the loads at the origin that unit
// movements of the origin bring) as it answers movements of the point `at`
// with loads about it: Kc = T^T K T, T the movement at the origin of a
// movement of the point. Kc is K where the point is the origin.
void matrix_at(const double* K, double* Kc, int32_t n, const double at[3]);

// The cap movement at the origin of a movement h along component j of the
// group's centre (a rotation about the centre moves the origin too).
void centre_step(const GroupFrame& g, int32_t j, double h, double* u, int32_t n);
// The matrix K (n x n by columns) of the answers to unit movements at the
// origin, from the matrix A whose column j answers a unit movement j of the
// centre (centre_step): K = A T^-1, T the movement at the origin of a
// movement of the centre. A is K where the centre is the origin.
void origin_matrix(const GroupFrame& g, const double* A, double* K, int32_t n);

}  // namespace korva
