// The point loops of a load case: the flexibility estimation of the cap
// (one point per cap DOF, each solved at every point value with that load
// component alone), the stiffness at loaded states (one point per load
// level, or per target deflection found by trial factors), the pushover
// steps, and last the analysis under the total load.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysis/loop.h"
#include "capstiffness/capstiffness.h"
#include "common/anctl.h"
#include "common/envtables.h"
#include "common/fieldwriters.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/numeric.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "common/runtables.h"
#include "input/loads.h"
#include "soil/py.h"

namespace korva {

namespace {

const Format FMT_FLEX_HEAD_REPORTS("(/,/,5X,'* PILE CAP FLEXIBILITY ESTIMATION *')");
const Format FMT_FLEX_HEAD("(5X,'* PILE CAP FLEXIBILITY ESTIMATION *')");
const Format FMT_POINTS_CASE("(5X,'LOAD CASE=',I5,5X,'NPOINTS=',I5)");
const Format FMT_TOTAL_RUNTIME("(/,5X,'ANALYSIS DUE TO TOTAL LOAD')");
const Format FMT_TOTAL_DEBUG("(5X,'ANALYSIS DUE TO TOTAL LOAD')");
const Format FMT_TOTAL_REPORTS("(/,/,5X,'* ANALYSIS DUE TO TOTAL LOAD *',/)");
const Format FMT_STIFF_POINT_RUNTIME(
    "(/,5X,'STIFFNESS ESTIMATION, ','POINT : ',I4,'/',I4,' FACTOR : ',F12.5)");
const Format FMT_STIFF_POINT_STATUS(
    "(6X,'STIFFNESS ESTIMATION, ','POINT : ',I4,'/',I4,' FACTOR : ',F12.5)");
const Format FMT_STIFF_POINT_HEADING("(/,4X,'   N:',I5,'  FACTOR :',F10.4)");
const Format FMT_DOF_POINT_RUNTIME("(5X,'DOF : ',I5,' POINT : ',I5)");
const Format FMT_DOF_POINT_STATUS("(6X,'DOF : ',I5,' POINT : ',I5)");
const Format FMT_PUSH_POINT_RUNTIME(
    "(/,5X,'INCREMENTAL/PUSHOVER ANALYSIS, ','POINT : ',I4,'/',I4,' FACTOR : ',F12.5)");
const Format FMT_PUSH_POINT_STATUS(
    "(6X,'INCREMENTAL/PUSHOVER ANALYSIS, ','POINT : ',I4,'/',I4,' FACTOR : ',F12.5)");
const Format FMT_ITER_RUNTIME("(/,5X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)");
const Format FMT_ITER_LOAD("(/,5X,'LOAD : ',6E13.5)");
const Format FMT_ITER_DEBUG("(5X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)");
const Format FMT_ITER_STATUS("(6X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)");
const Format FMT_ITER_APPLIED(
    "(6X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR APPLIED : ',F12.5)");
const Format FMT_POINT_MARK("(5X,'POINT=',I5)");
const Format FMT_TARGET_WARNING("(/,5X,'** WARNING **  ',A,/,5X,'               ',A)");
const Format FMT_WARNING_MORE("(5X,'               ',A)");

int32_t cap_dofs() { return two_d() ? 3 : 6; }

void runtime_line(const Format& fmt, auto&&... args) {
  write_formatted(unit::RUNTIME, fmt, args...);
  flush_unit(unit::RUNTIME);
}

// The target block of a loaded-state case (all zero when the point values
// hold no block): the basis (1 target deflection, 0 total load), the
// controlled cap DOF d and its target at the full load, the tolerance in
// per cent, the trial limit, the switch of the axial-force terms and the
// scaling of the controlled component alone.
struct TargetBlock {
  int32_t basis = 0;
  int32_t d = 0;
  double target = 0.0;
  double tolerance = 0.0;
  int32_t trials = 0;
  int32_t axial_terms = 0;
  int32_t single = 0;
};

// The case's point levels m and its target block, from its point values.
TargetBlock target_block(int32_t& m) {
  const int32_t n = std::clamp(CURCTL.NPTVAL, int32_t(0), int32_t(MXPTV));
  m = n > 12 ? n - 12 : n;
  TargetBlock t;
  if (n <= 12) return t;
  const auto v = [m](int k) { return ANCTL.PTVAL(m + k); };
  t.basis = integer_part(v(1));
  t.d = integer_part(v(2));
  // In two dimensions the rotation about Z is the third cap DOF; its target
  // stands in the place of the rotation about Z.
  if (two_d()) t.d = packed_place(t.d);
  if (t.d >= 1 && t.d <= 6) t.target = (two_d() && t.d == 3) ? v(8) : v(2 + t.d);
  t.tolerance = v(9);
  t.trials = integer_part(v(10));
  t.axial_terms = v(11) > 0.0 ? 1 : 0;
  t.single = t.basis != 0 ? integer_part(v(12)) : 0;
  return t;
}

// Place of structure-axis load component k (1..6) in the vectors the
// solver reads: in two dimensions the packed place.
int32_t place(int32_t k) { return two_d() ? packed_place(k) : k; }

// The loads of a pushover step: every load component and prescribed cap
// displacement whose keep flag is 0 scaled by the step's factor, and the
// distributed loads and soil movements unless kept.
void pushover_loads(LoopState& s, double P, bool prescribed) {
  // Keep flags 1..6 belong to the components X, Y, rotation about Z, Z,
  // rotation about Y, rotation about X.
  const int32_t component[6] = {1, 2, 6, 3, 5, 4};
  const int32_t flags = two_d() ? 3 : 6;
  for (int32_t f = 1; f <= flags; ++f) {
    if (ANCTL.KEEPFL(f) != 0) continue;
    const int32_t k = place(component[f - 1]);
    s.FLOAD[k - 1] *= P;
    if (prescribed) s.BCDISP[k - 1] *= P;
  }
  if (ANCTL.KEEPFL(7) == 0) DLSCAL(P);
  if (ANCTL.KEEPFL(8) == 0) SMSCAL(P);
}

// The load of a trial of a target-deflection point: all loads scaled by
// the trial factor, or the controlled component alone.
void trial_load(LoopState& s, double factor) {
  s.FLOAD = s.FLOADB;
  TGTHIST_T& t = TGTHIST;
  if (t.TGTSGL == 0) {
    for (double& v : s.FLOAD.c) v *= factor;
  } else if (t.ITGCMP >= 1 && t.ITGCMP <= 6) {
    s.FLOAD[t.ITGCMP - 1] *= factor;
  }
}

// A warning of a target search on the results and runtime files; one that
// the input caused is kept for standard error as well.
void target_warning(const std::string& first, const std::string& second, bool of_input = false) {
  for (int u : {int(unit::RESULTS), int(unit::RUNTIME)}) {
    write_formatted(u, FMT_TARGET_WARNING, first, second);
  }
  flush_unit(unit::RUNTIME);
  if (of_input) add_input_warning("** WARNING **  " + first + "\n  " + second);
}

// What the trial at the factor 0 of a point of load case c still carries,
// as the warning names it: the loads that no trial factor scales (the
// point's other load components where only the targeted one is scaled, the
// case's soil movement and distributed loads); empty where it is the
// unloaded cap.
std::string carried_at_factor_0(const LoopState& s, int32_t c, const TargetBlock& tb) {
  std::vector<std::string> parts;
  if (tb.single != 0) {
    for (int32_t k = 1; k <= 6; ++k) {
      if (k != tb.d && s.FLOADB[k - 1] != 0.0) {
        parts.push_back("THE POINT'S OTHER LOADS");
        break;
      }
    }
  }
  bool movement = SMOVPRF.NSMJ2 > 0 && LCASE.LCSCAL(c) != 0.0;
  bool loads = false;
  for (int32_t p = 1; p <= RUNCTL.NPILE; ++p) {
    movement = movement || PILTAB.NSMPT(p) > 0;
    loads = loads || PILTAB.NDLPT(p) > 0;
  }
  if (movement) parts.push_back("THE CASE'S SOIL MOVEMENT");
  if (loads) parts.push_back("THE CASE'S DISTRIBUTED LOADS");
  std::string text;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) text += k + 1 == parts.size() ? " AND " : ", ";
    text += parts[k];
  }
  return text;
}

