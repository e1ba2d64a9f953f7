// The command-line runner, run as a child process.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "common/status.h"
#include "testutil.h"

extern char** environ;

namespace korva {
namespace {

using test::read_file;
using test::read_lines;
using test::TempDir;
using test::write_file;

// A program started by spawn(), its standard output and error together in
// the file `capture`.
struct Child {
  pid_t pid = -1;
  std::string capture;
};

// Starts the program words[0] with its arguments in this process's
// environment; with entries `env` (NAME=VALUE) in it those and none of the
// OpenMP settings this process has.
Child spawn(std::vector<std::string> words, const std::vector<std::string>& env = {}) {
  static int count = 0;
  static TempDir capture_dir;
  Child child;
  child.capture = capture_dir.file("out" + std::to_string(++count) + ".txt");
  const std::string& capture = child.capture;

  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  std::vector<std::string> env_words(env);
  std::vector<char*> envp;
  for (std::string& w : env_words) envp.push_back(w.data());
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const bool openmp = entry.starts_with("OMP_") || entry.starts_with("GOMP_");
    if (env.empty() || !openmp) envp.push_back(*e);
  }
  envp.push_back(nullptr);
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc == 0) child.pid = pid;
  return child;
}

// Sends a signal to the child, and to nothing else: a child that never
// started has no process id, and kill() of -1 would signal every process
// of the user.
void signal_child(const Child& child, int sig) {
  if (child.pid > 0) kill(child.pid, sig);
}

