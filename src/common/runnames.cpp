#include "common/runnames.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "common/filenames.h"
#include "common/inputtables.h"
#include "common/fileunits.h"
#include "common/text.h"
#include "common/unitnumbers.h"

namespace korva {

namespace {

namespace fs = std::filesystem;

constexpr int FIRST = FILNAM_T::FIRST, LAST = FILNAM_T::LAST;
using namesdat::INPUT, namesdat::MPHITXT, namesdat::STOPREQ;

// The files that are written from the start of a run, before its input says
// which plate files it solves: the input reader writes the report header on
// the echo, results, summary, runtime and second report files, the start
// writes the progress line, and a run refused by its input, or stopped at
// its start, ends with its message on the results, summary, runtime and
// status files. The host writes the stop-request file before the run.
constexpr int WRITTEN_FROM_START[] = {namesdat::ECHO,    namesdat::RESULTS, namesdat::SUMMARY,
                                      namesdat::RUNTIME, namesdat::STATUS,  namesdat::REPORT2,
                                      namesdat::PROGRESS, STOPREQ};

// A chain of symbolic links longer than this is not followed further (the
// system itself gives up after 40).
constexpr int MAX_LINKS = 40;

// What identifies a file as the system opens it: the absolute path with
// every symbolic link followed (a link to a file not yet there included)
// and, when the file exists, its device and inode.
struct FileKey {
  std::string path;
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileKey& o) const {
    if (exists && o.exists) return dev == o.dev && ino == o.ino;
    return exists == o.exists && path == o.path;
  }
};

fs::path resolved_path(const std::string& name) {
  std::error_code ec;
  fs::path p = fs::absolute(name, ec);
  if (ec) return fs::path(name).lexically_normal();
  for (int hop = 0; hop < MAX_LINKS; ++hop) {
    // The folders on the way resolve as far as they exist; the last part
    // is followed by hand, as it may be a link to a file not yet there.
    const fs::path dir = fs::weakly_canonical(p.parent_path(), ec);
    if (ec) break;
    p = (dir / p.filename()).lexically_normal();
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : dir / target;
  }
  return p.lexically_normal();
}

FileKey file_key(const std::string& name) {
  FileKey key;
  key.path = resolved_path(name).string();
  struct stat st;
  if (stat(name.c_str(), &st) == 0) {
    key.exists = true;
    key.dev = st.st_dev;
    key.ino = st.st_ino;
  }
  return key;
}

const char* read_file_kind(int record) {
  switch (record) {
    case INPUT: return "THE INPUT DATA FILE";
    case MPHITXT: return "THE MOMENT-CURVATURE TEXT FILE";
    default: return nullptr;
  }
}

// The plate files of a load case or a combination are named after it: the
// stem, then its number and the extension.
std::string_view plate_case_stem(bool combination) { return combination ? "flexcap-comb" : "flexcap-case"; }

// The plate file name `file` as a flexible-cap run writes it for some load
// case or combination: flexcap-caseN or flexcap-combN, N from 1 to the
// table's extent written as the run writes it (no sign, no leading zero),
// then one of the extensions of the plate files.
bool plate_case_file_name(const std::string& file) {
  for (bool combination : {false, true}) {
    const std::string_view stem = plate_case_stem(combination);
    if (file.rfind(stem, 0) != 0) continue;
    std::size_t at = stem.size();
    const std::size_t first = at;
    while (at < file.size() && std::isdigit(static_cast<unsigned char>(file[at]))) ++at;
    if (at == first || at - first > 3 || file[first] == '0') return false;
    const int number = std::stoi(file.substr(first, at - first));
    if (number > (combination ? MXCOMB : MXCASE)) return false;
    const std::string_view ext = std::string_view(file).substr(at);
    for (const char* e : PLATE_CASE_EXTENSIONS)
      if (ext == e) return true;
  }
  return false;
}

// The working directory as the names of its files resolve.
std::string working_directory() {
  std::error_code ec;
  return fs::weakly_canonical(fs::current_path(ec), ec).string();
}

// The fixed file of the working directory that `key` names, if any.
std::string fixed_file(const FileKey& key, const FileKey* fixed, const char* const* fixed_names, int nfixed) {
  for (int k = 0; k < nfixed; ++k) {
    if (key == fixed[k]) return fixed_names[k];
  }
  return {};
}

// Names.dat record `rec`, naming `name`, is the plate file `file`.
std::string plate_file_problem(int rec, const std::string& name, const std::string& file) {
  return "Names.dat RECORD " + std::to_string(rec) + " NAMES '" + name + "', " +
         (file == "Names.dat" ? std::string("THE RUN FILE LIST ITSELF")
                              : "THE FILE " + file + " OF THE FLEXIBLE CAP'S PLATE SOLUTION");
}

}  // namespace

