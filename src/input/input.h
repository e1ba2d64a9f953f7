// The input data file reader and the unit conversion.
#pragma once

#include <cstdint>
#include <string>

namespace korva {

// Writes the report header, then reads the whole input data file into the
// input tables (status 0 when it has read the whole file).
void READIN(int32_t& status);

// Converts the input to internal units, once, right after reading.
void UNITCV(int32_t& status);

// Sets the unit labels of the reports: mode -1 SI, 1 English, 0 generic;
// `kips` is the English force switch.
void UNITLBL(int32_t mode, int32_t kips);

// Sets the column headings of the along-pile results for the analysis type.
void COLLBL(int32_t antyp);

// The steel shape of nonlinear cross section c, by its family code (XNOPT
// 3): a pipe or hollow section for the families above 11, else an I or H
// section.
bool steel_shape_is_pipe(int32_t c);

// The name of a load type code, padded with blanks to 32 characters
// ("Dead, DL", "Live, LL", ...; "Special, Sp" for any code outside 0..11).
std::string LDTYPE(int32_t code);

}  // namespace korva