// A target of 0 where the trial at the factor 0 is the unloaded cap is met
// at once by the first point's first trial, and every later point starts
// from that trial: the search finds nothing. Where that trial carries loads
// no factor scales (the other loads where only the targeted component is
// scaled, a soil movement, distributed loads), they move the cap: scaling
// the whole load, the search meets the target only where they leave the
// cap where it stood; scaling the targeted component alone, no deflection
// but exactly 0 lies within a per cent of 0, so the search cannot meet it.
// The warning, given before the search, names the point of load case c,
// what its trial at 0 carries and why its target is 0: the value of the
// block that holds it (in two dimensions the rotation's is value 8,
// whether value 2 is 3 or 6), a value 2 that names no degree of freedom,
// or the level.
void warn_zero_target(const LoopState& s, int32_t c, int32_t ip, int32_t m, const TargetBlock& tb) {
  static constexpr const char* TARGETS[6] = {"THE TARGET DEFLECTION ALONG X", "THE TARGET DEFLECTION ALONG Y",
                                             "THE TARGET DEFLECTION ALONG Z", "THE TARGET ROTATION ABOUT X",
                                             "THE TARGET ROTATION ABOUT Y", "THE TARGET ROTATION ABOUT Z"};
  const auto value = [m](int32_t k) {
    return "VALUE " + std::to_string(k) + " OF THE TARGET BLOCK (POINT VALUE " + std::to_string(m + k) +
           " OF THE CASE)";
  };
  std::string why;
  if (tb.d < 1 || tb.d > 6) {
    why = value(2) + " IS " + value_text(ANCTL.PTVAL(m + 2)) + ", WHICH NAMES NO DEGREE OF FREEDOM: NO TARGET IS READ";
  } else if (tb.target == 0.0) {
    const int32_t k = two_d() && tb.d == 3 ? 8 : 2 + tb.d;
    why = value(k) + ", " + TARGETS[k - 3] + ", IS 0";
    if (two_d() && tb.d == 3) why += " (IN TWO DIMENSIONS THE ROTATION'S TARGET IS VALUE 8, WHETHER VALUE 2 IS 3 OR 6)";
  } else {
    why = "THE POINT'S LEVEL (POINT VALUE " + std::to_string(ip) + " OF THE CASE) IS 0";
  }
  const std::string point = "LOAD CASE " + std::to_string(c) + ", STIFFNESS ESTIMATION POINT " + std::to_string(ip);
  const std::string scaled = tb.single == 0 ? "THE WHOLE LOAD IS SCALED (VALUE 12 IS 0)"
                                            : "ONLY THE TARGETED LOAD IS SCALED (VALUE 12 IS 1)";
  const std::string carried = carried_at_factor_0(s, c, tb);
  if (carried.empty()) {
    target_warning(point + ": ITS TARGET IS 0 AND " + scaled + ", SO THE UNLOADED CAP MEETS IT",
                   "AT THE FACTOR 0: " + why, true);
  } else if (tb.single == 0) {
    target_warning(point + ": ITS TARGET IS 0 AND " + scaled + ", BUT THE TRIAL AT THE FACTOR 0 IS NOT THE UNLOADED"
                           " CAP: IT CARRIES " + carried + ", WHICH NO TRIAL FACTOR SCALES,",
                   "AND MEETS THE TARGET ONLY WHERE THEY LEAVE THE CAP WHERE IT STOOD: " + why, true);
  } else {
    target_warning(point + ": ITS TARGET IS 0 AND " + scaled + ": THE TRIAL AT THE FACTOR 0 CARRIES " + carried +
                       ", AND NO DEFLECTION BUT EXACTLY 0 LIES WITHIN A PER CENT OF 0, SO THE SEARCH CANNOT MEET IT",
                   why + "; ENTER A SMALL TARGET OF THE SIGN WANTED INSTEAD, ONE THAT COUNTS AS NO DEFLECTION", true);
  }
}

