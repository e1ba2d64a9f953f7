// Axial and torsional pile-head responses: linear springs, reading the
// curves with their ends and warnings, the three records of a warning on the
// pile warnings file with its counter, and the hand-over to the axial load
// transfer when the variation of the axial load is asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/unitnumbers.h"
#include "pile/pilef.h"
#include "soil/soil_fixture.h"
#include "testutil.h"

namespace korva {
namespace {

struct Points {
  std::vector<double> x, y;
};

// Generated axial curve k (AXCRV) and generated torque-rotation curve k.
void generated_axial(int k, const Points& c) {
  AXCRV.NAXPT(k) = int32_t(c.x.size());
  for (std::size_t i = 0; i < c.x.size(); ++i) {
    AXCRV.AXDISP(k, int(i) + 1) = c.x[i];
    AXCRV.AXLOAD(k, int(i) + 1) = c.y[i];
  }
}
void generated_torque(int k, const Points& c) {
  TRCRV.NTRPT(k) = int32_t(c.x.size());
  for (std::size_t i = 0; i < c.x.size(); ++i) {
    TRCRV.TRROT(k, int(i) + 1) = c.x[i];
    TRCRV.TRTORQ(k, int(i) + 1) = c.y[i];
  }
}
// User curve k, as read and in the working copy of the curve tables.
void user_axial(int k, const Points& c) {
  USRAXL.NUSRAX = std::max(USRAXL.NUSRAX, int32_t(k));
  USRAXL.UANPT(k) = AXCRV.UAXNP(k) = int32_t(c.x.size());
  for (std::size_t i = 0; i < c.x.size(); ++i) {
    const int j = int(i) + 1;
    USRAXL.UADISP(k, j) = AXCRV.UAXDS(k, j) = c.x[i];
    USRAXL.UALOAD(k, j) = AXCRV.UAXLD(k, j) = c.y[i];
  }
}
void user_torque(int k, const Points& c) {
  USRTOR.NUSRTR = std::max(USRTOR.NUSRTR, int32_t(k));
  USRTOR.UTNPT(k) = TRCRV.UTRNP(k) = int32_t(c.x.size());
  for (std::size_t i = 0; i < c.x.size(); ++i) {
    const int j = int(i) + 1;
    USRTOR.UTROT(k, j) = TRCRV.UTRRT(k, j) = c.x[i];
    USRTOR.UTTORQ(k, j) = TRCRV.UTRTQ(k, j) = c.y[i];
  }
}

// The generated curve of the edge cases: x = -0.5, 0, 0.5; y = -100, 0, 150.
const Points EDGE_CURVE{{-0.5, 0.0, 0.5}, {-100.0, 0.0, 150.0}};

constexpr int32_t PILE = 7;

class HeadResponse : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tables_.status(), 0);
    renew(SECTAB);
    renew(CURCTL);
    RUNCTL.IUNITS = 1;
    work = std::make_unique<PileWork>();
    PILTAB.IPROP(PILE) = 1;
    PILTAB.FAXL(PILE) = 1.0;
  }
  void TearDown() override {
    renew(SECTAB);
    renew(CURCTL);
    renew(SOILPRF);
  }

  double axial(double d, bool two_d = false) {
    double F = -1.0;
    if (two_d) {
      AXIAL2D(PILE, F, d, work->AXU, work->AXN, *work, out);
    } else {
      AXIAL(PILE, F, d, work->AXU, work->AXN, *work, out);
    }
    return F;
  }
  double torque(double theta) {
    const PileHeadVector u{{0.1, 0.2, 0.3, theta, 0.4, 0.5}};
    double T = -1.0;
    TORQUE(PILE, T, u, out);
    return T;
  }
  bool node_lists_zero() const {
    for (int j = 0; j < MXNODE; ++j) {
      if (work->AXU[std::size_t(j)] != 0.0 || work->AXN[std::size_t(j)] != 0.0) return false;
    }
    return true;
  }
  // Writes the outcome's warnings on a pile warnings file and returns its
  // records.
  std::vector<std::string> written_records() {
    test::TempDir dir;
    const std::string name = dir.file("pwarn.txt");
    EXPECT_EQ(open_unit(unit::PWARN, name), 0);
    for (int k = 0; k < out.nhead; ++k) write_head_warning(out.head[std::size_t(k)]);
    close_unit(unit::PWARN);
    return test::read_lines(name);
  }

  test::RunTables tables_;
  std::unique_ptr<PileWork> work;
  PileOutcome out;
};

