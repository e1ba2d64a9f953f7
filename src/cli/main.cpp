// The command-line runner: a small host of the engine library. It writes
// Names.dat next to an input data file (or takes a directory that holds one),
// runs the analysis there, shows the progress line while the run goes on,
// prints the end-of-run message, the load cases, combinations and stiffness
// points whose line on the status file is not a full completion, and the
// report names, and exits with the run status (or with a status of its own
// when the analysis ran to its end but some of it fell short, or when the
// status file does not tell whether it did).
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "common/filenames.h"
#include "common/fileunits.h"
#include "common/runfiles.h"
#include "common/runnames.h"
#include "common/status.h"

namespace fs = std::filesystem;
namespace namesdat = korva::namesdat;

namespace {

// The one symbol of the engine library: one complete run in the working
// directory, returning the run status.
using EntryFunction = int32_t (*)();
constexpr const char* kEngineLibrary = "KORVA2019_DLL.so";
constexpr const char* kEntryName = "IKORVA";

// ---- the records of Names.dat ----

constexpr int kFirstName = namesdat::INPUT;  // record of the input data file
constexpr int kLastRecord = namesdat::TZGEN;  // records 5..28 are file names
constexpr std::size_t kMaxName = 256;
constexpr const char* kVersion = "1.0";  // record 1 (at most 12 characters)

// The files of a run that Names.dat names after the input data file, in
// record order: each is BASE plus its extension.
struct RunFile {
  int record;
  const char* ext;
  const char* what;
};
#define KORVA_RUNNER_FILE(name, record, unit_number, ext, what) {record, ext, what},
constexpr RunFile kAllFiles[] = {KORVA_RUN_FILES(KORVA_RUNNER_FILE)};
#undef KORVA_RUNNER_FILE
static_assert(kAllFiles[0].record == kFirstName, "the input data file comes first");
// The files after the input data file.
constexpr std::span<const RunFile> kRunFiles(kAllFiles + 1, std::size(kAllFiles) - 1);

constexpr bool table_in_record_order() {
  int next = kFirstName + 1;
  for (const RunFile& f : kRunFiles) {
    if (f.record != next++) return false;
  }
  return next == kLastRecord + 1;
}
static_assert(table_in_record_order(), "one entry per record 6..28, in order");

// Records the runner itself uses.
constexpr int kEchoRecord = namesdat::ECHO;
constexpr int kResultsRecord = namesdat::RESULTS;
constexpr int kSummaryRecord = namesdat::SUMMARY;
constexpr int kRuntimeRecord = namesdat::RUNTIME;
constexpr int kStatusRecord = namesdat::STATUS;
constexpr int kProgressRecord = namesdat::PROGRESS;
constexpr int kStopRecord = namesdat::STOPREQ;

// Exit status of a command line or file the runner cannot use.
constexpr int kUsageExit = 2;
// Exit status of an analysis that ran to its end (run status 0) in which a
// load case, combination or stiffness point did not carry its whole load,
// did not converge, or did not meet its target deflection. No run status of
// the engine has this value.
constexpr int kShortExit = 8;
// Exit status of an analysis that ran to its end (run status 0) whose
// status file the runner cannot read (the run did not write it, or it
// cannot be read whole): nothing tells whether its load cases reached their
// load. No run status of the engine has this value.
constexpr int kUntoldExit = 7;
// Exit status of an analysis that ran to its end (run status 0) in which
// every analysis reached its load, but a load case, combination or
// flexibility estimation point completed in a state that leaves piles
// beyond the end of their axial or torsional curves. No run status of the
// engine has this value.
constexpr int kBeyondExit = 6;
// At most this many analyses that fell short are shown; the rest are counted.
constexpr std::size_t kShownAnalyses = 20;

// The file names of a run, as the engine reads them from Names.dat.
using RunNames = korva::FILNAM_T;

// ---- small text helpers ----

std::string trim_right(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
  return s;
}

std::string trim(std::string s) {
  s = trim_right(std::move(s));
  std::size_t b = s.find_first_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b);
}

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// ---- bounded reads of the run's files ----

// True for a regular file: only those are read, so that a device or a pipe
// named in Names.dat (/dev/zero, say) cannot make a read endless.
bool regular_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Reads the records of the run's file `name` through the runner's own unit
// table (the unit of that file), as the engine reads a file: opened for
// reading alone, only when it is a regular file, each record bounded.
// `take` receives each record and returns false to stop early. The records
// before a read error stand; a file that cannot be opened gives none.
// Returns 0 when the file was read to its end (or as far as `take` wanted),
// else the status of the unit table that stopped the reading.
template <class Take>
int read_records(int unit, const std::string& name, Take take) {
  if (name.empty()) return ENOENT;
  const int opened = korva::open_unit(unit, name, korva::FileForm::formatted, korva::FileAccess::read);
  if (opened != 0) return opened;
  std::string record;
  int rc = 0;
  while ((rc = korva::read_record(unit, record)) == 0 && take(record)) {
  }
  korva::close_unit(unit);
  return rc == korva::IO_END ? 0 : rc;
}

// ---- command line ----