// The trial just solved enters the history of the point as the pair of
// the deflection reached and the factor applied; the first trial of the
// case's first point is kept as the pair every later point starts from.
void record_trial(double applied) {
  TGTHIST_T& t = TGTHIST;
  if (t.TGTCNT >= MXTGT) return;  // the history is full (the trial limit keeps it below)
  if (t.TGTCNT == 0) {
    t.TGTX0 = t.TGTCMP;
    t.TGTF0 = applied;
  }
  ++t.TGTCNT;
  t.TGTX(t.TGTCNT) = t.TGTCMP;
  t.TGTF(t.TGTCNT) = applied;
}

// Whether the state at factor f is known in the point: a factor its trials
// asked for, or one of its pairs (the seed of the first point among them).
bool known_factor(double f) {
  const TGTHIST_T& t = TGTHIST;
  const auto same = [f](double g) { return f == g || std::fabs(f - g) <= 1.0e-9 * std::max(std::fabs(f), std::fabs(g)); };
  for (int32_t k = 1; k <= t.ntried; ++k) {
    if (same(t.tried(k))) return true;
  }
  for (int32_t k = 1; k <= t.TGTCNT; ++k) {
    if (same(t.TGTF(k))) return true;
  }
  return false;
}

// After a trial that missed its target while trials remain (the solver asks
// before it closes the trial): the trial is recorded and the next factor
// chosen. A trial that stopped short of its load counts with the factor it
// applied where the whole load is scaled; where only the controlled
// component is, it carried the other loads at that share too, is no state
// of the search and is not recorded: the target lies below its factor, and
// a next factor at or beyond it goes halfway from the nearest trial that
// carried its load. False when the search has no further trial: no state
// is known to go from, the next factor is one whose state is known (no room
// is left below a trial that stopped short), or two trials that bracket the
// target moved the cap alike.
bool next_trial(bool stopped, double share) {
  using Ended = TGTHIST_T::Ended;
  TGTHIST_T& t = TGTHIST;
  const double requested = t.TGTCUR;
  if (t.ntried < MXTGT) t.tried(++t.ntried) = requested;
  const bool single = t.TGTSGL != 0;
  if (stopped) {
    t.stop_factor = requested;
    t.stop_share = share;
  }
  if (!(stopped && single)) record_trial(stopped ? requested * share / 100.0 : requested);
  const bool any_stop = t.stop_share >= 0.0;
  const Ended beyond = any_stop ? Ended::trials_stop_short : Ended::factor_tried;
  if (t.TGTCNT == 0) {
    t.why_ended = beyond;
    return false;
  }
  double next = 1.0;
  if (t.TGTCNT > 1) {
    int32_t fail = 0;
    TGTFAC(fail);
    next = t.TGTCUR;
    t.TGTCUR = requested;
    if (fail != 0) {
      // Two trials that bracket the target moved the cap alike: no factor
      // follows from them, and the point ends at this trial.
      target_warning("TARGET DEFLECTION: TWO TRIALS GAVE THE SAME DISPLACEMENT,",
                     "THE POINT ENDS AT THE FACTOR OF THE LAST TRIAL");
      t.why_ended = Ended::same_displacement;
      return false;
    }
  }
  if (single && any_stop) {
    // The trial that carried its load nearest the one that stopped short,
    // and the room between them. Where it is this trial and the room is
    // within the tolerance (in per cent of its factor), the search ends on
    // it: the target lies beyond what the group carried.
    double carried = t.TGTF(1);
    for (int32_t k = 2; k <= t.TGTCNT; ++k) {
      if (std::fabs(t.TGTF(k) - t.stop_factor) < std::fabs(carried - t.stop_factor)) carried = t.TGTF(k);
    }
    const double room = t.stop_factor - carried;
    if (!stopped && requested == carried && std::fabs(room) <= t.TGTTOL / 100.0 * std::fabs(carried)) {
      t.why_ended = Ended::trials_stop_short;
      return false;
    }
    if ((next - carried) * room > 0.0 && std::fabs(next - carried) >= std::fabs(room)) {
      next = carried + 0.5 * room;
    }
  }
  t.next_factor = next;
  if (known_factor(next)) {
    t.why_ended = beyond;
    return false;
  }
  return true;
}

