#include "common/fileunits.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <tuple>

#include "common/fieldwriters.h"
#include "common/format.h"
#include "testutil.h"

namespace korva {
namespace {

constexpr int U = 61;

TEST(FileUnits, OpeningKeepsContentUntilTheFirstWrite) {
  test::TempDir dir;
  const std::string f = dir.file("old.txt");
  test::write_file(f, "earlier run\nsecond line\n");
  ASSERT_EQ(open_unit(U, f), 0);
  EXPECT_EQ(close_unit(U), 0);
  EXPECT_EQ(test::read_file(f), "earlier run\nsecond line\n");

  // The first write replaces the content from the start.
  ASSERT_EQ(open_unit(U, f), 0);
  EXPECT_EQ(write_record(U, "new"), 0);
  close_unit(U);
  EXPECT_EQ(test::read_file(f), "new\n");

  // A missing file is created empty.
  const std::string g = dir.file("made.txt");
  ASSERT_EQ(open_unit(U, g), 0);
  close_unit(U);
  EXPECT_TRUE(std::filesystem::exists(g));
  EXPECT_EQ(test::read_file(g), "");
}

// Discarding a unit removes only a file that its opening created and that
// was never written; a file that stood there before, or that was written,
// stays, and so does the file a symbolic link points to.
TEST(FileUnits, DiscardingRemovesOnlyAnUnwrittenFileTheOpeningCreated) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  struct Case {
    const char* what;
    bool before, write;
    bool kept;
  } const cases[] = {
      {"created, never written", false, false, false},
      {"created and written", false, true, true},
      {"empty before the opening", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string f = dir.file("discard.txt");
    fs::remove(f);
    if (c.before) test::write_file(f, "");
    ASSERT_EQ(open_unit(U, f), 0);
    if (c.write) {
      ASSERT_EQ(write_record(U, "line"), 0);
    }
    EXPECT_EQ(discard_unit(U), 0);
    EXPECT_FALSE(unit_is_open(U));
    EXPECT_EQ(fs::exists(f), c.kept);
  }
  // A dangling link: the opening creates the file it points to, not the name.
  const std::string target = dir.file("target.txt"), link = dir.file("link.txt");
  fs::create_symlink(target, link);
  ASSERT_EQ(open_unit(U, link), 0);
  EXPECT_EQ(discard_unit(U), 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::exists(target));
}

// The file that the opening created is removed only while it is still the
// run's own: the same file under the name at the moment of removal, and
// still empty. What the user or another run put there since stays, byte for
// byte: a file saved under the name in its place (an editor's "save as"),
// an empty file made in its place, and the created file itself once
// another program wrote into it.
TEST(FileUnits, DiscardingNeverRemovesWhatTookTheNameOrWasWrittenSince) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  const std::string f = dir.file("flexcap-case1.dat");
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    std::string kept;
  } const cases[] = {
      {"saved in its place", [&] { fs::remove(f); test::write_file(f, "the user's model\n"); }, "the user's model\n"},
      {"an empty file in its place", [&] { fs::remove(f); test::write_file(f, ""); }, ""},
      {"written by another program", [&] { std::ofstream(f, std::ios::app) << "another run's plot\n"; },
       "another run's plot\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(f);
    ASSERT_EQ(open_unit(U, f), 0);
    c.meanwhile();
    EXPECT_EQ(discard_unit(U), 0);
    ASSERT_TRUE(fs::exists(f));
    EXPECT_EQ(test::read_file(f), c.kept);
  }
}

// A unit written anew that is discarded is abandoned: its new file goes and
// the name keeps what it held.
TEST(FileUnits, DiscardingAFileWrittenAnewLeavesTheNameAsItWas) {
  namespace fs = std::filesystem;
  for (const FileAccess access : {FileAccess::renew, FileAccess::replace}) {
    test::TempDir dir;
    test::write_file(dir.file("record"), "old\n");
    ASSERT_EQ(open_unit(U, dir.file("record"), FileForm::formatted, access), 0);
    EXPECT_EQ(write_record(U, "NEW"), 0);
    EXPECT_EQ(discard_unit(U), 0);
    EXPECT_EQ(test::read_file(dir.file("record")), "old\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1);
  }
}

// A file written whole in the place of what stood under its name (a plate
// model): where the name is missing or a regular file of one link, a new
// file takes the name once written whole, and a write that fails leaves
// the name as it was; where the name is a second name of a file, the file
// is written through it, and a write that fails leaves it empty, never a
// part of its new content.
TEST(FileUnits, AFileWrittenWholeLeavesNoPartOfItWhenItsWriteFails) {
  namespace fs = std::filesystem;
  const std::string line(100, 'x');
  std::string whole;  // 100 lines of 101 bytes: beyond a limit of 4096 bytes
  for (int k = 0; k < 100; ++k) whole += line + "\n";
  struct Case {
    const char* what;
    std::optional<std::string> before;  // none: no file under the name
    bool linked;                        // a second hard link, kept.txt
    bool fails;
    std::optional<std::string> after;
  } const cases[] = {
      {"missing, written", {}, false, false, whole},
      {"missing, cut short", {}, false, true, {}},
      {"one link, written", "old\n", false, false, whole},
      {"one link, cut short", "old\n", false, true, "old\n"},
      {"two links, written", "old\n", true, false, whole},
      {"two links, cut short", "old\n", true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string f = dir.file("model.dat");
    if (c.before) test::write_file(f, *c.before);
    if (c.linked) fs::create_hard_link(f, dir.file("kept.txt"));
    const auto inode = [](const std::string& name) {
      struct stat st {};
      return stat(name.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode(f);
    clear_write_failures();
    {
      test::FileSizeLimit limit(c.fails ? 4096 : RLIM_INFINITY, SIG_IGN);
      ASSERT_EQ(open_unit(U, f, FileForm::formatted, FileAccess::replace), 0);
      for (int k = 0; k < 100; ++k) write_record(U, line);
      EXPECT_EQ(close_unit(U) != 0, c.fails);
    }
    EXPECT_EQ(write_failures().size(), c.fails ? 1u : 0u);
    EXPECT_EQ(fs::exists(f), c.after.has_value());
    if (c.after) {
      EXPECT_EQ(test::read_file(f), *c.after);
    }
    if (c.linked) {
      EXPECT_EQ(test::read_file(dir.file("kept.txt")), *c.after);
    }
    // Written through the name only where it is a second name of a file.
    if (c.before && !c.fails) {
      EXPECT_EQ(inode(f) == before, c.linked);
    }
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, (c.after ? 1 : 0) + (c.linked ? 1 : 0));
  }
  clear_write_failures();
}

// A file written whole whose content reached the system before its closing
// (a new file without a name takes it in blocks of 64 KiB) and failed there
// is no whole file, though the closing's own last write has nothing left to
// fail: the closing returns the failure, and the name is not given.
TEST(FileUnits, AFileWrittenWholeWhoseEarlierWriteFailedIsRefusedAtItsClosing) {
  namespace fs = std::filesystem;
  const std::string line(1023, 'x');  // 64 lines of 1024 bytes: exactly one block
  for (const FileAccess access : {FileAccess::renew, FileAccess::replace}) {
    SCOPED_TRACE(int(access));
    test::TempDir dir;
    const std::string f = dir.file("model.dat");
    clear_write_failures();
    {
      test::FileSizeLimit limit(4096, SIG_IGN);
      ASSERT_EQ(open_unit(U, f, FileForm::formatted, access), 0);
      for (int k = 0; k < 64; ++k) write_record(U, line);
      EXPECT_EQ(close_unit(U), EFBIG);
    }
    EXPECT_EQ(write_failures().size(), 1u);
    EXPECT_FALSE(fs::exists(fs::symlink_status(f)));
  }
  clear_write_failures();
}

// A file that already holds the bytes the run would write is told apart
// from one that does not: by content and length, through a symbolic link
// only when asked to follow it.
TEST(FileUnits, AFileHoldsExactlyItsBytesOrNot) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  test::write_file(dir.file("a"), "TITLE\n 1 2\n");
  fs::create_symlink("a", dir.file("link"));
  EXPECT_TRUE(file_holds(dir.file("a"), "TITLE\n 1 2\n", false));
  EXPECT_FALSE(file_holds(dir.file("a"), "TITLE\n 1 3\n", false));
  EXPECT_FALSE(file_holds(dir.file("a"), "TITLE\n 1 2\n\n", false));
  EXPECT_FALSE(file_holds(dir.file("a"), "TITLE\n 1 2", false));
  EXPECT_TRUE(file_holds(dir.file("link"), "TITLE\n 1 2\n", true));
  EXPECT_FALSE(file_holds(dir.file("link"), "TITLE\n 1 2\n", false));
  EXPECT_FALSE(file_holds(dir.file("missing"), "", true));
  EXPECT_FALSE(file_holds("/dev/null", "", true));
}

TEST(FileUnits, WriteAfterReadReplacesTheRestOfTheFile) {
  test::TempDir dir;
  const std::string f = dir.file("mixed.txt");
  test::write_file(f, "one\ntwo\nthree\n");
  ASSERT_EQ(open_unit(U, f), 0);
  std::string line;
  ASSERT_EQ(read_record(U, line), 0);
  EXPECT_EQ(line, "one");
  write_record(U, "TWO");
  close_unit(U);
  EXPECT_EQ(test::read_file(f), "one\nTWO\n");
}

TEST(FileUnits, RecordsPaddedCutAndWithoutCarriageReturns) {
  test::TempDir dir;
  const std::string f = dir.file("in.txt");
  test::write_file(f, "abc\r\nabcdefgh\n\nlast without line feed");
  ASSERT_EQ(open_unit(U, f), 0);
  std::string s;
  ASSERT_EQ(read_record(U, s, 6), 0);
  EXPECT_EQ(s, "abc   ");
  ASSERT_EQ(read_record(U, s, 4), 0);
  EXPECT_EQ(s, "abcd");
  ASSERT_EQ(read_record(U, s), 0);
  EXPECT_EQ(s, "");
  ASSERT_EQ(read_record(U, s), 0);
  EXPECT_EQ(s, "last without line feed");
  EXPECT_EQ(unit_record_number(U), 4);
  EXPECT_EQ(read_record(U, s), IO_END);
  close_unit(U);
}

TEST(FileUnits, OpenLinesRewindAndBackspace) {
  test::TempDir dir;
  const std::string f = dir.file("t.txt");
  ASSERT_EQ(open_unit(U, f), 0);
  write_open(U, "a");
  write_open(U, "b");
  EXPECT_TRUE(unit_line_open(U));
  write_record(U, "c");
  write_record(U, "second");
  write_record(U, "third");
  // Step back over the last record and write another in its place.
  ASSERT_EQ(backspace_unit(U), 0);
  write_record(U, "THIRD");
  ASSERT_EQ(rewind_unit(U), 0);
  std::string s;
  read_record(U, s);
  EXPECT_EQ(s, "abc");
  read_record(U, s);
  EXPECT_EQ(s, "second");
  ASSERT_EQ(backspace_unit(U), 0);
  read_record(U, s);
  EXPECT_EQ(s, "second");
  close_unit(U);
  EXPECT_EQ(test::read_file(f), "abc\nsecond\nTHIRD\n");

  // An open line is ended when the unit is closed.
  ASSERT_EQ(open_unit(U, f), 0);
  write_open(U, "open");
  close_unit(U);
  EXPECT_EQ(test::read_file(f), "open\n");
}

TEST(FileUnits, UnformattedRecordsAreLengthFramed) {
  test::TempDir dir;
  const std::string f = dir.file("curves.bin");
  ASSERT_EQ(open_unit(U, f, FileForm::unformatted), 0);
  RecordBuilder r;
  r.add(int32_t(7)).add(1.5);
  ASSERT_EQ(write_unformatted(U, r), 0);
  r.clear();
  r.add(int32_t(-1));
  ASSERT_EQ(write_unformatted(U, r), 0);
  close_unit(U);

  std::string bytes = test::read_file(f);
  ASSERT_EQ(bytes.size(), 4u + 12u + 4u + 4u + 4u + 4u);
  int32_t len = 0, i = 0;
  double d = 0;
  std::memcpy(&len, bytes.data(), 4);
  EXPECT_EQ(len, 12);
  std::memcpy(&i, bytes.data() + 4, 4);
  EXPECT_EQ(i, 7);
  std::memcpy(&d, bytes.data() + 8, 8);
  EXPECT_EQ(d, 1.5);
  std::memcpy(&len, bytes.data() + 16, 4);
  EXPECT_EQ(len, 12);
  std::memcpy(&len, bytes.data() + 20, 4);
  EXPECT_EQ(len, 4);

  // Read back, step back one record, read it again.
  ASSERT_EQ(open_unit(U, f, FileForm::unformatted), 0);
  std::vector<char> items;
  ASSERT_EQ(read_unformatted(U, items), 0);
  EXPECT_EQ(items.size(), 12u);
  ASSERT_EQ(read_unformatted(U, items), 0);
  ASSERT_EQ(backspace_unit(U), 0);
  ASSERT_EQ(read_unformatted(U, items), 0);
  std::memcpy(&i, items.data(), 4);
  EXPECT_EQ(i, -1);
  EXPECT_EQ(read_unformatted(U, items), IO_END);
  close_unit(U);
}

TEST(FileUnits, FailuresAreReturnedNotThrown) {
  test::TempDir dir;
  EXPECT_NE(open_unit(U, dir.file("missing/dir/x.txt")), 0);
  EXPECT_FALSE(unit_is_open(U));
  EXPECT_NE(open_unit(U, dir.path().string()), 0);  // a directory
  EXPECT_EQ(close_unit(U), 0);                       // not open: nothing to do
  EXPECT_NE(write_record(U, "x"), 0);
  std::string s;
  EXPECT_NE(read_record(U, s), 0);
  EXPECT_NE(open_unit(0, dir.file("a")), 0);
  EXPECT_NE(open_unit(MAX_UNIT + 1, dir.file("a")), 0);
}

// Reads are bounded whatever a name points to: the longest record passes
// (a carriage return after it included), one character more is refused with
// the record's start kept.
TEST(FileUnits, RecordsLongerThanTheLimitAreRefused) {
  const std::string longest(MAX_RECORD_LENGTH, '7');
  struct Case {
    std::string content;
    int rc;
    std::size_t length;  // of the text returned
  } const cases[] = {
      {longest + "\nNEXT\n", 0, MAX_RECORD_LENGTH},
      {longest + "\r\nNEXT\n", 0, MAX_RECORD_LENGTH},
      {longest, 0, MAX_RECORD_LENGTH},
      {longest + "8\nNEXT\n", IO_TOO_LONG, MAX_RECORD_LENGTH},
      {longest + "8", IO_TOO_LONG, MAX_RECORD_LENGTH},
      {std::string(10 * MAX_RECORD_LENGTH, 'x'), IO_TOO_LONG, MAX_RECORD_LENGTH},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::write_file(dir.file("in.txt"), c.content);
    ASSERT_EQ(open_unit(U, dir.file("in.txt"), FileForm::formatted, FileAccess::read), 0);
    std::string text;
    EXPECT_EQ(read_record(U, text), c.rc) << c.content.size();
    EXPECT_EQ(text.size(), c.length) << c.content.size();
    EXPECT_EQ(text.substr(0, 1), c.content.substr(0, 1));
    close_unit(U);
  }
  // A device that never ends a line is refused as a file to read.
  EXPECT_EQ(open_unit(U, "/dev/zero", FileForm::formatted, FileAccess::read), IO_NOT_REGULAR);
  EXPECT_EQ(open_unit(U, "/dev/zero", FileForm::formatted, FileAccess::poll), IO_NOT_REGULAR);
  EXPECT_FALSE(unit_is_open(U));
}

// A file read is opened for reading alone and never created; a file written
// is opened for writing or not at all; devices are written without being cut.
TEST(FileUnits, AccessDecidesCreationAndWhatFailuresAreKept) {
  test::TempDir dir;
  clear_write_failures();
  EXPECT_EQ(open_unit(U, dir.file("missing.inp"), FileForm::formatted, FileAccess::read), ENOENT);
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing.inp")));
  EXPECT_EQ(open_unit(U, dir.file("stop.txt"), FileForm::formatted, FileAccess::poll), 0);
  close_unit(U);
  EXPECT_TRUE(std::filesystem::exists(dir.file("stop.txt")));
  // A polled file is not created through a symbolic link to a missing file.
  std::filesystem::create_symlink(dir.file("elsewhere.txt"), dir.file("linked.stop"));
  EXPECT_EQ(open_unit(U, dir.file("linked.stop"), FileForm::formatted, FileAccess::poll),
            IO_DANGLING_LINK);
  EXPECT_FALSE(unit_is_open(U));
  EXPECT_FALSE(std::filesystem::exists(dir.file("elsewhere.txt")));

  struct Case {
    const char* name;
    FileAccess access;
    bool fails;  // the write fails
    bool kept;   // the failure is in the list
  } const cases[] = {
      {"/dev/null", FileAccess::write, false, false},
      {"/dev/full", FileAccess::write, true, true},
      {"/dev/full", FileAccess::follow, true, false},
  };
  for (const Case& c : cases) {
    clear_write_failures();
    ASSERT_EQ(open_unit(U, c.name, FileForm::formatted, c.access), 0) << c.name;
    int rc = write_record(U, "A LINE");
    if (rc == 0) rc = flush_unit(U);
    EXPECT_EQ(rc != 0, c.fails) << c.name;
    if (c.fails) {
      EXPECT_EQ(rc, ENOSPC);
    }
    write_record(U, "ANOTHER LINE");
    EXPECT_EQ(close_unit(U) != 0, c.fails) << c.name;
    const std::vector<WriteFailure> failed = write_failures();
    ASSERT_EQ(failed.size(), c.kept ? 1u : 0u) << c.name;
    if (c.kept) {
      EXPECT_EQ(failed[0].unit, U);
      EXPECT_EQ(failed[0].name, c.name);
      EXPECT_EQ(failed[0].error, ENOSPC);
    }
  }
  clear_write_failures();
}

// A file to be written that cannot even be opened (a directory in its
// place) is kept with the write failures, so that the end of the run names
// it whoever ignored the failed opening; a file only read is not.
TEST(FileUnits, FilesThatCannotBeOpenedForWritingAreKept) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.file("work"));
  clear_write_failures();
  EXPECT_EQ(open_unit(U, dir.file("work"), FileForm::formatted, FileAccess::read), EISDIR);
  EXPECT_EQ(open_unit(U, dir.file("work"), FileForm::formatted, FileAccess::follow), EISDIR);
  EXPECT_TRUE(write_failures().empty());
  EXPECT_EQ(open_unit(U, dir.file("work")), EISDIR);
  const std::vector<WriteFailure> failed = write_failures();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].unit, U);
  EXPECT_EQ(failed[0].name, dir.file("work"));
  EXPECT_EQ(failed[0].error, EISDIR);
  EXPECT_TRUE(failed[0].opening);
  clear_write_failures();

  // The check before the run: nothing is created.
  EXPECT_EQ(check_writable(dir.file("work")), EISDIR);
  EXPECT_EQ(check_writable(dir.file("new.txt")), 0);
  EXPECT_EQ(check_writable(dir.file("no/such/new.txt")), ENOENT);
  EXPECT_FALSE(std::filesystem::exists(dir.file("new.txt")));
}

