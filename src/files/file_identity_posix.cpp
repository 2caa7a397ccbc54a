#include <sys/stat.h>

#include "files/file_identity.h"

namespace {

// POSIX names the member st_mtim; macOS keeps its own name for it.
timespec ModifiedTime(const struct stat& st) {
#if defined(__APPLE__)
  return st.st_mtimespec;
#else
  return st.st_mtim;
#endif
}

void Take(const struct stat& st, FileIdentity& identity) {
  identity.device = static_cast<std::uint64_t>(st.st_dev);
  identity.inode = static_cast<std::uint64_t>(st.st_ino);
  identity.size = static_cast<std::int64_t>(st.st_size);
  identity.modified = ModifiedTime(st);
}

}  // namespace

bool IdentityOfOpen(int fd, FileIdentity& identity) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  Take(st, identity);
  return true;
}

bool IdentityAt(const std::string& path, FileIdentity& identity, FileKind& kind) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  Take(st, identity);
  kind = S_ISREG(st.st_mode)   ? FileKind::Regular
         : S_ISDIR(st.st_mode) ? FileKind::Directory
                               : FileKind::Other;
  return true;
}
