/*
 * Turns a stream of terminal bytes into readable cells by running it through libvterm. Bytes enter
 * through EmulatorFeed; while the library parses them it calls back with the EmulatedTerminal as
 * its user pointer, and that is how mode changes and query answers reach the fields. The readers
 * then translate the library's zero-based positions and tagged colours into positions from 1 and
 * plain integers. The functions at the end work on text or cells alone and need no terminal.
 */
#include "support/emulated_terminal.h"

#include <vterm.h>

#include <cctype>
#include <sstream>

#include "textscreen/cp437.h"
#include "textscreen/sgr.h"

namespace {

int OnSetTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* term = static_cast<EmulatedTerminal*>(user);
  switch (prop) {
    case VTERM_PROP_ALTSCREEN:
      term->altScreen = value->boolean != 0;
      // Latched: leaving the alternate screen clears altScreen but not this, so a test can still
      // tell that it was used.
      if (term->altScreen) term->altScreenEverOn = true;
      break;
    case VTERM_PROP_CURSORVISIBLE:
      term->cursorVisible = value->boolean != 0;
      break;
    case VTERM_PROP_MOUSE:
      term->mouse = value->number;
      break;
    default:
      break;
  }
  return 1;
}

void OnOutput(const char* bytes, std::size_t length, void* user) {
  static_cast<EmulatedTerminal*>(user)->answers.append(bytes, length);
}

// Positional: the property callback has to stay in the fourth slot. Events with a null slot are
// not handled.
const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, OnSetTermProp, nullptr, nullptr, nullptr, nullptr,
};

int PaletteIndex(const VTermColor& color, bool background) {
  // The default test comes first: a default colour also carries a colour type and would otherwise
  // pass for a palette or RGB one.
  if (background ? VTERM_COLOR_IS_DEFAULT_BG(&color) : VTERM_COLOR_IS_DEFAULT_FG(&color)) return -1;
  if (!VTERM_COLOR_IS_INDEXED(&color)) return -2;
  return color.indexed.idx;
}

int RgbValue(const VTermColor& color, bool background) {
  if (PaletteIndex(color, background) != -2) return -1;
  return (color.rgb.red << 16) | (color.rgb.green << 8) | color.rgb.blue;
}

}  // namespace

EmulatedTerminal::EmulatedTerminal(int rowCount, int columnCount)
    : vt(vterm_new(rowCount, columnCount)), rows(rowCount), columns(columnCount) {
  vterm_set_utf8(vt, 1);
  vterm_output_set_callback(vt, OnOutput, this);
  vterm_state_set_bold_highbright(vterm_obtain_state(vt), 0);
  screen = vterm_obtain_screen(vt);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_set_callbacks(screen, &kCallbacks, this);
  // libvterm wants a hard reset before the first bytes arrive.
  vterm_screen_reset(screen, 1);
}

EmulatedTerminal::~EmulatedTerminal() { vterm_free(vt); }

void EmulatorFeed(EmulatedTerminal& term, std::string_view bytes) {
  vterm_input_write(term.vt, bytes.data(), bytes.size());
  vterm_screen_flush_damage(term.screen);
}

TermCell EmulatorCell(const EmulatedTerminal& term, int column, int row) {
  VTermScreenCell raw{};
  TermCell cell;
  // A position outside the screen yields the default cell, a blank in default colours.
  if (!vterm_screen_get_cell(term.screen, VTermPos{row - 1, column - 1}, &raw)) return cell;
  // An erased cell holds code 0 and is read as a space. Only the first code point counts;
  // combining marks are dropped.
  cell.ch = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
  cell.fg = PaletteIndex(raw.fg, false);
  cell.bg = PaletteIndex(raw.bg, true);
  cell.fgRgb = RgbValue(raw.fg, false);
  cell.bgRgb = RgbValue(raw.bg, true);
  cell.blink = raw.attrs.blink != 0;
  cell.bold = raw.attrs.bold != 0;
  cell.reverse = raw.attrs.reverse != 0;
  return cell;
}

std::string EmulatorRowText(const EmulatedTerminal& term, int row) {
  std::string text;
  for (int column = 1; column <= term.columns; ++column)
    AppendUtf8(text, EmulatorCell(term, column, row).ch);
  return text;
}

TermPos EmulatorCursor(const EmulatedTerminal& term) {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(term.vt), &pos);
  return TermPos{pos.col + 1, pos.row + 1};
}

TermProps EmulatorProps(const EmulatedTerminal& term) {
  return TermProps{term.altScreen, term.altScreenEverOn, term.cursorVisible, term.mouse};
}

void EmulatorResize(EmulatedTerminal& term, int columns, int rows) {
  term.columns = columns;
  term.rows = rows;
  vterm_set_size(term.vt, rows, columns);
}

std::string TakeAnswers(EmulatedTerminal& term) {
  std::string taken;
  taken.swap(term.answers);
  return taken;
}

// Bit 3 (bright) is kept and only the low three bits are translated: 9 is 8 + 1, AnsiColor(1) is
// 4, so the result is 12.
int PcToPalette(int pcColor) { return (pcColor & 8) + AnsiColor(pcColor & 7); }

std::string WithCarriageReturns(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. E2 96 92 gives 0x2, then 0x96, then 0x2592. A sequence cut off by the end of the text
    // yields the bits gathered so far.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < text.size(); ++k) {
      code =
          (code << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    }
    out += code;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string DescribeCell(const TermCell& cell) {
  std::ostringstream out;
  out << "U+" << std::hex << static_cast<unsigned>(cell.ch) << std::dec << " fg " << cell.fg
      << " bg " << cell.bg;
  if (cell.fgRgb >= 0) out << " fg #" << std::hex << cell.fgRgb << std::dec;
  if (cell.bgRgb >= 0) out << " bg #" << std::hex << cell.bgRgb << std::dec;
  if (cell.blink) out << " blink";
  if (cell.bold) out << " bold";
  if (cell.reverse) out << " reverse";
  return out.str();
}

bool HoldsRepeat(std::string_view bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos;
       at = bytes.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end])) != 0) ++end;
    // Only digits may stand between the bracket and the final b; the count may be missing, but a
    // parameter list with a semicolon does not match.
    if (end < bytes.size() && bytes[end] == 'b') return true;
  }
  return false;
}