void print_help(std::ostream& out) {
  out << "usage: korva [--no-wait] INPUT_FILE\n"
         "       korva [--no-wait] DIR\n"
         "\n"
         "Runs one pile-group analysis.\n"
         "\n"
         "korva INPUT_FILE\n"
         "  Writes Names.dat in the directory of the input data file, naming the\n"
         "  run's files after the input (BASE is the input's name without its\n"
         "  extension), and runs the analysis in that directory:\n";
  for (const RunFile& f : kRunFiles) {
    std::string name = std::string("BASE") + f.ext;
    name.resize(std::max<std::size_t>(name.size(), 12), ' ');
    out << "    " << name << "  " << f.what << "\n";
  }
  out << "  An input whose extension is one of these is refused.\n"
         "\n"
         "korva DIR\n"
         "  Runs the analysis in a directory that already holds Names.dat; the\n"
         "  run's files are those it names.\n"
         "\n"
         "One run at a time in a directory: the runner holds a lock on the\n"
         "directory itself from before it reads or writes Names.dat to the end of\n"
         "the run (Names.dat may be saved anew meanwhile). A second run in the\n"
         "same directory waits for the first to end and says so; with --no-wait\n"
         "it is refused at once instead (exit status 2).\n"
         "\n"
         "A Names.dat that is a symbolic link, or not a regular file (a pipe, a\n"
         "device, a directory), is refused (exit status 2): the runner neither\n"
         "reads nor writes through it.\n"
         "\n"
         "Before the run the runner empties the stop-request file, so that a\n"
         "stop left from an earlier run does not stop this one; it reads\n"
         "Names.dat as the engine does and empties the file only when the names\n"
         "pass the engine's checks (no file of the run named twice, none named\n"
         "like the input, Names.dat or the plate solution's files, a\n"
         "stop-request file that can be opened as a regular file), and otherwise\n"
         "leaves every file to the engine, which refuses the run and says why.\n"
         "A stop-request file that is a symbolic link is refused (exit status 2):\n"
         "the runner neither empties nor writes the file it points to, and a link\n"
         "to a missing file creates nothing. A status file that is a device, a\n"
         "pipe or a socket (/dev/null) is refused too (exit status 2): the outcome\n"
         "of the load cases could not be read back from it.\n"
         "\n"
         "While the run goes on, the latest progress line is shown. Ctrl-C asks\n"
         "the engine to stop (it writes 1 into the stop-request file); the engine\n"
         "ends the run with status 4 and its normal end-of-run report. The runner\n"
         "writes only into a regular file of that name: a symbolic link or a pipe\n"
         "that took its place during the run is replaced by a new stop-request\n"
         "file (the file a link points to keeps its content); when anything else\n"
         "stands there, no stop reaches the engine and the runner says so.\n"
         "SIGTERM and SIGHUP (a closed terminal, a batch scheduler's stop, a\n"
         "time limit) ask for the stop as Ctrl-C does. A stop is asked once: a\n"
         "second stop signal of any kind, in any order, ends the runner at once,\n"
         "which a shell reports as the exit status 128 plus the signal's number\n"
         "(130 for Ctrl-C, 143 for SIGTERM, 129 for SIGHUP). A first stop signal\n"
         "after the engine has ended the run changes nothing: the runner finishes\n"
         "its listing and exits with the run's own status.\n"
         "\n"
         "After the end-of-run message the runner lists each load case,\n"
         "combination, stiffness point or target search whose line on the status\n"
         "file is not a full completion, with that line, and counts them, naming\n"
         "the results file where the state they reached stands. The status file\n"
         "is read whatever became of the runtime file.\n"
         "\n"
         "Exit status: 0 analysis completed, 4 stopped on request, the engine's\n"
         "error code otherwise (1..255), 2 also when the command line, the input\n"
         "file or the directory cannot be used, the directory is busy with another\n"
         "run (--no-wait), or the engine library cannot be loaded. 8 when the\n"
         "analysis ran to its end but a load case, combination or stiffness point\n"
         "did not carry its whole load, did not converge, or did not meet its\n"
         "target deflection (pushover steps, which end where the group fails, and\n"
         "cases not analysed do not count). 7 when the analysis ran to its end but\n"
         "the runner cannot read from the status file whether its cases reached\n"
         "their load (the run did not write it, it is gone, or it cannot be read).\n"
         "6 when every analysis reached its load, but a load case, combination or\n"
         "flexibility estimation point completed in a state that leaves piles\n"
         "beyond the end of their axial or torsional curves (status line 12;\n"
         "pushover steps that do so do not count).\n";
}

int usage_error(const std::string& message) {
  std::cerr << "korva: " << message << "\n";
  return kUsageExit;
}

// ---- Names.dat ----

// The run's file names derived from the input data file `input` (a file name
// without directory). Returns an error text instead when the names cannot be
// used.
std::optional<std::string> derive_names(const fs::path& input, RunNames& names) {
  const std::string file = input.filename().string();
  const std::string ext = lower(input.extension().string());
  const std::string base = input.stem().string();
  if (lower(file) == "names.dat") return "the input cannot be named Names.dat";
  for (const RunFile& f : kRunFiles) {
    if (ext == f.ext) {
      return std::string("the input's extension ") + f.ext + " is that of the " + f.what +
             "; rename the input";
    }
  }
  names = RunNames{};
  names.NAME[kFirstName] = file;
  for (const RunFile& f : kRunFiles) names.NAME[f.record] = base + f.ext;
  for (int r = kFirstName; r <= kLastRecord; ++r) {
    if (names.NAME[r].size() > kMaxName) {
      return "the file name " + names.NAME[r] + " is longer than " + std::to_string(kMaxName) +
             " characters";
    }
  }
  return std::nullopt;
}

// Replaces the content of Names.dat, open on `fd` (under the run's lock),
// with the run's names.
bool write_names_file(int fd, const RunNames& names) {
  std::string text = std::string(kVersion) + "\n\n\n\n";  // record 1, then records 2..4 blank
  for (int r = kFirstName; r <= kLastRecord; ++r) text += names.NAME[r] + "\n";
  if (ftruncate(fd, 0) != 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t k = pwrite(fd, text.data() + done, text.size() - done, off_t(done));
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    done += std::size_t(k);
  }
  return true;
}

// Reads Names.dat as the engine reads it (the same routine: records cut at
// their widths, names without trailing blanks), so that the runner and the
// engine see the same names. False when Names.dat cannot be read whole: the
// engine then refuses the run and says why (the names it lacks stay empty).
bool read_names_file(const fs::path& path, RunNames& names) {
  names = RunNames{};
  return korva::read_run_names(path.string(), names).empty();
}

// Refuses a Names.dat that the runner must neither read nor write: a
// symbolic link (a rewrite would go to the file it points to, or create it)
// or anything but a regular file (a pipe, whose opening would wait for a
// writer, a device, a directory). A missing Names.dat is refused only when
// it must be there (`needed`). The link itself is looked at, not followed.
std::optional<std::string> names_file_problem(const fs::path& names_file, bool needed) {
  struct stat st {};
  if (lstat(names_file.c_str(), &st) != 0) {
    if (errno == ENOENT && !needed) return std::nullopt;
    if (errno == ENOENT) return "the directory " + names_file.parent_path().string() + " holds no Names.dat";
    return "cannot read " + names_file.string() + ": " + std::strerror(errno);
  }
  if (S_ISLNK(st.st_mode)) {
    return names_file.string() +
           " is a symbolic link; the runner neither reads nor writes Names.dat through a link";
  }
  if (!S_ISREG(st.st_mode)) {
    const char* kind = S_ISFIFO(st.st_mode)   ? "a pipe"
                       : S_ISDIR(st.st_mode)  ? "a directory"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                                              : "a device";
    return names_file.string() + " is " + kind + ", not a regular file; it is not used";
  }
  return std::nullopt;
}

// Refuses a status file (Names.dat record 11) that exists and is a device,
// a pipe or a socket: what the run writes there cannot be read back, so the
// outcome of its load cases could not be told. The name is followed, as the
// engine follows it when it opens the file.
std::optional<std::string> status_file_problem(const std::string& name, const fs::path& shown) {
  struct stat st {};
  if (name.empty() || stat(name.c_str(), &st) != 0) return std::nullopt;
  if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return std::nullopt;
  const char* kind = S_ISFIFO(st.st_mode) ? "a pipe" : S_ISSOCK(st.st_mode) ? "a socket" : "a device";
  return "the status file " + (shown / name).string() + " is " + kind +
         ", not a regular file: the runner could not read back from it whether the load cases"
         " reach their load; name a regular file in record 11 of Names.dat";
}

