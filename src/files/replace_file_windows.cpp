// The steps of a save on Windows: links followed to the file they lead to, the file's save lock
// (a byte-range lock far beyond any text, so that no reader is kept out), and the new file put in
// place by ReplaceFileW, which keeps the old file's attributes and security, or by a
// write-through move that takes only a name no file has. A file of ours is open, while it is
// written, with a handle that shares it for reading only: no one else may delete it meanwhile.
#include <io.h>
#include <windows.h>
#include <winioctl.h>
// The program's own ReplaceFile, not the macro for the Windows call of that name.
#undef ReplaceFile

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "errors/error_report.h"
#include "files/file_ops.h"
#include "files/replace_file.h"
#include "files/replace_steps.h"
#include "files/windows_file_error.h"
#include "files/windows_handles.h"
#include "textscreen/utf16.h"

namespace {

constexpr int kLinkHops = 63;                  // as many links as Windows follows in one name
constexpr ULONG kRelativeLink = 1;             // SYMLINK_FLAG_RELATIVE
constexpr DWORD kLockOffsetHigh = 0x40000000;  // 2^62: far beyond any text, and so any reader
constexpr DWORD kLockRetryMs = 1;

// REPARSE_DATA_BUFFER in its symbolic-link form, as Windows lays it out.
struct SymbolicLinkData {
  ULONG tag;
  USHORT dataLength;
  USHORT reserved;
  USHORT substituteOffset;
  USHORT substituteLength;
  USHORT printOffset;
  USHORT printLength;
  ULONG flags;
};

// "\\?\C:\x" and "\\?\UNC\server\share\x" (and the same with "\??\") in their usual form.
std::wstring WithoutPrefix(std::wstring path) {
  for (const std::wstring_view prefix : {L"\\\\?\\", L"\\??\\"}) {
    if (!path.starts_with(prefix)) continue;
    path.erase(0, prefix.size());
    if (path.starts_with(L"UNC\\")) path.replace(0, 3, L"\\");
    break;
  }
  return path;
}

// The name of the file an open handle is, with every link in it followed; "" when the system
// cannot say.
std::string FinalPathOf(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(
        file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return {};
    const bool fits = length < path.size();
    path.resize(length);
    if (fits) return Utf8FromWide(WithoutPrefix(path));
  }
}

std::string FinalPathAt(const std::string& path) {
  const HANDLE file = OpenForLooking(path.empty() ? "." : path);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string final = FinalPathOf(file);
  CloseHandle(file);
  return final;
}

// Whether final is path's own last name in its directory, as the system spells them: then
// that name is no link (links in the directories above it are followed by every call anyway).
bool LastNameIsNoLink(const std::string& path, const std::string& final) {
  const std::string directory = DirectoryOf(path);
  std::string named = FinalPathAt(directory);
  if (named.empty()) return false;
  if (!named.ends_with('\\')) named += '\\';
  named += path.substr(directory.size());
  return CompareStringOrdinal(WideFromUtf8(named).c_str(), -1, WideFromUtf8(final).c_str(), -1,
                              TRUE) == CSTR_EQUAL;
}

// What a symbolic link whose file does not exist leads to; "" when path is no link. A name
// that is a link of another kind (a junction) without its target is refused, as a directory
// or a device is: it keeps its place.
std::string DanglingLinkTarget(const std::string& path, int& error) {
  const HANDLE link = OpenForLooking(path, FILE_FLAG_OPEN_REPARSE_POINT);
  if (link == INVALID_HANDLE_VALUE) return {};
  alignas(SymbolicLinkData) std::array<unsigned char, MAXIMUM_REPARSE_DATA_BUFFER_SIZE> data{};
  DWORD got = 0;
  const bool read = DeviceIoControl(link, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                                    static_cast<DWORD>(data.size()), &got, nullptr) != 0;
  CloseHandle(link);
  if (!read) return {};  // no link: the file came meanwhile
  SymbolicLinkData head{};
  std::memcpy(&head, data.data(), sizeof head);
  const std::size_t start = sizeof head + head.substituteOffset;
  if (head.tag != IO_REPARSE_TAG_SYMLINK || start + head.substituteLength > got) {
    error = EACCES;
    return {};
  }
  std::wstring target(head.substituteLength / sizeof(wchar_t), L'\0');
  std::memcpy(target.data(), data.data() + start, target.size() * sizeof(wchar_t));
  const std::string utf8 = Utf8FromWide(WithoutPrefix(target));
  return (head.flags & kRelativeLink) != 0 ? DirectoryOf(path) + utf8 : utf8;
}

// ReplaceFileW reports a target gone since, or one it removed without giving the new file its
// name: the new file is moved there instead.
int Replace(const std::wstring& temp, const std::wstring& target) {
  if (ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                   nullptr) != 0)
    return 0;
  const DWORD failure = GetLastError();
  if (failure != ERROR_FILE_NOT_FOUND && failure != ERROR_UNABLE_TO_MOVE_REPLACEMENT)
    return FileErrorOfWindows(failure);
  return MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0
             ? 0
             : LastFileError();
}

// Only where no file has the name: EEXIST when another save gave it one meanwhile.
int MoveToFreeName(const std::wstring& temp, const std::wstring& target) {
  if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0) return 0;
  const DWORD failure = GetLastError();
  // Or the new file was taken for a leftover between its close and the move.
  const bool taken = failure == ERROR_ALREADY_EXISTS || failure == ERROR_FILE_EXISTS ||
                     failure == ERROR_FILE_NOT_FOUND;
  return taken ? EEXIST : FileErrorOfWindows(failure);
}

