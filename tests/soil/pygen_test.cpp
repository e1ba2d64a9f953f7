// The generation of the p-y curves of one pile: dispatch by soil type code,
// the ground line, soil movement, the pile-cap pass, the depth factors of
// TABLE J1, the equivalent depth of a deeper layer (control items 16 and 17),
// failure of a lookup, and piles evaluated in parallel. Curve values come
// from the soft clay rule written out here (inches and pounds).
#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/capdata.h"
#include "common/soiltype.h"
#include "soil/py_fixture.h"

namespace korva {
namespace {

using test::PileLayout;
using test::PyCall;

// Static soft clay with J = 0.5: pu and the cube-root curve.
double pu_soft(double c, double gam, double D, double z) {
  return std::min(3.0 + gam * z / c + 0.5 * z / D, 9.0) * c * D;
}
double p_soft(double c, double gam, double e50, double D, double z, double y) {
  const double y50 = 2.5 * e50 * D;
  if (y > 8.0 * y50) return pu_soft(c, gam, D, z);
  return 0.5 * pu_soft(c, gam, D, z) * std::cbrt(y / y50);
}

class PyGeneration : public test::PyTest {
 protected:
  void one_layer(int code) {
    test::SoilLayer l = test::uniform_layer(code, 0.0, 600.0, 0.02, 3.0, 0.0);
    l.e50[0] = l.e50[1] = 0.01;
    l.j[0] = l.j[1] = 0.5;
    test::set_profile({l});
    test::place_pile(pile_);
  }
  // Soft clay 0..120 (c = 3, gamma' = 0.02) over soft clay 120..600 (c = 6,
  // gamma' = 0.03, J = 0.5) of the given code.
  void two_layers(int code2) {
    test::SoilLayer a = test::uniform_layer(1, 0.0, 120.0, 0.02, 3.0, 0.0);
    a.e50[0] = a.e50[1] = 0.01;
    test::SoilLayer b = test::uniform_layer(code2, 120.0, 600.0, 0.03, 6.0, 0.0);
    b.e50[0] = b.e50[1] = 0.01;
    b.j[0] = b.j[1] = 0.5;
    test::set_profile({a, b});
    test::place_pile(pile_);
  }
  double p1(double z, double y) const { return p_soft(3.0, 0.02, 0.01, 24.0, z, y); }

