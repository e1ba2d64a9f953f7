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

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "testutil.h"
#include "endtoend/case_reports.h"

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

// A soil of one layer: its type code and the 9 values of its two points.
struct Soil {
  int code;
  const char* values;
};
const Soil SOFT_CLAY{1, "50.0 500.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0"};
const Soil STIFF_CLAY_WATER{2, "60.0 2000.0 0.0 1000.0 0.0 0.005 0.0 0.0 0.0"};
const Soil STIFF_CLAY_DRY{3, "60.0 2000.0 0.0 0.0 0.0 0.005 0.0 0.0 0.0"};
const Soil SAND{4, "60.0 0.0 35.0 60.0 0.0 0.0 0.0 0.0 0.0"};
const Soil WEAK_ROCK{9, "60.0 1000.0 0.0 0.0 50000.0 0.0005 50.0 0.0 0.0"};
const Soil LIQUEFIED_SAND{11, "60.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"};

// One free-head pile, the load and the soil movement along the direction
// `angle` (degrees from Y towards Z; the plane's axis in 2D).
struct Model {
  int dim;
  double angle;
  double s0;     // movement at the ground line (in), signed along that axis
  double zs;     // depth where the movement ends (ft)
  double H;      // head load (lb), signed along that axis
  Soil soil = SOFT_CLAY;
  double pm = 1.0, ym = 1.0;   // p- and y-multipliers of the pile
  bool depth_factors = false;  // p-factor 0.7 and y-factor 1.5 over the whole pile
  bool profile = false;        // the movement as the run's profile, not the case's set
  double arm = 0.0;            // height of the load above the head (ft)
};

