/*
 * Writes each record of the curve export file as text or unformatted, testing IUNF28 at every
 * call. Both forms hand their return code to note, so callers get no error back.
 */
#include "common/exportfile.h"

#include "common/fileunits.h"
#include "common/format.h"
#include "common/runctl.h"
#include "common/unitnumbers.h"

namespace korva {

namespace {

const Format FMT_INTEGERS("(3I10)");
const Format FMT_STATION("(I10,F10.4)");
const Format FMT_VALUES("(1P,10X,6(1X,E15.8))");
const Format FMT_POINT("(1P,I10,2(1X,E15.8))");

bool unformatted() { return RUNCTL.IUNF28 != 0; }

// Later failures leave the first code in place; nothing here resets it to 0.
void note(int rc) {
  if (rc != 0 && EXPFIL.IOERR == 0) EXPFIL.IOERR = rc;
}

void put(const RecordBuilder& r) { note(write_unformatted(unit::EXPORT, r)); }

template <class... A>
void put(const Format& fmt, const A&... items) {
  note(write_formatted(unit::EXPORT, fmt, items...));
}

}  // namespace

void export_integers(int32_t a, int32_t b, int32_t c) {
  if (unformatted()) return put(RecordBuilder().add(a).add(b).add(c));
  put(FMT_INTEGERS, a, b, c);
}

void export_integers(int32_t a, int32_t b) {
  if (unformatted()) return put(RecordBuilder().add(a).add(b));
  // Two items fill two of the three I10 fields, giving 20 columns.
  put(FMT_INTEGERS, a, b);
}

void export_station(int32_t j, double x) {
  if (unformatted()) return put(RecordBuilder().add(j).add(x));
  put(FMT_STATION, j, x);
}

void export_values(std::span<const double> v) {
  if (unformatted()) {
    // All values go into one record, 8 bytes each: six make 48 bytes between the length marks.
    RecordBuilder r;
    for (double x : v) r.add(x);
    return put(r);
  }
  put(FMT_VALUES, v);
}

void export_point(int32_t k, double a, double b) {
  if (unformatted()) return put(RecordBuilder().add(k).add(a).add(b));
  put(FMT_POINT, k, a, b);
}

}  // namespace korva