// A value too large for its field prints asterisks: the unit that receives
// the line keeps the first such line of the file (its number and text) and
// counts every such field; a text formatted for a message or a probe of a
// width counts nothing.
TEST(FileUnits, ValuesTooLargeForTheirFieldsAreNamedByLine) {
  test::TempDir dir;
  const std::string f = dir.file("report.txt");
  const Format I3("(1X,I3)");
  const Format F_PAIR("('X =',F6.2,' Y =',F6.2)");
  clear_field_overflows();
  ASSERT_EQ(open_unit(U, f), 0);
  write_formatted(U, I3, 5);
  EXPECT_EQ(format_text(I3, 123456), " ***");   // a probe: not a line of the file
  write_formatted(U, I3, 1000);                  // line 2
  write_open(U, "A LINE WRITTEN IN TWO PARTS:");
  write_formatted(U, F_PAIR, 1.0E6, -1.0E6);     // line 3: two fields
  close_unit(U);
  EXPECT_EQ(test::read_file(f), "   5\n ***\nA LINE WRITTEN IN TWO PARTS:X =****** Y =******\n");
  const std::vector<FieldOverflow> lines = field_overflows();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].unit, U);
  EXPECT_EQ(lines[0].name, f);
  EXPECT_EQ(lines[0].line, 2);
  EXPECT_EQ(lines[0].text, " ***");
  EXPECT_EQ(lines[0].fields, 3);

  // A file continued at its end counts its lines from the file's start; a
  // line left open at the closing is ended and counted.
  ASSERT_EQ(open_unit(U, f), 0);
  std::string line;
  while (read_record(U, line) == 0) {
  }
  write_open(U, "LAST");
  write_formatted(U, Format("(I2,$)"), 100);
  close_unit(U);
  const std::vector<FieldOverflow> more = field_overflows();
  ASSERT_EQ(more.size(), 2u);
  EXPECT_EQ(more[1].line, 4);
  EXPECT_EQ(more[1].text, "LAST**");
  EXPECT_EQ(more[1].fields, 1);

  // A write of several records names the record that holds the field.
  const std::string g = dir.file("records.txt");
  ASSERT_EQ(open_unit(U, g), 0);
  write_formatted(U, Format("('HEAD',/,1X,I2,/,'TAIL')"), 100);
  close_unit(U);
  EXPECT_EQ(test::read_file(g), "HEAD\n **\nTAIL\n");
  const std::vector<FieldOverflow> records = field_overflows();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].line, 2);
  EXPECT_EQ(records[2].text, " **");
  clear_field_overflows();
  EXPECT_TRUE(field_overflows().empty());
}

