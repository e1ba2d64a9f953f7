// The end-of-run detail of a failed read: every reader of a user file (the
// input data file, the plate model file) names the file, the section, the
// line and the value expected in the same words.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/listdirected.h"
#include "common/status.h"

namespace korva {

// Names the place of a line of the file being read ("INPUT DATA FILE x,
// SECTION 3 (PILE DATA), LINE 12"); line 0 leaves the line out.
using ReadPlace = std::function<std::string(long line)>;

// The run statuses of a file whose read failed: at its end, and on a value
// that cannot be read; the end-of-run heading of each names the file.
struct ReadCodes {
  int32_t end;
  int32_t bad;
};
inline constexpr ReadCodes INPUT_FILE_CODES{status::EARLY_END, status::BAD_VALUE};
inline constexpr ReadCodes PLATE_MODEL_CODES{status::PLATE_MODEL_END, status::PLATE_MODEL_VALUE};

// A free-form read of `what` failed with rc (IO_END or an error): sets the
// status (codes.end at the end of the file, codes.bad otherwise) and adds the
// detail lines. `several` names the value's position within the read, and,
// when the record ran over several lines, the line where it began.
void refuse_read(int32_t& status, int rc, const ReadError& error, std::string_view what,
                 bool several, const ReadPlace& place, const ReadCodes& codes = INPUT_FILE_CODES);

// A value for a message, without leading or trailing blanks.
std::string value_text(double v);
// A value for a message with every digit it holds (1PE25.16E3, no blanks),
// where the value itself is what is wrong ("1.0000000000000000E+308").
std::string exact_value_text(double v);

// A fixed-format read of `what` at `line` failed with rc.
void refuse_line(int32_t& status, int rc, long line, std::string_view what, const ReadPlace& place,
                 const ReadCodes& codes = INPUT_FILE_CODES);

}  // namespace korva
