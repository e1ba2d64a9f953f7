// The run's files: Names.dat, the report files that stay open for the whole
// run, and the two small protocols through which the host follows and stops
// a run (the progress file and the stop-request file).
#include <unistd.h>

#include <cstring>

#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/listdirected.h"
#include "common/progress.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/text.h"
#include "common/unitnumbers.h"
#include "engine/engine.h"

namespace korva {

namespace {

constexpr const char* NAMES_DAT = "Names.dat";

// Reads the 28 records of Names.dat. A missing file is not created; a missing
// record is an error of the run (status 40) that names the record.
void read_names(int32_t& status) {
  if (access(NAMES_DAT, F_OK) != 0) {
    status = status::NAMES_FILE;
    add_error_detail("Names.dat IS MISSING FROM THE WORKING DIRECTORY");
    return;
  }
  int rc = open_unit(unit::NAMES, NAMES_DAT);
  if (rc != 0) {
    status = status::NAMES_FILE;
    add_error_detail("Names.dat CANNOT BE OPENED: " + std::string(std::strerror(rc)));
    return;
  }
  // Record widths: the version text, two records of 256 characters and one of
  // 12 read past, then the 24 file names.
  std::string text;
  for (int rec = 1; rec <= FILNAM_T::LAST; ++rec) {
    const int width = rec == 1 || rec == 4 ? 12 : 256;
    rc = read_record(unit::NAMES, text, width);
    if (rc != 0) {
      status = status::NAMES_FILE;
      add_error_detail("Names.dat HAS " + std::to_string(rec - 1) +
                       " RECORDS; 28 ARE EXPECTED (RECORD " + std::to_string(rec) + " IS MISSING)");
      break;
    }
    if (rec == 1) {
      FILNAM.VERSION = text;
    } else if (rec >= FILNAM_T::FIRST) {
      FILNAM.NAME[rec] = std::string(trim_right(text));
    }
  }
  close_unit(unit::NAMES);
}

// Opens one file of the run by the name of its Names.dat record; the first
// failure of the run is kept as status 41 with the name of the file.
void open_run_file(int unit_no, int record, int32_t& failure) {
  const std::string& name = FILNAM.NAME[record];
  int rc = name.empty() ? ENOENT : open_unit(unit_no, name);
  if (rc != 0 && failure == 0) {
    failure = status::FILE_OPEN;
    add_error_detail("FILE OF Names.dat RECORD " + std::to_string(record) + " CANNOT BE OPENED: '" +
                     name + "' (" + std::strerror(rc) + ")");
  }
}

}  // namespace

void OPENFILES(int32_t& status) {
  RUNCTL.METHOD = 2;
  RUNCTL.ITRMOD = 1;

  read_names(status);
  if (status != 0) return;

  // The report files that stay open for the whole run. Every file is tried,
  // so that the runtime file can carry the message when another one fails.
  int32_t failure = 0;
  open_run_file(unit::INPUT, namesdat::INPUT, failure);
  open_run_file(unit::ECHO, namesdat::ECHO, failure);
  open_run_file(unit::RESULTS, namesdat::RESULTS, failure);
  open_run_file(unit::SUMMARY, namesdat::SUMMARY, failure);
  open_run_file(unit::PLOT, namesdat::PLOT, failure);
  open_run_file(unit::RUNTIME, namesdat::RUNTIME, failure);
  open_run_file(unit::STATUS, namesdat::STATUS, failure);
  open_run_file(unit::REPORT2, namesdat::REPORT2, failure);
  open_run_file(unit::CRVLST, namesdat::CRVLST, failure);
  open_run_file(unit::MPHITXT, namesdat::MPHITXT, failure);

  // The start line as a free-form record writes it: one blank before the text.
  write_progress_records({" - ANALYSIS STARTED"}, 1);

  open_run_file(unit::DEBUG, namesdat::DEBUG, failure);
  open_run_file(unit::AXDIST, namesdat::AXDIST, failure);
  open_run_file(unit::POINTS, namesdat::POINTS, failure);
  open_run_file(unit::SUMLINES, namesdat::SUMLINES, failure);
  if (failure != 0) {
    status = failure;
    return;
  }

  if (stop_requested()) status = status::STOPPED;
}

}  // namespace korva
