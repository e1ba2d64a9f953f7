// Cap movements that nothing holds: a movement of the rigid cap that no
// pile, spring or element resists is held still where no load drives it,
// and a load on it beyond what the cap's balance test accepts is refused,
// in three dimensions and in two alike.
#include "solver/unheld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/capdata.h"
#include "common/envtables.h"
#include "common/groupframe.h"
#include "common/numeric.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/status.h"
#include "common/text.h"
#include "common/unitconv.h"
#include "pile/headforce.h"
#include "pile/ptrans.h"
#include "solver/curve_ends.h"
#include "solver/group.h"
#include "solver/solve_state.h"
#include "solver/solver.h"
#include "solver/stepping.h"

namespace korva {

namespace {

// Share of the matrix's largest term below which a row and column are
// rounding: a degree of freedom that no pile, spring or element resists.
constexpr double UNHELD_SHARE = 1.0e-9;

// Share of a unit cap movement below which a pile head does not move along
// a direction: far above the rounding of direction cosines (1E-16), far
// below any lever arm a real group has.
constexpr double GEOMETRY_SHARE = 1.0e-6;

// Distance from 0 or 1 within which a term of a projection built from unit
// directions is rounding (1E-16 each).
constexpr double ROUNDING_SHARE = 1.0e-12;

// The place of each of the n cap components among the six of three
// dimensions (the two-dimensional cap moves along X and Y and turns about Z).
int32_t component_index(int32_t n, int32_t i) {
  constexpr int32_t PLANE[3] = {0, 1, 5};
  return n == 3 ? PLANE[i] : i;
}

// A bending rotation of the head that the head's connection resists: a
// fixed head, or a rotational spring of some stiffness.
bool head_holds_rotation(int32_t code, double spring) {
  return code != 1 && !(code == 3 && spring == 0.0);
}

// Weights of the cap components: 1 for a translation, 1/L for a rotation.
void component_weights(int32_t n, double L, double w[6]) {
  for (int32_t i = 0; i < n; ++i) w[i] = component_index(n, i) < 3 ? 1.0 : 1.0 / L;
}

constexpr const char* COMPONENT[6] = {"FORCE ALONG X",     "FORCE ALONG Y",     "FORCE ALONG Z",
                                      "MOMENT ABOUT X", "MOMENT ABOUT Y", "MOMENT ABOUT Z"};
constexpr const char* MOVEMENT[6] = {"TRANSLATION ALONG X", "TRANSLATION ALONG Y", "TRANSLATION ALONG Z",
                                     "ROTATION ABOUT X",    "ROTATION ABOUT Y",    "ROTATION ABOUT Z"};
// What gives the cap stiffness in each of its movements.
constexpr const char* HOLDERS[6] = {
    "PILES WITH AXIAL LOAD-DISPLACEMENT CURVES (SECTION 7, RECORD 1)",
    "PILES WITH LATERAL RESISTANCE (P-Y CURVES)",
    "PILES WITH LATERAL RESISTANCE (P-Y CURVES)",
    "A TORQUE CURVE FOR A PILE (SECTION 7, RECORD 1: USER OR GENERATED TORQUE CURVE), OR PILES AWAY FROM "
    "THE ORIGIN IN PLAN, WHOSE LATERAL RESISTANCE HOLDS THE TWIST",
    "PILE HEADS FIXED OR ON ROTATIONAL SPRINGS (SECTION 7, RECORD 1), OR PILES AWAY FROM THE ORIGIN, WHOSE "
    "AXIAL RESISTANCE HOLDS THE ROTATION",
    "PILE HEADS FIXED OR ON ROTATIONAL SPRINGS (SECTION 7, RECORD 1), OR PILES AWAY FROM THE ORIGIN, WHOSE "
    "AXIAL RESISTANCE HOLDS THE ROTATION"};

// The movements, weighted as the cap's components, of the directions pile p
// resists when the cap moves by U (n components): the count of them, and
// each in m.
int32_t resisted_movements(int32_t p, int32_t n, const CapVector& U, double L, double m[6]) {
  const PILTAB_T& T = PILTAB;
  int32_t k = 0;
  if (n == 3) {
    double Tp[9];
    pile_transform_2d(p, Tp);
    const PileHeadPlaneVector d = head_displacement_2d(Tp, plane_of_packed(U));
    m[k++] = d[0];
    m[k++] = d[1];
    if (head_holds_rotation(T.IHCON(p), T.HSPRZ(p))) m[k++] = d[2] * L;
    return k;
  }
  double Tp[36], Tt[36], R[36], Rt[36];
  PTRANS(p, Tp, Tt, R, Rt);
  const PileHeadVector u = to_pile_axes(Rt, at_pile_head(Tt, U));
  // Axis, then the two lateral directions.
  m[k++] = u[0];
  m[k++] = u[1];
  m[k++] = u[2];
  // A head pinned in either direction transmits no torque.
  if (T.IHCON(p) != 1 && T.IHCONY(p) != 1) m[k++] = u[3] * L;
  // Rotation 5 bends about the pile's y axis (direction 2), rotation 6
  // about its z axis (direction 1).
  if (head_holds_rotation(T.IHCONY(p), T.HSPRY(p))) m[k++] = u[4] * L;
  if (head_holds_rotation(T.IHCON(p), T.HSPRZ(p))) m[k++] = u[5] * L;
  return k;
}

// Whether a unit movement of cap component i (weighted as the cap's
// components) turns the head of some pile on a rotational spring about the
// direction that spring resists.
bool spring_turns(int32_t n, int32_t i, double L) {
  double w[6];
  component_weights(n, L, w);
  CapVector U{};
  U[std::size_t(i)] = w[i];
  const PILTAB_T& T = PILTAB;
  const int32_t npile = pile_count();
  for (int32_t p = 1; p <= npile; ++p) {
    if (T.PNUM(p) == 0.0) continue;
    // Any head code but pinned (1) and fixed (2) is a spring.
    auto spring = [](int32_t code, double r) { return code != 1 && code != 2 && r > 0.0; };
    const bool about_z = spring(T.IHCON(p), T.HSPRZ(p));
    const bool about_y = n == 6 && spring(T.IHCONY(p), T.HSPRY(p));
    if (!about_z && !about_y) continue;
    if (n == 3) {
      double Tp[9];
      pile_transform_2d(p, Tp);
      if (std::fabs(head_displacement_2d(Tp, plane_of_packed(U))[2]) * L > GEOMETRY_SHARE) return true;
      continue;
    }
    double Tp[36], Tt[36], R[36], Rt[36];
    PTRANS(p, Tp, Tt, R, Rt);
    const PileHeadVector u = to_pile_axes(Rt, at_pile_head(Tt, U));
    if ((about_y && std::fabs(u[4]) * L > GEOMETRY_SHARE) || (about_z && std::fabs(u[5]) * L > GEOMETRY_SHARE))
      return true;
  }
  return false;
}

// The size of those movements.
double resisted_movement(int32_t p, int32_t n, const CapVector& U, double L) {
  double m[6];
  const int32_t k = resisted_movements(p, n, U, L, m);
  double sum = 0.0;
  for (int32_t i = 0; i < k; ++i) sum += m[i] * m[i];
  return std::sqrt(sum);
}

// The embedded cap's passive resistance acts on the horizontal translations
// and the rotations that tilt the cap (component c of the six); its matrix
// says whether it does.
bool passive_may_hold(int32_t c) {
  return RUNCTL.ICAPOP > 0 && (CAPPAS.IPASMD == 0 || CAPPAS.IPASMD == 1) &&
         (c == 1 || c == 2 || c == 4 || c == 5);
}

}  // namespace

std::array<bool, 6> holdable_components(int32_t n, double L) {
  std::array<bool, 6> holdable{};
  double w[6];
  component_weights(n, L, w);
  for (int32_t i = 0; i < n; ++i) holdable[std::size_t(i)] = passive_may_hold(component_index(n, i));
  const int32_t npile = pile_count();
  for (int32_t i = 0; i < n; ++i) {
    CapVector U{};
    U[std::size_t(i)] = w[i];
    for (int32_t p = 1; p <= npile && !holdable[std::size_t(i)]; ++p) {
      if (PILTAB.PNUM(p) == 0.0) continue;
      if (resisted_movement(p, n, U, L) > GEOMETRY_SHARE) holdable[std::size_t(i)] = true;
    }
  }
  return holdable;
}

int32_t free_cap_movements(int32_t n, double L, const std::array<bool, 6>& holdable, double V[36]) {
  int32_t at[6], m = 0;
  for (int32_t i = 0; i < n; ++i)
    if (holdable[std::size_t(i)]) at[m++] = i;
  if (m == 0) return 0;
  double w[6];
  component_weights(n, L, w);
  // G = sum of g g^T over the piles and the directions each resists, g the
  // movement along that direction for unit movements of the components:
  // u^T G u is the sum of the squares of the resisted movements for u.
  double G[36] = {};
  bool any = false;
  const int32_t npile = pile_count();
  for (int32_t p = 1; p <= npile; ++p) {
    if (PILTAB.PNUM(p) == 0.0) continue;
    any = true;
    double g[6][6];
    int32_t k = 0;
    for (int32_t a = 0; a < m; ++a) {
      CapVector U{};
      U[std::size_t(at[a])] = w[at[a]];
      k = resisted_movements(p, n, U, L, g[a]);
    }
    for (int32_t b = 0; b < m; ++b)
      for (int32_t a = 0; a < m; ++a)
        for (int32_t r = 0; r < k; ++r) G[m * b + a] += g[a][r] * g[b][r];
  }
  if (!any) return 0;
  // A movement on which the embedded cap's passive resistance may act is
  // not free.
  for (int32_t a = 0; a < m; ++a)
    if (passive_may_hold(component_index(n, at[a]))) G[(m + 1) * a] += 1.0;
  double lambda[6], E[36];
  symmetric_eigen(G, m, m, lambda, E, m);
  // The eigenvalues are computed to about 1E-16 of the largest (which is at
  // least the number of piles: every pile resists a translation whole), so
  // a share of GEOMETRY_SHARE^2 of it lies far above their rounding for any
  // number of piles, and far below any movement a pile resists: a pile head
  // a thousandth of L from the line of a rotation already gives 1E-6.
  const double limit = GEOMETRY_SHARE * GEOMETRY_SHARE * lambda[m - 1];
  int32_t count = 0;
  for (int32_t k = 0; k < m && lambda[k] <= limit; ++k, ++count) {
    std::fill(V + n * count, V + n * (count + 1), 0.0);
    for (int32_t a = 0; a < m; ++a) V[n * count + at[a]] = E[m * k + a];
  }
  return count;
}

std::array<bool, 6> unheld_components(const double* K, int32_t n, double L) {
  double w[6];
  component_weights(n, L, w);
  double largest = 0.0;
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i) largest = std::max(largest, std::fabs(K[n * j + i]) * w[i] * w[j]);
  std::array<bool, 6> unheld{};
  if (!(largest > 0.0)) return unheld;
  for (int32_t i = 0; i < n; ++i) {
    double own = 0.0;
    for (int32_t j = 0; j < n; ++j)
      own = std::max({own, std::fabs(K[n * j + i]) * w[i] * w[j], std::fabs(K[n * i + j]) * w[i] * w[j]});
    unheld[std::size_t(i)] = own <= UNHELD_SHARE * largest;
  }
  return unheld;
}

