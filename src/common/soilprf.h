// The soil profile: the one layered soil of the run, which every pile uses.
//
// Up to 20 layers from the soil layer input, each with a soil type code and,
// for every property, a value at the layer's top and one at its bottom with a
// straight-line variation between them. Each layer gives two points to every
// property curve: point 2i-1 at the top of layer i, point 2i at its bottom, so
// where two layers touch two consecutive points share one depth. Depths are
// the vertical coordinate X of the pile heads, growing downward; values are
// in internal units, the friction angle in radians.
//
// A property that the layer's soil type does not use is 0 in that layer
// (the unit weight, side friction and tip resistance are always kept): a 0
// asks for the estimated default wherever the curve rules form one.
//
// The input echo builds the profile once per run (build_soil_profile, which
// also fixes the values that depend only on the profile); afterwards it is
// only read, also from the parallel loops over the piles. The echo's report
// names the same cells LAYTYP (for LAYCOD), XROW and XGROW (for PRFDEP and
// GAMDEP), SPGAM, SPCOH, SPPHI, SPK, SPER, SPE50, SPJ, SPSKIN, SPTIP and
// NSPROW, NGMROW.
#pragma once

#include <cstdint>

#include "common/table.h"

namespace korva {

inline constexpr int MXSLAY = 40;  // layer entries (the input holds at most 20 layers)
inline constexpr int MXSPNT = 40;  // points of each property curve: two per layer

struct SOILPRF_T {
  int32_t NLAYER = 0;                      // number of layers
  FixedTable<double, MXSLAY> LAYTOP;       // depth of the top of layer i
  FixedTable<double, MXSLAY> LAYBOT;       // depth of the bottom of layer i
  FixedTable<int32_t, MXSLAY> LAYCOD;      // soil type code of layer i (the p-y criterion)

  int32_t NPTPRF = 0;                      // points of the property curves (2 NLAYER)
  int32_t NPTGAM = 0;                      // points of the unit-weight curve (2 NLAYER)
  FixedTable<double, MXSPNT> PRFDEP;       // depth of each point of the property curves
  FixedTable<double, MXSPNT> GAMDEP;       // depth of each point of the unit-weight curve
  FixedTable<double, MXSPNT> PRFGAM;       // effective unit weight (on GAMDEP)
  // Cohesion; the uniaxial compressive strength of rock (codes 6, 9); the
  // maximum stress transfer of the elastic subgrade (code 12).
  FixedTable<double, MXSPNT> PRFCOH;
  FixedTable<double, MXSPNT> PRFPHI;       // friction angle, radians
  FixedTable<double, MXSPNT> PRFK;         // p-y subgrade modulus k (code 12: elastic subgrade)
  FixedTable<double, MXSPNT> PRFER;        // Young's modulus of rock Er
  FixedTable<double, MXSPNT> PRFE50;       // strain at 50 % of the strength (krm of weak rock)
  FixedTable<double, MXSPNT> PRFJ;         // J factor (RQD of weak rock)
  FixedTable<double, MXSPNT> PRFSKN;       // maximum unit skin friction
  FixedTable<double, MXSPNT> PRFTIP;       // maximum unit tip resistance

  // Fixed with the profile: the depth of the last point of the property
  // curves and of the unit-weight curve (0 without layers).
  double PRFBOT = 0.0;
  double GAMBOT = 0.0;

  // Scale factor of the TABLE J2 soil movements at the nodes: 1.0 when the
  // profile is built; the group solution sets it at the start of its
  // iterations, outside the loops over the piles.
  double FACJ2 = 1.0;
};
extern SOILPRF_T SOILPRF;

// Where a place along a pile, a node or a curve station, lies on a boundary
// (of a soil layer or of a pile section) it is compared with: within this
// share of the spacing of the places, the place is the boundary. So what
// lies on a boundary does not depend on how the spacings add up, nor on the
// units the boundary was given in.
inline constexpr double ON_BOUNDARY_SHARE = 1.0e-6;

// Depth x, or the top or bottom of a layer of the profile that lies within
// `within` of it (the nearest, where two do).
double at_layer_boundary(double x, double within);

}  // namespace korva
