#pragma once
// Reading a colour file into the colour table.
#include <cstddef>
#include <string_view>

#include "config/color_table.h"
#include "config/config_stream.h"

// Sets Run.ConfigFileExists: whether the first 40 characters of name open as a regular file.
void TestConfigFile(std::string_view name);
// Reads Run.ConfigFileName when it exists, else applies the defaults; then the zero fix-ups.
void ReadConfigFile();
// The same pair on a path of any length, for a file picked by its full name.
void TestConfigPath(std::string_view path);
void ReadConfigPath(std::string_view path);

// The value rule for a key found in the line: the line loses every blank and its first
// dropCount characters, and what is left is the slot's number (fallback when it gives 0).
void ParseSlotValue(ConfigLine& line, std::size_t dropCount, Slot slot, ColorValue fallback);
// Runs every key test of the read order over one line.
void ExamineConfigLine(ConfigLine& line);
// Every slot that is 0 takes its default.
void ApplyZeroFixUps();
