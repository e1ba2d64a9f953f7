// The free-form reader: the table of cases in tests/data/list-directed.tsv
// and the rules around it (records that follow a read, character lengths,
// where an error points to).
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/fileunits.h"
#include "common/listdirected.h"

namespace korva {
namespace {

constexpr int kUnit = 50;
constexpr int32_t kSentinelInt = -999999;
constexpr double kSentinelReal = -7.25e30;
const char* const kSentinelText = "SENTINEL";
constexpr int kTextLength = 16;  // text items of the table: values are padded to it

// One case: item kinds (i integer, r real, a text), the input with `|`
// between records and \t, \r for tab and carriage return, the outcome
// ("ok", "end of file", "error") and the values after the read, separated by
// " ; " ("unchanged", an integer, a real as 1.5000000000000000E+000, [text]).
struct Case {
  std::string name, items, input, outcome, values;
};

std::vector<std::string> split(const std::string& s, const std::string& sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = s.find(sep, from)) != std::string::npos; from = at + sep.size())
    parts.push_back(s.substr(from, at - from));
  parts.push_back(s.substr(from));
  return parts;
}

std::vector<std::string> input_lines(const std::string& input) {
  std::string text;
  for (std::size_t k = 0; k < input.size(); ++k) {
    if (input[k] == '\\' && k + 1 < input.size() && (input[k + 1] == 't' || input[k + 1] == 'r')) {
      text += input[k + 1] == 't' ? '\t' : '\r';
      ++k;
    } else {
      text += input[k];
    }
  }
  return split(text, "|");
}

// The test files, removed at the end of each test.
std::vector<std::string> written;

// Writes the records to a file and opens it on kUnit.
void open_lines(const std::vector<std::string>& lines, const std::string& name) {
  std::string path = ::testing::TempDir() + "korva_ld_" + std::to_string(getpid()) + "_" + name;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& l : lines) out << l << '\n';
  }
  written.push_back(path);
  ASSERT_EQ(open_unit(kUnit, path), 0);
}

class ListDirected : public ::testing::Test {
 protected:
  void TearDown() override {
    close_unit(kUnit);
    for (const auto& path : written) std::remove(path.c_str());
    written.clear();
  }
};

// Targets preset to sentinels, so that an item left unchanged shows.
struct Targets {
  std::vector<int32_t> ints;
  std::vector<double> reals;
  std::vector<std::string> texts;
  std::vector<ListItem> items;

  explicit Targets(const std::string& kinds)
      : ints(kinds.size(), kSentinelInt), reals(kinds.size(), kSentinelReal),
        texts(kinds.size(), kSentinelText) {
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      if (kinds[k] == 'i') items.push_back(ListItem::of(ints[k]));
      else if (kinds[k] == 'r') items.push_back(ListItem::of(reals[k]));
      else items.push_back(ListItem::of(texts[k], kTextLength));
    }
  }
};

void check_outcome(const Case& c, int rc, const ReadError& error, const Targets& t,
                   const char* form) {
  SCOPED_TRACE(std::string(form) + ": " + c.name);
  if (c.outcome == "ok") EXPECT_EQ(rc, 0) << describe(error);
  else if (c.outcome == "end of file") EXPECT_EQ(rc, IO_END) << describe(error);
  else if (c.outcome == "error") EXPECT_EQ(rc, EINVAL) << describe(error);
  else ADD_FAILURE() << "unknown outcome " << c.outcome;

  std::vector<std::string> values = split(c.values, " ; ");
  ASSERT_EQ(values.size(), c.items.size());
  for (std::size_t k = 0; k < values.size(); ++k) {
    SCOPED_TRACE("item " + std::to_string(k + 1));
    const std::string& v = values[k];
    bool unchanged = v == "unchanged";
    switch (c.items[k]) {
      case 'i':
        EXPECT_EQ(t.ints[k], unchanged ? kSentinelInt : int32_t(std::stol(v)));
        break;
      case 'r': {
        // Exact: the same bits (this also tells -0.0 from 0.0).
        double want = unchanged ? kSentinelReal : std::strtod(v.c_str(), nullptr);
        EXPECT_EQ(std::bit_cast<uint64_t>(t.reals[k]), std::bit_cast<uint64_t>(want))
            << t.reals[k] << " vs " << want;
        break;
      }
      default: {
        std::string want = kSentinelText;
        if (!unchanged) {
          ASSERT_TRUE(v.size() >= 2 && v.front() == '[' && v.back() == ']') << v;
          want = v.substr(1, v.size() - 2);
          want.resize(kTextLength, ' ');
        }
        EXPECT_EQ(t.texts[k], want);
      }
    }
  }
}