// Within the echo of input values each line with a field too narrow is kept
// on its own, marked, with the first field's value and descriptor; a
// computed table inside it, and other units, keep the first line of their
// opening as results do. A kept line is completed by the writes that end it.
TEST(FileUnits, EchoedInputValuesTooLargeAreKeptLineByLine) {
  test::TempDir dir;
  const std::string echo = dir.file("echo.txt"), other = dir.file("other.txt");
  constexpr int OTHER = U + 1;
  const Format EVERY("(9X,'PRINT RESULTS EVERY ',I5,' NODE(S)')");
  clear_field_overflows();
  ASSERT_EQ(open_unit(U, echo), 0);
  ASSERT_EQ(open_unit(OTHER, other), 0);
  {
    const InputEchoScope input(U);
    write_formatted(U, EVERY, 1000000);     // line 1
    write_formatted(OTHER, EVERY, 100000);  // not the echo: a result
    write_open(U, "  ROW");                  // line 2, written field by field
    OUTINT(U, 3, 1000);
    OUTINT(U, 3, 20);
    OUTINT(U, 3, -100);
    OUTEOL(U);
    {
      const InputEchoScope computed(0);
      write_formatted(U, Format("(' EQUIVALENT',F6.1)"), 12345.0);  // line 3
    }
    write_formatted(U, EVERY, 12);  // fits
  }
  write_formatted(U, EVERY, 999999);  // after the echo: a result, counted with line 3
  close_unit(U);
  close_unit(OTHER);
  EXPECT_EQ(test::read_file(echo),
            "         PRINT RESULTS EVERY ***** NODE(S)\n  ROW*** 20*** \n EQUIVALENT******\n"
            "         PRINT RESULTS EVERY    12 NODE(S)\n         PRINT RESULTS EVERY ***** NODE(S)\n");
  const std::vector<FieldOverflow> lines = field_overflows();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(lines[0].input_value);
  EXPECT_EQ(lines[0].unit, U);
  EXPECT_EQ(lines[0].line, 1);
  EXPECT_EQ(lines[0].text, "         PRINT RESULTS EVERY ***** NODE(S)");
  EXPECT_EQ(lines[0].value, "1000000");
  EXPECT_EQ(lines[0].field, "I5");
  EXPECT_EQ(lines[0].fields, 1);
  EXPECT_FALSE(lines[1].input_value);
  EXPECT_EQ(lines[1].unit, OTHER);
  EXPECT_EQ(lines[1].value, "100000");
  // Each field of the row on its own, its line completed to its end.
  for (std::size_t k : {2u, 3u}) {
    EXPECT_TRUE(lines[k].input_value);
    EXPECT_EQ(lines[k].line, 2);
    EXPECT_EQ(lines[k].text, "  ROW*** 20*** ");
    EXPECT_EQ(lines[k].field, "I3");
  }
  EXPECT_EQ(lines[2].value, "1000");
  EXPECT_EQ(lines[3].value, "-100");
  // The computed table and the write after the echo: one result entry.
  EXPECT_FALSE(lines[4].input_value);
  EXPECT_EQ(lines[4].line, 3);
  EXPECT_EQ(lines[4].text, " EQUIVALENT******");
  EXPECT_EQ(lines[4].value, "12345");
  EXPECT_EQ(lines[4].field, "F6.1");
  EXPECT_EQ(lines[4].fields, 2);
  clear_field_overflows();
}

