// The soil step of the input echo: the soil profile built from the soil
// layers, and "* TABLE F *   SOIL DATA" with its estimated defaults.
//
// Whole runs read tests/data/soil-layers.inp (soft clay, sand and silt with
// e50 and k entered as zero where the defaults show) in English units and,
// with its control record switched, in SI. The other tests fill the input
// and model tables themselves and call the soil step on an open echo file.
// Expected lines are laid out field by field: b(n) is n blanks, r(w, text) a
// field of w columns holding text on the right, the text being what the
// real-field writer prints for the value (5 significant digits, or 1PE14.5
// outside its fixed range); defaults are worked out by hand beside the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/capdata.h"
#include "common/constants.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"
#include "engine/engine.h"
#include "input/input.h"
#include "testutil.h"

namespace korva {
namespace {

constexpr double PI = 3.141592653589793;

std::string b(int n) { return std::string(std::size_t(n), ' '); }
std::string r(int w, const std::string& text) { return b(w - int(text.size())) + text; }

// A property row: 8 blanks, the label (31), the unit field (12), the top
// value, 4 blanks or a marker, the bottom value, its marker if any, and the
// blank that ends the row.
std::string row(const std::string& label, const std::string& unit, const std::string& top,
                const std::string& bottom, const std::string& top_mark = "",
                const std::string& bottom_mark = "") {
  return b(8) + test::pad(label, 31) + unit + r(14, top) + (top_mark.empty() ? b(4) : top_mark) +
         r(14, bottom) + bottom_mark + " ";
}
std::string continuation(const std::string& top, const std::string& bottom,
                         const std::string& mark) {
  return b(51) + (top.empty() ? b(18) : r(14, top) + mark) +
         (bottom.empty() ? "" : r(14, bottom) + mark) + " ";
}

const std::string HEADING = b(54) + " TOP OF LAYER    BOTTOM OF LAYER ";

// The lines of Table F on an echo file: from its title to the three blank
// lines before the title of the next table.
std::vector<std::string> table_f(const std::vector<std::string>& echo) {
  for (std::size_t k = 0; k < echo.size(); ++k) {
    if (echo[k] == "     * TABLE F *   SOIL DATA") {
      std::size_t end = k + 1;
      while (end < echo.size() && echo[end].find("* TABLE ") == std::string::npos) ++end;
      if (end < echo.size()) end = std::max(k, end - 3);
      return std::vector<std::string>(echo.begin() + long(k), echo.begin() + long(end));
    }
  }
  ADD_FAILURE() << "no Table F";
  return {};
}

std::vector<std::string> notes(const std::vector<std::string>& markers) {
  std::vector<std::string> out = {"",
                                  "       Notes :  Program estimated values for listed parameters",
                                  "                if zero input values were entered:"};
  for (const std::string& m : markers) out.push_back(b(16) + m);
  return out;
}

// ---- whole runs ----

std::vector<std::string> run_echo(const std::string& input) {
  test::InputRun run(input);
  EXPECT_EQ(run.status, 0) << RUNCTL.ERRDET;
  return table_f(test::read_lines(test::run_file(run.dir, 6)));
}

std::string si_input() {
  std::string text = test::fixture("soil-layers.inp");
  const std::string english = "\n 1 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  const std::size_t at = text.find(english);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) text.replace(at + 1, 2, " 2");
  return text;
}

TEST(SoilTableReport, EnglishUnits) {
  const std::string L = "       (FT) ", W = "(LBS/FT**3) ", S = "(LBS/FT**2) ", K = "(LBS/IN**3) ";
  std::vector<std::string> expected = {
      "     * TABLE F *   SOIL DATA", "", "", "     SOILS INFORMATION", "",
      b(8) + " GROUND SURFACE          =" + r(13, "0.00000") + "  FT", "",
      "         3 LAYER(S) OF SOIL",
      // Soft clay: e50 0 at the bottom, where c = 700 psf = 4.86 psi is in
      // the second class of 500 psf: 0.01.
      "", "         LAYER  1", "         THE SOIL IS A SOFT CLAY", HEADING,
      row(" X COORDINATE", L, "0.00000", "10.0000"),
      row(" EFFECTIVE UNIT WEIGHT", W, "50.0000", "50.0000"),
      row(" UNDRAINED COHESION, C", S, "500.000", "700.000"),
      row(" STRAIN AT 50% STRESS", b(12), "0.0200000", "1.00000E-02", "", " (E)"),
      row(" ULTIMATE UNIT SIDE FRICTION", S, "200.000", "300.000"),
      row(" ULTIMATE UNIT TIP RESISTANCE", S, "1000.00", "2000.00"),
      // Sand, 62 pcf (0.0359 pci, submerged): k at 30 and 34 degrees,
      // ((0.0166 p - 1.55262) p + 58.42955) p - 769.18353.
      "", "         LAYER  2", "         THE SOIL IS A SAND", HEADING,
      row(" X COORDINATE", L, "10.0000", "30.0000"),
      row(" EFFECTIVE UNIT WEIGHT", W, "62.0000", "62.0000"),
      row(" FRICTION ANGLE", "  (DEGREES) ", "30.0000", "34.0000"),
      row(" P-Y SUBGRADE MODULUS", K, "34.5449", "75.0388", " (K)", " (K)"),
      row(" ULTIMATE UNIT SIDE FRICTION", S, "400.000", "500.000"),
      row(" ULTIMATE UNIT TIP RESISTANCE", S, "3000.00", "4000.00"),
      // Silt: c = 300 psf (class 1: 250 static, 100 cyclic), 32 degrees and
      // 120 pcf above 0.045 pci: 90 added to both.
      "", "         LAYER  3", "         THE SOIL IS A SILT", HEADING,
      row(" X COORDINATE", L, "30.0000", "60.0000"),
      row(" EFFECTIVE UNIT WEIGHT", W, "120.000", "120.000"),
      row(" UNDRAINED COHESION, C", S, "300.000", "300.000"),
      row(" FRICTION ANGLE", "  (DEGREES) ", "32.0000", "32.0000"),
      row(" P-Y SUBGRADE MODULUS", K, "340.000", "340.000", " (K)", " (K)"),
      continuation("190.000", "190.000", " (C)"),
      row(" STRAIN AT 50% STRESS", b(12), "5.00000E-03", "5.00000E-03"),
      row(" ULTIMATE UNIT SIDE FRICTION", S, "600.000", "700.000"),
      row(" ULTIMATE UNIT TIP RESISTANCE", S, "5000.00", "6000.00"),
  };
  for (const std::string& n : notes({"(E) STRAIN AT 50% STRESS",
                                     "(K) P-Y SUBGRADE MODULUS for Static Loading",
                                     "(C) P-Y SUBGRADE MODULUS for Cyclic Loading"})) {
    expected.push_back(n);
  }
  EXPECT_EQ(run_echo(test::fixture("soil-layers.inp")), expected);
}

TEST(SoilTableReport, SIUnits) {
  const std::string L = "       ( M) ", F = "( KN/ M**3) ", S = "( KN/ M**2) ";
  const std::vector<std::string> table = run_echo(si_input());
  const std::vector<std::string> head = {
      "     * TABLE F *   SOIL DATA", "", "", "     SOILS INFORMATION", "",
      b(8) + " GROUND SURFACE          =" + r(13, "0.00000") + "   M"};
  ASSERT_GE(table.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(table.begin(), table.begin() + 6), head);
  const std::vector<std::string> rows = {
      row(" X COORDINATE", L, "0.00000", "10.0000"),
      row(" EFFECTIVE UNIT WEIGHT", F, "50.0000", "50.0000"),
      // 700 kPa is beyond 8 times 23.94 kPa: the fifth class, 0.004.
      row(" STRAIN AT 50% STRESS", b(12), "0.0200000", "4.00000E-03", "", " (E)"),
      // 62 kN/m3 is above 12.225: sand above the water table,
      // ((0.4168 p - 8.1254) p - 83.664) x 271.447.
      row(" P-Y SUBGRADE MODULUS", F, "12946.4", "33087.6", " (K)", " (K)"),
      // Silt: 300 kPa is beyond 4 times 47.88 kPa: 542894.25 static and
      // 217157.6875 cyclic, plus 24430.24 for 32 degrees and 120 kN/m3.
      row(" P-Y SUBGRADE MODULUS", F, "5.67324E+05", "5.67324E+05", " (K)", " (K)"),
      continuation("2.41588E+05", "2.41588E+05", " (C)"),
      row(" ULTIMATE UNIT TIP RESISTANCE", S, "5000.00", "6000.00"),
  };
  for (const std::string& line : rows) {
    EXPECT_NE(std::find(table.begin(), table.end(), line), table.end()) << "[" << line << "]";
  }
}

// ---- the soil step on tables filled by the test ----

struct LayerInput {
  int32_t code;
  double top, bottom;
  double values[2][9];  // per point: the nine properties in internal units
};

class SoilStep : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_control();
    reset_input_tables();
    int32_t status = 0;
    ALLOCALL(status);
    ASSERT_EQ(status, 0);
    renew(SECTAB);
    RUNCTL.IUNITS = 1;
    MODCOM.EPSDEP = 1.0e-6;
    UNITLBL(1, 0);
    CAPELM.XHDEL = -36.0;
  }
  void TearDown() override {
    close_all_units();
    int32_t status = 0;
    FREEALL(status);
    renew(SECTAB);
    renew(SOILPRF);
  }

