// The end of a run: the status message, the execution time and thread use,
// the stop message, the copy of the summary lines, and the closing of every
// file. Also the timing block written after each load case and combination.
#include <cmath>

#include "common/fieldwriters.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/listdirected.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/text.h"
#include "common/timing.h"
#include "common/unitnumbers.h"
#include "engine/engine.h"

namespace korva {

namespace {

const char* const ERROR_HEAD = "    * ERROR IN ANALYSIS *";
const char* const DEPTH_BEYOND = "    CURRENT DEPTH IS BEYOND THE EXTENT";

const Format FMT_SUMMARY_HEAD(
    "(/,/,/,/,17X,'*****',5X,'SUMMARY FOR LOAD CASES AND COMBINATIONS ',5X,'*****')");

// Copies the summary lines collected during the run into the output summary
// file, each line up to its 120th character and without trailing blanks.
void copy_summary_lines() {
  if (open_unit(unit::SUMLINES, FILNAM.NAME[namesdat::SUMLINES]) != 0) return;
  std::string line;
  while (read_record(unit::SUMLINES, line, 120) == 0) {
    // A blank line keeps its first character.
    std::string_view text = trim_right(line);
    write_open(unit::SUMMARY, text.empty() ? std::string_view(line).substr(0, 1) : text);
    OUTEOL(unit::SUMMARY);
  }
}

// The status line of a run that the engine refused, or that was stopped
// before it wrote a status line: four blanks, the code and the line of the
// code's message that says what failed.
const Format FMT_REFUSED_STATUS("('    ',I0,1X,A)");

}  // namespace

std::vector<std::string> status_message(int32_t code) {
  switch (code) {
    case status::OK: return {"    ANALYSIS COMPLETED"};
    case 1: return {ERROR_HEAD, "    1, UNKNOWN CODE"};
    case 2: return {ERROR_HEAD, "    2, UNKNOWN CODE"};
    case status::NODE_BELOW_PROFILE: return {ERROR_HEAD, "    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER, NODE"};
    case status::STOPPED: return {status::STOP_MESSAGE};
    case 12: return {ERROR_HEAD, "    12, UNKNOWN CODE"};
    case status::NODE_BELOW_PROFILE_2D: return {ERROR_HEAD, "    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER, NODE2D"};
    case status::ZERO_DETERMINANT: return {ERROR_HEAD, "    DETERMINANT OF STIFFNESS MATRIX IS ZERO"};
    case status::WEAK_ROCK_STRENGTH: return {ERROR_HEAD, "    WEAK ROCK, THE COHESIVE STRENGTH IS ZERO"};
    case status::BEYOND_UNIT_WEIGHT: return {ERROR_HEAD, DEPTH_BEYOND, "    OF INPUT CURVE FOR UNIT WEIGHT"};
    case status::BEYOND_COHESION: return {ERROR_HEAD, DEPTH_BEYOND, "    OF INPUT CURVE FOR COHESION"};
    case status::BEYOND_FRICTION: return {ERROR_HEAD, DEPTH_BEYOND, "    OF INPUT CURVE FOR FRICTION ANGLE"};
    case status::BEYOND_SKIN_FRICTION: return {ERROR_HEAD, DEPTH_BEYOND, "    OF INPUT CURVE FOR SIDE FRICTION"};
    case status::BEYOND_TIP_RESISTANCE: return {ERROR_HEAD, DEPTH_BEYOND, "    OF INPUT CURVE FOR TIP RESISTANCE"};
    case status::BEYOND_STRENGTH_PHI: return {ERROR_HEAD, DEPTH_BEYOND, "    OF INPUT CURVE FOR FRICTION ANGLE"};
    case status::SILT_ZERO_PHI: return {ERROR_HEAD, "    SILT, THE FRICTION ANGLE IS ZERO"};
    case status::SILT_SLOPE_ANGLE: return {ERROR_HEAD, "    SILT, SLOPE ANGLE GREATER THAN FRICTION ANGLE"};
    case status::SAND_ZERO_PHI: return {ERROR_HEAD, "    SAND, THE FRICTION ANGLE IS ZERO"};
    case status::SAND_SLOPE_ANGLE: return {ERROR_HEAD, "    SAND, SLOPE ANGLE GREATER THAN FRICTION ANGLE"};
    case status::TIP_E50: return {ERROR_HEAD, "     LS CURVE, E50 VALUE IS ZERO"};
    case status::TIP_COHESION: return {ERROR_HEAD, "      LS CURVE, COHESION VALUE IS ZERO"};
    case status::TORQUE_TIP_E50: return {ERROR_HEAD, "     TORQUE CURVE, E50 VALUE IS ZERO"};
    case status::TORQUE_TIP_COHESION: return {ERROR_HEAD, "     TORQUE CURVE, COHESION VALUE IS ZERO"};
    case status::AXIAL_CONVERGENCE: return {ERROR_HEAD, "     CONVERGENCE ERROR, ", "     WHILE COMPUTING AXIAL FORCES ALONG PILE"};
    // The engine's own codes: input and files that the run cannot use. The
    // routine that failed adds lines that name the file, record and value.
    case status::NAMES_FILE: return {ERROR_HEAD, "    THE RUN FILE LIST Names.dat CANNOT BE USED"};
    case status::FILE_OPEN: return {ERROR_HEAD, "    A FILE OF THE RUN CANNOT BE OPENED"};
    case status::BAD_VALUE:
      return {ERROR_HEAD, "    A VALUE OF THE INPUT DATA FILE, OR ONE FORMED FROM ITS VALUES, CANNOT BE READ OR USED"};
    case status::EARLY_END: return {ERROR_HEAD, "    THE INPUT DATA FILE ENDS BEFORE ITS LAST RECORD"};
    case status::TOO_MANY: return {ERROR_HEAD, "    A COUNT OF THE INPUT EXCEEDS THE LIMIT OF THE PROGRAM"};
    case status::MISSING_ITEM: return {ERROR_HEAD, "    THE INPUT REFERS TO AN ITEM THAT IS NOT DEFINED"};
    case status::BAD_CONTROL: return {ERROR_HEAD, "    A CONTROL VALUE OF THE INPUT HAS NO MEANING"};
    case status::TORSION_RIGIDITY: return {ERROR_HEAD, "    TORQUE CURVE, GJ(TORSIONAL RIGIDITY) IS ZERO"};
    case status::TORQUE_CURVE: return {ERROR_HEAD, "    TORQUE CURVE CANNOT BE GENERATED"};
    case status::PLATE_MODEL: return {ERROR_HEAD, "    THE PLATE MODEL OF THE FLEXIBLE CAP IS REFUSED"};
    case status::PLATE_PIVOT: return {ERROR_HEAD, "    ZERO PIVOT IN THE EQUATIONS OF THE FLEXIBLE CAP"};
    case status::PLATE_AREA: return {ERROR_HEAD, "    ZERO OR NEGATIVE AREA OF A FLEXIBLE-CAP ELEMENT"};
    case status::FILE_WRITE: return {ERROR_HEAD, "    A FILE OF THE RUN CANNOT BE WRITTEN COMPLETELY"};
    case status::INTERNAL: return {ERROR_HEAD, "    THE ANALYSIS ENDED ON AN INTERNAL ERROR"};
    case status::CONDENSATION: return {ERROR_HEAD, "    PILE-HEAD STIFFNESS CANNOT BE CONDENSED, ZERO PIVOT"};
    case status::NOT_WITH_OPTION: return {ERROR_HEAD, "    THE LOAD CASE ASKS FOR AN ANALYSIS THE MODEL CANNOT RUN"};
    case status::SECTION_VALUES:
      return {ERROR_HEAD, "    A NONLINEAR CROSS SECTION LACKS A DIMENSION OR MATERIAL VALUE"};
    case status::PLATE_MODEL_VALUE: return {ERROR_HEAD, "    A VALUE OF THE PLATE MODEL FILE CANNOT BE READ"};
    case status::PLATE_MODEL_END: return {ERROR_HEAD, "    THE PLATE MODEL FILE ENDS BEFORE ITS LAST RECORD"};
    default: {
      std::string line = "    ";
      put_int(line, code, 12);
      line += ", UNKNOWN CODE";
      return {ERROR_HEAD, line};
    }
  }
}

namespace {

// Names the files whose writes failed, from the `first`-th failure of the
// run on; a run that had completed or was stopped ends with the status of a
// write failure instead, an earlier error keeps its own status.
// A file that could not be opened is named here only when the run had not
// already ended on an error: the routine that met it named it then.
// Returns whether it named a file.
bool report_write_failures(std::size_t first, int32_t& status) {
  const std::vector<WriteFailure> failed = write_failures();
  const bool earlier_error = status != status::OK && status != status::STOPPED;
  bool any = false;
  for (std::size_t k = first; k < failed.size(); ++k) {
    if (failed[k].opening && earlier_error) continue;
    any = true;
    add_error_detail("FILE '" + failed[k].name + "' CANNOT BE " +
                     (failed[k].opening ? "OPENED FOR WRITING (" : "WRITTEN COMPLETELY (") +
                     unit_error_text(failed[k].error) + ")");
  }
  if (any && !earlier_error) status = status::FILE_WRITE;
  return any;
}

// Files whose fields too narrow lose no result of the analysis: the run's
// log (the runtime file with its reading, progress, iteration and trial
// lines, its warnings and its timing and thread lines), the status file (a
// coded line per case whose share of the load or error of a target the
// results file prints in full), the progress file, the debug trace, and the
// plate solution's log and trace of its steps and iterations.
bool loses_no_result(int u) {
  return u == unit::RUNTIME || u == unit::STATUS || u == unit::PROGRESS || u == unit::DEBUG ||
         u == unit::PLLOG || u == unit::PLTRACE;
}

// Names the files where a result did not fit the field it is printed in
// (printed as asterisks, so lost from the report): the file, the first such
// line and its text, and how many fields. Like a write failure, this ends a
// run that had completed with the status of a file not written completely;
// a stopped run stays stopped and an earlier error keeps its own status,
// each with the lost values named.
void report_field_overflows(int32_t& status) {
  bool lost = false;
  for (const FieldOverflow& f : field_overflows()) {
    if (f.input_value || loses_no_result(f.unit)) continue;
    lost = true;
    add_error_detail("FILE '" + f.name + "' CANNOT BE WRITTEN COMPLETELY: " + std::to_string(f.fields) +
                     (f.fields == 1 ? " VALUE DOES NOT FIT THE FIELD IT IS" : " VALUES DO NOT FIT THE FIELDS THEY ARE") +
                     " PRINTED IN, FIRST ON LINE " + std::to_string(f.line) + ":");
    add_error_detail("  " + std::string(trim(f.text)).substr(0, 120));
  }
  if (lost && status == status::OK) status = status::FILE_WRITE;
}

// Echoed input values that print as asterisks: the run accepted them and
// used them as they are, so each is a warning that names the value, its
// field, the file and the line with its text (the first MAX_INPUT_WARNINGS
// of them, then how many more).
constexpr std::size_t MAX_INPUT_WARNINGS = 20;

std::vector<std::string> input_echo_warnings() {
  std::vector<std::string> lines;
  std::size_t n = 0;
  for (const FieldOverflow& f : field_overflows()) {
    if (!f.input_value) continue;
    if (++n > MAX_INPUT_WARNINGS) continue;
    lines.push_back("**** WARNING ****");
    std::string what = "THE INPUT VALUE " + f.value + " DOES NOT FIT ITS FIELD (" + f.field + ")";
    if (f.fields > 1) what += ", NOR " + std::to_string(f.fields - 1) + " MORE OF THE LINE,";
    lines.push_back(what + " ON LINE " + std::to_string(f.line) + " OF FILE '" + f.name +
                    "': PRINTED AS ASTERISKS");
    lines.push_back("  " + std::string(trim(f.text)).substr(0, 120));
  }
  if (n > MAX_INPUT_WARNINGS) {
    lines.push_back("**** WARNING ****");
    lines.push_back(std::to_string(n - MAX_INPUT_WARNINGS) +
                    " MORE LINES OF THE ECHO PRINT INPUT VALUES AS ASTERISKS");
  }
  return lines;
}

// A run refused by the engine's own checks (a status of 40 and above: the
// input, the run files, a report that could not be written) ends its status
// file with the code and what failed, so that the file never reads as a
// completed analysis. The file is opened again after its closing, read to
// its end and the line added, so that a write failure found only when the
// files were closed is said as well.
// A status file that could not be written is left alone: the end of the
// run names it already.
void write_refused_status(int32_t status) {
  if (status < status::NAMES_FILE) return;
  for (const WriteFailure& f : write_failures()) {
    if (f.unit == unit::STATUS) return;
  }
  const std::string& name = FILNAM.NAME[namesdat::STATUS];
  if (open_unit(unit::STATUS, name) != 0) return;
  std::string line;
  while (read_record(unit::STATUS, line) == 0) {
  }
  const std::vector<std::string> message = status_message(status);
  const std::string what(trim(message.size() > 1 ? message[1] : message[0]));
  write_formatted(unit::STATUS, FMT_REFUSED_STATUS, status, what);
  close_unit(unit::STATUS);
}

// The message lines of the status and then the lines of what failed.
std::vector<std::string> end_message(int32_t status) {
  std::vector<std::string> lines = status_message(status);
  if (!RUNCTL.ERRHED.empty() && lines.size() > 1) {
    lines.resize(1);
    lines.push_back(RUNCTL.ERRHED);
  }
  std::size_t at = 0;
  const std::string& detail = RUNCTL.ERRDET;
  while (at < detail.size()) {
    std::size_t nl = detail.find('\n', at);
    if (nl == std::string::npos) nl = detail.size();
    lines.push_back("    " + detail.substr(at, nl - at));
    at = nl + 1;
  }
  return lines;
}

}  // namespace

void ENDRUN(int32_t& status) {
  const bool runtime_open = unit_is_open(unit::RUNTIME);
  // A runtime file that is a device (/dev/null, a terminal) is no file the
  // host can read the message back from.
  const bool runtime_readable = unit_is_regular(unit::RUNTIME);
  const bool status_open = unit_is_open(unit::STATUS);

  // The report files are finished and closed before the runtime file
  // receives the status message, so that the message can say whether every
  // file was written completely.
  if (status == status::STOPPED) {
    for (int u : {unit::RESULTS, unit::SUMMARY}) {
      write_list(u, ListRecord() << "     ");
      write_list(u, ListRecord() << status::STOP_MESSAGE);
    }
  }

  // A run stopped before it wrote a status line (a stop at the start) says
  // so on the status file, which then holds only that line: nothing left
  // there reads as the completion of this run.
  if (status == status::STOPPED && !unit_written(unit::STATUS))
    write_formatted(unit::STATUS, FMT_REFUSED_STATUS, status, std::string(trim(status::STOP_MESSAGE)));

  // Only lines that this run wrote are copied: a run that ended before its
  // first summary line leaves an earlier run's lines in the file.
  const bool summary_lines = unit_written(unit::SUMLINES);
  close_unit(unit::SUMLINES);
  write_formatted(unit::SUMMARY, FMT_SUMMARY_HEAD);
  if (summary_lines) copy_summary_lines();

  for (int u : {unit::INPUT, unit::RESULTS, unit::ECHO, unit::SUMMARY, unit::PLOT, unit::STATUS,
                unit::REPORT2, unit::FLEXSCR, unit::CRVLST, unit::DEBUG, unit::AXDIST, unit::EXPORT,
                unit::POINTS, unit::SUMLINES, unit::MPHITXT})
    close_unit(u);
  // A work file that a failing routine left open is closed too: after the
  // end of the run no file of the run stays open.
  for (int u = 1; u <= MAX_UNIT; ++u) {
    if (u != unit::RUNTIME) close_unit(u);
  }
  bool failures_named = report_write_failures(0, status);
  report_field_overflows(status);
  if (status_open) {
    const std::size_t before_status = write_failures().size();
    write_refused_status(status);
    failures_named = report_write_failures(before_status, status) || failures_named;
  }
  const std::size_t before_message = write_failures().size();

  // The warnings of the input data file, written on the runtime file as the
  // reader met them, are repeated on standard error; the warnings of echoed
  // input values follow, on both, before the status message.
  std::string warning_text;
  for (const std::string& w : RUNCTL.INWARN) warning_text += w + "\n";
  if (RUNCTL.NINWRN > RUNCTL_T::MXINWR) {
    warning_text += "** WARNING **  " + std::to_string(RUNCTL.NINWRN - RUNCTL_T::MXINWR) +
                    " MORE WARNINGS OF THE INPUT DATA FILE STAND IN THE RUNTIME FILE\n";
  }
  const std::vector<std::string> warnings = input_echo_warnings();
  for (const std::string& line : warnings) {
    write_list(unit::RUNTIME, ListRecord() << line);
    warning_text += line + "\n";
  }
  write_standard_error(warning_text);

  write_list(unit::RUNTIME, ListRecord() << "    ");
  for (const std::string& line : end_message(status)) {
    write_list(unit::RUNTIME, ListRecord() << line);
  }
  flush_unit(unit::RUNTIME);
  EXTIME();
  close_unit(unit::RUNTIME);
  // The runtime file itself may fail on its last lines.
  failures_named = report_write_failures(before_message, status) || failures_named;

  // A message that the runtime file cannot carry, or that the host cannot
  // read back from it, and any file named as not written completely, goes
  // to the standard error of the host as well. A file that a routine named
  // when it ended the run on it is said once, on the runtime file.
  if (!runtime_open || !runtime_readable || failures_named) {
    std::string text;
    for (const std::string& line : end_message(status)) text += line + "\n";
    write_standard_error(text);
  }
  close_all_units();
}

}  // namespace korva
