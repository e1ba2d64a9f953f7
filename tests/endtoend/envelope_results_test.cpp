// Whole runs of two load cases whose second (or, with the cases swapped,
// first) one reports states beside its own result: a loaded-state stiffness
// point that fails, a target trial that fails, pushover steps that fall
// short of their load or leave piles beyond the end of their curves. The
// envelopes over the load cases hold each case's own result under its
// total load, whatever its points, trials and steps reached and in either
// order of the cases, and their notes name only what they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "testutil.h"

namespace korva {
namespace {

using test::numbers;
using test::read_lines;
using test::run_file;
using Lines = std::vector<std::string>;
using Row = std::vector<double>;

constexpr int RESULTS_REC = 7, SUMMARY_REC = 8, STATUS_REC = 11, REPORT2_REC = 12;

// The first record of each load case of these inputs.
const std::string CASE_START = " 0 0 1 1 0 100 100\n";

// The input with its two load cases in the other order.
std::string swapped(const std::string& input) {
  const std::size_t first = input.find(CASE_START);
  const std::size_t second = input.find(CASE_START, first + 1);
  const std::size_t end = input.find("LOAD COMBINATIONS\n");
  EXPECT_NE(second, std::string::npos);
  EXPECT_NE(end, std::string::npos);
  if (second == std::string::npos || end == std::string::npos) return input;
  return input.substr(0, first) + input.substr(second, end - second) + input.substr(first, second - first) +
         input.substr(end);
}

// One result as the second report file gives it (internal units): the cap's
// load and displacement at the origin, then per pile its rows in structure
// and in pile axes.
struct Result {
  Row load, disp;
  std::vector<Row> top;
};

// The results of a section of the second report file: the last TABLE L in
// it with the pile rows that follow. A load case's last TABLE L is the one
// of its total load (its points, trials and steps come before it).
Result last_result(const Lines& r2, std::size_t from, std::size_t to) {
  Result r;
  std::size_t at = to;
  for (std::size_t k = from; k < to; ++k)
    if (r2[k] == "     * TABLE L *   COMPUTATION ON PILE CAP") at = k;
  if (at + 4 >= to) return r;
  r.load = numbers(r2[at + 2]);
  r.disp = numbers(r2[at + 4]);
  for (std::size_t k = at; k + 1 < to; ++k) {
    if (r2[k] == "       * PILE TOP DISP. AND REACT. GLOBAL" || r2[k] == "       * PILE TOP DISP. AND REACT. LOCAL")
      r.top.push_back(numbers(r2[k + 1]));
  }
  return r;
}

// The sections of a file that begin with a heading line holding `prefix`,
// each to the next such heading or the end; keyed by the heading.
std::map<std::string, std::pair<std::size_t, std::size_t>> sections(const Lines& lines,
                                                                      const std::vector<std::string>& prefixes) {
  std::map<std::string, std::pair<std::size_t, std::size_t>> out;
  std::string open;
  for (std::size_t k = 0; k <= lines.size(); ++k) {
    bool heading = k == lines.size();
    for (const auto& p : prefixes) heading = heading || lines[k].rfind(p, 0) == 0;
    if (!heading) continue;
    if (!open.empty()) out[open].second = k;
    if (k < lines.size()) {
      open = lines[k];
      out[open] = {k, lines.size()};
    }
  }
  return out;
}

// Row by row and value by value, the extreme (the least where `least`) of
// the rows of every result.
Row extremes(const std::vector<const Row*>& rows, bool least) {
  Row e = *rows.front();
  for (const Row* r : rows) {
    if (r->size() != e.size()) return {};
    for (std::size_t i = 0; i < e.size(); ++i) e[i] = least ? std::min(e[i], (*r)[i]) : std::max(e[i], (*r)[i]);
  }
  return e;
}

void expect_rows(const Row& got, const Row& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 1e-12 + 1e-8 * std::fabs(want[i])) << what << ", value " << i + 1;
}

// The notes under the envelope's cap table that each case's own status
// line calls for: the share of a case that fell short of its load, and a
// case that completed with piles beyond the end of their curves; none for
// a case that completed.
Lines expected_notes(const Lines& status, const std::map<std::string, std::pair<std::size_t, std::size_t>>& cases) {
  Lines short_notes, beyond_notes;
  for (int c = 1; c <= 2; ++c) {
    char head[32];
    std::snprintf(head, sizeof head, "LOAD CASE : %5d", c);
    const auto s = cases.at(head);
    // The last line of the case's own solves: a code, then "SOLUTION AT
    // nn.nn %" or "ANALYSIS COMPLETED" (the total load comes last).
    int code = 0;
    double share = 0.0;
    for (std::size_t k = s.first; k < s.second; ++k) {
      const std::string& l = status[k];
      const std::size_t at = l.find_first_not_of(' ');
      if (at == std::string::npos || !std::isdigit(static_cast<unsigned char>(l[at]))) continue;
      const std::size_t text = l.find(' ', at);
      if (text == std::string::npos) continue;
      if (l.compare(text + 1, 11, "SOLUTION AT") == 0) {
        code = std::stoi(l.substr(at, text - at));
        share = numbers(l, text + 12).at(0);
      } else if (l.compare(text + 1, 18, "ANALYSIS COMPLETED") == 0) {
        code = std::stoi(l.substr(at, text - at));
      }
    }
    EXPECT_NE(code, 0) << head;
    char note[96];
    if (code == 2) {
      std::snprintf(note, sizeof note, "                      LOAD CASE %3d: RESULTS FOR %8.2f%% OF ITS LOAD", c,
                    share);
      short_notes.push_back(note);
    } else if (code == 12) {
      std::snprintf(note, sizeof note, "                      LOAD CASE %3d", c);
      beyond_notes.push_back(note);
    }
  }
  Lines notes;
  if (!short_notes.empty()) {
    notes.push_back("     ** WARNING **    THE ENVELOPE INCLUDES THE RESULTS OF LOAD CASES THAT FELL SHORT OF THEIR LOAD:");
    notes.insert(notes.end(), short_notes.begin(), short_notes.end());
  }
  if (!beyond_notes.empty()) {
    notes.push_back("     ** WARNING **    THE ENVELOPE INCLUDES THE RESULTS OF LOAD CASES THAT COMPLETED");
    notes.push_back("                      WITH PILES BEYOND THE END OF THEIR CURVES:");
    notes.insert(notes.end(), beyond_notes.begin(), beyond_notes.end());
  }
  return notes;
}

// The note lines of an envelope on the results or summary file: from the
// first warning of the envelope to the empty line that ends its list.
Lines envelope_notes(const Lines& lines, const std::string& title) {
  Lines notes;
  std::size_t k = test::find_line(lines, title);
  const std::size_t end = test::find_line(lines, "* TABLE M *", k);
  for (; k < end; ++k) {
    if (lines[k].find("** WARNING **") == std::string::npos && (notes.empty() || lines[k].empty())) continue;
    notes.push_back(lines[k]);
  }
  return notes;
}

TEST(EnvelopeResults, HoldEachCaseOwnResultAndNameOnlyWhatTheyHold) {
  // The shares and states that the points, trials and steps reach, as
  // their status lines give them (the inputs were built to reach them).
  struct Case {
    const char* input;
    const char* beside;  // a status line of the points, trials or steps
  };
  const std::vector<Case> cases = {
      {"envelope-with-stiffness-points.inp", "    11 POINT FAILED AT    98.36 % OF ITS LOAD"},
      {"envelope-with-target.inp", "    11 POINT FAILED: PILE WARNINGS IN ITS LAST ITERATION"},
      {"envelope-note-from-pushover-steps.inp", "    2 SOLUTION AT    85.70 % OF THE TOTAL LOAD"},
      {"envelope-note-pushover-beyond-end.inp", "    12 ANALYSIS COMPLETED, PILES BEYOND THE END OF THEIR CURVES"},
  };
  for (const Case& c : cases) {
    for (const bool swap : {false, true}) {
      SCOPED_TRACE(std::string(c.input) + (swap ? ", cases swapped" : ""));
      const std::string input = test::fixture(c.input);
      test::InputRun run(swap ? swapped(input) : input);
      ASSERT_EQ(run.status, 0) << run.end_message().back();
      const Lines status = read_lines(run_file(run.dir, STATUS_REC));
      EXPECT_TRUE(std::any_of(status.begin(), status.end(),
                              [&](const std::string& l) { return l.rfind(c.beside, 0) == 0; }));

      const Lines r2 = read_lines(run_file(run.dir, REPORT2_REC));
      const auto parts = sections(r2, {"LOAD CASE :", "LOAD CASE ENV :"});
      ASSERT_EQ(parts.size(), 4u);
      const Result one = last_result(r2, parts.at("LOAD CASE :     1").first, parts.at("LOAD CASE :     1").second);
      const Result two = last_result(r2, parts.at("LOAD CASE :     2").first, parts.at("LOAD CASE :     2").second);
      ASSERT_EQ(one.top.size(), 8u);
      ASSERT_EQ(two.top.size(), 8u);
      // No case's total load exceeds 2,000 kN down: the envelope cannot hold more.
      for (const Result* r : {&one, &two}) {
        ASSERT_EQ(r->load.size(), 6u);
        EXPECT_NEAR(r->load[0], 2000.0, 1e-6);
      }
      for (const bool least : {true, false}) {
        const std::string title = least ? "LOAD CASE ENV : 1" : "LOAD CASE ENV : 2";
        SCOPED_TRACE(title);
        const Result env = last_result(r2, parts.at(title).first, parts.at(title).second);
        expect_rows(env.load, extremes({&one.load, &two.load}, least), "cap load");
        expect_rows(env.disp, extremes({&one.disp, &two.disp}, least), "cap displacement");
        ASSERT_EQ(env.top.size(), 8u);
        for (std::size_t k = 0; k < 8; ++k)
          expect_rows(env.top[k], extremes({&one.top[k], &two.top[k]}, least), "pile row " + std::to_string(k + 1));
      }

      const Lines notes = expected_notes(status, sections(status, {"LOAD CASE :", "LOAD CASE ENV :"}));
      for (const int rec : {RESULTS_REC, SUMMARY_REC}) {
        const Lines file = read_lines(run_file(run.dir, rec));
        for (const char* title : {"     LOAD CASE ENV : 1", "     LOAD CASE ENV : 2"})
          EXPECT_EQ(envelope_notes(file, title), notes) << rec << " " << title;
      }
    }
  }
}

}  // namespace
}  // namespace korva