// A gigabyte at most a call: WriteFile counts bytes in a DWORD.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;

int WriteOut(HANDLE file, std::string_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min(text.size(), kLargestWrite));
    if (WriteFile(file, text.data(), chunk, &written, nullptr) == 0) return LastFileError();
    text.remove_prefix(written);
  }
  return 0;
}

bool TryLock(HANDLE file) {
  OVERLAPPED at{};
  at.OffsetHigh = kLockOffsetHigh;
  return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

}  // namespace

// A link is followed by opening what it leads to and asking the system for that file's name,
// which also covers the links Wine shows for the host's symbolic links. A link whose file does
// not exist yet is read, and followed, as on POSIX systems.
std::string ResolveLinks(std::string path, int& error) {
  error = 0;
  path = FullPath(path);
  for (int hop = 0; hop <= kLinkHops; ++hop) {
    const HANDLE file = OpenForLooking(path);
    if (file != INVALID_HANDLE_VALUE) {
      const std::string final = FinalPathOf(file);
      CloseHandle(file);
      return final.empty() || LastNameIsNoLink(path, final) ? path : final;
    }
    const DWORD failure = GetLastError();
    if (failure == ERROR_CANT_RESOLVE_FILENAME) error = ELOOP;
    // Anything else the save itself reports, as it finds it.
    if (failure != ERROR_FILE_NOT_FOUND && failure != ERROR_PATH_NOT_FOUND) return path;
    std::string target = DanglingLinkTarget(path, error);
    if (target.empty()) return path;
    path = std::move(target);
  }
  error = ELOOP;
  return path;
}

// Waited for in short steps, so that a Ctrl+C is not kept waiting behind another save.
int WaitForLock(int fd) {
  while (!TryLock(HandleOf(fd))) {
    const DWORD failure = GetLastError();
    if (failure != ERROR_LOCK_VIOLATION && failure != ERROR_IO_PENDING)
      return 0;  // a file system without locks: saved without them
    if (EndingSignalPending()) return EINTR;
    Sleep(kLockRetryMs);
  }
  return 0;
}

// Only a regular file on disk the user may write: a read-only one or a directory is access
// denied. No file: 0 with fd -1.
int OpenTarget(Target& target) {
  const HANDLE file =
      CreateFileW(WideFromUtf8(target.path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD failure = GetLastError();
    return failure == ERROR_FILE_NOT_FOUND ? 0 : FileErrorOfWindows(failure);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file) != FILE_TYPE_DISK || GetFileInformationByHandle(file, &info) == 0) {
    CloseHandle(file);
    return EACCES;
  }
  target.names = info.nNumberOfLinks;
  int error = 0;
  target.fd = DescriptorOf(file, error);
  return error;
}

int CreateOwnFileNamed(const std::string& name, int& fd) {
  const HANDLE file =
      CreateFileW(WideFromUtf8(name).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                  FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastFileError();
  int error = 0;
  fd = DescriptorOf(file, error);
  return error;
}

void DiscardOwnFile(OwnFile& file) {
  if (file.fd < 0) return;
  LeaveOwnFile(file);
  DeleteFileW(WideFromUtf8(file.name).c_str());
}

// Held by a running save, a link or a directory: not removed.
void RemoveOwnFile(const std::string& path) {
  const std::wstring name = WideFromUtf8(path);
  if ((GetFileAttributesW(name.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    DeleteFileW(name.c_str());
}

std::vector<std::string> NamesStartingWith(const std::string& directory, const std::string& start) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search =
      FindFirstFileExW(WideFromUtf8(directory + start + "*").c_str(), FindExInfoBasic, &found,
                       FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(Utf8FromWide(found.cFileName));
  } while (FindNextFileW(search, &found) != 0);
  FindClose(search);
  return names;
}

// ReplaceFileW carries them over itself.
int TakeOverAttributes(int, const Target&) { return 0; }

// ReplaceFileW and the move open the new file for deletion, which its hold refuses: it is let
// go first.
int PutInPlace(OwnFile& temp, Target& target) {
  ::close(temp.fd);
  temp.fd = -1;
  const std::wstring name = WideFromUtf8(temp.name), to = WideFromUtf8(target.path);
  const int error = target.fd >= 0 ? Replace(name, to) : MoveToFreeName(name, to);
  if (error != 0) DeleteFileW(name.c_str());
  return error;
}

// The names a save changes are put in place by MoveFileExW with MOVEFILE_WRITE_THROUGH or by
// ReplaceFileW, and the file system keeps its directories in its own journal: nothing to flush.
int SyncDirectory(const std::string&) { return 0; }

int WriteAndFlush(int fd, std::string_view text) {
  const HANDLE file = HandleOf(fd);
  if (const int error = WriteOut(file, text)) return error;
  return FlushFileBuffers(file) != 0 ? 0 : LastFileError();
}

int Overwrite(int fd, std::string_view bytes, std::size_t size) {
  const HANDLE file = HandleOf(fd);
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(size);
  if (SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN) == 0) return LastFileError();
  if (const int error = WriteOut(file, bytes)) return error;
  if (SetFilePointerEx(file, end, nullptr, FILE_BEGIN) == 0 || SetEndOfFile(file) == 0)
    return LastFileError();
  return FlushFileBuffers(file) != 0 ? 0 : LastFileError();
}