std::array<bool, 6> unheld_at_group(const double* K, int32_t n, double L) {
  std::array<bool, 6> unheld = unheld_components(K, n, L);
  const GroupFrame frame = group_frame();
  if (frame.at_origin() && frame.size == L) return unheld;
  double Kc[36];
  matrix_at(K, Kc, n, frame.centre);
  const std::array<bool, 6> at_group = unheld_components(Kc, n, frame.size);
  for (int32_t i = 0; i < n; ++i) unheld[std::size_t(i)] = unheld[std::size_t(i)] && at_group[std::size_t(i)];
  return unheld;
}

namespace {

double norm3(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A value of rounding size beside `scale` shown as 0.
double shown(double v, double scale) { return std::fabs(v) <= 1.0e-9 * scale ? 0.0 : v; }

// What the load does on a free movement f of the cap (weighted): the
// movement's translation t and rotation r at the origin, whether it turns
// the cap, and the load's work on it. Every such movement turns the cap
// about a line through every pile head (no head may move: each resists its
// three translations); the load's moment about that line, work / |r|, is
// what no state of the cap can balance. A translation, for completeness,
// leaves the load's force along it, work / |t|.
struct FreeLoad {
  double t[3] = {}, r[3] = {};
  double work = 0.0, size = 0.0;
  bool rotation = false;
};

FreeLoad free_load(const SolveState& s, const double f[6], const double w[6], double L) {
  const int32_t n = s.ncap;
  FreeLoad a;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t c = component_index(n, i);
    (c < 3 ? a.t[c] : a.r[c - 3]) = f[i] * w[i];
    a.work += s.P0[i] * f[i] * w[i];
  }
  const double turn = norm3(a.r), shift = norm3(a.t);
  a.rotation = turn * L > GEOMETRY_SHARE * std::hypot(shift, turn * L);
  a.size = a.rotation ? turn : shift;
  return a;
}

// The line of a refusal that says how much out-of-balance the balance test
// would have accepted on the half (a force, or a moment) the load acts on.
void explain_allowance(double allowed, bool moment) {
  const std::string F(trim(UNITLB.UFRC())), Lb(trim(UNITLB.ULEN()));
  add_error_detail("  THE CAP'S BALANCE TEST ACCEPTS AT MOST " + value_text(allowed) + " " +
                   (moment ? F + "-" + Lb : F) + " OUT OF BALANCE UNDER THE CASE'S LOAD (CAP TOLERANCE " +
                   value_text(CURCTL.CTL.TOLCAP) + ")");
}

// The refusal of a load that does work on the free movement f of the cap
// (s.ncap components, weighted), named by the line the movement turns the
// cap about and the load's moment about it, or by the direction of a
// translation and the load's force along it.
void refuse_free_load(const SolveState& s, const double f[6], const double w[6], double L,
                      const double allowed[2]) {
  const int32_t n = s.ncap;
  const FreeLoad a = free_load(s, f, w, L);
  const double* r = a.r;
  // The movement as the origin moves (the iteration may be drawn about the
  // group's centre): the rotation times the origin's offset from that point
  // adds to the translation.
  const double* c = s.drawn_at;
  const double t[3] = {a.t[0] - (r[1] * c[2] - r[2] * c[1]), a.t[1] - (r[2] * c[0] - r[0] * c[2]),
                       a.t[2] - (r[0] * c[1] - r[1] * c[0])};
  const bool rotation = a.rotation;
  const double turn = norm3(r);
  const std::string F(trim(UNITLB.UFRC())), Lb(trim(UNITLB.ULEN()));
  // The direction of the line (or of the translation), its first cosine of
  // more than rounding size positive.
  double d[3];
  const double size = a.size;
  for (int32_t i = 0; i < 3; ++i) d[i] = shown((rotation ? r[i] : t[i]) / size, 1.0);
  const double sign = (d[0] != 0.0 ? d[0] : d[1] != 0.0 ? d[1] : d[2]) < 0.0 ? -1.0 : 1.0;
  for (double& x : d) x = x == 0.0 ? 0.0 : sign * x;
  const double value = sign * a.work / size;
  const auto list = [n](const double v[3]) {
    std::string text("(");
    text += value_text(v[0]);
    text += ", ";
    text += value_text(v[1]);
    if (n != 3) {
      text += ", ";
      text += value_text(v[2]);
    }
    return text += ")";
  };
  const std::string moment = value_text(value) + " " + F + "-" + Lb;
  std::string what, holders;
  if (rotation) {
    // The point of the line nearest the origin: (r x t) / |r|^2.
    const double foot[3] = {shown((r[1] * t[2] - r[2] * t[1]) / (turn * turn), L),
                            shown((r[2] * t[0] - r[0] * t[2]) / (turn * turn), L),
                            shown((r[0] * t[1] - r[1] * t[0]) / (turn * turn), L)};
    if (n == 3) {
      what = "MOMENT ABOUT Z AT THE POINT (X, Y) = ";
      what += list(foot) + " " + Lb + ", " + moment + ", ACTS ON THE CAP'S ROTATION ABOUT Z AT THAT POINT";
      holders = "PILE HEADS FIXED OR ON ROTATIONAL SPRINGS (SECTION 7, RECORD 1), OR PILES AWAY FROM THAT "
                "POINT, WHOSE AXIAL OR LATERAL RESISTANCE HOLDS THE ROTATION";
    } else {
      what = "MOMENT ABOUT THE LINE THROUGH (X, Y, Z) = ";
      what += list(foot) + " " + Lb + " WITH DIRECTION COSINES " + list(d) + ", " + moment +
              ", ACTS ON THE CAP'S ROTATION ABOUT THAT LINE";
      holders = "PILE HEADS FIXED OR ON ROTATIONAL SPRINGS (SECTION 7, RECORD 1), OR PILES AWAY FROM THAT "
                "LINE, WHOSE AXIAL OR LATERAL RESISTANCE HOLDS THE ROTATION";
    }
  } else {
    what = "FORCE ALONG THE DIRECTION COSINES ";
    what += list(d) + ", " + value_text(value) + " " + F + ", ACTS ON THE CAP'S TRANSLATION ALONG THAT DIRECTION";
    holders = "PILES WITH AXIAL LOAD-DISPLACEMENT CURVES (SECTION 7, RECORD 1) OR WITH LATERAL RESISTANCE "
              "(P-Y CURVES)";
  }
  add_error_detail(std::string(s.combination == 0 ? "LOAD CASE " : "LOAD COMBINATION ") +
                   std::to_string(CURCTL.ICASE) + ": ITS " + what +
                   ", WHICH NOTHING HOLDS (NO PILE, SPRING OR ELEMENT GIVES IT STIFFNESS)");
  explain_allowance(allowed[rotation ? 1 : 0], rotation);
  add_error_detail("  WHAT WOULD HOLD IT: " + holders);
}

// The out-of-balance that a load on the movements nothing holds leaves on
// the cap, for the translations [0] (a force) and the rotations [1] (a
// moment): summed as squares, since the balance test measures each half by
// its Euclidean norm.
struct Unbalanced {
  double square[2] = {};
  // Whether a load of size v on half h still lies within what the balance
  // test accepts (allowed[h]); it is counted either way.
  bool add(int32_t h, double v, const double allowed[2]) {
    square[h] += v * v;
    return std::sqrt(square[h]) <= allowed[h];
  }
};

// Holds the free movements of s, after the components have been held (those
// held still this iteration keep their rows). Like a component that no
// pile's connection or position can resist, a free movement is never taken
// as held, whatever stiffness of rounding size the differences of the pile
// forces show along it. A load on them stays out of balance whatever the
// cap does: it is refused where, with the loads on the components held
// still (`unbalanced`), it exceeds what the balance test accepts
// (`allowed`), and otherwise left as the out-of-balance of the solution,
// as a load within the tolerance is. Otherwise what of
// them turns the cap is held still, so that the cap shows no rotation that
// nothing holds and its translations carry the load, as a pinned head's
// pile fixed into a cap free to turn would: with M the projection on the
// rotations of the free movements and P = I - M, K becomes P K P plus the
// held term along M, and R becomes P R. The pile forces do no work along a
// free movement, so the equations kept still hold the whole balance, and
// the increment turns the cap by nothing along M. A projection within
// rounding of some of the cap's rotations is taken as those rotations, so
// that they stay 0 exactly, as the components held alone do.
bool hold_free_movements(SolveState& s, double sense, double diagonal, const double allowed[2],
                         Unbalanced& unbalanced, const double w[6], double L, int32_t& status) {
  const int32_t n = s.ncap;
  const auto orthonormal = [n](double (*v)[6], int32_t k) {
    for (int32_t q = 0; q < k; ++q) {
      double dot = 0.0;
      for (int32_t i = 0; i < n; ++i) dot += v[q][i] * v[k][i];
      for (int32_t i = 0; i < n; ++i) v[k][i] -= dot * v[q][i];
    }
    double size = 0.0;
    for (int32_t i = 0; i < n; ++i) size += v[k][i] * v[k][i];
    size = std::sqrt(size);
    if (size <= GEOMETRY_SHARE) return false;
    for (int32_t i = 0; i < n; ++i) v[k][i] /= size;
    return true;
  };
  // The free movements without their parts along components held still this
  // iteration, orthonormal.
  double O[6][6];
  int32_t k = 0;
  for (int32_t j = 0; j < s.nfree; ++j) {
    for (int32_t i = 0; i < n; ++i) O[k][i] = s.held[i] ? s.free[n * j + i] : 0.0;
    if (orthonormal(O, k)) ++k;
  }
  if (k == 0) return true;
  // The load's work on them, and the movement it drives most.
  double driven[6] = {}, work = 0.0;
  for (int32_t q = 0; q < k; ++q) {
    double c = 0.0;
    for (int32_t i = 0; i < n; ++i) c += O[q][i] * s.P0[i] * w[i];
    work += c * c;
    for (int32_t i = 0; i < n; ++i) driven[i] += c * O[q][i];
  }
  if (work > 0.0) {
    const FreeLoad a = free_load(s, driven, w, L);
    if (!unbalanced.add(a.rotation ? 1 : 0, a.work / a.size, allowed)) {
      status = status::NOT_WITH_OPTION;
      refuse_free_load(s, driven, w, L, allowed);
      return false;
    }
  }
  // Their rotations, orthonormal. A free movement that does not turn the
  // cap cannot arise (every pile resists the three translations); it would
  // be left as it is.
  double E[6][6];
  int32_t h = 0;
  for (int32_t q = 0; q < k; ++q) {
    for (int32_t i = 0; i < n; ++i) E[h][i] = component_index(n, i) < 3 ? 0.0 : O[q][i];
    if (orthonormal(E, h)) ++h;
  }
  if (h == 0) return true;
  // M = E E^T; the rotations share one weight, so M is the same in the
  // cap's own components.
  double M[36] = {};
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 0; i < n; ++i) {
      double m = 0.0;
      for (int32_t a = 0; a < h; ++a) m += E[a][i] * E[a][j];
      if (std::fabs(m) <= ROUNDING_SHARE) m = 0.0;
      if (std::fabs(m - 1.0) <= ROUNDING_SHARE) m = 1.0;
      M[n * j + i] = m;
    }
  }
  // PK = K - M K, then PKP = PK - PK M, plus the held term; PR = R - M R.
  double PK[36], R[6];
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 0; i < n; ++i) {
      double mk = 0.0;
      for (int32_t m = 0; m < n; ++m) mk += M[n * m + i] * s.K[n * j + m];
      PK[n * j + i] = s.K[n * j + i] - mk;
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    double mr = 0.0;
    for (int32_t m = 0; m < n; ++m) mr += M[n * m + i] * s.R[m];
    R[i] = s.R[i] - mr;
  }
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 0; i < n; ++i) {
      double km = 0.0;
      for (int32_t m = 0; m < n; ++m) km += PK[n * m + i] * M[n * j + m];
      s.K[n * j + i] = PK[n * j + i] - km + sense * diagonal * M[n * j + i] / (w[i] * w[j]);
    }
    s.R[j] = R[j];
  }
  return true;
}

