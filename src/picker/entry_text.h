#pragma once
// The texts the picker shows for its entries.
// Internal header: only src/picker and its tests include it.
#include <string>
#include <string_view>

#include "picker/dir_scan.h"

// The part of a name before its first dot, and the part after it.
std::string_view NameStem(std::string_view name);
std::string_view NameExtension(std::string_view name);
// Stem, plus "." and the extension when there is one.
std::string EntryName(const PickEntry& entry);
// What the list shows for an entry: its name in 12 columns (a longer one cut, ending in 0xAF),
// and in the detailed layout its size (in K, M and so on where the bytes do not fit eight
// columns), local date and time and attribute letters after it, 51 characters in all.
std::string EntryText(const PickEntry& entry, bool detailed);
// DirSpec and FileMask as shown on the frame's top edge, in at most width characters.
std::string PathLineText(std::string_view dirSpec, std::string_view fileMask, int width);
