// The along-pile result tables: print switches, headings, the table of one
// pile on the output results file and the numbers of one pile on the second
// report file.
#include <cmath>
#include <string>

#include "common/envtables.h"
#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "report/report.h"

namespace korva {

namespace {

// Quantities that a two-dimensional analysis does not have (ALPDAT also
// drops the second rotation and the second hinge mark).
constexpr int ONLY_3D[] = {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23};
// Quantities of the axial response along the pile.
constexpr int AXIAL[] = {1, 5, 6, 7, 8, 18};
// Demand/capacity ratios, printed for combinations only.
constexpr int DEMAND[] = {24, 25};

// Quantities that pass through UNITKI for printing.
bool force_based(int k) { return k >= 9 && k <= 23; }

// Both formats are sized for 29 quantities, a count with 29 flags here and a depth with up to 29
// values in the next, so they have to grow with NALPQ.
const Format FMT_FLAGS("(I10,29I5)");
const Format FMT_NODE_VALUES("(6X,1P,30G16.8)");

}  // namespace

// Copies the switches chosen for the envelope, case or combination, then turns off the columns
// this run cannot fill. The copy has to come first, or it would turn them on again. A case number
// outside its table copies nothing.
void PRTSW(int32_t IENVF, int32_t IAXFLG, int32_t IAXVAR, int32_t IANTYP, PrintSwitches& IPRSW) {
  IPRSW.clear();
  const int32_t icomb = CURCTL.ICOMB;
  const int32_t icase = CURCTL.ICASE;
  for (int k = 1; k <= NPRSWI; ++k) {
    if (IENVF != 0) {
      IPRSW(k) = ENVCTL.ENVSW(icomb == 0 ? 1 : 2, k);
    } else if (icomb == 0) {
      if (icase >= 1 && icase <= MXCASE) IPRSW(k) = LCASE.LCPRSW(icase, k);
    } else {
      if (icase >= 1 && icase <= MXCOMB) IPRSW(k) = LCOMB.CBPRSW(icase, k);
    }
  }
  // These quantities get no column in the printed tables, although ALPDAT can still write them to
  // the second report file.
  for (int k = 26; k <= NALPQ; ++k) IPRSW(k) = 0;
  if (IANTYP == 2) {
    for (int k : ONLY_3D) IPRSW(k) = 0;
  }
  if (IAXFLG > 0 || IAXVAR == 0) {
    for (int k : AXIAL) IPRSW(k) = 0;
  }
  if (icomb == 0) {
    for (int k : DEMAND) IPRSW(k) = 0;
  }
}

// Needs the same switches as ALPTAB, since both skip the columns that are off and the headings
// line up with the values only if they skip alike. An unknown MODE writes nothing.
void ALPHDR(int32_t MODE, const PrintSwitches& IPRSW) {
  int unit_no = 0;
  int lead = 0;
  switch (MODE) {
    case 0: unit_no = unit::RESULTS; lead = 2; break;
    case 1: unit_no = unit::SUMMARY; lead = 3; break;
    case 2: unit_no = unit::SUMLINES; lead = 3; break;
    case 3: unit_no = unit::RESULTS; lead = 7; break;
    case 4: unit_no = unit::SUMMARY; lead = 7; break;
    default: return;
  }
  const COLHDR_T& h = COLHDR;
  // The first column: the depth column of one pile's table, else the pile.
  auto first_cell = [&](const std::string& depth_cell, const std::string& pile_cell) {
    OUTBLK(unit_no, lead);
    if (MODE == 0) {
      OUTS10(unit_no, depth_cell);
    } else {
      OUTS6(unit_no, pile_cell);
    }
  };
  auto heading_line = [&](const std::string& depth_cell, const std::string& pile_cell,
                          const FixedTable<std::string, 29>& texts) {
    first_cell(depth_cell, pile_cell);
    for (int k = 1; k <= NALPQ; ++k) {
      if (IPRSW(k) > 0) OUTS10(unit_no, texts(k));
    }
    OUTEOL(unit_no);
  };

  OUTEOL(unit_no);
  heading_line(h.COLXH1, h.COLPH1, h.COLNM1);
  heading_line(h.COLXH2, h.COLPH2, h.COLNM2);
  heading_line(h.COLXH3, h.COLPH2, h.COLUNT);
  if (MODE <= 2) {
    first_cell(h.COLSEP, h.COLPSEP);
    for (int k = 1; k <= NALPQ; ++k) {
      if (IPRSW(k) > 0) OUTS10(unit_no, h.COLSEP);
    }
    OUTEOL(unit_no);
  }
}

// Node results start at slot 4, which is depth 0, so slot j lies at (j - 4) * DX and N below 4
// means there are no rows.
void ALPTAB(const PrintSwitches& IPRSW, int32_t N, int32_t NSTEP, double DX, const AlongPileBlock& V) {
  if (N < 4) return;
  if (N > MXNODE) N = MXNODE;
  // The cap makes a step that is too long still reach the last node: N = 54 with NSTEP = 100 gives
  // step 50 and rows 4 and 54. A step of 20 prints 4, 24 and 44.
  const int32_t step = NSTEP < N - 4 ? NSTEP : N - 4;
  std::string line;
  line.reserve(500);
  int32_t next = 4;
  for (int32_t j = 4; j <= N; ++j) {
    if (j != next) continue;
    line.clear();
    int column = 0;
    PUTBLK(line, 1, column);
    PUTREAL(line, 12, 4, UNITFT(double(j - 4) * DX), column);
    for (int k = 1; k <= NALPQ; ++k) {
      if (IPRSW(k) <= 0) continue;
      const double v = V(k, j);
      PUTREAL(line, 12, 4, force_based(k) ? UNITKI(v) : v, column);
    }
    write_record(unit::RESULTS, line);
    // A step below 1 prints the head row only.
    if (step < 1) break;
    next = j + step;
  }
}

// Chooses its columns from the analysis type alone, not from the print switches, and writes each
// node without unit conversion or print step.
void ALPDAT(int32_t N, int32_t ILSCRV, int32_t IAXVAR, int32_t ICOMB, int32_t IANTYP, double DX,
            const AlongPileBlock& V) {
  int32_t flag[NALPQ + 1];
  for (int k = 1; k <= NALPQ; ++k) flag[k] = 1;
  if (IANTYP == 2) {
    for (int k : ONLY_3D) flag[k] = 0;
    flag[27] = 0;
    flag[29] = 0;
  }
  if (ILSCRV > 0 || IAXVAR == 0) {
    for (int k : AXIAL) flag[k] = 0;
  }
  if (ICOMB == 0) {
    for (int k : DEMAND) flag[k] = 0;
  }

  FmtItem items[NALPQ + 1];
  // The flag record goes out even when no node rows follow; it tells which quantities the rows
  // hold.
  items[0] = {FmtItem::Kind::integer, NALPQ, 0.0, {}};
  for (int k = 1; k <= NALPQ; ++k) items[k] = {FmtItem::Kind::integer, flag[k], 0.0, {}};
  write_formatted_items(unit::REPORT2, FMT_FLAGS, std::span<const FmtItem>(items, NALPQ + 1));

  if (N < 4) return;
  if (N > MXNODE) N = MXNODE;
  for (int32_t j = 4; j <= N; ++j) {
    int n = 0;
    items[n++] = {FmtItem::Kind::real, 0, double(j - 4) * DX, {}};
    for (int k = 1; k <= NALPQ; ++k) {
      // Rows are packed, without gaps for dropped quantities. In two dimensions, with the axial
      // ones kept and ICOMB = 0, 29 - 14 - 2 = 13 values follow the depth.
      if (flag[k] != 1) continue;
      const double v = V(k, j);
      // Tiny values become a plain zero: 1E-60 is written as 0, while -1E-40 is kept.
      items[n++] = {FmtItem::Kind::real, 0, std::fabs(v) < 1.0e-50 ? 0.0 : v, {}};
    }
    write_formatted_items(unit::REPORT2, FMT_NODE_VALUES, std::span<const FmtItem>(items, std::size_t(n)));
  }
}

}  // namespace korva