// ---- one run at a time in a directory ----

// The lock of a directory's runs: an exclusive lock on the directory
// itself, held from before the runner reads or writes Names.dat to the end of
// the run, so that a second run in the same directory neither rewrites
// Names.dat under the first nor runs the first one's input, nor shares its
// work files. The directory is the one object of the run that no run
// replaces: Names.dat may be deleted or saved anew by rename (an editor, a
// host script) while a run goes on, and a lock on it would then part from
// the name. The lock goes with the process at the latest.
class DirectoryLock {
 public:
  DirectoryLock() = default;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock() {
    if (fd_ >= 0) close(fd_);  // releases the lock
  }

  // Takes the lock of `dir`; waits for a run that holds it, saying so,
  // unless `wait` is false. Returns an error text instead when the lock
  // cannot be had.
  std::optional<std::string> take(const fs::path& dir, bool wait) {
    fd_ = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return "cannot open the directory " + dir.string() + ": " + std::strerror(errno);
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return std::nullopt;
    if (errno != EWOULDBLOCK) {
      return "cannot lock the directory " + dir.string() + ": " + std::strerror(errno);
    }
    if (!wait) {
      return "another run is using the directory " + dir.string() +
             "; not waiting for it (--no-wait)";
    }
    std::cerr << "korva: another run is using the directory " << dir.string()
              << "; waiting for it to end\n"
              << std::flush;
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        return "cannot lock the directory " + dir.string() + ": " + std::strerror(errno);
      }
    }
    return std::nullopt;
  }

 private:
  int fd_ = -1;
};

// ---- the run ----