// ---- linear springs and zero movements ----

// Linear springs: F = EQKAX d = 5000 x 0.002 = 10 and T = EQKTOR theta, with
// no look at the curves (both curves end at 0.001, so a lookup would give 0
// and a warning).
TEST_F(HeadResponse, LinearSpringsBypassTheCurves) {
  generated_axial(1, {{-0.001, 0.0, 0.001}, {-1.0, 0.0, 1.0}});
  generated_torque(1, {{-0.001, 0.0, 0.001}, {-1.0, 0.0, 1.0}});
  PILTAB.ILSCRV(PILE) = -1;
  PILTAB.ITRCRV(PILE) = -1;
  EQSTIF.EQKAX(PILE) = 5000.0;
  EQSTIF.EQKTOR(PILE) = 300.0;
  CURCTL.ILINSP = 1;
  CURCTL.CTL.IAXVAR = 1;
  RUNCTL.IWRN25 = 1;
  EXPECT_DOUBLE_EQ(axial(0.002), 10.0);
  EXPECT_DOUBLE_EQ(axial(0.002, true), 10.0);
  EXPECT_DOUBLE_EQ(torque(0.01), 3.0);
  EXPECT_EQ(axial(0.0), 0.0);
  EXPECT_EQ(torque(0.0), 0.0);
  EXPECT_EQ(out.nhead, 0);
  EXPECT_TRUE(node_lists_zero());
}

// No axial movement gives no force, even on a user curve that does not pass
// through the origin (it would give 20 at 0); with the load transfer asked
// for, none runs. A twist of 0 is read off its curve: -0.1 -> 5, 0.1 -> 25
// gives 15.
TEST_F(HeadResponse, ZeroMovements) {
  user_axial(1, {{-1.0, 1.0}, {10.0, 30.0}});
  user_torque(2, {{-0.1, 0.1}, {5.0, 25.0}});
  PILTAB.ILSCRV(PILE) = 1;
  PILTAB.ITRCRV(PILE) = 2;
  CURCTL.CTL.IAXVAR = 1;
  RUNCTL.IWRN25 = 1;
  work->AXU.fill(9.0);
  work->AXN.fill(9.0);
  EXPECT_EQ(axial(0.0), 0.0);
  EXPECT_TRUE(node_lists_zero());
  EXPECT_DOUBLE_EQ(torque(0.0), 15.0);
  EXPECT_EQ(out.nhead, 0);
}

// A pile without a curve (reference 0) takes no force and no torque, with no
// warning and no load transfer, whatever the movement.
TEST_F(HeadResponse, PileWithoutCurveHasNoResistance) {
  PILTAB.ILSCRV(PILE) = 0;
  PILTAB.ITRCRV(PILE) = 0;
  CURCTL.CTL.IAXVAR = 1;
  RUNCTL.IWRN25 = 1;
  RUNCTL.ICRVMX = 1;
  for (const double v : {-2.0, 0.3, 5.0}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(axial(v), 0.0);
    EXPECT_EQ(torque(v), 0.0);
  }
  EXPECT_EQ(out.nhead, 0);
  EXPECT_EQ(out.status, 0);
  EXPECT_TRUE(node_lists_zero());
}

// ---- reading the curve ----

struct CurveCase {
  double v;
  int32_t icrvmx;
  double value;
  const char* condition;  // nullptr: no warning
  int32_t counter;
  double limit;
};

