// The command-line runner, run as a child process.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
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

// Runs the runner with `args`, its standard output and error together in
// `output`, in this process's environment; with entries `env` (NAME=VALUE)
// in it those and none of the OpenMP settings this process has. Returns the
// exit status (-1 when it did not exit normally).
int run_korva(const std::vector<std::string>& args, std::string& output,
              const std::vector<std::string>& env = {}) {
  static int count = 0;
  static TempDir capture_dir;
  const std::string capture = capture_dir.file("out" + std::to_string(++count) + ".txt");

  std::vector<std::string> words{KORVA_RUNNER};
  words.insert(words.end(), args.begin(), args.end());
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
  if (rc != 0) return -1;
  int wstatus = 0;
  if (waitpid(pid, &wstatus, 0) != pid) return -1;
  output = read_file(capture);
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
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
// and asked to: idle threads do not spin (a spin count of 0) unless the user
// chose a policy.
TEST(Runner, IdleThreadsWaitPassivelyUnlessTheUserChoseAPolicy) {
  struct Case {
    std::vector<std::string> env;
    const char* spin;
  };
  const Case cases[] = {
      {{"OMP_DISPLAY_ENV=VERBOSE"}, "GOMP_SPINCOUNT = '0'"},
      {{"OMP_DISPLAY_ENV=VERBOSE", "OMP_WAIT_POLICY=ACTIVE"}, "OMP_WAIT_POLICY = 'ACTIVE'"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir.file("model.inp"), test::fixture("minimal-3d.inp"));
    std::string out;
    EXPECT_EQ(run_korva({dir.file("model.inp")}, out, c.env), 0) << out;
    EXPECT_TRUE(contains(out, c.spin)) << out;
    EXPECT_TRUE(contains(out, "ANALYSIS COMPLETED")) << out;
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

}  // namespace
}  // namespace korva
