#include "picker/dir_scan.h"

#include <algorithm>
#include <new>
#include <optional>

#include "picker/dir_read.h"

namespace {

constexpr int kFileSearchBits = 0x2F;

ScanRules RulesFor(std::string_view fileMask, int attributes) {
  const int set = attributes & EntryAttribute::All;
  return {fileMask, (set & EntryAttribute::Directory) != 0, set != EntryAttribute::Directory,
          set & kFileSearchBits};
}

// Where an entry stands in the list: "..", the drives, then the directories, then the files.
int Group(const PickEntry& entry) {
  if (entry.fullName == kParentName) return 0;
  if (entry.drive != 0) return 1;
  return IsDirectoryEntry(entry) ? 2 : 3;
}

bool HasParentEntry(const EntryList& list) {
  return std::any_of(list.entries.begin(), list.entries.end(),
                     [](const PickEntry& entry) { return entry.fullName == kParentName; });
}

// Names without regard to case; two names that differ only in case keep their byte order, so
// that the order never depends on the one the directory gave.
bool ComesBefore(const PickEntry& a, const PickEntry& b) {
  if (Group(a) != Group(b)) return Group(a) < Group(b);
  const auto folded = [](char x, char y) {
    return static_cast<unsigned char>(CaseFolded(x)) < static_cast<unsigned char>(CaseFolded(y));
  };
  const std::string& x = a.fullName;
  const std::string& y = b.fullName;
  if (std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), folded)) return true;
  if (std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end(), folded)) return false;
  return x < y;
}

}  // namespace

// The sort works in place, so a list read with little memory left is still put in order.
void SortEntries(EntryList& list) {
  std::sort(list.entries.begin(), list.entries.end(), ComesBefore);
}

bool Lists(std::uint8_t attributes, std::string_view name, const ScanRules& rules) {
  if ((attributes & EntryAttribute::Directory) != 0)
    return rules.directories && attributes == EntryAttribute::Directory;
  return rules.files && MaskMatches(name, rules.fileMask) &&
         SearchFinds(attributes, rules.fileSearch);
}

// Room for count more records, taken from free memory now: false when it is not there.
bool RoomFor(EntryList& list, std::size_t count) {
  auto& entries = list.entries;
  if (entries.capacity() - entries.size() >= count) return true;
  // Room for the doubled list is asked for first; when that is not there, room for just the
  // records needed still lets the scan go on.
  for (const std::size_t wanted : {entries.capacity() * 2, entries.size() + count}) {
    try {
      entries.reserve(std::max(wanted, entries.size() + count));
      return true;
    } catch (const std::bad_alloc&) {}
  }
  return false;
}

bool Add(EntryList& list, PickEntry&& entry) {
  try {
    list.entries.push_back(std::move(entry));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void AddDriveEntries(EntryList& list, std::string_view letters) {
  for (const char letter : letters) {
    PickEntry entry;
    entry.fullName = std::string("[-") + letter + "-]";
    entry.attributes = EntryAttribute::Directory;
    entry.drive = letter;
    if (!RoomFor(list, 1) || !Add(list, std::move(entry))) {
      list.memoryShort = true;
      return;
    }
  }
}

bool IsDirectoryEntry(const PickEntry& entry) {
  return (entry.attributes & EntryAttribute::Directory) != 0;
}

EntryIndex EntryCount(const EntryList& list) {
  return static_cast<EntryIndex>(list.entries.size());
}

const PickEntry& EntryAt(const EntryList& list, EntryIndex position) {
  return list.entries[static_cast<std::size_t>(position - 1)];
}

PickEntry& EntryAt(EntryList& list, EntryIndex position) {
  return list.entries[static_cast<std::size_t>(position - 1)];
}

void EmptyList(EntryList& list) { std::vector<PickEntry>().swap(list.entries); }

void ScanDirectory(const std::string& dirSpec, const std::string& fileMask, int attributes,
                   const std::function<void()>& showProgress, EntryList& list) {
  EmptyList(list);
  const ScanRules rules = RulesFor(fileMask, attributes);
  if (!RoomFor(list, 2)) {
    list.memoryShort = true;
    return;
  }
  if (showProgress) showProgress();
  if (!ReadDirectory(dirSpec, list, rules)) list.memoryShort = true;
  if (rules.directories && !list.memoryShort && !HasParentEntry(list))
    AddDriveEntries(list, OtherReadyDrives(dirSpec));
  SortEntries(list);
}
