/*
 * Turns a list of typed values into fixed-column text under a compact format string. The string is
 * parsed once into a flat vector of operations plus a pool of literal text; after that, writing is
 * a small interpreter that walks the vector with a program counter and takes items in order. Each
 * data operation goes to a single-field writer, which builds the digits in a local buffer and
 * appends them right-aligned, or asterisks if they do not fit. Before building, a field writer
 * records its descriptor and value in thread-local state, because the asterisk path reports both.
 * Callers get the result as a string or have it written to a unit.
 */
#include "common/format.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "common/fileunits.h"

namespace korva {

using format_detail::Op;

// ---------------------------------------------------------------- fields

namespace {

constexpr int MAX_DIGITS = 400;  // room for any double in fixed notation with d <= 99

// The field being formatted on this thread: its edit descriptor and its
// value, so that a field too narrow can be named with what it lost.
struct FieldInWork {
  // The initial values only matter until the first set_field on the thread. d = -1 means that no
  // decimals were given, and `integer` tells which of i and r holds the value.
  char letter = 'I';
  int w = 0, d = -1, scale = 0;
  bool integer = true;
  int64_t i = 0;
  double r = 0.0;
};
thread_local FieldInWork in_work;

// The type of the last argument picks the overload and with it the `integer` flag, so pass an
// int64_t or a double exactly; a plain int would be ambiguous.
void set_field(char letter, int w, int d, int scale, int64_t i) { in_work = {letter, w, d, scale, true, i, 0.0}; }
void set_field(char letter, int w, int d, int scale, double r) { in_work = {letter, w, d, scale, false, 0, r}; }

// The descriptor of the field in work as a format writes it (I5, F10.4,
// 1PE12.4) and its value (1000000, 1E-06).
std::string descriptor_text() {
  const FieldInWork& f = in_work;
  std::string t = f.scale != 0 ? std::to_string(f.scale) + "P" : std::string();
  t += f.letter;
  t += std::to_string(f.w);
  // An integer field passes its minimum digit count as d, so I5.3 is named in full, while a plain
  // I5 has d = -1 and gets no point.
  if (f.d >= 0) {
    t += '.';
    t += std::to_string(f.d);
  }
  return t;
}

std::string lost_value_text() {
  const FieldInWork& f = in_work;
  if (f.integer) return std::to_string(f.i);
  char buf[40];
  // Without a precision to_chars gives the shortest text that reads back as the same double, so
  // the report shows the value itself and not a rounded one.
  const auto r = std::to_chars(buf, buf + sizeof buf, f.r);
  std::string t(buf, r.ptr);
  for (char& c : t) c = c == 'e' ? 'E' : c;
  return t;
}

void stars(std::string& out, int w) {
  // Runs before the append, while out.size() is still the offset of the first asterisk. It relies
  // on in_work describing this very field, so every path that can end here must have called
  // set_field first.
  count_field_too_narrow(out.size(), lost_value_text(), descriptor_text());
  // Callers may pass a width of zero or less, for example G when w is smaller than its trailing
  // blanks; one asterisk still marks the lost value.
  out.append(std::size_t(w > 0 ? w : 1), '*');
}

// An item whose type does not fit its descriptor: asterisks.
void wrong_item(std::string& out, char letter, int w, const FmtItem& it) {
  if (it.kind == FmtItem::Kind::real) {
    set_field(letter, w, -1, 0, it.r);
  } else {
    set_field(letter, w, -1, 0, it.i);
  }
  stars(out, w);
}

// Appends `body` right-aligned in w columns (w = 0: as it stands), or w
// asterisks when it does not fit.
void right(std::string& out, const char* body, int n, int w) {
  if (w == 0) {
    out.append(body, std::size_t(n));
  } else if (n > w) {
    stars(out, w);
  } else {
    out.append(std::size_t(w - n), ' ');
    out.append(body, std::size_t(n));
  }
}

// Rounds |x| to nd significant digits: the digits and the decimal exponent
// of the form 0.ddd x 10^expo. x must be finite and non-zero.
void significant(double ax, int nd, char* digits, int& expo) {
  char buf[64];
  // to_chars does the rounding, so a carry is already in the exponent: 9.996 with nd = 3 gives
  // 1.00e+01, hence digits 100 and expo 2, which is 0.100 x 10^2. The precision is nd - 1 because
  // one digit stands before the point.
  auto r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, nd - 1);
  // buf holds d[.ddd]e[+-]xx
  const char* p = buf;
  int k = 0;
  for (; p < r.ptr && *p != 'e'; ++p) {
    if (*p != '.') digits[k++] = *p;
  }
  int e10 = 0;
  // from_chars accepts a minus sign but no plus sign, so a '+' is stepped over and a '-' is left
  // for it to read.
  std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, e10);
  // Scientific notation has one digit before the point and the 0.ddd form has none, so the
  // exponent grows by one.
  expo = e10 + 1;
}

}  // namespace

