// The moment-curvature tables MPHSEC of the analysis, built from the user
// sets and from the moment-curvature data of the nonlinear cross sections,
// and the echo's tables of this step: "* TABLE J *" (the user sets, when
// the nonlinear flexural rigidity is asked for), the copy of the
// moment-curvature text file (when sets were generated), "* TABLE J1 *"
// (depth reduction factors) and "* TABLE J2 *" (the soil movement profile).
//
// Runs once per run on the main thread, before any parallel region.
#include <algorithm>
#include <string>

#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputtables.h"
#include "common/mphsec.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"

namespace korva {

MPHSEC_T MPHSEC;

namespace {

const Format FMT_J_TITLE("(/,/,/,5X,'* TABLE J *   MOMENT CURVATURE SETS    ')");
const Format FMT_J_USER("(/,/,5X,'  USER DEFINED MOMENT CURVATURE')");
const Format FMT_SET_COUNT("(/,7X,'NUM OF SETS :',I3)");
const Format FMT_J_SET("(/,/,7X,'CURVE SET',I3,10X,'NUM OF CURVES',I3,/)");
const Format FMT_J_CURVE("(/,8X,'CURVE',I3,6X,'        AXIAL LOAD ',3X,D10.3,A4,/)");
const Format FMT_J_HEAD("(12X,'POINT',14X,'MOMENT',13X,'CURVATURE')");
const Format FMT_J_UNITS("(12X,'     ',13X,A4,'-',A2,13X,'RADIAN/',A2)");
const Format FMT_J_GENERATED("(/,/,5X,'  INTERNALLY GENERATED MOMENT CURVATURE',/)");
const Format FMT_J1_TITLE("(/,/,/,5X,'* TABLE J1 *  REDUCTION FACTORS ALONG DEPTH  ')");
const Format FMT_J1_SET("(/,8X,'  SET',I3,10X,'NUM OF POINTS',I3,/)");
const Format FMT_J1_HEAD("(12X,'     DEPTH,',A2,10X,'P-FACTOR   ',10X,'Y-FACTOR   ')");
const Format FMT_J2_TITLE("(/,/,/,5X,'* TABLE J2 *  SOIL MOVEMENT DATA       ')");
const Format FMT_J2_HEAD_2D("(12X,'POINT',9X,'DEPTH',13X,'MOVE Y-DIR')");
const Format FMT_J2_UNITS_2D("(12X,'     ',11X,A2,18X,A2)");
const Format FMT_J2_HEAD_3D("(12X,'POINT',9X,'DEPTH',13X,'MOVE Y-DIR',13X,'MOVE Z-DIR')");
const Format FMT_J2_UNITS_3D("(12X,'     ',11X,A2,18X,A2,18X,A2)");

// Longest record of the moment-curvature text file that is copied.
constexpr int TEXT_WIDTH = 256;

int count_of(int32_t n, int limit) { return std::clamp(int(n), 0, limit); }

bool non_symmetric() { return RUNCTL.INSYM == 1; }

// ---- building ----

// The points of curve l of set ms that make it elastic-perfectly-plastic,
// as its yield table takes them: the origin, the yield point and the last
// point (for non-symmetric sections the first point, the negative yield
// point, the origin, the positive yield point and the last point). Such a
// curve runs from the origin to its yield point and keeps the yield moment
// in every later point: at least one point after the yield point (for
// non-symmetric sections the origin between two such branches, at least
// one point beyond each yield point). How many points the plateau has is a
// matter of writing: the curve is read the same.
bool elastic_plastic_curve(int ms, int l, int (&table)[MXEPPT], int& count) {
  const MPHSEC_T& T = MPHSEC;
  const int n = T.MPNPT(ms, l);
  auto origin = [&](int k) { return T.MPM(ms, l, k) == 0.0 && T.MPPHI(ms, l, k) == 0.0; };
  // Points first .. last all of the moment of point `yield`.
  auto plateau = [&](int yield, int first, int last) {
    for (int k = first; k <= last; ++k)
      if (T.MPM(ms, l, k) != T.MPM(ms, l, yield)) return false;
    return true;
  };
  if (!non_symmetric()) {
    if (n < 3 || !origin(1) || !plateau(2, 3, n)) return false;
    count = 3;
    table[0] = 1;
    table[1] = 2;
    table[2] = n;
    return true;
  }
  // The origin: the first point at the origin between two such branches.
  int o = 3;
  while (o <= n - 2 && !(origin(o) && plateau(o - 1, 1, o - 2) && plateau(o + 1, o + 2, n))) ++o;
  if (o > n - 2) return false;
  count = 5;
  table[0] = 1;
  table[1] = o - 1;
  table[2] = o;
  table[3] = o + 1;
  table[4] = n;
  return true;
}

// The user sets, each classified; an elastic-perfectly-plastic set keeps
// per curve its yield table.
void user_sets() {
  MPHSEC_T& T = MPHSEC;
  const MPHI_T& U = MPHI;
  for (int ms = 1; ms <= T.NMPSET; ++ms) {
    T.MPNC(ms) = count_of(U.MPNCRV(ms), MXMCRV);
    for (int l = 1; l <= T.MPNC(ms); ++l) {
      T.MPLOAD(ms, l) = MPHI.MPAXL(ms, l);
      T.MPNPT(ms, l) = count_of(U.MPNPT(ms, l), MXMPTS);
      for (int k = 1; k <= T.MPNPT(ms, l); ++k) {
        T.MPM(ms, l, k) = MPHI.MPMOM(ms, l, k);
        T.MPPHI(ms, l, k) = U.MPCURV(ms, l, k);
      }
    }
    int table[MXMCRV + 1][MXEPPT] = {}, count[MXMCRV + 1] = {};
    bool plastic = true;
    for (int l = 1; l <= T.MPNC(ms) && plastic; ++l) plastic = elastic_plastic_curve(ms, l, table[l], count[l]);
    T.MPEPP(ms) = plastic ? 1 : 0;
    if (!plastic) continue;
    for (int l = 1; l <= T.MPNC(ms); ++l) {
      T.MPENPT(ms, l) = count[l];
      for (int k = 1; k <= count[l]; ++k) {
        T.MPEM(ms, l, k) = T.MPM(ms, l, table[l][k - 1]);
        T.MPEPH(ms, l, k) = T.MPPHI(ms, l, table[l][k - 1]);
      }
    }
  }
}

// Point k of curve c of the second curve-set family (entry i, axis a), as
// (moment, curvature). Point 0 is the curve's own first point: the origin,
// or for non-symmetric sections the given moment at zero curvature. An index
// outside the curve's points also gives point 0.
void family2_point(int i, int a, int c, int k, double& moment, double& curvature) {
  CRVSETS_T& C = CRVSETS;
  if (k >= 1 && k <= count_of(C.SC2NPT(i, a, c), MXMPTS)) {
    moment = C.SC2A(i, a, c, k);
    curvature = C.SC2B(i, a, c, k);
    return;
  }
  moment = non_symmetric() ? C.SC2H3(i, a, c) : 0.0;
  curvature = 0.0;
}

// Set ms from entry i (cross section i) and bending axis a: the curves of
// the first family, and, for an elastic-perfectly-plastic cross section,
// the yield tables from the second family's yield indices.
void generated_set(int ms, int i, int a) {
  MPHSEC_T& T = MPHSEC;
  CRVSETS_T& C = CRVSETS;
  T.MPNC(ms) = count_of(C.SC1NCRV(i, a), MXMCRV);
  for (int l = 1; l <= T.MPNC(ms); ++l) {
    T.MPLOAD(ms, l) = C.SC1H1(i, a, l);
    T.MPNPT(ms, l) = count_of(C.SC1NPT(i, a, l), MXMPTS);
    for (int k = 1; k <= T.MPNPT(ms, l); ++k) {
      T.MPM(ms, l, k) = C.SC1A(i, a, l, k);
      T.MPPHI(ms, l, k) = C.SC1B(i, a, l, k);
    }
  }
  T.MPEPP(ms) = XSECIN.XEOPT(i) == 1 ? 1 : 0;
  if (T.MPEPP(ms) != 1) return;
  for (int l = 1; l <= T.MPNC(ms); ++l) {
    const int last = count_of(C.SC2NPT(i, a, l), MXMPTS);
    auto point = [&](int k, int index) {
      family2_point(i, a, l, index, T.MPEM(ms, l, k), T.MPEPH(ms, l, k));
    };
    point(1, 0);
    point(2, C.SC2I1(i, a, l));
    if (!non_symmetric()) {
      T.MPENPT(ms, l) = 3;
      point(3, last);
      continue;
    }
    T.MPENPT(ms, l) = 5;
    T.MPEM(ms, l, 3) = 0.0;
    T.MPEPH(ms, l, 3) = 0.0;
    point(4, C.SC2I2(i, a, l));
    point(5, last);
  }
}

// The generated sets, numbered after the user sets: per nonlinear cross
// section that is not a user-defined EI section (type 10), one set for the
// first bending axis and in three dimensions one for the second. Returns
// the number of the last set (NMPSET when none was generated).
int generated_sets(int32_t& status) {
  const XSECIN_T& X = XSECIN;
  int ms = MPHSEC.NMPSET;
  if (X.NXSEC <= 0 || CRVSETS.NSCS1 <= 0) return ms;
  const int axes = RUNCTL.IANTYP == 3 ? 2 : 1;
  const int entries = std::min(count_of(CRVSETS.NSCS1, MXSCS), count_of(X.NXSEC, MXXSEC));
  for (int i = 1; i <= entries; ++i) {
    if (X.XSKIND(i) != 1 || X.XNTYP(i) == 10) continue;
    for (int a = 1; a <= axes; ++a) {
      if (ms >= MXMPHI) {
        status = status::TOO_MANY;
        add_error_detail("MOMENT-CURVATURE SETS: THE USER SETS AND THE SETS OF THE NONLINEAR");
        add_error_detail("CROSS SECTIONS ARE MORE THAN " + std::to_string(MXMPHI) +
                         " (CROSS SECTION " + std::to_string(i) + ")");
        return ms;
      }
      generated_set(++ms, i, a);
    }
  }
  return ms;
}

// ---- printing ----

void print_user_sets() {
  const int u = unit::ECHO;
  const MPHSEC_T& T = MPHSEC;
  write_formatted(u, FMT_J_TITLE);
  if (T.NMPSET <= 0) return;
  write_formatted(u, FMT_J_USER);
  write_formatted(u, FMT_SET_COUNT, T.NMPSET);
  for (int ms = 1; ms <= T.NMPSET; ++ms) {
    write_formatted(u, FMT_J_SET, ms, T.MPNC(ms));
    for (int l = 1; l <= T.MPNC(ms); ++l) {
      write_formatted(u, FMT_J_CURVE, l, UNITKI(T.MPLOAD(ms, l)), UNITLB.UFOUT());
      write_formatted(u, FMT_J_HEAD);
      write_formatted(u, FMT_J_UNITS, UNITLB.UFOUT(), UNITLB.ULEN2(), UNITLB.ULEN2());
      for (int k = 1; k <= T.MPNPT(ms, l); ++k) {
        OUTBLK(u, 10);
        OUTINT(u, 5, k);
        OUTBLK(u, 11);
        OUTREAL(u, 12, 5, UNITKI(T.MPM(ms, l, k)));
        OUTBLK(u, 9);
        OUTREAL(u, 12, 5, T.MPPHI(ms, l, k));
        OUTEOL(u);
      }
    }
  }
}

// The moment-curvature text file, line by line to its end.
void copy_generated_text() {
  const int u = unit::ECHO;
  write_formatted(u, FMT_J_GENERATED);
  std::string line;
  while (read_record(unit::MPHITXT, line, TEXT_WIDTH) == 0) {
    OUTTXT(u, line);
    OUTEOL(u);
  }
}

void print_depth_factors() {
  const int u = unit::ECHO;
  const DEPRF_T& D = DEPRF;
  write_formatted(u, FMT_J1_TITLE);
  if (D.NDRFS <= 0) return;
  write_formatted(u, FMT_SET_COUNT, D.NDRFS);
  for (int s = 1; s <= count_of(D.NDRFS, MXDRFS); ++s) {
    write_formatted(u, FMT_J1_SET, s, D.DRNPT(s));
    write_formatted(u, FMT_J1_HEAD, UNITLB.ULENB2());
    for (int k = 1; k <= count_of(D.DRNPT(s), MXDRPT); ++k) {
      OUTBLK(u, 11);
      OUTREAL(u, 12, 5, UNITFT(D.DRDEP(s, k)));
      OUTBLK(u, 9);
      OUTREAL(u, 12, 5, D.DRPF(s, k));
      OUTBLK(u, 9);
      OUTREAL(u, 12, 5, D.DRYF(s, k));
      OUTEOL(u);
    }
  }
}

void print_soil_movement() {
  const int u = unit::ECHO;
  const SMOVPRF_T& J = SMOVPRF;
  const bool three_d = RUNCTL.IANTYP == 3;
  write_formatted(u, FMT_J2_TITLE);
  if (three_d) {
    write_formatted(u, FMT_J2_HEAD_3D);
    write_formatted(u, FMT_J2_UNITS_3D, UNITLB.ULENB2(), UNITLB.ULEN2(), UNITLB.ULEN2());
  } else {
    write_formatted(u, FMT_J2_HEAD_2D);
    write_formatted(u, FMT_J2_UNITS_2D, UNITLB.ULENB2(), UNITLB.ULEN2());
  }
  for (int k = 1; k <= count_of(J.NSMJ2, MXSMJ2); ++k) {
    OUTBLK(u, 10);
    OUTINT(u, 5, k);
    OUTBLK(u, 11);
    OUTREAL(u, 12, 5, UNITFT(J.SMJDEP(k)));
    OUTBLK(u, 9);
    OUTREAL(u, 12, 5, J.SMJMVY(k));
    if (three_d) {
      OUTBLK(u, 9);
      OUTREAL(u, 12, 5, J.SMJMVZ(k));
    }
    OUTEOL(u);
  }
}

// True when sets a and b hold the same curves, point for point, and the
// same yield tables.
bool same_curves(int a, int b) {
  const MPHSEC_T& T = MPHSEC;
  if (T.MPNC(a) != T.MPNC(b) || T.MPEPP(a) != T.MPEPP(b)) return false;
  const int m = std::min(int(T.MPNC(a)), MXMCRV);
  for (int l = 1; l <= m; ++l) {
    if (T.MPLOAD(a, l) != T.MPLOAD(b, l) || T.MPNPT(a, l) != T.MPNPT(b, l)) return false;
    const int n = std::min(int(T.MPNPT(a, l)), MXMPTS);
    for (int k = 1; k <= n; ++k) {
      if (T.MPM(a, l, k) != T.MPM(b, l, k) || T.MPPHI(a, l, k) != T.MPPHI(b, l, k)) return false;
    }
    if (T.MPEPP(a) != 1) continue;
    if (T.MPENPT(a, l) != T.MPENPT(b, l)) return false;
    for (int k = 1; k <= std::min(int(T.MPENPT(a, l)), MXEPPT); ++k) {
      if (T.MPEM(a, l, k) != T.MPEM(b, l, k) || T.MPEPH(a, l, k) != T.MPEPH(b, l, k)) return false;
    }
  }
  return true;
}

// MPSAME of sets 1 .. last: the first set with the same curves.
void mark_same_sets(int last) {
  MPHSEC_T& T = MPHSEC;
  for (int ms = 1; ms <= std::min(last, MXMPHI); ++ms) {
    T.MPSAME(ms) = ms;
    for (int before = 1; before < ms; ++before) {
      if (T.MPSAME(before) == before && same_curves(before, ms)) {
        T.MPSAME(ms) = before;
        break;
      }
    }
  }
}

}  // namespace

void build_moment_curvature_tables(int32_t& status) {
  renew(MPHSEC);
  const int32_t created = MPHSEC.create();
  if (created != 0) {
    // Not the creation of the run-wide tables at the start of the run: an
    // internal error that says what it could not have.
    status = status::INTERNAL;
    add_error_detail("THE MOMENT-CURVATURE POINT TABLES CANNOT BE CREATED: THE MEMORY OF THE "
                     "PROCESS IS EXHAUSTED (" + unit_error_text(created) + ")");
    return;
  }
  MPHSEC.NMPSET = count_of(MPHI.NMPHI, MXMPHI);
  if (RUNCTL.INLEI > 0) {
    user_sets();
    print_user_sets();
  }
  const int last = generated_sets(status);
  if (last > MPHSEC.NMPSET && status == 0) copy_generated_text();
  if (status != 0) return;
  mark_same_sets(last);
  if (RUNCTL.IDEPRF == 1) print_depth_factors();
  if (RUNCTL.IJ2SM == 1) print_soil_movement();
}

}  // namespace korva
