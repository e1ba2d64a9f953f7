// The analysis loop's state of the current point, read by the solvers, the
// end-of-solve reports and the cap stiffness estimation, and the cells of the
// target-deflection iteration.
//
// The analysis loop fills them before every load case, combination or point
// (the mode IMODE, the case number ICASE and ICOMB stand in CURCTL,
// common/envtables.h). The family starts clean in every run:
// reset_analysis_state() puts it back.
#pragma once

#include <cstdint>

#include "common/inputtables.h"
#include "common/table.h"

namespace korva {

// Load factors of the points of a point loop: the stiffness levels of the
// case, then its pushover factors.
inline constexpr int MXPNTF = MXPTV + MXPSF;

struct ANCTL_T {
  // Estimation mode of the point: 0 ordinary solution, 1 a point of a
  // stiffness column (only cap component IPOINT moves), 2 a point of a
  // flexibility column.
  int32_t ISTFLP = 0;
  int32_t IINCPT = 0;  // 1 or more inside a pushover run
  int32_t NPOINT = 0;  // points of the current point loop
  int32_t IPOINT = 0;  // current point; the cap component of an estimation point
  int32_t IDOF = 0;    // the integer at the head of each estimation record
  // Per cent of its load at which the last solve of a point stopped short
  // (the last converged fraction); 0 when it carried the whole load or
  // reached no solution at all. Set by the solvers at the end of each solve.
  double PCTSHT = 0.0;
  // 1 when the last solve of a point completed in a state that leaves piles
  // beyond the end of their curves, else 0. Set with PCTSHT.
  int32_t BEYOND = 0;
  FixedTable<double, MXPNTF> PNTFAC;  // load factor of each point
  // The case's point values (stiffness levels, then in the loaded-state mode
  // the target block), kept from the last case that had any.
  FixedTable<double, MXPTV> PTVAL;
  FixedTable<double, MXPSF> PSHFAC;  // pushover load factors of the case
  // Pushover keep flags: load components X, Y, rotation about Z, Z, rotation
  // about Y, rotation about X, then the distributed loads and the soil
  // movements; non-zero keeps the item at its full value.
  FixedTable<int32_t, 8> KEEPFL;
};
inline ANCTL_T ANCTL;

// Trials a target-deflection point keeps.
inline constexpr int MXTGT = 20;

// The target-deflection iteration: set by the analysis loop, read and
// written by the solvers.
struct TGTHIST_T {
  int32_t ITGSW = 0;   // 1 when the case is iterated to a target cap deflection
  // State word: 2 while the target loop runs, 1 at its iteration limit, 3 for
  // the final pass; the solvers set 0 when the target is met or after the
  // final pass, -1 when the point failed or issued pile warnings.
  int32_t ITGST = 0;
  // Why the solvers set ITGST to -1: true when the last iteration issued
  // pile warnings, false when no load step converged or, with
  // stopped_short, when the search ended on a trial that stopped short of
  // its load while only the controlled component is scaled (no state of the
  // search).
  bool failed_on_warnings = false;
  bool stopped_short = false;
  int32_t ITGCMP = 0;    // cap component 1..6 compared with the target
  double TGTDEF = 0.0;   // target deflection
  double TGTTOL = 0.0;   // tolerance in per cent
  double TGTCMP = 0.0;   // computed displacement of component ITGCMP
  // The trials of the point: computed displacement and load factor, kept in
  // ascending order of factor, with the first pair of the case's first point.
  int32_t TGTCNT = 0;
  FixedTable<double, MXTGT> TGTX, TGTF;
  double TGTX0 = 0.0, TGTF0 = 0.0;
  double TGTCUR = 0.0;   // load factor of the current trial
  int32_t TGTSGL = 0;    // 1: only the load component of ITGCMP is scaled
  // Asked by the solvers after a trial that missed the target while trials
  // remain (`stopped`: it stopped short of its load, at `share` per cent of
  // it, 0 where no load step converged): it records the trial and chooses
  // the next factor (next_factor). False when the search has no further
  // trial to make, so that this trial ends the point with its verdict
  // (why_ended says why).
  bool (*next_trial)(bool stopped, double share) = nullptr;
  double next_factor = 0.0;
  // Why a search ended before its trial limit without meeting its target.
  enum class Ended { no, factor_tried, trials_stop_short, same_displacement };
  Ended why_ended = Ended::no;
  // The last trial of the point that stopped short of its load: its factor
  // and the share it reached (per cent); a share below 0 when none did.
  double stop_factor = 0.0;
  double stop_share = -1.0;
  // The factors the point's trials asked for, in the order tried.
  int32_t ntried = 0;
  FixedTable<double, MXTGT> tried;
};
inline TGTHIST_T TGTHIST;

inline void reset_analysis_state() {
  renew(ANCTL);
  renew(TGTHIST);
}

}  // namespace korva
