// Sections 11 to 16 and 20 to 22 of the input data file: the p-y curve print
// requests, the user p-y curves, the piles with generated axial and torque
// curves, the user axial and torque-rotation curves, the depth reduction
// factors, the soil movement profile and the curve export selection.
#include <string>

#include "common/inputtables.h"
#include "common/readerror.h"
#include "common/runtables.h"
#include "input/reader.h"
#include "input/sections.h"

namespace korva {

namespace {

bool read_print_request(int32_t& status, int r) {
  PYREQ_T& Q = PYREQ;
  const std::string what = "PRINT REQUEST " + std::to_string(r);
  if (!read_rec(status, what + ", PILE AND DEPTH", Q.PRPILE(r), Q.PRDEPT(r))) return false;
  keep_record_line(what + ", PILE AND DEPTH");
  if (!read_rec(status, what + ", DEFLECTIONS, COUNT", Q.PRNDEF(r))) return false;
  if (!check_count(status, what + ", DEFLECTIONS", Q.PRNDEF(r), MXPYDF)) return false;
  // All the deflections form one record.
  return Q.PRNDEF(r) <= 0 ||
         RecordItems()
             .each(1, Q.PRNDEF(r), [&](int k) -> auto& { return Q.PRDEF(r, k); })
             .read(status, what + ", DEFLECTIONS");
}

bool read_py_set(int32_t& status, int s) {
  PYUSR_T& U = PYUSR;
  const std::string what = "USER P-Y SET " + std::to_string(s);
  if (!read_rec(status, what + ", RECORD 1", U.PUNUM(s), U.PUNCRV(s))) return false;
  if (!check_count(status, what + ", CURVES", U.PUNCRV(s), MXPYCV)) return false;
  for (int c = 1; c <= U.PUNCRV(s); ++c) {
    const std::string curve = what + ", CURVE " + std::to_string(c);
    if (!read_rec(status, curve + ", X COORDINATE", U.PUXCRV(s, c))) return false;
    if (!read_rec(status, curve + ", POINTS, COUNT", U.PUNPT(s, c))) return false;
    if (!check_count(status, curve + ", POINTS", U.PUNPT(s, c), MXPYPT)) return false;
    for (int k = 1; k <= U.PUNPT(s, c); ++k) {
      if (!read_rec(status, curve + ", POINT " + std::to_string(k), U.PUP(s, c, k), U.PUY(s, c, k))) {
        return false;
      }
    }
  }
  return true;
}

// A list of piles whose curves are generated from the soil: entry k is the
// pile of generated curve k.
void read_pile_list(int32_t& status, const std::string& kind, int32_t& count,
                    Table<int32_t, MXPROW>& list) {
  if (!read_rec(status, kind + ", COUNT", count)) return;
  if (!check_count(status, kind, count, MXPILE)) return;
  for (int k = 1; k <= count; ++k) {
    const std::string entry = "GENERATED CURVE " + std::to_string(k) + ", PILE";
    if (!read_rec(status, entry, list(k))) return;
    keep_record_line(entry);
  }
}

// User axial or torque-rotation curves: per curve its number as written and
// point count, then one record of two values per point.
void read_user_curves(int32_t& status, const std::string& kind, int32_t& count,
                      FixedTable<int32_t, MXUCRV>& number, FixedTable<int32_t, MXUCRV>& npoints,
                      FixedTable<double, MXUCRV, MXUCPT>& first,
                      FixedTable<double, MXUCRV, MXUCPT>& second) {
  if (!read_rec(status, kind + "S, COUNT", count)) return;
  if (!check_count(status, kind + "S", count, MXUCRV)) return;
  for (int c = 1; c <= count; ++c) {
    const std::string what = kind + " " + std::to_string(c);
    if (!read_rec(status, what + ", RECORD 1", number(c), npoints(c))) return;
    if (!check_count(status, what + ", POINTS", npoints(c), MXUCPT)) return;
    for (int k = 1; k <= npoints(c); ++k) {
      if (!read_rec(status, what + ", POINT " + std::to_string(k), first(c, k), second(c, k))) return;
    }
  }
}

bool read_depth_factor_set(int32_t& status, int s) {
  DEPRF_T& D = DEPRF;
  const std::string what = "DEPTH-FACTOR SET " + std::to_string(s);
  if (!read_rec(status, what + ", RECORD 1", D.DRNUM(s), D.DRNPT(s))) return false;
  if (!check_count(status, what + ", POINTS", D.DRNPT(s), MXDRPT)) return false;
  for (int k = 1; k <= D.DRNPT(s); ++k) {
    const std::string point = what + ", POINT " + std::to_string(k);
    if (!read_rec(status, point, D.DRDEP(s, k), D.DRPF(s, k), D.DRYF(s, k))) return false;
    // The p-multiplier at a depth scales the soil resistance there, as the
    // pile's own does: below 0 the soil would push the pile along its
    // movement.
    if (!(D.DRPF(s, k) >= 0.0)) {
      refuse_value(status, point + ", VALUE 2 (P-MULTIPLIER) " + value_text(D.DRPF(s, k)),
                   "A P-MULTIPLIER MUST BE 0 OR ABOVE: BELOW 0 THE SOIL WOULD PUSH THE PILE ALONG ITS MOVEMENT",
                   input_first_line());
      return false;
    }
  }
  return true;
}

}  // namespace

void read_py_print_requests(int32_t& status) {
  begin_section(11);
  if (!read_section_header(status)) return;
  if (!read_rec(status, "PRINT REQUESTS, COUNT", PYREQ.NPYREQ)) return;
  if (!check_count(status, "PRINT REQUESTS", PYREQ.NPYREQ, MXPYRQ)) return;
  for (int r = 1; r <= PYREQ.NPYREQ; ++r) {
    if (!read_print_request(status, r)) return;
  }
}

void read_user_py_curves(int32_t& status) {
  begin_section(12);
  if (!read_section_header(status)) return;
  if (!read_rec(status, "USER P-Y SETS, COUNT", PYUSR.NPYUSR)) return;
  if (!check_count(status, "USER P-Y SETS", PYUSR.NPYUSR, MXPYST)) return;
  for (int s = 1; s <= PYUSR.NPYUSR; ++s) {
    if (!read_py_set(status, s)) return;
  }
}

void read_generated_axial_piles(int32_t& status) {
  begin_section(13);
  if (!read_section_header(status)) return;
  read_pile_list(status, "PILES WITH GENERATED AXIAL CURVES", INPCNT.NLSGIN, PILROW.LSGIN);
}

void read_generated_torque_piles(int32_t& status) {
  begin_section(14);
  if (!read_section_header(status)) return;
  read_pile_list(status, "PILES WITH GENERATED TORQUE CURVES", INPCNT.NTRGIN, PILROW.TRGIN);
}

void read_user_axial_curves(int32_t& status) {
  begin_section(15);
  if (!read_section_header(status)) return;
  USRAXL_T& A = USRAXL;
  read_user_curves(status, "USER AXIAL CURVE", A.NUSRAX, A.UANUM, A.UANPT, A.UALOAD, A.UADISP);
}

void read_user_torque_curves(int32_t& status) {
  begin_section(16);
  if (!read_section_header(status)) return;
  USRTOR_T& T = USRTOR;
  read_user_curves(status, "USER TORQUE CURVE", T.NUSRTR, T.UTNUM, T.UTNPT, T.UTTORQ, T.UTROT);
}

void read_depth_factors(int32_t& status) {
  begin_section(20);
  if (!read_section_header(status)) return;
  if (!read_rec(status, "DEPTH-FACTOR SETS, COUNT", DEPRF.NDRFS)) return;
  if (!check_count(status, "DEPTH-FACTOR SETS", DEPRF.NDRFS, MXDRFS)) return;
  for (int s = 1; s <= DEPRF.NDRFS; ++s) {
    if (!read_depth_factor_set(status, s)) return;
  }
}

void read_soil_movement_profile(int32_t& status) {
  begin_section(21);
  if (!read_section_header(status)) return;
  SMOVPRF_T& J = SMOVPRF;
  if (!read_rec(status, "PROFILE POINTS, COUNT", J.NSMJ2)) return;
  // The table holds 28 points, but the profile is placed on every pile in a
  // table of MXSMPP points per pile.
  if (!check_count(status, "PROFILE POINTS (THE PROFILE ON EACH PILE HOLDS " +
                               std::to_string(MXSMPP) + ")",
                   J.NSMJ2, MXSMPP)) {
    return;
  }
  for (int k = 1; k <= J.NSMJ2; ++k) {
    if (!read_rec(status, "PROFILE POINT " + std::to_string(k), J.SMJDEP(k), J.SMJMVY(k),
                  J.SMJMVZ(k))) {
      return;
    }
  }
  for (int k = 1; k <= J.NSMJ2; ++k) {
    J.SMJRDY(k) = J.SMJFCY(k) = J.SMJMVY(k);
    J.SMJRDZ(k) = J.SMJFCZ(k) = J.SMJMVZ(k);
  }
}

void read_curve_export_selection(int32_t& status) {
  begin_section(22);
  if (!read_section_header(status)) return;
  CRVSTO_T& E = CRVSTO;
  if (!read_rec(status, "EXPORT RECORD", E.IEXPST, E.IEXPYL, E.IEXPL2)) return;
  // The list of deflections is read for 1 alone and used for 1 or more.
  if (!check_code(status, "EXPORT RECORD, ITEM 2 (LIST OF DEFLECTIONS)", E.IEXPYL, 0, 1, "0 NONE, 1 A LIST FOLLOWS")) {
    return;
  }
  if (E.IEXPL2 != 0 && E.IEXPL2 != 1) {
    warn_code("EXPORT RECORD, ITEM 3 (SECOND LIST)", E.IEXPL2, "0 NONE, 1 A LIST FOLLOWS", "0 (NONE)");
  }
  // Each pile is cut into IEXPST equal intervals: a count below 1 gives
  // none, and each interval writes its curves of every block, five times
  // finer than the finest division of a pile at the most.
  if (E.IEXPST < 1 || E.IEXPST > MXEXPS) {
    refuse_value(status, "EXPORT RECORD, INTERVALS ALONG EACH PILE " + std::to_string(E.IEXPST),
                 "IT MUST BE 1 TO " + std::to_string(MXEXPS));
    return;
  }
  if (E.IEXPYL == 1) {
    if (!read_rec(status, "EXPORT DEFLECTIONS, COUNT", E.NEXPYL)) return;
    if (!check_count(status, "EXPORT DEFLECTIONS", E.NEXPYL, MXEXPD)) return;
    for (int k = 1; k <= E.NEXPYL; ++k) {
      if (!read_rec(status, "EXPORT DEFLECTION " + std::to_string(k), E.EXPYL(k))) return;
      // Each exported p-y curve is the curve at these deflections mirrored
      // about its first point (2n - 1 points): only a list that begins with
      // 0 gives curves that pass through the origin.
      if (k == 1 && E.EXPYL(1) != 0.0) {
        warn_value("EXPORT DEFLECTION 1",
                   "THE LIST DOES NOT BEGIN WITH 0; THE MIRRORED P-Y CURVES MISS THE ORIGIN");
      }
    }
  }
  if (E.IEXPL2 == 1) {
    if (!read_rec(status, "SECOND EXPORT LIST, COUNT", E.NEXPL2)) return;
    if (!check_count_not_negative(status, "SECOND EXPORT LIST", E.NEXPL2)) return;
    for (int k = 1; k <= E.NEXPL2; ++k) {
      double past = 0.0;  // values beyond the table are read past
      if (!read_rec(status, "SECOND EXPORT LIST, VALUE " + std::to_string(k),
                    k <= MXEXPD ? E.EXPL2(k) : past)) {
        return;
      }
    }
  }
}

}  // namespace korva
