#include "solver/group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/numeric.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/unitnumbers.h"
#include "pile/llp.h"
#include "pile/pilef.h"
#include "pile/ptrans.h"
#include "soil/py_fixture.h"
#include "soil/soil.h"
#include "soil/soil_fixture.h"
#include "testutil.h"

namespace korva {
namespace {

const double HALF_PI = std::acos(-1.0) / 2.0;

// C = A B, 6 x 6 by columns.
void product(double* C, const double* A, const double* B) {
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) {
      double s = 0.0;
      for (int k = 0; k < 6; ++k) s += A[6 * k + i] * B[6 * j + k];
      C[6 * j + i] = s;
    }
}

double largest(const double* K) {
  double m = 0.0;
  for (int k = 0; k < 36; ++k) m = std::max(m, std::fabs(K[k]));
  return m;
}

// Piles of one property set (constant section EI) in one soil layer from a
// little above the heads to well below the tips.
class GroupTest : public test::PyTest {
 protected:
  void SetUp() override {
    PyTest::SetUp();
    RUNCTL.IANTYP = 3;
    RUNCTL.IPRINT = 0;
    RUNCTL.IWRN25 = 0;
    RUNCTL.IPILER = 0;
    RUNCTL.INLEI = 0;
    RUNCTL.IUSRPY = 0;
    RUNCTL.IBATAD = 0;
    RUNCTL.IGRPRF = 0;
    CURCTL.CTL.MAXITP = 100;
    CURCTL.CTL.TOLPIL = 1.0e-10;
    CURCTL.CTL.IAXVAR = 0;
    CURCTL.CTL.NTHREQ = 0;
  }
  void TearDown() override {
    CURCTL.ILINSP = 0;
    RUNCTL.NPILE = 0;
    PyTest::TearDown();
  }

  void set_rigidity(int32_t set, double EI) {
    for (int e = 1; e <= 2; ++e) {
      SECTAB.SEIZ(set, 1, e) = EI;
      SECTAB.SEIY(set, 1, e) = EI;
      SECTAB.SAREA(set, 1, e) = 1.0;
      SECTAB.SIZ(set, 1, e) = 1.0;
      SECTAB.SIY(set, 1, e) = 1.0;
    }
  }
  // Pile p of set `set`: vertical, head at (x, y, z), fixed in both
  // directions, standing for one pile.
  void add_pile(int32_t p, int32_t set, double x, double y, double z) {
    RUNCTL.NPILE = std::max(RUNCTL.NPILE, p);
    PILTAB.IPROP(p) = set;
    PILTAB.XHEAD(p) = PILTAB.XOFF(p) = x;
    PILTAB.YHEAD(p) = y;
    PILTAB.ZHEAD(p) = z;
    PILTAB.ALPHA(p) = 0.0;
    PILTAB.BETA(p) = HALF_PI;
    PILTAB.THETA(p) = 0.0;
    PILTAB.IHCON(p) = 2;
    PILTAB.IHCONY(p) = 2;
    PILTAB.PNUM(p) = 1.0;
    PILTAB.FAXL(p) = 1.0;
    PILTAB.PFAC(p) = PILTAB.YFAC(p) = 1.0;
  }

  // Linear piles: springs k per unit length at every node, EI = 1e6, long
  // enough to act as infinitely long (10 / beta).
  static constexpr double EI = 1.0e6, K = 1.0;
  const double BETA = std::pow(K / (4.0 * EI), 0.25);
  const double LEN = 10.0 / BETA;
  static constexpr int INC = 50;
  void linear_model() {
    CURCTL.ILINSP = 1;
    const double h = LEN / INC;
    test::SoilLayer l = test::uniform_layer(1, -h, 2.0 * LEN, 0.0, 0.0, 0.0);
    l.k[0] = l.k[1] = 0.01;
    test::set_profile({l});
    test::set_section(1, INC, LEN, 24.0);
    set_rigidity(1, EI);
  }
  void linear_springs(int32_t p) {
    for (int j = 1; j <= INC + 1; ++j) EQSTIF.EQKNOD(p, j) = K;
    EQSTIF.EQKAX(p) = 2.0e4;
    EQSTIF.EQKTOR(p) = 3.0e5;
  }

