#include "echo/echo.h"

namespace korva {

// Placeholder of the echo: prints nothing and leaves the status as it is.
void ECHOIN(int32_t& /*status*/) {}

}  // namespace korva