// Each case is read from a file on a unit and from the same lines in
// memory; both must give the table's outcome and values. Every input ends
// with the record that ends its read, so both forms have read all records.
void run_case(const Case& c, int index) {
  std::vector<std::string> lines = input_lines(c.input);
  {
    Targets t(c.items);
    open_lines(lines, "case" + std::to_string(index));
    ReadError error;
    int rc = read_list(kUnit, t.items, error);
    check_outcome(c, rc, error, t, "unit");
    EXPECT_EQ(unit_record_number(kUnit), long(lines.size())) << c.name;
    close_unit(kUnit);
  }
  {
    Targets t(c.items);
    ReadError error;
    std::size_t next = 0;
    int rc = read_list_lines(lines, next, t.items, error);
    check_outcome(c, rc, error, t, "memory");
    EXPECT_EQ(next, lines.size()) << c.name;
  }
}

TEST_F(ListDirected, TableOfCases) {
  std::ifstream in(std::string(KORVA_TEST_DATA) + "/list-directed.tsv", std::ios::binary);
  ASSERT_TRUE(in) << "cannot open list-directed.tsv";
  std::string row;
  std::getline(in, row);  // the heading
  int count = 0;
  while (std::getline(in, row)) {
    if (row.empty()) continue;
    std::vector<std::string> f = split(row, "\t");
    ASSERT_EQ(f.size(), 5u) << row;
    run_case({f[0], f[1], f[2], f[3], f[4]}, count++);
  }
  EXPECT_EQ(count, 30);
}

// Rules that the shared table does not reach.
TEST_F(ListDirected, MoreCases) {
  const Case cases[] = {
      // The end of a record is a blank: blank + comma is one separator.
      {"end of record then comma", "ii", "1|,2", "ok", "1 ; 2"},
      {"comma, end of record, comma", "iii", "1,|,3", "ok", "1 ; unchanged ; 3"},
      {"leading comma is null", "ii", ",5", "ok", "unchanged ; 5"},
      {"slash right after value", "ii", "1/ 2", "ok", "1 ; unchanged"},
      {"repeat beyond last item", "ii", "5*7", "ok", "7 ; 7"},
      {"repeat of quoted text", "aa", "2*'A B'", "ok", "[A B] ; [A B]"},
      {"repeat null then slash", "iii", "2*/ 4", "ok", "unchanged ; unchanged ; unchanged"},
      {"repeat over two kinds", "ir", "2*4", "ok", "4 ; 4.0000000000000000E+000"},
      {"zero repeat count", "ii", "0*5", "error", "unchanged ; unchanged"},
      {"bad value keeps earlier items", "iii", "1 2 X", "error", "1 ; 2 ; unchanged"},
      {"open quote", "ai", "'PIPE 16", "error", "unchanged ; unchanged"},
      {"text after closing quote", "a", "'AB'CD", "error", "unchanged"},
      {"quoted value for integer", "i", "'5'", "error", "unchanged"},
      {"only a blank record", "i", "", "end of file", "unchanged"},
      // 1.5d2 = 150, 1.5-3 = 0.0015, 1.e2 = 100; 0.1 is the double nearest to it.
      {"exponent forms", "rrrr", "1.5d2 1.5-3 1.e2 0.1", "ok",
       "1.5000000000000000E+002 ; 1.5000000000000000E-003 ; 1.0000000000000000E+002 ; "
       "1.0000000000000001E-001"},
      {"underflow reads as zero", "rr", "1e-400 -1e-400", "ok",
       "0.0000000000000000E+000 ; -0.0000000000000000E+000"},
      {"overflow", "r", "1e400", "error", "unchanged"},
      {"exponent without digits", "r", "1.5E", "error", "unchanged"},
      {"sign exponent without digits", "r", "1.5+", "error", "unchanged"},
      {"point alone", "r", ".", "error", "unchanged"},
      {"infinity is not a number here", "r", "INF", "error", "unchanged"},
      {"int32 limits", "ii", "2147483647 -2147483648", "ok", "2147483647 ; -2147483648"},
      {"beyond int32", "i", "2147483648", "error", "unchanged"},
      {"two signs", "i", "+-5", "error", "unchanged"},
      {"exponent for integer", "i", "1e3", "error", "unchanged"},
  };
  int index = 100;
  for (const Case& c : cases) run_case(c, index++);
}

