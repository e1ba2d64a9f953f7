// The header of the report files: the banner with the program's version, the
// block naming the run's files, and the date and time of the analysis.
#include "common/banner.h"

#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/format.h"
#include "common/listdirected.h"
#include "common/platform.h"
#include "common/text.h"
#include "common/unitnumbers.h"

namespace korva {

namespace {

const Format FMT_RULE_EQ("(5X,73('='))");
const Format FMT_RULE_DASH("(5X,73('-'))");
const Format FMT_VERSION("(20X,'  KORVA for Windows, Version ',A12)");
const Format FMT_SUBTITLE("(20X,A32)");
const Format FMT_LOADING("(20X,'Subjected to Axial and Lateral Loading ')");
const Format FMT_RUNTIME_VERSION("(/,10X,'  KORVA for Windows, Version ',A12,/)");
const Format FMT_DATE_TITLE("(26X,'Time and Date of Analysis')");
const Format FMT_DATE_LINE("(15X,'Date:  ',A,1X,I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)");

// The subtitle of the banner, 32 characters.
const char* const SUBTITLE = "Analysis of a Group of Piles    ";

// Block B: the banner.
void banner(int u) {
  write_formatted(u, FMT_RULE_EQ);
  write_record(u);
  write_formatted(u, FMT_VERSION, FILNAM.VERSION);
  write_record(u);
  write_formatted(u, FMT_SUBTITLE, SUBTITLE);
  write_formatted(u, FMT_LOADING);
  write_record(u);
  write_formatted(u, FMT_RULE_EQ);
  write_record(u);
  write_record(u);
}

// One line of the file-name block: the label, then the parts, each without
// its trailing blanks and without separators between them.
void name_line(int u, std::string_view label, std::initializer_list<std::string_view> parts) {
  std::string line = "     ";
  line += label;
  for (std::string_view p : parts) line += trim_right(p);
  write_record(u, line);
}

void file_block(int u, const PathParts& input) {
  // The other names print only their file name and extension.
  const auto file_of = [](int record) {
    PathParts p = split_path(FILNAM.NAME[record]);
    return p.name + p.ext.substr(0, 6);
  };
  name_line(u, "Path to file locations      : ", {input.drive, input.dir});
  name_line(u, "Name of input data file     : ", {input.name, input.ext.substr(0, 6)});
  name_line(u, "Name of output echo file    : ", {file_of(namesdat::ECHO)});
  name_line(u, "Name of output results file : ", {file_of(namesdat::RESULTS)});
  name_line(u, "Name of output summary file : ", {file_of(namesdat::SUMMARY)});
  name_line(u, "Name of plot output file    : ", {file_of(namesdat::PLOT)});
  name_line(u, "Name of runtime file        : ", {file_of(namesdat::RUNTIME)});
  write_record(u);
  write_record(u);
}

}  // namespace

void write_report_header() {
  banner(unit::SUMMARY);

  write_formatted(unit::RUNTIME, FMT_RUNTIME_VERSION, FILNAM.VERSION);
  flush_unit(unit::RUNTIME);

  const PathParts input = split_path(FILNAM.NAME[namesdat::INPUT]);
  for (int u : {unit::RESULTS, unit::REPORT2, unit::ECHO}) {
    banner(u);
    file_block(u, input);
  }

  DATETM();
  write_list(unit::REPORT2, ListRecord());
}

void DATETM() {
  const DateTime now = local_date_time();
  for (int u : {unit::RUNTIME, unit::REPORT2, unit::RESULTS, unit::SUMMARY, unit::ECHO}) {
    write_formatted(u, FMT_RULE_DASH);
    write_formatted(u, FMT_DATE_TITLE);
    write_formatted(u, FMT_RULE_DASH);
    write_record(u);
    write_formatted(u, FMT_DATE_LINE, month_name(now.month), now.day, now.year, now.hour,
                    now.minute, now.second);
  }
}

}  // namespace korva
