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

// How a dialog is placed and what it allows: a caller starts from DefaultPickerSettings() and
// changes what it needs before PickFile.
struct PickerSettings {
  int pickerLeft = 0;  // left column of the box; 0 centres it
  int pickerTop = 0;   // the box's top row is pickerTop + 1 when it fits, else row 5
  int pickerRows = 0;  // list rows: 1 to 48 used directly, anything else means 40
  // When set, the list rows as pickerRows would give them at each screen height instead.
  int (*pickerRowsAt)(int screenRows) = nullptr;
  int pickerColumns = 5;            // name columns of the names-only layout
  bool pickerDetailed = true;       // opens in the one-column layout with sizes and dates
  bool pickerToggleAllowed = true;  // the space bar switches the layout
  bool pickerEscapeAllowed = true;  // Esc and the right button cancel
  int pickerAttributes = 0x31;      // entries asked for: directories, read-only and plain files
  int pickerFrameStyle = 1;         // DrawBox style of the frame
  PickerColorSet pickerColors{};
};

namespace PickStatusCode {
inline constexpr int Chosen = 0;
inline constexpr int Cancelled = 1;
inline constexpr int MemoryShort = 2;
inline constexpr int NoEntries = 3;
inline constexpr int NoCurrentDirectory = 99;
}  // namespace PickStatusCode

// Sets up the keyboard for the picker (run once at start-up).
void InitPicker();
// The settings every dialog starts from, its colours chosen for the display.
PickerSettings DefaultPickerSettings();

// Lists the directory and mask of spec (a mask alone means the current directory) and returns
// the full name of the file the user chose, or the empty text; pickStatus says why. Keys that
// end before a choice cancel it.
std::string PickFile(std::string_view spec, const PickerSettings& settings, int& pickStatus,
                     const KeyInput& keys);

// The current directory, or false when it cannot be read (it was removed, say).
bool ReadCurrentDirectory(std::string& directory);
// The path with a slash at its end, as a directory spec for PickFile wants it.
std::string AddSlash(std::string_view path);
// Where the directory part of a path ends: the position of its last separator ("/"; on Windows
// "\" or "/", or the colon of a bare drive), npos when it has none.
std::size_t LastSeparator(std::string_view path);
