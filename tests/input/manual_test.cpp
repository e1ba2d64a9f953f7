// The input manual, docs/input.md, against the reader: every section that the
// reader reads is described under its number and name, in file order, and
// every item of the control record has its row under its number with its
// cell. The lists come from the reader's own tables, so a section or item
// added to the reader and left out of the manual fails here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/reader.h"
#include "testutil.h"

namespace korva {
namespace {

std::string manual_text() {
  return test::input_manual();
}

// What the manual lacks: "section N (NAME)" for a section heading that is
// missing or out of order, "control item N (CELL)" for a missing row.
std::vector<std::string> missing_from_manual(const std::string& manual) {
  std::vector<std::string> missing;
  std::size_t after = 0;  // the headings follow the file order
  for (const InputSection& s : input_sections()) {
    const std::string heading = "\n## Section " + std::to_string(s.number) + ": " + std::string(s.name) + "\n";
    const std::size_t at = manual.find(heading, after);
    if (at == std::string::npos) {
      missing.push_back("section " + std::to_string(s.number) + " (" + std::string(s.name) + ")");
    } else {
      after = at + heading.size();
    }
  }
  int number = 0;
  for (const ControlItem& item : control_items()) {
    ++number;
    const std::string row = "\n| " + std::to_string(number) + " | `" + std::string(item.cell) + "` |";
    if (manual.find(row) == std::string::npos)
      missing.push_back("control item " + std::to_string(number) + " (" + std::string(item.cell) + ")");
  }
  return missing;
}

// Removes the first line that begins with `start`.
std::string without_line(std::string text, const std::string& start) {
  const std::size_t at = text.find("\n" + start);
  if (at == std::string::npos) return text;
  const std::size_t end = text.find('\n', at + 1);
  text.erase(at, end - at);
  return text;
}

TEST(InputManual, DescribesEverySectionAndControlItemOfTheReader) {
  const std::string manual = manual_text();
  ASSERT_FALSE(manual.empty()) << "docs/input.md";
  // The reader reads 22 sections and a control record of 24 items.
  EXPECT_EQ(input_sections().size(), 22u);
  EXPECT_EQ(control_items().size(), 24u);
  EXPECT_EQ(missing_from_manual(manual), std::vector<std::string>{});
}

TEST(InputManual, TheCheckFindsADroppedSectionOrItem) {
  const std::string manual = manual_text();
  struct Row {
    std::string dropped;  // the line taken out of the manual
    std::string reported;
  };
  const Row rows[] = {
      {"## Section 11: P-Y CURVE PRINT REQUESTS", "section 11 (P-Y CURVE PRINT REQUESTS)"},
      {"## Section 1: CONTROL", "section 1 (CONTROL)"},
      {"## Section 22: CURVE EXPORT SELECTION", "section 22 (CURVE EXPORT SELECTION)"},
      {"| 23 | `ICRV28` |", "control item 23 (ICRV28)"},
      {"| 4 | `IFLXCP` |", "control item 4 (IFLXCP)"},
  };
  for (const Row& row : rows) {
    const std::string changed = without_line(manual, row.dropped);
    ASSERT_NE(changed, manual) << row.dropped;
    EXPECT_EQ(missing_from_manual(changed), std::vector<std::string>{row.reported}) << row.dropped;
  }
  // Two sections in the wrong order: the later one is reported.
  std::string swapped = manual;
  const std::string s5 = "\n## Section 5: DISTRIBUTED-LOAD SETS\n", s6 = "\n## Section 6: SOIL-MOVEMENT SETS\n";
  swapped.replace(swapped.find(s5), s5.size(), s6);
  swapped.replace(swapped.find(s6, swapped.find(s6) + 1), s6.size(), s5);
  EXPECT_EQ(missing_from_manual(swapped), std::vector<std::string>{"section 6 (SOIL-MOVEMENT SETS)"});
}

}  // namespace
}  // namespace korva
