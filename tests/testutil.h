// Small helpers of the tests: a temporary working directory and whole-file
// reads and writes.
#pragma once

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace korva::test {

// A fresh directory under the system's temporary directory, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "korva-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    path_ = made ? std::filesystem::path(made) : std::filesystem::path();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace korva::test

namespace korva::test {

// Writes Names.dat into `dir`: record 1 the version text, records 2 to 4
// blank, and for records 5 to 28 the names `<base>.rNN` (NN the record).
// `names` replaces single records: {record, name}.
inline void write_names_dat(const TempDir& dir, const std::string& base = "run",
                            std::vector<std::pair<int, std::string>> names = {},
                            int records = 28) {
  std::string text;
  for (int rec = 1; rec <= records; ++rec) {
    std::string line;
    if (rec == 1) {
      line = "TEST 1.0";
    } else if (rec >= 5) {
      line = base + ".r" + (rec < 10 ? "0" : "") + std::to_string(rec);
    }
    for (const auto& [r, n] : names) {
      if (r == rec) line = n;
    }
    text += line + "\n";
  }
  write_file(dir.file("Names.dat"), text);
}

// Runs the test body with the working directory set to `dir`.
class InDirectory {
 public:
  explicit InDirectory(const TempDir& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir.path());
  }
  ~InDirectory() { std::filesystem::current_path(old_); }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path old_;
};

// The name of record `rec` as write_names_dat writes it.
inline std::string run_file(const TempDir& dir, int rec, const std::string& base = "run") {
  return dir.file(base + ".r" + (rec < 10 ? "0" : "") + std::to_string(rec));
}

}  // namespace korva::test

namespace korva::test {

// The text of a fixture of tests/data.
inline std::string fixture(const std::string& name) {
  return read_file(std::string(KORVA_TEST_DATA) + "/" + name);
}

// The text of an input data file of examples/.
inline std::string example_input(const std::string& name) {
  return read_file(std::string(KORVA_TEST_DATA) + "/../../examples/" + name);
}

// The text with `from` replaced by `to`, once; the text must hold it.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The input manual, docs/input.md.
inline std::string input_manual() { return read_file(std::string(KORVA_TEST_DATA) + "/../../docs/input.md"); }

// The numbers that `text` states where it reads as `pattern` (a regular
// expression, each number a group, which may hold thousands separators),
// its line breaks and runs of blanks taken as single blanks; empty when the
// text does not read so.
std::vector<double> stated_numbers(const std::string& text, const std::string& pattern);

}  // namespace korva::test

namespace korva::test {

// User moment-curvature set s (section 17) of the given curves, each an
// axial load and its points (moment, curvature); the count of sets grows to
// hold it.
using MomentCurvaturePoints = std::vector<std::pair<double, double>>;
void user_moment_curvature_set(int s, const std::vector<std::pair<double, MomentCurvaturePoints>>& curves);

}  // namespace korva::test

extern "C" int32_t IKORVA();

namespace korva::test {

// A whole run of the entry on an input data file given as text, in a fresh
// working directory; the directory stays for the checks until the object
// goes.
struct InputRun {
  TempDir dir;
  int32_t status = 0;
  std::vector<std::string> runtime;  // lines of the runtime file

  explicit InputRun(const std::string& input_text) {
    write_names_dat(dir);
    write_file(run_file(dir, 5), input_text);
    {
      InDirectory here(dir);
      status = IKORVA();
    }
    runtime = read_lines(run_file(dir, 10));
  }
  // The lines of the runtime file after the end-of-run record of five blanks.
  std::vector<std::string> end_message() const {
    for (std::size_t k = runtime.size(); k-- > 0;) {
      if (runtime[k] == "     ") return {runtime.begin() + long(k) + 1, runtime.end()};
    }
    return {};
  }
};

}  // namespace korva::test

namespace korva::test {

// The text as a character variable of n characters holds it.
inline std::string pad(const std::string& s, std::size_t n) {
  std::string out = s.substr(0, n);
  out.resize(n, ' ');
  return out;
}

}  // namespace korva::test

namespace korva {
void ALLOCALL(int32_t& status);
void FREEALL(int32_t& status);
void reset_run_control();
void reset_input_tables();
}  // namespace korva

namespace korva::test {

// The run-wide tables created and the input and control tables clean for the
// life of the object, as at the start of a run.
class RunTables {
 public:
  RunTables() {
    reset_run_control();
    reset_input_tables();
    ALLOCALL(status_);
  }
  ~RunTables() {
    int32_t status = 0;
    FREEALL(status);
  }
  RunTables(const RunTables&) = delete;
  RunTables& operator=(const RunTables&) = delete;
  int32_t status() const { return status_; }

 private:
  int32_t status_ = 0;
};

}  // namespace korva::test

namespace korva::test {

// The lines of a text (without their line feeds).
inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    out.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  return out;
}

}  // namespace korva::test

namespace korva::test {

// The numbers of a line from column `from` on, up to the first item that
// is not a number.
inline std::vector<double> numbers(const std::string& line, std::size_t from = 0) {
  std::istringstream in(line.substr(from < line.size() ? from : line.size()));
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

// Index of the first line at or after `from` that holds `text`; the number
// of lines when none does.
inline std::size_t find_line(const std::vector<std::string>& lines, const std::string& text,
                             std::size_t from = 0) {
  for (std::size_t k = from; k < lines.size(); ++k) {
    if (lines[k].find(text) != std::string::npos) return k;
  }
  return lines.size();
}

}  // namespace korva::test

namespace korva::test {

// Holds the size of the files this process writes to `bytes` for the life
// of the object: a write beyond it fails (EFBIG) where a full disk would
// fail it. The signal SIGXFSZ that such a write raises takes `action`
// meanwhile: by default its own, which ends the process, so that a test
// shows that the engine itself turns the write into a failed one; a test
// of a routine that the engine runs gives SIG_IGN, as the engine does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes, sighandler_t action = SIG_DFL) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = signal(SIGXFSZ, action);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t old_handler_ = SIG_DFL;
};

}  // namespace korva::test