  // Static soft clay (c = 3, gamma' = 0.02, e50 = 0.01) from 0 down to
  // 1000; set 1 480 long in 20 increments, set 2 len2 long in inc2, both of
  // EI 1e10 and 24 across.
  void soft_clay_sets(int inc2, double len2) {
    test::SoilLayer l = test::uniform_layer(1, 0.0, 1000.0, 0.02, 3.0, 0.0);
    l.e50[0] = l.e50[1] = 0.01;
    test::set_profile({l});
    test::set_section(1, 20, 480.0, 24.0);
    test::set_section(2, inc2, len2, 24.0);
    set_rigidity(1, 1.0e10);
    set_rigidity(2, 1.0e10);
  }

  int32_t status = 0;
};

// ---- difference steps ----

TEST_F(GroupTest, DifferenceStepsFollowTheIterationAndTheLastStep) {
  // The single-precision constants as doubles.
  const double h0 = 1.0000000116860974e-7, h0si = 2.539999998986295e-9;
  const double f4 = 9.999999747378752e-5, r11 = 9.999999864239723e-12,
               r13 = 9.999999640722308e-14, rlim = 9.999999864239723e-10;
  const CapVector zero;
  const CapVector big{100.0 * h0, 0.0, 0.0, rlim, 0.0, 0.0};  // both at their limit
  const CapVector small{0.0, 0.0, 99.0 * h0, 0.0, 0.0, 0.99 * rlim};
  const CapVector bigsi{0.0, 100.0 * h0si, 0.0, 0.0, 2.0 * rlim, 0.0};
  struct Case {
    int32_t units, iteration, flag;
    const CapVector& dU;
    double hT, hR;
  } cases[] = {
      {1, 1, 0, big, h0 * f4, r11},    // first iterations: small translation step
      {1, 2, 0, big, h0 * f4, r11},
      {1, 3, 0, zero, h0 * f4, r13},   // later, no step: both small
      {1, 3, 0, big, h0, r11},         // later, a large step: both full
      {1, 7, 0, small, h0 * f4, r13},  // just below both limits
      {1, 1, 1, zero, h0, r11},        // flag 1: full steps whatever dU
      {1, 9, 1, zero, h0, r11},
      {2, 1, 0, zero, h0si * f4, r11},  // SI
      {2, 4, 0, bigsi, h0si, r11},
      {2, 4, 1, zero, h0si, r11},
      {3, 4, 1, zero, h0, r11},  // any other units code: as English
  };
  for (const Case& c : cases) {
    RUNCTL.IUNITS = c.units;
    double hT = -1, hR = -1;
    difference_steps(c.dU, c.iteration, c.flag, hT, hR);
    EXPECT_EQ(hT, c.hT) << c.units << " " << c.iteration << " " << c.flag;
    EXPECT_EQ(hR, c.hR) << c.units << " " << c.iteration << " " << c.flag;
  }
  EXPECT_EQ(100.0 * r11, rlim);

  // From the twenty-first iteration of a step on, the steps span the pile
  // tolerance (rotations over the group's size, 1 without piles), so that
  // the differences read stiffness, not the piles' own closure; a tolerance
  // below the steps leaves them.
  RUNCTL.IUNITS = 1;
  RUNCTL.NPILE = 0;
  struct Late {
    int32_t iteration;
    double tolerance, hT, hR;
  } late[] = {
      {20, 1.0e-5, h0, r11},
      {21, 1.0e-5, 1.0e-5, 1.0e-5},
      {40, 2.5e-8, h0, 2.5e-8},  // the larger of the two
      {21, 1.0e-12, h0, r11},
  };
  for (const Late& c : late) {
    CURCTL.CTL.TOLPIL = c.tolerance;
    double hT = -1, hR = -1;
    difference_steps(big, c.iteration, 0, hT, hR);
    EXPECT_EQ(hT, c.hT) << c.iteration << " " << c.tolerance;
    EXPECT_EQ(hR, c.hR) << c.iteration << " " << c.tolerance;
  }
  // A step whose matrix was found far stiffer than the piles' answer forms
  // the later ones so from any iteration on, its third as its first.
  CURCTL.CTL.TOLPIL = 1.0e-5;
  for (int32_t iteration : {1, 3, 21, 40}) {
    double hT = -1, hR = -1;
    difference_steps(big, resolved_differences_iteration(iteration), 0, hT, hR);
    EXPECT_EQ(hT, 1.0e-5) << iteration;
    EXPECT_EQ(hR, 1.0e-5) << iteration;
  }
}

// ---- one pile ----

TEST_F(GroupTest, PileAtTheOriginGivesItsHeadForceAndStiffness) {
  linear_model();
  add_pile(1, 1, 0.0, 0.0, 0.0);
  linear_springs(1);
  const CapVector U{{0.01, 0.2, -0.1, 0.001, -0.002, 0.003}};
  CapVector F;
  FVEC(F, U, status);
  ASSERT_EQ(status, 0);
  auto w = std::make_unique<PileWork>();
  PileOutcome out;
  CapVector fh;
  PILEF(1, fh, U, *w, out);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(F[i], fh[i]) << "component " << i + 1;
    EXPECT_EQ(PILMAT.PFORCE(1, i + 1, 1), fh[i]);
  }

