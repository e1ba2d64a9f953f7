// Sections 3 and 4 of the input data file: the load cases and the load
// combinations, with the envelope requests.
#include <climits>
#include <span>
#include <string_view>

#include "common/format.h"
#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/numeric.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "input/reader.h"
#include "input/sections.h"

namespace korva {

namespace {

// A record of `n` integers into consecutive cells.
bool read_ints(int32_t& status, const std::string& what, int32_t* cells, int n) {
  ListItem items[NPRSW];
  for (int k = 0; k < n; ++k) items[k] = ListItem::of(cells[k]);
  return read_items(status, what, std::span<const ListItem>(items, std::size_t(n)));
}

// A switch of the input, 0 off and 1 on, that the run reads as on above 0
// and as off below it: another value is taken so, with a warning.
void warn_switch(const std::string& what, int32_t value, std::string_view list, std::string_view on,
                 std::string_view off) {
  if (value == 0 || value == 1) return;
  warn_code(what, value, list, value > 0 ? on : off);
}

// The 25 print switches of a row of 29 (positions 26 to 29 stay zero).
template <class Table>
bool read_print_switches(int32_t& status, const std::string& what, Table& table, int row) {
  return read_ints(status, what, &table(row, 1), NPRSWI);
}

// An assignment of distributed-load or soil-movement sets to piles.
// Its line is kept for the checks of its sets and piles.
bool read_assignment(int32_t& status, const std::string& what, ASSIGN& a) {
  if (!read_rec(status, what, a.NUM, a.AXIS, a.INI_PILE, a.END_PILE, a.INC_PILE, a.SET_Y, a.FACTOR_Y, a.SET_Z,
                a.FACTOR_Z)) {
    return false;
  }
  keep_record_line(what);
  return true;
}

// A count record followed by that many assignments.
bool read_assignments(int32_t& status, const std::string& what, int32_t& count,
                      FixedTable<ASSIGN, MXCASE, MXASGN>& table, int c) {
  if (!read_rec(status, what + "S, COUNT", count)) return false;
  if (!check_count(status, what + "S", count, MXASGN)) return false;
  for (int k = 1; k <= count; ++k) {
    if (!read_assignment(status, what + " " + std::to_string(k), table(c, k))) return false;
  }
  return true;
}

// A two-dimensional analysis reads of a concentrated load its forces X and
// Y, its moment about Z and its point of application from values 7 (X) and
// 8 (Y). A value that it does not read and that is not zero (a point written
// as values 4 and 5, say) is named, with what the analysis reads instead.
void warn_unread_plane_values(const std::string& what, int c, int k) {
  if (RUNCTL.IANTYP != 2) return;
  std::string unread;
  for (const InputColumn& col : lcconc::COLUMNS) {
    const bool read = col.k == lcconc::FX || col.k == lcconc::FY || col.k == lcconc::MZ ||
                      col.k == lcconc::X || col.k == lcconc::Y;
    const double v = LCASE.LCCONC(c, k, col.k);
    if (read || v == 0.0) continue;
    unread += (unread.empty() ? "" : ", ") + std::string("VALUE ") + std::to_string(col.item) + " (" +
              std::string(col.name) + ") " + value_text(v);
  }
  if (unread.empty()) return;
  warn_value(what, unread +
                       " NOT USED: A TWO-DIMENSIONAL ANALYSIS READS FORCE X, FORCE Y AND MOMENT Z FROM VALUES "
                       "1 TO 3 AND THE POINT OF APPLICATION FROM VALUES 7 (X) AND 8 (Y)");
}

// The lines of the records of a load case or combination whose values are
// checked once the whole case is read, so that a refusal names the line,
// record and item of the value it refuses.
struct CaseLines {
  long record1 = 0;  // maximum iterations of the cap and of each pile
  long record2 = 0;  // load increment factors
  long record5 = 0;  // output level and node step
  long point_values[MXPTV + 1] = {};
  long pushover_factors[MXPSF + 1] = {};
};

// A load-increment factor of zero or below would step the load forever; one
// below 1 / MAX_LOAD_STEPS cannot reach the full load in the steps a solve
// may take.
bool check_increments(int32_t& status, const std::string& what, double finc, long line) {
  if (finc > 0.0 && finc * MAX_LOAD_STEPS >= 1.0) return true;
  refuse_value(status, what + ", LOAD INCREMENT FACTOR " + value_text(finc),
               finc > 0.0 ? "IT MUST BE AT LEAST 1/" + std::to_string(MAX_LOAD_STEPS) +
                                ": A SOLVE APPLIES ITS LOAD IN AT MOST " + std::to_string(MAX_LOAD_STEPS) + " STEPS"
                          : std::string("IT MUST BE ABOVE ZERO"),
               line);
  return false;
}

// Tables along the piles step through the nodes by the node step: a step
// below 1 would never advance.
bool check_node_step(int32_t& status, const std::string& what, int32_t level, int32_t step, long line = 0) {
  if (level == 0 || level == 1 || step >= 1) return true;
  refuse_value(status, what + ", NODE PRINT STEP " + std::to_string(step),
               "IT MUST BE 1 OR MORE FOR RESULTS ALONG THE PILES", line);
  return false;
}

// A limit of iterations below 1 lets no solution be made: every step of the
// cap, or every pile analysis, would fail before it starts. The warnings of
// a step or a pile that does not close print the limit in five columns.
bool check_iterations(int32_t& status, const std::string& what, const char* of, int32_t limit, long line) {
  if (limit >= 1 && limit <= MAX_ITERATION_LIMIT) return true;
  refuse_value(status, what + ", MAXIMUM ITERATIONS OF " + of + " " + std::to_string(limit),
               "IT MUST BE 1 TO " + std::to_string(MAX_ITERATION_LIMIT), line);
  return false;
}

// The p-y criteria of cyclic loading take a number of load cycles of 0 or
// below as one cycle; a negative number is named, with that reading.
void warn_negative_cycles(const std::string& what, int32_t cycles, long line) {
  warn_value(what + ", RECORD 1, ITEM 5 (NUMBER OF LOAD CYCLES) " + std::to_string(cycles),
             "A NUMBER BELOW 0 IS TAKEN AS 1 (ONE CYCLE), AS 0 IS", line);
}

// The controls of a load case or combination that is analysed, each named
// by its record and item (`record5`: the record of the output level and
// node step, 5 of a load case and of a combination alike).
bool check_controls(int32_t& status, const std::string& what, const SolutionControls& K, const CaseLines& at) {
  // The p-y criteria take a loading other than 0 and 1 some as static, some
  // as cyclic.
  if (K.NCYCLE < 0) warn_negative_cycles(what, K.NCYCLE, at.record1);
  // The loops over the piles run a negative request of threads on one.
  if (K.NTHREQ < 0) {
    warn_value(what + ", RECORD 1, ITEM 3 (THREADS) " + std::to_string(K.NTHREQ),
               "A NUMBER BELOW 0 IS TAKEN AS 1 (ONE THREAD); 0 ASKS FOR THE PROCESSORS' DEFAULT", at.record1);
  }
  return check_code(status, what + ", RECORD 1, ITEM 4 (LOADING)", K.ISTATC, 0, 1, "0 CYCLIC, 1 STATIC",
                    at.record1) &&
         check_increments(status, what + ", RECORD 2, ITEM 3", K.FINCR, at.record2) &&
         check_node_step(status, what + ", RECORD 5, ITEM 2", K.IOUTLV, K.NPREVN, at.record5) &&
         check_iterations(status, what + ", RECORD 1, ITEM 6", "THE PILE CAP", K.MAXITC, at.record1) &&
         check_iterations(status, what + ", RECORD 1, ITEM 7", "EACH PILE", K.MAXITP, at.record1);
}

// The reports print the load factor of a stiffness-estimation point or a
// pushover step as F10.4: a factor beyond that field would print asterisks
// in place of the point's factor.
const Format FMT_POINT_FACTOR("(F10.4)");

bool check_factor(int32_t& status, const std::string& what, double factor, long line) {
  if (format_text(FMT_POINT_FACTOR, factor).find('*') == std::string::npos) return true;
  refuse_value(status, what + " " + value_text(factor),
               "IT MUST LIE BETWEEN -9999.9999 AND 99999.9999, THE RANGE THE REPORTS PRINT", line);
  return false;
}

// The point values and pushover factors that an analysed case uses: the
// factors of its points, and the number of trials of a target deflection,
// printed in five columns.
bool check_point_values(int32_t& status, const std::string& what, int c, const CaseLines& at) {
  const LCASE_T& L = LCASE;
  if (L.LCMODE(c) > 0) {
    const int32_t n = L.LCNPTV(c);
    const bool target_block = L.LCMODE(c) >= 11 && n > 12;
    const int32_t levels = target_block ? n - 12 : n;
    for (int k = 1; k <= levels; ++k) {
      if (!check_factor(status, what + ", POINT VALUE " + std::to_string(k), L.LCPTV(c, k), at.point_values[k])) {
        return false;
      }
    }
    // The basis of the target block, read as an integer by truncation: 1
    // iterates to a target deflection, 0 solves each level once. Another
    // value would head the points as a target deflection and solve them as
    // levels, printing the target beside a deflection that never sought it.
    const int32_t basis = target_block ? integer_part(L.LCPTV(c, levels + 1)) : 0;
    if (!check_code(status, what + ", POINT VALUE " + std::to_string(levels + 1) + " (BASIS OF THE TARGET BLOCK)",
                    basis, 0, 1, "0 THE TOTAL APPLIED LOAD, 1 A TARGET DEFLECTION",
                    target_block ? at.point_values[levels + 1] : 0)) {
      return false;
    }
    // The trials of a target deflection (basis 1).
    const double trials = target_block ? L.LCPTV(c, levels + 10) : 0.0;
    if (basis == 1 && !(trials > -10000.0 && trials < 100000.0)) {
      refuse_value(status, what + ", POINT VALUE " + std::to_string(levels + 10) + " (TRIALS OF A TARGET) " +
                               value_text(trials),
                   "IT MUST LIE BETWEEN -9999 AND 99999", at.point_values[levels + 10]);
      return false;
    }
  }
  if (L.LCPUSH(c) > 0) {
    for (int k = 1; k <= L.LCNPSF(c); ++k) {
      if (!check_factor(status, what + ", PUSHOVER FACTOR " + std::to_string(k), L.LCPSF(c, k),
                        at.pushover_factors[k])) {
        return false;
      }
    }
  }
  return true;
}

// The codes of record 4 of load case c. The load type only names the case:
// a code outside the list is named "Special, Sp", and a negative analysis
// mode is a plain analysis, as every part of the run reads them; prescribed
// cap values other than 0 and 1 would be taken as given by the solver and as
// absent by the reader.
bool check_record4_codes(int32_t& status, const std::string& what, int c) {
  const LCASE_T& L = LCASE;
  const std::string record = what + ", RECORD 4";
  if (L.LCTYPE(c) < 0 || L.LCTYPE(c) > 11) {
    warn_code(record + ", ITEM 1 (LOAD TYPE)", L.LCTYPE(c), "0 DEAD TO 11 TEMPERATURE",
              "\"SPECIAL, SP\", THE NAME PRINTED UNDER THE CASE");
  }
  if (L.LCMODE(c) < 0) {
    warn_code(record + ", ITEM 2 (ANALYSIS MODE)", L.LCMODE(c),
              "0 PLAIN ANALYSIS, 1 TO 10 FLEXIBILITY ESTIMATION, 11 OR MORE STIFFNESS AT LOADED STATES",
              "0 (PLAIN ANALYSIS)");
  }
  warn_switch(record + ", ITEM 3 (STIFFNESS MATRICES PRINTED)", L.LCCSE1(c), "0 NO, 1 YES", "0 (NOT PRINTED)",
              "0 (NOT PRINTED)");
  warn_switch(record + ", ITEM 4 (DIAGONAL TERMS ONLY)", L.LCCSE2(c), "0 NO, 1 YES", "0 (ALL TERMS)", "0 (ALL TERMS)");
  if (L.LCDLOP(c) != 0 && L.LCDLOP(c) != 1) {
    warn_code(record + ", ITEM 7 (DISTRIBUTED-LOAD OPTION)", L.LCDLOP(c), "0 OFF, 1 ON", "0 (OFF)");
  }
  return check_code(status, record + ", ITEM 8 (PRESCRIBED CAP VALUES)", L.LCSPEC(c), 0, 1,
                    "0 NONE, 1 THE RECORDS OF PRESCRIBED VALUES FOLLOW");
}

// An output level, of a case, a combination or an envelope: below 0 it would
// print some tables along the piles and not others, above 2 it is read as 2.
bool check_output_level(int32_t& status, const std::string& what, int32_t level, long line = 0) {
  const std::string_view levels = "0 CAP ONLY, 1 CAP AND PILE HEADS, 2 ALSO ALONG THE PILES";
  if (!check_code(status, what, level, 0, INT32_MAX, levels, line)) return false;
  if (level > 2) warn_code(what, level, levels, "2 (ALSO ALONG THE PILES)", line);
  return true;
}

// The codes of record 5 of a load case or combination: the skip switch is
// tested for 1 alone; an output level below 0 would print some tables along
// the piles and not others, one above 2 is read as 2; the switches of the
// alternative cap tolerances, the axial-load variation and the EI of the
// previous iteration other than 0 and 1 would be taken as on by some parts
// of the analysis and as off by others.
bool check_record5_codes(int32_t& status, const std::string& what, int32_t skip, const SolutionControls& K) {
  const std::string record = what + ", RECORD 5";
  if (skip != 0 && skip != 1) {
    warn_code(record + ", SKIP", skip, "0 ANALYSED, 1 NOT ANALYSED", "0 (ANALYSED)");
  }
  if (!check_code(status, record + ", ALTERNATIVE CAP TOLERANCES", K.IALTOL, 0, 1, "0 OFF, 1 ON") ||
      !check_code(status, record + ", AXIAL-LOAD VARIATION", K.IAXVAR, 0, 1, "0 OFF, 1 ON") ||
      !check_code(status, record + ", EI OF THE PREVIOUS ITERATION", K.IEIPRV, 0, 1, "0 OFF, 1 ON")) {
    return false;
  }
  return check_output_level(status, record + ", ITEM 1 (OUTPUT LEVEL)", K.IOUTLV);
}

// Records 1 and 2 of a load case or combination: two stored values, then
// the solution controls that both give.
bool read_controls_1_2(int32_t& status, const std::string& what, int32_t& rsv1, int32_t& rsv2,
                       SolutionControls& K, CaseLines& at) {
  if (!read_rec(status, what + ", RECORD 1", rsv1, rsv2, K.NTHREQ, K.ISTATC, K.NCYCLE, K.MAXITC, K.MAXITP)) {
    return false;
  }
  at.record1 = input_first_line();
  if (!read_rec(status, what + ", RECORD 2", K.TOLCAP, K.TOLPIL, K.FINCR, K.FINCMN)) return false;
  at.record2 = input_first_line();
  return true;
}

bool read_case(int32_t& status, int c) {
  LCASE_T& L = LCASE;
  CASEBC_T& B = CASEBC;
  SolutionControls& K = L.LCCTL(c);
  const std::string what = "LOAD CASE " + std::to_string(c);
  CaseLines at;
  if (!read_controls_1_2(status, what, L.LCRSV1(c), L.LCRSV2(c), K, at)) return false;
  if (!read_line80(status, what + ", NAME", L.LCNAME(c))) return false;
  if (!read_rec(status, what + ", RECORD 4", L.LCTYPE(c), L.LCMODE(c), L.LCCSE1(c), L.LCCSE2(c),
                L.LCRSV3(c), L.LCRSV4(c), L.LCDLOP(c), L.LCSPEC(c))) {
    return false;
  }
  if (!check_record4_codes(status, what, c)) return false;
  if (!read_rec(status, what + ", RECORD 5", K.IOUTLV, K.NPREVN, L.LCSCAL(c), K.IALTOL, K.TOLCAD,
                K.TOLCAR, K.IAXVAR, L.LCSKIP(c), K.IEIPRV, L.LCPUSH(c), L.LCNPSF(c))) {
    return false;
  }
  at.record5 = input_first_line();
  if (!check_record5_codes(status, what, L.LCSKIP(c), K)) return false;
  // Pushover steps are asked for by a flag above 0, as every part of the run
  // reads it.
  warn_switch(what + ", RECORD 5, ITEM 10 (PUSHOVER)", L.LCPUSH(c), "0 OFF, 1 ON", "1 (ON)", "0 (OFF)");
  if (!read_rec(status, what + ", RECORD 6", L.LCRSV5(c))) return false;
  if (!read_print_switches(status, what + ", PRINT SWITCHES", L.LCPRSW, c)) return false;

  if (!read_rec(status, what + ", CONCENTRATED LOADS, COUNT", L.LCNCON(c))) return false;
  if (!check_count(status, what + ", CONCENTRATED LOADS", L.LCNCON(c), MXCONC)) return false;
  for (int k = 1; k <= L.LCNCON(c); ++k) {
    if (!RecordItems()
             .columns(lcconc::COLUMNS, "", [&](int j) -> auto& { return L.LCCONC(c, k, j); })
             .read(status, what + ", CONCENTRATED LOAD " + std::to_string(k))) {
      return false;
    }
    warn_unread_plane_values(what + ", CONCENTRATED LOAD " + std::to_string(k), c, k);
  }
  if (!read_assignments(status, what + ", DISTRIBUTED-LOAD ASSIGNMENT", L.LCNDST(c), L.LCDIST, c)) {
    return false;
  }

  if (!read_rec(status, what + ", POINT VALUES, COUNT", L.LCNPTV(c))) return false;
  if (!check_count(status, what + ", POINT VALUES", L.LCNPTV(c), MXPTV)) return false;
  for (int k = 1; k <= L.LCNPTV(c); ++k) {
    if (!read_rec(status, what + ", POINT VALUE " + std::to_string(k), L.LCPTV(c, k))) return false;
    at.point_values[k] = input_first_line();
  }

  if (L.LCSPEC(c) == 1) {
    if (!read_ints(status, what + ", PRESCRIBED CAP FLAGS", &B.BCFLAG(c, 1), 6)) return false;
    // The cap's solution takes a flag other than 0 as a load given; the
    // prescribed values keep the displacement of such a flag beside its
    // load, which nothing then reads: it is taken as 1 throughout.
    for (int d = 1; d <= 6; ++d) {
      if (B.BCFLAG(c, d) == 0 || B.BCFLAG(c, d) == 1) continue;
      warn_code(what + ", PRESCRIBED CAP FLAGS, ITEM " + std::to_string(d), B.BCFLAG(c, d),
                "0 DISPLACEMENT PRESCRIBED, 1 LOAD GIVEN", "1 (LOAD GIVEN)");
      B.BCFLAG(c, d) = 1;
    }
    double* a = &B.BCVALA(c, 1);
    double* b = &B.BCVALB(c, 1);
    const std::string_view point = "POINT OF THE PRESCRIBED VALUES";
    if (!read_rec(status, what + ", PRESCRIBED VALUES X, Y, RZ", a[0], a[1], a[2], a[3], a[4], a[5]) ||
        !read_rec(status, what + ", PRESCRIBED VALUES Z, RY, RX", b[0], b[1], b[2], b[3], b[4], b[5]) ||
        !RecordItems()
             .columns(bcxyz::COLUMNS, point, [&](int k) -> auto& { return B.BCXYZ(c, k); })
             .read(status, what + ", " + std::string(point))) {
      return false;
    }
  }

  // The count of the pushover factors is read again; this value governs.
  if (!read_rec(status, what + ", PUSHOVER FACTORS, COUNT", L.LCNPSF(c))) return false;
  if (!check_count(status, what + ", PUSHOVER FACTORS", L.LCNPSF(c), MXPSF)) return false;
  for (int k = 1; k <= L.LCNPSF(c); ++k) {
    if (!read_rec(status, what + ", PUSHOVER FACTOR " + std::to_string(k), L.LCPSF(c, k))) return false;
    at.pushover_factors[k] = input_first_line();
  }
  if (L.LCNPSF(c) > 0 && !read_ints(status, what + ", PUSHOVER KEEP FLAGS", &L.LCKEEP(c, 1), 8)) {
    return false;
  }
  if (!read_assignments(status, what + ", SOIL-MOVEMENT ASSIGNMENT", L.LCNSMV(c), L.LCSMOV, c)) {
    return false;
  }

  // A stiffness computation with more than 10 values carries twelve
  // parameters after its levels: 11 values cannot hold them.
  if (L.LCMODE(c) > 0 && L.LCNPTV(c) == 11) {
    refuse_value(status, what + ", POINT VALUES 11",
                 "10 LEVELS AT MOST, OR THE LEVELS AND THE 12 STIFFNESS PARAMETERS");
    return false;
  }
  if (L.LCSKIP(c) != 1 && !(check_controls(status, what, K, at) && check_point_values(status, what, c, at))) {
    return false;
  }
  return true;
}

bool read_combination(int32_t& status, int b) {
  LCOMB_T& C = LCOMB;
  SolutionControls& K = C.CBCTL(b);
  const std::string what = "LOAD COMBINATION " + std::to_string(b);
  CaseLines at;
  if (!read_controls_1_2(status, what, C.CBRSV1(b), C.CBRSV2(b), K, at)) return false;
  if (!read_line80(status, what + ", NAME", C.CBNAME(b))) return false;
  if (!read_rec(status, what + ", RECORD 4", C.CBRFB(b), C.CBRFS(b), C.CBNMEM(b))) return false;
  if (!read_rec(status, what + ", RECORD 5", K.IOUTLV, K.NPREVN, K.IALTOL, K.TOLCAD, K.TOLCAR,
                K.IAXVAR, C.CBSKIP(b), K.IEIPRV)) {
    return false;
  }
  at.record5 = input_first_line();
  if (!check_record5_codes(status, what, C.CBSKIP(b), K)) return false;
  if (!read_rec(status, what + ", RECORD 6", C.CBRSV3(b))) return false;
  if (!read_print_switches(status, what + ", PRINT SWITCHES", C.CBPRSW, b)) return false;
  // The member count is read again; this value governs.
  if (!read_rec(status, what + ", MEMBER CASES, COUNT", C.CBNMEM(b))) return false;
  if (!check_count(status, what + ", MEMBER CASES", C.CBNMEM(b), MXMEMB)) return false;
  for (int k = 1; k <= C.CBNMEM(b); ++k) {
    const std::string member = what + ", MEMBER " + std::to_string(k);
    if (!read_rec(status, member, C.CBCASE(b, k), C.CBFACT(b, k))) return false;
    keep_record_line(member);
  }
  if (C.CBSKIP(b) != 1 && !check_controls(status, what, K, at)) return false;
  return true;
}

}  // namespace

void read_load_cases(int32_t& status) {
  begin_section(3);
  if (!read_section_header(status)) return;
  ENVCTL_T& E = ENVCTL;
  int32_t unused = 0;
  if (!read_rec(status, "LOAD CASES, COUNT RECORD", LCASE.NLCASE, E.IENVLC, E.ENVOLC, E.ENVNPC,
                unused)) {
    return;
  }
  const long counts = input_first_line();
  if (!check_count(status, "LOAD CASES", LCASE.NLCASE, MXCASE)) return;
  warn_switch("LOAD CASES, COUNT RECORD, ITEM 2 (ENVELOPE)", E.IENVLC, "0 NONE, 1 THE ENVELOPE OVER THE CASES",
              "1 (THE ENVELOPE OVER THE CASES)", "0 (NONE)");
  if (E.IENVLC > 0) {
    if (!read_print_switches(status, "LOAD CASE ENVELOPE, PRINT SWITCHES", E.ENVSW, 1)) return;
    if (!check_output_level(status, "LOAD CASES, COUNT RECORD, ITEM 3 (ENVELOPE OUTPUT LEVEL)", E.ENVOLC, counts) ||
        !check_node_step(status, "LOAD CASE ENVELOPE, COUNT RECORD, ITEM 4", E.ENVOLC, E.ENVNPC, counts)) {
      return;
    }
  }
  for (int c = 1; c <= LCASE.NLCASE; ++c) {
    if (!read_case(status, c)) return;
  }
}

void read_load_combinations(int32_t& status) {
  begin_section(4);
  if (!read_section_header(status)) return;
  ENVCTL_T& E = ENVCTL;
  int32_t unused = 0;
  if (!read_rec(status, "LOAD COMBINATIONS, COUNT RECORD", LCOMB.NLCOMB, E.IENVLB, E.ENVOLB,
                E.ENVNPB, unused)) {
    return;
  }
  const long counts = input_first_line();
  if (!check_count(status, "LOAD COMBINATIONS", LCOMB.NLCOMB, MXCOMB)) return;
  warn_switch("LOAD COMBINATIONS, COUNT RECORD, ITEM 2 (ENVELOPE)", E.IENVLB,
              "0 NONE, 1 THE ENVELOPE OVER THE COMBINATIONS", "1 (THE ENVELOPE OVER THE COMBINATIONS)", "0 (NONE)");
  if (E.IENVLB > 0) {
    if (!read_print_switches(status, "COMBINATION ENVELOPE, PRINT SWITCHES", E.ENVSW, 2)) return;
    if (!check_output_level(status, "LOAD COMBINATIONS, COUNT RECORD, ITEM 3 (ENVELOPE OUTPUT LEVEL)", E.ENVOLB,
                            counts) ||
        !check_node_step(status, "COMBINATION ENVELOPE, COUNT RECORD, ITEM 4", E.ENVOLB, E.ENVNPB, counts)) {
      return;
    }
  }
  for (int b = 1; b <= LCOMB.NLCOMB; ++b) {
    if (!read_combination(status, b)) return;
  }
}

}  // namespace korva
