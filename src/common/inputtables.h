// The input tables: the sections of the input data file, filled once per
// run by the input reader, as read and in the units of the input. Rows are
// numbered by their position in the file: the number written in a record is
// never used as an index. (The load sets and the pile arrangement rows are
// run-wide tables, LDSETS and PILROW of common/runtables.h; their counts are
// here, in INPCNT.)
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "common/soiltype.h"
#include "common/table.h"
#include "common/vectors.h"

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

// A solve applies its load in at most MAX_LOAD_STEPS steps (the retries of
// a step with half the increment among them), so a load increment factor
// below 1 / MAX_LOAD_STEPS never reaches the full load.
inline constexpr int32_t MAX_LOAD_STEPS = 10000;
// A step that fails is retried with half its increment until the increment
// falls below the minimum of the input (a minimum of 0 or below means none).
// Whatever the minimum, the halving ends once the halved increment no longer
// moves the load: below MIN_LOAD_INCREMENT of the whole load (span), or too
// small to change the load level `from` it is added to.
inline constexpr double MIN_LOAD_INCREMENT = 1.0e-12;
inline bool increment_vanishes(double from, double increment, double span) {
  return !(increment >= MIN_LOAD_INCREMENT * span) || !(from + increment > from);
}
// The load fraction that `steps` increments summed to falls short of 1 by
// rounding alone: each sum rounds by at most half a unit in the last place of
// 1, so a shortfall of at most four units of the last place a step is the
// full load reached.
inline bool rounds_to_full_load(double fraction, int32_t steps) {
  return 1.0 - fraction <= 4.0 * std::numeric_limits<double>::epsilon() * double(std::max(steps, 1));
}
// Iteration limits are printed in five columns by the warnings of a cap
// step or a pile that does not close.
inline constexpr int32_t MAX_ITERATION_LIMIT = 99999;

// The solution controls that a load case and a load combination both give
// (their records 1, 2 and 5), one struct for both: the analysis takes the
// row whole into CURCTL.CTL (common/envtables.h) when the case or
// combination runs.
struct SolutionControls {
  int32_t NTHREQ = 0;   // requested number of threads
  int32_t ISTATC = 0;   // 1 static loading, 0 cyclic
  int32_t NCYCLE = 0;   // number of load cycles
  int32_t MAXITC = 0;   // maximum iterations of the foundation
  int32_t MAXITP = 0;   // maximum iterations of the pile analysis
  double TOLCAP = 0.0;  // tolerance on the pile-cap movement
  double TOLPIL = 0.0;  // tolerance on the pile deflections
  double FINCR = 0.0;   // load increment factor
  double FINCMN = 0.0;  // minimum load increment factor
  int32_t IOUTLV = 0;   // output level
  int32_t NPREVN = 0;   // print results every n nodes
  int32_t IALTOL = 0;   // non-zero: alternative cap tolerances
  double TOLCAD = 0.0;  // alternative tolerance on the cap deflection
  double TOLCAR = 0.0;  // alternative tolerance on the cap rotation
  int32_t IAXVAR = 0;   // variation of the axial load at the piles
  int32_t IEIPRV = 0;   // EI from the previous iteration

  // The number of load cycles that the p-y criteria use: NCYCLE, at least 1
  // (a count of 0 or below means one cycle, so that no criterion meets the
  // logarithm of a count below 1).
  double load_cycles() const { return NCYCLE < 1 ? 1.0 : double(NCYCLE); }
};

