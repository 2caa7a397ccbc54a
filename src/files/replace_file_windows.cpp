// The steps of a save on Windows: links followed to the file they lead to, and the new file put
// in place by ReplaceFileW, which keeps the old file's attributes and security, or by a
// write-through move where there is no old file.
#include <io.h>
#include <windows.h>
#include <winioctl.h>
// The program's own ReplaceFile, not the macro for the Windows call of that name.
#undef ReplaceFile

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "files/file_ops.h"
#include "files/replace_file.h"
#include "files/replace_steps.h"
#include "files/windows_file_error.h"
#include "files/windows_handles.h"
#include "textscreen/utf16.h"

namespace {

constexpr int kLinkHops = 63;       // as many links as Windows follows in one name
constexpr ULONG kRelativeLink = 1;  // SYMLINK_FLAG_RELATIVE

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
int MoveInPlace(const std::wstring& temp, const std::wstring& target, bool exists) {
  if (exists && ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                             nullptr, nullptr) != 0)
    return 0;
  const DWORD failure = GetLastError();
  if (exists && failure != ERROR_FILE_NOT_FOUND && failure != ERROR_UNABLE_TO_MOVE_REPLACEMENT)
    return FileErrorOfWindows(failure);
  if (MoveFileExW(temp.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
    return 0;
  return LastFileError();
}

}  // namespace

// A link is followed by opening what it leads to and asking the system for that file's name,
// which also covers the links Wine shows for the host's symbolic links. A link whose file does
// not exist yet is read, and followed, as on POSIX systems.
std::string ResolveLinks(std::string path, int& error) {
  error = 0;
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

int CheckTarget(const std::string& target, bool& exists, unsigned& names) {
  const HANDLE file = OpenForLooking(target);
  exists = file != INVALID_HANDLE_VALUE;
  if (!exists) return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : LastFileError();
  BY_HANDLE_FILE_INFORMATION info{};
  const bool onDisk =
      GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!onDisk) return EACCES;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
  names = info.nNumberOfLinks;
  // The read-only attribute refuses the file as an overwrite of it would be.
  return (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0
             ? FileErrorOfWindows(ERROR_ACCESS_DENIED)
             : 0;
}

// ReplaceFileW carries them over itself.
int TakeOverAttributes(int, const std::string&) { return 0; }

// ReplaceFileW and the move open the new file for deletion, which its hold refuses: it is let
// go first. The directory lock keeps every other save's sweep away until it has its name.
int PutInPlace(OwnFile& temp, const std::string& target, bool exists) {
  ::close(temp.fd);
  temp.fd = -1;
  const std::wstring name = WideFromUtf8(temp.name);
  const int error = MoveInPlace(name, WideFromUtf8(target), exists);
  if (error != 0) DeleteFileW(name.c_str());
  return error;
}