// Set by the handler of Ctrl-C (and of SIGTERM and SIGHUP), taken up by the
// watcher thread.
std::atomic<bool> stop_signal{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// Set once the engine has ended the run; a stop signal after that is late.
std::atomic<bool> run_ended{false};
std::atomic<bool> late_stop_signal{false};

// The stop signals: Ctrl-C, a closed terminal, a batch scheduler's stop or
// a time limit.
constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// A stop is asked once: the first stop signal asks for it and gives every
// stop signal back its default action, so that a second one of any kind
// ends the runner at once (the handler blocks the others while it runs).
extern "C" void on_interrupt(int) {
  if (run_ended.load()) late_stop_signal.store(true);
  stop_signal.store(true);
  struct sigaction dfl {};
  sigemptyset(&dfl.sa_mask);
  dfl.sa_handler = SIG_DFL;
  for (int sig : STOP_SIGNALS) sigaction(sig, &dfl, nullptr);
}

void catch_interrupt(bool on);

// Watches a run from a second thread: passes a Ctrl-C on to the engine
// through the stop-request file and shows the progress line when it changes.
class RunWatcher {
 public:
  RunWatcher(std::string progress, std::string stop)
      : progress_(std::move(progress)), stop_(std::move(stop)), tty_(isatty(STDERR_FILENO) != 0) {}

  // Starts the watch; a line left from an earlier run is not shown. When no
  // thread can be had for it, the run goes on without progress lines and
  // Ctrl-C ends the runner.
  void start() {
    last_ = latest_progress();
    try {
      thread_ = std::thread([this] { loop(); });
      watched_ = true;
    } catch (const std::system_error& e) {
      std::cerr << "korva: no thread for the progress line (" << e.what()
                << "); the run goes on without it\n";
      catch_interrupt(false);
    }
  }

  // Whether a stop signal of this run was taken up during the run, and
  // whether its request was written into the stop-request file.
  bool stop_sent() const { return stop_sent_; }
  bool stop_written() const { return stop_written_; }
  // Whether the watch ran (with a thread of its own, which catches the stop
  // signals).
  bool watched() const { return watched_; }

  // Ends the watch after the run: one last look at the progress file, and
  // the line on a terminal is closed. A stop signal that comes from now on
  // is not written into the stop-request file: the run has ended and no
  // engine reads it.
  void finish() {
    done_.store(true);
    if (thread_.joinable()) thread_.join();
    show_progress();
    if (tty_ && shown_width_ > 0) std::cerr << "\n";
    std::cerr.flush();
  }

 private:
  static constexpr auto kPoll = std::chrono::milliseconds(200);
  static constexpr auto kStep = std::chrono::milliseconds(20);

  void loop() {
    auto next = std::chrono::steady_clock::now();
    while (!done_.load()) {
      pass_stop_request();
      if (std::chrono::steady_clock::now() >= next) {
        show_progress();
        next += kPoll;
      }
      std::this_thread::sleep_for(kStep);
    }
  }

  void pass_stop_request() {
    if (stop_sent_ || !stop_signal.load()) return;
    stop_sent_ = true;
    end_line();
    if (stop_.empty()) {
      std::cerr << "korva: stop requested, but Names.dat names no stop-request file that the\n"
                   "       runner may write\n";
      return;
    }
    // Written only into the regular file the name holds, never through a
    // symbolic link or into a pipe that took its place during the run: the
    // link or the pipe is replaced by a new stop-request file instead, which
    // the engine's next poll reads.
    constexpr std::string_view kStopRequest = "1\n";
    int rc = korva::write_host_file(stop_, kStopRequest);
    struct stat st {};
    if ((rc == ELOOP || rc == korva::IO_NOT_REGULAR) && lstat(stop_.c_str(), &st) == 0 &&
        (S_ISLNK(st.st_mode) || S_ISFIFO(st.st_mode))) {
      const bool link = S_ISLNK(st.st_mode);
      std::cerr << "korva: the stop-request file " << stop_ << " is now "
                << (link ? "a symbolic link" : "a pipe") << "; the stop request is not written "
                << (link ? "through it" : "into it") << ": a new stop-request file takes its place\n";
      rc = korva::replace_with_host_file(stop_, kStopRequest);
    }
    if (rc == 0) {
      stop_written_ = true;
      std::cerr << "korva: stop requested; the engine ends the run at its next check\n";
    } else {
      std::cerr << "korva: cannot write the stop request into " << stop_ << " ("
                << korva::unit_error_text(rc) << "); no stop reaches the engine: the run goes on,\n"
                   "       and a second Ctrl-C or other stop signal ends the runner at once\n";
    }
  }

  // The latest line of the progress file (it holds that line and an empty
  // record), or "" when there is none yet.
  std::string latest_progress() const {
    std::string latest;
    read_records(korva::unit::PROGRESS, progress_, [&latest](const std::string& record) {
      latest = trim(record);
      return latest.empty();
    });
    return latest;
  }

  void show_progress() {
    std::string line = latest_progress();
    if (line.empty() || line == last_) return;
    last_ = line;
    if (tty_) {
      std::string shown = line;
      if (shown.size() < shown_width_) shown.append(shown_width_ - shown.size(), ' ');
      std::cerr << "\r" << shown << std::flush;
      shown_width_ = line.size();
    } else {
      std::cerr << line << "\n" << std::flush;
    }
  }

  // Closes an overwritten progress line before another message.
  void end_line() {
    if (tty_ && shown_width_ > 0) {
      std::cerr << "\n";
      shown_width_ = 0;
    }
  }

  std::string progress_, stop_;
  bool tty_;
  std::thread thread_;
  std::atomic<bool> done_{false};
  bool stop_sent_ = false;
  bool stop_written_ = false;
  bool watched_ = false;
  std::string last_;
  std::size_t shown_width_ = 0;
};

// Ctrl-C requests a stop while the run goes on, and so do the signals by
// which a closed terminal, a batch scheduler or a time limit ends the
// runner (SIGHUP, SIGTERM): the run ends through its end-of-run report and
// leaves no file of its own making half-done. The first of them resets all
// three, so a second stop signal of any kind ends the runner at once.
void catch_interrupt(bool on) {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  if (on) {
    sa.sa_handler = on_interrupt;
    sa.sa_flags = SA_RESTART;
    for (int sig : STOP_SIGNALS) sigaddset(&sa.sa_mask, sig);
  } else {
    sa.sa_handler = SIG_DFL;
  }
  for (int sig : STOP_SIGNALS) sigaction(sig, &sa, nullptr);
}

// What the runner shows of the runtime file: the end-of-run message, the
// lines after the last record of five blanks, each without its leading
// blank; empty when there is no such record. The input reader writes the
// version line first thing: when nothing stands before the message, the
// run ended at its start, before it read its input (refused by its run
// files, or stopped before it began).
struct RuntimeReport {
  std::vector<std::string> message;
  bool at_start = false;
};

RuntimeReport read_runtime_file(const std::string& runtime) {
  RuntimeReport report;
  bool seen = false;
  long records = 0;
  read_records(korva::unit::RUNTIME, runtime, [&](const std::string& line) {
    if (line == "     ") {
      seen = true;
      report.message.clear();
      report.at_start = records == 0;
    } else if (seen) {
      report.message.push_back(line.empty() || line.front() != ' ' ? line : line.substr(1));
    }
    ++records;
    return true;
  });
  return report;
}

// ---- what the status file says of each analysis ----

// The status file holds, after its heading and the run's title, a heading
// for each load case and combination ("LOAD CASE :     1"); under it, for
// each analysis of the case, a line that says what is analysed ("ANALYSIS
// DUE TO TOTAL LOAD", "STIFFNESS ESTIMATION, POINT :    1/   3 ...", "DOF :
// ...", "INCREMENTAL/PUSHOVER ANALYSIS, POINT : ...") and the coded line of
// its outcome: the code right-aligned in the first five or six columns, a
// blank and the message ("    2 SOLUTION AT    76.56 % OF THE TOTAL LOAD").

// The codes of the coded lines of an analysis.
enum OutcomeCode : int {
  kCompleted = 1,        // the whole load carried
  kPartial = 2,          // a share of the load carried
  kNoConvergence = 3,    // no load step converged
  kStopped = 4,          // a stop request ended it
  kSkipped = 5,          // a degree of freedom without load: nothing to analyse
  kNotAnalysed = 9,      // a case marked not to be analysed, or a plate model only written
  kTargetNotMet = 10,    // a target deflection not met (a trial's line, or the verdict)
  kPointFailed = 11,     // a stiffness point failed by the pile warnings of its last iteration
  kBeyondCurves = 12,    // completed in a state with piles beyond the end of their curves
};

// The code of a coded line and its text without the leading blanks, or a
// code of 0 for any other line.
struct CodedLine {
  int code = 0;
  std::string text;
};

CodedLine coded_line(const std::string& line) {
  const std::size_t digits = line.find_first_not_of(' ');
  if (digits == std::string::npos || digits > 5) return {};
  std::size_t end = digits;
  while (end < line.size() && end < digits + 2 && std::isdigit(static_cast<unsigned char>(line[end]))) {
    ++end;
  }
  if (end == digits || end + 1 >= line.size() || line[end] != ' ' ||
      !std::isupper(static_cast<unsigned char>(line[end + 1]))) {
    return {};
  }
  const int code = std::stoi(line.substr(digits, end - digits));
  switch (code) {
    case kCompleted: case kPartial: case kNoConvergence: case kStopped: case kSkipped: case kNotAnalysed:
    case kTargetNotMet: case kPointFailed: case kBeyondCurves:
      return {code, trim(line.substr(digits))};
    default:
      return {};  // not the outcome of an analysis (the code of a refused run)
  }
}

// The counts that the console gives under the listed lines, each of the
// analyses of one kind ("N OF M ...").
enum Tally {
  kCasesShort,          // load cases whose total load was not carried whole
  kCombinationsShort,   // the same of load combinations
  kPointsShort,         // stiffness points that did not carry their load
  kPointsUnmet,         // stiffness points whose target deflection was not met
  kPointsFailed,        // stiffness points that gave no stiffness (pile warnings)
  kCasesNotAnalysed,
  kCombinationsNotAnalysed,
  kCasesBeyond,         // load cases completed with piles beyond the end of their curves
  kCombinationsBeyond,  // the same of load combinations
  kPointsBeyond,        // flexibility estimation points completed so
  kCasesStopped,        // load cases that a stop request ended
  kCombinationsStopped,
  kPointsStopped,       // stiffness points and pushover steps that a stop request ended
  kCasesNotStarted,     // load cases that a stop request came before
  kCombinationsNotStarted,
  kTallies
};

struct TallyText {
  const char* what;
  bool falls_short;  // counts for the runner's exit status
};
constexpr TallyText kTallyText[kTallies] = {
    {"LOAD CASES DID NOT REACH THEIR FULL LOAD", true},
    {"LOAD COMBINATIONS DID NOT REACH THEIR FULL LOAD", true},
    {"STIFFNESS POINTS DID NOT REACH THEIR FULL LOAD", true},
    {"STIFFNESS POINTS DID NOT MEET THEIR TARGET", true},
    {"STIFFNESS POINTS FAILED ON PILE WARNINGS AND GAVE NO STIFFNESS", true},
    {"LOAD CASES WERE NOT ANALYZED", false},
    {"LOAD COMBINATIONS WERE NOT ANALYZED", false},
    {"LOAD CASES COMPLETED WITH PILES BEYOND THE END OF THEIR CURVES", false},
    {"LOAD COMBINATIONS COMPLETED WITH PILES BEYOND THE END OF THEIR CURVES", false},
    {"FLEXIBILITY ESTIMATION POINTS COMPLETED WITH PILES BEYOND THE END OF THEIR CURVES", false},
    {"LOAD CASES WERE STOPPED BY THE USER", false},
    {"LOAD COMBINATIONS WERE STOPPED BY THE USER", false},
    {"STIFFNESS POINTS AND PUSHOVER STEPS WERE STOPPED BY THE USER", false},
    {"LOAD CASES WERE NOT STARTED: THE RUN WAS STOPPED BEFORE THEM", false},
    {"LOAD COMBINATIONS WERE NOT STARTED: THE RUN WAS STOPPED BEFORE THEM", false},
};

// What the status file says of the run's analyses: the line of each load
// case, combination and stiffness point whose outcome is not a full
// completion ("LOAD CASE 1: 2 SOLUTION AT ..."), and the counts.
struct StatusReport {
  std::vector<std::string> lines;
  int count[kTallies] = {};
  int of[kTallies] = {};  // the analyses of the tally's kind
  bool headed = false;    // the heading of the run's results stands on the file
  int error = 0;          // the status of the unit table that stopped the reading

  bool beyond_curves() const {
    return count[kCasesBeyond] > 0 || count[kCombinationsBeyond] > 0 || count[kPointsBeyond] > 0;
  }

  bool falls_short() const {
    for (int t = 0; t < kTallies; ++t) {
      if (kTallyText[t].falls_short && count[t] > 0) return true;
    }
    return false;
  }
};

// The kinds of analysis within a load case or combination.
enum class Analysis {
  none,        // no outcome to tell (the file's heading, an envelope)
  total_load,  // the total load of a case or combination (or its not being analysed)
  dof_point,   // a point of the flexibility estimation
  state_point, // a stiffness point at a loaded state, or a target search
  pushover,    // a pushover step: it ends where the group fails, which is its result
  not_started, // a case or combination that a stop came before
};

// Reads the status file `name`. Of a target search only its verdict, its
// last coded line, counts: its trials write lines of their own ("10 ANALYSIS
// COMPLETED" for a trial that missed the target, or "2 SOLUTION AT ..."
// followed by the factor the trial applied, "... FACTOR APPLIED : ...").
// A search that ends on such a trial ended with its target met, at the
// factor applied; one that did not meet it ends "10 TARGET NOT MET", and
// a point whose last iteration issued pile warnings ends "11 POINT FAILED".
// A stop leaves every case and combination after the one it ended with its
// heading and "4 ANALYSIS STOPPED BY THE USER BEFORE IT STARTED": they are
// counted, not listed, and each count of a stop is of all the cases (or
// combinations) of the input, the others of those analysed.
StatusReport read_status_file(const std::string& name) {
  StatusReport report;
  bool title = false;         // the next record is the run's title
  bool combination = false;   // the current heading is a combination's
  std::string number;         // of the current case or combination
  Analysis analysis = Analysis::none;
  std::string point;          // what the status file calls the current point
  CodedLine outcome;          // the last coded line of the current analysis
  bool analysed = false;      // an analysis of the current case or combination began

  const auto count = [&report](Tally t) { ++report.count[t]; };
  // An analysis of the current case or combination begins: it counts among
  // those analysed.
  const auto begin = [&](Analysis kind) {
    analysis = kind;
    outcome = {};
    if (analysed) return;
    analysed = true;
    ++report.of[combination ? kCombinationsShort : kCasesShort];
    ++report.of[combination ? kCombinationsNotAnalysed : kCasesNotAnalysed];
    ++report.of[combination ? kCombinationsBeyond : kCasesBeyond];
  };
  const auto finish = [&]() {
    if (analysis == Analysis::not_started) {
      if (outcome.code == kStopped) count(combination ? kCombinationsNotStarted : kCasesNotStarted);
      analysis = Analysis::none;
      return;
    }
    // A stop ends the run at the analysis it met, of whatever kind: it is
    // listed and counted with the others of its case or combination.
    const bool point_kind = analysis != Analysis::none && analysis != Analysis::total_load;
    if (point_kind && outcome.code != 0) ++report.of[kPointsStopped];
    if (analysis != Analysis::none && outcome.code == kStopped) {
      const bool total = analysis == Analysis::total_load;
      std::string label = (combination ? "LOAD COMB. " : "LOAD CASE ") + number;
      if (!total) label += ", " + (analysis == Analysis::pushover ? std::string("PUSHOVER STEP") : point);
      report.lines.push_back(label + ": " + outcome.text);
      count(total ? (combination ? kCombinationsStopped : kCasesStopped) : kPointsStopped);
      analysis = Analysis::none;
      return;
    }
    if (analysis == Analysis::none || analysis == Analysis::pushover || outcome.code == 0 ||
        outcome.code == kSkipped) {
      analysis = Analysis::none;
      return;
    }
    const bool total = analysis == Analysis::total_load;
    if (!total) ++report.of[kPointsShort];
    if (analysis == Analysis::dof_point) ++report.of[kPointsBeyond];
    if (analysis == Analysis::state_point) {
      ++report.of[kPointsUnmet];
      ++report.of[kPointsFailed];
    }
    const int code = outcome.code;
    if (code != kCompleted) {
      std::string label = (combination ? "LOAD COMB. " : "LOAD CASE ") + number;
      if (!total) label += ", " + point;
      report.lines.push_back(label + ": " + outcome.text);
    }
    if (code == kPartial || code == kNoConvergence) {
      count(total ? (combination ? kCombinationsShort : kCasesShort) : kPointsShort);
    } else if (code == kTargetNotMet) {
      count(total ? (combination ? kCombinationsShort : kCasesShort) : kPointsUnmet);
    } else if (code == kPointFailed) {
      count(kPointsFailed);
    } else if (code == kNotAnalysed) {
      count(combination ? kCombinationsNotAnalysed : kCasesNotAnalysed);
    } else if (code == kBeyondCurves && total) {
      count(combination ? kCombinationsBeyond : kCasesBeyond);
    } else if (code == kBeyondCurves && analysis == Analysis::dof_point) {
      count(kPointsBeyond);
    }
    analysis = Analysis::none;
  };
  // The number (or "point/points") that stands at `from` in `line`, without
  // the blanks of its fields: "    1/   3" gives "1/3".
  const auto after = [](const std::string& line, std::size_t from) {
    std::string number;
    constexpr std::string_view kField = "0123456789 */";
    for (std::size_t k = from; k < line.size() && kField.find(line[k]) != kField.npos; ++k) {
      if (line[k] != ' ') number.push_back(line[k]);
    }
    return number;
  };
  const auto starts = [](const std::string& text, std::string_view head) {
    return text.rfind(head, 0) == 0;
  };

  report.error = read_records(korva::unit::STATUS, name, [&](const std::string& record) {
    if (title) {
      title = false;
      return true;
    }
    const std::string text = trim(record);
    if (text == "COMPUTATION RESULTS") {
      title = true;
      report.headed = true;
    } else if (starts(text, "LOAD CASE ENV") || starts(text, "LOAD COMB. ENV")) {
      finish();
    } else if (starts(text, "LOAD CASE :") || starts(text, "LOAD COMB. :")) {
      finish();
      combination = starts(text, "LOAD COMB.");
      number = after(text, text.find(':') + 1);
      analysed = false;
      ++report.of[combination ? kCombinationsStopped : kCasesStopped];
      ++report.of[combination ? kCombinationsNotStarted : kCasesNotStarted];
    } else if (text == "ANALYSIS DUE TO TOTAL LOAD" || text == "ANALYSIS TO NOT RUN") {
      finish();
      begin(Analysis::total_load);
    } else if (text == "ANALYSIS NOT STARTED") {
      finish();
      analysis = Analysis::not_started;
      outcome = {};
    } else if (starts(text, "DOF :")) {
      finish();
      begin(Analysis::dof_point);
      const std::size_t at = text.find("POINT :");
      point = "FLEXIBILITY ESTIMATION DOF " + after(text, 5) + " POINT " +
              (at == std::string::npos ? std::string() : after(text, at + 7));
    } else if (starts(text, "STIFFNESS ESTIMATION, POINT :")) {
      finish();
      begin(Analysis::state_point);
      point = "STIFFNESS ESTIMATION POINT " + after(text, 29);
    } else if (starts(text, "INCREMENTAL/PUSHOVER ANALYSIS, POINT :")) {
      finish();
      begin(Analysis::pushover);
    } else if (starts(text, "STIFFNESS ESTIMATION, ITER :") &&
               text.find("FACTOR APPLIED") != std::string::npos) {
      // The trial before carried a share of its factor: as a trial it
      // applied that share; a search's last trial that left the target
      // unmet has said so on its own line.
      if (outcome.code == kPartial) outcome = {kCompleted, ""};
    } else if (const CodedLine line = coded_line(record); line.code != 0) {
      if (analysis != Analysis::none) outcome = line;
    }
    return true;
  });
  finish();
  return report;
}

// What tells whether a run wrote a file: its size and time of last change.
struct FileState {
  bool exists = false;
  std::uintmax_t size = 0;
  fs::file_time_type time{};
  bool operator==(const FileState&) const = default;
};

FileState file_state(const std::string& name) {
  FileState st;
  std::error_code ec;
  if (name.empty() || !regular_file(name)) return st;
  st.size = fs::file_size(name, ec);
  if (!ec) st.time = fs::last_write_time(name, ec);
  st.exists = !ec;
  return st;
}

// The files of the flexible cap's plate solution that the run may write in
// its working directory: the plate trace with the pile forces (fort.9) and
// the plate model files of each case and combination (flexcap-caseN.*,
// flexcap-combN.*), with their state before the run.
std::vector<std::pair<std::string, FileState>> plate_files() {
  std::vector<std::pair<std::string, FileState>> files;
  files.emplace_back("fort.9", file_state("fort.9"));
  std::error_code ec;
  for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("flexcap-case", 0) == 0 || name.rfind("flexcap-comb", 0) == 0) {
      files.emplace_back(name, file_state(name));
    }
  }
  std::sort(files.begin() + 1, files.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return files;
}

