// Code page 437 for a narrow character set, and the settings read from the environment.
#include "terminal/terminal_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "textscreen/cp437_narrow.h"

namespace {

TEST(Cp437ToNarrow, FramesShadesBlocksAndSymbolsFromTheLineDrawingSetTheRestAsAscii) {
  struct Case {
    unsigned char ch;
    char shown;
    bool lineDrawing;
    bool reverse;
  };
  const Case cases[] = {
      {0xC4, 'q', true, false},  {0xCD, 'q', true, false},  // single and double horizontal
      {0xB3, 'x', true, false},  {0xBA, 'x', true, false},  {0xDA, 'l', true, false},
      {0xC9, 'l', true, false},  {0xBF, 'k', true, false},  {0xBB, 'k', true, false},
      {0xC0, 'm', true, false},  {0xBC, 'j', true, false},  {0xC5, 'n', true, false},
      {0xCB, 'w', true, false},  {0xCA, 'v', true, false},  {0xC3, 't', true, false},
      {0xB9, 'u', true, false},  {0xB1, 'a', true, false},  {0xB0, 'a', true, false},
      {0xF1, 'g', true, false},  {0xF8, 'f', true, false},  {0xFA, '~', true, false},
      {0xF3, 'y', true, false},  {0xF2, 'z', true, false},  {0xE3, '{', true, false},
      {0x9C, '}', true, false},  {0xF9, '.', false, false},  // the other dot is not in the set
      {0xDB, ' ', false, true},  // the full block: a reverse-video blank
      {0x82, 'e', false, false}, {0x9A, 'U', false, false}, {0xAB, '?', false, false},
      {0x10, '>', false, false}, {0x41, 'A', false, false}, {0x00, ' ', false, false},
      {0xFF, ' ', false, false}, {0xFE, '#', false, false}, {0x7F, '?', false, false},
  };
  for (const Case& c : cases) {
    const NarrowGlyph glyph = Cp437ToNarrow(c.ch);
    EXPECT_EQ(glyph.ch, c.shown) << int{c.ch};
    EXPECT_EQ(glyph.lineDrawing, c.lineDrawing) << int{c.ch};
    EXPECT_EQ(glyph.reverse, c.reverse) << int{c.ch};
  }
}

TEST(Cp437ForOutput, EveryCharacterIsPrintableAsciiOutsideUtf8) {
  for (int ch = 0; ch < 256; ++ch) {
    const NarrowGlyph glyph = Cp437ToNarrow(static_cast<std::uint8_t>(ch));
    const char shown = glyph.lineDrawing ? AsciiForLineDrawing(glyph.ch) : glyph.ch;
    EXPECT_GE(shown, ' ') << ch;
    EXPECT_LE(shown, '~') << ch;
  }
}

TEST(IsUtf8Codeset, NamesOfUtf8) {
  const std::pair<const char*, bool> cases[] = {
      {"UTF-8", true},           {"utf8", true},        {"UTF8", true},
      {"ANSI_X3.4-1968", false}, {"ISO-8859-1", false}, {"", false},
  };
  for (const auto& [name, utf8] : cases) EXPECT_EQ(IsUtf8Codeset(name), utf8) << name;
}

// Sets COLORTERM for the case and puts back what was there.
class ColorTermValue {
 public:
  explicit ColorTermValue(const char* value) {
    if (const char* old = std::getenv("COLORTERM")) old_ = old;
    if (value != nullptr)
      ::setenv("COLORTERM", value, 1);
    else
      ::unsetenv("COLORTERM");
  }
  ~ColorTermValue() {
    if (old_)
      ::setenv("COLORTERM", old_->c_str(), 1);
    else
      ::unsetenv("COLORTERM");
  }

 private:
  std::optional<std::string> old_;
};

TEST(PaletteFromEnvironment, VgaColorsWhereTheTerminalTakes24Bits) {
  const std::pair<const char*, Palette> cases[] = {
      {"truecolor", Palette::Vga}, {"24bit", Palette::Vga},      {"yes", Palette::Terminal},
      {"", Palette::Terminal},     {nullptr, Palette::Terminal},
  };
  for (const auto& [value, palette] : cases) {
    const ColorTermValue set(value);
    EXPECT_EQ(PaletteFromEnvironment(), palette) << (value != nullptr ? value : "unset");
  }
}

TEST(PaletteNamed, TheCommandLinesNames) {
  EXPECT_EQ(PaletteNamed("vga"), Palette::Vga);
  EXPECT_EQ(PaletteNamed("terminal"), Palette::Terminal);
  EXPECT_EQ(PaletteNamed("VGA"), std::nullopt);
  EXPECT_EQ(PaletteNamed(""), std::nullopt);
}

TEST(SetColorPalette, TheConsolesOwnOutputFollows) {
  SetColorPalette(Palette::Vga);
  EXPECT_TRUE(OutputSgrStyle(false).rgb);
  SetColorPalette(Palette::Terminal);
  EXPECT_FALSE(OutputSgrStyle(false).rgb);
}

}  // namespace
