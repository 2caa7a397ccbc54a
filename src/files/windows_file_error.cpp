#include "files/windows_file_error.h"

#include <windows.h>

#include <cerrno>

#include "errors/error_report.h"
#include "textscreen/error_numbers.h"

namespace {

// The device errors, write-protected disk to general failure, are the ones DOS hands its
// critical-error handler as 0 to 12; the PC run time reports them as 150 and up.
constexpr unsigned long kFirstDeviceError = ERROR_WRITE_PROTECT,
                        kLastDeviceError = ERROR_GEN_FAILURE;
constexpr int kDeviceErrorOffset = ErrorNumbers::DiskWriteProtected - ERROR_WRITE_PROTECT;

}  // namespace

int ErrnoOfWindows(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
      return ENOTDIR;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

int FileErrorOfWindows(unsigned long error) {
  if (error >= kFirstDeviceError && error <= kLastDeviceError)
    return DosFileError(static_cast<int>(error) + kDeviceErrorOffset);
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return DosFileError(static_cast<int>(error));
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;  // the save takes another name
    default:
      return SystemFileError(error, ErrnoOfWindows(error));
  }
}

int LastFileError() { return FileErrorOfWindows(GetLastError()); }