// The exit status of a run status: 0 and the codes that fit as they are,
// others clamped to 1..255.
int exit_status(int32_t status) {
  if (status == 0) return 0;
  return int(std::clamp<int32_t>(status, 1, 255));
}

// Runs the analysis in `dir`, which holds Names.dat (written by the runner
// with the names `written`, when not null), through the engine's entry;
// `shown` is the directory as the user gave it, for the report names. The
// caller holds the directory's lock and has checked that Names.dat is a
// regular file.
int run_in(const fs::path& dir, const fs::path& shown, EntryFunction IKORVA,
           const RunNames* written) {
  std::error_code ec;
  fs::current_path(dir, ec);
  if (ec) return usage_error("cannot enter the directory " + dir.string() + ": " + ec.message());

  // Names.dat as the engine will read it, from the working directory.
  RunNames names;
  const bool names_read = read_names_file("Names.dat", names);
  if (written != nullptr) {
    for (int r = kFirstName; r <= kLastRecord; ++r) {
      if (names_read && names.NAME[r] == written->NAME[r]) continue;
      return usage_error("the file name '" + written->NAME[r] +
                         "' cannot stand in Names.dat as it is (the engine would read '" +
                         names.NAME[r] + "'); rename the input");
    }
  }

  // A stop request left from an earlier run must not stop this one. The
  // stop-request file is emptied, and a Ctrl-C later written into it, only
  // when the names pass the engine's own checks (the clashes of the names,
  // then a stop-request file through which a stop can be made): otherwise
  // it may be the input, Names.dat or a report, and the engine refuses the
  // run itself and says why.
  const std::string& stop_name = names.NAME[kStopRecord];
  const bool names_clear =
      names_read && korva::run_name_problems(names.NAME).empty() && !stop_name.empty();
  // A stop-request file that is a symbolic link is refused as a Names.dat
  // link is: emptying it, or a Ctrl-C written into it, would go to the file
  // it points to. The link is looked at before any opening that may create
  // a missing file, so that a refused run creates nothing where it points.
  struct stat stop_st {};
  if (names_clear && lstat(stop_name.c_str(), &stop_st) == 0 && S_ISLNK(stop_st.st_mode)) {
    return usage_error("the stop-request file " + (shown / stop_name).string() +
                       " is a symbolic link; the runner neither empties nor writes it through a link");
  }
  // The status file tells whether each load case reached its load: one
  // that is a device, a pipe or a socket (/dev/null, say) cannot be read
  // back, and a run with it could end without a verdict. A folder is left
  // to the engine, which cannot open it and says so.
  if (names_read) {
    if (auto error = status_file_problem(names.NAME[kStatusRecord], shown)) return usage_error(*error);
  }
  const bool names_usable = names_clear && korva::check_stop_request_file(stop_name) == 0;
  const std::string stop = names_usable ? stop_name : std::string();
  // Emptied as the engine empties an earlier run's file: never through a
  // link that took the name's place since it was looked at.
  if (!stop.empty() && regular_file(stop) && korva::empty_earlier_file(stop) != 0) {
    return usage_error("cannot empty the stop-request file " + (shown / stop).string());
  }

  // A runtime file that the run does not write (a run that ends while it
  // opens its files) holds an earlier run's message: it is not shown, and
  // neither are the reports.
  const FileState runtime_before = file_state(names.NAME[kRuntimeRecord]);
  const FileState status_before = file_state(names.NAME[kStatusRecord]);
  const FileState results_before = file_state(names.NAME[kResultsRecord]);
  const std::vector<std::pair<std::string, FileState>> plate_before = plate_files();
  RunWatcher watcher(names.NAME[kProgressRecord], stop);
  stop_signal.store(false);
  run_ended.store(false);
  late_stop_signal.store(false);
  catch_interrupt(true);
  watcher.start();
  const int32_t status = IKORVA();
  run_ended.store(true);
  watcher.finish();
  // The run has ended: its outcome is told whatever stop signal comes now.
  // The first one changes nothing (a stop asked during the run has set
  // every stop signal back to its default, so that a second one still ends
  // the runner at once); where no watch caught them during the run, they
  // are caught from now on.
  if (!watcher.watched()) catch_interrupt(true);

  const std::string& runtime_name = names.NAME[kRuntimeRecord];
  const bool runtime_written = file_state(runtime_name) != runtime_before;
  const RuntimeReport runtime = runtime_written ? read_runtime_file(runtime_name) : RuntimeReport{};
  const std::vector<std::string>& message = runtime.message;
  if (message.empty()) {
    std::cout << "run ended with status " << status << "\n";
  } else {
    for (const std::string& l : message) std::cout << l << "\n";
  }
  // A run that ended at its start, before it read its input, wrote no
  // report of an analysis: the files it emptied hold nothing, the others
  // what an earlier run left. Its message stands in the runtime file, or on
  // standard error when it has none that it could write (a folder in its
  // place included). A runtime file that is a device (/dev/null, say)
  // keeps nothing to read back: the engine puts the message on standard
  // error as well, and the console says so, whenever the run ended.
  const bool runtime_device = !runtime_name.empty() && fs::exists(runtime_name, ec) && !regular_file(runtime_name) &&
                              !fs::is_directory(runtime_name, ec);
  const bool message_on_stderr = !runtime_written && status != 0 && !runtime_device;
  const bool ended_at_start = runtime_written ? runtime.at_start : message_on_stderr;
  if (ended_at_start) {
    std::cout << "\nTHE RUN ENDED AT ITS START, BEFORE IT READ ITS INPUT: NO REPORT OF IT IS LISTED; ITS MESSAGE "
              << (runtime_written ? "STANDS IN " + (shown / runtime_name).string() : std::string("IS ON STANDARD ERROR"))
              << "\n";
  } else if (runtime_device) {
    std::cout << "\nTHE RUNTIME FILE " << runtime_name
              << " IS NO FILE THE RUN'S MESSAGE CAN BE READ BACK FROM: THE MESSAGE IS ON STANDARD ERROR\n";
  }
  // The warnings of the input data file, which often name the cause of a
  // refusal (a record that took a value of the next one) where the message
  // names only the symptom, are on standard error already: the engine
  // repeats them there at the end of every run.

  // What the status file says of the analyses that fell short, or were
  // not analysed, whatever became of the runtime file; a status file that
  // the run did not write is not read.
  const std::string& status_name = names.NAME[kStatusRecord];
  const std::string status_shown = (shown / status_name).string();
  const bool status_written = file_state(status_name) != status_before;
  const StatusReport analyses = status_written ? read_status_file(status_name) : StatusReport{};
  // A run that ran to its end has written the heading of its results and
  // a line for each load case there: without them, nothing tells whether
  // its cases reached their load.
  std::string untold;
  if (status == 0 && status_name.empty()) {
    untold = "Names.dat NAMES NO STATUS FILE";
  } else if (status == 0 && !status_written) {
    untold = status_shown + (regular_file(status_name)          ? " WAS NOT WRITTEN BY THIS RUN"
                                    : fs::exists(status_name, ec) ? " IS NOT A REGULAR FILE"
                                                                  : " IS MISSING");
  } else if (status == 0 && analyses.error != 0) {
    untold = status_shown + " CANNOT BE READ (" + korva::unit_error_text(analyses.error) + ")";
  } else if (status == 0 && !analyses.headed) {
    untold = status_shown + " HOLDS NO RESULTS OF THIS RUN";
  }
  const bool fell_short = status == 0 && analyses.falls_short();
  // The results file shows the state that an analysis which fell short
  // reached, when the run wrote it.
  const std::string& results_name = names.NAME[kResultsRecord];
  const std::string state_reached =
      file_state(results_name) != results_before && regular_file(results_name)
          ? "; THE STATE REACHED IS IN " + (shown / results_name).string()
          : std::string();
  const bool counted = std::any_of(std::begin(analyses.count), std::end(analyses.count), [](int n) { return n > 0; });
  if (!analyses.lines.empty() || counted) {
    std::cout << "\n";
    const std::size_t shown_count = std::min(analyses.lines.size(), kShownAnalyses);
    for (std::size_t k = 0; k < shown_count; ++k) std::cout << analyses.lines[k] << "\n";
    if (analyses.lines.size() > shown_count) {
      std::cout << "... and " << analyses.lines.size() - shown_count << " more in " << status_shown << "\n";
    }
    for (int t = 0; t < kTallies; ++t) {
      if (analyses.count[t] == 0) continue;
      std::cout << analyses.count[t] << " OF " << analyses.of[t] << " " << kTallyText[t].what
                << ", SEE " << status_shown << (kTallyText[t].falls_short ? state_reached : "") << "\n";
    }
    if (fell_short && untold.empty()) {
      std::cout << "exit status " << kShortExit
                << ": the analysis ran to its end, but not every analysis above reached its load"
                   " or target"
                << (analyses.count[kPointsFailed] > 0 ? " or gave its result" : "") << "\n";
    } else if (status == 0 && analyses.beyond_curves() && untold.empty()) {
      std::cout << "exit status " << kBeyondExit
                << ": every analysis reached its load, but some in a state beyond the end of pile curves\n";
    }
  }
  if (!untold.empty()) {
    std::cout << "\nTHE OUTCOME OF THE LOAD CASES CANNOT BE TOLD: " << untold << "\n"
              << "exit status " << kUntoldExit
              << ": the analysis ran to its end, but the runner cannot read from the status file"
                 " whether every analysis reached its load or target\n";
  }

  struct Report {
    const char* label;
    int record;
  };
  constexpr Report reports[] = {{"output echo", kEchoRecord},
                                {"results    ", kResultsRecord},
                                {"summary    ", kSummaryRecord},
                                {"runtime    ", kRuntimeRecord}};
  bool heading = false;
  for (const Report& r : reports) {
    if (!runtime_written || ended_at_start) break;
    // A report without content (emptied by the run) is none of its reports.
    const std::string& name = names.NAME[r.record];
    if (file_state(name).size == 0) continue;
    if (!heading) std::cout << "\nReports:\n";
    heading = true;
    std::cout << "  " << r.label << "  " << (shown / name).string() << "\n";
  }
  // The plate files that a flexible-cap run wrote: fort.9 holds the forces
  // of the piles on the cap.
  for (const auto& file : plate_files()) {
    const std::string& name = file.first;
    const FileState& now = file.second;
    const auto was = std::find_if(plate_before.begin(), plate_before.end(),
                                  [&name](const auto& f) { return f.first == name; });
    // A file the run emptied (a refused flexible-cap run empties the plate
    // results of an earlier one) holds nothing to read.
    if (!heading || now.size == 0 || now == (was != plate_before.end() ? was->second : FileState{})) continue;
    const char* label = name == "fort.9" ? "pile forces" : "plate      ";
    std::cout << "  " << label << "  " << (shown / name).string() << "\n";
  }
  std::cout.flush();
  // A stop that the run did not take: its outcome stands, and the exit
  // status is the one it gives.
  if (stop_signal.load() && status != korva::status::STOPPED) {
    if (late_stop_signal.load()) {
      std::cerr << "korva: stop signal after the run had ended; the exit status is the run's own outcome\n";
    } else if (watcher.stop_written()) {
      std::cerr << "korva: the run ended before it read the stop request; the exit status is the run's own outcome\n";
    } else if (!watcher.stop_sent()) {
      std::cerr << "korva: stop signal as the run ended, too late to stop it; the exit status is the run's own "
                   "outcome\n";
    }
  }
  if (!untold.empty()) return kUntoldExit;
  if (fell_short) return kShortExit;
  if (status == 0 && analyses.beyond_curves()) return kBeyondExit;
  return exit_status(status);
}