// The edge-case curve read by AXIAL; the warnings recorded only while they
// are collected, and never while they are not.
TEST_F(HeadResponse, AxialCurveEndsAndWarnings) {
  generated_axial(2, EDGE_CURVE);
  PILTAB.ILSCRV(PILE) = -2;
  const CurveCase cases[] = {
      {0.25, 0, 75.0, nullptr, 0, 0.0},  // 0 + 0.25 x 150 / 0.5
      {-0.25, 0, -50.0, nullptr, 0, 0.0},
      {0.5, 0, 150.0, nullptr, 0, 0.0},  // at the last point
      {-0.5, 0, -100.0, nullptr, 0, 0.0},  // at the first point
      {0.6, 0, 0.0, "APPARENT FAILURE IN BEARING    ,", 1, 0.5},
      {0.6, 1, 150.0, "REACHED MAXIMUM LOAD IN BEARING  ", 1, 0.5},
      {-0.7, 0, 0.0, "APPARENT FAILURE IN PULL OUT    ", 2, -0.5},
      {-0.7, 1, -100.0, "REACHED MAXIMUM LOAD IN PULLOUT  ", 2, -0.5},
  };
  for (const int32_t collect : {1, 0}) {
    for (const CurveCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "v " << c.v << " ICRVMX " << c.icrvmx << " IWRN25 "
                                      << collect);
      RUNCTL.ICRVMX = c.icrvmx;
      RUNCTL.IWRN25 = collect;
      out = PileOutcome{};
      EXPECT_DOUBLE_EQ(axial(c.v), c.value);
      if (c.condition == nullptr || collect == 0) {
        EXPECT_EQ(out.nhead, 0);
        continue;
      }
      ASSERT_EQ(out.nhead, 1);
      const HeadWarning& w = out.head[0];
      EXPECT_STREQ(w.condition, c.condition);
      EXPECT_STREQ(w.move_label, "AX. DISP.=");
      EXPECT_STREQ(w.force_label, "AX. FORCE=");
      EXPECT_EQ(w.pile, PILE);
      EXPECT_EQ(w.counter, c.counter);
      EXPECT_EQ(w.movement, c.v);
      EXPECT_EQ(w.limit, c.limit);
      EXPECT_EQ(w.value, c.value);
    }
  }
  EXPECT_EQ(RUNCTL.NWBRG, 0);  // counted only when written
  EXPECT_EQ(RUNCTL.NWPUL, 0);
}

// The two-dimensional response reads the same values with its own texts.
TEST_F(HeadResponse, TwoDimensionalTexts) {
  generated_axial(2, EDGE_CURVE);
  PILTAB.ILSCRV(PILE) = -2;
  RUNCTL.IWRN25 = 1;
  const CurveCase cases[] = {
      {0.25, 0, 75.0, nullptr, 0, 0.0},
      {0.6, 0, 0.0, "APPARENT FAILURE IN BEARING     ", 1, 0.5},
      {0.6, 1, 150.0, "MAXIMUM LOAD REACHED IN BEARING  ", 1, 0.5},
      {-0.7, 0, 0.0, "APPARENT FAILURE IN PULL OUT    ", 2, -0.5},
      {-0.7, 1, -100.0, "MAXIMUM LOAD REACHED IN PULLOUT  ", 2, -0.5},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "v " << c.v << " ICRVMX " << c.icrvmx);
    RUNCTL.ICRVMX = c.icrvmx;
    out = PileOutcome{};
    EXPECT_DOUBLE_EQ(axial(c.v, true), c.value);
    if (c.condition == nullptr) {
      EXPECT_EQ(out.nhead, 0);
      continue;
    }
    ASSERT_EQ(out.nhead, 1);
    EXPECT_STREQ(out.head[0].condition, c.condition);
    EXPECT_EQ(out.head[0].counter, c.counter);
    EXPECT_EQ(out.head[0].limit, c.limit);
  }
}

