// Element kernels of the plate, its element matrix and the frontal solution
// of a patch of elements.
#include <gtest/gtest.h>

#include <cmath>

#include "common/status.h"
#include "common/unitnumbers.h"
#include "plate/platemodel.h"
#include "plate/plate_fixture.h"

namespace korva {
namespace {

constexpr double NS[9] = {-1, 1, 1, -1, 0, 1, 0, -1, 0};
constexpr double NT[9] = {-1, -1, 1, 1, -1, 0, 1, 0, 0};

TEST(PlateShape, EachFunctionIsOneAtItsNodeAndZeroAtTheOthers) {
  for (int n : {4, 8, 9}) {
    for (int j = 0; j < n; ++j) {
      PLSHAP(NS[j], NT[j], n);
      for (int i = 0; i < n; ++i) EXPECT_NEAR(PLWORK.SHAPE[i], i == j ? 1.0 : 0.0, 1e-15) << n << " " << i << " " << j;
    }
  }
}

TEST(PlateShape, SumToOneAndDerivativesMatchDifferences) {
  const double pts[][2] = {{0.3, -0.7}, {-0.55, 0.2}, {0.9, 0.9}};
  for (int n : {4, 8, 9}) {
    for (const auto& p : pts) {
      const double h = 1e-6;
      double Np[9], Nm[9], Nq[9], Nr[9];
      PLSHAP(p[0] + h, p[1], n);
      std::copy_n(PLWORK.SHAPE, 9, Np);
      PLSHAP(p[0] - h, p[1], n);
      std::copy_n(PLWORK.SHAPE, 9, Nm);
      PLSHAP(p[0], p[1] + h, n);
      std::copy_n(PLWORK.SHAPE, 9, Nq);
      PLSHAP(p[0], p[1] - h, n);
      std::copy_n(PLWORK.SHAPE, 9, Nr);
      PLSHAP(p[0], p[1], n);
      double sum = 0.0, ds = 0.0, dt = 0.0;
      for (int i = 0; i < n; ++i) {
        sum += PLWORK.SHAPE[i];
        ds += PLWORK.DERIV[i][0];
        dt += PLWORK.DERIV[i][1];
        EXPECT_NEAR(PLWORK.DERIV[i][0], (Np[i] - Nm[i]) / (2 * h), 1e-8);
        EXPECT_NEAR(PLWORK.DERIV[i][1], (Nq[i] - Nr[i]) / (2 * h), 1e-8);
      }
      EXPECT_NEAR(sum, 1.0, 1e-14);
      EXPECT_NEAR(ds, 0.0, 1e-14);
      EXPECT_NEAR(dt, 0.0, 1e-14);
    }
  }
}

TEST(PlateShape, ValuesAtTheCentreAndClosedFormDerivatives) {
  PLSHAP(0.0, 0.0, 8);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(PLWORK.SHAPE[i], -0.25);
  for (int i = 4; i < 8; ++i) EXPECT_DOUBLE_EQ(PLWORK.SHAPE[i], 0.5);
  const double s = 0.4, t = -0.3;
  PLSHAP(s, t, 4);
  EXPECT_DOUBLE_EQ(PLWORK.DERIV[0][0], -(1 - t) / 4);
  EXPECT_DOUBLE_EQ(PLWORK.DERIV[0][1], -(1 - s) / 4);
  PLSHAP(s, t, 9);
  EXPECT_NEAR(PLWORK.DERIV[8][0], -2 * s * (1 - t * t), 1e-15);
  EXPECT_NEAR(PLWORK.DERIV[8][1], -2 * t * (1 - s * s), 1e-15);
}

// A rectangle 2a x 2b maps with J = [[a, 0], [0, b]] everywhere.
void rectangle(double a, double b, bool clockwise) {
  PLWORK.NNODE = 8;
  for (int i = 0; i < 8; ++i) {
    PLWORK.ELCOD[i][0] = a * NS[i];
    PLWORK.ELCOD[i][1] = b * NT[i] * (clockwise ? -1.0 : 1.0);
  }
}

TEST(PlateJacobian, RectangleAndClockwiseElement) {
  rectangle(2.0, 1.5, false);
  PLSHAP(0.3, -0.6, 8);
  double det = 0.0;
  int32_t status = 0;
  JACOB2(7, det, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(det, 3.0);
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(PLWORK.CARTD[i][0], PLWORK.DERIV[i][0] / 2.0, 1e-15);
    EXPECT_NEAR(PLWORK.CARTD[i][1], PLWORK.DERIV[i][1] / 1.5, 1e-15);
  }

  test::TempDir dir;
  open_unit(unit::PLREP, dir.file("report"));
  rectangle(2.0, 1.5, true);
  PLSHAP(0.3, -0.6, 8);
  JACOB2(7, det, 1, status);
  close_unit(unit::PLREP);
  EXPECT_EQ(status, status::PLATE_AREA);
  EXPECT_LT(det, 0.0);
  const auto lines = test::read_lines(dir.file("report"));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], " PROGRAM HALTED IN SUBROUTINE JACOB2");
  EXPECT_EQ(lines[3], "            ZERO OR NEGATIVE AREA");
  EXPECT_EQ(lines[4], "           ELEMENT NUMBER     7");
  RUNCTL.ERRDET.clear();
}

