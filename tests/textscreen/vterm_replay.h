#pragma once
// A libvterm terminal that test bytes are replayed into, read back as PC-style cells.
#include <vterm.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "textscreen/screen.h"

// Marks a colour sent as 24-bit RGB: kRgbColor | 0xRRGGBB.
inline constexpr int kRgbColor = 0x1000000;

// One cell as the emulated terminal shows it; colours are palette indices, -1 for the default.
struct ShownCell {
  char32_t ch = U' ';
  int fg = -1;
  int bg = -1;
  bool blink = false;
  bool bold = false;
  bool reverse = false;
  bool operator==(const ShownCell&) const = default;
};

// How the presenter was told to draw.
struct ShownStyle {
  bool linuxConsole = false;
  bool rgb = false;
  bool utf8 = true;
};

struct ReplayTerminal {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  int rows = 0;
  int columns = 0;
  bool cursorVisible = true;
  bool altScreen = false;
  int mouse = 0;  // the mouse reporting mode, 0 when off

  ReplayTerminal(int rowCount, int columnCount);
  ~ReplayTerminal();
  ReplayTerminal(const ReplayTerminal&) = delete;
  ReplayTerminal& operator=(const ReplayTerminal&) = delete;
};

void Feed(ReplayTerminal& term, std::string_view bytes);
ShownCell ShownAt(const ReplayTerminal& term, int column, int row);  // 0-based
VTermPos ShownCursor(const ReplayTerminal& term);                    // 0-based
std::string ShownRowText(const ReplayTerminal& term, int row);       // UTF-8

// How a terminal must show an in-memory cell.
ShownCell ExpectedCell(const Cell& cell, ShownStyle style);
// Empty when every cell of the screen looks as it should, else the first differences. What the
// eye cannot see is not compared: a blank's foreground, a full block's background.
std::string CompareWithScreen(const ReplayTerminal& term, const ScreenState& screen,
                              ShownStyle style);
std::string CompareWithScreen(const ReplayTerminal& term, const ScreenState& screen,
                              bool linuxConsole);
