#pragma once
// The state every dialog test starts from: a 25-row screen, the picker's start-up settings and
// those the load command sets.
#include <string>

#include "picker/picker.h"
#include "program_state.h"
#include "terminal/console.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

// Gives back the settings the load command opens the dialog with.
inline PickerSettings ResetPickerWorld(int rows) {
  ResetProgramState(rows);
  InitPicker();
  PickerSettings settings = DefaultPickerSettings();
  settings.pickerColumns = 5;
  settings.pickerRows = rows - 14;
  settings.pickerTop = 2;
  return settings;
}

inline std::string RowText(int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column) text += static_cast<char>(CellAt(column, row).ch);
  return text;
}

inline constexpr int kBarAttr = 0x30;   // black on cyan
inline constexpr int kFileAttr = 0x0F;  // white on black
inline constexpr int kDirAttr = 0x0E;   // yellow on black
inline constexpr int kFrameAttr = 0x17;
