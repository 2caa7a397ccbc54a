// Reading a directory through the POSIX calls: dot names are hidden, anything that is neither a
// directory nor a regular file is a system file, and the user's rights decide read-only.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "picker/dir_read.h"

namespace {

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

}  // namespace

// One tree, no drives.
std::string OtherReadyDrives(std::string_view) { return {}; }

bool ReadDirectory(const std::string& dirSpec, EntryList& list, const ScanRules& rules) {
  // An empty directory part, as the parent of a relative one gives, is the current directory.
  DIR* dir = opendir(dirSpec.empty() ? "." : dirSpec.c_str());
  if (dir == nullptr) return true;  // a directory that cannot be read lists nothing
  const bool read = ReadEntries(dir, list, rules);
  closedir(dir);
  return read;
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
