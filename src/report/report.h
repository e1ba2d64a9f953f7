// The results output: the results writer of a three-dimensional case or
// envelope, the along-pile tables and their print switches, the temporary
// table file and the summary tables read back from it, the along-pile
// extremes, the equivalent stiffness file and the pile-cap envelope.
//
// Files (unit numbers of common/runctl.h): the second report file, the
// output results and output summary files, the status file and the summary
// lines file are open for the whole run; the temporary table file is opened
// by name (FILNAM.NAME[namesdat::TMPTAB]) by the writer and by every summary table; the
// equivalent stiffness file is opened by the analysis loop.
//
// The along-pile quantities k = 1..29 of a pile are handed over as one
// block V(k, j) of the node slots j = 1..207 (slots 4 .. INC+4 hold the pile
// from head to tip, slot j lies (j - 4) x HINC below the head); nodes vary
// fastest in the block. Quantities 9 to 23 are the force-based ones that
// pass through UNITKI for printing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/anctl.h"
#include "common/listdirected.h"
#include "common/runtables.h"
#include "common/table.h"
#include "pile/curves.h"

namespace korva {

using AlongPileBlock = FixedTable<double, NALPQ, MXNODE>;  // V(quantity, node slot)
using PrintSwitches = FixedTable<int32_t, NALPQ>;          // greater than 0: print

// ---- cap load and displacement table, TABLE L and TABLE M (captable.cpp) ----

// The forms of the table of the cap load and displacement at the origin:
// the case reports (output results and summary files), the envelopes on the
// output results and on the output summary file, the summary lines file,
// the second report file (values unconverted), a pushover step on the
// output results and summary files and on the second report file, and the
// equivalent load of a case in the input echo (the load alone).
enum class CapTable {
  case_report, envelope_results, envelope_summary, summary_lines, report2, pushover,
  pushover_report2, echo
};
// Writes the table in form `t` on unit u with n components: 6 in three
// dimensions (forces X, Y, Z, then moments X, Y, Z; translations, then
// rotations), 3 in two dimensions (X, Y, then the moment or rotation Z).
// The labels come from UNITLB; loads pass through UNITKI except on the
// second report file. With disp nullptr only the load part is written.
void write_cap_table(int u, CapTable t, int32_t n, const double* load, const double* disp);
// The TABLE L heading in the form of unit u's file (output results or
// summary file, summary lines file, second report file).
void write_table_l_heading(int u);
// The TABLE M headings of the output results and summary files and, with
// `lines`, of the summary lines file; and that of the second report file.
void write_table_m_headings(bool lines = true);
void write_table_m_report2_heading();

// ---- records that close the solve of a case (casereports.cpp) ----

// The status-file line of a case, combination or point: "1 ANALYSIS
// COMPLETED", the partial solution at `percent` of the load, "3 NO
// CONVERGENCE ON PILE CAP", the open target of "10 ANALYSIS COMPLETED"
// (a target left unmet has its verdict, below), "9 PLATE MODEL WRITTEN, NOT
// ANALYZED" of a flexible cap's
// write-only case, or "11 POINT FAILED" of a loaded-state or target point
// whose last iteration issued pile warnings (with the share of its load
// reached at `percent` when the solve stopped short, 0 when it did not), or
// "11 POINT FAILED" of a target trial that stopped short at `percent` of the
// load of its trial `factor`, or "4 ANALYSIS STOPPED BY THE USER" of one
// that a stop request ended (at `percent` of its load, the share of the
// last step accepted, when one was).
enum class SolveStatus {
  completed, partial, no_convergence, target_open, model_written, point_failed,
  trial_failed, stopped
};
void write_status_line(SolveStatus s, double percent = 0.0, double factor = 0.0);
// A completed case, combination, pushover step, flexibility point or
// target trial whose state leaves piles beyond the end of their axial or
// torsional curves: on the runtime and output results files and, with
// `summary`, the output summary file the piles, each curve, the end passed
// and the movement, and what such a state is (control item 19 tells whether
// the curve drops to zero there or keeps its end value); on the status file
// the line "12 ANALYSIS COMPLETED, PILES BEYOND THE END OF THEIR CURVES: ..."
// that names them (the first ten, and how many more).
void write_beyond_curves_warning(const std::vector<PileBeyondCurve>& piles, bool summary = true);
void write_beyond_curves_status(const std::vector<PileBeyondCurve>& piles);
// The mark on unit u under a flexibility estimation row whose point's state
// leaves piles beyond the end of their curves.
void write_beyond_mark(int u);
// The warning of a kind of pile warnings (0 bearing, 1 pull-out, 2 torsion)
// on the runtime file (with `to_runtime`) and, with `to_results`, on the
// output results file; a `plane` analysis has bearing and pull-out only, in
// texts of its own.
void write_pile_warning(int32_t kind, bool to_results, bool plane = false, bool to_runtime = true);
// Copies `records` whole records of the pile warnings file to the output
// results file (with `to_results`) and to the runtime file (with
// `to_runtime`).
void copy_pile_warning_records(int64_t records, bool to_results, bool to_runtime = true);
// A record of an estimation or flexibility scratch file: the point number
// and n (at most 7) values.
void write_scratch_record(int u, int32_t idof, const double* v, int n);
// A pushover step without solution: its number and load factor on the
// output summary file, then the not-achieved lines there and on the output
// results file.
void write_step_not_achieved(int32_t point, double factor);
// A solution that stopped short of the load asked for: the share of it that
// the results carry, on unit u; `whose` names what asked for the load
// ("STEP", "POINT").
void write_share_reached(int u, double percent, const char* whose);
// A pushover step that stopped short of its load: that share on the output
// summary and output results files.
void write_step_partial(double percent);
// How far the deflection a target search reached lies from its target:
// as a share of the target, or, where the target is 0 or smaller than the
// pile tolerance so that no share of it means anything, as the deflection
// reached and its difference from the target.
struct TargetMiss {
  double computed = 0.0;
  double target = 0.0;
  bool absolute = false;  // the target is too small for a share of it
  double percent = 0.0;   // 100 |computed - target| / |target| (not absolute)
};
// The runtime line of a target-deflection point (`limit_reached`: its
// iteration limit was reached).
void write_target_line(bool limit_reached, const TargetMiss& miss);
// The verdict of a target search that left its target unmet, on the status
// file: the miss of the state reached (`state` false for a search that
// ended on a trial that is no state of it, which gives no stiffness), the
// trial limit reached (`limit`) or what ended it earlier (`why`), and the
// trial that stopped short of its load at `share` per cent (below 0: none)
// of the load of its trial `factor` (or, ended by a factor it tried, that
// factor).
struct TargetVerdict {
  bool state = true;
  TargetMiss miss;
  bool limit = true;
  TGTHIST_T::Ended why = TGTHIST_T::Ended::no;
  double share = -1.0;
  double factor = 0.0;
};
void write_target_verdict(const TargetVerdict& v);
// The equivalent stiffness matrix at the origin, n x n by columns, on unit u.
void write_equivalent_matrix(int u, const double* K, int n);
// The group reduction factors of every pile (`plane`: the title of a
// two-dimensional analysis).
void write_reduction_factors(bool plane = false);
// The passive resistance of an embedded cap: the passive loads along Y and
// Z (`plane`: the one horizontal load H[0]) and the position of their line
// of action.
void write_passive_resistance(const double H[2], double position, bool plane = false);
// The number of global iterations on the output results and runtime files
// (`plane`: the results line of a two-dimensional analysis).
void write_iteration_count(int32_t iterations, bool plane = false);
// The warning of a solution at `percent` of the load.
void write_partial_warning(double percent);
// Why a solve stopped short (or reached no share of its load): a larger
// share left every pile beyond the end of its axial curve, the load exceeds
// what the piles carry along their axes. On the runtime, output results and
// output summary files, under the partial-solution warning.
void write_gave_out_reason();

// ---- pile-cap envelope (capenv.cpp) ----

// Folds the cap load and displacement at the origin of the case just solved
// into CAPENVA: the first result of a series (NCASEA 1) initialises the four
// blocks, later ones replace a held value only when strictly beyond it.
void CAPENV(const double load[6], const double disp[6]);
void CAPENV2D(const double load[3], const double disp[3]);
// Clear the envelope accumulators before the load cases and again before
// the combinations: all of CAPENVA and, for piles 1..NPILE, every pile-top
// value and every along-pile quantity of the envelope tables (three
// dimensions); components 1 to 3 of CAPENVA, pile-top values 1 to 7 and
// along-pile quantities 1 to 8 (two dimensions).
void ENVINIT();
void ENVINIT2D();

// ---- along-pile tables and print switches (alongpile.cpp) ----

// The 29 print switches of the table about to be written: from the current
// case or combination (IENVF 0) or from the envelope of the current series,
// less the quantities that do not exist (26 to 29; the two-dimensional set;
// the axial set when IAXFLG > 0 or IAXVAR = 0; 24 and 25 for load cases).
void PRTSW(int32_t IENVF, int32_t IAXFLG, int32_t IAXVAR, int32_t IANTYP, PrintSwitches& IPRSW);
// Heading lines of the switched-on quantities. MODE 0 output results file,
// 1 output summary file, 2 summary lines file (with a line of asterisks);
// 3 output results file, 4 output summary file (pushover tables).
void ALPHDR(int32_t MODE, const PrintSwitches& IPRSW);
// The along-pile table of one pile on the output results file: the head
// node, then every NSTEP-th node up to the last node N.
void ALPTAB(const PrintSwitches& IPRSW, int32_t N, int32_t NSTEP, double DX, const AlongPileBlock& V);
// Every available along-pile value of one pile as numbers on the second
// report file: the flag record, then one record per node 4..N.
void ALPDAT(int32_t N, int32_t ILSCRV, int32_t IAXVAR, int32_t ICOMB, int32_t IANTYP, double DX,
            const AlongPileBlock& V);

// ---- temporary table file (tmptab.cpp) ----
//
// Eight records per pile, piles in order: 1 pile-top displacements and
// rotations in structure axes, 2 forces and moments and the stress, 3 and 4
// the same in pile axes, 5 the minimum of every along-pile quantity, 6 the
// distance from the head of each minimum, 7 and 8 the same for the maxima.

// Writes pile-top record 1, 2, 3 or 4 of pile `ip` with its n values
// (3 dimensions 6 or 7, 2 dimensions 3 or 4) on the open temporary table
// file: `5X,I6,6X` and the values in 1PG12.5 fields two blanks apart; the
// record ends after its last value.
void write_top_record(int32_t ip, const double* values, int n);
// The length label of the distances of records 6 and 8, which write it as
// x(..): "FT" in English units, " M" in SI, two blanks in generic units.
std::string_view depth_unit();

// Reads numbers from fixed columns of a record, as a formatted read does:
// a blank field, and the part of a field beyond the end of a short record,
// read as zero; so does a field that holds no number.
class FieldReader {
 public:
  double real(std::string_view record, int first, int width);
  int32_t integer(std::string_view record, int first, int width);

