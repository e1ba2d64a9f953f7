// Distributed loads and soil movements of the current case placed on the
// nodes of every pile.
#include <algorithm>
#include <cmath>

#include "common/constants.h"
#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "input/loads.h"

namespace korva {

namespace {

constexpr double PI_DOUBLE = 3.141592653589793;
// Coordinates this close to a set's first or last point take its value.
constexpr double SET_TOLERANCE = 1.0e-8f;

// Linear interpolation in a set of n points (coordinate, value); 0 outside.
template <class Table>
double set_value(const Table& set, int32_t count, int32_t s, double x) {
  if (s <= 0 || count < 2) return 0.0;
  const double d1 = set(s, 1, ldset::DEPTH), dn = set(s, count, ldset::DEPTH);
  if (std::fabs(x - d1) < SET_TOLERANCE) return set(s, 1, ldset::VALUE);
  if (std::fabs(x - dn) < SET_TOLERANCE) return set(s, count, ldset::VALUE);
  if (d1 <= x && x <= dn) {
    for (int j = 2; j <= count; ++j) {
      if (set(s, j, ldset::DEPTH) > x) {
        const double x0 = set(s, j - 1, ldset::DEPTH), w0 = set(s, j - 1, ldset::VALUE);
        return w0 + (set(s, j, ldset::VALUE) - w0) / (set(s, j, ldset::DEPTH) - x0) * (x - x0);
      }
    }
  }
  return 0.0;
}

// The piles of an assignment record: INI_PILE to END_PILE by INC_PILE (both
// ends alone when the step is 0), calling place(p) for each pile of the
// model.
template <class Place>
void for_each_pile(const ASSIGN& r, Place place) {
  const int32_t e = r.END_PILE == 0 ? r.INI_PILE : r.END_PILE;
  const int32_t lo = std::min(r.INI_PILE, e), hi = std::max(r.INI_PILE, e);
  int32_t step = r.INC_PILE;
  if (step == 0) step = lo == hi ? 1 : hi - lo;
  if (lo <= 0) return;
  for (int32_t p = lo; p <= hi && p >= 1; p += step) {
    if (p <= RUNCTL.NPILE) place(p);  // rows beyond the model are refused with the input
  }
}

// Projects a load (G along Y, H along Z of the pile-group axes) on the
// lateral axes y and z of pile p.
void project(int p, double g, double h, double& y, double& z) {
  const double al = PILTAB.ALPHA(p), be = PILTAB.BETA(p), th = PILTAB.THETA(p);
  const double a = (g * std::cos(al) + h * std::sin(al)) * std::sin(be);
  const double b = h * std::cos(al) - g * std::sin(al);
  y = a * std::cos(th) + b * std::sin(th);
  z = -a * std::sin(th) + b * std::cos(th);
}

// The records of one case, each value times f, added to the profiles of
// distributed loads (loads = true) or soil movements.
void place_records(int32_t i, double f, bool loads) {
  const int32_t count = loads ? LCASE.LCNDST(i) : LCASE.LCNSMV(i);
  const bool two_d = RUNCTL.IANTYP == 2;
  for (int r = 1; r <= count; ++r) {
    const ASSIGN& rec = loads ? LCASE.LCDIST(i, r) : LCASE.LCSMOV(i, r);
    const double fy = rec.FACTOR_Y * f, fz = rec.FACTOR_Z * f;
    // Distributed loads: AXIS 0 is the pile's own axes; soil movements: AXIS 1.
    const bool pile_axes = loads ? rec.AXIS == 0 : rec.AXIS == 1;
    const bool resultant = loads && LCASE.LCDLOP(i) == 1;
    for_each_pile(rec, [&](int p) {
      const int32_t s = PILTAB.IPROP(p);
      const int32_t n = SECTAB.INC(s);
      const double h = SECTAB.LEN(s) / n;
      if (loads) {
        PILTAB.NDLPT(p) = n + 1;
      } else {
        PILTAB.NSMPT(p) = n + 1;
      }
      double x = 0.0, g_prev = 0.0, h_prev = 0.0;
      for (int k = 1; k <= n + 1; ++k) {
        const double g = fy * (loads ? dlset_value(rec.SET_Y, x) : smset_value(rec.SET_Y, x));
        double hz = 0.0;
        if (!two_d) hz = fz * (loads ? dlset_value(rec.SET_Z, x) : smset_value(rec.SET_Z, x));
        double& dep = loads ? LDPROF.DLDEP(p, k) : LDPROF.SMDEP(p, k);
        double& vy = loads ? LDPROF.DLY(p, k) : LDPROF.SMY(p, k);
        dep = x;
        if (two_d) {
          const double a = PI_DOUBLE / 2.0 - PILTAB.BATTER(p);
          vy += pile_axes ? g : g * std::sin(a);
          if (!pile_axes && resultant && k > 1) {
            RUNCTL.IDLON = 1;
            PILTAB.DLRES(p) += (g_prev + g) * (h / 2.0) * std::cos(a);
          }
        } else {
          double& vz = loads ? LDPROF.DLZ(p, k) : LDPROF.SMZ(p, k);
          if (pile_axes) {
            vy += g;
            vz += hz;
          } else {
            double y, z;
            project(p, g, hz, y, z);
            vy += y;
            vz += z;
            if (resultant && k > 1) {
              RUNCTL.IDLON = 1;
              const double al = PILTAB.ALPHA(p);
              PILTAB.DLRES(p) +=
                  ((g_prev + g) * std::cos(al) + (h_prev + hz) * std::sin(al)) * std::cos(PILTAB.BETA(p)) * h / 2.0;
            }
          }
        }
        g_prev = g;
        h_prev = hz;
        x += h;
      }
    });
  }
}

// Runs over the points of every pile of the model (all 201 of each).
template <class Op>
void each_point(Op op) {
  for (int p = 1; p <= RUNCTL.NPILE; ++p) {
    for (int k = 1; k <= MXPROF; ++k) op(p, k);
  }
}

}  // namespace

double dlset_value(int32_t s, double x) {
  return s >= 1 && s <= MXLSET ? set_value(LDSETS.DLSET, LDSETS.NDLSET(s), s, x) : 0.0;
}

double smset_value(int32_t s, double x) {
  return s >= 1 && s <= MXLSET ? set_value(LDSETS.SMSET, LDSETS.NSMSET(s), s, x) : 0.0;
}

void DLZERO() {
  each_point([](int p, int k) { LDPROF.DLY(p, k) = LDPROF.DLZ(p, k) = 0.0; });
  for (int p = 1; p <= RUNCTL.NPILE; ++p) {
    PILTAB.NDLPT(p) = 0;
    PILTAB.DLRES(p) = 0.0;
  }
}

void SMZERO() {
  each_point([](int p, int k) { LDPROF.SMY(p, k) = LDPROF.SMZ(p, k) = 0.0; });
  for (int p = 1; p <= RUNCTL.NPILE; ++p) PILTAB.NSMPT(p) = 0;
}

void DLOADP(int32_t i, double f) {
  MODCOM.PI = PI_DOUBLE;
  place_records(i, f, true);
}

void SMOVEP(int32_t i, double f) {
  MODCOM.PI = PI_DOUBLE;
  place_records(i, f, false);
}

void DLOADC(int32_t i) {
  RUNCTL.IDLON = 0;
  DLZERO();
  DLOADP(i, LCASE.LCSCAL(i));
}

void SMOVEC(int32_t i) {
  SMZERO();
  SMOVEP(i, LCASE.LCSCAL(i));
}

void DLOADM(int32_t m) {
  RUNCTL.IDLON = 0;
  DLZERO();
  for (int k = 1; k <= LCOMB.CBNMEM(m); ++k) {
    const int32_t c = LCOMB.CBCASE(m, k);
    DLOADP(c, LCASE.LCSCAL(c) * LCOMB.CBFACT(m, k));
  }
}

void SMOVEM(int32_t m) {
  SMZERO();
  for (int k = 1; k <= LCOMB.CBNMEM(m); ++k) {
    const int32_t c = LCOMB.CBCASE(m, k);
    SMOVEP(c, LCASE.LCSCAL(c) * LCOMB.CBFACT(m, k));
  }
}

void DLSCAL(double f) {
  each_point([f](int p, int k) {
    LDPROF.DLY(p, k) *= f;
    LDPROF.DLZ(p, k) *= f;
  });
}

void SMSCAL(double f) {
  each_point([f](int p, int k) {
    LDPROF.SMY(p, k) *= f;
    LDPROF.SMZ(p, k) *= f;
  });
}

void DLSAVE() {
  each_point([](int p, int k) {
    LDPROF.DLY0(p, k) = LDPROF.DLY(p, k);
    LDPROF.DLZ0(p, k) = LDPROF.DLZ(p, k);
  });
}

void SMSAVE(int32_t& flag) {
  flag = 0;
  each_point([&flag](int p, int k) {
    LDPROF.SMY0(p, k) = LDPROF.SMY(p, k);
    LDPROF.SMZ0(p, k) = LDPROF.SMZ(p, k);
    // A value that is not a number counts as no movement.
    if (std::fabs(LDPROF.SMY(p, k)) > 0.0 || std::fabs(LDPROF.SMZ(p, k)) > 0.0) flag = 1;
  });
}

bool loads_along_piles() {
  bool any = false;
  each_point([&any](int p, int k) {
    if (std::fabs(LDPROF.DLY(p, k)) > 0.0 || std::fabs(LDPROF.DLZ(p, k)) > 0.0 ||
        std::fabs(LDPROF.SMY(p, k)) > 0.0 || std::fabs(LDPROF.SMZ(p, k)) > 0.0)
      any = true;
  });
  return any || profile_moves();
}

bool profile_moves() {
  const SMOVPRF_T& J = SMOVPRF;
  const int npts = std::min(J.NSMJ2, MXSMJ2);
  for (int k = 1; k <= npts; ++k)
    if (std::fabs(J.SMJFCY(k)) > 0.0 || std::fabs(J.SMJFCZ(k)) > 0.0) return true;
  return false;
}

void DLSTEP(double f) {
  each_point([f](int p, int k) {
    LDPROF.DLY(p, k) = LDPROF.DLY0(p, k) * f;
    LDPROF.DLZ(p, k) = LDPROF.DLZ0(p, k) * f;
  });
}

void SMSTEP(double f) {
  each_point([f](int p, int k) {
    LDPROF.SMY(p, k) = LDPROF.SMY0(p, k) * f;
    LDPROF.SMZ(p, k) = LDPROF.SMZ0(p, k) * f;
  });
}

void SMFACT(int32_t i) {
  const double a = i < 1 ? 1.0 : LCASE.LCSCAL(i);
  SMOVPRF_T& J = SMOVPRF;
  for (int k = 1; k <= J.NSMJ2; ++k) {
    J.SMJFCY(k) = J.SMJRDY(k) * a;
    J.SMJFCZ(k) = J.SMJRDZ(k) * a;
  }
}

void step_table_j2(double f) {
  SMOVPRF_T& J = SMOVPRF;
  const int npts = std::min(J.NSMJ2, MXSMJ2);
  for (int k = 1; k <= npts; ++k) {
    J.SMJMVY(k) = J.SMJFCY(k) * f;
    J.SMJMVZ(k) = J.SMJFCZ(k) * f;
  }
}

void SMJ2P(int32_t p) {
  const SMOVPRF_T& J = SMOVPRF;
  if (J.NSMJ2 < 1) return;
  for (int k = 1; k <= J.NSMJ2; ++k) {
    const double g = J.SMJMVY(k), h = J.SMJMVZ(k);
    SMPROF.SMPDEP(p, k) = J.SMJDEP(k);
    if (RUNCTL.IANTYP == 2) {
      SMPROF.SMPY(p, k) = g * std::sin(PI_DOUBLE / 2.0 - PILTAB.BATTER(p));
      SMPROF.SMPZ(p, k) = 0.0;
    } else {
      project(p, g, h, SMPROF.SMPY(p, k), SMPROF.SMPZ(p, k));
    }
  }
}

}  // namespace korva