  const CapVector dU;
  double Kc[36], Kh[36];
  STIFF(Kc, U, dU, 1, 1, status);
  PSTIFF(1, Kh, U, dU, 1, 1, status);
  ASSERT_EQ(status, 0);
  for (int k = 0; k < 36; ++k) EXPECT_EQ(Kc[k], Kh[k]) << "element " << k;
}

// The twelve analyses of a pile's stiffness share its p-y curves: the
// matrix is still, bit for bit, the central differences of twelve force
// evaluations that each generate their curves from scratch, pile after pile
// on one workspace (piles of different lengths, ground lines and heads, so
// that curves kept from the wrong pile would show).
TEST_F(GroupTest, StiffnessOfNonlinearPilesIsTheDifferenceOfFreshAnalyses) {
  soft_clay_sets(30, 720.0);
  for (int32_t p = 1; p <= 3; ++p) {
    add_pile(p, p == 2 ? 2 : 1, 0.0, 36.0 * p, 0.0);
    PILTAB.GROUND(p) = 6.0 * (p - 1);
    PILTAB.IHCON(p) = p;
    PILTAB.HSPRZ(p) = PILTAB.HSPRY(p) = 1.0e8;
  }
  const CapVector uh{{0.05, 0.3, -0.2, 0.001, 0.0008, -0.0012}};
  const CapVector dU{0.0, 0.02, 0.01, 0.0, 0.0, 1.0e-5};
  for (int32_t p = 1; p <= 3; ++p) {
    double Kh[36];
    PSTIFF(p, Kh, uh, dU, 4, 0, status);
    ASSERT_EQ(status, 0);
    double hT = 0.0, hR = 0.0;
    difference_steps(dU, 4, 0, hT, hR);
    const double h[6] = {hT, hT, hT, hR, hR, hR};
    for (int j = 0; j < 6; ++j) {
      CapVector up = uh, um = uh, Fp, Fm;
      up[j] += h[j];
      um[j] -= h[j];
      pile_force(p, Fp, up, status);
      pile_force(p, Fm, um, status);
      ASSERT_EQ(status, 0);
      for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Kh[6 * j + i], (Fp[i] - Fm[i]) / h[j] * 0.5) << p << ": " << i + 1 << "," << j + 1;
    }
    EXPECT_LT(Kh[6 * 1 + 1], 0.0) << p;
  }
}

