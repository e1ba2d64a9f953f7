// The plate model of the pile cap as files: the plate solver's file list,
// the plate model file (a regular mesh of 8-node elements over the cap, one
// material, the cap load as concentrated loads, one point per pile) and its
// keyword form. Each case has files of its own, named after the case.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "common/capdata.h"
#include "common/envtables.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/inputcolumns.h"
#include "common/listdirected.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/status.h"
#include "common/text.h"
#include "common/unitnumbers.h"
#include "plate/platemodel.h"

namespace korva {

namespace {

const Format FMT_NAME("(A75)");
const Format FMT_CONTROL("(16I8)");
const Format FMT_TIME("(4F10.4,I10,E13.5)");
const Format FMT_ELEMENT("(11I8)");
const Format FMT_NODE_NUMBERS("(2I8,$)");
const Format FMT_MATERIAL("(I8,3E13.5)");
const Format FMT_POINT("(8E13.5)");
const Format FMT_KW_ELEMENT("('*',10I8)");
const Format FMT_KW_NODE("('*',I8,$)");
const Format FMT_KW_MATERIAL("('*','    ALL',3E13.5)");
const Format FMT_KW_POINT("('*',9E13.5)");
const Format FMT_F124("(F12.4)");
const Format FMT_E124("(1PE12.4)");

constexpr double SMALL10 = double(1.0e-10f);

// A coordinate in 12 columns: F12.4, or the E form where F12.4 has no room
// (the reader is free-form).
std::string coordinate(double v) {
  std::string f = format_text(FMT_F124, v);
  return f.find('*') == std::string::npos ? f : format_text(FMT_E124, v);
}

struct Mesh {
  int32_t NX, NY, NPOIN, NELEM;
  std::vector<double> x, y;  // node coordinates, 1-based
};

// Nodes row by row from the top (largest y), within a row by increasing x.
Mesh make_mesh(double L, double W) {
  Mesh m;
  m.NX = CAPDAT.NXCAP;
  m.NY = CAPDAT.NYCAP;
  m.NELEM = m.NX * m.NY;
  m.NPOIN = (2 * m.NX + 1) * (m.NY + 1) + (m.NX + 1) * m.NY;
  m.x.assign(std::size_t(m.NPOIN + 1), 0.0);
  m.y.assign(std::size_t(m.NPOIN + 1), 0.0);
  const double X0 = CAPDAT.CAPXO - L / 2.0, Y0 = W / 2.0 - CAPDAT.CAPYO;
  const double dx = L / (2.0 * m.NX), dy = -W / (2.0 * m.NY);
  int32_t k = 0;
  double Y = Y0;
  for (int32_t j = 1; j <= m.NY + 1; ++j) {
    double X = X0;
    for (int32_t i = 1; i <= m.NX + 1; ++i) {
      ++k, m.x[std::size_t(k)] = X, m.y[std::size_t(k)] = Y;
      X += dx;
      if (i <= m.NX) ++k, m.x[std::size_t(k)] = X, m.y[std::size_t(k)] = Y, X += dx;
    }
    Y += dy;
    if (j <= m.NY) {
      X = X0;
      for (int32_t i = 1; i <= m.NX + 1; ++i) ++k, m.x[std::size_t(k)] = X, m.y[std::size_t(k)] = Y, X += 2.0 * dx;
      Y += dy;
    }
  }
  return m;
}

// Node list of element (i, j), corners counter-clockwise, then mid-sides.
void element_nodes(int32_t NX, int32_t i, int32_t j, int32_t n[8]) {
  const int32_t B = (j - 1) * (3 * NX + 2);
  n[0] = B + 3 * NX + 2 * i + 1;
  n[1] = B + 3 * NX + 2 * i + 3;
  n[2] = B + 2 * i + 1;
  n[3] = B + 2 * i - 1;
  n[4] = B + 3 * NX + 2 * i + 2;
  n[5] = B + 2 * NX + i + 2;
  n[6] = B + 2 * i;
  n[7] = B + 2 * NX + i + 1;
}

struct Load {
  double x, y, c[6];
};

// The cap load in plate axes at the cap origin, and the torsion as eight
// tangential forces on a circle inside the cap whose moment equals it.
bool cap_loads(const CapVector& P, const Mesh& m, double L, double W, std::vector<Load>& loads,
               int32_t& status) {
  const double* t = PLTURN;
  double f[6];
  for (int i = 0; i < 6; ++i) {
    f[i] = 0.0;
    for (int j = 0; j < 6; ++j) f[i] += t[6 * j + i] * P[j];
  }
  f[5] = 0.0;  // the torsion goes to the tangential forces
  loads.push_back({0.0, 0.0, {f[0], f[1], f[2], f[3], f[4], f[5]}});
  if (!(std::fabs(P[3]) > SMALL10)) return true;
  const double X0 = CAPDAT.CAPXO - L / 2.0, Y0 = W / 2.0 - CAPDAT.CAPYO;
  const double edge = std::min({-X0, X0 + L, Y0, W - Y0});
  (void)m;
  if (!(edge > 0.0)) {
    status = status::BAD_CONTROL;
    add_error_detail("FLEXIBLE-CAP RECORD: THE CAP ORIGIN LIES OUTSIDE THE PLATE (CAPXO, CAPYO), "
                     "SO THE TORSION OF THE CAP LOAD CANNOT BE APPLIED");
    return false;
  }
  // Moment about the plate normal: minus the torsion about the vertical.
  const double r = edge / 2.0, Mz = -P[3], F = Mz / (8.0 * r);
  const double c = 0.7071067811865476;
  const double pts[8][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {c, c}, {-c, c}, {-c, -c}, {c, -c}};
  for (const auto& p : pts) loads.push_back({r * p[0], r * p[1], {-F * p[1], F * p[0], 0, 0, 0, 0}});
  return true;
}

// Pile p in plate axes, and its direction terms and head fixity.
void pile_point(int32_t p, double& x, double& y, double d[3], double& f) {
  x = PILTAB.YHEAD(p);
  y = -PILTAB.ZHEAD(p);
  d[0] = std::fabs(std::cos(PILTAB.ALPHA(p)));
  d[1] = std::fabs(std::cos(PILTAB.ANGPX(p)) * std::cos(PILTAB.BETA(p)));
  d[2] = std::fabs(std::sin(PILTAB.ANGPX(p)) * std::cos(PILTAB.BETA(p)));
  for (int k = 0; k < 3; ++k)
    if (d[k] < SMALL10) d[k] = 0.0;
  f = PILTAB.IHCON(p) == 1 ? 0.0 : 1.0;
}

bool open_for_writing(int unit, const std::string& name, const char* what, int32_t& status) {
  if (open_unit(unit, name) == 0) return true;
  status = status::FILE_OPEN;
  add_error_detail(std::string(what) + " " + name + ": CANNOT BE OPENED");
  return false;
}

// A file not written completely ends the case; the end of the run names it
// with the reason, as it names every file of the run whose writes failed.
bool close_written(int unit, int32_t& status) {
  if (close_unit(unit) == 0) return true;
  if (status == 0) status = status::FILE_WRITE;
  return false;
}

}  // namespace

PlateFiles plate_file_names() {
  const std::string base =
      std::string("flexcap-") + (CURCTL.ICOMB == 0 ? "case" : "comb") + std::to_string(CURCTL.ICASE);
  return {base + ".key", base + ".dat", base + ".rep", base + ".res", base + ".log"};
}

void SLABNM(int32_t& status) {
  const PlateFiles f = plate_file_names();
  // The plate's files are files of their own, never one of the run's.
  for (const std::string* n : {&f.keyword, &f.model, &f.report, &f.results, &f.log}) {
    for (int r = FILNAM_T::FIRST; r <= FILNAM_T::LAST; ++r) {
      if (FILNAM.NAME[r] != *n && FILNAM.NAME[r] != "kslab.dat") continue;
      status = status::FILE_OPEN;
      add_error_detail("Names.dat RECORD " + std::to_string(r) + " NAMES " + FILNAM.NAME[r] +
                       ", A FILE OF THE FLEXIBLE CAP'S PLATE SOLUTION");
      return;
    }
  }
  if (!open_for_writing(unit::PLLIST, "kslab.dat", "PLATE FILE LIST", status)) return;
  for (const std::string* n : {&f.keyword, &f.model, &f.report, &f.results, &f.log})
    write_formatted(unit::PLLIST, FMT_NAME, fixed_length(*n, 75));
  close_written(unit::PLLIST, status);
}

void SLABWR(const CapVector& P, int32_t& status) {
  // Plate x runs along the cap length (the group's Y), plate y across its
  // width (against the group's Z); the width is the one entered.
  const double L = RUNCTL.CAPDIM[capdim::LENGTH], W = CAPDAT.CAPWID, t = RUNCTL.CAPDIM[capdim::THICKNESS];
  if (CAPDAT.NXCAP < 1 || CAPDAT.NYCAP < 1 || int64_t(CAPDAT.NXCAP) * CAPDAT.NYCAP > MXPLEL) {
    status = status::BAD_CONTROL;
    add_error_detail("FLEXIBLE-CAP RECORD: " + std::to_string(CAPDAT.NXCAP) + " BY " +
                     std::to_string(CAPDAT.NYCAP) + " ELEMENTS, EXPECTED AT LEAST 1 BY 1 AND AT MOST " +
                     std::to_string(MXPLEL) + " ELEMENTS");
    return;
  }
  SLABNM(status);
  if (status != 0) return;
  const PlateFiles names = plate_file_names();
  const Mesh m = make_mesh(L, W);
  std::vector<Load> loads;
  if (!cap_loads(P, m, L, W, loads, status)) return;
  const int32_t NCLOD = int32_t(loads.size()), npile = RUNCTL.NPILE;

  if (!open_for_writing(unit::PLMODEL, names.model, "PLATE MODEL FILE", status)) return;
  const int u = unit::PLMODEL;
  write_list(u, ListRecord() << "TEST OF KORVA5_FC");
  write_formatted(u, FMT_CONTROL, m.NPOIN, m.NELEM, 1, 8, 2, 0, 0, 0, 0, 0, NCLOD, 0, 0, 0, npile, 1);
  write_formatted(u, FMT_TIME, CURCTL.CTL.FINCR, 0.0, 1.0, CURCTL.CTL.FINCMN, CURCTL.CTL.MAXITC, CURCTL.CTL.TOLCAP);
  for (int32_t j = 1; j <= m.NY; ++j)
    for (int32_t i = 1; i <= m.NX; ++i) {
      int32_t n[8];
      element_nodes(m.NX, i, j, n);
      const int32_t e = (j - 1) * m.NX + i;
      write_formatted(u, FMT_ELEMENT, e, e, 1, std::span<const int32_t>(n, 8));
    }
  for (int32_t k = 1; k <= m.NPOIN; ++k) {
    write_formatted(u, FMT_NODE_NUMBERS, k, k);
    write_record(u, coordinate(m.x[std::size_t(k)]) + coordinate(m.y[std::size_t(k)]));
  }
  write_formatted(u, FMT_MATERIAL, 1, CAPDAT.ECAP, CAPDAT.PRCAP, t);
  for (const Load& l : loads) write_formatted(u, FMT_POINT, l.x, l.y, std::span<const double>(l.c, 6));
  for (int32_t p = 1; p <= npile; ++p) {
    double x, y, d[3], f;
    pile_point(p, x, y, d, f);
    write_formatted(u, FMT_POINT, x, y, std::span<const double>(d, 3), f, f, f);
  }
  if (!close_written(u, status)) return;

  if (!open_for_writing(unit::PLKEYW, names.keyword, "KEYWORD MODEL FILE", status)) return;
  const int k = unit::PLKEYW;
  const auto kw = [&](const char* text) { write_list(k, ListRecord() << text); };
  for (const char* s : {"KORVA5_FC", "TITLE", "TEST OF KORVA5_FC", "ELEMENT_DATA", "QUAD8  REDUCED_INTEGRATION"}) kw(s);
  for (int32_t j = 1; j <= m.NY; ++j)
    for (int32_t i = 1; i <= m.NX; ++i) {
      int32_t n[8];
      element_nodes(m.NX, i, j, n);
      write_formatted(k, FMT_KW_ELEMENT, (j - 1) * m.NX + i, 1, std::span<const int32_t>(n, 8));
    }
  kw("END_ELEMENT_DATA");
  kw("NODE_DATA");
  for (int32_t n = 1; n <= m.NPOIN; ++n) {
    write_formatted(k, FMT_KW_NODE, n);
    write_record(k, coordinate(0.0) + coordinate(m.x[std::size_t(n)]) + coordinate(m.y[std::size_t(n)]));
  }
  kw("END_NODE_DATA");
  kw("MATERIAL_DATA");
  write_formatted(k, FMT_KW_MATERIAL, CAPDAT.ECAP, CAPDAT.PRCAP, t);
  kw("END_MATERIAL_DATA");
  kw("CONCENTRATED_LOAD_DATA");
  for (const Load& l : loads) write_formatted(k, FMT_KW_POINT, 0.0, l.x, l.y, std::span<const double>(l.c, 6));
  kw("END_CONCENTRATED_LOAD_DATA");
  kw("TOTAL_CONCENTRATED_STIFFNESS_DATA");
  for (int32_t p = 1; p <= npile; ++p) {
    double x, y, d[3], f;
    pile_point(p, x, y, d, f);
    write_formatted(k, FMT_KW_POINT, PILTAB.XHEAD(p), PILTAB.YHEAD(p), PILTAB.ZHEAD(p),
                    std::span<const double>(d, 3), f, f, f);
  }
  kw("END_TOTAL_CONCENTRATED_STIFFNESS_DATA");
  kw("TIME_STEPPING_DATA");
  write_formatted(k, FMT_TIME, CURCTL.CTL.FINCR, 0.0, 1.0, CURCTL.CTL.FINCMN, CURCTL.CTL.MAXITC, CURCTL.CTL.TOLCAP);
  kw("END_TIME_STEPPING_DATA");
  kw("END_DATA");
  close_written(k, status);
}

}  // namespace korva
