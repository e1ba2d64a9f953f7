// What the README says a flexible cap far too stiff ends with, on the
// flexible-cap example: the stiffest modulus it names as completing does
// complete, and those it names as ending on a zero pivot of the plate's
// equations end so.
#include <gtest/gtest.h>

#include <string>

#include "common/status.h"
#include "testutil.h"

namespace korva {
namespace {

constexpr int STATUS_REC = 11;

std::string readme() { return test::read_file(std::string(KORVA_TEST_DATA) + "/../../README.md"); }

// The flexible-cap example with the plate's Young's modulus `E` (psi).
std::string with_modulus(const std::string& E) {
  return test::replaced(test::example_input("flexible-cap.inp"), " 0.0 0.0 4 4 3.6E6 0.2 ",
                        " 0.0 0.0 4 4 " + E + " 0.2 ");
}

TEST(StiffPlateManual, APlateFarTooStiffEndsAsTheReadmeSays) {
  const std::string text = readme();
  const auto completes = test::stated_numbers(text, R"(the moduli tried up to (\S+) psi)");
  const auto pivot = test::stated_numbers(text, R"(naming the node \((\S+), (\S+) and (\S+) psi end so;)");
  ASSERT_EQ(completes.size(), 1u) << "the flexible cap of the README";
  ASSERT_EQ(pivot.size(), 3u) << "the flexible cap of the README";

  const test::InputRun stiff(with_modulus("3.6E14"));
  EXPECT_EQ(completes[0], 3.6e14);
  ASSERT_EQ(stiff.status, status::OK);
  const auto stat = test::read_lines(test::run_file(stiff.dir, STATUS_REC));
  std::size_t completed = 0;
  for (const auto& line : stat) completed += line == "    1 ANALYSIS COMPLETED" ? 1 : 0;
  EXPECT_EQ(completed, 2u);  // both load cases

  EXPECT_EQ(pivot[0], 5.0e29);
  EXPECT_EQ(test::InputRun(with_modulus("5E29")).status, status::PLATE_PIVOT);
}

}  // namespace
}  // namespace korva
