#include "failing_new.h"

#include <cstdlib>
#include <new>

std::size_t FailAllocationsFrom = std::numeric_limits<std::size_t>::max();

void* operator new(std::size_t size) {
  if (size >= FailAllocationsFrom) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
