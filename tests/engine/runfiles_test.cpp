// Faults of the files around a run: reports that cannot be written, names
// that point to devices, names that clash, an incomplete Names.dat and a
// missing input. Each run ends with its status and a message that names the
// file; nothing is overwritten, no report claims completion, and the host
// (this test program) goes on.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "common/fileunits.h"
#include "common/status.h"
#include "testutil.h"

extern "C" int32_t IKORVA();

namespace korva {
namespace {

using test::read_file;
using test::run_file;
using test::TempDir;
using test::write_file;

constexpr int INPUT_REC = 5, RESULTS_REC = 7, RUNTIME_REC = 10;

struct Outcome {
  int32_t status = 0;
  std::string runtime;  // the runtime file ("" when there is none)
  std::string error;    // what the run wrote to standard error
};

// Runs the entry in `dir` with its standard error caught in a file.
Outcome run_caught(const TempDir& dir, const std::string& runtime_name) {
  TempDir capture_dir;
  const std::string capture = capture_dir.file("stderr.txt");
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int fd = open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, STDERR_FILENO);
  close(fd);
  Outcome out;
  {
    test::InDirectory here(dir);
    out.status = IKORVA();
  }
  dup2(saved, STDERR_FILENO);
  close(saved);
  out.error = read_file(capture);
  if (runtime_name.rfind("/dev/", 0) != 0) out.runtime = read_file(dir.file(runtime_name));
  return out;
}

using test::FileSizeLimit;

// The action of SIGXFSZ in this process.
sighandler_t file_size_signal_action() {
  struct sigaction now {};
  sigaction(SIGXFSZ, nullptr, &now);
  return now.sa_handler;
}

struct FileFault {
  const char* what;
  std::vector<std::pair<int, std::string>> names;  // Names.dat records replaced
  int records = 28;                                 // records of Names.dat
  bool input = true;                                // the input data file exists
  rlim_t size_limit = 0;                            // a file-size limit, when not 0
  int32_t status;
  std::vector<std::string> message;                 // parts of the end-of-run message
  std::vector<std::pair<std::string, std::string>> links = {};  // symbolic links: {link, target}
  std::vector<std::string> dirs = {};                            // directories made in the folder
};

TEST(RunFiles, FileFaultsEndWithAStatusAndNameTheFile) {
  // The minimal input writes its axial distribution (about 100 KB) and its
  // generated t-z curves (about 80 KB) beyond a 64 KiB limit; its runtime
  // file (about 11 KB) stays below it.
  const FileFault faults[] = {
      {"a full device as the results file", {{7, "/dev/full"}}, 28, true, 0,
       status::FILE_WRITE, {"'/dev/full' CANNOT BE WRITTEN COMPLETELY (No space left on device)"}},
      {"a full device as the runtime file", {{10, "/dev/full"}}, 28, true, 0,
       status::FILE_WRITE, {"'/dev/full' CANNOT BE WRITTEN COMPLETELY"}},
      {"a file-size limit", {}, 28, true, 64 * 1024, status::FILE_WRITE,
       {"'run.r23' CANNOT BE WRITTEN COMPLETELY (File too large)", "'run.r28' CANNOT BE"}},
      {"an endless device as the input", {{5, "/dev/zero"}}, 28, false, 0, status::FILE_OPEN,
       {"RECORD 5 CANNOT BE OPENED: '/dev/zero' (not a regular file)"}},
      {"an endless device as the stop request", {{18, "/dev/zero"}}, 28, true, 0,
       status::FILE_OPEN, {"RECORD 18 CANNOT BE OPENED: '/dev/zero' (not a regular file)"}},
      {"the echo named as the input", {{6, "run.r05"}}, 28, true, 0, status::NAMES_FILE,
       {"Names.dat RECORDS 5 AND 6 NAME ONE FILE: 'run.r05'", "OVERWRITE THE INPUT DATA FILE"}},
      {"the summary named as the results", {{8, "run.r07"}}, 28, true, 0, status::NAMES_FILE,
       {"RECORDS 7 AND 8 NAME ONE FILE", "TWO FILES THE RUN WRITES"}},
      {"the runtime named as the results by another path", {{10, "./sub/../run.r07"}}, 28, true, 0,
       status::NAMES_FILE, {"RECORDS 7 AND 10 NAME ONE FILE"}},
      {"the stop request named as the input", {{18, "run.r05"}}, 28, true, 0, status::NAMES_FILE,
       {"RECORDS 5 AND 18 NAME ONE FILE: 'run.r05'", "THE STOP-REQUEST FILE, WHICH THE HOST WRITES"}},
      {"the results named as Names.dat", {{7, "Names.dat"}}, 28, true, 0, status::NAMES_FILE,
       {"RECORD 7 NAMES 'Names.dat', THE RUN FILE LIST ITSELF"}},
      {"the stop request named as Names.dat", {{18, "./Names.dat"}}, 28, true, 0,
       status::NAMES_FILE, {"RECORD 18 NAMES './Names.dat', THE RUN FILE LIST ITSELF"}},
      {"the results named as the plate trace", {{7, "fort.9"}}, 28, true, 0, status::NAMES_FILE,
       {"RECORD 7 NAMES 'fort.9', THE FILE fort.9 OF THE FLEXIBLE CAP'S PLATE SOLUTION"}},
      {"the summary named as a plate scratch file", {{8, "fort3"}}, 28, true, 0, status::NAMES_FILE,
       {"RECORD 8 NAMES 'fort3', THE FILE fort3 OF THE FLEXIBLE CAP'S PLATE SOLUTION"}},
      {"the results named as a plate scratch file", {{7, "fort2"}}, 28, true, 0, status::NAMES_FILE,
       {"RECORD 7 NAMES 'fort2', THE FILE fort2 OF THE FLEXIBLE CAP'S PLATE SOLUTION"}},
      {"two records reaching one file through a link to a file not yet there",
       {{7, "x.out"}, {8, "l.sum"}}, 28, true, 0, status::NAMES_FILE,
       {"RECORDS 7 AND 8 NAME ONE FILE: 'l.sum'"}, {{"l.sum", "x.out"}}},
      {"a link to the input as the stop request", {{18, "l.stop"}}, 28, true, 0,
       status::NAMES_FILE, {"RECORDS 5 AND 18 NAME ONE FILE: 'l.stop'"}, {{"l.stop", "run.r05"}}},
      {"a link loop as the stop request", {{18, "loop.stop"}}, 28, true, 0, status::FILE_OPEN,
       {"RECORD 18 CANNOT BE OPENED: 'loop.stop' (Too many levels of symbolic links)"},
       {{"loop.stop", "loop.stop"}}},
      {"a stop request in a missing directory", {{18, "no/such/dir/run.r18"}}, 28, true, 0,
       status::FILE_OPEN, {"RECORD 18 CANNOT BE OPENED: 'no/such/dir/run.r18' (No such file"}},
      {"names that differ only after a NUL", {{8, std::string("run.r07\0.sum", 12)}}, 28, true, 0,
       status::NAMES_FILE, {"RECORD 8 HOLDS A NUL CHARACTER AFTER 'run.r07'"}},
      {"a directory as the flexibility scratch file", {}, 28, true, 0, status::FILE_OPEN,
       {"RECORD 15 CANNOT BE OPENED: 'run.r15' (Is a directory)"}, {}, {"run.r15"}},
      {"a directory as the estimation scratch file", {}, 28, true, 0, status::FILE_OPEN,
       {"RECORD 16 CANNOT BE OPENED: 'run.r16' (Is a directory)"}, {}, {"run.r16"}},
      {"a directory as the temporary table file", {}, 28, true, 0, status::FILE_OPEN,
       {"RECORD 17 CANNOT BE OPENED: 'run.r17' (Is a directory)"}, {}, {"run.r17"}},
      {"a directory as the equivalent stiffness file", {}, 28, true, 0, status::FILE_OPEN,
       {"RECORD 19 CANNOT BE OPENED: 'run.r19' (Is a directory)"}, {}, {"run.r19"}},
      {"a directory as the stiffness matrix file", {}, 28, true, 0, status::FILE_OPEN,
       {"RECORD 20 CANNOT BE OPENED: 'run.r20' (Is a directory)"}, {}, {"run.r20"}},
      {"a work file in a missing directory", {{17, "no/such/dir/run.r17"}}, 28, true, 0,
       status::FILE_OPEN, {"RECORD 17 CANNOT BE OPENED: 'no/such/dir/run.r17' (No such file"}},
      {"an empty Names.dat", {}, 0, true, 0, status::NAMES_FILE,
       {"Names.dat HAS 0 RECORDS; 28 ARE EXPECTED (RECORD 1 IS MISSING)"}},
      {"a Names.dat of 10 records", {}, 10, true, 0, status::NAMES_FILE,
       {"Names.dat HAS 10 RECORDS; 28 ARE EXPECTED (RECORD 11 IS MISSING)"}},
      {"a Names.dat of 27 records", {}, 27, true, 0, status::NAMES_FILE,
       {"Names.dat HAS 27 RECORDS; 28 ARE EXPECTED (RECORD 28 IS MISSING)"}},
      {"a missing input", {}, 28, false, 0, status::FILE_OPEN,
       {"THE INPUT DATA FILE OF Names.dat RECORD 5 IS MISSING: 'run.r05'"}},
      {"a runtime file in a missing directory", {{10, "no/such/dir/run.r10"}}, 28, true, 0,
       status::FILE_OPEN, {"RECORD 10 CANNOT BE OPENED: 'no/such/dir/run.r10'"}},
  };
  // A read-only results file is opened for writing or not at all (a user
  // with the right to write every file cannot make it).
  std::vector<FileFault> cases(std::begin(faults), std::end(faults));
  if (geteuid() != 0) {
    cases.push_back({"a read-only results file", {}, 28, true, 0, status::FILE_OPEN,
                     {"RECORD 7 CANNOT BE OPENED: 'run.r07' (Permission denied)"}});
  }
  const std::string input = test::fixture("minimal-3d.inp");
  for (const FileFault& f : cases) {
    SCOPED_TRACE(f.what);
    TempDir dir;
    test::write_names_dat(dir, "run", f.names, f.records);
    const std::string names = read_file(dir.file("Names.dat"));
    if (f.input) write_file(run_file(dir, INPUT_REC), input);
    for (const std::string& d : f.dirs) std::filesystem::create_directory(dir.file(d));
    for (const auto& [link, target] : f.links) {
      std::filesystem::create_symlink(target, dir.file(link));
    }
    const bool read_only = std::string(f.what) == "a read-only results file";
    if (read_only) {
      write_file(run_file(dir, RESULTS_REC), "AN EARLIER REPORT\n");
      std::filesystem::permissions(run_file(dir, RESULTS_REC), std::filesystem::perms::owner_read);
    }

    std::string runtime_name = "run.r10";
    for (const auto& [rec, name] : f.names) {
      if (rec == RUNTIME_REC) runtime_name = name;
    }
    Outcome out;
    if (f.size_limit > 0) {
      FileSizeLimit limit(f.size_limit);
      out = run_caught(dir, runtime_name);
      // The host's own action is back after the run.
      EXPECT_EQ(file_size_signal_action(), SIG_DFL);
    } else {
      out = run_caught(dir, runtime_name);
    }

    EXPECT_EQ(out.status, f.status);
    // The message stands on the runtime file whenever it can be written, and
    // on standard error when no runtime file carries it and for every write
    // failure.
    const bool on_error = out.runtime.empty() || f.status == status::FILE_WRITE;
    for (const std::string& part : f.message) {
      if (on_error) {
        EXPECT_NE(out.error.find(part), std::string::npos) << out.error;
      }
      if (!out.runtime.empty()) {
        EXPECT_NE(out.runtime.find(part), std::string::npos) << part;
      }
    }
    EXPECT_NE((out.runtime + out.error).find("* ERROR IN ANALYSIS *"), std::string::npos);
    EXPECT_EQ(out.runtime.find("ANALYSIS COMPLETED"), std::string::npos);
    EXPECT_EQ(out.error.find("ANALYSIS COMPLETED"), std::string::npos);
    // Nothing overwritten: the input keeps its bytes, a missing one is not
    // created, and Names.dat is as written.
    if (f.input) {
      EXPECT_EQ(read_file(run_file(dir, INPUT_REC)), input);
    } else {
      EXPECT_FALSE(std::filesystem::exists(run_file(dir, INPUT_REC)));
    }
    EXPECT_EQ(read_file(dir.file("Names.dat")), names);
    if (read_only) {
      EXPECT_EQ(read_file(run_file(dir, RESULTS_REC)), "AN EARLIER REPORT\n");
    }
    for (int u = 1; u <= MAX_UNIT; ++u) EXPECT_FALSE(unit_is_open(u)) << "unit " << u;
  }
}

void solver_out_of_memory(int32_t, int32_t&, int32_t&, CapVector&, CapVector&, CapVector&,
                          CapVector&, CapVector&, double*, int32_t*) {
  throw std::bad_alloc();
}

void solver_failing(int32_t, int32_t&, int32_t&, CapVector&, CapVector&, CapVector&, CapVector&,
                    CapVector&, double*, int32_t*) {
  throw std::runtime_error("a fault of the group solver");
}

// An exception inside the run does not leave the entry: the run ends through
// its end-of-run report with the status of an internal error and what
// happened, every file closed, and the next run in the same process works.
TEST(RunFiles, ExceptionsEndTheRunWithAStatus) {
  struct Case {
    const char* what;
    GroupSolver solver;
    const char* detail;
  } const cases[] = {
      {"memory exhausted", solver_out_of_memory, "    THE MEMORY OF THE PROCESS IS EXHAUSTED"},
      {"another exception", solver_failing, "    EXCEPTION: a fault of the group solver"},
  };
  const std::string input = test::fixture("minimal-3d.inp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    group_solvers = {c.solver, c.solver};
    test::InputRun failed(input);
    group_solvers = run_group_solvers();
    EXPECT_EQ(failed.status, status::INTERNAL);
    const std::vector<std::string> message = failed.end_message();
    ASSERT_GE(message.size(), 3u);
    EXPECT_EQ(message[0], "     * ERROR IN ANALYSIS *");
    EXPECT_EQ(message[1], "     THE ANALYSIS ENDED ON AN INTERNAL ERROR");
    EXPECT_EQ(message[2], std::string(" ") + c.detail);
    for (int u = 1; u <= MAX_UNIT; ++u) EXPECT_FALSE(unit_is_open(u)) << "unit " << u;
    test::InputRun next(input);
    EXPECT_EQ(next.status, status::OK);
  }
}

}  // namespace
}  // namespace korva
