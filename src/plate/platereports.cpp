// Reports of a converged load step of the plate: nodal displacements and
// reactions, the stress resultants at the Gauss points with their extremes,
// and the step's block of the plate results file with the resultants
// averaged at the nodes. The labels of the elements and nodes that they
// print are values of the plate model, which the run accepted: a label too
// wide for its field is warned of, the results stay results.
#include <cmath>
#include <span>

#include "common/fileunits.h"
#include "common/format.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/unitnumbers.h"
#include "plate/platemodel.h"

namespace korva {

namespace {

const Format FMT_STEP("('   STEP =',I5,'   TIME =',F10.4)");
const Format FMT_DISP_TITLE("(/,1X,5X,'DISPLACEMENTS')");
const Format FMT_DISP_HEAD(
    "(/,1X,5X,'NODE',5X,'X-DISP',8X,'Y-DISP',7X,'Z-DISP',8X,'XZ-ROT.',7X,'YZ-ROT.',7X,'Z-ROT')");
const Format FMT_REAC_TITLE("(/,1X,5X,'REACTIONS')");
const Format FMT_REAC_HEAD(
    "(/,1X,5X,'NODE',4X,'X-FORCE',7X,'Y-FORCE',7X,'Z-FORCE',6X,'XZ-MOMENT',6X,'YZ-MOMENT',5X,"
    "'Z-MOMENT')");
// One row format serves both node tables of PLDISP, so a change of its widths moves the
// displacements and the reactions alike.
const Format FMT_NODE_ROW("(I10,6(E14.6))");
const Format FMT_STRESS_TITLE("(/,10X,'STRESSES',/)");
const Format FMT_STRESS_HEAD(
    "(/,1X,'G,P.',2X,'X-COORD.',2X,'Y-COORD.',3X,'SIGMA_XX',4X,'SIGMA_YY',4X,'SIGMA_XY',3X,"
    "'X-MOMENT',4X,'Y-MOMENT',3X,'XY-MOMENT',2X,'XZ-S,FORCE',2X,'YZ-S,FORCE')");
const Format FMT_ELEMENT("(/,5X,'ELEMENT NO.=',I5)");
const Format FMT_POINT("(I5,2(F10.4),8(E13.5))");
const Format FMT_MAX_TITLE("(/,10X,'MAXIMUM STRESSES',/)");
const Format FMT_MIN_TITLE("(/,10X,'MINIMUM STRESSES',/)");
const Format FMT_EXT_HEAD(
    "(1X,4X,2X,8X,2X,8X,3X,'SIGMA_XX',4X,'SIGMA_YY',4X,'SIGMA_XY',3X,'X-MOMENT',4X,'Y-MOMENT',3X,"
    "'XY-MOMENT',2X,'XZ-S,FORCE',2X,'YZ-S,FORCE')");
const Format FMT_EXT_VALUES("(10X,A6,9X,8(E13.5))");
const Format FMT_EXT_WHERE("(10X,A6,9X,I6,7(I12))");
const Format FMT_RES_STEP("('STEP',I8)");
// The trailing $ keeps the record open, so that the node's label and the fourteen values written
// after it share one line.
const Format FMT_RES_LABEL("(I5,$)");
const Format FMT_RES_VALUES("(15(E12.4))");

// Each of the eight columns is independent: its extreme value stands above the label of the
// element and the number of the Gauss point where it occurred.
void extremes(const Format& title, const double v[8], const int32_t el[8],
              const int32_t ip[8]) {
  write_formatted(unit::PLREP, title);
  write_formatted(unit::PLREP, FMT_EXT_HEAD);
  write_formatted(unit::PLREP, FMT_EXT_VALUES, "STRESS", std::span<const double>(v, 8));
  write_input_echo(unit::PLREP, FMT_EXT_WHERE, "ELEM. ", std::span<const int32_t>(el, 8));
  write_formatted(unit::PLREP, FMT_EXT_WHERE, "IP    ", std::span<const int32_t>(ip, 8));
}

}  // namespace

// PLSOLV adds the step's TSDIS to ASDIS before this call, so the table shows total displacements,
// not the step's increment. The reactions are RESID as it stands after the last PLFRNT of the
// step. Rows carry the internal node number 1..NPOIN, whereas PLSTRS writes the model's own labels
// to the results file.
void PLDISP() {
  const PLCTL_T& c = PLCTL;
  const PLMOD_T& m = PLMOD;
  write_formatted(unit::PLREP, FMT_STEP, c.ISTEP, c.TCUR);
  write_formatted(unit::PLREP, FMT_DISP_TITLE);
  write_formatted(unit::PLREP, FMT_DISP_HEAD);
  for (int32_t n = 1; n <= c.NPOIN; ++n)
    write_formatted(unit::PLREP, FMT_NODE_ROW, n, std::span<const double>(&m.ASDIS[std::size_t(6 * (n - 1))], 6));
  write_formatted(unit::PLREP, FMT_REAC_TITLE);
  write_formatted(unit::PLREP, FMT_REAC_HEAD);
  for (int32_t n = 1; n <= c.NPOIN; ++n)
    write_formatted(unit::PLREP, FMT_NODE_ROW, n, std::span<const double>(&m.RESID[std::size_t(6 * (n - 1))], 6));
}

// Multiplies the products stored per element by the total displacements in ASDIS, so it must run
// after the step has been added there. Records are read in sequence, which requires the scratch
// file to stand at the record of element 1. A failed read sets the status and returns before the
// step's block reaches the results file.
void PLSTRS(int32_t& status) {
  const PLCTL_T& c = PLCTL;
  PLMOD_T& m = PLMOD;
  const int32_t n = c.NNODE;
  write_formatted(unit::PLREP, FMT_STRESS_TITLE);
  write_formatted(unit::PLREP, FMT_STRESS_HEAD);
  // The sums live in PLMOD and still hold the averages of the step before.
  std::fill(m.STRSUM.begin(), m.STRSUM.end(), 0.0);
  std::fill(m.WGTSUM.begin(), m.WGTSUM.end(), 0.0);
  // A node on which a Gauss point sits takes that point's values.
  std::vector<char> exact(std::size_t(c.NPOIN), 0);
  double vmax[8], vmin[8];
  int32_t emax[8], emin[8], imax[8], imin[8];
  std::vector<char> items;
  ElementRecord rec;
  for (int32_t e = 1; e <= c.NELEM; ++e) {
    // A record of another length was not written with this ElementRecord layout, and the byte copy
    // below would misplace its values.
    if (read_unformatted(unit::PLSCR3, items) != 0 || items.size() != sizeof rec) {
      scratch_failure(unit::PLSCR3, "ELEMENT " + std::to_string(e) + " CANNOT BE READ BACK", status);
      return;
    }
    std::copy(items.begin(), items.end(), reinterpret_cast<char*>(&rec));
    const int32_t label = m.ELLAB[std::size_t(e - 1)];
    write_input_echo(unit::PLREP, FMT_ELEMENT, label);
    for (int32_t k = 1; k <= c.NGAUS * c.NGAUS; ++k) {
      double v[8] = {};
      for (int32_t s = 1; s <= n; ++s) {
        const double* a = &m.ASDIS[std::size_t(6 * (m.CON(e, s) - 1))];
        // Membrane part, v[0..2], from u and v: node slot 3 with d = 1 reads column 5 and
        // multiplies it by v.
        for (int r = 0; r < 3; ++r)
          for (int d = 0; d < 2; ++d) v[r] += rec.memb[k - 1][2 * (s - 1) + d][r] * a[d];
        // Bending and shear part, v[3..7], from w and the two slopes: slot 3 with d = 1 reads
        // column 7 and multiplies it by a[3]. The drilling rotation a[5] enters neither part.
        for (int r = 0; r < 5; ++r)
          for (int d = 0; d < 3; ++d) v[3 + r] += rec.bend[k - 1][3 * (s - 1) + d][r] * a[2 + d];
      }
      const double x = rec.gp[k - 1][0], y = rec.gp[k - 1][1];
      write_formatted(unit::PLREP, FMT_POINT, k, x, y, std::span<const double>(v, 8));
      for (int i = 0; i < 8; ++i) {
        // The first point of the first element seeds all extremes, which have no value before it.
        // The strict comparison keeps the earliest point on a tie.
        if ((e == 1 && k == 1) || v[i] > vmax[i]) vmax[i] = v[i], emax[i] = label, imax[i] = k;
        if ((e == 1 && k == 1) || v[i] < vmin[i]) vmin[i] = v[i], emin[i] = label, imin[i] = k;
      }
      for (int32_t s = 1; s <= n; ++s) {
        const int32_t node = m.CON(e, s);
        const std::size_t j = std::size_t(node - 1);
        if (exact[j]) continue;
        const double dx = m.X(node, 1) - x, dy = m.X(node, 2) - y;
        const double d2 = dx * dx + dy * dy;
        double* sum = &m.STRSUM[8 * j];
        // A zero distance would give an infinite weight. The point's values replace whatever was
        // summed so far, and the weight of 1 lets the final division leave them unchanged.
        if (d2 == 0.0) {
          exact[j] = 1;
          std::copy(v, v + 8, sum);
          m.WGTSUM[j] = 1.0;
          continue;
        }
        // Inverse square distance: points at distances 1 and 2 with values 10 and 20 weigh 1 and
        // 0.25, giving 15 / 1.25 = 12 at the node.
        const double w = 1.0 / d2;
        for (int i = 0; i < 8; ++i) sum[i] += w * v[i];
        m.WGTSUM[j] += w;
      }
    }
  }
  if (c.NELEM > 0) {
    extremes(FMT_MAX_TITLE, vmax, emax, imax);
    extremes(FMT_MIN_TITLE, vmin, emin, imin);
  }
  // ISTEP advances only after a converged step is reported, so this heading is written once. The
  // 14 must match the names below it and the length of row: six displacements, then eight
  // resultants.
  if (c.ISTEP == 1) {
    write_record(unit::PLRES, "STEP_DATA");
    write_record(unit::PLRES, "14");
    write_record(unit::PLRES, "UX UY UZ ROTX ROTY ROTZ SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ");
  }
  write_formatted(unit::PLRES, FMT_RES_STEP, c.ISTEP);
  for (int32_t node = 1; node <= c.NPOIN; ++node) {
    const std::size_t j = std::size_t(node - 1);
    double row[14];
    std::copy_n(&m.ASDIS[6 * j], 6, row);
    for (int i = 0; i < 8; ++i) {
      m.STRSUM[8 * j + std::size_t(i)] /= m.WGTSUM[j];
      row[6 + i] = m.STRSUM[8 * j + std::size_t(i)];
    }
    write_input_echo(unit::PLRES, FMT_RES_LABEL, m.NODLAB[j]);
    write_formatted(unit::PLRES, FMT_RES_VALUES, std::span<const double>(row, 14));
  }
}

}  // namespace korva
