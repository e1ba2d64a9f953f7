// The temporary table file: pile-top records, the extremes along a pile
// (records 5 to 8) and the readers of every record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/unitnumbers.h"
#include "report/report.h"
#include "report/report_fixture.h"

namespace korva {
namespace {

class TempTable : public test::ReportTest {
 protected:
  void SetUp() override {
    test::ReportTest::SetUp();
    ASSERT_EQ(open_unit(unit::TMPTAB, FILNAM.NAME[namesdat::TMPTAB]), 0);
  }
  std::vector<std::string> records() { return lines("tmptab"); }
};

// The head of a pile-top record: 5 blanks, the pile in 6 columns, 6 blanks.
std::string top_head(int ip) {
  std::string p = std::to_string(ip);
  return std::string(5, ' ') + std::string(6 - p.size(), ' ') + p + std::string(6, ' ');
}

TEST_F(TempTable, PileTopRecordsInTheGeneralForm) {
  // General form with five significant digits in 12 columns: plain notation
  // with 4 trailing blanks from 0.1 up to 100000 (and zero), else the
  // exponent form with one digit before the point.
  const double rec1[6] = {123.45, 0.0, 99999.0, 150000.0, -1.23456e-3, 0.1};
  const double rec2[7] = {-12.3456789, 0.0012345, 1.0e5, -0.099999, 7.0, 0.099999, 2500.0};
  write_top_record(7, rec1, 6);
  write_top_record(1234, rec2, 7);
  // (-0.099999 and 0.099999 lie below 0.1: the exponent form.)
  const std::vector<std::string> expected = {
      top_head(7) + "  123.45    " + "  " + "  0.0000    " + "  " + "  99999.    " + "  " +
          " 1.50000E+05" + "  " + "-1.23456E-03" + "  " + " 0.10000    ",
      top_head(1234) + " -12.346    " + "  " + " 1.23450E-03" + "  " + " 1.00000E+05" + "  " +
          "-9.99990E-02" + "  " + "  7.0000    " + "  " + " 9.99990E-02" + "  " + "  2500.0    ",
  };
  const auto got = records();
  EXPECT_EQ(got, expected);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].size(), 99u);   // six values end at column 99
  EXPECT_EQ(got[1].size(), 113u);  // the stress ends at column 113
}

TEST_F(TempTable, PileTopReaders) {
  const double three_d[6] = {123.456789, -0.5, 0.0, 150000.0, 1.0e-7, 42.0};
  const double two_d[4] = {10.0, -20.0, 30.5, 2.5};  // three forces and the stress
  write_top_record(3, three_d, 6);
  write_top_record(4, two_d, 4);
  const auto recs = records();
  ASSERT_EQ(recs.size(), 2u);

  FieldReader in;
  int32_t ip = 0;
  double v[7];
  for (double& x : v) x = -1.0;
  read_top_record(in, recs[0], 7, ip, v);
  EXPECT_EQ(ip, 3);
  // The values as the text holds them, five significant digits; the seventh
  // field lies beyond the end of the record: zero.
  const double want3[7] = {123.46, -0.5, 0.0, 150000.0, 1.0e-7, 42.0, 0.0};
  for (int k = 0; k < 7; ++k) EXPECT_DOUBLE_EQ(v[k], want3[k]) << k;

  double w[6];
  for (double& x : w) x = -1.0;
  read_top_record_2d(in, recs[1], ip, w);
  EXPECT_EQ(ip, 4);
  const double want2[6] = {10.0, -20.0, 30.5, 2.5, 0.0, 0.0};  // the stress in the fourth field
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(w[k], want2[k]) << k;
}

TEST_F(TempTable, FieldsReadAsAFormattedReadDoes) {
  FieldReader in;
  const std::string rec = "  12.5    x(FT) 1.5E+03  ****  -7";
  struct Case {
    int first, width;
    double value;
  };
  const Case cases[] = {
      {1, 8, 12.5},     // leading and trailing blanks
      {1, 4, 12.0},     // part of a number: what the columns hold
      {9, 2, 0.0},      // blank field
      {16, 8, 1500.0},  // exponent form
      {24, 6, 0.0},     // not a number
      {31, 3, -7.0},    // runs to the end of the record
      {33, 10, 7.0},    // beyond the end: the part that exists
      {40, 5, 0.0},     // wholly beyond the end
  };
  for (const Case& c : cases) EXPECT_EQ(in.real(rec, c.first, c.width), c.value) << c.first;
  EXPECT_EQ(in.integer("     12345", 6, 6), 12345);
  EXPECT_EQ(in.integer("   1.5", 1, 6), 0);
}

TEST_F(TempTable, DepthLabelOfTheUnitsSystem) {
  const std::pair<int32_t, const char*> cases[] = {{1, "FT"}, {2, " M"}, {0, "  "}, {3, "  "}};
  for (const auto& [iunits, label] : cases) {
    set_units(iunits, 0, 3);
    EXPECT_EQ(depth_unit(), label) << iunits;
  }
}

