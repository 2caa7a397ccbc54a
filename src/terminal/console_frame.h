#pragma once
// What the Windows console is sent to show the in-memory screen: each cell as a UTF-16
// character and the console's own attribute bits, which are the PC's (blue 1, green 2, red 4,
// bright 8; the background four bits up). The console has no blinking: a blinking cell shows
// its text in the on phase and only its background in the off phase, and the console module
// redraws them on a timer. Pure functions, tested on every system.
// Internal header: only src/terminal and its tests include it.
#include <array>
#include <cstdint>
#include <vector>

#include "textscreen/color_vision.h"
#include "textscreen/screen.h"

struct ConsoleCell {
  char16_t ch = u' ';
  std::uint16_t attr = 0x07;
  bool operator==(const ConsoleCell&) const = default;
};

using ConsoleCells = std::array<ConsoleCell, kScreenColumns * kMaxScreenRows>;

// blinkOn: the phase in which blinking text is seen; view: the colour vision view the cells
// carry, each colour as the nearest of the sixteen.
ConsoleCell ConsoleCellOf(Cell cell, bool blinkOn, ColorView view = ColorView::Normal);
// The first rows of the screen as the console shows them.
void ConsoleCellsOf(const ScreenState& screen, int rows, bool blinkOn, ColorView view,
                    ConsoleCells& out);
// Whether any of the first rows holds a cell whose look changes with the blink phase.
bool AnyBlinkingShown(const ScreenState& screen, int rows);

// The cells of one row from column first to column last (from 0) that are sent in one write.
struct ConsoleRun {
  int row = 0;
  int first = 0;
  int last = 0;
  bool operator==(const ConsoleRun&) const = default;
};

// The runs that bring shown up to want over the first rows: per row, the cells from the first
// one that differs to the last; every row whole when everything is to be sent.
std::vector<ConsoleRun> ChangedRuns(const ConsoleCells& want, const ConsoleCells& shown, int rows,
                                    bool everything);
