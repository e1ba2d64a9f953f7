// The exported entry of the engine library.
#include <cstdint>
#include <string>

#include "common/fileunits.h"
#include "common/status.h"
#include "engine/engine.h"

// One complete run per call, in the working directory that holds Names.dat.
// Returns the outcome of the analysis: 0 when it completed, 4 when the user
// stopped it, the error code otherwise, or the positive allocation status
// when the run-wide tables cannot be created. The runtime file's last lines
// say the same in words.
extern "C" __attribute__((visibility("default"))) int32_t IKORVA() {
  int32_t status = 0;
  // No exception leaves the library: one that escaped the run driver's own
  // handling (while the tables are created or released, or in the
  // end-of-run report) closes every file
  // and becomes the status of an internal error.
  try {
    korva::RUNDRV(status);
  } catch (...) {
    korva::close_all_units();
    int32_t release = 0;
    try {
      korva::FREEALL(release);
    } catch (...) {
    }
    std::string text;
    for (const std::string& line : korva::status_message(korva::status::INTERNAL)) text += line + "\n";
    korva::write_standard_error(text);
    status = korva::status::INTERNAL;
  }
  return status;
}
