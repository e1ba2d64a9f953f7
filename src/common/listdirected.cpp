// The free-form (list-directed) reader.
//
// One core, read_items, walks the values of a read over the records that a
// line source hands it; the unit form (read_list) and the in-memory form
// (read_list_lines) differ only in that source.
//
// Rules of a read, beyond those that the header states:
// - The end of a record acts as a blank: a comma that follows a value on the
//   next record is that value's separator, so "1" then ",2" reads 1 and 2,
//   while "1," then ",2" leaves the second item unchanged (two commas).
// - A comma before the first value of a read stands for a null value.
// - A quoted value ends on its own record: a quote left open at the end of a
//   record is an error (a missing quote would otherwise swallow the values
//   after it), and so is text that follows a closing quote without a
//   separator ('AB'CD).
// - A repeat count is a positive integer written directly before the `*`;
//   repetitions beyond the last item are dropped.
// - Reals are finite numbers: an overflow (1E400) is an error, an underflow
//   (1E-400) reads as zero of the same sign; INF and NAN are not numbers here.
// - A read of no items skips one record.
#include "common/listdirected.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <system_error>

#include "common/fileunits.h"

namespace korva {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* expected_text(ListItem::Kind kind) {
  switch (kind) {
    case ListItem::Kind::integer: return "an integer";
    case ListItem::Kind::real: return "a real number";
    case ListItem::Kind::text: return "a character value";
  }
  return "a value";
}

// The end of the bare value that starts at `from`: the next separator or the
// end of the record.
std::size_t value_end(std::string_view line, std::size_t from) {
  while (from < line.size() && !is_separator(line[from])) ++from;
  return from;
}

// An integer: an optional sign and digits, within the range of int32_t.
bool to_integer(std::string_view t, int32_t& v) {
  std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  if (i == t.size()) return false;
  for (std::size_t k = i; k < t.size(); ++k)
    if (!is_digit(t[k])) return false;
  if (t[0] == '+') t.remove_prefix(1);  // from_chars takes a minus sign only
  int32_t r = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), r);
  if (ec != std::errc{} || end != t.data() + t.size()) return false;
  v = r;
  return true;
}