// ---- ALPEXT ----

// The field of quantity k in record 5 or 7 (columns 14k..14k+11) and in
// record 6 or 8 (columns 14k+1..14k+11).
std::string value_field(const std::string& rec, int k) { return rec.substr(std::size_t(14 * k - 1), 12); }
std::string depth_field(const std::string& rec, int k) { return rec.substr(std::size_t(14 * k), 11); }

TEST_F(TempTable, ExtremesAlongThePile) {
  // Pile 12, INC 10 at 12 inches: nodes 4 (head) .. 14.
  AlongPileBlock V;
  for (int j = 4; j <= 14; ++j) {
    V(2, j) = 0.25;                       // constant: both extremes at the head
    V(9, j) = j == 9 ? -12000.0 : 100.0;  // -12000 lb-in at 60 in
    V(3, j) = (j == 6 || j == 10) ? -3.0 : (j == 8 || j == 13 ? 4.0 : 1.0);  // ties
    V(12, j) = 500.0 * (j - 4);           // shear rises to the tip: 5000 lb
    V(24, j) = 1.0e-60;                   // not cut to zero
  }
  ALPEXT(12, 14, 12.0, V);
  const auto r = records();
  ASSERT_EQ(r.size(), 4u);

  // Record layouts: the pile in columns 2-9, 29 values; the depth label in
  // columns 6-10, 29 distances.
  EXPECT_EQ(r[0].substr(0, 11), "       12  ");
  EXPECT_EQ(r[2].substr(0, 11), "       12  ");
  EXPECT_EQ(r[1].substr(0, 13), "     x(FT)   ");
  EXPECT_EQ(r[0].size(), std::size_t(14 * 29 + 11));
  EXPECT_EQ(r[1].size(), std::size_t(14 * 29 + 11));

  struct Case {
    int k;
    const char *min, *dmin, *max, *dmax;
  };
  const Case cases[] = {
      {2, " 0.25000E+00", "     0.0000", " 0.25000E+00", "     0.0000"},
      {9, "-0.12000E+02", "     5.0000", " 0.10000E+00", "     0.0000"},  // kip-inches, feet
      {3, "-0.30000E+01", "     2.0000", " 0.40000E+01", "     4.0000"},  // nearest the head
      {12, " 0.00000E+00", "     0.0000", " 0.50000E+01", "    10.0000"},
      {24, " 0.10000E-59", "     0.0000", " 0.10000E-59", "     0.0000"},
      {1, " 0.00000E+00", "     0.0000", " 0.00000E+00", "     0.0000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(value_field(r[0], c.k), c.min) << c.k;
    EXPECT_EQ(depth_field(r[1], c.k), c.dmin) << c.k;
    EXPECT_EQ(value_field(r[2], c.k), c.max) << c.k;
    EXPECT_EQ(depth_field(r[3], c.k), c.dmax) << c.k;
  }

  // The readers take back what was written.
  FieldReader in;
  int32_t ip = 0;
  double v[NALPQ], d[NALPQ];
  std::string label;
  read_extreme_record(in, r[0], ip, v);
  read_depth_record(in, r[1], label, d);
  EXPECT_EQ(ip, 12);
  EXPECT_EQ(label, "x(FT)");
  EXPECT_DOUBLE_EQ(v[9 - 1], -12.0);
  EXPECT_DOUBLE_EQ(d[9 - 1], 5.0);
  EXPECT_DOUBLE_EQ(v[3 - 1], -3.0);
  EXPECT_DOUBLE_EQ(d[3 - 1], 2.0);
  EXPECT_DOUBLE_EQ(v[24 - 1], 1.0e-60);
}

TEST_F(TempTable, ExtremesInSIAndOfAPileWithoutNodes) {
  set_units(2, 0, 3);
  AlongPileBlock V;
  V(9, 4) = -3.5;  // kN-m, not converted
  V(9, 5) = 7.0;
  ALPEXT(1, 5, 0.5, V);
  ALPEXT(2, 3, 0.5, V);  // no node: zeros, so the pile still has its four records
  const auto r = records();
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(value_field(r[0], 9), "-0.35000E+01");
  EXPECT_EQ(r[1].substr(5, 5), "x( M)");
  EXPECT_EQ(depth_field(r[3], 9), "     0.5000");
  for (int rec = 4; rec < 8; ++rec) {
    for (int k = 1; k <= NALPQ; ++k) {
      EXPECT_EQ(rec % 2 == 0 ? value_field(r[rec], k) : depth_field(r[rec], k),
                rec % 2 == 0 ? " 0.00000E+00" : "     0.0000");
    }
  }
}

}  // namespace
}  // namespace korva
