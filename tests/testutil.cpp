// The helpers of tests/testutil.h that read the manual's text with regular
// expressions, and that fill input tables, compiled apart from the tests
// that call them.
#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "testutil.h"

#include "common/inputtables.h"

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

void user_moment_curvature_set(int s, const std::vector<std::pair<double, MomentCurvaturePoints>>& curves) {
  MPHI.NMPHI = std::max(MPHI.NMPHI, s);
  MPHI.MPNCRV(s) = int32_t(curves.size());
  for (int m = 1; m <= MPHI.MPNCRV(s); ++m) {
    const auto& [load, points] = curves[std::size_t(m - 1)];
    MPHI.MPAXL(s, m) = load;
    MPHI.MPNPT(s, m) = int32_t(points.size());
    for (int k = 1; k <= MPHI.MPNPT(s, m); ++k) {
      MPHI.MPMOM(s, m, k) = points[std::size_t(k - 1)].first;
      MPHI.MPCURV(s, m, k) = points[std::size_t(k - 1)].second;
    }
  }
}

}  // namespace korva::test
