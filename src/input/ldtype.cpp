// Names of the load type codes of the load cases.
#include <string>
#include <string_view>

#include "common/text.h"
#include "input/input.h"

namespace korva {

namespace {

// Name of load type code k at position k.
constexpr std::string_view LOAD_TYPE_NAMES[] = {
    "Dead, DL", "Live, LL",   "Seismic, EQ",   "Impact, IM", "Wind, WN", "Water, WT",
    "Ice, IC",  "Soils, Hsl", "Roof Live, Lr", "Rain, Rn",   "Snow, Sn", "Temperature, Tm"};
constexpr int32_t LOAD_TYPE_COUNT = int32_t(sizeof LOAD_TYPE_NAMES / sizeof LOAD_TYPE_NAMES[0]);

}  // namespace

std::string LDTYPE(int32_t code) {
  const std::string_view name =
      (code >= 0 && code < LOAD_TYPE_COUNT) ? LOAD_TYPE_NAMES[code] : "Special, Sp";
  return fixed_length(name, 32);
}

}  // namespace korva
