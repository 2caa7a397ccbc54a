// Placeholders until the colour-file code and the load command land.
#include "config/color_table.h"
#include "config/config_file.h"
#include "config/load_alternative.h"
#include "config/save_prompt.h"

void TestConfigFile(std::string_view) {}
void ReadConfigFile() {
  for (int s = 0; s < kSlotCount; ++s) ApplyDefault(static_cast<Slot>(s));
}
void SavePrompt() {}
void WriteConfigFile() {}
void LoadAlternative() {}
