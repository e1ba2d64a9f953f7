// The report-field writers: a table row is built field by field on an open
// report file, the line staying open until OUTEOL ends it; PUTREAL and PUTBLK
// build a row in a line buffer instead.
//
// OUTREAL chooses the notation by the magnitude: zero (or below 1.0E-50)
// prints as zero with n decimals; a magnitude strictly between 10^(1-n) and
// 10^n (bounds formed in single precision) prints in fixed notation with
// n - k decimals, k being the integer part of log10|x| (one lower when that
// integer is negative), as long as n - k <= n + 2; anything else prints as
// 1PEw.n. So with n = 3: 123.4 has 1 decimal, 0.5 has 3, 0.05 has 5, and
// 1234.0 and 0.009 are scientific.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korva {

void OUTREAL(int unit, int w, int n, double x);
void OUTINT(int unit, int w, int32_t value);
void OUTBLK(int unit, int k);
void OUTS10(int unit, std::string_view text);  // a blank, 10 characters, a blank
void OUTS6(int unit, std::string_view text);   // a blank, 6 characters, a blank
void OUTA1(int unit, std::string_view text);
void OUTA2(int unit, std::string_view text);
void OUTA3(int unit, std::string_view text);
void OUTTXT(int unit, std::string_view text);  // up to its last non-blank character
void OUTEOL(int unit);                         // one blank, then ends the line

// The line buffer is the caller's; `column` counts the characters already
// placed, the field goes into columns column+1 .. column+w and column
// advances by w. The buffer grows with blanks when it is shorter.
void PUTREAL(std::string& line, int w, int n, double x, int& column);
void PUTBLK(std::string& line, int k, int& column);

// The field of OUTREAL (lower bound exponent 1 - n) or of PUTREAL (3 - n),
// appended to `out`.
void real_field(std::string& out, int w, int n, double x, int lo_exponent);

}  // namespace korva
