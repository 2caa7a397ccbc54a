#include "textscreen/screen.h"

#include <algorithm>

ScreenState Screen;

namespace {

struct FrameChars {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Styles 0 blanks, 1 single, 2 double, 3 single horizontal with double vertical, 4 double
// horizontal with single vertical.
constexpr std::array<FrameChars, 5> kFrames{{
    {' ', ' ', ' ', ' ', ' ', ' '},
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
}};

constexpr std::array<std::uint8_t, 3> kLineChars{' ', 0xC4, 0xCD};

void Put(int column, int row, int attr, std::uint8_t ch) {
  if (!OnScreen(column, row)) return;
  CellAt(column, row) = Cell{ch, static_cast<std::uint8_t>(attr & 0xFF)};
}

// An unknown style is clamped, not rejected: -1 gives the blank frame and 9 gives style 4.
const FrameChars& FrameOf(int style) {
  return kFrames[static_cast<std::size_t>(std::clamp(style, 0, 4))];
}

}  // namespace

void ResetScreen(int rows) {
  Screen.rows = std::clamp(rows, 1, kMaxScreenRows);
  // Fills the grid to its full 50 rows, whatever the height, so no old text remains below the last
  // row in use.
  Screen.cells.fill(Cell{});
  Screen.cursor = CursorState{};
  Screen.colorDisplay = true;
}

bool OnScreen(int column, int row) {
  return column >= 1 && column <= kScreenColumns && row >= 1 && row <= Screen.rows;
}

// Rows lie one after another, always 80 cells apart: (1, 1) is index 0 and (80, 25) is 24 * 80 +
// 79 = 1999. Nothing is checked here, and column 81 would reach the first cell of the next row.
Cell& CellAt(int column, int row) {
  return Screen.cells[static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1))];
}

bool CursorVisible(const CursorState& cursor) { return !(cursor.top == 0 && cursor.bottom == 0); }

bool ColorDisplay() { return Screen.colorDisplay; }

// Foreground 14 on background 4 gives 16 * 4 + 14 = 78 (0x4E). A background of 8 to 15 sets bit 7,
// which is blink.
int MakeAttr(int foreground, int background) { return (16 * background + foreground) & 0xFF; }

void WriteAt(int column, int row, int attr, std::string_view text) {
  // The cut comes before the clipping: 100 characters from column -9 keep the first 80, of which
  // those for columns 1 to 70 show.
  text = text.substr(0, std::min<std::size_t>(text.size(), kScreenColumns));
  for (std::size_t i = 0; i < text.size(); ++i)
    Put(column + static_cast<int>(i), row, attr, static_cast<std::uint8_t>(text[i]));
}

void WriteColors(int column, int row, int foreground, int background, std::string_view text) {
  WriteAt(column, row, MakeAttr(foreground, background), text);
}

void WriteCentered(int row, int foreground, int background, std::string_view text) {
  // Ten characters start at column 35 and end at 44.
  WriteColors(40 - static_cast<int>(text.size() / 2), row, foreground, background, text);
}

void FillArea(int x1, int y1, int x2, int y2, int foreground, int background, std::uint8_t ch) {
  const int attr = MakeAttr(foreground, background);
  for (int row = y1; row <= y2; ++row)
    for (int column = x1; column <= x2; ++column) Put(column, row, attr, ch);
}

void ClearArea(int x1, int y1, int x2, int y2, int foreground, int background) {
  FillArea(x1, y1, x2, y2, foreground, background, ' ');
}

void DrawBox(int x1, int y1, int x2, int y2, int foreground, int background, int style) {
  const FrameChars& f = FrameOf(style);
  const int attr = MakeAttr(foreground, background);
  for (int column = x1 + 1; column < x2; ++column) {
    Put(column, y1, attr, f.horizontal);
    Put(column, y2, attr, f.horizontal);
  }
  for (int row = y1 + 1; row < y2; ++row) {
    Put(x1, row, attr, f.vertical);
    Put(x2, row, attr, f.vertical);
  }
  // The corners go last and the edges leave them out. When x1 equals x2, the right corners replace
  // the left ones.
  Put(x1, y1, attr, f.topLeft);
  Put(x2, y1, attr, f.topRight);
  Put(x1, y2, attr, f.bottomLeft);
  Put(x2, y2, attr, f.bottomRight);
}

void FillBox(int x1, int y1, int x2, int y2, int foreground, int background, int style) {
  DrawBox(x1, y1, x2, y2, foreground, background, style);
  // A box less than three columns or rows across has no inside; the ranges are then empty and
  // nothing is cleared.
  ClearArea(x1 + 1, y1 + 1, x2 - 1, y2 - 1, foreground, background);
}

void DrawHorizontalLine(int x1, int x2, int row, int foreground, int background, int style) {
  const std::uint8_t ch = kLineChars[static_cast<std::size_t>(std::clamp(style, 0, 2))];
  FillArea(x1, row, x2, row, foreground, background, ch);
}

void HideCursor() { SetCursorShape(0, 0); }

void ShowCursor() {
  if (ColorDisplay())
    SetCursorShape(6, 7);
  else
    SetCursorShape(12, 13);
}

CursorState ReadCursor() { return Screen.cursor; }

void PlaceCursor(int column, int row) {
  Screen.cursor.column = column;
  Screen.cursor.row = row;
}

void SetCursorShape(int top, int bottom) {
  Screen.cursor.top = top;
  Screen.cursor.bottom = bottom;
}