// The load cases, one row per case.
struct LCASE_T {
  int32_t NLCASE = 0;
  FixedTable<int32_t, MXCASE> LCRSV1, LCRSV2;  // stored, not used
  FixedTable<SolutionControls, MXCASE> LCCTL;  // solution controls
  FixedTable<std::string, MXCASE> LCNAME;      // case name, 80 characters
  FixedTable<int32_t, MXCASE> LCTYPE;          // load type code
  FixedTable<int32_t, MXCASE> LCMODE;          // analysis mode (0 plain, 1-10 flexibility, 11+ loaded state)
  FixedTable<int32_t, MXCASE> LCCSE1, LCCSE2;  // options of the stiffness-estimation output
  FixedTable<int32_t, MXCASE> LCRSV3, LCRSV4;  // stored, not used
  FixedTable<int32_t, MXCASE> LCDLOP;          // distributed-load option
  FixedTable<int32_t, MXCASE> LCSPEC;          // 1: prescribed cap values (CASEBC) follow
  FixedTable<double, MXCASE> LCSCAL;           // scale factor of the loads
  FixedTable<int32_t, MXCASE> LCSKIP;          // 1: the case is not analysed
  FixedTable<int32_t, MXCASE> LCPUSH;          // incremental (pushover) analysis
  FixedTable<int32_t, MXCASE> LCNPSF;          // number of pushover load factors
  FixedTable<int32_t, MXCASE> LCRSV5;          // stored, not used
  FixedTable<int32_t, MXCASE, NPRSW> LCPRSW;   // print switches
  FixedTable<int32_t, MXCASE> LCNCON;          // concentrated loads: count
  // Per load: FX, FY, MZ, FZ, MY, MX, then X, Y, Z of the point of application.
  FixedTable<double, MXCASE, MXCONC, 9> LCCONC;
  // The case's load reduced to the origin (EQLOADC), formed once when the
  // input is in internal units; the echo and the analysis read it here.
  FixedTable<CapVector, MXCASE> LCEQL;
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
  FixedTable<SolutionControls, MXCOMB> CBCTL;  // solution controls
  FixedTable<std::string, MXCOMB> CBNAME;     // combination name, 80 characters
  FixedTable<double, MXCOMB> CBRFB;           // bending resistance factor
  FixedTable<double, MXCOMB> CBRFS;           // shear resistance factor
  FixedTable<int32_t, MXCOMB> CBNMEM;         // number of member cases
  FixedTable<int32_t, MXCOMB> CBSKIP, CBRSV3;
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

// ======== sections 5 to 22 ========

// ---- limits of the tables of sections 5 to 22 ----
inline constexpr int MXPPRP = 50;   // pile properties
inline constexpr int MXPSEC = 20;   // sections along a pile property
inline constexpr int MXPINC = 200;  // increments of a pile property (the node tables hold 207 slots)
inline constexpr int MXXSEC = 100;  // cross sections
inline constexpr int NXETOP = 18;   // values at the top (or bottom) of an elastic section
inline constexpr int MXXBAR = 100;  // rebars, strands and list entries of a nonlinear section
inline constexpr int MXLAYR = 20;   // soil layers
inline constexpr int MXLYPT = 2;    // points of a soil layer (top, bottom)
inline constexpr int MXLYVL = 9;    // property values per point of a soil layer
inline constexpr int MXPYRQ = 50;   // p-y curve print requests
inline constexpr int MXPYDF = 25;   // deflections of a print request
inline constexpr int MXPYST = 50;   // user p-y sets
inline constexpr int MXPYCV = 20;   // curves of a user p-y set
inline constexpr int MXPYPT = 49;   // points of a user p-y curve
inline constexpr int MXUCRV = 50;   // user axial curves; user torque-rotation curves
inline constexpr int MXUCPT = 50;   // points of a user axial or torque-rotation curve
inline constexpr int MXMPHI = 150;  // moment-curvature sets
inline constexpr int MXMCRV = 25;   // curves of a moment-curvature set or of a curve-set axis
inline constexpr int MXMPTS = 399;  // points of a moment-curvature or curve-set curve
inline constexpr int MXSCS = 100;   // entries of each section curve-set family
inline constexpr int MXDRFS = 100;  // depth reduction-factor sets
inline constexpr int MXDRPT = 50;   // points of a depth reduction-factor set
inline constexpr int MXSMJ2 = 28;   // points of the soil movement profile (table J2)
inline constexpr int MXEXPD = 25;   // deflections of each curve-export list
inline constexpr int MXEXPS = 1000; // intervals of each pile in the curve export

// A few tables are indexed from 0 in one dimension (a head value kept in
// position 0 of a list). They are stored one larger, from 1, and read and
// written through an accessor named as the table, which adds 1 to that
// index: LAYIN.LYVAL(l, j, 0) is the storage cell LAYIN.LYVALT(l, j, 1).
// Code uses the accessors; the storage members (ending in T) are named only
// where whole tables are created or cleared.

// Counts of the input rows whose tables are run-wide tables (LDSETS and
// PILROW of common/runtables.h).
struct INPCNT_T {
  int32_t NDLSTS = 0;  // distributed-load sets (section 5)
  int32_t NSMSTS = 0;  // soil-movement sets (section 6)
  int32_t NPIL2D = 0;  // pile rows of a 2D arrangement (section 7)
  int32_t NPIL3D = 0;  // piles of a 3D arrangement (section 7)
  int32_t NLSGIN = 0;  // piles with generated axial curves, LSGIN (section 13)
  int32_t NTRGIN = 0;  // piles with generated torque-rotation curves, TRGIN (section 14)
};
extern INPCNT_T INPCNT;

// Pile properties (section 8), one row per property.
struct PILPRP_T {
  int32_t NPPROP = 0;
  FixedTable<int32_t, MXPPRP> PPNUM;   // number as written (not used)
  FixedTable<int32_t, MXPPRP> PPNSEC;  // sections along the pile
  FixedTable<int32_t, MXPPRP> PPINC;   // increments of the pile
  FixedTable<double, MXPPRP> PPLEN;    // pile length
  FixedTable<int32_t, MXPPRP> PPTYPE;  // 1 driven pile, 2 drilled shaft
  // Per section j: start PPFROM(p, j), end PPTO(p, j), cross section
  // PPXSEC(p, j); PPFROM(p, 0) = 0.0 ahead of the first section.
  FixedTable<double, MXPPRP, MXPSEC + 1> PPFROMT;
  FixedTable<double, MXPPRP, MXPSEC> PPTO;
  FixedTable<int32_t, MXPPRP, MXPSEC> PPXSEC;
  double& PPFROM(int p, int j) { return PPFROMT(p, j + 1); }
};
extern PILPRP_T PILPRP;

// Cross sections (section 9), one row per section.
struct XSECIN_T {
  int32_t NXSEC = 0;
  FixedTable<int32_t, MXXSEC> XSRSV;        // first two values of the first record (the second kept)
  FixedTable<int32_t, MXXSEC> XSSUB;        // shape of an elastic section (0 general .. 5 steel shape)
  FixedTable<int32_t, MXXSEC> XSKIND;       // 0 elastic, else nonlinear
  FixedTable<std::string, MXXSEC> XSNAME;   // name, 80 characters