void put_blanks(std::string& out, int n) {
  // A negative count would become a huge size_t, so it is filtered out here.
  if (n > 0) out.append(std::size_t(n), ' ');
}

// A negative w takes the text at its own length. Otherwise the field is exactly w columns: with w
// = 3, ABCDE becomes ABC, and with w = 5, AB gets three blanks in front. A cut text is not counted
// as a field too narrow.
void put_text(std::string& out, std::string_view s, int w) {
  if (w < 0 || std::size_t(w) == s.size()) {
    out.append(s);
  } else if (std::size_t(w) < s.size()) {
    out.append(s.substr(0, std::size_t(w)));
  } else {
    out.append(std::size_t(w) - s.size(), ' ');
    out.append(s);
  }
}

void put_int(std::string& out, int64_t value, int w, int m) {
  set_field('I', w, m, 0, value);
  char buf[48];
  char digits[24];
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude does not
  // fit in an int64_t.
  uint64_t mag = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  int nd = 0;
  while (mag > 0) {
    // The digits come out lowest first and are copied back in reverse below. Zero yields no digits
    // at all; its single 0 comes from the default m = 1.
    digits[nd++] = char('0' + mag % 10);
    mag /= 10;
  }
  if (m < 0) m = 1;
  // Keeps the sign and the padded digits within buf.
  if (m > 24) m = 24;
  int n = 0;
  if (value < 0) buf[n++] = '-';
  // Pads with zeros up to m digits: 7 with m = 3 becomes 007. The sign was stored first and does
  // not count toward m.
  for (int k = nd; k < m; ++k) buf[n++] = '0';
  while (nd > 0) buf[n++] = digits[--nd];
  if (n == 0 && w > 0) {  // Iw.0 of zero: a blank field
    out.append(std::size_t(w), ' ');
    return;
  }
  right(out, buf, n, w);
}

