// Small helpers for the fixed-length texts of the engine (names, titles,
// report lines): trailing blanks and lengths.
#pragma once

#include <string>
#include <string_view>

namespace korva {

// The text without its trailing blanks.
inline std::string_view trim_right(std::string_view s) {
  std::size_t last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

// The text without its leading and trailing blanks (a unit label, a name).
inline std::string_view trim(std::string_view s) {
  s = trim_right(s);
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

// The text as a character variable of n characters holds it: cut, or padded
// with blanks on the right.
inline std::string fixed_length(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, n));
  out.resize(n, ' ');
  return out;
}

}  // namespace korva
