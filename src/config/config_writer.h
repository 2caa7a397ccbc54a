#pragma once
// The colour file as Pavix reads it, and writing it.
#include <string>

#include "version.h"

inline constexpr const char* kConfigHeader =
    "; color-config created by HUEFORGE v" HUEFORGE_VERSION;

// The 36 lines for the current table, each ended by CR LF; values as they stand, no fix-ups.
std::string ConfigFileText();
// Writes ConfigFileText to Run.ConfigFileName, replacing the old file only once the new one
// is complete; any failure ends the program through the error report.
void WriteConfigFile();
