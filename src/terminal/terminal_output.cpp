#include "terminal/terminal_output.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "terminal/locale_charset.h"
#include "textscreen/cp437.h"
#include "textscreen/cp437_narrow.h"

namespace {

// Until the terminal starts: the terminal's colours and UTF-8, as for any program that has not
// looked at its environment yet.
struct OutputSettings {
  bool paletteChosen = false;
  Palette palette = Palette::Terminal;
  ColorView view = ColorView::Normal;
  LocaleCharset charset;
};

OutputSettings Output;

// Plain text has no line-drawing set and no reverse video: each character as ASCII.
std::array<char, 256> PlainAsciiBytes() {
  std::array<char, 256> bytes{};
  for (int ch = 0; ch < 256; ++ch) {
    const NarrowGlyph glyph = Cp437ToNarrow(static_cast<std::uint8_t>(ch));
    bytes[static_cast<std::size_t>(ch)] = glyph.lineDrawing ? AsciiForLineDrawing(glyph.ch)
                                          : glyph.reverse   ? '#'
                                                            : glyph.ch;
  }
  return bytes;
}

}  // namespace

Palette PaletteFromEnvironment() {
  const char* colorTerm = std::getenv("COLORTERM");
  if (colorTerm == nullptr) return Palette::Terminal;
  const std::string_view value = colorTerm;
  return value == "truecolor" || value == "24bit" ? Palette::Vga : Palette::Terminal;
}

std::optional<Palette> PaletteNamed(std::string_view name) {
  if (name == "vga") return Palette::Vga;
  if (name == "terminal") return Palette::Terminal;
  return std::nullopt;
}

void SetColorPalette(Palette palette) {
  Output.paletteChosen = true;
  Output.palette = palette;
}

Palette ColorPalette() { return Output.palette; }

std::optional<Palette> ChosenColorPalette() {
  return Output.paletteChosen ? std::optional<Palette>(Output.palette) : std::nullopt;
}

SgrStyle OutputSgrStyle(bool linuxConsole) {
  return SgrStyle{linuxConsole, ColorPalette() == Palette::Vga};
}

void SetColorView(ColorView view) { Output.view = view; }

ColorView ShownColorView() { return Output.view; }

const LocaleCharset& UserCharset() { return Output.charset; }

bool IsUtf8Codeset(std::string_view codeset) {
  std::string name;
  for (char c : codeset)
    if (c != '-' && c != '_')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "utf8";
}

std::string_view Cp437ForOutput(std::uint8_t ch) {
  if (UserCharset().utf8) return Cp437ToUtf8(ch);
  static const std::array<char, 256> kNarrow = PlainAsciiBytes();
  return std::string_view(&kNarrow[ch], 1);
}

PresentOptions OutputOptionsFromEnvironment(bool linuxConsole, const TerminalCaps& caps) {
  if (!Output.paletteChosen) Output.palette = PaletteFromEnvironment();
  Output.charset = ReadUserCharset();
  PresentOptions options;
  options.linuxConsole = linuxConsole;
  options.caps = caps;
  options.utf8 = UserCharset().utf8;
  options.rgb = ColorPalette() == Palette::Vga;
  return options;
}
