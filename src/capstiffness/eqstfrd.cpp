// The read-back of the equivalent stiffness file: per pile the axial force
// and the axial (and torsional) secant stiffness at the head, and one
// lateral spring per node, the stiffness per unit length times the node's
// tributary length.
#include <algorithm>
#include <string>

#include "capstiffness/capstiffness.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "report/report.h"

namespace korva {

namespace {

// Reads the next line as 80 characters (or, for a node row, as long as it
// is); false at the end of the file or on an error.
bool next_line(std::string& line, int width = 80) {
  return read_record(unit::EQSTIFF, line, width) == 0;
}

}  // namespace

void EQSTFRD(int32_t& status) {
  const bool two_d = RUNCTL.IANTYP == 2;
  const int32_t m = two_d ? 3 : 6;
  const int32_t npile = std::clamp(RUNCTL.NPILE, int32_t(0), int32_t(MXPILE));
  const std::string& name = FILNAM.NAME[namesdat::EQSTIFF];
  std::string line;
  FieldReader in;
  // The pile whose block ended early, 0 when the file is whole.
  int32_t short_at = 0;

  if (const int rc = open_unit(unit::EQSTIFF, name); rc != 0) {
    status = status::FILE_OPEN;
    add_open_failure(namesdat::EQSTIFF, rc);
    return;
  }
  {
    for (int32_t k = 1; k <= 2 + m && short_at == 0; ++k) {
      if (!next_line(line)) short_at = 1;
    }
    for (int32_t p = 1; p <= npile && short_at == 0; ++p) {
      const int32_t s = PILTAB.IPROP(p);
      const int32_t n = (s >= 1 && s <= MXPSET) ? std::min(SECTAB.INC(s), int32_t(MXNODE - 1)) : 0;
      if (!next_line(line) || !next_line(line) || !next_line(line)) {
        short_at = p;
        break;
      }
      EQSTIF.EQKHD(p) = in.real(line, 1, 17);
      EQSTIF.EQKAX(p) = in.real(line, 18, 17);
      if (!two_d) EQSTIF.EQKTOR(p) = in.real(line, 35, 17);
      if (!next_line(line) || !next_line(line)) {
        short_at = p;
        break;
      }
      const double spacing = in.real(line, 7, 16);
      for (int32_t k = 1; k <= n + 1; ++k) {
        if (!next_line(line, 57)) {
          short_at = p;
          break;
        }
        const double a = in.real(line, 24, 17);
        EQSTIF.EQKNOD(p, k) = two_d ? a : std::max(a, in.real(line, 41, 17));
      }
      if (short_at != 0) break;
      // The tributary length: half the spacing at the head and the tip.
      for (int32_t k = 1; k <= n + 1; ++k) {
        EQSTIF.EQKNOD(p, k) *= (k == 1 || k == n + 1) ? 0.5 * spacing : spacing;
      }
    }
  }
  close_unit(unit::EQSTIFF);
  if (short_at != 0) {
    status = status::EARLY_END;
    add_error_detail("EQUIVALENT STIFFNESS FILE " + name + ": THE BLOCK OF PILE " +
                     std::to_string(short_at) + " IS MISSING OR INCOMPLETE, EXPECTED " +
                     std::to_string(npile) + " PILE BLOCKS");
  }
}

}  // namespace korva