// A file the host writes for the run to poll is written only when the name
// holds a regular file or nothing: never through a symbolic link (the file
// it points to keeps its bytes, a missing one is not created), never into a
// pipe (no reader is waited for) or a device. A link or a pipe is replaced
// by a new file instead, on request; a folder is left as it is.
TEST(FileUnits, AHostFileIsWrittenOnlyAsARegularFileOfItsOwnName) {
  struct Case {
    const char* what;
    std::function<void(const test::TempDir&)> make;  // puts something at "stop"
    int write;    // what the write returns
    int replace;  // what a replacement then returns
  };
  const auto link_to = [](const char* target) {
    return [target](const test::TempDir& dir) {
      std::filesystem::create_symlink(dir.file(target), dir.file("stop"));
    };
  };
  const Case cases[] = {
      {"nothing", [](const test::TempDir&) {}, 0, ENOENT},
      {"a regular file", [](const test::TempDir& dir) { test::write_file(dir.file("stop"), "0 and more\n"); },
       0, IO_NOT_REGULAR},
      {"a link to a file", link_to("notes.txt"), ELOOP, 0},
      {"a link to a missing file", link_to("none.txt"), ELOOP, 0},
      {"a pipe", [](const test::TempDir& dir) { ASSERT_EQ(mkfifo(dir.file("stop").c_str(), 0644), 0); },
       IO_NOT_REGULAR, 0},
      {"a folder", [](const test::TempDir& dir) { std::filesystem::create_directory(dir.file("stop")); },
       EISDIR, IO_NOT_REGULAR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    test::write_file(dir.file("notes.txt"), "the user's notes\n");
    c.make(dir);
    EXPECT_EQ(write_host_file(dir.file("stop"), "1\n"), c.write);
    if (c.write != 0) {
      EXPECT_EQ(replace_with_host_file(dir.file("stop"), "1\n"), c.replace);
    }
    const bool written = c.write == 0 || c.replace == 0;
    EXPECT_EQ(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.file("stop"))),
              written);
    if (written) {
      EXPECT_EQ(test::read_file(dir.file("stop")), "1\n");
    }
    EXPECT_EQ(test::read_file(dir.file("notes.txt")), "the user's notes\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.txt")));
    // Nothing is left beside the name.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, std::filesystem::exists(std::filesystem::symlink_status(dir.file("stop"))) ? 2 : 1);
  }
  // A device is not written.
  EXPECT_EQ(write_host_file("/dev/full", "1\n"), IO_NOT_REGULAR);
}

