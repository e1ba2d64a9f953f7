// The two-dimensional solver on piles of known response: elastic piles on
// linear springs (the equivalent-stiffness springs, k per unit length at
// every node, a linear axial spring), against the beam on an elastic
// foundation and against the three-dimensional solver; and its load steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/anctl.h"
#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/status.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/unitconv.h"
#include "input/input.h"
#include "soil/py_fixture.h"
#include "soil/soil_fixture.h"
#include "solver/solver.h"
#include "testutil.h"

namespace korva {
namespace {

using Lines = std::vector<std::string>;

// Beam on an elastic foundation: EI = 1e6, k = 1 per unit length, beta =
// (k / 4 EI)^(1/4) = 0.022361; the pile is 10 / beta long (an infinitely
// long pile). A free head under H deflects 2 H beta / k and its largest
// moment is 0.3224 H / beta (at beta x = pi/4: e^(-pi/4) sin(pi/4) =
// 0.32240); a head held against rotation deflects H beta / k and carries
// the moment H / (2 beta).
constexpr double EI = 1.0e6, K = 1.0, H = 1000.0;
const double BETA = std::pow(K / (4.0 * EI), 0.25);
const double LEN = 10.0 / BETA;

class Solve2d : public test::PyTest {
 protected:
  void SetUp() override {
    PyTest::SetUp();
    reset_envelope_tables();
    reset_analysis_state();
    RUNCTL.IUNITS = 1;
    RUNCTL.IANTYP = 2;
    RUNCTL.IPRINT = 0;
    RUNCTL.INLEI = 0;
    RUNCTL.IUSRPY = 0;
    RUNCTL.IGRPRF = 0;
    RUNCTL.ICAPOP = 0;
    RUNCTL.IKIPS = 0;
    UNITLBL(1, 0);
    COLLBL(2);
    FILNAM.NAME[13] = dir.file("progress");
    FILNAM.NAME[17] = dir.file("tmptab");
    FILNAM.NAME[18] = dir.file("stop");
    FILNAM.NAME[21] = dir.file("pilewarn");
    for (const auto& [u, name] : files()) ASSERT_EQ(open_unit(u, dir.file(name)), 0) << name;

    CURCTL.ICASE = 1;
    LCASE.NLCASE = 1;
    LCASE.LCSPEC(1) = 0;
    CURCTL.ICOMB = 0;
    CURCTL.CTL.FINCR = 1.0;
    CURCTL.CTL.FINCMN = 0.01;
    CURCTL.CTL.MAXITC = 100;
    CURCTL.CTL.TOLCAP = 1.0e-8;
    CURCTL.CTL.MAXITP = 100;
    CURCTL.CTL.TOLPIL = 1.0e-10;
    CURCTL.CTL.IOUTLV = 2;
    CURCTL.CTL.NPREVN = 10;
    CURCTL.CTL.NTHREQ = 0;
    CURCTL.ILINSP = 1;
    ENVRES.NCASEA = 1;
    RUNTIM.NTHRUN = 1;
    RUNTIM.NPROC = 1;
    linear_pile(200);
  }
  void TearDown() override {
    close_all_units();
    CURCTL.ILINSP = 0;
    RUNCTL.NPILE = 0;
    RUNCTL.IANTYP = 3;
    PyTest::TearDown();
  }

  static std::vector<std::pair<int, std::string>> files() {
    return {{unit::RUNTIME, "runtime"}, {unit::RESULTS, "results"}, {unit::DEBUG, "debug"},
            {unit::SUMMARY, "summary"}, {unit::REPORT2, "report2"}, {unit::STATUS, "status"},
            {unit::SUMLINES, "sumlines"}};
  }

