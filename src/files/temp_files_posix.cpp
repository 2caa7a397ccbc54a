#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_ops.h"
#include "files/temp_files.h"

// The locks are fcntl record locks: POSIX, and carried between machines by NFS. Such a lock
// belongs to the process and goes when any of its descriptors of the file is closed, so a file
// is opened only once while locked, and a save sweeps the directory before it makes anything
// there but its lock file, which the sweep leaves alone.
namespace {

constexpr long kLockRetryNs = 1000000;

int SetLock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  while (::fcntl(fd, F_SETLK, &lock) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

bool Busy(int error) { return error == EAGAIN || error == EACCES; }

// NFS without its lock service, or a file system that has no locks.
bool NoLocksHere(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL; }

// Locked while the name still leads to the file: a lock taken on a file already removed is
// worth nothing, and one of ours is removed only by a holder of its lock.
bool StillNamed(const std::string& name, int fd) {
  struct stat named {
  }, open{};
  return ::lstat(name.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Never through a link; a FIFO or a device put there in its place neither blocks the open nor
// becomes the controlling terminal.
int OpenOwn(const std::string& name, int flags) {
  int fd;
  do {
    fd = ::open(name.c_str(), O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The lock, waited for in short steps, so that a signal that ends the program is not kept
// waiting behind another save.
int WaitForLock(int fd) {
  for (;;) {
    const int error = SetLock(fd, F_WRLCK);
    if (!Busy(error)) return NoLocksHere(error) ? 0 : error;
    if (BreakPending()) return EINTR;
    const timespec pause{0, kLockRetryNs};
    ::nanosleep(&pause, nullptr);
  }
}

void RemoveIfUnheld(const std::string& path) {
  const int fd = OpenOwn(path, O_RDONLY);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && SetLock(fd, F_RDLCK) == 0 &&
      StillNamed(path, fd))
    ::unlink(path.c_str());
  ::close(fd);
}

}  // namespace

int CreateHeldFile(const std::string& name, int& fd) {
  fd = OpenOwn(name, O_WRONLY | O_CREAT | O_EXCL);
  if (fd < 0) return errno;
  // Between its creation and its lock another save may have taken it for a leftover.
  const int lockError = SetLock(fd, F_WRLCK);
  if ((lockError == 0 || NoLocksHere(lockError)) && StillNamed(name, fd)) return 0;
  ::close(fd);
  fd = -1;
  return lockError != 0 && !Busy(lockError) && !NoLocksHere(lockError) ? lockError : EEXIST;
}

void DiscardOwnFile(OwnFile& file) {
  if (file.fd < 0) return;
  // A name given since to another file (a save under the lock file's own name) keeps it.
  if (StillNamed(file.name, file.fd)) ::unlink(file.name.c_str());
  ::close(file.fd);
  file.fd = -1;
}

void KeepOwnFile(OwnFile& file, const std::string& name) {
  ::rename(file.name.c_str(), name.c_str());
  ::close(file.fd);
  file.fd = -1;
}

int LockDirectory(const std::string& directory, OwnFile& lock) {
  lock.name = directory + std::string(kLockName);
  for (;;) {
    lock.fd = OpenOwn(lock.name, O_WRONLY | O_CREAT);
    const int openError = errno;
    // A lock file this user may not write (left by a save run as another user, root say)
    // would bar every save here until its owner saved again: go on without it, as where the
    // file system has no locks. A directory the user may not write is refused as it is.
    if (lock.fd < 0 && openError == EACCES && ::access(lock.name.c_str(), F_OK) == 0) return 0;
    if (lock.fd < 0) return openError;
    const int error = WaitForLock(lock.fd);
    // The save before this one may have removed the file while this one waited for it.
    if (error == 0 && StillNamed(lock.name, lock.fd)) return 0;
    struct stat st {};
    const bool regular = ::fstat(lock.fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(lock.fd);
    lock.fd = -1;
    if (error != 0) return error;
    if (!regular) return EACCES;
  }
}

void UnlockDirectory(OwnFile& lock) { DiscardOwnFile(lock); }

void RemoveLeftovers(const std::string& directory) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return;  // the save itself will say what is wrong with the directory
  while (const dirent* entry = ::readdir(dir))
    if (IsOwnName(entry->d_name)) RemoveIfUnheld(directory + entry->d_name);
  ::closedir(dir);
}
