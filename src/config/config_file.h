#pragma once
// Reading a colour file into the colour table.
#include <string_view>

// Sets Run.ConfigFileExists: whether the first 40 characters of name open as a regular file.
void TestConfigFile(std::string_view name);
// Reads Run.ConfigFileName when it exists, else applies the defaults; then the zero fix-ups.
void ReadConfigFile();
