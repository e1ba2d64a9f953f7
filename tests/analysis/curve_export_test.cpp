// The curve export file of whole runs: the order of its headers and blocks
// in text and unformatted form, the direction cosines of a later pile, the
// file of a run without piles, a file that cannot be written, and a run
// whose soil ends above a pile's tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/status.h"
#include "common/export_records.h"
#include "common/inputtables.h"
#include "common/sectab.h"
#include "input/input.h"
#include "soil/py_fixture.h"
#include "testutil.h"

namespace korva {
namespace {

using test::InputRun;

constexpr int EXPORT_REC = namesdat::EXPORT;

// The records of an export file, text or unformatted, taken one at a time
// with the items the walker expects ('i' integer, 'r' real).
class ExportReader {
 public:
  ExportReader(const std::string& path, bool unformatted) : unformatted_(unformatted) {
    if (unformatted) {
      ok_ = test::read_export(path, recs_);
    } else {
      lines_ = test::read_lines(path);
    }
  }
  bool ok() const { return ok_; }
  std::size_t size() const { return unformatted_ ? recs_.size() : lines_.size(); }
  // The next record as numbers; empty (and not ok) when it does not hold
  // the items of `layout`.
  std::vector<double> next(const std::string& layout) {
    std::vector<double> v;
    if (at_ >= size()) return fail();
    if (unformatted_) {
      const test::ExportRecord& r = recs_[at_++];
      std::size_t off = 0;
      for (char c : layout) {
        v.push_back(c == 'i' ? double(r.integer(off)) : r.real(off));
        off += c == 'i' ? 4 : 8;
      }
      if (off != r.bytes.size()) return fail();
      return v;
    }
    std::istringstream in(lines_[at_++]);
    std::string item;
    while (in >> item) v.push_back(std::stod(item));
    if (v.size() != layout.size()) return fail();
    return v;
  }

