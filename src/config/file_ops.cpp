#include "config/file_ops.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {

constexpr int kBreakSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FullPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  return error ? path : full.lexically_normal().string();
}

int SyncDirectory(const std::string& directory) {
  const std::string path = directory.empty() ? "." : directory;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == EACCES ? 0 : errno;
  // A file system that cannot flush a directory says EINVAL.
  const int error = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  ::close(fd);
  return error;
}

void HoldBreakSignals(sigset_t& previous) {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kBreakSignals) sigaddset(&set, signal);
  sigprocmask(SIG_BLOCK, &set, &previous);
}

bool BreakPending() {
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  for (const int signal : kBreakSignals)
    if (sigismember(&pending, signal) == 1) return true;
  return false;
}
