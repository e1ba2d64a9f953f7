// How a file of the run is written whole in the place of what stands under
// its name (a plate model, the record of its writer, the host's stop
// request), so that at every moment the name holds what it held, or the
// whole new content, or (where the two must change as one) nothing.
//
// The new content goes to a new file without a name, made in the folder,
// that takes the name once written whole: a run stopped before that
// leaves nothing, as the system removes a file that has no name when its
// process ends. Where the folder's file system makes no file without a
// name (network shares, FAT, exFAT, some user-space file systems), that
// file is kept in memory instead and made under the name at the closing,
// after what stood there went. Where the new file cannot be given what the
// user set on the old one, or the name is a second name of another file,
// the file is written through its name, in one write at the closing.
//
// The unit table (fileunits.h) opens, writes and closes such files as
// units of the access `renew` or `replace`; this is the mechanism below it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace korva {

// How a unit written whole reaches its file, from its opening to its
// closing.
struct WholeFile {
  // A new file without a name, which takes the name at the closing: made in
  // the folder, or kept in memory (`in_memory`) where the folder's file
  // system makes no file without a name.
  bool unnamed = false;
  bool in_memory = false;
  // Written through the name, in one write at the closing.
  bool whole = false;
  // The opening created the file under the name; `named`: that name is on
  // the disk (its folder synced).
  bool created = false, named = false;
  // A file stood under the name at the opening (`old`), which a new file
  // without a name replaces only while it is still that file; `cleared`:
  // it went already.
  bool stood = false, cleared = false;
  struct stat old {};
  // The length of the content that a file written through its name over
  // its old content (`renew`) writes over; -1 when the file is cut at its
  // first write instead (`replace`).
  off_t over = -1;
};

// Writes all `n` bytes at the offset `off` of `fd`. Returns 0 or the error.
int write_all(int fd, const char* p, std::size_t n, off_t off);

// Puts what was written to `fd` on the disk (fsync). A file system that
// cannot sync (it says the call is not supported) keeps no promise beyond
// what it keeps, and is no failure. Returns 0 or the error.
int sync_file(int fd);

// Puts the names of the folder of `path` on the disk (a name created,
// given or removed there), as sync_file does for a file; a folder that
// cannot be opened for it is passed over. Returns 0 or the error.
int sync_folder(const std::string& path);

// Opens `path` for reading and writing, creating it when it is missing;
// `created` tells whether this opening created it. A name that holds
// anything, a symbolic link included, is opened as it stands. Returns the
// descriptor, or -1 with errno set.
int create_or_open(const std::string& path, bool& created);

// Opens a file to be written whole in the place of `path` (a plate model):
// where the name is missing, or a regular file of one link whose mode,
// group and owner the new file can be given and whose folder takes a new
// file and lets the run remove it, a new file without a name made in the
// folder. Anywhere else (a link, a file whose group or owner the run's
// user cannot give, a folder that takes no new file or whose file system
// makes none without a name), the name itself, created when missing, cut at
// its first write and written in one write at the closing. Returns the
// descriptor, or -1 with errno set.
int open_replacing(const std::string& path, WholeFile& w);

// Opens a file to be written anew in the place of `path` (the record of a
// plate model's writer): a regular file of one link that the run's user
// may write is written through its name, over its old content, which
// keeps all the user set on it; anything else (nothing, a link, a file the
// user may not write) gives way to a new file without a name, given the
// mode, group and owner of a regular file it replaces as far as the run's
// user may. Refused: a folder that takes no new file (EACCES), another
// user's file in a folder that lets only a file's owner remove it (EPERM).
// Returns the descriptor, or -1 with errno set.
int open_renewed(const std::string& path, WholeFile& w);

// Writes the whole content `text` of a file written through its name in
// one write at `at`. A file written over its old content (`over`) holds at
// every moment the old content or the new: where the new is shorter, a
// last line of blanks (without a line end) makes up the difference, and the
// file is then cut to the new length. `text` is emptied. Returns 0 or the
// error.
int write_through_name(int fd, const WholeFile& w, std::string& text, off_t at);

// Removes the file that stood under `path` at the opening of a new file
// without a name, only while it is still that file. Returns 0 or the error
// (EEXIST: another file took the name meanwhile).
int remove_stood(WholeFile& w, const std::string& path);

// Gives the name `path` to the new file without a name `fd`, written whole:
// it is synced, the file that stood under the name removed (as
// remove_stood), and the new file takes the name, which must then be free.
// A file kept in memory is made under the name, given what the user set on
// the file it replaces as far as the run's user may, and written and synced
// there; where that fails, the file it made is removed. The folder is then
// synced, so that the name is on the disk with the file. Returns 0 or the
// error (EEXIST: something took the name).
int name_new_file(WholeFile& w, int fd, const std::string& path);

// Puts a new regular file holding `text` in the place of the symbolic link
// or pipe `st` (as lstat gave it) under `path`, not of what a link points
// to: it takes the name once written whole, only while the name still
// holds that link or pipe. Returns 0 or the error (EEXIST: something else
// took the name meanwhile).
int replace_entry_with_file(const std::string& path, const struct stat& st, std::string_view text);

}  // namespace korva
