// Element stiffness of the plate for one equilibrium iteration: membrane,
// bending and transverse shear integrated at the Gauss points, a drilling
// stiffness for the rotation about the normal, the springs of the model, and
// the piles coupled at their points; the element's out-of-balance force at
// the current displacement goes into its load vector.
#include <algorithm>
#include <cmath>
#include <functional>

#include "common/fileunits.h"
#include "common/format.h"
#include "common/listdirected.h"
#include "common/numeric.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/text.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "plate/platemodel.h"
#include "solver/group.h"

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

constexpr double TINY = double(1.0e-30f);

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

// The displacement of the pile at point p of element e (whose geometry the
// work area holds) as a = B q from the element's displacements q: u, v, w
// and the slopes θx, θy interpolated by the shape functions at the point,
// and in place 6 the in-plane rotation of the plate there, half the curl of
// the membrane displacements, ½ (∂v/∂x − ∂u/∂y). The pile's twist is the
// cap's turn about the normal, which the membrane carries; the drilling
// variable θz is tied to nothing outside its own element spring. B is
// 6 x NEVAB, row by row.
void pile_interpolation(int32_t e, int32_t p, std::vector<double>& B, int32_t& status) {
  const PLCTL_T& c = PLCTL;
  const int32_t n = c.NNODE, nv = c.NEVAB;
  B.assign(std::size_t(6 * nv), 0.0);
  PLSHAP(PLMOD.PPXY[std::size_t(2 * p - 2)], PLMOD.PPXY[std::size_t(2 * p - 1)], n);
  double det = 0.0;
  JACOB2(e, det, 0, status);
  if (status != 0) return;
  for (int32_t s = 1; s <= n; ++s) {
    const int32_t v0 = 6 * (s - 1);
    for (int d = 1; d <= 5; ++d) B[std::size_t((d - 1) * nv + v0 + d - 1)] = PLWORK.SHAPE[s - 1];
    B[std::size_t(5 * nv + v0)] = -0.5 * PLWORK.CARTD[s - 1][1];
    B[std::size_t(5 * nv + v0 + 1)] = 0.5 * PLWORK.CARTD[s - 1][0];
  }
}

// The pile points of element e: the pile's tangent and force at the plate
// displacement of its point, turned into plate axes and carried to the
// element's variables by the interpolation at the point.
void pile_points(int32_t e, double* K, double* F, int32_t& status) {
  const PLCTL_T& c = PLCTL;
  PLMOD_T& m = PLMOD;
  const int32_t n = c.NNODE, nv = c.NEVAB;
  std::vector<double> B, KfB, q(static_cast<std::size_t>(nv));
  for (int32_t s = 1; s <= n; ++s)
    for (int d = 1; d <= 6; ++d) q[std::size_t(6 * (s - 1) + d - 1)] = current(m.CON(e, s), d);
  for (int32_t p = 1; p <= c.NCTSTI; ++p) {
    if (m.PPEL[std::size_t(p - 1)] != e) continue;
    pile_interpolation(e, p, B, status);
    if (status != 0) return;
    double a[6] = {};
    CapVector g;  // the pile head's displacement in structure axes
    for (int d = 0; d < 6; ++d)
      for (int32_t j = 0; j < nv; ++j) a[d] += B[std::size_t(d * nv + j)] * q[std::size_t(j)];
    // g = Pᵀ a, with the transpose formed from the turn.
    double PT[36];
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) PT[6 * j + i] = PLTURN[6 * i + j];
    AMUL6N(g.data(), PT, a, 1);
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
    // The pile's resistance enters the element as Bᵀ Kf B (Kf holds the
    // derivative of the force on the cap, hence the minus).
    KfB.assign(std::size_t(6 * nv), 0.0);
    for (int d = 0; d < 6; ++d)
      for (int dd = 0; dd < 6; ++dd) {
        const double k = Kf[6 * dd + d];
        if (std::fabs(k) < TINY) continue;
        for (int32_t j = 0; j < nv; ++j) KfB[std::size_t(d * nv + j)] += k * B[std::size_t(dd * nv + j)];
      }
    for (int32_t i = 0; i < nv; ++i)
      for (int d = 0; d < 6; ++d) {
        const double b = B[std::size_t(d * nv + i)];
        if (b == 0.0) continue;
        for (int32_t j = 0; j < nv; ++j) K[std::size_t(i * nv + j)] -= b * KfB[std::size_t(d * nv + j)];
      }
    CapVector force;
    double f[6];
    pile_force(p, force, g, status);
    if (status != 0) return;
    AMUL6N(f, PLTURN, force.data(), 1);
    for (int d = 0; d < 6; ++d) {
      if (std::fabs(f[d]) < TINY) continue;
      for (int32_t i = 0; i < nv; ++i) F[i] += B[std::size_t(d * nv + i)] * f[d];
    }
  }
}