  // One vertical elastic pile with its head at the origin, fixed in the cap.
  void linear_pile(int inc) {
    const double h = LEN / inc;
    test::SoilLayer l = test::uniform_layer(1, -h, 2.0 * LEN, 0.0, 0.0, 0.0);
    l.k[0] = l.k[1] = 0.01;
    test::set_profile({l});
    test::set_section(1, inc, LEN, 24.0);
    for (int e = 1; e <= 2; ++e) {
      SECTAB.SEIZ(1, 1, e) = SECTAB.SEIY(1, 1, e) = EI;
      SECTAB.SAREA(1, 1, e) = SECTAB.SIZ(1, 1, e) = SECTAB.SIY(1, 1, e) = 1.0;
    }
    RUNCTL.NPILE = 1;
    PILTAB.IPROP(1) = 1;
    PILTAB.XHEAD(1) = PILTAB.XOFF(1) = 0.0;
    PILTAB.YHEAD(1) = PILTAB.YOFF(1) = PILTAB.ZHEAD(1) = 0.0;
    PILTAB.ALPHA(1) = PILTAB.BATTER(1) = PILTAB.THETA(1) = 0.0;
    PILTAB.BETA(1) = std::acos(-1.0) / 2.0;
    PILTAB.IHCON(1) = PILTAB.IHCONY(1) = 2;
    PILTAB.PNUM(1) = PILTAB.FAXL(1) = 1.0;
    PILTAB.PFAC(1) = PILTAB.YFAC(1) = 1.0;
    for (int j = 1; j <= inc + 1; ++j) EQSTIF.EQKNOD(1, j) = K;
    EQSTIF.EQKAX(1) = 2.0e4;
    EQSTIF.EQKTOR(1) = 3.0e5;
  }

  void solve2d(double P0x, double P0y, double M0) {
    P[0] = P0x;
    P[1] = P0y;
    P[2] = M0;
    int32_t pyprt = 0;
    SOLVE2D(0, pyprt, status, load_out, disp_out, P, pd_loads, pd_values, pd_point, pd_flags);
  }

  // The head deflection along Y and the largest bending moment along the
  // pile, from the stored results of the pile.
  double head_y() const { return PTRES.PTGC(1, 2); }
  double largest_moment() const {
    double m = 0.0;
    for (int j = 4; j <= SECTAB.INC(1) + 4; ++j) m = std::max(m, std::fabs(ALPRES.ALPC(1, j, 9)));
    return m;
  }

  Lines lines(const std::string& name) {
    close_all_units();
    return test::read_lines(dir.file(name));
  }
  Lines lines_with(const std::string& name, const std::string& head) {
    Lines out;
    for (const auto& l : lines(name)) {
      if (l.rfind(head, 0) == 0) out.push_back(l);
    }
    return out;
  }

