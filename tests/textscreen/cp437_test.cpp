// Code page 437: the glyphs the screens draw, both directions of the table, UTF-8 text.
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "textscreen/cp437.h"

namespace {

struct Glyph {
  std::uint8_t byte;
  char32_t unicode;
  const char* utf8;
};

// The control codes drawn as glyphs, the blanks at both ends, and the frame, shade and block
// characters the screens are built from.
constexpr Glyph kGlyphs[] = {
    {0x00, U' ', " "},      {0x01, U'\u263A', "☺"}, {0x07, U'\u2022', "•"}, {0x10, U'\u25BA', "►"},
    {0x11, U'\u25C4', "◄"}, {0x14, U'\u00B6', "¶"}, {0x18, U'\u2191', "↑"}, {0x19, U'\u2193', "↓"},
    {0x1A, U'\u2192', "→"}, {0x1B, U'\u2190', "←"}, {0x20, U' ', " "},      {0x41, U'A', "A"},
    {0x7F, U'\u2302', "⌂"}, {0x80, U'\u00C7', "Ç"}, {0xAF, U'\u00BB', "»"}, {0xB1, U'\u2592', "▒"},
    {0xB3, U'\u2502', "│"}, {0xBA, U'\u2551', "║"}, {0xC4, U'\u2500', "─"}, {0xCD, U'\u2550', "═"},
    {0xDA, U'\u250C', "┌"}, {0xC9, U'\u2554', "╔"}, {0xD5, U'\u2552', "╒"}, {0xD6, U'\u2553', "╓"},
    {0xDB, U'\u2588', "█"}, {0xE1, U'\u00DF', "ß"}, {0xFE, U'\u25A0', "■"}, {0xFF, U' ', " "},
};

TEST(Cp437, NamedGlyphs) {
  for (const Glyph& g : kGlyphs) {
    EXPECT_EQ(Cp437ToUnicode(g.byte), g.unicode) << int{g.byte};
    EXPECT_EQ(Cp437ToUtf8(g.byte), g.utf8) << int{g.byte};
  }
}

TEST(Cp437, RoundTripOfEveryByteThatIsNotABlankStandIn) {
  for (int byte = 1; byte <= 254; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    EXPECT_EQ(Cp437FromUnicode(Cp437ToUnicode(b)), std::optional<std::uint8_t>(b)) << byte;
  }
}

TEST(Cp437, FromUnicode) {
  EXPECT_EQ(Cp437FromUnicode(U'z'), std::optional<std::uint8_t>('z'));
  EXPECT_EQ(Cp437FromUnicode(U'\u00A0'), std::optional<std::uint8_t>(0xFF));
  EXPECT_EQ(Cp437FromUnicode(U'\u00FC'), std::optional<std::uint8_t>(0x81));
  EXPECT_EQ(Cp437FromUnicode(U'\u20AC'), std::nullopt);
  EXPECT_EQ(Cp437FromUnicode(U'\u4E2D'), std::nullopt);
  EXPECT_EQ(Cp437FromUnicode(U'\U0001F600'), std::nullopt);
}

TEST(Cp437, Utf8TextWithReplacements) {
  struct Case {
    std::string utf8;
    char replacement;
    std::string cp437;
  };
  const Case kCases[] = {
      {"blue.col", '?', "blue.col"},
      {"Gr\u00FC\u00DFe", '?',
       "Gr\x81\xE1"
       "e"},
      {"\u2554\u2550\u2557", '?', "\xC9\xCD\xBB"},
      {"a\u4E2Db", '?', "a?b"},      // a character without a byte
      {"a\U0001F600b", '_', "a_b"},  // four bytes, one replacement
      {"\xFF"
       "ab",
       '?', "?ab"},                  // not a lead byte
      {"ab\xC3", '?', "ab?"},        // cut short at the end
      {"\xC3(x", '?', "?(x"},        // a lead byte without its follower
      {"\xC0\xAF", '?', "??"},       // an overlong "/" is no slash
      {"\xE0\x80\xAF", '?', "???"},  // nor in three bytes
      {"\xED\xA0\x80", '?', "???"},  // a surrogate half is no character
      {"", '?', ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(Utf8ToCp437(c.utf8, c.replacement), c.cp437) << c.utf8;
}

}  // namespace
