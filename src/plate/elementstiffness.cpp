// Element stiffness of the plate for one equilibrium iteration: membrane,
// bending and transverse shear integrated at the Gauss points, a drilling
// stiffness for the rotation about the normal, the springs of the model, and
// the piles coupled at their points; the element's out-of-balance force at
// the current displacement goes into its load vector.
#include <algorithm>
#include <cmath>
#include <functional>

#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputcolumns.h"
#include "common/listdirected.h"
#include "common/numeric.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/sections.h"
#include "common/status.h"
#include "common/text.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "plate/platemodel.h"
#include "solver/group.h"
#include "solver/stepping.h"

namespace korva {

// Plate displacement a -> structure axes g = Pᵀ a = (-w, u, -v, -θz, θy, θx);
// structure force f -> plate P f = (f2, -f3, -f1, f6, f5, -f4). Plate x is
// the group's Y, plate y its -Z and the normal z its -X (upwards): θx, the
// slope along x, is the rotation about -y = Z, θy the rotation about x = Y.
const double PLTURN[36] = {
    // column 1         column 2          column 3
    0, 0, -1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0,
    // column 4         column 5          column 6
    0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0};

namespace {

const Format FMT_DDD("('DDD  ',6(E13.5))");
const Format FMT_DD2("('DD2  ',6(E13.5))");
const Format FMT_SS2("('SS2  ',I5,6(E13.5))");
const Format FMT_SS("('SS   ',I5,6(E13.5))");
const Format FMT_FFF("('FFF  ',6(E13.5))");

// The record of the current element for the element scratch file.
ElementRecord PRODS;

// PT, the turn from the plate's axes to the structure's: PLTURN transposed.
void plate_to_structure(double* PT) {
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) PT[6 * j + i] = PLTURN[6 * i + j];
}

constexpr double TINY = double(1.0e-30f);

// The springs' and piles' part of element e's matrix (PLMOD.EXTK), zero
// when first asked for.
double* external_matrix(int32_t e) {
  std::vector<double>& X = PLMOD.EXTK[std::size_t(e - 1)];
  if (X.empty()) X.assign(std::size_t(PLCTL.NEVAB) * std::size_t(PLCTL.NEVAB), 0.0);
  return X.data();
}

// Current displacement (step start plus step) of degree of freedom d of node n.
double current(int32_t n, int32_t d) {
  const std::size_t k = std::size_t(6 * (n - 1) + d - 1);
  return PLMOD.ASDIS[k] + PLMOD.TSDIS[k];
}

void write_element_record(int32_t& status) {
  RecordBuilder r;
  for (auto& p : PRODS.bend)
    for (auto& c : p)
      for (double v : c) r.add(v);
  for (auto& p : PRODS.memb)
    for (auto& c : p)
      for (double v : c) r.add(v);
  for (const auto& p : PLWORK.GPCOD) r.add(p[0]).add(p[1]);
  if (write_unformatted(unit::PLSCR3, r) != 0) scratch_failure(unit::PLSCR3, "CANNOT BE WRITTEN", status);
}

// Element e's share of the interpolation that gives the motion of pile p's
// head from the plate: a = B q over the element's variables q (B is
// 6 x NEVAB, row by row), and the row of the element's variables that the
// tangent of the pile's twist takes in place of B's (see pile_points).
struct PileBlock {
  int32_t e = 0;
  std::vector<double> B, T;
};

// The blocks of pile p, the holding element first. u, v, w and the slopes
// θx, θy are interpolated by the shape functions of the holding element at
// the pile's point. The twist (place 6) is the mean in-plane rotation of the
// plate over the pile's section, which by the theorem of Green is the mean
// tangential displacement on its perimeter divided by the radius: a finite
// value as the elements shrink, where the rotation at a point under a
// twisting pile grows without bound. Where the plate's edge cuts the
// perimeter, the twist is the rotation of the arc inside the plate (see
// rotation_of_arc), which a translation leaves at zero. A pile without
// perimeter points (no section size, or a perimeter outside the plate)
// takes the in-plane rotation at its point, half the curl ½ (∂v/∂x − ∂u/∂y).
//
// The tangent row of a block reads the twist from the block's arc alone:
// its tangential factors less their mean over the arc, so that it does not
// move under a translation, and scaled so that the blocks' terms together
// give a rigid turn of the section the pile's torsional stiffness.
void pile_blocks(int32_t p, std::vector<PileBlock>& blocks, int32_t& status) {
  const PLCTL_T& c = PLCTL;
  const PLMOD_T& m = PLMOD;
  const int32_t n = c.NNODE, nv = c.NEVAB;
  const std::size_t rows = std::size_t(6 * nv);
  const int32_t e0 = m.PPEL[std::size_t(p - 1)];
  blocks.assign(1, PileBlock{e0, std::vector<double>(rows, 0.0), std::vector<double>(std::size_t(nv), 0.0)});
  element_geometry(e0);
  PLSHAP(m.PPXY[std::size_t(2 * p - 2)], m.PPXY[std::size_t(2 * p - 1)], n);
  std::vector<double>& B0 = blocks[0].B;
  for (int32_t s = 1; s <= n; ++s)
    for (int d = 1; d <= 5; ++d) B0[std::size_t((d - 1) * nv + 6 * (s - 1) + d - 1)] = PLWORK.SHAPE[s - 1];
  const bool located = m.PFFIRST.size() > std::size_t(p);
  const int32_t first = located ? m.PFFIRST[std::size_t(p - 1)] : 0, last = located ? m.PFFIRST[std::size_t(p)] : 0;
  if (first == last) {
    double det = 0.0;
    JACOB2(e0, det, 0, status);
    if (status != 0) return;
    for (int32_t s = 1; s <= n; ++s) {
      B0[std::size_t(5 * nv + 6 * (s - 1))] = -0.5 * PLWORK.CARTD[s - 1][1];
      B0[std::size_t(5 * nv + 6 * (s - 1) + 1)] = 0.5 * PLWORK.CARTD[s - 1][0];
    }
    for (int32_t j = 0; j < nv; ++j) blocks[0].T[std::size_t(j)] = B0[std::size_t(5 * nv + j)];
    return;
  }
  // The arcs of the perimeter, element by element: their points' tangential
  // factors and the mean of those factors.
  struct Arc {
    double tu = 0.0, tv = 0.0, spread = 0.0;
    int32_t count = 0;
  };
  std::vector<Arc> arcs(1);
  const auto block_of = [&](int32_t e) {
    for (std::size_t b = 0; b < blocks.size(); ++b)
      if (blocks[b].e == e) return b;
    blocks.push_back(PileBlock{e, std::vector<double>(rows, 0.0), std::vector<double>(std::size_t(nv), 0.0)});
    arcs.emplace_back();
    return blocks.size() - 1;
  };
  for (int32_t k = first; k < last; ++k) {
    Arc& a = arcs[block_of(m.PFEL[std::size_t(k)])];
    a.tu += m.PFTAN[std::size_t(2 * k)];
    a.tv += m.PFTAN[std::size_t(2 * k + 1)];
    ++a.count;
  }
  for (Arc& a : arcs)
    if (a.count > 0) a.tu /= a.count, a.tv /= a.count;
  double spread = 0.0;
  for (int32_t k = first; k < last; ++k) {
    Arc& a = arcs[block_of(m.PFEL[std::size_t(k)])];
    const double du = m.PFTAN[std::size_t(2 * k)] - a.tu, dv = m.PFTAN[std::size_t(2 * k + 1)] - a.tv;
    a.spread += du * du + dv * dv;
    spread += du * du + dv * dv;
  }
  for (int32_t k = first; k < last; ++k) {
    const std::size_t b = block_of(m.PFEL[std::size_t(k)]);
    PileBlock& blk = blocks[b];
    const Arc& a = arcs[b];
    const double tu = m.PFTAN[std::size_t(2 * k)], tv = m.PFTAN[std::size_t(2 * k + 1)];
    // A rigid turn ω of the section gives the arc's tangent row the value
    // ω n r0² spread(arc); the scale makes Σ (row · turn)² = ω².
    const double scale = a.spread > 0.0 ? 1.0 / std::sqrt(a.spread * spread) : 0.0;
    PLSHAP(m.PFST[std::size_t(2 * k)], m.PFST[std::size_t(2 * k + 1)], n);
    for (int32_t s = 1; s <= n; ++s) {
      const double N = PLWORK.SHAPE[s - 1];
      blk.B[std::size_t(5 * nv + 6 * (s - 1))] += N * tu;
      blk.B[std::size_t(5 * nv + 6 * (s - 1) + 1)] += N * tv;
      blk.T[std::size_t(6 * (s - 1))] += N * (tu - a.tu) * scale;
      blk.T[std::size_t(6 * (s - 1) + 1)] += N * (tv - a.tv) * scale;
    }
  }
  // The scale above leaves out the factor that turns the points' factors
  // into their turn vectors, of both the row and the turn (on a whole
  // perimeter n r0²).
  const double nr2 = m.PFTURN[std::size_t(p - 1)];
  for (PileBlock& blk : blocks)
    for (double& t : blk.T) t = nr2 > 0.0 ? t / nr2 : 0.0;
}

// The motion of pile p's head in plate axes, a = Σ B q over its blocks, with
// q the displacements that `disp` gives for a node's degree of freedom.
template <class Disp>
void pile_motion(const std::vector<PileBlock>& blocks, double a[6], Disp disp) {
  const int32_t nv = PLCTL.NEVAB;
  for (int d = 0; d < 6; ++d) a[d] = 0.0;
  for (const PileBlock& b : blocks)
    for (int32_t s = 1; s <= PLCTL.NNODE; ++s)
      for (int dd = 1; dd <= 6; ++dd) {
        const double q = disp(PLMOD.CON(b.e, s), dd);
        for (int d = 0; d < 6; ++d) a[d] += b.B[std::size_t(d * nv + 6 * (s - 1) + dd - 1)] * q;
      }
}

// Pile p's blocks, and the motion of its head from the displacements that
// `disp` gives: a in plate axes, g in structure axes (PT the turn of
// plate_to_structure). False, with `status` set, where its blocks could not
// be formed.
template <class Disp>
bool head_motion(int32_t p, const double PT[36], Disp disp, std::vector<PileBlock>& blocks, double a[6],
                 CapVector& g, int32_t& status) {
  pile_blocks(p, blocks, status);
  if (status != 0) return false;
  pile_motion(blocks, a, disp);
  AMUL6N(g.data(), PT, a, 1);
  return true;
}

// The terms that pile p hands to the plate's equations, its head stiffness
// Kp and its force (structure axes) at the plate displacement g of its
// head, must be numbers. A pile whose p-y curves give no finite secant
// modulus (a y-multiplier of 0 puts every point of them at no deflection)
// has none: the run is refused, naming the pile, the term and the
// displacement, and the input value that explains it where there is one,
// before the plate's elimination meets it as a pivot.
bool pile_terms_finite(int32_t p, const double Kp[36], const CapVector& force, const CapVector& g,
                       int32_t& status) {
  static constexpr const char* AXES[6] = {"X", "Y", "Z", "ABOUT X", "ABOUT Y", "ABOUT Z"};
  std::string term;
  for (int j = 0; j < 6 && term.empty(); ++j)
    for (int i = 0; i < 6 && term.empty(); ++i)
      if (!std::isfinite(Kp[6 * j + i]))
        term = "ITS HEAD STIFFNESS, ROW " + std::to_string(i + 1) + " (" + AXES[i] + "), COLUMN " +
               std::to_string(j + 1) + " (" + AXES[j] + "), IS " + value_text(Kp[6 * j + i]);
  for (int i = 0; i < 6 && term.empty(); ++i)
    if (!std::isfinite(force[i])) term = "ITS HEAD FORCE " + std::string(AXES[i]) + " IS " + value_text(force[i]);
  if (term.empty()) return true;
  status = status::BAD_VALUE;
  std::string at;
  for (int i = 0; i < 6; ++i) at += (i > 0 ? ", " : "") + value_text(g[i]);
  add_error_detail(model_place(0, "PILE POINT " + std::to_string(p)) + ": PILE " + std::to_string(p) +
                   " OF THE INPUT (PILE PROPERTY SET " + std::to_string(PILTAB.IPROP(p)) + "), PLATE STEP " +
                   std::to_string(PLCTL.ISTEP) + ", ITERATION " + std::to_string(PLCTL.ITER) +
                   ", THE HEAD DISPLACED BY " + at + " (STRUCTURE AXES X, Y, Z, ABOUT X, Y, Z):");
  add_error_detail("  " + term + ", NO FINITE NUMBER, SO IT CANNOT ENTER THE PLATE'S EQUATIONS; THE PILE, "
                   "SECTION OR SOIL VALUES IT IS DERIVED FROM ARE OUT OF RANGE");
  // The multipliers of the input row, where the group option does not form
  // them: one of 0, or one so small (1E-300) that the secant moduli it
  // gives leave the range of numbers as 0 does.
  if (RUNCTL.IGRPRF == 1 || RUNCTL.IGRPRF == 3) return false;
  constexpr double AS_ZERO = 1.0e-100;
  for (const int k : {pil3r::Y_MULTIPLIER_Y, pil3r::Y_MULTIPLIER_Z}) {
    const double y = PILROW.PIL3R(p, k);
    if (!(std::fabs(y) < AS_ZERO)) continue;
    const InputColumn& c = pil3r::COLUMNS[k - 1];
    const std::string row = "INPUT DATA FILE " + FILNAM.NAME[namesdat::INPUT] + ", SECTION 7 (PILE ARRANGEMENT), PILE " +
                            std::to_string(p);
    add_error_detail("  " + column_place(row, c) + " IS " +
                     (y == 0.0 ? std::string("0") : value_text(y) + ", AS GOOD AS 0") +
                     ", WHICH PUTS EVERY POINT OF THE PILE'S P-Y CURVES AT NO DEFLECTION");
    break;
  }
  return false;
}

// The plate coordinates of the point that the shape functions of the
// current element work area interpolate.
void shaped_point(double& x, double& y) {
  x = y = 0.0;
  for (int32_t k = 0; k < PLWORK.NNODE; ++k) {
    x += PLWORK.SHAPE[k] * PLWORK.ELCOD[k][0];
    y += PLWORK.SHAPE[k] * PLWORK.ELCOD[k][1];
  }
}

// Every pile whose point lies in element e: the pile's tangent and force at
// the plate displacement of its head, turned into plate axes and carried to
// the variables of its blocks (the stored element matrices and load
// vectors). The force goes through the exact interpolation, so that the
// out-of-balance is that of the pile on the plate. The tangent of the twist
// is taken element by element through the blocks' tangent rows (exact for a
// translation and for a rigid turn of the section), since an element matrix
// cannot couple two elements; only the holding element carries the pile's
// other terms.
void pile_points(int32_t e, int32_t& status) {
  const PLCTL_T& c = PLCTL;
  PLMOD_T& m = PLMOD;
  const int32_t nv = c.NEVAB;
  std::vector<PileBlock> blocks;
  std::vector<double> Bl, KfB;
  double PT[36];
  plate_to_structure(PT);
  for (int32_t p = 1; p <= c.NCTSTI; ++p) {
    if (m.PPEL[std::size_t(p - 1)] != e) continue;
    double a[6];
    CapVector g;  // the pile head's displacement in structure axes
    if (!head_motion(p, PT, current, blocks, a, g, status)) return;
    write_formatted(unit::PLTRACE, FMT_DDD, std::span<const double>(a, 6));
    write_formatted(unit::PLTRACE, FMT_DD2, std::span<const double>(g.data(), 6));

    double Kp[36], PK[36], Kf[36];
    PSTIFF(p, Kp, g, g, 3, 0, status);
    if (status != 0) return;
    AMUL6N(PK, PLTURN, Kp, 6);
    // Kf = (P Kp) Pᵀ: its transpose is P (P Kp)ᵀ.
    double PKt[36];
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) PKt[6 * j + i] = PK[6 * i + j];
    double Kft[36];
    AMUL6N(Kft, PLTURN, PKt, 6);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) Kf[6 * j + i] = Kft[6 * i + j];
    // The plate's equations are symmetric (the frontal solution keeps one
    // triangle of each element's matrix); a pile's head matrix is not: under
    // an axial load its lateral force and moment change as it settles, its
    // axial force not as it moves across. Where loads along the piles drag
    // them across (soil movements, distributed loads) these couplings are
    // large, and the matrix enters as its symmetric part, the symmetric
    // matrix nearest to it, and not as whichever of its two triangles the
    // elimination happens to keep, which drops the one coupling and doubles
    // the other: Newton's corrections then wander about the balance.
    // Elsewhere the triangle kept serves, with the plate's rigid motions
    // completed from the whole matrix (correct_rigid_motions): a stiff plate
    // whose piles stand on the level ends of their axial curves converges
    // on it, and not on the symmetric part.
    if (PLCTL.ALONGP) symmetrise(ColMatrix{Kf, 6}, 6);
    for (int i = 1; i <= 6; ++i) {
      double row[6];
      for (int j = 1; j <= 6; ++j) row[j - 1] = PK[6 * (j - 1) + i - 1];
      write_formatted(unit::PLTRACE, FMT_SS2, i, std::span<const double>(row, 6));
    }
    for (int i = 1; i <= 6; ++i) {
      double row[6];
      for (int j = 1; j <= 6; ++j) row[j - 1] = Kf[6 * (j - 1) + i - 1];
      write_formatted(unit::PLTRACE, FMT_SS, i, std::span<const double>(row, 6));
    }
    CapVector force;
    double f[6];
    pile_force(p, force, g, status);
    if (status != 0) return;
    if (!pile_terms_finite(p, Kp, force, g, status)) return;
    PLCTL.CARRYF += std::hypot(force[0], force[1], force[2]);
    PLCTL.CARRYM += std::hypot(force[3], force[4], force[5]);
    for (int d = 0; d < 3; ++d) {
      if (std::fabs(Kp[7 * d]) > m.PILSTF) m.PILSTF = std::fabs(Kp[7 * d]), m.PILSTP = p;
    }
    AMUL6N(f, PLTURN, force.data(), 1);

