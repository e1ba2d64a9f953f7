// Group reduction factors of closely spaced piles: every pile of the group is
// shadowed by each of its neighbours according to their spacing ratio and
// their position (side by side, leading, trailing or skewed) relative to the
// sense of the lateral loading; the factor of a pile is the product of the
// factors of all its pairs.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/constants.h"
#include "common/groupframe.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/table.h"
#include "soil/group_factors.h"
#include "soil/soil.h"

namespace korva {

namespace {

// One pile of the group: a 2D row stands for several of them.
struct VirtualPile {
  double inline_coord = 0.0;   // along the load axis
  double lateral_coord = 0.0;  // across the load axis
  int32_t row = 0;
  double factor = 1.0;
};

// Head diameter of a property set: the diameter at the top of its first
// section.
double head_diameter(int32_t set) {
  if (set < 1 || set > MXPSET) return 0.0;
  return SECTAB.SDIAM(set, 1, 1);
}

// Piles that row i stands for (PNUM truncated); 0 when it is below 1.
int32_t piles_of_row(int32_t i) {
  const double pnum = PILTAB.PNUM(i);
  if (!(pnum >= 1.0)) return 0;
  // A row holds at most the piles of a legal model times the 2D row count.
  return static_cast<int32_t>(std::min(pnum, 1.0e6));
}

// Side by side at spacing ratio r.
double side_factor(double r) {
  if (r > 5.0) return 1.0;
  return std::min(1.0, double(0.64f) * std::pow(r, double(0.34f)));
}
double leading_factor(double r) { return std::min(1.0, double(0.70f) * std::pow(r, double(0.26f))); }
double trailing_factor(double r) { return std::min(1.0, double(0.48f) * std::pow(r, double(0.38f))); }

// Factor on pile k from pile m; dy along and dz across the load axis, both
// as ratios of the diameter.
double pair_factor(double dy, double dz, double direction) {
  const double ady = std::abs(dy);
  const double adz = std::abs(dz);
  if (ady < double(1.0e-5f)) return side_factor(adz);
  if (adz < double(1.0e-6f)) {
    const double r = ady;
    if (r > 8.0) return 1.0;
    return dy * direction > 0.0 ? leading_factor(r) : trailing_factor(r);
  }
  const double r = std::sqrt(dy * dy + dz * dz);
  if (r > 8.0) return 1.0;
  const double theta = std::atan(adz / ady);
  const double fs = std::min(1.0, double(0.64f) * std::pow(r, double(0.34f)));
  const double fi = dy * direction < 0.0 ? trailing_factor(r) : leading_factor(r);
  const double a = fs * std::sin(theta);
  const double b = fi * std::cos(theta);
  return std::min(1.0, std::sqrt(a * a + b * b));
}

// The virtual piles of the group for loading along Y (along_y) or Z.
std::vector<VirtualPile> virtual_piles(bool along_y) {
  const PILTAB_T& P = PILTAB;
  const bool two_d = RUNCTL.IANTYP == 2;
  const int32_t npile = std::clamp(RUNCTL.NPILE, 0, MXPILE);
  std::size_t total = 0;
  for (int32_t i = 1; i <= npile; ++i) total += std::size_t(piles_of_row(i));
  std::vector<VirtualPile> list;
  list.reserve(total);
  for (int32_t i = 1; i <= npile; ++i) {
    const int32_t t = piles_of_row(i);
    if (t < 1) continue;
    const double inline_coord = along_y ? P.YHEAD(i) : P.ZHEAD(i);
    if (!two_d || !along_y) {
      // 3D: one pile per row.
      const double lateral = along_y ? P.ZHEAD(i) : P.YHEAD(i);
      for (int32_t n = 1; n <= t; ++n) list.push_back({inline_coord, lateral, i, 1.0});
      continue;
    }
    // 2D row: 0, +s, -s, +2s, ... (t odd) or +s/2, -s/2, +3s/2, ... (t even).
    const double s = P.SPACNG(i);
    for (int32_t n = 0; n < t; ++n) {
      double offset;
      if (t % 2 == 1) {
        const int32_t step = (n + 1) / 2;
        offset = (n == 0) ? 0.0 : (n % 2 == 1 ? 1.0 : -1.0) * step * s;
      } else {
        const int32_t step = n / 2;
        offset = (n % 2 == 0 ? 1.0 : -1.0) * (double(step) + 0.5) * s;
      }
      list.push_back({inline_coord, offset, i, 1.0});
    }
  }
  return list;
}

// The p-multiplier of every row 1..NPILE (element i - 1) for loading along Y
// or Z in the sense `sense` (-1, 0 or +1).
void row_factors(bool along_y, double sense, std::vector<double>& rows) {
  const PILTAB_T& P = PILTAB;
  const int32_t npile = std::clamp(RUNCTL.NPILE, 0, MXPILE);
  std::vector<VirtualPile> list = virtual_piles(along_y);
  const std::size_t n = list.size();
  const double b1 = npile >= 1 ? head_diameter(P.IPROP(1)) : 0.0;
  const bool average = RUNCTL.IAVDIA == 1;

  for (std::size_t k = 0; k < n; ++k) {
    double f = 1.0;
    for (std::size_t m = 0; m < n; ++m) {
      if (m == k) continue;
      const double b = average ? (head_diameter(P.IPROP(list[k].row)) +
                                  head_diameter(P.IPROP(list[m].row))) / 2.0
                               : b1;
      const double dy = (list[k].inline_coord - list[m].inline_coord) / b;
      const double dz = (list[k].lateral_coord - list[m].lateral_coord) / b;
      f *= pair_factor(dy, dz, sense);
    }
    list[k].factor = f;
  }

  // The mean over the piles of each row; the list is in row order.
  rows.assign(std::size_t(npile), 1.0);
  std::size_t at = 0;
  for (int32_t i = 1; i <= npile; ++i) {
    const int32_t t = piles_of_row(i);
    if (t < 1) continue;
    double sum = 0.0;
    for (int32_t c = 0; c < t && at < n; ++c, ++at) sum += list[at].factor;
    rows[std::size_t(i - 1)] = sum / t;
  }
}

// The factors depend only on the layout of the group and on the sense of
// the loading, and the group solution asks for them at every iteration. So
// the p-multipliers of each axis and sense are formed once and kept in
// GRPFCC with the layout they came from; a changed layout drops every kept
// set.

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

void current_layout(std::vector<uint64_t>& key) {
  const PILTAB_T& P = PILTAB;
  const int32_t npile = std::clamp(RUNCTL.NPILE, 0, MXPILE);
  key.clear();
  key.reserve(3 + 6 * std::size_t(npile));
  key.push_back(uint64_t(uint32_t(npile)));
  key.push_back(uint64_t(uint32_t(RUNCTL.IANTYP)));
  key.push_back(uint64_t(uint32_t(RUNCTL.IAVDIA)));
  for (int32_t i = 1; i <= npile; ++i) {
    key.push_back(bits(P.PNUM(i)));
    key.push_back(bits(P.YHEAD(i)));
    key.push_back(bits(P.ZHEAD(i)));
    key.push_back(bits(P.SPACNG(i)));
    key.push_back(uint64_t(uint32_t(P.IPROP(i))));
    key.push_back(bits(head_diameter(P.IPROP(i))));
  }
}

// Fills pfac and yfac with the factors of every row for loading along Y or Z.
void group_factors(bool along_y, double direction, Table<double, MXPROW>& pfac,
                   Table<double, MXPROW>& yfac) {
  // Only the sign of the direction enters the pair factors.
  const int sense = direction > 0.0 ? 2 : (direction < 0.0 ? 0 : 1);
  const int axis = along_y ? 0 : 1;
  GRPFCC_T& C = GRPFCC;
  current_layout(C.scratch);
  if (C.scratch != C.layout) {
    for (auto& kept : C.valid)
      for (bool& v : kept) v = false;
    C.layout.swap(C.scratch);
  }
  std::vector<double>& rows = C.rows[axis][sense];
  if (!C.valid[axis][sense]) {
    row_factors(along_y, double(sense - 1), rows);
    C.valid[axis][sense] = true;
  }

  PILTAB_T& P = PILTAB;
  const int32_t npile = std::clamp(RUNCTL.NPILE, 0, MXPILE);
  for (int32_t i = 1; i <= npile; ++i) {
    yfac(i) = 1.0;
    pfac(i) = rows[std::size_t(i - 1)];
    if (piles_of_row(i) >= 1) P.YOFF(i) = P.YHEAD(i);
  }
}

}  // namespace

GRPFCC_T GRPFCC;

void reset_group_factor_cache() { renew(GRPFCC); }

void PMULTY(double direction) { group_factors(true, direction, PILTAB.PFAC, PILTAB.YFAC); }

void PMULTZ(double direction) { group_factors(false, direction, PILTAB.PFACZ, PILTAB.YFACZ); }

namespace {

// Y factors from the spacing for the sense `sy`, Z factors for `sz`; the Y
// factors are kept as those along Y.
void spacing_factors(double sy, double sz) {
  PILTAB_T& P = PILTAB;
  PMULTY(sy);
  PMULTZ(sz);
  const int32_t npile = std::clamp(RUNCTL.NPILE, 0, MXPILE);
  for (int32_t p = 1; p <= npile; ++p) {
    P.PFACY(p) = P.PFAC(p);
    P.YFACY(p) = P.YFAC(p);
  }
}

// The factors from the spacing where no pile leads: along each axis the mean
// of a pile's factors for movement in the two senses, so that a group
// symmetric about an axis gets factors symmetric about it and a load and
// its opposite the same factors.
void sense_free_factors() {
  PILTAB_T& P = PILTAB;
  const int32_t npile = std::clamp(RUNCTL.NPILE, 0, MXPILE);
  // Both senses along both axes, which leaves their rows in the kept sets
  // (y-multipliers from the spacing are 1 in every sense).
  spacing_factors(-1.0, -1.0);
  spacing_factors(1.0, 1.0);
  const auto& rows = GRPFCC.rows;
  for (int32_t p = 1; p <= npile; ++p) {
    const std::size_t i = std::size_t(p - 1);
    P.PFACY(p) = (rows[0][0][i] + rows[0][2][i]) / 2.0;
    P.PFACZ(p) = (rows[1][0][i] + rows[1][2][i]) / 2.0;
  }
}

double sense(double v) { return v < 0.0 ? -1.0 : 1.0; }

// Whether the horizontal translation of the group's centre `at` for the cap
// movement U (at the origin) is noise: no more than TRANSLATION_NOISE times
// the largest movement that the cap's vertical translation and rotations
// give a pile head (a zero translation always is). It is the centre's
// movement that gives the factors their direction (direction_of), wherever
// the origin is drawn. A cap that twists or settles without translating
// leaves its translation at the rounding of the solution and of the
// difference stiffness of nonlinear piles (a few millionths of that
// movement in the iterations of a step), whose sign means nothing; a share
// a few hundred times that keeps such noise from choosing a sense that then
// feeds itself.
constexpr double TRANSLATION_NOISE = 1.0e-3;

bool translation_is_noise(const CapVector& U, const double at[3]) {
  const PILTAB_T& T = PILTAB;
  double centre[6];
  movement_at(U.data(), centre, 6, at);
  const double t = std::hypot(centre[1], centre[2]);
  if (t == 0.0) return true;
  double largest = 0.0;
  const int32_t npile = std::clamp(RUNCTL.NPILE, 0, MXPILE);
  for (int32_t p = 1; p <= npile; ++p) {
    // Head movement of the cap's X translation and its rotation about the
    // origin, theta x r.
    const double x = T.XHEAD(p), y = T.YHEAD(p), z = T.ZHEAD(p);
    const double mx = U[0] + U[4] * z - U[5] * y;
    const double my = U[5] * x - U[3] * z;
    const double mz = U[3] * y - U[4] * x;
    largest = std::max(largest, std::sqrt(mx * mx + my * my + mz * mz));
  }
  return !(t > TRANSLATION_NOISE * largest);
}

// The weights a (Y) and b (Z) and the factors along Y and Z for the cap
// displacement U and the load P, and the basis they stand on. `decide_at`
// is the state whose translation decides whether the displacement's
// direction counts (U itself, or the state a difference step started from).
FactorBasis direction_of(const CapVector& U, const CapVector& decide_at, const CapVector& P,
                         int32_t option, double& a, double& b) {
  const GroupFrame g = group_frame();
  if (!translation_is_noise(decide_at, g.centre)) {
    // The horizontal movement of the group's centre (a twist of the cap
    // moves the origin sideways by its offset from the group).
    double moved[6];
    movement_at(U.data(), moved, 6, g.centre);
    if (option == 1) spacing_factors(sense(moved[1]), sense(moved[2]));
    a = std::abs(moved[1]);
    b = std::abs(moved[2]);
    if (a != 0.0 || b != 0.0) return FactorBasis::displacement;
  }
  // The translation tells no direction: the load's horizontal force does,
  // sense and weights; without one no pile leads and both axes count alike.
  a = std::abs(P[1]);
  b = std::abs(P[2]);
  if (a != 0.0 || b != 0.0) {
    if (option == 1) spacing_factors(sense(P[1]), sense(P[2]));
    return FactorBasis::load;
  }
  if (option == 1) sense_free_factors();
  a = b = 1.0;
  return FactorBasis::none;
}

void combine_factors(double a, double b) {
  double n = std::sqrt(a * a + b * b);
  if (!(n > 0.0) || !std::isfinite(n)) {
    // Components so small (or so large) that their squares leave the range
    // of numbers: the direction is that of the components scaled by the
    // larger of them.
    const double m = std::max(a, b);
    a /= m;
    b /= m;
    n = std::sqrt(a * a + b * b);
  }
  const double c = a / n;
  const double s = b / n;
  PILTAB_T& T = PILTAB;
  const int32_t npile = std::clamp(RUNCTL.NPILE, 0, MXPILE);
  for (int32_t p = 1; p <= npile; ++p) {
    T.PFAC(p) = combined_factor(T.PFACY(p), T.PFACZ(p), c, s);
    T.YFAC(p) = combined_factor(T.YFACY(p), T.YFACZ(p), c, s);
  }
}

}  // namespace

void group_factors_near(const CapVector& U, const CapVector& decide_at, const CapVector& P,
                        int32_t iteration, int32_t torsion_only) {
  const int32_t option = RUNCTL.IGRPRF;
  if (option < 1 || option > 4) return;
  double a = 1.0, b = 0.0;
  if (option == 3 || option == 4) {
    const double my = MODCOM.GRFAC1, mz = MODCOM.GRFAC2;
    if (option == 3) spacing_factors(sense(my), sense(mz));
    a = std::abs(my);
    b = std::abs(mz);
    if (a == 0.0 && b == 0.0) a = b = 1.0;
    GRPFCC.basis = FactorBasis::defined;
  } else if (iteration > 20 && torsion_only == 1) {
    // A pure torsion late in a step: the factors stay put whatever the
    // twist, with no sense and both axes alike.
    if (option == 1) sense_free_factors();
    a = b = 1.0;
    GRPFCC.basis = FactorBasis::none;
  } else {
    GRPFCC.basis = direction_of(U, decide_at, P, option, a, b);
  }
  combine_factors(a, b);
}

void REDFDIR(const CapVector& U, const CapVector& P, int32_t iteration, int32_t torsion_only) {
  group_factors_near(U, U, P, iteration, torsion_only);
}

double combined_factor(double along_y, double along_z, double c, double s) {
  const double f = std::sqrt(std::pow(along_y * c, 2) + std::pow(along_z * s, 2));
  return std::isfinite(f) ? f : std::hypot(along_y * c, along_z * s);
}

}  // namespace korva