// A real in any numeric form: [sign] digits [. digits] [exponent], with at
// least one digit in the mantissa; the exponent is E, e, D or d with an
// optional sign and digits, or a bare sign and digits (1.5+3 = 1.5E+3). The
// text is checked here and handed to from_chars in its E form, so that the
// conversion is exact (correctly rounded) and independent of the locale.
bool to_real(std::string_view t, double& v) {
  const std::size_t n = t.size();
  std::size_t i = 0;
  bool negative = false;
  if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  const std::size_t mantissa = i;
  long order = 0;  // decimal order of the first significant digit, before the exponent
  bool significant = false;
  std::size_t digits = 0;
  for (; i < n && is_digit(t[i]); ++i, ++digits) {
    if (t[i] != '0') significant = true;
    if (significant) ++order;
  }
  if (i < n && t[i] == '.') {
    for (++i; i < n && is_digit(t[i]); ++i, ++digits) {
      if (significant) continue;
      if (t[i] != '0') significant = true;
      else --order;
    }
  }
  if (digits == 0) return false;
  const std::size_t mantissa_end = i;
  std::size_t exp_sign = n, exp_digits = n;  // positions in t, n when absent
  if (i < n) {
    if (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd') ++i;
    else if (t[i] != '+' && t[i] != '-') return false;
    if (i < n && (t[i] == '+' || t[i] == '-')) exp_sign = i++;
    if (i == n) return false;
    exp_digits = i;
    long e = 0;
    for (; i < n; ++i) {
      if (!is_digit(t[i])) return false;
      e = std::min(e * 10 + (t[i] - '0'), 1000000L);
    }
    order += (exp_sign < n && t[exp_sign] == '-') ? -e : e;
  }

  // The E form: at most two characters longer than the text (a minus sign
  // kept, an E inserted). Only unusually long values need the heap.
  char small[64];
  std::string large;
  char* buf = small;
  if (n + 2 > sizeof small) {
    large.resize(n + 2);
    buf = large.data();
  }
  std::size_t len = 0;
  if (negative) buf[len++] = '-';
  for (std::size_t k = mantissa; k < mantissa_end; ++k) buf[len++] = t[k];
  if (exp_digits < n) {
    buf[len++] = 'e';
    if (exp_sign < n) buf[len++] = t[exp_sign];
    for (std::size_t k = exp_digits; k < n; ++k) buf[len++] = t[k];
  }
  double r = 0;
  auto [end, ec] = std::from_chars(buf, buf + len, r);
  if (end != buf + len) return false;
  if (ec == std::errc::result_out_of_range) {
    if (order > 0) return false;   // beyond the largest double
    r = negative ? -0.0 : 0.0;     // below the smallest: zero
  } else if (ec != std::errc{}) {
    return false;
  }
  v = r;
  return true;
}

// Stores one value into an item; false when the value is not of the item's
// kind (the item is then unchanged). `quoted` values are character values.
bool store(const ListItem& item, std::string_view value, bool quoted) {
  switch (item.kind) {
    case ListItem::Kind::integer: {
      int32_t v = 0;
      if (quoted || !to_integer(value, v)) return false;
      *static_cast<int32_t*>(item.target) = v;
      return true;
    }
    case ListItem::Kind::real: {
      double v = 0;
      if (quoted || !to_real(value, v)) return false;
      *static_cast<double*>(item.target) = v;
      return true;
    }
    case ListItem::Kind::text: {
      std::string& s = *static_cast<std::string*>(item.target);
      const std::size_t length = item.length > 0 ? std::size_t(item.length) : 0;
      s.assign(value.substr(0, std::min(length, value.size())));
      s.resize(length, ' ');
      return true;
    }
  }
  return false;
}

int value_error(ReadError& error, long record, std::size_t start, std::string_view found,
                std::span<const ListItem> items, std::size_t index) {
  if (error.first_record == 0) error.first_record = record;
  error.status = EINVAL;
  error.record = record;
  error.column = int(std::min<std::size_t>(start + 1, 1u << 30));
  error.expected = expected_text(items[index].kind);
  error.found.assign(found);
  error.item = int(index + 1);
  return EINVAL;
}

// The end of the file (IO_END) or an error of the unit while item `index`
// was sought.
int end_error(ReadError& error, int status, long record, std::span<const ListItem> items,
              std::size_t index) {
  error.status = status;
  error.record = record;
  error.column = 0;
  error.expected = index < items.size() ? expected_text(items[index].kind) : "";
  error.found.clear();
  error.item = index < items.size() ? int(index + 1) : 0;
  return status;
}

// The records of a unit.
struct UnitLines {
  int unit;
  std::string text;

  int next(std::string_view& line) {
    int rc = read_record(unit, text);
    if (rc == 0) line = text;
    return rc;
  }
  // Number of the last record read (0 when none).
  long record() const { return unit_record_number(unit); }
};

// Lines held in memory; line i is record i + 1.
struct MemoryLines {
  std::span<const std::string> lines;
  std::size_t& next_line;

  int next(std::string_view& line) {
    if (next_line >= lines.size()) return IO_END;
    line = lines[next_line++];
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return 0;
  }
  long record() const { return long(std::min(next_line, lines.size())); }
};

// The reading core: fills the items from the records of `lines`, starting
// at its next record. The record in hand is read from `pos` on; the rest of
// it is dropped when the read ends.
// Values left on the last record of a read that has filled its items: what
// follows the last value, separators aside, when it begins with a number (a
// value that belongs to no item, often one too many in the record before).
// Text that begins otherwise is a note beside the values and is skipped
// as the rest of a record always is; so is what follows a slash.
void note_leftover(ReadError& error, long record, std::string_view line, std::size_t pos) {
  while (pos < line.size() && (is_blank(line[pos]) || line[pos] == ',')) ++pos;
  if (pos >= line.size()) return;
  std::string_view first = line.substr(pos, value_end(line, pos) - pos);
  const std::size_t star = first.find('*');
  if (star != std::string_view::npos && star > 0 &&
      first.substr(0, star).find_first_not_of("0123456789") == std::string_view::npos) {
    first.remove_prefix(star + 1);  // r*value
  }
  double number = 0.0;
  if (!to_real(first, number)) return;
  std::size_t end = line.size();
  while (end > pos && is_blank(line[end - 1])) --end;
  error.record = record;
  error.leftover_column = int(std::min<std::size_t>(pos + 1, 1u << 30));
  error.leftover.assign(line.substr(pos, end - pos));
}

// Exactly three digits at `at`, not followed by a fourth.
bool three_digits(std::string_view line, std::size_t at) {
  if (at + 3 > line.size()) return false;
  for (std::size_t k = at; k < at + 3; ++k)
    if (!is_digit(line[k])) return false;
  return at + 3 == line.size() || !is_digit(line[at + 3]);
}

// Two or three digits from `at` up to `end`, and nothing else.
bool digit_group(std::string_view line, std::size_t at, std::size_t end) {
  if (end - at < 2 || end - at > 3) return false;
  for (std::size_t k = at; k < end; ++k)
    if (!is_digit(line[k])) return false;
  return true;
}

// The bare value [vstart, vend) of `line`: where it is an integer of one to
// three digits (a sign allowed) followed by commas and groups of digits that
// end in three (1,234,567.5, or 1,00,000.0 grouped in twos), a reader takes
// the commas for separators of digit groups; the number, through its last
// group of three, is noted once, and whether all its groups are threes.
void note_split_number(ReadError& error, long record, std::string_view line, std::size_t vstart,
                       std::size_t vend) {
  if (!error.split_numbers.empty()) {
    const SplitNumber& last = error.split_numbers.back();
    if (last.record == record && vstart < std::size_t(last.column) - 1 + last.text.size()) return;
  }
  std::string_view value = line.substr(vstart, vend - vstart);
  const std::size_t sign = (!value.empty() && (value[0] == '+' || value[0] == '-')) ? 1 : 0;
  const std::size_t digits = value.size() - sign;
  if (digits < 1 || digits > 3) return;
  for (std::size_t k = sign; k < value.size(); ++k)
    if (!is_digit(value[k])) return;
  SplitNumber n;
  n.record = record;
  n.column = int(std::min<std::size_t>(vstart + 1, 1u << 30));
  n.parts.emplace_back(value);
  // Groups of two or three digits go on the chain; a group of three not
  // followed by a digit (000 or 000.0) may end it, and the number ends at
  // the last such group.
  std::vector<std::string> chain;
  bool threes = true;
  std::size_t end = vend, noted_end = vend;
  while (end < line.size() && line[end] == ',') {
    const std::size_t next = value_end(line, end + 1);
    const bool ends = three_digits(line, end + 1);
    const bool inner = digit_group(line, end + 1, next);
    if (!ends && !inner) break;
    chain.emplace_back(line.substr(end + 1, next - end - 1));
    threes = threes && chain.back().size() >= 3;
    if (ends) {
      n.parts.insert(n.parts.end(), chain.begin(), chain.end());
      chain.clear();
      n.threes = threes;
      noted_end = next;
    }
    end = next;
    if (!inner) break;  // 10,000.0: the decimals end the number
  }
  if (n.parts.size() < 2) return;
  n.text.assign(line.substr(vstart, noted_end - vstart));
  error.split_numbers.push_back(std::move(n));
}

template <class Lines>
int read_items(Lines& lines, std::span<const ListItem> items, ReadError& error) {
  error = ReadError{};
  error.items = int(items.size());
  std::string_view line;
  if (items.empty()) {
    int rc = lines.next(line);
    return rc == 0 ? 0 : end_error(error, rc, lines.record(), items, 0);
  }
  const std::size_t n = items.size();
  std::size_t pos = 0;
  // True after a value (or a null r*) whose separator has not been seen:
  // a comma then is that separator; otherwise a comma is a null value.
  bool after_value = false;
  std::string unquoted;  // a quoted value without its quotes
  std::size_t i = 0;     // the item to fill next

  while (i < n) {
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    if (pos >= line.size()) {  // also before the first record
      int rc = lines.next(line);
      if (rc != 0) return end_error(error, rc, lines.record(), items, i);
      pos = 0;
      continue;
    }
    if (error.first_record == 0) error.first_record = lines.record();
    const char c = line[pos];
    if (c == ',') {
      ++pos;
      if (after_value) after_value = false;
      else ++i;  // an empty field: the item keeps its value
      continue;
    }
    if (c == '/') break;  // the remaining items keep their values

    // A repeat count: digits directly followed by '*'.
    const std::size_t start = pos;
    std::size_t count = 1;
    std::size_t k = pos;
    while (k < line.size() && is_digit(line[k])) ++k;
    if (k > pos && k < line.size() && line[k] == '*') {
      int32_t r = 0;
      auto [end, ec] = std::from_chars(line.data() + pos, line.data() + k, r);
      if (ec != std::errc{} || end != line.data() + k || r <= 0)
        return value_error(error, lines.record(), start,
                           line.substr(start, value_end(line, start) - start), items, i);
      count = std::size_t(r);
      pos = k + 1;
      if (pos >= line.size() || is_separator(line[pos])) {
        // r* alone: r null values.
        i = count < n - i ? i + count : n;
        after_value = true;
        continue;
      }
    }

    // The value itself, quoted or bare.
    const std::size_t vstart = pos;
    std::size_t vend = 0;
    std::string_view value;
    const bool quoted = line[pos] == '\'' || line[pos] == '"';
    if (quoted) {
      const char q = line[pos];
      unquoted.clear();
      bool closed = false;
      std::size_t from = pos + 1;
      for (;;) {
        std::size_t at = line.find(q, from);
        if (at == std::string_view::npos) break;
        if (at + 1 < line.size() && line[at + 1] == q) {  // a doubled quote: one quote
          unquoted.append(line.substr(from, at + 1 - from));
          from = at + 2;
          continue;
        }
        unquoted.append(line.substr(from, at - from));
        vend = at + 1;
        closed = true;
        break;
      }
      if (!closed)
        return value_error(error, lines.record(), vstart, line.substr(vstart), items, i);
      if (vend < line.size() && !is_separator(line[vend]))
        return value_error(error, lines.record(), vstart,
                           line.substr(vstart, value_end(line, vend) - vstart), items, i);
      value = unquoted;
    } else {
      vend = value_end(line, pos);
      value = line.substr(pos, vend - pos);
      note_split_number(error, lines.record(), line, vstart, vend);
    }
    for (std::size_t m = 0; m < count && i < n; ++m, ++i) {
      if (!store(items[i], value, quoted))
        return value_error(error, lines.record(), vstart, line.substr(vstart, vend - vstart),
                           items, i);
    }
    pos = vend;
    after_value = true;
  }
  if (i == n) note_leftover(error, lines.record(), line, pos);
  return 0;
}

}  // namespace