    for (std::size_t k = 0; k < blocks.size(); ++k) {
      const PileBlock& b = blocks[k];
      double* K = &m.ESTIF[std::size_t(nv) * std::size_t(nv) * std::size_t(b.e - 1)];
      double* F = &m.ELOAD[std::size_t(nv) * std::size_t(b.e - 1)];
      double* Fp = &m.ESPRF[std::size_t(nv) * std::size_t(b.e - 1)];
      for (int d = 0; d < 6; ++d) {
        if (std::fabs(f[d]) < TINY) continue;
        for (int32_t i = 0; i < nv; ++i) {
          F[i] += b.B[std::size_t(d * nv + i)] * f[d];
          Fp[i] += b.B[std::size_t(d * nv + i)] * f[d];
        }
      }
      // The block's rows of the tangent: its tangent row for the twist; the
      // other rows in the holding element alone.
      Bl.assign(std::size_t(6 * nv), 0.0);
      if (k == 0) std::copy(b.B.begin(), b.B.begin() + std::ptrdiff_t(5 * nv), Bl.begin());
      std::copy(b.T.begin(), b.T.end(), Bl.begin() + std::ptrdiff_t(5 * nv));
      // The pile's resistance enters as Blᵀ Kf Bl (Kf holds the derivative
      // of the force on the cap, hence the minus).
      KfB.assign(std::size_t(6 * nv), 0.0);
      for (int d = 0; d < 6; ++d)
        for (int dd = 0; dd < 6; ++dd) {
          const double kk = Kf[6 * dd + d];
          if (std::fabs(kk) < TINY) continue;
          for (int32_t j = 0; j < nv; ++j) KfB[std::size_t(d * nv + j)] += kk * Bl[std::size_t(dd * nv + j)];
        }
      double* X = external_matrix(b.e);
      for (int32_t i = 0; i < nv; ++i)
        for (int d = 0; d < 6; ++d) {
          const double bi = Bl[std::size_t(d * nv + i)];
          if (bi == 0.0) continue;
          for (int32_t j = 0; j < nv; ++j) {
            K[std::size_t(i * nv + j)] -= bi * KfB[std::size_t(d * nv + j)];
            X[std::size_t(i * nv + j)] -= bi * KfB[std::size_t(d * nv + j)];
          }
        }
    }
  }
}

