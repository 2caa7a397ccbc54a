#include "picker/dir_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <optional>

#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace {

constexpr std::string_view kProgressText = "Reading files";
constexpr std::string_view kParentName = "..";
constexpr int kScanAttributeBits = 0x37;
constexpr int kFileSearchBits = 0x2F;

// What the search looks for in one pass.
struct SearchPass {
  std::string_view mask;
  int searchAttributes;
  bool directoriesOnly;  // add only entries whose attribute byte is exactly "directory"
};

bool DotName(std::string_view name) { return !name.empty() && name.front() == '.'; }

std::uint8_t HiddenBit(std::string_view name) {
  return name != kParentName && DotName(name) ? EntryAttribute::Hidden : 0;
}

// The attribute byte a DOS search would report, from what the file system says.
std::uint8_t AttributesOf(const struct stat& st, int dirFd, const char* name) {
  if (S_ISDIR(st.st_mode)) return EntryAttribute::Directory | HiddenBit(name);
  if (!S_ISREG(st.st_mode)) return EntryAttribute::System;
  // The rights the program runs with decide, as they would on opening the file.
  const bool writable = faccessat(dirFd, name, W_OK, AT_EACCESS) == 0;
  return EntryAttribute::Archive | HiddenBit(name) | (writable ? 0 : EntryAttribute::ReadOnly);
}

// From the directory entry alone, whether a pass can skip the name without asking the file
// system (plain files in the directory pass; links and unknown types are always looked at).
bool SkippableByType(unsigned char type, std::string_view name, const SearchPass& pass) {
  std::uint8_t known = 0;
  if (type == DT_DIR)
    known = EntryAttribute::Directory | HiddenBit(name);
  else if (type == DT_REG)
    known = EntryAttribute::Archive | HiddenBit(name);
  else
    return false;
  if (pass.directoriesOnly) return known != EntryAttribute::Directory;
  return !SearchFinds(known, pass.searchAttributes);
}

// The entry for a name, or nothing when the search does not deliver it (links are followed, and
// one that leads nowhere is not there).
std::optional<PickEntry> SearchEntry(int dirFd, const char* name, const SearchPass& pass) {
  struct stat st {};
  if (fstatat(dirFd, name, &st, 0) != 0) return std::nullopt;
  PickEntry entry;
  entry.attributes = AttributesOf(st, dirFd, name);
  if (pass.directoriesOnly ? entry.attributes != EntryAttribute::Directory
                           : !SearchFinds(entry.attributes, pass.searchAttributes))
    return std::nullopt;
  entry.fullName = name;
  entry.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  entry.modified = st.st_mtime;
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

// Offers one name to the pass; false when memory ran short.
bool Offer(EntryList& list, int dirFd, const char* name, const SearchPass& pass) {
  if (!MaskMatches(name, pass.mask)) return true;
  std::optional<PickEntry> entry = SearchEntry(dirFd, name, pass);
  return !entry || Add(list, std::move(*entry));
}

bool AtRoot(int dirFd) {
  struct stat self {
  }, parent{};
  return fstatat(dirFd, ".", &self, 0) == 0 && fstatat(dirFd, "..", &parent, 0) == 0 &&
         self.st_dev == parent.st_dev && self.st_ino == parent.st_ino;
}

bool ReadEntries(DIR* dir, EntryList& list, const SearchPass& pass) {
  const int dirFd = dirfd(dir);
  if (!AtRoot(dirFd) && !Offer(list, dirFd, "..", pass)) return false;
  while (true) {
    if (!RoomFor(list, 1)) return false;
    const dirent* found = readdir(dir);
    if (found == nullptr) return true;
    const std::string_view name = found->d_name;
    if (name == "." || name == kParentName) continue;
    if (SkippableByType(found->d_type, name, pass)) continue;
    if (!Offer(list, dirFd, found->d_name, pass)) return false;
  }
}

void ShowProgress(const ScanProgress& progress) {
  WriteAt(progress.column, progress.row, progress.attr, kProgressText);
  PresentScreen();
}

// One search of the directory; false when memory ran short.
bool RunPass(const std::string& dirSpec, const SearchPass& pass, const ScanProgress& progress,
             EntryList& list) {
  if (!RoomFor(list, 2)) return false;
  ShowProgress(progress);
  // An empty directory part, as the parent of a relative one gives, is the current directory.
  DIR* dir = opendir(dirSpec.empty() ? "." : dirSpec.c_str());
  if (dir == nullptr) return true;  // a directory that cannot be read lists nothing
  const bool complete = ReadEntries(dir, list, pass);
  closedir(dir);
  return complete;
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

void EmptyList(EntryList& list) { std::vector<PickEntry>().swap(list.entries); }

void ScanDirectory(const std::string& dirSpec, const std::string& fileMask, int attributes,
                   const ScanProgress& progress, EntryList& list) {
  EmptyList(list);
  const int set = attributes & kScanAttributeBits;
  bool complete = true;
  if ((set & EntryAttribute::Directory) != 0)
    complete = RunPass(dirSpec, {"*.*", EntryAttribute::Directory, true}, progress, list);
  if (complete && set != EntryAttribute::Directory)
    complete = RunPass(dirSpec, {fileMask, set & kFileSearchBits, false}, progress, list);
  if (!complete) list.memoryShort = true;
}
