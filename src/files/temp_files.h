#pragma once
// The files a save makes beside the file it writes. Each is created under a
// fresh name of its own and held at once, and its maker holds it for as long as the file
// exists; the hold goes with the process however it ends. So one rule tells a leftover: a file
// of ours that no one holds belongs to no running save, on this machine or on any other that
// shares the directory, and the next save there removes it. What holds a file is each system's
// own (temp_files_posix.cpp: a record lock; temp_files_windows.cpp: a handle that lets no one
// else delete the file).
//
//   .hueforge-XXXXXXXX.tmp   a new text, renamed over the file once complete
//   .hueforge-XXXXXXXX.bak   the old text, while a file with several names is written over
//   .hueforge-XXXXXXXX.old   the old text, kept when it could not be put back: never removed
//   .hueforge.lock           the directory's save lock
#include <string>
#include <string_view>

struct OwnFile {
  std::string name;
  int fd = -1;  // open for writing, held
};

inline constexpr std::string_view kLockName = ".hueforge.lock";

// A new, empty file in directory ("" for the current one) whose name ends in kind ("tmp" or
// "bak"). error is set when none can be made.
OwnFile CreateOwnFile(const std::string& directory, std::string_view kind, int& error);
// Removes the file, then lets it go.
void DiscardOwnFile(OwnFile& file);
// Gives the file another name in its directory, which no sweep removes, then lets it go.
void KeepOwnFile(OwnFile& file, const std::string& name);

// Saves into one directory take turns: the lock is taken before anything there is looked at
// and held until the file is written, so that a second save sees what the first one wrote. A
// file system without locks saves without them. 0, or an error; EINTR when a signal that ends
// the program came while waiting.
int LockDirectory(const std::string& directory, OwnFile& lock);
// Removes the lock file and lets the lock go.
void UnlockDirectory(OwnFile& lock);

// With the directory locked: removes the files of ours that no one holds (on POSIX systems,
// if they belong to this user; on Windows the file's own permissions decide).
void RemoveLeftovers(const std::string& directory);

// Shared by the systems' files: a name of ours that a sweep removes when no one holds it.
bool IsOwnName(std::string_view name);
// Each system's own: a new file of that name, held. 0, EEXIST when the name is taken (by a
// file, or by one that another save took for a leftover meanwhile), or the error.
int CreateHeldFile(const std::string& name, int& fd);
