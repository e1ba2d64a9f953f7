#include "common/soilprf.h"

namespace korva {

SOILPRF_T SOILPRF;

}  // namespace korva