// A file written anew is a new file that takes the name at its closing,
// whatever stood there: the content of a second hard link of another file,
// or of the file a symbolic link points to, is never written through the
// name, and until the closing the name holds what it held. A new file that
// cannot take the name (a folder stands there) is a failure of the file,
// kept with the others, and is removed.
TEST(FileUnits, AFileWrittenAnewNeverReachesAnotherFileThroughItsName) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const test::TempDir&)> make;  // puts something at "record"
  };
  const Case cases[] = {
      {"nothing", [](const test::TempDir&) {}},
      {"a file", [](const test::TempDir& dir) { test::write_file(dir.file("record"), "old\n"); }},
      {"a hard link", [](const test::TempDir& dir) { fs::create_hard_link(dir.file("notes.txt"), dir.file("record")); }},
      {"a symbolic link", [](const test::TempDir& dir) { fs::create_symlink("notes.txt", dir.file("record")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    test::write_file(dir.file("notes.txt"), "the user's notes\n");
    c.make(dir);
    const bool stood = fs::exists(fs::symlink_status(dir.file("record")));
    const std::string before = stood ? test::read_file(dir.file("record")) : "";
    clear_write_failures();
    ASSERT_EQ(open_unit(U, dir.file("record"), FileForm::formatted, FileAccess::renew), 0);
    EXPECT_EQ(write_record(U, "NEW"), 0);
    EXPECT_EQ(flush_unit(U), 0);
    EXPECT_EQ(stood ? test::read_file(dir.file("record")) : "", before);
    EXPECT_EQ(close_unit(U), 0);
    EXPECT_TRUE(write_failures().empty());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file("record"))));
    EXPECT_EQ(test::read_file(dir.file("record")), "NEW\n");
    EXPECT_EQ(test::read_file(dir.file("notes.txt")), "the user's notes\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 2);
  }
  test::TempDir dir;
  fs::create_directory(dir.file("record"));
  clear_write_failures();
  ASSERT_EQ(open_unit(U, dir.file("record"), FileForm::formatted, FileAccess::renew), 0);
  write_record(U, "NEW");
  EXPECT_EQ(close_unit(U), EISDIR);
  const std::vector<WriteFailure> failed = write_failures();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].name, dir.file("record"));
  EXPECT_EQ(failed[0].error, EISDIR);
  EXPECT_TRUE(fs::is_directory(dir.file("record")));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
  clear_write_failures();
}

