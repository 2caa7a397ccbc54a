#pragma once
// --check: how the reader takes each line of colour files, in the compiler's FILE:LINE: format.
#include <span>
#include <string>

inline constexpr int kCheckCleanStatus = 0;
inline constexpr int kCheckReportedStatus = 1;
inline constexpr int kCheckUnreadableStatus = 2;

// Why a colour file cannot be read (it is missing, not a regular file, or may not be opened), in
// the system's words; empty when it can.
std::string ReadProblem(const std::string& name);

// Appends the report of every file to out; 0 when each reads exactly as written, 1 when
// anything was reported, 2 when a file cannot be read. Writes no file.
int CheckColorFiles(std::span<const std::string> files, std::string& out);
