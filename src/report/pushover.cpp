// The writers of one step of an incremental (pushover) analysis: the step
// heading with the cap load and displacement, the per-pile results of a
// three-dimensional step with their summary tables of extremes, and the
// table of the plastic hinges that have formed.
//
// Piles are written one after the other, each in a parallel region of two
// work items: item 0 writes the pile's block of the second report file,
// item 1 its records of the temporary table file and its hinge marks. Each
// file has a single writer and the piles follow one another, so every file
// is the same for any thread count.
#include <algorithm>
#include <omp.h>

#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "common/envtables.h"
#include "common/fieldwriters.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/numeric.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "report/pilesnapshot.h"
#include "report/report.h"

namespace korva {

namespace {

// ---- step heading ----

const Format FMT_STEP("(/,4X,'   N:',I5,'  FACTOR :',F10.4)");
const Format FMT_STEP_REPORT2("(4X,'    1','   N:',I5,'  FACTOR :',F10.4)");
const Format FMT_CAP_REPORT2("(6X,'* COMPUTATION ON PILE CAP *')");

// ---- piles of a three-dimensional step ----

const Format FMT_PILES_REPORT2("(2X,'    * COMPUTATION ON INDIVIDUAL PILE *')");
const Format FMT_PILE_REPORT2("(2X,'    * PILE GROUP *',I6)");
const Format FMT_TOP_GLOBAL_REPORT2("(2X,'    * PILE TOP DISP. AND REACT. GLOBAL')");
const Format FMT_TOP_LOCAL_REPORT2("(2X,'    * PILE TOP DISP. AND REACT. LOCAL')");
const Format FMT_EFFECTS_REPORT2("(2X,'    * EFFECTS FOR LATERALLY LOADED PILE *')");
const Format FMT_EFFECTS("(/,7X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')");

// ---- summary tables of a step ----

const Format FMT_TOP_DISP_TITLE("(/,7X,'* PILE TOP DISPLACEMENTS, LOCAL *')");
const Format FMT_TOP_REACT_TITLE("(/,7X,'* PILE TOP REACTIONS, LOCAL *')");
const Format FMT_TOP_DISP_HEAD(
    "(18X,' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,3X,'ROT. x,',A3,3X,'ROT. y,',A3,3X,"
    "'ROT. z,',A3)");
const Format FMT_TOP_REACT_HEAD(
    "(17X,'  AXIAL,',A3,4X,'LAT. y,',A3,3X,'LAT. z,',A3,2X,'MOM x,',A3,A1,A2,1X,'MOM y,',A3,A1,A2,"
    "1X,'MOM z,',A3,A1,A2)");
const Format FMT_MIN_ALONG("(10X,'Min.',$)");
const Format FMT_MAX_ALONG("(10X,'Max.',$)");
const Format FMT_PILES_ALONG("(7X,'Pile N.  ',$)");
const Format FMT_DEPTH_ALONG("(9X,A5,$)");

// ---- plastic hinges ----

const Format FMT_HINGE_TITLE("(/,7X,'* FORMATION OF PLASTIC HINGES IN PILES *   ')");
const Format FMT_HINGE_HEAD_FT("(/,7X,' PILE     DIR          DEPTH  (FT)         ')");
const Format FMT_HINGE_HEAD_M("(/,7X,' PILE     DIR          DEPTH  (M)          ')");
const Format FMT_HINGE_HEAD_FT_2D("(/,7X,' PILE                  DEPTH  (FT)         ')");
const Format FMT_HINGE_HEAD_M_2D("(/,7X,' PILE                  DEPTH  (M)          ')");
const Format FMT_HINGE_ROW("(5X,I6,5X,A5,'     ',$)");

// Work item 0: the pile's block of the second report file.
// The pile-top values of n components (3D 6, 2D 3): n displacements, then
// n forces, then the stress (of the structure-axes row for both rows).
void write_report2_block(const PileSnapshot& s, int n) {
  const int u = unit::REPORT2;
  write_formatted(u, FMT_PILE_REPORT2, s.ip);
  write_formatted(u, FMT_TOP_GLOBAL_REPORT2);
  report2_row(s.TG, s.TG[2 * n], n);
  write_formatted(u, FMT_TOP_LOCAL_REPORT2);
  report2_row(s.TL, s.TG[2 * n], n);
  write_formatted(u, FMT_EFFECTS_REPORT2);
  ALPDAT(s.last, s.ILSCRV, CURCTL.CTL.IAXVAR, CURCTL.ICOMB, RUNCTL.IANTYP, s.HINC, s.V);
}

// The hinge marks of one bending direction of pile p (quantity 28 for z,
// 29 for y) from the snapshot; true when the pile has yielded in it.
bool step_hinges(const PileSnapshot& s, int q, Table<double, MXPILE, MXNODE>& marks,
                 Table<int32_t, MXPROW>& count) {
  return hinge_marks(s.ip, s.last, s.V, q, marks, count);
}

// Work item 1: the pile's records of the temporary table file and its hinge
// marks; the two hinge counts are the item's own.
// n as above; in two dimensions only the z bending direction has hinges.
void write_step_records(const PileSnapshot& s, int n, int32_t& hinged_z, int32_t& hinged_y) {
  top_records(s, n);
  ALPEXT(s.ip, s.last, s.HINC, s.V);

  if (s.ip > MXPILE) return;
  if (n == 3) {
    HINGCNT2D(s.ip, hinged_z, s.last, s.V);
    return;
  }
  if (step_hinges(s, 28, HINGES.HINGZ, HINGES.NHINGZ)) ++hinged_z;
  if (step_hinges(s, 29, HINGES.HINGY, HINGES.NHINGY)) ++hinged_y;
}

// The rows of one direction of the hinge table: every marker of every pile
// with hinges, on the output summary file and, at output level 2, on the
// output results file.
void hinge_rows(const Table<double, MXPILE, MXNODE>& marks, const Table<int32_t, MXPROW>& count,
                std::string_view label) {
  const int32_t npile = RUNCTL.NPILE < MXPILE ? RUNCTL.NPILE : MXPILE;
  const bool results = CURCTL.CTL.IOUTLV >= 2;
  for (int32_t p = 1; p <= npile; ++p) {
    if (count(p) <= 0) continue;
    int32_t last = 3;
    double HINC = 0.0;
    pile_nodes(p, last, HINC);
    for (int32_t j = 4; j <= last; ++j) {
      if (marks(p, j) <= 0.0) continue;
      const double depth = UNITFT(double(j - 4) * HINC);
      for (int u : {int(unit::SUMMARY), int(unit::RESULTS)}) {
        if (u == unit::RESULTS && !results) continue;
        write_formatted(u, FMT_HINGE_ROW, p, label);
        OUTREAL(u, 13, 4, depth);
        OUTEOL(u);
      }
    }
  }
}

}  // namespace

bool hinge_marks(int32_t ip, int32_t last, const AlongPileBlock& V, int q,
                 Table<double, MXPILE, MXNODE>& marks, Table<int32_t, MXPROW>& count) {
  if (ip < 1 || ip > MXPILE) return false;
  if (last < 4) {
    count(ip) = 0;
    return false;
  }
  last = std::min(last, int32_t(MXNODE));
  double row[MXNODE];
  const int32_t n = last - 3;
  for (int32_t j = 4; j <= last; ++j) row[j - 4] = V(q, j);
  count(ip) = mark_hinge_runs(row, n);
  for (int32_t j = 4; j <= last; ++j) marks(ip, j) = row[j - 4];
  return count(ip) > 0;
}

void HINGCNT2D(int32_t ip, int32_t& hinged, int32_t N, const AlongPileBlock& V) {
  if (hinge_marks(ip, N, V, 28, HINGES.HINGZ, HINGES.NHINGZ)) ++hinged;
}

int32_t mark_hinge_runs(double* marks, int32_t n) {
  int32_t count = 0;
  bool previous = false;  // the slot above was yielded (before any change)
  for (int32_t i = 0; i < n; ++i) {
    const bool yielded = marks[i] > 0.0;
    if (yielded) {
      if (previous) {
        marks[i] = 0.0;
      } else {
        ++count;
      }
    }
    previous = yielded;
  }
  return count;
}

void PUSHSTP(int32_t IANTYP, int32_t N, double F, const double* load, const double* disp) {
  const int n = IANTYP == 2 ? 3 : 6;
  write_formatted(unit::SUMMARY, FMT_STEP, N, F);
  write_formatted(unit::RESULTS, FMT_STEP, N, F);

  write_formatted(unit::REPORT2, FMT_STEP_REPORT2, N, F);
  write_formatted(unit::REPORT2, FMT_CAP_REPORT2);
  write_cap_table(unit::REPORT2, CapTable::pushover_report2, n, load, disp);

  write_cap_table(unit::RESULTS, CapTable::pushover, n, load, disp);
  write_cap_table(unit::SUMMARY, CapTable::pushover, n, load, disp);
}

void HINGWR() {
  hinge_rows(HINGES.HINGZ, HINGES.NHINGZ, RUNCTL.IANTYP == 2 ? "     " : "Z-DIR");
}

namespace {

// The per-pile results of a pushover step, three- or two-dimensional.
void pushover_step(bool two_d) {
  const int n = two_d ? 3 : 6;
  const int32_t npile = RUNCTL.NPILE < MXPILE ? RUNCTL.NPILE : MXPILE;

  // The axial indicator of the summary tables: 1 when every pile has a user
  // load-settlement curve, else -1.
  int32_t ILSFLG = 1;
  for (int32_t p = 1; p <= npile; ++p) {
    if (PILTAB.ILSCRV(p) <= 0) {
      ILSFLG = -1;
      break;
    }
  }

  write_formatted(unit::REPORT2, FMT_PILES_REPORT2);
  int32_t hinged_z = 0, hinged_y = 0;

  // The snapshot is 48 KB: it lives on the heap (no pile is written when
  // it cannot be had).
  std::unique_ptr<PileSnapshot> snapshot(new (std::nothrow) PileSnapshot);
  open_unit(unit::TMPTAB, FILNAM.NAME[namesdat::TMPTAB]);
  for (int32_t p = 1; p <= npile && snapshot; ++p) {
    PileSnapshot& s = *snapshot;
    take_snapshot(s, p, 0);
    SETTHR(CURCTL.CTL.NTHREQ, npile, 1);
    const double start = omp_get_wtime();
#pragma omp parallel for schedule(static, 1)
    for (int item = 0; item < 2; ++item) {
      if (item == 0) {
        write_report2_block(s, n);
      } else {
        write_step_records(s, n, hinged_z, hinged_y);
      }
    }
    RUNTIM.TPRINT += omp_get_wtime() - start;
  }
  close_unit(unit::TMPTAB);

  PrintSwitches sw;
  PRTSW(0, ILSFLG, CURCTL.CTL.IAXVAR, RUNCTL.IANTYP, sw);
  const int32_t level = CURCTL.CTL.IOUTLV;
  const auto table = two_d ? TABWR2DP : TABWRP;
  table(2, 1, npile, RUNCTL.IANTYP, sw, level);
  table(2, 2, npile, RUNCTL.IANTYP, sw, level);
  write_formatted(unit::SUMMARY, FMT_EFFECTS);
  if (level >= 2) write_formatted(unit::RESULTS, FMT_EFFECTS);
  table(3, 1, npile, RUNCTL.IANTYP, sw, level);
  table(3, 2, npile, RUNCTL.IANTYP, sw, level);

  if (hinged_z + hinged_y > 0) {
    const bool feet = RUNCTL.IUNITS == 1;
    const Format& head = two_d ? (feet ? FMT_HINGE_HEAD_FT_2D : FMT_HINGE_HEAD_M_2D)
                               : (feet ? FMT_HINGE_HEAD_FT : FMT_HINGE_HEAD_M);
    write_formatted(unit::SUMMARY, FMT_HINGE_TITLE);
    write_formatted(unit::SUMMARY, head);
    if (level >= 2) {
      write_formatted(unit::RESULTS, FMT_HINGE_TITLE);
      write_formatted(unit::RESULTS, head);
    }
    HINGWR();
    if (!two_d) hinge_rows(HINGES.HINGY, HINGES.NHINGY, "Y-DIR");
  }
}

}  // namespace

void ENVEWRP() { pushover_step(false); }

void ENVEWR2DP() { pushover_step(true); }

namespace {

// One summary table of a pushover step (the headings of the along-pile
// quantities follow the column labels already set for the analysis type).
void pushover_table(bool two_d, int32_t COORD, int32_t ITEM, int32_t NPILE, int32_t /*IANTYP*/,
                    const PrintSwitches& IPRSW, int32_t IOUTLV) {
  int value_record = 0;
  if (COORD == 2 && (ITEM == 1 || ITEM == 2)) {
    value_record = ITEM == 1 ? 3 : 4;
  } else if (COORD == 3 && (ITEM == 1 || ITEM == 2)) {
    value_record = ITEM == 1 ? 5 : 7;
  } else {
    return;
  }
  const bool along = COORD == 3;
  const bool minimum = ITEM == 1;
  const int S = unit::SUMMARY, R = unit::RESULTS;

  // 1. Title and column heading: on the output results file from output
  // level 2, with their rows, so that no heading stands there without its
  // rows (the step's values of each pile are on the second report file).
  const UNITLB_T& lb = UNITLB;
  const auto L2 = lb.ULEN2(), R3 = lb.URAD(), F3 = lb.UFOUT3(), D1 = lb.UDASH();
  // Pile-top values of the table: 3D six; 2D three displacements, or three
  // reactions and the stress.
  const int ntop = two_d ? (ITEM == 1 ? 3 : 4) : 6;
  if (!along) {
    for (int u : {S, R}) {
      if (u == R && IOUTLV < 2) continue;
      if (two_d) {
        // The heading line of the summary table in pile axes, without its
        // underline.
        write_formatted(u, ITEM == 1 ? FMT_TOP_DISP_TITLE : FMT_TOP_REACT_TITLE);
        write_record(u);
        top_heading_2d(u, 2, ITEM, true);
      } else if (ITEM == 1) {
        write_formatted(u, FMT_TOP_DISP_TITLE);
        write_formatted(u, FMT_TOP_DISP_HEAD, L2, L2, L2, R3, R3, R3);
      } else {
        write_formatted(u, FMT_TOP_REACT_TITLE);
        write_formatted(u, FMT_TOP_REACT_HEAD, F3, F3, F3, F3, D1, L2, F3, D1, L2, F3, D1, L2);
      }
    }
  } else if (minimum) {
    ALPHDR(4, IPRSW);
    if (IOUTLV >= 2) ALPHDR(3, IPRSW);
  }

  // 2.-4. The extremes over the piles, read back record by record. A file
  // that cannot be opened, or that ends early, gives the extremes of the
  // piles read so far.
  double VAL[NALPQ] = {}, DEPTH[NALPQ] = {}, VMIN[NALPQ] = {}, VMAX[NALPQ] = {};
  double LOCMIN[NALPQ] = {}, LOCMAX[NALPQ] = {};
  int32_t IMIN[NALPQ], IMAX[NALPQ];
  for (int k = 0; k < NALPQ; ++k) IMIN[k] = IMAX[k] = 1;
  std::string label = "     ";
  FieldReader in;
  read_pile_records(NPILE, [&](int32_t i, int r, const std::string& record) {
    int32_t ip = 0;
    if (r == value_record) {
      if (along) {
        read_extreme_record(in, record, ip, VAL);
      } else {
        if (two_d) {
          read_top_record_2d(in, record, ip, VAL);
        } else {
          read_top_record(in, record, 6, ip, VAL);
        }
        MNMXIDX(i, ntop, IMIN, IMAX, VAL, VMIN, VMAX);
      }
    } else if (along && r == value_record + 1) {
      read_depth_record(in, record, label, DEPTH);
      MNMXLOC(i, NALPQ, VAL, DEPTH, IMIN, IMAX, VMIN, VMAX, LOCMIN, LOCMAX);
    }
  });

  // 5. and 6. The extreme rows on the output summary file and, at output
  // level 2, on the output results file.
  for (int u : {S, R}) {
    if (u == R && IOUTLV < 2) continue;
    if (!along && two_d) {
      write_top_extremes_2d(u, ntop, VMIN, VMAX, IMIN, IMAX);
    } else if (!along) {
      write_top_extremes(u, 1, 6, VMIN, VMAX, IMIN, IMAX);
    } else {
      const double* v = minimum ? VMIN : VMAX;
      const int32_t* piles = minimum ? IMIN : IMAX;
      const double* loc = minimum ? LOCMIN : LOCMAX;
      write_formatted(u, minimum ? FMT_MIN_ALONG : FMT_MAX_ALONG);
      for (int k = 1; k <= NALPQ; ++k) {
        if (IPRSW(k) > 0) OUTREAL(u, 12, 4, v[k - 1]);
      }
      OUTEOL(u);
      write_formatted(u, FMT_PILES_ALONG);
      for (int k = 1; k <= NALPQ; ++k) {
        if (IPRSW(k) <= 0) continue;
        OUTINT(u, 6, piles[k - 1]);
        OUTBLK(u, 6);
      }
      OUTEOL(u);
      write_formatted(u, FMT_DEPTH_ALONG, label);
      for (int k = 1; k <= NALPQ; ++k) {
        if (IPRSW(k) > 0) OUTREAL(u, 12, 4, loc[k - 1]);
      }
      OUTEOL(u);
    }
  }
}

}  // namespace

void TABWR2DP(int32_t COORD, int32_t ITEM, int32_t NPILE, int32_t IANTYP,
              const PrintSwitches& IPRSW, int32_t IOUTLV) {
  pushover_table(true, COORD, ITEM, NPILE, IANTYP, IPRSW, IOUTLV);
}

void TABWRP(int32_t COORD, int32_t ITEM, int32_t NPILE, int32_t IANTYP, const PrintSwitches& IPRSW,
            int32_t IOUTLV) {
  pushover_table(false, COORD, ITEM, NPILE, IANTYP, IPRSW, IOUTLV);
}

}  // namespace korva
