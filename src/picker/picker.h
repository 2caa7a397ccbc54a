#pragma once
// The file picker: a modal dialog listing one directory, returning the chosen file's full name.
#include <string>
#include <string_view>

#include "textscreen/keys.h"

struct PickerColorSet {
  int frameForeground = 7;
  int frameBackground = 1;
  int listBackground = 0;
  int fileForeground = 15;
  int directoryForeground = 14;
  int barForeground = 0;
  int barBackground = 3;
};

// The picker's settings: given their defaults at start-up, changed by a caller before PickFile.
struct PickerSettings {
  int PickerLeft = 0;     // left column of the box; 0 centres it
  int PickerTop = 0;      // the box's top row is PickerTop + 1 when it fits, else row 5
  int PickerRows = 0;     // list rows: 1 to 48 used directly, anything else means 40
  int PickerColumns = 5;  // name columns of the names-only layout
  bool PickerDetailed = true;
  bool PickerToggleAllowed = true;
  bool PickerEscapeAllowed = true;
  int PickerAttributes = 0x31;
  int PickerFrameStyle = 1;
  PickerColorSet PickerColors{};
};

extern PickerSettings Picker;

namespace PickStatusCode {
inline constexpr int Chosen = 0;
inline constexpr int Cancelled = 1;
inline constexpr int MemoryShort = 2;
inline constexpr int NoEntries = 3;
inline constexpr int NoCurrentDirectory = 99;
}  // namespace PickStatusCode

// Gives the picker's settings their defaults (run once at start-up).
void InitPicker();

// Lists the directory and mask of spec (a mask alone means the current directory) and returns
// the full name of the file the user chose, or the empty text; pickStatus says why. Keys that
// end before a choice cancel it.
std::string PickFile(std::string_view spec, int& pickStatus, const KeyInput& keys);