// The torque-rotation curve: both ends give torsion warnings.
TEST_F(HeadResponse, TorqueCurveEndsAndWarnings) {
  generated_torque(3, {{-0.02, 0.0, 0.04}, {-40.0, 0.0, 60.0}});
  PILTAB.ITRCRV(PILE) = -3;
  RUNCTL.IWRN25 = 1;
  const CurveCase cases[] = {
      {0.01, 0, 15.0, nullptr, 0, 0.0},  // 60 x 0.01 / 0.04
      {-0.005, 0, -10.0, nullptr, 0, 0.0},
      {0.05, 0, 0.0, "APPARENT FAILURE IN TORSION     ", 3, 0.04},
      {0.05, 1, 60.0, "MAXIMUM MOMENT REACHED IN TORSION ", 3, 0.04},
      {-0.03, 0, 0.0, "APPARENT FAILURE IN TORSION     ", 3, -0.02},
      {-0.03, 1, -40.0, "MAXIMUM MOMENT REACHED IN TORSION ", 3, -0.02},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "theta " << c.v << " ICRVMX " << c.icrvmx);
    RUNCTL.ICRVMX = c.icrvmx;
    out = PileOutcome{};
    EXPECT_DOUBLE_EQ(torque(c.v), c.value);
    if (c.condition == nullptr) {
      EXPECT_EQ(out.nhead, 0);
      continue;
    }
    ASSERT_EQ(out.nhead, 1);
    EXPECT_STREQ(out.head[0].condition, c.condition);
    EXPECT_STREQ(out.head[0].move_label, "ROTATION =");
    EXPECT_STREQ(out.head[0].force_label, "T. MOMENT=");
    EXPECT_EQ(out.head[0].counter, c.counter);
    EXPECT_EQ(out.head[0].limit, c.limit);
  }
}

// User curves are read in their stored order; a curve of one point is that
// point: beyond it the bearing side, below it the pull-out side, at it its
// value.
TEST_F(HeadResponse, UserCurvesAndSinglePoints) {
  user_axial(1, {{-0.2, 0.1, 0.4}, {-20.0, 10.0, 40.0}});
  user_axial(2, {{0.1}, {8.0}});
  RUNCTL.IWRN25 = 1;
  struct Case {
    int32_t ref, icrvmx;
    double v, value;
    const char* condition;
    double limit;
  };
  const Case cases[] = {
      {1, 0, -0.05, -5.0, nullptr, 0.0},  // -20 + 0.15 x 30 / 0.3
      {1, 0, 0.25, 25.0, nullptr, 0.0},
      {2, 1, 0.3, 8.0, "REACHED MAXIMUM LOAD IN BEARING  ", 0.1},
      {2, 1, -0.3, 8.0, "REACHED MAXIMUM LOAD IN PULLOUT  ", 0.1},
      {2, 0, -0.3, 0.0, "APPARENT FAILURE IN PULL OUT    ", 0.1},
      {2, 0, 0.1, 8.0, nullptr, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "curve " << c.ref << " v " << c.v);
    PILTAB.ILSCRV(PILE) = c.ref;
    RUNCTL.ICRVMX = c.icrvmx;
    out = PileOutcome{};
    EXPECT_DOUBLE_EQ(axial(c.v), c.value);
    if (c.condition == nullptr) {
      EXPECT_EQ(out.nhead, 0);
      continue;
    }
    ASSERT_EQ(out.nhead, 1);
    EXPECT_STREQ(out.head[0].condition, c.condition);
    EXPECT_EQ(out.head[0].limit, c.limit);
  }
}

// ---- the pile warnings file ----