namespace {

// Works on the field that set_field has already recorded and does not record one itself. That lets
// the E and G writers use it while a report of asterisks still names their own descriptor.
void fixed_field(std::string& out, double x, int w, int d, int scale) {
  if (!std::isfinite(x)) {
    right(out, std::isnan(x) ? "NaN" : (x < 0 ? "-Infinity" : "Infinity"),
          std::isnan(x) ? 3 : (x < 0 ? 9 : 8), w);
    return;
  }
  // For fixed notation the scale factor changes the printed value: 0.5 under 1P prints as 5 with d
  // decimals.
  double v = scale == 0 ? x : x * std::pow(10.0, scale);
  char buf[MAX_DIGITS + 8];
  int n = 0;
  // signbit, unlike x < 0, also catches negative zero, and a negative value that rounds to zero
  // keeps its minus sign too.
  if (std::signbit(x)) buf[n++] = '-';
  // One byte is held back for the point added below, since to_chars prints none when d is 0.
  auto r = std::to_chars(buf + n, buf + sizeof buf - 1, std::fabs(v), std::chars_format::fixed, d);
  n = int(r.ptr - buf);
  if (d == 0) buf[n++] = '.';
  // The zero before the point is left out when the field has no room for it.
  int lead = std::signbit(x) ? 1 : 0;
  // With w = 3 and d = 2, 0.25 is first built as four characters and shrinks to .25, which fits.
  // Only a zero directly before the point may go; 10.25 would still end in asterisks.
  if (w > 0 && n > w && buf[lead] == '0' && buf[lead + 1] == '.') {
    std::memmove(buf + lead, buf + lead + 1, std::size_t(n - lead - 1));
    --n;
  }
  right(out, buf, n, w);
}

// Leaves in_work alone, as fixed_field does, so that G can fall back to it and still be reported
// as G. A negative e means that no exponent width was given.
void exp_field(std::string& out, double x, int w, int d, int e, int scale, char letter) {
  if (!std::isfinite(x)) {
    fixed_field(out, x, w, d, 0);
    return;
  }
  // Significant digits: 0.ddd (scale <= 0, with -scale leading zeros) or
  // scale digits before the point and d - scale + 1 after.
  int nd = scale <= 0 ? d + scale : d + 1;
  // No significant digit would remain, or more digits would be wanted before the point than nd
  // supplies; the copies below depend on this check.
  if (nd <= 0 || scale > d + 1) {
    stars(out, w);
    return;
  }
  char digits[MAX_DIGITS];
  int expo = 0;
  // Zero is handled apart so that its exponent prints as 00 under any scale. significant would
  // return expo 1 for it, which would show as E+01 with scale 0.
  if (x == 0.0) {
    std::memset(digits, '0', std::size_t(nd));
  } else {
    significant(std::fabs(x), nd, digits, expo);
  }
  // Moving the point right by `scale` places lowers the exponent by as much, so the value is
  // unchanged: 1.5 with d = 4 is 0.1500E+01, and under 1P it is 1.5000E+00.
  int ex = x == 0.0 ? 0 : expo - scale;

  char buf[MAX_DIGITS + 16];
  int n = 0;
  if (std::signbit(x)) buf[n++] = '-';
  int lead_zero_at = -1;
  if (scale <= 0) {
    lead_zero_at = n;
    buf[n++] = '0';
    buf[n++] = '.';
    // A negative scale trades significant digits for leading zeros, keeping d decimals: with d = 4
    // and scale -2, 1.5 prints as 0.0015E+03.
    for (int k = 0; k < -scale; ++k) buf[n++] = '0';
    std::memcpy(buf + n, digits, std::size_t(nd));
    n += nd;
  } else {
    std::memcpy(buf + n, digits, std::size_t(scale));
    n += scale;
    buf[n++] = '.';
    std::memcpy(buf + n, digits + scale, std::size_t(nd - scale));
    n += nd - scale;
  }
  int aex = ex < 0 ? -ex : ex;
  if (e < 0) {
    if (aex <= 99) {
      buf[n++] = letter;
      buf[n++] = ex < 0 ? '-' : '+';
      buf[n++] = char('0' + aex / 10);
      buf[n++] = char('0' + aex % 10);
    } else if (aex <= 999) {
      // The letter gives up its column to the third digit, so the exponent part is four characters
      // wide in both cases.
      buf[n++] = ex < 0 ? '-' : '+';
      buf[n++] = char('0' + aex / 100);
      buf[n++] = char('0' + aex / 10 % 10);
      buf[n++] = char('0' + aex % 10);
    } else {
      stars(out, w);
      return;
    }
  } else {
    int lim = 1;
    for (int k = 0; k < e && lim <= 1000000; ++k) lim *= 10;
    // lim is 10 to the power e: with e = 2 an exponent of 99 fits and 100 gives asterisks. The
    // letter is never dropped when the width was given explicitly.
    if (aex >= lim) {
      stars(out, w);
      return;
    }
    buf[n++] = letter;
    buf[n++] = ex < 0 ? '-' : '+';
    for (int k = e - 1, p = 1; k >= 0; --k) {
      p = 1;
      for (int j = 0; j < k; ++j) p *= 10;
      buf[n++] = char('0' + aex / p % 10);
    }
  }
  // Only the form with scale <= 0 has an optional zero before the point; with a positive scale
  // lead_zero_at stays -1 and the digits there are significant.
  if (w > 0 && n > w && lead_zero_at >= 0) {
    std::memmove(buf + lead_zero_at, buf + lead_zero_at + 1, std::size_t(n - lead_zero_at - 1));
    --n;
  }
  right(out, buf, n, w);
}

}  // namespace

