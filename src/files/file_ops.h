#pragma once
// Small operations on paths that the save and its callers share.
#include <string>

// The directory part with its final separator, or "" for the current directory.
std::string DirectoryOf(const std::string& path);
// The path made absolute and normal ("a/./b/../c" is "a/c"), on Windows by the system's own
// rules (a drive's current directory, "\\" and "/"); as given when that cannot be done. Each
// system's own (file_ops_posix.cpp, file_ops_windows.cpp).
std::string FullPath(const std::string& path);
