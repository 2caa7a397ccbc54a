#pragma once
// Small operations on paths that the save and its callers share.
#include <filesystem>
#include <string>
#include <string_view>

// The directory part with its final separator, or "" for the current directory.
std::string DirectoryOf(const std::string& path);
// The path made absolute and normal ("a/./b/../c" is "a/c"), on Windows by the system's own
// rules (a drive's current directory, "\\" and "/"): the name every Windows file call is given.
// As given when the current directory cannot be found.
std::string FullPath(const std::string& path);
// A UTF-8 name as a path and back, alike on every system: the narrow forms of std::filesystem
// take the Windows code page there, which garbles any name beyond ASCII.
std::filesystem::path PathOf(std::string_view utf8);
std::string TextOf(const std::filesystem::path& path);
