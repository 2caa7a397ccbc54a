#pragma once
// The reader's key tests: the 35 keys in the order they are tested on a line, each with its
// search text and drop count, and finding which search texts occur in a line.
// Internal header: only src/config and its tests include it.
#include <array>
#include <cstdint>
#include <string_view>

#include "config/color_table.h"

// The search text is the key, plus a blank for a key that is the start of a longer one; the
// drop count is the key's own length.
struct KeyTest {
  Slot slot;
  std::string_view key;
  bool withBlank;
};

// In read order.
const std::array<KeyTest, kSlotCount>& KeyTests();
// Bit i is set when the search text of KeyTests()[i] occurs anywhere in text.
std::uint64_t KeysInText(std::string_view text);
