#include "files/write_in_place.h"

#include <unistd.h>

#include <cerrno>

#include "files/file_ops.h"
#include "files/temp_files.h"
#include "textscreen/fd_io.h"

namespace {

// The old text complete and on disk beside the file, before the file is touched.
int MakeCopy(const std::string& directory, std::string_view old, OwnFile& copy) {
  int error = 0;
  copy = CreateOwnFile(directory, "bak", error);
  if (error == 0) error = WriteAndFlush(copy.fd, old);
  if (error != 0) DiscardOwnFile(copy);
  return error;
}

// Should even the old text not go back, the copy is all that is left of it: it leaves the
// names a later save removes, as ".hueforge-XXXXXXXX.old".
void KeepCopy(OwnFile& copy) {
  KeepOwnFile(copy, copy.name.substr(0, copy.name.size() - 3) + "old");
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
  int error = 0;
  const int fd = OpenToUpdate(path, error);
  if (fd < 0) return error;
  error = WriteOpenFile(fd, path, text);
  if (::close(fd) != 0 && errno != EINTR && error == 0) error = errno;
  return error == 0 ? SyncDirectory(DirectoryOf(path)) : error;
}