// The heading of the piles' lines of the final evaluation on the trace:
// what each line holds, in which axes and units.
void write_pile_heading() {
  const std::string L(trim(UNITLB.ULEN())), F(trim(UNITLB.UFRC()));
  const std::string lines[] = {
      "PILES AT THE FINAL PLATE DISPLACEMENT: THE PILE NUMBER, THEN",
      "DDD  THE PLATE AT THE PILE'S POINT: UX, UY, UZ (" + L + "), ROTX, ROTY (RAD),",
      "     MEAN IN-PLANE ROTATION OVER THE PILE'S SECTION (RAD)",
      "DD2  THE PILE HEAD IN STRUCTURE AXES (X VERTICAL, DOWN): ALONG X, Y, Z (" + L +
          "), ABOUT X, Y, Z (RAD)",
      "FFF  THE FORCE OF THE PILE ON THE CAP IN STRUCTURE AXES: ALONG X, Y, Z (" + F + "), ABOUT X, Y, Z (" +
          F + "-" + L + ")"};
  for (const std::string& l : lines) write_list(unit::PLTRACE, ListRecord() << l);
}


}  // namespace

std::string material_values(int32_t mat) {
  const std::string L(trim(UNITLB.ULEN())), E(trim(UNITLB.USTRS()));
  return "YOUNG'S MODULUS " + value_text(PLMOD.PROP(mat, 1)) + " " + E + ", POISSON'S RATIO " +
         value_text(PLMOD.PROP(mat, 2)) + ", THICKNESS " + value_text(PLMOD.PROP(mat, 3)) + " " + L;
}

