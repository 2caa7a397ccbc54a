#pragma once
// Internal header: only src/app and its tests include it.
#include <cstddef>

// A heap's free bytes fit the status bar's three digits of thousands; the machine's free
// memory, which stands in for them where the allocator does not tell them, is shown as at
// most that.
inline constexpr std::size_t kMostShownFreeBytes = 999'999;

// The C library allocator's free bytes, read now; where it does not tell them, the free memory
// of the machine up to what the status bar shows; 0 where the system tells nothing.
std::size_t AllocatorFreeBytes();
