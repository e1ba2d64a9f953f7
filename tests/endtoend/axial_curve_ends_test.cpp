// Whole runs of groups whose piles stand on the end of their axial curves,
// checked against the curves by hand and against the balance of the forces
// the results file prints: a pile on its end (or past it within a
// ten-thousandth of the curve's span) carries the end's force in the
// iteration and in the tables alike, and with the curves level beyond
// their ends (control item 19 = 1) a cap that nothing holds along the
// piles' axes stands where a pile is on its end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "testutil.h"
#include "endtoend/case_reports.h"

namespace korva {
namespace {

using test::cap_settlement;
using test::case_status;
using test::find_line;
using test::numbers;
using test::read_lines;
using test::run_file;

constexpr int RESULTS_REC = 7;

// The share of the load a case that ends short states, in per cent (NAN
// for a case that completes).
double stated_share(const std::string& status) {
  if (status.rfind("    2 SOLUTION AT ", 0) != 0) return NAN;
  const auto v = numbers(status.substr(18));
  return v.empty() ? NAN : v[0];
}

// A three-dimensional pile's head in its own axes as the results file
// prints it: the movements, then the forces (axial first, moment about z
// last).
struct PileHead {
  std::vector<double> movement;
  std::vector<double> force;
};

std::vector<PileHead> pile_heads(const test::InputRun& run) {
  const auto out = read_lines(run_file(run.dir, RESULTS_REC));
  std::vector<PileHead> heads;
  for (std::size_t k = 0; k + 1 < out.size(); ++k) {
    if (out[k].find("DISP. x, M") != std::string::npos) heads.push_back({numbers(out[k + 1]), {}});
    if (out[k].find("AXIAL, KN") != std::string::npos && !heads.empty()) heads.back().force = numbers(out[k + 1]);
  }
  return heads;
}

// The vertical and horizontal forces each pile head gives the cap in the
// structure's axes, as the results file prints them (in two dimensions
// once a row, for one of its piles).
struct HeadForce {
  double vertical = NAN, horizontal = NAN;
};

std::vector<HeadForce> structure_head_forces(const test::InputRun& run) {
  const auto out = read_lines(run_file(run.dir, RESULTS_REC));
  std::vector<HeadForce> forces;
  for (std::size_t k = 0; k < out.size(); ++k) {
    const bool three_d = out[k].find("FOR. X, KN") != std::string::npos;
    if (!three_d && out[k].find("FOR.X, KN") == std::string::npos) continue;
    // Three dimensions: the forces alone; two: the movements first.
    const std::size_t first = three_d ? 0 : 3;
    for (std::size_t j = k + 1; j < out.size(); ++j) {
      const auto v = numbers(out[j]);
      if (v.empty()) continue;
      if (v.size() > first + 1) forces.push_back({v[first], v[first + 1]});
      break;
    }
  }
  return forces;
}

// One vertical pile loaded just past what its curve carries, at cap
// tolerance 1E-3: the case ends short at a share the pile carries, printing
// the force that balances that share and no more than the curve's end or
// peak.
//   - a user curve ending at 200 kN at 20 mm (item 19 = 0) under 202 kN,
//     three dimensions: the pile on the end of its curve (or short of it);
//   - in two dimensions a curve that peaks at 200 kN at 0.2 mm and falls to
//     190 kN beyond, under 200.4 kN.
TEST(AxialCurveEnds, APileOnItsEndCarriesTheShareItsCaseEndsAt) {
  struct Row {
    const char* model;
    double load, top;  // kN
    bool three_d;
  };
  const Row rows[] = {
      {"one-pile-202-kn-on-200-kn-curve-cap-tolerance-1e-3.inp", 202.0, 200.0, true},
      {"one-pile-2d-200.4-kn-on-200-kn-peak-cap-tolerance-1e-3.inp", 200.4, 200.0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.model);
    test::InputRun run(test::fixture(r.model));
    ASSERT_EQ(run.status, 0);
    const double share = stated_share(case_status(run));
    ASSERT_FALSE(std::isnan(share)) << case_status(run);
    const auto forces = structure_head_forces(run);
    ASSERT_EQ(forces.size(), 1u);
    EXPECT_NEAR(forces[0].vertical, share / 100.0 * r.load, 1e-3 * r.load);
    EXPECT_LE(forces[0].vertical, r.top + 1e-3);
    if (r.three_d) {
      const auto heads = pile_heads(run);
      ASSERT_EQ(heads.size(), 1u);
      ASSERT_GE(heads[0].movement.size(), 1u);
      // The curve spans 40 mm: on its end within 4E-6 m.
      EXPECT_LE(heads[0].movement[0], 0.02 + 4e-6);
    }
  }
}

// Loads exactly what the piles carry on their curves' ends, or less on the
// way there: the case completes where the piles carry it, however it is
// stepped, in both dimensions and in either sense.
//   - nine piles on a curve ending at 200 kN at 2 mm under 1,800 kN:
//     on the end, 2.000 mm;
//   - two piles on a curve level at 2,000 kN from 10 to 30 mm rising to
//     3,000 kN at 40 mm, and two linear at 100,000 kN/m, 12,000 kN: each
//     pair carries 2,000 + 100,000 (s - 0.03) and 100,000 s, so
//     s = 0.035 m, short of the curve's end at 40 mm;
//   - the same under 14,000 kN: 2 x 3,000 + 2 x 100,000 x 0.040 = 14,000,
//     so every pile stands on its curve at its end, 0.040 m, however large
//     the step that crosses the rise from the level stretch (beyond the
//     end, item 19 = 0, the first two would carry nothing, and the linear
//     pair alone balances 14,000 kN at 0.070 m: a state off the load's
//     path).
TEST(AxialCurveEnds, ALoadCarriedOnOrBeforeTheEndCompletesWhereThePilesCarryIt) {
  struct Row {
    const char* model;
    const char* increment;  // replaces " 0.1 " or " 1 " of the load case record
    double settlement;      // m, in the sense of the load
    const char* load = nullptr;  // replaces the 12,000 kN of the mixed group
  };
  const Row rows[] = {
      {"nine-piles-exactly-at-a-200-kn-curve-end-rigid.inp", " 0.0001 1e-05 0.1 ", 0.002},
      {"nine-piles-exactly-at-a-200-kn-curve-end-rigid.inp", " 0.0001 1e-05 1 ", 0.002},
      {"level-stretch-and-linear-piles-12000-kn-3d.inp", " 1e-05 1e-06 1 ", 0.035},
      {"level-stretch-and-linear-piles-12000-kn-3d.inp", " 1e-05 1e-06 0.01 ", 0.035},
      {"level-stretch-and-linear-piles-12000-kn-pulled-2d.inp", " 1e-05 1e-06 1 ", -0.035},
      {"level-stretch-and-linear-piles-12000-kn-pulled-2d.inp", " 1e-05 1e-06 0.01 ", -0.035},
      {"level-stretch-and-linear-piles-12000-kn-3d.inp", " 1e-05 1e-06 1 ", 0.040, " 14000.0 "},
      {"level-stretch-and-linear-piles-12000-kn-3d.inp", " 1e-05 1e-06 0.3 ", 0.040, " 14000.0 "},
      {"level-stretch-and-linear-piles-12000-kn-3d.inp", " 1e-03 1e-06 1 ", 0.040, " 14000.0 "},
      {"level-stretch-and-linear-piles-12000-kn-pulled-2d.inp", " 1e-05 1e-06 1 ", -0.040, " -14000.0 "},
      {"level-stretch-and-linear-piles-12000-kn-pulled-2d.inp", " 1e-05 1e-06 0.3 ", -0.040, " -14000.0 "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.model);
    SCOPED_TRACE(r.increment);
    std::string input = test::fixture(r.model);
    const std::string record = input.find(" 0.0001 1e-05 0.1 ") != std::string::npos ? " 0.0001 1e-05 0.1 "
                                                                                      : " 1e-05 1e-06 1 ";
    input = test::replaced(input, record, r.increment);
    if (r.load != nullptr) {
      SCOPED_TRACE(r.load);
      input = test::replaced(input, r.load[1] == '-' ? " -12000.0 " : " 12000.0 ", r.load);
    }
    test::InputRun run(input);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(case_status(run), "    1 ANALYSIS COMPLETED");
    EXPECT_NEAR(cap_settlement(run), r.settlement, 1e-4 * std::fabs(r.settlement));
  }
}

// Four fixed-head piles at +-0.75 m on a curve of +-200 kN at +-5 mm, level
// beyond its ends (item 19 = 1), under a moment about Z past their axial
// couple (4 x 200 kN x 0.75 m = 600 kN m). Past it every pile stands
// beyond an end, where nothing holds the cap along the piles' axes: the
// case completes with the pushed row on its end, as a stiff plate does, the
// piles' bending carrying the rest of the moment. A vertical load past
// what the piles carry (1,000 kN against 800) still ends short, at 80 %.
TEST(AxialCurveEnds, AMomentPastTheAxialCoupleCompletesWithThePushedRowOnItsEnd) {
  const std::string model = test::fixture("four-piles-1500-kn-m-past-axial-couple-item-19-1-rigid.inp");
  const std::string load = " 0.0 0.0 1500.0 0.0 0.0 0.0 0.0 0.0 0.0";
  for (const double moment : {1000.0, 1500.0, -1500.0}) {
    SCOPED_TRACE(moment);
    char text[64];
    std::snprintf(text, sizeof text, " 0.0 0.0 %.1f 0.0 0.0 0.0 0.0 0.0 0.0", moment);
    test::InputRun run(test::replaced(model, load, text));
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(case_status(run).rfind("    12 ANALYSIS COMPLETED, PILES BEYOND THE END OF THEIR CURVES", 0), 0u)
        << case_status(run);
    const auto heads = pile_heads(run);
    ASSERT_EQ(heads.size(), 4u);
    // Piles 1 and 2 stand at y = -0.75 m, 3 and 4 at +0.75 m: a positive
    // moment about Z pushes 1 and 2.
    double about_z = 0.0, along = 0.0;
    for (std::size_t p = 0; p < 4; ++p) {
      ASSERT_GE(heads[p].force.size(), 6u);
      ASSERT_GE(heads[p].movement.size(), 1u);
      const bool pushed = (p < 2) == (moment > 0.0);
      EXPECT_NEAR(heads[p].force[0], pushed ? 200.0 : -200.0, 1e-6 * 200.0);
      if (pushed) {
        EXPECT_NEAR(heads[p].movement[0], 0.005, 1e-4 * 0.01);
      } else {
        EXPECT_LT(heads[p].movement[0], -0.005);
      }
      const double y = p < 2 ? -0.75 : 0.75;
      about_z += heads[p].force[5] - y * heads[p].force[0];
      along += heads[p].force[0];
    }
    EXPECT_NEAR(along, 0.0, 1e-6 * 800.0);
    EXPECT_NEAR(about_z, moment, 1e-4 * std::fabs(moment));
  }
  test::InputRun vertical(test::replaced(model, load, " 1000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"));
  ASSERT_EQ(vertical.status, 0);
  EXPECT_NEAR(stated_share(case_status(vertical)), 80.0, 0.01) << case_status(vertical);
}

// Four pinned piles battered 1:6 outwards, symmetric about Y = 0, on a curve
// ending at 200 kN at 20 mm and level beyond it (item 19 = 1), under a
// vertical load past what they carry along their axes, 4 x 200 kN x
// cos 9.46 deg = 789.1 kN: 1.01 and 1.05 times that. Past it every pile
// gives out together; a state where the piles on one side stop on their
// ends while the others go on, the cap turned, is no answer. The case ends
// short, the piles on either side carrying equal vertical forces and
// opposite horizontal ones that together balance the share it states, in
// three dimensions as in two (two rows of two piles).
TEST(AxialCurveEnds, ASymmetricGroupPastItsAxialCapacityEndsShortAndSymmetric) {
  struct Row {
    const char* model;
    const char* load;  // the vertical load, kN
    std::size_t heads, piles_per_head;
    double capacity_share = 0.0;  // %, where the fixture carries its own load
  };
  const Row rows[] = {
      {"four-battered-pinned-piles-1.01-capacity-3d.inp", "797.0062905", 4, 1},
      {"four-battered-pinned-piles-1.01-capacity-3d.inp", "828.570896", 4, 1},
      {"four-battered-pinned-piles-1.01-capacity-2d.inp", "797.0062905", 2, 2},
      {"four-battered-pinned-piles-1.01-capacity-2d.inp", "828.570896", 2, 2},
      // 1.5 times, on a curve ending at 200 kN at 2 mm: along their axes
      // the piles carry 1 / 1.5 = 66.67 % of it, and the vertical share of
      // their lateral resistance, a few tenths of a per cent more, the
      // case ending within its least increment (0.1 halved down to
      // 0.001) of where they give out together.
      {"symmetric-battered-pinned-1.5-capacity-3d.inp", "1183.6727085985724", 4, 1, 66.67},
      {"symmetric-battered-pinned-1.5-capacity-2d.inp", "1183.6727085985724", 2, 2, 66.67},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.model);
    SCOPED_TRACE(r.load);
    const std::string model = test::fixture(r.model);
    test::InputRun run(r.capacity_share > 0.0 ? model
                                              : test::replaced(model, " 797.0062905 ",
                                                               std::string(" ") + r.load + " "));
    ASSERT_EQ(run.status, 0);
    const double share = stated_share(case_status(run));
    ASSERT_FALSE(std::isnan(share)) << case_status(run);
    if (r.capacity_share > 0.0) {
      EXPECT_LE(share, r.capacity_share + 0.5);
      EXPECT_GE(share, r.capacity_share - 0.2);
    }
    const auto forces = structure_head_forces(run);
    ASSERT_EQ(forces.size(), r.heads);
    // The heads are listed from y = -0.75 m to +0.75 m: the first half
    // battered towards -Y, the second towards +Y.
    double vertical = 0.0;
    for (std::size_t p = 0; p < r.heads; ++p) {
      const HeadForce& mirror = forces[r.heads - 1 - p];
      EXPECT_NEAR(forces[p].vertical, forces[0].vertical, 1e-4 * forces[0].vertical);
      EXPECT_NEAR(forces[p].horizontal, -mirror.horizontal, 1e-4 * forces[0].vertical);
      vertical += forces[p].vertical * double(r.piles_per_head);
    }
    EXPECT_NEAR(vertical, share / 100.0 * std::stod(r.load), 1e-4 * std::stod(r.load));
  }
}

// One pinned vertical pile on a user curve ending at 200 kN at 2 mm,
// dropping to nothing beyond it (item 19 = 0), under 1.01 to 1.5 times that:
// the case ends short at a share the pile carries, 200 kN / load, within the
// least increment of the case (0.001), its cap rotations, which nothing
// holds, nil in every report (a pile beyond its end gives the Newton matrix
// only rounding along its axis, and no rotation may take that for
// stiffness); in three dimensions as in two.
TEST(AxialCurveEnds, OnePinnedPilePastItsEndEndsWhereItCarriesTheLoadWithoutTurning) {
  for (const char* model : {"one-pinned-pile-1.05-capacity-3d.inp", "one-pinned-pile-1.05-capacity-2d.inp"}) {
    for (const double factor : {1.01, 1.05, 1.2, 1.5}) {
      SCOPED_TRACE(model);
      SCOPED_TRACE(factor);
      char text[64];
      std::snprintf(text, sizeof text, " %.3f 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0", 200.0 * factor);
      test::InputRun run(test::replaced(test::fixture(model), " 210.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0", text));
      ASSERT_EQ(run.status, 0);
      const double share = stated_share(case_status(run));
      ASSERT_FALSE(std::isnan(share)) << case_status(run);
      EXPECT_LE(share / 100.0 * factor, 1.0 + 1e-6);
      EXPECT_GE(share / 100.0 * factor, 0.99);
      const auto forces = structure_head_forces(run);
      ASSERT_EQ(forces.size(), 1u);
      EXPECT_NEAR(forces[0].vertical, share / 100.0 * 200.0 * factor, 1e-3 * 200.0);
      // Every rotation the results file prints, cap and head alike.
      const auto out = read_lines(run_file(run.dir, RESULTS_REC));
      for (std::size_t k = 0; k + 1 < out.size(); ++k) {
        const bool cap = out[k].find("ANGLE ROT. X,RAD") != std::string::npos;
        const bool head = out[k].find("ROT. X,RAD") != std::string::npos && !cap;
        if (!cap && !head) continue;
        const auto v = numbers(out[k + 1]);
        const std::size_t first = cap ? 0 : 3;
        for (std::size_t j = first; j < v.size() && j < first + 3; ++j)
          EXPECT_LE(std::fabs(v[j]), 1e-6) << out[k + 1];
      }
    }
  }
}

// A step whose iteration solves its piles finer spends the iterations it
// took with the coarser piles apart from the limit the case sets: four
// pinned piles battered 1:6 under 789.1 kN down and 78.9 kN along Y, and
// six piles under 0.9 times a load that completes (both its cases), each
// with 6 cap iterations, complete; the battered group's printed head forces
// balance its vertical load.
TEST(AxialCurveEnds, SolvingThePilesFinerLeavesTheCapItsIterations) {
  test::InputRun battered(test::fixture("battered-pinned-six-cap-iterations.inp"));
  ASSERT_EQ(battered.status, 0);
  EXPECT_NE(case_status(battered).find(" ANALYSIS COMPLETED"), std::string::npos) << case_status(battered);
  double vertical = 0.0;
  for (const HeadForce& f : structure_head_forces(battered)) vertical += f.vertical;
  EXPECT_NEAR(vertical, 789.115139, 1e-4 * 789.115139);

  test::InputRun six(test::fixture("six-piles-six-cap-iterations-2700-kn.inp"));
  ASSERT_EQ(six.status, 0);
  int completed = 0;
  for (const std::string& line : read_lines(run_file(six.dir, 11))) {
    EXPECT_EQ(line.find(" SOLUTION AT "), std::string::npos) << line;
    completed += line == "    1 ANALYSIS COMPLETED";
  }
  EXPECT_EQ(completed, 2);
}

}  // namespace
}  // namespace korva
