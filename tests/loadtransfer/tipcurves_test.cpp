// The pile tip: its soil and end bearing, the q-w shapes against their
// tables, the statuses of a clay tip without e50 or end bearing, and the
// unit values of UNITRES. Expected values are the tables and hand
// calculations on uniform soil (beside each case).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/constants.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "engine/engine.h"
#include "loadtransfer/loadtransfer.h"
#include "soil/soil_fixture.h"

namespace korva {
namespace {

using test::SoilLayer;
using test::uniform_layer;

constexpr double F(float v) { return double(v); }

class TipCurves : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_control();
    RUNCTL.IUNITS = 1;
    MODCOM.EPSDEP = 1.0e-6;
    int32_t status = 0;
    ALLOCALL(status);
    ASSERT_EQ(status, 0);
    renew(SECTAB);
    // Pile 1: head and ground line at X = 0; set 1 is 600 long.
    SECTAB.IPTYPE(1) = 1;
    SECTAB.LEN(1) = 600.0;
  }
  void TearDown() override {
    int32_t status = 0;
    FREEALL(status);
    renew(SECTAB);
    renew(SOILPRF);
  }
};

TEST_F(TipCurves, LayerOfTheTip) {
  test::set_profile({uniform_layer(1, 0.0, 120.0, 0.05, 5.0, 0.0),
                     uniform_layer(4, 120.0, 240.0, 0.05, 0.0, 0.6)});
  EXPECT_EQ(tip_layer_code(60.0), 1);
  EXPECT_EQ(tip_layer_code(120.0), 4);  // a tip at a layer bottom: the layer below
  EXPECT_EQ(tip_layer_code(240.0), 4);  // at or below the last bottom: the last layer
  EXPECT_EQ(tip_layer_code(300.0), 4);
  test::set_profile({});
  EXPECT_EQ(tip_layer_code(10.0), 0);
}

TEST_F(TipCurves, BearingFactorOfSand) {
  const std::pair<double, double> cases[] = {
      {15.0, 8.0}, {20.0, 8.0},  {22.5, 10.0}, {27.5, 16.0},
      {32.5, 30.0}, {37.5, 45.0}, {45.0, 50.0},
  };
  for (const auto& [deg, nq] : cases) {
    // The slopes 0.8 and 1.6 are single-precision values.
    EXPECT_NEAR(sand_bearing_factor(deg / F(57.296f)), nq, 1e-6) << deg;
  }
  EXPECT_EQ(drilled_sand_bearing(0.5, 100.0), F(0.1f));  // no area
  EXPECT_EQ(drilled_sand_bearing(0.6, 100.0), F(222.2f) * 100.0);
  EXPECT_EQ(drilled_sand_bearing(0.7, 100.0), F(555.56f) * 100.0);
  RUNCTL.IUNITS = 2;
  EXPECT_EQ(drilled_sand_bearing(0.6, 0.5), 1530.0 * 0.5);
  EXPECT_EQ(drilled_sand_bearing(0.7, 0.5), 3830.0 * 0.5);
}