// The pile-head matrix of a linear vertical pile at the origin: the lateral
// terms of the beam on an elastic foundation with the head held (shear
// k/beta per unit deflection, moment k/(2 beta^2)), symmetric, all negative
// on the diagonal (the force of the pile on the cap opposes the movement).
TEST_F(GroupTest, HeadMatrixOfALinearPile) {
  linear_model();
  add_pile(1, 1, 0.0, 0.0, 0.0);
  linear_springs(1);
  const CapVector uh{};
  const CapVector dU;
  double Kh[36];
  PSTIFF(1, Kh, uh, dU, 1, 1, status);
  ASSERT_EQ(status, 0);
  ColMatrix k{Kh, 6};
  const double kyy = K / BETA, kym = K / (2.0 * BETA * BETA);
  // 50 increments (beta h = 0.2): the difference scheme is within 3 %.
  EXPECT_NEAR(k(2, 2) / -kyy, 1.0, 0.03);
  EXPECT_NEAR(k(3, 3) / -kyy, 1.0, 0.03);
  EXPECT_NEAR(std::fabs(k(6, 2)) / kym, 1.0, 0.03);
  EXPECT_NEAR(std::fabs(k(5, 3)) / kym, 1.0, 0.03);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j < i; ++j)
      EXPECT_NEAR(k(i, j), k(j, i), 1e-3 * largest(Kh)) << i << " " << j;
}

// An offset, battered pile: its matrix at the origin is T Kh Tt, Kh being its
// head matrix; and being linear, Kh is the vertical pile's matrix turned
// into structure axes, R Kv Rt.
TEST_F(GroupTest, OffsetBatteredPileMovesItsHeadMatrixToTheOrigin) {
  linear_model();
  add_pile(1, 1, 0.0, 0.0, 0.0);
  linear_springs(1);
  const CapVector zero;
  double Kv[36];
  PSTIFF(1, Kv, CapVector{}, zero, 1, 1, status);

  PILTAB.XHEAD(1) = PILTAB.XOFF(1) = 6.0;
  PILTAB.YHEAD(1) = 30.0;
  PILTAB.ZHEAD(1) = -20.0;
  PILTAB.ALPHA(1) = 0.3;
  PILTAB.BETA(1) = 1.2;
  PILTAB.THETA(1) = 0.1;
  double Kc[36];
  STIFF(Kc, zero, zero, 1, 1, status);
  ASSERT_EQ(status, 0);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(PILMAT.PSTIFM(1, i, j), Kc[6 * (j - 1) + i - 1]);

  double T[36], Tt[36], R[36], Rt[36], A[36], Kh[36], B[36], expected[36];
  PTRANS(1, T, Tt, R, Rt);
  product(A, R, Kv);
  product(Kh, A, Rt);  // the head matrix in structure axes
  product(B, T, Kh);
  product(expected, B, Tt);
  const double scale = largest(expected);
  for (int k = 0; k < 36; ++k) EXPECT_NEAR(Kc[k], expected[k], 1e-6 * scale) << "element " << k;
  // The offset couples the forces into the moments at the origin.
  EXPECT_GT(std::fabs(Kc[6 * 1 + 5]), 1.0);
}

// ---- failed piles ----

class GroupFiles : public GroupTest {
 protected:
  void SetUp() override {
    GroupTest::SetUp();
    ASSERT_EQ(open_unit(unit::RESULTS, dir.file("results")), 0);
    ASSERT_EQ(open_unit(unit::RUNTIME, dir.file("runtime")), 0);
  }
  void TearDown() override {
    close_unit(unit::RESULTS);
    close_unit(unit::RUNTIME);
    GroupTest::TearDown();
  }
  std::string results() {
    flush_unit(unit::RESULTS);
    return test::read_file(dir.file("results"));
  }
  test::TempDir dir;
};

