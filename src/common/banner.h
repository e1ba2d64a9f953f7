// The header of the report files.
#pragma once

namespace korva {

// Writes the banner, the file-name block and the date block at the head of
// the report files and the version line of the runtime file.
void write_report_header();
// The "Time and Date of Analysis" block on the runtime, second report,
// results, summary and echo files.
void DATETM();

}  // namespace korva
