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

}  // namespace korva
