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
// Which keys a line holds, found in one pass: bit i stands for KeyTests()[i].
struct LineKeys {
  std::uint64_t asWritten = 0;      // the search text occurs in the line as it is
  std::uint64_t withoutBlanks = 0;  // the key occurs once every blank is removed from the line
  // For a bit of withoutBlanks: where the key's last occurrence starts in that blank-free text
  // (a line is at most 255 characters long).
  std::array<std::uint16_t, kSlotCount> lastStart;
};
void FindLineKeys(std::string_view text, LineKeys& keys);
// The test whose key the line starts with, when the line's first run of key characters is
// exactly that key and no other key starts it; else -1.
int KeyStartingLine(std::string_view text);
