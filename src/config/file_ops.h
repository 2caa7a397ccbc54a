#pragma once
// Small operations on paths and directories that the writers share.
#include <string>

// The directory part with its final separator, or "" for the current directory.
std::string DirectoryOf(const std::string& path);
// The path made absolute and normal ("a/./b/../c" is "a/c"); as given when the current
// directory cannot be found.
std::string FullPath(const std::string& path);

// On POSIX systems (file_ops_posix.cpp), for the save that replaces a file:
// Flushes a directory after a name in it changed; a directory the user may write but not read
// cannot be opened for that, and changes nothing. 0, or an errno value.
int SyncDirectory(const std::string& directory);
// The signals that end the program from outside are held back until released, so that none
// ends a save half done; they take effect once it is over.
void HoldBreakSignals();
void ReleaseBreakSignals();
// True when one of them is waiting.
bool BreakPending();
