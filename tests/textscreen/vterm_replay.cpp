#include "vterm_replay.h"

#include <algorithm>

#include "textscreen/cp437.h"
#include "textscreen/cp437_narrow.h"
#include "textscreen/sgr.h"

namespace {

int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* term = static_cast<ReplayTerminal*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) term->cursorVisible = value->boolean != 0;
  if (prop == VTERM_PROP_ALTSCREEN) term->altScreen = value->boolean != 0;
  if (prop == VTERM_PROP_MOUSE) term->mouse = value->number;
  return 1;
}

const VTermScreenCallbacks kCallbacks{nullptr, nullptr, nullptr, SetTermProp,
                                      nullptr, nullptr, nullptr, nullptr};

int PaletteIndex(const VTermColor& color, bool background) {
  if (background ? VTERM_COLOR_IS_DEFAULT_BG(&color) : VTERM_COLOR_IS_DEFAULT_FG(&color)) return -1;
  if (VTERM_COLOR_IS_RGB(&color))
    return kRgbColor | (color.rgb.red << 16) | (color.rgb.green << 8) | color.rgb.blue;
  return color.indexed.idx;
}

std::string Describe(const ShownCell& c) {
  std::string s = "U+" + std::to_string(static_cast<unsigned>(c.ch)) + " fg " +
                  std::to_string(c.fg) + " bg " + std::to_string(c.bg);
  if (c.blink) s += " blink";
  if (c.bold) s += " bold";
  if (c.reverse) s += " reverse";
  return s;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

constexpr std::uint8_t kFullBlock = 0xDB;

bool IsBlank(std::uint8_t ch) { return ch == 0 || ch == ' ' || ch == 0xFF; }

// What the terminal shows of a narrow line-drawing character.
char32_t NarrowShown(std::uint8_t ch) {
  const NarrowGlyph glyph = Cp437ToNarrow(ch);
  if (glyph.reverse) return U' ';
  if (!glyph.lineDrawing) return static_cast<char32_t>(glyph.ch);
  constexpr std::string_view kVt100 = "ajklmnqtuvwx";
  constexpr char32_t kUnicode[] = {U'\u2592', U'\u2518', U'\u2510', U'\u250C',
                                   U'\u2514', U'\u253C', U'\u2500', U'\u251C',
                                   U'\u2524', U'\u2534', U'\u252C', U'\u2502'};
  return kUnicode[kVt100.find(glyph.ch)];
}

// The shown cell with what the eye cannot see there taken from the wanted one.
ShownCell Visible(ShownCell got, const ShownCell& want, std::uint8_t ch, ShownStyle style) {
  if (IsBlank(ch)) {
    got.fg = want.fg;
    got.blink = want.blink;
    got.bold = want.bold;
  } else if (ch == kFullBlock) {
    got.bg = want.bg;
    if (!style.utf8) got.blink = want.blink;
  }
  return got;
}

}  // namespace

ReplayTerminal::ReplayTerminal(int rowCount, int columnCount)
    : vt(vterm_new(rowCount, columnCount)), rows(rowCount), columns(columnCount) {
  vterm_set_utf8(vt, 1);
  vterm_state_set_bold_highbright(vterm_obtain_state(vt), 0);
  screen = vterm_obtain_screen(vt);
  vterm_screen_set_callbacks(screen, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
}

ReplayTerminal::~ReplayTerminal() { vterm_free(vt); }

void Feed(ReplayTerminal& term, std::string_view bytes) {
  vterm_input_write(term.vt, bytes.data(), bytes.size());
  vterm_screen_flush_damage(term.screen);
}

ShownCell ShownAt(const ReplayTerminal& term, int column, int row) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(term.screen, VTermPos{row, column}, &cell);
  ShownCell shown;
  shown.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  shown.fg = PaletteIndex(cell.fg, false);
  shown.bg = PaletteIndex(cell.bg, true);
  shown.blink = cell.attrs.blink != 0;
  shown.bold = cell.attrs.bold != 0;
  shown.reverse = cell.attrs.reverse != 0;
  return shown;
}

VTermPos ShownCursor(const ReplayTerminal& term) {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(term.vt), &pos);
  return pos;
}

std::string ShownRowText(const ReplayTerminal& term, int row) {
  std::string text;
  for (int column = 0; column < term.columns; ++column)
    AppendUtf8(text, ShownAt(term, column, row).ch);
  return text;
}

ShownCell ExpectedCell(const Cell& cell, ShownStyle style) {
  const int fg = cell.attr & 15;
  const int bg = (cell.attr >> 4) & 7;
  ShownCell shown;
  shown.ch = style.utf8 ? Cp437ToUnicode(cell.ch) : NarrowShown(cell.ch);
  if (style.rgb) {
    shown.fg = kRgbColor | VgaRgb(fg);
    shown.bg = kRgbColor | VgaRgb(bg);
  } else {
    shown.bold = style.linuxConsole && fg >= 8;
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
  const int rows = std::min(screen.rows, term.rows);
  const int columns = std::min(kScreenColumns, term.columns);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const Cell& cell = screen.cells[static_cast<std::size_t>(row * kScreenColumns + column)];
      const ShownCell want = ExpectedCell(cell, style);
      const ShownCell got = Visible(ShownAt(term, column, row), want, cell.ch, style);
      if (want == got || ++differences > 5) continue;
      report += "(" + std::to_string(column + 1) + "," + std::to_string(row + 1) + "): want " +
                Describe(want) + ", shown " + Describe(got) + "\n";
    }
  return report;
}

std::string CompareWithScreen(const ReplayTerminal& term, const ScreenState& screen,
                              bool linuxConsole) {
  return CompareWithScreen(term, screen, ShownStyle{linuxConsole});
}
