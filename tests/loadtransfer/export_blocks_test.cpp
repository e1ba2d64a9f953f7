// The axial and torsional blocks of the curve export file, read back from an
// unformatted file.
//
// Model (inches and pounds): one soft clay layer X = 0..600 with c = 3 psi,
// e50 = 0.01, and the maximum unit skin friction entered as t_max = 1 psi;
// pile 1 a driven pile, head and ground line at X = 0, 480 in long, D = 24
// in, tip area 100 in2; 10 export segments of h = 48 in. Every t-z curve is
// the driven clay shape t / t_max = 0.18 .. 0.93 at z = 0.01 .. 10 in, so
// the half-segment curve of every station is
//   f_j = t_j x 0.5 x pi_s x D x h,  pi_s = 3.1415927410125732 (pi in single
// precision),
// and every node spring between the head and the tip holds two equal halves.
// Tip: cohesive (code 3), no tip resistance entered, so Q_max = 9 c A =
// 2700 lb, reached at w_f = 8 D e50 = 1.92 in and flat beyond.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/exportfile.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/export_records.h"
#include "input/input.h"
#include "loadtransfer/loadtransfer.h"
#include "soil/py_fixture.h"

namespace korva {
namespace {

const double PI_S = 3.1415927410125732;
constexpr double F(float v) { return double(v); }
const double T_RATIO[10] = {0.0, F(0.18f), F(0.38f), F(0.79f), F(0.97f), 1.0,
                            F(0.97f), F(0.93f), F(0.93f), F(0.93f)};
const double Z_IN[10] = {0.0, F(0.01f), F(0.02f), F(0.04f), F(0.06f), F(0.08f),
                         F(0.12f), F(0.16f), 0.5, 10.0};

class ExportBlocks : public test::PyTest {
 protected:
  void SetUp() override {
    test::PyTest::SetUp();
    UNITLBL(1, 0);
    test::SoilLayer l = test::uniform_layer(1, 0.0, 600.0, 0.02, 3.0, 0.0, 1.0, 0.0);
    l.e50[0] = l.e50[1] = 0.01;
    test::set_profile({l});
    test::PileLayout pile;  // 20 increments of 24 in, D = 24 in
    test::place_pile(pile);
    SECTAB.IPTYPE(1) = 1;
    SECTAB.SAREA(1, 1, 1) = SECTAB.SAREA(1, 1, 2) = 100.0;
    CRVSTO.IEXPST = 10;
    RUNCTL.IUNF28 = 1;
    MODCOM.PI = 3.141592653589793;
    for (int u : {unit::RESULTS, unit::RUNTIME}) {
      const std::string name = std::to_string(u);  // r16, r10
      ASSERT_EQ(open_unit(u, dir_.file("r" + name)), 0);
    }
    ASSERT_EQ(open_unit(unit::EXPORT, dir_.file("export"), FileForm::unformatted), 0);
  }
  void TearDown() override {
    close_all_units();
    renew(CRVSTO);
    test::PyTest::TearDown();
  }
  // Writes the block and reads the file back.
  std::vector<test::ExportRecord> block(void (*routine)(int32_t, int32_t&)) {
    return test::export_block(routine, status_, dir_.file("export"));
  }
  // The 19 points of station i (1-based) in a block of 11 stations with a
  // spring at every station: header, then per station 1 + 1 + 19 records.
  static std::size_t first_point(int i) { return 1 + std::size_t(i - 1) * 21 + 2; }