std::string pile_input(const Model& m) {
  const int dim = m.dim;
  const double angle = m.angle, s0 = m.s0, zs_ft = m.zs, H = m.H;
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
  line("ONE FREE-HEAD PIPE PILE IN MOVING SOIL");
  line("");
  line("CONTROL");
  line(" 1 " + std::to_string(dim) + " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 " +
       (m.depth_factors ? "1 " : "0 ") + (m.profile ? "1" : "0") + " 0 0");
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
  line(" 0.0 " + num(H * cy) + " 0.0 " + num(dim == 3 ? H * cz : 0.0) + " 0.0 0.0 " + num(-m.arm) +
       " 0.0 0.0");
  line(" 0");
  line(" 0");
  line(" 0");
  if (m.profile || s0 == 0.0) {
    line(" 0");
  } else {
    line(" 1");
    if (dim == 2 || angle == 0.0) line(" 1 1 1 1 0 1 " + num(sign) + " 0 0.0");
    else if (angle == 90.0) line(" 1 1 1 1 0 0 0.0 1 " + num(sign));
    else line(" 1 1 1 1 0 1 " + num(sign * cy) + " 1 " + num(sign * cz));
  }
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
  const std::string factors = m.depth_factors ? "1" : "0";
  if (dim == 2) {
    line(" 2 1 1 0 0 " + factors + " 1");
    line(" 0.0 3.0 " + num(m.pm) + " " + num(m.ym) + " 1.0");
    line(" 0.0 0.0 0.0 0.0");
  } else {
    line(" 2 2 1 0 0 0 " + factors + " 0 1 1");
    line(" 0.0 0.0 " + num(m.pm) + " " + num(m.ym) + " " + num(m.pm) + " " + num(m.ym) + " 1.0");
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
  line(" 1 " + std::to_string(m.soil.code));
  line(" 0.0 100.0");
  line(" 2 9");
  line(std::string(" ") + m.soil.values);
  line(std::string(" ") + m.soil.values);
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
  if (m.depth_factors) {
    line("DEPTH REDUCTION FACTORS");
    line(" 1");
    line(" 1 2");
    line(" 0.0 0.7 1.5");
    line(" 100.0 0.7 1.5");
  }
  if (m.profile) {
    line("SOIL MOVEMENT PROFILE");
    line(" 2");
    line(" 0.0 " + num(s0 * cy) + " " + num(dim == 3 ? s0 * cz : 0.0));
    line(" " + num(zs_ft) + " 0.0 0.0");
  }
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
    test::InputRun run(pile_input({c.dim, c.angle, c.s0, c.zs, c.H}));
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


// ---- statics of the printed soil reactions ----

constexpr int RESULTS_REC = 7;

// One pile of the results report: its head shear of each lateral direction
// (pile axes) and its table of effects along the pile.
struct PrintedPile {
  std::vector<double> head_shear;
  std::vector<std::vector<double>> rows;
};

// Columns of the table along the pile, per lateral direction: moment,
// shear, soil reaction (2D: x, y, M, V, P, ...; 3D: x, y, z, yz, Mz, My,
// Myz, Vy, Vz, Vyz, Py, Pz, Pyz, ...).
struct Columns {
  std::size_t M, V, P;
};
const Columns PLANE{2, 3, 4};
const Columns ALONG_Y{4, 7, 10}, ALONG_Z{5, 8, 11};
const Columns ACROSS{6, 9, 12};  // 3D: the resultants across the pile
constexpr std::size_t RESULTANT_P = 12;

std::vector<PrintedPile> printed_piles(const std::vector<std::string>& out, int dim) {
  std::vector<PrintedPile> piles;
  for (std::size_t k = find_line(out, "THE PILE COORDINATE SYSTEM (LOCAL AXES)"); k < out.size();
       k = find_line(out, "THE PILE COORDINATE SYSTEM (LOCAL AXES)", k + 1)) {
    PrintedPile pile;
    const std::size_t h = find_line(out, dim == 2 ? "LAT,LBS" : "LAT. y,LBS", k);
    std::vector<double> v;
    for (std::size_t l = h + 1; l < out.size() && v.empty(); ++l) v = numbers(out[l]);
    if (dim == 2 && v.size() >= 5) pile.head_shear = {v[4]};
    if (dim == 3 && v.size() >= 3) pile.head_shear = {v[1], v[2]};
    std::size_t r = find_line(out, "**********", find_line(out, "EFFECTS FOR LATERALLY LOADED PILE", k)) + 1;
    for (; r < out.size(); ++r) {
      const std::vector<double> row = numbers(out[r]);
      if (row.size() < (dim == 2 ? 5u : 13u)) break;
      pile.rows.push_back(row);
    }
    piles.push_back(pile);
  }
  return piles;
}

// Trapezoidal integrals over the printed node positions (x in ft) of the
// printed soil reaction p and of p x (x in in): the lateral force and the
// moment about the head that the soil puts on the pile; and what the
// rounding of p to its 5 printed digits may leave in each (three standard
// deviations of a rounding spread evenly over half a unit of the fifth
// digit, at most 5E-5 |p|).
struct Resultants {
  double force = 0.0, moment = 0.0;
  double force_rounding = 0.0, moment_rounding = 0.0;
};

Resultants reaction_resultants(const PrintedPile& pile, std::size_t column) {
  Resultants r;
  const auto& rows = pile.rows;
  double var_f = 0.0, var_m = 0.0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double x = 12.0 * rows[i][0], p = rows[i][column];
    const double before = i > 0 ? x - 12.0 * rows[i - 1][0] : 0.0;
    const double after = i + 1 < rows.size() ? 12.0 * rows[i + 1][0] - x : 0.0;
    const double w = 0.5 * (before + after);
    r.force += w * p;
    r.moment += w * p * x;
    const double u = w * 5.0e-5 * std::fabs(p) / std::sqrt(3.0);
    var_f += u * u;
    var_m += u * u * x * x;
  }
  r.force_rounding = 3.0 * std::sqrt(var_f);
  r.moment_rounding = 3.0 * std::sqrt(var_m);
  return r;
}

// A free pile without axial force or distributed load balances its head on
// the soil alone: the printed reactions sum to the head shear, and, as the
// printed moment is EI y'' (M' = V, V' = -p, both 0 at the tip), their
// first moment about the head is minus the head moment. In 3D the
// resultant column is the root of the sum of the squares of the two.
void expect_balanced_head(const PrintedPile& pile, int dim, double shear_tol, double moment_tol) {
  ASSERT_FALSE(pile.rows.empty());
  ASSERT_EQ(pile.head_shear.size(), std::size_t(dim == 2 ? 1 : 2));
  const std::vector<Columns> directions = dim == 2 ? std::vector<Columns>{PLANE} : std::vector<Columns>{ALONG_Y, ALONG_Z};
  for (std::size_t d = 0; d < directions.size(); ++d) {
    SCOPED_TRACE("direction " + std::to_string(d + 1));
    const Resultants r = reaction_resultants(pile, directions[d].P);
    const double V = pile.head_shear[d], M = pile.rows[0][directions[d].M];
    // Where a direction carries nothing, what rounding leaves of the other.
    const double floor = 1.0e-4 * (std::fabs(pile.head_shear[0]) + std::fabs(pile.head_shear.back()));
    EXPECT_NEAR(r.force, V, shear_tol * std::fabs(V) + floor + r.force_rounding);
    if (moment_tol > 0.0) {
      EXPECT_NEAR(-r.moment, M, moment_tol * std::fabs(M) + 40.0 * floor + r.moment_rounding);
    }
  }
  if (dim == 3) {
    for (const auto& r : pile.rows) {
      const double py = r[ALONG_Y.P], pz = r[ALONG_Z.P];
      // Each printed to 5 significant digits.
      EXPECT_NEAR(r[RESULTANT_P], std::hypot(py, pz), 1.0e-4 * (std::fabs(py) + std::fabs(pz)) + 1.0e-9)
          << "x = " << r[0];
    }
  }
}

TEST(MovingSoil, ThePrintedSoilReactionBalancesTheHeadOfAFreePile) {
  struct Row {
    const char* what;
    Model m;
  };
  // 5 kips along the movement 40 in above the head; the soil moves 0.5 in
  // at the ground line, falling to 0 at 12.5 ft.
  const double s0 = -0.5, zs = 12.5, H = -5000.0, arm = 40.0 / 12.0;
  const Row rows[] = {
      {"soft clay 0.8 / 2", {2, 0.0, s0, zs, H, SOFT_CLAY, 0.8, 2.0, false, false, arm}},
      {"soft clay 0.8 / 2 at 30 deg", {3, 30.0, s0, zs, H, SOFT_CLAY, 0.8, 2.0, false, false, arm}},
      {"soft clay 1 / 0.5", {2, 0.0, s0, zs, H, SOFT_CLAY, 1.0, 0.5, false, false, arm}},
      {"soft clay, depth factors", {2, 0.0, s0, zs, H, SOFT_CLAY, 1.0, 1.0, true, false, arm}},
      {"soft clay, depth factors, along Z", {3, 90.0, s0, zs, H, SOFT_CLAY, 1.0, 1.0, true, false, arm}},
      {"weak rock", {2, 0.0, s0, zs, H, WEAK_ROCK, 1.0, 1.0, false, false, arm}},
      {"weak rock at 30 deg", {3, 30.0, s0, zs, H, WEAK_ROCK, 1.0, 1.0, false, false, arm}},
      {"stiff clay without free water", {2, 0.0, s0, zs, H, STIFF_CLAY_DRY, 1.0, 1.0, false, false, arm}},
      {"stiff clay with free water", {3, 0.0, s0, zs, H, STIFF_CLAY_WATER, 1.0, 1.0, false, false, arm}},
      {"liquefied sand 0.8 / 2", {2, 0.0, s0, zs, H, LIQUEFIED_SAND, 0.8, 2.0, false, false, arm}},
      {"sand 0.8 / 2, profile", {2, 0.0, s0, zs, H, SAND, 0.8, 2.0, false, true, arm}},
      {"sand 0.8 / 2, profile at 30 deg", {3, 30.0, s0, zs, H, SAND, 0.8, 2.0, false, true, arm}},
      // Without soil movement, as it always did.
      {"soft clay 0.8 / 2, soil at rest", {2, 0.0, 0.0, zs, H, SOFT_CLAY, 0.8, 2.0, false, false, arm}},
      {"weak rock 1 / 0.5, soil at rest", {3, 30.0, 0.0, zs, H, WEAK_ROCK, 1.0, 0.5, false, false, arm}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    test::InputRun run(pile_input(row.m));
    ASSERT_EQ(run.status, 0);
    const auto piles = printed_piles(read_lines(run_file(run.dir, RESULTS_REC)), row.m.dim);
    ASSERT_EQ(piles.size(), 1u);
    expect_balanced_head(piles[0], row.m.dim, 1.0e-3, 5.0e-3);
  }
}

// Matlock's static soft clay curve of the pile above (c = 500 psf, unit
// weight 50 pcf, e50 = 0.01, D = 24 in) at depth z (in): 0.5 pu (y /
// y50)^(1/3) up to 8 y50, pu = min((3 + gamma z / c + 0.5 z / D) c D, 9 c D),
// y50 = 2.5 e50 D.
double soft_clay_p(double y, double z) {
  const double D = 24.0, c = 500.0 / 144.0, gamma = 50.0 / 1728.0, y50 = 2.5 * 0.01 * D;
  const double pu = std::min((3.0 + gamma * z / c + 0.5 * z / D) * c * D, 9.0 * c * D);
  return y >= 8.0 * y50 ? pu : 0.5 * pu * std::cbrt(y / y50);
}

// At a few nodes the printed reaction is the curve's p at the printed
// deflection relative to the soil, r = y - s, times the p-multiplier and
// p-factor over the y-multiplier and y-factor, along r.
TEST(MovingSoil, ThePrintedSoilReactionIsTheCurveAtTheDeflectionRelativeToTheSoil) {
  const double s0 = -0.5, zs = 12.5, H = -5000.0, arm = 40.0 / 12.0;
  const Model models[] = {
      {2, 0.0, s0, zs, H, SOFT_CLAY, 0.8, 2.0, false, false, arm},
      {3, 30.0, s0, zs, H, SOFT_CLAY, 0.8, 2.0, false, false, arm},
      {2, 0.0, s0, zs, H, SOFT_CLAY, 1.0, 1.0, true, false, arm},
  };
  for (const Model& m : models) {
    const double factor = m.pm / m.ym * (m.depth_factors ? 0.7 / 1.5 : 1.0);
    SCOPED_TRACE(std::to_string(m.dim) + "D, factor " + std::to_string(factor));
    test::InputRun run(pile_input(m));
    ASSERT_EQ(run.status, 0);
    const auto piles = printed_piles(read_lines(run_file(run.dir, RESULTS_REC)), m.dim);
    ASSERT_EQ(piles.size(), 1u);
    const double rad = m.angle * 3.14159265358979323846 / 180.0;
    for (const double x_ft : {3.0, 8.0, 16.0, 25.0}) {
      const auto& rows = piles[0].rows;
      const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return std::fabs(r[0] - x_ft) < 1e-6; });
      ASSERT_NE(row, rows.end()) << x_ft;
      const double s = x_ft < zs ? s0 * (1.0 - x_ft / zs) : 0.0;
      const double z = 12.0 * x_ft;
      // The deflection is printed to 4 decimals or 5 digits.
      if (m.dim == 2) {
        const double r = (*row)[1] - s;
        const double p = std::copysign(soft_clay_p(std::fabs(r), z) * factor, r);
        EXPECT_NEAR((*row)[PLANE.P], p, 5.0e-3 * std::fabs(p)) << "x = " << x_ft;
      } else {
        const double r1 = (*row)[1] - s * std::cos(rad), r2 = (*row)[2] - s * std::sin(rad);
        const double r = std::hypot(r1, r2);
        const double p = soft_clay_p(r, z) * factor;
        EXPECT_NEAR((*row)[RESULTANT_P], p, 5.0e-3 * p) << "x = " << x_ft;
        EXPECT_NEAR((*row)[ALONG_Y.P], p * r1 / r, 5.0e-3 * p) << "x = " << x_ft;
        EXPECT_NEAR((*row)[ALONG_Z.P], p * r2 / r, 5.0e-3 * p) << "x = " << x_ft;
      }
    }
  }
}

