// The section table: per pile property set its length, increments, pile
// type and sections, and per section the values of every section property
// at its top and bottom, taken from its cross section; the set after the
// input's sets belongs to the pile-cap passive-resistance element. Prints
// "* TABLE E *" and "* PILE SECTIONS *" on the output echo file.
//
// Built once per run, on the main thread, before any parallel region; from
// then on the section lookups (common/sections.h) only read it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/capdata.h"
#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/sectab.h"
#include "common/status.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"

namespace korva {

// Where the section table finds the values of a cross section: the columns
// of XETOP (top) and XEBOT (bottom), named and defined by xetop
// (common/inputcolumns.h), and the cells that follow them in the records:
//   XEPER  perimeter                  XEOPT    specified-moment-capacity flag
//   XEVAL2 plastic moment, second axis
//   XEVAL3 shear capacity, second axis
//   XETAPR taper indicator (positive: the bottom values were given)
// and at the bottom XEBPER, XEBVL2, XEBVL3 in the same places (the
// reader copies the top values there when the section is not tapered).
// Section-table columns fed by them:
//   SDIAM <- DIAMETER, SAREA <- AREA, SPERIM <- perimeter, SIZ <- IZ,
//   SIY <- IY, SGJ <- GJ, SEMOD <- ELASTIC_MODULUS, SMNZ <- PLASTIC_MOMENT_Z,
//   SVNZ <- SHEAR_CAPACITY_Z, SMNY <- XEVAL2,
//   SVNY <- XEVAL3, ISHAPE <- XETAPR, IEPP <- XEOPT, INOSTR <- XSKIND;
//   SMN, SVN, SEIZ, SEIY, SYCRZ, SYCRY are formed from them.
// A nonlinear cross section has its equivalent values derived from its
// geometry and materials, or a user-defined EI section from its external
// diameter and moment-curvature sets (the same at both ends). The moment-curvature set numbers of a nonlinear
// section are the third and fourth values of its switch record, XNFLG 3
// and 4.
CrossSectionValues cross_section_values(int c, int end) {
  const XSECIN_T& X = XSECIN;
  if (derives_equivalent_values(c)) return nonlinear_section_values(c);
  const bool top = end == 1;
  const auto& E = top ? X.XETOP : X.XEBOT;  // the values of the end, by column
  CrossSectionValues v;
  v.diameter = E(c, xetop::DIAMETER);
  v.area = E(c, xetop::AREA);
  v.perimeter = top ? X.XEPER(c) : X.XEBPER(c);
  v.iz = E(c, xetop::IZ);
  v.iy = E(c, xetop::IY);
  v.gj = E(c, xetop::GJ);
  v.modulus = E(c, xetop::ELASTIC_MODULUS);
  v.mz = E(c, xetop::PLASTIC_MOMENT_Z);
  v.vz = E(c, xetop::SHEAR_CAPACITY_Z);
  v.my = top ? X.XEVAL2(c) : X.XEBVL2(c);
  v.vy = top ? X.XEVAL3(c) : X.XEBVL3(c);
  return v;
}

namespace {

const Format FMT_TITLE(
    "(/,/,/,5X,'* TABLE E *   PILE GEOMETRY AND PROPERTIES ',"
    "/,5X,'              PILE TYPE = 1 - DRIVEN PILE',"
    "/,5X,'                        = 2 - DRILLED SHAFT')");
const Format FMT_SET_HEAD("(/,7X,'PROP  ',' SECTS ','  INC  ','   PILE TYPE',6X,'LENGTH,',A3,'    ')");
const Format FMT_SECTIONS_TITLE("(/,5X,'* PILE SECTIONS *')");
const Format FMT_SECTIONS_HEAD(
    "(/,7X,'PROP    ','SECT',6X,'FROM,',A2,9X,'TO,',A2,4X,'CROSS SECT','  ')");

// The moment-curvature set numbers of each cross section, per bending axis.
struct SectionSets {
  int32_t z[MXXSEC + 1] = {};
  int32_t y[MXXSEC + 1] = {};
};

// Sets 1 to NSECT(s) of the input's property sets, and their sections.
void sets_from_input(int npset) {
  SECTAB_T& S = SECTAB;
  PILPRP_T& P = PILPRP;
  for (int s = 1; s <= npset; ++s) {
    S.NSECT(s) = std::max(0, P.PPNSEC(s));  // a negative count is no section
    S.INC(s) = P.PPINC(s);
    S.LEN(s) = P.PPLEN(s);
    S.IPTYPE(s) = P.PPTYPE(s);
    for (int k = 1; k <= S.NSECT(s); ++k) {
      S.XTOP(s, k) = P.PPFROM(s, k);
      S.XBOT(s, k) = P.PPTO(s, k);
      S.IXSEC(s, k) = P.PPXSEC(s, k);
    }
  }
}

// The element's set: one section as long as the cap is thick, as wide as the
// (derived) cap width; no cross section, no modulus, no moment-curvature set.
void element_set(int e) {
  SECTAB_T& S = SECTAB;
  const double thickness = RUNCTL.CAPDIM[capdim::THICKNESS];
  const double width = RUNCTL.CAPDIM[capdim::WIDTH];
  S.NSECT(e) = 1;
  S.INC(e) = CAPPAS.NPASIN;
  S.LEN(e) = thickness;
  S.IPTYPE(e) = 0;
  S.XTOP(e, 1) = 0.0;
  S.XBOT(e, 1) = thickness;
  S.IXSEC(e, 1) = 0;
  S.SDIAM(e, 1, 1) = width;
  S.SDIAM(e, 1, 2) = width;
}

// The moment-curvature sets of the cross sections. The sets generated from
// the nonlinear sections' own curves are numbered after the user's sets, in
// cross-section order, one per bending axis of the analysis; a user-defined
// EI section (type 10) keeps the numbers given with it, which name user sets.
SectionSets moment_curvature_sets() {
  const XSECIN_T& X = XSECIN;
  const bool three_d = RUNCTL.IANTYP == 3;
  SectionSets sets;
  int32_t n = std::max(0, MPHI.NMPHI);
  for (int c = 1; c <= X.NXSEC; ++c) {
    if (X.XSKIND(c) != 1) continue;
    sets.z[c] = X.XNFLG(c, xnflg::MPHI_SET_Z);
    sets.y[c] = X.XNFLG(c, xnflg::MPHI_SET_Y);
    if (X.XNTYP(c) == 10) {
      // In three dimensions a section without a set of its own for the
      // second axis bends about it as about the first.
      if (three_d && sets.y[c] == 0) sets.y[c] = sets.z[c];
      continue;
    }
    sets.z[c] = ++n;
    if (three_d) sets.y[c] = ++n;
  }
  return sets;
}

// Per section: the modulus at top and bottom, and the moment-curvature sets
// of a nonlinear cross section (an elastic one has none).
void modulus_and_sets(int npset, const SectionSets& sets) {
  SECTAB_T& S = SECTAB;
  for (int s = 1; s <= npset; ++s) {
    for (int k = 1; k <= S.NSECT(s); ++k) {
      const int c = S.IXSEC(s, k);
      if (c < 1 || c > XSECIN.NXSEC) continue;
      S.SEMOD(s, k, 1) = cross_section_values(c, 1).modulus;
      S.SEMOD(s, k, 2) = cross_section_values(c, 2).modulus;
      if (XSECIN.XSKIND(c) == 1) {
        S.MCSETZ(s, k) = sets.z[c];
        S.MCSETY(s, k) = sets.y[c];
      }
    }
  }
}

// The property values of one end (1 top, 2 bottom) of section k of set s,
// from its cross section's values v at that end and the section's modulus.
void section_end(int s, int k, int end, const CrossSectionValues& v, int32_t f, bool three_d) {
  SECTAB_T& S = SECTAB;
  S.SDIAM(s, k, end) = v.diameter;
  S.SAREA(s, k, end) = v.area;
  S.SPERIM(s, k, end) = v.perimeter;
  S.SGJ(s, k, end) = v.gj;
  const double mz = v.mz;
  const double vz = v.vz;
  S.SMNZ(s, k, end) = mz;
  S.SVNZ(s, k, end) = vz;
  double my = 0.0;
  if (three_d) {
    my = v.my;
    const double vy = v.vy;
    S.SMNY(s, k, end) = my;
    S.SVNY(s, k, end) = vy;
    S.SMN(s, k, end) = std::sqrt(mz * mz + my * my);
    S.SVN(s, k, end) = std::sqrt(vz * vz + vy * vy);
  } else {
    S.SMN(s, k, end) = mz;
    S.SVN(s, k, end) = vz;
  }

  // A second moment of area not given is taken as 0.0491 D^4, about the
  // pi D^4 / 64 of a solid circle of the section's diameter.
  const double d = v.diameter;
  const double small = double(1.0e-10f);
  const double solid = double(0.0491f) * (d * d * d * d);
  const double iz = v.iz < small ? solid : v.iz;
  const double iy = v.iy < small ? solid : v.iy;
  S.SIZ(s, k, end) = iz;
  S.SIY(s, k, end) = iy;

  const double e = S.SEMOD(s, k, end);
  const double eiz = iz * e;
  const double eiy = e * iy;
  S.SEIZ(s, k, end) = eiz;
  S.SEIY(s, k, end) = eiy;

  // The yield curvatures of an elastic-perfectly-plastic section. A section
  // of no flexural rigidity has no finite yield curvature: it keeps zero.
  if (f > 0) {
    if (eiz != 0.0) S.SYCRZ(s, k, end) = mz / eiz;
    if (three_d && eiy != 0.0) S.SYCRY(s, k, end) = my / eiy;
  }
}

void property_columns(int npset) {
  SECTAB_T& S = SECTAB;
  const XSECIN_T& X = XSECIN;
  const bool three_d = RUNCTL.IANTYP == 3;
  for (int s = 1; s <= npset; ++s) {
    for (int k = 1; k <= S.NSECT(s); ++k) {
      const int c = S.IXSEC(s, k);
      if (c < 1 || c > X.NXSEC) continue;
      const int32_t f = X.XEOPT(c);
      S.ISHAPE(s, k) = X.XETAPR(c);
      S.INOSTR(s, k) = X.XSKIND(c);
      S.IEPP(s, k) = f;
      section_end(s, k, 1, cross_section_values(c, 1), f, three_d);
      section_end(s, k, 2, cross_section_values(c, 2), f, three_d);
    }
  }
}

// Node spacing and the sentinel after the last section of every set. A set
// of no increments has no node spacing: it keeps zero.
void complete_sets(int nsets) {
  SECTAB_T& S = SECTAB;
  for (int s = 1; s <= nsets; ++s) {
    if (S.INC(s) > 0) S.HINC(s) = S.LEN(s) / S.INC(s);
    S.XTOP(s, S.NSECT(s) + 1) = double(1.2f) * S.LEN(s);
  }
}

// Table E: the property sets of the input, then their sections.
void print_section_table(int npset) {
  const int u = unit::ECHO;
  const SECTAB_T& S = SECTAB;
  write_formatted(u, FMT_TITLE);
  write_formatted(u, FMT_SET_HEAD, UNITLB.ULENB());
  for (int s = 1; s <= npset; ++s) {
    OUTBLK(u, 5);
    OUTINT(u, 5, s);
    OUTINT(u, 7, S.NSECT(s));
    OUTINT(u, 8, S.INC(s));
    OUTINT(u, 11, S.IPTYPE(s));
    OUTBLK(u, 3);
    OUTREAL(u, 16, 4, UNITFT(S.LEN(s)));
    OUTEOL(u);
  }
  write_formatted(u, FMT_SECTIONS_TITLE);
  write_formatted(u, FMT_SECTIONS_HEAD, UNITLB.ULENB2(), UNITLB.ULENB2());
  for (int s = 1; s <= npset; ++s) {
    for (int k = 1; k <= S.NSECT(s); ++k) {
      OUTBLK(u, 5);
      OUTINT(u, 5, s);
      OUTINT(u, 8, k);
      OUTBLK(u, 1);
      OUTREAL(u, 14, 5, UNITFT(S.XTOP(s, k)));
      OUTREAL(u, 15, 5, UNITFT(S.XBOT(s, k)));
      OUTINT(u, 8, S.IXSEC(s, k));
      OUTEOL(u);
    }
  }
}

// The section values that the analysis divides by or multiplies with, and
// their names in a message.
struct NamedColumn {
  const SectionColumn SECTAB_T::*column;
  const char* name;
};
constexpr NamedColumn SECTION_COLUMNS[] = {
    {&SECTAB_T::SDIAM, "DIAMETER"},
    {&SECTAB_T::SAREA, "AREA"},
    {&SECTAB_T::SPERIM, "PERIMETER"},
    {&SECTAB_T::SIZ, "SECOND MOMENT OF AREA, FIRST AXIS"},
    {&SECTAB_T::SIY, "SECOND MOMENT OF AREA, SECOND AXIS"},
    {&SECTAB_T::SGJ, "TORSIONAL RIGIDITY GJ"},
    {&SECTAB_T::SEMOD, "MODULUS OF ELASTICITY"},
    {&SECTAB_T::SEIZ, "FLEXURAL RIGIDITY, FIRST AXIS"},
    {&SECTAB_T::SEIY, "FLEXURAL RIGIDITY, SECOND AXIS"},
    {&SECTAB_T::SMN, "MOMENT CAPACITY"},
    {&SECTAB_T::SVN, "SHEAR CAPACITY"},
    {&SECTAB_T::SYCRZ, "YIELD CURVATURE, FIRST AXIS"},
    {&SECTAB_T::SYCRY, "YIELD CURVATURE, SECOND AXIS"},
};

// Values of a cross section that read and convert but whose products
// overflow (a modulus of -1E308 times a second moment of area) give the
// piles no finite rigidity: the run is refused at the first such value,
// naming the property set, the section and its end.
void check_section_values(int npset, int32_t& status) {
  const SECTAB_T& S = SECTAB;
  for (int s = 1; s <= npset; ++s) {
    for (int k = 1; k <= std::min(S.NSECT(s), MXSECT); ++k) {
      for (int end = 1; end <= 2; ++end) {
        for (const NamedColumn& c : SECTION_COLUMNS) {
          if (std::isfinite((S.*c.column)(s, k, end))) continue;
          status = status::BAD_VALUE;
          add_error_detail(std::string(c.name) + " OF PILE PROPERTY SET " + std::to_string(s) +
                           ", SECTION " + std::to_string(k) + " (CROSS SECTION " +
                           std::to_string(S.IXSEC(s, k)) + "), " + (end == 1 ? "TOP:" : "BOTTOM:"));
          add_error_detail("  NO FINITE NUMBER; THE CROSS SECTION VALUES IT IS FORMED FROM ARE OUT OF RANGE");
          return;
        }
      }
    }
  }
}

}  // namespace

void build_section_table(int32_t& status) {
  renew(SECTAB);
  const int npset = std::clamp(PILPRP.NPPROP, 0, MXPPRP);
  const int e = npset + 1;

  sets_from_input(npset);
  element_set(e);
  print_section_table(npset);
  modulus_and_sets(npset, moment_curvature_sets());
  property_columns(npset);
  check_section_values(npset, status);
  if (status != 0) return;

  // The element's second moments of area are its width.
  const double width = RUNCTL.CAPDIM[capdim::WIDTH];
  SECTAB.SIZ(e, 1, 1) = width;
  SECTAB.SIZ(e, 1, 2) = width;
  SECTAB.SIY(e, 1, 1) = width;
  SECTAB.SIY(e, 1, 2) = width;

  complete_sets(e);
}

}  // namespace korva
