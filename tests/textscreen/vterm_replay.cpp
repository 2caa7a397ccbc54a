/*
 * Works out how a terminal should show each cell of the in-memory screen and reports where the
 * emulated terminal differs. For each position, ExpectedCell turns character and attribute into
 * the wanted look, and Visible then copies into the cell read back whatever could not be seen
 * there, so that a plain comparison is enough. The same ShownStyle must describe how the presenter
 * drew, or correct output is reported as different.
 */
#include "vterm_replay.h"

#include <algorithm>
#include <cstdint>

#include "textscreen/cp437.h"
#include "textscreen/cp437_narrow.h"
#include "textscreen/presenter.h"
#include "textscreen/sgr.h"

namespace {

// What the terminal shows of a narrow line-drawing character.
char32_t NarrowShown(std::uint8_t ch) {
  const NarrowGlyph glyph = Cp437ToNarrow(ch);
  // The cell itself holds a blank; its solid look comes from the reverse flag that ExpectedCell
  // sets.
  if (glyph.reverse) return U' ';
  if (!glyph.lineDrawing) return static_cast<char32_t>(glyph.ch);
  // The two tables run in step: 'q' is at index 8, and so is U+2500.
  constexpr std::string_view kVt100 = "afgjklmnqtuvwxyz{}~";
  constexpr char32_t kUnicode[] = {U'\u2592', U'\u00B0', U'\u00B1', U'\u2518', U'\u2510',
                                   U'\u250C', U'\u2514', U'\u253C', U'\u2500', U'\u251C',
                                   U'\u2524', U'\u2534', U'\u252C', U'\u2502', U'\u2264',
                                   U'\u2265', U'\u03C0', U'\u00A3', U'\u00B7'};
  // Each line-drawing letter from Cp437ToNarrow must be in kVt100, as find would otherwise give
  // npos, far outside the array.
  return kUnicode[kVt100.find(glyph.ch)];
}

// The shown cell with what the eye cannot see there taken from the wanted one.
ShownCell Visible(ShownCell got, const ShownCell& want, std::uint8_t ch, ShownStyle style) {
  if (IsBlankChar(ch)) {
    got.fg = want.fg;
    got.fgRgb = want.fgRgb;
    got.blink = want.blink;
    got.bold = want.bold;
  } else if (ch == kFullBlock) {
    got.bg = want.bg;
    got.bgRgb = want.bgRgb;
    // Without UTF-8 the block is a reversed blank, with no glyph that could blink.
    if (!style.utf8) got.blink = want.blink;
  }
  return got;
}

}  // namespace

// Attribute 0x9E, for example, splits into foreground 14, background 1 and blink.
ShownCell ExpectedCell(const Cell& cell, ShownStyle style) {
  const int fg = cell.attr & 15;
  const int bg = (cell.attr >> 4) & 7;
  ShownCell shown;
  shown.ch = style.utf8 ? Cp437ToUnicode(cell.ch) : NarrowShown(cell.ch);
  if (style.rgb) {
    shown.fg = shown.bg = -2;
    shown.fgRgb = VgaRgb(fg);
    shown.bgRgb = VgaRgb(bg);
  } else {
    shown.bold = style.linuxConsole && fg >= 8;
    // Foreground 12 is AnsiColor(4) plus bold on the Linux console, and AnsiColor(4) + 8
    // elsewhere.
    shown.fg = AnsiColor(fg & 7) + (fg >= 8 && !style.linuxConsole ? 8 : 0);
    shown.bg = AnsiColor(bg);
  }
  shown.blink = (cell.attr & 0x80) != 0;
  shown.reverse = !style.utf8 && cell.ch == kFullBlock;
  return shown;
}

std::string CompareWithScreen(const ReplayTerminal& term, const ScreenState& screen,
                              ShownStyle style) {
  std::string report;
  int differences = 0;
  // Only the area common to both is compared, so cells beyond a smaller terminal's edge go
  // unreported.
  const int rows = std::min(screen.rows, term.rows);
  const int columns = std::min(kScreenColumns, term.columns);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const Cell& cell = screen.cells[static_cast<std::size_t>(row * kScreenColumns + column)];
      const ShownCell want = ExpectedCell(cell, style);
      const ShownCell got = Visible(ShownAt(term, column, row), want, cell.ch, style);
      // The count rises only on a difference, and from the sixth on nothing more is written.
      if (want == got || ++differences > 5) continue;
      report += "(" + std::to_string(column + 1) + "," + std::to_string(row + 1) + "): want " +
                DescribeCell(want) + ", shown " + DescribeCell(got) + "\n";
    }
  return report;
}

std::string CompareWithScreen(const ReplayTerminal& term, const ScreenState& screen,
                              bool linuxConsole) {
  return CompareWithScreen(term, screen, ShownStyle{linuxConsole});
}