TEST_F(TipCurves, SoilAndEndBearingAtTheTip) {
  struct Case {
    const char* name;
    int32_t iptype;
    SoilLayer layer;
    double e50;   // of the profile
    double tip;   // unit tip resistance of the profile
    int32_t code;
    double qmax, e50_tip;
  };
  const double A = 100.0;
  const double phi = 0.6;  // 34.38 degrees: Nq = 20 + 4 (34.377 - 30)
  const double nq = 20.0 + 4.0 * (F(57.296f) * phi - 30.0);
  const Case cases[] = {
      // A clay without friction counts as stiff clay; with 1.0E-4 rad it keeps its code.
      {"clay", 1, uniform_layer(1, 0, 1200, 0.05, 5.0, 0.0), 0.01, 0.0, 3, 9 * 5.0 * A, 0.01},
      {"clay with friction", 13, uniform_layer(13, 0, 1200, 0.05, 5.0, 1.0e-4), 0.01, 0.0, 13,
       9 * 5.0 * A, 0.01},
      // e50 of the soft-clay default: 5 psi is 1.44 times 500 psf.
      {"clay without e50", 1, uniform_layer(1, 0, 1200, 0.05, 5.0, 0.0), 0.0, 0.0, 3, 4500.0,
       F(0.01f)},
      {"profile value", 1, uniform_layer(1, 0, 1200, 0.05, 5.0, 0.0), 0.01, 7.0, 3, 700.0, 0.01},
      {"driven, sand", 1, uniform_layer(4, 0, 1200, 0.05, 0.0, phi), 0.0, 0.0, 4,
       nq * 0.05 * 600.0 * A, 0.0},
      // A cohesive tip without friction counts as stiff clay (after its e50
      // was taken: sand has no e50 default).
      {"sand with cohesion", 1, uniform_layer(4, 0, 1200, 0.05, 0.2, 0.0), 0.0, 0.0, 3,
       9 * 0.2 * A, 0.0},
      {"silt", 1, uniform_layer(7, 0, 1200, 0.05, 0.05, phi), 0.0, 0.0, 7,
       nq * 0.05 * 600.0 * A + 9 * 0.05 * A, F(0.02f)},
      {"drilled, sand below 30 degrees", 2, uniform_layer(8, 0, 1200, 0.05, 0.0, 0.5), 0.0, 0.0,
       8, F(0.1f), 0.0},
      {"rock", 1, uniform_layer(9, 0, 1200, 0.05, 300.0, 0.0), 0.0, 0.0, 3, 9 * 300.0 * A, 0.0},
      {"elastic subgrade keeps the profile", 1, uniform_layer(12, 0, 1200, 0.05, 0.0, 0.5), 0.0,
       0.0, 12, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SECTAB.IPTYPE(1) = c.iptype;
    SoilLayer l = c.layer;
    l.e50[0] = l.e50[1] = c.e50;
    l.tip[0] = l.tip[1] = c.tip;
    test::set_profile({l});
    TipSoil tip;
    int32_t status = 0;
    SoilWarnings warn;
    tip_soil(1, 1, A, tip, status, warn);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tip.XT, 600.0);
    EXPECT_EQ(tip.ZT, 600.0);
    EXPECT_EQ(tip.CODE, c.code);
    EXPECT_NEAR(tip.QMAX, c.qmax, 1e-9 * std::fabs(c.qmax));
    EXPECT_EQ(tip.E50, c.e50_tip);
  }
}

TEST_F(TipCurves, TipOfABatteredPileAndBelowTheProfile) {
  test::set_profile({uniform_layer(1, 0.0, 1200.0, 0.05, 5.0, 0.0)});
  RUNCTL.IBATAD = 1;
  PILTAB.BATTER(1) = 0.5;
  PILTAB.GROUND(1) = 10.0;
  TipSoil tip;
  int32_t status = 0;
  SoilWarnings warn;
  tip_soil(1, 1, 1.0, tip, status, warn);
  EXPECT_DOUBLE_EQ(tip.XT, 600.0 * std::cos(0.5));
  EXPECT_DOUBLE_EQ(tip.ZT, 600.0 * std::cos(0.5) - 10.0);
  // A tip below the profile: the cohesion's status.
  RUNCTL.IBATAD = 0;
  SECTAB.LEN(1) = 1300.0;
  tip_soil(1, 1, 1.0, tip, status, warn);
  EXPECT_EQ(status, 23);
}

// ---- q-w curves ----

void expect_qw(const QwCurve& qw, const double (&w)[9], const double (&q)[9], double wscale,
               double qmax, const std::string& name) {
  EXPECT_EQ(qw.QWW(1), 0.0) << name;
  EXPECT_EQ(qw.QWQ(1), 0.0) << name;
  for (int j = 0; j < 9; ++j) {
    EXPECT_NEAR(qw.QWW(j + 2), w[j] * wscale, 1e-7 * w[j] * wscale) << name << " " << j + 1;
    EXPECT_NEAR(qw.QWQ(j + 2), q[j] * qmax, 1e-7 * q[j] * qmax) << name << " " << j + 1;
  }
}

