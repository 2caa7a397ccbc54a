#pragma once
// Internal header: a Windows file handle as the C run time's descriptor, which the shared code
// passes around, and back; a name opened only to look at its file (file_ops_windows.cpp).
#include <windows.h>

#include <string>

inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The descriptor that now owns file (binary; the handle's own access says whether it reads or
// writes), or -1 with error set (EMFILE), the handle closed.
int DescriptorOf(HANDLE file, int& error);
HANDLE HandleOf(int fd);
// The file or directory a name leads to, open for its attributes alone and leaving others free
// to do anything with it meanwhile; flags are added to FILE_FLAG_BACKUP_SEMANTICS.
HANDLE OpenForLooking(const std::string& path, DWORD flags = 0);
