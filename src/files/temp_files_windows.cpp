// What holds a file here is a handle that shares it for reading only: while it is open no one
// else may delete the file (nor write it), and the system closes it when the process ends,
// however it ends. So a sweep's open of a file for deletion succeeds only where no running save
// holds the file, and the same test holds between machines, whose file servers keep the
// sharing rules. The directory lock is the same kind of hold on the lock file, which is opened
// to be deleted when it is closed, so that it goes with its holder too. (A byte-range lock,
// LockFileEx, would leave the file behind, to be removed by a holder that made sure it still
// had the name, as the POSIX lock has to.)
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "files/file_ops.h"
#include "files/temp_files.h"
#include "files/windows_file_error.h"
#include "files/windows_handles.h"
#include "textscreen/utf16.h"

namespace {

constexpr DWORD kShareWhileHeld = FILE_SHARE_READ;
constexpr DWORD kLockRetryMs = 1;
// A lock file on its way out (its holder just closed it) refuses to be opened for a moment.
constexpr int kDeniedTries = 50;

int FdOf(HANDLE file, int& fd) {
  int error = 0;
  fd = DescriptorOf(file, error);
  return error;
}

bool MarkForDeletion(HANDLE file) {
  FILE_DISPOSITION_INFO disposition{TRUE};
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) !=
         0;
}

void RemoveIfUnheld(const std::string& path) {
  const HANDLE file =
      CreateFileW(WideFromUtf8(path).c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;  // held by a running save, or not ours to remove
  BY_HANDLE_FILE_INFORMATION info{};
  // A link or a directory of that name is not one of ours.
  if (GetFileInformationByHandle(file, &info) != 0 &&
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0)
    MarkForDeletion(file);
  CloseHandle(file);
}

// The lock file, opened so that no one else can open it while it is held.
HANDLE OpenLockFile(const std::wstring& name) {
  return CreateFileW(name.c_str(), DELETE, 0, nullptr, OPEN_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

}  // namespace

int CreateHeldFile(const std::string& name, int& fd) {
  const HANDLE file =
      CreateFileW(WideFromUtf8(name).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                  kShareWhileHeld, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastFileError();
  return FdOf(file, fd);
}

void DiscardOwnFile(OwnFile& file) {
  if (file.fd < 0) return;
  MarkForDeletion(HandleOf(file.fd));
  ::close(file.fd);
  file.fd = -1;
}

// Under the directory lock, so that no sweep comes between the close and the new name.
void KeepOwnFile(OwnFile& file, const std::string& name) {
  ::close(file.fd);
  file.fd = -1;
  MoveFileExW(WideFromUtf8(file.name).c_str(), WideFromUtf8(name).c_str(), MOVEFILE_WRITE_THROUGH);
}

int LockDirectory(const std::string& directory, OwnFile& lock) {
  lock.name = directory + std::string(kLockName);
  const std::wstring name = WideFromUtf8(lock.name);
  for (int denied = 0;;) {
    const HANDLE file = OpenLockFile(name);
    if (file != INVALID_HANDLE_VALUE) return FdOf(file, lock.fd);
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION) {
      // Another save holds it: waited for in short steps, so that a Ctrl+C is not kept
      // waiting behind it.
      if (BreakPending()) return EINTR;
      Sleep(kLockRetryMs);
      continue;
    }
    if (error != ERROR_ACCESS_DENIED) return FileErrorOfWindows(error);
    if (++denied < kDeniedTries) {
      Sleep(kLockRetryMs);
      continue;
    }
    // A lock file this user may not remove (read-only, or another user's) would bar every
    // save here: go on without it. A directory the user may not write is refused as it is.
    return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES ? 0
                                                                       : FileErrorOfWindows(error);
  }
}

void UnlockDirectory(OwnFile& lock) {
  if (lock.fd >= 0) ::close(lock.fd);
  lock.fd = -1;
}

void RemoveLeftovers(const std::string& directory) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileExW(WideFromUtf8(directory + "*").c_str(), FindExInfoBasic,
                                         &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;  // the save itself will say what is wrong there
  do {
    const std::string name = Utf8FromWide(found.cFileName);
    if (IsOwnName(name)) RemoveIfUnheld(directory + name);
  } while (FindNextFileW(search, &found) != 0);
  FindClose(search);
}
