// The steps of a save on POSIX systems. The lock is an fcntl record lock on the file: POSIX, and
// carried between machines by NFS. Such a lock belongs to the process and goes when any of its
// descriptors of the file is closed, so the target is opened only once during a save.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>

#include "errors/error_report.h"
#include "files/file_ops.h"
#include "files/replace_steps.h"
#include "textscreen/fd_io.h"

namespace {

constexpr int kLinkHops = 40;  // as the kernel allows before ELOOP
constexpr long kLockRetryNs = 1000000;

std::string ReadLink(const std::string& path, int& error) {
  std::array<char, PATH_MAX> target{};
  const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
  if (n < 0) error = errno;
  if (static_cast<std::size_t>(n) == target.size()) error = ENAMETOOLONG;
  return error != 0 ? std::string() : std::string(target.data(), static_cast<std::size_t>(n));
}

int TryLock(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  while (::fcntl(fd, F_SETLK, &lock) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

// A file system without hard links gives the new file its name by a rename.
bool NoLinksHere(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

// A name that had no file is taken by a link, which fails when another save gave it one
// meanwhile (or took the new file for a leftover); the new file's own name then goes.
int GiveName(const std::string& from, const std::string& to, bool fresh) {
  if (fresh && ::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()), 0;
  if (fresh && !NoLinksHere(errno)) return errno == ENOENT ? EEXIST : errno;
  return ::rename(from.c_str(), to.c_str()) != 0 ? errno : 0;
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

// A directory or a device keeps its place; a FIFO put there meanwhile neither blocks the open
// nor becomes the controlling terminal.
int OpenTarget(Target& target) {
  target.fd = -1;
  struct stat st {};
  if (::stat(target.path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EACCES;
  target.names = static_cast<unsigned>(st.st_nlink);
  do {
    target.fd = ::open(target.path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (target.fd < 0 && errno == EINTR);
  return target.fd < 0 && errno != ENOENT ? errno : 0;
}

// NFS without its lock service, or a file system that has no locks: saved without them.
int WaitForLock(int fd) {
  for (;;) {
    const int error = TryLock(fd);
    if (error != EAGAIN && error != EACCES)
      return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL ? 0 : error;
    if (EndingSignalPending()) return EINTR;
    const timespec pause{0, kLockRetryNs};
    ::nanosleep(&pause, nullptr);
  }
}

// Never through a link.
int CreateOwnFileNamed(const std::string& name, int& fd) {
  do {
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? errno : 0;
}

void DiscardOwnFile(OwnFile& file) {
  if (file.fd >= 0) ::unlink(file.name.c_str());
  LeaveOwnFile(file);
}

// A link or a directory of that name is not one of ours.
void RemoveOwnFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
}

std::vector<std::string> NamesStartingWith(const std::string& directory, const std::string& start) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir))
    if (std::string_view(entry->d_name).starts_with(start)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  return names;
}

int TakeOverAttributes(int fd, const Target& target) {
  struct stat old {
  }, now{};
  if (::fstat(target.fd, &old) != 0 || ::fstat(fd, &now) != 0) return errno;
  // Only a privileged writer can give the file back to its owner; anyone else saves it as
  // their own, as every program does that replaces a file.
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
    return errno;
  const mode_t bits = old.st_mode & 07777;
  if ((now.st_mode & 07777) != bits && ::fchmod(fd, bits) != 0) return errno;
  return 0;
}

// The text is on disk and has its name: a failing close changes nothing of that.
int PutInPlace(OwnFile& temp, Target& target) {
  const int error = GiveName(temp.name, target.path, target.fd < 0);
  if (error != 0) DiscardOwnFile(temp);
  LeaveOwnFile(temp);
  return error;
}

int WriteAndFlush(int fd, std::string_view text) {
  if (const int error = WriteAll(fd, text)) return error;
  return ::fsync(fd) != 0 ? errno : 0;
}

int Overwrite(int fd, std::string_view bytes, std::size_t size) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
  if (const int error = WriteAll(fd, bytes)) return error;
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) return errno;
  return ::fsync(fd) != 0 ? errno : 0;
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
