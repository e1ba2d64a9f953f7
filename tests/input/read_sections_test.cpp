// Sections 5 to 22 of the input data file: the tables they fill, the
// conditions under which each section is present, the limits of the tables
// and the references between them.
//
// Expected values are those written in the fixtures (tests/data/full-3d.inp,
// full-2d.inp, minimal-3d.inp) or derived from them by the reading rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/status.h"
#include "engine/engine.h"
#include "input/input.h"
#include "testutil.h"

namespace korva {
namespace {

using test::pad;

// ---- building inputs from a fixture ----

// Replaces `count` lines starting `offset` lines below the first line equal
// to `header` (offset 0 is the header itself) by `lines` ("" removes them).
struct Edit {
  std::string header;
  int offset;
  std::string lines;
  int count = 1;
};

using test::split_lines;

std::string edited(const std::string& text, const std::vector<Edit>& edits) {
  std::vector<std::string> lines = split_lines(text);
  for (const Edit& e : edits) {
    std::size_t h = 0;
    while (h < lines.size() && lines[h] != e.header) ++h;
    if (h + std::size_t(e.offset + e.count) > lines.size()) {
      ADD_FAILURE() << "no line " << e.offset << " below '" << e.header << "'";
      continue;
    }
    const auto first = lines.begin() + long(h) + e.offset;
    lines.erase(first, first + e.count);
    const std::vector<std::string> added = split_lines(e.lines);
    lines.insert(lines.begin() + long(h) + e.offset, added.begin(), added.end());
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// The pile arrangement block of a 3D file with n vertical piles in a row.
std::string vertical_piles(int n) {
  std::string t = " ";
  t += std::to_string(n);
  for (int k = 1; k <= n; ++k) {
    t += "\n 2 2 1 0 0 0 0 0 1 1\n 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n 0.0 ";
    t += std::to_string(k);
    t += ".0 0.0 0.0 90.0 0.0 0.0";
  }
  return t;
}

// ---- reading an input with the phases of a run ----

// Reads an input data file as a run does (clean tables, ALLOCALL, the run
// files, READIN) and leaves the tables for the test; `before_reading` may
// dirty tables first, as an earlier run in the process could have.
class ReadSections : public ::testing::Test {
 protected:
  int32_t read(const std::string& text, const std::function<void()>& before_reading = {}) {
    test::write_names_dat(dir_);
    test::write_file(test::run_file(dir_, 5), text);
    test::InDirectory here(dir_);
    reset_run_control();
    reset_input_tables();
    int32_t status = 0;
    ALLOCALL(status);
    if (status != 0) return status;
    OPENFILES(status);
    if (status == 0) {
      if (before_reading) before_reading();
      READIN(status);
    }
    close_all_units();
    return status;
  }

  // The section headers that the reader wrote to the runtime file.
  std::vector<std::string> headers_read() const {
    std::vector<std::string> out;
    const std::string lead = "     READING ";
    for (const std::string& line : test::read_lines(test::run_file(dir_, 10))) {
      if (line.rfind(lead, 0) == 0 && line != lead + "* TITLE AND VERSION") {
        out.push_back(line.substr(lead.size()));
      }
    }
    return out;
  }

  void TearDown() override {
    int32_t status = 0;
    FREEALL(status);
  }

  test::TempDir dir_;
};

std::vector<std::string> padded(const std::vector<std::string>& headers) {
  std::vector<std::string> out;
  for (const std::string& h : headers) out.push_back(pad(h, 80));
  return out;
}

const std::vector<std::string> MINIMAL_HEADERS = {
    "CONTROL", "PILE CAP", "LOAD CASES", "LOAD COMBINATIONS", "DISTRIBUTED LOAD SETS",
    "SOIL MOVEMENT SETS", "PILE ARRANGEMENT", "PILE PROPERTIES", "CROSS SECTIONS", "SOIL LAYERS",
    "PILES WITH GENERATED AXIAL CURVES", "PILES WITH GENERATED TORQUE CURVES",
    "MOMENT-CURVATURE SETS", "SECTION CURVE SETS, FIRST FAMILY",
    "SECTION CURVE SETS, SECOND FAMILY"};

// ---- complete inputs ----

TEST_F(ReadSections, CompleteThreeDimensionalInput) {
  ASSERT_EQ(read(test::fixture("full-3d.inp")), 0) << RUNCTL.ERRDET;
  EXPECT_EQ(headers_read(),
            padded({"CONTROL", "PILE CAP", "LOAD CASES", "LOAD COMBINATIONS",
                    "DISTRIBUTED LOAD SETS", "SOIL MOVEMENT SETS", "PILE ARRANGEMENT",
                    "PILE PROPERTIES", "CROSS SECTIONS", "SOIL LAYERS", "P-Y CURVE PRINT REQUESTS",
                    "USER P-Y CURVES", "PILES WITH GENERATED AXIAL CURVES",
                    "PILES WITH GENERATED TORQUE CURVES", "USER AXIAL LOAD-DISPLACEMENT CURVES",
                    "USER TORQUE-ROTATION CURVES", "MOMENT-CURVATURE SETS",
                    "SECTION CURVE SETS, FIRST FAMILY", "SECTION CURVE SETS, SECOND FAMILY",
                    "DEPTH REDUCTION FACTORS", "SOIL MOVEMENT PROFILE", "CURVE EXPORT SELECTION"}));

  // 5 and 6: load sets (set, point, 1 depth | 2 value).
  EXPECT_EQ(INPCNT.NDLSTS, 2);
  EXPECT_EQ(LDSETS.NDLSET(1), 2);
  EXPECT_EQ(LDSETS.NDLSET(2), 3);
  EXPECT_EQ(LDSETS.DLSET(1, 1, 2), 10.0);
  EXPECT_EQ(LDSETS.DLSET(2, 3, 1), 30.0);
  EXPECT_EQ(INPCNT.NSMSTS, 1);
  EXPECT_EQ(LDSETS.NSMSET(1), 2);
  EXPECT_EQ(LDSETS.SMSET(1, 1, 2), 0.5);
  EXPECT_EQ(LDSETS.SMSET(1, 2, 1), 15.0);

  // 7: two 3D piles, three records each.
  EXPECT_EQ(INPCNT.NPIL3D, 2);
  EXPECT_EQ(INPCNT.NPIL2D, 0);
  const int pile1[10] = {2, 2, 1, 1, 1, 1, 1, 0, 0, 0};
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(PILROW.PIL3I(1, k), pile1[k - 1]) << k;
  EXPECT_EQ(PILROW.PIL3I(2, 8), 7);
  EXPECT_EQ(PILROW.PIL3I(2, 10), 1);
  EXPECT_EQ(PILROW.PIL3R(2, 2), 5000.0);
  EXPECT_EQ(PILROW.PIL3R(2, 5), 0.9);
  EXPECT_EQ(PILROW.PIL3R(1, 9), -3.0);
  EXPECT_EQ(PILROW.PIL3R(2, 12), 80.0);
  EXPECT_EQ(PILROW.PIL3R(2, 13), 30.0);

  // 8: properties.
  EXPECT_EQ(PILPRP.NPPROP, 2);
  EXPECT_EQ(PILPRP.PPNSEC(2), 2);
  EXPECT_EQ(PILPRP.PPINC(2), 120);
  EXPECT_EQ(PILPRP.PPLEN(2), 60.0);
  EXPECT_EQ(PILPRP.PPTYPE(2), 2);
  EXPECT_EQ(PILPRP.PPFROM(2, 0), 0.0);
  EXPECT_EQ(PILPRP.PPFROM(2, 2), 20.0);
  EXPECT_EQ(PILPRP.PPTO(2, 2), 60.0);
  EXPECT_EQ(PILPRP.PPXSEC(2, 1), 2);
  EXPECT_EQ(PILPRP.PPXSEC(2, 2), 1);

  // 9: a tapered elastic section and a nonlinear one.
  const XSECIN_T& X = XSECIN;
  EXPECT_EQ(X.NXSEC, 2);
  EXPECT_EQ(X.XSSUB(1), 1);
  EXPECT_EQ(X.XSKIND(1), 0);
  EXPECT_EQ(X.XSNAME(1), pad("STEEL PIPE", 80));
  EXPECT_EQ(X.XETOP(1, 1), 24.0);
  EXPECT_EQ(X.XETOP(1, 10), 36.9);
  EXPECT_EQ(X.XETOP(1, 17), 29000.0);
  EXPECT_EQ(X.XEPER(1), 75.4);
  EXPECT_EQ(X.XEOPT(1), 1);
  EXPECT_EQ(X.XEVAL3(1), 0.75);
  EXPECT_EQ(X.XETAPR(1), 1);
  EXPECT_EQ(X.XEBOT(1, 1), 20.0);
  EXPECT_EQ(X.XEBOT(1, 15), 8.0e3);
  EXPECT_EQ(X.XEBPER(1), 62.8);
  EXPECT_EQ(X.XEBVL2(1), 0.3);
  EXPECT_EQ(X.XSSHAP(1), pad("NONE", 80));
  EXPECT_EQ(X.XSRSV(2), 5);  // "2 5": the second value stays
  EXPECT_EQ(X.XSKIND(2), 1);
  EXPECT_EQ(X.XSNAME(2), pad("SHAFT36", 80));
  EXPECT_EQ(X.XNTYP(2), 2);
  EXPECT_EQ(X.XNDIM(2, 3), 36.0);
  EXPECT_EQ(X.XNMAT(2, 6), 60.0);
  EXPECT_EQ(X.XNSHAP(2), pad("CIRCLE", 80));
  EXPECT_EQ(X.XNRBI(2, 5), 2);
  EXPECT_EQ(X.XNRBR(2, 3), 3.0);
  EXPECT_EQ(X.XNCONF(2), 1);
  EXPECT_EQ(X.XNTRR(2, 3), 6.0);
  EXPECT_EQ(X.XNRBNO(2, 2), 2);
  EXPECT_EQ(X.XNRBV(2, 1, 1), 0.79);
  EXPECT_EQ(X.XNRBV(2, 2, 2), -10.0);
  EXPECT_EQ(X.XNSTI(2, 5), 1);
  EXPECT_EQ(X.XNSTR(2, 4), 270.0);
  EXPECT_EQ(X.XNSTV(2, 1, 3), 12.0);
  EXPECT_EQ(X.XNLSI(2, 1), 2);
  EXPECT_EQ(X.XNLSR(2, 2), 8.5);
  EXPECT_EQ(X.XNLIST(2, 2), 0.2);
  EXPECT_EQ(X.XNFLG(2, 8), 1);
  EXPECT_EQ(X.XNSH(2, 3), 0.09);
  EXPECT_EQ(X.XNPS(2, 3), 28500.0);
  EXPECT_EQ(X.XNLAST(2), 3);

  // 10: layer 2 gives only its top point (of three values).
  EXPECT_EQ(LAYIN.NLAYIN, 2);
  EXPECT_EQ(LAYIN.LYTYPE(2), 4);
  EXPECT_EQ(LAYIN.LYXBOT(1), 20.0);
  EXPECT_EQ(LAYIN.LYVAL(1, 2, 0), 20.0);
  EXPECT_EQ(LAYIN.LYVAL(1, 1, 2), 3.0);
  EXPECT_EQ(LAYIN.LYVAL(1, 2, 8), 1.8);
  EXPECT_EQ(LAYIN.LYXTOP(2), 20.0);
  EXPECT_EQ(LAYIN.LYVAL(2, 1, 3), 36.0);
  EXPECT_EQ(LAYIN.LYVAL(2, 2, 1), 0.0);

  // 11: the second request has no deflections (two records).
  EXPECT_EQ(PYREQ.NPYREQ, 2);
  EXPECT_EQ(PYREQ.PRDEPT(1), 5.0);
  EXPECT_EQ(PYREQ.PRDEF(1, 0), 5.0);
  EXPECT_EQ(PYREQ.PRNDEF(1), 3);
  EXPECT_EQ(PYREQ.PRDEF(1, 3), 1.0);
  EXPECT_EQ(PYREQ.PRPILE(2), 2);
  EXPECT_EQ(PYREQ.PRNDEF(2), 0);
  EXPECT_EQ(PYREQ.PRDEPT(2), 10.0);

  // 12: p then y per point.
  EXPECT_EQ(PYUSR.NPYUSR, 1);
  EXPECT_EQ(PYUSR.PUNCRV(1), 2);
  EXPECT_EQ(PYUSR.PUXCRV(1, 2), 30.0);
  EXPECT_EQ(PYUSR.PUNPT(1, 1), 3);
  EXPECT_EQ(PYUSR.PUP(1, 1, 3), 2.0);
  EXPECT_EQ(PYUSR.PUY(1, 1, 2), 0.5);
  EXPECT_EQ(PYUSR.PUP(1, 2, 2), 4.0);

  // 13 to 16.
  EXPECT_EQ(INPCNT.NLSGIN, 1);
  EXPECT_EQ(PILROW.LSGIN(1), 1);
  EXPECT_EQ(INPCNT.NTRGIN, 1);
  EXPECT_EQ(PILROW.TRGIN(1), 1);
  EXPECT_EQ(USRAXL.NUSRAX, 1);
  EXPECT_EQ(USRAXL.UANPT(1), 3);
  EXPECT_EQ(USRAXL.UALOAD(1, 1), -100.0);
  EXPECT_EQ(USRAXL.UADISP(1, 3), 0.5);
  EXPECT_EQ(USRTOR.NUSRTR, 1);
  EXPECT_EQ(USRTOR.UTTORQ(1, 2), 500.0);
  EXPECT_EQ(USRTOR.UTROT(1, 2), 0.01);

  // 17: "4 3" and "5 2" put the curve number and then the point count into
  // one cell: the counts stay.
  EXPECT_EQ(MPHI.NMPHI, 1);
  EXPECT_EQ(MPHI.MPNCRV(1), 2);
  EXPECT_EQ(MPHI.MPNPT(1, 1), 3);
  EXPECT_EQ(MPHI.MPNPT(1, 2), 2);
  EXPECT_EQ(MPHI.MPAXL(1, 2), 500.0);
  EXPECT_EQ(MPHI.MPMOM(1, 2, 0), 500.0);
  EXPECT_EQ(MPHI.MPMOM(1, 1, 3), 1500.0);
  EXPECT_EQ(MPHI.MPCURV(1, 1, 3), 0.001);
  EXPECT_EQ(MPHI.MPMOM(1, 2, 2), 1200.0);

  // 18 and 19, with the third head values (INSYM = 1) and second-axis curves (3D).
  const CRVSETS_T& C = CRVSETS;
  EXPECT_EQ(C.NSCS1, 1);
  EXPECT_EQ(C.SC1NUM(1, 1), 2);
  EXPECT_EQ(C.SC1NCRV(1, 1), 1);
  EXPECT_EQ(C.SC1H2(1, 1, 1), 0.5);
  EXPECT_EQ(C.SC1H3(1, 1, 1), 0.7);
  EXPECT_EQ(C.SC1NPT(1, 1, 1), 2);
  EXPECT_EQ(CRVSETS.SC1A(1, 1, 1, 2), 900.0);
  EXPECT_EQ(CRVSETS.SC1B(1, 1, 1, 2), 0.0002);
  EXPECT_EQ(C.SC1NUM(1, 2), 0);
  EXPECT_EQ(C.SC1NCRV(1, 2), 1);
  EXPECT_EQ(C.SC1H1(1, 2, 1), 100.0);
  EXPECT_EQ(C.SC1H3(1, 2, 1), 0.6);
  EXPECT_EQ(CRVSETS.SC1A(1, 2, 1, 2), 800.0);
  EXPECT_EQ(CRVSETS.SC1B(1, 2, 1, 2), 0.0003);
  EXPECT_EQ(C.NSCS2, 1);
  EXPECT_EQ(C.SC2H1(1, 1, 1), 10.0);
  EXPECT_EQ(C.SC2H3(1, 1, 1), 30.0);
  EXPECT_EQ(C.SC2I1(1, 1, 1), 4);
  EXPECT_EQ(C.SC2I2(1, 1, 1), 5);
  EXPECT_EQ(C.SC2NPT(1, 1, 1), 1);
  EXPECT_EQ(CRVSETS.SC2A(1, 1, 1, 1), 7.0);
  EXPECT_EQ(CRVSETS.SC2B(1, 1, 1, 1), 8.0);
  EXPECT_EQ(C.SC2NUM(1, 2), 9);
  EXPECT_EQ(C.SC2NCRV(1, 2), 0);

  // 20 to 22.
  EXPECT_EQ(DEPRF.NDRFS, 1);
  EXPECT_EQ(DEPRF.DRNPT(1), 2);
  EXPECT_EQ(DEPRF.DRDEP(1, 2), 10.0);
  EXPECT_EQ(DEPRF.DRPF(1, 1), 0.5);
  EXPECT_EQ(DEPRF.DRYF(1, 1), 1.0);
  const SMOVPRF_T& J = SMOVPRF;
  EXPECT_EQ(J.NSMJ2, 3);
  EXPECT_EQ(J.SMJDEP(2), 10.0);
  EXPECT_EQ(J.SMJMVY(2), 0.5);
  EXPECT_EQ(J.SMJMVZ(2), 0.25);
  EXPECT_EQ(J.SMJRDY(2), 0.5);
  EXPECT_EQ(J.SMJFCY(2), 0.5);
  EXPECT_EQ(J.SMJRDZ(2), 0.25);
  EXPECT_EQ(J.SMJFCZ(2), 0.25);
  EXPECT_EQ(CRVSTO.IEXPST, 10);
  EXPECT_EQ(CRVSTO.NEXPYL, 3);
  EXPECT_EQ(CRVSTO.EXPYL(3), 1.0);
  EXPECT_EQ(CRVSTO.NEXPL2, 2);
  EXPECT_EQ(CRVSTO.EXPL2(2), 2.0);
}

TEST_F(ReadSections, CompleteTwoDimensionalInput) {
  // Second-axis counts dirty, as an earlier 3D run could leave them.
  const auto dirty = [] {
    CRVSETS.SC1NCRV(2, 2) = 5;
    CRVSETS.SC1NUM(2, 2) = 5;
    CRVSETS.SC2NCRV(1, 2) = 5;
  };
  ASSERT_EQ(read(test::fixture("full-2d.inp"), dirty), 0) << RUNCTL.ERRDET;
  std::vector<std::string> expected = padded(
      {"CONTROL", "PILE CAP", "LOAD CASES", "LOAD COMBINATIONS", "DISTRIBUTED LOAD SETS",
       "SOIL MOVEMENT SETS", "PILE ARRANGEMENT", "PILE PROPERTIES", "CROSS SECTIONS",
       "SOIL LAYERS", "P-Y CURVE PRINT REQUESTS", "USER P-Y CURVES",
       "PILES WITH GENERATED AXIAL CURVES", "USER AXIAL LOAD-DISPLACEMENT CURVES",
       "USER TORQUE-ROTATION CURVES", "MOMENT-CURVATURE SETS", "SECTION CURVE SETS, FIRST FAMILY",
       "SECTION CURVE SETS, SECOND FAMILY", "DEPTH REDUCTION FACTORS", "SOIL MOVEMENT PROFILE",
       "CURVE EXPORT SELECTION"});
  EXPECT_EQ(headers_read(), expected);

  EXPECT_EQ(INPCNT.NDLSTS, 1);
  EXPECT_EQ(LDSETS.DLSET(1, 1, 2), 4.0);
  EXPECT_EQ(LDSETS.NSMSET(1), 3);
  EXPECT_EQ(LDSETS.SMSET(1, 3, 1), 4.0);

  // 7: two 2D rows.
  EXPECT_EQ(INPCNT.NPIL2D, 2);
  EXPECT_EQ(INPCNT.NPIL3D, 0);
  const int row1[7] = {2, 3, 1, 1, 1, 1, 0};
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(PILROW.PIL2I(1, k), row1[k - 1]) << k;
  EXPECT_EQ(PILROW.PIL2I(2, 7), 1);
  EXPECT_EQ(PILROW.PIL2R(2, 1), 2.0e5);
  EXPECT_EQ(PILROW.PIL2R(2, 3), 0.8);
  EXPECT_EQ(PILROW.PIL2R(1, 7), -1.0);
  EXPECT_EQ(PILROW.PIL2R(2, 8), 10.0);
  EXPECT_EQ(PILROW.PIL2R(2, 9), 0.5);

  EXPECT_EQ(PILPRP.PPINC(1), 40);
  EXPECT_EQ(PILPRP.PPLEN(2), 15.0);

  // 9: an elastic section of constant values and a nonlinear one with three rebars.
  const XSECIN_T& X = XSECIN;
  EXPECT_EQ(X.XSNAME(1), pad("H PILE", 80));
  EXPECT_EQ(X.XETAPR(1), 0);
  for (int k = 1; k <= NXETOP; ++k) EXPECT_EQ(X.XEBOT(1, k), X.XETOP(1, k)) << k;
  EXPECT_EQ(X.XEBOT(1, 17), 2.0e8);
  EXPECT_EQ(X.XEBPER(1), 1.2);
  EXPECT_EQ(X.XEBVL2(1), X.XEVAL2(1));
  EXPECT_EQ(X.XEBVL3(1), X.XEVAL3(1));
  EXPECT_EQ(X.XEINT1(1), 12);
  EXPECT_EQ(X.XEREAL(1), 0.5);
  EXPECT_EQ(X.XEINT3(1), 3);
  EXPECT_EQ(X.XSSHAP(1), pad("HP12X53", 80));
  EXPECT_EQ(X.XSRSV(2), 0);  // "3 0"
  EXPECT_EQ(X.XNRBI(2, 5), 3);
  EXPECT_EQ(X.XNRBV(2, 3, 3), -0.17);
  EXPECT_EQ(X.XNSTI(2, 5), 0);
  EXPECT_EQ(X.XNLSI(2, 1), 0);

  EXPECT_EQ(LAYIN.LYTYPE(1), 3);
  EXPECT_EQ(LAYIN.LYVAL(1, 2, 2), 80.0);

  EXPECT_EQ(PYREQ.NPYREQ, 1);
  EXPECT_EQ(PYREQ.PRPILE(1), 2);
  EXPECT_EQ(PYREQ.PRNDEF(1), 0);
  // A user p-y set of no curves is one record.
  EXPECT_EQ(PYUSR.NPYUSR, 2);
  EXPECT_EQ(PYUSR.PUP(1, 1, 2), 50.0);
  EXPECT_EQ(PYUSR.PUNUM(2), 5);
  EXPECT_EQ(PYUSR.PUNCRV(2), 0);

  EXPECT_EQ(INPCNT.NLSGIN, 1);
  EXPECT_EQ(INPCNT.NTRGIN, 0);
  EXPECT_EQ(USRAXL.UALOAD(1, 2), 900.0);
  EXPECT_EQ(USRTOR.UTROT(1, 2), 0.02);
  EXPECT_EQ(MPHI.MPAXL(1, 1), 100.0);
  EXPECT_EQ(MPHI.MPCURV(1, 1, 2), 0.002);

  // 18 and 19 in 2D with INSYM = 0: two head values (and one integer in 19),
  // and no second axis, whose counts are 0.
  const CRVSETS_T& C = CRVSETS;
  EXPECT_EQ(C.NSCS1, 2);
  EXPECT_EQ(C.SC1NCRV(1, 1), 0);
  EXPECT_EQ(C.SC1NUM(2, 1), 2);
  EXPECT_EQ(C.SC1NCRV(2, 1), 1);
  EXPECT_EQ(C.SC1H2(2, 1, 1), 0.5);
  EXPECT_EQ(C.SC1H3(2, 1, 1), 0.0);
  EXPECT_EQ(CRVSETS.SC1A(2, 1, 1, 2), 250.0);
  EXPECT_EQ(C.SC1NUM(2, 2), 0);
  EXPECT_EQ(C.SC1NCRV(2, 2), 0);
  EXPECT_EQ(C.SC2NCRV(1, 2), 0);
  EXPECT_EQ(C.SC2H2(1, 1, 1), 2.0);
  EXPECT_EQ(C.SC2I1(1, 1, 1), 3);
  EXPECT_EQ(CRVSETS.SC2B(1, 1, 1, 1), 5.0);

  EXPECT_EQ(DEPRF.DRPF(1, 1), 0.6);
  EXPECT_EQ(SMOVPRF.NSMJ2, 2);
  EXPECT_EQ(SMOVPRF.SMJMVY(1), 0.05);
  // 22 without the first list: the second list's count follows at once.
  EXPECT_EQ(CRVSTO.IEXPST, 5);
  EXPECT_EQ(CRVSTO.IEXPYL, 0);
  EXPECT_EQ(CRVSTO.NEXPYL, 0);
  EXPECT_EQ(CRVSTO.NEXPL2, 1);
  EXPECT_EQ(CRVSTO.EXPL2(1), 0.25);
}

// The exported p-y curves are mirrored about their first deflection, so a
// list of deflections that does not begin with 0 gives curves that miss the
// origin: the reader warns on the runtime file, naming the line of the first
// deflection, and the run goes on; a list from 0 draws no warning.
TEST(ReadExportSelection, AListOfDeflectionsNotFromZeroDrawsAWarning) {
  const std::string example =
      test::read_file(std::string(KORVA_TEST_DATA) + "/../../examples/py-curves-export.inp");
  const std::string header =
      "CURVE EXPORT SELECTION: FIVE INTERVALS ALONG THE PILE, FIVE DEFLECTIONS FROM 0";
  const std::vector<std::string> lines = split_lines(example);
  const std::size_t at = std::size_t(std::find(lines.begin(), lines.end(), header) - lines.begin());
  ASSERT_LT(at + 3, lines.size());
  ASSERT_EQ(lines[at + 3], " 0.0");
  for (const char* first : {" 0.0", " 0.15"}) {
    test::InputRun run(edited(example, {{header, 3, first}}));
    EXPECT_EQ(run.status, status::OK) << first;
    std::vector<std::string> warnings;
    for (std::size_t k = 0; k + 1 < run.runtime.size(); ++k) {
      if (run.runtime[k].rfind("     ** WARNING **", 0) == 0)
        warnings.push_back(run.runtime[k] + "\n" + run.runtime[k + 1]);
    }
    if (std::string(first) == " 0.0") {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
      continue;
    }
    ASSERT_EQ(warnings.size(), 1u);
    // The file's lines count from 1: the first deflection is line at + 4.
    EXPECT_EQ(warnings[0], "     ** WARNING **  INPUT DATA FILE run.r05, SECTION 22 (CURVE EXPORT "
                           "SELECTION), LINE " + std::to_string(at + 4) + ":\n" +
                               std::string(20, ' ') +
                               "EXPORT DEFLECTION 1: THE LIST DOES NOT BEGIN WITH 0; THE MIRRORED "
                               "P-Y CURVES MISS THE ORIGIN");
  }
}

// The hand-written example and the test copy are the same file, read to its end.
TEST_F(ReadSections, MinimalExampleIsReadToItsEnd) {
  const std::string example = test::read_file(std::string(KORVA_TEST_DATA) + "/../../examples/minimal.inp");
  ASSERT_FALSE(example.empty());
  EXPECT_EQ(example, test::fixture("minimal-3d.inp"));
  ASSERT_EQ(read(example), 0) << RUNCTL.ERRDET;
  EXPECT_EQ(headers_read(), padded(MINIMAL_HEADERS));
  EXPECT_EQ(INPCNT.NPIL3D, 1);
  EXPECT_EQ(PILROW.PIL3R(1, 12), 90.0);
  EXPECT_EQ(PILPRP.PPINC(1), 100);
  // A 24 x 0.5 in steel pipe: area pi (24^2 - 23^2) / 4 = 36.91 in2, E =
  // 29.0E6 lb/in2, GJ = 11.2E6 lb/in2 x pi (24^4 - 23^4) / 32 = 5.7105E10.
  EXPECT_EQ(XSECIN.XETOP(1, 10), 36.91);
  EXPECT_EQ(XSECIN.XEBOT(1, 10), 36.91);
  EXPECT_EQ(XSECIN.XETOP(1, 17), 29.0e6);
  EXPECT_EQ(XSECIN.XETOP(1, 14), 5.7105e10);
  EXPECT_EQ(XSECIN.XETOP(1, 2), 23.0);
  EXPECT_EQ(LAYIN.LYVAL(1, 2, 3), 35.0);
  EXPECT_EQ(PILROW.TRGIN(1), 1);
  EXPECT_EQ(MPHI.NMPHI, 0);
}

// ---- conditions of presence ----

// Every condition is an equality: control items of 2 (or -1 for the p-y
// printing) leave their sections out, so the minimal file reads the same.
TEST_F(ReadSections, ControlValuesOtherThanOneLeaveTheirSectionsOut) {
  const std::string text = edited(test::fixture("minimal-3d.inp"),
                                  {{"CONTROL", 1, " 1 3 0 0 2 2 2 1 0 0 0 -1 0 0 0 0 0 0 0 0 2 2 2 0"}});
  ASSERT_EQ(read(text), 0) << RUNCTL.ERRDET;
  EXPECT_EQ(headers_read(), padded(MINIMAL_HEADERS));
}

// An analysis type other than 2 and 3: section 7 is its header alone and
// section 14 is absent.
TEST_F(ReadSections, OtherAnalysisTypeReadsNoPileRowsAndNoTorqueList) {
  const std::string text =
      edited(test::fixture("minimal-3d.inp"),
             {{"CONTROL", 1, " 1 4 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
              {"PILE ARRANGEMENT", 1, "", 4},
              {"PILES WITH GENERATED AXIAL CURVES", 1, " 0", 2},
              {"PILES WITH GENERATED TORQUE CURVES", 0, "", 3}});
  ASSERT_EQ(read(text), 0) << RUNCTL.ERRDET;
  std::vector<std::string> expected = MINIMAL_HEADERS;
  expected.erase(expected.begin() + 11);  // the torque list
  EXPECT_EQ(headers_read(), padded(expected));
  EXPECT_EQ(INPCNT.NPIL3D, 0);
  EXPECT_EQ(INPCNT.NPIL2D, 0);
  EXPECT_EQ(PILPRP.NPPROP, 1);
}

TEST_F(ReadSections, NoCrossSectionsNoCurveSetSections) {
  // Property 1 refers to no section and no pile uses it, so the file stays
  // consistent.
  const std::string text = edited(test::fixture("minimal-3d.inp"),
                                  {{"PILE ARRANGEMENT", 1, " 0", 4},
                                   {"PILE PROPERTIES", 2, " 1 0"},
                                   {"PILE PROPERTIES", 4, "", 1},
                                   {"CROSS SECTIONS", 1, " 0", 7},
                                   {"PILES WITH GENERATED AXIAL CURVES", 1, " 0", 2},
                                   {"PILES WITH GENERATED TORQUE CURVES", 1, " 0", 2},
                                   {"SECTION CURVE SETS, FIRST FAMILY", 0, "", 4}});
  const auto dirty = [] { XSECIN.XETOP(1, 1) = 7.0; };
  ASSERT_EQ(read(text, dirty), 0) << RUNCTL.ERRDET;
  std::vector<std::string> expected(MINIMAL_HEADERS.begin(), MINIMAL_HEADERS.end() - 2);
  EXPECT_EQ(headers_read(), padded(expected));
  EXPECT_EQ(XSECIN.NXSEC, 0);
  EXPECT_EQ(XSECIN.XETOP(1, 1), 7.0) << "no rows are zeroed without sections";
  EXPECT_EQ(PILPRP.PPNSEC(1), 0);
}

TEST_F(ReadSections, SoilMovementProfileHasNoPointsWhenItsSectionIsAbsent) {
  const auto dirty = [] { SMOVPRF.NSMJ2 = 5; };
  ASSERT_EQ(read(test::fixture("minimal-3d.inp"), dirty), 0) << RUNCTL.ERRDET;
  EXPECT_EQ(SMOVPRF.NSMJ2, 0);
}

TEST_F(ReadSections, NothingAfterTheExportSelectionIsRead) {
  const std::string text = test::fixture("full-3d.inp") + "NOT AN INPUT LINE\n 1 2 'never closed\n x\n";
  ASSERT_EQ(read(text), 0) << RUNCTL.ERRDET;
  EXPECT_EQ(CRVSTO.EXPL2(2), 2.0);
}

// ---- records of the sections ----

TEST_F(ReadSections, CrossSectionRowsAreZeroedBeforeTheSectionsAreRead) {
  // An earlier run left values in rows 1 and 2 and beyond them.
  const auto dirty = [] {
    XSECIN.XNDIM(1, 3) = 7.0;      // nonlinear dimension of what is now an elastic section
    XSECIN.XNRBV(1, 1, 1) = 7.0;
    XSECIN.XETOP(2, 5) = 7.0;      // elastic value of what is now a nonlinear section
    XSECIN.XEBPER(2) = 7.0;
    XSECIN.XNRBV(2, 3, 4) = 7.0;   // a rebar beyond the section's two
    XSECIN.XNSTV(2, 2, 1) = 7.0;   // a strand beyond its one
    XSECIN.XNLIST(2, 3) = 7.0;     // a list entry beyond its two
    XSECIN.XETOP(3, 1) = 7.0;      // row 3 is beyond the count of 2
  };
  ASSERT_EQ(read(test::fixture("full-3d.inp"), dirty), 0) << RUNCTL.ERRDET;
  EXPECT_EQ(XSECIN.XNDIM(1, 3), 0.0);
  EXPECT_EQ(XSECIN.XNRBV(1, 1, 1), 0.0);
  EXPECT_EQ(XSECIN.XETOP(2, 5), 0.0);
  EXPECT_EQ(XSECIN.XEBPER(2), 0.0);
  EXPECT_EQ(XSECIN.XNRBV(2, 3, 4), 0.0);
  EXPECT_EQ(XSECIN.XNSTV(2, 2, 1), 0.0);
  EXPECT_EQ(XSECIN.XNLIST(2, 3), 0.0);
  EXPECT_EQ(XSECIN.XETOP(3, 1), 7.0);
}

TEST_F(ReadSections, NegativeValueCountReadsEmptyPointRecords) {
  // Layer 1 with two points of -3 values: each point record is an empty
  // record (its line is skipped whatever it holds); layer 2 reads on.
  const std::string text =
      edited(test::fixture("full-3d.inp"),
             {{"SOIL LAYERS", 4, " 2 -3"},
              {"SOIL LAYERS", 5, "THIS LINE IS SKIPPED\n 1.0 2.0 'NOT CLOSED", 2}});
  const auto dirty = [] { LAYIN.LYVAL(2, 2, 1) = 9.0; };
  ASSERT_EQ(read(text, dirty), 0) << RUNCTL.ERRDET;
  EXPECT_EQ(LAYIN.LYNVAL(1), -3);
  EXPECT_EQ(LAYIN.LYVAL(1, 1, 1), 0.0);
  EXPECT_EQ(LAYIN.LYVAL(1, 2, 2), 0.0);
  EXPECT_EQ(LAYIN.LYXBOT(1), 20.0);
  EXPECT_EQ(LAYIN.LYTYPE(2), 4);
  EXPECT_EQ(LAYIN.LYVAL(2, 1, 3), 36.0);
  // Layer 2 gives only its top point: the bottom keeps what the table held.
  EXPECT_EQ(LAYIN.LYVAL(2, 2, 1), 9.0);
}

// A pile's property set must give the pile a section and a node spacing.
TEST_F(ReadSections, PileOnAPropertyWithoutSectionsOrIncrementsIsRefused) {
  const std::pair<std::vector<Edit>, const char*> cases[] = {
      {{{"PILE PROPERTIES", 3, " 0 50.0 1", 1}}, "THE PROPERTY HAS 0 INCREMENTS, AT LEAST 1 IS NEEDED"},
      {{{"PILE PROPERTIES", 2, " 1 0", 1}, {"PILE PROPERTIES", 4, "", 1}}, "THE PROPERTY HAS NO SECTIONS"},
  };
  for (const auto& [edits, message] : cases) {
    EXPECT_EQ(read(edited(test::fixture("minimal-3d.inp"), edits)), status::BAD_CONTROL) << message;
    EXPECT_NE(RUNCTL.ERRDET.find(message), std::string::npos) << RUNCTL.ERRDET;
    EXPECT_NE(RUNCTL.ERRDET.find("PROPERTY 1"), std::string::npos) << RUNCTL.ERRDET;
  }
}

TEST_F(ReadSections, PropertyWithNoSectionsIsTwoRecords) {
  // A third property, used by no pile, with no sections.
  const std::string text = edited(test::fixture("full-3d.inp"),
                                  {{"PILE PROPERTIES", 1, " 3", 1}, {"PILE PROPERTIES", 9, " 3 0\n 100 50.0 1", 0}});
  const auto dirty = [] { PILPRP.PPFROM(3, 0) = 3.0; };
  ASSERT_EQ(read(text, dirty), 0) << RUNCTL.ERRDET;
  EXPECT_EQ(PILPRP.PPNSEC(3), 0);
  EXPECT_EQ(PILPRP.PPFROM(3, 0), 0.0);
  EXPECT_EQ(PILPRP.PPINC(3), 100);
  EXPECT_EQ(PILPRP.PPNSEC(2), 2);
  EXPECT_EQ(PILPRP.PPTO(2, 2), 60.0);
}

TEST_F(ReadSections, SecondExportListKeepsItsFirst25Values) {
  std::string list = " 27";
  for (int k = 1; k <= 27; ++k) list += "\n " + std::to_string(k) + ".0";
  const std::string text = edited(test::fixture("full-2d.inp"), {{"CURVE EXPORT SELECTION", 2, list, 2}});
  ASSERT_EQ(read(text), 0) << RUNCTL.ERRDET;
  EXPECT_EQ(CRVSTO.NEXPL2, 27);
  EXPECT_EQ(CRVSTO.EXPL2(1), 1.0);
  EXPECT_EQ(CRVSTO.EXPL2(25), 25.0);
}

// 2500 piles fit; with the pile-cap passive-resistance element, whose nodes
// take the row after the last pile, 2499.
TEST_F(ReadSections, LargestPileGroups) {
  const std::string passive_cap = " 10.0 10.0 3.0 0.0 0.0 0\n 1 2";
  struct Case {
    const char* control;
    std::string cap;
    int piles;
  };
  const Case cases[] = {
      {" 1 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", " 10.0 10.0 3.0 0.0 0.0 0", 2500},
      {" 1 3 2 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", passive_cap, 2499},
      // Equivalent lateral load (method 0): no element.
      {" 1 3 2 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", " 10.0 10.0 3.0 0.0 0.0 0\n 0 2", 2500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cap);
    const std::string text = edited(test::fixture("minimal-3d.inp"),
                                    {{"CONTROL", 1, c.control},
                                     {"PILE CAP", 1, c.cap},
                                     {"PILE ARRANGEMENT", 1, vertical_piles(c.piles), 4}});
    ASSERT_EQ(read(text), 0) << RUNCTL.ERRDET;
    EXPECT_EQ(INPCNT.NPIL3D, c.piles);
    EXPECT_EQ(PILROW.PIL3R(c.piles, 9), double(c.piles));
    EXPECT_EQ(PILROW.PIL3I(c.piles, 9), 1);
    int32_t status = 0;
    FREEALL(status);
  }
}

// ---- malformed inputs: whole runs of the entry ----

bool any_unit_open() {
  for (int u = 1; u <= MAX_UNIT; ++u) {
    if (unit_is_open(u)) return true;
  }
  return false;
}

struct Malformed {
  const char* name;
  const char* fixture;
  std::vector<Edit> edits;
  int32_t status;
  std::string place;  // the section line of the message
  std::string what;   // the line that says what and the limit or what exists
  // The edit whose first line the message names after the section ("...,
  // LINE n:"), -1 where the test does not say which line; `below`: the
  // message names the line that many lines below it.
  int at = -1;
  int below = 0;
};

// The line of the edited text at which edit `e` placed its first line: the
// line of its header and its offset below it.
long edit_line(const std::string& text, const Edit& e) {
  const std::vector<std::string> lines = split_lines(text);
  std::size_t h = 0;
  while (h < lines.size() && lines[h] != e.header) ++h;
  return long(h) + 1 + e.offset;
}

// Runs the entry on each input and checks the status, the message and the
// normal end of the run with every file closed.
void expect_refused(const Malformed& m) {
  SCOPED_TRACE(m.name);
  const std::string text = edited(test::fixture(m.fixture), m.edits);
  test::InputRun run(text);
  EXPECT_EQ(run.status, m.status);
  EXPECT_FALSE(any_unit_open());
  const std::vector<std::string> end = run.end_message();
  ASSERT_GE(end.size(), 6u);
  EXPECT_EQ(end[0], "     * ERROR IN ANALYSIS *");
  EXPECT_EQ(end[1], " " + status_message(m.status)[1]);
  std::string place = m.place;
  if (m.at >= 0) {
    if (!place.empty() && place.back() == ':') place.pop_back();
    place += ", LINE " + std::to_string(edit_line(text, m.edits[std::size_t(m.at)]) + m.below) + ":";
  }
  EXPECT_NE(end[2].find(place), std::string::npos) << end[2];
  EXPECT_NE(end[3].find(m.what), std::string::npos) << end[3];
  EXPECT_EQ(end.size(), 6u) << "one message of two lines";
  EXPECT_EQ(end[end.size() - 2].rfind("     Execution Time    :", 0), 0u);
  EXPECT_EQ(end[end.size() - 1].rfind("     Number Processors :", 0), 0u);
}

constexpr int32_t TOO_MANY = status::TOO_MANY;

TEST(ReadSectionsRun, CountsAboveTheLimitsAreRefused) {
  const char* F3 = "full-3d.inp";
  const Malformed cases[] = {
      {"load sets", F3, {{"DISTRIBUTED LOAD SETS", 1, " 2501"}}, TOO_MANY,
       "SECTION 5 (DISTRIBUTED-LOAD SETS), LINE", "AT MOST 2500"},
      {"load set points", F3, {{"DISTRIBUTED LOAD SETS", 2, " 202"}}, TOO_MANY,
       "SECTION 5 (DISTRIBUTED-LOAD SETS), LINE", "DISTRIBUTED-LOAD SET 1, POINTS: 202"},
      {"soil-movement sets", F3, {{"SOIL MOVEMENT SETS", 1, " 2501"}}, TOO_MANY,
       "SECTION 6 (SOIL-MOVEMENT SETS)", "AT MOST 2500"},
      {"soil-movement set points", F3, {{"SOIL MOVEMENT SETS", 2, " 202"}}, TOO_MANY,
       "SECTION 6 (SOIL-MOVEMENT SETS)", "AT MOST 201"},
      {"3D piles", F3, {{"PILE ARRANGEMENT", 1, " 2501"}}, TOO_MANY,
       "SECTION 7 (PILE ARRANGEMENT)", "AT MOST 2500"},
      // The flexible cap's plate (control item 4 = 2) of 4 x 1000 elements,
      // its record on line 7 of minimal-3d.inp.
      {"plate elements", "minimal-3d.inp",
       {{"CONTROL", 1, " 1 3 0 2 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
        {"PILE CAP", 1, " 10.0 10.0 3.0 0.0 0.0 0\n 0.0 0.0 4 1000 3.0E6 0.2"}},
       TOO_MANY, "SECTION 2 (PILE CAP), LINE 7:",
       "FLEXIBLE-CAP RECORD, ITEM 3 (ELEMENTS ALONG THE LENGTH) AND ITEM 4 (ELEMENTS ACROSS THE WIDTH), 4 BY 1000 "
       "ELEMENTS: 4000 GIVEN, THE PROGRAM TAKES AT MOST 2500"},
      {"2D pile rows", "full-2d.inp", {{"PILE ARRANGEMENT", 1, " 2500"}}, TOO_MANY,
       "SECTION 7 (PILE ARRANGEMENT)", "PASSIVE-RESISTANCE ELEMENT"},
      {"properties", F3, {{"PILE PROPERTIES", 1, " 51"}}, TOO_MANY, "SECTION 8 (PILE PROPERTIES)",
       "AT MOST 50"},
      {"sections of a property", F3, {{"PILE PROPERTIES", 2, " 1 21"}}, TOO_MANY,
       "SECTION 8 (PILE PROPERTIES)", "AT MOST 20"},
      {"increments", F3, {{"PILE PROPERTIES", 3, " 201 50.0 1"}}, TOO_MANY,
       "SECTION 8 (PILE PROPERTIES)", "AT MOST 200"},
      {"cross sections", F3, {{"CROSS SECTIONS", 1, " 101"}}, TOO_MANY,
       "SECTION 9 (CROSS SECTIONS)", "AT MOST 100"},
      {"rebars", F3, {{"CROSS SECTIONS", 15, " 1 2 0 0 101 2.0 1.0 3.0 29000.0 60.0 1"}}, TOO_MANY,
       "SECTION 9 (CROSS SECTIONS)", "CROSS SECTION 2, REBARS: 101"},
      {"strands", F3, {{"CROSS SECTIONS", 19, " 1 0 2 0 101 0.153 0.5 2.0 270.0 20.0"}}, TOO_MANY,
       "SECTION 9 (CROSS SECTIONS)", "STRANDS: 101"},
      {"list entries", F3, {{"CROSS SECTIONS", 21, " 101 0 0 7.5 8.5"}}, TOO_MANY,
       "SECTION 9 (CROSS SECTIONS)", "LIST ENTRIES: 101"},
      {"soil layers", F3, {{"SOIL LAYERS", 1, " 21"}}, TOO_MANY, "SECTION 10 (SOIL LAYERS)",
       "AT MOST 20"},
      {"layer points", F3, {{"SOIL LAYERS", 4, " 3 9"}}, TOO_MANY, "SECTION 10 (SOIL LAYERS)",
       "AT MOST 2"},
      {"layer values", F3, {{"SOIL LAYERS", 4, " 2 10"}}, TOO_MANY, "SECTION 10 (SOIL LAYERS)",
       "AT MOST 9"},
      {"print requests", F3, {{"P-Y CURVE PRINT REQUESTS", 1, " 51"}}, TOO_MANY,
       "SECTION 11 (P-Y CURVE PRINT REQUESTS)", "AT MOST 50"},
      {"print deflections", F3, {{"P-Y CURVE PRINT REQUESTS", 3, " 26"}}, TOO_MANY,
       "SECTION 11 (P-Y CURVE PRINT REQUESTS)", "AT MOST 25"},
      {"user p-y sets", F3, {{"USER P-Y CURVES", 1, " 51"}}, TOO_MANY,
       "SECTION 12 (USER P-Y CURVES)", "AT MOST 50"},
      {"user p-y curves", F3, {{"USER P-Y CURVES", 2, " 1 21"}}, TOO_MANY,
       "SECTION 12 (USER P-Y CURVES)", "AT MOST 20"},
      {"user p-y points", F3, {{"USER P-Y CURVES", 4, " 50"}}, TOO_MANY,
       "SECTION 12 (USER P-Y CURVES)", "AT MOST 49"},
      {"generated axial curves", F3, {{"PILES WITH GENERATED AXIAL CURVES", 1, " 2501"}}, TOO_MANY,
       "SECTION 13 (PILES WITH GENERATED AXIAL CURVES)", "AT MOST 2500"},
      {"generated torque curves", F3, {{"PILES WITH GENERATED TORQUE CURVES", 1, " 2501"}},
       TOO_MANY, "SECTION 14 (PILES WITH GENERATED TORQUE CURVES)", "AT MOST 2500"},
      {"user axial curves", F3, {{"USER AXIAL LOAD-DISPLACEMENT CURVES", 1, " 51"}}, TOO_MANY,
       "SECTION 15 (USER AXIAL LOAD-DISPLACEMENT CURVES)", "AT MOST 50"},
      {"user axial points", F3, {{"USER AXIAL LOAD-DISPLACEMENT CURVES", 2, " 1 51"}}, TOO_MANY,
       "SECTION 15 (USER AXIAL LOAD-DISPLACEMENT CURVES)", "AT MOST 50"},
      {"user torque curves", F3, {{"USER TORQUE-ROTATION CURVES", 1, " 51"}}, TOO_MANY,
       "SECTION 16 (USER TORQUE-ROTATION CURVES)", "AT MOST 50"},
      {"user torque points", F3, {{"USER TORQUE-ROTATION CURVES", 2, " 1 51"}}, TOO_MANY,
       "SECTION 16 (USER TORQUE-ROTATION CURVES)", "AT MOST 50"},
      {"moment-curvature sets", F3, {{"MOMENT-CURVATURE SETS", 1, " 151"}}, TOO_MANY,
       "SECTION 17 (MOMENT-CURVATURE SETS)", "AT MOST 150"},
      {"moment-curvature curves", F3, {{"MOMENT-CURVATURE SETS", 2, " 1 26"}}, TOO_MANY,
       "SECTION 17 (MOMENT-CURVATURE SETS)", "AT MOST 25"},
      {"moment-curvature points", F3, {{"MOMENT-CURVATURE SETS", 4, " 4 400"}}, TOO_MANY,
       "SECTION 17 (MOMENT-CURVATURE SETS)", "AT MOST 399"},
      {"curve-set entries", F3, {{"SECTION CURVE SETS, FIRST FAMILY", 1, " 101"}}, TOO_MANY,
       "SECTION 18 (SECTION CURVE SETS, FIRST FAMILY)", "AT MOST 100"},
      {"curve-set curves", F3, {{"SECTION CURVE SETS, FIRST FAMILY", 2, " 2 26"}}, TOO_MANY,
       "SECTION 18 (SECTION CURVE SETS, FIRST FAMILY)", "AT MOST 25"},
      {"curve-set points", F3, {{"SECTION CURVE SETS, FIRST FAMILY", 6, " 1 400"}}, TOO_MANY,
       "SECTION 18 (SECTION CURVE SETS, FIRST FAMILY)", "AT MOST 399"},
      {"curve-set second-axis curves", F3, {{"SECTION CURVE SETS, FIRST FAMILY", 9, " 0 26"}},
       TOO_MANY, "SECTION 18 (SECTION CURVE SETS, FIRST FAMILY)", "SECOND AXIS, CURVES: 26"},
      {"second-family entries", F3, {{"SECTION CURVE SETS, SECOND FAMILY", 1, " 101"}}, TOO_MANY,
       "SECTION 19 (SECTION CURVE SETS, SECOND FAMILY)", "AT MOST 100"},
      {"depth-factor sets", F3, {{"DEPTH REDUCTION FACTORS", 1, " 101"}}, TOO_MANY,
       "SECTION 20 (DEPTH REDUCTION FACTORS)", "AT MOST 100"},
      {"depth-factor points", F3, {{"DEPTH REDUCTION FACTORS", 2, " 1 51"}}, TOO_MANY,
       "SECTION 20 (DEPTH REDUCTION FACTORS)", "AT MOST 50"},
      {"soil movement profile", F3, {{"SOIL MOVEMENT PROFILE", 1, " 26"}}, TOO_MANY,
       "SECTION 21 (SOIL MOVEMENT PROFILE)", "AT MOST 25"},
      {"export deflections", F3, {{"CURVE EXPORT SELECTION", 2, " 26"}}, TOO_MANY,
       "SECTION 22 (CURVE EXPORT SELECTION)", "AT MOST 25"},
  };
  for (const Malformed& m : cases) expect_refused(m);
}

constexpr int32_t MISSING = status::MISSING_ITEM;

TEST(ReadSectionsRun, ReferencesToMissingItemsAreRefused) {
  const char* F3 = "full-3d.inp";
  const Malformed cases[] = {
      {"distributed-load set", F3, {{"LOAD CASES", 12, " 1 1 1 2 1 3 1.5 1 0.5"}}, MISSING,
       "SECTION 3 (LOAD CASES):",
       "LOAD CASE 1, DISTRIBUTED-LOAD ASSIGNMENT 1, SET ALONG Y: DISTRIBUTED-LOAD SET 3 IS NOT "
       "DEFINED (THERE ARE 2 DISTRIBUTED-LOAD SETS)", 0},
      {"distributed-load set along Z", F3, {{"LOAD CASES", 12, " 1 1 1 2 1 2 1.5 4 0.5"}}, MISSING,
       "SECTION 3 (LOAD CASES):", "SET ALONG Z: DISTRIBUTED-LOAD SET 4 IS NOT DEFINED", 0},
      {"soil-movement set", F3, {{"LOAD CASES", 16, " 1 1 2 0 0 2 1.0 0 0.0"}}, MISSING,
       "SECTION 3 (LOAD CASES):",
       "LOAD CASE 1, SOIL-MOVEMENT ASSIGNMENT 1, SET ALONG Y: SOIL-MOVEMENT SET 2 IS NOT DEFINED "
       "(THERE IS 1 SOIL-MOVEMENT SET)", 0},
      {"pile range", F3, {{"LOAD CASES", 12, " 1 1 1 3 1 2 1.5 1 0.5"}}, MISSING,
       "SECTION 3 (LOAD CASES):",
       "DISTRIBUTED-LOAD ASSIGNMENT 1, PILE RANGE: PILE 3 IS NOT DEFINED (THERE ARE 2 PILES)", 0},
      {"2D pile range", "full-2d.inp", {{"LOAD CASES", 16, " 1 2 3 0 0 1 0.5 0 0.0"}}, MISSING,
       "SECTION 3 (LOAD CASES):",
       "SOIL-MOVEMENT ASSIGNMENT 1, PILE RANGE: PILE ROW 3 IS NOT DEFINED (THERE ARE 2 PILE ROWS)", 0},
      {"member case", F3, {{"LOAD COMBINATIONS", 10, " 7 1.2"}}, MISSING,
       "SECTION 4 (LOAD COMBINATIONS):",
       "LOAD COMBINATION 1, MEMBER 1: LOAD CASE 7 IS NOT DEFINED (THERE IS 1 LOAD CASE)", 0},
      {"property", F3, {{"PILE ARRANGEMENT", 2, " 2 2 3 1 1 1 1 0 0 0"}}, MISSING,
       "SECTION 7 (PILE ARRANGEMENT):",
       "PILE 1, PROPERTY: PILE PROPERTY 3 IS NOT DEFINED (THERE ARE 2 PILE PROPERTIES)", 0},
      {"property 0", "full-2d.inp", {{"PILE ARRANGEMENT", 2, " 2 3 0 1 1 1 0"}}, MISSING,
       "SECTION 7 (PILE ARRANGEMENT):", "PILE ROW 1, PROPERTY: PILE PROPERTY 0 IS NOT DEFINED", 0},
      {"p-y set", F3, {{"PILE ARRANGEMENT", 2, " 2 2 1 2 1 1 1 0 0 0"}}, MISSING,
       "SECTION 7 (PILE ARRANGEMENT):",
       "PILE 1, P-Y SET: USER P-Y SET 2 IS NOT DEFINED (THERE IS 1 USER P-Y SET)", 0},
      {"load-settlement curve", F3, {{"PILE ARRANGEMENT", 2, " 2 2 1 1 2 1 1 0 0 0"}}, MISSING,
       "SECTION 7 (PILE ARRANGEMENT):",
       "PILE 1, LOAD-SETTLEMENT CURVE: USER AXIAL CURVE 2 IS NOT DEFINED", 0},
      {"torque-rotation curve", F3, {{"PILE ARRANGEMENT", 2, " 2 2 1 1 1 -1 1 0 0 0"}}, MISSING,
       "SECTION 7 (PILE ARRANGEMENT):",
       "PILE 1, TORQUE-ROTATION CURVE: USER TORQUE CURVE -1 IS NOT DEFINED", 0},
      {"depth-factor set", F3, {{"PILE ARRANGEMENT", 2, " 2 2 1 1 1 1 2 0 0 0"}}, MISSING,
       "SECTION 7 (PILE ARRANGEMENT):",
       "PILE 1, DEPTH-FACTOR SET: DEPTH-FACTOR SET 2 IS NOT DEFINED (THERE IS 1 DEPTH-FACTOR SET)", 0},
      {"generated axial curve", F3, {{"PILE ARRANGEMENT", 5, " 1 3 2 0 0 0 0 7 2 1"}}, MISSING,
       "SECTION 7 (PILE ARRANGEMENT):",
       "PILE 2, GENERATED AXIAL CURVE: GENERATED AXIAL CURVE 2 IS NOT DEFINED (THERE IS 1 "
       "GENERATED AXIAL CURVE)", 0},
      {"generated torque curve", F3, {{"PILE ARRANGEMENT", 5, " 1 3 2 0 0 0 0 7 1 2"}}, MISSING,
       "SECTION 7 (PILE ARRANGEMENT):",
       "PILE 2, GENERATED TORQUE CURVE: GENERATED TORQUE CURVE 2 IS NOT DEFINED", 0},
      {"user curve without its section", "minimal-3d.inp",
       {{"PILE ARRANGEMENT", 2, " 2 2 1 0 1 0 0 0 1 1"}}, MISSING, "SECTION 7 (PILE ARRANGEMENT):",
       "PILE 1, LOAD-SETTLEMENT CURVE: USER AXIAL CURVE 1 IS NOT DEFINED (THERE ARE NO USER AXIAL "
       "CURVES)", 0},
      {"cross section", F3, {{"PILE PROPERTIES", 8, " 20.0 60.0 3"}}, MISSING,
       "SECTION 8 (PILE PROPERTIES):",
       "PILE PROPERTY 2, SECTION 2: CROSS SECTION 3 IS NOT DEFINED (THERE ARE 2 CROSS SECTIONS)", 0},
      {"print request pile", F3, {{"P-Y CURVE PRINT REQUESTS", 5, " 3 10.0"}}, MISSING,
       "SECTION 11 (P-Y CURVE PRINT REQUESTS):",
       "PRINT REQUEST 2: PILE 3 IS NOT DEFINED (THERE ARE 2 PILES)", 0},
      {"generated axial curve pile", F3, {{"PILES WITH GENERATED AXIAL CURVES", 2, " 0"}}, MISSING,
       "SECTION 13 (PILES WITH GENERATED AXIAL CURVES):",
       "GENERATED CURVE 1: PILE 0 IS NOT DEFINED (THERE ARE 2 PILES)", 0},
      // The number of a generated curve names an entry of section 13 or 14
      // also where a user curve stands in its place, or where no soil layer
      // would generate it.
      {"generated numbers behind user curves", F3, {{"PILE ARRANGEMENT", 2, " 2 2 1 1 1 1 1 0 5 5"}}, MISSING,
       "SECTION 7 (PILE ARRANGEMENT):",
       "PILE 1, GENERATED AXIAL CURVE: GENERATED AXIAL CURVE 5 IS NOT DEFINED (THERE IS 1 GENERATED AXIAL CURVE)", 0},
      {"generated torque number behind a user torque curve", F3, {{"PILE ARRANGEMENT", 2, " 2 2 1 1 1 1 1 0 1 5"}},
       MISSING, "SECTION 7 (PILE ARRANGEMENT):",
       "PILE 1, GENERATED TORQUE CURVE: GENERATED TORQUE CURVE 5 IS NOT DEFINED", 0},
      {"generated numbers without soil layers", "minimal-3d.inp",
       {{"PILE ARRANGEMENT", 2, " 2 2 1 0 0 0 0 0 3 3"}, {"SOIL LAYERS", 1, " 0", 6}}, MISSING,
       "SECTION 7 (PILE ARRANGEMENT):",
       "PILE 1, GENERATED AXIAL CURVE: GENERATED AXIAL CURVE 3 IS NOT DEFINED (THERE IS 1 GENERATED AXIAL CURVE)", 0},
      {"generated torque curve pile", F3, {{"PILES WITH GENERATED TORQUE CURVES", 2, " 3"}},
       MISSING, "SECTION 14 (PILES WITH GENERATED TORQUE CURVES):",
       "GENERATED CURVE 1: PILE 3 IS NOT DEFINED (THERE ARE 2 PILES)", 0},
  };
  for (const Malformed& m : cases) expect_refused(m);
}

// A nonlinear cross section that a pile uses needs the dimensions and
// materials its stiffness is formed from (cross section 2 of full-3d.inp is a
// round concrete shaft of 36 in, fc 4.0, used by property 2).
TEST(ReadSectionsRun, NonlinearSectionsWithoutTheirStiffnessValuesAreRefused) {
  const char* F3 = "full-3d.inp";
  const int32_t SECTION_VALUES = status::SECTION_VALUES;
  const std::string place = "SECTION 9 (CROSS SECTIONS):";
  const Malformed cases[] = {
      {"shaft without its diameter (given as the width)", F3,
       {{"CROSS SECTIONS", 12, " 2 36.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"}}, SECTION_VALUES, place,
       "CROSS SECTION 2 (SHAFT36), NONLINEAR TYPE 2, TYPE AND DIMENSIONS, ITEM 4 (EXTERNAL DIAMETER): 0.00000 IN "
       "GIVEN, A POSITIVE VALUE IS NEEDED FOR THE STIFFNESS OF THE PILE", 0},
      {"shaft without its concrete strength", F3,
       {{"CROSS SECTIONS", 13, " 0.0 0.0 0.0 0.0 29000.0 60.0 0 0 0 0"}}, SECTION_VALUES, place,
       "CROSS SECTION 2 (SHAFT36), NONLINEAR TYPE 2, MATERIALS AND OPTIONS, ITEM 2 (CONCRETE STRENGTH FC): "
       "0.00000 PSI GIVEN", 0},
      // The wall is item 1 of the materials record, the line below the type.
      {"steel pipe pile without its wall", F3,
       {{"CROSS SECTIONS", 12, " 7 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 24.0"}}, SECTION_VALUES, place,
       "CROSS SECTION 2 (SHAFT36), NONLINEAR TYPE 7, MATERIALS AND OPTIONS, ITEM 1 (STEEL WALL THICKNESS): "
       "0.00000 IN GIVEN", 0, 1},
      {"prestressed pile whose void fills it", F3,
       {{"CROSS SECTIONS", 12, " 4 0.0 0.0 36.0 36.0 0.0 0.0 0.0 0.0 0.0 0.0"}}, SECTION_VALUES, place,
       "CROSS SECTION 2 (SHAFT36), NONLINEAR TYPE 4, TYPE AND DIMENSIONS, ITEM 5 (VOID DIAMETER): 36.0000 IN "
       "GIVEN, NOT SMALLER THAN ITEM 4 (EXTERNAL DIAMETER) 36.0000 IN: THE VOID WOULD TAKE THE WHOLE PILE", 0},
      // Two corner chamfers of a square pile (type 5, 36 in wide) that take
      // its whole width: 2 x 18 = 36 in leaves no flat; 17.9 in leaves 0.2 in.
      {"square prestressed pile whose chamfers meet", F3,
       {{"CROSS SECTIONS", 12, " 5 36.0 0.0 0.0 0.0 18.0 0.0 0.0 0.0 0.0 0.0"}}, SECTION_VALUES, place,
       "CROSS SECTION 2 (SHAFT36), NONLINEAR TYPE 5, TYPE AND DIMENSIONS, ITEM 6 (CORNER CHAMFER): 18.0000 IN "
       "GIVEN: THE CHAMFERS AT THE TWO ENDS OF A SIDE TAKE 36.0000 IN, NOT LESS THAN ITEM 2 (EXTERNAL WIDTH) "
       "36.0000 IN, SO THE SIDE WOULD HAVE NO FLAT", 0},
      // A named shape embedded in a type 3 shaft (embedded kind 3, an I or H
      // family) is built from its width, depth, flange and web, as a type 9
      // pile's; its designation is only a label.
      {"shaft whose embedded named shape has no dimensions", F3,
       {{"CROSS SECTIONS", 12, " 3 0.0 0.0 36.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"},
        {"CROSS SECTIONS", 13, " 0.0 4.0 0.0 0.0 29000.0 60.0 3 0 3 0"}},
       SECTION_VALUES, place,
       "CROSS SECTION 2 (SHAFT36), NONLINEAR TYPE 3, TYPE AND DIMENSIONS, ITEM 2 (EXTERNAL WIDTH): 0.00000 IN "
       "GIVEN, A POSITIVE VALUE IS NEEDED FOR THE STIFFNESS OF THE PILE", 0},
      // A user-defined EI section needs its width against the soil and a
      // moment-curvature set of section 17 (the file has one, whose curves
      // have points off the origin).
      {"user-defined EI section without its external diameter", F3,
       {{"CROSS SECTIONS", 12, " 10 36.0 36.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"},
        {"CROSS SECTIONS", 24, " 0 0 1 0 0 0 0 1 0.0 0.008 0.09 0 1.25 0.2 28500.0 3"}},
       SECTION_VALUES, place,
       "CROSS SECTION 2 (SHAFT36), NONLINEAR TYPE 10, TYPE AND DIMENSIONS, ITEM 4 (EXTERNAL DIAMETER): 0.00000 IN "
       "GIVEN; A USER-DEFINED EI SECTION NEEDS ITS EXTERNAL DIAMETER ABOVE 0, THE WIDTH OF THE PILE AGAINST THE SOIL", 0},
      // Its switches record is line 24 of the section, 12 below its type.
      {"user-defined EI section without its set", F3,
       {{"CROSS SECTIONS", 12, " 10 0.0 0.0 36.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"}}, SECTION_VALUES, place,
       "CROSS SECTION 2 (SHAFT36), NONLINEAR TYPE 10, SWITCHES AND STRAIN VALUES, ITEM 3 (MOMENT-CURVATURE SET, "
       "FIRST AXIS): SET 0 GIVEN; A USER-DEFINED EI SECTION BENDS AS A SET OF SECTION 17 SAYS (THERE IS 1 "
       "MOMENT-CURVATURE SET)", 0, 12},
      {"user-defined EI section naming a set that is not there", F3,
       {{"CROSS SECTIONS", 12, " 10 0.0 0.0 36.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"},
        {"CROSS SECTIONS", 24, " 0 0 1 2 0 0 0 1 0.0 0.008 0.09 0 1.25 0.2 28500.0 3"}},
       SECTION_VALUES, place,
       "CROSS SECTION 2 (SHAFT36), NONLINEAR TYPE 10, SWITCHES AND STRAIN VALUES, ITEM 4 (MOMENT-CURVATURE SET, "
       "SECOND AXIS): SET 2 GIVEN", 1},
  };
  for (const Malformed& m : cases) expect_refused(m);
}

// A length, width, diameter or thickness whose sign the analysis cannot use
// is refused with its section, row, record, item and value as given (feet
// and inches in minimal-3d.inp): a pile needs a length above 0; the
// diameter of a section given by its values is the pile's width against
// the soil (0 or above: a taper may end at 0); a cap that takes soil
// resistance (control item 3 = 1) uses its width as a diameter and its
// thickness as a depth; the flexible cap's plate needs a plan and a
// thickness (control item 4 = 2 writes its model).
TEST(ReadSectionsRun, ValuesWhoseSignTheAnalysisCannotUseAreRefused) {
  const char* M3 = "minimal-3d.inp";
  const int32_t BAD = status::BAD_CONTROL;
  const std::string length = "PILE PROPERTY 1, RECORD 2, ITEM 2 (PILE LENGTH): ";
  const std::string pile_needs = " FT GIVEN; PILE 1 OF THIS PROPERTY NEEDS A VALUE ABOVE 0";
  const std::string props = "SECTION 8 (PILE PROPERTIES):";
  const std::string cap = "SECTION 2 (PILE CAP):";
  const std::string soil_cap = " FT GIVEN; A CAP THAT TAKES SOIL RESISTANCE (CONTROL ITEM 3) NEEDS A VALUE OF 0 OR ABOVE";
  const std::string cap_control = " 1 3 1 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
  const std::string plate_control = " 1 3 0 2 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
  const std::string plate = "\n 0.0 0.0 4 4 3.0E6 0.2";
  const Malformed cases[] = {
      {"pile length -1E30", M3, {{"PILE PROPERTIES", 3, " 100 -1E30 1"}}, BAD, props, length + "-1.000000E+30" + pile_needs, 0},
      {"pile length -50", M3, {{"PILE PROPERTIES", 3, " 100 -50.0 1"}}, BAD, props, length + "-50.0000" + pile_needs, 0},
      {"pile length -1", M3, {{"PILE PROPERTIES", 3, " 100 -1 1"}}, BAD, props, length + "-1.00000" + pile_needs, 0},
      {"pile length 0", M3, {{"PILE PROPERTIES", 3, " 100 0.0 1"}}, BAD, props, length + "0.00000" + pile_needs, 0},
      {"section diameter -24", M3, {{"CROSS SECTIONS", 4, " -24.0 23.0 24.0 24.0 0.0 0.0 0.5 0.5"}}, BAD,
       "SECTION 9 (CROSS SECTIONS):",
       "CROSS SECTION 1 (PIPE24), RECORD 1, VALUE 1 (DIAMETER): -24.0000 IN GIVEN; THE WIDTH OF THE "
       "PILE AGAINST THE SOIL NEEDS A VALUE OF 0 OR ABOVE", 0},
      {"cap width -10", M3, {{"CONTROL", 1, cap_control}, {"PILE CAP", 1, " 10.0 -10.0 3.0 0.0 0.0 0"}}, BAD, cap,
       "PILE CAP, RECORD 1, ITEM 2 (WIDTH ALONG Z): -10.0000" + soil_cap, 1},
      {"cap thickness -3", M3, {{"CONTROL", 1, cap_control}, {"PILE CAP", 1, " 10.0 10.0 -3.0 0.0 0.0 0"}}, BAD, cap,
       "PILE CAP, RECORD 1, ITEM 3 (THICKNESS ALONG X): -3.00000" + soil_cap, 1},
      {"plate thickness 0", M3, {{"CONTROL", 1, plate_control}, {"PILE CAP", 1, " 10.0 10.0 0.0 0.0 0.0 0" + plate}}, BAD,
       cap, "PILE CAP, RECORD 1, ITEM 3 (THICKNESS ALONG X): 0.00000 FT GIVEN; THE PLATE OF THE FLEXIBLE CAP "
       "(CONTROL ITEM 4) NEEDS A VALUE ABOVE 0", 1},
      // The pile table prints the set and curve numbers of a row in five
      // columns, also those the run does not use.
      {"depth-factor set beyond the pile table's column", M3, {{"PILE ARRANGEMENT", 2, " 2 2 1 0 0 0 2147483647 0 1 1"}},
       BAD, "SECTION 7 (PILE ARRANGEMENT):",
       "PILE 1, RECORD 1, ITEM 7 (DEPTH-FACTOR SET): 2147483647 GIVEN; THE PILE TABLE PRINTS IT: IT MUST LIE "
       "BETWEEN -9999 AND 99999", 0},
      {"p-y set beyond the pile table's column", M3, {{"PILE ARRANGEMENT", 2, " 2 2 1 -10000 0 0 0 0 1 1"}},
       BAD, "SECTION 7 (PILE ARRANGEMENT):", "PILE 1, RECORD 1, ITEM 4 (P-Y SET): -10000 GIVEN", 0},
      // A two-dimensional row stands for at least one pile.
      {"row of no piles", "full-2d.inp", {{"PILE ARRANGEMENT", 2, " 2 0 1 1 1 1 0"}}, BAD,
       "SECTION 7 (PILE ARRANGEMENT):",
       "PILE ROW 1, RECORD 1, ITEM 2 (PILES IN THE ROW): 0 GIVEN; A ROW STANDS FOR 1 TO 2500 PILES", 0},
      {"row of -2147483648 piles", "full-2d.inp", {{"PILE ARRANGEMENT", 5, " 3 -2147483648 2 0 0 0 1"}}, BAD,
       "SECTION 7 (PILE ARRANGEMENT):", "PILE ROW 2, RECORD 1, ITEM 2 (PILES IN THE ROW): -2147483648 GIVEN", 0},
      {"plate length -10", M3, {{"CONTROL", 1, plate_control}, {"PILE CAP", 1, " -10.0 10.0 3.0 0.0 0.0 0" + plate}}, BAD,
       cap, "PILE CAP, RECORD 1, ITEM 1 (LENGTH ALONG Y): -10.0000 FT GIVEN", 1},
  };
  for (const Malformed& m : cases) expect_refused(m);
}

// References that name no item where the analysis reads "none" there, or
// whose section the control record switches off, are valid input.
TEST(ReadSectionsRun, ReferencesThatAreNoneOrUnusedAreAccepted) {
  struct Valid {
    const char* name;
    const char* fixture;
    std::vector<Edit> edits;
    int32_t status = 0;  // the run's end status
  };
  const Valid cases[] = {
      {"set 0 and below is no set", "full-3d.inp", {{"LOAD CASES", 12, " 1 1 1 2 1 0 1.5 -1 0.5"}}},
      {"range from pile 0 places nothing", "full-3d.inp",
       {{"LOAD CASES", 12, " 1 1 0 9 1 2 1.5 1 0.5"}}},
      {"a step past the last pile", "full-3d.inp", {{"LOAD CASES", 12, " 1 1 1 3 3 2 1.5 1 0.5"}}},
      {"a negative step walks down", "full-3d.inp",
       {{"LOAD CASES", 12, " 1 1 2 9 -1 2 1.5 1 0.5"}}},
      {"last pile 0 is the first pile", "full-3d.inp",
       {{"LOAD CASES", 16, " 1 1 2 0 5 1 1.0 0 0.0"}}},
      {"2D uses no set along Z", "full-2d.inp", {{"LOAD CASES", 12, " 1 0 1 2 1 1 2.0 9 0.0"}}},
      {"a nonlinear section that no pile uses", "full-3d.inp",
       {{"PILE PROPERTIES", 7, " 0.0 20.0 1"}, {"CROSS SECTIONS", 12, " 2 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"}}},
      // Pile length and section diameter are checked only where a pile uses
      // them (property 2 of full-3d.inp is no pile's here); a cap that takes
      // no soil resistance and is rigid leaves its dimensions unused.
      {"a property and a section that no pile uses", "full-3d.inp",
       {{"PILE ARRANGEMENT", 5, " 1 3 1 0 0 0 0 7 1 1"}, {"PILE PROPERTIES", 6, " 10 -40.0 2"}}},
      {"a cap of no size that takes no soil resistance", "minimal-3d.inp", {{"PILE CAP", 1, " 0.0 -10.0 -3.0 0.0 0.0 0"}}},
      {"p-y and depth-factor sets that are switched off", "minimal-3d.inp",
       {{"PILE ARRANGEMENT", 2, " 2 2 1 4 0 0 7 0 1 1"}}},
      {"switched-off sets at the ends of the pile table's columns", "minimal-3d.inp",
       {{"PILE ARRANGEMENT", 2, " 2 2 1 99999 0 0 -9999 0 1 1"}}},
      {"a row of 2500 piles", "full-2d.inp", {{"PILE ARRANGEMENT", 5, " 3 2500 2 0 0 0 1"}}},
      // A two-dimensional analysis ignores the flexible cap, its plate too.
      {"a plate of 4 x 1000 elements in 2D", "full-2d.inp",
       {{"CONTROL", 1, " 2 2 2 2 1 1 1 3 0 0 1 1 0 0 0 0 0 0 0 0 1 1 1 0"},
        {"PILE CAP", 2, " 1 4\n 0.0 0.0 4 1000 3.0E6 0.2"}}},
  };
  for (const Valid& v : cases) {
    SCOPED_TRACE(v.name);
    test::InputRun run(edited(test::fixture(v.fixture), v.edits));
    EXPECT_EQ(run.status, v.status) << RUNCTL.ERRDET;
    EXPECT_FALSE(any_unit_open());
  }
}


// A value that the run does not use, entered where the guide says it is
// unused, draws one warning on the runtime file naming the value and what
// would use it: the multipliers along Z of a three-dimensional pile row
// without group reduction factors (control item 8 = 0), and the moment
// option of an elastic section, with its moment capacities, where the
// flexural rigidity stays elastic (control item 9 = 0). The same values
// where the run uses them draw none.
TEST(ReadSectionsRun, EnteredValuesThatTheRunDoesNotUseAreNamed) {
  const std::string control = "\n 1 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  const auto control_with = [](const char* item8, const char* item9) {
    return std::string("\n 1 3 0 0 0 0 0 ") + item8 + " " + item9 + " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  };
  const std::string row = "\n 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n";
  const std::string section = " 75.40 0 9.942E6 3.99E5 0\n";
  const std::string z_why =
      " NOT USED: WITH CONTROL ITEM 8 (GROUP REDUCTION FACTORS) = 0 THE P-Y CURVES TAKE THE MULTIPLIERS ALONG Y "
      "(ITEMS 3 AND 4) IN EVERY DIRECTION; CONTROL ITEM 8 = 2 (OR 4, WITH ITS DIRECTION RECORD) WOULD COMBINE THOSE "
      "ALONG Y AND Z FOR THE DIRECTION OF MOVEMENT";
  const std::string option_why =
      ", NOT USED: WITH CONTROL ITEM 9 (NONLINEAR FLEXURAL RIGIDITY) = 0 EVERY SECTION STAYS ELASTIC WHATEVER ITS "
      "MOMENT; CONTROL ITEM 9 ABOVE 0 WOULD HOLD THE SECTION'S MOMENT AT ITS CAPACITY (THE DEMAND OVER CAPACITY OF "
      "MOMENT READS THE CAPACITY EITHER WAY)";
  const std::string pile_at = "     ** WARNING **  INPUT DATA FILE run.r05, SECTION 7 (PILE ARRANGEMENT), LINE 31:\n" +
                              std::string(20, ' ') + "PILE 1, RECORD 2: ";
  const std::string section_at = "     ** WARNING **  INPUT DATA FILE run.r05, SECTION 9 (CROSS SECTIONS), LINE 43:\n" +
                                 std::string(20, ' ') + "CROSS SECTION 1, RECORD 2: ";
  struct Case {
    const char* name;
    std::string control, row, section;
    std::string warning;  // "" for none
  };
  const Case cases[] = {
      {"multipliers along Z without group factors", control_with("0", "0"), "\n 0.0 0.0 1.0 1.0 0.8 1.25 1.0\n",
       section, pile_at + "ITEM 5 (P-MULTIPLIER ALONG Z) 0.800000, ITEM 6 (Y-MULTIPLIER ALONG Z) 1.25000" + z_why},
      {"a y-multiplier along Z alone", control_with("0", "0"), "\n 0.0 0.0 0.5 0.5 1.0 0.0 1.0\n", section,
       pile_at + "ITEM 6 (Y-MULTIPLIER ALONG Z) 0.00000" + z_why},
      {"multipliers along Z of 1", control_with("0", "0"), row, section, ""},
      {"multipliers along Z combined (item 8 = 2)", control_with("2", "0"), "\n 0.0 0.0 1.0 1.0 0.8 1.25 1.0\n",
       section, ""},
      {"the moment option of an elastic section", control_with("0", "0"), row, " 75.40 1 9.942E6 3.99E5 0\n",
       section_at + "MOMENT OPTION 1, WITH VALUE 15 (MOMENT CAPACITY ABOUT Z) 9.942000E+06 AND MOMENT "
                    "CAPACITY ABOUT Y 9.942000E+06" + option_why},
      {"the moment option with a nonlinear rigidity", control_with("0", "1"), row, " 75.40 1 9.942E6 3.99E5 0\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string input = test::replaced(
        test::replaced(test::replaced(test::example_input("minimal.inp"), control, c.control), row, c.row), section,
        c.section);
    const test::InputRun run(input);
    EXPECT_EQ(run.status, 0) << RUNCTL.ERRDET;
    std::vector<std::string> warnings;
    for (std::size_t k = 0; k + 1 < run.runtime.size(); ++k) {
      if (run.runtime[k].rfind("     ** WARNING **  INPUT DATA FILE", 0) == 0)
        warnings.push_back(run.runtime[k] + "\n" + run.runtime[k + 1]);
    }
    if (c.warning.empty()) {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
    } else {
      EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
    }
  }
}

}  // namespace
}  // namespace korva
