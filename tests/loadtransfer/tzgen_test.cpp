// The generated load-settlement curve of a pile: head values against a
// closed form, the working series of the property set, the listings, and the
// tip failures.
//
// Model (generated_fixture.h): every t-z curve is flat at t = 0.8 t_max =
// 0.8 x 2 psi beyond z = 0.5 in, and the tip curve flat at Q_max = 100 A
// beyond w = 1 in. For the tip movements 1 in and 2 in (the 8th and 9th)
// every segment carries f = 0.8 t_max P h, so with n = 10 segments of
// h = 40 in, the side friction F_s = n f and, summing the segment rule
// W_top = W_bot + (F_bot + f / 2) h / AE from the tip (F_bot = Q + (i-1) f):
//   head load     = Q + F_s
//   head movement = w_tip + L (Q + F_s / 2) / AE.
// Q = 100 x 20 in2 = 2000 lb in pass 2, 100 x 1.0E-4 in2 in pass 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "loadtransfer/generated_fixture.h"
#include "loadtransfer/loadtransfer.h"

namespace korva {
namespace {

using test::GeneratedCurves;

constexpr double T_FLAT = double(0.8f) * 2.0;  // psi
constexpr double F_SEG = T_FLAT * 16.0 * 40.0;
constexpr double F_SIDE = 10.0 * F_SEG;
constexpr double AE = 20.0 * 29.0e6;

double head_load(double q) { return q + F_SIDE; }
double head_move(double w, double q) { return w + 400.0 * (q + F_SIDE / 2.0) / AE; }

std::string b(int n) { return std::string(std::size_t(n), ' '); }

// The lines of `all` from the first line equal to `first`, `count` of them.
std::vector<std::string> block(const std::vector<std::string>& all, const std::string& first,
                               std::size_t count, std::size_t nth = 1) {
  for (std::size_t k = 0; k < all.size(); ++k) {
    if (all[k] == first && --nth == 0) {
      const std::size_t end = std::min(all.size(), k + count);
      return {all.begin() + long(k), all.begin() + long(end)};
    }
  }
  ADD_FAILURE() << "no line '" << first << "'";
  return {};
}

class Tzgen : public GeneratedCurves {
 protected:
  void SetUp() override {
    GeneratedCurves::SetUp();
    ASSERT_EQ(open_unit(unit::TZGEN, file(unit::TZGEN)), 0);
  }
  // Both passes of curve 1 for pile 1.
  void both(int32_t& status) {
    status = 0;
    n1 = n2 = 0;
    TZGEN(1, 1, 1, 1, status, n1, load1, move1);
    if (status != 0) return;
    TZGEN(1, 2, 1, 1, status, n2, load2, move2);
  }
  int32_t n1 = 0, n2 = 0;
  std::array<double, NGENBR> load1{}, move1{}, load2{}, move2{};
};

TEST_F(Tzgen, HeadValuesOfTheFlatPartFollowTheClosedForm) {
  soil(5);
  piles(1);
  profile();
  int32_t status = 0;
  both(status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(n1, 9);
  ASSERT_EQ(n2, 9);
  const double q1 = 100.0 * double(1.0e-4f);
  const double q2 = 2000.0;
  const double w[2] = {1.0, 2.0};  // tip movements 8 and 9
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(load2[std::size_t(7 + i)], head_load(q2), 1e-9 * head_load(q2));
    EXPECT_NEAR(move2[std::size_t(7 + i)], head_move(w[i], q2), 1e-12);
    EXPECT_NEAR(load1[std::size_t(7 + i)], head_load(q1), 1e-9 * head_load(q1));
    EXPECT_NEAR(move1[std::size_t(7 + i)], head_move(w[i], q1), 1e-12);
  }
  // Both passes return magnitudes that grow with the tip movement.
  for (int i = 1; i < NGENBR; ++i) {
    EXPECT_GT(move1[std::size_t(i)], move1[std::size_t(i - 1)]);
    EXPECT_GT(move2[std::size_t(i)], move2[std::size_t(i - 1)]);
  }
  // The compression branch carries the tip besides the same skin friction.
  for (int i = 0; i < NGENBR; ++i) EXPECT_GT(load2[std::size_t(i)], load1[std::size_t(i)]);
}

TEST_F(Tzgen, WorkingSeriesOfThePropertySet) {
  soil(5);
  piles(1);
  profile();
  int32_t status = 0;
  both(status);
  ASSERT_EQ(status, 0);
  const AXCRV_T& A = AXCRV;
  // Tip movements in inches: 1.0E-4, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0,
  // and the larger of 0.05 D = 0.25 in and 2 in.
  const double wtip[9] = {double(1.0e-4f), double(0.001f), double(0.005f), double(0.01f),
                          double(0.05f),   double(0.1f),   double(0.5f),   1.0,
                          2.0};
  for (int i = 1; i <= 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(A.AXGTW(1, 10 + i), wtip[i - 1]);
    EXPECT_EQ(A.AXGTW(1, 10 - i), -wtip[i - 1]);
    EXPECT_EQ(A.AXGHQ(1, 10 + i), load2[std::size_t(i - 1)]);
    EXPECT_EQ(A.AXGHQ(1, 10 - i), -load1[std::size_t(i - 1)]);
    EXPECT_EQ(A.AXGHW(1, 10 + i), move2[std::size_t(i - 1)]);
    EXPECT_EQ(A.AXGHW(1, 10 - i), -move1[std::size_t(i - 1)]);
  }
  EXPECT_EQ(A.AXGTQ(1, 19), 2000.0);
  EXPECT_EQ(A.AXGTQ(1, 18), 2000.0);
  EXPECT_EQ(A.AXGTQ(1, 1), -100.0 * double(1.0e-4f));
  // All four series rise through the origin.
  for (int pt = 2; pt <= 19; ++pt) {
    if (pt == 10 || pt == 11) continue;  // the origin is the echo's
    EXPECT_GT(A.AXGHW(1, pt), A.AXGHW(1, pt - 1)) << pt;
    EXPECT_GT(A.AXGTW(1, pt), A.AXGTW(1, pt - 1)) << pt;
  }
}

TEST_F(Tzgen, Listings) {
  soil(5);
  piles(1);
  profile();
  int32_t status = 0;
  both(status);
  ASSERT_EQ(status, 0);

  const std::string title = "     T-Z CURVES, PILE PROPERTY:  1";
  const std::string head =
      b(10) + "CURVE" + b(3) + "N. POINTS" + b(5) + "DEPTH" + b(11) + "T Value" + b(9) + "Z Value";
  const std::string units = b(32) + "( FT)" + b(11) + "( PSI )" + b(10) + "( IN)";

  // Curve listing: the layer curves (two at the ground line with 1.0E-6,
  // then 0.1 in below the top, the middle, 0.1 in above the bottom).
  const std::vector<std::string> crv = lines(unit::CRVLST);
  const std::vector<std::string> layer = {
      "", "", title, "", head, units,
      b(8) + "    1" + "         10" + "      0.0000D+00",
      b(40) + "       0.0000D+00" + "      0.0000D+00",
      // 0.3 x 1.0E-6 at 0.0016 D = 0.008 in
      b(40) + "       0.3000D-06" + "      0.8000D-02"};
  EXPECT_EQ(block(crv, "", layer.size()), layer);
  // Curve 3 at X = 0.1 in = 0.008333 ft, t_max 2 psi.
  const std::vector<std::string> third = {b(8) + "    3" + "         10" + "      0.8333D-02",
                                          b(40) + "       0.0000D+00" + "      0.0000D+00",
                                          b(40) + "       0.6000D+00" + "      0.8000D-02"};
  EXPECT_EQ(block(crv, third[0], 3), third);

  // The q-w curve of the compression pass: 0.25 Q_max at 0.002 D.
  const std::vector<std::string> qw = {"     Q-W CURVE, PILE PROPERTY:  1", "",
                                       b(9) + "Q Value" + b(12) + "W Value",
                                       b(10) + "(LBS)" + b(14) + "( IN)",
                                       "        0.0000D+00         0.0000D+00",
                                       "        0.5000D+03         0.1000D-01"};
  EXPECT_EQ(block(crv, qw[0], qw.size()), qw);

  // Load-settlement tables: the pull-out one negated, row 9 of each.
  const std::string ls_head =
      b(8) + "TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT" + b(5) + "TIP  LOAD";
  const std::string ls_units = b(11) + "LBS" + b(13) + " IN" + b(14) + " IN" + b(12) + "LBS";
  // Pull-out: 10240.0102 lb, 2.0035310 in, 2 in, 0.01 lb.
  EXPECT_EQ(block(crv, ls_head, 11, 1)[1], ls_units);
  EXPECT_EQ(block(crv, ls_head, 11, 1)[10],
            b(5) + " -0.1024001D+05" + " -0.2003531D+01" + " -0.2000000D+01" + " -0.1000000D-01");
  // Compression: 12240.0002 lb, 2.0049103 in, 2 in, 2000 lb.
  EXPECT_EQ(block(crv, ls_head, 11, 2)[10],
            b(5) + "  0.1224000D+05" + "  0.2004910D+01" + "  0.2000000D+01" + "  0.2000000D+04");

  // Generated t-z curve file: the node curves, the head node without the
  // ground-line value; node 2 at 40 in = 3.333 ft.
  const std::vector<std::string> tz = lines(unit::TZGEN);
  ASSERT_GE(tz.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(tz.begin(), tz.begin() + 4),
            (std::vector<std::string>{"", "", title, ""}));
  EXPECT_EQ(tz[5], "");
  EXPECT_EQ(tz[6], head);
  EXPECT_EQ(tz[7], units);
  EXPECT_EQ(tz[8], b(8) + "    1" + "         10" + "      0.0000D+00");
  EXPECT_EQ(tz[10], b(40) + "       0.6000D+00" + "      0.8000D-02");
  EXPECT_EQ(block(tz, b(8) + "    2" + "         10" + "      0.3333D+01", 1).size(), 1u);
  EXPECT_EQ(block(tz, b(8) + "   11" + "         10" + "      0.3333D+02", 1).size(), 1u);

  // Axial distribution file: per tip movement the bottoms of the segments
  // from the tip up, then the head; the compression pass of 2 in.
  const std::vector<std::string> ax = lines(unit::AXDIST);
  EXPECT_EQ(std::vector<std::string>(ax.begin(), ax.begin() + 3),
            (std::vector<std::string>{"", "     T-Z CURVES, PILE PROPERTY:    1", ""}));
  const std::string ax_head = "       N    DEPTH      AXIAL LOAD           MOVEMENT";
  const std::vector<std::string> table = block(ax, ax_head, 13, 18);
  ASSERT_EQ(table.size(), 13u);
  EXPECT_EQ(table[1], b(13) + " IN" + b(12) + "LBS" + b(16) + " IN");
  EXPECT_EQ(table[2], "       1   400.000    0.2000000D+04       0.2000000D+01");
  EXPECT_EQ(table[12], "      11     0.000    0.1224000D+05       0.2004910D+01");
  EXPECT_EQ(std::count(ax.begin(), ax.end(), ax_head), 18) << "nine tables per pass";
}

TEST_F(Tzgen, AClayTipOfADrivenPileNeedsCohesion) {
  // Soft clay without cohesion: the end bearing 9 c A is zero.
  soil(1, 0.0, 0.0, SKIN, 0.0);
  piles(1);
  profile();
  int32_t status = 0;
  int32_t n = 0;
  std::array<double, NGENBR> l{}, m{};
  TZGEN(1, 2, 1, 1, status, n, l, m);
  EXPECT_EQ(status, 33);
  EXPECT_EQ(n, 0);
  const std::vector<std::string> warning = {
      "", b(29) + "**** WARNING ****",
      b(5) + "THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"};
  for (int u : {unit::RESULTS, unit::RUNTIME}) EXPECT_EQ(lines(u), warning) << u;
  // Nothing after the warning: no q-w curve, no table, no working series.
  for (const std::string& line : lines(unit::CRVLST)) {
    EXPECT_EQ(line.find("Q-W CURVE"), std::string::npos);
    EXPECT_EQ(line.find("TOP  LOAD"), std::string::npos);
  }
  EXPECT_EQ(AXCRV.AXGHW(1, 19), 0.0);
}

TEST_F(Tzgen, ADrilledShaftTipInClayNeedsNoCheck) {
  soil(1, 0.0, 0.0, SKIN, 0.0);
  piles(1, 2);
  profile();
  int32_t status = 0;
  int32_t n = 0;
  std::array<double, NGENBR> l{}, m{};
  TZGEN(1, 2, 1, 1, status, n, l, m);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(n, 9);
}

}  // namespace
}  // namespace korva
