// Placeholder until the reader lands.
#include "config/color_table.h"
#include "config/config_file.h"

void TestConfigFile(std::string_view) {}
void ReadConfigFile() {
  for (int s = 0; s < kSlotCount; ++s) ApplyDefault(static_cast<Slot>(s));
}