std::string material_remedy(int32_t mat) {
  if (!PLCTL.FROMIN)
    return "  CHANGE THEM IN THE MATERIAL RECORD OF MATERIAL " + std::to_string(mat) + " OF THE PLATE MODEL FILE " +
           PLCTL.MODNAM + ", WHICH THE RUN SOLVES AS IT STANDS";
  const InputColumn& E = flexcap::COLUMNS[flexcap::MODULUS - 1];
  const InputColumn& t = capdim::COLUMNS[capdim::THICKNESS - 1];
  return "  THE RUN WROTE THE MODEL FROM INPUT DATA FILE " + FILNAM.NAME[namesdat::INPUT] +
         ", SECTION 2 (PILE CAP): THE MODULUS IS " + std::string(E.record) + ", " + column_item(E) + " " +
         value_text(CAPDAT.ECAP) + " " + std::string(trim(UNITLB.USTRS())) + ", THE THICKNESS " +
         std::string(t.record) + ", " + column_item(t) + " " + value_text(UNITFT(RUNCTL.CAPDIM[capdim::THICKNESS])) +
         " " + std::string(trim(UNITLB.ULENB())) + ": GIVE THE CAP ITS YOUNG'S MODULUS AND THICKNESS THERE";
}

namespace {

// Whether the stiffness K of element e (material `mat`), its geometry being
// finite, is: a material or springs too large or too small for the range
// of numbers give none, and the run is refused naming the element, its
// material and the value, before the plate's elimination meets it.
bool element_stiffness_finite(int32_t e, int32_t mat, const std::vector<double>& K, int32_t& status) {
  const auto bad = std::find_if(K.begin(), K.end(), [](double v) { return !std::isfinite(v); });
  if (bad == K.end()) return true;
  const PLMOD_T& m = PLMOD;
  status = status::PLATE_MODEL;
  add_error_detail(model_place(0, "ELEMENT " + std::to_string(e) + " (LABEL " +
                                      std::to_string(m.ELLAB[std::size_t(e - 1)]) + "), MATERIAL " +
                                      std::to_string(mat)) +
                   ":");
  add_error_detail("  ITS STIFFNESS IS " + value_text(*bad) +
                   ", NO FINITE NUMBER, SO IT CANNOT ENTER THE PLATE'S EQUATIONS: THE MATERIAL'S " +
                   material_values(mat) +
                   (material_stiffness_extreme(mat) < 0 ? " ARE TOO SMALL FOR THE RANGE OF NUMBERS"
                                                         : ", OR THE ELEMENT'S SPRINGS, ARE TOO LARGE FOR THE RANGE OF NUMBERS"));
  add_error_detail(material_remedy(mat));
  return false;
}

// The stiffness that material m gives an element of area A, a force per
// length as a pile's head stiffness: its membrane stiffness E t, or its
// bending stiffness over the element, of the order E t³ / A, where that is
// the smaller, over 1 - ν². A product below the range of numbers is 0.
double material_stiffness(int32_t m, double A) {
  const double E = std::fabs(PLMOD.PROP(m, 1)), nu = PLMOD.PROP(m, 2), t = std::fabs(PLMOD.PROP(m, 3));
  const double bending = A > 0.0 ? std::min(1.0, t * t / A) : 1.0;
  return E * t * bending / std::fabs(1.0 - nu * nu);
}

// A plate far too soft beside its piles: where the stiffness of a material
// of the plate is below PLATE_SOFT_SHARE of the largest translational head
// stiffness of a pile, the run is refused naming the material, its values
// and the share, before the plate's elimination meets it as a pivot of 0
// or none, or its iterations as a load they cannot carry. A plate held by
// no pile is left to its elimination. The piles' stiffness is that of the
// iteration: the caller checks at rest, where it is the model's own and not
// that of a state the iterations reached.
bool plate_stiff_enough(int32_t& status) {
  PLMOD_T& m = PLMOD;
  if (!(m.PILSTF > 0.0)) return true;
  for (int32_t mat = 1; mat <= int32_t(m.MATSTF.size()); ++mat) {
    const double k = m.MATSTF[std::size_t(mat - 1)];
    if (k < 0.0 || !(k < PLATE_SOFT_SHARE * m.PILSTF)) continue;
    status = status::PLATE_MODEL;
    add_error_detail(model_place(0, "MATERIAL " + std::to_string(mat)) + ":");
    const std::string stiffness = std::string(trim(UNITLB.UFRC())) + "/" + std::string(trim(UNITLB.ULEN()));
    add_error_detail("  THE PLATE IS FAR TOO SOFT BESIDE ITS PILES: ITS STIFFNESS E T MIN(1, T2 / A) / (1 - NU2), "
                     "WITH " + material_values(mat) + " AND A THE AREA OF AN ELEMENT, IS " + value_text(k) + " " +
                     stiffness + ", " + value_text(k / m.PILSTF) + " OF THE HEAD STIFFNESS " + value_text(m.PILSTF) +
                     " " + stiffness + " OF PILE " + std::to_string(m.PILSTP) +
                     ": BELOW 1E-12 OF IT THE PLATE'S TERMS ARE LOST IN THE ROUNDING OF THE PILES', AND THE "
                     "MATERIAL'S STIFFNESS IS TOO SMALL");
    add_error_detail(material_remedy(mat));
    return false;
  }
  return true;
}

// A spring of value k on degree of freedom d of slot s of element e.
void diagonal_spring(int32_t e, double* K, double* F, int32_t s, int32_t d, double k) {
  const int32_t nv = PLCTL.NEVAB;
  const int32_t ii = 6 * (s - 1) + d;
  K[std::size_t((ii - 1) * nv + ii - 1)] += k;
  external_matrix(e)[std::size_t((ii - 1) * nv + ii - 1)] += k;
  const double f = k * current(PLMOD.CON(e, s), d);
  (d <= 3 ? PLCTL.CARRYF : PLCTL.CARRYM) += std::fabs(f);
  F[ii - 1] -= f;
  PLMOD.ESPRF[std::size_t(nv * (e - 1) + ii - 1)] -= f;
}

// Corners and mid-side slot of side c (1..4) and the natural point at the
// abscissa xi along it, with the derivative of (s, t) along the side.
void side_point(int32_t c, double xi, double& s, double& t, double& ds, double& dt) {
  switch (c) {
    case 1: s = xi, t = -1.0, ds = 1.0, dt = 0.0; break;
    case 2: s = 1.0, t = xi, ds = 0.0, dt = 1.0; break;
    case 3: s = -xi, t = 1.0, ds = -1.0, dt = 0.0; break;
    default: s = -1.0, t = -xi, ds = 0.0, dt = -1.0; break;
  }
}

}  // namespace

