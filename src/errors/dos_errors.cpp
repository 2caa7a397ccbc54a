// The DOS number of a failed file operation, from the system's errno or given directly, and its
// reason in words.
#include <array>
#include <cerrno>
#include <cstring>

#include "errors/error_report.h"
#include "errors/system_message.h"
#include "textscreen/error_numbers.h"

namespace {

using namespace ErrorNumbers;

// Pairs one errno value with the number reported when the failed operation was reading and the
// number when it was writing. Only the EIO row holds two different numbers.
struct DosError {
  int errnoValue;
  int reading;
  int writing;
};

constexpr std::array<DosError, 18> kDosErrors{{
    {ENOENT, FileNotFound, FileNotFound},
    {ENOTDIR, PathNotFound, PathNotFound},
    {ENAMETOOLONG, PathNotFound, PathNotFound},
    {ELOOP, PathNotFound, PathNotFound},
    {EMFILE, TooManyOpenFiles, TooManyOpenFiles},
    {ENFILE, TooManyOpenFiles, TooManyOpenFiles},
    {EACCES, AccessDenied, AccessDenied},
    {EPERM, AccessDenied, AccessDenied},
    {EISDIR, AccessDenied, AccessDenied},
    {ETXTBSY, AccessDenied, AccessDenied},
    {EBADF, InvalidHandle, InvalidHandle},
    {ENOMEM, InsufficientMemory, InsufficientMemory},
    {EEXIST, FileExists, FileExists},
    {EIO, DiskReadError, DiskWriteError},
    {ENOSPC, DiskWriteError, DiskWriteError},
    {EDQUOT, DiskWriteError, DiskWriteError},
    {EFBIG, DiskWriteError, DiskWriteError},
    {EROFS, DiskWriteProtected, DiskWriteProtected},
}};

// Above every errno value; a system's error number (below 2^15) and the errno value (below 2^8)
// above that.
constexpr int kDosFileErrorBase = 1 << 16;
constexpr int kSystemErrorBase = 1 << 24;
constexpr int kErrnoBits = 8;

}  // namespace

// Moves the number above the errno range so that both kinds can travel in one int: DosFileError(5)
// gives 65541, which DosErrorNumber turns back into 5 whether reading or writing.
int DosFileError(int number) { return kDosFileErrorBase + number; }

int SystemFileError(unsigned long code, int errnoValue) {
  return kSystemErrorBase + static_cast<int>(code << kErrnoBits) + errnoValue;
}

std::string FileErrorText(int error) {
  if (error >= kSystemErrorBase) return SystemMessage((error - kSystemErrorBase) >> kErrnoBits);
  if (error > kDosFileErrorBase) return ReportMessage(error - kDosFileErrorBase);
  return std::strerror(error);
}

int DosErrorNumber(int errnoValue, bool writing) {
  if (errnoValue >= kSystemErrorBase)
    return DosErrorNumber((errnoValue - kSystemErrorBase) & ((1 << kErrnoBits) - 1), writing);
  if (errnoValue > kDosFileErrorBase) return errnoValue - kDosFileErrorBase;
  for (const DosError& e : kDosErrors)
    if (e.errnoValue == errnoValue) return writing ? e.writing : e.reading;
  return GeneralFailure;
}