  test::TempDir dir_;
  int32_t status_ = 0;
};

TEST_F(ExportBlocks, AxialSpringsHoldTwoHalfSegmentsAndTheTipAddsEndBearing) {
  const auto r = block(TZPLOT);
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(r.size(), 1u + 11u * 21u);
  EXPECT_EQ(r[0].integer(0), 1);
  EXPECT_EQ(r[0].integer(4), 11);
  EXPECT_EQ(r[0].integer(8), 2);
  const double half = 0.5 * PI_S * 24.0 * 48.0;  // force per psi of t over half a segment
  for (int i = 1; i <= 11; ++i) {
    const std::size_t s = first_point(i) - 2;
    EXPECT_EQ(r[s].integer(0), i);
    EXPECT_DOUBLE_EQ(r[s].real(4), 48.0 * (i - 1));
    EXPECT_EQ(r[s + 1].bytes.size(), 8u);  // two integers: 1 and 19
    EXPECT_EQ(r[s + 1].integer(0), 1);
    EXPECT_EQ(r[s + 1].integer(4), 19);
    // Halves over the spring: one at the head, two between, one (plus the
    // end bearing) at the tip.
    const double halves = (i == 1 || i == 11) ? 1.0 : 2.0;
    for (int k = 1; k <= 19; ++k) {
      const test::ExportRecord& p = r[first_point(i) + std::size_t(k - 1)];
      ASSERT_EQ(p.k(), k);
      const int j = k < 10 ? 10 - k : k - 10;
      const double sign = k < 10 ? -1.0 : 1.0;
      double f = halves * T_RATIO[j] * half;
      if (i == 11 && k > 10) {
        // Q(z) on the tip curve: sqrt(1/8) Q_max at 0.24 in, linear from
        // the origin; Q_max from 1.92 in on.
        const double z = Z_IN[j];
        f += z < 0.24 ? 2700.0 * std::sqrt(0.125) * z / 0.24 : (z >= 1.92 ? 2700.0 : -1e30);
      }
      if (f < -1e20) continue;  // between the tip curve's points: not checked here
      EXPECT_NEAR(p.a(), sign * Z_IN[j], 1e-12) << i << " " << k;
      EXPECT_NEAR(p.b(), sign * f, 1e-9 * std::fabs(f) + 1e-12) << i << " " << k;
    }
  }
  EXPECT_EQ(MODCOM.PI, 3.141592653589793);  // the run-wide pi keeps its value
}

// Torsional form of the same curves: twist z / R, torque t pi_s D (h / 2) R
// with R = 12 in; the tip station holds only the segment above it.
TEST_F(ExportBlocks, TorsionalLastStationHoldsTheSegmentAboveTheTip) {
  RUNCTL.IANTYP = 3;
  const auto r = block(TQPLOT);
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(r.size(), 1u + 11u * 21u);
  EXPECT_EQ(r[0].integer(8), 3);
  const double seg = PI_S * 24.0 * 24.0 * 12.0;
  for (int i : {1, 5, 10, 11}) {
    const double halves = (i == 1 || i == 11) ? 1.0 : 2.0;
    for (int k : {1, 9, 10, 11, 19}) {
      const test::ExportRecord& p = r[first_point(i) + std::size_t(k - 1)];
      const int j = k < 10 ? 10 - k : k - 10;  // point j of the curve, 0 the origin
      const double sign = k < 10 ? -1.0 : 1.0;
      EXPECT_EQ(p.k(), k);
      EXPECT_NEAR(p.a(), sign * Z_IN[j] / 12.0, 1e-12) << i << " " << k;
      const double T = halves * T_RATIO[j] * seg;
      EXPECT_NEAR(p.b(), sign * T, 1e-9 * T + 1e-12) << i << " " << k;
    }
  }
  EXPECT_EQ(MODCOM.PI, 3.141592653589793);
}

// A station whose segment middle lies above the ground line has no spring;
// the next station's spring is its own half segment alone.
TEST_F(ExportBlocks, StationsAboveTheGroundLineHaveNoSpring) {
  PILTAB.GROUND(1) = 60.0;  // middles at 24, 72, ...: station 1 above, station 2 below
  const auto r = block(TZPLOT);
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(r.size(), 1u + 2u + 10u * 21u);
  EXPECT_EQ(r[2].integer(0), 0);
  EXPECT_EQ(r[2].integer(4), 0);
  const test::ExportRecord& top = r[3 + 2 + 18];  // station 2, row 19
  EXPECT_EQ(top.k(), 19);
  EXPECT_NEAR(top.b(), T_RATIO[9] * 0.5 * PI_S * 24.0 * 48.0, 1e-9 * 2000.0);
}

}  // namespace
}  // namespace korva
