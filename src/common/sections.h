// Section properties along a pile: the value of one property of pile p's
// section at coordinate x along the pile (x in the frame of the pile's head
// coordinate XOFF(p)), read from the section table of property set s.
//
// Search rule A (linear values and the per-section values PWIDZ, PWIDY,
// PSHAPE, PNOSTR): above the first section the top of section 1, below the
// last section the bottom of the last; otherwise the first section whose
// bottom lies at or below x, interpolated linearly between its top and bottom
// values. Search rule B (PEMOD, PMCSETZ, PMCSETY, PEPP): the first section
// whose successor's top lies below x, the successor of the last section being
// the sentinel 1.2 x LEN. At a section boundary rule A takes the upper
// section and rule B the lower one.
//
// The lookups only read the section table and PILTAB.XOFF; they are called
// from any number of threads at once.
#pragma once

#include <cstdint>

namespace korva {

double PDIAM(int p, int s, double x);  // diameter, floored (below 1.0E-5: the last section's top)
double PIZ(int p, int s, double x);
double PIY(int p, int s, double x);
double PAREA(int p, int s, double x);
double PGJ(int p, int s, double x);
double PMN(int p, int s, double x);
double PVN(int p, int s, double x);
double PMNZ(int p, int s, double x);
double PVNZ(int p, int s, double x);
double PMNY(int p, int s, double x);
double PVNY(int p, int s, double x);
double PYCURZ(int p, int s, double x);
double PYCURY(int p, int s, double x);
double PEIZ(int p, int s, double x);
double PEIY(int p, int s, double x);
double PWIDZ(int p, int s, double x);
double PWIDY(int p, int s, double x);
int32_t PSHAPE(int p, int s, double x);
int32_t PNOSTR(int p, int s, double x);
double PEMOD(int p, int s, double x);
int32_t PMCSETZ(int p, int s, double x);
int32_t PMCSETY(int p, int s, double x);
int32_t PEPP(int p, int s, double x);

}  // namespace korva
