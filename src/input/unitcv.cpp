// The unit labels of the reports and the along-pile column headings; the
// conversion of the input to internal units.
#include <cmath>
#include <cstring>
#include <numbers>
#include <span>
#include <string>
#include <string_view>

#include "common/capdata.h"
#include "common/format.h"
#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/soiltype.h"
#include "common/text.h"
#include "common/unitconv.h"
#include "input/input.h"
#include "input/loads.h"
#include "input/reader.h"

namespace korva {

namespace {

// Writes a cell of the label text.
void put_cell(int at, std::string_view value) { std::memcpy(UNITLB.text + at, value.data(), value.size()); }

// The cells of one units system, in their order: ULEN, UFRC, ULEN2, UFRC3,
// then (after the fixed signs) USTRS, then ULENB .. UFOUT3.
struct SystemLabels {
  const char *ulen, *ufrc, *ulen2, *ufrc3, *ustrs, *ulenb, *ulens, *ulenb2, *ulens2, *ufout, *ufout3;
};

constexpr SystemLabels SI_LABELS = {"  M", "  KN", " M", " KN", " KPA ", "  M", " MM", " M", "MM", "  KN", " KN"};
constexpr SystemLabels ENGLISH_LABELS = {" IN", " LBS", "IN", "LBS", " PSI ", " FT", " IN", "FT", "IN", " LBS", "LBS"};
// The generic system names length L and force F.
constexpr SystemLabels GENERIC_LABELS = {"  L", "   F", " L", "  F", "F/L^2", "  L", "  L", " L", " L", "   F", "  F"};

const Format FMT_LENGTH("(4X,A2)");
const Format FMT_FORCE_LENGTH("(2X,A3,A1,A2)");
const Format FMT_FORCE("(4X,A3)");
const Format FMT_PER_LENGTH2("(1X,A3,A1,A2,A2,A1)");

enum Unit { LENGTH, FORCE_LENGTH, FORCE, PER_LENGTH, PER_LENGTH2, FORCE_LENGTH2, BLANK, RADIANS };

struct Column {
  const char *name1, *name2;      // 3D heading lines
  const char *name1_2d, *name2_2d;  // 2D heading lines (nullptr: the column is blank in 2D)
  Unit unit;
};

// The 29 along-pile quantities.
constexpr Column COLUMNS[29] = {
    {"  DISPL.  ", "   x-DIR  ", "  DISPL.  ", "   x-DIR  ", LENGTH},
    {"  DISPL.  ", "   y-DIR  ", "  DISPL.  ", "   y-DIR  ", LENGTH},
    {"  DISPL.  ", "   z-DIR  ", nullptr, nullptr, LENGTH},
    {"  DISPL.  ", "  y-z-DIR ", nullptr, nullptr, LENGTH},
    {"  DISPL.  ", "   X-DIR  ", "  DISPL.  ", "   X-DIR  ", LENGTH},
    {"  DISPL.  ", "   Y-DIR  ", "  DISPL.  ", "   Y-DIR  ", LENGTH},
    {"  DISPL.  ", "   Z-DIR  ", nullptr, nullptr, LENGTH},
    {"  DISPL.  ", "  Y-Z-DIR ", nullptr, nullptr, LENGTH},
    {"  MOMENT  ", "   z-DIR  ", "  BENDING ", "  MOMENT  ", FORCE_LENGTH},
    {"  MOMENT  ", "   y-DIR  ", nullptr, nullptr, FORCE_LENGTH},
    {"  MOMENT  ", "  y-z-DIR ", nullptr, nullptr, FORCE_LENGTH},
    {"   SHEAR  ", "   y-DIR  ", "   SHEAR  ", "   FORCE  ", FORCE},
    {"   SHEAR  ", "   z-DIR  ", nullptr, nullptr, FORCE},
    {"   SHEAR  ", "  y-z-DIR ", nullptr, nullptr, FORCE},
    {"SOIL REACT", "   y-DIR  ", "   SOIL   ", " REACTION ", PER_LENGTH},
    {"SOIL REACT", "   z-DIR  ", nullptr, nullptr, PER_LENGTH},
    {"SOIL REACT", "  y-z-DIR ", nullptr, nullptr, PER_LENGTH},
    {" AXIAL F. ", "   x-DIR  ", "   AXIAL  ", "   FORCE  ", FORCE},
    {"   TOTAL  ", "  STRESS  ", "   TOTAL  ", "  STRESS  ", PER_LENGTH2},
    {"FLEX. RIG.", "   z-DIR  ", " FLEXURAL ", " RIGIDITY ", FORCE_LENGTH2},
    {"FLEX. RIG.", "   y-DIR  ", nullptr, nullptr, FORCE_LENGTH2},
    {"DIST. LOAD", "   y-DIR  ", "DISTRIBUT.", "   LOAD   ", PER_LENGTH},
    {"DIST. LOAD", "   z-DIR  ", nullptr, nullptr, PER_LENGTH},
    {" DEM./CAP.", "  MOMENT  ", " DEM./CAP.", "  MOMENT  ", BLANK},
    {" DEM./CAP.", "   SHEAR  ", " DEM./CAP.", "   SHEAR  ", BLANK},
    {" ROTATION ", "   z-DIR  ", " ROTATION ", "   z-DIR  ", RADIANS},
    {" ROTATION ", "   y-DIR  ", nullptr, nullptr, RADIANS},
    {"  HINGE   ", "   z-DIR  ", "  HINGE   ", "   z-DIR  ", BLANK},
    {"  HINGE   ", "   y-DIR  ", nullptr, nullptr, BLANK},
};

std::string unit_text(Unit unit);

// The 10-character text of a unit line.
std::string unit_line(Unit unit) { return fixed_length(unit_text(unit), 10); }

std::string unit_text(Unit unit) {
  const UNITLB_T& u = UNITLB;
  switch (unit) {
    case LENGTH: return format_text(FMT_LENGTH, u.ULEN2());
    case FORCE_LENGTH: return format_text(FMT_FORCE_LENGTH, u.UFOUT3(), u.UDASH(), u.ULEN2());
    case FORCE: return format_text(FMT_FORCE, u.UFOUT3());
    case PER_LENGTH: return format_text(FMT_FORCE_LENGTH, u.UFOUT3(), u.USLASH(), u.ULEN2());
    case PER_LENGTH2: return format_text(FMT_PER_LENGTH2, u.UFOUT3(), u.USLASH(), u.ULEN2(), u.UPOW(), u.USQR());
    case FORCE_LENGTH2: return format_text(FMT_PER_LENGTH2, u.UFOUT3(), u.UDASH(), u.ULEN2(), u.UPOW(), u.USQR());
    case RADIANS: return "   RAD    ";
    case BLANK: break;
  }
  return std::string(10, ' ');
}

}  // namespace

void UNITLBL(int32_t mode, int32_t kips) {
  // The signs and names that every units system shares.
  put_cell(12, "/");
  put_cell(13, "-");
  put_cell(14, "**");
  put_cell(16, "2");
  put_cell(17, "3  ");
  put_cell(20, "4");
  put_cell(21, "RAD");
  put_cell(24, "DEG");
  put_cell(27, "^");
  put_cell(33, " ");
  put_cell(34, "*");

  const SystemLabels& s = mode < 0 ? SI_LABELS : (mode > 0 ? ENGLISH_LABELS : GENERIC_LABELS);
  put_cell(0, s.ulen);
  put_cell(3, s.ufrc);
  put_cell(7, s.ulen2);
  put_cell(9, s.ufrc3);
  put_cell(28, s.ustrs);
  put_cell(35, s.ulenb);
  put_cell(38, s.ulens);
  put_cell(41, s.ulenb2);
  put_cell(43, s.ulens2);
  const bool in_kips = mode > 0 && kips == 1;
  put_cell(45, in_kips ? "KIPS" : s.ufout);
  put_cell(49, in_kips ? "KIP" : s.ufout3);
}

void COLLBL(int32_t antyp) {
  COLHDR_T& h = COLHDR;
  const std::string blank(10, ' ');
  for (int k = 1; k <= 29; ++k) {
    h.COLNM1(k) = blank;
    h.COLNM2(k) = blank;
    h.COLUNT(k) = blank;
  }
  h.COLXH1 = "     x    ";
  h.COLXH2 = blank;
  h.COLXH3 = fixed_length(format_text(FMT_LENGTH, UNITLB.ULENB2()), 10);
  h.COLSEP = std::string(10, '*');
  h.COLPH1 = " PILE ";
  h.COLPH2 = std::string(6, ' ');
  h.COLPSEP = std::string(6, '*');

  const bool three_d = antyp == 3;
  for (int k = 1; k <= 29; ++k) {
    const Column& c = COLUMNS[k - 1];
    const char* n1 = three_d ? c.name1 : c.name1_2d;
    const char* n2 = three_d ? c.name2 : c.name2_2d;
    if (n1 == nullptr) continue;
    h.COLNM1(k) = n1;
    h.COLNM2(k) = n2;
    h.COLUNT(k) = unit_line(c.unit);
  }
}

void UNITCV(int32_t& status) {
  RUNCTL_T& C = RUNCTL;
  const bool two_d = C.IANTYP == 2;
  // A value too large for the internal units (1E308 feet in inches) is
  // refused as a value that cannot be read, named by where it stands: the
  // section (`group`), the row (`at`, "" for a section of one row) and the
  // record and item of the column being converted (`column`).
  std::string_view group;
  std::string at;
  const InputColumn* column = nullptr;
  const auto refuse = [&](double read) {
    std::string where(group);
    if (!at.empty()) where += ", " + at;
    if (column != nullptr) {
      where += ", " + std::string(column->record) + ", ITEM " + std::to_string(column->item) + " (" +
               std::string(column->name) + ")";
    }
    refuse_converted_value(status, where, read);
  };
  const auto cnv = [&](double (*f)(double), double& v) {
    const double read = v;
    v = f(v);
    if (!std::isfinite(v) && status == 0) refuse(read);
  };
  // The columns of one row that the run converts, each by its unit;
  // `cells(k)` calls `visit` with each cell of column k (the top and the
  // bottom value of a cross section, for instance).
  const auto columns = [&](std::span<const InputColumn> table, auto cells,
                           int32_t soil_type = soiltype::NONE) {
    for (const InputColumn& c : table) {
      if (!converted_in_run(c, two_d, soil_type)) continue;
      const auto f = input_converter(c.unit);
      column = &c;
      cells(c.k, [&](double& v) { cnv(f, v); });
    }
    column = nullptr;
  };
  // A row whose columns are the cells of one table.
  const auto row = [&](std::span<const InputColumn> table, auto cell,
                       int32_t soil_type = soiltype::NONE) {
    columns(table, [&](int k, auto visit) { visit(cell(k)); }, soil_type);
  };
  // Angles stay in degrees here; the echo holds them in radians (times
  // pi / 180), which must be finite too.
  const auto angles = [&](std::span<const InputColumn> table, auto cell) {
    for (const InputColumn& c : table) {
      if (c.unit != InputUnit::ANGLE || status != 0) continue;
      const double v = cell(c.k);
      column = &c;
      if (!std::isfinite(v * std::numbers::pi / 180.0)) refuse(v);
    }
    column = nullptr;
  };
  // A cell of a table read by name: column k of its definition.
  const auto named = [&](std::span<const InputColumn> table, int k, double& v) {
    if (const auto f = column_converter(table, k, two_d)) {
      column = &table[k - 1];
      cnv(f, v);
      column = nullptr;
    }
  };
  // The label of row n of a kind ("LAYER 3"), with its part m ("POINT 2").
  const auto label = [](std::string_view kind, int n, std::string_view part = {}, int m = 0) {
    std::string s = std::string(kind) + " " + std::to_string(n);
    if (!part.empty()) s += ", " + std::string(part) + " " + std::to_string(m);
    return s;
  };

  group = "PILE CAP";
  row(capdim::COLUMNS, [&](int k) -> double& { return C.CAPDIM[k]; });
  // The flexible cap: the place of the plate, and the width as entered
  // (the echo turns the cap width into its diagonal for the rigid cap).
  named(flexcap::COLUMNS, flexcap::PLATE_X, CAPDAT.CAPXO);
  named(flexcap::COLUMNS, flexcap::PLATE_Y, CAPDAT.CAPYO);
  CAPDAT.CAPWID = C.CAPDIM[capdim::WIDTH];

  group = "LOAD CASES";
  for (int i = 1; i <= LCASE.NLCASE; ++i) {
    for (int j = 1; j <= LCASE.LCNCON(i); ++j) {
      at = label("LOAD CASE", i, "LOAD", j);
      row(lcconc::COLUMNS, [&](int k) -> double& { return LCASE.LCCONC(i, j, k); });
    }
    at = label("LOAD CASE", i);
    if (LCASE.LCSPEC(i) > 0) row(bcxyz::COLUMNS, [&](int k) -> double& { return CASEBC.BCXYZ(i, k); });
  }

  group = "LOAD SETS";
  for (int s = 1; s <= INPCNT.NDLSTS; ++s) {
    for (int p = 1; p <= LDSETS.NDLSET(s); ++p) {
      at = label("DISTRIBUTED-LOAD SET", s, "POINT", p);
      row(ldset::DLSET, [&](int k) -> double& { return LDSETS.DLSET(s, p, k); });
    }
  }
  for (int s = 1; s <= INPCNT.NSMSTS; ++s) {
    for (int p = 1; p <= LDSETS.NSMSET(s); ++p) {
      at = label("SOIL-MOVEMENT SET", s, "POINT", p);
      row(ldset::SMSET, [&](int k) -> double& { return LDSETS.SMSET(s, p, k); });
    }
  }

  group = "PILE ARRANGEMENT";
  if (two_d) {
    C.NPILE = INPCNT.NPIL2D;
    for (int p = 1; p <= INPCNT.NPIL2D; ++p) {
      at = label("ROW", p);
      row(pil2r::COLUMNS, [&](int k) -> double& { return PILROW.PIL2R(p, k); });
      angles(pil2r::COLUMNS, [&](int k) { return PILROW.PIL2R(p, k); });
    }
  } else {
    C.NPILE = INPCNT.NPIL3D;
    for (int p = 1; p <= INPCNT.NPIL3D; ++p) {
      at = label("ROW", p);
      row(pil3r::COLUMNS, [&](int k) -> double& { return PILROW.PIL3R(p, k); });
      angles(pil3r::COLUMNS, [&](int k) { return PILROW.PIL3R(p, k); });
    }
  }

  group = "PILE PROPERTIES";
  for (int p = 1; p <= PILPRP.NPPROP; ++p) {
    at = label("PILE PROPERTY SET", p);
    named(pilprp::COLUMNS, pilprp::LENGTH, PILPRP.PPLEN(p));
    for (int j = 1; j <= PILPRP.PPNSEC(p); ++j) {
      at = label("PILE PROPERTY SET", p, "SECTION", j);
      named(ppsec::COLUMNS, ppsec::FROM, PILPRP.PPFROM(p, j));
      named(ppsec::COLUMNS, ppsec::TO, PILPRP.PPTO(p, j));
    }
  }

  // Cross sections, elastic or not, every one: the values at the top and
  // at the bottom of an elastic section and its two perimeters, the values
  // of a nonlinear section, and every rebar and strand slot, used or not.
  group = "CROSS SECTIONS";
  XSECIN_T& X = XSECIN;
  for (int s = 1; s <= X.NXSEC; ++s) {
    at = label("CROSS SECTION", s);
    columns(xetop::COLUMNS, [&](int k, auto visit) {
      visit(X.XETOP(s, k));
      visit(X.XEBOT(s, k));
    });
    named(xecells::COLUMNS, xecells::PERIMETER, X.XEPER(s));
    named(xecells::COLUMNS, xecells::PERIMETER, X.XEBPER(s));
    row(xndim::COLUMNS, [&](int k) -> double& { return X.XNDIM(s, k); });
    row(xnmat::COLUMNS, [&](int k) -> double& { return X.XNMAT(s, k); });
    row(xnrbr::COLUMNS, [&](int k) -> double& { return X.XNRBR(s, k); });
    row(xntrr::COLUMNS, [&](int k) -> double& { return X.XNTRR(s, k); });
    row(xnstr::COLUMNS, [&](int k) -> double& { return X.XNSTR(s, k); });
    for (int j = 1; j <= MXXBAR; ++j) {
      at = label("CROSS SECTION", s, "BAR", j);
      columns(xnbar::COLUMNS, [&](int k, auto visit) {
        visit(X.XNRBV(s, j, k));
        visit(X.XNSTV(s, j, k));
      });
    }
  }

  // Soil layers: both points, whatever the number of points given.
  group = "SOIL LAYERS";
  for (int l = 1; l <= LAYIN.NLAYIN; ++l) {
    for (int j = 1; j <= 2; ++j) {
      at = label("LAYER", l, "POINT", j);
      row(soilcol::COLUMNS, [&](int k) -> double& { return LAYIN.LYVAL(l, j, k); }, LAYIN.LYTYPE(l));
      angles(soilcol::COLUMNS, [&](int k) { return LAYIN.LYVAL(l, j, k); });
    }
  }

  group = "P-Y PRINT REQUESTS";
  if (C.IPYPRT == 1) {
    for (int r = 1; r <= PYREQ.NPYREQ; ++r) {
      at = label("REQUEST", r);
      named(pyreq::COLUMNS, pyreq::DEPTH, PYREQ.PRDEPT(r));
    }
  }
  group = "USER P-Y CURVES";
  if (C.IUSRPY == 1) {
    C.NPYSET = PYUSR.NPYUSR;
    for (int s = 1; s <= PYUSR.NPYUSR; ++s) {
      for (int k = 1; k <= PYUSR.PUNCRV(s); ++k) {
        at = label("SET", s, "POINT", k);
        named(pyusr::COLUMNS, pyusr::X, PYUSR.PUXCRV(s, k));
      }
    }
  }
  group = "DEPTH REDUCTION FACTORS";
  if (C.IDEPRF == 1) {
    C.NJ1SET = DEPRF.NDRFS;
    for (int s = 1; s <= DEPRF.NDRFS; ++s) {
      for (int k = 1; k <= DEPRF.DRNPT(s); ++k) {
        at = label("SET", s, "POINT", k);
        named(deprf::COLUMNS, deprf::DEPTH, DEPRF.DRDEP(s, k));
      }
    }
  }
  group = "SOIL MOVEMENT PROFILE";
  if (C.IJ2SM == 1) {
    for (int k = 1; k <= SMOVPRF.NSMJ2; ++k) {
      at = label("POINT", k);
      named(smovprf::COLUMNS, smovprf::DEPTH, SMOVPRF.SMJDEP(k));
    }
  }

  // The loads of the cases at the origin, now in internal units: formed
  // here once for the echo, the combinations and the analysis. A load far
  // from the origin may have no finite moment there.
  equivalent_case_loads();
  static constexpr const char* COMPONENT[6] = {"FORCE ALONG X", "FORCE ALONG Y", "FORCE ALONG Z",
                                               "MOMENT ABOUT X", "MOMENT ABOUT Y", "MOMENT ABOUT Z"};
  const auto check_loads = [&](std::string_view kind, int32_t number, const CapVector& eq) {
    for (int k = 0; k < 6 && status == 0; ++k) {
      if (std::isfinite(eq[k])) continue;
      refuse_derived_value(status, group, std::string(kind) + " " + std::to_string(number) + ": THE " +
                                              COMPONENT[k] + " OF ITS LOADS AT THE CAP ORIGIN");
    }
  };
  group = "LOAD CASES";
  for (int i = 1; i <= LCASE.NLCASE; ++i) check_loads("LOAD CASE", i, LCASE.LCEQL(i));
  group = "LOAD COMBINATIONS";
  for (int m = 1; m <= LCOMB.NLCOMB; ++m) {
    CapVector eq;
    EQLOADM(m, eq);
    check_loads("LOAD COMBINATION", m, eq);
  }
}

}  // namespace korva