  void layers(const std::vector<LayerInput>& in) {
    LAYIN.NLAYIN = int32_t(in.size());
    for (int l = 1; l <= LAYIN.NLAYIN; ++l) {
      const LayerInput& x = in[std::size_t(l - 1)];
      LAYIN.LYTYPE(l) = x.code;
      LAYIN.LYXTOP(l) = x.top;
      LAYIN.LYXBOT(l) = x.bottom;
      for (int j = 1; j <= 2; ++j) {
        for (int k = 1; k <= 9; ++k) LAYIN.LYVAL(l, j, k) = x.values[j - 1][k - 1];
      }
    }
  }
  // Pile p with its head at X = 0, property set p of length `len` and type `type`.
  void pile(int p, int32_t type, double len, int32_t ilscrv) {
    RUNCTL.NPILE = std::max(RUNCTL.NPILE, p);
    PILTAB.IPROP(p) = p;
    PILTAB.XHEAD(p) = 0.0;
    PILTAB.ILSCRV(p) = ilscrv;
    SECTAB.IPTYPE(p) = type;
    SECTAB.LEN(p) = len;
  }
  std::vector<std::string> run(int32_t expected_status = 0) {
    EXPECT_EQ(open_unit(unit::ECHO, dir_.file("echo")), 0);
    int32_t status = 0;
    build_soil_profile(status);
    EXPECT_EQ(status, expected_status);
    close_all_units();
    return table_f(test::read_lines(dir_.file("echo")));
  }

