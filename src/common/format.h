// The formatter of edit descriptors: every fixed-column record of the engine
// is written through it.
//
// A format is written once, in the engine's own notation, e.g.
//     const Format EXTIME_SHORT("(A24,I5,A3)");
// and parsed and checked when first used. Descriptors:
//   Iw, Iw.m        integer right-aligned in w columns, at least m digits
//   Fw.d            fixed notation, d decimals (the point is printed also for
//                   d = 0; the zero before the point only where there is room)
//   Ew.d, Ew.dEe    0.12345E+02; with the scale factor 1P: 1.23450E+01
//   Dw.d            as E with the letter D
//   Gw.d            fixed notation with d significant digits in w-4 columns
//                   followed by 4 blanks when the value rounded to d digits lies
//                   in [0.1, 10^d), else the E form (1P applies to that form only)
//   Aw, A           text (a shorter text right-aligned, a longer one cut)
//   nX              n blanks (written only when a character follows in the
//                   same record: a record ends at its last value)
//   'text', "text"  literal text (a doubled quote stands for one)
//   kP              scale factor for the E, D, F and G descriptors that follow
//   /               ends the record
//   k(...)          repeats a group; a repeat count also stands before one
//                   descriptor (3I5)
//   :               stops when no item is left
//   $               (last) leaves the line open, so the next write continues it
// A value that does not fit its field prints w asterisks; an exponent beyond
// two digits is written with three digits and no letter (1.23450+100).
// Output stops at the first data descriptor for which no item is left; items
// left at the end of the format start a new record and the format continues
// from its last top-level group (or from its beginning).
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/fileunits.h"

namespace korva {

// One item of a formatted write.
struct FmtItem {
  enum class Kind : uint8_t { integer, real, text };
  Kind kind;
  int64_t i = 0;
  double r = 0.0;
  std::string_view s;
};

namespace format_detail {
struct Op {
  enum Kind : uint8_t { I, F, E, D, G, A, X, Lit, Slash, Colon, Scale, Open, Close };
  Kind kind;
  int16_t w = -1;     // field width (-1: none given, for A)
  int16_t d = 0;      // decimals / digits
  int16_t m = -1;     // I: minimum digits; E/D/G: exponent digits (-1: none given)
  int16_t repeat = 1;
  int32_t jump = 0;   // Open: index of its Close; Close: index of its Open; Lit: offset
  int32_t len = 0;    // Lit: length
};
}  // namespace format_detail

class Format {
 public:
  constexpr explicit Format(const char* text) : text_(text) {}
  Format(const Format&) = delete;
  Format& operator=(const Format&) = delete;

  const char* text() const { return text_; }
  // Parses the format on first use; false with a message when it is malformed.
  bool check(std::string* message = nullptr) const;

 private:
  friend int format_items(std::string&, const Format&, std::span<const FmtItem>, bool&);
  void parse() const;

  const char* text_;
  mutable std::once_flag once_;
  mutable std::vector<format_detail::Op> ops_;
  mutable std::string literals_;
  mutable std::string error_;
  mutable bool open_end_ = false;  // trailing $
  mutable int revert_ = 0;         // op index where a reverting format restarts
};

// Formats the items: records are separated by '\n'; `leave_open` is set when
// the format ends in $. Returns 0, or EINVAL for a malformed format or an
// item whose type does not fit its descriptor (that field prints asterisks).
int format_items(std::string& out, const Format& fmt, std::span<const FmtItem> items,
                 bool& leave_open);

// ---- single fields, appended to `out` (used by the report-field writers) ----
void put_int(std::string& out, int64_t value, int w, int m = -1);
void put_fixed(std::string& out, double x, int w, int d, int scale = 0);
void put_exp(std::string& out, double x, int w, int d, int e = -1, int scale = 0, char letter = 'E');
void put_general(std::string& out, double x, int w, int d, int e = -1, int scale = 0);
void put_text(std::string& out, std::string_view s, int w = -1);
void put_blanks(std::string& out, int n);

// ---- building the item list of a write ----
namespace format_detail {
struct ItemList {
  static constexpr int inline_items = 32;
  FmtItem fixed[inline_items];
  std::vector<FmtItem> more;
  int n = 0;
  void push(const FmtItem& it) {
    if (n < inline_items) {
      fixed[n++] = it;
      return;
    }
    if (more.empty()) more.assign(fixed, fixed + n);
    more.push_back(it);
    ++n;
  }
  std::span<const FmtItem> span() const {
    return n <= inline_items ? std::span<const FmtItem>(fixed, std::size_t(n))
                             : std::span<const FmtItem>(more);
  }
};

template <class T>
void add(ItemList& l, const T& v) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    static_assert(!std::is_same_v<U, bool>, "no logical items");
  } else if constexpr (std::is_integral_v<U>) {
    l.push({FmtItem::Kind::integer, int64_t(v), 0.0, {}});
  } else if constexpr (std::is_floating_point_v<U>) {
    l.push({FmtItem::Kind::real, 0, double(v), {}});
  } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
    l.push({FmtItem::Kind::text, 0, 0.0, std::string_view(v)});
  } else {
    // A sequence of values (std::span, std::vector, std::array): its elements
    // are items in order, as an array in an output list.
    for (const auto& e : v) add(l, e);
  }
}
}  // namespace format_detail

// Formats the items into a text (records separated by '\n'), leaving the
// count of fields too narrow (common/fileunits.h) as it found it: the text
// is a message, or a probe of whether a value fits a width, not yet a line
// of a file.
std::string format_text_items(const Format& fmt, std::span<const FmtItem> items);

// Formats the items into a text whose records are separated by '\n' (no
// newline after the last record).
template <class... A>
std::string format_text(const Format& fmt, const A&... args) {
  format_detail::ItemList l;
  (format_detail::add(l, args), ...);
  return format_text_items(fmt, l.span());
}

// Writes the items on a unit: the first record continues the unit's open
// line; the last record stays open when the format ends in $.
int write_formatted_items(int unit, const Format& fmt, std::span<const FmtItem> items);

template <class... A>
int write_formatted(int unit, const Format& fmt, const A&... args) {
  format_detail::ItemList l;
  (format_detail::add(l, args), ...);
  return write_formatted_items(unit, fmt, l.span());
}

// Writes the items on a unit as write_formatted does, for a line that echoes
// values the run accepted from a file it read (the input data file, a plate
// model): a value too wide for its field is warned of at the end of the run,
// it is no result lost from the file (InputEchoScope).
template <class... A>
int write_input_echo(int unit, const Format& fmt, const A&... args) {
  const InputEchoScope echo(unit);
  return write_formatted(unit, fmt, args...);
}

}  // namespace korva
