// The soil step of the input echo: the soil profile built from the soil
// layer input, the ground line of the pile-cap passive-resistance element,
// "* TABLE F *   SOIL DATA" with the defaults that the analysis will estimate
// where a property was entered as zero, and the list of requested p-y curves.
//
// Unit labels of Table F, by meaning (the older label names in brackets):
// printed length ULENB (LBFT3) and ULENB2 (LBFT), internal length ULEN2
// (LBIN), printed force UFOUT3 (LBKIP), USLASH (LBSLSH), UPOW (LBPOW), and
// the powers USQR (LBTWO) and the first character of UCUB (LBTHRE).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/capdata.h"
#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "common/soiltype.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"
#include "loadtransfer/loadtransfer.h"
#include "soil/soil.h"

namespace korva {

namespace {

constexpr double PI_D = 3.141592653589793;

// ---------------------------------------------------------------------------
// The profile
// ---------------------------------------------------------------------------

// The property columns that a soil type keeps (the unit weight, side
// friction and tip resistance are always kept); e50 of vuggy limestone is a
// constant.
struct Kept {
  bool coh, phi, k, er, e50, j;
};

Kept kept_columns(int32_t code) {
  using namespace soiltype;
  switch (code) {
    case SOFT_CLAY:
    case STIFF_CLAY_NO_FREE_WATER: return {true, false, false, false, true, false};
    case STIFF_CLAY_FREE_WATER:
    case STIFF_CLAY_INITIAL_K: return {true, false, true, false, true, false};
    case SAND:
    case API_SAND: return {false, true, true, false, false, false};
    case USER_CURVES:
    case LIQUEFIED_SAND: return {false, false, false, false, false, false};
    case VUGGY_LIMESTONE: return {true, false, false, false, false, false};
    case SILT: return {true, true, true, false, true, false};
    case WEAK_ROCK: return {true, false, false, true, true, true};
    case SOFT_CLAY_J: return {true, false, false, false, true, true};
    case SOFT_CLAY_INITIAL_K: return {true, false, true, false, true, true};
    default: return {true, true, true, true, true, true};  // 12 and codes without a criterion
  }
}

void build_profile() {
  renew(SOILPRF);
  SOILPRF_T& S = SOILPRF;
  LAYIN_T& L = LAYIN;
  S.NLAYER = L.NLAYIN < MXLAYR ? L.NLAYIN : MXLAYR;
  for (int i = 1; i <= S.NLAYER; ++i) {
    S.LAYCOD(i) = L.LYTYPE(i);
    S.LAYTOP(i) = L.LYXTOP(i);
    S.LAYBOT(i) = L.LYXBOT(i);
  }
  S.NPTPRF = 2 * S.NLAYER;
  S.NPTGAM = 2 * S.NLAYER;

  // The ground line of the passive-resistance element (row NPILE+1).
  PILTAB.GROUND(RUNCTL.NPILE + 1) = S.LAYTOP(1) - CAPELM.XHDEL;

  for (int i = 1; i <= S.NLAYER; ++i) {
    const Kept kept = kept_columns(S.LAYCOD(i));
    for (int j = 1; j <= 2; ++j) {  // both points, whatever the input gave
      const int r = 2 * (i - 1) + j;
      S.PRFDEP(r) = j == 1 ? S.LAYTOP(i) : S.LAYBOT(i);
      S.GAMDEP(r) = S.PRFDEP(r);
      S.PRFGAM(r) = L.LYVAL(i, j, soilcol::GAMMA);
      S.PRFCOH(r) = kept.coh ? L.LYVAL(i, j, soilcol::COHESION) : 0.0;
      S.PRFPHI(r) = kept.phi ? L.LYVAL(i, j, soilcol::PHI) * PI_D / 180.0 : 0.0;
      S.PRFK(r) = kept.k ? L.LYVAL(i, j, soilcol::K) : 0.0;
      S.PRFER(r) = kept.er ? L.LYVAL(i, j, soilcol::ER) : 0.0;
      S.PRFE50(r) = kept.e50 ? L.LYVAL(i, j, soilcol::E50) : 0.0;
      if (S.LAYCOD(i) == soiltype::VUGGY_LIMESTONE) S.PRFE50(r) = 0.0005f;
      S.PRFJ(r) = kept.j ? L.LYVAL(i, j, soilcol::J) : 0.0;
      S.PRFSKN(r) = L.LYVAL(i, j, soilcol::SKIN);
      S.PRFTIP(r) = L.LYVAL(i, j, soilcol::TIP);
    }
  }
  if (S.NPTPRF > 0) {
    S.PRFBOT = S.PRFDEP(S.NPTPRF);
    S.GAMBOT = S.GAMDEP(S.NPTGAM);
  }
}

// ---------------------------------------------------------------------------
// Table F
// ---------------------------------------------------------------------------

const Format FMT_TITLE("(/,/,/,5X,'* TABLE F *   SOIL DATA')");
const Format FMT_NO_LAYERS("(/,5X,'  NO SOIL LAYERS DEFINED')");
const Format FMT_INFORMATION("(/,/,5X,'SOILS INFORMATION')");
const Format FMT_GROUND("(/,8X,' GROUND SURFACE          =',$)");
const Format FMT_GROUND_UNIT("(1X,A3)");
const Format FMT_LAYER_COUNT_1("(/,9X,I1,' LAYER(S) OF SOIL')");
const Format FMT_LAYER_COUNT_2("(/,9X,I2,' LAYER(S) OF SOIL')");
const Format FMT_LAYER("(/,9X,'LAYER',I3)");
const Format FMT_CRITERION("(9X,A)");
const Format FMT_COLUMNS("(54X,' TOP OF LAYER    BOTTOM OF LAYER ')");
const Format FMT_ROW_LEAD("(8X,A,A,$)");
const Format FMT_NOTES_HEAD(
    "(/,5X,'  Notes :  Program estimated values for listed parameters',/,"
    "5X,'           if zero input values were entered:')");
const Format FMT_NOTE("(5X,A)");

// Unit fields of the rows (12 characters).
const Format FMT_UNIT_LENGTH("(7X,'(',A2,') ')");
const Format FMT_UNIT_STRESS("('(',A3,A1,A2,A2,A1,') ')");

// Print data of the generated p-y curves.
const Format FMT_PY_TITLE("(/,/,5X,'* DATA TO PRINT GENERATED P-Y CURVES *')");
const Format FMT_PY_COUNT("(/,5X,' NUMBER OF CURVES TO PRINT : ',I5)");
const Format FMT_PY_HEAD("(/,5X,'  CURVE NUMBER  ','   PILE GROUP   ','      DEPTH (',A2,')   ')");

constexpr std::string_view NO_UNIT = "            ";
constexpr std::string_view DEGREES = "  (DEGREES) ";
constexpr std::string_view PERCENT = "        (%) ";

// The markers of estimated values, in the order of the notes.
enum Marker { E50_MARK, K_STATIC, K_CYCLIC, SIDE_DRIVEN, SIDE_DRILLED, TIP_DRIVEN, TIP_DRILLED };
constexpr std::string_view MARK_TEXT[7] = {" (E)", " (K)", " (C)", " (P)", " (S)", " (R)", " (T)"};
constexpr std::string_view NOTE_TEXT[7] = {
    "           (E) STRAIN AT 50% STRESS",
    "           (K) P-Y SUBGRADE MODULUS for Static Loading",
    "           (C) P-Y SUBGRADE MODULUS for Cyclic Loading",
    "           (P) ULTIMATE UNIT SIDE FRICTION for Driven Piles",
    "           (S) ULTIMATE UNIT SIDE FRICTION for Drilled Shafts",
    "           (R) ULTIMATE UNIT TIP RESISTANCE for Driven Piles",
    "           (T) ULTIMATE UNIT TIP RESISTANCE for Drilled Shafts"};

std::string_view criterion_text(int32_t code) {
  using namespace soiltype;
  switch (code) {
    case SOFT_CLAY: return "THE SOIL IS A SOFT CLAY";
    case STIFF_CLAY_FREE_WATER: return "THE SOIL IS A STIFF CLAY WITH FREE WATER";
    case STIFF_CLAY_NO_FREE_WATER: return "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER";
    case SAND: return "THE SOIL IS A SAND";
    case USER_CURVES: return "THE SOIL-RESISTANCE CURVES SPECIFIED BY THE USER";
    case VUGGY_LIMESTONE: return "THE LAYER IS A VUGGY LIMESTONE";
    case SILT: return "THE SOIL IS A SILT";
    case API_SAND: return "THE SOIL IS A SAND USING API CRITERIA";
    case WEAK_ROCK: return "THE LAYER IS A WEAK ROCK";
    case STIFF_CLAY_INITIAL_K:
      return "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER, USING INITIAL K VALUE";
    case LIQUEFIED_SAND: return "THE SOIL IS A LIQUEFIED SAND";
    case ELASTIC_SUBGRADE: return "THE SOIL IS AN ELASTIC SUBGRADE";
    case SOFT_CLAY_J: return "THE SOIL IS A SOFT CLAY WITH USER DEFINED J";
    case SOFT_CLAY_INITIAL_K: return "THE SOIL IS A MOD. SOFT CLAY WITH INITIAL K VALUE";
    default: return {};
  }
}


// One printed value of a row: the value and, after an estimated value, the
// marker that names its estimate.
struct Cell {
  double value = 0.0;
  int marker = -1;  // -1: the input value
};

// What the table knows of the piles: the pile types present, and whether
// some axial curve is to be generated from the soil.
struct PileKinds {
  bool driven = false;
  bool drilled = false;
  bool generated = false;
};

// The printing state of Table F: the unit, the markers printed so far.
struct Printer {
  int u = unit::ECHO;
  bool used[7] = {};

