#pragma once
// Internal header: the files a save makes beside the file it writes. Each is created under a
// fresh name of its own and locked at once, and its maker holds the lock for as long as the
// file exists; the lock goes with the process however it ends. So one rule tells a leftover:
// a file of ours whose lock can be taken belongs to no running save, on this machine or on any
// other that shares the directory, and the next save there removes it.
//
//   .hueforge-XXXXXXXX.tmp   a new text, renamed over the file once complete
//   .hueforge-XXXXXXXX.bak   the old text, while a file with several names is written over
//   .hueforge.lock           the directory's save lock
#include <string>
#include <string_view>

struct OwnFile {
  std::string name;
  int fd = -1;  // open for writing, locked
};

// A new, empty file in directory ("" for the current one) whose name ends in kind ("tmp" or
// "bak"). error is set (an errno value) when none can be made.
OwnFile CreateOwnFile(const std::string& directory, std::string_view kind, int& error);
// Removes the file, then lets its lock go.
void DiscardOwnFile(OwnFile& file);

// Saves into one directory take turns: the lock is taken before anything there is looked at
// and held until the file is written, so that a second save sees what the first one wrote. A
// file system without locks saves without them. 0, or an errno value; EINTR when a signal
// that ends the program came while waiting.
int LockDirectory(const std::string& directory, OwnFile& lock);
// Removes the lock file and lets the lock go.
void UnlockDirectory(OwnFile& lock);

// With the directory locked: removes the files of ours whose lock can be taken, if they belong
// to this user.
void RemoveLeftovers(const std::string& directory);