// Six piles; piles 2 and 5 (property sets 2 and 3) reach below the deepest
// layer. Their rows stay zero, the group force is the sum of the others, the
// status is the node failure's, and their messages come in pile order, the
// same for one thread as for six.
TEST_F(GroupFiles, FailedPilesLeaveTheirRowsZero) {
  linear_model();
  for (int32_t set : {2, 3}) {
    test::set_section(set, INC, (set + 1) * LEN, 24.0);
    set_rigidity(set, EI);
  }
  for (int32_t p = 1; p <= 6; ++p) {
    add_pile(p, p == 2 ? 2 : (p == 5 ? 3 : 1), 0.0, 36.0 * p, 0.0);
    linear_springs(p);
  }
  const CapVector U{{0.0, 0.1, 0.05, 0.0, 0.0, 0.0}};
  std::string text[2];
  std::vector<double> rows[2];
  for (int pass = 0; pass < 2; ++pass) {
    CURCTL.CTL.NTHREQ = pass == 0 ? 1 : 8;
    PILMAT.PFORCE(7, 1, 1) = 7.0;  // beyond NPILE: never touched
    status = 0;
    CapVector F;
    const std::string before = results();
    FVEC(F, U, status);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(PILMAT.PFORCE(7, 1, 1), 7.0);
    double sum[6] = {};
    for (int32_t p = 1; p <= 6; ++p) {
      for (int i = 1; i <= 6; ++i) {
        const double v = PILMAT.PFORCE(p, i, 1);
        rows[pass].push_back(v);
        if (p == 2 || p == 5) {
          EXPECT_EQ(v, 0.0) << p;
        }
        sum[i - 1] += v;
      }
      if (p != 2 && p != 5) {
        EXPECT_NE(PILMAT.PFORCE(p, 2, 1), 0.0) << p;
      }
    }
    for (int i = 0; i < 6; ++i) EXPECT_EQ(F[i], sum[i]);
    text[pass] = results().substr(before.size());

    double Kc[36];
    const CapVector zero;
    status = 0;
    STIFF(Kc, U, zero, 1, 0, status);
    EXPECT_EQ(status, 3);
    for (int j = 1; j <= 6; ++j)
      for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(PILMAT.PSTIFM(2, i, j), 0.0);
        EXPECT_EQ(PILMAT.PSTIFM(5, i, j), 0.0);
      }
    EXPECT_NE(PILMAT.PSTIFM(1, 2, 2), 0.0);
  }
  EXPECT_EQ(rows[0], rows[1]);
  EXPECT_EQ(text[0], text[1]);
  // Two messages, pile 2's (the shorter pile) first.
  const std::vector<std::string> lines = test::split_lines(text[0]);
  std::vector<std::string> lengths;
  for (const std::string& l : lines)
    if (l.find("THE PILE LENGTH") != std::string::npos) lengths.push_back(l);
  // Lengths in internal units: 3 and 4 times 447.2 inches.
  ASSERT_EQ(lengths.size(), 2u);
  EXPECT_NE(lengths[0].find("0.13D+04"), std::string::npos) << lengths[0];
  EXPECT_NE(lengths[1].find("0.18D+04"), std::string::npos) << lengths[1];
  // A status already set is kept.
  status = 44;
  CapVector F;
  FVEC(F, U, status);
  EXPECT_EQ(status, 44);
}

// The error word of the group: a no-closure (1) replaces an axial code (4)
// already held, but not a code of the solver (2).
TEST_F(GroupFiles, NoClosureOutranksTheAxialCode) {
  linear_model();
  add_pile(1, 1, 0.0, 0.0, 0.0);
  add_pile(2, 1, 0.0, 48.0, 0.0);
  linear_springs(1);
  linear_springs(2);
  CURCTL.CTL.MAXITP = 1;
  const CapVector U{{0.0, 0.1, 0.0, 0.0, 0.0, 0.0}};
  CapVector F;
  struct Case {
    int32_t held, expected;
  } cases[] = {{0, 1}, {4, 1}, {2, 2}, {5, 5}};
  for (const Case& c : cases) {
    RUNCTL.IPILER = c.held;
    FVEC(F, U, status);
    EXPECT_EQ(RUNCTL.IPILER, c.expected) << c.held;
  }
  EXPECT_EQ(status, 0);
}

