#include "common/sections.h"

#include <cmath>
#include <initializer_list>

#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"

namespace korva {

namespace {

// The distance of coordinate x from the head of pile p, or the top or
// bottom of a section of set s that lies within a small share of the set's
// node spacing of it: a node on a section boundary is on it however the
// spacings add up.
double from_head(int p, int s, double x) {
  const double u = x - PILTAB.XOFF(p);
  double at = u, off = ON_BOUNDARY_SHARE * SECTAB.HINC(s);
  for (int i = 1; i <= SECTAB.NSECT(s); ++i) {
    for (const double b : {SECTAB.XTOP(s, i), SECTAB.XBOT(s, i)}) {
      const double d = std::fabs(u - b);
      if (d <= off) {
        at = b;
        off = d;
      }
    }
  }
  return at;
}

// The section of rule A at distance u from the head, and where u lies in it.
enum class Place { above, within, below };

int section_a(int s, double u, Place& place) {
  const int n = SECTAB.NSECT(s);
  if (u < SECTAB.XTOP(s, 1)) {
    place = Place::above;
    return 1;
  }
  if (u > SECTAB.XBOT(s, n)) {
    place = Place::below;
    return n;
  }
  place = Place::within;
  for (int i = 1; i <= n; ++i) {
    if (SECTAB.XBOT(s, i) >= u) return i;
  }
  place = Place::below;  // u is not a number: no section holds it
  return n;
}

double linear_a(const SectionColumn& col, int p, int s, double x) {
  const double u = from_head(p, s, x);
  Place place;
  const int i = section_a(s, u, place);
  if (place == Place::above) return col(s, i, 1);
  if (place == Place::below) return col(s, i, 2);
  const double top = col(s, i, 1);
  const double bottom = col(s, i, 2);
  const double xtop = SECTAB.XTOP(s, i);
  // A section of no length (its top and bottom at one coordinate) has no
  // slope to follow: it gives its top value.
  if (SECTAB.XBOT(s, i) == xtop) return top;
  return top + (u - xtop) * (bottom - top) / (SECTAB.XBOT(s, i) - xtop);
}

template <class T>
T value_a(const SectionValue<T>& col, int p, int s, double x) {
  Place place;
  return col(s, section_a(s, from_head(p, s, x), place));
}

template <class T>
T value_b(const SectionValue<T>& col, int p, int s, double x) {
  const double u = from_head(p, s, x);
  const int n = SECTAB.NSECT(s);
  for (int i = 1; i <= n; ++i) {
    if (SECTAB.XTOP(s, i + 1) > u) return col(s, i);
  }
  return col(s, n);  // at or beyond the sentinel: the last section
}

// The modulus is one value per section, the section's top value.
double modulus_b(int p, int s, double x) {
  const double u = from_head(p, s, x);
  const int n = SECTAB.NSECT(s);
  for (int i = 1; i <= n; ++i) {
    if (SECTAB.XTOP(s, i + 1) > u) return SECTAB.SEMOD(s, i, 1);
  }
  return SECTAB.SEMOD(s, n, 1);
}

}  // namespace

double PDIAM(int p, int s, double x) {
  const double d = linear_a(SECTAB.SDIAM, p, s, x);
  if (d < double(1.0e-5f)) return SECTAB.SDIAM(s, SECTAB.NSECT(s), 1);
  return d;
}

double PIZ(int p, int s, double x) { return linear_a(SECTAB.SIZ, p, s, x); }
double PIY(int p, int s, double x) { return linear_a(SECTAB.SIY, p, s, x); }
double PAREA(int p, int s, double x) { return linear_a(SECTAB.SAREA, p, s, x); }
double PGJ(int p, int s, double x) { return linear_a(SECTAB.SGJ, p, s, x); }
double PMN(int p, int s, double x) { return linear_a(SECTAB.SMN, p, s, x); }
double PVN(int p, int s, double x) { return linear_a(SECTAB.SVN, p, s, x); }
double PMNZ(int p, int s, double x) { return linear_a(SECTAB.SMNZ, p, s, x); }
double PVNZ(int p, int s, double x) { return linear_a(SECTAB.SVNZ, p, s, x); }
double PMNY(int p, int s, double x) { return linear_a(SECTAB.SMNY, p, s, x); }
double PVNY(int p, int s, double x) { return linear_a(SECTAB.SVNY, p, s, x); }
double PYCURZ(int p, int s, double x) { return linear_a(SECTAB.SYCRZ, p, s, x); }
double PYCURY(int p, int s, double x) { return linear_a(SECTAB.SYCRY, p, s, x); }
double PEIZ(int p, int s, double x) { return linear_a(SECTAB.SEIZ, p, s, x); }
double PEIY(int p, int s, double x) { return linear_a(SECTAB.SEIY, p, s, x); }
double PWIDZ(int p, int s, double x) { return value_a(SECTAB.SWIDZ, p, s, x); }
double PWIDY(int p, int s, double x) { return value_a(SECTAB.SWIDY, p, s, x); }
int32_t PSHAPE(int p, int s, double x) { return value_a(SECTAB.ISHAPE, p, s, x); }
int32_t PNOSTR(int p, int s, double x) { return value_a(SECTAB.INOSTR, p, s, x); }
double PEMOD(int p, int s, double x) { return modulus_b(p, s, x); }
int32_t PMCSETZ(int p, int s, double x) { return value_b(SECTAB.MCSETZ, p, s, x); }
int32_t PMCSETY(int p, int s, double x) { return value_b(SECTAB.MCSETY, p, s, x); }
int32_t PEPP(int p, int s, double x) { return value_b(SECTAB.IEPP, p, s, x); }

}  // namespace korva