 private:
  std::vector<double> fail() {
    ok_ = false;
    return std::vector<double>(8, -1.0);
  }
  bool unformatted_;
  bool ok_ = true;
  std::size_t at_ = 0;
  std::vector<test::ExportRecord> recs_;
  std::vector<std::string> lines_;
};

// Walks the file by the framing of its blocks and returns every header:
// the run header, then per block its header, with the station numbers,
// curve counts and point numbers checked on the way.
std::vector<std::vector<int>> walk(ExportReader& f, int npile, int ndim) {
  std::vector<std::vector<int>> heads;
  const auto ints = [](const std::vector<double>& v) { return std::vector<int>(v.begin(), v.end()); };
  heads.push_back(ints(f.next("iii")));
  for (int k = 1; k <= npile && f.ok(); ++k) {
    for (int kind = 0; kind <= (ndim == 3 ? 3 : 2) && f.ok(); ++kind) {
      const std::vector<int> h = ints(f.next("iii"));
      heads.push_back(h);
      if (kind == 0) {
        f.next("r");
        for (int v = 0; v < ndim + 1; ++v) f.next(std::string(std::size_t(ndim), 'r'));
      }
      for (int j = 1; j <= h[1] && f.ok(); ++j) {
        EXPECT_EQ(int(f.next("ir")[0]), j);
        if (kind == 0) {
          f.next(ndim == 3 ? "rrrrrr" : "rrrr");
          continue;
        }
        const std::vector<double> c = f.next(kind == 1 ? "iii" : "ii");
        for (int i = 1; i <= int(c[1]) && f.ok(); ++i) EXPECT_EQ(int(f.next("irr")[0]), i);
      }
    }
  }
  EXPECT_TRUE(f.ok());
  return heads;
}

// The complete two-dimensional input of tests/data (2 piles, SI units, the
// export asked for) with its export intervals and form replaced.
std::string two_d_input(int intervals, int form) {
  std::string t = test::fixture("full-2d.inp");
  const std::string ctl = " 2 2 2 0 1 1 1 3 0 0 1 1 0 0 0 0 0 0 0 0 1 1 1 0\n";
  const std::string sel = "CURVE EXPORT SELECTION\n 5 0 1\n";
  t.replace(t.find(ctl), ctl.size(),
            " 2 2 2 0 1 1 1 3 0 0 1 1 0 0 0 0 0 0 0 0 1 1 1 " + std::to_string(form) + "\n");
  t.replace(t.find(sel), sel.size(), "CURVE EXPORT SELECTION\n " + std::to_string(intervals) + " 0 1\n");
  return t;
}

TEST(CurveExport, TwoPilesInTwoDimensionsInBothForms) {
  for (const int form : {0, 1}) {
    InputRun run(two_d_input(4, form));
    ASSERT_EQ(run.status, 0) << form;
    ExportReader f(test::run_file(run.dir, EXPORT_REC), form == 1);
    ASSERT_TRUE(f.ok());
    const std::vector<std::vector<int>> heads = walk(f, 2, 2);
    const std::vector<std::vector<int>> expect = {
        {2, 2, 2}, {1, 4, 0}, {1, 5, 1}, {1, 5, 2}, {2, 4, 0}, {2, 5, 1}, {2, 5, 2}};
    EXPECT_EQ(heads, expect) << form;
    std::vector<double> rest = f.next("i");
    EXPECT_FALSE(f.ok()) << "records after the last block, form " << form;
  }
}

// Pile 2 of the two-dimensional input stands at 10 degrees: theta = 90 - 10
// = 80 degrees, cos 80 = 0.17364818, sin 80 = 0.98480775. Its section block
// follows the axial block of pile 1, which uses pi held in single precision
// for its shaft areas; the direction cosines still take the run's full pi
// (with the single-precision pi cos theta would read 1.73648135E-01).
TEST(CurveExport, ALaterPilesDirectionCosinesTakeTheFullPi) {
  InputRun run(two_d_input(4, 0));
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> lines = test::read_lines(test::run_file(run.dir, EXPORT_REC));
  const auto head = std::find(lines.begin(), lines.end(), "         2         4         0");
  ASSERT_LT(head + 4, lines.end());
  EXPECT_EQ(head[1], "            1.50000000E+01");
  EXPECT_EQ(head[3], "            1.73648178E-01  9.84807753E-01");
  EXPECT_EQ(head[4], "           -9.84807753E-01  1.73648178E-01");
}

TEST(CurveExport, WithoutPilesOnlyTheRunHeader) {
  test::TempDir dir;
  test::RunTables tables;
  for (const int form : {0, 1}) {
    const std::string path = dir.file("export" + std::to_string(form));
    RUNCTL.NPILE = 0;
    RUNCTL.IANTYP = 3;
    RUNCTL.IUNITS = 2;
    RUNCTL.IUNF28 = form;
    ASSERT_EQ(open_unit(unit::EXPORT, path, form ? FileForm::unformatted : FileForm::formatted), 0);
    int32_t status = 0;
    write_curve_export(status);
    close_unit(unit::EXPORT);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(RUNCTL.IPYPRT, 0);
    EXPECT_EQ(PYWHL.IPYSTO, 1);
    if (form == 0) {
      EXPECT_EQ(test::read_file(path), "         0         3         2\n");
    } else {
      std::vector<test::ExportRecord> recs;
      ASSERT_TRUE(test::read_export(path, recs));
      ASSERT_EQ(recs.size(), 1u);
      ASSERT_EQ(recs[0].bytes.size(), 12u);
      EXPECT_EQ(recs[0].integer(0), 0);
      EXPECT_EQ(recs[0].integer(4), 3);
      EXPECT_EQ(recs[0].integer(8), 2);
    }
  }
  reset_whole_curve_controls();
}

TEST(CurveExport, AFileThatCannotBeWrittenEndsTheRunWithAnError) {
  test::TempDir dir;
  test::write_names_dat(dir, "run", {{EXPORT_REC, "/dev/full"}});
  test::write_file(test::run_file(dir, 5), two_d_input(4, 0));
  int32_t status = 0;
  {
    test::InDirectory here(dir);
    status = IKORVA();
  }
  EXPECT_EQ(status, status::FILE_WRITE);
  const std::string runtime = test::read_file(test::run_file(dir, 10));
  EXPECT_NE(runtime.find("A FILE OF THE RUN CANNOT BE WRITTEN COMPLETELY"), std::string::npos);
  EXPECT_NE(runtime.find("FILE '/dev/full' CANNOT BE WRITTEN COMPLETELY"), std::string::npos)
      << runtime;
}

// No intervals give no stations; 2147483647 would write billions of them
// for each pile (and count its stations past the range of integers).
TEST(CurveExport, IntervalsOutsideTheirRangeAreRefusedWithTheInput) {
  for (const int32_t n : {0, 1001, 2147483647}) {
    InputRun run(two_d_input(n, 0));
    EXPECT_EQ(run.status, status::BAD_CONTROL) << n;
    const std::string all = [&] {
      std::string s;
      for (const auto& l : run.end_message()) s += l + "\n";
      return s;
    }();
    EXPECT_NE(all.find("SECTION 22 (CURVE EXPORT SELECTION)"), std::string::npos) << all;
    EXPECT_NE(all.find("EXPORT RECORD, INTERVALS ALONG EACH PILE " + std::to_string(n) + ": IT MUST BE 1 TO 1000"),
              std::string::npos)
        << all;
  }
  EXPECT_EQ(InputRun(two_d_input(1000, 0)).status, status::OK);
}


// Pile 1 reaches below the soil profile (X = 300 in), so the t-z lookup at
// its last segment middle (X = 420 in) runs beyond the entered skin
// friction and ends its axial and torsional blocks (status 25). Pile 2 lies
// within the profile: its blocks are written whole, and the run reports the
// first failure.
TEST(CurveExport, AFailedBlockDoesNotCutShortTheBlocksAfterIt) {
  test::TempDir dir;
  test::RunTables tables;
  test::SoilLayer l = test::uniform_layer(1, 0.0, 300.0, 0.02, 3.0, 0.0, 1.0, 0.0);
  l.e50[0] = l.e50[1] = 0.01;
  test::set_profile({l});
  LAYIN.NLAYIN = 1;
  test::PileLayout a;  // 20 x 24 in = 480 in
  test::PileLayout b;
  b.pile = b.set = 2;
  b.inc = 10;  // 240 in
  for (const test::PileLayout& p : {a, b}) {
    test::place_pile(p);
    SECTAB.IPTYPE(p.set) = 1;
    SECTAB.SAREA(p.set, 1, 1) = SECTAB.SAREA(p.set, 1, 2) = 100.0;
  }
  RUNCTL.NPILE = 2;
  RUNCTL.IANTYP = 3;
  RUNCTL.IUNITS = 1;
  CRVSTO.IEXPST = 4;
  for (int u : {unit::RESULTS, unit::RUNTIME, unit::ECHO}) {
    ASSERT_EQ(open_unit(u, dir.file("u" + std::to_string(u))), 0);
  }
  ASSERT_EQ(open_unit(unit::EXPORT, dir.file("export")), 0);
  int32_t status = 0;
  write_curve_export(status);
  close_all_units();
  reset_whole_curve_controls();
  EXPECT_EQ(status, 25);
  const std::vector<std::string> lines = test::read_lines(dir.file("export"));
  const auto header = [&](int pile, int count, int kind) {
    char text[40];
    std::snprintf(text, sizeof text, "%10d%10d%10d", pile, count, kind);
    return std::find(lines.begin(), lines.end(), std::string(text)) - lines.begin();
  };
  // Pile 1: stations 1 to 3 whole, station 4 its station and flag records.
  EXPECT_EQ(header(1, 5, 3) - header(1, 5, 2), 1 + 3 * 21 + 2);
  // Pile 2: five stations of 21 records each in both blocks.
  EXPECT_EQ(header(2, 5, 3) - header(2, 5, 2), 1 + 5 * 21);
  EXPECT_EQ(long(lines.size()) - header(2, 5, 3), 1 + 5 * 21);
}

}  // namespace
}  // namespace korva
