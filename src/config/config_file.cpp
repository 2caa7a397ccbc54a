#include "config/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "config/config_keys.h"
#include "config/run_state.h"
#include "errors/error_report.h"
#include "textscreen/text.h"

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

std::string_view TextOf(const ConfigLine& line) { return {line.text.data(), line.length}; }

std::uint64_t KeysInLine(const ConfigLine& line) { return KeysInText(TextOf(line)); }

bool IsComment(const ConfigLine& line) { return line.length > 0 && line.text[0] == ';'; }

// The stream is large; one program-wide instance keeps it off the stack.
ConfigStream Stream;
ConfigLine Line;

// The observed read keeps a copy of each line, since the value rule changes the line in place.
struct Observation {
  const ReadObserver* observer = nullptr;
  LineFacts facts;
  ConfigLine copy;
  std::size_t number = 0;
};

void ReadLine(Observation& seen) {
  ReadConfigLine(Stream, Line);
  if (seen.observer == nullptr) return;
  seen.facts = LineFacts{};
  seen.copy = Line;
  seen.facts.text = TextOf(seen.copy);
}

void Tell(Observation& seen, bool comment) {
  if (seen.observer == nullptr) return;
  seen.facts.number = ++seen.number;
  seen.facts.comment = comment;
  seen.observer->onLine(seen.facts, seen.observer->context);
}

void ReadOpenFile(const std::string& name, const ReadObserver* observer) {
  OpenConfigStream(Stream, name.c_str());
  Observation seen;
  seen.observer = observer;
  while (!ConfigStreamAtEnd(Stream)) {
    ReadLine(seen);
    while (IsComment(Line) && !ConfigStreamAtEnd(Stream)) {
      Tell(seen, true);
      ReadLine(seen);
    }
    ExamineConfigLine(Line, observer != nullptr ? &seen.facts : nullptr);
    Tell(seen, false);
  }
  SyncAllPairs();
  CloseConfigStream(Stream);
}

void ReadPath(std::string_view path, const ReadObserver* observer) {
  if (Run.ConfigFileExists)
    ReadOpenFile(std::string(path), observer);
  else
    ApplyDefaultsForMissingFile();
  ApplyZeroFixUps();
}

void Record(LineFacts* facts, Slot slot, bool fallback) {
  if (facts != nullptr)
    facts->settings[facts->settingCount++] = SlotSetting{slot, ValueOf(slot), fallback};
}

}  // namespace

void TestConfigFile(std::string_view name) { TestConfigPath(FileNameText(name)); }

void ReadConfigFile() { ReadConfigPath(FileNameText(Run.ConfigFileName)); }

void TestConfigPath(std::string_view path) {
  const std::string text(path);
  Run.ConfigFileExists = false;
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
  Run.ConfigFileExists = regular;
}

void ReadConfigPath(std::string_view path) { ReadPath(path, nullptr); }

void ReadConfigPathObserved(std::string_view path, const ReadObserver& observer) {
  ReadPath(path, &observer);
}

bool ParseSlotValue(ConfigLine& line, std::size_t dropCount, Slot slot, ColorValue fallback) {
  char* text = line.text.data();
  std::size_t length = static_cast<std::size_t>(std::remove(text, text + line.length, ' ') - text);
  const std::size_t dropped = std::min(dropCount, length);
  std::memmove(text, text + dropped, length - dropped);
  line.length = length - dropped;
  const std::int64_t number = TextToInt(std::string_view(text, line.length));
  const auto value = static_cast<ColorValue>(static_cast<std::uint16_t>(number & 0xFFFF));
  ValueOf(slot) = value != 0 ? value : fallback;
  return value == 0;
}

void ExamineConfigLine(ConfigLine& line, LineFacts* facts) {
  const auto& tests = KeyTests();
  std::uint64_t pending = KeysInLine(line);
  for (std::size_t i = 0; i < tests.size() && pending != 0; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if ((pending & bit) == 0) continue;
    const KeyTest& t = tests[i];
    Record(facts, t.slot, ParseSlotValue(line, t.key.size(), t.slot, InfoOf(t.slot).fallback));
    // The later tests see the changed line.
    pending = KeysInLine(line) & ~((bit << 1) - 1);
  }
}

void ApplyZeroFixUps() {
  for (int s = 0; s < kSlotCount; ++s) {
    const Slot slot = static_cast<Slot>(s);
    if (ValueOf(slot) == 0) ApplyDefault(slot);
  }
}
