// Fuzzing target of the input reader: every input is one whole run of the
// entry on that input data file, in a working directory of its own, with a
// group solver that returns at once, so that the reader, the unit
// conversion, the echo and the load set-up of every case are exercised
// without the time of the pile solutions. A crash, a sanitizer report or a
// leak is a fault; a refused input is not.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "analysis/analysis.h"

extern "C" int32_t IKORVA();

namespace {

namespace fs = std::filesystem;

void no_solve(int32_t, int32_t&, int32_t&, korva::CapVector&, korva::CapVector&, korva::CapVector&,
              korva::CapVector&, korva::CapVector&, double*, int32_t*) {}

// The working directory of the runs: Names.dat with the run's files named
// run.rNN, removed when the fuzzer ends.
class Workspace {
 public:
  Workspace() {
    std::string tmpl = (fs::temp_directory_path() / "korva-fuzz-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const char* made = mkdtemp(buf.data());
    if (made == nullptr) return;
    dir_ = made;
    std::ofstream names(dir_ / "Names.dat", std::ios::binary);
    names << "FUZZ\n\n\n\n";
    for (int rec = 5; rec <= 28; ++rec) names << "run.r" << rec << "\n";
    korva::group_solvers = {no_solve, no_solve};
  }
  ~Workspace() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  bool ready() const { return !dir_.empty(); }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static Workspace workspace;
  if (!workspace.ready()) return 0;
  {
    std::ofstream input(workspace.dir() / "run.r5", std::ios::binary | std::ios::trunc);
    input.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  // The run in its working directory; the fuzzer's own files (corpus, seeds)
  // are named relative to the directory it started in.
  std::error_code ec;
  const fs::path started = fs::current_path(ec);
  fs::current_path(workspace.dir(), ec);
  if (!ec) IKORVA();
  fs::current_path(started, ec);
  return 0;
}
