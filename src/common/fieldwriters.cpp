#include "common/fieldwriters.h"

#include <cmath>

#include "common/fileunits.h"
#include "common/format.h"
#include "common/text.h"

namespace korva {

namespace {

// Work text of the field being written, one per thread (the results writers
// write two files from two threads).
thread_local std::string field;

// A power of ten as a single-precision number, widened.
double single_pow10(int e) { return double(float(std::pow(10.0, e))); }

// Text of a character variable of n characters: cut or padded on the right.
void put_fixed_length(std::string& out, std::string_view s, std::size_t n) {
  out.append(s.substr(0, n));
  if (s.size() < n) out.append(n - s.size(), ' ');
}

void write_text(int unit, std::string_view s, std::size_t n) {
  field.clear();
  put_fixed_length(field, s, n);
  write_open(unit, field);
}

}  // namespace

void real_field(std::string& out, int w, int n, double x, int lo_exponent) {
  double ax = std::fabs(x);
  if (x == 0.0 || ax < 1.0e-50) {
    put_fixed(out, 0.0, w, n);
    return;
  }
  double lo = single_pow10(lo_exponent);
  double hi = single_pow10(n);
  if (lo < ax && ax < hi) {
    int k = int(std::log10(ax));  // truncated toward zero
    if (k < 0) k -= 1;
    int d = n - k;
    if (d <= n + 2) {
      put_fixed(out, x, w, d);
      return;
    }
  }
  put_exp(out, x, w, n, -1, 1, 'E');
}

void OUTREAL(int unit, int w, int n, double x) {
  field.clear();
  real_field(field, w, n, x, 1 - n);
  write_open(unit, field);
}

void OUTINT(int unit, int w, int32_t value) {
  field.clear();
  put_int(field, value, w);
  write_open(unit, field);
}

void OUTBLK(int unit, int k) {
  if (k < 1) return;
  field.assign(std::size_t(k), ' ');
  write_open(unit, field);
}

void OUTS10(int unit, std::string_view text) {
  field.assign(1, ' ');
  put_fixed_length(field, text, 10);
  field.push_back(' ');
  write_open(unit, field);
}

void OUTS6(int unit, std::string_view text) {
  field.assign(1, ' ');
  put_fixed_length(field, text, 6);
  field.push_back(' ');
  write_open(unit, field);
}

void OUTA1(int unit, std::string_view text) { write_text(unit, text, 1); }
void OUTA2(int unit, std::string_view text) { write_text(unit, text, 2); }
void OUTA3(int unit, std::string_view text) { write_text(unit, text, 3); }

void OUTTXT(int unit, std::string_view text) {
  std::string_view t = trim_right(text);
  if (!t.empty()) write_open(unit, t);
}

void OUTEOL(int unit) { write_record(unit, " "); }

void PUTREAL(std::string& line, int w, int n, double x, int& column) {
  if (w < 1) return;
  if (w > 50) w = 50;  // the work text of the field holds 50 characters
  field.clear();
  real_field(field, w, n, x, 3 - n);
  std::size_t end = std::size_t(column) + std::size_t(w);
  if (line.size() < end) line.resize(end, ' ');
  line.replace(std::size_t(column), std::size_t(w), field, 0, std::size_t(w));
  column += w;
}

void PUTBLK(std::string& line, int k, int& column) {
  if (k < 1) return;
  std::size_t end = std::size_t(column) + std::size_t(k);
  if (line.size() < end) line.resize(end, ' ');
  line.replace(std::size_t(column), std::size_t(k), std::size_t(k), ' ');
  column += k;
}

}  // namespace korva
