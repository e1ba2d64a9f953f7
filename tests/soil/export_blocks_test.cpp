// The section and p-y blocks of the curve export file, read back from an
// unformatted file.
//
// Model (inches and pounds): one soft clay layer from X = 0 with c = 3 psi,
// gamma' = 0.02 pci, e50 = 0.01 (J = 0.5); pile 1 of 40 in, D = 2 in, head
// and ground line at X = 0; 4 export intervals of dx = 10 in. The soft clay
// curve at depth z: pu = min(3 + gamma' z / c + J z / D, 9) c D,
// y50 = 2.5 e50 D = 0.05 in, p = 0.5 pu (y / y50)^(1/3) up to 8 y50 = 0.4 in,
// pu beyond. A half interval's curve is that curve times dx / 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/exportfile.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/export_records.h"
#include "input/input.h"
#include "soil/py_fixture.h"
#include "soil/pycurves.h"

namespace korva {
namespace {

double p_ref(double z, double y) {
  const double c = 3.0, gam = 0.02, J = 0.5, D = 2.0, y50 = 0.05;
  const double pu = std::min(3.0 + gam * z / c + J * z / D, 9.0) * c * D;
  return y > 8.0 * y50 ? pu : 0.5 * pu * std::cbrt(y / y50);
}

class ExportSoilBlocks : public test::PyTest {
 protected:
  void SetUp() override {
    test::PyTest::SetUp();
    layer(600.0);
    test::PileLayout pile;
    pile.inc = 20;
    pile.h = 2.0;
    pile.D = 2.0;
    test::place_pile(pile);
    LAYIN.NLAYIN = 1;
    CRVSTO.IEXPST = 4;
    RUNCTL.IUNF28 = 1;
    RUNCTL.IPYPRT = 1;
    PYWHL.IPYSTO = 1;
    ASSERT_EQ(open_unit(unit::EXPORT, dir_.file("export"), FileForm::unformatted), 0);
  }
  void TearDown() override {
    close_all_units();
    renew(CRVSTO);
    renew(LAYIN);
    test::PyTest::TearDown();
  }
  static void layer(double bottom) {
    test::SoilLayer l = test::uniform_layer(1, 0.0, bottom, 0.02, 3.0, 0.0);
    l.e50[0] = l.e50[1] = 0.01;
    test::set_profile({l});
  }
  std::vector<test::ExportRecord> block(void (*routine)(int32_t, int32_t&)) {
    return test::export_block(routine, status_, dir_.file("export"));
  }

  test::TempDir dir_;
  int32_t status_ = 0;
};

TEST_F(ExportSoilBlocks, VerticalPileSectionsAtIntervalMiddles) {
  RUNCTL.IANTYP = 3;
  PILTAB.BETA(1) = 3.141592653589793 / 2.0;  // vertical
  PILTAB.ALPHA(1) = 0.0;
  const auto r = block(SECTPLT);
  ASSERT_EQ(r.size(), 1u + 5u + 4u * 2u);
  EXPECT_EQ(r[0].integer(0), 1);
  EXPECT_EQ(r[0].integer(4), 4);
  EXPECT_EQ(r[0].integer(8), 0);
  EXPECT_DOUBLE_EQ(r[1].real(0), 40.0);
  const double identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int row = 0; row < 3; ++row) {
    ASSERT_EQ(r[3 + std::size_t(row)].bytes.size(), 24u);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(r[3 + std::size_t(row)].real(8 * std::size_t(c)), identity[row][c], 1e-15);
    }
  }
  const double middles[4] = {5.0, 15.0, 25.0, 35.0};
  for (int j = 1; j <= 4; ++j) {
    const test::ExportRecord& st = r[6 + 2 * std::size_t(j - 1)];
    EXPECT_EQ(st.integer(0), j);
    EXPECT_DOUBLE_EQ(st.real(4), middles[j - 1]);
    const test::ExportRecord& v = r[7 + 2 * std::size_t(j - 1)];
    ASSERT_EQ(v.bytes.size(), 48u);  // D, A, Iz, Iy, E, GJ
    EXPECT_DOUBLE_EQ(v.real(0), 2.0);
  }
}

