// Soil type codes of a layer, as the input gives them: the code selects the
// p-y criterion of the layer and the rules of its axial and torsional
// curves. A code outside 1..14 has no criterion of its own (the p-y curves
// take it as soft clay). And the quantities of a point of a soil layer in
// the input, the third index of LAYIN.LYVAL.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace korva::soiltype {

enum Code : int32_t {
  NONE = 0,  // no layer: above the ground line or outside the profile
  SOFT_CLAY = 1,
  STIFF_CLAY_FREE_WATER = 2,
  STIFF_CLAY_NO_FREE_WATER = 3,
  SAND = 4,
  USER_CURVES = 5,  // interpolated between the user's p-y curves
  VUGGY_LIMESTONE = 6,
  SILT = 7,
  API_SAND = 8,
  WEAK_ROCK = 9,
  STIFF_CLAY_INITIAL_K = 10,  // without free water, with the initial k
  LIQUEFIED_SAND = 11,
  ELASTIC_SUBGRADE = 12,
  SOFT_CLAY_J = 13,          // with the J factor of the profile
  SOFT_CLAY_INITIAL_K = 14,  // with that J and the initial k
};

inline constexpr int32_t FIRST = SOFT_CLAY;
inline constexpr int32_t LAST = SOFT_CLAY_INITIAL_K;

// True when `code` is one of `codes`.
inline bool one_of(int32_t code, std::initializer_list<int32_t> codes) {
  for (const int32_t c : codes) {
    if (c == code) return true;
  }
  return false;
}

}  // namespace korva::soiltype

// The quantities of a soil layer point, as the input gives them.
namespace korva::soilcol {
enum Column : int {
  X = 0,         // X coordinate of the point
  GAMMA = 1,     // effective unit weight
  COHESION = 2,  // cohesion; the compressive strength of rock; the stress transfer limit
  PHI = 3,       // friction angle, degrees
  K = 4,         // p-y subgrade modulus k
  ER = 5,        // Young's modulus of rock Er
  E50 = 6,       // strain at 50 % of the strength (krm of weak rock)
  J = 7,         // J factor (RQD of weak rock)
  SKIN = 8,      // maximum unit skin friction
  TIP = 9,       // maximum unit tip resistance
};
}  // namespace korva::soilcol
