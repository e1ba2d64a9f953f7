// The exported entry of the engine library.
#include <cstdint>

#include "engine/engine.h"

// One complete run per call, in the working directory that holds Names.dat.
// Returns the outcome of the analysis: 0 when it completed, 4 when the user
// stopped it, the error code otherwise, or the positive allocation status
// when the run-wide tables cannot be created. The runtime file's last lines
// say the same in words.
extern "C" __attribute__((visibility("default"))) int32_t IKORVA() {
  int32_t status = 0;
  korva::RUNDRV(status);
  return status;
}