// The heading of the piles' lines of the final evaluation on the trace:
// what each line holds, in which axes and units.
void write_pile_heading() {
  const std::string L(trim(UNITLB.ULEN())), F(trim(UNITLB.UFRC()));
  const std::string lines[] = {
      "PILES AT THE FINAL PLATE DISPLACEMENT: THE PILE NUMBER, THEN",
      "DDD  THE PLATE AT THE PILE'S POINT: UX, UY, UZ (" + L + "), ROTX, ROTY (RAD), IN-PLANE ROTATION (RAD)",
      "DD2  THE PILE HEAD IN STRUCTURE AXES (X VERTICAL, DOWN): ALONG X, Y, Z (" + L +
          "), ABOUT X, Y, Z (RAD)",
      "FFF  THE FORCE OF THE PILE ON THE CAP IN STRUCTURE AXES: ALONG X, Y, Z (" + F + "), ABOUT X, Y, Z (" +
          F + "-" + L + ")"};
  for (const std::string& l : lines) write_list(unit::PLTRACE, ListRecord() << l);
}

// A spring of value k on degree of freedom d of slot s of element e.
void diagonal_spring(int32_t e, double* K, double* F, int32_t s, int32_t d, double k) {
  const int32_t nv = PLCTL.NEVAB;
  const int32_t ii = 6 * (s - 1) + d;
  K[std::size_t((ii - 1) * nv + ii - 1)] += k;
  F[ii - 1] -= k * current(PLMOD.CON(e, s), d);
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

void PLPILE(int32_t& status) {
  const PLCTL_T& c = PLCTL;
  if (c.IPILSP <= 0 || c.NCTSTI <= 0) return;
  write_list(unit::PLTRACE, ListRecord() << "ITER = " << c.ITER);
  write_pile_heading();
  double PT[36];
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) PT[6 * j + i] = PLTURN[6 * i + j];
  const int32_t nv = c.NEVAB;
  std::vector<double> B;
  for (int32_t p = 1; p <= c.NCTSTI; ++p) {
    const int32_t e = PLMOD.PPEL[std::size_t(p - 1)];
    element_geometry(e);
    pile_interpolation(e, p, B, status);
    if (status != 0) return;
    double u[6] = {};
    CapVector g, force;  // the pile head's displacement and force, structure axes
    for (int32_t s = 1; s <= c.NNODE; ++s)
      for (int d = 1; d <= 6; ++d) {
        const double q = PLMOD.ASDIS[std::size_t(6 * (PLMOD.CON(e, s) - 1) + d - 1)];
        for (int dd = 0; dd < 6; ++dd) u[dd] += B[std::size_t(dd * nv + 6 * (s - 1) + d - 1)] * q;
      }
    AMUL6N(g.data(), PT, u, 1);
    write_list(unit::PLTRACE, ListRecord() << p);
    write_formatted(unit::PLTRACE, FMT_DDD, std::span<const double>(u, 6));
    write_formatted(unit::PLTRACE, FMT_DD2, std::span<const double>(g.data(), 6));
    pile_force(p, force, g, status);
    if (status != 0) return;
    // The force of the pile on the cap at the final displacement (structure axes).
    write_formatted(unit::PLTRACE, FMT_FFF, std::span<const double>(force.data(), 6));
  }
}

void PLSTIF(int32_t& status) {
  const PLCTL_T& c = PLCTL;
  PLMOD_T& m = PLMOD;
  const int32_t n = c.NNODE, nv = c.NEVAB, ng = c.NGAUS;
  std::vector<double> K(static_cast<std::size_t>(nv * nv));
  double KM[18][18], KB[27][27];

  for (int32_t e = 1; e <= c.NELEM; ++e) {
    element_geometry(e);
    PLSHAP(0.0, 0.0, n);
    double xc = 0.0, yc = 0.0;
    for (int32_t k = 0; k < n; ++k) {
      xc += PLWORK.SHAPE[k] * PLWORK.ELCOD[k][0];
      yc += PLWORK.SHAPE[k] * PLWORK.ELCOD[k][1];
    }
    std::fill(K.begin(), K.end(), 0.0);
    for (auto& r : KM) std::fill(std::begin(r), std::end(r), 0.0);
    for (auto& r : KB) std::fill(std::begin(r), std::end(r), 0.0);

    const int32_t mat = m.ELMAT[std::size_t(e - 1)];
    const double E = m.PROP(mat, 1), nu = m.PROP(mat, 2), t = m.PROP(mat, 3);
    PLDBND(mat);
    PLDMEM(mat);

    double polar = 0.0;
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
      }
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
    if (c.IPILSP > 0 && c.NCTSTI > 0) {
      pile_points(e, K.data(), F, status);
      if (status != 0) return;
    }
    std::copy(K.begin(), K.end(), m.ESTIF.begin() + std::ptrdiff_t(nv) * nv * (e - 1));
    write_element_record(status);
    if (status != 0) return;
  }
  for (int32_t& node : m.NSNOD) node = std::abs(node);
}

}  // namespace korva
