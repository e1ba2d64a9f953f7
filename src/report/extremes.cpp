// The extremes along one pile: records 5 to 8 of the temporary table file.
#include <span>

#include "common/fileunits.h"
#include "common/format.h"
#include "common/numeric.h"
#include "common/unitconv.h"
#include "common/unitnumbers.h"
#include "report/report.h"

namespace korva {

namespace {

const Format FMT_EXTREMES("(1X,I8,2X,29(2X,E12.5))");
const Format FMT_DISTANCES("(1X,4X,'x(',A2,')',1X,29(3X,F11.4))");

}  // namespace

void ALPEXT(int32_t IP, int32_t L, double DX, const AlongPileBlock& V) {
  // The nodes are the rows of a column extreme search whose location is the
  // distance from the head: row 1 (the head) seeds every extreme, a later
  // node replaces one only when strictly beyond it.
  double VMIN[NALPQ] = {}, VMAX[NALPQ] = {}, DMIN[NALPQ] = {}, DMAX[NALPQ] = {};
  int32_t IMIN[NALPQ] = {}, IMAX[NALPQ] = {};
  double row[NALPQ], dist[NALPQ];
  if (L > MXNODE) L = MXNODE;
  for (int32_t i = 0; i <= L - 4; ++i) {
    const int32_t j = 4 + i;
    const double d = double(i) * DX;
    for (int q = 1; q <= NALPQ; ++q) {
      row[q - 1] = V(q, j);
      dist[q - 1] = d;
    }
    MNMXLOC(i + 1, NALPQ, row, dist, IMIN, IMAX, VMIN, VMAX, DMIN, DMAX);
  }
  for (int q = 9; q <= 23; ++q) {
    VMIN[q - 1] = UNITKI(VMIN[q - 1]);
    VMAX[q - 1] = UNITKI(VMAX[q - 1]);
  }
  for (int q = 0; q < NALPQ; ++q) {
    DMIN[q] = UNITFT(DMIN[q]);
    DMAX[q] = UNITFT(DMAX[q]);
  }
  const std::string_view label = depth_unit();
  write_formatted(unit::TMPTAB, FMT_EXTREMES, IP, std::span<const double>(VMIN));
  write_formatted(unit::TMPTAB, FMT_DISTANCES, label, std::span<const double>(DMIN));
  write_formatted(unit::TMPTAB, FMT_EXTREMES, IP, std::span<const double>(VMAX));
  write_formatted(unit::TMPTAB, FMT_DISTANCES, label, std::span<const double>(DMAX));
}

}  // namespace korva
