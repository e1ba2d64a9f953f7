#include "common/fieldwriters.h"

#include <gtest/gtest.h>

#include "common/fileunits.h"
#include "testutil.h"

namespace korva {
namespace {

constexpr int UNIT = 60;

class FieldWriters : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(open_unit(UNIT, dir.file("table.txt")), 0); }
  void TearDown() override { close_unit(UNIT); }
  std::string written() {
    close_unit(UNIT);
    return test::read_file(dir.file("table.txt"));
  }
  test::TempDir dir;
};

struct RealCase {
  int w, n;
  double x;
  const char* field;
};

TEST_F(FieldWriters, RealNotationFollowsTheMagnitude) {
  const RealCase cases[] = {
      {10, 3, 123.4, "     123.4"},     // log10 = 2.09: 1 decimal
      {10, 3, 0.5, "     0.500"},      // truncated log10 is 0: 3 decimals
      {10, 3, 0.05, "   0.05000"},     // truncated log10 is -1, one lower: 5 decimals
      {10, 3, 1234.0, " 1.234E+03"},   // at or above 10^3: scientific
      {10, 3, 0.009, " 9.000E-03"},    // at or below 10^-2: scientific
      {10, 3, 999.96, "    1000.0"},   // below 10^3, 1 decimal, rounds up
      {10, 3, 1000.0, " 1.000E+03"},
      {10, 3, -0.0, "     0.000"},     // zero is printed without sign
      {10, 3, 1.0e-60, "     0.000"},
      {10, 3, 0.0, "     0.000"},
      {12, 5, 0.0002, " 2.00000E-04"},  // k = -4, 9 decimals > n + 2: scientific
      {12, 5, 0.0011, " 1.10000E-03"},  // log10 = -2.96, k = -3, 8 decimals > n + 2
      {12, 5, 0.011, "   0.0110000"},   // log10 = -1.96, k = -2, 7 decimals = n + 2: fixed
      {10, 3, -45.678, "    -45.68"},
      {4, 3, 123456.0, "****"},
      {12, 3, 1.0e-40, "   1.000E-40"},
  };
  for (const RealCase& c : cases) OUTREAL(UNIT, c.w, c.n, c.x);
  OUTEOL(UNIT);
  std::string expected;
  for (const RealCase& c : cases) expected += c.field;
  EXPECT_EQ(written(), expected + " \n");
}

TEST_F(FieldWriters, TextsBlanksAndLineEnds) {
  OUTINT(UNIT, 5, -42);
  OUTBLK(UNIT, 0);  // nothing, the line stays open
  OUTBLK(UNIT, 2);
  OUTS10(UNIT, "PILE");
  OUTS6(UNIT, "ABCDEFGH");
  OUTA1(UNIT, "XYZ");
  OUTA2(UNIT, "XYZ");
  OUTA3(UNIT, "XYZ");
  OUTTXT(UNIT, std::string(256, ' '));
  OUTTXT(UNIT, "abc" + std::string(253, ' '));
  OUTEOL(UNIT);
  OUTTXT(UNIT, "");
  OUTEOL(UNIT);
  EXPECT_EQ(written(), "  -42   PILE        ABCDEF XXYXYZabc \n \n");
}

TEST(PutFields, LineBufferColumns) {
  std::string line(5, '#');
  int column = 2;
  PUTBLK(line, 0, column);
  EXPECT_EQ(column, 2);
  PUTREAL(line, 10, 3, 0.5, column);  // fixed notation starts at 10^0 here
  PUTREAL(line, 10, 3, 2.5, column);
  PUTBLK(line, 3, column);
  EXPECT_EQ(column, 25);
  EXPECT_EQ(line, "## 5.000E-01     2.500   ");
}

}  // namespace
}  // namespace korva