// The head of the first pile of a run's results file against what the
// moving soil puts along it: its shear and moment, the soil reactions
// summed over the pile as magnitudes (the trapezoid rule over the printed
// nodes; `per` turns the depth's unit into the reaction's length unit) and
// the largest moment of its table (columns `c`: 2D those of the plane, 3D
// the resultants across the pile).
struct HeadAgainstSoil {
  double shear = 0.0, moment = 0.0, reactions = 0.0, largest_moment = 0.0;
};

HeadAgainstSoil head_against_soil(const test::InputRun& run, double per, const Columns& c) {
  HeadAgainstSoil h;
  const auto out = read_lines(run_file(run.dir, RESULTS_REC));
  const std::size_t table = find_line(out, "**********", find_line(out, "EFFECTS FOR LATERALLY LOADED PILE"));
  if (table >= out.size()) return h;
  std::vector<std::vector<double>> rows;
  for (std::size_t r = table + 1; r < out.size(); ++r) {
    const std::vector<double> row = numbers(out[r]);
    if (row.size() <= c.P) break;
    rows.push_back(row);
  }
  if (rows.empty()) return h;
  h.shear = rows[0][c.V];
  h.moment = rows[0][c.M];
  for (std::size_t r = 0; r < rows.size(); ++r) {
    h.largest_moment = std::max(h.largest_moment, std::fabs(rows[r][c.M]));
    if (r > 0) {
      const double dx = (rows[r][0] - rows[r - 1][0]) * per;
      h.reactions += 0.5 * (std::fabs(rows[r][c.P]) + std::fabs(rows[r - 1][c.P])) * dx;
    }
  }
  return h;
}

