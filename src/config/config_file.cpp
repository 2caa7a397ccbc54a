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

void ReadOpenFile(const std::string& name, const ConfigReadWatch* watch) {
  OpenConfigStream(Stream, name.c_str());
  int number = 0;
  while (!ConfigStreamAtEnd(Stream)) {
    ReadConfigLine(Stream, Line);
    ++number;
    while (IsComment(Line) && !ConfigStreamAtEnd(Stream)) {
      ReadConfigLine(Stream, Line);
      ++number;
    }
    if (watch != nullptr) watch->line(watch->context, number, TextOf(Line));
    ExamineConfigLine(Line, watch);
  }
  SyncAllPairs();
  CloseConfigStream(Stream);
}

void ReadPath(std::string_view path, const ConfigReadWatch* watch) {
  if (Run.ConfigFileExists)
    ReadOpenFile(std::string(path), watch);
  else
    ApplyDefaultsForMissingFile();
  ApplyZeroFixUps();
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

void ReadConfigPathWatched(std::string_view path, const ConfigReadWatch& watch) {
  ReadPath(path, &watch);
}

void ParseSlotValue(ConfigLine& line, std::size_t dropCount, Slot slot, ColorValue fallback) {
  char* text = line.text.data();
  std::size_t length = static_cast<std::size_t>(std::remove(text, text + line.length, ' ') - text);
  const std::size_t dropped = std::min(dropCount, length);
  std::memmove(text, text + dropped, length - dropped);
  line.length = length - dropped;
  const std::int64_t number = TextToInt(std::string_view(text, line.length));
  const auto value = static_cast<ColorValue>(static_cast<std::uint16_t>(number & 0xFFFF));
  ValueOf(slot) = value != 0 ? value : fallback;
}

void ExamineConfigLine(ConfigLine& line, const ConfigReadWatch* watch) {
  const auto& tests = KeyTests();
  std::uint64_t pending = KeysInLine(line);
  for (std::size_t i = 0; i < tests.size() && pending != 0; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if ((pending & bit) == 0) continue;
    const KeyTest& t = tests[i];
    const std::string seen = watch != nullptr ? std::string(TextOf(line)) : std::string();
    ParseSlotValue(line, t.key.size(), t.slot, InfoOf(t.slot).fallback);
    if (watch != nullptr) watch->key(watch->context, t.slot, seen, ValueOf(t.slot));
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
