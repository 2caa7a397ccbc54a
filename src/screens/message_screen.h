#pragma once
// The message-reader mock-up, shared by the message screen and the boxes screen's background.
// Internal header: only src/screens and its tests include it.
#include <array>
#include <cstddef>
#include <string_view>

#include "screens/screen_table.h"

extern const std::array<std::string_view, 12> MonthNames;  // indexed by MonthNumber - 1

// Where the status bar's free-memory figure comes from; tests put a fixed count here.
struct HeapProbe {
  std::size_t (*FreeBytes)();
};
extern HeapProbe Heap;
void ResetHeapProbe();
std::size_t AllocatorFreeBytes();  // the C library allocator's free bytes, read now

extern const ScreenTable MessageScreenTable;
