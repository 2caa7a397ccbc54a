#pragma once
// Small operations on paths, directories and open files that the writers share.
#include <filesystem>
#include <string>
#include <string_view>

// The directory part with its final separator, or "" for the current directory.
std::string DirectoryOf(const std::string& path);
// The path made absolute and normal ("a/./b/../c" is "a/c"); as given when the current
// directory cannot be found.
std::string FullPath(const std::string& path);
// A UTF-8 name as a path and back, alike on every system: the narrow forms of std::filesystem
// take the Windows code page there, which garbles any name beyond ASCII.
std::filesystem::path PathOf(std::string_view utf8);
std::string TextOf(const std::filesystem::path& path);

// Each system's own (file_ops_posix.cpp, file_ops_windows.cpp), for the save that replaces a
// file. Errors are errno values, or the DOS number itself where the system gives it (see
// DosFileError).
//
// Flushes a directory after a name in it changed, where the system needs that; a directory
// the user may write but not read cannot be opened for that, and changes nothing.
int SyncDirectory(const std::string& directory);
// The file a name leads to, open to read and write from its start; -1 with error set.
int OpenToUpdate(const std::string& path, int& error);
// Writes all of text at the file's offset, then flushes the file to disk.
int WriteAndFlush(int fd, std::string_view text);
// The file holds exactly text afterwards, on disk.
int Overwrite(int fd, std::string_view text);
// The signals (on Windows the console's control events) that end the program from outside are
// held back until released, so that none ends a save half done; they take effect once it is over.
void HoldBreakSignals();
void ReleaseBreakSignals();
// True when one of them is waiting.
bool BreakPending();
