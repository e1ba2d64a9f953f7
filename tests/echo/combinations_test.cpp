// The echo after the load cases: envelope requests, combinations with their
// members, and the load sets.
#include <gtest/gtest.h>

#include <algorithm>

#include "testutil.h"

namespace korva {
namespace {

std::string b(int n) { return std::string(std::size_t(n), ' '); }

void replace(std::string& text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
}

// The echo lines from the first line that holds `from` up to the Table D heading.
std::vector<std::string> lines_from(const test::InputRun& run, const std::string& from) {
  const auto lines = test::read_lines(test::run_file(run.dir, 6));
  auto first = std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(from) != std::string::npos; });
  auto last = std::find_if(first, lines.end(),
                           [](const std::string& l) { return l.find("* TABLE D *") != std::string::npos; });
  return {first, last};
}

TEST(EchoCombinations, EnvelopesCombinationAndLoadSets) {
  // Kips (control item 20), a load-case envelope along the piles every 2
  // nodes, one combination of case 1 times 1.5, and one distributed-load set
  // of two points: 120 in deep and 1200 lb/in print as 10 ft and 1.2 kip/in.
  std::string text = test::fixture("minimal-3d.inp");
  replace(text, " 1 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", " 1 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0");
  replace(text, "LOAD CASES\n 1 0 0 0 0\n", "LOAD CASES\n 1 1 2 2 0\n 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n");
  replace(text, "LOAD COMBINATIONS\n 0 0 0 0 0\n",
          "LOAD COMBINATIONS\n 1 0 0 0 0\n 0 0 0 0 3 100 100\n 0.00001 0.00001 0.1 0.001\n"
          "A COMBINATION WITH A VERY LONG NAME\n 0.9 0.75 1\n 0 1 0 0.0 0.0 0 1 0\n 0\n"
          " 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n 1\n 1 1.5\n");
  replace(text, "DISTRIBUTED LOAD SETS\n 0\n", "DISTRIBUTED LOAD SETS\n 1\n 2\n 0.0 0.0\n 10.0 1200.0\n");
  test::InputRun run(text);
  ASSERT_EQ(run.status, 0) << run.end_message().size();

  const auto envelope = lines_from(run, "** LOAD CASES ENVELOPES **");
  ASSERT_GE(envelope.size(), 4u);
  EXPECT_EQ(envelope[1], "");
  EXPECT_EQ(envelope[2], b(9) + "PRINT RESULTS AT PILE CAP, PILE HEADS AND ALONG PILES");
  EXPECT_EQ(envelope[3], b(9) + "PRINT RESULTS EVERY     2 NODE(S)");

  const auto comb = lines_from(run, "** LOAD COMBINATIONS **");
  const std::vector<std::string> head = {
      b(5) + "** LOAD COMBINATIONS **", "", "", b(5) + "NUMBER OF LOAD COMB. :    1",
      "", b(5) + "LOAD COMB. :     1",
      b(5) + "COMB. NAME : " + test::pad("A COMBINATION WITH A VERY LONG NAME", 80),
      b(5) + "NOTE: LOAD COMB. WILL NOT BE ANALYZED",
      b(5) + "BENDING RF :  9.00000E-01",
      b(5) + "SHEAR RF   :  7.50000E-01", "",
      b(5) + "  NL     LOAD NUMBER         LOAD NAME" + "                  LOAD FACTOR",
      // The member's name cut to 26 characters; 1.5 with 5 - 0 decimals.
      b(5) + "   1" + b(9) + "1" + b(10) + std::string("LATERAL LOAD AT THE CAP   ").substr(0, 26) + b(5) +
          b(5) + "1.50000 ",
      "", "", b(5) + "* THE LOADING IS CYCLIC *", "", b(5) + "NO. OF CYCLES =" + b(8) + "3."};
  ASSERT_GE(comb.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(comb.begin(), comb.begin() + long(head.size())), head);

  const auto sets = lines_from(run, "** SETS OF DISTRIBUTED LOAD **");
  const std::vector<std::string> expected_sets = {
      b(5) + "** SETS OF DISTRIBUTED LOAD **", "", "", b(5) + "NUMBER OF SETS :    1",
      "", b(5) + "DIST. LOAD SET :     1",
      b(5) + "  NL           DEPTH         LOAD ",
      b(5) + b(15) + "(FT)" + b(8) + "(KIP/IN)",
      b(5) + "   1" + b(4) + b(6) + "0.0000" + b(2) + b(6) + "0.0000 ",
      b(5) + "   2" + b(4) + b(6) + "10.000" + b(2) + b(6) + "1.2000 ",
      "", "", ""};  // the three blank lines ahead of Table D
  EXPECT_EQ(sets, expected_sets);
}

}  // namespace
}  // namespace korva