int32_t material_stiffness_extreme(int32_t m) {
  // Far beyond the moduli and thicknesses of any cap in either units.
  constexpr double LARGE = 1.0e100, SMALL = 1.0e-100;
  const double E = std::fabs(PLMOD.PROP(m, 1)), t = std::fabs(PLMOD.PROP(m, 3));
  const double membrane = E * t, bending = E * t * t * t;
  if (std::max(membrane, bending) >= LARGE) return 1;
  if (std::min(membrane, bending) <= SMALL) return -1;
  return 0;
}

// Integrates a value that varies along side c of the current element
// (first corner, second corner, mid-side) and hands each slot of the side
// its share: fn(slot, share).
void integrate_side(int32_t c, const double q[3], const std::function<void(int32_t, double)>& fn) {
  const int32_t n = PLCTL.NNODE;
  const int32_t c1 = c, c2 = c % 4 + 1, c5 = c + 4;
  for (int32_t i = 0; i < PLCTL.NGAUS; ++i) {
    double s, t, ds, dt;
    side_point(c, PLCTL.GAUSSP[i], s, t, ds, dt);
    PLSHAP(s, t, n);
    double dx = 0.0, dy = 0.0;
    for (int32_t k = 0; k < n; ++k) {
      const double dn = PLWORK.DERIV[k][0] * ds + PLWORK.DERIV[k][1] * dt;
      dx += dn * PLWORK.ELCOD[k][0];
      dy += dn * PLWORK.ELCOD[k][1];
    }
    const double len = std::sqrt(dx * dx + dy * dy);
    double v = q[0] * PLWORK.SHAPE[c1 - 1] + q[1] * PLWORK.SHAPE[c2 - 1];
    if (n > 4) v += q[2] * PLWORK.SHAPE[c5 - 1];
    const double w = v * PLCTL.GAUSSW[i] * len;
    fn(c1, PLWORK.SHAPE[c1 - 1] * w);
    fn(c2, PLWORK.SHAPE[c2 - 1] * w);
    if (n > 4) fn(c5, PLWORK.SHAPE[c5 - 1] * w);
  }
}

