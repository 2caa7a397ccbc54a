#pragma once
// Internal header: a Windows file handle as the C run time's descriptor, which the shared code
// passes around, and back (file_ops_windows.cpp).
#include <windows.h>

// The descriptor that now owns file (binary; the handle's own access says whether it reads or
// writes), or -1 with error set (EMFILE), the handle closed.
int DescriptorOf(HANDLE file, int& error);
HANDLE HandleOf(int fd);
