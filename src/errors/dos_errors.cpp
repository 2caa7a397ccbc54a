// The DOS number of a failed file operation, from the system's errno.
#include <array>
#include <cerrno>

#include "errors/error_report.h"

namespace {

struct DosError {
  int errnoValue;
  int reading;
  int writing;
};

constexpr int kGeneralFailure = 162;

constexpr std::array<DosError, 18> kDosErrors{{
    {ENOENT, 2, 2},
    {ENOTDIR, 3, 3},
    {ENAMETOOLONG, 3, 3},
    {ELOOP, 3, 3},
    {EMFILE, 4, 4},
    {ENFILE, 4, 4},
    {EACCES, 5, 5},
    {EPERM, 5, 5},
    {EISDIR, 5, 5},
    {ETXTBSY, 5, 5},
    {EBADF, 6, 6},
    {ENOMEM, 8, 8},
    {EEXIST, 80, 80},
    {EIO, 100, 101},
    {ENOSPC, 101, 101},
    {EDQUOT, 101, 101},
    {EFBIG, 101, 101},
    {EROFS, 150, 150},
}};

}  // namespace

int DosErrorNumber(int errnoValue, bool writing) {
  for (const DosError& e : kDosErrors)
    if (e.errnoValue == errnoValue) return writing ? e.writing : e.reading;
  return kGeneralFailure;
}
