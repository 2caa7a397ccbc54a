#include "config/write_in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "config/kept_copies.h"
#include "config/replace_file.h"
#include "config/temp_files.h"

namespace {

// Held back while the file is half written: ending then would leave it so.
void HoldBreakSignals(sigset_t& previous) {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, signal);
  sigprocmask(SIG_BLOCK, &set, &previous);
}

// The file holds exactly text afterwards, on disk.
int Overwrite(int fd, std::string_view text) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
  if (const int error = WriteAllTo(fd, text)) return error;
  if (::ftruncate(fd, static_cast<off_t>(text.size())) != 0) return errno;
  return ::fsync(fd) != 0 ? errno : 0;
}

// The copy is locked before it has a name, so that no later save takes it for one whose writer
// has ended; where no lock can be had, its name says nothing of the file, and it stays.
int MakeBackup(const std::string& directory, std::string_view old, const std::string& kind,
               TempFile& backup) {
  int error = 0;
  backup = CreateTemp(directory, error);
  const bool locked = error == 0 && LockKeptCopy(backup.fd) == 0;
  if (error == 0) error = WriteAllTo(backup.fd, old);
  if (error == 0 && ::fsync(backup.fd) != 0) error = errno;
  if (error == 0) error = NameBackup(backup, directory, locked ? kind : "bak");
  if (error != 0) DiscardTemp(backup);
  return error;
}

// With the old text safe in the backup: the new text, or the old one back when that fails.
int WriteOver(int fd, std::string_view old, std::string_view text, TempFile& backup) {
  const int error = Overwrite(fd, text);
  // Should even the old text not go back, the backup keeps it.
  if (error == 0 || Overwrite(fd, old) == 0) DiscardTemp(backup);
  return error;
}

int WriteOpenFile(int fd, const std::string& path, std::string_view text) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  std::string old;
  int error = ReadAllFrom(fd, old);
  TempFile backup;
  if (error == 0) error = MakeBackup(DirectoryOf(path), old, KeptCopyKind(st.st_ino, text), backup);
  if (error == 0) error = WriteOver(fd, old, text, backup);
  if (backup.fd >= 0) ::close(backup.fd);
  return error;
}

}  // namespace

int WriteInPlace(const std::string& path, std::string_view text) {
  sigset_t previous;
  HoldBreakSignals(previous);
  int error = 0;
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) error = errno;
  if (error == 0) error = WriteOpenFile(fd, path, text);
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR && error == 0) error = errno;
  if (error == 0) error = SyncDirectory(DirectoryOf(path));
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return error;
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
