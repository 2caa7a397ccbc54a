#include "textscreen/presenter.h"

#include <algorithm>
#include <string_view>

#include "textscreen/cp437.h"
#include "textscreen/sgr.h"

namespace {

// The clear runs in the terminal's own colours, so that rows below the screen and columns past
// 80, which are never drawn on, look like the rest of the user's terminal.
constexpr std::string_view kClearAll = "\x1b[0m\x1b[2J";
constexpr std::string_view kCursorShow = "\x1b[?25h";
constexpr std::string_view kCursorHide = "\x1b[?25l";
// Beyond this a relative move is always shorter than rewriting unchanged cells.
constexpr int kMaxRewrite = 8;

struct Frame {
  const ScreenState& screen;
  const PresentOptions& options;
  int columns;  // the part of the screen the terminal can show
  int rows;
  Presentation out;
};

const Cell& CellOf(const CellGrid& cells, int column, int row) {
  return cells[static_cast<std::size_t>(row * kScreenColumns + column)];
}

std::string Csi(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) s += std::to_string(n);
  return s + final;
}

std::string AbsoluteMove(int column, int row) {
  if (column == 0) return row == 0 ? "\x1b[H" : "\x1b[" + std::to_string(row + 1) + "H";
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

void KeepShorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

// The shortest way along a row; empty when there is nothing to do.
std::string AlongRow(int from, int to) {
  if (from == to) return {};
  std::string best = Csi(to + 1, 'G');
  KeepShorter(best, to > from ? Csi(to - from, 'C') : Csi(from - to, 'D'));
  KeepShorter(best, to == 0 ? std::string("\r") : "\r" + Csi(to, 'C'));
  return best;
}

// Line feed only moves down: output processing is off and the target row is never the last
// row of a scrolling terminal, because it lies on the screen.
std::string AcrossRows(int from, int to) {
  if (from == to) return {};
  std::string best = Csi(to + 1, 'd');
  KeepShorter(best, to == from + 1 ? std::string("\n")
                    : to > from    ? Csi(to - from, 'B')
                                   : Csi(from - to, 'A'));
  return best;
}

// Rewriting unchanged cells moves the cursor too, where they are in the attribute at hand.
std::string Rewrite(const Frame& f, int row, int from, int to) {
  if (to - from > kMaxRewrite) return {};
  std::string s;
  for (int column = from; column < to; ++column) {
    const Cell& cell = CellOf(f.screen.cells, column, row);
    if (cell.attr != f.out.view.attr) return {};
    s += Cp437ToUtf8(cell.ch);
  }
  return s;
}

void MoveTo(Frame& f, int column, int row) {
  TerminalView& view = f.out.view;
  if (view.cursorColumn == column && view.cursorRow == row) return;
  std::string best = AbsoluteMove(column, row);
  const bool known = view.cursorColumn >= 0 && view.cursorRow >= 0;
  if (known)
    KeepShorter(best, AcrossRows(view.cursorRow, row) + AlongRow(view.cursorColumn, column));
  const std::string rewrite = known && row == view.cursorRow && column > view.cursorColumn
                                  ? Rewrite(f, row, view.cursorColumn, column)
                                  : std::string();
  if (!rewrite.empty() && rewrite.size() <= best.size()) {
    f.out.bytes += rewrite;
    f.out.counters.cellsSent += column - view.cursorColumn;
    f.out.counters.cellsSkipped -= column - view.cursorColumn;
  } else {
    f.out.bytes += best;
    ++f.out.counters.cursorMoves;
  }
  view.cursorColumn = column;
  view.cursorRow = row;
}

void SetAttr(Frame& f, int attr) {
  const SgrText change = SgrChange(f.out.view.attr, attr, f.options.linuxConsole);
  if (change.size == 0) return;
  f.out.bytes += change.View();
  ++f.out.counters.colorChanges;
  f.out.view.attr = attr;
}

// With automatic wrap off the cursor stays on the terminal's last column after writing there.
void SendCell(Frame& f, int column, int row) {
  const Cell& cell = CellOf(f.screen.cells, column, row);
  MoveTo(f, column, row);
  SetAttr(f, cell.attr);
  f.out.bytes += Cp437ToUtf8(cell.ch);
  ++f.out.counters.cellsSent;
  f.out.view.cursorColumn = std::min(column + 1, f.options.terminalColumns - 1);
}

bool RowUnchanged(const Frame& f, int row) {
  const auto first = static_cast<std::ptrdiff_t>(row * kScreenColumns);
  return std::equal(f.screen.cells.begin() + first, f.screen.cells.begin() + first + f.columns,
                    f.out.view.cells.begin() + first);
}

void SendRow(Frame& f, int row, bool everyCell) {
  for (int column = 0; column < f.columns; ++column) {
    if (!everyCell &&
        CellOf(f.screen.cells, column, row) == CellOf(f.out.view.cells, column, row)) {
      ++f.out.counters.cellsSkipped;
      continue;
    }
    SendCell(f, column, row);
  }
}

bool ScreenCursorVisible(const ScreenState& screen) {
  return !(screen.cursor.top == 0 && screen.cursor.bottom == 0);
}

void SetCursorVisible(Frame& f, bool visible) {
  if (f.out.view.cursorVisible == (visible ? 1 : 0)) return;
  f.out.bytes += visible ? kCursorShow : kCursorHide;
  f.out.view.cursorVisible = visible ? 1 : 0;
}

// A hidden cursor may stay wherever the drawing left it; it is placed when it is shown.
void PlaceCursorAtEnd(Frame& f) {
  if (!ScreenCursorVisible(f.screen)) return;
  MoveTo(f, std::clamp(f.screen.cursor.column - 1, 0, f.columns - 1),
         std::clamp(f.screen.cursor.row - 1, 0, f.rows - 1));
  SetCursorVisible(f, true);
}

bool NeedsFullRepaint(const ScreenState& screen, const TerminalView& shown,
                      const PresentOptions& options) {
  return options.fullRepaint || !shown.known || shown.rows != screen.rows ||
         shown.terminalColumns != options.terminalColumns ||
         shown.terminalRows != options.terminalRows;
}

}  // namespace

Presentation Present(const ScreenState& screen, const TerminalView& shown,
                     const PresentOptions& options) {
  Frame f{screen,
          options,
          std::clamp(options.terminalColumns, 1, kScreenColumns),
          std::clamp(std::min(screen.rows, options.terminalRows), 1, kMaxScreenRows),
          {}};
  const bool full = NeedsFullRepaint(screen, shown, options);
  f.out.view = full ? TerminalView{} : shown;
  if (full) f.out.bytes += kClearAll;
  if (!ScreenCursorVisible(screen)) SetCursorVisible(f, false);
  for (int row = 0; row < f.rows; ++row) {
    if (!full && RowUnchanged(f, row))
      f.out.counters.cellsSkipped += f.columns;
    else
      SendRow(f, row, full);
  }
  PlaceCursorAtEnd(f);
  f.out.view.known = true;
  f.out.view.rows = screen.rows;
  f.out.view.terminalColumns = options.terminalColumns;
  f.out.view.terminalRows = options.terminalRows;
  f.out.view.cells = screen.cells;
  f.out.counters.bytes = f.out.bytes.size();
  return f.out;
}