  test::TempDir dir_;
};

TEST_F(SoilStep, ProfileKeepsTheColumnsOfEachSoilType) {
  // One layer per code, each with the nine properties 1..9 at the top and
  // 11..19 at the bottom.
  // Layer 15 has a code without a criterion.
  std::vector<LayerInput> in;
  for (int32_t layer = 1; layer <= 15; ++layer) {
    LayerInput l{layer <= 14 ? layer : 99, 10.0 * (layer - 1), 10.0 * layer, {}};
    for (int k = 0; k < 9; ++k) {
      l.values[0][k] = k + 1;
      l.values[1][k] = k + 11;
    }
    in.push_back(l);
  }
  layers(in);
  pile(1, 1, 100.0, 5);
  run();

  const SOILPRF_T& S = SOILPRF;
  EXPECT_EQ(S.NLAYER, 15);
  EXPECT_EQ(S.NPTPRF, 30);
  EXPECT_EQ(S.NPTGAM, 30);
  // Kept columns: cohesion, friction, k, Er, e50, J.
  struct Kept {
    int32_t code;
    bool c, phi, k, er, e50, j;
  };
  const Kept kept[] = {
      {1, 1, 0, 0, 0, 1, 0},  {2, 1, 0, 1, 0, 1, 0},  {3, 1, 0, 0, 0, 1, 0},
      {4, 0, 1, 1, 0, 0, 0},  {5, 0, 0, 0, 0, 0, 0},  {6, 1, 0, 0, 0, 0, 0},
      {7, 1, 1, 1, 0, 1, 0},  {8, 0, 1, 1, 0, 0, 0},  {9, 1, 0, 0, 1, 1, 1},
      {10, 1, 0, 1, 0, 1, 0}, {11, 0, 0, 0, 0, 0, 0}, {12, 1, 1, 1, 1, 1, 1},
      {13, 1, 0, 0, 0, 1, 1}, {14, 1, 0, 1, 0, 1, 1}, {99, 1, 1, 1, 1, 1, 1},
  };
  for (int i = 1; i <= 15; ++i) {
    const Kept& e = kept[i - 1];
    SCOPED_TRACE("code " + std::to_string(e.code));
    EXPECT_EQ(S.LAYCOD(i), e.code);
    for (int j = 1; j <= 2; ++j) {
      const int rr = 2 * (i - 1) + j;
      const double base = j == 1 ? 0.0 : 10.0;
      EXPECT_EQ(S.PRFDEP(rr), j == 1 ? S.LAYTOP(i) : S.LAYBOT(i));
      EXPECT_EQ(S.GAMDEP(rr), S.PRFDEP(rr));
      EXPECT_EQ(S.PRFGAM(rr), base + 1);
      EXPECT_EQ(S.PRFCOH(rr), e.c ? base + 2 : 0.0);
      EXPECT_EQ(S.PRFPHI(rr), e.phi ? (base + 3) * PI / 180.0 : 0.0);
      EXPECT_EQ(S.PRFK(rr), e.k ? base + 4 : 0.0);
      EXPECT_EQ(S.PRFER(rr), e.er ? base + 5 : 0.0);
      EXPECT_EQ(S.PRFE50(rr), e.code == 6 ? double(0.0005f) : (e.e50 ? base + 6 : 0.0));
      EXPECT_EQ(S.PRFJ(rr), e.j ? base + 7 : 0.0);
      EXPECT_EQ(S.PRFSKN(rr), base + 8);
      EXPECT_EQ(S.PRFTIP(rr), base + 9);
    }
  }
  EXPECT_EQ(S.PRFDEP(31), 0.0);  // slots past the profile stay empty
  EXPECT_EQ(S.PRFBOT, 150.0);
  // The element's ground line: the top of the profile below its head at -36.
  EXPECT_EQ(PILTAB.GROUND(2), 36.0);
}