  PileLayout pile_;
};

TEST_F(PyGeneration, CodesOutsideTheTableAreSoftClay) {
  one_layer(1);
  PyCall soft(21, 0.7);
  soft.run(pile_);
  for (const int code : {0, 15, -3, 99, 13}) {
    one_layer(code);
    PyCall call(21, 0.7);
    call.run(pile_);
    EXPECT_EQ(call.ESN, soft.ESN) << code;
    EXPECT_EQ(call.PN, soft.PN) << code;
  }
  EXPECT_STREQ(py_criterion_text(0), "SOFT CLAY CRITERIA");
  EXPECT_STREQ(py_criterion_text(15), "SOFT CLAY CRITERIA");
  EXPECT_STREQ(py_criterion_text(14), "MOD. SOFT CLAY WITH INITIAL K VALUE CRITERIA");
}

// Where a curve rises from zero deflection with no finite slope (soft clay's
// cube root and stiff clay's fourth root, without an initial line), its
// modulus at zero deflection is the secant at the smallest deflection
// evaluated: the node's layer is named; a criterion with an initial line or
// slope is not. A node takes the criterion of its own layer.
TEST_F(PyGeneration, CurvesWithoutAFiniteInitialSlopeAreNamedByLayer) {
  struct Case {
    int code;
    bool unbounded;
  } const cases[] = {{1, true},   {13, true},  {3, true},   {0, true},   {99, true},  {14, false},
                     {10, false}, {2, false},  {4, false},  {8, false},  {7, false},  {9, false},
                     {11, false}, {12, false}, {5, false}, {6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    one_layer(c.code);
    int32_t code = -1;
    EXPECT_EQ(py_unbounded_initial_slope(pile_.pile, 1, code), c.unbounded);
    EXPECT_EQ(code, c.code);
  }
  two_layers(14);  // soft clay to 120 in, over soft clay with the initial line
  int32_t code = -1;
  EXPECT_TRUE(py_unbounded_initial_slope(pile_.pile, 1, code));
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(py_unbounded_initial_slope(pile_.pile, 21, code));
  EXPECT_EQ(code, 14);
}

TEST_F(PyGeneration, GroundLine) {
  struct Case {
    const char* what;
    double ground;
    int first_evaluated;   // first node with a computed modulus
    int cleared_to;        // nodes 1..cleared_to get 0
    int kept;              // node that keeps the caller's value (0: none)
  };
  const Case cases[] = {
      {"node 3 exactly at the ground line", 48.0, 4, 2, 3},
      {"head below the ground line", -10.0, 1, 0, 0},
      {"every node above the ground line", 1000.0, 99, 21, 0},
  };
  for (const Case& c : cases) {
    pile_.ground = c.ground;
    one_layer(1);
    PyCall call(21, 0.7, 777.0);
    call.run(pile_);
    for (int n = 1; n <= 21; ++n) {
      const double z = (n - 1) * 24.0 - c.ground;
      if (n <= c.cleared_to) {
        EXPECT_EQ(call.es(n), 0.0) << c.what << " node " << n;
      } else if (n == c.kept) {
        EXPECT_EQ(call.es(n), 777.0) << c.what;
      } else if (n >= c.first_evaluated) {
        EXPECT_NEAR(call.es(n), p1(z, 0.7) / 0.7, 1e-6 * p1(z, 0.7)) << c.what << " node " << n;
      }
    }
    EXPECT_EQ(PYLAY.GRNDX(1), c.ground) << c.what;  // distance below node 1 (at X = 0)
    if (c.ground > 600.0) {
      EXPECT_EQ(PYLAY.LAYRES(1, 1), 0.0);
    }
  }
}

TEST_F(PyGeneration, RequestedCurvesUseTheGroundLineOfThePile) {
  // After an analysis GRNDX holds a distance below node 1; a printing call
  // (IPYPRT = -1) still measures the ground line from the pile's own values.
  pile_.ground = 48.0;
  pile_.xoff = 100.0;
  test::SoilLayer l = test::uniform_layer(1, 0.0, 1000.0, 0.02, 3.0, 0.0);
  l.e50[0] = l.e50[1] = 0.01;
  test::set_profile({l});
  test::place_pile(pile_);
  PYLAY.GRNDX(1) = 48.0;  // left by the analysis
  RUNCTL.IPYPRT = -1;
  PyCall call(21, 0.7, 777.0);
  call.run(pile_);
  EXPECT_EQ(call.es(1), 0.0);    // above the ground line at X = 148
  EXPECT_EQ(call.es(2), 0.0);
  EXPECT_EQ(call.es(3), 777.0);  // at the ground line
  EXPECT_NEAR(call.es(4), p1(24.0, 0.7) / 0.7, 1e-6 * p1(24.0, 0.7));
  EXPECT_EQ(PYLAY.GRNDX(1), 48.0);
}

TEST_F(PyGeneration, ClayWithoutStrengthOrWeightGivesNoResistance) {
  // c = 0 and gamma' = 0: pu = 0 and the critical depth 0 / 0 falls back to D.
  test::set_profile({test::uniform_layer(1, 0.0, 600.0, 0.0, 0.0, 0.0)});
  test::place_pile(pile_);
  for (const int istatc : {1, 0}) {
    CURCTL.CTL.ISTATC = istatc;
    for (const double y : {0.0, 0.1, 50.0}) {
      PyCall call(21, y, 777.0);
      call.run(pile_);
      for (int n = 2; n <= 21; ++n) {
        EXPECT_EQ(call.es(n), 0.0) << istatc << " " << y << " " << n;
        EXPECT_EQ(call.pn(n), 0.0) << istatc << " " << y << " " << n;
      }
    }
  }
}

// Where the soil moves, the curve is read at the size of y - s: in 3D the
// difference of the lateral vectors, in the plane (no second component) the
// signed difference. The reaction is negative where the node is ahead of
// the soil: in 3D where y - s points along the movement, in the plane where
// y - s > 0.
TEST_F(PyGeneration, SoilMovementGivesRelativeDeflection) {
  one_layer(1);
  PILTAB.NSMPT(1) = 2;
  struct Case {
    const char* what;
    double y1, y2, s1, s2;  // deflection and movement (y2 NAN: in the plane)
    double y, sign;         // |y - s| and the sign of the reaction
  };
  const double plane = std::nan("");
  const Case cases[] = {
      {"3D, ahead of the soil along it", 0.9, 1.2, 0.3, 0.4, 1.0, -1.0},
      {"3D, behind the soil along it", 0.12, 0.16, 0.3, 0.4, 0.3, 1.0},
      {"3D, pushed against the soil", -0.3, -0.4, 0.3, 0.4, 1.0, 1.0},
      {"3D, across the movement", 0.8, -0.6, 0.3, 0.4, std::sqrt(1.25), 1.0},
      {"plane, ahead", 0.7, plane, 0.5, 0.0, 0.2, -1.0},
      {"plane, the mirror of ahead", -0.7, plane, -0.5, 0.0, 0.2, 1.0},
      {"plane, against the soil", -0.2, plane, 0.5, 0.0, 0.7, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PyCall call(21, c.y1);
    if (!std::isnan(c.y2)) call.YN2.assign(21, c.y2);
    std::fill(call.SMN1.begin(), call.SMN1.end(), c.s1);
    std::fill(call.SMN2.begin(), call.SMN2.end(), c.s2);
    call.run(pile_);
    const double p = p1(96.0, c.y);
    EXPECT_NEAR(call.es(5), p / c.y, 1e-6 * p);
    EXPECT_NEAR(call.ESMN[4], call.es(5) * std::hypot(c.s1, c.s2), 1e-12 * p);
    EXPECT_NEAR(call.pn(5), c.sign * p, 1e-6 * p);
  }
}

TEST_F(PyGeneration, PileCapPassUsesTheCapWidthAtNodeOne) {
  pile_.ground = -12.0;
  one_layer(1);
  RUNCTL.CAPDIM[2] = 60.0;
  // The cap-level resistance is kept wherever the cap's passive resistance
  // is the equivalent lateral load built from it: option 1, and options 2
  // and above with the passive-resistance model 0; the equivalent lateral
  // springs (model 1) do not use it.
  struct Case {
    int32_t icapop, model;
    bool kept;
  };
  const Case cases[] = {{1, 0, true}, {2, 0, true}, {3, 0, true}, {2, 1, false}, {3, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.icapop) + " " + std::to_string(c.model));
    RUNCTL.ICAPOP = c.icapop;
    CAPPAS.IPASMD = c.model;
    PYLAY.PUCAP(1) = -1.0;
    PyCall call(21, 0.5);
    call.run(pile_);
    if (c.kept) {
      EXPECT_NEAR(PYLAY.PUCAP(1), p_soft(3.0, 0.02, 0.01, 60.0, 12.0, 0.5), 1e-7 * 200.0);
    } else {
      EXPECT_EQ(PYLAY.PUCAP(1), -1.0);
    }
    // Node 1 itself is then evaluated with the pile diameter.
    EXPECT_NEAR(-call.pn(1), p_soft(3.0, 0.02, 0.01, 24.0, 12.0, 0.5), 1e-7 * 120.0);
  }
  CAPPAS.IPASMD = 0;
  RUNCTL.ICAPOP = 0;
}

// Weak rock, liquefied sand, the elastic subgrade and vuggy limestone have no
// pile-cap resistance: a run with the pile-cap option evaluates node 1 but
// leaves PUCAP as it was.
TEST_F(PyGeneration, CriteriaWithoutCapResistanceLeaveItAlone) {
  pile_.ground = -12.0;
  for (const int code : {soiltype::VUGGY_LIMESTONE, soiltype::WEAK_ROCK,
                         soiltype::LIQUEFIED_SAND, soiltype::ELASTIC_SUBGRADE}) {
    test::SoilLayer l = test::uniform_layer(code, 0.0, 600.0, 0.02, 3.0, 0.0);
    for (int j = 0; j < 2; ++j) l.k[j] = 100.0, l.er[j] = 1000.0, l.e50[j] = 0.005;
    test::set_profile({l});
    test::place_pile(pile_);
    RUNCTL.ICAPOP = 1;
    RUNCTL.CAPDIM[2] = 60.0;
    PYLAY.PUCAP(1) = -1.0;
    PyCall call(21, 0.5);
    call.run(pile_);
    EXPECT_EQ(call.status, 0) << code;
    EXPECT_EQ(PYLAY.PUCAP(1), -1.0) << code;
    EXPECT_GT(call.es(1), 0.0) << code;
  }
  RUNCTL.ICAPOP = 0;
}

TEST_F(PyGeneration, DepthFactorsOfTableJ1) {
  DEPRF.NDRFS = 2;
  DEPRF.DRNPT(1) = 3;
  const double pts[3][3] = {{100.0, 0.5, 0.8}, {200.0, 1.0, 1.0}, {300.0, 0.6, 0.9}};
  for (int j = 1; j <= 3; ++j) {
    DEPRF.DRDEP(1, j) = pts[j - 1][0];
    DEPRF.DRPF(1, j) = pts[j - 1][1];
    DEPRF.DRYF(1, j) = pts[j - 1][2];
  }
  struct Case {
    int set;
    double x, pf, yf;
  };
  const Case cases[] = {
      {1, 99.0, 1.0, 1.0},  {1, 100.0, 0.5, 0.8},  {1, 150.0, 0.75, 0.9}, {1, 250.0, 0.8, 0.95},
      {1, 300.0, 0.6, 0.9}, {1, 300.5, 1.0, 1.0},  {0, 150.0, 1.0, 1.0},  {2, 150.0, 1.0, 1.0},
      {150, 150.0, 1.0, 1.0},  // beyond the table's sets
  };
  for (const Case& c : cases) {
    PILTAB.IRFSET(7) = c.set;
    int32_t irf = -1;
    double pf = 0.0, yf = 0.0;
    PYFDEP(7, irf, c.x, pf, yf);
    EXPECT_EQ(irf, c.set);
    EXPECT_NEAR(pf, c.pf, 1e-15) << c.set << " " << c.x;
    EXPECT_NEAR(yf, c.yf, 1e-15) << c.set << " " << c.x;
  }

  // Through the generation: node 7 at X = 144 has pf = 0.72, yf = 0.888.
  one_layer(1);
  PILTAB.IRFSET(1) = 1;
  const double p = p1(144.0, 0.7);
  for (const int ideprf : {0, 1}) {
    RUNCTL.IDEPRF = ideprf;
    PyCall call(21, 0.7);
    call.run(pile_);
    const double pf = ideprf == 1 ? 0.72 : 1.0, yf = ideprf == 1 ? 0.888 : 1.0;
    EXPECT_NEAR(call.es(7), p / 0.7 * pf / yf, 1e-6 * p) << ideprf;
    EXPECT_NEAR(call.pn(7), -p * pf, 1e-6 * p) << ideprf;
  }
}

TEST_F(PyGeneration, EquivalentDepthOfTheDeeperLayer) {
  // Layer 1 holds nodes 1..5 (X = 0..96), layer 2 starts at node 6 (X = 120).
  // Sum of layer 1: 24 in of pile above each of z = 24, 48, 72, 96, and the
  // 24 in below the last node down to the layer's bottom, where the next
  // node lies (its spacing counted once: that node counts nothing above
  // itself in layer 2).
  double S = 24.0 * pu_soft(3.0, 0.02, 24.0, 96.0);
  for (const double z : {24.0, 48.0, 72.0, 96.0}) S += 24.0 * pu_soft(3.0, 0.02, 24.0, z);
  // Layer 2 at its top: c = 6, gamma' = the average 0.02 down to X = 120, D = 24:
  // the integral a h^2 + b h of its pu reaches S at h.
  const double a = 0.25 * 6.0 + 0.5 * 0.02 * 24.0, b = 3.0 * 6.0 * 24.0;
  const double h_eq = (std::sqrt(b * b + 4.0 * a * S) - b) / (2.0 * a);
  ASSERT_LT(h_eq, 6.0 * 6.0 * 24.0 / (3.0 + 0.48));  // above the critical depth

  struct Case {
    int ieqdep, ieqsam, code2;
    bool equivalent;
  };
  const Case cases[] = {
      {0, 0, 1, false},  // item 16 off: the true depth
      {1, 1, 1, false},  // item 17: same code as the layer above
      {1, 1, 13, true},  // item 17 with another code
      {1, 0, 1, true},
  };
  for (const Case& c : cases) {
    two_layers(c.code2);
    RUNCTL.IEQDEP = c.ieqdep;
    RUNCTL.IEQSAM = c.ieqsam;
    PYLAY.EQDLAY(1, 2) = 0.0;
    PyCall call(21, 0.0);
    call.run(pile_);
    ASSERT_EQ(call.status, 0);
    EXPECT_NEAR(PYLAY.LAYRES(1, 1), S, 1e-9 * S);
    const double h = c.equivalent ? h_eq : 120.0;
    EXPECT_NEAR(PYLAY.EQDLAY(1, 2), h, 1e-9 * h) << c.ieqdep << c.ieqsam << c.code2;
    // Node 6 at the layer top is evaluated at z = h (first iteration: Es0).
    const double y50 = 2.5 * 0.01 * 24.0;
    const double es0 =
        0.5 * pu_soft(6.0, 0.02, 24.0, h) * std::pow(y50 / 1.0e-14, 0.6666666865348816) / y50;
    EXPECT_NEAR(call.es(6), es0, 1e-9 * es0);
  }

  // Once found, the equivalent depth stays for the rest of the run.
  two_layers(1);
  RUNCTL.IEQDEP = 1;
  PYLAY.EQDLAY(1, 2) = 0.0;
  PyCall first(21, 0.0);
  first.run(pile_);
  const double kept = PYLAY.EQDLAY(1, 2);
  CURCTL.CTL.ISTATC = 0;  // a cyclic case gives a smaller layer sum
  PyCall later(21, 0.3);
  later.run(pile_);
  EXPECT_EQ(PYLAY.EQDLAY(1, 2), kept);
  EXPECT_NEAR(PYLAY.LAYRES(1, 1), 0.72 * S, 1e-6 * S);
}

TEST_F(PyGeneration, LookupBeyondItsCurveStopsThePile) {
  // The profile ends at 240, but the node table puts nodes down to 480 in it.
  test::SoilLayer l = test::uniform_layer(1, 0.0, 240.0, 0.02, 3.0, 0.0);
  l.e50[0] = l.e50[1] = 0.01;
  test::set_profile({l});
  pile_.ground = 24.0;
  test::place_pile(pile_);
  NODTAB.NDLAYL(1, 1) = 21;
  PyCall call(21, 0.7, 777.0);
  call.run(pile_);
  EXPECT_EQ(call.status, 23);  // cohesion beyond the profile
  ASSERT_EQ(call.warn.pending.size(), 1u);
  EXPECT_EQ(call.warn.pending[0].kind, SoilWarningKind::COHESION);
  EXPECT_EQ(call.es(1), 777.0);                  // the ground-line step is skipped
  EXPECT_EQ(PYLAY.GRNDX(1), 24.0);               // still the coordinate of the ground line
  EXPECT_NEAR(call.es(3), p1(24.0, 0.7) / 0.7, 1e-6 * p1(24.0, 0.7));  // evaluated before
  EXPECT_EQ(call.es(12), 777.0);                 // the node that failed
}

TEST_F(PyGeneration, PilesInParallelMatchOneByOne) {
  constexpr int NP = 48;
  test::SoilLayer a = test::uniform_layer(1, 0.0, 120.0, 0.02, 3.0, 0.0);
  a.e50[0] = a.e50[1] = 0.01;
  test::SoilLayer b = test::uniform_layer(14, 120.0, 600.0, 0.03, 6.0, 0.0);
  b.j[0] = b.j[1] = 0.5;
  test::set_profile({a, b});
  RUNCTL.IEQDEP = 1;
  CURCTL.CTL.ISTATC = 0;
  std::vector<PileLayout> piles(NP);
  for (int ip = 1; ip <= NP; ++ip) {
    PileLayout& p = piles[std::size_t(ip - 1)];
    p.pile = ip;
    p.ground = -12.0 + 3.0 * ip;
    test::place_pile(p);
  }
  const auto deflections = [](int ip) {
    std::vector<double> y(21);
    for (int n = 0; n < 21; ++n) y[std::size_t(n)] = 0.002 * ip * (21 - n);
    return y;
  };
  const auto run_all = [&](bool parallel) {
    for (int ip = 1; ip <= NP; ++ip) PYLAY.EQDLAY(ip, 2) = 0.0;
    std::vector<PyCall> calls(NP, PyCall(21));
    for (int ip = 1; ip <= NP; ++ip) calls[std::size_t(ip - 1)].YN = deflections(ip);
#pragma omp parallel for schedule(static) num_threads(4) if (parallel)
    for (int ip = 1; ip <= NP; ++ip) calls[std::size_t(ip - 1)].run(piles[std::size_t(ip - 1)]);
    std::vector<std::vector<double>> out;
    for (int ip = 1; ip <= NP; ++ip) {
      out.push_back(calls[std::size_t(ip - 1)].ESN);
      out.push_back(calls[std::size_t(ip - 1)].PN);
      out.push_back({PYLAY.LAYRES(ip, 1), PYLAY.LAYRES(ip, 2), PYLAY.EQDLAY(ip, 2),
                     PYLAY.GRNDX(ip), double(calls[std::size_t(ip - 1)].status)});
    }
    return out;
  };
  const auto serial = run_all(false);
  const auto parallel = run_all(true);
  EXPECT_EQ(parallel, serial);
  EXPECT_GT(serial[0][10], 0.0);
}

}  // namespace
}  // namespace korva
