#pragma once
// Reading a colour file into the colour table.
#include <array>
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

// What the reader did with one line, for a caller that reports on a file line by line.
struct SlotSetting {
  Slot slot;
  ColorValue value;
  bool fallback;  // the value was unreadable or 0, so the slot took its reader fallback
};
struct LineFacts {
  std::size_t number = 0;  // from 1; every line end counts, a skipped comment's too
  std::string_view text;   // the line as read, before the value rule changed it
  bool comment = false;    // skipped as a comment: no key was looked for
  std::array<SlotSetting, kSlotCount> settings{};  // in the order the keys were tested
  std::size_t settingCount = 0;
};
// Called once per line of the file, in order, while the table is filled as by ReadConfigPath.
using LineObserver = void (*)(const LineFacts& facts, void* context);
struct ReadObserver {
  LineObserver onLine = nullptr;
  void* context = nullptr;
};
// ReadConfigPath, telling the observer about every line (nothing when the file does not exist).
void ReadConfigPathObserved(std::string_view path, const ReadObserver& observer);

// The value rule for a key found in the line: the line loses every blank and its first
// dropCount characters, and what is left is the slot's number (fallback when it gives 0).
// True when the fallback was taken.
bool ParseSlotValue(ConfigLine& line, std::size_t dropCount, Slot slot, ColorValue fallback);
// Runs every key test of the read order over one line; facts, when given, receive the slots set.
void ExamineConfigLine(ConfigLine& line, LineFacts* facts = nullptr);
// Every slot that is 0 takes its default.
void ApplyZeroFixUps();