TEST_F(SoilStep, NoLayers) {
  pile(1, 1, 100.0, 0);
  const std::vector<std::string> expected = {"     * TABLE F *   SOIL DATA", "",
                                             "       NO SOIL LAYERS DEFINED"};
  EXPECT_EQ(run(), expected);
  EXPECT_EQ(SOILPRF.NPTPRF, 0);
  EXPECT_EQ(PILTAB.GROUND(2), 36.0);  // 0 - (-36)
}

// A row of the table read back: its label, values and markers.
struct Row {
  std::string label;
  double top = 0.0, bottom = 0.0;
  std::string top_mark, bottom_mark;
};

Row parse_row(const std::string& line) {
  Row out;
  if (line.size() < 84) {
    ADD_FAILURE() << "short row [" << line << "]";
    return out;
  }
  out.label = line.substr(8, 31);
  const std::string top = line.substr(51, 14);
  out.top = top.find_first_not_of(' ') == std::string::npos ? 0.0 : std::stod(top);
  out.top_mark = line.substr(65, 4);
  out.bottom = std::stod(line.substr(69, 14));
  out.bottom_mark = line.size() >= 87 ? line.substr(83, 4) : "";
  return out;
}

// The rows of layer i that start with the label, and the line after each.
std::vector<std::string> rows_of(const std::vector<std::string>& table, int layer,
                                 const std::string& label) {
  std::vector<std::string> out;
  const std::string head = "         LAYER" + r(3, std::to_string(layer));
  bool in_layer = false;
  for (std::size_t k = 0; k < table.size(); ++k) {
    if (table[k].rfind("         LAYER", 0) == 0) in_layer = table[k] == head;
    if (in_layer && table[k].rfind(b(8) + label, 0) == 0) {
      out.push_back(table[k]);
      if (k + 1 < table.size() && table[k + 1].rfind(b(51), 0) == 0) out.push_back(table[k + 1]);
    }
  }
  return out;
}

// Two clay layers (code 1, 0..120 and 120..240, 0.05 pci, 5 psi) without side
// friction or tip resistance. At X the depth below the top is z (1 at the
// top), gamma z = 0.05 z, psi = 5 / (0.05 z): the driven pile's unit side
// friction alpha c with alpha = 0.5 / psi^0.25 (psi > 1) or 0.5 / sqrt(psi);
// the drilled shaft's 0.55 c = 2.75 psi; both tips 9 c = 45 psi; in psf.
const double DRIVEN_TOP = 0.5 / std::pow(100.0, 0.25) * 5.0 * 144.0;        // z = 1
const double DRIVEN_120 = 0.5 / std::sqrt(5.0 / 6.0) * 5.0 * 144.0;          // z = 120
const double DRIVEN_240 = 0.5 / std::sqrt(5.0 / 12.0) * 5.0 * 144.0;         // z = 240
const double DRILLED = double(0.55f) * 5.0 * 144.0;
const double TIP = 45.0 * 144.0;

