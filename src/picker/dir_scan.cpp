#include "picker/dir_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <optional>

namespace {

constexpr std::string_view kParentName = "..";
constexpr int kScanAttributeBits = 0x37;
constexpr int kFileSearchBits = 0x2F;

// What one read of the directory lists: the subdirectories (those whose attribute byte is
// exactly "directory"), then the files the mask and the search attributes find.
struct ScanRules {
  std::string_view fileMask;
  bool directories;
  bool files;
  int fileSearch;
};

ScanRules RulesFor(std::string_view fileMask, int attributes) {
  const int set = attributes & kScanAttributeBits;
  return {fileMask, (set & EntryAttribute::Directory) != 0, set != EntryAttribute::Directory,
          set & kFileSearchBits};
}

bool DotName(std::string_view name) { return !name.empty() && name.front() == '.'; }

std::uint8_t HiddenBit(std::string_view name) {
  return name != kParentName && DotName(name) ? EntryAttribute::Hidden : 0;
}

// The attribute byte a DOS search would report, from what the file system says. Whether the
// user may write a file is left to the first time it is drawn.
std::uint8_t AttributesOf(mode_t mode, std::string_view name) {
  if (S_ISDIR(mode)) return EntryAttribute::Directory | HiddenBit(name);
  if (!S_ISREG(mode)) return EntryAttribute::System;
  return EntryAttribute::Archive | HiddenBit(name);
}

bool Lists(std::uint8_t attributes, std::string_view name, const ScanRules& rules) {
  if ((attributes & EntryAttribute::Directory) != 0)
    return rules.directories && attributes == EntryAttribute::Directory;
  return rules.files && MaskMatches(name, rules.fileMask) &&
         SearchFinds(attributes, rules.fileSearch);
}

// From the directory entry alone, whether the name may be listed: a known type settles it
// without asking the file system (links are followed, so they and unknown types are asked).
bool MayList(unsigned char type, std::string_view name, const ScanRules& rules) {
  switch (type) {
    case DT_DIR:
      return Lists(AttributesOf(S_IFDIR, name), name, rules);
    case DT_REG:
      return Lists(AttributesOf(S_IFREG, name), name, rules);
    case DT_LNK:
    case DT_UNKNOWN:
      return true;
    default:
      return Lists(EntryAttribute::System, name, rules);
  }
}

// The entry for a name, or nothing when the scan does not list it. One status read gives the
// type, the size and the time (links are followed, and one that leads nowhere is not there).
std::optional<PickEntry> ListedEntry(int dirFd, const char* name, const ScanRules& rules) {
  struct stat st {};
  if (fstatat(dirFd, name, &st, 0) != 0) return std::nullopt;
  PickEntry entry;
  entry.attributes = AttributesOf(st.st_mode, name);
  if (!Lists(entry.attributes, name, rules)) return std::nullopt;
  entry.fullName = name;
  entry.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  entry.modified = st.st_mtime;
  entry.writeAccessUnknown = S_ISREG(st.st_mode);
  return entry;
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

// Offers one name to the scan; false when memory ran short.
bool Offer(EntryList& list, int dirFd, const char* name, const ScanRules& rules) {
  std::optional<PickEntry> entry = ListedEntry(dirFd, name, rules);
  return !entry || Add(list, std::move(*entry));
}

bool AtRoot(int dirFd) {
  struct stat self {
  }, parent{};
  return fstatat(dirFd, ".", &self, 0) == 0 && fstatat(dirFd, "..", &parent, 0) == 0 &&
         self.st_dev == parent.st_dev && self.st_ino == parent.st_ino;
}

bool ReadEntries(DIR* dir, EntryList& list, const ScanRules& rules) {
  const int dirFd = dirfd(dir);
  if (!AtRoot(dirFd) && !Offer(list, dirFd, "..", rules)) return false;
  while (true) {
    if (!RoomFor(list, 1)) return false;
    const dirent* found = readdir(dir);
    if (found == nullptr) return true;
    const std::string_view name = found->d_name;
    if (name == "." || name == kParentName || !MayList(found->d_type, name, rules)) continue;
    if (!Offer(list, dirFd, found->d_name, rules)) return false;
  }
}

// Where an entry stands in the list: "..", then the directories, then the files.
int Group(const PickEntry& entry) {
  if (entry.fullName == kParentName) return 0;
  return IsDirectoryEntry(entry) ? 1 : 2;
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

// The sort works in place, so a list read with little memory left is still put in order.
void SortEntries(EntryList& list) {
  std::sort(list.entries.begin(), list.entries.end(), ComesBefore);
}

}  // namespace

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
  // An empty directory part, as the parent of a relative one gives, is the current directory.
  DIR* dir = opendir(dirSpec.empty() ? "." : dirSpec.c_str());
  if (dir == nullptr) return;  // a directory that cannot be read lists nothing
  if (!ReadEntries(dir, list, rules)) list.memoryShort = true;
  closedir(dir);
  SortEntries(list);
}

void SettleWriteAccess(std::string_view dirSpec, PickEntry& entry) {
  if (!entry.writeAccessUnknown) return;
  entry.writeAccessUnknown = false;
  // The rights the program runs with decide, as they would on opening the file; access rules
  // and read-only mounts count too.
  const std::string path = std::string(dirSpec.empty() ? "./" : dirSpec) + entry.fullName;
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
    entry.attributes |= EntryAttribute::ReadOnly;
}
