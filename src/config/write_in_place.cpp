#include "config/write_in_place.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "config/file_ops.h"
#include "config/temp_files.h"
#include "textscreen/fd_io.h"

namespace {

// The file holds exactly text afterwards, on disk.
int Overwrite(int fd, std::string_view text) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
  if (const int error = WriteAll(fd, text)) return error;
  if (::ftruncate(fd, static_cast<off_t>(text.size())) != 0) return errno;
  return ::fsync(fd) != 0 ? errno : 0;
}

// The old text complete and on disk beside the file, before the file is touched.
int MakeCopy(const std::string& directory, std::string_view old, OwnFile& copy) {
  int error = 0;
  copy = CreateOwnFile(directory, "bak", error);
  if (error == 0) error = WriteAll(copy.fd, old);
  if (error == 0 && ::fsync(copy.fd) != 0) error = errno;
  if (error != 0) DiscardOwnFile(copy);
  return error;
}

// Should even the old text not go back, the copy is all that is left of it: it leaves the
// names a later save removes, as ".hueforge-XXXXXXXX.old".
void KeepCopy(OwnFile& copy) {
  const std::string kept = copy.name.substr(0, copy.name.size() - 3) + "old";
  ::rename(copy.name.c_str(), kept.c_str());
  ::close(copy.fd);
  copy.fd = -1;
}

// With the old text safe in the copy: the new text, or the old one back when that fails.
int WriteOver(int fd, std::string_view old, std::string_view text, OwnFile& copy) {
  const int error = Overwrite(fd, text);
  if (error == 0 || Overwrite(fd, old) == 0)
    DiscardOwnFile(copy);
  else
    KeepCopy(copy);
  return error;
}

int WriteOpenFile(int fd, const std::string& path, std::string_view text) {
  std::string old;
  int error = ReadAll(fd, old);
  OwnFile copy;
  if (error == 0) error = MakeCopy(DirectoryOf(path), old, copy);
  if (error == 0) error = WriteOver(fd, old, text, copy);
  return error;
}

}  // namespace

int WriteInPlace(const std::string& path, std::string_view text) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  int error = WriteOpenFile(fd, path, text);
  if (::close(fd) != 0 && errno != EINTR && error == 0) error = errno;
  return error == 0 ? SyncDirectory(DirectoryOf(path)) : error;
}