class SoilDefaults : public SoilStep {
 protected:
  void SetUp() override {
    SoilStep::SetUp();
    LayerInput clay{1, 0.0, 120.0, {{0.05, 5.0, 0, 0, 0, 0.01}, {0.05, 5.0, 0, 0, 0, 0.01}}};
    LayerInput lower = clay;
    lower.top = 120.0;
    lower.bottom = 240.0;
    layers({clay, lower});
  }
};

TEST_F(SoilDefaults, DrivenPilesOnly) {
  pile(1, 1, 180.0, 0);  // tip at 180: in layer 2
  pile(2, 1, 200.0, 3);
  const std::vector<std::string> t = run();
  const auto side1 = rows_of(t, 1, " ULTIMATE UNIT SIDE FRICTION");
  ASSERT_EQ(side1.size(), 1u);  // no second line
  Row s = parse_row(side1[0]);
  EXPECT_NEAR(s.top, DRIVEN_TOP, 1e-3);
  EXPECT_NEAR(s.bottom, DRIVEN_120, 1e-2);
  EXPECT_EQ(s.top_mark, " (P)");
  EXPECT_EQ(s.bottom_mark, " (P)");
  // Layer 1 holds no tip: its zero tip values are printed as entered.
  const auto tip1 = rows_of(t, 1, " ULTIMATE UNIT TIP RESISTANCE");
  ASSERT_EQ(tip1.size(), 1u);
  Row q = parse_row(tip1[0]);
  EXPECT_EQ(q.top, 0.0);
  EXPECT_EQ(q.top_mark, "    ");
  EXPECT_EQ(q.bottom_mark, "");
  const auto tip2 = rows_of(t, 2, " ULTIMATE UNIT TIP RESISTANCE");
  ASSERT_EQ(tip2.size(), 1u);
  q = parse_row(tip2[0]);
  EXPECT_NEAR(q.top, TIP, 1e-2);
  EXPECT_NEAR(q.bottom, TIP, 1e-2);
  EXPECT_EQ(q.top_mark, " (R)");
  EXPECT_EQ(q.bottom_mark, " (R)");
  s = parse_row(rows_of(t, 2, " ULTIMATE UNIT SIDE FRICTION")[0]);
  EXPECT_NEAR(s.bottom, DRIVEN_240, 1e-2);
  const std::vector<std::string> n = notes({"(P) ULTIMATE UNIT SIDE FRICTION for Driven Piles",
                                            "(R) ULTIMATE UNIT TIP RESISTANCE for Driven Piles"});
  EXPECT_EQ(std::vector<std::string>(t.end() - 5, t.end()), n);
}

TEST_F(SoilDefaults, DrilledShaftsOnly) {
  pile(1, 2, 180.0, 0);
  const std::vector<std::string> t = run();
  const auto side = rows_of(t, 1, " ULTIMATE UNIT SIDE FRICTION");
  ASSERT_EQ(side.size(), 1u);
  const Row s = parse_row(side[0]);
  EXPECT_NEAR(s.top, DRILLED, 1e-3);
  EXPECT_EQ(s.top_mark, " (S)");
  EXPECT_EQ(s.bottom_mark, " (S)");
  const Row q = parse_row(rows_of(t, 2, " ULTIMATE UNIT TIP RESISTANCE")[0]);
  EXPECT_EQ(q.top_mark, " (T)");
  EXPECT_NEAR(q.top, TIP, 1e-2);
}

