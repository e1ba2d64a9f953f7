// Values that read and convert but that the numbers of the analysis cannot
// carry: the run is refused where the first quantity derived from them is no
// finite number, naming that quantity and its pile, instead of printing and
// using curves of NaN with status 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/status.h"
#include "testutil.h"

namespace korva {
namespace {

TEST(OutOfRangeValues, AreRefusedWhereTheyMakeANumberNotFinite) {
  const std::string input = test::fixture("minimal-3d.inp");
  const std::string layer = " 57.6 0.0 35.0 90.0 0.0 0.0 0.0 0.0 0.0\n";
  struct Case {
    const char* what;
    std::string from, to;  // the text replaced in the minimal input
    int32_t status;
    std::vector<std::string> message;  // lines of the end-of-run message after its head
  } const cases[] = {
      {"a unit weight of -1E308", layer, " -1E308 0.0 35.0 90.0 0.0 0.0 0.0 0.0 0.0\n",
       status::BAD_VALUE,
       {"     GENERATED AXIAL LOAD-SETTLEMENT CURVE 1 OF PILE 1 (PILE PROPERTY SET 1), POINT 1:",
        "       NO FINITE NUMBER; THE SOIL LAYER OR PILE VALUES IT IS GENERATED FROM ARE OUT OF RANGE"}},
      {"a friction angle of -1E308", layer, " 57.6 0.0 -1E308 90.0 0.0 0.0 0.0 0.0 0.0\n",
       status::BAD_VALUE,
       {"     GENERATED AXIAL LOAD-SETTLEMENT CURVE 1 OF PILE 1 (PILE PROPERTY SET 1), POINT 1:"}},
      // GJ is the sixth value of the section's property line (lb in2).
      {"a torsional rigidity of -1", " 0.0 5.7105E10 ", " 0.0 -1.0 ", status::TORSION_RIGIDITY,
       {"     PILE 1, PILE PROPERTY SET 1, SECTION 1: GJ = -1.0000E+00 IN INTERNAL UNITS, EXPECTED A "
        "POSITIVE VALUE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = input;
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    test::InputRun run(text);
    EXPECT_EQ(run.status, c.status);
    const std::vector<std::string> message = run.end_message();
    ASSERT_GE(message.size(), 2u + c.message.size());
    EXPECT_EQ(message[0], "     * ERROR IN ANALYSIS *");
    for (std::size_t k = 0; k < c.message.size(); ++k) EXPECT_EQ(message[2 + k], c.message[k]);
  }
}

}  // namespace
}  // namespace korva
