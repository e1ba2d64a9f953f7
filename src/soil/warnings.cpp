// The warnings of the soil lookups, of the tip curves and of the p-y
// criteria, written when the caller hands over the warnings collected for a
// pile.
#include <string_view>

#include "common/fileunits.h"
#include "common/format.h"
#include "common/listdirected.h"
#include "common/unitnumbers.h"
#include "soil/soil.h"

namespace korva {

namespace {

// A depth beyond the extent of an input curve: the depth, the phrase after
// it and the line that names the curve.
const Format FMT_BEYOND("(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E10.3,A,/,5X,A)");
// A tip curve that cannot be built.
const Format FMT_TIP("(/,29X,'**** WARNING ****',/,5X,A)");
// The stops of the p-y criteria.
const Format FMT_ROCK_NO_STRENGTH(
    "(/,7X,'--------------------WARNING----------------------',/,7X,'THE UNIAXIAL COMPRESION "
    "STRENGTH IS 0 FOR WEAK ROCK ',/,7X,'ACCORDING TO THE INPUT DATA.',/,7X,'PLEASE ENTER THE "
    "CORRECT VALUE AND RUN IT AGAIN.')");
const Format FMT_SILT_ZERO_PHI(
    "(/,7X,'--------------------WARNING----------------------',/,7X,'THE FRICTION ANGLE IS 0 FOR "
    "SILT ACCORING TO THE INPUT',/,7X,'DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.')");
const Format FMT_SILT_SLOPE_ANGLE(
    "(/,/,7X,'WARNING-------The Angle of the slope can not',/,7X,'              be greater than "
    "the internal  ',/,7X,'              friction angle of the silt.   ',/)");
const Format FMT_SAND_ZERO_PHI(
    "(/,7X,'--------------------WARNING----------------------',/,7X,'THE FRICTION ANGLE IS 0 FOR "
    "SAND ACCORING TO THE INPUT',/,7X,'DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.')");
// User p-y curves that end above a node of the pile.
const Format FMT_USER_CURVES_SHORT(
    "(/,/,'  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE',', PILE GROUP = ',I5)");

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
    default:
      break;
  }
  return {};
}

// Writes a criterion's stop or the user curves' message; false for the
// other kinds.
bool write_criterion_warning(const SoilWarning& w) {
  switch (w.kind) {
    case SoilWarningKind::ROCK_NO_STRENGTH:
      write_formatted(unit::ECHO, FMT_ROCK_NO_STRENGTH);
      write_formatted(unit::RUNTIME, FMT_ROCK_NO_STRENGTH);
      return true;
    case SoilWarningKind::SILT_ZERO_PHI:
      write_formatted(unit::ECHO, FMT_SILT_ZERO_PHI);
      write_formatted(unit::RUNTIME, FMT_SILT_ZERO_PHI);
      return true;
    case SoilWarningKind::SILT_SLOPE_ANGLE:
      write_formatted(unit::RUNTIME, FMT_SILT_SLOPE_ANGLE);
      write_formatted(unit::ECHO, FMT_SILT_SLOPE_ANGLE);
      return true;
    case SoilWarningKind::SAND_ZERO_PHI:
      write_formatted(unit::RUNTIME, FMT_SAND_ZERO_PHI);
      write_formatted(unit::ECHO, FMT_SAND_ZERO_PHI);
      return true;
    case SoilWarningKind::USER_CURVES_SHORT:
      write_formatted(unit::RESULTS, FMT_USER_CURVES_SHORT, w.pile);
      write_formatted(unit::RUNTIME, FMT_USER_CURVES_SHORT, w.pile);
      return true;
    default:
      return false;
  }
}

void write_warning(const SoilWarning& w) {
  if (write_criterion_warning(w)) return;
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
