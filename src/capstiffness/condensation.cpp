// The pile-head stiffness by static condensation: each increment of the
// pile is a linear beam-column element with the elastic rigidity of its
// sections, each node carries the lateral spring read back from the
// equivalent stiffness file, and the elements are condensed one after the
// other from the tip to the head; the head connection is then applied and
// the axial and torsional terms become the head springs read back.
#include <algorithm>
#include <array>
#include <string>

#include "capstiffness/capstiffness.h"
#include "capstiffness/condense.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/status.h"
#include "pile/curves.h"
#include "common/sections.h"

namespace korva {

namespace {

// Element (i, j) of an n x n matrix stored by columns, i and j from 1.
inline double& at(double* K, int32_t n, int32_t i, int32_t j) { return K[(j - 1) * n + (i - 1)]; }

// Sets the symmetric pair (i, j), (j, i) of an n x n matrix.
inline void sym(double* K, int32_t n, int32_t i, int32_t j, double v) {
  at(K, n, i, j) = v;
  at(K, n, j, i) = v;
}
inline void sym_add(double* K, int32_t n, int32_t i, int32_t j, double v) {
  at(K, n, i, j) += v;
  if (i != j) at(K, n, j, i) += v;
}

// Bending in one plane on the element DOFs (v1, r1, v2, r2): the lateral
// displacement and rotation of each end. `s` is the sign of the
// lateral-rotation terms (+1 bending about y, -1 bending about z).
void bending(double* K, int32_t n, const int32_t d[4], double EI, double L, double P, int32_t ISW,
             double s) {
  const double b1 = 12.0 * EI / (L * L * L), b2 = 6.0 * EI / (L * L), b3 = 4.0 * EI / L,
               b4 = 2.0 * EI / L;
  const int32_t v1 = d[0], r1 = d[1], v2 = d[2], r2 = d[3];
  sym(K, n, v1, v1, b1);
  sym(K, n, v2, v2, b1);
  sym(K, n, v1, v2, -b1);
  sym(K, n, r1, r1, b3);
  sym(K, n, r2, r2, b3);
  sym(K, n, r1, r2, b4);
  sym(K, n, v1, r1, s * b2);
  sym(K, n, v1, r2, s * b2);
  sym(K, n, r1, v2, -s * b2);
  sym(K, n, v2, r2, -s * b2);
  if (ISW != 1) return;
  // The axial force: P/L on the lateral terms, the rotation terms of the
  // consistent geometric matrix.
  const double q1 = P / L, q2 = P / 10.0, q3 = 2.0 * P * L / 15.0, q4 = P * L / 30.0;
  sym_add(K, n, v1, v1, -q1);
  sym_add(K, n, v2, v2, -q1);
  sym_add(K, n, v1, v2, q1);
  sym_add(K, n, v1, r1, -s * q2);
  sym_add(K, n, v1, r2, -s * q2);
  sym_add(K, n, r1, v2, s * q2);
  sym_add(K, n, v2, r2, s * q2);
  sym_add(K, n, r1, r1, -q3);
  sym_add(K, n, r2, r2, -q3);
  sym_add(K, n, r1, r2, q4);
}

// Releases (or puts behind a rotational spring c) the head rotation r of
// the m x m head matrix H: code 1, or code 3 with c = 0, pinned; code 3
// with c other than 0, a spring in series with the head rotation; any
// other code fixed. Returns false when a released rotation has no
// stiffness to eliminate.
bool head_connection(double* H, int32_t m, int32_t r, int32_t code, double c) {
  const double hrr = at(H, m, r, r);
  if (code == 1 || (code == 3 && c == 0.0)) {
    if (hrr == 0.0) return false;
    for (int32_t i = 1; i <= m; ++i) {
      for (int32_t j = 1; j <= m; ++j) {
        if (i != r && j != r) at(H, m, i, j) -= at(H, m, i, r) * at(H, m, r, j) / hrr;
      }
    }
    for (int32_t i = 1; i <= m; ++i) {
      at(H, m, i, r) = 0.0;
      at(H, m, r, i) = 0.0;
    }
  } else if (code == 3) {
    const double f = hrr / c + 1.0;
    if (f == 0.0) return false;
    for (int32_t i = 1; i <= m; ++i) {
      for (int32_t j = 1; j <= m; ++j) {
        if (i != r && j != r) at(H, m, i, j) -= at(H, m, i, r) * at(H, m, r, j) / (f * c);
      }
    }
    for (int32_t i = 1; i <= m; ++i) {
      if (i == r) continue;
      at(H, m, i, r) /= f;
      at(H, m, r, i) /= f;
    }
    at(H, m, r, r) = hrr / f;
  }
  return true;
}

// The node values of pile p that the condensation reads: the increment
// count and length of its property set, the elastic rigidities at the
// nodes (3D along the axis, 2D in depth) and the nodal springs.
bool pile_nodes(int32_t p, bool two_d, HeadNodes& nd) {
  const int32_t s = PILTAB.IPROP(p);
  if (s < 1 || s > MXPSET) return false;
  nd.n = std::min(SECTAB.INC(s), int32_t(MXNODE - 1));
  nd.h = SECTAB.HINC(s);
  if (nd.n < 1) return false;
  nd.P = EQSTIF.EQKHD(p);
  for (int32_t i = 1; i <= nd.n + 1; ++i) {
    const double x = two_d ? NODTAB.DNODE(p, i) : NODTAB.XNODE(p, i);
    nd.EIz[i - 1] = PEIZ(p, s, x);
    nd.EIy[i - 1] = two_d ? 0.0 : PEIY(p, s, x);
  }
  std::array<double, MXNODE> springs{};
  EQKPIL(p, std::span<double, MXNODE>(springs));
  std::copy(springs.begin(), springs.begin() + nd.n + 1, nd.S.begin());
  return true;
}

}  // namespace

void BCSTIF2D(double EI, double EA, double L, double P, int32_t ISW, double KE[36]) {
  std::fill(KE, KE + 36, 0.0);
  const double a = EA / L;
  sym(KE, 6, 1, 1, a);
  sym(KE, 6, 4, 4, a);
  sym(KE, 6, 1, 4, -a);
  const int32_t d[4] = {2, 3, 5, 6};
  bending(KE, 6, d, EI, L, P, ISW, -1.0);
}

void BCSTIF(double EIz, double EIy, double EA, double GJ, double L, double P, int32_t ISW,
            double KE[144]) {
  std::fill(KE, KE + 144, 0.0);
  const double a = EA / L, t = GJ / L;
  sym(KE, 12, 1, 1, a);
  sym(KE, 12, 7, 7, a);
  sym(KE, 12, 1, 7, -a);
  sym(KE, 12, 4, 4, t);
  sym(KE, 12, 10, 10, t);
  sym(KE, 12, 4, 10, -t);
  const int32_t dz[4] = {2, 6, 8, 12};
  bending(KE, 12, dz, EIz, L, P, ISW, -1.0);
  const int32_t dy[4] = {3, 5, 9, 11};
  bending(KE, 12, dy, EIy, L, P, ISW, 1.0);
}

void CONDENS(double* K, double* KC, int32_t n, int32_t m, int32_t& IFLAG) {
  IFLAG = 0;
  std::fill(KC, KC + m * m, 0.0);
  for (int32_t j = 1; j <= n - m; ++j) {
    const double pivot = at(K, n, j, j);
    if (pivot == 0.0) {
      IFLAG = 1;
      return;
    }
    for (int32_t i = j + 1; i <= n; ++i) {
      const double f = at(K, n, i, j) / pivot;
      if (f == 0.0) continue;
      for (int32_t c = 1; c <= n; ++c) at(K, n, i, c) -= f * at(K, n, j, c);
    }
  }
  for (int32_t i = 1; i <= m; ++i) {
    for (int32_t k = 1; k <= m; ++k) at(KC, m, i, k) = at(K, n, n - m + i, n - m + k);
  }
}

bool condense_head(const HeadNodes& nd, bool two_d, int32_t ISW, const HeadEnds& ends, double* H) {
  const int32_t m = two_d ? 3 : 6;  // DOFs per node
  const int32_t ne = 2 * m;
  const int32_t lat1 = 2, lat2 = two_d ? 2 : 3;  // lateral DOFs of a node
  double KE[144];
  double Hn[36];
  std::fill(H, H + m * m, 0.0);
  const int32_t n = nd.n;
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t l = n + 2 - k, u = n + 1 - k;  // lower and upper node
    const double EIz = (nd.EIz[l - 1] + nd.EIz[u - 1]) / 2.0;
    if (two_d) {
      BCSTIF2D(EIz, 1.0, nd.h, nd.P, ISW, KE);
    } else {
      const double EIy = (nd.EIy[l - 1] + nd.EIy[u - 1]) / 2.0;
      BCSTIF(EIz, EIy, 1.0, 1.0, nd.h, nd.P, ISW, KE);
    }
    for (int32_t i = 1; i <= m; ++i) {
      for (int32_t j = 1; j <= m; ++j) at(KE, ne, i, j) += at(H, m, i, j);
    }
    if (k == 1) {
      at(KE, ne, lat1, lat1) += nd.S[n];
      if (!two_d) at(KE, ne, lat2, lat2) += nd.S[n];
    }
    at(KE, ne, m + lat1, m + lat1) += nd.S[u - 1];
    if (!two_d) at(KE, ne, m + lat2, m + lat2) += nd.S[u - 1];
    int32_t flag = 0;
    CONDENS(KE, Hn, ne, m, flag);
    if (flag != 0) return false;
    std::copy(Hn, Hn + m * m, H);
  }
  if (two_d) return head_connection(H, 3, 3, ends.IHCON, ends.HSPRZ);
  return head_connection(H, 6, 6, ends.IHCON, ends.HSPRZ) &&
         head_connection(H, 6, 5, ends.IHCONY, ends.HSPRY);
}

namespace {

void head_stiffness(int32_t p, bool two_d, int32_t ISW, int32_t& status, double* K) {
  const int32_t m = two_d ? 3 : 6;
  std::fill(K, K + m * m, 0.0);
  HeadNodes nd;
  const HeadEnds ends{PILTAB.IHCON(p), PILTAB.HSPRZ(p), PILTAB.IHCONY(p), PILTAB.HSPRY(p)};
  if (!pile_nodes(p, two_d, nd) || !condense_head(nd, two_d, ISW, ends, K)) {
    std::fill(K, K + m * m, 0.0);
    status = status::CONDENSATION;
    return;
  }
  at(K, m, 1, 1) = EQSTIF.EQKAX(p);
  if (!two_d) at(K, m, 4, 4) = EQSTIF.EQKTOR(p);
}

}  // namespace

void PHSTIF(int32_t p, int32_t ISW, int32_t& status, double K[36]) {
  head_stiffness(p, false, ISW, status, K);
}

void PHSTIF2D(int32_t p, int32_t ISW, int32_t& status, double K[9]) {
  head_stiffness(p, true, ISW, status, K);
}

}  // namespace korva
