// The warnings of the p-y criteria that stop a pile are collected per pile
// and written by the caller after the loop over the piles, in pile order:
// the files are the same whatever the number of threads.
#include <gtest/gtest.h>
#include <omp.h>

#include <string>
#include <vector>

#include "common/fileunits.h"
#include "common/unitnumbers.h"
#include "soil/py_fixture.h"

namespace korva {
namespace {

using test::PileLayout;

constexpr int NPILES = 12;

class CriterionWarnings : public test::PyTest {
 protected:
  void SetUp() override {
    PyTest::SetUp();
    renew(PYUSR);
    // Set 1 ends at X = 240, set 2 at X = 480; both straight lines p = 100 y.
    PYUSR.NPYUSR = 2;
    for (int s = 1; s <= 2; ++s) {
      PYUSR.PUNCRV(s) = 2;
      for (int j = 1; j <= 2; ++j) {
        PYUSR.PUXCRV(s, j) = (j - 1) * 240.0 * s;
        PYUSR.PUNPT(s, j) = 2;
        PYUSR.PUY(s, j, 1) = 0.0;
        PYUSR.PUP(s, j, 1) = 0.0;
        PYUSR.PUY(s, j, 2) = 1.0;
        PYUSR.PUP(s, j, 2) = 100.0;
      }
    }
    // One layer of user curves (code 5) down to 480; every third pile's set
    // ends above its lower nodes.
    test::set_profile({test::uniform_layer(5, 0.0, 480.0, 0.05, 1.0, 0.0)});
    for (int p = 1; p <= NPILES; ++p) {
      PileLayout layout;
      layout.pile = p;
      test::place_pile(layout);
      PILTAB.IPYSET(p) = p % 3 == 0 ? 1 : 2;
    }
  }
  void TearDown() override {
    close_all_units();
    renew(PYUSR);
    for (int p = 1; p <= NPILES; ++p) PILTAB.IPYSET(p) = 0;
    PyTest::TearDown();
  }

  // The results and runtime files of one parallel loop over the piles on
  // `threads` threads, the warnings written after it in pile order.
  std::vector<std::string> run(int threads) {
    test::TempDir dir;
    EXPECT_EQ(open_unit(unit::RESULTS, dir.file("results")), 0);
    EXPECT_EQ(open_unit(unit::RUNTIME, dir.file("runtime")), 0);
    std::vector<test::PyCall> calls;
    for (int p = 1; p <= NPILES; ++p) calls.emplace_back(21, 0.5);
    std::vector<int32_t> status(NPILES + 1, 0);
#pragma omp parallel for schedule(static) num_threads(threads)
    for (int p = 1; p <= NPILES; ++p) {
      test::PyCall& c = calls[std::size_t(p - 1)];
      PyPile py = c.of(1, p);
      PYGEN(py, status[std::size_t(p)]);
    }
    // Nothing was written inside the loop.
    EXPECT_EQ(test::read_file(dir.file("results")), "");
    for (int p = 1; p <= NPILES; ++p) write_soil_warnings(calls[std::size_t(p - 1)].warn);
    close_all_units();
    return {test::read_file(dir.file("results")), test::read_file(dir.file("runtime"))};
  }
};

TEST_F(CriterionWarnings, WrittenAfterTheLoopInPileOrder) {
  std::string expected;
  for (int p = 3; p <= NPILES; p += 3) {
    std::string number = std::to_string(p);
    number.insert(0, 5 - number.size(), ' ');
    expected += "\n\n  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE, PILE GROUP = " + number + "\n";
  }
  const std::vector<std::string> one = run(1);
  EXPECT_EQ(one[0], expected);
  EXPECT_EQ(one[1], expected);
  for (int threads : {2, 4, 5}) {
    EXPECT_EQ(run(threads), one) << threads << " threads";
  }
}

// Every kind of criterion stop: its files and its lines, with the texts
// as the system gives them.
TEST_F(CriterionWarnings, EachKindOnItsFiles) {
  const std::vector<std::string> dashes = {"", "       --------------------WARNING----------------------"};
  struct Case {
    SoilWarningKind kind;
    std::vector<std::string> echo, results;
  };
  const auto with = [&dashes](std::vector<std::string> tail) {
    std::vector<std::string> l = dashes;
    l.insert(l.end(), tail.begin(), tail.end());
    return l;
  };
  const std::vector<Case> cases = {
      {SoilWarningKind::ROCK_NO_STRENGTH,
       with({"       THE UNIAXIAL COMPRESION STRENGTH IS 0 FOR WEAK ROCK ", "       ACCORDING TO THE INPUT DATA.",
             "       PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN."}),
       {}},
      {SoilWarningKind::SILT_ZERO_PHI,
       with({"       THE FRICTION ANGLE IS 0 FOR SILT ACCORING TO THE INPUT",
             "       DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN."}),
       {}},
      {SoilWarningKind::SAND_ZERO_PHI,
       with({"       THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO THE INPUT",
             "       DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN."}),
       {}},
      {SoilWarningKind::SILT_SLOPE_ANGLE,
       {"", "", "       WARNING-------The Angle of the slope can not", "                     be greater than the internal  ",
        "                     friction angle of the silt.   ", ""},
       {}},
      {SoilWarningKind::USER_CURVES_SHORT, {},
       {"", "", "  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE, PILE GROUP =    17"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.kind));
    test::TempDir dir;
    ASSERT_EQ(open_unit(unit::ECHO, dir.file("echo")), 0);
    ASSERT_EQ(open_unit(unit::RESULTS, dir.file("results")), 0);
    ASSERT_EQ(open_unit(unit::RUNTIME, dir.file("runtime")), 0);
    SoilWarnings warn;
    SoilWarning w{k.kind};
    w.pile = 17;
    warn.pending.push_back(w);
    write_soil_warnings(warn);
    close_all_units();
    EXPECT_TRUE(warn.pending.empty());
    EXPECT_EQ(test::read_lines(dir.file("echo")), k.echo);
    EXPECT_EQ(test::read_lines(dir.file("results")), k.results);
    EXPECT_EQ(test::read_lines(dir.file("runtime")), k.echo.empty() ? k.results : k.echo);
  }
}

}  // namespace
}  // namespace korva
