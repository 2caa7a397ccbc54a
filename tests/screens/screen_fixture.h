#pragma once
// A fresh run for screen and menu tests: the in-memory screen and console of the given height,
// the colour table at its defaults, and inputs with scripted keys, a fixed date and a fixed
// free-memory figure.
#include <gtest/gtest.h>

#include <string>

#include "config/color_table.h"
#include "program_state.h"
#include "screens/screens.h"
#include "terminal/console.h"
#include "terminal/key_script.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

inline constexpr std::size_t kSampleFreeBytes = 123456;  // the status bar shows "123K "

// The keys the screens under test read, and the inputs that hand them over.
inline KeyScript Script;
inline ScreenInputs Inputs;

// The one reset of program-wide state for tests above the colour table.
inline void ResetScreenRun(int rows) {
  ResetProgramState(rows);
  ApplyAllDefaults();
  Script = KeyScript{};
  Inputs = ScreenInputs{.keys = Script.Input(), .freeBytes = [] { return kSampleFreeBytes; }};
}

// Scripts the keys.
inline void ScriptKeys(std::initializer_list<KeyEvent> keys) {
  Script.keys.insert(Script.keys.end(), keys.begin(), keys.end());
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetScreenRun(25); }
};

// The characters of one row from column first to last.
inline std::string TextAt(int row, int first = 1, int last = kScreenColumns) {
  std::string text;
  for (int column = first; column <= last; ++column)
    text += static_cast<char>(CellAt(column, row).ch);
  return text;
}

// The one attribute all cells of the run share, or -1 when they differ.
inline int RunAttr(int row, int first, int last) {
  const int attr = CellAt(first, row).attr;
  for (int column = first; column <= last; ++column)
    if (CellAt(column, row).attr != attr) return -1;
  return attr;
}

// A stand-in for whatever lies beneath a screen: every cell different.
inline void DrawPatternScreen() {
  for (int row = 1; row <= Screen.rows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      CellAt(column, row) = Cell{static_cast<std::uint8_t>('A' + (column + row) % 26),
                                 static_cast<std::uint8_t>((column * 7 + row) % 256)};
  PlaceCursor(11, 9);
  SetCursorShape(0, 0);
}
