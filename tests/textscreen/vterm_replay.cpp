#include "vterm_replay.h"

#include <algorithm>

#include "textscreen/cp437.h"
#include "textscreen/sgr.h"

ShownCell ExpectedCell(const Cell& cell, bool linuxConsole) {
  const int fg = cell.attr & 15;
  ShownCell shown;
  shown.ch = Cp437ToUnicode(cell.ch);
  shown.bold = linuxConsole && fg >= 8;
  shown.fg = AnsiColor(fg & 7) + (fg >= 8 && !linuxConsole ? 8 : 0);
  shown.bg = AnsiColor((cell.attr >> 4) & 7);
  shown.blink = (cell.attr & 0x80) != 0;
  return shown;
}

std::string CompareWithScreen(const ReplayTerminal& term, const ScreenState& screen,
                              bool linuxConsole) {
  std::string report;
  int differences = 0;
  const int rows = std::min(screen.rows, term.rows);
  const int columns = std::min(kScreenColumns, term.columns);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const Cell& cell = screen.cells[static_cast<std::size_t>(row * kScreenColumns + column)];
      const ShownCell want = ExpectedCell(cell, linuxConsole);
      const ShownCell got = ShownAt(term, column, row);
      if (want == got || ++differences > 5) continue;
      report += "(" + std::to_string(column + 1) + "," + std::to_string(row + 1) + "): want " +
                DescribeCell(want) + ", shown " + DescribeCell(got) + "\n";
    }
  return report;
}
