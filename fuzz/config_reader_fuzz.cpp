// Any bytes as a colour file: the reader never crashes, and afterwards no slot is 0, whether
// it read at start-up or over a table the user already changed; what it reports line by line
// ends with the values the table holds.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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

// The last value reported for each slot.
void Remember(const LineFacts& facts, void* context) {
  auto& last = *static_cast<std::array<ColorValue, kSlotCount>*>(context);
  for (std::size_t i = 0; i < facts.settingCount; ++i)
    last[facts.settings[i].slot] = facts.settings[i].value;
}

void ReadAndCheck() {
  Run.configFileName = "PAVIX.COL";
  TestConfigFile(Run.configFileName);
  if (!Run.configFileExists) std::abort();
  std::array<ColorValue, kSlotCount> last{};
  ReadConfigFileObserved(Run.configFileName, ReadObserver{Remember, &last});
  for (int s = 0; s < kSlotCount; ++s)
    if (last[s] != 0 && last[s] != ValueOf(static_cast<Slot>(s))) std::abort();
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
  ResetColorConfig();
  ReadAndCheck();
  // Over the table just read, with some slots set to 0 by hand as a screen can.
  for (int s = 0; s < kSlotCount; s += 3) ValueOf(static_cast<Slot>(s)) = 0;
  ReadAndCheck();
  return 0;
}
