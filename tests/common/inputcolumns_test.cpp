// The definitions of the input tables' columns: every column of a table
// defined once, in the order of its record's items, and the columns that
// the unit conversion changes, with their converters, as the input manual
// of the conversion lists them by number.
#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/runtables.h"

namespace korva {
namespace {

struct Definition {
  const char* table;
  std::span<const InputColumn> columns;
  int first, last;  // the table's column indexes
};

const Definition DEFINITIONS[] = {
    {"CAPDIM", capdim::COLUMNS, 1, 5},
    {"LCCONC", lcconc::COLUMNS, 1, 9},
    {"BCXYZ", bcxyz::COLUMNS, 1, 3},
    {"DLSET", ldset::DLSET, 1, 2},
    {"SMSET", ldset::SMSET, 1, 2},
    {"PIL2I", pil2i::COLUMNS, 1, NPIL2I},
    {"PIL2R", pil2r::COLUMNS, 1, NPIL2R},
    {"PIL3I", pil3i::COLUMNS, 1, NPIL3I},
    {"PIL3R", pil3r::COLUMNS, 1, NPIL3R},
    {"XETOP", xetop::COLUMNS, 1, NXETOP},
    {"XNDIM", xndim::COLUMNS, 1, 10},
    {"XNMAT", xnmat::COLUMNS, 1, 6},
    {"XNRBR", xnrbr::COLUMNS, 1, 5},
    {"XNTRR", xntrr::COLUMNS, 1, 4},
    {"XNSTR", xnstr::COLUMNS, 1, 5},
    {"XNRBV", xnbar::COLUMNS, 1, 4},
    {"XNOPT", xnopt::COLUMNS, 1, 4},
    {"XNRBI", xnrbi::COLUMNS, 1, 5},
    {"XNTRI", xntri::COLUMNS, 1, 6},
    {"XNSTI", xnsti::COLUMNS, 1, 5},
    {"XNFLG", xnflg::COLUMNS, 1, 8},
    {"XNSH", xnsh::COLUMNS, 1, 3},
    {"XNPS", xnps::COLUMNS, 1, 3},
    {"LYVAL", soilcol::COLUMNS, 0, MXLYVL},
    {"FLEXIBLE CAP", flexcap::COLUMNS, 1, 6},
    {"PILPRP", pilprp::COLUMNS, 1, 3},
    {"PILPRP SECTION", ppsec::COLUMNS, 1, 3},
    {"XSECIN ELASTIC CELLS", xecells::COLUMNS, 1, 5},
    {"PYREQ", pyreq::COLUMNS, 1, 2},
    {"PYUSR", pyusr::COLUMNS, 1, 3},
    {"DEPRF", deprf::COLUMNS, 1, 3},
    {"SMOVPRF", smovprf::COLUMNS, 1, 3},
};

// Each column of each table is defined once, in index order, and within a
// record the items follow each other without a gap, so that a record read
// through its definition stores every item in its own column.
TEST(InputColumns, EveryColumnOnceInTheOrderOfItsRecord) {
  for (const Definition& d : DEFINITIONS) {
    ASSERT_EQ(int(d.columns.size()), d.last - d.first + 1) << d.table;
    std::map<std::string_view, int> last_item;
    int k = d.first;
    for (const InputColumn& c : d.columns) {
      EXPECT_EQ(c.k, k++) << d.table;
      EXPECT_FALSE(c.name.empty()) << d.table << " " << c.k;
      // A value the input manual names without a number (the perimeter and
      // the options after an elastic section's values 9 to 18) has none.
      if (c.item == 0) continue;
      const auto at = last_item.find(c.record);
      if (at != last_item.end()) {
        EXPECT_EQ(c.item, at->second + 1) << d.table << " column " << c.k;
      }
      last_item[c.record] = c.item;
    }
  }
}

// The columns converted in a run of each kind, by the converter's name:
// for each table, the columns as the conversion of the input lists them.
struct Converted {
  const char* table;
  bool two_d;
  int32_t soil_type;
  std::map<int, std::string> columns;  // column -> converter
};

std::string converter_name(InputUnit unit) {
  const auto f = input_converter(unit);
  if (f == CNVF1) return "CNVF1";
  if (f == CNVF2) return "CNVF2";
  if (f == CNVF3) return "CNVF3";
  if (f == CNVM3) return "CNVM3";
  if (f == CNVM6) return "CNVM6";
  if (f == CNVM12) return "CNVM12";
  return "none";
}

TEST(InputColumns, ConvertedAsTheConversionListsThem) {
  const std::string F1 = "CNVF1", F2 = "CNVF2", F3 = "CNVF3", M3 = "CNVM3", M6 = "CNVM6", M12 = "CNVM12";
  const std::map<int, std::string> section_lengths = {{1, M3}, {2, M3}, {3, M3}, {4, M3}, {5, M3},
                                                      {6, M3}, {7, M3}, {8, M3}, {9, M3}, {10, M3}};
  const int32_t sand = soiltype::SAND;
  const Converted expected[] = {
      {"CAPDIM", false, sand, {{1, F1}, {2, F1}, {3, F1}, {4, F1}}},
      {"LCCONC", false, sand, {{7, F1}, {8, F1}, {9, F1}}},
      {"LCCONC", true, sand, {{7, F1}, {8, F1}}},
      {"BCXYZ", false, sand, {{1, F1}, {2, F1}, {3, F1}}},
      {"BCXYZ", true, sand, {{1, F1}, {2, F1}}},
      {"DLSET", false, sand, {{1, F1}}},
      {"SMSET", false, sand, {{1, F1}}},
      {"PIL2I", true, sand, {}},
      {"PIL2R", true, sand, {{2, F1}, {6, F1}, {7, F1}, {9, F1}}},
      {"PIL3I", false, sand, {}},
      {"PIL3R", false, sand, {{8, F1}, {9, F1}, {10, F1}, {14, F1}}},
      {"XETOP",
       false,
       sand,
       {{1, M3}, {2, M3}, {3, M3}, {4, M3}, {5, M3}, {6, M3}, {7, M3}, {8, M3}, {10, M6}, {11, M12}, {12, M12}}},
      {"XETOP",
       true,
       sand,
       {{1, M3}, {2, M3}, {3, M3}, {4, M3}, {5, M3}, {6, M3}, {7, M3}, {8, M3}, {10, M6}, {11, M12}}},
      {"XNDIM", false, sand, section_lengths},
      {"XNMAT", false, sand, {{1, M3}}},
      {"XNRBR", false, sand, {{1, M6}, {2, M3}, {3, M3}}},
      {"XNTRR", false, sand, {{1, M6}, {2, M3}, {3, M3}}},
      {"XNSTR", false, sand, {{1, M6}, {2, M3}, {3, M3}}},
      {"XNRBV", false, sand, {{1, M6}, {2, M3}, {3, M3}, {4, M3}}},
      {"LYVAL", false, sand, {{0, F1}, {1, F3}, {2, F2}, {8, F2}, {9, F2}}},
      {"LYVAL", false, soiltype::VUGGY_LIMESTONE, {{0, F1}, {1, F3}, {8, F2}, {9, F2}}},
      {"LYVAL", false, soiltype::WEAK_ROCK, {{0, F1}, {1, F3}, {8, F2}, {9, F2}}},
      {"FLEXIBLE CAP", false, sand, {{1, F1}, {2, F1}}},
      {"PILPRP", false, sand, {{2, F1}}},
      {"PILPRP SECTION", false, sand, {{1, F1}, {2, F1}}},
      {"XSECIN ELASTIC CELLS", false, sand, {{1, M3}}},
      {"PYREQ", false, sand, {{2, F1}}},
      {"PYUSR", false, sand, {{1, F1}}},
      {"DEPRF", false, sand, {{1, F1}}},
      {"SMOVPRF", false, sand, {{1, F1}}},
  };
  for (const Converted& e : expected) {
    std::span<const InputColumn> columns;
    for (const Definition& d : DEFINITIONS) {
      if (std::string_view(d.table) == e.table) columns = d.columns;
    }
    std::map<int, std::string> got;
    for (const InputColumn& c : columns) {
      if (converted_in_run(c, e.two_d, e.soil_type)) got[c.k] = converter_name(c.unit);
    }
    EXPECT_EQ(got, e.columns) << e.table << (e.two_d ? " 2D" : " 3D") << " soil type " << e.soil_type;
  }
}

}  // namespace
}  // namespace korva