  // Elastic sections: values at the top and at the bottom.
  FixedTable<double, MXXSEC, NXETOP> XETOP;
  FixedTable<double, MXXSEC> XEPER, XEVAL2, XEVAL3;  // perimeter and two further values, top
  FixedTable<int32_t, MXXSEC> XEOPT;        // display option (1 tapered)
  FixedTable<int32_t, MXXSEC> XETAPR;       // above 0: the bottom values are given
  FixedTable<double, MXXSEC, NXETOP> XEBOT;
  FixedTable<double, MXXSEC> XEBPER, XEBVL2, XEBVL3;  // the same three values at the bottom
  FixedTable<int32_t, MXXSEC> XEINT1, XEINT2;
  FixedTable<double, MXXSEC> XEREAL;
  FixedTable<int32_t, MXXSEC> XEINT3, XEINT4, XEINT5;
  FixedTable<std::string, MXXSEC> XSSHAP;   // steel shape designation, 80 characters

  // Nonlinear sections.
  FixedTable<int32_t, MXXSEC> XNTYP;        // section type 1 .. 10
  FixedTable<double, MXXSEC, 10> XNDIM;     // dimensions
  FixedTable<double, MXXSEC, 6> XNMAT;      // materials
  FixedTable<int32_t, MXXSEC, 4> XNOPT;     // options
  FixedTable<std::string, MXXSEC> XNSHAP;   // 80 characters
  FixedTable<int32_t, MXXSEC, 5> XNRBI;     // longitudinal rebars: 2 layout, 5 count
  FixedTable<double, MXXSEC, 5> XNRBR;
  FixedTable<int32_t, MXXSEC> XNCONF;       // non-zero: confined
  FixedTable<int32_t, MXXSEC, 6> XNTRI;     // transverse rebars: 4 count
  FixedTable<double, MXXSEC, 4> XNTRR;
  // Per rebar j: number as written (not used), and 1 area, 2 coordinate 1,
  // 3 coordinate 2, 4 diameter.
  FixedTable<int32_t, MXXSEC, MXXBAR> XNRBNO;
  FixedTable<double, MXXSEC, MXXBAR, 4> XNRBV;
  FixedTable<int32_t, MXXSEC, 5> XNSTI;     // prestressing strands: 1 type, 3 layout, 5 count
  FixedTable<double, MXXSEC, 5> XNSTR;
  FixedTable<int32_t, MXXSEC, MXXBAR> XNSTNO;  // per strand, as per rebar
  FixedTable<double, MXXSEC, MXXBAR, 4> XNSTV;
  FixedTable<int32_t, MXXSEC, 3> XNLSI;     // 1: length of XNLIST
  FixedTable<double, MXXSEC, 2> XNLSR;
  FixedTable<double, MXXSEC, MXXBAR> XNLIST;
  FixedTable<int32_t, MXXSEC, 8> XNFLG;     // switches; 8 strain hardening
  FixedTable<double, MXXSEC, 3> XNSH;       // 2 strain at the onset of hardening, 3 ultimate strain
  FixedTable<int32_t, MXXSEC> XNRSV;        // stored, not used
  FixedTable<double, MXXSEC, 3> XNPS;
  FixedTable<int32_t, MXXSEC> XNLAST;
};
extern XSECIN_T XSECIN;

// Soil layers (section 10), from the top down. LYVAL(l, j, k): layer l,
// point j (1 top, 2 bottom), quantity k (0 the X coordinate of the point,
// 1 to 9 the property values); LYXTOP(l) is LYVAL(l, 1, 0), LYXBOT(l) is
// LYVAL(l, 2, 0).
struct LAYIN_T {
  int32_t NLAYIN = 0;
  FixedTable<int32_t, MXLAYR> LYNUM;   // number as written (not used)
  FixedTable<int32_t, MXLAYR> LYTYPE;  // soil type code (the p-y criterion)
  FixedTable<int32_t, MXLAYR> LYNPT;   // points given (1 top, 2 top and bottom)
  FixedTable<int32_t, MXLAYR> LYNVAL;  // values per point, as read (negative reads none)
  FixedTable<double, MXLAYR, MXLYPT, MXLYVL + 1> LYVALT;
  double& LYVAL(int l, int j, int k) { return LYVALT(l, j, k + 1); }
  double& LYXTOP(int l) { return LYVAL(l, 1, soilcol::X); }
  double& LYXBOT(int l) { return LYVAL(l, 2, soilcol::X); }
};
extern LAYIN_T LAYIN;

// p-y curve print requests (section 11). PRDEF(r, k): the depth of request r
// in position 0 (PRDEPT), its deflections in 1 .. PRNDEF.
struct PYREQ_T {
  int32_t NPYREQ = 0;
  FixedTable<int32_t, MXPYRQ> PRPILE;  // the pile
  FixedTable<int32_t, MXPYRQ> PRNDEF;  // deflections given (0: the criterion's own points)
  FixedTable<double, MXPYRQ, MXPYDF + 1> PRDEFT;
  double& PRDEF(int r, int k) { return PRDEFT(r, k + 1); }
  double& PRDEPT(int r) { return PRDEF(r, 0); }
};
extern PYREQ_T PYREQ;

// User p-y curves (section 12): per set s, per curve c, per point k.
struct PYUSR_T {
  int32_t NPYUSR = 0;
  FixedTable<int32_t, MXPYST> PUNUM;             // number as written (not used)
  FixedTable<int32_t, MXPYST> PUNCRV;            // curves of the set
  FixedTable<double, MXPYST, MXPYCV> PUXCRV;     // X coordinate of the curve
  FixedTable<int32_t, MXPYST, MXPYCV> PUNPT;     // points of the curve
  FixedTable<double, MXPYST, MXPYCV, MXPYPT> PUP;  // soil resistance
  FixedTable<double, MXPYST, MXPYCV, MXPYPT> PUY;  // deflection
};
extern PYUSR_T PYUSR;

// User axial load-displacement curves (section 15).
struct USRAXL_T {
  int32_t NUSRAX = 0;
  FixedTable<int32_t, MXUCRV> UANUM;  // number as written (not used)
  FixedTable<int32_t, MXUCRV> UANPT;
  FixedTable<double, MXUCRV, MXUCPT> UALOAD, UADISP;
};
extern USRAXL_T USRAXL;

// User torque-rotation curves (section 16).
struct USRTOR_T {
  int32_t NUSRTR = 0;
  FixedTable<int32_t, MXUCRV> UTNUM;  // number as written (not used)
  FixedTable<int32_t, MXUCRV> UTNPT;
  FixedTable<double, MXUCRV, MXUCPT> UTTORQ, UTROT;  // torque; rotation in radians
};
extern USRTOR_T USRTOR;

// Moment-curvature sets (section 17): per set s, per curve m, per point k.
// MPMOM(s, m, 0) is the axial load of the curve (MPAXL), MPMOM(s, m, k) and
// MPCURV(s, m, k) the moment and curvature of point k. The point tables are
// large: they are created with the run-wide tables (ALLOCALL) and released
// with them.
struct MPHI_T {
  int32_t NMPHI = 0;
  FixedTable<int32_t, MXMPHI> MPNUM;           // number as written (not used)
  FixedTable<int32_t, MXMPHI> MPNCRV;          // curves of the set
  FixedTable<int32_t, MXMPHI, MXMCRV> MPNPT;   // points of the curve
  Table<double, MXMPHI, MXMCRV, MXMPTS + 1> MPMOMT;
  Table<double, MXMPHI, MXMCRV, MXMPTS> MPCURV;
  double& MPMOM(int s, int m, int k) { return MPMOMT(s, m, k + 1); }
  double& MPAXL(int s, int m) { return MPMOM(s, m, 0); }
};
extern MPHI_T MPHI;

// Section curve sets (sections 18 and 19): two families of entries, entry i
// belonging to cross section i; per entry and bending axis a (1 the first,
// 2 the second, 3D only) up to MXMCRV curves c of up to MXMPTS points k.
// Family 1 holds moment-curvature curves: SC1H1 the axial load, SC1A the
// moment and SC1B the curvature of a point. The point tables are created
// with the run-wide tables; their storage keeps the two axes of an entry
// in consecutive rows (row 2(i-1)+a).
struct CRVSETS_T {
  int32_t NSCS1 = 0, NSCS2 = 0;
  // Per entry and axis: the first value of the axis's count record (the
  // entry number for axis 1; not used) and the number of curves.
  FixedTable<int32_t, MXSCS, 2> SC1NUM, SC1NCRV, SC2NUM, SC2NCRV;
  FixedTable<int32_t, MXSCS, 2, MXMCRV> SC1NPT, SC2NPT;        // points of each curve
  FixedTable<double, MXSCS, 2, MXMCRV> SC1H1, SC1H2, SC1H3;    // head values (SC1H3 when INSYM = 1)
  FixedTable<double, MXSCS, 2, MXMCRV> SC2H1, SC2H2, SC2H3;
  FixedTable<int32_t, MXSCS, 2, MXMCRV> SC2I1, SC2I2;          // (SC2I2 when INSYM = 1)
  Table<double, 2 * MXSCS, MXMCRV, MXMPTS> SC1AT, SC1BT, SC2AT, SC2BT;
  double& SC1A(int i, int a, int c, int k) { return SC1AT(row(i, a), c, k); }
  double& SC1B(int i, int a, int c, int k) { return SC1BT(row(i, a), c, k); }
  double& SC2A(int i, int a, int c, int k) { return SC2AT(row(i, a), c, k); }
  double& SC2B(int i, int a, int c, int k) { return SC2BT(row(i, a), c, k); }

