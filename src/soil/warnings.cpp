// The warnings of the soil lookups and of the tip curves, written when the
// caller hands over the warnings collected for a pile.
#include <string_view>

#include "common/fileunits.h"
#include "common/format.h"
#include "common/listdirected.h"
#include "common/runctl.h"
#include "soil/soil.h"

namespace korva {

namespace {

// A depth beyond the extent of an input curve: the depth, the phrase after
// it and the line that names the curve.
const Format FMT_BEYOND("(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E10.3,A,/,5X,A)");
// A tip curve that cannot be built.
const Format FMT_TIP("(/,29X,'**** WARNING ****',/,5X,A)");

struct Beyond {
  std::string_view phrase;
  std::string_view curve;
  bool runtime;  // also on the runtime file
};

Beyond beyond_text(SoilWarningKind kind) {
  switch (kind) {
    case SoilWarningKind::UNIT_WEIGHT:
      return {"IS BEYOND THE EXTENT OF", "THE INPUT CURVE FOR UNIT WEIGHT", true};
    case SoilWarningKind::COHESION:
      return {" IS BEYOND THE EXTENT OF", "THE INPUT FOR COHESION", true};
    case SoilWarningKind::AVERAGE_COHESION:
      return {"IS BEYOND THE EXTENT OF THE", "INPUT FOR AVERAGE COHESION", false};
    case SoilWarningKind::PHI:
      return {" IS BEYOND THE EXTENT OF", "THE INPUT PHI CURVE", true};
    case SoilWarningKind::SKIN_FRICTION:
      return {" IS BEYOND THE EXTENT OF", "THE INPUT MAXIMUM SKIN FRICTION", true};
    case SoilWarningKind::TIP_RESISTANCE:
      return {"IS BEYOND THE EXTENT OF", "THE INPUT MAXIMUM TIP RESISTANCE", true};
    case SoilWarningKind::STRENGTH_PHI:
      return {"IS BEYOND THE EXTENT OF", "THE INPUT STRENGTH CURVE, BPHI", true};
    case SoilWarningKind::TIP_E50:
    case SoilWarningKind::TIP_COHESION:
      break;
  }
  return {};
}

void write_warning(const SoilWarning& w) {
  if (w.kind == SoilWarningKind::TIP_E50 || w.kind == SoilWarningKind::TIP_COHESION) {
    const std::string_view text =
        w.kind == SoilWarningKind::TIP_E50
            ? "THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"
            : "THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE";
    write_formatted(unit::RESULTS, FMT_TIP, text);
    write_formatted(unit::RUNTIME, FMT_TIP, text);
    return;
  }
  const Beyond b = beyond_text(w.kind);
  const bool cohesion = w.kind == SoilWarningKind::COHESION;
  // The cohesion warning is framed on the runtime file by the depth with the
  // limit of the search before it, and the point count with the depth of the
  // last point after it.
  if (cohesion) write_list(unit::RUNTIME, ListRecord() << w.x << w.xlast + double(1.0e-8f));
  write_formatted(unit::RESULTS, FMT_BEYOND, w.x, b.phrase, b.curve);
  if (b.runtime) write_formatted(unit::RUNTIME, FMT_BEYOND, w.x, b.phrase, b.curve);
  if (cohesion) write_list(unit::RUNTIME, ListRecord() << w.npt << w.xlast);
}

}  // namespace

void write_soil_warnings(SoilWarnings& warn) {
  if (warn.pending.empty()) return;
  for (const SoilWarning& w : warn.pending) write_warning(w);
  warn.pending.clear();
  flush_unit(unit::RUNTIME);
}

}  // namespace korva
