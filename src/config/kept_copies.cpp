#include "config/kept_copies.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "config/temp_files.h"

namespace {

constexpr std::string_view kKeptCopyEnd = ".bak";
constexpr std::size_t kChecksumDigits = 16;

// FNV-1a: a torn write would have to match the full text in 64 bits to pass for it.
std::string ChecksumOf(std::string_view text) {
  std::uint64_t sum = 14695981039346656037ULL;
  for (const unsigned char c : text) sum = (sum ^ c) * 1099511628211ULL;
  std::array<char, kChecksumDigits + 1> digits{};
  std::snprintf(digits.data(), digits.size(), "%016llx", static_cast<unsigned long long>(sum));
  return digits.data();
}

struct Guarded {
  ino_t inode = 0;
  std::string checksum;
};

bool ParseKind(std::string_view kind, Guarded& guarded) {
  if (!kind.ends_with(kKeptCopyEnd)) return false;
  kind.remove_suffix(kKeptCopyEnd.size());
  const std::size_t dash = kind.find('-');
  if (dash == 0 || dash == std::string_view::npos || kind.size() - dash - 1 != kChecksumDigits)
    return false;
  for (const char c : kind.substr(0, dash)) {
    if (c < '0' || c > '9' || guarded.inode > (ino_t(-1) - 9) / 10) return false;
    guarded.inode = guarded.inode * 10 + static_cast<ino_t>(c - '0');
  }
  guarded.checksum = kind.substr(dash + 1);
  return true;
}

int OpenToRead(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// The regular file beside the copy, on its device, that has the guarded inode; -1 if none.
int OpenGuardedFile(const std::string& directory, dev_t device, ino_t inode) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return -1;
  int fd = -1;
  while (const dirent* entry = fd < 0 ? ::readdir(dir) : nullptr) {
    const std::string path = directory + entry->d_name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (st.st_dev != device || st.st_ino != inode) continue;
    fd = OpenToRead(path);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_ino != inode || st.st_dev != device)) {
      ::close(fd);
      fd = -1;
    }
  }
  ::closedir(dir);
  return fd;
}

// The guarded file holds a whole scheme: the new one in full, or the old one still.
bool GuardedFileIsComplete(int copyFd, int fileFd, const Guarded& guarded) {
  std::string now;
  if (ReadAllFrom(fileFd, now) != 0) return false;
  if (ChecksumOf(now) == guarded.checksum) return true;
  std::string old;
  return ReadAllFrom(copyFd, old) == 0 && old == now;
}

bool SettleOpenCopy(int copyFd, const std::string& directory, const Guarded& guarded) {
  struct stat copy {};
  if (::fstat(copyFd, &copy) != 0 || !S_ISREG(copy.st_mode)) return false;
  if (::flock(copyFd, LOCK_EX | LOCK_NB) != 0) return false;  // its writer still runs
  if (copy.st_ino == guarded.inode) return false;
  const int fileFd = OpenGuardedFile(directory, copy.st_dev, guarded.inode);
  if (fileFd < 0) return false;
  // The finished write may still be only in memory: on disk first, then the copy may go.
  const bool settled = GuardedFileIsComplete(copyFd, fileFd, guarded) && ::fsync(fileFd) == 0;
  ::close(fileFd);
  return settled;
}

}  // namespace

std::string KeptCopyKind(ino_t inode, std::string_view text) {
  return std::to_string(inode) + "-" + ChecksumOf(text) + std::string(kKeptCopyEnd);
}

int LockKeptCopy(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) != 0 ? errno : 0; }

void SettleKeptCopy(const std::string& directory, const std::string& path, std::string_view kind) {
  Guarded guarded;
  if (!ParseKind(kind, guarded)) return;
  const int copyFd = OpenToRead(path);
  if (copyFd < 0) return;
  if (SettleOpenCopy(copyFd, directory, guarded)) ::unlink(path.c_str());
  ::close(copyFd);
}
