// The equivalent load at the cap origin and the prescribed cap conditions,
// on input tables filled by the test.
#include <gtest/gtest.h>

#include <cmath>

#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "input/loads.h"

namespace korva {
namespace {

class EquivalentLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_input_tables();
    reset_run_control();
    RUNCTL.IANTYP = 3;
    LCASE.LCSCAL(1) = 1.0;
  }
  // A concentrated load of case c in the stored order Fx, Fy, Mz, Fz, My, Mx, x, y, z.
  void add_load(int c, std::initializer_list<double> v) {
    const int j = ++LCASE.LCNCON(c);
    int k = 1;
    for (double x : v) LCASE.LCCONC(c, j, k++) = x;
  }
};

TEST_F(EquivalentLoad, ConcentratedLoadsMovedToTheOrigin) {
  add_load(1, {0, 10, 0, 0, 0, 0, 0, 0, 2});  // Fy = 10 at z = 2
  CapVector eq;
  EQLOADC(1, eq);
  const double expected[6] = {0, 10, 0, -20, 0, 0};  // Mx = y Fz - z Fy = -20
  for (int k = 0; k < 6; ++k) EXPECT_EQ(eq[k], expected[k]) << k;

  add_load(1, {5, 0, 0, 0, 0, 0, 0, 3, 0});  // Fx = 5 at y = 3: Mz = x Fy - y Fx = -15
  LCASE.LCSCAL(1) = 0.5;
  EQLOADC(1, eq);
  const double halved[6] = {2.5, 5, 0, -10, 0, -7.5};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(eq[k], halved[k]) << k;

  // Prescribed cap values replace the concentrated loads.
  LCASE.LCSPEC(1) = 1;
  EQLOADC(1, eq);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(eq[k], 0.0);
}

TEST_F(EquivalentLoad, TwoDimensionalSum) {
  RUNCTL.IANTYP = 2;
  add_load(1, {-100, 20, 50, 0, 0, 0, 4, 1, 0});  // vertical, horizontal, moment, x, y
  CapVector eq;
  EQLOADC(1, eq);
  EXPECT_EQ(eq[0], -100.0);
  EXPECT_EQ(eq[1], 20.0);
  EXPECT_EQ(eq[5], 50.0 + 4 * 20.0 - 1 * -100.0);
  EXPECT_EQ(eq[2], 0.0);
  EXPECT_EQ(eq[3], 0.0);
}

TEST_F(EquivalentLoad, CombinationsWeighTheirMembers) {
  add_load(1, {1, 2, 3, 4, 5, 6, 1, 1, 1});
  LCOMB.CBNMEM(1) = 2;
  LCOMB.CBCASE(1, 1) = 1;
  LCOMB.CBFACT(1, 1) = 2.0;
  LCOMB.CBCASE(1, 2) = 1;
  LCOMB.CBFACT(1, 2) = -2.0;
  // The member loads are those formed once for every case.
  LCASE.NLCASE = 1;
  equivalent_case_loads();
  CapVector eq;
  EQLOADM(1, eq);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(eq[k], 0.0) << k;

  LCOMB.CBNMEM(1) = 1;
  LCOMB.CBFACT(1, 1) = 1.5;
  CapVector single;
  EQLOADC(1, single);
  EQLOADM(1, eq);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(eq[k], 1.5 * single[k]) << k;
}

