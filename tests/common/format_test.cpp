#include "common/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace korva {
namespace {

// 3,392 single fields written by a standard Fortran run-time library: the
// descriptor, the value and the field between brackets.
TEST(Formatter, ReferenceFieldsOfEveryDescriptor) {
  std::ifstream in(std::string(KORVA_TEST_DATA) + "/edit-descriptors.tsv");
  ASSERT_TRUE(in.good());
  std::string line;
  std::getline(in, line);  // heading
  int cases = 0, failures = 0;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string desc, value, field;
    std::getline(row, desc, '\t');
    std::getline(row, value, '\t');
    std::getline(row, field);
    ASSERT_GE(field.size(), 2u);
    std::string expected = field.substr(1, field.size() - 2);
    std::string text = "(" + desc + ")";
    Format fmt(text.c_str());
    std::string got = desc[0] == 'I' ? format_text(fmt, int32_t(std::stoll(value)))
                                     : format_text(fmt, std::strtod(value.c_str(), nullptr));
    ++cases;
    if (got != expected) {
      ++failures;
      ADD_FAILURE() << desc << " of " << value << ": got [" << got << "] expected [" << expected << "]";
      if (failures > 20) break;
    }
  }
  EXPECT_EQ(cases, 3392);
}

struct Case {
  const char* format;
  double value;
  const char* expected;
};

TEST(Formatter, FieldsOfTheReports) {
  const Case cases[] = {
      {"(E13.5)", 0.0012345, "  0.12345E-02"},
      {"(G18.8)", 0.5, "    0.50000000    "},
      {"(G12.5)", 12.345, "  12.345    "},
      {"(1PG12.5)", 0.0012345, " 1.23450E-03"},
      {"(D10.3)", 150.0, " 0.150D+03"},
      {"(F6.0)", 12.0, "   12."},
      {"(F4.2)", 0.5, "0.50"},
      {"(F3.2)", 0.5, ".50"},
      {"(F2.2)", 0.5, "**"},
      {"(1PE10.3)", -2.5e-150, "-2.500-150"},  // three exponent digits, no letter
      {"(E12.4E3)", 1.5e5, " 0.1500E+006"},
      {"(1P,F8.2)", 1.0, "   10.00"},  // the scale factor multiplies under F
      {"(1P,G12.5)", 1.0, "  1.0000    "},  // and has no effect on G in fixed notation
  };
  for (const Case& c : cases) {
    Format f(c.format);
    EXPECT_EQ(format_text(f, c.value), c.expected) << c.format << " of " << c.value;
  }
}

TEST(Formatter, IntegersTextsAndRecords) {
  const Format exec("(A24,I5,A3)");
  EXPECT_EQ(format_text(exec, "     Execution Time    :", 250, " ms"),
            "     Execution Time    :  250 ms");
  const Format pad("(I2.2)");
  EXPECT_EQ(format_text(pad, 5), "05");
  const Format narrow("(I3)");
  EXPECT_EQ(format_text(narrow, 1234), "***");
  // A shorter text is right-aligned, a longer one cut to its first characters.
  const Format a4("(A4,'|',A4)");
  EXPECT_EQ(format_text(a4, "ab", "abcdefg"), "  ab|abcd");
  // Repeat groups, blanks, quoted text with a doubled quote, and a new record.
  const Format grp("(1X,'IT''S',2(1X,I3)/5X,A)");
  EXPECT_EQ(format_text(grp, 1, 22, "next"), " IT'S   1  22\n     next");
  // Output stops at the first descriptor without an item; literal text before it is written.
  const Format stop("(I3,' kN',I3,' m')");
  EXPECT_EQ(format_text(stop, 7), "  7 kN");
  // Items left at the end of the format start a new record at the last group.
  const Format revert("(' X',2(I2))");
  EXPECT_EQ(format_text(revert, 1, 2, 3, 4, 5), " X 1 2\n 3 4\n 5");
  // Blanks of X are written only when a character follows in the record.
  const Format trailing("(A,5X/3X,A,4X)");
  EXPECT_EQ(format_text(trailing, "ab", "cd"), "ab\n   cd");
  const Format open_line("(A,2X,$)");
  std::string out;
  bool open = false;
  const FmtItem item{FmtItem::Kind::text, 0, 0.0, "ab"};
  format_items(out, open_line, std::span<const FmtItem>(&item, 1), open);
  EXPECT_TRUE(open);
  EXPECT_EQ(out, "ab  ");  // the line stays open: the next write continues after the blanks
  // Arrays of values are items in order.
  const Format six("(6F5.1)");
  const double v[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(format_text(six, std::span<const double>(v)), "  1.0  2.0  3.0  4.0  5.0  6.0");
}

TEST(Formatter, MalformedFormatsAreReportedNotWritten) {
  const char* bad[] = {"I5", "(I5", "(Q5)", "(F10)", "(E12.4,$,I3)", "(I5)x", "('abc)"};
  for (const char* text : bad) {
    Format f(text);
    std::string msg;
    EXPECT_FALSE(f.check(&msg)) << text;
    EXPECT_FALSE(msg.empty());
    std::string out;
    bool open = false;
    const FmtItem item{FmtItem::Kind::integer, 1, 0.0, {}};
    EXPECT_NE(format_items(out, f, std::span<const FmtItem>(&item, 1), open), 0);
  }
  // A real under an integer descriptor is a mismatch: asterisks and an error.
  Format f("(I4)");
  std::string out;
  bool open = false;
  const FmtItem item{FmtItem::Kind::real, 0, 1.5, {}};
  EXPECT_NE(format_items(out, f, std::span<const FmtItem>(&item, 1), open), 0);
  EXPECT_EQ(out, "****");
}

}  // namespace
}  // namespace korva
