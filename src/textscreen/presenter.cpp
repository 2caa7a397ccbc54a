#include "textscreen/presenter.h"

#include <algorithm>
#include <string_view>

#include "textscreen/cp437.h"
#include "textscreen/cp437_narrow.h"
#include "textscreen/cursor_moves.h"
#include "textscreen/sgr.h"

namespace {

// The clear runs in the terminal's own colours, so that rows below the screen and columns past
// 80, which are never drawn on, look like the rest of the user's terminal.
constexpr std::string_view kClearAll = "\x1b[0m\x1b[2J";
constexpr std::string_view kCursorShow = "\x1b[?25h";
constexpr std::string_view kCursorHide = "\x1b[?25l";
constexpr std::string_view kEraseLine = "\x1b[K";
// Beyond this a relative move is always shorter than rewriting unchanged cells.
constexpr int kMaxRewrite = 8;
constexpr int kBackgroundBits = 0x70;
constexpr int kLookOfBlock = 0x8F;  // foreground and blink

struct Frame {
  const ScreenState& screen;
  const PresentOptions& options;
  int columns;  // the part of the screen the terminal can show
  int rows;
  bool everyCell;  // what the terminal shows is not known cell by cell
  Presentation out;
};

// How a character goes out: its bytes and the set they are drawn from.
struct Glyph {
  std::string_view bytes;
  bool lineDrawing = false;
  bool reverse = false;  // a blank in reverse video
};

std::size_t IndexOf(int column, int row) {
  return static_cast<std::size_t>(row * kScreenColumns + column);
}

const Cell& Wanted(const Frame& f, int column, int row) {
  return f.screen.cells[IndexOf(column, row)];
}

Cell& Shown(Frame& f, int column, int row) { return f.out.view.cells[IndexOf(column, row)]; }

bool NeedsSending(Frame& f, int column, int row) {
  return f.everyCell || !CellsLookSame(Shown(f, column, row), Wanted(f, column, row));
}

Glyph NarrowGlyphOf(const Frame& f, std::uint8_t ch) {
  static const std::string_view kAscii =
      " !\"#$%&'()*+,-./"
      "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
  const NarrowGlyph narrow = Cp437ToNarrow(ch);
  const auto& acs = f.options.caps.acs;
  const char vt100 = narrow.lineDrawing ? narrow.ch : ' ';
  if (narrow.lineDrawing && acs[static_cast<std::size_t>(vt100)] != 0)
    return Glyph{std::string_view(&acs[static_cast<std::size_t>(vt100)], 1), true, false};
  const char ascii = narrow.lineDrawing ? AsciiForLineDrawing(vt100) : narrow.ch;
  return Glyph{kAscii.substr(static_cast<std::size_t>(ascii - ' '), 1), false, narrow.reverse};
}

Glyph GlyphOf(const Frame& f, std::uint8_t ch) {
  if (f.options.utf8) return Glyph{Cp437ToUtf8(ch)};
  return NarrowGlyphOf(f, ch);
}

// The attribute a cell is written in: what cannot be seen is left as the terminal has it.
int AttrToWrite(const Frame& f, const Cell& want, const Glyph& glyph) {
  const int now = f.out.view.attr;
  const bool plain = now >= 0 && (now & kSgrReverse) == 0;
  if (glyph.reverse)
    return kSgrReverse | (want.attr & 0x0F) | (now >= 0 ? now & 0xF0 : want.attr & 0xF0);
  if (IsBlankChar(want.ch) && plain)
    return (now & ~kBackgroundBits) | (want.attr & kBackgroundBits);
  if (want.ch == kFullBlock && plain) return (now & ~kLookOfBlock) | (want.attr & kLookOfBlock);
  return want.attr;
}

// What the terminal shows once the cell is written in the current attribute. A reverse-video
// blank cannot blink: it stands for the full block as wanted.
Cell WrittenCell(const Frame& f, const Cell& want, const Glyph& glyph) {
  const int attr = f.out.view.attr & 0xFF;
  if (glyph.reverse)
    return Cell{want.ch, static_cast<std::uint8_t>((attr & 0x7F) | (want.attr & 0x80))};
  return Cell{want.ch, static_cast<std::uint8_t>(attr)};
}

SgrStyle StyleOf(const Frame& f) {
  return SgrStyle{f.options.linuxConsole, f.options.rgb, f.options.colorView};
}

void SetAttr(Frame& f, int attr) {
  const SgrText change = SgrChange(f.out.view.attr, attr, StyleOf(f));
  if (change.size == 0) return;
  f.out.bytes += change.View();
  ++f.out.counters.colorChanges;
  f.out.view.attr = attr;
}

void SetLineDrawing(Frame& f, bool on) {
  if (f.options.utf8 || f.out.view.lineDrawing == (on ? 1 : 0)) return;
  f.out.bytes += on ? f.options.caps.enterAcs.View() : f.options.caps.exitAcs.View();
  f.out.view.lineDrawing = on ? 1 : 0;
}

// Rewriting unchanged cells moves the cursor too, where they need no other attribute or set.
std::string Rewrite(Frame& f, int row, int from, int to) {
  if (to - from > kMaxRewrite) return {};
  std::string s;
  for (int column = from; column < to; ++column) {
    const Cell& want = Wanted(f, column, row);
    const Glyph glyph = GlyphOf(f, want.ch);
    if (AttrToWrite(f, want, glyph) != f.out.view.attr) return {};
    if (!f.options.utf8 && f.out.view.lineDrawing != (glyph.lineDrawing ? 1 : 0)) return {};
    s += glyph.bytes;
  }
  return s;
}

void KeepRewritten(Frame& f, int row, int from, int to) {
  for (int column = from; column < to; ++column) {
    const Cell& want = Wanted(f, column, row);
    Shown(f, column, row) = WrittenCell(f, want, GlyphOf(f, want.ch));
  }
  f.out.counters.cellsSent += to - from;
  f.out.counters.cellsSkipped -= to - from;
}

void MoveTo(Frame& f, int column, int row) {
  TerminalView& view = f.out.view;
  if (view.cursorColumn == column && view.cursorRow == row) return;
  std::string best = AbsoluteMove(column, row);
  const bool known = view.cursorColumn >= 0 && view.cursorRow >= 0;
  if (known) {
    std::string relative = AcrossRows(view.cursorRow, row) + AlongRow(view.cursorColumn, column);
    if (relative.size() < best.size()) best = std::move(relative);
  }
  const std::string rewrite = known && row == view.cursorRow && column > view.cursorColumn
                                  ? Rewrite(f, row, view.cursorColumn, column)
                                  : std::string();
  if (!rewrite.empty() && rewrite.size() <= best.size()) {
    f.out.bytes += rewrite;
    KeepRewritten(f, row, view.cursorColumn, column);
  } else {
    f.out.bytes += best;
    ++f.out.counters.cursorMoves;
  }
  view.cursorColumn = column;
  view.cursorRow = row;
}

// The cells from `column` on that the same character, written again, would leave as wanted:
// how many until the last one that needs sending, and whether they reach the end of the row.
struct Run {
  int length = 1;
  bool toRowEnd = false;
};

Run RunFrom(Frame& f, int column, int row, const Cell& written) {
  Run run;
  int end = column + 1;
  for (; end < f.columns && CellsLookSame(written, Wanted(f, end, row)); ++end)
    if (NeedsSending(f, end, row)) run.length = end + 1 - column;
  run.toRowEnd = end == f.columns;
  return run;
}

// Whether anything after `column` in the row still needs sending.
bool MoreInRow(Frame& f, int column, int row) {
  for (int c = column; c < f.columns; ++c)
    if (NeedsSending(f, c, row)) return true;
  return false;
}

enum class RunForm : std::uint8_t { Single, Repeat, Erase, EraseLine };

struct RunChoice {
  RunForm form = RunForm::Single;
  std::size_t bytes = 0;
};

void Consider(RunChoice& best, RunForm form, std::size_t bytes) {
  if (bytes < best.bytes) best = RunChoice{form, bytes};
}

// The shortest way to send a run: cell by cell, the character once and repeated, or (for
// blanks, where erasing paints the background) erased.
RunChoice ChooseForm(Frame& f, int column, int row, const Run& run, const Cell& written,
                     const Glyph& glyph) {
  const TerminalCaps& caps = f.options.caps;
  RunChoice best{RunForm::Single, glyph.bytes.size() * static_cast<std::size_t>(run.length)};
  if (run.length == 1) best.bytes = 0;
  if (run.length > 1 && MayRepeat(caps, f.options.utf8, glyph.bytes, glyph.lineDrawing))
    Consider(best, RunForm::Repeat, glyph.bytes.size() + Csi(run.length - 1, 'b').size());
  if (!IsBlankChar(written.ch) || !caps.bce) return best;
  const bool fullWidth = f.columns == f.options.terminalColumns;
  if (caps.el && run.toRowEnd && fullWidth) Consider(best, RunForm::EraseLine, kEraseLine.size());
  // After an erase the cursor has not moved: what follows costs a move.
  const std::size_t moveAfter = MoreInRow(f, column + run.length, row) ? 3 : 0;
  if (caps.ech) Consider(best, RunForm::Erase, Csi(run.length, 'X').size() + moveAfter);
  return best;
}

void Covered(Frame& f, int column, int row, int count, const Cell& written) {
  for (int c = column; c < column + count; ++c) Shown(f, c, row) = written;
  f.out.counters.cellsSent += count;
}

// Sends the cell at `column` and what the chosen form covers with it; returns the next column.
int SendRun(Frame& f, int column, int row) {
  const Cell& want = Wanted(f, column, row);
  const Glyph glyph = GlyphOf(f, want.ch);
  MoveTo(f, column, row);
  SetAttr(f, AttrToWrite(f, want, glyph));
  const Cell written = WrittenCell(f, want, glyph);
  const Run run = RunFrom(f, column, row, written);
  const RunChoice choice = ChooseForm(f, column, row, run, written, glyph);
  const int last = f.options.terminalColumns - 1;
  if (choice.form == RunForm::EraseLine) {
    f.out.bytes += kEraseLine;
    Covered(f, column, row, f.columns - column, written);
    return f.columns;
  }
  if (choice.form == RunForm::Erase) {
    f.out.bytes += Csi(run.length, 'X');
    Covered(f, column, row, run.length, written);
    return column + run.length;
  }
  SetLineDrawing(f, glyph.lineDrawing);
  f.out.bytes += glyph.bytes;
  const int count = choice.form == RunForm::Repeat ? run.length : 1;
  if (count > 1) f.out.bytes += Csi(count - 1, 'b');
  Covered(f, column, row, count, written);
  f.out.view.cursorColumn = std::min(column + count, last);
  return column + count;
}

void SendRow(Frame& f, int row) {
  for (int column = 0; column < f.columns;) {
    if (NeedsSending(f, column, row)) {
      column = SendRun(f, column, row);
    } else {
      ++f.out.counters.cellsSkipped;
      ++column;
    }
  }
}

bool ScreenCursorVisible(const ScreenState& screen) { return CursorVisible(screen.cursor); }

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
  return options.fullRepaint || !shown.known || shown.colorView != options.colorView ||
         shown.rows != screen.rows || shown.terminalColumns != options.terminalColumns ||
         shown.terminalRows != options.terminalRows;
}

}  // namespace

