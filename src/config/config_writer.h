#pragma once
// The colour file as Pavix reads it, and writing it.
#include <string>

#include "files/replace_file.h"
#include "version.h"

inline constexpr const char* kConfigHeader =
    "; color-config created by HUEFORGE v" HUEFORGE_VERSION;

// The 36 lines for the current table, each ended by CR LF; values as they stand, no fix-ups.
std::string ConfigFileText();
// Writes ConfigFileText to path, replacing the old file only once the new one is complete.
ReplaceOutcome WriteConfigFile(const std::string& path);
// The same, declined when path names the file the last read looked at (by its name or by being
// the same file) and that file has changed or was replaced since, or appeared where none was.
// The test and the write come with no other save between them, so that of two runs saving one
// file at once the second sees the first one's file.
ReplaceOutcome WriteConfigFileUnlessChanged(const std::string& path);
// Ends through the error report for a failed write, which then also names the file and the
// system's reason on standard error.
[[noreturn]] void EndWithWriteFailure(const std::string& path, int error);
