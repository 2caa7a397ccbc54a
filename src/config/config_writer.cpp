#include "config/config_writer.h"

#include "config/color_table.h"
#include "config/replace_file.h"
#include "config/run_state.h"
#include "textscreen/text.h"

namespace {
constexpr int kKeyWidth = 20;
constexpr const char* kLineEnd = "\r\n";
}  // namespace

std::string ConfigFileText() {
  std::string out = std::string(kConfigHeader) + kLineEnd;
  for (int s = 0; s < kSlotCount; ++s) {
    const Slot slot = static_cast<Slot>(s);
    out += PadRight(InfoOf(slot).key, kKeyWidth) + IntToText(ValueOf(slot)) + kLineEnd;
  }
  return out;
}

void WriteConfigFile() { ReplaceFile(Run.ConfigFileName, ConfigFileText()); }