// Each warning is an empty record, the condition with the pile group in five
// columns, and the movement, limit and force in D12.4 (no scale factor).
TEST_F(HeadResponse, WarningRecordsAndCounters) {
  generated_axial(2, EDGE_CURVE);
  generated_torque(3, {{-0.02, 0.0, 0.04}, {-40.0, 0.0, 60.0}});
  PILTAB.ILSCRV(PILE) = -2;
  PILTAB.ITRCRV(PILE) = -3;
  RUNCTL.IWRN25 = 1;
  RUNCTL.NWBRG = 2;  // counters go on from where they stand
  const std::string blanks20(20, ' ');

  struct Case {
    int32_t icrvmx;
    double d, theta;
    std::vector<std::string> records;
    int32_t nwbrg, nwpul, nwtor;
  };
  const Case cases[] = {
      {0, 0.6, 0.0,
       {"", "     ** WARNING **  APPARENT FAILURE IN BEARING    ,  PILE GROUP    7",
        blanks20 + "AX. DISP.=  0.6000D+00 >   0.5000D+00     AX. FORCE=  0.0000D+00"},
       3, 0, 0},
      {1, 0.6, 0.0,
       {"", "     ** WARNING **  REACHED MAXIMUM LOAD IN BEARING    PILE GROUP    7",
        blanks20 + "AX. DISP.=  0.6000D+00 >   0.5000D+00     AX. FORCE=  0.1500D+03"},
       3, 0, 0},
      {1, -0.7, -0.03,
       {"", "     ** WARNING **  REACHED MAXIMUM LOAD IN PULLOUT    PILE GROUP    7",
        blanks20 + "AX. DISP.= -0.7000D+00 >  -0.5000D+00     AX. FORCE= -0.1000D+03", "",
        "     ** WARNING **  MAXIMUM MOMENT REACHED IN TORSION   PILE GROUP    7",
        blanks20 + "ROTATION = -0.3000D-01 >  -0.2000D-01     T. MOMENT= -0.4000D+02"},
       2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "d " << c.d << " ICRVMX " << c.icrvmx);
    RUNCTL.ICRVMX = c.icrvmx;
    RUNCTL.NWBRG = 2;
    RUNCTL.NWPUL = 0;
    RUNCTL.NWTOR = 0;
    out = PileOutcome{};
    axial(c.d);
    torque(c.theta);
    EXPECT_EQ(written_records(), c.records);
    EXPECT_EQ(RUNCTL.NWBRG, c.nwbrg);
    EXPECT_EQ(RUNCTL.NWPUL, c.nwpul);
    EXPECT_EQ(RUNCTL.NWTOR, c.nwtor);
  }

  // Outside the warning-collecting evaluation: the same forces, no record,
  // the counters as they were.
  RUNCTL.IWRN25 = 0;
  RUNCTL.ICRVMX = 1;
  RUNCTL.NWBRG = RUNCTL.NWPUL = RUNCTL.NWTOR = 0;
  out = PileOutcome{};
  EXPECT_EQ(axial(0.6), 150.0);
  EXPECT_EQ(axial(-0.7), -100.0);
  EXPECT_EQ(torque(0.05), 60.0);
  EXPECT_TRUE(written_records().empty());
  EXPECT_EQ(RUNCTL.NWBRG, 0);
  EXPECT_EQ(RUNCTL.NWPUL, 0);
  EXPECT_EQ(RUNCTL.NWTOR, 0);
}

// A warning that cannot be written (the file is not open) is not counted.
TEST_F(HeadResponse, UnwrittenWarningIsNotCounted) {
  HeadWarning w;
  w.condition = "APPARENT FAILURE IN BEARING    ,";
  w.move_label = "AX. DISP.=";
  w.force_label = "AX. FORCE=";
  w.pile = 1;
  w.counter = 1;
  close_unit(unit::PWARN);
  write_head_warning(w);
  EXPECT_EQ(RUNCTL.NWBRG, 0);
}

// ---- the load transfer in place of the curve ----

// Pile 7, head at X = 0, ground line 60 below it; set 1: one section 600
// long, 10 increments, area 100, modulus 1e6, perimeter 1, diameter 12, in a
// clay layer (cohesion 5, skin friction 2). Its generated series: head
// movements -10..10, tip movements 0.9 of them.
class HeadTransfer : public HeadResponse {
 protected:
  void SetUp() override {
    HeadResponse::SetUp();
    SECTAB.IPTYPE(1) = 1;
    SECTAB.LEN(1) = 600.0;
    SECTAB.INC(1) = 10;
    SECTAB.NSECT(1) = 1;
    SECTAB.XBOT(1, 1) = 600.0;
    for (int e = 1; e <= 2; ++e) {
      SECTAB.SAREA(1, 1, e) = 100.0;
      SECTAB.SEMOD(1, 1, e) = 1.0e6;
      SECTAB.SPERIM(1, 1, e) = 1.0;
      SECTAB.SDIAM(1, 1, e) = 12.0;
    }
    PILTAB.XOFF(PILE) = 0.0;
    PILTAB.GROUND(PILE) = 60.0;
    PILTAB.FAXL(PILE) = 2.0;
    series(0.9);
    test::set_profile({test::uniform_layer(10, 0.0, 1000.0, 0.05, 5.0, 0.0, 2.0)});
    generated_axial(1, EDGE_CURVE);
    user_axial(4, EDGE_CURVE);
    CURCTL.CTL.IAXVAR = 1;
  }
  static void series(double tip_ratio) {
    for (int i = 1; i <= 19; ++i) {
      AXCRV.AXGHW(1, i) = double(i - 10) * 10.0 / 9.0;
      AXCRV.AXGTW(1, i) = tip_ratio * AXCRV.AXGHW(1, i);
    }
  }
};

