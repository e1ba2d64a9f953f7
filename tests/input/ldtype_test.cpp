/*
 * Checks the text LDTYPE returns for load type codes, by looping over a table of codes and
 * unpadded names that includes both ends of the int32_t range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "input/input.h"

namespace korva {
namespace {

struct LoadTypeCase {
  int32_t code;
  const char* name;
};

TEST(LoadTypeNames, EveryCodeHasAThirtyTwoCharacterName) {
  const LoadTypeCase cases[] = {
      {0, "Dead, DL"},
      {1, "Live, LL"},
      {2, "Seismic, EQ"},
      {3, "Impact, IM"},
      {4, "Wind, WN"},
      {5, "Water, WT"},
      {6, "Ice, IC"},
      {7, "Soils, Hsl"},
      {8, "Roof Live, Lr"},
      {9, "Rain, Rn"},
      {10, "Snow, Sn"},
      {11, "Temperature, Tm"},
      // Any other code, negative ones included, is a special load.
      {12, "Special, Sp"},
      {-1, "Special, Sp"},
      {INT32_MAX, "Special, Sp"},
      {INT32_MIN, "Special, Sp"},
  };
  for (const LoadTypeCase& c : cases) {
    std::string expected = c.name;
    // The comparison covers the trailing blanks too: "Dead, DL" has 8 characters and gains 24.
    expected.resize(32, ' ');
    // A mismatch prints its code and the loop goes on.
    EXPECT_EQ(LDTYPE(c.code), expected) << c.code;
  }
}

}  // namespace
}  // namespace korva
