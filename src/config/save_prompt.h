#pragma once
// The question on quitting, the file-name entry and the writer.
#include <string>

#include "config/config_writer.h"

void SavePrompt();
// True when the text names an existing directory; one final "/" is ignored.
bool DirExists(std::string directory);
// The name as the entry leaves it: no blanks, no directory part that does not exist, and
// "PAVIX.COL" for nothing at all.
std::string AdjustedFileName(std::string name);