TEST_F(SoilDefaults, BothPileTypesAddALineOfDrilledShaftValues) {
  pile(1, 1, 180.0, 0);
  pile(2, 2, 200.0, 0);
  const std::vector<std::string> t = run();
  const auto side = rows_of(t, 1, " ULTIMATE UNIT SIDE FRICTION");
  ASSERT_EQ(side.size(), 2u);
  EXPECT_EQ(parse_row(side[0]).top_mark, " (P)");
  const Row c = parse_row(side[1]);
  EXPECT_NEAR(c.top, DRILLED, 1e-3);
  EXPECT_NEAR(c.bottom, DRILLED, 1e-3);
  EXPECT_EQ(c.top_mark, " (S)");
  EXPECT_EQ(c.bottom_mark, " (S)");
  const auto tip = rows_of(t, 2, " ULTIMATE UNIT TIP RESISTANCE");
  ASSERT_EQ(tip.size(), 2u);
  EXPECT_EQ(parse_row(tip[1]).top_mark, " (T)");
  const std::vector<std::string> n =
      notes({"(P) ULTIMATE UNIT SIDE FRICTION for Driven Piles",
             "(S) ULTIMATE UNIT SIDE FRICTION for Drilled Shafts",
             "(R) ULTIMATE UNIT TIP RESISTANCE for Driven Piles",
             "(T) ULTIMATE UNIT TIP RESISTANCE for Drilled Shafts"});
  EXPECT_EQ(std::vector<std::string>(t.end() - 7, t.end()), n);
}

TEST_F(SoilDefaults, UserAxialCurvesEverywhereShowTheZeros) {
  pile(1, 1, 180.0, 4);
  pile(2, 2, 200.0, 1);
  const std::vector<std::string> t = run();
  const std::string S = "(LBS/FT**2) ";
  const std::string side = row(" ULTIMATE UNIT SIDE FRICTION", S, "0.00000", "0.00000");
  const std::string tip = row(" ULTIMATE UNIT TIP RESISTANCE", S, "0.00000", "0.00000");
  EXPECT_EQ(rows_of(t, 2, " ULTIMATE UNIT SIDE FRICTION"), std::vector<std::string>{side});
  EXPECT_EQ(rows_of(t, 2, " ULTIMATE UNIT TIP RESISTANCE"), std::vector<std::string>{tip});
  EXPECT_EQ(t.back(), tip);  // and no notes
}

TEST_F(SoilStep, StrainDefaultOnlyWhereItWasZero) {
  // Soft clay with e50 0.02 at the top and 0 at the bottom (c = 5 psi: 0.01).
  layers({{1, 0.0, 120.0,
           {{0.05, 5.0, 0, 0, 0, 0.02, 0, 1, 1}, {0.05, 5.0, 0, 0, 0, 0, 0, 1, 1}}}});
  pile(1, 1, 100.0, 0);
  const std::vector<std::string> t = run();
  EXPECT_EQ(rows_of(t, 1, " STRAIN AT 50% STRESS"),
            std::vector<std::string>{
                row(" STRAIN AT 50% STRESS", b(12), "0.0200000", "1.00000E-02", "", " (E)")});
}

TEST_F(SoilStep, SandAndSiltModulusDefaults) {
  // Sand at 30 degrees, 0.04 pci (submerged): 34.545 at both points, on
  // one line. Silt at 10 psi (class 2: 500 static, 200 cyclic) and 33
  // degrees, 0.05 pci (set 1, 90): 590 and 290.
  layers({{4, 0.0, 120.0, {{0.04, 0, 30.0, 0}, {0.04, 0, 30.0, 0}}},
          {7, 120.0, 240.0, {{0.05, 10.0, 33.0, 0, 0, 0.01}, {0.05, 10.0, 33.0, 0, 0, 0.01}}}});
  pile(1, 1, 100.0, 2);
  const std::vector<std::string> t = run();
  const auto sand = rows_of(t, 1, " P-Y SUBGRADE MODULUS");
  ASSERT_EQ(sand.size(), 1u);
  const Row s = parse_row(sand[0]);
  EXPECT_NEAR(s.top, 34.5449, 1e-4);
  EXPECT_EQ(s.top_mark, " (K)");
  EXPECT_EQ(s.bottom_mark, " (K)");
  const auto silt = rows_of(t, 2, " P-Y SUBGRADE MODULUS");
  ASSERT_EQ(silt.size(), 2u);
  EXPECT_NEAR(parse_row(silt[0]).top, 590.0, 1e-9);
  const Row c = parse_row(silt[1]);
  EXPECT_NEAR(c.top, 290.0, 1e-9);
  EXPECT_NEAR(c.bottom, 290.0, 1e-9);
  EXPECT_EQ(c.top_mark, " (C)");
  // The friction angle row of silt comes before the modulus, e50 after it.
  const auto it = std::find(t.begin(), t.end(), silt[0]);
  ASSERT_NE(it, t.end());
  EXPECT_EQ((it - 1)->substr(8, 15), " FRICTION ANGLE");
  EXPECT_EQ((it + 2)->substr(8, 21), " STRAIN AT 50% STRESS");
}

