// Whole runs of one free-head 24 in pipe pile, 50 ft long in soft clay
// (c = 500 psf, unit weight 50 pcf, e50 = 0.01, static), in soil that moves
// sideways from a given amount at the ground line to 0 at some depth, with a
// head load along the movement, against it or none. The pile is fixed into
// a cap free to turn, so its head carries no moment. Every case has a
// solution far below the pile's capacity, so every run completes, in two
// and three dimensions, along Y, along Z and turned 30 degrees, for both
// signs; its head moves as an own finite-difference solution of the pile in
// the moving soil says.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "testutil.h"

namespace korva {
namespace {

using test::find_line;
using test::numbers;
using test::read_lines;
using test::run_file;

constexpr int SUMMARY_REC = 8, STATUS_REC = 11;

// ---- independent reference ----

// The pile as 100 finite-difference increments of 6 in (EI y'''' = p at
// every node, two fictitious nodes at each end; zero moment and the head
// shear H at the head, zero moment and shear at the tip) on secant springs
// of Matlock's static soft clay curve read at the deflection relative to
// the soil, p = 0.5 pu ((y - s) / y50)^(1/3) up to 8 y50 and pu beyond, with
// pu = min((3 + gamma z / c + 0.5 z / D) c D, 9 c D) and y50 = 2.5 e50 D;
// the node at the ground line has no spring. The soil movement s falls
// linearly from s0 at the ground line to 0 at depth zs (0 below). Secant
// iterations run until no deflection changes by more than 1E-10 in.
// Returns the head deflection (in) along the movement's axis.
double reference_head(double s0, double zs_ft, double H) {
  const int N = 100;
  const double D = 24.0, EI = 29.0e6 * 2549.4, h = 600.0 / N;
  const double c = 500.0 / 144.0, gamma = 50.0 / 1728.0, e50 = 0.01;
  const double y50 = 2.5 * e50 * D;
  const double zs = zs_ft * 12.0;
  auto movement = [&](double z) { return z >= zs ? 0.0 : s0 * (1.0 - z / zs); };
  auto p_of = [&](double y, double z) {
    if (z < 1.0e-6) return 0.0;
    const double pu = std::min((3.0 + gamma * z / c + 0.5 * z / D) * c * D, 9.0 * c * D);
    y = std::fabs(y);
    return y >= 8.0 * y50 ? pu : 0.5 * pu * std::cbrt(y / y50);
  };
  const int n = N + 5, o = 2;
  std::vector<double> es(N + 1), y(N + 1, 0.0);
  for (int i = 0; i <= N; ++i) es[i] = p_of(1.0e-3, i * h) / 1.0e-3;
  for (int pass = 0; pass < 500; ++pass) {
    std::vector<std::vector<double>> A(n, std::vector<double>(n, 0.0));
    std::vector<double> b(n, 0.0);
    int r = 0;
    for (int i = 0; i <= N; ++i, ++r) {
      const int d[5] = {-2, -1, 0, 1, 2};
      const double cf[5] = {1, -4, 6, -4, 1};
      for (int k = 0; k < 5; ++k) A[r][i + d[k] + o] += EI / std::pow(h, 4) * cf[k];
      A[r][i + o] += es[i];
      b[r] = es[i] * movement(i * h);
    }
    for (const auto& [i, shear] : {std::pair{0, H}, std::pair{N, 0.0}}) {
      A[r][i - 1 + o] += 1;  // zero moment
      A[r][i + o] += -2;
      A[r][i + 1 + o] += 1;
      ++r;
      const int d[4] = {2, 1, -1, -2};
      const double cf[4] = {1, -2, 2, -1};
      for (int k = 0; k < 4; ++k) A[r][i + d[k] + o] += EI * cf[k] / (2 * h * h * h);
      b[r] = shear;
      ++r;
    }
    // Gaussian elimination with partial pivoting.
    for (int k = 0; k < n; ++k) {
      int p = k;
      for (int i = k + 1; i < n; ++i)
        if (std::fabs(A[i][k]) > std::fabs(A[p][k])) p = i;
      std::swap(A[k], A[p]);
      std::swap(b[k], b[p]);
      for (int i = k + 1; i < n; ++i) {
        const double f = A[i][k] / A[k][k];
        if (f == 0.0) continue;
        for (int j = k; j < n; ++j) A[i][j] -= f * A[k][j];
        b[i] -= f * b[k];
      }
    }
    std::vector<double> x(n);
    for (int i = n - 1; i >= 0; --i) {
      double s = b[i];
      for (int j = i + 1; j < n; ++j) s -= A[i][j] * x[j];
      x[i] = s / A[i][i];
    }
    double change = 0.0;
    for (int i = 0; i <= N; ++i) {
      change = std::max(change, std::fabs(x[i + o] - y[i]));
      y[i] = x[i + o];
    }
    for (int i = 0; i <= N; ++i) {
      const double rel = std::max(std::fabs(y[i] - movement(i * h)), 1.0e-14);
      es[i] = p_of(rel, i * h) / rel;
    }
    if (pass > 0 && change < 1.0e-10) break;
  }
  return y[0];
}

// ---- the runs ----

std::string pile_input(int dim, double angle, double s0, double zs_ft, double H) {
  const double rad = angle * 3.14159265358979323846 / 180.0;
  const double cy = angle == 90.0 ? 0.0 : std::cos(rad), cz = angle == 90.0 ? 1.0 : std::sin(rad);
  const double sign = s0 < 0.0 ? -1.0 : 1.0;
  auto num = [](double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.12g", v);
    return std::string(b);
  };
  std::string t;
  auto line = [&](const std::string& l) { t += l + "\n"; };
  line("ONE FREE-HEAD PIPE PILE IN SOFT CLAY IN MOVING SOIL");
  line("");
  line("CONTROL");
  line(" 1 " + std::to_string(dim) + " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
  line("PILE CAP");
  line(" 10.0 10.0 3.0 0.0 0.0 0");
  line("LOAD CASES");
  line(" 1 0 0 0 0");
  line(" 0 0 0 1 0 100 100");
  line(" 0.00001 0.00001 0.1 0.001");
  line("SOIL MOVEMENT AND A HEAD LOAD");
  line(" 7 0 0 0 0 0 0 0");
  line(" 1 1 1.0 0 0.0 0.0 0 0 0 0 0");
  line(" 0");
  line(" 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
  line(" 1");
  line(" 0.0 " + num(H * cy) + " 0.0 " + num(dim == 3 ? H * cz : 0.0) + " 0.0 0.0 0.0 0.0 0.0");
  line(" 0");
  line(" 0");
  line(" 0");
  line(" 1");
  if (dim == 2 || angle == 0.0) line(" 1 1 1 1 0 1 " + num(sign) + " 0 0.0");
  else if (angle == 90.0) line(" 1 1 1 1 0 0 0.0 1 " + num(sign));
  else line(" 1 1 1 1 0 1 " + num(sign * cy) + " 1 " + num(sign * cz));
  line("LOAD COMBINATIONS");
  line(" 0 0 0 0 0");
  line("DISTRIBUTED LOAD SETS");
  line(" 0");
  line("SOIL MOVEMENT SETS");
  line(" 1");
  line(" 2");
  line(" 0.0 " + num(std::fabs(s0)));
  line(" " + num(zs_ft) + " 0.0");
  line("PILE ARRANGEMENT");
  line(" 1");
  if (dim == 2) {
    line(" 2 1 1 0 0 0 1");
    line(" 0.0 3.0 1.0 1.0 1.0");
    line(" 0.0 0.0 0.0 0.0");
  } else {
    line(" 2 2 1 0 0 0 0 0 1 1");
    line(" 0.0 0.0 1.0 1.0 1.0 1.0 1.0");
    line(" 0.0 0.0 0.0 0.0 90.0 0.0 0.0");
  }
  line("PILE PROPERTIES");
  line(" 1");
  line(" 1 1");
  line(" 100 50.0 1");
  line(" 0.0 50.0 1");
  line("CROSS SECTIONS");
  line(" 1");
  line(" 1 1 1 0");
  line(" PIPE24");
  line(" 24.0 23.0 24.0 24.0 0.0 0.0 0.5 0.5");
  line(" 11.2E6 36.91 2549.4 2549.4 0.0 5.7105E10 9.942E6 3.99E5 29.0E6 0.0 75.40 0 9.942E6 3.99E5 0");
  line(" 0 0 0.0 0 0 0");
  line(" NONE");
  line("SOIL LAYERS");
  line(" 1");
  line(" 1 1");
  line(" 0.0 100.0");
  line(" 2 9");
  line(" 50.0 500.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0");
  line(" 50.0 500.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0");
  line("PILES WITH GENERATED AXIAL CURVES");
  line(" 1");
  line(" 1");
  if (dim == 3) {
    line("PILES WITH GENERATED TORQUE CURVES");
    line(" 1");
    line(" 1");
  }
  line("MOMENT-CURVATURE SETS");
  line(" 0");
  line("SECTION CURVE SETS, FIRST FAMILY");
  line(" 0");
  line("SECTION CURVE SETS, SECOND FAMILY");
  line(" 0");
  return t;
}

struct Case {
  int dim;
  double angle;  // degrees from Y towards Z of the movement and the load
  double s0;     // movement at the ground line (in), signed along that axis
  double zs;     // depth where the movement ends (ft)
  double H;      // head load (lb), signed along that axis
};

TEST(MovingSoil, AFreeHeadPileCompletesWhereItsOwnSolutionSaysInEveryDirection) {
  const Case cases[] = {
      // A movement alone: the pile follows the soil part of the way.
      {2, 0.0, 0.5, 20.0, 0.0},     {3, 0.0, -1.0, 20.0, 0.0},   {3, 30.0, 2.0, 20.0, 0.0},
      // Loads with the movement and against it, both signs.
      {2, 0.0, -0.5, 12.5, -20000.0}, {3, 90.0, 0.5, 12.5, 5000.0}, {3, 30.0, -0.25, 12.5, 5000.0},
      {2, 0.0, 1.0, 10.0, -10000.0},  {3, 0.0, 0.25, 10.0, 30000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dim) + "D at " + std::to_string(c.angle) + " deg, s0 " +
                 std::to_string(c.s0) + " in to " + std::to_string(c.zs) + " ft, H " + std::to_string(c.H));
    test::InputRun run(pile_input(c.dim, c.angle, c.s0, c.zs, c.H));
    ASSERT_EQ(run.status, 0);
    const auto status = read_lines(run_file(run.dir, STATUS_REC));
    EXPECT_LT(find_line(status, "    1 ANALYSIS COMPLETED"), status.size());

    const auto summary = read_lines(run_file(run.dir, SUMMARY_REC));
    const std::size_t at = find_line(summary, "DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN");
    // The first line of numbers under the title: X, Y (and Z) of the cap.
    std::vector<double> u;
    for (std::size_t k = at + 1; k < summary.size() && u.empty(); ++k) u = numbers(summary[k]);
    ASSERT_GE(u.size(), 3u);
    const double rad = c.angle * 3.14159265358979323846 / 180.0;
    const double along = c.dim == 2 ? u[1] : u[1] * std::cos(rad) + u[2] * std::sin(rad);
    const double expected = reference_head(c.s0, c.zs, c.H);
    EXPECT_NEAR(along, expected, 3.0e-3 * std::fabs(expected));
    // Nothing moves across the direction of the movement and the load.
    if (c.dim == 3) {
      EXPECT_NEAR(-u[1] * std::sin(rad) + u[2] * std::cos(rad), 0.0, 1.0e-4 * std::fabs(expected));
    }
  }
}

}  // namespace
}  // namespace korva
