#pragma once
// Internal header: only src/app and its tests include it.
#include <cstddef>

// The C library allocator's free bytes, read now; where it does not tell them, the free memory
// of the machine up to what the status bar shows; 0 where the system tells nothing.
std::size_t AllocatorFreeBytes();