TEST_F(TipCurves, DrivenPileInSandRisesBeyondQmax) {
  // D = 24: the reference movement is 0.05 D = 1.2 inches; Q / Qmax =
  // (w / 1.2)^e, e = 0.5 up to 31 degrees.
  const double w[9] = {0.0001, 0.005, 0.01, 0.05, 0.1, 0.2, 0.4, 0.8, 5.0};
  struct Case {
    double phic, e;
  };
  for (const Case& c : {Case{30.0, 0.5}, Case{31.0, 0.5}, Case{35.0, F(0.333f)},
                        Case{38.0, F(0.333f)}, Case{40.0, 0.25}}) {
    double q[9];
    for (int j = 0; j < 9; ++j) q[j] = std::pow(w[j] / 1.2, c.e);
    QwCurve qw;
    int32_t status = 0;
    SoilWarnings warn;
    qw_curve(1, 4, 24.0, 20.0, 100.0, 0.0, c.phic, qw, status, warn);
    expect_qw(qw, w, q, 1.0, 100.0, "phi " + std::to_string(c.phic));
    EXPECT_EQ(qw.WMAX, F(0.05f) * 24.0);
  }
  // About twice Qmax at 5 inches with the exponent 0.5.
  QwCurve qw;
  int32_t status = 0;
  SoilWarnings warn;
  qw_curve(1, 8, 24.0, 20.0, 100.0, 0.0, 30.0, qw, status, warn);
  EXPECT_NEAR(qw.QWQ(10) / 100.0, 2.04, 0.01);
  // SI: the movements in metres, the reference 0.05 D in metres too.
  RUNCTL.IUNITS = 2;
  qw_curve(1, 4, 0.6, 0.5, 100.0, 0.0, 30.0, qw, status, warn);
  EXPECT_NEAR(qw.QWW(10), 5.0 * 0.0254, 1e-8);
  EXPECT_NEAR(qw.QWQ(10), 100.0 * std::sqrt(5.0 * 0.0254 / 0.03), 1e-4);
}

TEST_F(TipCurves, DrilledShaftAndUserSoilTables) {
  const double shaft_w[9] = {0.005, 0.01, 0.015, 0.025, 0.03, 0.04, 0.05, 0.07, 0.1};
  const double sand[9] = {0.175, 0.345, 0.485, 0.65, 0.73, 0.88, 1.015, 1.195, 1.46};
  const double clay[9] = {0.395, 0.56, 0.70, 0.865, 0.90, 0.95, 0.97, 0.98, 0.99};
  const double user_w[9] = {0.002, 0.013, 0.042, 0.073, 0.1, 0.12, 0.15, 0.18, 0.2};
  const double user_q[9] = {0.25, 0.5, 0.75, 0.9, 1, 1, 1, 1, 1};
  struct Case {
    int32_t iptype, code;
    const double (*w)[9];
    const double (*q)[9];
  };
  const Case cases[] = {
      {2, 4, &shaft_w, &sand},  {2, 9, &shaft_w, &sand}, {2, 11, &shaft_w, &sand},
      {2, 12, &shaft_w, &sand}, {2, 1, &shaft_w, &clay}, {2, 5, &shaft_w, &clay},
      {2, 6, &shaft_w, &clay},  {1, 5, &user_w, &user_q},
  };
  for (const Case& c : cases) {
    QwCurve qw;
    int32_t status = 0;
    SoilWarnings warn;
    qw_curve(c.iptype, c.code, 36.0, 30.0, 250.0, 0.0, 0.0, qw, status, warn);
    EXPECT_EQ(status, 0);
    expect_qw(qw, *c.w, *c.q, 36.0, 250.0,
              std::to_string(c.iptype) + "/" + std::to_string(c.code));
  }
}

TEST_F(TipCurves, DrivenPileInClayReachesQmaxAtEightDtE50) {
  // Dt = 20, e50 = 0.01: w_f = 1.6; points j / 8 of it with Q = Qmax sqrt(j / 8).
  double w[9], q[9];
  for (int j = 1; j <= 8; ++j) {
    w[j - 1] = 1.6 * j / 8.0;
    q[j - 1] = std::sqrt(j / 8.0);
  }
  w[8] = 16.0;
  q[8] = 1.0;
  for (int32_t code : {0, 1, 2, 3, 6, 10, 13, 14}) {
    QwCurve qw;
    int32_t status = 0;
    SoilWarnings warn;
    qw_curve(1, code, 24.0, 20.0, 300.0, 0.01, 0.0, qw, status, warn);
    EXPECT_EQ(status, 0);
    expect_qw(qw, w, q, 1.0, 300.0, "code " + std::to_string(code));
  }
}

