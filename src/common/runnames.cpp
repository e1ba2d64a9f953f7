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
#include "common/fileunits.h"
#include "common/text.h"
#include "common/unitnumbers.h"

namespace korva {

namespace {

namespace fs = std::filesystem;

constexpr int FIRST = FILNAM_T::FIRST, LAST = FILNAM_T::LAST;
using namesdat::INPUT, namesdat::MPHITXT, namesdat::STOPREQ;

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

// flexcap-caseN or flexcap-combN with one of the extensions of the plate
// model's files and of the record of the model file's writer.
bool plate_model_file(const std::string& file) {
  for (std::string_view lead : {"flexcap-case", "flexcap-comb"}) {
    if (file.rfind(lead, 0) != 0) continue;
    std::size_t at = lead.size();
    const std::size_t digits = at;
    while (at < file.size() && std::isdigit(static_cast<unsigned char>(file[at]))) ++at;
    if (at == digits) return false;
    const std::string_view ext = std::string_view(file).substr(at);
    for (std::string_view e : {".key", ".dat", ".rep", ".res", ".log", ".origin"})
      if (ext == e) return true;
  }
  return false;
}

// A plate model file that stands in the working directory, by its identity.
struct PresentFile {
  FileKey key;
  std::string name;
};

// The plate model files of the working directory as they stand: a name of
// another spelling or a second (hard) link to one of them is the same file.
std::vector<PresentFile> plate_model_files_present() {
  std::vector<PresentFile> present;
  std::error_code ec;
  for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!plate_model_file(name)) continue;
    FileKey key = file_key(name);
    if (key.exists) present.push_back({std::move(key), name});
  }
  return present;
}

// The fixed file of the working directory that `key` names, if any: one of
// the fixed names, or a plate model file by its identity or its name.
std::string fixed_file(const FileKey& key, const FileKey* fixed, const char* const* fixed_names,
                       int nfixed, const std::vector<PresentFile>& present, const std::string& cwd) {
  for (int k = 0; k < nfixed; ++k) {
    if (key == fixed[k]) return fixed_names[k];
  }
  for (const PresentFile& f : present) {
    if (key.exists && key == f.key) return f.name;
  }
  const fs::path p(key.path);
  if (p.parent_path().string() == cwd && plate_model_file(p.filename().string())) {
    return p.filename().string();
  }
  return {};
}

}  // namespace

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
  std::error_code ec;
  const std::string cwd = fs::weakly_canonical(fs::current_path(ec), ec).string();
  const std::vector<PresentFile> present = plate_model_files_present();
  for (int rec = FIRST; rec <= LAST; ++rec) {
    if (name[rec].empty()) continue;
    const std::string fixed_name = fixed_file(keys[rec], fixed, FIXED, NFIXED, present, cwd);
    if (fixed_name.empty()) continue;
    // The run's own reads of Names.dat do not change it.
    if (fixed_name == "Names.dat" && read_file_kind(rec) != nullptr) continue;
    problems.push_back("Names.dat RECORD " + record(rec) + " NAMES '" + name[rec] + "', " +
                       (fixed_name == "Names.dat"
                            ? std::string("THE RUN FILE LIST ITSELF")
                            : "THE FILE " + fixed_name +
                                  " OF THE FLEXIBLE CAP'S PLATE SOLUTION"));
  }
  return problems;
}

}  // namespace korva