// A file written whole, or anew, in the place of a regular file keeps the
// mode, group and owner the user set on it. A file written whole is a new
// file given them; where the run's user cannot give the group or owner
// (another user's file), it is written through its name instead, which
// keeps them. A file written anew is written through its name where it is
// a file of one link the user may write, and is the same file after; a
// second name of a file gives way to a new file, given what the user may.
TEST(FileUnits, AFileWrittenInThePlaceOfAnotherKeepsWhatTheUserSetOnIt) {
  namespace fs = std::filesystem;
  const auto attributes = [](const std::string& name) {
    struct stat st {};
    EXPECT_EQ(stat(name.c_str(), &st), 0);
    return std::make_tuple(unsigned(st.st_mode & 07777), st.st_uid, st.st_gid, st.st_ino);
  };
  struct Case {
    FileAccess access;
    bool linked;   // a second hard link, kept.dat
    bool through;  // written through the name
  } const cases[] = {
      {FileAccess::replace, false, false},
      {FileAccess::renew, false, true},
      {FileAccess::renew, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.access)) + (c.linked ? " linked" : ""));
    test::TempDir dir;
    const std::string f = dir.file("model.dat");
    test::write_file(f, "old\n");
    ASSERT_EQ(chmod(f.c_str(), 0640), 0);
    // Root gives the file another owner and group, as a colleague's run in
    // the user's folder finds it.
    if (geteuid() == 0) {
      ASSERT_EQ(chown(f.c_str(), 65534, 65534), 0);
    }
    if (c.linked) fs::create_hard_link(f, dir.file("kept.dat"));
    const auto [mode, uid, gid, ino] = attributes(f);
    ASSERT_EQ(open_unit(U, f, FileForm::formatted, c.access), 0);
    EXPECT_EQ(unit_writes_through_name(U), c.through);
    EXPECT_EQ(write_record(U, "NEW"), 0);
    EXPECT_EQ(close_unit(U), 0);
    EXPECT_EQ(test::read_file(f), "NEW\n");
    const auto [mode2, uid2, gid2, ino2] = attributes(f);
    EXPECT_EQ(mode2, mode);
    EXPECT_EQ(uid2, uid);
    EXPECT_EQ(gid2, gid);
    EXPECT_EQ(ino2 == ino, c.through);
    if (c.linked) {
      EXPECT_EQ(test::read_file(dir.file("kept.dat")), "old\n");
    }
  }
}

