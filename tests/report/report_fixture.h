// The set-up of the results-output tests: clean input, control and envelope
// tables, the run-wide tables created, English units in kips for a
// three-dimensional analysis, and the report files of the writers open on
// files of a temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capdata.h"
#include "common/constants.h"
#include "common/envtables.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/unitnumbers.h"
#include "engine/engine.h"
#include "input/input.h"
#include "testutil.h"

namespace korva::test {

// The files that the writers use, by unit, and their names in the test's directory.
inline std::vector<std::pair<int, std::string>> report_files() {
  return {{unit::RESULTS, "results"}, {unit::SUMMARY, "summary"},   {unit::REPORT2, "report2"},
          {unit::STATUS, "status"},   {unit::SUMLINES, "sumlines"}, {unit::EQSTIFF, "eqstiff"}};
}

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_input_tables();
    reset_run_control();
    reset_envelope_tables();
    renew(SECTAB);
    int32_t status = 0;
    ALLOCALL(status);
    ASSERT_EQ(status, 0);
    set_units(1, 1, 3);
    FILNAM.NAME[namesdat::TMPTAB] = dir.file("tmptab");
    for (const auto& [u, name] : report_files()) ASSERT_EQ(open_unit(u, dir.file(name)), 0) << name;
  }
  void TearDown() override {
    close_all_units();
    int32_t status = 0;
    FREEALL(status);
  }

  // Units system (1 English, 2 SI, else generic), force switch, analysis type.
  static void set_units(int32_t iunits, int32_t ikips, int32_t iantyp) {
    RUNCTL.IUNITS = iunits;
    RUNCTL.IKIPS = ikips;
    RUNCTL.IANTYP = iantyp;
    UNITLBL(iunits == 2 ? -1 : (iunits == 1 ? 1 : 0), ikips);
    COLLBL(iantyp);
  }

  // The lines of a file of the test directory, after every unit is closed.
  std::vector<std::string> lines(const std::string& name) {
    close_all_units();
    return read_lines(dir.file(name));
  }
  std::string text(const std::string& name) {
    close_all_units();
    return read_file(dir.file(name));
  }

  TempDir dir;
};

// A field of the writers' notation framed by one blank on each side (OUTS10
// of a heading cell).
inline std::string framed(const std::string& cell) { return " " + cell + " "; }

}  // namespace korva::test