// The trials of a target-deflection point (or the single solve of a
// loaded-state point at its level): each trial solved at a factor of the
// point's load until the solver reports the target met (state 0), the
// point failed (-1), the search has no further trial or the trial limit is
// reached. False when the run ends.
bool loaded_state_trials(LoopState& s, int32_t c, const TargetBlock& tb, int32_t nloop,
                         int32_t& status) {
  TGTHIST_T& t = TGTHIST;
  t.next_trial = tb.basis == 1 ? next_trial : nullptr;
  t.why_ended = TGTHIST_T::Ended::no;
  t.stop_factor = 0.0;
  t.stop_share = -1.0;
  t.ntried = 0;
  t.stopped_short = false;
  // Trials are numbered from the pairs the point starts with: 0 at the
  // case's first point, 1 at the others.
  const int32_t first = t.TGTCNT;
  for (int32_t idof = 1; idof <= nloop; ++idof) {
    const int32_t trial = first + idof - 1;
    ANCTL.IDOF = idof;
    if (tb.basis == 1) {
      if (idof > 1) {
        t.TGTCUR = t.next_factor;
        t.TGTSGL = tb.single;
        trial_load(s, t.TGTCUR);
      } else if (t.TGTCNT == 1) {
        t.TGTCUR = 1.0;
        s.FLOAD = s.FLOADB;
      } else {
        // The first point's search starts at the factor 0.
        int32_t fail = 0;
        TGTFAC(fail);
        t.TGTSGL = tb.single;
        trial_load(s, t.TGTCUR);
      }
      runtime_line(FMT_ITER_RUNTIME, trial, t.TGTCUR);
      runtime_line(FMT_ITER_LOAD, std::span<const double>(s.FLOAD.c, 6));
      write_formatted(unit::DEBUG, FMT_ITER_DEBUG, trial, t.TGTCUR);
      flush_unit(unit::DEBUG);
    } else {
      s.FLOAD = s.FLOADB;
    }
    write_formatted(unit::STATUS, FMT_ITER_STATUS, trial, t.TGTCUR);
    // The state handed to the solver: 2 while trials remain, 1 at the last
    // one (the point's stiffness follows whether or not the target is met),
    // 3 for a point at a load level.
    if (tb.basis == 1) {
      t.ITGST = idof < nloop ? 2 : 1;
    } else {
      t.ITGST = 3;
    }
    if (!solve_case_point(s, c, status)) return false;
    // A trial that stopped short carried only that share of its factor: where
    // the whole load is scaled, the factor applied is the one that goes with
    // the displacement reached.
    double applied = t.TGTCUR;
    if (tb.basis == 1 && tb.single == 0 && ANCTL.PCTSHT > 0.0 && t.ITGST >= 0) {
      applied = t.TGTCUR * ANCTL.PCTSHT / 100.0;
      write_formatted(unit::STATUS, FMT_ITER_APPLIED, trial, applied);
    }
    if (t.ITGST <= 0) break;
    // The last trial of the point (2: the solver had the trial recorded and
    // the next factor chosen); a first point's only trial is its seed.
    if (t.ITGST == 1) {
      if (t.TGTCNT == 0) record_trial(applied);
      break;
    }
  }
  t.next_trial = nullptr;
  return true;
}