TEST_F(EquivalentLoad, PrescribedCapConditions) {
  LCASE.LCSPEC(1) = 1;
  LCASE.LCSCAL(1) = 2.0;
  // X: displacement 0.1 prescribed (flag 0) though a force 7 is written.
  CASEBC.BCFLAG(1, 1) = 0;
  CASEBC.BCVALA(1, 1) = 0.1;
  CASEBC.BCVALA(1, 2) = 7.0;
  // Y: force 10 prescribed (flag 1) though a displacement is written.
  CASEBC.BCFLAG(1, 2) = 1;
  CASEBC.BCVALA(1, 3) = 0.5;
  CASEBC.BCVALA(1, 4) = 10.0;
  // Rotation Z: force prescribed, moment 3.
  CASEBC.BCFLAG(1, 3) = 1;
  CASEBC.BCVALA(1, 6) = 3.0;
  // Z, rotation Y, rotation X: flags 1, 1, 0.
  CASEBC.BCFLAG(1, 4) = 1;
  CASEBC.BCFLAG(1, 5) = 1;
  CASEBC.BCFLAG(1, 6) = 0;
  CASEBC.BCVALB(1, 5) = 0.002;  // rotation X
  CASEBC.BCXYZ(1, 1) = 1.0;
  CASEBC.BCXYZ(1, 2) = 2.0;
  CASEBC.BCXYZ(1, 3) = 4.0;
  CapVector eq, frc, disp;
  double loc[6];
  int32_t flags[6] = {9, 9, 9, 9, 9, 9};
  CAPBC(1, eq, frc, disp, loc, flags);
  // Forces (0, 10, 0), moments (0, 0, 3) at (1, 2, 4), times 2:
  // Mx = y Fz - z Fy = -40, My = z Fx - x Fz = 0, Mz = 3 + x Fy - y Fx = 13.
  const double e[6] = {0, 20, 0, -80, 0, 26};
  const double f[6] = {0, 20, 0, 0, 0, 6};
  const double u[6] = {0.2, 0, 0, 0.004, 0, 0};
  const double l[6] = {1, 2, 4, 0, 0, 0};
  const int32_t g[6] = {0, 1, 1, 0, 1, 1};  // X, Y, Z, rotation X, Y, Z
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(eq[k], e[k]) << k;
    EXPECT_EQ(frc[k], f[k]) << k;
    EXPECT_EQ(disp[k], u[k]) << k;
    EXPECT_EQ(loc[k], l[k]) << k;
    EXPECT_EQ(flags[k], g[k]) << k;
  }
}

TEST_F(EquivalentLoad, PrescribedCapConditionsIn2D) {
  RUNCTL.IANTYP = 2;
  LCASE.LCSPEC(1) = 1;
  for (int d = 1; d <= 3; ++d) CASEBC.BCFLAG(1, d) = 1;
  CASEBC.BCVALA(1, 4) = 10.0;  // horizontal force
  CASEBC.BCVALA(1, 6) = 3.0;   // moment
  CASEBC.BCXYZ(1, 1) = 1.0;
  CapVector eq, frc, disp;
  double loc[6];
  int32_t flags[6] = {9, 9, 9, 9, 9, 9};
  CAPBC(1, eq, frc, disp, loc, flags);
  EXPECT_EQ(eq[5], 3.0 + 1.0 * 10.0);  // moved to the origin
  EXPECT_EQ(frc[2], 3.0);              // as given
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[5], 1);
  EXPECT_EQ(flags[2], 9);  // left as the caller had them
}

TEST_F(EquivalentLoad, AxialResultantsOfDistributedLoads) {
  ASSERT_EQ(PILTAB.DLRES.create(), 0);
  for (auto* t : {&PILTAB.XHEAD, &PILTAB.YHEAD, &PILTAB.ZHEAD, &PILTAB.ALPHA, &PILTAB.BETA, &PILTAB.BATTER}) {
    ASSERT_EQ(t->create(), 0);
  }
  RUNCTL.NPILE = 1;
  PILTAB.DLRES(1) = 100.0;
  PILTAB.XHEAD(1) = 1.0;
  PILTAB.YHEAD(1) = 2.0;
  PILTAB.ZHEAD(1) = 3.0;
  PILTAB.BETA(1) = 3.141592653589793 / 2;  // vertical pile
  CapVector eq{};
  EQLOADD(eq);
  EXPECT_EQ(eq[0], 0.0);  // nothing while no pile received a resultant
  RUNCTL.IDLON = 1;
  EQLOADD(eq);
  // R = 100 along the vertical axis at (1, 2, 3): My = z Fx = 300, Mz = -y Fx = -200.
  const double expected[6] = {100, 0, 0, 0, 300, -200};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(eq[k], expected[k], 1.0e-12) << k;
  for (auto* t : {&PILTAB.DLRES, &PILTAB.XHEAD, &PILTAB.YHEAD, &PILTAB.ZHEAD, &PILTAB.ALPHA, &PILTAB.BETA,
                  &PILTAB.BATTER}) {
    t->release();
  }
}

}  // namespace
}  // namespace korva