void element_geometry(int32_t e) {
  PLWORK.NNODE = PLCTL.NNODE;
  for (int32_t k = 1; k <= PLCTL.NNODE; ++k) {
    const int32_t node = std::abs(PLMOD.CON(e, k));
    PLWORK.ELCOD[k - 1][0] = PLMOD.X(node, 1);
    PLWORK.ELCOD[k - 1][1] = PLMOD.X(node, 2);
  }
}

void pile_heads(std::vector<CapVector>& heads, int32_t& status) {
  const PLCTL_T& c = PLCTL;
  heads.clear();
  if (c.IPILSP <= 0) return;
  double PT[36];
  plate_to_structure(PT);
  std::vector<PileBlock> blocks;
  for (int32_t p = 1; p <= c.NCTSTI; ++p) {
    double a[6];
    CapVector g;
    if (!head_motion(p, PT, current, blocks, a, g, status)) return;
    heads.push_back(g);
  }
}

void PLPILE(std::vector<int32_t>& unclosed, std::vector<CapVector>& heads, int32_t& status) {
  const PLCTL_T& c = PLCTL;
  unclosed.clear();
  heads.clear();
  if (c.IPILSP <= 0 || c.NCTSTI <= 0) return;
  write_list(unit::PLTRACE, ListRecord() << "ITER = " << c.ITER);
  write_pile_heading();
  double PT[36];
  plate_to_structure(PT);
  std::vector<PileBlock> blocks;
  for (int32_t p = 1; p <= c.NCTSTI; ++p) {
    double u[6];
    CapVector g, force;  // the pile head's displacement and force, structure axes
    const auto accumulated = [](int32_t n, int32_t d) { return PLMOD.ASDIS[std::size_t(6 * (n - 1) + d - 1)]; };
    if (!head_motion(p, PT, accumulated, blocks, u, g, status)) return;
    heads.push_back(g);
    write_list(unit::PLTRACE, ListRecord() << p);
    write_formatted(unit::PLTRACE, FMT_DDD, std::span<const double>(u, 6));
    write_formatted(unit::PLTRACE, FMT_DD2, std::span<const double>(g.data(), 6));
    // Whether this evaluation, the one the forces below come from, closed
    // the pile's lateral analysis (warnings of earlier iterations do not
    // count: they were of other displacements).
    const int32_t kept = RUNCTL.IPILER;
    RUNCTL.IPILER = 0;
    pile_force(p, force, g, status);
    if (RUNCTL.IPILER == 1 || RUNCTL.IPILER == 5) unclosed.push_back(p);
    RUNCTL.IPILER = merge_pile_error(kept, RUNCTL.IPILER);
    if (status != 0) return;
    // The force of the pile on the cap at the final displacement (structure axes).
    write_formatted(unit::PLTRACE, FMT_FFF, std::span<const double>(force.data(), 6));
  }
}

namespace {

// The radius of pile p's section at its head (0: none known).
double pile_radius(int32_t p) {
  if (p < 1 || p > RUNCTL.NPILE) return 0.0;
  const int32_t s = PILTAB.IPROP(p);
  if (s < 1 || s > MXPSET || SECTAB.NSECT(s) < 1) return 0.0;
  const double D = PDIAM(p, s, PILTAB.XOFF(p));
  return std::isfinite(D) && D > 0.0 ? 0.5 * D : 0.0;
}

}  // namespace

namespace {

// The factors of a perimeter cut by the plate's edge (`count` points, u and
// v factor of each): the rotation of the arc that lies in the plate, as the
// best fit of a rigid motion of its points. The points' turn vectors w are
// the factors of the whole perimeter up to a constant; the rotation is
// Σ (w - w̄)·d / Σ |w - w̄|² over the arc, so that a translation of the
// plate, which the arc alone cannot tell from part of a turn, gives none,
// and a turn gives itself. On the whole perimeter w̄ is zero and the
// factors are those of the mean tangential displacement. Returns Σ |w - w̄|².
double rotation_of_arc(double* t, std::size_t count) {
  double mu = 0.0, mv = 0.0;
  for (std::size_t k = 0; k < count; ++k) mu += t[2 * k], mv += t[2 * k + 1];
  mu /= double(count);
  mv /= double(count);
  // A turn ω moves a point by ω n r0² t (t its factor on the whole
  // perimeter's pattern, n the arc's point count).
  const double nr2 = 1.0 / (double(count) * (t[0] * t[0] + t[1] * t[1]));
  double spread = 0.0;
  for (std::size_t k = 0; k < count; ++k) {
    t[2 * k] -= mu;
    t[2 * k + 1] -= mv;
    spread += t[2 * k] * t[2 * k] + t[2 * k + 1] * t[2 * k + 1];
  }
  // One point alone tells no turn.
  if (!(spread > 0.0)) return 0.0;
  for (std::size_t k = 0; k < 2 * count; ++k) t[k] /= nr2 * spread;
  // Σ |w - w̄|², which turns the new factors into turn vectors.
  return nr2 * nr2 * spread;
}

}  // namespace