// The numbers of a list in increasing order, runs of three or more
// written as "FIRST TO LAST": "1 TO 8", "2, 3", "1, 4 TO 7".
std::string number_runs(const std::vector<int32_t>& v) {
  std::string text;
  for (std::size_t k = 0; k < v.size();) {
    std::size_t e = k;
    while (e + 1 < v.size() && v[e + 1] == v[e] + 1) ++e;
    if (!text.empty()) text += ", ";
    text += std::to_string(v[k]);
    if (e >= k + 2) {
      text += " TO " + std::to_string(v[e]);
    } else if (e == k + 1) {
      text += ", " + std::to_string(v[e]);
    }
    k = e + 1;
  }
  return text;
}

// The nodes of pile p that took the modulus at zero deflection of a curve
// with no finite slope.
std::vector<int32_t> unbounded_nodes(int32_t p) {
  std::vector<int32_t> nodes;
  for (int32_t i = 1; i < MXNODE; ++i) {
    if (EQSTIF.EQUNBN(p, i) != 0) nodes.push_back(i);
  }
  return nodes;
}

// The lines of one kind of the warning below (EQUNB 2: piles whose heads
// do not move sideways; 1: piles whose nodes below the head change the
// matrix), by criterion, and for nodes by the list of nodes: "SOFT CLAY
// CRITERIA (SOIL TYPE 1): PILES 1 TO 4, NODES 95 TO 101".
std::vector<std::string> unbounded_lines(int32_t kind) {
  const std::string piles = two_d() ? "PILE ROWS " : "PILES ";
  std::vector<std::pair<int32_t, std::vector<int32_t>>> groups;  // criterion and nodes
  std::vector<std::vector<int32_t>> of;
  for (int32_t p = 1; p <= RUNCTL.NPILE; ++p) {
    if (EQSTIF.EQUNB(p) != kind) continue;
    const std::pair<int32_t, std::vector<int32_t>> key{EQSTIF.EQUNBC(p),
                                                      kind == 1 ? unbounded_nodes(p) : std::vector<int32_t>()};
    const auto at = std::find(groups.begin(), groups.end(), key);
    if (at == groups.end()) {
      groups.push_back(key);
      of.push_back({p});
    } else {
      of[std::size_t(at - groups.begin())].push_back(p);
    }
  }
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < groups.size(); ++k) {
    const int32_t code = groups[k].first;
    std::string line = std::string(py_criterion_text(code)) + " (SOIL TYPE " + std::to_string(code) + "): " + piles +
                       number_runs(of[k]);
    if (kind == 1) line += ", NODES " + number_runs(groups[k].second);
    lines.push_back(line);
  }
  return lines;
}

