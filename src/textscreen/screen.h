#pragma once
// The in-memory text screen: 80 columns by up to 50 rows of code page 437 cells and the cursor.
// Everything the program shows is drawn here;
// the terminal module brings the real terminal up to date from it.
#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int kScreenColumns = 80;
inline constexpr int kMinScreenRows = 25;
inline constexpr int kMaxScreenRows = 50;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;  // bits 0-3 foreground, 4-6 background, 7 blink
  bool operator==(const Cell&) const = default;
};

// The colours of an attribute, the blink bit left out.
constexpr int ForegroundOf(int attr) { return attr & 15; }
constexpr int BackgroundOf(int attr) { return (attr >> 4) & 7; }

// Scan lines of the cursor; (0, 0) is the hidden shape.
struct CursorState {
  int column = 1;
  int row = 1;
  int top = 6;
  int bottom = 7;
  bool operator==(const CursorState&) const = default;
};

using CellGrid = std::array<Cell, kScreenColumns * kMaxScreenRows>;

struct ScreenState {
  int rows = 25;  // rows of the in-memory screen, 25 to 50
  CellGrid cells{};
  CursorState cursor{};
  bool colorDisplay = true;  // a monochrome display has other cursor scan lines and colours
};

extern ScreenState Screen;

// Blank colour screen of the given height (capped at 50), cursor at the top left, shown.
void ResetScreen(int rows);

bool OnScreen(int column, int row);
Cell& CellAt(int column, int row);  // 1-based; the position must be on screen
bool CursorVisible(const CursorState& cursor = Screen.cursor);  // not the hidden shape
bool ColorDisplay();

int MakeAttr(int foreground, int background);

// Drawing. Positions are (column, row) from 1; what falls off the screen is not drawn, and a
// text longer than 80 characters is cut to 80. Nothing here moves the cursor.
void WriteAt(int column, int row, int attr, std::string_view text);
void WriteColors(int column, int row, int foreground, int background, std::string_view text);
void WriteCentered(int row, int foreground, int background, std::string_view text);
void ClearArea(int x1, int y1, int x2, int y2, int foreground, int background);
void FillArea(int x1, int y1, int x2, int y2, int foreground, int background, std::uint8_t ch);
void DrawBox(int x1, int y1, int x2, int y2, int foreground, int background, int style);
void FillBox(int x1, int y1, int x2, int y2, int foreground, int background, int style);
void DrawHorizontalLine(int x1, int x2, int row, int foreground, int background, int style);

// Cursor.
void HideCursor();
void ShowCursor();
CursorState ReadCursor();
void PlaceCursor(int column, int row);
void SetCursorShape(int top, int bottom);