void locate_pile_perimeters(int32_t& status) {
  const PLCTL_T& c = PLCTL;
  PLMOD_T& m = PLMOD;
  const int32_t n = c.NNODE;
  constexpr double TWO_PI = 6.283185307179586;
  // Per pile: its centre, radius and number of points; the points spaced at
  // no more than a quarter of the holding element's size, so that the
  // perimeter integral follows the plate's field as the mesh is refined.
  std::vector<double> xy;
  std::vector<int32_t> owner, el;
  for (int32_t p = 1; p <= c.NCTSTI; ++p) {
    const int32_t e = m.PPEL[std::size_t(p - 1)];
    const double r0 = pile_radius(p);
    if (e < 1 || !(r0 > 0.0)) continue;
    element_geometry(e);
    PLSHAP(0.0, 0.0, n);
    double det = 0.0;
    JACOB2(e, det, 0, status);
    if (status != 0) return;
    const double h = 2.0 * std::sqrt(det);
    PLSHAP(m.PPXY[std::size_t(2 * p - 2)], m.PPXY[std::size_t(2 * p - 1)], n);
    double xc, yc;
    shaped_point(xc, yc);
    const int32_t count = int32_t(std::clamp(8.0 * std::ceil(TWO_PI * r0 / (2.0 * h)), 16.0, 256.0));
    for (int32_t k = 0; k < count; ++k) {
      const double phi = TWO_PI * k / count;
      xy.push_back(xc + r0 * std::cos(phi));
      xy.push_back(yc + r0 * std::sin(phi));
      owner.push_back(p);
    }
  }
  el.assign(owner.size(), 0);
  if (!owner.empty()) PLLOCP(int32_t(owner.size()), xy, el);
  // The points that lie in the plate, pile by pile; each carries the
  // tangent over the radius and the number of the pile's points in the plate.
  m.PFFIRST.assign(std::size_t(c.NCTSTI + 1), 0);
  m.PFTURN.assign(std::size_t(c.NCTSTI), 0.0);
  m.PFEL.clear();
  m.PFST.clear();
  m.PFTAN.clear();
  std::size_t k = 0;
  for (int32_t p = 1; p <= c.NCTSTI; ++p) {
    m.PFFIRST[std::size_t(p - 1)] = int32_t(m.PFEL.size());
    const std::size_t begin = k;
    while (k < owner.size() && owner[k] == p) ++k;
    const std::size_t count = k - begin;
    const auto inside = std::count_if(el.begin() + std::ptrdiff_t(begin), el.begin() + std::ptrdiff_t(k),
                                      [](int32_t e) { return e > 0; });
    if (inside == 0) continue;
    const double r0 = pile_radius(p);
    const std::size_t at = m.PFTAN.size();
    for (std::size_t j = begin; j < k; ++j) {
      if (el[j] <= 0) continue;
      const double phi = TWO_PI * double(j - begin) / double(count);
      m.PFEL.push_back(el[j]);
      m.PFST.push_back(xy[2 * j]);
      m.PFST.push_back(xy[2 * j + 1]);
      m.PFTAN.push_back(-std::sin(phi) / (double(inside) * r0));
      m.PFTAN.push_back(std::cos(phi) / (double(inside) * r0));
    }
    double& turn = m.PFTURN[std::size_t(p - 1)];
    turn = 1.0 / (double(inside) * (m.PFTAN[at] * m.PFTAN[at] + m.PFTAN[at + 1] * m.PFTAN[at + 1]));
    if (std::size_t(inside) < count) turn = rotation_of_arc(&m.PFTAN[at], std::size_t(inside));
  }
  m.PFFIRST[std::size_t(c.NCTSTI)] = int32_t(m.PFEL.size());
}

