#include "app/free_memory.h"

#include <unistd.h>

#include <algorithm>

#if defined(__GLIBC__) && !defined(HUEFORGE_PORTABLE)
#include <malloc.h>
#endif

namespace {

// Where the allocator does not tell what it holds free: the free physical memory, where the
// system tells it.
[[maybe_unused]] std::size_t FreeMemoryOfTheMachine() {
#if defined(_SC_AVPHYS_PAGES)
  const long pages = ::sysconf(_SC_AVPHYS_PAGES);
  const long size = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || size <= 0) return 0;
  return std::min(static_cast<std::size_t>(pages) * static_cast<std::size_t>(size),
                  kMostShownFreeBytes);
#else
  return 0;
#endif
}

}  // namespace

// glibc tells what its heap holds free: mallinfo2 from 2.33 on; the older call counts in int,
// enough for a heap below 2 GB.
std::size_t AllocatorFreeBytes() {
#if defined(__GLIBC__) && !defined(HUEFORGE_PORTABLE)
#if __GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33)
  return mallinfo2().fordblks;
#else
  return static_cast<unsigned int>(mallinfo().fordblks);
#endif
#else
  return FreeMemoryOfTheMachine();
#endif
}