TEST(PlateRigidity, BendingAndShearBlocks) {
  PLCTL = PLCTL_T{};
  PLCTL.NMATS = 1;
  create_plate_tables();
  PLMOD.PROP(1, 1) = 3.0e6;
  PLMOD.PROP(1, 2) = 0.2;
  PLMOD.PROP(1, 3) = 1.5;
  PLDBND(1);
  // D = E t^3 / (12 (1 - nu^2)) = 3e6 * 3.375 / 11.52
  EXPECT_DOUBLE_EQ(PLWORK.DBND[0][0], 3.0e6 * 3.375 / (12.0 * 0.96));
  EXPECT_DOUBLE_EQ(PLWORK.DBND[0][1], 0.2 * PLWORK.DBND[0][0]);
  EXPECT_DOUBLE_EQ(PLWORK.DBND[3][3], 3.0e6 * 1.5 / (2.4000000953674316 * 1.2));
  EXPECT_LT(PLWORK.DBND[4][4], 3.0e6 * 1.5 / (2.4 * 1.2));
  release_plate_tables();
}

// Element matrix of one 8-node element 4 x 3: the drilling stiffness of the
// element is the polar moment of the rectangle about its centre (25 = 12 *
// (16 + 9) / 12) times G / t, G = 3e6 / 2.4; the in-plane and the bending
// variables are not coupled.
TEST(PlateElement, DrillingStiffnessAndUncoupledParts) {
  test::PlatePatch patch(8, [](int i, int j) { return std::pair{2.0 * i, 1.5 * j}; });
  int32_t status = 0;
  PLSTIF(status);
  ASSERT_EQ(status, 0);
  const int nv = 48;
  const double* K = PLMOD.ESTIF.data();
  const double kz = 1.25e6 * 25.0 / 1.5;
  double sum = 0.0;
  for (int a = 1; a <= 8; ++a) sum += K[(6 * a - 1) * nv + 6 * a - 1];
  EXPECT_NEAR(sum, kz, 1e-6 * kz);
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b)
      for (int d : {0, 1})
        for (int dd : {2, 3, 4}) EXPECT_EQ(K[(6 * a + d) * nv + 6 * b + dd], 0.0);
  // With no displacement and no springs the element forces stay zero.
  for (int i = 0; i < nv; ++i) EXPECT_EQ(PLMOD.ELOAD[std::size_t(i)], 0.0);
}

// Patch test: the boundary of a 2 x 2 patch follows an exact field of
// uniform membrane strain or uniform curvature; the solution inside must be
// that field.
struct PatchCase {
  int nnode;
  bool distorted;  // the centre corner moved off the middle (membrane)
  bool skew;       // parallelogram patch
  int field;       // 0 membrane strain, 1 curvature, 2 twist
};