void PLSTIF(int32_t& status) {
  const PLCTL_T& c = PLCTL;
  PLMOD_T& m = PLMOD;
  const int32_t n = c.NNODE, nv = c.NEVAB, ng = c.NGAUS;
  std::vector<double> K(static_cast<std::size_t>(nv * nv));
  double KM[18][18], KB[27][27];
  PLCTL.CARRYF = PLCTL.CARRYM = 0.0;
  m.EXTK.assign(std::size_t(std::max(c.NELEM, 0)), {});
  m.MATSTF.assign(std::size_t(std::max(c.NMATS, 0)), -1.0);
  m.PILSTF = 0.0;
  m.PILSTP = 0;

  for (int32_t e = 1; e <= c.NELEM; ++e) {
    element_geometry(e);
    PLSHAP(0.0, 0.0, n);
    double xc, yc;
    shaped_point(xc, yc);
    std::fill(K.begin(), K.end(), 0.0);
    for (auto& r : KM) std::fill(std::begin(r), std::end(r), 0.0);
    for (auto& r : KB) std::fill(std::begin(r), std::end(r), 0.0);

    const int32_t mat = m.ELMAT[std::size_t(e - 1)];
    const double E = m.PROP(mat, 1), nu = m.PROP(mat, 2), t = m.PROP(mat, 3);
    PLDBND(mat);
    PLDMEM(mat);

    double polar = 0.0, area = 0.0;
    int32_t k = 0;
    for (int32_t i = 0; i < ng; ++i) {
      for (int32_t j = 0; j < ng; ++j) {
        ++k;
        PLSHAP(c.GAUSSP[i], c.GAUSSP[j], n);
        double det = 0.0;
        JACOB2(e, det, k, status);
        if (status != 0) return;
        const double dA = det * c.GAUSSW[i] * c.GAUSSW[j];
        PLBBND();
        PLDBB();
        for (int32_t a = 0; a < 3 * n; ++a)
          for (int32_t b = a; b < 3 * n; ++b) {
            double sum = 0.0;
            for (int r = 0; r < 5; ++r) sum += PLWORK.BBND[r][a] * PLWORK.DBBND[r][b];
            KB[a][b] += sum * dA;
          }
        for (int32_t col = 0; col < 27; ++col)
          for (int r = 0; r < 5; ++r) PRODS.bend[k - 1][col][r] = PLWORK.DBBND[r][col];
        const double dV = t != 0.0 ? t * dA : dA;
        PLBMEM();
        PLDBM();
        for (int32_t a = 0; a < 2 * n; ++a)
          for (int32_t b = a; b < 2 * n; ++b) {
            double sum = 0.0;
            for (int r = 0; r < 3; ++r) sum += PLWORK.BMEM[r][a] * PLWORK.DBMEM[r][b];
            KM[a][b] += sum * dV;
          }
        for (int32_t col = 0; col < 18; ++col)
          for (int r = 0; r < 3; ++r) PRODS.memb[k - 1][col][r] = PLWORK.DBMEM[r][col];
        const double dx = PLWORK.GPCOD[k - 1][0] - xc, dy = PLWORK.GPCOD[k - 1][1] - yc;
        polar += dA * (dx * dx + dy * dy);
        area += dA;
      }
    }
    if (!std::isfinite(polar)) {
      refuse_element_geometry(e, "ITS POLAR MOMENT OF AREA", polar, status);
      return;
    }
    if (mat >= 1 && mat <= c.NMATS) {
      double& most = m.MATSTF[std::size_t(mat - 1)];
      most = std::max(most, material_stiffness(mat, area));
    }
    // Drilling stiffness, shared equally by the element's nodes.
    const double kz = polar * (E / (2.0 * (1.0 + nu))) / t;
    for (int32_t a = 0; a < 3 * n; ++a)
      for (int32_t b = 0; b < a; ++b) KB[a][b] = KB[b][a];
    for (int32_t a = 0; a < 2 * n; ++a)
      for (int32_t b = 0; b < a; ++b) KM[a][b] = KM[b][a];

    const auto at = [&](int32_t i, int32_t j) -> double& {
      return K[std::size_t((i - 1) * nv + j - 1)];
    };
    for (int32_t a = 1; a <= n; ++a) {
      for (int32_t b = 1; b <= n; ++b) {
        for (int d = 1; d <= 2; ++d)
          for (int dd = 1; dd <= 2; ++dd)
            at(6 * (a - 1) + d, 6 * (b - 1) + dd) = KM[2 * (a - 1) + d - 1][2 * (b - 1) + dd - 1];
        for (int d = 3; d <= 5; ++d)
          for (int dd = 3; dd <= 5; ++dd)
            at(6 * (a - 1) + d, 6 * (b - 1) + dd) = KB[3 * (a - 1) + d - 3][3 * (b - 1) + dd - 3];
      }
      at(6 * a, 6 * a) = kz / n;
    }

    // Internal force of the plate at the current displacement.
    double* F = &m.ELOAD[std::size_t(nv * (e - 1))];
    std::vector<double> u(static_cast<std::size_t>(nv));
    for (int32_t s = 1; s <= n; ++s)
      for (int d = 1; d <= 6; ++d) u[std::size_t(6 * (s - 1) + d - 1)] = current(m.CON(e, s), d);
    for (int32_t i = 1; i <= nv; ++i) {
      double sum = 0.0;
      for (int32_t j = 1; j <= nv; ++j) sum += at(i, j) * u[std::size_t(j - 1)];
      F[i - 1] -= sum;
    }

    // Nodal springs: each record once, in the first element that holds its node.
    for (int32_t r = 1; r <= c.NNSTI; ++r) {
      int32_t& node = m.NSNOD[std::size_t(r - 1)];
      if (node <= 0) continue;
      for (int32_t s = 1; s <= n; ++s) {
        if (m.CON(e, s) != node) continue;
        for (int d = 1; d <= 6; ++d) diagonal_spring(e, K.data(), F, s, d, m.NSVAL[std::size_t(6 * (r - 1) + d - 1)]);
        node = -node;
        break;
      }
    }
    // Distributed springs per unit area.
    for (int32_t r = 1; r <= c.NDSTI; ++r) {
      if (m.DSEL[std::size_t(r - 1)] != e) continue;
      int32_t kk = 0;
      for (int32_t i = 0; i < ng; ++i)
        for (int32_t j = 0; j < ng; ++j) {
          PLSHAP(c.GAUSSP[i], c.GAUSSP[j], n);
          double det = 0.0;
          JACOB2(e, det, ++kk, status);
          if (status != 0) return;
          const double dA = det * c.GAUSSW[i] * c.GAUSSW[j];
          for (int32_t s = 1; s <= n; ++s)
            for (int d = 1; d <= 6; ++d) {
              const double v = m.DSVAL[std::size_t(6 * (r - 1) + d - 1)];
              if (std::fabs(v) >= TINY) diagonal_spring(e, K.data(), F, s, d, PLWORK.SHAPE[s - 1] * dA * v);
            }
        }
    }
    // Concentrated springs.
    for (int32_t r = 1; r <= c.NCSTI; ++r) {
      if (m.CSEL[std::size_t(r - 1)] != e) continue;
      PLSHAP(m.CSXY[std::size_t(2 * r - 2)], m.CSXY[std::size_t(2 * r - 1)], n);
      for (int32_t s = 1; s <= n; ++s)
        for (int d = 1; d <= 6; ++d) {
          const double v = m.CSVAL[std::size_t(6 * (r - 1) + d - 1)];
          if (std::fabs(v) >= TINY) diagonal_spring(e, K.data(), F, s, d, PLWORK.SHAPE[s - 1] * v);
        }
    }
    // Edge springs along the named side of the element.
    for (int32_t r = 1; r <= c.NESTI; ++r) {
      const int32_t* rec = &m.EDSREC[std::size_t(3 * (r - 1))];
      if (rec[0] != e) continue;
      integrate_side(rec[1], &m.EDSVAL[std::size_t(3 * (r - 1))], [&](int32_t s, double q) {
        diagonal_spring(e, K.data(), F, s, rec[2], q);
      });
    }
    if (!element_stiffness_finite(e, mat, K, status)) return;
    std::copy(K.begin(), K.end(), m.ESTIF.begin() + std::ptrdiff_t(nv) * nv * (e - 1));
    write_element_record(status);
    if (status != 0) return;
  }
  // The piles, in the order of their elements: a pile's twist reaches the
  // elements under its section, so they join the stored element matrices.
  if (c.IPILSP > 0 && c.NCTSTI > 0)
    for (int32_t e = 1; e <= c.NELEM; ++e) {
      pile_points(e, status);
      if (status != 0) return;
    }
  for (int32_t& node : m.NSNOD) node = std::abs(node);
  // The plate beside its piles as the model gives them, at rest: the first
  // iteration of the first step, before any displacement.
  if (c.ISTEP == 1 && c.ITER == 0) plate_stiff_enough(status);
}

}  // namespace korva
