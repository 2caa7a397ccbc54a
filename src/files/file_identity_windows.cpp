#include <windows.h>

#include <cerrno>

#include "files/file_identity.h"
#include "files/file_ops.h"
#include "files/windows_file_error.h"
#include "files/windows_handles.h"

namespace {

// 100-nanosecond intervals, as the file system keeps them.
constexpr ULONGLONG kTicksPerSecond = 10000000ULL;

bool Take(HANDLE file, FileIdentity& identity, FileKind& kind) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(file, &info) == 0) return false;
  identity.device = info.dwVolumeSerialNumber;
  identity.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  identity.size = static_cast<std::int64_t>((static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) |
                                            info.nFileSizeLow);
  const ULONGLONG ticks = (static_cast<ULONGLONG>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                          info.ftLastWriteTime.dwLowDateTime;
  identity.modified = timespec{static_cast<std::time_t>(ticks / kTicksPerSecond),
                               static_cast<long>(ticks % kTicksPerSecond) * 100};
  kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Directory
                                                                 : FileKind::Regular;
  return true;
}

}  // namespace

bool IdentityOfOpen(int fd, FileIdentity& identity) {
  const HANDLE file = HandleOf(fd);
  FileKind kind = FileKind::Other;
  return file != INVALID_HANDLE_VALUE && Take(file, identity, kind);
}

bool IdentityAt(const std::string& path, FileIdentity& identity, FileKind& kind) {
  const HANDLE file = OpenForLooking(FullPath(path));
  if (file == INVALID_HANDLE_VALUE) {
    errno = ErrnoOfWindows(GetLastError());
    return false;
  }
  const bool taken = Take(file, identity, kind);
  CloseHandle(file);
  return taken;
}