// A file written whole is a file without a name until its closing: a run
// stopped at any moment (here a child process that ends without closing)
// leaves no file of its own, under any name. Until the name is cleared it
// holds what it held; once cleared, nothing; once closed, the new file.
// Files of the user's beside it, under whatever names, stay.
TEST(FileUnits, AFileWrittenWholeLeavesNoFileOfItsOwnWhereverItStops) {
  namespace fs = std::filesystem;
  enum Stage { written, cleared, closed };
  for (const Stage stage : {written, cleared, closed}) {
    SCOPED_TRACE(int(stage));
    test::TempDir dir;
    const std::string f = dir.file("model.dat");
    test::write_file(f, "old\n");
    for (const char* kept : {"model.dat.new0", "model.dat.new1", "model.dat.tmp"}) test::write_file(dir.file(kept), "NEW\n");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const bool ok = open_unit(U, f, FileForm::formatted, FileAccess::replace) == 0 && write_record(U, "NEW") == 0 &&
                      (stage == written || clear_unit_name(U) == 0) && (stage != closed || close_unit(U) == 0);
      _exit(ok ? 0 : 1);
    }
    int st = 0;
    ASSERT_EQ(waitpid(child, &st, 0), child);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    EXPECT_EQ(fs::exists(f), stage != cleared);
    if (stage != cleared) {
      EXPECT_EQ(test::read_file(f), stage == written ? "old\n" : "NEW\n");
    }
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 3 + (stage != cleared ? 1 : 0));
    for (const char* kept : {"model.dat.new0", "model.dat.new1", "model.dat.tmp"}) {
      EXPECT_EQ(test::read_file(dir.file(kept)), "NEW\n");
    }
  }
}

