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

// What a read sees, for a check of the file: each line as it is examined (numbered from 1, the
// comment lines skipped before it counted), then each key found in it with the line as that
// key's test saw it and the value the slot got.
struct ConfigReadWatch {
  void* context = nullptr;
  void (*line)(void* context, int number, std::string_view text) = nullptr;
  void (*key)(void* context, Slot slot, std::string_view lineSeen, ColorValue value) = nullptr;
};
// ReadConfigPath telling the watch what it sees.
void ReadConfigPathWatched(std::string_view path, const ConfigReadWatch& watch);

// The value rule for a key found in the line: the line loses every blank and its first
// dropCount characters, and what is left is the slot's number (fallback when it gives 0).
void ParseSlotValue(ConfigLine& line, std::size_t dropCount, Slot slot, ColorValue fallback);
// Runs every key test of the read order over one line.
void ExamineConfigLine(ConfigLine& line, const ConfigReadWatch* watch = nullptr);
// Every slot that is 0 takes its default.
void ApplyZeroFixUps();
