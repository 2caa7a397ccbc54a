#pragma once
// The question on quitting, the file-name entry and the writer.
#include <string>

#include "config/config_writer.h"
#include "textscreen/keys.h"

// Asks whether to save; the keys ending before the answer or the name is the same as No.
void SavePrompt(const KeyInput& keys);
// True when the text names an existing directory; one final "/" is ignored.
bool DirExists(std::string directory);
// The name as the entry leaves it: no blanks, no directory part that does not exist, and
// "PAVIX.COL" for nothing at all.
std::string AdjustedFileName(std::string name);
