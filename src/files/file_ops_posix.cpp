#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_ops.h"
#include "textscreen/fd_io.h"

namespace {

constexpr int kBreakSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

sigset_t MaskBeforeHold;

}  // namespace

int SyncDirectory(const std::string& directory) {
  const std::string path = directory.empty() ? "." : directory;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == EACCES ? 0 : errno;
  // A file system that cannot flush a directory says EINVAL.
  const int error = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  ::close(fd);
  return error;
}

int OpenToUpdate(const std::string& path, int& error) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  error = fd < 0 ? errno : 0;
  return fd;
}

int WriteAndFlush(int fd, std::string_view text) {
  if (const int error = WriteAll(fd, text)) return error;
  return ::fsync(fd) != 0 ? errno : 0;
}

int Overwrite(int fd, std::string_view text) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
  if (const int error = WriteAll(fd, text)) return error;
  if (::ftruncate(fd, static_cast<off_t>(text.size())) != 0) return errno;
  return ::fsync(fd) != 0 ? errno : 0;
}

void HoldBreakSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kBreakSignals) sigaddset(&set, signal);
  sigprocmask(SIG_BLOCK, &set, &MaskBeforeHold);
}

void ReleaseBreakSignals() { sigprocmask(SIG_SETMASK, &MaskBeforeHold, nullptr); }

bool BreakPending() {
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  for (const int signal : kBreakSignals)
    if (sigismember(&pending, signal) == 1) return true;
  return false;
}