// After a point's stiffness matrix, on the results and runtime files: the
// piles whose heads do not move sideways and that take the modulus at zero
// deflection of a curve with no finite slope there (the lateral pass noted
// them), and the piles whose nodes below a moving head take it where those
// nodes change the matrix (the cap stiffness judged them), by criterion.
// Their springs are the curves' secants at the smallest deflection
// evaluated, which hold the piles nearly rigidly sideways there: the
// matrix stands as computed, and the warning says what gives a physical
// value instead.
void warn_unbounded_moduli(int32_t ip) {
  struct Kind {
    std::vector<std::string> lines;
    const char* what;  // what does not move sideways
    const char* effect;
  };
  const Kind kinds[] = {
      {unbounded_lines(2), "PILES", "THE MATRIX HOLDS THEM NEARLY RIGIDLY SIDEWAYS, NO PHYSICAL STIFFNESS"},
      {unbounded_lines(1), "NODES", "HELD NEARLY RIGIDLY THERE, THE PILES CHANGE A ROW OF THE MATRIX BY MORE THAN 5 %"}};
  const bool still = !kinds[0].lines.empty();
  if (!still && kinds[1].lines.empty()) return;
  for (int u : {int(unit::RESULTS), int(unit::RUNTIME)}) {
    for (const Kind& k : kinds) {
      if (k.lines.empty()) continue;
      write_formatted(u, FMT_TARGET_WARNING,
                      "STIFFNESS ESTIMATION POINT " + std::to_string(ip) + ": " + k.what +
                          " THAT DO NOT MOVE SIDEWAYS TAKE THEIR P-Y CURVES' MODULUS AT ZERO DEFLECTION,",
                      std::string("WHERE THESE CURVES HAVE NO FINITE SLOPE: ") + k.effect);
      for (const std::string& l : k.lines) write_formatted(u, FMT_WARNING_MORE, l);
    }
    write_formatted(u, FMT_WARNING_MORE,
                    "FOR A PHYSICAL VALUE, GIVE THESE LAYERS A CRITERION WITH AN INITIAL MODULUS (SOIL TYPE 10 OR 14),");
    // Loading the cap sideways helps only piles whose heads stand still.
    write_formatted(u, FMT_WARNING_MORE,
                    std::string(still ? "OR LOAD THE CAP A LITTLE SIDEWAYS, " : "") +
                        "OR ESTIMATE THE STIFFNESS BY THE FLEXIBILITY OPTION (MODE 1 TO 10)");
  }
  flush_unit(unit::RUNTIME);
}

// A loaded-state point of load case c (not the last point): its load level,
// its trials and, when its solve converged, its stiffness at the cap origin.
bool loaded_state_point(LoopState& s, int32_t c, int32_t ip, int32_t m, const TargetBlock& tb,
                        int32_t& status) {
  TGTHIST_T& t = TGTHIST;
  if (ip == 1) {
    t.ITGSW = 0;
    CSEHEAD(tb.basis, RUNCTL.IANTYP);
  }
  t.ITGSW = 1;
  int32_t nloop = 1;
  if (tb.basis == 1) {
    nloop = tb.trials;
    t.TGTTOL = tb.tolerance;
  } else {
    t.TGTTOL = 1.0;
  }
  // Every later point starts from the first point's first trial. Where
  // that trial left no state (it failed), they start from the unloaded cap
  // at the factor 0, never from a pair of an earlier case.
  if (ip > 1) {
    t.TGTCNT = 1;
    t.TGTX(1) = t.TGTX0;
    t.TGTF(1) = t.TGTF0;
  } else {
    t.TGTCNT = 0;
    t.TGTX0 = 0.0;
    t.TGTF0 = 0.0;
  }
  // At least one solve gives the point its stiffness; the history of
  // trials holds MXTGT pairs, one per trial after those it starts with.
  const int32_t most = MXTGT - t.TGTCNT;
  if (nloop > most) {
    target_warning("TARGET DEFLECTION: MORE TRIALS ASKED THAN THE HISTORY HOLDS,",
                   ("THE POINT ENDS AFTER " + std::to_string(most) + " TRIALS").c_str());
    nloop = most;
  }
  nloop = std::max(nloop, int32_t(1));
  t.ITGCMP = tb.d;
  t.TGTSGL = tb.single;
  const double F = ANCTL.PTVAL(ip);
  t.TGTCUR = F;
  t.TGTDEF = tb.d > 0 ? F * tb.target : 0.0;
  // The base load of the point: the case's load at the point's level.
  refill_base_copies(s, false);
  if (t.TGTSGL == 0) {
    for (double& v : s.FLOADB.c) v *= F;
  } else if (tb.d >= 1 && tb.d <= 6) {
    s.FLOADB[tb.d - 1] *= F;
  }
  const int32_t count = ANCTL.NPOINT - 1;
  runtime_line(FMT_STIFF_POINT_RUNTIME, ip, count, F);
  write_formatted(unit::STATUS, FMT_STIFF_POINT_STATUS, ip, count, F);
  // The point's heading stands on the results and summary files before
  // anything its solve writes there: a failed point's state, as the case
  // reports give it, stands under its own heading.
  for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) write_formatted(u, FMT_STIFF_POINT_HEADING, ip, F);
  if (tb.basis == 1 && t.TGTDEF == 0.0) warn_zero_target(s, c, ip, m, tb);
  for (int32_t p = 1; p <= RUNCTL.NPILE; ++p) EQSTIF.EQUNB(p) = 0;

  if (!loaded_state_trials(s, c, tb, nloop, status)) return false;

  if (t.ITGST < 0) {
    failed_point_lines(ip, F);
    return true;
  }
  EQSTFRD(status);
  if (status != 0) return false;
  write_formatted(unit::POINTS, FMT_POINT_MARK, ip);
  // A point at a load level that stopped short is marked under its load;
  // a target point says whether its last trial met the target.
  const PointOutcome outcome{tb.basis == 0 ? ANCTL.PCTSHT : 0.0, t.ITGST == 0};
  double K[36] = {};
  CAPTSTF(status, tb.axial_terms, ip, F, tb.basis, tb.d, s.cap_load, s.cap_disp, outcome, K);
  if (status != 0) return false;
  warn_unbounded_moduli(ip);
  return true;
}

