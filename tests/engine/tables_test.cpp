// Creation and release of the run-wide tables.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/inputtables.h"
#include "common/runtables.h"
#include "common/status.h"
#include "common/table.h"
#include "engine/engine.h"
#include "testutil.h"

namespace korva {
namespace {

// Tables created in one run, counted from the families:
//   ALLOCRES: PTRES 6, ALPRES 3, EQSTIF 9, LDSETS 4, SMPROF 3            = 25
//   ALLOCMOD: PILTAB 34 (11 integer, 23 real), PILTRG 6, PILMAT 3,
//             LDPROF 10, HINGES 4, XNODE and DNODE 2, PILROW 8            = 67
//   ALLOCCRV: NDLAYF and NDLAYL 2, PYLAY 4, AXCRV 10, TRCRV 6             = 22
//   ALLOCINP: MPHI points 2, CRVSETS points 4                             = 6
constexpr int kCreations = 25 + 67 + 22 + 6;

class RunTables : public ::testing::Test {
 protected:
  void TearDown() override {
    set_table_creation_failure(0);
    int32_t status = 0;
    FREEALL(status);
  }

  // A few tables of every group: the first and last of each, and some between.
  static bool any_created() {
    return PTRES.PTGC.created() || ALPRES.ALPC.created() || LDSETS.DLSET.created() ||
           SMPROF.SMPZ.created() || PILTAB.IHCON.created() || PILTAB.DLRES.created() ||
           NODTAB.XNODE.created() || PILROW.TRGLST.created() || NODTAB.NDLAYF.created() ||
           PYLAY.EQDLAY.created() || TRCRV.TRROT.created() || MPHI.MPMOMT.created() ||
           CRVSETS.SC2BT.created();
  }
  static bool all_created() {
    return PTRES.PTGC.created() && ALPRES.ALPC.created() && LDSETS.DLSET.created() &&
           SMPROF.SMPZ.created() && PILTAB.IHCON.created() && PILTAB.DLRES.created() &&
           NODTAB.XNODE.created() && PILROW.TRGLST.created() && NODTAB.NDLAYF.created() &&
           PYLAY.EQDLAY.created() && TRCRV.TRROT.created() && MPHI.MPMOMT.created() &&
           CRVSETS.SC2BT.created();
  }
};

TEST_F(RunTables, TwoRunsCreateAndReleaseCleanly) {
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    int32_t status = -1;
    ALLOCALL(status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(all_created());

    // Every run starts from zero tables, whatever the previous run wrote.
    EXPECT_EQ(PYLAY.EQDLAY(1, 1), 0.0);
    EXPECT_EQ(PYLAY.EQDLAY(2501, 40), 0.0);
    EXPECT_EQ(ALPRES.ALPC(7, 4, 1), 0.0);
    EXPECT_EQ(PILTAB.IHCON(7), 0);
    PYLAY.EQDLAY(1, 1) = 12.5;
    PYLAY.EQDLAY(2501, 40) = 3.0;
    ALPRES.ALPC(7, 4, 1) = -1.0;
    PILTAB.IHCON(7) = 2;

    // The release overwrites the analysis status left in the cell.
    status = 3;
    FREEALL(status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(any_created());
  }
}

// A run that ended without its release leaves no stale equivalent depths to
// the next one: the p-y criteria compute a layer's depth only while it is 0.
TEST_F(RunTables, EquivalentDepthsZeroEvenWhenPreviousRunWasNotReleased) {
  int32_t status = 0;
  ALLOCALL(status);
  ASSERT_EQ(status, 0);
  PYLAY.EQDLAY(5, 3) = 42.0;
  ALLOCALL(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(PYLAY.EQDLAY(5, 3), 0.0);
}

TEST_F(RunTables, FailedCreationReleasesEverythingAndKeepsItsStatus) {
  // 1: first table of ALLOCRES; 23: first of ALLOCMOD, after every table of
  // ALLOCRES; 60: the middle of ALLOCMOD; 95: inside ALLOCCRV; 106: first of
  // ALLOCINP, after every other table; the last one.
  for (int nth : {1, 23, 60, 95, 106, kCreations}) {
    SCOPED_TRACE(nth);
    set_table_creation_failure(nth);
    int32_t status = 0;
    ALLOCALL(status);
    EXPECT_GT(status, 0);
    EXPECT_FALSE(any_created());

    // The failure left nothing behind: the next run creates every table.
    set_table_creation_failure(0);
    ALLOCALL(status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(all_created());
    FREEALL(status);
    ASSERT_EQ(status, 0);
  }
}

TEST_F(RunTables, OneRunCreatesEachTableOnce) {
  // A failure armed one creation past the last one is never reached.
  set_table_creation_failure(kCreations + 1);
  int32_t status = 0;
  ALLOCALL(status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(all_created());
}

TEST_F(RunTables, LastEntriesOfTheLargeTablesHoldTheirValues) {
  int32_t status = 0;
  ALLOCALL(status);
  ASSERT_EQ(status, 0);

  ALPRES.ALPC(2501, 207, 29) = 1.5;
  ALPRES.ALPMN(2501, 207, 29) = -1.5;
  NODTAB.XNODE(2500, 207) = 2.5;
  NODTAB.NDLAYL(2501, 40) = 207;
  LDSETS.DLSET(2500, 201, 2) = 3.5;
  LDPROF.SMZ0(2500, 201) = 4.5;
  EQSTIF.EQSNOD(2501, 207, 3) = 5.5;
  PILMAT.PSTIFM(2501, 6, 6) = 6.5;
  AXCRV.AXGTW(2501, 50) = 7.5;
  SMPROF.SMPZ(2501, 25) = 8.5;
  PILROW.PIL3R(2501, 14) = 9.5;
  MPHI.MPMOM(150, 25, 399) = 10.5;
  CRVSETS.SC2B(100, 2, 25, 399) = 11.5;

  EXPECT_EQ(ALPRES.ALPC(2501, 207, 29), 1.5);
  EXPECT_EQ(ALPRES.ALPC(2501, 207, 28), 0.0);
  EXPECT_EQ(ALPRES.ALPMN(2501, 207, 29), -1.5);
  EXPECT_EQ(ALPRES.ALPMX(2501, 207, 29), 0.0);
  EXPECT_EQ(NODTAB.XNODE(2500, 207), 2.5);
  EXPECT_EQ(NODTAB.DNODE(2500, 207), 0.0);
  EXPECT_EQ(NODTAB.NDLAYL(2501, 40), 207);
  EXPECT_EQ(LDSETS.DLSET(2500, 201, 2), 3.5);
  EXPECT_EQ(LDSETS.DLSET(2500, 201, 1), 0.0);
  EXPECT_EQ(LDPROF.SMZ0(2500, 201), 4.5);
  EXPECT_EQ(EQSTIF.EQSNOD(2501, 207, 3), 5.5);
  EXPECT_EQ(PILMAT.PSTIFM(2501, 6, 6), 6.5);
  EXPECT_EQ(AXCRV.AXGTW(2501, 50), 7.5);
  EXPECT_EQ(SMPROF.SMPZ(2501, 25), 8.5);
  EXPECT_EQ(PILROW.PIL3R(2501, 14), 9.5);
  EXPECT_EQ(MPHI.MPMOM(150, 25, 399), 10.5);
  EXPECT_EQ(MPHI.MPMOM(150, 25, 398), 0.0);
  EXPECT_EQ(MPHI.MPCURV(150, 25, 399), 0.0);
  EXPECT_EQ(CRVSETS.SC2B(100, 2, 25, 399), 11.5);
  EXPECT_EQ(CRVSETS.SC2B(100, 1, 25, 399), 0.0);
  EXPECT_EQ(CRVSETS.SC2A(100, 2, 25, 399), 0.0);
}

TEST_F(RunTables, OnePilesResultsAreContiguous) {
  int32_t status = 0;
  ALLOCALL(status);
  ASSERT_EQ(status, 0);

  const int ip = 1250;
  const double* first = &ALPRES.ALPC(ip, 1, 1);
  // The 29 quantities of a node slot, then the next slot, all of one pile.
  EXPECT_EQ(&ALPRES.ALPC(ip, 1, 29) - first, 28);
  EXPECT_EQ(&ALPRES.ALPC(ip, 2, 1) - first, 29);
  EXPECT_EQ(&ALPRES.ALPC(ip + 1, 1, 1) - first, 207 * 29);
  EXPECT_EQ(ALPRES.ALPC.row(ip), first);
  // The nodes of one pile, likewise.
  EXPECT_EQ(&NODTAB.XNODE(ip, 2) - &NODTAB.XNODE(ip, 1), 1);
  EXPECT_EQ(&NODTAB.XNODE(ip + 1, 1) - &NODTAB.XNODE(ip, 1), 207);
}

}  // namespace
}  // namespace korva

namespace korva {
namespace {

// A table that the run creates after the run-wide tables (the moment-curvature
// points of the echo) and cannot have ends the run as an internal error that
// says what was missing, not with the bare allocation status.
TEST(TablesDuringTheRun, MemoryExhaustedAfterTheStartIsNamed) {
  set_table_creation_failure(kCreations + 1);
  test::InputRun run(test::fixture("minimal-3d.inp"));
  set_table_creation_failure(0);
  EXPECT_EQ(run.status, status::INTERNAL);
  const std::vector<std::string> message = run.end_message();
  ASSERT_GE(message.size(), 3u);
  EXPECT_EQ(message[1], "     THE ANALYSIS ENDED ON AN INTERNAL ERROR");
  EXPECT_NE(message[2].find("THE MOMENT-CURVATURE POINT TABLES CANNOT BE CREATED: THE MEMORY OF THE "
                            "PROCESS IS EXHAUSTED"),
            std::string::npos)
      << message[2];
}

}  // namespace
}  // namespace korva
