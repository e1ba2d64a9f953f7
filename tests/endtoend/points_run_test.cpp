// Whole runs of the one-pile model with stiffness points: the stiffness at
// the cap origin carries the point's displacement to its load, a target
// deflection is reached within its tolerance, and the last pushover step
// stands where a plain run of the factored load does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "testutil.h"

namespace korva {
namespace {

using test::find_line;
using test::numbers;
using test::read_lines;
using test::run_file;

constexpr int RESULTS_REC = 7, SUMMARY_REC = 8, STATUS_REC = 11, REPORT2_REC = 12, POINTS_REC = 25;

// The one-pile model with its load case replaced: mode, point values,
// pushover factors and the load record.
std::string model(int mode, const std::vector<double>& values, const std::vector<double>& factors,
                  const std::string& load) {
  std::string base = test::fixture("minimal-3d.inp");
  std::string t = "LOAD CASES\n 1 0 0 0 0\n 0 0 0 1 0 100 100\n 0.00001 0.00001 0.1 0.001\nPOINTS\n";
  t += " 1 " + std::to_string(mode) + " 0 0 0 0 0 0\n";
  t += " 2 1 1.0 0 0.0 0.0 0 0 0 " + std::string(factors.empty() ? "0" : "1") + " 0\n 0\n";
  for (int k = 0; k < 25; ++k) t += " 1";
  t += "\n 1\n" + load + "\n 0\n " + std::to_string(values.size()) + "\n";
  // Appended piece by piece: g++ 12 sees a false overlap in the chained form
  // once this helper is inlined.
  const auto append_value = [&t](const std::string& v) {
    t += ' ';
    t += v;
    t += '\n';
  };
  for (double v : values) append_value(std::to_string(v));
  append_value(std::to_string(factors.size()));
  for (double f : factors) append_value(std::to_string(f));
  if (!factors.empty()) t += " 0 0 0 0 0 0 0 0\n";
  t += " 0\nLOAD COMBINATIONS\n 0 0 0 0 0\n";
  return base.substr(0, base.find("LOAD CASES\n")) + t + base.substr(base.find("DISTRIBUTED LOAD SETS\n"));
}

const std::string LOAD = " 10000.0 1000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";  // 10 kips down, 1 along Y

TEST(PointsRun, StiffnessAtEachLoadedStateCarriesItsDisplacementToItsLoad) {
  // Loads small enough for the p-y curves' initial slopes: the secant
  // springs of the state are the linear model's, and the condensed beam
  // elements give back the finite-difference pile within 1 % when the pile
  // has 200 increments (the two discretisations part by about 2 % at 100).
  std::string input = model(11, {0.5, 1.0, 1.5}, {}, " 100.0 10.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
  input.replace(input.find(" 100 50.0 1\n"), 12, " 200 50.0 1\n");
  test::InputRun run(input);
  ASSERT_EQ(run.status, 0) << run.end_message().back();
  const auto points = read_lines(run_file(run.dir, POINTS_REC));
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points[0], "     LOAD CASE=    1     NPOINTS=    3");

  // Second report file, internal units: per point its load, displacement
  // and matrix rows (5 blanks, the row, 2 blanks, the terms).
  const auto r2 = read_lines(run_file(run.dir, REPORT2_REC));
  std::size_t at = 0;
  for (int point = 1; point <= 3; ++point) {
    at = find_line(r2, "        1   N:", at);
    ASSERT_LT(at + 13, r2.size()) << "point " << point;
    const auto F = numbers(r2[at + 2]);
    const auto U = numbers(r2[at + 4]);
    ASSERT_EQ(F.size(), 6u);
    ASSERT_EQ(U.size(), 6u);
    const double scale = 0.5 * point;
    EXPECT_NEAR(F[0], scale * 100.0, 1e-6 * 100.0);
    EXPECT_NEAR(F[1], scale * 10.0, 1e-6 * 10.0);
    double K[6][6];
    for (int i = 0; i < 6; ++i) {
      const auto row = numbers(r2[at + 6 + std::size_t(i)]);
      ASSERT_EQ(row.size(), 7u) << r2[at + 6 + std::size_t(i)];
      EXPECT_EQ(row[0], i + 1);
      for (int j = 0; j < 6; ++j) K[i][j] = row[std::size_t(j) + 1];
    }
    // K U = F, each row within 1 % of its largest term.
    for (int i = 0; i < 6; ++i) {
      double Ku = 0.0, largest = std::fabs(F[std::size_t(i)]);
      for (int j = 0; j < 6; ++j) {
        Ku += K[i][j] * U[std::size_t(j)];
        largest = std::max(largest, std::fabs(K[i][j] * U[std::size_t(j)]));
      }
      EXPECT_NEAR(Ku, F[std::size_t(i)], 0.01 * largest) << "point " << point << " row " << i + 1;
    }
    at += 1;
  }
}

// The n x n cap stiffness matrix of loaded-state point `point` from the
// second report file (internal units): 6 x 6, or 3 x 3 in two dimensions.
std::vector<std::vector<double>> point_matrix(const std::vector<std::string>& r2, int point, int n = 6) {
  std::size_t at = 0;
  for (int p = 1; p <= point; ++p) at = find_line(r2, "        1   N:", p == 1 ? 0 : at + 1);
  std::vector<std::vector<double>> K;
  if (at + 6 + std::size_t(n) >= r2.size()) return K;
  for (int i = 0; i < n; ++i) {
    auto row = numbers(r2[at + 6 + std::size_t(i)]);
    if (row.size() != std::size_t(n) + 1) return {};
    K.emplace_back(row.begin() + 1, row.end());
  }
  return K;
}

// The one-pile model in two dimensions: the same pile and soil, one pile in
// its row with its head at Y = a_ft (feet), vertical.
std::string model_2d(int mode, const std::vector<double>& values, const std::string& load, double a_ft,
                     const std::vector<double>& factors = {}) {
  std::string input = model(mode, values, factors, load);
  const auto swap = [&input](const std::string& from, const std::string& to) {
    input.replace(input.find(from), from.size(), to);
  };
  swap("\n 1 3 0 0 ", "\n 1 2 0 0 ");
  swap(" 2 2 1 0 0 0 0 0 1 1\n 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n 0.0 0.0 0.0 0.0 90.0 0.0 0.0\n",
       " 2 1 1 0 0 0 1\n 0.0 1.0 1.0 1.0 1.0\n 0.0 " + std::to_string(a_ft) + " 0.0 0.0\n");
  swap("PILES WITH GENERATED TORQUE CURVES\n 1\n 1\n", "");
  return input;
}

// The head stiffness of one long vertical pile in sand whose subgrade
// modulus grows with depth, k = nh x (nh = 90 lb/in3), loaded so lightly
// that every p-y curve is on its initial slope: the soil is linear.
// Closed form of a long pile (L / T > 5) on k = nh x, T = (EI / nh)^(1/5):
//   y     =  2.435 H T3 / EI + 1.623 M T2 / EI
//   -dy/dx = 1.623 H T2 / EI + 1.750 M T / EI
// Inverting the flexibility (determinant 2.435 x 1.750 - 1.623^2 = 1.6274):
//   K(y, y) = 1.750 / 1.6274 EI / T3 = 1.0753 EI / T3
//   K(r, r) = 2.435 / 1.6274 EI / T  = 1.4963 EI / T
//   |K(y, r)| = 1.623 / 1.6274 EI / T2 = 0.9973 EI / T2
// EI = 29.0E6 lb/in2 x 2549.4 in4 = 7.3933E10 lb-in2 (the fixture's pipe);
// T = 60.66 in; the pile is 600 in long (L / T = 9.9) in 200 increments of
// 3 in (T / 20).
struct LongPileHead {
  double kyy, krr, kyr;
};
LongPileHead long_pile_head() {
  const double EI = 29.0e6 * 2549.4, T = std::pow(EI / 90.0, 0.2);
  return {1.750 / 1.6274 * EI / (T * T * T), 2.435 / 1.6274 * EI / T, 1.623 / 1.6274 * EI / (T * T)};
}

TEST(PointsRun, CapStiffnessOfALongPileInSandIsItsClosedFormCarriedToTheOrigin) {
  // A head at Y = a moves by u + theta x (0, a, 0) for a cap displacement u,
  // theta at the origin: X by -a thetaZ, Z by a thetaX, Y not at all. So with
  // the axial term Kax = K(1,1) and the head's lateral blocks:
  //   K(6,6) = K(r,r) + a^2 Kax,  |K(1,6)| = a Kax,
  //   |K(3,4)| = a K(3,3),        |K(4,5)| = a |K(3,5)|,
  // and K(2,2), K(2,6), K(3,3), K(3,5), K(5,5) the head's own.
  const auto [kyy, krr, kyr] = long_pile_head();
  for (const double a_ft : {0.0, 3.0}) {
    SCOPED_TRACE(a_ft);
    const double a = 12.0 * a_ft;
    std::string input = model(11, {0.5, 1.0}, {}, " 0.0 100.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
    input.replace(input.find(" 100 50.0 1\n"), 12, " 200 50.0 1\n");
    input.replace(input.find(" 0.00001 0.00001 "), 17, " 0.00001 1.0E-10 ");
    const std::string head = "\n 0.0 0.0 0.0 0.0 90.0 0.0 0.0\n";
    input.replace(input.find(head), head.size(), "\n 0.0 " + std::to_string(a_ft) + " 0.0 0.0 90.0 0.0 0.0\n");
    test::InputRun run(input);
    ASSERT_EQ(run.status, 0) << run.end_message().back();
    const auto r2 = read_lines(run_file(run.dir, REPORT2_REC));
    for (int point = 1; point <= 2; ++point) {
      SCOPED_TRACE(point);
      const auto K = point_matrix(r2, point);
      ASSERT_EQ(K.size(), 6u);
      const double kax = K[0][0];
      ASSERT_GT(kax, 0.0);
      const auto near = [](double value, double expected) { EXPECT_NEAR(value, expected, 0.01 * expected); };
      near(K[1][1], kyy);
      near(K[2][2], kyy);
      near(K[4][4], krr);
      near(K[5][5], krr + a * a * kax);
      for (const auto& [i, j] : {std::pair{1, 5}, std::pair{5, 1}, std::pair{2, 4}, std::pair{4, 2}}) {
        near(std::fabs(K[std::size_t(i)][std::size_t(j)]), kyr);
      }
      if (a > 0.0) {
        near(std::fabs(K[0][5]), a * kax);
        near(std::fabs(K[2][3]), a * K[2][2]);
        near(std::fabs(K[3][4]), a * std::fabs(K[2][4]));
      }
    }
  }
}

TEST(PointsRun, PlaneCapStiffnessOfALongPileIsItsClosedFormCarriedToTheOrigin) {
  // The pile, soil and closed form of the test above in two dimensions: the
  // cap degrees of freedom are X, Y and the rotation about Z, so
  //   K(2,2) = K(y,y),  |K(2,3)| = |K(y,r)|,  K(3,3) = K(r,r) + a^2 K(1,1),
  //   |K(1,3)| = a K(1,1).
  const auto [kyy, krr, kyr] = long_pile_head();
  for (const double a_ft : {0.0, 3.0}) {
    SCOPED_TRACE(a_ft);
    const double a = 12.0 * a_ft;
    std::string input = model_2d(11, {0.5, 1.0}, " 0.0 100.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0", a_ft);
    input.replace(input.find(" 100 50.0 1\n"), 12, " 200 50.0 1\n");
    input.replace(input.find(" 0.00001 0.00001 "), 17, " 0.00001 1.0E-10 ");
    test::InputRun run(input);
    ASSERT_EQ(run.status, 0) << run.end_message().back();
    const auto r2 = read_lines(run_file(run.dir, REPORT2_REC));
    for (int point = 1; point <= 2; ++point) {
      SCOPED_TRACE(point);
      const auto K = point_matrix(r2, point, 3);
      ASSERT_EQ(K.size(), 3u);
      const double kax = K[0][0];
      ASSERT_GT(kax, 0.0);
      const auto near = [](double value, double expected) { EXPECT_NEAR(value, expected, 0.01 * expected); };
      near(K[1][1], kyy);
      near(K[2][2], krr + a * a * kax);
      near(std::fabs(K[1][2]), kyr);
      near(std::fabs(K[2][1]), kyr);
      if (a > 0.0) near(std::fabs(K[0][2]), a * kax);
    }
  }
}

// Per pushover step of the output summary file: the largest bending moment
// along the piles (the y-z column of the extremes' "Max." row) and whether
// the step has a table of plastic hinges.
struct StepMoments {
  std::vector<double> moment;
  std::vector<bool> hinges;
};
StepMoments step_moments(const std::vector<std::string>& sum) {
  StepMoments out;
  for (const std::string& l : sum) {
    if (l.find("       N:") == 0 && l.find("FACTOR :") != std::string::npos) {
      out.moment.push_back(0.0);
      out.hinges.push_back(false);
    } else if (!out.moment.empty() && l.find("          Max.") == 0) {
      const auto v = numbers(l, 15);
      if (v.size() >= 6) out.moment.back() = v[5];
    } else if (!out.moment.empty() && l.find("* FORMATION OF PLASTIC HINGES IN PILES *") != std::string::npos) {
      out.hinges.back() = true;
    }
  }
  return out;
}

TEST(PointsRun, APushoverStepMarksAHingeOnceTheMomentReachesTheCapacity) {
  // The elastic pile's largest moments at factors 0.5, 1 and 2 (run A) give
  // a capacity between the second and the third. The same pile with that
  // capacity as an elastic-perfectly-plastic section (run B) responds as in
  // run A below it: no hinge at the first two steps, a hinge at the third.
  // Both runs ask for rigidities that follow the sections (control item 9).
  const std::string load = " 0.0 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
  auto steel = [](std::string input, double Mp) {
    const std::string elastic =
        " 11.2E6 36.91 2549.4 2549.4 0.0 5.7105E10 9.942E6 3.99E5 29.0E6 0.0 75.40 0 9.942E6 3.99E5 0\n";
    std::string t = " 11.2E6 36.91 2549.4 2549.4 0.0 5.7105E10 ";
    t += Mp > 0.0 ? std::to_string(Mp) + " 0.0 29.0E6 0.0 75.40 1 " + std::to_string(Mp) + " 0.0 0\n"
                  : std::string("0.0 0.0 29.0E6 0.0 75.40 0 0.0 0.0 0\n");
    input.replace(input.find(elastic), elastic.size(), t);
    const std::string control = "\n 1 3 0 0 0 0 0 1 0 ";
    input.replace(input.find(control), control.size(), "\n 1 3 0 0 0 0 0 1 1 ");
    return input;
  };
  test::InputRun a(steel(model(0, {}, {0.5, 1.0, 2.0}, load), 0.0));
  ASSERT_EQ(a.status, 0) << a.end_message().back();
  const StepMoments A = step_moments(read_lines(run_file(a.dir, SUMMARY_REC)));
  ASSERT_EQ(A.moment.size(), 3u);
  ASSERT_GT(A.moment[2], A.moment[1]);
  EXPECT_EQ(A.hinges, (std::vector<bool>{false, false, false}));
  const double Mp = 0.5 * (A.moment[1] + A.moment[2]);

  test::InputRun b(steel(model(0, {}, {0.5, 1.0, 2.0}, load), Mp));
  ASSERT_EQ(b.status, 0) << b.end_message().back();
  const StepMoments B = step_moments(read_lines(run_file(b.dir, SUMMARY_REC)));
  ASSERT_EQ(B.moment.size(), 3u);
  EXPECT_EQ(B.hinges, (std::vector<bool>{false, false, true})) << Mp << " " << A.moment[2] << " " << B.moment[2];
  EXPECT_NEAR(B.moment[1], A.moment[1], 1e-6 * A.moment[1]);
}

TEST(PointsRun, TargetDeflectionIsReachedWithinItsTolerance) {
  // One level of 1.0, then the target block: basis 1, DOF 2 (along Y) with
  // 0.02 in at the full load, 5 per cent, at most 8 trials, no axial terms,
  // every load scaled.
  const std::vector<double> values = {1.0, 1.0, 2.0, 0.0, 0.02, 0.0, 0.0, 0.0, 0.0, 5.0, 8.0, 0.0, 0.0};
  test::InputRun run(model(11, values, {}, LOAD));
  ASSERT_EQ(run.status, 0) << run.end_message().back();
  const auto res = read_lines(run_file(run.dir, RESULTS_REC));
  const std::size_t k = find_line(res, "       DISPLACEMENT Y,  TARGET =");
  ASSERT_LT(k, res.size());
  // "  TARGET =" value " IN , COMPUTED =" value " IN"
  const std::string& line = res[k];
  const double target = std::stod(line.substr(32, 13));
  const double computed = std::stod(line.substr(line.find("COMPUTED =") + 10, 13));
  EXPECT_DOUBLE_EQ(target, 0.02);
  EXPECT_NEAR(computed, target, 0.05 * target) << line;
}

TEST(PointsRun, LastPushoverStepStandsWhereThePlainRunOfItsLoadDoes) {
  test::InputRun push(model(0, {}, {0.5, 1.5}, LOAD));
  ASSERT_EQ(push.status, 0);
  test::InputRun plain(model(0, {}, {}, " 15000.0 1500.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"));
  ASSERT_EQ(plain.status, 0);
  const auto a = read_lines(run_file(push.dir, REPORT2_REC));
  const auto b = read_lines(run_file(plain.dir, REPORT2_REC));
  const std::size_t step = find_line(a, "        1   N:    2");
  const std::size_t ua = find_line(a, "* DISPLACEMENT OF PILE CAP AT ORIGIN *", step);
  const std::size_t ub = find_line(b, "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  ASSERT_LT(ua + 1, a.size());
  ASSERT_LT(ub + 1, b.size());
  const auto Ua = numbers(a[ua + 1]), Ub = numbers(b[ub + 1]);
  ASSERT_EQ(Ua.size(), 6u);
  ASSERT_EQ(Ub.size(), 6u);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(Ua[std::size_t(i)], Ub[std::size_t(i)], 1e-3 * std::fabs(Ub[std::size_t(i)]));
}

// The equivalent load and the cap displacement at the origin that the
// second report file gives after line `from` (internal units).
struct CapState {
  std::vector<double> load, disp;
};
CapState cap_state(const std::vector<std::string>& r2, std::size_t from) {
  CapState s;
  const std::size_t f = find_line(r2, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", from);
  const std::size_t u = find_line(r2, "* DISPLACEMENT OF PILE CAP AT ORIGIN *", from);
  if (f + 1 < r2.size()) s.load = numbers(r2[f + 1]);
  if (u + 1 < r2.size()) s.disp = numbers(r2[u + 1]);
  return s;
}

TEST(PointsRun, APushoverStepThatStopsShortReportsTheLoadOfTheStateItReached) {
  // Fifty times 10 kips down and 10 kips along Y is beyond what the pile's
  // lateral resistance carries: the step's load stepping stops short. The
  // step reports the share of its load at which it stopped (on the status
  // file as a case does, and under the step's cap table) and the load that
  // belongs to the displacement shown: a plain run of that load stands
  // where the step does.
  const std::string load = " 10000.0 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
  for (const bool plane : {false, true}) {
    SCOPED_TRACE(plane ? "two dimensions" : "three dimensions");
    const auto input = [plane](const std::vector<double>& factors, const std::string& l) {
      return plane ? model_2d(0, {}, l, 0.0, factors) : model(0, {}, factors, l);
    };
    test::InputRun push(input({50.0}, load));
    ASSERT_EQ(push.status, 0) << push.end_message().back();
    const auto status = read_lines(run_file(push.dir, STATUS_REC));
    const std::size_t step = find_line(status, "INCREMENTAL/PUSHOVER ANALYSIS, POINT :    1/   1");
    ASSERT_LT(step + 1, status.size());
    const std::string& line = status[step + 1];
    ASSERT_EQ(line.rfind("    2 SOLUTION AT ", 0), 0u) << line;
    const double percent = std::stod(line.substr(18, 8));
    EXPECT_EQ(line.substr(26), " % OF THE TOTAL LOAD");
    ASSERT_GT(percent, 0.0);
    ASSERT_LT(percent, 100.0);
    const std::string said = "    ** SOLUTION AT " + line.substr(18, 8) + " % OF THE STEP'S LOAD";
    for (const int rec : {RESULTS_REC, SUMMARY_REC}) {
      const auto lines = read_lines(run_file(push.dir, rec));
      EXPECT_EQ(std::count(lines.begin(), lines.end(), said), 1) << "Names.dat record " << rec;
    }

    const auto r2 = read_lines(run_file(push.dir, REPORT2_REC));
    const CapState reached = cap_state(r2, find_line(r2, "        1   N:    1"));
    const std::size_t n = plane ? 3 : 6;
    ASSERT_EQ(reached.load.size(), n);
    ASSERT_EQ(reached.disp.size(), n);
    // The load is the step's load at the percentage stated (2 decimals).
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(reached.load[std::size_t(i)], 50.0 * 10000.0 * percent / 100.0, 0.005e-2 * 50.0 * 10000.0);
    }
    std::ostringstream plain_load;
    plain_load.precision(12);
    plain_load << " " << reached.load[0] << " " << reached.load[1] << " 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
    test::InputRun plain(input({}, plain_load.str()));
    ASSERT_EQ(plain.status, 0) << plain.end_message().back();
    const CapState alone = cap_state(read_lines(run_file(plain.dir, REPORT2_REC)), 0);
    ASSERT_EQ(alone.disp.size(), n);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(reached.disp[i], alone.disp[i], 1e-4 * std::fabs(alone.disp[1])) << "component " << i + 1;
    }
  }
}

TEST(PointsRun, ATargetDeflectionIsReachedInEitherDirection) {
  // A target of 0.05 in along +Y within 0.01 per cent, which takes more
  // trials than two, and its mirror: the load and the target along -Y. The
  // trials bracket the target by its own direction, so both reach it
  // within the tolerance before the 8 trials allowed.
  for (const double sign : {1.0, -1.0}) {
    SCOPED_TRACE(sign);
    const double target = sign * 0.05;
    const std::vector<double> values = {1.0, 1.0, 2.0, 0.0, target, 0.0, 0.0, 0.0, 0.0, 0.01, 8.0, 0.0, 0.0};
    const std::string load = " 10000.0 " + std::to_string(sign * 1000.0) + " 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
    test::InputRun run(model(11, values, {}, load));
    ASSERT_EQ(run.status, 0) << run.end_message().back();
    const auto res = read_lines(run_file(run.dir, RESULTS_REC));
    const std::size_t k = find_line(res, "       DISPLACEMENT Y,  TARGET =");
    ASSERT_LT(k, res.size());
    const std::string& line = res[k];
    EXPECT_DOUBLE_EQ(std::stod(line.substr(32, 13)), target);
    const double computed = std::stod(line.substr(line.find("COMPUTED =") + 10, 13));
    EXPECT_NEAR(computed, target, 2.0e-4 * std::fabs(target)) << line;
    EXPECT_EQ(std::count_if(run.runtime.begin(), run.runtime.end(),
                            [](const std::string& l) { return l.find("MAX. ITER. REACHED") != std::string::npos; }),
              0);
  }
}

// The one-pile model of `input` with a soil movement along Y of 1 in at the
// head, falling linearly to none at the 50 ft tip, placed on its pile by
// its load case.
std::string with_soil_movement(std::string input) {
  const auto swap = [&input](const std::string& from, const std::string& to) {
    ASSERT_NE(input.find(from), std::string::npos) << from;
    input.replace(input.find(from), from.size(), to);
  };
  swap("SOIL MOVEMENT SETS\n 0\n", "SOIL MOVEMENT SETS\n 1\n 2\n 0.0 1.0\n 50.0 0.0\n");
  swap(" 0\nLOAD COMBINATIONS", " 1\n 1 0 1 1 1 1 1.0 0 0.0\nLOAD COMBINATIONS");
  return input;
}

// A target of 0 with the whole load scaled (value 12 = 0) is met at once by
// the first trial, the unloaded cap at the factor 0; with only the targeted
// component scaled (value 12 = 1) the other loads move the cap, and no
// deflection but exactly 0 lies within a per cent of 0. Either way the run
// says so for the point before its search, on the runtime file and on
// standard error, with the value of the block it read: in two dimensions
// the rotation's target is value 8 (the rotation about Z) whether value 2
// is 3 or 6, so a target entered in value 5 (along Z) is not read. A target
// that is read and not 0 draws no warning. In a case with a soil movement,
// which no trial factor scales, the trial at 0 is not the unloaded cap: the
// warning says what it carries, and the movement moves the cap there.
TEST(PointsRun, AZeroTargetWithTheWholeLoadScaledIsWarnedOf) {
  const std::string rotation_8 =
      "VALUE 8 OF THE TARGET BLOCK (POINT VALUE 9 OF THE CASE), THE TARGET ROTATION ABOUT Z, IS 0 "
      "(IN TWO DIMENSIONS THE ROTATION'S TARGET IS VALUE 8, WHETHER VALUE 2 IS 3 OR 6)";
  struct Case {
    bool plane;
    std::vector<double> block;  // the target block after the one level of 1.0
    std::string said;           // "": no warning
    bool movement = false;      // the case has a soil movement
  } const cases[] = {
      {true, {1, 3, 0, 0, 0.001, 0, 0, 0, 2, 8, 0, 0}, "AT THE FACTOR 0: " + rotation_8},
      {true, {1, 3, 0, 0, 0, 0, 0, 0.0001, 2, 8, 0, 0}, ""},
      {true, {1, 6, 0, 0, 0.001, 0, 0, 0, 2, 8, 0, 1},
       rotation_8 + "; ENTER A SMALL TARGET OF THE SIGN WANTED INSTEAD, ONE THAT COUNTS AS NO DEFLECTION"},
      {true, {1, 6, 0, 0, 0, 0, 0, 0.0001, 2, 8, 0, 1}, ""},
      {false, {1, 2, 0, 0, 0, 0, 0, 0, 2, 8, 0, 0},
       "AT THE FACTOR 0: VALUE 4 OF THE TARGET BLOCK (POINT VALUE 5 OF THE CASE), THE TARGET DEFLECTION ALONG Y, IS 0"},
      {false, {1, 2, 0, 0, 0, 0, 0, 0, 2, 8, 0, 0},
       "AND MEETS THE TARGET ONLY WHERE THEY LEAVE THE CAP WHERE IT STOOD: VALUE 4 OF THE TARGET BLOCK (POINT VALUE 5 "
       "OF THE CASE), THE TARGET DEFLECTION ALONG Y, IS 0",
       true},
  };
  const std::string whole = "LOAD CASE 1, STIFFNESS ESTIMATION POINT 1: ITS TARGET IS 0 AND THE WHOLE LOAD IS SCALED "
                            "(VALUE 12 IS 0), SO THE UNLOADED CAP MEETS IT";
  const std::string moved = "LOAD CASE 1, STIFFNESS ESTIMATION POINT 1: ITS TARGET IS 0 AND THE WHOLE LOAD IS SCALED "
                            "(VALUE 12 IS 0), BUT THE TRIAL AT THE FACTOR 0 IS NOT THE UNLOADED CAP: IT CARRIES THE "
                            "CASE'S SOIL MOVEMENT, WHICH NO TRIAL FACTOR SCALES,";
  const std::string single = "LOAD CASE 1, STIFFNESS ESTIMATION POINT 1: ITS TARGET IS 0 AND ONLY THE TARGETED LOAD IS "
                             "SCALED (VALUE 12 IS 1): THE TRIAL AT THE FACTOR 0 CARRIES THE POINT'S OTHER LOADS, AND NO "
                             "DEFLECTION BUT EXACTLY 0 LIES WITHIN A PER CENT OF 0, SO THE SEARCH CANNOT MEET IT";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said.empty() ? "no warning" : c.said);
    const bool scaled_alone = c.block.back() == 1.0;
    const std::string& first = scaled_alone ? single : c.movement ? moved : whole;
    std::vector<double> values = {1.0};
    values.insert(values.end(), c.block.begin(), c.block.end());
    std::string input = c.plane ? model_2d(11, values, LOAD, 0.0) : model(11, values, {}, LOAD);
    if (c.movement) input = with_soil_movement(input);
    testing::internal::CaptureStderr();
    const test::InputRun run(input);
    const std::string console = testing::internal::GetCapturedStderr();
    ASSERT_EQ(run.status, 0) << run.end_message().back();
    const std::size_t at = find_line(run.runtime, "** WARNING **  " + first);
    if (c.said.empty()) {
      EXPECT_EQ(at, run.runtime.size());
      EXPECT_EQ(console.find("ITS TARGET IS 0"), std::string::npos) << console;
      continue;
    }
    ASSERT_LT(at + 1, run.runtime.size());
    EXPECT_EQ(run.runtime[at + 1], "                    " + c.said);
    EXPECT_NE(console.find("** WARNING **  " + first + "\n  " + c.said + "\n"), std::string::npos) << console;
    // Before the search: ahead of the point's first trial.
    EXPECT_LT(at, find_line(run.runtime, "STIFFNESS ESTIMATION, ITER :"));
    if (scaled_alone) continue;
    const auto stat = read_lines(run_file(run.dir, STATUS_REC));
    const std::size_t trial = find_line(stat, "STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000");
    ASSERT_LT(trial + 2, stat.size());
    if (c.movement) {
      // The movement moves the cap at the factor 0: the trial misses the
      // target, and the search goes on.
      EXPECT_EQ(stat[trial + 1], "    10 ANALYSIS COMPLETED");
      EXPECT_NE(stat[trial + 2].find("ITER"), std::string::npos) << stat[trial + 2];
      continue;
    }
    // The unloaded cap meets it: the first trial, at the factor 0, ends the point.
    EXPECT_EQ(stat[trial + 1], "    1 ANALYSIS COMPLETED");
    EXPECT_EQ(stat[trial + 2].find("ITER"), std::string::npos) << stat[trial + 2];
  }
}

// A target far below what the load gives: each trial's line on the runtime
// file prints its error in per cent as F11.4, which holds at most
// 999999.9999. With a target of 1E-9 in (above the pile tolerance of 1E-10
// in, so that a share of it is the error), a trial that moves the cap by
// 0.0001 in or more (as its line shows) errs by some 1E7 per cent: the field
// prints asterisks, on the log of the run, and the run stays sound.
TEST(PointsRun, ATrialErrorTooWideForTheRuntimeFileLeavesTheRunSound) {
  const std::vector<double> values = {1.0, 1.0, 2.0, 0.0, 0.5, 0.0, 0.0, 0.0, 0.0, 0.01, 2.0, 0.0, 0.0};
  std::string input = model(11, values, {}, LOAD);
  const std::string target = "\n " + std::to_string(0.5) + "\n";
  ASSERT_NE(input.find(target), std::string::npos);
  input.replace(input.find(target), target.size(), "\n 1E-9\n");
  input.replace(input.find(" 0.00001 0.00001 "), 17, " 0.00001 1.0E-10 ");
  test::InputRun run(input);
  EXPECT_EQ(run.status, 0) << run.end_message().back();
  int wide = 0;
  for (const std::string& line : run.runtime) {
    const std::size_t at = line.find(" COMPUTED DEF.: ");
    if (at == std::string::npos) continue;
    const double computed = std::stod(line.substr(at + 16, 11));
    if (computed < 1.0e-4) continue;
    ++wide;
    EXPECT_EQ(line.substr(line.find(" ERROR(%): ") + 11), std::string(11, '*')) << line;
  }
  EXPECT_GE(wide, 1);
  const auto res = read_lines(run_file(run.dir, RESULTS_REC));
  const std::size_t k = find_line(res, "       DISPLACEMENT Y,  TARGET =");
  ASSERT_LT(k, res.size());
  EXPECT_DOUBLE_EQ(std::stod(res[k].substr(32, 13)), 1.0e-9);
}

// The target line of the output results file: the target, the computed
// value and whether it ends with "NOT MET".
struct TargetLine {
  double target = 0.0, computed = 0.0;
  bool not_met = false;
  bool found = false;
};
TargetLine target_line(const std::vector<std::string>& res, const std::string& name) {
  TargetLine t;
  const std::size_t k = find_line(res, "       " + name + ",  TARGET =");
  if (k >= res.size()) return t;
  const std::string& line = res[k];
  t.found = true;
  t.target = std::stod(line.substr(32, 13));
  t.computed = std::stod(line.substr(line.find("COMPUTED =") + 10, 13));
  t.not_met = line.find(" , NOT MET") != std::string::npos;
  return t;
}

// The point values of one level of 1.0 with a target block: basis 1, the
// DOF d, its target at the full load, the tolerance in per cent, the trial
// limit, no axial-force terms, and `single` 1 to scale the controlled load
// component alone.
std::vector<double> target_values(int d, double target, double tolerance, int trials, int single) {
  std::vector<double> v = {1.0, 1.0, double(d), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, tolerance, double(trials), 0.0,
                           double(single)};
  v[std::size_t(2 + d)] = target;
  return v;
}

// A target of 0, or one below the pile tolerance (1E-5 in here), is too
// small for a share of it to mean anything: every trial's line gives the
// deflection reached, the target and their difference, and a search that
// leaves it unmet ends "10 TARGET NOT MET" with the deflection reached and
// its difference, never an error of Infinity or NaN per cent. A target
// far beyond what the group carries (-1E30 in) keeps the error in per cent.
// Searched with only the targeted load scaled, so that no trial meets a
// target of 0 at once.
TEST(PointsRun, ATargetTooSmallForAShareOfItGivesTheDeflectionAndItsDifference) {
  struct Case {
    double target;
    bool absolute;  // the miss is a difference, not a share
    bool unmet;     // the search surely ends with its target unmet
  } const cases[] = {{0.0, true, true}, {1.0e-12, true, false}, {-1.0e-30, true, false}, {-1.0e30, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    std::string input = model(11, target_values(2, 0.5, 1.0, 3, 1), {}, LOAD);
    const std::string target = "\n " + std::to_string(0.5) + "\n";
    ASSERT_NE(input.find(target), std::string::npos);
    std::ostringstream entered;
    entered << "\n " << c.target << "\n";
    input.replace(input.find(target), target.size(), entered.str());
    testing::internal::CaptureStderr();
    const test::InputRun run(input);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.status, 0) << run.end_message().back();
    for (const auto& entry : std::filesystem::directory_iterator(run.dir.path())) {
      const std::string text = test::read_file(entry.path().string());
      for (const char* word : {"Infinity", "INFINITY", "NaN", "-nan"})
        EXPECT_EQ(text.find(word), std::string::npos) << entry.path() << ": " << word;
    }
    int trials = 0;
    for (const std::string& line : run.runtime) {
      const std::size_t at = line.find(" COMPUTED DEF.: ");
      if (at == std::string::npos) continue;
      ++trials;
      EXPECT_EQ(line.find(" DIFFERENCE: ") != std::string::npos, c.absolute) << line;
      EXPECT_EQ(line.find(" ERROR(%): ") != std::string::npos, !c.absolute) << line;
      if (!c.absolute) continue;
      // The difference is the deflection reached less the target.
      const double computed = std::stod(line.substr(at + 16, 11));
      const double difference = std::stod(line.substr(line.find(" DIFFERENCE: ") + 13));
      EXPECT_NEAR(difference, computed - c.target, 1.0e-4 * std::fabs(computed) + 1.0e-15) << line;
    }
    EXPECT_GE(trials, 2);
    const auto stat = read_lines(run_file(run.dir, STATUS_REC));
    const std::size_t k = find_line(stat, "    10 TARGET NOT MET");
    if (!c.unmet && k == stat.size()) continue;
    ASSERT_LT(k, stat.size());
    EXPECT_EQ(stat[k].rfind(c.absolute ? "    10 TARGET NOT MET, DEFLECTION REACHED "
                                       : "    10 TARGET NOT MET, ERROR ", 0), 0u)
        << stat[k];
  }
}

TEST(PointsRun, ATargetThatNeedsANegativeFactorIsReached) {
  // Each target lies against the sense in which the load moves the cap, so
  // only a negative factor reaches it: a lateral load of 10 kips along +Y
  // scaled as a whole for -0.05 in along Y; the same with 10 kips down held
  // and the lateral load alone scaled; in two dimensions a moment about Z of
  // 2000 kip-in for a rotation of -2E-4 rad (a single load component moves
  // the cap along itself: its work is positive). The trial at factor 1
  // bends the p-y curves well beyond the target, so the secant through it
  // falls short of the target and the next trials must bracket it by signed
  // factor; each target is met within 1 per cent, its applied load pointing
  // against the load of the case.
  struct Kind {
    const char* what;
    bool plane;
    int d;
    double target;
    int single;
    std::string load;
    std::string name;
    int loaded;  // the load component that the factor turns, in the LOAD row
  };
  const Kind kinds[] = {
      {"whole load", false, 2, -0.05, 0, " 0.0 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0", "DISPLACEMENT Y", 1},
      {"controlled component alone", false, 2, -0.05, 1, " 10000.0 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0",
       "DISPLACEMENT Y", 1},
      {"rotation in two dimensions", true, 6, -2.0e-4, 0, " 0.0 0.0 2000000.0 0.0 0.0 0.0 0.0 0.0 0.0",
       "ROTATION Z", 2},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    const auto values = target_values(k.d, k.target, 1.0, 10, k.single);
    test::InputRun run(k.plane ? model_2d(11, values, k.load, 0.0) : model(11, values, {}, k.load));
    ASSERT_EQ(run.status, 0) << run.end_message().back();
    const auto res = read_lines(run_file(run.dir, RESULTS_REC));
    const TargetLine t = target_line(res, k.name);
    ASSERT_TRUE(t.found);
    EXPECT_DOUBLE_EQ(t.target, k.target);
    EXPECT_NEAR(t.computed, k.target, 0.01 * std::fabs(k.target));
    EXPECT_FALSE(t.not_met);
    const std::size_t row = find_line(res, "   LOAD", find_line(res, k.name + ",  TARGET ="));
    ASSERT_LT(row, res.size());
    const auto load = numbers(res[row].substr(7));
    ASSERT_GT(load.size(), std::size_t(k.loaded));
    EXPECT_LT(load[std::size_t(k.loaded)], 0.0) << res[row];
    // The point's last status line: its stiffness completed.
    const auto status = read_lines(run_file(run.dir, STATUS_REC));
    const std::size_t total = find_line(status, "      ANALYSIS DUE TO TOTAL LOAD");
    ASSERT_LT(total, status.size());
    EXPECT_EQ(status[total - 1], "    1 ANALYSIS COMPLETED");
  }
}

TEST(PointsRun, ATargetLeftUnmetAtTheTrialLimitSaysSoAndByHowMuch) {
  // Two trials only: the first at factor 0, the second at 1.0, which moves
  // the cap +Y while the target is -0.2 in. The point ends unmet: its
  // status line gives the error |computed - target| / |target| in per cent
  // (from the values of the target line), and the target line says NOT MET.
  const auto values = target_values(2, -0.2, 1.0, 2, 0);
  test::InputRun run(model(11, values, {}, " 0.0 1000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"));
  ASSERT_EQ(run.status, 0) << run.end_message().back();
  for (const int rec : {RESULTS_REC, SUMMARY_REC}) {
    const TargetLine t = target_line(read_lines(run_file(run.dir, rec)), "DISPLACEMENT Y");
    ASSERT_TRUE(t.found) << rec;
    EXPECT_TRUE(t.not_met) << rec;
  }
  const TargetLine t = target_line(read_lines(run_file(run.dir, RESULTS_REC)), "DISPLACEMENT Y");
  ASSERT_GT(t.computed, 0.0);
  const double error = 100.0 * std::fabs(t.computed - t.target) / std::fabs(t.target);
  const auto status = read_lines(run_file(run.dir, STATUS_REC));
  const std::size_t total = find_line(status, "      ANALYSIS DUE TO TOTAL LOAD");
  ASSERT_LT(total, status.size());
  const std::string& line = status[total - 1];
  ASSERT_EQ(line.rfind("    10 TARGET NOT MET, ERROR ", 0), 0u) << line;
  EXPECT_EQ(line.substr(39), " % OF THE TARGET");
  // The computed value has 5 significant digits on the results file.
  EXPECT_NEAR(std::stod(line.substr(29, 10)), error, 1e-4 * error + 0.005) << line;
  EXPECT_EQ(std::count(status.begin(), status.end(), "    1 ANALYSIS COMPLETED"), 1);  // the total load
}

// A point that fails on the pile warnings of its last iteration is
// reported as a case is (TABLE L and the pile tables on the summary file):
// that state stands under the point's own heading, after the matrix of the
// point before it and before the failed point's note.
TEST(PointsRun, AFailedPointsStateStandsUnderItsOwnHeadingOnTheSummary) {
  test::InputRun run(test::fixture("failed-points.inp"));
  ASSERT_EQ(run.status, 0) << run.end_message().back();
  const auto sum = read_lines(run_file(run.dir, SUMMARY_REC));
  // Case 1: point 1 (half the load) sound, point 2 (the full load) failed.
  const std::size_t matrix = find_line(sum, "          * EQV. STIFFNESS MATRIX AT ORIGIN *");
  const std::size_t heading = find_line(sum, "       N:    2  FACTOR :    1.0000", matrix);
  const std::size_t state = find_line(sum, "     * TABLE L *   COMPUTATION ON PILE CAP", matrix);
  const std::size_t note = find_line(sum, "    ** POINT    2 FAILED: PILE WARNINGS IN ITS LAST ITERATION, NO STIFFNESS", matrix);
  ASSERT_LT(note, sum.size());
  EXPECT_LT(heading, state);
  EXPECT_LT(state, note);
}

// The trials of one stiffness point of a target search, as the status file
// gives them: each trial's factor and the coded line that follows it, and
// the point's verdict, its last coded line.
struct Trial {
  double factor = 0.0;
  std::string outcome;
};
struct PointTrials {
  std::vector<Trial> trials;
  std::string verdict;
};
std::vector<PointTrials> point_trials(const std::vector<std::string>& stat, int case_number) {
  std::vector<PointTrials> points;
  const std::string number = std::to_string(case_number);
  std::string heading = "LOAD CASE :";
  heading.append(6 - number.size(), ' ');
  heading += number;
  std::size_t k = find_line(stat, heading);
  for (++k; k < stat.size() && stat[k].rfind("LOAD C", 0) != 0; ++k) {
    const std::string& line = stat[k];
    if (line.find("ANALYSIS DUE TO TOTAL LOAD") != std::string::npos) break;
    if (line.find("STIFFNESS ESTIMATION, POINT :") != std::string::npos) {
      points.emplace_back();
    } else if (line.find("STIFFNESS ESTIMATION, ITER :") != std::string::npos &&
               line.find("APPLIED") == std::string::npos && !points.empty()) {
      points.back().trials.push_back({std::stod(line.substr(line.find("FACTOR :") + 8)), ""});
    } else if (line.size() > 5 && line.rfind("    ", 0) == 0 && std::isdigit(static_cast<unsigned char>(line[4])) != 0 &&
               !points.empty()) {
      PointTrials& p = points.back();
      if (!p.trials.empty() && p.trials.back().outcome.empty()) p.trials.back().outcome = line;
      p.verdict = line;
    }
  }
  return points;
}

// The factor of a verdict's trial that stopped short ("AT nn.nn % OF THE
// LOAD OF TRIAL FACTOR f"); 0 where it names none.
double verdict_factor(const std::string& verdict) {
  const std::string key = "OF THE LOAD OF TRIAL FACTOR ";
  const std::size_t at = verdict.find(key);
  return at == std::string::npos ? 0.0 : std::stod(verdict.substr(at + key.size()));
}

// Six 508 mm piles on an axial curve of 2000 kN at 10 mm and 3000 kN at
// 20 mm, kept at 3000 kN beyond: the group carries 18000 kN (6 x 3000) and
// no more, at a settlement of 20 mm. Case 1 scales the vertical load of
// 1000 kN alone (value 12 = 1) for 0.02 m at the levels 0.5, 1 and 2, with
// 50 kN across and 30 kN m held at their full values; case 2 scales the
// whole load for 0.03 m, beyond what the group carries, at the same levels.
TEST(PointsRun, ATargetSearchWhereTheGroupGivesOutMeetsNoTargetOnAStateItDidNotAskFor) {
  test::InputRun run(test::fixture("target-beyond-capacity-2d-si.inp"));
  ASSERT_EQ(run.status, 0) << run.end_message().back();
  const auto stat = read_lines(run_file(run.dir, STATUS_REC));
  for (const int c : {1, 2}) {
    SCOPED_TRACE("load case " + std::to_string(c));
    const auto points = point_trials(stat, c);
    ASSERT_EQ(points.size(), 3u);
    for (std::size_t p = 0; p < points.size(); ++p) {
      SCOPED_TRACE("point " + std::to_string(p + 1));
      const auto& trials = points[p].trials;
      // No factor is tried twice in a point.
      for (std::size_t i = 0; i < trials.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(trials[i].factor, trials[j].factor) << i << " " << j;
      // With the vertical load alone scaled, a trial that stopped short
      // carried the held loads at its share too: it never meets the target.
      if (c == 1 && points[p].verdict == "    1 ANALYSIS COMPLETED") {
        ASSERT_FALSE(trials.empty());
        EXPECT_EQ(trials.back().outcome, "    1 ANALYSIS COMPLETED");
      }
    }
  }
  const auto points1 = point_trials(stat, 1), points2 = point_trials(stat, 2);
  // Case 1, point 2 (level 1: 0.02 m) is met within 1 %: 20 mm is where the
  // curve reaches 3000 kN, so the vertical load lies within about 1 % of
  // 18000 kN (100 kN per mm a pile below it); across and the moment stand
  // at their full values, 50 kN and 30 kN m.
  EXPECT_EQ(points1[1].verdict, "    1 ANALYSIS COMPLETED");
  const auto res = read_lines(run_file(run.dir, RESULTS_REC));
  const std::size_t row = find_line(res, "   LOAD", find_line(res, "       N:    2  FACTOR :    1.0000"));
  ASSERT_LT(row, res.size());
  const auto load = numbers(res[row].substr(7));
  ASSERT_EQ(load.size(), 3u) << res[row];
  EXPECT_NEAR(load[0], 18000.0, 0.012 * 18000.0);
  EXPECT_LE(load[0], 18000.0 * (1.0 + 1.0e-9));
  EXPECT_EQ(load[1], 50.0);
  EXPECT_EQ(load[2], 30.0);
  // Point 3 (level 2, 0.04 m at 2000 kN) and case 2's points 2 and 3
  // (0.03 m at 1000 kN, 0.06 m at 2000 kN) lie beyond the 18000 kN: their
  // searches end before the trial limit of 12 where the trials stop short,
  // saying where: at the level 2 above the factor 9 (18000 / 2000), at the
  // level 1 above 18 (18000 / 1000).
  const struct {
    const PointTrials& point;
    double capacity_factor;
  } beyond[] = {{points1[2], 9.0}, {points2[1], 18.0}, {points2[2], 9.0}};
  for (const auto& b : beyond) {
    SCOPED_TRACE(b.point.verdict);
    EXPECT_EQ(b.point.verdict.rfind("    10 TARGET NOT MET, ERROR ", 0), 0u);
    EXPECT_NE(b.point.verdict.find(" % OF THE TARGET: TRIALS STOP SHORT AT "), std::string::npos);
    EXPECT_NE(b.point.verdict.find(", THE TARGET LIES BEYOND WHAT THE GROUP CARRIED"), std::string::npos);
    EXPECT_LT(b.point.trials.size(), 12u);
    const double stopped = verdict_factor(b.point.verdict);
    EXPECT_GT(stopped, b.capacity_factor);
    EXPECT_TRUE(std::any_of(b.point.trials.begin(), b.point.trials.end(),
                            [stopped](const Trial& t) { return std::fabs(t.factor - stopped) < 1.0e-5; }));
  }
}

// The curve of the piles below: 200 kN per mm up to 2000 kN at 10 mm, 100 kN
// per mm up to 3000 kN at 20 mm, then level at 3000 kN.
double level_curve(double x) {
  if (x <= 0.0) return 0.0;
  return x <= 0.01 ? 200000.0 * x : std::min(3000.0, 2000.0 + 100000.0 * (x - 0.01));
}

// Three rows of two vertical piles on that curve, at Y = -2, 0 and 2 m: the
// group carries 18000 kN (6 x 3000) and no more. A pushover pushes 1000 kN
// down (with 50 kN across and 30 kN m) by the factors 6, 12, 17.5, 18.5, 24
// and 10, case 1 with the soil movement scaled alike, case 2 with it held.
// A Newton step that leaps onto the level part of the curve, where the
// group has no vertical stiffness, is cut back: below 18000 kN every step
// carries its load, and past it the steps stop short of their load. Every
// state reported balances its load with pile forces that the curve gives at
// the piles' settlements.
TEST(PointsRun, PushoverStepsOnALevelAxialCurveCarryEveryLoadBelowTheGroupsCapacity) {
  test::InputRun run(test::fixture("pushover-2d-level-axial-curve.inp"));
  ASSERT_EQ(run.status, 0) << run.end_message().back();
  const auto stat = read_lines(run_file(run.dir, STATUS_REC));
  const auto r2 = read_lines(run_file(run.dir, REPORT2_REC));
  const double factors[] = {6.0, 12.0, 17.5, 18.5, 24.0, 10.0};
  const double row_y[] = {-2.0, 0.0, 2.0};
  std::size_t s = 0, r = 0;
  for (int c = 1; c <= 2; ++c) {
    for (int k = 1; k <= 6; ++k) {
      const double load = 1000.0 * factors[k - 1];
      SCOPED_TRACE("case " + std::to_string(c) + ", step " + std::to_string(k));
      s = find_line(stat, "      INCREMENTAL/PUSHOVER ANALYSIS, POINT :    " + std::to_string(k) + "/   6", s);
      ASSERT_LT(s + 1, stat.size());
      const std::string verdict = stat[++s];
      // Second report file: the step's load at the origin, then per row its
      // pile-top displacements X, Y, rotation and forces X, Y, moment (one
      // pile of the row's two).
      r = find_line(r2, "        1   N:    " + std::to_string(k) + "  FACTOR :", r);
      ASSERT_LT(r + 3, r2.size());
      const auto P = numbers(r2[r + 3]);
      ASSERT_EQ(P.size(), 3u) << r2[r + 3];
      if (load > 18000.0) {
        EXPECT_EQ(verdict.rfind("    2 SOLUTION AT ", 0), 0u) << verdict;
        EXPECT_LT(P[0], 18000.0);
      } else {
        EXPECT_EQ(verdict, "    1 ANALYSIS COMPLETED");
        EXPECT_NEAR(P[0], load, 1.0e-9 * load);
      }
      double F[3] = {};
      std::size_t at = r;
      for (int row = 0; row < 3; ++row) {
        at = find_line(r2, "      * PILE TOP DISP. AND REACT. GLOBAL", at + 1);
        ASSERT_LT(at + 1, r2.size());
        const auto top = numbers(r2[at + 1]);
        ASSERT_EQ(top.size(), 7u) << r2[at + 1];
        EXPECT_NEAR(top[3], level_curve(top[0]), 1.0e-6 * 3000.0) << "row " << row + 1;
        F[0] += 2.0 * top[3];
        F[1] += 2.0 * top[4];
        F[2] += 2.0 * (top[5] - row_y[row] * top[3]);
      }
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(F[i], P[i], 1.0e-6 * P[0]) << "component " << i + 1;
    }
  }
}

// The same group under target searches: along X for 0.05 m, where the
// group gives out at 18000 kN before it settles so far, with the whole
// load scaled (case 1); and two searches whose trial at the factor 0
// carries the case's soil movement, which draws piles up out of the
// ground past the first point of their curve (cases 2 and 3).
TEST(PointsRun, TargetSearchesOnALevelAxialCurveEndAsTheGroupsCapacityAndWarningsSay) {
  test::InputRun run(test::fixture("targets-2d-level-axial-curve.inp"));
  ASSERT_EQ(run.status, 0) << run.end_message().back();
  const auto stat = read_lines(run_file(run.dir, STATUS_REC));
  const auto points = point_trials(stat, 1);
  ASSERT_EQ(points.size(), 1u);
  const std::string& verdict = points[0].verdict;
  EXPECT_EQ(verdict.rfind("    10 TARGET NOT MET, ERROR ", 0), 0u) << verdict;
  EXPECT_NE(verdict.find(", THE TARGET LIES BEYOND WHAT THE GROUP CARRIED"), std::string::npos) << verdict;
  // No trial's state carries more than the group does: 1000 kN times the
  // factor applied stays within 18000 kN.
  for (const std::string& line : stat) {
    const std::size_t at = line.find("FACTOR APPLIED :");
    if (at == std::string::npos) continue;
    EXPECT_LE(std::stod(line.substr(at + 16)), 18.0 * (1.0 + 1.0e-9)) << line;
  }
  for (const int c : {2, 3}) {
    const auto trials = point_trials(stat, c);
    ASSERT_EQ(trials.size(), 1u) << "case " << c;
    EXPECT_EQ(trials[0].verdict, "    11 POINT FAILED: PILE WARNINGS IN ITS LAST ITERATION, NO STIFFNESS")
        << "case " << c;
  }
}


// Vertical piles at Y = -1 m and Y = +1 m (two rows in two dimensions, four
// piles at Z = -1 and +1 m in three) on a user axial curve from -0.005 m
// (pull-out, -200 kN) to 0.02 m (bearing), item 19 = 0: beyond either end
// the curve drops to zero. Under a vertical load and a moment about Z, a
// pile's axial head movement is UX - Y RZ from the cap's movement at the
// origin. A state leaves a pile beyond its curve where that movement passes
// an end by more than the rounding band of a ten-thousandth of the span.
struct PastPullOut {
  const char* file;
  int ncap;
  std::vector<double> y;  // Y of each pile, in pile order
};
const PastPullOut PAST_PULL_OUT[] = {
    {"pushover-and-flexibility-past-pull-out-end-2d.inp", 3, {-1.0, 1.0}},
    {"pushover-and-flexibility-past-pull-out-end-3d.inp", 6, {-1.0, -1.0, 1.0, 1.0}},
};

// The status line that the state of cap movement UX, RZ deserves: "12 ...",
// naming each pile beyond an end of its curve (its end in the form of the
// status line), or "1 ANALYSIS COMPLETED".
std::string expected_status(const PastPullOut& m, double ux, double rz) {
  const double first = -0.005, last = 0.02, band = 1.0e-4 * (last - first);
  std::string list;
  for (std::size_t p = 0; p < m.y.size(); ++p) {
    const double v = ux - m.y[p] * rz;
    const char* end = v < first - band ? "FIRST POINT -5.0000E-03 M" : v > last + band ? "LAST POINT  2.0000E-02 M" : nullptr;
    if (end == nullptr) continue;
    if (!list.empty()) list += "; ";
    list += "PILE " + std::to_string(p + 1) + " AXIAL " + end;
  }
  return list.empty() ? "    1 ANALYSIS COMPLETED" : "    12 ANALYSIS COMPLETED, PILES BEYOND THE END OF THEIR CURVES: " + list;
}

// The status line under the first line at or after `from` that holds `head`.
std::string status_after(const std::vector<std::string>& status, const std::string& head, std::size_t from) {
  const std::size_t at = find_line(status, head, from);
  return at + 1 < status.size() ? status[at + 1] : std::string();
}

TEST(PointsRun, AStateBeyondAnAxialCurvesEndIsNamedByEveryModeThatReportsOne) {
  const std::string block = "     ** WARNING **  THE STATE REACHED LEAVES PILES BEYOND THE END OF THEIR CURVES:";
  const std::string mark = "    ** PILES BEYOND THE END OF THEIR CURVES IN THE POINT'S STATE";
  for (const PastPullOut& m : PAST_PULL_OUT) {
    SCOPED_TRACE(m.file);
    test::InputRun run(test::fixture(m.file));
    ASSERT_EQ(run.status, 0) << run.end_message().back();
    const auto status = read_lines(run_file(run.dir, STATUS_REC));
    const auto r2 = read_lines(run_file(run.dir, REPORT2_REC));
    const auto results = read_lines(run_file(run.dir, RESULTS_REC));
    const auto summary = read_lines(run_file(run.dir, SUMMARY_REC));
    const auto count = [](const std::vector<std::string>& lines, const std::string& line) {
      return std::count(lines.begin(), lines.end(), line);
    };
    const std::size_t rz = std::size_t(m.ncap) - 1;
    int beyond = 0, within = 0;
    const auto tally = [&](const std::string& line) { ++(line.rfind("    12 ", 0) == 0 ? beyond : within); };

    // Pushover steps of load case 2 (V held, the moment scaled 0.5 to 2):
    // status 12 where the step's state leaves a pile beyond, and the block
    // with the step's tables (on the results and summary files). They are
    // no flexibility point and no case: the runner does not count them.
    const std::size_t case2 = find_line(r2, "LOAD CASE :     2");
    const std::size_t status2 = find_line(status, "LOAD CASE :     2");
    int step_blocks = 0;
    for (int k = 1; k <= 4; ++k) {
      SCOPED_TRACE("pushover step " + std::to_string(k));
      const std::size_t head = find_line(r2, "        1   N:    " + std::to_string(k), case2);
      ASSERT_LT(head + 1, r2.size());
      ASSERT_NE(r2[head + 1].find("* COMPUTATION ON PILE CAP *"), std::string::npos);
      const CapState s = cap_state(r2, head);
      ASSERT_EQ(s.disp.size(), std::size_t(m.ncap));
      const std::string expected = expected_status(m, s.disp[0], s.disp[rz]);
      EXPECT_EQ(status_after(status, "INCREMENTAL/PUSHOVER ANALYSIS, POINT :    " + std::to_string(k) + "/   4", status2),
                expected);
      tally(expected);
      if (expected.rfind("    12 ", 0) == 0) ++step_blocks;
    }

    // Flexibility points of load case 6 (each load component alone at 1.0
    // and 1.5 times its value): status 12 and the block on the results
    // file, the flexibilities taken there marked beside them in both of the
    // DOF's tables and under the point's stiffness matrix.
    const std::size_t case6 = find_line(r2, "LOAD CASE :     6");
    const std::size_t status6 = find_line(status, "LOAD CASE :     6");
    int point_blocks = 0;
    for (const int d : {1, 2, m.ncap}) {
      const std::size_t table = find_line(r2, "CAP FLEX., " + std::to_string(d) + ",", case6);
      for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE("DOF " + std::to_string(d) + " point " + std::to_string(p));
        ASSERT_LT(table + std::size_t(p), r2.size());
        // The point, its load, the displacement along d, then all of them.
        const auto row = numbers(r2[table + std::size_t(p)]);
        ASSERT_EQ(row.size(), std::size_t(3 + m.ncap)) << r2[table + std::size_t(p)];
        const std::string expected = expected_status(m, row[3], row[3 + rz]);
        EXPECT_EQ(status_after(status,
                               "DOF :     " + std::to_string(d) + " POINT :     " + std::to_string(p), status6),
                  expected);
        tally(expected);
        if (expected.rfind("    12 ", 0) == 0) ++point_blocks;
      }
    }
    // The table covers both outcomes in both modes.
    EXPECT_GT(step_blocks, 0);
    EXPECT_GT(point_blocks, 0);
    EXPECT_GT(within, 0);
    EXPECT_EQ(count(results, mark), 2 * point_blocks);
    EXPECT_EQ(count(summary, mark), point_blocks);
    // Load cases 5 and the combination of cases 4 and 5 (the moment of
    // 2000 and 4500 kN m) complete beyond as well, and the loaded-state
    // point of case 3 whose last trial left a pile beyond fails on its pile
    // warnings, its state shown as a case's.
    EXPECT_EQ(count(results, block), step_blocks + point_blocks + 3);
    EXPECT_EQ(count(summary, block), step_blocks + 3);
    EXPECT_EQ(count(status, "    11 POINT FAILED: PILE WARNINGS IN ITS LAST ITERATION, NO STIFFNESS"), 1);
  }
}

// In two dimensions a pushover step's pile warnings stand on the results
// file with that step's block, under its heading: each warning of a row
// drawn past its pull-out end gives the axial movement of the step under
// whose heading it stands, UX - Y RZ of that step's cap (row 2 at Y = 1 m).
TEST(PointsRun, APlanePushoverStepsPileWarningsStandUnderItsOwnHeading) {
  test::InputRun run(test::fixture("pushover-and-flexibility-past-pull-out-end-2d.inp"));
  ASSERT_EQ(run.status, 0) << run.end_message().back();
  const auto results = read_lines(run_file(run.dir, RESULTS_REC));
  const auto r2 = read_lines(run_file(run.dir, REPORT2_REC));
  const std::size_t from = find_line(results, "* INCREMENTAL/PUSHOVER ANALYSIS *");
  const std::size_t to = find_line(results, "* ANALYSIS DUE TO TOTAL LOAD *", from);
  const std::size_t case2 = find_line(r2, "LOAD CASE :     2");
  int step = 0, warnings = 0;
  for (std::size_t k = from; k < to; ++k) {
    const std::string& line = results[k];
    if (line.rfind("       N:", 0) == 0) step = int(numbers(line, 9).at(0));
    const std::size_t at = line.find("AX. DISP.=");
    if (at == std::string::npos) continue;
    ++warnings;
    ASSERT_GT(step, 0) << "a warning before the first step's heading";
    std::string value = line.substr(at + 10, 12);
    std::replace(value.begin(), value.end(), 'D', 'E');
    const CapState s = cap_state(r2, find_line(r2, "        1   N:    " + std::to_string(step), case2));
    ASSERT_EQ(s.disp.size(), 3u);
    const double row2 = s.disp[0] - 1.0 * s.disp[2];
    EXPECT_NEAR(std::stod(value), row2, 1e-3 * std::fabs(row2)) << "step " << step << ": " << line;
  }
  // Steps 3 and 4 draw row 2 past its end; steps 1 and 2 do not.
  EXPECT_EQ(warnings, 2);
}

}  // namespace
}  // namespace korva
