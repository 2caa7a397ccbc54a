#include "config/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "config/kept_copies.h"
#include "errors/error_report.h"

namespace {

constexpr int kTempTries = 100;
constexpr std::string_view kTempStart = ".hueforge-";

unsigned Counter = 0;

std::string DirectoryPath(const std::string& directory) {
  return directory.empty() ? std::string(".") : directory;
}

// An unnamed file, or -1 with errno; a file system without them says so by one of these.
bool UnnamedUnsupported(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

int OpenUnnamed(const std::string& directory) {
  int fd;
  do {
    fd = ::open(DirectoryPath(directory).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The name is registered before the file exists, so that no signal can come between its
// creation and its registration.
TempFile CreateNamed(const std::string& directory, int& error) {
  for (int attempt = 0; attempt < kTempTries; ++attempt) {
    TempFile temp{OwnTempName(directory, "tmp"), -1};
    RemoveOnAbnormalEnd(temp.name.c_str());
    do {
      temp.fd =
          ::open(temp.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (temp.fd < 0 && errno == EINTR);
    if (temp.fd >= 0) return temp;
    RemoveOnAbnormalEnd(nullptr);
    if (errno != EEXIST) {
      error = errno;
      return {};
    }
  }
  error = EEXIST;
  return {};
}

// Links the open file under name: through /proc, which any user may do, else by the
// descriptor, which needs a privilege.
int LinkOpenFile(int fd, const std::string& name) {
  std::array<char, 64> proc{};
  std::snprintf(proc.data(), proc.size(), "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, proc.data(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return errno;
}

// A name made by OwnTempName in any process: its process id, and kind, what follows "PID-N.".
struct OwnedName {
  long pid = 0;  // 0 when the name is not one of ours
  std::string_view kind;
};

OwnedName ParseTempName(std::string_view name) {
  if (!name.starts_with(kTempStart)) return {};
  name.remove_prefix(kTempStart.size());
  const std::size_t dash = name.find('-');
  const std::size_t dot = name.find('.');
  if (dash == 0 || dash == std::string_view::npos || dot == std::string_view::npos ||
      dash + 1 >= dot)
    return {};
  long pid = 0;
  for (std::size_t i = 0; i < dot; ++i) {
    const char c = name[i];
    if (i == dash) continue;
    if (c < '0' || c > '9') return {};
    if (i < dash) pid = pid * 10 + (c - '0');
    if (pid > 1L << 30) return {};
  }
  return {pid, name.substr(dot + 1)};
}

bool IsStale(const std::string& path, long pid) {
  if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) return false;
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace

std::string OwnTempName(const std::string& directory, std::string_view kind) {
  std::array<char, 64> base{};
  std::snprintf(base.data(), base.size(), ".hueforge-%ld-%u.%.*s", static_cast<long>(::getpid()),
                Counter++, static_cast<int>(kind.size()), kind.data());
  return directory + base.data();
}

TempFile CreateTemp(const std::string& directory, int& error, bool unnamed) {
  error = 0;
  if (!unnamed) return CreateNamed(directory, error);
  const int fd = OpenUnnamed(directory);
  if (fd >= 0) return TempFile{"", fd};
  if (!UnnamedUnsupported(errno)) {
    error = errno;
    return {};
  }
  return CreateNamed(directory, error);
}

int NameTemp(TempFile& temp, const std::string& directory) {
  for (int attempt = 0; attempt < kTempTries && temp.name.empty(); ++attempt) {
    std::string name = OwnTempName(directory, "tmp");
    RemoveOnAbnormalEnd(name.c_str());
    const int error = LinkOpenFile(temp.fd, name);
    if (error == 0) temp.name = std::move(name);
    if (error == 0 || error == EEXIST) continue;
    RemoveOnAbnormalEnd(nullptr);
    return error;
  }
  return temp.name.empty() ? EEXIST : 0;
}

int NameBackup(TempFile& temp, const std::string& directory, std::string_view kind) {
  for (int attempt = 0; attempt < kTempTries; ++attempt) {
    std::string name = OwnTempName(directory, kind);
    const int error = temp.name.empty()                              ? LinkOpenFile(temp.fd, name)
                      : ::link(temp.name.c_str(), name.c_str()) == 0 ? 0
                                                                     : errno;
    if (error == EEXIST) continue;
    if (error != 0) return error;
    if (!temp.name.empty()) ::unlink(temp.name.c_str());
    RemoveOnAbnormalEnd(nullptr);
    temp.name = std::move(name);
    return 0;
  }
  return EEXIST;
}

void DiscardTemp(TempFile& temp) {
  if (temp.fd >= 0) ::close(temp.fd);
  temp.fd = -1;
  if (!temp.name.empty()) ::unlink(temp.name.c_str());
  RemoveOnAbnormalEnd(nullptr);
}

void RemoveStaleTemps(const std::string& directory) {
  DIR* dir = ::opendir(DirectoryPath(directory).c_str());
  if (dir == nullptr) return;  // the save itself will say what is wrong with the directory
  while (const dirent* entry = ::readdir(dir)) {
    const OwnedName owned = ParseTempName(entry->d_name);
    const std::string path = directory + entry->d_name;
    if (owned.pid == 0 || !IsStale(path, owned.pid)) continue;
    if (owned.kind == "tmp")
      ::unlink(path.c_str());
    else
      SettleKeptCopy(directory, path, owned.kind);
  }
  ::closedir(dir);
}

int WriteAllTo(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int ReadAllFrom(int fd, std::string& text) {
  char chunk[16 * 1024];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    text.append(chunk, static_cast<std::size_t>(n));
    at += n;
  }
}
