// Distributed load and free-field soil movement of the current case at the
// nodes of one pile: the profiles of the load set-up interpolated at the
// node positions along the pile axis, zero outside them.
//
// v[j - 1] receives the value at node j, j = 1 (head) to INC + 1 (tip).
// The routines read row p of the profile tables and write only v: they run
// inside the parallel loops over the piles. Callers call them only when the
// pile's point count for the case is not zero.
#pragma once

namespace korva {

void DLNODY(int p, double v[]);
void DLNODZ(int p, double v[]);
void SMNODY(int p, double v[]);
void SMNODZ(int p, double v[]);

}  // namespace korva
