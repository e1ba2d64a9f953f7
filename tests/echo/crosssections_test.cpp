// The cross sections of the output echo: the description of every cross
// section by its kind, and the property tables of the elastic and the
// nonlinear sections.
//
// Each test fills the cross-section input in internal units (inches and
// pounds, or metres and kilonewtons after the input conversion), runs the
// block on its own into an echo file and compares lines. Expected fields are
// written out by hand from the field rule of OUTREAL: R(13,5) of 14.6 has
// log10 = 1, so 5 - 1 = 4 decimals, "14.6000"; values at or above 10^5 are
// printed as 1PE13.5; R(12,4) keeps four significant digits the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"
#include "input/input.h"
#include "testutil.h"

namespace korva {
namespace {

std::string b(int n) { return std::string(std::size_t(n), ' '); }
// A field of w columns holding the text on the right.
std::string r(int w, const std::string& text) { return b(w - int(text.size())) + text; }

// A value line, a count line and a text line as the block writes them.
std::string V(const std::string& label, const std::string& value, const std::string& unit) {
  return b(5) + label + r(13, value) + " " + unit;
}
std::string C(const std::string& label, int n) { return b(5) + label + r(13, std::to_string(n)); }
std::string T(const std::string& text) { return b(5) + text; }

enum Units { ENGLISH_LBS, ENGLISH_KIPS, SI };

class EchoCrossSections : public ::testing::Test {
 protected:
  // Sets the units and the analysis type of the run with their labels.
  void model(Units units, int antyp) {
    RUNCTL.IUNITS = units == SI ? 2 : 1;
    RUNCTL.IKIPS = units == ENGLISH_KIPS ? 1 : 0;
    RUNCTL.IANTYP = antyp;
    UNITLBL(units == SI ? -1 : 1, RUNCTL.IKIPS);
  }

  // A new cross section of the given kind and name; returns its number.
  int add_section(int kind, const std::string& name) {
    const int c = ++XSECIN.NXSEC;
    XSECIN.XSKIND(c) = kind;
    XSECIN.XSNAME(c) = test::pad(name, 80);
    XSECIN.XSSHAP(c) = test::pad("NONE", 80);
    XSECIN.XNSHAP(c) = test::pad("NONE", 80);
    return c;
  }

  // Every cross section gone (a fresh copy of the table, built off the stack).
  static void clear_sections() {
    const auto blank = std::make_unique<XSECIN_T>();
    XSECIN = *blank;
  }

  // The echo lines of the block.
  std::vector<std::string> run() {
    const std::string path = dir_.file("echo");
    EXPECT_EQ(open_unit(unit::ECHO, path), 0);
    int32_t status = 0;
    echo_cross_sections(status);
    EXPECT_EQ(status, 0);
    close_unit(unit::ECHO);
    return test::read_lines(path);
  }

  // The lines from the first one equal to `from` (inclusive) to the first
  // one after it equal to `to` (exclusive).
  static std::vector<std::string> between(const std::vector<std::string>& lines, const std::string& from,
                                          const std::string& to) {
    auto first = std::find(lines.begin(), lines.end(), from);
    auto last = std::find(first, lines.end(), to);
    return {first, last};
  }

