// Windows handles as the C run time's descriptors the shared code passes around.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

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