 private:
  bool read(std::string_view record, int first, int width, const ListItem& item);
  std::string text_;
  ReadError error_;
};

// Reads the temporary table file back from its start, pile by pile (eight
// records each, piles 1 to NPILE), and hands record r of pile position I to
// `use` (I, r, record); the file is opened by name and closed at the end. A
// file that cannot be opened, or that ends early, gives the records read so
// far.
using PileRecordUse = std::function<void(int32_t I, int r, const std::string& record)>;
void read_pile_records(int32_t NPILE, const PileRecordUse& use);

// Readers of the records, each covering the writer's columns exactly.
// Pile-top records as the three-dimensional summary tables read them: the
// pile from columns 6-11, then n (at most 7) fields of 14 columns from
// column 16.
void read_top_record(FieldReader& in, std::string_view record, int n, int32_t& ip, double* values);
// Pile-top records as the two-dimensional summary tables read them: six
// fields of 12 columns at columns 18, 32, .., 88.
void read_top_record_2d(FieldReader& in, std::string_view record, int32_t& ip, double values[6]);
// Records 5 and 7: the pile from columns 1-9, value k at columns 14k..14k+11.
void read_extreme_record(FieldReader& in, std::string_view record, int32_t& ip, double values[NALPQ]);
// Records 6 and 8: the label from columns 6-10, distance k at columns
// 14k+1..14k+11.
void read_depth_record(FieldReader& in, std::string_view record, std::string& label,
                       double depths[NALPQ]);

// ---- along-pile extremes (extremes.cpp) ----

// Minimum and maximum of every quantity over the nodes 4..L of pile IP, with
// the distance from the head of each (the node nearest the head on a tie),
// written as records 5 to 8 of the pile on the open temporary table file.
void ALPEXT(int32_t IP, int32_t L, double DX, const AlongPileBlock& V);

// ---- summary tables (summary.cpp) ----

// The three-dimensional summary tables of a printed case or envelope on the
// output summary file and the summary lines file, read back from the
// temporary table file (which its writer has closed).
void SUMWR(int32_t NPILE, const PrintSwitches& SW);
// One summary table: COORD 1 structure axes (ITEM 1 displacements, 2
// reactions), 2 pile axes (1, 2, and 3 the stress), 3 the extremes along the
// piles (1 minima, 2 maxima).
void TABWR(int32_t COORD, int32_t ITEM, int32_t NPILE, const PrintSwitches& SW);
// The minimum and maximum rows of a pile-top table and the pile rows under
// them, on unit u: "  MINIMUM  ", its piles, "  MAXIMUM  ", its piles. The
// values nstart..nval (counted from 1) of vmin and vmax in 13 columns, the
// piles of imin and imax 13 columns apart; the case and envelope tables and
// the pushover step tables all write them.
void write_top_extremes(int u, int32_t nstart, int32_t nval, const double* vmin, const double* vmax,
                        const int32_t* imin, const int32_t* imax);

// Two dimensions: the six summary tables of a printed case or envelope, and
// one of them: COORD 1 structure axes, 2 pile axes (ITEM 1 displacements,
// 2 reactions with the pile-top stress), 3 the extremes along the piles
// (ITEM 1 minima, 2 maxima).
void SUMWR2D(int32_t NPILE, const PrintSwitches& SW);
void TABWR2D(int32_t COORD, int32_t ITEM, int32_t NPILE, const PrintSwitches& SW);
// The heading line of a two-dimensional pile-top table (COORD 1 structure
// axes, 2 pile axes; ITEM 1 displacements, 2 reactions with the stress) on
// unit u, led by " PILE GROUP " when `label` is set, else by as many blanks;
// the displacement headings end in their 2 blanks.
void top_heading_2d(int u, int32_t COORD, int32_t ITEM, bool label);
// The extreme rows of a two-dimensional pile-top table ("  MINIMUM ", "  Pile
// G. ", "  MAXIMUM ", "  Pile G. "): the n values (3 or 4) in 11 columns each
// followed by 2 blanks, the piles under them, 13 columns per entry, each pile
// followed by 7 blanks, the last one included. The summary and the pushover
// step tables write them alike.
void write_top_extremes_2d(int u, int32_t n, const double* vmin, const double* vmax,
                           const int32_t* imin, const int32_t* imax);

// ---- equivalent stiffness file (eqstiff.cpp) ----

// The pile blocks of the equivalent stiffness file (open), while ILINSP is 0.
void EQSTWR();
void EQSTWR2D();

// ---- pushover step writers (pushover.cpp) ----

// The heading of a pushover step N at load factor F: the step line on the
// output summary, output results and second report files, and the cap load
// and displacement at the origin (n = 3 values each when IANTYP is 2, else
// 6; internal units) on the three files.
void PUSHSTP(int32_t IANTYP, int32_t N, double F, const double* load, const double* disp);
// The per-pile results of a three-dimensional pushover step: each pile's
// block of the second report file and its records of the temporary table
// file, the hinge marks of both bending directions, the summary tables of
// extremes and, when any pile has yielded, the table of plastic hinges.
void ENVEWRP();
// The same for a two-dimensional step: the pile-top values of three
// components, the hinges of the z bending direction alone (HINGCNT2D).
void ENVEWR2DP();
// One summary table of a pushover step, read back from the temporary table
// file: (2, 1) pile-top displacements and (2, 2) reactions in pile axes,
// (3, 1) the smallest along-pile minima and (3, 2) the largest maxima, with
// their piles (and depths); output summary file, and output results file
// by output level.
void TABWRP(int32_t COORD, int32_t ITEM, int32_t NPILE, int32_t IANTYP, const PrintSwitches& IPRSW,
            int32_t IOUTLV);
// The same tables of a two-dimensional step: (2, 1) the three pile-top
// displacements and (2, 2) the three reactions and the stress in pile axes,
// with their piles; (3, 1) and (3, 2) as in three dimensions.
void TABWR2DP(int32_t COORD, int32_t ITEM, int32_t NPILE, int32_t IANTYP,
              const PrintSwitches& IPRSW, int32_t IOUTLV);
// The hinge rows of bending direction z (the single direction of a
// two-dimensional analysis): one per marker in HINGZ of every pile with
// NHINGZ above 0, with the depth of the marker's node.
void HINGWR();
// Thins the yield marks of n consecutive node slots (head first) to one
// marker per run of yielded slots (a value above 0), kept at the run's
// first slot; the others of the run become 0. Returns the number of runs.
int32_t mark_hinge_runs(double* marks, int32_t n);
// The hinge marks of pile ip (1 .. MXPILE) in one bending direction from
// quantity q (28 about z, 29 about y) of its along-pile block, node slots 4
// to `last`: one marker per run of yielded slots in `marks`, the number of
// runs in `count` (0 when last < 4, the row then left alone). True when the
// pile has a hinge.
bool hinge_marks(int32_t ip, int32_t last, const AlongPileBlock& V, int q,
                 Table<double, MXPILE, MXNODE>& marks, Table<int32_t, MXPROW>& count);
// The z-bending hinges of pile ip of a two-dimensional pushover step into
// HINGZ and NHINGZ, from quantity 28 of its block (slots 4 to N); `hinged`
// counts the piles with a hinge.
void HINGCNT2D(int32_t ip, int32_t& hinged, int32_t N, const AlongPileBlock& V);

// ---- three-dimensional results writer (results3d.cpp) ----

// Writes the per-pile results of one analysed case (KIND 0, MM 0) or of an
// envelope (KIND 1 load cases, 2 combinations; MM 1 minimum, 2 maximum) and
// then the summary tables.
void ENVEWR(int32_t KIND, int32_t MM);

// ---- two-dimensional results writer (results2d.cpp) ----

// The same for a two-dimensional analysis.
void ENVEWR2D(int32_t KIND, int32_t MM);

}  // namespace korva