// The head force is the load transfer's, far above the curve's 90 at 0.3:
// the skin friction alone, 2 x 1 x 540 below the ground line once the
// movement passes the peak of the clay shape, is about 1000, and the tip
// adds part of 9 c A = 4500. It is the force of the head slot, with every
// slot of AXN times FAXL = 2 and the movements AXU as they are (the head
// moves the imposed 0.3).
TEST_F(HeadTransfer, GeneratedCurveTakesTheLoadTransfer) {
  PILTAB.ILSCRV(PILE) = -1;
  const double F = axial(0.3);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.IPILER, 0);
  EXPECT_GT(F, 1000.0);
  EXPECT_EQ(work->AXN[3], 2.0 * F);
  EXPECT_NEAR(work->AXU[3], 0.3, 1.0e-3 * 0.3);
  for (int j = 5; j <= 14; ++j) {  // slots 5 .. INC + 4 below the head
    EXPECT_GT(work->AXN[std::size_t(j - 1)], 0.0);
    EXPECT_LE(work->AXN[std::size_t(j - 1)], work->AXN[std::size_t(j - 2)]);
    EXPECT_GT(work->AXU[std::size_t(j - 1)], 0.0);
    EXPECT_LT(work->AXU[std::size_t(j - 1)], work->AXU[std::size_t(j - 2)]);
  }
  for (int j : {1, 2, 3, 15, MXNODE}) {
    EXPECT_EQ(work->AXU[std::size_t(j - 1)], 0.0);
    EXPECT_EQ(work->AXN[std::size_t(j - 1)], 0.0);
  }
}

// A user curve keeps its value and runs no load transfer; beyond the curve
// with ICRVMX 0 the force is 0 and nothing runs; with ICRVMX 1 the load
// transfer replaces the end value, and the warning keeps the end value.
TEST_F(HeadTransfer, WhenTheLoadTransferRuns) {
  RUNCTL.IWRN25 = 1;
  PILTAB.ILSCRV(PILE) = 4;
  EXPECT_DOUBLE_EQ(axial(0.3), 90.0);
  EXPECT_TRUE(node_lists_zero());

  PILTAB.ILSCRV(PILE) = -1;
  RUNCTL.ICRVMX = 0;
  out = PileOutcome{};
  EXPECT_EQ(axial(0.6), 0.0);
  EXPECT_TRUE(node_lists_zero());
  ASSERT_EQ(out.nhead, 1);

  RUNCTL.ICRVMX = 1;
  out = PileOutcome{};
  const double F = axial(0.6);
  EXPECT_GT(F, 1000.0);
  EXPECT_EQ(work->AXN[3], 2.0 * F);
  EXPECT_NEAR(work->AXU[3], 0.6, 1.0e-3 * 0.6);
  ASSERT_EQ(out.nhead, 1);
  EXPECT_STREQ(out.head[0].condition, "REACHED MAXIMUM LOAD IN BEARING  ");
  EXPECT_EQ(out.head[0].value, 150.0);
}

// A clay tip without cohesion cannot have its q-w curve (status 33 with its
// warning): the status goes to the pile's outcome, no load transfer runs on
// the half-built curves, and the curve's force stands.
TEST_F(HeadTransfer, FailedCurveBuildGoesToTheOutcome) {
  test::set_profile({test::uniform_layer(1, 0.0, 1000.0, 0.05, 0.0, 0.0, 2.0)});
  PILTAB.ILSCRV(PILE) = -1;
  EXPECT_DOUBLE_EQ(axial(0.3), 90.0);
  EXPECT_EQ(out.status, 33);
  EXPECT_FALSE(out.soil.pending.empty());
  EXPECT_TRUE(node_lists_zero());
}

// A series whose interval cannot hold the tip movement: the load transfer
// does not converge, the pile's error word becomes 4, and the head force of
// its last pass is returned.
TEST_F(HeadTransfer, NoConvergenceGoesToTheErrorWord) {
  series(0.001);
  PILTAB.ILSCRV(PILE) = -1;
  const double F = axial(0.3);
  EXPECT_EQ(out.IPILER, 4);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(work->AXN[3], 2.0 * F);
}

}  // namespace
}  // namespace korva
