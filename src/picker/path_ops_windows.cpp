// Paths with the DOS rules, as Windows keeps them: drive letters, "\" and "/" both separators,
// a drive letter and a colon naming that drive's current directory.
#include <windows.h>

#include <string>

#include "files/file_ops.h"
#include "picker/dir_scan.h"
#include "picker/picker.h"
#include "textscreen/utf16.h"

namespace {

constexpr std::size_t kMaskLimit = 12;
constexpr std::string_view kSeparators = "\\/";

bool EndsInSeparator(std::string_view path) {
  return !path.empty() && kSeparators.find(path.back()) != std::string_view::npos;
}

bool IsDriveLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// "X:" and a mask: the current directory of drive X, as the system keeps it for this process.
bool ReadDriveDirectory(char drive, std::string& directory) {
  const std::string bare{drive, ':'};
  directory = FullPath(bare);  // as given only where the system cannot say
  return directory != bare &&
         GetFileAttributesW(WideFromUtf8(directory).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

std::size_t LastSeparator(std::string_view path) {
  const std::size_t slash = path.find_last_of(kSeparators);
  if (slash != std::string_view::npos) return slash;
  // Without a slash, a drive's colon ends the directory part: in "C:src" the separator is at 1,
  // which makes "C:" the parent.
  return path.size() >= 2 && path[1] == ':' && IsDriveLetter(path[0]) ? 1 : std::string_view::npos;
}

std::string AddSlash(std::string_view path) {
  std::string out(path);
  // A colon does not count as a separator here, so "C:" becomes "C:\", the root of the drive.
  if (!EndsInSeparator(out)) out += '\\';
  return out;
}

SplitSpecResult SplitSpec(std::string_view spec, std::string_view startDirectory) {
  const std::size_t slash = spec.find_last_of(kSeparators);
  const std::size_t colon = spec.find(':');
  if (slash == std::string_view::npos && colon == std::string_view::npos)
    return {AddSlash(startDirectory), std::string(spec)};
  if (slash != std::string_view::npos && slash + 1 == spec.size())
    return {std::string(spec), "*.*"};
  // Reached without a slash only: "d:*.txt" takes the current directory of drive D and the mask
  // "*.txt", while "d:src\*.txt" is split at its backslash further down.
  if (slash == std::string_view::npos && colon == 1 && IsDriveLetter(spec[0])) {
    std::string directory;
    // Clearing this bit makes an ASCII letter a capital; it holds for letters alone, which the
    // test above ensures.
    const char drive = static_cast<char>(spec[0] & ~0x20);
    // A drive whose directory cannot be read falls back to the start directory.
    if (!ReadDriveDirectory(drive, directory)) directory = startDirectory;
    return {AddSlash(directory), std::string(spec.substr(2))};
  }
  const std::size_t cut = slash == std::string_view::npos ? 0 : slash + 1;
  return {std::string(spec.substr(0, cut)), std::string(spec.substr(cut, kMaskLimit))};
}

bool ReadCurrentDirectory(std::string& directory) {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return false;
  std::wstring wide(size, L'\0');
  const DWORD length = GetCurrentDirectoryW(size, wide.data());
  // The same two-call pattern as in ReadDriveDirectory, but here directory stays unchanged on
  // failure.
  if (length == 0 || length >= size) return false;
  wide.resize(length);
  directory = Utf8FromWide(wide);
  return true;
}