// The curve that pile p names for its axial movement (or its twist), as the
// input gives it.
std::string curve_name(int32_t p, bool torsion) {
  const int32_t ref = torsion ? PILTAB.ITRCRV(p) : PILTAB.ILSCRV(p);
  const std::string kind = torsion ? "TORQUE-ROTATION CURVE " : "AXIAL LOAD-DISPLACEMENT CURVE ";
  if (ref > 0) return "USER " + kind + std::to_string(ref) + (torsion ? " (SECTION 16)" : " (SECTION 15)");
  return "GENERATED " + kind + std::to_string(-ref) + (torsion ? " (SECTION 14)" : " (SECTION 13)");
}

// Where the piles that could hold cap component i stand on level parts of
// their axial or torque curves (a curve without force about its origin, a
// slack), their force does not change with the cap's movement and the cap
// has no stiffness to start from: the load on it is refused naming the
// piles, their curves and those parts, not as a movement that nothing
// could hold. False (nothing written) where no such pile stands there.
bool refuse_on_level_parts(const SolveState& s, int32_t i) {
  const int32_t n = s.ncap;
  const std::vector<LevelPart> level = piles_on_level_parts(s.U.data(), n, i);
  if (level.empty()) return false;
  const int32_t c = component_index(n, i);
  const std::string F(trim(UNITLB.UFRC())), Lb(trim(UNITLB.ULEN()));
  // The load as at the origin (the iteration may be drawn about the group's
  // centre).
  double load[6];
  at_origin(s, s.P0.data(), load, false);
  add_error_detail(std::string(s.combination == 0 ? "LOAD CASE " : "LOAD COMBINATION ") +
                   std::to_string(CURCTL.ICASE) + ": ITS " + COMPONENT[c] + " AT THE CAP ORIGIN, " +
                   value_text(load[i]) + " " + (c < 3 ? F : F + "-" + Lb) + ", ACTS ON THE CAP'S " +
                   MOVEMENT[c] + ", WHERE THE CURVES OF THE PILES THAT WOULD HOLD IT ARE LEVEL: THEIR FORCE" +
                   " DOES NOT CHANGE WITH THE CAP'S MOVEMENT, AND THE CAP HAS NO STIFFNESS THERE");
  // In two dimensions a pile of the table is a row.
  const std::string pile = n == 3 ? "PILE ROW " : "PILE ";
  constexpr std::size_t SHOWN = 10;
  for (std::size_t k = 0; k < level.size() && k < SHOWN; ++k) {
    const LevelPart& l = level[k];
    const std::string at = l.torsion ? "RAD" : Lb;
    const std::string force =
        l.value == 0.0 ? "NO FORCE" : "LEVEL AT " + value_text(l.value) + " " + (l.torsion ? F + "-" + Lb : F);
    add_error_detail("  " + pile + std::to_string(l.pile) + ", " + curve_name(l.pile, l.torsion) + ": " + force +
                     " FROM " + value_text(l.from) + " TO " + value_text(l.to) + " " + at + " (POINTS " +
                     std::to_string(l.first) + " TO " + std::to_string(l.last) + "), WHERE THE PILE STANDS (" +
                     value_text(l.movement) + " " + at + ")");
  }
  if (level.size() > SHOWN) add_error_detail("  AND " + std::to_string(level.size() - SHOWN) + " MORE");
  add_error_detail("  A CURVE LEVEL ABOUT WHERE A PILE STARTS (NO FORCE ABOUT ITS ORIGIN, A SLACK) GIVES THE CAP "
                   "NO STIFFNESS TO START FROM: GIVE THE CURVE SOME FORCE OVER THAT RANGE (A SLOPE THROUGH ITS "
                   "ORIGIN), OR ADD PILES OR SPRINGS THAT HOLD THE CAP'S " + std::string(MOVEMENT[c]));
  return true;
}

}  // namespace