  static bool has(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&part](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  test::RunTables tables_;
  test::TempDir dir_;
};

const std::string PROPERTIES = T("* PILE CROSS SECTIONS PROPERTIES *");

TEST_F(EchoCrossSections, NoCrossSectionsPrintsBothHeadingsOnly) {
  model(ENGLISH_LBS, 3);
  const std::vector<std::string> expected = {"", T("* PILE CROSS SECTIONS *"), "", PROPERTIES};
  EXPECT_EQ(run(), expected);
}

// An I section in 3D, kips, with a specified moment capacity; its name of 40
// characters is cut to 32.
TEST_F(EchoCrossSections, ElasticISectionInThreeDimensions) {
  model(ENGLISH_KIPS, 3);
  const int c = add_section(0, "HP14X73 DRIVEN STEEL PILE, LOWER SEGMENT");
  XSECIN_T& X = XSECIN;
  X.XSSUB(c) = 3;
  X.XEOPT(c) = 1;
  X.XETOP(c, 1) = 14.0;     // diameter, in
  X.XETOP(c, 3) = 14.6;     // external width
  X.XETOP(c, 4) = 13.8;     // external depth
  X.XETOP(c, 7) = 1.5;      // flange thickness
  X.XETOP(c, 8) = 1.25;     // web thickness
  X.XETOP(c, 9) = 11.2e6;   // shear modulus, psi: 11200 ksi
  X.XETOP(c, 10) = 21.4;    // area
  X.XETOP(c, 11) = 340.0;   // Iz
  X.XETOP(c, 12) = 123.0;   // Iy
  X.XETOP(c, 14) = 2.0e9;   // GJ, lb-in^2: 2.0E+06 kip-in^2
  X.XETOP(c, 15) = 3.6e6;   // plastic moment, first axis: 3600 kip-in
  X.XETOP(c, 16) = 2.5e5;   // shear capacity, first axis: 250 kips
  X.XETOP(c, 17) = 1200.0;  // modulus, psi: 1.2 ksi
  X.XEPER(c) = 55.0;
  X.XEVAL2(c) = 2.4e6;      // plastic moment, second axis: 2400 kip-in
  const std::string stress = "KIP/IN**2", moment = "KIP-IN";
  const std::vector<std::string> expected = {
      "", T("* PILE CROSS SECTIONS *"),
      "", T(" CROSS SECTION       : ") + "    1",
      T(" SECTION NAME        : ") + "HP14X73 DRIVEN STEEL PILE, LOWER",
      T(" TYPE") + b(16) + ":  ELASTIC WITH",
      b(28) + " SPEC. MOMENT CAPACITY",
      T(" CROSS SECTION TYPE  : I SECTION        "),
      V(" EQUIVALENT DIAMETER : ", "14.0000", "IN"),
      V(" EXTERNAL WIDTH      : ", "14.6000", "IN"),
      V(" EXTERNAL DEPTH      : ", "13.8000", "IN"),
      V(" FLANGE THICKNESS    : ", "1.50000", "IN"),
      V(" WEB THICKNESS       : ", "1.25000", "IN"),
      V(" YOUNG MODULUS       : ", "1.20000", stress),
      V(" SHEAR MODULUS       : ", "11200.0", stress),
      V(" PLASTIC MOMENT ZZ   : ", "3600.00", moment),
      V(" PLASTIC MOMENT YY   : ", "2400.00", moment),
      "", PROPERTIES,
      "", T("         ELASTIC SECTIONS         "),
      "", b(2) + "  SECT" + b(9) + "DIAM,IN" + b(5) + "PERIM,IN" + b(3) + "AREA,IN**2" + b(2) + " Iz,IN**4" + b(3) +
          " Iy,IN**4" + b(2) + " GJ,KIP-IN**2" + b(2) + " Mn,KIP-IN" + b(3) + " Vn,KIP",
      b(2) + "    1" + b(1) + b(4) + r(12, "14.000") + r(14, "55.0000") + r(12, "21.400") + r(12, "340.00") +
          r(12, "123.00") + b(1) + r(12, "2.0000E+06") + r(12, "3600.0") + r(12, "250.00") + " "};
  EXPECT_EQ(run(), expected);
}

// A tapered circular pipe in 2D, pounds: pairs of top and bottom values and
// two rows in the property table.
TEST_F(EchoCrossSections, TaperedPipeInTwoDimensions) {
  model(ENGLISH_LBS, 2);
  const int c = add_section(0, "TAPERED PIPE");
  XSECIN_T& X = XSECIN;
  X.XSSUB(c) = 1;
  X.XEOPT(c) = 1;
  X.XETAPR(c) = 1;
  const double top[] = {24.0, 22.0, 75.4, 36.9, 2549.0, 29.0e6, 5.0e6, 1.0e5};
  const double bot[] = {20.0, 18.0, 62.8, 30.0, 1500.0, 30.0e6, 4.0e6, 8.0e4};
  X.XETOP(c, 1) = top[0]; X.XETOP(c, 2) = top[1]; X.XEPER(c) = top[2]; X.XETOP(c, 10) = top[3];
  X.XETOP(c, 11) = top[4]; X.XETOP(c, 17) = top[5]; X.XETOP(c, 15) = top[6]; X.XETOP(c, 16) = top[7];
  X.XEBOT(c, 1) = bot[0]; X.XEBOT(c, 2) = bot[1]; X.XEBPER(c) = bot[2]; X.XEBOT(c, 10) = bot[3];
  X.XEBOT(c, 11) = bot[4]; X.XEBOT(c, 17) = bot[5]; X.XEBOT(c, 15) = bot[6]; X.XEBOT(c, 16) = bot[7];
  const auto P = [](const std::string& label, const std::string& t, const std::string& unit, int gap,
                    const std::string& bt) { return b(5) + label + r(13, t) + " " + unit + b(gap) + r(13, bt) + " " + unit; };
  const std::vector<std::string> expected = {
      "", T(" CROSS SECTION       : ") + "    1",
      T(" SECTION NAME        : ") + test::pad("TAPERED PIPE", 32),
      T(" TYPE") + b(16) + ":  ELASTIC WITH",
      b(28) + " SPEC. MOMENT CAPACITY",
      T(" CROSS SECTION TYPE  : CIRCULAR PIPE    "),
      T(" TAPERED SECTION       ") + "         TOP                  BOTTOM",
      P(" EXTERNAL DIAMETER   : ", "24.0000", "IN", 7, "20.0000"),
      P(" INTERNAL DIAMETER   : ", "22.0000", "IN", 7, "18.0000"),
      P(" YOUNG MODULUS       : ", "2.90000E+07", "LBS/IN**2", 0, "3.00000E+07"),
      P(" PLASTIC MOMENT      : ", "5.00000E+06", "LBS-IN", 3, "4.00000E+06"),
      "", PROPERTIES,
      "", T("         ELASTIC SECTIONS         "),
      "", b(5) + "  SECT" + b(11) + "DIAM,IN" + b(8) + "PERIM,IN" + b(4) + "AREA,IN**2" + b(4) + "  I,IN**4" + b(4) +
          " Mn,LBS-IN" + b(5) + " Vn,LBS",
      b(5) + "    1" + b(1) + " TOP " + r(14, "24.0000") + r(14, "75.4000") + r(14, "36.9000") + r(14, "2549.00") +
          r(14, "5.00000E+06") + r(14, "1.00000E+05") + " ",
      b(11) + " BOT " + r(14, "20.0000") + r(14, "62.8000") + r(14, "30.0000") + r(14, "1500.00") +
          r(14, "4.00000E+06") + r(14, "80000.0") + " "};
  const auto lines = run();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), expected);
}

// Which optional lines each kind of section prints (SI, 3D unless said).
TEST_F(EchoCrossSections, OptionalLinesByKind) {
  struct Case {
    const char* what;
    int kind;  // 0 elastic, 1 nonlinear
    int antyp;
    void (*fill)(int c);
    std::vector<std::string> present, absent;
  };
  const std::vector<Case> cases = {
      {"general elastic section: no shear modulus", 0, 3,
       [](int c) { XSECIN.XSSUB(c) = 0; XSECIN.XETOP(c, 1) = 0.6; XSECIN.XETOP(c, 17) = 2.0e7; },
       {T(" CROSS SECTION TYPE  : GENERAL SECTION  "), V(" EQUIVALENT DIAMETER : ", "600.000", "MM"),
        V(" YOUNG MODULUS       : ", "2.00000E+07", " KN/ M**2")},
       {" SHEAR MODULUS", " PLASTIC MOMENT"}},
      {"I section in 2D: no shear modulus", 0, 2,
       [](int c) { XSECIN.XSSUB(c) = 3; XSECIN.XETOP(c, 9) = 8.0e7; },
       {T(" CROSS SECTION TYPE  : I SECTION        ")}, {" SHEAR MODULUS"}},
      {"rectangular pipe in 3D", 0, 3,
       [](int c) { XSECIN.XSSUB(c) = 2; XSECIN.XETOP(c, 5) = 0.25; XSECIN.XETOP(c, 9) = 8.0e7; },
       {V(" INTERNAL WIDTH      : ", "250.000", "MM"), V(" SHEAR MODULUS       : ", "8.00000E+07", " KN/ M**2")},
       {" FLANGE THICKNESS"}},
      {"steel pipe shape of the tables", 0, 3,
       [](int c) {
         XSECIN.XSSUB(c) = 5; XSECIN.XEINT1(c) = 12; XSECIN.XEINT3(c) = 1;
         XSECIN.XSSHAP(c) = test::pad("PIPE12STD", 80); XSECIN.XETOP(c, 2) = 0.3; XSECIN.XEREAL(c) = 0.01;
       },
       {T(" CROSS SECTION TYPE  : AISC SECTION (PIPE)"), T(" AISC SECTION NAME   : ") + test::pad("PIPE12STD", 32),
        V(" EXTERNAL DIAMETER   : ", "0.00000", "MM"), V(" INTERNAL DIAMETER   : ", "300.000", "MM"),
        V(" THICKNESS           : ", "10.0000", "MM")},
       {" EQUIVALENT DIAMETER", " WEB THICKNESS"}},
      {"round shaft with casing, no embedded steel", 1, 3,
       [](int c) { XSECIN.XNTYP(c) = 3; XSECIN.XNDIM(c, 3) = 1.2; XSECIN.XNOPT(c, 1) = 0; },
       {V(" CONCRETE DIAMETER   : ", "1200.00", "MM"), T(" DIAMETER CASING     : NO CASING"),
        T(" EMBEDDED STEEL SECT : NONE"), V(" EQ. YOUNG MODULUS   : ", "0.00000", " KN/ M**2")},
       {" ES STEEL", " ES CASING", " NUMBER REBARS"}},
      {"round shaft with a casing and an embedded pipe", 1, 3,
       [](int c) {
         XSECIN.XNTYP(c) = 3; XSECIN.XNDIM(c, 8) = 1.25; XSECIN.XNDIM(c, 9) = 0.02; XSECIN.XNOPT(c, 1) = 1;
         XSECIN.XNDIM(c, 10) = 0.5; XSECIN.XNMAT(c, 1) = 0.015; XSECIN.XNMAT(c, 5) = 2.0e8;
       },
       {V(" DIAMETER CASING     : ", "1250.00", "MM"), V(" THICKNESS CASING    : ", "20.0000", "MM"),
        T(" EMBEDDED STEEL SECT : PIPE"), V(" DIAMETER STEEL      : ", "500.000", "MM"),
        V(" THICKNESS STEEL     : ", "15.0000", "MM"), V(" ES STEEL            : ", "2.00000E+08", " KN/ M**2")},
       {" NO CASING"}},
      {"prestressed pile without strands", 1, 3,
       [](int c) { XSECIN.XNTYP(c) = 4; XSECIN.XNDIM(c, 3) = 0.6; XSECIN.XNDIM(c, 4) = 0.3; },
       {V(" EXTERNAL DIAMETER   : ", "600.000", "MM"), V(" VOID DIAMETER       : ", "300.000", "MM"),
        V(" EQ. YOUNG MODULUS   : ", "0.00000", " KN/ M**2")},
       {" NUMBER STRANDS", " STRAND TYPE"}},
      {"steel pipe pile", 1, 3,
       [](int c) { XSECIN.XNTYP(c) = 7; XSECIN.XNDIM(c, 10) = 0.6; XSECIN.XNMAT(c, 1) = 0.0125; XSECIN.XNMAT(c, 6) = 3.5e5; },
       {T(" CROSS SECTION TYPE  : STEEL PIPE PILE            "), V(" DIAMETER STEEL      : ", "600.000", "MM"),
        V(" THICKNESS STEEL     : ", "12.5000", "MM"), V(" FY STEEL            : ", "3.50000E+05", " KN/ M**2")},
       {" CONCRETE FC", " YOUNG MODULUS"}},
      {"steel H section pile", 1, 3,
       [](int c) { XSECIN.XNTYP(c) = 8; XSECIN.XNOPT(c, 2) = 1; XSECIN.XNDIM(c, 6) = 0.011; XSECIN.XNDIM(c, 7) = 0.0175; },
       {T(" CROSS SECTION TYPE  : STEEL H SECTION PILE       "), V(" EQUIVALENT DIAMETER : ", "0.00000", "MM"),
        V(" FLANGE THICKNESS    : ", "17.5000", "MM"), V(" WEB THICKNESS       : ", "11.0000", "MM")},
       {" YOUNG MODULUS"}},
      {"user-defined EI with a first-axis set in 2D: no modulus", 1, 2,
       [](int c) { XSECIN.XNTYP(c) = 10; XSECIN.XNFLG(c, 3) = 1; },
       {T(" CROSS SECTION TYPE  : USER DEFINED EI            "), V(" EQUIVALENT DIAMETER : ", "0.00000", "MM")},
       {" YOUNG MODULUS"}},
      // Without a set it has no rigidity (a pile property that uses it is
      // refused at input): its modulus prints 0.
      {"user-defined EI without sets", 1, 3,
       [](int c) { XSECIN.XNTYP(c) = 10; XSECIN.XNDIM(c, 3) = 0.6; },
       {V(" EQUIVALENT DIAMETER : ", "600.000", "MM"), V(" YOUNG MODULUS       : ", "0.00000", " KN/ M**2")}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    clear_sections();
    model(SI, k.antyp);
    const int c = add_section(k.kind, "S");
    k.fill(c);
    const auto lines = between(run(), T(" CROSS SECTION       : ") + "    1", PROPERTIES);
    for (const std::string& line : k.present) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    for (const std::string& part : k.absent) EXPECT_FALSE(has(lines, part)) << part;
  }
}

// A rectangular concrete pile 300 x 500 mm with four bars of 500 mm^2 in a
// rectangular layout, confined, with the strain-hardening model (SI).
TEST_F(EchoCrossSections, RectangularConcretePileInSi) {
  model(SI, 3);
  const int c = add_section(1, "RC PILE");
  XSECIN_T& X = XSECIN;
  X.XNTYP(c) = 1;
  X.XNDIM(c, 1) = CNVM3(300.0);
  X.XNDIM(c, 2) = CNVM3(500.0);
  X.XNMAT(c, 2) = 35000.0;  // fc, kPa
  X.XNRBI(c, 2) = 1;
  X.XNRBI(c, 5) = 4;
  X.XNRBR(c, 1) = CNVM6(500.0);
  X.XNRBR(c, 2) = CNVM3(25.0);
  X.XNRBR(c, 3) = CNVM3(50.0);
  X.XNRBR(c, 4) = 2.0e8;
  X.XNRBR(c, 5) = 4.2e5;
  const double y[] = {-100.0, 100.0, 100.0, -100.0}, z[] = {-200.0, -200.0, 200.0, 200.0};
  for (int j = 1; j <= 4; ++j) {
    X.XNRBV(c, j, 2) = CNVM3(y[j - 1]);
    X.XNRBV(c, j, 3) = CNVM3(z[j - 1]);
  }
  X.XNCONF(c) = 1;
  X.XNTRI(c, 4) = 12;
  X.XNTRI(c, 5) = 2;
  X.XNTRI(c, 6) = 3;
  X.XNTRR(c, 1) = CNVM6(113.0);
  X.XNTRR(c, 2) = CNVM3(12.0);
  X.XNTRR(c, 3) = CNVM3(150.0);
  X.XNTRR(c, 4) = 4.2e5;
  X.XNFLG(c, 8) = 1;
  X.XNSH(c, 2) = 8.0;  // ESH and ESU as entered
  X.XNSH(c, 3) = 90.0;
  X.XNPS(c, 1) = 1.5;  // FU/FY
  const std::string stress = " KN/ M**2";
  const auto bar = [](int j, const std::string& a, const std::string& bb) {
    return T(" - REBAR ") + r(4, std::to_string(j)) + b(7) + " : " + r(13, a) + b(3) + r(13, bb);
  };
  const std::vector<std::string> expected = {
      T(" CROSS SECTION       : ") + "    1",
      T(" SECTION NAME        : ") + test::pad("RC PILE", 32),
      T(" TYPE                :  NONLINEAR"),
      T(" CROSS SECTION TYPE  : RECTANGULAR CONCRETE PILE  "),
      // The width normal to a load along y: the width.
      V(" EQUIVALENT DIAMETER : ", "300.000", "MM"),
      V(" EXTERNAL WIDTH      : ", "300.000", "MM"),
      V(" EXTERNAL DEPTH      : ", "500.000", "MM"),
      V(" CONCRETE FC         : ", "35000.0", stress),
      C(" NUMBER REBARS       : ", 4),
      V(" DIAMETER REINF.     : ", "25.0000", "MM"),
      V(" AREA REINFORCEMENT  : ", "500.000", "MM**2"),
      V(" ES REINFORCEMENT    : ", "2.00000E+08", stress),
      V(" FY REINFORCEMENT    : ", "4.20000E+05", stress),
      T(" REINF. LAYOUT       : ") + b(5) + " RECTANGULAR ",
      V(" COVER               : ", "50.0000", "MM"),
      T(" REINF. COORDS       : ") + b(7) + " MM" + b(13) + " MM",
      bar(1, "-100.000", "-200.000"), bar(2, "100.000", "-200.000"),
      bar(3, "100.000", "200.000"), bar(4, "-100.000", "200.000"),
      // The gross section's modulus: 4700 sqrt(35 MPa) = 27805.6 MPa.
      V(" EQ. YOUNG MODULUS   : ", "2.78056E+07", stress),
      T(" CONFINED SECTION      "),
      C(" NUMBER TR. REBARS   : ", 12),
      C(" NUMBER LEGS Y       : ", 2),
      C(" NUMBER LEGS Z       : ", 3),
      V(" DIAMETER TR. REINF. : ", "12.0000", "MM"),
      V(" AREA TRANSV. REINF. : ", "113.000", "MM**2"),
      V(" SPACING TR. REINF.  : ", "150.000", "MM"),
      V(" FY TRANSV. REINF.   : ", "4.20000E+05", stress),
      T(" USE STRAIN HARDENING MODEL "),
      T(" ESH                 : ") + r(13, "8.00000"),
      T(" ESU                 : ") + r(13, "90.0000"),
      T(" FU/FY               : ") + r(13, "1.50000"),
      ""};
  EXPECT_EQ(between(run(), T(" CROSS SECTION       : ") + "    1", PROPERTIES), expected);
}

// A round shaft with a manual bar layout: no bar diameter, area or cover
// lines; the table gives each bar's area (500 mm^2 prints 500), diameter and
// coordinates.
TEST_F(EchoCrossSections, ManualBarLayoutListsAreaDiameterAndCoordinates) {
  model(SI, 2);
  const int c = add_section(1, "SHAFT");
  XSECIN_T& X = XSECIN;
  X.XNTYP(c) = 2;
  X.XNDIM(c, 3) = CNVM3(900.0);
  X.XNRBI(c, 2) = 2;
  X.XNRBI(c, 5) = 2;
  for (int j = 1; j <= 2; ++j) {
    X.XNRBV(c, j, 1) = CNVM6(500.0);
    X.XNRBV(c, j, 4) = CNVM3(25.0);
    X.XNRBV(c, j, 2) = CNVM3(j == 1 ? 350.0 : -350.0);
    X.XNRBV(c, j, 3) = 0.0;
  }
  const auto lines = between(run(), T(" CROSS SECTION       : ") + "    1", PROPERTIES);
  EXPECT_FALSE(has(lines, " DIAMETER REINF."));
  EXPECT_FALSE(has(lines, " AREA REINFORCEMENT"));
  EXPECT_FALSE(has(lines, " COVER "));
  const auto at = std::find(lines.begin(), lines.end(), T(" REINF. LAYOUT       : ") + b(5) + " MANUAL      ");
  ASSERT_NE(at, lines.end());
  ASSERT_GE(lines.end() - at, 5);
  EXPECT_EQ(*(at + 1), T(" REINF. A , D, COORDS: ") + b(6) + " MM^2" + b(12) + " MM" + b(13) + " MM" + b(13) + " MM");
  const auto row = [](int j, const std::string& y) {
    return T(" - REBAR ") + r(4, std::to_string(j)) + b(7) + " : " + r(13, "500.000") + b(3) + r(13, "25.0000") + b(3) +
           r(13, y) + b(3) + r(13, "0.00000");
  };
  EXPECT_EQ(*(at + 2), row(1, "350.000"));
  EXPECT_EQ(*(at + 3), row(2, "-350.000"));
}

// A square prestressed pile with two strands in a circular layout (SI).
TEST_F(EchoCrossSections, PrestressedPileWithStrands) {
  model(SI, 3);
  const int c = add_section(1, "PSC");
  XSECIN_T& X = XSECIN;
  X.XNTYP(c) = 5;
  X.XNDIM(c, 1) = CNVM3(450.0);
  X.XNDIM(c, 5) = CNVM3(20.0);
  X.XNSTI(c, 1) = 2;
  X.XNSTI(c, 3) = 0;
  X.XNSTI(c, 5) = 2;
  X.XNSTR(c, 1) = CNVM6(140.0);
  X.XNSTR(c, 2) = CNVM3(15.0);
  X.XNSTR(c, 3) = CNVM3(75.0);
  X.XNSTR(c, 4) = 1.86e6;
  X.XNSTR(c, 5) = 150.0;
  X.XNPS(c, 1) = 180.0;
  X.XNPS(c, 2) = 2.5;
  X.XNPS(c, 3) = 1.95e8;
  X.XNSTV(c, 1, 2) = CNVM3(150.0);
  X.XNSTV(c, 2, 2) = CNVM3(-150.0);
  const std::string stress = " KN/ M**2";
  const auto strand = [](int j, const std::string& y) {
    return T(" - STRAND ") + r(4, std::to_string(j)) + b(6) + " : " + r(13, y) + b(3) + r(13, "0.00000");
  };
  const std::vector<std::string> expected = {
      C(" NUMBER STRANDS      : ", 2),
      V(" DIAMETER STRAND     : ", "15.0000", "MM"),
      V(" AREA STRAND         : ", "140.000", "MM**2"),
      T(" STRAND TYPE         : ") + b(5) + " GRADE 270 LO-LAX      ",
      V(" FU STRAND           : ", "1.86000E+06", stress),
      V(" ES STRAND           : ", "1.95000E+08", stress),
      V(" INITIAL PRESS. FORCE: ", "180.000", " KN"),
      T(" FRACT. PRESS. LOSSES: ") + r(13, "2.50000") + " ",
      V(" FORCE AFTER LOSSES  : ", "150.000", " KN"),
      T(" STRAND LAYOUT       : ") + b(5) + " CIRCULAR    ",
      V(" COVER               : ", "75.0000", "MM"),
      T(" STRAND COORDS       : ") + b(7) + " MM" + b(13) + " MM",
      strand(1, "150.000"), strand(2, "-150.000"),
      V(" EQ. YOUNG MODULUS   : ", "0.00000", stress)};
  EXPECT_EQ(between(run(), C(" NUMBER STRANDS      : ", 2), ""), expected);
}

// The nonlinear table: a user-defined EI section shows its set numbers and
// the second moment of an axis without a set; other types show 0.
TEST_F(EchoCrossSections, NonlinearPropertyTable) {
  for (int antyp : {3, 2}) {
    SCOPED_TRACE(antyp);
    clear_sections();
    model(ENGLISH_LBS, antyp);
    const int shaft = add_section(1, "SHAFT");
    XSECIN.XNTYP(shaft) = 2;
    XSECIN.XETOP(shaft, 11) = 5000.0;  // a second moment that the table does not show
    // A round pile of 14 in bending as user set 2 says: M / phi = 3.6E4 /
    // 0.001 = 3.6E7 lb-in2 at zero curvature, Mn = 3.6E4 lb-in. Its circle:
    // perimeter 43.982, area 153.94, I = pi 14^4 / 64 = 1885.7 (shown for
    // the second axis, which has no set), GJ = E / 2.4 x 2 I = 3.6E7 / 1.2.
    const int user = add_section(1, "USER EI");
    XSECIN.XNTYP(user) = 10;
    XSECIN.XNFLG(user, 3) = 2;
    XSECIN.XNFLG(user, 4) = 0;
    XSECIN.XNDIM(user, 3) = 14.0;
    test::user_moment_curvature_set(2, {{0.0, {{0.0, 0.0}, {3.6e4, 0.001}}}});
    const int elastic_only_in_description = add_section(2, "FLAG 2");  // described, not tabled
    XSECIN.XNTYP(elastic_only_in_description) = 7;
    const auto lines = run();
    const auto table = between(lines, T("         NONLINEAR SECTIONS       "), "<end>");
    EXPECT_FALSE(has(lines, "ELASTIC SECTIONS"));
    ASSERT_EQ(table.size(), 5u);
    if (antyp == 3) {
      EXPECT_EQ(table[2], b(2) + "  SECT" + b(4) + "DIAM,IN" + b(3) + "PERIM,IN" + b(1) + "AREA,IN**2" + b(2) +
                              " Iz,IN**4" + b(2) + " Iy,IN**4" + b(1) + " GJ,LBS-IN**2" + b(2) + " EIz IND  EIy IND " +
                              b(1) + " Mn,LBS-IN" + b(3) + " Vn,LBS");
      const std::string z11 = r(11, "0.0000");
      EXPECT_EQ(table[3], b(2) + "    1" + b(1) + z11 + z11 + z11 + z11 + z11 + b(2) + z11 + b(2) + "    0" + b(4) +
                              "    0" + b(4) + z11 + z11 + " ");
      EXPECT_EQ(table[4], b(2) + "    2" + b(1) + r(11, "14.000") + r(11, "43.982") + r(11, "153.94") + z11 +
                              r(11, "1885.7") + b(2) + r(11, "3.0000E+07") + b(2) + "    2" + b(4) + "    0" + b(4) +
                              r(11, "3.6000E+04") + z11 + " ");
    } else {
      EXPECT_EQ(table[2], b(5) + "  SECT" + b(11) + "DIAM,IN" + b(5) + "PERIM,IN" + b(4) + "AREA,IN**2" + b(4) +
                              "  I,IN**4" + b(4) + " EI INDEX " + b(4) + " Mn,LBS-IN" + b(5) + " Vn,LBS");
      const std::string z14 = r(14, "0.00000");
      EXPECT_EQ(table[4], b(5) + "    2" + b(6) + r(14, "14.0000") + r(14, "43.9823") + r(14, "153.938") + z14 +
                              b(5) + "    2" + r(14, "36000.0") + z14 + " ");
    }
  }
}

}  // namespace
}  // namespace korva