TEST_F(TipCurves, ClayTipWithoutE50OrEndBearing) {
  struct Case {
    double e50, qmax;
    int32_t status;
    SoilWarningKind kind;
  };
  for (const Case& c : {Case{0.0, 300.0, 32, SoilWarningKind::TIP_E50},
                        Case{0.0, 0.0, 32, SoilWarningKind::TIP_E50},
                        Case{0.01, 0.0, 33, SoilWarningKind::TIP_COHESION}}) {
    QwCurve qw;
    qw.QWW(2) = -7.0;
    int32_t status = 0;
    SoilWarnings warn;
    qw_curve(1, 1, 24.0, 20.0, c.qmax, c.e50, 0.0, qw, status, warn);
    EXPECT_EQ(status, c.status);
    ASSERT_EQ(warn.pending.size(), 1u);
    EXPECT_EQ(warn.pending[0].kind, c.kind);
    EXPECT_EQ(qw.QWW(2), -7.0);  // no curve is made
  }
  // A drilled shaft, or sand, needs neither.
  QwCurve qw;
  int32_t status = 0;
  SoilWarnings warn;
  qw_curve(2, 1, 24.0, 20.0, 0.0, 0.0, 0.0, qw, status, warn);
  qw_curve(1, 4, 24.0, 20.0, 0.0, 0.0, 30.0, qw, status, warn);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(warn.pending.empty());
}

// ---- unit values ----

TEST_F(TipCurves, UnitResistancesWhereTheProfileHasNone) {
  struct Case {
    const char* name;
    int32_t code;
    double coh, phi, X;
    double tdriven, tdrilled, qdriven, qdrilled;
  };
  // The depth below the top of the profile: 100. Sand at 0.6 rad (34.38
  // degrees): the drilled shaft's unit end bearing is 222.2 psi.
  const double sand = F(0.8f) * 0.05 * 100.0 * std::tan(0.6 - F(0.087f));
  const double beta = F(1.5f) - F(0.135f) * std::sqrt(100.0 / 12.0);
  const double nq = 20.0 + 4.0 * (F(57.296f) * 0.6 - 30.0);
  const Case cases[] = {
      {"clay", 1, 5.0, 0.0, 100.0, 2.5, F(0.55f) * 5.0, 45.0, 45.0},
      {"clay at the top: the depth taken as 1", 3, 5.0, 0.0, 0.0,
       0.5 / std::pow(100.0, 0.25) * 5.0, F(0.55f) * 5.0, 45.0, 45.0},
      {"sand", 4, 0.0, 0.6, 100.0, sand, beta * 0.05 * 100.0, nq * 0.05 * 100.0, F(222.2f)},
      {"silt", 7, 5.0, 0.6, 100.0, sand + 2.5, F(0.55f) * 5.0 + beta * 0.05 * 100.0,
       nq * 0.05 * 100.0 + 45.0, F(222.2f) + 45.0},
      {"user curves", 5, 5.0, 0.6, 100.0, 0.0, 0.0, 45.0, 45.0},
      {"elastic subgrade", 12, 5.0, 0.6, 100.0, 0.0, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::set_profile({uniform_layer(c.code, 0.0, 1200.0, 0.05, c.coh, c.phi)});
    int32_t side = -1, tip = -1, status = 0;
    double td = -1, ts = -1, qd = -1, qs = -1;
    SoilWarnings warn;
    UNITRES(c.code, c.X, side, td, ts, tip, qd, qs, status, warn);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(tip, 1);
    EXPECT_NEAR(td, c.tdriven, 1e-12);
    EXPECT_NEAR(ts, c.tdrilled, 1e-12);
    EXPECT_NEAR(qd, c.qdriven, 1e-9);
    EXPECT_NEAR(qs, c.qdrilled, 1e-9);
  }
}

TEST_F(TipCurves, UnitResistancesGivenByTheProfile) {
  test::set_profile({uniform_layer(1, 0.0, 1200.0, 0.05, 5.0, 0.0, 1.0, 0.0)});
  int32_t side = -1, tip = -1, status = 0;
  double td = -1, ts = -1, qd = -1, qs = -1;
  SoilWarnings warn;
  UNITRES(1, 100.0, side, td, ts, tip, qd, qs, status, warn);
  EXPECT_EQ(side, 0);
  EXPECT_EQ(td, 0.0);
  EXPECT_EQ(ts, 0.0);
  EXPECT_EQ(tip, 1);
  test::set_profile({uniform_layer(1, 0.0, 1200.0, 0.05, 5.0, 0.0, 0.0, 30.0)});
  UNITRES(1, 100.0, side, td, ts, tip, qd, qs, status, warn);
  EXPECT_EQ(side, 1);
  EXPECT_EQ(tip, 0);
  EXPECT_EQ(qd, 0.0);
  EXPECT_EQ(qs, 0.0);
  // Beyond the profile the lookup's status comes back.
  UNITRES(1, 1300.0, side, td, ts, tip, qd, qs, status, warn);
  EXPECT_EQ(status, 25);
  EXPECT_EQ(warn.pending.size(), 1u);
}

}  // namespace
}  // namespace korva