bool IsBlankChar(std::uint8_t ch) { return ch == 0 || ch == ' ' || ch == 0xFF; }

bool CellsLookSame(const Cell& a, const Cell& b) {
  if (IsBlankChar(a.ch) && IsBlankChar(b.ch)) return ((a.attr ^ b.attr) & kBackgroundBits) == 0;
  if (a.ch == kFullBlock && b.ch == kFullBlock) return ((a.attr ^ b.attr) & kLookOfBlock) == 0;
  return a == b;
}

Presentation Present(const ScreenState& screen, const TerminalView& shown,
                     const PresentOptions& options) {
  const bool full = NeedsFullRepaint(screen, shown, options);
  Frame f{screen,
          options,
          std::clamp(options.terminalColumns, 1, kScreenColumns),
          std::clamp(std::min(screen.rows, options.terminalRows), 1, kMaxScreenRows),
          full,
          {}};
  f.out.view = full ? TerminalView{} : shown;
  if (full) f.out.bytes += kClearAll;
  if (!ScreenCursorVisible(screen)) SetCursorVisible(f, false);
  for (int row = 0; row < f.rows; ++row) SendRow(f, row);
  // The shell must not inherit the line-drawing set, whatever ends the program.
  if (f.out.view.lineDrawing == 1) SetLineDrawing(f, false);
  PlaceCursorAtEnd(f);
  f.out.view.known = true;
  f.out.view.rows = screen.rows;
  f.out.view.colorView = options.colorView;
  f.out.view.terminalColumns = options.terminalColumns;
  f.out.view.terminalRows = options.terminalRows;
  f.out.counters.bytes = f.out.bytes.size();
  return f.out;
}