std::string plate_case_file(bool combination, int32_t number, std::string_view ext) {
  return std::string(plate_case_stem(combination)) + std::to_string(number) + std::string(ext);
}

std::string possible_plate_case_file(const std::string& name) {
  if (name.empty()) return {};
  const FileKey key = file_key(name);
  const fs::path p(key.path);
  if (p.parent_path().string() == working_directory() && plate_case_file_name(p.filename().string()))
    return p.filename().string();
  if (!key.exists) return {};
  std::error_code ec;
  for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (plate_case_file_name(file) && file_key(file) == key) return file;
  }
  return {};
}

std::vector<std::string> plate_file_problems(const std::string* name, const std::vector<std::string>& plate_files) {
  std::vector<std::string> problems;
  if (plate_files.empty()) return problems;
  std::vector<FileKey> plate;
  plate.reserve(plate_files.size());
  for (const std::string& f : plate_files) plate.push_back(file_key(f));
  for (int rec = FIRST; rec <= LAST; ++rec) {
    if (name[rec].empty()) continue;
    const FileKey key = file_key(name[rec]);
    for (std::size_t k = 0; k < plate.size(); ++k) {
      if (!(key == plate[k])) continue;
      problems.push_back(plate_file_problem(rec, name[rec], plate_files[k]));
      break;
    }
  }
  return problems;
}

std::string read_run_names(const std::string& path, FILNAM_T& names) {
  int rc = open_unit(unit::NAMES, path, FileForm::formatted, FileAccess::read);
  if (rc != 0) {
    return rc == ENOENT ? std::string("Names.dat IS MISSING FROM THE WORKING DIRECTORY")
                        : "Names.dat CANNOT BE OPENED: " + unit_error_text(rc);
  }
  // Record widths: the version text, two records of 256 characters and one of
  // 12 read past, then the 24 file names.
  std::string text, error;
  for (int rec = 1; rec <= LAST; ++rec) {
    const int width = rec == 1 || rec == 4 ? 12 : 256;
    rc = read_record(unit::NAMES, text, width);
    if (rc != 0) {
      error = rc == IO_END ? "Names.dat HAS " + std::to_string(rec - 1) +
                                 " RECORDS; 28 ARE EXPECTED (RECORD " + std::to_string(rec) +
                                 " IS MISSING)"
                           : "Names.dat RECORD " + std::to_string(rec) +
                                 " CANNOT BE READ: " + unit_error_text(rc);
      break;
    }
    if (rec == 1) {
      names.VERSION = text;
    } else if (rec >= FIRST) {
      names.NAME[rec] = std::string(trim_right(text));
    }
  }
  close_unit(unit::NAMES);
  return error;
}

int check_stop_request_file(const std::string& name) {
  const int rc = open_unit(unit::STOPREQ, name, FileForm::formatted, FileAccess::poll);
  close_unit(unit::STOPREQ);
  return rc;
}

