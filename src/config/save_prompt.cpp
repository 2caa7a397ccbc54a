// Placeholder until the save prompt lands.
#include "config/save_prompt.h"

void SavePrompt() {}
void WriteConfigFile() {}
