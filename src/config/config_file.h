#pragma once
// Reading a colour file into the colour table.
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "config/color_table.h"
#include "config/config_stream.h"
#include "files/file_identity.h"

// Sets Run.configFileExists: whether path opens as a regular file.
void TestConfigFile(std::string_view path);
// Reads path when the test before found it, else applies the defaults; then the zero fix-ups.
void ReadConfigFile(std::string_view path);

// What the reader did with one line, for a caller that reports on a file line by line.
struct SlotSetting {
  Slot slot;
  ColorValue value;
  bool fallback;  // the value was unreadable or 0, so the slot took its reader fallback
};
struct LineFacts {
  std::size_t number = 0;  // from 1; every line end counts, a skipped comment's too
  std::string_view text;   // the line as read, before the value rule changed it
  LineEnd end = LineEnd::None;
  bool cut = false;      // longer than 255 characters: the rest was not looked at
  bool comment = false;  // skipped as a comment: no key was looked for
  std::array<SlotSetting, kSlotCount> settings{};  // in the order the keys were tested
  std::size_t settingCount = 0;
};
// How the read of a file ended, after its last line.
struct FileEndFacts {
  std::size_t lines = 0;
  bool byteOrderMark = false;     // a UTF-8 byte-order mark at the start was skipped
  bool ctrlZ = false;             // a character 26 ended the file
  std::uint64_t ctrlZOffset = 0;  // where it stands, from 0
  std::uint64_t size = 0;         // the file's size when it was opened
  int readError = 0;              // the errno of a read that failed; the read stopped there
};
// Called once per line of the file, in order, while the table is filled as by ReadConfigFile.
using LineObserver = void (*)(const LineFacts& facts, void* context);
// Called once after the last line. An observer that has it is told of a read that fails partway
// (the table then holds what the lines before gave) instead of the program ending.
using EndObserver = void (*)(const FileEndFacts& facts, void* context);
struct ReadObserver {
  LineObserver onLine = nullptr;
  EndObserver onEnd = nullptr;
  void* context = nullptr;
};
// ReadConfigFile, telling the observer about every line (nothing when the file does not exist).
// Like ReadConfigFile it follows a TestConfigFile on the same path:
//   TestConfigFile(path);
//   ReadConfigFileObserved(path, ReadObserver{OnLine, OnEnd, &report});
void ReadConfigFileObserved(std::string_view path, const ReadObserver& observer);

// The file the last read was given, as it was when it was read: a save looks at it again to
// find out whether another program changed or replaced it meanwhile.
struct ReadFileIdentity {
  std::string path;  // as given to the read; empty before the first read
  bool existed = false;
  FileIdentity file;
};
extern ReadFileIdentity LastReadFile;

// Where the slot's search text (its key, with the blank of a key that starts a longer one)
// first occurs in text, or npos.
std::size_t SearchTextAt(std::string_view text, Slot slot);
// The value rule for a key found in the line: the line loses every blank and its first
// dropCount characters, and what is left is the slot's number (fallback when it gives 0).
// True when the fallback was taken.
bool ParseSlotValue(ConfigLine& line, std::size_t dropCount, Slot slot, ColorValue fallback);
// Runs every key test of the read order over one line, each on the line as the tests before
// left it; facts, when given, receive the slots set.
void ExamineConfigLine(ConfigLine& line, LineFacts* facts = nullptr);
// Every slot that is 0 takes its default.
void ApplyZeroFixUps();