// A movement counts as held from the first iteration whose matrix shows it
// stiffness on: piles that yield later (an axial capacity reached) still
// hold it, and their failure stays the stepping's to report. A movement
// that no pile's connection or position can resist is never held, whatever
// stiffness of rounding size the differences of the pile forces show.
bool hold_unheld_components(SolveState& s, double sense, int32_t& status) {
  const int32_t n = s.ncap;
  const double L = rotation_length();
  if (!s.holdable_known) {
    // The three-dimensional solver asks its group model; the plane one has
    // the piles.
    const std::array<bool, 6> holdable = s.model ? s.model->holdable(n, L) : holdable_components(n, L);
    std::copy(holdable.begin(), holdable.end(), s.holdable);
    // The movements off the cap's axes that nothing holds, from the same
    // geometry (none where the model does not say).
    s.nfree = s.model ? (s.model->free_movements ? s.model->free_movements(n, L, holdable, s.free) : 0)
                      : free_cap_movements(n, L, holdable, s.free);
    s.holdable_known = true;
    // A rotation that a head spring resists is held from the start, however
    // soft the spring beside the piles' other stiffness: the spring is what
    // the user gave to hold it, and its moment is exact, not rounding.
    for (int32_t i = 0; i < n; ++i)
      if (s.holdable[i] && component_index(n, i) >= 3 && spring_turns(n, i, L)) s.held[i] = true;
  }
  // A matrix without a term (no pile at all, or every pile beyond the end of
  // its curves) leaves nothing to judge: its singularity is the stepping's
  // to report, and what it holds stays as the matrices before showed it (a
  // movement nothing holds is never taken for held from it).
  if (std::all_of(s.K, s.K + n * n, [](double k) { return k == 0.0; })) return true;
  const std::array<bool, 6> unheld = unheld_at_group(s.K, n, L);
  double w[6];
  component_weights(n, L, w);
  double load = 0.0, diagonal = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    load = std::max(load, std::fabs(s.P0[i]) * w[i]);
    diagonal = std::max(diagonal, std::fabs(s.K[(n + 1) * i]) * w[i] * w[i]);
    if (!unheld[std::size_t(i)] && s.holdable[i]) s.held[i] = true;
  }
  if (!(diagonal > 0.0) || !std::isfinite(diagonal)) diagonal = 1.0;
  // What the balance test accepts as out of balance under the case's whole
  // load, never less than the rounding of the load's largest component.
  CapIterate whole;
  whole.n = n;
  whole.P = s.P0.data();
  const double allowed[2] = {std::max(balance_allowance(whole, false), UNHELD_SHARE * load),
                             std::max(balance_allowance(whole, true), UNHELD_SHARE * load * L)};
  Unbalanced unbalanced;
  for (int32_t i = 0; i < n; ++i) {
    if (s.held[i]) continue;
    const int32_t c = component_index(n, i);
    if (!unbalanced.add(c < 3 ? 0 : 1, s.P0[i], allowed)) {
      status = status::NOT_WITH_OPTION;
      if (s.holdable[i] && refuse_on_level_parts(s, i)) return false;
      // An iteration drawn about the group's centre turns the cap about a
      // line through that point, not through the origin: the refusal names
      // the line.
      if (c >= 3 && (s.drawn_at[1] != 0.0 || s.drawn_at[2] != 0.0)) {
        double f[6] = {};
        f[i] = 1.0;
        refuse_free_load(s, f, w, L, allowed);
        return false;
      }
      const std::string F(trim(UNITLB.UFRC())), Lb(trim(UNITLB.ULEN()));
      add_error_detail(std::string(s.combination == 0 ? "LOAD CASE " : "LOAD COMBINATION ") +
                       std::to_string(CURCTL.ICASE) + ": ITS " + COMPONENT[c] + " AT THE CAP ORIGIN, " +
                       value_text(s.P0[i]) + " " + (c < 3 ? F : F + "-" + Lb) + ", ACTS ON THE CAP'S " +
                       MOVEMENT[c] + ", WHICH NOTHING HOLDS (NO PILE, SPRING OR ELEMENT GIVES IT STIFFNESS)");
      explain_allowance(allowed[c < 3 ? 0 : 1], c >= 3);
      add_error_detail(std::string("  WHAT WOULD HOLD IT: ") + HOLDERS[c]);
      return false;
    }
    for (int32_t j = 0; j < n; ++j) s.K[n * j + i] = s.K[n * i + j] = 0.0;
    s.K[(n + 1) * i] = sense * diagonal / (w[i] * w[i]);
    s.R[i] = 0.0;
  }
  return hold_free_movements(s, sense, diagonal, allowed, unbalanced, w, L, status);
}

}  // namespace korva