std::vector<std::string> run_name_problems(const std::string* name) {
  std::vector<std::string> problems;
  const auto record = [](int r) { return std::to_string(r); };

  for (int rec = FIRST; rec <= LAST; ++rec) {
    const std::size_t nul = name[rec].find('\0');
    if (nul != std::string::npos) {
      problems.push_back("Names.dat RECORD " + record(rec) + " HOLDS A NUL CHARACTER AFTER '" +
                         name[rec].substr(0, nul) + "'");
    }
  }
  if (!problems.empty()) return problems;

  FileKey keys[LAST + 1];
  for (int rec = FIRST; rec <= LAST; ++rec) {
    if (!name[rec].empty()) keys[rec] = file_key(name[rec]);
  }

  // Two records that name one file.
  for (int rec = FIRST; rec <= LAST; ++rec) {
    if (name[rec].empty()) continue;
    for (int other = FIRST; other < rec; ++other) {
      if (name[other].empty() || !(keys[rec] == keys[other])) continue;
      const char* read_first = read_file_kind(other);
      const char* read_second = read_file_kind(rec);
      const bool stop = rec == STOPREQ || other == STOPREQ;
      if (!stop && read_first != nullptr && read_second != nullptr) continue;  // both only read
      problems.push_back("Names.dat RECORDS " + record(other) + " AND " + record(rec) +
                         " NAME ONE FILE: '" + name[rec] + "'");
      if (stop) {
        problems.push_back("  THE STOP-REQUEST FILE, WHICH THE HOST WRITES, MUST BE A FILE OF ITS OWN");
      } else {
        const char* read_rec = read_first != nullptr ? read_first : read_second;
        problems.push_back(read_rec != nullptr
                               ? std::string("  A FILE THE RUN WRITES WOULD OVERWRITE ") + read_rec
                               : std::string("  TWO FILES THE RUN WRITES WOULD OVERWRITE EACH OTHER"));
      }
    }
  }

  // Names.dat and the fixed files of the plate solution, in the working
  // directory.
  static constexpr const char* FIXED[] = {"Names.dat", "kslab.dat", "fort.9", "fort2", "fort3",
                                          "fort4"};
  constexpr int NFIXED = int(std::size(FIXED));
  FileKey fixed[NFIXED];
  for (int k = 0; k < NFIXED; ++k) fixed[k] = file_key(FIXED[k]);
  for (int rec = FIRST; rec <= LAST; ++rec) {
    if (name[rec].empty()) continue;
    const std::string fixed_name = fixed_file(keys[rec], fixed, FIXED, NFIXED);
    if (fixed_name.empty()) continue;
    // The run's own reads of Names.dat do not change it.
    if (fixed_name == "Names.dat" && read_file_kind(rec) != nullptr) continue;
    problems.push_back(plate_file_problem(rec, name[rec], fixed_name));
  }
  // A file written from the start is written before the run knows which
  // plate files its input solves: one that may be a plate file of a case
  // (the user's edit of a plate model, say) is refused here, before
  // anything is written, so that a refused run leaves it byte for byte.
  for (int rec : WRITTEN_FROM_START) {
    const std::string plate = possible_plate_case_file(name[rec]);
    if (plate.empty()) continue;
    problems.push_back("Names.dat RECORD " + record(rec) + " NAMES '" + name[rec] + "', WHICH MAY BE THE FILE " +
                       plate + " OF THE FLEXIBLE CAP'S PLATE SOLUTION");
    problems.push_back(rec == STOPREQ ? "  NAME THE FILE OTHERWISE: THE HOST WRITES IT BEFORE THE RUN'S INPUT SAYS "
                                        "WHICH PLATE FILES ARE ITS OWN"
                                      : "  NAME THE FILE OTHERWISE: THE RUN WRITES IT FROM ITS START, BEFORE ITS "
                                        "INPUT SAYS WHICH PLATE FILES ARE ITS OWN");
  }
  return problems;
}

}  // namespace korva
