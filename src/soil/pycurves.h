// Whole p-y curves after the analysis: the printing of the curves that the
// input requests (TABLE N, on the output echo and plot output files) and the
// section and p-y blocks of the curve export file. Both run once, on the
// driver's thread, after every load case and combination; they move node 1
// (and node 2 with it) of the piles they visit and change the piles' layer
// node ranges, which nothing reads afterwards.
#pragma once

#include <cstdint>

namespace korva {

// Prints the p-y curves that the input requests, with the run's printing
// mode RUNCTL.IPYPRT (1, or -1 to let every other layer that holds a node
// generate too) and PYWHL.IPYSTO = 0 set by the caller. Every refused
// request is reported with its reason on the output echo file and marked on
// the plot output file. A soil lookup that fails ends that request's curve
// (its warning written at once); the first such status is left in ISTAT and
// the later requests are still printed.
void PYPRT(int32_t& ISTAT);

// The section block (kind 0) of pile k on the curve export file: the pile's
// length, head and orientation, then the section properties at the middle
// of each of the CRVSTO.IEXPST intervals. STATUS is not changed.
void SECTPLT(int32_t k, int32_t& STATUS);

// The p-y block (kind 1) of pile k: at each of the IEXPST + 1 interval ends
// the curve of the soil over the half intervals above and below it,
// mirrored about the origin. Expects PYWHL.IPYSTO = 1 and RUNCTL.IPYPRT = 1.
// A soil lookup that fails leaves its status in STATUS (its warning written
// at once) and the block is still written whole.
void PYPLOT(int32_t k, int32_t& STATUS);

// Moves node 1 of pile k to the coordinate x (node 2 by the same amount, so
// that the node spacing holds) and gives node 1 to the first of the nlayer
// layers whose bottom lies below x: only that layer starts at node 1, and it
// and every deeper layer end at node 1 (the deepest one also when no layer
// qualifies).
void move_node_one(int32_t k, double x, int32_t nlayer);
// The layer that move_node_one gives node 1 at x: the first of the nlayer
// layers whose bottom lies below x (so a layer's top belongs to it), 0 when
// none does.
int32_t node_one_layer(double x, int32_t nlayer);
// Lets the p-y generation (whole-curve mode) run on pile k with the layers
// that move_node_one left; a soil lookup that fails sets `status`, its
// warning written at once.
void generate_node_one(int32_t k, int32_t& status);

}  // namespace korva
