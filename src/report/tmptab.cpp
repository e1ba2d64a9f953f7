// The temporary table file: the pile-top records that the results writers
// write, and the readers of every record that the summary tables use.
#include <span>

#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/runctl.h"
#include "common/unitnumbers.h"
#include "report/report.h"

namespace korva {

namespace {

// The general form with five significant digits, 12 columns, two blanks
// between values; the record ends after its last value.
const Format FMT_TOP("(5X,I6,6X,1P,G12.5,6(:,2X,G12.5))");

}  // namespace

// Writes one record: ip in columns 6 to 11, then up to seven values, the first ending in column 29
// and each later one 14 columns further.
void write_top_record(int32_t ip, const double* values, int n) {
  if (n < 0) n = 0;
  // The format holds one value plus six repeats, so seven is the most that fits one record.
  if (n > 7) n = 7;
  write_formatted(unit::TMPTAB, FMT_TOP, ip, std::span<const double>(values, std::size_t(n)));
}

// Each result is two characters wide, blanks included, so columns stay aligned.
std::string_view depth_unit() {
  switch (RUNCTL.IUNITS) {
    case 1: return "FT";
    case 2: return " M";
    default: return "  ";
  }
}

// ---- reading ----

void read_pile_records(int32_t NPILE, const PileRecordUse& use) {
  // If the open fails, or a read fails below, the function returns without a signal; use may have
  // seen none or only some of the records.
  if (open_unit(unit::TMPTAB, FILNAM.NAME[namesdat::TMPTAB]) != 0) return;
  std::string record;
  for (int32_t I = 1; I <= NPILE; ++I) {
    for (int r = 1; r <= 8; ++r) {
      if (read_record(unit::TMPTAB, record) != 0) {
        close_unit(unit::TMPTAB);
        return;
      }
      // Records come in file order, eight per pile; the next read refills the same buffer.
      use(I, r, record);
    }
  }
  close_unit(unit::TMPTAB);
}

bool FieldReader::read(std::string_view record, int first, int width, const ListItem& item) {
  // Columns count from 1. A field starting past the record's end fails here, before substr could
  // throw; one that merely runs past it is cut short.
  if (first < 1 || width < 1 || std::size_t(first) > record.size()) return false;
  text_.assign(record.substr(std::size_t(first - 1), std::size_t(width)));
  std::size_t next = 0;
  return read_list_lines(std::span<const std::string>(&text_, 1), next,
                         std::span<const ListItem>(&item, 1), error_) == 0;
}

double FieldReader::real(std::string_view record, int first, int width) {
  double v = 0.0;
  // A failed read gives 0, which the caller cannot tell from a stored zero.
  if (!read(record, first, width, ListItem::of(v))) v = 0.0;
  return v;
}

int32_t FieldReader::integer(std::string_view record, int first, int width) {
  int32_t v = 0;
  if (!read(record, first, width, ListItem::of(v))) v = 0;
  return v;
}

void read_top_record(FieldReader& in, std::string_view record, int n, int32_t& ip, double* values) {
  ip = in.integer(record, 6, 6);
  if (n > 7) n = 7;
  // The 14 columns take in the two blanks before each number: k = 1 reads columns 30 to 43.
  for (int k = 0; k < n; ++k) values[k] = in.real(record, 16 + 14 * k, 14);
}

void read_top_record_2d(FieldReader& in, std::string_view record, int32_t& ip, double values[6]) {
  ip = in.integer(record, 6, 6);
  // Same number columns as read_top_record without the leading blanks: k = 1 reads 32 to 43.
  for (int k = 0; k < 6; ++k) values[k] = in.real(record, 18 + 14 * k, 12);
}

void read_extreme_record(FieldReader& in, std::string_view record, int32_t& ip, double values[NALPQ]) {
  ip = in.integer(record, 1, 9);
  for (int k = 1; k <= NALPQ; ++k) values[k - 1] = in.real(record, 14 * k, 12);
}

void read_depth_record(FieldReader& in, std::string_view record, std::string& label,
                       double depths[NALPQ]) {
  label.assign(record.size() > 5 ? record.substr(5, 5) : std::string_view());
  // Pads a short or absent label, so it is always five characters.
  label.resize(5, ' ');
  for (int k = 1; k <= NALPQ; ++k) depths[k - 1] = in.real(record, 14 * k + 1, 11);
}

}  // namespace korva
