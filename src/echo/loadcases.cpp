// Table C of the input echo: every load case with its loads, prescribed cap
// values, distributed loads, stiffness and pushover data, soil movements and
// control parameters. On the way it completes the empty lists of stiffness
// levels and pushover factors with their defaults and copies each case's
// controls into the current-case controls.
#include <cmath>

#include "common/envtables.h"
#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/numeric.h"
#include "common/runctl.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"
#include "report/report.h"
#include "input/input.h"

namespace korva {

namespace {

// Walks the load cases in order and prints each one from the shared LCASE and CASEBC tables to the
// echo unit. echo_load_cases drives the work: it calls a block printer for each kind of data a
// case holds, then makes the case's controls current and prints them. Most rows are built in
// pieces, with a format or field writer leaving the line open and OUTEOL closing it. The stiffness
// and pushover printers also write to LCASE, because they store default lists where a case has
// none, so the echo changes data as well as showing it.
constexpr int U = unit::ECHO;

const Format FMT_TABLE_C("(/,/,/,5X,'* TABLE C *  LOAD AND CONTROL PARAMETERS')");
const Format FMT_CASES("(/,/,5X,'** LOAD CASES **',/,/,/,5X,'NUMBER OF LOAD CASES :',I5)");
const Format FMT_CASE_HEAD("(/,/,5X,'LOAD CASE    : ',I5,/,5X,'CASE NAME    : ',A80,/,5X,'LOAD TYPE    : ',A32)");
const Format FMT_TEXT("(5X,A)");
// The closing $ keeps the line open, so that a value written by OUTREAL or OUTINT lands on the
// same line. Whoever uses such a format must end the line with OUTEOL.
const Format FMT_TEXT_OPEN("(5X,A,$)");
const Format FMT_TITLE("(/,5X,A,/)");
const Format FMT_TEXT_AFTER_BLANK("(/,5X,A)");
const Format FMT_CONC_HEAD_3D(
    "(4X,'NL ',' VERT.LOAD HR.LOAD Y HR.LOAD Z','  MOMENT X  MOMENT Y  MOMENT Z','   COORD X   COORD Y   COORD Z')");
const Format FMT_CONC_UNITS_3D(
    "(11X,A3,7X,A3,7X,A3,6X,A3,A1,A2,4X,A3,A1,A2,4X,A3,A1,A2,1X,5X,A2,3X,5X,A2,3X,5X,A2)");
const Format FMT_CONC_HEAD_2D("(5X,'  NL     VERT.LOAD     HOR.LOAD      ','MOMENT      COORD X      COORD Y')");
const Format FMT_CONC_UNITS_2D("(17X,A3,10X,A3,9X,A3,A1,A2,10X,A2,10X,A2)");
const Format FMT_SPEC_DISP("(5X,A,5X,A,A3,10X,$)");
const Format FMT_SPEC_ROT("(5X,A,5X,A,10X,$)");
const Format FMT_SPEC_MOMENT("(5X,A,5X,A,A3,A1,A2,4X,$)");
const Format FMT_LOCATION("(5X,'- LOCATION',5X,A,A3,10X,$)");
const Format FMT_ASSIGN_HEAD("(5X,'  NL    AXIS    INI_PILE  END_PILE','  INC_PILE    SET_Y ',A)");
const Format FMT_ASSIGN_ROW("(5X,I4,3X,A6,I8,2X,I8,2X,I8,8X,$)");
const Format FMT_STIFF_TITLE("(/,5X,'* DATA FOR FOUNDATION STIFFNESS *')");
const Format FMT_STIFF_ORIGIN("(5X,'COMPUTED FOR EQUIVALENT ',5X,'CONCENTRATED LOAD AT ORIGIN',/)");
const Format FMT_LEVEL_HEAD("(/,5X,A,/,/,5X,A)");
const Format FMT_LEVEL_ROW("(5X,I4,4X,$)");
const Format FMT_TARGET("(/,5X,A,$)");
const Format FMT_TOLERANCE("(5X,'  TOLERANCE (%)  = ',$)");
const Format FMT_ITERATIONS("(5X,'  ITERATIONS     = ',$)");
const Format FMT_KEEP("('  -  ',A10,A)");
const Format FMT_PUSH_TITLE("(/,5X,'* DATA FOR INCREMENTAL/PUSHOVER ','ANALYSIS *',/)");
const Format FMT_CYCLIC("(/,/,5X,'* THE LOADING IS CYCLIC *',/,/,5X,'NO. OF CYCLES =',F10.0)");
const Format FMT_STATIC("(/,/,5X,'* THE LOADING IS STATIC *')");
const Format FMT_CONTROL_TITLE("(/,/,5X,'* CONTROL PARAMETERS *')");
const Format FMT_CONTROL_REAL("(9X,A,' = ',1PE12.5,A)");
const Format FMT_CONTROL_INT("(9X,A,I9)");
const Format FMT_OPTION_LINE("(9X,A)");
const Format FMT_EVERY("(9X,'PRINT RESULTS EVERY ',I5,' NODE(S)')");

// A label of n characters as an An field of w columns: right-aligned.
std::string field(std::string_view label, int w) {
  std::string out;
  put_text(out, label, w);
  return out;
}

// Prints one row per load point and then the equivalent load at the origin. Forces and moments
// pass through UNITKI and coordinates through UNITFT, so the two groups must stay in separate
// loops. The field widths, 10 in three dimensions and 13 in two, go with the headings chosen above
// the loop.
void concentrated_loads(int c, bool three_d) {
  const UNITLB_T& l = UNITLB;
  write_formatted(U, FMT_TITLE, "* CONCENTRATED LOADS *");
  if (three_d) {
    write_formatted(U, FMT_CONC_HEAD_3D);
    write_formatted(U, FMT_CONC_UNITS_3D, l.UFOUT3(), l.UFOUT3(), l.UFOUT3(), l.UFOUT3(), l.UDASH(), l.ULEN2(),
                    l.UFOUT3(), l.UDASH(), l.ULEN2(), l.UFOUT3(), l.UDASH(), l.ULEN2(), l.ULENB2(), l.ULENB2(),
                    l.ULENB2());
  } else {
    write_formatted(U, FMT_CONC_HEAD_2D);
    write_formatted(U, FMT_CONC_UNITS_2D, l.UFOUT3(), l.UFOUT3(), l.UFOUT3(), l.UDASH(), l.ULEN2(), l.ULENB2(),
                    l.ULENB2());
  }
  for (int k = 1; k <= LCASE.LCNCON(c); ++k) {
    const auto v = [c, k](int j) { return LCASE.LCCONC(c, k, j); };
    if (three_d) {
      OUTBLK(U, 2);
      OUTINT(U, 4, k);
      OUTBLK(U, 1);
      // Stored order Fx, Fy, Mz, Fz, My, Mx: printed Fx, Fy, Fz, Mx, My, Mz.
      for (int j : {lcconc::FX, lcconc::FY, lcconc::FZ, lcconc::MX, lcconc::MY, lcconc::MZ}) {
        OUTREAL(U, 10, 2, UNITKI(v(j)));
      }
      for_columns_in(lcconc::COLUMNS, InputUnit::GEOMETRY_LENGTH, false,
                     [&](int j) { OUTREAL(U, 10, 2, UNITFT(v(j))); });
    } else {
      OUTBLK(U, 5);
      OUTINT(U, 4, k);
      OUTBLK(U, 1);
      for (int j : {lcconc::FX, lcconc::FY, lcconc::MZ}) OUTREAL(U, 13, 5, UNITKI(v(j)));
      // The flag is true for a plane analysis, whose heading has only the X and Y coordinates.
      for_columns_in(lcconc::COLUMNS, InputUnit::GEOMETRY_LENGTH, true,
                     [&](int j) { OUTREAL(U, 13, 5, UNITFT(v(j))); });
    }
    OUTEOL(U);
  }

  // The equivalent load at the origin is computed from the loads.
  const InputEchoScope computed(0);
  const CapVector& eq = LCASE.LCEQL(c);
  if (three_d) {
    write_cap_table(U, CapTable::echo, 6, eq.data(), nullptr);
  } else {
    // The plane table takes three components, so the six-component vector is reduced first. The
    // pointer is used within this one statement; keeping it in a variable could outlive a
    // temporary returned by plane_of.
    write_cap_table(U, CapTable::echo, 3, plane_of(eq).data(), nullptr);
  }
}

// The prescribed value of stored degree of freedom d (1 X, 2 Y, 3 rotation
// Z, 4 Z, 5 rotation Y, 6 rotation X): the displacement or the force.
double prescribed(int c, int d, bool force) {
  // Each half of the six degrees of freedom has its own table, and there each one owns a pair of
  // columns, displacement first and force second. The force of degree 5 gives k = 2 and at = 4, so
  // it is read from BCVALB(c, 4); the displacement of degree 1 is read from BCVALA(c, 1).
  const int k = d <= 3 ? d : d - 3;
  const int at = force ? 2 * k : 2 * k - 1;
  return d <= 3 ? CASEBC.BCVALA(c, at) : CASEBC.BCVALB(c, at);
}

// Prints one line per degree of freedom, showing either the displacement or the force as BCFLAG
// selects, and then the location of the point.
void prescribed_values(int c, bool three_d) {
  const UNITLB_T& l = UNITLB;
  write_formatted(U, FMT_TITLE, "* SPECIFIED DISPLACEMENTS/LOADS *");
  struct Dof {
    int stored;                 // stored degree of freedom
    const char *disp, *force;   // texts of a displacement and of a force
    bool rotation;
  };
  // The rows stand in printed order while the first member gives the stored number. Printed DOF 4,
  // the rotation about X, is stored degree 6, and printed DOF 6 is stored degree 3. Reordering the
  // rows changes the printed numbering, but the stored numbers must still match prescribed() and
  // BCFLAG.
  const Dof dofs_3d[6] = {{1, "VERT. DISP,", "VERT. LOAD,", false}, {2, "HOR.DISP Y,", "HOR.LOAD Y,", false},
                          {4, "HOR.DISP Z,", "HOR.LOAD Z,", false}, {6, "ROTATION X,RAD", "  MOMENT X,", true},
                          {5, "ROTATION Y,RAD", "  MOMENT Y,", true},  {3, "ROTATION Z,RAD", "  MOMENT Z,", true}};
  const Dof dofs_2d[3] = {{1, "VERT. DISP,", "VERT. LOAD,", false}, {2, "HOR. DISP.,", "HOR. LOAD ,", false},
                          {3, " ROTATION, RAD", " MOMENT Z, ", true}};
  const int n = three_d ? 6 : 3;
  for (int k = 0; k < n; ++k) {
    const Dof& dof = three_d ? dofs_3d[k] : dofs_2d[k];
    const std::string prefix = "- DOF " + std::to_string(k + 1) + " , ";
    // A nonzero flag means that a force or moment is prescribed. The same result picks the text,
    // the unit label, the column read and the conversion, which keeps the four in step.
    const bool force = CASEBC.BCFLAG(c, dof.stored) != 0;
    if (!force && dof.rotation) {
      write_formatted(U, FMT_SPEC_ROT, prefix, dof.disp);
    } else if (!force) {
      write_formatted(U, FMT_SPEC_DISP, prefix, dof.disp, field(l.ULEN2(), 3));
    } else if (dof.rotation) {
      write_formatted(U, FMT_SPEC_MOMENT, prefix, dof.force, l.UFOUT3(), l.UDASH(), l.ULEN2());
    } else {
      write_formatted(U, FMT_SPEC_DISP, prefix, dof.force, l.UFOUT3());
    }
    const double v = prescribed(c, dof.stored, force);
    // Only forces and moments are converted here; displacements and rotations are printed as they
    // are stored.
    OUTREAL(U, 13, 5, force ? UNITKI(v) : v);
    OUTEOL(U);
  }
  const char* coords[3] = {"  COORD. X,", "  COORD. Y,", "  COORD. Z,"};
  for_columns_in(bcxyz::COLUMNS, InputUnit::GEOMETRY_LENGTH, !three_d, [&](int k) {
    // The column number k counts from 1, hence the shift into the zero-based array of texts.
    write_formatted(U, FMT_LOCATION, coords[k - 1], field(l.ULENB2(), 3));
    OUTREAL(U, 13, 5, UNITFT(CASEBC.BCXYZ(c, k)));
    OUTEOL(U);
  });
}

// The rows of distributed-load or soil-movement assignments. Returns true
// when a row read "GLOBAL".
bool assignments(int c, bool loads, bool three_d) {
  // The flag selects the count here and the row table in the loop, and both must refer to the same
  // kind of assignment.
  const int32_t n = loads ? LCASE.LCNDST(c) : LCASE.LCNSMV(c);
  write_formatted(U, FMT_TITLE, loads ? "* DISTRIBUTED LOADS *" : "* SOIL MOVEMENT *");
  write_formatted(U, FMT_ASSIGN_HEAD, three_d ? "   FACTOR_Y     SET_Z    FACTOR_Z" : "   FACTOR_Y");
  bool global = false;
  for (int r = 1; r <= n; ++r) {
    const ASSIGN& a = loads ? LCASE.LCDIST(c, r) : LCASE.LCSMOV(c, r);
    // A distributed load names the group's axes with code 1; a soil movement
    // names the pile's own axes with code 1.
    const bool is_global = loads ? a.AXIS == 1 : a.AXIS != 1;
    global = global || is_global;
    write_formatted(U, FMT_ASSIGN_ROW, r, is_global ? "GLOBAL" : "LOCAL ", a.INI_PILE, a.END_PILE, a.INC_PILE);
    OUTINT(U, 8, a.SET_Y);
    OUTREAL(U, 14, 4, a.FACTOR_Y);
    if (three_d) {
      OUTINT(U, 8, a.SET_Z);
      OUTREAL(U, 14, 4, a.FACTOR_Z);
    }
    OUTEOL(U);
  }
  return global;
}

// Prints entries 1 to m of the case's LCPTV list. The caller passes m without the trailing
// parameters, so these are not listed as levels. A nonzero first argument selects the load titles,
// zero the displacement titles.
void level_list(int first_title_load, int m, int c) {
  write_formatted(U, FMT_LEVEL_HEAD,
                  first_title_load ? "* FOUNDATION STIFFNESS LOAD LEVELS *" : "* FOUNDATION STIFFNESS DISPLACEMENT LEVELS *",
                  first_title_load ? "  NL       LOAD LEVEL" : "  NL       DISP. LEVEL");
  for (int j = 1; j <= m; ++j) {
    write_formatted(U, FMT_LEVEL_ROW, j);
    OUTREAL(U, 13, 5, LCASE.LCPTV(c, j));
    OUTEOL(U);
  }
}

void stiffness_data(int c, bool three_d) {
  // This is a reference, so the default count set below is stored in the case along with the
  // levels. A case without a stiffness computation returns before that and keeps its empty list.
  int32_t& n = LCASE.LCNPTV(c);
  if (LCASE.LCMODE(c) <= 0) return;
  if (n == 0) {
    // Ten default levels: 0.1, then the decimal logarithms of 2 to 10.
    n = 10;
    // The float constant is widened to double, giving about 0.1000000015 rather than the double
    // 0.1, so an exact comparison with 0.1 would fail.
    LCASE.LCPTV(c, 1) = double(0.1f);
    for (int j = 2; j <= 10; ++j) LCASE.LCPTV(c, j) = std::log10(double(j));
  }
  // Up to ten entries are all levels and carry no parameters, so the list is printed under the
  // load titles.
  if (n <= 10) {
    write_formatted(U, FMT_STIFF_TITLE);
    write_formatted(U, FMT_STIFF_ORIGIN);
    level_list(1, n, c);
    return;
  }
  // The levels, then twelve parameters of the stiffness computation (the
  // input refuses a count of 11, which leaves no room for them).
  const int m = n - 12;
  const auto v = [c, m](int k) { return LCASE.LCPTV(c, m + k); };
  const UNITLB_T& l = UNITLB;
  write_formatted(U, FMT_STIFF_TITLE);
  if (v(11) == 1.0) write_formatted(U, FMT_TEXT_AFTER_BLANK, "- CONSIDER AXIAL LOADS IN PILES");
  // v(1) chooses the basis: exactly zero means the total applied load, anything else a target
  // deflection. It also decides whether the tolerance and iteration lines appear and which titles
  // the level table gets.
  const bool total_load = v(1) == 0.0;
  if (!total_load) {
    write_formatted(U, FMT_TEXT_AFTER_BLANK, "- BASED ON TARGET DEFLECTION   ");
    const int k = integer_part(v(2));
    // Targets 1 to 6 normally read v(3) to v(8), that is v(2 + k). In a plane analysis target 3 is
    // the rotation about Z, not the displacement along Z, so it reads v(8), the slot that target 6
    // uses in three dimensions.
    const bool rotation_z_2d = !three_d && k == 3;
    switch (k) {
      case 1: case 2: case 3: {
        if (rotation_z_2d) {
          write_formatted(U, FMT_TARGET, "  ROTATION Z     = ");
          OUTREAL(U, 13, 5, v(8));
        } else {
          const char* texts[3] = {"  DISPLACEMENT X = ", "  DISPLACEMENT Y = ", "  DISPLACEMENT Z = "};
          write_formatted(U, FMT_TARGET, texts[k - 1]);
          OUTREAL(U, 13, 5, v(2 + k));
          // Only displacements get a length unit after the value; rotations are printed without
          // one.
          write_open(U, " ");
          OUTA2(U, l.ULEN2());
        }
        break;
      }
      case 4: case 5: case 6: {
        const char* texts[3] = {"  ROTATION X     = ", "  ROTATION Y     = ", "  ROTATION Z     = "};
        write_formatted(U, FMT_TARGET, texts[k - 4]);
        OUTREAL(U, 13, 5, v(2 + k));
        break;
      }
      default: break;  // no target line: only the line end
    }
    OUTEOL(U);
    write_formatted(U, FMT_TOLERANCE);
    OUTREAL(U, 12, 4, v(9));
    OUTEOL(U);
    write_formatted(U, FMT_ITERATIONS);
    OUTINT(U, 5, integer_part(v(10)));
    OUTEOL(U);
  } else {
    write_formatted(U, FMT_TEXT_AFTER_BLANK, "- BASED ON TOTAL APPLIED LOAD  ");
  }
  level_list(total_load ? 1 : 0, m, c);
}

// The text must fill ten characters, with trailing blanks where needed, because the A10 field
// right-aligns a shorter one and the names would no longer line up.
void keep_line(int32_t flag, const char* text) {
  write_formatted(U, FMT_KEEP, text,
                  flag != 0 ? "WILL BE KEPT CONSTANT FOR THE ANALYSIS" : "WILL CHANGE FOR THE ANALYSIS");
}

void pushover_data(int c, bool three_d) {
  // As with the stiffness levels, the reference makes the defaults part of the case, and a case
  // without a pushover is left untouched.
  int32_t& n = LCASE.LCNPSF(c);
  if (LCASE.LCPUSH(c) <= 0) return;
  if (n == 0) {
    n = 10;
    LCASE.LCPSF(c, 1) = double(0.1f);
    // The default factors rise in equal steps: j = 3 gives 0.3 and j = 10 gives 1, the full load.
    for (int j = 2; j <= 10; ++j) LCASE.LCPSF(c, j) = j / 10.0;
  }
  write_formatted(U, FMT_PUSH_TITLE);
  // The flags follow the stored order of the degrees of freedom, so RZ comes third and UZ fourth.
  // Flags 4 to 6 are the out-of-plane ones and are left out in two dimensions; 7 and 8 belong to
  // the distributed loads and the soil movement.
  keep_line(LCASE.LCKEEP(c, 1), "UX, FX    ");
  keep_line(LCASE.LCKEEP(c, 2), "UY, FY    ");
  keep_line(LCASE.LCKEEP(c, 3), "RZ, MZ    ");
  if (three_d) {
    keep_line(LCASE.LCKEEP(c, 4), "UZ, FZ    ");
    keep_line(LCASE.LCKEEP(c, 5), "RY, MY    ");
    keep_line(LCASE.LCKEEP(c, 6), "RX, MX    ");
  }
  keep_line(LCASE.LCKEEP(c, 7), "D. LOAD   ");
  keep_line(LCASE.LCKEEP(c, 8), "SOIL MOVE ");
  write_formatted(U, FMT_LEVEL_HEAD, "* INCREMENTAL/PUSHOVER LOAD FACTORS *", "  NL       LOAD FACTOR");
  for (int j = 1; j <= n; ++j) {
    write_formatted(U, FMT_LEVEL_ROW, j);
    OUTREAL(U, 13, 5, LCASE.LCPSF(c, j));
    OUTEOL(U);
  }
}

}  // namespace

// Prints the controls handed in, not those of a particular case, so the caller decides which set
// is shown. Tolerances that are lengths carry the length unit, while the others pass an empty text
// to fill the last field of the shared format.
void echo_controls(const SolutionControls& k) {
  const std::string lbin3(UNITLB.ULEN());
  // A value other than 0 or 1 prints neither the cyclic nor the static line.
  if (k.ISTATC == 0) {
    write_formatted(U, FMT_CYCLIC, k.load_cycles());
  } else if (k.ISTATC == 1) {
    write_formatted(U, FMT_STATIC);
  }
  write_formatted(U, FMT_CONTROL_TITLE);
  write_formatted(U, FMT_CONTROL_REAL, "TOLERANCE ON CONVERGENCE OF PILE CAP MOVEMENT       ", k.TOLCAP, "");
  // The alternative cap tolerances split deflection from rotation because only the first has a
  // length unit.
  if (k.IALTOL != 0) {
    write_formatted(U, FMT_CONTROL_REAL, "ALTER. TOLERANCE CONVERGENCE PILE CAP DEFLECTION    ", k.TOLCAD, lbin3);
    write_formatted(U, FMT_CONTROL_REAL, "ALTER. TOLERANCE CONVERGENCE PILE CAP ROTATION      ", k.TOLCAR, "");
  }
  write_formatted(U, FMT_CONTROL_REAL, "TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS      ", k.TOLPIL, lbin3);
  write_formatted(U, FMT_CONTROL_INT, "MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS =", k.MAXITC);
  write_formatted(U, FMT_CONTROL_INT, "MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS   =", k.MAXITP);
  write_formatted(U, FMT_CONTROL_REAL, "FACTOR TO APPLY THE LOAD IN INCREMENTS              ", k.FINCR, "");
  write_formatted(U, FMT_CONTROL_REAL, "MINIMUM FACTOR FOR LOAD INCREMENTS                  ", k.FINCMN, "");
  if (k.IAXVAR > 0) {
    write_formatted(U, FMT_OPTION_LINE, "INCLUDE VARIATION OF AXIAL LOAD AT PILES");
    write_formatted(U, FMT_OPTION_LINE, "* NOT FOR USER DEFINED LOAD SETTL. CURVE");
  }
  if (k.IEIPRV > 0) write_formatted(U, FMT_OPTION_LINE, "USE EI FROM PREVIOUS ITERATION          ");
  echo_output_level(k.IOUTLV, k.NPREVN);
}

// Levels other than 0 and 1 all report output along the piles, but the node interval is printed
// for level 2 alone. Level 3, for instance, gets the long text without an interval, and step is
// then ignored.
void echo_output_level(int32_t level, int32_t step) {
  if (level == 0) {
    write_formatted(U, FMT_OPTION_LINE, "PRINT RESULTS ONLY AT PILE CAP");
  } else if (level == 1) {
    write_formatted(U, FMT_OPTION_LINE, "PRINT RESULTS AT PILE CAP AND PILE HEADS");
  } else {
    write_formatted(U, FMT_OPTION_LINE, "PRINT RESULTS AT PILE CAP, PILE HEADS AND ALONG PILES");
  }
  if (level == 2) write_formatted(U, FMT_EVERY, step);
}

void echo_load_cases(int32_t& /*status*/) {
  // Every analysis type other than 2 is printed in the three-dimensional layout.
  const bool three_d = RUNCTL.IANTYP != 2;
  write_formatted(U, FMT_TABLE_C);
  // Without load cases the table consists of its title only.
  if (LCASE.NLCASE <= 0) return;
  write_formatted(U, FMT_CASES, LCASE.NLCASE);
  for (int c = 1; c <= LCASE.NLCASE; ++c) {
    write_formatted(U, FMT_CASE_HEAD, c, LCASE.LCNAME(c), LDTYPE(LCASE.LCTYPE(c)));
    write_formatted(U, FMT_TEXT_OPEN, "SCALE FACTOR : ");
    OUTREAL(U, 12, 4, LCASE.LCSCAL(c));
    OUTEOL(U);
    // The note does not cut the echo short: a skipped case still has its data printed, its
    // defaults filled in and its controls copied.
    if (LCASE.LCSKIP(c) == 1) write_formatted(U, FMT_TEXT, "NOTE: LOAD CASE WILL NOT BE ANALYZED");
    if (LCASE.LCNCON(c) > 0) concentrated_loads(c, three_d);
    if (LCASE.LCSPEC(c) > 0) prescribed_values(c, three_d);
    if (LCASE.LCNDST(c) > 0) {
      const bool global = assignments(c, true, three_d);
      // The note needs both a row in global axes and the case's own option, which is why
      // assignments reports whether it met such a row. The soil movement call further down has no
      // use for that result.
      if (global && LCASE.LCDLOP(c) == 1) {
        write_formatted(U, FMT_TEXT_AFTER_BLANK,
                        "NOTE: FOR GLOBAL LOADING, AXIAL COMPONENT IS CONSIDERED AS CONCENTRATED LOAD AT PILE HEAD");
      }
    }
    // These two are called for every case because they test their own switches, and a count of
    // zero is no reason to skip them: it is what makes them store the defaults.
    stiffness_data(c, three_d);
    pushover_data(c, three_d);
    if (LCASE.LCNSMV(c) > 0) assignments(c, false, three_d);
    // The copy must come before the print, which reads the current controls; in the other order
    // each case would show the controls left by the one before it. After the loop the last case's
    // controls remain current.
    copy_case_controls(c);
    echo_controls(CURCTL.CTL);
  }
}

}  // namespace korva
