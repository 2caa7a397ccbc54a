#pragma once
// Which file an open file or a name is, and its size and last change, for the question whether
// the file read was changed since: from stat on POSIX systems (file_identity_posix.cpp), from
// GetFileInformationByHandle on Windows (file_identity_windows.cpp), whose C run time knows no
// inode.
// Internal header: only src/config and its tests include it.
#include <string>

#include "config/config_file.h"

// Fills device, inode, size and modified; false when the system does not say.
bool IdentityOfOpen(int fd, ReadFileIdentity& identity);
// The same for the file a name leads to now; false when there is none. regular: it is a
// regular file, not a directory or a device.
bool IdentityAt(const std::string& path, ReadFileIdentity& identity, bool& regular);
