// The generated torque-rotation curve of a pile: head values against a
// closed form, both passes alike, the listings, a section without
// torsional rigidity and the tip checks.
//
// Model (generated_fixture.h), head radius R = 2.5 in. The torque transfer
// starts from a torque-free tip; every node curve but the head's (t_max
// 1.0E-6) is flat at t = 0.8 x 2 psi beyond z = 0.5 in. For the tip arcs
// 1 in and 2 in (rotations 0.4 and 0.8 rad, the 8th and 9th) every shaft
// point moves R theta >= 1 in, so each of the lower nine segments carries
// dT = t P R h, and the top one, whose middle lies half way between the head
// node and the next, dT1 = (t_head + t) / 2 x P R h. Summing the segment
// rule theta_top = theta_bot + (T_bot + dT / 2) h / GJ from the tip:
//   head torque   = 9 dT + dT1
//   head rotation = theta_tip + (40.5 dT + 9 dT + dT1 / 2) h / GJ.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/status.h"
#include "common/unitnumbers.h"
#include "engine/engine.h"
#include "loadtransfer/generated_fixture.h"
#include "loadtransfer/loadtransfer.h"

namespace korva {
namespace {

using test::GeneratedCurves;

constexpr double T_FLAT = double(0.8f) * 2.0;
constexpr double T_HEAD = double(0.8f) * double(1.0e-6f);
constexpr double PRH = 16.0 * 2.5 * 40.0;
constexpr double DT = T_FLAT * PRH;
constexpr double DT1 = (T_HEAD + T_FLAT) / 2.0 * PRH;
constexpr double H_GJ = 40.0 / 1.0e8;

std::string b(int n) { return std::string(std::size_t(n), ' '); }

std::size_t find(const std::vector<std::string>& all, const std::string& line, int nth = 1) {
  for (std::size_t k = 0; k < all.size(); ++k) {
    if (all[k] == line && --nth == 0) return k;
  }
  ADD_FAILURE() << "no line '" << line << "'";
  return all.size();
}

class Tqgen : public GeneratedCurves {
 protected:
  void both(int32_t& status) {
    status = 0;
    TQGEN(1, 1, 1, 1, status, n1, torque1, rot1);
    if (status != 0) return;
    TQGEN(1, 2, 1, 1, status, n2, torque2, rot2);
  }
  void clay_tip(int32_t type, int32_t expected);
  int32_t n1 = 0, n2 = 0;
  std::array<double, NGENBR> torque1{}, rot1{}, torque2{}, rot2{};
};

TEST_F(Tqgen, HeadValuesFollowTheClosedFormAndBothPassesAgree) {
  soil(5);
  piles(1);
  profile();
  int32_t status = 0;
  both(status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(n1, 9);
  ASSERT_EQ(n2, 9);
  const double theta[2] = {1.0 / 2.5, 2.0 / 2.5};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(torque2[std::size_t(7 + i)], 9.0 * DT + DT1, 1e-9);
    EXPECT_NEAR(rot2[std::size_t(7 + i)],
                theta[i] + (40.5 * DT + 9.0 * DT + DT1 / 2.0) * H_GJ, 1e-12);
  }
  // The tip carries no torque, so the two passes give the same curve and
  // the stored curve is symmetric about the origin.
  EXPECT_EQ(torque1, torque2);
  EXPECT_EQ(rot1, rot2);
  for (int i = 1; i < NGENBR; ++i) EXPECT_GT(rot2[std::size_t(i)], rot2[std::size_t(i - 1)]);
}

TEST_F(Tqgen, Listings) {
  soil(5);
  piles(1);
  profile();
  int32_t status = 0;
  both(status);
  ASSERT_EQ(status, 0);
  const std::vector<std::string> crv = lines(unit::CRVLST);
  // The layer curves once (first pass), in torsional form T = t R, q = z / R.
  const std::vector<std::string> layer = {
      "",
      "",
      "     T-q CURVES, PILE PROPERTY:  1",
      "",
      b(10) + "CURVE" + b(3) + "N. POINTS" + b(5) + "DEPTH" + b(11) + "T Value" + b(9) +
          "q Value",
      b(32) + "( FT)" + b(10) + "(LBS/IN)" + b(9) + "(RAD)",
      // 0.1 in below the ground line, the only curve with t_max 1.0E-6
      b(8) + "    1" + "         10" + "      0.8333D-02",
      b(40) + "       0.0000D+00" + "      0.0000D+00",
      // 0.3 x 1.0E-6 x 2.5 at 0.008 in / 2.5
      b(40) + "       0.7500D-06" + "      0.3200D-02"};
  ASSERT_GE(crv.size(), layer.size());
  EXPECT_EQ(std::vector<std::string>(crv.begin(), crv.begin() + long(layer.size())), layer);
  // The middle of the layer, X = 600.05 in = 50.0042 ft: 0.3 x 2 psi x 2.5.
  const std::size_t mid = find(crv, b(8) + "    2" + "         10" + "      0.5000D+02");
  ASSERT_LT(mid + 2, crv.size());
  EXPECT_EQ(crv[mid + 2], b(40) + "       0.1500D+01" + "      0.3200D-02");
  EXPECT_EQ(std::count(crv.begin(), crv.end(), "     T-q CURVES, PILE PROPERTY:  1"), 1);

  // The head table twice, negated in the first pass; row 9: 24320 lb-in,
  // 0.85094 rad at a tip rotation of 0.8 rad.
  const std::string head = b(8) + "TOP  MOM.     TOP MOVEMENT     TIP MOVEMENT" + b(5) + "TIP  MOM.";
  const std::string units = b(9) + "LBS-IN" + b(11) + "RAD" + b(14) + "RAD" + b(9) + "IN-LBS";
  const std::size_t first = find(crv, head, 1);
  const std::size_t second = find(crv, head, 2);
  ASSERT_LT(second + 10, crv.size() + 1);
  EXPECT_EQ(crv[first + 1], units);
  EXPECT_EQ(crv[first + 10],
            "      -0.2432D+05     -0.8509D+00     -0.8000D+00      0.0000D+00");
  EXPECT_EQ(crv[second + 10],
            "       0.2432D+05      0.8509D+00      0.8000D+00      0.0000D+00");
  // First row: a tip arc of 1.0E-4 in, 4.0E-5 rad.
  EXPECT_EQ(crv[second + 2].substr(33, 16), "      0.4000D-04");
}

TEST_F(Tqgen, ASectionWithoutTorsionalRigidityEndsTheRunAfterItsMessage) {
  soil(5);
  piles(1, 1, 0.0);
  profile();
  int32_t status = 0;
  both(status);
  EXPECT_EQ(status, korva::status::TORSION_RIGIDITY);
  EXPECT_EQ(n1, 0);
  const std::vector<std::string> message = {
      "", "", "       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO", "", ""};
  for (int u : {unit::RESULTS, unit::RUNTIME}) EXPECT_EQ(lines(u), message) << u;
  // No head table.
  for (const std::string& line : lines(unit::CRVLST)) {
    EXPECT_EQ(line.find("TOP  MOM."), std::string::npos);
  }
}

// A pile of type `type` whose tip stands in soft clay without cohesion
// (the tip resistance 9 c A is zero): the status and the lines of the
// results and runtime files.
void Tqgen::clay_tip(int32_t type, int32_t expected) {
  soil(1, 0.0, 0.0, SKIN, 0.0);
  piles(1, type);
  profile();
  int32_t status = 0;
  int32_t n = 0;
  std::array<double, NGENBR> t{}, r{};
  TQGEN(1, 2, 1, 1, status, n, t, r);
  EXPECT_EQ(status, expected);
  EXPECT_EQ(n, expected == 0 ? 9 : 0);
  const std::vector<std::string> warning = {
      "", b(29) + "**** WARNING ****",
      b(5) + "THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE"};
  const std::vector<std::string> none;
  for (int u : {unit::RESULTS, unit::RUNTIME}) {
    EXPECT_EQ(lines(u), expected == 0 ? none : warning) << u;
  }
}

TEST_F(Tqgen, ADrivenPileTipInClayWithoutResistanceStopsTheCurve) { clay_tip(1, 35); }

TEST_F(Tqgen, ADrilledShaftTipIsNotChecked) { clay_tip(2, 0); }

TEST(TorqueCurveStatus, EndOfRunMessages) {
  const std::string head = "    * ERROR IN ANALYSIS *";
  EXPECT_EQ(status_message(korva::status::TORSION_RIGIDITY),
            (std::vector<std::string>{head, "    TORQUE CURVE, GJ(TORSIONAL RIGIDITY) IS ZERO"}));
  EXPECT_EQ(status_message(korva::status::TORQUE_CURVE),
            (std::vector<std::string>{head, "    TORQUE CURVE CANNOT BE GENERATED"}));
}

}  // namespace
}  // namespace korva
