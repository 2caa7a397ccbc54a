#pragma once
// Reading one directory's names into the entry list, per system (dir_read_posix.cpp,
// dir_read_windows.cpp); the rules of what is listed are shared (dir_scan.cpp).
// Internal header: only src/picker and its tests include it.
#include <cstddef>
#include <string>
#include <string_view>

#include "picker/dir_scan.h"

inline constexpr std::string_view kParentName = "..";

// What one read of the directory lists: the subdirectories (those whose attribute byte is
// exactly "directory"), then the files the mask and the search attributes find.
struct ScanRules {
  std::string_view fileMask;
  bool directories;
  bool files;
  int fileSearch;
};

// Whether an entry with these attributes and name is listed.
bool Lists(std::uint8_t attributes, std::string_view name, const ScanRules& rules);
// Room for count more records, taken from free memory now: false when it is not there.
bool RoomFor(EntryList& list, std::size_t count);
// Appends the entry; false when memory ran short.
bool Add(EntryList& list, PickEntry&& entry);

// The drives other than dirSpec's that hold a medium, as their letters in order; none on a
// system without drives.
std::string OtherReadyDrives(std::string_view dirSpec);

// Adds the entries of the directory the rules list, ".." first unless it is a root; a directory
// that cannot be read lists nothing. False when memory ran short.
bool ReadDirectory(const std::string& dirSpec, EntryList& list, const ScanRules& rules);