  void lead(std::string_view label, std::string_view unit_field) {
    write_formatted(u, FMT_ROW_LEAD, label, unit_field);
  }
  // A value of 14 columns: an estimate (a marker follows it) is computed,
  // the others echo the input.
  void value(double x, bool estimate) {
    const InputEchoScope scope(estimate ? 0 : u);
    OUTREAL(u, 14, 5, x);
  }
  void mark(int marker) {
    if (marker < 0) return;
    used[marker] = true;
    OUTTXT(u, MARK_TEXT[marker]);
  }
  // 8b + label + unit field + top + separator + bottom (+ marker).
  void row(std::string_view label, std::string_view unit_field, Cell top, Cell bottom) {
    lead(label, unit_field);
    value(top.value, top.marker >= 0);
    if (top.marker < 0) {
      OUTBLK(u, 4);
    } else {
      mark(top.marker);
    }
    value(bottom.value, bottom.marker >= 0);
    mark(bottom.marker);
    OUTEOL(u);
  }
  void row(std::string_view label, std::string_view unit_field, double top, double bottom) {
    row(label, unit_field, Cell{top}, Cell{bottom});
  }
  // A continuation line: the estimates of the flagged points only.
  void continuation(bool top_set, double top, bool bottom_set, double bottom, int marker) {
    OUTBLK(u, 51);
    if (top_set) {
      value(top, true);
      mark(marker);
    } else {
      OUTBLK(u, 18);
    }
    if (bottom_set) {
      value(bottom, true);
      mark(marker);
    }
    OUTEOL(u);
  }
};

std::string length_unit() { return format_text(FMT_UNIT_LENGTH, UNITLB.ULENB2()); }

// Force per length to the power 2 or 3: the printed length (long) or the
// internal length (short).
std::string stress_unit(bool long_length, int power) {
  const UNITLB_T& L = UNITLB;
  const std::string_view power_text = power == 2 ? L.USQR() : L.UCUB().substr(0, 1);
  return format_text(FMT_UNIT_STRESS, L.UFOUT3(), L.USLASH(), long_length ? L.ULENB2() : L.ULEN2(),
                     L.UPOW(), power_text);
}

double per_long_area(double v) { return UNITKI(UNITF2(v)); }

PileKinds pile_kinds() {
  PileKinds k;
  for (int p = 1; p <= RUNCTL.NPILE; ++p) {
    if (PILTAB.ILSCRV(p) == 0) k.generated = true;
    const int32_t s = PILTAB.IPROP(p);
    if (s < 1 || s > MXPSET) continue;
    if (SECTAB.IPTYPE(s) == 1) k.driven = true;
    if (SECTAB.IPTYPE(s) == 2) k.drilled = true;
  }
  return k;
}

// Whether the tip of some pile (an unbattered pile's tip X) lies in layer i;
// a tip within the boundary share of its node spacing of a layer's top or
// bottom stands on it, as the tip's curves take it.
bool tip_in_layer(int i) {
  const SOILPRF_T& S = SOILPRF;
  for (int p = 1; p <= RUNCTL.NPILE; ++p) {
    const int32_t s = PILTAB.IPROP(p);
    if (s < 1 || s > MXPSET) continue;
    const double tip = tip_coordinate(PILTAB.XHEAD(p), SECTAB.LEN(s), SECTAB.INC(s));
    if (S.LAYTOP(i) <= tip && tip <= S.LAYBOT(i)) return true;
  }
  return false;
}

// The e50 row, with the estimates where e50 was entered as zero.
void e50_row(Printer& out, int code, int top, int bottom) {
  const SOILPRF_T& S = SOILPRF;
  int32_t ft = 0, fb = 0;
  double et = 0.0, eb = 0.0;
  E50DEF(S.PRFCOH(top), S.PRFE50(top), et, run_units(), code, ft);
  E50DEF(S.PRFCOH(bottom), S.PRFE50(bottom), eb, run_units(), code, fb);
  out.row(" STRAIN AT 50% STRESS          ", NO_UNIT, Cell{et, ft ? E50_MARK : -1},
          Cell{eb, fb ? E50_MARK : -1});
}

// The subgrade-modulus row, with the static estimates and, but for sand, a
// line of the cyclic estimates.
void k_row(Printer& out, int code, int top, int bottom) {
  const SOILPRF_T& S = SOILPRF;
  double ks[2], kc[2];
  int32_t fs[2], fc[2];
  const int rows[2] = {top, bottom};
  for (int j = 0; j < 2; ++j) {
    const int r = rows[j];
    KDEFLT(S.PRFCOH(r), S.PRFPHI(r), S.PRFGAM(r), S.PRFK(r), ks[j], kc[j], run_units(), code,
           fs[j], fc[j]);
  }
  out.row(" P-Y SUBGRADE MODULUS          ", stress_unit(false, 3),
          Cell{UNITKI(ks[0]), fs[0] ? K_STATIC : -1}, Cell{UNITKI(ks[1]), fs[1] ? K_STATIC : -1});
  if ((fs[0] || fs[1]) && code != soiltype::SAND && code != soiltype::API_SAND) {
    out.continuation(fs[0] != 0, UNITKI(kc[0]), fs[1] != 0, UNITKI(kc[1]), K_CYCLIC);
  }
}

// The unit values of UNITRES at the top and the bottom of a layer.
struct UnitValues {
  int32_t side[2] = {}, tip[2] = {};
  double tdriven[2] = {}, tdrilled[2] = {}, qdriven[2] = {}, qdrilled[2] = {};
};

// The side friction or tip row: input values, or at flagged points the
// estimate for driven piles (when there are any) or drilled shafts, and a
// line of the drilled-shaft estimates when the model has both pile types.
void resistance_row(Printer& out, std::string_view label, const PileKinds& kinds,
                    const double input[2], const int32_t flag[2], const double driven[2],
                    const double drilled[2], int driven_mark, int drilled_mark) {
  Cell cell[2];
  for (int j = 0; j < 2; ++j) {
    cell[j].value = per_long_area(input[j]);
    if (!flag[j]) continue;
    cell[j].value = per_long_area(kinds.driven ? driven[j] : drilled[j]);
    cell[j].marker = kinds.driven ? driven_mark : drilled_mark;
  }
  out.row(label, stress_unit(true, 2), cell[0], cell[1]);
  if ((flag[0] || flag[1]) && kinds.driven && kinds.drilled) {
    out.continuation(flag[0] != 0, per_long_area(drilled[0]), flag[1] != 0,
                     per_long_area(drilled[1]), drilled_mark);
  }
}

void print_layer(Printer& out, int i, const PileKinds& kinds, int32_t& status) {
  using namespace soiltype;
  const SOILPRF_T& S = SOILPRF;
  const int u = out.u;
  const int32_t code = S.LAYCOD(i);
  const int top = 2 * i - 1;
  const int bottom = 2 * i;
  const bool has_tip = tip_in_layer(i);
  const bool stress_transfer = S.PRFCOH(top) > 0.0 || S.PRFCOH(bottom) > 0.0;
  // The soils with an undrained cohesion and an e50.
  const bool cohesive = one_of(code, {SOFT_CLAY, STIFF_CLAY_FREE_WATER, STIFF_CLAY_NO_FREE_WATER,
                                      SILT, STIFF_CLAY_INITIAL_K, SOFT_CLAY_J,
                                      SOFT_CLAY_INITIAL_K});

  write_formatted(u, FMT_LAYER, i);
  if (code == ELASTIC_SUBGRADE && stress_transfer) {
    write_formatted(u, FMT_CRITERION,
                    "THE SOIL IS AN ELASTIC SUBGRADE WITH MAXIMUM STRESS TRANSFER");
  } else if (!criterion_text(code).empty()) {
    write_formatted(u, FMT_CRITERION, criterion_text(code));
  }
  write_formatted(u, FMT_COLUMNS);

  out.row(" X COORDINATE                  ", length_unit(), UNITFT(S.LAYTOP(i)),
          UNITFT(S.LAYBOT(i)));
  out.row(" EFFECTIVE UNIT WEIGHT         ", stress_unit(true, 3), UNITKI(UNITF3(S.PRFGAM(top))),
          UNITKI(UNITF3(S.PRFGAM(bottom))));
  if (cohesive) {
    out.row(" UNDRAINED COHESION, C         ", stress_unit(true, 2), per_long_area(S.PRFCOH(top)),
            per_long_area(S.PRFCOH(bottom)));
  }
  if (code == VUGGY_LIMESTONE || code == WEAK_ROCK) {
    out.row(" UNIAXIAL COMPRESSIVE STRENGTH ", stress_unit(false, 2), UNITKI(S.PRFCOH(top)),
            UNITKI(S.PRFCOH(bottom)));
  }
  if (one_of(code, {SAND, SILT, API_SAND})) {
    out.row(" FRICTION ANGLE                ", DEGREES, S.PRFPHI(top) * 180.0 / PI_D,
            S.PRFPHI(bottom) * 180.0 / PI_D);
  }
  if (one_of(code, {STIFF_CLAY_FREE_WATER, SAND, SILT, API_SAND, STIFF_CLAY_INITIAL_K,
                    SOFT_CLAY_INITIAL_K})) {
    k_row(out, code, top, bottom);
  }
  if (cohesive) e50_row(out, code, top, bottom);
  if (code == WEAK_ROCK) {
    out.row(" YOUNG MODULUS,ER              ", stress_unit(false, 2), UNITKI(S.PRFER(top)),
            UNITKI(S.PRFER(bottom)));
    out.row(" KRM                           ", NO_UNIT, S.PRFE50(top), S.PRFE50(bottom));
    out.row(" RQD                           ", PERCENT, S.PRFJ(top), S.PRFJ(bottom));
  }
  if (code == ELASTIC_SUBGRADE) {
    if (stress_transfer) {
      out.row(" MAXIMUM STRESS TRANSFER       ", stress_unit(true, 2), per_long_area(S.PRFCOH(top)),
              per_long_area(S.PRFCOH(bottom)));
    }
    out.row(" ELASTIC SUBGRADE MODULUS      ", stress_unit(false, 3), UNITKI(S.PRFK(top)),
            UNITKI(S.PRFK(bottom)));
  }
  if (code == SOFT_CLAY_J || code == SOFT_CLAY_INITIAL_K) {
    out.row(" J FACTOR                      ", NO_UNIT, S.PRFJ(top), S.PRFJ(bottom));
  }

  // Side friction and tip resistance, with the estimates of the curve rules
  // where a pile's axial curve will be generated from the soil.
  UnitValues v;
  if (kinds.generated) {
    const double at[2] = {S.LAYTOP(i), S.LAYBOT(i)};
    for (int j = 0; j < 2; ++j) {
      SoilWarnings warn;
      UNITRES(code, at[j], v.side[j], v.tdriven[j], v.tdrilled[j], v.tip[j], v.qdriven[j],
              v.qdrilled[j], status, warn);
      write_soil_warnings(warn);
      if (status != 0) return;
    }
  }
  const double skin[2] = {S.PRFSKN(top), S.PRFSKN(bottom)};
  resistance_row(out, " ULTIMATE UNIT SIDE FRICTION   ", kinds, skin, v.side, v.tdriven,
                 v.tdrilled, SIDE_DRIVEN, SIDE_DRILLED);
  const double tip[2] = {S.PRFTIP(top), S.PRFTIP(bottom)};
  const int32_t none[2] = {0, 0};
  resistance_row(out, " ULTIMATE UNIT TIP RESISTANCE  ", kinds, tip, has_tip ? v.tip : none,
                 v.qdriven, v.qdrilled, TIP_DRIVEN, TIP_DRILLED);
}

void print_soil_table(int32_t& status) {
  const SOILPRF_T& S = SOILPRF;
  Printer out;
  const int u = out.u;
  write_formatted(u, FMT_TITLE);
  if (S.NLAYER == 0) {
    write_formatted(u, FMT_NO_LAYERS);
    return;
  }
  write_formatted(u, FMT_INFORMATION);
  write_formatted(u, FMT_GROUND);
  OUTREAL(u, 13, 5, UNITFT(S.LAYTOP(1)));
  write_formatted(u, FMT_GROUND_UNIT, UNITLB.ULENB());
  write_formatted(u, S.NLAYER < 10 ? FMT_LAYER_COUNT_1 : FMT_LAYER_COUNT_2, S.NLAYER);

  const PileKinds kinds = pile_kinds();
  for (int i = 1; i <= S.NLAYER; ++i) {
    print_layer(out, i, kinds, status);
    if (status != 0) return;
  }

  bool any = false;
  for (bool used : out.used) any = any || used;
  if (!any) return;
  write_formatted(u, FMT_NOTES_HEAD);
  for (int m = 0; m < 7; ++m) {
    if (out.used[m]) write_formatted(u, FMT_NOTE, NOTE_TEXT[m]);
  }
}

void print_py_requests() {
  const int u = unit::ECHO;
  PYREQ_T& R = PYREQ;
  write_formatted(u, FMT_PY_TITLE);
  if (R.NPYREQ <= 0) return;
  write_formatted(u, FMT_PY_COUNT, R.NPYREQ);
  write_formatted(u, FMT_PY_HEAD, UNITLB.ULENB2());
  for (int k = 1; k <= R.NPYREQ && k <= MXPYRQ; ++k) {
    OUTBLK(u, 5);
    OUTINT(u, 8, k);
    OUTBLK(u, 8);
    OUTINT(u, 8, R.PRPILE(k));
    OUTBLK(u, 10);
    OUTREAL(u, 14, 5, UNITFT(R.PRDEPT(k)));
    OUTEOL(u);
  }
}

}  // namespace

void build_soil_profile(int32_t& status) {
  if (status != 0) return;
  build_profile();
  print_soil_table(status);
  if (status != 0) return;
  if (RUNCTL.IPYPRT == 1) print_py_requests();
}

}  // namespace korva
