// The progress file, which a host may show while the run goes on, and the
// stop-request file, through which it asks the run to stop.
#include "common/progress.h"

#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/listdirected.h"
#include "common/unitnumbers.h"

namespace korva {

void write_progress_records(std::initializer_list<std::string_view> lines, int empty) {
  if (open_unit(unit::PROGRESS, FILNAM.FNPROG(), FileForm::formatted, FileAccess::follow) != 0) {
    return;
  }
  bool written = true;
  for (std::string_view line : lines) {
    written = write_record(unit::PROGRESS, line) == 0;
    if (!written) break;
  }
  for (int k = 0; written && k < empty; ++k) written = write_record(unit::PROGRESS) == 0;
  close_unit(unit::PROGRESS);
}

bool stop_requested() {
  int32_t stop = 0;
  if (open_unit(unit::STOPREQ, FILNAM.FNSTOP(), FileForm::formatted, FileAccess::poll) != 0) {
    return false;
  }
  ReadError error;
  int32_t value = 0;
  if (read_values(unit::STOPREQ, error, value) == 0) stop = value;
  close_unit(unit::STOPREQ);
  return stop == 1;
}

}  // namespace korva
