#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>

#include "files/file_ops.h"
#include "files/replace_file.h"
#include "files/replace_steps.h"

namespace {

constexpr int kLinkHops = 40;  // as the kernel allows before ELOOP

std::string ReadLink(const std::string& path, int& error) {
  std::array<char, PATH_MAX> target{};
  const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
  if (n < 0) error = errno;
  if (static_cast<std::size_t>(n) == target.size()) error = ENAMETOOLONG;
  return error != 0 ? std::string() : std::string(target.data(), static_cast<std::size_t>(n));
}

}  // namespace

std::string ResolveLinks(std::string path, int& error) {
  error = 0;
  for (int hop = 0; hop <= kLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) error = errno;
      return path;
    }
    if (!S_ISLNK(st.st_mode)) return path;
    std::string target = ReadLink(path, error);
    if (error != 0) return path;
    path = target.starts_with('/') ? target : DirectoryOf(path) + target;
  }
  error = ELOOP;
  return path;
}

int CheckTarget(const std::string& target, bool& exists, unsigned& names) {
  struct stat old {};
  exists = ::stat(target.c_str(), &old) == 0;
  if (!exists) return errno == ENOENT ? 0 : errno;
  if (!S_ISREG(old.st_mode)) return S_ISDIR(old.st_mode) ? EISDIR : EACCES;
  names = static_cast<unsigned>(old.st_nlink);
  // A rename needs only the directory's permission; a file the user may not write is refused
  // as an overwrite of it would be.
  return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 ? errno : 0;
}

int TakeOverAttributes(int fd, const std::string& target) {
  struct stat old {
  }, now{};
  if (::stat(target.c_str(), &old) != 0 || ::fstat(fd, &now) != 0) return errno;
  // Only a privileged writer can give the file back to its owner; anyone else saves it as
  // their own, as every program does that replaces a file.
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
    return errno;
  const mode_t bits = old.st_mode & 07777;
  if ((now.st_mode & 07777) != bits && ::fchmod(fd, bits) != 0) return errno;
  return 0;
}

int PutInPlace(OwnFile& temp, const std::string& target, bool) {
  if (::rename(temp.name.c_str(), target.c_str()) != 0) {
    const int error = errno;
    DiscardOwnFile(temp);
    return error;
  }
  // The text is on disk and has its name: a failing close changes nothing of that.
  ::close(temp.fd);
  temp.fd = -1;
  return 0;
}
