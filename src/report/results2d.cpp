// The two-dimensional results writer of an analysed case and of the
// envelopes over load cases and over combinations. The piles are written as in three dimensions
// (report/pilesnapshot.h), with three components per pile-top vector: the
// displacements X, Y and the slope, the forces X, Y and the moment, then
// the pile-top stress.
#include "common/envtables.h"
#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "report/pilesnapshot.h"
#include "report/report.h"

namespace korva {

namespace {

const Format FMT_TOP_GLOBAL(
    "(8X,'DISP.X,',A2,3X,'DISP.Y,',A2,5X,'SLOPE',5X,'FOR.X,',A3,3X,'FOR.Y,',A3,3X,'BM,',A3,A1,"
    "A2,3X,'STRESS,',A3,A1,A2,A2,A1,/)");
const Format FMT_TOP_LOCAL(
    "(8X,'DISP.x,',A2,3X,'DISP.y,',A2,5X,'SLOPE',5X,'AXIAL,',A3,4X,'LAT,',A3,4X,'BM,',A3,A1,"
    "A2,3X,'STRESS,',A3,A1,A2,A2,A1,/)");

// A pile-top value row: 6 blanks, the displacements, the forces and, after
// 4 blanks, the stress, each in a field of 12 with 4 digits.
void top_row(const double* top, double stress) {
  const int u = unit::RESULTS;
  OUTBLK(u, 6);
  for (int k = 0; k < 3; ++k) OUTREAL(u, 12, 4, top[k]);
  for (int k = 3; k < 6; ++k) OUTREAL(u, 12, 4, UNITKI(top[k]));
  OUTBLK(u, 4);
  OUTREAL(u, 12, 4, UNITKI(stress));
  OUTEOL(u);
}

// Work item 0: the pile's block of the second report file.
void write_report2_block(const PileSnapshot& s, const WriterCall&) { report2_pile_block(s, 3); }

// Work item 1: the temporary table records and the output results block.
void write_results_block(const PileSnapshot& s, const WriterCall& call) {
  top_records(s, 3);
  if (call.top_level >= 1) {
    const UNITLB_T& lb = UNITLB;
    const auto L2 = lb.ULEN2(), F3 = lb.UFOUT3(), D1 = lb.UDASH();
    const int u = unit::RESULTS;
    pile_top_title(s.ip);
    write_formatted(u, FMT_TOP_GLOBAL, L2, L2, F3, F3, F3, D1, L2, F3, lb.USLASH(), L2, lb.UPOW(),
                    lb.USQR());
    top_row(s.TG, s.TG[6]);
    axes_title(false);
    write_formatted(u, FMT_TOP_LOCAL, L2, L2, F3, F3, F3, D1, L2, F3, lb.USLASH(), L2, lb.UPOW(),
                    lb.USQR());
    top_row(s.TL, s.TG[6]);
  }
  along_pile_table(s, call);
}

}  // namespace

void ENVEWR2D(int32_t KIND, int32_t MM) {
  write_results(KIND, MM, 3, write_report2_block, write_results_block, SUMWR2D);
}

}  // namespace korva
