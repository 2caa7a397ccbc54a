#include "config/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>

#include "config/file_ops.h"
#include "config/temp_files.h"
#include "config/write_in_place.h"
#include "errors/error_report.h"
#include "textscreen/fd_io.h"

namespace {

constexpr int kLinkHops = 40;  // as the kernel allows before ELOOP

std::string ReadLink(const std::string& path, int& error) {
  std::array<char, PATH_MAX> target{};
  const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
  if (n < 0) error = errno;
  if (static_cast<std::size_t>(n) == target.size()) error = ENAMETOOLONG;
  return error != 0 ? std::string() : std::string(target.data(), static_cast<std::size_t>(n));
}

// The old file's owner and permission bits, so that saving changes neither.
int TakeOverAttributes(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return errno;
  // Only a privileged writer can give the file back to its owner; anyone else saves it as
  // their own, as every program does that replaces a file.
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
    return errno;
  const mode_t bits = old.st_mode & 07777;
  if ((now.st_mode & 07777) != bits && ::fchmod(fd, bits) != 0) return errno;
  return 0;
}

// The new file, complete and on disk, before it takes the old one's name.
int FillTemp(int fd, const struct stat* old, std::string_view text) {
  if (old != nullptr)
    if (const int error = TakeOverAttributes(fd, *old)) return error;
  if (const int error = WriteAll(fd, text)) return error;
  return ::fsync(fd) != 0 ? errno : 0;
}

// A new file beside the old one, renamed over it once complete.
int WriteBeside(const std::string& target, const struct stat* old, std::string_view text) {
  const std::string directory = DirectoryOf(target);
  int error = 0;
  OwnFile temp = CreateOwnFile(directory, "tmp", error);
  if (error != 0) return error;
  RemoveOnAbnormalEnd(temp.name.c_str());
  error = FillTemp(temp.fd, old, text);
  if (error == 0 && ::rename(temp.name.c_str(), target.c_str()) != 0) error = errno;
  RemoveOnAbnormalEnd(nullptr);
  if (error != 0) {
    DiscardOwnFile(temp);
    return error;
  }
  // The text is on disk and has its name: a failing close changes nothing of that.
  ::close(temp.fd);
  return SyncDirectory(directory);
}

// The checks that come before anything is made: only a regular file the user may write is
// ever replaced; a directory or a device keeps its place.
int CheckTarget(const std::string& target, struct stat& old, bool& exists) {
  exists = ::stat(target.c_str(), &old) == 0;
  if (!exists) return errno == ENOENT ? 0 : errno;
  if (!S_ISREG(old.st_mode)) return S_ISDIR(old.st_mode) ? EISDIR : EACCES;
  // A rename needs only the directory's permission; a file the user may not write is refused
  // as an overwrite of it would be.
  return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 ? errno : 0;
}

// With the directory locked.
void Replace(ReplaceOutcome& out, std::string_view text, const std::function<bool()>& keepOld) {
  RemoveLeftovers(DirectoryOf(out.target));
  if (keepOld && keepOld()) {
    out.declined = true;
    return;
  }
  struct stat old {};
  bool exists = false;
  out.error = CheckTarget(out.target, old, exists);
  if (out.error != 0) return;
  if (exists && old.st_nlink > 1)
    out.error = WriteInPlace(out.target, text);
  else
    out.error = WriteBeside(out.target, exists ? &old : nullptr, text);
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

ReplaceOutcome ReplaceFile(const std::string& name, std::string_view text,
                           const std::function<bool()>& keepOld) {
  ReplaceOutcome out;
  // The system calls take the name through c_str(), which a NUL would cut short: "a\0b" would
  // become "a".
  if (name.empty() || name.find('\0') != std::string::npos) {
    out.error = ENOENT;
    return out;
  }
  out.target = ResolveLinks(name, out.error);
  if (out.error != 0) return out;
  HoldBreakSignals();
  OwnFile lock;
  out.error = LockDirectory(DirectoryOf(out.target), lock);
  if (out.error == 0) {
    Replace(out, text, keepOld);
    UnlockDirectory(lock);
  }
  ReleaseBreakSignals();
  return out;
}
