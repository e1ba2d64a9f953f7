// Frontal solution of the plate's equations: the element matrices are
// assembled one element at a time into a small front, each variable is
// eliminated as soon as the last element holding its node is in, the
// eliminated equations go to a scratch file, and the back-substitution reads
// them back last first.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/fileunits.h"
#include "common/format.h"
#include "common/readerror.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "plate/platemodel.h"

namespace korva {

namespace {

// What left the elimination's range of numbers: a material of the plate
// far too soft beside its springs and piles (the first such material
// named), else stiffnesses too large for it.
std::string stiffnesses_beyond_range() {
  for (int32_t m = 1; m <= PLCTL.NMATS; ++m) {
    if (material_stiffness_extreme(m) < 0) {
      return "THE STIFFNESS OF THE PLATE'S MATERIAL " + std::to_string(m) + " (YOUNG'S MODULUS " +
             value_text(PLMOD.PROP(m, 1)) + ", THICKNESS " + value_text(PLMOD.PROP(m, 3)) +
             ") IS TOO SMALL BESIDE ITS SPRINGS AND PILES FOR IT";
    }
  }
  return "THE STIFFNESSES OF THE PLATE'S MATERIALS, SPRINGS OR PILES ARE TOO LARGE FOR IT";
}

// Written to the plate report before the same failure goes into the error detail.
const Format FMT_PIVOT("(4X,'NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. ',I4,' OF VALUE ',E17.6)");

// An absolute bound, not one scaled to the matrix, so its effect depends on the units of the
// stiffnesses. The single-precision literal is widened to double.
constexpr double TINY = double(1.0e-30f);

}  // namespace

// Gaussian elimination over PLMOD's element matrices ESTIF and loads ELOAD. Displacements end in
// DSDIS and reactions in RESID. On failure the status is set and the solution arrays are not to be
// used. Node numbers in ELCON must be positive on entry, because they index the table of last
// appearances.
void PLFRNT(int32_t& status) {
  const PLCTL_T& c = PLCTL;
  PLMOD_T& m = PLMOD;
  const int32_t n = c.NNODE, nv = c.NEVAB, nfr = c.NFRMAX;
  const std::size_t nvar = std::size_t(6 * c.NPOIN);
  std::vector<double>& value = m.RESID;  // restraint values, then reactions
  std::vector<double>& disp = m.DSDIS;
  // Variables without a restraint keep this zero, so they end with a zero reaction.
  std::fill(value.begin(), value.end(), 0.0);
  // Code 1 prescribes the displacement. Code 2 is eliminated like a free variable, and its value
  // only multiplies the displacement found at the end. A node listed in two restraint records
  // takes the later one.
  std::vector<int32_t> code(nvar, 0);
  for (int32_t r = 1; r <= c.NVFIX; ++r) {
    const int32_t node = m.RSTNOD[std::size_t(r - 1)];
    for (int d = 1; d <= 6; ++d) {
      // Zero-based index of the variable: node 3, freedom 2 gives 6 * 2 + 2 - 1 = 13, which is
      // variable 14 in the one-based count used by the front.
      const std::size_t g = std::size_t(6 * (node - 1) + d - 1);
      value[g] = m.RSTVAL[std::size_t(6 * (r - 1) + d - 1)];
      code[g] = m.RSTCOD[std::size_t(6 * (r - 1) + d - 1)];
    }
  }
  // Mark the last appearance of every node.
  std::vector<int32_t> last(std::size_t(c.NPOIN + 1), 0);
  // Later elements overwrite earlier ones, so the last position stays. With 8 nodes, element 3 and
  // local node 5 give 8 * 2 + 5 = 21, one-based in ELCON.
  for (int32_t e = 1; e <= c.NELEM; ++e)
    for (int32_t s = 1; s <= n; ++s) last[std::size_t(m.CON(e, s))] = n * (e - 1) + s;
  // The mark is a negative sign in the connectivity itself. A node in no element keeps 0 here,
  // never enters the front, and its entries in DSDIS are not written.
  for (int32_t node = 1; node <= c.NPOIN; ++node)
    if (last[std::size_t(node)] > 0) m.ELCON[std::size_t(last[std::size_t(node)] - 1)] = -node;

  // Variable number held at each front position, 0 for a free position. Position 0 is unused
  // throughout.
  std::vector<int32_t> front(std::size_t(nfr + 1), 0);
  std::vector<double> gstif(std::size_t(nfr) * std::size_t(nfr + 1) / 2 + 1, 0.0);
  std::vector<double> gload(std::size_t(nfr + 1), 0.0), prow(std::size_t(nfr + 1), 0.0),
      back(std::size_t(nfr + 1), 0.0);
  // Only the upper triangle is stored, column by column. Positions (2, 4) and (4, 2) both reach
  // cell 4 * 3 / 2 + 2 = 8, so an update must touch each pair once.
  const auto fm = [&](int32_t i, int32_t j) -> double& {
    if (i > j) std::swap(i, j);
    return gstif[std::size_t(j) * std::size_t(j - 1) / 2 + std::size_t(i)];
  };
  for (int u : {unit::PLSCR2, unit::PLSCR3, unit::PLSCR4}) rewind_unit(u);
  // Highest occupied position. It bounds the searches and updates, while free positions may lie
  // below it.
  int32_t width = 0, neqns = 0;
  std::vector<int32_t> signedvar(std::size_t(nv + 1)), dest(std::size_t(nv + 1));

  // Has to run on every way out, since the negative marks would otherwise stay in the connectivity
  // for the next user of it.
  const auto restore = [&]() {
    for (int32_t& k : m.ELCON) k = std::abs(k);
  };

  for (int32_t e = 1; e <= c.NELEM; ++e) {
    for (int32_t s = 1; s <= n; ++s) {
      const int32_t node = m.CON(e, s);
      for (int d = 1; d <= 6; ++d) {
        // The node's sign passes to its six variables: node 5, freedom 3 is variable 27, or -27
        // where this is the node's last appearance.
        const int32_t v = 6 * (std::abs(node) - 1) + d;
        signedvar[std::size_t(6 * (s - 1) + d)] = node > 0 ? v : -v;
      }
    }
    for (int32_t i = 1; i <= nv; ++i) {
      const int32_t g = std::abs(signedvar[std::size_t(i)]);
      int32_t at = 0;
      // A variable brought in by an earlier element keeps its position, so the contributions add
      // up there. A new one takes the lowest free position, which reuses the places of eliminated
      // variables and keeps the front narrow.
      for (int32_t k = 1; k <= width && at == 0; ++k)
        if (front[std::size_t(k)] == g) at = k;
      for (int32_t k = 1; k <= nfr && at == 0; ++k) {
        if (front[std::size_t(k)] == 0) {
          front[std::size_t(k)] = g;
          at = k;
        }
      }
      if (at == 0) {
        restore();
        status = status::PLATE_MODEL;
        add_error_detail("PLATE EQUATIONS: THE FRONT OF " + std::to_string(nfr) +
                         " VARIABLES IS FULL AT ELEMENT " + std::to_string(e));
        return;
      }
      dest[std::size_t(i)] = at;
      width = std::max(width, at);
    }
    const double* ek = &m.ESTIF[std::size_t(nv) * std::size_t(nv) * std::size_t(e - 1)];
    const double* el = &m.ELOAD[std::size_t(nv) * std::size_t(e - 1)];
    for (int32_t i = 1; i <= nv; ++i) {
      gload[std::size_t(dest[std::size_t(i)])] += el[i - 1];
      // Only j up to i is added, because the front stores one half of the symmetric matrix; adding
      // both halves would double the off-diagonal terms.
      for (int32_t j = 1; j <= i; ++j)
        fm(dest[std::size_t(j)], dest[std::size_t(i)]) += ek[std::size_t((j - 1) * nv + i - 1)];
    }
    // Eliminate the variables whose node ends in this element.
    for (int32_t i = 1; i <= nv; ++i) {
      if (signedvar[std::size_t(i)] >= 0) continue;
      const int32_t g = -signedvar[std::size_t(i)];
      int32_t p = 0;
      for (int32_t k = 1; k <= width && p == 0; ++k)
        if (front[std::size_t(k)] == g) p = k;
      // Row p is lifted out and zeroed, so the next variable to take this position starts from
      // nothing. It runs to nfr, not width, to give every record the same length.
      for (int32_t k = 1; k <= nfr; ++k) {
        double& f = fm(p, k);
        prow[std::size_t(k)] = f;
        f = 0.0;
      }
      const double rhs = gload[std::size_t(p)];
      gload[std::size_t(p)] = 0.0;
      ++neqns;
      RecordBuilder rec;
      // Record layout: nfr coefficients with the pivot still in place, the right-hand side, the
      // position p and the variable g. The back-substitution relies on this order and size.
      for (int32_t k = 1; k <= nfr; ++k) rec.add(prow[std::size_t(k)]);
      rec.add(rhs).add(p).add(g);
      if (write_unformatted(unit::PLSCR2, rec) != 0) {
        restore();
        scratch_failure(unit::PLSCR2, "CANNOT BE WRITTEN", status);
        return;
      }
      const double pivot = prow[std::size_t(p)];
      // Only an exact zero or a non-finite value stops the solution; a negative pivot goes on. The
      // test comes before the restraint code is looked at, so it holds for prescribed variables
      // too.
      if (pivot == 0.0 || !std::isfinite(pivot)) {
        write_formatted(unit::PLREP, FMT_PIVOT, g, pivot);
        restore();
        // Undoes the numbering: variable 27 gives node 26 / 6 + 1 = 5 and freedom 26 % 6 + 1 = 3.
        const std::string variable = "VARIABLE " + std::to_string(g) + " (NODE " + std::to_string((g - 1) / 6 + 1) +
                                     ", DEGREE OF FREEDOM " + std::to_string((g - 1) % 6 + 1) + ")";
        if (pivot == 0.0) {
          status = status::PLATE_PIVOT;
          add_error_detail("PLATE EQUATIONS: ZERO PIVOT FOR " + variable + ": THE PLATE IS NOT HELD THERE");
        } else {
          // The element matrices and the piles' terms are finite: the
          // elimination itself left the range of numbers, which stiffnesses
          // beyond any plate do: a Young's modulus of 1E300, or one of
          // 1E-200 beside the piles' stiffnesses.
          status = status::PLATE_MODEL;
          add_error_detail("PLATE EQUATIONS: THE PIVOT FOR " + variable + " IS " + value_text(pivot) +
                           ", NO FINITE NUMBER: THE ELIMINATION LEFT THE RANGE OF NUMBERS THERE; " +
                           stiffnesses_beyond_range());
        }
        return;
      }
      // With its own term zeroed, the updates below leave the vacated row p at zero.
      prow[std::size_t(p)] = 0.0;
      if (code[std::size_t(g - 1)] == 1) {
        // A known displacement only moves its column to the load side; the stiffness between the
        // remaining variables does not change.
        for (int32_t k = 1; k <= width; ++k) gload[std::size_t(k)] -= value[std::size_t(g - 1)] * prow[std::size_t(k)];
      } else {
        for (int32_t k = 1; k <= width; ++k) {
          const double pk = prow[std::size_t(k)];
          // With pivot 4, coupling 2 and right-hand side 8, the load drops by 8 * 2 / 4 = 4 and
          // the diagonal term by 2 * 2 / 4 = 1. The load is updated before the TINY test, which
          // skips only the stiffness update.
          gload[std::size_t(k)] -= rhs * pk / pivot;
          if (std::fabs(pk) < TINY) continue;
          for (int32_t l = 1; l <= k; ++l) fm(l, k) -= prow[std::size_t(l)] * pk / pivot;
        }
      }
      // The position becomes free for a later variable. The width shrinks only past free positions
      // at its end.
      front[std::size_t(p)] = 0;
      while (width > 0 && front[std::size_t(width)] == 0) --width;
    }
  }

  // Back-substitution, the equations last eliminated first.
  std::vector<char> items;
  for (int32_t eq = 0; eq < neqns; ++eq) {
    // After the first backspace and the read, the second backspace puts the file before the record
    // just read, so each pass moves one equation back.
    if (backspace_unit(unit::PLSCR2) != 0 || read_unformatted(unit::PLSCR2, items) != 0 ||
        backspace_unit(unit::PLSCR2) != 0 ||
        items.size() != std::size_t(nfr + 1) * sizeof(double) + 2 * sizeof(int32_t)) {
      restore();
      scratch_failure(unit::PLSCR2, "CANNOT BE READ BACK", status);
      return;
    }
    const char* b = items.data();
    // Copied as bytes, so the record's buffer needs no alignment for doubles or integers.
    std::copy_n(reinterpret_cast<const char*>(b), std::size_t(nfr) * sizeof(double),
                reinterpret_cast<char*>(&prow[1]));
    double rhs;
    int32_t p, g;
    std::copy_n(b + std::size_t(nfr) * sizeof(double), sizeof rhs, reinterpret_cast<char*>(&rhs));
    std::copy_n(b + std::size_t(nfr + 1) * sizeof(double), sizeof p, reinterpret_cast<char*>(&p));
    std::copy_n(b + std::size_t(nfr + 1) * sizeof(double) + sizeof p, sizeof g, reinterpret_cast<char*>(&g));
    const double pivot = prow[std::size_t(p)];
    const bool fixed = code[std::size_t(g - 1)] == 1;
    if (fixed) {
      // The prescribed value is put in place first and the pivot kept, so the sum below includes
      // the variable's own term.
      back[std::size_t(p)] = value[std::size_t(g - 1)];
    } else {
      // The position may still hold the value of a variable that used it later in the elimination;
      // a zero coefficient keeps that out of the sum.
      prow[std::size_t(p)] = 0.0;
    }
    double r = rhs;
    // Reverse order makes each position hold the value of the variable that stood there when this
    // equation was eliminated.
    for (int32_t k = 1; k <= nfr; ++k) r -= back[std::size_t(k)] * prow[std::size_t(k)];
    if (fixed) {
      // The sum of stiffness times displacement less the load, which is the force the restraint
      // must supply.
      value[std::size_t(g - 1)] = -r;
      disp[std::size_t(g - 1)] = back[std::size_t(p)];
    } else {
      back[std::size_t(p)] = r / pivot;
      disp[std::size_t(g - 1)] = back[std::size_t(p)];
      if (code[std::size_t(g - 1)] == 2) value[std::size_t(g - 1)] *= disp[std::size_t(g - 1)];
    }
  }
  restore();
}

}  // namespace korva
