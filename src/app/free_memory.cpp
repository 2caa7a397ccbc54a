#include "app/free_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#else
#include <unistd.h>
#endif

// glibc says what its heap holds free; elsewhere the free physical memory stands in for it,
// where the system tells it.
std::size_t AllocatorFreeBytes() {
#if defined(__GLIBC__)
  return mallinfo2().fordblks;
#elif defined(_SC_AVPHYS_PAGES)
  const long pages = ::sysconf(_SC_AVPHYS_PAGES);
  const long size = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(size)
                               : 0;
#else
  return 0;
#endif
}
