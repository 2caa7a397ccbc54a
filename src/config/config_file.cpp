#include "config/config_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "config/run_state.h"
#include "errors/error_report.h"
#include "files/file_identity.h"
#include "files/open_for_reading.h"
#include "textscreen/text.h"

ReadFileIdentity LastReadFile;

namespace {

void ApplyDefaultsForMissingFile() {
  for (int s = 0; s < kSlotCount; ++s) {
    const Slot slot = static_cast<Slot>(s);
    // A slot passed over here keeps its colour from before; if that is 0, ApplyZeroFixUps still
    // gives it the default.
    if (!InfoOf(slot).keepsOnDefaults) ApplyDefault(slot);
  }
}

void SyncAllPairs() {
  for (int s = 0; s < kSlotCount; ++s) {
    const Slot slot = static_cast<Slot>(s);
    if (InfoOf(slot).paired) SyncPairFromValue(slot);
  }
}

bool IsComment(const ConfigLine& line) { return line.length > 0 && line.text[0] == ';'; }

// The stream is large; one program-wide instance keeps it off the stack.
ConfigStream Stream;
ConfigLine Line;

// fd: the file read, or -1 when there was none.
void RememberReadFile(std::string_view path, int fd) {
  LastReadFile = ReadFileIdentity{};
  LastReadFile.path = path;
  LastReadFile.existed = fd >= 0 && IdentityOfOpen(fd, LastReadFile.file);
}

// The observed read keeps a copy of each line, since the value rule changes the line in place.
struct Observation {
  const ReadObserver* observer = nullptr;
  LineFacts facts;
  ConfigLine copy;
  std::size_t lines = 0;
};

void ReadLine(Observation& seen) {
  ReadConfigLine(Stream, Line);
  if (seen.observer == nullptr) return;
  LineFacts& facts = seen.facts;
  facts = LineFacts{};
  seen.copy = Line;
  // The view points into seen.copy, so an observer can use it only until the next line is read.
  facts.text = std::string_view(seen.copy.text.data(), seen.copy.length);
  facts.end = Line.end;
  facts.cut = Line.cut;
}

void Tell(Observation& seen, bool comment) {
  ++seen.lines;
  if (seen.observer == nullptr || seen.observer->onLine == nullptr) return;
  seen.facts.number = seen.lines;
  seen.facts.comment = comment;
  seen.observer->onLine(seen.facts, seen.observer->context);
}

void TellEnd(const Observation& seen, const struct stat& st) {
  if (seen.observer == nullptr || seen.observer->onEnd == nullptr) return;
  FileEndFacts facts;
  facts.lines = seen.lines;
  facts.byteOrderMark = Stream.byteOrderMark;
  facts.ctrlZ = ConfigStreamAtCtrlZ(Stream);
  facts.ctrlZOffset = facts.ctrlZ ? ConfigStreamOffset(Stream) : 0;
  facts.size = static_cast<std::uint64_t>(st.st_size);
  facts.readError = Stream.readError;
  seen.observer->onEnd(facts, seen.observer->context);
}

void ReadOpenFile(const std::string& name, const ReadObserver* observer) {
  // Set before the open, because opening already reads the first buffer to look for the byte-order
  // mark.
  Stream.keepReadErrors = observer != nullptr && observer->onEnd != nullptr;
  OpenConfigStream(Stream, name.c_str());
  struct stat st {};
  if (::fstat(Stream.fd, &st) != 0) EndWithFileError(errno, false);
  RememberReadFile(name, Stream.fd);
  Observation seen;
  seen.observer = observer;
  while (!ConfigStreamAtEnd(Stream)) {
    ReadLine(seen);
    // A comment on the file's last line leaves this loop and goes through the key tests like any
    // other line.
    while (IsComment(Line) && !ConfigStreamAtEnd(Stream)) {
      Tell(seen, true);
      ReadLine(seen);
    }
    ExamineConfigLine(Line, observer ? &seen.facts : nullptr);
    Tell(seen, false);
  }
  SyncAllPairs();
  TellEnd(seen, st);
  CloseConfigStream(Stream);
}

void ReadPath(std::string_view path, const ReadObserver* observer) {
  if (Run.configFileExists) {
    ReadOpenFile(std::string(path), observer);
  } else {
    RememberReadFile(path, -1);
    ApplyDefaultsForMissingFile();
  }
  ApplyZeroFixUps();
}

void Record(LineFacts* facts, Slot slot, bool fallback) {
  if (facts != nullptr)
    facts->settings[facts->settingCount++] = SlotSetting{slot, ValueOf(slot), fallback};
}

}  // namespace