void put_fixed(std::string& out, double x, int w, int d, int scale) {
  set_field('F', w, d, scale, x);
  fixed_field(out, x, w, d, scale);
}

void put_exp(std::string& out, double x, int w, int d, int e, int scale, char letter) {
  set_field(letter, w, d, scale, x);
  exp_field(out, x, w, d, e, scale, letter);
}

// Rounds to d digits first and picks the notation from the rounded value, so the choice agrees
// with what is printed. With d = 4, 99.996 becomes 100.0 in fixed form, while 9999.6 rounds up to
// 10^4 and goes to the E form.
void put_general(std::string& out, double x, int w, int d, int e, int scale) {
  set_field('G', w, d, scale, x);
  // The width of the exponent part: letter, sign and two digits, or letter, sign and e digits.
  // Fixed notation leaves these columns blank, so its numbers line up with the mantissas of E-form
  // neighbours.
  int trail = e < 0 ? 4 : e + 2;
  if (!std::isfinite(x)) {
    fixed_field(out, x, w, d, 0);
    return;
  }
  if (x == 0.0) {
    // Zero has no exponent to choose by and always takes fixed form, with d - 1 decimals: 0.000
    // for d = 4. Scale 0 is passed because the scale factor applies to the E form only.
    fixed_field(out, x, w > 0 ? w - trail : 0, d > 0 ? d - 1 : 0, 0);
    put_blanks(out, trail);
    return;
  }
  char digits[MAX_DIGITS];
  int expo = 0;
  significant(std::fabs(x), d > 0 ? d : 1, digits, expo);
  if (expo >= 0 && expo <= d) {
    // Fixed notation with d - expo decimals shows exactly the d rounded
    // digits: build it from them.
    char buf[MAX_DIGITS + 8];
    int n = 0;
    if (std::signbit(x)) buf[n++] = '-';
    int lead_zero_at = -1;
    // expo 0 means a value from 0.1 up to 1, so no digit stands before the point and the zero
    // written here may be dropped if room is short.
    if (expo == 0) {
      lead_zero_at = n;
      buf[n++] = '0';
    } else {
      std::memcpy(buf + n, digits, std::size_t(expo));
      n += expo;
    }
    buf[n++] = '.';
    std::memcpy(buf + n, digits + expo, std::size_t(d - expo));
    n += d - expo;
    // The number has to fit in the columns left of the trailing blanks, and a value that does not
    // fit fills just those with asterisks.
    int fw = w > 0 ? w - trail : 0;
    if (fw > 0 && n > fw && lead_zero_at >= 0) {
      std::memmove(buf + lead_zero_at, buf + lead_zero_at + 1, std::size_t(n - lead_zero_at - 1));
      --n;
    }
    right(out, buf, n, fw);
    put_blanks(out, trail);
  } else {
    exp_field(out, x, w, d, e, scale, 'E');
  }
}

// ---------------------------------------------------------------- parsing

namespace {

// A cursor over a NUL-terminated format. The references point at the buffers of the Format being
// parsed, so results and errors land there directly.
struct Parser {
  const char* s;
  std::size_t i = 0;
  std::vector<Op>& ops;
  std::string& lits;
  std::string& err;

