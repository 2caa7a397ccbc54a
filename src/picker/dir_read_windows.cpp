// Reading a directory under Windows: the file system keeps the DOS attribute bits themselves,
// and lists ".." everywhere but in the root of a drive, as DOS did.
#include <windows.h>

#include <ctime>

#include "files/file_ops.h"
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

namespace {

// A drive is listed when it has a root (a letter GetLogicalDrives gives may be a mapping that
// is gone) and, where its medium can be taken out, one is in it.
bool DriveReady(char letter) {
  const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
  const UINT type = GetDriveTypeW(root);
  if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR) return false;
  if (type != DRIVE_REMOVABLE && type != DRIVE_CDROM) return true;
  // No "insert a disk" box from the system: a drive without a medium is just left out.
  const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
  const bool medium =
      GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0) != 0;
  SetErrorMode(before);
  return medium;
}

}  // namespace

std::string OtherReadyDrives(std::string_view dirSpec) {
  const char own =
      dirSpec.size() >= 2 && dirSpec[1] == ':' ? static_cast<char>(dirSpec[0] & ~0x20) : 0;
  const DWORD drives = GetLogicalDrives();
  std::string letters;
  for (int i = 0; i < 26; ++i) {
    const char letter = static_cast<char>('A' + i);
    if ((drives & (1u << i)) != 0 && letter != own && DriveReady(letter)) letters += letter;
  }
  return letters;
}

bool ReadDirectory(const std::string& dirSpec, EntryList& list, const ScanRules& rules) {
  const std::wstring pattern = WideFromUtf8(FullPath(dirSpec)) + L"*";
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