  test::TempDir dir;
  int32_t status = 0;
  PlaneVector P;
  PlaneVector load_out, disp_out;
  PlaneVector pd_loads, pd_values;
  double pd_point[2] = {};
  int32_t pd_flags[3] = {};
};

// A stop requested before the first iteration ends the case with its own
// status line: nothing of the load was carried.
TEST_F(Solve2d, AStopBeforeTheFirstStepHasItsStatusLine) {
  test::write_file(dir.file("stop"), "1\n");
  solve2d(0.0, H, 0.0);
  EXPECT_EQ(status, status::STOPPED);
  EXPECT_EQ(lines("status"), (Lines{"    4 ANALYSIS STOPPED BY THE USER"}));
}

// The pile fixed in a cap that is free to rotate is a free-head pile.
TEST_F(Solve2d, FreeHeadPileMatchesTheBeamOnAnElasticFoundation) {
  solve2d(0.0, H, 0.0);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(head_y() / (2.0 * H * BETA / K), 1.0, 0.005);
  EXPECT_NEAR(largest_moment() / (0.3224 * H / BETA), 1.0, 0.005);
  EXPECT_EQ(lines("status").back(), "    1 ANALYSIS COMPLETED");
}

// With the cap rotation prescribed zero (a point of definition at the
// origin: loads along X and Y, the rotation held) the head is fixed.
TEST_F(Solve2d, PrescribedZeroRotationFixesTheHead) {
  LCASE.LCSPEC(1) = 1;
  pd_flags[0] = pd_flags[1] = 1;
  pd_flags[2] = 0;
  pd_loads[1] = H;
  solve2d(0.0, H, 0.0);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(head_y() / (H * BETA / K), 1.0, 0.005);
  EXPECT_NEAR(largest_moment() / (H / (2.0 * BETA)), 1.0, 0.005);
  EXPECT_NEAR(PTRES.PTGC(1, 3), 0.0, 1e-9);  // the head slope
}

// The same pile in three dimensions, loaded along Y: the same deflection
// and moments.
TEST_F(Solve2d, SameAsTheThreeDimensionalSolver) {
  solve2d(0.0, H, 0.0);
  ASSERT_EQ(status, 0);
  const double y2 = head_y(), m2 = largest_moment();
  RUNCTL.IANTYP = 3;
  COLLBL(3);
  CapVector P3{{0.0, H, 0.0, 0.0, 0.0, 0.0}};
  CapVector lo, dout, pl, pv;
  double pp[3] = {};
  int32_t pf[6] = {};
  ENVRES.NCASEA = 1;
  SOLVE(0, status, lo, dout, P3, pl, pv, pp, pf);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(head_y() / y2, 1.0, 0.001);
  EXPECT_NEAR(largest_moment() / m2, 1.0, 0.001);
}

// The load fractions of the steps, from the runtime file: FINCR 1 one step;
// 0.3 the steps 0.3, 0.6, 0.9 and the clipped 1.0; a factor above 1 no step
// and a partial solution at 0 percent of the load.
TEST_F(Solve2d, LoadStepsFollowTheIncrementFactor) {
  struct Case {
    double fincr;
    Lines steps;
    std::string status_line;
  } cases[] = {
      {1.0, {"     STEP     1, TCUR     1.0000, DTCUR     1.0000"}, "    1 ANALYSIS COMPLETED"},
      {0.3,
       {"     STEP     1, TCUR     0.3000, DTCUR     0.3000",
        "     STEP     2, TCUR     0.6000, DTCUR     0.3000",
        "     STEP     3, TCUR     0.9000, DTCUR     0.3000",
        "     STEP     4, TCUR     1.0000, DTCUR     0.3000"},
       "    1 ANALYSIS COMPLETED"},
      {1.5, {}, "    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fincr);
    SetUp();
    CURCTL.CTL.FINCR = c.fincr;
    solve2d(0.0, H, 0.0);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(lines_with("runtime", "     STEP "), c.steps);
    EXPECT_EQ(lines("status").back(), c.status_line);
    TearDown();
  }
}

// A lateral analysis that never closes fails every step at once: the
// increment halves (0.5, 0.25, 0.125) until it falls below FINCMN, the
// stepping is abandoned with the no-closure warning and no step converged.
TEST_F(Solve2d, PileFailureHalvesTheIncrementUntilAbandoned) {
  CURCTL.CTL.MAXITP = 1;
  CURCTL.CTL.FINCR = 0.5;
  CURCTL.CTL.FINCMN = 0.1;
  solve2d(0.0, H, 0.0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lines_with("runtime", "     STEP "),
            (Lines{"     STEP     1, TCUR     0.5000, DTCUR     0.5000",
                   "     STEP     1, TCUR     0.2500, DTCUR     0.2500",
                   "     STEP     1, TCUR     0.1250, DTCUR     0.1250"}));
  EXPECT_EQ(lines_with("runtime", "     ** WARNING **  NO CLOSURE ON LATERAL").size(), 1u);
  EXPECT_EQ(lines("status").back(), "    3 NO CONVERGENCE ON PILE CAP");
}

}  // namespace
}  // namespace korva
