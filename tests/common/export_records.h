// The records of an unformatted curve export file, read back through the
// engine's own record reader, with their items decoded by position.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/fileunits.h"
#include "common/unitnumbers.h"

namespace korva::test {

struct ExportRecord {
  std::vector<char> bytes;
  // The integer or real that starts at byte `at` of the record.
  int32_t integer(std::size_t at) const {
    int32_t v = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
    return v;
  }
  double real(std::size_t at) const {
    double v = 0.0;
    if (at + 8 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 8);
    return v;
  }
  // A curve point: its number, abscissa and ordinate.
  int32_t k() const { return integer(0); }
  double a() const { return real(4); }
  double b() const { return real(12); }
};

// Every record of the file; false when a record cannot be read whole.
inline bool read_export(const std::string& path, std::vector<ExportRecord>& out,
                        int unit = unit::EXPORT) {
  out.clear();
  if (open_unit(unit, path, FileForm::unformatted) != 0) return false;
  int rc = 0;
  ExportRecord r;
  while ((rc = read_unformatted(unit, r.bytes)) == 0) out.push_back(r);
  close_unit(unit);
  return rc == IO_END;
}

// Writes one block of pile 1 with `routine` on the open export unit, closes
// the unit and reads the file at `path` back.
inline std::vector<ExportRecord> export_block(void (*routine)(int32_t, int32_t&), int32_t& status,
                                              const std::string& path) {
  routine(1, status);
  close_unit(unit::EXPORT);
  std::vector<ExportRecord> recs;
  EXPECT_TRUE(read_export(path, recs));
  return recs;
}

}  // namespace korva::test