int read_list(int unit, std::span<const ListItem> items, ReadError& error) {
  UnitLines lines{unit, {}};
  return read_items(lines, items, error);
}

int read_list_lines(std::span<const std::string> lines, std::size_t& next_line,
                    std::span<const ListItem> items, ReadError& error) {
  MemoryLines source{lines, next_line};
  return read_items(source, items, error);
}

std::string shown_value(std::string_view value) {
  constexpr std::size_t SHOWN = 40;
  if (value.size() <= SHOWN) return std::string(value);
  return std::string(value.substr(0, SHOWN)) + "...";
}

std::string describe(const ReadError& error) {
  std::string s;
  if (error.record > 0) s = "line " + std::to_string(error.record);
  if (error.column > 0) {
    if (!s.empty()) s += ", ";
    s += "column " + std::to_string(error.column) + ": expected ";
    s += error.expected.empty() ? std::string("a value") : error.expected;
    s += ", found '" + shown_value(error.found) + "'";
    return s;
  }
  if (!s.empty()) s += ": ";
  if (error.status != 0 && error.status != IO_END) {
    s += "the file cannot be read (" + unit_error_text(error.status) + ")";
    return s;
  }
  s += "end of file";
  if (!error.expected.empty()) s += " while expecting " + error.expected;
  if (error.item > 0) s += " (item " + std::to_string(error.item) + ")";
  return s;
}

}  // namespace korva