  void skip() {
    while (s[i] == ' ') ++i;
  }
  bool number(int& v) {
    skip();
    // Without a digit v stays untouched, so a caller can preset a default and see that no number
    // was there.
    if (s[i] < '0' || s[i] > '9') return false;
    v = 0;
    while (s[i] >= '0' && s[i] <= '9') {
      v = v * 10 + (s[i] - '0');
      // The cap keeps every accepted number within the int16_t fields of Op.
      if (v > 9999) return false;
      ++i;
    }
    return true;
  }
  bool fail(const char* what) {
    // Always leaves a non-empty message, which is what marks a format as malformed, and returns
    // false so that callers can return it directly.
    err = std::string(what) + " at column " + std::to_string(i + 1) + " of format " + s;
    return false;
  }
};

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool parse_format(Parser& p, bool& open_end, int& revert) {
  // Indexes of the Open operations not yet closed, outermost first. A size of 1 means that the
  // parser is at the top level of the format.
  std::vector<int> stack;
  p.skip();
  if (p.s[p.i] != '(') return p.fail("expected '('");
  ++p.i;
  // The outer parenthesis is always operation 0; the writer recognises the end of the format by a
  // Close that jumps back to 0.
  p.ops.push_back({Op::Open, -1, 0, -1, 1, 0, 0});
  stack.push_back(0);
  revert = 0;
  for (;;) {
    p.skip();
    char c = p.s[p.i];
    if (c == '\0') return p.fail("missing ')'");
    if (c == ',') {
      // Commas are merely skipped, so they are optional between descriptors.
      ++p.i;
      continue;
    }
    if (c == '/') {
      p.ops.push_back({Op::Slash});
      ++p.i;
      continue;
    }
    if (c == ':') {
      p.ops.push_back({Op::Colon});
      ++p.i;
      continue;
    }
    if (c == '$') {
      ++p.i;
      p.skip();
      // Accepted only right before the outermost ')', so it cannot stand inside a group.
      if (p.s[p.i] != ')' || stack.size() != 1) return p.fail("'$' must end the format");
      open_end = true;
      continue;
    }
    if (c == ')') {
      ++p.i;
      int open = stack.back();
      stack.pop_back();
      p.ops.push_back({Op::Close});
      // Open and Close point at each other by index, because pointers would not survive the growth
      // of the vector.
      p.ops.back().jump = open;
      p.ops[std::size_t(open)].jump = int32_t(p.ops.size() - 1);
      if (stack.empty()) {
        p.skip();
        if (p.s[p.i] != '\0') return p.fail("text after the closing ')'");
        return true;
      }
      // A group closed at the top level is where a reverting format restarts.
      if (stack.size() == 1) revert = open;
      continue;
    }
    if (c == '\'' || c == '"') {
      char q = c;
      ++p.i;
      // The literal is kept as an offset and length in the shared pool, with doubled quotes
      // already reduced: 'it''s' is stored as the four characters it's.
      std::size_t at = p.lits.size();
      for (;;) {
        char t = p.s[p.i];
        if (t == '\0') return p.fail("unterminated text");
        ++p.i;
        if (t == q) {
          if (p.s[p.i] == q) {
            p.lits.push_back(q);
            ++p.i;
            continue;
          }
          break;
        }
        p.lits.push_back(t);
      }
      Op op{Op::Lit};
      op.jump = int32_t(at);
      op.len = int32_t(p.lits.size() - at);
      p.ops.push_back(op);
      continue;
    }
    int rep = 1;
    bool has_rep = false;
    if (c >= '0' && c <= '9') {
      if (!p.number(rep)) return p.fail("bad number");
      has_rep = true;
    } else if (c == '-' || c == '+') {
      // A signed scale factor.
      bool neg = c == '-';
      ++p.i;
      // A sign is allowed only in front of a scale factor, so a repeat count can never be
      // negative.
      if (!p.number(rep)) return p.fail("bad scale factor");
      p.skip();
      if (upper(p.s[p.i]) != 'P') return p.fail("expected P after a signed number");
      rep = neg ? -rep : rep;
      has_rep = true;
    }
    p.skip();
    c = upper(p.s[p.i]);
    if (c == 'P') {
      if (!has_rep) return p.fail("scale factor without its number");
      Op op{Op::Scale};
      // The scale factor travels in d, and the blank count of X below in w, instead of having
      // fields of their own. In 1PE12.4 the 1 is used up here and E12.4 is read on the next turn
      // with a repeat count of 1.
      op.d = int16_t(rep);
      p.ops.push_back(op);
      ++p.i;
      continue;
    }
    if (c == '(') {
      ++p.i;
      Op op{Op::Open};
      op.repeat = int16_t(rep);
      p.ops.push_back(op);
      stack.push_back(int(p.ops.size() - 1));
      continue;
    }
    if (c == 'X') {
      Op op{Op::X};
      op.w = int16_t(rep);
      p.ops.push_back(op);
      ++p.i;
      continue;
    }
    Op op{};
    switch (c) {
      case 'I': op.kind = Op::I; break;
      case 'F': op.kind = Op::F; break;
      case 'E': op.kind = Op::E; break;
      case 'D': op.kind = Op::D; break;
      case 'G': op.kind = Op::G; break;
      case 'A': op.kind = Op::A; break;
      default: return p.fail("unknown edit descriptor");
    }
    ++p.i;
    if (rep < 1) return p.fail("repeat count below 1");
    op.repeat = int16_t(rep);
    int w = -1;
    if (p.number(w)) op.w = int16_t(w);
    // Only A may go without a width; its w then stays -1, which put_text reads as the text's own
    // length.
    if (op.kind != Op::A && op.w < 0) return p.fail("field width missing");
    p.skip();
    if (p.s[p.i] == '.') {
      ++p.i;
      int d = 0;
      if (!p.number(d)) return p.fail("digits missing after '.'");
      if (op.kind == Op::I) {
        op.m = int16_t(d);
      } else if (op.kind == Op::A) {
        return p.fail("'.' after A");
      } else {
        op.d = int16_t(d > 99 ? 99 : d);
      }
    } else if (op.kind == Op::F || op.kind == Op::E || op.kind == Op::D || op.kind == Op::G) {
      return p.fail("decimals missing");
    }
    p.skip();
    // The exponent width shares m with the minimum digits of I; the two never meet in one
    // descriptor.
    if ((op.kind == Op::E || op.kind == Op::G) && upper(p.s[p.i]) == 'E') {
      ++p.i;
      int e = 0;
      if (!p.number(e)) return p.fail("exponent digits missing");
      op.m = int16_t(e);
    }
    p.ops.push_back(op);
  }
}

}  // namespace