// A free-form read leaves the unit at the record after its last one, so
// fixed-format reads and free-form reads take turns on one unit.
TEST_F(ListDirected, InterleavesWithRecordReads) {
  const std::string wide =
      "ABCDEFGHIJ1234567890abcdefghij1234567890          ,,//''\"\"  0123456789ENDOFLINE8";
  ASSERT_EQ(wide.size(), 80u);
  open_lines({"  10", "20 30 rest of the line", wide, "", "2.5 / 99", "skipped", "7"},
             "interleave");
  int32_t a = 0, b = 0, c = 0, k = kSentinelInt;
  double x = 0;
  ReadError error;
  ASSERT_EQ(read_values(kUnit, error, a, b, c), 0) << describe(error);
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 20);
  EXPECT_EQ(c, 30);
  std::string text;
  ASSERT_EQ(read_record(kUnit, text), 0);
  EXPECT_EQ(text, wide);
  // Blank record skipped; the slash leaves k unchanged and 99 unread.
  ASSERT_EQ(read_values(kUnit, error, x, k), 0) << describe(error);
  EXPECT_EQ(x, 2.5);
  EXPECT_EQ(k, kSentinelInt);
  EXPECT_EQ(unit_record_number(kUnit), 5);
  // A read of no items skips one record.
  ASSERT_EQ(read_list(kUnit, {}, error), 0);
  ASSERT_EQ(read_record(kUnit, text), 0);
  EXPECT_EQ(text, "7");
  EXPECT_EQ(read_values(kUnit, error, k), IO_END);
  EXPECT_EQ(error.record, 7);
}

// Successive reads over lines in memory: next_line follows the records read.
TEST_F(ListDirected, LinesInMemoryGoOnWhereTheLastReadStopped) {
  const std::vector<std::string> lines = {"1 2 3", "", "4", "/", "5"};
  std::size_t next = 0;
  int32_t a = 0, b = 0;
  ReadError error;
  const ListItem two[] = {ListItem::of(a), ListItem::of(b)};
  const ListItem one[] = {ListItem::of(a)};
  ASSERT_EQ(read_list_lines(lines, next, two, error), 0);
  EXPECT_EQ(next, 1u);  // 3 is dropped with the rest of line 1
  ASSERT_EQ(read_list_lines(lines, next, one, error), 0);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(next, 3u);
  ASSERT_EQ(read_list_lines(lines, next, one, error), 0);
  EXPECT_EQ(a, 4);  // the slash
  EXPECT_EQ(next, 4u);
  ASSERT_EQ(read_list_lines(lines, next, one, error), 0);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(read_list_lines(lines, next, one, error), IO_END);
  EXPECT_EQ(error.record, 5);
  EXPECT_EQ(next, 5u);
}