// Waits for the child's end: its exit status (-1 when it did not exit
// normally) and its output.
int finish(const Child& child, std::string& output) {
  if (child.pid < 0) return -1;
  int wstatus = 0;
  if (waitpid(child.pid, &wstatus, 0) != child.pid) return -1;
  output = read_file(child.capture);
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

// Waits at most `seconds` for the child's end, as finish() does; a child
// still running then is killed and -2 returned (a runner that hangs fails
// its test instead of holding the suite).
int finish_within(const Child& child, std::string& output, int seconds) {
  if (child.pid < 0) return -1;
  for (int k = 0; k < seconds * 100; ++k) {
    int wstatus = 0;
    const pid_t done = waitpid(child.pid, &wstatus, WNOHANG);
    if (done == child.pid) {
      output = read_file(child.capture);
      return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    if (done < 0) return -1;
    usleep(10000);
  }
  signal_child(child, SIGKILL);
  waitpid(child.pid, nullptr, 0);
  output = read_file(child.capture);
  return -2;
}

// Holds up the first opening of a file for writing by another process: a
// read lease on the file makes that opening wait until the lease is given
// up. It lets a test act while a run is surely under way, at the point
// where it opens the file, without depending on how long a run takes.
class HeldOpening {
 public:
  explicit HeldOpening(const std::string& file) {
    write_file(file, "");
    // The lease holder is told of the waiting opener by SIGIO when it asked
    // for that; it did not, and ignores the signal in any case.
    old_ = signal(SIGIO, SIG_IGN);
    fd_ = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    leased_ = fd_ >= 0 && fcntl(fd_, F_SETLEASE, F_RDLCK) == 0;
  }
  ~HeldOpening() {
    release();
    signal(SIGIO, old_);
  }
  HeldOpening(const HeldOpening&) = delete;
  HeldOpening& operator=(const HeldOpening&) = delete;

  // Waits until another process waits to open the file (a generous bound
  // on the time a run takes to get there); false when none came.
  bool wait_for_opener() const {
    for (int k = 0; leased_ && k < 6000; ++k) {
      if (fcntl(fd_, F_GETLEASE) != F_RDLCK) return true;  // the lease is being broken
      usleep(10000);
    }
    return false;
  }
  // Lets the waiting opening go on.
  void release() {
    if (fd_ < 0) return;
    if (leased_) fcntl(fd_, F_SETLEASE, F_UNLCK);
    close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  bool leased_ = false;
  sighandler_t old_ = SIG_DFL;
};

std::vector<std::string> runner_words(const std::vector<std::string>& args) {
  std::vector<std::string> words{KORVA_RUNNER};
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

// Runs the runner with `args` (see spawn) and returns its exit status.
int run_korva(const std::vector<std::string>& args, std::string& output,
              const std::vector<std::string>& env = {}) {
  return finish(spawn(runner_words(args), env), output);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Waits until the running child's output holds `text` (a generous bound on
// the time a run takes to say it); false when it never did.
bool comes_to_say(const Child& child, const std::string& text) {
  for (int k = 0; k < 6000; ++k) {
    if (contains(read_file(child.capture), text)) return true;
    usleep(10000);
  }
  return false;
}

TEST(Runner, HelpExplainsBothForms) {
  std::string out;
  EXPECT_EQ(run_korva({"--help"}, out), 0);
  EXPECT_TRUE(contains(out, "korva INPUT_FILE")) << out;
  EXPECT_TRUE(contains(out, "korva DIR")) << out;
  EXPECT_TRUE(contains(out, "Names.dat")) << out;
  EXPECT_TRUE(contains(out, "Ctrl-C")) << out;
}

// The OpenMP runtime shows its settings when it is loaded with the engine
// and asked to: idle threads do not spin (a spin count of 0, or the passive
// policy) unless the user chose a policy.
TEST(Runner, IdleThreadsWaitPassivelyUnlessTheUserChoseAPolicy) {
  // The policy as the OpenMP run time of g++ (libgomp) or of clang (libomp)
  // displays it.
  struct Case {
    std::vector<std::string> env;
    const char* gomp;
    const char* omp;
  };
  const Case cases[] = {
      {{"OMP_DISPLAY_ENV=VERBOSE"}, "GOMP_SPINCOUNT = '0'", "OMP_WAIT_POLICY='PASSIVE'"},
      {{"OMP_DISPLAY_ENV=VERBOSE", "OMP_WAIT_POLICY=ACTIVE"}, "OMP_WAIT_POLICY = 'ACTIVE'",
       "OMP_WAIT_POLICY='ACTIVE'"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir.file("model.inp"), test::fixture("minimal-3d.inp"));
    std::string out;
    EXPECT_EQ(run_korva({dir.file("model.inp")}, out, c.env), 0) << out;
    EXPECT_TRUE(contains(out, c.gomp) || contains(out, c.omp)) << out;
    EXPECT_TRUE(contains(out, "ANALYSIS COMPLETED")) << out;
  }
}

// A machine of 100 or more hardware threads: the run time's maximum thread
// count does not fit the two columns of the thread lines (128 prints as
// "**"), which says nothing of the analysis: the run completes with status
// 0, the lines keep their asterisks.
TEST(Runner, AThreadCountBeyondTwoDigitsLeavesTheRunComplete) {
  TempDir dir;
  write_file(dir.file("minimal.inp"),
             read_file(std::string(KORVA_TEST_DATA) + "/../../examples/minimal.inp"));
  std::string out;
  EXPECT_EQ(run_korva({dir.file("minimal.inp")}, out, {"OMP_NUM_THREADS=128"}), 0) << out;
  EXPECT_TRUE(contains(out, "ANALYSIS COMPLETED")) << out;
  EXPECT_FALSE(contains(out, "CANNOT BE WRITTEN COMPLETELY")) << out;
  const std::string runtime = read_file(dir.file("minimal.run"));
  EXPECT_TRUE(contains(runtime, "     Number Processors :  1/**\n")) << runtime;
}

// The thread line of the runtime file, "Number Processors : n/ m": n the
// most threads the run's loops over the piles ran on, m the threads the
// OpenMP run time would start by default (OMP_NUM_THREADS, else the
// processors the process may use). With no thread count asked by the
// case, n is the processors p the process may use less 2 above 3 (less 1
// for 2 or 3), at most the piles (4 in the 2 x 2 example), and at most what
// OMP_THREAD_LIMIT lets the run time give a region; OMP_NUM_THREADS changes
// only m.
TEST(Runner, TheThreadLineSaysWhatTheLoopsRanOnAndTheRunTimesDefault) {
  cpu_set_t set;
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  const int p = CPU_COUNT(&set);
  const int n = std::min(p > 3 ? p - 2 : (p == 2 || p == 3 ? p - 1 : p), 4);
  const auto line = [](int threads, int by_default) {
    char text[64];
    std::snprintf(text, sizeof text, "     Number Processors :%3d/%2d\n", threads, by_default);
    return std::string(text);
  };
  const struct {
    std::vector<std::string> env;
    std::string said;
  } cases[] = {
      {{}, line(n, p)},
      {{"OMP_NUM_THREADS=2"}, line(n, 2)},
      {{"OMP_THREAD_LIMIT=1"}, line(1, p)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    TempDir dir;
    write_file(dir.file("group.inp"), test::example_input("group-2x2-clay-over-sand.inp"));
    std::string out;
    EXPECT_EQ(run_korva({dir.file("group.inp")}, out, c.env), 0) << out;
    const std::string runtime = read_file(dir.file("group.run"));
    // The run's line at its end, as the last of the per-case lines.
    EXPECT_EQ(runtime.rfind(c.said), runtime.size() - c.said.size()) << runtime;
  }
}

// The runner loads the engine from its own folder: a file named like the
// engine library, or like a library the runner needs, in the folder it is
// started from is not loaded in its place.
TEST(Runner, LibrariesInTheStartingFolderAreNotLoaded) {
  TempDir dir;
  write_file(dir.file("model.inp"), test::fixture("minimal-3d.inp"));
  for (const char* name : {"KORVA2019_DLL.so", "libstdc++.so.6", "libgomp.so.1"})
    write_file(dir.file(name), "not a library\n");
  std::string out;
  const std::filesystem::path start = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const int exit = run_korva({"model.inp"}, out);
  std::filesystem::current_path(start);
  EXPECT_EQ(exit, 0) << out;
  EXPECT_TRUE(contains(out, "ANALYSIS COMPLETED")) << out;
}

TEST(Runner, NoArgumentsIsAUsageError) {
  std::string out;
  EXPECT_EQ(run_korva({}, out), 2);
  EXPECT_TRUE(contains(out, "korva INPUT_FILE")) << out;
}

TEST(Runner, MissingInputFileIsNamedAndNothingWritten) {
  TempDir dir;
  const std::string input = dir.file("absent.inp");
  std::string out;
  EXPECT_EQ(run_korva({input}, out), 2);
  EXPECT_TRUE(contains(out, input)) << out;
  EXPECT_FALSE(std::filesystem::exists(dir.file("Names.dat")));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(Runner, DirectoryWithoutNamesFileIsRefused) {
  TempDir dir;
  std::string out;
  EXPECT_EQ(run_korva({dir.path().string()}, out), 2);
  EXPECT_TRUE(contains(out, "Names.dat")) << out;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(Runner, InputNamedLikeAReportIsRefused) {
  TempDir dir;
  write_file(dir.file("a.out"), "kept\n");
  std::string out;
  EXPECT_EQ(run_korva({dir.file("a.out")}, out), 2);
  EXPECT_TRUE(contains(out, ".out")) << out;
  EXPECT_EQ(read_file(dir.file("a.out")), "kept\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("Names.dat")));
}

TEST(Runner, InputFileRunsWithDerivedNames) {
  TempDir dir;
  write_file(dir.file("model.inp"), test::fixture("minimal-3d.inp"));
  std::string out;
  EXPECT_EQ(run_korva({dir.file("model.inp")}, out), 0) << out;

  // Version, three blank records, then the input and 23 names BASE + extension.
  const auto names = read_lines(dir.file("Names.dat"));
  ASSERT_EQ(names.size(), 28u);
  EXPECT_LE(names[0].size(), 12u);
  EXPECT_EQ(names[4], "model.inp");
  EXPECT_EQ(names[5], "model.echo");
  EXPECT_EQ(names[6], "model.out");
  EXPECT_EQ(names[7], "model.sum");
  EXPECT_EQ(names[9], "model.run");
  EXPECT_EQ(names[12], "model.prog");
  EXPECT_EQ(names[17], "model.stop");
  EXPECT_EQ(names[27], "model.tzc");
  std::set<std::string> distinct;
  for (std::size_t r = 4; r < 28; ++r) {
    EXPECT_EQ(names[r].rfind("model.", 0), 0u) << names[r];
    EXPECT_LE(names[r].size() - 6, 5u) << names[r];  // extension of at most 5 characters
    distinct.insert(names[r]);
  }
  EXPECT_EQ(distinct.size(), 24u);

  EXPECT_TRUE(std::filesystem::exists(dir.file("model.run")));
  EXPECT_TRUE(contains(out, "ANALYSIS COMPLETED")) << out;
  EXPECT_TRUE(contains(out, dir.file("model.out"))) << out;
}

TEST(Runner, StaleStopRequestIsClearedBeforeTheRun) {
  TempDir dir;
  write_file(dir.file("model.inp"), test::fixture("minimal-3d.inp"));
  write_file(dir.file("model.stop"), "1\n");
  std::string out;
  EXPECT_EQ(run_korva({dir.file("model.inp")}, out), 0) << out;
  EXPECT_TRUE(contains(out, "ANALYSIS COMPLETED")) << out;
  EXPECT_FALSE(contains(read_file(dir.file("model.stop")), "1"));
}

// A stop-request file that is a symbolic link is refused before the run,
// as a Names.dat link is: the file it points to keeps its bytes, whatever
// they are, a link to a missing file creates none, and no run starts.
TEST(Runner, AStopRequestLinkIsRefusedAndItsTargetKept) {
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "a link to a missing file" : "a link to the user's notes");
    TempDir dir, elsewhere;
    write_file(dir.file("model.inp"), test::fixture("minimal-3d.inp"));
    write_file(elsewhere.file("notes.txt"), "1\nthe user's notes\n");
    const std::string target = elsewhere.file(dangling ? "none.txt" : "notes.txt");
    std::filesystem::create_symlink(target, dir.file("model.stop"));
    std::string out;
    EXPECT_EQ(run_korva({dir.file("model.inp")}, out), 2) << out;
    EXPECT_TRUE(contains(out, "is a symbolic link")) << out;
    EXPECT_EQ(read_file(elsewhere.file("notes.txt")), "1\nthe user's notes\n");
    EXPECT_FALSE(std::filesystem::exists(elsewhere.file("none.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("model.run")));
  }
}

TEST(Runner, DirectoryWithNamesFileRuns) {
  TempDir dir;
  write_file(dir.file("model.inp"), test::fixture("minimal-3d.inp"));
  std::string out;
  ASSERT_EQ(run_korva({dir.file("model.inp")}, out), 0) << out;
  const std::string names = read_file(dir.file("Names.dat"));
  std::filesystem::remove(dir.file("model.run"));

  EXPECT_EQ(run_korva({dir.path().string()}, out), 0) << out;
  EXPECT_EQ(read_file(dir.file("Names.dat")), names);
  EXPECT_TRUE(std::filesystem::exists(dir.file("model.run")));
  EXPECT_TRUE(contains(out, "ANALYSIS COMPLETED")) << out;
}

// What the engine could not write to a runtime file reaches the user, a
// report left by an earlier run is not shown as this run's, and devices named
// in Names.dat do not hold the runner.
TEST(Runner, MessagesOfRunsThatCannotUseTheirFilesAreShown) {
  struct Case {
    const char* what;
    int records;                                      // of Names.dat
    std::vector<std::pair<int, std::string>> names;   // records replaced
    int exit;
    const char* shown;
  } const cases[] = {
      {"a Names.dat of 10 records", 10, {}, status::NAMES_FILE, "Names.dat HAS 10 RECORDS; 28 ARE EXPECTED"},
      {"devices as the runtime and progress files", 28, {{10, "/dev/full"}, {13, "/dev/zero"}},
       status::FILE_WRITE, "FILE '/dev/full' CANNOT BE WRITTEN COMPLETELY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    test::write_names_dat(dir, "run", c.names, c.records);
    write_file(test::run_file(dir, 5), test::fixture("minimal-3d.inp"));
    // The runtime file of an earlier, completed run.
    write_file(test::run_file(dir, 10), "     \n     ANALYSIS COMPLETED\n");
    std::string out;
    EXPECT_EQ(run_korva({dir.path().string()}, out), c.exit) << out;
    EXPECT_TRUE(contains(out, c.shown)) << out;
    EXPECT_FALSE(contains(out, "ANALYSIS COMPLETED")) << out;
  }
}


// A run that ends at its start, before it reads its input, wrote no report
// of an analysis: after a complete run in the folder, a Names.dat whose
// record 5 names a missing file ends the run with status 41 and its message
// in the runtime file, which the console names; the echo, results and
// summary files that the refusal emptied are not listed. With a runtime file
// the run cannot open, or names the engine refuses before it opens any
// file, the message is on standard error, and the console says so. A run
// refused by its input reader has written its reports' headings: they are
// listed.
TEST(Runner, ARunThatEndedAtItsStartListsNoReport) {
  TempDir dir;
  write_file(dir.file("m.inp"), test::fixture("minimal-3d.inp"));
  write_file(dir.file("bad.inp"), "TITLE\nSECOND TITLE\nCONTROL\n 1 X\n");
  std::string out;
  ASSERT_EQ(run_korva({dir.file("m.inp")}, out), 0) << out;
  ASSERT_TRUE(contains(out, "\nReports:\n")) << out;
  const std::vector<std::string> names = test::split_lines(read_file(dir.file("Names.dat")));
  const std::string ended = "THE RUN ENDED AT ITS START, BEFORE IT READ ITS INPUT: NO REPORT OF IT IS LISTED; ";
  struct Case {
    int record;
    const char* name;
    int exit;
    std::string message, where;  // where: "" when the run did not end at its start
  } const cases[] = {
      {5, "missing.inp", status::FILE_OPEN, "IS MISSING: 'missing.inp'", "ITS MESSAGE STANDS IN " + dir.file("m.run")},
      {10, "nodir/m.run", status::FILE_OPEN, "CANNOT BE OPENED: 'nodir/m.run'", "ITS MESSAGE IS ON STANDARD ERROR"},
      {22, "m.out", status::NAMES_FILE, "NAME ONE FILE: 'm.out'", "ITS MESSAGE IS ON STANDARD ERROR"},
      {5, "bad.inp", status::BAD_VALUE, "A VALUE OF THE INPUT DATA FILE, OR ONE FORMED FROM ITS VALUES, CANNOT BE READ OR USED", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) text += (int(k) + 1 == c.record ? c.name : names[k]) + "\n";
    write_file(dir.file("Names.dat"), text);
    EXPECT_EQ(run_korva({dir.path().string()}, out), c.exit) << out;
    EXPECT_TRUE(contains(out, c.message)) << out;
    if (c.where.empty()) {
      EXPECT_FALSE(contains(out, ended)) << out;
      for (const char* report : {"m.echo", "m.out", "m.sum", "m.run"})
        EXPECT_TRUE(contains(out, "  " + dir.file(report) + "\n")) << report << "\n" << out;
    } else {
      EXPECT_TRUE(contains(out, "\n" + ended + c.where + "\n")) << out;
      EXPECT_FALSE(contains(out, "Reports:")) << out;
      for (const char* report : {"m.echo", "m.out", "m.sum"}) EXPECT_FALSE(contains(out, dir.file(report))) << out;
    }
  }
}

// A run refused at its input shows at the console the warnings that the
// reader wrote before the refusal, each once (the engine repeats them on
// standard error, the runner does not list them again). Here six count
// records carry a number too many (each draws a warning) and the count of
// the moment-curvature sets is a letter.
TEST(Runner, ARefusedRunShowsTheWarningsBeforeTheRefusal) {
  const std::string example = read_file(std::string(KORVA_TEST_DATA) + "/../../examples/minimal.inp");
  std::string input;
  std::string previous;
  for (const std::string& line : test::split_lines(example)) {
    std::string text = line;
    for (const char* header : {"LOAD COMBINATIONS", "DISTRIBUTED LOAD SETS", "SOIL MOVEMENT SETS",
                               "PILE PROPERTIES", "SOIL LAYERS", "PILES WITH GENERATED AXIAL CURVES"}) {
      if (previous == header) text += " 7";
    }
    if (previous == "MOMENT-CURVATURE SETS") text = " X";
    input += text + "\n";
    previous = line;
  }
  TempDir dir;
  write_file(dir.file("model.inp"), input);
  std::string out;
  EXPECT_EQ(run_korva({dir.file("model.inp")}, out), status::BAD_VALUE) << out;
  std::size_t shown = 0, said = 0;
  for (std::size_t k = out.find("** WARNING **"); k != std::string::npos; k = out.find("** WARNING **", k + 1)) {
    ++shown;
  }
  for (std::size_t k = out.find("THE REST OF THE LINE IS NOT READ: '7'"); k != std::string::npos;
       k = out.find("THE REST OF THE LINE IS NOT READ: '7'", k + 1)) {
    ++said;
  }
  EXPECT_EQ(shown, 6u) << out;
  EXPECT_EQ(said, 6u) << out;
}

// The reports list of a flexible-cap run names the plate files that the run
// wrote: fort.9 with the forces of the piles on the cap, and the plate model
// files of its case; a rigid-cap run in the same folder names none of them.
TEST(Runner, TheReportsOfAFlexibleCapRunNameItsPlateFiles) {
  TempDir dir;
  write_file(dir.file("cap.inp"),
             read_file(std::string(KORVA_TEST_DATA) + "/../../examples/flexible-cap.inp"));
  std::string out;
  ASSERT_EQ(run_korva({dir.file("cap.inp")}, out), 0) << out;
  EXPECT_TRUE(contains(out, "  pile forces  " + dir.file("fort.9") + "\n")) << out;
  for (const char* model : {"flexcap-case1", "flexcap-case2"}) {
    for (const char* ext : {".dat", ".key", ".rep", ".res", ".log"}) {
      EXPECT_TRUE(contains(out, "  plate        " + dir.file(std::string(model) + ext) + "\n"))
          << model << ext << "\n" << out;
    }
  }
  write_file(dir.file("rigid.inp"), test::fixture("minimal-3d.inp"));
  ASSERT_EQ(run_korva({dir.file("rigid.inp")}, out), 0) << out;
  EXPECT_FALSE(contains(out, "fort.9")) << out;
  EXPECT_FALSE(contains(out, "flexcap-")) << out;
  // A flexible-cap run refused at its first case (the record of the model's
  // writer cut short beside an edited model) empties the plate results of
  // the earlier run and names none of them.
  write_file(dir.file("flexcap-case1.origin"), "");
  write_file(dir.file("flexcap-case1.dat"), read_file(dir.file("flexcap-case1.dat")) + "an edit\n");
  EXPECT_EQ(run_korva({dir.file("cap.inp")}, out), status::PLATE_MODEL) << out;
  EXPECT_FALSE(contains(out, "fort.9")) << out;
  EXPECT_FALSE(contains(out, "flexcap-case1.rep")) << out;
}

// The text with each of `edits` ({from, to}) made once; a text that does not
// hold `from` is returned with an empty result, so that its test fails.
std::string edited(std::string text, const std::vector<std::pair<std::string, std::string>>& edits) {
  for (const auto& [from, to] : edits) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) return {};
    text.replace(at, from.size(), to);
  }
  return text;
}

// The six piles of tests/data on one user axial curve that is flat at 3000
// kN (18000 kN for the group) with their one load case changed: its analysis
// mode, load steps (increment and smallest increment), vertical load (kN),
// point values and pushover factors (each held at 0 when given), and a
// combination of the case alone when `combination` is set.
std::string six_piles(int mode, const std::string& steps, const std::string& load,
                      const std::vector<std::string>& values, const std::vector<std::string>& factors,
                      bool combination = false) {
  std::string points = " " + std::to_string(values.size()) + "\n";
  for (const std::string& v : values) points += " " + v + "\n";
  std::string pushover = " " + std::to_string(factors.size()) + "\n";
  for (const std::string& f : factors) pushover += " " + f + "\n";
  if (!factors.empty()) pushover += " 0 0 0 0 0 0 0 0\n";
  std::string ones;
  for (int k = 0; k < 25; ++k) ones += " 1";
  const std::string combinations =
      combination ? "LOAD COMBINATIONS: THE CASE ALONE\n 1 0 0 0 0\n 0 0 1 1 0 100 100\n"
                    " 0.00001 0.00001 " + steps + "\nTHE CASE ALONE\n 1.0 1.0 1\n 0 5 0 0.0 0.0 0 0 0\n"
                    " 0\n" + ones + "\n 1\n 1 1.0\n"
                  : "LOAD COMBINATIONS: NONE\n 0 0 0 0 0\n";
  return edited(test::fixture("six-piles-axial-capacity-si.inp"),
                {{" 0.5 0.25 ", " " + steps + " "},
                 {" 0 1 1 0 0 0 0 0 ", " 0 " + std::to_string(mode) + " 1 0 0 0 0 0 "},
                 {" 0 5 1.0 0 0.0 0.0 0 0 0 0 0 ", factors.empty() ? " 0 5 1.0 0 0.0 0.0 0 0 0 0 0 "
                                                                  : " 0 5 1.0 0 0.0 0.0 0 0 0 1 0 "},
                 {" 1000.0 0.0 ", " " + load + " 0.0 "},
                 {" 3                           three point values: the load levels 3000, 12000 and "
                  "21000 kN\n 3.0\n 12.0\n 21.0\n",
                  points},
                 {" 0                           no pushover factors\n", pushover},
                 {"LOAD COMBINATIONS: NONE\n 0 0 0 0 0\n", combinations}});
}

// After the end-of-run message the runner lists each load case, combination
// and stiffness point whose status line is not a full completion, with that
// line as the status file has it, and counts them (N OF M, the analyses of
// that kind on the status file). A run whose analysis ran to its end
// (run status 0) but fell short of a load or a target exits with 8, one
// whose analyses all reached their load but some in a state that leaves piles
// beyond the end of their curves with 6; a
// pushover step that stops short (the pushover's result), a degree of
// freedom without load and a case not analysed do not count.
TEST(Runner, TheAnalysesThatFellShortAreListedAndSetTheExitStatus) {
  const std::string examples = std::string(KORVA_TEST_DATA) + "/../../examples/";
  // The six piles carry 18000 kN at most. In load steps of 0.5 with a
  // smallest step of 0.25 a load of 21000 kN is carried at 0.5 (10500 kN)
  // and at 0.75 (15750 kN); the step to 1.0 fails, and so does its half
  // (0.875 would need a step of 0.125), so the case ends at 75.00 %.
  const std::string partial = "2 SOLUTION AT    75.00 % OF THE TOTAL LOAD";
  struct Case {
    const char* what;
    std::string input;
    int exit;
    // {stat} stands for the status file's name, {state} for the words that
    // name the results file, where the state reached stands.
    std::vector<std::string> shown;
    const char* status_line = "";    // a line the status file must hold
  } const cases[] = {
      {"a case beyond the group's capacity",
       six_piles(0, "0.5 0.25", "21000.0", {}, {}),
       8,
       {"LOAD CASE 1: " + partial, "1 OF 1 LOAD CASES DID NOT REACH THEIR FULL LOAD, SEE {stat}{state}"}},
      // A first step of 1.0 (40000 kN) fails, its half (20000 kN) too, and a
      // step of 0.25 is below the smallest: no step converges.
      {"a case and a combination that do not converge",
       six_piles(0, "1.0 0.5", "40000.0", {}, {}, true),
       8,
       {"LOAD CASE 1: 3 NO CONVERGENCE ON PILE CAP", "LOAD COMB. 1: 3 NO CONVERGENCE ON PILE CAP",
        "1 OF 1 LOAD CASES DID NOT REACH THEIR FULL LOAD, SEE {stat}{state}",
        "1 OF 1 LOAD COMBINATIONS DID NOT REACH THEIR FULL LOAD, SEE {stat}{state}"}},
      // The flexibility estimation along X at 3000, 12000 and 21000 kN: the
      // third point stops at 75 % as the case above; the other five degrees
      // of freedom carry no load and are skipped.
      {"a flexibility point beyond the group's capacity",
       test::fixture("six-piles-axial-capacity-si.inp"),
       8,
       {"LOAD CASE 1, FLEXIBILITY ESTIMATION DOF 1 POINT 3: " + partial,
        "1 OF 3 STIFFNESS POINTS DID NOT REACH THEIR FULL LOAD, SEE {stat}{state}"}},
      // A target of 0.1 m along X at 3000 kN, within 1 %, in two trials: at
      // factor 0, then at 1.0, where each pile carries 500 kN on the first
      // leg of its curve (2000 kN at 0.01 m) and settles 0.0025 m; the
      // error is (0.1 - 0.0025) / 0.1 = 97.50 %.
      {"a target not met",
       six_piles(11, "0.5 0.25", "3000.0",
                 {"1.0", "1.0", "1.0", "0.1", "0.0", "0.0", "0.0", "0.0", "0.0", "1.0", "2", "0", "0"},
                 {}),
       8,
       {"LOAD CASE 1, STIFFNESS ESTIMATION POINT 1/1: 10 TARGET NOT MET, ERROR      97.50 % OF THE "
        "TARGET",
        "1 OF 1 STIFFNESS POINTS DID NOT MEET THEIR TARGET, SEE {stat}{state}"},
       "    10 ANALYSIS COMPLETED\n"},  // the first trial's, not counted
      // A target of 0.01625 m along X at 21000 kN: the trial at 1.0 stops at
      // 75 %, where each pile carries 2625 kN and settles 0.01 + 0.625 x
      // 0.01 m, the target: the search ends met at the factor applied. The
      // case under its whole load stops at 75 % as the first one.
      {"a target met by a trial that stopped short",
       six_piles(11, "0.5 0.25", "21000.0",
                 {"1.0", "1.0", "1.0", "0.01625", "0.0", "0.0", "0.0", "0.0", "0.0", "1.0", "10", "0",
                  "0"},
                 {}),
       8,
       {"LOAD CASE 1: " + partial, "1 OF 1 LOAD CASES DID NOT REACH THEIR FULL LOAD, SEE {stat}{state}"},
       "    2 SOLUTION AT    75.00 % OF THE TOTAL LOAD\n"
       "      STIFFNESS ESTIMATION, ITER :     1 FACTOR APPLIED :      0.75000\n"},
      // 10000 kN, pushed to 2.5 times: the second step (25000 kN) stops
      // short; the case under its whole load completes.
      {"a pushover step that stops short",
       six_piles(0, "0.5 0.25", "10000.0", {}, {"1.0", "2.5"}),
       0,
       {},
       "    2 SOLUTION AT "},
      {"the write-only plate mode",
       edited(read_file(examples + "flexible-cap.inp"),
              {{" 1 3 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 ", " 1 3 0 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 "}}),
       0,
       {"LOAD CASE 1: 9 PLATE MODEL WRITTEN, NOT ANALYZED",
        "LOAD CASE 2: 9 PLATE MODEL WRITTEN, NOT ANALYZED",
        "2 OF 2 LOAD CASES WERE NOT ANALYZED, SEE {stat}"}},
      // Pile warnings in the last iteration fail a stiffness point: case
      // 1's second point and case 2's target trial at factor 1.0. Both
      // cases then complete with the two battered piles pressed past the
      // last point of their axial curve, where (item 19 = 1) they keep its
      // value: said, and counted, but no shortfall.
      {"points failed by the pile warnings of their last iteration",
       test::fixture("failed-points.inp"),
       8,
       {"LOAD CASE 1, STIFFNESS ESTIMATION POINT 2/2: 11 POINT FAILED: PILE WARNINGS IN ITS LAST "
        "ITERATION, NO STIFFNESS",
        "LOAD CASE 1: 12 ANALYSIS COMPLETED, PILES BEYOND THE END OF THEIR CURVES: PILE 3 AXIAL LAST "
        "POINT  2.1541E+00 IN; PILE 4 AXIAL LAST POINT  2.1541E+00 IN",
        "LOAD CASE 2, STIFFNESS ESTIMATION POINT 1/1: 11 POINT FAILED: PILE WARNINGS IN ITS LAST "
        "ITERATION, NO STIFFNESS",
        "LOAD CASE 2: 12 ANALYSIS COMPLETED, PILES BEYOND THE END OF THEIR CURVES: PILE 3 AXIAL LAST "
        "POINT  2.1541E+00 IN; PILE 4 AXIAL LAST POINT  2.1541E+00 IN",
        "2 OF 3 STIFFNESS POINTS FAILED ON PILE WARNINGS AND GAVE NO STIFFNESS, SEE {stat}{state}",
        "2 OF 2 LOAD CASES COMPLETED WITH PILES BEYOND THE END OF THEIR CURVES, SEE {stat}"}},
      {"a run whose analyses all complete", read_file(examples + "group-2x2-stiffness-pushover.inp"), 0,
       {}},
      // The lateral load draws the battered row past the first point of its
      // axial curve (-0.01 m), where the curve drops to zero: the case
      // completes there, and says so.
      {"a case completed with a pile beyond the end of its curve",
       test::fixture("mphi-2d-row-past-pull-out.inp"),
       6,
       {"LOAD CASE 1: 12 ANALYSIS COMPLETED, PILES BEYOND THE END OF THEIR CURVES: PILE 1 AXIAL FIRST "
        "POINT -1.0000E-02 M",
        "1 OF 1 LOAD CASES COMPLETED WITH PILES BEYOND THE END OF THEIR CURVES, SEE {stat}"}},
      // The moment about Z alone, 3000 and 4500 kN m, draws row 2 of the
      // flexibility estimation past the first point of its axial curve
      // (-0.005 m): those points complete there, say so and count as a case
      // would; the other points and the total load stay within the curves.
      {"flexibility points completed with a pile beyond the end of its curve",
       test::fixture("flexibility-past-pull-out-end-2d.inp"),
       6,
       {"LOAD CASE 1, FLEXIBILITY ESTIMATION DOF 3 POINT 1: 12 ANALYSIS COMPLETED, PILES BEYOND THE END OF "
        "THEIR CURVES: PILE 2 AXIAL FIRST POINT -5.0000E-03 M",
        "LOAD CASE 1, FLEXIBILITY ESTIMATION DOF 3 POINT 2: 12 ANALYSIS COMPLETED, PILES BEYOND THE END OF "
        "THEIR CURVES: PILE 2 AXIAL FIRST POINT -5.0000E-03 M",
        "2 OF 6 FLEXIBILITY ESTIMATION POINTS COMPLETED WITH PILES BEYOND THE END OF THEIR CURVES, SEE {stat}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.input.empty());
    TempDir dir;
    write_file(dir.file("model.inp"), c.input);
    std::string out;
    EXPECT_EQ(run_korva({dir.file("model.inp")}, out), c.exit) << out;
    // The lines between the end-of-run message (its last line gives the
    // processors) and the reports.
    const std::vector<std::string> lines = test::split_lines(out);
    std::size_t k = 0;
    while (k < lines.size() && lines[k].rfind("    Number Processors :", 0) != 0) ++k;
    ASSERT_LT(k + 1, lines.size()) << out;
    EXPECT_EQ(lines[k + 1], "") << out;
    std::vector<std::string> shown;
    for (k += 2; k < lines.size() && !lines[k].empty() && lines[k] != "Reports:"; ++k) {
      shown.push_back(lines[k]);
    }
    std::vector<std::string> expected;
    for (std::string line : c.shown) {
      const std::size_t at = line.find("{stat}");
      if (at != std::string::npos) line.replace(at, 6, dir.file("model.stat"));
      const std::size_t state = line.find("{state}");
      if (state != std::string::npos) {
        line.replace(state, 7, "; THE STATE REACHED IS IN " + dir.file("model.out"));
      }
      expected.push_back(line);
    }
    if (c.exit == 8 || c.exit == 6) {
      ASSERT_FALSE(shown.empty()) << out;
      EXPECT_EQ(shown.back().rfind("exit status " + std::to_string(c.exit) + ": ", 0), 0u) << out;
      shown.pop_back();
    }
    EXPECT_EQ(shown, expected) << out;
    if (*c.status_line != '\0') {
      EXPECT_TRUE(contains(read_file(dir.file("model.stat")), std::string("\n") + c.status_line))
          << read_file(dir.file("model.stat"));
    }
  }
}

// The runner reads the outcome of the load cases from the status file
// whatever became of the runtime file: with the runtime file named
// /dev/null, the case beyond the group's capacity (75.00 %, as above) is
// still listed, with the results file where its state stands, and the run
// exits with 8.
TEST(Runner, TheOutcomeOfTheCasesIsToldWhateverTheRuntimeFile) {
  const std::string input = six_piles(0, "0.5 0.25", "21000.0", {}, {});
  ASSERT_FALSE(input.empty());
  TempDir dir;
  test::write_names_dat(dir, "run", {{10, "/dev/null"}});
  write_file(test::run_file(dir, 5), input);
  std::string out;
  EXPECT_EQ(run_korva({dir.path().string()}, out), 8) << out;
  EXPECT_TRUE(contains(out, "\nLOAD CASE 1: 2 SOLUTION AT    75.00 % OF THE TOTAL LOAD\n")) << out;
  EXPECT_TRUE(contains(out, "\n1 OF 1 LOAD CASES DID NOT REACH THEIR FULL LOAD, SEE " +
                                test::run_file(dir, 11) + "; THE STATE REACHED IS IN " +
                                test::run_file(dir, 7) + "\n"))
      << out;
}

// The console names the results file for the state that a case which fell
// short reached, beside the status file.
TEST(Runner, AShortfallNamesTheResultsFileForTheStateReached) {
  TempDir dir;
  write_file(dir.file("m.inp"), test::fixture("echo-3d.inp"));
  std::string out;
  EXPECT_EQ(run_korva({dir.file("m.inp")}, out), 8) << out;
  EXPECT_TRUE(contains(out, "\n1 OF 1 LOAD CASES DID NOT REACH THEIR FULL LOAD, SEE " + dir.file("m.stat") +
                                "; THE STATE REACHED IS IN " + dir.file("m.out") + "\n"))
      << out;
}

// A status file from which the outcome of the load cases cannot be read back
// (a device, a pipe) is refused before the run (exit status 2), with its
// name and why, and nothing of the run is written or created. A status file
// gone when a run that ran to its end is over (deleted while the run went
// on) leaves the outcome untold: the runner says so and exits with 7, not 0.
TEST(Runner, ARunNeverEndsWithStatusZeroWithoutTheOutcomeOfItsCases) {
  struct Case {
    const char* what;
    std::string status_file;  // record 11
    bool pipe;
    const char* shown;
  } const cases[] = {
      {"/dev/null", "/dev/null", false, "the status file /dev/null is a device, not a regular file"},
      {"a pipe", "run.r11", true, "is a pipe, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    test::write_names_dat(dir, "run", {{11, c.status_file}});
    write_file(test::run_file(dir, 5), test::fixture("minimal-3d.inp"));
    if (c.pipe) {
      ASSERT_EQ(mkfifo(test::run_file(dir, 11).c_str(), 0644), 0);
    }
    std::string out;
    EXPECT_EQ(finish_within(spawn(runner_words({dir.path().string()})), out, 60), 2) << out;
    EXPECT_TRUE(contains(out, c.shown)) << out;
    for (const int record : {10, 13, 18}) {
      EXPECT_FALSE(std::filesystem::exists(test::run_file(dir, record))) << record;
    }
  }

  TempDir dir;
  test::write_names_dat(dir, "run");
  write_file(test::run_file(dir, 5), test::fixture("minimal-3d.inp"));
  // Held while it opens its moment-curvature text file, after its status file.
  HeldOpening held(test::run_file(dir, 27));
  const Child child = spawn(runner_words({dir.path().string()}));
  ASSERT_TRUE(held.wait_for_opener());
  std::filesystem::remove(test::run_file(dir, 11));
  held.release();
  std::string out;
  EXPECT_EQ(finish_within(child, out, 120), 7) << out;
  EXPECT_TRUE(contains(out, "ANALYSIS COMPLETED")) << out;
  EXPECT_TRUE(contains(out, "\nTHE OUTCOME OF THE LOAD CASES CANNOT BE TOLD: " + test::run_file(dir, 11) +
                                " IS MISSING\n"))
      << out;
}

// Ctrl-C while something else has taken the stop-request file's place
// during the run: the runner writes the stop request neither through a
// symbolic link (the file it points to keeps its bytes) nor into a pipe (it
// neither waits for a reader nor is ended by a broken pipe); it puts a new
// stop-request file in their place, and the run ends with status 4 and its
// end-of-run report. A folder cannot be replaced: the runner says that no
// stop reaches the engine, and the run goes on to its end. The run is held
// while it opens its moment-curvature text file, so that the swap and Ctrl-C
// come while it goes on.
TEST(Runner, CtrlCNeverWritesThroughWhatTookTheStopRequestFilesPlace) {
  struct Case {
    const char* what;
    std::function<void(const TempDir& dir)> make;
    int exit;
    const char* said;
  };
  const Case cases[] = {
      {"a symbolic link",
       [](const TempDir& dir) { std::filesystem::create_symlink("notes.txt", dir.file("model.stop")); },
       status::STOPPED, "is now a symbolic link"},
      {"a pipe", [](const TempDir& dir) { ASSERT_EQ(mkfifo(dir.file("model.stop").c_str(), 0644), 0); },
       status::STOPPED, "is now a pipe"},
      {"a folder", [](const TempDir& dir) { std::filesystem::create_directory(dir.file("model.stop")); },
       0, "cannot write the stop request into"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir.file("model.inp"), test::fixture("minimal-3d.inp"));
    write_file(dir.file("notes.txt"), "the user's notes\n");
    HeldOpening held(dir.file("model.mphi"));
    const Child child = spawn(runner_words({dir.file("model.inp")}));
    ASSERT_TRUE(held.wait_for_opener());
    std::filesystem::remove(dir.file("model.stop"));
    c.make(dir);
    signal_child(child, SIGINT);
    EXPECT_TRUE(comes_to_say(child, c.said));
    held.release();
    std::string out;
    EXPECT_EQ(finish_within(child, out, 120), c.exit) << out;
    EXPECT_EQ(read_file(dir.file("notes.txt")), "the user's notes\n");
    if (c.exit == status::STOPPED) {
      EXPECT_TRUE(contains(out, "*** ANALYSIS STOPPED BY USER ***")) << out;
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.file("model.stop"))));
      EXPECT_EQ(read_file(dir.file("model.stop")), "1\n");
    } else {
      EXPECT_TRUE(contains(out, "ANALYSIS COMPLETED")) << out;
    }
    EXPECT_TRUE(contains(out, "Reports:")) << out;
  }
}

// A Names.dat whose stop-request record names another file of the run: the
// runner empties nothing and leaves the refusal to the engine, which names
// the clash; the input, Names.dat and the report keep their bytes. The
// runner reads the records as the engine does: a record of the results file
// of 257 characters is cut at 256, its name ends at its last non-blank
// character, and it names the stop-request file.
TEST(Runner, StopRecordNamingAnotherFileEmptiesNothing) {
  struct Case {
    const char* what;
    std::string stop;  // record 18
    const char* shown;
    std::string results = "run.r07";  // record 7
  } const cases[] = {
      {"the input data file", "run.r05", "RECORDS 5 AND 18 NAME ONE FILE"},
      {"Names.dat", "Names.dat", "RECORD 18 NAMES 'Names.dat', THE RUN FILE LIST ITSELF"},
      {"the results file", "run.r07", "RECORDS 7 AND 18 NAME ONE FILE"},
      {"the results file by a record cut at 256 characters", "run.r07",
       "RECORDS 7 AND 18 NAME ONE FILE", "run.r07" + std::string(249, ' ') + "Q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    test::write_names_dat(dir, "run", {{18, c.stop}, {7, c.results}});
    const std::string input = test::fixture("minimal-3d.inp");
    write_file(test::run_file(dir, 5), input);
    write_file(test::run_file(dir, 7), "AN EARLIER REPORT\n");
    const std::string names = read_file(dir.file("Names.dat"));
    std::string out;
    EXPECT_EQ(run_korva({dir.path().string()}, out), status::NAMES_FILE) << out;
    EXPECT_TRUE(contains(out, c.shown)) << out;
    EXPECT_EQ(read_file(test::run_file(dir, 5)), input);
    EXPECT_EQ(read_file(dir.file("Names.dat")), names);
    EXPECT_EQ(read_file(test::run_file(dir, 7)), "AN EARLIER REPORT\n");
  }
}

// A file-size limit (ulimit -f, in blocks of 512 bytes) makes a write fail:
// the run ends with status 52 and names the file, and the runner is not
// ended by the signal of the limit.
TEST(Runner, FileSizeLimitEndsTheRunWithAStatus) {
  TempDir dir;
  write_file(dir.file("model.inp"), test::fixture("minimal-3d.inp"));
  std::string out;
  const std::string command =
      "ulimit -f 128 && exec '" + std::string(KORVA_RUNNER) + "' '" + dir.file("model.inp") + "'";
  EXPECT_EQ(finish(spawn({"/bin/sh", "-c", command}), out), status::FILE_WRITE) << out;
  EXPECT_TRUE(contains(out, "model.axd' CANNOT BE WRITTEN COMPLETELY (File too large)")) << out;
  EXPECT_FALSE(contains(out, "ANALYSIS COMPLETED")) << out;
}

// Two inputs, each with its own title so that its reports can be told
// apart, in one folder.
struct TwoInputs {
  TempDir dir;
  std::string title[2] = {"FIRST OF TWO RUNS IN ONE FOLDER", "SECOND OF TWO RUNS IN ONE FOLDER"};
  std::string input[2];
  TwoInputs() {
    const std::string text = test::fixture("minimal-3d.inp");
    const std::string rest = text.substr(text.find('\n'));
    for (int k = 0; k < 2; ++k) {
      input[k] = dir.file(k == 0 ? "first.inp" : "second.inp");
      write_file(input[k], title[k] + rest);
    }
  }
  // The output results file of run k, "" when there is none.
  std::string results(int k) const { return read_file(dir.file(k == 0 ? "first.out" : "second.out")); }
};

// Two runs started together in one folder share its Names.dat: one waits
// for the other, and neither ends with status 0 without reports of its own
// input.
TEST(Runner, TwoRunsInOneFolderEachAnalyseTheirOwnInput) {
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    TwoInputs two;
    Child child[2];
    for (int k = 0; k < 2; ++k) child[k] = spawn(runner_words({two.input[k]}));
    for (int k = 0; k < 2; ++k) {
      std::string out;
      const int exit = finish(child[k], out);
      EXPECT_EQ(exit, 0) << out;
      if (exit == 0) {
        EXPECT_TRUE(contains(two.results(k), two.title[k])) << out;
        EXPECT_FALSE(contains(two.results(k), two.title[1 - k])) << out;
      }
    }
  }
}

// While another process holds the folder's lock (a lock on the folder
// itself), a run says that it waits and runs when the lock is released; with
// --no-wait it is refused at once and touches nothing.
TEST(Runner, ASecondRunWaitsForTheFolderOrIsRefused) {
  TwoInputs two;
  const int held = open(two.dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  std::string out;
  EXPECT_EQ(run_korva({"--no-wait", two.input[0]}, out), 2) << out;
  EXPECT_TRUE(contains(out, "another run is using")) << out;
  EXPECT_TRUE(contains(out, "--no-wait")) << out;
  EXPECT_FALSE(std::filesystem::exists(two.dir.file("Names.dat")));
  EXPECT_FALSE(std::filesystem::exists(two.dir.file("first.run")));

  const Child waiting = spawn(runner_words({two.input[1]}));
  // The runner says that it waits before it does anything else; a generous
  // bound on the time it takes to start.
  bool said = false;
  for (int k = 0; k < 3000 && !said; ++k) {
    said = contains(read_file(waiting.capture), "waiting for it to end");
    if (!said) usleep(10000);
  }
  EXPECT_TRUE(said);
  EXPECT_FALSE(std::filesystem::exists(two.dir.file("second.run")));
  close(held);
  EXPECT_EQ(finish(waiting, out), 0) << out;
  EXPECT_TRUE(contains(two.results(1), two.title[1])) << out;
}

// A run holds its folder from its start to its end, also when Names.dat is
// saved anew while the run goes on (written to a new file and renamed over
// it, as editors and host scripts save files) or deleted: a second run with
// --no-wait is refused and touches nothing, and the first run ends with
// reports of its own input. The first run is held while it opens its
// moment-curvature text file, so that it is surely under way when the
// second one starts.
TEST(Runner, ARunHoldsItsFolderWhileNamesDatIsReplaced) {
  for (const bool renamed : {true, false}) {
    SCOPED_TRACE(renamed ? "saved anew by rename" : "deleted");
    TwoInputs two;
    HeldOpening held(two.dir.file("first.mphi"));
    const Child first = spawn(runner_words({two.input[0]}));
    ASSERT_TRUE(held.wait_for_opener());
    const std::string names = read_file(two.dir.file("Names.dat"));
    if (renamed) {
      write_file(two.dir.file("Names.dat.new"), names);
      std::filesystem::rename(two.dir.file("Names.dat.new"), two.dir.file("Names.dat"));
    } else {
      std::filesystem::remove(two.dir.file("Names.dat"));
    }

    std::string out;
    EXPECT_EQ(run_korva({"--no-wait", two.input[1]}, out), 2) << out;
    EXPECT_TRUE(contains(out, "another run is using")) << out;
    EXPECT_FALSE(std::filesystem::exists(two.dir.file("second.run")));
    EXPECT_EQ(read_file(two.dir.file("Names.dat")), renamed ? names : "");
    EXPECT_EQ(std::filesystem::exists(two.dir.file("Names.dat")), renamed);

    held.release();
    EXPECT_EQ(finish(first, out), 0) << out;
    EXPECT_TRUE(contains(two.results(0), two.title[0])) << out;
  }
}

// Ctrl-C reaches the engine when the stop-request record ends in a TAB, a
// character of the name as the engine reads it: the runner writes the stop
// request into the file the engine polls, and the run ends with status 4 and
// the stop message. The run is held while it opens its moment-curvature
// text file, so that Ctrl-C comes while it goes on.
TEST(Runner, CtrlCStopsARunWhoseStopRequestNameEndsInATab) {
  TempDir dir;
  const std::string stop = "run.stop\t";
  test::write_names_dat(dir, "run", {{18, stop}});
  write_file(test::run_file(dir, 5), test::fixture("minimal-3d.inp"));
  HeldOpening held(test::run_file(dir, 27));
  const Child child = spawn(runner_words({dir.path().string()}));
  ASSERT_TRUE(held.wait_for_opener());
  signal_child(child, SIGINT);
  EXPECT_TRUE(comes_to_say(child, "stop requested"));
  held.release();
  std::string out;
  EXPECT_EQ(finish(child, out), status::STOPPED) << out;
  EXPECT_TRUE(contains(out, "*** ANALYSIS STOPPED BY USER ***")) << out;
  EXPECT_EQ(read_file(dir.file(stop)), "1\n");
}

// A Names.dat that is a symbolic link, or not a regular file, is refused
// (exit status 2) before anything is written, and at once: a pipe is never
// opened, so the runner does not wait for a writer. The file a link points
// to keeps its bytes, a dangling link creates nothing, and no run starts.
TEST(Runner, NamesDatThatIsALinkOrNoRegularFileIsRefused) {
  struct Case {
    const char* what;
    bool directory_form;  // korva DIR, else korva INPUT_FILE
    std::function<void(const TempDir& dir, const TempDir& elsewhere)> make;
    const char* shown;
  };
  const auto link_to = [](const std::string& target) {
    return [target](const TempDir& dir, const TempDir& elsewhere) {
      std::filesystem::create_symlink(elsewhere.file(target), dir.file("Names.dat"));
    };
  };
  const auto fifo = [](const TempDir& dir, const TempDir&) {
    ASSERT_EQ(mkfifo(dir.file("Names.dat").c_str(), 0644), 0);
  };
  const Case cases[] = {
      {"a link to a file elsewhere", false, link_to("list.txt"), "symbolic link"},
      {"a dangling link", false, link_to("none.txt"), "symbolic link"},
      {"a link to a Names.dat elsewhere", true, link_to("Names.dat"), "symbolic link"},
      {"a pipe, given the directory", true, fifo, "a pipe"},
      {"a pipe, given the input", false, fifo, "a pipe"},
      {"a directory", false,
       [](const TempDir& dir, const TempDir&) {
         std::filesystem::create_directory(dir.file("Names.dat"));
       },
       "a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir, elsewhere;
    write_file(elsewhere.file("list.txt"), "KEEP\n");
    test::write_names_dat(elsewhere, "model");
    const std::string names_elsewhere = read_file(elsewhere.file("Names.dat"));
    write_file(dir.file("model.inp"), test::fixture("minimal-3d.inp"));
    write_file(dir.file("model.r05"), test::fixture("minimal-3d.inp"));
    c.make(dir, elsewhere);

    std::string out;
    const Child child =
        spawn(runner_words({c.directory_form ? dir.path().string() : dir.file("model.inp")}));
    EXPECT_EQ(finish_within(child, out, 60), 2) << out;
    EXPECT_TRUE(contains(out, "Names.dat")) << out;
    EXPECT_TRUE(contains(out, c.shown)) << out;
    EXPECT_EQ(read_file(elsewhere.file("list.txt")), "KEEP\n");
    EXPECT_FALSE(std::filesystem::exists(elsewhere.file("none.txt")));
    EXPECT_EQ(read_file(elsewhere.file("Names.dat")), names_elsewhere);
    for (const char* report : {"model.run", "model.r10"}) {
      EXPECT_FALSE(std::filesystem::exists(dir.file(report))) << report;
      EXPECT_FALSE(std::filesystem::exists(elsewhere.file(report))) << report;
    }
  }
}

// Thread creation that fails (a process limit, say; here a preloaded library
// that lets only `limit` threads live at once) neither ends the runner nor
// lets the OpenMP run time end the process: the run goes on with the threads
// it can start, says so, and completes. The 2 x 2 group's loops would use
// four threads.
TEST(Runner, ThreadsThatCannotBeStartedDoNotEndTheRun) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's run time must come first among preloaded libraries";
#else
  const std::filesystem::path example =
      std::filesystem::path(KORVA_TEST_DATA).parent_path().parent_path() / "examples" /
      "group-2x2-clay-over-sand.inp";
  struct Case {
    const char* limit;
    const char* note;  // on standard error
  } const cases[] = {
      {"0", "korva: no thread for the progress line"},  // not even the runner's watcher
      {"1", ""},                                       // the watcher, and no thread for the engine
      {"2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("limit ") + c.limit);
    TempDir dir;
    write_file(dir.file("group.inp"), read_file(example.string()));
    std::string out;
    const int exit = run_korva({dir.file("group.inp")}, out,
                               {std::string("LD_PRELOAD=") + KORVA_THREAD_LIMIT,
                                std::string("KORVA_TEST_THREAD_LIMIT=") + c.limit});
    EXPECT_EQ(exit, 0) << out;
    EXPECT_TRUE(contains(out, "ANALYSIS COMPLETED")) << out;
    EXPECT_TRUE(contains(out, c.note)) << out;
    const std::string runtime = read_file(dir.file("group.run"));
    EXPECT_TRUE(contains(runtime, " THREADS CAN BE STARTED: THE ANALYSIS RUNS ON ")) << runtime;
  }
#endif
}

// SIGTERM and SIGHUP (a batch scheduler's stop, a time limit, a closed
// terminal) ask the engine to stop as Ctrl-C does: the run ends with status
// 4 through its end-of-run report, and the next run of the flexible-cap
// example in the folder solves its plate.
TEST(Runner, SigtermAndSighupStopTheRunAsCtrlCDoes) {
  for (const int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    write_file(dir.file("cap.inp"), test::example_input("flexible-cap.inp"));
    HeldOpening held(dir.file("cap.mphi"));
    const Child child = spawn(runner_words({dir.file("cap.inp")}));
    ASSERT_TRUE(held.wait_for_opener());
    signal_child(child, sig);
    EXPECT_TRUE(comes_to_say(child, "stop requested"));
    held.release();
    std::string out;
    EXPECT_EQ(finish_within(child, out, 120), status::STOPPED) << out;
    EXPECT_TRUE(contains(out, "*** ANALYSIS STOPPED BY USER ***")) << out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(e.path().filename().string().find(".new"), std::string::npos) << e.path();
    EXPECT_EQ(run_korva({dir.file("cap.inp")}, out), 0) << out;
  }
}

// A run removes at its end only the file its opening created and left
// empty, by identity at that moment: run A (rigid cap) opens its points
// file under the name flexcap-case1.dat and never writes it. While A is
// held at the opening after it (its summary lines file, reached through a
// symbolic link so that the start's emptying does not touch it), the user saves a
// model of their own under that name in its place, or run B in another
// folder writes its plot file into the very file A created, by its
// absolute name. Both files stand after A's end, byte for byte.
TEST(Runner, TheEndOfARunRemovesNoFileThatIsNotItsOwn) {
  struct Case {
    const char* what;
    std::function<std::string(const TempDir& a)> meanwhile;  // returns the file's text
  };
  const Case cases[] = {
      {"saved in its place",
       [](const TempDir& a) {
         std::filesystem::remove(a.file("flexcap-case1.dat"));
         write_file(a.file("flexcap-case1.dat"), "MY OWN PLATE MODEL\n");
         return std::string("MY OWN PLATE MODEL\n");
       }},
      {"written by a run in another folder",
       [](const TempDir& a) {
         TempDir b;
         test::write_names_dat(b, "run", {{9, a.file("flexcap-case1.dat")}});
         write_file(test::run_file(b, 5), test::fixture("minimal-3d.inp"));
         std::string out;
         EXPECT_EQ(run_korva({b.path().string()}, out), 0) << out;
         const std::string plot = read_file(a.file("flexcap-case1.dat"));
         EXPECT_FALSE(plot.empty());
         return plot;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir a;
    test::write_names_dat(a, "run", {{25, "flexcap-case1.dat"}, {26, "lines.link"}});
    write_file(test::run_file(a, 5), test::fixture("minimal-3d.inp"));
    std::filesystem::create_symlink("lines.txt", a.file("lines.link"));
    HeldOpening held(a.file("lines.txt"));
    const Child child = spawn(runner_words({a.path().string()}));
    ASSERT_TRUE(held.wait_for_opener());
    ASSERT_TRUE(std::filesystem::exists(a.file("flexcap-case1.dat")));
    const std::string text = c.meanwhile(a);
    held.release();
    std::string out;
    EXPECT_EQ(finish_within(child, out, 120), 0) << out;
    ASSERT_TRUE(std::filesystem::exists(a.file("flexcap-case1.dat")));
    EXPECT_EQ(read_file(a.file("flexcap-case1.dat")), text);
  }
}

// The unprivileged user of the tests that run as root, whose files are
// protected by their permissions as any user's.
constexpr uid_t USER_ID = 65534;

// The words that run the runner as the unprivileged user: through setpriv
// when the tests run as root, as themselves otherwise; empty when that user
// cannot run the runner at all (the build folder closed to it). The runner
// is tried once, with --help.
std::vector<std::string> user_runner_words() {
  static const std::vector<std::string> found = [] {
    std::vector<std::string> words;
    if (geteuid() == 0) words = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    words.push_back(KORVA_RUNNER);
    std::vector<std::string> help = words;
    help.push_back("--help");
    std::string out;
    if (access(words[0].c_str(), X_OK) != 0 || finish(spawn(help), out) != 0) return std::vector<std::string>{};
    return words;
  }();
  return found;
}

// Gives the folder and what stands in it to the unprivileged user (when
// the tests run as root; else they are the user's already).
void give_to_user(const TempDir& dir) {
  if (geteuid() != 0) return;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) lchown(e.path().c_str(), USER_ID, USER_ID);
  chown(dir.path().c_str(), USER_ID, USER_ID);
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_exec);
}

// The runner as a user who may not write the folder. Returns -3 when that
// user cannot run the runner at all.
int run_korva_without_folder_write(const TempDir& dir, const std::string& input, std::string& out,
                                   const std::vector<std::string>& env = {}) {
  std::vector<std::string> words = user_runner_words();
  if (words.empty()) return -3;
  words.push_back(input);
  namespace fs = std::filesystem;
  give_to_user(dir);
  fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  fs::permissions(dir.path(), fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec |
                                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::add);
  const int rc = finish(spawn(words, env), out);
  fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::add);
  return rc;
}

// The mode bits, group and owner of a file.
std::tuple<unsigned, gid_t, uid_t> attributes(const std::string& name) {
  struct stat st {};
  EXPECT_EQ(stat(name.c_str(), &st), 0) << name;
  return {unsigned(st.st_mode & 07777), st.st_gid, st.st_uid};
}

// The flexible-cap example solved in a folder of the unprivileged user;
// false when that user cannot run the runner.
bool solved_by_user(const TempDir& dir, const std::string& input, std::string& out) {
  std::vector<std::string> words = user_runner_words();
  if (words.empty()) return false;
  write_file(dir.file("cap.inp"), input);
  give_to_user(dir);
  words.push_back(dir.file("cap.inp"));
  EXPECT_EQ(finish(spawn(words), out), 0) << out;
  return true;
}

// Runs the runner on cap.inp as the unprivileged user.
int run_korva_as_user(const TempDir& dir, std::string& out) {
  std::vector<std::string> words = user_runner_words();
  words.push_back(dir.file("cap.inp"));
  return finish(spawn(words), out);
}

// A plate model its user may read but not write is solved whenever it
// would be if it were writable: the input's own model, the user's edit of
// it, and a model the user brought (no record of its writer). Beside a
// changed input, whose model would replace it, it keeps its bytes and its
// mode, and the run stops before it writes anything, naming the file, why
// and what to do. A folder in the model's place is refused with the
// system's reason.
TEST(Runner, AModelTheUserMadeReadOnlyIsSolvedAndNeverReplaced) {
  namespace fs = std::filesystem;
  const std::string input = test::example_input("flexible-cap.inp");
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> change;  // before the model is made read-only
    int exit;
    std::string said;
  } const cases[] = {
      {"the input's own model", [](const TempDir&) {}, 0,
       "PLATE MODEL flexcap-case1.dat LEFT AS IT STOOD: IT HOLDS THE MODEL OF THIS INPUT"},
      {"an edit",
       [](const TempDir& dir) {
         write_file(dir.file("flexcap-case1.dat"),
                    test::replaced(read_file(dir.file("flexcap-case1.dat")), "-0.40000E+06", "-0.20000E+06"));
       },
       0, "PLATE MODEL READ FROM flexcap-case1.dat, AS EDITED AFTER THIS INPUT WROTE IT"},
      {"a model brought without a record",
       [](const TempDir& dir) {
         write_file(dir.file("flexcap-case1.dat"),
                    test::replaced(read_file(dir.file("flexcap-case1.dat")), "-0.40000E+06", "-0.30000E+06"));
         fs::remove(dir.file("flexcap-case1.origin"));
       },
       0, "PLATE MODEL READ FROM flexcap-case1.dat, NOT WRITTEN BY THIS INPUT"},
      {"beside a changed input",
       [&input](const TempDir& dir) {
         write_file(dir.file("cap.inp"), test::replaced(input, " 400000.0 0.0", " 500000.0 0.0"));
       },
       status::FILE_OPEN,
       "PLATE MODEL FILE flexcap-case1.dat: THE MODEL OF THE INPUT DIFFERS FROM IT, BUT IT MAY NOT BE WRITTEN "
       "(Permission denied)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string out;
    if (!solved_by_user(dir, input, out)) GTEST_SKIP() << "no unprivileged user can run the runner here";
    c.change(dir);
    const std::string model = dir.file("flexcap-case1.dat");
    fs::permissions(model, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    give_to_user(dir);
    const std::string text = read_file(model);
    const auto before = attributes(model);
    EXPECT_EQ(run_korva_as_user(dir, out), c.exit) << out;
    EXPECT_TRUE(contains(read_file(dir.file("cap.run")), c.said)) << out;
    EXPECT_EQ(read_file(model), text);
    EXPECT_EQ(attributes(model), before);
    if (c.exit != 0) {
      EXPECT_TRUE(contains(out, c.said)) << out;
      EXPECT_TRUE(contains(out, "MAKE IT WRITABLE, OR REMOVE IT, TO WRITE THE MODEL OF THE INPUT")) << out;
    }
  }
  TempDir dir;
  write_file(dir.file("cap.inp"), input);
  fs::create_directory(dir.file("flexcap-case1.dat"));
  std::string out;
  EXPECT_EQ(run_korva({dir.file("cap.inp")}, out), status::FILE_OPEN) << out;
  EXPECT_TRUE(contains(out, "PLATE MODEL FILE flexcap-case1.dat: CANNOT BE OPENED (Is a directory)")) << out;
}

// A model the run replaces keeps what the user set on it, and its record
// the same: a model and record of mode 640 and group root, owned by the
// user, who is not of that group, are rewritten by their owner after the
// input changed, through their names, and keep mode, group and owner, so
// that whoever may read the model may read its record; rewritten by root
// after a second change, the model as a new file given the same; and the
// user's next run of that input solves.
TEST(Runner, AReplacedModelKeepsWhatTheUserSetOnIt) {
  if (geteuid() != 0) GTEST_SKIP() << "a file of a group its owner is not in is made by root";
  const std::string input = test::example_input("flexible-cap.inp");
  TempDir dir;
  std::string out;
  if (!solved_by_user(dir, input, out)) GTEST_SKIP() << "no unprivileged user can run the runner here";
  const std::string model = dir.file("flexcap-case1.dat"), record = dir.file("flexcap-case1.origin");
  const auto set_up = [&] {
    give_to_user(dir);
    for (const std::string& f : {model, record}) {
      ASSERT_EQ(chown(f.c_str(), USER_ID, 0), 0);
      std::filesystem::permissions(f, std::filesystem::perms(0640));
    }
  };
  set_up();
  const auto kept = attributes(model);
  const std::string first = read_file(model), first_record = read_file(record);

  write_file(dir.file("cap.inp"), test::replaced(input, " 400000.0 0.0", " 500000.0 0.0"));
  set_up();
  EXPECT_EQ(run_korva_as_user(dir, out), 0) << out;
  const std::string second = read_file(model);
  EXPECT_NE(second, first);
  EXPECT_NE(read_file(record), first_record);
  // The record keeps what the model keeps: a member of group root reads both.
  EXPECT_EQ(attributes(model), kept);
  EXPECT_EQ(attributes(record), kept);

  write_file(dir.file("cap.inp"), test::replaced(input, " 400000.0 0.0", " 600000.0 0.0"));
  set_up();
  EXPECT_EQ(run_korva({dir.file("cap.inp")}, out), 0) << out;
  EXPECT_NE(read_file(model), second);
  EXPECT_EQ(attributes(model), kept);
  EXPECT_EQ(attributes(record), kept);
  EXPECT_EQ(run_korva_as_user(dir, out), 0) << out;
  EXPECT_TRUE(contains(read_file(dir.file("cap.run")), "PLATE MODEL flexcap-case1.dat LEFT AS IT STOOD")) << out;
}

#if !defined(__SANITIZE_ADDRESS__)
// The plate model files of a run in the folder `dir`, each with its bytes,
// and the names of every file there.
struct PlateFilesOfFolder {
  std::map<std::string, std::string> bytes;  // flexcap-caseN.dat and .origin
  std::set<std::string> names;
  bool operator==(const PlateFilesOfFolder&) const = default;
};
PlateFilesOfFolder plate_files_of(const TempDir& dir) {
  PlateFilesOfFolder f;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    f.names.insert(name);
    const std::string ext = e.path().extension().string();
    if (name.starts_with("flexcap-") && (ext == ".dat" || ext == ".origin")) f.bytes[name] = read_file(e.path());
  }
  return f;
}

// The files of the input run in an ordinary folder.
PlateFilesOfFolder plate_files_written_elsewhere(const std::string& input) {
  TempDir elsewhere;
  write_file(elsewhere.file("cap.inp"), input);
  std::string out;
  EXPECT_EQ(run_korva({elsewhere.file("cap.inp")}, out), 0) << out;
  return plate_files_of(elsewhere);
}
#endif

// A folder whose file system makes no file without a name (a network
// share, FAT; its opening refused with each of the errors such systems
// give): the flexible-cap example solves there, and its model and the
// record of its writer are byte for byte what a run elsewhere writes, with
// no other file beside them. A rerun changes nothing, not even the files'
// times; a changed input writes its own model; the user's edit of that
// model is then solved as the edit and keeps its bytes.
TEST(Runner, AFolderThatMakesNoFileWithoutANameSolvesTheFlexibleCap) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's run time must come first among preloaded libraries";
#else
  const std::string input = test::example_input("flexible-cap.inp");
  const std::string changed = test::replaced(input, " 400000.0 0.0", " 500000.0 0.0");
  const PlateFilesOfFolder first = plate_files_written_elsewhere(input);
  const PlateFilesOfFolder second = plate_files_written_elsewhere(changed);
  ASSERT_EQ(first.bytes.size(), 4u);
  ASSERT_NE(first.bytes, second.bytes);
  const auto times = [](const TempDir& dir) {
    std::map<std::string, std::tuple<ino_t, long, long>> t;
    for (const auto& [name, bytes] : plate_files_of(dir).bytes) {
      struct stat st {};
      EXPECT_EQ(stat(dir.file(name).c_str(), &st), 0);
      t[name] = {st.st_ino, long(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
    }
    return t;
  };
  for (const char* refusal : {"EOPNOTSUPP", "EISDIR", "EINVAL"}) {
    SCOPED_TRACE(refusal);
    const std::vector<std::string> env = {std::string("LD_PRELOAD=") + KORVA_UNNAMED_FILES,
                                          std::string("KORVA_TEST_UNNAMED_FILES=") + refusal};
    TempDir dir;
    write_file(dir.file("cap.inp"), input);
    std::string out;
    EXPECT_EQ(run_korva({dir.file("cap.inp")}, out, env), 0) << out;
    EXPECT_EQ(plate_files_of(dir), first);

    const auto before = times(dir);
    EXPECT_EQ(run_korva({dir.file("cap.inp")}, out, env), 0) << out;
    EXPECT_EQ(plate_files_of(dir), first);
    EXPECT_EQ(times(dir), before);

    write_file(dir.file("cap.inp"), changed);
    EXPECT_EQ(run_korva({dir.file("cap.inp")}, out, env), 0) << out;
    EXPECT_EQ(plate_files_of(dir), second);

    const std::string edit = test::replaced(read_file(dir.file("flexcap-case1.dat")), "-0.50000E+06", "-0.20000E+06");
    write_file(dir.file("flexcap-case1.dat"), edit);
    EXPECT_EQ(run_korva({dir.file("cap.inp")}, out, env), 0) << out;
    EXPECT_TRUE(contains(read_file(dir.file("cap.run")),
                         "PLATE MODEL READ FROM flexcap-case1.dat, AS EDITED AFTER THIS INPUT WROTE IT"))
        << out;
    EXPECT_EQ(read_file(dir.file("flexcap-case1.dat")), edit);
    EXPECT_EQ(read_file(dir.file("flexcap-case1.origin")), second.bytes.at("flexcap-case1.origin"));
  }
#endif
}

// There too, a record that must give way to a new file does: one its user
// made read-only is replaced by a new file of the same mode, and one that
// is a second name of a file of the user's by a file of its own, the
// user's file keeping its bytes. Where the folder takes no new file, the
// run ends with status 41 before it writes anything, naming the folder and
// the system's reason.
TEST(Runner, AFolderThatMakesNoFileWithoutANameReplacesARecordThatMustGiveWay) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's run time must come first among preloaded libraries";
#else
  namespace fs = std::filesystem;
  const std::vector<std::string> env = {std::string("LD_PRELOAD=") + KORVA_UNNAMED_FILES,
                                        "KORVA_TEST_UNNAMED_FILES=EOPNOTSUPP"};
  const std::string input = test::example_input("flexible-cap.inp");
  const std::string changed = test::replaced(input, " 400000.0 0.0", " 500000.0 0.0");
  const PlateFilesOfFolder second = plate_files_written_elsewhere(changed);
  enum Record { read_only, linked, folder_closed };
  for (const Record set_up : {read_only, linked, folder_closed}) {
    SCOPED_TRACE(int(set_up));
    TempDir dir;
    write_file(dir.file("cap.inp"), input);
    std::string out;
    ASSERT_EQ(run_korva({dir.file("cap.inp")}, out, env), 0) << out;
    write_file(dir.file("cap.inp"), changed);
    const std::string record = dir.file("flexcap-case1.origin"), first_record = read_file(record);
    if (set_up == linked) {
      fs::create_hard_link(record, dir.file("notes.txt"));
    } else {
      write_file(dir.file("notes.txt"), first_record);
      fs::permissions(record, fs::perms(0444));
    }
    if (set_up == folder_closed) {
      // Every file that Names.dat names stands, as a run in such a folder needs.
      const std::vector<std::string> names = test::split_lines(read_file(dir.file("Names.dat")));
      for (std::size_t k = 4; k < names.size(); ++k)
        if (!fs::exists(dir.file(names[k]))) write_file(dir.file(names[k]), "");
      const std::string model = read_file(dir.file("flexcap-case1.dat")), kept = read_file(record);
      const int rc = run_korva_without_folder_write(dir, dir.file("cap.inp"), out, env);
      if (rc == -3) GTEST_SKIP() << "no user who may not write the folder can run the runner here";
      EXPECT_EQ(rc, status::FILE_OPEN) << out;
      EXPECT_TRUE(contains(out, "PLATE MODEL RECORD flexcap-case1.origin: MUST CHANGE, BUT NO NEW FILE CAN BE MADE IN "
                                "THE FOLDER " + dir.path().string() + " TO REPLACE IT (Permission denied)"))
          << out;
      EXPECT_EQ(read_file(dir.file("flexcap-case1.dat")), model);
      EXPECT_EQ(read_file(record), kept);
      continue;
    }
    EXPECT_EQ(run_korva({dir.file("cap.inp")}, out, env), 0) << out;
    PlateFilesOfFolder now = plate_files_of(dir);
    now.names.erase("notes.txt");
    EXPECT_EQ(now, second);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(record)));
    EXPECT_EQ(read_file(dir.file("notes.txt")), first_record);
    if (set_up == read_only) {
      EXPECT_EQ(std::get<0>(attributes(record)), 0444u);
    }
  }
#endif
}

#if !defined(__SANITIZE_ADDRESS__)
// The calls that put the files of a run and their names on the disk, as
// the preloaded library logs them: each its call ("create", "pwrite",
// "ftruncate", "fsync", "link", "unlink") and the path it acts on.
struct DiskCall {
  std::string call, path;
  long bytes = -1;  // of a write or truncation
};
std::vector<DiskCall> disk_calls(const std::string& log) {
  std::vector<DiskCall> calls;
  for (const std::string& line : test::split_lines(log)) {
    DiskCall c;
    const std::size_t blank = line.find(' ');
    c.call = line.substr(0, blank);
    c.path = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (c.call == "pwrite" || c.call == "ftruncate") {
      const std::size_t last = c.path.rfind(' ');
      c.bytes = std::stol(c.path.substr(last + 1));
      c.path.resize(last);
    }
    calls.push_back(c);
  }
  return calls;
}

// The index of the first call from `from` on (the last before `to`, with
// `last`) that is one of `calls` on `path`, -1 when there is none.
long find_call(const std::vector<DiskCall>& log, std::initializer_list<const char*> calls, const std::string& path,
               long from = 0, long to = -1, bool last = false) {
  long found = -1;
  const long end = to < 0 ? long(log.size()) : to;
  for (long k = std::max(from, 0L); k < end; ++k) {
    const DiskCall& c = log[std::size_t(k)];
    if (c.path != path || std::none_of(calls.begin(), calls.end(), [&](const char* n) { return c.call == n; }))
      continue;
    if (!last) return k;
    found = k;
  }
  return found;
}
#endif

// Where a plate model is written through its name (a folder whose file
// system makes no file without a name), the model and its record reach the
// disk in the order that keeps them as one at a power cut as at a kill:
// the model cut to nothing is synced, with its folder where the run created
// its name, before anything of its record is written; the record is synced,
// with its folder where it took a new name, before the model's content is
// written; and that content is synced before the run ends. Where the model
// is a new file without a name, it is synced before its record is written,
// and its folder once it took the name.
TEST(Runner, AModelAndItsRecordReachTheDiskInTheOrderThatKeepsThemAsOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's run time must come first among preloaded libraries";
#else
  const std::string input = test::example_input("flexible-cap.inp");
  const std::string changed = test::replaced(input, " 400000.0 0.0", " 500000.0 0.0");
  struct SetUp {
    const char* name;
    bool unnamed;  // the folder makes files without a name
    bool rerun;    // the model and record of an earlier input stand
  };
  for (const SetUp& set_up : {SetUp{"names free", false, false}, SetUp{"model and record stand", false, true},
                              SetUp{"files without a name", true, false}}) {
    SCOPED_TRACE(set_up.name);
    TempDir dir;
    const std::string log = dir.file("calls.log");
    std::vector<std::string> env = {std::string("LD_PRELOAD=") + KORVA_UNNAMED_FILES, "KORVA_TEST_CALL_LOG=" + log};
    if (!set_up.unnamed) env.push_back("KORVA_TEST_UNNAMED_FILES=EOPNOTSUPP");
    write_file(dir.file("cap.inp"), input);
    std::string out;
    if (set_up.rerun) {
      ASSERT_EQ(run_korva({dir.file("cap.inp")}, out, env), 0) << out;
      std::filesystem::remove(log);
      write_file(dir.file("cap.inp"), changed);
    }
    ASSERT_EQ(run_korva({dir.file("cap.inp")}, out, env), 0) << out;
    const std::vector<DiskCall> calls = disk_calls(read_file(log));
    const std::string folder = std::filesystem::canonical(dir.path()).string();
    for (const char* n : {"1", "2"}) {
      SCOPED_TRACE(std::string("case ") + n);
      const std::string model = folder + "/flexcap-case" + n + ".dat";
      const std::string record = folder + "/flexcap-case" + n + ".origin";
      const long record_first = find_call(calls, {"create", "link", "pwrite", "ftruncate"}, record);
      const long record_last = find_call(calls, {"create", "link", "pwrite"}, record, 0, -1, true);
      // The changed input changes the model of case 1 only: case 2's model
      // and record stand as they are and are not written.
      if (set_up.rerun && std::string(n) == "2") {
        EXPECT_LT(record_first, 0);
        continue;
      }
      ASSERT_GE(record_first, 0);
      // Where the file system here makes no file without a name either, the
      // model went through its name as in the other set-ups.
      if (set_up.unnamed && find_call(calls, {"link"}, model) >= 0) {
        // The new model, still without a name, is synced before the record
        // is written; once it took its name, so is the folder.
        const auto unnamed_sync = std::find_if(calls.begin(), calls.begin() + record_first, [&](const DiskCall& c) {
          return c.call == "fsync" && c.path.starts_with(folder + "/#") && c.path.ends_with("(deleted)");
        });
        EXPECT_NE(unnamed_sync, calls.begin() + record_first);
        const long linked = find_call(calls, {"link"}, model);
        ASSERT_GE(linked, 0);
        EXPECT_GE(find_call(calls, {"fsync"}, folder, linked), 0);
        continue;
      }
      // The model, cut to nothing, is on the disk before the record changes,
      // and so is its name where the run created it.
      const long cut = find_call(calls, {"ftruncate"}, model);
      ASSERT_GE(cut, 0);
      EXPECT_EQ(calls[std::size_t(cut)].bytes, 0);
      EXPECT_GE(find_call(calls, {"fsync"}, model, cut, record_first), 0);
      const long created = find_call(calls, {"create"}, model);
      EXPECT_EQ(created >= 0, !set_up.rerun);
      if (created >= 0) {
        EXPECT_GE(find_call(calls, {"fsync"}, folder, created, record_first), 0);
      }
      // The record is on the disk, with its new name, before the model's
      // content is written, and that content is synced after its write.
      const long content = find_call(calls, {"pwrite"}, model, record_last);
      ASSERT_GE(content, 0);
      EXPECT_GT(calls[std::size_t(content)].bytes, 0);
      EXPECT_GE(find_call(calls, {"fsync"}, record, record_last, content), 0);
      if (find_call(calls, {"create", "link"}, record) >= 0) {
        EXPECT_GE(find_call(calls, {"fsync"}, folder, record_last, content), 0);
      }
      EXPECT_GE(find_call(calls, {"fsync"}, model, content), 0);
    }
  }
#endif
}

// A flexible-cap run stopped by Ctrl-C while its first case steps the plate
// (a 16 x 16 plate, its first step's report written): the run ends with
// status 4, and no plate report of a case reads as whole when it is not.
// The case the stop interrupted keeps the steps that converged before it
// and ends its report and results with the stop line (the results without
// their closing END_STEP_DATA); a case that ran to its end is whole, and
// one that never started stays empty.
TEST(Runner, AStoppedFlexibleCapLeavesEachPlateReportWholeOrMarkedAsStopped) {
  TempDir dir;
  const std::string input = test::replaced(test::example_input("flexible-cap.inp"), " 0.0 0.0 4 4 3.6E6 0.2",
                                           " 0.0 0.0 16 16 3.6E6 0.2");
  write_file(dir.file("cap.inp"), input);
  const Child child = spawn(runner_words({dir.file("cap.inp")}));
  bool stepping = false;
  for (int k = 0; k < 12000 && !stepping; ++k) {
    stepping = contains(read_file(dir.file("flexcap-case1.rep")), "   STEP =");
    if (!stepping) usleep(10000);
  }
  ASSERT_TRUE(stepping);
  signal_child(child, SIGINT);
  std::string out;
  EXPECT_EQ(finish(child, out), status::STOPPED) << out;
  const std::string stopped = "      *** ANALYSIS STOPPED BY USER ***";
  const auto last_line = [](const std::string& text) {
    const std::vector<std::string> lines = test::split_lines(text);
    return lines.empty() ? std::string() : lines.back();
  };
  int marked = 0;
  for (const char* n : {"1", "2"}) {
    SCOPED_TRACE(std::string("case ") + n);
    const std::string rep = read_file(dir.file(std::string("flexcap-case") + n + ".rep"));
    const std::string res = read_file(dir.file(std::string("flexcap-case") + n + ".res"));
    if (rep.empty()) {
      EXPECT_EQ(res, "");
      continue;
    }
    if (last_line(res) == "END_STEP_DATA") {
      EXPECT_EQ(rep.find(stopped), std::string::npos);
      continue;
    }
    ++marked;
    EXPECT_EQ(last_line(res), stopped);
    EXPECT_EQ(last_line(rep), stopped);
    // The steps before the stop stand whole: each step of the results holds
    // every node of the mesh, (2 x 16 + 1) x 17 + 17 x 16 = 833, and the
    // report's last step ends with its minimum stresses.
    std::size_t step_lines = 0, node_lines = 0;
    for (const std::string& l : test::split_lines(res)) {
      if (l.starts_with("STEP ")) {
        ++step_lines;
      } else if (l.size() > 5 && l != stopped && !l.starts_with("UX ") && l != "STEP_DATA") {
        ++node_lines;
      }
    }
    EXPECT_GT(step_lines, 0u);
    EXPECT_EQ(node_lines, 833 * step_lines);
    const std::size_t last_step = rep.rfind("   STEP =");
    ASSERT_NE(last_step, std::string::npos);
    EXPECT_NE(rep.find("MINIMUM STRESSES", last_step), std::string::npos);
  }
  EXPECT_EQ(marked, 1);
}

// A flexible-cap input run again in a folder its user may not write, where
// every file of the run stands and is theirs: the model and the record of
// its writer already hold what the run writes and are left as they stand;
// the run completes. When the input's model changed, the record must
// change and cannot be replaced: the run says why, with the system's reason
// and the folder, once, before it writes the model, and the model and its
// record keep their bytes.
TEST(Runner, ARunInAFolderItMayNotWrite) {
  TempDir dir;
  const std::string input = test::example_input("flexible-cap.inp");
  write_file(dir.file("cap.inp"), input);
  std::string out;
  ASSERT_EQ(run_korva({dir.file("cap.inp")}, out), 0) << out;
  // Every file that Names.dat names stands.
  const std::vector<std::string> names = test::split_lines(read_file(dir.file("Names.dat")));
  for (std::size_t k = 4; k < names.size(); ++k)
    if (!std::filesystem::exists(dir.file(names[k]))) write_file(dir.file(names[k]), "");
  const std::string model = read_file(dir.file("flexcap-case1.dat"));
  const std::string record = read_file(dir.file("flexcap-case1.origin"));

  const int rc = run_korva_without_folder_write(dir, dir.file("cap.inp"), out);
  if (rc == -3) GTEST_SKIP() << "no user who may not write the folder can run the runner here";
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(read_file(dir.file("flexcap-case1.origin")), record);
  EXPECT_EQ(read_file(dir.file("flexcap-case1.dat")), model);

  // The input's model changes: the model and its record, files of one link
  // the user may write, are written through their names and stay the same
  // files.
  const auto inode = [](const std::string& name) {
    struct stat st {};
    EXPECT_EQ(stat(name.c_str(), &st), 0) << name;
    return st.st_ino;
  };
  const ino_t model_inode = inode(dir.file("flexcap-case1.dat")), record_inode = inode(dir.file("flexcap-case1.origin"));
  write_file(dir.file("cap.inp"), test::replaced(input, " 400000.0 0.0", " 500000.0 0.0"));
  EXPECT_EQ(run_korva_without_folder_write(dir, dir.file("cap.inp"), out), 0) << out;
  EXPECT_TRUE(contains(read_file(dir.file("cap.run")), "PLATE MODEL WRITTEN TO flexcap-case1.dat")) << out;
  const std::string model2 = read_file(dir.file("flexcap-case1.dat"));
  const std::string record2 = read_file(dir.file("flexcap-case1.origin"));
  EXPECT_NE(model2, model);
  EXPECT_NE(record2, record);
  EXPECT_EQ(inode(dir.file("flexcap-case1.dat")), model_inode);
  EXPECT_EQ(inode(dir.file("flexcap-case1.origin")), record_inode);

  // A record the user may not write must give way to a new file, which the
  // folder does not take: the run says why, once, before it writes the
  // model, and both keep their bytes.
  write_file(dir.file("cap.inp"), test::replaced(input, " 400000.0 0.0", " 600000.0 0.0"));
  std::filesystem::permissions(dir.file("flexcap-case1.origin"), std::filesystem::perms(0444));
  EXPECT_EQ(run_korva_without_folder_write(dir, dir.file("cap.inp"), out), status::FILE_OPEN) << out;
  const std::string said = "PLATE MODEL RECORD flexcap-case1.origin: MUST CHANGE, BUT NO NEW FILE CAN BE MADE IN THE "
                           "FOLDER " + dir.path().string() + " TO REPLACE IT (Permission denied)";
  EXPECT_TRUE(contains(out, said)) << out;
  EXPECT_EQ(out.find(said), out.rfind(said)) << out;
  EXPECT_EQ(read_file(dir.file("flexcap-case1.origin")), record2);
  EXPECT_EQ(read_file(dir.file("flexcap-case1.dat")), model2);
}

// In a shared folder that lets only a file's owner remove or replace it
// (mode 1777, root's), root's model and record of mode 666 are written by
// the user's run of a changed input through their names: the run solves,
// and both stay root's, of mode 666, the record readable by all as the
// model is. A record the user may not write there (root's 644) cannot be
// replaced: the run ends with status 41 before it writes anything, naming
// the record, the folder and the reason, and nothing changes.
TEST(Runner, ASharedFolderKeepsAnotherUsersModelAndRecordTheirs) {
  if (geteuid() != 0) GTEST_SKIP() << "another user's files in a shared folder are made by root";
  namespace fs = std::filesystem;
  const std::string input = test::example_input("flexible-cap.inp");
  TempDir dir;
  write_file(dir.file("cap.inp"), input);
  std::string out;
  ASSERT_EQ(run_korva({dir.file("cap.inp")}, out), 0) << out;
  if (user_runner_words().empty()) GTEST_SKIP() << "no unprivileged user can run the runner here";
  const std::string model = dir.file("flexcap-case1.dat"), record = dir.file("flexcap-case1.origin");
  // Every other file of the run is the user's.
  give_to_user(dir);
  ASSERT_EQ(chown(dir.path().c_str(), 0, 0), 0);
  fs::permissions(dir.path(), fs::perms(01777));
  for (const std::string& f : {model, record}) {
    ASSERT_EQ(chown(f.c_str(), 0, 0), 0);
    fs::permissions(f, fs::perms(0666));
  }
  write_file(dir.file("cap.inp"), test::replaced(input, " 400000.0 0.0", " 500000.0 0.0"));
  ASSERT_EQ(chown(dir.file("cap.inp").c_str(), USER_ID, USER_ID), 0);
  const std::string before = read_file(model);
  EXPECT_EQ(run_korva_as_user(dir, out), 0) << out;
  EXPECT_TRUE(contains(read_file(dir.file("cap.run")), "PLATE MODEL WRITTEN TO flexcap-case1.dat")) << out;
  EXPECT_NE(read_file(model), before);
  for (const std::string& f : {model, record}) EXPECT_EQ(attributes(f), std::make_tuple(0666u, gid_t(0), uid_t(0))) << f;

  fs::permissions(record, fs::perms(0644));
  write_file(dir.file("cap.inp"), test::replaced(input, " 400000.0 0.0", " 600000.0 0.0"));
  const std::string model2 = read_file(model), record2 = read_file(record);
  EXPECT_EQ(run_korva_as_user(dir, out), status::FILE_OPEN) << out;
  EXPECT_TRUE(contains(out, "PLATE MODEL RECORD flexcap-case1.origin: MUST CHANGE, BUT IT IS ANOTHER USER'S FILE THAT "
                            "THE RUN MAY NOT WRITE, IN THE FOLDER " + dir.path().string() +
                            ", WHICH LETS ONLY A FILE'S OWNER REMOVE OR REPLACE IT (Operation not permitted)"))
      << out;
  EXPECT_EQ(read_file(model), model2);
  EXPECT_EQ(read_file(record), record2);
  EXPECT_EQ(attributes(model), std::make_tuple(0666u, gid_t(0), uid_t(0)));
  EXPECT_EQ(attributes(record), std::make_tuple(0644u, gid_t(0), uid_t(0)));
  fs::permissions(dir.path(), fs::perms(0755));
}

// A stop is asked once: when it cannot reach the engine (a folder took the
// stop-request file's place), a second stop signal of any kind ends the
// runner at once, by that signal.
TEST(Runner, ASecondStopSignalOfAnyKindEndsTheRunner) {
  const int pairs[][2] = {{SIGINT, SIGTERM}, {SIGTERM, SIGHUP}, {SIGHUP, SIGINT}, {SIGINT, SIGINT}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(std::string(strsignal(pair[0])) + ", then " + strsignal(pair[1]));
    TempDir dir;
    write_file(dir.file("model.inp"), test::fixture("minimal-3d.inp"));
    HeldOpening held(dir.file("model.mphi"));
    const Child child = spawn(runner_words({dir.file("model.inp")}));
    ASSERT_TRUE(held.wait_for_opener());
    std::filesystem::remove(dir.file("model.stop"));
    std::filesystem::create_directory(dir.file("model.stop"));
    signal_child(child, pair[0]);
    EXPECT_TRUE(comes_to_say(child, "a second Ctrl-C or other stop signal ends the runner at once"));
    signal_child(child, pair[1]);
    int wstatus = 0;
    bool ended = false;
    for (int k = 0; k < 3000 && !ended; ++k) {
      ended = waitpid(child.pid, &wstatus, WNOHANG) == child.pid;
      if (!ended) usleep(10000);
    }
    if (!ended) {
      signal_child(child, SIGKILL);
      waitpid(child.pid, nullptr, 0);
    }
    held.release();
    ASSERT_TRUE(ended) << read_file(child.capture);
    EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == pair[1]) << read_file(child.capture);
  }
}

// A stop signal that comes after the engine has ended the run, while the
// runner reads the status file (the preloaded library raises it at the
// runner's opening of that file for reading, after the run), leaves the
// run's outcome as it is: the runner prints its whole listing, says that the
// signal came after the run, and exits with the run's own status: 0 for the
// example that completes, 8 for a case carried at 75 % of its load (see
// above), whatever the signal, and also where no watch of the run caught
// the stop signals (no thread for it).
TEST(Runner, AStopSignalAfterTheRunLeavesItsOutcome) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's run time must come first among preloaded libraries";
#else
  const std::string example = test::example_input("group-2x2-clay-over-sand.inp");
  struct Case {
    const char* what;
    std::string input;
    int signal;
    int exit;
    const char* listed;
    bool watched = true;
  } const cases[] = {
      {"a run that completes, SIGTERM", example, SIGTERM, 0, "ANALYSIS COMPLETED"},
      {"a run that completes, Ctrl-C", example, SIGINT, 0, "ANALYSIS COMPLETED"},
      {"a case at 75 % of its load, SIGHUP", six_piles(0, "0.5 0.25", "21000.0", {}, {}), SIGHUP, 8,
       "1 OF 1 LOAD CASES DID NOT REACH THEIR FULL LOAD"},
      {"no thread for the watch, SIGTERM", example, SIGTERM, 0, "ANALYSIS COMPLETED", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir.file("group.inp"), c.input);
    std::vector<std::string> env = {
        std::string("LD_PRELOAD=") + KORVA_SIGNAL_ON_READ + (c.watched ? "" : std::string(":") + KORVA_THREAD_LIMIT),
        "KORVA_TEST_SIGNAL_ON_READ=" + std::to_string(c.signal) + ":group.stat"};
    if (!c.watched) env.push_back("KORVA_TEST_THREAD_LIMIT=0");
    std::string out;
    EXPECT_EQ(finish_within(spawn(runner_words({dir.file("group.inp")}), env), out, 300), c.exit) << out;
    EXPECT_TRUE(contains(out, c.listed)) << out;
    EXPECT_TRUE(contains(out, "korva: stop signal after the run had ended; the exit status is the run's own outcome"))
        << out;
    EXPECT_TRUE(contains(out, "  runtime      " + dir.file("group.run"))) << out;
    EXPECT_FALSE(contains(out, "STOPPED")) << out;
  }
#endif
}

// The flexible cap's example with a third load case (its second again) and a
// combination of case 1 alone. (Unused where the test that uses it is
// skipped, under the address sanitizer.)
[[maybe_unused]] std::string plate_three_cases() {
  const std::string example = test::example_input("flexible-cap.inp");
  const std::string second = " 0 0 0 1 0 100 100\n 0.00001 0.00001 0.1 0.001\nVERTICAL LOAD OF 400 KIPS AND 40 KIPS";
  const std::size_t from = example.find(second), to = example.find("LOAD COMBINATIONS\n 0 0 0 0 0\n");
  if (from == std::string::npos || to == std::string::npos) return {};
  std::string ones;
  for (int k = 0; k < 25; ++k) ones += " 1";
  return edited(example, {{" 2 0 0 0 0                     two cases", " 3 0 0 0 0                     three cases"},
                          {"LOAD COMBINATIONS\n 0 0 0 0 0\n",
                           example.substr(from, to - from) +
                               "LOAD COMBINATIONS\n 1 0 0 0 0\n 0 0 0 1 0 100 100\n 0.00001 0.00001 0.1 0.001\n"
                               "CASE 1 ALONE\n 1.0 1.0 1\n 1 1 0 0.0 0.0 0 0 0\n 0\n" + ones + "\n 1\n 1 1.0\n"}});
}

// The minimal example with 2500 piles (a grid of 50 x 50 at 6 ft) and three
// load cases, whose input takes the run a while to read and its curves to
// generate.
[[maybe_unused]] std::string large_group_three_cases() {
  const std::string minimal = test::fixture("minimal-3d.inp");
  const std::string case_head = "LOAD CASES\n 1 0 0 0 0\n";
  const std::size_t from = minimal.find(case_head), to = minimal.find("LOAD COMBINATIONS\n");
  if (from == std::string::npos || to == std::string::npos) return {};
  const std::string one_case = minimal.substr(from + case_head.size(), to - from - case_head.size());
  std::string piles = "PILE ARRANGEMENT\n 2500\n";
  for (int k = 0; k < 2500; ++k) {
    piles += " 2 2 1 0 0 0 0 0 1 1\n 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n 0.0 " + std::to_string(6 * (k % 50)) + ".0 " +
             std::to_string(6 * (k / 50)) + ".0 0.0 90.0 0.0 0.0\n";
  }
  return edited(minimal, {{case_head + one_case, "LOAD CASES\n 3 0 0 0 0\n" + one_case + one_case + one_case},
                          {"PILE ARRANGEMENT\n 1\n 2 2 1 0 0 0 0 0 1 1\n 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
                           " 0.0 0.0 0.0 0.0 90.0 0.0 0.0\n",
                           piles}});
}

// A stop signal at a set point of the run (the preloaded library raises it
// as the run opens a file for reading) ends the run with status 4 and says
// of every load case and combination what became of it: the case the stop
// ended has its status line, listed and counted; each case and combination
// after it has its heading and "4 ANALYSIS STOPPED BY THE USER BEFORE IT
// STARTED" on the status file and is counted, not listed; the counts are of
// all the input's cases and combinations. A stop while the input is read or
// its curves generated (the run opens its input as it begins to read it; 2500
// piles take it a while) leaves every case unstarted.
TEST(Runner, TheCasesAStopEndedOrCameBeforeAreCounted) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's run time must come first among preloaded libraries";
#else
  const std::string unstarted = "      ANALYSIS NOT STARTED\n    4 ANALYSIS STOPPED BY THE USER BEFORE IT STARTED\n";
  const std::string stopped = "      ANALYSIS DUE TO TOTAL LOAD\n    4 ANALYSIS STOPPED BY THE USER\n";
  const std::string completed = "      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n";
  struct Case {
    const char* what;
    std::string input;
    const char* opened;  // the file whose opening raises the signal
    std::vector<std::string> listed, not_said;
    std::string results;  // the status file from its first load case on
  } const cases[] = {
      {"the flexible cap: in case 1 of 3",
       plate_three_cases(),
       "flexcap-case1.dat",
       {"\nLOAD CASE 1: 4 ANALYSIS STOPPED BY THE USER", "\n1 OF 3 LOAD CASES WERE STOPPED BY THE USER, SEE ",
        "\n2 OF 3 LOAD CASES WERE NOT STARTED: THE RUN WAS STOPPED BEFORE THEM, SEE ",
        "\n1 OF 1 LOAD COMBINATIONS WERE NOT STARTED: THE RUN WAS STOPPED BEFORE THEM, SEE "},
       {"LOAD CASE 2:", "LOAD CASE 3:", "LOAD COMB. 1:"},
       "LOAD CASES RESULTS \nLOAD CASE :     1\n" + stopped + "LOAD CASE :     2\n" + unstarted +
           "LOAD CASE :     3\n" + unstarted + "LOAD COMBINATIONS RESULTS \nLOAD COMB. :     1\n" + unstarted},
      {"the flexible cap: in case 2 of 3",
       plate_three_cases(),
       "flexcap-case2.dat",
       {"\nLOAD CASE 2: 4 ANALYSIS STOPPED BY THE USER", "\n1 OF 3 LOAD CASES WERE STOPPED BY THE USER, SEE ",
        "\n1 OF 3 LOAD CASES WERE NOT STARTED: THE RUN WAS STOPPED BEFORE THEM, SEE ",
        "\n1 OF 1 LOAD COMBINATIONS WERE NOT STARTED: THE RUN WAS STOPPED BEFORE THEM, SEE "},
       {"LOAD CASE 1:", "LOAD CASE 3:", "LOAD COMB. 1:"},
       "LOAD CASES RESULTS \nLOAD CASE :     1\n" + completed + "LOAD CASE :     2\n" + stopped +
           "LOAD CASE :     3\n" + unstarted + "LOAD COMBINATIONS RESULTS \nLOAD COMB. :     1\n" + unstarted},
      {"2500 piles: while the input is read",
       large_group_three_cases(),
       "run.r05",
       {"\n3 OF 3 LOAD CASES WERE NOT STARTED: THE RUN WAS STOPPED BEFORE THEM, SEE "},
       {"LOAD CASE 1:", "WERE STOPPED BY THE USER", "LOAD COMBINATIONS"},
       "LOAD CASES RESULTS \nLOAD CASE :     1\n" + unstarted + "LOAD CASE :     2\n" + unstarted +
           "LOAD CASE :     3\n" + unstarted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.input.empty());
    TempDir dir;
    // The run in a folder that holds Names.dat: the runner itself opens no
    // input before the run.
    test::write_names_dat(dir);
    write_file(test::run_file(dir, 5), c.input);
    const std::vector<std::string> env = {std::string("LD_PRELOAD=") + KORVA_SIGNAL_ON_READ,
                                          "KORVA_TEST_SIGNAL_ON_READ=" + std::to_string(SIGINT) + ":" + c.opened};
    std::string out;
    EXPECT_EQ(finish_within(spawn(runner_words({dir.path().string()}), env), out, 300), status::STOPPED) << out;
    for (const std::string& line : c.listed) EXPECT_TRUE(contains(out, line)) << line << "\n" << out;
    for (const std::string& text : c.not_said) EXPECT_FALSE(contains(out, text)) << text << "\n" << out;
    // A stop that came after the plate's first step says the share the
    // step reached ("... AT    10.00 % OF THE TOTAL LOAD"), one before it
    // none: the test does not choose between them.
    const std::regex share("(    4 ANALYSIS STOPPED BY THE USER) AT +[0-9.]+ % OF THE TOTAL LOAD\n");
    const std::string status_file = std::regex_replace(read_file(test::run_file(dir, 11)), share, "$1\n");
    const std::size_t first = status_file.find("LOAD CASES RESULTS");
    ASSERT_NE(first, std::string::npos) << status_file;
    EXPECT_EQ(status_file.substr(first), c.results);
  }
#endif
}

// A runtime file that cannot carry the message to the console: a folder
// (the run ends at its start, its message on standard error), or a device
// that keeps nothing to read back (/dev/null): the console says that the
// message is on standard error, where the reason stands.
TEST(Runner, AMessageTheRuntimeFileCannotCarryIsShown) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> names;
    std::string said, reason;
  } const cases[] = {
      {"a folder", {{10, "adir"}},
       "THE RUN ENDED AT ITS START, BEFORE IT READ ITS INPUT: NO REPORT OF IT IS LISTED; ITS MESSAGE IS ON "
       "STANDARD ERROR",
       "FILE OF Names.dat RECORD 10 CANNOT BE OPENED: 'adir' (Is a directory)"},
      {"/dev/null", {{10, "/dev/null"}, {15, "adir"}},
       "THE RUNTIME FILE /dev/null IS NO FILE THE RUN'S MESSAGE CAN BE READ BACK FROM: THE MESSAGE IS ON "
       "STANDARD ERROR",
       "FILE OF Names.dat RECORD 15 CANNOT BE OPENED: 'adir' (Is a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directory(dir.file("adir"));
    test::write_names_dat(dir, "run", c.names);
    write_file(test::run_file(dir, 5), test::fixture("minimal-3d.inp"));
    std::string out;
    EXPECT_EQ(run_korva({dir.path().string()}, out), status::FILE_OPEN) << out;
    EXPECT_TRUE(contains(out, "\n" + c.said + "\n")) << out;
    EXPECT_TRUE(contains(out, c.reason)) << out;
  }
}

}  // namespace
}  // namespace korva
