#pragma once
// The presenter: what the terminal must be sent to show the in-memory screen. It is a pure
// function of the screen, of what the terminal shows now and of a few facts about the terminal;
// the terminal module writes the bytes and keeps the returned view for the next time.
#include <cstddef>
#include <string>

#include "textscreen/color_vision.h"
#include "textscreen/screen.h"
#include "textscreen/terminal_caps.h"

// What the terminal shows, as far as the bytes sent so far tell. Positions are 0-based.
struct TerminalView {
  bool known = false;  // false: nothing is known, the next presentation repaints everything
  int rows = 0;        // rows of the in-memory screen it was drawn from
  int terminalColumns = 0;
  int terminalRows = 0;
  CellGrid cells{};
  int attr = -1;          // the attribute the terminal writes in (kSgrReverse too), -1 unknown
  int cursorColumn = -1;  // -1 when unknown
  int cursorRow = -1;
  int cursorVisible = -1;  // 0 hidden, 1 shown, -1 unknown
  int lineDrawing = -1;    // 1 while the line-drawing set is selected, -1 unknown
  // The colour vision view the cells were drawn through.
  ColorView colorView = ColorView::Normal;
};

struct PresentOptions {
  bool linuxConsole = false;  // eight colours: bright foregrounds go out as bold
  bool fullRepaint = false;   // clear the whole terminal and send every cell
  int terminalColumns = 80;
  int terminalRows = 25;
  TerminalCaps caps{};  // the shortcuts the terminal has; none by default
  bool utf8 = true;     // false: a narrow character set, drawn through the line-drawing set
  bool rgb = false;     // the VGA display's exact colours
  // The colours as this view sees them.
  ColorView colorView = ColorView::Normal;
};

struct PresentCounters {
  std::size_t bytes = 0;
  int cellsSent = 0;
  int cellsSkipped = 0;
  int cursorMoves = 0;
  int colorChanges = 0;
};

struct Presentation {
  std::string bytes;
  PresentCounters counters;
  TerminalView view;  // what the terminal shows once the bytes have arrived
};

inline constexpr std::uint8_t kFullBlock = 0xDB;
// 0, 32 and 255 all show as a blank.
bool IsBlankChar(std::uint8_t ch);
// Whether two cells look alike: a blank (0, 32, 255) shows only its background, a full block
// only its foreground and blinking.
bool CellsLookSame(const Cell& a, const Cell& b);

Presentation Present(const ScreenState& screen, const TerminalView& shown,
                     const PresentOptions& options);
