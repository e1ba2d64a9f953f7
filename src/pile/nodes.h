// Node generation of a pile: the nodes along the pile axis (XNODE) and in
// depth (DNODE), and the first and last node of the pile in every soil layer
// (NDLAYF, NDLAYL) of the node table NODTAB.
//
// Nodes are numbered 1 (the head) to INC + 1 (the tip) of the pile's
// property set, spaced LEN / INC along the axis; the depths advance by the
// same spacing, times the cosine of the batter when the depth of batter
// piles is adjusted. Positions are formed by repeated addition, so the rows
// of a pile are the same, bit for bit, at every call for a given model: a
// caller may generate them once per pile before its loops, or at every
// evaluation, with the same result.
//
// Threads. The routines run inside the parallel loops over the piles. They
// write only row p of the node table and what the caller hands them:
// - `status`, the caller's status cell of this pile: set to 3 (NODE) or 13
//   (NODE2D) when the pile reaches below the deepest soil layer, and never
//   cleared (a code that an earlier step of the same pile left there stays;
//   a caller that wants it cleared does so itself);
// - `failure`, the pile's failure record: it receives the fatal message of
//   the pile instead of a write to the shared report files. After the loop
//   the caller writes the records of the failed piles in pile order with
//   write_node_failure and reduces the statuses (the first in pile order
//   wins), so the reports are the same for every thread count.
#pragma once

#include <cstdint>

namespace korva {

// The fatal message of one pile, kept until the caller writes it: the
// pile's length along its axis (internal units), which the message prints.
struct NodeFailure {
  bool pending = false;
  double length = 0.0;
};

// Three dimensions: head at XHEAD(p); failure status 3.
void NODE(int32_t p, int32_t& status, NodeFailure& failure);
// Two dimensions: head at XOFF(p); failure status 13.
void NODE2D(int32_t p, int32_t& status, NodeFailure& failure);

// Writes a pending failure message on the output results file and then on
// the runtime file (three empty records and three lines each) and clears
// the record; nothing for a record that holds none. Called on one thread.
void write_node_failure(NodeFailure& failure);

}  // namespace korva
