// The axial load transfer against the closed forms of an elastic pile:
// through the axial head response with the variation of the axial load
// (curves built from the soil profile) for piles without skin friction, and
// on linear t-z springs with a tip spring, where the movement and the force
// along the whole pile follow the exponential solution.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/envtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "loadtransfer/loadtransfer.h"
#include "pile/pilef.h"
#include "soil/soil_fixture.h"
#include "testutil.h"

namespace korva {
namespace {

constexpr double LEN = 600.0;
constexpr int INC = 100;
constexpr double H = LEN / INC;

// One section of property set 1 per entry: bottom coordinate and, at its top
// and bottom, area (modulus 1e6), with perimeter P and diameter 12.
struct Section {
  double bottom, area_top, area_bottom;
};

void set_sections(const std::vector<Section>& sections, double perimeter = 1.0) {
  SECTAB.IPTYPE(1) = 1;
  SECTAB.LEN(1) = LEN;
  SECTAB.INC(1) = INC;
  SECTAB.NSECT(1) = int32_t(sections.size());
  for (std::size_t k = 0; k < sections.size(); ++k) {
    const int j = int(k) + 1;
    SECTAB.XTOP(1, j) = k == 0 ? 0.0 : sections[k - 1].bottom;
    SECTAB.XBOT(1, j) = sections[k].bottom;
    for (int e = 1; e <= 2; ++e) {
      SECTAB.SAREA(1, j, e) = e == 1 ? sections[k].area_top : sections[k].area_bottom;
      SECTAB.SEMOD(1, j, e) = 1.0e6;
      SECTAB.SPERIM(1, j, e) = perimeter;
      SECTAB.SDIAM(1, j, e) = 12.0;
    }
  }
}

// Generated series of set 1: head movements -10..10, tip movements the
// ratio of them.
void series(double tip_ratio) {
  for (int i = 1; i <= 19; ++i) {
    AXCRV.AXGHW(1, i) = double(i - 10) * 10.0 / 9.0;
    AXCRV.AXGTW(1, i) = tip_ratio * AXCRV.AXGHW(1, i);
  }
}

class ClosedForm : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tables_.status(), 0);
    renew(SECTAB);
    renew(CURCTL);
    RUNCTL.IUNITS = 1;
  }
  void TearDown() override {
    renew(SECTAB);
    renew(CURCTL);
    renew(SOILPRF);
  }
  test::RunTables tables_;
};

// ---- without skin friction, through the axial head response ----

// Pile 1, head and ground line at X = 0, driven, in clay (code 10, cohesion
// 5, unit weight 0.05) whose maximum unit skin friction is 1e-9: the force
// is the tip force Q all along the pile (within 1e-6 x 1 x 600 of friction),
// and the head moves the tip movement plus Q times the flexibility of the
// shaft, Q * integral ds / AE:
//   one section AE 1e8:                      600 / 1e8 = 6e-6
//   AE 1e8 over 0..300, 5e7 over 300..600:   300 / 1e8 + 300 / 5e7 = 9e-6
//   AE tapering linearly from 1.5e8 to 5e7:  600 / 1e8 x ln 3 = 6.592e-6
// and a node at distance s moves the tip movement plus Q times the same
// integral from s to the tip. The head movement is the imposed one within the
// tolerance of the iteration; AXN is the force times FAXL = 1.5.
// Q itself: the clay tip (code 3) has Q_max = 9 c A (4500 for A = 100, 2250
// for A = 50) and, with e50 = 0.01 by default and D_t = 12, the points
// w_j = 0.12 j, Q_j = Q_max sqrt(j / 8) (j = 1..7), then Q_max from 0.96 on.
// w + flex Q(w) = d on its segment from 0.24 to 0.36 gives, for d = 0.3:
// uniform w = 0.28535, Q = 2441.12; stepped Q = 1228.13; tapered Q = 1234.28.
// For d = 1.5 the tip moves 1.5 - 4500 x 6e-6 = 1.473 and Q = 4500. Pulled
// out, the tip area is 1e-4 and Q at most 0.0045.
TEST_F(ClosedForm, NoSkinFrictionThroughTheHeadResponse) {
  test::set_profile({test::uniform_layer(10, 0.0, 1000.0, 0.05, 5.0, 0.0, 1.0e-9)});
  PILTAB.IPROP(1) = 1;
  PILTAB.ILSCRV(1) = -1;
  PILTAB.XOFF(1) = 0.0;
  PILTAB.GROUND(1) = 0.0;
  PILTAB.FAXL(1) = 1.5;
  // The generated curve that the load transfer stands in for, wide enough
  // for every movement: (-10, 0, 10) / (-10, 0, 10).
  AXCRV.NAXPT(1) = 3;
  for (int i = 1; i <= 3; ++i) AXCRV.AXDISP(1, i) = AXCRV.AXLOAD(1, i) = 10.0 * double(i - 2);
  series(0.95);
  CURCTL.CTL.IAXVAR = 1;

  // Flexibility from s to the tip, by section shape.
  const auto uniform = [](double s) { return (LEN - s) / 1.0e8; };
  const auto stepped = [](double s) {
    return s < 300.0 ? (300.0 - s) / 1.0e8 + 300.0 / 5.0e7 : (LEN - s) / 5.0e7;
  };
  const auto tapered = [](double s) {
    const double ae = 1.5e8 - 1.0e8 * s / LEN;
    return LEN / 1.0e8 * std::log(ae / 5.0e7);
  };
  struct Case {
    const char* what;
    std::vector<Section> sections;
    double (*flex)(double);
    double d;
    double Q;  // expected head force, within 0.1 %; 0: less than 0.01
  };
  const Case cases[] = {
      {"uniform, compression", {{LEN, 100.0, 100.0}}, +uniform, 0.3, 2441.12},
      {"uniform, tip beyond its peak", {{LEN, 100.0, 100.0}}, +uniform, 1.5, 4500.0},
      {"uniform, pull-out", {{LEN, 100.0, 100.0}}, +uniform, -0.3, 0.0},
      {"stepped", {{300.0, 100.0, 100.0}, {LEN, 50.0, 50.0}}, +stepped, 0.3, 1228.13},
      {"tapered", {{LEN, 150.0, 50.0}}, +tapered, 0.3, 1234.28},
  };
  auto work = std::make_unique<PileWork>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_sections(c.sections);
    PileOutcome out;
    double F = 0.0;
    AXIAL(1, F, c.d, work->AXU, work->AXN, *work, out);
    ASSERT_EQ(out.status, 0);
    EXPECT_EQ(out.IPILER, 0);
    const auto U = [&](int slot) { return work->AXU[std::size_t(slot - 1)]; };
    const auto N = [&](int slot) { return work->AXN[std::size_t(slot - 1)]; };
    EXPECT_NEAR(U(4), c.d, 1.0e-3 * std::fabs(c.d));
    if (c.Q > 0.0) {
      EXPECT_NEAR(F, c.Q, 1.0e-3 * c.Q);
    } else {
      EXPECT_LT(F, 0.0);
      EXPECT_GT(F, -0.01);
    }
    const double tip = U(INC + 4);
    const double friction = 1.0e-6 * LEN;
    for (int j = 4; j <= INC + 4; ++j) {
      const double s = double(j - 4) * H;
      EXPECT_NEAR(N(j), 1.5 * F, 1.5 * friction + 1.0e-9 * std::fabs(F));
      EXPECT_NEAR(U(j), tip + F * c.flex(s), 1.0e-3 * std::fabs(F * c.flex(0.0)) + 1.0e-9);
    }
  }
}

