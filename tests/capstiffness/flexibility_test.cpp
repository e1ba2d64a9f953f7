// The stiffness matrices of the flexibility estimation, read back from the
// flexibility scratch file as the solvers and the DOF set-up write it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "capstiffness/capstiffness.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/runctl.h"
#include "common/unitnumbers.h"
#include "report/report.h"
#include "report/report_fixture.h"

namespace korva {
namespace {

class Flexibility : public test::ReportTest {
 protected:
  void SetUp() override {
    test::ReportTest::SetUp();
    FILNAM.NAME[namesdat::FLEXSCR] = dir.file("flex");
    ASSERT_EQ(open_unit(unit::RUNTIME, dir.file("runtime")), 0);
    ASSERT_EQ(open_unit(unit::FLEXSCR, FILNAM.NAME[namesdat::FLEXSCR]), 0);
    renew(CSEFLG);
  }
  // The records of a two-dimensional case of one point: column j of the
  // flexibility matrix F (displacement per unit load of DOF j).
  void write_columns(const double F[3][3]) {
    for (int j = 0; j < 3; ++j) {
      const double v[3] = {F[0][j], F[1][j], F[2][j]};
      write_scratch_record(unit::FLEXSCR, 1, v, 3);
    }
  }
  // The numbers of the second report file's matrix rows of the point.
  std::vector<std::vector<double>> report2_rows() {
    const auto r2 = lines("report2");
    std::vector<std::vector<double>> rows;
    for (const std::string& l : r2) {
      if (l.size() < 10 || l.compare(0, 5, "     ") != 0 || l[9] == ' ') continue;
      std::istringstream in(l);
      std::vector<double> v;
      double x;
      while (in >> x) v.push_back(x);
      if (in.eof() && !v.empty()) rows.push_back(v);  // a line of numbers only
    }
    return rows;
  }
};

TEST_F(Flexibility, StiffnessIsTheInverseOfTheFlexibilityAndAGenuineOneIsKept) {
  set_units(2, 0, 2);  // SI: no kips compensation
  // F = [1 0.5 0; 0.5 1 0; 0 0 0.25]: its inverse is [4/3 -2/3 0; -2/3 4/3 0; 0 0 4].
  // F(1,1) is exactly 1.0, a real displacement per unit load.
  const double F[3][3] = {{1.0, 0.5, 0.0}, {0.5, 1.0, 0.0}, {0.0, 0.0, 0.25}};
  write_columns(F);
  const double PF[1] = {1.0};
  CSEOUT(1, 0, 1, 3, PF);
  const auto rows = report2_rows();
  ASSERT_EQ(rows.size(), 3u);
  const double K[3][3] = {{4.0 / 3, -2.0 / 3, 0.0}, {-2.0 / 3, 4.0 / 3, 0.0}, {0.0, 0.0, 4.0}};
  for (int r = 0; r < 3; ++r) {
    ASSERT_EQ(rows[std::size_t(r)].size(), 4u);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(rows[std::size_t(r)][std::size_t(c) + 1], K[r][c], 1e-7);
  }
  const std::string summary = text("summary");
  EXPECT_EQ(summary.find("WERE NOT ESTIMATED"), std::string::npos);
}

TEST_F(Flexibility, AComponentNotEstimatedPrintsOneInKipsAndIsListed) {
  set_units(1, 1, 2);  // English units, forces in kips
  // DOF 2 failed at the point: its column is the unit vector.
  const double F[3][3] = {{0.002, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 0.0005}};
  write_columns(F);
  CSEFLG.NOTEST(2, 1) = 1;
  const double PF[1] = {0.5};
  CSEOUT(1, 1, 1, 3, PF);  // the diagonal terms alone
  const auto sum = lines("summary");
  // K = diag(500, 1, 2000) in pounds per inch: 0.5, 1.0 (compensated) and 2.0 in kips.
  // The pairs head the table of units first, then the point's terms.
  const auto k = std::find_if(sum.rbegin(), sum.rend(), [](const std::string& l) {
    return l.find("K11") != std::string::npos && l.find("K33") != std::string::npos;
  }).base() - 1;
  ASSERT_LT(k + 1, sum.end());
  std::istringstream in(*(k + 1));
  double a, b, c;
  in >> a >> b >> c;
  EXPECT_DOUBLE_EQ(a, 0.5);
  EXPECT_DOUBLE_EQ(b, 1.0);
  EXPECT_DOUBLE_EQ(c, 2.0);
  const auto w = std::find_if(sum.begin(), sum.end(), [](const std::string& l) {
    return l.rfind("     WARNING : STIFFNESS VALUES FOR COMPONENT(S): ", 0) == 0;
  });
  ASSERT_NE(w, sum.end());
  EXPECT_EQ(*w, "     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K22  ");
}

TEST_F(Flexibility, ASingularFlexibilityIsReportedNotPrinted) {
  set_units(2, 0, 2);
  const double F[3][3] = {{1.0, 2.0, 0.0}, {0.5, 1.0, 0.0}, {0.0, 0.0, 0.25}};  // rows 1 and 2 alike
  write_columns(F);
  const double PF[1] = {1.0};
  CSEOUT(1, 0, 1, 3, PF);
  EXPECT_TRUE(report2_rows().empty());
  EXPECT_NE(text("results").find("THE FLEXIBILITY MATRIX OF THIS POINT IS SINGULAR"), std::string::npos);
}

// A column that rounding left next to zero (a solve that carried almost none
// of its load) has an inverse beyond the range of numbers: singular too, and
// no infinite stiffness is printed.
TEST_F(Flexibility, AFlexibilityWhoseInverseIsNoNumberIsSingular) {
  set_units(2, 0, 2);
  const double F[3][3] = {{1.0E-320, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 0.25}};
  write_columns(F);
  const double PF[1] = {1.0};
  CSEOUT(1, 0, 1, 3, PF);
  EXPECT_TRUE(report2_rows().empty());
  for (const char* file : {"results", "summary", "report2"}) {
    const std::string t = text(file);
    EXPECT_EQ(t.find("Infinity"), std::string::npos) << file;
    EXPECT_EQ(t.find("NaN"), std::string::npos) << file;
  }
  EXPECT_NE(text("results").find("THE FLEXIBILITY MATRIX OF THIS POINT IS SINGULAR"), std::string::npos);
}

// The heading of each cap DOF of the flexibility estimation: in two
// dimensions the third DOF is the moment about Z and keeps its number 3.
TEST_F(Flexibility, EachDofIsNamedByItsNumberAndItsLoad) {
  struct Case {
    int32_t iantyp, j;
    const char* name;   // the line of the results and summary files
    const char* brief;  // the line of the second report file
  };
  const Case cases[] = {
      {2, 1, "DOF   : 1 (FORCE X)", "CAP FLEX., 1, FORCE X"},
      {2, 2, "DOF   : 2 (FORCE Y)", "CAP FLEX., 2, FORCE Y"},
      {2, 3, "DOF   : 3 (MOMENT Z)", "CAP FLEX., 3, MOMENT Z"},
      {3, 3, "DOF   : 3 (FORCE Z)", "CAP FLEX., 3, FORCE Z"},
      {3, 6, "DOF   : 6 (MOMENT Z)", "CAP FLEX., 6, MOMENT Z"},
  };
  const CapVector load{1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  for (const Case& c : cases) {
    int32_t skip = -1;
    CSEDOF(c.j, c.iantyp, 2, c.iantyp == 2 ? 3 : 6, load, skip);
    EXPECT_EQ(skip, 0);
  }
  const auto results = lines("results");
  const auto summary = lines("summary");
  const auto report2 = lines("report2");
  ASSERT_EQ(results.size(), 2 * std::size(cases));
  ASSERT_EQ(summary.size(), 2 * std::size(cases));
  ASSERT_EQ(report2.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].name);
    EXPECT_EQ(results[2 * k + 1], std::string("     ") + cases[k].name);
    EXPECT_EQ(summary[2 * k + 1], cases[k].name);
    EXPECT_EQ(report2[k], std::string("     ") + cases[k].brief);
  }
}

}  // namespace
}  // namespace korva
