#pragma once
// --check: how the reader takes each line of colour files, in the compiler's FILE:LINE: format.
#include <span>
#include <string>
#include <string_view>

inline constexpr int kCheckCleanStatus = 0;
inline constexpr int kCheckReportedStatus = 1;
inline constexpr int kCheckUnreadableStatus = 2;

// Why a colour file cannot be read (it is missing, not a regular file, or may not be opened), in
// the system's words; empty when it can.
std::string ReadProblem(const std::string& name);

// Where the report goes, a piece of whole lines at a time while the files are read; false when
// the piece could not be written, which ends the check.
struct CheckOutput {
  bool (*write)(std::string_view piece, void* context) = nullptr;
  void* context = nullptr;
};

// Writes the report of every file, each file read once; 0 when each reads exactly as written,
// 1 when anything was reported, 2 when a file cannot be read. The report holds no control
// character and no invalid UTF-8 from a file or its name. Writes no file.
int CheckColorFiles(std::span<const std::string> files, const CheckOutput& output);
