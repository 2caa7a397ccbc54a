// Replacing a file under Windows: the new text goes to a new file beside the old one, is
// flushed, and is put in its place by ReplaceFileW, which keeps the old file's attributes and
// security, or by a write-through move where there is no old file. A file with more than one
// name (NTFS hard links) is written in place, so that every name keeps it.
#include <windows.h>
// The program's own ReplaceFile, not the macro for the Windows call of that name.
#undef ReplaceFile

#include <string>

#include "config/file_ops.h"
#include "config/replace_file.h"
#include "config/windows_file_error.h"
#include "errors/error_report.h"
#include "textscreen/utf16.h"

namespace {

int WriteAll(HANDLE file, std::string_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1 << 20));
    if (WriteFile(file, text.data(), chunk, &written, nullptr) == 0) return LastFileError();
    text.remove_prefix(written);
  }
  return FlushFileBuffers(file) != 0 ? 0 : LastFileError();
}

// Over the old contents, for a file with several names; the old ones are lost only if the
// write itself fails.
int WriteInPlace(const std::wstring& target, std::string_view text) {
  const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastFileError();
  int error = WriteAll(file, text);
  if (error == 0 && SetEndOfFile(file) == 0) error = LastFileError();
  CloseHandle(file);
  return error;
}

// How many names the file has; 0 when there is no such file.
DWORD LinkCount(const std::wstring& target) {
  const HANDLE file = CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  BY_HANDLE_FILE_INFORMATION info{};
  const DWORD links = GetFileInformationByHandle(file, &info) != 0 ? info.nNumberOfLinks : 1;
  CloseHandle(file);
  return links;
}

std::string TempNameIn(const std::string& directory, unsigned attempt) {
  return directory + ".hueforge-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(attempt) + ".tmp";
}

// A new file beside the target, registered for removal should the program end before it is
// in place.
HANDLE CreateTemp(const std::string& directory, std::string& name, int& error) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    name = TempNameIn(directory, attempt);
    RemoveOnAbnormalEnd(name.c_str());
    const HANDLE file = CreateFileW(WideFromUtf8(name).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    RemoveOnAbnormalEnd(nullptr);
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  error = LastFileError();
  return INVALID_HANDLE_VALUE;
}

int PutInPlace(const std::wstring& temp, const std::wstring& target, bool exists) {
  if (exists && ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                             nullptr, nullptr) != 0)
    return 0;
  // ReplaceFileW reports a target gone since; anything else is the failure to report.
  if (exists && GetLastError() != ERROR_FILE_NOT_FOUND) return LastFileError();
  if (MoveFileExW(temp.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
    return 0;
  return LastFileError();
}

int ReplaceThroughTemp(const std::string& target, std::string_view text, bool exists) {
  std::string tempName;
  int error = 0;
  const HANDLE file = CreateTemp(DirectoryOf(target), tempName, error);
  if (file == INVALID_HANDLE_VALUE) return error;
  error = WriteAll(file, text);
  CloseHandle(file);
  const std::wstring temp = WideFromUtf8(tempName);
  if (error == 0) error = PutInPlace(temp, WideFromUtf8(target), exists);
  if (error != 0) DeleteFileW(temp.c_str());
  RemoveOnAbnormalEnd(nullptr);
  return error;
}

}  // namespace

// Windows links (junctions, symbolic links) are followed by the calls themselves.
std::string ResolveLinks(std::string path, int& error) {
  error = 0;
  return path;
}

// Without the directory's save lock of the POSIX build: the test and the write follow each
// other directly.
ReplaceOutcome ReplaceFile(const std::string& name, std::string_view text,
                           const std::function<bool()>& keepOld) {
  ReplaceOutcome outcome;
  outcome.target = name;
  if (keepOld && keepOld()) {
    outcome.declined = true;
    return outcome;
  }
  const DWORD links = LinkCount(WideFromUtf8(name));
  outcome.error = links > 1 ? WriteInPlace(WideFromUtf8(name), text)
                            : ReplaceThroughTemp(name, text, links == 1);
  return outcome;
}
