#pragma once
// The emulated terminal as the text-screen tests read it: cells counted from 0, and compared
// with what the in-memory screen holds.
#include <vterm.h>

#include <string>
#include <string_view>

#include "support/emulated_terminal.h"
#include "textscreen/screen.h"

using ShownCell = TermCell;
using ReplayTerminal = EmulatedTerminal;

inline void Feed(ReplayTerminal& term, std::string_view bytes) { EmulatorFeed(term, bytes); }
// 0-based.
inline ShownCell ShownAt(const ReplayTerminal& term, int column, int row) {
  return EmulatorCell(term, column + 1, row + 1);
}
inline VTermPos ShownCursor(const ReplayTerminal& term) {
  const TermPos pos = EmulatorCursor(term);
  return VTermPos{pos.row - 1, pos.column - 1};
}
inline std::string ShownRowText(const ReplayTerminal& term, int row) {
  return EmulatorRowText(term, row + 1);
}

// How the presenter was told to draw.
struct ShownStyle {
  bool linuxConsole = false;
  bool rgb = false;
  bool utf8 = true;
};

// How a terminal must show an in-memory cell.
ShownCell ExpectedCell(const Cell& cell, ShownStyle style);
// Empty when every cell of the screen looks as it should, else the first differences. What the
// eye cannot see is not compared: a blank's foreground, a full block's background.
std::string CompareWithScreen(const ReplayTerminal& term, const ScreenState& screen,
                              ShownStyle style);
std::string CompareWithScreen(const ReplayTerminal& term, const ScreenState& screen,
                              bool linuxConsole);