// A fixture run with its record of tolerances and increments `from`
// replaced by `to`: it completes, the head of its first pile balanced
// within `tol` of what the moving soil puts along it (its shear against the
// reactions summed along the pile, its moment against the largest moment).
void expect_head_balanced(const char* fixture, const char* from, const char* to, double tol, double per,
                          const Columns& c = PLANE) {
  SCOPED_TRACE(to);
  test::InputRun run(test::replaced(test::fixture(fixture), from, to));
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(test::case_status(run), "    1 ANALYSIS COMPLETED");
  const HeadAgainstSoil h = head_against_soil(run, per, c);
  ASSERT_GT(h.reactions, 0.0);
  EXPECT_LE(std::fabs(h.shear), tol * h.reactions);
  EXPECT_LE(std::fabs(h.moment), tol * h.largest_moment);
}

// One row in two dimensions under a soil movement profile (0.02 m at the
// ground line, nothing at 6 m) and no load on the cap: its soft clay's
// curves, read at the deflection relative to the soil, rise as its cube
// root from zero, so that the cap's iteration cannot balance it by Newton's
// corrections alone; the case still completes, at a state the cap carries.
// Nothing loads the cap, so the head of the pile carries no shear and no
// moment beside what the moving soil puts along it: its shear within the
// cap tolerance of the soil's reactions summed along the pile as
// magnitudes, its moment within the tolerance of the largest moment of the
// table. At a loose tolerance and one step the last correction of the
// step, which Newton's matrix overstates on those curves, must not carry
// the printed state off the balance that the step's test read.
TEST(MovingSoil, ACaseUnderAProfileCompletesWithItsHeadBalanced) {
  const char* fixture = "one-row-2d-profile-no-cap-load-tolerance-1e-4.inp";
  const char* record = " 0.0001 1e-05 0.1 0.001";  // cap tolerance, pile tolerance, increments
  expect_head_balanced(fixture, record, record, 1.0e-4, 1.0);  // m, kN/m
  expect_head_balanced(fixture, record, " 0.01 1e-05 1.0 0.001", 1.0e-2, 1.0);
}