void Format::parse() const {
  Parser p{text_, 0, ops_, literals_, error_};
  if (!parse_format(p, open_end_, revert_)) {
    // Drops the operations read before the error, so a malformed format holds none and check must
    // be asked before ops_ is walked.
    ops_.clear();
    literals_.clear();
  }
}

bool Format::check(std::string* message) const {
  // call_once lets several threads share one Format: the first parses, the others wait for it, and
  // afterwards the operations are only read. The format text is kept by pointer and must still
  // exist at this first use.
  std::call_once(once_, [this] { parse(); });
  if (message) *message = error_;
  return error_.empty();
}

// ---------------------------------------------------------------- writing

int format_items(std::string& out, const Format& fmt, std::span<const FmtItem> items,
                 bool& leave_open) {
  leave_open = false;
  if (!fmt.check()) return EINVAL;
  const std::vector<Op>& ops = fmt.ops_;
  const std::string& lits = fmt.literals_;
  int rc = 0;
  std::size_t next = 0;  // next item
  // Stays in force until the next P descriptor, also when the format starts over for further
  // items.
  int scale = 0;

  // Blanks of X descriptors not yet written: they are written only when a
  // character follows in the same record, so a record ends at its last value.
  int pending = 0;
  const auto flush_blanks = [&]() {
    if (pending > 0) put_blanks(out, pending);
    pending = 0;
  };

  // Group repeat counters, one per open group in progress.
  int counters[32];
  int depth = 0;
  std::size_t pc = 0;
  bool produced_data = false;  // a data descriptor used an item in this pass of the format
  for (;;) {
    const Op& op = ops[pc];
    switch (op.kind) {
      case Op::Open:
        if (pc != 0) {
          if (depth >= 32) return EINVAL;
          counters[depth++] = op.repeat;
        }
        ++pc;
        continue;
      case Op::Close: {
        std::size_t open = std::size_t(op.jump);
        if (open == 0) {
          // End of the format.
          if (next >= items.size() || !produced_data) {
            leave_open = fmt.open_end_;
            // The line will be continued, so its trailing blanks count and are written out.
            if (leave_open) flush_blanks();
            return rc;
          }
          // Blanks still pending would trail the record, so they are dropped before the newline.
          pending = 0;
          out.push_back('\n');
          produced_data = false;
          pc = std::size_t(fmt.revert_);
          if (pc != 0) {
            // Restarting at a group skips its Open operation, so its counter is set here instead.
            // With (A5,2(I3)), one text and four integers, the second record holds the last two
            // integers and A5 is not run again.
            counters[depth++] = ops[pc].repeat;
            ++pc;
          } else {
            ++pc;
          }
          continue;
        }
        // The counter includes the pass just ended: for 3(...) it goes 3, 2, 1 and the group is
        // left when it reaches 0, after three passes.
        if (--counters[depth - 1] > 0) {
          pc = open + 1;
        } else {
          --depth;
          ++pc;
        }
        continue;
      }
      case Op::Lit:
        flush_blanks();
        out.append(lits, std::size_t(op.jump), std::size_t(op.len));
        ++pc;
        continue;
      case Op::X:
        pending += op.w;
        ++pc;
        continue;
      case Op::Slash:
        pending = 0;
        out.push_back('\n');
        ++pc;
        continue;
      case Op::Colon:
        // Ends the output before literals that would otherwise still be written after the last
        // value.
        if (next >= items.size()) return rc;
        ++pc;
        continue;
      case Op::Scale:
        scale = op.d;
        ++pc;
        continue;
      default:
        break;
    }
    // A data descriptor, repeated op.repeat times.
    for (int r = 0; r < op.repeat; ++r) {
      // Checked before the blanks are flushed, so (I3,2X,I3) with a single item ends right after
      // the first field.
      if (next >= items.size()) return rc;
      flush_blanks();
      const FmtItem& it = items[next++];
      produced_data = true;
      int w = op.w;
      switch (op.kind) {
        case Op::I:
          if (it.kind == FmtItem::Kind::integer) {
            put_int(out, it.i, w, op.m);
          } else {
            // The item counts as used, so the following items still meet their own descriptors;
            // the error is remembered in rc and writing goes on.
            wrong_item(out, 'I', w, it);
            rc = EINVAL;
          }
          break;
        case Op::A:
          if (it.kind == FmtItem::Kind::text) {
            put_text(out, it.s, w);
          } else {
            wrong_item(out, 'A', w, it);
            rc = EINVAL;
          }
          break;
        case Op::G:
          // G takes an item of any type and formats it by its kind, so it never reports a
          // mismatch.
          if (it.kind == FmtItem::Kind::real) {
            put_general(out, it.r, w, op.d, op.m, scale);
          } else if (it.kind == FmtItem::Kind::integer) {
            put_int(out, it.i, w);
          } else {
            put_text(out, it.s, w);
          }
          break;
        default:  // F, E, D
          if (it.kind != FmtItem::Kind::real) {
            wrong_item(out, op.kind == Op::F ? 'F' : op.kind == Op::D ? 'D' : 'E', w, it);
            rc = EINVAL;
          } else if (op.kind == Op::F) {
            put_fixed(out, it.r, w, op.d, scale);
          } else {
            put_exp(out, it.r, w, op.d, op.m, scale, op.kind == Op::D ? 'D' : 'E');
          }
          break;
      }
    }
    ++pc;
  }
}