// ---- thread counts ----

// Fifty nonlinear piles in soft clay (c = 3 psi, unit weight 0.02 pci,
// e50 = 0.01): a 10 x 5 grid at 36 inches, some battered, head connections
// mixed, one pile too long for the profile. The force, the stiffness and
// every pile's row are the same, bit for bit, on 1, 2 and 8 threads.
TEST_F(GroupFiles, FiftyPilesGiveTheSameRowsOnAnyThreadCount) {
  soft_clay_sets(20, 1200.0);
  constexpr int NP = 50;
  for (int32_t p = 1; p <= NP; ++p) {
    const int32_t r = (p - 1) / 5, c = (p - 1) % 5;
    add_pile(p, p == 17 ? 2 : 1, 0.0, 36.0 * r - 162.0, 36.0 * c - 72.0);
    PILTAB.IHCON(p) = 1 + p % 3;
    PILTAB.HSPRZ(p) = PILTAB.HSPRY(p) = 1.0e8;
    if (p % 4 == 0) {
      PILTAB.BETA(p) = HALF_PI - 0.15;
      PILTAB.ALPHA(p) = 0.4 * p;
    }
  }
  const CapVector U{{0.05, 0.3, -0.2, 0.001, 0.0008, -0.0012}};
  const CapVector dU{0.0, 0.02, 0.01, 0.0, 0.0, 1.0e-5};
  const int32_t counts[3] = {1, 2, 8};
  std::vector<double> force[3], stiff[3];
  CapVector F[3];
  double Kc[3][36];
  std::string text[3];
  for (int t = 0; t < 3; ++t) {
    CURCTL.CTL.NTHREQ = counts[t];
    RUNCTL.IPILER = 0;
    status = 0;
    const std::string before = results();
    FVEC(F[t], U, status);
    EXPECT_EQ(status, 3);
    status = 0;
    STIFF(Kc[t], U, dU, 4, 0, status);
    EXPECT_EQ(status, 3);
    text[t] = results().substr(before.size());
    for (int32_t p = 1; p <= NP; ++p)
      for (int i = 1; i <= 6; ++i) {
        force[t].push_back(PILMAT.PFORCE(p, i, 1));
        for (int j = 1; j <= 6; ++j) stiff[t].push_back(PILMAT.PSTIFM(p, i, j));
      }
  }
  for (int t = 1; t < 3; ++t) {
    ASSERT_EQ(force[t].size(), force[0].size());
    EXPECT_EQ(std::memcmp(force[t].data(), force[0].data(), force[0].size() * sizeof(double)), 0)
        << counts[t] << " threads";
    EXPECT_EQ(std::memcmp(stiff[t].data(), stiff[0].data(), stiff[0].size() * sizeof(double)), 0)
        << counts[t] << " threads";
    EXPECT_EQ(std::memcmp(F[t].data(), F[0].data(), sizeof F[0]), 0) << counts[t] << " threads";
    EXPECT_EQ(std::memcmp(Kc[t], Kc[0], sizeof Kc[0]), 0) << counts[t] << " threads";
    EXPECT_EQ(text[t], text[0]);
  }
  // The too-long pile has a zero row; the others carry lateral forces.
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(force[0][6 * 16 + i - 1], 0.0);
  EXPECT_LT(force[0][6 * 0 + 1], 0.0);
  EXPECT_GT(force[0][6 * 0 + 2], 0.0);
}

// ---- two dimensions ----

// Linear piles of a two-dimensional analysis: pile p with its head at
// vertical coordinate x and horizontal coordinate y and the batter b.
class Group2dTest : public GroupTest {
 protected:
  void SetUp() override {
    GroupTest::SetUp();
    RUNCTL.IANTYP = 2;
    linear_model();
  }
  void add_pile_2d(int32_t p, double x, double y, double b) {
    add_pile(p, 1, x, y, 0.0);
    PILTAB.YOFF(p) = y;
    PILTAB.BATTER(p) = PILTAB.ALPHA(p) = b;
    linear_springs(p);
  }
};

