// The pile-cap passive-resistance element: its nodes and soil layers, its
// force on the cap from linear springs and from the elastic-subgrade p-y
// rule, its tangent by differences, the two-dimensional form, and the
// failures (element below the profile, an increment count that does not
// fit the node tables, a status that is already set).
//
// Expected forces by hand. Element of length L = 2 in N = 4 increments
// (h = 0.5), node weights w = (h/2, h, h, h, h/2) and levers from the head
// c = (h/4, h, 2h, 3h, Nh - h/4) = (0.125, 0.5, 1, 1.5, 1.875). With the
// node springs k = (1, 2, 3, 4, 5):
//   A0 = sum k w = 6,         A1 = sum k w c = 7.375,
//   B1 = sum k w (j-1)h = 7.5, B2 = sum k w c (j-1)h = 10.9375.
// For a uniform spring k: sum w = L, sum w c = L^2 / 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/capdata.h"
#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "soil/py_fixture.h"
#include "soil/soil_fixture.h"
#include "solver/capelements.h"
#include "testutil.h"

namespace korva {
namespace {

constexpr double HALF_PI = 1.5707963267948966;
constexpr int E = 2;  // element row: one pile in the model

const double A0 = 6.0, A1 = 7.375, B1 = 7.5, B2 = 10.9375;

// The element force at the Jacobian's perturbed states: records each state
// and evaluates the element there.
std::vector<std::array<double, 6>> element_states;
void record_element(CapVector& F, const CapVector& U, int32_t& status) {
  element_states.push_back({U[0], U[1], U[2], U[3], U[4], U[5]});
  PELSUM(F, U, status);
}

// An element force evaluation on plain arrays, for a table that holds
// evaluations of either dimension: the vectors copied in and the force out.
template <class Vector, void (*evaluate)(Vector&, const Vector&, int32_t&)>
void on_arrays(double* F, const double* U, int32_t& status) {
  Vector f, u;
  std::copy_n(F, Vector::size(), f.data());
  std::copy_n(U, Vector::size(), u.data());
  evaluate(f, u, status);
  std::copy_n(f.data(), Vector::size(), F);
}

class PassiveElement : public test::PyTest {
 protected:
  void SetUp() override {
    test::PyTest::SetUp();
    RUNCTL.NPILE = 1;
    RUNCTL.ICAPOP = 2;
    RUNCTL.IUSRPY = 0;
    CAPPAS.IPASMD = 1;
    CAPPAS.NPASIN = 4;
    CAPELM.ELLEN = 2.0;
    RUNCTL.CAPDIM[2] = 3.0;  // cap width
    RUNCTL.CAPDIM[3] = 2.0;  // cap thickness
    PILPRP.NPPROP = 0;       // the element's property set is set 1
    // Its set: one section as long as the cap is thick, as wide as the cap.
    test::set_section(1, 4, 2.0, 3.0);
    PILTAB.IPROP(E) = 1;
    PILTAB.ALPHA(E) = 0.0;
    PILTAB.BETA(E) = HALF_PI;
    PILTAB.THETA(E) = 0.0;
    PILTAB.PNUM(E) = 1.0;
    PILTAB.PFAC(E) = 1.0;
    PILTAB.YFAC(E) = 1.0;
    head(0.0);
    element_states.clear();
  }
  void TearDown() override {
    close_all_units();
    CURCTL.ILINSP = 0;
    RUNCTL.ICAPOP = 0;
    RUNCTL.IUSRPY = 0;
    RUNCTL.ERRDET.clear();
    test::PyTest::TearDown();
  }
  void head(double x) {
    PILTAB.XHEAD(E) = x;
    PILTAB.XOFF(E) = x;
    PILTAB.YOFF(E) = 0.0;
    CAPELM.XHDEL = x;
  }
  void layers(const std::vector<std::pair<double, double>>& tb) {
    std::vector<test::SoilLayer> v;
    for (auto [t, b] : tb) v.push_back(test::uniform_layer(12, t, b, 0.05, 0.0, 0.0));
    test::set_profile(v);
    PILTAB.GROUND(E) = SOILPRF.LAYTOP(1) - PILTAB.XHEAD(E);
  }
  // Linear springs k = (1, 2, 3, 4, 5) read back as the element's row.
  void linear_springs() {
    CURCTL.ILINSP = 1;
    for (int j = 1; j <= 5; ++j) EQSTIF.EQKNOD(E, j) = double(j);
  }
  void open_reports() {
    ASSERT_EQ(open_unit(unit::RESULTS, dir_.file("results")), 0);
    ASSERT_EQ(open_unit(unit::RUNTIME, dir_.file("runtime")), 0);
  }
  std::string report(const char* name) {
    close_all_units();
    return test::read_file(dir_.file(name));
  }
  test::TempDir dir_;
};

TEST_F(PassiveElement, NodesAndLayers) {
  struct Case {
    const char* what;
    double head;
    std::vector<std::pair<double, double>> layers;
    std::vector<int32_t> first, last;
  };
  // Nodes at head + 0, 0.5, 1, 1.5, 2 in every case.
  const Case cases[] = {
      {"one layer holds all nodes", 0.0, {{0, 10}}, {1}, {5}},
      {"a node on a layer top belongs to the lower layer", 0.0, {{0, 1}, {1, 10}}, {1, 3}, {2, 5}},
      {"the tip on a layer bottom belongs to the upper layer", 0.0, {{0, 2}, {2, 10}}, {1, 0},
       {5, 0}},
      {"layers below the tip hold no node", 0.0, {{0, 10}, {10, 20}, {20, 30}}, {1, 0, 0},
       {5, 0, 0}},
      {"head above the profile: the nodes above it belong to none", -1.0, {{0, 10}}, {3}, {5}},
      // Nodes at 2 .. 4: all lie in layer 3.
      {"head below two layer tops", 2.0, {{0, 0.5}, {0.5, 1}, {1, 10}}, {0, 0, 1}, {0, 0, 5}},
      // Nodes at 0, 0.5, 1: the node at 1 passes the tops at 0.6 and 0.9.
      {"a thin layer between two nodes holds none", 0.0, {{0, 0.6}, {0.6, 0.9}, {0.9, 10}},
       {1, 0, 3}, {2, 0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    head(c.head);
    layers(c.layers);
    int32_t status = 0;
    PELNODE(status);
    EXPECT_EQ(status, 0);
    for (int j = 1; j <= 5; ++j) EXPECT_DOUBLE_EQ(NODTAB.DNODE(E, j), c.head + 0.5 * (j - 1));
    for (std::size_t L = 0; L < c.first.size(); ++L) {
      EXPECT_EQ(NODTAB.NDLAYF(E, int(L) + 1), c.first[L]) << "layer " << L + 1;
      EXPECT_EQ(NODTAB.NDLAYL(E, int(L) + 1), c.last[L]) << "layer " << L + 1;
    }
  }
}

TEST_F(PassiveElement, BelowTheProfileByAnyAmountIsFatal) {
  struct Case {
    const char* what;
    double bottom;
    int32_t status;
  };
  const Case cases[] = {
      {"tip exactly on the deepest bottom", 2.0, 0},
      {"tip 1e-12 below the deepest bottom", 2.0 - 1e-12, 3},
      {"tip far below", 1.0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_reports();
    layers({{0.0, c.bottom}});
    int32_t status = 0;
    PELNODE(status);
    EXPECT_EQ(status, c.status);
    const std::string results = report("results"), runtime = report("runtime");
    if (c.status == 0) {
      EXPECT_EQ(results, "");
      continue;
    }
    for (const std::string& text : {results, runtime}) {
      EXPECT_NE(text.find("**** FATAL ERROR ****"), std::string::npos);
      EXPECT_NE(text.find("THE PILE LENGTH,   0.20D+01"), std::string::npos) << text;
    }
  }
  // The force of a failed element is zero, in both dimensions.
  layers({{0.0, 1.0}});
  linear_springs();
  const CapVector U{0, 0.01, 0.02, 0, 0, 0};
  CapVector F{1, 1, 1, 1, 1, 1};
  int32_t status = 0;
  PELSUM(F, U, status);
  EXPECT_EQ(status, 3);
  for (double f : F) EXPECT_EQ(f, 0.0);
  const PlaneVector U2{0, 0.01, 0};
  PlaneVector F2{1, 1, 1};
  status = 0;
  PELSUM2D(F2, U2, status);
  EXPECT_EQ(status, 3);
  for (double f : F2) EXPECT_EQ(f, 0.0);
}

TEST_F(PassiveElement, StatusAlreadySetIsKeptAndGivesNoForce) {
  layers({{0.0, 10.0}});
  linear_springs();
  const CapVector U{0, 0.01, 0, 0, 0, 0};
  CapVector F{1, 1, 1, 1, 1, 1};
  int32_t status = 7;
  PELSUM(F, U, status);
  EXPECT_EQ(status, 7);
  for (double f : F) EXPECT_EQ(f, 0.0);
  status = 7;
  PELNODE(status);
  EXPECT_EQ(status, 7);
}

TEST_F(PassiveElement, IncrementCountOutsideTheNodeTables) {
  layers({{0.0, 10.0}});
  for (int32_t n : {0, -3, MXINC + 1}) {
    SCOPED_TRACE(n);
    CAPPAS.NPASIN = n;
    RUNCTL.ERRDET.clear();
    int32_t status = 0;
    PELNODE(status);
    EXPECT_EQ(status, status::BAD_CONTROL);
    EXPECT_NE(RUNCTL.ERRDET.find("PASSIVE-RESISTANCE RECORD, NUMBER OF INCREMENTS = " +
                                 std::to_string(n)),
              std::string::npos);
    CapVector F{1, 1, 1, 1, 1, 1};
    const CapVector U{0, 0.01, 0, 0, 0, 0};
    status = 0;
    PELSUM(F, U, status);
    EXPECT_EQ(status, status::BAD_CONTROL);
    for (double f : F) EXPECT_EQ(f, 0.0);
  }
}

// Piles that fill the node tables leave the element no row of its own
// (row NPILE + 1 = MXPILE + 1): every force evaluation, in three and in two
// dimensions, ends with the count error and its message and gives no force.
TEST_F(PassiveElement, PilesFillingTheNodeTablesLeaveNoRow) {
  layers({{0.0, 10.0}});
  RUNCTL.NPILE = MXPILE;
  using Evaluation = void (*)(double*, const double*, int32_t&);
  const struct {
    const char* name;
    Evaluation evaluate;
    int n;  // force terms
  } cases[] = {{"PELFOR", PELFOR, 6},
               {"PELSUM", on_arrays<CapVector, PELSUM>, 6},
               {"PELSUM2D", on_arrays<PlaneVector, PELSUM2D>, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RUNCTL.ERRDET.clear();
    const CapVector U{0, 0.01, 0.02, 0, 0, 0};
    CapVector F{1, 1, 1, 1, 1, 1};
    int32_t status = 0;
    c.evaluate(F.data(), U.data(), status);
    EXPECT_EQ(status, status::TOO_MANY);
    EXPECT_NE(RUNCTL.ERRDET.find("THE PILES FILL THE NODE TABLES (" + std::to_string(MXPILE) +
                                 " PILES, AT MOST " + std::to_string(MXPILE - 1)),
              std::string::npos);
    for (int i = 0; i < c.n; ++i) EXPECT_EQ(F[i], 0.0) << i;
  }
}

TEST_F(PassiveElement, UserCurvesPlaceTheNodesOnly) {
  layers({{0.0, 1.0}});  // shorter than the element: no depth test here
  RUNCTL.IUSRPY = 1;
  NODTAB.NDLAYF(E, 1) = 4;
  NODTAB.NDLAYL(E, 1) = 4;
  int32_t status = 0;
  PELNODE(status);
  EXPECT_EQ(status, 0);
  for (int j = 1; j <= 5; ++j) EXPECT_DOUBLE_EQ(NODTAB.DNODE(E, j), 0.5 * (j - 1));
  EXPECT_EQ(NODTAB.NDLAYF(E, 1), 0);
  EXPECT_EQ(NODTAB.NDLAYL(E, 1), 0);
  // No layer holds a node: outside the linear-spring mode no force.
  const CapVector U{0, 0.01, 0.02, 0, 0, 0};
  CapVector F{1, 1, 1, 1, 1, 1};
  PELSUM(F, U, status);
  EXPECT_EQ(status, 0);
  for (double f : F) EXPECT_EQ(f, 0.0);
}

TEST_F(PassiveElement, ForceFromLinearSprings) {
  layers({{0.0, 10.0}});
  linear_springs();
  PILTAB.PNUM(E) = 2.0;
  struct Case {
    const char* what;
    double head;
    CapVector U;
    double F[6];
  };
  const double P = 2.0, d = 0.01, r = 0.001;
  const Case cases[] = {
      {"Y translation, head at the origin", 0.0, {0, d, 0, 0, 0, 0},
       {0, -P * A0 * d, 0, 0, 0, -P * A1 * d}},
      {"Z translation, head at the origin", 0.0, {0, 0, d, 0, 0, 0},
       {0, 0, -P * A0 * d, 0, P * A1 * d, 0}},
      // The head node does not move: it carries no reaction.
      {"rotation about Z only", 0.0, {0, 0, 0, 0, 0, r}, {0, -P * B1 * r, 0, 0, 0, -P * B2 * r}},
      {"rotation about Y only", 0.0, {0, 0, 0, 0, r, 0}, {0, 0, P * B1 * r, 0, -P * B2 * r, 0}},
      // Head 3 below the origin: the head force's moment arm adds 3 F2.
      {"Y translation, head below the origin", 3.0, {0, d, 0, 0, 0, 0},
       {0, -P * A0 * d, 0, 0, 0, -P * A1 * d - 3.0 * P * A0 * d}},
      {"vertical movement and twist give nothing", 0.0, {0.5, 0, 0, 0.2, 0, 0},
       {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    head(c.head);
    layers({{-5.0, 10.0}});
    PYLAY.GRNDX(E) = 123.0;
    CapVector F;
    int32_t status = 0;
    PELSUM(F, c.U, status);
    EXPECT_EQ(status, 0);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(F[i], c.F[i], 1e-15) << "component " << i + 1;
    EXPECT_EQ(PYLAY.GRNDX(E), 123.0) << "no p-y generation in the linear-spring mode";
    EXPECT_EQ(PYWHL.IPYCAP, 0);
  }
}

TEST_F(PassiveElement, ForceFromTheElasticSubgrade) {
  // Elastic subgrade without a transfer limit: p = D ES y, D the width 3 of
  // the element's section, ES = 100: k = 300 at every node. Element head 10
  // below the ground surface at 0.
  test::SoilLayer l = test::uniform_layer(12, 0.0, 100.0, 0.05, 0.0, 0.0);
  l.k[0] = l.k[1] = 100.0;
  test::set_profile({l});
  head(10.0);
  PILTAB.GROUND(E) = 0.0 - 10.0;
  const double k = 300.0, L = 2.0, d = 0.01;
  const CapVector U{0, d, 0, 0, 0, 0};
  CapVector F;
  int32_t status = 0;
  PELSUM(F, U, status);
  ASSERT_EQ(status, 0);
  // Head force -k d L and moment -k d L^2/2, carried 10 up to the origin.
  const double f2 = -k * d * L, f6 = -k * d * L * L / 2.0;
  const double want[6] = {0, f2, 0, 0, 0, f6 + 10.0 * f2};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(F[i], want[i], 1e-12) << "component " << i + 1;
  EXPECT_EQ(PYWHL.IPYCAP, 0);

  // A diagonal movement of the same size gives the same resultant per node.
  const double s = d / std::sqrt(2.0);
  const CapVector Ud{0, s, s, 0, 0, 0};
  PELSUM(F, Ud, status);
  EXPECT_NEAR(F[1], -k * s * L, 1e-12);
  EXPECT_NEAR(F[2], -k * s * L, 1e-12);
}

TEST_F(PassiveElement, TangentOfLinearSprings) {
  layers({{-5.0, 10.0}});
  linear_springs();
  const double P = 2.0, x0 = 3.0;
  PILTAB.PNUM(E) = P;
  head(x0);
  // F2 = f2, F3 = f3, F5 = f5 - x0 f3, F6 = f6 + x0 f2 with
  // f2 = -P (A0 u2 + B1 u6), f6 = -P (A1 u2 + B2 u6),
  // f3 = -P (A0 u3 - B1 u5), f5 = P (A1 u3 - B2 u5),
  // u2 = U2 + x0 U6, u3 = U3 - x0 U5.
  double Kx[6][6] = {};
  Kx[1][1] = -P * A0;
  Kx[1][5] = -P * (A0 * x0 + B1);
  Kx[5][1] = -P * (A1 + x0 * A0);
  Kx[5][5] = -P * (A1 * x0 + B2) - x0 * P * (A0 * x0 + B1);
  Kx[2][2] = -P * A0;
  Kx[2][4] = P * (A0 * x0 + B1);
  Kx[4][2] = P * (A1 + x0 * A0);
  Kx[4][4] = -P * (A1 * x0 + B2) - x0 * P * (A0 * x0 + B1);

  CapVector U{0.001, 0.002, -0.003, 0.0001, 0.0002, -0.0003};
  const double U0[6] = {0.001, 0.002, -0.003, 0.0001, 0.0002, -0.0003};
  const CapVector V;
  double K[36];
  int32_t status = 0;
  element_jacobian(K, U, V, 1, 1, status, record_element);
  EXPECT_EQ(status, 0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(U[i], U0[i]) << "U restored";
    for (int j = 0; j < 6; ++j) {
      EXPECT_NEAR(K[6 * j + i], Kx[i][j], 1e-6 * (1.0 + std::fabs(Kx[i][j])))
          << i + 1 << "," << j + 1;
    }
  }
  // One element force evaluation per perturbed state (and no other): + then
  // -, components 1 to 6, base steps with the flag 1.
  ASSERT_EQ(element_states.size(), 12u);
  const double hT = 1.0000000116860974e-7, hR = 9.999999864239723e-12;
  for (int s = 0; s < 12; ++s) {
    const int k = s % 6;
    const double h = k < 3 ? hT : hR;
    for (int i = 0; i < 6; ++i) {
      const double want = i == k ? (s < 6 ? U0[i] + h : U0[i] - h) : U0[i];
      EXPECT_EQ(element_states[std::size_t(s)][std::size_t(i)], want) << s << " " << i;
    }
  }

  // PELJAC gives the same tangent and evaluates no group force: a group
  // force evaluation would clear the pile's force row first.
  PILMAT.PFORCE(1, 2, 1) = 7.0;
  double Kj[36];
  PELJAC(Kj, U, V, 1, 1, status);
  EXPECT_EQ(status, 0);
  for (int k = 0; k < 36; ++k) EXPECT_EQ(Kj[k], K[k]) << k;
  EXPECT_EQ(PILMAT.PFORCE(1, 2, 1), 7.0);
}

TEST_F(PassiveElement, TangentStepsFollowTheIteration) {
  layers({{-5.0, 10.0}});
  linear_springs();
  struct Case {
    const char* what;
    int32_t units, iter, flag;
    double hT, hR;
  };
  const Case cases[] = {
      {"iteration 1 without the flag", 1, 1, 0, 1.0000000116860974e-7 * 9.999999747378752e-5,
       9.999999864239723e-12},
      {"iteration 2 without the flag", 1, 2, 0, 1.0000000116860974e-7 * 9.999999747378752e-5,
       9.999999864239723e-12},
      {"SI with the flag", 2, 1, 1, 2.539999998986295e-9, 9.999999864239723e-12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RUNCTL.IUNITS = c.units;
    element_states.clear();
    CapVector U;
    double K[36];
    const CapVector V;
    int32_t status = 0;
    element_jacobian(K, U, V, c.iter, c.flag, status, record_element);
    ASSERT_EQ(element_states.size(), 12u);
    EXPECT_EQ(element_states[0][0], c.hT);
    EXPECT_EQ(element_states[3][3], c.hR);
    EXPECT_EQ(element_states[6][0], -c.hT);
    // Linear springs: the same tangent whatever the step.
    EXPECT_NEAR(K[6 * 1 + 1], -A0, 1e-6);
  }
  RUNCTL.IUNITS = 1;
}

TEST_F(PassiveElement, TwoDimensions) {
  layers({{-5.0, 10.0}});
  linear_springs();
  const double P = 2.0, x0 = 3.0;
  PILTAB.PNUM(E) = P;
  head(x0);
  struct Case {
    const char* what;
    double batter;
    PlaneVector U;
  };
  const Case cases[] = {
      {"horizontal translation", 0.0, {0, 0.01, 0}},
      {"translation the other way", 0.0, {0, -0.01, 0}},
      {"rotation", 0.0, {0, 0, 0.001}},
      {"battered row, all three", 0.3, {0.004, 0.01, 0.001}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PILTAB.BATTER(E) = c.batter;
    const double cb = std::cos(c.batter), sb = std::sin(c.batter);
    // Head movement across the element and its rotation (y0 = 0).
    const double u2 = -sb * c.U[0] + cb * c.U[1] + x0 * cb * c.U[2];
    const double u3 = c.U[2];
    const double V = -(A0 * u2 + B1 * u3), M = -(A1 * u2 + B2 * u3);
    const double g2 = P * V, g3 = P * M;
    const double want[3] = {-sb * g2, cb * g2, x0 * cb * g2 + g3 + (x0 * sb) * 0.0};
    PlaneVector F;
    int32_t status = 0;
    PELSUM2D(F, c.U, status);
    EXPECT_EQ(status, 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(F[i], want[i], 1e-14) << "component " << i + 1;
  }
  // The same element in three dimensions gives the same horizontal force
  // and moment.
  PILTAB.BATTER(E) = 0.0;
  const PlaneVector U2{0, 0.01, 0.001};
  const CapVector U3{0, 0.01, 0, 0, 0, 0.001};
  PlaneVector F2;
  CapVector F3;
  int32_t status = 0;
  PELSUM2D(F2, U2, status);
  PELSUM(F3, U3, status);
  EXPECT_NEAR(F2[1], F3[1], 1e-15);
  EXPECT_NEAR(F2[2], F3[5], 1e-15);
}

}  // namespace
}  // namespace korva