// ---- linear t-z springs and a tip spring, the load transfer alone ----

// Pile 1, head at X = 120; every node curve t = kt z, the tip Q = kb w. With
// the perimeter P the springs are ks = kt P per length; lambda =
// sqrt(ks / AE), beta = kb / (AE lambda), y the height above the tip:
//   w(y) = w_t (cosh(lambda y) + beta sinh(lambda y)),
//   N(y) = AE lambda w_t (sinh(lambda y) + beta cosh(lambda y)),
// so the head stiffness is
//   K = AE lambda (kb + AE lambda tanh(lambda L)) / (AE lambda + kb tanh(lambda L)),
// AE lambda tanh(lambda L) for a floating pile (kb = 0).
class LinearSprings : public ClosedForm {
 protected:
  void SetUp() override {
    ClosedForm::SetUp();
    PILTAB.XOFF(1) = 120.0;
    work = std::make_unique<AxialTransferWork>();
    disp = std::make_unique<AxialNodeList>();
    force = std::make_unique<AxialNodeList>();
  }
  void springs(double kt, double kb) {
    axial_section_lists(1, *work);
    for (int k = 1; k <= INC + 1; ++k) {
      TzCurve& c = work->TZ(k);
      c.TZDEP = 120.0 + double(k - 1) * H;
      c.TZNPT = 2;
      c.TZZ(1) = 0.0;
      c.TZT(1) = 0.0;
      c.TZZ(2) = 100.0;
      c.TZT(2) = kt * 100.0;
    }
    for (int i = 1; i <= NTZPT; ++i) {
      work->QW.QWW(i) = double(i - 1) * 10.0;
      work->QW.QWQ(i) = kb * work->QW.QWW(i);
    }
  }
  std::unique_ptr<AxialTransferWork> work;
  std::unique_ptr<AxialNodeList> disp, force;
};

TEST_F(LinearSprings, MovementAndForceAlongThePile) {
  struct Case {
    double perimeter, kt, kb, wh;
  };
  const Case cases[] = {
      {3.0, 40.0, 0.0, 0.5},     // floating pile, lambda L = 0.66
      {2.0, 200.0, 1.0e5, 1.0},  // stiff tip, lambda L = 1.2
      {1.0, 100.0, 2.0e4, -0.8}, // pull-out
      {4.0, 1000.0, 5.0e4, 0.6}, // long pile, lambda L = 3.8
  };
  constexpr double AE = 1.0e8;
  series(1.0);  // every tip movement lies between 0 and the head movement
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "P " << c.perimeter << " kt " << c.kt << " kb " << c.kb
                                    << " wh " << c.wh);
    set_sections({{LEN, 100.0, 100.0}}, c.perimeter);
    springs(c.kt, c.kb);
    int32_t ipiler = 0;
    AXLTR(1, 1, c.wh, *work, *disp, *force, ipiler);
    EXPECT_EQ(ipiler, 0);

    const double lam = std::sqrt(c.kt * c.perimeter / AE);
    const double el = AE * lam, beta = c.kb / el, lL = lam * LEN;
    const double K = el * (c.kb + el * std::tanh(lL)) / (el + c.kb * std::tanh(lL));
    const double wt = c.wh / (std::cosh(lL) + beta * std::sinh(lL));
    EXPECT_NEAR((*force)(4), K * c.wh, 0.005 * std::fabs(K * c.wh));
    for (int j = 4; j <= INC + 4; ++j) {
      const double y = LEN - double(j - 4) * H;
      const double w = wt * (std::cosh(lam * y) + beta * std::sinh(lam * y));
      const double N = el * wt * (std::sinh(lam * y) + beta * std::cosh(lam * y));
      EXPECT_NEAR((*disp)(j), w, 0.005 * std::fabs(c.wh));
      EXPECT_NEAR((*force)(j), N, 0.005 * std::fabs(K * c.wh));
    }
  }
}

}  // namespace
}  // namespace korva
