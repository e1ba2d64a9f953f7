#include "common/sectab.h"

namespace korva {

SECTAB_T SECTAB;

}  // namespace korva
