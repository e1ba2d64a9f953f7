// Cap movements that nothing holds: a movement of the rigid cap that no
// pile, spring or element resists is held still where no load drives it,
// and a load on it is refused, in three dimensions and in two alike.
#include "solver/unheld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/capdata.h"
#include "common/envtables.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/status.h"
#include "common/text.h"
#include "common/unitconv.h"
#include "pile/headforce.h"
#include "pile/ptrans.h"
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

// The movement, weighted as the cap's components, of the directions pile p
// resists when the cap moves by U (n components).
double resisted_movement(int32_t p, int32_t n, const CapVector& U, double L) {
  const PILTAB_T& T = PILTAB;
  double sum = 0.0;
  if (n == 3) {
    double Tp[9];
    pile_transform_2d(p, Tp);
    const PileHeadPlaneVector d = head_displacement_2d(Tp, plane_of_packed(U));
    sum = d[0] * d[0] + d[1] * d[1];
    if (head_holds_rotation(T.IHCON(p), T.HSPRZ(p))) sum += (d[2] * L) * (d[2] * L);
    return std::sqrt(sum);
  }
  double Tp[36], Tt[36], R[36], Rt[36];
  PTRANS(p, Tp, Tt, R, Rt);
  const PileHeadVector u = to_pile_axes(Rt, at_pile_head(Tt, U));
  // Axis, then the two lateral directions.
  sum = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
  // A head pinned in either direction transmits no torque.
  if (T.IHCON(p) != 1 && T.IHCONY(p) != 1) sum += (u[3] * L) * (u[3] * L);
  // Rotation 5 bends about the pile's y axis (direction 2), rotation 6
  // about its z axis (direction 1).
  if (head_holds_rotation(T.IHCONY(p), T.HSPRY(p))) sum += (u[4] * L) * (u[4] * L);
  if (head_holds_rotation(T.IHCON(p), T.HSPRZ(p))) sum += (u[5] * L) * (u[5] * L);
  return std::sqrt(sum);
}

}  // namespace

std::array<bool, 6> holdable_components(int32_t n, double L) {
  std::array<bool, 6> holdable{};
  double w[6];
  component_weights(n, L, w);
  // The embedded cap's passive resistance acts on the horizontal
  // translations and the rotations that tilt the cap; its matrix says
  // whether it does.
  if (RUNCTL.ICAPOP > 0 && (CAPPAS.IPASMD == 0 || CAPPAS.IPASMD == 1)) {
    for (int32_t i = 0; i < n; ++i) {
      const int32_t c = component_index(n, i);
      holdable[std::size_t(i)] = c == 1 || c == 2 || c == 4 || c == 5;
    }
  }
  const int32_t npile = std::clamp(RUNCTL.NPILE, 0, MXPILE);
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
    s.holdable_known = true;
  }
  // A matrix without a term (no pile at all) leaves nothing to judge: its
  // singularity is the stepping's to report.
  if (std::all_of(s.K, s.K + n * n, [](double k) { return k == 0.0; })) {
    std::fill(s.held, s.held + n, true);
    return true;
  }
  const std::array<bool, 6> unheld = unheld_components(s.K, n, L);
  double w[6];
  component_weights(n, L, w);
  double load = 0.0, diagonal = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    load = std::max(load, std::fabs(s.P0[i]) * w[i]);
    diagonal = std::max(diagonal, std::fabs(s.K[(n + 1) * i]) * w[i] * w[i]);
    if (!unheld[std::size_t(i)] && s.holdable[i]) s.held[i] = true;
  }
  if (!(diagonal > 0.0) || !std::isfinite(diagonal)) diagonal = 1.0;
  for (int32_t i = 0; i < n; ++i) {
    if (s.held[i]) continue;
    const int32_t c = component_index(n, i);
    if (std::fabs(s.P0[i]) * w[i] > UNHELD_SHARE * load) {
      status = status::NOT_WITH_OPTION;
      const std::string F(trim(UNITLB.UFRC())), Lb(trim(UNITLB.ULEN()));
      add_error_detail(std::string(s.combination == 0 ? "LOAD CASE " : "LOAD COMBINATION ") +
                       std::to_string(CURCTL.ICASE) + ": ITS " + COMPONENT[c] + " AT THE CAP ORIGIN, " +
                       value_text(s.P0[i]) + " " + (c < 3 ? F : F + "-" + Lb) + ", ACTS ON THE CAP'S " +
                       MOVEMENT[c] + ", WHICH NOTHING HOLDS (NO PILE, SPRING OR ELEMENT GIVES IT STIFFNESS)");
      add_error_detail(std::string("  WHAT WOULD HOLD IT: ") + HOLDERS[c]);
      return false;
    }
    for (int32_t j = 0; j < n; ++j) s.K[n * j + i] = s.K[n * i + j] = 0.0;
    s.K[(n + 1) * i] = sense * diagonal / (w[i] * w[i]);
    s.R[i] = 0.0;
  }
  return true;
}

}  // namespace korva