void exact(int field, double x, double y, double v[6]) {
  for (int d = 0; d < 6; ++d) v[d] = 0.0;
  if (field == 0) {
    v[0] = 1e-3 * x + 2e-4 * y + 1e-3;
    v[1] = -3e-4 * x + 5e-4 * y;
  } else if (field == 1) {
    // w = (kx x^2 + ky y^2) / 2 + kxy x y, slopes θx = ∂w/∂x, θy = ∂w/∂y.
    const double kx = 1e-3, ky = -4e-4, kxy = 3e-4;
    v[2] = (kx * x * x + ky * y * y) / 2 + kxy * x * y + 0.01;
    v[3] = kx * x + kxy * y;
    v[4] = ky * y + kxy * x;
  } else {
    v[2] = 2e-4 * x * y;
    v[3] = 2e-4 * y;
    v[4] = 2e-4 * x;
  }
}

TEST(PlatePatch, UniformStrainAndCurvatureAreReproduced) {
  const PatchCase cases[] = {
      {4, true, false, 0}, {8, true, false, 0}, {9, true, false, 0},
      {4, false, false, 2}, {8, false, true, 1}, {9, false, true, 1}, {9, true, false, 1},
  };
  for (const PatchCase& pc : cases) {
    SCOPED_TRACE(::testing::Message() << pc.nnode << " nodes, field " << pc.field);
    test::PlatePatch patch(pc.nnode, [&](int i, int j) {
      double x = 1.5 * i, y = 1.0 * j;
      if (pc.distorted && i == 2 && j == 2) x += 0.4, y -= 0.3;
      if (pc.skew) x += 0.6 * y;
      return std::pair{x, y};
    });
    patch.restrain_boundary([&](double x, double y, double v[6]) { exact(pc.field, x, y, v); });
    int32_t status = 0;
    CHECK2(status);
    ASSERT_EQ(status, 0);
    PLSTIF(status);
    ASSERT_EQ(status, 0);
    PLFRNT(status);
    ASSERT_EQ(status, 0);
    for (int32_t n = 1; n <= PLCTL.NPOIN; ++n) {
      double v[6];
      exact(pc.field, PLMOD.X(n, 1), PLMOD.X(n, 2), v);
      for (int d = 0; d < 5; ++d) EXPECT_NEAR(PLMOD.DSDIS[std::size_t(6 * (n - 1) + d)], v[d], 1e-12) << n << " " << d;
    }
  }
}

// The nodal average of the stress resultants: with 9-node elements and 3 x 3
// Gauss points the centre point sits on the centre node, which takes that
// point's values; under a uniform membrane strain every node carries the
// uniform stress E / (1 - nu^2) (ex + nu ey), ... of the plane-stress law.
TEST(PlateStress, NodalAverageUnderUniformStrain) {
  test::PlatePatch patch(9, [](int i, int j) { return std::pair{1.5 * i, 1.0 * j}; }, 3.0e6, 0.2, 1.5);
  patch.restrain_boundary([](double x, double y, double v[6]) { exact(0, x, y, v); });
  open_unit(unit::PLRES, patch.dir.file("results"));
  int32_t status = 0;
  CHECK2(status);
  PLSTIF(status);
  PLFRNT(status);
  ASSERT_EQ(status, 0);
  PLMOD.ASDIS = PLMOD.DSDIS;
  PLCTL.ISTEP = 1;
  PLSTRS(status);
  close_unit(unit::PLRES);
  ASSERT_EQ(status, 0);
  // ex = 1e-3, ey = 5e-4, gxy = 2e-4 - 3e-4 (the field of the patch test).
  const double c = 3.0e6 / 0.96;
  const double sxx = c * (1e-3 + 0.2 * 5e-4), syy = c * (5e-4 + 0.2 * 1e-3), sxy = c * 0.4 * (-1e-4);
  for (int32_t n = 1; n <= PLCTL.NPOIN; ++n) {
    const double* s = &PLMOD.STRSUM[std::size_t(8 * (n - 1))];
    EXPECT_NEAR(s[0], sxx, 1e-6 * sxx) << n;
    EXPECT_NEAR(s[1], syy, 1e-6 * syy) << n;
    EXPECT_NEAR(s[2], sxy, 1e-6 * std::fabs(sxy)) << n;
  }
}

}  // namespace
}  // namespace korva
