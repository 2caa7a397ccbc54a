#include "app/free_memory.h"

#if defined(__GLIBC__) && !defined(HUEFORGE_PORTABLE)
#include <malloc.h>
#elif defined(__APPLE__)
#include <malloc/malloc.h>
#else
#include <unistd.h>
#endif

// The allocator's own figure where it gives one: glibc's (mallinfo2 from 2.33 on; the older
// call counts in int, enough for a heap below 2 GB), the macOS zones'. Elsewhere the free
// physical memory stands in for it, where the system tells it.
std::size_t AllocatorFreeBytes() {
#if defined(__GLIBC__) && !defined(HUEFORGE_PORTABLE)
#if __GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33)
  return mallinfo2().fordblks;
#else
  return static_cast<unsigned int>(mallinfo().fordblks);
#endif
#elif defined(__APPLE__)
  malloc_statistics_t zones{};
  malloc_zone_statistics(nullptr, &zones);
  return zones.size_allocated - zones.size_in_use;
#elif defined(_SC_AVPHYS_PAGES)
  const long pages = ::sysconf(_SC_AVPHYS_PAGES);
  const long size = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(size)
                               : 0;
#else
  return 0;
#endif
}