// Five export deflections: every curve has 9 points, the first deflection
// (0) in the middle. Each station lumps the half intervals next to it: the
// curves are generated at the middles 5, 15, 25 and 35.
TEST_F(ExportSoilBlocks, StationsLumpTheHalfIntervalsNextToThem) {
  const double ys[5] = {0.0, 0.05, 0.1, 0.4, 1.0};
  CRVSTO.IEXPYL = 1;
  CRVSTO.NEXPYL = 5;
  for (int k = 1; k <= 5; ++k) CRVSTO.EXPYL(k) = ys[k - 1];
  const auto r = block(PYPLOT);
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(r.size(), 1u + 5u * (2u + 9u));
  EXPECT_EQ(r[0].integer(4), 5);
  EXPECT_EQ(r[0].integer(8), 1);
  // Middles above and below each station at x = 0, 10, .., 40 (none above
  // the head, none below the tip).
  struct Station {
    double x, above, below;
  };
  const Station st[5] = {{0, -1, 5}, {10, 5, 15}, {20, 15, 25}, {30, 25, 35}, {40, 35, -1}};
  for (int j = 1; j <= 5; ++j) {
    const std::size_t at = 1 + std::size_t(j - 1) * 11;
    EXPECT_EQ(r[at].integer(0), j);
    EXPECT_DOUBLE_EQ(r[at].real(4), st[j - 1].x);
    EXPECT_EQ(r[at + 1].integer(0), 1);
    EXPECT_EQ(r[at + 1].integer(4), 9);
    EXPECT_EQ(r[at + 1].integer(8), 1);  // the soft clay kind
    for (int i = 1; i <= 9; ++i) {
      const test::ExportRecord& p = r[at + 1 + std::size_t(i)];
      EXPECT_EQ(p.k(), i);
      const int point = i <= 4 ? 6 - i : i - 4;  // point of the curve, mirrored below 5
      const double sign = i <= 4 ? -1.0 : 1.0;
      const double y = ys[point - 1];
      double expect = 0.0;
      for (double m : {st[j - 1].above, st[j - 1].below}) {
        if (m > 0.0) expect += p_ref(m, y) * 5.0;
      }
      EXPECT_DOUBLE_EQ(p.a(), sign * y) << j << " " << i;
      // The criterion holds its constants in single precision: 1e-6 relative.
      EXPECT_NEAR(p.b(), sign * expect, 1e-6 * expect + 1e-15) << j << " " << i;
    }
  }
}

// The pile reaches below the deepest layer bottom (22 in): the half
// intervals whose middle lies below it get no curve, yet their stations
// still write a curve (all zero where both halves lie below).
TEST_F(ExportSoilBlocks, HalfIntervalsBelowTheSoilGiveZeroCurves) {
  layer(22.0);
  const auto r = block(PYPLOT);
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(r.size(), 1u + 5u * (2u + 33u));  // 17 default points: 33 per curve
  for (int j : {4, 5}) {
    const std::size_t at = 1 + std::size_t(j - 1) * 35;
    EXPECT_EQ(r[at + 1].integer(0), 1);
    EXPECT_EQ(r[at + 1].integer(4), 33);
    EXPECT_EQ(r[at + 1].integer(8), 1);  // the kind of the last criterion that ran
    for (std::size_t i = 1; i <= 33; ++i) {
      EXPECT_EQ(r[at + 1 + i].a(), 0.0);
      EXPECT_EQ(r[at + 1 + i].b(), 0.0);
    }
  }
  // Station 2 still holds both of its halves (middles 5 and 15 in the soil).
  EXPECT_GT(r[1 + 35 + 1 + 33].b(), 0.0);
}

}  // namespace
}  // namespace korva
