// Any bytes as a colour file: the reader never crashes, and afterwards no slot is 0, whether
// it read at start-up or over a table the user already changed; what it reports line by line
// ends with the values the table holds, and what it reports of the file's end agrees with the
// bytes.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "config/color_table.h"
#include "config/config_file.h"
#include "config/run_state.h"

namespace {

std::string FuzzDir;

void RemoveFuzzDir() {
  std::error_code ignored;
  std::filesystem::remove_all(FuzzDir, ignored);
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen("PAVIX.COL", "wb");
  if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) std::abort();
}

struct Heard {
  std::array<ColorValue, kSlotCount> last{};  // the last value reported for each slot
  std::size_t lines = 0;
  bool ended = false;
  FileEndFacts end;
};

void Remember(const LineFacts& facts, void* context) {
  auto& heard = *static_cast<Heard*>(context);
  if (heard.ended || facts.number != ++heard.lines) std::abort();
  for (std::size_t i = 0; i < facts.settingCount; ++i)
    heard.last[facts.settings[i].slot] = facts.settings[i].value;
}

void RememberEnd(const FileEndFacts& facts, void* context) {
  auto& heard = *static_cast<Heard*>(context);
  heard.ended = true;
  heard.end = facts;
}

// The end as the bytes give it: the first Ctrl+Z after a byte-order mark, the size, the lines.
void CheckEnd(const Heard& heard, std::string_view bytes) {
  const FileEndFacts& end = heard.end;
  if (!heard.ended || end.lines != heard.lines || end.size != bytes.size() || end.readError != 0)
    std::abort();
  const std::size_t start = end.byteOrderMark ? 3 : 0;
  if (end.byteOrderMark != bytes.starts_with("\xEF\xBB\xBF")) std::abort();
  const std::size_t ctrlZ = bytes.find('\x1A', start);
  if (end.ctrlZ != (ctrlZ != std::string_view::npos)) std::abort();
  if (end.ctrlZ && end.ctrlZOffset != ctrlZ) std::abort();
  if ((heard.lines == 0) != (bytes.substr(start, ctrlZ - std::min(ctrlZ, start)).empty()))
    std::abort();
}

void ReadAndCheck(std::string_view bytes) {
  Run.configFileName = "PAVIX.COL";
  TestConfigFile(Run.configFileName);
  if (!Run.configFileExists) std::abort();
  Heard heard;
  ReadConfigFileObserved(Run.configFileName,
                         {.onLine = Remember, .onEnd = RememberEnd, .context = &heard});
  CheckEnd(heard, bytes);
  for (int s = 0; s < kSlotCount; ++s)
    if (heard.last[s] != 0 && heard.last[s] != ValueOf(static_cast<Slot>(s))) std::abort();
  for (int s = 0; s < kSlotCount; ++s) {
    const Slot slot = static_cast<Slot>(s);
    if (ValueOf(slot) == 0) std::abort();
    if (InfoOf(slot).paired && !(PairOf(slot) == PairFromValue(ValueOf(slot)))) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzDir = (std::filesystem::temp_directory_path() / "hueforge-fuzz-XXXXXX").string();
  if (::mkdtemp(FuzzDir.data()) == nullptr || ::chdir(FuzzDir.c_str()) != 0) std::abort();
  std::atexit(RemoveFuzzDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteInput(data, size);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ResetColorConfig();
  ReadAndCheck(bytes);
  // Over the table just read, with some slots set to 0 by hand as a screen can.
  for (int s = 0; s < kSlotCount; s += 3) ValueOf(static_cast<Slot>(s)) = 0;
  ReadAndCheck(bytes);
  return 0;
}
