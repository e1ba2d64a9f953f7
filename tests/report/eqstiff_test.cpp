// The pile blocks of the equivalent stiffness file, read back by the columns
// that the reader of the stiffness estimation uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "capstiffness/capstiffness.h"
#include "common/status.h"
#include "report/report.h"
#include "report/report_fixture.h"

namespace korva {
namespace {

class EquivalentStiffness : public test::ReportTest {
 protected:
  // Pile p on property set p with INC increments of spacing h.
  static void pile(int p, int inc, double h) {
    PILTAB.IPROP(p) = p;
    SECTAB.INC(p) = inc;
    SECTAB.HINC(p) = h;
  }
};

// The number in columns first..last of a line (blank: 0).
double columns(const std::string& line, int first, int last) {
  if (std::size_t(first) > line.size()) return 0.0;
  const std::string f = line.substr(std::size_t(first - 1), std::size_t(last - first + 1));
  return f.find_first_not_of(' ') == std::string::npos ? 0.0 : std::stod(f);
}

TEST_F(EquivalentStiffness, ThreeDimensionalBlocksReadBackByTheirColumns) {
  RUNCTL.NPILE = 2;
  const double h = 3.33333333;
  pile(1, 10, h);
  pile(2, 2, 6.0);
  EQSTIF.EQSTOP(1, 1) = -12345.678;
  EQSTIF.EQSTOP(1, 2) = 2.5e7;
  EQSTIF.EQSTOP(1, 3) = 0.0;
  EQSTIF.EQSTOP(1, 4) = h;
  EQSTIF.EQSTOP(2, 4) = 6.0;
  for (int j = 4; j <= 14; ++j) {
    EQSTIF.EQSNOD(1, j, 1) = (j - 4) * h;
    EQSTIF.EQSNOD(1, j, 2) = j == 5 ? 2.5e3 : 100.0 * j;
    EQSTIF.EQSNOD(1, j, 3) = j == 5 ? 4.0e3 : 100.0 * j;  // equal moduli elsewhere
  }
  EQSTWR();
  const auto f = lines("eqstiff");
  // Pile 1: 5 lines and 11 node lines; pile 2: 5 lines and 3 node lines.
  ASSERT_EQ(f.size(), std::size_t(5 + 11 + 5 + 3));
  EXPECT_EQ(f[0], "* PILE GROUP *     1");
  EXPECT_EQ(f[1], "       * PILE TOP EQUIVALENT STIFFNESSES");
  EXPECT_EQ(f[3], "       * EQUIVALENT STIFFNESSES ALONG PILE");
  EXPECT_EQ(f[16], "* PILE GROUP *     2");

  // Pile-top line: columns 1-17, 18-34, 35-51, 8 digits.
  EXPECT_EQ(f[2], "      -12345.6780       25000000.0       0.00000000 ");
  EXPECT_DOUBLE_EQ(columns(f[2], 1, 17), -12345.678);
  EXPECT_DOUBLE_EQ(columns(f[2], 18, 34), 2.5e7);
  EXPECT_DOUBLE_EQ(columns(f[2], 35, 51), 0.0);
  // Node spacing in columns 7-22, with all its digits.
  EXPECT_EQ(f[4], "            3.33333333 ");
  const double spacing = columns(f[4], 7, 22);
  EXPECT_DOUBLE_EQ(spacing, h);

  // Node lines: the reader takes columns 24-40 and 41-57 and keeps the larger.
  std::vector<double> modulus;
  for (int k = 0; k < 11; ++k) {
    const std::string& line = f[5 + std::size_t(k)];
    EXPECT_NEAR(columns(line, 7, 22), k * h, 1.0e-7) << k;  // 8 digits
    modulus.push_back(std::max(columns(line, 24, 40), columns(line, 41, 57)));
  }
  EXPECT_EQ(f[5], "            0.00000000       400.000000       400.000000 ");
  EXPECT_EQ(modulus[0], 400.0);
  EXPECT_EQ(modulus[1], 4.0e3);  // 2.5e3 and 4.0e3: the larger
  EXPECT_EQ(modulus[10], 1400.0);
}

TEST_F(EquivalentStiffness, TwoDimensionalBlocksCarryTwoValues) {
  RUNCTL.NPILE = 1;
  RUNCTL.IANTYP = 2;
  pile(1, 1, 12.0);
  EQSTIF.EQSTOP(1, 1) = 50.0;
  EQSTIF.EQSTOP(1, 2) = 1000.0;
  EQSTIF.EQSTOP(1, 3) = 12.0;  // the node spacing
  EQSTIF.EQSNOD(1, 4, 2) = 30.0;
  EQSTIF.EQSNOD(1, 5, 1) = 12.0;
  EQSTIF.EQSNOD(1, 5, 2) = 1.0e-51;  // below 1e-50: zero
  EQSTWR2D();
  const std::vector<std::string> expected = {
      "* PILE GROUP *     1",
      "       * PILE TOP EQUIVALENT STIFFNESSES",
      "       50.0000000       1000.00000 ",
      "       * EQUIVALENT STIFFNESSES ALONG PILE",
      "            12.0000000 ",
      "            0.00000000       30.0000000 ",
      "            12.0000000       0.00000000 ",
  };
  EXPECT_EQ(lines("eqstiff"), expected);
}

TEST_F(EquivalentStiffness, NothingWhileSpringsAreReadBackOrWithoutPiles) {
  struct Case {
    int32_t npile, ilinsp;
  };
  for (const Case c : {Case{3, 1}, Case{0, 0}}) {
    ASSERT_EQ(open_unit(unit::EQSTIFF, dir.file("eqstiff")), 0);
    ASSERT_EQ(write_record(unit::EQSTIFF, "LOAD CASE :     1"), 0);
    RUNCTL.NPILE = c.npile;
    CURCTL.ILINSP = c.ilinsp;
    pile(1, 10, 1.0);
    EQSTWR();
    EQSTWR2D();
    EXPECT_EQ(lines("eqstiff"), std::vector<std::string>{"LOAD CASE :     1"}) << c.npile;
  }
}

// The read-back of the stiffness estimation: a file that cannot be opened is
// named as the file of its Names.dat record (a directory in its place, say),
// not taken for a file that ends early; an empty one lacks the block of its
// first pile.
TEST_F(EquivalentStiffness, AFileThatCannotBeReadBackIsNamed) {
  struct Case {
    const char* what;
    bool directory;
    int32_t status;
    std::string detail;
  } const cases[] = {
      {"a directory", true, status::FILE_OPEN,
       "FILE OF Names.dat RECORD 19 CANNOT BE OPENED: '" + dir.file("eqk") + "' (Is a directory)"},
      {"an empty file", false, status::EARLY_END,
       "EQUIVALENT STIFFNESS FILE " + dir.file("eqk") + ": THE BLOCK OF PILE 1 IS MISSING OR INCOMPLETE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    close_all_units();
    std::filesystem::remove_all(dir.file("eqk"));
    if (c.directory) {
      std::filesystem::create_directory(dir.file("eqk"));
    } else {
      test::write_file(dir.file("eqk"), "");
    }
    reset_run_control();
    FILNAM.NAME[namesdat::EQSTIFF] = dir.file("eqk");
    RUNCTL.NPILE = 1;
    RUNCTL.IANTYP = 3;
    pile(1, 2, 6.0);
    int32_t status = 0;
    EQSTFRD(status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(RUNCTL.ERRDET.find(c.detail), 0u) << RUNCTL.ERRDET;
    EXPECT_FALSE(unit_is_open(unit::EQSTIFF));
  }
}

}  // namespace
}  // namespace korva