// One DOF of the flexibility estimation: its points solved with load
// component `dof` alone at each point value.
bool flexibility_dof(LoopState& s, int32_t c, int32_t dof, int32_t& status) {
  const int32_t n = cap_dofs();
  const int32_t points = std::clamp(CURCTL.NPTVAL, int32_t(0), int32_t(MXPTV));
  DLZERO();
  SMZERO();
  ANCTL.ISTFLP = 2;
  int32_t skip = 0;
  CSEDOF(dof, RUNCTL.IANTYP, points, n, s.FLOADB, skip);
  if (skip == 1) return true;
  open_unit(unit::ESTSCR, FILNAM.NAME[namesdat::ESTSCR]);
  s.SCROPN = 1;
  for (int32_t idof = 1; idof <= points; ++idof) {
    ANCTL.IDOF = idof;
    s.FLOAD = CapVector{};
    s.FLOAD[dof - 1] = ANCTL.PTVAL(idof) * s.FLOADB[dof - 1];
    runtime_line(FMT_DOF_POINT_RUNTIME, dof, idof);
    write_formatted(unit::STATUS, FMT_DOF_POINT_STATUS, dof, idof);
    if (!solve_case_point(s, c, status)) return false;
    CSEFLG.PCTSHT(dof, idof) = ANCTL.PCTSHT;
    CSEFLG.BEYOND(dof, idof) = ANCTL.BEYOND;
  }
  CSETAB(ANCTL.ISTFLP, dof, points, RUNCTL.IANTYP, n, s.SCROPN);
  return true;
}

// The analysis under the case's whole load (a pushover step scales it).
bool whole_load_point(LoopState& s, int32_t c, bool prescribed, int32_t& status) {
  s.FLOAD = s.FLOADB;
  if (prescribed) s.BCDISP = s.BCDISB;
  const int32_t ip = ANCTL.IPOINT;
  if (ANCTL.IINCPT > 0) {
    const double P = ANCTL.PNTFAC(ip);
    pushover_loads(s, P, prescribed);
    runtime_line(FMT_PUSH_POINT_RUNTIME, ip, ANCTL.NPOINT - 1, P);
    write_formatted(unit::STATUS, FMT_PUSH_POINT_STATUS, ip, ANCTL.NPOINT - 1, P);
  } else {
    if (ip > 1) {
      runtime_line(FMT_TOTAL_RUNTIME);
      write_formatted(unit::DEBUG, FMT_TOTAL_DEBUG);
      flush_unit(unit::DEBUG);
      for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) write_formatted(u, FMT_TOTAL_REPORTS);
    }
    total_load_status_line();
  }
  return solve_case_point(s, c, status);
}

}  // namespace

bool case_points_allowed(int32_t c, int32_t& status) {
  const bool estimation = CURCTL.IMODE > 0;
  const bool pushover = CURCTL.IPUSH > 0;
  // A two-dimensional analysis ignores the flexible-cap option: its points
  // are solved by the rigid-cap solver like every other case.
  if (RUNCTL.IFLXCP <= 0 || two_d() || !(estimation || pushover)) return true;
  status = status::NOT_WITH_OPTION;
  // What the case asks for and the values that ask for it, each named with
  // where it stands: the analysis mode (record 4), the pushover flag
  // (record 5).
  const std::string why = estimation && pushover ? "A STIFFNESS ESTIMATION AND A PUSHOVER ANALYSIS"
                          : estimation           ? "A STIFFNESS ESTIMATION"
                                                 : "A PUSHOVER ANALYSIS";
  std::string expected;
  if (estimation) expected = "ANALYSIS MODE 0 (RECORD 4), NOT " + std::to_string(CURCTL.IMODE);
  if (pushover) {
    expected += std::string(expected.empty() ? "" : ", AND ") + "PUSHOVER FLAG 0 (RECORD 5), NOT " +
                std::to_string(CURCTL.IPUSH);
  }
  add_error_detail("LOAD CASE " + std::to_string(c) + ": " + why +
                   " WITH THE FLEXIBLE PILE CAP (CONTROL ITEM 4) CANNOT BE ANALYSED; EXPECTED " + expected);
  return false;
}