// A vertical pile at the origin: the head moves as the cap, and the force
// at the origin is the head force itself, the axial force from the linear
// spring EQKAX (2e4) exactly.
TEST_F(Group2dTest, VerticalPileAtTheOriginCarriesItsHeadForces) {
  add_pile_2d(1, 0.0, 0.0, 0.0);
  const PlaneVector U{{0.01, 0.2, 0.003}};
  PlaneVector F;
  FVEC2D(F, U, status);
  ASSERT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(F[0], 2.0e4 * 0.01);

  auto w = std::make_unique<PileWork>();
  PileOutcome out;
  const double T[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  Llp2dHeadForces head;
  LLP2D({1, {{U[0], U[1], U[2]}}, F[0], T, w->AXU.data(), w->AXN.data()}, head, out.status,
        w->llp, out.IPILER, out.noclose, out.soil);
  EXPECT_EQ(F[1], head.V);
  EXPECT_EQ(F[2], head.M);
  EXPECT_GT(head.V, 0.0);  // the force carried acts in the sense of the movement
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(PILMAT.PFORCE(1, i, 1), F[i - 1]);
}

// Rows standing for several piles, the axial factor, and a pile laid flat:
// with no lateral deflection and no rotation only the axial spring works.
// Batter 90 degrees, head at x = 120: the axial movement is the horizontal
// cap displacement, the axial force acts horizontally with the lever x.
TEST_F(Group2dTest, PileCountAxialFactorAndBatter) {
  const double k = 2.0e4, u = 0.01;
  struct Case {
    double x, b, pnum, faxl;
    PlaneVector U;
    PlaneVector F;
  } cases[] = {
      {0.0, 0.0, 3.0, 1.0, {u, 0.0, 0.0}, {3.0 * k * u, 0.0, 0.0}},
      {0.0, 0.0, 1.0, 0.5, {u, 0.0, 0.0}, {0.5 * k * u, 0.0, 0.0}},
      {120.0, HALF_PI, 1.0, 1.0, {0.0, u, 0.0}, {0.0, k * u, 120.0 * k * u}},
  };
  for (const Case& c : cases) {
    add_pile_2d(1, c.x, 0.0, c.b);
    PILTAB.PNUM(1) = c.pnum;
    PILTAB.FAXL(1) = c.faxl;
    PlaneVector F;
    FVEC2D(F, c.U, status);
    ASSERT_EQ(status, 0);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(F[i], c.F[i], 1e-9 * k * u * std::max(1.0, c.x)) << c.b << " component " << i;
  }
}

TEST_F(Group2dTest, NoPilesCarryNothing) {
  RUNCTL.NPILE = 0;
  const PlaneVector U{{0.1, 0.1, 0.01}};
  PlaneVector F{{9, 9, 9}};
  FVEC2D(F, U, status);
  EXPECT_EQ(status, 0);
  for (double f : F) EXPECT_EQ(f, 0.0);
}

// ---- direction-dependent reduction factors ----

// With the same factors along Y and Z the factors do not change with the
// direction, so the Jacobian with the factors following the movement is the
// plain derivative of the group force: the cap stiffness.
TEST_F(GroupTest, ReductionJacobianWithEqualFactorsIsTheCapStiffness) {
  linear_model();
  for (int32_t p = 1; p <= 3; ++p) {
    add_pile(p, 1, 0.0, 40.0 * (p - 2), 10.0 * p);
    linear_springs(p);
    PILTAB.PFACY(p) = PILTAB.PFACZ(p) = PILTAB.YFACY(p) = PILTAB.YFACZ(p) = 0.8;
  }
  const CapVector U, dU, P{0.0, 1000.0, 500.0, 0.0, 0.0, 0.0};
  double Krf[36], Kc[36];
  RUNCTL.IGRPRF = 0;
  RFJAC(Krf, U, dU, P, 1, 1, 0, status);
  for (double v : Krf) EXPECT_EQ(v, 0.0);  // no reduction factors: nothing

  RUNCTL.IGRPRF = 2;
  RFJAC(Krf, U, dU, P, 1, 1, 0, status);
  STIFF(Kc, U, dU, 1, 1, status);
  ASSERT_EQ(status, 0);
  const double scale = largest(Kc);
  for (int k = 0; k < 36; ++k) EXPECT_NEAR(Krf[k], Kc[k], 1e-6 * scale) << "element " << k;
  for (int32_t p = 1; p <= 3; ++p) EXPECT_DOUBLE_EQ(PILTAB.PFAC(p), 0.8);
}


// ---- group reduction factors kept per layout ----

// The factors of each axis and sense, asked again in any order, are the
// same bit for bit as those formed afresh; a moved pile or a changed
// diameter gives the factors of the new layout.
TEST_F(GroupTest, SpacingFactorsAreKeptPerLayoutAndSense) {
  test::set_section(1, 10, 240.0, 24.0);
  test::set_section(2, 10, 240.0, 30.0);
  RUNCTL.IAVDIA = 1;
  const double at[12][2] = {{0, 0},   {50, 10},  {100, -5}, {0, 60},   {48, 70},  {97, 55},
                            {3, 120}, {52, 118}, {96, 130}, {-40, 30}, {140, 40}, {70, 200}};
  for (int32_t p = 1; p <= 12; ++p) add_pile(p, 1 + p % 2, 0.0, at[p - 1][0], at[p - 1][1]);

  auto factors = [](bool along_y, double sense) {
    std::vector<double> f;
    if (along_y) {
      PMULTY(sense);
    } else {
      PMULTZ(sense);
    }
    for (int32_t p = 1; p <= 12; ++p) {
      f.push_back(along_y ? PILTAB.PFAC(p) : PILTAB.PFACZ(p));
      EXPECT_EQ(along_y ? PILTAB.YFAC(p) : PILTAB.YFACZ(p), 1.0);
    }
    return f;
  };
  struct Ask {
    bool along_y;
    double sense;
  } asks[] = {{true, 1.0}, {true, -1.0}, {false, 1.0}, {false, -1.0}, {true, 0.0}};
  std::vector<double> first[5];
  reset_group_factor_cache();
  for (int a = 0; a < 5; ++a) first[a] = factors(asks[a].along_y, asks[a].sense);
  EXPECT_NE(first[0], first[1]);  // the sense matters in this layout
  for (int round = 0; round < 2; ++round) {
    for (int a = 4; a >= 0; --a) {
      if (round == 1) reset_group_factor_cache();  // formed afresh
      const std::vector<double> again = factors(asks[a].along_y, asks[a].sense);
      ASSERT_EQ(again.size(), first[a].size());
      EXPECT_EQ(std::memcmp(again.data(), first[a].data(), again.size() * sizeof(double)), 0)
          << "ask " << a << " round " << round;
    }
  }

  // Two piles side by side across Y: 0.64 r^0.34 at r = 3, then at r = 2.
  RUNCTL.NPILE = 2;
  RUNCTL.IAVDIA = 0;
  PILTAB.IPROP(1) = PILTAB.IPROP(2) = 1;
  PILTAB.YHEAD(1) = PILTAB.YHEAD(2) = 0.0;
  PILTAB.ZHEAD(1) = 0.0;
  PILTAB.ZHEAD(2) = 72.0;
  PMULTY(1.0);
  EXPECT_NEAR(PILTAB.PFAC(1), 0.9298, 5e-5);
  PILTAB.ZHEAD(2) = 48.0;
  PMULTY(1.0);
  EXPECT_NEAR(PILTAB.PFAC(1), 0.8101, 5e-5);
  SECTAB.SDIAM(1, 1, 1) = 16.0;  // r = 3 again
  PMULTY(1.0);
  EXPECT_NEAR(PILTAB.PFAC(2), 0.9298, 5e-5);
  RUNCTL.IAVDIA = 0;
}

}  // namespace
}  // namespace korva
