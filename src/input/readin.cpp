#include "engine/engine.h"
#include "input/input.h"

namespace korva {

// Placeholder of the reader: writes the report header and reads no section
// yet.
void READIN(int32_t& status) {
  write_report_header();
  status = 0;
}

}  // namespace korva
