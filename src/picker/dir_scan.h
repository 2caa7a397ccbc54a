#pragma once
// Reading one directory into the picker's entry list: "..", then the subdirectories, then the
// files matching the mask, each part by name without regard to case. At the root of a drive,
// where there is no "..", the other ready drives come first, as directory entries ("[-C-]").
// Internal header: only src/picker and its tests include it.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace EntryAttribute {
inline constexpr std::uint8_t ReadOnly = 0x01;
inline constexpr std::uint8_t Hidden = 0x02;
inline constexpr std::uint8_t System = 0x04;
inline constexpr std::uint8_t Directory = 0x10;
inline constexpr std::uint8_t Archive = 0x20;
// Every bit an entry carries; the volume label's (0x08) belongs to no entry the picker lists.
inline constexpr std::uint8_t All = ReadOnly | Hidden | System | Directory | Archive;
}  // namespace EntryAttribute

struct PickEntry {
  std::string fullName;  // the name on disk: what is opened or entered
  std::uint64_t size = 0;
  std::time_t modified = 0;
  std::uint8_t attributes = 0;
  // A file's read-only bit is worked out the first time it is drawn (SettleWriteAccess).
  bool writeAccessUnknown = false;
  char drive = 0;  // a drive's entry: its letter; entering it opens its current directory
};

// Positions in the list count from 1 and are wide enough for any directory.
using EntryIndex = std::int64_t;

struct EntryList {
  std::vector<PickEntry> entries;
  bool memoryShort = false;
};

struct SplitSpecResult {
  std::string dirSpec;
  std::string fileMask;
};

bool IsDirectoryEntry(const PickEntry& entry);
// The drives given (letters, in order) as directory entries named "[-C-]".
void AddDriveEntries(EntryList& list, std::string_view letters);
// In list order: "..", the drives, the directories, the files.
void SortEntries(EntryList& list);
EntryIndex EntryCount(const EntryList& list);
const PickEntry& EntryAt(const EntryList& list, EntryIndex position);  // from 1
PickEntry& EntryAt(EntryList& list, EntryIndex position);

// The DOS rule: a name is found by a search unless it carries a hidden, system or directory bit
// that the search attribute does not ask for.
bool SearchFinds(std::uint8_t attributes, int searchAttributes);
// A letter as names are compared, without regard to case: its capital.
char CaseFolded(char c);
// DOS wildcard matching without regard to case; name and mask split at their first dot.
bool MaskMatches(std::string_view name, std::string_view mask);

SplitSpecResult SplitSpec(std::string_view spec, std::string_view startDirectory);
// Reads the directory once; showProgress runs before the read, when there is room to start it.
void ScanDirectory(const std::string& dirSpec, const std::string& fileMask, int attributes,
                   const std::function<void()>& showProgress, EntryList& list);
// Sets the read-only bit of a file listed from dirSpec when the user may not write it.
void SettleWriteAccess(std::string_view dirSpec, PickEntry& entry);
void EmptyList(EntryList& list);

std::string ParentDirectory(std::string_view dirSpec);
std::string ChildDirectory(std::string_view dirSpec, std::string_view name);
