// Windows' heap does not tell what it holds free: the machine's free physical memory stands in.
#include <windows.h>

#include <algorithm>

#include "app/free_memory.h"

std::size_t AllocatorFreeBytes() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  if (GlobalMemoryStatusEx(&status) == 0) return 0;
  return static_cast<std::size_t>(
      std::min<DWORDLONG>(status.ullAvailPhys, static_cast<DWORDLONG>(kMostShownFreeBytes)));
}