TEST_F(SoilStep, ACyclicDefaultOnlyWhereTheStaticOneWasEstimated) {
  // Stiff clay with k given at the top only.
  layers({{2, 0.0, 120.0, {{0.05, 5.0, 0, 300.0, 0, 0.01}, {0.05, 5.0, 0, 0, 0, 0.01}}}});
  pile(1, 1, 100.0, 2);
  const std::vector<std::string> t = run();
  const auto k = rows_of(t, 1, " P-Y SUBGRADE MODULUS");
  ASSERT_EQ(k.size(), 2u);
  // c = 5 psi: class 1 of 1000 psf: 250 static, 100 cyclic.
  EXPECT_EQ(k[0], row(" P-Y SUBGRADE MODULUS", "(LBS/IN**3) ", "300.000", "250.000", "", " (K)"));
  EXPECT_EQ(k[1], continuation("", "100.000", " (C)"));
  // The modulus of stiff clay comes right after the cohesion.
  const auto it = std::find(t.begin(), t.end(), k[0]);
  EXPECT_EQ((it - 1)->substr(8, 22), " UNDRAINED COHESION, C");
}

TEST_F(SoilStep, ElasticSubgradeWithAndWithoutStressTransfer) {
  layers({{12, 0.0, 120.0, {{0.05, 0, 0, 100.0}, {0.05, 0, 0, 100.0}}},
          {12, 120.0, 240.0, {{0.05, 0, 0, 100.0}, {0.05, 2.0, 0, 100.0}}}});
  pile(1, 1, 100.0, 2);
  const std::vector<std::string> t = run();
  EXPECT_NE(std::find(t.begin(), t.end(), "         THE SOIL IS AN ELASTIC SUBGRADE"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(),
                      "         THE SOIL IS AN ELASTIC SUBGRADE WITH MAXIMUM STRESS TRANSFER"),
            t.end());
  EXPECT_TRUE(rows_of(t, 1, " MAXIMUM STRESS TRANSFER").empty());
  EXPECT_EQ(rows_of(t, 2, " MAXIMUM STRESS TRANSFER").size(), 1u);
  EXPECT_EQ(rows_of(t, 1, " ELASTIC SUBGRADE MODULUS").size(), 1u);
}

TEST_F(SoilStep, LayerCountInFull) {
  std::vector<LayerInput> in;
  for (int l = 0; l < 12; ++l) {
    in.push_back({5, 12.0 * l, 12.0 * (l + 1),
                  {{0.05, 0, 0, 0, 0, 0, 0, 1, 1}, {0.05, 0, 0, 0, 0, 0, 0, 1, 1}}});
  }
  layers(in);
  pile(1, 1, 100.0, 2);
  const std::vector<std::string> t = run();
  EXPECT_NE(std::find(t.begin(), t.end(), "         12 LAYER(S) OF SOIL"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "         LAYER 12"), t.end());
}

TEST_F(SoilStep, RequestedPyCurves) {
  layers({{4, 0.0, 120.0,
           {{0.04, 0, 30.0, 50.0, 0, 0, 0, 1, 1}, {0.04, 0, 30.0, 50.0, 0, 0, 0, 1, 1}}}});
  pile(1, 1, 100.0, 2);
  RUNCTL.IPYPRT = 1;
  PYREQ.NPYREQ = 2;
  PYREQ.PRPILE(1) = 1;
  PYREQ.PRDEPT(1) = 60.0;   // 5 feet
  PYREQ.PRPILE(2) = 3;
  PYREQ.PRDEPT(2) = 126.0;  // 10.5 feet
  const std::vector<std::string> t = run();
  const std::vector<std::string> expected = {
      "", "", "     * DATA TO PRINT GENERATED P-Y CURVES *", "",
      "      NUMBER OF CURVES TO PRINT :     2", "",
      "       CURVE NUMBER     PILE GROUP         DEPTH (FT)   ",
      b(5) + r(8, "1") + b(8) + r(8, "1") + b(10) + r(14, "5.00000") + " ",
      b(5) + r(8, "2") + b(8) + r(8, "3") + b(10) + r(14, "10.5000") + " ",
  };
  ASSERT_GE(t.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(t.end() - long(expected.size()), t.end()), expected);
}

}  // namespace
}  // namespace korva
