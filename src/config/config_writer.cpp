#include "config/config_writer.h"

#include <cstring>

#include "config/color_table.h"
#include "config/config_file.h"
#include "errors/error_report.h"
#include "files/file_identity.h"
#include "files/file_ops.h"
#include "textscreen/text.h"

namespace {
constexpr int kKeyWidth = 20;
constexpr const char* kLineEnd = "\r\n";

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// "PAVIX.COL" and "./PAVIX.COL" name the same place.
bool SamePlace(const std::string& a, const std::string& b) {
  return a == b || FullPath(a) == FullPath(b);
}

bool ChangedSinceRead(const std::string& path) {
  const ReadFileIdentity& read = LastReadFile;
  if (read.path.empty()) return false;
  FileIdentity now;
  FileKind kind = FileKind::Other;
  if (!IdentityAt(path, now, kind)) return false;  // gone: writing it loses nothing
  const bool sameName = SamePlace(path, read.path);
  if (!read.existed) return sameName && kind == FileKind::Regular;
  const bool sameFile = now.device == read.file.device && now.inode == read.file.inode;
  if (!sameFile) return sameName;
  return now.size != read.file.size || !SameTime(now.modified, read.file.modified);
}
}  // namespace

std::string ConfigFileText() {
  std::string out = std::string(kConfigHeader) + kLineEnd;
  for (int s = 0; s < kSlotCount; ++s) {
    const Slot slot = static_cast<Slot>(s);
    out += PadRight(InfoOf(slot).key, kKeyWidth) + IntToText(ValueOf(slot)) + kLineEnd;
  }
  return out;
}

ReplaceOutcome WriteConfigFile(const std::string& path) {
  return ReplaceFile(path, ConfigFileText());
}

ReplaceOutcome WriteConfigFileUnlessChanged(const std::string& path) {
  return ReplaceFile(path, ConfigFileText(), [&] { return ChangedSinceRead(path); });
}

void EndWithWriteFailure(const std::string& path, int error) {
  SetReportNote("hueforge: cannot write '" + path + "': " + FileErrorText(error));
  EndWithFileError(error, true);
}
