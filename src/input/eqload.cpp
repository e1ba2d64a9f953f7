// The loads of a case or combination reduced to one equivalent load at the
// origin of the pile-group axes, and the prescribed cap conditions.
#include <cmath>

#include "common/constants.h"
#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "input/loads.h"

namespace korva {

namespace {

constexpr double PI_DOUBLE = 3.141592653589793;

bool two_d() { return RUNCTL.IANTYP == 2; }

void clear(double v[6]) {
  for (int k = 0; k < 6; ++k) v[k] = 0.0;
}

void scale(double v[6], double f) {
  for (int k = 0; k < 6; ++k) v[k] *= f;
}

// The prescribed force and displacement of stored degree of freedom d
// (1 X, 2 Y, 3 rotation Z, 4 Z, 5 rotation Y, 6 rotation X), with the
// pair that the DOF flag does not prescribe set to zero.
void prescribed_pair(int32_t i, int d, double& disp, double& force) {
  const bool first_half = d <= 3;
  const int k = first_half ? d : d - 3;
  disp = first_half ? CASEBC.BCVALA(i, 2 * k - 1) : CASEBC.BCVALB(i, 2 * k - 1);
  force = first_half ? CASEBC.BCVALA(i, 2 * k) : CASEBC.BCVALB(i, 2 * k);
  const int32_t flag = CASEBC.BCFLAG(i, d);
  if (flag == 0) force = 0.0;      // the displacement is prescribed
  else if (flag == 1) disp = 0.0;  // the force is prescribed
}

}  // namespace

void EQLOADC(int32_t i, CapVector& eq) {
  constexpr double origin[3] = {0.0, 0.0, 0.0};
  EQLOADC(i, eq, origin);
}

void EQLOADC(int32_t i, CapVector& eq, const double at[3]) {
  eq = CapVector{};
  // A case with prescribed cap values takes its load from them (CAPBC).
  if (LCASE.LCSPEC(i) == 1) return;
  const int n = LCASE.LCNCON(i);
  for (int j = 1; j <= n; ++j) {
    // The load's columns as read (lcconc): forces, moments, point of application.
    const auto v = [&](lcconc::Column k) { return LCASE.LCCONC(i, j, k); };
    const double fx = v(lcconc::FX), fy = v(lcconc::FY), mz = v(lcconc::MZ);
    const double x = v(lcconc::X) - at[0], y = v(lcconc::Y) - at[1];
    eq[0] += fx;
    eq[1] += fy;
    if (two_d()) {
      eq[5] += mz + x * fy - y * fx;
    } else {
      const double fz = v(lcconc::FZ), my = v(lcconc::MY), mx = v(lcconc::MX);
      const double z = v(lcconc::Z) - at[2];
      eq[2] += fz;
      eq[3] += mx + y * fz - z * fy;
      eq[4] += my + z * fx - x * fz;
      eq[5] += mz + x * fy - y * fx;
    }
  }
  scale(eq.data(), LCASE.LCSCAL(i));
}

void equivalent_case_loads() {
  for (int32_t c = 1; c <= LCASE.NLCASE; ++c) EQLOADC(c, LCASE.LCEQL(c));
}

void EQLOADM(int32_t m, CapVector& eq) {
  eq = CapVector{};
  for (int i = 1; i <= LCOMB.CBNMEM(m); ++i) {
    const CapVector& member = LCASE.LCEQL(LCOMB.CBCASE(m, i));
    const double f = LCOMB.CBFACT(m, i);
    for (int k = 0; k < 6; ++k) eq[k] += f * member[k];
  }
}

void EQLOADM(int32_t m, CapVector& eq, const double at[3]) {
  eq = CapVector{};
  for (int i = 1; i <= LCOMB.CBNMEM(m); ++i) {
    CapVector member;
    EQLOADC(LCOMB.CBCASE(m, i), member, at);
    const double f = LCOMB.CBFACT(m, i);
    for (int k = 0; k < 6; ++k) eq[k] += f * member[k];
  }
}

void CAPBC(int32_t i, CapVector& eq, CapVector& frc, CapVector& disp, double loc[6],
           int32_t iflg[6]) {
  eq = CapVector{};
  frc = CapVector{};
  disp = CapVector{};
  clear(loc);
  if (LCASE.LCSPEC(i) == 0) return;
  if (!two_d()) {
    CAPBC3(i, eq, frc, disp, loc, iflg);
  } else {
    double u[4], f[4];
    for (int d = 1; d <= 3; ++d) prescribed_pair(i, d, u[d], f[d]);
    const double x = CASEBC.BCXYZ(i, bcxyz::X), y = CASEBC.BCXYZ(i, bcxyz::Y);
    eq[0] = f[1];
    eq[1] = f[2];
    eq[5] = f[3] + x * f[2] - y * f[1];
    store_packed(frc, {{f[1], f[2], f[3]}});
    disp[0] = u[1];
    disp[1] = u[2];
    disp[5] = u[3];
    loc[0] = x;
    loc[1] = y;
    iflg[0] = CASEBC.BCFLAG(i, 1);
    iflg[1] = CASEBC.BCFLAG(i, 2);
    iflg[5] = CASEBC.BCFLAG(i, 3);
  }
  const double s = LCASE.LCSCAL(i);
  scale(eq.data(), s);
  scale(frc.data(), s);
  scale(disp.data(), s);
}

void CAPBC3(int32_t i, CapVector& eq, CapVector& frc, CapVector& disp, double loc[6],
            int32_t iflg[6]) {
  // Stored pairs: 1 X, 2 Y, 3 rotation Z, 4 Z, 5 rotation Y, 6 rotation X.
  double u[7], f[7];
  for (int d = 1; d <= 6; ++d) prescribed_pair(i, d, u[d], f[d]);
  const double fx = f[1], fy = f[2], mz = f[3], fz = f[4], my = f[5], mx = f[6];
  const double x = CASEBC.BCXYZ(i, bcxyz::X), y = CASEBC.BCXYZ(i, bcxyz::Y), z = CASEBC.BCXYZ(i, bcxyz::Z);
  eq[0] = fx;
  eq[1] = fy;
  eq[2] = fz;
  eq[3] = mx + y * fz - z * fy;
  eq[4] = my + z * fx - x * fz;
  eq[5] = mz + x * fy - y * fx;
  frc[0] = fx;
  frc[1] = fy;
  frc[2] = fz;
  frc[3] = mx;
  frc[4] = my;
  frc[5] = mz;
  disp[0] = u[1];
  disp[1] = u[2];
  disp[2] = u[4];
  disp[3] = u[6];
  disp[4] = u[5];
  disp[5] = u[3];
  loc[0] = x;
  loc[1] = y;
  loc[2] = z;
  loc[3] = loc[4] = loc[5] = 0.0;
  const int order[6] = {1, 2, 4, 6, 5, 3};  // X, Y, Z, rotation X, Y, Z
  for (int k = 0; k < 6; ++k) iflg[k] = CASEBC.BCFLAG(i, order[k]);
}

void EQLOADD(CapVector& eq) {
  MODCOM.PI = PI_DOUBLE;
  if (RUNCTL.IDLON <= 0 || RUNCTL.NPILE <= 0) return;
  for (int p = 1; p <= RUNCTL.NPILE; ++p) {
    const double r = PILTAB.DLRES(p);
    const double xh = PILTAB.XHEAD(p), yh = PILTAB.YHEAD(p), zh = PILTAB.ZHEAD(p);
    if (two_d()) {
      const double a = PI_DOUBLE / 2.0 - PILTAB.BATTER(p);
      const double fx = r * std::sin(a), fy = r * std::cos(a);
      eq[0] += fx;
      eq[1] += fy;
      eq[5] += xh * fy - yh * fx;
    } else {
      const double b = PILTAB.BETA(p), al = PILTAB.ALPHA(p);
      const double fx = r * std::sin(b), fy = r * std::cos(b) * std::cos(al), fz = r * std::cos(b) * std::sin(al);
      eq[0] += fx;
      eq[1] += fy;
      eq[2] += fz;
      eq[3] += yh * fz - zh * fy;
      eq[4] += zh * fx - xh * fz;
      eq[5] += xh * fy - yh * fx;
    }
  }
}

}  // namespace korva