 private:
  static int row(int i, int a) {
#ifdef KORVA_BOUNDS_CHECK
    if (a < 1 || a > 2) table_detail::out_of_bounds("axis", a, 2);
#endif
    return 2 * (i - 1) + a;
  }
};
extern CRVSETS_T CRVSETS;

// Depth reduction factors (section 20): per set s, per point k.
struct DEPRF_T {
  int32_t NDRFS = 0;
  FixedTable<int32_t, MXDRFS> DRNUM;  // number as written (not used)
  FixedTable<int32_t, MXDRFS> DRNPT;
  FixedTable<double, MXDRFS, MXDRPT> DRDEP, DRPF, DRYF;  // depth, p- and y-multiplier
};
extern DEPRF_T DEPRF;

// The soil movement profile of table J2 (section 21), one profile for every
// pile: depth and movements along Y and Z, with the two working copies of
// the movements (as read, and times the factor of the case).
struct SMOVPRF_T {
  int32_t NSMJ2 = 0;
  FixedTable<double, MXSMJ2> SMJDEP, SMJMVY, SMJMVZ;
  FixedTable<double, MXSMJ2> SMJRDY, SMJRDZ;
  FixedTable<double, MXSMJ2> SMJFCY, SMJFCZ;
};
extern SMOVPRF_T SMOVPRF;

// Curve export selection (section 22).
struct CRVSTO_T {
  int32_t IEXPST = 0;  // equal intervals along each pile
  int32_t IEXPYL = 0;  // 1: the deflections of the exported p-y curves follow
  int32_t IEXPL2 = 0;  // 1: the second list follows
  int32_t NEXPYL = 0;
  FixedTable<double, MXEXPD> EXPYL;
  // The second list is read by no part of the engine: its count is kept as
  // read, its first MXEXPD values are kept and further values are read past.
  int32_t NEXPL2 = 0;
  FixedTable<double, MXEXPD> EXPL2;
};
extern CRVSTO_T CRVSTO;

// Puts every input table back to its state before a run. It runs before
// ALLOCALL: the point tables of MPHI and CRVSETS, which ALLOCALL creates,
// are let go here like the rest of their families.
void reset_input_tables();

}  // namespace korva