bool case_points(LoopState& s, int32_t c, bool prescribed, int32_t& status) {
  const int32_t mode = CURCTL.IMODE;
  const int32_t n = cap_dofs();
  const int32_t nptval = std::clamp(CURCTL.NPTVAL, int32_t(0), int32_t(MXPTV));
  if (mode > 0 && nptval > 0) {
    for (int32_t k = 1; k <= nptval; ++k) ANCTL.PTVAL(k) = LCASE.LCPTV(c, k);
  }
  int32_t m = 0;
  const TargetBlock tb = target_block(m);

  // The estimation points come first, then the pushover steps (whose
  // factors follow the estimation's in the point-factor table).
  int32_t estimation = 0;
  if (mode >= 1 && mode <= 10) {
    estimation = n;
  } else if (mode >= 11) {
    estimation = m;
    for (int32_t k = 1; k <= m; ++k) ANCTL.PNTFAC(k) = ANCTL.PTVAL(k);
  }
  int32_t before = estimation;
  if (CURCTL.IPUSH > 0) {
    const int32_t steps = std::clamp(CURCTL.NPUSHP, int32_t(0), int32_t(MXPSF));
    for (int32_t k = 1; k <= steps; ++k) {
      ANCTL.PSHFAC(k) = LCASE.LCPSF(c, k);
      ANCTL.PNTFAC(estimation + k) = ANCTL.PSHFAC(k);
    }
    for (int32_t k = 1; k <= 8; ++k) ANCTL.KEEPFL(k) = LCASE.LCKEEP(c, k);
    before += steps;
  }
  ANCTL.NPOINT = before + 1;
  TGTHIST.ITGSW = 0;

  if (mode >= 1 && mode <= 10 && ANCTL.NPOINT > 1) {
    for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) write_formatted(u, FMT_FLEX_HEAD_REPORTS);
    write_formatted(unit::REPORT2, FMT_FLEX_HEAD);
    runtime_line(FMT_FLEX_HEAD);
    // The scratch file starts afresh: this case's records replace any
    // earlier case's from its first record on.
    close_unit(unit::FLEXSCR);
    open_unit(unit::FLEXSCR, FILNAM.NAME[namesdat::FLEXSCR]);
    renew(CSEFLG);
  }
  if (mode >= 11) write_formatted(unit::POINTS, FMT_POINTS_CASE, c, ANCTL.NPOINT - 1);

  for (int32_t ip = 1; ip <= ANCTL.NPOINT; ++ip) {
    ANCTL.IPOINT = ip;
    ANCTL.IDOF = 1;
    CURCTL.ILINSP = 0;
    ANCTL.ISTFLP = 0;
    ANCTL.IINCPT = 0;
    const bool last = ip == ANCTL.NPOINT;
    if (ip <= estimation && !last) {
      if (mode <= 10) {
        TGTHIST.TGTCNT = 0;
        if (!flexibility_dof(s, c, ip, status)) return false;
        ANCTL.ISTFLP = 0;
      } else {
        case_load_setup(s, c, prescribed);
        if (!loaded_state_point(s, c, ip, m, tb, status)) return false;
      }
      continue;
    }
    TGTHIST.ITGSW = 0;
    TGTHIST.TGTCNT = 0;
    if (!last) {
      // A pushover step.
      ANCTL.IINCPT = 1;
      if (ip == estimation + 1) PUSHHEAD();
      case_load_setup(s, c, prescribed);
      refill_base_copies(s, prescribed);
      if (!whole_load_point(s, c, prescribed, status)) return false;
      write_formatted(unit::POINTS, FMT_POINT_MARK, ip);
      continue;
    }
    // The analysis under the total load.
    if (mode >= 1 && mode <= 10 && ANCTL.NPOINT > 1) {
      CSEOUT(LCASE.LCCSE1(c), LCASE.LCCSE2(c), nptval, n, &ANCTL.PTVAL(1));
      close_unit(unit::FLEXSCR);
    }
    case_load_setup(s, c, prescribed);
    refill_base_copies(s, prescribed);
    if (mode >= 11) {
      runtime_line(FMT_TOTAL_RUNTIME);
      total_load_status_line();
      for (int u : {int(unit::RESULTS), int(unit::SUMMARY)}) write_formatted(u, FMT_TOTAL_REPORTS);
      s.FLOAD = s.FLOADB;
      if (prescribed) s.BCDISP = s.BCDISB;
      if (!solve_case_point(s, c, status)) return false;
    } else if (!whole_load_point(s, c, prescribed, status)) {
      return false;
    }
  }
  return true;
}

}  // namespace korva
