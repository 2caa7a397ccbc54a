#pragma once
// Compares what the terminal shows with a picture typed in as text: one string of characters
// and one string of colour letters per row, placed at a column and row. A legend says what each
// colour letter means in PC colours; '.' in a colour row means "any colour".
#include <string>
#include <vector>

#include "e2e/pty_session.h"

struct ColorLetter {
  char letter;
  int fg;  // PC colour 0-15
  int bg;  // PC colour 0-7
  bool blink = false;
};
using ColorLegend = std::vector<ColorLetter>;

struct ScreenPicture {
  int column = 1;
  int row = 1;
  std::vector<std::string> text;    // UTF-8
  std::vector<std::string> colors;  // one letter per character, or empty: text only
};

// How the terminal's own colours are read: as they were sent, or as the PC's light grey on black,
// for a program that leaves those two to the terminal's defaults (Wine's console does).
enum class TerminalDefaults { AsSent, AsPcColors };
// The cell with the terminal's default colours taken as light grey on black.
TermCell WithPcDefaults(TermCell cell);

// Empty when the terminal shows the picture; otherwise the first differences, one a line.
std::string PictureDiff(const PtySession& session, const ScreenPicture& picture,
                        const ColorLegend& legend,
                        TerminalDefaults defaults = TerminalDefaults::AsSent);

// Empty when every cell of the rectangle is a blank without blink on the default or black
// background: what a terminal shows where nothing was drawn.
std::string BlankDiff(const PtySession& session, int x1, int y1, int x2, int y2);