// tests/data/moving-soil-stiff-clay-2d.inp and -3d.inp (one pile in stiff
// clay, the soil moving 0.25 in at the ground line, no load) at their own
// and other tolerances and increments. Near the ground the pile moves with
// the soil, where its curves rise from zero as a fourth root: the rounding
// of its forces falls only as the fourth root of the pile tolerance, and
// Newton's correction overshoots at any distance below the step its
// matrix is differenced over. Every variant completes with its head
// balanced within the larger of the cap tolerance and 1E-4 of what the soil
// puts along the pile (the plane solver's steps following the cap's last
// movement, and the piles solved finest before the movement's allowance is
// taken).
TEST(MovingSoil, APileMovingWithTheSoilInStiffClayCompletesBalanced) {
  const char* record = " 1e-05 0.00001 0.1 0.001";  // cap tolerance, pile tolerance, increments
  const char* plane = "moving-soil-stiff-clay-2d.inp";
  expect_head_balanced(plane, record, " 0.001 0.00001 0.01 0.001", 1.0e-3, 12.0);  // ft, lb/in
  expect_head_balanced(plane, record, " 1e-07 0.00001 0.1 0.001", 1.0e-4, 12.0);
  expect_head_balanced(plane, record, " 1e-05 0.00001 1.0 0.001", 1.0e-4, 12.0);
  const char* space = "moving-soil-stiff-clay-3d.inp";
  expect_head_balanced(space, record, record, 1.0e-4, 12.0, ACROSS);
  expect_head_balanced(space, record, " 1e-05 0.00001 1.0 0.001", 1.0e-4, 12.0, ACROSS);
}

// Piles under a cap, 30 kips down with the 5 kips, the soil moving along
// the load, with p- and y-multipliers 0.8 and 2 and no group factors
// computed: in 2D two rows standing for two piles each, in 3D two piles.
// Each pile's printed reactions sum to its head shear (its axial force
// adds the moment of the axial force on the deflection, which the
// reactions alone do not balance).
TEST(MovingSoil, EachPileOfAGroupBalancesItsHeadShear) {
  for (const auto& [name, dim] : {std::pair{"moving-soil-group-2d-rows.inp", 2}, std::pair{"moving-soil-group-3d.inp", 3}}) {
    SCOPED_TRACE(name);
    test::InputRun run(test::fixture(name));
    ASSERT_EQ(run.status, 0);
    const auto piles = printed_piles(read_lines(run_file(run.dir, RESULTS_REC)), dim);
    ASSERT_EQ(piles.size(), 2u);
    for (const PrintedPile& pile : piles) expect_balanced_head(pile, dim, 1.0e-3, 0.0);
  }
}

}  // namespace
}  // namespace korva
