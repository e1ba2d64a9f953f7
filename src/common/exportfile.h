// The records of the curve export file (unit 28): the run header, the block
// headers and the station, value and curve records that every block of the
// file shares. Each record is one text line when control item 24 (IUNF28) is
// 0, otherwise one unformatted record of the same items (integers of 4
// bytes, reals of 8 bytes) framed by its length.
//
// A write that fails is remembered in EXPFIL.IOERR (the first error code of
// the export); the writer of the file tests it when the file is complete, so
// a file that could not be written whole ends the run with an error.
#pragma once

#include <cstdint>
#include <span>

namespace korva {

struct EXPFIL_T {
  int32_t IOERR = 0;  // first error code of a write on the curve export file; 0 none
};
inline EXPFIL_T EXPFIL;

// Three integers (3I10): the run header, a block header, a curve header.
void export_integers(int32_t a, int32_t b, int32_t c);
// Two integers (2I10): the curve record of the axial and torsional blocks.
void export_integers(int32_t a, int32_t b);
// A station (I10,F10.4): its number and coordinate.
void export_station(int32_t j, double x);
// Up to six reals (1P,10X,6(1X,E15.8)).
void export_values(std::span<const double> v);
// A curve point (1P,I10,2(1X,E15.8)): its number, abscissa and ordinate.
void export_point(int32_t k, double a, double b);

}  // namespace korva