// A character value is cut to its variable's length or padded with blanks.
TEST_F(ListDirected, TextTakesTheLengthOfItsVariable) {
  struct TextCase {
    const char* input;
    int length;
    const char* want;
  };
  const TextCase cases[] = {
      {"ABCDEFG", 4, "ABCD"},   {"AB", 6, "AB    "},    {"'AB  CD'", 5, "AB  C"},
      {"'A''B'", 4, "A'B "},    {"\"X\"", 1, "X"},      {"AB", 0, ""},
  };
  for (const TextCase& c : cases) {
    std::string s = "previous content";
    std::size_t next = 0;
    const std::vector<std::string> lines = {c.input};
    const ListItem item[] = {ListItem::of(s, c.length)};
    ReadError error;
    ASSERT_EQ(read_list_lines(lines, next, item, error), 0) << c.input;
    EXPECT_EQ(s, c.want) << c.input;
  }
}

TEST_F(ListDirected, ErrorNamesLineColumnAndItem) {
  // "  3,  1.0": the bad value starts in column 7 of line 3, the 4th item.
  open_lines({"1 2", "", "  3,  1.0 5"}, "errors");
  int32_t v[4] = {0, 0, 0, kSentinelInt};
  ReadError error;
  EXPECT_EQ(read_values(kUnit, error, v[0], v[1], v[2], v[3]), EINVAL);
  EXPECT_EQ(v[2], 3);
  EXPECT_EQ(v[3], kSentinelInt);
  EXPECT_EQ(error.record, 3);
  EXPECT_EQ(error.column, 7);
  EXPECT_EQ(error.expected, "an integer");
  EXPECT_EQ(error.found, "1.0");
  EXPECT_EQ(error.item, 4);
  EXPECT_EQ(describe(error), "line 3, column 7: expected an integer, found '1.0'");

  // The end of the file while the 2nd real is sought, after line 2.
  const std::vector<std::string> lines = {"1.5", "  "};
  std::size_t next = 0;
  double x[3];
  const ListItem items[] = {ListItem::of(x[0]), ListItem::of(x[1]), ListItem::of(x[2])};
  EXPECT_EQ(read_list_lines(lines, next, items, error), IO_END);
  EXPECT_EQ(error.record, 2);
  EXPECT_EQ(error.column, 0);
  EXPECT_EQ(error.found, "");
  EXPECT_EQ(error.item, 2);
  EXPECT_EQ(describe(error), "line 2: end of file while expecting a real number (item 2)");

  // An unterminated quote points to the quote.
  const std::vector<std::string> open_quote = {"5 'PIPE 16"};
  next = 0;
  int32_t n = 0;
  std::string name;
  const ListItem named[] = {ListItem::of(n), ListItem::of(name, 8)};
  EXPECT_EQ(read_list_lines(open_quote, next, named, error), EINVAL);
  EXPECT_EQ(error.column, 3);
  EXPECT_EQ(error.expected, "a character value");
  EXPECT_EQ(error.item, 2);

  // The unit's own error is returned as it is.
  close_unit(kUnit);
  EXPECT_EQ(read_values(kUnit, error, n), EBADF);
  EXPECT_EQ(error.status, EBADF);
  EXPECT_NE(describe(error).find("cannot be read"), std::string::npos);
}


