// The plate solution: reads the plate model named by kslab.dat, applies its
// loads in steps of a pseudo-time with Newton iterations (element matrices,
// frontal solution), halves a step that does not converge down to the
// minimum step, reports every converged step and evaluates the piles at the
// end.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>
#include <utility>

#include "common/constants.h"
#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/format.h"
#include "common/listdirected.h"
#include "common/numeric.h"
#include "common/progress.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/text.h"
#include "common/unitnumbers.h"
#include "input/loads.h"
#include "plate/platemodel.h"
#include "solver/curve_ends.h"
#include "solver/stepping.h"

namespace korva {

namespace {

const Format FMT_TITLE("(A)");
const Format FMT_STEP("(/,'STEP ',I5,'   TCUR   =',F10.4,'  DT = ',F10.4)");
const Format FMT_ITERATION(
    "('ITER =',I5,' ERR1 =',E11.4,' D = ',E11.4,' U =',E11.4,' RHS = ',E11.4,/,'      ',5X,"
    "' ERR2 =',E11.4,' R = ',E11.4,' RU=',E11.4,' RRHS= ',E11.4)");
const Format FMT_NODE_VECTOR("(I5,6(E13.5))");
const Format FMT_AXES(
    "(/,' PLATE AXES IN THE PILE GROUP: X = GROUP Y, Y = GROUP -Z, Z (UP) = GROUP -X;',"
    "' XZ-ROT. TURNS ABOUT GROUP Z, YZ-ROT. ABOUT GROUP Y')");
const Format FMT_DIVERGED("('ITER =',I5,' NO FINITE SOLUTION: THE STEP DOES NOT CONVERGE')");
const Format FMT_HALVED("('ITER =',I5,' THE LAST INCREMENT OVERSHOT: HALF OF IT TAKEN BACK')");
const Format FMT_NOT_TAKEN(
    "('ITER =',I5,' CONVERGED BEFORE THIS CORRECTION, WHICH LIES WITHIN WHAT THE PILES RESOLVE: NOT TAKEN')");
const Format FMT_BALANCES(
    "('ITER =',I5,' THE STATE BEFORE THIS CORRECTION BALANCES ITS LOAD AT EVERY NODE: TAKEN WITHOUT IT')");
const Format FMT_TURNS_BACK(
    "('ITER =',I5,' THE CORRECTION TURNS BACK WITH THE FORCES OUT OF BALANCE: THE STEP FAILS')");
const Format FMT_REFINED(
    "('ITER =',I5,' THE CORRECTION TURNS BACK WITH THE FORCES OUT OF BALANCE: PILES SOLVED TO ',E11.4)");
const Format FMT_GAVE_OUT(
    "('STEP',I6,' NOT TAKEN: EVERY PILE STANDS BEYOND THE END OF ITS AXIAL CURVE')");
const Format FMT_UNBALANCED(
    "('ITER =',I5,' NOT BALANCED: FORCE',E11.4,' OF',E11.4,', MOMENT',E11.4,' OF',E11.4)");

// Halvings of the increment in one attempt at a step.
constexpr int32_t MAX_PLATE_HALVINGS = 40;
// The largest share of the load by which the forces on the plate may miss
// balance: a looser cap tolerance is held to it.
constexpr double BALANCE_TOL = 1.0e-3;
// Share of the out-of-balance on a rigid motion of the plate that its
// correction may leave unresolved (see correct_rigid_motions).
constexpr double RIGID_RESOLVED = 1.0e-3;

constexpr double SMALL10 = double(1.0e-10f);
constexpr double SMALL30 = double(1.0e-30f);

void refuse_control(int32_t& status, const std::string& what) {
  refuse_model_record(status, status::BAD_CONTROL, "TIME-STEPPING RECORD", what);
}

// Whether the out-of-balance load, the displacements of the iteration (its
// increment, the step's sum and the total) and their norms are all finite.
bool solution_finite(const std::vector<double>& out, std::initializer_list<double> norms) {
  const PLMOD_T& m = PLMOD;
  for (double v : norms) {
    if (!std::isfinite(v)) return false;
  }
  if (!all_finite(out.data(), std::ptrdiff_t(out.size())) ||
      !all_finite(m.DSDIS.data(), std::ptrdiff_t(m.DSDIS.size())) ||
      !all_finite(m.TSDIS.data(), std::ptrdiff_t(m.TSDIS.size())))
    return false;
  for (std::size_t k = 0; k < m.TSDIS.size() && k < m.ASDIS.size(); ++k) {
    if (!std::isfinite(m.ASDIS[k] + m.TSDIS[k])) return false;
  }
  return true;
}

void node_block(const char* title, const std::vector<double>& v, const std::vector<double>* plus = nullptr) {
  write_list(unit::PLTRACE, ListRecord() << title);
  for (int32_t n = 1; n <= PLCTL.NPOIN; ++n) {
    double row[6];
    for (int d = 0; d < 6; ++d) {
      const std::size_t k = std::size_t(6 * (n - 1) + d);
      row[d] = v[k] + (plus ? (*plus)[k] : 0.0);
    }
    write_formatted(unit::PLTRACE, FMT_NODE_VECTOR, n, std::span<const double>(row, 6));
  }
}

// Opens the files that kslab.dat names; false with the status set. The file
// list and the model are only read, and are opened for reading alone: a
// model the user made read-only is solved as any other.
bool open_plate_files(int32_t& status) {
  const auto refuse_open = [&](const std::string& what, const std::string& name, int rc) {
    status = status::FILE_OPEN;
    add_error_detail(what + " " + name + ": CANNOT BE OPENED (" + unit_error_text(rc) + ")");
    return false;
  };
  if (const int rc = open_unit(unit::PLLIST, PLATE_LIST, FileForm::formatted, FileAccess::read); rc != 0)
    return refuse_open("PLATE FILE LIST", PLATE_LIST, rc);
  std::string names[5];
  for (auto& n : names) {
    const int rc = read_record(unit::PLLIST, n, 128);
    if (rc != 0) {
      refuse_line(status, rc, unit_record_number(unit::PLLIST) + 1, "A FILE NAME",
                  [](long line) { return "PLATE FILE LIST kslab.dat, LINE " + std::to_string(line); });
      close_unit(unit::PLLIST);
      return false;
    }
    n = std::string(trim_right(n));
  }
  close_unit(unit::PLLIST);
  const struct {
    int unit;
    const std::string& name;
    const char* what;
    FileForm form;
    FileAccess access;
  } files[] = {{unit::PLMODEL, names[1], "PLATE MODEL FILE", FileForm::formatted, FileAccess::read_stream},
               {unit::PLREP, names[2], "PLATE REPORT FILE", FileForm::formatted, FileAccess::write},
               {unit::PLRES, names[3], "PLATE RESULTS FILE", FileForm::formatted, FileAccess::write},
               {unit::PLLOG, names[4], "PLATE LOG FILE", FileForm::formatted, FileAccess::write},
               {unit::PLSCR3, "fort3", "PLATE SCRATCH FILE", FileForm::unformatted, FileAccess::write},
               {unit::PLSCR4, "fort4", "PLATE SCRATCH FILE", FileForm::unformatted, FileAccess::write},
               {unit::PLSCR2, "fort2", "PLATE SCRATCH FILE", FileForm::unformatted, FileAccess::write}};
  PLCTL.MODNAM = names[1];
  for (const auto& f : files) {
    if (const int rc = open_unit(f.unit, f.name, f.form, f.access); rc != 0) return refuse_open(f.what, f.name, rc);
  }
  for (int u : {unit::PLSCR2, unit::PLSCR3, unit::PLSCR4}) rewind_unit(u);
  // The trace stays open for the rest of the run; the end of the run closes it.
  if (!unit_is_open(unit::PLTRACE)) {
    if (const int rc = open_unit(unit::PLTRACE, PLATE_TRACE); rc != 0)
      return refuse_open("PLATE TRACE FILE", PLATE_TRACE, rc);
  }
  return true;
}

void close_plate_files() {
  for (int u : {unit::PLMODEL, unit::PLREP, unit::PLRES, unit::PLLOG, unit::PLSCR2, unit::PLSCR3,
                unit::PLSCR4})
    close_unit(u);
  flush_unit(unit::PLTRACE);
}

// Reads the heading records of the model and checks the step controls.
bool read_heading(int32_t& status) {
  PLCTL_T& c = PLCTL;
  std::string title;
  const int rc = read_record(unit::PLMODEL, title, 72);
  if (rc != 0) {
    refuse_line(status, rc, 1, "THE TITLE", [](long line) { return model_place(line, "TITLE"); },
                PLATE_MODEL_CODES);
    return false;
  }
  write_formatted(unit::PLREP, FMT_TITLE, title);
  int32_t* v[16] = {&c.NPOIN, &c.NELEM, &c.NMATS, &c.NNODE, &c.NGAUS, &c.NVFIX, &c.NNLOD, &c.NNSTI,
                    &c.NDLOD, &c.NDSTI, &c.NCLOD, &c.NCSTI, &c.NELOD, &c.NESTI, &c.NCTSTI, &c.IPILSP};
  std::vector<ListItem> items;
  for (int32_t* p : v) items.push_back(ListItem::of(*p));
  if (!read_model_record(status, "CONTROL RECORD", "THE SIXTEEN COUNTS", items)) return false;
  double tol = 0.0;
  if (!read_model_record(status, "TIME-STEPPING RECORD", "DT, TINI, TEND, DTMIN, MAXITER AND A TOLERANCE",
                  std::array{ListItem::of(c.DT), ListItem::of(c.TINI), ListItem::of(c.TEND),
                             ListItem::of(c.DTMIN), ListItem::of(c.MAXITER), ListItem::of(tol)}))
    return false;
  if (!(c.DT > 0.0)) {
    refuse_control(status, "STEP DT " + value_text(c.DT) + ", EXPECTED A VALUE ABOVE 0");
  } else if (!(c.TEND >= c.TINI)) {
    refuse_control(status, "END TEND " + value_text(c.TEND) + ", EXPECTED A VALUE NOT BELOW THE START TINI " +
                               value_text(c.TINI));
  } else if (!((c.TEND - c.TINI) / c.DT <= MAX_LOAD_STEPS * (1.0 + 1.0e-9))) {
    // The plate applies its load in at most as many steps as the rigid cap
    // (a count that rounding puts a hair above the bound is the bound).
    refuse_control(status, "STEP DT " + value_text(c.DT) + " FROM TINI " + value_text(c.TINI) + " TO TEND " +
                               value_text(c.TEND) + ", EXPECTED AT MOST " + std::to_string(MAX_LOAD_STEPS) +
                               " STEPS");
  }
  if (status != 0) return false;
  c.NDOFN = 6;
  c.NDIME = 2;
  // NEVAB only for a node count that the control check can take (it refuses
  // any other): a count read from the file is never multiplied unchecked.
  c.NEVAB = c.NNODE >= 1 && c.NNODE <= 9 ? 6 * c.NNODE : 0;
  c.NSTRE = 8;
  c.NPROP = 3;
  c.NCASE = 1;
  c.NTYPE = 0;
  return true;
}

// The largest extent of the plate: the diagonal of the box that holds its
// nodes.
double plate_extent() {
  double lo[2] = {0.0, 0.0}, hi[2] = {0.0, 0.0};
  for (int32_t n = 1; n <= PLCTL.NPOIN; ++n)
    for (int d = 1; d <= 2; ++d) {
      const double x = PLMOD.X(n, d);
      if (n == 1 || x < lo[d - 1]) lo[d - 1] = x;
      if (n == 1 || x > hi[d - 1]) hi[d - 1] = x;
    }
  return std::hypot(hi[0] - lo[0], hi[1] - lo[1]);
}

// Sums the element vectors `elem` into the nodal vector `nodal`.
void assemble(const std::vector<double>& elem, std::vector<double>& nodal) {
  const PLCTL_T& c = PLCTL;
  std::fill(nodal.begin(), nodal.end(), 0.0);
  for (int32_t e = 1; e <= c.NELEM; ++e)
    for (int32_t s = 1; s <= c.NNODE; ++s)
      for (int d = 1; d <= 6; ++d)
        nodal[std::size_t(6 * (PLMOD.CON(e, s) - 1) + d - 1)] +=
            elem[std::size_t(c.NEVAB * (e - 1) + 6 * (s - 1) + d - 1)];
}

// The resultant of nodal forces at the point (x0, y0) of the plate: their
// work on the rigid motions of the plate about it (unit translations along
// x, y, z; unit turns about z, which moves a node by (-y, x) from the point
// and turns it about the normal; about x, which lifts it by y and sets
// ROTY; about y, which lowers it by x and sets ROTX to -1). Forces first,
// then the moments about z, x, y.
void resultant(const std::vector<double>& f, double R[6], double x0, double y0) {
  for (int i = 0; i < 6; ++i) R[i] = 0.0;
  for (int32_t n = 1; n <= PLCTL.NPOIN; ++n) {
    const double* v = &f[std::size_t(6 * (n - 1))];
    const double x = PLMOD.X(n, 1) - x0, y = PLMOD.X(n, 2) - y0;
    R[0] += v[0];
    R[1] += v[1];
    R[2] += v[2];
    R[3] += -y * v[0] + x * v[1] + v[5];
    R[4] += y * v[2] + v[4];
    R[5] += -x * v[2] - v[3];
  }
}

// The motion of a node at (x, y) under the plate's rigid motion r:
// translations along x, y, z (r = 0, 1, 2); a turn about z, which moves it
// by (-y, x) (3); about x, which lifts it by y and sets ROTY (4); about y,
// which lowers it by x and sets ROTX to -1 (5). The plate's elements strain
// under none; the rotation about the normal (ROTZ) is held by a stiffness
// of its own alone, and takes no part in them.
void rigid_motion(int r, double x, double y, double* a) {
  for (int d = 0; d < 6; ++d) a[d] = 0.0;
  switch (r) {
    case 3: a[0] = -y, a[1] = x; break;
    case 4: a[2] = y, a[4] = 1.0; break;
    case 5: a[2] = -x, a[3] = -1.0; break;
    default: a[r] = 1.0; break;
  }
}

// Solves the n x n system A x = b (A by rows) in place in b, by elimination
// with row exchanges; false where a pivot is below `floor` (or no number).
bool solve_small(double* A, double* b, int n, double floor) {
  for (int k = 0; k < n; ++k) {
    int p = k;
    for (int i = k + 1; i < n; ++i)
      if (std::fabs(A[i * n + k]) > std::fabs(A[p * n + k])) p = i;
    if (!(std::fabs(A[p * n + k]) > floor)) return false;
    if (p != k) {
      for (int j = 0; j < n; ++j) std::swap(A[k * n + j], A[p * n + j]);
      std::swap(b[k], b[p]);
    }
    for (int i = k + 1; i < n; ++i) {
      const double f = A[i * n + k] / A[k * n + k];
      for (int j = k; j < n; ++j) A[i * n + j] -= f * A[k * n + j];
      b[i] -= f * b[k];
    }
  }
  for (int k = n - 1; k >= 0; --k) {
    for (int j = k + 1; j < n; ++j) b[k] -= A[k * n + j] * b[j];
    b[k] /= A[k * n + k];
  }
  return true;
}

// Completes the plate's correction DSDIS by its rigid motions. Where the
// plate is far stiffer than what holds it (soft rotational springs at the
// heads of piles under a thick plate), its matrix holds the rigid motions
// only through terms lost in the rounding of the plate's own (a head spring
// of 1 lb-in/rad beside the 1E13 of a 3 ft plate's rotation), and so does
// its out-of-balance: the correction leaves the rigid motions to rounding,
// and the iteration cycles on them. They are resolved from what holds them
// alone: the loads and the forces of the springs and piles (the plate's
// own forces do no work on a rigid motion), and the springs' and piles'
// terms of the matrix kept apart (PLMOD.EXTK), of which Φᵀ K Φ is made;
// the residual of the correction on the rigid motions Φ, Φᵀ (out - K dq),
// is then carried by Φᵀ K Φ. A pile's head matrix is not symmetric (under
// an axial load its lateral force and moment change as it settles, its
// axial force not as it moves across). Where loads along the piles drag
// them across (soil movements, distributed loads), these couplings are
// large, and K is read as the frontal solution reads it, the upper
// triangle of each element's matrix mirrored: a residual read against the
// whole of it would be the part the solution never saw, not a rigid motion
// lost to rounding, and "completing" it turns a converging iteration away.
// Elsewhere K is read whole: the rigid motions of a plate far stiffer than
// its piles are then resolved with the piles' own couplings, which hold a
// plate whose piles stand on the level ends of their axial curves. Only
// where the correction left more than RIGID_RESOLVED of the rigid motions'
// out-of-balance unresolved: a plate whose equations hold its rigid
// motions is solved as before. Not where the plate has supports, which
// hold its rigid motions, nor where nothing holds one of them.
void correct_rigid_motions(double extent) {
  const PLCTL_T& c = PLCTL;
  PLMOD_T& m = PLMOD;
  if (c.NVFIX > 0 || c.NEVAB < 6 || m.EXTK.size() != std::size_t(c.NELEM)) return;
  const int32_t nv = c.NEVAB;
  double G[36] = {}, rho[6] = {};
  {
    std::vector<double> loads(m.RESID.size()), held(m.RESID.size());
    assemble(m.ELDEXT, loads);
    assemble(m.ESPRF, held);
    for (int32_t n = 1; n <= c.NPOIN; ++n) {
      double a[6];
      for (int r = 0; r < 6; ++r) {
        rigid_motion(r, m.X(n, 1), m.X(n, 2), a);
        for (int d = 0; d < 6; ++d) {
          const std::size_t k = std::size_t(6 * (n - 1) + d);
          rho[r] += a[d] * (loads[k] + held[k]);
        }
      }
    }
  }
  double before[6];
  std::copy(rho, rho + 6, before);
  std::vector<double> phi(std::size_t(6) * std::size_t(nv)), dq(std::size_t{0});
  dq.resize(std::size_t(nv));
  for (int32_t e = 1; e <= c.NELEM; ++e) {
    const std::vector<double>& X = m.EXTK[std::size_t(e - 1)];
    if (X.empty()) continue;
    for (int32_t s = 1; s <= c.NNODE; ++s) {
      const int32_t n = m.CON(e, s);
      for (int r = 0; r < 6; ++r) rigid_motion(r, m.X(n, 1), m.X(n, 2), &phi[std::size_t(r * nv + 6 * (s - 1))]);
      for (int d = 0; d < 6; ++d) dq[std::size_t(6 * (s - 1) + d)] = m.DSDIS[std::size_t(6 * (n - 1) + d)];
    }
    for (int32_t i = 0; i < nv; ++i) {
      double kdq = 0.0, kphi[6] = {};
      for (int32_t j = 0; j < nv; ++j) {
        // The term of row i and column j of the matrix the frontal solution
        // solved: the upper triangle of each element's, mirrored.
        const double kij = c.ALONGP ? X[std::size_t(std::min(i, j)) * std::size_t(nv) + std::size_t(std::max(i, j))]
                                      : X[std::size_t(i) * std::size_t(nv) + std::size_t(j)];
        if (kij == 0.0) continue;
        kdq += kij * dq[std::size_t(j)];
        for (int r = 0; r < 6; ++r) kphi[r] += kij * phi[std::size_t(r * nv + j)];
      }
      for (int q = 0; q < 6; ++q) {
        const double f = phi[std::size_t(q * nv + i)];
        if (f == 0.0) continue;
        rho[q] -= f * kdq;
        for (int r = 0; r < 6; ++r) G[6 * q + r] += f * kphi[r];
      }
    }
  }
  // Unresolved: a residual on a rigid motion above RIGID_RESOLVED of the
  // largest that the out-of-balance put on any (a force counted as its
  // moment over the plate's extent).
  double put = 0.0;
  for (int r = 0; r < 6; ++r) put = std::max(put, std::fabs(before[r]) * (r < 3 ? extent : 1.0));
  bool unresolved = false;
  for (int r = 0; r < 6; ++r) unresolved = unresolved || std::fabs(rho[r]) * (r < 3 ? extent : 1.0) > RIGID_RESOLVED * put;
  if (!unresolved) return;
  double largest = 0.0;
  for (int r = 0; r < 6; ++r) largest = std::max(largest, std::fabs(G[7 * r]));
  if (!(largest > 0.0) || !solve_small(G, rho, 6, 1.0e-14 * largest)) return;
  for (int r = 0; r < 6; ++r)
    if (!std::isfinite(rho[r])) return;
  for (int32_t n = 1; n <= c.NPOIN; ++n) {
    double a[6];
    for (int r = 0; r < 6; ++r) {
      rigid_motion(r, m.X(n, 1), m.X(n, 2), a);
      for (int d = 0; d < 6; ++d) m.DSDIS[std::size_t(6 * (n - 1) + d)] += rho[r] * a[d];
    }
  }
}

// Whether the forces on the plate from outside balance at the state of the
// iteration's out-of-balance `out`: the loads, the forces of the piles and
// of the springs, and the supports, which take what reaches their
// restrained degrees of freedom, with their moments about the group's
// centre (group_frame). Where the plate carries piles they are
// measured as the rigid cap's: the resultant force may miss by `share` of
// the larger of the loads' resultant force, their resultant moment over the
// group's size (rotation_length), the forces that the piles, springs and
// supports carry (each taken whole, summed) and the forces that the loads
// along the piles put on them (PLCTL.ALONGF), the resultant moment by that
// share times the group's size. A load that is small or none beside what
// the piles carry (a soil movement that the piles resist against each
// other) is thus balanced to the piles' own forces, a measure that does not
// vanish. A plate on springs alone measures its moments over its extent:
// the loads' resultant moment plus their force over it, or the moments
// carried plus the forces carried over it. Where `nodal` is given, the
// out-of-balance at every node must be within the same bound too (the
// norm of its forces, and of its moments, over the plate's nodes): the
// state then balances its load as it will be printed, the plate with it.
// Small changes of the displacements do not show that the piles carry the
// load: a plate far stiffer than its piles moves by rounding alone, and at
// the peak of a stiff axial curve a movement of the piles' tolerance
// changes their forces by far more than any share of the load. `quiet`
// writes no line for a state out of balance.
bool balanced(const std::vector<double>& out, double extent, double share, bool quiet = false,
              const double* nodal = nullptr) {
  const PLCTL_T& c = PLCTL;
  const PLMOD_T& m = PLMOD;
  std::vector<double> loads(out.size()), rest(out.size());
  assemble(m.ELDEXT, loads);
  assemble(m.ESPRF, rest);
  double carried_force = c.CARRYF, carried_moment = c.CARRYM;
  for (int32_t r = 1; r <= c.NVFIX; ++r)
    for (int d = 1; d <= 6; ++d) {
      if (m.RSTCOD[std::size_t(6 * (r - 1) + d - 1)] == 0) continue;
      const std::size_t k = std::size_t(6 * (m.RSTNOD[std::size_t(r - 1)] - 1) + d - 1);
      if (k >= rest.size()) continue;
      rest[k] -= out[k];
      (d <= 3 ? carried_force : carried_moment) += std::fabs(out[k]);
    }
  // Moments about the group's centre (the plate's x along Y, its y against
  // Z), so that a plate drawn away from the origin balances as about it.
  const GroupFrame g = group_frame();
  double L[6], P[6];
  resultant(loads, L, g.centre[1], -g.centre[2]);
  resultant(rest, P, g.centre[1], -g.centre[2]);
  const auto half = [](const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };
  const double load_force = half(L);
  double force_scale, moment_scale;
  if (c.IPILSP > 0 && c.NCTSTI > 0) {
    const double size = g.size;
    force_scale = std::max({load_force, half(L + 3) / size, carried_force, c.ALONGF});
    moment_scale = force_scale * size;
  } else {
    force_scale = std::max(load_force, carried_force);
    moment_scale = std::max(half(L + 3) + load_force * extent, carried_moment + carried_force * extent);
  }
  double miss[6];
  for (int i = 0; i < 6; ++i) miss[i] = L[i] + P[i];
  const double force = half(miss), moment = half(miss + 3);
  const double force_bound = std::max(share * force_scale, SMALL10);
  const double moment_bound = std::max(share * moment_scale, SMALL10);
  if (force <= force_bound && moment <= moment_bound &&
      (nodal == nullptr || (nodal[0] <= force_bound && nodal[1] <= moment_bound)))
    return true;
  if (quiet) return false;
  for (int u : {unit::PLLOG, unit::PLTRACE})
    write_formatted(u, FMT_UNBALANCED, c.ITER, force, force_scale, moment, moment_scale);
  return false;
}

// The largest translation and the largest slope (ROTX, ROTY) of a nodal
// vector.
void largest_movement(const std::vector<double>& v, double& t, double& r) {
  t = r = 0.0;
  for (std::size_t k = 0; k + 5 < v.size(); k += 6) {
    for (std::size_t d = 0; d < 3; ++d) t = std::max(t, std::fabs(v[k + d]));
    for (std::size_t d = 3; d < 5; ++d) r = std::max(r, std::fabs(v[k + d]));
  }
}

// One attempt at the step of TCUR: true when it converged, which asks that
// the forces on the plate balance (see balanced) within `rounding_share`,
// the larger of the cap tolerance and ROUNDING_SHARE (at most BALANCE_TOL),
// as every step of the rigid cap does. Where loads along the piles put
// forces on them, a state whose out-of-balance is within that bound at
// every node too is taken as it stands, the correction that would follow
// it left out. Otherwise, besides the
// relative tests and the floors of the plate's own rule, a part has
// converged when its change is below what the piles can tell apart:
// - translations: no node moved by more than the piles' tolerance on
//   deflection `tolpil` in the iteration (the pile forces are exact only to
//   that tolerance, so smaller increments are the noise of their solution);
// - rotations: no slope change turns a point of the plate, over the plate's
//   largest extent `extent`, by more than that tolerance, or the rotation
//   change moves no point by more than the relative tolerance's share of
//   the step's displacement. A nearly rigid cap hardly rotates, and the
//   ratio of its rotation changes to its rotations is noise.
// A step taken on that rounding (a correction that passed only as below what
// the piles resolve, or one that turns back on the one before: the
// iteration stopped or cycles, and cannot improve) takes the state whose
// balance was tested; a correction that turns back with the
// forces further out of balance fails the step, which is then retried
// smaller: such an iteration cycles about no state that carries the load,
// however small its corrections (at the peak of a stiff axial curve the
// piles' forces change by far more than any share of the load within their
// tolerance).
bool solve_step(double extent, double& tolpil, double rounding_share, int32_t& status) {
  PLCTL_T& c = PLCTL;
  PLMOD_T& m = PLMOD;
  c.ITER = 0;
  for (int u : {unit::PLLOG, unit::PLTRACE}) write_formatted(u, FMT_STEP, c.ISTEP, c.TCUR, c.DTCUR);
  std::fill(m.TSDIS.begin(), m.TSDIS.end(), 0.0);
  // The out-of-balance of the iteration before its solution, and the work
  // that it did on the increment (see the guard below).
  std::vector<double> out(m.RESID.size());
  double work = 0.0;
  int32_t halvings = 0;
  // The Newton correction of the iteration before, whole (before any part
  // of it was taken back), and whether a part of it was.
  std::vector<double> previous;
  bool taken_back = false;
  int32_t refinements = 0;
  while (true) {
    if (stop_requested()) {
      status = status::STOPPED;
      return false;
    }
    for (auto* v : {&m.ELOAD, &m.ESPRF, &m.ELDEXT}) std::fill(v->begin(), v->end(), 0.0);
    PLSTIF(status);
    if (status != 0) return false;
    // The first evaluation of the stepping holds the plate where it starts:
    // what the piles then carry, the loads along them (distributed loads,
    // soil movements, which they take whole in every step) put on them.
    if (c.ALONGF < 0.0) c.ALONGF = c.CARRYF;
    write_list(unit::PLTRACE, ListRecord() << "ITER = " << c.ITER << c.ISTEP);
    PLLOAD(status);
    if (status != 0) return false;
    assemble(m.ELOAD, out);
    // Guard of the increment, as on the rigid cap: when the out-of-balance
    // at the end of the last increment works against it more than it drove
    // it, the increment overshot (the p-y curves of soft clay are steepest
    // at the smallest deflections, where Newton's steps cycle); half of it
    // is taken back and the state evaluated again. Each halving counts as
    // an iteration of the attempt.
    if (c.ITER > 0 && work > 0.0 && halvings < MAX_PLATE_HALVINGS) {
      double w = 0.0;
      for (std::size_t k = 0; k < out.size(); ++k) w += out[k] * m.DSDIS[k];
      if (w < -work) {
        for (std::size_t k = 0; k < out.size(); ++k) {
          m.DSDIS[k] *= 0.5;
          m.TSDIS[k] -= m.DSDIS[k];
        }
        work *= 0.5;
        ++halvings;
        taken_back = true;
        ++c.ITER;
        for (int u : {unit::PLLOG, unit::PLTRACE}) write_formatted(u, FMT_HALVED, c.ITER);
        if (c.ITER > c.MAXITER) return false;
        continue;
      }
    }
    double RHS, RRHS;
    PLNORM(out, RHS, RRHS);
    std::fill(m.RESID.begin(), m.RESID.end(), 0.0);
    std::fill(m.DSDIS.begin(), m.DSDIS.end(), 0.0);
    PLFRNT(status);
    if (status != 0) return false;
    correct_rigid_motions(extent);
    work = 0.0;
    for (std::size_t k = 0; k < out.size(); ++k) work += out[k] * m.DSDIS[k];
    // A correction that turns back on the one before without shrinking to
    // half of it: the iteration cycles on the rounding of the pile forces.
    // One less than half the one before, with nothing taken back between
    // them: the iteration contracts.
    bool cycling = false, contracting = false;
    if (!previous.empty()) {
      double dot = 0.0, before = 0.0, now = 0.0;
      for (std::size_t k = 0; k < previous.size(); ++k) {
        dot += m.DSDIS[k] * previous[k];
        before += previous[k] * previous[k];
        now += m.DSDIS[k] * m.DSDIS[k];
      }
      cycling = dot < 0.0 && now >= 0.25 * before;
      contracting = !taken_back && now < 0.25 * before;
    }
    previous = m.DSDIS;
    taken_back = false;
    for (std::size_t k = 0; k < m.TSDIS.size(); ++k) m.TSDIS[k] += m.DSDIS[k];
    double D, R, U, RU;
    PLNORM(m.DSDIS, D, R);
    PLNORM(m.TSDIS, U, RU);
    ++c.ITER;
    // An increment that left the range of numbers (a load or stiffness far
    // beyond any plate) has no state to iterate from: the attempt fails and
    // the step is halved, as for a step that does not converge.
    if (!solution_finite(out, {D, R, U, RU, RHS, RRHS})) {
      for (int u : {unit::PLLOG, unit::PLTRACE}) write_formatted(u, FMT_DIVERGED, c.ITER);
      return false;
    }
    node_block("DSDIS", m.DSDIS);
    node_block("TSDIS", m.TSDIS);
    node_block("ASDIS + TSDIS", m.ASDIS, &m.TSDIS);
    const double ERR1 = U != 0.0 ? D / U : D;
    const double ERR2 = RU != 0.0 ? R / RU : R;
    for (int u : {unit::PLLOG, unit::PLTRACE})
      write_formatted(u, FMT_ITERATION, c.ITER, ERR1, D, U, RHS, ERR2, R, RU, RRHS);
    if (c.ITER == 1) continue;
    double Dmax, Rmax;
    largest_movement(m.DSDIS, Dmax, Rmax);
    // The plate's own rule, relative to the step's displacement, and the
    // floors of what the piles resolve.
    const bool own_trans = ERR1 <= c.PLTOL || D <= SMALL10 || U <= SMALL10 || RHS <= SMALL10;
    const bool own_rot = ERR2 <= c.PLTOL || R <= SMALL10 || RU <= SMALL10 || RRHS <= SMALL10;
    const bool trans = own_trans || Dmax <= tolpil;
    const bool rot = own_rot || R * extent <= c.PLTOL * U || Rmax * extent <= tolpil;
    // Where loads along the piles put forces on them (a soil movement,
    // distributed loads), a state that balances its load as it will be
    // printed, the plate's every node with it, is taken as it stands,
    // however large the correction it would go on with: the piles' p-y
    // curves are steepest where the piles move with the soil, and the
    // corrections wander about such a state on the rounding of the piles'
    // forces without coming within what the piles resolve. (Elsewhere a
    // balance does not show that the plate has settled: a turn held only by
    // soft springs leaves next to nothing out of balance.)
    const double nodal[2] = {RHS, RRHS};
    if (c.ALONGF > 0.0 && balanced(out, extent, rounding_share, true, nodal)) {
      for (std::size_t k = 0; k < m.TSDIS.size(); ++k) m.TSDIS[k] -= m.DSDIS[k];
      for (int u : {unit::PLLOG, unit::PLTRACE}) write_formatted(u, FMT_BALANCES, c.ITER);
      return true;
    }
    if (trans && rot && balanced(out, extent, rounding_share)) {
      // The balance tested is that of the state before this correction. A
      // correction within the plate's own rule joins the step, as it
      // changes nothing the test can see, and so does one of an iteration
      // that contracts, which only brings the state nearer its balance.
      // One that passed only as below what the piles resolve, after a part
      // of an increment was taken back or while the iteration cycles, may
      // be of any share of the step: the state accepted is then the one
      // whose balance was tested.
      if (!(own_trans && own_rot) && !contracting) {
        for (std::size_t k = 0; k < m.TSDIS.size(); ++k) m.TSDIS[k] -= m.DSDIS[k];
        for (int u : {unit::PLLOG, unit::PLTRACE}) write_formatted(u, FMT_NOT_TAKEN, c.ITER);
      }
      return true;
    }
    if (trans && rot && cycling) {
      // The piles solved finer resolve their forces finer: the iteration
      // goes on with a tenth of their tolerance, down to a thousandth of the
      // one asked for, before the step fails.
      if (refinements < PILE_REFINEMENTS) {
        ++refinements;
        tolpil *= 0.1;
        CURCTL.CTL.TOLPIL = tolpil;
        previous.clear();
        for (int u : {unit::PLLOG, unit::PLTRACE}) write_formatted(u, FMT_REFINED, c.ITER, tolpil);
        continue;
      }
      for (int u : {unit::PLLOG, unit::PLTRACE}) write_formatted(u, FMT_TURNS_BACK, c.ITER);
      return false;
    }
    if (c.ITER > c.MAXITER) return false;
  }
}

}  // namespace

void scratch_failure(int unit, const std::string& what, int32_t& status) {
  if (unit_write_error(unit) != 0) {
    status = status::FILE_WRITE;
    return;
  }
  status = status::FILE_OPEN;
  add_error_detail("PLATE SCRATCH FILE " + unit_file_name(unit) + ": " + what);
}

void PLNORM(const std::vector<double>& v, double& tnorm, double& rnorm) {
  double t = 0.0, r = 0.0;
  for (std::size_t k = 0; k + 5 < v.size(); k += 6) {
    t += v[k] * v[k] + v[k + 1] * v[k + 1] + v[k + 2] * v[k + 2];
    r += v[k + 3] * v[k + 3] + v[k + 4] * v[k + 4] + v[k + 5] * v[k + 5];
  }
  tnorm = std::sqrt(t);
  rnorm = std::sqrt(r);
}

void PLLOAD(int32_t& status) {
  const PLCTL_T& c = PLCTL;
  PLMOD_T& m = PLMOD;
  const double factor = c.TEND == c.TINI ? 1.0 : (c.TCUR - c.TINI) / (c.TEND - c.TINI);
  const auto add = [&](int32_t e, int32_t s, int d, double v) {
    if (std::fabs(v) < SMALL30) return;
    const std::size_t k = std::size_t(c.NEVAB * (e - 1) + 6 * (s - 1) + d - 1);
    m.ELOAD[k] += v;
    m.ELDEXT[k] += v;
  };
  for (int32_t r = 1; r <= c.NNLOD; ++r) {
    const int32_t node = m.NLNOD[std::size_t(r - 1)];
    bool done = false;
    for (int32_t e = 1; e <= c.NELEM && !done; ++e)
      for (int32_t s = 1; s <= c.NNODE && !done; ++s) {
        if (m.CON(e, s) != node) continue;
        for (int d = 1; d <= 6; ++d) add(e, s, d, factor * m.NLVAL[std::size_t(6 * (r - 1) + d - 1)]);
        done = true;
      }
  }
  for (int32_t r = 1; r <= c.NDLOD; ++r) {
    const int32_t e = m.DLEL[std::size_t(r - 1)];
    element_geometry(e);
    for (int32_t i = 0; i < c.NGAUS; ++i)
      for (int32_t j = 0; j < c.NGAUS; ++j) {
        PLSHAP(c.GAUSSP[i], c.GAUSSP[j], c.NNODE);
        double det = 0.0;
        JACOB2(e, det, i * c.NGAUS + j + 1, status);
        if (status != 0) return;
        for (int32_t s = 1; s <= c.NNODE; ++s)
          for (int d = 1; d <= 6; ++d)
            add(e, s, d, PLWORK.SHAPE[s - 1] * c.GAUSSW[i] * c.GAUSSW[j] * det * factor *
                             m.DLVAL[std::size_t(6 * (r - 1) + d - 1)]);
      }
  }
  for (int32_t r = 1; r <= c.NCLOD; ++r) {
    const int32_t e = m.CLEL[std::size_t(r - 1)];
    PLSHAP(m.CLXY[std::size_t(2 * r - 2)], m.CLXY[std::size_t(2 * r - 1)], c.NNODE);
    for (int32_t s = 1; s <= c.NNODE; ++s)
      for (int d = 1; d <= 6; ++d)
        add(e, s, d, PLWORK.SHAPE[s - 1] * factor * m.CLVAL[std::size_t(6 * (r - 1) + d - 1)]);
  }
  // Edge loads along the named side, at the load factor like every other load.
  for (int32_t r = 1; r <= c.NELOD; ++r) {
    const int32_t* rec = &m.EDLREC[std::size_t(3 * (r - 1))];
    element_geometry(rec[0]);
    double q[3];
    for (int k = 0; k < 3; ++k) q[k] = factor * m.EDLVAL[std::size_t(3 * (r - 1) + k)];
    integrate_side(rec[1], q, [&](int32_t s, double v) { add(rec[0], s, rec[2], v); });
  }
}

void PLSOLV(double& fraction, int32_t& steps, std::vector<int32_t>& unclosed, int32_t& status, bool from_input,
            PlateEnd* end) {
  PLCTL_T& c = PLCTL;
  PLMOD_T& m = PLMOD;
  fraction = 0.0;
  steps = 0;
  unclosed.clear();
  PlateEnd ended;
  c = PLCTL_T{};
  c.FROMIN = from_input;
  c.ALONGP = loads_along_piles();
  if (!open_plate_files(status)) {
    close_plate_files();
    return;
  }
  if (read_heading(status)) PLREAD(status);
  close_unit(unit::PLMODEL);
  if (status == 0) {
    write_formatted(unit::PLREP, FMT_AXES);
    c.DTCUR = c.DT;
    c.TCUR = c.TINI + c.DT;
    c.ISTEP = 1;
    c.PLTOL = 1.0e-4;
    double converged_at = c.TINI;
    const double extent = plate_extent();
    const double rounding_share = std::min(BALANCE_TOL, std::max(CURCTL.CTL.TOLCAP, ROUNDING_SHARE));
    // A time that the steps bring within rounding of TEND (ten steps of 0.1
    // sum to 0.9999999999999999) is TEND: that step takes the whole load,
    // and none follows it.
    const auto at_end = [&](double t) {
      return std::fabs(t - c.TEND) <= MODCOM.EPS14 * std::max(c.TEND - c.TINI, 0.0) ? c.TEND : t;
    };
    c.TCUR = at_end(c.TCUR);
    int32_t attempts = 0;
    std::vector<CapVector> heads;
    // The pile tolerance asked for, and the one the last converged step
    // solved its piles to, at which they are evaluated at the end.
    const double asked_tolpil = CURCTL.CTL.TOLPIL;
    double converged_tolpil = asked_tolpil;
    while (c.TCUR <= c.TEND) {
      // Steps halved after a failure stay small: a bound on the attempts,
      // as for the rigid cap, ends a stepping that could not reach its end.
      // The bound leaves room for the step that takes up the rounding
      // remainder of the model's own steps at TEND.
      if (++attempts > MAX_LOAD_STEPS + 1) {
        write_record(unit::PLLOG, "error, MORE STEP ATTEMPTS THAN THE SOLVER TAKES (" +
                                      std::to_string(MAX_LOAD_STEPS) + ")");
        break;
      }
      // A step solves its piles finer where it must (solve_step); the next
      // one starts from the tolerance asked for.
      double tolpil = asked_tolpil;
      bool converged = solve_step(extent, tolpil, rounding_share, status);
      CURCTL.CTL.TOLPIL = asked_tolpil;
      // A state in which every pile has given out along its axis (beyond
      // the end of its axial curve or on it, one at least beyond) is none
      // the group reaches: what it still carries, the piles carry in
      // bending however far they go. The step is not taken, and is retried
      // smaller as one that did not converge.
      if (converged) {
        pile_heads(heads, status);
        if (status != 0) break;
        if (!group_reaches_at_heads(heads)) {
          for (int u : {unit::PLLOG, unit::PLTRACE}) write_formatted(u, FMT_GAVE_OUT, c.ISTEP);
          ended.gave_out = true;
          converged = false;
        }
      }
      if (!converged) {
        if (status != 0) break;
        c.DTCUR /= 2.0;
        // A minimum of 0 or below is none: the halving then ends where the
        // step no longer moves the load.
        if (c.DTCUR < c.DTMIN || increment_vanishes(converged_at, c.DTCUR, c.TEND - c.TINI)) {
          write_record(unit::PLLOG, "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED");
          break;
        }
        c.TCUR = at_end(c.TCUR - c.DTCUR);
        continue;
      }
      for (std::size_t k = 0; k < m.ASDIS.size(); ++k) m.ASDIS[k] += m.TSDIS[k];
      PLDISP();
      PLSTRS(status);
      if (status != 0) break;
      converged_at = c.TCUR;
      converged_tolpil = tolpil;
      const double next = c.TCUR + c.DTCUR;
      // A step too small to move the time on would repeat for ever.
      if (!(next > c.TCUR)) {
        if (c.TCUR < c.TEND)
          refuse_control(status, "STEP " + value_text(c.DTCUR) + " NO LONGER ADVANCES THE TIME FROM " +
                                     value_text(c.TCUR));
        break;
      }
      c.TCUR = next > c.TEND && c.TCUR < c.TEND ? c.TEND : at_end(next);
      ++c.ISTEP;
    }
    // The steps that converged, also before a stop; the piles are
    // evaluated at the last of them only when the stepping ran to its end,
    // to the tolerance that step solved them to.
    if ((status == 0 || status == status::STOPPED) && c.ISTEP > 1) {
      steps = c.ISTEP - 1;
      fraction = c.TEND == c.TINI ? 1.0 : (converged_at - c.TINI) / (c.TEND - c.TINI);
    }
    if (status == 0 && c.ISTEP > 1) {
      CURCTL.CTL.TOLPIL = converged_tolpil;
      PLPILE(unclosed, heads, status);
      CURCTL.CTL.TOLPIL = asked_tolpil;
      if (status == 0) ended.beyond = piles_beyond_curve_ends_at_heads(heads);
    }
    // A stop leaves the steps that converged before it, each whole; the
    // report and the results then end with the run's stop line, in the
    // results in place of the end of the step data, so that neither reads
    // as the whole stepping.
    if (status == status::STOPPED) {
      for (int u : {unit::PLREP, unit::PLRES}) write_list(u, ListRecord() << status::STOP_MESSAGE);
    } else {
      write_record(unit::PLRES, "END_STEP_DATA");
    }
  }
  close_plate_files();
  release_plate_tables();
  if (end != nullptr) *end = std::move(ended);
}

}  // namespace korva
