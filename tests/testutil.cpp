// The helpers of tests/testutil.h that read the manual's text with regular
// expressions, compiled apart from the tests that call them.
#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "testutil.h"

namespace korva::test {

std::vector<double> stated_numbers(const std::string& text, const std::string& pattern) {
  const std::string flat = std::regex_replace(text, std::regex("\\s+"), " ");
  std::smatch m;
  if (!std::regex_search(flat, m, std::regex(pattern))) return {};
  std::vector<double> v;
  for (std::size_t k = 1; k < m.size(); ++k) {
    std::string number = m[k].str();  // thousands written 60,507
    number.erase(std::remove(number.begin(), number.end(), ','), number.end());
    v.push_back(std::stod(number));
  }
  return v;
}

}  // namespace korva::test
