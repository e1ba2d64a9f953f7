#include "common/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "common/fieldwriters.h"
#include "common/fileunits.h"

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


// A field too narrow for its value is counted with the value and the
// descriptor it was to be printed by, so that the end of a run can say what
// was lost: an I5 field holds at most 99999, an F11.4 field 999999.9999.
TEST(Formatter, AFieldTooNarrowIsCountedWithItsValueAndDescriptor) {
  take_fields_too_narrow();
  struct Case {
    const char* format;
    FmtItem item;
    const char* value;
    const char* field;
  } const cases[] = {
      {"(9X,'PRINT RESULTS EVERY ',I5,' NODE(S)')", {FmtItem::Kind::integer, 1000000, 0.0, {}}, "1000000", "I5"},
      {"(' ERROR(%): ',F11.4)", {FmtItem::Kind::real, 0, 7.5e6, {}}, "7500000", "F11.4"},
      {"(F10.0)", {FmtItem::Kind::real, 0, 2147483647.0, {}}, "2147483647", "F10.0"},
      {"(1X,F5.2)", {FmtItem::Kind::real, 0, -123.5, {}}, "-123.5", "F5.2"},
      // Three significant digits of 12345 take the exponent form, .123E+05.
      {"(G7.3)", {FmtItem::Kind::real, 0, 12345.0, {}}, "12345", "G7.3"},
      {"(I3.2)", {FmtItem::Kind::integer, -1000, 0.0, {}}, "-1000", "I3.2"},
      {"(1PE6.1)", {FmtItem::Kind::real, 0, 1.0e-6, {}}, "1E-06", "1PE6.1"},  // 1.0E-06
      {"(I4)", {FmtItem::Kind::real, 0, 1.5, {}}, "1.5", "I4"},  // a mismatch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Format f(c.format);
    std::string out;
    bool open = false;
    format_items(out, f, std::span<const FmtItem>(&c.item, 1), open);
    const FieldsTooNarrow t = take_fields_too_narrow();
    EXPECT_EQ(t.fields, 1);
    EXPECT_EQ(out.substr(t.at, 3), "***") << out;
    EXPECT_EQ(t.value, c.value);
    EXPECT_EQ(t.field, c.field);
  }
  // The report-field writers name the descriptor they chose: -1.5E200
  // takes the exponent form (1P, three decimals), -1.500+200 in 10 columns.
  std::string out;
  real_field(out, 8, 3, -1.5e200, -2);
  const FieldsTooNarrow t = take_fields_too_narrow();
  EXPECT_EQ(out, "********");
  EXPECT_EQ(t.value, "-1.5E+200");
  EXPECT_EQ(t.field, "1PE8.3");
  // Only the first field of a count is named; a field that fits counts none.
  format_text(Format("(2I2,I6)"), 100, 200, 300);
  EXPECT_EQ(take_fields_too_narrow().fields, 0);  // a text formatted for itself leaves the count
  std::string two;
  bool open = false;
  const FmtItem items[3] = {{FmtItem::Kind::integer, 100, 0.0, {}}, {FmtItem::Kind::integer, 5, 0.0, {}},
                            {FmtItem::Kind::integer, -10, 0.0, {}}};
  format_items(two, Format("(3I2)"), std::span<const FmtItem>(items, 3), open);
  const FieldsTooNarrow both = take_fields_too_narrow();
  EXPECT_EQ(two, "** 5**");
  EXPECT_EQ(both.fields, 2);
  EXPECT_EQ(both.at, 0u);
  EXPECT_EQ(both.value, "100");
}

}  // namespace
}  // namespace korva
