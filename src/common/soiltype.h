// Soil type codes of a layer, as the input gives them: the code selects the
// p-y criterion of the layer and the rules of its axial and torsional
// curves. A code outside 1..14 has no criterion of its own (the p-y curves
// take it as soft clay).
#pragma once

#include <cstdint>

namespace korva::soiltype {

enum Code : int32_t {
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

}  // namespace korva::soiltype
