#include "config/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "config/config_keys.h"
#include "config/file_time.h"
#include "config/run_state.h"
#include "errors/error_report.h"
#include "textscreen/text.h"

ReadFileIdentity LastReadFile;

namespace {

void ApplyDefaultsForMissingFile() {
  for (int s = 0; s < kSlotCount; ++s) {
    const Slot slot = static_cast<Slot>(s);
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

void RememberReadFile(std::string_view path, const struct stat* st) {
  LastReadFile = ReadFileIdentity{};
  LastReadFile.path = path;
  LastReadFile.existed = st != nullptr;
  if (st == nullptr) return;
  LastReadFile.device = st->st_dev;
  LastReadFile.inode = st->st_ino;
  LastReadFile.size = st->st_size;
  LastReadFile.modified = ModifiedTime(*st);
}

// The observed read keeps a copy of each line, since the value rule changes the line in place.
struct Observation {
  const ReadObserver* observer = nullptr;
  LineFacts facts;
  ConfigLine copy;
  bool firstLine = true;
};

void ReadLine(Observation& seen) {
  ReadConfigLine(Stream, Line);
  if (seen.observer == nullptr) return;
  LineFacts& facts = seen.facts;
  facts = LineFacts{};
  seen.copy = Line;
  facts.text = std::string_view(seen.copy.text.data(), seen.copy.length);
  facts.end = Line.end;
  facts.cut = Line.cut;
  facts.byteOrderMark = seen.firstLine && Stream.byteOrderMark;
  seen.firstLine = false;
}

void Tell(Observation& seen, bool comment, std::size_t& number) {
  if (seen.observer == nullptr) return;
  seen.facts.number = ++number;
  seen.facts.comment = comment;
  seen.observer->onLine(seen.facts, seen.observer->context);
}

void ReadOpenFile(const std::string& name, const ReadObserver* observer) {
  OpenConfigStream(Stream, name.c_str());
  struct stat st {};
  if (::fstat(Stream.fd, &st) != 0) EndWithFileError(errno, false);
  RememberReadFile(name, &st);
  Observation seen;
  seen.observer = observer;
  std::size_t number = 0;
  while (!ConfigStreamAtEnd(Stream)) {
    ReadLine(seen);
    while (IsComment(Line) && !ConfigStreamAtEnd(Stream)) {
      Tell(seen, true, number);
      ReadLine(seen);
    }
    ExamineConfigLine(Line, observer ? &seen.facts : nullptr);
    Tell(seen, false, number);
  }
  SyncAllPairs();
  CloseConfigStream(Stream);
}

void ReadPath(std::string_view path, const ReadObserver* observer) {
  if (Run.configFileExists) {
    ReadOpenFile(std::string(path), observer);
  } else {
    RememberReadFile(path, nullptr);
    ApplyDefaultsForMissingFile();
  }
  ApplyZeroFixUps();
}

void Record(LineFacts* facts, Slot slot, bool fallback) {
  if (facts != nullptr)
    facts->settings[facts->settingCount++] = SlotSetting{slot, ValueOf(slot), fallback};
}

void ParseTest(ConfigLine& line, std::size_t test, LineFacts* facts) {
  const KeyTest& t = KeyTests()[test];
  Record(facts, t.slot, ParseSlotValue(line, t.key.size(), t.slot, InfoOf(t.slot).fallback));
}

// The slot takes the number's low 16 bits as a signed value, or its fallback for 0; true then.
bool TakeNumber(Slot slot, std::int64_t number, ColorValue fallback) {
  const auto value = static_cast<ColorValue>(static_cast<std::uint16_t>(number & 0xFFFF));
  ValueOf(slot) = value != 0 ? value : fallback;
  return value == 0;
}

// The value after a key that starts the line, when it is blanks and then a plain decimal
// number of at most nine digits: what the value rule would give, without the search.
bool ValueOfSimpleLine(std::string_view rest, std::int64_t& number) {
  std::size_t i = rest.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  const bool negative = rest[i] == '-';
  i += negative ? 1 : 0;
  const std::size_t digits = rest.size() - i;
  if (digits == 0 || digits > 9) return false;
  number = 0;
  for (; i < rest.size(); ++i) {
    const unsigned digit = static_cast<unsigned char>(rest[i]) - unsigned{'0'};
    if (digit > 9) return false;
    number = number * 10 + digit;
  }
  if (negative) number = -number;
  return true;
}

// A line as the writer writes it: one key at its start, then its value. Nothing else in it can
// hold a key, so it needs no search.
bool ExamineSimpleLine(ConfigLine& line, LineFacts* facts) {
  const std::string_view text(line.text.data(), line.length);
  const int test = KeyStartingLine(text);
  if (test < 0) return false;
  const KeyTest& t = KeyTests()[static_cast<std::size_t>(test)];
  std::int64_t number = 0;
  if (t.withBlank && (text.size() == t.key.size() || text[t.key.size()] != ' ')) return false;
  const std::string_view rest = text.substr(t.key.size());
  if (!ValueOfSimpleLine(rest, number)) return false;
  // The line as the value rule leaves it: the number's text.
  const std::string_view value = rest.substr(rest.find_first_not_of(' '));
  std::memmove(line.text.data(), value.data(), value.size());
  line.length = value.size();
  Record(facts, t.slot, TakeNumber(t.slot, number, InfoOf(t.slot).fallback));
  return true;
}

}  // namespace

void TestConfigFile(std::string_view path) {
  const std::string text(path);
  Run.configFileExists = false;
  if (text.empty() || text.find('\0') != std::string::npos) return;
  // Only a regular file counts: a directory, a FIFO or a device gives the defaults. The type is
  // looked at before opening, so that nothing but a regular file is ever opened here.
  struct stat st {};
  if (::stat(text.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  // It may have been swapped for something else since: open without waiting and look again.
  const int fd = ::open(text.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (::close(fd) != 0 && errno != EINTR) EndWithFileError(errno, false);
  Run.configFileExists = regular;
}

void ReadConfigFile(std::string_view path) { ReadPath(path, nullptr); }

void ReadConfigFileObserved(std::string_view path, const ReadObserver& observer) {
  ReadPath(path, observer.onLine != nullptr ? &observer : nullptr);
}

bool ParseSlotValue(ConfigLine& line, std::size_t dropCount, Slot slot, ColorValue fallback) {
  char* text = line.text.data();
  std::size_t length = static_cast<std::size_t>(std::remove(text, text + line.length, ' ') - text);
  const std::size_t dropped = std::min(dropCount, length);
  std::memmove(text, text + dropped, length - dropped);
  line.length = length - dropped;
  return TakeNumber(slot, TextToInt(std::string_view(text, line.length)), fallback);
}

// The line is searched once. The first key found as the line stands takes it; the value rule
// then leaves the line without blanks and without its first characters, so a later key is in
// the changed line exactly when it occurs in the blank-free line at or after what was dropped.
void ExamineConfigLine(ConfigLine& line, LineFacts* facts) {
  if (ExamineSimpleLine(line, facts)) return;
  LineKeys keys;
  FindLineKeys(std::string_view(line.text.data(), line.length), keys);
  if (keys.asWritten == 0) return;
  const std::size_t first = static_cast<std::size_t>(std::countr_zero(keys.asWritten));
  ParseTest(line, first, facts);
  std::size_t dropped = KeyTests()[first].key.size();
  std::uint64_t later = keys.withoutBlanks & ~((std::uint64_t{2} << first) - 1);
  for (; later != 0; later &= later - 1) {
    const std::size_t test = static_cast<std::size_t>(std::countr_zero(later));
    if (keys.lastStart[test] < dropped) continue;
    ParseTest(line, test, facts);
    dropped += KeyTests()[test].key.size();
  }
}

void ApplyZeroFixUps() {
  for (int s = 0; s < kSlotCount; ++s) {
    const Slot slot = static_cast<Slot>(s);
    if (ValueOf(slot) == 0) ApplyDefault(slot);
  }
}
