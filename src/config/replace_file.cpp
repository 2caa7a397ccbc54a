#include "config/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "errors/error_report.h"

namespace {

constexpr int kLinkHops = 40;  // as the kernel allows before ELOOP
constexpr int kTempTries = 100;

[[noreturn]] void WriteFailed(int error) { EndWithFileError(error, true); }

// The directory part with its final "/", or "" for the current directory.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ReadLink(const std::string& path) {
  std::array<char, PATH_MAX> target{};
  const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
  if (n < 0) WriteFailed(errno);
  if (static_cast<std::size_t>(n) == target.size()) WriteFailed(ENAMETOOLONG);
  return std::string(target.data(), static_cast<std::size_t>(n));
}

struct TempFile {
  std::string name;
  int fd = -1;
};

// Removes what was written so far and ends through the report; the old file was never touched.
[[noreturn]] void Abandon(TempFile& temp, int error) {
  if (temp.fd >= 0) ::close(temp.fd);
  ::unlink(temp.name.c_str());
  WriteFailed(error);
}

// A name of fixed length, so that a long target name cannot make it too long.
TempFile CreateTemp(const std::string& directory, mode_t mode) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < kTempTries; ++attempt) {
    std::array<char, 64> base{};
    std::snprintf(base.data(), base.size(), ".hueforge-%ld-%u.tmp", static_cast<long>(::getpid()),
                  counter++);
    TempFile temp{directory + base.data(), -1};
    do {
      temp.fd =
          ::open(temp.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    } while (temp.fd < 0 && errno == EINTR);
    if (temp.fd >= 0) return temp;
    if (errno != EEXIST) WriteFailed(errno);
  }
  WriteFailed(EEXIST);
}

// The old file's owner and permission bits, so that saving changes neither.
void TakeOverAttributes(TempFile& temp, const struct stat& old) {
  struct stat now {};
  if (::fstat(temp.fd, &now) != 0) Abandon(temp, errno);
  // Only a privileged writer can give the file back to its owner; anyone else saves it as
  // their own, as every program does that replaces a file.
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      ::fchown(temp.fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
    Abandon(temp, errno);
  const mode_t bits = old.st_mode & 07777;
  if ((now.st_mode & 07777) != bits && ::fchmod(temp.fd, bits) != 0) Abandon(temp, errno);
}

void WriteAll(TempFile& temp, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(temp.fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Abandon(temp, errno);
    if (n == 0) Abandon(temp, ENOSPC);
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The rename itself is made lasting too; a file system that cannot flush a directory says EINVAL.
// By now the file is saved: a directory the user may write but not read cannot be opened to
// flush it, and that must not turn the saved file into an error.
void SyncDirectory(const std::string& directory) {
  const std::string path = directory.empty() ? "." : directory;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) return;
  if (fd < 0) WriteFailed(errno);
  if (::fsync(fd) != 0 && errno != EINVAL) {
    const int error = errno;
    ::close(fd);
    WriteFailed(error);
  }
  ::close(fd);
}

}  // namespace

std::string ResolveLinks(std::string path) {
  for (int hop = 0; hop <= kLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return path;
      WriteFailed(errno);
    }
    if (!S_ISLNK(st.st_mode)) return path;
    std::string target = ReadLink(path);
    path = target.starts_with('/') ? target : DirectoryOf(path) + target;
  }
  WriteFailed(ELOOP);
}

void ReplaceFile(const std::string& name, std::string_view text) {
  if (name.find('\0') != std::string::npos) WriteFailed(ENOENT);
  const std::string target = ResolveLinks(name);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) WriteFailed(errno);
  // Only a regular file is ever replaced; a directory or a device keeps its place.
  if (exists && !S_ISREG(old.st_mode)) WriteFailed(S_ISDIR(old.st_mode) ? EISDIR : EACCES);
  // A rename needs only the directory's permission; a file the user may not write is refused
  // as an overwrite of it would be.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) WriteFailed(errno);
  const std::string directory = DirectoryOf(target);
  TempFile temp = CreateTemp(directory, 0666);
  RemoveOnAbnormalEnd(temp.name.c_str());
  if (exists) TakeOverAttributes(temp, old);
  WriteAll(temp, text);
  if (::fsync(temp.fd) != 0) Abandon(temp, errno);
  const int fd = temp.fd;
  temp.fd = -1;
  if (::close(fd) != 0 && errno != EINTR) Abandon(temp, errno);
  if (::rename(temp.name.c_str(), target.c_str()) != 0) Abandon(temp, errno);
  RemoveOnAbnormalEnd(nullptr);
  SyncDirectory(directory);
}
