// Reading a directory under Windows: the file system keeps the DOS attribute bits themselves,
// and lists ".." everywhere but in the root of a drive, as DOS did.
#include <windows.h>

#include <ctime>

#include "picker/dir_read.h"
#include "textscreen/utf16.h"

namespace {

// 100-nanosecond intervals from 1601 to 1970.
constexpr ULONGLONG kUnixEpochTicks = 116444736000000000ULL;
constexpr ULONGLONG kTicksPerSecond = 10000000ULL;

std::time_t UnixTimeOf(FILETIME time) {
  const ULONGLONG ticks = (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return ticks < kUnixEpochTicks
             ? 0
             : static_cast<std::time_t>((ticks - kUnixEpochTicks) / kTicksPerSecond);
}

PickEntry EntryOf(const WIN32_FIND_DATAW& found, std::string name) {
  PickEntry entry;
  entry.fullName = std::move(name);
  entry.attributes = static_cast<std::uint8_t>(found.dwFileAttributes & EntryAttribute::All);
  if ((entry.attributes & EntryAttribute::Directory) == 0)
    entry.size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
  entry.modified = UnixTimeOf(found.ftLastWriteTime);
  return entry;
}

}  // namespace

bool ReadDirectory(const std::string& dirSpec, EntryList& list, const ScanRules& rules) {
  const std::wstring pattern = WideFromUtf8(dirSpec) + L"*";
  WIN32_FIND_DATAW found{};
  const HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return true;  // a directory that cannot be read lists nothing
  bool room = true;
  do {
    std::string name = Utf8FromWide(found.cFileName);
    if (name == ".") continue;
    PickEntry entry = EntryOf(found, std::move(name));
    // ".." stands for the parent however the file system marks it.
    if (entry.fullName == kParentName) entry.attributes = EntryAttribute::Directory;
    if (!Lists(entry.attributes, entry.fullName, rules)) continue;
    room = RoomFor(list, 1) && Add(list, std::move(entry));
  } while (room && FindNextFileW(search, &found) != 0);
  FindClose(search);
  return room;
}

// The read-only bit came with the directory listing.
void SettleWriteAccess(std::string_view, PickEntry& entry) { entry.writeAccessUnknown = false; }