std::string format_text_items(const Format& fmt, std::span<const FmtItem> items) {
  // Takes the count before formatting and puts it back afterwards, so asterisks in this text leave
  // no trace in it. The return code is dropped: a malformed format simply gives an empty string.
  const FieldsTooNarrow kept = take_fields_too_narrow();
  std::string out;
  bool open = false;
  format_items(out, fmt, items, open);
  restore_fields_too_narrow(kept);
  return out;
}

int write_formatted_items(int unit, const Format& fmt, std::span<const FmtItem> items) {
  // One buffer per thread: the results writers format from two threads.
  thread_local std::string text;
  // Clearing first matters because the buffer still holds the previous write of this thread.
  text.clear();
  bool open = false;
  int rc = format_items(text, fmt, items, open);
  // A malformed format leaves no text and nothing is written. After a type mismatch the text holds
  // at least the asterisks, so the line is still written and the error returned at the end.
  if (rc != 0 && text.empty()) return rc;
  int wrc = write_open(unit, text);
  // write_open leaves the last record unfinished; it is completed here unless the format asked for
  // an open line.
  if (wrc == 0 && !open) wrc = write_record(unit);
  // A formatting error takes precedence over an error from writing.
  return rc != 0 ? rc : wrc;
}

}  // namespace korva
