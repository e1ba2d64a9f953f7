// A pile's results as the parallel report writers read them: each work item
// takes one snapshot of the pile's pile-top and along-pile rows and writes
// its block from it, and the second report file's value rows of the blocks.
#pragma once
#include <cstdint>

#include "common/runtables.h"
#include "report/report.h"

namespace korva {

struct PileSnapshot {
  int32_t ip = 0;
  double TG[NPTOP] = {};  // structure axes: 6 displacements and rotations, 6 forces and moments, stress
  double TL[NPTOP] = {};  // pile axes (its stress is not used: both tables print TG(13))
  AlongPileBlock V;       // along-pile values at the node slots 4 .. last
  int32_t last = 3;       // last node INC + 4 (3 when the pile has no valid property set)
  double HINC = 0.0;
  int32_t ILSCRV = 0;
};

// Increments and increment length of pile p's property set: the last node
// slot INC + 4 (3 when the pile has no valid property set) kept within the
// node table, and the node spacing.
void pile_nodes(int32_t p, int32_t& last, double& HINC);

// The snapshot of pile p: the current case (MM < 1), the minima (MM 1) or
// the maxima (MM 2) of the envelope.
void take_snapshot(PileSnapshot& s, int32_t p, int32_t MM);

// One row of the second report file: 5 blanks, the n displacements and
// rotations (3D 6, 2D 3), 5 blanks, the n forces and moments that follow
// them in `top`, the stress.
void report2_row(const double* top, double stress, int n = 6);

// ---- the pieces that the results writers in two and three dimensions share ----

// What a writer call writes and with which controls.
struct WriterCall {
  int32_t KIND = 0;
  int32_t IENVF = 0;
  int32_t top_level = 0;    // output level of the pile-top tables (0: none)
  int32_t along_level = 0;  // output level of the along-pile table (0: none)
  int32_t step = 0;         // node print step of the along-pile table
};

// The heading of a pile's pile-top tables on the output results file (the
// pile line, the title and the structure-axes title), and the title of the
// structure-axes (global) or pile-axes tables.
void pile_top_title(int32_t ip);
void axes_title(bool global);

// The results writer of a case or envelope (KIND and MM as for ENVEWR) with
// n components per cap and pile-top vector (6, or 3 in two dimensions):
// the envelope headings and cap table, the TABLE M line of the second
// report file, then every pile, one after the other, each in a parallel
// region of two work items: item0 the only writer of the second report
// file, item1 of the temporary table file (opened around the loop) and the
// output results file (the region's wall time goes to TPRINT); last the
// summary tables.
using PileBlockWriter = void (*)(const PileSnapshot& s, const WriterCall& call);
using SummaryWriter = void (*)(int32_t NPILE, const PrintSwitches& SW);
void write_results(int32_t KIND, int32_t MM, int32_t n, PileBlockWriter item0,
                   PileBlockWriter item1, SummaryWriter summary);

// Work item 0 of a pile with n components per pile-top vector: the block of
// the second report file (the pile line, the two pile-top rows with the
// stress TG(2n + 1), and the along-pile values).
void report2_pile_block(const PileSnapshot& s, int n);
// Records 1 to 4 of the pile on the temporary table file: the n
// displacements, then the n forces and the stress (after UNITKI), in
// structure axes and in pile axes.
void top_records(const PileSnapshot& s, int n);
// The pile's along-pile table on the output results file (by the call's
// level) and its records 5 to 8 of the temporary table file.
void along_pile_table(const PileSnapshot& s, const WriterCall& call);

}  // namespace korva
