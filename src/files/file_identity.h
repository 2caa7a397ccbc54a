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
// The same for the file a name leads to now; false, with errno set, when there is none.
// regular: it is a regular file, not a directory or a device.
bool IdentityAt(const std::string& path, FileIdentity& identity, bool& regular);
