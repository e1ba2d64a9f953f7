// The section table: per pile property set its length, increments, pile
// type and node spacing, and per section along the pile its top and bottom
// coordinates (from the pile head), its cross section, and the values of
// every section property at its top and bottom. Built once per run by the
// input echo and only read afterwards (also inside the parallel loops over
// the piles).
#pragma once

#include <cstdint>

#include "common/table.h"

namespace korva {

inline constexpr int MXPSET = 102;  // property sets: 50 of the input, the cap element's, room
inline constexpr int MXSECT = 20;   // sections per set
inline constexpr int MXINC = 200;   // increments per pile (the node tables hold 207 slots)

// A property column: (set, section, 1 top | 2 bottom).
using SectionColumn = FixedTable<double, MXPSET, MXSECT, 2>;
// A column of one value per section: (set, section).
template <class T>
using SectionValue = FixedTable<T, MXPSET, MXSECT>;

struct SECTAB_T {
  FixedTable<int32_t, MXPSET> NSECT;   // number of sections
  FixedTable<int32_t, MXPSET> INC;     // number of increments (INC + 1 nodes)
  FixedTable<double, MXPSET> LEN;      // length from head to tip along the axis
  FixedTable<int32_t, MXPSET> IPTYPE;  // 1 driven pile, 2 drilled shaft, 0 the cap element
  FixedTable<double, MXPSET> HINC;     // node spacing LEN / INC

  // XTOP(s, NSECT + 1) holds the sentinel 1.2 x LEN(s).
  FixedTable<double, MXPSET, MXSECT + 1> XTOP;
  SectionValue<double> XBOT;
  SectionValue<int32_t> IXSEC;  // cross section of the section (0 in the cap element's set)

  SectionColumn SDIAM;   // diameter
  SectionColumn SAREA;   // cross-section area
  SectionColumn SPERIM;  // perimeter
  SectionColumn SIZ;     // second moment of area, first bending axis
  SectionColumn SIY;     // second moment of area, second bending axis
  SectionColumn SGJ;     // torsional rigidity
  SectionColumn SEMOD;   // modulus of elasticity
  SectionColumn SEIZ;    // flexural rigidity, first axis
  SectionColumn SEIY;    // flexural rigidity, second axis
  SectionColumn SMN;     // nominal moment capacity (resultant of the two axes in 3D)
  SectionColumn SVN;     // nominal shear capacity
  SectionColumn SMNZ;    // moment capacity, first axis
  SectionColumn SVNZ;    // shear capacity, first axis
  SectionColumn SMNY;    // moment capacity, second axis
  SectionColumn SVNY;    // shear capacity, second axis
  SectionColumn SYCRZ;   // yield curvature, first axis
  SectionColumn SYCRY;   // yield curvature, second axis
  SectionValue<double> SWIDZ;     // section width, first axis
  SectionValue<double> SWIDY;     // section width, second axis
  SectionValue<int32_t> ISHAPE;   // taper indicator of the cross section
  SectionValue<int32_t> INOSTR;   // non-zero: nonlinear section (no bending stress)
  SectionValue<int32_t> IEPP;     // positive: elastic-perfectly-plastic section
  SectionValue<int32_t> MCSETZ;   // moment-curvature set, first axis (0 none)
  SectionValue<int32_t> MCSETY;   // moment-curvature set, second axis (0 none)
};
extern SECTAB_T SECTAB;

}  // namespace korva
