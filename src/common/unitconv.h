// Units: the converters between the units of the input, the internal units
// and the printed units, and the unit labels and along-pile column headings
// of the reports.
//
// Internal units: inches and pounds (English, and the generic system, which
// computes like English) or metres and kilonewtons (SI). The input gives
// geometry in feet or metres and section dimensions in inches or
// millimetres. Every converter decides by the units system alone and applies
// its factor as repeated multiplications or divisions by 12 or 1000.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/table.h"

namespace korva {

// True when the run is in SI units (metres and kilonewtons inside).
bool si();

// Input converters (applied once, right after reading).
double CNVF1(double x);   // geometry length: feet to inches
double CNVF2(double x);   // stress: per square foot to per square inch
double CNVF3(double x);   // unit weight: per cubic foot to per cubic inch
double CNVM3(double x);   // section length: millimetres to metres
double CNVM6(double x);   // section area
double CNVM12(double x);  // second moment of area
// Output converters (for printing).
double UNITFT(double x);   // inches to feet
double UNITF2(double x);   // per square inch to per square foot
double UNITF3(double x);   // per cubic inch to per cubic foot
double UNITM3(double x);   // metres to millimetres
double UNITM6(double x);
double UNITM12(double x);
double UNITKI(double x);   // pounds to kips when English units print kips
double UNITIK(double x);   // kips to pounds, the inverse of UNITKI

// 1 when the load vector is a torque about the group's X axis alone
// (components 1, 2, 3, 5, 6 negligible, component 4 not), else 0.
int32_t TORONLY(const double v[6]);

// The unit labels: 22 cells stored one after the other, 52 characters in
// all, so that a run of cells can be printed as one field.
struct UNITLB_T {
  char text[52];
  std::string_view cell(int at, int n) const { return std::string_view(text + at, std::size_t(n)); }
  std::string_view ULEN() const { return cell(0, 3); }     // internal length
  std::string_view UFRC() const { return cell(3, 4); }     // force of the input
  std::string_view ULEN2() const { return cell(7, 2); }
  std::string_view UFRC3() const { return cell(9, 3); }
  std::string_view USLASH() const { return cell(12, 1); }
  std::string_view UDASH() const { return cell(13, 1); }
  std::string_view UPOW() const { return cell(14, 2); }
  std::string_view USQR() const { return cell(16, 1); }
  std::string_view UCUB() const { return cell(17, 3); }
  std::string_view UQUAD() const { return cell(20, 1); }
  std::string_view URAD() const { return cell(21, 3); }
  std::string_view UDEG() const { return cell(24, 3); }
  std::string_view UCARET() const { return cell(27, 1); }
  std::string_view USTRS() const { return cell(28, 5); }   // stress
  std::string_view UBLNK() const { return cell(33, 1); }
  std::string_view USTAR() const { return cell(34, 1); }
  std::string_view ULENB() const { return cell(35, 3); }   // geometry length of the input
  std::string_view ULENS() const { return cell(38, 3); }   // section length of the input
  std::string_view ULENB2() const { return cell(41, 2); }
  std::string_view ULENS2() const { return cell(43, 2); }
  std::string_view UFOUT() const { return cell(45, 4); }   // printed force
  std::string_view UFOUT3() const { return cell(49, 3); }
};
extern UNITLB_T UNITLB;

// Headings of the along-pile results table, per quantity k = 1..29: two
// heading lines and the unit line, 10 characters each, and the lead cells
// of the first column.
struct COLHDR_T {
  FixedTable<std::string, 29> COLNM1, COLNM2, COLUNT;
  std::string COLXH1, COLXH2, COLXH3, COLSEP;
  std::string COLPH1, COLPH2, COLPSEP;
};
extern COLHDR_T COLHDR;

}  // namespace korva
