// The run's files: Names.dat, the report files that stay open for the whole
// run, and the two small protocols through which the host follows and stops
// a run (the progress file and the stop-request file).
#include <cerrno>
#include <string>
#include <vector>

#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/listdirected.h"
#include "common/progress.h"
#include "common/runctl.h"
#include "common/runnames.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "engine/engine.h"

namespace korva {

namespace {

constexpr const char* NAMES_DAT = "Names.dat";

// Reads the 28 records of Names.dat. A missing file is not created; a missing
// record is an error of the run (status 40) that names the record.
void read_names(int32_t& status) {
  const std::string error = read_run_names(NAMES_DAT, FILNAM);
  if (error.empty()) return;
  status = status::NAMES_FILE;
  add_error_detail(error);
}

// Refuses (status 40) a Names.dat whose names clash: one file of the run
// would overwrite another, the input, Names.dat or a file of the plate
// solution, or the host's stop request would land in a file of the run.
void check_names(int32_t& status) {
  const std::vector<std::string> problems = run_name_problems(FILNAM.NAME);
  if (problems.empty()) return;
  status = status::NAMES_FILE;
  for (const std::string& line : problems) add_error_detail(line);
}

// Opens one file of the run by the name of its Names.dat record; the first
// failure of the run is kept as status 41 with the name of the file.
void open_run_file(int unit_no, int record, int32_t& failure,
                   FileAccess access = FileAccess::write) {
  const std::string& name = FILNAM.NAME[record];
  int rc = name.empty() ? ENOENT : open_unit(unit_no, name, FileForm::formatted, access);
  if (rc == 0 || failure != 0) return;
  failure = status::FILE_OPEN;
  if (record == namesdat::INPUT && rc == ENOENT) {
    add_error_detail("THE INPUT DATA FILE OF Names.dat RECORD " + std::to_string(record) +
                     " IS MISSING: '" + name + "'");
  } else {
    add_open_failure(record, rc);
  }
}

// Tries the stop-request file as the polls open it: a name through which no
// stop request can be made (a link loop, a missing folder, a device or a
// directory, a file the run may not open) is refused here, so that the host
// can always stop the run.
void check_stop_file(int32_t& failure) {
  const std::string& name = FILNAM.FNSTOP();
  if (name.empty()) return;
  const int rc = check_stop_request_file(name);
  if (rc != 0 && failure == 0) {
    failure = status::FILE_OPEN;
    add_open_failure(namesdat::STOPREQ, rc);
  }
}

// The work files that routines open around their use: one that cannot be
// opened for writing when its turn comes (a directory or a read-only file in
// its place) is refused at the start, so that no result is computed
// without it.
void check_work_files(int32_t& failure) {
  for (int record : {namesdat::FLEXSCR, namesdat::ESTSCR, namesdat::TMPTAB, namesdat::EQSTIFF,
                     namesdat::KMATRIX, namesdat::PWARN, namesdat::EXPORT, namesdat::TZGEN}) {
    const std::string& name = FILNAM.NAME[record];
    if (name.empty()) continue;
    const int rc = check_writable(name);
    if (rc != 0 && failure == 0) {
      failure = status::FILE_OPEN;
      add_open_failure(record, rc);
    }
  }
}

// The unit of the run file of Names.dat record `record`.
int unit_of_record(int record) {
  switch (record) {
#define KORVA_UNIT_CASE(name, rec, unit_number, ext, what) \
  case rec: return unit_number;
    KORVA_RUN_FILES(KORVA_UNIT_CASE)
#undef KORVA_UNIT_CASE
    default: return 0;
  }
}

// Whether the run writes the file of Names.dat record `record`: not the
// input data file, the stop-request file (the host writes it) or the
// moment-curvature text file, which it only reads.
bool run_writes(int record) {
  return record != namesdat::INPUT && record != namesdat::STOPREQ && record != namesdat::MPHITXT;
}

// A run's files are its own: every file the run writes is emptied before
// the run opens any, so that a run that ends early (refused at its input, a
// file that cannot be opened) leaves none of an earlier run's content
// beside its own reports. The files it only reads (the input data file, the
// stop-request file and the moment-curvature text file) are not touched; the
// names were checked first, so no written name is one of them, and a name
// that is a symbolic link is left as it is. A file that cannot be emptied is
// one the run could not write either (status 41), save the progress file,
// whose faults never stop a run.
// A name that may be a plate file of a case (flexcap-case1.dat, say) may be
// the user's edit of a plate model: the start (`plate_names` false) leaves
// it as it is (the names checks refused such a name for every file written
// from the start), and once the input says that the run solves no such
// file, a second pass (`plate_names` true) empties it, unless the run has
// written its own lines into it already.
void empty_written_files(bool plate_names, int32_t& failure) {
  for (int record = FILNAM_T::FIRST; record <= FILNAM_T::LAST; ++record) {
    if (!run_writes(record)) continue;
    const std::string& name = FILNAM.NAME[record];
    if (possible_plate_case_file(name).empty() == plate_names) continue;
    // A file open since the start is cut through its unit: the file the
    // run opened there, never one that took its name since.
    const int u = unit_of_record(record);
    if (plate_names && unit_written(u)) continue;
    const int rc = plate_names && unit_is_open(u) ? empty_earlier_unit_file(u) : empty_earlier_file(name);
    if (rc == 0 || record == namesdat::PROGRESS || failure != 0) continue;
    failure = status::FILE_OPEN;
    add_open_failure(record, rc);
  }
}

}  // namespace

void discard_unwritten_plate_names() {
  for (int record = FILNAM_T::FIRST; record <= FILNAM_T::LAST; ++record) {
    if (!run_writes(record)) continue;
    const int u = unit_of_record(record);
    if (u == 0 || !unit_is_open(u) || possible_plate_case_file(FILNAM.NAME[record]).empty()) continue;
    discard_unit(u);
  }
}

void CHECKPLATENAMES(const std::vector<std::string>& plate_files, int32_t& status) {
  const std::vector<std::string> problems = plate_file_problems(FILNAM.NAME, plate_files);
  if (!problems.empty()) {
    status = status::NAMES_FILE;
    for (const std::string& line : problems) add_error_detail(line);
    return;
  }
  empty_written_files(true, status);
}

void OPENFILES(int32_t& status) {
  RUNCTL.METHOD = 2;
  RUNCTL.ITRMOD = 1;

  read_names(status);
  if (status == 0) check_names(status);
  if (status != 0) return;

  // A stop requested before the run starts leaves every file that the run
  // does not write as an earlier run left it: only the files that receive
  // the stop message (runtime, results, summary, status) and the progress
  // line are written anew. The stop-request file is tried first, so that
  // the poll reads a file through which a stop can be made at all.
  int32_t failure = 0;
  check_stop_file(failure);
  const bool stop_at_start = failure == 0 && stop_requested();
  if (!stop_at_start) empty_written_files(false, failure);

  // The report files that stay open for the whole run. Every file is tried,
  // so that the runtime file can carry the message when another one fails.
  open_run_file(unit::INPUT, namesdat::INPUT, failure, FileAccess::read);
  open_run_file(unit::ECHO, namesdat::ECHO, failure);
  open_run_file(unit::RESULTS, namesdat::RESULTS, failure);
  open_run_file(unit::SUMMARY, namesdat::SUMMARY, failure);
  open_run_file(unit::PLOT, namesdat::PLOT, failure);
  open_run_file(unit::RUNTIME, namesdat::RUNTIME, failure);
  open_run_file(unit::STATUS, namesdat::STATUS, failure);
  open_run_file(unit::REPORT2, namesdat::REPORT2, failure);
  open_run_file(unit::CRVLST, namesdat::CRVLST, failure);
  open_run_file(unit::MPHITXT, namesdat::MPHITXT, failure, FileAccess::poll);

  // The start line as a free-form record writes it: one blank before the text.
  write_progress_records({" - ANALYSIS STARTED"}, 1);

  open_run_file(unit::DEBUG, namesdat::DEBUG, failure);
  open_run_file(unit::AXDIST, namesdat::AXDIST, failure);
  open_run_file(unit::POINTS, namesdat::POINTS, failure);
  open_run_file(unit::SUMLINES, namesdat::SUMLINES, failure);
  check_work_files(failure);
  if (failure != 0) {
    // A refused run leaves none of an earlier run's content, stop or not.
    int32_t ignored = 0;
    if (stop_at_start) empty_written_files(false, ignored);
    status = failure;
    return;
  }

  if (stop_at_start) status = status::STOPPED;
}

}  // namespace korva
