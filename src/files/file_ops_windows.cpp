// Paths and handles on Windows: the full path, made by the system's own rules, which every
// file call is given; a handle as the C run time's descriptor the shared code passes around.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "files/file_ops.h"
#include "files/windows_handles.h"
#include "textscreen/utf16.h"

int DescriptorOf(HANDLE file, int& error) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
  error = fd < 0 ? EMFILE : 0;
  if (fd < 0) CloseHandle(file);
  return fd;
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

HANDLE OpenForLooking(const std::string& path, DWORD flags) {
  return CreateFileW(WideFromUtf8(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// A relative name is taken from the current directory, a name such as "D:x" from that drive's.
std::string FullPath(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return path;
    const bool fits = length < full.size();
    full.resize(length);
    if (fits) return Utf8FromWide(full);
  }
}
