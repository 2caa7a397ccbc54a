#pragma once
// Internal header: only src/app and its tests include it.
#include <cstddef>

// The C library allocator's free bytes, read now; 0 where the system tells nothing.
std::size_t AllocatorFreeBytes();
