// A model for the generated pile-head curves, built table by table: one
// soil layer from X = 0 to X = 1200 in, a vertical pile with its head at
// X = 0 on the ground line, property set 1 of one section (driven pile,
// 400 in long, 10 increments, diameter 5 in, perimeter 16 in, area 20 in2,
// E 29.0E6 psi, GJ 1.0E8 lb-in2), English units, and the run's listing
// files open in a temporary directory.
//
// With soil type 5 (user p-y curves) and the side friction and tip
// resistance entered (2 psi and 100 psi), the rules keep the entered values:
// every t-z curve of the pile is the driven-pile ratio shape that reaches
// 0.8 t_max from z = 0.1 D = 0.5 in on, and the tip curve reaches Q_max =
// 100 A at w = 0.2 D = 1 in. Once every point of the shaft moves 0.5 in or
// more, each segment carries the same friction f = 0.8 t_max P h, and the
// head values have closed forms (see the tests).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capdata.h"
#include "common/constants.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"
#include "input/input.h"
#include "testutil.h"

namespace korva::test {

class GeneratedCurves : public ::testing::Test {
 protected:
  static constexpr double LEN = 400.0;
  static constexpr int INC = 10;
  static constexpr double DIAM = 5.0, PERIM = 16.0, AREA = 20.0, EMOD = 29.0e6, GJ = 1.0e8;
  static constexpr double SKIN = 2.0, TIP = 100.0;

  void SetUp() override {
    reset_run_control();
    reset_input_tables();
    int32_t status = 0;
    ALLOCALL(status);
    ASSERT_EQ(status, 0);
    renew(SECTAB);
    renew(SOILPRF);
    RUNCTL.IUNITS = 1;
    RUNCTL.IANTYP = 3;
    MODCOM.EPSDEP = 1.0e-6;
    UNITLBL(1, 0);
    CAPELM.XHDEL = -36.0;
    for (int u : {unit::ECHO, unit::CRVLST, unit::AXDIST, unit::PLOT, unit::RESULTS,
                  unit::RUNTIME}) {
      ASSERT_EQ(open_unit(u, file(u)), 0);
    }
    FILNAM.NAME[namesdat::TZGEN] = file(unit::TZGEN);
  }
  void TearDown() override {
    close_all_units();
    int32_t status = 0;
    FREEALL(status);
    renew(SECTAB);
    renew(SOILPRF);
    reset_run_control();
    reset_input_tables();
  }

  std::string file(int u) const { return dir_.file("unit" + std::to_string(u)); }
  std::vector<std::string> lines(int u) {
    flush_unit(u);
    return read_lines(file(u));
  }

  // One layer of soil type `code`; cohesion c (psi) and friction angle
  // `phi` (degrees) at both points, with the side friction and tip
  // resistance given.
  void soil(int32_t code, double c = 0.0, double phi = 0.0, double skin = SKIN,
            double tip = TIP) {
    LAYIN.NLAYIN = 1;
    LAYIN.LYTYPE(1) = code;
    LAYIN.LYXTOP(1) = 0.0;
    LAYIN.LYXBOT(1) = 1200.0;
    for (int j = 1; j <= 2; ++j) {
      LAYIN.LYVAL(1, j, 1) = 0.04;  // unit weight, lb/in3
      LAYIN.LYVAL(1, j, 2) = c;
      LAYIN.LYVAL(1, j, 3) = phi;
      LAYIN.LYVAL(1, j, 8) = skin;
      LAYIN.LYVAL(1, j, 9) = tip;
    }
  }

  // Piles 1..n on property set 1, all with the head at X = 0 on the ground.
  void piles(int n, int32_t type = 1, double gj = GJ) {
    RUNCTL.NPILE = n;
    SECTAB.NSECT(1) = 1;
    SECTAB.INC(1) = INC;
    SECTAB.LEN(1) = LEN;
    SECTAB.IPTYPE(1) = type;
    SECTAB.HINC(1) = LEN / INC;
    SECTAB.XTOP(1, 1) = 0.0;
    SECTAB.XBOT(1, 1) = LEN;
    SECTAB.XTOP(1, 2) = 1.2 * LEN;
    for (int e = 1; e <= 2; ++e) {
      SECTAB.SDIAM(1, 1, e) = DIAM;
      SECTAB.SPERIM(1, 1, e) = PERIM;
      SECTAB.SAREA(1, 1, e) = AREA;
      SECTAB.SEMOD(1, 1, e) = EMOD;
      SECTAB.SGJ(1, 1, e) = gj;
    }
    for (int p = 1; p <= n; ++p) {
      PILTAB.IPROP(p) = 1;
      PILTAB.XHEAD(p) = 0.0;
      PILTAB.XOFF(p) = 0.0;
      PILTAB.GROUND(p) = 0.0;
      PILTAB.BATTER(p) = 0.0;
    }
  }

  // The soil profile from the layer (Table F goes to the echo file).
  void profile() {
    int32_t status = 0;
    build_soil_profile(status);
    ASSERT_EQ(status, 0);
  }

  TempDir dir_;
};

}  // namespace korva::test
