// Loads of the current analysis: the equivalent load at the cap origin, the
// prescribed cap conditions, and the distributed loads and soil movements
// placed on the pile nodes.
//
// Load vectors hold six components in the order of the pile-group axes:
// forces along X (vertical), Y, Z, then moments about X, Y, Z. A 2D analysis
// uses components 1, 2 and 6. Arrays are indexed from 0 in C++ (component 1
// is v[0]).
#pragma once

#include <cstdint>

namespace korva {

// ---- equivalent load at the origin ----
void EQLOADC(int32_t icase, double eq[6]);
void EQLOADM(int32_t icomb, double eq[6]);
void CAPBC(int32_t icase, double eq[6], double frc[6], double disp[6], double loc[6],
           int32_t iflg[6]);
void CAPBC3(int32_t icase, double eq[6], double frc[6], double disp[6], double loc[6],
            int32_t iflg[6]);
void EQLOADD(double eq[6]);

}  // namespace korva
