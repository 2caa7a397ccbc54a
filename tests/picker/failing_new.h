#pragma once
// Tests make free memory run short: while set, every allocation of at least this many bytes
// fails as an exhausted heap would.
#include <cstddef>
#include <limits>

extern std::size_t FailAllocationsFrom;

struct MemoryShortFrom {
  explicit MemoryShortFrom(std::size_t bytes) { FailAllocationsFrom = bytes; }
  ~MemoryShortFrom() { FailAllocationsFrom = std::numeric_limits<std::size_t>::max(); }
  MemoryShortFrom(const MemoryShortFrom&) = delete;
  MemoryShortFrom& operator=(const MemoryShortFrom&) = delete;
};
