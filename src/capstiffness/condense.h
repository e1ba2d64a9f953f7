// The condensation of one pile to its head from its node values, the
// kernel of PHSTIF and PHSTIF2D (capstiffness.h), apart from the tables it
// is gathered from.
#pragma once

#include <array>
#include <cstdint>

#include "common/runtables.h"

namespace korva {

// The node values of one pile, node 1 at the head, node n + 1 at the tip.
struct HeadNodes {
  int32_t n = 0;     // increments
  double h = 0.0;    // increment length
  double P = 0.0;    // axial force at the head, the same for every element
  std::array<double, MXNODE> EIz{}, EIy{};  // elastic rigidities (2D: EIz)
  std::array<double, MXNODE> S{};           // nodal lateral springs
};

// The head connection: code 1 pinned, 2 fixed, 3 rotational spring, for
// bending about z (the 2D connection) and about y.
struct HeadEnds {
  int32_t IHCON = 2;
  double HSPRZ = 0.0;
  int32_t IHCONY = 2;
  double HSPRY = 0.0;
};

// Condenses the elements from the tip to the head and applies the head
// connection: H (3D 6 x 6, 2D 3 x 3, by columns) in pile axes, its axial
// and torsional terms those of unit rigidities. False on a zero pivot.
bool condense_head(const HeadNodes& nd, bool two_d, int32_t ISW, const HeadEnds& ends, double* H);

}  // namespace korva
