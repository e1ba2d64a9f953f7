// Placeholder bodies until the axial and torsional head responses are built.
#include "pile/pilef.h"

namespace korva {

void AXIAL(int32_t, double& F, double, SlotValues& AXU, SlotValues& AXN, PileWork&, PileOutcome&) {
  F = 0.0;
  AXU.fill(0.0);
  AXN.fill(0.0);
}
void AXIAL2D(int32_t p, double& F, double d, SlotValues& AXU, SlotValues& AXN, PileWork& w,
             PileOutcome& out) {
  AXIAL(p, F, d, AXU, AXN, w, out);
}
void TORQUE(int32_t, double& T, const double[6], PileOutcome&) { T = 0.0; }
void write_head_warning(const HeadWarning&) {}

}  // namespace korva
