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

// How a terminal must show an in-memory cell.
ShownCell ExpectedCell(const Cell& cell, bool linuxConsole);
// Empty when every cell of the screen is shown as it should be, else the first differences.
std::string CompareWithScreen(const ReplayTerminal& term, const ScreenState& screen,
                              bool linuxConsole);
