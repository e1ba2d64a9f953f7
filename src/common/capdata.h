// Data of the pile cap: its passive resistance, its passive-resistance
// element and the flexible-cap record.
#pragma once

#include <cstdint>

namespace korva {

// Passive resistance of the pile cap (pile-cap options 2 and above).
struct CAPPAS_T {
  int32_t IPASMD = 0;  // 0 equivalent lateral load, else equivalent lateral springs
  int32_t IPASSL = 0;  // soil model: 0 from the soil data, 1 FHD from the soil, else FHD with K50..
  int32_t NPASIN = 2;  // number of increments
  double PASK50 = 0.0, PASFUL = 0.0, PASYMX = 0.0;  // "K50", "F ULT", "Y MAX"
};
extern CAPPAS_T CAPPAS;

// Whether the passive resistance of the cap is the equivalent lateral load,
// built from the soil resistance that the piles' p-y curves give at cap
// level: pile-cap option 1, and options 2 and above with the
// passive-resistance model 0. The cap-level pass of the p-y curves keeps
// that resistance exactly then.
inline bool equivalent_lateral_load(int32_t icapop) { return icapop > 0 && CAPPAS.IPASMD == 0; }

// The pile-cap passive-resistance element (pile row NPILE+1), set with the
// pile table: the X coordinate of its head (the cap thickness above the
// highest pile head), its length (the cap thickness) and its width (the
// derived cap width).
struct CAPELM_T {
  double XHDEL = 0.0;
  double ELLEN = 0.0;
  double ELWID = 0.0;
};
extern CAPELM_T CAPELM;

// Elements of the flexible cap's plate, whether the run writes its mesh or
// reads a model file: the element matrices of all elements stay in memory
// (2500 elements of 9 nodes take 58 MB).
inline constexpr int32_t MXPLEL = 2500;

// The flexible-cap record: mesh origin, elements along the length and across
// the width, Young's modulus and Poisson's ratio of the plate.
struct CAPDAT_T {
  double CAPXO = 0.0, CAPYO = 0.0;
  int32_t NXCAP = 0, NYCAP = 0;
  double ECAP = 0.0, PRCAP = 0.0;
  double CAPWID = 0.0;  // the cap width as entered (internal units), set by the unit conversion
};
extern CAPDAT_T CAPDAT;

}  // namespace korva
