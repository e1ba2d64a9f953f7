// What the manual says a flexible cap far stiffer than its piles ends with
// (docs/flexible-cap.md, "A plate far stiffer than what holds it"), on the
// flexible-cap example: the stiffest modulus it names as completing does
// complete, both cases, with the piles carrying the 400 kips of each.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/status.h"
#include "testutil.h"

namespace korva {
namespace {

constexpr int STATUS_REC = 11;

std::string manual() { return test::read_file(std::string(KORVA_TEST_DATA) + "/../../docs/flexible-cap.md"); }

// The flexible-cap example with the plate's Young's modulus `E` (psi).
std::string with_modulus(const std::string& E) {
  return test::replaced(test::example_input("flexible-cap.inp"), " 0.0 0.0 4 4 3.6E6 0.2 ",
                        " 0.0 0.0 4 4 " + E + " 0.2 ");
}

TEST(StiffPlateManual, APlateFarTooStiffEndsAsTheManualSays) {
  const std::string text = manual();
  const auto completes = test::stated_numbers(text, R"(the moduli tried from (\S+)\s+to (\S+) psi complete)");
  ASSERT_EQ(completes.size(), 2u) << "the flexible cap of docs/flexible-cap.md";

  const test::InputRun stiff(with_modulus("1E36"));
  EXPECT_EQ(completes[1], 1.0e36);
  ASSERT_EQ(stiff.status, status::OK);
  const auto stat = test::read_lines(test::run_file(stiff.dir, STATUS_REC));
  std::size_t completed = 0;
  for (const auto& line : stat) completed += line == "    1 ANALYSIS COMPLETED" ? 1 : 0;
  EXPECT_EQ(completed, 2u);  // both load cases
  double carried[2] = {};
  int block = -1;
  for (const auto& line : test::read_lines(stiff.dir.file("fort.9"))) {
    if (line.find("PILES AT THE FINAL PLATE DISPLACEMENT") != std::string::npos) ++block;
    if (line.rfind("FFF", 0) != 0 || block < 0 || block > 1) continue;
    std::istringstream in(line.substr(3));
    double along_x = 0.0;
    in >> along_x;
    carried[block] -= along_x;
  }
  for (double c : carried) EXPECT_NEAR(c, 400000.0, 400.0);
}

}  // namespace
}  // namespace korva
