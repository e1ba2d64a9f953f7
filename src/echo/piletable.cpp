// The pile table: the rows of the pile arrangement copied into PILTAB, the
// row after the last pile for the pile-cap passive-resistance element, the
// pile angles turned into radians, and "* TABLE D *", the arrangement of the
// pile groups on the output echo file.
//
// Unit labels of Table D, by meaning (the older label names in brackets):
// printed length ULENB2 (LBFT), internal length ULEN2 (LBIN), printed force
// UFOUT3 (LBKIP), degrees UDEG (LBDEG), the dash UDASH (LBDASH) and the
// slash USLASH (LBSLSH).
#include <cmath>
#include <cstdint>
#include <string_view>

#include "common/capdata.h"
#include "common/constants.h"
#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/numeric.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"

namespace korva {

namespace {

constexpr double PI_D = 3.141592653589793;
constexpr double HALF_PI = 1.5707963267948966;

const Format FMT_TITLE("(/,/,/,5X,'* TABLE D *   ARRANGEMENT OF PILE GROUPS')");

const Format FMT_INT_HEAD_3D(
    "(/,3X,'  GROUP  CONN.Z-Z   CONN.Y-Y   PILE PROP ',"
    "' P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET ')");
const Format FMT_INT_HEAD_3D_FAXL(
    "(/,3X,'  GROUP  CONN.Z-Z   CONN.Y-Y   PILE PROP ',"
    "' P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET ',' FACT.AX.LD')");
const Format FMT_INT_ROW_3D(
    "(3X,I5,3X,4X,A3,4X,4X,A3,4X,1X,I5,5X,1X,I5,6X,I5,1X,A1,4X,I5,1X,A1,3X,1X,I5,$)");
const Format FMT_FAXL_3D("(5X,1X,F10.4)");
const Format FMT_REAL_HEAD_3D(
    "(/,5X,'GROUP',1X,2X,'CorX,',A2,4X,'CorY,',A2,4X,'CorZ,',A2,1X,' ALPHA,',A3,1X,"
    "'  BETA,',A3,1X,' THETA,',A3,2X,'GROUND,',A2,1X,'SPz,',A3,A1,A2,1X,'SPy,',A3,A1,A2)");

const Format FMT_INT_HEAD_2D(
    "(/,7X,'GROUP   CONNECT   NO OF PILE   PILE PROP ',"
    "'   P-Y CURVE    L-S CURVE    R-F-L SET')");
const Format FMT_INT_HEAD_2D_FAXL(
    "(/,7X,'GROUP   CONNECT   NO OF PILE   PILE PROP ',"
    "'   P-Y CURVE    L-S CURVE    R-F-L SET   ','FACT. AXIAL LOAD')");
const Format FMT_INT_ROW_2D("(5X,I5,7X,A3,5X,I5,8X,I5,7X,I5,7X,I5,1X,A1,7X,I5,$)");
const Format FMT_FAXL_2D("(6X,F10.4)");
const Format FMT_REAL_HEAD_2D(
    "(/,7X,'GROUP',5X,'VERT,',A2,7X,'HOR,',A2,4X,'SLOPE,',A2,A1,A2,3X,'GROUND,',A2,2X,"
    "'SPRING,',A3,A1,A2,2X,'SPACING,',A2)");

// The text of a head connection code: pinned, fixed, rotational spring.
// Any other code prints blank (the input holds only these three).
std::string_view connection_text(int32_t code) {
  switch (code) {
    case 1: return "PIN";
    case 2: return "FIX";
    case 3: return "RES";
    default: return "   ";
  }
}

// A curve column: the user curve when one is given (marker U), else the
// pile's generated curve (marker G).
struct CurveRef {
  int32_t number;
  std::string_view marker;
};
CurveRef curve_ref(int32_t user, int32_t generated) {
  return user != 0 ? CurveRef{user, "U"} : CurveRef{generated, "G"};
}

void copy_row_3d(int i) {
  PILTAB_T& T = PILTAB;
  const PILROW_T& R = PILROW;
  T.IHCON(i) = R.PIL3I(i, pil3i::HEAD_CONNECTION_Z);
  T.IHCONY(i) = R.PIL3I(i, pil3i::HEAD_CONNECTION_Y);
  T.IPROP(i) = R.PIL3I(i, pil3i::PROPERTY);
  T.IPYSET(i) = R.PIL3I(i, pil3i::PY_SET);
  T.ILSCRV(i) = R.PIL3I(i, pil3i::AXIAL_CURVE);
  T.ITRCRV(i) = R.PIL3I(i, pil3i::TORQUE_CURVE);
  T.IRFSET(i) = R.PIL3I(i, pil3i::DEPTH_FACTOR_SET);
  T.ILSGEN(i) = R.PIL3I(i, pil3i::GENERATED_AXIAL_CURVE);
  T.ITRGEN(i) = R.PIL3I(i, pil3i::GENERATED_TORQUE_CURVE);
  T.HSPRZ(i) = R.PIL3R(i, pil3r::SPRING_Z);
  T.HSPRY(i) = R.PIL3R(i, pil3r::SPRING_Y);
  T.PFAC(i) = R.PIL3R(i, pil3r::P_MULTIPLIER_Y);
  T.PFACY(i) = R.PIL3R(i, pil3r::P_MULTIPLIER_Y);
  T.YFAC(i) = R.PIL3R(i, pil3r::Y_MULTIPLIER_Y);
  T.YFACY(i) = R.PIL3R(i, pil3r::Y_MULTIPLIER_Y);
  T.PFACZ(i) = R.PIL3R(i, pil3r::P_MULTIPLIER_Z);
  T.YFACZ(i) = R.PIL3R(i, pil3r::Y_MULTIPLIER_Z);
  T.FAXL(i) = R.PIL3R(i, pil3r::AXIAL_FACTOR);
  T.XHEAD(i) = R.PIL3R(i, pil3r::HEAD_X);
  T.XOFF(i) = R.PIL3R(i, pil3r::HEAD_X);
  T.YHEAD(i) = R.PIL3R(i, pil3r::HEAD_Y);
  T.ZHEAD(i) = R.PIL3R(i, pil3r::HEAD_Z);
  T.ALPHA(i) = R.PIL3R(i, pil3r::ALPHA);  // degrees until the angles are converted
  T.BETA(i) = R.PIL3R(i, pil3r::BETA);
  T.THETA(i) = R.PIL3R(i, pil3r::THETA);
  T.GROUND(i) = R.PIL3R(i, pil3r::GROUND);
  T.PNUM(i) = 1.0;
}

// A row of a 2D arrangement stands for PNUM piles; the columns that only a
// 3D analysis uses keep what the reader gave them.
void copy_row_2d(int i) {
  PILTAB_T& T = PILTAB;
  const PILROW_T& R = PILROW;
  T.IHCON(i) = R.PIL2I(i, pil2i::HEAD_CONNECTION);
  T.PNUM(i) = double(R.PIL2I(i, pil2i::PILES_IN_ROW));
  T.IPROP(i) = R.PIL2I(i, pil2i::PROPERTY);
  T.IPYSET(i) = R.PIL2I(i, pil2i::PY_SET);
  T.ILSCRV(i) = R.PIL2I(i, pil2i::AXIAL_CURVE);
  T.IRFSET(i) = R.PIL2I(i, pil2i::DEPTH_FACTOR_SET);
  T.ILSGEN(i) = R.PIL2I(i, pil2i::GENERATED_AXIAL_CURVE);
  T.HSPRZ(i) = R.PIL2R(i, pil2r::HEAD_SPRING);
  T.SPACNG(i) = R.PIL2R(i, pil2r::SPACING);
  T.PFAC(i) = R.PIL2R(i, pil2r::P_MULTIPLIER);
  T.YFAC(i) = R.PIL2R(i, pil2r::Y_MULTIPLIER);
  T.FAXL(i) = R.PIL2R(i, pil2r::AXIAL_FACTOR);
  T.XHEAD(i) = R.PIL2R(i, pil2r::HEAD_X);
  T.XOFF(i) = R.PIL2R(i, pil2r::HEAD_X);
  T.YHEAD(i) = R.PIL2R(i, pil2r::HEAD_Y);
  T.YOFF(i) = R.PIL2R(i, pil2r::HEAD_Y);
  T.ALPHA(i) = R.PIL2R(i, pil2r::SLOPE);  // the slope, degrees until converted
  T.GROUND(i) = R.PIL2R(i, pil2r::GROUND);
}

// Row e = NPILE+1: the passive-resistance element, vertical, its head the cap
// thickness above the highest pile head (X grows downwards). Its GROUND is
// set with the soil profile; its multipliers keep the reader's 1.0.
void element_row(int e, double xmin, bool two_d) {
  PILTAB_T& T = PILTAB;
  const double thickness = RUNCTL.CAPDIM[capdim::THICKNESS];
  T.IHCON(e) = 0;
  T.IHCONY(e) = 0;
  T.IPROP(e) = 0;
  T.IPYSET(e) = 0;
  T.ILSCRV(e) = 0;
  T.ITRCRV(e) = 0;
  T.IRFSET(e) = 0;
  T.ILSGEN(e) = 0;
  T.ITRGEN(e) = 0;
  T.HSPRZ(e) = 0.0;
  T.HSPRY(e) = 0.0;
  T.FAXL(e) = 0.0;
  T.SPACNG(e) = 0.0;
  T.GROUND(e) = 0.0;
  T.XHEAD(e) = xmin - thickness;
  T.XOFF(e) = T.XHEAD(e);
  T.YHEAD(e) = 0.0;
  T.ALPHA(e) = 0.0;
  if (!two_d) {
    T.ZHEAD(e) = 0.0;
    T.THETA(e) = 0.0;
    T.BETA(e) = HALF_PI;
    T.ANGPX(e) = 0.0;
  }
  T.PNUM(e) = 1.0;
  T.BATTER(e) = 0.0;

  CAPELM.XHDEL = T.XHEAD(e);
  CAPELM.ELLEN = thickness;
  CAPELM.ELWID = RUNCTL.CAPDIM[capdim::WIDTH];
}

// The pile angles in radians, and the batter: the slope itself in 2D, the
// complement of BETA in 3D. The element's row is already in radians.
void convert_angles(int npile, bool two_d) {
  PILTAB_T& T = PILTAB;
  for (int i = 1; i <= npile; ++i) {
    if (two_d) {
      T.ALPHA(i) = T.ALPHA(i) * PI_D / 180.0;
      T.BATTER(i) = T.ALPHA(i);
    } else {
      T.BETA(i) = T.BETA(i) * PI_D / 180.0;
      T.ALPHA(i) = T.ALPHA(i) * PI_D / 180.0;
      T.THETA(i) = T.THETA(i) * PI_D / 180.0;
      T.BATTER(i) = HALF_PI - T.BETA(i);
      T.ANGPX(i) = 0.0;
    }
  }
}

void print_3d(int u, int npile) {
  const PILTAB_T& T = PILTAB;
  const UNITLB_T& L = UNITLB;
  const bool faxl = RUNCTL.IFAXPR != 0;
  write_formatted(u, faxl ? FMT_INT_HEAD_3D_FAXL : FMT_INT_HEAD_3D);
  for (int i = 1; i <= npile; ++i) {
    const CurveRef ls = curve_ref(T.ILSCRV(i), T.ILSGEN(i));
    const CurveRef tr = curve_ref(T.ITRCRV(i), T.ITRGEN(i));
    write_formatted(u, FMT_INT_ROW_3D, i, connection_text(T.IHCON(i)),
                    connection_text(T.IHCONY(i)), T.IPROP(i), T.IPYSET(i), ls.number, ls.marker,
                    tr.number, tr.marker, T.IRFSET(i));
    if (faxl) {
      write_formatted(u, FMT_FAXL_3D, T.FAXL(i));
    } else {
      write_record(u);
    }
  }

  write_formatted(u, FMT_REAL_HEAD_3D, L.ULENB2(), L.ULENB2(), L.ULENB2(), L.UDEG(), L.UDEG(),
                  L.UDEG(), L.ULENB2(), L.UFOUT3(), L.UDASH(), L.ULEN2(), L.UFOUT3(), L.UDASH(),
                  L.ULEN2());
  for (int i = 1; i <= npile; ++i) {
    // The angles as entered, in degrees.
    const double values[9] = {UNITFT(T.XHEAD(i)),
                              UNITFT(T.YHEAD(i)),
                              UNITFT(T.ZHEAD(i)),
                              PILROW.PIL3R(i, pil3r::ALPHA),
                              PILROW.PIL3R(i, pil3r::BETA),
                              PILROW.PIL3R(i, pil3r::THETA),
                              UNITFT(T.GROUND(i)),
                              UNITKI(T.HSPRZ(i)),
                              UNITKI(T.HSPRY(i))};
    OUTBLK(u, 4);
    OUTINT(u, 4, i);
    OUTBLK(u, 1);
    for (double v : values) {
      OUTBLK(u, 1);
      OUTREAL(u, 10, 3, v);
    }
    OUTEOL(u);
  }
}

void print_2d(int u, int npile) {
  const PILTAB_T& T = PILTAB;
  const UNITLB_T& L = UNITLB;
  const bool faxl = RUNCTL.IFAXPR != 0;
  write_formatted(u, faxl ? FMT_INT_HEAD_2D_FAXL : FMT_INT_HEAD_2D);
  for (int i = 1; i <= npile; ++i) {
    const CurveRef ls = curve_ref(T.ILSCRV(i), T.ILSGEN(i));
    write_formatted(u, FMT_INT_ROW_2D, i, connection_text(T.IHCON(i)), integer_part(T.PNUM(i)),
                    T.IPROP(i), T.IPYSET(i), ls.number, ls.marker, T.IRFSET(i));
    if (faxl) {
      write_formatted(u, FMT_FAXL_2D, T.FAXL(i));
    } else {
      write_record(u);
    }
  }

  write_formatted(u, FMT_REAL_HEAD_2D, L.ULENB2(), L.ULENB2(), L.ULEN2(), L.USLASH(), L.ULEN2(),
                  L.ULENB2(), L.UFOUT3(), L.UDASH(), L.ULEN2(), L.ULENB2());
  for (int i = 1; i <= npile; ++i) {
    // The slope as the tangent of its angle, a ratio.
    const double values[6] = {UNITFT(T.XHEAD(i)),  UNITFT(T.YHEAD(i)), std::tan(T.ALPHA(i)),
                              UNITFT(T.GROUND(i)), UNITKI(T.HSPRZ(i)), UNITFT(T.SPACNG(i))};
    OUTBLK(u, 5);
    OUTINT(u, 5, i);
    OUTBLK(u, 3);
    for (double v : values) OUTREAL(u, 13, 5, v);
    OUTEOL(u);
  }
}

// Table D: the integer and the real columns of every pile, as the pile
// table holds them once built (the 3D angles as entered, in degrees).
void print_pile_table(int npile, bool two_d) {
  const int u = unit::ECHO;
  write_formatted(u, FMT_TITLE);
  if (two_d) {
    print_2d(u, npile);
  } else {
    print_3d(u, npile);
  }
}

}  // namespace

void build_pile_table(int32_t& /*status*/) {
  const bool two_d = RUNCTL.IANTYP == 2;
  RUNCTL.NPILE = two_d ? INPCNT.NPIL2D : INPCNT.NPIL3D;
  const int npile = RUNCTL.NPILE;
  MODCOM.PI = PI_D;

  double xmin = 0.0;
  for (int i = 1; i <= npile; ++i) {
    if (two_d) {
      copy_row_2d(i);
    } else {
      copy_row_3d(i);
    }
    if (i == 1 || PILTAB.XHEAD(i) < xmin) xmin = PILTAB.XHEAD(i);
  }
  element_row(npile + 1, xmin, two_d);
  convert_angles(npile, two_d);

  print_pile_table(npile, two_d);
}

}  // namespace korva