// A file written anew through its name over a longer content holds, at
// every moment, the old content or the new one, and ends as exactly the
// new one: its inode, mode and times of creation are its own still.
TEST(FileUnits, AFileWrittenAnewOverALongerOneEndsAsExactlyTheNewOne) {
  test::TempDir dir;
  const std::string f = dir.file("record");
  test::write_file(f, "OLD TITLE OF A LONGER RECORD\n 1 2 3\n 4 5 6\n");
  struct stat before {}, after {};
  ASSERT_EQ(stat(f.c_str(), &before), 0);
  ASSERT_EQ(open_unit(U, f, FileForm::formatted, FileAccess::renew), 0);
  EXPECT_TRUE(unit_writes_through_name(U));
  write_record(U, "NEW");
  write_record(U, " 7");
  EXPECT_EQ(close_unit(U), 0);
  EXPECT_EQ(test::read_file(f), "NEW\n 7\n");
  ASSERT_EQ(stat(f.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

// The bytes of a file are read as they stand, a carriage return and a last
// line without its line feed included, at most as many as asked for.
TEST(FileUnits, BytesAreReadAsTheyStand) {
  test::TempDir dir;
  test::write_file(dir.file("a"), "TITLE\r\n 1 2");
  ASSERT_EQ(open_unit(U, dir.file("a"), FileForm::formatted, FileAccess::read), 0);
  std::string bytes, all;
  int rc = 0;
  while ((rc = read_bytes(U, bytes, 4)) == 0) {
    EXPECT_LE(bytes.size(), 4u);
    all += bytes;
  }
  EXPECT_EQ(rc, IO_END);
  EXPECT_EQ(all, "TITLE\r\n 1 2");
  close_unit(U);
}

}  // namespace
}  // namespace korva
