#include "config/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "config/file_ops.h"

// The locks are fcntl record locks: POSIX, and carried between machines by NFS. Such a lock
// belongs to the process and goes when any of its descriptors of the file is closed, so a file
// is opened only once while locked, and a save sweeps the directory before it makes anything
// there but its lock file, which the sweep leaves alone.
namespace {

constexpr std::string_view kStart = ".hueforge-";
constexpr std::string_view kLockName = ".hueforge.lock";
constexpr std::string_view kNameDigits = "0123456789abcdefghijklmnopqrstuv";
constexpr std::size_t kRandomLength = 8;
constexpr int kTries = 100;
constexpr long kLockRetryNs = 1000000;

// A name that no other save is likely to pick at the same moment; creating the file
// exclusively settles the rare case where one does.
std::string FreshName(std::string_view kind) {
  static std::uint64_t counter = 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::uint64_t z = static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
                    static_cast<std::uint64_t>(now.tv_nsec) +
                    (static_cast<std::uint64_t>(::getpid()) << 40) + (++counter << 20);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;  // splitmix64's finaliser
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  std::string name(kStart);
  for (std::size_t i = 0; i < kRandomLength; ++i, z >>= 5) name += kNameDigits[z & 31];
  return name + "." + std::string(kind);
}

bool IsOwnName(std::string_view name) {
  if (!name.starts_with(kStart) || name.size() != kStart.size() + kRandomLength + 4) return false;
  name.remove_prefix(kStart.size());
  for (const char c : name.substr(0, kRandomLength))
    if (kNameDigits.find(c) == std::string_view::npos) return false;
  name.remove_prefix(kRandomLength);
  return name == ".tmp" || name == ".bak";
}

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

int OpenToWrite(const std::string& name, int flags) {
  int fd;
  do {
    fd = ::open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags,
                0666);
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
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && SetLock(fd, F_RDLCK) == 0 &&
      StillNamed(path, fd))
    ::unlink(path.c_str());
  ::close(fd);
}

}  // namespace

OwnFile CreateOwnFile(const std::string& directory, std::string_view kind, int& error) {
  error = 0;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    OwnFile file{directory + FreshName(kind), -1};
    file.fd = OpenToWrite(file.name, O_CREAT | O_EXCL);
    if (file.fd < 0 && errno == EEXIST) continue;
    if (file.fd < 0) {
      error = errno;
      return {};
    }
    // Between its creation and its lock another save may have taken it for a leftover.
    const int lockError = SetLock(file.fd, F_WRLCK);
    if ((lockError == 0 || NoLocksHere(lockError)) && StillNamed(file.name, file.fd)) return file;
    ::close(file.fd);
    if (lockError != 0 && !Busy(lockError) && !NoLocksHere(lockError)) {
      error = lockError;
      return {};
    }
  }
  error = EEXIST;
  return {};
}

void DiscardOwnFile(OwnFile& file) {
  if (file.fd < 0) return;
  // A name given since to another file (a save under the lock file's own name) keeps it.
  if (StillNamed(file.name, file.fd)) ::unlink(file.name.c_str());
  ::close(file.fd);
  file.fd = -1;
}

int LockDirectory(const std::string& directory, OwnFile& lock) {
  lock.name = directory + std::string(kLockName);
  for (;;) {
    lock.fd = OpenToWrite(lock.name, O_CREAT);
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