// Where a read began, and what it left on its last record: the line of its
// first value (blank lines before it are not the record), and numbers after
// its last item; a note that begins with a word, or a slash, is not a value.
TEST_F(ListDirected, RecordStartAndValuesLeftOver) {
  struct Case {
    std::string input;  // records separated by |
    int items;
    int rc;
    long first;        // first_record
    long record;       // record of the failure, or of the values left over
    int column;        // leftover_column
    std::string left;  // leftover
  };
  const Case cases[] = {
      {"1 2 3", 3, 0, 1, 0, 0, ""},
      {"1 2 3 4", 3, 0, 1, 1, 7, "4"},
      {"| |1 2|3 4.5E2 x", 3, 0, 3, 4, 3, "4.5E2 x"},
      {"1 2 3 , 2*7", 3, 0, 1, 1, 9, "2*7"},
      {"1 2 3   THREE VALUES 4", 3, 0, 1, 0, 0, ""},
      {"1 2 3 / 4", 3, 0, 1, 0, 0, ""},
      {"1 2 / 4", 3, 0, 1, 0, 0, ""},
      {"1 2|X", 3, EINVAL, 1, 2, 0, ""},
      {"|1 2", 3, IO_END, 2, 2, 0, ""},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = input_lines(c.input);
    std::size_t next = 0;
    std::vector<int32_t> v(std::size_t(c.items), 0);
    std::vector<ListItem> items;
    for (int32_t& x : v) items.push_back(ListItem::of(x));
    ReadError error;
    EXPECT_EQ(read_list_lines(lines, next, items, error), c.rc) << c.input;
    EXPECT_EQ(error.items, c.items) << c.input;
    EXPECT_EQ(error.first_record, c.first) << c.input;
    EXPECT_EQ(error.record, c.record) << c.input;
    EXPECT_EQ(error.leftover_column, c.column) << c.input;
    EXPECT_EQ(error.leftover, c.left) << c.input;
  }
}

// A comma between an integer of one to three digits and three digits reads
// to a person as a thousands separator: the read notes each such number once,
// with the values it was read as, whether or not the read filled its items
// (in the second case the 000.0 is left over; the fifth fails on the x
// after it). Groups of two before the last three (1,00,000.0) are noted too,
// marked * as not grouped in threes; a chain that does not end in three
// digits is noted up to its last three, or not at all. Values that commas
// separate otherwise draw nothing.
TEST_F(ListDirected, NumbersThatACommaSplitsAsThousandsAreNoted) {
  struct Case {
    std::string input;  // records separated by |
    int items;          // real items
    int rc;
    std::vector<std::string> texts;  // the numbers noted, each as "record:column text=parts"
  };
  const Case cases[] = {
      {"0.0 10,000.0 0.0", 4, 0, {"1:5 10,000.0=10|000.0"}},
      {"0.0 10,000.0", 2, 0, {"1:5 10,000.0=10|000.0"}},
      {"1,200 5", 3, 0, {"1:1 1,200=1|200"}},
      {"-1,234,567.5 2", 3, 0, {"1:1 -1,234,567.5=-1|234|567.5"}},
      {"2|  1,000 x", 4, EINVAL, {"2:3 1,000=1|000"}},
      {"1,000 2,500", 4, 0, {"1:1 1,000=1|000", "1:7 2,500=2|500"}},
      {"0.0,100.0 1.5,250", 4, 0, {}},
      {"1000,000 1,2000 1,20 1, 200 1 ,200", 10, 0, {}},
      {"'1,000' 5", 2, EINVAL, {}},
      {"0.0 1,00,000.0 0.0", 5, 0, {"1:5 1,00,000.0=1|00|000.0*"}},
      {"12,34,567 -1,000,00", 6, 0, {"1:1 12,34,567=12|34|567*", "1:11 -1,000=-1|000"}},
      {"1,20,00 5 1,000,000,0", 8, 0, {"1:11 1,000,000=1|000|000"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = input_lines(c.input);
    std::size_t next = 0;
    std::vector<double> v(std::size_t(c.items), 0.0);
    std::vector<ListItem> items;
    for (double& x : v) items.push_back(ListItem::of(x));
    ReadError error;
    EXPECT_EQ(read_list_lines(lines, next, items, error), c.rc) << c.input;
    std::vector<std::string> noted;
    for (const SplitNumber& n : error.split_numbers) {
      std::string parts;
      for (const std::string& p : n.parts) parts += (parts.empty() ? "" : "|") + p;
      noted.push_back(std::to_string(n.record) + ":" + std::to_string(n.column) + " " + n.text + "=" +
                      parts + (n.threes ? "" : "*"));
    }
    EXPECT_EQ(noted, c.texts) << c.input;
  }
}

}  // namespace
}  // namespace korva
