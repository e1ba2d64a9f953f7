// The envelope cells of the results and the cells of the current case that
// the results writers read.
//
// The envelope requests of the input (switch, output level and node step of
// the load-case and of the combination envelopes, and their print switches)
// are the cells of ENVCTL in common/inputtables.h; the writers read them
// there under these names:
//   IOUTE1 = ENVCTL.ENVOLC, NPRVE1 = ENVCTL.ENVNPC   (load-case envelopes)
//   IOUTE2 = ENVCTL.ENVOLB, NPRVE2 = ENVCTL.ENVNPB   (combination envelopes)
//   print switches ENVCTL.ENVSW(1, k) and ENVCTL.ENVSW(2, k).
// This header holds only what the run adds to them.
#pragma once

#include <cstdint>

#include "common/inputtables.h"
#include "common/runtables.h"
#include "common/table.h"

namespace korva {

// Blocks of the pile-cap envelope CAPENVA(block, component).
inline constexpr int CAPMXL = 1;  // maximum of the cap load at the origin
inline constexpr int CAPMXD = 2;  // maximum of the cap displacement at the origin
inline constexpr int CAPMNL = 3;  // minimum of the cap load
inline constexpr int CAPMND = 4;  // minimum of the cap displacement

// ---- ENVRES: envelope state of the run ----
struct ENVRES_T {
  // Four blocks of six components, one after the other: components in the
  // order of the cap degrees of freedom (three dimensions: X, Y, Z, then
  // about X, Y, Z; two dimensions: the first three).
  FixedTable<double, 4, NCAPDF> CAPENVA;
  // 1 until the first result of the current series (load cases, then
  // combinations) has initialised the envelopes; the solvers count it up.
  int32_t NCASEA = 1;
  // Cases of the current series handed to the flexible cap: their piles'
  // results stay in the plate files, and the envelopes leave them out.
  int32_t NFLEXA = 0;
  // Per case or combination of the current series, the share of its load
  // (percent) at which it fell short where its results entered the
  // envelopes; 0 where it carried its whole load or entered none.
  FixedTable<double, MXCASE> SHORTA;
  // Per case or combination of the current series, 1 where its results
  // entered the envelopes from a state that leaves piles beyond the end of
  // their curves, else 0.
  FixedTable<int32_t, MXCASE> BEYONDA;
  // 1 while the results being stored are a load case's own result (under
  // its total load, or the share of it it ended at) or a combination's:
  // only these enter the envelopes. 0 during the results pass of a
  // pushover step, or of a failed stiffness point or target trial, whose
  // state stands beside the case in the reports but is no result of it.
  int32_t IFOLDA = 1;
  // The solver's copies of the output level and the node print step of the
  // case being written (IOUTLV, NPREVN of the current case controls).
  int32_t IOUTLW = 0;
  int32_t NPRVW = 0;
};
extern ENVRES_T ENVRES;

// ---- CURCTL: the case being written, as the results writers see it ----
// These cells belong to the analysis loop's current-case controls and its
// analysis state; the loop sets them before every case, combination or
// point.
struct CURCTL_T {
  int32_t ICASE = 0;   // number of the load case or combination
  int32_t ICOMB = 0;   // 0 while load cases run, else the combination's number
  int32_t ILINSP = 0;  // 1 while the equivalent stiffnesses are read back as springs
  // The solution controls of the case or combination being analysed, its
  // row of the input taken whole before the analysis (CURCTL.CTL.TOLCAP);
  // the number of load cycles that the criteria use is CTL.load_cycles().
  // Before the first case: static loading, one cycle, every node printed.
  SolutionControls CTL{.ISTATC = 1, .NCYCLE = 1, .NPREVN = 1};
  int32_t IMODE = 0;    // analysis mode (0 plain, 1-10 flexibility, 11+ loaded state)
  int32_t IPUSH = 0;    // incremental (pushover) analysis
  double RFBEND = 1.0;  // bending resistance factor of a combination
  double RFSHR = 1.0;   // shear resistance factor of a combination
  int32_t NPTVAL = 0;   // count of the stiffness point values of the case
  int32_t NPUSHP = 0;   // count of the pushover load factors of the case
};
extern CURCTL_T CURCTL;

// Copy the controls of load case `c` (1..NLCASE) or load combination `b`
// (1..NLCOMB) into CURCTL: the solution controls that both give, whole, then for a
// load case the resistance factors 1.0 and its own mode, pushover switch and
// counts, for a combination its resistance factors, mode 0 and one point
// (ANCTL.NPOINT; its pushover switch and counts are left as they are).
// Both reset the thread count of the case (NTHUSD) to 1.
void copy_case_controls(int32_t c);
void copy_combination_controls(int32_t b);

// Puts the envelope state and the case cells back to their state before a
// run.
void reset_envelope_tables();

// The results of the current case or combination enter the envelopes (as
// they do while NCASEA is 1, in place of what the envelopes held), at
// `percent` of its load: a share below 100 is kept for the envelope's note.
void note_envelope_entry(double percent);
// The results of the current case or combination entered the envelopes
// from a state that leaves piles beyond the end of their curves: kept for
// the envelope's note. Called after note_envelope_entry.
void note_envelope_beyond();

}  // namespace korva
