// The two small files through which the host follows and stops a run: the
// progress file and the stop-request file.
#pragma once

#include <initializer_list>
#include <string_view>

namespace korva {

// Writes the progress file, which holds only the latest lines: opens it,
// writes `lines` and then `empty` empty records, each only when the record
// before it was written, and closes it. Every error is passed over: the
// host only reads the file to follow the run.
void write_progress_records(std::initializer_list<std::string_view> lines, int empty);

// Reads the stop-request file: true when it holds the value 1. A missing
// file (created empty by the poll) or one that cannot be read is no stop.
bool stop_requested();

}  // namespace korva