void TestConfigFile(std::string_view path) {
  const std::string text(path);
  Run.configFileExists = false;
  if (text.empty() || text.find('\0') != std::string::npos) return;
  // Only a regular file counts: a directory, a FIFO or a device gives the defaults. The type is
  // looked at before opening, so that nothing but a regular file is ever opened here.
  FileIdentity named;
  FileKind kind = FileKind::Other;
  if (!IdentityAt(text, named, kind) || kind != FileKind::Regular) return;
  // It may have been swapped for something else since: open without waiting and look again.
  struct stat st {};
  int error = 0;
  const int fd = OpenForReading(text, error);
  if (fd < 0) return;
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (::close(fd) != 0 && errno != EINTR) EndWithFileError(errno, false);
  Run.configFileExists = regular;
}

void ReadConfigFile(std::string_view path) { ReadPath(path, nullptr); }

void ReadConfigFileObserved(std::string_view path, const ReadObserver& observer) {
  ReadPath(path, &observer);
}

std::size_t SearchTextAt(std::string_view text, Slot slot) {
  const SlotInfo& info = InfoOf(slot);
  std::size_t at = text.find(info.key);
  if (!info.searchWithBlank) return at;
  // In "color_ashighaccent 126 color_ashigh 31" the first hit for color_ashigh, at 0, is followed
  // by a letter, so the search goes on to the one at 23.
  for (; at != std::string_view::npos; at = text.find(info.key, at + 1))
    if (text.substr(at + info.key.size()).starts_with(' ')) return at;
  return at;
}

bool ParseSlotValue(ConfigLine& line, std::size_t dropCount, Slot slot, ColorValue fallback) {
  char* text = line.text.data();
  std::size_t length = static_cast<std::size_t>(std::remove(text, text + line.length, ' ') - text);
  // Characters are dropped from the line's start, not from where the key stands: "color_entry 30"
  // leaves 30, but "x color_entry 30" leaves y30.
  const std::size_t dropped = std::min(dropCount, length);
  std::memmove(text, text + dropped, length - dropped);
  line.length = length - dropped;
  const std::int64_t number = TextToInt(std::string_view(text, line.length));
  // The low 16 bits as a signed value; 0 means not set.
  const auto value = static_cast<ColorValue>(static_cast<std::uint16_t>(number & 0xFFFF));
  // A color_asspecial line with 0 takes the fallback 14, not the default 12; 65536 has low bits of
  // 0 and counts as not set too.
  ValueOf(slot) = value != 0 ? value : fallback;
  return value == 0;
}

void ExamineConfigLine(ConfigLine& line, LineFacts* facts) {
  for (Slot slot : ReadOrder) {
    // Taken afresh for each key, since a match changes the line. After one match no blank is left,
    // so color_ashigh and color_msgbar, which need one behind them, can no longer be found.
    const std::string_view text(line.text.data(), line.length);
    if (SearchTextAt(text, slot) == std::string_view::npos) continue;
    const SlotInfo& info = InfoOf(slot);
    Record(facts, slot, ParseSlotValue(line, info.key.size(), slot, info.fallback));
  }
}

void ApplyZeroFixUps() {
  for (int s = 0; s < kSlotCount; ++s) {
    const Slot slot = static_cast<Slot>(s);
    // ApplyDefault sets a paired slot's pair as well, so this can run after SyncAllPairs.
    if (ValueOf(slot) == 0) ApplyDefault(slot);
  }
}
