// The curve tables of the input echo: the user p-y curves (Table G), the
// axial load-displacement curves (Table H) and, in 3D, the torque-rotation
// curves (Table I). The user axial and torque curves are copied into their
// working tables; the load-settlement and torque-rotation curves of the piles
// without user curves are generated from the soil, stored as one curve
// through the origin (the first branch negated below it, the second above
// it), listed on the echo and written to the plot output file.
//
// Unit labels (the older label names in brackets): printed length ULENB
// (LBFT3), internal length ULEN (LBIN3) and ULEN2 (LBIN), internal force
// UFRC (LBLBS4), printed force UFOUT3 (LBKIP), UDASH (LBDASH).
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "common/fieldwriters.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/listdirected.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/status.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"
#include "loadtransfer/loadtransfer.h"

namespace korva {

namespace {

static_assert(MXUSRC == MXUCRV && MXUSRP == MXUCPT,
              "the working copies hold every user curve of the input");
static_assert(2 * NGENBR + 1 <= MXCRVP, "a generated curve fits its table");

const Format FMT_G_TITLE("(/,/,/,5X,'* TABLE G *   INPUT P-Y CURVES')");
const Format FMT_G_SETS("(/,7X,'NUM OF SETS :',I3)");
const Format FMT_G_SET("(/,/,7X,'SET',I3,10X,'NUM OF CURVES',I3,/)");
const Format FMT_G_CURVE("(/,8X,'CURVE',$)");
const Format FMT_G_DISTANCE("(6X,'DISTANCE FROM ORIGIN (X-COORD.)',$)");
const Format FMT_G_LABEL("(A3)");
const Format FMT_G_HEAD("(12X,'POINT',13X,'P',A4,17X,'Y',A3)");

const Format FMT_H_TITLE("(/,/,/,5X,'* TABLE H *   AXIAL LOAD VS DISPLACEMENT ')");
const Format FMT_H_USER("(/,5X,'USER DEFINED',' AXIAL LOAD-DISPLACEMENT CURVES')");
const Format FMT_H_GENERATED("(/,5X,'AXIAL LOAD-DISPLACEMENT CURVES',' GENERATED INTERNALLY ')");
const Format FMT_H_HEAD("(7X,'DISPLACEMENT,',A3,7X,'AXIAL LOAD,',A3)");
const Format FMT_H_PLOT("(5X,'* AXIAL LOAD-DISPLACEMENT CURVES *')");

const Format FMT_I_TITLE("(/,/,/,5X,'* TABLE I *   TORS. MOM. VS ANGLE ROT. ')");
const Format FMT_I_USER("(/,5X,'USER DEFINED TORQUE-ROTATION CURVE')");
const Format FMT_I_GENERATED("(/,5X,'TORQUE-ROTATION CURVES',' GENERATED INTERNALLY ')");
const Format FMT_I_HEAD("(9X,'ROT. ANGLE,','Rad.',5X,'TORS.MOMEN,',A3,A1,A2)");
const Format FMT_I_PLOT("(5X,'* TORQUE-ROTATION CURVES *')");

const Format FMT_NUM_CURVES("(/,7X,'NUM OF CURVES',I3)");
const Format FMT_CURVE("(/,8X,'CURVE',I3,10X,'NUM OF POINTS',I3,/)");
const Format FMT_PLOT_COUNT("(5X,I5)");
const Format FMT_PLOT_CURVE("(5X,3I5)");

// The kind of a curve family: the axial or the torsional one.
struct Family {
  Table<int32_t, MXGCRV>& npt;            // points of generated curve k
  Table<double, MXGCRV, MXCRVP>& abscissa;  // movement or twist
  Table<double, MXGCRV, MXCRVP>& ordinate;  // load or torque
};

// ---- printing ----

// One echo row: an abscissa as it is and an ordinate in printed force units.
void echo_point(double x, double y) {
  const int u = unit::ECHO;
  OUTBLK(u, 10);
  OUTREAL(u, 12, 5, x);
  OUTBLK(u, 9);
  OUTREAL(u, 12, 5, UNITKI(y));
  OUTEOL(u);
}

void echo_axial_heading() {
  write_formatted(unit::ECHO, FMT_H_HEAD, UNITLB.ULEN(), UNITLB.UFOUT3());
}

void echo_torque_heading() {
  write_formatted(unit::ECHO, FMT_I_HEAD, UNITLB.UFOUT3(), UNITLB.UDASH(), UNITLB.ULEN2());
}

// The user-defined curves of the input (points, movement or twist, load or
// torque) taken into the run's curve table and echoed: per curve its number
// and point count, then its points.
struct UserCurvesIn {
  const FixedTable<int32_t, MXUCRV>& npt;
  const FixedTable<double, MXUCRV, MXUCPT>& abscissa;
  const FixedTable<double, MXUCRV, MXUCPT>& ordinate;
};
struct UserCurves {
  Table<int32_t, MXUSRC>& npt;
  Table<double, MXUSRC, MXUSRP>& abscissa;
  Table<double, MXUSRC, MXUSRP>& ordinate;
};
void take_user_curves(int32_t count, const UserCurvesIn& in, const UserCurves& f,
                      void (*heading)()) {
  write_formatted(unit::ECHO, FMT_NUM_CURVES, count);
  for (int j = 1; j <= count; ++j) {
    f.npt(j) = in.npt(j);
    for (int i = 1; i <= in.npt(j); ++i) {
      f.ordinate(j, i) = in.ordinate(j, i);
      f.abscissa(j, i) = in.abscissa(j, i);
    }
    write_formatted(unit::ECHO, FMT_CURVE, j, f.npt(j));
    heading();
    for (int i = 1; i <= f.npt(j); ++i) echo_point(f.abscissa(j, i), f.ordinate(j, i));
  }
}

// The generated curves on the echo (after the count line) and on the plot
// output file: per curve its number and point count, then its points.
void print_generated(const Family& f, int32_t count, void (*heading)()) {
  const InputEchoScope computed(0);
  write_formatted(unit::ECHO, FMT_NUM_CURVES, count);
  for (int k = 1; k <= count; ++k) {
    write_formatted(unit::ECHO, FMT_CURVE, k, f.npt(k));
    heading();
    for (int i = 1; i <= f.npt(k); ++i) echo_point(f.abscissa(k, i), f.ordinate(k, i));
    // The plot output file: load (torque) first, in internal units.
    write_formatted(unit::PLOT, FMT_PLOT_CURVE, k, k, f.npt(k));
    for (int i = 1; i <= f.npt(k); ++i) {
      OUTBLK(unit::PLOT, 10);
      OUTINT(unit::PLOT, 5, i);
      OUTBLK(unit::PLOT, 11);
      OUTREAL(unit::PLOT, 15, 8, f.ordinate(k, i));
      OUTBLK(unit::PLOT, 9);
      OUTREAL(unit::PLOT, 15, 8, f.abscissa(k, i));
      OUTEOL(unit::PLOT);
    }
  }
}

// ---- Table G ----

void table_g() {
  const PYUSR_T& P = PYUSR;
  const int u = unit::ECHO;
  const int32_t nsets = P.NPYUSR;
  if (nsets <= 0) return;
  write_formatted(u, FMT_G_TITLE);
  write_formatted(u, FMT_G_SETS, nsets);
  for (int s = 1; s <= nsets; ++s) {
    write_formatted(u, FMT_G_SET, s, P.PUNCRV(s));
    for (int j = 1; j <= P.PUNCRV(s); ++j) {
      write_formatted(u, FMT_G_CURVE);
      OUTINT(u, 8, j);
      write_formatted(u, FMT_G_DISTANCE);
      OUTBLK(u, 3);
      OUTREAL(u, 10, 5, UNITFT(P.PUXCRV(s, j)));
      write_formatted(u, FMT_G_LABEL, UNITLB.ULENB());
      OUTEOL(u);
      write_formatted(u, FMT_G_HEAD, UNITLB.UFRC(), UNITLB.ULEN());
      for (int k = 1; k <= P.PUNPT(s, j); ++k) {
        OUTBLK(u, 10);
        OUTINT(u, 5, k);
        OUTBLK(u, 11);
        OUTREAL(u, 12, 5, P.PUP(s, j, k));
        OUTBLK(u, 9);
        OUTREAL(u, 12, 5, P.PUY(s, j, k));
        OUTEOL(u);
      }
    }
  }
}

// ---- Tables H and I ----

// True when the model has soil layers and some pile has no curve of the
// family in `refs`.
bool needs_generated(const Table<int32_t, MXPROW>& refs) {
  if (LAYIN.NLAYIN <= 0) return false;
  for (int p = 1; p <= RUNCTL.NPILE; ++p) {
    if (refs(p) == 0) return true;
  }
  return false;
}

// Points the piles without a curve at their generated curve (a pile without
// a generated curve keeps none), and copies the list of generated curves.
void assign_generated(Table<int32_t, MXPROW>& refs, const Table<int32_t, MXPROW>& gen,
                      const Table<int32_t, MXPROW>& list_in, Table<int32_t, MXPROW>& list,
                      int32_t count) {
  for (int k = 1; k <= count; ++k) list(k) = list_in(k);
  for (int p = 1; p <= RUNCTL.NPILE; ++p) {
    if (refs(p) == 0) refs(p) = -gen(p);
  }
}

using Generator = void (*)(int32_t, int32_t, int32_t, int32_t, int32_t&, int32_t&,
                           GeneratedBranch, GeneratedBranch);

// Generated curve k of pile p (property set s) from the two passes of a
// generator: the first branch negated and reversed, the origin, the second.
// For a torque curve (`torque`), what is buffered for the runtime file is
// written out before each pass.
void generate_curve(const Family& f, Generator gen, bool torque, int32_t k, int32_t p, int32_t s,
                    int32_t& status) {
  const bool flush = torque;
  double y[NGENBR];
  double x[NGENBR];
  int32_t n = 0;
  if (flush) flush_unit(unit::RUNTIME);
  gen(s, 1, k, p, status, n, GeneratedBranch(y), GeneratedBranch(x));
  if (status != 0) return;
  if (n > 0) {
    f.npt(k) = 2 * n + 1;
    for (int i = 1; i <= n; ++i) {
      f.ordinate(k, i) = -y[n - i];
      f.abscissa(k, i) = -x[n - i];
    }
  }
  n = 0;
  if (flush) flush_unit(unit::RUNTIME);
  gen(s, 2, k, p, status, n, GeneratedBranch(y), GeneratedBranch(x));
  if (status != 0) return;
  if (n > 0) {
    f.npt(k) = 2 * n + 1;
    for (int i = 1; i <= n; ++i) {
      f.ordinate(k, n + 1 + i) = y[i - 1];
      f.abscissa(k, n + 1 + i) = x[i - 1];
    }
    f.ordinate(k, n + 1) = 0.0;
    f.abscissa(k, n + 1) = 0.0;
  }
  // Values of the soil or the pile that the numbers cannot carry (a unit
  // weight of -1E308, say) give no curve: the run is refused here rather
  // than printing and using a curve of NaN.
  for (int i = 1; i <= f.npt(k); ++i) {
    if (std::isfinite(f.ordinate(k, i)) && std::isfinite(f.abscissa(k, i))) continue;
    status = status::BAD_VALUE;
    add_error_detail(std::string(torque ? "GENERATED TORQUE-ROTATION CURVE " : "GENERATED AXIAL LOAD-SETTLEMENT CURVE ") +
                     std::to_string(k) + " OF PILE " + std::to_string(p) + " (PILE PROPERTY SET " +
                     std::to_string(s) + "), POINT " + std::to_string(i) + ":");
    add_error_detail("  NO FINITE NUMBER; THE SOIL LAYER OR PILE VALUES IT IS GENERATED FROM ARE OUT OF RANGE");
    return;
  }
}

void table_h(int32_t& status) {
  const USRAXL_T& U = USRAXL;
  AXCRV_T& A = AXCRV;
  write_formatted(unit::ECHO, FMT_H_TITLE);

  if (RUNCTL.IUSRAX == 1 && U.NUSRAX > 0) {
    write_formatted(unit::ECHO, FMT_H_USER);
    take_user_curves(U.NUSRAX, {U.UANPT, U.UADISP, U.UALOAD}, {A.UAXNP, A.UAXDS, A.UAXLD},
                     &echo_axial_heading);
  }

  PILTAB_T& T = PILTAB;
  if (!needs_generated(T.ILSCRV)) return;
  const int32_t count = INPCNT.NLSGIN;
  assign_generated(T.ILSCRV, T.ILSGEN, PILROW.LSGIN, PILROW.LSGLST, count);

  if (open_unit(unit::TZGEN, FILNAM.NAME[namesdat::TZGEN]) != 0) {
    add_error_detail("FILE: " + FILNAM.NAME[namesdat::TZGEN] + " (RECORD 28 OF Names.dat)");
    add_error_detail("THE GENERATED T-Z CURVE FILE CANNOT BE OPENED");
    status = status::FILE_OPEN;
    return;
  }
  const Family f{A.NAXPT, A.AXDISP, A.AXLOAD};
  for (int k = 1; k <= count; ++k) {
    const int32_t p = PILROW.LSGLST(k);
    const int32_t s = T.IPROP(p);
    A.AXGHQ(s, 10) = 0.0;
    A.AXGHW(s, 10) = 0.0;
    A.AXGTQ(s, 10) = 0.0;
    A.AXGTW(s, 10) = 0.0;
    write_list(unit::TZGEN, ListRecord());
    write_list(unit::TZGEN, ListRecord() << int32_t(k) << p << s);
    generate_curve(f, &TZGEN, false, k, p, s, status);
    if (status != 0) {
      close_unit(unit::TZGEN);
      return;
    }
  }
  close_unit(unit::TZGEN);

  write_formatted(unit::ECHO, FMT_H_GENERATED);
  write_formatted(unit::PLOT, FMT_H_PLOT);
  write_formatted(unit::PLOT, FMT_PLOT_COUNT, count);
  print_generated(f, count, &echo_axial_heading);
}

void table_i(int32_t& status) {
  const USRTOR_T& U = USRTOR;
  TRCRV_T& R = TRCRV;
  write_formatted(unit::ECHO, FMT_I_TITLE);

  if (RUNCTL.IUSRTR == 1 && U.NUSRTR > 0) {
    write_formatted(unit::ECHO, FMT_I_USER);
    take_user_curves(U.NUSRTR, {U.UTNPT, U.UTROT, U.UTTORQ}, {R.UTRNP, R.UTRRT, R.UTRTQ},
                     &echo_torque_heading);
  }

  PILTAB_T& T = PILTAB;
  if (!needs_generated(T.ITRCRV)) return;
  const int32_t count = INPCNT.NTRGIN;
  assign_generated(T.ITRCRV, T.ITRGEN, PILROW.TRGIN, PILROW.TRGLST, count);

  const Family f{R.NTRPT, R.TRROT, R.TRTORQ};
  for (int k = 1; k <= count; ++k) {
    const int32_t p = PILROW.TRGLST(k);
    generate_curve(f, &TQGEN, true, k, p, T.IPROP(p), status);
    if (status != 0) return;
  }

  write_formatted(unit::ECHO, FMT_I_GENERATED);
  write_formatted(unit::PLOT, FMT_I_PLOT);
  write_formatted(unit::PLOT, FMT_PLOT_COUNT, count);
  print_generated(f, count, &echo_torque_heading);
}

}  // namespace

void echo_curve_tables(int32_t& status) {
  if (RUNCTL.IUSRPY == 1) table_g();
  table_h(status);
  if (status != 0) return;
  if (RUNCTL.IANTYP == 3) table_i(status);
}

}  // namespace korva
