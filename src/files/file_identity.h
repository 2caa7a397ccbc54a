#pragma once
// Which file an open file or a name is, and its size and last change, for the question whether
// the file read was changed since: from stat on POSIX systems (file_identity_posix.cpp), from
// GetFileInformationByHandle on Windows (file_identity_windows.cpp), whose C run time knows no
// inode.
#include <cstdint>
#include <ctime>
#include <string>

struct FileIdentity {
  std::uint64_t device = 0;  // the device and inode; on Windows the volume and file index
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  timespec modified{};
};

// Fills identity; false when the system does not say.
bool IdentityOfOpen(int fd, FileIdentity& identity);
// What kind of file a name leads to: only a regular file is read or written, only a directory
// holds a file.
enum class FileKind { Regular, Directory, Other };

// The same for the file a name leads to now, with its kind; false, with errno set, when there
// is none.
bool IdentityAt(const std::string& path, FileIdentity& identity, FileKind& kind);
