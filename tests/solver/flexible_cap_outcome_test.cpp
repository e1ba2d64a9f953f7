// The outcome lines of a case that the flexible cap solved: where a step of
// the plate was not taken because every pile stood beyond the end of its
// axial curve there, the case that ends short (or where no step converged)
// says why on the results, summary and runtime files, as a case of the
// rigid cap does; a case that ended short for another reason does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "report/report_fixture.h"
#include "solver/solver.h"

namespace korva {
namespace {

const std::string GAVE_OUT_1 =
    "                      A LARGER SHARE OF THE LOAD LEAVES EVERY PILE BEYOND THE END OF ITS AXIAL CURVE:";
const std::string GAVE_OUT_2 = "                      THE LOAD EXCEEDS WHAT THE PILES CARRY ALONG THEIR AXES";

class FlexibleCapOutcome : public test::ReportTest {
 protected:
  long count(const std::string& file, const std::string& line) {
    const std::vector<std::string> l = lines(file);
    return long(std::count(l.begin(), l.end(), line));
  }
};

TEST_F(FlexibleCapOutcome, APlateThatGaveOutSaysWhy) {
  struct Case {
    const char* what;
    double fraction;
    bool gave_out;
    const char* status;
    long why;  // times each file gives the reason
  };
  const Case cases[] = {
      {"short, the piles gave out", 0.9311, true, "    2 SOLUTION AT    93.11 % OF THE TOTAL LOAD", 1},
      {"no step taken, the piles gave out", 0.0, true, "    3 NO CONVERGENCE ON PILE CAP", 1},
      {"short for another reason", 0.9311, false, "    2 SOLUTION AT    93.11 % OF THE TOTAL LOAD", 0},
      {"completed", 1.0, true, "    1 ANALYSIS COMPLETED", 0},
  };
  const std::pair<int, const char*> files[] = {
      {unit::RESULTS, ".results"}, {unit::SUMMARY, ".summary"}, {unit::STATUS, ".status"}, {unit::RUNTIME, ".runtime"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = c.what;
    for (const auto& [u, suffix] : files) ASSERT_EQ(open_unit(u, dir.file(name + suffix)), 0);
    flexible_cap_outcome(c.fraction, c.gave_out);
    EXPECT_EQ(count(name + ".status", c.status), 1);
    for (const char* f : {".results", ".summary", ".runtime"}) {
      EXPECT_EQ(count(name + f, GAVE_OUT_1), c.why) << f;
      EXPECT_EQ(count(name + f, GAVE_OUT_2), c.why) << f;
    }
  }
}

}  // namespace
}  // namespace korva