// korva INPUT_FILE
int run_input_file(const fs::path& input, EntryFunction entry, bool wait) {
  struct stat input_st {};
  {
    std::ifstream probe(input, std::ios::binary);
    if (!probe || stat(input.c_str(), &input_st) != 0) {
      return usage_error("cannot read the input file " + input.string());
    }
  }
  RunNames names;
  if (auto error = derive_names(input.filename(), names)) {
    return usage_error(input.string() + ": " + *error);
  }
  const fs::path dir = input.parent_path().empty() ? fs::path(".") : input.parent_path();
  const fs::path names_file = dir / "Names.dat";
  if (auto error = names_file_problem(names_file, false)) return usage_error(*error);
  DirectoryLock lock;
  if (auto error = lock.take(dir, wait)) return usage_error(*error);
  if (auto error = names_file_problem(names_file, false)) return usage_error(*error);
  // Opened without following a link and without waiting for a writer, and
  // written only when it is a regular file.
  const int fd = open(names_file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return usage_error("cannot open " + names_file.string() + ": " + std::strerror(errno));
  struct stat names_st {};
  const bool regular = fstat(fd, &names_st) == 0 && S_ISREG(names_st.st_mode);
  // A Names.dat that is the input itself (by a second name) is not written over.
  const bool is_input = regular && names_st.st_dev == input_st.st_dev &&
                        names_st.st_ino == input_st.st_ino;
  const bool written = regular && !is_input && write_names_file(fd, names);
  close(fd);
  if (is_input) {
    return usage_error(names_file.string() + " is the input file " + input.string() +
                       "; it is not overwritten");
  }
  if (!regular) return usage_error(names_file.string() + " is not a regular file; it is not used");
  if (!written) return usage_error("cannot write " + names_file.string());
  return run_in(dir, input.parent_path(), entry, &names);
}

// korva DIR
int run_directory(const fs::path& dir, EntryFunction entry, bool wait) {
  const fs::path names_file = dir / "Names.dat";
  if (auto error = names_file_problem(names_file, true)) return usage_error(*error);
  DirectoryLock lock;
  if (auto error = lock.take(dir, wait)) return usage_error(*error);
  if (auto error = names_file_problem(names_file, true)) return usage_error(*error);
  return run_in(dir, dir, entry, nullptr);
}

// ---- the engine library ----

// The places of the engine library, in the order they are tried: beside the
// runner (the build folder), then in the lib folder beside its bin folder (an
// installed runner). Only these: never the folder the runner is started
// from, nor a search path of the environment.
std::vector<fs::path> engine_library_places() {
  std::error_code ec;
  const fs::path runner = fs::read_symlink("/proc/self/exe", ec);
  if (ec || runner.empty()) return {};
  const fs::path dir = runner.parent_path();
  return {dir / kEngineLibrary, dir.parent_path() / "lib" / kEngineLibrary};
}

// Loads the engine library, as a host application does, and returns its
// entry, or nullptr after a message.
//
// The engine's threads wait passively between and at the end of its
// parallel loops, so that threads without work give their cores to the
// threads that have some (and to other runs on the same machine). The
// OpenMP runtime reads its wait policy from the environment once, when it is
// loaded with the engine library: without a policy in the environment the
// runner sets the passive one before it loads the library. A policy the
// user set is kept.
EntryFunction load_engine() {
  if (std::getenv("OMP_WAIT_POLICY") == nullptr) setenv("OMP_WAIT_POLICY", "PASSIVE", 1);
  const std::vector<fs::path> places = engine_library_places();
  for (const fs::path& place : places) {
    if (!regular_file(place)) continue;
    void* library = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* why = dlerror();
      std::cerr << "korva: cannot load the engine library " << place.string() << ": "
                << (why != nullptr ? why : "unknown reason") << "\n";
      return nullptr;
    }
    auto entry = reinterpret_cast<EntryFunction>(dlsym(library, kEntryName));
    if (entry == nullptr) {
      std::cerr << "korva: the library " << place.string() << " has no entry " << kEntryName
                << "\n";
    }
    return entry;
  }
  std::cerr << "korva: the engine library " << kEngineLibrary << " is not installed";
  for (std::size_t k = 0; k < places.size(); ++k)
    std::cerr << (k == 0 ? " (looked for " : " and ") << places[k].string();
  std::cerr << (places.empty() ? "\n" : ")\n");
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit makes a write fail, and the run says which file,
  // instead of ending the runner.
  signal(SIGXFSZ, SIG_IGN);
  bool wait = true;
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "-h" || args[0] == "--help")) {
    print_help(std::cout);
    return 0;
  }
  if (!args.empty() && args[0] == "--no-wait") {
    wait = false;
    args.erase(args.begin());
  }
  if (args.empty()) {
    print_help(std::cerr);
    return kUsageExit;
  }
  const std::string_view arg = args[0];
  if (args.size() > 1) return usage_error("one input file or directory expected (see korva --help)");
  if (arg.size() > 1 && arg.front() == '-') {
    return usage_error("unknown option " + std::string(arg) + " (see korva --help)");
  }

  const fs::path path{std::string(arg)};
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (!fs::exists(st)) {
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
      return usage_error("cannot read " + path.string() + ": " + ec.message());
    }
    return usage_error("no such file or directory: " + path.string());
  }
  if (!fs::is_directory(st) && !fs::is_regular_file(st)) {
    return usage_error("not a regular file: " + path.string());
  }
  const EntryFunction entry = load_engine();
  if (entry == nullptr) return kUsageExit;
  if (fs::is_directory(st)) return run_directory(path, entry, wait);
  return run_input_file(path, entry, wait);
}
