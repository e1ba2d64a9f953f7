// The input tables of the load cases and load combinations, filled once per
// run by the input reader, as read and in the units of the input. Rows are
// numbered by their position in the file: the number written in a record is
// never used as an index.
#pragma once

#include <cstdint>
#include <string>

#include "common/table.h"

namespace korva {

// ---- limits of the input tables ----
inline constexpr int MXCASE = 100;  // load cases
inline constexpr int MXCOMB = 100;  // load combinations
inline constexpr int MXMEMB = 100;  // member cases of a combination
inline constexpr int MXCONC = 100;  // concentrated loads of a case
inline constexpr int MXASGN = 100;  // distributed-load or soil-movement assignments of a case
inline constexpr int MXPTV = 25;    // point values of the stiffness estimation of a case
inline constexpr int MXPSF = 25;    // pushover load factors of a case
inline constexpr int NPRSW = 29;    // print switches of a table row (25 from the input)
inline constexpr int NPRSWI = 25;   // print switches given in the input

// A distributed-load or soil-movement assignment: the piles INI_PILE to
// END_PILE by INC_PILE take set SET_Y times FACTOR_Y along Y and set SET_Z
// times FACTOR_Z along Z.
struct ASSIGN {
  int32_t NUM;  // record number as written (not used)
  int32_t AXIS;
  int32_t INI_PILE, END_PILE, INC_PILE;
  int32_t SET_Y;
  double FACTOR_Y;
  int32_t SET_Z;
  double FACTOR_Z;
};

// The load cases, one row per case.
struct LCASE_T {
  int32_t NLCASE = 0;
  FixedTable<int32_t, MXCASE> LCRSV1, LCRSV2;  // stored, not used
  FixedTable<int32_t, MXCASE> LCNTHR;          // requested number of threads
  FixedTable<int32_t, MXCASE> LCSTAT;          // 1 static loading, 0 cyclic
  FixedTable<int32_t, MXCASE> LCNCYC;          // number of load cycles
  FixedTable<int32_t, MXCASE> LCMXIC;          // maximum iterations of the foundation
  FixedTable<int32_t, MXCASE> LCMXIP;          // maximum iterations of the pile analysis
  FixedTable<double, MXCASE> LCTOLC;           // tolerance on the pile-cap movement
  FixedTable<double, MXCASE> LCTOLP;           // tolerance on the pile deflections
  FixedTable<double, MXCASE> LCFINC;           // load increment factor
  FixedTable<double, MXCASE> LCFMIN;           // minimum load increment factor
  FixedTable<std::string, MXCASE> LCNAME;      // case name, 80 characters
  FixedTable<int32_t, MXCASE> LCTYPE;          // load type code
  FixedTable<int32_t, MXCASE> LCMODE;          // analysis mode (0 plain, 1-10 flexibility, 11+ loaded state)
  FixedTable<int32_t, MXCASE> LCCSE1, LCCSE2;  // options of the stiffness-estimation output
  FixedTable<int32_t, MXCASE> LCRSV3, LCRSV4;  // stored, not used
  FixedTable<int32_t, MXCASE> LCDLOP;          // distributed-load option
  FixedTable<int32_t, MXCASE> LCSPEC;          // 1: prescribed cap values (CASEBC) follow
  FixedTable<int32_t, MXCASE> LCOUTL;          // output level
  FixedTable<int32_t, MXCASE> LCNPRV;          // print results every n nodes
  FixedTable<double, MXCASE> LCSCAL;           // scale factor of the loads
  FixedTable<int32_t, MXCASE> LCALTT;          // non-zero: alternative cap tolerances
  FixedTable<double, MXCASE> LCTOLD;           // alternative tolerance on the cap deflection
  FixedTable<double, MXCASE> LCTOLR;           // alternative tolerance on the cap rotation
  FixedTable<int32_t, MXCASE> LCAXVR;          // variation of the axial load at the piles
  FixedTable<int32_t, MXCASE> LCSKIP;          // 1: the case is not analysed
  FixedTable<int32_t, MXCASE> LCEIPV;          // EI from the previous iteration
  FixedTable<int32_t, MXCASE> LCPUSH;          // incremental (pushover) analysis
  FixedTable<int32_t, MXCASE> LCNPSF;          // number of pushover load factors
  FixedTable<int32_t, MXCASE> LCRSV5;          // stored, not used
  FixedTable<int32_t, MXCASE, NPRSW> LCPRSW;   // print switches
  FixedTable<int32_t, MXCASE> LCNCON;          // concentrated loads: count
  // Per load: FX, FY, MZ, FZ, MY, MX, then X, Y, Z of the point of application.
  FixedTable<double, MXCASE, MXCONC, 9> LCCONC;
  FixedTable<int32_t, MXCASE> LCNDST;          // distributed-load assignments: count
  FixedTable<ASSIGN, MXCASE, MXASGN> LCDIST;
  FixedTable<int32_t, MXCASE> LCNPTV;          // point values: count
  FixedTable<double, MXCASE, MXPTV> LCPTV;
  FixedTable<double, MXCASE, MXPSF> LCPSF;     // pushover load factors
  // Per component (X, Y, rotation Z, Z, rotation Y, rotation X, distributed
  // loads, soil movements): non-zero = kept constant during a pushover.
  FixedTable<int32_t, MXCASE, 8> LCKEEP;
  FixedTable<int32_t, MXCASE> LCNSMV;          // soil-movement assignments: count
  FixedTable<ASSIGN, MXCASE, MXASGN> LCSMOV;
};
extern LCASE_T LCASE;

// Prescribed cap values of the cases with LCSPEC = 1, per component in the
// order X, Y, rotation Z, Z, rotation Y, rotation X.
struct CASEBC_T {
  FixedTable<int32_t, MXCASE, 6> BCFLAG;  // 0 displacement prescribed, else load given
  FixedTable<double, MXCASE, 6> BCVALA;   // (displacement, load) of X, Y, rotation Z
  FixedTable<double, MXCASE, 6> BCVALB;   // (displacement, load) of Z, rotation Y, rotation X
  FixedTable<double, MXCASE, 3> BCXYZ;    // the point to which the values refer
};
extern CASEBC_T CASEBC;

// The load combinations, one row per combination.
struct LCOMB_T {
  int32_t NLCOMB = 0;
  FixedTable<int32_t, MXCOMB> CBRSV1, CBRSV2;
  FixedTable<int32_t, MXCOMB> CBNTHR, CBSTAT, CBNCYC, CBMXIC, CBMXIP;
  FixedTable<double, MXCOMB> CBTOLC, CBTOLP, CBFINC, CBFMIN;
  FixedTable<std::string, MXCOMB> CBNAME;     // combination name, 80 characters
  FixedTable<double, MXCOMB> CBRFB;           // bending resistance factor
  FixedTable<double, MXCOMB> CBRFS;           // shear resistance factor
  FixedTable<int32_t, MXCOMB> CBNMEM;         // number of member cases
  FixedTable<int32_t, MXCOMB> CBOUTL, CBNPRV, CBALTT;
  FixedTable<double, MXCOMB> CBTOLD, CBTOLR;
  FixedTable<int32_t, MXCOMB> CBAXVR, CBSKIP, CBEIPV, CBRSV3;
  FixedTable<int32_t, MXCOMB, NPRSW> CBPRSW;  // print switches
  FixedTable<int32_t, MXCOMB, MXMEMB> CBCASE;  // member load case
  FixedTable<double, MXCOMB, MXMEMB> CBFACT;   // its factor
};
extern LCOMB_T LCOMB;

// Envelope requests: the switch (above 0: the envelope is produced), its
// output level and node step, for the load cases and for the combinations,
// and their print switches: ENVSW(1, k) of the case envelopes, ENVSW(2, k)
// of the combination envelopes.
struct ENVCTL_T {
  int32_t IENVLC = 0, ENVOLC = 0, ENVNPC = 0;
  int32_t IENVLB = 0, ENVOLB = 0, ENVNPB = 0;
  FixedTable<int32_t, 2, NPRSW> ENVSW;
};
extern ENVCTL_T ENVCTL;

// Puts every input table back to its state before a run.
void reset_input_tables();

}  // namespace korva
